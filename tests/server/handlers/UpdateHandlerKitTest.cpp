// The update-handler kit and the handler kinds on the demo database: every handler row names tables
// and columns the database has; the save of a card of three datasets through real providers with
// their handlers (uniqueness, references, audit, one user-operation row, all or nothing); rights
// of groups with a personal denial through the rights provider.
#include "server/handlers/UpdateHandlerKit.h"
#include "ModuleAppServer.h"
#include "ModuleDbTest.h"
#include "db/ClientDataSet.h"
#include "server/catalogue/ProviderCatalogue.h"

#include <QRegularExpression>

using namespace ormel;
using namespace ormel::server;
using namespace ormel::rpc;

namespace {

// Most tests edit client datasets and save them through the fixture's one helper, so the handlers
// run behind a real ApplyUpdates call. Two tests go round it and call RunHandlerRow and
// SetAuditFields directly, to look at the context, the session and the delta afterwards.
class UpdateHandlerKitTest : public test::ModuleDbTest {
protected:
    // One save of the card: each dataset's delta through its provider, in one call.
    struct TSave {
        // Starts as neither of the two answers the tests expect: 0 for a saved card and 1 for a
        // refused one.
        int32_t Result = -1;
        QString ErStr;
    };
    // Builds two parallel arrays, one entry per dataset in the order given. It leaves the change
    // logs alone, so the caller must follow it with MergeChangeLog after a save or CancelUpdates
    // after a refusal; otherwise the next call sends the same changes again.
    static TSave Save(TDM& AModule, std::initializer_list<db::TClientDataSet*> AParts)
    {
        VariantArray deltas, providers;
        for (db::TClientDataSet* c : AParts) {
            // A dataset with no changes still takes its place as a Null, so that delta number i
            // keeps belonging to provider number i.
            deltas.push_back(c->ChangeCount() > 0 ? c->DeltaVariant() : Variant::Null());
            providers.push_back(Variant(VariantArray {Variant::Null(), Variant(c->ProviderName())}));
        }
        const TRpcAnswer a = Exec(AModule, "ApplyUpdates", {Variant(deltas), Variant(providers), Variant(QString())});
        // A refused save is still an Ok answer, with Result 1 and a text; only a call that failed
        // as such stops here. EXPECT is used because an ASSERT cannot leave a function that
        // returns a value.
        EXPECT_TRUE(a.Ok) << a.Error.toStdString();
        TSave s;
        s.Result = a.Result.AsInteger();
        // The refusal text comes back in the place of the third argument, which was sent as an
        // empty string. A shorter answer gives an empty text instead of a read past the end.
        s.ErStr = a.OutArgs.size() > 2 ? a.OutArgs[2].AsString() : QString();
        return s;
    }
};

// "Table.Field" items of a handler row's list.
QStringList Items(const char* AList)
{
    // A row may leave a list out, so null gives no items and the callers' loops simply do not run.
    // Empty parts are dropped too: "A.X;;B.Y;" gives two items.
    return AList ? QString::fromUtf8(AList).split(';', Qt::SkipEmptyParts) : QStringList();
}

// The column an expression such as "not SimpleNumber is null and Key_ID" ends in.
QString LastWord(const QString& AText)
{
    // Splitting at spaces leaves the column last: "not TelNum is null and Key_ID" gives "Key_ID".
    // The text must hold at least one word, since an empty list has no last element.
    return AText.split(' ', Qt::SkipEmptyParts).last();
}

TEST_F(UpdateHandlerKitTest, EveryHandlerRowNamesTablesAndColumnsOfTheDatabase)
{
    // Looks the name up in information_schema in lower case, because PostgreSQL folds unquoted
    // names that way. "Sch.Tab" is searched in schema sch, a plain "Tab" in public. With an empty
    // column the condition on column_name is left out, and it is enough that the table has some
    // column.
    auto columnExists = [&](const QString& ATable, const QString& AColumn) {
        const qsizetype dot = ATable.indexOf('.');
        const QString schema = dot < 0 ? QStringLiteral("public") : ATable.left(dot).toLower();
        const QString table = (dot < 0 ? ATable : ATable.mid(dot + 1)).toLower();
        return Value(QStringLiteral("select count(*) from information_schema.columns where table_schema = '%1' and "
                                    "table_name = '%2'%3")
                         .arg(schema, table,
                             AColumn.isEmpty() ? QString() : QStringLiteral(" and column_name = '%1'").arg(AColumn.toLower()))
                         .toStdString())
            != "0";
    };
    // Cuts at the last dot, so that "Sch.Tab.Col" gives table "Sch.Tab" and column "Col", and
    // columnExists then splits off the schema itself. The provider's name goes into the message,
    // because one run walks through all the rows.
    auto checkRef = [&](const QString& AItem, const char* AProvider) {
        const qsizetype dot = AItem.lastIndexOf('.');
        EXPECT_TRUE(columnExists(AItem.left(dot), AItem.mid(dot + 1))) << AProvider << ": " << AItem.toStdString();
    };
    for (std::span<const THandlerRow> table : HandlerRowTables())
        for (const THandlerRow& r : table) {
            // Either pointer may be null, as a row need not have a main or an extension table.
            // Those that are named must have an ID column.
            for (const char* t : {r.Table, r.ExtTable}) {
                if (t) {
                    EXPECT_TRUE(columnExists(QString::fromUtf8(t), "ID")) << r.Provider << ": " << t;
                }
            }
            // An extension table needs Sp_ID as well as the ID checked above.
            if (r.ExtTable) {
                EXPECT_TRUE(columnExists(QString::fromUtf8(r.ExtTable), "Sp_ID")) << r.Provider << ": " << r.ExtTable;
            }
            // Both lists hold items of the same "Table.Field" form, so they are joined and checked
            // in one pass.
            for (const QString& item : Items(r.Refs) + Items(r.Cascade))
                checkRef(item, r.Provider);
            for (const TRefCheck& c : r.RefChecks) {
                // a check over joined tables ("krFix, krFixOper") names its columns with their tables
                auto qualified = [&](const QString& AColumn) {
                    // A name that already has a dot is left as it is. Putting the table text
                    // before it would turn a joined list such as "krFix, krFixOper" into one table
                    // name that no schema has.
                    return AColumn.contains('.') ? AColumn : QString::fromUtf8(c.Table) + '.' + AColumn;
                };
                // The conditions are cut off first and the table is added afterwards: "not TelNum
                // is null and Key_ID" over Tel is looked up as "Tel.Key_ID".
                checkRef(qualified(LastWord(QString::fromUtf8(c.Field))), r.Provider);
                if (c.SelectField)
                    checkRef(qualified(QString::fromUtf8(c.SelectField)), r.Provider);
            }
            if (r.Procedure) {
                // Gathers the argument names of all functions with this name: commas within one
                // function, semicolons between overloads. The coalesce turns "nothing found" into
                // an empty string, which the next check reports as a missing procedure.
                const std::string args = Value(QStringLiteral("select coalesce(string_agg(array_to_string(proargnames, ','), "
                                                              "';'), '') from pg_proc where lower(proname) = '%1'")
                                                   .arg(QString::fromUtf8(r.Procedure).toLower())
                                                   .toStdString());
                EXPECT_FALSE(args.empty()) << r.Provider << ": no procedure " << r.Procedure;
                for (const QString& p : Items(r.ProcParams)) {
                    // Keeps what stands before "=", drops the "@" and adds the prefix the database
                    // functions use: "@UpdateKind=:kind" becomes "v_updatekind".
                    const QString name = QStringLiteral("v_") + p.section('=', 0, 0).trimmed().mid(1).toLower();
                    // The names are split and compared whole, not searched for as text, so "v_id"
                    // is not found inside a longer name such as "v_id_old".
                    EXPECT_TRUE(QString::fromStdString(args).split(QRegularExpression("[,;]")).contains(name))
                        << r.Provider << ": " << r.Procedure << " has no parameter " << name.toStdString();
                }
            }
        }
    // These references belong to no single handler row, so they are checked once, after the loop,
    // under the label "cascade".
    for (const QString& item : CascadeChildReferences())
        checkRef(item, "cascade");
}

TEST_F(UpdateHandlerKitTest, ACardOfThreeDatasetsIsSavedWhollyOrNotAtAll)
{
    TDM dm(Env(), {});
    LogIn(dm);
    test::TModuleAppServer server(dm);
    // the book's name is audited field by field
    test::PgExec(Raw.get(),
        "insert into aTable (ID, Name) values (900, 'SpTelType');"
        "insert into aField (ID, Table_ID, Name) values (900, 900, 'Name')");
    db::TClientDataSet main, vlad, opers;
    // Each dataset gets its server and provider before Open, because the rows are fetched through
    // them. The provider name is used again by Save to address the delta.
    for (auto [cds, provider] : {std::pair {&main, "SpTelTypeProv"}, {&vlad, "SpTelVladProv"}, {&opers, "SpUserOperTypeProv"}}) {
        cds->SetRemoteServer(&server);
        cds->SetProviderName(provider);
        cds->Open();
    }
    // The base for the count of user operations, read before the first save; each later check adds
    // the number of successful saves to it.
    const std::string users = Value("select count(*) from UserOper");

    // The cases run in order on the same datasets and database and build on each other: the last
    // one needs the name saved by the one before it. Adding or moving a case can change what the
    // others find.
    struct TCase {
        const char* Name;
        std::function<void()> Edit;
        int32_t Result;
        const char* Message; // the start of ErStr
        const char* Check; // a query that answers "1" afterwards
    };
    // Leaves a posted row in the dataset's change log; nothing reaches the server until Save.
    auto insert = [](db::TClientDataSet& c, int32_t AID, const QString& AName) {
        c.Append();
        c.FieldByName("ID").SetValue(Variant(AID));
        c.FieldByName("Name").SetValue(Variant(AName));
        c.Post();
    };
    auto rename = [](db::TClientDataSet& c, int32_t AID, const QString& AName) {
        // A failed ASSERT leaves only this lambda, not the test, so the case would go on to Save
        // without the edit and fail there as well.
        ASSERT_TRUE(c.Locate("ID", Variant(AID)));
        c.Edit();
        c.FieldByName("Name").SetValue(Variant(AName));
        c.Post();
    };
    const TCase cases[] = {
        {"a refused detail writes nothing of the card",
            [&] {
                // Two valid edits come first and the clash comes last, inside the third dataset:
                // row 901 goes in, then 902 brings the same name and the message points at 901.
                // The check then shows that the work already done for the first two datasets was
                // undone.
                rename(main, 2, "Сотовый");
                insert(vlad, 50, "Родственник");
                insert(opers, 901, "Сверка");
                insert(opers, 902, "Сверка");
            },
            1, "В классификаторе уже присутствует запись с таким значением поля \"Наименование\"!\r\nКод записи 901",
            "select (select count(*) = 0 from SpTelVlad where ID = 50) and (select count(*) = 0 from SpTelType where Name = "
            "'Сотовый')"},
        {"a name a live row has is refused", [&] { insert(main, 10, "Рабочий"); }, 1,
            "В классификаторе уже присутствует запись с таким значением поля \"Наименование\"!\r\nКод записи 1",
            "select count(*) = 0 from SpTelType where ID = 10"},
        {"deleting a referenced record names the table",
            [&] {
                // Row 1 is the type that phones in Tel refer to. The message is compared only up
                // to the list of codes, so the check does not depend on which phones the demo
                // database holds.
                ASSERT_TRUE(main.Locate("ID", Variant(int32_t(1))));
                main.Delete();
            },
            1,
            "Запись с кодом ID=1 не может быть удалена, так как на нее присутствуют ссылки в таблице Tel\r\nИдентификаторы "
            "(Коды): ",
            "select count(*) = 1 from SpTelType where ID = 1"},
        {"a key change is refused",
            [&] {
                // Moves the key from 3 to 33. That the old row is still there under 3 shows that
                // the refusal came without a write.
                ASSERT_TRUE(main.Locate("ID", Variant(int32_t(3))));
                main.Edit();
                main.FieldByName("ID").SetValue(Variant(int32_t(33)));
                main.Post();
            },
            1, "Обнаружено изменение ключевого поля (ID) в таблице \"SpTelType\"!",
            "select count(*) = 1 from SpTelType where ID = 3"},
        {"the whole card is saved, trimmed and audited",
            [&] {
                // Uses the same name and the same IDs 50 and 901 as the refused first case, so it
                // would clash if that case had left anything behind. The spaces show that trimming
                // comes before the audit: NewVal is expected without them.
                rename(main, 2, "  Сотовый ");
                insert(vlad, 50, "Родственник");
                insert(opers, 901, "Сверка");
            },
            0, "",
            "select (select count(*) = 1 from SpTelType where ID = 2 and Name = 'Сотовый') and "
            "(select count(*) = 1 from SpTelVlad where ID = 50) and (select count(*) = 1 from SpUserOperType where ID = 901) "
            "and (select count(*) = 1 from AuditView where \"table\" = 'SpTelType' and \"field\" = 'Name' and Rec_ID = 2 "
            "and OldVal = 'Мобильный' and NewVal = 'Сотовый' and Oper_ID = 2 and User_ID = 1)"},
        {"renaming a row to its own name is allowed", [&] { rename(main, 2, "Сотовый"); }, 0, "",
            "select count(*) = 1 from SpTelType where ID = 2 and Name = 'Сотовый'"},
    };
    int saved = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Edit();
        const TSave s = Save(dm, {&main, &vlad, &opers});
        EXPECT_EQ(s.Result, c.Result) << s.ErStr.toStdString();
        if (*c.Message)
            EXPECT_TRUE(s.ErStr.startsWith(QString::fromUtf8(c.Message))) << s.ErStr.toStdString();
        else
            EXPECT_TRUE(s.ErStr.isEmpty()) << s.ErStr.toStdString();
        // PostgreSQL gives a boolean as the text "t", so each query is written as a comparison or
        // a conjunction of them.
        EXPECT_EQ(Value(c.Check), "t") << c.Check;
        // After a save the edits become the new base; after a refusal they are thrown away.
        // Without this step a refused row would travel along with the next case and make it fail
        // too.
        if (s.Result == 0) {
            ++saved;
            for (db::TClientDataSet* p : {&main, &vlad, &opers})
                p->MergeChangeLog();
        } else {
            for (db::TClientDataSet* p : {&main, &vlad, &opers})
                p->CancelUpdates();
        }
        // Refused saves must add no row, and a save of several datasets adds just one. The
        // expected growth is therefore 0 for the first four cases, 1 after the fifth and 2 after
        // the sixth.
        EXPECT_EQ(Value("select count(*) from UserOper"), std::to_string(std::stoi(users) + saved)) << "one row per save";
    }
}

TEST_F(UpdateHandlerKitTest, AGroupGrantWithAPersonalDenialRefusesThatMemberOnly)
{
    TDM dm(Env(), {});
    LogIn(dm);
    test::TModuleAppServer server(dm);
    auto can = [&](int32_t AUser) {
        return Value("select AdmUserCanMain(" + std::to_string(AUser) + ", 1, -1, -1, -1, -1, '', '', -1) ");
    };
    // Counts the grants of a right that no personal denial cancels. The inner query looks only for
    // denials with FromGroup = 'N', and one such row brings the count to 0 even while the group's
    // own grant is still in the view.
    auto canRight = [&](int32_t AUser, int32_t ARight) {
        return Value("select count(*) from AdmUserRightsView r where r.AdmUser_ID = " + std::to_string(AUser)
            + " and r.AdmSpUserRight_ID = " + std::to_string(ARight)
            + " and r.IsDeny = 'N' and not exists (select 1 from "
              "AdmUserRightsView d where d.AdmUser_ID = r.AdmUser_ID and d.AdmSpUserRight_ID = r.AdmSpUserRight_ID and "
              "d.FromGroup = 'N' and d.IsDeny = 'Y')");
    };
    // The rest of the test means nothing unless the member starts with this right from the group,
    // so it stops here if the demo data differ.
    ASSERT_EQ(canRight(3, 15302), "1") << "the group grants adding premises";
    db::TClientDataSet rights;
    rights.SetRemoteServer(&server);
    rights.SetProviderName("rUserRightsProv");
    // The provider's query takes its values from these parameters, so all four are set before
    // Open. User_ID 3 picks the member whose rights are edited, not the one who is logged in.
    rights.Params().CreateParam(TFieldType::ftInteger, "User_ID", db::ptInput).SetValue(Variant(int32_t(3)));
    rights.Params().CreateParam(TFieldType::ftString, "WithDeny", db::ptInput).SetValue(Variant("N"));
    rights.Params().CreateParam(TFieldType::ftInteger, "Main_ID", db::ptInput).SetValue(Variant(int32_t(0)));
    rights.Params().CreateParam(TFieldType::ftInteger, "SpBase_ID", db::ptInput).SetValue(Variant(int32_t(0)));
    rights.Open();
    ASSERT_TRUE(rights.Locate("ID", Variant(int32_t(15302))));
    // The deleted row stands for a right that comes from the group. The save must leave the
    // group's grant in place for its other members, so it writes a personal row for user 3 with
    // IsDeny = 'Y', which the checks below look for.
    rights.Delete();
    TSave s = Save(dm, {&rights});
    ASSERT_EQ(s.Result, 0) << s.ErStr.toStdString();
    EXPECT_EQ(canRight(3, 15302), "0") << "the personal denial cancels the group's grant";
    EXPECT_EQ(canRight(4, 15302), "1") << "the other member keeps it";
    EXPECT_EQ(Value("select count(*) from AdmUserRights where AdmUser_ID = 3 and AdmSpUserRight_ID = 15302 and IsDeny = 'Y' "
                    "and IsDel = 'N' and AddUser_ID = 1"),
        "1");
    // Guards against a denial that takes away more than the one right: the member still passes the
    // general check.
    EXPECT_EQ(can(3), "1") << "other grants stay";

    // The saved deletion must leave the change log before the dataset is used again, or the next
    // Save would send it a second time.
    rights.MergeChangeLog();
    rights.Close();
    // Opens the same list again with "Y" for WithDeny, for the opposite step: taking the denial
    // back.
    rights.Params().ParamByName("WithDeny").SetValue(Variant("Y"));
    rights.Open();
    rights.Append();
    for (auto [f, v] : {std::pair {"ID", 15302}, {"AdmUser_ID", 3}, {"AdmSpUserRight_ID", 15302}, {"SpBase_ID", 1}, {"Sp_ID", 0}})
        rights.FieldByName(f).SetValue(Variant(int32_t(v)));
    // The row is entered as a grant coming from the group, not as a personal one. The save answers
    // by lifting the denial, after which the group's grant counts again.
    rights.FieldByName("FromGroup").SetValue(Variant("Y"));
    rights.FieldByName("IsDeny").SetValue(Variant("N"));
    rights.Post();
    s = Save(dm, {&rights});
    ASSERT_EQ(s.Result, 0) << s.ErStr.toStdString();
    EXPECT_EQ(canRight(3, 15302), "1") << "giving the group's right back removes the denial";

    // a user without the administration right cannot save through the provider
    TDM other(Env(), {});
    // A second module with a session of its own, logged in as user 3. Its dataset must use
    // otherServer and its save must go through this module, or the rights of the first session
    // would be checked.
    LogIn(other, 3);
    test::TModuleAppServer otherServer(other);
    db::TClientDataSet types;
    types.SetRemoteServer(&otherServer);
    types.SetProviderName("AdmSpTypeProv");
    types.Open();
    // Opening and reading succeed for this user; the refusal is expected only at the save.
    ASSERT_TRUE(types.Locate("ID", Variant(int32_t(1))));
    types.Edit();
    types.FieldByName("MenuName").SetValue(Variant("Квартиры"));
    types.Post();
    s = Save(other, {&types});
    EXPECT_EQ(s.Result, 1);
    EXPECT_TRUE(s.ErStr.startsWith("У Вас нет прав на выполненение операции.")) << s.ErStr.toStdString();
    types.CancelUpdates();
    // the administrator may change a type but not add one
    db::TClientDataSet adminTypes;
    // Back to the first module and its administrator, so the refusal below comes from the rule
    // about adding types and not from a lack of rights.
    adminTypes.SetRemoteServer(&server);
    adminTypes.SetProviderName("AdmSpTypeProv");
    adminTypes.Open();
    adminTypes.Append();
    adminTypes.FieldByName("ID").SetValue(Variant(int32_t(999)));
    adminTypes.FieldByName("Name").SetValue(Variant("Новый"));
    adminTypes.Post();
    s = Save(dm, {&adminTypes});
    EXPECT_EQ(s.Result, 1);
    EXPECT_TRUE(s.ErStr.startsWith("Добавление или удаление типов объектов для системы администрирования может быть "
                                   "произведено только разработчиком системы!"))
        << s.ErStr.toStdString();
}

TEST_F(UpdateHandlerKitTest, LookupsOfRegistersObjectsAndReferences)
{
    TDM dm(Env(), {});
    LogIn(dm);
    // Returns the result even when the call failed, so a failure shows up twice: here with the
    // error text and at the caller as a wrong value.
    auto call = [&](const char* AMember, VariantArray AArgs) {
        const TRpcAnswer a = Exec(dm, AMember, std::move(AArgs));
        EXPECT_TRUE(a.Ok) << AMember << ": " << a.Error.toStdString();
        return a.Result;
    };
    EXPECT_EQ(call("GetReestrName", {Variant(int32_t(2))}).AsString(), "Нежилые помещения");
    // An unknown register is not an error: the call succeeds with an empty name.
    EXPECT_EQ(call("GetReestrName", {Variant(int32_t(9999))}).AsString(), "");
    EXPECT_EQ(call("GetReestrLitera", {Variant(int32_t(2))}).AsString(), "Н");
    // Picks a parent from the data instead of fixing an ID. Rows that are their own parent and
    // deleted rows are left out, as neither gives a live sub-object; 0 stands for "none found" and
    // stops the test on the next check.
    const int32_t parent = std::stoi(Value("select coalesce(min(Parent_ID), 0) from AllObjectsView where Parent_ID is not null "
                                           "and Parent_ID <> ID and coalesce(IsDel, 'N') <> 'Y'"));
    ASSERT_NE(parent, 0) << "the demo has an object with a sub-object";
    EXPECT_EQ(call("HasChild", {Variant(parent)}), Variant(int32_t(1)));
    EXPECT_EQ(call("HasChild", {Variant(int32_t(-5))}), Variant(int32_t(0)));
    const std::string child = Value("select min(ID) from AllObjectsView where Parent_ID = " + std::to_string(parent));
    // The expected value is read from the same view for the same child, so the test does not
    // depend on the IDs in the demo database.
    EXPECT_EQ(call("GetMainID", {Variant(int32_t(std::stoi(child)))}).AsInteger(),
        std::stoi(Value("select coalesce(Main_ID, 0) from AllObjectsView where ID = " + child + " limit 1")));
    EXPECT_EQ(call("GetMainID", {Variant(int32_t(-5))}), Variant(int32_t(0)));
    // Here 0 means that rows still refer to the record and 1 that none do: phones use type 1, and
    // no phone uses type 777.
    EXPECT_EQ(call("CanDeleteRecord", {Variant("Tel"), Variant("SpTelType_ID"), Variant(int32_t(1))}), Variant(int32_t(0)));
    EXPECT_EQ(call("CanDeleteRecord", {Variant("Tel"), Variant("SpTelType_ID"), Variant(int32_t(777))}), Variant(int32_t(1)));
    // the names go into the statement: anything but a plain name is refused before it runs
    EXPECT_FALSE(Exec(dm, "CanDeleteRecord", {Variant("Tel; delete from Tel"), Variant("ID"), Variant(int32_t(1))}).Ok);
    // Shows that the second statement packed into the table name did not run: the phones are still
    // there.
    EXPECT_NE(Value("select count(*) from Tel"), "0");

    // One call stores two values. The getter gives back only the first, so the second is read
    // straight from the session.
    call("SetTekArDogID", {Variant(int32_t(12)), Variant(int32_t(34))});
    EXPECT_EQ(call("GetTekArDogID", {}), Variant(int32_t(12)));
    EXPECT_EQ(dm.RequireSession().TekLArDogID, 34);
    // The request is filled in by hand because its kind must be PropertyPut: a property assignment
    // from a client arrives this way, with the new value as the only argument.
    TRpcRequest put;
    put.Kind = TRequestKind::PropertyPut;
    put.Member = "OperDocs_ID";
    put.Args = {Variant(int32_t(56))};
    EXPECT_TRUE(dm.Execute(put).Ok);
    EXPECT_EQ(dm.RequireSession().OperDocs_ID, 56);
    const TRpcAnswer refill = Exec(dm, "AdmReFillSpTables");
    EXPECT_TRUE(refill.Ok) << refill.Error.toStdString();
    EXPECT_EQ(Value("select count(*) from AdmSpUserRights where Parent_ID = 15300 and Main_ID <> 15300"), "0");
}

// One changed record of a delta, as the provider hands it to a handler.
struct TRecord {
    db::TUpdateKind Kind;
    // Old and New must have one value for each entry here, in the same order, since values are
    // matched to fields by position.
    std::vector<std::pair<const char*, TFieldType>> Fields;
    std::vector<Variant> Old, New; // New: Empty for a field a modify leaves alone
};

db::TDelta DeltaOf(const TRecord& ARecord)
{
    db::TDelta d;
    // Text fields get a length of 128 and all others 0, which is enough for the short values of
    // the cases.
    for (auto [name, type] : ARecord.Fields)
        d.FieldDefs.push_back({QString::fromUtf8(name), type, type == TFieldType::ftString ? 128 : 0});
    d.Records.push_back({ARecord.Kind, 1, db::TPacketRow(ARecord.Old), db::TPacketRow(ARecord.New)});
    return d;
}

// The condition before the column narrows the check to rows with a phone number, and the column
// after it is compared with the ID being deleted. The third entry names the column whose values
// are listed after the message.
constexpr TRefCheck kProbeRefs[] = {
    {"Tel", "not TelNum is null and Key_ID", "ID", "Нельзя удалить запись, так как у нее есть телефоны!"},
};

TEST_F(UpdateHandlerKitTest, EachKindRunsItsStepsOnARecord)
{
    TDM dm(Env(), {});
    LogIn(dm);
    test::PgExec(Raw.get(), R"(
        insert into aTable (ID, Name) values (901, 'Tel');
        insert into aField (ID, Table_ID, Name) values (901, 901, 'TelNum');
        create table ProbeLog (UpdateKind int, ID int, TelNum varchar(128), User_ID int);
        create function updProbe(v_updatekind integer, v_id integer, v_telnum varchar, v_user_id integer) returns void
          language plpgsql as $$
        begin
          if v_telnum = 'плохо' then raise exception 'Номер не принят'; end if;
          insert into ProbeLog values (v_updatekind, v_id, v_telnum, v_user_id);
        end $$;)");
    const TProviderRow provider {"ProbeProv", "ProbeQry"};
    const THandlerRow data {.Provider = "ProbeProv", .Kind = hkDataRecord, .Table = "Tel", .Caption = "Телефоны"};
    // Joins three steps of one delete: the look for live sub-objects, the reference check and the
    // removal of the rows of Com that belong to the record.
    const THandlerRow object {.Provider = "ProbeProv",
        .Kind = hkObject,
        .Table = "UrFiz",
        .Caption = "Общие",
        .ChildKind = 0,
        .RefChecks = kProbeRefs,
        .Cascade = "Com.Key_ID"};
    // In the parameter list a bare "@ID" takes the field of that name, while ":kind" and ":user"
    // come from the update kind and the session. That is why the delta of the insert needs no
    // User_ID field.
    const THandlerRow writer {.Provider = "ProbeProv",
        .Kind = hkProcWriter,
        .Table = "Tel",
        .Caption = "Телефоны",
        .Procedure = "updProbe",
        .ProcParams = "@UpdateKind=:kind;@ID;@TelNum;@User_ID=:user",
        .ErrorPrefix = "Ошибка сохранения данных по документам"};
    // Differs from the row above in one parameter, which no field of the delta can fill, so the
    // refusal must come from matching the parameters.
    const THandlerRow writerMissing {.Provider = "ProbeProv",
        .Kind = hkProcWriter,
        .Table = "Tel",
        .Procedure = "updProbe",
        .ProcParams = "@UpdateKind=:kind;@ID;@NoSuchField;@User_ID=:user",
        .ErrorPrefix = "Ошибка сохранения данных по документам"};
    const auto I = TFieldType::ftInteger, S = TFieldType::ftString;
    const int32_t parent = std::stoi(Value("select coalesce(min(Parent_ID), 0) from AllObjectsView where Parent_ID is not null "
                                           "and Parent_ID <> ID and coalesce(IsDel, 'N') <> 'Y'"));
    struct TCase {
        const char* Name;
        const THandlerRow* Row;
        TRecord Record;
        int16_t State; // the saved state; 5 is audited, none above 127
        const char* Error; // the start of the refusal, null for none
        // True where nothing is left for the provider to write: a modify without changes, or a
        // record the procedure has stored itself. False leaves the ordinary write to the provider.
        bool Applied;
        // The captions of the tables touched, each followed by a comma. Compared only for cases
        // without a refusal.
        const char* Tables;
        const char* Check; // answers "t" afterwards
    };
    const TCase cases[] = {
        {"a data record not in an audited state is not audited", &data,
            {db::ukModify, {{"ID", I}, {"TelNum", S}}, {Variant(1), Variant("+7 (863) 200-00-10")}, {Variant(), Variant("1")}},
            200, nullptr, false, "Телефоны,", "select count(*) = 0 from AUDIT where Field_ID = 901"},
        {"the same in an audited state is", &data,
            {db::ukModify, {{"ID", I}, {"TelNum", S}}, {Variant(1), Variant("+7 (863) 200-00-10")}, {Variant(), Variant("2")}}, 5,
            nullptr, false, "Телефоны,",
            "select count(*) = 1 from AUDIT where Field_ID = 901 and Rec_ID = 1 and NewVal = '2' and Oper_ID = 2"},
        {"a modify that changes nothing is not written", &data,
            {db::ukModify, {{"ID", I}, {"TelNum", S}}, {Variant(1), Variant("x")}, {Variant(), Variant()}}, 5, nullptr, true, "",
            "select count(*) = 1 from AUDIT where Field_ID = 901"},
        {"a delete is stamped with who and when", &data,
            {db::ukDelete, {{"ID", I}, {"DelUser_ID", I}, {"DelDat", TFieldType::ftDateTime}},
                {Variant(-5), Variant(), Variant()}, {Variant(), Variant(), Variant()}},
            200, nullptr, false, "Телефоны,", "select true"},
        {"an object with live sub-objects is not deleted", &object, {db::ukDelete, {{"ID", I}}, {Variant(parent)}, {Variant()}},
            0, "Объект/подобъект учета не может быть удален\r\nтак как содержит подобъекты.", false, "", "select true"},
        {"a referenced record is refused with the handler's message and the ids", &object,
            {db::ukDelete, {{"ID", I}}, {Variant(300)}, {Variant()}}, 0,
            "Нельзя удалить запись, так как у нее есть телефоны!\r\nИдентификаторы (Коды): 1.", false, "", "select true"},
        {"a free record has its children removed and is audited as a data record", &object,
            {db::ukDelete, {{"ID", I}}, {Variant(-77)}, {Variant()}}, 0, nullptr, false, "Общие,",
            "select count(*) = 0 from Com where Key_ID = -77"},
        {"the procedure writes the record with the session's user", &writer,
            {db::ukInsert, {{"ID", I}, {"TelNum", S}}, {Variant(), Variant()}, {Variant(500), Variant("+7 900")}}, 0, nullptr,
            true, "Телефоны,", "select count(*) = 1 from ProbeLog where UpdateKind = 1 and ID = 500 and User_ID = 1"},
        {"the database's refusal comes after the prefix", &writer,
            {db::ukInsert, {{"ID", I}, {"TelNum", S}}, {Variant(), Variant()}, {Variant(501), Variant("плохо")}}, 0,
            "Ошибка сохранения данных по документам\r\n", false, "Телефоны,", "select count(*) = 0 from ProbeLog where ID = 501"},
        {"a parameter without its field names the field", &writerMissing,
            {db::ukInsert, {{"ID", I}, {"TelNum", S}}, {Variant(), Variant()}, {Variant(502), Variant("1")}}, 0,
            "Ошибка сохранения данных по документам\r\nПоле NoSuchField не найдено", false, "", "select true"},
    };
    TQDMItem& session = dm.RequireSession();
    // Only state 5 is marked as audited, so the first two cases, both changing TelNum, differ in
    // their state and therefore in whether an AUDIT row appears.
    session.AuditSet.set(5);
    // Gives the removal of children something to remove; without this row the check for Key_ID =
    // -77 would hold from the start.
    test::PgExec(Raw.get(), "insert into Com (ID, Key_ID) values (-1, -77)");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        session.TekCDSState = c.State;
        // The list of tables grows as records are handled, so it is emptied for each case;
        // otherwise captions of earlier cases would stand before the expected one.
        session.UpdateInfoRec = TUpdateInfoRec();
        db::TDeltaDataSet delta;
        delta.SetDelta(DeltaOf(c.Record));
        delta.First();
        TUpdateRecordContext context {&dm, provider, delta, c.Record.Kind};
        sql::ISqlConnection& db = dm.OrmelDB().SqlConnection();
        // Each case has a transaction of its own. The commit keeps its rows for later cases: the
        // third counts the single audit row of the second. After a database error PostgreSQL
        // refuses further statements until the rollback.
        db.StartTransaction();
        QString error;
        try {
            RunHandlerRow(*c.Row, context);
            // Stands inside the try, so an error raised only at the commit is caught and compared
            // like one from the handler.
            db.Commit();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
            db.Rollback();
        }
        if (c.Error)
            EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.Error))) << error.toStdString();
        else
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        if (!c.Error) {
            EXPECT_EQ(context.Applied, c.Applied);
            EXPECT_EQ(session.UpdateInfoRec.Tables, QString::fromUtf8(c.Tables));
        }
        EXPECT_EQ(Value(c.Check), "t") << c.Check;
        // Only the delete case carries this field; for the others the lookup gives null and the
        // block is skipped. Both new values start Empty, so what is found here was put in by the
        // handler: user 1 and some date.
        if (const db::TField* who = delta.FindField("DelUser_ID")) {
            EXPECT_EQ(who->NewValue(), Variant(int32_t(1)));
            EXPECT_FALSE(delta.FieldByName("DelDat").NewValue().IsEmptyOrNull());
        }
    }
}

// A delta's rows stamped one after another through one set of found fields come out as each stamped
// alone: the same stamps, trims, where-flags and answers; a delta of other fields is found afresh, where a
// modify with nothing new is reported as such.
TEST_F(UpdateHandlerKitTest, RowsStampedThroughOneFieldSetMatchEachStampedAlone)
{
    TDM dm(Env(), {});
    LogIn(dm);
    const auto I = TFieldType::ftInteger, S = TFieldType::ftString, D = TFieldType::ftDateTime;
    const std::vector<std::pair<const char*, TFieldType>> fields {{"ID", I}, {"Name", S}, {"Num", I}, {"IsDel", S},
        {"User_ID", I}, {"AddUser_ID", I}, {"AddDat", D}, {"ChangeUser_ID", I}, {"ChangeDat", D}, {"DelUser_ID", I},
        {"DelDat", D}};
    // The two differ in a delta: Empty in a new row means the field was left alone, Null means it
    // was set to null.
    const Variant e, n = Variant::Null();
    auto row = [](std::initializer_list<Variant> v) { return db::TPacketRow(std::vector<Variant>(v)); };
    db::TDelta packet;
    for (auto [name, type] : fields)
        packet.FieldDefs.push_back({QString::fromUtf8(name), type, type == S ? 128 : 0});
    // The rows cover an insert with spaces and no IsDel, a modify without changes, one of a number
    // on a row whose IsDel is null, one of a text to trim, one that sets a text to null, and a
    // delete.
    packet.Records = {
        {db::ukInsert, 1, row({e, e, e, e, e, e, e, e, e, e, e}),
            row({Variant(11), Variant("  новый  "), Variant(5), n, e, e, e, e, e, e, e})},
        {db::ukModify, 2, row({Variant(12), Variant("x"), Variant(1), Variant("N"), e, e, e, e, e, e, e}),
            row({e, e, e, e, e, e, e, e, e, e, e})},
        {db::ukModify, 3, row({Variant(13), Variant("y"), Variant(1), n, e, e, e, e, e, e, e}),
            row({e, e, Variant(2), e, e, e, e, e, e, e, e})},
        {db::ukModify, 4, row({Variant(14), Variant("z"), Variant(1), Variant("N"), e, e, e, e, e, e, e}),
            row({e, Variant(" z2\t"), e, e, e, e, e, e, e, e, e})},
        {db::ukModify, 5, row({Variant(15), Variant("w"), Variant(1), Variant("N"), e, e, e, e, e, e, e}),
            row({e, n, e, e, e, e, e, e, e, e, e})},
        {db::ukDelete, 6, row({Variant(16), Variant("v"), Variant(1), Variant("N"), e, e, e, e, e, e, e}),
            row({e, e, e, e, e, e, e, e, e, e, e})},
    };
    const TProviderRow provider {"ProbeProv", "ProbeQry"};
    // Two copies of one packet, since stamping writes into the delta: one goes through the shared
    // set, the other is stamped without it.
    db::TDeltaDataSet shared, alone;
    shared.SetDelta(packet);
    alone.SetDelta(packet);
    // Lives across all the rows and is later handed a delta with another layout, so that finding
    // the fields again is tested too.
    TAuditFieldSet set;
    // SetAuditFields answers true when a modify has nothing to write. Even row 2, which changes
    // nothing, gives false, because this layout has fields for who changed it and when.
    const bool expected[] = {false, false, false, false, false, false}; // the stamps are news
    // Record numbers start at 1, hence the r - 1 in the lookup of the expected answer.
    for (int r = 1; r <= shared.RecordCount(); ++r) {
        SCOPED_TRACE(r);
        shared.SetRecNo(r);
        alone.SetRecNo(r);
        TUpdateRecordContext a {&dm, provider, shared, shared.UpdateKind()}, b {&dm, provider, alone, alone.UpdateKind()};
        EXPECT_EQ(SetAuditFields(a, set), expected[r - 1]);
        EXPECT_EQ(SetAuditFields(b), expected[r - 1]);
        for (int i = 0; i < shared.Fields().Count(); ++i) {
            const db::TField &x = *shared.Fields()[i], &y = *alone.Fields()[i];
            SCOPED_TRACE(x.FieldName().toStdString());
            EXPECT_EQ(x.ProviderFlags(), y.ProviderFlags());
            // The two stamps are made one after the other and may differ by a moment, so for dates
            // it is only compared whether both are set.
            if (x.DataType() == D)
                EXPECT_EQ(x.NewValue().IsEmptyOrNull(), y.NewValue().IsEmptyOrNull());
            else
                EXPECT_EQ(x.NewValue(), y.NewValue());
        }
    }
    // Returning to a row shows that the stamps stay in the delta and are not lost when the cursor
    // moves on.
    shared.SetRecNo(1);
    EXPECT_EQ(shared.FieldByName("Name").NewValue(), Variant("новый"));
    EXPECT_EQ(shared.FieldByName("IsDel").NewValue(), Variant("N"));
    EXPECT_EQ(shared.FieldByName("AddUser_ID").NewValue(), Variant(int32_t(1)));
    shared.SetRecNo(4);
    EXPECT_EQ(shared.FieldByName("Name").NewValue(), Variant("z2"));
    shared.SetRecNo(6);
    EXPECT_EQ(shared.FieldByName("DelUser_ID").NewValue(), Variant(int32_t(1)));

    db::TDelta other;
    // The order is turned round and the stamp fields are gone. Positions kept from the first delta
    // would take Name for ID and reach for fields that do not exist here.
    other.FieldDefs = {{QStringLiteral("Name"), S, 128}, {QStringLiteral("ID"), I, 0}};
    other.Records = {{db::ukInsert, 1, row({e, e}), row({Variant(" a "), Variant(21)})},
        {db::ukModify, 2, row({Variant("b"), Variant(22)}), row({e, e})}};
    db::TDeltaDataSet next;
    next.SetDelta(other);
    next.First();
    TUpdateRecordContext c {&dm, provider, next, db::ukInsert};
    EXPECT_FALSE(SetAuditFields(c, set));
    EXPECT_EQ(next.FieldByName("Name").NewValue(), Variant("a"));
    EXPECT_EQ(next.FieldByName("ID").NewValue(), Variant(21));
    next.SetRecNo(2);
    TUpdateRecordContext m {&dm, provider, next, db::ukModify};
    // With no stamp fields in this layout, an unchanged modify really has nothing to write, so the
    // answer is true, unlike row 2 of the first delta.
    EXPECT_TRUE(SetAuditFields(m, set));
}

TEST_F(UpdateHandlerKitTest, ANewDocumentDirectionIsGrantedAndRightsOfWithdrawnOnesCleared)
{
    TDM dm(Env(), {});
    LogIn(dm);
    test::TModuleAppServer server(dm);
    // the group holds every direction, Ivanova only the first
    test::PgExec(Raw.get(), R"(
        insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID)
        select 1000 + d.ID, 2, 15305, d.ID, 'N', 1 from SpDocNapr d where d.ID <> 1;
        insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID) values (2000, 3, 15305, 1, 'N', 1);)");
    db::TClientDataSet napr;
    napr.SetRemoteServer(&server);
    napr.SetProviderName("SpDocNaprProv");
    napr.Open();
    napr.Append();
    // The insert of direction 500 and the withdrawal of direction 7 below go in one delta, so a
    // single save must both grant rights and clear them.
    napr.FieldByName("ID").SetValue(Variant(int32_t(500)));
    napr.FieldByName("Name").SetValue(Variant("Передача в хозяйственное ведение"));
    napr.FieldByName("WithAdm").SetValue(Variant("Y"));
    napr.Post();
    ASSERT_TRUE(napr.Locate("ID", Variant(int32_t(7))));
    napr.Edit();
    napr.FieldByName("WithAdm").SetValue(Variant("N"));
    napr.Post();
    const TSave s = Save(dm, {&napr});
    ASSERT_EQ(s.Result, 0) << s.ErStr.toStdString();
    EXPECT_EQ(Value("select count(*) from AdmUserRights where Sp_ID = 500 and AdmSpUserRight_ID = 15305 and IsDel = 'N' and "
                    "AdmUser_ID = 2"),
        "1")
        << "the group held all others";
    EXPECT_EQ(Value("select count(*) from AdmUserRights where Sp_ID = 500 and AdmUser_ID = 3"), "0") << "Ivanova did not";
    // Joins both columns into one value: "Y" for the deleted mark and "1" for the user who did it.
    // The row's ID is 1000 plus the direction, so 1007 belongs to direction 7 and 1006, checked
    // next, to one that must stay untouched.
    EXPECT_EQ(Value("select IsDel || DelUser_ID from AdmUserRights where ID = 1007"), "Y1") << "direction 7 is withdrawn";
    EXPECT_EQ(Value("select IsDel from AdmUserRights where ID = 1006"), "N");
}

TEST_F(UpdateHandlerKitTest, RenamingTheOwnAccountRenamesTheSession)
{
    TDM dm(Env(), {});
    LogIn(dm);
    test::TModuleAppServer server(dm);
    // Set by hand so that the test has a known name to compare with, whatever the login left
    // there.
    dm.RequireSession().UserName = "admin";
    db::TClientDataSet users;
    users.SetRemoteServer(&server);
    users.SetProviderName("rUsersProv");
    users.Open();
    // Another account comes first, and the session must keep "admin"; then comes account 1, the
    // session's own, and the name must follow. In the opposite order a wrong rename by account 4
    // would be harder to tell apart.
    for (auto [id, name] : {std::pair {4, "petrov2"}, {1, "chief"}}) {
        ASSERT_TRUE(users.Locate("ID", Variant(int32_t(id))));
        users.Edit();
        users.FieldByName("Name").SetValue(Variant(name));
        users.Post();
        const TSave s = Save(dm, {&users});
        ASSERT_EQ(s.Result, 0) << s.ErStr.toStdString();
        users.MergeChangeLog();
        EXPECT_EQ(dm.RequireSession().UserName, id == 1 ? "chief" : "admin");
    }
    EXPECT_EQ(Value("select Name from AdmUsers where ID = 1"), "chief");
}

TEST_F(UpdateHandlerKitTest, AnAccountNameIsTakenOnceWhateverItsLetterCase)
{
    TDM dm(Env(), {});
    LogIn(dm);
    test::TModuleAppServer server(dm);
    db::TClientDataSet users;
    users.SetRemoteServer(&server);
    users.SetProviderName("rUsersProv");
    users.Open();
    // Added after Open, so the client dataset does not hold this row; the name can be compared
    // with it only on the server.
    test::PgExec(Raw.get(), "insert into AdmUsers (ID, Name, IsUser, IsDel) values (960, 'OldUser', 'Y', 'Y')");
    // A picture of all the names in ID order, taken once. It fits every refused case because these
    // come before the saved ones; a refused case placed after a saved one would need a new
    // picture.
    const std::string before = Value("select count(*) || '|' || string_agg(Name, ',' order by ID) from AdmUsers");
    const struct {
        const char* What;
        int32_t ID; // 0: a new account
        const char* Name;
        const char* Error; // empty: saved
    } cases[] = {
        {"a new account of a taken name", 0, "Petrov", "Пользователь Petrov уже зарегистрирован в системе!"},
        {"a rename onto another account", 3, "PETROV", "Пользователь PETROV уже зарегистрирован в системе!"},
        {"a rename onto a group", 3, "специалисты учета", "Пользователь специалисты учета уже зарегистрирован в системе!"},
        {"its own name in other letters", 4, "Petrov", ""},
        {"the name of a deleted account", 0, "olduser", ""},
    };
    for (const auto& c : cases) {
        if (c.ID == 0) {
            users.Append();
            // The same ID serves both new accounts: the first is refused and cancelled, so 961 is
            // still free for the second.
            users.FieldByName("ID").SetValue(Variant(int32_t(961)));
            users.FieldByName("IsUser").SetValue(Variant("Y"));
            users.FieldByName("IsActive").SetValue(Variant("Y"));
        } else {
            ASSERT_TRUE(users.Locate("ID", Variant(c.ID)));
            users.Edit();
        }
        users.FieldByName("Name").SetValue(Variant(QString::fromUtf8(c.Name)));
        users.Post();
        const TSave s = Save(dm, {&users});
        if (*c.Error) {
            EXPECT_EQ(s.Result, 1) << c.What;
            EXPECT_TRUE(s.ErStr.contains(QString::fromUtf8(c.Error))) << c.What << ": " << s.ErStr.toStdString();
            // Compares the whole list and not just the edited account, so any stray write to the
            // table shows up.
            EXPECT_EQ(Value("select count(*) || '|' || string_agg(Name, ',' order by ID) from AdmUsers"), before) << c.What;
            users.CancelUpdates();
        } else {
            EXPECT_EQ(s.Result, 0) << c.What << ": " << s.ErStr.toStdString();
            users.MergeChangeLog();
        }
    }
    // A change of letter case alone is a real change: the name is stored as typed, and the account
    // does not clash with itself.
    EXPECT_EQ(Value("select Name from AdmUsers where ID = 4"), "Petrov");
    // The name differs from that of account 960 only in case, but 960 is marked as deleted and so
    // does not hold the name.
    EXPECT_EQ(Value("select Name from AdmUsers where ID = 961"), "olduser");
    // a save beside this one cannot slip a second name in: the database holds it
    EXPECT_THROW(
        test::PgExec(Raw.get(), "insert into AdmUsers (ID, Name, IsUser) values (962, 'PETROV', 'Y')"), std::runtime_error);
}

} // namespace
