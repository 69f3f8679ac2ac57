#pragma once
// A browser that keeps what it was asked to do, for the map window's tests, and the callback the GIS
// map's browser was given.
#include "client/integrations/EmbeddedBrowser.h"

#include <QStringList>
#include <QWidget>

namespace ormel::test {

struct TBrowserLog {
    QStringList Loads;
    int Refreshes = 0, Prints = 0, Made = 0;
    int ProxyKind = -1;
    client::integrations::TBeforeLoadResource BeforeLoad; // the GIS browser's
};

class TRecordingBrowser : public client::integrations::IEmbeddedBrowser {
public:
    TRecordingBrowser(TBrowserLog& ALog, QWidget* AParent)
        : FLog(ALog)
        , FWidget(new QWidget(AParent))
    {
    }
    QWidget* Widget() override { return FWidget; }
    void SetProxy(int AKind, const QString&, int, const QString&, const QString&) override { FLog.ProxyKind = AKind; }
    void LoadURL(const QString& AURL) override { FLog.Loads << AURL; }
    void Refresh() override { ++FLog.Refreshes; }
    void Print() override { ++FLog.Prints; }

private:
    TBrowserLog& FLog;
    QWidget* FWidget;
};

// The factory of recording browsers over ALog.
inline client::integrations::TBrowserFactory RecordingBrowsers(TBrowserLog& ALog)
{
    return
        [&ALog](QWidget* AParent, client::integrations::TBeforeLoadResource ABeforeLoad, client::integrations::TAddressChange) {
            ++ALog.Made;
            if (ABeforeLoad)
                ALog.BeforeLoad = ABeforeLoad;
            return std::make_shared<TRecordingBrowser>(ALog, AParent);
        };
}

} // namespace ormel::test
