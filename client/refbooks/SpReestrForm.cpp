/*
 * Shows one client dataset, handed in by the caller, as a tree over ID and Parent_ID, and lets the
 * user edit its rows or pick one. Init fits the window to the book from the dataset's name and the
 * fields it has, so it must run before the window is used. New rows pass through InsertTreeRow,
 * which takes a key from a generator and marks the row as new; while the mark stands, the code can
 * be edited and Esc drops the row. Changes gather in the dataset's log until they are applied or
 * cancelled. In choosing mode the outcome travels through the shared SprChoice record, whose
 * Choose flag Init clears and OkBtnClick sets.
 */
#include "client/refbooks/SpReestrForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/refbooks/CloseQuestion.h"
#include "client/refbooks/SprForm.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetTreeModel.h"
#include "ui/OrmelDBTreeList.h"
#include "ui/OrmelEditors.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TSpReestrFrm, &TSpReestrFrm::Init);

namespace {

using namespace forms;

constexpr int kWarning = 2;

// The columns the tree offers, each shown only when the book has its field.
const std::pair<const char*, const char*> kColumns[] = {{"ID", "Код"}, {"Name", "Наименование"},
    {"FullName", "Полное наименование"}, {"NameRPadeg", "Наименование в родительном падеже"}, {"ReestrCategory", "Категория"},
    {"Litera", "Литера"}, {"Code", "Внешний код"}, {"MenuName", "Наименование в основном меню (для реестров)"},
    {"IsDel", "УДАЛЕНО (логически)"}, {"NCode", "Код нумерации"}, {"NotNeedChangeDocsID", "Не требовать документ на изменение"},
    {"WorkName", "Рабочее наименование"}, {"AdrMask", "Маска адреса"}, {"HideParts", "Скрывать части помещения"},
    {"IsAdrRequired", "Основной адрес обязательно должен быть указан"}, {"cfgSpQueryName_ID", "Системный запрос"},
    {"Nach", "Руководитель"}, {"UrFizName", "Субъект"}};

// The comparison ignores case, so "NAME" finds the caption of "Name". A null result tells Init to
// hide the column; otherwise the pointer is to a literal that the caller must not free.
const char* ColumnCaption(const QString& AField)
{
    for (const auto& [f, c] : kColumns)
        if (AField.compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

} // namespace

TSpReestrFrm::TSpReestrFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FSource(std::make_unique<db::TDataSource>())
{
    using Self = TSpReestrFrm;
    setObjectName(QStringLiteral("SpReestrFrm"));
    setWindowTitle(QStringLiteral("Справочник реестров/типов объектов учета"));
    EnterAsTab = true;
    const TNode layout = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(Tree)).WithStretch(1),
            Panel(TLayout::Horizontal,
                {Label(QStringLiteral("Код")), Field(ORMEL_MEMBER(KodDBEdit), "ID"), Label(QStringLiteral("Наименование")),
                    Field(ORMEL_MEMBER(NameDBEdit), "Name").WithStretch(2), Custom(ORMEL_MEMBER(LiteraLabel)),
                    Field(ORMEL_MEMBER(LiteraDbEdit), "Litera")}),
            Panel(TLayout::Horizontal,
                {Label(QStringLiteral("Полное наименование")), Field(ORMEL_MEMBER(FullNameDBEdit), "FullName").WithStretch(1)}),
            Panel(TLayout::Horizontal,
                {Custom(ORMEL_MEMBER(UrFizLabel)), Field(ORMEL_MEMBER(UrFizDBEdit), "").WithStretch(1),
                    Button(ORMEL_MEMBER(UrFizChooseBtn), QStringLiteral("Выбрать из справочника")),
                    Button(ORMEL_MEMBER(UrFizClearBtn), QStringLiteral("Удалить ссылку на субъекта"))}),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить")),
                    Button(ORMEL_MEMBER(AddChildBtn), QStringLiteral("Добавить потомка")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить")), Stretch(),
                    Button(ORMEL_MEMBER(OkBtn), QStringLiteral("ВЫБРАТЬ")),
                    Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("Запомнить")).WithShortcut("Ctrl+S"),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отменить")),
                    Button(ORMEL_MEMBER(CloseBtn), QStringLiteral("Закрыть"))}),
        });
    Build(*this, layout, this, FSource.get());
    LiteraLabel->setText(QStringLiteral("Литера"));
    UrFizLabel->setText(QStringLiteral("Субъект"));
    // The name is never typed by hand: ChooseUrFiz and ClearUrFiz write it together with the key,
    // which keeps the two in step.
    UrFizDBEdit->SetReadOnly(true);
    Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Tree->setDragDropMode(QAbstractItemView::InternalMove);
    services::ApplyMainTreeListStyles(*Tree);
    resize(900, 640);
    // Key and focus events go to the widget inside each editor, so the filter has to sit there and
    // not on the editor itself; an editor may have no inner widget.
    for (ui::TOrmelDataEditor* e : {KodDBEdit, NameDBEdit, FullNameDBEdit, LiteraDbEdit})
        if (e->InnerWidget())
            e->InnerWidget()->installEventFilter(this);
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(AddChildBtn, &QPushButton::clicked, this, [this] { AddChildBtnClick(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
    connect(UrFizChooseBtn, &QPushButton::clicked, this, [this] { ChooseUrFiz(); });
    connect(UrFizClearBtn, &QPushButton::clicked, this, [this] { ClearUrFiz(); });
}

TSpReestrFrm::~TSpReestrFrm()
{
    // The dataset is the caller's and can live on after the window, so the registration, the tree
    // and the source all let go of it here.
    FRegistration.reset();
    Tree->SetDataSet(nullptr, QStringLiteral("ID"), QStringLiteral("Parent_ID"));
    FSource->SetDataSet(nullptr);
}

// Throws EOrmelError when the dataset is null or not a client dataset, otherwise returns true. An
// ASpID of -1 means that no row is to be looked up.
bool TSpReestrFrm::Init(
    const QString& ACaption, int ASpID, bool AForChoose, bool ACanReestrChoose, bool ACanPodReestrChoose, db::TDataSet* ACDS)
{
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    CDS = dynamic_cast<db::TClientDataSet*>(ACDS);
    if (!CDS)
        throw EOrmelError(QStringLiteral("Не указан набор данных справочника"));
    const QString name = CDS->Name();
    // The table name picks both the edit right checked below and the key generator used in
    // InsertTreeRow. The tests ignore case and the first match wins; a name containing "spkatzem"
    // gives SpKatZem, and one that matches none keeps SpReestr.
    SpTableName = QStringLiteral("SpReestr");
    if (name.contains(QLatin1String("SpUserOtdel"), Qt::CaseInsensitive))
        SpTableName = QStringLiteral("AdmSpUserOtdel");
    else if (name.contains(QLatin1String("SpAccount"), Qt::CaseInsensitive))
        SpTableName = QStringLiteral("buhSpAccount");
    else if (name.contains(QLatin1String("SpKatZem"), Qt::CaseInsensitive))
        SpTableName = QStringLiteral("SpKatZem");
    CanEditMode = services::CheckSprEditRight(SpTableName, false);
    ForChoose = AForChoose;
    CanReestrChoose = ACanReestrChoose;
    CanpodReestrChoose = ACanPodReestrChoose;
    // The record is shared, so a choice left by an earlier window is cleared; closing without
    // OkBtn then does not look like a choice.
    services::SprChoice().Choose = false;
    services::OpenDataSetIfClosed(CDS);
    // The categories are optional here: a missing module or dataset is passed over, not reported.
    if (TSPDM* module = SPDM())
        if (db::TDataSet* categories = module->Find(QStringLiteral("SpReestrCategoryCDS")))
            services::OpenDataSetIfClosed(categories);
    // the third editor (bound before the source has the book): the litera, else the outside code, else none and the name takes
    // its room
    if (CDS->FindField(QStringLiteral("Litera"))) {
        LiteraDbEdit->SetDataField(QStringLiteral("Litera"));
    } else if (CDS->FindField(QStringLiteral("Code"))) {
        LiteraDbEdit->SetDataField(QStringLiteral("Code"));
        LiteraLabel->setText(QStringLiteral("Внешний код"));
    } else {
        LiteraDbEdit->SetDataField(QString());
        LiteraDbEdit->hide();
        LiteraLabel->hide();
    }
    // the subject of a row: its name shown, chosen from the subjects' list or cleared
    const bool subject = CDS->FindField(QStringLiteral("UrFizName")) && CDS->FindField(QStringLiteral("UrFiz_ID"));
    UrFizDBEdit->SetDataField(subject ? QStringLiteral("UrFizName") : QString());
    for (QWidget* w : std::initializer_list<QWidget*> {UrFizLabel, UrFizDBEdit, UrFizChooseBtn, UrFizClearBtn})
        w->setVisible(subject);
    FSource->SetDataSet(CDS);
    Tree->SetDataSet(CDS, QStringLiteral("ID"), QStringLiteral("Parent_ID"));
    // only the book's own columns of the ones the window knows, captioned
    const ui::TDataSetModel& m = *Tree->TreeModel()->Source();
    // Columns are matched through the model under the tree, so the index here is a source column.
    // The caption is set on the field of the caller's dataset, not just on this view.
    for (int c = 0; c < m.columnCount(); ++c) {
        db::TField* f = m.Field(c);
        const char* caption = f ? ColumnCaption(f->FieldName()) : nullptr;
        Tree->setColumnHidden(c, !caption);
        if (caption)
            f->SetDisplayLabel(QString::fromUtf8(caption));
    }
    // a logically deleted row is struck out
    const int deleted = m.ColumnOfField(QStringLiteral("IsDel"));
    // The column number is looked up once and captured by value; it is negative when the book has
    // no IsDel field, and nothing is painted then.
    services::SetCustomDrawCell(*Tree, [this, deleted](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        if (deleted >= 0)
            services::PaintIsDelTreeCell(*Tree, AIndex, AOption, deleted);
    });
    if (!CanEditMode) {
        for (ui::TOrmelDataEditor* e : {KodDBEdit, NameDBEdit, FullNameDBEdit, LiteraDbEdit})
            e->SetReadOnly(true);
        Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    } else {
        Tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    }
    // The code is the row's key, which children refer to by Parent_ID, so it is locked for rows
    // that already exist.
    SetKodEditable(false);
    if (ASpID != -1)
        LocateByID(CDS, ASpID, QStringLiteral("ID"), QString(), false);
    // The handlers are connected after the row has been located, so the move to it does not run
    // them; CanReestrChooseCheck is called once at the end instead.
    FSource->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField)
            CanReestrChooseCheck();
    };
    FSource->OnStateChange = [this](db::TDataSource&) { UpdateActions(); };
    // The delete button depends on the selection, which can change without any change of state in
    // the dataset.
    connect(Tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
    FRegistration = std::make_unique<TSpWindowRegistration>(QStringLiteral("TSpReestrFrm"), this);
    CanReestrChooseCheck();
    return true;
}

// Returns false, with nothing written, when the book has no subject fields, editing is not
// allowed, there is no row or the user chose nothing. The list gets the present subject, or 0 for
// a row without one.
bool TSpReestrFrm::ChooseUrFiz()
{
    db::TField* id = CDS ? CDS->FindField(QStringLiteral("UrFiz_ID")) : nullptr;
    db::TField* name = CDS ? CDS->FindField(QStringLiteral("UrFizName")) : nullptr;
    if (!id || !name || !CanEditMode || !CDS->Active() || CDS->IsEmpty())
        return false;
    if (!services::ChooseSubjectFromList(id->IsNull() ? 0 : id->AsInteger()))
        return false;
    // The chosen subject comes back through the shared SprChoice record, so it is read straight
    // after the list reports success.
    services::WriteSubjectLink(*id, *name, services::SprChoice().ID, services::SprChoice().Name);
    return true;
}

bool TSpReestrFrm::ClearUrFiz()
{
    db::TField* id = CDS ? CDS->FindField(QStringLiteral("UrFiz_ID")) : nullptr;
    db::TField* name = CDS ? CDS->FindField(QStringLiteral("UrFizName")) : nullptr;
    if (!id || !name || !CanEditMode || !CDS->Active() || CDS->IsEmpty())
        return false;
    // A key of 0 with a null name is how a row without a subject is written.
    services::WriteSubjectLink(*id, *name, 0, Variant::Null());
    return true;
}

// Books name the field that holds the top row of a branch differently; reading and writing both go
// through here so that they use the same one.
QString TSpReestrFrm::RegisterField() const
{
    return CDS && CDS->FindField(QStringLiteral("Reestr_ID")) ? QStringLiteral("Reestr_ID") : QStringLiteral("Main_ID");
}

// Gives 0 for a null value, a missing field, and a closed or empty dataset alike. For Parent_ID
// this means that null and 0 both read as a top-level row.
int32_t TSpReestrFrm::CurrentInt(const char* AField) const
{
    const db::TField* f = CDS && CDS->Active() && !CDS->IsEmpty() ? CDS->FindField(QLatin1String(AField)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

bool TSpReestrFrm::SpFlag(const QString& AName) const
{
    return AName == QLatin1String("IsEvent") ? IsEvent : AName == QLatin1String("ForChoose") ? ForChoose : false;
}

void TSpReestrFrm::SpRun(const QString& AMember)
{
    // "LockKod" also ends the new-row state, after which Esc no longer drops the row.
    if (AMember == QLatin1String("CanEdit") || AMember == QLatin1String("CanReestrChoose"))
        CanReestrChooseCheck();
    else if (AMember == QLatin1String("LockKod"))
        SetKodEditable(false);
}

void TSpReestrFrm::SpFocus(const QString& AEditor)
{
    if (AEditor == QLatin1String("NameDBEdit"))
        NameDBEdit->setFocus();
    else if (AEditor == QLatin1String("LiteraDbEdit"))
        LiteraDbEdit->setFocus();
}

// A top-level row and a child are governed by separate flags. With ForChoose on, CanReestrChoose
// off and CanpodReestrChoose on, a top-level row can be neither chosen nor given a sibling, while
// on a child OkBtn is enabled, and AddBtn too if editing is allowed.
void TSpReestrFrm::CanReestrChooseCheck()
{
    const bool rows = CDS && CDS->Active() && !CDS->IsEmpty();
    const bool child = CurrentInt("Parent_ID") != 0;
    AddBtn->setEnabled(CanEditMode && (!ForChoose || CanReestrChoose || child));
    AddChildBtn->setEnabled(CanEditMode);
    OkBtn->setEnabled(ForChoose && rows && ((!child && CanReestrChoose) || (child && CanpodReestrChoose)));
    OkBtn->setVisible(ForChoose);
    UpdateActions();
}

void TSpReestrFrm::UpdateActions()
{
    const bool changed = Modified();
    SaveBtn->setEnabled(changed);
    CancelBtn->setEnabled(changed);
    // Tests the selected rows and not the current one, because DelBtnClick works on the selection.
    DelBtn->setEnabled(CanEditMode && Tree->selectionModel() && !Tree->selectionModel()->selectedRows().isEmpty());
}

bool TSpReestrFrm::Modified() const
{
    return CDS && (InEdit(CDS) || CDS->ChangeCount() > 0);
}

// The new-row mark and the lock on the code change together here; eventFilter and EscapeNewRow
// read the mark. Without the edit right the code stays locked whatever is passed.
void TSpReestrFrm::SetKodEditable(bool AEditable)
{
    FNewRow = AEditable;
    KodDBEdit->SetReadOnly(!AEditable || !CanEditMode);
}

// Adds a sibling of the current row. If that row has Parent_ID 5 and register 5, the new one gets
// the same two values. On a top-level row both become 0, and InsertTreeRow then makes the new row
// its own register.
void TSpReestrFrm::AddBtnClick()
{
    if (!CDS || CDS->IsEmpty()) {
        Reestr_ID = 0;
        Parent_ID = 0;
    } else {
        Parent_ID = CurrentInt("Parent_ID");
        Reestr_ID = Parent_ID == 0 ? 0 : CurrentInt(RegisterField().toLatin1().constData());
    }
    InsertTreeRow();
}

void TSpReestrFrm::AddChildBtnClick()
{
    AddBtn->setEnabled(CanEditMode);
    if (!CDS || CDS->IsEmpty())
        return;
    // Both values are read from the current row now, because InsertTreeRow moves to a new one. A
    // child of top-level row 5, whose register field is 5, gets register 5 and parent 5.
    Reestr_ID = CurrentInt(RegisterField().toLatin1().constData());
    Parent_ID = CurrentInt("ID");
    InsertTreeRow();
}

// Expects Parent_ID and Reestr_ID to be set by the caller, with 0 for none.
void TSpReestrFrm::InsertTreeRow()
{
    // A zero key ends the method before the open edit is posted, so a failed request changes
    // nothing.
    const int32_t id = services::GetGenValue(SpTableName, true);
    if (id == 0)
        return;
    if (InEdit(CDS))
        CDS->Post();
    CDS->Append();
    CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    // A top-level row keeps its parent field unset instead of storing 0.
    if (Parent_ID != 0)
        CDS->FieldByName(QStringLiteral("Parent_ID")).SetAsInteger(Parent_ID);
    // A new top-level row is its own register: with id 40 its register field also becomes 40, and
    // children added below it take over that 40.
    if (Reestr_ID == 0)
        Reestr_ID = id;
    CDS->FieldByName(RegisterField()).SetAsInteger(Reestr_ID);
    // Written only when the user has a base and the book has the field; books without SpBase_ID
    // are left as they are.
    if (const int base = services::GetCurrentUserBaseID(); base != 0)
        if (db::TField* f = CDS->FindField(QStringLiteral("SpBase_ID")))
            f->SetAsInteger(base);
    if (db::TField* f = CDS->FindField(QStringLiteral("Litera")))
        f->SetAsString(QString());
    // The mark is set only now that the row exists, since from here on Esc means dropping it.
    SetKodEditable(true);
    AddBtn->setEnabled(CanEditMode);
    NameDBEdit->setFocus();
    // The name is selected whole, so typing replaces what is there.
    if (auto* line = qobject_cast<QLineEdit*>(NameDBEdit->InnerWidget()))
        line->selectAll();
}

// Drops the row just added and returns false if there is none. A row still being inserted is
// cancelled; one that has been posted in the meantime can no longer be cancelled and is deleted
// from the dataset.
bool TSpReestrFrm::EscapeNewRow()
{
    if (!FNewRow || !CDS)
        return false;
    if (CDS->State() == db::dsInsert)
        CDS->Cancel();
    else if (!CDS->IsEmpty())
        CDS->Delete();
    if (InEdit(CDS))
        CDS->Post();
    Tree->setFocus();
    SetKodEditable(false);
    return true;
}

bool TSpReestrFrm::DelBtnClick()
{
    if (!CDS || !Tree->selectionModel() || Tree->selectionModel()->selectedRows().isEmpty())
        return false;
    if (services::AskButtons(QStringLiteral("Вы действительно хотите удалить данную ветвь реестра?\r\nБудут удалены также все "
                                            "потомки, если они есть."),
            kWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        != 1)
        return false;
    // the keys of the chosen branches, then of all their descendants
    QSet<int> doomed;
    // The keys are collected before the cursor moves, since walking and deleting below can change
    // the selection.
    for (const QModelIndex& i : Tree->selectionModel()->selectedRows())
        doomed.insert(Tree->TreeModel()->Key(i).AsInteger());
    // An open edit is closed first, because the walk leaves the row.
    if (InEdit(CDS))
        CDS->Post();
    // Rows may come in any order, so passes repeat until one adds nothing. With 1 selected and the
    // rows stored as 7 (parent 3), 3 (parent 1), 1, the first pass adds 3, the second adds 7 and
    // the third ends the loop. Keys already in the set are skipped, so even a ring of parents
    // cannot keep it running.
    bool grew = true;
    while (grew) {
        grew = false;
        for (CDS->First(); !CDS->Eof(); CDS->Next()) {
            const int id = CurrentInt("ID"), parent = CurrentInt("Parent_ID");
            if (parent != 0 && doomed.contains(parent) && !doomed.contains(id)) {
                doomed.insert(id);
                grew = true;
            }
        }
    }
    bool all = true;
    CDS->First();
    // Next is called only for a row that stays; after a deletion the loop counts on the following
    // row having become the current one.
    while (!CDS->Eof()) {
        if (!doomed.contains(CurrentInt("ID"))) {
            CDS->Next();
            continue;
        }
        try {
            CDS->Delete();
        } catch (const EAbort&) {
            // A refused row is stepped over, or the loop would try it forever. The others are
            // still deleted, and the result is false.
            all = false;
            CDS->Next();
        }
    }
    UpdateActions();
    return all;
}

bool TSpReestrFrm::OkBtnClick()
{
    // The button's state holds the rule worked out in CanReestrChooseCheck, so a call from code is
    // bound by it as well.
    if (!OkBtn->isEnabled())
        return false;
    if (!CheckSprRecordForChoice(CDS))
        return false;
    // The flag is set before the window ends, so the caller finds it ready when the dialog
    // returns.
    services::SprChoice().Choose = true;
    done(1);
    return true;
}

bool TSpReestrFrm::SaveBtnClick()
{
    try {
        if (InEdit(CDS))
            CDS->Post();
    } catch (const EAbort&) {
        return false;
    }
    // Once the row is posted its code is fixed, even if the apply below fails.
    SetKodEditable(false);
    if (!services::ApplyCDS(CDS))
        return false;
    // A reload is made only when no change is left in the log, and not in choosing mode.
    if (!Modified() && !ForChoose)
        services::RefreshDataSet(CDS, true);
    UpdateActions();
    return true;
}

bool TSpReestrFrm::CancelBtnClick()
{
    if (!Modified())
        return false;
    if (services::AskButtons(QStringLiteral("Справочник имеет несохраненные изменения.\r\nВсе изменения будут потеряны."),
            kWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        != 1)
        return false;
    // Cancel ends the open edit and CancelUpdates drops the rows already posted, including new
    // ones, so the new-row mark is cleared after them.
    if (InEdit(CDS))
        CDS->Cancel();
    CDS->CancelUpdates();
    SetKodEditable(false);
    UpdateActions();
    return true;
}

void TSpReestrFrm::showEvent(QShowEvent* AEvent)
{
    IsEvent = true;
    TOrmelForm::showEvent(AEvent);
    UpdateActions();
}

bool TSpReestrFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // Esc of a new row drops the row, not the window
    const bool esc = (AEvent->type() == QEvent::KeyPress || AEvent->type() == QEvent::KeyRelease)
        && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape;
    // Both halves of the keystroke are swallowed, and the row is dropped on the release. Dropping
    // it on the press would clear FNewRow, and the release would then pass through as an ordinary
    // Esc.
    if (esc && FNewRow) {
        if (AEvent->type() == QEvent::KeyRelease)
            EscapeNewRow();
        return true;
    }
    // Leaving an editor turns the flag back on after closeEvent has cleared it and the window
    // stayed open.
    if (AEvent->type() == QEvent::FocusOut)
        IsEvent = true;
    return TOrmelForm::eventFilter(AObject, AEvent);
}

void TSpReestrFrm::closeEvent(QCloseEvent* AEvent)
{
    // Cleared before the question is asked, so code that reads the flag through SpFlag while the
    // changes are being settled sees that the window is closing.
    IsEvent = false;
    if (CDS && !SaveOrDropOnClose(*CDS)) {
        // The window stays open, so a choice must not be reported yet.
        services::SprChoice().Choose = false;
        AEvent->ignore();
        return;
    }
    SetKodEditable(false);
    TOrmelForm::closeEvent(AEvent);
}

} // namespace ormel::client::refbooks
