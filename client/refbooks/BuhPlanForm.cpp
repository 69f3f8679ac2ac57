/*
 * Edits the plan rows of BuhPlanCDS, a client dataset that belongs to the reference-book module
 * and is only borrowed here. The constructor builds the widgets and binds the editors to DS; Init
 * then finds the dataset, sets up the list and connects DS to it, so the window is usable only
 * after Init. Edits and deletion marks stay in the dataset's local change log until SaveBtnClick,
 * or the question asked in closeEvent, sends them to the server. CanEdit derives the state of
 * editors and buttons from CanEditMode and the current row, and runs again when DS reports a
 * change of the row.
 */
#include "client/refbooks/BuhPlanForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/refbooks/CloseQuestion.h"
#include "client/refbooks/SpDataModule.h"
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
#include "ui/DataEditor.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCloseEvent>
#include <QDate>
#include <QPushButton>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TBuhPlanFrm, &TBuhPlanFrm::Init);

namespace {

using namespace forms;

constexpr int kQuestion = 3;
// The part after the semicolon is for negative sums. The closing dot is quoted so that it is
// printed as text and not read as a second decimal point.
const QString kMoneyFormat = QStringLiteral(",0.00р'.';-,0.00р'.'");

// No dataset, no IsDel field and a null value all count as not deleted. The value is trimmed, so a
// "Y" padded with blanks is recognised as well.
bool MarkedDeleted(db::TDataSet* ADataSet)
{
    db::TField* f = ADataSet ? ADataSet->FindField(QStringLiteral("IsDel")) : nullptr;
    return f && !f->IsNull() && f->AsString().trimmed() == QLatin1String("Y");
}

} // namespace

TBuhPlanFrm::TBuhPlanFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , DS(std::make_unique<db::TDataSource>())
{
    using Self = TBuhPlanFrm;
    setObjectName(QStringLiteral("BuhPlanFrm"));
    setWindowTitle(QStringLiteral("Справочник утвержденных бюджетных назначений"));
    EnterAsTab = true;
    const TNode layout = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(TLayout::Horizontal,
                {Panel(TLayout::Form,
                     {Field(ORMEL_MEMBER(YearEdit), "Year", QStringLiteral("Год")),
                         Field(ORMEL_MEMBER(KBKEdit), "SpKBK_ID", QStringLiteral("КБК")).List("SpKBKCDS", "KBK"),
                         Field(ORMEL_MEMBER(NachYearEdit), "NachYear", QStringLiteral("Начисления за год")),
                         Field(ORMEL_MEMBER(PlatYearEdit), "PlatYear", QStringLiteral("Поступления за год")),
                         Field(ORMEL_MEMBER(IsSameCB), "IsSame", QStringLiteral("Один уровень бюджета"))}),
                    Panel(TLayout::Form,
                        {Field(ORMEL_MEMBER(Nach01Edit), "Nach01", QStringLiteral("Сумма за январь")),
                            Field(ORMEL_MEMBER(Nach02Edit), "Nach02", QStringLiteral("Сумма за февраль")),
                            Field(ORMEL_MEMBER(Nach03Edit), "Nach03", QStringLiteral("Сумма за март")),
                            Field(ORMEL_MEMBER(Nach04Edit), "Nach04", QStringLiteral("Сумма за апрель")),
                            Field(ORMEL_MEMBER(Nach05Edit), "Nach05", QStringLiteral("Сумма за май")),
                            Field(ORMEL_MEMBER(Nach06Edit), "Nach06", QStringLiteral("Сумма за июнь"))}),
                    Panel(TLayout::Form,
                        {Field(ORMEL_MEMBER(Nach07Edit), "Nach07", QStringLiteral("Сумма за июль")),
                            Field(ORMEL_MEMBER(Nach08Edit), "Nach08", QStringLiteral("Сумма за август")),
                            Field(ORMEL_MEMBER(Nach09Edit), "Nach09", QStringLiteral("Сумма за сентябрь")),
                            Field(ORMEL_MEMBER(Nach10Edit), "Nach10", QStringLiteral("Сумма за октябрь")),
                            Field(ORMEL_MEMBER(Nach11Edit), "Nach11", QStringLiteral("Сумма за ноябрь")),
                            Field(ORMEL_MEMBER(Nach12Edit), "Nach12", QStringLiteral("Сумма за декабрь"))})}),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(AddBtn), QStringLiteral(" Добавить")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral(" Удалить")), Label(QString()).WithStretch(1),
                    Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("  Сохранить")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("  Отменить"))}),
        });
    // Build fills the members named in the layout, so cxGrid and the buttons may be touched only
    // below this line.
    Build(*this, layout, this, DS.get());
    GridView = cxGrid->ActiveView();
    services::SetupGridView(*GridView);
    // The list is for browsing; values are typed in the bound editors under it, which CanEdit can
    // lock.
    GridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate has no rules yet: the rule for the budget code needs the code book, which Init
    // looks up.
    CellDelegate = new TSprCellDelegate(GridView);
    GridView->setItemDelegate(CellDelegate);
    resize(1000, 620);
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

TBuhPlanFrm::~TBuhPlanFrm() = default;

// The 5 general editors and the 12 months, 17 in all. An editor added to the layout must be added
// here too, and the array size raised, or CanEdit will not lock it.
std::array<ui::TOrmelDataEditor*, 17> TBuhPlanFrm::Editors() const
{
    return {YearEdit, KBKEdit, NachYearEdit, PlatYearEdit, IsSameCB, Nach01Edit, Nach02Edit, Nach03Edit, Nach04Edit, Nach05Edit,
        Nach06Edit, Nach07Edit, Nach08Edit, Nach09Edit, Nach10Edit, Nach11Edit, Nach12Edit};
}

// Throws when the module or the dataset is missing, so a return from here means that CDS and DS
// are set.
bool TBuhPlanFrm::Init()
{
    TSPDM* module = SPDM();
    if (!module)
        throw EOrmelError(QStringLiteral("Модуль справочников не создан"));
    CDS = dynamic_cast<db::TClientDataSet*>(&module->DataSet(QStringLiteral("BuhPlanCDS")));
    if (!CDS)
        throw EOrmelError(QStringLiteral("Не найден набор данных бюджетных назначений"));
    db::TDataSet& kbk = module->DataSet(QStringLiteral("SpKBKCDS"));
    // The datasets belong to the module and may be open already. Opening them only when closed
    // keeps the rows that are there, with any changes not yet saved.
    services::OpenDataSetIfClosed(&kbk);
    services::OpenDataSetIfClosed(CDS);
    // The months are formatted although the list has no columns for them: they are seen in the
    // editors. A field the dataset lacks is skipped.
    for (const char* f : {"NachYear", "PlatYear", "Nach01", "Nach02", "Nach03", "Nach04", "Nach05", "Nach06", "Nach07", "Nach08",
             "Nach09", "Nach10", "Nach11", "Nach12"})
        if (db::TField* field = CDS->FindField(QString::fromLatin1(f)))
            field->SetDisplayFormat(kMoneyFormat);
    DS->SetDataSet(CDS);
    ApplyListDecl(
        TListDecl {.StorageName = QStringLiteral("Бюджетные назначения"),
            .Columns = {{"ID", QStringLiteral("Код"), 6}, {"Year", QStringLiteral("Год"), 6},
                {"SpKBK_ID", QStringLiteral("КБК"), 22}, {"NachYear", QStringLiteral("Начисления за год"), 14},
                {"PlatYear", QStringLiteral("Поступления за год"), 14}, {"IsSame", QStringLiteral("Один уровень бюджета"), 6}}},
        *GridView, *CDS);
    // the codes by their text, in the list and in the editor
    TSprCellRule code;
    code.LookupBook = &kbk;
    code.LookupResult = QStringLiteral("KBK");
    CellDelegate->Rules.insert(QStringLiteral("SPKBK_ID"), code);
    KBKEdit->SetListSource(&kbk, QStringLiteral("ID"), QStringLiteral("KBK"));
    // A failed check of the right opens the window for reading instead of preventing it from
    // opening.
    try {
        CanEditMode = services::CheckSprEditRight(QStringLiteral("BuhPlan"), false);
    } catch (const std::exception&) {
        CanEditMode = false;
    }
    // A null field means that the row as a whole changed, for example after scrolling. A change of
    // one value leaves the rights as they are, so CanEdit is not run for it.
    DS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField)
            CanEdit();
    };
    CanEdit();
    return true;
}

// With the right but no rows, Add and Save are enabled while Delete is off and the editors are
// locked. On a row already marked deleted the editors stay open and only Delete is off.
void TBuhPlanFrm::CanEdit()
{
    const bool rows = CDS && CDS->Active() && !CDS->IsEmpty();
    const bool editable = CanEditMode && rows;
    for (ui::TOrmelDataEditor* e : Editors())
        e->SetReadOnly(!editable);
    AddBtn->setEnabled(CanEditMode);
    SaveBtn->setEnabled(CanEditMode);
    DelBtn->setEnabled(editable && !MarkedDeleted(CDS));
}

void TBuhPlanFrm::AddBtnClick()
{
    // The number is obtained before the row is appended, so an answer of 0 leaves the dataset
    // untouched.
    const int32_t id = services::GetGenValue(QStringLiteral("BuhPlan"), true);
    if (id == 0)
        return;
    // the payment register is not edited here: a new row keeps that of the row it was added from
    const Variant reestr = CDS->IsEmpty() ? Variant() : CDS->FieldByName(QStringLiteral("SpUNPReestr_ID")).Value();
    // From here the current row is the new one, which is why the register had to be read before.
    CDS->Append();
    CDS->FieldByName(QStringLiteral("SpUNPReestr_ID")).SetValue(reestr);
    CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    CDS->FieldByName(QStringLiteral("Year")).SetAsInteger(QDate::currentDate().year());
    CDS->FieldByName(QStringLiteral("IsSame")).SetAsString(QStringLiteral("Y"));
    CDS->FieldByName(QStringLiteral("AddUser_ID")).SetAsInteger(services::Services().UserID);
    CDS->FieldByName(QStringLiteral("AddDat")).SetValue(Variant(TDateTime::Now()));
    // In a list that was empty the editors were locked until now; the appended row unlocks them.
    CanEdit();
    KBKEdit->setFocus();
}

// Returns true only when the mark was posted. The mark is still local then and reaches the server
// with the next save.
bool TBuhPlanFrm::DelBtnClick()
{
    if (!CDS || CDS->IsEmpty() || MarkedDeleted(CDS))
        return false;
    // Answers are numbered from 1, so anything but 1, "Да", leaves the row alone.
    if (services::AskButtons(QStringLiteral("Вы действительно хотите удалить запись?"), kQuestion,
            {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
        != 1)
        return false;
    // the row stays, marked
    if (!InEdit(CDS))
        CDS->Edit();
    // A row already being edited is not restarted, so values typed but not yet posted go in
    // together with the mark.
    CDS->FieldByName(QStringLiteral("IsDel")).SetAsString(QStringLiteral("Y"));
    CDS->FieldByName(QStringLiteral("DelDat")).SetValue(Variant(TDateTime::Today()));
    CDS->FieldByName(QStringLiteral("DelUser_ID")).SetAsInteger(services::Services().UserID);
    CDS->Post();
    CanEdit();
    return true;
}

// Both tests are needed: a row still in edit is not in the change log yet, and a posted one is no
// longer in edit.
bool TBuhPlanFrm::Modified() const
{
    return CDS && (InEdit(CDS) || CDS->ChangeCount() > 0);
}

bool TBuhPlanFrm::SaveBtnClick()
{
    try {
        // The row in edit has to be posted first to become part of the changes that are sent.
        // EAbort means that the post was refused, and the window stays with the row as typed;
        // other errors go on to the caller.
        if (InEdit(CDS))
            CDS->Post();
    } catch (const EAbort&) {
        return false;
    }
    // Modified is asked again after the save: changes still left in the log count as a failure and
    // keep the window open.
    if (!services::ApplyCDS(CDS) || Modified())
        return false;
    accept();
    return true;
}

// Drops nothing by itself: close leads to closeEvent, where the user chooses to save, drop or
// stay.
void TBuhPlanFrm::CancelBtnClick()
{
    close();
}

// Before Init has set CDS there is nothing to ask about and the window just closes. Ignoring the
// event is what keeps the window open when the user stays or the save fails.
void TBuhPlanFrm::closeEvent(QCloseEvent* AEvent)
{
    if (CDS && !SaveOrDropOnClose(*CDS)) {
        AEvent->ignore();
        return;
    }
    TOrmelForm::closeEvent(AEvent);
}

} // namespace ormel::client::refbooks
