#include "client/leases/ArCardForm.h"
#include "client/datamodule/OwningWindows.h"
#include "client/forms/FieldValues.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/leases/ArCardAdapter.h"
#include "client/leases/ArDetailForms.h"
#include "client/leases/ArObjExpressForm.h"
#include "client/leases/ArSubjExpressForm.h"
#include "client/leases/ArendaCardForm.h"
#include "client/leases/DataSetStates.h"
#include "client/leases/DogAuctionInfoForm.h"
#include "client/leases/_ArBaseMonthSumForm.h"
#include "client/leases/_ArCreditSumForm.h"
#include "client/leases/_ArFormulaForm.h"
#include "client/leases/_AuctionForm.h"

#include "client/forms/CardOperationHooks.h"
#include "client/forms/DetailForms.h"
#include "client/forms/SubFormRows.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/ConstEditors.h"
#include "client/services/core/Constants.h"
#include "client/services/core/KBKLists.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/leases/Numbering.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/money/RentCalls.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/FieldFormat.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace ormel::client::leases {

ORMEL_REGISTER_WINDOW(TArCardFrm, &TArCardFrm::Init);

namespace {

using forms::IntOf;
using forms::TextOf;

using Self = TArCardFrm;
using namespace forms;

bool IsEmptyDate(const Variant& AValue)
{
    if (AValue.IsEmptyOrNull())
        return true;
    int y = 0, m = 0, d = 0;
    return !AValue.AsDateTime().DecodeDate(y, m, d) || y <= 1900;
}

QString DateText(const Variant& AValue)
{
    return IsEmptyDate(AValue) ? QString() : AValue.AsDateTime().DateOf().ToString();
}

bool Const(const char* AName, const char* ADefault)
{
    return services::ReadConstValue(QString::fromLatin1(AName), QString::fromLatin1(ADefault), true) == QLatin1String("Y");
}

bool Ask(const QString& AText)
{
    return ui::MessageDlgButtons(
               AText, ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1, QStringLiteral("Подтверждение"))
        == 1;
}

// Yes / No / Cancel, Cancel the default: 1, 2 or 3 (closing the box is Cancel).
int AskYesNoCancel(const QString& AText)
{
    const int r = ui::MessageDlgButtons(AText, ui::miConfirmation,
        {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 3, QStringLiteral("Подтверждение"));
    return r == 1 || r == 2 ? r : 3;
}

bool AskContinue(const QString& AText)
{
    return ui::MessageDlgButtons(AText, ui::miWarning, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2,
               QStringLiteral("Предупреждение"))
        == 1;
}

int SprInt(const char* ATable, int AID, const char* AField)
{
    const Variant v = services::SprValue(QString::fromLatin1(ATable), AID, QString::fromLatin1(AField));
    return v.IsEmptyOrNull() ? 0 : v.AsInteger();
}

int OldInt(const QHash<QString, Variant>& AOld, const char* AField)
{
    const Variant v = AOld.value(QString::fromLatin1(AField));
    return v.IsEmptyOrNull() ? 0 : v.AsInteger();
}

// The KBK of a contract kind (its row in the kinds' book); 0 when it has none.
int KindKBK(const TContractTable& ATable, int AKind)
{
    return services::LookupKBKID(services::MoneyRefDataSet(QString::fromLatin1(ATable.KindList)), AKind);
}

// An editor and the label captioning it, shown or hidden together (a card without it: nothing).
void ShowWithLabel(const TBuiltForm& ABuilt, QWidget* AEditor, bool AVisible)
{
    if (!AEditor)
        return;
    AEditor->setVisible(AVisible);
    if (QLabel* l = ABuilt.CaptionOf(AEditor))
        l->setVisible(AVisible);
}

// A register of a register-tree item; a configuration without the item has none in it.
bool InItem(int AReestr, const QString& AWorkName)
{
    try {
        return services::IsReestrInItem(AReestr, AWorkName);
    } catch (const EOrmelError&) {
        return false;
    }
}

} // namespace

const TCardDecl& TArCardFrm::Declaration()
{
    static const TCardDecl d = [] {
        TCardDecl c;
        c.StorageName = QStringLiteral("Карточка_договора");
        c.MinWidth = 760;
        c.MinHeight = 570;
        c.HelpContext = 1;
        c.MainTab = {
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(KodDBEdit), "ID", QStringLiteral("Код")).ReadOnly(),
                    Field(ORMEL_MEMBER(ArDogTypeDBLEdit), "SpArDogType_ID", QStringLiteral("Вид")).List("SpArDogTypeCDS"),
                    Field(ORMEL_MEMBER(StateDBLEdit), "SpState_ID", QStringLiteral("Состояние")).List("SpStateCDS").StateEditor(),
                    Field(ORMEL_MEMBER(ArTypeDBLEdit), "SpArType_ID", QStringLiteral("Тип договора")).List("SpArTypeCDS"),
                    Field(ORMEL_MEMBER(ArFormDBLEdit), "SpArForm_ID", QStringLiteral("Форма")).List("SpArFormCDS"),
                    Field(ORMEL_MEMBER(NaprDbLEdit), "SpNapr_ID", QStringLiteral("Направление")).List("SpNaprCDS"),
                    Row(QStringLiteral("КБК"),
                        {
                            Field(ORMEL_MEMBER(KBKDBLEdit), "SpKBK_ID").List("SpKBKCDS").WithStretch(1),
                            Button(ORMEL_MEMBER(KBKBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из справочника")),
                        }),
                    Field(ORMEL_MEMBER(NaznDBLEdit), "SpNazn_ID", QStringLiteral("Тип использования")).List("SpNaznCDS"),
                    Field(ORMEL_MEMBER(LDolgDBEdit), "LDolg").ReadOnly(),
                }),
            Group(ORMEL_MEMBER(DogGroupBox), QStringLiteral("ДОГОВОР"), TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(DogNumDbEdit), "DogNum", QStringLiteral("Номер")).WithStretch(1),
                    Button(ORMEL_MEMBER(DelDogNumBtn), QStringLiteral("X")).Hidden(),
                    Field(ORMEL_MEMBER(DogDatDBEdit), "DogDat", QStringLiteral("Дата")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(StrahDatDBEdit), "StrahDat", QStringLiteral("Страховка"))
                        .OfKind(ui::TValueKind::vkDate)
                        .Hidden(),
                    Field(ORMEL_MEMBER(TehDatDBEdit), "TehDat", QStringLiteral("Техпаспорт"))
                        .OfKind(ui::TValueKind::vkDate)
                        .Hidden(),
                    Field(ORMEL_MEMBER(DeliveryDatDBEdit), "DeliveryDat", QStringLiteral("Подписан"))
                        .OfKind(ui::TValueKind::vkDate),
                }),
            Group(ORMEL_MEMBER(UstRegPanel), QStringLiteral("Гос. регистрация"), TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(UstRegNumDBEdit), "UstRegNum", QStringLiteral("Номер")).WithStretch(1),
                    Field(ORMEL_MEMBER(UstRegDatDBEdit), "UstRegDat", QStringLiteral("Дата")).OfKind(ui::TValueKind::vkDate),
                }),
            Group(ORMEL_MEMBER(PeriodBox), QStringLiteral("Период действия"), TLayout::Form,
                {
                    Row(QStringLiteral("Начало"),
                        {
                            Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat").OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(DogBegDatDbEdit), "DogBegDat").OfKind(ui::TValueKind::vkDate).ReadOnly(),
                        }),
                    Row(QStringLiteral("Планируемое окончание"),
                        {
                            Field(ORMEL_MEMBER(PlanEndDatDBEdit), "PlanEndDat").OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(DogPlanEndDatDbEdit), "DogPlanEndDat").OfKind(ui::TValueKind::vkDate).ReadOnly(),
                            Field(ORMEL_MEMBER(YearsDBEdit), "Years", QStringLiteral("Лет"))
                                .OfKind(ui::TValueKind::vkText)
                                .CaptionAs(ORMEL_MEMBER(YearsLabel)),
                        })
                        .CaptionAs(ORMEL_MEMBER(PlanEndDatLabel)),
                    Row(QStringLiteral("Расторгнуто с"),
                        {
                            Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat").OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(DogEndDatDBEdit), "DogEndDat").OfKind(ui::TValueKind::vkDate).ReadOnly(),
                        }),
                    Field(ORMEL_MEMBER(FactEndDatDBEdit), "FactEndDat", QStringLiteral("Освобождено"))
                        .OfKind(ui::TValueKind::vkDate)
                        .Hidden(),
                }),
            Panel(ORMEL_MEMBER(ArSubjExpressPanel), TLayout::Vertical, {}),
            Panel(ORMEL_MEMBER(ArObjExpressPanel), TLayout::Vertical, {}),
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Предыдущий договор"),
                        {
                            Field(ORMEL_MEMBER(PredArendaDBEdit), "PredArenda_ID").ReadOnly().WithStretch(1),
                            Button(ORMEL_MEMBER(PredArendaBtn), QStringLiteral("История")),
                            Button(ORMEL_MEMBER(AssignmentRightsBtn), QStringLiteral("Переуступка права")),
                        }),
                    Field(ORMEL_MEMBER(TekArLgotSumDBEdit), "TekArLgotSum", QStringLiteral("Текущая плата")).ReadOnly(),
                    Panel(ORMEL_MEMBER(DescriptPanel), TLayout::Form,
                        {
                            Field(ORMEL_MEMBER(DescriptDBEdit), "Descript", QStringLiteral("Цель использования")),
                            Field(ORMEL_MEMBER(TekDescriptDBEdit), "TekDescript", QStringLiteral("Текущая цель")).ReadOnly(),
                        }),
                    Field(ORMEL_MEMBER(OsobDBEdit), "Osob", QStringLiteral("Особые условия")),
                    Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
                    Panel(ORMEL_MEMBER(EndReasonPanel), TLayout::Form,
                        {
                            Field(ORMEL_MEMBER(EndReasonDBEdit), "EndReason", QStringLiteral("Примечание к расторжению")),
                            Field(ORMEL_MEMBER(ArhReasonDBLEdit), "SpArhReason_ID", QStringLiteral("Причина расторжения"))
                                .List("SpArhReasonCDS")
                                .ReadOnly(),
                        }),
                    Field(ORMEL_MEMBER(KuratorDBLEdit), "AdmUsers_ID", QStringLiteral("Куратор")).Hidden(),
                    Field(ORMEL_MEMBER(CreateDatDBEdit), "CreateDat", QStringLiteral("Создан")).OfKind(ui::TValueKind::vkDate),
                }),
        };
        c.Pages = {
            PledgeMainPage(),
            TaxPotentialMainPage("SpArType_ID", "SpArTypeCDS", "npArtypeDBLEdit"),
            Page(ORMEL_MEMBER(DocTab), QStringLiteral("Документы"),
                {Panel(ORMEL_MEMBER(DocGDFormDisplay), TLayout::Vertical, {}).WithStretch(1)}),
            Page(ORMEL_MEMBER(ServitudeTab), QStringLiteral("Обременения"),
                {Panel(ORMEL_MEMBER(ServitudeGDFormDisplay), TLayout::Vertical, {}).WithStretch(1)}),
            Page(ORMEL_MEMBER(ComTab), QStringLiteral("Комиссии"),
                {Panel(ORMEL_MEMBER(ComGDFormDisplay), TLayout::Vertical, {}).WithStretch(1)}),
            Page(ORMEL_MEMBER(KoefTab), QStringLiteral("Коэффициенты"),
                {Panel(ORMEL_MEMBER(KGDFormDisplay), TLayout::Vertical, {}).WithStretch(2),
                    Group(QStringLiteral("Формулы"), TLayout::Vertical,
                        {Panel(ORMEL_MEMBER(FGDFormDisplay), TLayout::Vertical, {}).WithStretch(1)})
                        .WithStretch(1)}),
            Page(ORMEL_MEMBER(ArObjTab), QStringLiteral("Объекты"),
                {Panel(ORMEL_MEMBER(ArObjGDFormDisplay), TLayout::Vertical, {}).WithStretch(1),
                    Group(ORMEL_MEMBER(ArObjFromGroup), QStringLiteral("Передаваемые объекты"), TLayout::Vertical,
                        {Panel(ORMEL_MEMBER(ArObjFromGDFormDisplay), TLayout::Vertical, {}).WithStretch(1)})
                        .WithStretch(1)}),
            Page(ORMEL_MEMBER(ArSubjTab), QStringLiteral("Субъекты"),
                {Panel(ORMEL_MEMBER(ArSubjGDFormDisplay), TLayout::Vertical, {}).WithStretch(1)}),
            PlannedSumsPage(false),
            PaymentsPage(false),
            Page(ORMEL_MEMBER(NPTab), QStringLiteral("Налоговый потенциал НИ"),
                {Panel(ORMEL_MEMBER(NPGDFormDisplay), TLayout::Vertical, {}).WithStretch(1)}),
            OtherPage(),
            // the claims register's list of the contract's claims, through its docking alias
            Page(ORMEL_MEMBER(IskTab), QStringLiteral("Иски"),
                {Panel(ORMEL_MEMBER(IskGDFormDisplay), TLayout::Vertical, {}).WithStretch(1)}),
            Page(ORMEL_MEMBER(AuctionTab), QStringLiteral("Аукционы/Торги"),
                {Panel(ORMEL_MEMBER(AuctionGDFormDisplay), TLayout::Vertical, {}).WithStretch(1)}),
        };
        c.SubForms = {{QStringLiteral("Docs"), QStringLiteral("T_DocFrm"), QStringLiteral("Docs")},
            {QStringLiteral("Com"), QStringLiteral("T_ComFrm"), QStringLiteral("Com")},
            {QStringLiteral("Koef"), QStringLiteral("T_KFrm"), QStringLiteral("ArKoef")},
            {QStringLiteral("ArObj"), QStringLiteral("T_ArObjFrm"), QStringLiteral("ArObj")},
            {QStringLiteral("ArObjFrom"), QStringLiteral("T_ArObjFrm"), QStringLiteral("ArObj")},
            {QStringLiteral("ArSubj"), QStringLiteral("T_ArSubjFrm"), QStringLiteral("ArSubj")},
            {QStringLiteral("ArSum"), QStringLiteral("T_ArSumFrm"), QStringLiteral("ArSum")},
            {QStringLiteral("ArFormula"), QStringLiteral("T_ArFormulaFrm"), QStringLiteral("ArKoef")},
            {QStringLiteral("ArBaseMS"), QStringLiteral("T_ArBaseMonthSumFrm"), QStringLiteral("ArSum")},
            {QStringLiteral("PenjaK"), QStringLiteral("T_KFrm"), QStringLiteral("PenjaK")},
            {QStringLiteral("UVK"), QStringLiteral("T_KFrm"), QStringLiteral("UVK")},
            {QStringLiteral("ArCreditSum"), QStringLiteral("T_ArCreditSumFrm"), QStringLiteral("ArCreditSum")},
            {QStringLiteral("ArServitude"), QStringLiteral("T_ServitudeFrm"), QStringLiteral("ArServitude")},
            {QStringLiteral("Poluch"), QStringLiteral("T_PoluchFrm"), QStringLiteral("Poluch")},
            {QStringLiteral("UNachPlat"), QStringLiteral("T_UNachPlatFrm"), QStringLiteral("UNachPlat")},
            {QStringLiteral("Classification"), QStringLiteral("T_ClassificationFrm"), QStringLiteral("Classification")},
            {QStringLiteral("Checks"), QStringLiteral("T_ChecksFrm"), QStringLiteral("Checks")},
            {QStringLiteral("Dates"), QStringLiteral("T_DatesFrm"), QStringLiteral("Dates")},
            {QStringLiteral("Auction"), QStringLiteral("T_AuctionFrm"), QStringLiteral("Auction")},
            {QStringLiteral("Files"), QStringLiteral("T_FilesFrm"), QStringLiteral("Files")}};
        c.Buttons.Exit = QStringLiteral("Отменить");
        return c;
    }();
    return d;
}

forms::TNode TArCardFrm::PledgeMainPage()
{
    return Page(ORMEL_MEMBER(ZalogMainTab), QStringLiteral("Общие"),
        {
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(zStateDBLEdit), "SpState_ID", QStringLiteral("Состояние")).List("SpStateCDS"),
                    Field(ORMEL_MEMBER(zDogNumDbEdit), "DogNum", QStringLiteral("Номер")),
                    Field(ORMEL_MEMBER(zDogDatDBEdit), "DogDat", QStringLiteral("Дата")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(zDeliveryDatDBEdit), "DeliveryDat", QStringLiteral("Подписан"))
                        .OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(zIPNameDBEdit), "InvestProjName", QStringLiteral("Инвестиционный проект")),
                    Field(ORMEL_MEMBER(zUstRegNumDBEdit), "UstRegNum", QStringLiteral("Рег. номер")),
                    Field(ORMEL_MEMBER(zUstRegDatDBEdit), "UstRegDat", QStringLiteral("Дата регистрации"))
                        .OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(zBegDatDBEdit), "BegDat", QStringLiteral("Начало")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(zPlanEndDatDBEdit), "PlanEndDat", QStringLiteral("Планируемое окончание"))
                        .OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(zYearsDBEdit), "Years", QStringLiteral("Лет")).OfKind(ui::TValueKind::vkText),
                    Field(ORMEL_MEMBER(zEndDatDBEdit), "EndDat", QStringLiteral("Расторгнуто с")).OfKind(ui::TValueKind::vkDate),
                    Row(QStringLiteral("КБК"),
                        {
                            Field(ORMEL_MEMBER(zKBKDBLEdit), "SpKBK_ID").List("SpKBKCDS").WithStretch(1),
                            Button(ORMEL_MEMBER(zKBKBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из справочника")),
                        }),
                    Field(ORMEL_MEMBER(zCreateDatDBEdit), "CreateDat", QStringLiteral("Создан")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(zOsobDBEdit), "Osob", QStringLiteral("Особые условия")),
                    Field(ORMEL_MEMBER(zEndReasonDBEdit), "EndReason", QStringLiteral("Примечание к расторжению")),
                    Field(ORMEL_MEMBER(zPrimDbEdit), "Prim", QStringLiteral("Примечание")),
                }),
        });
}

forms::TNode TArCardFrm::TaxPotentialMainPage(const char* ATypeField, const char* ATypeList, const char* ATypeEditor)
{
    return Page(ORMEL_MEMBER(NPMainTab), QStringLiteral("Общие"),
        {
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(npKodDBEdit), "ID", QStringLiteral("Код")).ReadOnly(),
                    Field(ORMEL_MEMBER(npStateDBLEdit), "SpState_ID", QStringLiteral("Состояние")).List("SpStateCDS"),
                    Row(QStringLiteral("Тип"),
                        {
                            Field(Member(&Self::npArtypeDBLEdit, ATypeEditor), ATypeField).List(ATypeList).WithStretch(1),
                            Button(ORMEL_MEMBER(npArTypeBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из справочника")),
                        }),
                    Field(ORMEL_MEMBER(npUstRegNumDBEdit), "UstRegNum", QStringLiteral("Рег. номер")),
                    Field(ORMEL_MEMBER(npUstRegDatDBEdit), "UstRegDat", QStringLiteral("Дата регистрации"))
                        .OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(npDogNum), "DogNum", QStringLiteral("Условный номер")),
                    Field(ORMEL_MEMBER(npDogDat), "DogDat", QStringLiteral("Дата")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(npBegDatDBEdit), "BegDat", QStringLiteral("Начало")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(npEndDatDBEdit), "EndDat", QStringLiteral("Окончание")).OfKind(ui::TValueKind::vkDate),
                    Row(QStringLiteral("Причина сдачи в архив"),
                        {
                            Field(ORMEL_MEMBER(npArhReasonDBLEdit), "SpArhReason_ID")
                                .List("SpArhReasonCDS")
                                .ReadOnly()
                                .WithStretch(1),
                            Button(ORMEL_MEMBER(npArhReasonBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из справочника")),
                        }),
                    Field(ORMEL_MEMBER(npCreateDatDBEdit), "CreateDat", QStringLiteral("Создан")).OfKind(ui::TValueKind::vkDate),
                    Row(QStringLiteral("Предыдущая карточка"),
                        {
                            Field(ORMEL_MEMBER(npPredArendaDBEdit), "PredArenda_ID").ReadOnly().WithStretch(1),
                            Button(ORMEL_MEMBER(npPredArendaBtn), QStringLiteral("История")),
                        }),
                    Field(ORMEL_MEMBER(npDescriptDBEdit), "Descript", QStringLiteral("Назначение")),
                    Field(ORMEL_MEMBER(npEndReasonDBEdit), "EndReason", QStringLiteral("Примечание к архиву")),
                    Field(ORMEL_MEMBER(npPrimDBEdit), "Prim", QStringLiteral("Примечание")),
                    Row(QStringLiteral("Вид собственности"),
                        {
                            Field(ORMEL_MEMBER(npVidSobDBLEdit), "SpVidSob_ID").List("SpVidSobCDS").WithStretch(1),
                            Button(ORMEL_MEMBER(npVidSobBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из справочника")),
                        }),
                    Row(QStringLiteral("Вид права пользования"),
                        {
                            Field(ORMEL_MEMBER(npHozVedDBLEdit), "SpHozVed_ID").List("SpHozVedCDS").WithStretch(1),
                            Button(ORMEL_MEMBER(npHozVedBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из справочника")),
                        }),
                }),
            Panel(ORMEL_MEMBER(npArSubjExpressPanel), TLayout::Vertical, {}),
            Panel(ORMEL_MEMBER(npArObjExpressPanel), TLayout::Vertical, {}),
        });
}

forms::TNode TArCardFrm::PlannedSumsPage(bool ALand)
{
    auto panel = [](TMemberRef APanel) { return Panel(std::move(APanel), TLayout::Vertical, {}).WithStretch(1); };
    return Page(ORMEL_MEMBER(MainArSumTab), QStringLiteral("Планируемая плата"),
        {
            forms::PageControl(ORMEL_MEMBER(ArSumPageControl),
                {
                    Page(ORMEL_MEMBER(ArSumTab), QStringLiteral("Планируемая плата"), {panel(ORMEL_MEMBER(ArSumGDFormDisplay))}),
                    Page(ORMEL_MEMBER(BaseMonthSumTab), QStringLiteral("Сумма за Базовый месяц"),
                        {
                            Panel(TLayout::Horizontal,
                                {
                                    Field(ORMEL_MEMBER(BMSumDatEdit), "BMSumDat", QStringLiteral("Дата расчета"))
                                        .OfKind(ui::TValueKind::vkDate),
                                    Button(ORMEL_MEMBER(BMSumCalcBtn), QStringLiteral("Расчет!")),
                                    Field(ORMEL_MEMBER(BMSumEdit), "BMSum", QStringLiteral("Сумма")),
                                    Field(ORMEL_MEMBER(BMSumBegDatEdit), "BMSumBegDat", QStringLiteral("Период: с"))
                                        .OfKind(ui::TValueKind::vkDate)
                                        .ReadOnly(),
                                    Field(ORMEL_MEMBER(BMSumEndDatEdit), "BMSumEndDat", QStringLiteral("по"))
                                        .OfKind(ui::TValueKind::vkDate)
                                        .ReadOnly(),
                                    Button(ORMEL_MEMBER(BMSumInDocBtn), QStringLiteral("В документ")),
                                }),
                            panel(ORMEL_MEMBER(BaseMSGDFormDisplay)),
                        }),
                    Page(ORMEL_MEMBER(ArFullBegSumTab), QStringLiteral("Плата за начальный период"),
                        {
                            Panel(TLayout::Form,
                                {
                                    // the land table keeps its own moments' book
                                    Field(Member(&Self::BegMomentDBLEdit, ALand ? "LBegMomentDBLEdit" : "BegMomentDBLEdit"),
                                        ALand ? "SpLBegMoment_ID" : "SpBegMoment_ID", QStringLiteral("Начальный момент"))
                                        .List(ALand ? "SpLBegMomentCDS" : "SpBegMomentCDS"),
                                    Row(QStringLiteral("Период: с"),
                                        {
                                            Field(ORMEL_MEMBER(FullSumBegDatDBEdit), "FullSumBegDat")
                                                .OfKind(ui::TValueKind::vkDate),
                                            Field(ORMEL_MEMBER(FullSumEndDatDBEdit), "FullSumEndDat", QStringLiteral("по"))
                                                .OfKind(ui::TValueKind::vkDate),
                                        }),
                                    Field(ORMEL_MEMBER(FullBegSumDBEdit), "FullBegSum", QStringLiteral("Сумма")),
                                    Field(ORMEL_MEMBER(FullBegTextSumDBEdit), "FullBegTextSum", QStringLiteral("Расчет")),
                                    Row(QString(),
                                        {Button(ORMEL_MEMBER(FullBegSumClearBtn), QStringLiteral("Очистить")),
                                            Button(ORMEL_MEMBER(FullBegSumCalcBtn), QStringLiteral("Расчет!")), Stretch()}),
                                }),
                            Stretch(),
                        }),
                    Page(ORMEL_MEMBER(PenjaKTab), QStringLiteral("Индивидуальные ставки пени"),
                        {panel(ORMEL_MEMBER(PenjaKGDFormDisplay))}),
                    Page(ORMEL_MEMBER(UVKTab), QStringLiteral("Индивидуальные ставки %УВ"),
                        {panel(ORMEL_MEMBER(UVKGDFormDisplay))}),
                    Page(ORMEL_MEMBER(ArCreditSumTab), QStringLiteral("Зачеты"), {panel(ORMEL_MEMBER(ArCreditSumGDFormDisplay))}),
                })
                .WithStretch(1),
        });
}

forms::TNode TArCardFrm::PaymentsPage(bool ALand)
{
    return Page(ORMEL_MEMBER(MainPlatTab), QStringLiteral("Платежи"),
        {
            Panel(ORMEL_MEMBER(UNPThremePanel), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(UNPThremeDBLEdit), "SpUNPThreme_ID", QStringLiteral("Схема начисления"))
                        .List("SpUNPThremeCDS"),
                    Button(ORMEL_MEMBER(UNPThremeBtn), QStringLiteral("Схема начисления")),
                    Panel(ORMEL_MEMBER(UNPThremeCreditPanel), TLayout::Horizontal,
                        {Button(ORMEL_MEMBER(CreditPayParamsBtn), QStringLiteral("Рассрочка"))}),
                }),
            // the sums are the calculation's (typed only where the register's sums are typed by hand); the date
            // and the period are the user's
            Group(ORMEL_MEMBER(ArSumPanel), QStringLiteral("Планируемая плата"), TLayout::Form,
                {
                    Row(QStringLiteral("Нормативная плата"),
                        {
                            Field(ORMEL_MEMBER(ArSumDBEdit), "ArSum").ReadOnly(),
                            Field(ORMEL_MEMBER(ArLgotSumDBEdit), "ArLgotSum", QStringLiteral("Фактическая плата")).ReadOnly(),
                        }),
                    Row(QStringLiteral("Дата расчета"),
                        {
                            Field(ORMEL_MEMBER(ArDatSumDBEdit), "ArDatSum").OfKind(ui::TValueKind::vkDate),
                            Button(ORMEL_MEMBER(ArCalcSumBtn), QStringLiteral("Расчет"))
                                .WithHint(QStringLiteral("Рассчитать планируемую плату на дату расчета")),
                            Field(ORMEL_MEMBER(ArBegDatSumDbEdit), "ArBegDatSum", QStringLiteral("Период: с"))
                                .OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(ArEndDatSumDBEdit), "ArEndDatSum", QStringLiteral("по"))
                                .OfKind(ui::TValueKind::vkDate),
                            Button(ORMEL_MEMBER(ArInDogSumBtn), QStringLiteral("В документ"))
                                .WithHint(QStringLiteral("Перенести рассчитанную плату в таблицу планируемых плат")),
                        }),
                    Field(ORMEL_MEMBER(ArTextSumDbEdit), "ArTextSum", QStringLiteral("Расчет")).ReadOnly(),
                    Field(ORMEL_MEMBER(ArSTextSumDbEdit), "ArSTextSum", QStringLiteral("Расчет 2")).ReadOnly(),
                    Button(ORMEL_MEMBER(AutoSumBtn), QStringLiteral("Авторасчет сумм за периоды в документ"))
                        .WithHint(QStringLiteral("Аналогично последовательному расчету (кнопка РАСЧЕТ) и помещению суммы в "
                                                 "документ (кнопка В ДОКУМЕНТ) за все периоды изменения сумм планируемой "
                                                 "платы в периоде действия текущего документа"))
                        .Hidden(),
                }),
            forms::PageControl(ORMEL_MEMBER(PlatPageControl),
                {
                    Page(ORMEL_MEMBER(PoluchTab), QStringLiteral("Получатели"),
                        {Panel(ORMEL_MEMBER(PoluchGDFormDisplay), TLayout::Vertical, {}).WithStretch(1)}),
                    ALand ? Page(ORMEL_MEMBER(LNachPlatTab), QStringLiteral("Начисления"),
                        {Panel(ORMEL_MEMBER(LArNachPlatGDFormDisplay), TLayout::Vertical, {}).WithStretch(1)})
                          : Page(ORMEL_MEMBER(UNachPlatTab), QStringLiteral("Начисления/Платежи"),
                              {Panel(ORMEL_MEMBER(ARNachPlatGDFormDisplay), TLayout::Vertical, {}).WithStretch(1)}),
                })
                .WithStretch(1),
        });
}

forms::TNode TArCardFrm::OtherPage()
{
    return Page(ORMEL_MEMBER(OtherTab), QStringLiteral("Прочее"),
        {Group(ORMEL_MEMBER(ClassificationPanel), QStringLiteral("Классификация"), TLayout::Vertical,
             {Panel(ORMEL_MEMBER(ClassificationGDFormDisplay), TLayout::Vertical, {}).WithStretch(1)})
                .WithStretch(2),
            Group(ORMEL_MEMBER(ChecksPanel), QStringLiteral("Признаки"), TLayout::Vertical,
                {Panel(ORMEL_MEMBER(ChecksGDFormDisplay), TLayout::Vertical, {}).WithStretch(1)})
                .WithStretch(1),
            Group(ORMEL_MEMBER(DatesPanel), QStringLiteral("События"), TLayout::Vertical,
                {Panel(ORMEL_MEMBER(DatesGDFormDisplay), TLayout::Vertical, {}).WithStretch(1)})
                .WithStretch(1)});
}

TArCardFrm::TArCardFrm(QWidget* AParent)
    : TArCardFrm(Declaration(), AParent)
{
    BuildForm();
    SetUpCard();
    AutoBtn = new QPushButton(QStringLiteral("Операции"), BtnPanel);
    AutoBtn->setObjectName(QStringLiteral("AutoBtn"));
    FilesBtn = new QPushButton(QStringLiteral("Файлы"), BtnPanel);
    FilesBtn->setObjectName(QStringLiteral("FilesBtn"));
    UserOperBtn = new QPushButton(QStringLiteral("Протокол"), BtnPanel);
    UserOperBtn->setObjectName(QStringLiteral("UserOperBtn"));
    for (QPushButton* b : {AutoBtn, FilesBtn, UserOperBtn})
        if (auto* l = BtnPanel->layout())
            l->addWidget(b);
    FilesBtn->setVisible(false);
    UserOperBtn->setVisible(false);
    QObject::connect(FilesBtn, &QPushButton::clicked, this, [this] { FilesBtnClick(); });
    QObject::connect(UserOperBtn, &QPushButton::clicked, this, [this] { ProtocolItemClick(); });
    OperationPopupMenu = new QMenu(AutoBtn);
    OperationPopupMenu->setObjectName(QStringLiteral("OperationPopupMenu"));
    AddOperationItems(OperationPopupMenu,
        {QStringLiteral("FilesItem"), QStringLiteral("N2"), QStringLiteral("NCardLock"), QStringLiteral("-"),
            QStringLiteral("AssignmentRightsWizardItem"), QStringLiteral("NCreateNP"), QStringLiteral("-"),
            QStringLiteral("Operation_AuctionInfo"), QStringLiteral("Operation_AuctionInfoObj"),
            QStringLiteral("-AuctionSeparator"), QStringLiteral("ProtocolItem"), QStringLiteral("AuditItem")});
    NAddAsOther = new QMenu(QStringLiteral("Добавить как... (прочие доходы)"), OperationPopupMenu);
    NAddAsOther->setObjectName(QStringLiteral("NAddAsOther"));
    NAddAsOther->menuAction()->setObjectName(QStringLiteral("NAddAsOther"));
    OperationPopupMenu->insertMenu(
        OperationPopupMenu->findChild<QAction*>(QStringLiteral("AssignmentRightsWizardItem")), NAddAsOther);
    AutoBtn->setMenu(OperationPopupMenu);
    AddOperationItems(NPandZOperationPopupMenu,
        {QStringLiteral("npFilesItem"), QStringLiteral("-"), QStringLiteral("npNDB"), QStringLiteral("-"),
            QStringLiteral("npProtocolItem")});
}

const TContractTable& TArCardFrm::Table() const
{
    static const TContractTable t {"SpArDogType_ID", "MainSpArDogType_ID", "SpArDogType", "SpArDogTypeCDS",
        "GetGenArendaValueFunc", "DecrementArendaValueFunc", 6, 7, "NextDogNumPostfix", "WithNextDogNumOsob", "ShowArKurator",
        "ShowArUstInfo", "SpArTypeCDS", {131, 132, 162, 169, 178, 179, 184, 188, 189},
        {QStringLiteral("SpKBK_ID"), QStringLiteral("SpNapr_ID"), QStringLiteral("SpArForm_ID"), QStringLiteral("SpNazn_ID"),
            QStringLiteral("Osob")},
        &services::GetDefArDogState, &services::FillArendaCommonRecord, &services::SetArendaSummaryFields,
        {125, 129, 130, 131, 132, 134, 135, 162, 169, 178, 179, 184, 188, 189}, 182, false};
    return t;
}

int TArCardFrm::KindOf() const
{
    return IntOf(CDS, Table().KindField);
}

TArCardFrm::TArCardFrm(const forms::TCardDecl& ADecl, QWidget* AParent)
    : TCardForm(ADecl, AParent)
    , FAsLeaseCard(std::make_unique<TArCardAdapter>(*this))
{
}

void TArCardFrm::TakeOpenCardSlot()
{
    services::TOpenCards& open = services::OpenCards();
    FOpenCardSlot.Take(Table().Land ? open.LArCard : open.ArCard, FAsLeaseCard.get());
}

void TArCardFrm::SetUpCard()
{
    setObjectName(QStringLiteral("ArCardFrm"));
    setWindowTitle(QStringLiteral("Карточка договора"));
    Generator = QStringLiteral("Arenda");
    IsOwnerForm = true;
    // the operations of the tax-potential and pledge main pages, from a button on each
    NPandZOperationPopupMenu = new QMenu(this);
    NPandZOperationPopupMenu->setObjectName(QStringLiteral("NPandZOperationPopupMenu"));
    for (auto [page, name] : {std::pair {NPMainTab, "npOperationsBtn"}, std::pair {ZalogMainTab, "zOperationsBtn"}})
        if (page && page->layout()) {
            auto* b = new QPushButton(QStringLiteral("Операции"), page);
            b->setObjectName(QString::fromLatin1(name));
            b->setMenu(NPandZOperationPopupMenu);
            page->layout()->addWidget(b);
        }
    RegisteredActions = new QObject(this);
    RegisteredActions->setObjectName(QStringLiteral("RegisteredActions"));
    // the lock in force, above the pages
    CardLockedPanel = new QWidget(this);
    CardLockedPanel->setObjectName(QStringLiteral("CardLockedPanel"));
    {
        auto* l = new QHBoxLayout(CardLockedPanel);
        l->setContentsMargins(4, 2, 4, 2);
        auto* caption = new QLabel(QStringLiteral("Карточка заблокирована:"), CardLockedPanel);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        caption->setStyleSheet(QStringLiteral("color: #c00000"));
        CardLockReasonLabel = new QLabel(CardLockedPanel);
        CardLockReasonLabel->setObjectName(QStringLiteral("CardLockReasonLabel"));
        CardLockReasonLabel->setFont(bold);
        cxButton1 = new QPushButton(QStringLiteral("Блокировки"), CardLockedPanel);
        cxButton1->setObjectName(QStringLiteral("cxButton1"));
        l->addWidget(caption);
        l->addWidget(CardLockReasonLabel, 1);
        l->addWidget(cxButton1);
        QObject::connect(cxButton1, &QPushButton::clicked, this, [this] { cxButton1Click(); });
    }
    if (auto* box = PageControl->parentWidget() ? dynamic_cast<QBoxLayout*>(PageControl->parentWidget()->layout()) : nullptr)
        box->insertWidget(std::max(0, box->indexOf(PageControl)), CardLockedPanel);
    CardLockedPanel->setVisible(false);
    IsClosedLabel = new QLabel(QStringLiteral("ДОГОВОР \"ЗАКРЫТ\""), BtnPanel);
    IsClosedLabel->setObjectName(QStringLiteral("IsClosedLabel"));
    IsClosedLabel->setVisible(false);
    if (auto* l = BtnPanel->layout())
        l->addWidget(IsClosedLabel);
    for (QPushButton* b : {EditBtn, AddBtn, AddAsBtn, PrintBtn, SaveBtn, ExitBtn})
        b->setToolTip(b == EditBtn ? QStringLiteral("Изменить (F2)")
                : b == AddBtn      ? QStringLiteral("Добавить (Ctrl+N)")
                : b == AddAsBtn    ? QStringLiteral("Добавить как (Ctrl+Shift+N)")
                : b == PrintBtn    ? QStringLiteral("Печать (Ctrl+P)")
                : b == SaveBtn     ? QStringLiteral("Сохранить (Ctrl+S)")
                                   : QStringLiteral("Отменить (F10)"));
    // the pledge and tax-potential main pages stand in for MainTab on their kinds only
    PageControl->setTabVisible(PageControl->indexOf(ZalogMainTab), false);
    PageControl->setTabVisible(PageControl->indexOf(NPMainTab), false);
    QObject::connect(DelDogNumBtn, &QPushButton::clicked, this, [this] { DelDogNumBtnClick(); });
    ArendaPopupMenu = new QMenu(AddBtn);
    ArendaPopupMenu->setObjectName(QStringLiteral("ArendaPopupMenu"));
    // the add kinds of the chain: 1 a new contract, 2 an agreement, 3 a subordinate contract
    for (const auto& [kind, caption] : {std::pair {1, QStringLiteral("Добавить новый договор")},
             std::pair {2, QStringLiteral("Добавить доп.соглашение к текущему договору")},
             std::pair {3, QStringLiteral("Добавить подчиненный договор")}}) {
        QAction* a = ArendaPopupMenu->addAction(caption);
        a->setVisible(kind != 3);
        QObject::connect(a, &QAction::triggered, this, [this, kind] {
            if (AddBtn->isVisible() && AddBtn->isEnabled())
                AddContract(kind);
        });
    }
    QObject::connect(ArendaPopupMenu, &QMenu::aboutToShow, this, [this] { ArendaPopupMenuPopup(); });
    AddBtn->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(AddBtn, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        if (AddBtn->isEnabled())
            ArendaPopupMenu->popup(AddBtn->mapToGlobal(APos));
    });
    if (AssignmentRightsBtn)
        QObject::connect(AssignmentRightsBtn, &QPushButton::clicked, this, [this] { AssignmentRightsBtnClick(); });
    PredArendaMenu = new QMenu(this);
    PredArendaMenu->setObjectName(QStringLiteral("PredArendaMenu"));
    auto item = [this](QAction*& AItem, const char* AName, const QString& ACaption, void (TArCardFrm::*AClick)()) {
        AItem = PredArendaMenu->addAction(ACaption);
        AItem->setObjectName(QString::fromLatin1(AName));
        QObject::connect(AItem, &QAction::triggered, this, [this, AClick] {
            try {
                (this->*AClick)();
            } catch (const EAbort&) {
            } catch (const std::exception& e) {
                ui::ShowErrorMsg(QString::fromUtf8(e.what()));
            }
        });
    };
    item(PredArendaItem, "PredArendaItem", QStringLiteral("Предыдущий договор"), &TArCardFrm::PredArendaItemClick);
    item(AllPredArendaItem, "AllPredArendaItem", QStringLiteral("Все предыдущие договоры"), &TArCardFrm::AllPredArendaItemClick);
    PredArendaMenu->addSeparator();
    item(NextArendaItem, "NextArendaItem", QStringLiteral("Следующий договор"), &TArCardFrm::NextArendaItemClick);
    item(AllNextArendaItem, "AllNextArendaItem", QStringLiteral("Все следующие договоры"), &TArCardFrm::AllNextArendaItemClick);
    PredArendaMenu->addSeparator();
    item(ChoosePredArendaItem, "ChoosePredArendaItem", QStringLiteral("Выбрать/сменить предыдущий договор"),
        &TArCardFrm::ChoosePredArendaItemClick);
    item(ClearPredArendaItem, "ClearPredArendaItem", QStringLiteral("Разорвать связь с предыдущим договором"),
        &TArCardFrm::ClearPredArendaItemClick);
    QObject::connect(PredArendaMenu, &QMenu::aboutToShow, this, [this] { PredArendaMenuPopup(); });
    PredArendaBtn->setMenu(PredArendaMenu);
    npPredArendaBtn->setMenu(PredArendaMenu); // the tax-potential page's chain is the same menu
    ShowContractList = [this](int AInitID, bool AChoose, const QString& AWhere, const QString& AFilterStr) {
        const bool land = Table().Land;
        services::PReestrMenuItem registers
            = services::GetReestrItemByWorkName(land ? QStringLiteral("sLArenda") : QStringLiteral("sArenda"));
        return land ? services::ShowLArSpis(registers, AInitID, AChoose, AWhere, AFilterStr)
                    : services::ShowArSpis(registers, AInitID, AChoose, AWhere, AFilterStr);
    };
    // a page's forms are made the first time it is shown
    QObject::connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
        if (isVisible())
            CreateCurrentPage();
    });
    // the accruals are what the payments page is mostly opened for
    PlatPageControl->setCurrentWidget(UNachPlatTab ? UNachPlatTab : LNachPlatTab);
    QObject::connect(PlatPageControl, &QTabWidget::currentChanged, this, [this](int) {
        if (isVisible() && PageControl->currentWidget() == MainPlatTab)
            CreateCurrentPage();
    });
    if (ArSumPageControl)
        QObject::connect(ArSumPageControl, &QTabWidget::currentChanged, this, [this](int) {
            if (isVisible() && PageControl->currentWidget() == MainArSumTab)
                CreateCurrentPage();
        });
    if (UNPThremeBtn)
        QObject::connect(UNPThremeBtn, &QPushButton::clicked, this, [this] {
            try {
                actUNPThreme();
            } catch (const EAbort&) {
            } catch (const std::exception& e) {
                ui::ShowErrorMsg(QString::fromUtf8(e.what()));
            }
        });
    if (CreditPayParamsBtn)
        QObject::connect(CreditPayParamsBtn, &QPushButton::clicked, this, [this] { CreditPayParamsBtnClick(); });
    MakeBookActions();
    // the KBK books of the general and the pledge page
    for (auto [action, button, editor, name] :
        {std::tuple {&actKBK, KBKBtn, KBKDBLEdit, "actKBK"}, std::tuple {&actZKBK, zKBKBtn, zKBKDBLEdit, "actZKBK"}}) {
        if (!button || !editor)
            continue;
        *action = new QAction(QStringLiteral("Выбрать из справочника"), this);
        (*action)->setObjectName(QString::fromLatin1(name));
        QObject::connect(*action, &QAction::triggered, this, [this, editor] {
            try {
                ChooseKBK(editor);
            } catch (const EAbort&) {
            } catch (const std::exception& e) {
                ui::ShowErrorMsg(QString::fromUtf8(e.what()));
            }
        });
        QObject::connect(button, &QPushButton::clicked, *action, &QAction::trigger);
    }
    if (BMSumCalcBtn) {
        QObject::connect(BMSumCalcBtn, &QPushButton::clicked, this, [this] { BMSumCalcBtnClick(); });
        QObject::connect(BMSumInDocBtn, &QPushButton::clicked, this, [this] { BMSumInDocBtnClick(); });
    }
    const std::pair<QPushButton*, void (TArCardFrm::*)()> sumButtons[] = {{ArCalcSumBtn, &TArCardFrm::ArCalcSumBtnClick},
        {ArInDogSumBtn, &TArCardFrm::ArInDogSumBtnClick}, {AutoSumBtn, &TArCardFrm::AutoSumBtnClick},
        {FullBegSumClearBtn, &TArCardFrm::FullBegSumClearBtnClick}, {FullBegSumCalcBtn, &TArCardFrm::FullBegSumCalcBtnClick}};
    for (const auto& [button, click] : sumButtons)
        if (button)
            QObject::connect(button, &QPushButton::clicked, this, [this, click] {
                try {
                    (this->*click)();
                } catch (const EAbort&) {
                } catch (const EOrmelError& e) {
                    ui::ShowErrorMsg(e.Message());
                } catch (const std::exception& e) {
                    ui::ShowErrorMsg(QString::fromUtf8(e.what()));
                }
            });
    OrmelProperties().OnReestrChange = [this](ui::TOrmelFormProperties& AProps) { ArCardFrmOrmelPropertiesReestrChange(AProps); };
    if (services::HasServices())
        for (ui::TOrmelDBLookupComboBox* kbk : {KBKDBLEdit, zKBKDBLEdit})
            if (kbk) {
                services::SetKBKLookupListFields(kbk);
                // the codes of the contract kind while the list is open
                services::AttachKBKDogTypeFilter(kbk, [this] { return std::pair<int, int>(UNPReestr, Reestr()); });
            }
}

TArCardFrm::~TArCardFrm()
{
    FormDestroy();
}

void TArCardFrm::FormDestroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    HoldProviderFrees();
    FOpenCardSlot.Release();
    const int mode = Mode();
    if (GeneratedDogNum != 0 && (mode == 3 || mode == 4))
        GiveBackCounterNumber();
}

int32_t TArCardFrm::Reestr() const
{
    return const_cast<TArCardFrm*>(this)->OrmelProperties().Reestr();
}

QString TArCardFrm::NextDogNum(const QString& ADogNum, const QString& APostfix)
{
    if (APostfix.trimmed().toUpper() == QStringLiteral("НЕТ") || APostfix.isEmpty())
        return ADogNum;
    QString n = ADogNum;
    n.remove(APostfix, Qt::CaseInsensitive);
    return n + APostfix;
}

QString TArCardFrm::YearsRefusal(const QString& AText)
{
    const QString t = AText.trimmed();
    if (t.isEmpty())
        return {};
    if (!std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        return QStringLiteral("Значение количества лет должно содержать только цифры!");
    if (t.toLongLong() < 1)
        return QStringLiteral("Количество лет должно быть положительным числом!");
    return {};
}

bool TArCardFrm::Init(db::TDataSet* MainCDS, db::TDataSet* ReestrCDS, int AReestr, int AReestrMenuItem, int AMode,
    bool ShowButtons, bool CanEditCard, int NewMainID, int NewParentID, int IsDopSogl, bool ReInit, bool AddNext,
    db::TDataSet* BuildCDS, bool AddInGroup)
{
    TakeOpenCardSlot();
    TekEditDocID = 0;
    OldCDSID = 0;
    TekPartsS = -1;
    this->AddInGroup = AddInGroup;
    this->AddNext = AddNext;
    IsManualFlag = false;
    ReestrMenuItem = AReestrMenuItem;
    OutCDS = ReestrCDS;
    FNewMainID = NewMainID;
    FNewParentID = NewParentID;
    FIsDopSogl = IsDopSogl;
    FSwitchedTo164 = false;
    db::TDataSet* ds = MainCDS;
    const bool empty = !ds || !ds->Active() || ds->IsEmpty();
    int mode = AMode;
    int reestr = AReestr;
    CDS = ds;
    OrmelProperties().SetReestr(reestr);

    // a closed contract is only looked at
    if (!empty && services::IsDogClosed(ds) && mode != 3 && mode != 4)
        mode = 1;
    // the register a new contract is added in
    if (mode == 3) {
        if (reestr == 176)
            reestr = 154;
        else if (BuildCDS) {
            for (int r : {161, 131, 159, 132})
                if (services::CheckReestrOperRight(ds, r, 3, -1, false, false)) {
                    reestr = r;
                    break;
                }
        } else
            reestr = services::ResolveAddReestr(reestr, mode);
    }
    if (mode != 3 && mode != 4 && !empty)
        reestr = services::GetDataSetReestrID(ds, reestr);
    if (AddNext && !empty) {
        reestr = services::GetDataSetReestrID(ds, reestr);
        if (reestr == 153 && services::CheckReestrOperRight(ds, 164, 3, -1, false, false)) {
            reestr = 164;
            FSwitchedTo164 = true;
        } else if (reestr == 161 && services::CheckReestrOperRight(ds, 131, 3, -1, false, false))
            reestr = 131;
    }
    OrmelProperties().SetReestr(reestr);
    FSysQueryID = services::GetReestrQueryNameID(reestr);
    SetDocWords();

    // a contract another one continues is edited only when the user wants to
    if (mode == 2 && !empty)
        if (const int next = services::FindNextDogIDOfCDS(ds, false); next != 0)
            if (!AskContinue(QStringLiteral("Данный договор уже переоформлен!\r\n\r\nВ договоре с кодом %1 данный договор "
                                            "фигурирует как предыдущий.\r\n\r\nПродолжить выполнение операции?")
                                 .arg(next)))
                return false;

    if (mode == 3 && AddNext)
        mode = 4;
    if (mode == 4 && IsDopSogl == 1)
        mode = 3;
    if (mode == 3 && AddInGroup)
        mode = 4;
    if (mode == 4 && empty)
        mode = 3;
    return OpenCard(ds, reestr, mode, AReestrMenuItem, ShowButtons, CanEditCard, ReInit, IsDopSogl);
}

bool TArCardFrm::OpenCard(db::TDataSet* ADataSet, int AReestr, int AMode, int AReestrMenuItem, bool ShowButtons, bool CanEditCard,
    bool ReInit, int IsDopSogl)
{
    db::TDataSet* ds = ADataSet;
    const bool empty = !ds || !ds->Active() || ds->IsEmpty();
    const int mode = AMode;
    if (mode == 3 || mode == 4) {
        OrmelProperties().Mode = mode;
        if (!forms::CardRights().OperRight(*this, 3)) {
            ui::ShowErrorMsg(QStringLiteral("Отсутствуют права на добавление договора!"));
            return false;
        }
        FGroupOfCurrent = empty ? 0 : IntOf(ds, "Group_ID");
        FObjCountOfCurrent = IsDopSogl == 1 && !empty ? IntOf(ds, "ObjCount") : 0;
        TekArCommonInfoRec = services::tSprCommonRecord();
        if (IsDopSogl == 1 && !empty)
            Table().FillCommon(ds, TekArCommonInfoRec, false);
    }

    UnbindMissingDataFields(ds);
    forms::TCardInit init;
    init.CDS = ds;
    init.Reestr = AReestr;
    init.Mode = mode;
    init.ReestrMenuID = AReestrMenuItem;
    init.CanEditCard = CanEditCard;
    init.ShowButtons = ShowButtons;
    init.ReInit = ReInit;
    FIsEventOn = false;
    bool ok = false;
    try {
        ok = InitCard(init);
    } catch (...) {
        FIsEventOn = true;
        throw;
    }
    FIsEventOn = true;
    return ok;
}

void TArCardFrm::UnbindMissingDataFields(db::TDataSet* ADataSet)
{
    if (!ADataSet)
        return;
    // the declared field of each editor, bound again when another dataset has it
    if (FDeclaredFields.isEmpty())
        for (const TBuiltComponent& c : Built().Components)
            if (auto* e = dynamic_cast<ui::TOrmelDataEditor*>(c.Widget); e && !e->DataField().isEmpty())
                FDeclaredFields.insert(e, e->DataField());
    for (auto it = FDeclaredFields.constBegin(); it != FDeclaredFields.constEnd(); ++it)
        it.key()->SetDataField(ADataSet->FindField(it.value()) ? it.value() : QString());
}

void TArCardFrm::SetDocWords()
{
    const int reestr = Reestr();
    if (FSysQueryID == Table().TaxQuery) {
        DocName = DocNameVin = QStringLiteral("расчет налогового потенциала");
        DocNameRod = QStringLiteral("расчета налогового потенциала");
    } else if (FSysQueryID == Table().PledgeQuery) {
        DocName = DocNameVin = QStringLiteral("залог");
        DocNameRod = QStringLiteral("залога");
    } else if (InItem(reestr, QStringLiteral("sOForm"))) {
        DocName = DocNameVin = QStringLiteral("документ");
        DocNameRod = QStringLiteral("документа");
    } else {
        DocName = DocNameVin = QStringLiteral("договор");
        DocNameRod = QStringLiteral("договора");
    }
    if (services::SprValue(QStringLiteral("SpAllArDogType"), reestr, QStringLiteral("IsPretension")).AsString()
        == QLatin1String("Y")) {
        DocName = QStringLiteral("претензия");
        DocNameRod = QStringLiteral("претензии");
        DocNameVin = QStringLiteral("претензию");
    }
}

QString TArCardFrm::CardCaption() const
{
    const int mode = Mode();
    const QString prefix = mode == 2 ? QStringLiteral("Изменение атрибутов ")
        : mode == 3 || mode == 4     ? QStringLiteral("Добавление ")
                                     : QStringLiteral("Карточка ");
    const bool agreement = CDS && CDS->Active() && IntOf(CDS, "IsDopSogl") == 1;
    const bool newAgreement = (mode == 3 || mode == 4) && FIsDopSogl == 1;
    return prefix + (agreement || newAgreement ? QStringLiteral("дополнительного соглашения") : DocNameRod);
}

void TArCardFrm::ArCardFrmOrmelPropertiesReestrChange(ui::TOrmelFormProperties& AProps)
{
    FSysQueryID = services::GetReestrQueryNameID(AProps.Reestr());
}

void TArCardFrm::DrawCounterNumber()
{
    GeneratedDogNum = 0;
    try {
        const Variant v = services::Services().AppServer().Call(QString::fromLatin1(Table().CounterGet), int32_t(SpravId));
        GeneratedDogNum = v.IsEmptyOrNull() ? 0 : v.AsInteger();
    } catch (const std::exception& e) {
        GeneratedDogNum = 0;
        ui::ShowErrorMsg(QStringLiteral("Не удалось присвоить автоматический номер ") + DocNameRod + QStringLiteral(": ")
            + QString::fromUtf8(e.what()));
    }
    // a number the counter did not give is no number: the field stays for the user
    if (GeneratedDogNum == 0)
        return;
    QString text;
    services::MakeArDogNum(CDS, Variant(int32_t(GeneratedDogNum)), SpravId, text);
    Put(CDS, "DogNum", Variant(text));
}

void TArCardFrm::GiveBackCounterNumber()
{
    if (GeneratedDogNum == 0)
        return;
    try {
        services::Services().AppServer().Call(
            QString::fromLatin1(Table().CounterGiveBack), int32_t(SpravId), int32_t(GeneratedDogNum));
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QStringLiteral("Не удалось уменьшить счетчик номеров договоров: ") + QString::fromUtf8(e.what()));
    }
    GeneratedDogNum = 0;
}

void TArCardFrm::InitNewRecord()
{
    db::TDataSet* ds = CDS;
    const int mode = OrmelProperties().Mode;
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    const int reestr = Reestr();
    const bool agreement = FIsDopSogl == 1;
    int group = AddInGroup || FNewParentID != 0 ? FGroupOfCurrent : 0;
    Put(ds, "Group_ID", Variant(int32_t(group != 0 ? group : id)));
    Put(ds, "Parent_ID", FNewParentID != 0 ? Variant(int32_t(FNewParentID)) : Variant::Null());
    Put(ds, "Main_ID", Variant(int32_t(FNewMainID != 0 ? FNewMainID : id)));
    Put(ds, "CreateDat", Variant(TDateTime::Today()));
    Put(ds, "SpBase_ID", Variant(int32_t(services::GetCurrentUserBaseID())));
    Put(ds, "ObjCount", Variant(int32_t(FObjCountOfCurrent)));
    Put(ds, "R_MonthCount", Variant(int32_t(1)));
    const TContractTable& table = Table();
    const bool kind = !services::SprValue(QString::fromLatin1(table.KindBook), reestr, QStringLiteral("ID")).IsEmptyOrNull();
    if (kind)
        Put(ds, table.KindField, Variant(int32_t(reestr)));
    SpravId = kind ? reestr : IntOf(ds, table.KindField);
    Put(ds, table.MainKindField, Variant(int32_t(SpravId)));
    const bool autoNumber = SprInt(table.KindBook, SpravId, "IsAutoNumber") == 1;
    GeneratedDogNum = 0;
    if (!agreement) {
        Put(ds, "AdmUsers_ID", Variant(int32_t(services::GetCurrentUserID(0))));
        if (autoNumber && !Const("AutoCreateDogNum", "N") && !(mode == 4 && AddInGroup)) {
            Put(ds, "DogDat", Variant(TDateTime::Today()));
            DrawCounterNumber();
        }
    }
    Put(ds, "SpState_ID", Variant(int32_t(table.DefState(reestr, agreement))));
    Put(ds, "IsDopSogl", Variant(int32_t(agreement ? 1 : 0)));
    if (agreement)
        table.SetSummary(ds, TekArCommonInfoRec);
    Put(ds, "LastAccess", Variant(TDateTime::Now()));
    FNewRowValues.clear();
    for (const db::TField* f : ds->Fields())
        FNewRowValues.insert(f->FieldName(), f->Value());
}

void TArCardFrm::AfterCopy(const QHash<QString, Variant>& AOld)
{
    db::TDataSet* ds = CDS;
    FCopiedMainID = OldInt(AOld, "Main_ID") != 0 ? OldInt(AOld, "Main_ID") : OldInt(AOld, "ID");
    // the copy keeps the new row's own values and takes only what a next contract shares
    const TContractTable& table = Table();
    QStringList copied = table.Copied;
    if (!FSwitchedTo164 && OldInt(AOld, table.KindField) == Reestr())
        copied << QStringLiteral("SpArType_ID");
    const bool agreement = FIsDopSogl == 1;
    if (AddInGroup && !agreement)
        copied << QStringLiteral("DogNum") << QStringLiteral("DogDat") << QStringLiteral("BegDat") << QStringLiteral("PlanEndDat")
               << QStringLiteral("Years");
    for (db::TField* f : ds->Fields()) {
        if (f->FieldKind() != db::TFieldKind::fkData || f->ReadOnly())
            continue;
        const QString& name = f->FieldName();
        if (copied.contains(name, Qt::CaseInsensitive))
            f->SetValue(AOld.value(name));
        else
            f->SetValue(FNewRowValues.value(name));
    }
    if (AddNext)
        Put(ds, "PredArenda_ID", AOld.value(QStringLiteral("Main_ID")));
    if (!AddInGroup || agreement) {
        const Variant end = AOld.value(QStringLiteral("EndDat"));
        if (!IsEmptyDate(end))
            Put(ds, "BegDat",
                Variant(TDateTime(end.AsDateTime().DateOf().Value() + (AddNext && FSysQueryID == table.TaxQuery ? 1 : 0))));
    }
    if (AddNext) {
        const QString postfix = services::ReadConstValue(QString::fromLatin1(table.PostfixConst), QStringLiteral("НЕТ"));
        if (postfix.trimmed().toUpper() != QStringLiteral("НЕТ"))
            Put(ds, "DogNum", Variant(NextDogNum(AOld.value(QStringLiteral("DogNum")).AsString(), postfix)));
        const QString osob = services::ReadConstValue(QStringLiteral("AddNextOsobFieldValue"));
        if (Const(table.OsobConst, "Y") && !osob.isEmpty() && ds->FindField(QStringLiteral("Osob"))) {
            QString text = osob;
            text.replace(QStringLiteral("[DogNum]"), AOld.value(QStringLiteral("DogNum")).AsString(), Qt::CaseInsensitive);
            text.replace(QStringLiteral("[DogDat]"), DateText(AOld.value(QStringLiteral("DogDat"))), Qt::CaseInsensitive);
            Put(ds, "Osob", Variant(text));
        }
    }
}

void TArCardFrm::AfterInit()
{
    const int mode = Mode();
    if (FirstInit()) {
        const bool agreement = IntOf(CDS, "IsDopSogl") == 1;
        ShowWithLabel(Built(), KuratorDBLEdit, !agreement && Const(Table().KuratorConst, "N"));
        ShowWithLabel(Built(), StrahDatDBEdit, Const("IsStrahDatVisible", "N"));
        ShowWithLabel(Built(), TehDatDBEdit, Const("IsTehDatVisible", "N"));
        ShowWithLabel(Built(), DeliveryDatDBEdit, Const("ShowArDeliveryDat", "N"));
        ShowWithLabel(Built(), zDeliveryDatDBEdit, !DeliveryDatDBEdit->isHidden());
        UstRegPanel->setVisible(Const(Table().RegInfoConst, "N"));
        const std::vector<int>& noFact = Table().NoFactEndDat;
        const int reestr = Reestr();
        ShowWithLabel(Built(), FactEndDatDBEdit,
            IntOf(CDS, "Parent_ID") == 0 && !InItem(reestr, QStringLiteral("sOForm"))
                && std::find(noFact.begin(), noFact.end(), reestr) == noFact.end() && Const("ShowFactEndDat", "N"));
    }
    UNPReestr = services::GetUNPReestrForArDogType(Reestr());
    FKBKLabel = services::GetKBKLabel(UNPReestr);
    if (KBKLabel2)
        KBKLabel2->setText(FKBKLabel);
    if (services::HasServices() && !IsDataSetEmpty(CDS)) {
        const int own = IntOf(CDS, "SpUNPThreme_ID"); // before an empty history clears it
        db::TDataSet* schemes = UNPThremeCDS();
        // a copy into its own block shares the block's rows already
        if (const int from = std::exchange(FCopiedMainID, 0); mode == 4 && from != 0 && from != IntOf(CDS, "Main_ID")) {
            services::CopyUNPThremes(schemes, from, IntOf(CDS, "Main_ID"), IntOf(CDS, "ID"));
            services::SetArCurUNPThreme(CDS, schemes, UNPThremeDBLEdit, mode);
        }
        AddDefaultUNPThremeRow(own);
    }
    // the words of the kind on its captions
    ArTypeDBLEdit->setToolTip(QStringLiteral("Тип ") + DocNameRod);
    if (DogGroupBox)
        if (auto* g = dynamic_cast<QGroupBox*>(DogGroupBox))
            g->setTitle(IntOf(CDS, "IsDopSogl") == 1 ? QStringLiteral("Доп.соглашение") : DocName.toUpper());
    // the kind's KBK where the contract has none
    if (mode == 2 || mode == 3 || mode == 4)
        SetKBKFromDogType(KindOf(), false);
    RefreshKBKVisibility();
    const bool agreement = IntOf(CDS, "IsDopSogl") == 1;
    const bool hideMain = agreement || Const("HideFieldsArFormNaprNazn", "N");
    for (QWidget* w :
        {static_cast<QWidget*>(ArFormDBLEdit), static_cast<QWidget*>(NaprDbLEdit), static_cast<QWidget*>(NaznDBLEdit)})
        if (w)
            w->setVisible(!hideMain);
    ArDogTypeDBLEdit->setVisible(!agreement);
    DelDogNumBtn->setVisible(services::IsDogTypeCategoryNumbering(CDS, Reestr()));
    HookEditors();
    // the current page stays; a first opening shows the kind's main page
    if (FirstInit())
        ShowPage(QString());
    BeforePagesCreated();
    // a copy builds every page now, to copy their rows; otherwise only the page in sight
    if (mode == 4) {
        // the documents go along only into a block or where the department wants them copied
        if (AddInGroup || Const("AddAsDocsInArenda", "N"))
            CreateDocTab(false);
        if (CopyTakesCommissions())
            CreateComTab(false);
        CreateKoefTab(false);
        CreateArObjTab(false);
        if (AddNext || !AddInGroup)
            CreateArSubjTab(false);
        CreateArSumTab(false);
        CreateArBaseMSTab(false);
        CreatePenjaKTab(false);
        CreateUVKTab(false);
        CreateArCreditSumTab(false);
        CreateServitudeTab(false);
        CreatePoluchTab(false);
        CreateOtherTab(false);
        CreateAuctionTab(false);
    } else
        CreateCurrentPage();
    if (FirstInit())
        RefreshDogNumColor();
    if (mode == 3 && FirstInit())
        AddObjectOfOpenCard();
    CreateExpressArObjForm();
    CreateExpressArSubjForm();
    if (TekPartsS < 0)
        SetTekPartsS();
    RefreshCreditPanel();
}

namespace {

// The pages' detail forms: the page (or payments sub-page), the panel its form lives in, the form's alias.
struct TPageForm {
    QWidget* TArCardFrm::*Page;
    QWidget* TArCardFrm::*Panel;
    const char* Alias;
};
constexpr TPageForm kPageForms[] = {
    {&TArCardFrm::DocTab, &TArCardFrm::DocGDFormDisplay, "Docs"},
    {&TArCardFrm::ServitudeTab, &TArCardFrm::ServitudeGDFormDisplay, "ArServitude"},
    {&TArCardFrm::ComTab, &TArCardFrm::ComGDFormDisplay, "Com"},
    {&TArCardFrm::KoefTab, &TArCardFrm::KGDFormDisplay, "Koef"},
    {&TArCardFrm::KoefTab, &TArCardFrm::FGDFormDisplay, "ArFormula"},
    {&TArCardFrm::ArObjTab, &TArCardFrm::ArObjGDFormDisplay, "ArObj"},
    {&TArCardFrm::ArObjTab, &TArCardFrm::ArObjFromGDFormDisplay, "ArObjFrom"},
    {&TArCardFrm::ArSubjTab, &TArCardFrm::ArSubjGDFormDisplay, "ArSubj"},
    {&TArCardFrm::ArSumTab, &TArCardFrm::ArSumGDFormDisplay, "ArSum"},
    {&TArCardFrm::BaseMonthSumTab, &TArCardFrm::BaseMSGDFormDisplay, "ArBaseMS"},
    {&TArCardFrm::PenjaKTab, &TArCardFrm::PenjaKGDFormDisplay, "PenjaK"},
    {&TArCardFrm::UVKTab, &TArCardFrm::UVKGDFormDisplay, "UVK"},
    {&TArCardFrm::ArCreditSumTab, &TArCardFrm::ArCreditSumGDFormDisplay, "ArCreditSum"},
    {&TArCardFrm::PoluchTab, &TArCardFrm::PoluchGDFormDisplay, "Poluch"},
    {&TArCardFrm::UNachPlatTab, &TArCardFrm::ARNachPlatGDFormDisplay, "UNachPlat"},
    {&TArCardFrm::LNachPlatTab, &TArCardFrm::LArNachPlatGDFormDisplay, "UNachPlat"},
    {&TArCardFrm::OtherTab, &TArCardFrm::ClassificationGDFormDisplay, "Classification"},
    {&TArCardFrm::OtherTab, &TArCardFrm::ChecksGDFormDisplay, "Checks"},
    {&TArCardFrm::OtherTab, &TArCardFrm::DatesGDFormDisplay, "Dates"},
    {&TArCardFrm::AuctionTab, &TArCardFrm::AuctionGDFormDisplay, "Auction"},
};

// The page is shown in its own set of tabs (the card's, or the payments page's).
bool PageShown(QWidget* APage)
{
    QWidget* stack = APage ? APage->parentWidget() : nullptr;
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    const int index = tabs ? tabs->indexOf(APage) : -1;
    return index >= 0 && tabs->isTabVisible(index);
}

void SetPageShown(QWidget* APage, bool AShown)
{
    QWidget* stack = APage ? APage->parentWidget() : nullptr;
    if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr)
        tabs->setTabVisible(tabs->indexOf(APage), AShown);
}

} // namespace

void TArCardFrm::CreateCurrentPage()
{
    QWidget* page = PageControl->currentWidget();
    if (page == MainPlatTab && PlatPageControl)
        page = PlatPageControl->currentWidget();
    if (page == MainArSumTab && ArSumPageControl)
        page = ArSumPageControl->currentWidget();
    if (page == IskTab)
        CreateIskTab(false);
    if (page == NPTab)
        CreateNPTab();
    CreatePageOf(page, false);
}

void TArCardFrm::CreateIskTab(bool ReInit)
{
    if (!PageShown(IskTab) || (ReInit && !FIskPanel))
        return;
    if (!FIskPanel) {
        // the panel asks the docking registry for the form of its alias when it is first filled
        FIskPanel = new ui::TOrmelDockPanel(IskGDFormDisplay);
        FIskPanel->SetName(QStringLiteral("Isk_DockPanel"));
        FIskPanel->SetShowCaption(false);
        if (!IskGDFormDisplay->layout())
            new QVBoxLayout(IskGDFormDisplay);
        IskGDFormDisplay->layout()->addWidget(FIskPanel);
    }
    services::THourGlass hg;
    if (!FIskPanel->Inited())
        DoInitDockPanel(FIskPanel);
    else if (auto* d = dynamic_cast<ui::IOrmelDetailForm*>(FIskPanel->EmbeddedForm()))
        d->Init(*this, FIskPanel->Alias());
}

bool TArCardFrm::CreatePageOf(QWidget* APage, bool AReInit)
{
    if (!APage)
        return false;
    bool found = false;
    for (const TPageForm& f : kPageForms)
        if (this->*f.Page == APage && this->*f.Panel) {
            CreatePage(APage, this->*f.Panel, QString::fromLatin1(f.Alias), AReInit);
            found = true;
        }
    if (APage == ArObjTab)
        SetObjTabCaption();
    return found;
}

void TArCardFrm::CreatePage(QWidget* APage, QWidget* APanel, const QString& AAlias, bool AReInit)
{
    if (!PageShown(APage) || !APanel->isVisibleTo(APage))
        return;
    const bool built = APanel->property("Tag").toInt() == 1;
    if (built || !AReInit) {
        services::THourGlass hg;
        ui::TOrmelCustomForm* form = InitPageForm(AAlias, AReInit, APanel);
        KeepPageForm(AAlias, form);
        if (form && !built) {
            form->show();
            APanel->setProperty("Tag", 1);
        }
    }
}

int TArCardFrm::DetailFormMode(const QString&, bool AReInit)
{
    return AReInit && Mode() == 4 ? 2 : Mode();
}

ui::TOrmelCustomForm* TArCardFrm::InitPageForm(const QString& AAlias, bool AReInit, QWidget* APanel)
{
    // the forms read their mode from the card while they initialise; a page one of them makes meanwhile works
    // its mode out from the card's own
    auto& properties = OrmelProperties();
    struct TRestore {
        ui::TOrmelFormProperties& Properties;
        int Shown, Own;
        int& OwnOf;
        ~TRestore()
        {
            Properties.Mode = Shown;
            OwnOf = Own;
        }
    } restore {properties, properties.Mode, FOwnMode, FOwnMode};
    if (FOwnMode != 0)
        properties.Mode = FOwnMode;
    const int own = properties.Mode;
    const int mode = DetailFormMode(AAlias, AReInit);
    // a form that keeps the copy's mode while the card re-initialises copies the rows as on its first showing;
    // the forms count a re-initialised copy as an edit themselves
    const bool asShown = AReInit && mode == 4;
    if (asShown && !PageForm(AAlias))
        return nullptr;
    FOwnMode = own;
    properties.Mode = mode;
    return CreateSubForm(AAlias, AReInit && !asShown, APanel);
}

namespace {
using TKeptForm = QPointer<ui::TOrmelCustomForm> TArCardFrm::*;
}

void TArCardFrm::KeepPageForm(const QString& AAlias, ui::TOrmelCustomForm* AForm)
{
    if (!AForm)
        return;
    if (AAlias == QLatin1String("ArObj"))
        ArObjFrm = dynamic_cast<T_ArObjFrm*>(AForm);
    else if (AAlias == QLatin1String("ArObjFrom"))
        ArObjFromFrm = dynamic_cast<T_ArObjFrm*>(AForm);
    else if (AAlias == QLatin1String("ArSum"))
        ArSumFrm = dynamic_cast<T_ArSumFrm*>(AForm);
    else if (AAlias == QLatin1String("ArFormula"))
        ArFFrm = dynamic_cast<T_ArFormulaFrm*>(AForm);
    else if (const TKeptForm form = KeptForm(AAlias))
        this->*form = AForm;
}

TKeptForm TArCardFrm::KeptForm(const QString& AAlias)
{
    static const std::pair<const char*, TKeptForm> kForms[] = {{"Koef", &TArCardFrm::KFrm}, {"PenjaK", &TArCardFrm::PenjaKFrm},
        {"UVK", &TArCardFrm::UVKFrm}, {"ArServitude", &TArCardFrm::ServitudeFrm}, {"Checks", &TArCardFrm::ChecksFrm},
        {"UNachPlat", &TArCardFrm::UNachPlatFrm}, {"Com", &TArCardFrm::ComFrm}, {"Poluch", &TArCardFrm::PoluchFrm},
        {"Classification", &TArCardFrm::ClassificationFrm}};
    for (const auto& [alias, form] : kForms)
        if (AAlias == QLatin1String(alias))
            return form;
    return nullptr;
}

ui::TOrmelCustomForm* TArCardFrm::PageForm(const QString& AAlias) const
{
    if (AAlias == QLatin1String("ArObj"))
        return ArObjFrm;
    if (AAlias == QLatin1String("ArObjFrom"))
        return ArObjFromFrm;
    if (AAlias == QLatin1String("ArSum"))
        return ArSumFrm;
    if (AAlias == QLatin1String("ArFormula"))
        return ArFFrm;
    if (const TKeptForm form = KeptForm(AAlias))
        return (this->*form).data();
    return SubForm(AAlias);
}

void TArCardFrm::CreateArObjTab(bool ReInit)
{
    CreatePageOf(ArObjTab, ReInit);
}

void TArCardFrm::CreateArSubjTab(bool ReInit)
{
    CreatePageOf(ArSubjTab, ReInit);
}

void TArCardFrm::CreateArSumTab(bool ReInit)
{
    CreatePageOf(ArSumTab, ReInit);
}

void TArCardFrm::CreateServitudeTab(bool ReInit)
{
    CreatePageOf(ServitudeTab, ReInit);
}

void TArCardFrm::CreateArBaseMSTab(bool ReInit)
{
    CreatePageOf(BaseMonthSumTab, ReInit);
}

void TArCardFrm::CreatePenjaKTab(bool ReInit)
{
    CreatePageOf(PenjaKTab, ReInit);
}

void TArCardFrm::CreateUVKTab(bool ReInit)
{
    CreatePageOf(UVKTab, ReInit);
}

void TArCardFrm::CreateArCreditSumTab(bool ReInit)
{
    CreatePageOf(ArCreditSumTab, ReInit);
}

void TArCardFrm::CreateUNachPlatTab(bool ReInit)
{
    CreatePageOf(UNachPlatTab, ReInit);
}

void TArCardFrm::CreateDocTab(bool ReInit)
{
    CreatePageOf(DocTab, ReInit);
}

void TArCardFrm::CreateComTab(bool ReInit)
{
    CreatePageOf(ComTab, ReInit);
}

void TArCardFrm::CreateKoefTab(bool ReInit)
{
    CreatePageOf(KoefTab, ReInit);
}

void TArCardFrm::CreatePoluchTab(bool ReInit)
{
    CreatePageOf(PoluchTab, ReInit);
}

void TArCardFrm::CreateOtherTab(bool ReInit)
{
    CreatePageOf(OtherTab, ReInit);
}

void TArCardFrm::CreateAuctionTab(bool ReInit)
{
    CreatePageOf(AuctionTab, ReInit);
}

void TArCardFrm::RefreshDetailPages(int AReestr)
{
    forms::ICardRights& rights = forms::CardRights();
    auto view = [&](const char* ATable) { return rights.TableRight(*this, QString::fromLatin1(ATable), 1); };
    // neither auctions nor coefficients on tax-potential, exchange and register 133/186 contracts
    const bool ordinary = FSysQueryID != Table().TaxQuery && AReestr != 133 && AReestr != 186 && !FIsMena;
    SetPageShown(DocTab, view("Docs"));
    SetPageShown(ComTab, view("Com"));
    SetPageShown(KoefTab, ordinary && view("ArKoef") && services::SystemConsts().Flag(QStringLiteral("EnableArKoef")));
    // the other page: classification, signs and events, each by its table's view right
    const bool classification = view("Classification"), checks = view("Checks"), dates = view("Dates");
    SetPageShown(OtherTab, classification || checks || dates);
    for (const auto& [panel, shown] :
        {std::pair {ClassificationPanel, classification}, std::pair {ChecksPanel, checks}, std::pair {DatesPanel, dates}})
        if (panel && panel->isHidden() == shown)
            panel->setVisible(shown);
    SetPageShown(AuctionTab, ordinary && view("Auction"));
    // the claims page only where the claims register is in the program
    SetPageShown(IskTab, forms::DetailFormClassRegistered(QStringLiteral("TIskSpisFrm")) && view("Isk"));
    const bool recipients = !services::SystemConsts().Flag(QStringLiteral("HidePoluch")) && view("Poluch");
    const bool accruals = UNPReestr != 0 && view("UNachPlat");
    SetPageShown(PoluchTab, recipients);
    SetPageShown(UNachPlatTab, accruals);
    SetPageShown(LNachPlatTab, accruals);
    if (PlatPageControl)
        PlatPageControl->tabBar()->setVisible(recipients);
    SetPageShown(MainPlatTab, (recipients || accruals) && !IsWithoutMoneyDog());
    // the encumbrances page only where its form is in the program
    // an exchange contract lists what it gives beside what it takes
    if (ArObjFromGroup)
        ArObjFromGroup->setVisible(IsWithFrom);
    SetPageShown(ServitudeTab, forms::DetailFormClassRegistered(QStringLiteral("T_ServitudeFrm")) && view("ArServitude"));
    const bool pledge = FSysQueryID == Table().PledgeQuery;
    const bool sums = view("ArSum");
    const bool rates
        = services::ReadConstValue(QStringLiteral("CanIndividualPenjaStavka"), QStringLiteral("N"), true) == QLatin1String("Y");
    SetPageShown(ArSumTab, sums);
    SetPageShown(BaseMonthSumTab, !pledge && sums && services::SystemConsts().BaseMonthSumFormula != 0);
    SetPageShown(ArFullBegSumTab, !pledge && view("ArNPSum") && IntOf(CDS, "IsDopSogl") != 1);
    const bool penalty = !pledge && !IsWithoutMoneyDog() && rates && view("PenjaK");
    SetPageShown(PenjaKTab, penalty);
    SetPageShown(UVKTab, penalty);
    // the credits of registers 113 and 164, to whom may see them
    SetPageShown(ArCreditSumTab, (AReestr == 113 || AReestr == 164) && view("ArCreditSum"));
    SetPageShown(MainArSumTab, PageShown(ArSumTab) || PageShown(PenjaKTab) || PageShown(ArFullBegSumTab));
    SetPageShown(NPTab, NPPageAllowed(AReestr));
}

void TArCardFrm::SetObjTabCaption()
{
    const int i = PageControl->indexOf(ArObjTab);
    PageControl->setTabText(i, IsWithFrom ? QStringLiteral("Объекты") : QStringLiteral("Объекты (%1)").arg(GetObjCount()));
}

namespace {

// The card's names for its detail datasets, each the dataset of an alias; the data module's rules ask
// the card by these names.
struct TDetailField {
    const char* Field;
    const char* Alias;
};
constexpr TDetailField kDetailFields[] = {{"CardLockCDS", "CardLock"}, {"ArObjCDS_", "ArObj"}, {"ArObjFromCDS_", "ArObjFrom"},
    {"DocCDS_", "Docs"}, {"ComCDS_", "Com"}, {"DatesCDS_", "Dates"}, {"ChecksCDS_", "Checks"}, {"DogChecksCDS_", "DogChecks"},
    {"ClassificationCDS_", "Classification"}, {"AuctionCDS_", "Auction"}, {"KCDS_", "Koef"}, {"ArSubjCDS_", "ArSubj"},
    {"ArServitudeCDS", "ArServitude"}, {"ArFormulaCDS", "ArFormula"}, {"ArSumCDS_", "ArSum"}, {"ArBaseMSCDS", "ArBaseMS"},
    {"ArCreditSumCDS", "ArCreditSum"}, {"PenjaKCDS_", "PenjaK"}, {"UVKCDS_", "UVK"}, {"PoluchCDS_", "Poluch"},
    {"UNachPlatCDS_", "UNachPlat"}, {"UNPThremeCDS", "UNPThreme"}, {"FilesCDS_", "Files"}, {"IskCDS", "Isk"},
    {"UserOperCDS_", "UserOper"}};

} // namespace

db::TDataSet* TArCardFrm::DataSet(const QString& AName)
{
    for (const TDetailField& f : kDetailFields)
        if (AName == QLatin1String(f.Field))
            return DetailDataSet(QString::fromLatin1(f.Alias));
    return TCardForm::DataSet(AName);
}

void TArCardFrm::RefreshCommands(const QString& AName)
{
    if (AName == QLatin1String("ObjCountChanged"))
        ObjCountChanged();
    else
        TCardForm::RefreshCommands(AName);
}

int TArCardFrm::GetObjCount()
{
    return CDS && CDS->Active() && CDS->FindField(QStringLiteral("ObjCount")) ? IntOf(CDS, "ObjCount") : 0;
}

void TArCardFrm::ApplyContractKindLayout()
{
    const int reestr = Reestr();
    // a tax-potential record is a card, not a contract
    const bool taxCard = FSysQueryID == Table().TaxQuery;
    PredArendaItem->setText(taxCard ? QStringLiteral("Предыдущая карточка") : QStringLiteral("Предыдущий договор"));
    AllPredArendaItem->setText(taxCard ? QStringLiteral("Все предыдущие карточки") : QStringLiteral("Все предыдущие договоры"));
    NextArendaItem->setText(taxCard ? QStringLiteral("Следующая карточка") : QStringLiteral("Следующий договор"));
    AllNextArendaItem->setText(taxCard ? QStringLiteral("Все следующие карточки") : QStringLiteral("Все следующие договоры"));
    ChoosePredArendaItem->setText(
        taxCard ? QStringLiteral("Выбрать/сменить предыдущую карточку") : QStringLiteral("Выбрать/сменить предыдущий договор"));
    ClearPredArendaItem->setText(taxCard ? QStringLiteral("Разорвать связь с предыдущей карточкой")
                                         : QStringLiteral("Разорвать связь с предыдущим договором"));
    if (auto* l = BegDatDBEdit->parentWidget())
        Q_UNUSED(l);
    PlanEndDatDBEdit->setToolTip(reestr == 150 ? QStringLiteral("Срок исполнения") : QStringLiteral("Планируемое окончание"));
    EndDatDBEdit->setToolTip(reestr == 150 ? QStringLiteral("Срок действия") : QStringLiteral("Расторгнуто с"));
    const int main = PageControl->indexOf(MainTab);
    const int np = PageControl->indexOf(NPMainTab);
    const int zalog = PageControl->indexOf(ZalogMainTab);
    const int tax = Table().TaxQuery, pledge = Table().PledgeQuery;
    PageControl->setTabVisible(np, FSysQueryID == tax);
    PageControl->setTabVisible(zalog, FSysQueryID == pledge);
    PageControl->setTabVisible(main, FSysQueryID != tax && FSysQueryID != pledge);
}

void TArCardFrm::SetPeriodFieldsByReestr()
{
    const std::vector<int>& none = Table().NoPeriodEnd;
    const bool hide = std::find(none.begin(), none.end(), Reestr()) != none.end();
    for (QWidget* w : {YearsDBEdit, PlanEndDatDBEdit, DogPlanEndDatDbEdit, EndDatDBEdit, DogEndDatDBEdit})
        ShowWithLabel(Built(), w, !hide);
    for (QLabel* l : {YearsLabel, PlanEndDatLabel})
        if (l)
            l->setVisible(!hide);
    const bool blockBegin = services::GetDataSetReestrID(CDS, Reestr()) != Table().NoBlockBegin;
    DogBegDatDbEdit->setVisible(blockBegin);
    if (!blockBegin) {
        DogPlanEndDatDbEdit->setVisible(false);
        DogEndDatDBEdit->setVisible(false);
    }
}

void TArCardFrm::ReInitCanCard(bool FullReInit, int NewParentID)
{
    FNewParentID = NewParentID;
    TCardForm::ReInitCanCard(FullReInit);
}

void TArCardFrm::AssignmentRightsBtnClick()
{
    if (AssignmentRightsBtn && AssignmentRightsBtn->isEnabled())
        AssignmentRightsWizardItemClick();
}

bool TArCardFrm::ReassignRightsOffered() const
{
    const int reestr = HasRow(CDS) ? services::GetDataSetReestrID(CDS, Reestr()) : Reestr();
    return reestr != 0 && services::IsReassignRightsAllowed(reestr);
}

bool TArCardFrm::MayReassignRights(bool AShowMessage) const
{
    const int mode = Mode();
    if (mode == 1 || mode == 7 || !HasRow(CDS) || !ReassignRightsOffered())
        return false;
    return services::CheckReestrOperRight(
        CDS, services::GetDataSetReestrID(CDS, Reestr()), mode == 4 ? 3 : mode, 38, AShowMessage, false);
}

void TArCardFrm::AssignmentRightsWizardItemClick()
{
    // asked again here: the item's or the button's state may be stale, or the entry reached without them
    if (!MayReassignRights(true))
        return;
    // the wizard works on the subjects tab's rows
    CreateArSubjTab(false);
    db::TDataSet* subjects = DetailDataSet(QStringLiteral("ArSubj"));
    if (!subjects)
        return;
    IsAssignmentRightsWizard = true;
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset {IsAssignmentRightsWizard};
    services::OpenServiceWindow(QStringLiteral("TAssignmentRightsWizardFrm"), {{"Contract", CDS}, {"Subjects", subjects}});
}

namespace {

// The buttons, actions and other widgets of the given names below a card, the first of each as findChild finds it
// (a parent's own children before their children's), in one walk: with its pages built a card holds thousands of
// objects, and a search per name and kind walked all of them for every name the card lacks.
struct TNamedControls {
    QHash<QString, QObject*> Buttons, Actions, Widgets;
};

void CollectNamedControls(const QObject& AParent, const QHash<QString, bool>& ANames, TNamedControls& AOut)
{
    const QObjectList& children = AParent.children();
    for (QObject* c : children) {
        const QString name = c->objectName();
        if (name.isEmpty() || !ANames.contains(name))
            continue;
        // the first of each kind under a name stays
        const auto keep = [&](QHash<QString, QObject*>& AOf) {
            if (!AOf.contains(name))
                AOf.insert(name, c);
        };
        if (qobject_cast<QPushButton*>(c))
            keep(AOut.Buttons);
        if (qobject_cast<QAction*>(c))
            keep(AOut.Actions);
        if (c->isWidgetType())
            keep(AOut.Widgets);
    }
    for (QObject* c : children)
        CollectNamedControls(*c, ANames, AOut);
}

TNamedControls FindNamedControls(const QObject& AParent, const QHash<QString, bool>& ANames)
{
    TNamedControls r;
    CollectNamedControls(AParent, ANames, r);
    return r;
}

} // namespace

void TArCardFrm::AfterReInitCanCard(bool AFullReInit)
{
    CheckCardLock();
    // a claims list already built follows the card's record and mode
    CreateIskTab(true);
    db::TDataSet* ds = CDS;
    const bool hasRow = ds && ds->Active() && (!ds->IsEmpty() || ds->State() == db::dsInsert);
    if (AssignmentRightsBtn) {
        AssignmentRightsBtn->setVisible(ReassignRightsOffered());
        AssignmentRightsBtn->setEnabled(hasRow && MayReassignRights());
    }
    FIsMena = hasRow && services::IsMenaDog(ds);
    IsWithFrom = hasRow && services::IsMenaLikeDog(ds);
    const int reestr = hasRow ? services::GetDataSetReestrID(ds, Reestr()) : Reestr();
    forms::ICardRights& rights = forms::CardRights();
    const int mode = Mode();
    const int state = IntOf(ds, "SpState_ID");

    TArCardStateInput in;
    in.Mode = mode;
    in.MainEditRight = mode != 1 && mode != 7 && rights.TableRight(*this, QStringLiteral("Main"), mode);
    in.MayChangeState = rights.StateRight(*this);
    in.MayState = [&](int AState) { return AState == state || services::CheckStateChangeRight(ds, reestr, AState, false); };
    in.Locked = CardLocked();
    in.Closed = hasRow && services::IsDogClosed(ds);
    in.ArchiveOnFactEnd = hasRow && services::ArchiveDogOnFactEndDat(ds);
    in.HasCategoryNumber = HasCategoryNumber();
    in.IsDopSogl = IntOf(ds, "IsDopSogl") != 0;
    in.HasParent = IntOf(ds, "Parent_ID") != 0;
    in.State = state;
    in.ActualArDogOnEditDogInfo = Const("ActualArDogOnEditDogInfo", "Y");
    in.SumsInForm = InItem(reestr, QStringLiteral("sOForm"));
    in.CanEditCard = CanEditCard();
    in.Right = [&](int AMode) { return rights.OperRight(*this, AMode); };
    in.LandCard = Table().Land;
    in.Reestr = reestr;
    in.Pledge = FSysQueryID == Table().PledgeQuery;
    in.CanCrossArSum = services::ReadConstValue(QStringLiteral("CanCrossArSum"), QStringLiteral("N")) == QLatin1String("Y");
    in.SumListShown = rights.TableRight(*this, QStringLiteral("ArSum"), 1);
    FStates = ComputeArCardStates(in);

    for (auto it = FStates.Editable.constBegin(); it != FStates.Editable.constEnd(); ++it)
        if (auto* e = dynamic_cast<ui::TOrmelDataEditor*>(Built().Find(it.key())))
            e->SetReadOnly(!it.value());
    const TNamedControls controls = FindNamedControls(*this, FStates.Enabled);
    for (auto it = FStates.Enabled.constBegin(); it != FStates.Enabled.constEnd(); ++it) {
        if (QObject* b = controls.Buttons.value(it.key()))
            static_cast<QPushButton*>(b)->setEnabled(it.value());
        else if (QObject* a = controls.Actions.value(it.key()))
            static_cast<QAction*>(a)->setEnabled(it.value());
        else if (QObject* w = controls.Widgets.value(it.key()))
            static_cast<QWidget*>(w)->setEnabled(it.value()); // a check box that follows the edit flag
    }
    for (auto it = FStates.Visible.constBegin(); it != FStates.Visible.constEnd(); ++it)
        if (QObject* b = controls.Buttons.value(it.key()))
            static_cast<QPushButton*>(b)->setVisible(it.value());
    const std::pair<QAction*, QPushButton*> follow[]
        = {{ActionEdit, EditBtn}, {ActionAdd, AddBtn}, {ActionAddAs, AddAsBtn}, {ActionPrint, PrintBtn}, {ActionSave, SaveBtn}};
    for (const auto& [a, b] : follow)
        a->setEnabled(b->isEnabled());
    IsClosedLabel->setVisible(in.Closed);

    if (AFullReInit) {
        UNPMainReestr = reestr != 0 ? reestr : 115;
        UNPReestr = services::IsArDogTypeWithoutMoney(UNPMainReestr) ? 0 : services::GetUNPReestrForArDogType(UNPMainReestr);
        PeriodBox->setVisible(!FIsMena && reestr != 133 && reestr != 186);
        DescriptPanel->setVisible(!PeriodBox->isHidden());
        EndReasonPanel->setVisible(!PeriodBox->isHidden());
        RefreshDetailPages(reestr);
        // the parties' and objects' pages: their view right, the kind's own hiding, not on tax-potential cards
        const int kind = KindOf() != 0 ? KindOf() : reestr;
        const std::vector<Variant> hides = services::SprValues(
            QString::fromLatin1(Table().KindBook), kind, {QStringLiteral("HideArSubjTab"), QStringLiteral("HideArObjTab")});
        auto hidden = [&](int AIndex) { return hides[AIndex].AsString() == QLatin1String("Y"); };
        PageControl->setTabVisible(PageControl->indexOf(ArSubjTab),
            rights.TableRight(*this, QStringLiteral("ArSubj"), 1) && !hidden(0) && FSysQueryID != Table().TaxQuery);
        for (QWidget* panel : {ArSubjExpressPanel, npArSubjExpressPanel})
            if (panel)
                panel->setVisible(rights.TableRight(*this, QStringLiteral("ArSubj"), 1));
        PageControl->setTabVisible(PageControl->indexOf(ArObjTab),
            rights.TableRight(*this, QStringLiteral("ArObj"), 1) && !hidden(1) && FSysQueryID != Table().TaxQuery);
    }
    SetObjTabCaption();
    SetPeriodFieldsByReestr();
    ApplyContractKindLayout();
}

bool TArCardFrm::IsWithoutMoneyDog()
{
    return FIsMena || services::IsArDogTypeWithoutMoney(Reestr());
}

bool TArCardFrm::PageVisible(const QString& APage) const
{
    auto* page = APage.isEmpty() ? MainTab : findChild<QWidget*>(APage);
    const int i = page ? PageControl->indexOf(page) : -1;
    return i >= 0 && PageControl->isTabVisible(i);
}

void TArCardFrm::ShowPage(const QString& APage)
{
    if (APage.isEmpty() || APage == QLatin1String("MainTab")) {
        QWidget* first = FSysQueryID == Table().TaxQuery ? NPMainTab
            : FSysQueryID == Table().PledgeQuery         ? ZalogMainTab
                                                         : MainTab;
        PageControl->setCurrentWidget(first);
        return;
    }
    if (auto* page = findChild<QWidget*>(APage); page && PageControl->indexOf(page) >= 0)
        PageControl->setCurrentWidget(page);
}

namespace {

// The editor of a field on the visible main page (the rules name editors by their field).
ui::TOrmelDataEditor* EditorOfField(const TArCardFrm& ACard, const QString& AName)
{
    if (auto* e = dynamic_cast<ui::TOrmelDataEditor*>(ACard.Built().Find(AName)))
        return e;
    ui::TOrmelDataEditor* any = nullptr;
    for (const TBuiltComponent& c : ACard.Built().Components)
        if (auto* e = dynamic_cast<ui::TOrmelDataEditor*>(c.Widget);
            e && e->DataField().compare(AName, Qt::CaseInsensitive) == 0) {
            if (e->isVisibleTo(const_cast<TArCardFrm*>(&ACard)) && ACard.PageControl->currentWidget()->isAncestorOf(e))
                return e;
            if (!any)
                any = e;
        }
    return any;
}

} // namespace

bool TArCardFrm::EditorVisible(const QString& AName) const
{
    ui::TOrmelDataEditor* e = EditorOfField(*this, AName);
    return e && !e->isHidden();
}

bool TArCardFrm::EditorReadOnly(const QString& AName) const
{
    ui::TOrmelDataEditor* e = EditorOfField(*this, AName);
    return e && e->ReadOnly();
}

void TArCardFrm::FocusEditor(const QString& AName)
{
    if (ui::TOrmelDataEditor* e = EditorOfField(*this, AName)) {
        for (QWidget* p = e->parentWidget(); p; p = p->parentWidget())
            if (PageControl->indexOf(p) >= 0)
                PageControl->setCurrentWidget(p);
        e->setFocus();
    }
}

// -- the editors' rules ---------------------------------------------------------------------------------

void TArCardFrm::HookEditors()
{
    if (FHooked)
        return;
    FHooked = true;
    auto hook = [this](ui::TOrmelDataEditor* AEditor, void (TArCardFrm::*ARule)(Variant&, QString&, bool&)) {
        if (!AEditor)
            return;
        AEditor->OnValidate = [this, ARule](QObject*, Variant& AValue, QString& AError, bool& AValid) {
            const int mode = Mode();
            if (mode == 1 || mode == 7)
                return;
            (this->*ARule)(AValue, AError, AValid);
        };
    };
    hook(DogNumDbEdit, &TArCardFrm::DogNumDbEditPropertiesValidate);
    hook(zDogNumDbEdit, &TArCardFrm::DogNumDbEditPropertiesValidate);
    hook(npDogNum, &TArCardFrm::DogNumDbEditPropertiesValidate);
    hook(YearsDBEdit, &TArCardFrm::YearsValidate);
    hook(zYearsDBEdit, &TArCardFrm::YearsValidate);
    hook(PlanEndDatDBEdit, &TArCardFrm::PlanEndDatValidate);
    hook(zPlanEndDatDBEdit, &TArCardFrm::PlanEndDatValidate);
    hook(DogDatDBEdit, &TArCardFrm::DogDatValidate);
    hook(zDogDatDBEdit, &TArCardFrm::DogDatValidate);
    hook(BegDatDBEdit, &TArCardFrm::BegDatValidate);
    hook(zBegDatDBEdit, &TArCardFrm::BegDatValidate);
    hook(EndDatDBEdit, &TArCardFrm::EndDatValidate);
    hook(zEndDatDBEdit, &TArCardFrm::EndDatValidate);
    hook(StateDBLEdit, &TArCardFrm::StateValidate);
    hook(zStateDBLEdit, &TArCardFrm::StateValidate);
    hook(ArDogTypeDBLEdit, &TArCardFrm::KindValidate);
    hook(UstRegDatDBEdit, &TArCardFrm::RegDatValidate);
    hook(npUstRegDatDBEdit, &TArCardFrm::RegDatValidate);
    hook(zUstRegDatDBEdit, &TArCardFrm::PledgeRegDatValidate);
    hook(DeliveryDatDBEdit, &TArCardFrm::DeliveryDatValidate);
    hook(zDeliveryDatDBEdit, &TArCardFrm::DeliveryDatValidate);
    if (UNPThremeDBLEdit)
        UNPThremeDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) {
            const int mode = Mode();
            if (mode == 1 || mode == 7)
                return;
            // the row gets the choice once this returns; the contract follows it now
            if (AValue.IsEmptyOrNull()) {
                if (!CDS->FieldByName(QStringLiteral("SpUNPThreme_ID")).IsNull()) {
                    EditRow(CDS);
                    Put(CDS, "SpUNPThreme_ID", Variant::Null());
                }
            } else
                SetUNPThremeToDog(AValue.AsInteger());
            QMetaObject::invokeMethod(
                this, [this] { RefreshCreditPanel(); }, Qt::QueuedConnection);
        };
    for (ui::TOrmelDataEditor* kbk :
        {static_cast<ui::TOrmelDataEditor*>(KBKDBLEdit), static_cast<ui::TOrmelDataEditor*>(zKBKDBLEdit)})
        if (kbk)
            kbk->OnValidate = [this, kbk](QObject*, Variant& AValue, QString&, bool&) {
                const int mode = Mode();
                const Variant old = kbk->Field() ? kbk->Field()->Value() : Variant::Null();
                if (mode == 1 || mode == 7 || AValue == old)
                    return;
                // once the new KBK is in the row
                QMetaObject::invokeMethod(
                    this, [this] { AfterKBKChanged(); }, Qt::QueuedConnection);
            };
    if (BMSumDatEdit)
        BMSumDatEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) {
            // the base month is the month of its calculation date
            if (IsEditMode() && !AValue.IsEmptyOrNull())
                QMetaObject::invokeMethod(
                    this, [this, d = AValue.AsDateTime()] { SetBMSumPeriod(d); }, Qt::QueuedConnection);
        };
    // the land card marks its actual sum apart
    if (ArSumDBEdit)
        ArSumDBEdit->OnValidate
            = [this](QObject*, Variant& AValue, QString&, bool&) { CardSumTyped("ArLgotSum", IsManualFlag, AValue); };
    if (ArLgotSumDBEdit)
        ArLgotSumDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) {
            CardSumTyped("ArSum", Table().Land ? IsManualSum : IsManualFlag, AValue);
        };
    for (QWidget* e : {static_cast<QWidget*>(StateDBLEdit), static_cast<QWidget*>(zStateDBLEdit),
             static_cast<QWidget*>(ArDogTypeDBLEdit), static_cast<QWidget*>(ArTypeDBLEdit)})
        if (e)
            for (QWidget* w : e->findChildren<QWidget*>())
                w->installEventFilter(this);
    HookOwnEditors();
}

bool TArCardFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject->isWidgetType()) {
        auto* w = static_cast<QWidget*>(AObject);
        if (AEvent->type() == QEvent::FocusIn && ArTypeDBLEdit->isAncestorOf(w)) {
            // the types of an agreement or of a contract only
            if (db::TDataSet* list = Table().TypeList ? forms::ResolveList(QString::fromLatin1(Table().TypeList)) : nullptr) {
                list->SetFilter(IntOf(CDS, "IsDopSogl") == 1 ? QStringLiteral("UseForDS='Y'") : QStringLiteral("UseForDog='Y'"));
                list->SetFiltered(true);
            }
        } else if (AEvent->type() == QEvent::FocusOut) {
            if (ArTypeDBLEdit->isAncestorOf(w)) {
                if (db::TDataSet* list = Table().TypeList ? forms::ResolveList(QString::fromLatin1(Table().TypeList)) : nullptr)
                    list->SetFiltered(false);
                RefreshMenaFlags();
            } else if (FStateMarked && (StateDBLEdit->isAncestorOf(w) || zStateDBLEdit->isAncestorOf(w))) {
                FStateMarked = false;
                services::THourGlass hg;
                ReInitCanCard(true, 0);
            } else if (FKindMarked && ArDogTypeDBLEdit->isAncestorOf(w)) {
                FKindMarked = false;
                services::THourGlass hg;
                const int kind = KindOf();
                if (kind != IntOf(CDS, Table().MainKindField))
                    Put(CDS, Table().MainKindField, Variant(int32_t(kind)));
                const int old = Reestr();
                OrmelProperties().SetReestr(kind);
                ReInitCanCard(true, 0);
                SetKindUNPThreme(kind);
                RefreshKBKVisibility();
                if (old != kind)
                    services::MoveFinOperOnDogTypeChange(kind, old, &AsLeaseCard());
            }
        }
    }
    return TCardForm::eventFilter(AObject, AEvent);
}

void TArCardFrm::OfferState(int AState, int ABelow, const QString& AQuestion)
{
    try {
        if (IntOf(CDS, "SpState_ID") < ABelow && CanChangeState(AState) && Ask(AQuestion)) {
            EditRow(CDS);
            Put(CDS, "SpState_ID", Variant(int32_t(AState)));
            ReInitCanCard(true, 0);
        }
    } catch (const EOrmelError&) {
        // the date stays accepted whatever the offer met
    }
}

void TArCardFrm::YearsValidate(Variant& AValue, QString& AError, bool& AValid)
{
    const QString text = AValue.IsEmptyOrNull() ? QString() : AValue.AsString();
    const QString refusal = YearsRefusal(text);
    if (!refusal.isEmpty()) {
        AError = refusal;
        AValid = false;
        return;
    }
    if (text.trimmed().isEmpty()) {
        AValue = Variant::Null();
        return;
    }
    const int years = text.trimmed().toInt();
    AValue = Variant(int32_t(years));
    const Variant beg = CDS->FieldByName(QStringLiteral("BegDat")).Value();
    if (IsEmptyDate(beg))
        return;
    const Variant plan = CDS->FieldByName(QStringLiteral("PlanEndDat")).Value();
    if (IsEmptyDate(plan) || services::DateDiffYears(plan.AsDateTime(), beg.AsDateTime()) != years) {
        EditRow(CDS);
        Put(CDS, "PlanEndDat", Variant(services::ArAddYears(years, beg.AsDateTime())));
        services::ExtendDogPlanEndDat(CDS);
    }
}

void TArCardFrm::PlanEndDatValidate(Variant& AValue, QString& AError, bool& AValid)
{
    const int years = IntOf(CDS, "Years");
    if (years <= 0)
        return;
    if (IsEmptyDate(AValue)) {
        AError = QStringLiteral("Для данного документа указано количество лет его действия, что подразумевает наличие "
                                "даты планируемого окончания!");
        AValid = false;
        return;
    }
    const Variant beg = CDS->FieldByName(QStringLiteral("BegDat")).Value();
    if (IsEmptyDate(beg)) {
        ui::ShowWarningMsg(QStringLiteral("Для данного документа указано количество лет, на которые он действует, что "
                                          "подразумевает наличие даты начала действия документа!"));
        return;
    }
    const int n = services::DateDiffYears(AValue.AsDateTime(), beg.AsDateTime());
    if (n != years)
        ui::ShowWarningMsg(QStringLiteral("Количество лет между датами начала и планируемого окончания (%1)не "
                                          "соотвтетствует указанному (%2)")
                               .arg(n)
                               .arg(years));
    if (IntOf(CDS, "ID") == IntOf(CDS, "Main_ID"))
        if (db::TField* dog = CDS->FindField(QStringLiteral("DogPlanEndDat")))
            if (dog->IsNull() || dog->AsDateTime() < AValue.AsDateTime())
                dog->SetValue(AValue);
}

void TArCardFrm::DogNumDbEditPropertiesValidate(Variant& AValue, QString&, bool&)
{
    services::CheckDogNumUnique(CDS, AValue, false);
    const int mode = Mode();
    const bool land = Table().Land;
    bool numeric = false;
    const qlonglong typed = AValue.IsEmptyOrNull() ? 0 : AValue.AsString().trimmed().toLongLong(&numeric);
    // a typed number above the counter would be handed out again by it later
    if ((mode == 3 || mode == 4) && GeneratedDogNum > 0 && numeric && typed > GeneratedDogNum
        && typed <= std::numeric_limits<int32_t>::max()
        && ui::MessageDlgButtons(QStringLiteral("Изменить максимальный номер договора на текущий?"), ui::miConfirmation,
               {QStringLiteral("Да"), QStringLiteral("Нет")}, land ? 1 : 2, QStringLiteral("Подтверждение"))
            == 1) {
        try {
            services::Services().AppServer().Call(
                land ? QStringLiteral("SetMaxLArValueFunc") : QStringLiteral("SetMaxArendaValueFunc"), int32_t(SpravId),
                int32_t(typed));
        } catch (const std::exception& e) {
            ui::ShowErrorMsg(QStringLiteral("Не удалось изменить максимальный номер договора: ") + QString::fromUtf8(e.what()));
        }
    }
    if (land)
        return;
    if (!AValue.IsEmptyOrNull() && !AValue.AsString().trimmed().isEmpty() && IntOf(CDS, "SpState_ID") <= 1
        && Const("ActualArDogOnEditDogInfo", "Y"))
        OfferState(2, 2, QStringLiteral("Изменить состояние документа на 'АКТУАЛЬНЫЙ'?"));
    // the subjects and planned sums carry the contract's number and date
    for (const char* alias : {"ArSubj", "ArSum"})
        if (db::TDataSet* rows = DetailDataSet(QString::fromLatin1(alias)); rows && rows->Active())
            services::PropagateArDogNumDat(CDS, rows, AValue, CDS->FieldByName(QStringLiteral("DogDat")).Value());
}

void TArCardFrm::DogDatValidate(Variant& AValue, QString&, bool&)
{
    if (IsEmptyDate(AValue))
        return;
    if (Const("ActualArDogOnEditDogInfo", "Y"))
        OfferState(2, 2, QStringLiteral("Изменить состояние документа на 'АКТУАЛЬНЫЙ'?"));
    if (DeliveryDatDBEdit->isHidden() || Const("DogDatInDeliveryDat", "N")) {
        EditRow(CDS);
        Put(CDS, "DeliveryDat", AValue);
        OfferState(2, 2, QStringLiteral("Изменить состояние документа на 'АКТУАЛЬНЫЙ'?"));
    }
}

void TArCardFrm::BegDatValidate(Variant& AValue, QString&, bool& AValid)
{
    if (IntOf(CDS, "IsDopSogl") == 1 || IsEmptyDate(AValue))
        return;
    const Variant dog = CDS->FieldByName(QStringLiteral("DogDat")).Value();
    const int state = IntOf(CDS, "SpState_ID");
    if (Const("NFChangeBegDatFromDogDat", "N") && (state == 2 || state == 3 || state == 21) && DateText(dog) != DateText(AValue)
        && !AskContinue(QStringLiteral("Дата договора (%1) не соотвтетсвует дате начала договора (%2)!")
                            .arg(DateText(dog), DateText(AValue)))) {
        AValid = false;
        return;
    }
    RecalcPlanEndDatFromYears(AValue);
    if (IntOf(CDS, "ID") == IntOf(CDS, "Main_ID"))
        Put(CDS, "DogBegDat", AValue);
}

void TArCardFrm::EndDatValidate(Variant& AValue, QString&, bool& AValid)
{
    const bool main = IntOf(CDS, "ID") == IntOf(CDS, "Main_ID");
    if (main)
        Put(CDS, "DogEndDat", IsEmptyDate(AValue) ? Variant::Null() : AValue);
    if (IsEmptyDate(AValue))
        return;
    const bool archiveOnFact = services::ArchiveDogOnFactEndDat(CDS);
    if (!archiveOnFact && !services::CheckStateChangeRight(CDS, Reestr(), 3, true)) {
        AValid = false;
        return;
    }
    if (!main)
        return;
    const Variant old = CDS->FieldByName(QStringLiteral("EndDat")).Value();
    const TDateTime d
        = IsEmptyDate(old) ? AValue.AsDateTime() : std::min(old.AsDateTime().DateOf(), AValue.AsDateTime().DateOf());
    MarkReceipts();
    if (!FactEndDatDBEdit->isHidden()) {
        if (Ask(QStringLiteral("Проставить дату фактического освобождения объекта?")))
            Put(CDS, "FactEndDat", AValue);
    } else
        Put(CDS, "FactEndDat", AValue);
    if (FSysQueryID != Table().PledgeQuery) {
        const int state = IntOf(CDS, "SpState_ID");
        const bool skip = archiveOnFact && CDS->FieldByName(QStringLiteral("FactEndDat")).IsNull();
        if (!skip && (state < 3 || state == 21) && Ask(QStringLiteral("Изменить состояние документа на 'АРХИВНЫЙ'?"))) {
            Put(CDS, "SpState_ID", Variant(int32_t(3)));
            ReInitCanCard(true, 0);
        }
    }
    services::WarnNachAfterDat(UNPReestr, IntOf(CDS, "ID"), d);
}

void TArCardFrm::RegDatValidate(Variant& AValue, QString&, bool&)
{
    MarkReceipts();
    if (!IsEmptyDate(AValue))
        OfferState(21, 3, QStringLiteral("Изменить состояние документа на 'АКТУАЛЬНЫЙ ЗАРЕГИСТРИРОВАННЫЙ'?"));
}

void TArCardFrm::PledgeRegDatValidate(Variant&, QString&, bool&)
{
    // a pledge has no registered state to offer
    MarkReceipts();
}

void TArCardFrm::DeliveryDatValidate(Variant& AValue, QString&, bool&)
{
    MarkReceipts();
    if (!IsEmptyDate(AValue))
        OfferState(2, 2, QStringLiteral("Изменить состояние документа на 'АКТУАЛЬНЫЙ'?"));
}

bool TArCardFrm::CanChangeState(int ANewState)
{
    const int state = IntOf(CDS, "SpState_ID");
    if (ANewState == state)
        return true;
    if (!services::CheckStateChangeRight(CDS, Reestr(), ANewState, false))
        return false;
    if (state != 2 && state != 21 && (ANewState == 2 || ANewState == 21)) {
        const int subject = IntOf(CDS, "ArID");
        if (subject != 0 && !services::CheckSubjDolg(subject, false, QStringLiteral("Актуализация договора невозможна!")))
            return false;
    }
    return true;
}

void TArCardFrm::StateValidate(Variant& AValue, QString& AError, bool& AValid)
{
    const int state = AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger();
    const int old = IntOf(CDS, "SpState_ID");
    AError.clear();
    if (state == old)
        return;
    auto refuse = [&] {
        ui::ShowInfoMsg(QStringLiteral("Для отмены смены состояния нажмите ESC"));
        AValid = false;
        AError = QStringLiteral("Для отмены смены состояния нажмите ESC");
    };
    if (!CanChangeState(state)) {
        refuse();
        return;
    }
    FStateMarked = true;
    MarkStateReceipts(old, state);
    // each question may keep or clear its fields; a cancel refuses the new state at once
    if (old == 2 && state != 3 && state != 4 && state != 21
        && (!TextOf(CDS, "DogNum").isEmpty() || !CDS->FieldByName(QStringLiteral("DogDat")).IsNull())) {
        const int a = AskYesNoCancel(QStringLiteral("Очистить информацию о дате и номере договора?"));
        if (a == 3) {
            FStateMarked = false;
            refuse();
            return;
        }
        if (a == 1) {
            Put(CDS, "DogNum", Variant::Null());
            Put(CDS, "DogDat", Variant::Null());
        }
    } else if (old == 3 && state != 4 && state != 99 && !CDS->FieldByName(QStringLiteral("EndDat")).IsNull()) {
        const int a = AskYesNoCancel(QStringLiteral("Очистить дату расторжения?"));
        if (a == 3) {
            FStateMarked = false;
            refuse();
            return;
        }
        if (a == 1) {
            Put(CDS, "EndDat", Variant::Null());
            Put(CDS, "FactEndDat", Variant::Null());
        }
    } else if (old == 21 && state != 3 && state != 4
        && (!TextOf(CDS, "UstRegNum").isEmpty() || !CDS->FieldByName(QStringLiteral("UstRegDat")).IsNull())) {
        const int a = AskYesNoCancel(QStringLiteral("Очистить информацию о регистрации в РосРеестре?"));
        if (a == 3) {
            FStateMarked = false;
            refuse();
            return;
        }
        if (a == 1) {
            Put(CDS, "UstRegNum", Variant::Null());
            Put(CDS, "UstRegDat", Variant::Null());
        }
        if (!CDS->FieldByName(QStringLiteral("DeliveryDat")).IsNull()) {
            const int b = AskYesNoCancel(QStringLiteral("Очистить информацию о дате подписания?"));
            if (b == 3) {
                FStateMarked = false;
                refuse();
                return;
            }
            if (b == 1)
                Put(CDS, "DeliveryDat", Variant::Null());
        }
    }
}

void TArCardFrm::KindValidate(Variant& AValue, QString& AError, bool& AValid)
{
    const int kind = AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger();
    if (!Ask(QStringLiteral("Вы действительно хотите изменить вид ") + DocNameRod + QStringLiteral("?"))) {
        AValid = false;
        AError = QStringLiteral("Для отмены нажмите ESC!");
        return;
    }
    const int current = KindOf();
    if (kind == current)
        return;
    if (!services::CheckDogTypeRight(CDS, kind, true)) {
        AValid = false;
        AError = QStringLiteral("Для отмены нажмите ESC!");
        return;
    }
    if (const QString finding = KindObjectsRefusal(kind); !finding.isEmpty()) {
        AValid = false;
        AError = finding;
        return;
    }
    FKindMarked = true;
    SetKBKFromDogType(kind, true);
    if (kind != SpravId) {
        const int mode = Mode();
        if (mode == 3 || mode == 4)
            GiveBackCounterNumber();
        SpravId = kind;
        GeneratedDogNum = 0;
        if (IntOf(CDS, "ID") == IntOf(CDS, "Main_ID") && SprInt(Table().KindBook, kind, "IsAutoNumber") == 1
            && !Const("AutoCreateDogNum", "N")) {
            DrawCounterNumber();
            if (CDS->FieldByName(QStringLiteral("DogDat")).IsNull())
                Put(CDS, "DogDat", Variant(TDateTime::Today()));
        }
    }
    // the new kind may have an auction of the main object to take over (once the kind is in the row)
    QMetaObject::invokeMethod(
        this, [this] { CheckAuctionImport(); }, Qt::QueuedConnection);
}

void TArCardFrm::OsnObjChanged()
{
    TekNPID = 0;
    CheckAuctionImport();
}

void TArCardFrm::OsnSubjChanged()
{
    TekNPID = 0;
}

void TArCardFrm::ObjCountChanged()
{
    SetObjTabCaption();
    if (auto* auction = dynamic_cast<T_AuctionFrm*>(SubForm(QStringLiteral("Auction"))); auction && auction->ObjCountEdit)
        auction->ObjCountEdit->setText(QString::number(GetObjCount()));
}

namespace {

// An express panel's form placed once into the host panel of the card's general page.
template <typename TForm> void PlaceExpressForm(TForm*& AForm, QWidget* AHost)
{
    if (AForm)
        return;
    AForm = new TForm(AHost);
    if (!AHost->layout())
        new QVBoxLayout(AHost);
    AHost->layout()->setContentsMargins(0, 0, 0, 0);
    AHost->layout()->addWidget(AForm);
    AForm->show();
}

} // namespace

void TArCardFrm::CreateExpressArObjForm()
{
    // a tax-potential card has a general page of its own
    QWidget* host = FSysQueryID == Table().TaxQuery && npArObjExpressPanel ? npArObjExpressPanel : ArObjExpressPanel;
    if (!host)
        return;
    PlaceExpressForm(ArObjExpressFrm, host);
    ArObjExpressFrm->Init(CDS, nullptr, DetailDataSet(QStringLiteral("Docs")), Mode(), this);
}

void TArCardFrm::CreateExpressArSubjForm()
{
    QWidget* host = FSysQueryID == Table().TaxQuery && npArSubjExpressPanel ? npArSubjExpressPanel : ArSubjExpressPanel;
    if (!host)
        return;
    PlaceExpressForm(ArSubjExpressFrm, host);
    ArSubjExpressFrm->Init(CDS, DetailDataSet(QStringLiteral("ArSubj")),
        dynamic_cast<T_ArSubjFrm*>(SubForm(QStringLiteral("ArSubj"))), this, Mode(), DetailDataSet(QStringLiteral("Docs")));
}

void TArCardFrm::AddObjectOfOpenCard()
{
    if (Mode() != 3 || IntOf(CDS, "IsDopSogl") == 1 || !services::HasServices())
        return;
    const bool land = QLatin1String(Table().KindField) == QLatin1String("SpLArDogType_ID");
    datasets::IOwningWindow* card
        = services::Services().Windows().Find(land ? QStringLiteral("Tek_LandCardFrm") : QStringLiteral("Tek_AppartCardFrm"));
    db::TDataSet* object = card ? card->DataSet(QStringLiteral("CDS")) : nullptr;
    if (!object || object == CDS || IsDataSetEmpty(object))
        return;
    // the contract opens all the same: the object is then chosen on the objects page
    try {
        CreateArObjTab(false);
        T_ArObjFrm* objects = ArObjFrm;
        if (!objects || !objects->AddObjectOfCard(*object, land))
            return;
        if (FSysQueryID == Table().TaxQuery)
            AddObjOwnerAsArSubj(IntOf(object, "ID"));
    } catch (const EAbort&) {
    } catch (const std::exception&) {
    }
}

void TArCardFrm::SetTekPartsS()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty() || services::GetDataSetReestrID(CDS, Reestr()) != 164)
        return;
    double value = -1;
    T_ArObjFrm* page = ArObjFrm;
    auto* objects = page ? dynamic_cast<db::TClientDataSet*>(page->CDS_) : nullptr;
    if (objects && objects->Active() && objects->ChangeCount() > 0 && objects->State() != db::dsEdit
        && objects->State() != db::dsInsert) {
        try {
            value = page->GetTekPartsS();
        } catch (const std::exception&) {
            value = -1;
        }
    } else if (TekPartsS < 0) {
        try {
            value = services::GetTekPartsS(IntOf(CDS, "Main_ID"));
        } catch (const std::exception&) {
            value = -1;
        }
    }
    if (value < 0)
        return;
    const bool changed = std::abs(value - TekPartsS) >= 0.1;
    TekPartsS = value;
    if (changed)
        ShowTekPartsS();
}

void TArCardFrm::ShowLeasedArea()
{
    auto* ds = dynamic_cast<db::TClientDataSet*>(CDS);
    const char* field = Table().Land ? "DogS" : "S";
    if (!ds || !ds->Active() || ds->IsEmpty() || !ds->FindField(QLatin1String(field)))
        return;
    const int main = IntOf(ds, "Main_ID") != 0 ? IntOf(ds, "Main_ID") : IntOf(ds, "ID");
    const double area = Table().Land ? services::GetLArDogSum(main) : services::GetArDogSum(main);
    const bool logged = ds->LogChanges();
    services::SwitchOffEvents(ds);
    ds->SetLogChanges(false);
    try {
        EditRow(ds);
        Put(ds, field, Variant(area));
        ds->Post();
    } catch (...) {
        ds->Cancel();
    }
    ds->SetLogChanges(logged);
    services::SwitchOnEvents(ds);
}

void TArCardFrm::ShowTekPartsS()
{
    if (!ArObjExpressFrm || !ArObjExpressFrm->SDBEdit || !CDS || !CDS->Active() || !CDS->FindField(QStringLiteral("S")))
        return;
    // the contract's area against its parts' (a difference below 0.1 counts as none)
    const double s = CDS->FieldByName(QStringLiteral("S")).AsFloat();
    auto area = [](double AValue) { return db::FormatFloat(QStringLiteral("0.00"), Decimal::FromDouble(AValue, 4)).trimmed(); };
    QWidget* editor = ArObjExpressFrm->SDBEdit->InnerWidget();
    const bool same = std::abs(s - TekPartsS) < 0.1;
    editor->setStyleSheet(
        same ? QStringLiteral("background-color: rgb(168, 255, 168)") : QStringLiteral("background-color: rgb(255, 255, 157)"));
    ArObjExpressFrm->SDBEdit->setToolTip(same
            ? QStringLiteral("Общая площадь объекта ") + DocNameRod + QStringLiteral(" составляет ") + area(s)
                + QStringLiteral(" кв.м., что совпадает с суммарной площадью частей помещений")
            : QStringLiteral("Общая площадь объекта ") + DocNameRod + QStringLiteral(" (") + area(s)
                + QStringLiteral(" кв.м.) не соответствует суммарной площади частей помещений (") + area(TekPartsS)
                + QStringLiteral(" кв.м.)"));
}

T_DogAuctionInfoFrm& TArCardFrm::AuctionInfoFrm()
{
    if (!FAuctionInfoFrm)
        FAuctionInfoFrm = new T_DogAuctionInfoFrm(this);
    return *FAuctionInfoFrm;
}

void TArCardFrm::InitAuctionInfo()
{
    auto modeOf = [this](const char* AAlias) {
        auto* f = dynamic_cast<TArDetailForm*>(SubForm(QString::fromLatin1(AAlias)));
        return f ? f->Mode() : Mode();
    };
    auto* accruals = dynamic_cast<datasets::IOwningWindow*>(UNachPlatFrm.data());
    const int accrualsMode = accruals ? accruals->Value(QStringLiteral("Mode")).AsInteger() : Mode();
    AuctionInfoFrm().Init(CDS, DetailDataSet(QStringLiteral("ArSubj")), modeOf("ArSubj"), modeOf("ArSum"),
        accruals && accrualsMode != 0 ? accrualsMode : Mode(), Mode(), DetailDataSet(QStringLiteral("UNachPlat")),
        DetailDataSet(QStringLiteral("ArSum")));
}

void TArCardFrm::CheckAuctionImport()
{
    if (!CDS || !CDS->Active() || !IsEditMode() || !services::HasServices())
        return;
    InitAuctionInfo();
    if (!AuctionInfoFrm().AuctionExists())
        return;
    CreateArSubjTab(false);
    CreateArSumTab(false);
    CreateUNachPlatTab(false);
    for (const char* alias : {"ArSubj", "ArSum", "UNachPlat"}) {
        db::TDataSet* ds = DetailDataSet(QString::fromLatin1(alias));
        if (!ds || !ds->Active() || ds->IsEmpty()) {
            ApplyAuctionInfo();
            return;
        }
    }
}

void TArCardFrm::AddObjOwnerAsArSubj(int AObjID)
{
    if (AObjID == 0 || !CDS || !CDS->Active())
        return;
    auto owners = services::OpenDirectQuery(
        QStringLiteral("select u.ID, u.Name, u.INN, u.IsSMBusiness, o.SpHozVed_ID, o.SpVidSob_ID from Owners o "
                       "join UrFiz u on o.SpOwner_ID = u.ID where o.Key_ID = :K and o.SpOwnerType_ID in (1, 4) and "
                       "GetTekDate() between coalesce(o.BegDat, '19000101') and coalesce(o.EndDat, '20790101') order by o.ID"),
        {{QStringLiteral("K"), Variant(int32_t(AObjID))}});
    if (!owners || owners->IsEmpty())
        return;
    CreateArSubjTab(false);
    auto* subjects = dynamic_cast<T_ArSubjFrm*>(SubForm(QStringLiteral("ArSubj")));
    db::TDataSet* rows = DetailDataSet(QStringLiteral("ArSubj"));
    // only a card without subjects takes the owner as its first one
    if (!subjects || !rows || !rows->Active() || !rows->IsEmpty() || !subjects->AddRow())
        return;
    owners->First();
    Put(rows, "Subj_ID", owners->FieldByName(QStringLiteral("ID")).Value());
    Put(rows, "ArName", owners->FieldByName(QStringLiteral("Name")).Value());
    Put(rows, "INN", owners->FieldByName(QStringLiteral("INN")).Value());
    Put(rows, "IsSMBusiness", owners->FieldByName(QStringLiteral("IsSMBusiness")).Value());
    rows->Post();
    static_cast<TArDetailForm*>(subjects)->MirrorToCard();
    EditRow(CDS);
    Put(CDS, "SpHozVed_ID", owners->FieldByName(QStringLiteral("SpHozVed_ID")).Value());
    Put(CDS, "SpVidSob_ID", owners->FieldByName(QStringLiteral("SpVidSob_ID")).Value());
    subjects->RefreshControls();
    CreateExpressArSubjForm();
}

void TArCardFrm::ApplyAuctionInfo()
{
    CreateArSubjTab(false);
    CreateArSumTab(false);
    CreateUNachPlatTab(false);
    InitAuctionInfo();
    T_DogAuctionInfoFrm& dlg = AuctionInfoFrm();
    dlg.exec();
    ImportAuctionInfo(dlg);
}

TCopyDogAuctionInfoFrm& TArCardFrm::CopyAuctionInfoFrm()
{
    if (!FCopyAuctionInfoFrm)
        FCopyAuctionInfoFrm = new TCopyDogAuctionInfoFrm(this);
    return *FCopyAuctionInfoFrm;
}

void TArCardFrm::Operation_AuctionInfoClick()
{
    CreateAuctionTab(false);
    auto* auctions = dynamic_cast<T_AuctionFrm*>(SubForm(QStringLiteral("Auction")));
    if (!auctions)
        return; // the card shows no auctions
    CreateArSubjTab(false);
    CreateArSumTab(false);
    CreateUNachPlatTab(false);
    auto modeOf = [this](const char* AAlias) {
        auto* f = dynamic_cast<TArDetailForm*>(SubForm(QString::fromLatin1(AAlias)));
        return f ? f->Mode() : Mode();
    };
    auto* accruals = dynamic_cast<datasets::IOwningWindow*>(UNachPlatFrm.data());
    const int accrualsMode = accruals ? accruals->Value(QStringLiteral("Mode")).AsInteger() : 0;
    db::TDataSet* auction = DetailDataSet(QStringLiteral("Auction"));
    // the auction's documents as saved, for the envoy's power of attorney
    auto docs = std::make_unique<TOrmelClientDataSet>();
    bool docsOpen = false;
    if (auction && auction->Active() && !auction->IsEmpty()) {
        auto& source = services::Services().DataSets().ClientDataSet(QStringLiteral("_AuctionDocsCDS"));
        docsOpen = services::CloneClientDataSet(1, &source, docs.get(), false, false)
            && services::OpenDataSetWithParam(
                docs.get(), auction->FieldByName(QStringLiteral("ID")).Value(), QStringLiteral("Key_ID"), true);
    }
    TCopyDogAuctionInfoFrm& dlg = CopyAuctionInfoFrm();
    dlg.Init(auction, auctions->BidderCDS, modeOf("ArSubj"), modeOf("ArSum"),
        accruals && accrualsMode != 0 ? accrualsMode : Mode(), Mode(), DetailDataSet(QStringLiteral("UNachPlat")),
        DetailDataSet(QStringLiteral("ArSum")), DetailDataSet(QStringLiteral("ArSubj")), docsOpen ? docs.get() : nullptr);
    services::FreeCDS(docs);
    dlg.exec();
    ImportAuctionInfo(dlg);
}

void TArCardFrm::ImportAuctionInfo(T_DogAuctionInfoFrm& ADlg)
{
    T_DogAuctionInfoFrm& dlg = ADlg;
    if (!IsEditMode() || !dlg.IsNeedImport || !dlg.AuctionExists())
        return;
    db::TDataSet* auction = dlg.CDS;
    const Variant dat = auction->FieldByName(QStringLiteral("Dat")).Value();
    auto subject = [&](int AType, const char* AID, const char* AName) {
        auto* subjects = dynamic_cast<T_ArSubjFrm*>(SubForm(QStringLiteral("ArSubj")));
        db::TDataSet* rows = DetailDataSet(QStringLiteral("ArSubj"));
        if (!subjects || !rows || !subjects->AddRow())
            return;
        Put(rows, "SpSubjType_ID", Variant(int32_t(AType)));
        Put(rows, "Subj_ID", auction->FieldByName(QString::fromLatin1(AID)).Value());
        Put(rows, "ArName", auction->FieldByName(QString::fromLatin1(AName)).Value());
        rows->Post();
        subjects->RefreshCommands(QStringLiteral("CanEdit"));
    };
    if (dlg.WinnerCB->isChecked())
        subject(1, "WinnerID", "WinnerName");
    if (dlg.EnvoyCB->isChecked()) {
        subject(3, "EnvoyID", "EnvoyName");
        const db::TField* envoyDoc = auction->FindField(QStringLiteral("EnvoyDocID"));
        db::TDataSet* subjects = DetailDataSet(QStringLiteral("ArSubj"));
        if (envoyDoc && !envoyDoc->IsNull() && subjects && subjects->Active() && IntOf(subjects, "SpSubjType_ID") == 3) {
            // the power of attorney becomes the contract's document, the envoy's row names it
            CreateDocTab(false);
            QWidget* form = SubForm(QStringLiteral("Docs"));
            db::TDataSet* docs = DetailDataSet(QStringLiteral("Docs"));
            auto* add = form ? form->findChild<QPushButton*>(QStringLiteral("AddBtn")) : nullptr;
            if (docs && add && add->isEnabled()) {
                add->click();
                if (docs->State() == db::dsInsert) {
                    for (const TEnvoyDocField& f : kEnvoyDocFields)
                        if (qstrcmp(f.DocField, "ID") != 0)
                            Put(docs, f.DocField, auction->FieldByName(QString::fromLatin1(f.Field)).Value());
                    docs->Post();
                    EditRow(subjects);
                    Put(subjects, "Docs_ID", docs->FieldByName(QStringLiteral("ID")).Value());
                    Put(subjects, "NDoc", docs->FieldByName(QStringLiteral("NDoc")).Value());
                    Put(subjects, "DDoc", docs->FieldByName(QStringLiteral("DDoc")).Value());
                    subjects->Post();
                }
            }
        }
    }
    if (dlg.FinalSumCB->isChecked()) {
        T_ArSumFrm* sums = ArSumFrm;
        db::TDataSet* rows = DetailDataSet(QStringLiteral("ArSum"));
        if (sums && rows && sums->AddRow()) {
            const Variant sum = auction->FieldByName(QStringLiteral("FinalSum")).Value();
            const QString text = QStringLiteral("По результатам аукциона/торгов № ") + TextOf(auction, "AuctionNum")
                + QStringLiteral(" от ") + dat.AsDateTime().ToQDate().toString(QStringLiteral("dd.MM.yyyy"))
                + QStringLiteral("г.");
            for (db::TDataSet* ds : {rows, CDS}) {
                EditRow(ds);
                Put(ds, "ArSum", sum);
                Put(ds, "ArLgotSum", sum);
                Put(ds, "ArDatSum", dat);
                Put(ds, "ArTextSum", Variant(text));
            }
            Put(rows, "IsManual", Variant(QStringLiteral("Y")));
            rows->Post();
            sums->RefreshCommands(QStringLiteral("CanEdit"));
        }
    }
    if (dlg.AdvanceSumCB->isChecked()) {
        // the accruals form adds its row itself; the deposit is charged by the end of the applications
        db::TDataSet* rows = DetailDataSet(QStringLiteral("UNachPlat"));
        QWidget* form = UNachPlatFrm;
        auto* add = form ? form->findChild<QPushButton*>(QStringLiteral("AddBtn")) : nullptr;
        if (rows && add && add->isEnabled()) {
            add->click();
            if (rows->State() == db::dsInsert) {
                const db::TField& end = auction->FieldByName(QStringLiteral("RequestEndDat"));
                Put(rows, "SpUNPType_ID", Variant(int32_t(9)));
                Put(rows, "Summa", auction->FieldByName(QStringLiteral("AdvanceSum")).Value());
                Put(rows, "Dat", end.IsNull() ? dat : end.Value());
                if (auto* w = dynamic_cast<datasets::IOwningWindow*>(form))
                    w->RefreshCommands(QStringLiteral("CanEdit"));
            }
        }
    }
}

QString TArCardFrm::KindObjectsRefusal(int AKind)
{
    // housing kinds take no pledged, emergency or uninhabitable object
    static const int housing[] = {125, 129, 131, 132, 133, 134, 162, 169, 178, 179, 182, 183, 184, 186, 188, 189};
    if (std::find(std::begin(housing), std::end(housing), AKind) == std::end(housing))
        return {};
    const int state = IntOf(CDS, "SpState_ID");
    for (const int obj : ContractObjects(IntOf(CDS, "Main_ID"))) {
        if (services::IsObjInZalog(obj))
            return QStringLiteral("Среди объектов договора имеется переданный в залог объект (код %1)!").arg(obj);
        if (AKind != 186 && (state == 2 || state == 21) && services::IsObjEmergency(obj))
            return QStringLiteral("Среди объектов договора имеется аварийный объект (код %1)!").arg(obj);
        if (AKind != 186 && (state == 2 || state == 21) && services::IsObjUninhabitable(obj))
            return QStringLiteral("Среди объектов договора имеется непригодный для проживания объект (код %1)!").arg(obj);
    }
    return {};
}

QList<int> TArCardFrm::ContractObjects(int AMainID)
{
    QList<int> l;
    // the objects page's rows when it is made (they may not be saved yet), else the saved ones
    T_ArObjFrm* page = ArObjFrm;
    if (db::TDataSet* objects = page ? page->CDS_ : nullptr; objects && objects->Active()) {
        const db::TBookmark key = objects->GetBookmark();
        objects->DisableControls();
        for (objects->First(); !objects->Eof(); objects->Next())
            if (const int obj = IntOf(objects, "Obj_ID"); obj != 0)
                l << obj;
        objects->GotoBookmark(key);
        objects->EnableControls();
        return l;
    }
    const QString ids
        = services::GetSQLStr(QStringLiteral("select string_agg(Obj_ID::text, ',' order by ID) from ArObj where Key_ID = :M"),
            {{QStringLiteral("M"), Variant(int32_t(AMainID))}});
    for (const QString& t : ids.split(QLatin1Char(','), Qt::SkipEmptyParts))
        l << t.toInt();
    return l;
}

void TArCardFrm::SetKBKFromDogType(int Kind, bool Force)
{
    if (FSysQueryID == Table().TaxQuery || Kind == 0 || !CDS)
        return;
    ui::TOrmelDataEditor* editor
        = FSysQueryID == Table().PledgeQuery ? static_cast<ui::TOrmelDataEditor*>(zKBKDBLEdit) : KBKDBLEdit;
    if (!editor || (IntOf(CDS, "SpKBK_ID") != 0 && !Force && !KBKAlwaysFromKind(Kind)) || !editor->isEnabled()
        || editor->ReadOnly())
        return;
    // the same KBK again leaves the row as it is, and so does a kind without one unless the kind changed:
    // opening a card to edit changes nothing by itself
    const int kbk = KindKBK(Table(), Kind);
    if (kbk == IntOf(CDS, "SpKBK_ID") || (kbk == 0 && !Force))
        return;
    EditRow(CDS);
    Put(CDS, "SpKBK_ID", kbk != 0 ? Variant(int32_t(kbk)) : Variant::Null());
}

void TArCardFrm::RefreshKBKVisibility()
{
    const bool visible = CDS && CDS->Active() && services::IsDogKBKVisible(CDS);
    // each KBK editor sits in its row beside its book button: the row goes with it
    for (QWidget* kbk : {static_cast<QWidget*>(KBKDBLEdit), static_cast<QWidget*>(zKBKDBLEdit)})
        if (kbk) {
            ShowWithLabel(Built(), kbk, visible);
            ShowWithLabel(Built(), kbk->parentWidget(), visible);
        }
}

void TArCardFrm::RecalcPlanEndDatFromYears(const Variant& ANewBegDat)
{
    if (IsEmptyDate(ANewBegDat))
        return;
    const int years = IntOf(CDS, "Years");
    const Variant plan = CDS->FieldByName(QStringLiteral("PlanEndDat")).Value();
    if (years > 0 && (IsEmptyDate(plan) || services::DateDiffYears(plan.AsDateTime(), ANewBegDat.AsDateTime()) != years)) {
        EditRow(CDS);
        Put(CDS, "PlanEndDat", Variant(services::ArAddYears(years, ANewBegDat.AsDateTime())));
        services::ExtendDogPlanEndDat(CDS);
    }
}

void TArCardFrm::RefreshMenaFlags()
{
    const bool mena = FIsMena, from = IsWithFrom;
    if (!CDS)
        return;
    FIsMena = services::IsMenaDog(CDS);
    IsWithFrom = services::IsMenaLikeDog(CDS);
    if (FIsMena != mena || IsWithFrom != from)
        ReInitCanCard(true, 0);
}

bool TArCardFrm::CanChangePredArenda()
{
    const int mode = Mode();
    if (mode == 1 || mode == 7 || IntOf(CDS, "IsDopSogl") == 1 || BegDatDBEdit->ReadOnly())
        return false;
    return BegDatDBEdit->isEnabled();
}

// ---- predecessor and successor contracts ----

void TArCardFrm::PredArendaMenuPopup()
{
    const bool may = CanChangePredArenda();
    ChoosePredArendaItem->setEnabled(may);
    ClearPredArendaItem->setEnabled(may && IntOf(CDS, "PredArenda_ID") != 0);
}

void TArCardFrm::PredArendaItemClick()
{
    const int pred = HasRow(CDS) && CDS->FindField(QStringLiteral("PredArenda_ID")) ? IntOf(CDS, "PredArenda_ID") : 0;
    if (pred == 0) {
        services::ShowWarning(QStringLiteral("Договор не имеет предыдущего"));
        return;
    }
    ShowContractList(pred, false, QStringLiteral("M.ID=%1").arg(pred), QStringLiteral("Предыдущий договор (документ)"));
}

void TArCardFrm::AllPredArendaItemClick()
{
    const int pred = HasRow(CDS) && CDS->FindField(QStringLiteral("PredArenda_ID")) ? IntOf(CDS, "PredArenda_ID") : 0;
    if (pred == 0) {
        services::ShowWarning(QStringLiteral("Договор не имеет предыдущего"));
        return;
    }
    QString list;
    {
        services::THourGlass wait;
        list = services::GetPredArendaIDs(IntOf(CDS, "Main_ID")).trimmed();
    }
    if (list.isEmpty())
        list = QString::number(pred);
    ShowContractList(pred, false, QStringLiteral("M.ID In (%1)").arg(list), QStringLiteral("Предыдущие договоры (документы)"));
}

void TArCardFrm::NextArendaItemClick()
{
    ShowContractList(0, false, QStringLiteral("M.PredArenda_ID=%1").arg(IntOf(CDS, "Main_ID")),
        QStringLiteral("Переоформленные (следующие) документы"));
}

void TArCardFrm::AllNextArendaItemClick()
{
    QString list;
    {
        services::THourGlass wait;
        list = services::GetNextArendaIDs(IntOf(CDS, "Main_ID")).trimmed();
    }
    if (list.isEmpty()) {
        services::ShowInfo(QStringLiteral("Данный договор не переоформлялся"));
        return;
    }
    ShowContractList(0, false, QStringLiteral("M.ID In (%1)").arg(list), QStringLiteral("Переоформленные (следующие) документы"));
}

void TArCardFrm::ChoosePredArendaItemClick()
{
    if (!CanChangePredArenda())
        return;
    const int pred = IntOf(CDS, "PredArenda_ID"), main = IntOf(CDS, "Main_ID");
    if (pred != 0
        && services::AskButtons(QStringLiteral("У договора уже имеется предыдущий договор.\r\nВы действительно хотите сменить "
                                               "предыдущий договор?"),
               ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
        return;
    // a contract sharing an object with this one, and not continuing it already
    int object = CDS->FindField(QStringLiteral("Obj_ID")) ? IntOf(CDS, "Obj_ID") : 0;
    if (object == 0)
        if (db::TDataSet* objects = DetailDataSet(QStringLiteral("ArObj")); HasRow(objects))
            object = IntOf(objects, "Obj_ID");
    QString where = QStringLiteral("M.ID<>%1").arg(main), caption;
    if (object != 0) {
        where += QStringLiteral(" And IsNull(M.PredArenda_ID,0)<>%1 And Exists(Select ID From ArObj Where Key_ID=M.Main_ID "
                                "And Obj_ID=%2)")
                     .arg(main)
                     .arg(object);
        caption = QStringLiteral("Среди объектов искомых договоров есть объекты текущего договора");
    }
    services::SprChoice().ID = 0;
    if (!ShowContractList(pred, true, where, caption))
        return;
    const int chosen = services::SprChoice().ID;
    if (chosen == 0)
        return;
    if (chosen == IntOf(CDS, "ID"))
        throw EOrmelError(QStringLiteral("В качестве предыдущего договора не может фигурировать сам текущий договор\r\n"
                                         "Операция не выполнена"));
    if (chosen == pred)
        return;
    if (const int next = services::FindNextDogID(chosen, true); next != 0
        && services::AskButtons(QStringLiteral("Данный договор уже переоформлен!\r\n\r\nВ договоре с кодом %1 данный договор "
                                               "фигурирует как предыдущий.\r\n\r\nПродолжить выполнение операции?")
                                    .arg(next),
               ui::miWarning, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2)
            != 1)
        return;
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    CDS->FieldByName(QStringLiteral("PredArenda_ID")).SetAsInteger(chosen);
}

void TArCardFrm::ClearPredArendaItemClick()
{
    if (!CanChangePredArenda()
        || services::AskButtons(QStringLiteral("Вы действительно хотите разорвать связь с предыдущим договором?"),
               ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
        return;
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    CDS->FieldByName(QStringLiteral("PredArenda_ID")).Clear();
}

bool TArCardFrm::HasCategoryNumber()
{
    return CDS && CDS->FindField(QStringLiteral("SpDogTypeCategoryNC_ID")) && CDS->FindField(QStringLiteral("SimpleNumber"))
        && IntOf(CDS, "SpDogTypeCategoryNC_ID") != 0 && IntOf(CDS, "SimpleNumber") != 0;
}

bool TArCardFrm::AskAutoNumber()
{
    if (!services::IsDogTypeCategoryNumbering(CDS, Reestr()) || FIsNeedDeleteNumber || IntOf(CDS, "IsDopSogl") != 0
        || IntOf(CDS, "SimpleNumber") != 0 || !TextOf(CDS, "DogNum").trimmed().isEmpty())
        return false;
    const int state = IntOf(CDS, "SpState_ID");
    if (state != 2 && state != 21)
        return false;
    // the land card offers the number first
    const bool land = Table().Land;
    return ui::MessageDlgButtons(QStringLiteral("Произвести автоматическое формирование номера?"), ui::miConfirmation,
               {QStringLiteral("Да"), QStringLiteral("Нет")}, land ? 1 : 2, land ? QString() : QStringLiteral("Подтверждение"))
        == 1;
}

void TArCardFrm::TakeCategoryNumber(int ANewState)
{
    const bool land = Table().Land;
    int category = 0, number = 0;
    if (!services::GetDogTypeCategoryNumber(category, number, CDS, ANewState)) {
        if (!land)
            services::ShowInfo(QStringLiteral("Установлен статус \"Справочный\"!"));
        return;
    }
    // the contract's row alone goes again, with its number
    auto* contract = dynamic_cast<db::TClientDataSet*>(CDS);
    bool applied = false;
    try {
        applied = contract && services::ApplyCDSArray({contract}, Mode(), 0, 0, 0);
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
    if (applied) {
        services::ReleaseDogTypeCategoryNumLock(category, number, true, true);
        return;
    }
    if (contract)
        contract->CancelUpdates();
    // the number goes back to its category for the next contract
    services::ReleaseDogTypeCategoryNumLock(category, number, true, false);
    ui::ShowErrorMsg(land ? QStringLiteral("Не удалось сохранить номер!")
                          : QStringLiteral("Не удалось сохранить номер!\r\nУстановлен статус \"Справочный\"!"));
}

void TArCardFrm::DelDogNumBtnClick()
{
    if (!IsEditMode())
        return;
    if (HasCategoryNumber()) {
        SetNeedDeleteNumber(true);
        return;
    }
    EditRow(CDS);
    Put(CDS, "DogNum", Variant::Null());
}

void TArCardFrm::ArendaPopupMenuPopup()
{
    services::SetArAddMenuDefault(ArendaPopupMenu, CDS);
}

void TArCardFrm::SetNeedDeleteNumber(bool AValue)
{
    FIsNeedDeleteNumber = AValue;
    QFont f = DogNumDbEdit->font();
    f.setStrikeOut(AValue);
    DogNumDbEdit->setFont(f);
}

void TArCardFrm::SetUNPThremeToDog(int SchemeID)
{
    if (Mode() == 1 || !CDS)
        return;
    int scheme = SchemeID;
    if (scheme == 0) {
        const Variant v = UNPThremeDBLEdit->Field() ? UNPThremeDBLEdit->Field()->Value() : Variant::Null();
        scheme = v.IsEmptyOrNull() ? 0 : v.AsInteger();
    }
    if (scheme != IntOf(CDS, "SpUNPThreme_ID")) {
        EditRow(CDS);
        Put(CDS, "SpUNPThreme_ID", scheme != 0 ? Variant(int32_t(scheme)) : Variant::Null());
        MarkReceipts();
    }
    RefreshCreditPanel();
}

void TArCardFrm::MarkReceipts(bool AForce)
{
    if (!CDS || IsDataSetEmpty(CDS) || !services::NeedUNachPlatApplies(services::GetDataSetReestrID(CDS, Reestr())))
        return;
    if (db::TDataSet* checks = GetChecksCDSForUNachPlatAdmin())
        services::MarkNeedUNachPlat(true, checks, CDS, AForce);
}

void TArCardFrm::MarkStateReceipts(int AOld, int ANew)
{
    // leaving or entering an actual or archived state changes what is to be accrued, whatever the contract's state
    const auto counts = [](int AState) { return AState == 2 || AState == 3 || AState == 21; };
    if (counts(AOld) || counts(ANew))
        MarkReceipts(true);
}

void TArCardFrm::SetKindUNPThreme(int AKind)
{
    if (IntOf(CDS, "Parent_ID") != 0)
        return;
    const int scheme = services::GetUNPThremeForArDog(UNPReestr, 0, AKind);
    if (scheme == 0)
        return;
    const int before = IntOf(CDS, "SpUNPThreme_ID");
    db::TDataSet* schemes = UNPThremeCDS();
    if (schemes && schemes->Active() && !schemes->IsEmpty()) {
        services::SetArCurUNPThreme(CDS, schemes, UNPThremeDBLEdit, Mode());
        EditRow(schemes);
        Put(schemes, "SpUNPThreme_ID", Variant(int32_t(scheme)));
        schemes->Post();
    } else
        AddUNPThremeRow(scheme);
    // showing the current row may have written the contract's scheme already: a change all the same
    const bool shown = IntOf(CDS, "SpUNPThreme_ID") != before;
    SetUNPThremeToDog(scheme);
    if (shown)
        MarkReceipts();
}

void TArCardFrm::AddUNPThremeRow(int SchemeID)
{
    db::TDataSet* ds = UNPThremeCDS();
    if (!ds || !ds->Active())
        return;
    const int id = services::GetGenValue(QStringLiteral("UNPThreme"), true);
    if (id == 0)
        return;
    ds->Append();
    Put(ds, "ID", Variant(int32_t(id)));
    Put(ds, "Key_ID", CDS->FieldByName(QStringLiteral("Main_ID")).Value());
    Put(ds, "Arenda_ID", CDS->FieldByName(QStringLiteral("ID")).Value());
    Put(ds, "SpUNPThreme_ID", SchemeID != 0 ? Variant(int32_t(SchemeID)) : Variant::Null());
    ds->Post();
    services::SetArCurUNPThreme(CDS, ds, UNPThremeDBLEdit, Mode());
}

db::TDataSet* TArCardFrm::UNPThremeCDS()
{
    db::TDataSet* ds = DetailDataSet(QStringLiteral("UNPThreme"));
    if (!ds)
        ds = CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("UNPThremeCDS")),
            QStringLiteral("UNPThreme"), this, true, false, true, 0, false);
    if (!UNPThremeDS)
        UNPThremeDS = std::make_unique<db::TDataSource>();
    if (UNPThremeDS->DataSet() != ds) {
        UNPThremeDS->SetDataSet(ds);
        if (UNPThremeDBLEdit)
            UNPThremeDBLEdit->Bind(UNPThremeDS.get(), QStringLiteral("SpUNPThreme_ID"));
    }
    const int mainID = IntOf(CDS, "Main_ID");
    auto* cds = dynamic_cast<db::TClientDataSet*>(ds);
    const db::TParam* p = cds ? cds->Params().FindParam(QStringLiteral("Key_ID")) : nullptr;
    const bool stale = !ds->Active() || !p || p->Value().IsEmptyOrNull() || p->Value().AsInteger() != mainID;
    if (stale && mainID != 0) {
        services::OpenDataSetWithParam(ds, Variant(int32_t(mainID)), QStringLiteral("Key_ID"), true);
        services::SetArCurUNPThreme(CDS, ds, UNPThremeDBLEdit, Mode());
    }
    return ds;
}

void TArCardFrm::AddDefaultUNPThremeRow(int AOwnScheme)
{
    const int mode = Mode();
    if ((mode != 2 && mode != 3 && mode != 4) || IntOf(CDS, "Parent_ID") != 0 || !UNPThremeDBLEdit || UNPThremeDBLEdit->ReadOnly()
        || (Table().Land && Reestr() == 143))
        return;
    db::TDataSet* rows = UNPThremeCDS();
    if (!rows->Active() || !IsDataSetEmpty(rows))
        return;
    // a contract kept its scheme on itself alone until now: the row carries that one, so opening for
    // editing changes nothing the payments read
    int scheme = AOwnScheme;
    if (scheme == 0 || mode == 3)
        scheme = services::GetUNPThremeForArDog(UNPReestr, 0, KindOf());
    // a row without a scheme is refused by its own check: the user picks one and the save asks for it
    if (scheme != 0)
        AddUNPThremeRow(scheme);
}

void TArCardFrm::actUNPThreme()
{
    if (!CDS || IsDataSetEmpty(CDS))
        return;
    const bool writable = IsEditMode() && UNPThremeDBLEdit && !UNPThremeDBLEdit->ReadOnly();
    if (services::ReadConstValue(QStringLiteral("UsePeriodsInThreme"), QStringLiteral("N"), true) != QLatin1String("Y")) {
        services::ShowSpr(services::MoneyRefDataSet(QStringLiteral("SpUNPThremeCDS")), QStringLiteral("SpUNPThreme"),
            QStringLiteral("Справочник схем начисления"), writable, this, writable ? UNPThremeDBLEdit : nullptr);
        SetUNPThremeToDog(0);
        return;
    }
    db::TDataSet* schemes = UNPThremeCDS();
    if (schemes->State() == db::dsEdit || schemes->State() == db::dsInsert)
        schemes->Post();
    const int before = IntOf(CDS, "SpUNPThreme_ID");
    services::OpenServiceWindow(QStringLiteral("TArUNPThremeFrm"),
        {{"CDS", schemes}, {"ArDog_ID", IntOf(CDS, "ID")}, {"ArDogMain_ID", IntOf(CDS, "Main_ID")}, {"CanEditMode", writable},
            {"MainCDS", CDS}, {"Mode", Mode()}, {"Reestr", Reestr()}, {"UNPReestr", UNPReestr}});
    // whatever was confirmed, the contract carries the scheme that starts last
    services::SetArCurUNPThreme(CDS, schemes, UNPThremeDBLEdit, Mode());
    RefreshCreditPanel();
    if (IntOf(CDS, "SpUNPThreme_ID") != before)
        MarkReceipts();
}

namespace {

// After a number left its contract: may another contract take it?
void OfferNumberBack(int ACategory, int ANumber)
{
    if (ACategory == 0 || ANumber == 0)
        return;
    if (ui::MessageDlgButtons(QStringLiteral("Использовать номер %1 в другом договоре?").arg(ANumber), ui::miConfirmation,
            {QStringLiteral("Да"), QStringLiteral("Нет")}, 2, QStringLiteral("Подтверждение"))
        == 1)
        services::AddDogTypeCategoryNumHole(ACategory, ANumber);
}

} // namespace

// -- saving and the buttons -----------------------------------------------------------------------------

bool TArCardFrm::Save(bool AllowGenNum, bool AllowCheckArName)
{
    if (!IsChangeCard() && !FIsNeedDeleteNumber)
        return true;
    db::TDataSet* ds = CDS;
    PostCDS();
    // a paid main contract needs its accrual scheme
    if (!IsWithoutMoneyDog() && IntOf(ds, "Parent_ID") == 0 && IntOf(ds, "SpUNPThreme_ID") == 0
        && PageVisible(QStringLiteral("MainPlatTab"))) {
        ShowPage(QStringLiteral("MainPlatTab"));
        UNPThremeDBLEdit->setFocus();
        ui::ShowWarningMsg(QStringLiteral("Схема начисления обязательно должна быть указана!"));
        return false;
    }
    if (!services::CheckDogNumUnique(ds, ds->FieldByName(QStringLiteral("DogNum")).Value(), true))
        return false;
    if (AllowCheckArName && FSysQueryID != Table().PledgeQuery && ds->FindField(QStringLiteral("ArName"))
        && TextOf(ds, "ArName").isEmpty()
        && !AskContinue(QStringLiteral("Не указан субъект ") + DocNameRod + QStringLiteral("!")))
        return false;
    if (services::ClosePredDogOnSave(ds, Reestr(), IntOf(ds, "SpState_ID"), true) == -1
        && !AskContinue(QStringLiteral("Продолжить сохранение?")))
        return false;
    if (!services::UpdateDogEndDatFromDopSogl(ds) && !AskContinue(QStringLiteral("Продолжить сохранение?")))
        return false;
    services::SetTekArDogID(ds);
    const int state = IntOf(ds, "SpState_ID");
    int releasedCategory = 0, releasedNumber = 0;
    Variant releasedDogNum;
    if (AllowGenNum && FIsNeedDeleteNumber) {
        // the number leaves the contract, which is a reference one until it gets another
        releasedCategory = IntOf(ds, "SpDogTypeCategoryNC_ID");
        releasedNumber = IntOf(ds, "SimpleNumber");
        releasedDogNum = ds->FieldByName(QStringLiteral("DogNum")).Value();
        EditRow(ds);
        Put(ds, "DogNum", Variant::Null());
        Put(ds, "SpDogTypeCategoryNC_ID", Variant::Null());
        Put(ds, "SimpleNumber", Variant::Null());
        Put(ds, "SpState_ID", Variant(int32_t(4)));
        ds->Post();
    }
    // the lease card asks before saving: the contract is saved as a reference one until its number is taken
    const bool numberAfter = AllowGenNum && !Table().Land && AskAutoNumber();
    if (numberAfter) {
        EditRow(ds);
        Put(ds, "SpState_ID", Variant(int32_t(4)));
        ds->Post();
    }
    auto changed = [](T_ArObjFrm* APage) {
        auto* rows = APage ? dynamic_cast<db::TClientDataSet*>(APage->CDS_) : nullptr;
        return rows && rows->Active() && rows->ChangeCount() > 0;
    };
    const bool objectsChanged = changed(ArObjFrm) || changed(ArObjFromFrm);
    bool ok = false;
    try {
        ok = forms::CardSave(*this);
    } catch (...) {
        services::SetTekArDogID(nullptr);
        if (numberAfter) {
            EditRow(ds);
            Put(ds, "SpState_ID", Variant(int32_t(state)));
        }
        throw;
    }
    if (numberAfter && !ok) {
        EditRow(ds);
        Put(ds, "SpState_ID", Variant(int32_t(state)));
    } else if (numberAfter)
        TakeCategoryNumber(state);
    else if (ok && AllowGenNum && Table().Land && AskAutoNumber())
        TakeCategoryNumber(0);
    if (ok)
        RefreshContinuationRows();
    // a buy-out contract's objects may go to the archive now; its questions' errors do not undo the save
    if (ok) {
        try {
            services::OfferArchiveObjectsOfDog(ds);
        } catch (const std::exception&) {
        }
    }
    services::SetTekArDogID(nullptr);
    if (ok && objectsChanged)
        ShowLeasedArea();
    if (AllowGenNum && FIsNeedDeleteNumber) {
        if (ok) {
            SetNeedDeleteNumber(false);
            OfferNumberBack(releasedCategory, releasedNumber);
        } else {
            EditRow(ds);
            Put(ds, "DogNum", releasedDogNum);
            Put(ds, "SpDogTypeCategoryNC_ID", releasedCategory != 0 ? Variant(int32_t(releasedCategory)) : Variant::Null());
            Put(ds, "SimpleNumber", releasedNumber != 0 ? Variant(int32_t(releasedNumber)) : Variant::Null());
            Put(ds, "SpState_ID", Variant(int32_t(state)));
        }
    }
    if (ok) {
        GeneratedDogNum = 0; // the counter number is the contract's now
        // the accruals page reads its rows again: the database derives values of the saved ones
        if (auto* accruals = dynamic_cast<datasets::IOwningWindow*>(UNachPlatFrm.data()))
            accruals->RefreshCommands(QStringLiteral("RefreshCard"));
    }
    return ok;
}

void TArCardFrm::SaveBtnClick()
{
    if (!SaveBtn->isVisible() || !SaveBtn->isEnabled())
        return;
    SaveBtn->setFocus();
    ui::FinishFocusedEditing(*this);
    services::THourGlass hg;
    if (!Save(true, true))
        return;
    AfterSaveBtnSave();
    close();
}

void TArCardFrm::DelBtnClick()
{
    const int category = IntOf(CDS, "SpDogTypeCategoryNC_ID"), number = IntOf(CDS, "SimpleNumber");
    if (!DeleteCard())
        return;
    OfferNumberBack(category, number);
    close();
}

void TArCardFrm::CancelBtnClick()
{
    if (IsChangeCard()) {
        if (!CancelUpdatesCDS())
            return;
        const int mode = Mode();
        if (mode == 3 || mode == 4)
            GiveBackCounterNumber();
    }
    SwitchMode(1);
}

void TArCardFrm::ReOpen(int AMode, int ANewMainID, int ANewParentID, int AIsDopSogl)
{
    Init(CDS, OutCDS, Reestr(), ReestrMenuItem, AMode, !BtnPanel->isHidden(), CanEditCard(), ANewMainID, ANewParentID, AIsDopSogl,
        false, false, nullptr, false);
}

void TArCardFrm::SwitchMode(int AMode)
{
    ReOpen(AMode, 0, 0, 0);
}

void TArCardFrm::EditBtnClick()
{
    if (CDS && !CDS->Eof())
        ReOpen(2, 0, 0, 0);
}

void TArCardFrm::AddBtnClick()
{
    AddContract(0);
}

void TArCardFrm::AddContract(int AddKind)
{
    int main = 0, parent = 0, agreement = 0;
    if (services::GetArCardOpenIDs(CDS, AddKind, main, parent, agreement))
        ReOpen(3, main, parent, agreement);
}

void TArCardFrm::AddAsBtnClick()
{
    if (IntOf(CDS, "Parent_ID") == 0)
        ReOpen(4, 0, 0, 0);
}

} // namespace ormel::client::leases

namespace ormel::client::leases {

// -- the lock mark and the operations menu -------------------------------------------------------------

bool TArCardFrm::CardIsLocked() const
{
    return CDS && CDS->Active() && TextOf(CDS, "CardIsLocked") == QLatin1String("Y");
}

bool TArCardFrm::CheckCardLock()
{
    const bool locked = CardIsLocked();
    if (CardLockReasonLabel) {
        QString reason = locked ? TextOf(CDS, "CardLockReason") : QString();
        if (locked && reason.isEmpty() && IntOf(CDS, "SpCardLockReason_ID") != 0 && services::HasServices())
            reason = services::SprValue(
                QStringLiteral("SpCardLockReason"), IntOf(CDS, "SpCardLockReason_ID"), QStringLiteral("Name"))
                         .AsString();
        CardLockReasonLabel->setText(reason);
    }
    if (CardLockedPanel)
        CardLockedPanel->setVisible(locked);
    return locked;
}

void TArCardFrm::NCardLockClick()
{
    if (!CDS || IsDataSetEmpty(CDS))
        return;
    db::TDataSet* locks = DetailDataSet(QStringLiteral("CardLock"));
    if (!locks)
        locks = CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("CardLockCDS")),
            QStringLiteral("CardLock"), this, true, false, true, 0, false);
    const bool was = CardIsLocked();
    services::ShowCardLockFrm(nullptr, CDS, locks, DetailDataSet(QStringLiteral("Docs")), Reestr(), Mode());
    // the state and end dates, the parties and the objects follow the lock at once
    if (CheckCardLock() != was)
        ReInitCanCard(true, FNewParentID);
}

QWidget* TArCardFrm::PluginOperationMenu() const
{
    return OperationPopupMenu;
}

namespace {

// The operations both contract cards offer, in the card's menu and in the menu of its tax-potential and
// pledge pages (the "np" items).
struct TOperationItem {
    const char* Name;
    const char* Caption;
    void (TArCardFrm::*Run)();
};
void BaseItemClick(TArCardFrm& ACard);
void CreateNPItemClick(TArCardFrm& ACard);

} // namespace

void TArCardFrm::AddOperationItems(QMenu* AMenu, const QStringList& ANames)
{
    static const TOperationItem items[] = {
        {"FilesItem", "Прикрепленные файлы", &TArCardFrm::FilesItemClick},
        {"N2", "Принадлежность к базе данных", nullptr},
        {"NCardLock", "Блокировки карточки", &TArCardFrm::NCardLockClick},
        {"AssignmentRightsWizardItem", "Переуступка права", &TArCardFrm::AssignmentRightsWizardItemClick},
        {"NCreateNP", "Создать/показать карточку налогового потенциала", nullptr},
        {"Operation_AuctionInfo", "Импорт информации из аукциона/торгов", &TArCardFrm::Operation_AuctionInfoClick},
        {"Operation_AuctionInfoObj", "Импорт информации из аукциона/торгов объекта", &TArCardFrm::Operation_AuctionInfoObjClick},
        {"ioLogObjItem", "Информационный обмен", &TArCardFrm::IoLogObjItemClick},
        {"ProtocolItem", "Показать протокол операций", &TArCardFrm::ProtocolItemClick},
        {"AuditItem", "Показать протокол аудита изменений карточки", &TArCardFrm::AuditItemClick},
        {"npFilesItem", "Прикрепленные файлы", &TArCardFrm::FilesItemClick},
        {"npNDB", "Принадлежность к базе данных", nullptr},
        {"npProtocolItem", "Показать протокол операций", &TArCardFrm::ProtocolItemClick},
        {"npAuditItem", "Показать протокол аудита изменений карточки", &TArCardFrm::AuditItemClick},
    };
    for (const QString& n : ANames) {
        if (n.startsWith(QLatin1Char('-'))) {
            // "-Name": a separator whose visibility follows the items it stands by
            AMenu->addSeparator()->setObjectName(n.mid(1));
            continue;
        }
        const auto it = std::find_if(
            std::begin(items), std::end(items), [&](const TOperationItem& i) { return n == QLatin1String(i.Name); });
        if (it == std::end(items))
            continue;
        QAction* a = AMenu->addAction(QString::fromUtf8(it->Caption));
        a->setObjectName(n);
        QObject::connect(a, &QAction::triggered, this, [this, run = it->Run, n] {
            try {
                if (run)
                    (this->*run)();
                else if (n == QLatin1String("NCreateNP"))
                    CreateNPItemClick(*this);
                else
                    BaseItemClick(*this);
            } catch (const EAbort&) {
            } catch (const std::exception& e) {
                ui::ShowErrorMsg(QString::fromUtf8(e.what()));
            }
        });
    }
    if (!AMenu->property("SharedItemsHooked").toBool()) {
        AMenu->setProperty("SharedItemsHooked", true);
        QObject::connect(AMenu, &QMenu::aboutToShow, this, [this, AMenu] {
            if (AMenu == OperationPopupMenu)
                OperationPopupMenuPopup();
            else
                NPandZOperationPopupMenuPopup();
        });
    }
}

void TArCardFrm::RefreshOperationItems(QMenu* AMenu)
{
    const bool record = CDS && CDS->Active() && !IsDataSetEmpty(CDS);
    forms::ICardRights& rights = forms::CardRights();
    const bool files = record && rights.TableRight(*this, QStringLiteral("Files"), 1);
    const bool protocol = record && rights.TableRight(*this, QStringLiteral("UserOper"), 1);
    const bool grand = services::HasServices()
        && services::IsUserGrandAdmin(services::Services().UserID, true, services::Services().UserGrandAdmin);
    const bool auctionMenu = AMenu == OperationPopupMenu;
    const TAuctionItems auctions = auctionMenu ? AuctionItemsOffered() : TAuctionItems {};
    bool exchange = false;
    if (Table().Land && auctionMenu && services::HasServices()) {
        // a failed look for the exchange's table hides the item, as its absence does
        try {
            exchange = services::IoLogObjTableExists();
        } catch (const std::exception&) {
        }
    }
    for (QAction* a : AMenu->actions()) {
        const QString n = a->objectName();
        if (n == QLatin1String("FilesItem") || n == QLatin1String("npFilesItem"))
            a->setEnabled(files);
        else if (n == QLatin1String("N2") || n == QLatin1String("npNDB") || n == QLatin1String("NCardLock"))
            a->setEnabled(record);
        else if (n == QLatin1String("AssignmentRightsWizardItem")) {
            a->setVisible(ReassignRightsOffered());
            a->setEnabled(record && MayReassignRights());
        } else if (n == QLatin1String("NCreateNP")) {
            a->setVisible(record && services::IsNPDogType(CDS));
            a->setEnabled(record && Mode() == 1 && IntOf(CDS, "ID") > 0);
        } else if (n == QLatin1String("Operation_AuctionInfo")) {
            a->setVisible(auctions.Card);
            a->setEnabled(record && IsEditMode());
        } else if (n == QLatin1String("Operation_AuctionInfoObj")) {
            a->setVisible(auctions.Object);
            a->setEnabled(record && IsEditMode());
        } else if (n == QLatin1String("AuctionSeparator"))
            a->setVisible(auctions.Card || auctions.Object);
        else if (n == QLatin1String("ioLogObjItem") || n == QLatin1String("ioLogSeparator")) {
            a->setVisible(exchange);
            a->setEnabled(protocol);
        } else if (n == QLatin1String("ProtocolItem") || n == QLatin1String("npProtocolItem"))
            a->setEnabled(protocol);
        else if (n == QLatin1String("AuditItem") || n == QLatin1String("npAuditItem"))
            a->setVisible(grand);
    }
}

TArCardFrm::TAuctionItems TArCardFrm::AuctionItemsOffered()
{
    TAuctionItems r;
    const int reestr = HasRow(CDS) ? services::GetDataSetReestrID(CDS, Reestr()) : Reestr();
    // exchanges (183) and the auction purchases (186) come from no auction of their own
    const bool byRegister = Table().Land || (reestr != 183 && reestr != 186);
    r.Card = byRegister;
    if (!byRegister || SysQueryID() == (Table().Land ? 30 : 7) || !HasRow(CDS) || !services::HasServices())
        return r;
    try {
        // the dialog made and read without being shown: the item is offered only where it has an auction to show
        InitAuctionInfo();
        r.Object = AuctionInfoFrm().AuctionExists();
    } catch (const std::exception&) {
        r.Object = false;
    }
    return r;
}

void TArCardFrm::IoLogObjItemClick()
{
    if (const auto& log = forms::CardOperationHooks().ExchangeLog; log && HasRow(CDS))
        log(CDS, Mode(), Table().Land ? QStringLiteral("LArenda") : QStringLiteral("Arenda"), this);
}

void TArCardFrm::OperationPopupMenuPopup()
{
    BuildAddAsOtherMenu();
    RefreshOperationItems(OperationPopupMenu);
}

namespace {

TContractBlockCardForm* BlockOf(QWidget* ACard)
{
    for (QWidget* w = ACard->parentWidget(); w; w = w->parentWidget())
        if (auto* block = dynamic_cast<TContractBlockCardForm*>(w))
            return block;
    return nullptr;
}

} // namespace

void TArCardFrm::BuildAddAsOtherMenu()
{
    if (!NAddAsOther)
        return;
    QAction* item = NAddAsOther->menuAction();
    const int reestr = Reestr();
    if (item->property("Tag").toInt() != reestr) {
        item->setProperty("Tag", reestr);
        services::TReestrIDList others;
        try {
            others = services::GetReestrItemByWorkName(QStringLiteral("sOForm"))->ReestrIDList;
        } catch (const EOrmelError&) {
            // a tree without other contract forms offers none
        }
        item->setVisible(!others.empty() && !services::ReestrIDListContains(reestr, others) && BlockOf(this));
        if (NAddAsOther->actions().isEmpty() && item->isVisible())
            for (const int r : others) {
                services::TRightQuestion q;
                q.SpBase_ID = services::GetCurrentUserBaseID();
                q.SpReestr_ID = r;
                q.AdmSpMainOper_ID = 3;
                services::TRightAsk ask;
                ask.ShowMessage = false;
                if (!services::AdmUserCan(q, ask))
                    continue;
                QAction* a = NAddAsOther->addAction(
                    services::SprValue(QStringLiteral("SpArDogType"), r, QStringLiteral("FullName")).AsString());
                a->setProperty("Tag", r);
                QObject::connect(a, &QAction::triggered, this, [this, r] { AddAsOtherItemClick(r); });
            }
    }
    item->setEnabled(Mode() == 1 && !NAddAsOther->actions().isEmpty());
}

void TArCardFrm::AddAsOtherItemClick(int AReestr)
{
    TContractBlockCardForm* block = BlockOf(this);
    db::TDataSet* tree = block ? block->TreeDataSet() : nullptr;
    // the new form of contract goes into the block of a main contract only
    if (!HasRow(tree) || !tree->FieldByName(QStringLiteral("Parent_ID")).IsNull())
        return;
    block->ReInitCard(4, false, false, false, AReestr);
}

void TArCardFrm::NPandZOperationPopupMenuPopup()
{
    RefreshOperationItems(NPandZOperationPopupMenu);
}

namespace {

void BaseItemClick(TArCardFrm& ACard)
{
    if (ACard.CDS && !IsDataSetEmpty(ACard.CDS))
        services::ShowBaseFrm(ACard.CDS, ACard.Reestr(), ACard.Mode());
}

void CreateNPItemClick(TArCardFrm& ACard)
{
    services::CreateNPCard(ACard.CDS);
}

} // namespace

void TArCardFrm::FilesItemClick()
{
    forms::EditSubFormRows(*this, QStringLiteral("Files"));
}

void TArCardFrm::FilesBtnClick()
{
    FilesItemClick();
}

void TArCardFrm::ProtocolItemClick()
{
    if (const auto& protocol = forms::CardOperationHooks().ChangeProtocol; protocol && CDS && !IsDataSetEmpty(CDS))
        protocol(CDS, Mode());
}

void TArCardFrm::AuditItemClick()
{
    if (CDS && !IsDataSetEmpty(CDS))
        services::ShowAuditProtocol(IntOf(CDS, "ID"));
}

} // namespace ormel::client::leases

namespace ormel::client::leases {

void TArCardFrm::CreditPayParamsBtnClick()
{
    if (!CDS || IsDataSetEmpty(CDS))
        return;
    try {
        services::ShowCreditPayParamsFrm(CDS, Mode(), &AsLeaseCard(), GetPublicationDocDate());
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QString::fromUtf8(e.what()));
    }
}

TDateTime TArCardFrm::GetPublicationDocDate()
{
    CreateDocTab(false);
    db::TDataSet* docs = DetailDataSet(QStringLiteral("Docs"));
    if (!docs || !docs->Active())
        return TDateTime::EncodeDate(1900, 1, 1);
    return services::GetMaxDocDateByNapr(docs, QStringLiteral("Publication"));
}

void TArCardFrm::RefreshDocsLinkDisplayStr(int32_t ADocID, const QString& ANDoc, const Variant& ADocType, const Variant& ADDoc)
{
    const std::pair<ui::TOrmelCustomForm*, std::vector<const char*>> links[]
        = {{ClassificationFrm.data(), {"DocsLinkCDS", "DocsOutLinkCDS"}}, {UNachPlatFrm.data(), {"DocsLinkCDS"}}};
    for (const auto& [form, names] : links)
        if (auto* window = dynamic_cast<datasets::IOwningWindow*>(form))
            for (const char* name : names)
                services::UpdateDocLinkRows(window->DataSet(QString::fromLatin1(name)), ADocID, ANDoc, ADocType, ADDoc);
    // the classification's rows show their basis and exclusion documents' numbers and dates themselves
    if (auto* window = dynamic_cast<datasets::IOwningWindow*>(ClassificationFrm.data())) {
        db::TDataSet* rows = window->DataSet(QStringLiteral("CDS_"));
        services::UpdateDocShownInRows(rows, "Docs_ID", "NDoc", "DDoc", ADocID, ANDoc, ADDoc);
        services::UpdateDocShownInRows(rows, "DocsOut_ID", "NDocOut", "DDocOut", ADocID, ANDoc, ADDoc);
    }
}

db::TDataSet* TArCardFrm::GetChecksCDSForUNachPlatAdmin()
{
    // a contract's own marks are those of its other page; an agreement is administered by its main
    // contract's
    if (IntOf(CDS, "IsDopSogl") == 0) {
        CreateOtherTab(false);
        if (db::TDataSet* own = DetailDataSet(QStringLiteral("Checks")))
            return own;
    }
    db::TDataSet* ds = DogChecksCDS();
    if (!ds && services::HasServices())
        ds = CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("ChecksCDS_")),
            QStringLiteral("DogChecks"), this, true, false, true, Mode(), false);
    const int mainID = IntOf(CDS, "Main_ID");
    if (!ds || mainID == 0)
        return ds;
    auto* cds = dynamic_cast<db::TClientDataSet*>(ds);
    const db::TParam* p = cds ? cds->Params().FindParam(QStringLiteral("Key_ID")) : nullptr;
    if (!ds->Active() || !p || p->Value().IsEmptyOrNull() || p->Value().AsInteger() != mainID)
        services::OpenDataSetWithParam(ds, Variant(int32_t(mainID)), QStringLiteral("Key_ID"), true);
    return ds;
}

} // namespace ormel::client::leases
