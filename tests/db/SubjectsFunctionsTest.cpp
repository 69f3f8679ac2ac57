// The writers of documents, contributions and queue records, the archive check of a subject, the
// object text for the document exchange and the address text by mask.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace ormel::test;

namespace {

// Subject 9101: balance holder of premises 9201 since 2020 and tenant of lease 9401 (2020 to
// 2030); 9102: owner of premises 9202 in state 3 and tenant of an excluded contract type; 9103:
// nothing. Addresses: 9601 for card 9701 (town Энск with prefix г., street ул. Лесная, house 5,
// landmark у реки), two corner addresses 9602, 9603 of it; 9604 for card 9702 (street, house, flat); 9605 in
// the area Москва with a room, 9606 in the area Тверская.
// Queue kinds 9190 (records 9001..9005 numbered 1..5) and 9191 (one record numbered 5).
constexpr const char* kFixture = R"(
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values
      (9101, 9101, 'Борисов', 'Борисов', 2), (9102, 9102, 'Алексеев', null, 2), (9103, 9103, 'Яковлев', null, 2);
    insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, KNum) values
      (9201, 9201, 2, 1, '02:03:0101001:15'), (9202, 9202, 3, 1, null);
    insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, EndDat) values
      (9301, 9201, 9101, 1, '2020-01-01', null), (9302, 9202, 9102, 1, '2020-01-01', null);
    insert into Arenda (ID, Main_ID, SpState_ID, SpArDogType_ID, BegDat, FactEndDat) values
      (9401, 9401, 2, 1, '2020-01-01', '2030-01-01'), (9402, 9402, 2, 149, '2020-01-01', null);
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID) values (9501, 9401, 9101, 1), (9502, 9402, 9102, 1);
    insert into SpGorodPrefix (ID, Name, Prefix) values (9801, 'город', 'г.');
    insert into SpGorod (ID, Name, SpGorodPrefix_ID) values (9801, 'Энск', 9801);
    insert into SpStreetPrefix (ID, Name, Prefix) values (9801, 'улица', 'ул.');
    insert into SpStreet (ID, Name, SpStreetPrefix_ID, SpGorod_ID) values (9801, 'Лесная', 9801, 9801);
    insert into Adr (ID, Key_ID, SpAdrType_ID, SpGorod_ID, SpStreet_ID, Dom, Kv, AdrOther, FullAdrStr) values
      (9601, 9201, 0, 9801, 9801, '5', null, 'у реки', 'г. Энск, ул. Лесная, д. 5'),
      (9602, 9201, 2, 9801, 9801, '7', null, null, null),
      (9603, 9201, 2, 9801, 9801, '9', null, null, null),
      (9604, 9202, 0, null, 9801, '5', '7', null, null);
    insert into SpArea (ID, Name, FullName) values (9801, 'Москва', 'Москва'), (9802, 'Тверская', 'Тверская');
    insert into Adr (ID, Key_ID, SpAdrType_ID, SpArea_ID, SpStreet_ID, Dom, Room) values
      (9605, 9203, 0, 9801, 9801, '1', '3'), (9606, 9204, 0, 9802, 9801, '2', null);
    insert into SpCMCKind (ID, Name) values (9190, 'q0'), (9191, 'q1');
    insert into CitizensManyChildren (ID, UrFiz_ID, SpCMCKind_ID, NReestr) values
      (9001, 9101, 9190, 1), (9002, 9101, 9190, 2), (9003, 9101, 9190, 3), (9004, 9101, 9190, 4),
      (9005, 9101, 9190, 5), (9011, 9102, 9191, 5);
    create function pg_temp.cmc(k integer, id integer, kind integer, nr integer) returns integer language sql as $f$
      select updCitizensManyChildren(k, id, 9101, null, null, null, null, null, null, null, null, null, kind,
        null, null, null, null, null, null, null, null, null, null, null, null, null, nr, null, null) $f$;
)";

class SubjectsFunctions : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    static std::string Queue(const char* AKind)
    {
        return V(std::string("select string_agg(ID || ':' || coalesce(NReestr::text, '-'), ' ' order by ID)"
                             " from CitizensManyChildren where SpCMCKind_ID = ")
            + AKind);
    }
    static std::string Arh(const char* ASubj, const char* ADat)
    {
        return V(std::string("select v_res || '|' || v_resstr from CheckUrFizArh(") + ASubj + ", '" + ADat + "', 0, '')");
    }
};

} // namespace

TEST_F(SubjectsFunctions, ArchiveCheckNumbersTheLinesOfWhatItFound)
{
    EXPECT_EQ(Arh("9101", "2024-01-01"),
        "3|1. У данного лица на дату сдачи в архив существуют активные объекты на балансе\r\n"
        "2. У данного лица на дату сдачи в архив существуют активные договоры на имущество");
    // before the owner row and the lease; the day the lease ends it no longer runs
    EXPECT_EQ(Arh("9101", "2019-12-31"), "0|");
    PgExec(Conn->get(), "update Owners set EndDat = '2030-01-01' where ID = 9301");
    EXPECT_EQ(Arh("9101", "2030-01-01"), "0|");
    // premises in state 3 and an excluded contract type do not count; nor does a subject without rows
    EXPECT_EQ(Arh("9102", "2024-01-01"), "0|");
    EXPECT_EQ(Arh("9103", "2024-01-01"), "0|");
}

TEST_F(SubjectsFunctions, QueueNumbersStayDenseWithinTheKind)
{
    // inserting at an occupied number pushes it and the later ones back
    EXPECT_EQ(V("select pg_temp.cmc(1, 9006, 9190, 5)"), "9006");
    EXPECT_EQ(Queue("9190"), "9001:1 9002:2 9003:3 9004:4 9005:6 9006:5");
    // deleting closes the gap; the other kind keeps its numbers
    PgExec(Conn->get(), "select pg_temp.cmc(3, 9003, 9190, 3)");
    EXPECT_EQ(Queue("9190"), "9001:1 9002:2 9004:3 9005:5 9006:4");
    // moving a record within its queue keeps the numbers dense
    PgExec(Conn->get(), "select pg_temp.cmc(2, 9001, 9190, 4)");
    EXPECT_EQ(Queue("9190"), "9001:4 9002:1 9004:2 9005:5 9006:3");
    // unchanged: nothing moves
    PgExec(Conn->get(), "select pg_temp.cmc(2, 9001, 9190, 4)");
    EXPECT_EQ(Queue("9190"), "9001:4 9002:1 9004:2 9005:5 9006:3");
    EXPECT_EQ(Queue("9191"), "9011:5");
    // a new record without an id takes one of the generator
    EXPECT_GT(std::stoi(V("select pg_temp.cmc(1, 0, 9191, null)")), 0);
}

TEST_F(SubjectsFunctions, WritersOfDocumentsAndContributions)
{
    const char* call = "select updDocs(%d, 9901, 9101, '%s', 'N1', '2024-02-03', null, null, null, null, null, null,"
                       " 'док', null, null, null, 5, null, 5, null, null, null, null, null, null)";
    auto docs = [&](int AKind, const char* AGuid) {
        char sql[512];
        std::snprintf(sql, sizeof sql, call, AKind, AGuid);
        std::string text = sql;
        const std::string empty = "''";
        if (const auto at = text.find(empty); at != std::string::npos)
            text.replace(at, empty.size(), "null");
        return V(text);
    };
    EXPECT_EQ(docs(1, "6f9619ff-8b86-d011-b42d-00c04fc964ff"), "9901");
    EXPECT_EQ(V("select NDoc || '|' || IsDel || '|' || AddUser_ID || '|' || QADE_ID || '|' || (AddDat is not null)"
                " from Docs where ID = 9901"),
        "N1|N|5|6f9619ff-8b86-d011-b42d-00c04fc964ff|true");
    docs(2, "");
    EXPECT_EQ(V("select coalesce(QADE_ID::text, '-') || '|' || (ChangeDat is not null) from Docs where ID = 9901"), "-|true");
    docs(3, "");
    EXPECT_EQ(V("select count(*) from Docs where ID = 9901"), "0");

    PgExec(Conn->get(),
        "insert into krNachPlat (ID, Obj_ID, Summa, krPlatOper_ID, SpUNPState_ID, Docs_ID) values (9911, 9201, 1, null, 2, 7)");
    PgExec(Conn->get(),
        "select updkrNachPlat(2, 9911, 9201, 9101, null, null, null, null, 2024, '2024-01-31', 12.34, null, null, null,"
        " null, 'Y', 'N', 'п', 5, 6, localtimestamp)");
    EXPECT_EQ(V("select Summa || '|' || God || '|' || ChangeUser_ID || '|' || SpUNPState_ID || '|' || Docs_ID"
                " from krNachPlat where ID = 9911"),
        "12.34|2024|6|2|7");
    PgExec(Conn->get(),
        "select updkrNachPlat(3, 9911, null, null, null, null, null, null, null, null, null, null, null,"
        " null, null, null, null, null, 5, 5, localtimestamp)");
    EXPECT_EQ(V("select count(*) from krNachPlat where ID = 9911"), "0");
    EXPECT_EQ(V("select updkrObj(1, 9921, 9201, null, null, null, '2024-01-01', null, 5, localtimestamp, '40702')"), "9921");
    EXPECT_EQ(V("select Account || '|' || ChangeUser_ID from krObj where ID = 9921"), "40702|5");
}

TEST_F(SubjectsFunctions, AddressTextByMask)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"9201, 0, '{[tG] [G], }{[tS] [S], }{д. [D], }{ [O]}'", "г. Энск, ул. Лесная, д. 5, у реки"},
        {"9202, 0, '{[tN][N],}{[tS] [S], }{д. [D]}{ лит. [L]}{ корп. [KR]}{, кв. [K]}{ к.[Km]}{ [O]}'",
            "ул. Лесная, д. 5, кв. 7"},
        // without the landmark the comma before the last blank stays
        {"9202, 0, '{[tS] [S], }{д. [D], }{ [O]}'", "ул. Лесная, д. 5,"},
        // a record without addresses: groups go, the text outside stays without its tags
        {"9103, 0, 'дом [D] {кв. [K]}'", "дом"},
        // the main address and both corner ones
        {"9201, 0, '{^{[S] }{[D]}^}'", "Лесная 5/Лесная 7/Лесная 9"},
        // a tag in either case is the same tag; the capital's area is no area of an address
        {"9203, 0, '{[A], }{к. [Km]}|{к. [KM]}'", "к. 3|к. 3"},
        {"9204, 0, '{[A], }{[S]}'", "Тверская, Лесная"},
        // one address row only, and a line break
        {"9201, 0, '9601>[D][\\N][d]'", "5\r\n5"},
    };
    for (const auto& [args, expected] : cases)
        EXPECT_EQ(V("select GetFAdressMask(" + args + ")"), expected) << args;
    // the client's packet, unsaved rows among them, is what is composed; the stored rows only without one
    const std::string packet = "convert_to('<?xml version=\"1.0\" encoding=\"windows-1251\" standalone=\"yes\"?>"
                               "<ROWDATA><ROW ID=\"9601\" Key_ID=\"9201\" SpAdrType_ID=\"0\" SpGorod_ID=\"9801\""
                               " SpStreet_ID=\"9801\" Dom=\"11\" Gorod=\"г. Энск\" LastAccess=\"28.12.2026 01:02:03\"/>"
                               "<ROW ID=\"70001\" Key_ID=\"9201\" SpAdrType_ID=\"3\" Dom=\"2\"/></ROWDATA>', 'WIN1251')";
    EXPECT_EQ(V("select GetFAdressMaskEx(9201, 0, '{[tG] [G], }{[tS] [S], }{д. [D]}', " + packet + ", null)"),
        "г. Энск, ул. Лесная, д. 11");
    const std::string fresh
        = "convert_to('<ROWDATA><ROW ID=\"70002\" Key_ID=\"9103\" SpAdrType_ID=\"0\""
          " SpStreet_ID=\"9801\" Dom=\"3\" AdrOther=\"у &quot;реки&quot; &amp; &lt;моста\"/></ROWDATA>', 'WIN1251')";
    EXPECT_EQ(V("select GetFAdressMaskEx(9103, 0, '{[tS] [S], }{д. [D], }{[O]}', " + fresh + ", null)"),
        "ул. Лесная, д. 3, у \"реки\" & <моста");
    EXPECT_EQ(V("select GetFAdressMaskEx(9201, 0, '{д. [D]}', null, null)"), "д. 5");
    EXPECT_EQ(V("select AddZeroChar('7', 3) || '|' || AddZeroChar('1234', 3) || '|' || coalesce(AddZeroChar(null, 3), '-')"),
        "007|1234|-");
    EXPECT_EQ(V("select GetObjInfoForEDO(9201) || '|' || coalesce(GetObjInfoForEDO(9103), '-')"),
        "02:03:0101001:15,г. Энск, ул. Лесная, д. 5|-");
}

TEST_F(SubjectsFunctions, TheRecordKeepsItsMainAddressTextWhileTheSwitchIsOn)
{
    // a land plot without a register takes the cards' default mask
    PgExec(Conn->get(),
        "insert into Land (ID, Main_ID, SpState_ID) values (9901, 9901, 2);"
        "insert into Adr (ID, Key_ID, SpAdrType_ID, SpGorod_ID, SpStreet_ID, Dom) values (9911, 9901, 0, 9801, 9801, '12')");
    EXPECT_EQ(V("select FAdressMask from Land where ID = 9901"), "г. Энск, ул. Лесная, д. 12,");
    PgExec(Conn->get(), "update Adr set Dom = '14' where ID = 9911");
    EXPECT_EQ(V("select FAdressMask from Land where ID = 9901"), "г. Энск, ул. Лесная, д. 14,");
    // moved to another record: both are refreshed
    PgExec(Conn->get(),
        "insert into UrFiz (ID, Main_ID, FullName, SpState_ID) values (9902, 9902, 'Новиков', 2);"
        "update Adr set Key_ID = 9902 where ID = 9911");
    EXPECT_EQ(V("select coalesce(nullif(FAdressMask, ''), '-') from Land where ID = 9901"), "-");
    EXPECT_EQ(V("select FAdressMask from UrFiz where ID = 9902"), "г. Энск, ул. Лесная, д. 14,");
    // with the switch off the copy waits for the recount
    PgExec(Conn->get(), "update Triggers set FAdressMask = false; update Adr set Dom = '16' where ID = 9911");
    EXPECT_EQ(V("select FAdressMask from UrFiz where ID = 9902"), "г. Энск, ул. Лесная, д. 14,");
    PgExec(Conn->get(), "select EnableFAdressMask()");
    EXPECT_EQ(V("select FAdressMask from UrFiz where ID = 9902"), "г. Энск, ул. Лесная, д. 16,");
    EXPECT_EQ(V("select FAdressMask::text from Triggers order by ID limit 1"), "true");
    PgExec(Conn->get(), "delete from Adr where ID = 9911");
    EXPECT_EQ(V("select coalesce(nullif(FAdressMask, ''), '-') from UrFiz where ID = 9902"), "-");
}

TEST_F(SubjectsFunctions, DocumentsStoredBeforeTheirKindTakeTheKindOfTheOnlyCardTheirNumberNames)
{
    // 9301: a claim only; 9005: a queue card only; 9201: premises and a claim; 9701: nothing of the three
    PgExec(Conn->get(), R"(insert into Isk (ID, SpIskState_ID) values (9301, 1), (9201, 1);
         insert into Docs (ID, Key_ID, NDoc) values (9951, 9301, 'и'), (9952, 9005, 'о'), (9953, 9201, 'п'), (9954, 9701, 'к');)");
    EXPECT_EQ(V("select core.GiveDocsTheirCardKind()"), "2");
    EXPECT_EQ(V("select string_agg(ID || ':' || KeyKind, ' ' order by ID) from Docs where ID between 9951 and 9954"),
        "9951:11 9952:12 9953:0 9954:0");
    EXPECT_EQ(V("select core.GiveDocsTheirCardKind()"), "0") << "a second run moves nothing";
    // the writer stores the kind it is given and keeps it on a change without one
    const std::string add = V("select updDocs(1, 9955, 9301, null, 'и-2', null, null, null, null, null, null, null, null, null,"
                              " null, null, 1, null, 1, null, null, null, null, null, null, 11)");
    EXPECT_EQ(add, "9955");
    V("select updDocs(2, 9955, 9301, null, 'и-3', null, null, null, null, null, null, null, null, null,"
      " null, null, 1, null, 1, null, null, null, null, null, null)");
    EXPECT_EQ(V("select NDoc || ':' || KeyKind from Docs where ID = 9955"), "и-3:11");
}
