// The shares page of the object card over a real ormhost on the demo database: the block of shares 131 with its
// issuer, board of directors, audit commission and meetings; what its switch shows, what it refuses, and what
// reaches the database with the card.
#include "MainWindowFixture.h"
#include "client/foundation/DSUnit.h"
#include "client/objects/AppartADPForm.h"
#include "client/objects/AppartCardForm.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelDockSite.h"
#include "ui/OrmelPageControl.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::objects::T_AppartADPFrm;
using client::objects::TAppartCardFrm;
using client::objects::TDirCouncilFrm;

namespace {

class AppartADPTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
        FShown = client::DSMessageProc;
        client::DSMessageProc = [this](client::TDSMessageKind, const QString& AText) { Rules << AText; };
    }
    void TearDown() override
    {
        client::DSMessageProc = FShown;
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // The shares card of the object as the register's list opens it.
    void Open(int AMode, int AID = 131)
    {
        FCard.reset();
        FList = client::services::GetNewReestrDataSet(2);
        QString text;
        client::services::TReestrFilterOptions options;
        options.WhereSQL = QStringLiteral("M.ID = %1").arg(AID);
        const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAkcii"));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(client::services::ApplyReestrMenuFilter(item, FList.get(), text, options));
        FCard = std::make_unique<TAppartCardFrm>();
        const int reestr = std::stoi(Sql("select SpReestr_ID from Appart where ID = " + std::to_string(AID)));
        ASSERT_TRUE(FCard->Init(FList.get(), nullptr, AMode, reestr, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr));
        FCard->show();
        QApplication::processEvents();
    }
    // The page made current, its form filled.
    T_AppartADPFrm* Page()
    {
        if (!FCard->ADPTab || FCard->PageControl->indexOf(FCard->ADPTab) < 0
            || !FCard->PageControl->isTabVisible(FCard->PageControl->indexOf(FCard->ADPTab)))
            return nullptr;
        FCard->PageControl->setCurrentWidget(FCard->ADPTab);
        QApplication::processEvents();
        auto* panel
            = dynamic_cast<ui::TOrmelDockPanel*>(FCard->ADPTab->findChild<QWidget*>(QStringLiteral("AppartADP_DockPanel")));
        return panel ? dynamic_cast<T_AppartADPFrm*>(panel->EmbeddedForm()) : nullptr;
    }
    static bool TabShown(T_AppartADPFrm& APage, QWidget* ATab)
    {
        return APage.PageControl->isTabVisible(APage.PageControl->indexOf(ATab));
    }
    QStringList Rules; // what the dataset rules told the user
    client::TDSMessageProc FShown;
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<TAppartCardFrm> FCard;
};

// The demo's block of shares shows its company, its board with three members and its commission with two, and
// its meetings; a member added, a new meeting ("Очно" until changed) and a changed registrar are saved with the
// card and found when it opens again.
TEST_F(AppartADPTest, TheSharesPageShowsTheCompanyAndSavesItsBoardsAndMeetingsWithTheCard)
{
    MessageLog messages;
    Open(2);
    messages.Texts.clear();
    T_AppartADPFrm* page = Page();
    ASSERT_NE(page, nullptr) << "a shares object has the page";
    EXPECT_TRUE(TabShown(*page, page->SubjTab));
    EXPECT_TRUE(TabShown(*page, page->MeetingTab));
    EXPECT_TRUE(page->CanEditAppartADP);
    ASSERT_TRUE(page->AppartADPCDS->Active());
    EXPECT_EQ(page->AppartADPCDS->FieldByName(QStringLiteral("RegistName")).AsString(), QStringLiteral("АО «Регистратор Юг»"));
    EXPECT_FALSE(page->AppartADPCDS->FieldByName(QStringLiteral("EmitentName")).AsString().isEmpty());
    EXPECT_EQ(page->DirCouncilEdit->currentText(), QStringLiteral("Совет директоров 2024-2025"));
    EXPECT_EQ(page->_DirectorsCouncilCDS->RecordCount(), 3);
    EXPECT_EQ(page->RevisionComCDS->RecordCount(), 2);
    EXPECT_TRUE(page->EmitentCardBtn->isEnabled());

    page->AppartADPCDS->Edit();
    page->AppartADPCDS->FieldByName(QStringLiteral("RegistTel")).SetAsString(QStringLiteral("+7 (863) 210-44-99"));
    page->AddDirectorBtn->click();
    db::TDataSet& members = *page->_DirectorsCouncilCDS;
    EXPECT_EQ(members.FieldByName(QStringLiteral("DirCouncil_ID")).AsInteger(), 1);
    EXPECT_EQ(members.FieldByName(QStringLiteral("Key_ID")).AsInteger(), 131);
    members.FieldByName(QStringLiteral("FIO")).SetAsString(QStringLiteral("Новикова Е. П."));
    members.FieldByName(QStringLiteral("Post")).SetAsString(QStringLiteral("Член совета директоров"));
    members.FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime::EncodeDate(2025, 6, 20));
    members.Post();

    page->PageControl->setCurrentWidget(page->MeetingTab);
    QApplication::processEvents();
    ASSERT_EQ(page->DirCouncilMeetingCDS->RecordCount(), 1);
    ASSERT_EQ(page->ShareholdGenMeetingCDS->RecordCount(), 1);
    EXPECT_TRUE(page->GenMeetingAbsentiaRB->isChecked()) << "the demo's general meeting was held in absentia";
    page->AddDirMeetingBtn->click();
    EXPECT_EQ(page->DirCouncilMeetingCDS->FieldByName(QStringLiteral("IsInternally")).AsString(), QStringLiteral("Y"));
    EXPECT_TRUE(page->DirMeetingInternallyRB->isChecked()) << "a new meeting is held in person until changed";
    page->DirCouncilMeetingCDS->FieldByName(QStringLiteral("Dat")).SetAsDateTime(TDateTime::EncodeDate(2025, 3, 14));
    page->DirCouncilMeetingCDS->FieldByName(QStringLiteral("Agenda")).SetAsString(QStringLiteral("О бюджете на 2025 год"));
    page->DirCouncilMeetingCDS->Post();

    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select RegistTel from AppartADP where ID = 131"), "+7 (863) 210-44-99");
    EXPECT_EQ(Sql("select count(*) from DirectorsCouncil where Key_ID = 131 and DirCouncil_ID = 1"), "4");
    EXPECT_EQ(Sql("select IsInternally || ' ' || Agenda from DirCouncilMeeting where Key_ID = 131 and Dat = date '2025-03-14'"),
        "Y О бюджете на 2025 год");

    Open(1);
    page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->CanEditAppartADP) << "view mode";
    EXPECT_TRUE(page->RegistTelEdit->ReadOnly());
    EXPECT_FALSE(page->AddDirectorBtn->isEnabled());
    EXPECT_EQ(page->_DirectorsCouncilCDS->RecordCount(), 4);
}

// The switch off: only the meetings; an object outside the shares registers has no page at all.
TEST_F(AppartADPTest, WithoutTheSubjectsSwitchOnlyTheMeetingsShowAndOtherObjectsHaveNoPage)
{
    Sql("update Const set Val = 'N' where WorkName = 'ADPNewSubjTab'; select 1");
    Open(1);
    T_AppartADPFrm* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(TabShown(*page, page->SubjTab));
    EXPECT_TRUE(TabShown(*page, page->MeetingTab));
    EXPECT_EQ(page->PageControl->currentWidget(), page->MeetingTab);
    EXPECT_EQ(page->DirCouncilMeetingCDS->RecordCount(), 1);

    Open(1, 125);
    EXPECT_EQ(Page(), nullptr) << "premises keep no company";
}

// A shares object without a company row gets one with its own key when first edited; a member without a board is
// refused with the Part's message.
TEST_F(AppartADPTest, ANewSharesObjectGetsItsCompanyRowAndAMemberNeedsABoard)
{
    MessageLog messages;
    Sql("insert into Appart (ID, Main_ID, NKar, FullName, Name, SpState_ID, SpReestr_ID, SpBase_ID, BegDat, SpCreateReason_ID,"
        " IsNoReg) values (132, 132, '000132', 'Доля в уставном капитале ООО «Водоканал»', 'Доля', 2, 12, 1, timestamp"
        " '2015-01-01', 1, 'N'); select 1");
    Open(2, 132);
    messages.Texts.clear();
    T_AppartADPFrm* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->AppartADPCDS->Active());
    ASSERT_FALSE(page->AppartADPCDS->IsEmpty() && page->AppartADPCDS->State() != db::dsInsert)
        << "the company's row of the object";
    EXPECT_EQ(page->AppartADPCDS->FieldByName(QStringLiteral("ID")).AsInteger(), 132);
    EXPECT_FALSE(page->AddDirectorBtn->isEnabled()) << "no board yet";
    page->AddDirectorClick();
    ASSERT_FALSE(messages.Texts.isEmpty());
    EXPECT_EQ(messages.Texts.last(), QStringLiteral("Необходимо выбрать совет директоров!"));
    EXPECT_EQ(page->_DirectorsCouncilCDS->RecordCount(), 0);
}

// A member changed and not yet saved stays while another board is shown: the other board's members are read
// beside it, the first board shows its own again with the change, and the card saves it.
TEST_F(AppartADPTest, AnotherBoardShowsItsMembersWhileAChangedMemberOfTheFirstWaitsForTheSave)
{
    MessageLog messages;
    Sql("insert into DirCouncil (ID, Key_ID, Name, BegDat, EndDat) values (2, 131, 'Совет директоров 2022-2024',"
        " timestamp '2022-06-20', timestamp '2024-06-19');"
        "insert into DirectorsCouncil (ID, Key_ID, DirCouncil_ID, FIO, Post, BegDat, EndDat) values (4, 131, 2,"
        " 'Андреев В. Л.', 'Председатель совета директоров', timestamp '2022-06-20', timestamp '2024-06-19'); select 1");
    Open(2);
    messages.Texts.clear();
    T_AppartADPFrm* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->DirCouncilEdit->count(), 2);
    page->SelectDirCouncil(1);
    db::TDataSet& members = *page->_DirectorsCouncilCDS;
    ASSERT_EQ(members.RecordCount(), 3);
    ASSERT_TRUE(members.Locate(QStringLiteral("FIO"), Variant(QStringLiteral("Гаврилов С. Н."))));
    members.Edit();
    members.FieldByName(QStringLiteral("Post")).SetAsString(QStringLiteral("Заместитель председателя"));
    members.Post();

    page->SelectDirCouncil(2);
    EXPECT_EQ(page->DirCouncilEdit->currentText(), QStringLiteral("Совет директоров 2022-2024"));
    ASSERT_EQ(members.RecordCount(), 1) << "the other board's own members";
    EXPECT_EQ(members.FieldByName(QStringLiteral("FIO")).AsString(), QStringLiteral("Андреев В. Л."));
    page->SelectDirCouncil(1);
    ASSERT_EQ(members.RecordCount(), 3);
    ASSERT_TRUE(members.Locate(QStringLiteral("FIO"), Variant(QStringLiteral("Гаврилов С. Н."))));
    EXPECT_EQ(members.FieldByName(QStringLiteral("Post")).AsString(), QStringLiteral("Заместитель председателя"));

    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select Post from DirectorsCouncil where ID = 2"), "Заместитель председателя");
    EXPECT_EQ(Sql("select count(*) from DirectorsCouncil where Key_ID = 131"), "4") << "nothing read beside was sent back";
}

// A term of a board member that overlaps another of the same person is refused after the post with the
// board's message, and so is the card's save, the database keeping its three members; a term that
// follows an open one instead closes that one the day before, as every dated list does.
TEST_F(AppartADPTest, AnOverlappingTermOfTheSameMemberIsRefusedAndAFollowingOneClosesTheOpenTerm)
{
    MessageLog messages;
    Open(2);
    messages.Texts.clear();
    T_AppartADPFrm* page = Page();
    ASSERT_NE(page, nullptr);
    Rules.clear();
    page->AddDirectorBtn->click();
    db::TDataSet& members = *page->_DirectorsCouncilCDS;
    const int added = members.FieldByName(QStringLiteral("ID")).AsInteger();
    members.FieldByName(QStringLiteral("FIO")).SetAsString(QStringLiteral("Гаврилов С. Н."));
    members.FieldByName(QStringLiteral("Post")).SetAsString(QStringLiteral("Заместитель председателя"));
    members.FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime::EncodeDate(2024, 1, 10));
    members.FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime::EncodeDate(2024, 12, 31));
    EXPECT_ANY_THROW(members.Post());
    ASSERT_FALSE(Rules.isEmpty());
    EXPECT_EQ(Rules.last(), QStringLiteral("Обнаружено пересечение периодов действия полномочий членов совета директоров!"));
    EXPECT_EQ(members.State(), db::dsEdit) << "the row goes back into edit";
    Rules.clear();
    EXPECT_ANY_THROW(FCard->Save()) << "the save posts the row again and the rule refuses it again";
    EXPECT_FALSE(Rules.isEmpty());
    EXPECT_EQ(Sql("select count(*) from DirectorsCouncil where Key_ID = 131"), "3");

    ASSERT_EQ(members.FieldByName(QStringLiteral("ID")).AsInteger(), added) << "the refused row stays current";
    ASSERT_EQ(members.State(), db::dsEdit);
    members.FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime::EncodeDate(2025, 1, 10));
    members.FieldByName(QStringLiteral("EndDat")).Clear();
    members.Post();
    ASSERT_TRUE(FCard->Save()) << (Rules + messages.Texts).join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select to_char(EndDat, 'YYYY-MM-DD') from DirectorsCouncil where ID = 2"), "2025-01-09");
    EXPECT_EQ(Sql("select count(*) from DirectorsCouncil where Key_ID = 131 and FIO = 'Гаврилов С. Н.'"), "2");
}

// The boards' own list: a board added there is offered by the selector and saved with the card (the board
// before it ends the day before); a board added and then cancelled is gone again with what it changed.
TEST_F(AppartADPTest, TheBoardsListAddsABoardAndItsCancelTakesItBack)
{
    MessageLog messages;
    Open(2);
    messages.Texts.clear();
    T_AppartADPFrm* page = Page();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->DirCouncilEdit->count(), 1);

    StepInModal<TDirCouncilFrm>([](TDirCouncilFrm& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Совет директоров"));
        EXPECT_TRUE(w.AddBtn->isEnabled());
        w.AddBtn->click();
        db::TDataSet& bodies = *w.CDS_;
        bodies.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Совет директоров 2025-2026"));
        bodies.FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime::EncodeDate(2025, 6, 20));
        w.OkBtn->click();
    });
    page->DirCouncilListBtn->click();
    ASSERT_EQ(page->DirCouncilEdit->count(), 2);
    EXPECT_GE(page->DirCouncilEdit->findText(QStringLiteral("Совет директоров 2025-2026")), 0);

    StepInModal<TDirCouncilFrm>([](TDirCouncilFrm& w) {
        w.AddBtn->click();
        w.CDS_->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Временный совет"));
        w.CDS_->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime::EncodeDate(2026, 6, 20));
        w.CDS_->Post();
        EXPECT_EQ(w.CDS_->RecordCount(), 3);
        w.CancelBtn->click();
    });
    page->DirCouncilListBtn->click();
    EXPECT_EQ(page->DirCouncilEdit->count(), 2) << "the cancelled board is gone";
    EXPECT_LT(page->DirCouncilEdit->findText(QStringLiteral("Временный совет")), 0);

    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select string_agg(Name || ' ' || coalesce(to_char(EndDat, 'YYYY-MM-DD'), '-'), ';' order by ID) from"
                  " DirCouncil where Key_ID = 131"),
        "Совет директоров 2024-2025 2025-06-19;Совет директоров 2025-2026 -");
}

} // namespace
