/*
 * Runs the card window of a land plot: it declares the editors, fills new and copied records,
 * checks edits and saves. Init keeps the caller's ids and hands over to the base card; AfterInit
 * hooks the field checks and takes a baseline of state, holders and numbering data. Hooked
 * validators refuse a change by throwing, and an accepted change of state or register is completed
 * when focus leaves its editor. The save button settles the register number before Save runs the
 * last checks, writes the card and renews the baseline. Services reach the card through an adapter
 * in the open-card slot.
 */
#include "client/objects/LandCardForm.h"

#include "client/forms/CardAdapter.h"
#include "client/forms/CardOperationHooks.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/QuickEntryHooks.h"
#include "client/forms/ReestrListForm.h"
#include "client/forms/ReestrNumbers.h"
#include "client/objects/CardForm.h"
#include "client/objects/FastAccessValidation.h"
#include "client/services/core/CheckSupport.h"

#include "client/forms/WindowRegistration.h"
#include "client/objects/CardAddress.h"
#include "client/objects/LandCardCommands.h"
#include "client/objects/NReestrForm.h"
#include "client/objects/PodReestrForm.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/core/Constants.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/MapLinks.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/leases/Numbering.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/Registers.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelDockSite.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <utility>

namespace ormel::client::objects {

ORMEL_REGISTER_WINDOW(TLandCardFrm, &TLandCardFrm::Init);

namespace {

using forms::IntOf;
using forms::TextOf;

using Self = TLandCardFrm;
using namespace forms;

// A setting that is not "Y" exactly counts as off, and "N" is passed as the fallback, so a
// database without the constant behaves as if the setting were off.
bool Yes(const char* AConst)
{
    return services::ReadConstValue(QString::fromLatin1(AConst), QStringLiteral("N"), true) == QLatin1String("Y");
}

// Gives the field's value from before the edit, with null as 0. The register check maps a null new
// value to 0 as well, so null to null compares as no change.
int OldInt(const db::TField& AField)
{
    const Variant v = AField.OldValue();
    return v.IsEmptyOrNull() ? 0 : v.AsInteger();
}

// the plot card as the service layer sees it, and the card behind it
class TLandCardAdapter : public forms::TCardFormAdapter<> {
public:
    // The main address comes in as a function, not a value, so it is looked up when a service asks
    // for it and follows edits made on the address page.
    TLandCardAdapter(TLandCardFrm& ACard, std::function<services::TAdrRec()> AOsnAdr)
        : TCardFormAdapter(ACard, services::TCardClass::LandCard, std::move(AOsnAdr))
    {
    }
    // The static cast holds because the constructor takes nothing but a TLandCardFrm.
    TLandCardFrm& Form() { return static_cast<TLandCardFrm&>(FCard); }
};

// the record dialogs reach the plot's right holders through their hook
const bool kOwnerRowsHooked = [] {
    // The variable exists for the side effect of its initializer, which runs at program start. The
    // handler already in the hook is moved into the capture before the new one replaces it, so the
    // handlers form a chain: a plot card is answered here, any other card goes to the earlier
    // handler, and null comes back when there is none.
    auto& rows = forms::CardOperationHooks().OwnerRows;
    rows = [other = std::move(rows)](services::ICard& ACard) -> db::TDataSet* {
        if (TLandCardFrm* card = TLandCardFrm::FromCard(&ACard))
            return card->GetOwnersCDS();
        return other ? other(ACard) : nullptr;
    };
    return true;
}();

} // namespace

// Built once, on the first call, and shared by all plot cards from then on. It therefore holds
// member bindings and texts but nothing that belongs to one card; what depends on the settings or
// the record is adjusted later, in AfterInit.
const TCardDecl& TLandCardFrm::Declaration()
{
    static const TCardDecl d = [] {
        TCardDecl c;
        c.StorageName = QStringLiteral("Карточка_ЗУ");
        c.MinWidth = 770;
        c.MinHeight = 610;
        c.HelpContext = 1;
        // Two form panels with a dock site between them. The quoted Latin names after the member
        // bindings are fields of the card's record, and the list names are the lookup sets the
        // editors choose from. IsNoRegCB and RosReestrInfoBtn start hidden, and AfterInit shows
        // them when their settings say so.
        c.MainTab = {
            Panel(ORMEL_MEMBER(Panel1), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(KodDBEdit), "ID", QStringLiteral("Код")).ReadOnly(),
                    Field(ORMEL_MEMBER(NKarDBEdit), "NKar", QStringLiteral("№ карточки")).OfKind(ui::TValueKind::vkMemo),
                    FieldWithButton(QStringLiteral("Площадь"), Field(ORMEL_MEMBER(SDbEdit), "S"),
                        WindowButton(ORMEL_MEMBER(actShowSquareForm))),
                    Field(ORMEL_MEMBER(StateDBLEdit), "SpState_ID", QStringLiteral("Состояние")).List("SpStateCDS").StateEditor(),
                    Group(QStringLiteral("Реестр"), TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(NReestrDbEdit), "NReestr").ReadOnly(),
                            DateField(ORMEL_MEMBER(DReestrDbEdit), "DReestr").ReadOnly(),
                            Button(ORMEL_MEMBER(NReestrBtn), QStringLiteral("№ в реестре")).ViewRight("NReestr"),
                        }),
                    Field(ORMEL_MEMBER(ReestrDBLEdit), "SpReestr_ID", QStringLiteral("Реестр/Тип")).List("SpReestrCDS"),
                    Row(QStringLiteral("Подреестр"),
                        {
                            Field(ORMEL_MEMBER(PodReestrDBLEditTree), "SpPodReestr_ID").List("SpReestrCDS").WithStretch(1),
                            // the periods of the sub-registers, the current one of which the editor shows
                            Button(ORMEL_MEMBER(actShowPodReestrForm), QStringLiteral("..."))
                                .ViewRight("PodReestr")
                                .WithHint(QStringLiteral("Открыть окно подреестров")),
                        }),
                    Panel(TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(JilStroyCheck), "JilStroy", QStringLiteral("ЖС")),
                            Field(ORMEL_MEMBER(IndJilStroyCheck), "IndJilStroy", QStringLiteral("ИЖС")),
                            Field(ORMEL_MEMBER(IsNoRegCB), "IsNoReg", QStringLiteral(" Не требует регистрации")).Hidden(),
                            Field(ORMEL_MEMBER(IsSMBusinessCB), "IsSMBusiness", QStringLiteral("СМП")),
                            Button(ORMEL_MEMBER(PictBtn), QStringLiteral("Фото")).ViewRight("Pict"),
                            Button(ORMEL_MEMBER(GISBtn), QStringLiteral("Карта (ГИС)")),
                        }),
                    Group(QStringLiteral("Кадастровый и условный номера"), TLayout::Form,
                        {
                            // the number's parts on one line: the quarter's area, the quarter, the plot's number
                            Row(QString(),
                                {
                                    Button(ORMEL_MEMBER(KvartalBtn), QStringLiteral("Кадастровый номер")),
                                    Field(ORMEL_MEMBER(AreaDBEdit), "Area").ReadOnly(),
                                    Field(ORMEL_MEMBER(KvartalDBLEdit), "SpKvartal_id", QStringLiteral("Квартал"))
                                        .List("SpKvartalCDS")
                                        .WithStretch(1),
                                    Field(ORMEL_MEMBER(KNumDBEdit), "KNum", QStringLiteral("Номер")),
                                    Button(ORMEL_MEMBER(ClearKNumBtn), QStringLiteral("Очистить")),
                                    Button(ORMEL_MEMBER(KNumPrimBtn), QStringLiteral("П")),
                                    Button(ORMEL_MEMBER(RosReestrInfoBtn), QStringLiteral("ПКК"))
                                        .WithHint(QStringLiteral("Показать на публичной карте"))
                                        .Hidden(),
                                }),
                            Field(ORMEL_MEMBER(KNumPrimMemo), "KNumPrim").Hidden(),
                            DateField(ORMEL_MEMBER(KNumDatDBEdit), "KNumDat", QStringLiteral("Присвоен")),
                            Custom(ORMEL_MEMBER(DocKNumEdit)),
                            Field(ORMEL_MEMBER(KadastrDBEdit), "Kadastr", QStringLiteral("Условный номер")),
                        }),
                    Row(QStringLiteral("Кадастровая стоимость"),
                        {
                            Field(ORMEL_MEMBER(CadastrCostDBEdit), "CadastrCost").WithStretch(1),
                            // the value of a coefficient, or of a cost: the window of its source
                            WindowButton(ORMEL_MEMBER(actShowCadastrCostForm)),
                            WindowButton(ORMEL_MEMBER(actShowCostForm)).Hidden(),
                        }),
                    FieldWithButton(QStringLiteral("Категория замель"),
                        Field(ORMEL_MEMBER(KatZemDBLEditTree), "SpKatZem_ID").List("SpKatZemCDS"),
                        Button(ORMEL_MEMBER(actShowKatZemForm), QStringLiteral("..."))
                            .ViewRight("KatZem")
                            .WithHint(QStringLiteral("Открыть в отдельном окне"))),
                }),
            DockSite(ORMEL_MEMBER(MainTabDockSite),
                {DockPanel(QStringLiteral("ObjDolja"), QStringLiteral("Объект, доли"), QStringLiteral("T_ObjDoljaFrm"))}),
            Panel(ORMEL_MEMBER(Panel3), TLayout::Form,
                {
                    Row(QStringLiteral("Землепользователь"),
                        {
                            Field(ORMEL_MEMBER(BalIDDbEdit), "BalZID"),
                            ChooseButton(ORMEL_MEMBER(actSelectZemPolzUrFizForm)),
                            Field(ORMEL_MEMBER(BalZNameDbEdit), "BalZName").ReadOnly().WithStretch(1),
                            WindowButton(ORMEL_MEMBER(actShowOwnersForm)),
                        }),
                    Field(ORMEL_MEMBER(ArIDDBEdit), "ArName", QStringLiteral("Арендатор/Пользователь")).ReadOnly(),
                    Field(ORMEL_MEMBER(ArSubjNameDbEdit), "ArName").ReadOnly(),
                    Field(ORMEL_MEMBER(DogStrEdit), "DogNum").ReadOnly(),
                    Row(QStringLiteral("Разрешенное использование"),
                        {
                            Field(ORMEL_MEMBER(DescriptDBEdit), "Descript").WithStretch(1),
                            ChooseButton(ORMEL_MEMBER(actDescript)),
                            // the description's values by period, in their own window
                            WindowButton(ORMEL_MEMBER(actShowClassificationForm)),
                        }),
                    FieldWithButton(QStringLiteral("Дополнительная информация"),
                        Field(ORMEL_MEMBER(OtherInfoDBEdit), "OtherInfo"), ChooseButton(ORMEL_MEMBER(actOtherInfo))),
                    Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
                    Panel(TLayout::Horizontal,
                        {
                            DateField(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("Включен")),
                            Field(ORMEL_MEMBER(CreateReasonDbLEdit), "SpCreateReason_ID"),
                            Button(ORMEL_MEMBER(CreateBtn), QStringLiteral("Включение")),
                            DateField(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("Исключен")).ReadOnly(),
                            Field(ORMEL_MEMBER(ArhReasonDBEdit), "SpArhReason_ID").ReadOnly(),
                            Button(ORMEL_MEMBER(ArhBtn), QStringLiteral("В архив")),
                            Button(ORMEL_MEMBER(HistBtn), QStringLiteral("История")).ViewRight("Hist"),
                            Button(ORMEL_MEMBER(AutoBtn), QStringLiteral("Операции")),
                            Button(ORMEL_MEMBER(UserOperBtn), QStringLiteral("Протокол")).Hidden(),
                        }),
                }),
        };
        // These values belong to the source plot alone, such as its register number, holders and
        // end date. AfterCopy cannot find the old end date in the new record for this reason and
        // takes it from the old values it is given.
        c.NotCopied = Names({"DocsIn_ID", "DocsOut_ID", "NReestr", "DReestr", "OldInKazna", "InKazna", "BalID", "BalName",
            "BalINN", "BalZID", "BalZName", "BalZINN", "SpHozVed_ID", "EndDat"});
        // The first name of an entry is the alias under which the rest of the code asks for the
        // window or its rows, for example SubForm("NReestr") or DetailDataSet("KatZem"). An alias
        // changed here has to change at those calls too, because a wrong one is a plain string and
        // the compiler won't notice.
        c.SubForms = SubFormsOf({{"NReestr", "T_NReestrFrm", "NReestr"}, {"PodReestr", "T_PodReestrFrm", "PodReestr"},
            {"KatZem", "T_KatZemFrm", "KatZem"}, {"Hist", "T_HistFrm", "Hist"}, {"Pict", "T_PictFrm", "Pict"},
            {"Changes", "T_ChangesFrm", ""}, {"Files", "T_FilesFrm", ""}});
        c.CopiedSubForms = Names({"PodReestr", "Pict", "Hist", "NReestr", "KatZem"});
        // a sub-plot is used as its parent plot is
        c.ParentDetailForms = Names({"LNazn"});
        return c;
    }();
    return d;
}

TLandCardFrm::TLandCardFrm(QWidget* AParent)
    : TCardForm(Declaration(), AParent)
{
    // Has to come before the connections below, which use the buttons and editors the declaration
    // binds to members.
    BuildForm();
    setObjectName(QStringLiteral("LandCardFrm"));
    Generator = QStringLiteral("Land");
    IsOwnerForm = true;
    QObject::connect(PictBtn, &QPushButton::clicked, this, [this] { PictBtnClick(); });
    QObject::connect(GISBtn, &QPushButton::clicked, this, [this] { GISBtnClick(); });
    QObject::connect(NReestrBtn, &QPushButton::clicked, this, [this] { NReestrBtnClick(); });
    InstallLandHistoryMenu(*this);
    // the values of the main tab may have changed in a page's rows meanwhile
    QObject::connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
        if (PageControl->currentWidget() == MainTab && CDS && CDS->Active())
            RefreshMainTab();
    });
    // The document is stamped after the inclusion window call returns, so the stamp works on the
    // card as that window left it.
    QObject::connect(CreateBtn, &QPushButton::clicked, this, [this] {
        CreateCreateFrm(true);
        StampCardInclusionDocument(*this);
    });
    QObject::connect(ArhBtn, &QPushButton::clicked, this, [this] { CreateArhFrm(true); });
    QObject::connect(ClearKNumBtn, &QPushButton::clicked, this, [this] { ClearKNumBtnClick(); });
    // The menu is filled each time it is about to open, not once here, so its entries can follow
    // the card's present mode and record.
    auto* operations = new QMenu(AutoBtn);
    QObject::connect(operations, &QMenu::aboutToShow, this, [this, operations] { FillLandOperationsMenu(*this, *operations); });
    AutoBtn->setMenu(operations);
    InstallKNumCommands(*this);
    // The editor is bound to the document's key and shows number and date from NDocKNum and
    // DDocKNum. DocKNumChoose passes the same three field names to the document chooser, so the
    // two places have to stay in step.
    DocKNumEdit->SetCaption(QStringLiteral("Документ"));
    DocKNumEdit->SetDataSource(DS);
    DocKNumEdit->SetDataField(QStringLiteral("DocsKNum_ID"));
    DocKNumEdit->NDocFieldName = QStringLiteral("NDocKNum");
    DocKNumEdit->DDocFieldName = QStringLiteral("DDocKNum");
    DocKNumEdit->ButtonOptions().OnChoiceClick = [this](QObject*) { DocKNumChoose(); };
    DocKNumEdit->ApplyButtonOptions();
    // The adapter is made before the slot takes it, since the slot gets a bare pointer while the
    // card keeps ownership. The address callback captures the card itself and must not be called
    // once the card is gone.
    FAsCard = std::make_unique<TLandCardAdapter>(*this, [this] { return GetOsnAdr(); });
    FOpenCardSlot.Take(services::OpenCards().LandCard, FAsCard.get());
}

// Null when there is no such window or it is of another class. Code that needs the window calls
// CreateNReestrFrm(false) first; the destructor and Save test for null instead, because a card
// whose number was never touched may have none.
T_NReestrFrm* TLandCardFrm::NReestrFrm()
{
    return dynamic_cast<T_NReestrFrm*>(SubForm(QStringLiteral("NReestr")));
}

T_PodReestrFrm* TLandCardFrm::PodReestrFrm()
{
    return dynamic_cast<T_PodReestrFrm*>(SubForm(QStringLiteral("PodReestr")));
}

// The order matters. The slot is released while the adapter still exists, then the reserved
// register number is given back while its window can still be found, and last the field validators
// are restored.
TLandCardFrm::~TLandCardFrm()
{
    FOpenCardSlot.Release();
    // a number reserved and never saved goes back, its hole kept for the next caller
    if (auto* f = NReestrFrm())
        ReleaseReestrCategoryNumLock(true, f, false);
    // The installed validators capture this card, while the fields belong to a dataset the card
    // was handed. Left in place, they would call into a destroyed card at the next change of the
    // field.
    for (const THookedField& h : FHooked)
        h.Field->OnValidate = h.Old;
}

// The names are in the genitive because CardCaption puts them after words such as "Карточка" or
// "Добавление". Register 20 in mode 2 gives "Изменение атрибутов Земельного участка". A register
// not listed gets the general wording.
QString TLandCardFrm::ObjectName(int AReestr)
{
    switch (AReestr) {
    case 15: return QStringLiteral("Долей ЗУ");
    case 20: return QStringLiteral("Земельного участка");
    case 82: return QStringLiteral("Земельного участка, доли");
    default: return QStringLiteral("объекта учета");
    }
}

// The ids are put into members first because InitNewRecord and Save read them from there. In mode
// 4 the register of the current row wins over the argument: with AReestr 20 and a row whose
// SpReestr_ID is 15, the card opens for register 15. An empty dataset or a null field leaves the
// argument in force.
bool TLandCardFrm::Init(db::TDataSet* CDS, db::TDataSet* OutCDS, int DATUMAddObjID, bool ReInit, int NewParentID, int NewMainID,
    int NewID, bool CanEditCard, bool ShowButtons, int AReestrMenuItem, int AReestr, int AMode)
{
    this->OutCDS = OutCDS;
    this->DATUMAddObjID = DATUMAddObjID;
    this->NewParentID = NewParentID;
    this->NewMainID = NewMainID;
    const bool empty = !CDS || !CDS->Active() || CDS->IsEmpty();
    int reestr = AReestr;
    if (AMode == 4 && !empty)
        if (const db::TField* r = CDS->FindField(QStringLiteral("SpReestr_ID")); r && !r->IsNull())
            reestr = r->AsInteger();
    forms::TCardInit init;
    init.CDS = CDS;
    init.Reestr = reestr;
    init.Mode = AMode;
    init.ReestrMenuID = AReestrMenuItem;
    init.CanEditCard = CanEditCard;
    init.ShowButtons = ShowButtons;
    init.ReInit = ReInit;
    init.NewID = NewID;
    // Cleared on each Init, so a card used again does not link its new plot to the outside record
    // of the one before: Save links whenever this text is not empty.
    ZEREV_ID.clear();
    return InitCard(init);
}

QWidget* TLandCardFrm::PluginOperationMenu() const
{
    return AutoBtn ? AutoBtn->menu() : nullptr;
}

// The treasury notice is added in modes 1, 2 and 7 alone, and when there is a current row to read
// it from. The const_cast is there because the properties accessor is not const; the register is
// just read.
QString TLandCardFrm::CardCaption() const
{
    const int mode = Mode();
    QString name = ObjectName(const_cast<TLandCardFrm*>(this)->OrmelProperties().Reestr());
    if ((mode == 1 || mode == 2 || mode == 7) && CDS && CDS->Active() && !CDS->IsEmpty())
        if (const db::TField* k = CDS->FindField(QStringLiteral("InKazna")); k && k->AsString() == QLatin1String("Y"))
            name += QStringLiteral(". ВНИМАНИЕ! ОБЪЕКТ В КАЗНЕ");
    if (mode == 2)
        return QStringLiteral("Изменение атрибутов ") + name;
    if (mode == 3 || mode == 4)
        return QStringLiteral("Добавление ") + name;
    return QStringLiteral("Карточка ") + name;
}

// Expects the record to have its ID already, since a plot opened without a main plot becomes its
// own main one. With ID 500 and NewMainID 0, Main_ID is 500; with NewMainID 300 it is 300. The
// treasury check on a state change relies on this equality to recognise a main plot.
void TLandCardFrm::InitNewRecord()
{
    db::TDataSet* ds = CDS;
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    // A field the dataset does not have is passed over, so the defaults work with a narrower
    // record too.
    auto set = [ds](const char* AField, const Variant& AValue) {
        if (db::TField* f = ds->FindField(QString::fromLatin1(AField)))
            f->SetValue(AValue);
    };
    set("Main_ID", Variant(int32_t(NewMainID != 0 ? NewMainID : id)));
    set("Parent_ID", NewParentID != 0 ? Variant(int32_t(NewParentID)) : Variant::Null());
    set("SpBase_ID", Variant(int32_t(services::Services().UserBaseID)));
    set("SpReestr_ID", Variant(int32_t(OrmelProperties().Reestr())));
    set("SpState_ID", Variant(int32_t(1)));
    if (services::ReadConstValue(QStringLiteral("LandSetBegDatToCurDate"), QStringLiteral("N"), true) == QLatin1String("Y"))
        set("BegDat", Variant(TDateTime::Today()));
    // The category needs a detail row besides the card's own field, so it is left to AfterInit.
    // That method lowers the flag and adds the row in mode 3 alone.
    FDefaultKatZemPending = true;
}

// Adds the default land category twice over, as a row of the KatZem detail and as the value in the
// card's record, and keeps the two in agreement. Nothing is added when no default is set or no key
// could be drawn.
void TLandCardFrm::AddDefaultKatZem()
{
    const int category = services::HasServices() ? services::SystemConsts().DefSpKatZemID : 0;
    if (category == 0)
        return;
    const int key = services::GetGenValue(QStringLiteral("KatZem"), true);
    if (key == 0)
        return;
    // Creates the window without showing it, since the rows looked up next come with it.
    CreateKatZemFrm(false);
    db::TDataSet* rows = DetailDataSet(QStringLiteral("KatZem"));
    if (!rows || !rows->Active())
        return;
    rows->Append();
    rows->FieldByName(QStringLiteral("ID")).SetAsInteger(key);
    rows->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(IntOf(CDS, "ID"));
    rows->FieldByName(QStringLiteral("SpKatZem_ID")).SetAsInteger(category);
    // If the row is refused it is cancelled and the method leaves before touching the card's
    // field. The field would otherwise name a category that has no row behind it.
    try {
        rows->Post();
    } catch (const std::exception&) {
        rows->Cancel();
        return;
    }
    // A field can be written only while its dataset is in edit or insert state, and the card may
    // be in neither by now.
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    CDS->FieldByName(QStringLiteral("SpKatZem_ID")).SetAsInteger(category);
    // Ties the category shown on the main tab to the row just added. AfterInit sets this id to 0
    // earlier on, so the call has to stay below that reset.
    KatZemFastAccessID = key;
}

// Sets the copy's dates from the source record's values. For a source in state 3 with an end date,
// the copy begins on the following day whatever LandSetBegDatToCurDate says: an end value of
// 45000.6 is floored to 45000 and gives 45001. Without an end date, or from another state, today
// is set if that setting is on; if not, BegDat stays as it is.
void TLandCardFrm::AfterCopy(const QHash<QString, Variant>& AOld)
{
    // the copy's dates: an archived plot goes on the day after it left, unless the plots begin today
    db::TDataSet* ds = CDS;
    const bool today
        = services::ReadConstValue(QStringLiteral("LandSetBegDatToCurDate"), QStringLiteral("N"), true) == QLatin1String("Y");
    db::TField* beg = ds->FindField(QStringLiteral("BegDat"));
    db::TField* arh = ds->FindField(QStringLiteral("SpArhReason_ID"));
    const Variant oldState = AOld.value(QStringLiteral("SpState_ID"));
    const Variant oldEnd = AOld.value(QStringLiteral("EndDat"));
    OldCDSState = oldState.IsEmptyOrNull() ? 0 : oldState.AsInteger();
    // The archive reason is cleared here because it is not in the NotCopied list, unlike the end
    // date and the outgoing document.
    if (OldCDSState == 3) {
        if (arh)
            arh->Clear();
        if (beg) {
            if (oldEnd.IsEmptyOrNull()) {
                if (today)
                    beg->SetValue(Variant(TDateTime::Today()));
            } else
                beg->SetValue(Variant(TDateTime(std::floor(oldEnd.AsDateTime().Value()) + 1)));
        }
    } else if (beg && today)
        beg->SetValue(Variant(TDateTime::Today()));
    // The register number is never copied, so with this setting on the card number starts empty
    // along with it.
    if (services::ReadConstValue(QStringLiteral("CopyNReestrToNKar"), QStringLiteral("N"), true) == QLatin1String("Y"))
        if (db::TField* nkar = ds->FindField(QStringLiteral("NKar")))
            nkar->Clear();
}

// Can run more than once for a card, so the parts that must happen once guard themselves:
// FirstInit for the check box, an empty FHooked for the validators, a flag inside
// HookNumberEditors. The rest is redone on each run, as record and mode may differ.
void TLandCardFrm::AfterInit()
{
    if (FirstInit())
        IsNoRegCB->setVisible(
            services::ReadConstValue(QStringLiteral("LShowIsNoReg"), QStringLiteral("N"), true) == QLatin1String("Y"));
    // Hooking twice would chain a validator onto itself and ask its questions twice. Without a
    // dataset the list stays empty and the next run tries again. The event filter goes on the
    // child widgets because they, and not the composite editor around them, receive the focus
    // events that eventFilter waits for.
    if (CDS && FHooked.empty()) {
        Hook("KNum", KNumDBEdit, &TLandCardFrm::KNumDBEditPropertiesValidate);
        Hook("SpState_ID", StateDBLEdit, &TLandCardFrm::StateDBLEditPropertiesValidate);
        Hook("SpReestr_ID", ReestrDBLEdit, &TLandCardFrm::ReestrDBLEditPropertiesValidate);
        for (QWidget* e : {static_cast<QWidget*>(StateDBLEdit), static_cast<QWidget*>(ReestrDBLEdit)})
            for (QWidget* w : e->findChildren<QWidget*>())
                w->installEventFilter(this);
    }
    HookNumberEditors();
    // The state validator and Save compare against this value to tell a real change of state from
    // a plot that was in that state all along.
    FStateAtEdit = IntOf(CDS, "SpState_ID");
    CaptureNumberContext();
    // The clear button and the number's document follow the right to edit the cadastral number
    // itself, so neither can be changed where the number can't.
    const bool knum = IsEditMode() && ComponentEditable(QStringLiteral("KNumDBEdit"));
    ClearKNumBtn->setEnabled(knum);
    DocKNumEdit->SetReadOnly(!knum);
    DocKNumEdit->SetDeleteCanEnabled(knum);
    GISBtn->setEnabled(!services::ReadConstValue(QStringLiteral("GISName")).trimmed().isEmpty());
    ArrangeShareDock(*this);
    HookFastAccess();
    // the values Init shows come with no row of their own
    for (ui::TOrmelDBTextEdit* e : {SDbEdit, CadastrCostDBEdit, BalIDDbEdit})
        e->OrmelFastAccessID = 0;
    // These ids name the detail row a main-tab value came from. They are reset before the parent's
    // rows are taken and the default category is added, since AddDefaultKatZem sets one of them
    // again.
    DescriptDBEdit->OrmelFastAccessID = 0;
    PodReestrFastAccessID = KatZemFastAccessID = 0;
    // In mode 3 the new plot takes over rows from its parent; Parent_ID reads as 0 when there is
    // none.
    if (Mode() == 3)
        TakeParentRows(IntOf(CDS, "Parent_ID"));
    // a new plot starts in the department's default land category, its category row with it
    if (FDefaultKatZemPending) {
        FDefaultKatZemPending = false;
        if (Mode() == 3)
            AddDefaultKatZem();
    }
    // Comes last among the data steps, so the controls take account of the rows taken from the
    // parent and of the default category.
    RefreshFastAccessControls();
    RefreshKNumPrimBtn();
    RosReestrInfoBtn->setVisible(Yes("EnableRosReestr"));
}

void TLandCardFrm::PictBtnClick()
{
    ShowLandDetailModal(*this, QStringLiteral("Pict"));
}

// Collects the parts of the cadastral number as the user sees them and passes them both apart and
// joined. The joining adds no separator. A missing quarter list or an unknown key gives an empty
// quarter, a card without a row gives id 0, and a null area is passed as 0.0.
void TLandCardFrm::GISBtnClick()
{
    const auto text = [](ui::TOrmelDataEditor* AEditor) {
        const db::TField* f = AEditor->Field();
        return f ? f->DisplayText().trimmed() : QString();
    };
    // the quarter's name, not its key
    QString kvartal;
    if (const db::TField* k = KvartalDBLEdit->Field(); k && !k->IsNull())
        if (db::TDataSet* list = forms::ResolveList(QStringLiteral("SpKvartalCDS")))
            if (const Variant name = list->Lookup(QStringLiteral("ID"), k->Value(), QStringLiteral("Name"));
                !name.IsEmptyOrNull())
                kvartal = name.AsString().trimmed();
    const QString area = text(AreaDBEdit), knum = text(KNumDBEdit);
    const bool row = CDS && CDS->Active();
    const db::TField* id = row ? CDS->FindField(QStringLiteral("ID")) : nullptr;
    const db::TField* s = row ? CDS->FindField(QStringLiteral("S")) : nullptr;
    services::ShowObjOnMap(
        id ? id->AsInteger() : 0, area, kvartal, knum, area + kvartal + knum, s && !s->IsNull() ? s->AsFloat() : 0.0);
}

// Opened by hand, the window is told to check for changes. SaveBtnClick asks for the automatic way
// without that check, because it has just saved.
void TLandCardFrm::NReestrBtnClick()
{
    EditNReestr(false, true, false);
}

// Remembers the conditions the present register number was issued under: category, counter,
// template and both holders. CheckReestrCategoryChanged, CheckBaseChangeNReestr and SaveBtnClick
// compare new values with these to decide whether a new number is called for. Without a fresh
// capture after a save, a change already dealt with would be raised again.
void TLandCardFrm::CaptureNumberContext()
{
    ANSpReestrCategoryID = services::GetReestrCategoryID(IntOf(CDS, "SpReestr_ID"), IntOf(CDS, "SpPodReestr_ID"));
    const int base = services::GetCDSBaseID(CDS, 0);
    // Reset before the call, so a plot without a category does not keep the counter and template
    // of an earlier one.
    ANSpReestrCategoryNumID = 0;
    ANTemplate.clear();
    if (ANSpReestrCategoryID != 0)
        services::GetReestrCategoryNumbering(ANSpReestrCategoryID, base, ANSpReestrCategoryNumID, ANTemplate);
    ANBalZID = IntOf(CDS, "BalZID");
    ANBalID = IntOf(CDS, "BalID");
}

// Leading blanks are ignored: " 015" is refused and "105" passes. An empty text passes too, as it
// may stay empty while the plot is identified in another way.
void TLandCardFrm::CheckKNumText(const QString& AKNum)
{
    if (AKNum.trimmed().startsWith(QLatin1Char('0')))
        throw EOrmelError(QStringLiteral("Кадастровый номер не может начинаться с \"0\"!"));
}

// One of the three is enough. With no address, a cadastral number of blanks and a conditional
// number "12" the plot counts as identified; with all three missing Save refuses it.
bool TLandCardFrm::LacksIdentification(bool AHasMainAddress, const QString& AKNum, const QString& AKadastr)
{
    return !AHasMainAddress && AKNum.trimmed().isEmpty() && AKadastr.trimmed().isEmpty();
}

// DisableCheckKNumOnValidate turns off just this early uniqueness test. Save makes its own test
// whatever the setting, so a duplicate is still looked for before the card is written.
void TLandCardFrm::KNumDBEditPropertiesValidate(db::TField& AField)
{
    const QString v = AField.AsString();
    if (v.trimmed().isEmpty())
        return;
    CheckKNumText(v);
    if (!Yes("DisableCheckKNumOnValidate") && !services::CheckKNumUnique(CDS, AField.Value(), false))
        throw EOrmelError(QStringLiteral("Данный кадастровый номер в базе уже зарегистрирован."));
}

services::TAdrRec TLandCardFrm::GetOsnAdr()
{
    return CardMainAddress(*this);
}

// An address record with ID 0 stands for no main address. Save uses the answer twice, for
// registers that demand an address and for the rule on identification.
bool TLandCardFrm::HasMainAddress()
{
    return GetOsnAdr().ID != 0;
}

// The window has to be created first, hidden, because NReestrFrm only finds an existing one. The
// wording is passed as a function, so the register's own term is looked up when it is needed.
void TLandCardFrm::EditNReestr(bool Auto, bool IsCheckChanges, bool WithQuerySave)
{
    CreateNReestrFrm(false);
    forms::EditCardNReestr(NReestrFrm(), CDS, IsEditMode(), Auto, IsCheckChanges, WithQuerySave,
        [this] { return forms::NReestrWording(OrmelProperties().Reestr(), 6, QStringLiteral("номер в реестре")); });
}

// Tells the user why the number no longer fits and leads on to a new one. "#default" as the second
// text asks for the standard sentence with the register's wording; the condition covers the whole
// concatenation, so any other text is shown as given, with nothing added.
void TLandCardFrm::MessageNeedChangeNReestr(const QString& Msg1, const QString& Msg2)
{
    const int reestr = OrmelProperties().Reestr();
    const QString msg2 = Msg2 != QLatin1String("#default") ? Msg2
                                                           : QStringLiteral("Необходимо закрыть текущий и присвоить новый ")
            + forms::NReestrWording(reestr, 3, QStringLiteral("реестровый номер")) + QStringLiteral("!");
    CreateNReestrFrm(false);
    forms::AskNewCardNReestr(NReestrFrm(), CDS, IsEditMode(), Msg1 + QStringLiteral("\r\n\r\n") + msg2,
        [reestr] { return forms::NReestrWording(reestr, 6, QStringLiteral("номер в реестре")); });
}

// Puts a card check behind a field's existing validator. The earlier one runs first, and if it
// throws, the card's check is not reached. The check is made only while the editor is marked as
// modified, so values written by code, as in AfterCopy, raise no questions. A field missing from
// the dataset is left without a check.
void TLandCardFrm::Hook(const char* AField, ui::TOrmelDataEditor* AEditor, void (TLandCardFrm::*AValidate)(db::TField&))
{
    db::TField* f = CDS->FindField(QString::fromLatin1(AField));
    if (!f)
        return;
    // Saved before the replacement below, as the destructor puts this original handler back.
    FHooked.push_back({f, f->OnValidate});
    f->OnValidate = [this, AEditor, AValidate, old = f->OnValidate](db::TField& AChanged) {
        if (old)
            old(AChanged);
        if (AEditor->Modified())
            (this->*AValidate)(AChanged);
    };
}

// Watches inner widgets for a double click on the cadastral number and for focus leaving the state
// or register editor. The marks are set by the validators at their very end, so the follow-up work
// runs after an accepted change and not at every loss of focus. The event always goes on to the
// base class, so normal handling is not cut off.
bool TLandCardFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::MouseButtonDblClick && AObject == KNumDBEdit->InnerWidget())
        KNumDBEditDblClick();
    if (AEvent->type() == QEvent::FocusOut && AObject->isWidgetType()) {
        auto* w = static_cast<QWidget*>(AObject);
        if (FStateMarked && StateDBLEdit->isAncestorOf(w))
            StateDBLEditExit();
        else if (FReestrMarked && ReestrDBLEdit->isAncestorOf(w))
            ReestrDBLEditExit();
    }
    return TCardForm::eventFilter(AObject, AEvent);
}

// Returns true when the user was asked about a new number. A category of 0 means there is none to
// number by, and nothing is asked.
bool TLandCardFrm::CheckReestrCategoryChanged(int ReestrID, int PodReestrID)
{
    if (services::ReadConstValue(QStringLiteral("AutoCreateNReestr"), QStringLiteral("N"), true) != QLatin1String("Y"))
        return false;
    const int cat = services::GetReestrCategoryID(ReestrID, PodReestrID);
    if (cat == 0 || cat == ANSpReestrCategoryID)
        return false;
    // Stored before the question, so one change is raised once: with 5 captured and 7 found the
    // user is asked and 7 is kept, and a second call that finds 7 again returns false.
    ANSpReestrCategoryID = cat;
    MessageNeedChangeNReestr(QStringLiteral("Изменена категория реестра!"), QStringLiteral("#default"));
    return true;
}

// Counts objects in state 2 or 21 whose link to the plot covers the server's current date. A null
// begin or end is replaced by a date far off on its side, so an open-ended link counts as current.
bool TLandCardFrm::LandHasActualObjects()
{
    return services::GetSQLInt(
               QStringLiteral("select count(*) from ObjLand l join Appart a on a.ID = l.Key_ID"
                              " where l.Land_ID = :L and a.SpState_ID in (2, 21)"
                              " and GetTekDate() between coalesce(l.BegDat, '1900-01-01') and coalesce(l.EndDat, '2079-01-01')"),
               {{QStringLiteral("L"), Variant(int32_t(IntOf(CDS, "ID")))}})
        > 0;
}

// Runs a chain of gates: the right to change, the treasury, the inclusion date, current contracts,
// and leftover archive data. A refusal throws EAbort, which leaves the field's new value
// unaccepted. The step that alters other fields for good, clearing the archive data, stands last,
// so it is reached after the other gates have let the change through.
void TLandCardFrm::StateDBLEditPropertiesValidate(db::TField& AField)
{
    const int state = AField.IsNull() ? 0 : AField.AsInteger();
    // Compared with the state at opening or at the last save, not with the last one picked, so
    // going back to that state needs no check.
    const int old = FStateAtEdit;
    if (state == old)
        return;
    const int reestr = OrmelProperties().Reestr();
    if (!services::CheckStateChangeRight(CDS, reestr, state, true))
        throw EAbort();
    // Applies to a treasury plot moved to a state other than 2 or 21. It must be a main plot or
    // have a current, undeleted owner row of type 1; the query is run only if the plot is not its
    // own main one. With WithBuh on the change is refused outright, otherwise a plot in
    // off-balance accounting asks for confirmation.
    if (state != 2 && state != 21 && TextOf(CDS, "InKazna") == QLatin1String("Y")
        && (IntOf(CDS, "Main_ID") == IntOf(CDS, "ID")
            || services::GetSQLInt(QStringLiteral("select count(*) from Owners where Key_ID = :K and SpOwnerType_ID = 1"
                                                  " and coalesce(IsDel, 'N') <> 'Y' and GetTekDate() between"
                                                  " coalesce(BegDat, '1900-01-01') and coalesce(EndDat, '2079-01-01')"),
                   {{QStringLiteral("K"), Variant(int32_t(IntOf(CDS, "ID")))}})
                > 0)) {
        if (Yes("WithBuh")) {
            ui::ShowWarningMsg(QStringLiteral("Объект находится в казне.\r\nОперация запрещена"));
            throw EAbort();
        }
        if (TextOf(CDS, "InZabalans") == QLatin1String("Y")
            && ui::MessageDlgButtons(QStringLiteral("Объект состоит на забалансовом учете."), ui::miWarning,
                   {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2, QStringLiteral("Предупреждение"))
                != 1)
            throw EAbort();
    }
    // a plot made current has its inclusion date, the base document's or the one the inclusion window gives
    if ((state == 2 || state == 21) && CDS->FieldByName(QStringLiteral("BegDat")).IsNull()
        && !services::CheckObjBegDatOnActualize(CDS, *FAsCard))
        throw EAbort();
    // Moving to state 3 depends on the contracts that still hold for the plot.
    if (state == 3 && !services::CheckObjArhActualDogs(CDS))
        throw EAbort();
    // Leaving state 3 for anything but 4 asks whether to drop the archive data, if there is an end
    // date, a reason or an outgoing document. From 3 to 2 with an end date set, "Да" clears the
    // data and lets the change pass, while "Нет" aborts it and keeps both.
    if (old == 3 && state != 4
        && (!CDS->FieldByName(QStringLiteral("EndDat")).IsNull() || IntOf(CDS, "SpArhReason_ID") != 0
            || IntOf(CDS, "DocsOut_ID") != 0)) {
        if (ui::MessageDlgButtons(QStringLiteral("Очистить информацию о сдаче объекта в архив?"), ui::miConfirmation,
                {QStringLiteral("Да"), QStringLiteral("Нет")}, 1)
            != 1) {
            ui::ShowInfoMsg(QStringLiteral("Для отмены смены состояния нажмите ESC"));
            throw EAbort();
        }
        ClearCardArchiveInfo(*this, FAsCard.get());
    }
    // Reached when no gate has thrown; it tells eventFilter to call StateDBLEditExit once the
    // editor loses focus.
    FStateMarked = true;
}

Variant TLandCardFrm::Value(const QString& AName) const
{
    if (AName == QLatin1String("MustAddRegSFlag"))
        return Variant(MustAddRegSFlag);
    return TCardForm::Value(AName);
}

// The flag can be set by name from outside the class; null counts as false. Other names go to the
// base card, as they do in Value.
void TLandCardFrm::SetValue(const QString& AName, const Variant& AValue)
{
    if (AName == QLatin1String("MustAddRegSFlag"))
        MustAddRegSFlag = !AValue.IsEmptyOrNull() && AValue.AsBoolean();
    else
        TCardForm::SetValue(AName, AValue);
}

void TLandCardFrm::RefreshCommands(const QString& AName)
{
    if (AName != QLatin1String("AddRegisteredArea")) {
        TCardForm::RefreshCommands(AName);
        return;
    }
    // Lowered before the area is offered, so the request is used up even if the offer comes to
    // nothing.
    MustAddRegSFlag = false;
    services::AddRegisteredAreaOfDocument(*FAsCard, DetailDataSet(QStringLiteral("Docs")));
}

// Completes an accepted state change after the user has left the editor. The mark is lowered
// first, because the work below may move the focus and would otherwise bring eventFilter back
// here.
void TLandCardFrm::StateDBLEditExit()
{
    FStateMarked = false;
    {
        // The inner block ends the hourglass before the registered area is offered, so the wait
        // cursor does not cover that step.
        services::THourGlass hg;
        ReInitCanCard(true);
    }
    // a registered plot offers its registered area
    if (CDS && !CDS->IsEmpty() && IntOf(CDS, "SpState_ID") == 21)
        services::AddRegisteredArea(*FAsCard, 0, QString(), Variant());
}

// A choice equal to the old value or to the card's present register needs no check. Both operation
// rights must be granted for the new register, and the plot must have no sub-register rows, since
// those belong to the register being left. The question about a new number comes after these, when
// the change can no longer be refused here.
void TLandCardFrm::ReestrDBLEditPropertiesValidate(db::TField& AField)
{
    const int reestr = AField.IsNull() ? 0 : AField.AsInteger();
    if (reestr == OldInt(AField) || reestr == OrmelProperties().Reestr())
        return;
    if (!services::CheckReestrOperRight(CDS, reestr, 1, 0, true, false)
        || !services::CheckReestrOperRight(CDS, reestr, 2, 0, true, false))
        throw EAbort();
    // The sub-register rows are read through their window, so it is created hidden before it is
    // asked for them.
    CreatePodReestrFrm(false);
    T_PodReestrFrm* pod = PodReestrFrm();
    if (pod && pod->CDS_ && pod->CDS_->Active() && !pod->CDS_->IsEmpty()) {
        ui::ShowWarningMsg(
            QStringLiteral("Нельзя сменить реестр, так как указан подреестр данного типа!\r\nДля отмены нажмите ESC!"));
        throw EAbort();
    }
    CheckReestrCategoryChanged(reestr, IntOf(CDS, "SpPodReestr_ID"));
    FReestrMarked = true;
}

// Until this point the card's properties still name the former register, which the validator
// compares against. The new one is set before the layouts are loaded and the controls set up
// again, so both steps find it in place.
void TLandCardFrm::ReestrDBLEditExit()
{
    FReestrMarked = false;
    services::THourGlass hg;
    OrmelProperties().SetReestr(IntOf(CDS, "SpReestr_ID"));
    DoLoadCardLayouts();
    ReInitCanCard(true);
}

// Settles the category and the register number, saves, and then closes the window or, inside
// another window, turns the card to mode 1. A return on the way leaves the card open with the
// edits still in it.
void TLandCardFrm::SaveBtnClick()
{
    // inside the object-tree card its own save button stands for the hidden one
    const bool hosted = !isWindow();
    if ((!SaveBtn->isVisible() && !hosted) || !SaveBtn->isEnabled())
        return;
    // Moving the focus and finishing the active edit brings text still being typed into the
    // record; the checks below read the record, not the editors.
    if (SaveBtn->focusPolicy() != Qt::NoFocus && SaveBtn->isVisible())
        SaveBtn->setFocus();
    ui::FinishFocusedEditing(*this);
    if (CDS && CDS->FindField(QStringLiteral("SpKatZem_ID")) && CDS->FieldByName(QStringLiteral("SpKatZem_ID")).IsNull()
        && Yes("KatZemNotNull")) {
        ui::ShowErrorMsg(QStringLiteral("Категория земель обязательно должна быть указана!"));
        return;
    }
    // With no number yet, one is offered for a plot in state 2 or 21 that has no parent, if the
    // user may change numbers. With a number present, the question is whether it still fits the
    // holder.
    if (services::RecordHasReestrCategory(CDS) && Yes("AutoCreateNReestr")) {
        services::THourGlass hg;
        const int state = IntOf(CDS, "SpState_ID");
        bool perRecord = false;
        if (TextOf(CDS, "NReestr").trimmed().isEmpty()) {
            if ((state == 2 || state == 21) && IntOf(CDS, "Parent_ID") == 0
                && services::CheckUserRights(
                    CDS, OrmelProperties().Reestr(), Mode(), QStringLiteral("NReestr"), -1, true, perRecord, false)) {
                QString w = QStringLiteral("реестрового номера");
                services::TReestrMenuItem item;
                services::GetReestrItemByReestrID(OrmelProperties().Reestr(), QString(), item);
                services::GetNReestrCaption(&item, 4, w);
                if (ui::MessageDlgButtons(QStringLiteral("Произвести автоматическое формирование ") + w + QStringLiteral("?"),
                        ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1)
                    == 1) {
                    // The card is written before a number is formed. If the numbering leaves
                    // nothing to save, the Save call further down returns true at once.
                    if (!Save())
                        return;
                    EditNReestr(true, false, false);
                }
            }
        } else {
            // An owner row still being edited is posted before the holders are compared.
            if (db::TDataSet* owners = DetailDataSet(QStringLiteral("Owners"));
                owners && (owners->State() == db::dsEdit || owners->State() == db::dsInsert))
                owners->Post();
            // BalZID decides whenever it is set, and BalID is used only in its absence. With
            // BalZID 0, BalID 7 and a number issued for holder 9, holderDiffers is true; with
            // ANBalID also 7, holderChanged is false. If both holders are 0, neither condition
            // holds.
            const int balZ = IntOf(CDS, "BalZID"), bal = IntOf(CDS, "BalID"), holder = IntOf(CDS, "NReestr_UrFizID");
            const bool holderDiffers = balZ != 0 ? balZ != holder : (bal != 0 && bal != holder);
            const bool holderChanged = balZ != 0 ? balZ != ANBalZID : (bal != 0 && bal != ANBalID);
            const int cat = services::GetReestrCategoryID(IntOf(CDS, "SpReestr_ID"), IntOf(CDS, "SpPodReestr_ID"));
            // Each finding counts only where the numbering makes use of the holder, so a change of
            // holder does not disturb numbers that don't depend on it.
            if ((holderDiffers && services::IsINOBalansTagUsed(cat))
                || (holderChanged && services::NTemplateHasBalansHolderTag(cat, services::GetCDSBaseID(CDS, 0)))) {
                // Kept before the question, so holderChanged does not come up again for the same
                // holder at the next attempt.
                ANBalZID = balZ;
                ANBalID = bal;
                if (services::CheckUserRights(
                        CDS, OrmelProperties().Reestr(), Mode(), QStringLiteral("NReestr"), -1, true, perRecord, false))
                    MessageNeedChangeNReestr(
                        QStringLiteral("Смена балансодержателя требует изменение идентификационного номера объекта!"),
                        QStringLiteral("Необходимо закрыть текущий и присвоить новый номер."));
                else
                    ui::ShowErrorMsg(
                        QStringLiteral("Смена балансодержателя требует изменение идентификационного номера объекта!\r\n\r\n"
                                       "У Вас отсутствуют права на изменение номера!"));
                // Nothing is saved on this path. The user returns to the card, with or without a
                // new number, and has to press save again.
                return;
            }
        }
    }
    if (!Save())
        return;
    if (hosted)
        SwitchMode(1);
    else
        close();
}

// Returns false when a check or the write fails, and the card then stays as it is for correction.
// The record is posted first, so the checks read final values; the steps after CardSave rely on a
// written record. An unchanged card counts as saved.
bool TLandCardFrm::Save()
{
    if (!IsChangeCard())
        return true;
    PostCDS();
    const bool hasAdr = HasMainAddress();
    if (services::IsReestrAdrRequired(IntOf(CDS, "SpReestr_ID")) && !hasAdr) {
        ui::ShowErrorMsg(QStringLiteral("Основной адрес обязательно должен быть указан!"));
        return false;
    }
    if (LacksIdentification(hasAdr, TextOf(CDS, "KNum"), TextOf(CDS, "Kadastr"))) {
        ui::ShowErrorMsg(QStringLiteral("Один из следующих атрибутов обязательно должен быть указан:\r\n  - основной адрес;\r\n"
                                        "  - кадастровый номер;\r\n  - условный номер."));
        return false;
    }
    // Unlike the check made while typing, this one passes true as its last argument and does not
    // depend on a setting.
    if (!services::CheckKNumUnique(CDS, CDS->FieldByName(QStringLiteral("KNum")).Value(), true))
        return false;
    // The address test is skipped when the address rows are not there.
    if (db::TDataSet* adr = DetailDataSet(QStringLiteral("Adr")); adr && !services::CheckObjAdrUnique(CDS, adr))
        return false;
    if (!CheckCardShare(*this, IntOf(CDS, "SpReestr_ID"), false))
        return false;
    // Concerns a plot that is going into state 3 now; one that was there at opening is not asked
    // about again. DisableArhLandWithActualObj turns the warning into a refusal.
    if (IntOf(CDS, "SpState_ID") == 3 && FStateAtEdit != 3 && LandHasActualObjects()) {
        if (Yes("DisableArhLandWithActualObj")) {
            ui::ShowErrorMsg(
                QStringLiteral("Сдача участка в архив запрещена, т.к. c ним связаны актуальные/зарегистрированные объекты!"));
            return false;
        }
        if (ui::MessageDlgButtons(
                QStringLiteral("С данным (сдаваемым в архив) участком связаны актуальные/зарегистрированные объекты!"),
                ui::miWarning, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2)
            != 1)
            return false;
    }
    // a plot going to the archive takes its sub-plots with it
    const bool archiveChildren = IntOf(CDS, "SpState_ID") == 3 && FStateAtEdit != 3 && services::ObjHasChild(IntOf(CDS, "ID"));
    if (!forms::CardSave(*this))
        return false;
    // The sub-plots follow once the plot itself is written, so a failed save leaves them
    // untouched. The nearest enclosing card window is then made to reread its tree, and the search
    // stops at that one.
    if (archiveChildren) {
        services::SendSubObjToArh(CDS);
        for (QWidget* p = parentWidget(); p; p = p->parentWidget())
            if (auto* tree = dynamic_cast<TCardFrm*>(p)) {
                tree->RefreshTree();
                break;
            }
    }
    // the record shows what the server made of it: the owners, the address text, the municipality
    if (db::TDataSet* owners = DetailDataSet(QStringLiteral("Owners")))
        services::CheckNeedReopenOwners(owners);
    if (db::TDataSet* adr = DetailDataSet(QStringLiteral("Adr")); adr && adr->Active())
        services::UpdateCardAdrFields(*FAsCard);
    services::SetMunObrField(CDS);
    // The enclosing card is told of the save for every plot, while its tree is reread only in the
    // archive case above.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* tree = dynamic_cast<TCardFrm*>(p)) {
            tree->IsChanged = true;
            break;
        }
    // a plot added from the GIS web map: the map learns which record its object became
    if (DATUMAddObjID != 0 && services::MoneyWindows().DatumLinkObj)
        services::MoneyWindows().DatumLinkObj(IntOf(CDS, "ID"), DATUMAddObjID, IntOf(CDS, "SpReestr_ID"));
    // a plot taken from the outside register is linked to its card there
    if (!ZEREV_ID.isEmpty())
        if (const auto& link = forms::CardOperationHooks().LinkLandToZEREV)
            link(*this, ZEREV_ID);
    if (auto* f = NReestrFrm())
        ReleaseReestrCategoryNumLock(true, f, true); // saved: the number is used, its hole goes
    // The values just written become the new baseline. After a save that took the plot from 2 to
    // 3, the stored state is 3, so saving again does not repeat the archive questions or send the
    // sub-plots a second time.
    CaptureNumberContext();
    FStateAtEdit = IntOf(CDS, "SpState_ID");
    return true;
}

void TLandCardFrm::HistBtnClick()
{
    ShowLandDetailModal(*this, QStringLiteral("Hist"));
}

// Lists the plots whose history names this one as their source. M in the condition is the list
// query's own alias for the plot table. A record without an id would match nothing sensible, so
// the method leaves early.
void TLandCardFrm::NextLandsClick()
{
    const int id = IntOf(CDS, "ID");
    if (id == 0)
        return;
    services::ShowLandSpis(services::GetReestrItemByWorkName(QStringLiteral("sLandTable")), 0, false,
        QStringLiteral("Exists(select ID From Hist Where Key_ID=M.ID And Hist_ID=") + QString::number(id) + QLatin1Char(')'),
        QStringLiteral("Все земельные участки, преобразованные из данного"));
}

// Checks whether another database calls for a new register number, and asks at most one question
// per call. The template is compared first; the counter matters only when the templates agree.
// With the same template, a captured counter 12 and a new one 15, 15 is kept and the user is
// asked.
bool TLandCardFrm::CheckBaseChangeNReestr(int ABaseID)
{
    if (!Yes("AutoCreateNReestr") || ANSpReestrCategoryID == 0)
        return false;
    const int base = ABaseID;
    const QString wording = forms::NReestrWording(OrmelProperties().Reestr(), 4, QStringLiteral("реестрового номера"));
    QString pattern;
    services::GetReestrCategoryNTemplate(ANSpReestrCategoryID, base, pattern);
    if (pattern != ANTemplate) {
        ANTemplate = pattern;
        MessageNeedChangeNReestr(
            QStringLiteral("Изменена принадлежность к базе данных (изменен шаблон ") + wording + QStringLiteral(")!"),
            QStringLiteral("#default"));
        return true;
    }
    const int counter = services::GetReestrCategoryNumID(ANSpReestrCategoryID, base);
    if (counter == ANSpReestrCategoryNumID)
        return false;
    ANSpReestrCategoryNumID = counter;
    MessageNeedChangeNReestr(
        QStringLiteral("Изменена принадлежность к базе данных (изменен счетчик ") + wording + QStringLiteral(")!"),
        QStringLiteral("#default"));
    return true;
}

// Clears the shared report variables, then sets one group per detail, with the detail's alias as
// prefix. The clearing keeps rows of a card printed earlier out of this report.
void TLandCardFrm::FillCardReportVariables()
{
    services::TReportVariableList& vars = services::CardReportVariables();
    services::ClearReportVariables(vars);
    static const char* const kDetails[] = {"Adr", "Owners", "Cost", "Code", "ObjDolja", "Koef", "Docs", "Com", "Dates", "Checks",
        "Classification", "Isk", "LArenda", "LNalog", "Auction"};
    // A detail that is absent, closed or empty is still put in, with no dataset and an ID of 0, so
    // its prefix is known to the reports in every case.
    auto put = [&vars](const QString& APrefix, db::TDataSet* ARows) {
        services::SetCardReportVariable(vars, ARows && ARows->Active() && !ARows->IsEmpty() ? ARows : nullptr, APrefix,
            QStringLiteral("ID"), Variant(int32_t(0)));
    };
    for (const char* alias : kDetails) {
        const QString name = QString::fromLatin1(alias);
        db::TDataSet* rows = DetailDataSet(name);
        // the contracts ("LArenda", "LNalog") are lists docked into the card: their current row
        if (!rows)
            if (auto* list = dynamic_cast<forms::TReestrListForm*>(DetailForm(name)))
                rows = list->CDS;
        put(name, rows);
    }
    // the bidders are the auction form's own rows: without that form, no bidder
    db::TDataSet* bidders = nullptr;
    if (auto* auction = dynamic_cast<datasets::IOwningWindow*>(DetailForm(QStringLiteral("Auction"))))
        bidders = auction->DataSet(QStringLiteral("_BidderCDS"));
    put(QStringLiteral("AuctionBidder"), bidders);
}

// Fills the variables before the reports open, since they read them from the shared list. isHidden
// is true for a button hidden on purpose, so one that is out of sight merely because its page is
// not in front still works.
void TLandCardFrm::PrintBtnClick()
{
    if (!PrintBtn || PrintBtn->isHidden() || !PrintBtn->isEnabled() || !CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    FillCardReportVariables();
    if (!services::OpenCardReports(CDS, OrmelProperties().Reestr()))
        return;
    // a report's preparatory procedure may have changed the plot and its documents
    if (!services::RefreshDataSet(CDS, true, 0, true))
        return;
    // Reached when the plot itself could be reread; the documents follow, and the main-tab
    // controls come last because they show values from both refreshes.
    if (db::TDataSet* docs = DetailDataSet(QStringLiteral("Docs")); docs && docs->Active())
        services::RefreshDataSet(docs, true, 0, false);
    RefreshFastAccessControls(nullptr);
}

// the dialogs reach the plot's owners through the card, as they do an object's
void TLandCardFrm::CreateCreateFrm(bool AShow)
{
    services::ShowCreateFrm(CDS, OrmelProperties().Reestr(), Mode(), AShow,
        DetailDataSetOrNew("CreateDocsInLinkCDS_", QStringLiteral("CreateDocsInLink")), TekEditDocID,
        DetailDataSet(QStringLiteral("Docs")), FAsCard.get());
}

void TLandCardFrm::CreateArhFrm(bool AShow)
{
    ShowCardArhFrm(*this, FAsCard.get(), AShow);
}

void TLandCardFrm::RefreshDocsLinkDisplayStr(int32_t ADocID, const QString& ANDoc, const Variant& ADocType, const Variant& ADDoc)
{
    FollowSavedDocument(ADocID, ANDoc, ADocType, ADDoc);
}

db::TDataSet* TLandCardFrm::GetOwnersCDS()
{
    return CardOwnersCDS(*this);
}

// Turns a service-layer card back into its window. The cast fails for cards of other kinds and for
// a null pointer, and both give null, which the owner-rows hook takes as a sign to ask the next
// handler.
TLandCardFrm* TLandCardFrm::FromCard(services::ICard* ACard)
{
    auto* a = dynamic_cast<TLandCardAdapter*>(ACard);
    return a ? &a->Form() : nullptr;
}

// Leaves without raising its flag while either inner widget is missing, so a later AfterInit can
// try again. Once both are there the hooks are set a single time.
void TLandCardFrm::HookNumberEditors()
{
    auto* knum = KNumDBEdit->InnerWidget();
    auto* kadastr = qobject_cast<QLineEdit*>(KadastrDBEdit->InnerWidget());
    if (FNumberEditorsHooked || !knum || !kadastr)
        return;
    FNumberEditorsHooked = true;
    knum->installEventFilter(this);
    // the mask is the client's setting; the demo database leaves it empty (no mask)
    kadastr->setInputMask(services::ReadConstValue(QStringLiteral("LKadastrInputMask")).trimmed());
    KadastrDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        KadastrDBEditPropertiesValidate(AValue, AError, AValid);
    };
    DescriptDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        DescriptDBEditPropertiesValidate(AValue, AError, AValid);
    };
}

// Assigns the next cadastral number if the setting allows it. The tests for edit mode and
// editability are made here because the event filter reports a double click on a read-only editor
// as well.
void TLandCardFrm::KNumDBEditDblClick()
{
    if (!CDS || !IsEditMode() || KNumDBEdit->ReadOnly() || !ComponentEditable(QStringLiteral("KNumDBEdit")))
        return;
    if (Yes("SetNextLKNumOnDblClick"))
        services::AssignNextKNum(CDS);
}

// Lets a text pass when there is no mask or the mask is satisfied. With the mask "99-99", a lone
// "-" has no letter or digit and becomes null, while "12-" is incomplete and is refused.
void TLandCardFrm::KadastrDBEditPropertiesValidate(Variant& AValue, QString& AError, bool& AValid)
{
    auto* line = qobject_cast<QLineEdit*>(KadastrDBEdit->InnerWidget());
    if (!line || line->inputMask().isEmpty() || line->hasAcceptableInput())
        return;
    // a text of the mask's separators alone is an empty number
    const QString text = line->text();
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); })) {
        AValue = Variant::Null();
        return;
    }
    // Cuts off what follows the semicolon, which in a Qt mask is the blank character, so the
    // message shows "99-99" and not "99-99;_".
    const QString mask = line->inputMask().section(QLatin1Char(';'), 0, 0);
    services::ShowError(QStringLiteral("Условный номер \"%1\" не соответствует маске ввода \"%2\".").arg(text, mask));
    AError.clear(); // told already: no second message
    AValid = false;
}

void TLandCardFrm::DocKNumChoose()
{
    services::TChooseDocument args;
    args.EditMode = Mode();
    args.Owner = args.Master = CDS;
    args.Docs = DetailDataSet(QStringLiteral("Docs"));
    args.Reestr = OrmelProperties().Reestr();
    args.TypeField = QStringLiteral("DocType");
    args.DateField = QStringLiteral("DDocKNum");
    args.NumberField = QStringLiteral("NDocKNum");
    args.IDField = QStringLiteral("DocsKNum_ID");
    services::ChooseDocument(args);
}

// Empties the field directly, not through its editor. The record is put into edit state first if
// need be, as the field can't be written otherwise; the new value stays pending until the card is
// saved.
void TLandCardFrm::ClearKNumBtnClick()
{
    if (!CDS || !IsEditMode())
        return;
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    if (db::TField* f = CDS->FindField(QStringLiteral("KNum")))
        f->Clear();
}

} // namespace ormel::client::objects
