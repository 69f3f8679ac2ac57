#pragma once
// The plug-in manager: loads the libraries of the plug-in folders at start, offers every host form of
// a known kind to each plug-in, forwards the forms' events and broadcasts notifications. A plug-in that
// fails is switched off until the program ends and is reported in one dialog. Main thread only.
#include "client/plugins/PluginObject.h"
#include "client/services/core/Services.h"
#include "client/services/data/DBFiles.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace ormel::client::plugins {

enum TPluginFormsType : uint8_t {
    pbCard,
    pbMain,
    pbOperProt,
    pbMassOper,
    pbQueryLibrary,
    pbQueryLibraryEdit,
    pbSimple,
    pbSpis,
    pbFilter,
    pbCount
};

class TPluginManager;

// One loaded library.
class TPlugin {
public:
    TPlugin(TPluginManager& AManager, const QString& AFileName); // raises when it cannot be loaded
    ~TPlugin();
    TPlugin(const TPlugin&) = delete;
    TPlugin& operator=(const TPlugin&) = delete;

    int GetIndex() const;
    void* GetHandle() const { return FHandle; }
    const QString& GetFileName() const { return FFileName; }
    const QString& GetName() const { return FPluginName; }
    const QString& GetDesc() const { return FPluginDesc; }
    const QString& GetAutor() const { return FPluginAutor; }
    const QString& GetVersion() const { return FPluginVer; }
    const QString& GetGUID() const { return FPluginGUID; }
    // the plug-in's main object, for the host's own further interfaces
    IOPUnknown* MainObject() const { return FPlugin.get(); }

private:
    friend class TPluginManager;
    void Unload();

    TPluginManager& FManager;
    QString FFileName;
    void* FHandle = nullptr;
    TInitPluginCore FInitPluginCore = nullptr;
    TInitFormPlugin FFormExports[pbCount] {};
    TInitDBConnection FInitDBConnection = nullptr;
    TOPRef<IOPUnknown> FPlugin;
    TOPRef<IOPEvent> FEvent;
    QString FPluginGUID, FPluginName, FPluginDesc, FPluginAutor, FPluginVer;
};

using IPlugin = std::shared_ptr<TPlugin>;

class TPluginManager {
public:
    TPluginManager();
    ~TPluginManager();

    IPlugin GetPlugin(int AIndex) const { return FItems.at(size_t(AIndex)); }
    int GetCount() const { return int(FItems.size()); }
    int IndexOf(const TPlugin* APlugin) const;
    IPlugin LoadPlugin(const QString& AFileName);
    void UnloadPlugin(int AIndex);
    void LoadPlugins(const QString& AFolder, const QString& AFileExt);
    // AForm: the host form's interface of the kind; AOwner: the form object the plug-ins' objects stay with
    void InitFormPlugins(const void* AOwner, IOPUnknown* AForm, TPluginFormsType APlgType);
    void UnInitFormPlugins(const void* AOwner);
    bool InitDBConnections(const QString& AConnectionString);
    void SendGlobalNotification(const QString& AEventName);
    void SendEvent(const void* AForm, const OPGUID& AListenerIID, int AEventType, IOPUnknown* AEventData);
    TOPRef<IOPUnknown> GetFormPluginObj(const void* AForm, const QString& APluginGUID) const;
    void UnloadAll();

    // The folders a library may be loaded from: a file whose real path leaves them is never opened.
    void SetPluginFolders(const QStringList& AFolders);
    const QStringList& PluginFolders() const { return FFolders; }

    // The dialog of switched-off plug-ins (title, text) and the start-up progress line.
    std::function<void(const QString& ATitle, const QString& AText)> ShowDialog;
    std::function<void(const QString& AText, int APercent)> ShowProgress;

private:
    struct TInitedPlugin {
        TPlugin* PlgPtr;
        TOPRef<IOPUnknown> PlgObj;
    };
    struct TObjectInitedForm {
        const void* Form;
        std::vector<TInitedPlugin> Plugins;
    };
    struct TRegFailedPlg {
        int Index;
        QString ErrorText;
    };
    TObjectInitedForm* FindForm(const void* AForm);
    const TObjectInitedForm* FindForm(const void* AForm) const;
    void AddFailedPlugin(const TPlugin* APlugin, const QString& AErrorText);
    void ReportFailedPlugins();
    void Show(const QString& AText);

    std::vector<IPlugin> FItems;
    std::vector<std::unique_ptr<TObjectInitedForm>> FInitedForms;
    std::vector<TRegFailedPlg> FFailed;
    QStringList FFolders;
};

TPluginManager& GetPluginManager();
// "<name> (<version>)" of every loaded plug-in, for the About box.
QStringList LoadedPluginsDescription();
// The libraries of the program's "Plugins" folder and the user's, at start-up; the services then see
// the loaded plug-ins (the file viewers among them).
void LoadAllPlugins();
// The manager's plug-ins as the services list them.
std::vector<services::TLoadedPlugin> LoadedPluginsForServices();
// Why a library may not be loaded (empty when it may): outside the plug-in folders, owned by another
// user, or writable by others, itself or its folder.
QString PluginFileRefusal(const QString& AFileName, const QStringList& AFolders);

} // namespace ormel::client::plugins
