/*
 * Edits the constants held in the shared ConstCDS dataset through a grid and a set of plain
 * editors that are synchronised by hand. ShowRow copies the current record into the editors,
 * TakeEdits copies what was typed back into the record, and PostRow checks the record and posts it
 * into the dataset; SaveBtnClick then hands the collected changes to ApplyCDS. FShowing, FTaking
 * and FPosting stop these steps from setting each other off through widget signals and dataset
 * notifications. Init must run after construction, since it attaches the dataset, the lookup lists
 * and the two links that follow the current record.
 */
#include "client/refbooks/ConstForm.h"

#include "client/datamodule/DopFields.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/refbooks/SpDataModule.h"
#include "client/refbooks/SprColumns.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/SprOpeners.h"
#include "client/startup/KeyboardState.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/DBMemoForm.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelGrid.h"

#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <functional>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TConstFrm, &TConstFrm::Init);

namespace {

using namespace forms;

constexpr int kWarning = 2;

// The field contains the text or equals it; a text holding a wildcard is compared whole, so the
// wildcard stays the character it is.
QString Contains(const char* AField, const QString& AText)
{
    // For the field Name, the text abc gives Name like '%abc%' or Name = 'abc', while a_b gives
    // only Name = 'a_b'. The result can hold an "or" at its top level, so FilterText puts it in
    // brackets before joining it with other terms.
    const QString field = QLatin1String(AField);
    const QString equal = field + QStringLiteral(" = ") + services::SQLQuoted(AText);
    if (AText.contains(QLatin1Char('%')) || AText.contains(QLatin1Char('_')))
        return equal;
    return field + QStringLiteral(" like ") + services::SQLQuoted(QLatin1Char('%') + AText + QLatin1Char('%'))
        + QStringLiteral(" or ") + equal;
}

// Told before the dataset leaves its record (a move, a filter, a post).
class TLeavingLink : public db::TDataLink {
public:
    // May be empty. An exception thrown here passes through CheckBrowseMode to whoever called it,
    // which is how Init's handler stops the dataset from leaving a refused row.
    std::function<void()> OnLeave;

protected:
    void CheckBrowseMode() override
    {
        if (OnLeave)
            OnLeave();
    }
};

} // namespace

TConstFrm::TConstFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = TConstFrm;
    setObjectName(QStringLiteral("ConstFrm"));
    setWindowTitle(QStringLiteral("Настройка констант"));
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {Label(QStringLiteral("Фильтр:")), Custom(ORMEL_MEMBER(SpConstTypeDBLEdit)).WithStretch(1),
                    Button(ORMEL_MEMBER(SpConstTypeBtn), QStringLiteral("..."))
                        .WithHint(QStringLiteral("Выбрать из справочника")),
                    Button(ORMEL_MEMBER(AllBtn), QStringLiteral("ВСЕ")), Label(QStringLiteral("Наименование/Примечание")),
                    Custom(ORMEL_MEMBER(SearchNameEdit)).WithStretch(1), Label(QStringLiteral("Рабочее наименование")),
                    Custom(ORMEL_MEMBER(SearchWorkNameEdit)).WithStretch(1)}),
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(TLayout::Horizontal,
                {Label(QStringLiteral("Рабочее наименование*")), Custom(ORMEL_MEMBER(WorkNameDBEdit)).WithStretch(1),
                    Label(QStringLiteral("Наименование*")), Custom(ORMEL_MEMBER(NameDBEdit)).WithStretch(2)}),
            Panel(TLayout::Horizontal,
                {Label(QStringLiteral("Значение *")), Custom(ORMEL_MEMBER(ValDBEdit)).WithStretch(1),
                    Label(QStringLiteral("Примечание")), Custom(ORMEL_MEMBER(PrimDBEdit)).WithStretch(1)}),
            Panel(TLayout::Horizontal,
                {Label(QStringLiteral("Категория")), Custom(ORMEL_MEMBER(ConstTypeDBLEdit)).WithStretch(1),
                    Button(ORMEL_MEMBER(ConstTypeBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника")),
                    Label(QStringLiteral("База (если для базы)")), Custom(ORMEL_MEMBER(BaseDBLEdit)).WithStretch(1)}),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(AddBtn), QStringLiteral(" Добавить")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral(" Удалить")), Label(QString()).WithStretch(1),
                    Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("  Сохранить")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("  Отменить"))}),
        });
    // The widget members named in the layout are null until Build has run, so everything below
    // that touches them has to stay after it.
    Build(*this, layout, this);
    Grid = cxGrid->ActiveView();
    services::SetupGridView(*Grid);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Created without rules; Init fills them once the category and base books are open, so that
    // the grid can show names in place of codes.
    CellDelegate = new TSprCellDelegate(Grid);
    Grid->setItemDelegate(CellDelegate);
    ValDBEdit->setMaximumHeight(70);
    PrimDBEdit->setMaximumHeight(70);
    resize(1000, 640);
    connect(AllBtn, &QPushButton::clicked, this, [this] { AllCategories(); });
    connect(ConstTypeBtn, &QPushButton::clicked, this, [this] { ChooseConstType(); });
    connect(SpConstTypeBtn, &QPushButton::clicked, this, [this] { ChooseFilterType(); });
    // a long value or note is read and edited in a window of its own
    ValDBEdit->viewport()->installEventFilter(this);
    PrimDBEdit->viewport()->installEventFilter(this);
    SpConstTypeDBLEdit->installEventFilter(this);
    // working names are Latin: typed in English, and the Russian layout is back for the other fields
    SearchWorkNameEdit->installEventFilter(this);
    // Each keystroke rebuilds the filter, and SetFilter first posts a row that is still being
    // edited.
    connect(SearchNameEdit, &QLineEdit::textChanged, this, [this] { SetFilter(); });
    connect(SearchWorkNameEdit, &QLineEdit::textChanged, this, [this] { SetFilter(); });
    // AllCategories changes this key with FShowing set, so that the filter is not applied halfway
    // through its reset.
    connect(SpConstTypeDBLEdit, &QComboBox::currentIndexChanged, this, [this] {
        if (!FShowing)
            SetFilter();
    });
    // textEdited comes only from the user's typing, so ShowRow's setText does not set it off.
    for (QLineEdit* e : {WorkNameDBEdit, NameDBEdit})
        connect(e, &QLineEdit::textEdited, this, [this] { TakeEdits(); });
    // Unlike textEdited, this signal also comes when ShowRow fills the memo, as does the combos'
    // currentIndexChanged below. TakeEdits tells the two cases apart by FShowing; without that
    // check, showing a row would write half-filled editors into it.
    for (QPlainTextEdit* e : {ValDBEdit, PrimDBEdit})
        connect(e, &QPlainTextEdit::textChanged, this, [this] { TakeEdits(); });
    for (ui::TLookupCombo* e : {ConstTypeDBLEdit, BaseDBLEdit})
        connect(e, &QComboBox::currentIndexChanged, this, [this] { TakeEdits(); });
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    // Goes through close() so that closeEvent can ask about changes that were not saved.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { close(); });
}

// The leaving link goes before the filter is touched: otherwise resetting the filter could call
// back into PostRow on a form that is being destroyed. The dataset belongs to the services and
// outlives the window, so it is handed back without this window's filter.
TConstFrm::~TConstFrm()
{
    ValDBEdit->viewport()->removeEventFilter(this);
    PrimDBEdit->viewport()->removeEventFilter(this);
    SpConstTypeDBLEdit->removeEventFilter(this);
    FLeaving.reset();
    if (CDS) {
        CDS->SetFiltered(false);
        CDS->SetFilter(QString());
    }
}

// Connects the window to its data. The books are optional: without the data module their lists and
// grid rules are left out, and the constants can still be shown. The links are attached before
// AllCategories, which makes the first call of SetFilter and so fills the editors.
bool TConstFrm::Init()
{
    CDS = &services::Services().DataSets().ClientDataSet(QStringLiteral("ConstCDS"));
    services::OpenDataSetIfClosed(CDS);
    TSPDM* module = SPDM();
    db::TDataSet* types = module ? &module->DataSet(QStringLiteral("SpConstTypeCDS")) : nullptr;
    db::TDataSet* bases = module ? &module->DataSet(QStringLiteral("SpBaseCDS")) : nullptr;
    if (types)
        services::OpenDataSetIfClosed(types);
    if (bases)
        services::OpenDataSetIfClosed(bases);
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Настройки_констант"),
                      .Columns = {{"ID", QStringLiteral("Код"), 6}, {"Name", QStringLiteral("Наименование"), 40},
                          {"Val", QStringLiteral("Значение"), 20}, {"Prim", QStringLiteral("Примечание"), 30},
                          {"SpConstType_ID", QStringLiteral("Категория константы"), 20},
                          {"WorkName", QStringLiteral("Рабочее наименование"), 20}, {"SpBase_ID", QStringLiteral("База"), 14}}},
        *Grid, *CDS);
    // Cleared first so that the rules below are the complete set.
    CellDelegate->Rules.clear();
    if (types) {
        TSprCellRule r;
        r.LookupBook = types;
        r.LookupResult = QStringLiteral("Name");
        CellDelegate->Rules.insert(QStringLiteral("SPCONSTTYPE_ID"), r);
        ConstTypeDBLEdit->SetList(types, QStringLiteral("ID"), QStringLiteral("Name"));
        SpConstTypeDBLEdit->SetList(types, QStringLiteral("ID"), QStringLiteral("Name"));
    }
    if (bases) {
        TSprCellRule r;
        r.LookupBook = bases;
        r.LookupResult = QStringLiteral("Name");
        CellDelegate->Rules.insert(QStringLiteral("SPBASE_ID"), r);
        BaseDBLEdit->SetList(bases, QStringLiteral("ID"), QStringLiteral("Name"));
    }
    CDS->SetFilterOptions(db::foCaseInsensitive);
    FFollow = std::make_unique<db::TDataSource>();
    // Without a field the notification concerns the record as a whole, for example after a move,
    // and the editors are refilled. During TakeEdits it is ignored: the switch to edit state would
    // otherwise let ShowRow overwrite text not yet copied into the record.
    FFollow->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField && !FTaking)
            ShowRow();
    };
    FFollow->SetDataSet(CDS);
    auto leaving = std::make_unique<TLeavingLink>();
    // Runs when the dataset is about to leave its record. A row that is not being edited passes at
    // once, and so does a call made while FPosting is set, because Post and Cancel notify this
    // link themselves.
    leaving->OnLeave = [this] {
        if (FPosting || !CDS || (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert))
            return;
        FPosting = true;
        const bool posted = PostRow();
        FPosting = false;
        // The move is started from the grid, whose current index may already be on the new row
        // while the dataset stays on the old one. The correction waits for the event loop so that
        // it runs after the view has finished its own selection change.
        if (!posted) {
            // the row stays, with what was typed; the grid goes back to it
            QTimer::singleShot(0, this, [this] {
                if (!Grid)
                    return;
                const int row = Grid->Model().CurrentRow();
                // The model's row is a source row; the view may be sorted or filtered, so the
                // index is mapped before it is compared with the view's row.
                const QModelIndex at = Grid->DataController().mapFromSource(Grid->Model().index(row, 0));
                if (at.isValid() && at.row() != Grid->currentIndex().row()) {
                    // With the selection model quiet, setting the index back does not start
                    // another move of the dataset.
                    const QSignalBlocker quiet(Grid->selectionModel());
                    Grid->setCurrentIndex(at);
                }
            });
            // Breaks off the dataset operation that asked to leave the record; PostRow has already
            // told the user why, or the user chose to cancel.
            throw EAbort();
        }
    };
    leaving->SetDataSource(FFollow.get());
    FLeaving = std::move(leaving);
    AllCategories();
    return true;
}

// Joins only the criteria that are set. Category 3 with the name text abc and no working name
// gives SpConstType_ID = 3 and (Name like '%abc%' or Name = 'abc' or Prim like '%abc%' or Prim =
// 'abc'). The brackets matter because "and" binds tighter than "or". With nothing set the result
// is empty, which SetFilter takes as no filtering.
QString TConstFrm::FilterText(int ACategory, const QString& AName, const QString& AWorkName)
{
    QStringList terms;
    if (ACategory != -1)
        terms << QStringLiteral("SpConstType_ID = %1").arg(ACategory);
    if (!AName.isEmpty())
        terms << QLatin1Char('(') + Contains("Name", AName) + QStringLiteral(" or ") + Contains("Prim", AName) + QLatin1Char(')');
    if (!AWorkName.isEmpty())
        terms << QLatin1Char('(') + Contains("WorkName", AWorkName) + QLatin1Char(')');
    return terms.join(QStringLiteral(" and "));
}

void TConstFrm::SetFilter()
{
    if (!CDS)
        return;
    // a row being edited is posted first; a refused one keeps the list as it is
    if (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert) {
        FPosting = true;
        const bool posted = PostRow();
        FPosting = false;
        if (!posted)
            return;
    }
    // No category chosen is passed on as -1, which FilterText reads as all categories.
    const Variant category = SpConstTypeDBLEdit->Key();
    const QString text
        = FilterText(category.IsEmptyOrNull() ? -1 : category.AsInteger(), SearchNameEdit->text(), SearchWorkNameEdit->text());
    // Filtering is off while the text changes, so the list is rebuilt once with the complete new
    // text. By now the row is posted, so the leaving link has nothing left to check.
    CDS->SetFiltered(false);
    CDS->SetFilter(text);
    CDS->SetFiltered(!text.isEmpty());
    // Called directly because the filter can leave no rows at all, and the editors must then be
    // emptied and disabled.
    ShowRow();
}

// Resets the three criteria silently, the combo through FShowing and the two search fields through
// blocked signals, and then applies the filter once. Otherwise each cleared field would filter the
// list, and post the row, on its own.
void TConstFrm::AllCategories()
{
    FShowing = true;
    SpConstTypeDBLEdit->SetKey(Variant());
    SearchNameEdit->blockSignals(true);
    SearchWorkNameEdit->blockSignals(true);
    SearchNameEdit->clear();
    SearchWorkNameEdit->clear();
    SearchNameEdit->blockSignals(false);
    SearchWorkNameEdit->blockSignals(false);
    FShowing = false;
    SetFilter();
}

// Fills the editors from the current record; null fields show as empty text. With a closed or
// empty dataset the editors are blanked and disabled, so nothing can be typed without a record to
// take it. FShowing keeps the signals of this filling away from TakeEdits.
void TConstFrm::ShowRow()
{
    FShowing = true;
    const bool rows = CDS && CDS->Active() && !CDS->IsEmpty();
    auto text = [&](const char* AField) {
        const db::TField* f = rows ? CDS->FindField(QLatin1String(AField)) : nullptr;
        return f && !f->IsNull() ? f->AsString() : QString();
    };
    WorkNameDBEdit->setText(text("WorkName"));
    NameDBEdit->setText(text("Name"));
    ValDBEdit->setPlainText(text("Val"));
    PrimDBEdit->setPlainText(text("Prim"));
    ConstTypeDBLEdit->SetKey(rows ? CDS->FieldByName(QStringLiteral("SpConstType_ID")).Value() : Variant());
    BaseDBLEdit->SetKey(rows ? CDS->FieldByName(QStringLiteral("SpBase_ID")).Value() : Variant());
    for (QWidget* w : std::initializer_list<QWidget*> {
             WorkNameDBEdit, NameDBEdit, ValDBEdit, PrimDBEdit, ConstTypeDBLEdit, ConstTypeBtn, BaseDBLEdit, DelBtn})
        w->setEnabled(rows);
    FShowing = false;
}

// Copies the editors into the record, field by field. A field is compared first, and the dataset
// enters edit state only at the first real difference, so calling this for an untouched row leaves
// it in browse state. PostRow relies on that to tell whether there is anything to post.
void TConstFrm::TakeEdits()
{
    if (FShowing || FTaking || !CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    FTaking = true;
    try {
        // Null and empty text count as equal: an empty editor over a null field changes nothing,
        // while emptying a field that had text stores null.
        auto setText = [&](const char* AField, const QString& AValue) {
            db::TField& f = CDS->FieldByName(QLatin1String(AField));
            if ((f.IsNull() ? QString() : f.AsString()) == AValue)
                return;
            if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
                CDS->Edit();
            if (AValue.isEmpty())
                f.Clear();
            else
                f.SetAsString(AValue);
        };
        auto setKey = [&](const char* AField, const Variant& AKey) {
            db::TField& f = CDS->FieldByName(QLatin1String(AField));
            if (f.Value() == AKey || (f.IsNull() && AKey.IsEmptyOrNull()))
                return;
            if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
                CDS->Edit();
            f.SetValue(AKey);
        };
        // Only the working name is trimmed: " Rate " is stored as "Rate", whereas spaces in the
        // name, value and note are kept as typed.
        setText("WorkName", WorkNameDBEdit->text().trimmed());
        setText("Name", NameDBEdit->text());
        setText("Val", ValDBEdit->toPlainText());
        setText("Prim", PrimDBEdit->toPlainText());
        setKey("SpConstType_ID", ConstTypeDBLEdit->Key());
        setKey("SpBase_ID", BaseDBLEdit->Key());
    } catch (...) {
        // Left set, the flag would make later calls return at once, and further typing would no
        // longer reach the record.
        FTaking = false;
        throw;
    }
    FTaking = false;
}

// Returns true when the row may be left: it was posted, or there was nothing to post. On false the
// row stays in edit state with its typed text, and callers must stop what they were about to do.
// The post goes into the dataset only; the server gets it from SaveBtnClick.
bool TConstFrm::PostRow()
{
    if (!CDS || CDS->IsEmpty())
        return true;
    // the post below leaves the record too: it is this one, not a second
    const bool posting = FPosting;
    FPosting = true;
    // Puts the caller's value back on every way out, exceptions included. SetFilter and the
    // leaving link set the flag before calling, so it has to return to its former value rather
    // than simply to false.
    struct TRestore {
        bool& Flag;
        bool Value;
        ~TRestore() { Flag = Value; }
    } restore {FPosting, posting};
    TakeEdits();
    // Checked after TakeEdits, which may itself have started the edit.
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        return true;
    auto refuse = [&](const QString& AText, QWidget* AEditor) {
        services::ShowError(AText);
        if (AEditor)
            AEditor->setFocus();
        return false;
    };
    // A row marked N can still be changed, but only after the user picks the first button; any
    // other answer refuses the post.
    if (CDS->FieldByName(QStringLiteral("CanModify")).AsString() == QLatin1String("N")
        && services::AskButtons(QStringLiteral("Изменения записи могут привести к неверному функционированию системы!"), kWarning,
               {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2)
            != 1)
        return false;
    // The code has no editor in this window, so there is none to focus.
    if (CDS->FieldByName(QStringLiteral("ID")).AsInteger() <= 0)
        return refuse(QStringLiteral("Поле КОД должно содержать целое положительное число!"), nullptr);
    if (CDS->FieldByName(QStringLiteral("WorkName")).AsString().isEmpty())
        return refuse(QStringLiteral("Поле РАБОЧЕЕ НАИМЕНОВАНИЕ должно быть заполнено!"), WorkNameDBEdit);
    if (CDS->FieldByName(QStringLiteral("Name")).AsString().isEmpty())
        return refuse(QStringLiteral("Поле НАИМЕНОВАНИЕ должно быть заполнено!"), NameDBEdit);
    if (CDS->FieldByName(QStringLiteral("Val")).AsString().isEmpty())
        return refuse(QStringLiteral("Поле ЗНАЧЕНИЕ должно быть заполнено!"), ValDBEdit);
    CDS->Post();
    return true;
}

// The current row must be posted before a new one is started. The filter is then cleared, because
// a new row has no category or name yet and would not match one. If no code was obtained, no row
// is added.
void TConstFrm::AddBtnClick()
{
    if (!PostRow())
        return;
    AllCategories();
    // from the database's sequence: another administrator adding at the same time gets another code
    const int32_t id = services::GetGenValue(QStringLiteral("Const"), true);
    if (id == 0)
        return;
    CDS->Append();
    CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    // Marks the row as freely changeable, so PostRow does not show its warning for it.
    CDS->FieldByName(QStringLiteral("CanModify")).SetAsString(QStringLiteral("Y"));
    ShowRow();
    WorkNameDBEdit->setFocus();
}

// Removes the row from the dataset only; the deletion counts as a pending change until it is
// saved, or dropped on closing.
bool TConstFrm::DelBtnClick()
{
    if (!CDS || CDS->IsEmpty())
        return false;
    if (services::AskButtons(QStringLiteral("Вы действительно хотите удалить запись?"), kWarning,
            {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        != 1)
        return false;
    FPosting = true; // the row goes: nothing of it is posted first
    // A row just added exists only as an unfinished insert, so cancelling is enough; a Delete
    // after that would hit the neighbouring constant.
    if (CDS->State() == db::dsInsert)
        CDS->Cancel();
    else {
        // Ends a possible edit first, so that Delete does not meet a half-changed row.
        CDS->Cancel();
        CDS->Delete();
    }
    FPosting = false;
    ShowRow();
    return true;
}

// Each step depends on the one before: the current row must be posted to be among the applied
// changes, and the cached constants are dropped only once the server call has succeeded. On a
// failure the window stays open with the changes still in the dataset.
bool TConstFrm::SaveBtnClick()
{
    if (!PostRow())
        return false;
    if (!services::ApplyCDS(CDS))
        return false;
    // Must come before the captions are rebuilt, since they read the constants through
    // ReadConstValue.
    services::ClearConstCache();
    // the address columns' captions as the saved constants now name them
    try {
        // The constants are already saved at this point, so a failure to rebuild the captions is
        // swallowed and the window still closes as after a successful save.
        datasets::InitDopFields(
            services::Services().DataSets(), [](const QString& AWorkName) { return services::ReadConstValue(AWorkName); });
    } catch (const std::exception&) {
    }
    accept();
    return true;
}

namespace {

// The categories' book opened on the editor's category; the chosen one becomes its key, its own signal quiet.
bool ChooseCategoryInto(TSPDM* AModule, ui::TLookupCombo* AEditor, const QString& ACaption, QWidget* AOwner)
{
    if (!AModule)
        return false;
    // An editor without a category passes -1, so the book opens without a record to stand on.
    const Variant key = AEditor->Key();
    if (!services::ShowSprAt(&AModule->DataSet(QStringLiteral("SpConstTypeCDS")), QStringLiteral("SpConstType"), ACaption, true,
            AOwner, key.IsEmptyOrNull() ? -1 : key.AsInteger()))
        return false;
    // The caller acts on the new key itself, through TakeEdits or SetFilter; with the signal let
    // through, that work would be done twice.
    const QSignalBlocker quiet(AEditor);
    AEditor->SetKey(Variant(services::SprChoice().ID));
    return true;
}

} // namespace

// Needs a current constant to receive the category; returns false without one, or when the book
// was closed without a choice.
bool TConstFrm::ChooseConstType()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty()
        || !ChooseCategoryInto(SPDM(), ConstTypeDBLEdit, QStringLiteral("Справочник категорий констант"), this))
        return false;
    // The editor's signal was blocked during the choice, so the key is carried into the record
    // here.
    TakeEdits();
    ConstTypeDBLEdit->setFocus();
    return true;
}

bool TConstFrm::ChooseFilterType()
{
    if (!ChooseCategoryInto(SPDM(), SpConstTypeDBLEdit, QStringLiteral("Категории констант"), this))
        return false;
    // The signal was blocked here too, so the filter is applied explicitly, which may first post
    // the row being edited.
    SetFilter();
    return true;
}

// The first time the window is used it opens maximized; later a window left minimized is brought
// back to its normal state.
void TConstFrm::showEvent(QShowEvent* AEvent)
{
    TOrmelForm::showEvent(AEvent);
    if (services::HasServices() && services::CheckFirstUse(objectName() + QStringLiteral("_Open")))
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
}

bool TConstFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // Mouse events of a text edit arrive at its viewport, which is why the filters are installed
    // there and the comparison is made with it. Returning true keeps the memo from also selecting
    // the word under the cursor.
    if (AEvent->type() == QEvent::MouseButtonDblClick) {
        QPlainTextEdit* memo = AObject == ValDBEdit->viewport() ? ValDBEdit
            : AObject == PrimDBEdit->viewport()                 ? PrimDBEdit
                                                                : nullptr;
        if (memo && memo->isEnabled()) {
            ui::EditMemoInWindow(*memo, memo == ValDBEdit ? QStringLiteral("Значение") : QStringLiteral("Примечание"), false);
            return true;
        }
    }
    // Only the keyboard layout changes here; the focus event itself goes on to the field.
    if (AObject == SearchWorkNameEdit && (AEvent->type() == QEvent::FocusIn || AEvent->type() == QEvent::FocusOut))
        SelectKeyboardLanguage(AEvent->type() == QEvent::FocusIn ? QStringLiteral("en") : QStringLiteral("ru"));
    // Delete in the category filter means all categories. The key is cleared quietly so that
    // SetFilter runs once, and the key press goes no further.
    if (AObject == SpConstTypeDBLEdit && AEvent->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Delete) {
        {
            const QSignalBlocker quiet(SpConstTypeDBLEdit);
            SpConstTypeDBLEdit->SetKey(Variant());
        }
        SetFilter();
        return true;
    }
    return TOrmelForm::eventFilter(AObject, AEvent);
}

void TConstFrm::closeEvent(QCloseEvent* AEvent)
{
    if (CDS && (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert)) {
        // Keeps the leaving link from checking and posting the row that is being cancelled.
        FPosting = true;
        CDS->Cancel();
        FPosting = false;
    }
    if (CDS && CDS->ChangeCount() > 0) {
        if (services::AskButtons(QStringLiteral("Вы действительно хотите выйти с потерей сделанных \rизменений?"), kWarning,
                {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
            != 1) {
            AEvent->ignore();
            return;
        }
        // The dataset outlives this window, so abandoned changes are withdrawn from it; otherwise
        // they would still be pending when it is next used.
        CDS->CancelUpdates();
    }
    TOrmelForm::closeEvent(AEvent);
}

} // namespace ormel::client::refbooks
