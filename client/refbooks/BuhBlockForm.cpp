/*
 * Edits a list of closing dates per budget code held in a data set of the shared directory module.
 * The code and date editors are not bound to the data: ShowRow copies the current row into them,
 * and ChooseKBK and SetDat write the user's input back. FShowing is raised while code fills the
 * editors so that their signals are not taken for input. Changes collect in the data set until
 * SaveBtnClick applies them or CancelBtnClick drops them; closing the window by other means goes
 * through SaveOrDropOnClose.
 */
#include "client/refbooks/BuhBlockForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/refbooks/CloseQuestion.h"
#include "client/refbooks/SprColumns.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelGrid.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TBuhBlockFrm, &TBuhBlockFrm::Init);

namespace {

using namespace forms;

constexpr int kWarning = 2;
// One format serves both showing and parsing, so a date written by ShowRow can be read back by
// SetDat.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

} // namespace

TBuhBlockFrm::TBuhBlockFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = TBuhBlockFrm;
    setObjectName(QStringLiteral("BuhBlockFrm"));
    setWindowTitle(QStringLiteral("\"Закрытие\" периодов бюджетной отчетности"));
    EnterAsTab = true;
    const TNode layout = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(TLayout::Horizontal,
                {Label(QStringLiteral("КБК")), Custom(ORMEL_MEMBER(KBKEdit)).WithStretch(2),
                    Label(QStringLiteral("Дата закрытия")), Custom(ORMEL_MEMBER(DatEdit)).WithStretch(1)}),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(AddBtn), QStringLiteral(" Добавить")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral(" Удалить")), Label(QString()).WithStretch(1),
                    Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("  Сохранить")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("  Отменить"))}),
        });
    Build(*this, layout, this);
    GridView = cxGrid->ActiveView();
    services::SetupGridView(*GridView);
    GridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view is the delegate's parent and owns it; CellDelegate is a plain pointer that must not
    // be deleted here. Its rules are filled in Init.
    CellDelegate = new TSprCellDelegate(GridView);
    GridView->setItemDelegate(CellDelegate);
    DatEdit->setPlaceholderText(QStringLiteral("ДД.ММ.ГГГГ"));
    resize(820, 520);
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(KBKEdit, &QComboBox::currentIndexChanged, this, [this] {
        // SetKey changes the combo's index too. Without this test a mere move to another row would
        // run ChooseKBK as if the user had picked a code.
        if (!FShowing)
            ChooseKBK(KBKEdit->Key());
    });
    // The date is taken when Enter is pressed or the focus leaves, not at each key, so a
    // half-typed date doesn't clear the field.
    connect(DatEdit, &QLineEdit::editingFinished, this, [this] {
        if (!FShowing)
            SetDat(DatEdit->text());
    });
    // a double click on the user's column shows the user's card
    connect(GridView, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex& AIndex) { services::OpenUserCardFromColumn(*GridView, AIndex.column()); });
}

TBuhBlockFrm::~TBuhBlockFrm() = default;

bool TBuhBlockFrm::Init()
{
    TSPDM* module = SPDM();
    if (!module)
        throw EOrmelError(QStringLiteral("Модуль справочников не создан"));
    // A client data set is required because the form relies on its change count, on cancelling its
    // updates and on ApplyCDS.
    CDS = dynamic_cast<db::TClientDataSet*>(&module->DataSet(QStringLiteral("BuhBlockCDS")));
    if (!CDS)
        throw EOrmelError(QStringLiteral("Не найден набор данных закрытия периодов"));
    db::TDataSet& kbk = module->DataSet(QStringLiteral("SpKBKCDS"));
    // The code book is opened before the grid rules and the combo that take their texts from it.
    services::OpenDataSetIfClosed(&kbk);
    services::OpenDataSetIfClosed(CDS);
    FRegistration = std::make_unique<TSpWindowRegistration>(QStringLiteral("TBuhBlockFrm"), this);
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Закрытие периодов"),
                      .Columns = {{"ID", QStringLiteral("Код"), 6}, {"SpKBK_ID", QStringLiteral("КБК"), 24},
                          {"Dat", QStringLiteral("Дата закрытия"), 12}, {"AddUser_ID", QStringLiteral("Пользователь"), 30},
                          {"AddDat", QStringLiteral("Дата операции"), 16}}},
        *GridView, *CDS);
    // Rules are keyed by the field name in capitals. They replace the stored ID with a text from a
    // lookup book; clearing first keeps a repeated Init from leaving old rules.
    CellDelegate->Rules.clear();
    TSprCellRule code;
    code.LookupBook = &kbk;
    code.LookupResult = QStringLiteral("KBK");
    CellDelegate->Rules.insert(QStringLiteral("SPKBK_ID"), code);
    TSprCellRule user;
    user.LookupBook = &services::Services().DataSets().DataSet(QStringLiteral("rUsersCDS"));
    user.LookupResult = QStringLiteral("FullName");
    // The user book is not opened here; if it is closed, the rule is left out.
    if (user.LookupBook->Active())
        CellDelegate->Rules.insert(QStringLiteral("ADDUSER_ID"), user);
    KBKEdit->SetList(&kbk, QStringLiteral("ID"), QStringLiteral("KBK"));
    FFollow = std::make_unique<db::TDataSource>();
    FFollow->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        // Only whole-record notifications refill the editors. ChooseKBK and SetDat change single
        // fields, and their writes don't trigger a refill.
        if (!AField)
            ShowRow();
    };
    FFollow->SetDataSet(CDS);
    ShowRow();
    return true;
}

void TBuhBlockFrm::ShowRow()
{
    FShowing = true;
    const bool rows = CDS && CDS->Active() && !CDS->IsEmpty();
    // With no rows an empty key and an empty text clear the editors, so they don't keep the values
    // of a deleted row.
    KBKEdit->SetKey(rows ? CDS->FieldByName(QStringLiteral("SpKBK_ID")).Value() : Variant());
    const db::TField* dat = rows ? &CDS->FieldByName(QStringLiteral("Dat")) : nullptr;
    DatEdit->setText(dat && !dat->IsNull() ? dat->AsDateTime().ToQDate().toString(kDateFormat) : QString());
    FShowing = false;
    CanEdit();
}

void TBuhBlockFrm::CanEdit()
{
    // The editors write into the current row, so they are enabled only while there is one.
    const bool rows = CDS && CDS->Active() && !CDS->IsEmpty();
    DelBtn->setEnabled(rows);
    KBKEdit->setEnabled(rows);
    DatEdit->setEnabled(rows);
}

bool TBuhBlockFrm::ChooseKBK(const Variant& AKBK)
{
    if (!CDS || CDS->IsEmpty())
        return false;
    db::TField& f = CDS->FieldByName(QStringLiteral("SpKBK_ID"));
    // The right is asked for the particular code picked, not for the operation in general. An
    // empty code passes without the check.
    if (!AKBK.IsEmptyOrNull() && !services::CheckAdmOperRight(113, true, AKBK.AsInteger())) {
        FShowing = true;
        // On refusal the combo returns to the stored code, under FShowing so that this reset isn't
        // handled as another choice.
        KBKEdit->SetKey(f.Value());
        FShowing = false;
        KBKEdit->setFocus();
        return false;
    }
    // Picking the code already stored returns before Edit, so it doesn't mark the row as modified.
    if (f.Value() == AKBK)
        return true;
    // A row just appended is already in insert state and must stay there, so Edit is called only
    // from the other states.
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    f.SetValue(AKBK);
    return true;
}

void TBuhBlockFrm::SetDat(const QString& AText)
{
    if (!CDS || CDS->IsEmpty())
        return;
    // Both "31.02.2024" and an empty text fail to parse, so the field becomes null; " 05.03.2024 "
    // is trimmed and stored as 5 March 2024.
    const QDate d = QDate::fromString(AText.trimmed(), kDateFormat);
    db::TField& f = CDS->FieldByName(QStringLiteral("Dat"));
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    if (d.isValid())
        f.SetValue(Variant(TDateTime::FromQDate(d)));
    else
        f.Clear();
    FShowing = true;
    // The editor is rewritten from the parsed date, so it shows what was stored and not what was
    // typed.
    DatEdit->setText(d.isValid() ? d.toString(kDateFormat) : QString());
    FShowing = false;
}

void TBuhBlockFrm::AddBtnClick()
{
    // The ID is fetched before Append, so when the generator gives 0 no empty row is left behind.
    const int32_t id = services::GetGenValue(QStringLiteral("BuhBlock"), true);
    if (id == 0)
        return;
    CDS->Append();
    CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    CDS->FieldByName(QStringLiteral("AddUser_ID")).SetAsInteger(services::Services().UserID);
    CDS->FieldByName(QStringLiteral("AddDat")).SetValue(Variant(TDateTime::Now()));
    // The fields were filled after Append, so the editors are refreshed once more; this also
    // enables them when the list had been empty.
    ShowRow();
    KBKEdit->setFocus();
}

bool TBuhBlockFrm::DelBtnClick()
{
    if (!CDS || CDS->IsEmpty())
        return false;
    const db::TField& kbk = CDS->FieldByName(QStringLiteral("SpKBK_ID"));
    // A row whose code is still null is checked as code -1.
    if (!services::CheckAdmOperRight(113, true, kbk.IsNull() ? -1 : kbk.AsInteger()))
        return false;
    try {
        CDS->Delete();
    } catch (const EAbort&) {
        return false;
    }
    ShowRow();
    return true;
}

bool TBuhBlockFrm::Modified() const
{
    // A row still being edited isn't in the change count yet, so the state is tested as well.
    return CDS && (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert || CDS->ChangeCount() > 0);
}

bool TBuhBlockFrm::SaveBtnClick()
{
    try {
        // The open row is posted first so that it is part of what ApplyCDS sends. If posting
        // aborts or the apply fails, the window stays open with the changes kept.
        if (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert)
            CDS->Post();
    } catch (const EAbort&) {
        return false;
    }
    if (!services::ApplyCDS(CDS))
        return false;
    accept();
    return true;
}

bool TBuhBlockFrm::CancelBtnClick()
{
    if (Modified()
        && services::AskButtons(
               QStringLiteral("Имеются несохраненные изменения! Все изменения будут потеряны.\rПродолжить закрытие?"), kWarning,
               {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
        return false;
    // The open edit is cancelled first, then the changes already posted are undone.
    if (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert)
        CDS->Cancel();
    CDS->CancelUpdates();
    reject();
    return true;
}

void TBuhBlockFrm::closeEvent(QCloseEvent* AEvent)
{
    if (CDS && !SaveOrDropOnClose(*CDS)) {
        // Ignoring the event keeps the window open when the changes were neither saved nor
        // dropped.
        AEvent->ignore();
        return;
    }
    TOrmelForm::closeEvent(AEvent);
}

void TBuhBlockFrm::SpFocus(const QString& AEditor)
{
    // Names other than these two are passed over without an error.
    if (AEditor == QLatin1String("KBKEdit"))
        KBKEdit->setFocus();
    else if (AEditor == QLatin1String("DatEdit"))
        DatEdit->setFocus();
}

QString TBuhBlockFrm::CellText(int ARow, const QString& AField) const
{
    return CellDelegate->RowText(*GridView, ARow, AField);
}

} // namespace ormel::client::refbooks
