/*
 * Opens one application as a modal card from the journal and keeps its contracts in a detail
 * dataset of the card. The card reads the contract rows by the key of its current record, lets the
 * user append or delete them in edit mode, and on saving composes two summary texts from them into
 * the application's own record. The journal shows those stored texts as columns, so it reads no
 * contract rows itself. The card's record has to be current before the contracts are opened, and
 * the rows have to be final before the texts are composed.
 */
#include "client/details/contracts/RegRosreestrForms.h"

#include "client/forms/FieldValues.h"
#include "client/forms/ListDecl.h"
#include "client/forms/ReestrListCards.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAbstractItemView>
#include <QMenu>
#include <QPushButton>

namespace ormel::client::details {

ORMEL_REGISTER_WINDOW(TRegRosreestrSpisFrm, &TRegRosreestrSpisFrm::Init);

namespace {

using forms::IntOf;
using forms::TextOf;
using namespace forms;

// One register number serves the card's rights checks, the card's initialisation and the search
// for the journal's menu item, so a change here moves them all together.
constexpr int kReestr = 32;

// A date with the value 0 counts as no date and gives an empty text instead of a formatted day.
QString DateText(const TDateTime& ADate)
{
    return ADate.Value() == 0 ? QString() : ADate.ToQDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// The column names are fields of DogCDS. DogNum, DogDat, SubjName and ObjAdr are stored in the row
// by AddContract, so the grid shows them as they were when the contract was added.
const TListDecl& DogGridDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("Договоры заявки на регистрацию"),
        .Columns = {{"DogType", QStringLiteral("Тип"), 20}, {"DogNum", QStringLiteral("Номер"), 10},
            {"DogDat", QStringLiteral("Дата"), 10}, {"SubjName", QStringLiteral("Субъект договора"), 30},
            {"ObjAdr", QStringLiteral("Адрес объекта"), 40}}};
    return d;
}

// Writes only when the text differs, so composing the same texts again does not put an unchanged
// record into edit mode. A record already being edited or inserted is written as it stands.
void SetText(db::TDataSet* ADataSet, const char* AField, const QString& AText)
{
    db::TField& f = ADataSet->FieldByName(QString::fromLatin1(AField));
    if (f.AsString() == AText)
        return;
    if (ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
        ADataSet->Edit();
    f.SetAsString(AText);
}

} // namespace

// Only the numbers come from every contract; address, type and date are the first one's. For
// address A, type T, date 01.02.2023 and the single number 5 the result is "A", a line break and
// "(T № 5 от 01.02.2023)". With a second contract numbered 7 it is "A", a line break, "(T от
// 01.02.2023", a line break and "№ 5, 7)".
QString RegRosreestrDogObj(const std::vector<TRegContract>& AContracts)
{
    if (AContracts.empty())
        return {};
    QStringList nums;
    for (const TRegContract& c : AContracts)
        nums << c.Num;
    const TRegContract& first = AContracts.front();
    const QString text = AContracts.size() == 1
        ? QStringLiteral("№ ") + nums.join(QStringLiteral(", ")) + QStringLiteral(" от ") + DateText(first.Dat)
        : QStringLiteral("от ") + DateText(first.Dat) + QStringLiteral("\r\n№ ") + nums.join(QStringLiteral(", "));
    return first.ObjAdr + QStringLiteral("\r\n(") + first.Type + QLatin1Char(' ') + text + QLatin1Char(')');
}

// Names are not merged: a subject with two contracts in the list appears twice, which keeps the
// names in step with the numbers of the other text.
QString RegRosreestrDogSubj(const std::vector<TRegContract>& AContracts)
{
    QStringList names;
    for (const TRegContract& c : AContracts)
        names << c.Subj;
    return names.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------------------------------------------------------------

const TCardDecl& TRegRosreestrCardFrm::Declaration()
{
    using Self = TRegRosreestrCardFrm;
    // Built on the first call and shared by every later card, so nothing that depends on one card
    // or one user may go into it.
    static const TCardDecl d = [] {
        TCardDecl c;
        c.StorageName = QStringLiteral("Карточка_заявки_на_регистрацию_договора");
        c.MinWidth = 760;
        c.MinHeight = 520;
        c.MainTable = QStringLiteral("RegRosreestr");
        c.MainTab = {
            Panel(ORMEL_MEMBER(MainPanel), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(KodDBEdit), "ID", QStringLiteral("Код")).ReadOnly(),
                    Row(QStringLiteral("Дата направления в УФСКиК"),
                        {
                            Field(ORMEL_MEMBER(DirectionDatDBEdit), "UFSKKDirectionDat").OfKind(ui::TValueKind::vkDate),
                            Label(QStringLiteral("Дата предв. выдачи документов")),
                            Field(ORMEL_MEMBER(PreDeliveryDatDBEdit), "PreDeliveryDat").OfKind(ui::TValueKind::vkDate),
                            Stretch(),
                        }),
                    Row(QStringLiteral("Номер заявки"),
                        {
                            Field(ORMEL_MEMBER(RequestNumDBEdit), "RequestNum").WithStretch(1),
                            Label(QStringLiteral("Номер расписки")),
                            Field(ORMEL_MEMBER(ReceiptNumDBEdit), "ReceiptNum").WithStretch(1),
                        }),
                    Field(ORMEL_MEMBER(RegistratorDBLEdit), "AdmUsers_ID_Registrator", QStringLiteral("Регистратор"))
                        .List("rUsersCDS", "FullName"),
                    Field(ORMEL_MEMBER(PrimDBMemo), "Prim", QStringLiteral("Примечание")),
                }),
            Group(ORMEL_MEMBER(DogGroup), QStringLiteral("Договоры"), TLayout::Vertical,
                {
                    Custom(ORMEL_MEMBER(DogGrid)),
                    Panel(TLayout::Horizontal,
                        {
                            Button(ORMEL_MEMBER(AddDogBtn), QStringLiteral("Добавить договор")),
                            Button(ORMEL_MEMBER(DelDogBtn), QStringLiteral("Удалить договор")),
                            Stretch(),
                        }),
                }),
        };
        return c;
    }();
    return d;
}

TRegRosreestrCardFrm::TRegRosreestrCardFrm(QWidget* AParent)
    : TCardForm(Declaration(), AParent)
{
    // Has to come first: the buttons and the grid used below are null until the declaration has
    // been built into widgets.
    BuildForm();
    setObjectName(QStringLiteral("RegRosreestrCardFrm"));
    Generator = QStringLiteral("RegRosreestr");
    // The menu is a child of the button and is destroyed with it. Its two actions differ only in
    // the register number they hand to ChooseContract.
    AddDogMenu = new QMenu(AddDogBtn);
    AddDogMenu->addAction(QStringLiteral("Недвижимость"), this, [this] { ChooseContract(115); });
    AddDogMenu->addAction(QStringLiteral("Земля"), this, [this] { ChooseContract(170); });
    AddDogBtn->setMenu(AddDogMenu);
    QObject::connect(DelDogBtn, &QPushButton::clicked, this, [this] { DelDogBtnClick(); });
    QObject::connect(DogGrid->ActiveView(), &QAbstractItemView::doubleClicked, this, [this] { DogGridDblClick(); });
    // The book of contract types is opened ahead of the contract rows. A failure here is
    // swallowed, so it does not stop the card from being constructed.
    try {
        db::TDataSet& types = services::RefBookDataSet(QStringLiteral("SpAllArDogTypeCDS"));
        if (!types.Active())
            types.Open();
    } catch (const std::exception&) {
    }
}

bool TRegRosreestrCardFrm::Init(db::TDataSet* CDS, int Mode, int InitID, bool ReInit)
{
    // The parameter hides the member of the same name, hence the explicit this.
    this->InitID = InitID;
    bool perRecord = false;
    CanUserEdit = services::CheckUserRights(nullptr, kReestr, 2, QString(), -1, false, perRecord, false);
    CanUserPrint = services::CheckUserRights(nullptr, kReestr, 6, QString(), -1, false, perRecord, false);
    // Moves the caller's dataset to the requested application only if it stands elsewhere. An
    // InitID of 0 leaves the current record as it is.
    if (CDS && InitID != 0 && CDS->Active() && IntOf(CDS, "ID") != InitID)
        CDS->Locate(QStringLiteral("ID"), Variant(int32_t(InitID)));
    if (Mode == 3 && !CanUserEdit)
        return false;
    TCardInit init;
    init.CDS = CDS;
    init.Reestr = kReestr;
    init.Mode = Mode == 4 ? 3 : Mode;
    init.ReInit = ReInit;
    return InitCard(init);
}

QString TRegRosreestrCardFrm::CardCaption() const
{
    return QStringLiteral("Карточка заявки на регистрацию договора");
}

// InitID is replaced by the key of the new record. The current user is preset as the registrator,
// and the lookup editor still allows another choice.
void TRegRosreestrCardFrm::InitNewRecord()
{
    InitID = IntOf(CDS, "ID");
    CDS->FieldByName(QStringLiteral("AdmUsers_ID_Registrator")).SetAsInteger(services::Services().UserID);
}

void TRegRosreestrCardFrm::AfterInit()
{
    AddAsBtn->hide(); // an application is not copied
    // The contract rows are keyed by the ID of the card's record, so they are opened here, after
    // the initialisation, and not in the constructor.
    OpenContracts();
}

// The detail dataset is created once per card, on the first call, and then reused; only its rows
// are read again when the card moves to another application.
void TRegRosreestrCardFrm::OpenContracts()
{
    if (!DogCDS) {
        DogCDS = CreateDetailDataSet(&services::Services().DataSets().ClientDataSet(QStringLiteral("RegRosreestrDogCDS")),
            QStringLiteral("RegRosreestrDog"), this, true, false, true, Mode(), false);
        DogGrid->ActiveView()->SetDataSet(DogCDS);
    }
    const int id = IntOf(CDS, "ID");
    // With the rows open for application 12, another call for 12 keeps them, including contracts
    // added since, and only refreshes the buttons. A move to 13 remembers the new key and reads
    // the rows again.
    if (!DogCDS->Active() || id != DetailKeyID) {
        DetailKeyID = id;
        services::OpenDataSetWithParam(DogCDS, Variant(int32_t(id)), QStringLiteral("RegRosreestr_ID"), true);
        ApplyListDecl(DogGridDecl(), *DogGrid->ActiveView(), *DogCDS);
    }
    AfterReInitCanCard(false);
}

// Runs not only on a re-initialisation but also by direct call after the contract rows were
// opened, added to or deleted from, because the delete button depends on there being a row. The
// argument is ignored: a full and a partial re-initialisation enable the buttons alike.
void TRegRosreestrCardFrm::AfterReInitCanCard(bool)
{
    const bool editable = IsEditMode() && CDS && CDS->Active() && !CDS->IsEmpty();
    const bool any = DogCDS && DogCDS->Active() && !DogCDS->IsEmpty();
    AddDogBtn->setEnabled(editable);
    DelDogBtn->setEnabled(editable && any);
}

// Takes the rows out as plain values, so the texts can be composed without a dataset. A detail
// dataset that is missing or closed gives an empty list, and from that both texts come out empty.
std::vector<TRegContract> TRegRosreestrCardFrm::Contracts()
{
    std::vector<TRegContract> r;
    if (!DogCDS || !DogCDS->Active())
        return r;
    // The loop moves the cursor of the same dataset the grid shows; the walk object stays in scope
    // until all rows are read.
    services::TDataSetWalk walk(DogCDS);
    for (DogCDS->First(); !DogCDS->Eof(); DogCDS->Next()) {
        const db::TField& dat = DogCDS->FieldByName(QStringLiteral("DogDat"));
        r.push_back({TextOf(DogCDS, "DogNum"), TextOf(DogCDS, "DogType"), TextOf(DogCDS, "ObjAdr"), TextOf(DogCDS, "SubjName"),
            dat.IsNull() ? TDateTime() : dat.AsDateTime()});
    }
    return r;
}

// Everything that can refuse or fail early comes before Append: the duplicate check, the new key
// and the server call for the address. A refusal therefore returns false with no half-filled row
// left in the grid.
bool TRegRosreestrCardFrm::AddContract(
    int AArendaID, const QString& ADogNum, const Variant& ADogDat, const QString& ASubjName, const Variant& AType, int AObjID)
{
    if (!DogCDS || !IsEditMode())
        return false;
    // The duplicate is found by the contract's key, not by its number: two different contracts
    // both numbered 5 can stand in the list, while the same contract cannot be added twice.
    if (!DogCDS->Lookup(QStringLiteral("Arenda_ID"), Variant(int32_t(AArendaID)), QStringLiteral("ID")).IsEmptyOrNull()) {
        services::ShowInfo(QStringLiteral("Договор с номером ") + ADogNum + QStringLiteral(" уже имеется в списке!"));
        return false;
    }
    const int id = services::GetGenValue(QStringLiteral("RegRosreestrDog"), true);
    if (id == 0)
        return false;
    QString adr;
    // The address is fetched once and stored as text in the row. Object 0 means no object, and the
    // address stays empty without a server call.
    if (AObjID != 0)
        adr = services::Services()
                  .AppServer()
                  .Call(QStringLiteral("GetAdrStr"), int32_t(AObjID), int32_t(0), int32_t(0))
                  .AsString();
    DogCDS->Append();
    DogCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    DogCDS->FieldByName(QStringLiteral("RegRosreestr_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    DogCDS->FieldByName(QStringLiteral("Arenda_ID")).SetAsInteger(AArendaID);
    DogCDS->FieldByName(QStringLiteral("DogNum")).SetAsString(ADogNum);
    // An empty value is stored as a real null, which Contracts() tests for when it reads the date
    // back.
    DogCDS->FieldByName(QStringLiteral("DogDat")).SetValue(ADogDat.IsEmptyOrNull() ? Variant::Null() : ADogDat);
    DogCDS->FieldByName(QStringLiteral("SubjName")).SetAsString(ASubjName);
    DogCDS->FieldByName(QStringLiteral("SpArDogType_ID")).SetValue(AType.IsEmptyOrNull() ? Variant::Null() : AType);
    DogCDS->FieldByName(QStringLiteral("ObjAdr")).SetAsString(adr);
    DogCDS->Post();
    // The first contract added has to enable the delete button.
    AfterReInitCanCard(false);
    return true;
}

// Register 170 leads to the land contracts; any other number is treated as the property list. The
// choice comes back through a record shared by all lists, not as a return value.
void TRegRosreestrCardFrm::ChooseContract(int AReestr)
{
    if (!AddDogBtn->isEnabled())
        return;
    // the lists of all property and all land contracts of the register tree
    const services::TReestrMenuItem* item
        = services::GetReestrItemByWorkName(AReestr == 170 ? QStringLiteral("sLArenda") : QStringLiteral("sArenda"));
    if (!item)
        return;
    // The shared flag may still be set from an earlier choice, and without this reset closing the
    // list could add that old contract.
    services::SprChoice().Choose = false;
    const bool chosen = AReestr == 170 ? services::ShowLArSpis(item, 0, true, QString(), QString())
                                       : services::ShowArSpis(item, 0, true, QString(), QString());
    // Either sign of a choice is enough: the list's own result or the flag it set in the shared
    // record.
    if (!chosen && !services::SprChoice().Choose)
        return;
    const services::tSprCommonRecord& c = services::SprChoice();
    // Missing values become an empty text or object 0, and the latter makes AddContract skip the
    // address.
    AddContract(c.ID, c.DogNum.IsEmptyOrNull() ? QString() : c.DogNum.AsString(), c.DogDat,
        c.ArName.IsEmptyOrNull() ? QString() : c.ArName.AsString(), c.SpArDogType_ID,
        c.Obj_ID.IsEmptyOrNull() ? 0 : c.Obj_ID.AsInteger());
}

void TRegRosreestrCardFrm::DelDogBtnClick()
{
    // The button's state is checked here too, because the method is public and can be called
    // without a click. The summary texts in the application's record follow only when the card is
    // saved.
    if (DelDogBtn->isEnabled() && DogCDS && DogCDS->Active() && !DogCDS->IsEmpty())
        DogCDS->Delete();
    AfterReInitCanCard(false);
}

void TRegRosreestrCardFrm::DogGridDblClick()
{
    // A row without a contract key has no card to open, so the double click does nothing.
    if (DogCDS && DogCDS->Active() && !DogCDS->IsEmpty() && IntOf(DogCDS, "Arenda_ID") != 0)
        services::ShowObjectCard(IntOf(DogCDS, "Arenda_ID"), 0, 1);
}

// An unchanged card counts as saved: true is returned with nothing written, and SaveBtnClick can
// still leave the edit mode. Otherwise pending input is posted first, then the texts are composed
// from the contract rows.
bool TRegRosreestrCardFrm::Save()
{
    if (!IsChangeCard())
        return true;
    PostCDS();
    const std::vector<TRegContract> contracts = Contracts();
    SetText(CDS, "DogSubj", RegRosreestrDogSubj(contracts));
    SetText(CDS, "DogObj", RegRosreestrDogObj(contracts));
    // SetText may have put the record back into edit mode, so it is posted a second time before
    // the save.
    PostCDS();
    return CardSave(*this);
}

void TRegRosreestrCardFrm::SaveBtnClick()
{
    if (!SaveBtn->isEnabled())
        return;
    // A save that fails leaves the mode as it was, so the user can correct the input and try
    // again.
    if (Save())
        SwitchMode(1);
}

// ---------------------------------------------------------------------------------------------------------------------

const TReestrListDecl& TRegRosreestrSpisFrm::Declaration()
{
    // DogSubj and DogObj are the texts stored by the card's Save, so the journal shows the
    // contracts as of the last save. CardClass names the card's class as a string, so renaming the
    // class does not change it and the compiler does not notice.
    static const TReestrListDecl d {.FormName = QStringLiteral("RegRosreestrSpisFrm"),
        .Caption = QStringLiteral("Журнал заявок на регистрацию договоров"),
        .FormStorageName = QStringLiteral("Журнал_заявок_на_регистрацию_договоров"),
        .QueryKind = 18,
        .Grid = {.StorageName = QStringLiteral("Журнал заявок на регистрацию договоров"),
            .Columns = {{"ID", QStringLiteral("Код"), 6}, {"UFSKKDirectionDat", QStringLiteral("Дата направления в УФСКиК"), 12},
                {"PreDeliveryDat", QStringLiteral("Дата предв. выдачи документов"), 12},
                {"RequestNum", QStringLiteral("Номер заявки"), 16}, {"ReceiptNum", QStringLiteral("Номер расписки"), 16},
                {"Registrator", QStringLiteral("Регистратор"), 20}, {"DogSubj", QStringLiteral("Субъекты договоров"), 30},
                {"DogObj", QStringLiteral("Договоры"), 40}, {"Prim", QStringLiteral("Примечание"), 20}}},
        .CardClass = QStringLiteral("TRegRosreestrCardFrm")};
    return d;
}

TRegRosreestrSpisFrm::TRegRosreestrSpisFrm(QWidget* AParent)
    : TReestrListForm(Declaration(), AParent)
{
}

// False means the window has nothing to show: either the register tree has no item for the
// journal, or the list's own initialisation failed.
bool TRegRosreestrSpisFrm::Init(db::TDataSet* CDS)
{
    const services::TReestrMenuItem* item = JournalItem(QStringLiteral("sRegRosreestr"), {kReestr, 197}, 18,
        QStringLiteral("В дереве реестров нет журнала заявок на регистрацию договоров (sRegRosreestr)!"));
    if (!item)
        return false;
    TReestrListInit init;
    init.CDS = CDS;
    init.Item = item;
    if (!InitList(init))
        return false;
    // an application is neither copied, nor a tree of sub-objects, nor an object of mass operations
    for (QPushButton* b : {AddAsBtn, TreeBtn, MassOperBtn})
        if (b)
            b->hide();
    return true;
}

// The card works on the journal's own dataset, so its edits and moves happen in the list itself.
// It lives on the stack for one modal run, and when Init refuses the mode no window appears.
void TRegRosreestrSpisFrm::OpenCard(int AMode)
{
    ShowJournalCard(*this, AMode, [this, AMode](int ACurrentID) {
        TRegRosreestrCardFrm card(this);
        if (card.Init(CDS, AMode, ACurrentID, true))
            card.ShowModal();
    });
}

} // namespace ormel::client::details
