/*
 * Lets plug-ins work with the program's windows: find controls by name and change them, add tabs,
 * menu items and actions to a card, and inspect or recolour a grid cell. The plgXxx functions do
 * the work on Qt widgets, and the card and small-window hosts convert arguments, call them with
 * their own form and convert the answer back. What a window offers comes from its FSite, where
 * absent parts lead to a default answer or an error. The grid objects carry one event's data, and
 * colours a plug-in sets stay in them as fields.
 */
#include "client/plugins/PluginForms.h"

#include "client/plugins/PluginCore.h"
#include "client/plugins/PluginError.h"
#include "client/plugins/PluginTypes.h"
#include "db/DataSet.h"
#include "db/Field.h"
#include "ui/DataEditor.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/Dialogs.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelGrid.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ormel::client::plugins {

namespace {

// The form itself is tried first, then its descendants at any depth, and the first match wins, so
// duplicate names reach only one control. Case is ignored.
QWidget* FindControl(QWidget* AForm, const QString& AName)
{
    // Widgets without a name have an empty objectName, so an empty search name would match some
    // arbitrary one of them.
    if (!AForm || AName.isEmpty())
        return nullptr;
    if (AForm->objectName().compare(AName, Qt::CaseInsensitive) == 0)
        return AForm;
    for (QWidget* w : AForm->findChildren<QWidget*>())
        if (w->objectName().compare(AName, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

// a control that can take the focus counts as a windowed one; a data editor is one through its inner
// editor, which takes the focus for it
bool IsWindowed(const QWidget* AWidget)
{
    // The cast covers an editor whose own focus policy is NoFocus because its inner widget takes
    // the focus.
    return AWidget && (AWidget->focusPolicy() != Qt::NoFocus || dynamic_cast<const ui::TOrmelDataEditor*>(AWidget));
}

// Expects a non-null widget; the caller tests IsWindowed first. The kinds are tried in turn, and a
// data editor whose inner widget is not a line edit falls through to the later tests.
QString WindowText(QWidget* w)
{
    if (auto* editor = dynamic_cast<ui::TOrmelDataEditor*>(w))
        if (auto* e = qobject_cast<QLineEdit*>(editor->InnerWidget()))
            return e->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    // Last resort for other widgets, including the form itself when it was asked for by its own
    // name.
    return w->windowTitle();
}

} // namespace

// Works on whatever control FindControl returns, labels included, while the text functions demand
// a windowed one. False means that no such control exists.
bool plgSetControlVisible(QWidget* AForm, const QString& AName, bool AVisible)
{
    QWidget* w = FindControl(AForm, AName);
    if (!w)
        return false;
    w->setVisible(AVisible);
    return true;
}

bool plgSetControlEnabled(QWidget* AForm, const QString& AName, bool AEnabled)
{
    QWidget* w = FindControl(AForm, AName);
    if (!w)
        return false;
    w->setEnabled(AEnabled);
    return true;
}

QString plgGetControlText(QWidget* AForm, const QString& AName)
{
    try {
        QWidget* w = FindControl(AForm, AName);
        // At most 260 characters are returned: a text of 300 loses its last 40. A missing control
        // and an empty one both give an empty string; plgControlExists tells them apart.
        return IsWindowed(w) ? WindowText(w).left(260) : QString();
    } catch (...) {
        return {};
    }
}

bool plgSetControlText(QWidget* AForm, const QString& AName, const QString& AText)
{
    try {
        QWidget* w = FindControl(AForm, AName);
        if (!IsWindowed(w))
            return false;
        // Handled before the plain widget kinds because the text belongs to the inner line edit.
        // Only a browsing dataset is switched to edit; one already being edited or inserted keeps
        // its state.
        if (auto* editor = dynamic_cast<ui::TOrmelDataEditor*>(w)) {
            // a data-bound editor takes its dataset into edit first
            if (db::TField* f = editor->Field(); f && f->DataSet()->State() == db::dsBrowse)
                f->DataSet()->Edit();
            if (auto* e = qobject_cast<QLineEdit*>(editor->InnerWidget()))
                e->setText(AText);
            else
                return false;
        } else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(AText);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(AText);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(AText);
        else
            w->setWindowTitle(AText);
        return true;
    } catch (...) {
        return false;
    }
}

bool plgSetControlAction(QWidget* AForm, const QString& AName, IOPAction* AAction)
{
    try {
        auto* b = qobject_cast<QAbstractButton*>(FindControl(AForm, AName));
        if (!b)
            return false;
        // Drops whatever was connected to the click, the form's own handlers included, so the
        // plug-in's action replaces the old behaviour instead of running beside it.
        QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
        b->setIcon(QIcon());
        // A null action only detaches: the click does nothing from now on, while the caption and
        // enabled state stay as they were.
        if (!AAction)
            return true;
        auto* action = TPluginHostObject::As<TPluginAction>(AAction);
        if (!action)
            return false;
        b->setText(action->text());
        b->setEnabled(action->isEnabled());
        // The action is the context object, so Qt ends the connection when the action is destroyed
        // and the lambda cannot call a dead one.
        QObject::connect(b, &QAbstractButton::clicked, action, [action] { action->trigger(); });
        // Here the button is the context: later changes of the action are copied to it until the
        // button goes away.
        QObject::connect(action, &QAction::changed, b, [b, action] {
            b->setText(action->text());
            b->setEnabled(action->isEnabled());
            b->setVisible(action->isVisible());
        });
        return true;
    } catch (...) {
        return false;
    }
}

// Answers for windowed controls only. A label, which takes no focus by default, gives false here
// although plgSetControlVisible can still hide it.
bool plgControlExists(QWidget* AForm, const QString& AName)
{
    try {
        return IsWindowed(FindControl(AForm, AName));
    } catch (...) {
        return false;
    }
}

// ---- card tabs

TPluginTab::TPluginTab(QTabWidget* APages, const QString& ACaption)
    : QWidget(APages)
    , FPages(APages)
{
    // Adding the first page to an empty QTabWidget makes it current at once. The signal is
    // connected afterwards, so that switch is not reported to the plug-in.
    APages->addTab(this, ACaption);
    // The page is compared by widget and not by a remembered index, because indexes shift when
    // tabs are added or removed.
    QObject::connect(APages, &QTabWidget::currentChanged, this, [this](int AIndex) {
        if (FPages && FPages->widget(AIndex) == this)
            NotifyFromEvent(OnShowListener, nullptr);
    });
}

// The index is looked up at the time of the call for the same reason. Once the tab set is gone the
// call does nothing and still succeeds.
OPHRESULT TPluginTab::SetVisible(OPBool AValue)
{
    return HostCall("IOPCardTab.SetVisible", [&] {
        if (FPages)
            FPages->setTabVisible(FPages->indexOf(this), FromOPBool(AValue));
    });
}

IOPCardTab* plgCreateTab(const QString& ACaption, IOPUnknown* AForm, QTabWidget* APages, TOPNotifyEvent AShowProc)
{
    // Declared outside the try so that the handler can delete it; while it is still null the
    // delete has no effect.
    TPluginTab* tab = nullptr;
    try {
        if (!APages)
            throw EOrmelError(QStringLiteral("Нет набора вкладок"));
        tab = new TPluginTab(APages, ACaption);
        tab->OnShowListener = AShowProc;
        auto* layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* panel = new ui::TOrmelEmbeddedFormPanel(tab);
        layout->addWidget(panel);
        // The plug-in passes a general interface. It is first traced back to a host object, which
        // must then offer a form to embed; a foreign object or a host without a form ends in the
        // same error.
        auto* host = dynamic_cast<IPluginHostForm*>(TPluginHostObject::Find(AForm));
        if (!host || !host->HostForm())
            throw EOrmelError(QStringLiteral("Объект не является формой программы"));
        panel->SetForm(host->HostForm());
        panel->ShowForm();
        return tab->Intf<IOPCardTab>();
    } catch (const EOrmelError& e) {
        // Deleting the widget also takes its page out of the QTabWidget, and this happens before
        // the message is shown.
        delete tab; // no half-built tab stays on the card
        const QString text = QStringLiteral("Не удалось создать вкладку \"%1\" (%2).").arg(ACaption, e.Message());
        if (PluginCoreServices().HostMessage)
            PluginCoreServices().HostMessage(text, ui::miError, QStringLiteral("Создание вкладки"));
        else
            ui::ShowTaskMessageDlg(QStringLiteral("Создание вкладки"), text, ui::miError, {QStringLiteral("OK")});
        // The user has been told, but the exception goes on so that the calling frame can also
        // report the failure to the plug-in.
        throw;
    }
}

// ---- the card

#define CF_CALL(PLACE, ...) return HostCall(PLACE, [&] __VA_ARGS__)

OPHRESULT TPluginCardFormHost::QueryInterface(const OPGUID& AIID, void** AObject)
{
    // A card without an operation menu denies both the menu and the action interface, so a plug-in
    // learns this when it asks and not from a later failing call. Other interfaces go to the base
    // class.
    if (!FSite.OperationMenu && (AIID == IOPMenu::IID || AIID == IOPActions::IID)) {
        if (AObject)
            *AObject = nullptr;
        return OP_E_NOINTERFACE;
    }
    return TOPObject::QueryInterface(AIID, AObject);
}

QWidget* TPluginCardFormHost::Menu(int32_t AMenu) const
{
    // Three outcomes: the widget for the main menu, null for the grid's popup menu, and an
    // exception for another identifier or for a main menu the card lacks. Callers take null as
    // nothing to do, so they succeed and leave the item null.
    if (AMenu == OP_MENU_MAIN && FSite.OperationMenu)
        return FSite.OperationMenu;
    if (AMenu == OP_MENU_GRID_POPUP)
        return nullptr;
    throw EOrmelError(QStringLiteral("Неверный идентификатор меню"));
}

OPHRESULT TPluginCardFormHost::CreateAction(const TOPActionSettings* ASettings, TOPNotifyProc AExecuteCode, void* AExecuteData,
    TOPNotifyProc AUpdateCode, void* AUpdateData, IOPAction** AResult)
{
    if (AResult)
        *AResult = nullptr;
    // Procedure and data pointers travel in pairs: one pair for executing the action, one for
    // updating it.
    CF_CALL("IOPActions.CreateAction", {
        if (!FSite.Actions)
            throw EOrmelError(QStringLiteral("Нет списка действий"));
        *AResult = PluginCreateAction(FSite.Actions, ASettings, {AExecuteCode, AExecuteData}, {AUpdateCode, AUpdateData});
    });
}

OPHRESULT TPluginCardFormHost::CreateItem(int32_t AMenu, const TOPMenuItemSettings* ASettings, TOPNotifyProc AClickCode,
    void* AClickData, IOPMenuItem* AParent, int32_t AIndex, IOPMenuItem** AResult)
{
    if (AResult)
        *AResult = nullptr;
    CF_CALL("IOPMenu.CreateItem", {
        if (QWidget* menu = Menu(AMenu)) {
            // Checked before use, because the settings are dereferenced to be passed on by
            // reference.
            if (!ASettings)
                throw EOrmelError(QStringLiteral("Не заданы параметры пункта меню"));
            *AResult = plgCreateItem(menu, *ASettings, AParent, {AClickCode, AClickData}, AIndex);
        }
    });
}

OPHRESULT TPluginCardFormHost::CreateItemAction(int32_t AMenu, const TOPMenuItemSettings* ASettings, IOPAction* AAction,
    int32_t AIndex, IOPMenuItem* AParent, IOPMenuItem** AResult)
{
    if (AResult)
        *AResult = nullptr;
    // Takes an existing action where CreateItem takes a click procedure; the rules for the menu
    // and the settings are the same.
    CF_CALL("IOPMenu.CreateItemAction", {
        if (QWidget* menu = Menu(AMenu)) {
            if (!ASettings)
                throw EOrmelError(QStringLiteral("Не заданы параметры пункта меню"));
            *AResult = plgCreateItemAction(menu, *ASettings, AAction, AIndex, AParent);
        }
    });
}

OPHRESULT TPluginCardFormHost::CreateSplitter(int32_t AMenu, IOPMenuItem* AParent, int32_t AIndex, IOPMenuItem** AResult)
{
    if (AResult)
        *AResult = nullptr;
    // A separator needs no settings, so only the menu decides whether one is made.
    CF_CALL("IOPMenu.CreateSplitter", {
        if (QWidget* menu = Menu(AMenu))
            *AResult = plgCreateSplitter(menu, AParent, AIndex);
    });
}

OPHRESULT TPluginCardFormHost::DeleteItem(IOPMenuItem* AItem)
{
    CF_CALL("IOPMenu.DeleteItem", { plgDeleteItem(AItem); });
}

// A card that supplies no CardID callback is treated like one without a record.
OPHRESULT TPluginCardFormHost::GetCardID(int32_t* AResult)
{
    // a closed dataset has no record: 0
    CF_CALL("IOPCardForm.GetCardID", {
        const std::optional<int32_t> id = FSite.CardID ? FSite.CardID() : std::nullopt;
        *AResult = id.value_or(0);
    });
}
OPHRESULT TPluginCardFormHost::GetReestrID(int32_t* AResult)
{
    CF_CALL("IOPCardForm.GetReestrID", { *AResult = FSite.ReestrID ? FSite.ReestrID() : 0; });
}
// Fixed answer without a HostCall frame, as nothing here can throw; a null pointer is tolerated.
OPHRESULT TPluginCardFormHost::GetReserved1(int32_t* AResult)
{
    if (AResult)
        *AResult = 0;
    return OP_S_OK;
}
OPHRESULT TPluginCardFormHost::GetReserved2(int32_t* AResult)
{
    if (AResult)
        *AResult = 0;
    return OP_S_OK;
}
OPHRESULT TPluginCardFormHost::CreateTab(
    OPString ACaption, IOPUnknown* AForm, TOPNotifyProc AShowCode, void* AShowData, IOPCardTab** AResult)
{
    if (AResult)
        *AResult = nullptr;
    // The show procedure and its data become the tab's listener, called when the user or the
    // program switches to that page.
    CF_CALL("IOPCardForm.CreateTab", { *AResult = plgCreateTab(FromOP(ACaption), AForm, FSite.Pages, {AShowCode, AShowData}); });
}
OPHRESULT TPluginCardFormHost::GetMode(int32_t* AResult)
{
    CF_CALL("IOPCardForm.GetMode", { *AResult = FSite.Mode ? FSite.Mode() : 0; });
}
// Two levels of answer: AResult is false when no control has that name, and the status fails only
// when an exception was raised.
OPHRESULT TPluginCardFormHost::SetControlVisible(OPString AName, OPBool AVisible, OPBool* AResult)
{
    CF_CALL("IOPControlsInteraction.SetControlVisible",
        { *AResult = ToOPBool(plgSetControlVisible(FSite.Form, FromOP(AName), FromOPBool(AVisible))); });
}
OPHRESULT TPluginCardFormHost::SetControlEnabled(OPString AName, OPBool AEnabled, OPBool* AResult)
{
    CF_CALL("IOPControlsInteraction.SetControlEnabled",
        { *AResult = ToOPBool(plgSetControlEnabled(FSite.Form, FromOP(AName), FromOPBool(AEnabled))); });
}
OPHRESULT TPluginCardFormHost::GetControlText(OPString AName, OPString* AResult)
{
    CF_CALL("IOPControlsInteraction.GetControlText", { SetOut(AResult, plgGetControlText(FSite.Form, FromOP(AName))); });
}
OPHRESULT TPluginCardFormHost::SetControlText(OPString AName, OPString AText, OPBool* AResult)
{
    CF_CALL("IOPControlsInteraction.SetControlText",
        { *AResult = ToOPBool(plgSetControlText(FSite.Form, FromOP(AName), FromOP(AText))); });
}
// False covers both a control that is not a button and an action the host did not make.
OPHRESULT TPluginCardFormHost::SetControlAction(OPString AName, IOPAction* AAction, OPBool* AResult)
{
    CF_CALL("IOPControlsInteraction.SetControlAction",
        { *AResult = ToOPBool(plgSetControlAction(FSite.Form, FromOP(AName), AAction)); });
}
OPHRESULT TPluginCardFormHost::ControlExists(OPString AName, OPBool* AResult)
{
    CF_CALL("IOPControlsInteraction.ControlExists", { *AResult = ToOPBool(plgControlExists(FSite.Form, FromOP(AName))); });
}

// ---- a small window

OPHRESULT TPluginSimpleFormHost::CreateAction(const TOPActionSettings* ASettings, TOPNotifyProc AExecuteCode, void* AExecuteData,
    TOPNotifyProc AUpdateCode, void* AUpdateData, IOPAction** AResult)
{
    if (AResult)
        *AResult = nullptr;
    // The new action goes into this window's own list, so a window without one cannot create
    // actions.
    CF_CALL("IOPActions.CreateAction", {
        if (!FSite.Actions)
            throw EOrmelError(QStringLiteral("Нет списка действий"));
        *AResult = PluginCreateAction(FSite.Actions, ASettings, {AExecuteCode, AExecuteData}, {AUpdateCode, AUpdateData});
    });
}
// The control calls here share the plgXxx helpers with the card, so both kinds of window follow
// the same naming and focus rules; only the form searched differs.
OPHRESULT TPluginSimpleFormHost::SetControlVisible(OPString AName, OPBool AVisible, OPBool* AResult)
{
    CF_CALL("IOPControlsInteraction.SetControlVisible",
        { *AResult = ToOPBool(plgSetControlVisible(FSite.Form, FromOP(AName), FromOPBool(AVisible))); });
}
OPHRESULT TPluginSimpleFormHost::SetControlEnabled(OPString AName, OPBool AEnabled, OPBool* AResult)
{
    CF_CALL("IOPControlsInteraction.SetControlEnabled",
        { *AResult = ToOPBool(plgSetControlEnabled(FSite.Form, FromOP(AName), FromOPBool(AEnabled))); });
}
OPHRESULT TPluginSimpleFormHost::GetControlText(OPString AName, OPString* AResult)
{
    CF_CALL("IOPControlsInteraction.GetControlText", { SetOut(AResult, plgGetControlText(FSite.Form, FromOP(AName))); });
}
OPHRESULT TPluginSimpleFormHost::SetControlText(OPString AName, OPString AText, OPBool* AResult)
{
    CF_CALL("IOPControlsInteraction.SetControlText",
        { *AResult = ToOPBool(plgSetControlText(FSite.Form, FromOP(AName), FromOP(AText))); });
}
OPHRESULT TPluginSimpleFormHost::SetControlAction(OPString AName, IOPAction* AAction, OPBool* AResult)
{
    CF_CALL("IOPControlsInteraction.SetControlAction",
        { *AResult = ToOPBool(plgSetControlAction(FSite.Form, FromOP(AName), AAction)); });
}
OPHRESULT TPluginSimpleFormHost::ControlExists(OPString AName, OPBool* AResult)
{
    CF_CALL("IOPControlsInteraction.ControlExists", { *AResult = ToOPBool(plgControlExists(FSite.Form, FromOP(AName))); });
}
OPHRESULT TPluginSimpleFormHost::ClassName(OPString* AResult)
{
    // Answers the name stored in the site, not the C++ class of the window.
    CF_CALL("IOPSimpleForm.ClassName", { SetOut(AResult, FSite.ClassName); });
}
// The core's message hook takes precedence when it is set; otherwise the standard information
// dialog is shown.
OPHRESULT TPluginSimpleFormHost::ShowInfoMsg(OPString AText)
{
    CF_CALL("IOPSimpleForm.ShowInfoMsg", {
        if (PluginCoreServices().HostMessage)
            PluginCoreServices().HostMessage(FromOP(AText), ui::miInformation, QString());
        else
            ui::ShowInfoMsg(FromOP(AText));
    });
}

#undef CF_CALL

// ---- grid event data

TOrmelGridTableDataCellViewInfo::TOrmelGridTableDataCellViewInfo(
    ui::TOrmelGridDBTableView* ATableView, const QModelIndex& AInfo, bool ASelected, bool AFocused)
    : FTableView(ATableView)
    , FInfo(AInfo)
    , FSelected(ASelected)
    , FFocused(AFocused)
{
}

// Gives the model's column number, or -1 when no column has the field. Columns without a field are
// skipped, and the comparison is case-sensitive, unlike the search for controls by name.
int TOrmelGridTableDataCellViewInfo::ColumnOf(const QString& AFieldName) const
{
    ui::TDataSetModel& m = FTableView->Model();
    for (int c = 0; c < m.columnCount(); ++c)
        if (db::TField* f = m.Field(c); f && f->FieldName() == AFieldName)
            return c;
    return -1;
}

// NAME must be a string literal, since it is joined to the prefix at compile time: "Text" becomes
// "IOPEventGridDrawCellInfo.Text".
#define CI_CALL(NAME, ...) return HostCall("IOPEventGridDrawCellInfo." NAME, [&] __VA_ARGS__)

// A column not bound to a field gives an empty name and still succeeds.
OPHRESULT TOrmelGridTableDataCellViewInfo::FieldName(OPString* AName)
{
    CI_CALL("FieldName", {
        db::TField* f = FTableView->Model().Field(FInfo.column());
        SetOut(AName, f ? f->FieldName() : QString());
    });
}
// The same numbering as in the model, so the answer can be handed to Values to read this cell's
// value.
OPHRESULT TOrmelGridTableDataCellViewInfo::Index(int32_t* AValue)
{
    CI_CALL("Index", { *AValue = FInfo.column(); });
}
// The text as the grid displays it, formatting included; Values gives the underlying value.
OPHRESULT TOrmelGridTableDataCellViewInfo::Text(OPString* AValue)
{
    CI_CALL("Text", { SetOut(AValue, FInfo.data(Qt::DisplayRole).toString()); });
}
OPHRESULT TOrmelGridTableDataCellViewInfo::Selected(OPBool* AValue)
{
    CI_CALL("Selected", { *AValue = ToOPBool(FSelected); });
}
OPHRESULT TOrmelGridTableDataCellViewInfo::Focused(OPBool* AValue)
{
    CI_CALL("Focused", { *AValue = ToOPBool(FFocused); });
}
OPHRESULT TOrmelGridTableDataCellViewInfo::Values(int32_t AIndex, OPVariant* AValue)
{
    // Emptied before the frame starts, so that a failure leaves an empty variant and not the
    // caller's old content.
    OPVariantClear(AValue);
    // The cell's index is mapped to a row of the source data before the model is read, because the
    // two row numbers can differ. A negative row has no record behind it and gives Null.
    CI_CALL("Values", {
        const int row = FTableView->DataController().SourceRow(FInfo.siblingAtColumn(0));
        ToOPVariant(row < 0 ? Variant::Null() : FTableView->Model().Value(row, AIndex), AValue);
    });
}
OPHRESULT TOrmelGridTableDataCellViewInfo::ValueByFieldName(OPString AFieldName, OPVariant* AValue)
{
    OPVariantClear(AValue);
    // An unknown field gives column -1 and so Null with a success status; a plug-in that must tell
    // this from a real Null can ask IndexByFieldName.
    CI_CALL("ValueByFieldName", {
        const int column = ColumnOf(FromOP(AFieldName));
        const int row = FTableView->DataController().SourceRow(FInfo.siblingAtColumn(0));
        ToOPVariant(column < 0 || row < 0 ? Variant::Null() : FTableView->Model().Value(row, column), AValue);
    });
}
// A field that is not in the grid is answered with -1, not with a failure.
OPHRESULT TOrmelGridTableDataCellViewInfo::IndexByFieldName(OPString AFieldName, int32_t* AValue)
{
    CI_CALL("IndexByFieldName", { *AValue = ColumnOf(FromOP(AFieldName)); });
}
OPHRESULT TOrmelGridTableDataCellViewInfo::SetFontColor(int32_t AColor)
{
    // The flag tells a colour set to 0 from one never set, which the number alone could not show.
    CI_CALL("SetFontColor", {
        FFontColor = AColor;
        FFontColorModified = true;
    });
}
// Independent of the font colour: setting one leaves the other unmodified, and a repeated call
// keeps the last value.
OPHRESULT TOrmelGridTableDataCellViewInfo::SetBrushColor(int32_t AColor)
{
    CI_CALL("SetBrushColor", {
        FBrushColor = AColor;
        FBrushColorModified = true;
    });
}

#undef CI_CALL

// Reports the kind of popup stored in this event object; the call changes nothing.
OPHRESULT TOrmelGridPopupEventInfo::GetPopupType(int32_t* AValue)
{
    return HostCall("IOPEventGridMenuPopupInfo.GetPopupType", [&] { *AValue = FPopupType; });
}

} // namespace ormel::client::plugins
