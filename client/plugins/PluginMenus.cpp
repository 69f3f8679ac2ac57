/*
 * Builds the menu items, actions and tool-bar buttons that plug-ins add to host windows, and
 * answers the plug-ins' calls on them. The builders turn a settings record into a QAction, place
 * it in a menu or tool bar and return its interface. A click travels from Qt's triggered signal to
 * the stored plug-in procedure through NotifyFromEvent. Tags, image indexes and button ids live in
 * dynamic properties of the action, so the classes here share them by property name.
 */
#include "client/plugins/PluginMenus.h"

#include "client/plugins/PluginCore.h"
#include "client/plugins/PluginError.h"
#include "client/plugins/PluginTypes.h"
#include "ui/Dialogs.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace ormel::client::plugins {

namespace {

// The items of a menu widget: a QMenu's or a menu bar's actions.
QList<QAction*> ItemsOf(QWidget* AContainer)
{
    return AContainer ? AContainer->actions() : QList<QAction*>();
}

// The bold font is the only store of the Default setting; GetDefault of items and buttons reads it
// back.
void SetBold(QAction* AItem, bool ABold)
{
    QFont f = AItem->font();
    f.setBold(ABold);
    AItem->setFont(f);
}

// The menu the children of AParent stand in (made on first use), or the top level.
QWidget* ChildContainer(QWidget* AMenu, QAction* AParent)
{
    if (!AParent)
        return AMenu;
    if (!AParent->menu()) {
        auto* sub = new QMenu(AParent->text(), AMenu);
        AParent->setMenu(sub);
    }
    return AParent->menu();
}

// AIndex counts from 1 among all actions of the container, the host's own included. With three
// items, 2 inserts before items[1] and makes the new item second; 4 lies past the end, so the item
// is appended, as for 0 or less.
void Place(QWidget* AMenu, TPluginMenuItem* AItem, QAction* AParent, int AIndex)
{
    QWidget* container = ChildContainer(AMenu, AParent);
    AItem->SetParentItem(AParent);
    const QList<QAction*> items = ItemsOf(container);
    if (AIndex <= 0 || AIndex - 1 >= items.size())
        container->addAction(AItem);
    else
        container->insertAction(items[AIndex - 1], AItem);
}

QAction* ParentOf(IOPMenuItem* AParent)
{
    if (!AParent)
        return nullptr;
    auto* p = TPluginHostObject::As<TPluginMenuItem>(AParent);
    if (!p)
        throw EOrmelError(QStringLiteral("Родительский пункт меню не принадлежит программе"));
    return p;
}

// Runs on across all tool bars and starts at 1, because reading a missing OPItemID property gives
// 0 and PlaceButton takes 0 as no id.
int gNextItemID = 1;

} // namespace

void CallNotify(const TOPNotifyEvent& AEvent, IOPUnknown* ASender)
{
    if (Assigned(AEvent))
        CheckSafeCall(AEvent.Code(AEvent.Data, ASender));
}

// A plug-in's procedure run from a host event: its failure is that event's error, shown as the
// application shows errors (no exception leaves a Qt slot).
void NotifyFromEvent(const TOPNotifyEvent& AEvent, IOPUnknown* ASender)
{
    try {
        CallNotify(AEvent, ASender);
    } catch (const EOrmelError& e) {
        // Without an EventError service the message goes to a dialog. EAbort below ends quietly,
        // with no message.
        if (PluginCoreServices().EventError)
            PluginCoreServices().EventError(e.Message());
        else
            ui::ShowErrorMsg(e.Message());
    } catch (const EAbort&) {
    }
}

// ---- menu items

TPluginMenuItem::TPluginMenuItem(QWidget* AMenu)
    : QAction(AMenu)
    , FMenu(AMenu)
{
    // Serves items without a bound action. A bound item gets a second connection in BindAction,
    // and without the !FAction test its ClickHandler would run twice per click. When the bound
    // action is destroyed, FAction turns null and clicks are handled here again.
    connect(this, &QAction::triggered, this, [this] {
        if (isEnabled() && !FAction)
            NotifyFromEvent(ClickHandler, Intf<IOPMenuItem>());
    });
}

QWidget* TPluginMenuItem::Container() const
{
    return FParent ? static_cast<QWidget*>(FParent->menu()) : FMenu;
}

void TPluginMenuItem::Click()
{
    if (!isEnabled())
        return;
    // Does what the BindAction connection does for a user's click: the action first, then
    // ClickHandler. Calling trigger() here as well would run both twice.
    if (FAction) {
        FAction->trigger();
        NotifyFromEvent(ClickHandler, Intf<IOPMenuItem>());
    } else
        trigger();
}

// Makes the item a mirror of AAction: text, enabled state, visibility and image index are copied
// from action to item, not back. A value set on the item itself lasts until the action's next
// changed signal, which copies all four again.
void TPluginMenuItem::BindAction(TPluginAction* AAction)
{
    FAction = AAction;
    auto sync = [this] {
        if (!FAction)
            return;
        setText(FAction->text());
        setEnabled(FAction->isEnabled());
        setVisible(FAction->isVisible());
        setProperty("ImgIndex", FAction->property("ImgIndex"));
    };
    sync();
    connect(AAction, &QAction::changed, this, sync);
    connect(this, &QAction::triggered, AAction, [this] {
        if (FAction && isEnabled()) {
            FAction->trigger();
            NotifyFromEvent(ClickHandler, Intf<IOPMenuItem>());
        }
    });
}

// Recounts the parent's shown plug-in children. With two children and NoVisibleChildTriggerType 1,
// hiding both gives visible = 0 and disables the parent; showing one gives 1 and enables it. Type
// 2 shows or hides the parent the same way, other values leave it alone. Host actions in the same
// menu are not counted.
void TPluginMenuItem::ApplyChildVisibility()
{
    auto* parent = dynamic_cast<TPluginMenuItem*>(FParent.data());
    if (!parent || !parent->menu())
        return;
    int visible = 0;
    for (QAction* a : parent->menu()->actions())
        if (dynamic_cast<TPluginMenuItem*>(a) && a->isVisible())
            ++visible;
    if (parent->NoVisibleChildTriggerType == 1)
        parent->setEnabled(visible > 0);
    else if (parent->NoVisibleChildTriggerType == 2)
        parent->setVisible(visible > 0);
}

// The body is variadic because a comma inside braces, as in {ACode, AData}, would otherwise split
// the macro argument. The name given to HostCall joins interface and method, for instance
// IOPMenuItem.GetCaption.
#define MI_CALL(NAME, ...) return HostCall("IOPMenuItem." NAME, [&] __VA_ARGS__)

OPHRESULT TPluginMenuItem::GetCaption(OPString* AResult)
{
    MI_CALL("GetCaption", { SetOut(AResult, text()); });
}
OPHRESULT TPluginMenuItem::GetChecked(OPBool* AResult)
{
    MI_CALL("GetChecked", { *AResult = ToOPBool(isChecked()); });
}
OPHRESULT TPluginMenuItem::GetDefault(OPBool* AResult)
{
    MI_CALL("GetDefault", { *AResult = ToOPBool(font().bold()); });
}
OPHRESULT TPluginMenuItem::GetEnabled(OPBool* AResult)
{
    MI_CALL("GetEnabled", { *AResult = ToOPBool(isEnabled()); });
}
OPHRESULT TPluginMenuItem::GetHint(OPString* AResult)
{
    MI_CALL("GetHint", { SetOut(AResult, statusTip()); });
}
OPHRESULT TPluginMenuItem::GetImgIndex(int32_t* AResult)
{
    MI_CALL("GetImgIndex", { *AResult = property("ImgIndex").isValid() ? property("ImgIndex").toInt() : -1; });
}
OPHRESULT TPluginMenuItem::GetMenuIndex(int32_t* AResult)
{
    // Counts from 0, while the builders' AIndex counts from 1: an item created with AIndex 1
    // answers 0 here.
    MI_CALL("GetMenuIndex", { *AResult = int32_t(ItemsOf(Container()).indexOf(this)); });
}
OPHRESULT TPluginMenuItem::GetParent(IOPMenuItem** AResult)
{
    // Cleared first, so the caller sees null when the item stands at the top level or under an
    // action that is no TPluginMenuItem. The parent is returned without AddRef, as menu items are
    // not counted.
    if (AResult)
        *AResult = nullptr;
    MI_CALL("GetParent", {
        if (auto* p = dynamic_cast<TPluginMenuItem*>(FParent.data()))
            *AResult = p->Intf<IOPMenuItem>();
    });
}
OPHRESULT TPluginMenuItem::GetTag(int32_t* AResult)
{
    MI_CALL("GetTag", { *AResult = property("Tag").toInt(); });
}
OPHRESULT TPluginMenuItem::GetVisible(OPBool* AResult)
{
    MI_CALL("GetVisible", { *AResult = ToOPBool(isVisible()); });
}
OPHRESULT TPluginMenuItem::SetCaption(OPString AValue)
{
    // A caption of "-" turns the item into a separator, and any other caption turns a separator
    // back into a normal item.
    MI_CALL("SetCaption", {
        const QString caption = FromOP(AValue);
        setSeparator(caption == QLatin1String("-"));
        setText(caption);
    });
}
OPHRESULT TPluginMenuItem::SetChecked(OPBool AValue)
{
    // A QAction can be checked only while it is checkable, so that comes first. The item stays
    // checkable after a false value, and later clicks toggle it.
    MI_CALL("SetChecked", {
        setCheckable(true);
        setChecked(FromOPBool(AValue));
    });
}
OPHRESULT TPluginMenuItem::SetDefault(OPBool AValue)
{
    MI_CALL("SetDefault", { SetBold(this, FromOPBool(AValue)); });
}
OPHRESULT TPluginMenuItem::SetEnabled(OPBool AValue)
{
    // the enabled state of plug-in children changes nothing of the parent
    MI_CALL("SetEnabled", { setEnabled(FromOPBool(AValue)); });
}
OPHRESULT TPluginMenuItem::SetHint(OPString AValue)
{
    MI_CALL("SetHint", {
        setStatusTip(FromOP(AValue));
        setToolTip(FromOP(AValue));
    });
}
OPHRESULT TPluginMenuItem::SetImgIndex(int32_t AValue)
{
    MI_CALL("SetImgIndex", { setProperty("ImgIndex", AValue); });
}
OPHRESULT TPluginMenuItem::SetMenuIndex(int32_t AValue)
{
    // The item is taken out before the list is read, so AValue is its final place among the
    // others. With A B C D, moving A to 2 leaves B C D, inserts before D and gives B C A D. A
    // value below 0 or past the remaining items moves it to the end.
    MI_CALL("SetMenuIndex", {
        QWidget* c = Container();
        c->removeAction(this);
        const QList<QAction*> items = ItemsOf(c);
        if (AValue < 0 || AValue >= items.size())
            c->addAction(this);
        else
            c->insertAction(items[AValue], this);
    });
}
OPHRESULT TPluginMenuItem::SetTag(int32_t AValue)
{
    MI_CALL("SetTag", { setProperty("Tag", AValue); });
}
OPHRESULT TPluginMenuItem::SetVisible(OPBool AValue)
{
    MI_CALL("SetVisible", {
        setVisible(FromOPBool(AValue));
        ApplyChildVisibility();
    });
}
OPHRESULT TPluginMenuItem::SetClickEventProc(TOPNotifyProc ACode, void* AData)
{
    MI_CALL("SetClickEventProc", { ClickHandler = {ACode, AData}; });
}

#undef MI_CALL

// ---- actions

TPluginAction::TPluginAction(QObject* AList)
    : QAction(AList)
{
    connect(this, &QAction::triggered, this, &TPluginAction::Dispatch);
}

void TPluginAction::Dispatch()
{
    if (Assigned(ExecuteHandler))
        NotifyFromEvent(ExecuteHandler, Intf<IOPAction>());
}

void TPluginAction::RunUpdate()
{
    if (Assigned(UpdateHandler))
        NotifyFromEvent(UpdateHandler, Intf<IOPAction>());
}

void RunActionUpdates(QObject* AList)
{
    if (!AList)
        return;
    // Only direct children are visited, so an action gets its updates only while AList is its
    // QObject parent, as MakeAction arranges.
    for (QObject* o : AList->children())
        if (auto* a = dynamic_cast<TPluginAction*>(o))
            a->RunUpdate();
}

#define AC_CALL(NAME, ...) return HostCall("IOPAction." NAME, [&] __VA_ARGS__)

OPHRESULT TPluginAction::GetCaption(OPString* AResult)
{
    AC_CALL("GetCaption", { SetOut(AResult, text()); });
}
OPHRESULT TPluginAction::GetChecked(OPBool* AResult)
{
    AC_CALL("GetChecked", { *AResult = ToOPBool(isChecked()); });
}
OPHRESULT TPluginAction::GetEnabled(OPBool* AResult)
{
    AC_CALL("GetEnabled", { *AResult = ToOPBool(isEnabled()); });
}
OPHRESULT TPluginAction::GetVisible(OPBool* AResult)
{
    AC_CALL("GetVisible", { *AResult = ToOPBool(isVisible()); });
}
OPHRESULT TPluginAction::GetHint(OPString* AResult)
{
    AC_CALL("GetHint", { SetOut(AResult, toolTip()); });
}
OPHRESULT TPluginAction::GetTag(int32_t* AResult)
{
    AC_CALL("GetTag", { *AResult = property("Tag").toInt(); });
}
OPHRESULT TPluginAction::SetCaption(OPString AValue)
{
    AC_CALL("SetCaption", { setText(FromOP(AValue)); });
}
OPHRESULT TPluginAction::SetChecked(OPBool AValue)
{
    AC_CALL("SetChecked", {
        setCheckable(true);
        setChecked(FromOPBool(AValue));
    });
}
OPHRESULT TPluginAction::SetEnabled(OPBool AValue)
{
    AC_CALL("SetEnabled", { setEnabled(FromOPBool(AValue)); });
}
OPHRESULT TPluginAction::SetVisible(OPBool AValue)
{
    AC_CALL("SetVisible", { setVisible(FromOPBool(AValue)); });
}
OPHRESULT TPluginAction::SetHint(OPString AValue)
{
    AC_CALL("SetHint", {
        setToolTip(FromOP(AValue));
        setStatusTip(FromOP(AValue));
    });
}
OPHRESULT TPluginAction::SetTag(int32_t AValue)
{
    AC_CALL("SetTag", { setProperty("Tag", AValue); });
}
OPHRESULT TPluginAction::SetExecuteEventProc(TOPNotifyProc ACode, void* AData)
{
    // Clearing IsSelfDropDown stops the connection made in PluginAddToolBtn from opening the list,
    // so a trigger now runs only the new procedure.
    AC_CALL("SetExecuteEventProc", {
        ExecuteHandler = {ACode, AData};
        IsSelfDropDown = false;
    });
}
OPHRESULT TPluginAction::SetUpdateEventProc(TOPNotifyProc ACode, void* AData)
{
    AC_CALL("SetUpdateEventProc", { UpdateHandler = {ACode, AData}; });
}
OPHRESULT TPluginAction::Execute(OPBool* AResult)
{
    // The handled value is taken before trigger(), since the procedure may change the enabled
    // state or the handler. It tells that there was something to run, not that it succeeded: an
    // EOrmelError from the procedure is shown by NotifyFromEvent and does not reach this result.
    AC_CALL("Execute", {
        const bool handled = isEnabled() && (Assigned(ExecuteHandler) || IsSelfDropDown);
        trigger();
        if (AResult)
            *AResult = ToOPBool(handled);
    });
}

#undef AC_CALL

// ---- tool-bar buttons

TPluginActionClientItem::TPluginActionClientItem(QToolBar* AToolBar, QAction* AItem)
    : FToolBar(AToolBar)
    , FItem(AItem)
{
}

QToolButton* TPluginActionClientItem::Button() const
{
    // Null for an item inside a parent button's list, which has no widget on the tool bar, and for
    // a separator, whose widget is no QToolButton.
    return FToolBar && FItem ? qobject_cast<QToolButton*>(FToolBar->widgetForAction(FItem)) : nullptr;
}

TPluginAction* TPluginActionClientItem::BoundAction() const
{
    auto* a = dynamic_cast<TPluginAction*>(FItem.data());
    if (!a)
        throw EOrmelError(QStringLiteral("Элемент панели инструментов не связан с действием"));
    return a;
}

void TPluginActionClientItem::ApplyButtonStyle()
{
    QToolButton* b = Button();
    if (!FItem)
        throw EOrmelError(QStringLiteral("Элемент панели инструментов удален"));
    const bool caption = FItem->property("ShowCaption").toBool();
    const bool icon = FItem->property("ShowIcon").toBool();
    FItem->setIconVisibleInMenu(icon);
    // Both settings give text beside the icon and caption alone gives text only; icon only covers
    // the rest, also when both are off. An item in a list has no button and takes just the icon
    // setting above.
    if (b)
        b->setToolButtonStyle(caption && icon ? Qt::ToolButtonTextBesideIcon
                : caption                     ? Qt::ToolButtonTextOnly
                                              : Qt::ToolButtonIconOnly);
}

// The QPointer turns null when the action is deleted while a plug-in still holds this counted
// object, so every interface call tests it first.
#define TB_CALL(NAME, ...)                                                                                                       \
    return HostCall("IOPToolBtn." NAME, [&] {                                                                                    \
        if (!FItem)                                                                                                              \
            throw EOrmelError(QStringLiteral("Элемент панели инструментов удален"));                                             \
        __VA_ARGS__                                                                                                              \
    })

OPHRESULT TPluginActionClientItem::GetCaption(OPString* AResult)
{
    TB_CALL("GetCaption", SetOut(AResult, FItem->text()););
}
OPHRESULT TPluginActionClientItem::GetDefault(OPBool* AResult)
{
    TB_CALL("GetDefault", *AResult = ToOPBool(FItem->font().bold()););
}
OPHRESULT TPluginActionClientItem::GetEnabled(OPBool* AResult)
{
    TB_CALL("GetEnabled", *AResult = ToOPBool(BoundAction()->isEnabled()););
}
OPHRESULT TPluginActionClientItem::GetImgIndex(int32_t* AResult)
{
    TB_CALL("GetImgIndex", *AResult = FItem->property("ImgIndex").isValid() ? FItem->property("ImgIndex").toInt() : -1;);
}
OPHRESULT TPluginActionClientItem::GetTag(int32_t* AResult)
{
    // ItemTag is kept apart from Tag because the button and its action use the same QAction, and
    // IOPAction.GetTag reads Tag.
    TB_CALL("GetTag", *AResult = FItem->property("ItemTag").toInt(););
}
OPHRESULT TPluginActionClientItem::GetVisible(OPBool* AResult)
{
    TB_CALL("GetVisible", *AResult = ToOPBool(FItem->isVisible()););
}
OPHRESULT TPluginActionClientItem::GetShowCaption(OPBool* AResult)
{
    TB_CALL("GetShowCaption", *AResult = ToOPBool(FItem->property("ShowCaption").toBool()););
}
OPHRESULT TPluginActionClientItem::GetShowIcon(OPBool* AResult)
{
    TB_CALL("GetShowIcon", *AResult = ToOPBool(FItem->property("ShowIcon").toBool()););
}
OPHRESULT TPluginActionClientItem::SetCaption(OPString AValue)
{
    TB_CALL("SetCaption", FItem->setText(FromOP(AValue)););
}
OPHRESULT TPluginActionClientItem::SetDefault(OPBool AValue)
{
    TB_CALL("SetDefault", SetBold(FItem, FromOPBool(AValue)););
}
OPHRESULT TPluginActionClientItem::SetImgIndex(int32_t AValue)
{
    TB_CALL("SetImgIndex", FItem->setProperty("ImgIndex", AValue););
}
OPHRESULT TPluginActionClientItem::SetTag(int32_t AValue)
{
    TB_CALL("SetTag", FItem->setProperty("ItemTag", AValue););
}
OPHRESULT TPluginActionClientItem::SetVisible(OPBool AValue)
{
    TB_CALL("SetVisible", FItem->setVisible(FromOPBool(AValue)););
}
OPHRESULT TPluginActionClientItem::SetEnabled(OPBool AValue)
{
    TB_CALL("SetEnabled", BoundAction()->setEnabled(FromOPBool(AValue)););
}
OPHRESULT TPluginActionClientItem::SetShowCaption(OPBool AValue)
{
    TB_CALL("SetShowCaption", FItem->setProperty("ShowCaption", FromOPBool(AValue)); ApplyButtonStyle(););
}
OPHRESULT TPluginActionClientItem::SetShowIcon(OPBool AValue)
{
    TB_CALL("SetShowIcon", FItem->setProperty("ShowIcon", FromOPBool(AValue)); ApplyButtonStyle(););
}

#undef TB_CALL

// ---- builders

IOPMenuItem* plgCreateItem(
    QWidget* AMenu, const TOPMenuItemSettings& ASettings, IOPMenuItem* AParent, TOPNotifyEvent AClickProc, int AIndex)
{
    // Resolved before the item exists, so a foreign parent raises with nothing created.
    QAction* parent = ParentOf(AParent);
    auto* item = new TPluginMenuItem(AMenu);
    // Only the text before the first null character is kept: "Open", a null and "xyz" give "Open".
    const QString caption = FromOP(ASettings.Caption).section(QChar(0), 0, 0);
    item->setSeparator(caption == QLatin1String("-"));
    item->setText(caption);
    item->setProperty("ImgIndex", ASettings.ImgIndex);
    item->setProperty("Tag", ASettings.Tag);
    item->setEnabled(FromOPBool(ASettings.Enabled));
    item->setVisible(FromOPBool(ASettings.Visible));
    SetBold(item, FromOPBool(ASettings.Default));
    item->NoVisibleChildTriggerType = ASettings.NoVisibleChildTriggerType;
    item->NoEnableChildTriggerType = ASettings.NoEnableChildTriggerType;
    item->ClickHandler = Assigned(AClickProc) ? AClickProc : TOPNotifyEvent {};
    Place(AMenu, item, parent, AIndex);
    return item->Intf<IOPMenuItem>();
}

IOPMenuItem* plgCreateItemAction(
    QWidget* AMenu, const TOPMenuItemSettings& ASettings, IOPAction* AAction, int AIndex, IOPMenuItem* AParent)
{
    QAction* parent = ParentOf(AParent);
    auto* action = TPluginHostObject::As<TPluginAction>(AAction);
    if (!action)
        throw EOrmelError(QStringLiteral("Действие не принадлежит программе"));
    auto* item = new TPluginMenuItem(AMenu);
    // Only Tag and Default come from the settings; BindAction takes caption, image, enabled state
    // and visibility from the action.
    item->setProperty("Tag", ASettings.Tag);
    SetBold(item, FromOPBool(ASettings.Default));
    item->BindAction(action);
    Place(AMenu, item, parent, AIndex);
    return item->Intf<IOPMenuItem>();
}

IOPMenuItem* plgCreateSplitter(QWidget* AMenu, IOPMenuItem* AParent, int AIndex)
{
    QAction* parent = ParentOf(AParent);
    auto* item = new TPluginMenuItem(AMenu);
    item->setText(QStringLiteral("-"));
    item->setSeparator(true);
    Place(AMenu, item, parent, AIndex);
    return item->Intf<IOPMenuItem>();
}

void plgDeleteItem(IOPMenuItem* AItem)
{
    if (!AItem)
        return;
    auto* item = TPluginHostObject::As<TPluginMenuItem>(AItem);
    if (!item)
        throw EOrmelError(QStringLiteral("Пункт меню не принадлежит программе"));
    if (QWidget* c = item->Container())
        c->removeAction(item);
    // Also takes the item's address out of the object table, so the old interface pointer is not
    // recognised until a new object registers the same address.
    delete item;
}

namespace {

void SelfDropDown(QToolBar* AToolBar, QAction* AItem)
{
    try {
        // showMenu does nothing for a button without a menu, so a button that has no children yet
        // shows nothing. Otherwise it returns only once the list is closed.
        if (auto* b = qobject_cast<QToolButton*>(AToolBar->widgetForAction(AItem)))
            b->showMenu();
    } catch (const EOrmelError& e) {
        SetPluginErrorInfo(e, QStringLiteral("SelfDropDown"));
        throw;
    }
}

TPluginAction* MakeAction(QObject* AList, const TOPActionSettings& ASettings)
{
    auto* a = new TPluginAction(AList);
    a->setText(FromOP(ASettings.Caption));
    a->setEnabled(FromOPBool(ASettings.Enabled));
    a->setProperty("ImgIndex", ASettings.ImgIndex);
    a->setProperty("Tag", ASettings.Tag);
    a->setVisible(FromOPBool(ASettings.Visible));
    a->setToolTip(FromOP(ASettings.Hint));
    a->setStatusTip(FromOP(ASettings.Hint));
    return a;
}

// Steps 3 to 5 of adding a button: under a parent button (its list) or at the top level.
IOPToolBtn* PlaceButton(QToolBar* AToolBar, TPluginAction* AAction, const TOPToolBtnSettings& ASettings, IOPToolBtn* AParentBtn)
{
    QAction* item = AAction;
    if (AParentBtn) {
        auto* parent = TPluginHostObject::As<TPluginActionClientItem>(AParentBtn);
        // The parent is found by its id among the bar's top-level actions. If the first button got
        // 1, adding under it reads id = 1 and the loop finds it as top. An id of 0 matches
        // nothing, so actions without the property are not taken, and a parent that itself sits in
        // a list raises the exception below.
        const int id = parent && parent->Item() ? parent->Item()->property("OPItemID").toInt() : 0;
        QAction* top = nullptr;
        for (QAction* a : AToolBar->actions())
            if (id && a->property("OPItemID").toInt() == id)
                top = a;
        if (!top)
            throw EOrmelError(QStringLiteral("Родительская кнопка не найдена на панели инструментов"));
        if (!top->menu())
            top->setMenu(new QMenu(AToolBar));
        top->menu()->addAction(item);
        if (auto* b = qobject_cast<QToolButton*>(AToolBar->widgetForAction(top))) {
            auto* ta = dynamic_cast<TPluginAction*>(top);
            // InstantPopup opens the list on a press anywhere on the button and does not trigger
            // its action; MenuButtonPopup gives the list its own arrow, so the button's procedure
            // stays reachable.
            b->setPopupMode(ta && ta->IsSelfDropDown ? QToolButton::InstantPopup : QToolButton::MenuButtonPopup);
        }
    } else
        AToolBar->addAction(item);
    item->setProperty("OPItemID", gNextItemID++);
    SetBold(item, FromOPBool(ASettings.Default));
    item->setProperty("ItemTag", ASettings.Tag);
    item->setProperty("ShowCaption", FromOPBool(ASettings.ShowCaption));
    item->setProperty("ShowIcon", FromOPBool(ASettings.ShowIcon));
    // The new object has a count of 0 and is returned that way, so the receiver's AddRef is the
    // first. ApplyButtonStyle needs the two Show properties set above.
    auto* btn = new TPluginActionClientItem(AToolBar, item);
    btn->ApplyButtonStyle();
    return btn->Intf<IOPToolBtn>();
}

// Records the place name with the plug-in error information and throws the same error on, so the
// caller still sees the failure.
template <typename F> auto CorePlace(const char* APlace, F&& AWork) -> decltype(AWork())
{
    try {
        return AWork();
    } catch (const EOrmelError& e) {
        SetPluginErrorInfo(e, QString::fromLatin1(APlace));
        throw;
    }
}

} // namespace

IOPAction* PluginCreateAction(QObject* AList, const TOPActionSettings* ASettings, TOPNotifyEvent AExecute, TOPNotifyEvent AUpdate)
{
    return CorePlace("IOPActions.CreateAction", [&] {
        if (!ASettings)
            throw EOrmelError(QStringLiteral("Не заданы параметры действия"));
        TPluginAction* a = MakeAction(AList, *ASettings);
        a->ExecuteHandler = AExecute;
        a->UpdateHandler = AUpdate;
        return a->Intf<IOPAction>();
    });
}

IOPToolBtn* PluginAddToolBtn(QObject* AList, QToolBar* AToolBar, const TOPToolBtnSettings* ASettings, TOPNotifyEvent AExecute,
    TOPNotifyEvent AUpdate, IOPToolBtn* AParentBtn)
{
    return CorePlace("IOPToolBar.AddToolBtn", [&] {
        if (!ASettings || !AToolBar)
            throw EOrmelError(QStringLiteral("Не заданы параметры кнопки"));
        // The values are positional and must follow the field order of TOPActionSettings. Default,
        // ShowCaption and ShowIcon are applied later by PlaceButton.
        TOPActionSettings s {
            ASettings->Caption, ASettings->ImgIndex, ASettings->Tag, ASettings->Enabled, ASettings->Visible, ASettings->Hint};
        TPluginAction* a = MakeAction(AList, s);
        a->UpdateHandler = AUpdate;
        if (Assigned(AExecute))
            a->ExecuteHandler = AExecute;
        else {
            a->IsSelfDropDown = true;
            // The action belongs to AList and may outlive the tool bar, so the bar is held by a
            // QPointer. IsSelfDropDown is read at each trigger, because SetExecuteEventProc can
            // clear it later.
            QPointer<QToolBar> bar(AToolBar);
            QObject::connect(a, &QAction::triggered, a, [bar, a] {
                if (bar && a->IsSelfDropDown)
                    SelfDropDown(bar, a);
            });
        }
        return PlaceButton(AToolBar, a, *ASettings, AParentBtn);
    });
}

IOPToolBtn* PluginAddToolBtnAction(
    IOPAction* AAction, QToolBar* AToolBar, const TOPToolBtnSettings* ASettings, IOPToolBtn* AParentBtn)
{
    return CorePlace("IOPToolBar.AddToolBtnAction", [&] {
        auto* a = TPluginHostObject::As<TPluginAction>(AAction);
        if (!a || !ASettings || !AToolBar)
            throw EOrmelError(QStringLiteral("Действие не принадлежит программе"));
        // The caption, image, enabled state, visibility and hint in the settings are not applied
        // to an existing action; PlaceButton uses Tag, Default and the two Show settings.
        return PlaceButton(AToolBar, a, *ASettings, AParentBtn);
    });
}

IOPToolBtn* PluginAddToolSeparator(QToolBar* AToolBar)
{
    return CorePlace("IOPToolBar.AddToolSeparator", [&] {
        QAction* sep = AToolBar->addSeparator();
        sep->setText(QStringLiteral("|"));
        sep->setProperty("OPItemID", gNextItemID++);
        return (new TPluginActionClientItem(AToolBar, sep))->Intf<IOPToolBtn>();
    });
}

} // namespace ormel::client::plugins
