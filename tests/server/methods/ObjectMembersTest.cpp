// The object card's questions to the server: addresses and summaries, taken register numbers, the links
// of premises, the date an object became municipal, register and cadastral numbers, the owners' reopen
// flag; each called as a client calls it, on a module over a copy of the demo database.
#include "PgTestDatabase.h"
#include "QtTestApp.h"
#include "ServerTestSettings.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/module/RDMManager.h"
#include "server/module/ServerMain.h"
#include "server/utils/ServerWorkLog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::server;
using namespace ormel::rpc;

namespace {

// Premises 9101 (addresses of kinds 2 and 0, main object 9100) and 9102 (same main object), 9103
// (another main object), 9104 (no main object), 9105 without addresses; building 9200 holding
// 9101; plots 9301/9302 in quarter 9001; documents of 9101 in directions 1 and 5, of 9102 in 1 only.
constexpr const char* kFixture = R"(
    insert into SpKvartal (ID, Name, Area) values (9001, '0101001', '02:03:');
    insert into Build (ID, Total_S, Build_Year, K_Terr, SpBase_ID) values (9200, 512.5, 1967, 1.2, 1);
    insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name, Build_ID, Location) values
      (9101, 9100, 2, 2, 1, 'a', 'a', 9200, 'этаж 2'), (9102, 9100, 2, 2, 1, 'b', 'b', null, null),
      (9103, 9103, 2, 2, 1, 'c', 'c', null, null), (9104, null, 2, 2, 1, 'd', 'd', null, null),
      (9105, 9105, 2, 2, 1, 'e', 'e', null, null);
    insert into Land (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, SpKvartal_ID, KNum, Descript) values
      (9301, 9301, 2, 2, 1, 9001, '7', 'участок'), (9302, 9302, 2, 2, 1, 9001, '12', 'другой');
    insert into Adr (ID, Key_ID, SpAdrType_ID, Dom, Kv) values (9401, 9101, 2, '5', '1'), (9402, 9101, 0, '7', '3'),
      (9403, 9200, 0, '7', null), (9404, 9301, 0, '9', null);
    insert into NReestr (ID, Key_ID, NReestr, DReestr) values (9501, 9102, 'R-1', '2020-01-01'), (9502, 9103, 'R-3', '2020-01-01'),
      (9503, 9104, 'R-4', '2020-01-01');
    insert into Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID) values
      (9601, 9101, '1', '2001-01-01', 1), (9602, 9101, '2', '2005-05-05', 5), (9603, 9101, '3', '2003-03-03', 5),
      (9604, 9102, '4', '2002-02-02', 1);
)";

// Googletest makes a new fixture object for each test, so everything that must outlive one test is
// static: one database, one module and one logged-in session serve the suite. Rows a test writes
// stay for the tests after it, so a new test should use premises of its own or remove what it
// added.
class ObjectMembers : public ::testing::Test {
protected:
    // Once for the suite, in the first test, so that a failing set-up fails a test.
    void SetUp() override
    {
        // DM is set late in Start, so a set-up that throws before that leaves it null and the next
        // test tries again from the beginning.
        if (!DM)
            Start();
        ASSERT_TRUE(DM);
    }
    static void Start()
    {
        test::EnsureCoreApp();
        Dir = std::make_unique<QTemporaryDir>();
        SetWorkLogFolder(Dir->path());
        Db = std::make_unique<test::PgTestDatabase>();
        // libpq takes the port from PGPORT when a connection names none. The variable holds for
        // the whole process, so it is set before any server object is made.
        qputenv("PGPORT", Db->Env().Port.toUtf8());
        Conn = std::make_unique<test::PgConn>(Db->Connect());
        // The rows go in before TServerMain is built, so whatever the server reads from the
        // database from then on already finds them.
        test::PgExec(Conn->get(), kFixture);
        Main = std::make_unique<TServerMain>(test::ServerSettingsFor(*Db));
        Dispatcher = BuildServerDispatcher();
        Store = std::make_unique<TQDMManager>();
        Manager = std::make_unique<TDMManager>();
        // Env gets plain pointers; the static unique_ptrs keep the ownership. They must be filled
        // in before TDM is constructed from Env and must stay alive as long as DM does.
        Env.Store = Store.get();
        Env.Manager = Manager.get();
        Env.Main = Main.get();
        Env.Dispatcher = Dispatcher.get();
        DM = std::make_unique<TDM>(Env, rpc::TEndpointContext {});
        // The session has to exist before RequireSession is used below. A failing ASSERT returns
        // from Start alone, not from SetUp, but the recorded fatal failure keeps the test body
        // from running.
        ASSERT_TRUE(Call("CreateSession").Ok);
        // The login is done by hand as user 1, without a password. The test of register numbers
        // relies on this ID when it looks at who holds the lock.
        DM->RequireSession().UserID = 1;
        DM->SetLoggedIn(1);
        DM->InternalInitConnection(true);
    }
    static void TearDownTestSuite()
    {
        // The exact reverse of the order in Start: DM goes before the objects Env points to, the
        // test's own connection before its database, and the log folder last.
        DM.reset();
        Manager.reset();
        Store.reset();
        Dispatcher.reset();
        Main.reset();
        Conn.reset();
        Db.reset();
        Dir.reset();
    }
    // Runs a request straight on the module, with no socket between. AKind tells a method call
    // from reading or writing a property of the same name; a property's new value travels as an
    // argument.
    static TRpcAnswer Call(const char* AMember, VariantArray AArgs = {}, TRequestKind AKind = TRequestKind::Call)
    {
        TRpcRequest r;
        r.Kind = AKind;
        r.Member = QLatin1String(AMember);
        r.Args = std::move(AArgs);
        return DM->Execute(r);
    }
    // The member's result, its outs after it, "|"-joined; nulls as "-".
    static std::string Answer(const char* AMember, VariantArray AArgs)
    {
        const TRpcAnswer a = Call(AMember, std::move(AArgs));
        // A refusal becomes part of the compared text, so a failing case shows the server's
        // message next to the expected string.
        if (!a.Ok)
            return "error: " + a.Error.toStdString();
        // An empty string stays empty and so differs from a null: "03.03.2003|" ends in an empty
        // out, while a null there would give "03.03.2003|-".
        auto text = [](const Variant& v) { return v.IsNull() || v.IsEmpty() ? std::string("-") : v.AsString().toStdString(); };
        std::string s = text(a.Result);
        for (const Variant& v : a.OutArgs)
            s += "|" + text(v);
        return s;
    }
    static std::string V(const std::string& ASql) { return test::PgValue(Conn->get(), ASql); }

    static inline std::unique_ptr<QTemporaryDir> Dir;
    static inline std::unique_ptr<test::PgTestDatabase> Db;
    static inline std::unique_ptr<test::PgConn> Conn;
    static inline std::unique_ptr<TServerMain> Main;
    static inline std::unique_ptr<TQDMManager> Store;
    static inline std::unique_ptr<TDMManager> Manager;
    static inline std::unique_ptr<TDispatcher> Dispatcher;
    static inline TDMEnvironment Env;
    static inline std::unique_ptr<TDM> DM;
};

// Fills the places of the out arguments with nulls after the given ones. GetAdr with one key and
// 12 outs is sent 13 arguments and answers 13 parts: the result and the 12 outs.
VariantArray Outs(VariantArray AIn, std::size_t ACount)
{
    for (std::size_t i = 0; i < ACount; ++i)
        AIn.push_back(Variant::Null());
    return AIn;
}

} // namespace

// Numbers are compared as numbers: quarter 9001 holds plots '7' and '12', so the next is 13,
// padded to "0013", though '7' sorts last as text. For the municipal date the direction counts
// first and the earliest date within it second: 9101 has 2001 in direction 1, but 2005 and 2003 in
// direction 5, which gives 03.03.2003.
TEST_F(ObjectMembers, AnswersAboutAnObject)
{
    struct Case {
        const char* Member;
        VariantArray Args;
        std::string Expected;
    };
    // GetAdr for 9101 answers house 7, flat 3 from row 9402 of kind 0, not 5 and 1 from row 9401
    // of kind 2, although 9401 has the lower ID. GetObjInfo for the unknown 99999 returns the
    // three values sent in its first outs unchanged and leaves the other 12 null.
    const std::vector<Case> cases = {
        // the address of the lowest kind; none: every out null and 1
        {"GetAdr", Outs({Variant(9101)}, 12), "0|0|-|-|-|-|-|-|7|-|-|3|-"},
        {"GetAdr", Outs({Variant(9105)}, 12), "1|-|-|-|-|-|-|-|-|-|-|-|-"},
        {"GetObjInfo", Outs({Variant(9101)}, 15), "0|-|2|-|0|-|-|-|-|-|-|7|-|-|3|-"},
        {"GetObjInfo", Outs({Variant(99999), Variant("x"), Variant(1), Variant(2)}, 12), "1|x|1|2|-|-|-|-|-|-|-|-|-|-|-|-"},
        // a building by itself or through its premises
        {"GetBuildInfo", Outs({Variant(9101)}, 16), "0|9200|1967|512,50|1,20|0|-|-|-|-|-|-|7|-|-|-|-"},
        {"GetAppartInfo", Outs({Variant(9101)}, 22), "0|9100|-|2|-|-|-|этаж 2|-|-|0|-|-|-|-|-|-|7|-|-|3|-|N"},
        {"GetLandInfo", Outs({Variant(9301)}, 19), "0|2|9001|7|-|-|0|-|-|-|-|-|-|9|-|-|-|-|N|участок"},
        {"GetLandInfo", Outs({Variant(9101)}, 19), "1|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-"},
        {"GetAdrStr", {Variant(9101), Variant(0), Variant(0)}, "д. 7, кв. 3"},
        {"GetAdrStr", {Variant(9101), Variant(10), Variant(0)}, "д. 7"},
        {"GetCardAdrStr", {Variant(9105), Variant(0), Variant(2)}, ""},
        {"GetObjReestrID", {Variant(9101)}, "2"},
        {"GetReestrByObjectID", {Variant(99999)}, "0"},
        {"IsObj", {Variant(9200)}, "1"},
        {"IsObj", {Variant(99999)}, "0"},
        // a number of premises of the same main object is free, of another taken; premises without a
        // main object hold theirs too
        {"CheckNReestr", {Variant(9101), Variant(9100), Variant("R-1")}, "0"},
        {"CheckNReestr", {Variant(9101), Variant(9100), Variant("R-3")}, "1"},
        {"CheckNReestr", {Variant(9101), Variant(9100), Variant("")}, "0"},
        {"CheckNReestr", {Variant(9101), Variant(9100), Variant("R-4")}, "1"},
        {"CheckNReestr", {Variant(9103), Variant(9103), Variant("R-3")}, "0"},
        {"CanDelPartsKoefDoc", {Variant(9101), Variant(9601)}, "1"},
        {"GetTekPartsS", {Variant(99999)}, "0"},
        // direction 5 comes before 1
        {"GetMunDatForObj", {Variant(9101), Variant("")}, "03.03.2003|"},
        {"GetMunDatForObj", {Variant(9102), Variant("")}, "02.02.2002|"},
        {"GetNextKNum", {Variant(9001)}, "0013"},
        {"GetNormalKNum", {Variant("02: 03: 101001: 015")}, "02:03:0101001:15"},
        {"GetNormalKNum", {Variant("2:3:101001")}, "02:03:0101001:"},
        {"GetNormalKNum", {Variant("02-03-0101001-15")}, "02-03-0101001-15"},
        // another main object of the base with the full number; the object itself does not count
        {"CheckFullKNum", {Variant(9301), Variant(1), Variant("02:03:0101001:12"), Variant(0), Variant(""), Variant("")},
            "1|9302|другой|"},
        {"CheckFullKNum", {Variant(9302), Variant(1), Variant("02:03:0101001:12"), Variant(5), Variant("n"), Variant("a")},
            "0|5|n|a"},
        {"CheckFullKNum", {Variant(9301), Variant(2), Variant("02:03:0101001:12"), Variant(0), Variant(""), Variant("")},
            "0|0||"},
    };
    // EXPECT lets the remaining cases run after a mismatch. The failure message reads the first
    // argument, so a case in this table needs at least one.
    for (const Case& c : cases)
        EXPECT_EQ(Answer(c.Member, c.Args), c.Expected) << c.Member << " " << c.Args.front().AsString().toStdString();
}

// A card's main address is its row of kind 0 that is not deleted, every column of it in the card's order; another
// kind or a deleted row is none.
TEST_F(ObjectMembers, TheMainAddressIsTheStoredRowOfKindZero)
{
    // The lambda declares no return type, so its returns must all be std::string; that is why the
    // literals are wrapped.
    const auto row = [](int AKey) {
        const TRpcAnswer a = Call("ReadMainAdr", {Variant(AKey)});
        if (!a.Ok)
            return "error: " + a.Error.toStdString();
        // No main address comes back as an empty value and not as an empty array, so this is asked
        // before AsArray.
        if (a.Result.IsEmptyOrNull())
            return std::string("none");
        std::string s;
        for (const Variant& v : a.Result.AsArray())
            s += (s.empty() ? "" : "|") + (v.IsEmptyOrNull() ? std::string("-") : v.AsString().toStdString());
        return s;
    };
    // The row begins with its own ID and kind, 9402 and 0; the kind 2 row of the same premises is
    // passed over.
    EXPECT_EQ(row(9101), "9402|0|-|-|-|-|-|-|7|-|-|3|-");
    // 9104 has no address in the fixture. The two rows added here each miss one condition: 9405 is
    // of kind 0 but deleted, 9406 is not deleted but of kind 1.
    test::PgExec(Conn->get(),
        "insert into Adr (ID, Key_ID, SpAdrType_ID, Dom, IsDel) values (9405, 9104, 0, '1', 'Y'), (9406, 9104, 1, '2', 'N')");
    EXPECT_EQ(row(9104), "none");
    // The database is shared by the suite, so 9104 is left without addresses again.
    test::PgExec(Conn->get(), "delete from Adr where ID in (9405, 9406)");
    EXPECT_EQ(row(99999), "none");
}

TEST_F(ObjectMembers, LinksOfPremises)
{
    // The arguments are the premises, the plot and a flag; with plot 0 and the flag at 1 the call
    // further down clears the links.
    const VariantArray land {Variant(9102), Variant(9301), Variant(0)};
    EXPECT_EQ(Answer("ChangeLand", land), "0");
    // Linking the same plot again succeeds and adds nothing; a second row would show below as
    // "9301,9301,9302".
    EXPECT_EQ(Answer("ChangeLand", land), "0");
    EXPECT_EQ(Answer("ChangeLand", {Variant(9102), Variant(9302), Variant(0)}), "0");
    // ObjLand keeps both plots, while Appart.Land_ID follows the last one linked, 9302.
    EXPECT_EQ(V("select string_agg(Land_ID::text, ',' order by Land_ID) from ObjLand where Key_ID = 9102")
            + V("select '/' || Land_ID from Appart where ID = 9102"),
        "9301,9302/9302");
    // Clearing empties both places: no ObjLand rows, and a null Land_ID. Without coalesce the null
    // would turn the whole concatenated text into null.
    EXPECT_EQ(Answer("ChangeLand", {Variant(9102), Variant(0), Variant(1)}), "0");
    EXPECT_EQ(V("select count(*) from ObjLand where Key_ID = 9102")
            + V("select '/' || coalesce(Land_ID::text, '-') from Appart where ID = 9102"),
        "0/-");

    // Building 0 is stored as 0, not as null, even though 9103 had no building before.
    EXPECT_EQ(Answer("ChangeBuild", {Variant(9103), Variant(0)}), "0");
    EXPECT_EQ(Answer("ChangeAppartObj", {Variant(9103), Variant(9101)}), "0");
    EXPECT_EQ(V("select Build_ID || '/' || Obj_ID from Appart where ID = 9103"), "0/9101");
    // Both calls leave a line in UserOper, the first one too, where there was no link to break.
    // Ordering by ID gives the order of the calls.
    EXPECT_EQ(V("select string_agg(Oper_ID || ':' || Tables, ' ' order by ID) from UserOper where Key_ID = 9103"),
        "76:Разрыв связи Адресного объекта/Здания с ОМС 77:Связь с объектом имущества");
}

TEST_F(ObjectMembers, RegisterNumbersAndTheOwnersFlag)
{
    // Both categories draw on counter 9001, which stands at 41. The first template takes the
    // register's letter Б and the next number, 42, padded to six digits, giving "Б-000042В"; the
    // second template mixes two tags that may not stand together.
    test::PgExec(Conn->get(), R"(
        insert into SpReestrCategoryNum (ID, Name, NCounter) values (9001, 'c1', 41);
        insert into SpReestrCategory (ID, Name, NTemplate, SpReestrCategoryNum_ID) values
          (9001, 'k1', '[РЛит]-[Н(6)][#]', 9001), (9002, 'k2', '[Н][Н*]', 9001);
        insert into SpReestr (ID, Name, Litera, SpReestrCategory_ID) values (9001, 'r1', 'Б', 9001), (9002, 'r2', 'Б', 9002);
        insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name) values
          (9111, 9111, 2, 9001, 1, 'n', 'n'), (9112, 9112, 2, 9002, 1, 'o', 'o');)");
    // the number is drawn for the session's user, not for the user the card names
    EXPECT_EQ(
        Answer("GetReestrCategoryNumber",
            {Variant(9111), Variant(1), Variant(777), Variant(""), Variant(0), Variant(0), Variant(0), Variant(0), Variant("")}),
        "0|Б-000042В|42|9001|9001|0|");
    // The lock's name is made of the counter and the number drawn, and its holder is user 1 of the
    // session although the call named 777.
    EXPECT_EQ(V("select User_ID from ObjectLock where Object = 'ReestrCategorySimpleNumber-9001-42'"), "1");
    // The refused call gives no number but still reports the category 9002 and the counter 9001
    // along with the message.
    EXPECT_EQ(
        Answer("GetReestrCategoryNumber",
            {Variant(9112), Variant(0), Variant(1), Variant(""), Variant(0), Variant(0), Variant(0), Variant(0), Variant("")}),
        "-1||0|9002|9001|-1|Недопустимо одновременное использование тэгов [Н] и [Н*]!");
    // The counter moved from 41 to 42 for the first call and did not move for the refused one.
    EXPECT_EQ(V("select NCounter from SpReestrCategoryNum where ID = 9001"), "42");
    EXPECT_EQ(Answer("RemoveReestrCategoryNumLock", {Variant(9001), Variant(42), Variant(1)}), "0");
    // After the release neither the lock nor a row in ReestrCategoryNumHole is left for this
    // counter.
    EXPECT_EQ(V("select count(*) from ObjectLock where Object like 'ReestrCategorySimpleNumber-9001-%'")
            + V("select '/' || count(*) from ReestrCategoryNumHole where SpReestrCategoryNum_ID = 9001"),
        "0/0");

    // The flag starts at 0. It is read here as a method, then written and read back as a property,
    // so the three request kinds reach the same member.
    EXPECT_EQ(Answer("NeedReopenOwners", {}), "0");
    EXPECT_TRUE(Call("NeedReopenOwners", {Variant(1)}, TRequestKind::PropertyPut).Ok);
    const TRpcAnswer flag = Call("NeedReopenOwners", {}, TRequestKind::PropertyGet);
    ASSERT_TRUE(flag.Ok) << flag.Error.toStdString();
    EXPECT_EQ(flag.Result.AsInteger(), 1);
}
