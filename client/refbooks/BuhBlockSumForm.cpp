/*
 * Edits closing sums per budget code and register, with the grid for browsing and a set of bound
 * editors that are read-only until a row is added or edited. SetEditMode switches between the two
 * states: AddBtnClick and EditBtnClick enter editing, while OkBtnClick and CancelEditBtnClick post
 * or cancel the row and leave it. Posted rows stay local until SaveBtnClick applies them all;
 * CancelBtnClick and closeEvent undo them. A server constant read in the constructor decides which
 * of two groups of amounts is shown, both in the panels and in the grid columns.
 */
#include "client/refbooks/BuhBlockSumForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/refbooks/SprColumns.h"
#include "client/services/core/Constants.h"
#include "client/services/core/EditValueRefusal.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/GridHelpers.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCloseEvent>
#include <QPushButton>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TBuhBlockSumFrm, &TBuhBlockSumFrm::Init);

namespace {

using namespace forms;

constexpr int kWarning = 2;
// the budget code no closing sum may be recorded for
constexpr int kForbiddenKBK = 100;

// The amounts of PanelN, offered in the grid when FDebitCredit is false. A field added to that
// panel and to the grid belongs here too, or its column would stay on offer in both presentations.
const char* const kDebtFields[] = {"SummaAll", "SummaPE", "SummaSpisAll", "SummaSpisPE"};
// The amounts of PanelY, offered when FDebitCredit is true.
const char* const kDebitCreditFields[] = {"SummaDT", "SummaKT"};

} // namespace

TBuhBlockSumFrm::TBuhBlockSumFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FSource(std::make_unique<db::TDataSource>())
{
    using Self = TBuhBlockSumFrm;
    setObjectName(QStringLiteral("BuhBlockSumFrm"));
    setWindowTitle(QStringLiteral("Суммы \"закрытия\" отчетных периодов в разрезе КБК"));
    EnterAsTab = true;
    const TNode layout = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(TLayout::Form,
                {Field(ORMEL_MEMBER(ReestrEdit), "SpUNPReestr_ID", QStringLiteral("Реестр")),
                    Field(ORMEL_MEMBER(KBKEdit), "SpKBK_ID", QStringLiteral("КБК")),
                    Field(ORMEL_MEMBER(DatEdit), "Dat", QStringLiteral("Дата"))}),
            Panel(ORMEL_MEMBER(PanelN), TLayout::Form,
                {Field(ORMEL_MEMBER(SummaAllEdit), "SummaAll", QStringLiteral("Общая сумма задолженности")),
                    Field(ORMEL_MEMBER(SummaPEEdit), "SummaPE", QStringLiteral("Сумма задолженности по пени")),
                    Field(
                        ORMEL_MEMBER(SummaSpisAllEdit), "SummaSpisAll", QStringLiteral("Общая сумма задолженности по списанию")),
                    Field(ORMEL_MEMBER(SummaSpisPEEdit), "SummaSpisPE",
                        QStringLiteral("Сумма задолженности по списанию по пени"))}),
            Panel(ORMEL_MEMBER(PanelY), TLayout::Form,
                {Field(ORMEL_MEMBER(SummaDTEdit), "SummaDT", QStringLiteral("Общая сумма задолженности")),
                    Field(ORMEL_MEMBER(SummaKTEdit), "SummaKT", QStringLiteral("Общая сумма переплаты"))}),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(AddBtn), QStringLiteral(" Добавить")),
                    Button(ORMEL_MEMBER(EditBtn), QStringLiteral(" Изменить")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral(" Удалить")),
                    Button(ORMEL_MEMBER(OkBtn), QStringLiteral("Выполнить")),
                    Button(ORMEL_MEMBER(CancelEditBtn), QStringLiteral("Отказаться")), Label(QString()).WithStretch(1),
                    Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("  Сохранить")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("  Отменить"))}),
        });
    // FSource is created in the initializer list because Build binds the fields to it here. It has
    // no data set until Init.
    Build(*this, layout, this, FSource.get());
    GridView = cxGrid->ActiveView();
    services::SetupGridView(*GridView);
    GridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CellDelegate = new TSprCellDelegate(GridView);
    GridView->setItemDelegate(CellDelegate);
    resize(900, 600);
    // Only the exact value "Y" selects the debit and credit amounts; "N", the default, and any
    // other text select the debt amounts. The value is read once per form, so a later change of
    // the constant shows in the next window.
    FDebitCredit = services::ReadConstValue(QStringLiteral("BuhBlockSumDTKT"), QStringLiteral("N"), true) == QLatin1String("Y");
    PanelY->setVisible(FDebitCredit);
    PanelN->setVisible(!FDebitCredit);
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelEditBtn, &QPushButton::clicked, this, [this] { CancelEditBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    KBKEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        // An empty code passes, code 100 is refused with the message, and other codes are left as
        // the editor judged them.
        if (!AValue.IsEmptyOrNull() && AValue.AsInteger() == kForbiddenKBK)
            services::RejectEditValue(KBKEdit, QStringLiteral("Выбор данного КБК запрещен!"), AValid, AError);
    };
    connect(GridView, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex& AIndex) { services::OpenUserCardFromColumn(*GridView, AIndex.column()); });
}

TBuhBlockSumFrm::~TBuhBlockSumFrm()
{
    // The data set belongs to the directory module and stays after the form, so it is detached
    // before the form's members and editors are destroyed.
    FSource->SetDataSet(nullptr);
}

bool TBuhBlockSumFrm::Init()
{
    TSPDM* module = SPDM();
    if (!module)
        throw EOrmelError(QStringLiteral("Модуль справочников не создан"));
    // The cast is a requirement, not a convenience: saving and undoing work on a client data set's
    // list of changes.
    CDS = dynamic_cast<db::TClientDataSet*>(&module->DataSet(QStringLiteral("BuhBlockSumCDS")));
    if (!CDS)
        throw EOrmelError(QStringLiteral("Не найден набор данных сумм закрытия периодов"));
    db::TDataSet& kbk = module->DataSet(QStringLiteral("SpKBKCDS"));
    db::TDataSet& reestrs = module->DataSet(QStringLiteral("SpUNPReestrCDS"));
    // The two lookup books are opened first, since the grid rules and the editors' lists below
    // read their texts from them.
    services::OpenDataSetIfClosed(&kbk);
    services::OpenDataSetIfClosed(&reestrs);
    services::OpenDataSetIfClosed(CDS);
    FRegistration = std::make_unique<TSpWindowRegistration>(QStringLiteral("TBuhBlockSumFrm"), this);
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Суммы закрытия периодов"),
                      .Columns = {{"ID", QStringLiteral("Код КБК"), 6}, {"SpKBK_ID", QStringLiteral("КБК"), 22},
                          {"Dat", QStringLiteral("Дата закрытия"), 12}, {"SpUNPReestr_ID", QStringLiteral("Реестр"), 22},
                          {"SummaAll", QStringLiteral("Общая сумма задолженности"), 16},
                          {"SummaPE", QStringLiteral("Сумма задолженности по пени"), 16},
                          {"SummaSpisAll", QStringLiteral("Общая сумма задолженности по списанию"), 16},
                          {"SummaSpisPE", QStringLiteral("Сумма задолженности по списанию по пени"), 16},
                          {"SummaDT", QStringLiteral("Общая сумма задолженности"), 16},
                          {"SummaKT", QStringLiteral("Общая сумма переплаты"), 16},
                          {"AddUser_ID", QStringLiteral("Пользователь"), 24}, {"AddDat", QStringLiteral("Дата добовления"), 16}}},
        *GridView, *CDS);
    // the presentation the constant chose: its columns offered, the others out of the chooser
    for (const char* f : kDebtFields) {
        // A negative index means that the grid has no column for the field, which is then skipped.
        // With FDebitCredit true, SummaAll is withdrawn and SummaDT, in the next loop, is offered.
        const int c = GridView->Model().ColumnOfField(QString::fromLatin1(f));
        if (c >= 0)
            ui::SetColumnAvailable(*GridView, c, !FDebitCredit, false);
    }
    for (const char* f : kDebitCreditFields) {
        const int c = GridView->Model().ColumnOfField(QString::fromLatin1(f));
        if (c >= 0)
            ui::SetColumnAvailable(*GridView, c, FDebitCredit, false);
    }
    // The rules turn the stored IDs of code, register and user into readable texts. They are
    // looked up by the field name in capitals.
    CellDelegate->Rules.clear();
    TSprCellRule code;
    code.LookupBook = &kbk;
    code.LookupResult = QStringLiteral("KBK");
    CellDelegate->Rules.insert(QStringLiteral("SPKBK_ID"), code);
    TSprCellRule reestr;
    reestr.LookupBook = &reestrs;
    reestr.LookupResult = QStringLiteral("Name");
    CellDelegate->Rules.insert(QStringLiteral("SPUNPREESTR_ID"), reestr);
    TSprCellRule user;
    user.LookupBook = &services::Services().DataSets().DataSet(QStringLiteral("rUsersCDS"));
    user.LookupResult = QStringLiteral("FullName");
    // If the user book is closed it stays so, and the user column gets no rule.
    if (user.LookupBook->Active())
        CellDelegate->Rules.insert(QStringLiteral("ADDUSER_ID"), user);
    KBKEdit->SetListSource(&kbk, QStringLiteral("ID"), QStringLiteral("KBK"));
    ReestrEdit->SetListSource(&reestrs, QStringLiteral("ID"), QStringLiteral("Name"));
    FSource->SetDataSet(CDS);
    FSource->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        // Outside editing, a change of row refreshes the buttons. During editing the notification
        // is ignored, since it would make the editors read-only in the middle of the user's input.
        if (!AField && !FEditMode)
            SetEditMode(false);
    };
    // Sets the starting state explicitly, because the handler was installed after the data set was
    // attached.
    SetEditMode(false);
    return true;
}

std::vector<ui::TOrmelDataEditor*> TBuhBlockSumFrm::Editors() const
{
    // Holds the editors of both amount panels, the hidden one included, so that read-only state
    // and finishing of input are handled alike whichever presentation is shown.
    return {ReestrEdit, KBKEdit, DatEdit, SummaAllEdit, SummaPEEdit, SummaSpisAllEdit, SummaSpisPEEdit, SummaDTEdit, SummaKTEdit};
}

void TBuhBlockSumFrm::SetEditMode(bool AEdit)
{
    // The flag is set first because the data source's handler reads it to decide whether it may
    // reset the mode.
    FEditMode = AEdit;
    const bool rows = CDS && CDS->Active() && !CDS->IsEmpty();
    for (ui::TOrmelDataEditor* e : Editors())
        e->SetReadOnly(!AEdit);
    SaveBtn->setEnabled(!AEdit);
    // The grid is disabled during editing so that the user can't move to another row and take the
    // editors away from the one being edited.
    cxGrid->setEnabled(!AEdit);
    OkBtn->setVisible(AEdit);
    CancelEditBtn->setVisible(AEdit);
    AddBtn->setEnabled(!AEdit);
    // Editing needs a current row, while adding doesn't: on an empty list AddBtn is enabled and
    // EditBtn is not.
    EditBtn->setEnabled(!AEdit && rows);
    DelBtn->setVisible(!AEdit);
    DelBtn->setEnabled(rows);
}

void TBuhBlockSumFrm::AddBtnClick()
{
    // The ID comes before Append; on 0 the method leaves with the data set unchanged and the form
    // still in browsing mode.
    const int32_t id = services::GetGenValue(QStringLiteral("BuhBlockSum"), true);
    if (id == 0)
        return;
    CDS->Append();
    CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    CDS->FieldByName(QStringLiteral("AddUser_ID")).SetAsInteger(services::Services().UserID);
    CDS->FieldByName(QStringLiteral("AddDat")).SetValue(Variant(TDateTime::Now()));
    // Append may notify the handler while FEditMode is still false, which sets browsing mode;
    // switching to editing after it makes this the last word.
    SetEditMode(true);
    ReestrEdit->setFocus();
}

void TBuhBlockSumFrm::EditBtnClick()
{
    if (!CDS || CDS->IsEmpty())
        return;
    // The row is put into edit state before the editors are unlocked, so a failure in Edit leaves
    // them read-only.
    CDS->Edit();
    SetEditMode(true);
    ReestrEdit->setFocus();
}

bool TBuhBlockSumFrm::DelBtnClick()
{
    if (!CDS || CDS->IsEmpty())
        return false;
    try {
        // The row leaves the local data here and the server learns of it in SaveBtnClick; until
        // then CancelBtnClick can bring it back.
        CDS->Delete();
    } catch (const EAbort&) {
        return false;
    }
    // Counts the rows again: after the last one is deleted, both EditBtn and DelBtn become
    // disabled.
    SetEditMode(false);
    return true;
}

bool TBuhBlockSumFrm::OkBtnClick()
{
    try {
        // An editor may still hold typed text that hasn't reached its field. Finishing all of them
        // before Post makes that text part of the record and lets their validation run, such as
        // the one for the forbidden code.
        for (ui::TOrmelDataEditor* e : Editors())
            e->FinishEditing();
        if (InEdit(CDS))
            CDS->Post();
    } catch (const EAbort&) {
        // An aborted post leaves the form in edit mode, so the user can correct the row or give it
        // up with CancelEditBtn.
        return false;
    }
    SetEditMode(false);
    return true;
}

void TBuhBlockSumFrm::CancelEditBtnClick()
{
    // Cancelling a row just appended removes it; cancelling an edited one restores its former
    // values. Rows posted earlier in this session are kept.
    if (InEdit(CDS))
        CDS->Cancel();
    SetEditMode(false);
}

bool TBuhBlockSumFrm::Modified() const
{
    // Counts both the row still open for editing and the posted changes not yet applied.
    return CDS && (InEdit(CDS) || CDS->ChangeCount() > 0);
}

bool TBuhBlockSumFrm::SaveBtnClick()
{
    // An open edit is completed in the same way as by OkBtn; if that fails, nothing is sent. The
    // window is accepted only after the apply succeeds.
    if (FEditMode && !OkBtnClick())
        return false;
    if (!services::ApplyCDS(CDS))
        return false;
    accept();
    return true;
}

bool TBuhBlockSumFrm::CancelBtnClick()
{
    // The question is skipped when nothing was changed. Otherwise only answer 1 goes on, and any
    // other returns false with the edits kept.
    if (Modified()
        && services::AskButtons(QStringLiteral("Имеются несохраненные изменения!\rВсе изменения будут потеряны."), kWarning,
               {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
        return false;
    // Ends the open edit first, so that CancelUpdates finds the data set in browse state and
    // undoes just the posted changes.
    CancelEditBtnClick();
    CDS->CancelUpdates();
    reject();
    return true;
}

void TBuhBlockSumFrm::closeEvent(QCloseEvent* AEvent)
{
    // closed by other means, the changes are dropped without a question
    if (CDS) {
        // The module's data set outlives the window, so anything left in it would appear as
        // pending changes the next time the form is opened.
        if (InEdit(CDS))
            CDS->Cancel();
        CDS->CancelUpdates();
    }
    TOrmelForm::closeEvent(AEvent);
}

void TBuhBlockSumFrm::SpFocus(const QString& AEditor)
{
    // Covers the three key fields; the names of the amount editors and unknown names leave the
    // focus where it is.
    if (AEditor == QLatin1String("ReestrEdit"))
        ReestrEdit->setFocus();
    else if (AEditor == QLatin1String("KBKEdit"))
        KBKEdit->setFocus();
    else if (AEditor == QLatin1String("DatEdit"))
        DatEdit->setFocus();
}

QString TBuhBlockSumFrm::CellText(int ARow, const QString& AField) const
{
    // Gives the text the delegate would show, so a lookup field yields its name and not the stored
    // ID.
    return CellDelegate->RowText(*GridView, ARow, AField);
}

} // namespace ormel::client::refbooks
