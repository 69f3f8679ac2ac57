#pragma once
// The face host forms show the plug-ins: their named controls, card tabs with a form on them, the
// grid cell and popup event data, and the card interface itself.
#include "client/plugins/PluginMenus.h"
#include "client/plugins/PluginObject.h"

#include <QModelIndex>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QTabWidget;

namespace ormel::ui {
class TOrmelCustomForm;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::plugins {

// A host object that stands for one of the program's forms.
class IPluginHostForm {
public:
    virtual ~IPluginHostForm() = default;
    virtual ui::TOrmelCustomForm* HostForm() const = 0;
};

// The control routines: names are looked up among the form's widgets, letter case ignored.
bool plgSetControlVisible(QWidget* AForm, const QString& AName, bool AVisible);
bool plgSetControlEnabled(QWidget* AForm, const QString& AName, bool AEnabled);
QString plgGetControlText(QWidget* AForm, const QString& AName); // at most 260 characters
bool plgSetControlText(QWidget* AForm, const QString& AName, const QString& AText);
bool plgSetControlAction(QWidget* AForm, const QString& AName, IOPAction* AAction);
bool plgControlExists(QWidget* AForm, const QString& AName);

class TPluginTab final : public QWidget, public TOPObject<false, IOPCardTab> {
public:
    TPluginTab(QTabWidget* APages, const QString& ACaption);
    TOPNotifyEvent OnShowListener {};
    OPHRESULT SetVisible(OPBool AValue) override;

private:
    QPointer<QTabWidget> FPages;
};

// A card tab showing a host form; after a failure the dialog "Создание вкладки", no tab left behind
// and a failure raised to the caller.
IOPCardTab* plgCreateTab(const QString& ACaption, IOPUnknown* AForm, QTabWidget* APages, TOPNotifyEvent AShowProc);

struct TPluginCardSite {
    QWidget* Form = nullptr;
    QTabWidget* Pages = nullptr; // the card's main page control
    // The card record's ID; none while the card's dataset is closed.
    std::function<std::optional<int32_t>()> CardID;
    std::function<int()> ReestrID, Mode;
    // A card with an operations menu (the contract cards) lets plug-ins extend it (menu 1) and make
    // actions in its action list; a card without one answers neither IOPMenu nor IOPActions.
    QWidget* OperationMenu = nullptr;
    QObject* Actions = nullptr;
};

// What a record card shows the plug-ins; it belongs to the card.
class TPluginCardFormHost final : public TOPObject<false, IOPActions, IOPControlsInteraction, IOPMenu, IOPCardForm> {
public:
    explicit TPluginCardFormHost(TPluginCardSite ASite)
        : FSite(std::move(ASite))
    {
    }
    OPHRESULT QueryInterface(const OPGUID& AIID, void** AObject) override;
    // IOPActions
    OPHRESULT CreateAction(const TOPActionSettings* ASettings, TOPNotifyProc AExecuteCode, void* AExecuteData,
        TOPNotifyProc AUpdateCode, void* AUpdateData, IOPAction** AResult) override;
    // IOPMenu: menu 1 is the operations menu; menu 2 is accepted and makes nothing
    OPHRESULT CreateItem(int32_t AMenu, const TOPMenuItemSettings* ASettings, TOPNotifyProc AClickCode, void* AClickData,
        IOPMenuItem* AParent, int32_t AIndex, IOPMenuItem** AResult) override;
    OPHRESULT CreateItemAction(int32_t AMenu, const TOPMenuItemSettings* ASettings, IOPAction* AAction, int32_t AIndex,
        IOPMenuItem* AParent, IOPMenuItem** AResult) override;
    OPHRESULT CreateSplitter(int32_t AMenu, IOPMenuItem* AParent, int32_t AIndex, IOPMenuItem** AResult) override;
    OPHRESULT DeleteItem(IOPMenuItem* AItem) override;
    // IOPCardForm
    OPHRESULT GetCardID(int32_t* AResult) override;
    OPHRESULT GetReestrID(int32_t* AResult) override;
    OPHRESULT GetReserved1(int32_t* AResult) override;
    OPHRESULT GetReserved2(int32_t* AResult) override;
    OPHRESULT CreateTab(
        OPString ACaption, IOPUnknown* AForm, TOPNotifyProc AShowCode, void* AShowData, IOPCardTab** AResult) override;
    OPHRESULT GetMode(int32_t* AResult) override;
    OPHRESULT SetControlVisible(OPString AName, OPBool AVisible, OPBool* AResult) override;
    OPHRESULT SetControlEnabled(OPString AName, OPBool AEnabled, OPBool* AResult) override;
    OPHRESULT GetControlText(OPString AName, OPString* AResult) override;
    OPHRESULT SetControlText(OPString AName, OPString AText, OPBool* AResult) override;
    OPHRESULT SetControlAction(OPString AName, IOPAction* AAction, OPBool* AResult) override;
    OPHRESULT ControlExists(OPString AName, OPBool* AResult) override;

private:
    QWidget* Menu(int32_t AMenu) const; // nullptr for menu 2; raises for a menu the card has not
    TPluginCardSite FSite;
};

struct TPluginSimpleSite {
    QWidget* Form = nullptr;
    QObject* Actions = nullptr; // the window's action list for the plug-ins' actions
    QString ClassName; // the window's class, as the plug-ins know it
};

// What a small window of the program shows the simple-form plug-ins: its controls, its action list, its
// class name and an information message; it belongs to the window.
class TPluginSimpleFormHost final : public TOPObject<false, IOPActions, IOPControlsInteraction, IOPSimpleForm> {
public:
    explicit TPluginSimpleFormHost(TPluginSimpleSite ASite)
        : FSite(std::move(ASite))
    {
    }
    // IOPActions
    OPHRESULT CreateAction(const TOPActionSettings* ASettings, TOPNotifyProc AExecuteCode, void* AExecuteData,
        TOPNotifyProc AUpdateCode, void* AUpdateData, IOPAction** AResult) override;
    // IOPControlsInteraction
    OPHRESULT SetControlVisible(OPString AName, OPBool AVisible, OPBool* AResult) override;
    OPHRESULT SetControlEnabled(OPString AName, OPBool AEnabled, OPBool* AResult) override;
    OPHRESULT GetControlText(OPString AName, OPString* AResult) override;
    OPHRESULT SetControlText(OPString AName, OPString AText, OPBool* AResult) override;
    OPHRESULT SetControlAction(OPString AName, IOPAction* AAction, OPBool* AResult) override;
    OPHRESULT ControlExists(OPString AName, OPBool* AResult) override;
    // IOPSimpleForm
    OPHRESULT ClassName(OPString* AResult) override;
    OPHRESULT ShowInfoMsg(OPString AText) override;

private:
    TPluginSimpleSite FSite;
};

// The data of one drawn grid cell; the colours a plug-in sets are applied by the host afterwards.
class TOrmelGridTableDataCellViewInfo final : public TOPObject<true, IOPEventGridDrawCellInfo> {
public:
    TOrmelGridTableDataCellViewInfo(
        ui::TOrmelGridDBTableView* ATableView, const QModelIndex& AInfo, bool ASelected, bool AFocused);
    int FontColor() const { return FFontColor; }
    int BrushColor() const { return FBrushColor; }
    bool FontColorModified() const { return FFontColorModified; }
    bool BrushColorModified() const { return FBrushColorModified; }

    OPHRESULT FieldName(OPString* AName) override;
    OPHRESULT Index(int32_t* AValue) override;
    OPHRESULT Text(OPString* AValue) override;
    OPHRESULT Selected(OPBool* AValue) override;
    OPHRESULT Focused(OPBool* AValue) override;
    OPHRESULT Values(int32_t AIndex, OPVariant* AValue) override;
    OPHRESULT ValueByFieldName(OPString AFieldName, OPVariant* AValue) override;
    OPHRESULT IndexByFieldName(OPString AFieldName, int32_t* AValue) override;
    OPHRESULT SetFontColor(int32_t AColor) override;
    OPHRESULT SetBrushColor(int32_t AColor) override;

private:
    int ColumnOf(const QString& AFieldName) const;
    ui::TOrmelGridDBTableView* FTableView;
    QModelIndex FInfo;
    bool FSelected, FFocused;
    int FFontColor = 0, FBrushColor = 0;
    bool FFontColorModified = false, FBrushColorModified = false;
};

class TOrmelGridPopupEventInfo final : public TOPObject<true, IOPEventGridMenuPopupInfo> {
public:
    explicit TOrmelGridPopupEventInfo(int AInfoPopupType)
        : FPopupType(AInfoPopupType)
    {
    }
    OPHRESULT GetPopupType(int32_t* AValue) override;

private:
    int FPopupType;
};

} // namespace ormel::client::plugins
