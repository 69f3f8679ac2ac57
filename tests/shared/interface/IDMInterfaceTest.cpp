/*
 * Pins down the table that describes the IDM dispatch interface: its identities, the order and
 * dispatch ids of its members, their arguments and results, and the lookups by name and id. The
 * tests read the one description through idm(), take an entry that must exist through member(),
 * and compare whole argument lists with expectArgs(). Some tests walk the entire table for rules
 * of form, others hold chosen entries against literal values. Moving, adding or retyping a member
 * in the table may therefore need a matching change here.
 */
#include "shared/interface/IDMInterface.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace ormel::rpc;
using ormel::VarType;

namespace {

const TInterfaceDesc& idm()
{
    return IDMInterface();
}

// Throws when the entry is missing, which fails the calling test instead of handing it a null to
// dereference. A search for a method may also return a property's read entry, as Lookup shows, so
// finding an entry does not prove its kind.
const TMemberDesc& member(const char* name, TMemberKind kind = TMemberKind::Method)
{
    const TMemberDesc* m = idm().Find(QString::fromLatin1(name), kind);
    if (!m)
        throw std::runtime_error(std::string("no member ") + name);
    return *m;
}

// One expected argument. The tests fill it from brace lists, so the order of the fields matters.
struct TArgRow {
    const char* Name;
    TArgType Type;
    TArgDirection Dir;
};

// Compares position by position, so the order of the arguments counts as well as their content.
// The size is asserted first because the loop indexes m.Args by the length of the expected list. A
// failed ASSERT leaves only this function; the calling test goes on with its next check.
void expectArgs(const TMemberDesc& m, std::initializer_list<TArgRow> expected)
{
    ASSERT_EQ(m.Args.size(), expected.size()) << m.Name;
    std::size_t i = 0;
    for (const TArgRow& e : expected) {
        EXPECT_EQ(m.Args[i].Name, e.Name) << m.Name << " #" << i;
        EXPECT_EQ(m.Args[i].Type, e.Type) << m.Name << " " << e.Name;
        EXPECT_EQ(m.Args[i].Direction, e.Dir) << m.Name << " " << e.Name;
        ++i;
    }
}

} // namespace

TEST(IDMInterface, Identities)
{
    EXPECT_EQ(idm().Name(), "IDM");
    EXPECT_EQ(idm().IID(), "{C3349A54-53A6-11D7-A711-00024402E13B}");
    EXPECT_EQ(idm().Parent(), "IAppServer");
    EXPECT_EQ(idm().HelpText(), "Dispatch interface for DM Object");
    const TTypeLibraryDesc& lib = OrmhostTypeLibrary();
    EXPECT_EQ(lib.Name, "Ormhost");
    // The three identifiers differ only at the end of their first group: 53 for the library, 54
    // for the interface, 56 for the class.
    EXPECT_EQ(lib.LibID, "{C3349A53-53A6-11D7-A711-00024402E13B}");
    EXPECT_EQ(lib.MajorVersion, 1);
    EXPECT_EQ(lib.MinorVersion, 0);
    EXPECT_EQ(lib.LocaleID, 1033u);
    EXPECT_EQ(lib.HelpText, "Project1 Library");
    const TCoClassDesc& cls = DMCoClass();
    EXPECT_EQ(cls.Name, "DM");
    EXPECT_EQ(cls.ClsID, "{C3349A56-53A6-11D7-A711-00024402E13B}");
    EXPECT_EQ(cls.DefaultInterface, "IDM");
    EXPECT_TRUE(cls.Creatable);
}

TEST(IDMInterface, OrderAndCounts)
{
    auto members = idm().Members();
    // Must stop the test on a mismatch: the lines below index from both ends and would leave the
    // range of a shorter table.
    ASSERT_EQ(members.size(), static_cast<std::size_t>(IDMAppServerMemberCount + IDMOwnMemberCount));
    const char* appServer[] = {"AS_ApplyUpdates", "AS_GetRecords", "AS_DataRequest", "AS_GetProviderNames", "AS_GetParams",
        "AS_RowRequest", "AS_Execute"};
    for (int i = 0; i < IDMAppServerMemberCount; ++i)
        EXPECT_EQ(members[i].Name, appServer[i]);
    // the module's own members start with Login and end with the import members, a run's cancel, the
    // batched working-copy calls, the save in one call, a card's stored main address, the test of a
    // report procedure's condition, a session's reads on connections of their own and the read login of
    // its report templates, and the count of a read that does not wait for it
    EXPECT_EQ(members[IDMAppServerMemberCount].Name, "Login");
    EXPECT_EQ(members[IDMAppServerMemberCount + 2].Name, "UserID");
    // These eleven positions count from the end, so one member appended to the table shifts them
    // all: each offset grows by one and the new name takes the place of back().
    EXPECT_EQ(members[members.size() - 11].Name, "ImportAppendRows");
    EXPECT_EQ(members[members.size() - 10].Name, "CancelSessionRun");
    EXPECT_EQ(members[members.size() - 9].Name, "CopyProvGetRecords");
    EXPECT_EQ(members[members.size() - 8].Name, "FreeProvs");
    EXPECT_EQ(members[members.size() - 7].Name, "ApplyUpdatesWithInfo");
    EXPECT_EQ(members[members.size() - 6].Name, "ReadMainAdr");
    EXPECT_EQ(members[members.size() - 5].Name, "CheckReportProcCondition");
    EXPECT_EQ(members[members.size() - 4].Name, "SessionRead");
    EXPECT_EQ(members[members.size() - 3].Name, "CancelSessionRead");
    EXPECT_EQ(members[members.size() - 2].Name, "ReportReadLogin");
    EXPECT_EQ(members.back().Name, "GetCountCDSNoWait");
    // Counted from the front, with Login at offset 0, so members appended at the end leave it
    // alone, while one inserted before it moves it.
    EXPECT_EQ(members[IDMAppServerMemberCount + 130].Name, "IsNachForROppJournalExists");
}

// Groups the members by dispatch id and lets an id occur once, or twice when the two entries are
// the read and the write of one property. Names are compared in lower case, since Find ignores
// case, and together with the kind, so UserName may stand once as a read and once as a write.
TEST(IDMInterface, NamesAndDispIDsAreUniqueExceptPropertyPairs)
{
    std::map<std::pair<QString, TMemberKind>, int> byNameKind;
    std::map<int32_t, std::vector<std::size_t>> byDispID;
    auto members = idm().Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::pair<QString, TMemberKind> key {members[i].QName().toLower(), members[i].Kind};
        // A new key starts at 0, so its first entry counts 1; a duplicate counts 2 and fails under
        // its own name.
        EXPECT_EQ(++byNameKind[key], 1) << members[i].Name;
        byDispID[members[i].DispID].push_back(i);
    }
    int pairs = 0;
    for (const auto& [dispID, rows] : byDispID) {
        if (rows.size() == 1)
            continue;
        // A group is created with its first entry and so is never empty; past the check above it
        // holds at least two, and three or more stop the test.
        ASSERT_EQ(rows.size(), 2u) << dispID;
        const TMemberDesc& read = members[rows[0]];
        const TMemberDesc& write = members[rows[1]];
        // The indexes were collected in table order, so this demands neighbouring entries with the
        // read first. Lookup expects the same order from FindByName and FindByDispID.
        EXPECT_EQ(rows[1], rows[0] + 1) << read.Name << ": the write follows the read";
        EXPECT_EQ(read.Name, write.Name);
        EXPECT_EQ(read.Kind, TMemberKind::PropertyRead);
        EXPECT_EQ(write.Kind, TMemberKind::PropertyWrite);
        ++pairs;
    }
    // Giving a property a write entry raises this number; a property with a read alone, such as
    // ProxyHost, was skipped above.
    EXPECT_EQ(pairs, 13);
}

// Checks the shape each kind of entry must have: a read takes nothing and returns a value, a write
// takes one unnamed in argument and returns nothing, and a method gives each argument a name that
// is unique without regard to case.
TEST(IDMInterface, EntriesAreWellFormed)
{
    for (const TMemberDesc& m : idm().Members()) {
        switch (m.Kind) {
        case TMemberKind::PropertyRead:
            EXPECT_TRUE(m.Args.empty()) << m.Name;
            EXPECT_TRUE(m.Result.has_value()) << m.Name;
            break;
        case TMemberKind::PropertyWrite: {
            ASSERT_EQ(m.Args.size(), 1u) << m.Name;
            EXPECT_TRUE(m.Args[0].Name.empty()) << m.Name;
            EXPECT_EQ(m.Args[0].Direction, TArgDirection::In) << m.Name;
            EXPECT_FALSE(m.Result.has_value()) << m.Name;
            // the value written is of the type the read gives
            const TMemberDesc* read = idm().Find(m.QName(), TMemberKind::PropertyRead);
            // The next line dereferences the pointer. The check also rules out a property that can
            // be written but not read.
            ASSERT_NE(read, nullptr) << m.Name;
            EXPECT_EQ(read->Result, m.Args[0].Type) << m.Name;
            break;
        }
        case TMemberKind::Method: {
            std::set<QString> names;
            for (const TArgDesc& a : m.Args) {
                EXPECT_FALSE(a.Name.empty()) << m.Name;
                // insert reports false for a name already in the set, so a method with both
                // "Value" and "value" would fail.
                EXPECT_TRUE(names.insert(QString::fromLatin1(a.Name.data(), a.Name.size()).toLower()).second)
                    << m.Name << " " << a.Name;
            }
            break;
        }
        // PropertyAccess answers with this kind for a property that has both entries; the table
        // itself holds a separate read and write.
        case TMemberKind::PropertyReadWrite: ADD_FAILURE() << m.Name << ": not an entry kind"; break;
        }
        // Applies to all kinds, hence its place after the switch. A result without Direct is
        // allowed; Direct without a result is not.
        EXPECT_FALSE(m.Direct && !m.Result) << m.Name << ": a direct member returns a value";
    }
}

// Compares the complete set of direct members, so marking one more or unmarking one fails here
// until the list is changed too.
TEST(IDMInterface, DirectMembers)
{
    std::set<std::string_view> direct;
    for (const TMemberDesc& m : idm().Members())
        if (m.Direct)
            direct.insert(m.Name);
    const std::set<std::string_view> expected {"GetArDogTypeForArendaID", "GetNotificationCenterPort",
        "GetNotificationCenterStatus", "GetNotificationCenterAttentionStatus", "GetNotificationCenterTime",
        "GetNotificationCenterEscape", "GetNotificationCenterEscapeLeft"};
    EXPECT_EQ(direct, expected);
    EXPECT_EQ(member("GetArDogTypeForArendaID").Result, TArgType::Int32);
    EXPECT_EQ(member("GetNotificationCenterStatus").Result, TArgType::Bool);
    EXPECT_EQ(member("GetNotificationCenterTime").Result, TArgType::Date);
    EXPECT_EQ(member("GetNotificationCenterPort").Result, TArgType::Int);
}

// Holds chosen members against literal ids, types, directions and argument counts, which the rules
// of form in EntriesAreWellFormed cannot judge.
TEST(IDMInterface, SpotChecks)
{
    using enum TArgType;
    using enum TArgDirection;
    const TMemberDesc& login = member("Login");
    EXPECT_EQ(login.DispID, 2);
    EXPECT_EQ(login.Result, Int32);
    expectArgs(login,
        {{"UserName", Text, In}, {"UserPassword", Text, In}, {"LocalIP", Text, In}, {"DomainName", Text, In},
            {"LocalComputerName", Text, In}, {"LocalUserName", Text, In}, {"Prim", Text, In}, {"Other_INFO", Text, In},
            {"ErrStr", Text, Var}});

    const TMemberDesc& create = member("CreateSession");
    EXPECT_EQ(create.DispID, 361);
    EXPECT_TRUE(create.Args.empty());
    EXPECT_EQ(create.Result, Text);
    const TMemberDesc& find = member("FindSession");
    EXPECT_EQ(find.DispID, 362);
    expectArgs(find, {{"Value", Text, In}});
    EXPECT_EQ(find.Result, Int32);
    EXPECT_FALSE(member("CloseSession").Result.has_value());

    const TMemberDesc& nc = member("NC_TechWorkInfo");
    expectArgs(nc, {{"Active", Bool, Out}, {"StartedOn", Date, Out}, {"EscapeTime", Int, Out}, {"EscapeTimeLeft", Int, Out}});
    // Counts arguments, not members: the 4 are the out arguments of NC_TechWorkInfo listed just
    // above. Members with the AS_ prefix are left out because AS_GetRecords has one of its own,
    // RecsOut. An out argument added to another member fails with that member's name.
    int withOut = 0;
    for (const TMemberDesc& m : idm().Members())
        for (const TArgDesc& a : m.Args)
            // a copy made with its first read answers its record count as the provider read does
            if (a.Direction == Out && m.Name.substr(0, 3) != "AS_" && m.Name != "CopyProvGetRecords") {
                ++withOut;
                EXPECT_EQ(m.Name, "NC_TechWorkInfo");
            }
    EXPECT_EQ(withOut, 4);

    expectArgs(member("ApplyUpdates"), {{"vDeltaArray", Variant, Var}, {"VProviderArray", Variant, Var}, {"ErStr", Text, Var}});
    expectArgs(member("ClosePredDog"),
        {{"Arenda_ID", Int32, In}, {"EndDat", Date, In}, {"EndReason", Text, In}, {"SetState", Int32, In},
            {"ErrMsg", Text, Var}});
    expectArgs(member("GetConnectionString"), {{"ForODBC", Bool, In}});
    // an in argument after the var ones
    const TMemberDesc& uppSetSum = member("UppSetSum");
    // With 18 arguments the last index is 17, so the lines below rely on this to stop the test
    // first when the list is shorter.
    ASSERT_EQ(uppSetSum.Args.size(), 18u);
    EXPECT_EQ(uppSetSum.Args[16].Name, "WarnStr");
    EXPECT_EQ(uppSetSum.Args[16].Direction, Var);
    EXPECT_EQ(uppSetSum.Args[17].Name, "Comment");
    EXPECT_EQ(uppSetSum.Args[17].Direction, In);
    EXPECT_EQ(member("MassOperClassification").Args.size(), 42u);
    EXPECT_EQ(member("GetLArCommonInfo").Args.size(), 35u);

    EXPECT_EQ(member("IsNachForROppJournalExists").DispID, 1610809477);
    // The description keeps UInt8, Int8 and Int16 apart although ArgVarType maps all three to
    // VarType::Int32, as WireTypes shows.
    EXPECT_EQ(member("Connect").Result, UInt8);
    EXPECT_EQ(member("CheckFIASConnection").Result, Int8);
    EXPECT_EQ(member("TekCDSState", TMemberKind::PropertyRead).Result, Int16);
    EXPECT_EQ(member("ISRightFromUserGroup").DispID, 26);
    EXPECT_FALSE(member("Hi").Result.has_value());

    const TMemberDesc& getRecords = member("AS_GetRecords");
    expectArgs(getRecords,
        {{"ProviderName", Text, In}, {"Count", Int, In}, {"RecsOut", Int, Out}, {"Options", Int, In}, {"CommandText", Text, In},
            {"Params", Variant, Var}, {"OwnerData", Variant, Var}});
    EXPECT_EQ(getRecords.Result, Variant);
    EXPECT_FALSE(member("AS_Execute").Result.has_value());
    EXPECT_TRUE(member("AS_GetProviderNames").Args.empty());
}

// Fixes the rules of the finders: letter case is ignored, an unknown name gives a null pointer,
// and an unknown id gives an empty list.
TEST(IDMInterface, Lookup)
{
    const TMemberDesc* login = idm().Find(QStringLiteral("lOgIn"), TMemberKind::Method);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->Name, "Login");
    EXPECT_EQ(idm().Find(QStringLiteral("NoSuchMember"), TMemberKind::Method), nullptr);

    // a late-bound method call reads a property; a property kind never reaches a method
    const TMemberDesc* userID = idm().Find(QStringLiteral("userid"), TMemberKind::Method);
    ASSERT_NE(userID, nullptr);
    EXPECT_EQ(userID->Kind, TMemberKind::PropertyRead);
    EXPECT_EQ(idm().Find(QStringLiteral("Login"), TMemberKind::PropertyRead), nullptr);
    // ProxyHost has no write entry, and the search does not fall back to its read.
    EXPECT_EQ(idm().Find(QStringLiteral("ProxyHost"), TMemberKind::PropertyWrite), nullptr);

    auto userName = idm().FindByName(QStringLiteral("USERNAME"));
    ASSERT_EQ(userName.size(), 2u);
    EXPECT_EQ(userName[0]->Kind, TMemberKind::PropertyRead);
    EXPECT_EQ(userName[1]->Kind, TMemberKind::PropertyWrite);
    auto byDisp = idm().FindByDispID(7);
    ASSERT_EQ(byDisp.size(), 2u);
    // Compares addresses, so both finders must hand out the same table entry and not equal copies.
    EXPECT_EQ(byDisp[0], userName[0]);
    ASSERT_EQ(idm().FindByDispID(20000001).size(), 1u);
    EXPECT_EQ(idm().FindByDispID(20000001)[0]->Name, "AS_GetRecords");
    EXPECT_TRUE(idm().FindByDispID(42).empty());

    EXPECT_EQ(idm().PropertyAccess(QStringLiteral("UserName")), TMemberKind::PropertyReadWrite);
    EXPECT_EQ(idm().PropertyAccess(QStringLiteral("ProxyHost")), TMemberKind::PropertyRead);
    // Login exists, but as a method, so there is no property access to report.
    EXPECT_EQ(idm().PropertyAccess(QStringLiteral("Login")), std::nullopt);
}

// Checks the text name of each argument type and the variant type that carries it. The five
// integer types share VarType::Int32, so the carrier alone does not tell which of them was
// declared.
TEST(InterfaceDesc, WireTypes)
{
    struct Row {
        TArgType Type;
        const char* Name;
        // Empty for Variant, which has no single carrier type.
        std::optional<VarType> Var;
    };
    const Row rows[] = {
        {TArgType::Text, "text", VarType::String},
        {TArgType::Int32, "int32", VarType::Int32},
        {TArgType::Int16, "int16", VarType::Int32},
        {TArgType::Int8, "int8", VarType::Int32},
        {TArgType::UInt8, "uint8", VarType::Int32},
        {TArgType::Int, "int", VarType::Int32},
        {TArgType::Double, "double", VarType::Double},
        {TArgType::Date, "date", VarType::DateTime},
        {TArgType::Bool, "bool", VarType::Boolean},
        {TArgType::Variant, "variant", std::nullopt},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ArgTypeName(r.Type), QString::fromLatin1(r.Name));
        EXPECT_EQ(ArgVarType(r.Type), r.Var) << r.Name;
    }
    // Sameness is not judged by the carrier: Int and Int32 count as one type, while Int16 and
    // Int32 differ although both travel as VarType::Int32.
    EXPECT_TRUE(SameArgType(TArgType::Int, TArgType::Int32));
    EXPECT_FALSE(SameArgType(TArgType::Int16, TArgType::Int32));
}
