// The list of objects of every register over a real ormhost on the demo database: opened by a
// condition as its callers open it, counted, gathered into the mass-operation panel, and limited to the
// registers the user may view.
#include "../shell/MainWindowFixture.h"
#include "client/filters/AllReestrSpisForm.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/openers/MassOperWindow.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/OrmelGrid.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::filters;
using namespace ormel::test;

namespace {

class AllReestrListTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
        Svc().UserGrandAdmin = true;
        FMain = std::make_unique<TMain>(*FDM); // the all-registers query is the main window's
    }
    void TearDown() override
    {
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    std::unique_ptr<TMain> FMain;
    int SqlCount(const std::string& AText)
    {
        PgConn c = Db();
        return std::stoi(PgValue(c.get(), AText));
    }
};

int Rows(db::TDataSet* ADataSet)
{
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
    const std::string ids = PgValue(c.get(),
        "select string_agg(ID::text, ',' order by ID) from (select ID from AllReestrTableView group by ID having count(*) = 1 "
        "order by ID limit 2) x");
    ASSERT_EQ(SqlCount("select count(*) from AllReestrTableView where ID in (" + ids + ")"), 2);
    int rows = -1, panelRows = -1;
    QString count, title;
    bool cardEnabled = false, adrAvailable = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TAllReestrSpisFrm*>(w); f && f->isVisible()) {
                title = f->windowTitle();
                rows = Rows(f->CDS);
                count = f->StatusCountPanel->text();
                cardEnabled = f->CardBtn->isEnabled();
                adrAvailable = f->View->ColumnAvailable(ui::FindColumnIndexByFieldName(*f->View, QStringLiteral("AdrStr")));
                f->AddAllObjForMassOperN->trigger(); // the panel's first showing takes every object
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
    for (const char* id : {"1", "2", "20", "113"})
        EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("[(,]%1[,)]").arg(QLatin1String(id))))) << id;
}
