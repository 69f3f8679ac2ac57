// The pages of both contract cards: each page's detail forms made when it is first shown and kept for the
// card's life, the pages and editors of a contract kind and register, the rights that reassign the contract,
// the control states after a change of mode, and the editors the rules show, check and focus.
#include "client/leases/ArCardForm.h"

#include "client/datamodule/OwningWindows.h"
#include "client/forms/CardOperationHooks.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/SubFormRows.h"
#include "client/leases/ArCardAdapter.h"
#include "client/leases/ArCardHelpers.h"
#include "client/leases/ArDetailForms.h"
#include "client/leases/ArObjExpressForm.h"
#include "client/leases/ArSubjExpressForm.h"
#include "client/leases/ArendaCardForm.h"
#include "client/leases/DogAuctionInfoForm.h"
#include "client/leases/_ArFormulaForm.h"
#include "client/leases/_AuctionForm.h"
#include "client/services/core/ConstEditors.h"
#include "client/services/core/Constants.h"
#include "client/services/core/KBKLists.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace ormel::client::leases {

namespace {

using forms::IntOf;
using forms::TextOf;

using namespace forms;
using namespace arcard;

// The pages' detail forms: the page (or payments sub-page), the panel its form lives in, the form's alias.
struct TPageForm {
    // Page and Panel are pointers to members rather than widgets, so one constant table serves
    // every card: this->*f.Page gives the widget of the card at hand.
    QWidget* TArCardFrm::*Page;
    QWidget* TArCardFrm::*Panel;
    const char* Alias;
};
// A page may have several rows, as KoefTab and ArObjTab have two and OtherTab three; its forms are
// made in row order. An alias may also repeat: UNachPlat stands under both UNachPlatTab and
// LNachPlatTab.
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
    // QTabWidget keeps its pages in an inner stacked widget, so the tabs are the page's
    // grandparent. A null page, or one that lies in no tab widget, counts as not shown. The answer
    // is about the tab being visible, not about its being the current one.
    QWidget* stack = APage ? APage->parentWidget() : nullptr;
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    const int index = tabs ? tabs->indexOf(APage) : -1;
    return index >= 0 && tabs->isTabVisible(index);
}

// Hiding a tab leaves the page at its index in the tab widget, so detail forms already made on it
// survive and come back with the tab.
void SetPageShown(QWidget* APage, bool AShown)
{
    QWidget* stack = APage ? APage->parentWidget() : nullptr;
    if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr)
        tabs->setTabVisible(tabs->indexOf(APage), AShown);
}

} // namespace

// Makes the forms of the page now in front. A container page hands over to the current page of its
// own tabs first, because the forms are listed under the inner pages.
void TArCardFrm::CreateCurrentPage()
{
    QWidget* page = PageControl->currentWidget();
    if (page == MainPlatTab && PlatPageControl)
        page = PlatPageControl->currentWidget();
    if (page == MainArSumTab && ArSumPageControl)
        page = ArSumPageControl->currentWidget();
    // The IskTab and NPTab pages have no rows in kPageForms; they are filled by their own methods,
    // and CreatePageOf below then finds nothing to do for them.
    if (page == IskTab)
        CreateIskTab(false);
    if (page == NPTab)
        CreateNPTab();
    CreatePageOf(page, false);
}

// Fills the claims page through a docking panel instead of the page table. With ReInit it only
// refreshes a panel that exists: a list the user has not opened yet stays unmade until its page is
// shown.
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
    // The first pass lets the dock panel make its form; later passes run Init on the embedded form
    // again, so it takes up the card's present record and mode. An embedded form without the
    // detail interface is left as it is.
    if (!FIskPanel->Inited())
        DoInitDockPanel(FIskPanel);
    else if (auto* d = dynamic_cast<ui::IOrmelDetailForm*>(FIskPanel->EmbeddedForm()))
        d->Init(*this, FIskPanel->Alias());
}

// Tells whether the page has a row in the table with an existing panel. True does not mean a form
// was made: CreatePage may still decline, for instance when the tab is hidden.
bool TArCardFrm::CreatePageOf(QWidget* APage, bool AReInit)
{
    if (!APage)
        return false;
    bool found = false;
    // The loop runs on after a match, since the other forms of the same page have rows of their
    // own.
    for (const TPageForm& f : kPageForms)
        if (this->*f.Page == APage && this->*f.Panel) {
            CreatePage(APage, this->*f.Panel, QString::fromLatin1(f.Alias), AReInit);
            found = true;
        }
    if (APage == ArObjTab)
        SetObjTabCaption();
    return found;
}

// Makes or refreshes one form. Without AReInit the form is made or initialised again; with AReInit
// only a panel already built is touched, so re-initialising the card does not build pages nobody
// has opened.
void TArCardFrm::CreatePage(QWidget* APage, QWidget* APanel, const QString& AAlias, bool AReInit)
{
    // isVisibleTo asks whether the panel would show if the page did. A panel hidden for lack of a
    // right is thus skipped, while one on a page in the background is not, as it would be with
    // isVisible.
    if (!PageShown(APage) || !APanel->isVisibleTo(APage))
        return;
    // The panel's Tag property is the mark that its form exists. Before the first build the
    // property is missing and reads as 0.
    const bool built = APanel->property("Tag").toInt() == 1;
    if (built || !AReInit) {
        services::THourGlass hg;
        ui::TOrmelCustomForm* form = InitPageForm(AAlias, AReInit, APanel);
        KeepPageForm(AAlias, form);
        // The mark is set only once there is a form. If none came back, Tag stays unset and the
        // next showing of the page tries again.
        if (form && !built) {
            form->show();
            APanel->setProperty("Tag", 1);
        }
    }
}

// The first showing of a page uses the card's own mode. When a card in mode 4, the copy,
// re-initialises, its forms get mode 2 instead; mode 2 stays 2 and mode 1 stays 1. The alias plays
// no part here.
int TArCardFrm::DetailFormMode(const QString&, bool AReInit)
{
    return AReInit && Mode() == 4 ? 2 : Mode();
}

ui::TOrmelCustomForm* TArCardFrm::InitPageForm(const QString& AAlias, bool AReInit, QWidget* APanel)
{
    // the forms read their mode from the card while they initialise; a page one of them makes meanwhile works
    // its mode out from the card's own
    auto& properties = OrmelProperties();
    // Puts both modes back on every way out, the early return and an exception included. Shown and
    // Own are copied before anything is changed, while OwnOf refers to the member itself, so
    // nested calls unwind one level at a time.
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
    // A non-zero FOwnMode means another form is initialising right now and properties.Mode holds
    // that form's mode. Example: a card in mode 4 re-initialises, so the outer call sets FOwnMode
    // to 4 and the mode to 2. A page made meanwhile first goes back to 4 here and works out its
    // own mode from that; on return the outer form finds 2 again.
    if (FOwnMode != 0)
        properties.Mode = FOwnMode;
    const int own = properties.Mode;
    const int mode = DetailFormMode(AAlias, AReInit);
    // a form that keeps the copy's mode while the card re-initialises copies the rows as on its first showing;
    // the forms count a re-initialised copy as an edit themselves
    const bool asShown = AReInit && mode == 4;
    // In this case the form is initialised as if first shown, which would create a missing one, so
    // a form not made yet is left for its page's first showing.
    if (asShown && !PageForm(AAlias))
        return nullptr;
    FOwnMode = own;
    properties.Mode = mode;
    // CreateSubForm must run while properties.Mode holds the form's mode, as the old value returns
    // when this method ends. With asShown it is told false, so the form goes through its first
    // initialisation again.
    return CreateSubForm(AAlias, AReInit && !asShown, APanel);
}

namespace {
using TKeptForm = QPointer<ui::TOrmelCustomForm> TArCardFrm::*;
}

// Files the form under its alias. Four forms have members of their own class, filled by
// dynamic_cast, which gives null if the form is of another class. A null form changes nothing, so
// an earlier one stays on file.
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

// Gives the member that holds the form of an alias, or null for an alias kept elsewhere. UNachPlat
// serves two pages, so its member holds whichever of their forms was filed last.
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

// The counterpart of KeepPageForm: an alias with a member is answered from that member, and the
// rest, such as Docs or ArSubj, from the card's sub-forms. A form not made yet gives null, so
// callers must check.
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
    // These members are QPointers, which turn null by themselves when the form is destroyed.
    if (const TKeptForm form = KeptForm(AAlias))
        return (this->*form).data();
    return SubForm(AAlias);
}

// This and the methods after it are entries for one page each. They all obey the rules of
// CreatePage: false makes the page's forms if need be, true refreshes only those already made, and
// a page whose tab is hidden is passed over.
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

// Covers UNachPlatTab alone; LNachPlatTab has the same alias but is a page of its own.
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

// Makes two forms, the coefficients and then the formula, each in its own panel.
void TArCardFrm::CreateKoefTab(bool ReInit)
{
    CreatePageOf(KoefTab, ReInit);
}

void TArCardFrm::CreatePoluchTab(bool ReInit)
{
    CreatePageOf(PoluchTab, ReInit);
}

// Up to three forms: those whose panel RefreshDetailPages has hidden are skipped.
void TArCardFrm::CreateOtherTab(bool ReInit)
{
    CreatePageOf(OtherTab, ReInit);
}

void TArCardFrm::CreateAuctionTab(bool ReInit)
{
    CreatePageOf(AuctionTab, ReInit);
}

// Decides which tabs and panels show. It reads FIsMena, IsWithFrom and UNPReestr, so
// AfterReInitCanCard must set these for the current record before calling it. It makes no forms.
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
    // The tab shows if any one of the three rights is there; the panels are then hidden one by
    // one. CreatePage checks the panel as well, so a form without its view right is not made even
    // though the tab is open.
    SetPageShown(OtherTab, classification || checks || dates);
    for (const auto& [panel, shown] :
        {std::pair {ClassificationPanel, classification}, std::pair {ChecksPanel, checks}, std::pair {DatesPanel, dates}})
        if (panel && panel->isHidden() == shown)
            panel->setVisible(shown);
    SetPageShown(AuctionTab, ordinary && view("Auction"));
    // the claims page only where the claims register is in the program
    SetPageShown(IskTab, forms::DetailFormClassRegistered(QStringLiteral("TIskSpisFrm")) && view("Isk"));
    const bool recipients = !services::SystemConsts().Flag(QStringLiteral("HidePoluch")) && view("Poluch");
    // UNPReestr is 0 for contract kinds without money, and such kinds have no accruals page.
    const bool accruals = UNPReestr != 0 && view("UNachPlat");
    SetPageShown(PoluchTab, recipients);
    SetPageShown(UNachPlatTab, accruals);
    SetPageShown(LNachPlatTab, accruals);
    if (PlatPageControl)
        PlatPageControl->tabBar()->setVisible(recipients);
    // The container page needs something to show inside it, and a contract without money loses it
    // whatever the rights say.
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
    // A positive right is not enough here: the page also needs a base month formula set in the
    // system constants, and pledge contracts go without it.
    SetPageShown(BaseMonthSumTab, !pledge && sums && services::SystemConsts().BaseMonthSumFormula != 0);
    SetPageShown(ArFullBegSumTab, !pledge && view("ArNPSum") && IntOf(CDS, "IsDopSogl") != 1);
    const bool penalty = !pledge && !IsWithoutMoneyDog() && rates && view("PenjaK");
    SetPageShown(PenjaKTab, penalty);
    SetPageShown(UVKTab, penalty);
    // the credits of registers 113 and 164, to whom may see them
    SetPageShown(ArCreditSumTab, (AReestr == 113 || AReestr == 164) && view("ArCreditSum"));
    // Reads back the tabs set above, so it must come after them. The base month and UVK pages need
    // no term of their own: the first shows only where ArSumTab does, the second exactly where
    // PenjaKTab does.
    SetPageShown(MainArSumTab, PageShown(ArSumTab) || PageShown(PenjaKTab) || PageShown(ArFullBegSumTab));
    SetPageShown(NPTab, NPPageAllowed(AReestr));
}

// With three objects the caption ends in (3). A contract with objects on both sides gets the plain
// word, as one number would not tell which list it counts.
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
// Names are compared exactly, letter case included. Some end in an underscore and some do not, so
// a new row must be spelled just as the rules ask for it.
constexpr TDetailField kDetailFields[] = {{"CardLockCDS", "CardLock"}, {"ArObjCDS_", "ArObj"}, {"ArObjFromCDS_", "ArObjFrom"},
    {"DocCDS_", "Docs"}, {"ComCDS_", "Com"}, {"DatesCDS_", "Dates"}, {"ChecksCDS_", "Checks"}, {"DogChecksCDS_", "DogChecks"},
    {"ClassificationCDS_", "Classification"}, {"AuctionCDS_", "Auction"}, {"KCDS_", "Koef"}, {"ArSubjCDS_", "ArSubj"},
    {"ArServitudeCDS", "ArServitude"}, {"ArFormulaCDS", "ArFormula"}, {"ArSumCDS_", "ArSum"}, {"ArBaseMSCDS", "ArBaseMS"},
    {"ArCreditSumCDS", "ArCreditSum"}, {"PenjaKCDS_", "PenjaK"}, {"UVKCDS_", "UVK"}, {"PoluchCDS_", "Poluch"},
    {"UNachPlatCDS_", "UNachPlat"}, {"UNPThremeCDS", "UNPThreme"}, {"FilesCDS_", "Files"}, {"IskCDS", "Isk"},
    {"UserOperCDS_", "UserOper"}};

} // namespace

// A listed name is turned into its alias and answered by DetailDataSet; any other name goes on to
// the base card.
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

// The number comes from the ObjCount field of the card's row, not from counting the objects' rows,
// so it is available before the objects page is opened. A missing or closed dataset, or one
// without the field, gives 0.
int TArCardFrm::GetObjCount()
{
    return CDS && CDS->Active() && CDS->FindField(QStringLiteral("ObjCount")) ? IntOf(CDS, "ObjCount") : 0;
}

// Sets the wording and the main page for the kind of contract. It runs on every re-initialisation
// and sets both variants each time, so nothing is left over from the record shown before.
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
    // The three conditions below exclude one another as long as the tax and pledge queries differ,
    // so one main page is visible: NPMainTab for tax, ZalogMainTab for pledge, MainTab for the
    // rest.
    const int tax = Table().TaxQuery, pledge = Table().PledgeQuery;
    PageControl->setTabVisible(np, FSysQueryID == tax);
    PageControl->setTabVisible(zalog, FSysQueryID == pledge);
    PageControl->setTabVisible(main, FSysQueryID != tax && FSysQueryID != pledge);
}

// Shows or hides the period's editors in two steps: the list of registers without a period end
// first, then the register whose begin date block is not shown.
void TArCardFrm::SetPeriodFieldsByReestr()
{
    const std::vector<int>& none = Table().NoPeriodEnd;
    const bool hide = std::find(none.begin(), none.end(), Reestr()) != none.end();
    for (QWidget* w : {YearsDBEdit, PlanEndDatDBEdit, DogPlanEndDatDbEdit, EndDatDBEdit, DogEndDatDBEdit})
        ShowWithLabel(Built(), w, !hide);
    for (QLabel* l : {YearsLabel, PlanEndDatLabel})
        if (l)
            l->setVisible(!hide);
    // This step must follow the loop above, which may just have shown the two end date editors
    // that are hidden again here. It never shows them itself, so the loop's hiding holds.
    const bool blockBegin = services::GetDataSetReestrID(CDS, Reestr()) != Table().NoBlockBegin;
    DogBegDatDbEdit->setVisible(blockBegin);
    if (!blockBegin) {
        DogPlanEndDatDbEdit->setVisible(false);
        DogEndDatDBEdit->setVisible(false);
    }
}

// The new parent is stored before the base method starts, so that whatever runs inside the
// re-initialisation can already read it.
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

// Asks only whether the contract's register knows reassignment at all, not whether this user may
// do it. Without a row the card's own register decides, and register 0 gives no.
bool TArCardFrm::ReassignRightsOffered() const
{
    const int reestr = HasRow(CDS) ? services::GetDataSetReestrID(CDS, Reestr()) : Reestr();
    return reestr != 0 && services::IsReassignRightsAllowed(reestr);
}

// Adds the user's right to the register's rule. Modes 1 and 7 are refused outright, as they are
// for the main edit right in AfterReInitCanCard. A copy, mode 4, is checked as mode 3; other modes
// are passed as they are.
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
    // Without the subjects' rows the wizard has nothing to work on, so the method leaves before
    // the flag is raised.
    db::TDataSet* subjects = DetailDataSet(QStringLiteral("ArSubj"));
    if (!subjects)
        return;
    IsAssignmentRightsWizard = true;
    // Lowers the flag however the wizard's call ends, by return or by exception; a flag left
    // standing would make the card look as if the wizard were still running.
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
    // Kept apart by kind because a button and an action may share a name. A push button is a
    // widget too and is entered in both Buttons and Widgets.
    QHash<QString, QObject*> Buttons, Actions, Widgets;
};

// Records all direct children before going deeper, which is what gives a parent's own children
// precedence. A child whose name is not wanted is skipped only in the first loop; the second still
// searches below it.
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

// Only the keys of ANames matter here, not the flags. The result holds plain pointers and owns
// nothing, so it should be used at once and not stored.
TNamedControls FindNamedControls(const QObject& AParent, const QHash<QString, bool>& ANames)
{
    TNamedControls r;
    CollectNamedControls(AParent, ANames, r);
    return r;
}

} // namespace

// Brings the whole card in line with its record and mode: lock, claims list, control states, and
// on a full re-initialisation the set of pages. The order matters, as later steps read members and
// button states set by earlier ones.
void TArCardFrm::AfterReInitCanCard(bool AFullReInit)
{
    CheckCardLock();
    // a claims list already built follows the card's record and mode
    CreateIskTab(true);
    db::TDataSet* ds = CDS;
    // A new row being inserted counts as a row although the dataset may still be empty.
    const bool hasRow = ds && ds->Active() && (!ds->IsEmpty() || ds->State() == db::dsInsert);
    if (AssignmentRightsBtn) {
        AssignmentRightsBtn->setVisible(ReassignRightsOffered());
        AssignmentRightsBtn->setEnabled(hasRow && MayReassignRights());
    }
    // Both flags must be fresh before RefreshDetailPages, IsWithoutMoneyDog and SetObjTabCaption,
    // which all read them.
    FIsMena = hasRow && services::IsMenaDog(ds);
    IsWithFrom = hasRow && services::IsMenaLikeDog(ds);
    const int reestr = RowReestr();
    forms::ICardRights& rights = forms::CardRights();
    const int mode = Mode();
    const int state = IntOf(ds, "SpState_ID");

    // Gathers all that the states depend on, so the rules themselves sit in ComputeArCardStates.
    // The lambdas refer to locals of this method, so the input must not outlive the call.
    TArCardStateInput in;
    in.Mode = mode;
    in.MainEditRight = mode != 1 && mode != 7 && rights.TableRight(*this, QStringLiteral("Main"), mode);
    in.MayChangeState = rights.StateRight(*this);
    // Staying in the present state needs no right: with state 5, asking about 5 is true at once,
    // and only another state goes to the rights check.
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

    // Editable says the opposite of read-only, hence the negation. Names without an editor on this
    // card are passed over, so the states may name editors of either card.
    for (auto it = FStates.Editable.constBegin(); it != FStates.Editable.constEnd(); ++it)
        if (auto* e = dynamic_cast<ui::TOrmelDataEditor*>(Built().Find(it.key())))
            e->SetReadOnly(!it.value());
    // The search covers the names in Enabled only. The Visible loop below uses the same result, so
    // a button's name must be in Enabled too for its visibility to be applied.
    const TNamedControls controls = FindNamedControls(*this, FStates.Enabled);
    // One control is set per name: the button if there is one, else the action, else any other
    // widget.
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
    // Actions copy the state of their buttons, so this must come after the loop that enables the
    // buttons.
    const std::pair<QAction*, QPushButton*> follow[]
        = {{ActionEdit, EditBtn}, {ActionAdd, AddBtn}, {ActionAddAs, AddAsBtn}, {ActionPrint, PrintBtn}, {ActionSave, SaveBtn}};
    for (const auto& [a, b] : follow)
        a->setEnabled(b->isEnabled());
    IsClosedLabel->setVisible(in.Closed);

    if (AFullReInit) {
        // A contract without a register is treated as one of register 115 here. UNPReestr is
        // worked out from that and must be ready before RefreshDetailPages, where 0 removes the
        // accruals pages.
        UNPMainReestr = reestr != 0 ? reestr : 115;
        UNPReestr = services::IsArDogTypeWithoutMoney(UNPMainReestr) ? 0 : services::GetUNPReestrForArDogType(UNPMainReestr);
        PeriodBox->setVisible(!FIsMena && reestr != 133 && reestr != 186);
        // isHidden gives the flag just set on PeriodBox. isVisible would also be false while the
        // card or page is not on screen, and would hide these panels with it.
        DescriptPanel->setVisible(!PeriodBox->isHidden());
        EndReasonPanel->setVisible(!PeriodBox->isHidden());
        RefreshDetailPages(reestr);
        // the parties' and objects' pages: their view right, the kind's own hiding, not on tax-potential cards
        const auto hides = services::ReadRows(KindPagesRead(reestr));
        // Column 0 of the row speaks for the parties' page and column 1 for the objects' page. A
        // kind without a row hides neither.
        auto hidden = [&](int AIndex) { return !hides->IsEmpty() && hides->Fields()[AIndex]->AsString() == QLatin1String("Y"); };
        PageControl->setTabVisible(PageControl->indexOf(ArSubjTab),
            rights.TableRight(*this, QStringLiteral("ArSubj"), 1) && !hidden(0) && FSysQueryID != Table().TaxQuery);
        // The express panels follow the view right alone; the kind's hiding and the tax-potential
        // test apply to the tab, not to them.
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

// An exchange contract counts as one without money whatever its register says. It relies on
// FIsMena being set for the current record.
bool TArCardFrm::IsWithoutMoneyDog()
{
    return FIsMena || services::IsArDogTypeWithoutMoney(Reestr());
}

// Looks at direct pages of PageControl only: an unknown name, or a sub-page inside the payments or
// sums page, gives false.
bool TArCardFrm::PageVisible(const QString& APage) const
{
    auto* page = APage.isEmpty() ? MainTab : findChild<QWidget*>(APage);
    const int i = page ? PageControl->indexOf(page) : -1;
    return i >= 0 && PageControl->isTabVisible(i);
}

void TArCardFrm::ShowPage(const QString& APage)
{
    if (APage.isEmpty() || APage == QLatin1String("MainTab")) {
        // MainTab is hidden on tax-potential and pledge cards, so a request for it goes to the
        // main page that the kind has, matching ApplyContractKindLayout.
        QWidget* first = FSysQueryID == Table().TaxQuery ? NPMainTab
            : FSysQueryID == Table().PledgeQuery         ? ZalogMainTab
                                                         : MainTab;
        PageControl->setCurrentWidget(first);
        return;
    }
    // An unknown name, or a page that is not directly in PageControl, leaves the current page as
    // it is.
    if (auto* page = findChild<QWidget*>(APage); page && PageControl->indexOf(page) >= 0)
        PageControl->setCurrentWidget(page);
}

namespace {

// The editor of a field on the visible main page (the rules name editors by their field).
ui::TOrmelDataEditor* EditorOfField(const TArCardFrm& ACard, const QString& AName)
{
    // A component of that very name wins; only then is the name taken as a data field, compared
    // without regard to case.
    if (auto* e = dynamic_cast<ui::TOrmelDataEditor*>(ACard.Built().Find(AName)))
        return e;
    ui::TOrmelDataEditor* any = nullptr;
    for (const TBuiltComponent& c : ACard.Built().Components)
        if (auto* e = dynamic_cast<ui::TOrmelDataEditor*>(c.Widget);
            e && e->DataField().compare(AName, Qt::CaseInsensitive) == 0) {
            // Several editors may show one field, for instance on different main pages. The one
            // visible on the current page is preferred, so that focus and checks concern what the
            // user sees.
            if (e->isVisibleTo(const_cast<TArCardFrm*>(&ACard)) && ACard.PageControl->currentWidget()->isAncestorOf(e))
                return e;
            // The first match is kept as a fallback, so a field whose editors are all on other
            // pages is still found.
            if (!any)
                any = e;
        }
    return any;
}

} // namespace

// isHidden is the editor's own flag, so an editor on a page in the background still counts as
// visible. A field with no editor gives false.
bool TArCardFrm::EditorVisible(const QString& AName) const
{
    ui::TOrmelDataEditor* e = EditorOfField(*this, AName);
    return e && !e->isHidden();
}

// A field with no editor gives false, so this answer alone does not prove that the field can be
// edited.
bool TArCardFrm::EditorReadOnly(const QString& AName) const
{
    ui::TOrmelDataEditor* e = EditorOfField(*this, AName);
    return e && e->ReadOnly();
}

// The page that holds the editor is brought to the front first, since an editor on a hidden page
// cannot take the keyboard. The climb goes through all parents but only pages of PageControl are
// switched, not tabs nested inside them.
void TArCardFrm::FocusEditor(const QString& AName)
{
    if (ui::TOrmelDataEditor* e = EditorOfField(*this, AName)) {
        for (QWidget* p = e->parentWidget(); p; p = p->parentWidget())
            if (PageControl->indexOf(p) >= 0)
                PageControl->setCurrentWidget(p);
        e->setFocus();
    }
}

} // namespace ormel::client::leases
