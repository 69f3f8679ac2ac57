#pragma once
// The application core handed to every plug-in: data through the session's server calls, reports,
// proxy settings, system constants, the look of the client and the utilities. Window services that
// other windows provide are reached through PluginCoreServices(); one not provided fails with its name.
#include "client/plugins/PluginObject.h"
#include "core/Variant.h"

#include <QString>
#include <functional>

class QAction;
class QObject;
class QToolBar;

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::plugins {

struct TPluginProxy {
    int ServerProxyType = 0; // 1 system, 2 user system, 3 manual
    int UserProxyType = 0; // 1 server, 2 system, 3 manual
    QString Host;
    int Port = 0;
    QString User, Password; // the user's own manual proxy
};

struct TPluginCoreServices {
    std::function<bool(int AReportID, int AObjectID, int AMode, int AExportKind, const QString& AFileName)> MakeReport;
    std::function<TPluginProxy()> Proxy;
    std::function<void(int AObjectID)> ShowCard;
    std::function<void(const Variant& AID, const Variant& AKNum)> ShowCardKN;
    std::function<void(const QString& AWhereSQL, const QString& ACaption)> ShowObjectsByWhere;
    std::function<void(const QString& AWhereSQL, const QString& AFilterText)> ShowLandByWhere;
    std::function<void(const QString& ACadNum)> ShowOnMapRosReestr;
    std::function<void(const QString& ACadNum)> ShowRosReestrData;
    std::function<int(int AReestrID, int AInitID, const QString& AWhereSQL, const QString& AFilterText)> ChooseLand;
    // the operations protocol window over a dataset: shown modally and freed (AShow), or made and answered
    std::function<IOPForm*(
        db::TDataSet* ADataSet, const QString& ACaption, const QString& AFormTypeGUID, int AIconIndex, int AIconType, bool AShow)>
        OperationsProtocol;
    std::function<void(const QString& ACaption, const QString& ATypeGUID, int AIconIndex, int AIconType)> ShowQueryLibrary;
    std::function<IOPFilterForm*(int AType)> CreateFilterForm; // types 1..3
    std::function<void(IOPUnknown* AForm)> FreeForm;
    std::function<int(int AIconType, const OPBitmap& ABitmap)> RegisterIcon;
    std::function<OPBitmap*(int AIndex, int AIconType)> ExtractIcon;
    std::function<QString()> SkinFileName;
    std::function<bool()> SkinNativeStyle;
    std::function<void()> RefreshSkin;
    std::function<void(QObject* AObject)> ApplyStyles;
    std::function<bool()> ShowFilterSQL;
    std::function<bool()> UserIsAdminOrGrandAdmin;
    std::function<int(const QString& ATitle, const QString& AText, int AMainIcon, const QStringList& AButtons, int ADefaultButton,
        const QString& AExpandedText, const QString& AExpandButtonCaption, const QString& ACaption, int AFooterIcon,
        const QString& AFooterText)>
        ShowMessageDlg; // unassigned: the client's task dialog
    std::function<void(const QString& AText, int AIcon, const QString& ATitle)>
        HostMessage; // the grid routines' and tab creation's boxes; unassigned: a message box
    std::function<void(const QString& AMessage)> EventError; // a plug-in's event procedure failed; unassigned: an error box
};
TPluginCoreServices& PluginCoreServices();

// The one application core of the process, as the plug-ins get it.
IOPAppCore* PluginAppCore();
IOPUtils* PluginUtils();

// Builders of tool-bar buttons and actions for host forms (the plug-in owns nothing of them).
IOPAction* PluginCreateAction(
    QObject* AList, const TOPActionSettings* ASettings, TOPNotifyEvent AExecute, TOPNotifyEvent AUpdate);
IOPToolBtn* PluginAddToolBtn(QObject* AList, QToolBar* AToolBar, const TOPToolBtnSettings* ASettings, TOPNotifyEvent AExecute,
    TOPNotifyEvent AUpdate, IOPToolBtn* AParentBtn);
IOPToolBtn* PluginAddToolBtnAction(
    IOPAction* AAction, QToolBar* AToolBar, const TOPToolBtnSettings* ASettings, IOPToolBtn* AParentBtn);
IOPToolBtn* PluginAddToolSeparator(QToolBar* AToolBar);

} // namespace ormel::client::plugins
