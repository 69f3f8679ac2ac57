// Single values and short statements of the client windows answered by the server: contract types of
// a payment, duplicate contract numbers, freed register numbers, the archive of an object, a
// register's default layouts, the distributed sum of a capital-repair payment.
#include "LeaseModule.h"
#include "server/services/UserRights.h"

using namespace ormel;
using namespace ormel::test;

namespace {

// Payment 9001 spread over leases of two types and one land lease; lease 9103 numbered "A-1/2026".
constexpr const char* kFixture = R"(
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpArDogType_ID, DogNum, DogDat, BegDat, SpBase_ID) values
      (9101, 9101, 9101, 0, 2, 159, 'x', '2026-01-10', '2026-01-01', 1), (9102, 9102, 9102, 0, 2, 130, 'y', '2026-01-10', '2026-01-01', 1),
      (9103, 9103, 9103, 0, 2, 159, 'A-1/2026', '2026-02-01', '2026-01-01', 1);
    insert into LArenda (ID, Main_ID, SpState_ID, SpLArDogType_ID, SpBase_ID, BegDat) values (700009001, 700009001, 2, 114, 1, '2020-01-01');
    insert into UppJournal (ID) values (9001);
    insert into UNachPlat (ID, Arenda_ID, Summa, SpUNPState_ID, UppJournal_ID) values (9901, 9101, 1, 2, 9001),
      (9902, 9102, 1, 2, 9001), (9903, 700009001, 1, 2, 9001);
    insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name) values (9201, 9201, 2, 1, 1, 'a', 'a');
)";

// Each test gets its own fixture object, so the rows of kFixture are inserted anew before every
// test body. The tests refer to them by their fixed ids: 9001 for the payment, 9101 to 9103 for
// the leases and 9201 for the flat.
class ServiceMembers : public LeaseModule {
protected:
    void SetUp() override
    {
        // Overriding hides the base set-up, so it has to be called by name; the rows go in only
        // after it.
        LeaseModule::SetUp();
        Sql(kFixture);
    }
};

} // namespace

TEST_F(ServiceMembers, ContractTypesOfAPaymentAndDuplicateNumbers)
{
    // The two zeros hold the places of the arguments that the member fills in. OutArgs counts only
    // the returned arguments, so index 0 below is the second argument of the call, not the payment
    // id.
    const rpc::TRpcAnswer types = Call("GetArReestrForUppJournalID", {Variant(9001), Variant(0), Variant(0)});
    ASSERT_TRUE(types.Ok) << types.Error.toStdString();
    // Leases 9101 and 9102 have types 159 and 130, yet one value comes back for both, and it is
    // neither of them. The second value equals the type of the land lease, 114.
    EXPECT_EQ(types.OutArgs.at(0).AsInteger(), 115);
    EXPECT_EQ(types.OutArgs.at(1).AsInteger(), 114);

    struct Case {
        const char* What;
        const char* Number;
        int32_t Year;
        const char* Check;
        int32_t Found;
    };
    // Only lease 9103 holds "A-1/2026", and it is dated 2026-02-01, so the year 2026 finds it and
    // 2025 does not. A blank check finds nothing although the number exists. "A-1%" matches as a
    // pattern, not as literal text.
    const std::vector<Case> cases = {
        {"no check type", "A-1/2026", 0, "  ", 0},
        {"within a year without a year: no look", "A-1/2026", 0, " withinyear ", 0},
        {"within the contract's year", "A-1/2026", 2026, "WITHINYEAR", 1},
        {"within another year", "A-1/2026", 2025, "WITHINYEAR", 0},
        {"a pattern", "A-1%", 0, "ALL", 1},
        {"a number nobody has", "B-2", 0, "ALL", 0},
    };
    for (const Case& c : cases) {
        // The check is made for lease 9101 while the number belongs to 9103 of the same type 159,
        // so a hit is another contract and not the checked one itself.
        const rpc::TRpcAnswer a = Call("CheckDogNum",
            {Variant(9101), Variant(9101), Variant(159), Variant(c.Number), Variant(c.Year), Variant(c.Check), Variant(0),
                Variant(""), Variant("")});
        // A duplicate is not a failed call: the answer stays Ok and the finding is in Result, with
        // the id of the contract found in the first returned argument.
        ASSERT_TRUE(a.Ok) << c.What << a.Error.toStdString();
        EXPECT_EQ(a.Result.AsInteger(), c.Found) << c.What;
        if (c.Found) {
            EXPECT_EQ(a.OutArgs.at(0).AsInteger(), 9103) << c.What;
        }
    }
}

TEST_F(ServiceMembers, NumbersArchiveLayoutsAndPayments)
{
    // The same number is given back twice. Both calls must answer 0, and the count after the loop
    // must still be 1, so a repeat is accepted without adding a second row.
    for (int i = 0; i < 2; ++i) {
        const rpc::TRpcAnswer a = Call("WriteNReestrInHole", {Variant(1), Variant(4242), Variant("")});
        ASSERT_TRUE(a.Ok) << a.Error.toStdString();
        EXPECT_EQ(a.Result.AsInteger(), 0);
    }
    EXPECT_EQ(V("select count(*) from ReestrCategoryNumHole where SpReestrCategoryNum_ID = 1 and SimpleNumber = 4242"), "1");

    ASSERT_TRUE(Call("SendObjToArh", {Variant(9201), Variant(TDateTime::EncodeDate(2026, 7, 1))}).Ok);
    // The flat starts in state 2 and must end in state 3 with the date passed in. The cast to date
    // leaves any time of day out of the comparison, and a null EndDat would make the whole joined
    // string null and fail the check.
    EXPECT_EQ(V("select SpState_ID || '|' || EndDat::date from Appart where ID = 9201"), "3|2026-07-01");

    // Here the refusal is a failed answer with an error text, unlike WriteNReestrInHole, which
    // reports through its result and a returned message.
    const rpc::TRpcAnswer bad = Call("RestoreDefaultSettingsForReestr", {Variant(1), Variant(3)});
    EXPECT_FALSE(bad.Ok);
    EXPECT_EQ(bad.Error, QStringLiteral("Неизвестный идентификатор типа настроек для восстановления!"));

    Sql("insert into krPPJournal (ID, Summa) values (9501, 100); insert into krNachPlat (ID, krPPJournal_ID, Summa, "
        "SpUNPState_ID)"
        " values (9502, 9501, 150, 2)");
    // 150 is distributed from a document of 100, so the call fails. The text is compared whole,
    // including the decimal comma and the two decimal places.
    const rpc::TRpcAnswer pp = Call("GetKRppJournalPSumma", {Variant(9501)});
    EXPECT_FALSE(pp.Ok);
    EXPECT_EQ(pp.Error, QStringLiteral("Сумма по платежному документу (100,00 руб.) меньше распределенной суммы (150,00 руб.)"));
    // A negative document: its distributed part may not pass it below; a whole one gives its part back.
    Sql("update krPPJournal set Summa = -100 where ID = 9501; update krNachPlat set Summa = -100.01 where ID = 9502");
    // One hundredth past the document is enough to be refused: -100.01 lies below -100.
    EXPECT_EQ(Call("GetKRppJournalPSumma", {Variant(9501)}).Error,
        QStringLiteral("ОТРИЦАТЕЛЬНАЯ Сумма по платежному документу (-100,00 руб.) больше распределенной суммы (-100,01 руб.)"));
    Sql("update krNachPlat set Summa = -100 where ID = 9502");
    // Equal sums are the accepted limit: -100 distributed from -100 gives a result, not an error.
    const rpc::TRpcAnswer whole = Call("GetKRppJournalPSumma", {Variant(9501)});
    ASSERT_TRUE(whole.Ok) << whole.Error.toStdString();
    EXPECT_DOUBLE_EQ(whole.Result.AsFloat(), -100.0);
}

// A freed number goes back for reuse only from a user who may change or add cards of a register (a
// contract type) its counter numbers, as the card's save asks; anyone else is refused with the rights
// message and nothing is written. The administrator still gives both back.
TEST_F(ServiceMembers, FreedNumbersGoBackOnlyWithTheRightOfTheirRegister)
{
    // User 9302 gets a right on register 1 only and user 9303 on register 113 only, while 9301
    // gets right 15301, which is not inserted here. Counter 9401 is the row that the contract
    // numbers below are given back to.
    Sql(R"(
        insert into AdmUsers (ID, Name, FullName, IsUser, IsActive, IsDel, IsGrandAdmin, SpBase_ID)
          values (9301, 'viewer', 'Просмотр', 'Y', 'Y', 'N', 'N', 1), (9302, 'flats', 'Жилые', 'Y', 'Y', 'N', 'N', 1),
                 (9303, 'leases', 'Аренда', 'Y', 'Y', 'N', 'N', 1);
        insert into AdmSpUserRights (ID, Main_ID, Parent_ID, Name, WorkName, SpReestr_ID, AdmSpMainOper_ID, SpState_ID,
                                     AdmSpOper_ID, TableName, SpTableName, WithBase)
          values (9311, 9311, null, 'Жилые: изменение', 'Reestr1Edit', 1, 2, null, null, 'Appart', null, 1),
                 (9312, 9312, null, 'Аренда имущества: добавление', 'Reestr113Add', 113, 3, null, null, 'Arenda', null, 1);
        insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, SpBase_ID, Sp_ID, IsDeny, IsDel)
          values (9301, 9301, 15301, 1, 0, 'N', 'N'), (9302, 9302, 9311, 1, 0, 'N', 'N'), (9303, 9303, 9312, 1, 0, 'N', 'N');
        insert into SpDogTypeCategoryNC (ID, SpDogTypeCategoryNum_ID, NYear, NCounter) values (9401, 1, 2031, 5);
    )");
    struct TCase {
        int User;
        bool RegisterNumber, ContractNumber;
    };
    // Users 9302 and 9303 mirror each other, so a right on one register is also shown not to open
    // the other.
    const TCase cases[] = {{9301, false, false}, {9302, true, false}, {9303, false, true}, {1, true, true}};
    int number = 7000;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.User);
        // All four users go through the same module, so an answer must follow the user set now and
        // not the one before.
        DM->SetLoggedIn(c.User);
        // A fresh number for each user, 7001 to 7004, keeps the counts apart. With a shared
        // number, the row written for 9302 would break the zero expected for 9303.
        ++number;
        const rpc::TRpcAnswer reg = Call("WriteNReestrInHole", {Variant(1), Variant(number), Variant("")});
        ASSERT_TRUE(reg.Ok) << reg.Error.toStdString();
        // Refusal is a normal answer with a code: 1 here but -1 from AddDogTypeCategoryNumHole
        // below, so a caller cannot test both members for the same value.
        EXPECT_EQ(reg.Result.AsInteger(), c.RegisterNumber ? 0 : 1);
        EXPECT_EQ(reg.OutArgs[0].AsString(), c.RegisterNumber ? QString() : server::NoRightsText());
        EXPECT_EQ(V("select count(*) from ReestrCategoryNumHole where SpReestrCategoryNum_ID = 1 and SimpleNumber = "
                      + std::to_string(number)),
            c.RegisterNumber ? "1" : "0");
        const rpc::TRpcAnswer dog = Call("AddDogTypeCategoryNumHole", {Variant(9401), Variant(number), Variant("")});
        ASSERT_TRUE(dog.Ok) << dog.Error.toStdString();
        EXPECT_EQ(dog.Result.AsInteger(), c.ContractNumber ? 0 : -1);
        EXPECT_EQ(dog.OutArgs[0].AsString(), c.ContractNumber ? QString() : server::NoRightsText());
        // The table is read as well as the answer, since a refusal code alone would not show that
        // no row was written.
        EXPECT_EQ(V("select count(*) from DogTypeCategoryNumHole where SpDogTypeCategoryNumCounter_ID = 9401 and SimpleNumber = "
                      + std::to_string(number)),
            c.ContractNumber ? "1" : "0");
    }
}
