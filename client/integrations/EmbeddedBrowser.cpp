/*
 * Hosts a web page in a plain widget and hides the engine behind IEmbeddedBrowser, so callers hold
 * only a shared reference. The view is created by the first LoadURL, not by the constructor;
 * refreshing or printing before that does nothing. Proxy settings therefore belong between
 * CreateBrowserForm and the first load. Whether the engine has started is one flag for the whole
 * process, shared by all browsers. PrepareEmbeddedBrowsing has its place earlier still, before the
 * application object.
 */
#include "client/integrations/EmbeddedBrowser.h"

#include "client/integrations/GisMapPage.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <QWidget>

#include <unistd.h>

namespace ormel::client::integrations {

namespace {

// The engine reads its proxy once, when the first page is made; a later choice changes only the
// credentials a page answers its proxy with.
bool GEngineStarted = false;

void SetEngineProxy(int AKind, const QString& AHost, int APort)
{
    if (GEngineStarted)
        return;
    // The choice is passed through the environment variable from which Qt WebEngine takes its
    // Chromium flags, and flags already there are kept in front.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    QByteArray own;
    if (AKind == 0)
        own = "--no-proxy-server";
    else if (AKind == 3 && !AHost.trimmed().isEmpty())
        own = "--proxy-server=" + QUrl::toPercentEncoding(AHost.trimmed(), ".-:[]") + ':' + QByteArray::number(APort);
    // kind 2 (the system's proxy) is the engine's own default
    if (own.isEmpty() || flags.contains(own))
        return;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.isEmpty() ? own : flags + ' ' + own);
}

// Puts the caller's callback in front of the page's requests. Without a callback everything loads;
// with one, any answer but 1 blocks the request, so 0 and -1 both do.
class TLoadInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    TLoadInterceptor(TBeforeLoadResource ABeforeLoad, QObject* AParent)
        : QWebEngineUrlRequestInterceptor(AParent)
        , FBeforeLoad(std::move(ABeforeLoad))
    {
    }
    void interceptRequest(QWebEngineUrlRequestInfo& AInfo) override
    {
        if (FBeforeLoad && FBeforeLoad(AInfo.requestUrl().toString()) != 1)
            AInfo.block(true);
    }

private:
    TBeforeLoadResource FBeforeLoad;
};

// The host widget exists from construction, so it can be placed and resized before any page is
// loaded; the view is added inside it later.
class TWebEngineBrowser : public IEmbeddedBrowser {
public:
    TWebEngineBrowser(QWidget* AParent, TBeforeLoadResource ABeforeLoad, TAddressChange AAddressChange)
        : FHost(new QWidget(AParent))
        , FBeforeLoad(std::move(ABeforeLoad))
        , FAddressChange(std::move(AAddressChange))
    {
        FHost->setObjectName(QStringLiteral("BrowserHost"));
        auto* l = new QVBoxLayout(FHost);
        l->setContentsMargins(0, 0, 0, 0);
        // A parent without a layout is allowed; the host is then just a child widget whose size is
        // set through BrowserResize.
        if (AParent && AParent->layout())
            AParent->layout()->addWidget(FHost);
        FHost->show();
    }
    // The parent may have deleted the host already; the QPointer is null then and the delete does
    // nothing. Otherwise the view goes with the host, which ends the connections whose lambdas
    // capture this.
    ~TWebEngineBrowser() override { delete FHost.data(); }

    QWidget* Widget() override { return FHost; }
    void SetProxy(int AKind, const QString& AHost, int APort, const QString& AUser, const QString& APassword) override
    {
        SetEngineProxy(AKind, AHost, APort);
        // Credentials are kept for kind 3 only. Switching to another kind empties them, and the
        // authentication handler then leaves the request unanswered.
        FProxyUser = AKind == 3 ? AUser : QString();
        FProxyPassword = AKind == 3 ? APassword : QString();
    }
    void LoadURL(const QString& AURL) override
    {
        if (QWebEngineView* v = View())
            v->setUrl(QUrl(AURL));
    }
    void Refresh() override
    {
        if (FView)
            FView->reload();
    }
    void Print() override
    {
        // A held FPrinter means a job is still running, so a second request is ignored until
        // printFinished releases it.
        if (!FView || FPrinter)
            return;
        auto printer = std::make_unique<QPrinter>();
        QPrintDialog dialog(printer.get(), FHost);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Printing is asynchronous and the view uses the printer after this method returns, so a
        // member has to own it. It is stored only once the dialog is accepted, so a cancel does
        // not block later printing.
        FPrinter = std::move(printer);
        FView->print(FPrinter.get());
    }

private:
    // Made on the first load, so that the proxy chosen after the browser was made reaches the engine.
    QWebEngineView* View()
    {
        // Returns null once the host is gone, which makes LoadURL do nothing.
        if (FView || !FHost)
            return FView;
        // The scheme has to be known before the engine makes its first profile; if it was
        // registered at start-up, this changes nothing.
        if (!GEngineStarted)
            RegisterGisMapScheme();
        GEngineStarted = true;
        FView = new QWebEngineView(FHost);
        FView->setObjectName(QStringLiteral("WebView"));
        FHost->layout()->addWidget(FView);
        QWebEnginePage* page = FView->page();
        // The handler and the interceptor are both in place before LoadURL sets an address, so
        // even the first request passes through them.
        InstallGisMapScheme(page->profile());
        page->setUrlRequestInterceptor(new TLoadInterceptor(FBeforeLoad, page));
        QObject::connect(FView, &QWebEngineView::urlChanged, FView, [this](const QUrl& AURL) {
            if (FAddressChange)
                FAddressChange(AURL.toString());
        });
        QObject::connect(page, &QWebEnginePage::proxyAuthenticationRequired, FView,
            [this](const QUrl&, QAuthenticator* AAuth, const QString&) {
                if (FProxyUser.isEmpty())
                    return;
                AAuth->setUser(FProxyUser);
                AAuth->setPassword(FProxyPassword);
            });
        QObject::connect(FView, &QWebEngineView::printFinished, FView, [this](bool) { FPrinter.reset(); });
        FView->show();
        return FView;
    }

    QPointer<QWidget> FHost;
    QPointer<QWebEngineView> FView;
    TBeforeLoadResource FBeforeLoad;
    TAddressChange FAddressChange;
    QString FProxyUser, FProxyPassword;
    std::unique_ptr<QPrinter> FPrinter;
};

} // namespace

TBrowserFactory& BrowserFactory()
{
    static TBrowserFactory factory = [](QWidget* AParent, TBeforeLoadResource ABeforeLoad, TAddressChange AAddressChange) {
        return std::make_shared<TWebEngineBrowser>(AParent, std::move(ABeforeLoad), std::move(AAddressChange));
    };
    return factory;
}

// An explicit helper path in the environment takes precedence over Qt's own directory. The answer
// is kept for the run, so a helper installed later is noticed only after a restart.
bool EmbeddedBrowsingOn()
{
    static const bool on = [] {
        const QByteArray own = qgetenv("QTWEBENGINEPROCESS_PATH");
        const QString helper = !own.isEmpty()
            ? QString::fromLocal8Bit(own)
            : QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
        return QFileInfo(helper).isExecutable();
    }();
    return on;
}

// Qt requires the shared OpenGL contexts attribute to be set before the application object exists,
// hence the check. A sandbox setting already in the environment is left as it is.
void PrepareEmbeddedBrowsing()
{
    if (!QCoreApplication::instance())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    RegisterGisMapScheme();
    // the engine's sandbox refuses to start for root; a user's run keeps it
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// The new browser is built before the old reference is released, so for a moment both can exist
// under the same parent.
void CreateBrowserForm(TBrowserRef& ABrowser, QWidget* AParent, TBeforeLoadResource ABeforeLoad, TAddressChange AAddressChange)
{
    ABrowser = BrowserFactory()(AParent, std::move(ABeforeLoad), std::move(AAddressChange));
}

void BrowserSetProxy(const TBrowserRef& ABrowser, int AKind, const QString& AHost, int APort, const QString& AUser,
    const QString& APassword, int, int)
{
    if (ABrowser)
        ABrowser->SetProxy(AKind, AHost, APort, AUser, APassword);
}

// Takes the height first, whereas QWidget::resize takes the width first; hence the swap in the
// call.
void BrowserResize(const TBrowserRef& ABrowser, int AHeight, int AWidth)
{
    if (QWidget* w = ABrowser ? ABrowser->Widget() : nullptr)
        w->resize(AWidth, AHeight);
}

void BrowserLoadURL(const TBrowserRef& ABrowser, const QString& AURL)
{
    if (ABrowser)
        ABrowser->LoadURL(AURL);
}

void BrowserRefresh(const TBrowserRef& ABrowser)
{
    if (ABrowser)
        ABrowser->Refresh();
}

void BrowserPrint(const TBrowserRef& ABrowser)
{
    if (ABrowser)
        ABrowser->Print();
}

} // namespace ormel::client::integrations
