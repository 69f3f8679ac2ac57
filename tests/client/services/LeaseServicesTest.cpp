/*
 * Runs the lease card services on rows held in memory and checks both the rows they leave behind
 * and the messages they raise. Each test builds its datasets, hands raw pointers to them to a
 * StandInCard or straight to the service, makes the call and reads the rows back. The datasets
 * stay owned by the test, so they have to outlive the calls made through the card. Questions,
 * Infos and Warnings gather what the user would have seen, and Answers holds the replies to give.
 */
#include "client/services/leases/LeaseServices.h"
#include "CheckFixtures.h"
#include "ServicesFixture.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "core/OrmelError.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class LeaseServicesTest : public LocalServicesFixture {
protected:
    void TearDown() override
    {
        // The service windows go while the base fixture is still set up, so the base's TearDown
        // comes last.
        UnregisterServiceWindows();
        LocalServicesFixture::TearDown();
    }
    OpenCardsReset FReset;
};

TEST_F(LeaseServicesTest, OperationTypesFollowTheContractType)
{
    auto acc = MakeRows({"ID:i", "SpUNPType_ID:i", "Subj_ID:i"}, {{I(1), I(10), I(1)}, {I(2), I(20), I(1)}, {I(3), I(1), I(1)}});
    StandInCard card;
    card.Accruals = acc.get();
    MoveFinOperOnDogTypeChange(148, 128, &card); // both of the "ФИ" group, its operations there already
    EXPECT_TRUE(Questions.isEmpty());

    auto ap = MakeRows({"ID:i", "SpUNPType_ID:i"},
        {{I(1), I(11)}, {I(2), I(21)}, {I(3), I(22)}, {I(4), I(111)}, {I(5), I(112)}, {I(6), I(12)}, {I(7), I(1)}});
    card.Accruals = ap.get();
    // The cursor stands on the third row, yet the two rows before it must change too: the move has
    // to walk the whole dataset, not go on from the current row.
    ap->SetRecNo(3);
    MoveFinOperOnDogTypeChange(128, 115, &card);
    // One question covers all seven rows. No reply was queued and the rows below do change, so the
    // fixture's default reply is a yes.
    EXPECT_EQ(Questions, QStringList {QStringLiteral("Перенести финансовые операции (начисления и оплаты) с АП на ФИ?")});
    std::vector<int> types;
    for (ap->First(); !ap->Eof(); ap->Next())
        types.push_back(ap->FieldByName(QStringLiteral("SpUNPType_ID")).AsInteger());
    // Five types have a counterpart: 11 becomes 10, 21 becomes 20, 22 becomes 23, 111 becomes 110
    // and 112 becomes 113. Types 12 and 1 have none in this move and stay.
    EXPECT_EQ(types, (std::vector<int> {10, 20, 23, 110, 113, 12, 1}));
    EXPECT_EQ(Infos, QStringList {QStringLiteral("Необходимо пересчитать пени/проценты по упущенной выгоде!")});
    EXPECT_TRUE(CheckSettings().CheckNeedRecalcPenja);

    // "Нет" leaves them
    Questions.clear();
    Answers = {2};
    MoveFinOperOnDogTypeChange(115, 128, &card);
    EXPECT_EQ(Questions.size(), 1);
    ap->First();
    EXPECT_EQ(ap->FieldByName(QStringLiteral("SpUNPType_ID")).AsInteger(), 10);
}

TEST_F(LeaseServicesTest, TestatorRowsGoToTheFirstHeir)
{
    // ID, Subj_ID, SpSubjType_ID, IsTestator, BegDat, EndDat, ArName
    auto subj = MakeRows({"ID:i", "Subj_ID:i", "SpSubjType_ID:i", "IsTestator:s", "BegDat:d", "EndDat:d", "ArName:s"},
        {{I(1), I(300), I(20), S("Y"), D(2020, 1, 1), D(2022, 6, 30), S("Наследодатель")},
            {I(2), I(302), I(1), S("N"), D(2022, 9, 1), N(), S("Позже")},
            {I(3), I(301), I(10), S("N"), D(2022, 7, 1), N(), S("Первый")}});
    auto acc = MakeRows({"ID:i", "Subj_ID:i", "FullName:s"}, {{I(1), I(300), S("Наследодатель")}, {I(2), I(303), S("Другой")}});
    StandInCard card;
    card.Subjects = subj.get();
    card.Accruals = acc.get();
    // The current subject row says whose financial rows are moved, so it must be the testator's.
    subj->First();
    MoveTestatorFinInfo(&card);
    // Subject 301 is stored after 302 but starts on 1 July 2022, the day after the testator's end,
    // while 302 starts on 1 September. The order of the rows does not decide.
    EXPECT_EQ(Questions,
        QStringList {
            QStringLiteral("Финансовая информация будет перенесена на субъекта \"Первый\"!\r\n\r\nВыполнить операцию?")});
    acc->First();
    EXPECT_EQ(acc->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 301);
    EXPECT_EQ(acc->FieldByName(QStringLiteral("FullName")).AsString(), QStringLiteral("Первый"));
    acc->Next();
    EXPECT_EQ(acc->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 303);
    EXPECT_EQ(Infos, QStringList {QStringLiteral("Финансовая информация перенесена!")});
    // The subjects' cursor is back on the testator after the move. The Next below relies on this
    // to land on a row that is no testator.
    EXPECT_EQ(subj->FieldByName(QStringLiteral("ID")).AsInteger(), 1);

    subj->Next();
    MoveTestatorFinInfo(&card);
    EXPECT_EQ(Warnings, QStringList {QStringLiteral("Данный субъект не является наследодателем!")});
    StandInCard objectCard;
    objectCard.Class = TCardClass::AppartCard;
    // A card of another class throws, while a wrong subject row on a lease card only warns.
    EXPECT_THROW(MoveTestatorFinInfo(&objectCard), EOrmelError);
}

TEST_F(LeaseServicesTest, LocksCardsAndShares)
{
    const TDateTime today = TDateTime::Today();
    auto locks = MakeRows({"ID:i", "BegDat:d", "EndDat:d", "SpCardLockReason_ID:i"},
        {{I(1), D(2020, 1, 1), Variant(TDateTime(today.Value() - 1)), I(4)}});
    TCardLockState s = ComputeCardLockState(locks.get(), today);
    // The only lock ended yesterday, so the answer is "N", and its start and reason are not
    // reported.
    EXPECT_EQ(s.Locked, QStringLiteral("N"));
    EXPECT_TRUE(s.BegDat.IsNull());
    EXPECT_TRUE(s.Reason.IsNull());
    // A null EndDat means the lock is still running. Its reason, 5, is the one returned, not the 4
    // of the ended lock.
    locks->AppendRecord({I(2), D(2021, 1, 1), N(), I(5)});
    s = ComputeCardLockState(locks.get(), today);
    EXPECT_EQ(s.Locked, QStringLiteral("Y"));
    EXPECT_EQ(s.Reason.AsInteger(), 5);

    // the created cards open through the program's windows (tests/client/shell/ObjectCardOpenersTest.cpp); a list
    // that is not of integers opens nothing
    EXPECT_THROW(ShowCreatedNPCards(154, QStringLiteral("15,1) or (1=1")), EOrmelError);

    auto shares = MakeRows({"ID:i", "Obj_ID:i", "Dolja_Up:f", "BegDat:d", "EndDat:d"},
        {{I(1), I(7), Variant(1.0), N(), N()}, {I(2), I(7), Variant(1.0), N(), N()}, {I(3), I(8), Variant(0.0), N(), N()},
            {I(4), I(9), Variant(1.0), D(2000, 1, 1), D(2001, 1, 1)}, {I(5), N(), Variant(1.0), N(), N()}});
    // Object 7 has two running shares but counts once. Object 8 has a zero share, object 9's share
    // ended in 2001, and the last row names no object.
    EXPECT_EQ(CountActiveDoljaObjects(shares.get()), 1);

    SetLiquidatedSubjTypeID(20);
    auto subj = MakeRows({"ID:i", "IsTestator:s", "IsAssignDatAsEndDat:s"}, {{I(1), S("Y"), S("N")}});
    SetArSubjTestatorFlags(subj.get(), 1);
    EXPECT_EQ(subj->FieldByName(QStringLiteral("IsTestator")).AsString(), QStringLiteral("N"));
    SetArSubjTestatorFlags(subj.get(), 20);
    EXPECT_EQ(subj->FieldByName(QStringLiteral("IsTestator")).AsString(), QStringLiteral("Y"));
    // Three outcomes in all: type 1 gave "N", the liquidated type 20 gave "Y", and type 10 clears
    // the flag.
    SetArSubjTestatorFlags(subj.get(), 10);
    EXPECT_TRUE(subj->FieldByName(QStringLiteral("IsTestator")).IsNull());
    SetLiquidatedSubjTypeID(0);
    SetArSubjTestatorFlags(subj.get(), 1);
    EXPECT_TRUE(subj->FieldByName(QStringLiteral("IsTestator")).IsNull()); // nothing while the type is unknown
    // The type ID is kept outside the datasets and would otherwise carry over into later tests.
    SetLiquidatedSubjTypeID(-1);
}
