// The profile look-up and the Paradox import window from the main menu over a real ormhost on the
// demo database: the profiles listed, and a start of the Paradox window that changes nothing.
#include "MainWindowFixture.h"
#include "client/reports/ImportPDXForm.h"
#include "client/reports/ProfileForm.h"
#include "client/shell/Main.h"
#include "client/shell/MainMenuCommands.h"
#include "ui/OrmelEditors.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::reports;
using namespace ormel::test;

namespace {

class ProfileAndParadoxTest : public MainWindowBaseTest {
protected:
    void Run(const char* AItem, const std::function<void(QWidget&)>& AOnModal)
    {
        bool seen = false;
        QTimer t;
        t.setInterval(30);
        QObject::connect(&t, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || seen)
                return;
            seen = true;
            AOnModal(*w);
            w->close();
        });
        t.start();
        TMain main(*FDM);
        for (const TMenuCommandRow& r : MainMenuCommandRows())
            if (QLatin1String(r.Name) == QLatin1String(AItem))
                RunMenuCommand(r, *main.Reestrs);
        EXPECT_TRUE(seen) << AItem;
    }
};

} // namespace

TEST_F(ProfileAndParadoxTest, TheProfileWindowListsTheDemoProfiles)
{
    QStringList names;
    Run("NProfile", [&](QWidget& w) {
        auto* p = dynamic_cast<TProfileFrm*>(&w);
        ASSERT_TRUE(p);
        p->ProfileEdit->LoadList();
        for (int i = 0; i < p->ProfileEdit->count(); ++i)
            names << p->ProfileEdit->itemText(i);
    });
    const std::string first = Sql("select Name from SpProfile order by ID limit 1");
    EXPECT_TRUE(names.contains(QString::fromStdString(first))) << names.join(QLatin1Char(',')).toStdString();
}

TEST_F(ProfileAndParadoxTest, TheParadoxStartChangesNothing)
{
    const std::string tables = Sql("select count(*) from information_schema.tables");
    QString status;
    Run("ImportPDXN", [&](QWidget& w) {
        auto* p = dynamic_cast<TImportPDXFrm*>(&w);
        ASSERT_TRUE(p);
        p->TableNameEdit->setText(QStringLiteral("_pdx"));
        p->SQLMemo->setPlainText(QStringLiteral("create table _pdx2 (a int)"));
        p->StartBtn->click();
        status = p->StatusPanel0->text();
    });
    EXPECT_EQ(status, QStringLiteral("Отдыхаем"));
    EXPECT_EQ(Sql("select count(*) from information_schema.tables"), tables);
}
