// The interdepartmental commission's meetings over a real ormhost on the demo database: the register the
// program opens lists the demo meetings, a new meeting takes the next number with its applications and
// members, an application without a decision is refused, and an abandoned meeting gives its number back.
#include "MainWindowFixture.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "client/subjects/IskMeetingForms.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::subjects::TIskMeetingCardFrm;
using client::subjects::TIskMeetingSpisFrm;

namespace {

// Runs each test with a main window built over the base fixture's FDM, and gives tests their own
// row sets cloned from the shared IskMeetingCDS.
class IskMeetingTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the code below would go on to dereference FDM after a failed start.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
    }
    void TearDown() override
    {
        // FMain was built from *FDM, so it is destroyed before the base class tears down.
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // The caller owns the returned set. A failed clone is recorded as a test failure, but the set
    // is still returned.
    std::unique_ptr<client::TOrmelClientDataSet> Rows()
    {
        auto rows = std::make_unique<client::TOrmelClientDataSet>();
        EXPECT_TRUE(client::services::CloneClientDataSet(
            0, &client::services::Services().DataSets().ClientDataSet(QStringLiteral("IskMeetingCDS")), rows.get(), true, false));
        return rows;
    }
    // Joins the message lists of ClientFixture with this fixture's own, serving both as failure
    // text and as the check that nothing was reported.
    QStringList Said() const { return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + Infos + TitledBoxes; }
    std::unique_ptr<client::TMain> FMain;
};

TEST_F(IskMeetingTest, TheRegisterShowsTheDemoMeetingsAndANewMeetingIsSavedWithItsAgendaAndMembers)
{
    bool shown = false;
    // Queued before the window opens because nothing after OpenServiceWindow turns the event loop:
    // the callback has to run inside that call, where it counts the rows and closes the window.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* r = dynamic_cast<TIskMeetingSpisFrm*>(w); r && r->isVisible()) {
                shown = true;
                EXPECT_EQ(r->CDS->RecordCount(), 2);
                r->close();
            }
    });
    {
        auto copy = Rows();
        client::services::OpenServiceWindow(QStringLiteral("TIskMeetingSpisFrm"), {{"CDS", copy.get()}});
    }
    // Without this flag, a window that never appeared would skip the row count unnoticed.
    EXPECT_TRUE(shown) << Said().join(QStringLiteral("\n")).toStdString();

    // Declared before the list, which holds a pointer to it, so it is destroyed after the list.
    auto rows = Rows();
    TIskMeetingSpisFrm list;
    ASSERT_TRUE(list.Init(rows.get())) << Said().join(QStringLiteral("\n")).toStdString();
    {
        TIskMeetingCardFrm card(&list);
        ASSERT_TRUE(card.Init(list.CDS, 1, false, 1));
        card.show();
        EXPECT_EQ(card.windowTitle(), QStringLiteral("Карточка заседания межведомственной комиссии № 1  [1]"));
        EXPECT_EQ(card.AgendaCDS->RecordCount(), 1);
        EXPECT_EQ(card.MembersCDS->RecordCount(), 2);
        EXPECT_EQ(card.AgendaCDS->FieldByName(QStringLiteral("Result")).AsString().isEmpty(), false);
        EXPECT_TRUE(card.FIOEdit->ReadOnly()) << "viewing";
        EXPECT_FALSE(card.AddAgendaBtn->isEnabled());
    }
    {
        TIskMeetingCardFrm card(&list);
        // Mode 3 with ID 0 starts a new meeting, where the card above used mode 1 with ID 1 to
        // view an existing one.
        ASSERT_TRUE(card.Init(list.CDS, 3, false, 0)) << Said().join(QStringLiteral("\n")).toStdString();
        // Shown before the button check, since Qt reports a child widget as visible only when its
        // ancestors are shown.
        card.show();
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("MNum")).AsInteger(), 3) << "the next number";
        EXPECT_EQ(card.AgendaCDS->RecordCount(), 0);
        ASSERT_TRUE(card.AddAgendaBtn->isEnabled() && card.AddAgendaBtn->isVisible()) << card.Mode();
        card.Press(card.AddAgendaBtn);
        ASSERT_EQ(card.AgendaCDS->State(), db::dsInsert) << Said().join(QStringLiteral("\n")).toStdString();
        EXPECT_FALSE(card.FIOEdit->ReadOnly()) << "a name is typed while no subject is linked";
        QString error;
        bool valid = true;
        Variant code {QStringLiteral("302")};
        // The handler is called directly with the code as text, and the field is then set
        // separately as the integer 302.
        card.UrFizIDEdit->OnValidate(nullptr, code, error, valid);
        ASSERT_TRUE(valid) << error.toStdString();
        card.AgendaCDS->FieldByName(QStringLiteral("UrFiz_ID")).SetAsInteger(302);
        EXPECT_EQ(card.AgendaCDS->FieldByName(QStringLiteral("FIO")).AsString(), QStringLiteral("МУП «Горводоканал»"));
        EXPECT_TRUE(card.FIOEdit->ReadOnly()) << "the linked subject's name";
        card.AgendaCDS->FieldByName(QStringLiteral("Subject")).SetAsString(QStringLiteral("Долг по аренде"));
        // without a decision the application is refused
        EXPECT_ANY_THROW(card.AgendaCDS->Post());
        EXPECT_TRUE(Said().join(QStringLiteral("\n")).contains(QStringLiteral("\"Решение\" обязательно должно быть заполнено")))
            << Said().join(QStringLiteral("\n")).toStdString();
        // The refusal just provoked must be cleared, or the check after saving that Said() is
        // empty would fail. The rejected row is then completed and posted again without pressing
        // Add.
        Errors.clear();
        Warnings.clear();
        card.AgendaCDS->FieldByName(QStringLiteral("SpIskAgendaResult_ID")).SetAsInteger(1);
        card.AgendaCDS->Post();
        card.Press(card.AddMemberBtn);
        card.MembersCDS->FieldByName(QStringLiteral("AdmUsers_ID_Member")).SetAsInteger(3);
        EXPECT_EQ(card.MembersCDS->FieldByName(QStringLiteral("MemberPost")).AsString(), QStringLiteral("Главный специалист"));
        card.MembersCDS->Post();
        card.Press(card.SaveBtn);
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(card.Mode(), 1);
    }
    // One string checks the meeting, application, decision and member together. A missing member
    // would make the whole concatenation null, and a second one would make the scalar subquery
    // fail.
    EXPECT_EQ(Sql("select m.MNum || '|' || a.FIO || '|' || a.SpIskAgendaResult_ID || '|' || (select AdmUsers_ID_Member from "
                  "IskMeetingMembers where IskMeeting_ID = m.ID) from IskMeeting m join IskMeetingAgenda a on a.IskMeeting_ID = "
                  "m.ID where m.MNum = 3"),
        "3|МУП «Горводоканал»|1|3");

    // a new meeting abandoned gives its number back: the next one takes it again
    {
        TIskMeetingCardFrm card(&list);
        ASSERT_TRUE(card.Init(list.CDS, 3, false, 0)) << Said().join(QStringLiteral("\n")).toStdString();
        card.show();
        // Number 3 is now saved, so the next card takes 4.
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("MNum")).AsInteger(), 4);
        MessageLog answers;
        card.Press(card.ExitBtn); // "Отменить": the new meeting is given up
        EXPECT_EQ(card.NewNum, 0) << answers.Texts.join(QStringLiteral("|")).toStdString();
    }
    // Had the abandoned card kept its number, this would read 4. The card is already destroyed
    // here, so its cleanup is covered too.
    EXPECT_EQ(Sql("select last_value from gen.iskmeeting_mnum"), "3");
}

} // namespace
