// The subjects' list in the program over a real ormhost on the demo database: the menu opens it with
// the demo subjects; a subject chooser (the budget codes' "choose a subject") opens it in choose mode
// and takes the subject chosen there; opened by a subject it shows that subject alone, with a WHERE
// text it only stands on it; the plug-ins see the grid and the grid's popup alone.
#include "client/subjects/UrFizSpisForm.h"
#include "MainWindowFixture.h"
#include "client/plugins/PluginSpisForm.h"
#include "client/plugins/PluginTypes.h"
#include "client/refbooks/SprKForm.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <set>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

class UrFizSpisTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
    }
    void TearDown() override
    {
        FData.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // The list of all subjects on a new dataset of the subjects' query, opened as the opener does.
    std::unique_ptr<subjects::TUrFizSpisFrm> OpenList(int AInitID = 0, const QString& AWhere = {}, bool AChoose = false)
    {
        if (!FMain)
            FMain = std::make_unique<TMain>(*FDM); // the system queries come with the main window
        FData = services::GetNewReestrDataSet(4);
        auto list = std::make_unique<subjects::TUrFizSpisFrm>();
        const int item = services::GetReestrItemByWorkName(QStringLiteral("sUrFiz"))->ID;
        EXPECT_TRUE(list->InitByContract(item, AInitID, AChoose, AWhere, {}, 1, false, false, {}, FData.get()));
        return list;
    }
    std::unique_ptr<TMain> FMain;
    std::unique_ptr<db::TDataSet> FData;
};

std::set<int> IDs(db::TDataSet& ADataSet)
{
    std::set<int> r;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        r.insert(ADataSet.FieldByName(QStringLiteral("ID")).AsInteger());
    return r;
}

QStringList Captions(subjects::TUrFizSpisFrm& AList)
{
    QStringList r;
    for (int c = 0; c < AList.View->model()->columnCount(); ++c)
        r << AList.View->model()->headerData(c, Qt::Horizontal).toString();
    return r;
}

} // namespace

TEST_F(UrFizSpisTest, TheSubjectsMenuOpensTheListOfTheDemoSubjects)
{
    TMain main(*FDM);
    const int rows = std::stoi(Sql("select count(*) from UrFiz where SpReestr_ID in (16, 17, 18)"));
    ASSERT_GT(rows, 10);
    std::set<int> listed;
    QString title, status;
    QStringList captions;
    bool choose = true;
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* list = dynamic_cast<subjects::TUrFizSpisFrm*>(QApplication::activeModalWidget())) {
            listed = IDs(*list->CDS);
            title = list->windowTitle();
            status = list->StatusFilterPanel->text();
            captions = Captions(*list);
            choose = !list->OkBtn->isHidden();
            if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
                list->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/UrFizSpisFrm.png"));
            list->close();
        }
    });
    closer.start();
    main.findChild<QAction*>(QStringLiteral("AllLicaN"))->trigger();
    closer.stop();
    EXPECT_EQ(int(listed.size()), rows);
    EXPECT_TRUE(listed.contains(302));
    EXPECT_FALSE(title.isEmpty());
    EXPECT_EQ(status, QStringLiteral("Фильтр: НЕТ"));
    EXPECT_FALSE(choose); // browsing: no "Выбрать"
    for (const char* c : {"Код", "ИНН", "Наименование", "Адрес"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(c))) << c << " in " << captions.join(QLatin1Char('|')).toStdString();
    for (const char* never : {"SpState_ID", "SpBankrotState_ID", "InKazna", "IsDolg"})
        EXPECT_FALSE(captions.contains(QString::fromLatin1(never))) << never;
}

// The budget codes' "choose a subject" opens the list in choose mode; "Выбрать" on a row gives the
// chooser that subject's code and short name.
TEST_F(UrFizSpisTest, TheBudgetCodesChooserTakesTheSubjectChosenInTheList)
{
    TMain main(*FDM);
    main.show();
    bool triggered = false, listChoose = false, okEnabled = false;
    int chosenID = 0;
    QString chosenName;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* list = dynamic_cast<subjects::TUrFizSpisFrm*>(modal)) {
            listChoose = list->ForChoose && !list->OkBtn->isHidden();
            ASSERT_TRUE(list->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(302))));
            list->RecordCount();
            okEnabled = list->OkBtn->isEnabled();
            list->OkBtn->click();
            if (list->isVisible())
                list->close(); // not chosen: the test fails below, the window must not stay
        } else if (auto* book = dynamic_cast<refbooks::TSprKFrm*>(modal); book && !triggered) {
            triggered = true;
            QTimer::singleShot(0, book, [book, &chosenID, &chosenName] {
                book->actGISGMP_Subj_Name_Choose->trigger(); // modal list: the poll answers it
                chosenID = book->CDS->FieldByName(QStringLiteral("GISGMP_Subj_ID")).AsInteger();
                chosenName = book->CDS->FieldByName(QStringLiteral("GISGMP_Subj_Name")).AsString();
                book->DropChanges();
                book->close();
            });
        }
    });
    poll.start();
    main.findChild<QAction*>(QStringLiteral("NSpKBK"))->trigger();
    poll.stop();
    ASSERT_TRUE(triggered);
    EXPECT_TRUE(listChoose);
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(chosenID, 302);
    EXPECT_EQ(chosenName, QStringLiteral("МУП «Горводоканал»"));
    main.close();
}

TEST_F(UrFizSpisTest, AnInitialSubjectIsTheFilterUnlessAWhereTextIsGiven)
{
    // alone, its code as the filter's text
    auto one = OpenList(305);
    EXPECT_EQ(IDs(*one->CDS), std::set<int> {305});
    EXPECT_EQ(one->MainID, 305);
    EXPECT_EQ(one->StatusFilterPanel->text(), QStringLiteral("Фильтр: Код=305"));

    // with a WHERE text the text filters and the list only stands on the subject
    auto legal = OpenList(305, QStringLiteral("M.SpReestr_ID = 16"), true);
    const int rows = std::stoi(Sql("select count(*) from UrFiz where SpReestr_ID = 16"));
    EXPECT_EQ(legal->CDS->RecordCount(), rows);
    EXPECT_GT(rows, 1);
    EXPECT_EQ(legal->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 305);
    EXPECT_TRUE(legal->OkBtn->isEnabled());
    legal->OkBtnClick();
    EXPECT_TRUE(services::SprChoice().Choose);
    EXPECT_EQ(services::SprChoice().ID, 305);

    // in choose mode an empty list chooses nothing
    auto none = OpenList(0, QStringLiteral("M.ID = -1"), true);
    EXPECT_EQ(none->CDS->RecordCount(), 0);
    EXPECT_FALSE(none->OkBtn->isEnabled());
}

TEST_F(UrFizSpisTest, ThePlugInsSeeTheGridAndItsPopupAlone)
{
    auto list = OpenList();
    auto host = std::make_unique<plugins::TPluginSpisFormHost>(ListPluginSite(*list));
    IOPMenu* menu = host->Intf<IOPMenu>();
    OPString caption = plugins::ToOP(QStringLiteral("Пункт модуля"));
    TOPMenuItemSettings settings {};
    settings.Caption = caption;
    settings.Enabled = OP_TRUE;
    settings.Visible = OP_TRUE;
    IOPMenuItem* item = nullptr;
    EXPECT_NE(menu->CreateItem(2, &settings, nullptr, nullptr, nullptr, -1, &item), OP_S_OK);
    EXPECT_EQ(item, nullptr);
    OPErrorInfo e {};
    ASSERT_TRUE(OPGetErrorInfo(&e));
    EXPECT_EQ(plugins::FromOP(e.Description), QStringLiteral("IOPMenu.CreateItem: Неверный идентификатор меню"));
    OPFreeErrorInfo(&e);
    OPStrFree(caption);

    IOPGrid* grid = host->Intf<IOPGrid>();
    int32_t rows = 0;
    ASSERT_EQ(grid->RowsCount(&rows), OP_S_OK);
    EXPECT_EQ(rows, list->CDS->RecordCount());
    OPBool moved = OP_TRUE;
    ASSERT_EQ(grid->GoToLastFiltered(&moved), OP_S_OK);
    EXPECT_EQ(moved, OP_TRUE);
    ASSERT_EQ(grid->GoToNextFiltered(&moved), OP_S_OK);
    EXPECT_EQ(moved, 0); // at the last row
    ASSERT_EQ(grid->GoToFirstFiltered(&moved), OP_S_OK);
    ASSERT_EQ(grid->GoToNextFiltered(&moved), OP_S_OK);
    EXPECT_EQ(moved, OP_TRUE);
}
