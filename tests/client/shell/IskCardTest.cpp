// The claim card over a real ormhost on the demo database: reached from the main window's register of claims,
// it shows the demo claim with its parties and stage; an edit saved is found by a new card; a save without a
// plaintiff, or with one subject as both plaintiff and respondent, is refused with the database as it was; a new
// claim takes the user's previous plaintiff; the stage list proposes and moves stages. Also what the card decides
// without a window: the proposed stage type and dates, the moved stage's note, the case-file address.
#include "MainWindowFixture.h"
#include "client/claims_queue_land/ClaimStages.h"
#include "client/claims_queue_land/IskCardForm.h"
#include "client/claims_queue_land/IskEtapCardForm.h"
#include "client/claims_queue_land/IskSpisForm.h"
#include "client/claims_queue_land/IskSubjListForm.h"
#include "client/claims_queue_land/QueueLandCards.h"
#include "client/details/documents/DocForm.h"
#include "client/filters/framework/CriteriaFilterForm.h"
#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/leases/ArSpisForm.h"
#include "client/objects/AppartSpisForm.h"
#include "client/objects/LandSpisForm.h"
#include "client/refbooks/SprForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/shell/Docking.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainTreePopup.h"
#include "client/shell/MainWindows.h"
#include "client/subjects/UrFizCardForm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::claims::TIskCardFrm;
using client::claims::TIskSpisFrm;

namespace {

// Dates are compared as the plain day count behind TDateTime, so neighbouring days differ by 1 and
// the fraction is the time of day: Day(2024, 3, 10) + 0.5 is noon of 10 March.
double Day(int y, int m, int d)
{
    return TDateTime::EncodeDate(y, m, d).Value();
}

// AAct on the modal window of class T that the next call opens.
template <typename T, typename TAct> void OnModal(TAct AAct)
{
    // The zero timer cannot fire until an event loop runs, and the first one to run is that of the
    // modal window the next call opens; so this must come before that call. If another kind of
    // window is on top, the action is skipped silently, which is why callers check values the
    // action has filled in. One call serves one window. AAct itself is copied, but what it
    // captures by reference must still exist when the timer fires.
    QTimer::singleShot(0, [AAct] {
        if (auto* w = dynamic_cast<T*>(QApplication::activeModalWidget()))
            AAct(*w);
    });
}

// Covers the rules that need neither a window nor the database: literal IDs, sequences and day
// counts go in, and results are compared directly.
TEST(ClaimStages, TypeStartEndAndMovedNote)
{
    using namespace client::claims;
    // sequences 1, 2, 4 and an unsequenced type; the book's order is not the sequence order
    const std::vector<TStageType> types = {{10, 2, 0}, {11, 1, 30}, {12, 4, 0}, {13, 0, 0}};
    // Last is the type of the claim's last stage, 0 when it has none; Next is the type expected to
    // be proposed after it.
    struct Case {
        int Last, Next;
    } cases[] = {
        {0, 11}, // no stage: the lowest positive sequence
        {11, 10}, // 1 -> 2
        {10, 12}, // 2 -> 4: the gap is skipped
        {12, 13}, // nothing after 4: the row after it in the book
        {13, 11}, // unsequenced counts as 0
        {99, 11}, // an unknown type counts as 0
    };
    // The rule takes the lowest sequence above that of the last type. After type 10 (sequence 2)
    // only 4 is higher, which gives type 12. After type 12 nothing is higher, so the position in
    // the vector decides and the row behind it, 13, is taken.
    for (const Case& c : cases)
        EXPECT_EQ(GetNextEtapType(types, c.Last), c.Next) << "after " << c.Last;
    // A book with one unsequenced type has neither a higher sequence nor a row after it, so the
    // answer is 0, no proposal.
    EXPECT_EQ(GetNextEtapType({{5, 0, 0}}, 5), 0);

    // the last stage: the highest sequence reached in the list's order, of those the highest ID so far
    EXPECT_EQ(GetLastEtapID({}), 0);
    // Pairs are ID and sequence. 7 is taken first; 5 and 6 reach sequence 2, but their IDs are
    // below 7, so neither replaces it.
    EXPECT_EQ(GetLastEtapID({{7, 1}, {5, 2}, {6, 2}}), 7) << "a larger ID of a lower sequence stays chosen";
    // 3 is taken with sequence 2; 9 has the larger ID but only sequence 1 and is passed over; 4
    // equals the sequence and exceeds 3, so it wins.
    EXPECT_EQ(GetLastEtapID({{3, 2}, {9, 1}, {4, 2}}), 4) << "a lower sequence after the highest does not count";

    // the first stage starts with the claim, a later one the day after the last ended
    EXPECT_EQ(ProposedStageStart(false, Day(2024, 3, 10) + 0.5, 0), Day(2024, 3, 10));
    // The arguments are whether there is an earlier stage, the claim's start and the earlier
    // stage's end. With an earlier stage the claim's start plays no part: the end on 10 January
    // gives 11 January, although the claim starts in March.
    EXPECT_EQ(ProposedStageStart(true, Day(2024, 3, 10), Day(2024, 1, 10)), Day(2024, 1, 11));
    // An earlier stage that is still open has no end to count from, so no start is proposed; 0
    // stands for no date.
    EXPECT_EQ(ProposedStageStart(true, Day(2024, 3, 10), 0), 0);
    // A first stage of a claim without a start date gets no proposal either.
    EXPECT_EQ(ProposedStageStart(false, 0, 0), 0);
    // 30 days from 01.02.2024 in a leap year
    EXPECT_EQ(DefaultStageEnd(Day(2024, 2, 1), 30), Day(2024, 3, 2));
    // A type with a term of 0 days proposes no end at all, rather than an end equal to the start.
    EXPECT_EQ(DefaultStageEnd(Day(2024, 2, 1), 0), 0);
    // Without a start the term has nothing to be added to, so the result is 0 and not day 30 of
    // the calendar's origin.
    EXPECT_EQ(DefaultStageEnd(0, 30), 0);
    // With no reason given the note ends at the date's full stop, without a trailing space; the
    // next check shows the single space that joins a reason to it.
    EXPECT_EQ(MovedStageNote(Day(2024, 5, 7), QString()), QStringLiteral("Перенесено на 07.05.2024г."));
    EXPECT_EQ(MovedStageNote(Day(2024, 5, 7), QStringLiteral("по ходатайству")),
        QStringLiteral("Перенесено на 07.05.2024г. по ходатайству"));

    // 302 stands in both lists, so the message names it, with the name taken from the second list;
    // 303 comes earlier there but has no counterpart and is passed over.
    EXPECT_EQ(ParticipantsCrossMessage({301, 302}, {{303, QStringLiteral("A")}, {302, QStringLiteral("МУП")}}),
        QStringLiteral("Субъект \"МУП\" указан одновременно как ответчик, и как истец!"));
    // No common ID gives an empty message, which callers can read as no conflict. The row with ID
    // 0 and no name stands for a party not yet chosen and must not upset the comparison.
    EXPECT_TRUE(ParticipantsCrossMessage({301}, {{0, QString()}, {302, QStringLiteral("B")}}).isEmpty());
}

// The address is built from a configured base and a number typed by a user, so the number has to
// stay one query value whatever characters it holds.
TEST(ClaimStages, CaseFileAddressKeepsTheNumberAValue)
{
    using client::claims::CaseFileUrl;
    // A made-up base without a trailing slash; the same base with a slash is tried below and must
    // give the same path, not a doubled slash.
    const QString base = QStringLiteral("https://cases.example.org");
    // The blanks around the number are trimmed. The first letter is the Cyrillic А, which becomes
    // its two UTF-8 bytes %D0%90, while the slash may stand in a query as it is.
    EXPECT_EQ(CaseFileUrl(base, QStringLiteral("  А60-1234/2024 ")).toString(QUrl::FullyEncoded),
        QStringLiteral("https://cases.example.org/Card?number=%D0%9060-1234/2024"));
    // what could add a parameter or a fragment stays inside the value
    EXPECT_EQ(CaseFileUrl(base + QLatin1Char('/'), QStringLiteral("1&x=2#f")).toString(QUrl::FullyEncoded),
        QStringLiteral("https://cases.example.org/Card?number=1%26x%3D2%23f"));
    // A base with another scheme, or with none, gives an empty address instead of something that
    // could be opened.
    for (const char* refused : {"file:///etc", "javascript:alert(1)", "cases.example.org", ""})
        EXPECT_TRUE(CaseFileUrl(QString::fromLatin1(refused), QStringLiteral("1")).isEmpty()) << refused;
    // A number made of blanks is trimmed to nothing, and then there is no case to look up, so no
    // address is made.
    EXPECT_TRUE(CaseFileUrl(base, QStringLiteral("   ")).isEmpty());
}

// Each test gets its own main window and message log. The tests reach a claim through the register
// page of that window, work on cards and windows as a user would, and compare the result with the
// database through Sql.
class IskCardTest : public MainWindowBaseTest {
protected:
    // The base prepares FDM, on which the main window is then built, so the order of these steps
    // matters.
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A failed ASSERT in the base's SetUp only leaves that function. Without this check the
        // code would go on and dereference FDM even if it had not been made.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<TMain>(*FDM);
        Boxes = std::make_unique<MessageLog>();
    }
    // Takes things down in the reverse order of SetUp: the log, then the main window, and only
    // then the base, because the window was built on the base's FDM.
    void TearDown() override
    {
        Boxes.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // The claim with this ID as the current row of the register, or null when it is not there.
    TMainReestrPage* Claims(int AID) { return List(27, AID); } // "Иски"
    // Opens the tree node's list on the register page and stands on the record with the given ID.
    // It gives null if the node, its data set or the record is missing, so tests assert the result
    // first. The page returned is the main window's one page each time: a second call moves it to
    // another list, and a pointer kept from an earlier call then shows that list too.
    TMainReestrPage* List(int ANode, int AID)
    {
        TMainReestrPage* page = FMain->Reestrs;
        QTreeWidgetItem* node = page ? page->FindNode(ANode) : nullptr;
        if (!node)
            return nullptr;
        // The node's list has to be set up before CDS is read: the data set looked at below is the
        // one belonging to this node.
        page->InitReestrMenuNode(node);
        if (!page->CDS || !page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
            return nullptr;
        return page;
    }
    // The IDs joined in the data set's own order, such as "1,900001", so one comparison checks the
    // set and the sorting together. It leaves the cursor at the end: a test that needs a current
    // row afterwards locates it again.
    static QString Ids(db::TDataSet& AList)
    {
        QStringList ids;
        for (AList.First(); !AList.Eof(); AList.Next())
            ids << AList.FieldByName(QStringLiteral("ID")).AsString();
        return ids.join(QLatin1Char(','));
    }
    // Joins the logs of the fixtures and of the message boxes, so a test need not know by which
    // way a text was shown. Texts pile up until their own list is cleared; a test that expects
    // silence, or the same text again, clears first.
    QStringList Said() const
    {
        // Boxes is checked because it exists only between SetUp and TearDown, and Said may be
        // called when it is not there.
        return ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings + TitledBoxes
            + (Boxes ? Boxes->Texts : QStringList());
    }
    // Holds the texts of the boxes shown while it lives. Some tests also lean on how it answers
    // questions, as the "Да" taken for a hearing date shows.
    std::unique_ptr<MessageLog> Boxes;
    // Owns the window whose Reestrs page List hands out; that pointer is borrowed and not to be
    // used after TearDown.
    std::unique_ptr<TMain> FMain;
};

} // namespace

// Goes the user's way: the register page opens the card itself, and the test only looks at the
// card while it is modal.
TEST_F(IskCardTest, TheRegisterOfClaimsOpensTheCardOfTheDemoClaim)
{
    TMainReestrPage* page = Claims(1);
    ASSERT_NE(page, nullptr) << "the register tree has the claims and the demo claim";
    QString title, name, plaintiff, respondent;
    // -1 means the card was not seen or had no stage list, which a real count of 0 could not be
    // told from.
    int stages = -1;
    // Queued before ShowCard, which does not return while the card is open. The texts are copied
    // out here because the card cannot be asked once ShowCard is back.
    QTimer::singleShot(0, [&] {
        auto* card = dynamic_cast<TIskCardFrm*>(QApplication::activeModalWidget());
        if (!card)
            return;
        title = card->windowTitle();
        name = card->NameDBMemo->Field()->AsString();
        plaintiff = card->PlaintiffDBEdit->Field()->AsString();
        respondent = card->RespondentDBEdit->Field()->AsString();
        stages = card->Stages() ? card->Stages()->RecordCount() : -1;
        // Closing the card ends its modal loop and lets ShowCard return; without it the test would
        // wait for ever.
        card->close();
    });
    page->ShowCard(1, nullptr, nullptr);
    EXPECT_EQ(title, QStringLiteral("Карточка этапов претензионной работы юридического отдела"));
    EXPECT_EQ(name, QStringLiteral("Взыскание задолженности по арендной плате"));
    EXPECT_FALSE(plaintiff.isEmpty());
    EXPECT_FALSE(respondent.isEmpty());
    EXPECT_EQ(stages, 1);
    EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
}

// One saved edit, then two refused ones on a second card. After each refusal the card must still
// be in edit mode or the database unchanged, so that nothing is half written.
TEST_F(IskCardTest, AnEditIsSavedAndRefusedSavesLeaveTheDatabaseAsItWas)
{
    TMainReestrPage* page = Claims(1);
    ASSERT_NE(page, nullptr);
    const QString text = QStringLiteral("Ответ на претензию не получен");
    {
        // The first card lives in a block of its own, so the second one below cannot show the text
        // from the first one's memory.
        TIskCardFrm card;
        ASSERT_TRUE(card.Init(nullptr, page->CDS, -1, 1, 1, nullptr, 0, false));
        card.show();
        card.EditBtnClick();
        // Mode is 2 while editing and 1 while viewing; a claim being added has 3, as the next test
        // shows.
        ASSERT_EQ(card.Mode(), 2);
        // The edit button may or may not have put the data set into edit state already, so Edit is
        // called only when it is still needed.
        if (card.CDS->State() != db::dsEdit)
            card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("prim")).SetAsString(text);
        card.SaveBtnClick();
        EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
        // Back in view mode is the sign that the save went through; a refused save stays in mode
        // 2, as checked further down.
        EXPECT_EQ(card.Mode(), 1);
    }
    // Read by a query of its own, past the card and its data sets, so it proves what was stored.
    EXPECT_EQ(QString::fromStdString(Sql("select Prim from Isk where ID = 1")), text);

    // The card is opened on the register's rows, so they are fetched again to carry the saved
    // text. Reopening loses the current row, hence the Locate that follows.
    page->CDS->Close();
    page->CDS->Open();
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    TIskCardFrm card;
    ASSERT_TRUE(card.Init(nullptr, page->CDS, -1, 1, 1, nullptr, 0, false));
    card.show();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("prim")).AsString(), text);

    // The note and both party counts as one string, so a single comparison afterwards covers all
    // three. In SQL a null in such a join makes the whole result null; the note is filled by the
    // save above, so the string is there.
    const std::string before = Sql("select i.Prim || '|' || (select count(*) from IskPlaintiff where Isk_ID = 1) || '|'"
                                   " || (select count(*) from IskRespondent where Isk_ID = 1) from Isk i where i.ID = 1");
    // the plaintiff taken away
    card.EditBtnClick();
    db::TDataSet* plaintiffs = card.Participants(QStringLiteral("IskPlaintiff"));
    ASSERT_TRUE(plaintiffs && plaintiffs->Active() && !plaintiffs->IsEmpty());
    // Remembered before the row goes, because the second half of the test puts the same subject
    // back.
    const int plaintiff = plaintiffs->FieldByName(QStringLiteral("Subj_ID")).AsInteger();
    // Removes the row from the card's own list only; the stored plaintiff would go with the save,
    // and that save is refused.
    plaintiffs->Delete();
    // The claim row gets a change of its own as well. If the refusal came too late, this text
    // would show up in the comparison with the earlier state.
    card.CDS->Edit();
    card.CDS->FieldByName(QStringLiteral("prim")).SetAsString(QStringLiteral("не сохранится"));
    card.SaveBtnClick();
    EXPECT_TRUE(Said().contains(QStringLiteral("Истец должен быть обязательно указан!")))
        << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(card.Mode(), 2);
    // The note is still the earlier one and the plaintiff is still counted, so neither the claim
    // row nor its list was written.
    EXPECT_EQ(Sql("select i.Prim || '|' || (select count(*) from IskPlaintiff where Isk_ID = 1) || '|'"
                  " || (select count(*) from IskRespondent where Isk_ID = 1) from Isk i where i.ID = 1"),
        before);

    // the plaintiff back, and also among the respondents
    Errors.clear();
    // Said still holds the first refusal, so both logs are emptied before the second one is looked
    // for.
    Boxes->Texts.clear();
    // With the plaintiff back the first rule is met again, and the save gets as far as the check
    // for one subject on both sides. The same card goes on, still in edit mode.
    ASSERT_TRUE(card.AddSubj(QStringLiteral("IskPlaintiff"), plaintiff));
    ASSERT_TRUE(card.AddSubj(QStringLiteral("IskRespondent"), plaintiff));
    card.SaveBtnClick();
    // The message quotes the subject's name, so it is read from the plaintiff's row instead of
    // being written into the test.
    const QString name = card.Participants(QStringLiteral("IskPlaintiff"))->FieldByName(QStringLiteral("SubjName")).AsString();
    EXPECT_TRUE(Said().contains(
        QStringLiteral("Субъект \"") + name + QStringLiteral("\" указан одновременно как ответчик, и как истец!")))
        << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Sql("select i.Prim || '|' || (select count(*) from IskPlaintiff where Isk_ID = 1) || '|'"
                  " || (select count(*) from IskRespondent where Isk_ID = 1) from Isk i where i.ID = 1"),
        before);
}

// One long run over a single new claim that is not saved: its stages are added, ended, moved and
// followed by a further one, and each part starts from the rows the part before it left behind.
TEST_F(IskCardTest, ANewClaimTakesThePreviousPlaintiffAndItsStagesAreProposedAndMoved)
{
    TMainReestrPage* page = Claims(1);
    ASSERT_NE(page, nullptr);
    // The plaintiff is carried over only under this setting, so the test first makes sure that the
    // demo database has it.
    ASSERT_EQ(
        client::services::ReadConstValue(QStringLiteral("AutoAddIskPlaintiff"), QString(), true), QStringLiteral("PREVIOUS"));
    TIskCardFrm card;
    ASSERT_TRUE(card.Init(nullptr, page->CDS, -1, 1, 1, nullptr, 0, false));
    card.show();
    card.AddBtnClick();
    ASSERT_EQ(card.Mode(), 3);
    db::TDataSet* plaintiffs = card.Participants(QStringLiteral("IskPlaintiff"));
    ASSERT_NE(plaintiffs, nullptr);
    // The row comes from claim 1 and not from the user: nothing has been entered yet, so one row
    // here means that adding filled the list by itself.
    ASSERT_EQ(plaintiffs->RecordCount(), 1) << "the main plaintiff of the user's previous claim";
    EXPECT_EQ(plaintiffs->FieldByName(QStringLiteral("Subj_ID")).AsString(),
        QString::fromStdString(Sql("select Subj_ID from IskPlaintiff where IsMain = 'Y' and Isk_ID = 1")));
    EXPECT_EQ(plaintiffs->FieldByName(QStringLiteral("IsMain")).AsString(), QStringLiteral("Y"));
    // The claim row keeps the main plaintiff's ID in a field of its own besides the list; the two
    // have to agree from the start.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ist_id")).AsInteger(),
        plaintiffs->FieldByName(QStringLiteral("Subj_ID")).AsInteger());

    // a stage needs the description and a respondent
    client::claims::T_IskEtapCardFrm* etap = card.EtapFrm;
    ASSERT_NE(etap, nullptr) << "the stage list in the card's stage panel";
    // The form is embedded, not a window of its own, and works on the same stage rows that
    // Stages() returns.
    EXPECT_EQ(etap->parentWidget(), card.StagePanel);
    EXPECT_TRUE(etap->AddStageBtn->isEnabled());
    EXPECT_FALSE(etap->DelStageBtn->isEnabled()) << "no stage yet";
    // The checks run one after another and stop at the first failure. With no description and no
    // respondent the description is reported; once it is filled, the same call reports the
    // respondent. No window is opened in either case.
    EXPECT_FALSE(etap->AddStage());
    EXPECT_TRUE(Said().contains(QStringLiteral("Описание иска обязательно должно быть указано!")));
    card.CDS->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Взыскание пени"));
    // These dates are there to be found again: the start is proposed as the stage's start, and the
    // debt and penalty dates as the periods in the new stage's window.
    card.CDS->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(2024, 3, 10)));
    card.CDS->FieldByName(QStringLiteral("ZadolgBegDat")).SetAsDateTime(TDateTime(Day(2023, 1, 1)));
    card.CDS->FieldByName(QStringLiteral("PenaltyEndDat")).SetAsDateTime(TDateTime(Day(2023, 12, 31)));
    EXPECT_FALSE(etap->AddStage());
    EXPECT_TRUE(Said().contains(QStringLiteral("Ответчик обязательно должен быть указан!")));
    ASSERT_TRUE(card.AddSubj(QStringLiteral("IskRespondent"), 302));
    // The order of this ID list counts, so 302, the respondent added last, comes first.
    EXPECT_EQ(etap->GetParticipantIDs(), QStringLiteral("302,") + plaintiffs->FieldByName(QStringLiteral("Subj_ID")).AsString())
        << "respondents, then plaintiffs, then third parties";

    // the window proposes the claim's start and the first type; refused, it adds nothing
    double proposedStart = 0, proposedFI = 0, proposedPeniEnd = 0;
    int proposedType = 0;
    // The handler fills the variables above while AddStage waits for the window; they are read
    // only after AddStage has returned.
    OnModal<client::claims::TIskNewEtapFrm>([&](client::claims::TIskNewEtapFrm& w) {
        // ParamsDS is the window's own row of proposals. Reading it shows what the user would see
        // before touching anything.
        proposedStart = w.ParamsDS->FieldByName(QStringLiteral("BegDat")).AsDateTime().Value();
        proposedType = w.ParamsDS->FieldByName(QStringLiteral("SpIskEtap_ID")).AsInteger();
        proposedFI = w.ParamsDS->FieldByName(QStringLiteral("BegDatFI")).AsDateTime().Value();
        proposedPeniEnd = w.ParamsDS->FieldByName(QStringLiteral("EndDatPeni")).AsDateTime().Value();
        w.CancelBtn->click();
    });
    // False alone can mean a refused check as well; CancelEtap tells that the user left the
    // window.
    EXPECT_FALSE(etap->AddStage());
    EXPECT_TRUE(etap->CancelEtap);
    EXPECT_EQ(proposedStart, Day(2024, 3, 10));
    // The expected type is worked out in the database with the same rule as for a claim without
    // stages: the lowest positive sequence. The test therefore does not depend on the IDs in the
    // book.
    EXPECT_EQ(proposedType, std::stoi(Sql("select ID from SpIskEtap where Sequence > 0 order by Sequence, ID limit 1")));
    EXPECT_EQ(proposedFI, Day(2023, 1, 1)) << "the claim's debt period";
    EXPECT_EQ(proposedPeniEnd, Day(2023, 12, 31)) << "the claim's penalty period";
    // The same data set serves to the end of the test; additions and moves appear in it without
    // asking for it again.
    db::TDataSet* stages = card.Stages();
    EXPECT_EQ(stages->RecordCount(), 0);
    // without a type the window stays; with one it adds the stage
    OnModal<client::claims::TIskNewEtapFrm>([&](client::claims::TIskNewEtapFrm& w) {
        // Empties the type that the window has proposed, so the first OK meets a missing stage
        // type.
        w.ParamsDS->Edit();
        w.ParamsDS->FieldByName(QStringLiteral("SpIskEtap_ID")).Clear();
        w.ParamsDS->Post();
        w.OkBtn->click();
        // Noted at once, because the later steps make sense only while the window is still open.
        const bool stayed = w.isVisible();
        w.ParamsDS->Edit();
        w.ParamsDS->FieldByName(QStringLiteral("SpIskEtap_ID")).SetAsInteger(proposedType);
        // Only this amount is entered. The others stay at 0, and the check below shows that such a
        // 0 is stored as no value.
        w.ParamsDS->FieldByName(QStringLiteral("SumAP")).SetAsCurrency(Currency::FromDouble(1500));
        // The blanks at both ends are there on purpose: the stage must receive the text without
        // them.
        w.ParamsDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("  претензия направлена "));
        w.ParamsDS->Post();
        // The second OK is pressed only if the first left the window open. If the window had
        // closed, AddStage would be over without a type, and the checks below would report it.
        if (stayed)
            w.OkBtn->click();
    });
    ASSERT_TRUE(etap->AddStage());
    EXPECT_TRUE(Said().contains(QStringLiteral("Стадия не указана")));
    // Ends any insert or edit still pending on the stage list, so the count below is of posted
    // rows.
    stages->CheckBrowseMode();
    ASSERT_EQ(stages->RecordCount(), 1);
    // NewID is how the form tells its caller which row it has just added.
    EXPECT_EQ(etap->NewID, stages->FieldByName(QStringLiteral("ID")).AsInteger());
    EXPECT_EQ(stages->FieldByName(QStringLiteral("BegDat")).AsDateTime().Value(), Day(2024, 3, 10));
    EXPECT_EQ(stages->FieldByName(QStringLiteral("SpIskEtap_ID")).AsInteger(), proposedType);
    EXPECT_EQ(stages->FieldByName(QStringLiteral("SumAP")).AsCurrency(), Currency::FromDouble(1500));
    EXPECT_TRUE(stages->FieldByName(QStringLiteral("SumFI")).IsNull()) << "an amount left at 0 stays empty";
    EXPECT_EQ(stages->FieldByName(QStringLiteral("Prim")).AsString(), QStringLiteral("претензия направлена"));
    // The debt period was not touched in the window, so the claim's own start of debt has come
    // through to the stage.
    EXPECT_EQ(stages->FieldByName(QStringLiteral("BegDatAP")).AsDateTime().Value(), Day(2023, 1, 1));
    EXPECT_TRUE(etap->DelStageBtn->isEnabled());

    // a hearing after the stage's end offers to end the stage on the hearing day
    stages->Edit();
    // With the end on 20 March, a hearing on the 25th lies after it and one on the 15th before it;
    // both are tried.
    stages->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(Day(2024, 3, 20)));
    stages->Post();
    Boxes->Texts.clear();
    // Taken before the call, because the question quotes the old end in its displayed form and the
    // call then replaces it.
    const QString shownEnd = stages->FieldByName(QStringLiteral("EndDat")).DisplayText();
    etap->CheckHearingDate(Day(2024, 3, 25));
    EXPECT_TRUE(Said().contains(QStringLiteral("Дата рассмотрения (25.03.2024) позже даты окончания этапа (") + shownEnd
        + QStringLiteral(")!\n\nЗаменить дату окончания этапа датой рассмотрения?")))
        << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(stages->FieldByName(QStringLiteral("EndDat")).AsDateTime().Value(), Day(2024, 3, 25)) << "\"Да\" taken";
    Boxes->Texts.clear();
    // The end is now 25 March, so a hearing on the 15th falls inside the stage and there is
    // nothing to ask.
    etap->CheckHearingDate(Day(2024, 3, 15));
    EXPECT_TRUE(Boxes->Texts.isEmpty()) << "a hearing before the end asks nothing";

    // the only stage moved through its window: it ends the day before with its note, a copy starts on the date
    stages->Edit();
    // Makes the stage open again, the usual state of a stage being moved, and lets the test see
    // that the move itself sets the end.
    stages->FieldByName(QStringLiteral("EndDat")).Clear();
    stages->Post();
    OnModal<client::claims::TIskMoveEtapFrm>([&](client::claims::TIskMoveEtapFrm& w) {
        // The proposed date is removed so that the first OK is refused. The window has to stay
        // open, since the same handler then fills in the date and presses OK again.
        w.ParamsDS->Edit();
        w.ParamsDS->FieldByName(QStringLiteral("MoveDat")).Clear();
        w.ParamsDS->Post();
        w.OkBtn->click(); // refused: no date
        w.ParamsDS->Edit();
        w.ParamsDS->FieldByName(QStringLiteral("MoveDat")).SetAsDateTime(TDateTime(Day(2024, 4, 1)));
        w.ParamsDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("по ходатайству"));
        w.ParamsDS->Post();
        w.OkBtn->click();
    });
    // MoveStage works on the current stage, which here is the only row.
    ASSERT_TRUE(etap->MoveStage());
    EXPECT_TRUE(Said().contains(QStringLiteral("Не указана дата переноса!")));
    ASSERT_EQ(stages->RecordCount(), 2);
    // The two rows are told apart by their start and not by their position, because their order in
    // the list is not what is being tested.
    bool moved = false, copy = false;
    for (stages->First(); !stages->Eof(); stages->Next()) {
        if (stages->FieldByName(QStringLiteral("BegDat")).AsDateTime().Value() == Day(2024, 3, 10)) {
            // The old stage ends the day before the new date, 1 April less one day, which is 31
            // March. Its note names the new date itself and then the reason.
            moved = stages->FieldByName(QStringLiteral("EndDat")).AsDateTime().Value() == Day(2024, 3, 31)
                && stages->FieldByName(QStringLiteral("Prim")).AsString()
                    == QStringLiteral("Перенесено на 01.04.2024г. по ходатайству");
        } else if (stages->FieldByName(QStringLiteral("BegDat")).AsDateTime().Value() == Day(2024, 4, 1))
            copy = stages->FieldByName(QStringLiteral("EndDat")).IsNull() && stages->FieldByName(QStringLiteral("Prim")).IsNull()
                && stages->FieldByName(QStringLiteral("SumAP")).AsCurrency() == Currency::FromDouble(1500);
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(copy);
    // the window keeps the last note
    QString keptNote;
    // Opens the window once more only to read what it proposes, then cancels, so no third stage
    // appears.
    OnModal<client::claims::TIskMoveEtapFrm>([&](client::claims::TIskMoveEtapFrm& w) {
        keptNote = w.ParamsDS->FieldByName(QStringLiteral("Prim")).AsString();
        w.CancelBtn->click();
    });
    // The loop above ran to the end of the list, and MoveStage goes by the current row, so the
    // last stage is made current first.
    ASSERT_TRUE(stages->Locate(QStringLiteral("BegDat"), Variant(TDateTime(Day(2024, 4, 1)))));
    EXPECT_FALSE(etap->MoveStage());
    EXPECT_EQ(keptNote, QStringLiteral("по ходатайству"));
    // a date not after the stage's start is refused; an earlier stage does not move
    Errors.clear();
    // Said is searched for new refusals from here on, so the earlier texts are dropped.
    Boxes->Texts.clear();
    // MoveStageTo does the move without the window. Moving to the stage's own start would end it
    // on 31 March, one day before it begins on 1 April, so an equal date is refused like an
    // earlier one.
    EXPECT_FALSE(etap->MoveStageTo(Day(2024, 4, 1), QString()));
    EXPECT_TRUE(Said().contains(QStringLiteral("Дата переноса меньше (либо равна) текущей дате начала!")))
        << Said().join(QStringLiteral("\n")).toStdString();
    ASSERT_TRUE(stages->Locate(QStringLiteral("BegDat"), Variant(TDateTime(Day(2024, 3, 10)))));
    // No handler is queued for a window here: the refusal has to come before one opens, or the
    // test would be left waiting.
    EXPECT_FALSE(etap->MoveStage());
    EXPECT_TRUE(Said().contains(QStringLiteral("Обнаружен этап с более поздней (либо равной) датой начала: ")
        + stages->FieldByName(QStringLiteral("etap")).AsString()
        + QStringLiteral("!\r\rПеренос допускается только для последнего этапа!")))
        << Said().join(QStringLiteral("\n")).toStdString();

    // a further stage after the open one closes it the day before it starts
    ASSERT_TRUE(stages->Locate(QStringLiteral("BegDat"), Variant(TDateTime(Day(2024, 4, 1)))));
    // The type decides which way the test goes on: whether this stage must have a basis document
    // before another may follow.
    const int openType = stages->FieldByName(QStringLiteral("SpIskEtap_ID")).AsInteger();
    OnModal<client::claims::TIskNewEtapFrm>([&](client::claims::TIskNewEtapFrm& w) {
        w.ParamsDS->Edit();
        w.ParamsDS->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(2024, 5, 6)));
        // Leaves the further stage open, whatever end its type may have proposed.
        w.ParamsDS->FieldByName(QStringLiteral("EndDat")).Clear();
        w.ParamsDS->Post();
        w.OkBtn->click();
    });
    // Read from the book, with an empty value counting as N, so the test holds for either setting
    // of this type.
    if (Sql("select coalesce(RequireDoc, 'N') from SpIskEtap where ID = " + std::to_string(openType)) == "Y") {
        // that stage's type wants its basis document before the next stage
        EXPECT_FALSE(etap->AddStage());
        EXPECT_TRUE(Said().contains(QStringLiteral("Документ-основание обязательно должен быть указан!")));
        stages->Edit();
        // Any document ID meets the requirement; what matters is that the stage's basis is no
        // longer empty when AddStage checks it again.
        stages->FieldByName(QStringLiteral("Docs_ID")).SetAsInteger(1);
        stages->Post();
        OnModal<client::claims::TIskNewEtapFrm>([&](client::claims::TIskNewEtapFrm& w) {
            w.ParamsDS->Edit();
            w.ParamsDS->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(2024, 5, 6)));
            w.ParamsDS->FieldByName(QStringLiteral("EndDat")).Clear();
            w.ParamsDS->Post();
            w.OkBtn->click();
        });
    }
    // The refusal just provoked is dropped, so the text printed if the next step fails is about
    // that step only.
    Boxes->Texts.clear();
    Errors.clear();
    ASSERT_TRUE(etap->AddStage()) << Said().join(QStringLiteral("\n")).toStdString();
    stages->CheckBrowseMode();
    // The first stage, its moved copy and the one just added.
    ASSERT_EQ(stages->RecordCount(), 3);
    // After the addition another row may be current, so the stage that was open before is looked
    // up by its start.
    ASSERT_TRUE(stages->Locate(QStringLiteral("BegDat"), Variant(TDateTime(Day(2024, 4, 1)))));
    if (openType != 3) {
        // The new stage starts on 6 May, so the one before it ends on 5 May. Type 3 is left out of
        // this check.
        EXPECT_EQ(stages->FieldByName(QStringLiteral("EndDat")).AsDateTime().Value(), Day(2024, 5, 5));
    }
}

// A copy is a new claim in edit mode: it may repeat the fields and the parties, but each of its
// rows has to belong to the new ID.
TEST_F(IskCardTest, ACopyTakesTheFieldsAndPartiesButNotTheStages)
{
    TMainReestrPage* page = Claims(1);
    ASSERT_NE(page, nullptr);
    TIskCardFrm card;
    ASSERT_TRUE(card.Init(nullptr, page->CDS, -1, 1, 1, nullptr, 0, false));
    card.show();
    card.AddAsBtnClick();
    ASSERT_TRUE(card.IsEditMode());
    // The copy needs an ID before it is saved, since the copied party rows refer to it.
    EXPECT_NE(card.CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 1);
    EXPECT_EQ(
        card.CDS->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Взыскание задолженности по арендной плате"));
    // The three names serve twice: as the alias of the card's list and as the name of the database
    // table it is compared with.
    for (const char* alias : {"IskPlaintiff", "IskRespondent", "IskThirdSide"}) {
        db::TDataSet* list = card.Participants(QString::fromLatin1(alias));
        ASSERT_NE(list, nullptr) << alias;
        const std::string table = alias;
        // Sql gives its result as text, so the count is turned into text too. The stored rows of
        // claim 1 are the measure, not a fixed number.
        EXPECT_EQ(std::to_string(list->RecordCount()), Sql("select count(*) from " + table + " where Isk_ID = 1")) << alias;
        // A copied row that still pointed at claim 1 would be saved as a party of the original.
        EXPECT_EQ(
            list->FieldByName(QStringLiteral("Isk_ID")).AsInteger(), card.CDS->FieldByName(QStringLiteral("ID")).AsInteger());
    }
    // The main respondent is also kept in the claim row; the expected one is the row of the
    // original marked IsMain.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("subj_id")).AsString(),
        QString::fromStdString(Sql("select Subj_ID from IskRespondent where Isk_ID = 1 and IsMain = 'Y'")));
    EXPECT_EQ(card.Stages()->RecordCount(), 0);
}

// Opens the register as the user does from the tree's context menu, then opens a card from the
// list.
TEST_F(IskCardTest, TheClaimsRegisterOpensInATabFromTheTreeAndItsCardsOpenFromIt)
{
    TMainReestrPage* page = FMain->Reestrs;
    QTreeWidgetItem* node = page->FindNode(27);
    ASSERT_NE(node, nullptr);
    QMenu menu;
    // The menu is filled for this node of the tree; a false result means that there was nothing to
    // offer.
    ASSERT_TRUE(client::BuildReestrMenuPM(&menu, *page, node));
    // The command is found by its object name, which does not change with the wording of the
    // caption.
    for (QAction* a : menu.actions())
        if (a->objectName() == QLatin1String("OpenInTabN"))
            a->trigger();
    // The list lands in a tab of the main window and not in a modal one, so it is searched for
    // among the window's children.
    auto* list = FMain->findChild<TIskSpisFrm*>();
    ASSERT_NE(list, nullptr) << Said().join(QStringLiteral("\n")).toStdString();
    ASSERT_TRUE(list->CDS && list->CDS->Active());
    EXPECT_EQ(Ids(*list->CDS), QStringLiteral("1,900001")) << "all claims, by their start";
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Реестр исков"));
    EXPECT_TRUE(list->FilterBtn->isVisibleTo(list));
    // Comparing the IDs has moved the cursor to the end; the field checks that follow, and the
    // card opened later, need the land claim as the current row.
    list->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(900001)));
    // The displayed text is checked and not the stored value, since the list turns the flag into a
    // word.
    EXPECT_EQ(list->CDS->FieldByName(QStringLiteral("VeryImp")).DisplayText(), QStringLiteral("Да"));
    EXPECT_EQ(list->CDS->FieldByName(QStringLiteral("Name_otv")).AsString(),
        QString::fromStdString(Sql("select FullName from UrFiz where ID = 308")));
    EXPECT_EQ(list->CDS->FieldByName(QStringLiteral("EtapName")).AsString(),
        QString::fromStdString(Sql("select Name from SpIskEtap where ID = 1")));

    // "Карточка" opens the current claim on the list's own rows
    QString shown;
    QTimer::singleShot(0, [&] {
        if (auto* card = dynamic_cast<TIskCardFrm*>(QApplication::activeModalWidget())) {
            shown = card->CDS->FieldByName(QStringLiteral("Name")).AsString();
            card->close();
        }
    });
    list->CardBtnClick();
    // Stays empty if no card came up, so this also proves that the card opened, and on the row
    // that was current in the list.
    EXPECT_EQ(shown, QStringLiteral("Освобождение самовольно занятого земельного участка"));
    EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
}

// The same list form serves several owners: it takes the owner's current record and shows the
// claims linked to it. The test goes through a subject, a plot, premises, a lease and an
// inspection.
TEST_F(IskCardTest, EmbeddedInACardTheListShowsTheClaimsOfItsRecordOnly)
{
    // a subject's card docks the list through the docking registry
    const client::TDockFormInfo* dock = client::FindDockFormInfo(QStringLiteral("Isk"));
    // The registry entry gives the form class and alias used below, so the test creates the form
    // by the same description that docking uses.
    ASSERT_NE(dock, nullptr);
    TMainReestrPage* subjects = List(7, 302);
    ASSERT_NE(subjects, nullptr);
    client::subjects::TUrFizCardFrm subject;
    ASSERT_TRUE(subject.Init(subjects->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 1));
    // The smart pointer owns the form; the typed pointer taken from it only borrows it.
    std::unique_ptr<ui::TOrmelCustomForm> form(client::forms::CreateDetailFormOf(dock->FormClass, dock->Alias, &subject));
    auto* docked = dynamic_cast<TIskSpisFrm*>(form.get());
    ASSERT_NE(docked, nullptr);
    // The form is asked whether it can serve this card and alias before it is filled.
    ASSERT_TRUE(docked->CheckFormAvailable(subject, QStringLiteral("Isk")));
    docked->Init(subject, QStringLiteral("Isk"));
    ASSERT_NE(docked->CDS, nullptr);
    EXPECT_EQ(Ids(*docked->CDS), QStringLiteral("1")) << "the respondent of claim 1, only a third party of the other";
    EXPECT_FALSE(docked->FilterBtn->isVisibleTo(docked));
    // Moves the subject register to another record under the open card. The list is then
    // initialised again, because it takes its owner's record at that moment.
    ASSERT_TRUE(subjects->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(301))));
    docked->Init(subject, QStringLiteral("Isk"));
    EXPECT_EQ(Ids(*docked->CDS), QStringLiteral("1,900001")) << "the plaintiff of both";
    try {
        // This form knows the alias Isk only. Any other must raise the error; getting past the
        // call is reported as a failure.
        docked->Init(subject, QStringLiteral("MZK"));
        ADD_FAILURE() << "a foreign alias";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Недопустимый псевдоним формы"));
    }

    // an object's, a plot's and a lease's claims, as their lists give the record
    struct Case {
        // Node is the register in the tree, Record a row in it, and Claims the expected IDs as the
        // helper joins them, with an empty text for none.
        int Node, Record;
        const char* Claims;
    } cases[] = {
        {20, 200, "900001"}, // the plot itself, not the leases of it
        {20, 201, ""},
        {14, 126, "1"},
        {22, 3, "1"},
    };
    for (const Case& c : cases) {
        // This moves the one register page to another list, so the subject list used above is no
        // longer on it.
        TMainReestrPage* owner = List(c.Node, c.Record);
        ASSERT_NE(owner, nullptr) << c.Node << "/" << c.Record;
        // Each case works on its own clone of the claims data set, so the filter by owner of one
        // case cannot reach the next.
        auto rows = std::make_unique<client::TOrmelClientDataSet>();
        ASSERT_TRUE(client::services::CloneClientDataSet(
            0, &client::services::Services().DataSets().ClientDataSet(QStringLiteral("IskCDS")), rows.get(), true, false));
        TIskSpisFrm list;
        // The last argument is the owner's data set: its current record decides whose claims are
        // loaded into rows.
        ASSERT_TRUE(list.Init(rows.get(), 0, nullptr, false, 0, nullptr, owner->CDS)) << c.Record;
        EXPECT_EQ(Ids(*rows), QString::fromLatin1(c.Claims)) << c.Node << "/" << c.Record;
        // "Карточка" on an empty list opens nothing
        if (rows->IsEmpty()) {
            bool opened = false;
            // Watches for a window of any kind, not only a claim card, and closes it so that a
            // wrong opening fails the test instead of blocking it.
            QTimer::singleShot(0, [&] {
                if (QWidget* w = QApplication::activeModalWidget()) {
                    opened = true;
                    w->close();
                }
            });
            list.CardBtnClick();
            // If nothing opens, no event loop has run and the timer is still waiting. It is let
            // fire here, while the flag it refers to still exists; otherwise it would go off
            // later, in some other window's loop.
            QApplication::processEvents();
            EXPECT_FALSE(opened);
        }
        // The list form lives longer than the rows freed on the next line, so its pointer to them
        // is dropped first.
        list.CDS = nullptr;
        client::services::FreeCDS(rows);
    }
    // the inspection card's page lists the claims made of the inspection
    Sql("update Isk set zkMain_ID = 1 where ID = 900001 returning ID");
    // The inspection register depends on this setting. The change is made straight in the
    // database, past the client, so the two calls that follow bring the client up to date.
    Sql("update Const set Val = 'Y' where WorkName = 'zkEnabled' returning ID");
    // The client keeps settings once read; without this it would go on using the old value.
    client::services::ClearConstCache();
    // The tree was built under the old setting and has to be built again before node 29 is looked
    // for.
    FMain->Reestrs->RebuildReestrMenu();
    TMainReestrPage* inspections = List(29, 1);
    ASSERT_NE(inspections, nullptr);
    client::claims::TzkMainCardFrm inspection;
    ASSERT_TRUE(inspection.Init(inspections->CDS, 29, 1, false, Variant::Null(), Variant::Null()));
    inspection.show();
    // The claims tab is part of the same setting, so its being visible comes first; a hidden tab
    // could not be chosen below.
    ASSERT_TRUE(inspection.PageControl->isTabVisible(inspection.PageControl->indexOf(inspection.IskTab)));
    inspection.PageControl->setCurrentWidget(inspection.IskTab);
    // Lets the page put its embedded list in place after the tab change; only then is the list
    // looked for in it.
    QApplication::processEvents();
    auto* ofInspection = ui::ChildOf<TIskSpisFrm>(*inspection.IskTab);
    ASSERT_NE(ofInspection, nullptr) << Said().join(QStringLiteral("\n")).toStdString();
    ASSERT_NE(ofInspection->CDS, nullptr);
    // Only claim 900001 was tied to the inspection above, so claim 1 must not appear.
    EXPECT_EQ(Ids(*ofInspection->CDS), QStringLiteral("900001"));

    try {
        // The owner's register decides by which field claims are linked. For a register without
        // such a link there is no sensible list, so an error is raised instead of showing all
        // claims.
        TIskSpisFrm::LinkParamOfTable(6);
        ADD_FAILURE() << "a register claims do not belong to";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Не удалось определить принадлежность реестра исков"));
    }
}

// The list doubles as a chooser: opened by name with its arguments, it leaves the chosen claim in
// the shared SprChoice record.
TEST_F(IskCardTest, TheChooserGivesTheClaimWithItsCaseNumberAndStart)
{
    TMainReestrPage* leases = List(22, 3);
    ASSERT_NE(leases, nullptr);
    // Seen only while the list is open, so it is noted by the handler and checked afterwards.
    bool okShown = false;
    QTimer::singleShot(0, [&] {
        if (auto* list = dynamic_cast<TIskSpisFrm*>(QApplication::activeModalWidget())) {
            okShown = list->OkBtn->isVisibleTo(list);
            // Takes the row the list opened on; for lease 3 that is claim 1.
            list->OkBtnClick();
        }
    });
    // as a payment's detail form opens it
    auto rows = std::make_unique<client::TOrmelClientDataSet>();
    ASSERT_TRUE(client::services::CloneClientDataSet(
        0, &client::services::Services().DataSets().ClientDataSet(QStringLiteral("IskCDS")), rows.get(), true, false));
    // SprChoice is shared by all choosers and may still hold an earlier answer. Cleared first, a
    // true afterwards can only come from this choice.
    client::services::SprChoice().Choose = false;
    client::services::OpenServiceWindowEntry(
        QStringLiteral("TIskSpisFrm"), QStringLiteral("Choose"), {{"Owner", leases->CDS}, {"MainCDS", rows.get()}});
    // The rows are freed before the choice is read, so the record has to hold values of its own
    // and no reference into the list.
    client::services::FreeCDS(rows);
    ASSERT_TRUE(client::services::SprChoice().Choose) << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(okShown);
    const client::services::tSprCommonRecord& chosen = client::services::SprChoice();
    EXPECT_EQ(chosen.ID, 1);
    EXPECT_EQ(chosen.Other.AsString(), QStringLiteral("А60-1234/2024"));
    EXPECT_EQ(chosen.Other1.AsDateTime().Value(), Day(2024, 4, 10));
}

// Two ways in which stages get closed with a question to the user: saving a claim closes an open
// stage of an earlier claim on the same contract, and a final state closes the claim's own.
TEST_F(IskCardTest, TheSaveClosesTheContractsEarlierOpenStagesAndAFinalStateClosesTheClaimsOwn)
{
    // an earlier claim on the same contract whose stage is still open
    PgExec(Db().get(),
        "insert into Isk (ID, Name, Arenda_ID, SpIskState_ID, User_ID, AdmUsers_ID, BegDat) values"
        " (9601, 'Взыскание задолженности за 2023 год', 3, 1, 1, 1, '2024-02-01')");
    // The stage is inserted without an end date, which is what makes it count as open.
    PgExec(Db().get(),
        "insert into IskEtap (ID, Isk_ID, SpIskEtap_ID, BegDat, User_ID, AddDat) values (9601, 9601, 1, '2024-02-01', 1, "
        "'2024-02-01')");
    TMainReestrPage* page = Claims(1);
    ASSERT_NE(page, nullptr);
    TIskCardFrm card;
    ASSERT_TRUE(card.Init(nullptr, page->CDS, -1, 1, 1, nullptr, 0, false));
    card.show();
    // The number in brackets is the count of rows in the party list behind the label.
    EXPECT_EQ(card.PlaintiffLabel->text(), QStringLiteral("Истец [1]"));
    EXPECT_EQ(card.RespondentLabel->text(), QStringLiteral("Ответчик [1]"));
    // read-only, a list with rows still opens and its subject's card too
    EXPECT_TRUE(card.PlaintiffBtn->isEnabled());
    // Viewing still allows looking: the buttons open lists and cards, while the editor next to
    // them takes no input.
    EXPECT_TRUE(card.RespondentCardBtn->isEnabled());
    EXPECT_TRUE(card.PlaintiffEdit->ReadOnly());
    card.EditBtnClick();
    ASSERT_EQ(card.Mode(), 2);
    card.CDS->Edit();
    // Some change is needed for the save to have something to write; the closing of the older
    // stage is what is being looked at.
    card.CDS->FieldByName(QStringLiteral("prim")).SetAsString(QStringLiteral("Иск подан"));
    card.SaveBtnClick();
    EXPECT_EQ(card.Mode(), 1) << Said().join(QStringLiteral("\n")).toStdString();
    // The date offered is the day before claim 1 starts: 10.04.2024 less one day is 09.04.2024.
    EXPECT_TRUE(Said().contains(QStringLiteral("Предыдущий иск (Взыскание задолженности за 2023 год) имеет незакрытую стадию: ")
        + QString::fromStdString(Sql("select Name from SpIskEtap where ID = 1"))
        + QStringLiteral("!\r\n\r\nЗакрыть датой 09.04.2024?")))
        << Said().join(QStringLiteral("\n")).toStdString();
    // This stage belongs to claim 9601, which was not open in any card, so the save itself wrote
    // the change there.
    EXPECT_EQ(Sql("select to_char(EndDat, 'DD.MM.YYYY') from IskEtap where ID = 9601"), "09.04.2024");
    EXPECT_EQ(Sql("select Prim from Isk where ID = 1"), "Иск подан");

    // the final state without an end date closes the claim and its open stage today, after the question
    Boxes->Texts.clear();
    card.EditBtnClick();
    ASSERT_EQ(card.Mode(), 2);
    // The check below passes the state by its ID. Should the book keep the final state under
    // another one, this gives 0 and the test stops here instead of checking the wrong state.
    const int final = Sql("select ID from SpIskState where WorkName = 'Final'") == "2" ? 2 : 0;
    ASSERT_EQ(final, 2);
    // The arguments are the new state and the claim's end date; 0 means that the claim has none,
    // and then today is offered.
    card.CheckFinalState(final, 0);
    EXPECT_TRUE(Said().contains(QStringLiteral("Закрыть (текущей датой) иск и все незакрытые исковые этапы?")));
    // Both sides are compared as whole days, since the stored end may carry a time of day.
    const double today = TDateTime::Today().Value();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("EndDat")).AsDateTime().DateOf().Value(), today);
    db::TDataSet* stages = card.Stages();
    ASSERT_EQ(stages->RecordCount(), 1);
    EXPECT_EQ(stages->FieldByName(QStringLiteral("EndDat")).AsDateTime().DateOf().Value(), today);
    // with the claim's end date only stages open on that date are asked about: none is now
    Boxes->Texts.clear();
    // Now an end date is given. The claim's only stage has just received today as its end and is
    // not open any more, so no question may appear.
    card.CheckFinalState(final, today);
    EXPECT_TRUE(Boxes->Texts.isEmpty()) << Boxes->Texts.join(QStringLiteral("\n")).toStdString();
}

// The dialog edits the card's own party list directly. Leaving it has to undo that, accepting it
// has to keep it, and a list without a main row is not accepted.
TEST_F(IskCardTest, TheParticipantsDialogUndoesWhatItDidNotTakeAndWantsAMainRow)
{
    TMainReestrPage* page = Claims(1);
    ASSERT_NE(page, nullptr);
    TIskCardFrm card;
    ASSERT_TRUE(card.Init(nullptr, page->CDS, -1, 1, 1, nullptr, 0, false));
    card.show();
    card.EditBtnClick();
    ASSERT_EQ(card.Mode(), 2);
    db::TDataSet* plaintiffs = card.Participants(QStringLiteral("IskPlaintiff"));
    ASSERT_EQ(plaintiffs->RecordCount(), 1);
    {
        client::claims::TIskSubjListFrm dlg(&card);
        // Gets the card, the list to edit, its name and ID fields and the caption, so one dialog
        // can serve each of the party lists.
        ASSERT_TRUE(dlg.Init(&card, plaintiffs, QStringLiteral("SubjName"), QStringLiteral("Subj_ID"), QStringLiteral("Истцы")));
        EXPECT_TRUE(dlg.AddBtn->isEnabled());
        // The rows go into the same list the dialog was opened on, as if added by its button; the
        // count of 3 is seen in the card at once.
        ASSERT_TRUE(card.AddSubj(plaintiffs, 303, QString()));
        ASSERT_TRUE(card.AddSubj(plaintiffs, 305, QString()));
        EXPECT_EQ(plaintiffs->RecordCount(), 3);
        // A subject added next to an existing main one comes in as not main, so adding alone never
        // leaves two main rows here.
        EXPECT_EQ(plaintiffs->FieldByName(QStringLiteral("IsMain")).AsString(), QStringLiteral("N"));
        EXPECT_EQ(card.PlaintiffLabel->text(), QStringLiteral("Истец [3]"));
        // Rejecting restores the list as it was when the dialog was set up: the two added rows go,
        // and the one from before stays.
        dlg.reject();
    }
    EXPECT_EQ(plaintiffs->RecordCount(), 1) << "cancelling the dialog undoes its additions";
    EXPECT_EQ(card.PlaintiffLabel->text(), QStringLiteral("Истец [1]"));
    {
        client::claims::TIskSubjListFrm dlg(&card);
        ASSERT_TRUE(dlg.Init(&card, plaintiffs, QStringLiteral("SubjName"), QStringLiteral("Subj_ID"), QStringLiteral("Истцы")));
        ASSERT_TRUE(card.AddSubj(plaintiffs, 303, QString()));
        // Acts on the current row, which is the subject just added.
        dlg.SetMainRow();
        EXPECT_EQ(card.GetMainSubjID(plaintiffs), 303) << "the new main row, the old one not main any more";
        // Takes the mark off by hand, so no row is the main one when OK is pressed.
        plaintiffs->Edit();
        plaintiffs->FieldByName(QStringLiteral("IsMain")).SetAsString(QStringLiteral("N"));
        plaintiffs->Post();
        dlg.OkBtn->click();
        EXPECT_TRUE(Said().contains(QStringLiteral("Не указан основной субъект!")))
            << Said().join(QStringLiteral("\n")).toStdString();
        // The dialog is never shown in this test, so it is the result that tells a refusal from an
        // acceptance.
        EXPECT_TRUE(dlg.isVisible() || dlg.result() != QDialog::Accepted);
        dlg.SetMainRow();
        dlg.OkBtn->click();
        // The same dialog accepts once a main row is set again, so a refusal does not end it.
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(plaintiffs->RecordCount(), 2) << "what \"Выполнить\" took stays";
    // The dialog changes only the list. This call carries the main subjects over into the claim
    // row, where ist_id has to become 303.
    card.SyncMainParticipants();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ist_id")).AsInteger(), 303);
    // a code typed into the respondent's editor replaces the respondent; a blank removes it
    db::TDataSet* respondents = card.Participants(QStringLiteral("IskRespondent"));
    // The validator takes the typed value, the error text and the verdict by reference, so named
    // variables are needed for all of them.
    Variant code(QStringLiteral("999999"));
    QString error;
    bool valid = true;
    // An unknown code is refused with a text for the user, and the respondents stay as they were.
    card.SubjPropertiesValidate(respondents, code, error, valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(error, QStringLiteral("Субъект с кодом 999999 в Базе не найден!\r\n\r\nДля отмены нажмите ESC!"));
    // A blank is a legal entry that means no respondent. The error text is emptied before the
    // call, because it still holds the refusal from the step before and is what this step is
    // judged by.
    code = Variant(QString());
    error.clear();
    card.SubjPropertiesValidate(respondents, code, error, valid);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(respondents->RecordCount(), 0);
    // With the list empty, the copy of the main respondent in the claim row is cleared as well and
    // reads as 0.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("subj_id")).AsInteger(), 0);
}

// Court and judge of a stage must match: choosing one adjusts the other when they disagree.
TEST_F(IskCardTest, AJudgeTakesItsCourtAndACourtOfAnotherJudgeClearsIt)
{
    TMainReestrPage* page = Claims(1);
    ASSERT_NE(page, nullptr);
    TIskCardFrm card;
    ASSERT_TRUE(card.Init(nullptr, page->CDS, -1, 1, 1, nullptr, 0, false));
    card.show();
    card.EditBtnClick();
    ASSERT_EQ(card.Mode(), 2);
    db::TDataSet* stages = card.Stages();
    ASSERT_EQ(stages->RecordCount(), 1);
    client::claims::T_IskEtapCardFrm* etap = card.EtapFrm;
    ASSERT_NE(etap, nullptr);
    EXPECT_FALSE(etap->SudFIODBLEdit->ReadOnly());
    // judge 3 sits in court 2: the stage takes that court
    QString error;
    bool valid = true;
    Variant judge(int32_t(3));
    // Does by hand what the editor does on input: first the validation, then the value is written
    // into the field. The judge's court must be in the stage after both.
    etap->SudFIODBLEdit->OnValidate(etap->SudFIODBLEdit, judge, error, valid);
    stages->FieldByName(QStringLiteral("SpSudFIO_ID")).SetValue(judge);
    EXPECT_EQ(stages->FieldByName(QStringLiteral("SpSud_ID")).AsInteger(), 2);
    // court 1 is not the judge's: the judge goes
    Variant court(int32_t(1));
    // Only the validation is run for the court. It alone has to remove the judge, since judge 3
    // belongs to court 2.
    etap->SudDBLEdit->OnValidate(etap->SudDBLEdit, court, error, valid);
    EXPECT_TRUE(stages->FieldByName(QStringLiteral("SpSudFIO_ID")).IsNull());
    // the demo stage is a warning notice: its box reads "Планируется иск"
    EXPECT_FALSE(etap->PlannedAppealCB->isHidden());
    // The editor wraps the real check box, so the caption is read from the widget inside.
    EXPECT_EQ(qobject_cast<QCheckBox*>(etap->PlannedAppealCB->InnerWidget())->text(), QStringLiteral("Планируется иск"));
}

// Documents are stored with the owner's number and a kind, 11 for a claim and 12 for a queue card.
// The number alone would mix the two cards up, so both are checked against each other here.
TEST_F(IskCardTest, AClaimsDocumentsAreItsOwnNotThoseOfTheQueueCardOfItsNumber)
{
    // claim 1 and queue card 1 share a number: each has documents of its own in the demo
    ASSERT_EQ(Sql("select count(*) from Docs where Key_ID = 1 and KeyKind = 12"), "2");
    TMainReestrPage* page = Claims(1);
    ASSERT_NE(page, nullptr);
    {
        // The card is closed by the end of the block, before the stored rows are read and the
        // queue card is opened.
        TIskCardFrm card;
        ASSERT_TRUE(card.Init(nullptr, page->CDS, -1, 1, 1, nullptr, 0, false));
        card.show();
        ASSERT_NE(card.DocsTab, nullptr);
        EXPECT_EQ(card.PageControl->tabText(card.PageControl->indexOf(card.DocsTab)), QStringLiteral("Документы"));
        // The documents form is looked for only after its tab has been opened and the events it
        // set off have run.
        card.PageControl->setCurrentWidget(card.DocsTab);
        QApplication::processEvents();
        auto* docs = ui::ChildOf<client::details::T_DocFrm>(*card.DocsTab);
        ASSERT_NE(docs, nullptr) << "the page embeds the documents form";
        // The filter is lifted so that the comparison covers all rows that were loaded, including
        // any the filter might hide; it is put back before editing.
        docs->CDS_->SetFiltered(false);
        EXPECT_EQ(Ids(*docs->CDS_), QStringLiteral("5202,5201"));
        docs->ApplyFilter();

        // a document added on the page is saved with the claim as a claim's
        ASSERT_NO_THROW(card.EditBtnClick()) << Said().join(QStringLiteral("\n")).toStdString();
        ASSERT_EQ(card.Mode(), 2);
        ASSERT_NO_THROW(docs->AddBtnClick()) << Said().join(QStringLiteral("\n")).toStdString();
        // The add button may leave the new row in either state; both allow the fields to be filled
        // in.
        ASSERT_TRUE(docs->CDS_->State() == db::dsInsert || docs->CDS_->State() == db::dsEdit);
        docs->CDS_->FieldByName(QStringLiteral("SpDocNapr_ID")).SetAsInteger(10);
        docs->CDS_->FieldByName(QStringLiteral("NDoc")).SetAsString(QStringLiteral("ОП-9"));
        docs->CDS_->FieldByName(QStringLiteral("DDoc")).SetAsDateTime(TDateTime(Day(2024, 6, 3)));
        // Posts the row in the card's data only. It reaches the database with the card's save, and
        // the query after the block looks for it there.
        ASSERT_NO_THROW(docs->CDS_->Post()) << Said().join(QStringLiteral("\n")).toStdString();

        // the stage's basis document is chosen among the claim's documents
        client::claims::T_IskEtapCardFrm* etap = card.EtapFrm;
        ASSERT_NE(etap, nullptr);
        // The choice is open because the card is in edit mode.
        ASSERT_TRUE(etap->DocEdit->ChoiceButton()->isEnabled());
        EXPECT_FALSE(etap->MultiDocs()) << "the demo keeps one document a stage";
        EXPECT_TRUE(etap->DocEdit->DocEdit()->DisplayText().startsWith(QStringLiteral("№ ПР-112 от ")))
            << etap->DocEdit->DocEdit()->DisplayText().toStdString();
        EXPECT_FALSE(static_cast<QComboBox*>(etap->DocEdit->DocEdit()->InnerWidget())->isEditable()) << "chosen, not typed";
        QString offered;
        OnModal<client::details::T_DocFrm>([&](client::details::T_DocFrm& w) {
            // The offered IDs are noted before a row is located, as listing them moves the cursor.
            offered = Ids(*w.CDS_);
            // If the wanted document is missing, the window is closed, so the test fails in the
            // checks below and does not hang.
            if (w.CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(5202))))
                w.ChooseBtnClick();
            else
                w.close();
        });
        ASSERT_NO_THROW(etap->DocEdit->ChoiceButton()->click()) << Said().join(QStringLiteral("\n")).toStdString();
        // 965001 belongs to the queue card with the same number and so must not be offered for a
        // claim's stage.
        EXPECT_FALSE(offered.contains(QStringLiteral("965001"))) << offered.toStdString();
        EXPECT_EQ(card.Stages()->FieldByName(QStringLiteral("Docs_ID")).AsInteger(), 5202);
        EXPECT_TRUE(etap->DocEdit->DocEdit()->DisplayText().startsWith(QStringLiteral("№ ИЗ-57 от ")));
        ASSERT_NO_THROW(card.SaveBtnClick()) << Said().join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(card.Mode(), 1) << Said().join(QStringLiteral("\n")).toStdString();
    }
    // The new document carries the claim's number and the claim's kind, which is what keeps it out
    // of the queue card.
    EXPECT_EQ(Sql("select Key_ID || '|' || KeyKind from Docs where NDoc = 'ОП-9'"), "1|11");
    EXPECT_EQ(Sql("select Docs_ID from IskEtap where ID = 1"), "5202");
    // Each link is written as the document's ID and its main mark, so "5202Y" is one link that is
    // the basis. The earlier link of the stage must not remain beside it.
    EXPECT_EQ(Sql("select string_agg(Docs_ID || IsOsn, ',') from IskEtapDocsLink where IskEtap_ID = 1"), "5202Y")
        << "the stage's link row follows its one document";
    EXPECT_EQ(Sql("select count(*) from Docs where Key_ID = 1 and KeyKind = 12"), "2") << "the queue card's stay its own";

    // the queue card of the same number shows its own documents only
    TMainReestrPage* queue = List(28, 1);
    ASSERT_NE(queue, nullptr);
    client::claims::TCMCCardFrm other;
    ASSERT_TRUE(other.Init(queue->CDS, 28, 1, 1, false, nullptr));
    other.show();
    other.PageControl->setCurrentWidget(other.DocsTab);
    QApplication::processEvents();
    auto* theirs = ui::ChildOf<client::details::T_DocFrm>(*other.DocsTab);
    ASSERT_NE(theirs, nullptr);
    // The filter is lifted here too, so a claim's document loaded by mistake could not stay
    // hidden.
    theirs->CDS_->SetFiltered(false);
    EXPECT_EQ(Ids(*theirs->CDS_), QStringLiteral("965004,965001"));
}

// Picks values from the four stage books one after another and checks that each lands in the right
// field of the stage.
TEST_F(IskCardTest, TheStageBooksFillTheStageAndTheJudgesAreThoseOfItsCourt)
{
    TMainReestrPage* page = Claims(1);
    ASSERT_NE(page, nullptr);
    TIskCardFrm card;
    ASSERT_TRUE(card.Init(nullptr, page->CDS, -1, 1, 1, nullptr, 0, false));
    card.show();
    client::claims::T_IskEtapCardFrm* etap = card.EtapFrm;
    ASSERT_NE(etap, nullptr);
    EXPECT_FALSE(etap->SudSprBtn->isEnabled()) << "a card being viewed offers no books";
    card.EditBtnClick();
    ASSERT_EQ(card.Mode(), 2);
    db::TDataSet* stage = card.Stages();
    // In view mode the court's button was off; editing has to bring all of the stage's book
    // buttons to life.
    for (QPushButton* b :
        {etap->EtapSprBtn, etap->SudSprBtn, etap->SudFIOSprBtn, etap->ResolutionSprBtn, etap->SudResultSprBtn, etap->PrimSprBtn})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // without a court every judge is offered
    EXPECT_EQ(etap->JudgeList().size(), 3);

    // the court chosen in its book: the judges are those of that court
    struct TPick {
        // The button to press, the record to take in its book, and the caption that proves the
        // right book was opened.
        QPushButton* Button;
        int ID;
        QString Caption;
    };
    // The order matters: the court comes first, and judge 2 is one of its judges, so the second
    // pick does not change the court.
    const TPick picks[] = {
        {etap->SudSprBtn, 1, QStringLiteral("Классификатор судов")},
        {etap->SudFIOSprBtn, 2, QStringLiteral("Судьи")},
        {etap->SudResultSprBtn, 2, QStringLiteral("Шаблоны результатов судебных процессов")},
        {etap->PrimSprBtn, 5202, QStringLiteral("Шаблоны примечаний претензионно-исковой деятельности")},
    };
    for (const TPick& p : picks) {
        // Fresh for each book, so a window that did not open leaves it empty and cannot pass on
        // the caption of the one before.
        QString caption;
        OnModal<client::refbooks::TSprFrm>([&](client::refbooks::TSprFrm& w) {
            caption = w.windowTitle();
            if (w.CDS && w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(p.ID))))
                w.SelectRecord();
            else
                w.close();
        });
        // Returns only when the book has closed, so the next round starts with the choice already
        // in the stage.
        p.Button->click();
        EXPECT_EQ(caption, p.Caption);
    }
    EXPECT_EQ(stage->FieldByName(QStringLiteral("SpSud_ID")).AsInteger(), 1);
    EXPECT_EQ(stage->FieldByName(QStringLiteral("SpSudFIO_ID")).AsInteger(), 2);
    QStringList judges = etap->JudgeList();
    // Only who is in the list matters, so both sides are put in alphabetical order.
    judges.sort();
    EXPECT_EQ(judges, (QStringList {QStringLiteral("Белоусов Андрей Петрович"), QStringLiteral("Кравцова Елена Викторовна")}));
    EXPECT_EQ(stage->FieldByName(QStringLiteral("SudResult")).AsString(), QStringLiteral("В иске отказано"));
    EXPECT_EQ(
        stage->FieldByName(QStringLiteral("Prim")).AsString(), QStringLiteral("Ответчик уведомлен о дате судебного заседания"));
    // the judge of another court takes the court, and the list follows it
    etap->JudgeChosen(3);
    // Judge 3 sits in court 2, so the court changes from 1 to 2, and the list of judges shrinks to
    // the one there.
    EXPECT_EQ(stage->FieldByName(QStringLiteral("SpSud_ID")).AsInteger(), 2);
    EXPECT_EQ(etap->JudgeList(), QStringList {QStringLiteral("Гущина Ольга Ивановна")});
    card.SaveBtnClick();
    EXPECT_EQ(card.Mode(), 1) << Said().join(QStringLiteral("\n")).toStdString();
    // The court taken from the judge is stored, not only shown.
    EXPECT_EQ(Sql("select SpSud_ID || '|' || SudResult from IskEtap where ID = 1"), "2|В иске отказано");
}

// With several documents allowed, a stage has link rows, one of them marked as main, and its own
// basis field must name that same document. The cards in turn add to, reopen, empty and delete
// these links.
TEST_F(IskCardTest, WithSeveralDocumentsAStageKeepsItsLinkRowsAndTheMainOneIsItsBasis)
{
    // several documents a stage on this database only: both constants on
    {
        // The connection lives only as long as this block, so it is released before the client
        // reads the new settings.
        PgConn c = Db();
        PgExec(c.get(),
            "insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) values "
            "(6101, 1, 'UseMultiDocs', 'UseMultiDocs', 'Y', 'Y'), (6102, 1, 'UseIskMultiDocs', 'UseIskMultiDocs', 'Y', 'Y')");
    }
    // The settings were inserted past the client, so values it may have kept are dropped before a
    // card asks for them.
    client::services::ClearConstCache();
    TMainReestrPage* page = Claims(1);
    ASSERT_NE(page, nullptr);
    // Gives the stage's links as text in the order of the document IDs, such as "5201N,5202Y".
    // Without rows string_agg yields null, which coalesce turns into an empty text.
    auto links = [this](const char* ATable) {
        return Sql(std::string("select coalesce(string_agg(Docs_ID || IsOsn, ',' order by Docs_ID), '') from ") + ATable
            + " where IskEtap_ID = 1");
    };
    ASSERT_EQ(links("IskEtapDocsLink"), "5201Y") << "the demo stage's basis";
    {
        TIskCardFrm card;
        ASSERT_TRUE(card.Init(nullptr, page->CDS, -1, 1, 1, nullptr, 0, false));
        card.show();
        client::claims::T_IskEtapCardFrm* etap = card.EtapFrm;
        ASSERT_NE(etap, nullptr);
        ASSERT_TRUE(etap->MultiDocs());
        // Two separate lists: the links of the basis documents and those of the supplementary
        // document.
        ASSERT_NE(etap->IskEtapDLCDS, nullptr);
        ASSERT_NE(etap->IskEtapDOLCDS, nullptr);
        EXPECT_EQ(etap->IskEtapDLCDS->RecordCount(), 1) << "the stage's stored link";
        EXPECT_EQ(etap->DocEdit->ListSource()->DataSet(), etap->IskEtapDLCDS) << "the editor lists the links";
        EXPECT_FALSE(etap->DocEdit->DeleteButton()->isEnabled()) << "a card being viewed removes nothing";
        card.EditBtnClick();
        ASSERT_EQ(card.Mode(), 2);
        EXPECT_TRUE(etap->DocEdit->DeleteButton()->isEnabled());

        // both documents chosen, the stored basis no longer the main one: refused, the window stays and nothing
        // changes
        bool refused = false;
        OnModal<client::details::T_DocFrm>([&](client::details::T_DocFrm& w) {
            for (w.CDS_->First(); !w.CDS_->Eof(); w.CDS_->Next()) {
                // The window opens with the stored state marked: 5201 is the stage's basis and
                // main, 5202 is not.
                EXPECT_EQ(w.CDS_->FieldByName(QStringLiteral("Multi_IsOsn")).AsString(),
                    w.CDS_->FieldByName(QStringLiteral("ID")).AsInteger() == 5201 ? QStringLiteral("Y") : QStringLiteral("N"))
                    << "the stored link is marked the main one";
                // Both rows end up chosen and neither main, which is the one thing the window must
                // not accept.
                w.SetChosen(true);
                w.SetMain(false);
            }
            // A refused choice returns false and leaves the window open; both are needed, since
            // the user has to be able to correct it.
            refused = !w.ChooseBtnClick() && w.isVisible();
            // The window is still open after the refusal and is closed here so that ChoiceClick
            // can return.
            w.close();
        });
        etap->DocEdit->ChoiceClick();
        EXPECT_TRUE(refused);
        EXPECT_TRUE(Said().contains(QStringLiteral("Не выбран основной документ!")))
            << Said().join(QStringLiteral("\n")).toStdString();
        // The marks were changed only inside the window, so the stage still has its one link and
        // its old basis.
        EXPECT_EQ(etap->IskEtapDLCDS->RecordCount(), 1);
        EXPECT_EQ(card.Stages()->FieldByName(QStringLiteral("Docs_ID")).AsInteger(), 5201);

        // both chosen, the statement of claim the main one: two links, the stage's basis is the main one
        OnModal<client::details::T_DocFrm>([&](client::details::T_DocFrm& w) {
            for (w.CDS_->First(); !w.CDS_->Eof(); w.CDS_->Next())
                w.SetChosen(true);
            // Document 5201 was the stored main one. Making 5202 the main one takes the mark from
            // it, as the stored "5201N,5202Y" shows at the end.
            if (w.CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(5202))))
                w.SetMain(true);
            if (!w.ChooseBtnClick())
                w.close();
        });
        etap->DocEdit->ChoiceClick();
        EXPECT_EQ(etap->IskEtapDLCDS->RecordCount(), 2);
        // The stage's own field follows the main link and not the order in which the documents
        // were chosen.
        EXPECT_EQ(card.Stages()->FieldByName(QStringLiteral("Docs_ID")).AsInteger(), 5202);
        EXPECT_EQ(etap->DocEdit->DocsCountText(), QStringLiteral("2")) << "the badge counts the documents";
        // the supplementary document: one link of its own
        OnModal<client::details::T_DocFrm>([&](client::details::T_DocFrm& w) {
            if (w.CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(5201))))
                w.SetMain(true);
            if (!w.ChooseBtnClick())
                w.close();
        });
        // The supplementary document has its own editor, field and link table; the basis chosen
        // just before must not change through it.
        etap->DocOutEdit->ChoiceClick();
        EXPECT_EQ(card.Stages()->FieldByName(QStringLiteral("DocsOUT_ID")).AsInteger(), 5201);
        ASSERT_NO_THROW(card.SaveBtnClick()) << Said().join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(card.Mode(), 1) << Said().join(QStringLiteral("\n")).toStdString();
    }
    EXPECT_EQ(links("IskEtapDocsLink"), "5201N,5202Y");
    EXPECT_EQ(links("IskEtapDocsOutLink"), "5201Y");
    // The two fields of the stage agree with the main links in the two tables.
    EXPECT_EQ(Sql("select Docs_ID || '|' || DocsOUT_ID from IskEtap where ID = 1"), "5202|5201");

    // reopened, the stage lists its two documents; unlinking the basis takes both links, deleting the stage the rest
    {
        TIskCardFrm card;
        ASSERT_TRUE(card.Init(nullptr, page->CDS, -1, 1, 1, nullptr, 0, false));
        card.show();
        client::claims::T_IskEtapCardFrm* etap = card.EtapFrm;
        ASSERT_NE(etap, nullptr);
        EXPECT_EQ(etap->IskEtapDLCDS->RecordCount(), 2);
        card.EditBtnClick();
        ASSERT_EQ(card.Mode(), 2);
        // With false the basis documents are cleared. The supplementary document is not concerned,
        // and its link is there until the stage is deleted below.
        etap->ClearStageDocument(false);
        EXPECT_EQ(etap->IskEtapDLCDS->RecordCount(), 0);
        EXPECT_TRUE(card.Stages()->FieldByName(QStringLiteral("Docs_ID")).IsNull());
        // The number shown for the document has to go with the reference, or the stage would still
        // show a document it no longer has.
        EXPECT_TRUE(card.Stages()->FieldByName(QStringLiteral("NDoc")).IsNull());
        ASSERT_NO_THROW(card.SaveBtnClick()) << Said().join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(card.Mode(), 1) << Said().join(QStringLiteral("\n")).toStdString();
    }
    EXPECT_EQ(links("IskEtapDocsLink"), "");
    // The null is turned into a word so that the comparison can tell it from a missing row.
    EXPECT_EQ(Sql("select coalesce(Docs_ID::text, 'null') from IskEtap where ID = 1"), "null");
    {
        TIskCardFrm card;
        ASSERT_TRUE(card.Init(nullptr, page->CDS, -1, 1, 1, nullptr, 0, false));
        card.show();
        card.EditBtnClick();
        ASSERT_EQ(card.Mode(), 2);
        // The delete button removes the current stage, so the wanted one is made current first.
        ASSERT_TRUE(card.Stages()->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
        card.EtapFrm->DelStageBtn->click();
        ASSERT_NO_THROW(card.SaveBtnClick()) << Said().join(QStringLiteral("\n")).toStdString();
        EXPECT_EQ(card.Mode(), 1) << Said().join(QStringLiteral("\n")).toStdString();
    }
    EXPECT_EQ(Sql("select count(*) from IskEtap where ID = 1"), "0");
    // The link rows hang on the stage. They have to go in the same save, or they would refer to a
    // stage that is gone.
    EXPECT_EQ(links("IskEtapDocsOutLink"), "") << "the stage's supplementary link went with it";
}

// The stage form needs the link lists nested in its data set. If one is missing it must say so at
// once, not fail later while a document is being chosen.
TEST_F(IskCardTest, AStageListWithoutItsDocumentLinksIsRefused)
{
    TIskCardFrm card;
    client::claims::T_IskEtapCardFrm etap(&card);
    // A stage form set up by hand on a card that has not been initialised, so that it can be given
    // a data set of the test's choosing.
    client::TOrmelClientDataSet bare;
    bare.SetName(QStringLiteral("BareStages"));
    // The error's text is checked as well, because it names the nested data set that was not
    // found.
    try {
        etap.Init(nullptr, nullptr, 0, nullptr, 2, -1, 30, nullptr, nullptr, nullptr, &bare);
        ADD_FAILURE() << "no error";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(
            e.Message(), QStringLiteral("Не найден вложенный набор данных (IskEtapDocOsn)!\r\nОбратитесь к разработчикам!"));
    }
}

// Choosing a type in the new stage's window also works out the end from the start and the type's
// term, before anything is added to the claim.
TEST_F(IskCardTest, TheNewStageWindowTakesItsTypeFromTheBookAndProposesItsEnd)
{
    TMainReestrPage* page = Claims(1);
    ASSERT_NE(page, nullptr);
    TIskCardFrm card;
    ASSERT_TRUE(card.Init(nullptr, page->CDS, -1, 1, 1, nullptr, 0, false));
    card.show();
    card.EditBtnClick();
    ASSERT_EQ(card.Mode(), 2);
    QString hint, caption;
    int type = 0;
    double end = 0;
    OnModal<client::claims::TIskNewEtapFrm>([&](client::claims::TIskNewEtapFrm& w) {
        w.ParamsDS->Edit();
        // A fixed start and no end, so that the end read later can only come from the type that is
        // chosen.
        w.ParamsDS->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(2024, 5, 1)));
        w.ParamsDS->FieldByName(QStringLiteral("EndDat")).Clear();
        w.ParamsDS->Post();
        hint = w.EtapSprBtn->toolTip();
        // the court stage (90 days) chosen in the book
        OnModal<client::refbooks::TSprFrm>([&](client::refbooks::TSprFrm& s) {
            caption = s.windowTitle();
            if (s.CDS && s.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(3))))
                s.SelectRecord();
            else
                s.close();
        });
        // Opens the book as a second modal window on top of the first. The handler queued just
        // above runs in the book's loop, and this call returns after the choice.
        w.EtapSprBtn->click();
        type = w.ParamsDS->FieldByName(QStringLiteral("SpIskEtap_ID")).AsInteger();
        // An empty end is turned into 0, so a missing proposal fails the comparison with a plain
        // number.
        end = w.ParamsDS->FieldByName(QStringLiteral("EndDat")).IsNull()
            ? 0
            : w.ParamsDS->FieldByName(QStringLiteral("EndDat")).AsDateTime().Value();
        w.CancelBtn->click();
    });
    // The stage list's own call opens the window. It gives false here because the handler cancels
    // at the end, after reading what it needs.
    EXPECT_FALSE(card.EtapFrm->AddStage());
    EXPECT_EQ(hint, QStringLiteral("Выбрать из справочника"));
    EXPECT_EQ(caption, QStringLiteral("Классификатор этапов претензионной работы юридического отдела"));
    EXPECT_EQ(type, 3);
    // 30 days lead from 1 May to 31 May, 30 more to 30 June, and the last 30 to 30 July.
    EXPECT_EQ(end, Day(2024, 7, 30)) << "01.05.2024 and the type's 90 days";
    EXPECT_EQ(card.Stages()->RecordCount(), 1) << "cancelled: nothing added";
}

// One opener serves three kinds of card. The register number picks the kind and the ID the row, so
// claim 1 and queue card 1 must not be confused.
TEST_F(IskCardTest, TheCardOpenerShowsAClaimAQueueCardAndAnInspectionOnTheirOwnRows)
{
    // The ID to show, the register it is taken from, and the kind of card expected.
    struct Case {
        int ID, Reestr;
        const char* Card;
    } cases[] = {{1, 30, "claim"}, {1, 190, "queue card"}, {2, 198, "inspection"}};
    for (const Case& c : cases) {
        int shownID = 0, mode = 0;
        QString kind;
        // The cast is to the common base of the cards, so a card of the wrong kind is still
        // caught, reported and closed.
        QTimer::singleShot(0, [&] {
            auto* card = dynamic_cast<client::forms::TCardForm*>(QApplication::activeModalWidget());
            if (!card)
                return;
            // The kind is found from the actual class. A card of any other class leaves an empty
            // text and fails the comparison.
            kind = dynamic_cast<TIskCardFrm*>(card)                   ? QStringLiteral("claim")
                : dynamic_cast<client::claims::TCMCCardFrm*>(card)    ? QStringLiteral("queue card")
                : dynamic_cast<client::claims::TzkMainCardFrm*>(card) ? QStringLiteral("inspection")
                                                                      : QString();
            // Read from the card's own data set, which shows that the card stands on the requested
            // row and not merely that it opened.
            shownID = card->CDS ? card->CDS->FieldByName(QStringLiteral("ID")).AsInteger() : 0;
            mode = card->Mode();
            card->close();
        });
        client::services::ShowObjectCard(c.ID, c.Reestr, 1);
        EXPECT_EQ(kind, QString::fromLatin1(c.Card)) << c.Card;
        EXPECT_EQ(shownID, c.ID) << c.Card;
        // Opened this way, a card is for viewing, not for editing.
        EXPECT_EQ(mode, 1) << c.Card;
    }
    EXPECT_TRUE(Said().isEmpty()) << Said().join(QStringLiteral("\n")).toStdString();
}

// The first part adds a stage and drops it again; the second deletes the claim and looks for
// leftovers in each table that refers to it.
TEST_F(IskCardTest, ANewStageAsksForItsBasisDocumentAtOnceAndADeletedClaimTakesItsStagesLinks)
{
    // the land claim's stage with a basis link of its own
    Sql("insert into IskEtapDocsLink (ID, IskEtap_ID, Docs_ID, IsOsn) values (6102, 900001, 5201, 'Y') returning ID");
    // Makes the stage's basis field agree with the link row inserted above, as it is after a
    // regular save.
    Sql("update IskEtap set Docs_ID = 5201 where ID = 900001 returning ID");
    TMainReestrPage* page = Claims(900001);
    ASSERT_NE(page, nullptr);
    // The log would otherwise close the documents window itself; here the test wants to see it and
    // read its title.
    Boxes->CloseDocumentChoosers = false;
    {
        TIskCardFrm card;
        ASSERT_TRUE(card.Init(nullptr, page->CDS, -1, 1, 900001, nullptr, 0, false));
        card.show();
        card.EditBtnClick();
        ASSERT_EQ(card.Mode(), 2);
        // the stage is added through its window; the documents window follows at once
        QString chooser;
        // Two windows follow each other within one AddStage call, and a single shot would meet
        // only the first. The timer looks every 20 ms at what is on top and deals with whichever
        // window it finds.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* w = dynamic_cast<client::claims::TIskNewEtapFrm*>(modal)) {
                w->ParamsDS->Edit();
                w->ParamsDS->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(Day(2024, 7, 1)));
                w->ParamsDS->Post();
                w->OkBtn->click();
            } else if (auto* d = dynamic_cast<client::details::T_DocFrm*>(modal)) {
                chooser = d->windowTitle();
                // Leaves without a document. The stage has been added by then, so AddStage still
                // gives true.
                d->reject();
            }
        });
        poll.start();
        EXPECT_TRUE(card.EtapFrm->AddStage()) << Said().join(QStringLiteral("\n")).toStdString();
        // Stopped before the checks, so that it does not act on windows opened by later steps.
        poll.stop();
        EXPECT_TRUE(chooser.startsWith(QStringLiteral("Внесите/выберите документ"))) << chooser.toStdString();
        card.Stages()->CheckBrowseMode();
        EXPECT_EQ(card.Stages()->RecordCount(), 2);
        card.ExitBtnClick(); // the new stage is not kept
    }
    // deleting the claim takes its parties, its stages and their links (before, the parties' keys refused it)
    {
        // A new card on the same claim, since the first one was left without saving; it deletes
        // the claim as it is stored.
        TIskCardFrm card;
        ASSERT_TRUE(card.Init(nullptr, page->CDS, -1, 1, 900001, nullptr, 0, false));
        card.show();
        card.DelBtnClick();
    }
    EXPECT_EQ(Sql("select count(*) from Isk where ID = 900001"), "0") << Said().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(Sql("select count(*) from IskEtap where Isk_ID = 900001"), "0");
    // The three party tables are added up, so one 0 proves that all of them are empty for this
    // claim.
    EXPECT_EQ(Sql("select (select count(*) from IskPlaintiff where Isk_ID = 900001) + (select count(*) from IskRespondent "
                  "where Isk_ID = 900001) + (select count(*) from IskThirdSide where Isk_ID = 900001)"),
        "0");
    // The link is asked for by its own ID, because the stage through which it could be found is
    // gone as well.
    EXPECT_EQ(Sql("select count(*) from IskEtapDocsLink where ID = 6102"), "0");
}

// Follows one claim through its book, contract and object buttons: what is open in view mode, what
// each choice puts into the claim, and what the save finally stores.
TEST_F(IskCardTest, TheBooksTheContractAndTheObjectAreChosenFromTheirListsIntoTheClaim)
{
    TMainReestrPage* page = Claims(900001); // a plot's claim without a contract
    ASSERT_NE(page, nullptr);
    TIskCardFrm card;
    ASSERT_TRUE(card.Init(nullptr, page->CDS, -1, 1, 900001, nullptr, 0, false));
    card.show();
    // Without a contract there is no contract card to open either, so that button is off along
    // with the book buttons.
    for (QPushButton* b : {card.NameSprBtn, card.StateSprBtn, card.ResultSprBtn, card.KatSprBtn, card.ArendaBtn})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString() << ": view mode, no contract";
    EXPECT_TRUE(card.ChooseObjBtn->isEnabled()) << "the object is there to be looked at";
    EXPECT_TRUE(card.ObjCardBtn->isEnabled());

    card.EditBtnClick();
    ASSERT_EQ(card.Mode(), 2);
    // each book opens under its caption in choose mode and its choice goes into the claim
    struct Book {
        // Field is the claim's field that takes the chosen ID. It is null for the description,
        // whose book supplies text and no reference. Chosen is the record to take, and 0 means
        // that the lowest ID in the table is looked up.
        QPushButton* Button;
        const char *Caption, *Table, *Field;
        int Chosen;
    } books[] = {
        {card.NameSprBtn, "Шаблоны описаний исковых процессов", "SpIskName", nullptr, 7701},
        {card.ResultSprBtn, "Классификатор результатов исковых процессов", "SpIskResult", "SpIskResult_ID", 0},
        {card.KatSprBtn, "Категории исковых процессов", "SpIskKat", "SpIskKat_id", 2},
    };
    // By reference, so that the ID looked up for a Chosen of 0 stays in the row for the checks
    // after the choice.
    for (Book& b : books) {
        if (b.Chosen == 0)
            b.Chosen = std::stoi(Sql(std::string("select min(ID) from ") + b.Table));
        QString caption;
        StepInModal<client::refbooks::TSprFrm>([&](client::refbooks::TSprFrm& w) {
            caption = w.windowTitle();
            // Without the row there is nothing to choose, so the step ends here and the select
            // action is not triggered.
            ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(b.Chosen))));
            w.actSelect->trigger();
        });
        ASSERT_TRUE(b.Button->isEnabled());
        // Returns after the book has been closed by the step queued above.
        b.Button->click();
        EXPECT_TRUE(caption.contains(QString::fromUtf8(b.Caption))) << caption.toStdString();
        if (b.Field) {
            EXPECT_EQ(card.CDS->FieldByName(QString::fromLatin1(b.Field)).AsInteger(), b.Chosen) << b.Table;
        }
    }
    // The template's text itself has replaced the claim's description; it comes from record 7701,
    // the first book in the list.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Name")).AsString(),
        QStringLiteral("О расторжении договора аренды и освобождении помещения"));

    // without a contract the button offers the kinds; a land lease is taken with its number
    ASSERT_TRUE(card.ArendaBtn->isEnabled());
    QStringList kinds;
    for (QAction* a : card.ContractKindMenu->actions())
        kinds << a->text();
    EXPECT_EQ(kinds, (QStringList {QStringLiteral("Недвижимость"), QStringLiteral("Земля"), QStringLiteral("Прочие доходы")}));
    bool choosing = false;
    // the list opens on its register's filter window, run as it stands
    StepInModal<client::filters::TCriteriaFilterFrm>([](client::filters::TCriteriaFilterFrm& f) { f.OkFilterBtn->click(); });
    // Queued together with the filter window's step, because one menu command opens both windows
    // one after the other.
    StepInModal<client::leases::TLArSpisFrm>([&](client::leases::TLArSpisFrm& w) {
        // The OK button is there only for choosing, so it tells that the list was opened to pick a
        // contract.
        choosing = !w.OkBtn->isHidden();
        ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(700000001))));
        w.OkBtnClick();
    });
    // The second entry, "Земля", by the order of the captions compared above.
    card.ContractKindMenu->actions()[1]->trigger();
    EXPECT_TRUE(choosing);
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("arenda_id")).AsInteger(), 700000001);
    // The contract's number is shown in the claim too and has to change along with the reference.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("DogNum")).AsString(), QStringLiteral("157/2020-012"));

    // with an object the button opens the object's own list; the chosen plot brings its address
    StepInModal<client::objects::TLandSpisFrm>([&](client::objects::TLandSpisFrm& w) {
        EXPECT_EQ(w.CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 200) << "on the claim's plot";
        // The list opens narrowed to the claim's own plot; the filter is lifted so that plot 202
        // can be found.
        w.ClearFilterBtnClick();
        ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(202))));
        w.OkBtnClick();
    });
    card.ChooseObjBtn->click();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Obj_ID")).AsInteger(), 202);
    // The expected address is put together by the database's own function, so the test does not
    // repeat how an address is written.
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ObjAdr")).AsString(),
        QString::fromStdString(Sql("select core.ObjAdrStr(202, 0, 0)")));
    // the premises kind opens the premises list
    StepInModal<client::objects::TAppartSpisFrm>([&](client::objects::TAppartSpisFrm& w) {
        w.ClearFilterBtnClick();
        ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(126))));
        w.OkBtnClick();
    });
    // The first kind is premises. It replaces the plot just chosen, which shows that an object
    // already set does not tie the claim to its kind.
    card.ObjKindMenu->actions()[0]->trigger();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Obj_ID")).AsInteger(), 126);

    card.SaveBtnClick();
    EXPECT_EQ(card.Mode(), 1) << Said().join(QStringLiteral("\n")).toStdString();
    // All the choices together as stored: the contract, the last object chosen, the category and
    // the description. A field left null would make the whole joined text null and fail the
    // comparison.
    EXPECT_EQ(Sql("select Arenda_ID || '|' || Obj_ID || '|' || SpIskKat_ID || '|' || Name from Isk where ID = 900001"),
        "700000001|126|2|О расторжении договора аренды и освобождении помещения");
    // with a contract, in view mode, the button opens the contract's card
    EXPECT_TRUE(card.ArendaBtn->isEnabled());
    // Back in view mode the book buttons are off again, while the contract's button stays on
    // because there is now a contract to show.
    EXPECT_FALSE(card.NameSprBtn->isEnabled());
}
