// Reads sent ahead together over a real ormhost on the demo database: each is taken by the same read asked
// later, in any order and past calls made meanwhile, with the rows as they were at its sending; a read asked
// with other parameters, and the same read asked again, go to the server; reads not taken leave the connection
// answering in order. A lease card's opening sends its layouts, whether its register's contracts are claims,
// its kind's pages, its contract's schemes, its claims mark and its scheme's credit mark together; the register
// sends the reads of the contract's row before the card is made, and the opening takes them. A call sent with no
// one waiting is done before the next call is answered.
#include "MainWindowFixture.h"
#include "client/forms/FieldValues.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArendaCardForm.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/data/CardLayoutReads.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/OrmelPageControl.h"

#include <QElapsedTimer>
#include <QThread>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

class ReadsAheadTest : public MainWindowBaseTest {
protected:
    static services::TSqlRead CountOfUnits()
    {
        return {QStringLiteral("select count(*) from SpEdIzm where Name like :N"),
            {{QStringLiteral("N"), Variant(QStringLiteral("Ед. %"))}}};
    }
    static services::TSqlRead Value(int AValue)
    {
        return {QStringLiteral("select :V as V"), {{QStringLiteral("V"), Variant(int32_t(AValue))}}};
    }
    static int FirstInt(const services::TSqlRead& ARead)
    {
        auto rows = services::ReadRows(ARead);
        return rows->IsEmpty() ? -1 : rows->Fields()[0]->AsInteger();
    }
    void AddUnit(int AID)
    {
        PgConn c = Db();
        PgExec(c.get(),
            "insert into SpEdIzm (ID, Name, FullName) values (" + std::to_string(AID) + ", 'Ед. " + std::to_string(AID)
                + "', 'Единица " + std::to_string(AID) + "')");
    }
    int Taken() { return Svc().Broker().ReadsAheadTaken(); }
    // the register's list on demo contract 1, as the contract list reads it
    static std::unique_ptr<db::TDataSet> ContractOne(const services::TReestrMenuItem* AItem)
    {
        std::unique_ptr<db::TDataSet> list = services::GetNewReestrDataSet(5);
        QString text;
        services::TReestrFilterOptions options;
        options.WhereSQL = QStringLiteral("M.ID = 1");
        EXPECT_TRUE(AItem && services::ApplyReestrMenuFilter(AItem, list.get(), text, options));
        EXPECT_EQ(list->RecordCount(), 1);
        return list;
    }
};

} // namespace

TEST_F(ReadsAheadTest, EachReadAheadIsTakenOnceByTheSameReadWithTheRowsAtItsSending)
{
    FirstInt(Value(0)); // the session's copy the reads go on
    const int before = FirstInt(CountOfUnits());
    const int taken = Taken();
    {
        const services::TReadsAhead ahead({CountOfUnits(), Value(7), Value(8)});
        ASSERT_EQ(ahead.Sent(), 3u);
        AddUnit(990001);
        // a read not sent ahead goes to the server meanwhile and gets its own answer: the row is there
        EXPECT_EQ(FirstInt({QStringLiteral("select count(*) from SpEdIzm where ID = 990001"), {}}), 1);
        // taken out of their order; other parameters are another read
        EXPECT_EQ(FirstInt(Value(8)), 8);
        EXPECT_EQ(FirstInt(Value(9)), 9);
        EXPECT_EQ(FirstInt(CountOfUnits()), before) << "the answer is the rows at the sending";
        EXPECT_EQ(FirstInt(CountOfUnits()), before + 1) << "the same read again asks the server";
        EXPECT_EQ(Taken(), taken + 2);
    }
    // the one not taken is dropped when it comes: the calls after it get their own answers
    for (int i = 10; i < 14; ++i)
        EXPECT_EQ(FirstInt(Value(i)), i);
    EXPECT_EQ(FirstInt(Value(7)), 7);
    EXPECT_EQ(Taken(), taken + 2);
}

TEST_F(ReadsAheadTest, ReadsAheadNotTakenLeaveTheConnectionAnsweringInOrder)
{
    FirstInt(Value(0));
    const int taken = Taken();
    {
        std::vector<services::TSqlRead> reads;
        for (int i = 0; i < 20; ++i)
            reads.push_back(Value(100 + i));
        const services::TReadsAhead ahead(reads);
        EXPECT_EQ(ahead.Sent(), 16u) << "as many as the connection keeps ahead";
        EXPECT_EQ(FirstInt(Value(105)), 105);
        EXPECT_EQ(FirstInt(Value(119)), 119) << "one not sent is asked when needed";
    }
    EXPECT_EQ(Taken(), taken + 1);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(FirstInt(Value(200 + i)), 200 + i);
    EXPECT_EQ(services::GetSQLStr(QStringLiteral("select 'после'")), QStringLiteral("после"));
}

// Datasets not open yet, as a pass opening its reference books sends them: each opening takes the rows of
// its read sent ahead, as they were at the sending; an open one is not sent again.
TEST_F(ReadsAheadTest, DataSetsNotOpenYetAreOpenedFromTheirReadsSentTogether)
{
    const std::vector<db::TClientDataSet*> books
        = services::RefBookDataSets({QStringLiteral("SpEdIzmCDS"), QStringLiteral("SpGorodCDS"), QStringLiteral("SpRaiCDS")});
    ASSERT_EQ(books.size(), 3u);
    for (db::TClientDataSet* b : books) {
        ASSERT_NE(b, nullptr);
        b->Close();
    }
    books[0]->Open();
    const int units = books[0]->RecordCount();
    books[0]->Close();
    books[2]->Open();
    const int rai = books[2]->RecordCount();
    const int taken = Taken();
    {
        const services::TReadsAhead ahead(books);
        EXPECT_EQ(ahead.Sent(), 2u) << "the open book is not read again";
        AddUnit(990002);
        for (db::TClientDataSet* b : books)
            if (!b->Active())
                b->Open();
        EXPECT_EQ(Taken(), taken + 2);
        EXPECT_EQ(books[0]->RecordCount(), units) << "the rows at the sending";
        EXPECT_GT(books[1]->RecordCount(), 0);
        EXPECT_EQ(books[2]->RecordCount(), rai);
    }
    books[0]->Close();
    books[0]->Open();
    EXPECT_EQ(books[0]->RecordCount(), units + 1) << "opened again, it asks the server";
    EXPECT_EQ(Taken(), taken + 2);
    EXPECT_EQ(services::GetSQLStr(QStringLiteral("select 'после'")), QStringLiteral("после"));
}

// Reads ahead left untaken while the window turns its loop (which reads their answers into the socket's
// buffer) do not hold the next call until its time-out.
TEST_F(ReadsAheadTest, ReadsAheadLeftWhileTheLoopTurnsDoNotHoldTheNextCall)
{
    FDM->CurrentConnection()->SetTimeoutMs(8000);
    LogInAs(3, QStringLiteral("ivanova"));
    FirstInt(Value(0));
    {
        const services::TReadsAhead ahead({Value(41), Value(42), Value(43)});
        ASSERT_EQ(ahead.Sent(), 3u);
        EXPECT_EQ(FirstInt(Value(41)), 41);
    }
    QElapsedTimer turns;
    turns.start();
    while (turns.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    QElapsedTimer call;
    call.start();
    EXPECT_EQ(FirstInt(Value(44)), 44);
    EXPECT_LT(call.elapsed(), 4000) << "the answers left were here: the call waited for its time-out";
}

// The log of an opening goes without its answer: the server has written it when it answers the next call, and
// a call it refuses so sent leaves the calls after it their own answers.
TEST_F(ReadsAheadTest, ACallSentUnansweredIsDoneBeforeTheNextCallIsAnswered)
{
    FirstInt(Value(0));
    const services::TSqlRead logged {
        QStringLiteral("select count(*) from UserOper where Key_ID = 990002 and Tables = 'ahead'"), {}};
    const int before = FirstInt(logged);
    const auto row = services::ReadRows(QStringLiteral("select 990002 as ID, 2 as SpState_ID"));
    services::SendDataSetUserOper(row.get(), 0, 0, 0, QStringLiteral("ahead"));
    EXPECT_EQ(FirstInt(logged), before + 1);
    const VariantArray refused {Variant(QStringLiteral("no key")), Variant(int32_t(0)), Variant(int32_t(0)), Variant(int32_t(0)),
        Variant(QStringLiteral("refused")), Variant(int32_t(0)), Variant(int32_t(0)), Variant(int32_t(0))};
    ASSERT_TRUE(Svc().AppServer().InvokeUnanswered(rpc::TRequestKind::Call, QStringLiteral("WriteUserOper"), refused));
    for (int i = 50; i < 53; ++i)
        EXPECT_EQ(FirstInt(Value(i)), i);
    EXPECT_EQ(FirstInt({QStringLiteral("select count(*) from UserOper where Tables = 'refused'"), {}}), 0);
}

// A connection made anew (another log-in) keeps nothing of the reads sent on the one before.
TEST_F(ReadsAheadTest, ReadsSentBeforeANewConnectionAreAskedAgainOnIt)
{
    FirstInt(Value(0));
    const int taken = Taken();
    const services::TReadsAhead ahead({Value(31), Value(32)});
    ASSERT_EQ(ahead.Sent(), 2u);
    LogInAs(3, QStringLiteral("ivanova"));
    EXPECT_EQ(FirstInt(Value(32)), 32);
    EXPECT_EQ(FirstInt(Value(31)), 31);
    EXPECT_EQ(Taken(), taken);
}

// The opening of a lease card from its register, as the contract list opens it: the reads of the contract's row
// go before the card is made, and the card's opening takes every one, its own sending of them joining them. A new
// contract's register is settled as its card opens: nothing goes before it.
TEST_F(ReadsAheadTest, ALeaseCardsOpeningTakesItsLayoutsKindAndClaimsMarkFromReadsSentTogether)
{
    InstallWindowHooks();
    TMain main(*FDM);
    MessageLog messages;
    const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("sArenda"));
    std::unique_ptr<db::TDataSet> list = ContractOne(item);
    EXPECT_EQ(services::SendReadsBeforeMaking(QStringLiteral("TArendaCardFrm"), list.get(), 0, item->ID, 3), nullptr);
    EXPECT_EQ(services::SendReadsBeforeMaking(QStringLiteral("TCardFrm"), list.get(), 0, item->ID, 1), nullptr);
    const int taken = Taken(), joined = Svc().Broker().ReadsAheadJoined();
    const auto early = services::SendReadsBeforeMaking(
        QStringLiteral("TArendaCardFrm"), list.get(), services::GetDataSetReestrID(list.get(), 0), item->ID, 1);
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->Sent(), 6u) << "the page and panel layouts, the register's claim mark, the kind's pages, the claims "
                                    "mark and the scheme's credit mark";
    leases::TArendaCardFrm card;
    ASSERT_TRUE(card.FirstInit(list.get(), item->ID, 1, true, nullptr));
    card.show();
    ASSERT_NE(card.ArCardFrm, nullptr);
    EXPECT_EQ(forms::IntOf(card.ArCardFrm->CDS, "ID"), 1);
    EXPECT_GE(Taken() - taken, 7) << "the page and panel layouts, the register's claim mark, the kind's pages, the "
                                     "contract's schemes, the claims mark and the credit mark";
    EXPECT_EQ(early->Untaken(), 0u);
    EXPECT_EQ(Svc().Broker().ReadsAheadJoined() - joined, 6);
    EXPECT_TRUE(card.ArCardFrm->PageControl->isTabVisible(card.ArCardFrm->PageControl->indexOf(card.ArCardFrm->ArSubjTab)));
    db::TDataSet* schemes = card.ArCardFrm->DataSet(QStringLiteral("UNPThremeCDS"));
    ASSERT_NE(schemes, nullptr);
    EXPECT_TRUE(schemes->Active());
    EXPECT_FALSE(schemes->IsEmpty()) << "the demo contract's scheme";
    EXPECT_EQ(card.ArCardFrm->windowTitle(), QStringLiteral("Карточка договора"));
    card.close();
}

// The main window's register opens a contract's card with the reads of its row sent before it.
TEST_F(ReadsAheadTest, TheRegisterOfLeasesSendsTheReadsOfTheRowBeforeTheCard)
{
    InstallWindowHooks();
    TMain main(*FDM);
    MessageLog messages;
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    QTreeWidgetItem* node = page->FindNode(10);
    ASSERT_NE(node, nullptr) << "the register of property leases";
    page->InitReestrMenuNode(node);
    ASSERT_TRUE(page->CDS && page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    const int joined = Svc().Broker().ReadsAheadJoined();
    int joinedWhenShown = -1, id = 0;
    StepInModal<leases::TArendaCardFrm>([&](leases::TArendaCardFrm& ABlock) {
        joinedWhenShown = Svc().Broker().ReadsAheadJoined() - joined;
        id = ABlock.ArCardFrm ? forms::IntOf(ABlock.ArCardFrm->CDS, "ID") : 0;
        ABlock.close();
    });
    page->ShowCard(1);
    CancelPendingSteps();
    EXPECT_EQ(id, 1);
    EXPECT_EQ(joinedWhenShown, 6) << "the card's opening joined the six reads of its row the register sent";
}

// A register whose contracts are claims names its card so: the mark read with the opening's reads.
TEST_F(ReadsAheadTest, ALeaseCardOfAClaimsRegisterIsNamedAClaim)
{
    InstallWindowHooks();
    TMain main(*FDM);
    MessageLog messages;
    const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("sArenda"));
    ASSERT_NE(item, nullptr);
    {
        PgConn c = Db();
        PgExec(c.get(), "update SpArDogType set IsPretension = 'Y' where ID = (select SpArDogType_ID from Arenda where ID = 1)");
    }
    std::unique_ptr<db::TDataSet> list = ContractOne(item);
    leases::TArendaCardFrm card;
    ASSERT_TRUE(card.FirstInit(list.get(), item->ID, 1, true, nullptr));
    card.show();
    ASSERT_NE(card.ArCardFrm, nullptr);
    EXPECT_EQ(card.ArCardFrm->windowTitle(), QStringLiteral("Карточка претензии"));
    EXPECT_EQ(card.ArCardFrm->Value(QStringLiteral("DocNameRod")).AsString(), QStringLiteral("претензии"));
    card.close();
}
