#pragma once
// The program's embedded browser: a web page inside a panel of a window, made and driven through a
// handful of calls, so that the map window does not depend on the engine. The engine is Qt WebEngine;
// tests put a browser of their own in through BrowserFactory().
//
//   TBrowserRef wb;
//   CreateBrowserForm(wb, panel, [](const QString& AURL) { return 1; }, {});
//   BrowserSetProxy(wb, 0, {}, 0, {}, {}, 0, 0);
//   BrowserLoadURL(wb, QStringLiteral("https://example.org/"));
//
// A call on an empty reference does nothing.
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace ormel::client::integrations {

// Called before the browser loads any address: the page, its frames and every request of its scripts.
// The answer 1 lets the load go on.
using TBeforeLoadResource = std::function<int(const QString& AURL)>;
// Called when the address of the page changes.
using TAddressChange = std::function<void(const QString& AURL)>;

class IEmbeddedBrowser {
public:
    virtual ~IEmbeddedBrowser() = default;
    virtual QWidget* Widget() = 0;
    // AKind: 0 no proxy, 2 the system's proxy, 3 the given host, port and credentials.
    virtual void SetProxy(int AKind, const QString& AHost, int APort, const QString& AUser, const QString& APassword) = 0;
    virtual void LoadURL(const QString& AURL) = 0;
    virtual void Refresh() = 0;
    virtual void Print() = 0;
};
using TBrowserRef = std::shared_ptr<IEmbeddedBrowser>;

using TBrowserFactory = std::function<TBrowserRef(QWidget* AParent, TBeforeLoadResource, TAddressChange)>;
// The engine's browser unless a test put its own in.
TBrowserFactory& BrowserFactory();

// Whether the program can show embedded pages: the engine's helper program is installed. Decided once.
bool EmbeddedBrowsingOn();
// Before the application object is made: what the engine needs of the process.
void PrepareEmbeddedBrowsing();

void CreateBrowserForm(TBrowserRef& ABrowser, QWidget* AParent, TBeforeLoadResource ABeforeLoad, TAddressChange AAddressChange);
// The two trailing numbers are kept for callers that pass them; they mean nothing here.
void BrowserSetProxy(const TBrowserRef& ABrowser, int AKind, const QString& AHost, int APort, const QString& AUser,
    const QString& APassword, int, int);
void BrowserResize(const TBrowserRef& ABrowser, int AHeight, int AWidth);
void BrowserLoadURL(const TBrowserRef& ABrowser, const QString& AURL);
void BrowserRefresh(const TBrowserRef& ABrowser);
void BrowserPrint(const TBrowserRef& ABrowser);

} // namespace ormel::client::integrations
