// The profile look-up and the Paradox import window from the main menu over a real ormhost on the
// demo database: the profiles listed; the Paradox window's list, its typed path and its view of an
// SQL table as in the DBF import, and a start that changes nothing.
#include "MainWindowFixture.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/reports/ImportPDXForm.h"
#include "client/reports/ProfileForm.h"
#include "client/services/core/Services.h"
#include "client/shell/Main.h"
#include "client/shell/MainMenuCommands.h"
#include "ui/OrmelEditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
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

// Drives windows opened from the main menu without a user. Run starts a polling timer, then runs
// the menu command; the timer finds the modal window from inside its event loop, hands it to the
// test's callback and closes it. Callbacks copy what they read into locals of the test, which are
// compared with expected values or SQL results once Run has returned.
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
            // Set before the callback, because a callback may open a window of its own and spin
            // the event loop; this timer then keeps ticking and must not enter the callback a
            // second time.
            seen = true;
            AOnModal(*w);
            // Reached even when an ASSERT in the callback fails, since that returns from the
            // callback alone; the modal loop therefore still ends and the test doesn't hang.
            w->close();
        });
        // Has to run before the command: a modal window holds control until it is closed, so
        // nothing after the call could close it.
        t.start();
        TMain main(*FDM);
        for (const TMenuCommandRow& r : MainMenuCommandRows())
            if (QLatin1String(r.Name) == QLatin1String(AItem))
                RunMenuCommand(r, *main.Reestrs);
        // Fails with the item's name both when no row matches it and when its command shows no
        // modal window.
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
    // The profile with the lowest ID serves as a sample; the full list isn't compared.
    const std::string first = Sql("select Name from SpProfile order by ID limit 1");
    EXPECT_TRUE(names.contains(QString::fromStdString(first))) << names.join(QLatin1Char(',')).toStdString();
}

TEST_F(ProfileAndParadoxTest, TheParadoxStartChangesNothing)
{
    // The count taken before the click is the baseline: creating either _pdx or _pdx2 would raise
    // it.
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

TEST_F(ProfileAndParadoxTest, TheParadoxListTakesATypedPathAndTheViewShowsAnImportedTable)
{
    auto call = [](const char* AMember, auto... AArgs) {
        return services::Services().AppServer().Call(QString::fromLatin1(AMember), AArgs...);
    };
    call("ImportCreateTable", QStringLiteral("_sklad"),
        Variant(VariantArray {Variant(VariantArray {
            Variant(QStringLiteral("Name")), Variant(QStringLiteral("C")), Variant(int32_t(20)), Variant(int32_t(0))})}),
        int32_t(1));
    // Two rows go in, which is the record count expected from the view below.
    call("ImportAppendRows", QStringLiteral("_sklad"), Variant(VariantArray {Variant(QStringLiteral("Name"))}),
        Variant(VariantArray {
            Variant(VariantArray {Variant(QStringLiteral("стол"))}), Variant(VariantArray {Variant(QStringLiteral("стул"))})}));
    // Stays -1 if the view never appears or has no dataset, so neither case can pass for an empty
    // table's 0.
    int viewed = -1;
    QString line, table, typedName, viewName;
    Run("ImportPDXN", [&](QWidget& w) {
        auto* p = dynamic_cast<TImportPDXFrm*>(&w);
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->DBFVersionCB->isVisibleTo(p));
        EXPECT_FALSE(p->WithDeletedCB->isVisibleTo(p));
        p->ChooseFiles({QStringLiteral("/data/old.db")});
        EXPECT_EQ(p->TableNameEdit->text(), QStringLiteral("_old"));
        // a path typed with quotes replaces the line; a table name already there stays
        p->FilenameEdit->setText(QStringLiteral("\"/data/Склад.db\" /ro"));
        // Called directly because setText moves no focus. Only the quoted part becomes the path:
        // the quotes and the trailing /ro are dropped, leaving /data/Склад.db.
        p->FilenameEditExit();
        line = p->lstOfFiles->item(0)->text();
        table = p->TableNameEdit->text();
        // With the name cleared, leaving the path again derives one from the file: Склад.db gives
        // _Склад, where the earlier pass kept _old.
        p->TableNameEdit->clear();
        p->FilenameEditExit();
        typedName = p->Tables.at(0).TableName;
        // "Открыть сейчас" shows an SQL table's rows as the DBF import does
        p->TableNameEdit->setText(QStringLiteral("_sklad"));
        // A second timer is needed for the inner window, as Run's timer ignores every tick once it
        // has seen the import window. It reads the row count while the view is still open, then
        // rejects it so that the click can return.
        QTimer t;
        t.setInterval(30);
        QObject::connect(&t, &QTimer::timeout, [&] {
            if (!p->OpenImportFrm->isVisible())
                return;
            viewed = p->ImportCDS ? p->ImportCDS->RecordCount() : -1;
            viewName = p->OpenImportFrm->objectName();
            p->OpenImportFrm->reject();
        });
        t.start();
        p->OpenCDSBtn->click();
    });
    EXPECT_EQ(line, QStringLiteral("/data/Склад.db"));
    EXPECT_EQ(table, QStringLiteral("_old"));
    EXPECT_EQ(typedName, QStringLiteral("_Склад"));
    EXPECT_EQ(viewed, 2);
    EXPECT_EQ(viewName, QStringLiteral("OpenImportPDXFrm"));
}
