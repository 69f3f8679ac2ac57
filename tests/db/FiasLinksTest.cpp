// Linking the address register's objects to the local address books: found by key, made from the
// given values, or made from the register's copy with their parents; the names of new areas.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ormel::test;

namespace {

// Register copy: region r1 (level 1), its district d1 (level 3), town g1 under d1, street s1 of g1,
// house h1 of s1. Local: town 9201 and its deleted twin 9200 share AOGUID 'twin'. Area rows 9301..9306 are
// the parents for the full-name patterns (old side 9301/9302, new side 9303/9304 by OKATO 12345000000).
constexpr const char* kFixture = R"(
    insert into fias.SpArea (id, AOGUID, PARENTGUID, Name, PREFIX_ID, AOLEVEL, OKATO, CODE, REGIONCODE) values
      (1, 'r1', null, 'Новая', '1', 1, '99000000000', '99', '99'),
      (2, 'd1', 'r1', 'Дальний', '2', 3, '99201000000', '99-01', '99');
    insert into fias.SpGorod (id, AOGUID, PARENTGUID, Name, FullName, PREFIX_ID, AOLEVEL, OKATO) values
      (1, 'g1', 'd1', 'Светлый', 'г. Светлый', '1', 4, '99201501000');
    insert into fias.SpStreet (id, AOGUID, PARENTGUID, Name, PREFIX_ID, AOLEVEL) values (1, 's1', 'g1', 'Лесная', '1', 7);
    insert into fias.SpDom (id, HOUSEGUID, AOGUID, HOUSENUM, BUILDNUM, POSTINDEX) values (1, 'h1', 's1', '12', 'А', '399001');
    insert into SpGorod (ID, Name, SpArea_ID, AOGUID, IsDel) values (9200, 'Старый', 1, 'twin', 'Y'), (9201, 'Живой', 1, 'twin', 'N');
    insert into SpArea (ID, Main_ID, Name, OffName, SpAdrPrefix_ID, AREALEVEL, OKATO) values
      (9301, 9301, 'Гран обл', 'Гран', 1, 90, null),
      (9302, 9301, 'Родит р', 'Родит', 2, 91, null),
      (9303, 9303, 'Новгран обл', 'Новгран', 1, 90, null),
      (9304, 9303, 'Новродит р', 'Новродит', 2, 91, '12345000000');
)";

class FiasLinks : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
};

// A pattern written with the parts' letters ("PO PP, O P", "m" for the word муниципальный).
std::string Compose(const std::string& APattern, const std::vector<std::string>& AParts)
{
    const char* names[] = {"O", "P", "PO", "PP", "GO", "GP"};
    std::string out, word;
    auto flush = [&] {
        if (word.empty())
            return;
        std::string v = "муниципальный";
        for (int i = 0; i < 6; ++i)
            if (word == names[i])
                v = AParts[i];
        out += (out.empty() || out.back() == ' ' ? "" : " ") + v;
        word.clear();
    };
    for (char c : APattern) {
        if (c == ' ') {
            flush();
        } else if (c == ',') {
            flush();
            out += ", ";
        } else {
            word += c;
        }
    }
    flush();
    return out;
}

} // namespace

TEST_F(FiasLinks, NewRegionIsItsOwnMainAndFoundAgain)
{
    const std::string call = "select v_sparea_id from fias.GetSpAreaID('e1b2c3d4-0000-4000-8000-000000000001', null, false,"
                             " 'Икс', '55000000000', null, null, null, null, '1', '55', 1)";
    const std::string id = V(call);
    Check({
        {("select (Main_ID = ID)::text || '|' || AREALEVEL || '|' || OffName || '|' || Name from SpArea where ID = " + id)
                .c_str(),
            "true|1|Икс|Икс область"},
    });
    EXPECT_EQ(V(call), id);
    EXPECT_EQ(V("select count(*) from SpArea where AOGUID = 'e1b2c3d4-0000-4000-8000-000000000001'"), "1");
    // an area already linked is returned as it is
    EXPECT_EQ(V("select v_sparea_id from fias.GetSpAreaID('e1b2c3d4-0000-4000-8000-000000000001', null, false, 'Другое',"
                " null, null, null, null, null, null, null, 1)"),
        id);
}

TEST_F(FiasLinks, GivenParentsMustExist)
{
    Check({
        {"select v_spgorod_id from fias.GetSpGorodID('nogorod', null, false, 'Г', 'г. Г', null, null, null, null, '1', 99)",
            "Запись с ID = 99 отсутствует в справочнике SpArea!", true},
        {"select v_spnp_id from fias.GetSpNpID('nonp', null, false, 'Н', 'с. Н', null, null, null, null, '1', 98)",
            "Запись с ID = 98 отсутствует в справочнике SpGorod!", true},
        {"select v_spstreet_id from fias.GetSpStreetID('nost', null, false, 'У', 'У', null, null, null, null, '1', 1, null, 97)",
            "Запись с ID = 97 отсутствует в справочнике SpPlanStruct!", true},
        {"select count(*) from SpGorod where AOGUID = 'nogorod'", "0"},
        // the row not marked deleted wins among twins
        {"select v_spgorod_id from fias.GetSpGorodID('twin', null)", "9201"},
        // a key the register does not know and no values: nothing
        {"select coalesce(v_spgorod_id::text, 'null') from fias.GetSpGorodID('unknown', null)", "null"},
        {"select coalesce(v_sprai_id::text, 'null') from fias.GetSpRaiID('60401364000', null)", "null"},
    });
    // a new town district under a known town, found by its OKATO the second time
    const std::string rai = V("select v_sprai_id from fias.GetSpRaiID('99201501001', null, 'Верхний', 'Верхний', 1)");
    EXPECT_EQ(V("select v_sprai_id from fias.GetSpRaiID('99201501001', null, 'Верхний', 'Верхний', 1)"), rai);
}

TEST_F(FiasLinks, HouseFromTheRegisterLinksItsWholeChain)
{
    const std::string dom = V("select v_spdom_id from fias.GetSpDomID('h1', null)");
    ASSERT_FALSE(dom.empty());
    Check({
        {("select d.Num || d.Korpus || '|' || d.PostIndex || '|' || s.Name || '|' || g.Name || '|' || a.Name || '|' ||"
          " a.AREALEVEL || '|' || r.Name || '|' || (r.Main_ID = r.ID)::text || '|' || (a.Main_ID = r.ID)::text"
          " from SpDom d join SpStreet s on s.ID = d.SpStreet_ID join SpGorod g on g.ID = s.SpGorod_ID"
          " join SpArea a on a.ID = g.SpArea_ID join SpArea r on r.ID = a.Main_ID where d.ID = "
             + dom)
                .c_str(),
            "12А|399001|Лесная|Светлый|Дальний район|2|Новая область|true|true"},
    });
    // linked once: a second call creates nothing
    const std::string count = "select (select count(*) from SpArea) + (select count(*) from SpGorod)"
                              " + (select count(*) from SpStreet) + (select count(*) from SpDom)";
    const std::string before = V(count);
    EXPECT_EQ(V("select v_spdom_id from fias.GetSpDomID('h1', null)"), dom);
    EXPECT_EQ(V(count), before);
}

TEST_F(FiasLinks, AreaNames)
{
    Check({
        {"select fias.GetCorrectAreaName('Татарстан', 1, 'D8327A56-80DE-4DF2-815C-4F6AB1224C50')", "область Татарстан"},
        {"select fias.GetCorrectAreaName('Ростовская', 1, 'e1b2c3d4-0000-4000-8000-00000000000f')", "Ростовская область"},
    });
    PgExec(Conn->get(), "insert into SpAdrPrefix (ID, Name) values (9401, ' РЕСПУБЛИКА ')");
    EXPECT_EQ(
        V("select fias.GetCorrectAreaName('Марий Эл', 9401, '0bb7fa19-736d-49cf-ad0e-9774c4dae09b')"), "Республика Марий Эл");
}

// For each pattern an area of its own level (100 + n) is the example whose name (1-16) or full name
// (17-21) is written after it; the new area of that level gets its full name composed the same way.
TEST_F(FiasLinks, FullNamePatterns)
{
    const std::vector<std::string> patterns = {"O P", "P O", "O m P", "PO PP, O P", "PO PP, P O", "PO PP, O m P", "O P, PO PP",
        "O m P, PO PP", "PO PP, GO GP", "GO GP, PO PP", "PO m PP, GO GP", "GO GP, PO m PP", "PO PP, GP GO", "GP GO, PO PP",
        "PO m PP, GP GO", "GP GO, PO m PP", "PO PP", "PP PO", "PO m PP", "GO GP", "GP GO"};
    const std::vector<std::string> example = {"Образец", "микрорайон", "Родит", "район", "Гран", "область"};
    const std::vector<std::string> fresh = {"Новое", "микрорайон", "Новродит", "район", "Новгран", "область"};
    std::string rows;
    for (size_t i = 0; i < patterns.size(); ++i) {
        const int n = int(i) + 1;
        const std::string composed = Compose(patterns[i], example);
        const std::string name = n <= 16 ? composed : "Образец";
        const std::string full = n <= 16 ? "иное" : composed;
        rows += (rows.empty() ? "" : ", ") + std::string("(") + std::to_string(9500 + n) + ", 9302, '" + name + "', '" + full
            + "', 'Образец', 3, " + std::to_string(100 + n) + ")";
    }
    PgExec(Conn->get(), "insert into SpArea (ID, Main_ID, Name, FullName, OffName, SpAdrPrefix_ID, AREALEVEL) values " + rows);
    for (size_t i = 0; i < patterns.size(); ++i) {
        const int n = int(i) + 1;
        EXPECT_EQ(V("select fias.GetCorrectAreaFullName('Новое', 3, null, '12345000000', " + std::to_string(100 + n) + ", null)"),
            Compose(patterns[i], fresh))
            << "pattern " << n;
    }
    Check({
        // by parent GUID there is no grandparent: a pattern that needs one gives an empty name
        {"update SpArea set AOGUID = 'par-guid' where ID = 9304; select fias.GetCorrectAreaFullName('Новое', 3, 'par-guid',"
         " null, 109, null)",
            ""},
        {"select fias.GetCorrectAreaFullName('Новое', 3, 'par-guid', null, 104, null)", "Новродит район, Новое микрорайон"},
        // an example whose full name is its name: the short name
        {"insert into SpArea (ID, Main_ID, Name, FullName, AREALEVEL) values (9599, 9599, 'Такой', 'Такой', 140);"
         " select fias.GetCorrectAreaFullName('Новое', 3, null, null, 140, null)",
            "Новое микрорайон"},
        // no example matches: name and prefix
        {"select fias.GetCorrectAreaFullName('Новое', null, null, null, 141, null)", "Новое "},
    });
    // a rural settlement takes its parents from the area of its first five OKATO digits
    PgExec(Conn->get(),
        "insert into SpArea (ID, Main_ID, Name, FullName, OffName, SpAdrPrefix_ID, AREALEVEL) values"
        " (9598, 9302, 'Образец', 'Родит район', 'Образец', 3, 3)");
    const std::string sel = V("select v_sparea_id from fias.GetSpAreaSelsovetID('12345678901', null, 'Сельское', '3', 9304)");
    EXPECT_EQ(V("select FullName || '|' || AREALEVEL || '|' || Main_ID from SpArea where ID = " + sel), "Новродит район|3|9304");
}
