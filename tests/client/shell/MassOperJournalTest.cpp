// The journal of the mass operations' runs and the message with an object list, over a real ormhost on
// the demo database: the journal chooses a run, an empty journal offers no choice, a run's objects go
// into the main window's mass-operation list (kept or emptied first, as the user answers), and the message
// lists the objects of its condition as a question (answered "Нет" by default) or as a notice.
#include "MainWindowFixture.h"
#include "client/details/records/MassOperJournalForms.h"
#include "client/services/checks/SubjectChecks.h"
#include "client/services/money/OperationJournals.h"
#include "client/services/openers/MassOperWindow.h"
#include "client/services/openers/SprOpeners.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::details::TMessageDlgWithObjListFrm;
using client::details::TProtocolMassOperFrm;

namespace {

// The fixture gives each test a main window of its own, built on the base fixture's data module
// after the window hooks are installed. The tests reach the forms in two ways: a modal call is
// answered from a timer queued beforehand, and a form created in the test is driven directly
// through Init.
class MassOperJournalTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // tested here before FDM is dereferenced.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
    }
    void TearDown() override
    {
        // The window was built on *FDM, so it goes before the base class tears down.
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // The lists of the client fixture are hidden by members of the same name here, hence the
    // qualified names: a failure message shows what was reported to either set.
    QStringList Said() const { return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + Infos; }
    // Sql reads a value from a select, so the change is wrapped in a CTE and its rows are counted:
    // inserting one row gives "1". AText must be a single insert, update or delete without a
    // returning clause of its own.
    std::string Exec(const std::string& AText) { return Sql("with x as (" + AText + " returning 1) select count(*) from x"); }
    std::unique_ptr<client::TMain> FMain;
};

TEST_F(MassOperJournalTest, TheJournalChoosesARunAndAnEmptyJournalOffersNoChoice)
{
    bool shown = false;
    // ShowMassOperProtocol blocks in the journal's own event loop, so the timer is queued first
    // and fires inside it. A failed ASSERT leaves only the lambda, which is why shown is checked
    // afterwards.
    QTimer::singleShot(0, [&] {
        auto* j = dynamic_cast<TProtocolMassOperFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(j, nullptr);
        shown = true;
        EXPECT_EQ(std::to_string(j->CDS->RecordCount()), Sql("select count(*) from MassOper"));
        EXPECT_TRUE(j->ChooseBtn->isVisible());
        EXPECT_FALSE(j->MassOperBtn->isVisible());
        EXPECT_EQ(j->CDS->FieldByName(QStringLiteral("UserName")).AsString(), QStringLiteral("admin"));
        j->grab().save(QStringLiteral("/tmp/det52b/massoper-journal.png"));
        j->ChooseBtn->click();
    });
    EXPECT_TRUE(client::services::ShowMassOperProtocol(1, true)) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(shown);
    EXPECT_EQ(client::services::SprChoice().ID, 1);

    // Protocol rows carry the MassOper_ID of their run, so they are deleted before the runs.
    Exec("delete from MassOperProtocol");
    Exec("delete from MassOper");
    TProtocolMassOperFrm empty;
    // Init succeeds on an empty journal too; only the button of the requested mode is disabled.
    // The seventh argument selects that mode, true for choosing a run.
    ASSERT_TRUE(empty.Init(QString(), 0, 0, 0, QString(), QString(), true, nullptr));
    EXPECT_FALSE(empty.ChooseBtn->isEnabled());
    TProtocolMassOperFrm viewing;
    ASSERT_TRUE(viewing.Init(QString(), 0, 0, 0, QString(), QString(), false, nullptr));
    EXPECT_FALSE(viewing.MassOperBtn->isEnabled());
}

TEST_F(MassOperJournalTest, ARunsObjectsGoIntoTheMainMassOperationListKeptOrEmptiedAsAnswered)
{
    ASSERT_TRUE(client::MainMassOperList()) << "the main window fills the list's seam";
    client::IMassOperWindow* list = client::MainMassOperList()();
    ASSERT_NE(list, nullptr);
    // Starting from an empty list makes the count of 3 below exact.
    list->ClearObjects();
    TProtocolMassOperFrm journal;
    ASSERT_TRUE(journal.Init(QString(), 0, 1, 0, QString(), QString(), false, nullptr));
    ASSERT_TRUE(journal.MassOperBtn->isEnabled());
    EXPECT_TRUE(journal.AddObjectsToMassOper()) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(list->ObjCount(), 3) << "the run's three protocolled objects";
    // a second run into the filled list, keeping it ("Нет"), then emptying it first ("Да")
    Exec("insert into MassOper (ID, SpMassOper_ID, User_ID, DatOper, Dat) values (2, 1, 1, now(), now())");
    Exec("insert into MassOperProtocol (ID, Key_ID, SpMassOperProtocol_ID, SpOperStatus_ID, MassOper_ID, Prim) values "
         "(4, 110, 2, 0, 2, 'Выполнено')");
    // The same journal is initialised again to read the added run; the assertion on ID proves that
    // it stands on run 2 before its objects are taken.
    journal.Init(QString(), 0, 2, 0, QString(), QString(), false, nullptr);
    ASSERT_EQ(journal.CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    Answers = {2};
    EXPECT_TRUE(journal.AddObjectsToMassOper());
    // Questions still covers the first call, so a single entry also shows that filling the empty
    // list asked nothing.
    EXPECT_EQ(Questions, QStringList {QStringLiteral("Очистить текущий список объектов?")});
    // Three objects kept plus the one of run 2.
    EXPECT_EQ(list->ObjCount(), 4);
    Answers = {1};
    EXPECT_TRUE(journal.AddObjectsToMassOper());
    EXPECT_EQ(list->ObjCount(), 1) << "emptied, then the run's one object";
}

TEST_F(MassOperJournalTest, TheMessageListsTheConditionsObjectsAsAQuestionOrANotice)
{
    for (const bool question : {true, false}) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* m = dynamic_cast<TMessageDlgWithObjListFrm*>(QApplication::activeModalWidget());
            ASSERT_NE(m, nullptr);
            shown = true;
            EXPECT_EQ(m->MessageText->text(), QStringLiteral("Объекты входят в действующие договоры"));
            ASSERT_NE(m->ObjectList(), nullptr);
            EXPECT_EQ(m->ObjectList()->RecordCount(), 2);
            EXPECT_EQ(m->ObjectList()->FieldByName(QStringLiteral("Name")).DisplayLabel(), QStringLiteral("Объект"));
            // The two panels exclude each other, so each pass of the loop checks both.
            EXPECT_EQ(m->QuestionPanel->isVisibleTo(m), question);
            EXPECT_EQ(m->NoticePanel->isVisibleTo(m), !question);
            if (question) {
                EXPECT_TRUE(m->NoBtn->isDefault());
                m->grab().save(QStringLiteral("/tmp/det52b/message-objects.png"));
                m->NoBtn->click();
            } else {
                m->OkBtn->click();
            }
        });
        const int answer = client::services::ShowMessageDlgWithObjList(QStringLiteral("Объекты входят в действующие договоры"),
            QStringLiteral("m.ID in (110, 111)"), question, QStringLiteral("Объект"), QString(), QString());
        EXPECT_TRUE(shown) << Said().join(QStringLiteral("\n")).toStdString();
        // Clicking NoBtn comes back as 7 and clicking OkBtn as 1.
        EXPECT_EQ(answer, question ? 7 : 1);
    }
}

} // namespace
