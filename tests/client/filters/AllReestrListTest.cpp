// The list of objects of every register over a real ormhost on the demo database: opened by a
// condition as its callers open it, counted, gathered into the mass-operation panel, and limited to the
// registers the user may view.
#include "../shell/MainWindowFixture.h"
#include "client/filters/AllReestrSpisForm.h"
#include "client/services/checks/SubjectChecks.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/openers/MassOperWindow.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/OrmelGrid.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::filters;
using namespace ormel::test;

namespace {

// Each test gets a TMain of its own over the base fixture's FDM. The numbers a list is compared
// with come from SqlCount, which asks the database over a separate connection, so the list is
// measured by the tables and not by itself.
class AllReestrListTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal assertion in the base SetUp ends that function alone, so the flag is asked here;
        // without the early return the next lines would dereference an FDM that may not be there.
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
        Svc().UserGrandAdmin = true;
        FMain = std::make_unique<TMain>(*FDM); // the all-registers query is the main window's
    }
    void TearDown() override
    {
        // FMain was made over *FDM, so it must go before the base fixture takes its own things
        // down.
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    std::unique_ptr<TMain> FMain;
    int SqlCount(const std::string& AText)
    {
        // The connection lives for this one query. std::stoi throws on text that is no number, so
        // AText has to return a number, as count(*) does even over no rows.
        PgConn c = Db();
        return std::stoi(PgValue(c.get(), AText));
    }
};

int Rows(db::TDataSet* ADataSet)
{
    // Counts by walking from the first row to Eof, so an empty list gives 0 and the cursor is left
    // past the last row.
    int n = 0;
    for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next())
        ++n;
    return n;
}

} // namespace

TEST_F(AllReestrListTest, AListByAConditionShowsItsObjectsAndFillsTheMassOperationPanel)
{
    // two objects whose codes no other record of any register shares
    PgConn c = Db();
    // The view may hold one ID several times, once for each register that has it, and two codes
    // could then bring more than two rows. Keeping the groups of a single row avoids this;
    // string_agg joins the two codes as "a,b" for the condition.
    const std::string ids = PgValue(c.get(),
        "select string_agg(ID::text, ',' order by ID) from (select ID from AllReestrTableView group by ID having count(*) = 1 "
        "order by ID limit 2) x");
    ASSERT_EQ(SqlCount("select count(*) from AllReestrTableView where ID in (" + ids + ")"), 2);
    int rows = -1, panelRows = -1;
    QString count, title;
    bool cardEnabled = false, adrAvailable = false;
    // ShowObjListByWhere does not return until the list is closed, so the checks are queued first
    // and run inside its event loop, where they read the window and close it. The -1 start values
    // stay if no list is found, and then the comparisons below fail.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TAllReestrSpisFrm*>(w); f && f->isVisible()) {
                title = f->windowTitle();
                rows = Rows(f->CDS);
                count = f->StatusCountPanel->text();
                cardEnabled = f->CardBtn->isEnabled();
                adrAvailable = f->View->ColumnAvailable(ui::FindColumnIndexByFieldName(*f->View, QStringLiteral("AdrStr")));
                f->AddAllObjForMassOperN->trigger(); // the panel's first showing takes every object
                // A missing panel or view leaves panelRows at -1, so the test fails on the
                // comparison and not on a null pointer.
                if (auto* m = dynamic_cast<IMassOperWindow*>(f->MainMassOperFrm.get()))
                    if (QAbstractItemView* v = m->MassOperGridDBTableView())
                        panelRows = v->model()->rowCount();
                f->close();
                return;
            }
        ADD_FAILURE() << "no list of objects is shown";
    });
    services::ShowObjListByWhere(
        QStringLiteral("M.ID in (%1)").arg(QString::fromStdString(ids)), QStringLiteral("Объекты документа"), true);
    EXPECT_EQ(title, QStringLiteral("Объекты документа"));
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(count.contains(QStringLiteral("Записей: 2"))) << count.toStdString();
    EXPECT_TRUE(cardEnabled);
    EXPECT_TRUE(adrAvailable);
    EXPECT_EQ(panelRows, 2);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

// The check before a subject goes to the archive lists what it still holds on the day: objects on its balance,
// plots in use or on balance, and the lease and land-lease contracts it is the tenant of and that run then.
TEST_F(AllReestrListTest, ASubjectsActiveObjectsAndContractsOfTheDayAreListed)
{
    // Four selects, one for each kind of holding. A period runs from its begin to the day before
    // its end, so one that ends on 10 May still counts on 9 May and not on 10 May; an absent date
    // opens the period at 1900 or 2079.
    const std::string held = "select m.ID from Appart m join Owners o on o.Key_ID = m.ID where o.SpOwner_ID = 302 and "
                             "o.SpOwnerType_ID = 1 and m.SpState_ID not in (3,4) and current_date between "
                             "coalesce(o.BegDat,'1900-01-01') and coalesce(o.EndDat - interval '1 day','2079-01-01') "
                             "union all select m.ID from Land m join Owners o on o.Key_ID = m.ID where o.SpOwner_ID = 302 and "
                             "o.SpOwnerType_ID in (1,4) and m.SpState_ID not in (3,4) and current_date between "
                             "coalesce(o.BegDat,'1900-01-01') and coalesce(o.EndDat - interval '1 day','2079-01-01') "
                             "union all select m.ID from Arenda m join ArSubj o on o.Key_ID = m.ID where o.Subj_ID = 302 and "
                             "o.SpSubjType_ID = 1 and m.SpState_ID <> 3 and m.SpArDogType_ID not in "
                             "(149,156,120,141,140,144,146,147,142,121,151) and current_date between "
                             "coalesce(m.BegDat,'1900-01-01') and coalesce(m.FactEndDat - interval '1 day','2079-01-01') "
                             "union all select m.ID from LArenda m join ArSubj o on o.Key_ID = m.ID where o.Subj_ID = 302 and "
                             "o.SpSubjType_ID = 1 and m.SpState_ID <> 3 and current_date between "
                             "coalesce(m.BegDat,'1900-01-01') and coalesce(m.FactEndDat - interval '1 day','2079-01-01')";
    // The codes are counted through the view and not summed up here, because a code that two
    // registers share gives two rows there.
    const int expected = SqlCount("select count(*) from AllReestrTableView where ID in (" + held + ")");
    ASSERT_GT(expected, 1);
    int rows = -1;
    QString title;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TAllReestrSpisFrm*>(w); f && f->isVisible()) {
                title = f->windowTitle();
                rows = Rows(f->CDS);
                f->close();
                return;
            }
        ADD_FAILURE() << "no list of objects is shown";
    });
    services::ShowUrFizActiveObjects(302, TDateTime::Today());
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(
        title.startsWith(QStringLiteral("Список активных (на ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))))
        << title.toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(AllReestrListTest, AnEmptyListOffersNoCardAndNoAddressWithoutWithAdr)
{
    TAllReestrSpisFrm f;
    ASSERT_TRUE(f.InitByWhere(QStringLiteral("Список объектов"), QStringLiteral("M.ID = -1"), false));
    EXPECT_EQ(Rows(f.CDS), 0);
    EXPECT_FALSE(f.CardBtn->isEnabled());
    EXPECT_FALSE(f.MassOperBtn->isEnabled());
    EXPECT_FALSE(f.View->ColumnAvailable(ui::FindColumnIndexByFieldName(*f.View, QStringLiteral("AdrStr"))));
}

TEST_F(AllReestrListTest, TheListsOwnConditionNamesTheRegistersTheUserMayView)
{
    // the demo administrator may view every register of the configuration
    const QString all = TAllReestrSpisFrm::ViewableRegistersCondition();
    EXPECT_TRUE(all.startsWith(QStringLiteral("(M.JointSpReestr_ID in ("))) << all.toStdString();
    // The digits must stand between a bracket or comma and the next one: "(20,113)" holds no
    // register 1, though the text holds the digit.
    for (const char* id : {"1", "2", "20", "113"})
        EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("[(,]%1[,)]").arg(QLatin1String(id))))) << id;
}
