// Deletion of a premises object with everything attached to it, privatisation documents of a
// contract, payment notices and notices of changed payment details.
#include "StepCalls.h"

using namespace ormel::test;

namespace {

// 9101 has a leased room 9102; 9103 has a room 9104 and rows of every kind attached, a part 9801
// with its use and coefficient. Privatisation contract 9702 (type 131, a request) of flat 9105;
// lease 9703 with charges of 2026's period 13. Subject 9106. User 950 has no rights.
constexpr const char* kFixture = R"(
    insert into aTable (ID, Name) values (9901, 'Adr');
    insert into aField (ID, Table_ID, Name) values (9901, 9901, 'Dom');
    insert into AdmUsers (ID, Name, IsUser, IsGrandAdmin) values (950, 'u950', 'Y', 'N');
    insert into MassOper (ID, SpMassOper_ID, User_ID) values (9000, 3, 1);
    insert into Appart (ID, Main_ID, Parent_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name) values
      (9101, 9101, null, 2, 1, 1, 'a', 'a'), (9102, 9101, 9101, 2, 1, 1, 'b', 'b'), (9103, 9103, null, 2, 1, 1, 'c', 'c'),
      (9104, 9103, 9103, 2, 1, 1, 'd', 'd'), (9105, 9105, null, 2, 1, 1, 'e', 'e');
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpArDogType_ID, DogNum, BegDat, SpBase_ID) values
      (9701, 9701, 9701, 0, 2, 130, 'x', '2020-01-01', 1), (9702, 9702, 9702, 0, 0, 131, 'p', '2026-01-01', 1),
      (9703, 9703, 9703, 0, 2, 159, 'l', '2025-01-01', 1);
    insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, BegDat) values (9701, 9701, 9701, 9102, '2020-01-01'),
      (9702, 9702, 9702, 9105, '2026-01-01');
    insert into Adr (ID, Key_ID, SpAdrType_ID, Dom) values (9501, 9103, 0, '5'), (9502, 9104, 0, '5а');
    insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, IsDel) values (9301, 9103, 500, 1, '2020-01-01', 'N');
    insert into Docs (ID, Key_ID, NDoc) values (9601, 9104, 'D');
    insert into Checks (ID, Key_ID, SpCheckName_ID) values (9611, 9103, 1);
    insert into Parts (ID, Key_ID) values (9801, 9103);
    insert into PartsNazn (ID, Parts_ID, Val) values (9802, 9801, 1);
    insert into Koef (ID, Key_ID, SpKoef_ID, Val) values (9803, 9801, 1, 12), (9804, 9104, 1, 30);
    insert into UrFiz (ID, Main_ID, Name, FullName, SpState_ID, SpReestr_ID, SpBase_ID) values (9106, 9106, 's', 's', 2, 4, 1);
    insert into UNachPlat (ID, Arenda_ID, Subj_ID, Summa, SpUNPState_ID, SpUNPType_ID, God, SpPeriod_ID, Dat)
      values (9901, 9703, 9106, 1500, 2, 11, 2026, 13, '2026-01-10'), (9902, 9703, 9106, 99, 2, 12, 2026, 13, '2026-01-10');
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values (9901, 9703, 9106, 1, '2025-01-01');
    update SpPeriod set FullName = 'Январь' where ID = 13;
)";

class MassOperDocsDelete : public StepCallSuite {
protected:
    // The fixture's rows are shared by the tests below, which therefore work on different objects:
    // 9103 is deleted, contract 9702 confirmed, lease 9703 and subject 9106 get notices.
    static void SetUpTestSuite() { Open(kFixture); }
};

} // namespace

TEST_F(MassOperDocsDelete, APremisesObjectGoesWithEverythingAttachedUnlessItOrARoomIsLeased)
{
    // Each entry gives the call, the expected status|text, then a query with its expected value,
    // both empty for a refusal. The deletion comes last because the refusals before it need 9103
    // to exist. Its query adds up eight counts, and as none can be negative, 0 means that every
    // one is 0. Coefficient 9803 hangs on part 9801 and 9804 on room 9104, so the deletion has to
    // reach below the object's own rows.
    RunCalls({
        {"massoperdeleteappart(1, 3, 9000, 1, 9101, 1, 5, '')", "2|Подобъект данного объекта присутствует в договоре!", "", ""},
        {"massoperdeleteappart(1, 3, 9000, 1, 9102, 1, 5, '')", "2|Данный объект присутствует в договоре!", "", ""},
        {"massoperdeleteappart(1, 3, 9000, 1, 9103, 50, 5, '')", "2|Данный объект не является объектом реестра НИ,ДИ,ИК,АДП!", "",
            ""},
        {"massoperdeleteappart(950, 3, 9000, 1, 9103, 1, 5, '')", "2|Отсутствует право на удаление!", "", ""},
        {"massoperdeleteappart(1, 3, 9000, 1, 9103, 1, 5, '')", "0|Операция выполнена!",
            "select (select count(*) from Appart where ID in (9103, 9104)) + (select count(*) from Adr where Key_ID in (9103, "
            "9104))"
            " + (select count(*) from Owners where Key_ID = 9103) + (select count(*) from Docs where Key_ID = 9104)"
            " + (select count(*) from Checks where Key_ID = 9103) + (select count(*) from Parts where ID = 9801)"
            " + (select count(*) from PartsNazn where ID = 9802) + (select count(*) from Koef where ID in (9803, 9804))",
            "0"},
    });
    // The refused calls left the leased room and its parent in place.
    EXPECT_EQ(V("select count(*) from Appart where ID in (9101, 9102)"), "2");
    // Both house numbers are found under 9103 although address 9502 belongs to room 9104: the
    // audit of a room's rows is kept under the object being deleted. The order inside string_agg
    // keeps the text the same from run to run.
    EXPECT_EQ(V("select string_agg(OldVal, ',' order by OldVal) from AUDIT where Key_ID = 9103 and Oper_ID = 3"), "5,5а");
    EXPECT_EQ(V("select count(*) from UserOper where Key_ID = 9103"), "0");
}

TEST_F(MassOperDocsDelete, APrivatisationConfirmationMakesTheContractActual)
{
    // A template for calls that differ only in the document date; %DDOC% marks its place.
    const std::string call
        = "massoperadddoconprivatization(1, 3, 9000, 5, null, 2, 9702, 'P-1', %DDOC%, null, null, 'Договор', 14,"
          " null, null, null, null, null, null, null, null, null, 5, '')";
    // Works on a copy so that the template can be filled again. The 6 is the length of "%DDOC%",
    // and the value goes in as SQL text, so a date brings its own quotes and null has none.
    auto with = [&](const std::string& ADDoc) {
        std::string s = call;
        s.replace(s.find("%DDOC%"), 6, ADDoc);
        return s;
    };
    // The order matters: the second call stores the document and moves the contract from state 0
    // to 2, taking the contract date from the document, and the third repeats it to meet the
    // refusal of a duplicate.
    RunCalls({
        {with("null"), "2|Дата документа обязательно должна быть указана!", "", ""},
        {with("'2026-02-01'"), "0|Операция выполнена!",
            "select a.DogDat::date || ':' || a.SpState_ID || ':' || d.ItemNum from Arenda a join Docs d on d.Key_ID = a.ID"
            " where a.ID = 9702",
            "2026-02-01:2:2"},
        {with("'2026-02-01'"), "2|У данного объекта уже имеется указанный документ!", "", ""},
    });
    // Added only now, because a classified flat would have made the successful call above fail.
    // Flat 9105 is tied to contract 9702 through ArObj.
    PgExec(Conn->get(),
        "insert into Classification (ID, Key_ID, SpClassificationCategory_ID, BegDat) values (9701, 9105, 1, '2020-01-01')");
    // The call carries a new date, so the text shows that the flat's classification is what
    // refuses it.
    EXPECT_EQ(Step(with("'2026-03-01'")), "2|Объект договора является аварийным/непригодным для проживания!");
    // Three answers in one string: category 1 makes 9105 an emergency (Y) but not uninhabitable
    // (N), and 9101, which has no classification row, gives N.
    EXPECT_EQ(V("select IsEmergency(9105) || IsUninhabitable(9105) || IsEmergency(9101)"), "YNN");
}

TEST_F(MassOperDocsDelete, APaymentNoticeOncePerPeriod)
{
    const std::string call = "massoperadddocreceiptnotification(1, 3, 9000, 5, 9703, 5, 6, 2026, 13, 'Уведомление', 5, '')";
    EXPECT_EQ(Step(call), "0|Операция выполнена!");
    // The name is a fixed text, while the wording passed to the call opens the note. The month is
    // the period's FullName in lower case, which the fixture sets to 'Январь' for period 13, and
    // the code at the end is built from the year and the period id.
    EXPECT_EQ(V("select Name || '|' || Prim || '|' || SpDocIst_ID from Docs where Key_ID = 9703"),
        "Квитанция/уведомление по оплате за аренду недвижимого имущества|Уведомление\r\nянварь 2026 года на сумму 3099.00"
        " руб. (Код=К/У-2026-13)|3");
    // The first entry repeats the stored notice for period 13. The others ask for period 14, which
    // has no notice, so their refusals come from the arguments alone. When direction and type are
    // both absent, the two messages are joined into one text.
    RunCalls({
        {call, "2|В карточке данного договора уже имеется квитанция/уведомление за указанный период!", "", ""},
        {"massoperadddocreceiptnotification(1, 3, 9000, 5, 9703, null, null, 2026, 14, null, 5, '')",
            "2|Направление документа не указано Тип документа не указан!", "", ""},
        {"massoperadddocreceiptnotification(1, 3, 9000, 5, 9703, 5, 6, 1800, 14, null, 5, '')",
            "2|Период оплаты указан не корректно!", "", ""},
    });
}

TEST_F(MassOperDocsDelete, ANoticeOfChangedDetailsOncePerKey)
{
    // The key 'К-7' becomes the second line of the note, after the text passed for it.
    const std::string call = "massoperadddocchangedetailsplat(1, 3, 9000, 4, 9106, 5, 6, 1, 'Уведомление', 'прим', 'К-7', 5, '')";
    // Repeating the call with 'К-7' is refused. The last two calls use 'К-8', so that a duplicate
    // cannot be the cause of their refusal; 9105 is a flat, not a subject, and is therefore not
    // found.
    RunCalls({
        {call, "0|Операция выполнена!", "select Name || '|' || Prim from Docs where Key_ID = 9106", "Уведомление|прим\r\nК-7"},
        {call, "2|В карточке субъекта уже имеется данное уведомление!", "", ""},
        {"massoperadddocchangedetailsplat(1, 3, 9000, 4, 9106, null, 6, 1, 'x', null, 'К-8', 5, '')",
            "2|Направление документа не указано !", "", ""},
        {"massoperadddocchangedetailsplat(1, 3, 9000, 4, 9105, 5, 6, 1, 'x', null, 'К-8', 5, '')",
            "2|Субъект с кодом \"9105\" не найден!", "", ""},
    });
}
