/*
 * Builds the main menu's items from a constant table and sets their visible, enabled and caption
 * state from rules evaluated against a context of flags and callbacks. The constructor creates or
 * adopts the menus of the bar, adds the items and hooks each menu's opening to Apply, which runs
 * the rules of that menu and its branches and then greys the payment commands found in it. Menus
 * marked as once are evaluated on their first Apply only, so the first context they get decides
 * their state; the other menus are evaluated at each opening. MainMenuContext supplies the
 * production context from the service layer, where a failed rights query mostly counts as a
 * refusal.
 */
#include "client/shell/MainMenus.h"

#include "client/shell/MainMenuCommands.h"

#include "client/integrations/ZerevSync.h"

#include "client/services/core/Constants.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/startup/GlobalInfo.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <algorithm>
#include <memory>
#include <optional>

namespace ormel::client {

namespace {

using R = TMenuRule;

// Row order matters. A branch must stand before the rows that name it as their menu, and an item
// before the rows whose rule reads its state, as AdmN stands before AdmUsersN. A name may come
// again to add a rule: only its first row creates the item, so the caption of the later rows is
// unused, and the rules run in table order. NDocsAccountingProperty, for instance, is enabled by
// the right on register 249 and then shown or hidden by a constant.
constexpr TMenuItemRow kRows[] = {
    {"ReestrN", "BuildN", "Адресные объекты/Здания", R::ReestrViewVisible, 110, "", false},
    {"ReestrN", "BuildSeparatorN", "-", R::ReestrViewVisible, 110, "", false},
    {"ReestrN", "NzkPlan", "Реестр планов муниципального земельного контроля", R::ConstVisible, 0, "ZKENABLED", false},
    {"ReestrN", "NIskMeeting", "Реестр заседаний межведомственных комиссий", R::ReestrRight, 31, "", false},
    {"ReestrN", "NRegRosreestr", "Журнал заявок на регистрацию договоров", R::ReestrRight, 32, "", false},
    {"ReestrN", "NDocsAccountingProperty", "Журнал документов, поступивших для учета муниципального имущества", R::ReestrRight,
        249, "", false},
    {"ReestrN", "NDocsAccountingProperty", "", R::ConstVisible, 0, "DOCSACPROPERTYENABLED", false},
    {"ReestrN", "NTransferGNG", "Реестр по переводу жилых (нежилых) помещений в нежилые (жилые) помещения", R::ReestrRight, 181,
        "", false},
    {"ReestrN", "NIncomeForecasting", "Реестр прогнозов поступления доходов", R::ReestrRight, 301, "", false},
    {"ReestrN", "krN", "Кап. ремонт", R::KrMenu, 0, "", false},
    {"krN", "kr1N", "Кап. ремонт", R::KrBranch, 101, "", false},
    {"krN", "kr2N", "Кап. ремонт", R::KrBranch, 102, "", false},
    {"ReportN", "PrintN", "Отчеты", R::ReportRight, -1, "", false},
    {"ReportN", "QueryN", "Запросы", R::QueryLibRight, 61, "", false},
    {"SettingsMenu", "ParamsN", "Параметры", R::Command, 0, "", false},
    {"SettingsMenu", "ManageReportsN", "Настройка отчетов и печатных форм", R::ReportRight, 45, "", false},
    {"SettingsMenu", "ManageRepObjN", "Настройка привязки печатных форм карточек", R::ReportRight, 45, "", false},
    {"SettingsMenu", "MainManageReportsN", "Отчеты и печатные формы", R::ReportRight, 45, "", false},
    {"SettingsMenu", "ManageQueryN", "Запросы", R::QueryLibRight, 65, "", false},
    {"SettingsMenu", "ConstN", "Константы", R::AdmRight, 104, "", false},
    {"SettingsMenu", "NSettings", "Настройка глобальных параметров системы", R::GrandAdmin, 0, "", false},
    {"SettingsMenu", "SpCardsTypeN", "Классификатор реестров Терво", R::GrandAdmin, 0, "", false},
    {"SettingsMenu", "NConfigReestrMenu", "Настройка дерева реестров", R::GrandAdmin, 0, "", false},
    {"SettingsMenu", "NSpAttributes", "Настройка групп атрибутов", R::GrandAdmin, 0, "", false},
    {"SettingsMenu", "NManageDocks", "Настройка привязки контейнеров к реестрам", R::GrandAdmin, 0, "", false},
    {"SettingsMenu", "NSpMoreFields", "Настройка дополнительных колонок", R::GrandAdmin, 0, "", false},
    {"SettingsMenu", "AdmN", "Администрирование", R::AdmRight, 100, "", false},
    {"AdmN", "AdmUsersN", "Пользователи", R::Follows, 0, "AdmN", false},
    {"AdmN", "AdmGroupsN", "Группы", R::Follows, 0, "AdmN", false},
    {"AdmN", "AdmReFillSpTablesN", "Переформировать \"дерево\" прав", R::Follows, 0, "AdmN", false},
    {"SettingsMenu", "DefFilterN", "Фильтры по умолчанию", R::Follows, 0, "AdmN", false},
    {"SettingsMenu", "UINSettingsN", "Мастер настройки выгрузки в ГИС ГМП", R::Follows, 0, "AdmN", false},
    {"SettingsMenu", "DeloN", "Перекодировка источников документов ЭДО \"ДЕЛО\"", R::AdmRight, 100, "", false},
    {"SettingsMenu", "DeloN", "", R::Hidden, 0, "", false},
    {"SettingsMenu", "NSpAttributes", "", R::GrandAdminVisible, 0, "", false},
    {"SettingsMenu", "NManageDocks", "", R::GrandAdminVisible, 0, "", false},
    // the commands put these three into "Справочники" > "Другое"
    {"SettingsMenu", "NSpReestrMenuDelimiter", "-", R::GrandAdminVisible, 0, "", false},
    {"SettingsMenu", "NSpReestrMenu", "Меню реестров (деление реестра на разделы)", R::GrandAdminVisible, 0, "", false},
    {"SettingsMenu", "NProfile", "Профили", R::GrandAdminVisible, 0, "", false},
    {"ServN", "Export_BalObj", "Экспорт объектов, находящихся на балансе", R::Hidden, 0, "", false},
    {"ServN", "NPreview", "Предварительный просмотр", R::RegisterShown, 0, "", false},
    {"ServN", "MassOperN", "Массовые операции", R::Command, 0, "", false},
    {"ServN", "ImportN", "Импорт dbf", R::AdmRight, 110, "", true},
    {"ServN", "ImportExN", "Импорт универсальный (ODBC)", R::AdmRight, 110, "", true},
    {"ServN", "ImportPDXN", "Импорт Paradox", R::AdmRight, 110, "", true},
    {"ServN", "ExportN", "Экспорт dbf", R::AdmRight, 111, "", true},
    {"ServN", "CloseNowN", "Окно оповещения", R::AdmRight, 112, "", true},
    {"ServN", "N21", "-", R::ZerevSync, 0, "", false},
    {"ServN", "N22", "Синхронизация с VADAZ", R::ZerevSync, 0, "", false},
    {"OperN", "NBuhBlock", "\"Закрытие\" периодов бюджетной отчетности", R::AdmRight, 113, "", false},
    {"OperN", "NBuhFutureSum", "Создание проводок будущих периодов (счет 401.40)", R::AdmRight, 113, "", false},
    {"OperN", "NBuhBlockSum", "Суммы \"закрытия\" отчетных периодов в разрезе КБК", R::Hidden, 0, "", false},
    {"OperN", "NUnloadZUToIFNS", "Выгрузка в ИФНС (сведения о правообладателях и земельных участках)", R::OutsideLibrary, 0,
        "ToIFNSDll.dll", false},
    {"OperN", "NImportFromXML", "Импорт из XML", R::ImportTool, 0, "", false},
    {"OperN", "NReNumCMCSplitter", "-", R::KindVisible, 12, "", false},
    {"OperN", "NReNumCMC", "Переформирование очереди", R::KindVisible, 12, "", false},
    {"OperN", "NDistributionObjCMC", "Распределение участков", R::KindVisible, 12, "", false},
    {"OperN", "NAddAsLand", "Добавить карточку ЗУ (на основе текущего объекта)", R::AddLandFromObject, 2, "", false},
    {"Arenda1", "FormulaN", "Конструктор формул", R::AdmRight, 101, "", true},
    {"Arenda1", "FormulaImpN", "Конструктор схем импорта платежей", R::AdmRight, 101, "", true},
    {"Arenda1", "NArendaPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 200, "", false},
    {"Arenda1", "NReservArendaPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 243, "", false},
    {"Arenda1", "RazmNOPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 246, "", false},
    {"Arenda1", "LParkingItem", "Платежи/Начисления", R::UNPReestrVisible, 208, "", false},
    {"Arenda1", "GArendaPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 201, "", false},
    {"Arenda1", "ReclamaPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 205, "", false},
    {"Arenda1", "PrivatPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 202, "", false},
    {"Arenda1", "MCFormNachPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 206, "", false},
    {"Arenda1", "ZalogFormNachPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 207, "", false},
    {"Arenda1", "SoglasPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 237, "", false},
    {"Arenda1", "SoglasDIPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 238, "", false},
    {"Arenda1", "PravoPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 203, "", false},
    {"Arenda1", "GPrivatNachPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 204, "", false},
    {"Arenda1", "LARendaPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 210, "", false},
    {"Arenda1", "LReservArendaPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 244, "", false},
    {"Arenda1", "LPermPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 229, "", false},
    {"Arenda1", "LServitutPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 233, "", false},
    {"Arenda1", "LRedistributionPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 247, "", false},
    {"Arenda1", "LMArendaPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 212, "", false},
    {"Arenda1", "LFArendaPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 209, "", false},
    {"Arenda1", "LPrivatPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 211, "", false},
    {"Arenda1", "LmPrivatPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 239, "", false},
    {"Arenda1", "LPravoPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 213, "", false},
    {"Arenda1", "oOSPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 214, "", false},
    {"Arenda1", "oMZPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 215, "", false},
    {"Arenda1", "oMUPPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 216, "", false},
    {"Arenda1", "oDivPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 222, "", false},
    {"Arenda1", "oKompPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 230, "", false},
    {"Arenda1", "oSocPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 231, "", false},
    {"Arenda1", "oTransPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 217, "", false},
    {"Arenda1", "oAkciiPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 218, "", false},
    {"Arenda1", "oStrafPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 219, "", false},
    {"Arenda1", "oOtherPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 221, "", false},
    {"Arenda1", "oNOtherPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 220, "", false},
    {"Arenda1", "NAPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 255, "", false},
    {"Arenda1", "LIKArendaPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 235, "", false},
    {"Arenda1", "PenjaPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 245, "", false},
    {"Arenda1", "LMServitutPlatItem", "Платежи/Начисления", R::UNPReestrVisible, 234, "", false},
    {"Arenda1", "NalogPlatItem", "Платежи - Налоговый потенциал НИ", R::UNPReestrVisible, 224, "", false},
    {"Arenda1", "LNalogPlatItem", "Платежи - Налоговый потенциал ЗУ", R::UNPReestrVisible, 225, "", false},
    {"Arenda1", "NUINJournal", "Журнал выгрузки в ГИС ГМП", R::ConstEnabled, 0, "GISGMP_ACTIV", false},
    {"Arenda1", "NUIPJournal", "Журнал поступлений ГИС ГМП", R::Follows, 0, "NUINJournal", false},
    {"HelpN", "N434", "Общие советы", R::HelpFile, 0, "", false},
    {"HelpN", "N435", "Справка", R::HelpFile, 0, "", false},
    {"HelpN", "N436", "Что нового", R::HelpFile, 0, "", false},
    {"HelpN", "N5", "О программе", R::Command, 0, "", false},
};

// A menu of the bar. Name is the key used by the item rows and by Apply, while Title is the
// visible text by which an existing menu is recognised.
struct TMenuOfBar {
    const char* Name;
    const char* Title;
    // True when the rules are to run a single time. The rules that depend on the shown register or
    // its list sit in OperN and ServN, which are therefore false; in a once menu such a rule would
    // freeze at its first answer.
    bool Once;
};
// Menus that the bar lacks are appended in this order.
constexpr TMenuOfBar kMenus[] = {
    {"SprN", "Справочники", true},
    {"ObjN", "Объекты", true},
    {"ReestrN", "Прочее", true},
    {"Arenda1", "Договоры", true},
    {"ReportN", "Отчеты", true},
    {"OperN", "Операции", false},
    {"ServN", "Сервис", false},
    {"SettingsMenu", "Настройка", true},
    {"HelpN", "Справка", true},
};

// The administrator flag replaces the callback's answer in the AdmRight, ReportRight and
// QueryLibRight rules and for the payment commands. ReestrRight and ReestrViewVisible do not
// consult it, so there an administrator depends on the callback like any other user.
bool IsAdministrator(const TMenuContext& C)
{
    return C.GrandAdmin;
}

} // namespace

// ACount must not be null. The pointer refers to the static table, so it stays valid and is not
// the caller's to free.
const TMenuItemRow* MainMenuRows(int* ACount)
{
    *ACount = int(std::size(kRows));
    return kRows;
}

// An unknown name, including that of a branch such as AdmN, gives false, because only the menus of
// the bar are listed.
bool MenuRulesOnce(const QString& AMenu)
{
    for (const TMenuOfBar& m : kMenus)
        if (AMenu == QLatin1String(m.Name))
            return m.Once;
    return false;
}

// Builds everything in one pass over each table; no rule is evaluated yet. The opening handlers
// capture this object, so it has to live as long as the menus can still be opened.
TMainMenus::TMainMenus(QMenuBar* ABar)
{
    for (const TMenuOfBar& m : kMenus) {
        const QString title = QString::fromUtf8(m.Title);
        QMenu* menu = nullptr;
        // A menu already on the bar with exactly this title is adopted rather than doubled, and
        // its existing actions stay in front of the items added below.
        for (QAction* a : ABar->actions())
            if (a->menu() && a->text() == title)
                menu = a->menu();
        if (!menu)
            menu = ABar->addMenu(title);
        menu->setObjectName(QString::fromLatin1(m.Name));
        FMenus.insert(menu->objectName(), menu);
        // Context is looked up when the menu opens, so it can be assigned after construction.
        // While it is unset the items keep the state they were created with.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, name = menu->objectName()] {
            if (Context)
                Apply(name, Context());
        });
    }
    // FTop leads from any menu to the menu of the bar above it. The bar's own menus map to
    // themselves, which gives the branches below a value to inherit.
    for (const TMenuOfBar& m : kMenus)
        FTop.insert(QString::fromLatin1(m.Name), QString::fromLatin1(m.Name));
    for (const TMenuItemRow& r : kRows) {
        // an item may carry more than one rule
        if (FItems.contains(QString::fromLatin1(r.Name)))
            continue;
        // The parent must already be registered: a menu of the bar, or a branch created by an
        // earlier row. The pointer is used without a test.
        QMenu* menu = FMenus.value(QString::fromLatin1(r.Menu));
        // an item that other rows name as their menu is a branch; the synchronisation branch holds the
        // library's merge windows (the commands' rows fill it)
        const bool branch = std::any_of(
            std::begin(kRows), std::end(kRows), [&](const TMenuItemRow& AOther) { return qstrcmp(AOther.Menu, r.Name) == 0; });
        const bool separator = qstrcmp(r.Caption, "-") == 0;
        // Three outcomes. AdmN is named as a menu by other rows and becomes a submenu; N22 has no
        // such rows but becomes one through its ZerevSync rule; N21 has the same rule, yet its "-"
        // caption makes it a separator. For a submenu the item is its menuAction, so hiding or
        // disabling the item acts on the whole branch.
        QMenu* sub = !separator && (branch || r.Rule == R::ZerevSync) ? menu->addMenu(QString::fromUtf8(r.Caption)) : nullptr;
        QAction* a = separator ? menu->addSeparator() : sub ? sub->menuAction() : menu->addAction(QString::fromUtf8(r.Caption));
        a->setObjectName(QString::fromLatin1(r.Name));
        FItems.insert(a->objectName(), a);
        // Only branches filled by this table are registered as parents. N22 is not, so it can be
        // found through FItems but not through FMenus.
        if (branch) {
            sub->setObjectName(a->objectName());
            FMenus.insert(a->objectName(), sub);
            // Copying the parent's top makes any depth resolve to the bar: AdmN gets SettingsMenu,
            // so the rules of AdmUsersN run when SettingsMenu opens.
            FTop.insert(a->objectName(), FTop.value(QString::fromLatin1(r.Menu)));
        }
    }
    // This item stays hidden for good: its only rule, AdmRight, changes the enabled state and not
    // the visibility.
    if (QAction* paradox = FItems.value(QStringLiteral("ImportPDXN")))
        paradox->setVisible(false);
}

// Runs the rules of one menu of the bar, then the check of the payment commands. A callback
// missing from the context counts as a refusal or an empty caption, so an incomplete context hides
// or greys items instead of failing.
void TMainMenus::Apply(const QString& AMenu, const TMenuContext& C)
{
    // For a once menu this return skips the payment commands below as well. Items put into such a
    // menu after its first Apply are therefore not checked, so the commands have to be connected
    // before it.
    if (MenuRulesOnce(AMenu) && FDone.value(AMenu))
        return;
    // Recorded for every menu, though only the once menus look at it.
    FDone.insert(AMenu, true);
    for (const TMenuItemRow& r : kRows) {
        // a branch's rules are its menu's
        if (AMenu != FTop.value(QString::fromLatin1(r.Menu)))
            continue;
        // Rows that share a name get the same action, so their rules add up, and the later one
        // wins where both set the same property.
        QAction* a = FItems.value(QString::fromLatin1(r.Name));
        const QString text = QString::fromLatin1(r.Text);
        switch (r.Rule) {
        case R::AdmRight: a->setEnabled(IsAdministrator(C) || (C.AdmRight && C.AdmRight(r.Arg))); break;
        case R::GrandAdmin: a->setEnabled(IsAdministrator(C)); break;
        // Copies the state as it stands now, so the followed item's row must come earlier and its
        // name must exist in the table. NUIPJournal, for example, takes over what the GISGMP_ACTIV
        // constant has just decided for NUINJournal.
        case R::Follows: a->setEnabled(FItems.value(text)->isEnabled()); break;
        case R::Hidden: a->setVisible(false); break;
        case R::GrandAdminVisible: a->setVisible(IsAdministrator(C)); break;
        // A shown kind of 0 stands for no register.
        case R::RegisterShown: a->setEnabled(C.ShownKind != 0); break;
        case R::KindVisible: a->setVisible(C.ShownKind == r.Arg); break;
        // Two different numbers are at work: Arg is the kind that must be shown (2), while 20 is
        // the register to which the user must be able to add. An empty list disables the item, as
        // there is no current object to start from.
        case R::AddLandFromObject:
            a->setVisible(C.ShownKind == r.Arg);
            a->setEnabled(!C.ListEmpty && C.CanAddTo && C.CanAddTo(20));
            break;
        // The comparison is exact, so only a capital "Y" switches the item on.
        case R::ConstEnabled: a->setEnabled(C.Const && C.Const(text) == QLatin1String("Y")); break;
        // The register's caption serves as the switch too: an empty one hides the item. The
        // table's caption is only a placeholder until a real one arrives, and it is left alone
        // when there is none.
        case R::UNPReestrVisible: {
            const QString caption = C.UNPReestrMenuName ? C.UNPReestrMenuName(r.Arg) : QString();
            a->setVisible(!caption.isEmpty());
            if (!caption.isEmpty())
                a->setText(caption);
            break;
        }
        case R::HelpFile: a->setEnabled(C.HelpFileExists); break;
        case R::ImportTool: a->setVisible(C.ImportToolExists); break;
        case R::OutsideLibrary: a->setEnabled(C.LibraryExists && C.LibraryExists(text)); break;
        case R::Command: break;
        case R::ZerevSync: a->setVisible(IsAdministrator(C) && C.ZerevSyncAvailable); break;
        case R::ReestrViewVisible: a->setVisible(C.ReestrRight && C.ReestrRight(r.Arg, 1)); break;
        case R::ReestrRight: a->setEnabled(C.ReestrRight && C.ReestrRight(r.Arg, 1)); break;
        case R::ReportRight: a->setEnabled(IsAdministrator(C) || (C.ReportRight && C.ReportRight(r.Arg))); break;
        case R::QueryLibRight: a->setEnabled(IsAdministrator(C) || (C.QueryLibRight && C.QueryLibRight(r.Arg))); break;
        case R::ConstVisible: a->setVisible(C.Const && C.Const(text) == QLatin1String("Y")); break;
        // Needs the KRENABLED constant and at least one of the registers 101 and 102 enabled.
        case R::KrMenu:
            a->setVisible(C.Const && C.Const(QStringLiteral("KRENABLED")) == QLatin1String("Y") && C.ReestrEnabled
                && (C.ReestrEnabled(101) || C.ReestrEnabled(102)));
            break;
        // Reads the visibility that the krN row set earlier in this same pass. With KRENABLED off,
        // krN is hidden and both branches hide as well, even if their registers have names.
        case R::KrBranch: {
            const QString caption = C.KrReestrName ? C.KrReestrName(r.Arg) : QString();
            a->setVisible(FItems.value(QStringLiteral("krN"))->isVisible() && !caption.isEmpty());
            if (!caption.isEmpty())
                a->setText(caption);
            break;
        }
        }
        // Has to follow the switch, because the number stored depends on the enabled state the
        // rule has just set.
        if (r.Image)
            a->setData(a->isEnabled() ? 45 : 50);
    }
    // the journals and runs the commands put into this menu and its submenus: greyed before a click when
    // the user's rights refuse them, saying why in the item's hint and on the status line
    const auto refuse = [](QAction* AItem, bool AMay, const QString& AWhy) {
        // The allowed case also clears both texts, so a refusal from an earlier opening does not
        // linger once the right is granted.
        AItem->setEnabled(AMay);
        AItem->setStatusTip(AMay ? QString() : AWhy);
        AItem->setToolTip(AMay ? QString() : AWhy);
    };
    // Held in a std::function because the lambda calls itself for submenus, which a lambda stored
    // in auto cannot do by its own name.
    std::function<void(QMenu*)> walk = [&](QMenu* AIn) {
        // QMenu does not show the tooltips of its actions by default, so without this the reason
        // for a refusal would appear on the status line only.
        AIn->setToolTipsVisible(true);
        for (QAction* a : AIn->actions()) {
            // The comparison with AIn prevents endless recursion if a menu lists its own action.
            if (a->menu() && a->menu() != AIn)
                walk(a->menu());
            // Items are recognised by object name alone. The journals are tested first because
            // their rows are in the payment table too but have a right of their own; items that
            // match neither test keep the state the rules gave them.
            if (const int reestr = PayJournalItemReestr(a->objectName()); reestr != 0) {
                refuse(a, IsAdministrator(C) || (C.PayJournalRight && C.PayJournalRight(reestr)),
                    QStringLiteral("У Вас нет прав на просмотр журнала платежных документов"));
            } else if (const TPayCommandRow* row = PayCommandItem(a->objectName())) {
                refuse(a, IsAdministrator(C) || (C.PayCommandRight && C.PayCommandRight(*row)), PayCommandRefusal(row->Command));
            }
        }
    };
    // Comes after the rules, so for a payment command this answer overrides any enabled state set
    // above.
    if (QMenu* menu = FMenus.value(AMenu))
        walk(menu);
}

// Returns the register whose payment journal the item opens, or 0 when it opens none. Unnamed
// items, separators for instance, leave at once.
int PayJournalItemReestr(const QString& AItemName)
{
    if (AItemName.isEmpty())
        return 0;
    // These two items belong to no single payment register and are both checked against 240.
    if (AItemName == QLatin1String("AllPlatItem") || AItemName == QLatin1String("NImportPlat"))
        return 240;
    // Only the J rows count; the names of the other payment commands fall through to 0 and are
    // left to PayCommandItem.
    for (const TPayCommandRow& row : PayCommandRows())
        if (row.Command == TPayCommand::J && AItemName == QLatin1String(row.Name))
            return row.Reestr;
    return 0;
}

// Asks for a right without a message box, as the menus need while they open. Exceptions from the
// service pass through, so callers that want a plain refusal catch them.
bool QuietReestrRight(int AReestr, int AMainOper, int AOperation)
{
    services::TRightQuestion q;
    q.SpReestr_ID = AReestr;
    q.AdmSpMainOper_ID = AMainOper;
    q.AdmSpOper_ID = AOperation;
    services::TRightAsk ask;
    ask.ShowMessage = false;
    return services::AdmUserCan(q, ask);
}

// Evaluates the once menus ahead of their first opening. The context given here is then final for
// them: opening one later changes nothing, and a menu already evaluated is skipped.
void TMainMenus::ApplyOnceMenus(const TMenuContext& AContext)
{
    for (const TMenuOfBar& m : kMenus)
        if (m.Once)
            Apply(QString::fromLatin1(m.Name), AContext);
}

// Asks for the operation on register 250 under main operation 6. An error counts as no right, so
// the item is greyed and the menu still opens.
bool QuietReportRight(int AOperation)
{
    try {
        return QuietReestrRight(250, 6, AOperation);
    } catch (const std::exception&) {
        return false;
    }
}

// The same for register 252, with -1 passed as the main operation.
bool QuietQueryLibRight(int AOperation)
{
    try {
        return QuietReestrRight(252, -1, AOperation);
    } catch (const std::exception&) {
        return false;
    }
}

// The flags, the shown kind and the file checks are fixed at the time of the call, while the
// callbacks query the services when a rule needs them. A caller that wants a changed register or
// list reflected must build a new context.
TMenuContext MainMenuContext(int AShownKind, bool AListEmpty)
{
    TMenuContext c;
    auto& svc = services::Services();
    c.UserID = svc.UserID;
    c.GrandAdmin = svc.UserGrandAdmin;
    // The exception is swallowed because this runs inside a menu's opening handler; one failed
    // query greys one item and the remaining rules still run.
    c.AdmRight = [](int AOperation) {
        try {
            return services::CheckAdmOperRight(AOperation, false);
        } catch (const std::exception&) {
            return false;
        }
    };
    // Trimmed because the rules compare with exactly "Y"; a stored value padded with spaces would
    // otherwise read as off.
    c.Const = [](const QString& AWorkName) { return services::ReadConstValue(AWorkName, {}, true).trimmed(); };
    // the accrual registers' captions in one read, when a rule of this context's menus first asks: some forty
    // items show one each
    auto captions = std::make_shared<std::optional<QHash<int, QString>>>();
    // The cache is held through a shared pointer so that copies of this callback use one read. The
    // optional tells "not read yet" from "read and empty", so an empty table is not queried again
    // for each item.
    c.UNPReestrMenuName = [captions](int AReestr) {
        if (!*captions) {
            QHash<int, QString> byID;
            // The column order is relied on below: field 0 is the ID and field 1 the caption. Name
            // stands in only where MenuName is null, and deleted registers are left out, so their
            // items find no caption and hide.
            const auto rows = services::ReadRows(QStringLiteral(
                "select ID, coalesce(MenuName, Name) as Caption from SpUNPReestr where coalesce(IsDel,'N') <> 'Y'"));
            for (rows->First(); !rows->Eof(); rows->Next())
                byID.insert(rows->Fields()[0]->AsInteger(), rows->Fields()[1]->AsString());
            *captions = std::move(byID);
        }
        // An ID that was not read gives an empty string, which the UNPReestrVisible rule takes as
        // the order to hide.
        return (*captions)->value(AReestr);
    };
    c.CanAddTo = [](int AReestr) { return QuietReestrRight(AReestr, 3); }; // adding, not editing
    c.ShownKind = AShownKind;
    c.ListEmpty = AListEmpty;
    // Files are looked for beside the program, independent of the current working directory.
    const QString dir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    c.ImportToolExists = QFileInfo::exists(dir + QStringLiteral("ImportXML"));
    // The folder is captured by value because the callback is used after this function has
    // returned.
    c.LibraryExists = [dir](const QString& AFile) { return QFileInfo::exists(dir + AFile); };
    c.HelpFileExists = GlobalInfo().HelpEnable;
    c.ZerevSyncAvailable = integrations::SyncZerevAvailable();
    c.ReestrRight = [](int AReestr, int AMainOper) {
        try {
            return QuietReestrRight(AReestr, AMainOper);
        } catch (const std::exception&) {
            return false;
        }
    };
    c.ReportRight = QuietReportRight;
    // as the journal's opener asks, without its message
    c.PayJournalRight = [](int AReestr) {
        try {
            // Register 240 is asked through the view rights, and the two strings exist only to
            // receive outputs that are not needed here. The other registers are asked for their
            // ppJournal right.
            if (AReestr == 240) {
                QString filter, mark;
                return services::GetReestrViewRights(240, false, filter, mark);
            }
            return services::CheckUNPReestrRight(nullptr, AReestr, -1, false, QStringLiteral("ppJournal"), 1);
        } catch (const std::exception&) {
            return false;
        }
    };
    c.PayCommandRight = PayCommandAllowed;
    c.QueryLibRight = QuietQueryLibRight;
    c.ReestrEnabled = [](int AReestr) {
        try {
            return services::IsReestrEnabled(AReestr);
        } catch (const std::exception&) {
            return false;
        }
    };
    // A deleted register, one without a name and a failed lookup all give an empty string, and the
    // KrBranch rule then hides the branch.
    c.KrReestrName = [](int AReestr) {
        try {
            db::TDataSet& book = services::RefBookDataSet(QStringLiteral("krSpReestrCDS"));
            const Variant id {int32_t(AReestr)};
            if (services::GetSprFieldValue(&book, id, QStringLiteral("IsDel")).AsString() == QLatin1String("Y"))
                return QString();
            return services::GetSprFieldValue(&book, id, QStringLiteral("Name")).AsString();
        } catch (const std::exception&) {
            return QString();
        }
    };
    return c;
}

} // namespace ormel::client
