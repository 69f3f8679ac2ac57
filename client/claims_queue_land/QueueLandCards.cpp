/*
 * Implements two record cards on a common card base: a participant of a land queue and a land
 * inspection. For each, a static declaration describes layout and field bindings, the constructor
 * builds the widgets and wires their handlers, and Init picks the register and mode and passes
 * them to InitCard. Hooks then fill a new record, open the detail rows and set which controls are
 * enabled. Save posts the row, checks it and writes through CardSave, after which SaveBtnClick
 * switches the card to mode 1. The queue card also renumbers its place after the write, while the
 * inspection card ties editing to the stored curator.
 */
#include "client/claims_queue_land/QueueLandCards.h"

#include "client/claims_queue_land/CMCCardRNProtocolForm.h"
#include "client/claims_queue_land/CitizensManyChildrenSpisForm.h"
#include "client/forms/CardDetails.h"
#include "client/forms/FieldValues.h"
#include "client/forms/ListDecl.h"
#include "client/forms/ReestrListForm.h"
#include "client/forms/SubFormRows.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/EditValueRefusal.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetHelpers.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/leases/Numbering.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/QueueObjects.h"
#include "client/services/openers/ReestrPages.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/PlanPeriods.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/DBMemoForm.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelPageControl.h"

#include <QCloseEvent>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace ormel::client::claims {

ORMEL_REGISTER_WINDOW_ENTRY(TCMCCardFrm, "Init", &TCMCCardFrm::Init);
ORMEL_REGISTER_WINDOW_ENTRY(TzkMainCardFrm, "Init", &TzkMainCardFrm::Init);
// the card opener's entry, on the record's own row
const forms::TWindowRegistration<decltype(&TCMCCardFrm::ObjectCard)> kCMCObjectCard(
    "TCMCCardFrm", "ObjectCard", &TCMCCardFrm::ObjectCard);
const forms::TWindowRegistration<decltype(&TzkMainCardFrm::ObjectCard)> kzkMainObjectCard(
    "TzkMainCardFrm", "ObjectCard", &TzkMainCardFrm::ObjectCard);
ORMEL_REGISTER_CARD_CLASS(TCMCCardFrm);
ORMEL_REGISTER_CARD_CLASS(TzkMainCardFrm);

namespace {

using forms::IntOf;
using forms::TextOf;
using namespace forms;

// Cuts a date field down to its day, without the time. A missing dataset, a missing field and a
// null all read as 0, so callers test for an unset date by comparing with 0.
double DayOf(const db::TDataSet* ADataSet, const char* AField)
{
    const db::TField* f = ADataSet ? ADataSet->FindField(QString::fromLatin1(AField)) : nullptr;
    return f && !f->IsNull() ? f->AsDateTime().DateOf().Value() : 0;
}

// Lets a caller write fields whether or not the row is already open. A row being inserted stays a
// new row.
void EditRecord(db::TDataSet* ADataSet)
{
    if (ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
        ADataSet->Edit();
}

// A field the dataset doesn't have is passed over silently. Nothing here opens the row, so the
// caller must have put it into edit or insert state first.
void SetInt(db::TDataSet* ADataSet, const char* AField, int AValue)
{
    if (db::TField* f = ADataSet->FindField(QString::fromLatin1(AField)))
        f->SetAsInteger(AValue);
}

// Whether the register lies under the item; a tree without the item has none there.
bool WithinItem(int AReestr, const char* AWorkName)
{
    // EOrmelError is the one exception read as "not there"; anything else goes on to the caller.
    try {
        return services::IsReestrInItem(AReestr, QString::fromLatin1(AWorkName));
    } catch (const EOrmelError&) {
        return false;
    }
}

// A register-tree item's first register: the kind of the queue or the control register the card belongs to.
int ReestrOfItem(int ARM)
{
    // 0 stands for no register, as when the argument leads to no menu item. InitNewRecord of
    // either card then leaves the register field unset.
    const services::TReestrMenuItem* item = ReestrItemOfArg(ARM);
    return item ? services::GetFirstReestrID(item) : 0;
}

} // namespace

// Gives 3 for a finished inspection, 2 for one under way and 1 for one not begun. The end is
// tested before the start, so a result alone is enough for 3. For example, a start day of 45000
// with no end and result 0 gives 2; the same start with result 4 gives 3; no dates and no result
// give 1.
int InspectionState(double ABegDat, double AEndDat, int AResultID)
{
    // 1900 and earlier is how an unset date reads
    const double y1900 = TDateTime::EncodeDate(1900, 12, 31).Value();
    if ((AEndDat != 0 && AEndDat > y1900) || AResultID != 0)
        return 3;
    if (ABegDat != 0 && ABegDat > y1900)
        return 2;
    return 1;
}

// An open plan's year wins even if it isn't the next one, and 0 means there is no open plan. With
// 2024 as the current year, a register that is no plan gives 2024, a plan register with an open
// plan for 2026 gives 2026, and a plan register without one gives 2025.
int GetPlanYear(bool APlanRegister, int ALatestOpenPlanYear, int ACurrentYear)
{
    if (!APlanRegister)
        return ACurrentYear;
    return ALatestOpenPlanYear != 0 ? ALatestOpenPlanYear : ACurrentYear + 1;
}

// ---------------------------------------------------------------------------------------------------------------------

const TCardDecl& TCMCCardFrm::Declaration()
{
    using Self = TCMCCardFrm;
    // The lambda runs once, when the declaration is first asked for, and every card of the class
    // shares the result. Nothing that belongs to a single card may be put in it.
    static const TCardDecl d = [] {
        TCardDecl c;
        c.StorageName = QStringLiteral("Карточка_Многодетные");
        c.MinWidth = 720;
        c.MinHeight = 520;
        c.MainTable = QStringLiteral("CitizensManyChildren");
        c.MainTab = {
            Panel(ORMEL_MEMBER(MainPanel), TLayout::Form,
                {
                    Row(QStringLiteral("Код"),
                        {
                            Field(ORMEL_MEMBER(KodDBEdit), "ID").ReadOnly(),
                            Label(QStringLiteral("№ в очереди")),
                            Field(ORMEL_MEMBER(NumberDBEdit), "Number").ReadOnly(),
                            Label(QStringLiteral("Первоначальный №")),
                            Field(ORMEL_MEMBER(FirstNumberEdit), "FirstNumber").ReadOnly(),
                            Button(ORMEL_MEMBER(NumHistBtn), QStringLiteral("История изменения номера")),
                        }),
                    Row(QStringLiteral("Вид очереди"),
                        {
                            Field(ORMEL_MEMBER(KindIDDBEdit), "SpCMCKind_ID"),
                            Field(ORMEL_MEMBER(KindDBEdit), "Kind").ReadOnly().WithStretch(1),
                        }),
                    // shown for a kind that numbers its register, or gives its applicants a personal code
                    Panel(ORMEL_MEMBER(NReestrPanel), TLayout::Form,
                        {Field(ORMEL_MEMBER(NReestrDBEdit), "NReestr", QStringLiteral("Реестровый номер"))}),
                    Panel(ORMEL_MEMBER(BarCodePanel), TLayout::Form,
                        {Field(ORMEL_MEMBER(BarCodeDBEdit), "BarCode", QStringLiteral("Личный код заявителя")).ReadOnly()}),
                    Field(ORMEL_MEMBER(StateDBLEdit), "SpState_ID", QStringLiteral("Состояние")).List("SpStateCDS").StateEditor(),
                    Row(QStringLiteral("Заявитель"),
                        {
                            Field(ORMEL_MEMBER(UrFizIDDBEdit), "UrFiz_ID"),
                            Field(ORMEL_MEMBER(CitizenDBEdit), "Citizen").ReadOnly().WithStretch(1),
                            Button(ORMEL_MEMBER(CitizenBtn), QStringLiteral("(0)")).WithHint(QStringLiteral("Заявители")),
                            Button(ORMEL_MEMBER(CitizenCardBtn), QStringLiteral("Заявитель"))
                                .WithHint(QStringLiteral("Открыть карточку заявителя")),
                            Button(ORMEL_MEMBER(CitizenTelBtn), QString()).WithHint(QStringLiteral("Контакты заявителя")),
                            Button(ORMEL_MEMBER(OtherCMCBtn), QStringLiteral("Наличие в других очередях (0)")),
                        }),
                    Field(ORMEL_MEMBER(ZayavkaDatDBEdit), "ZayavkaDat", QStringLiteral("Дата заявления"))
                        .ReadOnly()
                        .OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(FamilyCompositionDBEdit), "FamilyComposition", QStringLiteral("Состав семьи")),
                    Field(ORMEL_MEMBER(IncomingWayEdit), "SpCMCIncomingWay_ID", QStringLiteral("Способ поступления"))
                        .List("SpCMCIncomingWayCDS"),
                    Field(
                        ORMEL_MEMBER(DocCompletenessEdit), "SpCMCDocCompleteness_ID", QStringLiteral("Комплектность документов"))
                        .List("SpCMCDocCompletenessCDS"),
                    Field(ORMEL_MEMBER(SpKatLgotEdit), "SpCMCKatLgot_ID", QStringLiteral("Категория льготы"))
                        .List("SpCMCKatLgotCDS"),
                    Row(QStringLiteral("Включен"),
                        {
                            Field(ORMEL_MEMBER(DatInDBEdit), "DatIn").OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(ReasonInDBLEdit), "SpCMCReasonIn_ID").List("SpCMCReasonInCDS").WithStretch(1),
                        }),
                    Field(ORMEL_MEMBER(DocCollectionDatDBEdit), "DocCollectionDat", QStringLiteral("Документы собраны"))
                        .OfKind(ui::TValueKind::vkDate),
                    Row(QStringLiteral("Исключен"),
                        {
                            Field(ORMEL_MEMBER(DatOutDBEdit), "DatOut").OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(ReasonOutDBLEdit), "SpCMCReasonOut_ID").List("SpCMCReasonOutCDS").WithStretch(1),
                        }),
                    Row(QStringLiteral("Объект"),
                        {
                            Field(ORMEL_MEMBER(ObjIDDBEdit), "Obj_ID"),
                            Field(ORMEL_MEMBER(ObjAdrDBEdit), "ObjAdr").ReadOnly().WithStretch(1),
                            Button(ORMEL_MEMBER(ChooseObjBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из списка")),
                            Button(ORMEL_MEMBER(ObjCardBtn), QStringLiteral("Открыть карточку")),
                            Label(QStringLiteral("Площадь")),
                            Field(ORMEL_MEMBER(ObjSDBEdit), "ObjS"),
                        }),
                    Group(ORMEL_MEMBER(ZUGroup), QStringLiteral("Справка о находящихся в собственности ЗУ до 31.01.1998г."),
                        TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(ZUSpCMCRequestFormEdit), "ZUSpCMCRequestForm_ID", QStringLiteral("Форма запроса"))
                                .List("SpCMCRequestFormCDS")
                                .WithStretch(1),
                            Field(ORMEL_MEMBER(ZUDatOutDBEdit), "ZUDatOut", QStringLiteral("Дата отправки"))
                                .OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(ZUDatInDBEdit), "ZUDatIn", QStringLiteral("Дата получения"))
                                .OfKind(ui::TValueKind::vkDate),
                        }),
                    Group(ORMEL_MEMBER(EGRPGroup), QStringLiteral("Выписка из ЕГРП"), TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(EGRPSpCMCRequestFormEdit), "EGRPSpCMCRequestForm_ID",
                                QStringLiteral("Форма запроса"))
                                .List("SpCMCRequestFormCDS")
                                .WithStretch(1),
                            Field(ORMEL_MEMBER(EGRPDatOutDBEdit), "EGRPDatOut", QStringLiteral("Дата отправки"))
                                .OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(EGRPDatInDBEdit), "EGRPDatIn", QStringLiteral("Дата получения"))
                                .OfKind(ui::TValueKind::vkDate),
                        }),
                    Field(ORMEL_MEMBER(PrimDBMemo), "Prim", QStringLiteral("Примечание")),
                }),
        };
        // the documents, the applicant's family and the stages of provision, each filled when its page is first shown
        c.Pages = {
            Page(ORMEL_MEMBER(DocsTab), QStringLiteral("Документы"),
                {DockPanel(QStringLiteral("Docs"), QStringLiteral("Документы"), QStringLiteral("T_DocFrm"))}),
            Page(ORMEL_MEMBER(FamilyTab), QStringLiteral("Члены семьи"),
                {DockPanel(QStringLiteral("Family"), QStringLiteral("Члены семьи"), QStringLiteral("T_FamilyFrm"))}),
            Page(ORMEL_MEMBER(StageTab), QStringLiteral("Этапы"),
                {DockPanel(QStringLiteral("CMCStage"), QStringLiteral("Этапы"), QStringLiteral("TCMCStageFrm"))}),
        };
        // The name CMCApplicant is the key under which DetailDataSet, CreateDetailDataSet and
        // EditSubFormRows find these rows below, so the strings have to change together.
        c.SubForms = {{QStringLiteral("CMCApplicant"), QStringLiteral("TCMCApplicantFrm"), QStringLiteral("CMCApplicant")}};
        c.NotCopied = {QStringLiteral("Number"), QStringLiteral("FirstNumber"), QStringLiteral("NReestr"),
            QStringLiteral("DatOut"), QStringLiteral("SpCMCReasonOut_ID"), QStringLiteral("DocsOut_ID")};
        return c;
    }();
    return d;
}

TCMCCardFrm::TCMCCardFrm(QWidget* AParent)
    : TCardForm(Declaration(), AParent)
{
    // Creates the widgets the declaration names. The connections below use the button and editor
    // pointers, so they can't be made earlier.
    BuildForm();
    setObjectName(QStringLiteral("CMCCardFrm"));
    Generator = QStringLiteral("CitizensManyChildren");
    IsOwnerForm = true;
    // the kinds' book, so that the kind shows its name
    services::RefBookDataSet(QStringLiteral("SpCMCKindCDS"));
    QObject::connect(CitizenBtn, &QPushButton::clicked, this, [this] { EditApplicants(); });
    // the applicant's own card; without an applicant the applicants' dialog
    QObject::connect(CitizenCardBtn, &QPushButton::clicked, this, [this] {
        // The subject is read from the row at each click, not kept from the opening, so the button
        // follows a change of applicant.
        if (const int subject = IntOf(CDS, "UrFiz_ID"); subject != 0)
            services::ShowObjectCard(subject, 0, 1);
        else
            EditApplicants();
    });
    CitizenTelBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    QObject::connect(CitizenTelBtn, &QPushButton::clicked, this, [this] {
        if (const int id = IntOf(CDS, "UrFiz_ID"); id != 0)
            services::ShowUrFizTel(id, 1);
    });
    QObject::connect(NumHistBtn, &QPushButton::clicked, this, [this] {
        TCMCCardRNProtocolFrm history(this);
        if (history.Init(IntOf(CDS, "ID")))
            history.ShowModal();
    });
    QObject::connect(OtherCMCBtn, &QPushButton::clicked, this, [this] { OtherCMCBtnClick(); });
    QObject::connect(ChooseObjBtn, &QPushButton::clicked, this, [this] { ChooseObjBtnClick(); });
    QObject::connect(ObjCardBtn, &QPushButton::clicked, this, [this] {
        if (const int id = IntOf(CDS, "Obj_ID"); id != 0)
            services::ShowObjectCard(id, 0, 1);
    });
    // The right-click menu on the object code names the table kind outright, 2 for plots and 1 for
    // property, whereas ChooseObjBtn calls the same method with its default argument.
    auto* objKinds = new QMenu(this);
    QObject::connect(
        objKinds->addAction(QStringLiteral("Земельные участки")), &QAction::triggered, this, [this] { ChooseObjBtnClick(2); });
    QObject::connect(
        objKinds->addAction(QStringLiteral("Имущество")), &QAction::triggered, this, [this] { ChooseObjBtnClick(1); });
    ObjIDDBEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(ObjIDDBEdit, &QWidget::customContextMenuRequested, this,
        [this, objKinds](const QPoint& APos) { objKinds->exec(ObjIDDBEdit->mapToGlobal(APos)); });
    // a kind changed shows its panels once the value is in the row
    KindIDDBEdit->OnValidate = [this](QObject*, Variant&, QString&, bool&) {
        // The new kind isn't in the row yet while OnValidate runs, and ApplyKindSettings reads the
        // row. Queuing the call lets the value arrive first; a direct call would show the panels
        // of the previous kind.
        QMetaObject::invokeMethod(
            this, [this] { ApplyKindSettings(); }, Qt::QueuedConnection);
    };
    // There are three outcomes. Blank text unlinks the object and clears its address. An accepted
    // code is replaced by the object's ID and goes on to SetObject. A refused code makes the value
    // invalid, with the service's own message if it gave one and the usual refusal otherwise.
    ObjIDDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        const QString code = AValue.IsEmptyOrNull() ? QString() : AValue.AsString().trimmed();
        if (code.isEmpty()) {
            EditRecord(CDS);
            CDS->FieldByName(QStringLiteral("Obj_ID")).Clear();
            CDS->FieldByName(QStringLiteral("ObjAdr")).Clear();
            AValue = Variant();
            return;
        }
        QString error;
        // a typed property object offers its pledge "Да" first, as the card always did
        const int id = services::AcceptQueueObjectCode(code, error, true);
        if (id == 0) {
            if (error.isEmpty())
                services::RejectEditValue(ObjIDDBEdit, {}, AValid, AError);
            else {
                AValid = false;
                AError = error;
            }
            return;
        }
        AValue = Variant(int32_t(id));
        SetObject(id);
    };
}

// Offers the card's default document direction by name to windows that know the card just through
// its general interface. Other names go on to the base class.
Variant TCMCCardFrm::Value(const QString& AName) const
{
    if (AName == QLatin1String("DefaultSpDocNaprID"))
        return Variant(int32_t(DefaultSpDocNaprID));
    return TCardForm::Value(AName);
}

// Makes RefreshDocsFields reachable by name, so a caller can have the card take over changed
// documents without knowing its class.
void TCMCCardFrm::RefreshCommands(const QString& AName)
{
    if (AName == QLatin1String("RefreshDocsFields"))
        RefreshDocsFields();
    else
        TCardForm::RefreshCommands(AName);
}

// Works from the kind in the row, so it must run after that value has been set. The two groups
// about certificates of owned land are hidden for a kind that hands out property instead of land.
void TCMCCardFrm::ApplyKindSettings()
{
    const int kind = IntOf(CDS, "SpCMCKind_ID");
    UsedNReestr = services::CMCKindUsesNReestr(kind);
    UsedBarCode = services::CMCKindUsesBarCode(kind);
    NReestrPanel->setVisible(UsedNReestr);
    BarCodePanel->setVisible(UsedBarCode);
    const bool property = services::QueueKindHandsOutProperty(kind);
    EGRPGroup->setVisible(!property);
    ZUGroup->setVisible(!property);
}

// Finds the other queue cards of the current applicants and puts their number on the button. The
// condition is kept in SQLExistsInOtherCMC because OtherCMCBtnClick opens the list with the same
// text, so the list matches the count. Without a card ID or a currently valid applicant the text
// stays empty, no count query runs and the button is disabled.
void TCMCCardFrm::RefreshOtherCMC()
{
    SQLExistsInOtherCMC.clear();
    const int id = IntOf(CDS, "ID");
    QStringList subjects;
    // the applicants are the card's from its first showing, before their dialog ever opens
    db::TDataSet* applicants = DetailDataSet(QStringLiteral("CMCApplicant"));
    if (!applicants && id != 0)
        applicants = CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("CMCApplicantCDS")),
            QStringLiteral("CMCApplicant"), this, true, true, true, Mode(), false);
    // A dataset that is already open is left alone: it may hold applicants that have been edited
    // but not yet saved, and opening it again would read the stored ones.
    if (applicants && !applicants->Active() && id != 0)
        services::OpenDataSetWithParam(applicants, Variant(int32_t(id)), QStringLiteral("ID"), false);
    if (applicants && applicants->Active() && id != 0) {
        const double today = services::GetServerDate().DateOf().Value();
        services::TDataSetWalk walk(applicants);
        for (applicants->First(); !applicants->Eof(); applicants->Next()) {
            const double beg = DayOf(applicants, "BegDat"), end = DayOf(applicants, "EndDat");
            const int subject = IntOf(applicants, "UrFiz_ID");
            // An unset date leaves its side of the period open, and both bounds count as inside.
            // With today at 45000, a period from 0 to 45000 is taken and one that starts at 45001
            // is not.
            if (subject != 0 && (beg == 0 || beg <= today) && (end == 0 || end >= today))
                subjects << QString::number(subject);
        }
    }
    // This number counts the dataset's rows, including applicants whose period is over, while the
    // search below uses just the current ones. The two buttons can therefore differ in whom they
    // cover.
    CitizenBtn->setText(QStringLiteral("(%1)").arg(applicants && applicants->Active() ? applicants->RecordCount() : 0));
    // only numbers go into the text: the card's key and its applicants' keys
    if (!subjects.isEmpty())
        SQLExistsInOtherCMC = QStringLiteral("m.ID <> ") + QString::number(id)
            + QStringLiteral(" and m.SpState_ID in (2,21,3) and exists(select ID from CMCApplicant where Key_ID = m.ID and "
                             "dbo.GetTekDate() between IsNull(BegDat,'19000101') and IsNull(EndDat,'20790101') and UrFiz_ID in (")
            + subjects.join(QLatin1Char(',')) + QStringLiteral("))");
    // The stored condition refers to the queue table as m, so a query that uses it has to give the
    // table that alias.
    const int n = SQLExistsInOtherCMC.isEmpty()
        ? 0
        : services::GetSQLInt(QStringLiteral("select count(*) from CitizensManyChildren m where ") + SQLExistsInOtherCMC);
    OtherCMCBtn->setText(QStringLiteral("Наличие в других очередях (%1)").arg(n));
    OtherCMCBtn->setEnabled(n > 0);
}

void TCMCCardFrm::OtherCMCBtnClick()
{
    if (SQLExistsInOtherCMC.isEmpty())
        return;
    services::ShowCMCSpis(services::GetReestrItemByWorkName(QStringLiteral("sCMC")), SQLExistsInOtherCMC,
        QStringLiteral("Заявитель в других очередях"));
    // The count is taken again after the call, since cards can have changed state or applicants in
    // the meantime.
    RefreshOtherCMC();
}

// ATableKind narrows the choice to plots or property, and the object already linked is passed
// along as the starting point. A result of 0 means nothing was taken, and the row stays as it was.
void TCMCCardFrm::ChooseObjBtnClick(int ATableKind)
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    const int id = services::ChooseQueueObject(IntOf(CDS, "SpCMCKind_ID"), ATableKind, IntOf(CDS, "Obj_ID"), IsEditMode());
    if (id != 0)
        SetObject(id);
}

// Links an object to the card and brings along what the card shows of it. It serves both the typed
// code and the chooser, so the two ways end in the same field values.
void TCMCCardFrm::SetObject(int AObjID)
{
    EditRecord(CDS);
    if (db::TField* f = CDS->FindField(QStringLiteral("Obj_ID")); f && f->AsInteger() != AObjID)
        f->SetAsInteger(AObjID);
    // the address and the current area of the object, written only where they differ
    const QString adr
        = services::Services().AppServer().Call(QStringLiteral("GetAdrStr"), int32_t(AObjID), int32_t(0), int32_t(0)).AsString();
    // Takes the coefficient of kind 1 that isn't tied to a lease and whose period covers the
    // server's current date. A period without a start or an end is open on that side.
    const Variant area = services::GetSQLValue(
        QStringLiteral("select k.Val from AllKoefView k where k.Key_ID = :ID and k.Arenda_ID is null and k.SpKoef_ID = 1 and "
                       "(k.BegDat Is Null Or k.BegDat<=dbo.GetTekDate()) And (k.EndDat Is Null Or k.EndDat>=dbo.GetTekDate())"),
        {{QStringLiteral("ID"), Variant(int32_t(AObjID))}});
    if (db::TField* f = CDS->FindField(QStringLiteral("ObjAdr")); f && f->AsString() != adr)
        f->SetAsString(adr);
    if (db::TField* f = CDS->FindField(QStringLiteral("ObjS")); f && !area.IsEmptyOrNull() && f->AsFloat() != area.AsFloat())
        f->SetValue(area);
    // ObjCardBtn and the read-only state of the area depend on Obj_ID, so the controls are worked
    // out again.
    ReInitCanCard(false);
}

// Copies numbers and dates from the card's documents into its own fields. Three documents matter:
// the application, known by its direction's WorkName, and the two the card links as DocsIn_ID and
// DocsOut_ID. Outside edit mode, or while the Docs detail isn't open, the fields keep what they
// have.
void TCMCCardFrm::RefreshDocsFields()
{
    if (!CDS || !IsEditMode())
        return;
    db::TDataSet* docs = DetailDataSet(QStringLiteral("Docs"));
    if (!docs || !docs->Active())
        return;
    // These start empty and are filled during the walk. A document that is no longer among the
    // rows leaves its values empty, and the loop at the end then clears the matching card fields.
    Variant zNum, zDat, zTime, inNum, inDat, outNum, outDat;
    const int in = IntOf(CDS, "DocsIn_ID"), out = IntOf(CDS, "DocsOut_ID");
    db::TDataSet& directions = services::RefBookDataSet(QStringLiteral("SpDocNaprCDS"));
    {
        services::TDataSetWalk walk(docs);
        for (docs->First(); !docs->Eof(); docs->Next()) {
            const int id = IntOf(docs, "ID"), direction = IntOf(docs, "SpDocNapr_ID");
            // The walk doesn't stop at a match. With several application documents, the last one
            // in the dataset's order supplies the values.
            if (direction != 0 && directions.Active() && directions.Locate(QStringLiteral("ID"), Variant(int32_t(direction)))
                && TextOf(&directions, "WorkName").toUpper() == QLatin1String("ZAYAVKAOCHERED")) {
                zNum = docs->FieldByName(QStringLiteral("NDoc")).Value();
                zDat = docs->FieldByName(QStringLiteral("DDoc")).Value();
                zTime = directions.FieldByName(QStringLiteral("WithTime")).Value();
            }
            // A missing link and a row without an ID both read as 0. Without the first test, such
            // a row would be taken for the inclusion document of a card that has none.
            if (id != 0 && id == in) {
                inNum = docs->FieldByName(QStringLiteral("NDoc")).Value();
                inDat = docs->FieldByName(QStringLiteral("DDoc")).Value();
            }
            if (id != 0 && id == out) {
                outNum = docs->FieldByName(QStringLiteral("NDoc")).Value();
                outDat = docs->FieldByName(QStringLiteral("DDoc")).Value();
            }
        }
    }
    const std::pair<const char*, Variant*> fields[] = {{"ZayavkaNum", &zNum}, {"ZayavkaDat", &zDat}, {"DZWithTime", &zTime},
        {"NDocIn", &inNum}, {"DDocIn", &inDat}, {"NDocOut", &outNum}, {"DDocOut", &outDat}};
    for (const auto& [name, value] : fields) {
        db::TField* f = CDS->FindField(QString::fromLatin1(name));
        // Equal values are skipped, and a null field counts as equal to an empty value. A refresh
        // that finds nothing new therefore neither opens the row for editing nor makes the card
        // look changed.
        if (!f || f->Value() == *value || (f->IsNull() && value->IsEmptyOrNull()))
            continue;
        EditRecord(CDS);
        f->SetValue(value->IsEmptyOrNull() ? Variant::Null() : *value);
    }
}

void TCMCCardFrm::EditApplicants()
{
    forms::EditSubFormRows(*this, QStringLiteral("CMCApplicant"));
    // the count on the button and the other queues of the applicants now
    RefreshOtherCMC();
    // CitizenCardBtn depends on the applicant in the row, so the buttons are set again after the
    // applicants were edited.
    AfterReInitCanCard(false);
}

db::TDataSet* TCMCCardFrm::DataSet(const QString& AName)
{
    // the subject a new card was opened from is its first applicant
    if (AName == QLatin1String("UrFizCDS"))
        return Mode() == 3 ? UrFizCDS : nullptr;
    return TCardForm::DataSet(AName);
}

// The card works directly on the row it is given, so the row must already stand on the requested
// record; otherwise false is returned and nothing opens. The unnamed parameters belong to the
// opener's common signature and are not used.
bool TCMCCardFrm::ObjectCard(int ObjID, int, int ReestrMenuID, int Mode, db::TDataSet* Row)
{
    if (!Row || !Row->Active() || Row->IsEmpty() || IntOf(Row, "ID") != ObjID)
        return false;
    return Init(Row, ReestrMenuID, Mode, ObjID, false, nullptr);
}

// AMode 1 shows a record, 2 changes it and 3 adds one. UrFizCDS is stored before InitCard is
// called because InitNewRecord, AfterInit and DataSet read it to learn which subject the card was
// opened from. It still belongs to the caller.
bool TCMCCardFrm::Init(db::TDataSet* CDS, int RM, int AMode, int InitID, bool ReInit, db::TDataSet* UrFizCDS)
{
    this->UrFizCDS = UrFizCDS;
    // The caller's dataset may stand on another row, so it is moved to the requested record before
    // the kind is read from it.
    if (CDS && InitID != 0 && CDS->Active() && IntOf(CDS, "ID") != InitID)
        CDS->Locate(QStringLiteral("ID"), Variant(int32_t(InitID)));
    TCardInit init;
    init.CDS = CDS;
    // An existing record brings its own kind; a new card, or a row without a kind, takes the first
    // register of the menu item. With SpCMCKind_ID 7 in the row, mode 2 gives 7 and mode 3 ignores
    // the row. Mode 4 also gives 7 before it is turned into 3, so the new card lands in the same
    // queue.
    init.Reestr = AMode == 3 || !CDS || IntOf(CDS, "SpCMCKind_ID") == 0 ? ReestrOfItem(RM) : IntOf(CDS, "SpCMCKind_ID");
    init.Mode = AMode == 4 ? 3 : AMode; // a queue card is never copied
    init.ReestrMenuID = RM;
    init.ReInit = ReInit;
    return InitCard(init);
}

QString TCMCCardFrm::CardCaption() const
{
    switch (Mode()) {
    case 2: return QStringLiteral("Изменение карточки участника очереди");
    case 3:
    case 4: return QStringLiteral("Добавление карточки участника очереди");
    default: return QStringLiteral("Карточка участника очереди многодетных граждан");
    }
}

// Runs on a fresh row. The kind is the register chosen in Init, and 0 leaves it for the user to
// fill in. If the card was opened from a subject, that subject is entered as the applicant right
// away.
void TCMCCardFrm::InitNewRecord()
{
    const int kind = OrmelProperties().Reestr();
    if (kind != 0)
        SetInt(CDS, "SpCMCKind_ID", kind);
    SetInt(CDS, "SpState_ID", 1);
    if (UrFizCDS && UrFizCDS->Active() && !UrFizCDS->IsEmpty())
        SetInt(CDS, "UrFiz_ID", IntOf(UrFizCDS, "ID"));
}

void TCMCCardFrm::AfterInit()
{
    // Save compares this with the kind in the row to notice a move to another queue, so it has to
    // be noted before the user can edit.
    FKindAtEdit = IntOf(CDS, "SpCMCKind_ID");
    ApplyKindSettings();
    RefreshOtherCMC();
    // a new card opened from a subject asks for its applicants at once
    if (Mode() == 3 && UrFizCDS && UrFizCDS->Active() && !UrFizCDS->IsEmpty())
        QTimer::singleShot(0, this, [this] {
            // This runs later from the event loop. By then the card may be closed or no longer
            // adding, so both are tested again.
            if (isVisible() && Mode() == 3)
                EditApplicants();
        });
}

void TCMCCardFrm::AfterReInitCanCard(bool)
{
    const bool linked = IntOf(CDS, "Obj_ID") != 0;
    ObjCardBtn->setEnabled(linked);
    ChooseObjBtn->setEnabled(IsEditMode());
    // While editing, the button stays on even without an applicant, because its click then opens
    // the applicants' dialog. In viewing it needs a subject to show.
    CitizenCardBtn->setEnabled(IsEditMode() || IntOf(CDS, "UrFiz_ID") != 0);
    // the area of a linked object is the object's own
    if (linked)
        ObjSDBEdit->SetReadOnly(true);
}

// The order matters: checks and questions that can still refuse come first, then CardSave writes,
// and renumbering and the personal code follow because they work with the stored record. False
// tells SaveBtnClick to leave the card in its present mode.
bool TCMCCardFrm::Save()
{
    if (!CDS)
        return false;
    PostCDS();
    // a numbered card stays in its queue: its place means nothing in another
    if (IntOf(CDS, "Number") != 0 && Mode() == 2 && IntOf(CDS, "SpCMCKind_ID") != FKindAtEdit) {
        ui::ShowErrorMsg(QStringLiteral("Изменение вида при наличии номера запрещено!"));
        FocusEditor(QStringLiteral("KindIDDBEdit"));
        return false;
    }
    if (IntOf(CDS, "UrFiz_ID") == 0) {
        ui::ShowErrorMsg(QStringLiteral("Не указан заявитель!"));
        return false;
    }
    auto setState = [this](int AState) {
        if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
            CDS->Edit();
        CDS->FieldByName(QStringLiteral("SpState_ID")).SetAsInteger(AState);
        CDS->Post();
    };
    // The answer is the position of the pressed button, counted from 1, so 1 means "Да".
    auto ask = [](const QString& AText) {
        return ui::MessageDlgButtons(AText, ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1) == 1;
    };
    // A reason, a date or a document is each enough on its own to count as information about
    // leaving or joining the queue.
    const bool exclusion = IntOf(CDS, "SpCMCReasonOut_ID") != 0 || DayOf(CDS, "DatOut") != 0 || IntOf(CDS, "DocsOut_ID") != 0;
    const bool inclusion = IntOf(CDS, "SpCMCReasonIn_ID") != 0 || DayOf(CDS, "DatIn") != 0 || IntOf(CDS, "DocsIn_ID") != 0;
    // Leaving is asked about before joining. Take a card in state 0 with both DatOut and DatIn
    // filled: the first question offers state 3, and if it is declined the second one offers state
    // 2. A card already in state 3 isn't asked about leaving again.
    if (exclusion && IntOf(CDS, "SpState_ID") != 3
        && ask(QStringLiteral("Указана информация об исключении из очереди!\rИзменить состояние карточки на \"Архивный\"?")))
        setState(3);
    else if (inclusion && IntOf(CDS, "SpState_ID") == 0
        && ask(QStringLiteral("Указана информация о включении в очередь!\rИзменить состояние карточки на \"Актуальный\"?")))
        setState(2);

    // Read after the questions, since setState may just have changed the state in the row.
    const int id = IntOf(CDS, "ID"), kind = IntOf(CDS, "SpCMCKind_ID"), state = IntOf(CDS, "SpState_ID");
    // a card leaving the queue gives its number up unless its kind keeps archive numbers
    const Variant keeps = services::GetSQLValue(
        QStringLiteral("select StoredArhNumBeforeFullReNum from SpCMCKind where ID = :ID"), {{QStringLiteral("ID"), kind}});
    // A kind that has no row in the book stops the save with an exception. A row whose setting is
    // simply empty is fine and counts as "don't keep" below.
    if (!services::SQLHasRecords(QStringLiteral("select ID from SpCMCKind where ID = :ID"), {{QStringLiteral("ID"), kind}}))
        throw EOrmelError(QStringLiteral("Ошибка определения настройки \"StoredArhNumBeforeFullReNum\"!\r\nНе найдена "
                                         "соответствующая запись в справочнике \"SpCMCKind\" (код записи \"")
            + QString::number(kind) + QStringLiteral("\")."));
    bool numberRemoved = false;
    QString reason;
    if ((keeps.IsEmptyOrNull() || keeps.AsString() != QLatin1String("Y")) && (state == 0 || state == 3)
        && IntOf(CDS, "Number") != 0) {
        // The text quotes the number, so it has to be put together before the number is cleared. A
        // card numbered 15 that goes to state 3 gets a reason naming 15 and "Архивный".
        reason = QStringLiteral("Изменение состояния карточки (код %1, номер в очереди %2) на \"%3\"")
                     .arg(id)
                     .arg(IntOf(CDS, "Number"))
                     .arg(state == 3 ? QStringLiteral("Архивный") : QStringLiteral("Заявка"));
        if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
            CDS->Edit();
        CDS->FieldByName(QStringLiteral("Number")).Clear();
        CDS->Post();
        // Afterwards the row shows 0, the same as for a card that never had a number. The flag
        // carries the difference past CardSave to Renumber.
        numberRemoved = true;
    }
    // Asked before anything is written, so declining leaves the stored record as it was.
    if (!ApplicantsElsewhereAccepted())
        return false;
    // A kind that numbers its register can't be saved without a number. Declining the automatic
    // one ends the save, and the user can type a number instead.
    if (services::CMCKindUsesNReestr(kind) && IntOf(CDS, "NReestr") == 0) {
        if (ui::MessageDlgButtons(QStringLiteral("Реестровый номер должен быть указан!\rПрисвоить номер автоматически?"),
                ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1)
            != 1)
            return false;
        CDS->Edit();
        // The next number is the highest of this kind plus 1: 41 gives 42, and coalesce makes the
        // first card of a kind 1.
        CDS->FieldByName(QStringLiteral("NReestr"))
            .SetAsInteger(services::GetSQLInt(
                QStringLiteral("select coalesce((select max(NReestr) from CitizensManyChildren where SpCMCKind_ID = :K), 0) + 1"),
                {{QStringLiteral("K"), kind}}));
        CDS->Post();
    }
    if (!CardSave(*this))
        return false;
    // From here on the stored kind is the one a later save from the same open card is compared
    // with.
    FKindAtEdit = kind;
    // The queue is affected when a card has just given up its number or when it is in state 2.
    // Saving a card in another state with no number removed leaves the numbering alone.
    if (numberRemoved || state == 2)
        Renumber(numberRemoved, reason);
    // The code is read back from its own table after the save and shown through WriteQuietly, so
    // that the freshly saved card doesn't count as changed again. A missing code empties the
    // field.
    if (services::CMCKindUsesBarCode(kind)) {
        const QString code = services::GetSQLStr(
            QStringLiteral("select BarCode from BarCode where Owner_ID = :ID"), {{QStringLiteral("ID"), id}});
        if (db::TField* f = CDS->FindField(QStringLiteral("BarCode")); f && f->AsString() != code)
            WriteQuietly(QStringLiteral("BarCode"), code.isEmpty() ? Variant() : Variant(code));
    }
    return true;
}

// Calls ReNumCMCForRecord up to twice: first as a trial, with 0, to learn which number would
// result, then with 1 to carry it out. The trial is made just for a card that already has a
// number, to decide whether the user must be asked for a reason. AReason comes filled in when the
// number was removed and is composed here otherwise.
void TCMCCardFrm::Renumber(bool ANumberRemoved, QString AReason)
{
    const int id = IntOf(CDS, "ID"), number = IntOf(CDS, "Number");
    bool changing = false;
    if (!ANumberRemoved) {
        if (number == 0) {
            AReason = QStringLiteral("Присвоение номера в очереди карточки: код %1").arg(id);
        } else {
            AReason = QStringLiteral("Изменение реквизитов карточки: код %1, номер в очереди %2").arg(id).arg(number);
            int trial = 0;
            // The place changes if the trial gives another number. With number 12, a trial of 9
            // leads to the question about the reason, while a trial of 12 goes on without one.
            changing = services::ReNumCMCForRecord(CDS, 0, true, trial, {}, {}) && trial != number;
        }
    }
    // Other cards of the queue may have moved too. The flag makes closeEvent refresh the list,
    // which would otherwise go on showing the old numbers.
    if (ANumberRemoved || changing)
        NeedRefresh = true;
    QString note;
    if (changing)
        services::AskCMCRenumReason(AReason, note);
    int result = 0;
    // The row is rewritten when the call succeeded, the card still has a place and the number
    // really differs. After a removal the number must stay empty, so the method ends here.
    if (!services::ReNumCMCForRecord(CDS, 1, !ANumberRemoved, result, note, AReason) || ANumberRemoved || result == number)
        return;
    WriteQuietly(QStringLiteral("Number"), Variant(int32_t(result)));
    WriteQuietly(QStringLiteral("FirstNumber"), Variant(int32_t(services::GetCMCFirstNum(id))));
}

void TCMCCardFrm::closeEvent(QCloseEvent* e)
{
    TCardForm::closeEvent(e);
    // The base class decides first whether the card may close. If it refuses, NeedRefresh stays
    // set and the refresh waits for a later close.
    if (!e->isAccepted() || !NeedRefresh || !CDS)
        return;
    // the list shows the kind's new numbers, on this card again
    const int id = IntOf(CDS, "ID");
    // A parent that is the queue list refreshes itself through its own button handler. Under any
    // other parent the card's dataset is refreshed directly.
    if (auto* list = dynamic_cast<TCMCSpisFrm*>(parentWidget()))
        list->RefreshBtnClick();
    else
        services::RefreshDataSet(CDS, false, 12, false, id);
    // The refresh can leave the cursor elsewhere. The ID was read beforehand, so the row can be
    // found again.
    if (id != 0 && CDS->Active())
        CDS->Locate(QStringLiteral("ID"), Variant(int32_t(id)));
}

void TCMCCardFrm::WriteQuietly(const QString& AField, const Variant& AValue)
{
    // the server's own numbers: the card stays unchanged
    auto* c = dynamic_cast<db::TClientDataSet*>(CDS);
    // With logging off, the write leaves no entry in the change log, so the card isn't taken for
    // edited. The previous setting is put back afterwards, and a dataset that isn't a client
    // dataset is simply written.
    const bool logging = c && c->LogChanges();
    if (c)
        c->SetLogChanges(false);
    CDS->Edit();
    CDS->FieldByName(AField).SetValue(AValue);
    CDS->Post();
    if (c)
        c->SetLogChanges(logging);
}

// Looks up every applicant on other queue cards and asks whether to go on saving. Unlike
// RefreshOtherCMC it limits neither the state of those cards nor the applicant's period, so it can
// report cards that the button doesn't count. True when there are no applicants, when nothing is
// found or when the user agrees.
bool TCMCCardFrm::ApplicantsElsewhereAccepted()
{
    db::TDataSet* applicants = DetailDataSet(QStringLiteral("CMCApplicant"));
    if (!applicants || !applicants->Active() || applicants->IsEmpty())
        return true;
    QStringList blocks;
    const int id = IntOf(CDS, "ID");
    for (applicants->First(); !applicants->Eof(); applicants->Next()) {
        const int subject = IntOf(applicants, "UrFiz_ID");
        // A row without a subject has nobody to look up yet.
        if (subject == 0)
            continue;
        auto others = services::CreateTempDataSet(
            QStringLiteral("select m.ID, m.Number, k.Name as KindName, s.Name as StateName from CitizensManyChildren m"
                           " join CMCApplicant a on a.Key_ID = m.ID left join SpCMCKind k on k.ID = m.SpCMCKind_ID"
                           " left join SpState s on s.ID = m.SpState_ID where a.UrFiz_ID = :S and m.ID <> :ID order by m.Number"),
            true);
        others->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("S")).SetValue(Variant(int32_t(subject)));
        others->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("ID")).SetValue(Variant(int32_t(id)));
        others->Open();
        QString hits;
        for (others->First(); !others->Eof(); others->Next())
            hits += QStringLiteral("  - код карточки: ") + others->FieldByName(QStringLiteral("ID")).AsString()
                + QStringLiteral("\r\n  - вид очереди: ") + others->FieldByName(QStringLiteral("KindName")).AsString()
                + QStringLiteral("\r\n  - состояние: ") + others->FieldByName(QStringLiteral("StateName")).AsString()
                + QStringLiteral("\r\n  - номер в очереди: ") + others->FieldByName(QStringLiteral("Number")).AsString();
        if (!hits.isEmpty())
            blocks << applicants->FieldByName(QStringLiteral("FullName")).AsString() + QStringLiteral(":\r\n") + hits;
    }
    // The loop has run to the end of the rows, so the cursor is brought back to the first one.
    applicants->First();
    if (blocks.isEmpty())
        return true;
    return ui::MessageDlgButtons(QStringLiteral("Данный субъект присутствует в другой карточке!\r\r")
                   + blocks.join(QStringLiteral("\r\n\r\n")) + QStringLiteral("\r\rПродолжить сохранение?"),
               ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        == 1;
}

void TCMCCardFrm::SaveBtnClick()
{
    // The method can be called without a click, so the button's state is tested as the condition
    // for saving.
    if (!SaveBtn->isVisible() || !SaveBtn->isEnabled())
        return;
    if (Save())
        SwitchMode(1);
}

// ---------------------------------------------------------------------------------------------------------------------

const TCardDecl& TzkMainCardFrm::Declaration()
{
    using Self = TzkMainCardFrm;
    static const TCardDecl d = [] {
        TCardDecl c;
        c.StorageName = QStringLiteral("Карточка_МЗК");
        c.MinWidth = 760;
        c.MinHeight = 560;
        c.MainTable = QStringLiteral("zkMain");
        c.MainTab = {
            Panel(ORMEL_MEMBER(MainPanel), TLayout::Form,
                {
                    Row(QStringLiteral("Код"),
                        {
                            Field(ORMEL_MEMBER(KodDBEdit), "ID").ReadOnly(),
                            Label(QStringLiteral("Год")),
                            Field(ORMEL_MEMBER(YearDBEdit), "Year"),
                            Label(QStringLiteral("№ в фед. реестре")),
                            Field(ORMEL_MEMBER(FReestrNumDBEdit), "FReestrNum").WithStretch(1),
                        }),
                    Field(ORMEL_MEMBER(ReestrDBLEdit), "zkSpReestr_ID", QStringLiteral("Реестр")).List("zkSpReestrCDS"),
                    Field(ORMEL_MEMBER(StateDBLEdit), "zkSpState_ID", QStringLiteral("Состояние")).List("zkSpStateCDS"),
                    Field(ORMEL_MEMBER(FormDBLEdit), "zkSpForm_ID", QStringLiteral("Форма")).List("zkSpFormCDS"),
                    Field(ORMEL_MEMBER(KatDBLEdit), "zkSpKat_ID", QStringLiteral("Категория")).List("zkSpKatCDS"),
                    Field(ORMEL_MEMBER(PlanDurationDBLEdit), "zkSpPlanDuration_ID", QStringLiteral("Срок проведения"))
                        .List("zkSpPlanDurationCDS"),
                    Row(QStringLiteral("Субъект проверки"),
                        {
                            Field(ORMEL_MEMBER(SubjIDDBEdit), "Subj_ID"),
                            Button(ORMEL_MEMBER(ChooseSubjBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из списка")),
                            Button(ORMEL_MEMBER(SubjCardBtn), QStringLiteral("Открыть карточку")),
                            Button(ORMEL_MEMBER(SubjTelBtn), QStringLiteral("Контакты"))
                                .WithHint(QStringLiteral("Контактная информация субъекта")),
                            Field(ORMEL_MEMBER(SubjNameDBEdit), "SubjName").ReadOnly().WithStretch(1),
                        }),
                    Field(ORMEL_MEMBER(DescriptDBMemo), "Descript", QStringLiteral("Цель проверки")),
                    Field(ORMEL_MEMBER(InitiatorDBEdit), "InitiatorStr", QStringLiteral("Побудитель")),
                    Row(QStringLiteral("Планируемое начало"),
                        {
                            Field(ORMEL_MEMBER(PlanBegDatDBEdit), "PlanBegDat").OfKind(ui::TValueKind::vkDate),
                            Label(QStringLiteral("План. окончание")),
                            Field(ORMEL_MEMBER(PlanEndDatDBEdit), "PlanEndDat").OfKind(ui::TValueKind::vkDate),
                        }),
                    Row(QStringLiteral("Фактическое начало"),
                        {
                            Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat").OfKind(ui::TValueKind::vkDate),
                            Label(QStringLiteral("Фактическое окончание")),
                            Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat").OfKind(ui::TValueKind::vkDate),
                        }),
                    Field(ORMEL_MEMBER(ResultDBLEdit), "zkSpResult_ID", QStringLiteral("Результат")).List("zkSpResultCDS"),
                    Field(ORMEL_MEMBER(ResultTextDBMemo), "ResultText", QStringLiteral("Описание результата")),
                    Row(QStringLiteral(""),
                        {
                            Button(ORMEL_MEMBER(ResultDocBtn), QStringLiteral("Документ-основание"))
                                .WithHint(QStringLiteral("Документ-основание результата проверки")),
                            Field(ORMEL_MEMBER(ResultDocStrDBEdit), "ResultDocStr").ReadOnly().WithStretch(1),
                            Button(ORMEL_MEMBER(ResultDocDelBtn), QStringLiteral("X"))
                                .WithHint(QStringLiteral("Удалить ссылку на документ-основание результата")),
                        }),
                    Field(ORMEL_MEMBER(KuratorDBLEdit), "Kurator_ID", QStringLiteral("Куратор")).List("rUsersCDS", "FullName"),
                    Field(ORMEL_MEMBER(InspectorDBLEdit), "Inspector_ID", QStringLiteral("Инспектор"))
                        .List("rUsersCDS", "FullName"),
                    Field(ORMEL_MEMBER(PrimDBMemo), "Prim", QStringLiteral("Примечание")),
                    Group(QStringLiteral("Соисполнители (органы государственного контроля)"), TLayout::Horizontal,
                        {
                            Custom(ORMEL_MEMBER(CrossOrgGrid)).WithStretch(1),
                            Panel(TLayout::Vertical,
                                {
                                    Button(ORMEL_MEMBER(AddCrossOrgBtn), QStringLiteral("Добавить")),
                                    Button(ORMEL_MEMBER(DelCrossOrgBtn), QStringLiteral("Удалить")),
                                    Stretch(),
                                }),
                        }),
                }),
        };
        // the objects, the stages and the documents, each filled when its page is first shown
        c.Pages = {
            Page(ORMEL_MEMBER(ObjTab), QStringLiteral("Объекты"),
                {DockPanel(QStringLiteral("Obj"), QStringLiteral("Объекты"), QStringLiteral("TzkObjFrm"))}),
            Page(ORMEL_MEMBER(EtapTab), QStringLiteral("Этапы"),
                {DockPanel(QStringLiteral("Etap"), QStringLiteral("Этапы"), QStringLiteral("TzkEtapFrm"))}),
            Page(ORMEL_MEMBER(DocsTab), QStringLiteral("Документы"),
                {DockPanel(QStringLiteral("Docs"), QStringLiteral("Документы"), QStringLiteral("T_DocFrm"))}),
            Page(ORMEL_MEMBER(IskTab), QStringLiteral("Иски"),
                {DockPanel(QStringLiteral("Isk"), QStringLiteral("Иски"), QStringLiteral("TIskSpisFrm"))}),
        };
        // Mode 4 stays a copy in this card's Init, and these fields record the actual course of
        // one inspection. A copy starts without them, as an inspection that hasn't taken place.
        c.NotCopied = {QStringLiteral("BegDat"), QStringLiteral("EndDat"), QStringLiteral("zkSpResult_ID"),
            QStringLiteral("ResultText"), QStringLiteral("ResultDocs_ID"), QStringLiteral("FReestrNum")};
        return c;
    }();
    return d;
}

TzkMainCardFrm::TzkMainCardFrm(QWidget* AParent)
    : TCardForm(Declaration(), AParent)
{
    BuildForm();
    setObjectName(QStringLiteral("zkMainCardFrm"));
    Generator = QStringLiteral("zkMain");
    IsOwnerForm = true;
    CrossOrgGrid->setObjectName(QStringLiteral("CrossOrgGrid"));
    // The co-executors can't be typed into the grid; the two buttons beside it add and remove
    // them.
    CrossOrgGrid->ActiveView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CrossOrgGrid->setMaximumHeight(110);
    QObject::connect(AddCrossOrgBtn, &QPushButton::clicked, this, [this] { AddCrossOrgBtnClick(); });
    QObject::connect(DelCrossOrgBtn, &QPushButton::clicked, this, [this] { DelCrossOrgBtnClick(); });
    QObject::connect(ChooseSubjBtn, &QPushButton::clicked, this, [this] { ChooseSubjBtnClick(); });
    QObject::connect(ResultDocBtn, &QPushButton::clicked, this, [this] { ResultDocBtnClick(); });
    QObject::connect(ResultDocDelBtn, &QPushButton::clicked, this, [this] {
        if (!ResultDocDelBtn->isEnabled())
            return;
        services::ClearDocLink(CDS, QStringLiteral("ResultDocs_ID"), QStringLiteral("ResultNDoc"), QStringLiteral("ResultDDoc"));
        // ResultDocBtn and ResultDocDelBtn depend on the link that has just been cleared.
        ReInitCanCard(false);
    });
    // the register list offers the registers of the card's tree item; the form, category and duration books
    // those of the card's register, while they are down
    ReestrDBLEdit->SetPopupHooks([this] { NarrowReestrList(true); }, [this] { NarrowReestrList(false); });
    // The hooks run long after this loop has ended, so they hold their own copy of e. The register
    // is asked for when the list opens, so a changed register shows its own entries.
    for (ui::TOrmelDBLookupComboBox* e : {FormDBLEdit, KatDBLEdit, PlanDurationDBLEdit})
        e->SetPopupHooks(
            [this, e] { services::NarrowLookup(e, CDS, OrmelProperties().Reestr()); }, [e] { services::WidenLookup(e); });
    // The register decides the default form, the plan year and the entries of the narrowed lists,
    // so it may be exchanged but not emptied.
    ReestrDBLEdit->OnValidate = [](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (AValid && (AValue.IsEmptyOrNull() || AValue.AsString().trimmed().isEmpty())) {
            AValid = false;
            AError = QStringLiteral("Реестр обязательно должен быть указан!");
        }
    };
    QObject::connect(SubjCardBtn, &QPushButton::clicked, this, [this] {
        if (const int id = IntOf(CDS, "Subj_ID"); id != 0)
            services::ShowObjectCardForView(id);
    });
    QObject::connect(SubjTelBtn, &QPushButton::clicked, this, [this] {
        if (const int id = IntOf(CDS, "Subj_ID"); id != 0)
            services::ShowUrFizTel(id, IsEditMode() ? 2 : 1);
    });
    // a typed subject code must name a subject: the card takes its name, tax number and address
    SubjIDDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        // A value already refused keeps the error it has.
        if (!AValid)
            return;
        const QString code = AValue.IsEmptyOrNull() ? QString() : AValue.AsString().trimmed();
        if (code.isEmpty()) {
            AValid = false;
            AError = QStringLiteral("Субъект проверки обязательно должен быть указан!");
            return;
        }
        bool number = false;
        const int id = code.toInt(&number);
        // The cheap tests come first, so the subject is looked up and the row touched just for a
        // positive whole number. "12a" and "-3" are refused without a query; "57" is refused when
        // SetSubject finds no such subject.
        if (!number || id <= 0 || !SetSubject(id)) {
            AValid = false;
            AError = QStringLiteral("Для отмены нажмите ESC!");
            return;
        }
        AValue = Variant(int32_t(id));
    };
    // FieldChanged writes further fields, and those writes raise this event again. The flag ends
    // the nested calls at once, so a field set there doesn't set off its own followers. A call
    // without a field, and changes outside edit mode, are passed over.
    DS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField || FFieldFollowing || !IsEditMode())
            return;
        FFieldFollowing = true;
        // An exception must not leave the flag set, or the card would stop following its fields
        // until it is closed.
        try {
            FieldChanged(AField->FieldName());
        } catch (...) {
            FFieldFollowing = false;
            throw;
        }
        FFieldFollowing = false;
    };
    for (ui::TOrmelDBMemo* m : {DescriptDBMemo, ResultTextDBMemo, PrimDBMemo})
        ui::EditDBMemoOnDoubleClick(*m, QStringLiteral("Текст"));
}

// Carries a change of one field over to those that depend on it. Field names are compared without
// regard to case. Since nested events are held back by the caller, each branch has to write all
// that its change requires.
void TzkMainCardFrm::FieldChanged(const QString& AField)
{
    if (AField.compare(QLatin1String("BegDat"), Qt::CaseInsensitive) == 0
        || AField.compare(QLatin1String("EndDat"), Qt::CaseInsensitive) == 0
        || AField.compare(QLatin1String("zkSpResult_ID"), Qt::CaseInsensitive) == 0) {
        // the actual dates and the result move the state at once, in either direction
        const int state = InspectionState(DayOf(CDS, "BegDat"), DayOf(CDS, "EndDat"), IntOf(CDS, "zkSpResult_ID"));
        // Written just when it differs. Clearing EndDat on an inspection with a start and no
        // result takes the state from 3 back to 2.
        if (state != IntOf(CDS, "zkSpState_ID"))
            SetInt(CDS, "zkSpState_ID", state);
    } else if (AField.compare(QLatin1String("PlanBegDat"), Qt::CaseInsensitive) == 0) {
        // The month follows the planned start. Clearing the date leaves the month, and UpdateHints
        // then shows that month in place of the day.
        if (const double day = DayOf(CDS, "PlanBegDat"); day != 0)
            SetInt(CDS, "SpMonth_ID", TDateTime(day).ToQDate().month());
    } else if (AField.compare(QLatin1String("zkSpReestr_ID"), Qt::CaseInsensitive) == 0) {
        // At this point the row holds the new register and the card's properties still hold the
        // former one. Both are needed below, so old must be read before SetReestr.
        const int old = OrmelProperties().Reestr(), chosen = IntOf(CDS, "zkSpReestr_ID");
        if (chosen == 0 || chosen == old)
            return;
        OrmelProperties().SetReestr(chosen);
        const Variant form = services::GetSQLValue(QStringLiteral("select DefZkSpForm_ID from zkSpReestr where ID = :R"),
            {{QStringLiteral("R"), Variant(int32_t(chosen))}});
        // Written as it comes from the book: the new register's default form replaces the chosen
        // one.
        CDS->FieldByName(QStringLiteral("zkSpForm_ID")).SetValue(form);
        // The year is worked out again when both registers are plans, because their open plans can
        // be for different years. In any other move it stays as it is.
        if (IsPlanReestr(old) && IsPlanReestr(chosen))
            SetInt(CDS, "Year", PlanYearOf(chosen));
    } else if (AField.compare(QLatin1String("Subj_ID"), Qt::CaseInsensitive) == 0
        || AField.compare(QLatin1String("SubjName"), Qt::CaseInsensitive) == 0) {
        UpdateHints();
    }
}

// A plan register lies under either of two tree items. WithinItem answers false for an item that
// is missing from the tree, so a tree with just one of them works as well. Register 0 is never a
// plan.
bool TzkMainCardFrm::IsPlanReestr(int AReestr)
{
    return AReestr != 0 && (WithinItem(AReestr, "rMZKPlanAll") || WithinItem(AReestr, "rMIKPlanAll"));
}

// Plans with state 1 count as open, and the latest of them decides: open plans for 2024 and 2025
// give 2025. With no open plan the query yields 0, which GetPlanYear turns into the year after the
// current one.
int TzkMainCardFrm::PlanYearOf(int AReestr)
{
    const bool plan = IsPlanReestr(AReestr);
    const int planYear = plan
        ? services::GetSQLInt(QStringLiteral("select max(Year) from zkPlan where zkSpReestr_ID = :R and zkSpPlanState_ID = 1"),
            {{QStringLiteral("R"), Variant(int32_t(AReestr))}})
        : 0;
    return GetPlanYear(plan, planYear, TDateTime::Today().ToQDate().year());
}

// Reads the subject before it touches the row, so an unknown ID returns false and leaves the card
// unchanged. The name, tax number and address are copied along with the ID, and a year still
// missing is filled in. Typing, choosing and opening from another card all come through here.
bool TzkMainCardFrm::SetSubject(int ASubjID)
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return false;
    const auto row = services::ReadRows(
        QStringLiteral("select u.FullName, u.INN, cast(left(RepGetAdrStrEx(u.ID, 0, 0), 2048) as varchar(2048)) as Adr, "
                       "r.zkSpReestr_ID from UrFiz u left join SpReestr r on r.ID = u.SpReestr_ID where u.ID = :ID"),
        {{QStringLiteral("ID"), Variant(int32_t(ASubjID))}});
    if (!row || !row->Active() || row->IsEmpty())
        return false;
    EditRecord(CDS);
    SetInt(CDS, "Subj_ID", ASubjID);
    for (const auto& [field, from] : {std::pair {"SubjName", "FullName"}, {"SubjINN", "INN"}, {"SubjAdr", "Adr"}})
        if (db::TField* f = CDS->FindField(QString::fromLatin1(field)))
            f->SetValue(row->FieldByName(QString::fromLatin1(from)).Value());
    // A year that is already there, whether typed or set by InitNewRecord, is kept.
    if (IntOf(CDS, "Year") == 0) {
        if (IsPlanReestr(OrmelProperties().Reestr())) {
            // the earliest open plan of the control register the subject's own register is tied to
            const int subjectReestr = IntOf(row.get(), "zkSpReestr_ID");
            // Here the earliest open plan is taken, unlike in PlanYearOf: open plans for 2025 and
            // 2026 give 2025. A subject whose register is tied to no control register, or to one
            // without an open plan, leaves the year empty.
            const int year = subjectReestr == 0
                ? 0
                : services::GetSQLInt(
                    QStringLiteral("select min(Year) from zkPlan where zkSpReestr_ID = :R and zkSpPlanState_ID = 1"),
                    {{QStringLiteral("R"), Variant(int32_t(subjectReestr))}});
            if (year != 0)
                SetInt(CDS, "Year", year);
        } else
            SetInt(CDS, "Year", TDateTime::Today().ToQDate().year());
    }
    ReInitCanCard(false);
    return true;
}

void TzkMainCardFrm::ChooseSubjBtnClick()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty() || !ChooseSubjBtn->isEnabled())
        return;
    // The list hands its choice back through a shared record that can still hold an earlier one.
    // Without this reset, closing the list without choosing could apply that old subject to the
    // card.
    services::SprChoice().Choose = false;
    services::ShowUrFizSpis(
        services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), IntOf(CDS, "Subj_ID"), true, QString(), QString());
    if (const services::tSprCommonRecord& c = services::SprChoice(); c.Choose && c.ID != 0)
        SetSubject(c.ID);
}

// The register book is shared, so it may be filtered just while the list is down. The first call
// stores the book's filter and sets the card's own; the second puts the stored one back.
// FReestrListNarrowed keeps the two calls paired.
void TzkMainCardFrm::NarrowReestrList(bool ANarrow)
{
    db::TDataSet& list = services::RefBookDataSet(QStringLiteral("zkSpReestrCDS"));
    if (!ANarrow) {
        // Without a preceding narrowing there is no stored filter, and restoring would overwrite
        // the book's own.
        if (FReestrListNarrowed) {
            list.SetFilter(FReestrListFilter);
            list.SetFiltered(FReestrListFiltered);
        }
        FReestrListNarrowed = false;
        return;
    }
    const services::TReestrMenuItem* item = ReestrItemOfArg(OrmelProperties().ReestrMenuID);
    // A menu item without registers gives nothing to narrow by, so the full list is offered. A
    // second narrowing must not run either: it would store the narrowed filter as the original
    // one.
    if (!item || item->ReestrIDList.empty() || FReestrListNarrowed)
        return;
    FReestrListFilter = list.Filter();
    FReestrListFiltered = list.Filtered();
    FReestrListNarrowed = true;
    list.SetFilter(services::BuildReestrIDWhere(item->ReestrIDList, QStringLiteral("ID"), false));
    list.SetFiltered(true);
}

void TzkMainCardFrm::ResultDocBtnClick()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty() || !ResultDocBtn->isEnabled())
        return;
    services::TChooseDocument a;
    a.Owner = CDS;
    a.Master = CDS;
    a.Reestr = OrmelProperties().Reestr();
    // Replacing the document takes edit mode and the curator's rights. In other cases the window
    // still opens on the linked document, but with choosing switched off.
    a.Choose = IsEditMode() && IsCuratorOrAdmin();
    a.InitID = IntOf(CDS, "ResultDocs_ID");
    a.IDField = QStringLiteral("ResultDocs_ID");
    a.NumberField = QStringLiteral("ResultNDoc");
    a.DateField = QStringLiteral("ResultDDoc");
    a.EditMode = Mode();
    a.Docs = Documents();
    services::ChooseDocument(a);
    // The link may have been set or changed, and with it the state of the two document buttons.
    ReInitCanCard(false);
}

// Fills a new inspection from the card it was opened from. Without such a card, an open row in it
// or an ID there, the inspection stays as InitNewRecord left it.
void TzkMainCardFrm::TakeParentRecord()
{
    auto* parent = ParentCard.data();
    db::TDataSet* record = parent ? parent->CDS : nullptr;
    if (!record || !record->Active() || record->IsEmpty())
        return;
    const int parentID = IntOf(record, "ID");
    if (parentID == 0)
        return;
    // The subject's card is recognised by its object name. If that name changed, its ID would be
    // handled as an object's in the steps below.
    if (parent->objectName() == QLatin1String("UrFizCardFrm")) {
        SetSubject(parentID);
        return;
    }
    // a plot or premises: its tenant, else its owner today; the object itself is the first one inspected
    int subject = 0;
    if (const db::TField* ar = record->FindField(QStringLiteral("ArID")); ar && !ar->IsNull())
        subject = ar->AsInteger();
    if (subject == 0) {
        // The parent fills its pages when they are first shown, so its owners may not be loaded
        // yet. They are loaded here if that card can hold such a detail; without them the lookup
        // below would have no rows to search.
        if (!forms::CardDetailDataSet(*parent, QStringLiteral("Owners"))
            && forms::CardCanEmbedDetailForm(*parent, QStringLiteral("Owners")))
            forms::CardInitDetailForm(*parent, QStringLiteral("Owners"));
        const int ownerType = services::SprIDByWorkName(QStringLiteral("SpOwnerType"), QStringLiteral("Owner"));
        const Variant owner = forms::CardGetDataSetValue(*parent, QStringLiteral("Owners"), QStringLiteral("SpOwner_ID"),
            QStringLiteral("SpOwnerType_ID = ") + QString::number(ownerType), TDateTime::Today());
        subject = owner.IsEmptyOrNull() ? 0 : owner.AsInteger();
    }
    if (subject != 0)
        SetSubject(subject);
    // The object is added through the detail window on the Obj page, which must exist first. It is
    // then found among the page's widgets by its interface and its CDS_ dataset, and the loop ends
    // after the first match so that the object goes in once.
    InitDetailForm(QStringLiteral("Obj"));
    for (QWidget* w : ObjTab->findChildren<QWidget*>())
        if (auto* objects = dynamic_cast<datasets::IOwningWindow*>(w); objects && objects->DataSet(QStringLiteral("CDS_"))) {
            objects->SetValue(QStringLiteral("AddObj"), Variant(int32_t(parentID)));
            break;
        }
}

// Gathers details the card has little room for into tooltips: the subject's tax number and address
// on the subject editors, the planning and the notice on the result and the note. They are texts
// fixed at this moment, so it has to run again when the data change.
void TzkMainCardFrm::UpdateHints()
{
    const QString crlf = QStringLiteral("\r\n");
    SubjIDDBEdit->setToolTip(
        QStringLiteral("ИНН: ") + TextOf(CDS, "SubjINN") + crlf + QStringLiteral("Адрес: ") + TextOf(CDS, "SubjAdr"));
    SubjNameDBEdit->setToolTip(SubjIDDBEdit->toolTip());
    auto dateText = [this](const char* AField) {
        const double day = DayOf(CDS, AField);
        return day == 0 ? QString() : TDateTime(day).ToQDate().toString(QStringLiteral("dd.MM.yyyy"));
    };
    // A key of 0 and an entry without a name both give an empty text, so the hint keeps its line
    // and shows nothing after the colon.
    auto lookupText = [this](const char* ATable, const char* AKeyField, const char* ANameField) {
        const int id = IntOf(CDS, AKeyField);
        if (id == 0)
            return QString();
        const Variant v = services::SprValue(QString::fromLatin1(ATable), id, QString::fromLatin1(ANameField));
        return v.IsEmptyOrNull() ? QString() : v.AsString();
    };
    // The exact day is preferred. If PlanBegDat is empty and SpMonth_ID is 5, the line shows the
    // name the book gives month 5.
    QString planBeg = dateText("PlanBegDat");
    if (planBeg.isEmpty())
        planBeg = lookupText("SpMonth", "SpMonth_ID", "Name");
    const QString hint = QStringList {QStringLiteral("Инспектор: ") + KuratorInspectorName(IntOf(CDS, "Inspector_ID")),
        QStringLiteral("Планируемое начало: ") + planBeg, QStringLiteral("Планируемое окончание: ") + dateText("PlanEndDat"),
        QStringLiteral("Срок проведения: ") + lookupText("zkSpPlanDuration", "zkSpPlanDuration_ID", "Name"),
        QStringLiteral("Вид отправки уведомления: ") + lookupText("zkSpNoticeType", "zkSpNoticeType_ID", "Name"),
        QStringLiteral("Дата отправки уведомления: ") + dateText("NoticePostDat"),
        QStringLiteral("Дата вручения уведомления: ") + dateText("NoticeHandingDat")}
                             .join(crlf);
    ResultDBLEdit->setToolTip(hint);
    PrimDBMemo->setToolTip(hint);
}

QString TzkMainCardFrm::KuratorInspectorName(int AUserID) const
{
    if (AUserID == 0)
        return QString();
    db::TDataSet& users = services::RefBookDataSet(QStringLiteral("rUsersCDS"));
    QString name;
    services::GetFieldTextByID(&users, AUserID, QStringLiteral("FullName"), name);
    return name;
}

TzkMainCardFrm::~TzkMainCardFrm()
{
    // The view is detached while the dataset still exists, so that no view is left pointing to it
    // while the card's parts are being destroyed.
    CrossOrgGrid->ActiveView()->SetDataSet(nullptr);
}

void TzkMainCardFrm::AddCrossOrgBtnClick()
{
    if (!CrossOrgCDS || !AddCrossOrgBtn->isEnabled())
        return;
    // The chooser works on this same dataset, so a row still being edited is posted before it is
    // handed over.
    if (CrossOrgCDS->State() == db::dsEdit || CrossOrgCDS->State() == db::dsInsert)
        CrossOrgCDS->Post();
    services::OpenServiceWindow(
        QStringLiteral("TzkChooseCrossOrgFrm"), {{"MainID", IntOf(CDS, "ID")}, {"CrossOrg", CrossOrgCDS}});
    // DelCrossOrgBtn depends on whether there are rows, which the chooser may have changed.
    AfterReInitCanCard(false);
}

void TzkMainCardFrm::DelCrossOrgBtnClick()
{
    if (CrossOrgCDS && CrossOrgCDS->Active() && !CrossOrgCDS->IsEmpty() && DelCrossOrgBtn->isEnabled())
        CrossOrgCDS->Delete();
    AfterReInitCanCard(false);
}

// As with the queue card, the row must already be the requested record. Params is passed on
// because it can name a stage to show.
bool TzkMainCardFrm::ObjectCard(int ObjID, int, int ReestrMenuID, int Mode, db::TDataSet* Row, Variant Params)
{
    if (!Row || !Row->Active() || Row->IsEmpty() || IntOf(Row, "ID") != ObjID)
        return false;
    return Init(Row, ReestrMenuID, Mode, false, Params, Variant::Null());
}

bool TzkMainCardFrm::Init(db::TDataSet* InitCDS, int RM, int Mode, bool ReInit, Variant Params, Variant)
{
    // The stage to show is taken from the parameters while none is known yet. After it has been
    // shown the field holds -1, so a repeated Init doesn't read it again.
    if (FShowEtapID == 0) {
        const Variant stage = services::GetCardParamValue(QStringLiteral("ShowEtapID"), services::CardParamsOf(Params));
        FShowEtapID = stage.IsEmptyOrNull() ? 0 : stage.AsInteger();
    }
    TCardInit init;
    init.CDS = InitCDS;
    // An existing record, or one being copied, keeps its own register; a new one takes the first
    // register of the menu item. The hooks read it later as the card's register, and narrowing,
    // default form and plan year follow from it.
    init.Reestr
        = Mode == 3 || !InitCDS || IntOf(InitCDS, "zkSpReestr_ID") == 0 ? ReestrOfItem(RM) : IntOf(InitCDS, "zkSpReestr_ID");
    init.Mode = Mode;
    init.ReestrMenuID = RM;
    init.ReInit = ReInit;
    return InitCard(init);
}

QString TzkMainCardFrm::CardCaption() const
{
    switch (Mode()) {
    case 2: return QStringLiteral("Изменение карточки проверки");
    case 3:
    case 4: return QStringLiteral("Добавление карточки проверки");
    default: return QStringLiteral("Карточка проверки");
    }
}

// Decides who may change the inspection: a grand administrator, whoever is adding it, and the
// curator. Without services there is no user to compare with, and the answer is true. The curator
// is taken from a remembered value, not from the field as it stands during editing.
bool TzkMainCardFrm::IsCuratorOrAdmin() const
{
    if (!services::HasServices())
        return true;
    const auto& svc = services::Services();
    if (svc.UserGrandAdmin)
        return true;
    // a new inspection is the adding user's own
    if (Mode() == 3 || Mode() == 4)
        return true;
    // a curator who hands the inspection on in the card stays its curator until the card is saved
    if (const int id = IntOf(CDS, "ID"); Mode() == 1 || id != FStoredCuratorOf) {
        // The curator is read again in mode 1 or when the card shows another record. Suppose user
        // 5 is the curator and enters 8 while editing: the remembered value stays 5, so the save
        // is still allowed. Back in mode 1 the next call reads 8, and user 5 may no longer edit.
        FStoredCuratorOf = id;
        FStoredCurator = IntOf(CDS, "Kurator_ID");
    }
    return FStoredCurator == svc.UserID;
}

// Gives a new inspection its starting values. The register comes first, since year, form and
// period are worked out from it, and without a register the form and the period stay empty.
void TzkMainCardFrm::InitNewRecord()
{
    const int reestr = OrmelProperties().Reestr();
    if (reestr != 0)
        SetInt(CDS, "zkSpReestr_ID", reestr);
    SetInt(CDS, "Year", PlanYearOf(reestr));
    // the register's own default form, none when the register has no row of its own
    CDS->FieldByName(QStringLiteral("zkSpForm_ID"))
        .SetValue(reestr == 0 ? Variant::Null()
                              : services::GetSQLValue(QStringLiteral("select DefZkSpForm_ID from zkSpReestr where ID = :R"),
                                  {{QStringLiteral("R"), Variant(int32_t(reestr))}}));
    if (const int period = GetPlanPeriod(reestr); period != 0)
        SetInt(CDS, "SpPeriod_ID", period);
    SetInt(CDS, "zkSpState_ID", 1);
    // the first category, none when the book has no category at all; the first duration
    CDS->FieldByName(QStringLiteral("zkSpKat_ID"))
        .SetValue(!services::HasServices() || services::GetSQLInt(QStringLiteral("select count(*) from zkSpKat")) > 0
                ? Variant(int32_t(1))
                : Variant::Null());
    SetInt(CDS, "zkSpPlanDuration_ID", 1);
    if (services::HasServices()) {
        // The adding user starts as curator, inspector and author. The curator matters beyond the
        // display: once the card is saved, IsCuratorOrAdmin goes by it.
        SetInt(CDS, "Kurator_ID", services::Services().UserID);
        SetInt(CDS, "Inspector_ID", services::Services().UserID);
        SetInt(CDS, "AddUser_ID", services::Services().UserID);
    }
    if (db::TField* f = CDS->FindField(QStringLiteral("AddDat")))
        f->SetAsDateTime(TDateTime::Now());
}

// Finds the plan period for a new inspection in two steps: first the period's number within the
// configured type, then the ID of that period. The result is 0 for a register outside the plan
// item, for one that doesn't use periods and when no period fits; the caller then leaves the field
// unset.
int TzkMainCardFrm::GetPlanPeriod(int AReestr)
{
    if (AReestr == 0 || !WithinItem(AReestr, "rMZKPlanAll") || !services::ShowZkPlanPeriodControls(nullptr, nullptr, AReestr))
        return 0;
    const int type = services::ReadConstValue(QStringLiteral("zkPlanSpPeriodTypeID"), QStringLiteral("0"), true).toInt();
    const Variant r = Variant(int32_t(AReestr)), t = Variant(int32_t(type));
    // Takes the highest period within the latest open year, not the highest of all years. With
    // open plans for period 4 of 2024 and periods 1 and 2 of 2025 the result is 2. R and R2 carry
    // the same register, one for each place in the text.
    int number = services::GetSQLInt(
        QStringLiteral("select max(NumPeriod) from zkPlan where zkSpReestr_ID = :R and zkSpPlanState_ID = 1 "
                       "and Year = (select max(Year) from zkPlan where zkSpReestr_ID = :R2 and "
                       "zkSpPlanState_ID = 1)"),
        {{QStringLiteral("R"), r}, {QStringLiteral("R2"), r}});
    if (number == 0) {
        const Variant month = Variant(int32_t(TDateTime::Today().ToQDate().month()));
        // Without an open plan the period containing the current month is taken. If period 1
        // covers months 1 to 3 and period 2 covers months 4 to 6, May gives 2; where periods
        // overlap, the lowest number wins.
        number = services::GetSQLInt(
            QStringLiteral("select min(NumPeriod) from SpPeriod where SpPeriodType_ID = :T and BegMes <= :M and EndMes >= :M2"),
            {{QStringLiteral("T"), t}, {QStringLiteral("M"), month}, {QStringLiteral("M2"), month}});
    }
    if (number == 0)
        return 0;
    // the period is looked up by its ID: its number within the type names it
    return services::GetSQLInt(QStringLiteral("select min(ID) from SpPeriod where SpPeriodType_ID = :T and NumPeriod = :N"),
        {{QStringLiteral("T"), t}, {QStringLiteral("N"), Variant(int32_t(number))}});
}

void TzkMainCardFrm::AfterInit()
{
    // the co-executors are rows of their own, saved with the card
    if (!CrossOrgCDS)
        CrossOrgCDS = CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("zkCrossOrgCDS")),
            QStringLiteral("CrossOrg"), this, true, true, true, Mode(), false);
    if (CrossOrgCDS) {
        // The dataset is created once but opened on each pass, so a repeated Init of the same
        // window shows the co-executors of the current record.
        services::OpenDataSetWithParam(CrossOrgCDS, Variant(int32_t(IntOf(CDS, "ID"))), QStringLiteral("ID"), true);
        forms::ApplyListDecl(
            {.Columns = {{"Name", QStringLiteral("Наименование"), 60}}}, *CrossOrgGrid->ActiveView(), *CrossOrgCDS);
        CrossOrgGrid->ActiveView()->SetDataSet(CrossOrgCDS);
    }
    // This applies to mode 3 alone: a copy gets neither the automatic stages nor the data of the
    // card it was opened from.
    if (Mode() == 3) {
        AddAutomaticStages();
        TakeParentRecord();
    }
    // the claims of inspections are shown to those who may view the claims of land control
    bool perRecord = false;
    PageControl->setTabVisible(PageControl->indexOf(IskTab),
        !services::HasServices() || services::CheckUserRights(nullptr, 20, 1, QStringLiteral("Isk"), 0, false, perRecord, false));
    // Comes last, because the stage rows have to be in place before one of them can be shown.
    ShowAskedStage();
}

// The stage page is normally filled when it is first shown, so its window is created here if
// necessary. The first widget on the page that has the owning-window interface supplies the rows;
// null means the page has no such window.
db::TDataSet* TzkMainCardFrm::StageRows()
{
    InitDetailForm(QStringLiteral("Etap"));
    for (QWidget* w : EtapTab->findChildren<QWidget*>())
        if (auto* o = dynamic_cast<datasets::IOwningWindow*>(w))
            return o->DataSet(QStringLiteral("CDS_"));
    return nullptr;
}

// Opens the card on the stage its opener asked for. A stage that isn't found keeps its ID in the
// field, so the next AfterInit tries again.
void TzkMainCardFrm::ShowAskedStage()
{
    if (FShowEtapID <= 0)
        return;
    const Variant stage {int32_t(FShowEtapID)};
    db::TDataSet* rows = StageRows();
    // a stage of another inspection leaves the page as it is
    if (!rows || !rows->Active() || !rows->Locate(QStringLiteral("ID"), stage))
        return;
    PageControl->setCurrentWidget(EtapTab);
    // the page's first showing must not move the row away from the stage
    rows->Locate(QStringLiteral("ID"), stage);
    // The value is -1 and not 0, since Init reads the parameter again whenever it finds 0. With 0
    // a repeated Init would pull the user back to the stage page.
    FShowEtapID = -1;
}

void TzkMainCardFrm::AddAutomaticStages()
{
    // the stages the register's book creates for every inspection, in the book's order
    datasets::IOwningWindow* stages = nullptr;
    // Has to come before the search below: this call creates the stage window the loop looks for.
    db::TDataSet* rows = StageRows();
    for (QWidget* w : EtapTab->findChildren<QWidget*>())
        if (auto* o = dynamic_cast<datasets::IOwningWindow*>(w); o && !stages)
            stages = o;
    // Both are needed: the window to add a stage and its rows to fill it.
    if (!rows || !stages)
        return;
    auto book = services::CreateTempDataSet(
        QStringLiteral("select ID from zkSpEtap where zkSpReestr_ID = :R and CreationMode = 1 order by SortOrder, ID"), true);
    book->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("R")).SetValue(Variant(int32_t(OrmelProperties().Reestr())));
    book->Open();
    for (book->First(); !book->Eof(); book->Next()) {
        // A stage is added through the window's own button, so it passes through the same steps as
        // one added by hand. Whether that worked shows in the dataset's state: if no row is open
        // afterwards, the loop stops, because the next line would write into a row that isn't new.
        stages->PressButton(QStringLiteral("AddBtn"));
        if (rows->State() != db::dsInsert && rows->State() != db::dsEdit)
            break;
        rows->FieldByName(QStringLiteral("zkSpEtap_ID")).SetValue(book->FieldByName(QStringLiteral("ID")).Value());
        rows->Post();
    }
    rows->First();
}

void TzkMainCardFrm::AfterReInitCanCard(bool)
{
    // Two separate conditions meet here: the card's mode and the user's right to this inspection.
    const bool editable = IsEditMode() && IsCuratorOrAdmin();
    ChooseSubjBtn->setEnabled(editable);
    const bool resultDoc = IntOf(CDS, "ResultDocs_ID") != 0;
    // In viewing the button stays on if a document is linked, so that it can still be looked at.
    ResultDocBtn->setEnabled(IsEditMode() || resultDoc);
    ResultDocDelBtn->setEnabled(editable && resultDoc);
    SubjCardBtn->setEnabled(IntOf(CDS, "Subj_ID") != 0);
    SubjTelBtn->setEnabled(IntOf(CDS, "Subj_ID") != 0);
    UpdateHints();
    AddCrossOrgBtn->setEnabled(editable && CrossOrgCDS);
    DelCrossOrgBtn->setEnabled(editable && CrossOrgCDS && CrossOrgCDS->Active() && !CrossOrgCDS->IsEmpty());
    // the rights of someone else's inspection leave it to be read: the editors say so, nothing typed is lost
    if (IsEditMode() && !IsCuratorOrAdmin()) {
        // Goes through the components built from the declaration, so an editor added there later
        // is covered without a change here. Widgets that aren't data editors keep their own state.
        for (const TBuiltComponent& c : Built().Components)
            if (auto* e = dynamic_cast<ui::TOrmelDataEditor*>(c.Widget))
                e->SetReadOnly(true);
        SaveBtn->setEnabled(false);
    }
    // Also holds in viewing, where it keeps the user from starting to edit or deleting someone
    // else's inspection.
    if (!IsCuratorOrAdmin()) {
        EditBtn->setEnabled(false);
        DelBtn->setEnabled(false);
    }
}

// Asks before changing the state, whereas FieldChanged sets it directly. A difference at this
// point therefore means that the state was picked by hand or was already stored that way, and
// "Нет" keeps it.
void TzkMainCardFrm::UpdateCardState()
{
    const int state = InspectionState(DayOf(CDS, "BegDat"), DayOf(CDS, "EndDat"), IntOf(CDS, "zkSpResult_ID"));
    if (state == IntOf(CDS, "zkSpState_ID"))
        return;
    // If the book has no name for the state, the question shows its number.
    const Variant name = services::SprValue(QStringLiteral("zkSpState"), state, QStringLiteral("Name"));
    if (ui::MessageDlgButtons(QStringLiteral("Изменить состояние карточки на \"")
                + (name.IsEmptyOrNull() ? QString::number(state) : name.AsString().toUpper()) + QStringLiteral("\"?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1)
        != 1)
        return;
    EditRecord(CDS);
    SetInt(CDS, "zkSpState_ID", state);
}

// Returning true means that the card may leave editing, which also covers the case where nothing
// was changed. False keeps it in its mode.
bool TzkMainCardFrm::Save()
{
    if (!CDS)
        return false;
    // Tests the same right by which AfterReInitCanCard disables the button, so a call that doesn't
    // come from the button is refused as well.
    if (!IsCuratorOrAdmin()) {
        ui::ShowErrorMsg(QStringLiteral("Изменять карточку проверки может только её куратор!"));
        return false;
    }
    // Text in the focused editor reaches the row when its editing ends. This must come before the
    // post and the test for changes, or the last entry would be overlooked.
    ui::FinishFocusedEditing(*this);
    PostCDS();
    // nothing changed: nothing to save
    if (!IsChangeCard())
        return true;
    // a state chosen by hand stays unless the user takes the one the dates and the result give
    UpdateCardState();
    if (services::HasServices() && (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert)) {
        SetInt(CDS, "ChangeUser_ID", services::Services().UserID);
        if (db::TField* f = CDS->FindField(QStringLiteral("ChangeDat")))
            f->SetAsDateTime(TDateTime::Now());
    }
    // UpdateCardState may have opened the row again after the first post, and CardSave must find
    // it posted.
    PostCDS();
    return CardSave(*this);
}

void TzkMainCardFrm::SaveBtnClick()
{
    if (!SaveBtn->isVisible() || !SaveBtn->isEnabled())
        return;
    // Back in mode 1, the remembered curator is read anew, so a handover made in this edit takes
    // effect now.
    if (Save())
        SwitchMode(1);
}

} // namespace ormel::client::claims
