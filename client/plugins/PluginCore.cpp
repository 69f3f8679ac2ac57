/*
 * Answers the calls plug-ins make to the host. One process-wide object implements the host
 * interfaces and passes each call to the service layer, to the settings in GlobalInfo, or to a
 * hook that the application has put into PluginCoreServices(). Most methods do their work in a
 * lambda given to HostCall, whose return value becomes the method's OPHRESULT; texts and variants
 * are converted on the way in and out. Hooks are looked up at the moment of the call, so they have
 * to be filled before a plug-in needs them, and a later replacement takes effect at once. A
 * missing hook either raises an error through Need or gives a neutral answer such as false or an
 * empty text, depending on the method.
 */
#include "client/plugins/PluginCore.h"

#include "client/plugins/PluginDataSet.h"
#include "client/plugins/PluginError.h"
#include "client/plugins/PluginProgress.h"
#include "client/plugins/PluginTypes.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/TempDataSets.h"
#include "client/startup/GlobalInfo.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

namespace ormel::client::plugins {

namespace {

// Guards a hook that the call cannot do without: an empty slot becomes an error that names the
// function for the user, instead of a call through an empty slot. It returns the same reference it
// was given, so callers invoke the result directly and nothing is copied. Call it inside the
// HostCall lambda, as the methods below do, because it throws.
template <typename F> F& Need(F& AService, const char* AName)
{
    if (!AService)
        throw EOrmelError(QStringLiteral("Функция \"%1\" недоступна").arg(QLatin1String(AName)));
    return AService;
}

// Finds a directory by its key in a table of pointers into GlobalInfo(), so a changed setting is
// seen on the next call and only the matching string is copied. The comparison is case-sensitive:
// "TempDir" is found, "tempdir" is not. An unknown key gives an empty string, which the caller
// can't tell from a directory that isn't set.
QString DirPath(const QString& AName)
{
    const TOrmelDirs& d = GlobalInfo().Dirs;
    const std::pair<const char*, const QString*> dirs[] = {{"AppDir", &d.AppDir}, {"UserProfileDir", &d.UserProfileDir},
        {"UserCfgDir", &d.UserCfgDir}, {"FormCfgDir", &d.FormCfgDir}, {"GridCfgDir", &d.GridCfgDir}, {"QueryCfg", &d.QueryCfg},
        {"SkinsDir", &d.SkinsDir}, {"SettingsDir", &d.SettingsDir}, {"Desktop", &d.Desktop}, {"Plugins", &d.Plugins},
        {"TempDir", &d.TempDir}, {"PluginsUserCfg", &d.PluginsUserCfg}};
    for (const auto& [name, value] : dirs)
        if (AName == QLatin1String(name))
            return *value;
    return {};
}

// Gives a client setting as text, whatever its type. Three tables are searched in turn, because
// each holds pointers of one type and needs its own conversion. A new setting goes into the table
// that matches its field's type. A key absent from all three gives an empty string rather than an
// error.
QString UserConfig(const QString& AName)
{
    const TOrmelClientConfig& c = GlobalInfo().ClientConfig;
    const std::pair<const char*, const bool*> flags[] = {{"LookupCache", &c.LookupCache},
        {"LookupCacheByUser", &c.LookupCacheByUser}, {"MainFilter", &c.MainFilter}, {"StoreFilter", &c.StoreFilter},
        {"GoToSaveID", &c.GoToSaveID}, {"AutoCorrectCrossPeriods", &c.AutoCorrectCrossPeriods}, {"LogMode", &c.LogMode},
        {"AppartSubFormGroup", &c.AppartSubFormGroup}, {"ObjBalOnTab", &c.ObjBalOnTab}, {"DogSubFormGroup", &c.DogSubFormGroup},
        {"CloseSubObjPanel", &c.CloseSubObjPanel}, {"DisableDefEndDatIskEtap", &c.DisableDefEndDatIskEtap},
        {"DisableCheckFizINN", &c.DisableCheckFizINN}, {"SRMODE", &c.SRMODE}};
    // Flags are spelled "True" and "False" with a capital letter; plug-ins receive exactly these
    // words, so changing the spelling changes what they compare with.
    for (const auto& [name, value] : flags)
        if (AName == QLatin1String(name))
            return *value ? QStringLiteral("True") : QStringLiteral("False");
    const std::pair<const char*, const QString*> texts[] = {{"DirPost", &c.DirPost}, {"GridFont", &c.GridFont},
        {"WithUNPRefreshItogThread", &c.WithUNPRefreshItogThread}, {"RefreshItogThreadPriority", &c.RefreshItogThreadPriority},
        {"SASPlanetPath", &c.SASPlanetPath}, {"LocalQADEPath", &c.LocalQADEPath}, {"QADECurrentIDPath", &c.QADECurrentIDPath},
        {"QADEFindIDPath", &c.QADEFindIDPath}};
    for (const auto& [name, value] : texts)
        if (AName == QLatin1String(name))
            return *value;
    const std::pair<const char*, const int*> numbers[]
        = {{"GridFontSize", &c.GridFontSize}, {"ScaleSizePrc", &c.ScaleSizePrc}, {"BgColor", &c.BgColor}};
    // Numbers are written in plain decimal without group separators, so 1200 becomes "1200" under
    // any locale.
    for (const auto& [name, value] : numbers)
        if (AName == QLatin1String(name))
            return QString::number(*value);
    return {};
}

// An object address a plug-in passes: taken only when it is one of the application's widgets.
QWidget* HostWidget(uintptr_t AObject)
{
    // The number is only compared with the addresses of live widgets and never dereferenced, so a
    // stale or made-up value that matches none of them ends as null instead of a crash. Callers
    // must handle that null. The widget list belongs to Qt's GUI thread, so the search has to run
    // there.
    for (QWidget* w : QApplication::allWidgets())
        if (reinterpret_cast<uintptr_t>(w) == AObject)
            return w;
    return nullptr;
}

// Builds the proxy settings that the IOPProxy methods share. Each of those methods calls it afresh
// for a single field, so the restriction on the login is kept in one place and holds for every
// getter. Without a Proxy hook it starts from a default TPluginProxy.
TPluginProxy ReadProxy()
{
    TPluginProxy p = PluginCoreServices().Proxy ? PluginCoreServices().Proxy() : TPluginProxy();
    // Types outside 1 to 3 become 0: a stored 2 stays 2, while 7 or -1 reads as 0.
    auto clip = [](int t) { return t >= 1 && t <= 3 ? t : 0; };
    p.ServerProxyType = clip(p.ServerProxyType);
    p.UserProxyType = clip(p.UserProxyType);
    // The test looks at the user's type alone. With ServerProxyType 3 and UserProxyType 1 the
    // login is still blanked, while Host and Port are passed on unchanged.
    if (p.UserProxyType != 3) { // never a proxy login other than the user's own manual one
        p.User.clear();
        p.Password.clear();
    }
    return p;
}

// The single implementation behind all the interfaces listed as its bases. It keeps no fields of
// its own: state lives in GlobalInfo(), in the hooks and in the service layer, so its methods
// don't depend on earlier calls to the object, apart from the cursor pair StartWait and EndWait,
// which share Qt's cursor stack.
class TPluginCore final
    : public TOPObject<true, IOPAppCore, IOPDataBase, IOPReports, IOPProxy, IOPConsts, IOPStyleInfo, IOPUtils> {
public:
    // IOPAppCore
    OPHRESULT APIVersion(int32_t* AResult) override
    {
        if (AResult)
            *AResult = 30;
        return OP_S_OK;
    }

    // IOPDataBase
    OPHRESULT ExecSQL(OPString ASQL, OPString* AErrorText, OPBool* AResult) override
    {
        // The error text is reset before the work starts, so a call that throws does not leave the
        // plug-in reading a message from an earlier statement.
        SetOut(AErrorText, {});
        return HostCall("IOPUtils.ExecSQL", [&] {
            QString error;
            // A failed statement is reported through the error text, not only by an exception: an
            // empty text means success and gives True, any other text gives False. Both outputs
            // are optional for the plug-in, but AResult is written only once the server call has
            // returned.
            services::ExecuteServerSQL(FromOP(ASQL), error);
            SetOut(AErrorText, error);
            if (AResult)
                *AResult = ToOPBool(error.isEmpty());
        });
    }
    OPHRESULT ExecSQLScalar(OPString ASQL, OPVariant* AResult) override
    {
        // Cleared outside the lambda, so that a query that fails half-way can't be mistaken for
        // one that returned the variant's previous value.
        OPVariantClear(AResult);
        return HostCall("IOPUtils.GetDBValue", [&] { ToOPVariant(services::GetSQLValue(FromOP(ASQL)), AResult); });
    }
    OPHRESULT CreateDataSet(OPString AName, IOPDataSet** AResult) override
    {
        // Interface results are nulled before anything can throw. A plug-in that tests only the
        // pointer then sees null after a failure, not whatever its variable held before. The other
        // methods that create forms or extract icons keep the same rule.
        if (AResult)
            *AResult = nullptr;
        return HostCall(
            "IOPUtils.CreateDataSet", [&] { SetOutIntf<IOPDataSet>(AResult, TPluginDataSet::CreateOwned(FromOP(AName))); });
    }
    OPHRESULT GetConnectionString(OPBool, OPString* AResult) override
    {
        // no connection text reaches a plug-in: its data go through the session's server calls
        return HostCall("IOPUtils.GetConnectionString", [&] { SetOut(AResult, {}); });
    }
    OPHRESULT ExecStoredProc(OPString AStoredProcName, OPString AParamNames, const OPVariant* AParamValues,
        OPString AResultParamNames, OPVariant* AResult) override
    {
        OPVariantClear(AResult);
        // Parameter names travel as one string and their values as one variant, and both are
        // handed to the server call together, so the plug-in has to keep the two in step. The
        // result comes back in a single variant as well.
        return HostCall("IOPUtils.ExecStoredProc", [&] {
            ToOPVariant(services::ExecStoredProcOnServer(
                            FromOP(AStoredProcName), FromOP(AParamNames), FromOPVariant(AParamValues), FromOP(AResultParamNames)),
                AResult);
        });
    }

    // IOPReports
    OPHRESULT MakeReport(
        int32_t AReportID, int32_t AObjectID, int32_t AMode, int32_t AExportKind, OPString AFileName, OPBool* AResult) override
    {
        return HostCall("IOPReports.MakeReport", [&] {
            // Two failures are kept apart here: a missing hook throws, while a report that the
            // hook could not make returns normally with False in AResult.
            auto& run = Need(PluginCoreServices().MakeReport, "MakeReport");
            const bool ok = run(AReportID, AObjectID, AMode, AExportKind, FromOP(AFileName));
            if (AResult)
                *AResult = ToOPBool(ok);
        });
    }

    // IOPProxy
    OPHRESULT ServerProxyType(int32_t* AResult) override
    {
        return HostCall("IOPProxy.ServerProxyType", [&] { *AResult = ReadProxy().ServerProxyType; });
    }
    OPHRESULT UserProxyType(int32_t* AResult) override
    {
        return HostCall("IOPProxy.UserProxyType", [&] { *AResult = ReadProxy().UserProxyType; });
    }
    OPHRESULT Host(OPString* AResult) override
    {
        return HostCall("IOPProxy.Host", [&] { SetOut(AResult, ReadProxy().Host); });
    }
    OPHRESULT Port(int32_t* AResult) override
    {
        return HostCall("IOPProxy.Port", [&] { *AResult = ReadProxy().Port; });
    }
    OPHRESULT User(OPString* AResult) override
    {
        return HostCall("IOPProxy.User", [&] { SetOut(AResult, ReadProxy().User); });
    }
    OPHRESULT Password(OPString* AResult) override
    {
        return HostCall("IOPProxy.Password", [&] { SetOut(AResult, ReadProxy().Password); });
    }

    // IOPConsts
    OPHRESULT GetConstValue(OPString AWorkName, OPString* AResult) override
    {
        return HostCall("IOPConsts.GetConstValue", [&] { SetOut(AResult, services::ReadConstValue(FromOP(AWorkName))); });
    }
    OPHRESULT GetConstValueDef(OPString AWorkName, OPString ADefault, OPString* AResult) override
    {
        return HostCall("IOPConsts.GetConstValueDef",
            [&] { SetOut(AResult, services::ReadConstValue(FromOP(AWorkName), FromOP(ADefault), true)); });
    }

    // IOPStyleInfo
    OPHRESULT SkinName(OPString* AResult) override
    {
        return HostCall("IOPStyleInfo.SkinName", [&] { SetOut(AResult, GlobalInfo().ClientConfig.StyleSkinName); });
    }
    OPHRESULT SkinFileName(OPString* AResult) override
    {
        // Skin hooks are optional, unlike those fetched through Need: a program that sets none
        // still answers the plug-in, here with an empty name.
        return HostCall("IOPStyleInfo.SkinFileName",
            [&] { SetOut(AResult, PluginCoreServices().SkinFileName ? PluginCoreServices().SkinFileName() : QString()); });
    }
    OPHRESULT SkinNativeStyle(OPBool* AResult) override
    {
        // The first operand tests that the hook is set, so the second is evaluated only when there
        // is something to call; no hook means False.
        return HostCall("IOPStyleInfo.SkinNativeStyle",
            [&] { *AResult = ToOPBool(PluginCoreServices().SkinNativeStyle && PluginCoreServices().SkinNativeStyle()); });
    }
    OPHRESULT RefreshSkin() override
    {
        return HostCall("IOPStyleInfo.RefreshSkin", [&] {
            if (PluginCoreServices().RefreshSkin)
                PluginCoreServices().RefreshSkin();
        });
    }

    // IOPUtils
    OPHRESULT GetObjectTag(uintptr_t AObject, int32_t* AResult) override
    {
        // The tag is a dynamic Qt property named "Tag". The answer 0 is ambiguous: the address may
        // belong to no live widget, the widget may have no such property, its value may not
        // convert to a number, or the tag may really be 0.
        return HostCall("IOPUtils.GetObjectTag", [&] {
            QWidget* w = HostWidget(AObject);
            *AResult = w ? w->property("Tag").toInt() : 0;
        });
    }
    OPHRESULT ApplyStyles(uintptr_t AObject) override
    {
        return HostCall("IOPUtils.ApplyStyles", [&] {
            QWidget* w = HostWidget(AObject);
            if (w && PluginCoreServices().ApplyStyles)
                PluginCoreServices().ApplyStyles(w);
            // Runs even when the address matched no widget, so the call then amounts to
            // RefreshSkin. It comes after the styles are applied, so the refresh already sees the
            // restyled widget.
            if (PluginCoreServices().RefreshSkin)
                PluginCoreServices().RefreshSkin();
        });
    }
    OPHRESULT ShowMessageDlg(OPString ATitle, OPString AText, uint8_t AMainIcon, const OPString* AButtons, int32_t AButtonCount,
        int32_t ADefaultButton, OPString AExpandedText, OPString AExpandButtonCaption, OPString ACaption, int32_t AFooterIcon,
        OPString AFooterText, int32_t* AResult) override
    {
        return HostCall("IOPUtils.ShowMessageDlg", [&] {
            QStringList buttons;
            // A null array or a count of zero or less gives an empty button list, and no more than
            // 32 captions are read from the plug-in's memory however large the count. The icon
            // byte below is then widened with its sign: 255 becomes -1 and 254 becomes -2, while 3
            // stays 3.
            for (int32_t i = 0; AButtons && i < AButtonCount && i < 32; ++i)
                buttons << FromOP(AButtons[i]);
            // the icon travels as a byte: the negative codes of the dialog come back as they were
            const int icon = int(int8_t(AMainIcon)) < 0 || AMainIcon == 99 ? int(int8_t(AMainIcon)) : int(AMainIcon);
            // A hook set by the application replaces the standard task dialog. Both branches take
            // the plug-in's arguments in the same order, but the standard dialog has two extra
            // parameters before the footer icon, so a change to one argument list has to be
            // carried over to the other.
            const auto& show = PluginCoreServices().ShowMessageDlg;
            const int answer = show
                ? show(FromOP(ATitle), FromOP(AText), icon, buttons, ADefaultButton, FromOP(AExpandedText),
                    FromOP(AExpandButtonCaption), FromOP(ACaption), AFooterIcon, FromOP(AFooterText))
                : ui::ShowTaskMessageDlg(FromOP(ATitle), FromOP(AText), icon, buttons, ADefaultButton, FromOP(AExpandedText),
                    FromOP(AExpandButtonCaption), FromOP(ACaption), {}, nullptr, AFooterIcon, FromOP(AFooterText));
            if (AResult)
                *AResult = answer;
        });
    }
    OPHRESULT UserID(int32_t* AResult) override
    {
        return HostCall("IOPUtils.UserID", [&] { *AResult = services::GetCurrentUserID(GlobalInfo().UserID); });
    }
    OPHRESULT ShowOperationsProtocolForm(
        IOPDataSet* ADataSet, OPString ACaption, OPString AFormTypeGUID, int32_t AIconIndex, int32_t AIconType) override
    {
        return HostCall("IOPUtils.ShowOperationsProtocolForm", [&] {
            db::TDataSet* ds = TPluginDataSet::HostDataSet(ADataSet);
            // Without a host data set there is nothing to show, and the call ends quietly. As this
            // test comes before Need, a missing hook is not reported in that case either.
            if (!ds)
                return;
            Need(PluginCoreServices().OperationsProtocol, "ShowOperationsProtocolForm")(
                ds, FromOP(ACaption), FromOP(AFormTypeGUID), AIconIndex, AIconType, true);
        });
    }
    OPHRESULT CreateOperationsProtocolForm(IOPDataSet* ADataSet, OPString ACaption, OPString AFormTypeGUID, int32_t AIconIndex,
        int32_t AIconType, IOPForm** AResult) override
    {
        if (AResult)
            *AResult = nullptr;
        return HostCall("IOPUtils.CreateOperationsProtocolForm", [&] {
            // Uses the same hook as ShowOperationsProtocolForm and differs in the last argument:
            // true there, where the returned form is ignored, and false here, where the form is
            // handed to the plug-in.
            IOPForm* f = Need(PluginCoreServices().OperationsProtocol, "CreateOperationsProtocolForm")(
                TPluginDataSet::HostDataSet(ADataSet), FromOP(ACaption), FromOP(AFormTypeGUID), AIconIndex, AIconType, false);
            SetOutIntf<IOPForm>(AResult, f);
        });
    }
    OPHRESULT ShowCard(int32_t AObjectID) override
    {
        return HostCall("IOPUtils.ShowCard", [&] { Need(PluginCoreServices().ShowCard, "ShowCard")(AObjectID); });
    }
    OPHRESULT ShowCardKN(const OPVariant* AID, const OPVariant* AKNum) override
    {
        return HostCall("IOPUtils.ShowCardKN",
            [&] { Need(PluginCoreServices().ShowCardKN, "ShowCardKN")(FromOPVariant(AID), FromOPVariant(AKNum)); });
    }
    OPHRESULT ShowObectsByWhereSQL(OPString AWhereSQL, OPString ACaption) override
    {
        return HostCall("IOPUtils.ShowObectsByWhereSQL",
            [&] { Need(PluginCoreServices().ShowObjectsByWhere, "ShowObectsByWhereSQL")(FromOP(AWhereSQL), FromOP(ACaption)); });
    }
    OPHRESULT ShowLandByWhereSQL(OPString AWhereSQL, OPString AFilterText) override
    {
        return HostCall("IOPUtils.ShowLandByWhereSQL", [&] {
            Need(PluginCoreServices().ShowLandByWhere, "ShowLandByWhereSQL")(FromOP(AWhereSQL), FromOP(AFilterText));
            // Takes one cursor off Qt's override stack after the hook returns, which undoes a
            // single StartWait made before the call; on an empty stack Qt does nothing. If the
            // hook is missing or throws, this line is not reached and the cursor stays as it was.
            QGuiApplication::restoreOverrideCursor();
        });
    }
    OPHRESULT ShowOnMapRosReestr(OPString ACadNum) override
    {
        return HostCall("IOPUtils.ShowOnMapRosReestr",
            [&] { Need(PluginCoreServices().ShowOnMapRosReestr, "ShowOnMapRosReestr")(FromOP(ACadNum)); });
    }
    OPHRESULT ShowRosReestrDataForm(OPString ACadNum) override
    {
        return HostCall("IOPUtils.ShowRosReestrDataForm",
            [&] { Need(PluginCoreServices().ShowRosReestrData, "ShowRosReestrDataForm")(FromOP(ACadNum)); });
    }
    OPHRESULT CreateProgressForm(IOPProgressForm** AResult) override
    {
        if (AResult)
            *AResult = nullptr;
        return HostCall("IOPUtils.CreateProgressForm", [&] { SetOutIntf<IOPProgressForm>(AResult, CreatePluginProgressForm()); });
    }
    OPHRESULT ShowQueryLibraryForm(OPString ACaption, OPString ATypeGUID, int32_t AIconIndex, int32_t AIconType) override
    {
        return HostCall("IOPUtils.ShowQueryLibraryForm", [&] {
            Need(PluginCoreServices().ShowQueryLibrary, "ShowQueryLibraryForm")(
                FromOP(ACaption), FromOP(ATypeGUID), AIconIndex, AIconType);
        });
    }
    OPHRESULT RegisterIcon(int32_t AIconType, const OPBitmap* ABitmap, int32_t* AResult) override
    {
        return HostCall("IOPUtils.RegisterIcon", [&] {
            // The bitmap is checked before the hook is looked up, because the hook takes it by
            // reference and a null pointer can't be turned into one.
            if (!ABitmap)
                throw EOrmelError(QStringLiteral("Не задано изображение"));
            *AResult = Need(PluginCoreServices().RegisterIcon, "RegisterIcon")(AIconType, *ABitmap);
        });
    }
    OPHRESULT ExtractIcon(int32_t AIndex, int32_t AIconType, OPBitmap** AResult) override
    {
        if (AResult)
            *AResult = nullptr;
        return HostCall(
            "IOPUtils.ExtractIcon", [&] { *AResult = Need(PluginCoreServices().ExtractIcon, "ExtractIcon")(AIndex, AIconType); });
    }
    OPHRESULT ReestrInReestrList(int32_t AReestrID, OPString AReestrList, OPBool* AResult) override
    {
        return HostCall(
            "IOPUtils.ReestrInReestrList", [&] { *AResult = ToOPBool(services::IDInCommaList(AReestrID, FromOP(AReestrList))); });
    }
    OPHRESULT GetApplicationHandle(OPWindowId* AResult) override
    {
        // No window of the program is active while the user works in another application, so the
        // first top-level widget stands in for it; that one may be hidden. With no widgets at all
        // the handle is 0. Asking for winId() makes Qt create the native window if it doesn't
        // exist yet.
        QWidget* w = QApplication::activeWindow();
        if (!w && !QApplication::topLevelWidgets().isEmpty())
            w = QApplication::topLevelWidgets().first();
        if (AResult)
            *AResult = w ? OPWindowId(w->winId()) : 0;
        return OP_S_OK;
    }
    // The value is the address of the application object, which is not a widget. Passed back to
    // GetObjectTag it therefore matches nothing in HostWidget and gives 0.
    OPHRESULT GetScreenObject(uintptr_t* AResult) override
    {
        if (AResult)
            *AResult = reinterpret_cast<uintptr_t>(QCoreApplication::instance());
        return OP_S_OK;
    }
    OPHRESULT ChooseLandID(
        int32_t AReestrID, int32_t AInitID, OPString AWhereSQL, OPString AFilterText, int32_t* AResult) override
    {
        // An AReestrID of 0 is replaced by 82 before the hook sees it; any other number is passed
        // on as it is.
        return HostCall("IOPUtils.ChooseLandID", [&] {
            *AResult = Need(PluginCoreServices().ChooseLand, "ChooseLandID")(
                AReestrID ? AReestrID : 82, AInitID, FromOP(AWhereSQL), FromOP(AFilterText));
        });
    }
    OPHRESULT GetDirPath(OPString AName, OPString* AResult) override
    {
        return HostCall("IOPUtils.GetDirPath", [&] { SetOut(AResult, DirPath(FromOP(AName))); });
    }
    OPHRESULT GetUserConfig(OPString AName, OPString* AResult) override
    {
        return HostCall("IOPUtils.GetUserConfig", [&] { SetOut(AResult, UserConfig(FromOP(AName))); });
    }
    OPHRESULT StartWait() override
    {
        // Each call pushes one more wait cursor onto Qt's stack, so repeated calls nest.
        return HostCall("IOPUtils.StartWait", [] { QGuiApplication::setOverrideCursor(Qt::WaitCursor); });
    }
    OPHRESULT EndWait() override
    {
        return HostCall("IOPUtils.EndWait", [] {
            // Empties the whole stack instead of undoing one StartWait: after three StartWait
            // calls a single EndWait brings the normal pointer back. Override cursors set by the
            // host's own code go with them, so host code that calls a plug-in can't count on its
            // wait cursor surviving.
            while (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
        });
    }
    OPHRESULT CreateFilterForm(int32_t AType, IOPFilterForm** AResult) override
    {
        // Needed for the early return below as well as for failures: a type outside 1 to 3, such
        // as 0 or 4, creates nothing and raises no error, so null is the plug-in's only sign of
        // it.
        if (AResult)
            *AResult = nullptr;
        return HostCall("IOPUtils.CreateFilterForm", [&] {
            if (AType < 1 || AType > 3)
                return;
            *AResult = Need(PluginCoreServices().CreateFilterForm, "CreateFilterForm")(AType);
        });
    }
    OPHRESULT FreeFilterForm(IOPFilterForm* AForm) override
    {
        return HostCall("IOPUtils.FreeFilterForm", [&] {
            // A null form is ignored before the hook is asked for, so releasing nothing succeeds
            // even in a program without a FreeForm hook. Filter forms and other forms are released
            // through that same hook.
            if (AForm)
                Need(PluginCoreServices().FreeForm, "FreeFilterForm")(reinterpret_cast<IOPUnknown*>(AForm));
        });
    }
    OPHRESULT ShowFilterSQL(OPBool* AResult) override
    {
        // A missing hook reads as False. The hook is called only when the plug-in supplies a place
        // for the answer.
        if (AResult)
            *AResult = ToOPBool(PluginCoreServices().ShowFilterSQL && PluginCoreServices().ShowFilterSQL());
        return OP_S_OK;
    }
    OPHRESULT FreeForm(IOPUnknown* AForm) override
    {
        return HostCall("IOPUtils.FreeForm", [&] {
            if (AForm)
                Need(PluginCoreServices().FreeForm, "FreeForm")(AForm);
        });
    }
    OPHRESULT UserIsAdminOrGrandAdmin(OPBool* AResult) override
    {
        // Denies by default: until the application sets this hook, every user is reported as not
        // being an administrator.
        const auto& f = PluginCoreServices().UserIsAdminOrGrandAdmin;
        if (AResult)
            *AResult = ToOPBool(f && f()); // no account is an administrator by its number
        return OP_S_OK;
    }
};

// Creates the object on the first call, and the language guarantees that this happens once even if
// threads race. The extra reference is the host's own, so balanced AddRef and Release calls by
// plug-ins can't bring the count to zero. It is held through a pointer and not destroyed at exit,
// so a plug-in unloaded late still finds it.
TPluginCore& Core()
{
    static TPluginCore* core = [] {
        auto* c = new TPluginCore;
        c->AddRef(); // lives as long as the process
        return c;
    }();
    return *core;
}

} // namespace

// The one set of hooks, returned by reference so that the application can fill it and the methods
// above read the same copy. Being a local static, it is constructed on first use and can be filled
// even from another file's static initializer.
TPluginCoreServices& PluginCoreServices()
{
    static TPluginCoreServices services;
    return services;
}

// Hands out one interface of the shared object; PluginUtils below gives another view of the same
// object, so both answer from the same hooks and settings.
IOPAppCore* PluginAppCore()
{
    return Core().Intf<IOPAppCore>();
}

IOPUtils* PluginUtils()
{
    return Core().Intf<IOPUtils>();
}

} // namespace ormel::client::plugins
