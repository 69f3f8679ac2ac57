/*
 * Builds the card window of a contract and carries one contract through opening, adding, copying,
 * numbering and saving. Declaration describes the pages as data, the constructor builds them, and
 * SetUpCard wires menus, buttons and tab events to the built widgets. Init settles the register
 * and the mode, and OpenCard keeps what a new row needs from the current one before InitCard moves
 * the dataset on. InitNewRecord, AfterCopy and AfterInit then work on the shared CDS row in that
 * order, since a copy falls back on the values InitNewRecord recorded. GeneratedDogNum is non-zero
 * while a counter number is drawn but not yet saved, and Save, CancelBtnClick and FormDestroy
 * depend on that.
 */
#include "client/leases/ArCardForm.h"

#include "client/datamodule/OwningWindows.h"
#include "client/forms/CardOperationHooks.h"
#include "client/forms/FieldValues.h"
#include "client/forms/SubFormRows.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/leases/ArCardAdapter.h"
#include "client/leases/ArCardHelpers.h"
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
#include "client/services/checks/IskColor.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/checks/SubjectChecks.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/ConstEditors.h"
#include "client/services/core/Constants.h"
#include "client/services/core/KBKLists.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardLayoutReads.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/leases/Numbering.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <vector>

namespace ormel::client::leases {

ORMEL_REGISTER_WINDOW(TArCardFrm, &TArCardFrm::Init);

namespace {

// a contract's card, and the block card that holds it, have the reads of their row sent before they are made
const bool kReadsBeforeMaking = [] {
    // The registrations are a side effect of initialising this constant, so they are made at
    // program start, and its value carries no meaning. Both windows share one function, which
    // therefore cannot tell for which of them it is called.
    services::RegisterReadsBeforeMaking(QStringLiteral("TArCardFrm"), &TArCardFrm::ReadsBeforeMaking);
    services::RegisterReadsBeforeMaking(QStringLiteral("TArendaCardFrm"), &TArCardFrm::ReadsBeforeMaking);
    return true;
}();

// The pages the user is on in the card's sets of tabs (inner ones first), shown again after the card is
// read anew, where they are still shown.
class TShownPages {
public:
    // Remembers the page widgets rather than their indexes, so that a page is found again even if
    // its position has changed. A null tab set is passed over, which lets callers list sets that a
    // card may have been built without.
    TShownPages(std::initializer_list<QTabWidget*> ATabs)
    {
        for (QTabWidget* t : ATabs)
            if (t)
                FPages.emplace_back(t, t->currentWidget());
    }
    // Setting an index fires currentChanged, which makes the forms of the page shown. Because the
    // inner sets come first in the list, the outer set switches to a page whose inner tab is
    // already the right one, and no form is made for an inner page the user was not on.
    void Restore() const
    {
        for (const auto& [tabs, page] : FPages) {
            // The guarded pointers turn null when a tab set or a page is destroyed in between.
            // Such an entry gets -1, like a page taken out of its set, and is left alone together
            // with tabs that are hidden now.
            const int i = tabs && page ? tabs->indexOf(page) : -1;
            if (i >= 0 && tabs->isTabVisible(i) && tabs->currentIndex() != i)
                tabs->setCurrentIndex(i);
        }
    }

private:
    std::vector<std::pair<QPointer<QTabWidget>, QPointer<QWidget>>> FPages;
};

using forms::IntOf;
using forms::TextOf;

using Self = TArCardFrm;
using namespace forms;
using namespace arcard;

// Empty and null both read as 0, so callers can treat 0 as "no such ID", as AfterCopy does when it
// falls back from Main_ID to ID.
int OldInt(const QHash<QString, Variant>& AOld, const char* AField)
{
    const Variant v = AOld.value(QString::fromLatin1(AField));
    return v.IsEmptyOrNull() ? 0 : v.AsInteger();
}

} // namespace

const TCardDecl& TArCardFrm::Declaration()
{
    // Built once, on the first call, and shared by the cards opened afterwards. Nothing that
    // belongs to one window or one contract may go in here; that is for SetUpCard and AfterInit.
    // The nodes name members of the class, which BuildForm fills for the instance being built.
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
                    FieldWithButton(QStringLiteral("КБК"), Field(ORMEL_MEMBER(KBKDBLEdit), "SpKBK_ID").List("SpKBKCDS"),
                        ChooseButton(ORMEL_MEMBER(KBKBtn))),
                    Field(ORMEL_MEMBER(NaznDBLEdit), "SpNazn_ID", QStringLiteral("Тип использования")).List("SpNaznCDS"),
                    Field(ORMEL_MEMBER(LDolgDBEdit), "LDolg").ReadOnly(),
                }),
            Group(ORMEL_MEMBER(DogGroupBox), QStringLiteral("ДОГОВОР"), TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(DogNumDbEdit), "DogNum", QStringLiteral("Номер")).WithStretch(1),
                    Button(ORMEL_MEMBER(DelDogNumBtn), QStringLiteral("X")).Hidden(),
                    DateField(ORMEL_MEMBER(DogDatDBEdit), "DogDat", QStringLiteral("Дата")),
                    DateField(ORMEL_MEMBER(StrahDatDBEdit), "StrahDat", QStringLiteral("Страховка")).Hidden(),
                    DateField(ORMEL_MEMBER(TehDatDBEdit), "TehDat", QStringLiteral("Техпаспорт")).Hidden(),
                    DateField(ORMEL_MEMBER(DeliveryDatDBEdit), "DeliveryDat", QStringLiteral("Подписан")),
                }),
            Group(ORMEL_MEMBER(UstRegPanel), QStringLiteral("Гос. регистрация"), TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(UstRegNumDBEdit), "UstRegNum", QStringLiteral("Номер")).WithStretch(1),
                    DateField(ORMEL_MEMBER(UstRegDatDBEdit), "UstRegDat", QStringLiteral("Дата")),
                }),
            Group(ORMEL_MEMBER(PeriodBox), QStringLiteral("Период действия"), TLayout::Form,
                {
                    Row(QStringLiteral("Начало"),
                        {
                            DateField(ORMEL_MEMBER(BegDatDBEdit), "BegDat"),
                            DateField(ORMEL_MEMBER(DogBegDatDbEdit), "DogBegDat").ReadOnly(),
                        }),
                    Row(QStringLiteral("Планируемое окончание"),
                        {
                            DateField(ORMEL_MEMBER(PlanEndDatDBEdit), "PlanEndDat"),
                            DateField(ORMEL_MEMBER(DogPlanEndDatDbEdit), "DogPlanEndDat").ReadOnly(),
                            Field(ORMEL_MEMBER(YearsDBEdit), "Years", QStringLiteral("Лет"))
                                .OfKind(ui::TValueKind::vkText)
                                .CaptionAs(ORMEL_MEMBER(YearsLabel)),
                        })
                        .CaptionAs(ORMEL_MEMBER(PlanEndDatLabel)),
                    Row(QStringLiteral("Расторгнуто с"),
                        {
                            DateField(ORMEL_MEMBER(EndDatDBEdit), "EndDat"),
                            DateField(ORMEL_MEMBER(DogEndDatDBEdit), "DogEndDat").ReadOnly(),
                        }),
                    DateField(ORMEL_MEMBER(FactEndDatDBEdit), "FactEndDat", QStringLiteral("Освобождено")).Hidden(),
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
                    Field(ORMEL_MEMBER(KuratorDBLEdit), "AdmUsers_ID", QStringLiteral("Куратор"))
                        .List("rUsersCDS", "FullName")
                        .Hidden(),
                    DateField(ORMEL_MEMBER(CreateDatDBEdit), "CreateDat", QStringLiteral("Создан")),
                }),
        };
        // The first two pages are alternatives to MainTab, bound to the same contract row;
        // SetUpCard hides their tabs until a kind calls for them. The false arguments choose the
        // lease variant of the two money pages.
        c.Pages = {
            PledgeMainPage(),
            TaxPotentialMainPage("SpArType_ID", "SpArTypeCDS", "npArtypeDBLEdit"),
            FormPage(ORMEL_MEMBER(DocTab), QStringLiteral("Документы"), ORMEL_MEMBER(DocGDFormDisplay)),
            FormPage(ORMEL_MEMBER(ServitudeTab), QStringLiteral("Обременения"), ORMEL_MEMBER(ServitudeGDFormDisplay)),
            FormPage(ORMEL_MEMBER(ComTab), QStringLiteral("Комиссии"), ORMEL_MEMBER(ComGDFormDisplay)),
            CoefficientsPage(),
            ObjectsPage(),
            FormPage(ORMEL_MEMBER(ArSubjTab), QStringLiteral("Субъекты"), ORMEL_MEMBER(ArSubjGDFormDisplay)),
            PlannedSumsPage(false),
            PaymentsPage(false),
            FormPage(ORMEL_MEMBER(NPTab), QStringLiteral("Налоговый потенциал НИ"), ORMEL_MEMBER(NPGDFormDisplay)),
            OtherPage(),
            // the claims register's list of the contract's claims, through its docking alias
            FormPage(ORMEL_MEMBER(IskTab), QStringLiteral("Иски"), ORMEL_MEMBER(IskGDFormDisplay)),
            FormPage(ORMEL_MEMBER(AuctionTab), QStringLiteral("Аукционы/Торги"), ORMEL_MEMBER(AuctionGDFormDisplay)),
        };
        // The first name of an entry is the key under which a page is looked up, as
        // AddSubjectOfOpenCard does with "ArSubj". One form class can serve several keys: T_KFrm
        // stands behind Koef, PenjaK and UVK, and T_ArObjFrm behind both object lists, so a change
        // to such a form reaches several pages of this card.
        c.SubForms = SubFormsOf({{"Docs", "T_DocFrm", "Docs"}, {"Com", "T_ComFrm", "Com"}, {"Koef", "T_KFrm", "ArKoef"},
            {"ArObj", "T_ArObjFrm", "ArObj"}, {"ArObjFrom", "T_ArObjFrm", "ArObj"}, {"ArSubj", "T_ArSubjFrm", "ArSubj"},
            {"ArSum", "T_ArSumFrm", "ArSum"}, {"ArFormula", "T_ArFormulaFrm", "ArKoef"},
            {"ArBaseMS", "T_ArBaseMonthSumFrm", "ArSum"}, {"PenjaK", "T_KFrm", "PenjaK"}, {"UVK", "T_KFrm", "UVK"},
            {"ArCreditSum", "T_ArCreditSumFrm", "ArCreditSum"}, {"ArServitude", "T_ServitudeFrm", "ArServitude"},
            {"Poluch", "T_PoluchFrm", "Poluch"}, {"UNachPlat", "T_UNachPlatFrm", "UNachPlat"},
            {"Classification", "T_ClassificationFrm", "Classification"}, {"Checks", "T_ChecksFrm", "Checks"},
            {"Dates", "T_DatesFrm", "Dates"}, {"Auction", "T_AuctionFrm", "Auction"}, {"Files", "T_FilesFrm", "Files"}});
        c.Buttons.Exit = QStringLiteral("Отменить");
        return c;
    }();
    return d;
}

// These editors are bound to the same fields as their namesakes on MainTab: DogNumDbEdit and
// zDogNumDbEdit both edit DogNum of one row. A rule set on an editor, such as its visibility, must
// therefore be set on both, as AfterInit does for the two DeliveryDat editors.
forms::TNode TArCardFrm::PledgeMainPage()
{
    return Page(ORMEL_MEMBER(ZalogMainTab), QStringLiteral("Общие"),
        {
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(zStateDBLEdit), "SpState_ID", QStringLiteral("Состояние")).List("SpStateCDS"),
                    Field(ORMEL_MEMBER(zDogNumDbEdit), "DogNum", QStringLiteral("Номер")),
                    DateField(ORMEL_MEMBER(zDogDatDBEdit), "DogDat", QStringLiteral("Дата")),
                    DateField(ORMEL_MEMBER(zDeliveryDatDBEdit), "DeliveryDat", QStringLiteral("Подписан")),
                    Field(ORMEL_MEMBER(zIPNameDBEdit), "InvestProjName", QStringLiteral("Инвестиционный проект")),
                    Field(ORMEL_MEMBER(zUstRegNumDBEdit), "UstRegNum", QStringLiteral("Рег. номер")),
                    DateField(ORMEL_MEMBER(zUstRegDatDBEdit), "UstRegDat", QStringLiteral("Дата регистрации")),
                    DateField(ORMEL_MEMBER(zBegDatDBEdit), "BegDat", QStringLiteral("Начало")),
                    DateField(ORMEL_MEMBER(zPlanEndDatDBEdit), "PlanEndDat", QStringLiteral("Планируемое окончание")),
                    Field(ORMEL_MEMBER(zYearsDBEdit), "Years", QStringLiteral("Лет")).OfKind(ui::TValueKind::vkText),
                    DateField(ORMEL_MEMBER(zEndDatDBEdit), "EndDat", QStringLiteral("Расторгнуто с")),
                    FieldWithButton(QStringLiteral("КБК"), Field(ORMEL_MEMBER(zKBKDBLEdit), "SpKBK_ID").List("SpKBKCDS"),
                        ChooseButton(ORMEL_MEMBER(zKBKBtn))),
                    DateField(ORMEL_MEMBER(zCreateDatDBEdit), "CreateDat", QStringLiteral("Создан")),
                    Field(ORMEL_MEMBER(zOsobDBEdit), "Osob", QStringLiteral("Особые условия")),
                    Field(ORMEL_MEMBER(zEndReasonDBEdit), "EndReason", QStringLiteral("Примечание к расторжению")),
                    Field(ORMEL_MEMBER(zPrimDbEdit), "Prim", QStringLiteral("Примечание")),
                }),
        });
}

// The kind's field, its list and the editor's name are parameters, so that a card on another table
// can reuse the page with its own three. They belong together: the field must hold IDs of the list
// named beside it.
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
                            ChooseButton(ORMEL_MEMBER(npArTypeBtn)),
                        }),
                    Field(ORMEL_MEMBER(npUstRegNumDBEdit), "UstRegNum", QStringLiteral("Рег. номер")),
                    DateField(ORMEL_MEMBER(npUstRegDatDBEdit), "UstRegDat", QStringLiteral("Дата регистрации")),
                    Field(ORMEL_MEMBER(npDogNum), "DogNum", QStringLiteral("Условный номер")),
                    DateField(ORMEL_MEMBER(npDogDat), "DogDat", QStringLiteral("Дата")),
                    DateField(ORMEL_MEMBER(npBegDatDBEdit), "BegDat", QStringLiteral("Начало")),
                    DateField(ORMEL_MEMBER(npEndDatDBEdit), "EndDat", QStringLiteral("Окончание")),
                    FieldWithButton(QStringLiteral("Причина сдачи в архив"),
                        Field(ORMEL_MEMBER(npArhReasonDBLEdit), "SpArhReason_ID").List("SpArhReasonCDS").ReadOnly(),
                        ChooseButton(ORMEL_MEMBER(npArhReasonBtn))),
                    DateField(ORMEL_MEMBER(npCreateDatDBEdit), "CreateDat", QStringLiteral("Создан")),
                    FieldWithButton(QStringLiteral("Предыдущая карточка"),
                        Field(ORMEL_MEMBER(npPredArendaDBEdit), "PredArenda_ID").ReadOnly(),
                        Button(ORMEL_MEMBER(npPredArendaBtn), QStringLiteral("История"))),
                    Field(ORMEL_MEMBER(npDescriptDBEdit), "Descript", QStringLiteral("Назначение")),
                    Field(ORMEL_MEMBER(npEndReasonDBEdit), "EndReason", QStringLiteral("Примечание к архиву")),
                    Field(ORMEL_MEMBER(npPrimDBEdit), "Prim", QStringLiteral("Примечание")),
                    FieldWithButton(QStringLiteral("Вид собственности"),
                        Field(ORMEL_MEMBER(npVidSobDBLEdit), "SpVidSob_ID").List("SpVidSobCDS"),
                        ChooseButton(ORMEL_MEMBER(npVidSobBtn))),
                    FieldWithButton(QStringLiteral("Вид права пользования"),
                        Field(ORMEL_MEMBER(npHozVedDBLEdit), "SpHozVed_ID").List("SpHozVedCDS"),
                        ChooseButton(ORMEL_MEMBER(npHozVedBtn))),
                }),
            Panel(ORMEL_MEMBER(npArSubjExpressPanel), TLayout::Vertical, {}),
            Panel(ORMEL_MEMBER(npArObjExpressPanel), TLayout::Vertical, {}),
        });
}

// The stretch factors 2 and 1 give the coefficients about twice the height or width of the
// formulas: of 300 spare pixels roughly 200 go to the first part and 100 to the second.
forms::TNode TArCardFrm::CoefficientsPage()
{
    return Page(ORMEL_MEMBER(KoefTab), QStringLiteral("Коэффициенты"),
        {FormPanel(ORMEL_MEMBER(KGDFormDisplay)).WithStretch(2),
            Group(QStringLiteral("Формулы"), TLayout::Vertical, {FormPanel(ORMEL_MEMBER(FGDFormDisplay)).WithStretch(1)})
                .WithStretch(1)});
}

forms::TNode TArCardFrm::ObjectsPage()
{
    // the two lists go into the splitter once the form is built
    return Page(ORMEL_MEMBER(ArObjTab), QStringLiteral("Объекты"),
        {FormPanel(ORMEL_MEMBER(ArObjGDFormDisplay)).WithStretch(1),
            Group(ORMEL_MEMBER(ArObjFromGroup), QStringLiteral("Передаваемые объекты"), TLayout::Vertical,
                {FormPanel(ORMEL_MEMBER(ArObjFromGDFormDisplay)).WithStretch(1)})
                .WithStretch(1)});
}

// ALand switches three things of the starting moment at once: the editor's name, the field and the
// list. They must stay in step, or the editor would look up the ID of one book in the other. The
// pointer is BegMomentDBLEdit in both cases.
forms::TNode TArCardFrm::PlannedSumsPage(bool ALand)
{
    return Page(ORMEL_MEMBER(MainArSumTab), QStringLiteral("Планируемая плата"),
        {
            forms::PageControl(ORMEL_MEMBER(ArSumPageControl),
                {
                    FormPage(ORMEL_MEMBER(ArSumTab), QStringLiteral("Планируемая плата"), ORMEL_MEMBER(ArSumGDFormDisplay)),
                    Page(ORMEL_MEMBER(BaseMonthSumTab), QStringLiteral("Сумма за Базовый месяц"),
                        {
                            Panel(TLayout::Horizontal,
                                {
                                    DateField(ORMEL_MEMBER(BMSumDatEdit), "BMSumDat", QStringLiteral("Дата расчета")),
                                    Button(ORMEL_MEMBER(BMSumCalcBtn), QStringLiteral("Расчет!")),
                                    Field(ORMEL_MEMBER(BMSumEdit), "BMSum", QStringLiteral("Сумма")),
                                    DateField(ORMEL_MEMBER(BMSumBegDatEdit), "BMSumBegDat", QStringLiteral("Период: с"))
                                        .ReadOnly(),
                                    DateField(ORMEL_MEMBER(BMSumEndDatEdit), "BMSumEndDat", QStringLiteral("по")).ReadOnly(),
                                    Button(ORMEL_MEMBER(BMSumInDocBtn), QStringLiteral("В документ")),
                                }),
                            FormPanel(ORMEL_MEMBER(BaseMSGDFormDisplay)).WithStretch(1),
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
                                            DateField(ORMEL_MEMBER(FullSumBegDatDBEdit), "FullSumBegDat"),
                                            DateField(ORMEL_MEMBER(FullSumEndDatDBEdit), "FullSumEndDat", QStringLiteral("по")),
                                        }),
                                    Field(ORMEL_MEMBER(FullBegSumDBEdit), "FullBegSum", QStringLiteral("Сумма")),
                                    Field(ORMEL_MEMBER(FullBegTextSumDBEdit), "FullBegTextSum", QStringLiteral("Расчет")),
                                    Row(QString(),
                                        {Button(ORMEL_MEMBER(FullBegSumClearBtn), QStringLiteral("Очистить")),
                                            Button(ORMEL_MEMBER(FullBegSumCalcBtn), QStringLiteral("Расчет!")), Stretch()}),
                                }),
                            Stretch(),
                        }),
                    FormPage(
                        ORMEL_MEMBER(PenjaKTab), QStringLiteral("Индивидуальные ставки пени"), ORMEL_MEMBER(PenjaKGDFormDisplay)),
                    FormPage(ORMEL_MEMBER(UVKTab), QStringLiteral("Индивидуальные ставки %УВ"), ORMEL_MEMBER(UVKGDFormDisplay)),
                    FormPage(ORMEL_MEMBER(ArCreditSumTab), QStringLiteral("Зачеты"), ORMEL_MEMBER(ArCreditSumGDFormDisplay)),
                })
                .WithStretch(1),
        });
}

// ALand decides which accruals page is built: LNachPlatTab for land, UNachPlatTab otherwise. One
// of the two is thus left unbuilt, and SetUpCard picks the first page to show by testing which
// pointer is set.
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
                            DateField(ORMEL_MEMBER(ArDatSumDBEdit), "ArDatSum"),
                            Button(ORMEL_MEMBER(ArCalcSumBtn), QStringLiteral("Расчет"))
                                .WithHint(QStringLiteral("Рассчитать планируемую плату на дату расчета")),
                            DateField(ORMEL_MEMBER(ArBegDatSumDbEdit), "ArBegDatSum", QStringLiteral("Период: с")),
                            DateField(ORMEL_MEMBER(ArEndDatSumDBEdit), "ArEndDatSum", QStringLiteral("по")),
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
                    FormPage(ORMEL_MEMBER(PoluchTab), QStringLiteral("Получатели"), ORMEL_MEMBER(PoluchGDFormDisplay)),
                    ALand ? FormPage(
                        ORMEL_MEMBER(LNachPlatTab), QStringLiteral("Начисления"), ORMEL_MEMBER(LArNachPlatGDFormDisplay))
                          : FormPage(ORMEL_MEMBER(UNachPlatTab), QStringLiteral("Начисления/Платежи"),
                              ORMEL_MEMBER(ARNachPlatGDFormDisplay)),
                })
                .WithStretch(1),
        });
}

forms::TNode TArCardFrm::OtherPage()
{
    return Page(ORMEL_MEMBER(OtherTab), QStringLiteral("Прочее"),
        {Group(ORMEL_MEMBER(ClassificationPanel), QStringLiteral("Классификация"), TLayout::Vertical,
             {FormPanel(ORMEL_MEMBER(ClassificationGDFormDisplay)).WithStretch(1)})
                .WithStretch(2),
            Group(ORMEL_MEMBER(ChecksPanel), QStringLiteral("Признаки"), TLayout::Vertical,
                {FormPanel(ORMEL_MEMBER(ChecksGDFormDisplay)).WithStretch(1)})
                .WithStretch(1),
            Group(ORMEL_MEMBER(DatesPanel), QStringLiteral("События"), TLayout::Vertical,
                {FormPanel(ORMEL_MEMBER(DatesGDFormDisplay)).WithStretch(1)})
                .WithStretch(1)});
}

// The order matters: BuildForm creates the widgets, SetUpCard uses them and makes
// NPandZOperationPopupMenu, and the end of this constructor fills that menu. The constructor it
// delegates to calls neither step, so a class that passes its own declaration there has to build
// and set up the card itself.
TArCardFrm::TArCardFrm(QWidget* AParent)
    : TArCardFrm(Declaration(), AParent)
{
    BuildForm();
    SetUpCard();
    // The node tree is static because it describes members, not widgets; each card builds its own
    // buttons from the same description.
    static const TNode kButtons = Panel(TLayout::Horizontal,
        {
            Button(ORMEL_MEMBER(AutoBtn), QStringLiteral("Операции")),
            Button(ORMEL_MEMBER(FilesBtn), QStringLiteral("Файлы")).Hidden(),
            Button(ORMEL_MEMBER(UserOperBtn), QStringLiteral("Протокол")).Hidden(),
        });
    TBuiltForm buttons; // beside the card's own build, as the plug-ins' buttons are
    BuildInto(buttons, *this, kButtons, BtnPanel, nullptr);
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
    // The submenu goes in front of the wizard item, which is found by its object name. If that
    // item is not there, findChild gives null and Qt then adds the submenu at the end of the menu.
    OperationPopupMenu->insertMenu(
        OperationPopupMenu->findChild<QAction*>(QStringLiteral("AssignmentRightsWizardItem")), NAddAsOther);
    AutoBtn->setMenu(OperationPopupMenu);
    AddOperationItems(NPandZOperationPopupMenu,
        {QStringLiteral("npFilesItem"), QStringLiteral("-"), QStringLiteral("npNDB"), QStringLiteral("-"),
            QStringLiteral("npProtocolItem")});
}

// The methods of the card ask this table for field names, books, constants and server calls
// instead of spelling them out, so the same code works on whatever table is returned here.
const TContractTable& TArCardFrm::Table() const
{
    return LeaseTable();
}

// Static, because ReadsBeforeMaking needs the table while there is no card object to ask yet.
const TContractTable& TArCardFrm::LeaseTable()
{
    // The values are matched to the members of TContractTable by position, so a member added or
    // moved there has to be added or moved here too. Several neighbours have the same type, and
    // the compiler would accept them swapped.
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

// The register of the contract itself where there is a row, otherwise the one the form was opened
// with. The form's register is also passed down as the fallback for a row that does not tell its
// own.
int TArCardFrm::RowReestr() const
{
    db::TDataSet* ds = CDS;
    // A dataset in insert state can still report itself empty, although the new row already has
    // values. Without the second test a contract being added would be judged by the form's
    // register and not by its own.
    const bool hasRow = ds && ds->Active() && (!ds->IsEmpty() || ds->State() == db::dsInsert);
    return hasRow ? services::GetDataSetReestrID(ds, OrmelProperties().Reestr()) : OrmelProperties().Reestr();
}

services::TSqlRead TArCardFrm::KindPagesRead(int AReestr) const
{
    return KindPagesReadOf(Table(), CDS, AReestr);
}

// Reads which pages the contract's kind hides. It is static and takes the row as a parameter, so
// that the read made before the card exists and the card's own KindPagesRead come from one place
// and stay identical.
services::TSqlRead TArCardFrm::KindPagesReadOf(const TContractTable& ATable, db::TDataSet* ARow, int AReestr)
{
    // A row without a kind falls back on the register's number, since a kind and its register may
    // share one ID; InitNewRecord relies on the same. With a kind of 0 in register 131 the book is
    // asked for kind 131.
    const int kind = IntOf(ARow, ATable.KindField) != 0 ? IntOf(ARow, ATable.KindField) : AReestr;
    return services::SprValuesRead(
        QString::fromLatin1(ATable.KindBook), kind, {QStringLiteral("HideArSubjTab"), QStringLiteral("HideArObjTab")});
}

// Gives the reads that depend on the row alone, which can be sent while the window is still being
// made. Modes 1 and 2 open an existing contract, so its row already tells register, kind and
// scheme; in the other modes, or without a row, the list is empty.
std::vector<services::TSqlRead> TArCardFrm::ReadsBeforeMaking(db::TDataSet* ARow, int AReestr, int AMenuItemID, int AMode)
{
    // a new contract's register is settled as the card opens
    if ((AMode != 1 && AMode != 2) || IsDataSetEmpty(ARow))
        return {};
    const TContractTable& table = LeaseTable();
    const int reestr = services::GetDataSetReestrID(ARow, AReestr);
    // The claims mark and the kind's pages use the same builders as PretensionRead and
    // KindPagesRead. Change the builder and not one caller, or the card will ask for something
    // other than what was sent ahead.
    std::vector<services::TSqlRead> reads {services::PageLayoutsRead(reestr, AMenuItemID),
        services::DockLayoutsRead(reestr, AMenuItemID), PretensionReadOf(reestr), KindPagesReadOf(table, ARow, reestr)};
    if (auto isk = services::IskColorRead(ARow))
        reads.push_back(*isk);
    // Not every dataset that reaches this point need have the scheme field, so it is searched for
    // with FindField, and a missing one is passed on as a null scheme.
    const db::TField* scheme = ARow->FindField(QStringLiteral("SpUNPThreme_ID"));
    if (auto credit = CreditSchemeReadOf(scheme ? scheme->Value() : Variant::Null()))
        reads.push_back(*credit);
    return reads;
}

// Which reads are listed depends on the card's state at the moment of the call: the claims read is
// there only while SetDocWords has left the question open, and the register comes from the row. It
// therefore has to be called after Init has settled the register.
std::vector<services::TOpeningRead> TArCardFrm::OpeningReads()
{
    // whether the register's contracts are claims (the caption's words), the pages the contract's kind hides,
    // the contract's schemes (AfterInit's), the number's claims mark and whether its scheme is a credit's
    std::vector<services::TOpeningRead> reads;
    if (auto claim = PretensionRead())
        reads.push_back({*claim});
    reads.push_back({KindPagesRead(RowReestr())});
    // This entry has no statement of its own; it names a dataset to be opened with the other
    // reads.
    if (db::TClientDataSet* schemes = UNPThremeToRead())
        reads.push_back({{}, schemes});
    if (auto isk = services::IskColorRead(CDS))
        reads.push_back({*isk});
    if (auto credit = CreditSchemeRead())
        reads.push_back({*credit});
    return reads;
}

// Only stores the declaration and makes the adapter through which other code sees this card. The
// card owns the adapter, so its pointer must be out of the open-card slot before the card's
// members are destroyed.
TArCardFrm::TArCardFrm(const forms::TCardDecl& ADecl, QWidget* AParent)
    : TCardForm(ADecl, AParent)
    , FAsLeaseCard(std::make_unique<TArCardAdapter>(*this))
{
}

// Puts this card into the slot for open contract cards, with a separate slot for land, so a land
// card does not push out a lease card. The slot receives a bare pointer to the adapter, and
// FormDestroy releases it.
void TArCardFrm::TakeOpenCardSlot()
{
    services::TOpenCards& open = services::OpenCards();
    FOpenCardSlot.Take(Table().Land ? open.LArCard : open.ArCard, FAsLeaseCard.get());
}

// Runs once, after the form is built. Widgets tested for null here are ones the card can do
// without; those used directly, such as DelDogNumBtn, PredArendaBtn, npPredArendaBtn and
// PlatPageControl, must be in the declaration of a card that calls this method.
void TArCardFrm::SetUpCard()
{
    setObjectName(QStringLiteral("ArCardFrm"));
    setWindowTitle(QStringLiteral("Карточка договора"));
    Generator = QStringLiteral("Arenda");
    IsOwnerForm = true;
    // the operations of the tax-potential and pledge main pages, from a button on each
    NPandZOperationPopupMenu = new QMenu(this);
    NPandZOperationPopupMenu->setObjectName(QStringLiteral("NPandZOperationPopupMenu"));
    static const TNode kNPButton = Panel(TLayout::Vertical, {Button(ORMEL_MEMBER(npOperationsBtn), QStringLiteral("Операции"))});
    static const TNode kZButton = Panel(TLayout::Vertical, {Button(ORMEL_MEMBER(zOperationsBtn), QStringLiteral("Операции"))});
    TBuiltForm parts; // beside the card's own build
    // The button is built into the page's own layout, so a page that is missing or has no layout
    // is skipped. Its button then does not exist, which is why the next loop tests the pointers
    // before attaching the menu.
    for (auto [page, button] : {std::pair {NPMainTab, &kNPButton}, std::pair {ZalogMainTab, &kZButton}})
        if (page && page->layout())
            BuildInto(parts, *this, *button, page, nullptr);
    for (QPushButton* b : {npOperationsBtn, zOperationsBtn})
        if (b)
            b->setMenu(NPandZOperationPopupMenu);
    // the lock in force, above the pages
    static const TNode kLocked = Panel(ORMEL_MEMBER(CardLockedPanel), TLayout::Horizontal,
        {
            Label(ORMEL_MEMBER(CardLockedCaption), QStringLiteral("Карточка заблокирована:")),
            Label(ORMEL_MEMBER(CardLockReasonLabel), QString()).WithStretch(1),
            Button(ORMEL_MEMBER(cxButton1), QStringLiteral("Блокировки")),
        })
                                     .Hidden();
    BuildWidget(parts, *this, kLocked, this, nullptr)->layout()->setContentsMargins(4, 2, 4, 2);
    QFont bold = CardLockedCaption->font();
    bold.setBold(true);
    CardLockedCaption->setFont(bold);
    CardLockedCaption->setStyleSheet(QStringLiteral("color: #c00000"));
    CardLockReasonLabel->setFont(bold);
    QObject::connect(cxButton1, &QPushButton::clicked, this, [this] { cxButton1Click(); });
    // Moves the lock panel to just above the tabs. If PageControl is not a direct item of the box,
    // indexOf gives -1 and the panel goes to the top, at position 0. Without a box layout the
    // panel merely stays a child of the card.
    if (auto* box = PageControl->parentWidget() ? dynamic_cast<QBoxLayout*>(PageControl->parentWidget()->layout()) : nullptr)
        box->insertWidget(std::max(0, box->indexOf(PageControl)), CardLockedPanel);
    static const TNode kClosed
        = Panel(TLayout::Horizontal, {Label(ORMEL_MEMBER(IsClosedLabel), QStringLiteral("ДОГОВОР \"ЗАКРЫТ\"")).Hidden()});
    BuildInto(parts, *this, kClosed, BtnPanel, nullptr);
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
        // The subordinate contract starts hidden. ArendaPopupMenuPopup runs each time the menu is
        // about to open, the point at which the items can be fitted to the current contract.
        a->setVisible(kind != 3);
        // The item follows the state of the button it hangs on: where the card has AddBtn hidden
        // or disabled, triggering the action does nothing. The kind is copied into the handler
        // because the loop variable is gone by the time of the click.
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
    // Creates one item of the history menu, stores it in the member passed by reference and binds
    // it to a method. The names given to the items are their object names, by which they can be
    // found.
    auto item = [this](QAction*& AItem, const char* AName, const QString& ACaption, void (TArCardFrm::*AClick)()) {
        AItem = PredArendaMenu->addAction(ACaption);
        AItem->setObjectName(QString::fromLatin1(AName));
        // An exception must not leave a Qt handler, so it ends here. EAbort means that the user
        // gave up and passes silently, while other errors are shown.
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
    // The choice between the land and the lease list is made when the function is called and not
    // while the card is being set up. The register menu item and the list window are picked by the
    // same flag, so they match.
    ShowContractList = [this](int AInitID, bool AChoose, const QString& AWhere, const QString& AFilterStr) {
        const bool land = Table().Land;
        services::PReestrMenuItem registers
            = services::GetReestrItemByWorkName(land ? QStringLiteral("sLArenda") : QStringLiteral("sArenda"));
        return land ? services::ShowLArSpis(registers, AInitID, AChoose, AWhere, AFilterStr)
                    : services::ShowArSpis(registers, AInitID, AChoose, AWhere, AFilterStr);
    };
    // a page's forms are made the first time it is shown
    QObject::connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
        // While the card is hidden, tab changes come from the card's own preparation and not from
        // the user. AfterInit makes the page in sight itself, so reacting here would build forms
        // for pages that are only passed through.
        if (isVisible())
            CreateCurrentPage();
    });
    // the accruals are what the payments page is mostly opened for
    PlatPageControl->setCurrentWidget(UNachPlatTab ? UNachPlatTab : LNachPlatTab);
    // Connected after the starting tab was set, so that choice triggers nothing. The extra test
    // keeps an inner change from building forms while the outer tabs show another page; switching
    // to the payments page later makes what is then in sight.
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
    // One test covers both buttons, because PlannedSumsPage creates them together on the same
    // page.
    if (BMSumCalcBtn) {
        QObject::connect(BMSumCalcBtn, &QPushButton::clicked, this, [this] { BMSumCalcBtnClick(); });
        QObject::connect(BMSumInDocBtn, &QPushButton::clicked, this, [this] { BMSumInDocBtnClick(); });
    }
    // The table pairs each sum button with its handler, and one wrapper gives them the same
    // treatment of errors. A button the declaration leaves out is skipped.
    const std::pair<QPushButton*, void (TArCardFrm::*)()> sumButtons[] = {{ArCalcSumBtn, &TArCardFrm::ArCalcSumBtnClick},
        {ArInDogSumBtn, &TArCardFrm::ArInDogSumBtnClick}, {AutoSumBtn, &TArCardFrm::AutoSumBtnClick},
        {FullBegSumClearBtn, &TArCardFrm::FullBegSumClearBtnClick}, {FullBegSumCalcBtn, &TArCardFrm::FullBegSumCalcBtnClick}};
    for (const auto& [button, click] : sumButtons)
        if (button)
            QObject::connect(button, &QPushButton::clicked, this, [this, click] {
                // The order of the handlers matters: EAbort is a silent cancel and has to be
                // caught before the general cases, and EOrmelError comes before std::exception so
                // that its own text is shown without going through what().
                try {
                    (this->*click)();
                } catch (const EAbort&) {
                } catch (const EOrmelError& e) {
                    ui::ShowErrorMsg(e.Message());
                } catch (const std::exception& e) {
                    ui::ShowErrorMsg(QString::fromUtf8(e.what()));
                }
            });
    // From here on a call of SetReestr also brings FSysQueryID up to date, and with it the tests
    // for tax-potential and pledge cards.
    OrmelProperties().OnReestrChange = [this](ui::TOrmelFormProperties& AProps) { ArCardFrmOrmelPropertiesReestrChange(AProps); };
    if (services::HasServices())
        for (ui::TOrmelDBLookupComboBox* kbk : {KBKDBLEdit, zKBKDBLEdit})
            if (kbk) {
                // The callback is evaluated while the list is in use, not now. It has to be so:
                // UNPReestr gets its value in AfterInit and changes when the card is opened again
                // for a contract of another register.
                services::SetKBKLookupListFields(kbk);
                // the codes of the contract kind while the list is open
                services::AttachKBKDogTypeFilter(kbk, [this] { return std::pair<int, int>(UNPReestr, Reestr()); });
            }
}

TArCardFrm::~TArCardFrm()
{
    FormDestroy();
}

// Can be called more than once; the flag makes the later calls do nothing, so the destructor may
// repeat an earlier explicit call. The slot is released here, while the adapter it points to still
// exists.
void TArCardFrm::FormDestroy()
{
    if (FDestroyed)
        return;
    FDestroyed = true;
    HoldProviderFrees();
    FOpenCardSlot.Release();
    // A non-zero number in an adding mode was drawn for a contract that was not saved, because
    // Save sets it to 0 on success. It is returned so that closing the card does not leave a gap
    // in the numbering.
    const int mode = Mode();
    if (GeneratedDogNum != 0 && (mode == 3 || mode == 4))
        GiveBackCounterNumber();
}

// OrmelProperties has no const form, hence the cast; the call reads the register and changes
// nothing.
int32_t TArCardFrm::Reestr() const
{
    return const_cast<TArCardFrm*>(this)->OrmelProperties().Reestr();
}

// Makes the number of a continuing contract. The postfix is taken out first and then added once,
// so it does not pile up over a chain: "15" with "-П" gives "15-П", and "15-п" gives "15-П" again.
// The word "НЕТ" or an empty postfix leaves the number as it was.
QString TArCardFrm::NextDogNum(const QString& ADogNum, const QString& APostfix)
{
    if (APostfix.trimmed().toUpper() == QStringLiteral("НЕТ") || APostfix.isEmpty())
        return ADogNum;
    QString n = ADogNum;
    n.remove(APostfix, Qt::CaseInsensitive);
    return n + APostfix;
}

// Returns the reason for a refusal, and an empty string means that the text is accepted. An empty
// field is accepted too, as the years are optional; spaces around the number do not count, so " 5
// " passes.
QString TArCardFrm::YearsRefusal(const QString& AText)
{
    const QString t = AText.trimmed();
    if (t.isEmpty())
        return {};
    // A minus sign is no digit, so "-3" is refused here and not by the test for a positive number
    // below.
    if (!std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        return QStringLiteral("Значение количества лет должно содержать только цифры!");
    // Catches "0" and "00". A run of digits too long for 64 bits converts to 0 and is refused here
    // as well.
    if (t.toLongLong() < 1)
        return QStringLiteral("Количество лет должно быть положительным числом!");
    return {};
}

// AMode is 1 to look, 2 to change, 3 to add and 4 to add as a copy of the current row. The method
// first resets the state of the previous contract, since ReOpen calls it again on the same window,
// then settles register and mode, and only then opens. False means that the user declined or that
// opening failed; by then CDS and the register may already be set.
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
    // the register a new contract is added in, by where it is added from
    if (mode == 3) {
        // Collects where the user is adding from: a building passed as BuildCDS, or an object card
        // open in another window. AddReestr decides on these plain values, so the rule itself does
        // not depend on windows.
        TAddOrigin origin;
        origin.FromBuilding = BuildCDS != nullptr;
        // The object card does not count when it shows the very dataset being opened, when it has
        // no row, or when the current contract is an additional agreement.
        if (datasets::IOwningWindow* card
            = services::HasServices() ? services::Services().Windows().Find(QStringLiteral("Tek_AppartCardFrm")) : nullptr)
            if (db::TDataSet* object = card->DataSet(QStringLiteral("CDS"));
                object && object != ds && !IsDataSetEmpty(object) && (empty || IntOf(ds, "IsDopSogl") != 1)) {
                origin.FromObjectCard = true;
                origin.ObjectState = IntOf(object, "SpState_ID");
                origin.ObjectReestr = services::GetDataSetReestrID(object, 0);
            }
        // The decision gets two functions: one tells quietly whether contracts may be added to a
        // given register, the other settles the register in the ordinary case.
        reestr = AddReestr(
            reestr, origin, [ds](int AReestr) { return services::CheckReestrOperRight(ds, AReestr, 3, -1, false, false); },
            [](int AReestr) { return services::ResolveAddReestr(AReestr, 3); });
    }
    // An existing contract belongs to the register in its own row, whatever list it was opened
    // from; the caller's value is merely the fallback.
    if (mode != 3 && mode != 4 && !empty)
        reestr = services::GetDataSetReestrID(ds, reestr);
    // A continuing contract goes where its predecessor is, apart from two moves: 153 to 164 and
    // 161 to 131, each made only if the user may add there. Without that right it stays in the
    // predecessor's register. The move to 164 is remembered because AfterCopy then leaves the
    // contract type out.
    if (AddNext && !empty) {
        reestr = services::GetDataSetReestrID(ds, reestr);
        if (reestr == 153 && services::CheckReestrOperRight(ds, 164, 3, -1, false, false)) {
            reestr = 164;
            FSwitchedTo164 = true;
        } else if (reestr == 161 && services::CheckReestrOperRight(ds, 131, 3, -1, false, false))
            reestr = 131;
    }
    // The order of these three is fixed: SetDocWords reads both the register and FSysQueryID, so
    // it has to come after them.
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

    // a tax-potential card's next one starts where this one went to the archive
    if (AddNext && mode == 4 && !empty && FSysQueryID == Table().TaxQuery && !ArchiveBeforeNextCard(ds))
        return false;

    // The steps below rewrite the mode in sequence, and their order decides the result. A next
    // contract is made as a copy; an agreement goes back to plain adding, since it starts from the
    // contract's summary; adding in a group makes a copy again, for agreements too; and without a
    // row to copy, 4 ends as 3. A next agreement outside a group thus goes from 3 to 4 and back to
    // 3.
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

// Chooses the register for a new contract; the first rule that fits wins. The rights and the
// ordinary resolution come in as functions, so the choice can be followed and tried with plain
// numbers.
int TArCardFrm::AddReestr(
    int AReestr, const TAddOrigin& AOrigin, const std::function<bool(int)>& AMayAdd, const std::function<int(int)>& AResolve)
{
    if (AReestr == 176)
        return 154;
    // An object in state 5 leads to register 154 only if the user may add there. Otherwise the
    // search goes on with the rules below instead of ending in a refusal.
    if (AOrigin.FromObjectCard && AOrigin.ObjectState == 5 && AMayAdd(154))
        return 154;
    if (AOrigin.FromBuilding
        || (AOrigin.FromObjectCard && (AOrigin.ObjectReestr == 1 || AOrigin.ObjectReestr == 21 || AOrigin.ObjectReestr == 61))) {
        // The order of the list is the preference: a user who may add to 131 and 132 but not to
        // 161 gets 131. If none of the four is allowed, the requested register is kept and the
        // right is tested again in OpenCard.
        for (int r : {161, 131, 159, 132})
            if (AMayAdd(r))
                return r;
        return AReestr;
    }
    return AResolve(AReestr);
}

// Asks for the archive reason of the present card and saves it before its successor is made. CDS
// is set first because Save works on it. The save goes without numbering and without the question
// about a missing subject. False, also after an error already shown, makes Init stop, so no
// successor is begun for a card that is not archived.
bool TArCardFrm::ArchiveBeforeNextCard(db::TDataSet* ADataSet)
{
    CDS = ADataSet;
    if (!services::ShowNPArhReasonFrm(ADataSet))
        return false;
    try {
        return Save(false, false);
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QString::fromUtf8(e.what()));
        return false;
    }
}

// Takes the subject of a subject card open in another window as the tenant of a contract just
// being added. Agreements are left out. It runs from AfterInit, when the contract's row already
// exists and the subjects page can be made for it.
void TArCardFrm::AddSubjectOfOpenCard()
{
    if (Mode() != 3 || FIsDopSogl == 1 || IntOf(CDS, "IsDopSogl") == 1 || !services::HasServices())
        return;
    datasets::IOwningWindow* card = services::Services().Windows().Find(QStringLiteral("Tek_UrFizCardFrm"));
    db::TDataSet* subject = card ? card->DataSet(QStringLiteral("CDS")) : nullptr;
    if (!subject || subject == CDS || IsDataSetEmpty(subject))
        return;
    const int id = IntOf(subject, "ID");
    // the contract opens all the same: the tenant is then chosen on the subjects page
    try {
        // A true answer from the debt check ends the attempt, and the contract opens without a
        // tenant.
        if (id == 0
            || services::CheckSubjDolg(
                id, Table().Land, QStringLiteral("Операция назначения/смены субъекта договора невозможна!")))
            return;
        // The page has to be made before SubForm can find it, since pages are otherwise built when
        // they are first shown.
        CreateArSubjTab(false);
        auto* subjects = dynamic_cast<T_ArSubjFrm*>(SubForm(QStringLiteral("ArSubj")));
        db::TDataSet* rows = subjects ? subjects->CDS_ : nullptr;
        // The subject goes only into an empty list, so one that is already there is neither
        // doubled nor joined by a second.
        if (!rows || !rows->Active() || !rows->IsEmpty())
            return;
        const QString full = TextOf(subject, "FullName");
        if (!subjects->AddSubject(id, full.isEmpty() ? TextOf(subject, "Name") : full))
            return;
        // The contract's own row is put into edit and stamped after the subject was added, so the
        // row changes together with its page. A refused subject leaves it untouched.
        EditRow(CDS);
        Put(CDS, "LastAccess", Variant(TDateTime::Now()));
        subjects->RefreshControls();
    } catch (const EAbort&) {
    } catch (const std::exception&) {
    }
}

// Runs on the first opening of the window only, so switching the same card between looking and
// editing is not logged again. The two calls have separate handlers, so a failing log does not
// skip the check of the subject's data.
void TArCardFrm::LogOpeningAndCheckSubject()
{
    if (!FirstInit() || !services::HasServices() || IsDataSetEmpty(CDS))
        return;
    try {
        services::SendDataSetUserOper(CDS, ReestrMenuItem, 0, 0, QString());
    } catch (const std::exception&) {
        // the log of openings is no reason to keep the card closed
    }
    try {
        services::CheckDogMainSubjData(CDS);
    } catch (const std::exception&) {
    }
}

// Takes the last step before the base form's InitCard. For the adding modes it tests the right to
// add and saves values of the current row; for the other modes it goes straight to preparing the
// editors.
bool TArCardFrm::OpenCard(db::TDataSet* ADataSet, int AReestr, int AMode, int AReestrMenuItem, bool ShowButtons, bool CanEditCard,
    bool ReInit, int IsDopSogl)
{
    db::TDataSet* ds = ADataSet;
    const bool empty = !ds || !ds->Active() || ds->IsEmpty();
    const int mode = AMode;
    if (mode == 3 || mode == 4) {
        // The mode is written before the right is asked, because OperRight is given the whole form
        // and may look at it.
        OrmelProperties().Mode = mode;
        if (!forms::CardRights().OperRight(*this, 3)) {
            ui::ShowErrorMsg(QStringLiteral("Отсутствуют права на добавление договора!"));
            return false;
        }
        // These values must be read now: once InitCard has begun a new row, the dataset no longer
        // stands on the contract being added to. InitNewRecord uses them for Group_ID and
        // ObjCount. Outside an agreement the object count starts at 0.
        FGroupOfCurrent = empty ? 0 : IntOf(ds, "Group_ID");
        FObjCountOfCurrent = IsDopSogl == 1 && !empty ? IntOf(ds, "ObjCount") : 0;
        // Cleared first, so that the summary of a contract opened earlier in this window cannot
        // get into the new one. Only an agreement fills it again.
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
    // The card's handlers are held off while InitCard moves the dataset and fills the editors. The
    // flag must be set back on both ways out: left off after an exception, the card would stop
    // reacting to the user.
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

// Lets one card work on datasets with different sets of fields: an editor whose field is missing
// loses its binding for now. The declared names have to be recorded before the first unbinding,
// since an editor already unbound has an empty name and could not be bound again.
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

// Sets the word for the document in the forms the texts need; Rod, for instance, follows "Карточка
// " in the caption. The query kind is tested before the menu item, so a tax-potential or pledge
// card gets its word whatever list it is in.
void TArCardFrm::SetDocWords()
{
    const int reestr = Reestr();
    TDocWords& w = FDocWords;
    if (FSysQueryID == Table().TaxQuery) {
        w.Name = w.Vin = QStringLiteral("расчет налогового потенциала");
        w.Rod = QStringLiteral("расчета налогового потенциала");
    } else if (FSysQueryID == Table().PledgeQuery) {
        w.Name = w.Vin = QStringLiteral("залог");
        w.Rod = QStringLiteral("залога");
    } else if (InItem(reestr, QStringLiteral("sOForm"))) {
        w.Name = w.Vin = QStringLiteral("документ");
        w.Rod = QStringLiteral("документа");
    } else {
        w.Name = w.Vin = QStringLiteral("договор");
        w.Rod = QStringLiteral("договора");
    }
    // Leaves a question open: the register may hold claims, which takes a read to find out.
    // DocWords answers it when the words are first needed, and until then OpeningReads can send
    // that read with others.
    FPretensionReestr = reestr;
}

// Has a value only while the claims question of SetDocWords is unanswered, so the read is not sent
// again for the same opening.
std::optional<services::TSqlRead> TArCardFrm::PretensionRead() const
{
    if (!FPretensionReestr)
        return std::nullopt;
    return PretensionReadOf(*FPretensionReestr);
}

services::TSqlRead TArCardFrm::PretensionReadOf(int AReestr)
{
    return services::SprValuesRead(QStringLiteral("SpAllArDogType"), AReestr, {QStringLiteral("IsPretension")});
}

// Const for its callers, yet it settles the open question on first use and replaces the words if
// the register holds claims. "Претензия" then wins over whatever SetDocWords chose. Later calls
// return the stored words without a read.
const TArCardFrm::TDocWords& TArCardFrm::DocWords() const
{
    if (const auto read = PretensionRead()) {
        const auto rows = services::ReadRows(*read);
        // Reset after the read has succeeded: if ReadRows throws, the question stays open and the
        // next call asks again.
        FPretensionReestr.reset();
        if (!rows->IsEmpty() && rows->Fields()[0]->AsString() == QLatin1String("Y")) {
            FDocWords.Name = QStringLiteral("претензия");
            FDocWords.Rod = QStringLiteral("претензии");
            FDocWords.Vin = QStringLiteral("претензию");
        }
    }
    return FDocWords;
}

// While an agreement is being added its row may not be marked yet, so FIsDopSogl is consulted too.
// Mode 3 with that flag gives "Добавление дополнительного соглашения". For agreements DocWords is
// not called, which spares its read.
QString TArCardFrm::CardCaption() const
{
    const int mode = Mode();
    const QString prefix = mode == 2 ? QStringLiteral("Изменение атрибутов ")
        : mode == 3 || mode == 4     ? QStringLiteral("Добавление ")
                                     : QStringLiteral("Карточка ");
    const bool agreement = CDS && CDS->Active() && IntOf(CDS, "IsDopSogl") == 1;
    const bool newAgreement = (mode == 3 || mode == 4) && FIsDopSogl == 1;
    return prefix + (agreement || newAgreement ? QStringLiteral("дополнительного соглашения") : DocWords().Rod);
}

void TArCardFrm::ArCardFrmOrmelPropertiesReestrChange(ui::TOrmelFormProperties& AProps)
{
    FSysQueryID = services::GetReestrQueryNameID(AProps.Reestr());
}

// Draws a number from the server's counter for the kind in SpravId, which must be set before. A
// non-zero GeneratedDogNum afterwards is a debt: it is settled by a successful save or by
// GiveBackCounterNumber.
void TArCardFrm::DrawCounterNumber()
{
    GeneratedDogNum = 0;
    try {
        const Variant v = services::Services().AppServer().Call(QString::fromLatin1(Table().CounterGet), int32_t(SpravId));
        GeneratedDogNum = v.IsEmptyOrNull() ? 0 : v.AsInteger();
    } catch (const std::exception& e) {
        // A failed call leaves 0, so nothing is given back later for a number that was never
        // received. The user sees the message and can type a number; adding goes on.
        GeneratedDogNum = 0;
        ui::ShowErrorMsg(QStringLiteral("Не удалось присвоить автоматический номер ") + DocWords().Rod + QStringLiteral(": ")
            + QString::fromUtf8(e.what()));
    }
    // a number the counter did not give is no number: the field stays for the user
    if (GeneratedDogNum == 0)
        return;
    // The counter gives a bare number, and MakeArDogNum turns it into the text of DogNum with the
    // help of the row and the kind.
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
    // Forgotten even if the call failed, so that closing the card does not try to return the same
    // number a second time.
    GeneratedDogNum = 0;
}

// Fills a new row, whether it stays a new contract or becomes a copy in AfterCopy. The ID must
// already be in the row, because a contract that belongs to nothing else points to itself through
// Group_ID and Main_ID.
void TArCardFrm::InitNewRecord()
{
    db::TDataSet* ds = CDS;
    const int mode = OrmelProperties().Mode;
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    const int reestr = Reestr();
    const bool agreement = FIsDopSogl == 1;
    // The group of the current row is taken when adding in a group or below a parent, otherwise
    // the contract starts its own. A plain contract with ID 500 gets Group_ID 500, Main_ID 500 and
    // an empty Parent_ID; with FNewMainID 400 and FNewParentID 450 the row gets Main_ID 400 and
    // Parent_ID 450.
    int group = AddInGroup || FNewParentID != 0 ? FGroupOfCurrent : 0;
    Put(ds, "Group_ID", Variant(int32_t(group != 0 ? group : id)));
    Put(ds, "Parent_ID", FNewParentID != 0 ? Variant(int32_t(FNewParentID)) : Variant::Null());
    Put(ds, "Main_ID", Variant(int32_t(FNewMainID != 0 ? FNewMainID : id)));
    Put(ds, "CreateDat", Variant(TDateTime::Today()));
    Put(ds, "SpBase_ID", Variant(int32_t(services::GetCurrentUserBaseID())));
    Put(ds, "ObjCount", Variant(int32_t(FObjCountOfCurrent)));
    Put(ds, "R_MonthCount", Variant(int32_t(1)));
    const TContractTable& table = Table();
    // Tests whether the register's number is also the ID of a kind. If it is, the kind is set from
    // it; if not, the kind already in the row is kept. SpravId follows the same choice and has to
    // be ready before a number is drawn.
    const bool kind = !services::SprValue(QString::fromLatin1(table.KindBook), reestr, QStringLiteral("ID")).IsEmptyOrNull();
    if (kind)
        Put(ds, table.KindField, Variant(int32_t(reestr)));
    SpravId = kind ? reestr : IntOf(ds, table.KindField);
    Put(ds, table.MainKindField, Variant(int32_t(SpravId)));
    const bool autoNumber = SprInt(table.KindBook, SpravId, "IsAutoNumber") == 1;
    GeneratedDogNum = 0;
    if (!agreement) {
        Put(ds, "AdmUsers_ID", Variant(int32_t(services::GetCurrentUserID(0))));
        // A copy into a group draws no number, since AfterCopy gives it the number of its source
        // and the drawn one would be lost. The date is set before the number because MakeArDogNum
        // receives the row when it builds the text.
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
    // Must stay the last step: AfterCopy takes from here the value of each field it does not copy.
    // A value put into the row after this point would be missing from a copied contract.
    FNewRowValues.clear();
    for (const db::TField* f : ds->Fields())
        FNewRowValues.insert(f->FieldName(), f->Value());
}

// Turns the new row into a copy of the contract whose values are in AOld. Starting from the values
// InitNewRecord recorded means that keys, state, author and dates of the source do not slip into
// the new contract; a field has to be named in the list to be carried over.
void TArCardFrm::AfterCopy(const QHash<QString, Variant>& AOld)
{
    db::TDataSet* ds = CDS;
    // Kept for AfterInit, which copies the accrual schemes from this main contract. A source
    // without Main_ID is its own main contract.
    FCopiedMainID = OldInt(AOld, "Main_ID") != 0 ? OldInt(AOld, "Main_ID") : OldInt(AOld, "ID");
    // the copy keeps the new row's own values and takes only what a next contract shares
    const TContractTable& table = Table();
    QStringList copied = table.Copied;
    // The contract type is carried over only within one kind. After the move from 161 to 131 the
    // kinds differ, so the comparison stops it; the move to 164 is excluded by its flag.
    if (!FSwitchedTo164 && OldInt(AOld, table.KindField) == Reestr())
        copied << QStringLiteral("SpArType_ID");
    const bool agreement = FIsDopSogl == 1;
    // Contracts of one group share number, dates and term, so a copy into the group takes these
    // from its source as well.
    if (AddInGroup && !agreement)
        copied << QStringLiteral("DogNum") << QStringLiteral("DogDat") << QStringLiteral("BegDat") << QStringLiteral("PlanEndDat")
               << QStringLiteral("Years");
    // Calculated and lookup fields hold nothing of their own, and read-only ones refuse a value,
    // so both are skipped. The other fields are written without exception, which also clears what
    // the copying itself may have left in the row.
    for (db::TField* f : ds->Fields()) {
        if (f->FieldKind() != db::TFieldKind::fkData || f->ReadOnly())
            continue;
        const QString& name = f->FieldName();
        if (copied.contains(name, Qt::CaseInsensitive))
            f->SetValue(AOld.value(name));
        else
            f->SetValue(FNewRowValues.value(name));
    }
    // The link goes to the predecessor's main contract even when the copy was started from one of
    // its agreements.
    if (AddNext)
        Put(ds, "PredArenda_ID", AOld.value(QStringLiteral("Main_ID")));
    // The new contract starts on the day the old one ended, with the time of day cut off. A next
    // tax-potential card starts a day later: an end on 31 December gives 1 January there and 31
    // December for other contracts. If the old contract has no end date, BegDat is left alone.
    if (!AddInGroup || agreement) {
        const Variant end = AOld.value(QStringLiteral("EndDat"));
        if (!IsEmptyDate(end))
            Put(ds, "BegDat",
                Variant(TDateTime(end.AsDateTime().DateOf().Value() + (AddNext && FSysQueryID == table.TaxQuery ? 1 : 0))));
    }
    // The constant decides about the number: "НЕТ" leaves what the row has, an empty value carries
    // the old number over unchanged, and another value is added as a postfix by NextDogNum.
    if (AddNext) {
        const QString postfix = services::ReadConstValue(QString::fromLatin1(table.PostfixConst), QStringLiteral("НЕТ"));
        if (postfix.trimmed().toUpper() != QStringLiteral("НЕТ"))
            Put(ds, "DogNum", Variant(NextDogNum(AOld.value(QStringLiteral("DogNum")).AsString(), postfix)));
        const QString osob = services::ReadConstValue(QStringLiteral("AddNextOsobFieldValue"));
        // Replaces the special conditions, which were copied a few lines above, with a text from
        // the constants. The marks in brackets stand for the predecessor: with DogNum 15 the mark
        // [DogNum] becomes 15, whatever the case it is written in.
        if (Const(table.OsobConst, "Y") && !osob.isEmpty() && ds->FindField(QStringLiteral("Osob"))) {
            QString text = osob;
            text.replace(QStringLiteral("[DogNum]"), AOld.value(QStringLiteral("DogNum")).AsString(), Qt::CaseInsensitive);
            text.replace(QStringLiteral("[DogDat]"), DateText(AOld.value(QStringLiteral("DogDat"))), Qt::CaseInsensitive);
            Put(ds, "Osob", Variant(text));
        }
    }
}

// Finishes the card once the row is in place: visibility by constants and kind, schemes, captions,
// then the pages. Steps under FirstInit belong to the window and run once; the rest must stand
// repeating, because ReOpen leads here again for another mode or a new contract.
void TArCardFrm::AfterInit()
{
    const int mode = Mode();
    if (FirstInit()) {
        const bool agreement = IntOf(CDS, "IsDopSogl") == 1;
        ShowWithLabel(Built(), KuratorDBLEdit, !agreement && Const(Table().KuratorConst, "N"));
        ShowWithLabel(Built(), StrahDatDBEdit, Const("IsStrahDatVisible", "N"));
        ShowWithLabel(Built(), TehDatDBEdit, Const("IsTehDatVisible", "N"));
        ShowWithLabel(Built(), DeliveryDatDBEdit, Const("ShowArDeliveryDat", "N"));
        // Asks isHidden and not isVisible: while the window has not been shown, isVisible is false
        // for its children even if they are meant to appear, and the pledge page would lose its
        // date.
        ShowWithLabel(Built(), zDeliveryDatDBEdit, !DeliveryDatDBEdit->isHidden());
        UstRegPanel->setVisible(Const(Table().RegInfoConst, "N"));
        const std::vector<int>& noFact = Table().NoFactEndDat;
        const int reestr = Reestr();
        ShowWithLabel(Built(), FactEndDatDBEdit,
            IntOf(CDS, "Parent_ID") == 0 && !InItem(reestr, QStringLiteral("sOForm"))
                && std::find(noFact.begin(), noFact.end(), reestr) == noFact.end() && Const("ShowFactEndDat", "N"));
    }
    // Set ahead of the KBK steps below, since the label and the list filter both depend on this
    // register.
    UNPReestr = services::GetUNPReestrForArDogType(Reestr());
    FKBKLabel = services::GetKBKLabel(UNPReestr);
    if (KBKLabel2)
        KBKLabel2->setText(FKBKLabel);
    if (services::HasServices() && !IsDataSetEmpty(CDS)) {
        const int own = IntOf(CDS, "SpUNPThreme_ID"); // before an empty history clears it
        db::TDataSet* schemes = UNPThremeCDS();
        // a copy into its own block shares the block's rows already
        if (const int from = std::exchange(FCopiedMainID, 0); mode == 4 && from != 0 && from != IntOf(CDS, "Main_ID")) {
            // The remembered source was cleared in the condition above, so opening the card again
            // cannot copy the schemes twice. After copying, the current scheme is set on the
            // contract from the rows now in the list.
            services::CopyUNPThremes(schemes, from, IntOf(CDS, "Main_ID"), IntOf(CDS, "ID"));
            services::SetArCurUNPThreme(CDS, schemes, UNPThremeDBLEdit, mode);
        }
        AddDefaultUNPThremeRow(own);
    }
    // the words of the kind on its captions
    ArTypeDBLEdit->setToolTip(QStringLiteral("Тип ") + DocWords().Rod);
    if (DogGroupBox)
        if (auto* g = dynamic_cast<QGroupBox*>(DogGroupBox))
            g->setTitle(IntOf(CDS, "IsDopSogl") == 1 ? QStringLiteral("Доп.соглашение") : DocWords().Name.toUpper());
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
    // An agreement has no kind of its own to choose, so the editor disappears for it. This is set
    // on each opening because one window can go from a contract to its agreement.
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
        // A copy into the same group gets no subjects page here; a next contract and a copy
        // outside the group do.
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
    if (mode == 3)
        AddSubjectOfOpenCard();
    LogOpeningAndCheckSubject();
    CreateExpressArObjForm();
    CreateExpressArSubjForm();
    // Init sets -1 for "not known yet". The value is worked out here only if none of the steps
    // above has set it.
    if (TekPartsS < 0)
        SetTekPartsS();
    RefreshCreditPanel();
}

namespace {

// After a number left its contract: may another contract take it?
void OfferNumberBack(int ACategory, int ANumber)
{
    // A contract without a category number has 0 in one of the two values, and then there is
    // nothing to offer. The answer 1 is the first button, "Да"; with another answer the number is
    // not put back among the free ones.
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
    // Save returns true when there is nothing to write, so that callers may go on and close. A
    // number marked for removal counts as a change even if no field was touched. The questions and
    // checks come before CardSave, and a refusal there returns false with the card still open for
    // editing.
    if (!IsChangeCard() && !FIsNeedDeleteNumber)
        return true;
    db::TDataSet* ds = CDS;
    // the pages read anew after the save stay the ones the user is on (a refused save shows its own)
    const TShownPages pages({PlatPageControl, ArSumPageControl, PageControl});
    // Completes the edit in progress, so the checks below see the values as they will be saved.
    // After it the row is no longer in edit, and later changes have to begin with EditRow.
    PostCDS();
    // a paid main contract needs its accrual scheme
    if (!IsWithoutMoneyDog() && IntOf(ds, "Parent_ID") == 0 && IntOf(ds, "SpUNPThreme_ID") == 0
        && PageVisible(QStringLiteral("MainPlatTab"))) {
        // The page is brought up before the focus is set, so the user sees the field the message
        // speaks of.
        ShowPage(QStringLiteral("MainPlatTab"));
        UNPThremeDBLEdit->setFocus();
        ui::ShowWarningMsg(QStringLiteral("Схема начисления обязательно должна быть указана!"));
        return false;
    }
    if (!services::CheckDogNumUnique(ds, ds->FieldByName(QStringLiteral("DogNum")).Value(), true))
        return false;
    if (AllowCheckArName && FSysQueryID != Table().PledgeQuery && ds->FindField(QStringLiteral("ArName"))
        && TextOf(ds, "ArName").isEmpty()
        && !AskContinue(QStringLiteral("Не указан субъект ") + DocWords().Rod + QStringLiteral("!")))
        return false;
    // The value -1 does not refuse the save by itself; it leaves the decision to the user. The
    // same goes for the end date taken from the agreements below.
    if (services::ClosePredDogOnSave(ds, Reestr(), IntOf(ds, "SpState_ID"), true) == -1
        && !AskContinue(QStringLiteral("Продолжить сохранение?")))
        return false;
    if (!services::UpdateDogEndDatFromDopSogl(ds) && !AskContinue(QStringLiteral("Продолжить сохранение?")))
        return false;
    // Names the contract being saved for services that work during the save. It has to be set back
    // to null once the save is over, and that is done after an exception from CardSave as well.
    services::SetTekArDogID(ds);
    // The user's state is kept because the steps below may set 4, and it must come back if the
    // save fails.
    const int state = IntOf(ds, "SpState_ID");
    int releasedCategory = 0, releasedNumber = 0;
    Variant releasedDogNum;
    if (AllowGenNum && FIsNeedDeleteNumber) {
        // the number leaves the contract, which is a reference one until it gets another
        releasedCategory = IntOf(ds, "SpDogTypeCategoryNC_ID");
        // The old values are noted before they are cleared: after a success they are offered to
        // other contracts, and after a failure they go back into the row.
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
    // Has to be asked before the save, while the pages still have unsaved changes to count. Either
    // object list is enough to make the leased area be shown anew.
    const bool objectsChanged = changed(ArObjFrm) || changed(ArObjFromFrm);
    bool ok = false;
    try {
        ok = forms::CardSave(*this);
    } catch (...) {
        services::SetTekArDogID(nullptr);
        if (numberAfter) {
            // Puts back the state the user chose, so that a card whose save failed does not remain
            // a reference contract on the screen. The exception is then passed on to whoever
            // called Save.
            EditRow(ds);
            Put(ds, "SpState_ID", Variant(int32_t(state)));
        }
        throw;
    }
    // Three ways out: a refused save restores the state, a saved lease takes its number and is
    // handed the state it should have, and a land contract is asked about a number only now, after
    // its save, with 0 in place of a state.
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
    // Ends the removal of the number. Only after a successful save is it offered to other
    // contracts, because until then the database still has it on this one. After a failed save the
    // four fields are restored, with 0 in category or number turned back into null.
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
        // Comes after the refreshing, which may have moved the tabs. A refused save does not get
        // here and stays on the page that shows the reason.
        pages.Restore();
    }
    return ok;
}

// The tests at the top matter because the command can arrive by other ways than a click on the
// button. Moving the focus and finishing the edit brings text still in an editor into the row
// before Save looks at it. The window closes only after a successful save.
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
    // Read before the deletion, since afterwards the row is gone and the number could no longer be
    // offered to another contract.
    const int category = IntOf(CDS, "SpDogTypeCategoryNC_ID"), number = IntOf(CDS, "SimpleNumber");
    if (!DeleteCard())
        return;
    OfferNumberBack(category, number);
    close();
}

void TArCardFrm::CancelBtnClick()
{
    if (IsChangeCard()) {
        // If the changes are not cancelled the card stays as it is, and the number stays with it.
        if (!CancelUpdatesCDS())
            return;
        const int mode = Mode();
        // The number has to be returned before the mode changes: in mode 1 FormDestroy no longer
        // regards it as belonging to an unsaved contract.
        if (mode == 3 || mode == 4)
            GiveBackCounterNumber();
    }
    SwitchMode(1);
}

void TArCardFrm::ReOpen(int AMode, int ANewMainID, int ANewParentID, int AIsDopSogl)
{
    // the same contract in another mode stays on the page the user is on
    const TShownPages pages({PlatPageControl, ArSumPageControl, PageControl});
    // Opens the card again in its own window with its present dataset, register and menu item. The
    // panel is asked for isHidden so that the answer does not depend on the window being on
    // screen. AddNext and AddInGroup are false, so continuing a contract or adding in a group has
    // to come through Init directly.
    Init(CDS, OutCDS, Reestr(), ReestrMenuItem, AMode, !BtnPanel->isHidden(), CanEditCard(), ANewMainID, ANewParentID, AIsDopSogl,
        false, false, nullptr, false);
    // Modes 3 and 4 show another contract, for which the remembered pages mean nothing, so they
    // keep the page that opening chose.
    if (AMode == 1 || AMode == 2)
        pages.Restore();
}

void TArCardFrm::SwitchMode(int AMode)
{
    ReOpen(AMode, 0, 0, 0);
}

void TArCardFrm::EditBtnClick()
{
    // Without a current row there is nothing to edit, and the click is ignored.
    if (CDS && !CDS->Eof())
        ReOpen(2, 0, 0, 0);
}

void TArCardFrm::AddBtnClick()
{
    AddContract(0);
}

void TArCardFrm::AddContract(int AddKind)
{
    // GetArCardOpenIDs turns the kind of adding into the main contract, the parent and the
    // agreement mark, which InitNewRecord then writes into the row. The kind is 0 for the plain
    // button and 1 to 3 for the items of its menu. If it returns false, nothing is opened.
    int main = 0, parent = 0, agreement = 0;
    if (services::GetArCardOpenIDs(CDS, AddKind, main, parent, agreement))
        ReOpen(3, main, parent, agreement);
}

void TArCardFrm::AddAsBtnClick()
{
    // Only a contract without a parent is copied this way; on an agreement or a subordinate
    // contract the button has no effect.
    if (IntOf(CDS, "Parent_ID") == 0)
        ReOpen(4, 0, 0, 0);
}

void TArCardFrm::PrintBtnClick()
{
    PrintCardReports(
        {{QStringLiteral("Com")}, {QStringLiteral("Dates")}, {QStringLiteral("Checks")}, {QStringLiteral("Classification")},
            {QStringLiteral("Docs")}, {QStringLiteral("Koef")}, {QStringLiteral("ArSubj")}, {QStringLiteral("Servitude")},
            {QStringLiteral("ArObj")}, {QStringLiteral("ArObjFrom")}, {QStringLiteral("ArSum")}, {QStringLiteral("UNachPlat")},
            {QStringLiteral("Auction")}, {QStringLiteral("ArCreditSum")}},
        false, true);
}

} // namespace ormel::client::leases
