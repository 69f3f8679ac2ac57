/*
 * Runs the card of one building: its own fields and addresses on the main tab, its premises,
 * owners, documents and attribute groups as embedded forms on the other tabs. Init checks the
 * user's right and passes the record to the card skeleton; AfterInit then sets the buttons, embeds
 * the address form and shows the current tab. The form of any other tab is made when that tab is
 * first shown, kept in FTabForms by alias, and initialised again whenever the record or mode
 * changes. A tab change first posts pending detail edits and is undone if that fails. Save needs a
 * main address, applies the updates, and only then copies that address into the building's row.
 */
#include "client/objects/BuildCardForm.h"

#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/WindowRegistration.h"
#include "client/objects/AppartSpisForm.h"
#include "client/objects/CardAddress.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/DateTime.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace ormel::client::objects {

ORMEL_REGISTER_WINDOW_ENTRY(TBuildCardFrm, "Init", &TBuildCardFrm::Init);
ORMEL_REGISTER_CARD_CLASS(TBuildCardFrm);

namespace {

using Self = TBuildCardFrm;
using namespace forms;

// Only the exact text "Y" switches a setting on; "y" or "Yes" counts as off.
bool ConstYes(const char* AName)
{
    return services::ReadConstValue(QString::fromLatin1(AName), QStringLiteral("N"), true) == QLatin1String("Y");
}

// The sub-forms of the tabs: the alias, the panel it is made in, its tab, its class (empty: by the settings)
// and the part of the register whose view right shows it.
struct TTabForm {
    // Serves three lookups at once: the key in FTabForms, the name given to the embedded form, and
    // the part name in the rights check. Changing it in one role changes the others.
    const char* Alias;
    // Pointers to members, so one constant table serves every card; each use resolves them with
    // this->*.
    QWidget* TBuildCardFrm::*Panel;
    QWidget* TBuildCardFrm::*Tab;
    // Null sends ShowTabForm to OwnersFormClass() whatever the alias is, so a second entry without
    // a class would also get the owners form.
    const char* Class;
};

// The premises are not in this table: ShowObjTab handles them, and ApplyPartRights therefore
// leaves their tab alone. The address form is also handled separately, because it sits in a group
// box on the main tab.
const TTabForm kTabForms[] = {
    {"Docs", &Self::DocGDFormDisplay, &Self::DocTab, "T_DocFrm"},
    {"Owners", &Self::OwnerGDFormDisplay, &Self::OwnersTab, nullptr},
    {"Koef", &Self::KGDFormDisplay, &Self::KTab, "T_KFrm"},
    {"Blago", &Self::BlagoGDFormDisplay, &Self::BlagoTab, "T_BlagoFrm"},
    {"Cost", &Self::CostGDFormDisplay, &Self::CostTab, "T_CostFrm"},
    {"Code", &Self::CodeGDFormDisplay, &Self::CodeTab, "T_CodeFrm"},
    {"Checks", &Self::ChecksGDFormDisplay, &Self::ChecksTab, "T_ChecksFrm"},
    {"Dates", &Self::DatesGDFormDisplay, &Self::DatesTab, "T_DatesFrm"},
};

// The details whose pending edits a tab change posts (the premises list has none of its own).
const QStringList kPostedAliases
    = {QStringLiteral("Adr"), QStringLiteral("Docs"), QStringLiteral("Owners"), QStringLiteral("Koef"), QStringLiteral("Blago"),
        QStringLiteral("Cost"), QStringLiteral("Code"), QStringLiteral("Checks"), QStringLiteral("Dates")};

// The report variables' prefixes and the details they are read from.
const std::pair<const char*, const char*> kReportDetails[]
    = {{"Adr", "Adr"}, {"Docs", "Docs"}, {"Owners", "Owners"}, {"Koef", "Koef"}, {"PartsDesc", "Blago"}, {"Cost", "Cost"},
        {"Code", "Code"}, {"Obj", "Obj"}, {"Checks", "Checks"}, {"Dates", "Dates"}};

} // namespace

// Built once, on the first call, and shared by every card of the class, so nothing in it may
// depend on one card or its record.
const TCardDecl& TBuildCardFrm::Declaration()
{
    static const TCardDecl d = [] {
        TCardDecl c;
        c.StorageName = QStringLiteral("Карточка_адресного_объекта_ (здания)");
        c.MinWidth = 760;
        c.MinHeight = 520;
        c.MainTab = {
            Panel(ORMEL_MEMBER(Panel1), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(KodDBEdit), "ID", QStringLiteral("Код")).ReadOnly(),
                    Row(QStringLiteral("Категория"),
                        {
                            Field(ORMEL_MEMBER(KatBuildDBLEdit), "SpKatBuild_ID").List("SpKatBuildCDS_").WithStretch(1),
                            Field(ORMEL_MEMBER(KatBuildKDBEdit), "KatBuildK").ReadOnly(),
                            Button(ORMEL_MEMBER(KatBuildBtn), QStringLiteral("...")),
                        }),
                    Field(ORMEL_MEMBER(YearDBEdit), "Build_Year", QStringLiteral("Год постройки")),
                    Field(ORMEL_MEMBER(SDBEdit), "Total_S", QStringLiteral("Общая площадь")),
                    Field(ORMEL_MEMBER(KDBEdit), "K_Terr", QStringLiteral("Коэффициент зональности")),
                    Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
                }),
            Group(ORMEL_MEMBER(GroupBox1), QStringLiteral("Адреса здания"), TLayout::Vertical,
                {FormPanel(ORMEL_MEMBER(AdrGDFormDisplay)).WithStretch(1)}),
        };
        // Two of these pages hold a page control of their own, so a sub-form can sit one level
        // deeper than the outer tabs. ApplyPartRights, TabChanged and ShowCurrentTab each treat
        // KoefTab and PokazTab specially for that reason; another nested page control would need
        // the same in all three.
        c.Pages = {
            FormPage(ORMEL_MEMBER(ObjTab), QStringLiteral("Помещения"), ORMEL_MEMBER(ObjGDFormDisplay)),
            FormPage(ORMEL_MEMBER(OwnersTab), QStringLiteral("Субъекты права"), ORMEL_MEMBER(OwnerGDFormDisplay)),
            FormPage(ORMEL_MEMBER(DocTab), QStringLiteral("Документы"), ORMEL_MEMBER(DocGDFormDisplay)),
            Page(ORMEL_MEMBER(KoefTab), QStringLiteral("Характеристики"),
                {forms::PageControl(ORMEL_MEMBER(KoefPageControl),
                    {
                        FormPage(ORMEL_MEMBER(KTab), QStringLiteral("Коэффициенты"), ORMEL_MEMBER(KGDFormDisplay)),
                        FormPage(ORMEL_MEMBER(BlagoTab), QStringLiteral("Благоустройство"), ORMEL_MEMBER(BlagoGDFormDisplay)),
                        Page(ORMEL_MEMBER(StatusTab), QStringLiteral("Статусы"), {}),
                        Page(ORMEL_MEMBER(CommentTab), QStringLiteral("Особые замечания"), {}),
                    })}),
            Page(ORMEL_MEMBER(PokazTab), QStringLiteral("Показатели"),
                {forms::PageControl(ORMEL_MEMBER(PokazPageControl),
                    {
                        FormPage(
                            ORMEL_MEMBER(CostTab), QStringLiteral("Экономические показатели"), ORMEL_MEMBER(CostGDFormDisplay)),
                        FormPage(
                            ORMEL_MEMBER(CodeTab), QStringLiteral("Технические показатели"), ORMEL_MEMBER(CodeGDFormDisplay)),
                    })}),
            FormPage(ORMEL_MEMBER(ChecksTab), QStringLiteral("Признаки"), ORMEL_MEMBER(ChecksGDFormDisplay)),
            FormPage(ORMEL_MEMBER(DatesTab), QStringLiteral("События"), ORMEL_MEMBER(DatesGDFormDisplay)),
        };
        // a copy is another building: its own key, the user's database
        c.NotCopied = Names({"SpBase_ID", "LastAccess"});
        return c;
    }();
    return d;
}

TBuildCardFrm::TBuildCardFrm(QWidget* AParent)
    : TCardForm(Declaration(), AParent)
{
    // Has to come first: the buttons, editors and page controls used below are the ones the
    // declaration describes.
    BuildForm();
    setObjectName(QStringLiteral("BuildCardFrm"));
    Generator = QStringLiteral("Build");
    OrmelProperties().SetReestr(kReestr);
    setWindowTitle(QStringLiteral("Карточка адресного объекта/здания"));
    // the card's ground is the colour of controls that cannot be changed
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    actKatBuild = new QAction(QStringLiteral("Выбрать из справочника"), this);
    actKatBuild->setObjectName(QStringLiteral("actKatBuild"));
    KatBuildBtn->setToolTip(actKatBuild->text());
    QObject::connect(actKatBuild, &QAction::triggered, this, [this] { actKatBuildExecute(); });
    QObject::connect(KatBuildBtn, &QPushButton::clicked, actKatBuild, &QAction::trigger);
    // Keeps the button in step with the action, whichever code enables or disables the action.
    QObject::connect(actKatBuild, &QAction::changed, KatBuildBtn, [this] { KatBuildBtn->setEnabled(actKatBuild->isEnabled()); });

    if (auto* spin = qobject_cast<QSpinBox*>(YearDBEdit->InnerWidget()))
        spin->setRange(kYearMin, kYearMax);
    // Focus-out is delivered to the inner widget that has the focus, not to YearDBEdit around it,
    // so the filter goes on all its descendants. Widgets added to the editor later would not be
    // watched.
    for (QWidget* w : YearDBEdit->findChildren<QWidget*>())
        w->installEventFilter(this);

    for (QTabWidget* pages : {static_cast<QTabWidget*>(PageControl), static_cast<QTabWidget*>(KoefPageControl),
             static_cast<QTabWidget*>(PokazPageControl)}) {
        // The page is set before the signal is connected, so TabChanged does not run during
        // construction. FTabIndex then holds, for each page control, the last page whose change
        // was accepted.
        pages->setCurrentIndex(0);
        FTabIndex.insert(pages, 0);
        QObject::connect(pages, &QTabWidget::currentChanged, this, [this, pages](int AIndex) { TabChanged(pages, AIndex); });
    }
    // Both pages are declared without content, so their tabs stay hidden.
    KoefPageControl->setTabVisible(KoefPageControl->indexOf(StatusTab), false);
    KoefPageControl->setTabVisible(KoefPageControl->indexOf(CommentTab), false);
}

TBuildCardFrm::~TBuildCardFrm()
{
    // the premises list and the sub-forms go before the datasets the card frees
    delete FObjFrm.data();
    // A QPointer turns null when its form is destroyed elsewhere, and deleting null does nothing,
    // so no form is freed twice.
    for (const QPointer<ui::TOrmelCustomForm>& f : std::as_const(FTabForms))
        delete f.data();
}

// The first setting wins: with both UseFIASAdr and WithAdrEx on, the class is T_AdrFIASFrm.
QString TBuildCardFrm::AdrFormClass()
{
    if (ConstYes("UseFIASAdr"))
        return QStringLiteral("T_AdrFIASFrm");
    if (ConstYes("WithAdrEx"))
        return QStringLiteral("T_AdrExFrm");
    return QStringLiteral("T_AdrFrm");
}

QString TBuildCardFrm::OwnersFormClass()
{
    return ConstYes("OldKazna") ? QStringLiteral("T_OwnerFrm") : QStringLiteral("T_OwnerKaznaFrm");
}

// Used to open the card and also, through SwitchMode and CancelBtnClick, to change the mode on the
// same dataset, so it must stand repeated calls. False means the card did not initialise. Mode 7
// skips the rights check here.
bool TBuildCardFrm::Init(db::TDataSet* MainCDS, int Mode, bool ShowButtons)
{
    CDS = MainCDS;
    // the right of the mode on the buildings register; its message says why nothing opens
    if (Mode != 7 && !services::CheckReestrOperRight(MainCDS, kReestr, Mode, -1, true, false))
        return false;
    TCardInit init;
    init.CDS = MainCDS;
    init.Reestr = kReestr;
    init.Mode = Mode;
    init.ShowButtons = ShowButtons;
    OldCDSID = 0;
    // Read before InitCard, so the test below uses the state as it was on entry.
    const bool first = FirstInit();
    // a card without a new key (the generator's message was shown) does not open
    if (!InitCard(init))
        return false;
    // The height of the hidden button panel is taken off once only: a form 600 high with a panel
    // of 40 becomes 560. Without the first-time test each mode change would shrink the window
    // again.
    if (!ShowButtons && first)
        resize(width(), std::max(0, height() - BtnPanel->sizeHint().height()));
    return true;
}

QString TBuildCardFrm::CardCaption() const
{
    switch (Mode()) {
    case 2: return QStringLiteral("Изменение атрибутов адресного объекта/здания");
    case 3:
    case 4: return QStringLiteral("Добавление здания");
    default: return QStringLiteral("Карточка адресного объекта/здания");
    }
}

// Fills the starting values of an added building. The database key is set for a copy as well,
// because the declaration keeps it from being copied; the year, area and coefficient defaults are
// for mode 3 alone.
void TBuildCardFrm::InitNewRecord()
{
    // A field the dataset lacks is skipped without an error.
    auto set = [this](const char* AField, const Variant& AValue) {
        if (db::TField* f = CDS->FindField(QString::fromLatin1(AField)))
            f->SetValue(AValue);
    };
    set("SpBase_ID", Variant(int32_t(services::Services().UserBaseID)));
    if (Mode() != 3)
        return; // a copy takes the source's values
    set("Build_Year", Variant(int32_t(QDate::currentDate().year())));
    set("Total_S", Variant(0.0));
    set("K_Terr", Variant(0.0));
}

void TBuildCardFrm::ApplyPartRights()
{
    // each part of the building is shown when the user may view it; a tab follows its panel
    auto may = [this](const char* APart) {
        bool perRecord = false;
        return services::CheckUserRights(CDS, kReestr, 1, QString::fromLatin1(APart), -1, true, perRecord, false);
    };
    // The addresses have no tab of their own, so the group box carries the right; InitAdrForm
    // later tests whether it is hidden.
    GroupBox1->setVisible(may("Adr"));
    for (const TTabForm& t : kTabForms) {
        const bool shown = may(t.Alias);
        (this->*t.Panel)->setVisible(shown);
        QWidget* tab = this->*t.Tab;
        // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
        // grandparent. This finds the right one for outer and nested pages alike.
        if (auto* pages = qobject_cast<QTabWidget*>(tab->parentWidget() ? tab->parentWidget()->parentWidget() : nullptr))
            pages->setTabVisible(pages->indexOf(tab), shown);
    }
    // Must follow the loop, since it reads the inner tabs' visibility set there. The outer tab
    // stays while at least one inner page is allowed: with "Koef" refused and "Blago" granted,
    // KoefTab remains and shows only the second.
    PageControl->setTabVisible(PageControl->indexOf(KoefTab),
        KoefPageControl->isTabVisible(KoefPageControl->indexOf(KTab))
            || KoefPageControl->isTabVisible(KoefPageControl->indexOf(BlagoTab)));
    PageControl->setTabVisible(PageControl->indexOf(PokazTab),
        PokazPageControl->isTabVisible(PokazPageControl->indexOf(CostTab))
            || PokazPageControl->isTabVisible(PokazPageControl->indexOf(CodeTab)));
}

void TBuildCardFrm::AfterInit()
{
    // Comes before the forms are made, because InitAdrForm and ShowCurrentTab skip panels hidden
    // here. Later mode changes keep the visibility decided the first time.
    if (FirstInit())
        ApplyPartRights();
    const int mode = Mode();
    // The category button follows the year editor: if that one may not be edited, the category
    // cannot be chosen either.
    const bool edit = IsEditMode() && ComponentEditable(QStringLiteral("YearDBEdit"));
    actKatBuild->setEnabled(edit);
    KatBuildBtn->setEnabled(edit);
    // The button's state is also what CanClose passes on, so disabling it in the view modes
    // affects the question on closing as well.
    if (mode == 1 || mode == 7)
        SaveBtn->setEnabled(false);
    CancelBtn->setEnabled(SaveBtn->isEnabled());
    InitAdrForm();
    // the forms already made follow the card's record and mode
    for (auto it = FTabForms.cbegin(); it != FTabForms.cend(); ++it)
        if (auto* d = dynamic_cast<ui::IOrmelDetailForm*>(it.value().data()))
            d->Init(*this, it.key());
    // Last, because the loop above reaches only forms that exist; this makes the current tab's
    // form if it is not there yet.
    ShowCurrentTab();
}

void TBuildCardFrm::InitAdrForm()
{
    // isHidden() is true only after an explicit hide. isVisible() would also be false while the
    // card itself is not on screen yet, and the address form would then be left out for users who
    // may see it.
    if (GroupBox1->isHidden())
        return;
    ui::TOrmelCustomForm* form = FTabForms.value(QStringLiteral("Adr")).data();
    if (!form) {
        form = EmbedDetailFormOf(AdrFormClass(), QStringLiteral("Adr"), AdrGDFormDisplay, this);
        form->show();
        AdrGDFormDisplay->setProperty("Tag", 1);
        FTabForms.insert(QStringLiteral("Adr"), form);
        if (auto* d = dynamic_cast<ui::IOrmelDetailForm*>(form))
            d->Init(*this, QStringLiteral("Adr"));
    }
    // Read again on every initialisation, not only when the form is made, so it follows a change
    // of record.
    OsnAdr = CardMainAddress(*this);
}

// Posts only details that are open and being edited or inserted; an alias without a dataset is
// passed over. The first failure shows its message and ends the loop: details posted before it
// stay posted, those after it are not tried.
bool TBuildCardFrm::PostDetails(const QStringList& AAliases)
{
    try {
        for (const QString& alias : AAliases)
            if (db::TDataSet* d = DetailDataSet(alias);
                d && d->Active() && (d->State() == db::dsEdit || d->State() == db::dsInsert))
                d->Post();
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void TBuildCardFrm::TabChanged(QTabWidget* APages, int AIndex)
{
    // Going back below emits the same signal; without the guard the failing post would run again
    // and repeat its message.
    if (FTabGuard)
        return;
    // A change among the outer tabs posts all the listed details, a change inside a nested control
    // only the two it holds.
    QStringList posted = kPostedAliases;
    if (APages == KoefPageControl)
        posted = {QStringLiteral("Koef"), QStringLiteral("Blago")};
    else if (APages == PokazPageControl)
        posted = {QStringLiteral("Cost"), QStringLiteral("Code")};
    // The signal arrives when the page has already changed, so a failed post has to move it back.
    // Going from page 1 to page 3 with a rejected edit, FTabIndex still says 1 and that page
    // returns; only an accepted change stores 3.
    if (!PostDetails(posted)) {
        // the edits could not be posted: the user stays where the edits are
        FTabGuard = true;
        APages->setCurrentIndex(FTabIndex.value(APages));
        FTabGuard = false;
        return;
    }
    FTabIndex.insert(APages, AIndex);
    ShowCurrentTab();
}

// Finds the innermost current page and makes sure its form exists. The main tab matches nothing
// here, so for it nothing happens.
void TBuildCardFrm::ShowCurrentTab()
{
    if (!CDS)
        return;
    QWidget* page = PageControl->currentWidget();
    if (page == KoefTab)
        page = KoefPageControl->currentWidget();
    else if (page == PokazTab)
        page = PokazPageControl->currentWidget();
    if (page == ObjTab) {
        ShowObjTab();
        return;
    }
    // isVisibleTo() asks whether the panel would show if the card did, so it also works before the
    // card is on screen. A panel hidden by the rights fails the test and its form is never made.
    for (const TTabForm& t : kTabForms)
        if (this->*t.Tab == page && (this->*t.Panel)->isVisibleTo(this))
            ShowTabForm(QString::fromLatin1(t.Alias));
}

void TBuildCardFrm::ShowTabForm(const QString& AAlias)
{
    // The stored pointer is also null when the form has since been destroyed, and in that case a
    // new one is made.
    if (FTabForms.value(AAlias))
        return; // made: Init brings it to the record and mode
    const TTabForm* t = nullptr;
    for (const TTabForm& r : kTabForms)
        if (AAlias == QLatin1String(r.Alias))
            t = &r;
    if (!t)
        return;
    QWidget* panel = this->*t->Panel;
    const QString cls = t->Class ? QString::fromLatin1(t->Class) : OwnersFormClass();
    ui::TOrmelCustomForm* form = EmbedDetailFormOf(cls, AAlias, panel, this);
    FTabForms.insert(AAlias, form);
    if (auto* d = dynamic_cast<ui::IOrmelDetailForm*>(form))
        d->Init(*this, AAlias);
    form->show();
    panel->setProperty("Tag", 1);
}

void TBuildCardFrm::ShowObjTab()
{
    const int id = IntOf(CDS, "ID");
    // The premises are limited by the building's key: for ID 57 the condition is "M.Build_ID=57".
    const QString where = QStringLiteral("M.Build_ID=") + QString::number(id);
    const QString text = QStringLiteral("Помещение находится в данном адресном объекте/здании");
    // The second name is tried only if the first is not found; if both fail, the list is given a
    // null item.
    const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("sAppart"));
    if (!item)
        item = services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
    if (!FObjFrm) {
        ObjCDS_ = CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("AppartCDS")),
            QStringLiteral("Obj"), this, false, true, true, 1, false);
        auto* list = new TAppartSpisFrm(ObjGDFormDisplay);
        FObjFrm = list;
        list->Embed();
        services::PlaceFormOnPanel(list, ObjGDFormDisplay);
        list->Init(ObjCDS_, item, 0, false, true, where, text, false, nullptr, true, CDS, false, nullptr, false);
        list->show();
        ObjGDFormDisplay->setProperty("Tag", 1);
        // Remembers whose premises are listed. Returning to the tab for the same building changes
        // nothing; a different ID initialises the same list with the new condition.
        TekObjID = id;
    } else if (TekObjID != id) {
        // another building: the same list on its premises
        FObjFrm->Init(ObjCDS_, item, 0, false, true, where, text, false, nullptr, false, nullptr, false, nullptr, false);
        TekObjID = id;
    }
}

// Editing needs an open dataset with a record, so otherwise the request is ignored. The button
// panel stays shown or hidden as it was.
void TBuildCardFrm::SwitchMode(int AMode)
{
    if (AMode == 2 && (!CDS || !CDS->Active() || CDS->IsEmpty()))
        return;
    Init(CDS, AMode, !BtnPanel->isHidden());
}

void TBuildCardFrm::CancelBtnClick()
{
    // The card returns to viewing only if the cancel went through; otherwise the mode stays as it
    // is.
    if (CancelUpdatesCDS())
        Init(CDS, 1, !BtnPanel->isHidden());
}

// True when the changes were saved or there were none. On false the card keeps its mode, so the
// user can correct the data and save again.
bool TBuildCardFrm::Save()
{
    services::THourGlass hg;
    if (!IsChangeCard())
        return true;
    // Posting precedes reading the main address, so the check and the copy below work on the
    // address as posted.
    PostCDS();
    OsnAdr = CardMainAddress(*this);
    // ID 0 means no main address was found. The test stands before ApplyUpdatesCDS, so such a
    // building is not written at all.
    if (OsnAdr.ID == 0) {
        services::ShowError(QStringLiteral("Обязательно должен быть указан ОСНОВНОЙ АДРЕС здания!"));
        return false;
    }
    if (!ApplyUpdatesCDS())
        return false;
    // the row shows its main address; the parts were saved with the address rows, so they are not logged again
    auto* cds = dynamic_cast<db::TClientDataSet*>(CDS);
    // The previous setting is restored on both ways out. If an exception left logging off, later
    // edits would miss the change log and not be sent with the next save.
    const bool logged = cds && cds->LogChanges();
    if (cds)
        cds->SetLogChanges(false);
    try {
        CDS->Edit();
        const std::pair<const char*, const Variant*> parts[] = {{"SpAdrType_ID", &OsnAdr.AdrType}, {"SpGorod_ID", &OsnAdr.Gorod},
            {"SpNp_ID", &OsnAdr.NP}, {"SpRai_ID", &OsnAdr.Rai}, {"SpStreet_ID", &OsnAdr.Street}, {"PostIndex", &OsnAdr.PostIndex},
            {"DOM", &OsnAdr.Dom}, {"Litera", &OsnAdr.Litera}, {"AdrOther", &OsnAdr.AdrOther}};
        // Address columns absent from the card's dataset are skipped.
        for (const auto& [name, value] : parts)
            if (db::TField* f = CDS->FindField(QString::fromLatin1(name)))
                f->SetValue(*value);
        CDS->Post();
    } catch (...) {
        if (cds)
            cds->SetLogChanges(logged);
        throw;
    }
    if (cds) {
        cds->SetLogChanges(logged);
        // Taken after the copy, so the save point marks the row with its address already in it.
        CDSSavePoint = cds->SavePoint();
    }
    return true;
}

void TBuildCardFrm::SaveBtnClick()
{
    if (SaveBtn->isHidden() || !SaveBtn->isEnabled())
        return;
    // Moving the focus makes the year editor lose it, so its focus-out handling runs before Save
    // posts the record. This matters when saving is started without a mouse click.
    SaveBtn->setFocus();
    if (Save()) {
        // Only after success: a failed save leaves the button enabled and the card open.
        SaveBtn->setEnabled(false); // saved: closing asks nothing
        close();
    }
}

forms::TCloseAction TBuildCardFrm::CanClose()
{
    return CanCloseCard(SaveBtn->isEnabled());
}

void TBuildCardFrm::closeEvent(QCloseEvent* AEvent)
{
    if (CanClose() == forms::TCloseAction::caNone) {
        AEvent->ignore();
        return;
    }
    // asked above (or nothing to ask): the card skeleton would ask again
    ui::TOrmelCardForm::closeEvent(AEvent);
}

void TBuildCardFrm::actKatBuildExecute()
{
    if (!actKatBuild->isEnabled() || !CDS)
        return;
    db::TDataSet& books = services::RefBookDataSet(QStringLiteral("SpKatBuildCDS_"));
    db::TDataSet& koef = services::RefBookDataSet(QStringLiteral("_SpKatBuildKCDS"));
    // The choice is kept in an object shared by the reference book windows, so it is reset first;
    // otherwise an earlier choice could be taken for this one.
    services::SprChoice().Choose = false;
    if (!services::ShowSprK(
            &books, &koef, QStringLiteral("SpKatBuild"), QStringLiteral("Классификатор категорий зданий"), true, this, nullptr))
        return;
    // Closing the book without choosing leaves the category unchanged.
    if (!services::SprChoice().Choose || services::SprChoice().ID == 0)
        return;
    // Edit() is called only from browse state; a record already being edited or inserted goes on
    // as it is.
    if (CDS->State() == db::dsBrowse)
        CDS->Edit();
    CDS->FieldByName(QStringLiteral("SpKatBuild_ID")).SetValue(Variant(int32_t(services::SprChoice().ID)));
}

// A spin box cannot be empty, so its lowest value, kYearMin, stands for "year unknown" and is
// stored as null. A building therefore cannot keep kYearMin as its real year. In all other cases
// it returns before Edit(), so leaving the editor does not by itself start an edit.
void TBuildCardFrm::AnySpinEditOnExit()
{
    if (!CDS || !CDS->Active())
        return;
    db::TField* year = CDS->FindField(QStringLiteral("Build_Year"));
    if (!year || year->IsNull() || year->AsInteger() != kYearMin)
        return;
    if (CDS->State() == db::dsBrowse)
        CDS->Edit();
    year->Clear();
}

bool TBuildCardFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // The isWidgetType() test comes before the cast and makes it valid. The event is not consumed:
    // it still goes on to the base filter.
    if (AEvent->type() == QEvent::FocusOut && AObject->isWidgetType() && YearDBEdit->isAncestorOf(static_cast<QWidget*>(AObject))
        && IsEditMode())
        AnySpinEditOnExit();
    return TCardForm::eventFilter(AObject, AEvent);
}

void TBuildCardFrm::PrintBtnClick()
{
    if (PrintBtn->isHidden() || !PrintBtn->isEnabled() || !CDS)
        return;
    services::TReportVariableList& vars = services::CardReportVariables();
    services::ClearReportVariables(vars);
    // Every variable is set on each run, with a null dataset for a detail that is absent or not
    // open. Prefix and alias differ in one pair: the variable PartsDesc is read from the detail
    // Blago.
    for (const auto& [prefix, alias] : kReportDetails) {
        db::TDataSet* d = DetailDataSet(QString::fromLatin1(alias));
        services::SetCardReportVariable(
            vars, d && d->Active() ? d : nullptr, QString::fromLatin1(prefix), QStringLiteral("ID"), Variant(int32_t(0)));
    }
    services::OpenReportsWindow(false, kReestr, CDS, QStringLiteral("ID"), false, false, false, false);
}

} // namespace ormel::client::objects
