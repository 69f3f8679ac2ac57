/*
 * Runs the card of a land-plot contract on top of the common contract card: it declares the layout
 * and adds land rules for registers, copies, continuations, dates and states. Init is the entry;
 * it settles the register and mode, stores the flags of the request and ends in OpenCard.
 * InitNewRecord, AfterCopy, AfterInit and DetailFormMode read those flags later, so they must be
 * set before the card opens. While the user works, validators offer state changes, and the tab and
 * focus hooks post pending detail rows. The remaining methods serve deletion, reports, the map and
 * the exchange with an outside document system.
 */
#include "client/leases/LArCardForm.h"
#include "client/datamodule/OwningWindows.h"
#include "client/leases/ArDetailForms.h"
#include "client/leases/ArObjExpressForm.h"
#include "client/leases/DataSetStates.h"
#include "client/leases/LandOperations.h"
#include "client/leases/_ArFormulaForm.h"
#include "client/leases/_AuctionForm.h"

#include "client/forms/FieldValues.h"
#include "client/forms/PageRows.h"
#include "client/forms/PendingEdits.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/exports/OutsideLibraries.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/leases/Numbering.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/money/RentCalls.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QUuid>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

namespace ormel::client::leases {

ORMEL_REGISTER_WINDOW(TLArCardFrm, &TLArCardFrm::Init);

namespace {

using forms::IntOf;
using forms::TextOf;
using Self = TLArCardFrm;
using namespace forms;

bool In(int AValue, std::initializer_list<int> AList)
{
    return std::find(AList.begin(), AList.end(), AValue) != AList.end();
}

bool IsEmptyDate(const Variant& AValue)
{
    if (AValue.IsEmptyOrNull())
        return true;
    int y = 0, m = 0, d = 0;
    return !AValue.AsDateTime().DecodeDate(y, m, d) || y <= 1900;
}

// Only the exact text "Y" is a yes; a lower-case "y" reads as no.
bool Const(const QString& AName, const char* ADefault)
{
    return services::ReadConstValue(AName, QString::fromLatin1(ADefault), true) == QLatin1String("Y");
}

// Buttons are counted from 1, so 1 is "Да" and any other result is a no. Callers about to clear
// fields pass 2 to make "Нет" the default.
bool Ask(const QString& AText, int ADefault = 1)
{
    return ui::MessageDlgButtons(AText, ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, ADefault,
               QStringLiteral("Подтверждение"))
        == 1;
}

bool AskContinue(const QString& AText)
{
    return ui::MessageDlgButtons(AText, ui::miWarning, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2,
               QStringLiteral("Предупреждение"))
        == 1;
}

// Appends a copy of each row of AFrom to ATo under a new key of AGenerator, with AKeys set; the rows'
// own keys are not copied. The source keeps its current row.
void CopyRows(db::TDataSet* AFrom, db::TDataSet* ATo, const QString& AGenerator,
    std::initializer_list<std::pair<const char*, Variant>> AKeys)
{
    // Missing, closed or empty datasets make this a silent no-op, so callers need not test a page
    // that was not opened.
    if (!AFrom || !ATo || !AFrom->Active() || !ATo->Active() || AFrom->IsEmpty())
        return;
    // Lists the fields the general copy must leave alone. With the single key Key_ID it is
    // "LASTACCESS,KEY_ID"; without this the source's Key_ID would replace the value just put.
    QString except = QStringLiteral("LASTACCESS");
    for (const auto& k : AKeys)
        except += QLatin1Char(',') + QString::fromLatin1(k.first).toUpper();
    // Posts an edit still open in the target, so it is finished on its own before rows are
    // appended.
    if (ATo->State() == db::dsEdit || ATo->State() == db::dsInsert)
        ATo->Post();
    AFrom->DisableControls();
    ATo->DisableControls();
    struct TEnable {
        db::TDataSet *From, *To;
        ~TEnable()
        {
            To->EnableControls();
            From->EnableControls();
        }
    } enable {AFrom, ATo};
    // Declared after the guard and so destroyed before it: the walk ends while controls are still
    // disabled, and an exception unwinds in the same order.
    services::TDataSetWalk walkFrom(AFrom);
    for (AFrom->First(); !AFrom->Eof(); AFrom->Next()) {
        const int id = services::GetGenValue(AGenerator, true);
        // Without a new key the copying stops before Append, so no unkeyed row appears; rows
        // copied earlier remain.
        if (id == 0)
            break;
        ATo->Append();
        ATo->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        for (const auto& [field, value] : AKeys)
            Put(ATo, field, value);
        services::CopyRecordFields(AFrom, ATo, false, false, false, false, except);
        ATo->Post();
    }
}

// The fields a next contract on delimitation does not take from the one it replaces.
bool KeptOnDelimitation(const QString& AName)
{
    // AfterCopy consults this list for each field of a delimitation contract. The comparison
    // ignores case, so a dataset spelling a field "DOGNUM" still matches.
    static const QStringList l = {QStringLiteral("ID"), QStringLiteral("Main_ID"), QStringLiteral("Group_ID"),
        QStringLiteral("Parent_ID"), QStringLiteral("IsDopSogl"), QStringLiteral("CreateDat"), QStringLiteral("SpLArDogType_ID"),
        QStringLiteral("MainSpLArDogType_ID"), QStringLiteral("PredArenda_ID"), QStringLiteral("UstRegNum"),
        QStringLiteral("UstRegDat"), QStringLiteral("LastAccess"), QStringLiteral("QADE_ID"),
        QStringLiteral("SpDogTypeCategoryNC_ID"), QStringLiteral("SimpleNumber"), QStringLiteral("AdmUsers_ID"),
        QStringLiteral("SpBase_ID"), QStringLiteral("DogNum")};
    return l.contains(AName, Qt::CaseInsensitive);
}

} // namespace

const TCardDecl& TLArCardFrm::Declaration()
{
    // Built at the first call and shared by the cards of this class, so nothing in it may depend
    // on one card's state. Editors are therefore given as pointers to members and not as addresses
    // of widgets.
    static const TCardDecl d = [] {
        TCardDecl c;
        c.StorageName = QStringLiteral("Карточка_договора_ЗУ");
        c.MinWidth = 760;
        c.MinHeight = 570;
        c.HelpContext = 1;
        // Each entry ties an editor member to a dataset field. ORMEL_MEMBER serves where one name
        // does for both the member and the widget; Member(...) gives a different one, as
        // ArDogTypeDBLEdit is named "LArDogTypeDBLEdit".
        c.MainTab = {
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(KodDBEdit), "ID", QStringLiteral("Код")).ReadOnly(),
                    Field(Member(&Self::ArDogTypeDBLEdit, "LArDogTypeDBLEdit"), "SpLArDogType_ID", QStringLiteral("Вид"))
                        .List("SpLArDogTypeCDS"),
                    Field(ORMEL_MEMBER(StateDBLEdit), "SpState_ID", QStringLiteral("Состояние")).List("SpStateCDS").StateEditor(),
                    Row(QStringLiteral("Тип договора"),
                        {
                            Field(Member(&Self::ArTypeDBLEdit, "LArTypeDBLEdit"), "SpLArType_ID")
                                .List("SpLArTypeCDS")
                                .WithStretch(1),
                            ChooseButton(ORMEL_MEMBER(ArTypeBtn)),
                        }),
                    FieldWithButton(QStringLiteral("КБК"), Field(ORMEL_MEMBER(KBKDBLEdit), "SpKBK_ID").List("SpKBKCDS"),
                        ChooseButton(ORMEL_MEMBER(KBKBtn)))
                        .CaptionAs(ORMEL_MEMBER(KBKLabel2)),
                    Field(ORMEL_MEMBER(LDolgDBEdit), "LDolg").ReadOnly(),
                    Field(ORMEL_MEMBER(AutoProlongCB), "AutoProlong", QStringLiteral("АВТОПРОЛОНГАЦИЯ")).Hidden(),
                }),
            Group(ORMEL_MEMBER(DogGroupBox), QStringLiteral("Договор"), TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(DogNumDbEdit), "DogNum", QStringLiteral("Номер")).WithStretch(1),
                    Button(ORMEL_MEMBER(DelDogNumBtn), QStringLiteral("X")).Hidden(),
                    DateField(ORMEL_MEMBER(DogDatDBEdit), "DogDat", QStringLiteral("Дата")),
                    DateField(ORMEL_MEMBER(DeliveryDatDBEdit), "DeliveryDat", QStringLiteral("Подписан")),
                }),
            Group(ORMEL_MEMBER(DogRegPanel), QStringLiteral("Регистрация"), TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(DogRegNumDBEdit), "DogRegNum", QStringLiteral("Номер")).WithStretch(1),
                    DateField(ORMEL_MEMBER(DogRegDatDBEdit), "DogRegDat", QStringLiteral("Дата")),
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
                        })
                        .CaptionAs(ORMEL_MEMBER(BegDatLabel)),
                    Row(QStringLiteral("Планируемое окончание"),
                        {
                            DateField(ORMEL_MEMBER(PlanEndDatDBEdit), "PlanEndDat"),
                            DateField(ORMEL_MEMBER(DogPlanEndDatDbEdit), "DogPlanEndDat").ReadOnly(),
                            Field(ORMEL_MEMBER(YearsDBEdit), "Years", QStringLiteral("Лет")).OfKind(ui::TValueKind::vkText),
                        }),
                    Row(QStringLiteral("Расторжение"),
                        {
                            DateField(ORMEL_MEMBER(EndDatDBEdit), "EndDat"),
                            DateField(ORMEL_MEMBER(DogEndDatDBEdit), "DogEndDat").ReadOnly(),
                        })
                        .CaptionAs(ORMEL_MEMBER(EndDatLabel)),
                    DateField(ORMEL_MEMBER(FactEndDatDBEdit), "FactEndDat", QStringLiteral("Освобождено")).Hidden(),
                }),
            Panel(ORMEL_MEMBER(ArSubjExpressPanel), TLayout::Vertical, {}),
            Panel(ORMEL_MEMBER(ArObjExpressPanel), TLayout::Vertical, {}),
            Group(ORMEL_MEMBER(NachPerPanel), QStringLiteral("Начальный период"), TLayout::Horizontal,
                {
                    DateField(ORMEL_MEMBER(NachPerBegDatDBEdit), "NachPerBegDat", QStringLiteral("Начало")),
                }),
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
                            Field(ORMEL_MEMBER(DescriptDBEdit), "Descript", QStringLiteral("Целевое использование")),
                            Field(ORMEL_MEMBER(TekDescriptDBEdit), "TekDescript", QStringLiteral("Текущее использование"))
                                .ReadOnly(),
                        }),
                    Field(ORMEL_MEMBER(OsobDBEdit), "Osob", QStringLiteral("Особые условия")),
                    Field(ORMEL_MEMBER(LimitationDBEdit), "Limitation", QStringLiteral("Ограничения")),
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
                    Button(ORMEL_MEMBER(AutoBtn), QStringLiteral("Операции")),
                }),
        };
        // Pages made by calls such as ObjectsPage() are described outside this declaration; a
        // FormPage entry gives just a tab, its caption and the panel that displays a detail form.
        c.Pages = {
            PledgeMainPage(),
            TaxPotentialMainPage("SpLArType_ID", "SpLArTypeCDS", "npLArTypeDBLEdit"),
            FormPage(ORMEL_MEMBER(DocTab), QStringLiteral("Документы"), ORMEL_MEMBER(DocGDFormDisplay)),
            FormPage(ORMEL_MEMBER(ServitudeTab), QStringLiteral("Обременения"), ORMEL_MEMBER(ServitudeGDFormDisplay)),
            FormPage(ORMEL_MEMBER(ComTab), QStringLiteral("Комиссии"), ORMEL_MEMBER(ComGDFormDisplay)),
            ObjectsPage(),
            FormPage(ORMEL_MEMBER(ArSubjTab), QStringLiteral("Субъекты"), ORMEL_MEMBER(ArSubjGDFormDisplay)),
            CoefficientsPage(),
            PlannedSumsPage(true),
            PaymentsPage(true),
            FormPage(ORMEL_MEMBER(NPTab), QStringLiteral("Налоговый потенциал НИ"), ORMEL_MEMBER(NPGDFormDisplay)),
            OtherPage(),
            FormPage(ORMEL_MEMBER(IskTab), QStringLiteral("Иски"), ORMEL_MEMBER(IskGDFormDisplay)),
            FormPage(ORMEL_MEMBER(AuctionTab), QStringLiteral("Аукционы/Торги"), ORMEL_MEMBER(AuctionGDFormDisplay)),
        };
        // the land contract's own rows: its subjects and planned sums are the land tables', its coefficients
        // and rates the land coefficients (the forms take them by the register's kind)
        c.SubForms = SubFormsOf({{"Docs", "T_DocFrm", "Docs"}, {"Com", "T_ComFrm", "Com"}, {"Koef", "T_KFrm", "ArKoef"},
            {"ArObj", "T_ArObjFrm", "ArObj"}, {"ArObjFrom", "T_ArObjFrm", "ArObj"}, {"ArSubj", "T_LArSubjFrm", "ArSubj"},
            {"ArSum", "T_LArSumFrm", "ArSum"}, {"ArFormula", "T_ArFormulaFrm", "ArKoef"}, {"PenjaK", "T_KFrm", "PenjaK"},
            {"UVK", "T_KFrm", "UVK"}, {"ArServitude", "T_ServitudeFrm", "ArServitude"}, {"Auction", "T_AuctionFrm", "Auction"},
            {"Poluch", "T_PoluchFrm", "Poluch"}, {"UNachPlat", "T_UNachPlatFrm", "UNachPlat"}, {"Files", "T_FilesFrm", "Files"},
            {"Classification", "T_ClassificationFrm", "Classification"}, {"Checks", "T_ChecksFrm", "Checks"},
            {"Dates", "T_DatesFrm", "Dates"}});
        c.Buttons.Exit = QStringLiteral("Отменить");
        return c;
    }();
    return d;
}

TLArCardFrm::TLArCardFrm(QWidget* AParent)
    : TArCardFrm(Declaration(), AParent)
{
    // Comes first because the lines below use the editors and panels of the declaration.
    BuildForm();
    // what an exchange contract gives sits under what it takes, the user sharing the height between them
    SaveDescriptHeight = DescriptDBEdit->sizeHint().height();
    // The splitter takes the place of the objects' panel in the layout first, and only then
    // receives that panel and the group. The group is taken out of its old layout before the move,
    // so that layout does not go on managing it.
    ArObjSplitter = new QSplitter(Qt::Vertical);
    ArObjSplitter->setObjectName(QStringLiteral("ArObjSplitter"));
    ArObjSplitter->setChildrenCollapsible(false);
    forms::ReplaceInLayout(*ArObjGDFormDisplay, *ArObjSplitter);
    if (QLayout* rows = ArObjFromGroup->parentWidget()->layout())
        rows->removeWidget(ArObjFromGroup);
    ArObjSplitter->addWidget(ArObjGDFormDisplay);
    ArObjSplitter->addWidget(ArObjFromGroup);
    SetUpCard();
    // Keeps FSysQueryID in step when the register is changed through the form's properties and not
    // by Init.
    OrmelProperties().OnReestrChange = [this](ui::TOrmelFormProperties&) { LArCardFrmOrmelPropertiesReestrChange(); };
    // Each of the three tab sets remembers its own page left, and PostPageEdits chooses the rows
    // to post by the tab set it gets.
    for (QTabWidget* tabs : {static_cast<QTabWidget*>(PageControl), ArSumPageControl, PlatPageControl})
        HookPageLeaving(tabs);
    // This signal comes from the whole application, not from this window, so the handler also sees
    // focus changes elsewhere. The connection is kept to be cut first in the destructor.
    FFocusConnection = QObject::connect(
        qApp, &QApplication::focusChanged, this, [this](QWidget* AOld, QWidget* ANow) { PanelFocusChanged(AOld, ANow); });
    setObjectName(QStringLiteral("LArCardFrm"));
    setWindowTitle(QStringLiteral("Карточка договора на земельный участок"));
    Generator = QStringLiteral("LArenda");
    OperationPopupMenu = new QMenu(this);
    OperationPopupMenu->setObjectName(QStringLiteral("OperationPopupMenu"));
    ZEREVMenu = OperationPopupMenu->addMenu(QStringLiteral("VADAZ"));
    OpenCardItem
        = ZEREVMenu->addAction(QStringLiteral("Открыть карточку в VADAZ"), this, [this] { services::OpenArendaDocInZEREV(CDS); });
    OpenCardItem->setObjectName(QStringLiteral("OpenCardItem"));
    UnloadDocItem = ZEREVMenu->addAction(QStringLiteral("Выгрузить документ"), this, [this] {
        try {
            UnloadZEREVDocument();
        } catch (const std::exception& e) {
            ui::ShowErrorMsg(QString::fromUtf8(e.what()));
        }
    });
    UnloadDocItem->setObjectName(QStringLiteral("UnloadDocItem"));
    OpenDocItem = ZEREVMenu->addAction(QStringLiteral("Открыть документ"), this, [this] {
        try {
            OpenZEREVDocument();
        } catch (const std::exception& e) {
            ui::ShowErrorMsg(QString::fromUtf8(e.what()));
        }
    });
    SyncItem = ZEREVMenu->addAction(QStringLiteral("Синхронизировать карточку"), this, [this] {
        // a refusal of the document system is told, never let out of the menu
        try {
            SyncZEREVCard();
        } catch (const std::exception& e) {
            ui::ShowErrorMsg(QString::fromUtf8(e.what()));
        }
    });
    // The menu is refreshed only after a successful deletion, so that the items depending on the
    // link go grey.
    DelZEREVItem = ZEREVMenu->addAction(QStringLiteral("Удалить карточку из VADAZ"), this, [this] {
        if (services::DeleteArendaFromZEREV(CDS))
            RefreshOperationMenu();
    });
    OperationPopupMenu->addSeparator();
    AddOperationItems(OperationPopupMenu,
        {QStringLiteral("FilesItem"), QStringLiteral("N2"), QStringLiteral("NCardLock"), QStringLiteral("-"),
            QStringLiteral("AssignmentRightsWizardItem"), QStringLiteral("NCreateNP"), QStringLiteral("-"),
            QStringLiteral("Operation_AuctionInfo"), QStringLiteral("Operation_AuctionInfoObj"),
            QStringLiteral("-ioLogSeparator"), QStringLiteral("ioLogObjItem")});
    // This menu exports the contract coded in KodDBEdit; the tax-potential menu below has its own
    // item, which reads npKodDBEdit.
    ArcView1 = OperationPopupMenu->addAction(
        QStringLiteral("Экспорт сведений о ЗУ в ArcView"), this, [this] { ExportToGis(KodDBEdit); });
    RosReestrMapItem = OperationPopupMenu->addAction(
        QStringLiteral("Показать на карте (публичная кадастровая карта Росреестра)"), this, [this] { ShowOnCadastralMap(); });
    AddOperationItems(OperationPopupMenu, {QStringLiteral("-"), QStringLiteral("ProtocolItem"), QStringLiteral("AuditItem")});
    NPandZOperationPopupMenu->setObjectName(QStringLiteral("npOperationPopupMenu"));
    AddOperationItems(NPandZOperationPopupMenu,
        {QStringLiteral("npFilesItem"), QStringLiteral("-"), QStringLiteral("npNDB"), QStringLiteral("-"),
            QStringLiteral("npProtocolItem"), QStringLiteral("npAuditItem"), QStringLiteral("-")});
    QAction* ArcView2 = NPandZOperationPopupMenu->addAction(
        QStringLiteral("Экспорт сведений о ЗУ в ArcView"), this, [this] { ExportToGis(npKodDBEdit); });
    ArcView2->setObjectName(QStringLiteral("ArcView2"));
    OpenDocItem->setObjectName(QStringLiteral("OpenDocItem"));
    SyncItem->setObjectName(QStringLiteral("SyncItem"));
    DelZEREVItem->setObjectName(QStringLiteral("DelZEREVItem"));
    ArcView1->setObjectName(QStringLiteral("ArcView1"));
    RosReestrMapItem->setObjectName(QStringLiteral("RosReestrMapItem"));
    // The items depend on the state, mode and link of the contract, which change while the card is
    // open, so they are worked out at each opening of the menu.
    QObject::connect(OperationPopupMenu, &QMenu::aboutToShow, this, [this] { RefreshOperationMenu(); });
    QObject::connect(AutoBtn, &QPushButton::clicked, this,
        [this] { OperationPopupMenu->popup(AutoBtn->mapToGlobal(QPoint(0, AutoBtn->height()))); });
    // Modes 1 and 7 raise no offer here, just as AfterChangeDogDat leaves the contract alone in
    // them.
    if (UstRegNumDBEdit)
        UstRegNumDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
            if (Mode() != 1 && Mode() != 7)
                UstRegNumDBEditPropertiesValidate(AValue, AError, AValid);
        };
}

void TLArCardFrm::UstRegNumDBEditPropertiesValidate(Variant& AValue, QString&, bool&)
{
    // a registration number typed for a contract not yet archived offers the registered state
    const QString number = AValue.IsEmptyOrNull() ? QString() : AValue.AsString().trimmed();
    // Compared trimmed, so adding spaces around the saved number raises no question, and neither
    // does clearing it.
    if (number.isEmpty() || number == TextOf(CDS, "UstRegNum").trimmed())
        return;
    OfferState(21, 3, QStringLiteral("Изменить состояние документа на 'АКТУАЛЬНЫЙ ЗАРЕГИСТРИРОВАННЫЙ'?"));
}

// The order matters: cut the focus signal, withdraw the detail forms from the register of current
// windows, then destroy the form. A detail form that does not exist is a null pointer, which
// dynamic_cast keeps null and the loop skips.
TLArCardFrm::~TLArCardFrm()
{
    // the window's own closing moves the focus while its members are gone
    QObject::disconnect(FFocusConnection);
    // the forms the focus made current go with the card
    if (services::HasServices())
        for (QObject* form : std::initializer_list<QObject*> {
                 KFrm.data(), PenjaKFrm.data(), UVKFrm.data(), ArFFrm.data(), ArSumFrm.data(), ServitudeFrm.data()})
            if (auto* window = dynamic_cast<datasets::IOwningWindow*>(form))
                services::Services().Windows().UnregisterEverywhere(window);
    FormDestroy();
}

void TLArCardFrm::LArCardFrmOrmelPropertiesReestrChange()
{
    // Init writes FSysQueryID directly as well; both use the same lookup, so the tax-potential
    // tests see one consistent value.
    SetSysQueryID(services::GetReestrQueryNameID(OrmelProperties().Reestr()));
}

const TContractTable& TLArCardFrm::Table() const
{
    // The values are matched to the members of TContractTable by position, so an entry moved or
    // left out shifts the meaning of those after it. TaxQuery from this table is what FSysQueryID
    // is compared with to recognise a tax-potential card.
    static const TContractTable t {"SpLArDogType_ID", "MainSpLArDogType_ID", "SpLArDogType", "SpLArDogTypeCDS",
        "GetGenLArValueFunc", "DecrementLArValueFunc", 9, 30, "LNextDogNumPostfix", "LWithNextDogNumOsob", "ShowLArKurator",
        "ShowLArUstInfo", nullptr, {131, 132, 162, 169, 178, 179, 184, 188},
        {QStringLiteral("Osob"), QStringLiteral("Limitation"), QStringLiteral("SpKBK_ID"), QStringLiteral("SpLArType_ID"),
            QStringLiteral("Descript")},
        &services::GetDefLArDogState, &services::FillLArendaCommonRecord, &services::SetLArendaSummaryFields,
        {130, 131, 132, 135, 162, 169, 178, 179, 182, 184, 188, 189}, 189, true};
    return t;
}

int TLArCardFrm::NextContractReestr(int AReestr, bool AAddNext, bool AAddNextM, const std::function<bool(int)>& AMayAdd)
{
    // 0 means "no other register", and Init then keeps the contract's own one.
    if (!AAddNext && !AAddNextM)
        return 0;
    // the rules in their order; one whose register the user may not add in gives way to the next
    const std::pair<bool, int> rules[] = {
        {AReestr == 128 || AReestr == 148, 168},
        {AReestr == 152, 167},
        {AReestr == 173, 174},
        {AAddNext && !AAddNextM && AReestr == 135, 168},
        {AAddNextM && AReestr != 143 && AReestr != 174, 167},
    };
    // Example: register 128 with both flags tries 168 by the first rule; if the user may not add
    // there, the last rule gives 167. Register 135 with AAddNext alone gives 168, and with
    // AAddNextM it gives 167.
    for (const auto& [applies, target] : rules)
        if (applies && AMayAdd(target))
            return target;
    return 0;
}

// The suffix picks the constant AfterChangeDogDat reads: register 152 gives
// "LDogDatInDeliveryDat168", 135 gives "LDogDatInDeliveryDat135", and a register not listed uses
// the name without a suffix.
QString TLArCardFrm::DeliveryDatConstSuffix(int AReestr)
{
    if (In(AReestr, {114, 128, 148, 152, 168, 170}))
        return QStringLiteral("168");
    if (AReestr == 129 || AReestr == 134)
        return QStringLiteral("134");
    if (AReestr == 178 || AReestr == 179)
        return QStringLiteral("179");
    if (In(AReestr, {125, 135, 143, 169, 184, 189}))
        return QString::number(AReestr);
    return {};
}

// Settles the register, asks the user about contracts already continued, then settles the mode and
// opens the card. It returns false as soon as a check or an answer stops it; by then CDS and the
// flags already belong to the new request.
bool TLArCardFrm::Init(db::TDataSet* MainCDS, db::TDataSet* ReestrCDS, int AReestr, int AReestrMenuItem, int AMode,
    bool ShowButtons, bool CanEditCard, int NewMainID, int NewParentID, int IsDopSogl, bool ReInit, bool AddInGroup, bool AddNext,
    bool AddNextM, bool AddPred)
{
    TakeOpenCardSlot();
    // Values left by the contract shown before are reset, because the same card object can be
    // initialised again, as ReOpen does.
    TekEditDocID = 0;
    OldCDSID = 0;
    GeneratedDogNum = 0;
    IsManualFlag = false;
    IsManualSum = false;
    this->AddInGroup = AddInGroup;
    // The member is wider than the parameter of the same name: it is also true for AddNextM.
    // Below, plain AddNext is the parameter and this->AddNext the member, so the two are not
    // interchangeable.
    this->AddNext = AddNext || AddNextM;
    this->AddNextM = AddNextM;
    this->AddPred = AddPred;
    FSwitchedTo168 = false;
    ReestrMenuItem = AReestrMenuItem;
    OutCDS = ReestrCDS;
    FNewMainID = NewMainID;
    FNewParentID = NewParentID;
    FIsDopSogl = IsDopSogl;
    db::TDataSet* ds = MainCDS;
    CDS = ds;
    // A missing, closed or empty dataset counts as "no current contract"; the steps that read the
    // row are skipped for it.
    const bool empty = !ds || !ds->Active() || ds->IsEmpty();
    int mode = AMode;
    int reestr = AReestr;
    OrmelProperties().SetReestr(reestr);

    // A closed contract opens in mode 1 whatever was asked, except in modes 3 and 4, which make a
    // new row and leave the closed one as it is.
    if (!empty && services::IsDogClosed(ds) && mode != 3 && mode != 4)
        mode = 1;
    // a next contract on delimitation starts on the day the plot became municipal property
    if (AddNextM && !empty) {
        TDateTime mun;
        if (!services::GetObjMunDat(IntOf(ds, "ID"), mun, true))
            return false;
        MunDat = mun;
        const Variant beg = ds->FieldByName(QStringLiteral("BegDat")).Value();
        // Only the days are compared. A contract begun on 01.06 for a plot delimited on 15.05 is
        // refused, while one begun on the day of delimitation itself goes on.
        if (!IsEmptyDate(beg) && beg.AsDateTime().DateOf() > mun.DateOf()) {
            ui::ShowInfoMsg(QStringLiteral("Участок разграничен ДО начала действия договора! \r\nПереоформление не "
                                           "требуется.\r\nВоспользуйтесь сменой типа договора"));
            if (ArDogTypeDBLEdit->isVisible())
                ArDogTypeDBLEdit->setFocus();
            return false;
        }
    }
    // In mode 3 the requested register is turned into one to add in, 177 becoming 155. In mode 4
    // the requested register stays, and otherwise the contract's own row decides.
    if (mode == 3)
        reestr = reestr == 177 ? 155 : services::ResolveAddReestr(reestr, mode);
    else if (mode != 4 && !empty)
        reestr = services::GetDataSetReestrID(ds, reestr);
    // A previous contract goes into the register found for 170 when the user may not add in the
    // one chosen so far.
    if (AddPred && !services::CheckReestrOperRight(ds, reestr, 3, -1, false, false))
        reestr = services::ResolveAddReestr(170, 3);
    if ((AddNext || AddNextM) && !empty) {
        const int own = services::GetDataSetReestrID(ds, reestr);
        const int next = NextContractReestr(own, AddNext, AddNextM,
            [](int AReestr) { return services::CheckReestrOperRight(nullptr, AReestr, 3, -1, false, false); });
        // Remembers that the next contract leaves register 128 or 148 for 168; AfterCopy then
        // gives it its own number and not the copied one.
        FSwitchedTo168 = next == 168 && (own == 128 || own == 148);
        reestr = next != 0 ? next : own;
    }
    // Set a second time because the register may have changed since the first. The query ID and
    // the wording follow the final register, and the tax-potential test below relies on that ID.
    OrmelProperties().SetReestr(reestr);
    FSysQueryID = services::GetReestrQueryNameID(reestr);
    SetDocWords();

    // a contract another one continues is edited, or continued again, only when the user wants to
    auto reissued = [](int ANext) {
        return AskContinue(QStringLiteral("Данный документ уже переоформлен!\r\n\r\nВ договоре с кодом %1 данный документ "
                                          "\r\nфигурирует как предыдущий.\r\n\r\nПродолжить выполнение операции?")
                               .arg(ANext));
    };
    // Editing in registers 128, 148 and 152 raises no warning about a later contract. The check
    // for continuing a contract, next, has no such exception.
    if (mode == 2 && !empty && !In(reestr, {128, 148, 152}))
        if (const int next = services::FindNextDogIDOfCDS(ds, true); next != 0 && !reissued(next))
            return false;
    if (this->AddNext && !empty)
        if (const int next = services::FindNextDogIDOfCDS(ds, false); next != 0 && !reissued(next))
            return false;
    // a tax-potential card's next one starts where this one went to the archive
    if (this->AddNext && mode == 4 && !empty && FSysQueryID == Table().TaxQuery && !ArchiveBeforeNextCard(ds))
        return false;

    // an agreement takes the purpose and type of the contract's latest signed one, read before the new row
    FLastDSDescript.clear();
    FLastDSType = 0;
    // FLastDSDescript and FLastDSType go into the agreement's row in InitNewRecord. Both were
    // cleared just before, so an earlier agreement's values cannot be used again.
    if ((mode == 3 || mode == 4) && IsDopSogl == 1 && !empty)
        services::GetLatestLArDescriptAndType(ds, FLastDSDescript, FLastDSType);
    // The mode steps work in order. Mode 4 for an agreement becomes 3; mode 3 with a group, next
    // or previous flag becomes 4, since it takes values from the source; mode 4 without a source
    // row falls back to 3. So a next contract asked for in mode 3 on an empty dataset goes 3, 4,
    // 3.
    if (mode == 4 && IsDopSogl == 1)
        mode = 3;
    if (mode == 3 && (AddInGroup || this->AddNext || AddPred))
        mode = 4;
    if (mode == 4 && empty)
        mode = 3;
    return OpenCard(ds, reestr, mode, AReestrMenuItem, ShowButtons, CanEditCard, ReInit, IsDopSogl);
}

QString TLArCardFrm::CardCaption() const
{
    const QString caption = TArCardFrm::CardCaption();
    // The row's own mark decides for a saved agreement; FIsDopSogl covers one being added, whose
    // row may not carry the mark yet. Agreements keep the base caption without the words about the
    // plot.
    const bool agreement
        = (CDS && CDS->Active() && IntOf(CDS, "IsDopSogl") == 1) || ((Mode() == 3 || Mode() == 4) && FIsDopSogl == 1);
    return agreement ? caption : caption + QStringLiteral(" на земельный участок");
}

void TLArCardFrm::InitNewRecord()
{
    // The base fills the common fields first; what follows replaces some of them with the land
    // rules.
    TArCardFrm::InitNewRecord();
    db::TDataSet* ds = CDS;
    const int reestr = Reestr();
    // a next contract on delimitation and a previous one of a delimited kind stay in the block
    if ((AddNextM || (AddPred && In(reestr, {128, 148, 152}))) && GroupOfCurrent() != 0)
        Put(ds, "Group_ID", Variant(int32_t(GroupOfCurrent())));
    // An agreement without an earlier purpose or type gets nulls here, so values the base may have
    // put do not stay.
    if (FIsDopSogl == 1) {
        Put(ds, "Descript", FLastDSDescript.isEmpty() ? Variant::Null() : Variant(FLastDSDescript));
        Put(ds, "SpLArType_ID", FLastDSType != 0 ? Variant(int32_t(FLastDSType)) : Variant::Null());
        // an agreement is numbered after its contract's others
        if (TextOf(ds, "DogNum").isEmpty())
            if (const int n = services::GetNextDSNum(IntOf(ds, "Main_ID")); n != 0)
                Put(ds, "DogNum", Variant(QString::number(n)));
    }
    // The field starts at "N" only where the constant shows the tick box; AfterInit reads the same
    // constant to make it visible.
    if (Const(QStringLiteral("LAutoProlongVisible"), "N"))
        Put(ds, "AutoProlong", Variant(QStringLiteral("N")));
    // A snapshot of the new row before source values are copied over it. AfterCopy takes the row's
    // own BegDat from here, so it has to be the last step of this method.
    FNewRowValues.clear();
    for (const db::TField* f : ds->Fields())
        FNewRowValues.insert(f->FieldName(), f->Value());
}

// Corrects the copied row by the kind of copy. AOld holds the source contract's values,
// FNewRowValues those the new row had before copying.
void TLArCardFrm::AfterCopy(const QHash<QString, Variant>& AOld)
{
    const Variant ownBeg = FNewRowValues.value(QStringLiteral("BegDat"));
    // Read before the base method runs, because that call may replace the number with the
    // source's.
    const Variant ownNum = CDS->FieldByName(QStringLiteral("DogNum")).Value();
    TArCardFrm::AfterCopy(AOld);
    db::TDataSet* ds = CDS;
    // a land contract starts where its predecessor ended only on a tax-potential card
    if (!(AddInGroup && FIsDopSogl != 1)) {
        // A tax-potential continuation of a contract ended on 30.06.2021 begins on 30.06.2021. In
        // other cases handled here the new row's own start returns, also when the old EndDat is
        // empty.
        const Variant end = AOld.value(QStringLiteral("EndDat"));
        Put(ds, "BegDat", FSysQueryID == Table().TaxQuery && AddNext && !IsEmptyDate(end) ? end : ownBeg);
    }
    // A previous contract ends on the day the source begins; with no usable start date EndDat is
    // left as it is.
    if (AddPred) {
        const Variant beg = AOld.value(QStringLiteral("BegDat"));
        if (!IsEmptyDate(beg))
            Put(ds, "EndDat", beg);
    }
    if (AddNextM) {
        // Takes nearly the whole source row, passing over calculated and read-only fields and
        // those of KeptOnDelimitation. The lines after it must stay after it: BegDat is not in
        // that list, so the loop first writes the old start and the delimitation day then replaces
        // it.
        for (db::TField* f : ds->Fields())
            if (f->FieldKind() == db::TFieldKind::fkData && !f->ReadOnly() && !KeptOnDelimitation(f->FieldName()))
                f->SetValue(AOld.value(f->FieldName()));
        Put(ds, "DogNum", ownNum);
        Put(ds, "BegDat", Variant(MunDat.DateOf()));
        Put(ds, "DogRegNum", AOld.value(QStringLiteral("DogRegNum")));
        Put(ds, "DogRegDat", AOld.value(QStringLiteral("DogRegDat")));
    } else if (FSwitchedTo168)
        Put(ds, "DogNum", ownNum); // a contract of another register keeps its own number
    // The link goes to the source's Main_ID, so continuing from an agreement still points to its
    // contract. It applies to AddNextM as well, since the member AddNext covers both.
    if (AddNext)
        Put(ds, "PredArenda_ID", AOld.value(QStringLiteral("Main_ID")));
}

void TLArCardFrm::AfterInit()
{
    // Asked before the base method, so nothing that method does can change the answer used below.
    const bool first = FirstInit();
    TArCardFrm::AfterInit();
    const bool agreement = IntOf(CDS, "IsDopSogl") == 1;
    // The starting point for OfferZEREVSend, which compares the later values with these to see
    // whether data already sent has changed. Tax-potential kinds are left out.
    if (first && services::HasServices() && !services::IsNPDogType(CDS))
        services::GetArDogValues(OldFieldsValueForZEREV, CDS, false);
    // Steps for the first initialisation only: the links and captions found here are kept while
    // the card is initialised again.
    if (first) {
        // a sale or a lease of a plot may have been made from a property-lease contract
        if (LinkedArendaID == 0 && In(Reestr(), {169, 178, 179, 184, 189}) && services::HasServices())
            LinkedArendaID = services::GetLinkedArendaID(IntOf(CDS, "ID"));
        AutoProlongCB->setVisible(Const(QStringLiteral("LAutoProlongVisible"), "N"));
        DogRegPanel->setVisible(Const(QStringLiteral("ShowLArRegInfo"), "Y"));
        UstRegPanel->setVisible(true);
        // a contract made on the delimitation of ownership says so at its start
        bool delimited = AddNextM;
        // A contract not just being made is recognised by its predecessor: in register 167 with a
        // previous contract of kind 168 the start reads "Разграничение" in purple. A predecessor
        // that is not found, or has a null kind, does not count.
        if (!delimited && !agreement && In(Reestr(), {143, 157, 167, 174}) && IntOf(CDS, "PredArenda_ID") != 0) {
            services::tSprCommonRecord pred;
            delimited = services::FindLArendaByID(IntOf(CDS, "PredArenda_ID"), pred, false)
                && In(pred.SpArDogType_ID.IsEmptyOrNull() ? 0 : pred.SpArDogType_ID.AsInteger(), {114, 143, 168, 173});
        }
        if (BegDatLabel) {
            BegDatLabel->setText(delimited ? QStringLiteral("Разграничение") : QStringLiteral("Начало"));
            BegDatLabel->setStyleSheet(delimited ? QStringLiteral("color: purple") : QString());
        }
        // a contract a delimitation contract continues ended by the delimitation
        FEndedByDelimitation = false;
        // The same relation seen from the other end: a contract of kind 168 whose successor is of
        // kind 167 counts as ended by delimitation. The result is stored, because the caption
        // below is set again at later initialisations without this search.
        if (!agreement && FIsDopSogl != 1 && services::HasServices() && !IsDataSetEmpty(CDS)
            && In(services::GetDataSetReestrID(CDS, Reestr()), {114, 143, 168, 173}))
            if (const int next = services::FindNextDogIDOfCDS(CDS, false); next != 0) {
                services::tSprCommonRecord successor;
                FEndedByDelimitation = services::FindLArendaByID(next, successor, false)
                    && In(successor.SpArDogType_ID.IsEmptyOrNull() ? 0 : successor.SpArDogType_ID.AsInteger(), {157, 167, 174});
            }
    }
    // Set at each initialisation and not just the first, since the card may then show a contract
    // instead of an agreement or the reverse.
    NachPerPanel->setVisible(!agreement);
    LimitationDBEdit->setVisible(!agreement);
    OsobDBEdit->setVisible(!agreement);
    // an agreement's purpose takes the room of the special conditions it has not; the current purpose beside
    // it keeps its height
    const int descript = agreement ? SaveDescriptHeight + OsobDBEdit->sizeHint().height() + DescriptPanel->layout()->spacing()
                                   : SaveDescriptHeight;
    // Both editors get a fixed height counted from SaveDescriptHeight, the natural height taken in
    // the constructor, so repeated initialisations do not make them grow.
    for (QWidget* e : {static_cast<QWidget*>(DescriptDBEdit), static_cast<QWidget*>(TekDescriptDBEdit)})
        if (e)
            e->setFixedHeight(descript);
    if (EndDatLabel) {
        // For an agreement the field means its actual end, so the mark of delimitation is not
        // shown there even if it was stored.
        const bool delimited = !agreement && FEndedByDelimitation;
        EndDatLabel->setText(agreement ? QStringLiteral("Фактическое окончание")
                : delimited            ? QStringLiteral("РАЗГРАНИЧЕНО")
                                       : QStringLiteral("Расторжение"));
        EndDatLabel->setStyleSheet(delimited ? QStringLiteral("color: purple") : QString());
    }
    // Raises the first letter of the document's name for the title: "договор" would show as
    // "Договор".
    if (auto* g = dynamic_cast<QGroupBox*>(DogGroupBox))
        g->setTitle(agreement ? QStringLiteral("Доп.соглашение") : DocWords().Name.left(1).toUpper() + DocWords().Name.mid(1));
    if (auto* g = dynamic_cast<QGroupBox*>(PeriodBox))
        g->setTitle(QStringLiteral("Период действия ") + DocWords().Rod);
}

void TLArCardFrm::BeforePagesCreated()
{
    // a new contract's date offers its state, whose answer re-initialises the card
    const int mode = Mode();
    // A date filled in by a copy or by default does not pass through the editor's validator, so
    // the same step is run here. Agreements and empty dates are left out.
    if ((mode == 3 || mode == 4) && IntOf(CDS, "IsDopSogl") != 1
        && !IsEmptyDate(CDS->FieldByName(QStringLiteral("DogDat")).Value()))
        AfterChangeDogDat(CDS->FieldByName(QStringLiteral("DogDat")).Value());
}

// Opens the same dataset, list and register again in another mode. The five closing values turn
// off ReInit and the four copy flags, so a reopened card no longer acts as a group, next or
// previous copy.
void TLArCardFrm::ReOpen(int AMode, int ANewMainID, int ANewParentID, int AIsDopSogl)
{
    Init(CDS, OutCDS, Reestr(), ReestrMenuItem, AMode, !BtnPanel->isHidden(), CanEditCard(), ANewMainID, ANewParentID, AIsDopSogl,
        false, false, false, false, false);
}

QString TLArCardFrm::KindObjectsRefusal(int AKind)
{
    // An empty string means "no objection". Only these four kinds are checked, and the first
    // pledged object found ends the search and is named by its code.
    if (!In(AKind, {169, 179, 184, 189}))
        return {};
    CreateArObjTab(false);
    for (const int obj : ContractObjects(IntOf(CDS, "Main_ID")))
        if (services::IsObjInZalog(obj))
            return QStringLiteral("Среди объектов договора имеется переданный в залог объект (код %1)!").arg(obj);
    return {};
}

bool TLArCardFrm::KBKAlwaysFromKind(int AKind) const
{
    return In(AKind, {152, 157, 167, 174});
}

// Called by the editor's validator and, for a new row, before the pages are created. It carries
// the contract's date into the signing date where that is allowed, then offers state 2.
void TLArCardFrm::AfterChangeDogDat(const Variant& ADogDat)
{
    const int mode = Mode();
    if (mode == 1 || mode == 7 || IsEmptyDate(ADogDat))
        return;
    const QString name
        = QStringLiteral("LDogDatInDeliveryDat") + DeliveryDatConstSuffix(services::GetDataSetReestrID(CDS, Reestr()));
    // The constant matters only while the signing date is on screen. With its editor hidden the
    // user could not enter it, so the contract's date is copied regardless of the constant.
    if (!DeliveryDatDBEdit->isHidden() && !Const(name, "N"))
        return;
    // A refusal by the dataset leaves the signing date as it was and does not stop the offer of
    // the state.
    try {
        EditRow(CDS);
        Put(CDS, "DeliveryDat", ADogDat);
    } catch (const EOrmelError&) {
    }
    // A contract in state 1 gets the question; one already in 2, 3 or 21 does not.
    if (IntOf(CDS, "SpState_ID") < 2)
        OfferState(2, 2, QStringLiteral("Изменить состояние документа на 'АКТУАЛЬНЫЙ'?"));
}

void TLArCardFrm::DogDatValidate(Variant& AValue, QString&, bool&)
{
    AfterChangeDogDat(AValue);
}

void TLArCardFrm::DeliveryDatValidate(Variant& AValue, QString&, bool&)
{
    // The receipts are marked for an emptied date too; only the question about the state needs a
    // real date.
    MarkReceipts();
    if (!IsEmptyDate(AValue))
        OfferState(2, 2, QStringLiteral("Изменить состояние документа на 'АКТУАЛЬНЫЙ'?"));
}

void TLArCardFrm::RegDatValidate(Variant& AValue, QString&, bool&)
{
    // As with the signing date, clearing the registration date still marks the receipts but raises
    // no offer.
    MarkReceipts();
    if (!IsEmptyDate(AValue))
        OfferState(21, 3, QStringLiteral("Изменить состояние документа на 'ЗАРЕГИСТРИРОВАННЫЙ'?"));
}

void TLArCardFrm::StateValidate(Variant& AValue, QString& AError, bool& AValid)
{
    const int state = AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger();
    const int old = IntOf(CDS, "SpState_ID");
    // Cleared before the early return, so going back to the saved state also removes the message
    // of an earlier refusal.
    AError.clear();
    if (state == old)
        return;
    // Rejects the value and leaves the editor in error until ESC. FStateMarked is dropped as well,
    // so a refused state is not taken for a chosen one.
    auto refuse = [&] {
        FStateMarked = false;
        ui::ShowInfoMsg(QStringLiteral("Для отмены смены состояния нажмите ESC"));
        AValid = false;
        AError = QStringLiteral("Для отмены смены состояния нажмите ESC");
    };
    if (!CanChangeState(state)) {
        refuse();
        return;
    }
    // Set before the questions; a "Нет" to one of them goes through refuse, which takes the mark
    // back.
    FStateMarked = true;
    MarkStateReceipts(old, state);
    // each question may keep or clear its fields; the first "Нет" refuses the new state
    auto clear = [&](const QString& AQuestion, std::initializer_list<const char*> AFields) {
        // False means the user said "Нет" and the caller must refuse the state; the fields are set
        // to null only after "Да".
        if (!Ask(AQuestion, 2))
            return false;
        for (const char* f : AFields)
            Put(CDS, f, Variant::Null());
        return true;
    };
    const bool signed_ = !CDS->FieldByName(QStringLiteral("DeliveryDat")).IsNull();
    // Going back from 2 to 1 with a signing date set asks to clear that date. Moving on from 2 to
    // 21, 3 or 4 keeps it without a question.
    if (old == 2 && !In(state, {3, 4, 21})) {
        if (signed_ && !clear(QStringLiteral("Очистить информацию о дате подписания?"), {"DeliveryDat"}))
            refuse();
    } else if (old == 3 && state != 4 && state != 99) {
        // The question depends on EndDat alone, but "Да" clears FactEndDat with it, so no vacating
        // date stays on a contract that has not ended.
        if (!CDS->FieldByName(QStringLiteral("EndDat")).IsNull()
            && !clear(QStringLiteral("Очистить дату расторжения?"), {"EndDat", "FactEndDat"}))
            refuse();
    } else if (old == 21 && state != 3 && state != 4) {
        // With neither a registration number nor a date there is nothing to clear, and the new
        // state is accepted without questions.
        if (TextOf(CDS, "UstRegNum").isEmpty() && CDS->FieldByName(QStringLiteral("UstRegDat")).IsNull())
            return;
        if (!clear(QStringLiteral("Очистить информацию о регистрации в РосРеестре?"), {"UstRegNum", "UstRegDat"}))
            refuse();
        else if (signed_ && !clear(QStringLiteral("Очистить информацию о дате подписания?"), {"DeliveryDat"}))
            refuse();
    }
}

void TLArCardFrm::ChangeArendaForm(int NewReestr)
{
    // A row with a parent does not change its kind here, and a missing right stops the change
    // before a field is touched.
    if (IntOf(CDS, "Parent_ID") != 0 || !services::CheckDogTypeRight(CDS, NewReestr, true))
        return;
    services::THourGlass hg;
    // Read before the register is replaced below, because moving the money needs both the old and
    // the new kind.
    const int old = Reestr();
    EditRow(CDS);
    // Both kind fields are written together, so the row's own kind and its main kind stay equal.
    Put(CDS, "SpLArDogType_ID", Variant(int32_t(NewReestr)));
    Put(CDS, "MainSpLArDogType_ID", Variant(int32_t(NewReestr)));
    OrmelProperties().SetReestr(NewReestr);
    FSysQueryID = services::GetReestrQueryNameID(NewReestr);
    UNPReestr = services::GetUNPReestrForArDogType(NewReestr);
    SetKBKFromDogType(NewReestr, true);
    // The financial operations move only on a real change, so picking the same kind again does not
    // touch them.
    if (old != NewReestr)
        services::MoveFinOperOnDogTypeChange(NewReestr, old, &AsLeaseCard());
    SetKindUNPThreme(NewReestr);
    // Comes last, so the card is rebuilt when the kind, the KBK and the payment register already
    // agree.
    ReInitCanCard(true, 0);
}

bool TLArCardFrm::IsGroupContinuation()
{
    // The predecessor must also be the one the group is named after. The test for 0 is needed
    // because a contract with neither would pass as 0 equal to 0.
    return In(services::GetDataSetReestrID(CDS, Reestr()), {143, 157, 167, 174}) && IntOf(CDS, "PredArenda_ID") != 0
        && IntOf(CDS, "PredArenda_ID") == IntOf(CDS, "Group_ID");
}

void TLArCardFrm::RefreshContinuationRows()
{
    if (!IsGroupContinuation())
        return;
    // only the pages already open; a refusal to read keeps the saved rows shown
    for (db::TDataSet* rows : {DocCDS(), ComCDS(), DatesCDS(), ChecksCDS(), DogChecksCDS(), ClassificationCDS(), ArSumCDS()})
        if (rows && rows->Active())
            try {
                // Each dataset has its own try, so one that cannot be read again does not keep the
                // later ones from being refreshed.
                services::RefreshDataSet(rows, true);
            } catch (const std::exception&) {
            }
}

int TLArCardFrm::DetailFormMode(const QString& AAlias, bool AReInit)
{
    // Starts from the card's mode and changes only mode 4, where a detail page may have to open
    // differently from the card.
    int mode = Mode();
    if (mode != 4)
        return mode;
    auto among = [&AAlias](std::initializer_list<const char*> AAliases) {
        for (const char* a : AAliases)
            if (AAlias == QLatin1String(a))
                return true;
        return false;
    };
    // On a re-initialisation most pages turn to mode 2, so their rows are edited and not copied a
    // second time. The two object pages stay in mode 4, and the five listed first do so only for a
    // group continuation.
    if (AReInit) {
        if (among({"Docs", "Com", "ArSum", "PenjaK", "Poluch"})) {
            if (!IsGroupContinuation())
                mode = 2;
        } else if (!among({"ArObj", "ArObjFrom"}))
            mode = 2;
    }
    // Penalty rates and UVK rows are taken from the source only inside a group; otherwise the page
    // starts in mode 3. This also catches PenjaK left in mode 4 by the step above.
    if (mode == 4 && among({"PenjaK", "UVK"}) && !AddInGroup)
        mode = 3;
    // the events go along with the commissions: a copy of its own starts without the source's
    if (mode == 4 && AAlias == QLatin1String("Dates") && !CopyTakesCommissions())
        mode = 3;
    // Subjects are copied only where the constant allows it. A plain addition to a group starts
    // without them even then, but a next or previous contract in a group still takes them.
    if (mode == 4 && AAlias == QLatin1String("ArSubj")
        && ((AddInGroup && !AddNext && !AddPred) || !Const(QStringLiteral("AddAsSubjInLArenda"), "Y")))
        mode = 3;
    return mode;
}

bool TLArCardFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // the kind's register, KBK and payments follow once the kind editor is left
    if (AEvent->type() == QEvent::FocusOut && FKindMarked && AObject->isWidgetType()
        && ArDogTypeDBLEdit->isAncestorOf(static_cast<QWidget*>(AObject))) {
        // Cleared before the change starts, because dialogs or rebuilding may move the focus
        // again, and a second FocusOut would otherwise run the same change twice.
        FKindMarked = false;
        ChangeArendaForm(KindOf());
    }
    return TArCardFrm::eventFilter(AObject, AEvent);
}

void TLArCardFrm::DelBtnClick()
{
    if (!DelBtn->isEnabled())
        return;
    // The ID, the number and the document link are read now, since after the deletion the row can
    // no longer supply them.
    const int id = IntOf(CDS, "ID");
    const int category = IntOf(CDS, "SpDogTypeCategoryNC_ID"), number = IntOf(CDS, "SimpleNumber");
    const QString document = TextOf(CDS, "QADE_ID");
    // the outside document goes only after the card itself is gone: a refused or declined delete keeps both
    if (!DeleteCard())
        return;
    services::DeleteZEREVLink(QStringLiteral("LArenda"), id);
    if (!document.isEmpty()) {
        // Stays false both when the document system declines and when it throws, so the warning
        // that the document remains is shown in either case.
        bool done = false;
        try {
            QUuid guid;
            services::TextToGUID(document, guid);
            done = services::GetZEREVIntf()->DeleteDocument(id, guid);
        } catch (const std::exception& e) {
            ui::ShowErrorMsg(QString::fromUtf8(e.what()));
        }
        if (!done)
            ui::ShowWarningMsg(QStringLiteral("Удаление связанного документа в VADAZ не произведено!\r\n\r\nКарточка удалена, "
                                              "документ VADAZ остался: удалите его в VADAZ."));
    }
    // The number is offered for reuse only when both its category and its value are known, and
    // only the answer "Да" puts it among the free ones.
    if (category != 0 && number != 0
        && ui::MessageDlgButtons(QStringLiteral("Использовать номер %1 в другом договоре?").arg(number), ui::miConfirmation,
               {QStringLiteral("Да"), QStringLiteral("Нет")}, 2, QStringLiteral("Подтверждение"))
            == 1)
        services::AddDogTypeCategoryNumHole(category, number);
    close();
}

void TLArCardFrm::RefreshOperationMenu()
{
    const bool row = CDS && CDS->Active() && !CDS->IsEmpty();
    // the exchange with the document system is on where its folder is set; its work starts from a saved card
    const bool on = services::HasServices() && !services::CheckSettings().ZEREVExchangeDirectory.isEmpty();
    ZEREVMenu->menuAction()->setVisible(on);
    // The submenu stays visible but grey outside mode 1, so the user sees that the exchange exists
    // while editing.
    ZEREVMenu->menuAction()->setEnabled(Mode() == 1);
    // A filled QADE_ID is the sign of a linked document; opening, synchronising and deleting all
    // depend on it.
    const bool sent = on && row && !TextOf(CDS, "QADE_ID").isEmpty();
    const auto may = [this](int AOper) { return services::CheckReestrOperRight(CDS, Reestr(), 3, AOper, false, false); };
    // a signed or registered contract's document is the administrator's to unload or open again
    const int state = row ? IntOf(CDS, "SpState_ID") : 0;
    const bool admin = on && services::IsUserGrandAdmin(services::Services().UserID, true, services::Services().UserGrandAdmin);
    OpenCardItem->setEnabled(sent && may(82));
    // In state 1 the right 81 is enough to unload; in state 2 or 21 the user must be an
    // administrator as well. Opening a document below draws the same line at state 1.
    UnloadDocItem->setEnabled(on && row && (state < 2 || admin) && may(81));
    OpenDocItem->setEnabled(sent && (state <= 1 || admin));
    // This item and the next take over the state of items set just above, so those lines have to
    // stay before them.
    SyncItem->setEnabled(OpenDocItem->isEnabled() && may(81));
    DelZEREVItem->setEnabled(OpenCardItem->isEnabled() && may(83));
    ArcView1->setEnabled(row && IntOf(CDS, "ID") != 0);
    RosReestrMapItem->setEnabled(row);
}

void TLArCardFrm::OpenZEREVDocument()
{
    OpenContractDocument(CDS);
}

void TLArCardFrm::UnloadZEREVDocument()
{
    // "Да" opens the existing document and ends here, "Выгрузить заново" goes on to a new
    // unloading, and any other answer does nothing.
    if (!TextOf(CDS, "QADE_ID").isEmpty()) {
        const int answer = ui::MessageDlgButtons(QStringLiteral("Выгрузка документа уже была произведена!\r\nОткрыть документ?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Выгрузить заново")}, 1,
            QStringLiteral("Подтверждение"));
        if (answer == 1)
            OpenZEREVDocument();
        if (answer != 3)
            return;
    }
    // The unloading works from saved data: both a refusal to save and a save that fails stop it.
    if (IsChangeCard()
        && (ui::MessageDlgButtons(QStringLiteral("Для выгрузки документа необходимо сохранить текущие изменения!\r\nВыполнить "
                                                 "сохранение произведенных изменений?"),
                ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2, QStringLiteral("Подтверждение"))
                != 1
            || !Save(false, false)))
        return;
    // Filled after the save, so the report window opens over rows that already hold the saved
    // values.
    FillCardReportVariables();
    services::OpenReportsWindow(
        true, 170, CDS, QStringLiteral("ID"), false, false, true, services::HasOtherSignedDogInGroup(CDS));
}

TArDetailForm* TLArCardFrm::LArSubjFrm() const
{
    // Null when there is no such form at the moment; CopyFromArCard tests for that before using
    // it.
    return dynamic_cast<TArDetailForm*>(SubForm(QStringLiteral("ArSubj")));
}

T_AuctionFrm* TLArCardFrm::AuctionFrm() const
{
    // Null while the auctions form does not exist; the report then gets no bidders' rows.
    return dynamic_cast<T_AuctionFrm*>(SubForm(QStringLiteral("Auction")));
}

// Posts the rows of a page when the user leaves it and brings the user back if they cannot be
// posted. Qt reports a change after it has happened, so the page being left has to be remembered
// here.
void TLArCardFrm::HookPageLeaving(QTabWidget* ATabs)
{
    if (!ATabs)
        return;
    // Shared by all runs of the handler, so each run sees the page stored by the one before. The
    // QPointer turns null if that page is deleted.
    auto left = std::make_shared<QPointer<QWidget>>(ATabs->currentWidget());
    QObject::connect(ATabs, &QTabWidget::currentChanged, this, [this, ATabs, left](int) {
        // The handler switches pages itself below, and each switch raises this signal again; the
        // flag stops it from re-entering.
        if (FPageReverting)
            return;
        QWidget* next = ATabs->currentWidget();
        // A hidden card, a page taken out of the tabs or an unchanged page needs no posting; the
        // handler then just remembers the current page.
        if (isVisible() && *left && *left != next && ATabs->indexOf(*left) >= 0) {
            // the rows' rules act only while their form is shown: the page left is shown again while they post
            FPageReverting = true;
            ATabs->setCurrentWidget(*left);
            const bool posted = PostPageEdits(ATabs, *left);
            if (posted)
                ATabs->setCurrentWidget(next);
            FPageReverting = false;
            // After a refused post the page left stays on screen and stays remembered, so the next
            // attempt to leave it posts again.
            if (!posted)
                return;
        }
        *left = ATabs->currentWidget();
    });
}

void TLArCardFrm::PanelFocusChanged(QWidget* AOld, QWidget* ANow)
{
    // three coefficient forms share one current-form name: the rules act on the one the user is in
    const std::tuple<QWidget*, ui::TOrmelCustomForm*, const char*> current[] = {{KGDFormDisplay, KFrm.data(), "Tek_KFrm"},
        {PenjaKGDFormDisplay, PenjaKFrm.data(), "Tek_KFrm"}, {UVKGDFormDisplay, UVKFrm.data(), "Tek_KFrm"},
        {FGDFormDisplay, ArFFrm.data(), "Tek_ArFormulaFrm"}, {ArSumGDFormDisplay, ArSumFrm.data(), "Tek_ArSumFrm"},
        {ServitudeGDFormDisplay, ServitudeFrm.data(), "Tek_ServitudeFrm"}};
    // Acts only when the focus enters a panel from outside it; moving between editors of one panel
    // changes nothing. A form not created yet gives a null window and is passed over.
    for (const auto& [panel, form, name] : current)
        if (auto* window = dynamic_cast<datasets::IOwningWindow*>(form); window && panel && ANow && panel->isAncestorOf(ANow)
            && !(AOld && panel->isAncestorOf(AOld)) && services::HasServices()) {
            // Register hands back the window that held the name before. It is kept only for the
            // encumbrances form, the one whose predecessor is put back.
            datasets::IOwningWindow* previous = services::Services().Windows().Register(QString::fromLatin1(name), window);
            if (panel == ServitudeGDFormDisplay)
                OldServitudeFrm = dynamic_cast<QObject*>(previous);
        }
    // the encumbrances form is current only while the user is in it: the one before comes back after
    if (ServitudeGDFormDisplay && AOld && ServitudeGDFormDisplay->isAncestorOf(AOld)
        && !(ANow && ServitudeGDFormDisplay->isAncestorOf(ANow)) && services::HasServices()) {
        if (auto* previous = dynamic_cast<datasets::IOwningWindow*>(OldServitudeFrm.data()))
            services::Services().Windows().Register(QStringLiteral("Tek_ServitudeFrm"), previous);
        // Forgotten once handled, so a later exit does not bring back a window from an earlier
        // visit.
        OldServitudeFrm = nullptr;
    }
    using TRows = db::TDataSet* (TLArCardFrm::*)();
    const std::pair<QWidget*, TRows> panels[] = {{KGDFormDisplay, &Self::KCDS}, {FGDFormDisplay, &Self::ArFormulaCDS},
        {ArSumGDFormDisplay, &Self::ArSumCDS}, {PenjaKGDFormDisplay, &Self::PenjaKCDS}, {UVKGDFormDisplay, &Self::UVKCDS}};
    // The reverse test: the old focus lay in the panel and the new one does not, which includes
    // the focus leaving the application.
    for (const auto& [panel, rows] : panels)
        if (panel && AOld && panel->isAncestorOf(AOld) && !(ANow && panel->isAncestorOf(ANow))) {
            // Errors end here because this runs inside a Qt signal. An EAbort passes without a
            // message, other exceptions are shown, and the focus stays where it went.
            try {
                client::PostDataSetWithDetails((this->*rows)());
            } catch (const EAbort&) {
            } catch (const EOrmelError& e) {
                ui::ShowErrorMsg(e.Message());
            } catch (const std::exception& e) {
                ui::ShowErrorMsg(QString::fromUtf8(e.what()));
            }
        }
}

bool TLArCardFrm::PostPageEdits(QTabWidget* ATabs, QWidget* ALeft)
{
    using TRows = db::TDataSet* (TLArCardFrm::*)();
    std::vector<TRows> rows;
    // The inner tab sets post only the rows of their own pages; leaving a page of the main set
    // posts nearly all details.
    if (ATabs == ArSumPageControl)
        rows = {&Self::ArSumCDS, &Self::PenjaKCDS, &Self::UVKCDS};
    else if (ATabs == PlatPageControl)
        rows = {&Self::PoluchCDS, &Self::UNachPlatCDS};
    else {
        rows = {&Self::DocCDS, &Self::ComCDS, &Self::DatesCDS, &Self::ChecksCDS, &Self::ClassificationCDS, &Self::AuctionCDS,
            &Self::LArSubjCDS, &Self::ArServitudeCDS, &Self::KCDS, &Self::ArFormulaCDS, &Self::ArSumCDS, &Self::PenjaKCDS,
            &Self::UVKCDS, &Self::PoluchCDS, &Self::UNachPlatCDS, &Self::ArObjFromCDS};
        // The objects' rows join only when a page named here is left, so leaving any other page
        // does not post them.
        if (ALeft == ArObjTab || ALeft == MainTab || ALeft == NPMainTab)
            rows.push_back(&Self::ArObjCDS);
    }
    // The result decides in HookPageLeaving whether the new page may be shown: false keeps the
    // user on the old one.
    return forms::PostPendingEdits(*this, [&] {
        for (TRows r : rows)
            client::PostDataSetWithDetails((this->*r)());
        // These rows have no accessor in the lists above and are found by name; they are posted
        // after the accruals.
        if (ATabs == PlatPageControl)
            client::PostDataSetWithDetails(DetailDataSet(QStringLiteral("UNPThreme")));
    });
}

void TLArCardFrm::FillCardReportVariables()
{
    // The list is shared and not the card's own, so it is emptied first; rows of a card printed
    // earlier would otherwise reach this report.
    services::TReportVariableList& vars = services::CardReportVariables();
    services::ClearReportVariables(vars);
    using TRows = db::TDataSet* (TLArCardFrm::*)();
    // The prefixes are the names reports know the rows by, so changing one here cuts off the
    // reports that use it.
    static const std::pair<const char*, TRows> kDetails[]
        = {{"Com", &Self::ComCDS}, {"Dates", &Self::DatesCDS}, {"Checks", &Self::ChecksCDS},
            {"Classification", &Self::ClassificationCDS}, {"Docs", &Self::DocCDS}, {"ArSubj", &Self::LArSubjCDS},
            {"Servitude", &Self::ArServitudeCDS}, {"ArObj", &Self::ArObjCDS}, {"ArObjFrom", &Self::ArObjFromCDS},
            {"LArSum", &Self::ArSumCDS}, {"UNachPlat", &Self::UNachPlatCDS}, {"Auction", &Self::AuctionCDS}};
    // A closed or empty dataset is passed as null, but its variable is still set, so the name
    // exists in each report.
    auto put = [&vars](const char* APrefix, db::TDataSet* ARows) {
        services::SetCardReportVariable(vars, ARows && ARows->Active() && !ARows->IsEmpty() ? ARows : nullptr,
            QString::fromLatin1(APrefix), QStringLiteral("ID"), Variant(int32_t(0)));
    };
    for (const auto& [prefix, rows] : kDetails)
        put(prefix, (this->*rows)());
    T_AuctionFrm* auction = AuctionFrm();
    // The bidders belong to the auction form and not to the card, so they are added apart from the
    // table above.
    put("AuctionBidder", auction ? auction->BidderCDS : nullptr);
}

void TLArCardFrm::PrintBtnClick()
{
    // Tested here and not left to the button, so a direct call also does nothing while printing is
    // hidden or disabled.
    if (!PrintBtn || PrintBtn->isHidden() || !PrintBtn->isEnabled() || IsDataSetEmpty(CDS))
        return;
    FillCardReportVariables();
    services::OpenReportsWindow(
        false, services::GetDataSetReestrID(CDS, Reestr()), CDS, QStringLiteral("ID"), false, false, false, false);
    // the documents a report made show at once
    if (DocFrm())
        CreateDocTab(true);
}

void TLArCardFrm::SyncZEREVCard()
{
    // The document system gets the saved contract: with changes pending, sending goes on only
    // after "Да" and a successful save.
    if (IsChangeCard()) {
        if (!Ask(QStringLiteral("Для связи с VADAZ необходимо сохранить текущие изменения!\r\nВыполнить сохранение "
                                "произведенных изменений?"),
                2)
            || !Save(false, false))
            return;
    }
    services::SendArendaUpdateToZEREV(CDS);
}

void TLArCardFrm::OfferZEREVSend()
{
    // Without services, without an exchange folder or without a contract there is nothing to
    // offer, and the user is not asked.
    if (!services::HasServices() || services::CheckSettings().ZEREVExchangeDirectory.isEmpty() || IsDataSetEmpty(CDS))
        return;
    const auto ask = [](const QString& AText) {
        return ui::MessageDlgButtons(
                   AText, ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2, QStringLiteral("Подтверждение"))
            == 1;
    };
    // sending is operation 81 of the register
    const auto maySend = [this] { return services::CheckReestrOperRight(CDS, Reestr(), 3, 81, false, false); };
    try {
        // A contract not linked yet gets its first sending offered only in state 2 or 21 and only
        // with exported documents. The right is tested before the question, so a user who may not
        // send is not asked.
        if (TextOf(CDS, "QADE_ID").isEmpty()) {
            const int state = IntOf(CDS, "SpState_ID");
            if ((state == 2 || state == 21) && services::HasZEREVExportedDocs(IntOf(CDS, "ID")) && maySend()
                && ask(QStringLiteral("Выполнить отправку документа в VADAZ?")))
                SyncZEREVCard();
            return;
        }
        // For a linked contract the values are collected afresh and compared with those taken when
        // the card opened or at the last offer.
        services::GetArDogValues(NewFieldsValueForZEREV, CDS, true);
        if (services::ZEREVFieldsChanged(OldFieldsValueForZEREV, NewFieldsValueForZEREV, CDS) && maySend()
            && ask(QStringLiteral("Изменены переданные в VADAZ данные!\r\nОтправить новые данные в VADAZ?")))
            services::SendArendaUpdateToZEREV(CDS);
        // Replaces the old values after a "Нет" too, so the same difference is not offered at the
        // next save. An exception skips this line, and the offer then comes again.
        OldFieldsValueForZEREV = NewFieldsValueForZEREV;
    } catch (const std::exception& e) {
        // the contract is saved; only the outside system was not reached
        ui::ShowErrorMsg(QString::fromUtf8(e.what()));
    }
}

void TLArCardFrm::ExportToGis(ui::TOrmelDataEditor* ACodeEditor)
{
    bool ok = false;
    // The code comes from the editor given, or from the current row when that editor is missing or
    // has no field; 0 means no contract and exports nothing.
    const int id = ACodeEditor && ACodeEditor->Field() ? ACodeEditor->Field()->AsInteger() : IntOf(CDS, "ID");
    if (id != 0)
        ok = ExportContractsToGis({id});
    Q_UNUSED(ok);
}

void TLArCardFrm::ShowOnCadastralMap()
{
    // the row's number, else the main plot's as the plots' book keeps it
    QString num = TextOf(CDS, "FullKNum");
    // The plots' book is asked only when the row has no number of its own; its first entry is
    // used. If both are empty, the map is opened with an empty number.
    if (num.trimmed().isEmpty())
        if (const QStringList l = ContractLandCadNums({IntOf(CDS, "ID")}); !l.isEmpty())
            num = l.front();
    CadastralMap().Open(num);
}

// Fills this land contract from a property-lease card: first the contract's fields, then the
// subjects, then the documents. The order counts, because the subjects' keys use the number and
// date just copied.
void TLArCardFrm::CopyFromArCard(services::ICard& AArCard)
{
    services::THourGlass hg;
    try {
        db::TDataSet* from = AArCard.CDS();
        if (!from || !from->Active() || from->IsEmpty())
            return;
        EditRow(CDS);
        // A field the source does not have is skipped and keeps its value here, while a field that
        // is present but null is copied as null.
        for (const char* f : {"DogNum", "DogDat", "UstRegNum", "UstRegDat", "BegDat", "DeliveryDat", "Osob", "EndReason", "Prim"})
            if (const db::TField* value = from->FindField(QString::fromLatin1(f)))
                Put(CDS, f, value->Value());
        const Variant id = CDS->FieldByName(QStringLiteral("ID")).Value();
        CreateArSubjTab(false);
        // The copied subjects take the number and date from this contract's row and not from the
        // source rows, so they agree with the contract they now belong to.
        CopyRows(AArCard.Detail(QStringLiteral("ArSubj")), LArSubjCDS(), QStringLiteral("ArSubj"),
            {{"Key_ID", Variant(int32_t(services::GetArDogID(CDS)))}, {"Arenda_ID", id},
                {"DogNum", CDS->FieldByName(QStringLiteral("DogNum")).Value()},
                {"DogDat", CDS->FieldByName(QStringLiteral("DogDat")).Value()}});
        // the card's tenant follows its new subjects
        if (TArDetailForm* subjects = LArSubjFrm())
            subjects->MirrorToCard();
        // Documents need only the contract's ID as their key; their other fields come from the
        // source rows.
        CreateDocTab(false);
        CopyRows(AArCard.Detail(QStringLiteral("Docs")), DocCDS(), QStringLiteral("Docs"), {{"Key_ID", id}});
    } catch (const EAbort&) {
        // An EAbort goes on unchanged, so callers still recognise a silent stop; other exceptions
        // are wrapped with words saying which operation failed.
        throw;
    } catch (const std::exception& e) {
        throw EOrmelError(
            QStringLiteral("Ошибка при копировании данных из договора имущества!\r\n") + QString::fromUtf8(e.what()));
    }
}

void TLArCardFrm::CreateLNachPlatTab(bool ReInit)
{
    CreatePageOf(LNachPlatTab, ReInit);
}

} // namespace ormel::client::leases
