#include "client/objects/AppartCardForm.h"

#include "client/datamodule/OwningWindows.h"
#include "client/forms/FieldValues.h"
#include "client/forms/PeriodPickerEntry.h"
#include "client/objects/AppartSpisForm.h"
#include "client/objects/CardDetailDialog.h"
#include "client/objects/FastAccessValidation.h"
#include "client/objects/FloorPlanHost.h"
#include "client/objects/ResettlementForm.h"
#include "client/objects/TransferGNGForms.h"
#include "client/services/exports/OutsideLibraries.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/exports/ReportsWindow.h"

#include "client/forms/CardOperationHooks.h"
#include "client/forms/QuickEntryHooks.h"
#include "client/forms/ReestrListForm.h"
#include "client/forms/ReestrNumbers.h"
#include "client/forms/WindowRegistration.h"
#include "client/objects/CardAddress.h"
#include "client/objects/CardForm.h"
#include "client/objects/NReestrForm.h"
#include "client/objects/PodReestrForm.h"
#include "client/plugins/PluginManager.h"
#include "client/services/checks/IskColor.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/EditValueRefusal.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/leases/Numbering.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/ReestrPages.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/CardReestrList.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/MemDataSet.h"
#include "shared/ShareKlientServerFunc.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelDockSite.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <cmath>
#include <tuple>
#include <utility>

namespace ormel::client::objects {

ORMEL_REGISTER_WINDOW(TAppartCardFrm, &TAppartCardFrm::Init);
ORMEL_REGISTER_WINDOW_ENTRY(TAppartCardFrm, "ObjectCard", &TAppartCardFrm::InitObjectCard);

namespace {

using forms::IntOf;
using forms::TextOf;

using Self = TAppartCardFrm;
using namespace forms;

bool Yes(const char* AConst)
{
    return services::ReadConstValue(QString::fromLatin1(AConst), QStringLiteral("N"), true) == QLatin1String("Y");
}

void Put(db::TDataSet* ADataSet, const char* AField, const Variant& AValue)
{
    if (db::TField* f = ADataSet->FindField(QString::fromLatin1(AField)))
        f->SetValue(AValue);
}

void EnsureEdit(db::TDataSet* ADataSet)
{
    if (ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
        ADataSet->Edit();
}

// The card as the service layer's checks and card services see it.
class TAppartCardAdapter : public services::ICard {
public:
    explicit TAppartCardAdapter(TAppartCardFrm& ACard)
        : FCard(ACard)
    {
    }
    services::TCardClass CardClass() const override { return services::TCardClass::AppartCard; }
    db::TClientDataSet* CDS() override { return dynamic_cast<db::TClientDataSet*>(FCard.CDS); }
    int Mode() const override { return FCard.Mode(); }
    int Reestr() const override { return FCard.RecordReestr(); }
    bool HasUnsavedChanges() override { return FCard.IsChangeCard(); }
    bool Save() override { return FCard.Save(); }
    void SetCDSSavePoint(int ASavePoint) override { FCard.CDSSavePoint = ASavePoint; }
    services::TAdrRec OsnAdr() override { return FCard.OsnAdr(); }
    db::TDataSet* Detail(const QString& AName) override { return FCard.DetailDataSet(AName); }
    void PressButton(const QString& AName) override { FCard.PressButton(AName); }
    bool ReInitializing() const override { return FCard.InReInit; }
    bool CanEmbedDetailForm(const QString& AAlias) const override { return FCard.CanEmbedDetailForm(AAlias); }
    void InitDetailForm(const QString& AAlias) override { FCard.InitDetailForm(AAlias); }
    TAppartCardFrm& Form() { return FCard; }

private:
    TAppartCardFrm& FCard;
};

} // namespace

TAppartCardFrm* TAppartCardFrm::FromCard(services::ICard* ACard)
{
    auto* a = dynamic_cast<TAppartCardAdapter*>(ACard);
    return a ? &a->Form() : nullptr;
}

namespace {

// the record dialogs reach the card's right holders through their hook
const bool kOwnerRowsHooked = [] {
    // each kind of card answers for its own; the one hooked before is asked otherwise
    auto& rows = forms::CardOperationHooks().OwnerRows;
    rows = [other = std::move(rows)](services::ICard& ACard) -> db::TDataSet* {
        if (TAppartCardFrm* card = TAppartCardFrm::FromCard(&ACard))
            return card->GetOwnersCDS();
        return other ? other(ACard) : nullptr;
    };
    forms::CardOperationHooks().CreatekrObjFrm = [](forms::TCardForm& ACard, bool AReInit) {
        auto* card = dynamic_cast<TAppartCardFrm*>(&ACard);
        return card && card->CreatekrObjFrm(AReInit);
    };
    forms::CardOperationHooks().AddKrObjRow = [](forms::TCardForm& ACard, int AkrSpSubjID) {
        if (auto* card = dynamic_cast<TAppartCardFrm*>(&ACard))
            card->AddKrObjRow(AkrSpSubjID);
    };
    forms::CardOperationHooks().InitCardReestrInfo = [](forms::TCardForm& ACard) {
        if (auto* card = dynamic_cast<TAppartCardFrm*>(&ACard))
            card->InitCardReestrInfo();
    };
    forms::CardOperationHooks().ClosePodReestrOsoboCennoeDI = [](services::ICard& ACard, const Variant& ADat) {
        // only the card the user sees takes part
        if (TAppartCardFrm* card = TAppartCardFrm::FromCard(&ACard); card && card->isVisible())
            card->ClosePodReestrOsoboCennoeDI(ADat);
    };
    return true;
}();

} // namespace

void TAppartCardFrm::ClosePodReestrOsoboCennoeDI(const Variant& ADat)
{
    const int ocdi = services::SystemConsts().OsoboCennoeReestrID;
    auto* f = dynamic_cast<T_PodReestrFrm*>(CreateSubForm(QStringLiteral("PodReestr"), false));
    if (!f || f->Mode() == 1 || f->Mode() == 7 || ocdi == 0 || ADat.IsEmptyOrNull() || !f->CDS_ || !f->CDS_->Active())
        return;
    db::TDataSet* rows = f->CDS_;
    const double dat = std::floor(ADat.AsDateTime().Value());
    const double today = std::floor(TDateTime::Today().Value());
    auto day = [rows](const char* AName, double AEmpty) {
        const db::TField& v = rows->FieldByName(QString::fromLatin1(AName));
        return v.IsNull() ? AEmpty : std::floor(v.AsDateTime().Value());
    };
    Variant current;
    {
        services::TDataSetWalk walk(rows);
        bool closed = false;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            if (!closed && IntOf(rows, "SpPodReestr_ID") == ocdi && rows->FieldByName(QStringLiteral("EndDat")).IsNull()
                && day("BegDat", 0) <= dat) {
                rows->Edit();
                rows->FieldByName(QStringLiteral("EndDat")).SetValue(ADat);
                rows->Post();
                closed = true;
            }
            if (current.IsEmptyOrNull() && day("BegDat", 0) <= today && today <= day("EndDat", 1e9))
                current = rows->FieldByName(QStringLiteral("SpPodReestr_ID")).Value();
        }
        if (!closed)
            return;
    }
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    CDS->FieldByName(QStringLiteral("SpPodReestr_ID")).SetValue(current.IsEmptyOrNull() ? Variant::Null() : current);
}

db::TDataSet* TAppartCardFrm::GetOwnersCDS()
{
    return CardOwnersCDS(*this);
}

const TCardDecl& TAppartCardFrm::Declaration()
{
    static const TCardDecl d = [] {
        TCardDecl c;
        c.StorageName = QStringLiteral("Карточка_объекта_имущества");
        c.MinWidth = 820;
        c.MinHeight = 640;
        c.HelpContext = 1;
        c.MainTab = {
            Panel(ORMEL_MEMBER(Panel1), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(KodDBEdit), "ID", QStringLiteral("Код")).ReadOnly(),
                    Field(ORMEL_MEMBER(NKarDBEdit), "NKar", QStringLiteral("№ карточки")).OfKind(ui::TValueKind::vkMemo),
                    Field(ORMEL_MEMBER(ReestrDBLEdit), "SpReestr_ID", QStringLiteral("Реестр/Тип")).List("SpReestrCDS"),
                    Row(QStringLiteral("Подреестр"),
                        {
                            Field(ORMEL_MEMBER(PodReestrDBEditTree), "SpPodReestr_ID")
                                .List("SpReestrCDS")
                                .ReadOnly()
                                .WithStretch(1),
                            // the periods of the sub-registers, the current one of which the editor shows
                            Button(ORMEL_MEMBER(PodReestrBtn), QStringLiteral("...")).ViewRight("PodReestr"),
                        }),
                    Field(ORMEL_MEMBER(StateDBLEdit), "SpState_ID", QStringLiteral("Состояние")).List("SpStateCDS").StateEditor(),
                    Row(QStringLiteral("Реестр"),
                        {
                            Field(ORMEL_MEMBER(NReestrDbEdit), "NReestr").ReadOnly().WithStretch(1),
                            Field(ORMEL_MEMBER(DReestrDbEdit), "DReestr").ReadOnly(),
                            Button(ORMEL_MEMBER(NReestrBtn), QStringLiteral("№ в реестре")).ViewRight("NReestr"),
                        }),
                    Panel(ORMEL_MEMBER(BuildPanel), TLayout::Form,
                        {
                            Row(QStringLiteral("Здание"),
                                {
                                    Field(ORMEL_MEMBER(BuildDbEdit), "Build_ID").WithStretch(1),
                                    Button(ORMEL_MEMBER(actBuild), QStringLiteral("...")),
                                })
                                .CaptionAs(ORMEL_MEMBER(lbBuild)),
                            Row(QStringLiteral("Объект (ИК)"),
                                {
                                    Field(ORMEL_MEMBER(ObjEdit), "Obj_ID").WithStretch(1).Hidden(),
                                    Button(ORMEL_MEMBER(actObj), QStringLiteral("...")).Hidden(),
                                })
                                .CaptionAs(ORMEL_MEMBER(lbObj)),
                        }),
                    Field(ORMEL_MEMBER(NameDbEdit), "Name", QStringLiteral("Наименование")),
                    Field(ORMEL_MEMBER(FullNameDBEdit), "FullName", QStringLiteral("Полное наименование"))
                        .OfKind(ui::TValueKind::vkMemo),
                    Row(QStringLiteral("Номер помещения"),
                        {
                            Field(ORMEL_MEMBER(AppartmentDbEdit), "Appartment").WithStretch(1),
                            Field(ORMEL_MEMBER(BuildYearDBEdit), "Build_Year", QStringLiteral("Год постройки"))
                                .OfKind(ui::TValueKind::vkInteger),
                        }),
                    Panel(ORMEL_MEMBER(CuratorPanel), TLayout::Form,
                        {
                            Field(ORMEL_MEMBER(CuratorDBEdit), "AdmUsers_ID_Curator", QStringLiteral("Куратор"))
                                .List("rUsersCDS"),
                        }),
                    Group(ORMEL_MEMBER(KadastrPanel), QStringLiteral("Кадастровый и условный номера"), TLayout::Form,
                        {
                            // the number's parts on one line: the area, the quarter, the three parts of the number
                            Row(QStringLiteral("Кадастровый номер"),
                                {
                                    Field(ORMEL_MEMBER(AreaDBEdit), "Area").ReadOnly(),
                                    Field(ORMEL_MEMBER(KvartalDBLEdit), "SpKvartal_ID").List("SpKvartalCDS").WithStretch(1),
                                    Button(ORMEL_MEMBER(KvartalBtn), QStringLiteral("Кв.")),
                                    Field(ORMEL_MEMBER(KNumDBEdit), "KNum"),
                                    Field(ORMEL_MEMBER(KNum2DBEdit), "KNum2"),
                                    Field(ORMEL_MEMBER(KNum3DBEdit), "KNum3"),
                                    Button(ORMEL_MEMBER(ClearKNumBtn), QStringLiteral("Очистить")),
                                    Button(ORMEL_MEMBER(KNumPrimBtn), QStringLiteral("П")),
                                    Button(ORMEL_MEMBER(RosReestrInfoBtn), QStringLiteral("ПКК")).Hidden(),
                                }),
                            Custom(ORMEL_MEMBER(DocKNumEdit)),
                            Field(ORMEL_MEMBER(KNumDatDBEdit), "KNumDat", QStringLiteral("Присвоен"))
                                .OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(KNumPrimMemo), "KNumPrim", QStringLiteral("Примечание к номеру")),
                            Field(ORMEL_MEMBER(KadastrDBEdit), "Kadastr", QStringLiteral("Условный номер")),
                        }),
                    Panel(ORMEL_MEMBER(SInfoPanel), TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(SDbEdit), "S", QStringLiteral("Площадь")).CaptionAs(ORMEL_MEMBER(SLabel)),
                            Button(ORMEL_MEMBER(SBtn), QStringLiteral("...")),
                            Field(ORMEL_MEMBER(BuildSDBEdit), "RegS", QStringLiteral("Пл. рег."))
                                .CaptionAs(ORMEL_MEMBER(BuildSLabel)),
                            Button(ORMEL_MEMBER(BuildSBtn), QStringLiteral("...")),
                            Field(ORMEL_MEMBER(LivingSEdit), "LivingS", QStringLiteral("Жилая площадь"))
                                .CaptionAs(ORMEL_MEMBER(LivingSLabel)),
                            Button(ORMEL_MEMBER(LivingSBtn), QStringLiteral("...")),
                            Field(ORMEL_MEMBER(TotalUsableSEdit), "TotalUsableS", QStringLiteral("Общая полезная площадь"))
                                .CaptionAs(ORMEL_MEMBER(TotalUsableSLabel)),
                            Button(ORMEL_MEMBER(TotalUsableSBtn), QStringLiteral("...")),
                        }),
                    Panel(ORMEL_MEMBER(GilInfoPanel), TLayout::Form,
                        {
                            Row(QStringLiteral("Кол-во кв."),
                                {
                                    Field(ORMEL_MEMBER(QuantityDBEdit), "QuantityFlats").WithStretch(1),
                                    Button(ORMEL_MEMBER(QuantityBtn), QStringLiteral("...")),
                                })
                                .CaptionAs(ORMEL_MEMBER(QuantityLabel)),
                            Row(QStringLiteral("Этажность"),
                                {
                                    Field(ORMEL_MEMBER(FloorsDBEdit), "Floors").WithStretch(1),
                                    Button(ORMEL_MEMBER(FloorsBtn), QStringLiteral("...")),
                                }),
                            Row(QStringLiteral("Этаж"),
                                {
                                    Field(ORMEL_MEMBER(FloorDBEdit), "Floor").WithStretch(1),
                                    Button(ORMEL_MEMBER(FloorBtn), QStringLiteral("...")),
                                }),
                        }),
                    Field(ORMEL_MEMBER(CountActualObjDBEdit), "CountActualObj", QStringLiteral("Актуальных подобъектов"))
                        .ReadOnly()
                        .CaptionAs(ORMEL_MEMBER(GRoomLabel)),
                    Row(QStringLiteral("Кадастровая стоимость"),
                        {
                            Field(ORMEL_MEMBER(CadCostDBEdit), "CadastrCost").WithStretch(1),
                            Button(ORMEL_MEMBER(CadCostBtn), QStringLiteral("...")),
                        })
                        .CaptionAs(ORMEL_MEMBER(CadCostLabel)),
                    Row(QStringLiteral("Балансовая стоимость"),
                        {
                            Field(ORMEL_MEMBER(BalCostDBEdit), "BalCost").WithStretch(1),
                            Button(ORMEL_MEMBER(BalCostBtn), QStringLiteral("...")),
                        }),
                    Row(QStringLiteral("Остаточная стоимость"),
                        {
                            Field(ORMEL_MEMBER(OstCostDBEdit), "OstCost").WithStretch(1),
                            Button(ORMEL_MEMBER(OstCostBtn), QStringLiteral("...")),
                        }),
                    Panel(ORMEL_MEMBER(ApNaznPanel), TLayout::Form,
                        {
                            Row(QStringLiteral("Назначение"),
                                {
                                    Field(ORMEL_MEMBER(NaznDBLEdit), "SpNazn_ID").List("SpNaznCDS").WithStretch(1),
                                    Field(ORMEL_MEMBER(NaznDBLEditTree), "SpNazn_ID").List("SpNaznCDS").WithStretch(1).Hidden(),
                                    Button(ORMEL_MEMBER(actShowNaznSpr), QStringLiteral("Назначение")),
                                })
                                .CaptionAs(ORMEL_MEMBER(lbNazn)),
                            Row(QStringLiteral("Примечание к назначению"),
                                {
                                    Field(ORMEL_MEMBER(NaznPrimDBEdit), "NaznPrim").WithStretch(1),
                                    Button(ORMEL_MEMBER(actShowNaznPrimSpr), QStringLiteral("...")),
                                }),
                        }),
                    Panel(ORMEL_MEMBER(KatBuildPanel), TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(KatBuildDBLEdit), "SpKatBuild_ID", QStringLiteral("Категория"))
                                .List("SpKatBuildCDS_")
                                .WithStretch(1),
                            Field(ORMEL_MEMBER(KatBuildKDBEdit), "KatBuildK").ReadOnly(),
                            Button(ORMEL_MEMBER(KatBuildBtn), QStringLiteral("...")),
                        }),
                    Panel(ORMEL_MEMBER(MemorialPanel), TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(MemorialCB), "Memorial", QStringLiteral("Памятник")),
                            Field(ORMEL_MEMBER(MemorialRegNumDBEdit), "MemorialRegNum").ReadOnly(),
                            Button(ORMEL_MEMBER(actMemorialRegNum), QStringLiteral("Номер")).ViewRight("Memorial"),
                            Field(ORMEL_MEMBER(SKBCB), "IsSKB", QStringLiteral("СКБ (соц.,культ.,быт)")),
                            Field(ORMEL_MEMBER(IsSMBusinessCB), "IsSMBusiness", QStringLiteral("СМП (среднее и малое пр.)")),
                            Field(ORMEL_MEMBER(IsNoRegCB), "IsNoReg", QStringLiteral("Не требует регистрации")).Hidden(),
                        }),
                    Panel(ORMEL_MEMBER(PhysicallyLiquidatedPanel), TLayout::Form,
                        {
                            Field(ORMEL_MEMBER(PhysicallyLiquidatedReasonLabel), "ArhReason",
                                QStringLiteral("Физически ликвидировано:"))
                                .ReadOnly(),
                        }),
                }),
            DockSite(ORMEL_MEMBER(MainTabDockSite)),
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Балансодержатель"),
                        {
                            Field(ORMEL_MEMBER(BalIDDBEdit), "BalID"),
                            Button(ORMEL_MEMBER(BalIDSelectBtn), QStringLiteral("...")),
                            Button(ORMEL_MEMBER(BalIDShowBtn), QStringLiteral("≡")),
                            Field(ORMEL_MEMBER(BalNameDBEdit), "BalName").ReadOnly().WithStretch(1),
                            Button(ORMEL_MEMBER(BalIDCardBtn), QStringLiteral("Карточка")),
                        })
                        .CaptionAs(ORMEL_MEMBER(BalLabel)),
                }),
            Panel(TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("Включен")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(CreateReasonDbLEdit), "SpCreateReason_ID").List("SpCreateReasonCDS"),
                    Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("Исключен"))
                        .OfKind(ui::TValueKind::vkDate)
                        .ReadOnly(),
                    Field(ORMEL_MEMBER(ArhReasonDBEdit), "ArhReason").ReadOnly(),
                    Button(ORMEL_MEMBER(CreateBtn), QStringLiteral("Включение")),
                    Button(ORMEL_MEMBER(ArhBtn), QStringLiteral("В архив")),
                    Button(ORMEL_MEMBER(HistBtn), QStringLiteral("История")).ViewRight("Hist"),
                    Button(ORMEL_MEMBER(PictBtn), QStringLiteral("Фото")).ViewRight("Pict"),
                    Button(ORMEL_MEMBER(PlanBtn), QStringLiteral("План")).Hidden(),
                    Button(ORMEL_MEMBER(AutoBtn), QStringLiteral("Операции")),
                    Button(ORMEL_MEMBER(GISBtn), QStringLiteral("Карта (ГИС)")),
                    Button(ORMEL_MEMBER(UserOperBtn), QStringLiteral("Протокол")).ViewRight("UserOper").Hidden(),
                }),
        };
        // the management company, the tenant, the contract and the notes on a page of their own, so that the main
        // tab keeps its groups whole
        c.Pages = {
            Page(ORMEL_MEMBER(OtherTab), QStringLiteral("Дополнительно"),
                {
                    Panel(ORMEL_MEMBER(Panel3), TLayout::Form,
                        {
                            Panel(ORMEL_MEMBER(MCompanyPanel), TLayout::Horizontal,
                                {
                                    Field(ORMEL_MEMBER(MCIDEdit), "MCID", QStringLiteral("Управляющая компания")),
                                    Button(ORMEL_MEMBER(MCSelectBtn), QStringLiteral("...")),
                                    Button(ORMEL_MEMBER(MCShowBtn), QStringLiteral("≡")),
                                    Field(ORMEL_MEMBER(MCNameDBEdit), "MCName").ReadOnly().WithStretch(1),
                                    Button(ORMEL_MEMBER(MCCardBtn), QStringLiteral("Карточка")),
                                }),
                            Field(ORMEL_MEMBER(ArIDDBEdit), "ArID", QStringLiteral("Арендатор/Пользователь")).ReadOnly(),
                            Field(ORMEL_MEMBER(DogStrEdit), "DogStr", QStringLiteral("Договор")).ReadOnly(),
                            Row(QStringLiteral("Расположение/Литеры/Номера на плане"),
                                {
                                    Field(ORMEL_MEMBER(LocationDBEdit), "Location").WithStretch(1),
                                    Button(ORMEL_MEMBER(actShowLocationSpr), QStringLiteral("...")),
                                })
                                .CaptionAs(ORMEL_MEMBER(lbLocation)),
                            Row(QStringLiteral("Дополнительная информация"),
                                {
                                    Field(ORMEL_MEMBER(OtherInfoDBEdit), "OtherInfo").WithStretch(1),
                                    Button(ORMEL_MEMBER(actShowOtherInfoSpr), QStringLiteral("...")),
                                }),
                            Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
                        }),
                }),
            // the capital-repair operator over the contributions, filled when the page is first shown
            Page(ORMEL_MEMBER(krTab), QStringLiteral("Кап. ремонт"),
                {
                    DockPanel(QStringLiteral("krSpSubjFragment"), QStringLiteral("Оператор (кап. ремонт)"),
                        QStringLiteral("T_krSpSubjFragmentFrm")),
                    Panel(ORMEL_MEMBER(krNachPlatGDFormDisplay), TLayout::Vertical, {}).WithStretch(1),
                }),
            // the object's details, each form filled when its page is first shown
            Page(ORMEL_MEMBER(KoefTab), QStringLiteral("Коэффициенты"),
                {DockPanel(QStringLiteral("Koef"), QStringLiteral("Коэффициенты"), QStringLiteral("T_KFrm"))}),
            // the address form of the department's settings (plain, extended or the address register's)
            Page(ORMEL_MEMBER(AdrTab), QStringLiteral("Адреса"),
                {DockPanel(QStringLiteral("Adr"), QStringLiteral("Адреса объекта учета"))}),
            Page(ORMEL_MEMBER(ClassificationTab), QStringLiteral("Классификация"),
                {DockPanel(
                    QStringLiteral("Classification"), QStringLiteral("Классификация"), QStringLiteral("T_ClassificationFrm"))}),
            Page(ORMEL_MEMBER(EClassificationTab), QStringLiteral("Аварийность"),
                {DockPanel(QStringLiteral("EClassification"), QStringLiteral("Стадии аварийности"),
                    QStringLiteral("T_ClassificationFrm"))}),
            Page(ORMEL_MEMBER(CodeTab), QStringLiteral("Коды"),
                {DockPanel(QStringLiteral("Code"), QStringLiteral("Классификационные коды объекта учета"),
                    QStringLiteral("T_CodeFrm"))}),
            Page(ORMEL_MEMBER(CostTab), QStringLiteral("Стоимость"),
                {DockPanel(QStringLiteral("Cost"), QStringLiteral("Экономические характеристики объекта учета"),
                    QStringLiteral("T_CostFrm"))}),
            Page(ORMEL_MEMBER(DocsTab), QStringLiteral("Документы"),
                {DockPanel(QStringLiteral("Docs"), QStringLiteral("Документы"), QStringLiteral("T_DocFrm"))}),
            // the object's own auctions, then those of the contracts letting it, only shown
            Page(ORMEL_MEMBER(AuctionTab), QStringLiteral("Аукционы/Торги"),
                {DockPanel(QStringLiteral("Auction"), QStringLiteral("Аукционы/Торги"), QStringLiteral("T_AuctionFrm"))}),
            // the right holders' form of the department's settings (with the treasury movement, or the older one)
            Page(ORMEL_MEMBER(OwnersTab), QStringLiteral("Субъекты права"),
                {DockPanel(QStringLiteral("Owners"), QStringLiteral("Субъекты права"))}),
            Page(ORMEL_MEMBER(ObjLandTab), QStringLiteral("Земельные участки"),
                {DockPanel(
                    QStringLiteral("ObjLand"), QStringLiteral("Земельные участки объекта"), QStringLiteral("TObjLandFrm"))}),
            Page(ORMEL_MEMBER(PartsTab), QStringLiteral("Части помещений"),
                {DockPanel(QStringLiteral("Parts"), QStringLiteral("Части помещений"), QStringLiteral("T_PartsFrm"))}),
            Page(ORMEL_MEMBER(NaznTab), QStringLiteral("Назначение"),
                {DockPanel(QStringLiteral("Nazn"), QStringLiteral("Назначение"), QStringLiteral("T_NaznFrm"))}),
            Page(ORMEL_MEMBER(ChecksTab), QStringLiteral("Признаки"),
                {DockPanel(QStringLiteral("Checks"), QStringLiteral("Признаки"), QStringLiteral("T_ChecksFrm"))}),
            Page(ORMEL_MEMBER(BlagoTab), QStringLiteral("Благоустройство"),
                {DockPanel(QStringLiteral("Blago"), QStringLiteral("Благоустройство"), QStringLiteral("T_BlagoFrm"))}),
            // the moves of the premises between the residential and the non-residential fund
            Page(ORMEL_MEMBER(TransferGNGTab), QStringLiteral("Переводы"),
                {DockPanel(QStringLiteral("TransferGNG"), QStringLiteral("Переводы"), QStringLiteral("TTransferGNGCardFrm"))}),
            // the objects included in this one: a house's premises, a flat's rooms, a complex's objects
            Page(ORMEL_MEMBER(GRoomTab), QStringLiteral("Комнаты"),
                {DockPanel(QStringLiteral("GRoom"), QStringLiteral("Комнаты"), QStringLiteral("TAppartSpisFrm"))}),
            // a residential house: its flats grouped by residents and the contracts that move them out
            Page(ORMEL_MEMBER(ResettlementTab), QStringLiteral("Переселение"),
                {DockPanel(QStringLiteral("Resettlement"), QStringLiteral("Переселение"), QStringLiteral("TResettlementFrm"))}),
            // the company behind a block of shares: its governing bodies and meetings
            Page(ORMEL_MEMBER(ADPTab), QStringLiteral("АДП"),
                {DockPanel(QStringLiteral("AppartADP"), QStringLiteral("АДП"), QStringLiteral("T_AppartADPFrm"))}),
        };
        // a copy is a new object: not its register number, holder, treasury marks, exclusion or inclusion document
        c.NotCopied = {QStringLiteral("EndDat"), QStringLiteral("SpArhReason_ID"), QStringLiteral("DocsIn_ID"),
            QStringLiteral("DocsOut_ID"), QStringLiteral("NReestr"), QStringLiteral("DReestr"), QStringLiteral("NReestr_UrFizID"),
            QStringLiteral("OldInKazna"), QStringLiteral("InKazna"), QStringLiteral("InZabalans"), QStringLiteral("BalID"),
            QStringLiteral("BalName"), QStringLiteral("BalINN"), QStringLiteral("Main_ID"), QStringLiteral("Parent_ID"),
            QStringLiteral("ArhReason"), QStringLiteral("PhysicallyLiquidated")};
        c.SubForms = {{QStringLiteral("NReestr"), QStringLiteral("T_NReestrFrm"), QStringLiteral("NReestr")},
            {QStringLiteral("PodReestr"), QStringLiteral("T_PodReestrFrm"), QStringLiteral("PodReestr")},
            {QStringLiteral("Hist"), QStringLiteral("T_HistFrm"), QStringLiteral("Hist")},
            {QStringLiteral("Pict"), QStringLiteral("T_PictFrm"), QStringLiteral("Pict")},
            {QStringLiteral("Changes"), QStringLiteral("T_ChangesFrm"), QString()},
            {QStringLiteral("Memorial"), QStringLiteral("T_MemorialFrm"), QStringLiteral("Memorial")},
            {QStringLiteral("NameHist"), QStringLiteral("TUrFizNameHistFrm"), QString()},
            {QStringLiteral("Files"), QStringLiteral("T_FilesFrm"), QString()},
            {QStringLiteral("krNachPlat"), QStringLiteral("T_krNachPlatFrm"), QStringLiteral("krNachPlat")},
            {QStringLiteral("krObj"), QStringLiteral("T_krObjFrm"), QStringLiteral("krObj")}};
        return c;
    }();
    return d;
}

TAppartCardFrm::TAppartCardFrm(QWidget* AParent)
    : TCardForm(Declaration(), AParent)
    , FCard(std::make_unique<TAppartCardAdapter>(*this))
{
    BuildForm();
    setObjectName(QStringLiteral("AppartCardFrm"));
    Generator = QStringLiteral("Appart");
    // the short memos of the main tab keep to a line or two, so that its groups keep their rows
    for (QWidget* m :
        {static_cast<QWidget*>(NKarDBEdit), static_cast<QWidget*>(KNumPrimMemo), static_cast<QWidget*>(NaznPrimDBEdit)})
        m->setMaximumHeight(ui::kEditorHeight + 6);
    FullNameDBEdit->setMaximumHeight(2 * ui::kEditorHeight + 6);
    IsOwnerForm = true;
    // embedded in the object-tree card: that card is the owner's owner
    for (QWidget* p = AParent; p; p = p->parentWidget())
        if (auto* tree = dynamic_cast<TCardFrm*>(p)) {
            CardFrm = tree;
            break;
        }
    FOpenCardSlot.Take(services::OpenCards().AppartCard, FCard.get());
    HookFastButtons();
    QObject::connect(NReestrBtn, &QPushButton::clicked, this, [this] { EditNReestr(false, true, false); });
    QObject::connect(PodReestrBtn, &QPushButton::clicked, this, [this] { actShowPodreestrFormExecute(); });
    QObject::connect(HistBtn, &QPushButton::clicked, this, [this] { ShowCardDetailModal(*this, QStringLiteral("Hist")); });
    QObject::connect(CreateBtn, &QPushButton::clicked, this, [this] { CreateBtnClick(); });
    QObject::connect(ArhBtn, &QPushButton::clicked, this, [this] { ArhBtnClick(); });
    {
        auto* operations = new QMenu(AutoBtn);
        operations->setObjectName(QStringLiteral("OperationPopupMenu"));
        G1 = operations->addAction(QStringLiteral("Принадлежность к базе данных"));
        G1->setObjectName(QStringLiteral("G1"));
        QObject::connect(G1, &QAction::triggered, this, [this] { G1Click(); });
        // a building's new right holders for it and the premises in it
        NChangeOwnerMaster = operations->addAction(QStringLiteral("Мастер смены субъекта права"));
        NChangeOwnerMaster->setObjectName(QStringLiteral("NChangeOwnerMaster"));
        QObject::connect(NChangeOwnerMaster, &QAction::triggered, this,
            [this] { services::ShowChangeOwnerMaster(61, IntOf(CDS, "ID"), 0, QString::number(IntOf(CDS, "ID"))); });
        // the treasury right-holders window is not on the card yet: its movements are reached from here
        struct TKaznaItem {
            const char* Name;
            const char* Caption;
            int Kind, Mode;
        };
        static const TKaznaItem kKaznaItems[] = {
            {"InKaznaItem", "Включить в казну", 0, 11},
            {"OutKaznaItem", "Исключить из казны", 0, 12},
            {"ShowKaznaItem", "Сведения о нахождении в казне", 0, 2},
            {"NZabalansIn", "Поставить на забалансовый учет", 1, 11},
            {"NZabalansOut", "Снять с забалансового учета", 1, 12},
            {"NZabalansEdit", "Сведения о забалансовом учете", 1, 2},
        };
        QMenu* kazna = operations->addMenu(QStringLiteral("Движение в казне"));
        kazna->setObjectName(QStringLiteral("KaznaPopupMenu"));
        for (const TKaznaItem& k : kKaznaItems) {
            QAction* a = kazna->addAction(QString::fromUtf8(k.Caption));
            a->setObjectName(QString::fromLatin1(k.Name));
            KaznaActions.push_back(a);
            if (k.Kind == 0)
                continue;
            QObject::connect(a, &QAction::triggered, this, [this, k] { RunKaznaMaster(k.Kind, k.Mode); });
        }
        InKaznaItem = KaznaActions[0];
        OutKaznaItem = KaznaActions[1];
        ShowKaznaItem = KaznaActions[2];
        QObject::connect(InKaznaItem, &QAction::triggered, this, &TAppartCardFrm::InKaznaItemClick);
        QObject::connect(OutKaznaItem, &QAction::triggered, this, &TAppartCardFrm::OutKaznaItemClick);
        QObject::connect(ShowKaznaItem, &QAction::triggered, this, &TAppartCardFrm::ShowKaznaItemClick);
        NChangeReestrMaster = operations->addAction(QStringLiteral("Смена реестра"));
        NChangeReestrMaster->setObjectName(QStringLiteral("NChangeReestrMaster"));
        QObject::connect(NChangeReestrMaster, &QAction::triggered, this, &TAppartCardFrm::NChangeReestrMasterClick);
        operations->addSeparator();
        FilesItem = operations->addAction(QStringLiteral("Прикрепленные файлы"));
        FilesItem->setObjectName(QStringLiteral("FilesItem"));
        QObject::connect(FilesItem, &QAction::triggered, this, [this] { ShowCardFiles(*this); });
        QObject::connect(operations, &QMenu::aboutToShow, this, [this] {
            NChangeOwnerMaster->setVisible(services::GetDataSetReestrID(CDS, OrmelProperties().Reestr()) == 61);
            NChangeReestrMaster->setEnabled(IsEditMode());
            FilesItem->setEnabled(DetailDialogAvailable(*this, "Files"));
            for (QAction* a : KaznaActions)
                a->setEnabled(IsEditMode() || a->objectName().endsWith(QLatin1String("Edit")));
            // the treasury movements are operations of their own in the rights
            InKaznaItem->setEnabled(IsEditMode() && KaznaOperAllowed(91, false));
            OutKaznaItem->setEnabled(IsEditMode() && KaznaOperAllowed(92, true));
            ShowKaznaItem->setEnabled(KaznaOperAllowed(IsEditMode() ? 94 : 93, false));
        });
        AutoBtn->setMenu(operations);
    }
    QObject::connect(PictBtn, &QPushButton::clicked, this, [this] { ShowCardDetailModal(*this, QStringLiteral("Pict")); });
    QObject::connect(actMemorialRegNum, &QPushButton::clicked, this, &TAppartCardFrm::actMemorialRegNumExecute);
    QObject::connect(ClearKNumBtn, &QPushButton::clicked, this, [this] { ClearKNumBtnClick(); });
    QObject::connect(PlanBtn, &QPushButton::clicked, this, &TAppartCardFrm::PlanBtnClick);
    InstallCommands();
    RegisteredActions = new QObject(this);
    RegisteredActions->setObjectName(QStringLiteral("RegisteredActions"));
    QObject::connect(PageControl, &QTabWidget::currentChanged, this, [this](int) { PageControlChange(); });
    // another tab only once the pending detail rows are posted
    PageControl->tabBar()->installEventFilter(this);

    // the balance holder's caption is the name of the owner type 1, read once at start
    const QString holder = services::HasServices() ? services::SystemConsts().BalansHolderCaption : QString();
    if (BalLabel)
        BalLabel->setText(holder.isEmpty() ? QStringLiteral("Балансодержатель") : holder);
    GISBtn->setEnabled(services::HasServices() && !services::ReadConstValue(QStringLiteral("GISName")).trimmed().isEmpty());
    const bool tree = services::HasServices() && Yes("SpNaznWithTree");
    NaznDBLEditTree->setVisible(tree);
    NaznDBLEdit->setVisible(!tree);
}

TAppartCardFrm::~TAppartCardFrm()
{
    FormDestroy();
}

void TAppartCardFrm::FormDestroy()
{
    // a number reserved and never saved goes back, its hole kept for the next caller
    if (auto* f = dynamic_cast<T_NReestrFrm*>(SubForm(QStringLiteral("NReestr"))))
        ReleaseReestrCategoryNumLock(true, f, false);
    for (ui::TOrmelDataEditor* e :
        {static_cast<ui::TOrmelDataEditor*>(StateDBLEdit), static_cast<ui::TOrmelDataEditor*>(ReestrDBLEdit), ObjEdit})
        if (e)
            e->OnValidate = nullptr;
    FOpenCardSlot.Release();
}

QString TAppartCardFrm::ObjectKindText(int AReestr)
{
    static const std::pair<int, const char*> kKinds[]
        = {{61, "Жилого здания"}, {1, "Жилого помещения"}, {21, "Жилой комнаты"}, {2, "Нежилого помещения"},
            {6, "Здания, сооружения"}, {10, "Объекта внешнего благоустройства"}, {3, "Объекта незавершенного строительства"},
            {4, "Объекта других типов"}, {7, "Объекта инженерной инфраструктуры"}, {8, "Объекта движимого имущества"},
            {78, "Объекта интеллектуальной собственности"}, {9, "Объекта имущественного комплекса"},
            {5, "Объекта наружной рекламы"}, {12, "Акций, долей, паев"}, {14, "Долей имущества"}, {23, "Космического объекта"},
            {28, "Воздушного/Морского судна"}, {24, "Долей в уставных капиталах хозяйственных обществ"}, {37, "Долей З/С/ОНС"},
            {33, "Долей ВМС"}, {34, "Долей КО"}, {48, "Долей ДИ"}, {38, "Иного ДИ"}};
    for (const auto& [reestr, text] : kKinds)
        if (reestr == AReestr)
            return QString::fromUtf8(text);
    return QStringLiteral("объекта учета");
}

QString TAppartCardFrm::CaptionFor(int AMode, int AReestr, bool AInKazna)
{
    QString kind = ObjectKindText(AReestr);
    if (AInKazna && (AMode == 1 || AMode == 2 || AMode == 7))
        kind += QStringLiteral(". ВНИМАНИЕ! ОБЪЕКТ В КАЗНЕ");
    kind.truncate(255);
    switch (AMode) {
    case 2: return QStringLiteral("Изменение атрибутов ") + kind;
    case 3:
    case 4: return QStringLiteral("Добавление ") + kind;
    default: return QStringLiteral("Карточка ") + kind;
    }
}

Variant TAppartCardFrm::CopyBegDat(int ASourceState, const Variant& ASourceEndDat, bool ABeginToday)
{
    if (ASourceState == 3 && !ASourceEndDat.IsEmptyOrNull())
        return Variant(TDateTime(std::floor(ASourceEndDat.AsDateTime().Value()) + 1));
    return ABeginToday ? Variant(TDateTime::Today()) : Variant::Null();
}

QString TAppartCardFrm::FullKNumText(
    const QString& AArea, const QString& AKvartal, const QString& AKNum, const QString& AKNum2, const QString& AKNum3)
{
    // the leading zeros of each part go, the blanks go last
    auto part = [](QString APart) {
        for (int i = 0; i < APart.size() && APart[i] == QLatin1Char('0'); ++i)
            APart[i] = QLatin1Char(' ');
        return APart;
    };
    QString r = AArea + AKvartal + part(AKNum);
    for (const QString& p : {part(AKNum2), part(AKNum3)})
        if (!p.isEmpty())
            r += QLatin1Char(':') + p;
    return r.remove(QLatin1Char(' '));
}

QString TAppartCardFrm::FullKNum() const
{
    auto text = [](ui::TOrmelDataEditor* AEditor) {
        const db::TField* f = AEditor->Field();
        return f ? f->DisplayText() : QString();
    };
    // the quarter as its list shows it
    QString kvartal;
    if (const db::TField* k = KvartalDBLEdit->Field(); k && !k->IsNull())
        if (db::TDataSet* list = forms::ResolveList(QStringLiteral("SpKvartalCDS")))
            if (const Variant name = list->Lookup(QStringLiteral("ID"), k->Value(), QStringLiteral("Name"));
                !name.IsEmptyOrNull())
                kvartal = name.AsString();
    return FullKNumText(text(AreaDBEdit), kvartal, text(KNumDBEdit), text(KNum2DBEdit), text(KNum3DBEdit));
}

bool TAppartCardFrm::KNumDBEditKeyPress(QChar AChar)
{
    const ushort c = AChar.unicode();
    return AChar.isDigit() || c == ' ' || c == '/' || c == ':' || c == 8 || c == 13 || c == 27;
}

bool TAppartCardFrm::LacksIdentification(bool AHasMainAddress, const QString& AKNum, const QString& AKadastr)
{
    return !AHasMainAddress && AKNum.trimmed().isEmpty() && AKadastr.trimmed().isEmpty();
}

QColor TAppartCardFrm::IskColorOfAnswer(int AAnswer, const QColor& ADefault)
{
    return services::IskColorOfAnswer(AAnswer, ADefault);
}

bool TAppartCardFrm::InReestrItem(int AReestr, const char* AWorkName) const
{
    try {
        return services::IsReestrInItem(AReestr, QString::fromLatin1(AWorkName));
    } catch (const std::exception&) {
        return false; // the configuration lacks the item
    }
}

int TAppartCardFrm::RecordReestr() const
{
    auto& p = const_cast<TAppartCardFrm*>(this)->OrmelProperties();
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return p.Reestr();
    return services::GetDataSetReestrID(CDS, p.Reestr());
}

bool TAppartCardFrm::Init(db::TDataSet* CDS, db::TDataSet* OutCDS, int AMode, int AReestr, int AReestrMenuItem, bool ShowButtons,
    bool CanEditCard, int NewID, int NewMainID, int NewParentID, bool ReInit, db::TDataSet* BuildCDS, db::TDataSet* AppartCDS)
{
    if (const services::TReestrMenuItem* item = services::HasServices() ? forms::ReestrItemOfArg(AReestrMenuItem) : nullptr)
        ReestrMenuItem = *item;
    const bool empty = !CDS || !CDS->Active() || CDS->IsEmpty();
    // an empty dataset in the object-tree card: both windows go
    if (empty && AMode != 3 && AMode != 4 && AMode != 7 && CardFrm) {
        close();
        CardFrm->close();
        return false;
    }
    this->OutCDS = OutCDS;
    this->AppartCDS = AppartCDS;
    this->NewMainID = NewMainID;
    this->NewParentID = NewParentID;
    AddAsSourceCDS = AppartCDS ? AppartCDS : CDS;
    if (BuildCDS && DetailDataSet(QStringLiteral("Build")) != BuildCDS)
        AddDetailDataSet(BuildCDS, QStringLiteral("Build"), false, false);
    int mode = AMode;
    const bool sourceEmpty = !AddAsSourceCDS || !AddAsSourceCDS->Active() || AddAsSourceCDS->IsEmpty();
    if (mode == 4 && sourceEmpty)
        mode = 3;
    int reestr = AReestr;
    if (mode == 4)
        reestr = services::GetDataSetReestrID(CDS, AReestr);
    else if (mode == 3) {
        // the combined registers add into their first part
        if (reestr == 35 || reestr == 103)
            reestr = 2;
        else if (reestr == 36)
            reestr = 6;
        else if (reestr == 104)
            reestr = 8;
        reestr = services::ResolveAddReestr(reestr, 3);
    }
    // a change of a registered object asks for its basis document, unless its register needs none
    TekEditDocID = 0;
    if (mode == 2 && !empty) {
        const int state = IntOf(CDS, "SpState_ID");
        if ((state == 2 || state == 3 || state == 21)
            && services::GetSQLStr(QStringLiteral("select coalesce(NotNeedChangeDocsID, 'N') from SpReestr where ID = :R"),
                   {{QStringLiteral("R"), Variant(int32_t(services::GetDataSetReestrID(CDS, reestr)))}})
                != QLatin1String("Y")) {
            services::TChooseDocument args;
            args.Owner = CDS;
            args.Reestr = reestr;
            args.TypeField = QStringLiteral("DocType");
            args.DateField = QStringLiteral("DDoc");
            args.NumberField = QStringLiteral("NDoc");
            args.IDField = QStringLiteral("Docs_ID");
            // without a documents form there is nothing to choose from: only the question
            const bool docs = DetailDataSet(QStringLiteral("Docs")) || CanEmbedDetailForm(QStringLiteral("Docs"));
            // the card is still as it was shown: the chooser opens for the editing it leads into
            const int doc = docs ? services::ChooseCardDocument(*FCard, args, mode) : 0;
            if (doc != 0)
                TekEditDocID = doc;
            else if (ui::MessageDlgButtons(QStringLiteral("Необходимо указать (выбрать) документ на изменение!"),
                         ui::miInformation, {QStringLiteral("Пропустить"), QStringLiteral("Отмена")}, 2,
                         QStringLiteral("Основание для изменений"))
                != 1)
                throw EAbort();
        }
    }
    forms::TCardInit init;
    init.CDS = CDS;
    init.Reestr = reestr;
    init.Mode = mode;
    init.ReestrMenuID = AReestrMenuItem;
    init.CanEditCard = CanEditCard;
    init.ShowButtons = ShowButtons;
    init.ReInit = ReInit;
    init.NewID = NewID;
    const int doc = TekEditDocID;
    const bool ok = InitCard(init);
    if (Mode() == 2)
        TekEditDocID = doc;
    if (ok)
        SendPluginEvent(OP_CARD_INITIALIZED);
    return ok;
}

QWidget* TAppartCardFrm::PluginOperationMenu() const
{
    return AutoBtn ? AutoBtn->menu() : nullptr;
}

void TAppartCardFrm::SendPluginEvent(int AEventType)
{
    plugins::GetPluginManager().SendEvent(static_cast<forms::TCardForm*>(this), IOPCardEventListener::IID, AEventType, nullptr);
}

void TAppartCardFrm::KodDBEditPropertiesEditValueChanged()
{
    SendPluginEvent(OP_CARD_KOD_CHANGED);
}

void TAppartCardFrm::ReestrDBLEditPropertiesEditValueChanged()
{
    SendPluginEvent(OP_CARD_REESTR_CHANGED);
}

bool TAppartCardFrm::InitObjectCard(int ObjID, int Reestr, int ReestrMenuID, int Mode, db::TDataSet* Row)
{
    db::TDataSet* row = Row;
    if (!row) {
        services::TReestrMenuItem item;
        services::GetReestrItemByReestrID(Reestr, QString(), item);
        FOwnRow = services::CreateObjectRowDataSet(ObjID, &item, Mode);
        row = FOwnRow.get();
    }
    return Init(row, nullptr, Mode, Reestr, ReestrMenuID, true, true, 0, 0, 0, false, nullptr, nullptr);
}

QString TAppartCardFrm::CardCaption() const
{
    const bool row = CDS && CDS->Active() && !CDS->IsEmpty();
    const int reestr = row && IntOf(CDS, "SpReestr_ID") != 0 ? IntOf(CDS, "SpReestr_ID")
                                                             : const_cast<TAppartCardFrm*>(this)->OrmelProperties().Reestr();
    return CaptionFor(Mode(), reestr, row && TextOf(CDS, "InKazna") == QLatin1String("Y"));
}

void TAppartCardFrm::InitNewRecord()
{
    db::TDataSet* ds = CDS;
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    const int reestr = OrmelProperties().Reestr();
    Put(ds, "Main_ID", Variant(int32_t(NewMainID != 0 ? NewMainID : id)));
    Put(ds, "Parent_ID", NewParentID != 0 ? Variant(int32_t(NewParentID)) : Variant::Null());
    if (InReestrItem(reestr, "sAkcii"))
        Put(ds, "AdmUsers_ID_Curator", Variant(int32_t(services::Services().UserID)));
    if (Mode() == 3 && Yes("AppartSetBegDatToCurDate"))
        Put(ds, "BegDat", Variant(TDateTime::Today()));
    Put(ds, "SpBase_ID", Variant(int32_t(services::GetCurrentUserBaseID())));
    if (InReestrItem(reestr, "sAppartTable") || Mode() == 4)
        Put(ds, "SpReestr_ID", Variant(int32_t(reestr)));
    // a new object starts in the first state the user may work in; a copy always starts as a project
    Put(ds, "SpState_ID", Variant(int32_t(Mode() == 3 ? services::GetDefaultObjectState(reestr) : 1)));
    if (Mode() == 3) {
        const int pomType = services::ReadConstValue(QStringLiteral("DefSpPomTypeID"), QStringLiteral("0")).toInt();
        if (pomType >= 1
            && services::GetSQLInt(QStringLiteral("select count(*) from SpPomType where ID = :T and coalesce(IsDel, 'N') <> 'Y'"),
                   {{QStringLiteral("T"), Variant(int32_t(pomType))}})
                > 0)
            Put(ds, "SpPomType_ID", Variant(int32_t(pomType)));
    }
}

void TAppartCardFrm::AfterCopy(const QHash<QString, Variant>& AOld)
{
    db::TDataSet* ds = CDS;
    const Variant oldState = AOld.value(QStringLiteral("SpState_ID"));
    OldCDSState = oldState.IsEmptyOrNull() ? 0 : oldState.AsInteger();
    const Variant beg = CopyBegDat(OldCDSState, AOld.value(QStringLiteral("EndDat")), Yes("AppartSetBegDatToCurDate"));
    if (!beg.IsEmptyOrNull())
        Put(ds, "BegDat", beg);
    if (Yes("CopyNReestrToNKar"))
        if (db::TField* nkar = ds->FindField(QStringLiteral("NKar")))
            nkar->Clear();
    if (AppartCDS)
        if (db::TField* pod = ds->FindField(QStringLiteral("SpPodReestr_ID")))
            pod->Clear();
    if (services::HasServices()) {
        services::FillSprCommonRecord(AddAsSourceCDS, services::SprChoice());
    }
}

void TAppartCardFrm::AfterInit()
{
    if (FirstInit()) {
        AddAttributePages();
        InstallMemoWindows();
        IsNoRegCB->setVisible(Yes("ShowIsNoReg"));
        // the editors exist once bound: the number group keeps all its rows
        KadastrPanel->setMinimumHeight(KadastrPanel->sizeHint().height());
    }
    HookEditors();
    FStateAtEdit = IntOf(CDS, "SpState_ID");
    FReestrAtEdit = IntOf(CDS, "SpReestr_ID");
    FNameAtEdit = TextOf(CDS, "Name");
    InitCardReestrInfo();
    RefreshKodColor();
    // a new sub-object belongs to the main object it is added to
    if ((Mode() == 3 || Mode() == 4) && AppartCDS && CDS && IntOf(AppartCDS, "ID") != 0) {
        Put(CDS, "Obj_ID", Variant(int32_t(IntOf(AppartCDS, "ID"))));
        if (IntOf(CDS, "Build_ID") == 0 && IntOf(AppartCDS, "Build_ID") != 0)
            Put(CDS, "Build_ID", Variant(int32_t(IntOf(AppartCDS, "Build_ID"))));
    }
    FillSpReestrList();
    CanMemorialBtn(TextOf(CDS, "Memorial") == QLatin1String("Y"));
    const db::TField* liquidated = CDS && CDS->Active() ? CDS->FindField(QStringLiteral("PhysicallyLiquidated")) : nullptr;
    PhysicallyLiquidatedPanel->setVisible(liquidated && !liquidated->IsNull() && liquidated->AsBoolean());
    RefreshKNumPrimBtn();
    // the values Init shows come with no row of their own
    for (ui::TOrmelDBTextEdit* e : {QuantityDBEdit, FloorsDBEdit, FloorDBEdit, SDbEdit, BuildSDBEdit, LivingSEdit,
             TotalUsableSEdit, CadCostDBEdit, BalCostDBEdit, OstCostDBEdit, BalIDDBEdit, MCIDEdit})
        e->OrmelFastAccessID = 0;
    PodReestrFastAccessID = 0;
    RefreshFastEdit();
    RefreshPodReestrEdit();
    OldCDSState = 0;
    if (CardFrm) {
        // the tree card's own buttons follow the embedded card
        CardFrm->setWindowTitle(windowTitle());
    }
}

void TAppartCardFrm::AddAttributePages()
{
    if (!services::HasServices() || !PageControl)
        return;
    // the attribute groups bound to the register, each a page of its own filled when first shown
    auto groups = services::CreateTempDataSet(
        QStringLiteral(
            "select d.Alias, coalesce(nullif(l.DockTitle, ''), d.Name) as Name from design.ReestrDockLinks l"
            " join design.SpDocks d on d.ID = l.SpDocks_ID where l.Reestr_ID = :Reestr and Left(d.Alias, 11) = 'Attributes_'"
            " order by l.ID"),
        true);
    groups->Params()
        .CreateParam(TFieldType::ftInteger, QStringLiteral("Reestr"))
        .SetValue(Variant(int32_t(OrmelProperties().Reestr())));
    groups->Open();
    for (groups->First(); !groups->Eof(); groups->Next()) {
        const QString alias = groups->FieldByName(QStringLiteral("Alias")).AsString();
        if (shared::GetAttributeGroupByAlias(alias) <= 0 || findChild<QWidget*>(alias + QStringLiteral("_DockPanel")))
            continue;
        auto* page = new QWidget(PageControl);
        page->setObjectName(alias + QStringLiteral("Tab"));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* panel = new ui::TOrmelDockPanel(page);
        panel->SetName(alias + QStringLiteral("_DockPanel"));
        panel->SetShowCaption(false);
        layout->addWidget(panel);
        PageControl->addTab(page, groups->FieldByName(QStringLiteral("Name")).AsString());
    }
}

void TAppartCardFrm::HookEditors()
{
    if (StateDBLEdit->OnValidate)
        return;
    HookFastEditors();
    StateDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        AValid = StateDBLEditPropertiesValidate(AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger(), AError);
    };
    ReestrDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        AValid = ReestrDBLEditPropertiesValidate(AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger(), AError);
    };
    ObjEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        AValid = ObjEditPropertiesValidate(AValue.IsEmptyOrNull() ? QString() : AValue.AsString(), AError);
    };
    PodReestrDBEditTree->SetPopupHooks(
        [this] { PodReestrDBEditTreePropertiesInitPopup(); }, [this] { PodReestrDBEditTreePropertiesCloseUp(); });
    PodReestrDBEditTree->OnValidate = [this](QObject*, Variant& AValue, QString&, bool& AValid) {
        if (AValid && !PodReestrDBEditTreeTOrmelDBTreeListComboPropertiesValidateKeyValue(AValue))
            AValue = Variant::Null();
    };
    NaznDBLEdit->SetPopupHooks([this] { NaznDBLEditPropertiesInitPopup(); }, [this] { NaznDBLEditPropertiesCloseUp(); });
    NaznDBLEditTree->SetPopupHooks([this] { NaznDBLEditTreeDropDown(); }, [this] { NaznDBLEditTreeCloseUp(); });
    KvartalDBLEdit->SetPopupHooks([this] { KvartalDBLEditPropertiesInitPopup(); }, [this] { KvartalDBLEditPropertiesCloseUp(); });
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* AOld, QWidget* ANew) {
        const auto within = [](const QWidget* w, QWidget* AEditor) { return w && (w == AEditor || AEditor->isAncestorOf(w)); };
        if (within(ANew, CreateReasonDbLEdit) && !within(AOld, CreateReasonDbLEdit))
            CreateReasonDbLEditEnter();
        else if (within(AOld, CreateReasonDbLEdit) && !within(ANew, CreateReasonDbLEdit))
            CreateReasonDbLEditExit();
        if (within(ANew, NaznDBLEditTree) && !within(AOld, NaznDBLEditTree))
            FNaznAtEnter = NaznDBLEditTree->Field() ? NaznDBLEditTree->Field()->Value() : Variant();
        else if (within(AOld, NaznDBLEditTree) && !within(ANew, NaznDBLEditTree))
            NaznDBLEditTreeExit();
        if (within(AOld, NaznDBLEdit) && !within(ANew, NaznDBLEdit))
            NaznDBLEditExit();
    });
    KNumDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (AValue.IsEmptyOrNull() || AValue.AsString().trimmed().isEmpty() || Yes("DisableCheckKNumOnValidate"))
            return;
        if (!services::CheckKNumUnique(CDS, AValue, false)) {
            AValid = false;
            AError = QStringLiteral("Данный кадастровый номер в базе уже зарегистрирован.");
        }
    };
    // the cadastral number parts drop every character but digits, blanks, "/" and ":" as they are typed
    for (QWidget* e :
        {static_cast<QWidget*>(StateDBLEdit), static_cast<QWidget*>(ReestrDBLEdit), static_cast<QWidget*>(BuildYearDBEdit),
            static_cast<QWidget*>(NameDbEdit), static_cast<QWidget*>(KNumDBEdit), static_cast<QWidget*>(KNum2DBEdit),
            static_cast<QWidget*>(KNum3DBEdit), static_cast<QWidget*>(MemorialCB), static_cast<QWidget*>(NaznDBLEditTree)})
        for (QWidget* w : e->findChildren<QWidget*>())
            w->installEventFilter(this);
}

bool TAppartCardFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == PageControl->tabBar() && (AEvent->type() == QEvent::MouseButtonPress || AEvent->type() == QEvent::KeyPress)) {
        const int at = AEvent->type() == QEvent::MouseButtonPress
            ? PageControl->tabBar()->tabAt(static_cast<QMouseEvent*>(AEvent)->position().toPoint())
            : -2;
        if (at != PageControl->currentIndex() && !PageControlChanging())
            return true;
    }
    if (DBMemoDblClick(AObject, AEvent))
        return true;
    if (AObject->isWidgetType()) {
        auto* w = static_cast<QWidget*>(AObject);
        if (AEvent->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(AEvent);
            if (NaznDBLEditTree->isAncestorOf(w)) {
                int k = key->key();
                NaznDBLEditTreeKeyDown(k);
                if (k == 0)
                    return true;
            }
            const bool knum = KNumDBEdit->isAncestorOf(w) || KNum2DBEdit->isAncestorOf(w) || KNum3DBEdit->isAncestorOf(w);
            if (knum && !key->text().isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                for (const QChar c : key->text())
                    if (!KNumDBEditKeyPress(c))
                        return true; // dropped as typed
        } else if (AEvent->type() == QEvent::FocusOut) {
            if (FStateMarked && StateDBLEdit->isAncestorOf(w))
                StateDBLEditExit();
            else if (FReestrMarked && ReestrDBLEdit->isAncestorOf(w))
                ReestrDBLEditExit();
            else if (BuildYearDBEdit->isAncestorOf(w))
                BuildYearDBEditExit();
            else if (NameDbEdit->isAncestorOf(w))
                NameDbEditExit();
            else if (MemorialCB->isAncestorOf(w))
                MemorialCBPropertiesChange();
        } else if (AEvent->type() == QEvent::FocusIn && ReestrDBLEdit->isAncestorOf(w)) {
            ReestrDBLEditEnter();
        }
    }
    return TCardForm::eventFilter(AObject, AEvent);
}

void TAppartCardFrm::resizeEvent(QResizeEvent* AEvent)
{
    TCardForm::resizeEvent(AEvent);
    OrmelCustomFormResize();
}

void TAppartCardFrm::OrmelCustomFormResize()
{
    // the first number part reaches the next part shown
    QWidget* next = !KNum2DBEdit->isHidden() ? static_cast<QWidget*>(KNum2DBEdit)
        : !KNum3DBEdit->isHidden()           ? static_cast<QWidget*>(KNum3DBEdit)
                                             : static_cast<QWidget*>(ClearKNumBtn);
    const int w = next->x() - KNumDBEdit->x();
    if (w > 20 && next->parentWidget() == KNumDBEdit->parentWidget())
        KNumDBEdit->setMinimumWidth(std::min(w, 160));
}

void TAppartCardFrm::RefreshKNumPrimBtn()
{
    const bool note = !TextOf(CDS, "KNumPrim").trimmed().isEmpty();
    QFont f = KNumPrimBtn->font();
    f.setBold(note);
    KNumPrimBtn->setFont(f);
    KNumPrimBtn->setStyleSheet(note ? QStringLiteral("color: #DF0000;") : QString());
}

void TAppartCardFrm::RefreshKodColor()
{
    if (!services::HasServices() || !CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    const QColor def = palette().color(QPalette::Window);
    const QColor c = services::GetIskColor(CDS, def);
    KodDBEdit->setAutoFillBackground(true);
    for (QWidget* w : KodDBEdit->findChildren<QWidget*>())
        if (auto* line = dynamic_cast<QLineEdit*>(w)) {
            QPalette p = line->palette();
            p.setColor(QPalette::Base, c);
            line->setPalette(p);
            // the code reads from the left: a number's right edge can lie beyond a main tab wider than the card
            line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
    KodDBEdit->setProperty("IskColor", c);
}

void TAppartCardFrm::CanMemorialBtn(bool AEnabled)
{
    actMemorialRegNum->setEnabled(
        AEnabled && !MemorialPanel->isHidden() && CardRights().TableRight(*this, QStringLiteral("Memorial"), 1));
}

void TAppartCardFrm::MemorialCBPropertiesChange()
{
    MemorialCB->FinishEditing();
    CanMemorialBtn(TextOf(CDS, "Memorial") == QLatin1String("Y"));
}

void TAppartCardFrm::ReestrDBLEditEnter()
{
    FillSpReestrList();
}

void TAppartCardFrm::SetGRoomTabCaption()
{
    const int R = RecordReestr();
    int count = IntOf(CDS, "ObjCount");
    if (db::TDataSet* rooms = DetailDataSet(QStringLiteral("GRoom")); rooms && rooms->Active())
        count = services::GetFullRecordCount(*rooms);
    const QString word = R == 1 ? QStringLiteral("Комнаты") : R == 61 ? QStringLiteral("Помещения") : QStringLiteral("Объекты");
    const QString caption = word + QStringLiteral(" (") + QString::number(count) + QStringLiteral(")");
    GRoomLabel->setText(caption);
    if (CanEmbedDetailForm(QStringLiteral("GRoom")))
        if (ui::TOrmelDockPanel* p = DockByAlias(QStringLiteral("GRoom"))) {
            p->setWindowTitle(caption);
            if (const int tab = PageControl->indexOf(GRoomTab); tab >= 0 && GRoomTab->isAncestorOf(p))
                PageControl->setTabText(tab, caption);
        }
}

void TAppartCardFrm::FillSpReestrList()
{
    if (!services::HasServices() || !CDS)
        return;
    if (!FSpReestrDataSet)
        FSpReestrDataSet = std::make_unique<db::TMemDataSet>();
    services::FillCardReestrList(CDS, *FSpReestrDataSet);
    ReestrDBLEdit->SetListSource(FSpReestrDataSet.get(), QStringLiteral("ID"), QStringLiteral("Name"));
}

db::TDataSet* TAppartCardFrm::SpReestrDataSet() const
{
    return FSpReestrDataSet.get();
}

void TAppartCardFrm::ArrangeForReestr(int R)
{
    const int own = IntOf(CDS, "SpReestr_ID");
    const int card = OrmelProperties().Reestr();
    IsDvig = InReestrItem(card, "sAkcii") || InReestrItem(card, "sDvig") || InReestrItem(own, "sAkcii")
        || InReestrItem(own, "sDvig");
    IsAppart = !IsDvig && card != 5 && own != 5;
    lbLocation->setText(R == 5 ? QStringLiteral("Номера на плане") : QStringLiteral("Расположение/Литеры/Номера на плане"));
    const bool akcii = InReestrItem(R, "sAkcii");
    CuratorPanel->setVisible(akcii);
    const bool kadastr = !InReestrItem(R, "sDvig") && !akcii;
    KadastrPanel->setVisible(kadastr);
    CadCostDBEdit->setVisible(kadastr);
    CadCostLabel->setVisible(kadastr);
    NReestrBtn->setText(forms::NReestrWording(R, 1, QStringLiteral("№ в реестре")));
    SLabel->setVisible(IsAppart);
    SDbEdit->setVisible(IsAppart);
    BuildSLabel->setVisible(IsAppart);
    BuildSDBEdit->setVisible(IsAppart);
    if (R == 6 || R == 7 || R == 8) {
        // the second area is the length here
        BuildSLabel->setVisible(true);
        BuildSDBEdit->setVisible(true);
        BuildSLabel->setText(QStringLiteral("Пр-ть"));
        BuildSDBEdit->SetDataField(QStringLiteral("L"));
        BuildSLabel->setToolTip(QStringLiteral("Протяженность"));
        BuildSDBEdit->setToolTip(QStringLiteral("Протяженность"));
    } else {
        BuildSLabel->setToolTip(QString());
        BuildSDBEdit->setToolTip(QString());
        if (Yes("ShowRegS")) {
            BuildSDBEdit->SetDataField(QStringLiteral("RegS"));
            BuildSLabel->setText(QStringLiteral("Пл. рег."));
        } else {
            BuildSLabel->setText(QStringLiteral("Пл.адр.об."));
            // the area of the address object: only where the objects dataset brings it
            if (CDS && CDS->FindField(QStringLiteral("BuildS")))
                BuildSDBEdit->SetDataField(QStringLiteral("BuildS"));
            else {
                BuildSLabel->setVisible(false);
                BuildSDBEdit->setVisible(false);
            }
        }
    }
    ApNaznPanel->setVisible(IsAppart || IsDvig);
    lbNazn->setText(IsAppart || IsDvig ? QStringLiteral("Назначение") : QStringLiteral("Вид объекта"));
}

void TAppartCardFrm::AfterReInitCanCard(bool AFullReInit)
{
    const int R = RecordReestr();
    if (services::HasServices())
        try {
            krReestr = services::GetKrReestrForReestr(R, false);
        } catch (const std::exception&) {
            krReestr = 0;
        }
    if (AFullReInit && services::HasServices())
        ArrangeForReestr(R);
    // the rights' editable set, then the sub-register's own rule on top
    if (CDS && CDS->Active())
        RefreshPodReestrEdit();
    // the contributions page while the block is on and the register keeps them; shown already, it follows the mode
    if (services::HasServices()) {
        bool kr = false;
        try {
            kr = krReestr != 0
                && services::ReadConstValue(QStringLiteral("krEnabled"), QStringLiteral("N"), true) == QLatin1String("Y");
        } catch (const std::exception&) {
        }
        PageControl->setTabVisible(PageControl->indexOf(krTab), kr);
        if (kr && krNachPlatGDFormDisplay->property("Tag").toInt() == 1)
            CreatekrNachPlatTab(true);
        if (AFullReInit) {
            bool transfers = false;
            try {
                transfers = TTransferGNGCardFrm::FormAvailable(*this, QStringLiteral("TransferGNG"));
            } catch (const std::exception&) {
            }
            PageControl->setTabVisible(PageControl->indexOf(TransferGNGTab), transfers);
            PageControl->setTabVisible(PageControl->indexOf(ADPTab), InReestrItem(R, "sAkcii"));
            PageControl->setTabVisible(
                PageControl->indexOf(ResettlementTab), TResettlementFrm::FormAvailable(*this, QStringLiteral("Resettlement")));
            PageControl->setTabVisible(
                PageControl->indexOf(GRoomTab), TAppartSpisFrm::IncludedObjectsAvailable(OrmelProperties().Reestr()));
            // the plots under the object, where the card keeps its main plot
            PageControl->setTabVisible(PageControl->indexOf(ObjLandTab),
                CDS && CDS->FindField(QStringLiteral("Land_ID")) && CardRights().TableRight(*this, QStringLiteral("ObjLand"), 1));
        }
    }
    // beyond the skeleton's editable set: the buttons of the edit modes
    const bool edit = IsEditMode() && ComponentEditable(QStringLiteral("NameDbEdit"));
    ClearKNumBtn->setEnabled(edit);
    KatBuildBtn->setEnabled(edit);
    actShowNaznSpr->setEnabled(edit);
    actBuild->setEnabled(edit);
    actObj->setEnabled(edit);
    for (const auto& [button, memo] : {std::pair<QPushButton*, ui::TOrmelDBMemo*> {actShowNaznPrimSpr, NaznPrimDBEdit},
             {actShowLocationSpr, LocationDBEdit}, {actShowOtherInfoSpr, OtherInfoDBEdit}})
        button->setEnabled(IsEditMode() && !memo->ReadOnly());
    DocKNumEdit->SetReadOnly(!edit);
    DocKNumEdit->SetDeleteCanEnabled(edit);
    RefreshFastEdit();
    if (AFullReInit && services::HasServices()) {
        // errors of the labels are not the user's
        try {
            lbObj->setText(R == 1 ? QStringLiteral("Здание")
                    : R == 21     ? QStringLiteral("Помещение")
                                  : QStringLiteral("Объект (ИК)"));
            SetGRoomTabCaption();
            MCompanyPanel->setVisible(R == 61);
            if (R == 1) {
                QuantityLabel->setText(QStringLiteral("Кол-во к."));
                QuantityDBEdit->SetDataField(QStringLiteral("QuantityRooms"));
                QuantityDBEdit->setToolTip(QStringLiteral("Количество комнат"));
            } else {
                QuantityLabel->setText(QStringLiteral("Кол-во кв."));
                QuantityDBEdit->SetDataField(QStringLiteral("QuantityFlats"));
                QuantityDBEdit->setToolTip(QStringLiteral("Количество квартир"));
            }
            const bool gil = R == 1 || R == 21 || R == 61 || R == 71;
            GilInfoPanel->setVisible(gil);
            LivingSLabel->setVisible(gil);
            LivingSEdit->setVisible(gil);
            const bool usable = R == 1 || R == 21 || R == 71;
            TotalUsableSLabel->setVisible(usable);
            TotalUsableSEdit->setVisible(usable);
            MemorialPanel->setVisible(IsAppart);
            SKBCB->setVisible(IsAppart);
            IsSMBusinessCB->setVisible(IsAppart);
            // the link editors: the building, else the main object of a premises or room
            const bool build = CardRights().TableRight(*this, QStringLiteral("Build"), 1) && !services::IsReestrEnabled(61);
            BuildDbEdit->setVisible(build);
            const bool obj = !build
                && ((R == 21 && services::IsReestrEnabled(1)) || (R == 1 && services::IsReestrEnabled(61))
                    || (R == 2 && services::IsReestrEnabled(9)));
            ObjEdit->setVisible(obj);
            lbObj->setVisible(obj);
            const bool kat = R == 1 || R == 21 || R == 61 || R == 71;
            KatBuildPanel->setVisible(kat);
            PlanBtn->setVisible(services::ImageDllExists()); // the viewer is an outside library, not always there
        } catch (const std::exception&) {
        }
        RefreshFastEdit();
    }
    lbBuild->setVisible(!BuildDbEdit->isHidden());
    actBuild->setVisible(!BuildDbEdit->isHidden());
    actObj->setVisible(!ObjEdit->isHidden());
    BuildPanel->setVisible(!BuildDbEdit->isHidden() || !ObjEdit->isHidden());
    SInfoPanel->setVisible(
        !SDbEdit->isHidden() || !BuildSDBEdit->isHidden() || !LivingSEdit->isHidden() || !TotalUsableSEdit->isHidden());
}

void TAppartCardFrm::CreatekrNachPlatTab(bool AReInit)
{
    const int index = PageControl->indexOf(krTab);
    if (index < 0 || !PageControl->isTabVisible(index))
        return;
    const bool built = krNachPlatGDFormDisplay->property("Tag").toInt() == 1;
    if (!built && AReInit)
        return;
    services::THourGlass hg;
    ui::TOrmelCustomForm* form = CreateSubForm(QStringLiteral("krNachPlat"), AReInit);
    if (form && !built) {
        if (!krNachPlatGDFormDisplay->layout())
            new QVBoxLayout(krNachPlatGDFormDisplay);
        krNachPlatGDFormDisplay->layout()->addWidget(form);
        form->show();
        krNachPlatGDFormDisplay->setProperty("Tag", 1);
    }
}

bool TAppartCardFrm::KrEnabled()
{
    try {
        return services::ReadConstValue(QStringLiteral("krEnabled"), QStringLiteral("N"), true) == QLatin1String("Y");
    } catch (const std::exception&) {
        return false;
    }
}

bool TAppartCardFrm::CreatekrObjFrm(bool AReInit)
{
    if (!KrEnabled() || !CanEmbedDetailForm(QStringLiteral("krSpSubjFragment")))
        return false;
    if (!SubForm(QStringLiteral("krObj"))) {
        if (AReInit)
            return false;
        const int mode = InReInit && Mode() == 4 ? 2 : Mode();
        if (!DetailDataSet(QStringLiteral("krObj")))
            CreateDetailDataSet(&services::Services().DataSets().ClientDataSet(QStringLiteral("krObjCDS_")),
                QStringLiteral("krObj"), this, true, true, true, mode, false);
    }
    // the sub-form shows nothing new for the same record in the same mode
    return CreateSubForm(QStringLiteral("krObj"), AReInit) != nullptr;
}

void TAppartCardFrm::AddKrObjRow(int AkrSpSubjID)
{
    db::TDataSet* rows = DetailDataSet(QStringLiteral("krObj"));
    if (!rows && CreatekrObjFrm(false))
        rows = DetailDataSet(QStringLiteral("krObj"));
    if (!rows || !CDS)
        return;
    const int kr = services::GetKrReestrForReestr(RecordReestr(), true);
    const int id = services::GetGenValue(QStringLiteral("krObj"), true);
    if (id == 0)
        throw EAbort();
    rows->Append();
    rows->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    rows->FieldByName(QStringLiteral("Obj_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    rows->FieldByName(QStringLiteral("krSpSubj_ID")).SetAsInteger(AkrSpSubjID);
    rows->FieldByName(QStringLiteral("krSpReestr_ID")).SetAsInteger(kr);
    rows->Post();
    ShowLastKrSpSubj();
}

void TAppartCardFrm::ShowLastKrSpSubj()
{
    if (IsEditMode())
        services::SetLastKrSpSubjID(CDS, DetailDataSet(QStringLiteral("krObj")));
}

void TAppartCardFrm::PageControlChange()
{
    if (isVisible() && CDS && PageControl->currentWidget() == krTab)
        CreatekrNachPlatTab(false);
    if (isVisible() && CDS && PageControl->currentWidget() == MainTab) {
        services::THourGlass hg;
        RefreshFastEdit();
    }
}

bool TAppartCardFrm::PageControlChanging()
{
    static const char* const kPosted[] = {"Adr", "Koef", "Blago", "Nazn", "Docs", "Com", "Dates", "krNachPlat", "Checks",
        "EChecks", "Classification", "EClassification", "Owners", "ObjLand", "Auction", "Parts", "Cost", "ECost", "ObjDolja",
        "Code", "AppartADP", "DirCouncil", "RevCom", "RevisionCom", "DirCouncilMeeting", "ShareholdGenMeeting"};
    try {
        for (const char* alias : kPosted)
            if (db::TDataSet* d = DetailDataSet(QString::fromLatin1(alias));
                d && d->Active() && (d->State() == db::dsEdit || d->State() == db::dsInsert))
                d->Post();
    } catch (const std::exception&) {
        return false; // the tab stays, the detail's check already spoke
    }
    return true;
}

void TAppartCardFrm::FillCardReportVariables()
{
    services::TReportVariableList& vars = services::CardReportVariables();
    services::ClearReportVariables(vars);
    static const char* const kDetails[] = {"Adr", "Owners", "ObjLand", "Parts", "Cost", "ECost", "ObjDolja", "Code", "Koef",
        "Docs", "Com", "Dates", "krNachPlat", "Checks", "EChecks", "Classification", "EClassification", "Isk", "TransferGNG",
        "Arenda", "Nalog", "Zalog", "Auction"};
    auto put = [&vars](const QString& APrefix, db::TDataSet* ARows) {
        services::SetCardReportVariable(vars, ARows && ARows->Active() && !ARows->IsEmpty() ? ARows : nullptr, APrefix,
            QStringLiteral("ID"), Variant(int32_t(0)));
    };
    for (const char* alias : kDetails)
        put(QString::fromLatin1(alias), DetailDataSet(QString::fromLatin1(alias)));
    // the bidders are the auction form's own rows: without that form, no bidder
    db::TDataSet* bidders = nullptr;
    if (auto* auction = dynamic_cast<datasets::IOwningWindow*>(DetailForm(QStringLiteral("Auction"))))
        bidders = auction->DataSet(QStringLiteral("_BidderCDS"));
    put(QStringLiteral("AuctionBidder"), bidders);
}

void TAppartCardFrm::PrintBtnClick()
{
    if (!PrintBtn || PrintBtn->isHidden() || !PrintBtn->isEnabled() || !CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    FillCardReportVariables();
    if (!services::OpenCardReports(CDS, OrmelProperties().Reestr()))
        return;
    // a report's preparatory procedure may have changed the object and its documents
    if (!services::RefreshDataSet(CDS, true, 0, true))
        return;
    if (auto* docs = dynamic_cast<datasets::IOwningWindow*>(DetailForm(QStringLiteral("Docs"))))
        docs->RefreshCommands(QStringLiteral("RefreshCDS_"));
    RefreshFastEdit();
}

// ---- the quick-entry editors ----

void TAppartCardFrm::RefreshFastEdit(ui::TOrmelDBTextEdit* AEditor)
{
    struct TFast {
        ui::TOrmelDBTextEdit* Editor;
        const char* Table;
        const char* WorkName; // the attribute kind by work name; empty: a fixed kind
        int Kind;
    };
    const QString quantity = QuantityDBEdit->DataField();
    const QString second = BuildSDBEdit->DataField();
    const TFast fast[] = {
        {QuantityDBEdit, "Code", quantity == QLatin1String("QuantityRooms") ? "QuantityRooms" : "QuantityFlats", 0},
        {FloorsDBEdit, "Code", "Floors", 0},
        {FloorDBEdit, "Code", "Floor", 0},
        {SDbEdit, "Koef", "", 1},
        {LivingSEdit, "Koef", "LivingSquare", 0},
        {TotalUsableSEdit, "Koef", "TotalUsableSquare", 0},
        {BuildSDBEdit, "Koef", second == QLatin1String("RegS") ? "RegS" : "", second == QLatin1String("L") ? 2 : -1},
        {CadCostDBEdit, "Koef", "", -2},
        {BalCostDBEdit, "Cost", "", 1},
        {OstCostDBEdit, "Cost", "", 2},
        {BalIDDBEdit, "Owners", "Balansoderjatel", 0},
        {MCIDEdit, "Owners", "ManagementCompany", 0},
    };
    const int mode = Mode();
    const bool view = mode == 1 || mode == 7;
    for (const TFast& f : fast) {
        ui::TOrmelDBTextEdit* e = f.Editor;
        if (AEditor && AEditor != e)
            continue;
        QString table = QString::fromLatin1(f.Table);
        int kind = f.Kind;
        const db::TField* field = e->Field();
        const bool hasValue = field && !field->IsNull() && !field->AsString().isEmpty();
        if (f.Kind == -2) {
            const bool cost = CadCostIsCost();
            table = cost ? QStringLiteral("Cost") : QStringLiteral("Koef");
            kind = services::HasServices()
                ? GlobalInfo().WorkNames.ByName(cost ? QStringLiteral("CadastrCostByCost") : QStringLiteral("CadastrCostByKoef"))
                : 0;
        } else if (f.Kind == -1)
            kind = e->OrmelFastAccessSpID; // the area of the address object: the detail forms' kind
        else if (*f.WorkName)
            kind = services::HasServices() ? GlobalInfo().WorkNames.ByName(QString::fromLatin1(f.WorkName)) : 0;
        e->OrmelFastAccessSpID = kind;
        const bool current = e->OrmelFastAccessID != 0;
        const bool right
            = !view && kind != 0 && (current || !hasValue) && CDS && CDS->Active() && CardRights().TableRight(*this, table, 2);
        const bool readOnly = FastEditReadOnly(mode, kind, current, hasValue, right);
        e->SetReadOnly(readOnly);
        e->setProperty("ParentColor", readOnly);
        if (e == BalIDDBEdit || e == MCIDEdit) {
            const bool bal = e == BalIDDBEdit;
            (bal ? BalIDSelectBtn : MCSelectBtn)->setVisible(!readOnly);
            (bal ? BalIDShowBtn : MCShowBtn)->setVisible(kind != 0);
            (bal ? BalIDCardBtn : MCCardBtn)->setEnabled(hasValue);
        } else if (QPushButton* b = FastButtonOf(e))
            b->setVisible(kind != 0 && !e->isHidden());
    }
}

QPushButton* TAppartCardFrm::FastButtonOf(const ui::TOrmelDBTextEdit* AEdit) const
{
    const std::pair<const ui::TOrmelDBTextEdit*, QPushButton*> buttons[] = {{SDbEdit, SBtn}, {BuildSDBEdit, BuildSBtn},
        {LivingSEdit, LivingSBtn}, {TotalUsableSEdit, TotalUsableSBtn}, {QuantityDBEdit, QuantityBtn}, {FloorsDBEdit, FloorsBtn},
        {FloorDBEdit, FloorBtn}, {CadCostDBEdit, CadCostBtn}, {BalCostDBEdit, BalCostBtn}, {OstCostDBEdit, OstCostBtn}};
    for (const auto& [e, b] : buttons)
        if (e == AEdit)
            return b;
    return nullptr;
}

bool TAppartCardFrm::CadCostIsCost() const
{
    const db::TField* f = CadCostDBEdit->Field();
    const bool hasValue = f && !f->IsNull() && !f->AsString().isEmpty();
    return hasValue && TextOf(CDS, "CadCostFromKoef") != QLatin1String("Y");
}

bool TAppartCardFrm::FastEditReadOnly(int AMode, int AKind, bool AHasCurrentRow, bool AHasValue, bool ATableRight)
{
    if (AMode == 1 || AMode == 7 || AKind == 0)
        return true;
    // a value without a current row comes from elsewhere
    if (!AHasCurrentRow && AHasValue)
        return true;
    return !ATableRight;
}

namespace {

bool FastValueEmpty(const db::TField* AField)
{
    return !AField || AField->IsNull() || AField->AsString().isEmpty();
}

} // namespace

bool TAppartCardFrm::FastValidate(ui::TOrmelDBTextEdit* AEdit, Variant& AValue, const QString& ATable)
{
    const auto& validate = forms::QuickEntryHooks().Validate;
    return !validate || validate(*AEdit, AValue, *this, ATable, AEdit->OrmelFastAccessSpID);
}

bool TAppartCardFrm::SDbEditPropertiesValidate(ui::TOrmelDBTextEdit* AEdit, Variant& AValue)
{
    return FastValidate(AEdit, AValue, QStringLiteral("Koef"));
}

bool TAppartCardFrm::QuantityDBEditPropertiesValidate(ui::TOrmelDBTextEdit* AEdit, Variant& AValue)
{
    return FastValidate(AEdit, AValue, QStringLiteral("Code"));
}

bool TAppartCardFrm::BalCostDBEditPropertiesValidate(ui::TOrmelDBTextEdit* AEdit, Variant& AValue)
{
    return FastValidate(AEdit, AValue, QStringLiteral("Cost"));
}

bool TAppartCardFrm::OrmelDBIDEdit1PropertiesValidate(ui::TOrmelDBTextEdit* AEdit, Variant& AValue)
{
    return FastValidate(AEdit, AValue, QStringLiteral("Owners"));
}

void TAppartCardFrm::QuantityDBEditPropertiesEditValueChanged(ui::TOrmelDBTextEdit* AEdit)
{
    if (FastValueEmpty(AEdit->Field()) || !AEdit->OrmelFastAccessIsValidating) {
        AEdit->OrmelFastAccessID = 0;
        RefreshFastEdit(AEdit);
    } else if (AEdit->OrmelFastAccessID == 0)
        RefreshFastEdit(AEdit);
    AEdit->OrmelFastAccessIsValidating = false;
}

void TAppartCardFrm::MCIDEditPropertiesEditValueChanged(ui::TOrmelDBTextEdit* AEdit)
{
    // a subject chosen from the list is written by its own step, which keeps the row
    if (!NoCheckModify)
        QuantityDBEditPropertiesEditValueChanged(AEdit);
    (AEdit == BalIDDBEdit ? BalIDCardBtn : MCCardBtn)->setEnabled(!(AEdit->Field() && AEdit->Field()->IsNull()));
}

void TAppartCardFrm::ShowFastRows(ui::TOrmelDBTextEdit* AEdit, const QString& ATable)
{
    if (const auto& show = forms::QuickEntryHooks().Show)
        show(*AEdit, *this, ATable, AEdit->OrmelFastAccessSpID);
    RefreshFastEdit(AEdit);
}

void TAppartCardFrm::actShowKFormExecute(ui::TOrmelDBTextEdit* ASender)
{
    ShowFastRows(ASender, QStringLiteral("Koef"));
}

void TAppartCardFrm::actShowCodeFormExecute(ui::TOrmelDBTextEdit* ASender)
{
    ShowFastRows(ASender, QStringLiteral("Code"));
}

void TAppartCardFrm::actShowCostFormExecute(ui::TOrmelDBTextEdit* ASender)
{
    ShowFastRows(ASender, QStringLiteral("Cost"));
}

void TAppartCardFrm::actShowOwnerFormExecute(ui::TOrmelDBTextEdit* ASender)
{
    ShowFastRows(ASender, QStringLiteral("Owners"));
}

void TAppartCardFrm::actSelectOwnerFormExecute(ui::TOrmelDBTextEdit* ASender)
{
    const int mode = Mode();
    const db::TField* f = ASender->Field();
    // the chosen code goes in as though typed, so that the holder's row follows
    ChooseSubjectAsTyped(ASender, f && !f->IsNull() ? f->AsInteger() : 0, mode != 1 && mode != 7, NoCheckModify);
}

void TAppartCardFrm::actShowCardFormExecute(ui::TOrmelDBTextEdit* ASender)
{
    const db::TField* f = ASender->Field();
    if (f && !f->IsNull())
        services::ShowObjectCard(f->AsInteger(), 0, 1);
}

void TAppartCardFrm::HookFastEditors()
{
    // a refused value stays out of the field, with the editor's word on it
    auto hook = [this](ui::TOrmelDBTextEdit* e, std::function<bool(Variant&)> AValidate, const QString& ARefusal) {
        BindFastAccessValidation(
            e, std::move(AValidate), ARefusal, [this](ui::TOrmelDBTextEdit* AEdit) { FValidatingEdit = AEdit; });
    };
    for (ui::TOrmelDBTextEdit* e : {BalCostDBEdit, OstCostDBEdit})
        hook(
            e, [this, e](Variant& v) { return BalCostDBEditPropertiesValidate(e, v); },
            QStringLiteral("Значение экономического показателя не принято"));
    for (ui::TOrmelDBTextEdit* e : {QuantityDBEdit, FloorsDBEdit, FloorDBEdit})
        hook(
            e, [this, e](Variant& v) { return QuantityDBEditPropertiesValidate(e, v); },
            QStringLiteral("Значение показателя не принято"));
    for (ui::TOrmelDBTextEdit* e : {SDbEdit, BuildSDBEdit, LivingSEdit, TotalUsableSEdit})
        hook(
            e, [this, e](Variant& v) { return SDbEditPropertiesValidate(e, v); },
            QStringLiteral("Значение коэффициента не принято"));
    // the cadastral value by its source at the moment
    hook(
        CadCostDBEdit,
        [this](Variant& v) {
            return CadCostIsCost() ? BalCostDBEditPropertiesValidate(CadCostDBEdit, v)
                                   : SDbEditPropertiesValidate(CadCostDBEdit, v);
        },
        QStringLiteral("Значение кадастровой стоимости не принято"));
    for (ui::TOrmelDBTextEdit* e : {BalIDDBEdit, MCIDEdit})
        hook(
            e, [this, e](Variant& v) { return OrmelDBIDEdit1PropertiesValidate(e, v); }, QStringLiteral("Субъект не принят"));
}

void TAppartCardFrm::HookFastButtons()
{
    for (ui::TOrmelDBTextEdit* e : {SDbEdit, BuildSDBEdit, LivingSEdit, TotalUsableSEdit, QuantityDBEdit, FloorsDBEdit,
             FloorDBEdit, CadCostDBEdit, BalCostDBEdit, OstCostDBEdit}) {
        QPushButton* b = FastButtonOf(e);
        b->setToolTip(QStringLiteral("Открыть в отдельном окне"));
        QObject::connect(b, &QPushButton::clicked, this, [this, e] {
            if (e == QuantityDBEdit || e == FloorsDBEdit || e == FloorDBEdit)
                actShowCodeFormExecute(e);
            else if (e == BalCostDBEdit || e == OstCostDBEdit || (e == CadCostDBEdit && CadCostIsCost()))
                actShowCostFormExecute(e);
            else
                actShowKFormExecute(e);
        });
    }
    for (const auto& [e, select, show, card] : {std::tuple {BalIDDBEdit, BalIDSelectBtn, BalIDShowBtn, BalIDCardBtn},
             std::tuple {MCIDEdit, MCSelectBtn, MCShowBtn, MCCardBtn}}) {
        select->setToolTip(QStringLiteral("Выбрать из списка"));
        show->setToolTip(QStringLiteral("Открыть в отдельном окне"));
        card->setToolTip(QStringLiteral("Карточка субъекта"));
        ui::TOrmelDBTextEdit* edit = e;
        QObject::connect(select, &QPushButton::clicked, this, [this, edit] { actSelectOwnerFormExecute(edit); });
        QObject::connect(show, &QPushButton::clicked, this, [this, edit] { actShowOwnerFormExecute(edit); });
        QObject::connect(card, &QPushButton::clicked, this, [this, edit] { actShowCardFormExecute(edit); });
    }
    // a value written into an editor's field: the program's forgets the editor's row, the editor's own keeps it
    FFastLink = std::make_unique<ui::TOrmelDataLink>();
    FFastLink->OnDataEvent = [this](db::TDataEvent AEvent, db::TField* AField) {
        if (AEvent != db::deFieldChange || !AField)
            return;
        // the plug-ins follow the code and the register as they change
        if (AField == KodDBEdit->Field())
            KodDBEditPropertiesEditValueChanged();
        else if (AField == ReestrDBLEdit->Field())
            ReestrDBLEditPropertiesEditValueChanged();
        else if (AField == PodReestrDBEditTree->Field())
            PodReestrDBEditTreePropertiesEditValueChanged();
        for (ui::TOrmelDBTextEdit* e : {QuantityDBEdit, FloorsDBEdit, FloorDBEdit, SDbEdit, BuildSDBEdit, LivingSEdit,
                 TotalUsableSEdit, CadCostDBEdit, BalCostDBEdit, OstCostDBEdit, BalIDDBEdit, MCIDEdit}) {
            if (e->Field() != AField || e == FValidatingEdit)
                continue;
            if (e == BalIDDBEdit || e == MCIDEdit)
                MCIDEditPropertiesEditValueChanged(e);
            else
                QuantityDBEditPropertiesEditValueChanged(e);
        }
    };
    FFastLink->SetDataSource(DS);
}

// ---- saving ----

services::TAdrRec TAppartCardFrm::OsnAdr()
{
    // an open address form answers from memory, its edits included
    if (db::TDataSet* adr = DetailDataSet(QStringLiteral("Adr")); adr && adr->Active())
        return CardMainAddress(*this);
    if (FSaveAdr)
        return *FSaveAdr;
    services::TAdrRec r = CardMainAddress(*this);
    if (FSaving)
        FSaveAdr = r;
    return r;
}

bool TAppartCardFrm::HasMainAddress()
{
    return OsnAdr().ID != 0;
}

bool TAppartCardFrm::AddressUntouched()
{
    if (db::TDataSet* adr = DetailDataSet(QStringLiteral("Adr")); adr && adr->Active())
        return false;
    // the record's address fields are the copy the last save made of the main address
    static const char* const kCopy[]
        = {"PostIndex", "SpArea_ID", "SpGorod_ID", "SpNp_ID", "SpRai_ID", "SpStreet_ID", "Dom", "Korpus", "Litera", "Kv"};
    for (const char* name : kCopy) {
        const db::TField* f = CDS->FindField(QString::fromLatin1(name));
        if (!f)
            continue;
        const Variant was = f->OldValue();
        if (f->IsNull() != was.IsNull() || (!f->IsNull() && f->AsString() != was.AsString()))
            return false;
    }
    return true;
}

int TAppartCardFrm::AskSubObjAdr()
{
    // neither the address rows nor the record's copy changed: nothing to pass on, and no read to ask it
    if (AddressUntouched())
        return 0;
    const services::TAdrRec a = OsnAdr();
    if (a.ID == 0)
        return 0;
    auto differs = [this](const char* AField, const Variant& AValue) {
        const db::TField* f = CDS->FindField(QString::fromLatin1(AField));
        if (!f)
            return false;
        const Variant v = AValue.IsEmpty() || (AValue.IsString() && AValue.AsString().isEmpty()) ? Variant::Null() : AValue;
        if (f->IsNull() || v.IsNull())
            return f->IsNull() != v.IsNull();
        return f->AsString() != v.AsString();
    };
    bool changed = differs("PostIndex", a.PostIndex) || differs("SpArea_ID", a.Area) || differs("SpGorod_ID", a.Gorod)
        || differs("SpNp_ID", a.NP) || differs("SpRai_ID", a.Rai) || differs("SpStreet_ID", a.Street) || differs("Dom", a.Dom)
        || differs("Korpus", a.Korpus) || differs("Litera", a.Litera);
    const int card = OrmelProperties().Reestr();
    if (card == 1 || card == 2)
        changed = changed || differs("Kv", a.Kv);
    if (!changed)
        return 0;
    if (services::GetSQLInt(
            QStringLiteral("select case when exists(select ID from Appart where Obj_ID = :ID) then 1 else 0 end as IsExists"),
            {{QStringLiteral("ID"), Variant(int32_t(IntOf(CDS, "ID")))}})
        != 1)
        return 0;
    switch (ui::MessageDlgButtons(
        QStringLiteral("Изменен адрес объекта!\r\nПроизвести соответствующее изменение адресов включенных объектов?"),
        ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1)) {
    case 1: return 1;
    case 2: return 0;
    default: return -1;
    }
}

bool TAppartCardFrm::Save()
{
    if (!IsChangeCard())
        return true;
    FSaving = true;
    FSaveAdr.reset();
    struct TSaveDone {
        TAppartCardFrm& Card;
        ~TSaveDone()
        {
            Card.FSaving = false;
            Card.FSaveAdr.reset();
        }
    } saveDone {*this};
    // a hidden cadastral group keeps nothing
    if (KadastrPanel->isHidden()) {
        static const char* const kGroup[]
            = {"SpKvartal_ID", "KNum", "KNum2", "KNum3", "KNumPrim", "KNumDat", "Kadastr", "DocsKNum_ID"};
        bool any = false;
        for (const char* f : kGroup)
            if (const db::TField* x = CDS->FindField(QString::fromLatin1(f)))
                any = any || !x->IsNull();
        if (any) {
            EnsureEdit(CDS);
            for (const char* f : kGroup)
                if (db::TField* x = CDS->FindField(QString::fromLatin1(f)))
                    x->Clear();
        }
    }
    PostCDS();
    const int reestr = IntOf(CDS, "SpReestr_ID");
    if (IntOf(CDS, "Parent_ID") == 0) {
        // the stored main address is read only when a check turns on it
        std::optional<bool> hasAdr;
        auto hasMainAddress = [&] {
            if (!hasAdr)
                hasAdr = HasMainAddress();
            return *hasAdr;
        };
        if (services::IsReestrAdrRequired(reestr) && !hasMainAddress()) {
            ui::ShowErrorMsg(QStringLiteral("Основной адрес обязательно должен быть указан!"));
            return false;
        }
        if (InReestrItem(reestr, "sAppart") && LacksIdentification(false, TextOf(CDS, "KNum"), TextOf(CDS, "Kadastr"))
            && !hasMainAddress()) {
            ui::ShowErrorMsg(
                QStringLiteral("Один из следующих атрибутов обязательно должен быть указан:\r\n  - основной адрес;\r\n"
                               "  - кадастровый номер;\r\n  - условный номер."));
            return false;
        }
    }
    if (!services::CheckKNumUnique(CDS, CDS->FieldByName(QStringLiteral("KNum")).Value(), true))
        return false;
    if (db::TDataSet* adr = DetailDataSet(QStringLiteral("Adr")); adr && !services::CheckObjAdrUnique(CDS, adr))
        return false;
    // the share's checks where the card has its shares form (a layout without it has nothing to check)
    if (InReestrItem(reestr, "sDolja") && (DetailForm(QStringLiteral("ObjDolja")) || DockByAlias(QStringLiteral("ObjDolja")))) {
        InitDetailForm(QStringLiteral("ObjDolja"));
        if (IntOf(CDS, "Obj_ID") == 0
            && ui::MessageDlgButtons(QStringLiteral("Для доли не указана ссылка на объект."), ui::miWarning,
                   {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2, QStringLiteral("Предупреждение"))
                != 1) {
            ActivateDock(QStringLiteral("ObjDolja"));
            return false;
        }
        db::TDataSet* shares = DetailDataSet(QStringLiteral("ObjDolja"));
        if ((!shares || !shares->Active() || shares->IsEmpty())
            && ui::MessageDlgButtons(QStringLiteral("Не указана величина доли объекта."), ui::miWarning,
                   {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2, QStringLiteral("Предупреждение"))
                != 1) {
            ui::ShowWarningMsg(QStringLiteral("Не указана величина доли объекта"));
            ActivateDock(QStringLiteral("ObjDolja"));
            return false;
        }
    }
    const int cascade = AskSubObjAdr();
    if (cascade < 0)
        return false;
    const int id = IntOf(CDS, "ID");
    const int state = IntOf(CDS, "SpState_ID");
    const bool archiveChildren = state == 3 && FStateAtEdit != 3 && Mode() == 2 && services::ObjHasChild(id);
    bool saved = false;
    try {
        saved = forms::CardSave(*this);
    } catch (...) {
        if (auto* f = dynamic_cast<T_NReestrFrm*>(SubForm(QStringLiteral("NReestr"))))
            ReleaseReestrCategoryNumLock(true, f, false);
        throw;
    }
    if (auto* f = dynamic_cast<T_NReestrFrm*>(SubForm(QStringLiteral("NReestr"))))
        ReleaseReestrCategoryNumLock(saved, f, true); // saved: the number is used, its hole goes
    if (!saved)
        return false;
    if (cascade == 1)
        services::SyncSubObjAdr(id, DetailDataSet(QStringLiteral("GRoom")), false);
    if (archiveChildren) {
        services::SendSubObjToArh(CDS);
        if (CardFrm)
            CardFrm->RefreshTree();
    }
    if (db::TDataSet* cost = DetailDataSet(QStringLiteral("Cost")))
        services::CheckNeedReopenOwners(cost);
    // without the address rows open the main address is as stored and the record's copy stays
    if (db::TDataSet* adr = DetailDataSet(QStringLiteral("Adr")); adr && adr->Active())
        services::UpdateCardAdrFields(*FCard);
    services::SetMunObrField(CDS);
    if (CardFrm)
        CardFrm->IsChanged = true;
    InitCardReestrInfo(false);
    FStateAtEdit = state;
    FReestrAtEdit = IntOf(CDS, "SpReestr_ID");
    return true;
}

void TAppartCardFrm::SaveBtnClick()
{
    if (!SaveBtn->isVisible() && !CardFrm)
        return;
    if (!SaveBtn->isEnabled())
        return;
    if (SaveBtn->focusPolicy() != Qt::NoFocus && SaveBtn->isVisible())
        SaveBtn->setFocus();
    ui::FinishFocusedEditing(*this);
    services::THourGlass hg;
    if (services::RecordHasReestrCategory(CDS) && Yes("AutoCreateNReestr")) {
        const int state = IntOf(CDS, "SpState_ID");
        bool perRecord = false;
        const bool mayNumber = services::CheckUserRights(
            CDS, OrmelProperties().Reestr(), Mode(), QStringLiteral("NReestr"), -1, true, perRecord, false);
        if (TextOf(CDS, "NReestr").trimmed().isEmpty()) {
            if ((state == 2 || state == 21) && IntOf(CDS, "Parent_ID") == 0 && mayNumber
                && ui::MessageDlgButtons(QStringLiteral("Произвести автоматическое формирование ")
                           + forms::NReestrWording(OrmelProperties().Reestr(), 4, QStringLiteral("реестрового номера"))
                           + QStringLiteral("?"),
                       ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1, QStringLiteral("Подтверждение"))
                    == 1) {
                if (!Save())
                    return;
                EditNReestr(true, false, false);
            }
        } else {
            const int bal = IntOf(CDS, "BalID"), holder = IntOf(CDS, "NReestr_UrFizID");
            const int cat = services::GetReestrCategoryID(IntOf(CDS, "SpReestr_ID"), IntOf(CDS, "SpPodReestr_ID"));
            if (bal != 0
                && ((bal != holder && services::IsINOBalansTagUsed(cat))
                    || (bal != ANBalID && services::NTemplateHasBalansHolderTag(cat, services::GetCDSBaseID(CDS, 0))))) {
                ANBalID = bal;
                if (mayNumber)
                    MessageNeedChangeNReestr(
                        QStringLiteral("Смена балансодержателя требует изменение идентификационного номера объекта!"),
                        QStringLiteral("Необходимо закрыть текущий и присвоить новый номер."));
                else
                    ui::ShowErrorMsg(
                        QStringLiteral("Смена балансодержателя требует изменение идентификационного номера объекта!\r\n\r\n"
                                       "У Вас отсутствуют права на изменение номера!"));
                return;
            }
        }
    }
    if (!Save())
        return;
    if (CardFrm)
        SwitchMode(1);
    else
        close();
}

void TAppartCardFrm::SwitchMode(int AMode)
{
    const bool adding = AMode == 3 || AMode == 4;
    Init(CDS, OutCDS, AMode, OrmelProperties().Reestr(), ReestrMenuItem.ID, !BtnPanel->isHidden(), CanEditCard(), 0, 0, 0, false,
        DetailDataSet(QStringLiteral("Build")), adding ? AppartCDS : nullptr);
}

void TAppartCardFrm::CancelBtnClick()
{
    if (!IsChangeCard()) {
        SwitchMode(1);
        return;
    }
    if (!CancelUpdatesCDS())
        return;
    // the operator shown follows the operator rows as they were
    db::TDataSet* operators = DetailDataSet(QStringLiteral("krObj"));
    if (KrEnabled() && CanEmbedDetailForm(QStringLiteral("krSpSubjFragment")) && operators && operators->Active()) {
        CreatekrObjFrm(true);
        ShowLastKrSpSubj();
    }
    SwitchMode(1);
}

forms::TCloseAction TAppartCardFrm::CanClose()
{
    const forms::TCloseAction a = CanCloseCard(SaveBtn->isEnabled());
    if (a == forms::TCloseAction::caFree)
        if (auto* f = dynamic_cast<T_NReestrFrm*>(SubForm(QStringLiteral("NReestr"))))
            ReleaseReestrCategoryNumLock(true, f, false);
    return a;
}

void TAppartCardFrm::ClearKNumBtnClick()
{
    if (!CDS || !IsEditMode())
        return;
    EnsureEdit(CDS);
    for (const char* f : {"KNum", "KNum2", "KNum3"})
        if (db::TField* x = CDS->FindField(QString::fromLatin1(f)))
            x->Clear();
}

void TAppartCardFrm::InitCardReestrInfo(bool AFresh)
{
    ANBalID = IntOf(CDS, "BalID");
    if (!services::HasServices() || !CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    const int base = services::GetCDSBaseID(CDS, 0);
    const std::array<int, 4> keys {IntOf(CDS, "SpReestr_ID"), IntOf(CDS, "SpPodReestr_ID"), base, IntOf(CDS, "SpPomType_ID")};
    // a save that kept the record's register, database and type keeps the context it had: five reads fewer a save
    if (!AFresh && keys == ANContextKeys)
        return;
    ANContextKeys = keys;
    ANSpReestrCategoryID = services::GetReestrCategoryID(IntOf(CDS, "SpReestr_ID"), IntOf(CDS, "SpPodReestr_ID"));
    ANSpReestrCategoryNumID = 0;
    ANTemplate.clear();
    if (ANSpReestrCategoryID != 0)
        services::GetReestrCategoryNumbering(ANSpReestrCategoryID, base, ANSpReestrCategoryNumID, ANTemplate);
    const int pod = IntOf(CDS, "SpPodReestr_ID");
    const int source = pod != 0 && services::GetReestrCategoryID(pod, 0) != 0 ? pod : IntOf(CDS, "SpReestr_ID");
    // the register's code and letter and the premises type's code: one read, a row whichever is missing
    const auto codes = services::ReadRows(
        QStringLiteral("select (select NCode from SpReestr where ID = :R) as NCode, (select Litera"
                       " from SpReestr where ID = :R) as Litera, (select NCode from SpPomType"
                       " where ID = :T) as PomNCode"),
        {{QStringLiteral("R"), Variant(int32_t(source))}, {QStringLiteral("T"), Variant(int32_t(IntOf(CDS, "SpPomType_ID")))}});
    auto text = [&](int AField) {
        const db::TField* f = codes->IsEmpty() || AField >= codes->Fields().Count() ? nullptr : codes->Fields()[AField];
        return !f || f->IsNull() ? QString() : f->AsString();
    };
    ANSpReestrPodReestrNCode = text(0);
    ANSpReestrPodReestrLitera = text(1);
    ANSpPomTypeNCode = text(2);
}

void TAppartCardFrm::EditNReestr(bool Auto, bool IsCheckChanges, bool WithQuerySave)
{
    forms::EditCardNReestr(dynamic_cast<T_NReestrFrm*>(CreateSubForm(QStringLiteral("NReestr"), false)), CDS, IsEditMode(), Auto,
        IsCheckChanges, WithQuerySave,
        [this] { return forms::NReestrWording(OrmelProperties().Reestr(), 6, QStringLiteral("номер в реестре")); });
}

void TAppartCardFrm::MessageNeedChangeNReestr(const QString& Msg1, const QString& Msg2)
{
    const int reestr = OrmelProperties().Reestr();
    const QString msg2 = Msg2 != QLatin1String("#default") ? Msg2
                                                           : QStringLiteral("Необходимо закрыть текущий и присвоить новый ")
            + forms::NReestrWording(reestr, 3, QStringLiteral("реестровый номер")) + QStringLiteral("!");
    // an object without numbers gets its first one as usual
    forms::AskNewCardNReestr(dynamic_cast<T_NReestrFrm*>(CreateSubForm(QStringLiteral("NReestr"), false)), CDS, IsEditMode(),
        Msg1 + QStringLiteral("\r\n\r\n") + msg2,
        [reestr] { return forms::NReestrWording(reestr, 6, QStringLiteral("номер в реестре")); });
}

bool TAppartCardFrm::CheckReestrCategoryChanged(int ReestrID, int PodReestrID)
{
    if (!Yes("AutoCreateNReestr"))
        return false;
    const int cat = services::GetReestrCategoryID(ReestrID, PodReestrID);
    if (cat == 0)
        return false;
    if (cat != ANSpReestrCategoryID) {
        ANSpReestrCategoryID = cat;
        MessageNeedChangeNReestr(QStringLiteral("Изменена категория реестра!"), QStringLiteral("#default"));
        return true;
    }
    // the same category: the numbering code and letter of the sub-register with a category, else the register
    const int source = PodReestrID != 0 && services::GetReestrCategoryID(PodReestrID, 0) != 0 ? PodReestrID : ReestrID;
    const QString code = services::GetSQLStr(
        QStringLiteral("select NCode from SpReestr where ID = :R"), {{QStringLiteral("R"), Variant(int32_t(source))}});
    const QString litera = services::GetSQLStr(
        QStringLiteral("select Litera from SpReestr where ID = :R"), {{QStringLiteral("R"), Variant(int32_t(source))}});
    const int base = services::GetCDSBaseID(CDS, 0);
    bool told = false;
    if (code != ANSpReestrPodReestrNCode) {
        ANSpReestrPodReestrNCode = code;
        if (services::NTemplateHasTag(cat, base, QStringLiteral("[РКН]"))) {
            MessageNeedChangeNReestr(QStringLiteral("Изменен код нумерации реестра/подреестра!"), QStringLiteral("#default"));
            told = true;
        }
    }
    if (litera != ANSpReestrPodReestrLitera) {
        ANSpReestrPodReestrLitera = litera;
        if (!told && services::NTemplateHasTag(cat, base, QStringLiteral("[РЛит]")))
            MessageNeedChangeNReestr(QStringLiteral("Изменена литера реестра/подреестра!"), QStringLiteral("#default"));
    }
    return false;
}

// ---- the editors' checks ----

bool TAppartCardFrm::StateDBLEditPropertiesValidate(int S, QString& AError)
{
    if (S == FStateAtEdit || !CDS)
        return true;
    bool error = !services::CheckStateChangeRight(CDS, RecordReestr(), S, true);
    const bool inKazna = TextOf(CDS, "InKazna") == QLatin1String("Y");
    const bool inZabalans = TextOf(CDS, "InZabalans") == QLatin1String("Y");
    if (!error && S != 2 && S != 21 && (inKazna || inZabalans)) {
        const int id = IntOf(CDS, "ID");
        const bool main = IntOf(CDS, "Main_ID") == id
            || services::GetSQLInt(QStringLiteral("select count(*) from Owners where Key_ID = :K and SpOwnerType_ID = 1"
                                                  " and coalesce(IsDel, 'N') <> 'Y' and GetTekDate() between"
                                                  " coalesce(BegDat, '1900-01-01') and coalesce(EndDat, '2079-01-01')"),
                   {{QStringLiteral("K"), Variant(int32_t(id))}})
                > 0;
        if (main) {
            const QString where
                = inKazna ? QStringLiteral("Объект находится в казне.") : QStringLiteral("Объект состоит на забалансовом учете.");
            if (Yes("WithBuh")) {
                ui::ShowWarningMsg(where + QStringLiteral("\r\nОперация запрещена"));
                error = true;
            } else
                error = ui::MessageDlgButtons(where, ui::miWarning, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2,
                            QStringLiteral("Предупреждение"))
                    != 1;
        }
    }
    if (error) {
        AError = QStringLiteral("Для отмены смены состояния нажмите ESC");
        return false;
    }
    // the checks told the user why: the old state comes back
    if (((S == 2 || S == 21) && CDS->FieldByName(QStringLiteral("BegDat")).IsNull()
            && !services::CheckObjBegDatOnActualize(CDS, *FCard))
        || (S == 3 && !services::CheckObjArhActualDogs(CDS))) {
        bool valid = true;
        services::RejectEditValue(StateDBLEdit, QString(), valid, AError);
        return valid;
    }
    if (FStateAtEdit == 3 && S != 4
        && (!CDS->FieldByName(QStringLiteral("EndDat")).IsNull() || IntOf(CDS, "SpArhReason_ID") != 0
            || IntOf(CDS, "DocsOut_ID") != 0)) {
        const int answer = ui::MessageDlgButtons(QStringLiteral("Очистить информацию о сдаче объекта в архив?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 2);
        if (answer == 3) {
            ui::ShowInfoMsg(QStringLiteral("Для отмены смены состояния нажмите ESC"));
            AError = QStringLiteral("Для отмены смены состояния нажмите ESC");
            return false;
        }
        if (answer == 1) {
            EnsureEdit(CDS);
            for (const char* f : {"EndDat", "SpArhReason_ID", "DocsOut_ID"})
                if (db::TField* x = CDS->FindField(QString::fromLatin1(f)))
                    x->Clear();
            if (db::TDataSet* links = DetailDataSet(QStringLiteral("ArhDocsOutLink")); links && links->Active())
                while (!links->IsEmpty())
                    links->Delete();
        }
    }
    FStateMarked = true;
    return true;
}

void TAppartCardFrm::CreateCreateFrm(bool WithShow)
{
    services::ShowCreateFrm(CDS, OrmelProperties().Reestr(), Mode(), WithShow,
        DetailDataSetOrNew("CreateDocsInLinkCDS_", QStringLiteral("CreateDocsInLink")), TekEditDocID,
        DetailDataSet(QStringLiteral("Docs")), FCard.get());
}

void TAppartCardFrm::CreateArhFrm(bool WithShow)
{
    services::ShowArhFrm(CDS, OrmelProperties().Reestr(), Mode(), WithShow,
        DetailDataSetOrNew("ArhDocsOutLinkCDS_", QStringLiteral("ArhDocsOutLink")), TekEditDocID,
        DetailDataSet(QStringLiteral("Docs")), FCard.get());
}

void TAppartCardFrm::CreateBtnClick()
{
    CreateCreateFrm(true);
    // an object being formed: its basis document of direction 1 is saved with it
    if (Mode() == 1 || Mode() == 7)
        return;
    const int state = IntOf(CDS, "SpState_ID"), doc = IntOf(CDS, "DocsIn_ID");
    db::TDataSet* docs = DetailDataSet(QStringLiteral("Docs"));
    if ((state == 0 || state == 1) && doc != 0 && docs && docs->Active()
        && docs->Locate(QStringLiteral("ID"), Variant(int32_t(doc))) && IntOf(docs, "SpDocNapr_ID") == 1) {
        try {
            EnsureEdit(docs);
            docs->FieldByName(QStringLiteral("LastAccess")).SetValue(Variant(TDateTime::Now()));
            docs->Post();
        } catch (const std::exception&) {
            docs->Cancel();
        }
    }
}

void TAppartCardFrm::ArhBtnClick()
{
    CreateArhFrm(true);
}

void TAppartCardFrm::RunKaznaMaster(int AKind, int AMode)
{
    const auto& run = forms::CardOperationHooks().KaznaMaster;
    if (run)
        run(*this, AKind, IsEditMode() ? AMode : 1);
}

bool TAppartCardFrm::KaznaOperAllowed(int AOper, bool AInKazna)
{
    if (!services::HasServices() || !CDS || !CDS->Active() || CDS->IsEmpty())
        return false;
    // the question the treasury master asks before it opens, which refuses without a word
    services::TRightQuestion q;
    q.SpBase_ID = IntOf(CDS, "SpBase_ID");
    q.SpReestr_ID = services::GetDataSetReestrID(CDS, OrmelProperties().Reestr());
    q.AdmSpMainOper_ID = AOper;
    q.SpState_ID = IntOf(CDS, "SpState_ID");
    services::TRightAsk quiet;
    quiet.ShowMessage = false;
    quiet.Kazna = AInKazna ? QStringLiteral("Y") : QStringLiteral("N");
    return services::AdmUserCan(q, quiet);
}

void TAppartCardFrm::InKaznaItemClick()
{
    RunKaznaMaster(0, 11);
}

void TAppartCardFrm::OutKaznaItemClick()
{
    RunKaznaMaster(0, 12);
}

void TAppartCardFrm::ShowKaznaItemClick()
{
    RunKaznaMaster(0, 2);
}

void TAppartCardFrm::NChangeReestrMasterClick()
{
    services::ShowChangeReestrMaster(FCard.get());
}

void TAppartCardFrm::PlanBtnClick()
{
    // the plan covers the whole main object; the viewer reads it through the card's session, with no connection of its own
    const bool readOnly = !IsEditMode() || !CardRights().TableRight(*this, QStringLiteral("Plan"), Mode());
    ShowFloorPlanOf(static_cast<quintptr>(window()->winId()), IntOf(CDS, "Main_ID"), IntOf(CDS, "ID"), readOnly);
}

void TAppartCardFrm::actMemorialRegNumExecute()
{
    ShowCardDetailModal(*this, QStringLiteral("Memorial"));
    CanMemorialBtn(TextOf(CDS, "Memorial") == QLatin1String("Y"));
}

void TAppartCardFrm::actShowPodreestrFormExecute()
{
    if (CDS && CDS->Active() && !CDS->IsEmpty() && IntOf(CDS, "SpReestr_ID") == 0) {
        ui::ShowWarningMsg(QStringLiteral("Реестр/Тип объекта учета не указан!"));
        ReestrDBLEdit->setFocus();
        return;
    }
    auto* f = dynamic_cast<T_PodReestrFrm*>(CreateSubForm(QStringLiteral("PodReestr"), false));
    if (!f || !f->CDS_)
        return;
    auto* rows = dynamic_cast<db::TClientDataSet*>(f->CDS_);
    const bool wasOpen = f->CDS_->Active();
    const int savePoint = rows && wasOpen ? rows->SavePoint() : 0;
    if (f->ShowModal() != QDialog::Accepted && IsEditMode() && rows) {
        if (wasOpen)
            rows->SetSavePoint(savePoint);
        else
            rows->CancelUpdates();
    } else if (IsEditMode())
        CheckReestrCategoryChanged(IntOf(CDS, "SpReestr_ID"), IntOf(CDS, "SpPodReestr_ID"));
}

void TAppartCardFrm::G1Click()
{
    services::ShowBaseFrm(CDS, OrmelProperties().Reestr(), Mode());
}

Variant TAppartCardFrm::Value(const QString& AName) const
{
    if (AName == QLatin1String("MustAddRegSFlag"))
        return Variant(MustAddRegSFlag);
    return TCardForm::Value(AName);
}

void TAppartCardFrm::SetValue(const QString& AName, const Variant& AValue)
{
    if (AName == QLatin1String("MustAddRegSFlag"))
        MustAddRegSFlag = !AValue.IsEmptyOrNull() && AValue.AsBoolean();
    else
        TCardForm::SetValue(AName, AValue);
}

void TAppartCardFrm::RefreshCommands(const QString& AName)
{
    if (AName != QLatin1String("AddRegisteredArea")) {
        TCardForm::RefreshCommands(AName);
        return;
    }
    MustAddRegSFlag = false;
    services::AddRegisteredAreaOfDocument(*FCard, DetailDataSet(QStringLiteral("Docs")));
}

void TAppartCardFrm::StateDBLEditExit()
{
    FStateMarked = false;
    {
        services::THourGlass hg;
        ReInitCanCard(true);
    }
    // a registered object offers its registered area
    if (CDS && !CDS->IsEmpty() && CDS->FieldByName(QStringLiteral("SpState_ID")).AsInteger() == 21 && FCard)
        services::AddRegisteredArea(*FCard, 0, QString(), Variant());
}

bool TAppartCardFrm::ReestrDBLEditPropertiesValidate(int R, QString& AError)
{
    if (R == FReestrAtEdit || !CDS)
        return true;
    if (!services::CheckDogTypeRight(CDS, R, true)) {
        AError = QStringLiteral("Для отмены нажмите ESC!");
        return false;
    }
    auto* pod = dynamic_cast<T_PodReestrFrm*>(CreateSubForm(QStringLiteral("PodReestr"), false));
    if (pod && pod->CDS_ && pod->CDS_->Active() && !pod->CDS_->IsEmpty()) {
        AError = QStringLiteral("Нельзя сменить реестр, так как указан подреестр данного типа!\r\nДля отмены нажмите ESC!");
        return false;
    }
    CheckReestrCategoryChanged(R, IntOf(CDS, "SpPodReestr_ID"));
    FReestrMarked = true;
    return true;
}

void TAppartCardFrm::ReestrDBLEditExit()
{
    FReestrMarked = false;
    services::THourGlass hg;
    OrmelProperties().SetReestr(IntOf(CDS, "SpReestr_ID"));
    DoLoadCardLayouts();
    ReInitCanCard(true);
}

bool TAppartCardFrm::ObjEditPropertiesValidate(const QString& ACode, QString& AError)
{
    AError = QStringLiteral("Для отмены нажмите ESC!");
    const QString code = ACode.trimmed();
    if (code.isEmpty())
        return true;
    if (!services::FindAppartByCode(code, false)) {
        AError = QStringLiteral("Объект с кодом ") + code + QStringLiteral(" в Базе не найден!") + QStringLiteral("\r\n\r\n")
            + QStringLiteral("Для отмены нажмите ESC!");
        return false;
    }
    return true;
}

void TAppartCardFrm::BuildYearDBEditExit()
{
    // an untouched year spin stays at its minimum: no year given
    try {
        db::TField* f = CDS ? CDS->FindField(QStringLiteral("Build_Year")) : nullptr;
        if (f && IsEditMode() && !f->IsNull() && f->AsInteger() == 1700) {
            EnsureEdit(CDS);
            f->Clear();
        }
    } catch (const std::exception&) {
    }
}

void TAppartCardFrm::NameDbEditExit()
{
    if (!SaveBtn->isEnabled() || !CDS)
        return;
    NameDbEdit->FinishEditing();
    const QString name = TextOf(CDS, "Name");
    if (name != FNameAtEdit && !name.trimmed().isEmpty() && TextOf(CDS, "FullName").trimmed().isEmpty()) {
        EnsureEdit(CDS);
        Put(CDS, "FullName", Variant(name));
    }
    FNameAtEdit = name;
}

using services::NarrowLookup;
using services::WidenLookup;

void TAppartCardFrm::PodReestrDBEditTreePropertiesInitPopup()
{
    // the sub-registers of the card's register that are not deleted
    db::TDataSet& list = services::Services().RefBook(QStringLiteral("SpReestrCDS"));
    list.SetFilter(QStringLiteral("Reestr_ID=") + QString::number(RecordReestr())
        + QStringLiteral(" And ((IsDel is Null) Or (IsDel<>'Y'))"));
    list.SetFiltered(true);
}

void TAppartCardFrm::PodReestrDBEditTreePropertiesCloseUp()
{
    db::TDataSet& list = services::Services().RefBook(QStringLiteral("SpReestrCDS"));
    list.SetFiltered(false);
    list.SetFilter(QString());
}

bool TAppartCardFrm::PodReestrDBEditTreeTOrmelDBTreeListComboPropertiesValidateKeyValue(Variant& AValue)
{
    if (!IsEditMode() || PodReestrDBEditTree->ReadOnly())
        return true;
    if (PodReestrFastAccessID == 0 && !FastValueEmpty(PodReestrDBEditTree->Field())) {
        // the value shown is the period in force today
        CreateSubForm(QStringLiteral("PodReestr"), false);
        PodReestrFastAccessID = forms::TodayRowID(DetailDataSet(QStringLiteral("PodReestr")));
    }
    static const forms::TPeriodPicker pod {"PodReestr", "SpPodReestr_ID", "Вы хотите удалить \"подреестр\"?", nullptr, true};
    PodReestrFastAccessIsValidating = true;
    const int reestr = IntOf(CDS, "SpReestr_ID");
    const bool accepted = forms::ApplyPeriodPickerKey(
        *this, *PodReestrDBEditTree, pod, PodReestrFastAccessID, AValue, [this, reestr](const Variant& AActual) {
            CheckReestrCategoryChanged(reestr, AActual.IsEmptyOrNull() ? 0 : AActual.AsInteger());
        });
    // nothing to write: the flag would wait for a change that does not come
    if (!accepted || AValue == PodReestrDBEditTree->Field()->Value())
        PodReestrFastAccessIsValidating = false;
    return accepted;
}

void TAppartCardFrm::PodReestrDBEditTreePropertiesEditValueChanged()
{
    // a value the program wrote has no row of its own; the editor's own change keeps its row
    if (!PodReestrFastAccessIsValidating)
        PodReestrFastAccessID = 0;
    RefreshPodReestrEdit();
    PodReestrFastAccessIsValidating = false;
}

void TAppartCardFrm::RefreshPodReestrEdit()
{
    const bool hasValue = !FastValueEmpty(PodReestrDBEditTree->Field());
    if (IsEditMode() && hasValue && PodReestrFastAccessID == 0) {
        // the row in force today gives the value the record shows, or the value came from elsewhere
        CreateSubForm(QStringLiteral("PodReestr"), false);
        db::TDataSet* rows = DetailDataSet(QStringLiteral("PodReestr"));
        const int today = forms::TodayRowID(rows);
        if (today != 0 && IntOf(rows, "SpPodReestr_ID") == PodReestrDBEditTree->Field()->AsInteger())
            PodReestrFastAccessID = today;
    }
    const bool current = PodReestrFastAccessID != 0;
    // the card's own editing rule first, then the right on the rows
    const bool readOnly = !IsEditMode() || CardLocked() || !CardRights().TableRight(*this, Declaration().MainTable, Mode())
        || !(current || !hasValue) || !CDS || !CDS->Active() || !CardRights().TableRight(*this, QStringLiteral("PodReestr"), 2);
    PodReestrDBEditTree->SetReadOnly(readOnly);
    PodReestrDBEditTree->setProperty("ParentColor", readOnly);
}

void TAppartCardFrm::NaznDBLEditPropertiesInitPopup()
{
    NarrowLookup(NaznDBLEdit, CDS, RecordReestr());
}

void TAppartCardFrm::NaznDBLEditPropertiesCloseUp()
{
    WidenLookup(NaznDBLEdit);
}

void TAppartCardFrm::NaznDBLEditExit()
{
}

void TAppartCardFrm::NaznDBLEditTreeDropDown()
{
    NarrowLookup(NaznDBLEditTree, CDS, RecordReestr());
}

void TAppartCardFrm::NaznDBLEditTreeCloseUp()
{
    WidenLookup(NaznDBLEditTree);
}

void TAppartCardFrm::NaznDBLEditTreeExit()
{
    // a purpose that may not be chosen goes back to the one the editor had
    db::TField* field = NaznDBLEditTree->Field();
    if (field && !field->IsNull()) {
        const Variant denied = services::Services()
                                   .RefBook(QStringLiteral("SpNaznCDS"))
                                   .Lookup(QStringLiteral("ID"), field->Value(), QStringLiteral("ChoiceDenied"));
        if (!denied.IsEmptyOrNull() && denied.AsString().trimmed().toUpper() == QLatin1String("Y") && CDS
            && (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert))
            field->SetValue(FNaznAtEnter);
    }
    WidenLookup(NaznDBLEditTree);
}

void TAppartCardFrm::NaznDBLEditTreeKeyDown(int& AKey)
{
    // Delete empties the purpose of an editor the user may write
    if (AKey != Qt::Key_Delete || !NaznDBLEditTree->isEnabled() || NaznDBLEditTree->ReadOnly())
        return;
    db::TField* field = NaznDBLEditTree->Field();
    if (!field || !CDS)
        return;
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    field->Clear();
    AKey = 0;
}

void TAppartCardFrm::KvartalDBLEditPropertiesInitPopup()
{
    NarrowLookup(KvartalDBLEdit, CDS, RecordReestr());
}

void TAppartCardFrm::KvartalDBLEditPropertiesCloseUp()
{
    WidenLookup(KvartalDBLEdit);
}

void TAppartCardFrm::CreateReasonDbLEditEnter()
{
    NarrowLookup(CreateReasonDbLEdit, CDS, RecordReestr());
}

void TAppartCardFrm::CreateReasonDbLEditExit()
{
    WidenLookup(CreateReasonDbLEdit);
}

} // namespace ormel::client::objects
