// The module's query texts adapted to the database: the probes of optional columns, the configured
// extra fields, and the row count a main list keeps after its opening.
#include "server/services/QueryAdaptation.h"
#include "ModuleDbTest.h"
#include "server/components/DMComponents.h"
#include "server/components/ServerTempQuery.h"
#include "shared/ShareKlientServerFunc.h"

using namespace ormel;
using namespace ormel::server;
using namespace ormel::rpc;

namespace {

// Changes are separated by a bar: name=text swaps a marked section together with its Begin and End
// marks, a leading minus drops it, and a leading tilde replaces plain text wherever it stands,
// ignoring case, so Ur.FullName finds Ur.FULLNAME.
TEST(QueryAdaptation, ChangesReplaceRemoveAndRewriteSections)
{
    const QString text = "Select M.ID, /*Begin_ShowRegS*/(select sum(Val) from Koef)/*End_ShowRegS*/ as RegS, Ur.FULLNAME "
                         "From Appart M /*Begin_ShowOwner_Join*/left join Owners O on O.Key_ID = M.ID/*End_ShowOwner_Join*/";
    struct TCase {
        const char* Changes;
        // Null means the text must come back untouched, as for a section it does not have. The
        // doubled spaces in the results matter: what replaces a section is padded with a space on
        // each side, so a removed one leaves three spaces in a row, its own neighbour and two of
        // padding.
        const char* Result;
    } cases[] = {
        {"ShowRegS=Cast(Null As Numeric(18,4))",
            "Select M.ID,  Cast(Null As Numeric(18,4))  as RegS, Ur.FULLNAME From Appart M /*Begin_ShowOwner_Join*/left join "
            "Owners O on O.Key_ID = M.ID/*End_ShowOwner_Join*/"},
        {"-ShowOwner_Join|~Ur.FullName=Ur.Name",
            "Select M.ID, /*Begin_ShowRegS*/(select sum(Val) from Koef)/*End_ShowRegS*/ as RegS, Ur.Name From Appart M   "},
        {"ShowNoSuchSection=1", nullptr},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ApplyQueryChanges(text, c.Changes, false).toStdString(),
            (c.Result ? QString::fromUtf8(c.Result) : text).toStdString())
            << c.Changes;
}

class QueryAdaptationDbTest : public test::ModuleDbTest {
protected:
    // Gives a query of the module a known text, so that the expected result does not hang on the
    // catalogue's own. The assertion inside leaves only this helper, not the test that called it.
    static void SetText(TDM& AModule, const char* AQuery, const QString& AText)
    {
        shared::TOrmelQuery* q = AModule.Components().FindQuery(QString::fromLatin1(AQuery));
        ASSERT_NE(q, nullptr) << AQuery;
        q->BeginLoad();
        q->SetSQLDefault(AText);
        // The PostgreSQL text is derived from the same source, so the two texts of the query start
        // out in agreement.
        q->SetSQLPostgres(shared::ConvertDefaultSQLToPostgreSQL(AText));
        q->Loaded();
    }
};

TEST_F(QueryAdaptationDbTest, EveryProbeRunsAndTheTextsFollowTheData)
{
    TDM dm(Env(), {});
    LogIn(dm);
    // Only the running of a probe is checked, not its answer: a misspelt table or column would
    // throw here. Rows without a probe are passed over.
    for (const TQueryAdaptRow& r : QueryAdaptRows()) {
        if (r.Probe) {
            EXPECT_NO_THROW(ServerSQLIsEmpty(dm, QString::fromUtf8(r.Probe))) << r.Probe;
        }
    }
    SetText(dm, "ArendaQry", "Select a.ID, Ur.FullName as ArName From Arenda a left join UrFiz Ur on Ur.ID = a.ID");
    // Set to the opposite of the expected value, so that the false read below can only come from
    // the preparation.
    dm.RequireSession().InDogItogForAllSubj = true;
    dm.FinalPreparingConnection();
    EXPECT_EQ(dm.Components().FindQuery("ArendaQry")->SQLDefault().toStdString(),
        "Select a.ID, Ur.Name as ArName From Arenda a left join UrFiz Ur on Ur.ID = a.ID")
        << "the short names unless the constant asks for the full ones";
    EXPECT_FALSE(dm.RequireSession().InDogItogForAllSubj) << "the demo's constant says N";
}

TEST_F(QueryAdaptationDbTest, ConfiguredExtraFieldsAreListedAndAMainListKeepsItsCount)
{
    // Field 901 is an expression over the name; field 902 takes M.ID through a list whose single
    // item turns 2 into 255.
    test::PgExec(Raw.get(), R"(
        insert into cfg.SpQueryName (ID, Name, QryCompName) values (900, 'Типы телефонов', 'SpTelTypeQry');
        insert into cfg.SpMoreFields (ID, cfgSpQueryName_ID, coreSpDataType_ID, coreSpColumnKind_ID, FieldText, Precision, Size)
        values (901, 900, 3, 1, 'M.Name || ''!''', 20, 0), (902, 900, 1, 2, 'M.ID', 0, 0);
        insert into cfg.SpMoreFieldsItems (ID, SpMoreFields_ID, DataValueInt, ItemValueInt) values (901, 902, 2, 255);)");
    TDM dm(Env(), {});
    LogIn(dm);
    SetText(dm, "SpTelTypeQry",
        "Select /*Begin_Fields*/M.ID, M.Name/*End_Fields*/ From SpTelType M /*Begin_Joins*//*End_Joins*/ Order By M.ID");
    // While this flag is set CreateMoreFields adds nothing, so it is cleared to have the text just
    // set extended.
    dm.RequireSession().MoreFieldsCreated = false;
    CreateMoreFields(dm);
    const TRpcAnswer a = Exec(dm, "AS_GetRecords",
        {Variant("SpTelTypeProv"), Variant(-1), Variant(0), Variant(0), Variant(""), Variant::Null(), Variant::Null()});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    const db::TDataPacket p = db::TDataPacket::Decode(a.Result.AsBytes());
    // The two columns of the text plus the two configured ones; the checks below index up to
    // column 3, hence the assertion.
    ASSERT_EQ(p.FieldDefs.size(), 4u) << dm.Components().FindQuery("SpTelTypeQry")->SQLDefault().toStdString() << " rows "
                                      << p.Rows.size() << " bytes " << a.Result.AsBytes().size();
    EXPECT_EQ(p.FieldDefs[2].Name.toLower(), "morefield901");
    EXPECT_EQ(p.Rows[0][2].AsString(), "Рабочий!");
    // The first row's ID has no item in the list, so the value is null and not the bare ID.
    EXPECT_TRUE(p.Rows[0][3].IsNull());
    EXPECT_EQ(p.Rows[1][3].AsInteger(), 255) << "a list value shows its item";
    // Called with the flag left as the first call set it: a second run would add the column again
    // and the count would be 2.
    CreateMoreFields(dm);
    EXPECT_EQ(dm.Components().FindQuery("SpTelTypeQry")->SQLDefault().count("MoreField901"), 1) << "once per session";

    // a field of an unknown type stops the connection's preparation with its reason
    test::PgExec(Raw.get(),
        "insert into cfg.SpMoreFields (ID, cfgSpQueryName_ID, coreSpDataType_ID, FieldText) values (903, 900, 9, '1')");
    // Cleared again, or the call would return before it reached the new field 903.
    dm.RequireSession().MoreFieldsCreated = false;
    try {
        CreateMoreFields(dm);
        // Reached only if nothing was thrown; without it a silent success would pass the test.
        ADD_FAILURE() << "no refusal";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(
            e.Message(), "Ошибка в процедуре RDM.CreateMoreFields!\r\n\r\nНе определен тип данных (coreSpDataType_ID = \"9\").");
    }

    // a main list read through its provider keeps its count for the closed list
    // (the parts of leased objects: a list without parameters nor a section that opens it empty)
    EXPECT_EQ(Exec(dm, "GetCountCDS", {Variant("ApPartsProv")}).Result, Variant(int32_t(-1)));
    const TRpcAnswer rows = Exec(dm, "AS_GetRecords",
        {Variant("ApPartsProv"), Variant(-1), Variant(0), Variant(0), Variant(""), Variant::Null(), Variant::Null()});
    ASSERT_TRUE(rows.Ok) << rows.Error.toStdString();
    // The count was -1 before the opening; now it must match the view, counted over the test's own
    // connection.
    EXPECT_EQ(Exec(dm, "GetCountCDS", {Variant("ApPartsProv")}).Result.AsInteger(),
        std::stoi(test::PgValue(Raw.get(), "select count(*) from ArObjPartsView")));
    // This provider was read in full above, so the -1 is not for want of an opening.
    EXPECT_EQ(Exec(dm, "GetCountCDS", {Variant("SpTelTypeProv")}).Result, Variant(int32_t(-1))) << "not a main list";
    // a provider with packets still to send counts the rows it holds, not the packet
    const TRpcAnswer first = Exec(dm, "AS_GetRecords",
        {Variant("SpStreetProv"), Variant(1), Variant(0), Variant(0), Variant(""), Variant::Null(), Variant::Null()});
    ASSERT_TRUE(first.Ok) << first.Error.toStdString();
    const int streets = std::stoi(test::PgValue(Raw.get(), "select count(*) from SpStreet"));
    // With a single street the one-row packet and the full count would be equal and the next check
    // would prove nothing.
    ASSERT_GT(streets, 1);
    EXPECT_EQ(Exec(dm, "GetCountCDS", {Variant("SpStreetProv")}).Result.AsInteger(), streets);
}

} // namespace
