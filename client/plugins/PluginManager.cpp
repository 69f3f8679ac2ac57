/*
 * Checks plug-in libraries against the configured folders, opens them with dlopen and keeps them
 * as shared TPlugin objects in load order. A folder scan runs from LoadPlugins through LoadPlugin
 * to the TPlugin constructor, and load failures are gathered into one message. InitFormPlugins
 * calls the export for the form's kind and stores the returned objects under the owner's address,
 * where SendEvent and GetFormPluginObj find them until UnInitFormPlugins drops them. Objects made
 * by a library must be released before it is closed, which dictates the order of steps in the
 * unloading code.
 */
#include "client/plugins/PluginManager.h"

#include "client/plugins/PluginCore.h"
#include "client/plugins/PluginError.h"
#include "client/plugins/PluginTypes.h"
#include "client/startup/BootProcessForm.h"
#include "client/startup/GlobalInfo.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ormel::client::plugins {

namespace {

// Indexed by TPluginFormsType, as is kFormIIDs below, so all three must keep the same order. For
// example pbSpis is 7, which selects Zorv_InitSpisFormPlugin here and IID_IOPSpisForm there.
const char* const kFormExports[pbCount] = {
    "Zorv_InitCardFormPlugin",
    "Zorv_InitMainFormPlugin",
    "Zorv_InitOperationsProtocolFormPlugin",
    "Zorv_InitMassOperFormPlugin",
    "Zorv_InitQueryLibraryFormPlugin",
    "Zorv_InitQueryLibraryEditorFormPlugin",
    "Zorv_InitSimpleFormPlugin",
    "Zorv_InitSpisFormPlugin",
    "Zorv_InitFilterFormPlugin",
};

const OPGUID kFormIIDs[pbCount] = {IOPCardForm::IID, IOPMainForm::IID, IID_IOPStandardForm, IID_IOPMassOperForm,
    IID_IOPQueryLibraryForm, IID_IOPQueryLibraryEditorForm, IID_IOPSimpleForm, IID_IOPSpisForm, IID_IOPFilterForm};

// Converts first, then frees the plug-in's string and nulls the variable, so the caller can pass
// the same variable to the next getter.
QString TakeOP(OPString& AStr)
{
    const QString r = FromOP(AStr);
    OPStrFree(AStr);
    AStr = nullptr;
    return r;
}

QString BaseName(const QString& AFileName)
{
    // Only the last suffix is dropped: "card.v2.so" gives "card.v2".
    return QFileInfo(AFileName).completeBaseName();
}

// The administrator, or the account the program was installed by (the owner of its own file).
bool OwnedByAdmin(const struct stat& st)
{
    // Worked out once per run. If the program's own file cannot be examined, the value falls back
    // to 0, leaving root as the only accepted owner.
    static const uid_t installer = [] {
        struct stat program { };
        const QByteArray path = QFile::encodeName(QCoreApplication::applicationFilePath());
        return !path.isEmpty() && stat(path.constData(), &program) == 0 ? program.st_uid : uid_t(0);
    }();
    return st.st_uid == 0 || st.st_uid == installer;
}

} // namespace

QString PluginFileRefusal(const QString& AFileName, const QStringList& AFolders)
{
    static const QString unsafe = QStringLiteral("небезопасные права доступа к файлу");
    // The canonical path has symbolic links resolved, so a link inside a plug-in folder is judged
    // by the place it points to.
    const QString real = QFileInfo(AFileName).canonicalFilePath();
    if (real.isEmpty())
        return {}; // the loader reports the missing file
    bool inside = false;
    for (const QString& folder : AFolders) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        // The added slash makes the match end at a folder boundary: with the root
        // /opt/app/plugins, a file in /opt/app/plugins-old does not match. A folder that does not
        // exist has an empty canonical path and is skipped.
        if (!root.isEmpty() && real.startsWith(root + QLatin1Char('/'))) {
            inside = true;
            break;
        }
    }
    if (!inside)
        return unsafe;
    struct stat file { };
    struct stat dir { };
    const QByteArray path = QFile::encodeName(real);
    const QByteArray dirPath = QFile::encodeName(QFileInfo(real).absolutePath());
    if (stat(path.constData(), &file) != 0 || stat(dirPath.constData(), &dir) != 0)
        return unsafe;
    // Mode 0664 is refused for its group write bit, while 0644 passes this test.
    if (!OwnedByAdmin(file) || (file.st_mode & (S_IWGRP | S_IWOTH)))
        return unsafe;
    // The folder is tested as well, because write access to a folder is enough to replace a file
    // in it, whatever the file's own mode.
    if (!OwnedByAdmin(dir) || (dir.st_mode & (S_IWGRP | S_IWOTH)))
        return unsafe;
    return {};
}

// ---- TPlugin

TPlugin::TPlugin(TPluginManager& AManager, const QString& AFileName)
    : FManager(AManager)
    , FFileName(AFileName)
{
    // This has to come before dlopen, which already runs the library's initialisers.
    const QString refusal = PluginFileRefusal(AFileName, AManager.PluginFolders());
    if (!refusal.isEmpty())
        throw EOrmelError(refusal);
    // Clears any earlier error, so the text read after a failed dlopen belongs to this library.
    dlerror();
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call. RTLD_LOCAL keeps
    // the exports out of the symbol lookup of other libraries, since plug-ins all export the same
    // names.
    FHandle = dlopen(QFile::encodeName(AFileName).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle) {
        const char* e = dlerror();
        throw EOSError(QString::fromLocal8Bit(e ? e : "dlopen failed"), 0);
    }
    try {
        // The one mandatory export. The form and database exports may be missing; their pointers
        // then stay null and the manager passes over the plug-in for those calls.
        FInitPluginCore = reinterpret_cast<TInitPluginCore>(dlsym(FHandle, "Zorv_InitPluginCore"));
        if (!FInitPluginCore)
            throw EOSError(QStringLiteral("Не найдена указанная процедура (Zorv_InitPluginCore)"), 127);
        for (int k = 0; k < pbCount; ++k)
            FFormExports[k] = reinterpret_cast<TInitFormPlugin>(dlsym(FHandle, kFormExports[k]));
        FInitDBConnection = reinterpret_cast<TInitDBConnection>(dlsym(FHandle, "Zorv_InitDBConnection"));
        CheckSafeCall(FInitPluginCore(PluginAppCore(), FPlugin.Put()));
        if (const auto info = FPlugin.Query<IOPPluginInfo>()) {
            OPString s = nullptr;
            CheckSafeCall(info->GetGUID(&s));
            FPluginGUID = TakeOP(s);
            CheckSafeCall(info->GetName(&s));
            FPluginName = TakeOP(s);
            CheckSafeCall(info->GetDesc(&s));
            FPluginDesc = TakeOP(s);
            CheckSafeCall(info->GetAutor(&s));
            FPluginAutor = TakeOP(s);
            CheckSafeCall(info->GetVersion(&s));
            FPluginVer = TakeOP(s);
        }
        FEvent = FPlugin.Query<IOPEvent>();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the references and the library
        // handle must be given up here.
        Unload();
        throw;
    }
}

TPlugin::~TPlugin()
{
    Unload();
}

void TPlugin::Unload()
{
    // Both references go before dlclose, because the code that releases them lies in the library.
    // Nulling the handle afterwards makes a second call harmless.
    FEvent.Reset();
    FPlugin.Reset();
    if (FHandle)
        dlclose(FHandle);
    FHandle = nullptr;
}

int TPlugin::GetIndex() const
{
    return FManager.IndexOf(this);
}

// ---- TPluginManager

TPluginManager::TPluginManager() = default;

TPluginManager::~TPluginManager()
{
    UnloadAll();
}

void TPluginManager::UnloadAll()
{
    // Drops the plug-ins' form objects while their libraries are still open. The plug-ins then go
    // from last to first, so the remaining indexes do not shift.
    FInitedForms.clear();
    while (!FItems.empty())
        UnloadPlugin(GetCount() - 1);
    FFailed.clear();
}

// Must be called before loading: with an empty folder list, PluginFileRefusal turns down every
// file that exists.
void TPluginManager::SetPluginFolders(const QStringList& AFolders)
{
    FFolders = AFolders;
}

int TPluginManager::IndexOf(const TPlugin* APlugin) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == APlugin)
            return int(i);
    return -1;
}

void TPluginManager::Show(const QString& AText)
{
    if (ShowDialog)
        ShowDialog(QStringLiteral("Отключение плагинов"), AText);
    else
        ui::ShowTaskMessageDlg(QStringLiteral("Отключение плагинов"), AText, ui::miWarning, {QStringLiteral("ОК")});
}

IPlugin TPluginManager::LoadPlugin(const QString& AFileName)
{
    const QString progress = QStringLiteral("Загрузка плагина: ") + BaseName(AFileName);
    if (ShowProgress)
        ShowProgress(progress, 5);
    else
        SetBootProgress(progress, 5);
    auto plugin = std::make_shared<TPlugin>(*this, AFileName);
    // Added before the duplicate search, so the loop always meets the new plug-in at the end. With
    // identifiers A and B loaded and another A arriving, index 0 matches first and the new entry
    // at index 2 is removed. The returned pointer then still holds a plug-in that is no longer in
    // the list.
    FItems.push_back(plugin);
    // only a stated identifier makes a duplicate: plug-ins without one all stay
    for (size_t i = 0; !plugin->FPluginGUID.isEmpty() && i < FItems.size(); ++i) {
        if (FItems[i]->FPluginGUID != plugin->FPluginGUID)
            continue;
        if (FItems[i] != plugin)
            UnloadPlugin(GetCount() - 1); // a duplicate: the one found first stays
        break;
    }
    return plugin;
}

void TPluginManager::UnloadPlugin(int AIndex)
{
    if (AIndex < 0 || AIndex >= GetCount())
        return;
    TPlugin* p = FItems[size_t(AIndex)].get();
    // Form entries refer to the plug-in by raw pointer and hold objects whose code is in its
    // library, so they are removed before the plug-in leaves FItems. The library itself closes
    // when the last IPlugin copy is gone.
    for (auto& form : FInitedForms) {
        auto& list = form->Plugins;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->PlgPtr == p) {
                list.erase(it);
                break;
            }
    }
    FItems.erase(FItems.begin() + AIndex);
}

void TPluginManager::LoadPlugins(const QString& AFolder, const QString& AFileExt)
{
    QDir dir(AFolder);
    if (!dir.exists())
        return;
    QStringList incompatible;
    // The files come in directory order, unsorted, and that order decides which of two plug-ins
    // with the same identifier stays.
    const QFileInfoList files
        = dir.entryInfoList({QStringLiteral("*.") + AFileExt}, QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& f : files) {
        // Errors are caught per file, so one library that cannot be loaded does not stop the rest.
        try {
            LoadPlugin(f.absoluteFilePath());
        } catch (const EOrmelError& e) {
            incompatible << QStringLiteral("  \a ") + f.fileName() + QStringLiteral(": ") + e.Message();
        } catch (const std::exception& e) {
            incompatible << QStringLiteral("  \a ") + f.fileName() + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    }
    if (!incompatible.isEmpty()) {
        QString text = QStringLiteral("Следующие плагины были отключены из-за несовместимости: \r");
        for (const QString& l : incompatible)
            text += l + QStringLiteral("\r\n");
        Show(text);
    }
}

TPluginManager::TObjectInitedForm* TPluginManager::FindForm(const void* AForm)
{
    for (auto& f : FInitedForms)
        if (f->Form == AForm)
            return f.get();
    return nullptr;
}

const TPluginManager::TObjectInitedForm* TPluginManager::FindForm(const void* AForm) const
{
    for (const auto& f : FInitedForms)
        if (f->Form == AForm)
            return f.get();
    return nullptr;
}

void TPluginManager::AddFailedPlugin(const TPlugin* APlugin, const QString& AErrorText)
{
    // Stores the position, not the pointer, so the list must not change between this call and
    // ReportFailedPlugins.
    FFailed.push_back({IndexOf(APlugin), AErrorText});
}

void TPluginManager::ReportFailedPlugins()
{
    if (FFailed.empty())
        return;
    QStringList lines;
    // Failures are recorded in ascending index order, so going backwards keeps the remaining
    // indexes valid. With failures at 1 and 3, unloading 1 first would move the other plug-in to
    // 2.
    for (auto it = FFailed.rbegin(); it != FFailed.rend(); ++it) {
        if (it->Index < 0 || it->Index >= GetCount())
            continue;
        lines << BaseName(FItems[size_t(it->Index)]->GetFileName()) + QStringLiteral(": ") + it->ErrorText;
        UnloadPlugin(it->Index);
    }
    FFailed.clear();
    Show(QStringLiteral("Слудеющие плагины были отключены из-за некорректной работы:\r\r") + lines.join(QStringLiteral("\r\n")));
}

void TPluginManager::InitFormPlugins(const void* AOwner, IOPUnknown* AForm, TPluginFormsType APlgType)
{
    // An owner is initialised once; a repeated call does nothing until UnInitFormPlugins. The
    // range test protects both arrays indexed by the kind.
    if (FindForm(AOwner) || APlgType >= pbCount)
        return;
    FInitedForms.push_back(std::make_unique<TObjectInitedForm>(TObjectInitedForm {AOwner, {}}));
    // The entry is allocated separately, so this pointer survives a reallocation of FInitedForms
    // if a plug-in's call registers another form.
    TObjectInitedForm* entry = FInitedForms.back().get();
    FFailed.clear();
    // Works on a copy, which keeps the iteration valid and the libraries open if the list changes
    // during a plug-in's call. Failures are reported after the loop, once the copy is gone.
    for (const IPlugin& p : std::vector<IPlugin>(FItems)) {
        const TInitFormPlugin init = p->FFormExports[APlgType];
        if (!init)
            continue;
        try {
            void* formIntf = nullptr;
            if (!AForm || AForm->QueryInterface(kFormIIDs[APlgType], &formIntf) != OP_S_OK || !formIntf)
                throw EOrmelError(QStringLiteral("Interface not supported"));
            TOPRef<IOPUnknown> form(static_cast<IOPUnknown*>(formIntf), false);
            TInitedPlugin obj {p.get(), {}};
            CheckSafeCall(init(form.get(), obj.PlgObj.Put()));
            entry->Plugins.push_back(std::move(obj));
        } catch (const EOrmelError& e) {
            AddFailedPlugin(p.get(), e.Message());
        } catch (...) {
            AddFailedPlugin(p.get(), {});
        }
    }
    ReportFailedPlugins();
}

void TPluginManager::UnInitFormPlugins(const void* AOwner)
{
    for (auto it = FInitedForms.begin(); it != FInitedForms.end(); ++it)
        if ((*it)->Form == AOwner) {
            // Moved out first, so the plug-ins' objects are released only after the entry has left
            // the list, and calls they make meanwhile no longer find the form.
            auto entry = std::move(*it);
            FInitedForms.erase(it);
            return; // the plug-ins' objects go with the entry
        }
}

bool TPluginManager::InitDBConnections(const QString& AConnectionString)
{
    FFailed.clear();
    bool result = false;
    for (const IPlugin& p : std::vector<IPlugin>(FItems)) {
        if (!p->FInitDBConnection)
            continue;
        OPString text = ToOP(AConnectionString);
        try {
            OPBool answer = OP_FALSE;
            CheckSafeCall(p->FInitDBConnection(text, &answer));
            result = FromOPBool(answer);
        } catch (const EOrmelError& e) {
            AddFailedPlugin(p.get(), e.Message());
        } catch (...) {
            AddFailedPlugin(p.get(), {});
        }
        // Reached on failure too, since both handlers above swallow the exception.
        OPStrFree(text);
    }
    ReportFailedPlugins();
    return result;
}

void TPluginManager::SendGlobalNotification(const QString& AEventName)
{
    for (const IPlugin& p : std::vector<IPlugin>(FItems)) {
        if (!p->FEvent)
            continue;
        OPString name = ToOP(AEventName);
        const OPHRESULT r = p->FEvent->Notify(name);
        // Freed before the result is checked, so a check that raises does not leak the string.
        OPStrFree(name);
        CheckSafeCall(r);
    }
}

void TPluginManager::SendEvent(const void* AForm, const OPGUID& AListenerIID, int AEventType, IOPUnknown* AEventData)
{
    TObjectInitedForm* entry = FindForm(AForm);
    if (!entry)
        return;
    // The objects are collected with their own references first, so a listener that closes the
    // form, and with it the entry, does not break the loop. An initialisation may succeed without
    // giving an object; those are left out.
    std::vector<TOPRef<IOPUnknown>> objects;
    for (const auto& p : entry->Plugins)
        if (p.PlgObj)
            objects.push_back(p.PlgObj);
    for (const auto& obj : objects) {
        void* l = nullptr;
        if (obj->QueryInterface(AListenerIID, &l) != OP_S_OK || !l)
            continue;
        TOPRef<IOPEventListener> listener(static_cast<IOPEventListener*>(l), false);
        CheckSafeCall(listener->OnEvent(AEventType, AEventData));
    }
}

TOPRef<IOPUnknown> TPluginManager::GetFormPluginObj(const void* AForm, const QString& APluginGUID) const
{
    if (const TObjectInitedForm* entry = FindForm(AForm))
        for (const auto& p : entry->Plugins)
            if (p.PlgPtr->GetGUID() == APluginGUID)
                return p.PlgObj;
    return {};
}

TPluginManager& GetPluginManager()
{
    // Built on first use and destroyed at program exit, when its destructor unloads whatever is
    // still loaded.
    static TPluginManager manager;
    return manager;
}

QStringList LoadedPluginsDescription()
{
    QStringList r;
    const TPluginManager& m = GetPluginManager();
    for (int i = 0; i < m.GetCount(); ++i) {
        const IPlugin p = m.GetPlugin(i);
        // A plug-in that states no name is listed by its file: viewer.so with version 2.1 becomes
        // "viewer (2.1)".
        const QString name = p->GetName().isEmpty() ? BaseName(p->GetFileName()) : p->GetName();
        r << (p->GetVersion().isEmpty() ? name : name + QStringLiteral(" (") + p->GetVersion() + QLatin1Char(')'));
    }
    return r;
}

void LoadAllPlugins()
{
    const TOrmelDirs& dirs = GlobalInfo().Dirs;
    TPluginManager& m = GetPluginManager();
    // only the program's own folder: a folder of the user's would let any account's code into the cards
    m.SetPluginFolders({dirs.Plugins});
    for (const QString& folder : m.PluginFolders())
        if (!folder.isEmpty())
            m.LoadPlugins(folder, QStringLiteral("so"));
    if (services::HasServices())
        services::LoadedPlugins() = LoadedPluginsForServices;
}

std::vector<services::TLoadedPlugin> LoadedPluginsForServices()
{
    std::vector<services::TLoadedPlugin> r;
    const TPluginManager& m = GetPluginManager();
    for (int i = 0; i < m.GetCount(); ++i) {
        const IPlugin p = m.GetPlugin(i);
        services::TLoadedPlugin item {p->GetGUID(), {}};
        // ViewFile is set only for plug-ins that offer IOPFileViewer. The lambda holds its own
        // IPlugin, which keeps the library open as long as the item exists, even after the manager
        // has dropped the plug-in.
        if (TOPRef<IOPUnknown>(p->MainObject()).Query<IOPFileViewer>())
            item.ViewFile = [p](int AFileID) {
                const TOPRef<IOPFileViewer> viewer = TOPRef<IOPUnknown>(p->MainObject()).Query<IOPFileViewer>();
                if (viewer)
                    CheckSafeCall(viewer->ViewFile(int32_t(AFileID)));
            };
        r.push_back(std::move(item));
    }
    return r;
}

} // namespace ormel::client::plugins
