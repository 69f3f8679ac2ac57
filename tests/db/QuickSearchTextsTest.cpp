// The quick-search texts of subjects, premises, land plots, contracts and claims: what the demo's records
// hold once loaded, how the triggers follow the records a text names while the switch is on, and the
// search as the filter windows write it, whatever the case of the word.
#include "PgTestDatabase.h"

#include <gtest/gtest.h>

#include <string>

using namespace ormel::test;

namespace {

// Whether the record's text (the columns joined as the windows join them) holds every word.
std::string Finds(PgConn& c, const std::string& ATable, int AID, const std::string& AColumns, const std::string& AWords)
{
    return PgValue(c.get(),
        "select case when exists(select 1 from " + ATable + " M where M.ID = " + std::to_string(AID) + " and " + AColumns
            + " Like all (select '%' || lower(w) || '%' from unnest(string_to_array('" + AWords
            + "', ' ')) w)) then 'yes' else 'no' end");
}

} // namespace

TEST(QuickSearchTexts, TheDemosRecordsAndTheTriggersThatFollowWhatTheyName)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    struct TCase {
        const char* What;
        const char* Table;
        int ID;
        const char* Columns;
        const char* Words;
        const char* Found;
    };
    const auto check = [&](std::initializer_list<TCase> ACases) {
        for (const TCase& t : ACases)
            EXPECT_EQ(Finds(c, t.Table, t.ID, t.Columns, t.Words), t.Found) << t.What;
    };
    check({
        {"a subject's name and INN", "UrFiz", 302, "M.QFilterMain", "Горводоканал 6103103023", "yes"},
        {"a subject's street and house", "UrFiz", 302, "M.QFilterAdr", "МИРА 12", "yes"},
        {"the street is not main data", "UrFiz", 302, "M.QFilterMain", "мира", "no"},
        {"a premises' full name and cadastral number", "Appart", 126, "M.QFilterMain+M.QFilterAdr", "склад 61:44:0000001:126",
            "yes"},
        {"a premises' tenant", "Appart", 126, "M.QFilterMain", "горводоканал", "yes"},
        {"a land plot's use", "Land", 201, "M.QFilterMain", "школы", "yes"},
        {"a contract's number, date and tenant", "Arenda", 3, "M.QFilterMain", "130/2021-007 20.01.2021 горводоканал", "yes"},
        {"a contract's object's address", "Arenda", 3, "M.QFilterAdr", "северная 21", "yes"},
        {"a land lease's registration number", "LArenda", 700000001, "M.QFilterMain", "66-01/2020-1234", "yes"},
        {"a claim's case number, contract and respondent", "Isk", 1, "IsNull(M.QFilterMain,'')",
            "а60-1234/2024 130/2021-007 горводоканал", "yes"},
    });

    // the records a text names change: a subject renamed, an object's address, a contract's tenant,
    // a claim's respondent gone
    PgExec(c.get(),
        "update UrFiz set Name = 'МУП «Водоканал-Север»' where ID = 302;"
        "update Adr set Dom = '77' where Key_ID = 126 and SpAdrType_ID = 0;"
        "update ArSubj set Subj_ID = 301 where Key_ID = 3 and SpSubjType_ID = 1;"
        "delete from IskRespondent where Isk_ID = 1");
    check({
        {"the subject's own text", "UrFiz", 302, "M.QFilterMain", "водоканал-север", "yes"},
        {"the object's address", "Appart", 126, "M.QFilterAdr", "северная 77", "yes"},
        {"the contract of the object", "Arenda", 3, "M.QFilterAdr", "северная 77", "yes"},
        {"the contract's new tenant", "Arenda", 3, "M.QFilterMain", "куи", "yes"},
        {"the old tenant is gone", "Arenda", 3, "M.QFilterMain", "горводоканал", "no"},
        {"the object's tenant too", "Appart", 126, "M.QFilterMain", "куи", "yes"},
        {"the claim without its respondent", "Isk", 1, "M.QFilterMain", "водоканал-север", "no"},
    });

    // with the switch off the texts stay; switching it on brings every record up to date
    PgExec(c.get(), "select QuickFilterEnable(false); update UrFiz set Name = 'МУП «Исток»' where ID = 302");
    check({{"switched off", "UrFiz", 302, "M.QFilterMain", "исток", "no"}});
    PgExec(c.get(), "select QuickFilterEnable(true)");
    check({{"switched on again", "UrFiz", 302, "M.QFilterMain", "исток", "yes"}});
    EXPECT_EQ(PgValue(c.get(), "select count(*) from UrFiz where QFilterMain <> lower(QFilterMain)"), "0");
    EXPECT_EQ(PgValue(c.get(), "select count(*) from Isk where QFilterMain is null or QFilterAdr is null"), "0");

    // the windows' combined column finds through its index on a list large enough to want it
    PgExec(c.get(),
        "set enable_seqscan = off;"
        "create function pg_temp.plan(q text) returns text language plpgsql as $$"
        " declare r record; t text := ''; begin"
        " for r in execute 'explain ' || q loop t := t || r.\"QUERY PLAN\" || ' '; end loop; return t; end $$");
    const std::string plan
        = PgValue(c.get(), "select pg_temp.plan('select M.ID from Appart M where M.QFilterMain+M.QFilterAdr Like ''%склад%''')");
    EXPECT_NE(plan.find("appart_qf_mainadr"), std::string::npos) << plan;
}
