// The administration's windows reached as the program reaches them: the main window over a real
// ormhost on the demo database, its menu items, the journal on the demo's accounts.
#include "MainWindowFixture.h"
#include "client/refbooks/ConfigReestrMenuForm.h"
#include "client/refbooks/SprMoreFieldsForm.h"
#include "client/refbooks/UsersForm.h"
#include "client/shell/Main.h"
#include "db/ClientDataSet.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <functional>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

class AdminWindowsTest : public MainWindowBaseTest { };

} // namespace

TEST_F(AdminWindowsTest, TheAdministrationMenuOpensTheJournalsOnTheDemoAccounts)
{
    TMain main(*FDM);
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
        int rows = -1;
        bool seen = false;
        QTimer closer;
        closer.setInterval(50);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* j = dynamic_cast<refbooks::TUsersFrm*>(QApplication::activeModalWidget());
            if (!j || seen)
                return;
            seen = true;
            title = j->windowTitle();
            rows = j->cxDBGrid->DataController().VisibleRecordCount();
            for (j->CDS->First(); !j->CDS->Eof(); j->CDS->Next())
                names << j->CDS->FieldByName(QStringLiteral("Name")).AsString();
            if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
                j->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/UsersFrm-%1.png").arg(QLatin1String(c.Item)));
            j->reject();
        });
        closer.start();
        QAction* item = main.findChild<QAction*>(QString::fromLatin1(c.Item));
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
    auto rowsOf = [](db::TDataSet* ADataSet) { return ADataSet && ADataSet->Active() ? ADataSet->RecordCount() : -1; };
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
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}
