// The binding of dock containers to registers over a real ormhost on the demo database: the main
// menu's window lists the registers by card type and the containers that fit the chosen one, a
// fragment's link goes without a title, a container checked and unchecked again leaves no link, and
// what the window refuses leaves the links as they were.
#include "MainWindowFixture.h"
#include "client/shell/Docking.h"
#include "client/shell/DockingLinksForm.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::TManageDocksReestrFrm;

namespace {

TEST(DockFormRegistry, OnlyTheCardFragmentsAreMarkedAsFragments)
{
    // The registry outlives a single test in the process, so it is emptied before it is filled and
    // again at the end; otherwise entries left here would reach the tests that follow.
    client::ClearDockForms();
    client::RegisterDockForms();
    // Zona and ZonaFragment stand side by side on purpose: two aliases that differ only in the
    // suffix must carry different flags, because the flag later decides whether a new link shows
    // its title.
    for (const auto& [alias, fragment] :
        std::initializer_list<std::pair<const char*, bool>> {{"AdrLine", true}, {"ZonaFragment", true}, {"UrFizPlatRai", true},
            {"krSpSubjFragment", true}, {"NameEdit", false}, {"BegDatEdit", false}, {"Koef", false}, {"Zona", false}}) {
        const client::TDockFormInfo* info = client::FindDockFormInfo(QString::fromLatin1(alias));
        ASSERT_NE(info, nullptr) << alias;
        EXPECT_EQ(info->FIsFragment, fragment) << alias;
    }
    client::ClearDockForms();
}

class DockLinksTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp only returns from that function, so its outcome is
        // checked here before *FDM is dereferenced.
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
    }
    void TearDown() override
    {
        // The main window was built on *FDM, so it has to go before the base fixture takes down
        // what it set up.
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // Serves only as the text of failed checks: a link missing from the database is easier to
    // understand next to the message the window gave.
    QStringList Said() const { return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + Infos; }
    // The search is recursive because registers sit below their card type nodes. Returns null when
    // no node has exactly this text, so check the result before using it.
    static QTreeWidgetItem* Node(TManageDocksReestrFrm& AForm, const QString& AText)
    {
        const QList<QTreeWidgetItem*> found = AForm.Tree->findItems(AText, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    static QListWidgetItem* Item(TManageDocksReestrFrm& AForm, const QString& AText)
    {
        const QList<QListWidgetItem*> found = AForm.DocksCheckList->findItems(AText, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Gives all links of a register as one string in alias order, such as "AdrLine:false
    // Koef:true". string_agg over no rows is null, and coalesce turns that into an empty string,
    // so "" means no links.
    std::string Links(int AReestr)
    {
        return Sql("select coalesce(string_agg(d.Alias || ':' || l.ShowTitle, ' ' order by d.Alias), '') from "
                   "design.ReestrDockLinks l join design.SpDocks d on d.ID = l.SpDocks_ID where l.Reestr_ID = "
            + std::to_string(AReestr));
    }
    std::unique_ptr<client::TMain> FMain;
};

TEST_F(DockLinksTest, TheMenusWindowLinksAFragmentWithoutTitleAndAFormWithOne)
{
    // The result checked at the end is this starting set with changes applied, so a different demo
    // database should fail here and not look like a fault of the window.
    ASSERT_EQ(Links(2), "Attributes_1:true Auction:false MIK:false");
    // A failed ASSERT inside the lambda leaves only the lambda. The flag tells the test body
    // whether the window was found at all.
    bool shown = false;
    // The window is modal and holds up trigger() below until it closes, so the checks are queued
    // first and run from the window's own event loop.
    QTimer::singleShot(0, [&] {
        auto* w = dynamic_cast<TManageDocksReestrFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr) << Said().join(QStringLiteral("\n")).toStdString();
        shown = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Настройка привязки контейнеров к реестрам"));
        EXPECT_FALSE(w->SetupLayoutBtn->isEnabled());
        QTreeWidgetItem* node = Node(*w, QStringLiteral("Нежилые помещения"));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->parent()->text(0), QStringLiteral("Имущество")) << "grouped by the card type";
        w->Tree->setCurrentItem(node);
        EXPECT_TRUE(w->DocksCheckList->isEnabled());
        EXPECT_TRUE(w->SetupLayoutBtn->isEnabled());
        QListWidgetItem* attributes = Item(*w, QStringLiteral("Технические характеристики (атрибуты)"));
        ASSERT_NE(attributes, nullptr);
        EXPECT_EQ(attributes->checkState(), Qt::Checked) << "the demo's link";
        EXPECT_EQ(Item(*w, QStringLiteral("Район плательщика (фрагмент)")), nullptr) << "a subject card's fragment";
        QListWidgetItem *line = Item(*w, QStringLiteral("Основной адрес (фрагмент)")),
                        *koef = Item(*w, QStringLiteral("Коэффициенты")), *cls = Item(*w, QStringLiteral("Классификация"));
        ASSERT_TRUE(line && koef && cls);
        // Four cases in one save: a new fragment, a new form, a container checked and unchecked
        // again, and an existing link removed.
        line->setCheckState(Qt::Checked);
        koef->setCheckState(Qt::Checked);
        cls->setCheckState(Qt::Checked);
        cls->setCheckState(Qt::Unchecked);
        attributes->setCheckState(Qt::Unchecked);
        w->grab().save(QStringLiteral("/tmp/det52c/dock-links.png"));
        w->SaveBtn->click();
    });
    FMain->findChild<QAction*>(QStringLiteral("NManageDocks"))->trigger();
    ASSERT_TRUE(shown);
    // AdrLine is a fragment and gets false, Koef is a form and gets true. Attributes_1 is gone,
    // the classification left no row, and Auction and MIK were not touched.
    EXPECT_EQ(Links(2), "AdrLine:false Auction:false Koef:true MIK:false") << Said().join(QStringLiteral("\n")).toStdString();

    // reopened, the window finds the saved links checked
    TManageDocksReestrFrm again;
    again.Tree->setCurrentItem(Node(again, QStringLiteral("Нежилые помещения")));
    QStringList checked;
    for (int i = 0; i < again.DocksCheckList->count(); ++i)
        if (again.DocksCheckList->item(i)->checkState() == Qt::Checked)
            checked << again.DocksCheckList->item(i)->data(Qt::UserRole).toString();
    // The aliases come in the order of the list here, not sorted as in Links, hence Koef before
    // AdrLine.
    EXPECT_EQ(checked.join(QLatin1Char(' ')).toStdString(), "Auction MIK Koef AdrLine");
}

TEST_F(DockLinksTest, GroupsAndCardsWithoutContainersOfferNothingAndWhatIsRefusedChangesNoLink)
{
    TManageDocksReestrFrm w;
    w.Tree->setCurrentItem(Node(w, QStringLiteral("Имущество")));
    EXPECT_FALSE(w.DocksCheckList->isEnabled()) << "a group node";
    EXPECT_FALSE(w.SetupLayoutBtn->isEnabled());
    w.Tree->setCurrentItem(Node(w, QStringLiteral("Очередь многодетных семей")));
    // A register enables the list even if nothing fits it, while the layout button stays off as
    // long as there is no container to lay out.
    EXPECT_TRUE(w.DocksCheckList->isEnabled());
    EXPECT_EQ(w.DocksCheckList->count(), 0) << "no container fits the queue card";
    EXPECT_FALSE(w.SetupLayoutBtn->isEnabled());

    // a container the database does not know cannot be linked
    Sql("with x as (delete from design.SpDocks where Alias = 'Koef' returning 1) select count(*) from x");
    // This window is built after the row is gone and still lists the container, so the refusal can
    // only come when the item is checked.
    TManageDocksReestrFrm fresh;
    fresh.Tree->setCurrentItem(Node(fresh, QStringLiteral("Земельные участки неразграниченной собственности")));
    QListWidgetItem* koef = Item(fresh, QStringLiteral("Коэффициенты"));
    ASSERT_NE(koef, nullptr);
    koef->setCheckState(Qt::Checked);
    EXPECT_TRUE(Errors.contains(QStringLiteral("Выбранный контейнер не найден в справочнике! Обратитесь к разработчикам!")))
        << Said().join(QStringLiteral("\n")).toStdString();
    // The window takes the check mark back itself, and that reversal must not count as a change to
    // save.
    EXPECT_EQ(koef->checkState(), Qt::Unchecked);
    EXPECT_FALSE(fresh.HasChanges());

    // what the user checks and then cancels is not saved
    Item(fresh, QStringLiteral("Основной адрес (фрагмент)"))->setCheckState(Qt::Checked);
    EXPECT_TRUE(fresh.HasChanges());
    fresh.CancelBtn->click();
    EXPECT_FALSE(fresh.HasChanges());
    EXPECT_EQ(Links(82), "");
}

} // namespace
