/*
 * Drives four web map tabs whose browsers are made lazily and share one loading path. Each Init
 * overload ends up storing the object, address and number in the Init* fields and selecting a tab;
 * LoadTab later turns those fields into an address and hands it to the tab's browser. Nothing
 * loads until Timer1 has fired on a shown window and set CanEventPageControlChange, so Init may
 * run before the window is visible. LoadTab also sets ActiveWB, which the print and refresh
 * buttons act on. Commands from the GIS page travel through the OpenCardObjID, ShowObjListID and
 * DATUMAddObjID fields to CommandTimerTimer, which calls the replaceable functions in
 * MapFormCalls.
 */
#include "client/integrations/MapForm.h"

#include "client/integrations/GisMapPage.h"

#include "client/integrations/ZerevCardImport.h"

#include "client/forms/CardDetails.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FormDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/MapLinks.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/Registers.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "shared/CommonUnit.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace ormel::client::integrations {

ORMEL_REGISTER_WINDOW_ENTRY(TMapFrm, "InMainForm", &TMapFrm::InitInMainForm);
ORMEL_REGISTER_DETAIL_FORM(TMapFrm);

namespace {

const QString kListCaption = QStringLiteral("Список выбранных на карте объектов");

QString Text(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// Null, empty, non-numeric and overflowing values all give 0, so callers read 0 as "no value": "
// 12 " gives 12, "12a" gives 0.
int ToInt(const Variant& AValue)
{
    if (AValue.IsEmptyOrNull())
        return 0;
    bool ok = false;
    const int v = AValue.AsString().trimmed().toInt(&ok);
    return ok ? v : 0;
}

// The defaults behind MapFormCalls. Hosts reads the settings file on every call, so an edited host
// takes effect the next time a tab loads.
TMapFormCalls MakeCalls()
{
    TMapFormCalls c;
    c.GeoISMapURL = [] {
        QString url;
        services::GetGeoISMapURL(url);
        return url;
    };
    c.ShowObjectCard = [](int AObjID) { services::ShowObjectCard(AObjID, 0, 1); };
    c.ShowObjList = [](const QString& AWhere, const QString& ACaption) { services::ShowObjListByWhere(AWhere, ACaption, true); };
    c.AddObjCardFromGIS = [](int ADatumID) { services::OpenObjectCardForGISObject(ADatumID); };
    c.RosreestrMapUrl = [](const QString& AKNum, QString& AURL) { return services::GetRosreestrMapUrl(AKNum, AURL); };
    c.Hosts = [] { return ReadMapHosts(GlobalInfo().Files.OrmelIni); };
    return c;
}

// The address of a card's record: its own address fields when it has them, else the database's text.
QString CardAddress(db::TDataSet& ACDS)
{
    static const char* const kParts[] = {"AdrArea", "Gorod", "Np", "Street", "Dom"};
    // The fields are used only if AdrOther and all five parts exist in the data set; one missing
    // field sends the whole address to the database lookup by the record's ID.
    bool all = ACDS.FindField(QStringLiteral("AdrOther")) != nullptr;
    for (const char* f : kParts)
        all = all && ACDS.FindField(QString::fromLatin1(f)) != nullptr;
    if (!all) {
        QString text;
        services::GetAdrStrByMaskID(ACDS.FieldByName(QStringLiteral("ID")).AsInteger(), 0,
            QStringLiteral("{[A], }{[tG] [G], }{[tS] [S], }{д. [D], }{ [O]}"), text);
        return text;
    }
    auto value = [&ACDS](const char* AName) { return ACDS.FieldByName(QString::fromLatin1(AName)).AsString(); };
    // Without both a city and a street the parts do not make an address to search for, so the
    // free-text AdrOther stands in for them, even when it is empty.
    if (value("Gorod").trimmed().isEmpty() || value("Street").trimmed().isEmpty())
        return value("AdrOther").trimmed();
    QString adr;
    // Empty parts are skipped together with their comma, and Dom, the last part, gets none after
    // it. With only Gorod "Тверь", Street "Мира" and Dom "5" filled, the result is "Тверь, Мира,
    // 5".
    for (const char* f : kParts) {
        const QString v = value(f);
        if (v.isEmpty())
            continue;
        adr += v;
        if (QLatin1String(f) != QLatin1String("Dom"))
            adr += QStringLiteral(", ");
    }
    return adr;
}

// The argument of a talk-back address: what follows the marker, without a closing "/".
QString TalkBackArgument(const QString& AURL, int AEnd)
{
    QString arg = AURL.mid(AEnd).trimmed();
    if (arg.size() > 1 && arg.endsWith(QLatin1Char('/'))) {
        arg.chop(1);
        arg = arg.trimmed();
    }
    return arg;
}

// Path and query are ignored. QUrl::port() is -1 when the address names no port, so an address
// with an explicit port differs from the same host without one.
bool SameServer(const QUrl& A, const QUrl& B)
{
    return A.scheme().compare(B.scheme(), Qt::CaseInsensitive) == 0 && A.host().compare(B.host(), Qt::CaseInsensitive) == 0
        && A.port() == B.port();
}

} // namespace

TMapHosts ReadMapHosts(const QString& AIniFile)
{
    TMapHosts h;
    QSettings ini(AIniFile, QSettings::IniFormat);
    // A missing or blank key keeps the default from TMapHosts. Closing slashes are cut from either
    // one, because LoadTab appends paths that begin with "/": a host written as "host//" becomes
    // "host".
    auto read = [&ini](const char* AKey, QString& AValue) {
        const QString v = ini.value(QStringLiteral("Maps/") + QLatin1String(AKey)).toString().trimmed();
        if (!v.isEmpty())
            AValue = v;
        while (AValue.endsWith(QLatin1Char('/')))
            AValue.chop(1);
    };
    read("YandexSearchHost", h.YandexSearch);
    read("YandexHost", h.Yandex);
    read("GoogleHost", h.Google);
    // a template of tile addresses ({z}/{x}/{y}), kept as written
    h.GisTiles = ini.value(QStringLiteral("Maps/GisTiles")).toString().trimmed();
    read("PKKHost", h.PKKR);
    return h;
}

// Built on first use and returned by reference, so replacing a member changes what every map
// window calls from then on.
TMapFormCalls& MapFormCalls()
{
    static TMapFormCalls calls = MakeCalls();
    return calls;
}

void ShowNumberOnGISMap(const QString& AFullKNum)
{
    // The split comes first because its parts feed the query. Kvartal must not be empty, since
    // chopped(1) below takes one character off it.
    const TZerevKNum k = SplitZerevKNum(AFullKNum);
    // quarter names are kept with and without their closing colon
    const int id = services::GetSQLInt(
        QStringLiteral(
            "select min(o.ID) from AppartLandView o join SpKvartal q on q.ID = o.SpKvartal_ID where q.Area = :Area "
            "and (q.Name = :Kvartal or q.Name = :Bare) and ltrim(rtrim(o.KNum)) = :KNum and coalesce(o.IsDel, 'N') <> 'Y'"),
        {{QStringLiteral("Area"), Variant(k.Area)}, {QStringLiteral("Kvartal"), Variant(k.Kvartal)},
            {QStringLiteral("Bare"), Variant(k.Kvartal.chopped(1))}, {QStringLiteral("KNum"), Variant(k.Num.trimmed())}});
    const int reestr = id == 0 ? 0
                               : services::GetSQLInt(QStringLiteral("select SpReestr_ID from AppartLandView where ID = :ID"),
                                   {{QStringLiteral("ID"), Variant(int32_t(id))}});
    // An active modal dialog is preferred as owner: Qt blocks input to windows outside the
    // dialog's own children, so a map owned by another window could not be used while the dialog
    // is open.
    QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    auto* map = new TMapFrm(owner);
    // No pointer to the window is kept here, so closing it has to delete it.
    map->setAttribute(Qt::WA_DeleteOnClose);
    // Having an owner would otherwise make it a child widget drawn inside that owner; the flag
    // makes it a window of its own.
    map->setWindowFlags(Qt::Window);
    map->Init(3, false, id == 0 ? QString() : QString::number(id), 0, reestr, QString(), AFullKNum);
    map->show();
}

// The user's setting decides first, and the server's type matters only under uptServer. For
// example, uptServer with sptUserSystem gives 2, while uptManual gives 3 whatever the server says.
// Unlisted values of either give 0.
int GetBrowserProxyKind(int AUserProxyType, int AServerProxyType)
{
    switch (AUserProxyType) {
    case uptNone: return 0;
    case uptServer:
        switch (AServerProxyType) {
        case sptSystem: return 3;
        case sptUserSystem: return 2;
        case sptManual: return 3;
        default: return 0;
        }
    case uptSystem: return 2;
    case uptManual: return 3;
    default: return 0;
    }
}

// The order matters: Build creates the widgets that the rest of the constructor wires up, and
// FormCreate needs both the panels and the tabs. Connecting currentChanged before FormCreate loads
// nothing, because CanEventPageControlChange is still false.
TMapFrm::TMapFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = TMapFrm;
    setObjectName(QStringLiteral("MapFrm"));
    setWindowTitle(QStringLiteral("Карты"));
    resize(900, 640);
    auto panel = [](forms::TMemberRef APanel) { return forms::Panel(std::move(APanel), forms::TLayout::Vertical, {}); };
    const forms::TNode kLayout = forms::Panel(forms::TLayout::Vertical,
        {forms::PageControl(ORMEL_MEMBER(PageControl),
            {forms::Page(ORMEL_MEMBER(DatumTab), QStringLiteral("ГеоИС"),
                 {forms::Panel(ORMEL_MEMBER(DatumURLPanel), forms::TLayout::Horizontal,
                      {forms::Label(QStringLiteral("Адрес")), forms::Custom(ORMEL_MEMBER(DatumURLEdit)),
                          forms::Button(ORMEL_MEMBER(Datum1Btn), QStringLiteral(">"))}),
                     panel(ORMEL_MEMBER(DatumPanel))}),
                forms::Page(ORMEL_MEMBER(YandexTab), QStringLiteral("Яндекс.Карты"), {panel(ORMEL_MEMBER(YandexPanel))}),
                forms::Page(ORMEL_MEMBER(GoogleTab), QStringLiteral("Google Карты"), {panel(ORMEL_MEMBER(GooglePanel))}),
                forms::Page(ORMEL_MEMBER(PKKRTab), QStringLiteral("ПКК (Росреестр)"), {panel(ORMEL_MEMBER(PKKRPanel))})})});
    forms::Build(*this, kLayout, this);
    // The browsers do not follow the layout by themselves: eventFilter passes each panel's Resize
    // on to its browser, so a panel without the filter would keep its browser at the first size.
    for (QWidget* p : {DatumPanel, YandexPanel, GooglePanel, PKKRPanel}) {
        p->layout()->setContentsMargins(0, 0, 0, 0);
        p->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        p->installEventFilter(this);
    }
    if (QLayout* l = layout())
        l->setContentsMargins(0, 0, 0, 0);

    // the header buttons; the main window's print and refresh trigger them by name
    auto* header = new QToolBar(PageControl);
    PrintAction = header->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QString());
    PrintAction->setObjectName(QStringLiteral("ChromiumPrint"));
    PrintAction->setToolTip(QStringLiteral("Печать"));
    RefreshAction = header->addAction(style()->standardIcon(QStyle::SP_BrowserReload), QString());
    RefreshAction->setObjectName(QStringLiteral("ChromiumRefresh"));
    RefreshAction->setToolTip(QStringLiteral("Обновить"));
    PageControl->setCornerWidget(header, Qt::TopRightCorner);
    connect(PrintAction, &QAction::triggered, this, [this] { PrintBtnClick(); });
    connect(RefreshAction, &QAction::triggered, this, [this] { RefreshBtnClick(); });

    CommandTimer = new QTimer(this);
    CommandTimer->setObjectName(QStringLiteral("CommandTimer"));
    // Both timers repeat by nature, but their handlers stop them first, so each start gives one
    // run: about 10 ms later here, one second later for Timer1.
    CommandTimer->setInterval(10);
    connect(CommandTimer, &QTimer::timeout, this, [this] { CommandTimerTimer(); });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    // Needed for the Show event of the tabs when they sit in a card's page and this window itself
    // is not shown.
    PageControl->installEventFilter(this);
    // embedded, the tabs go with the card's page, which may go before this window
    connect(PageControl, &QObject::destroyed, this, [this] {
        // The null is what PageControlChange, Timer1Timer and the page watcher test before they
        // touch the tabs.
        PageControl = nullptr;
        Timer1->stop();
    });
    // Enter in the address box goes through the button, so both ways share Datum1BtnClick.
    connect(DatumURLEdit, &QLineEdit::returnPressed, Datum1Btn, &QPushButton::click);
    connect(Datum1Btn, &QPushButton::clicked, this, [this] { Datum1BtnClick(); });
    OnEmbed = [this](ui::TOrmelCustomForm&) { OrmelFormEmbed(); };
    OnParentDockPageShow = [this](QWidget*) { OrmelFormParentDockPageShow(); };
    FormCreate();
    Loaded();
}

TMapFrm::~TMapFrm()
{
    OrmelFormDestroy();
}

void TMapFrm::FormCreate()
{
    // the address bar is the grand administrator's, asked for by holding Ctrl while the window opens
    const bool ctrl = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    // HasServices is tested before Services() is used, and the rights check runs only when Ctrl
    // was held.
    DatumURLPanel->setVisible(ctrl && services::HasServices()
        && services::IsUserGrandAdmin(services::Services().UserID, true, services::Services().UserGrandAdmin));
    Card = nullptr;
    OpenCardObjID = DATUMAddObjID = 0;
    ShowObjListID.clear();
    wbDatum.reset();
    wbYandex.reset();
    wbGoogle.reset();
    wbPKKR.reset();
    ActiveWB.reset();
    // The address last given to each browser by LoadTab. Empty means nothing was loaded yet, so
    // the first non-empty address counts as changed.
    iurlDatum.clear();
    iurlYandex.clear();
    iurlGoogle.clear();
    iurlPKKR = QString();
    FormCaption = windowTitle();
    // The path markers DatumBeforeLoadResource looks for; the argument starts right after each
    // one, so the closing "/" or "=" belongs to the marker.
    DatumOpenCardStr = QStringLiteral("/tervo/opencard/");
    DatumShowObjListStr = QStringLiteral("/api/sample/?ids=");
    DatumAddCardStr = QStringLiteral("/tervo/addcard/");
    // Holds back loading until Timer1Timer finds the window, or the card page holding its tabs, on
    // screen.
    CanEventPageControlChange = false;
    // Without an address the GIS tab is hidden, which also makes MapKind -1 pass over it when it
    // looks for the first visible tab.
    PageControl->setTabVisible(PageControl->indexOf(DatumTab), !GeoISBase().isEmpty());
}

// Asks for the address once per window and keeps the answer, an empty one included.
QString TMapFrm::GeoISBase()
{
    if (!FGeoISRead) {
        // Set before the call, so that a failing call is not repeated, with its error message,
        // each time the address is needed.
        FGeoISRead = true;
        try {
            FGeoISBase = MapFormCalls().GeoISMapURL ? MapFormCalls().GeoISMapURL().trimmed() : QString();
        } catch (const std::exception&) {
            FGeoISBase.clear(); // the address's own error was shown
        }
    }
    return FGeoISBase;
}

void TMapFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (AAlias != QLatin1String("Map"))
        throw EOrmelError(QStringLiteral("Недопустимый псевдоним формы"));
    // Set before the shared Init below. From here on Card marks the window as embedded: it makes
    // Timer1Timer wait for the page, refuses the add-card command and enables SaveCard.
    Card = &ACard;
    // Drops the top-level window flag so that the form can be placed inside the card's page.
    setWindowFlags(Qt::Widget);
    QString adr, knum, obj;
    int reestr = 0;
    // A card without a data set still gets a map: the address, number and object stay empty, and
    // the tabs open their start pages.
    if (db::TDataSet* cds = ACard.CDS) {
        adr = CardAddress(*cds);
        // FullKNum is optional because not every card's data set has it; ID is read without such a
        // test and has to be there.
        if (cds->FindField(QStringLiteral("FullKNum")))
            knum = cds->FieldByName(QStringLiteral("FullKNum")).AsString().trimmed();
        obj = cds->FieldByName(QStringLiteral("ID")).AsString();
        reestr = services::GetDataSetReestrID(cds);
    }
    Init(-1, true, obj, ACard.OrmelProperties().ReestrMenuID, reestr, adr, knum);
}

// No address or cadastral number is passed on, so the Yandex, Google and cadastral tabs open their
// start pages here; only the GIS tab uses the object.
bool TMapFrm::InitInMainForm(int MapKind, bool Flag, const QString&, int ObjType, int MapRM, const QString& ObjIDs)
{
    // the GIS web map's address the main window passes is the one this window read itself
    Init(MapKind, Flag, ObjIDs, MapRM, ObjType, QString(), QString());
    // The callback captures this window, so it must be cleared before the window goes, which
    // OrmelFormDestroy does. Setting it again replaces the earlier one.
    services::MoneyWindows().DatumLinkObj
        = [this](int AOLVID, int ADATUMID, int ASpReestrID) { DatumLinkObj(AOLVID, ADATUMID, ASpReestrID); };
    return true;
}

void TMapFrm::Init(
    int MapKind, bool ShowTabs, const QString& ObjID, int RM, int SpTypeID, const QString& AdrStr, const QString& FullKNum)
{
    // Stored before any tab is selected, because selecting one can run LoadTab at once, and
    // LoadTab reads these fields. Init may be called again on the same window for another object.
    InitObjID = ObjID;
    InitSpTypeID = SpTypeID;
    InitAdrStr = AdrStr;
    InitFullKNum = FullKNum;
    InitRM = RM;
    PageControl->tabBar()->setVisible(ShowTabs);
    QWidget* tab = nullptr;
    switch (MapKind) {
    case 1: tab = YandexTab; break;
    case 2: tab = GoogleTab; break;
    case 3: tab = DatumTab; break;
    case 4: tab = PKKRTab; break;
    case -1:
        for (int i = 0; i < PageControl->count() && !tab; ++i)
            if (PageControl->isTabVisible(i))
                tab = PageControl->widget(i);
        break;
    default: tab = YandexTab;
    }
    // Reached when MapKind is -1 and no tab is visible. The Yandex tab needs no configured
    // address, so it is brought back as the fallback.
    if (!tab) {
        tab = YandexTab;
        PageControl->setTabVisible(PageControl->indexOf(YandexTab), true);
    }
    const int index = PageControl->indexOf(tab);
    // Selecting the tab that is already current emits no currentChanged, so a new object on the
    // same tab has to be loaded directly. Before Timer1 has opened the gate nothing is loaded
    // here, and the stored fields wait.
    if (!PageControl->isTabVisible(index) || PageControl->currentIndex() == index) {
        // a hidden tab cannot become current: its page's handler answers for it
        if (CanEventPageControlChange)
            LoadTab(tab);
    } else {
        // Emits currentChanged, which reaches LoadTab through PageControlChange.
        PageControl->setCurrentIndex(index);
    }
    // With the tabs hidden the title is the only sign of which map is shown, so it takes the tab's
    // caption.
    setWindowTitle(ShowTabs ? FormCaption : PageControl->tabText(index));
}

void TMapFrm::PageControlChange()
{
    if (CanEventPageControlChange && PageControl)
        LoadTab(PageControl->currentWidget());
}

// Works out the tab's address from the Init* fields, makes its browser if needed, and loads the
// address. A widget that is none of the four tabs, null included, changes nothing, ActiveWB
// included.
void TMapFrm::LoadTab(QWidget* ATab)
{
    const TMapHosts hosts = MapFormCalls().Hosts ? MapFormCalls().Hosts() : TMapHosts();
    if (ATab == DatumTab) {
        // Can still be empty although the tab is hidden in that case: MapKind 3 asks for this tab
        // by name, and the user then gets the message.
        QString url = GeoISBase();
        if (url.isEmpty()) {
            ui::ShowErrorMsg(QStringLiteral("Не определен адрес карты!\r\n\r\nОбратитесь к администратору системы (адрес карты "
                                            "настраивается константой \"DatumMap\")."));
            return;
        }
        const QString obj = InitObjID.trimmed();
        // Parameters are added with "&", which relies on the base address already having a query.
        // Object 15 on layer 4 adds "&card_id=15&active_layer=4"; an empty object or "0" adds
        // nothing.
        if (!obj.isEmpty() && obj != QLatin1String("0"))
            url += QStringLiteral("&card_id=") + obj + QStringLiteral("&active_layer=") + QString::number(GetActiveLayerID());
        // Before loading, so that the map is drawn from the saved record.
        SaveCard();
        EnsureBrowser(wbDatum, DatumPanel, true);
        if (url != iurlDatum) {
            iurlDatum = url;
            BrowserLoadURL(wbDatum, url);
        } else {
            // The same address is refreshed and not skipped as on the other tabs, since the
            // record's data behind it may have changed.
            RefreshDatumMap(false);
        }
        ActiveWB = wbDatum;
        MapKind = 3;
    } else if (ATab == YandexTab) {
        // An address goes to the search host as encoded UTF-8 text; without one the plain map
        // opens on the other host.
        const QString url = !InitAdrStr.isEmpty()
            ? hosts.YandexSearch + QStringLiteral("/?text=") + UrlEncodeText(InitAdrStr.toUtf8())
            : hosts.Yandex + QStringLiteral("/maps/");
        LoadWhenChanged(EnsureBrowser(wbYandex, YandexPanel, false), iurlYandex, url);
        ActiveWB = wbYandex;
        MapKind = 1;
    } else if (ATab == GoogleTab) {
        QString url = hosts.Google + QStringLiteral("/maps/");
        if (!InitAdrStr.isEmpty()) {
            // the address as the place's path: what it holds stays in the path
            QUrl u(hosts.Google);
            // setPath replaces the whole path, so the host's own path is put back in front.
            u.setPath(u.path() + QStringLiteral("/maps/place/") + InitAdrStr);
            url = u.toString();
        }
        LoadWhenChanged(EnsureBrowser(wbGoogle, GooglePanel, false), iurlGoogle, url);
        ActiveWB = wbGoogle;
        MapKind = 2;
    } else if (ATab == PKKRTab) {
        QString url = hosts.PKKR;
        if (!InitFullKNum.isEmpty()) {
            QString found;
            try {
                // The found address replaces the start page only if the call is set, returns true
                // and fills the address in.
                if (MapFormCalls().RosreestrMapUrl && MapFormCalls().RosreestrMapUrl(InitFullKNum, found) && !found.isEmpty())
                    url = found;
            } catch (const std::exception& e) {
                ui::ShowErrorMsg(Text(e)); // the start page instead
            }
        }
        LoadWhenChanged(EnsureBrowser(wbPKKR, PKKRPanel, false), iurlPKKR, url);
        ActiveWB = wbPKKR;
        MapKind = 4;
    }
}

// Returns the member passed in, not a copy, so the caller can go on with it. Callbacks, first size
// and proxy are given once, at creation; later calls return the existing browser at once, so
// changed proxy settings do not reach it.
TBrowserRef& TMapFrm::EnsureBrowser(TBrowserRef& ABrowser, QWidget* APanel, bool AWithCallbacks)
{
    if (ABrowser)
        return ABrowser;
    if (AWithCallbacks)
        CreateBrowserForm(
            ABrowser, APanel, [this](const QString& AURL) { return DatumBeforeLoadResource(AURL); },
            [this](const QString& AURL) { DatumAddressChange(AURL); });
    else
        CreateBrowserForm(ABrowser, APanel, {}, {});
    // The panel may already have its final size, and then no Resize event follows to size the new
    // browser. The height goes before the width.
    BrowserResize(ABrowser, APanel->height(), APanel->width());
    const TProxySettings& p = GlobalInfo().ProxyInfo;
    // Set before the browser is returned, hence before the caller loads its first address.
    BrowserSetProxy(ABrowser, GetBrowserProxyKind(p.UserProxyType, p.ServerProxyType), p.Host, p.Port, p.User, p.Password, 0, 0);
    return ABrowser;
}

// Compares with the last address requested here, not with the page on show, so a user who has
// moved around inside the map finds the same page on coming back to the tab. Returns whether a
// load was started.
bool TMapFrm::LoadWhenChanged(const TBrowserRef& ABrowser, QString& ALastURL, const QString& AURL)
{
    if (AURL == ALastURL)
        return false;
    ALastURL = AURL;
    BrowserLoadURL(ABrowser, AURL);
    return true;
}

// The layer of the register-tree node wins; if there is no node or it has no layer, the layer of
// the register or card type is taken. A layer found in neither place gives 0.
int TMapFrm::GetActiveLayerID()
{
    Variant v;
    if (InitRM != 0)
        v = services::GetSQLValue(QStringLiteral("select SpSloi_ID from cfg.SpMenu where ID = :ID"),
            {{QStringLiteral("ID"), Variant(int32_t(InitRM))}});
    if (InitRM == 0 || v.IsEmptyOrNull() || v.AsString().isEmpty())
        v = services::GetSQLValue(
            QStringLiteral("select\r\n  SpSloi_ID\r\nfrom\r\n  (\r\n    select ID, SpSloi_ID from SpReestr where ID "
                           "= Reestr_ID union all\r\n    select ID, SpSloi_ID from SpCardsType\r\n  ) t\r\nwhere\r\n  "
                           "ID = :ID"),
            {{QStringLiteral("ID"), Variant(int32_t(InitSpTypeID))}});
    return ToInt(v);
}

// Turns an address the GIS page loads into a pending command. It returns 1 on every path, command
// or not, and its errors are shown here, so a bad argument does not throw into the browser's
// callback.
int TMapFrm::DatumBeforeLoadResource(const QString& AURL)
{
    struct TMarker {
        const QString* Marker;
        const char* Empty; // the argument is missing
        const char* Presumed; // the argument is no code
        const char* Failed; // the first line of the error message
    };
    // The order gives state its meaning: 1 opens a card, 2 a list, 3 adds a card. Presumed may be
    // null for the list because only states 1 and 3 read it.
    const TMarker kMarkers[] = {
        {&DatumOpenCardStr, "Не определен код объекта.", "Не определен код объекта (предполагаемый код ",
            "Ошибка открытия карточки объекта!"},
        {&DatumShowObjListStr, "Не определен список кодов объектов.", nullptr, "Ошибка открытия списка объектов!"},
        {&DatumAddCardStr, "Не определен код объекта ГеоИС.", "Не определен код объекта ГеоИС (предполагаемый код ",
            "Ошибка добавления карточки объекта!"},
    };
    int state = 0, at = -1;
    // The first marker in table order that occurs anywhere in the address wins, and at keeps its
    // position for cutting out the argument.
    for (int i = 0; i < 3 && state == 0; ++i)
        if ((at = AURL.indexOf(*kMarkers[i].Marker)) >= 0)
            state = i + 1;
    if (state == 0)
        return 1;
    // only the GIS web map itself gives commands; a page it leads to elsewhere does not
    if (!SameServer(QUrl(AURL), QUrl(GeoISBase())))
        return 1;
    const TMarker& m = kMarkers[state - 1];
    // DATUMAddObjID is not set and the timer not started, so the command ends with this message.
    if (state == 3 && Card) {
        ui::ShowInfoMsg(QStringLiteral("Добавление объектов возможно только из основного окна системы!"));
        return 1;
    }
    const QString arg = TalkBackArgument(AURL, at + m.Marker->size());
    try {
        if (state == 2) {
            QStringList ids;
            // Only items that parse as whole numbers are kept, and they are written back from the
            // number: "12, x,7" becomes "12,7". This matters because CommandTimerTimer puts the
            // list straight into an SQL condition.
            for (const QString& item : arg.split(QLatin1Char(','))) {
                bool ok = false;
                const int id = item.trimmed().toInt(&ok);
                if (ok)
                    ids << QString::number(id);
            }
            ShowObjListID = ids.join(QLatin1Char(','));
            if (ShowObjListID.isEmpty())
                throw EOrmelError(QString::fromUtf8(m.Empty));
        } else {
            int& target = state == 1 ? OpenCardObjID : DATUMAddObjID;
            // Cleared first, so a failed argument does not leave an earlier code waiting for the
            // timer.
            target = 0;
            if (arg.isEmpty())
                throw EOrmelError(QString::fromUtf8(m.Empty));
            // toInt gives 0 for text that is no number or does not fit an int, so 0 cannot be used
            // as a code; the message quotes the text that was received.
            target = arg.toInt();
            if (target == 0)
                throw EOrmelError(QString::fromUtf8(m.Presumed) + QLatin1Char('"') + arg + QStringLiteral("\")."));
        }
        // Starting a running timer restarts it, so commands arriving close together are handled in
        // one tick.
        CommandTimer->start();
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(
            QString::fromUtf8(m.Failed) + QStringLiteral("\r\n\r\nURL: \"") + AURL + QStringLiteral("\".\r\n") + Text(e));
    }
    return 1;
}

void TMapFrm::DatumAddressChange(const QString& AURL)
{
    DatumURLEdit->setText(AURL);
}

// Runs one command per tick, looking for a card first, then a list, then a new card.
void TMapFrm::CommandTimerTimer()
{
    CommandTimer->stop();
    // Copied and cleared before the opener is called: an opener may keep the event loop running,
    // and a command recorded meanwhile must neither be wiped nor repeat this one.
    const int card = OpenCardObjID, add = DATUMAddObjID;
    const QString list = ShowObjListID;
    OpenCardObjID = DATUMAddObjID = 0;
    ShowObjListID.clear();
    const TMapFormCalls& calls = MapFormCalls();
    try {
        if (card != 0) {
            if (calls.ShowObjectCard)
                calls.ShowObjectCard(card);
        } else if (!list.isEmpty()) {
            // The list "12,7" gives the condition "m.ID in (12,7)".
            if (calls.ShowObjList)
                calls.ShowObjList(QStringLiteral("m.ID in (") + list + QLatin1Char(')'), kListCaption);
        } else if (add != 0) {
            if (calls.AddObjCardFromGIS)
                calls.AddObjCardFromGIS(add);
        }
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(Text(e));
    }
}

// Tells the GIS map that object DATUMID now belongs to record OLVID. The register must have a
// layer, otherwise an error is shown and nothing is linked; without a GIS address it ends
// silently.
void TMapFrm::DatumLinkObj(int OLVID, int DATUMID, int SpReestrID)
{
    const int layer = ToInt(services::GetSQLValue(
        QStringLiteral("select SpSloi_ID from SpReestr where ID = :ID"), {{QStringLiteral("ID"), Variant(int32_t(SpReestrID))}}));
    if (layer == 0) {
        ui::ShowErrorMsg(QStringLiteral("Ошибка связи карточки с объектом ГеоИС!\r\nКод слоя не определен!"));
        return;
    }
    if (GeoISBase().isEmpty())
        return;
    // the program's own map links on this call, the user's save; its page only shows what is linked
    if (GeoISBase().startsWith(QLatin1String(kGisMapScheme) + QLatin1Char(':'), Qt::CaseInsensitive)) {
        const QString error = GisLinkSavedRecord(DATUMID, OLVID, layer);
        if (!error.isEmpty())
            ui::ShowErrorMsg(error);
    }
    // The GIS tab may not have been opened yet, so its browser is made here if needed.
    EnsureBrowser(wbDatum, DatumPanel, true);
    // For DATUMID 5, OLVID 9 and layer 4 the address ends in
    // "&datum_id=5&quorvan_id=9&active_layer=4".
    BrowserLoadURL(wbDatum,
        GeoISBase() + QStringLiteral("&datum_id=") + QString::number(DATUMID) + QStringLiteral("&quorvan_id=")
            + QString::number(OLVID) + QStringLiteral("&active_layer=") + QString::number(layer));
}

// The answer does not depend on the card or the alias, only on whether embedded browsing is on.
bool TMapFrm::CheckFormAvailable(ui::TOrmelCustomCardForm&, const QString&)
{
    return EmbeddedBrowsingOn();
}

QWidget* TMapFrm::GetEmbeddingControl()
{
    // the whole window goes into the card's page: shown there, not as an empty window of its own
    return this;
}

// The flag is not used. Without a GIS browser there is nothing to refresh, so the user is not
// asked about saving either.
void TMapFrm::RefreshDatumMap(bool)
{
    if (!wbDatum)
        return;
    SaveCard();
    BrowserRefresh(wbDatum);
}

// Offers to save the card before the map reads its record. It does nothing for a window outside a
// card or a card without a data set.
void TMapFrm::SaveCard()
{
    if (!Card || !Card->CDS)
        return;
    datasets::IOwningWindow* land = services::Services().Windows().Find(QStringLiteral("Tek_LandCardFrm"));
    // The land card window is looked up by name, so the data sets are compared to make sure it is
    // the card this map belongs to, and not another open one.
    if (!land || land->DataSet(QStringLiteral("CDS")) != Card->CDS || !forms::CardIsChangeCard(*Card))
        return;
    // An answer of 1 presses the card's own save button; after any other answer the changes stay
    // unsaved and the caller still goes on to load or refresh the map.
    if (ui::MessageDlgButtons(QStringLiteral("В карточку внесены изменения.\r\nДля отображения актуальной информации на карте ")
                + PageControl->tabText(PageControl->indexOf(DatumTab))
                + QStringLiteral(" рекомендуется сохранить изменения.\r\nСохранить сделанные изменения?"),
            ui::miWarning, {QStringLiteral("Да"), QStringLiteral("Нет")})
        == 1)
        land->PressButton(QStringLiteral("SaveBtn"));
}

// Acts on the browser of the tab LoadTab handled last.
void TMapFrm::RefreshBtnClick()
{
    ChromiumRefresh(ActiveWB);
}

void TMapFrm::PrintBtnClick()
{
    ChromiumPrint(ActiveWB);
}

void TMapFrm::ChromiumPrint(const TBrowserRef& BsrPointer)
{
    BrowserPrint(BsrPointer);
}

void TMapFrm::ChromiumRefresh(const TBrowserRef& BsrPointer)
{
    BrowserRefresh(BsrPointer);
}

// Goes past LoadWhenChanged and leaves iurlDatum alone, so the same address can be loaded
// repeatedly.
void TMapFrm::Datum1BtnClick()
{
    EnsureBrowser(wbDatum, DatumPanel, true);
    BrowserLoadURL(wbDatum, DatumURLEdit->text());
}

// The one place that allows loading. It runs one second after a show, and again after later shows,
// when an unchanged address is reloaded only on the GIS tab.
void TMapFrm::Timer1Timer()
{
    Timer1->stop();
    // The card's page may have been destroyed together with the tabs.
    if (!PageControl)
        return;
    // a card's map page starts its browser when the page is first shown, not with the card
    if (Card && !ShownInItsPages()) {
        // Loading stays blocked; a page change in one of the watched stacks starts the timer again
        // and the test is repeated.
        WatchItsPages();
        return;
    }
    // The gate must be open before the call, because PageControlChange checks it. From now on
    // switching tabs loads them directly.
    CanEventPageControlChange = true;
    PageControlChange();
}

void TMapFrm::showEvent(QShowEvent* e)
{
    TOrmelForm::showEvent(e);
    OrmelFormShow();
}

void TMapFrm::OrmelFormShow()
{
    // Restarts the second's wait if it is already running, so a show and an embed in quick
    // succession cause one load.
    Timer1->start();
}

void TMapFrm::OrmelFormEmbed()
{
    OrmelFormShow();
}

void TMapFrm::OrmelFormParentDockPageShow()
{
    // Coming back to the card's dock page refreshes the map only if the GIS tab was loaded last.
    // wbDatum is tested first because two empty references would also compare equal.
    if (wbDatum && ActiveWB == wbDatum)
        RefreshDatumMap(false);
}

void TMapFrm::OrmelFormDestroy()
{
    // A window embedded in a card does not set this callback, so it leaves it in place.
    if (services::MoneyWindows().DatumLinkObj && Card == nullptr)
        services::MoneyWindows().DatumLinkObj = nullptr;
    // ActiveWB is a further reference to one of the four browsers, so it is released along with
    // them.
    ActiveWB.reset();
    wbDatum.reset();
    wbYandex.reset();
    wbGoogle.reset();
    wbPKKR.reset();
}

// The walk starts at PageControl and not at this window, because an embedded map's tabs live in
// the card's page. Every ancestor must be visible and be the current page of its stack, if it has
// one.
bool TMapFrm::ShownInItsPages() const
{
    // a page of a stack may be visible while another one is the stack's current page
    for (const QWidget* w = PageControl; w; w = w->parentWidget()) {
        if (!w->isVisible())
            return false;
        if (auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget()); stack && stack->currentWidget() != w)
            return false;
    }
    return true;
}

// Watches every stack above the tabs, since a page change at any level can bring them into view.
// It may run many times: FWatchedPages keeps a stack from being connected twice.
void TMapFrm::WatchItsPages()
{
    for (QWidget* w = PageControl->parentWidget(); w; w = w->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(w); stack && !FWatchedPages.contains(stack)) {
            FWatchedPages.insert(stack);
            // A destroyed stack is forgotten, otherwise a new one at the same address would be
            // taken for already watched.
            connect(stack, &QObject::destroyed, this, [this, stack] { FWatchedPages.remove(stack); });
            connect(stack, &QStackedWidget::currentChanged, this, [this] {
                // Once the first load has happened the watch has no more to do.
                if (!CanEventPageControlChange && PageControl)
                    Timer1->start();
            });
        }
}

bool TMapFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // the card shows the tabs in its own page, not this window
    if (AObject == PageControl && AEvent->type() == QEvent::Show && Card && !CanEventPageControlChange)
        Timer1->start();
    // Panels whose browser is not made yet are skipped; EnsureBrowser takes the panel's size at
    // that moment.
    if (AEvent->type() == QEvent::Resize) {
        const std::pair<QWidget*, const TBrowserRef*> kPanels[]
            = {{DatumPanel, &wbDatum}, {YandexPanel, &wbYandex}, {GooglePanel, &wbGoogle}, {PKKRPanel, &wbPKKR}};
        for (const auto& [panel, browser] : kPanels)
            if (AObject == panel && *browser)
                BrowserResize(*browser, panel->height(), panel->width());
    }
    // The event is passed on, not consumed, so the panels and tabs still handle it themselves.
    return TOrmelForm::eventFilter(AObject, AEvent);
}

} // namespace ormel::client::integrations
