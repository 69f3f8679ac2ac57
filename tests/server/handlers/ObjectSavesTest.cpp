// Saves of an object card's records through their providers on the demo database: premises a lease
// names, automatic and typed registry numbers, buildings with and without premises, the treasury
// owners' cost links and the reopen flag, linked classification rows, attribute values, attribute
// group panels and the administrator's settings.
#include "LoggedInModule.h"
#include "db/ClientDataSet.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDMManager.h"
#include "server/module/ServerMain.h"
#include "server/utils/ServerWorkLog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::server;
using namespace ormel::rpc;

namespace {

// Premises 9101 named in lease object rows of contract 9001; 9102 with an automatic number, 9103
// with a typed one and an address; building 9201 holding 9104, building 9202 empty with a cost.
constexpr const char* kFixture = R"(
    insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name, Build_ID) values
      (9101, 9101, 2, 2, 1, 'a', 'a', null), (9102, 9102, 2, 2, 1, 'b', 'b', null), (9103, 9103, 2, 2, 1, 'c', 'c', null),
      (9104, 9104, 2, 2, 1, 'd', 'd', 9201);
    insert into ArObj (ID, Key_ID, Obj_ID) values (9001, 9001, 9101), (9002, 9002, 9101);
    insert into NReestr (ID, Key_ID, NReestr, DReestr, SimpleNumber) values (9001, 9102, 'A-1', '2020-01-01', 1);
    insert into NReestr (ID, Key_ID, NReestr, DReestr) values (9002, 9103, 'T-1', '2020-01-01');
    insert into Adr (ID, Key_ID, SpAdrType_ID, Dom) values (9001, 9103, 0, '1'), (9002, 9202, 0, '2');
    insert into Build (ID, SpBase_ID) values (9201, 1), (9202, 1);
    insert into Cost (ID, Key_ID, SpCost_ID, Summa) values (9001, 9202, 1, 10);
)";

// Works on the rows of kFixture. The tests change records through client datasets, send them with
// Save, compare the text it returns, and then look at the tables themselves.
class ObjectSaves : public test::LoggedInModule {
protected:
    ObjectSaves()
        : LoggedInModule(kFixture)
    {
    }
    // A fatal assertion in the base SetUp only returns from that function, so control comes back
    // here even after a failure. The check keeps the connection from being prepared on a module
    // that did not log in.
    void SetUp() override
    {
        LoggedInModule::SetUp();
        if (!HasFatalFailure())
            FDM->FinalPreparingConnection(); // the lists read rows from here on
    }
    // Queries the tables directly, past the providers, so a check does not rest on the code it is
    // checking.
    std::string V(const std::string& ASql) { return test::PgValue(Raw.get(), ASql); }
};

} // namespace

TEST_F(ObjectSaves, DeletesOfObjectsAndBuildings)
{
    // One delete and its outcome: Message is the exact text Save must return, empty where the
    // delete is allowed. Check must be a boolean query, since PostgreSQL prints true as "t".
    struct Case {
        const char* Provider;
        int32_t ID;
        std::string Message;
        const char* Check; // answers "t" afterwards
    };
    // Refused and allowed deletes stand side by side. In the fixture number A-1 of 9102 has
    // SimpleNumber 1 and blocks the delete, while T-1 of 9103 has none and goes with its premises
    // and address. Likewise building 9201 is held by premises 9104, and the empty 9202 takes its
    // address and cost along. For allowed deletes the counts are added up, and as no count is
    // negative, a sum of 0 means each table is clear.
    const std::vector<Case> cases = {
        {"AppartProv", 9101,
            "Нельзя удалить объект, так как он указан в качестве объекта аренды в одном или нескольких договорах!\r\n"
            "Идентификаторы (Коды): 9001, 9002.",
            "select count(*) = 1 from Appart where ID = 9101"},
        {"AppartProv", 9102,
            "Нельзя удалить объект, так как у него имеется автоматически присвоенный реестровый номер!\r\n"
            "Идентификаторы (Коды): A-1.",
            "select count(*) = 1 from NReestr where Key_ID = 9102"},
        {"AppartProv", 9103, "",
            "select (select count(*) from Appart where ID = 9103) + (select count(*) from NReestr where Key_ID = 9103)"
            " + (select count(*) from Adr where Key_ID = 9103) = 0"},
        {"BuildProv", 9201, "Нельзя удалить здание пока в нем есть помещения!\r\nИдентификаторы (Коды): 9104.",
            "select count(*) = 1 from Build where ID = 9201"},
        {"BuildProv", 9202, "",
            "select (select count(*) from Build where ID = 9202) + (select count(*) from Adr where Key_ID = 9202)"
            " + (select count(*) from Cost where Key_ID = 9202) = 0"},
    };
    for (const Case& c : cases) {
        // the lists of every card, sub-objects too
        auto ds = Open(c.Provider, {{"Parent", 1}});
        ASSERT_TRUE(ds->Locate("ID", Variant(c.ID))) << c.Provider << " " << c.ID;
        ds->Delete();
        // EXPECT and not ASSERT, so one wrong message does not stop the remaining cases. The texts
        // after << tell which case failed.
        EXPECT_EQ(Save({ds.get()}), c.Message) << c.Provider << " " << c.ID;
        EXPECT_EQ(V(c.Check), "t") << c.Check;
    }
}

TEST_F(ObjectSaves, TreasuryOwnersCostsAndTheReopenFlag)
{
    // All four costs start with Kazna_ID 1 but differ in what refers to them: 9011 and 9012 are
    // the owner's BalIn_ID and BalOut_ID, 9013 has a BuhTrans row, and 9014 has nothing.
    // SpOwner_ID is read from the constant Kazna_ID, so the owner is the treasury whatever ID the
    // demo data gives it.
    test::PgExec(Raw.get(), R"(
        insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name) values (9105, 9105, 2, 2, 1, 'e', 'e');
        insert into Cost (ID, Key_ID, SpCost_ID, Summa, Kazna_ID) values
          (9011, 9105, 1, 1, 1), (9012, 9105, 1, 2, 1), (9013, 9105, 1, 3, 1), (9014, 9105, 1, 4, 1);
        insert into BuhTrans (ID, Key_ID, Summa) values (9031, 9013, 3);
        insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, BalIn_ID, BalOut_ID, IsDel)
          values (9021, 9105, cast(GetConst('Kazna_ID', '-1') as int), 1, '2020-01-01', 9011, 9012, 'N');
        insert into Docs (ID, Key_ID, NDoc) values (9061, 9105, 'D');
        insert into OwnersDocsLink (ID, Owners_ID, Docs_ID) values (9041, 9021, 9061);
        insert into Koef (ID, Key_ID, Owners_ID, SpKoef_ID, Val) values (9051, 9105, 9021, 1, 5);)");
    auto owners = Open("OwnerKaznaProv_", {{"Key_ID", 9105}});
    ASSERT_TRUE(owners->Locate("ID", Variant(int32_t(9021))));
    owners->Edit();
    // Only the note changes here, so the flag read after the save has to stay 0. This is the
    // counterpart of the balance change further down.
    owners->FieldByName("Prim").SetValue(Variant("только примечание"));
    owners->Post();
    EXPECT_EQ(Save({owners.get()}), "");
    EXPECT_EQ(Exec("NeedReopenOwners").Result.AsInteger(), 0) << "a note asks for no clean-up";
    ASSERT_TRUE(owners->Locate("ID", Variant(int32_t(9021))));
    owners->Edit();
    // Moves the outgoing balance from cost 9012 to 9011, which leaves 9012 with no owner naming
    // it.
    owners->FieldByName("BalOut_ID").SetValue(Variant(int32_t(9011)));
    owners->Post();
    EXPECT_EQ(Save({owners.get()}), "");
    // Traced by row: 9011 is now both balances and keeps its link, 9012 has just been dropped by
    // the owner, 9013 is kept with its BuhTrans row, and 9014 was never referred to. So 9012 and
    // 9014 lose Kazna_ID, which coalesce prints as a dash.
    EXPECT_EQ(V("select string_agg(ID || ':' || coalesce(Kazna_ID::text, '-'), ' ' order by ID) from Cost where Key_ID = 9105"),
        "9011:1 9012:- 9013:1 9014:-");
    // The same call gave 0 after the note, so it is the balance change that raises the flag.
    EXPECT_EQ(Exec("NeedReopenOwners").Result.AsInteger(), 1);

    // the treasury owner goes through its procedure with its details
    ASSERT_TRUE(owners->Locate("ID", Variant(int32_t(9021))));
    owners->Delete();
    EXPECT_EQ(Save({owners.get()}), "");
    EXPECT_EQ(
        V("select (select count(*) from Owners where ID = 9021) + (select count(*) from OwnersDocsLink where Owners_ID = 9021)"
          " + (select count(*) from Koef where Owners_ID = 9021)"),
        "0");
}

TEST_F(ObjectSaves, ConfigurationAttributesAndPanels)
{
    // constants are the holders' of their right (ivanova holds none); their work names are unique
    auto consts = Open("ConstProv", {});
    consts->Append();
    consts->FieldByName("ID").SetValue(Variant(int32_t(9901)));
    consts->FieldByName("WorkName").SetValue(Variant("AutoCreateNReestr"));
    consts->Post();
    // The user is switched after Post and before Save, so the refusal comes from the check made
    // while saving, not from entering the row.
    FDM->SetLoggedIn(3);
    EXPECT_EQ(Save({consts.get()}), "У Вас нет прав на выполненение операции.\r\nОбратитесь к администратору!\r\n");
    FDM->SetLoggedIn(1);
    // The same row is entered again as user 1, who passes the check of rights, so this time the
    // save gets as far as the duplicate work name.
    consts->Append();
    consts->FieldByName("ID").SetValue(Variant(int32_t(9901)));
    consts->FieldByName("WorkName").SetValue(Variant("AutoCreateNReestr"));
    consts->Post();
    // Only the beginning is compared, because the text goes on with the code of the record that
    // already holds the name.
    EXPECT_TRUE(
        Save({consts.get()})
            .starts_with(
                "В классификаторе уже присутствует запись с таким значением поля \"Рабочее наименование\"!\r\nКод записи "));

    // an attribute group's panel follows it
    auto groups = Open("cfgSpAttributeGroupsProv", {});
    groups->Append();
    groups->FieldByName("ID").SetValue(Variant(int32_t(9301)));
    groups->FieldByName("Name").SetValue(Variant("Группа"));
    groups->Post();
    EXPECT_EQ(Save({groups.get()}), "");
    // The group is renamed after its first save, so the check below covers an update of the panel
    // and not just its creation.
    ASSERT_TRUE(groups->Locate("ID", Variant(int32_t(9301))));
    groups->Edit();
    groups->FieldByName("Name").SetValue(Variant("Новая"));
    groups->Post();
    EXPECT_EQ(Save({groups.get()}), "");
    // For group 9301 the panel has ID 1009301, that is 1000000 + 9301. Name and FullName carry the
    // new name, while Alias is built from the group's ID and so does not depend on renaming.
    EXPECT_EQ(V("select Name || '|' || FullName || '|' || Alias from design.SpDocks where ID = 1009301"),
        "Новая|Новая (атрибуты)|Attributes_9301");
    // A link to the panel is added directly, so that deleting the group has to remove the link row
    // as well as the panel.
    test::PgExec(Raw.get(), "insert into design.ReestrDockLinks (ID, Reestr_ID, SpDocks_ID) values (9301, 2, 1009301)");
    ASSERT_TRUE(groups->Locate("ID", Variant(int32_t(9301))));
    groups->Delete();
    EXPECT_EQ(Save({groups.get()}), "");
    EXPECT_EQ(V("select (select count(*) from design.SpDocks where ID = 1009301) + (select count(*) from design.ReestrDockLinks"
                " where SpDocks_ID = 1009301)"),
        "0");

    // a coefficient attribute: a value entered is inserted with the id sent, emptied it is deleted
    auto attributes = Open("AttributeProv", {{"Key_ID", 9101}});
    attributes->Append();
    // Only the first pair spells out its type. The braced ones after it take theirs from it, so
    // the first element must stay an explicit std::pair.
    for (const auto& [name, value] : {std::pair {"Key_ID", Variant(int32_t(9101))}, {"Rec_ID", Variant(int32_t(9071))},
             {"sysSpAttributesKind_ID", Variant(int32_t(1))}, {"Sp_ID", Variant(int32_t(1))}, {"KoefVal", Variant(2.5)}})
        attributes->FieldByName(QString::fromLatin1(name)).SetValue(value);
    attributes->Post();
    EXPECT_EQ(Save({attributes.get()}), "");
    // Rec_ID 9071 has become the ID of the Koef row and KoefVal its Val. The cast to float8 makes
    // the value print as 2.5 whatever scale the column has.
    EXPECT_EQ(V("select Key_ID || ':' || Val::float8 from Koef where ID = 9071"), "9101:2.5");
    // Rows of this provider are found by Rec_ID, the ID of the stored value, and not by a column
    // named ID.
    ASSERT_TRUE(attributes->Locate("Rec_ID", Variant(int32_t(9071))));
    attributes->Edit();
    attributes->FieldByName("KoefVal").SetValue(Variant::Null());
    attributes->Post();
    EXPECT_EQ(Save({attributes.get()}), "");
    EXPECT_EQ(V("select count(*) from Koef where ID = 9071"), "0");
}

TEST_F(ObjectSaves, ProcedureWritersOwnersAndLinkedRows)
{
    // Premises 9107 name 9106 as their main object, which the classification part below relies on.
    // The classification row comes from a select, so without an emergency category nothing would
    // be inserted and no error raised.
    test::PgExec(Raw.get(), R"(
        insert into Appart (ID, Main_ID, MainObj_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name) values
          (9106, 9106, null, 2, 2, 1, 'main', 'm'), (9107, 9107, 9106, 2, 2, 1, 'part', 'p');
        insert into Classification (ID, Key_ID, SpClassificationCategory_ID, Prim)
          select 9071, 9106, c.ID, 'аварийный' from SpClassificationCategory c where c.IsEmergencySystem = 'Y' limit 1;
        insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, IsDel) values
          (9022, 9106, 300, 1, '2020-01-01', 'N'), (9023, 9106, 300, 2, '2020-01-01', 'N');
        insert into Docs (ID, Key_ID, NDoc) values (9062, 9106, 'D');
        insert into OwnersDocsLink (ID, Owners_ID, Docs_ID) values (9042, 9023, 9062);
        insert into Koef (ID, Key_ID, Owners_ID, SpKoef_ID, Val) values (9052, 9106, 9023, 1, 5);)");
    // Stops the test here if that select found no category, since the later checks on row 9071
    // would then fail for a misleading reason.
    ASSERT_EQ(V("select count(*) from Classification where ID = 9071"), "1") << "the demo has an emergency category";

    // a registry-number delta without the columns its procedure takes: nothing written
    auto numbers = ClientOf("NReestrProv_");
    // The command text picks three columns only, so the delta sent by Save lacks Docs_ID, which
    // the writing procedure needs.
    numbers->SetCommandText(QStringLiteral("Select ID, Key_ID, NReestr From NReestr Where Key_ID = 9103"));
    numbers->Open();
    ASSERT_FALSE(numbers->IsEmpty());
    numbers->Edit();
    numbers->FieldByName("NReestr").SetValue(Variant("T-2"));
    numbers->Post();
    const std::string missing = Save({numbers.get()});
    EXPECT_NE(missing.find("Поле Docs_ID не найдено"), std::string::npos) << missing;
    // The fixture's number is still stored, so the missing column was noticed before anything was
    // written.
    EXPECT_EQ(V("select NReestr from NReestr where ID = 9002"), "T-1");

    // a failing owner procedure names the owners and the database's message; the save's other change goes too
    auto owners = Open("OwnerKaznaProv_", {{"Key_ID", 9106}});
    // One delta carries two changes: a valid note on owner 9022 and a new owner whose ID 9023
    // already exists. The second must fail and take the first with it.
    ASSERT_TRUE(owners->Locate("ID", Variant(int32_t(9022))));
    owners->Edit();
    owners->FieldByName("Prim").SetValue(Variant("изменено"));
    owners->Post();
    owners->Append();
    owners->FieldByName("ID").SetValue(Variant(int32_t(9023))); // taken
    owners->FieldByName("Key_ID").SetValue(Variant(int32_t(9106)));
    owners->FieldByName("SpOwnerType_ID").SetValue(Variant(int32_t(1)));
    owners->Post();
    const std::string failed = Save({owners.get()});
    EXPECT_TRUE(failed.starts_with("Ошибка сохранения данных по субъектам права\r\n")) << failed;
    // The name of the violated key shows that the database's own message is passed on after the
    // general heading.
    EXPECT_NE(failed.find("owners_pkey"), std::string::npos) << failed;
    // Prim is still null, printed as a dash, so the valid edit was undone together with the failed
    // insert.
    EXPECT_EQ(V("select coalesce(Prim, '-') from Owners where ID = 9022"), "-");

    // the main object's classification shown on its premises is not written through them
    auto classes = Open("ClassificationProv_", {{"Key_ID", 9107}, {"IsEmergencySystem", 1}});
    ASSERT_TRUE(classes->Locate("ID", Variant(int32_t(9071))));
    EXPECT_EQ(classes->FieldByName("Linked").AsInteger(), 1);
    classes->Edit();
    classes->FieldByName("Prim").SetValue(Variant("через помещение"));
    classes->Post();
    // Save returns no error for the skipped row, so the stored Prim and Key_ID have to be read
    // back to see that neither was changed.
    EXPECT_EQ(Save({classes.get()}), "");
    EXPECT_EQ(V("select Prim || '|' || Key_ID from Classification where ID = 9071"), "аварийный|9106");

    // an owner deleted through the owners' list goes with its documents and coefficients
    auto list = Open("OwnersProv_", {{"Key_ID", 9106}});
    // Owner 9023 is the one from the SQL above, with one document link and one coefficient. The
    // failed append with the same ID left it in place.
    ASSERT_TRUE(list->Locate("ID", Variant(int32_t(9023))));
    list->Delete();
    EXPECT_EQ(Save({list.get()}), "");
    EXPECT_EQ(V("select (select count(*) from Owners where ID = 9023) + (select count(*) from OwnersDocsLink where Owners_ID = "
                "9023) + (select count(*) from Koef where Owners_ID = 9023)"),
        "0");
    // Owner 9022 belongs to the same premises and must survive, which shows that the delete goes
    // by owner and not by Key_ID.
    EXPECT_EQ(V("select count(*) from Owners where ID = 9022"), "1");
}

TEST_F(ObjectSaves, TheObjectTreeAndTheNoticesOnlyShowTheirRows)
{
    // Premises 9104 have no parent yet, so the tree is that one card. Once Parent_ID is set to
    // 9101, opening it for the same ID gives two rows, 9101 and 9104.
    auto tree = Open("TreeProv_", {{"ID", 9104}});
    ASSERT_EQ(tree->RecordCount(), 1);
    test::PgExec(Raw.get(), "update Appart set Parent_ID = 9101 where ID = 9104");
    tree = Open("TreeProv_", {{"ID", 9104}});
    EXPECT_EQ(tree->RecordCount(), 2) << "the topmost parent and every card below it";
    ASSERT_TRUE(tree->Locate("ID", Variant(int32_t(9104))));
    tree->Delete();
    // Any error text will do here. What matters is that the save is refused and the card is still
    // in Appart.
    EXPECT_NE(Save({tree.get()}), "");
    EXPECT_EQ(V("select count(*) from Appart where ID = 9104"), "1");

    // The district is whichever comes first in SpRai, so its ID is read back and used both for the
    // notice row and for finding it in the dataset.
    test::PgExec(Raw.get(), "insert into SpRaiK (ID, Sp_ID, Val) select 9901, ID, 1 from SpRai order by ID limit 1");
    const std::string rai = V("select Sp_ID from SpRaiK where ID = 9901");
    test::PgExec(Raw.get(), "insert into CloseInfoMonitor (ID, IP, Port, SendText) values (" + rai + ", '127.0.0.1', 1, 'x')");
    auto notices = Open("CloseInfoMonitorProv");
    ASSERT_TRUE(notices->Locate("ID", Variant(int32_t(std::stoi(rai)))));
    notices->Delete();
    // As with the tree, the delete must be refused with some text, and the SpRaiK row of the same
    // district must remain.
    EXPECT_NE(Save({notices.get()}), "");
    EXPECT_EQ(V("select count(*) from SpRaiK where ID = 9901"), "1") << "a district's history stays";
}
