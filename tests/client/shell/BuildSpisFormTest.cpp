// The buildings' list in the program over a real ormhost on the demo database: the menu opens it with the
// demo buildings; a chooser opens it on one building ("Код=<id>") and takes that building; "Отмена" to the
// question of the clear step keeps the filter.
#include "client/refbooks/BuildSpisForm.h"
#include "MainWindowFixture.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// Fixture for tests of a list that runs modally: the call that opens it does not return until the
// list closes, so OnList hands each test's checks to a timer that fires while the list is up.
class BuildSpisTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it has to be
        // asked about here before the hooks go in.
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
    }
    // Runs AOpen and does AWith on the buildings' list it shows modally, then closes it.
    void OnList(const std::function<void()>& AOpen, const std::function<void(refbooks::TBuildSpisFrm&)>& AWith)
    {
        bool seen = false;
        QTimer poll;
        poll.setInterval(50);
        // AOpen blocks in the modal event loop, and the timer is served by that same loop. It must
        // therefore be started before AOpen.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // A tick that finds no modal window, or one of another type, does nothing and the next
            // one looks again. The flag is set before AWith because ticks can come again if AWith
            // runs an event loop of its own.
            if (auto* list = dynamic_cast<refbooks::TBuildSpisFrm*>(QApplication::activeModalWidget()); list && !seen) {
                seen = true;
                AWith(*list);
                // AWith may have closed the list itself, as a click on OkBtn does. An ASSERT
                // failing in AWith leaves only that lambda, so the list is still closed here and
                // AOpen can return.
                if (list->isVisible())
                    list->close();
            }
        });
        poll.start();
        AOpen();
        poll.stop();
        // Without this check a list that never appeared would pass, its checks simply not run. The
        // collected messages help to tell why.
        EXPECT_TRUE(seen) << (Errors + Warnings + Infos).join(QLatin1Char('|')).toStdString();
    }
};

} // namespace

TEST_F(BuildSpisTest, TheMenuOpensTheListOfTheDemoBuildings)
{
    TMain main(*FDM);
    const int rows = std::stoi(Sql("select count(*) from Build"));
    ASSERT_GT(rows, 1);
    OnList([&] { main.findChild<QAction*>(QStringLiteral("BuildReestrN"))->trigger(); },
        [&](refbooks::TBuildSpisFrm& AList) {
            EXPECT_EQ(AList.CDS->RecordCount(), rows);
            EXPECT_EQ(AList.StatusFilterPanel->text(), QStringLiteral("Фильтр: НЕТ"));
            EXPECT_TRUE(AList.OkBtn->isHidden());
            EXPECT_TRUE(AList.TreeBtn->isHidden());
            EXPECT_TRUE(AList.MassOperBtn->isHidden());
            if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
                AList.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/BuildSpisFrm.png"));
            // "Отмена" to the clear step's question keeps the filter
            Answers = {2};
            AList.ClearFilterBtnClick();
            // value(0) gives an empty string when no question was asked, so the comparison fails
            // instead of reading past the end.
            EXPECT_EQ(Questions.value(0),
                QStringLiteral("Операция может занять некоторое время!\r\nВы действительно хотите отобразить все записи?"));
            EXPECT_EQ(AList.CDS->RecordCount(), rows);
        });
}

TEST_F(BuildSpisTest, OpenedOnABuildingItShowsThatBuildingAloneAndChoosesIt)
{
    TMain main(*FDM);
    const int id = std::stoi(Sql("select max(ID) from Build"));
    bool chosen = false;
    OnList([&] { chosen = services::ShowBuildSpis(110, id, true); },
        [&](refbooks::TBuildSpisFrm& AList) {
            ASSERT_EQ(AList.CDS->RecordCount(), 1);
            EXPECT_EQ(AList.CDS->FieldByName(QStringLiteral("ID")).AsInteger(), id);
            // The caption carries the bare number: for id 7 it is "Фильтр: Код=7".
            EXPECT_EQ(AList.StatusFilterPanel->text(), QStringLiteral("Фильтр: Код=") + QString::number(id));
            EXPECT_TRUE(AList.OkBtn->isEnabled());
            AList.OkBtn->click();
        });
    // The result is assigned when the opening call returns, after the click on OkBtn, so it can be
    // read only once OnList is done.
    EXPECT_TRUE(chosen);
    EXPECT_EQ(services::SprChoice().ID, id);
}

TEST_F(BuildSpisTest, TheListIsSortedByAddressAndANewSortingIsReadFromTheServer)
{
    TMain main(*FDM);
    const int last = std::stoi(Sql("select max(ID) from Build"));
    OnList([&] { main.findChild<QAction*>(QStringLiteral("BuildReestrN"))->trigger(); },
        [&](refbooks::TBuildSpisFrm& AList) {
            ui::TOrmelGridDBTableView& view = *AList.View;
            ASSERT_EQ(view.DataController().SortColumns().size(), 3u);
            // Columns are joined in sorting priority, "+" for ascending and "-" for descending, so
            // one comparison covers fields, order and direction.
            QStringList sorted;
            for (const auto& c : view.DataController().SortColumns())
                sorted << view.Model().Field(c.Column)->FieldName().toLower()
                        + (c.Order == Qt::AscendingOrder ? QStringLiteral("+") : QStringLiteral("-"));
            EXPECT_EQ(sorted.join(','), QStringLiteral("gorod+,street+,dom+"));
            // Stays -1 if no column shows ID, and the assertion below then stops before a click on
            // a column that does not exist.
            int idColumn = -1;
            for (int c = 0; c < view.Model().columnCount(); ++c)
                if (const db::TField* f = view.Model().Field(c);
                    f && f->FieldName().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
                    idColumn = c;
            ASSERT_GE(idColumn, 0);
            // twice on "Код": descending, and the dataset itself comes back in that order
            emit view.header()->sectionClicked(idColumn);
            emit view.header()->sectionClicked(idColumn);
            ASSERT_TRUE(AList.CDS->Active());
            // The record is read from the dataset, not the view, so sorting the view's rows alone
            // would not satisfy the check: descending by ID, the largest ID comes first.
            AList.CDS->First();
            EXPECT_EQ(AList.CDS->FieldByName(QStringLiteral("ID")).AsInteger(), last);
            EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
        });
}
