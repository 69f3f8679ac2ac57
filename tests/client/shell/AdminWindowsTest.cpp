// The administration's windows reached as the program reaches them: the main window over a real
// ormhost on the demo database, its menu items, the journal on the demo's accounts.
#include "MainWindowFixture.h"
#include "client/refbooks/BuhPlanForm.h"
#include "client/refbooks/ConfigReestrMenuForm.h"
#include "client/refbooks/SpDataModule.h"
#include "client/refbooks/SprMoreFieldsForm.h"
#include "client/refbooks/UserRightsForm.h"
#include "client/refbooks/UsersForm.h"
#include "client/shell/Main.h"
#include "db/ClientDataSet.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// Opens each window through its menu action and reads it while it is on screen. An action's
// trigger does not return while the modal window is open, so a 50 ms timer started beforehand
// looks for the window, copies what is needed into local variables and closes it. The expectations
// run after the trigger has returned. The flag seen shows that the right window did appear, and
// collected error and warning texts explain a failure.
class AdminWindowsTest : public MainWindowBaseTest { };

} // namespace

TEST_F(AdminWindowsTest, TheAdministrationMenuOpensTheJournalsOnTheDemoAccounts)
{
    TMain main(*FDM);
    // Item is the action's object name in the main window. Names are the accounts expected in the
    // order the journal's dataset gives them, and their number is also the expected row count of
    // the grid.
    struct TCase {
        const char* Item;
        QString Title;
        QStringList Names;
    };
    const TCase cases[] = {
        {"AdmUsersN", QStringLiteral("Журнал пользователей"), {"admin", "ivanova", "petrov"}},
        {"AdmGroupsN", QStringLiteral("Журнал пользовательских групп"), {"Специалисты учета"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Item);
        QString title;
        QStringList names;
        // Starts at a value no grid can report, so an unread window cannot pass.
        int rows = -1;
        bool seen = false;
        QTimer closer;
        closer.setInterval(50);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            // The cast gives null when there is no modal window or it is another one, and the
            // timer then simply tries again. Once seen is set, later ticks do nothing.
            auto* j = dynamic_cast<refbooks::TUsersFrm*>(QApplication::activeModalWidget());
            if (!j || seen)
                return;
            seen = true;
            title = j->windowTitle();
            // The grid's visible rows are counted apart from the dataset walk below, so a row
            // hidden by the grid would show up as a difference.
            rows = j->cxDBGrid->DataController().VisibleRecordCount();
            for (j->CDS->First(); !j->CDS->Eof(); j->CDS->Next())
                names << j->CDS->FieldByName(QStringLiteral("Name")).AsString();
            // A picture is saved only when the environment variable names a directory; the
            // action's name keeps the two journals' files apart.
            if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
                j->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/UsersFrm-%1.png").arg(QLatin1String(c.Item)));
            j->reject();
        });
        closer.start();
        QAction* item = main.findChild<QAction*>(QString::fromLatin1(c.Item));
        // Stops before the trigger if the menu no longer has an action of that name.
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->isVisible()) << "the administrator sees the item";
        item->trigger();
        closer.stop();
        ASSERT_TRUE(seen) << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(title, c.Title);
        EXPECT_EQ(names, c.Names);
        EXPECT_EQ(rows, c.Names.size());
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

// The configuration windows from the menu "Настройка", each over the demo's rows.
TEST_F(AdminWindowsTest, TheSettingsMenuOpensTheConfigurationWindowsOnTheDemoRows)
{
    TMain main(*FDM);
    struct TCase {
        const char* Item;
        QString Title;
        std::function<int(QWidget*)> Rows; // the rows the window shows, -1 for another window
    };
    // A closed or missing dataset gives -1, which is different from an open one with 0 rows.
    auto rowsOf = [](db::TDataSet* ADataSet) { return ADataSet && ADataSet->Active() ? ADataSet->RecordCount() : -1; };
    // Each Rows function casts to its own window class, so it recognises the window and counts its
    // rows in one call.
    const TCase cases[] = {
        {"NConfigReestrMenu", QStringLiteral("Настройка дерева реестров"),
            [&](QWidget* w) {
                auto* f = dynamic_cast<refbooks::TConfigReestrMenuFrm*>(w);
                return f ? rowsOf(f->SpMenuCDS) : -1;
            }},
        {"NSpMoreFields", QStringLiteral("Классификатор дополнительных колонок основных реестров"),
            [&](QWidget* w) {
                auto* f = dynamic_cast<refbooks::TSprMoreFieldsFrm*>(w);
                return f ? rowsOf(f->QueryNameCDS.get()) : -1;
            }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Item);
        QString title;
        int rows = -1;
        bool seen = false;
        QTimer closer;
        closer.setInterval(50);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            // A negative count means another window or a dataset not open yet. The tick is then
            // skipped and the window is looked at again 50 ms later.
            if (!w || seen || c.Rows(w) < 0)
                return;
            seen = true;
            title = w->windowTitle();
            rows = c.Rows(w);
            if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
                w->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/%1.png").arg(QLatin1String(c.Item)));
            w->close();
        });
        closer.start();
        QAction* item = main.findChild<QAction*>(QString::fromLatin1(c.Item));
        ASSERT_TRUE(item);
        item->trigger();
        closer.stop();
        ASSERT_TRUE(seen) << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(title, c.Title);
        EXPECT_GT(rows, 0);
    }
}

// The rights of a user in a database, from the journal's "Права и разрешения" as the program reaches it.
TEST_F(AdminWindowsTest, TheJournalsRightsItemOpensTheUsersRightsOfTheDatabase)
{
    client::refbooks::TSPDM module(Svc()); // as the program makes it after the log-in
    TMain main(*FDM);
    QString title;
    std::string petrovEdits;
    int leaves = -1;
    // The steps of the timer: triggered is set once the rights action is requested, rightsSeen
    // once its window has been read.
    bool rightsSeen = false, triggered = false;
    int waited = 0;
    QStringList boxes;
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* r = dynamic_cast<refbooks::TUserRightsFrm*>(modal)) {
            if (rightsSeen)
                return;
            rightsSeen = true;
            title = r->windowTitle();
            leaves = r->GridRights->rowCount();
            // Walks the whole tree for the row with id 15303 and joins its two columns, so "N" in
            // the first and "Y" in the second give "NY". If the row is missing, the string stays
            // empty and the comparison fails.
            for (QTreeWidgetItemIterator i(r->Tree); *i; ++i)
                if (refbooks::TUserRightsFrm::Int(*i, refbooks::TUserRightsFrm::IDColumn) == 15303)
                    petrovEdits = (refbooks::TUserRightsFrm::Text(*i, refbooks::TUserRightsFrm::NalColumn)
                        + refbooks::TUserRightsFrm::Text(*i, refbooks::TUserRightsFrm::IsDenyColumn))
                                      .toStdString();
            if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
                r->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/UserRightsFrm.png"));
            // Closing the rights window makes the journal active again, and the next tick closes
            // that too.
            r->close();
            return;
        }
        auto* j = dynamic_cast<refbooks::TUsersFrm*>(modal);
        if (!j) {
            // An unexpected box would hold up both windows forever. Its class and label texts go
            // into boxes, which the ASSERT below prints.
            if (modal && triggered) { // a box in the way: noted and closed
                QStringList texts;
                for (QLabel* l : modal->findChildren<QLabel*>())
                    texts << l->text();
                boxes << modal->metaObject()->className() + QStringLiteral(": ") + texts.join(QLatin1Char(' '));
                modal->close();
            }
            return;
        }
        // The journal is closed when the rights have been read, or after more than 100 ticks,
        // about 5 seconds, without them. In the second case the trigger still returns and the test
        // fails with its messages.
        if (rightsSeen || (triggered && ++waited > 100)) {
            j->reject();
            return;
        }
        if (triggered)
            return; // the rights window is being built
        triggered = true;
        // The journal has to stand on user 4 before the action runs, as the rights window opens
        // for the current row.
        j->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(4)));
        for (QAction* a : j->RightsItem->actions())
            if (!a->isSeparator() && a->data().toInt() == 1) {
                // Queued and not called directly: the action opens a modal window, and calling it
                // here would keep this handler from returning until that window closed, while it
                // is this handler that has to close it.
                QTimer::singleShot(0, a, &QAction::trigger);
                return;
            }
    });
    closer.start();
    QAction* item = main.findChild<QAction*>(QStringLiteral("AdmUsersN"));
    ASSERT_TRUE(item);
    item->trigger();
    closer.stop();
    ASSERT_TRUE(rightsSeen) << (Errors + Warnings + boxes).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(title, QStringLiteral("Права и разрешения пользователя PETROV"));
    EXPECT_GT(leaves, 4);
    EXPECT_EQ(petrovEdits, "NY") << "his denial of editing actual premises";
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

// The budget item of the reference-book menu opens the approved budget assignments on the demo's rows.
TEST_F(AdminWindowsTest, TheBudgetPlanItemOpensTheApprovedAssignments)
{
    // Made before the main window and so destroyed after it, which keeps it available for the
    // window's whole life.
    client::refbooks::TSPDM module(Svc());
    TMain main(*FDM);
    std::vector<int> ids;
    QString title;
    bool seen = false;
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* w = dynamic_cast<refbooks::TBuhPlanFrm*>(QApplication::activeModalWidget());
        if (!w || seen)
            return;
        seen = true;
        title = w->windowTitle();
        // Collects the ids in the dataset's own order, so the comparison with 1 and 2 checks the
        // order as well as the rows.
        for (w->CDS->First(); !w->CDS->Eof(); w->CDS->Next())
            ids.push_back(w->CDS->FieldByName(QStringLiteral("ID")).AsInteger());
        w->close();
    });
    closer.start();
    QAction* item = main.findChild<QAction*>(QStringLiteral("NBuhPlan"));
    ASSERT_TRUE(item);
    item->trigger();
    closer.stop();
    ASSERT_TRUE(seen) << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(title, QStringLiteral("Справочник утвержденных бюджетных назначений"));
    EXPECT_EQ(ids, (std::vector<int> {1, 2}));
}
