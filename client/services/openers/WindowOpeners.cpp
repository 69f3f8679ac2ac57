/*
 * Opens windows registered by name, handing each a list of named arguments, and builds two things
 * itself: the cover of the idle lock and a form docked into a site. A window that works on its own
 * rows gets a clone of a data module's dataset, held by TCopies in the opener, so the pointer it
 * receives is valid only until the opener returns. The two server jobs ask the user first and call
 * the application server only on the first answer. The lock's flag and callbacks live in the
 * services context and are reached through AppLock().
 */
#include "client/services/openers/WindowOpeners.h"

#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "ui/Dialogs.h"
#include "ui/OrmelForm.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QLayout>
#include <QScreen>
#include <QVBoxLayout>

namespace ormel::client::services {

namespace {

// Working copies that go with the opener, whatever happens.
struct TCopies {
    // Owns the clones. Pointers given out by Of stay valid while the vector grows, since only the
    // unique_ptr moves and not the dataset it holds.
    std::vector<std::unique_ptr<TOrmelClientDataSet>> List;
    // Runs on every way out of the opener, an exception included, so no return path has to release
    // a copy itself.
    ~TCopies()
    {
        for (auto& c : List)
            FreeCDS(c);
    }
    TOrmelClientDataSet* Of(const QString& ADataModuleName)
    {
        // The copy enters List only after cloning succeeds; on failure it is dropped here and the
        // caller gets null, which it must test.
        auto copy = std::make_unique<TOrmelClientDataSet>();
        if (!CloneClientDataSet(0, &Services().DataSets().ClientDataSet(ADataModuleName), copy.get(), true, false))
            return nullptr;
        List.push_back(std::move(copy));
        return List.back().get();
    }
};

} // namespace

bool ShowUsersJournal(bool AIsUser, bool AForUserGroups, int AInitID, db::TDataSet* AOutDataSet, const QString& AForName)
{
    TCopies copies;
    TOrmelClientDataSet* users = copies.Of(QStringLiteral("rUsersCDS"));
    if (!users)
        return false;
    // Stays null outside the group mode and is passed to the window as null then.
    TOrmelClientDataSet* groups = nullptr;
    if (AForUserGroups && !(groups = copies.Of(QStringLiteral("rUserGroupsCDS"))))
        return false;
    return OpenServiceWindow(QStringLiteral("TUsersFrm"),
        {{"IsUser", AIsUser}, {"ViewOnly", false}, {"ForName", AForName}, {"InitID", AInitID}, {"ForUserGroups", AForUserGroups},
            {"Users", users}, {"OutDataSet", AOutDataSet}, {"UserGroups", groups}});
}

namespace {

// The two rights windows share this path and differ only in the window class and the dataset
// cloned for them.
bool ShowRightsWindow(const QString& AClass, const QString& ARights, int AUserID, int ABaseID, bool AIsUser, bool AViewOnly)
{
    TCopies copies;
    TOrmelClientDataSet* rights = copies.Of(ARights);
    if (!rights)
        return false;
    return OpenServiceWindow(
        AClass, {{"UserID", AUserID}, {"ViewOnly", AViewOnly}, {"IsUser", AIsUser}, {"BaseID", ABaseID}, {"Rights", rights}});
}

} // namespace

bool ShowUserRights(int AUserID, int ABaseID, bool AIsUser, bool AViewOnly)
{
    return ShowRightsWindow(
        QStringLiteral("TUserRightsFrm"), QStringLiteral("rUserRightsCDS"), AUserID, ABaseID, AIsUser, AViewOnly);
}

bool ShowUserRightsByMode(int AUserID, int ABaseID, bool AIsUser, bool AViewOnly)
{
    // Only the exact value "Y" selects the dynamic window; the default "N" and anything else fall
    // back to the plain one.
    if (ReadConstValue(QStringLiteral("UserRightsDynamic"), QStringLiteral("N"), true) != QLatin1String("Y"))
        return ShowUserRights(AUserID, ABaseID, AIsUser, AViewOnly);
    return ShowRightsWindow(
        QStringLiteral("TUserRightsDynamicFrm"), QStringLiteral("Adm_UserRightsCDS"), AUserID, ABaseID, AIsUser, AViewOnly);
}

bool ShowAdrFIASEditor(db::TDataSet* AAddress, db::TDataSet* ADataSet, int AReestr, bool AMainAddress, bool AAddMode)
{
    return OpenServiceWindow(QStringLiteral("T_AdrFIASFrmEditor"),
        {{"Reestr", AReestr}, {"MainAddress", AMainAddress}, {"AddMode", AAddMode}, {"Address", AAddress},
            {"DataSet", ADataSet}});
}

bool ShowManageDocksReestrFrm()
{
    return OpenServiceWindow(QStringLiteral("TManageDocksReestrFrm"));
}

bool ShowIncomeForecastingSpis(int AYear)
{
    return OpenServiceWindow(QStringLiteral("TIncomeForecastingSpisFrm"), {{"Year", AYear}});
}

bool ShowBuhFutureSumFrm()
{
    return OpenServiceWindow(QStringLiteral("TBuhFutureSumFrm"));
}

bool RunIndexingQuickFilter()
{
    if (AskButtons(QStringLiteral("Внимание!\r\nПроцесс может занять продолжительное время.\r\rВыполнить индексацию?"),
            ui::miInformation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
        != 1)
        return false;
    // Declared before the call so that it lives through it, and is destroyed also when the call
    // raises. Such an exception goes to the caller; False means only that the user declined.
    THourGlass hg;
    Services().AppServer().Call(QStringLiteral("IndexingQuickFilter"));
    return true;
}

bool RebuildRightsTree()
{
    if (AskButtons(QStringLiteral("Внимание!\r\nПроцесс переформирования \"дерева\"прав длится от 3 до 20 минут в зависимости от "
                                  "параметров сервера.\r\nНа время процесса пользователям может быть отказано в доступе на "
                                  "выполнение операций в системе.\r\n\r\nРекомендуется отключить работающих пользователей."),
            ui::miWarning, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2)
        != 1)
        return false;
    THourGlass hg;
    Services().AppServer().Call(QStringLiteral("AdmReFillSpTables"));
    return true;
}

bool ShowBuhTransFrm(db::TDataSet* ASource, int AForKazna_ID, int AObj_ID, int AArenda_ID, int ASubj_ID, int AKey_ID,
    bool AEditMode, int AUNPReestr, int AReestr)
{
    // CheckUserRights needs this output, but nothing here reads it. The check comes before the
    // clone, so a refused user costs no copy.
    bool perRecord = false;
    if (!CheckUserRights(ASource, AReestr, 1, QStringLiteral("BuhTrans"), -1, true, perRecord, true))
        return false;
    TCopies copies;
    TOrmelClientDataSet* trans = copies.Of(QStringLiteral("buhTransCDS_"));
    if (!trans)
        return false;
    return OpenServiceWindow(QStringLiteral("T_buhTransFrm"),
        {{"ForKazna_ID", AForKazna_ID}, {"Obj_ID", AObj_ID}, {"Arenda_ID", AArenda_ID}, {"Subj_ID", ASubj_ID},
            {"Key_ID", AKey_ID}, {"EditMode", AEditMode}, {"UNPReestr", AUNPReestr}, {"Reestr", AReestr}, {"Source", ASource},
            {"Trans", trans}});
}

void AssignNextKNum(db::TDataSet* ALandRow)
{
    try {
        // A null row, a missing field, a null value and a number of 0 or less all count as no
        // quarter, so the server is not asked without one.
        const db::TField* quarter = ALandRow ? ALandRow->FindField(QStringLiteral("SpKvartal_ID")) : nullptr;
        if (!quarter || quarter->IsNull() || quarter->AsInteger() <= 0)
            throw EOrmelError(QStringLiteral("Необходимо предварительно указать кадастровый квартал"));
        const QString next = Services().AppServer().Call(QStringLiteral("GetNextKNum"), int32_t(quarter->AsInteger())).AsString();
        if (next.isEmpty())
            throw EOrmelError(QStringLiteral("Ошибка получения номера"));
        // The number is already fetched, so a failed request leaves the row's state alone. A row
        // in edit or insert stays so, and nothing is posted here.
        if (ALandRow->State() != db::dsEdit && ALandRow->State() != db::dsInsert)
            ALandRow->Edit();
        ALandRow->FieldByName(QStringLiteral("KNum")).SetAsString(next);
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Ошибка присвоения кадастрового номера (следующего свободного номера в данном квартале)\r\n")
            + QString::fromUtf8(e.what()));
    }
}

void LockApplication()
{
    // Raised before anything is shown, so code reading the flag sees the lock for as long as the
    // unlock window runs.
    AppLock().Locked = true;
    if (AppLock().StopTimer)
        AppLock().StopTimer();
    // the work area goes dim behind the unlock window
    QWidget cover(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    cover.setObjectName(QStringLiteral("AppLockCover"));
    cover.setWindowOpacity(160.0 / 255.0);
    cover.setStyleSheet(QStringLiteral("background: black;"));
    // Only the left and top edges move inward: an available area of 1920 by 1040 at 0,0 is covered
    // from 1,1 with 1919 by 1039.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        cover.setGeometry(screen->availableGeometry().adjusted(1, 1, 0, 0));
    cover.show();
    bool unlocked = false;
    try {
        // the unlock window is the main window's (it asks the session's password): without it nothing unlocks
        unlocked = AppLock().Unlock && AppLock().Unlock();
    } catch (const std::exception&) {
        // An exception from the unlock window counts as a refusal, so the cover is still hidden
        // and the run ends in order.
        unlocked = false;
    }
    cover.hide();
    if (unlocked) {
        AppLock().Locked = false;
        return;
    }
    if (AppLock().Terminate)
        AppLock().Terminate();
    else
        QCoreApplication::quit();
}

ui::TOrmelCustomForm* CreateFormInDockSite(
    const TFormClass& AFormClass, QWidget* ADockSite, const TFormCreatedEvent& AOnCreated, QObject* ACard, bool AShow)
{
    // Holds the widget until the last line, so a wrong class or an exception while docking deletes
    // it. An empty AFormClass gives null and ends in the same error.
    std::unique_ptr<QWidget> made(AFormClass ? AFormClass(ADockSite) : nullptr);
    auto* form = dynamic_cast<ui::TOrmelCustomForm*>(made.get());
    if (!form)
        throw EOrmelError(QStringLiteral("Form class must be TOrmelCustomForm"));
    ADockSite->setUpdatesEnabled(false);
    try {
        form->hide();
        // Qt::Widget makes the form an ordinary child of the site instead of a top-level window.
        form->setParent(ADockSite, Qt::Widget);
        QLayout* layout = ADockSite->layout();
        // A site without a layout gets one with no margins, so the form fills it; an existing
        // layout keeps its own margins.
        if (!layout) {
            layout = new QVBoxLayout(ADockSite);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(form);
        form->Embed();
        // The search starts at the site itself and stops at the first form; with none found, the
        // new form's register is left as it was.
        for (QWidget* p = ADockSite; p; p = p->parentWidget())
            if (auto* owner = dynamic_cast<ui::TOrmelCustomForm*>(p)) {
                form->OrmelProperties().SetReestr(owner->OrmelProperties().Reestr());
                form->OrmelProperties().ParentReestr = owner->OrmelProperties().Reestr();
                break;
            }
        ADockSite->setUpdatesEnabled(true);
        // Called after embedding and the register assignment, so the callback can rely on both,
        // and before the form is shown.
        if (AOnCreated)
            AOnCreated(ACard, ADockSite, form);
        if (AShow)
            form->show();
    } catch (...) {
        ADockSite->setUpdatesEnabled(true);
        throw;
    }
    // The site is now the Qt parent and deletes the form; the caller gets a pointer it does not
    // own.
    return static_cast<ui::TOrmelCustomForm*>(made.release());
}

TAppLock& AppLock()
{
    return Services().State<TAppLock>();
}

} // namespace ormel::client::services
