#pragma once
// What plug-ins add to host forms: menu items, actions and tool-bar buttons. Items and actions belong
// to their host menu or action list (a plug-in's reference keeps none alive); a button object is
// counted and leaves its button in place when it goes.
#include "client/plugins/PluginObject.h"

#include <QAction>
#include <QPointer>

class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace ormel::client::plugins {

class TPluginAction;

// Calls a plug-in's event procedure with the sender; a failure becomes an exception.
void CallNotify(const TOPNotifyEvent& AEvent, IOPUnknown* ASender);
// The same from a host event: a failure is that event's error, shown as the application shows errors.
void NotifyFromEvent(const TOPNotifyEvent& AEvent, IOPUnknown* ASender);
inline bool Assigned(const TOPNotifyEvent& AEvent)
{
    return reinterpret_cast<uintptr_t>(AEvent.Code) >= 0x10000; // an address below 64 KiB counts as none
}

class TPluginMenuItem final : public QAction, public TOPObject<false, IOPMenuItem> {
public:
    TPluginMenuItem(QWidget* AMenu);
    // the click: the item's own behaviour, then the plug-in's procedure when the item is enabled
    void Click();
    QAction* ParentItem() const { return FParent; }
    QWidget* Container() const; // the menu the item stands in
    void SetParentItem(QAction* AParent) { FParent = AParent; }
    void BindAction(TPluginAction* AAction);
    int NoVisibleChildTriggerType = 0;
    int NoEnableChildTriggerType = 0;
    TOPNotifyEvent ClickHandler {};

    OPHRESULT GetCaption(OPString* AResult) override;
    OPHRESULT GetChecked(OPBool* AResult) override;
    OPHRESULT GetDefault(OPBool* AResult) override;
    OPHRESULT GetEnabled(OPBool* AResult) override;
    OPHRESULT GetHint(OPString* AResult) override;
    OPHRESULT GetImgIndex(int32_t* AResult) override;
    OPHRESULT GetMenuIndex(int32_t* AResult) override;
    OPHRESULT GetParent(IOPMenuItem** AResult) override;
    OPHRESULT GetTag(int32_t* AResult) override;
    OPHRESULT GetVisible(OPBool* AResult) override;
    OPHRESULT SetCaption(OPString AValue) override;
    OPHRESULT SetChecked(OPBool AValue) override;
    OPHRESULT SetDefault(OPBool AValue) override;
    OPHRESULT SetEnabled(OPBool AValue) override;
    OPHRESULT SetHint(OPString AValue) override;
    OPHRESULT SetImgIndex(int32_t AValue) override;
    OPHRESULT SetMenuIndex(int32_t AValue) override;
    OPHRESULT SetTag(int32_t AValue) override;
    OPHRESULT SetVisible(OPBool AValue) override;
    OPHRESULT SetClickEventProc(TOPNotifyProc ACode, void* AData) override;

private:
    void ApplyChildVisibility();
    QWidget* FMenu;
    QPointer<QAction> FParent;
    QPointer<TPluginAction> FAction;
};

class TPluginAction final : public QAction, public TOPObject<false, IOPAction> {
public:
    explicit TPluginAction(QObject* AList);
    TOPNotifyEvent ExecuteHandler {};
    TOPNotifyEvent UpdateHandler {};
    bool IsSelfDropDown = false; // a button without its own procedure opens its list
    void RunUpdate();

    OPHRESULT GetCaption(OPString* AResult) override;
    OPHRESULT GetChecked(OPBool* AResult) override;
    OPHRESULT GetEnabled(OPBool* AResult) override;
    OPHRESULT GetVisible(OPBool* AResult) override;
    OPHRESULT GetHint(OPString* AResult) override;
    OPHRESULT GetTag(int32_t* AResult) override;
    OPHRESULT SetCaption(OPString AValue) override;
    OPHRESULT SetChecked(OPBool AValue) override;
    OPHRESULT SetEnabled(OPBool AValue) override;
    OPHRESULT SetVisible(OPBool AValue) override;
    OPHRESULT SetHint(OPString AValue) override;
    OPHRESULT SetTag(int32_t AValue) override;
    OPHRESULT SetExecuteEventProc(TOPNotifyProc ACode, void* AData) override;
    OPHRESULT SetUpdateEventProc(TOPNotifyProc ACode, void* AData) override;
    OPHRESULT Execute(OPBool* AResult) override;

private:
    void Dispatch();
};

// The update procedures of the plug-in actions of a list (the host runs them when idle).
void RunActionUpdates(QObject* AList);

class TPluginActionClientItem final : public TOPObject<true, IOPToolBtn> {
public:
    TPluginActionClientItem(QToolBar* AToolBar, QAction* AItem);
    QAction* Item() const { return FItem; }
    QToolButton* Button() const; // the button of a top-level item
    void ApplyButtonStyle(); // caption and image shown as the item's settings say

    OPHRESULT GetCaption(OPString* AResult) override;
    OPHRESULT GetDefault(OPBool* AResult) override;
    OPHRESULT GetEnabled(OPBool* AResult) override;
    OPHRESULT GetImgIndex(int32_t* AResult) override;
    OPHRESULT GetTag(int32_t* AResult) override;
    OPHRESULT GetVisible(OPBool* AResult) override;
    OPHRESULT GetShowCaption(OPBool* AResult) override;
    OPHRESULT GetShowIcon(OPBool* AResult) override;
    OPHRESULT SetCaption(OPString AValue) override;
    OPHRESULT SetDefault(OPBool AValue) override;
    OPHRESULT SetImgIndex(int32_t AValue) override;
    OPHRESULT SetTag(int32_t AValue) override;
    OPHRESULT SetVisible(OPBool AValue) override;
    OPHRESULT SetEnabled(OPBool AValue) override;
    OPHRESULT SetShowCaption(OPBool AValue) override;
    OPHRESULT SetShowIcon(OPBool AValue) override;

private:
    TPluginAction* BoundAction() const; // raises for a separator
    QPointer<QToolBar> FToolBar;
    QPointer<QAction> FItem;
};

// The menu builders of host forms. AMenu: a QMenu or QMenuBar; AIndex 0 or less appends, n inserts
// at place n (from 1) under AParent, or in the top level.
IOPMenuItem* plgCreateItem(
    QWidget* AMenu, const TOPMenuItemSettings& ASettings, IOPMenuItem* AParent, TOPNotifyEvent AClickProc, int AIndex);
IOPMenuItem* plgCreateItemAction(
    QWidget* AMenu, const TOPMenuItemSettings& ASettings, IOPAction* AAction, int AIndex, IOPMenuItem* AParent);
IOPMenuItem* plgCreateSplitter(QWidget* AMenu, IOPMenuItem* AParent, int AIndex);
void plgDeleteItem(IOPMenuItem* AItem);

} // namespace ormel::client::plugins
