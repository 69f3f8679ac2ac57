#pragma once
// Plug-in tests: a private "Plugins" folder the manager may load from, copies of the test plug-in in
// it, the manager's dialogs and the grid routines' messages recorded.
#include "../services/ServicesFixture.h"
#include "BuildPaths.h"
#include "client/plugins/PluginCore.h"
#include "client/plugins/PluginMainForm.h"
#include "client/plugins/PluginManager.h"
#include "client/plugins/PluginTypes.h"
#include "ui/OrmelGrid.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace ormel::test {

// The widget application exists before a fixture's own widgets are made.
struct WidgetAppFirst {
    WidgetAppFirst() { EnsureClientApp(); }
};

struct PluginRecorder {
    QStringList Dialogs; // "title|text"
    QStringList Messages;

    void AttachPlugins()
    {
        auto& m = client::plugins::GetPluginManager();
        m.ShowDialog = [this](const QString& t, const QString& x) { Dialogs << t + QLatin1Char('|') + x; };
        m.ShowProgress = [](const QString&, int) {};
        client::plugins::PluginCoreServices().HostMessage = [this](const QString& t, int, const QString&) { Messages << t; };
        client::plugins::PluginCoreServices().EventError = [this](const QString& t) { Messages << t; };
    }
    void DetachPlugins()
    {
        auto& m = client::plugins::GetPluginManager();
        m.UnloadAll();
        m.ShowDialog = nullptr;
        m.ShowProgress = nullptr;
        m.SetPluginFolders({});
        client::plugins::PluginCoreServices() = {};
    }
};

// The main window as the plug-ins see it: a menu bar, the grid's popup, an action list and a grid
// (none until a test makes one).
struct MainWindowStandIn {
    QMainWindow Window;
    QMenu* Popup = new QMenu(&Window);
    ui::TOrmelGridDBTableView* View = nullptr;
    int Reestr = 0;
    std::unique_ptr<client::plugins::TPluginMainFormHost> Host;

    MainWindowStandIn()
    {
        client::plugins::TPluginMainSite site;
        site.Window = &Window;
        site.MainMenu = Window.menuBar();
        site.GridPopupMenu = Popup;
        site.Actions = &Window;
        site.ActiveView = [this] { return View; };
        site.ReestrID = [this] { return Reestr; };
        Host = std::make_unique<client::plugins::TPluginMainFormHost>(site);
    }
};

// A folder of plug-ins only its owner may write.
class PluginFolder {
public:
    PluginFolder()
    {
        FDir.setAutoRemove(true);
        FPath = FDir.path() + QStringLiteral("/Plugins");
        QDir().mkpath(FPath);
        chmod(QFile::encodeName(FDir.path()).constData(), 0700);
        chmod(QFile::encodeName(FPath).constData(), 0700);
    }
    const QString& Path() const { return FPath; }
    QString Root() const { return FDir.path(); }
    // a copy of a built library under ABaseName, with its settings
    QString Add(const QString& ASource, const QString& ABaseName, const QString& AIni = {}) const
    {
        const QString target = FPath + QLatin1Char('/') + ABaseName + QStringLiteral(".so");
        QFile::copy(ASource, target);
        chmod(QFile::encodeName(target).constData(), 0700);
        if (!AIni.isEmpty()) {
            QFile ini(FPath + QLatin1Char('/') + ABaseName + QStringLiteral(".ini"));
            ini.open(QIODevice::WriteOnly);
            ini.write(AIni.toUtf8());
        }
        return target;
    }
    bool Loaded(const QString& ABaseName) const
    {
        return QFile::exists(FPath + QLatin1Char('/') + ABaseName + QStringLiteral(".loaded"));
    }
    QStringList Log(const QString& ABaseName) const
    {
        QFile f(FPath + QLatin1Char('/') + ABaseName + QStringLiteral(".log"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir FDir;
    QString FPath;
};

// An interface text for a call; freed with the holder.
class OPText {
public:
    explicit OPText(const QString& AText)
        : FStr(client::plugins::ToOP(AText))
    {
    }
    ~OPText() { OPStrFree(FStr); }
    OPText(const OPText&) = delete;
    OPText& operator=(const OPText&) = delete;
    operator OPString() const { return FStr; }

private:
    OPString FStr;
};

// An out text taken over.
inline QString TakeText(OPString& AStr)
{
    const QString r = client::plugins::FromOP(AStr);
    OPStrFree(AStr);
    AStr = nullptr;
    return r;
}

// The description the thread's error record holds (and clears).
inline QString LastErrorText()
{
    OPErrorInfo e {};
    if (!OPGetErrorInfo(&e))
        return {};
    const QString r = client::plugins::FromOP(e.Description);
    OPFreeErrorInfo(&e);
    return r;
}

} // namespace ormel::test
