// The contract members over the database: numbers drawn for the session's user, freed ordinals,
// the next agreement's number; chains closed, groups joined and left, the previous contract ended;
// and names of tables and columns from the client refused before anything runs.
#include "LeaseModule.h"

using namespace ormel;
using namespace ormel::test;

namespace {

// Contract 9501 with agreements 9502 and 9503 (numbers 1, 2, 10 with 9504); 9510 and 9511 form one
// group with 9501; 9520 continues 9501. Category 9001 numbers by the user's name.
constexpr const char* kFixture = R"(
    insert into SpDogTypeCategoryNum (ID, Name) values (9001, 'n1');
    insert into SpDogTypeCategory (ID, Name, NTemplate, SpDogTypeCategoryNum_ID) values
      (9001, 'c1', '[ИмяПользователя]-[Н(3)]', 9001), (9002, 'c2', '[ДатаДоговора]/[Н]', 9001);
    insert into SpArDogType (ID, Name, SpDogTypeCategory_ID) values (901, 't1', 9001), (902, 't2', 9002);
    insert into SpLArDogType (ID, Name, Val) values (908, 'l8', 40);
    insert into Arenda (ID, Main_ID, Parent_ID, IsDopSogl, Group_ID, SpArDogType_ID, SpArType_ID, DogNum, SpState_ID,
                        EndDat, FactEndDat, EndReason, IsClosed, PredArenda_ID) values
      (9501, 9501, null, 0, 9501, 901, 3, 'A', 2, null, null, null, 'N', null),
      (9502, 9501, 9501, 1, 9501, 901, 3, '1', 2, null, null, null, 'N', null),
      (9503, 9501, 9501, 1, 9501, 901, 3, '2', 2, null, null, null, 'N', null),
      (9504, 9501, 9501, 1, 9501, 901, 3, '10', 2, null, null, null, 'N', null),
      (9510, 9510, null, 0, 9501, 902, 3, 'B', 2, null, null, null, 'N', null),
      (9511, 9511, null, 0, 9501, 902, 3, 'C', 2, null, null, null, 'N', null),
      (9520, 9520, null, 0, 9520, 902, 3, 'D', 2, '2020-01-01', null, 'old', 'N', 9501),
      (9530, 9530, 9530, 1, 9530, 902, 3, 'x', 2, null, null, null, 'N', null);
    insert into aTable (ID, Name) select 99001, 'Arenda' where not exists (select 1 from aTable where lower(Name) = 'arenda');
    insert into aField (ID, Table_ID, Name)
      select 99000 + n, (select ID from aTable where lower(Name) = 'arenda'), f
        from unnest(array['IsClosed', 'Group_ID', 'SpState_ID', 'EndDat', 'FactEndDat', 'EndReason']) with ordinality as x(f, n)
       where not exists (select 1 from aField a where a.Table_ID = (select ID from aTable where lower(Name) = 'arenda')
                                                  and lower(a.Name) = lower(f));
)";

// Loads the contract rows before each test and offers two readers that flatten the audit and
// operation logs into one string, so a single comparison checks which rows were written, in what
// order and by whom.
class LeaseContractMembers : public LeaseModule {
protected:
    void SetUp() override
    {
        LeaseModule::SetUp();
        Sql(kFixture);
    }
    // Builds "record:old>new:user" for one column, ordered by audit ID and joined by spaces, with
    // '-' for a null value. Closing 9501 as user 1 gives "9501:N>Y:1". A column name unknown to
    // aField also yields an empty string, which is why the fixture registers the columns it
    // checks. The ID range keeps records of other data out.
    std::string Audit(const char* AField)
    {
        return V(
            std::string("select coalesce(string_agg(a.Rec_ID || ':' || coalesce(a.OldVal, '-') || '>' || coalesce(a.NewVal, '-')"
                        " || ':' || a.User_ID, ' ' order by a.ID), '') from AUDIT a join aField f on f.ID = a.Field_ID"
                        " where lower(f.Name) = lower('")
            + AField + "') and a.Rec_ID between 9500 and 9599");
    }
    // The same idea for UserOper: "key:operation:text:user", with '-' for nulls and an empty
    // string when nothing was logged. The filter is on Key_ID, so operations logged under an
    // object's ID, such as 9701, do not show here.
    std::string UserOpers()
    {
        return V("select coalesce(string_agg(Key_ID || ':' || coalesce(Oper_ID::text, '-') || ':' || coalesce(Tables, '-')"
                 " || ':' || User_ID, ' ' order by ID), '') from UserOper where Key_ID between 9500 and 9599");
    }
};

} // namespace

TEST_F(LeaseContractMembers, ANumberIsDrawnForTheSessionsUserAndItsOrdinalFreedOnce)
{
    // The expected name comes from the database, since the number template of category 9001 starts
    // with the user's name; trimming matches the form in which it enters the number.
    const std::string admin = V("select trim(Name) from AdmUsers where ID = 1");
    // the client names user 950: the number, the hole and the lock are the session's user's
    rpc::TRpcAnswer a = Call("GetDogTypeCategoryNumber",
        {Variant(9501), Variant(950), Variant(QString()), Variant(0), Variant(0), Variant(0), Variant(0), Variant(QString())});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 0);
    // Contract 9501 has type 901 and so category 9001 with the template
    // '[ИмяПользователя]-[Н(3)]'. The first ordinal, 1, is padded to three digits, giving the name
    // followed by "-001". The bare ordinal comes back separately in OutArgs[1].
    EXPECT_EQ(a.OutArgs[0].AsString().toStdString(), admin + "-001");
    EXPECT_EQ(a.OutArgs[1].AsInteger(), 1);
    EXPECT_EQ(a.OutArgs[2].AsInteger(), 9001);
    // The counter's ID is not in the fixture, so it is taken from the answer; the hole, the lock
    // and the later release are all addressed by it.
    const int counter = a.OutArgs[3].AsInteger();
    // A drawn number is kept as a hole until the contract is saved, together with a lock whose
    // name joins the counter and the ordinal. Both must belong to user 1, although the client sent
    // 950.
    EXPECT_EQ(V("select User_ID from DogTypeCategoryNumHole where SimpleNumber = 1 and SpDogTypeCategoryNumCounter_ID = "
                  + std::to_string(counter)),
        "1");
    EXPECT_EQ(
        V("select User_ID from ObjectLock where Object = 'DogTypeCategorySimpleNumber-" + std::to_string(counter) + "-1'"), "1");
    // a refusal comes back as its result code and text
    a = Call("GetDogTypeCategoryNumber",
        {Variant(9510), Variant(1), Variant(QString()), Variant(0), Variant(0), Variant(0), Variant(0), Variant(QString())});
    // Contract 9510 uses category 9002, whose template needs the contract date, and the fixture
    // sets none. The call itself succeeds; the refusal is -1 in the result, repeated in
    // OutArgs[4], with the reason in OutArgs[5].
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), -1);
    EXPECT_EQ(a.OutArgs[4].AsInteger(), -1);
    EXPECT_EQ(a.OutArgs[5].AsString(), QStringLiteral("Не указана дата договора!"));

    // saved: the lock goes with the hole; freed again after a delete, recorded once
    EXPECT_EQ(Call("RemoveDogTypeCategoryNumLock", {Variant(counter), Variant(1), Variant(1)}).Result.AsInteger(), 0);
    // The pattern covers the locks of every counter, so the refused draw for 9510 must not have
    // left one behind either.
    EXPECT_EQ(V("select count(*) from ObjectLock where Object like 'DogTypeCategorySimpleNumber-%'"), "0");
    // The same ordinal is freed twice. The second call has to succeed quietly as well, because the
    // count below allows a single hole for this counter.
    for (int i = 0; i < 2; ++i) {
        a = Call("AddDogTypeCategoryNumHole", {Variant(counter), Variant(1), Variant(QStringLiteral("x"))});
        ASSERT_TRUE(a.Ok) << a.Error.toStdString();
        EXPECT_EQ(a.Result.AsInteger(), 0);
        EXPECT_EQ(a.OutArgs[0].AsString(), QString());
    }
    // Reads as count and user: one hole, owned by user 1.
    EXPECT_EQ(V("select count(*) || ':' || min(User_ID) from DogTypeCategoryNumHole where SpDogTypeCategoryNumCounter_ID = "
                  + std::to_string(counter)),
        "1:1");
}

TEST_F(LeaseContractMembers, CountersAndTheNextAgreementsNumber)
{
    // the counter is raised past a number this session drew, never below what it stands at
    EXPECT_EQ(Call("GetGenLArValueFunc", {Variant(908)}).Result.AsInteger(), 41);
    // The counter starts at 40 and the draw above made it 41. Raising to 50 takes effect, while 45
    // is lower than the current value and is ignored without an error, so numbers already given
    // out are not drawn again.
    EXPECT_EQ(Call("SetMaxLArValueFunc", {Variant(908), Variant(50)}).Result.AsInteger(), 0);
    EXPECT_EQ(Call("SetMaxLArValueFunc", {Variant(908), Variant(45)}).Result.AsInteger(), 0);
    EXPECT_EQ(V("select Val from SpLArDogType where ID = 908"), "50");
    // The next draw continues from 50 and gives 51. Handing 51 back, the value just drawn, returns
    // the counter to 50.
    EXPECT_EQ(Call("GetGenLArValueFunc", {Variant(908)}).Result.AsInteger(), 51);
    EXPECT_EQ(Call("DecrementLArValueFunc", {Variant(908), Variant(51)}).Result.AsInteger(), 0);
    EXPECT_EQ(V("select Val from SpLArDogType where ID = 908"), "50");

    // The agreements are numbered '1', '2' and '10', stored as text. They must be compared as
    // numbers: 10 is the greatest and the next is 11, whereas text order would put '2' last and
    // give 3.
    EXPECT_EQ(Call("GetNextDSNum", {Variant(9501)}).Result.AsInteger(), 11);
    // Contract 9510 has no agreements, so numbering begins at 1.
    EXPECT_EQ(Call("GetNextDSNum", {Variant(9510)}).Result.AsInteger(), 1);
    EXPECT_FALSE(Call("GetNextDSNum", {Variant(9530)}).Ok); // a number that is no integer
}

// The steps build on each other: the join of 9520 relies on the group of 9510, and the operation
// count near the end sums up the group calls before it. Moving a step changes the expected logs.
TEST_F(LeaseContractMembers, ClosingAChainGroupsAndEndingThePreviousContract)
{
    rpc::TRpcAnswer a = Call("CloseDog", {Variant(9501)});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 1);
    // Closing works on the whole chain through Main_ID: the main contract and its three agreements
    // all turn to 'Y'. The logs are narrower, with one audit entry and one operation, both under
    // the main contract 9501.
    EXPECT_EQ(
        V("select string_agg(ID || IsClosed, ',' order by ID) from Arenda where Main_ID = 9501"), "9501Y,9502Y,9503Y,9504Y");
    EXPECT_EQ(Audit("IsClosed"), "9501:N>Y:1");
    EXPECT_EQ(UserOpers(), "9501:0:\"Закрытие\" договора:1");

    // into a group it is already in: nothing is written
    a = Call("InGroupDog", {Variant(QStringLiteral("Arenda")), Variant(9501), Variant(9510), Variant(0), Variant(QString())});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 0);
    // The group is returned even though nothing changed: 9501 and 9510 share group 9501 from the
    // start, and the empty audit confirms that no update was recorded.
    EXPECT_EQ(a.OutArgs[0].AsInteger(), 9501);
    EXPECT_EQ(Audit("Group_ID"), "");
    a = Call("InGroupDog", {Variant(QStringLiteral("Arenda")), Variant(9520), Variant(999), Variant(0), Variant(QString())});
    // An unknown target is a refusal inside a normal answer, with -1 in the result and the reason
    // in OutArgs[1].
    EXPECT_EQ(a.Result.AsInteger(), -1);
    EXPECT_EQ(a.OutArgs[1].AsString(), QStringLiteral("Договор с кодом 999 в базе не найден!"));
    // 9520 joins the group of 9510
    a = Call("InGroupDog", {Variant(QStringLiteral("Arenda")), Variant(9520), Variant(9510), Variant(0), Variant(QString())});
    EXPECT_EQ(a.Result.AsInteger(), 0) << a.OutArgs[1].AsString().toStdString();
    // The joining contract takes over the target's Group_ID and not the target's own ID: 9510
    // belongs to group 9501, so 9520 ends up in 9501.
    EXPECT_EQ(V("select Group_ID from Arenda where ID = 9520"), "9501");
    EXPECT_EQ(Audit("Group_ID"), "9520:9520>9501:1");

    // a chain alone in its group has nothing to leave
    a = Call("OutGroupDog", {Variant(QStringLiteral("Arenda")), Variant(9530), Variant(9530), Variant(0), Variant(QString())});
    // 9530 is the sole member of group 9530, so leaving is refused with a text instead of giving
    // it a fresh group.
    EXPECT_EQ(a.Result.AsInteger(), -1);
    EXPECT_EQ(a.OutArgs[1].AsString(),
        QStringLiteral("Данный договор не состоит в группе с другими договорами. Операция не требуется!"));
    // The contract leaves with its whole chain. A new group number is needed because 9510, 9511
    // and 9520 stay behind under 9501.
    a = Call("OutGroupDog", {Variant(QStringLiteral("Arenda")), Variant(9501), Variant(9501), Variant(0), Variant(QString())});
    EXPECT_EQ(a.Result.AsInteger(), 0) << a.OutArgs[1].AsString().toStdString();
    const int group = a.OutArgs[0].AsInteger();
    EXPECT_NE(group, 9501);
    // Four rows carry the new number: 9501 and its agreements 9502, 9503 and 9504.
    EXPECT_EQ(V("select count(*) from Arenda where Group_ID = " + std::to_string(group)), "4");
    // Two entries stand for the join of 9520 and the exit of 9501. The repeated join, the unknown
    // contract and the lone chain above must leave no trace in the log.
    EXPECT_EQ(V("select count(*) from UserOper where Tables in ('Включение в группу', 'Исключение из группы')"
                " and Key_ID between 9500 and 9599"),
        "2");

    // ending the previous contract without a new state: both end dates and the reason, audited
    a = Call("ClosePredDog",
        {Variant(9520), Variant(TDateTime::EncodeDate(2024, 5, 31)), Variant(QStringLiteral("продлен")), Variant(0),
            Variant(QString())});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 0) << a.OutArgs[0].AsString().toStdString();
    // The contract named in the first argument, 9520, is the one that gets ended. Passing 0 as the
    // new state leaves its state at 2, while the one date goes into both EndDat and FactEndDat.
    EXPECT_EQ(
        V("select SpState_ID || '|' || EndDat::date || '|' || FactEndDat::date || '|' || EndReason from Arenda where ID = 9520"),
        "2|2024-05-31|2024-05-31|продлен");
    // Nothing may be audited for a column that did not change.
    EXPECT_EQ(Audit("SpState_ID"), "");
    // Dates are written to the audit as day.month.year. FactEndDat was null before, so its entry
    // shows '-' as the old value: "9520:->31.05.2024:1".
    EXPECT_EQ(Audit("EndDat") + " " + Audit("FactEndDat") + " " + Audit("EndReason"),
        "9520:01.01.2020>31.05.2024:1 9520:->31.05.2024:1 9520:old>продлен:1");

    EXPECT_EQ(Call("GetPredArendaIDList", {Variant(9520)}).Result.AsString(), QStringLiteral("9501"));
    // The same PredArenda_ID link, stored on 9520 and pointing to 9501, is followed here in the
    // opposite direction.
    EXPECT_EQ(Call("GetNextArendaIDList", {Variant(9501)}).Result.AsString(), QStringLiteral("9520"));
    EXPECT_EQ(Call("GetNextDogID", {Variant(9501), Variant(1)}).Result.AsInteger(), 9520);
}

// Table and column names cannot be bound as query parameters, so these members have to check them
// against fixed lists. Both harmless-looking and compound names are tried.
TEST_F(LeaseContractMembers, NamesFromTheClientOutsideTheirListsAreRefusedBeforeAnythingRuns)
{
    // Group and end date are the columns the refused calls aim at, so a string of them over the
    // fixture's contracts shows whether one slipped through.
    const std::string before = V("select string_agg(ID || ':' || Group_ID || ':' || coalesce(EndDat::text, '-'), ',' order by ID)"
                                 " from Arenda where ID between 9500 and 9599");
    // The calls run one after another while the array is being filled, before the first check.
    // They cover a table that has no groups, a name with a second statement attached, a contract
    // table where an object table is expected, and columns outside the list of dates.
    const rpc::TRpcAnswer bad[] = {
        Call("InGroupDog", {Variant(QStringLiteral("Appart")), Variant(9501), Variant(9510), Variant(0), Variant(QString())}),
        Call("OutGroupDog",
            {Variant(QStringLiteral("Arenda; delete from Arenda")), Variant(9501), Variant(9501), Variant(0),
                Variant(QString())}),
        Call("IsActualObjOfDog", {Variant(9501), Variant(QStringLiteral("Arenda"))}),
        Call("SetDogDat", {Variant(9520), Variant(QStringLiteral("Prim")), Variant(TDateTime::EncodeDate(2024, 1, 1))}),
        Call("SetDogDat",
            {Variant(9520), Variant(QStringLiteral("EndDat = null, DogNum")), Variant(TDateTime::EncodeDate(2024, 1, 1))}),
        Call("SetDogDat", {Variant(9520), Variant(QStringLiteral("DogRegDat")), Variant(TDateTime::EncodeDate(2024, 1, 1))}),
    };
    // Here the refusal is a failed call, unlike the group refusals for valid names, which arrive
    // as -1 with a text.
    for (const rpc::TRpcAnswer& a : bad)
        EXPECT_FALSE(a.Ok);
    EXPECT_EQ(V("select string_agg(ID || ':' || Group_ID || ':' || coalesce(EndDat::text, '-'), ',' order by ID)"
                " from Arenda where ID between 9500 and 9599"),
        before);
    // a date column of the contract's own table is set
    const rpc::TRpcAnswer ok
        = Call("SetDogDat", {Variant(9520), Variant(QStringLiteral("EndDat")), Variant(TDateTime::EncodeDate(2024, 2, 3))});
    ASSERT_TRUE(ok.Ok) << ok.Error.toStdString();
    // The accepted call proves that the refusals above came from the names and not from the
    // contract or the date, which are of the same kind.
    EXPECT_EQ(V("select EndDat::date from Arenda where ID = 9520"), "2024-02-03");
}

// Rights are checked inside each member, so the test calls them directly with arguments that are
// otherwise acceptable and expects the same refusal from all of them.
TEST_F(LeaseContractMembers, AUserWhoMayNotChangeContractsChangesNoneThroughTheMembers)
{
    Sql("insert into AdmUsers (ID, Name, FullName, IsUser, IsActive, IsDel, IsGrandAdmin, SpBase_ID)"
        " values (9001, 'nobody', 'Без прав', 'Y', 'Y', 'N', 'N', 1)");
    // From here on the calls run as user 9001, who is active but no grand admin and is given no
    // rights in this test. The fixture rows were loaded before the switch.
    DM->SetLoggedIn(9001);
    // Kept as a query text so the very same selection runs before and after the calls. It adds
    // IsClosed and EndReason to the group and end date, as closing and ending a contract are among
    // the cases.
    const std::string state = "select string_agg(ID || ':' || Group_ID || ':' || IsClosed || ':' || coalesce(EndDat::text, '-')"
                              " || ':' || coalesce(EndReason, '-'), ',' order by ID) from Arenda where ID between 9500 and 9599";
    const std::string before = V(state);
    const QString noRights = QStringLiteral("У Вас нет прав на выполненение операции.");
    const TDateTime day = TDateTime::EncodeDate(2024, 5, 31);
    // One call and the place where its refusal is expected, since the members do not agree on how
    // they report one.
    struct TCase {
        const char* Member;
        VariantArray Args;
        int ErrorOut; // the out argument that carries the refusal, or -1 for a refused call
    };
    // SetArendaGISODID has an out argument for failures and still stands here with -1: missing
    // rights fail the call, while a malformed id is answered with 0 and a text. The last case
    // passes Appart, an accepted object table, so that the name is not what gets refused.
    const TCase cases[] = {
        {"CloseDog", {Variant(9501)}, -1},
        {"OpenDog", {Variant(9501)}, -1},
        {"InGroupDog", {Variant(QStringLiteral("Arenda")), Variant(9520), Variant(9510), Variant(0), Variant(QString())}, 1},
        {"OutGroupDog", {Variant(QStringLiteral("Arenda")), Variant(9501), Variant(9501), Variant(0), Variant(QString())}, 1},
        {"ClosePredDog", {Variant(9520), Variant(day), Variant(QStringLiteral("x")), Variant(0), Variant(QString())}, 0},
        {"SetDogDat", {Variant(9520), Variant(QStringLiteral("EndDat")), Variant(day)}, -1},
        {"SetArendaGISODID",
            {Variant(9520), Variant(QStringLiteral("6f1c2c0e-7a8b-4c1d-9e2f-0a1b2c3d4e5f")), Variant(2), Variant(QString())}, -1},
        {"ClearArendaGISODID", {Variant(9520), Variant(2)}, -1},
        {"SetArhForActualObjOfDog",
            {Variant(9520), Variant(day), Variant(1), Variant(QStringLiteral("Appart")), Variant(0), Variant(QString())}, 1},
    };
    for (const TCase& c : cases) {
        const rpc::TRpcAnswer a = Call(c.Member, c.Args);
        // For an index of 0 or more the text is read from the out argument when the call went
        // through. If it failed instead, the error is used, which avoids indexing OutArgs of a
        // failed answer and puts the real cause in the message.
        const QString why = c.ErrorOut < 0 ? a.Error : (a.Ok ? a.OutArgs[c.ErrorOut].AsString() : a.Error);
        // A failed call is demanded just for the -1 cases; for the others this line passes
        // regardless and the text check below decides.
        EXPECT_TRUE(c.ErrorOut < 0 ? !a.Ok : true) << c.Member;
        EXPECT_TRUE(why.startsWith(noRights)) << c.Member << ": " << why.toStdString();
    }
    // A refusal text alone would not prove that the member stopped in time, so the contracts and
    // the operation log are checked as well.
    EXPECT_EQ(V(state), before);
    EXPECT_EQ(UserOpers(), "");
}

// Uses plain TEST, without the contract fixture: it examines how the dispatcher is put together
// and calls no member.
TEST(LeaseMembers, EveryMemberOfTheLeaseAreaIsBuilt)
{
    const std::unique_ptr<rpc::TDispatcher> d = server::BuildServerDispatcher();
    const char* const members[] = {"UArCalcSum", "AllArCalcSum", "UCalcSumNLG", "LFullNachPerCalcSum", "LApCalcSumForPer",
        "GetPossibleSumPeriod", "GetPossibleSumPeriodNLG", "LGetFullNachPerSum", "LGetCalcInfoSum", "GetKvartalNaznVal",
        "GetZonaNaznVal", "GetZonaNaznNlgVal", "GetZonaNazn1Val", "CanDelArObj", "CanDelLArObj", "GetDogArType",
        "GetGenArendaValueFunc", "GetGenLArValueFunc", "DecrementArendaValueFunc", "DecrementLArValueFunc",
        "SetMaxArendaValueFunc", "SetMaxLArValueFunc", "GetDogTypeCategoryNumber", "RemoveDogTypeCategoryNumLock",
        "AddDogTypeCategoryNumHole", "GetNextDSNum", "GetArCommonInfo", "GetLArCommonInfo", "GetPredDogInfo", "GetNextDogID",
        "GetNextArendaIDList", "GetPredArendaIDList", "ClosePredDog", "InGroupDog", "OutGroupDog", "CloseDog", "OpenDog",
        "SetDogDat", "SetArendaGISODID", "ClearArendaGISODID", "IsActualObjOfDog", "SetArhForActualObjOfDog", "GetOKATOForDog",
        "GetOKTMOForDog", "IsObjInZalog"};
    // A name passes when at least one state entry carries it and is Bound. A name missing from the
    // dispatcher altogether leaves the flag false, so a misspelt or dropped member fails in the
    // same way as an unbuilt one.
    for (const char* name : members) {
        bool bound = false;
        for (const rpc::TMemberState& s : d->States())
            if (s.Member->Name == std::string_view(name))
                bound = bound || s.State == rpc::TBindState::Bound;
        EXPECT_TRUE(bound) << name;
    }
}

// The order matters from the archiving step on: it changes apartment 9701, and the checks after it
// rely on that. Reads that expect the object still current must stay before it.
TEST_F(LeaseContractMembers, SummariesObjectsOfASaleContractPledgesAndOutsideIds)
{
    // Contract 9501 gets a main object 9701 in state 2 and a second one, 9703, already in state 3.
    // Part 9571 of 9701 is sub-let through SubAr. Contracts 9540 and 9541 cover objects 9702 and
    // 9703; their dates are counted from GetTekDate(), so one is running and the other ended
    // yesterday on whatever day the test runs.
    Sql(R"(
        insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name) values
          (9701, 9701, 2, 1, 1, 'a', 'a'), (9702, 9702, 2, 1, 1, 'b', 'b'), (9703, 9703, 3, 1, 1, 'c', 'c');
        insert into UrFiz (ID, Main_ID, FullName, Name, INN, SpState_ID, SpReestr_ID, SpBase_ID) values
          (9801, 9801, 'Арендатор', 'А', '7700', 2, 1, 1), (9802, 9802, 'Балансодержатель', 'Б', '7701', 2, 1, 1);
        insert into ArObj (ID, Key_ID, Obj_ID, IsOsn) values (9551, 9501, 9701, 'Y'), (9552, 9501, 9703, 'N'),
          (9553, 9540, 9702, 'Y'), (9554, 9541, 9703, 'Y');
        insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID) values (9561, 9501, 9801, 1);
        insert into Parts (ID, Key_ID) values (9571, 9701);
        insert into SubAr (ID, ArSubj_ID, Parts_ID) values (9581, 9561, 9571);
        insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID) values (9591, 9701, 9802, 1);
        insert into Adr (ID, Key_ID, SpAdrType_ID, Dom) values (9591, 9701, 0, '5');
        insert into Koef (ID, Key_ID, SpKoef_ID, Val) values (99591, 9701, 1, 55.5);
        insert into ArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum) values (9591, 9501, 9501, 1200, 1000);
        insert into Arenda (ID, Main_ID, IsDopSogl, SpArDogType_ID, BegDat, EndDat) values
          (9540, 9540, 0, 127, GetTekDate() - interval '1 year', null),
          (9541, 9541, 0, 127, GetTekDate() - interval '1 year', GetTekDate() - interval '1 day');
        insert into SpArhReason (ID, Name) values (9501, 'выкуп');
    )");
    // the summary of an agreement: its own number, the main contract's tenant, object and sums
    VariantArray args(29);
    // Just the ID is filled in. The other 28 values are outputs, and OutArgs[n] corresponds to
    // args[n + 1].
    args[0] = Variant(9502);
    rpc::TRpcAnswer a = Call("GetArCommonInfo", args);
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 0);
    // The rows for tenant, object and sums hang on 9501, while 9502 has none, so these values show
    // that the summary goes through the main contract. OutArgs[7] is the exception: it is "1", the
    // agreement's own number, and not the main contract's 'A'.
    EXPECT_EQ(a.OutArgs[0].AsInteger(), 9801);
    EXPECT_EQ(a.OutArgs[1].AsString(), QStringLiteral("Арендатор"));
    EXPECT_EQ(a.OutArgs[4].AsInteger(), 9802);
    EXPECT_EQ(a.OutArgs[6].AsFloat(), 55.5);
    EXPECT_EQ(a.OutArgs[7].AsString(), QStringLiteral("1"));
    // The sums row holds 1200 as ArSum and 1000 as ArLgotSum; when both are present the reduced
    // sum is the one reported.
    EXPECT_EQ(a.OutArgs[13].AsFloat(), 1000.0);
    EXPECT_EQ(a.OutArgs[23].AsString(), QStringLiteral("5"));
    args[0] = Variant(99999);
    args[1] = Variant(QStringLiteral("kept"));
    a = Call("GetArCommonInfo", args);
    // For an unknown contract the result is 1 and the outputs come back as they were sent, so a
    // caller must look at the result before using them.
    EXPECT_EQ(a.Result.AsInteger(), 1);
    EXPECT_EQ(a.OutArgs[0].AsString(), QStringLiteral("kept"));

    // a part of the object is sub-let: it may not leave the contract
    EXPECT_EQ(Call("CanDelArObj", {Variant(9551)}).Result.AsInteger(), 0);
    // Object 9703 has no sub-let part, so its row may be removed from the same contract.
    EXPECT_EQ(Call("CanDelArObj", {Variant(9552)}).Result.AsInteger(), 1);
    EXPECT_EQ(Call("CanDelLArObj", {Variant(9552)}).Result.AsInteger(), 1);
    EXPECT_EQ(Call("GetDogArType", {Variant(9501)}).Result.AsInteger(), 3);
    // A contract that does not exist gives type 0 instead of an error.
    EXPECT_EQ(Call("GetDogArType", {Variant(700000001)}).Result.AsInteger(), 0);
    // pledged today, and a pledge that ended yesterday
    EXPECT_EQ(Call("IsObjInZalog", {Variant(9702), Variant(0)}).Result.AsInteger(), 1);
    // Object 9703 is tied to contract 9541, whose end date was yesterday, so it no longer counts
    // as pledged.
    EXPECT_EQ(Call("IsObjInZalog", {Variant(9703), Variant(0)}).Result.AsInteger(), 0);

    // the objects of a sale contract: no reason and no constant archive nothing
    EXPECT_EQ(Call("IsActualObjOfDog", {Variant(9501), Variant(QStringLiteral("Appart"))}).Result.AsInteger(), 1);
    a = Call("SetArhForActualObjOfDog",
        {Variant(9501), Variant(TDateTime::EncodeDate(2024, 6, 1)), Variant(0), Variant(QStringLiteral("Appart")), Variant(7),
            Variant(QString())});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    // The result is 1 although nothing was archived. The counter in OutArgs[0] went in as 7 and
    // came back as 0, so the member writes it even when it has no work.
    EXPECT_EQ(a.Result.AsInteger(), 1);
    EXPECT_EQ(a.OutArgs[0].AsInteger(), 0);
    a = Call("SetArhForActualObjOfDog",
        {Variant(9501), Variant(TDateTime::EncodeDate(2024, 6, 1)), Variant(9501), Variant(QStringLiteral("Appart")), Variant(0),
            Variant(QString())});
    EXPECT_EQ(a.Result.AsInteger(), 1) << a.OutArgs[1].AsString().toStdString();
    // Two objects belong to the contract but the count is 1: 9703 was in state 3 beforehand and is
    // not archived again.
    EXPECT_EQ(a.OutArgs[0].AsInteger(), 1);
    // Archiving sets the state to 3 and stores the reason and the date passed in the call.
    EXPECT_EQ(
        V("select SpState_ID || '|' || SpArhReason_ID || '|' || EndDat::date from Appart where ID = 9701"), "3|9501|2024-06-01");
    EXPECT_EQ(V("select count(*) from UserOper where Key_ID = 9701 and User_ID = 1 and Oper_ID = 2"), "1");
    // With 9701 archived and 9703 in state 3 all along, the contract has no current object left,
    // so the answer that was 1 before turns to 0.
    EXPECT_EQ(Call("IsActualObjOfDog", {Variant(9501), Variant(QStringLiteral("Appart"))}).Result.AsInteger(), 0);

    // the outside system's id: set, refused when it is no id, cleared
    const QString guid = QStringLiteral("{6f1c2a3e-1b2c-4d5e-8f90-a1b2c3d4e5f6}");
    EXPECT_EQ(Call("SetArendaGISODID", {Variant(9501), Variant(guid), Variant(2), Variant(QString())}).Result.AsInteger(), 1);
    // The id may arrive in braces; it is stored and read back without them.
    EXPECT_EQ(V("select QADE_ID from Arenda where ID = 9501"), "6f1c2a3e-1b2c-4d5e-8f90-a1b2c3d4e5f6");
    const rpc::TRpcAnswer refused
        = Call("SetArendaGISODID", {Variant(9501), Variant(QStringLiteral("x'; --")), Variant(2), Variant(QString())});
    EXPECT_EQ(refused.Result.AsInteger(), 0);
    // Stops the test if the out argument is absent, since the next line indexes it.
    ASSERT_EQ(refused.OutArgs.size(), 1u);
    EXPECT_FALSE(refused.OutArgs[0].AsString().isEmpty()) << "the failure says why";
    EXPECT_TRUE(Call("ClearArendaGISODID", {Variant(9501), Variant(2)}).Ok);
    EXPECT_EQ(V("select coalesce(QADE_ID::text, '-') from Arenda where ID = 9501"), "-");
    // Setting the id is logged as operation 81 and clearing it as 82. The refused id adds no
    // entry, and the archiving above is logged under object 9701, so it does not appear in the
    // contract's list.
    EXPECT_EQ(V("select string_agg(Oper_ID::text, ',' order by ID) from UserOper where Key_ID = 9501"), "81,82");
}
