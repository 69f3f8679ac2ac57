// Temporary datasets on the server's general query provider, the register tree's items and kinds,
// the rights of card operations and the view rights of register lists, against a real ormhost on
// the demo database.
#include "client/services/rights/ReestrMenu.h"
#include "ServicesFixture.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/LibQueryReestrs.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/Registers.h"
#include "client/startup/GlobalInfo.h"

#include "db/MemDataSet.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

namespace {

// Builds a client dataset whose rows would come from SpStateProv whatever name it gets. The tests
// use it where only the dataset's name matters, for instance to register it as a kind's list under
// AppartCDS. It is returned unopened and the caller owns it.
std::unique_ptr<TOrmelClientDataSet> StatesNamed(TClientServices& AServices, const QString& AName)
{
    auto ds = std::make_unique<TOrmelClientDataSet>();
    ds->SetName(AName);
    ds->SetProviderName(QStringLiteral("SpStateProv"));
    ds->SetRemoteServer(&AServices.Providers());
    return ds;
}

// A dataset with the named integer fields on one row (nulls where the value is null).
std::unique_ptr<db::TMemDataSet> Row(std::initializer_list<std::pair<const char*, Variant>> AValues)
{
    // The value list is walked twice: the fields must exist before CreateDataSet, and the values
    // can be set only on the appended row. Each field is ftInteger whatever its value, and the
    // order of the list becomes the order of the fields.
    auto ds = std::make_unique<db::TMemDataSet>();
    for (const auto& [name, value] : AValues)
        ds->AddField(QString::fromLatin1(name), TFieldType::ftInteger);
    ds->CreateDataSet();
    ds->Append();
    for (const auto& [name, value] : AValues)
        ds->FieldByName(QString::fromLatin1(name)).SetValue(value);
    ds->Post();
    return ds;
}

// Runs the callback and hands back the text of the EOrmelError it throws, so that a test can
// compare the wording directly. An exception of another type is not caught here and fails the
// test. A callback that does not throw gives "(no error)", which shows up readably in a failed
// comparison.
QString Message(const std::function<void()>& AWhat)
{
    try {
        AWhat();
    } catch (const EOrmelError& e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

// Adds direct writes to the demo database to the service fixture. Such a write goes past the
// client, so whatever the client has already read stays as it was until the test clears or closes
// that cache.
class ReestrMenuTest : public ServicesFixture {
protected:
    // Opens a connection of its own for each call. The client's open reference books do not notice
    // the change: a test either writes before the book is first read or closes the book
    // afterwards.
    void Sql(const std::string& AText)
    {
        PgConn c = Db();
        PgExec(c.get(), AText);
    }
    // Puts one value under the work name: the old rows are deleted first, so a second call
    // replaces the value instead of adding a row. The new ID is the highest one plus 1, or 1 in an
    // empty table.
    void SetConst(const char* AName, const char* AValue)
    {
        Sql(std::string("delete from Const where WorkName = '") + AName + "'");
        Sql(std::string("insert into Const (ID, WorkName, Val) values ((select coalesce(max(ID), 0) + 1 from Const), '") + AName
            + "', '" + AValue + "')");
        // Without this the client could go on answering from the constants it read before the
        // change.
        ClearConstCache();
    }
};

TEST_F(ReestrMenuTest, TemporaryDataSetsReadOnlyAndLeaveNoProviderBehind)
{
    // reads of one value share one provider copy the session keeps: made before the count
    EXPECT_EQ(GetSQLInt(QStringLiteral("select 1")), 1);
    // The count is compared at the end of the test, after successful, refused and failing
    // statements alike.
    const int before = ProviderNames().size();
    QString ids;
    EXPECT_TRUE(GetIDListBySQL(QStringLiteral("select ID from SpState where ID in (1, 2, 3) order by ID"), ids));
    // The IDs are joined by commas without spaces, in the order the query returns them.
    EXPECT_EQ(ids, QStringLiteral("1,2,3"));
    // The call still succeeds when the rows have no ID column. The list of the call before,
    // "1,2,3", has to be emptied, not kept.
    EXPECT_TRUE(GetIDListBySQL(QStringLiteral("select Name from SpState where ID = 2"), ids));
    EXPECT_EQ(ids, QString()) << "rows without an ID column";
    EXPECT_FALSE(SQLHasRecords(QStringLiteral("select ID from SpState where ID = -77")));
    // No row gives 0, so a caller cannot tell an absent row from a stored zero by this result
    // alone.
    EXPECT_EQ(GetSQLInt(QStringLiteral("select ID from SpState where ID = -77")), 0);
    EXPECT_EQ(GetSQLStr(QStringLiteral("select Name from SpState where ID = :ID"), {{QStringLiteral("ID"), Variant(int32_t(2))}}),
        QStringLiteral("Актуальный"));
    // The apostrophe would end a quoted literal if the value were pasted into the statement. Here
    // the query runs normally and simply finds no such name.
    EXPECT_EQ(GetSQLStr(QStringLiteral("select Name from SpState where Name = :N"),
                  {{QStringLiteral("N"), Variant(QStringLiteral("O'Neil"))}}),
        QString())
        << "a typed value is a parameter, never text";
    EXPECT_GT(GetServerDate().Value(), 40000.0);

    // a writing statement is refused and changes nothing; a failing one names the server's cause
    const QString name = GetSQLStr(QStringLiteral("select Name from SpState where ID = 2"));
    // The returning clause makes the update deliver a value just as a select does, so the refusal
    // cannot come from a missing result. The name read beforehand is compared with a fresh read to
    // show that the row is untouched.
    const QString refused
        = Message([] { GetSQLValue(QStringLiteral("update SpState set Name = 'x' where ID = 2 returning ID")); });
    EXPECT_TRUE(refused.startsWith(QStringLiteral("Ошибка создания временного набора данных!\r\n"))) << refused.toStdString();
    EXPECT_EQ(GetSQLStr(QStringLiteral("select Name from SpState where ID = 2")), name);
    const QString failed = Message([] { CreateTempDataSet(QStringLiteral("select NoSuchColumn from SpState")); });
    EXPECT_TRUE(failed.startsWith(QStringLiteral("Ошибка создания временного набора данных!\r\n")));
    // PostgreSQL folds unquoted identifiers to lower case, so its message names nosuchcolumn. The
    // comparison ignores case for that reason.
    EXPECT_TRUE(failed.contains(QLatin1String("nosuchcolumn"), Qt::CaseInsensitive)) << failed.toStdString();
    EXPECT_EQ(ProviderNames().size(), before) << "every provider copy went with its dataset";
}

TEST_F(ReestrMenuTest, WorkNamesReadTogetherAnswerAsOneAtATime)
{
    // The three names cover a known one, an unknown one in the middle and a known one in other
    // letter case.
    const QStringList names {QStringLiteral("Nanimatel"), QStringLiteral("NoSuchWorkName"), QStringLiteral("owner")};
    const std::vector<int> together = SprIDsByWorkNames(QStringLiteral("SpOwnerType"), names);
    // The answers are matched to the names by position, so an unknown name must keep its place
    // with a 0. Dropping it would shift the answers that follow.
    ASSERT_EQ(together.size(), size_t(names.size()));
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(together[size_t(i)], SprIDByWorkName(QStringLiteral("SpOwnerType"), names[i])) << names[i].toStdString();
    EXPECT_NE(together[0], 0);
    EXPECT_EQ(together[1], 0);
    EXPECT_NE(together[2], 0) << "case is ignored";
    // The table name cannot be sent as a parameter, so a text that is not a plain name has to end
    // in an exception.
    EXPECT_ANY_THROW(SprIDsByWorkNames(QStringLiteral("SpOwnerType; drop table x"), names));
}

TEST_F(ReestrMenuTest, LookupsByIDKeepFilterAndPositionAndMissingFieldsAreCopied)
{
    auto states = CreateTempDataSet(QStringLiteral("select ID, Name from SpState order by ID"));
    // The filter hides exactly the row that is looked up next, so a search limited to the visible
    // rows would miss it.
    states->SetFilter(QStringLiteral("ID <> 2"));
    states->SetFiltered(true);
    states->First();
    const int at = states->FieldByName(QStringLiteral("ID")).AsInteger();
    QString text;
    GetFieldTextByID(states.get(), 2, QStringLiteral("Name"), text);
    EXPECT_EQ(text, QStringLiteral("Актуальный")) << "found behind the filter";
    // An ID that is not in the dataset gives 0 from the integer look-up, not an exception.
    EXPECT_EQ(GetFieldIntByID(states.get(), 777, QStringLiteral("ID")), 0);
    // The look-up has to reach past the filter and move the cursor to find the row. Both must be
    // as before when it returns, because the dataset may be in use by its owner.
    EXPECT_TRUE(states->Filtered());
    EXPECT_EQ(states->FieldByName(QStringLiteral("ID")).AsInteger(), at);

    db::TMemDataSet source, dest;
    source.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    source.AddField(QStringLiteral("Name"), TFieldType::ftString, 64).SetDisplayLabel(QStringLiteral("Наименование"));
    source.AddField(QStringLiteral("Nested"), TFieldType::ftDataSet);
    dest.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    // ID is already in the destination and must not be added a second time, Name is missing and is
    // added, and Nested is passed over. That makes the two fields counted below.
    CopyMissingFields(&dest, &source);
    ASSERT_NE(dest.FindField(QStringLiteral("Name")), nullptr);
    // The added field is a calculated one, not a data field, and it brings the display label of
    // its source along.
    EXPECT_EQ(dest.FieldByName(QStringLiteral("Name")).FieldKind(), db::TFieldKind::fkCalculated);
    EXPECT_EQ(dest.FieldByName(QStringLiteral("Name")).DisplayLabel(), QStringLiteral("Наименование"));
    EXPECT_EQ(dest.FindField(QStringLiteral("Nested")), nullptr) << "nested datasets are not copied";
    EXPECT_EQ(dest.Fields().Count(), 2);
    FreeCDS(states);
}

TEST_F(ReestrMenuTest, TreeItemsByWorkNameOncePerRunAndKindsOfRegisters)
{
    // The pointer stays valid for the rest of the test: it leads to the item kept in the run's
    // list of register items, and the last ask below must return the same address.
    PReestrMenuItem item = GetReestrItemByWorkName(QStringLiteral("Reestr1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ID, 3);
    EXPECT_EQ(item->ReestrIDList, (TReestrIDList {1, 21})) << "in the order of adding";
    EXPECT_EQ(item->SpQueryName_ID, 2);
    EXPECT_EQ(item->SpTableName_ID, 1);
    // Two registers give an "in" list, while the item of a single register further down is built
    // with "=".
    EXPECT_EQ(item->FilterSQL, QStringLiteral("(SpReestr_ID in (1,21))"));
    EXPECT_TRUE(item->IsFirstInit);
    EXPECT_EQ(Message([] { GetReestrItemByWorkName(QStringLiteral("x")); }),
        QStringLiteral("Элемент дерева реестров с рабочим наименованием  \"x\" не определен!"));
    // The work name is given in lower case here, while the item was asked for as Reestr1. Letter
    // case does not matter.
    EXPECT_TRUE(IsReestrInItem(21, QStringLiteral("reestr1")));
    EXPECT_FALSE(IsReestrInItem(2, QStringLiteral("reestr1")));

    // kinds: the configuration's first, then the fixed ones of system registers
    EXPECT_EQ(GetReestrQueryNameID(0), 0);
    EXPECT_EQ(GetReestrQueryNameID(113), 5);
    EXPECT_EQ(GetReestrQueryNameID(83), 1);
    EXPECT_EQ(GetReestrQueryNameID(299), 28);
    // A register without a known query kind gives -1, whereas register 0 gives 0. The table kind
    // is stricter: it throws when it is not defined, as register 83 shows below.
    EXPECT_EQ(GetReestrQueryNameID(5555), -1);
    EXPECT_EQ(GetReestrTableNameID(157), 5);
    EXPECT_EQ(GetReestrTableNameID(170), 5);
    EXPECT_EQ(Message([] { GetReestrTableNameID(83); }), QStringLiteral("cfgSpTableName_ID для реестра \"83\" не определен!"));
    // A known query over several tables gives 0, while the unknown query 77 below throws. A caller
    // can therefore read 0 as "mixed" and not as "unknown".
    EXPECT_EQ(GetQueryTableNameID(1), 0) << "a query over several tables";
    EXPECT_TRUE(IsMixedQuery(1));
    EXPECT_FALSE(IsMixedQuery(2));
    EXPECT_EQ(Message([] { GetQueryTableNameID(77); }), QStringLiteral("cfgSpTableName_ID для запроса \"77\" не определен!"));
    EXPECT_EQ(Message([] { GetSysReestrWorkName(5); }),
        QStringLiteral("Не определена ветка системного дерева реестров для реестра \"5\"."));

    TReestrMenuItem one;
    // Fills the caller's own item for a single register. Its ID is the register's number negated,
    // 2 giving -2, and the caller's condition is appended with "and" behind the bracketed register
    // condition.
    GetReestrItemByReestrID(2, QStringLiteral("M.IsDel <> 'Y'"), one);
    EXPECT_EQ(one.ID, -2);
    EXPECT_EQ(one.SpQueryName_ID, 2);
    EXPECT_EQ(one.SpTableName_ID, 1);
    EXPECT_EQ(one.FilterSQL, QStringLiteral("(SpReestr_ID = 2) and M.IsDel <> 'Y'"));
    EXPECT_EQ(one.ReestrIDList, (TReestrIDList {2}));

    CutServer(); // a second ask in other letters reads nothing
    EXPECT_EQ(GetReestrItemByWorkName(QStringLiteral("REESTR1")), item);
    // One entry is left after asks in three spellings. Neither the failed ask for "x" nor the item
    // filled for register 2 has been added to the kept list.
    EXPECT_EQ(ReestrMenuItems().size(), 1u);
}

TEST_F(ReestrMenuTest, ListSetsAndConditions)
{
    // The list b holds the members of a in another order plus one more, so the checks show that
    // order does not count but membership does.
    const TReestrIDList none, a {1, 2}, b {2, 1, 3};
    // An empty list is not within another one, unlike the usual rule for sets. Two empty lists are
    // nevertheless equal, and an empty list overlaps nothing.
    EXPECT_FALSE(ReestrIDListWithin(none, b));
    EXPECT_TRUE(ReestrIDListWithin(a, b));
    EXPECT_FALSE(ReestrIDListWithin(b, a));
    EXPECT_TRUE(ReestrIDListsEqual(none, none));
    EXPECT_TRUE(ReestrIDListsEqual(a, TReestrIDList {2, 1}));
    EXPECT_TRUE(ReestrIDListsOverlap(TReestrIDList {9, 3}, b));
    EXPECT_FALSE(ReestrIDListsOverlap(none, b));
    // The conditions follow the order of the list and are joined by "or" without an outer bracket.
    // Joined to another condition by "and", the text needs brackets of its own. An empty list
    // gives an empty text, not a false condition.
    EXPECT_EQ(BuildReestrIDWhere(a, QStringLiteral("M.SpReestr_ID"), false),
        QStringLiteral("(M.SpReestr_ID = 1) or (M.SpReestr_ID = 2)"));
    EXPECT_EQ(BuildReestrIDWhere(none, QStringLiteral("F"), false), QString());
    EXPECT_EQ(GetFirstReestrID(nullptr), 0);
}

// The fields an administrator added to a kind of list come with its registration, once.
TEST_F(ReestrMenuTest, ASystemQueryGetsTheExtraFieldsOfItsKind)
{
    // The rows must be there before the registration, as that is when the extra fields are added.
    // Row 901 belongs to query kind 2 and row 902 to kind 3, so just one of them may reach the
    // premises list.
    Sql("insert into cfg.SpMoreFields (ID, cfgSpQueryName_ID, coreSpDataType_ID, coreSpColumnKind_ID, Caption, FieldText, "
        "Precision, Size) values (901, 2, 3, 0, 'Примечание', 'M.Prim', 40, 0), (902, 3, 1, 0, 'Иное', 'M.ID', 0, 0)");
    auto apparts = StatesNamed(Svc(), QStringLiteral("AppartCDS"));
    RegisterSysQuery(2, apparts.get());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.value(0).toStdString();
    // The field's name is made of "MoreField" and the ID of its row, here 901.
    db::TField* extra = apparts->FindField(QStringLiteral("MoreField901"));
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->DisplayLabel(), QStringLiteral("Примечание"));
    // The length comes from the Precision column: the row has Precision 40 and Size 0, and the
    // field's Size is 40.
    EXPECT_EQ(extra->Size(), 40);
    EXPECT_EQ(apparts->FindField(QStringLiteral("MoreField902")), nullptr) << "another kind's field";
    // Kind 2 has to be forgotten first, because a second registration of a registered kind is
    // refused. The dataset keeps the field it got the first time.
    FreeSysQueries();
    RegisterSysQuery(2, apparts.get()); // registered anew: the field it has stays the only one
    EXPECT_TRUE(Errors.isEmpty()) << Errors.value(0).toStdString();
    int count = 0;
    // The fields are counted one by one, since FindField would return a match even if the name
    // were there twice.
    for (int i = 0; i < apparts->Fields().Count(); ++i)
        count += apparts->Fields()[i]->FieldName() == QLatin1String("MoreField901");
    EXPECT_EQ(count, 1);
}

TEST_F(ReestrMenuTest, SystemQueriesRegisteredOnceWithTheirRegisterField)
{
    auto apparts = StatesNamed(Svc(), QStringLiteral("AppartCDS"));
    auto other = StatesNamed(Svc(), QStringLiteral("LandCDS"));
    RegisterSysQuery(2, apparts.get(), QStringLiteral("Реестр движимого, недвижимого имущества ОСНОВНОЙ"));
    // The second registration of kind 2 is reported as an error box and does not throw. The
    // message names the dataset that was turned away, LandCDS, not the one that holds the kind.
    RegisterSysQuery(2, other.get());
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0],
        QStringLiteral("Ошибка регистрации системного запроса с кодом \"2\"!\r\n\r\n"
                       "Запрос с данным кодом уже зарегистрирован (LandCDS)."));
    EXPECT_EQ(GetSysQuery(2).EtalonCDS, apparts.get()) << "the first is kept";
    // The caption is the kind's own, although another text was passed when the dataset was
    // registered.
    EXPECT_EQ(GetSysQuery(2).Caption, QStringLiteral("Имущество"));
    EXPECT_EQ(GetSysQuerySpReestrFieldName(2), QStringLiteral("SpReestr_ID"));
    EXPECT_FALSE(GetSysQuery(2).EtalonSQL.isEmpty());
    RegisterSysQuery(99, other.get());
    EXPECT_EQ(Errors.value(1),
        QStringLiteral(
            "Ошибка регистрации системного запроса с кодом \"99\"!\r\n\r\nСистемный запрос с кодом \"99\" не определен!"));
    // Asking for the field of an unknown kind throws, whereas registering an unknown kind only
    // shows an error box.
    EXPECT_EQ(Message([] { GetSysQuerySpReestrFieldName(99); }),
        QStringLiteral("Системный запрос с кодом \"99\" не определен (function GetSysQuerySpReestrFieldName)!"));

    // the texts a list opens on: its own, else its kind's reference text, else its provider's
    EXPECT_EQ(GetSysQueryDataSet(2), apparts.get());
    EXPECT_EQ(GetSysQuerySQL(2), GetSysQuery(2).EtalonSQL);
    EXPECT_EQ(Message([] { GetSysQuerySQL(98); }), QStringLiteral("Системный запрос с кодом \"98\" не зарегистрирован!"));
    auto fresh = StatesNamed(Svc(), QStringLiteral("FreshCDS"));
    // With neither a provider nor a command text of its own, the dataset can get its text only
    // from the reference text of its kind.
    fresh->SetProviderName(QString());
    EXPECT_EQ(GetDataSetSQLText(fresh.get(), 2), GetSysQuery(2).EtalonSQL);
    TReestrMenuItem item;
    item.SpQueryName_ID = 2;
    EXPECT_EQ(GetReestrItemSQL(fresh.get(), &item), GetSysQuery(2).EtalonSQL);
    // Once the dataset has a command text, that text goes before the one of the kind, though the
    // item still names kind 2.
    fresh->SetCommandText(QStringLiteral("select 1 as ID"));
    EXPECT_EQ(GetReestrItemSQL(fresh.get(), &item), QStringLiteral("select 1 as ID"));
}

TEST_F(ReestrMenuTest, RegisterOfARecordAndOfACard)
{
    const Variant null = Variant::Null();
    // The table is filled inside a lambda because its entries hold unique_ptr, which cannot be
    // copied out of an initializer list.
    const std::vector<std::pair<std::unique_ptr<db::TMemDataSet>, int>> cases = [&] {
        std::vector<std::pair<std::unique_ptr<db::TMemDataSet>, int>> v;
        // The presence of SpIskState_ID decides: the answer is 30 and the register 5 in the same
        // row is ignored.
        v.emplace_back(Row({{"SpIskState_ID", Variant(int32_t(1))}, {"SpReestr_ID", Variant(int32_t(5))}}), 30);
        // The main type is 0 and counts as not given, so the row's own type 172 is the answer.
        v.emplace_back(Row({{"MainSpLArDogType_ID", Variant(int32_t(0))}, {"SpLArDogType_ID", Variant(int32_t(172))}}), 172);
        // A row with SpPlatOperType_ID gives the caller's default, -9, even though it has a usable
        // SpReestr_ID.
        v.emplace_back(Row({{"SpPlatOperType_ID", Variant(int32_t(1))}, {"SpReestr_ID", Variant(int32_t(5))}}), -9);
        v.emplace_back(Row({{"SpKatBuild_ID", Variant(int32_t(1))}}), 110);
        v.emplace_back(Row({{"TransferType", Variant(int32_t(1))}}), 181);
        // A contract type that is null does not settle the question, and the search goes on to
        // SpReestr_ID.
        v.emplace_back(Row({{"SpArDogType_ID", null}, {"SpReestr_ID", Variant(int32_t(2))}}), 2);
        // Register 0 means no register. The default is returned in its place.
        v.emplace_back(Row({{"SpReestr_ID", Variant(int32_t(0))}}), -9);
        return v;
    }();
    for (const auto& [ds, expected] : cases)
        EXPECT_EQ(GetDataSetReestrID(ds.get(), -9), expected) << ds->Fields()[0]->FieldName().toStdString();
    EXPECT_EQ(GetDataSetReestrID(nullptr, 4), 4);

    TReestrMenuItem empty;
    // With no record and an item without registers there is nothing to choose from, and the call
    // throws instead of returning 0.
    EXPECT_EQ(Message([&] { GetCardReestrID(nullptr, &empty, 3); }), QStringLiteral("Не удалось определить реестр!"));
    Svc().UserID = 1; // adds anywhere
    // Without a record the register comes from the item. Its list is 1, 21 and this user may add
    // in both, so the first one is taken.
    EXPECT_EQ(GetCardReestrID(nullptr, GetReestrItemByWorkName(QStringLiteral("Reestr1")), 3), 1);

    // the wording of the register number
    TReestrMenuItem mixed;
    mixed.SpQueryName_ID = 1;
    QString text = QStringLiteral("keep");
    GetNReestrCaption(&mixed, 4, text);
    EXPECT_EQ(text, QStringLiteral("реестрового номера")) << "plain wording while identification numbers are off";
    // The function returns a reference to the setting, so the assignment switches the wording for
    // the calls that follow.
    INOWording() = true;
    GetNReestrCaption(&mixed, 4, text);
    EXPECT_EQ(text, QStringLiteral("ИНОН/ИНОД"));
    // For number 9 the text is not written, so the wording of the call before is still there. A
    // caller must give the text a value first.
    GetNReestrCaption(&mixed, 9, text);
    EXPECT_EQ(text, QStringLiteral("ИНОН/ИНОД")) << "other numbers leave the text";
    EXPECT_FALSE(IsINOBalansTagUsed(0));
}

TEST_F(ReestrMenuTest, CardOperationRightsThroughMembersAndSubordinateRecords)
{
    Svc().UserID = 7; // the client's view: the server answers for the session's user
    auto& cache = RightsSettings().Cache;
    // 113 refused for adding, 133 allowed: adding in the lease register 115 goes to 133
    cache.insert(QStringLiteral("1;133;-1;-1;-1;;;-1"), true);
    cache.insert(QStringLiteral("1;133;3;-1;-1;;;-1"), true);
    for (int r : {113, 130, 131, 159, 161, 186, 183})
        cache.insert(QStringLiteral("1;%1;-1;-1;-1;;;-1").arg(r), false);
    // The user's database is the first part of the keys stored above. With another number none of
    // them would be found.
    Svc().UserBaseID = 1;
    EXPECT_TRUE(IsReestrEnabled(133)); // the register configuration is read before the server goes
    CutServer(); // every answer below comes from the cache
    EXPECT_EQ(ResolveAddReestr(115, 3), 133);
    // The move to a member register is made for adding, operation 3. For operation 2 register 115
    // stays itself, and an unknown register is returned unchanged.
    EXPECT_EQ(ResolveAddReestr(115, 2), 115);
    EXPECT_EQ(ResolveAddReestr(5555, 3), 5555);
    EXPECT_TRUE(CheckReestrOperRight(nullptr, 133, 3, -1, true, false));
    // The fifth argument turns the warning on. The later refusal of register 5555 passes false and
    // adds no warning, which is why the next one, about the state, is found at index 1.
    EXPECT_FALSE(CheckReestrOperRight(nullptr, 113, 3, -1, true, false));
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].startsWith(QStringLiteral("У Вас нет прав на выполненение операции.")));
    EXPECT_TRUE(CheckReestrOperRight(nullptr, 115, 3, -1, false, false)) << "one member allows";
    EXPECT_FALSE(CheckReestrOperRight(nullptr, 5555, 3, -1, false, false)) << "neither configured nor combined";

    // a subordinate row of a contract is asked as special operation 32 with no main operation
    cache.insert(QStringLiteral("1;113;-1;-1;32;;;-1"), true);
    // This replaces the refusal stored for register 113 above. There is still no entry for
    // operation 3.
    cache.insert(QStringLiteral("1;113;-1;-1;-1;;;-1"), true);
    // The filled Parent_ID makes the row a subordinate one. The call below asks for operation 3
    // yet succeeds on the entry for special operation 32.
    auto sub = Row({{"Parent_ID", Variant(int32_t(5))}, {"SpArDogType_ID", Variant(int32_t(113))}});
    EXPECT_TRUE(CheckReestrOperRight(sub.get(), 113, 3, -1, false, false));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();

    // a change to the current state needs no right; another kind of register has no state rights
    auto row = Row({{"SpState_ID", Variant(int32_t(2))}, {"SpReestr_ID", Variant(int32_t(2))}});
    // No right for register 2 is stored and the server is cut, so this can succeed only by seeing
    // that the old and the new state are both 2.
    EXPECT_TRUE(CheckStateChangeRight(row.get(), 2, 2, true));
    auto claim = Row({{"SpState_ID", Variant(int32_t(2))}, {"SpReestr_ID", Variant(int32_t(5555))}});
    EXPECT_FALSE(CheckStateChangeRight(claim.get(), 5555, 3, true));
    EXPECT_EQ(
        Warnings.value(1), QStringLiteral("Невозможно определить реестр для проверки прав пользователя\r\nОпределите реестр!"));

    // a detail table outside initialisation without rights per record asks nothing
    bool perRecord = false;
    EXPECT_TRUE(CheckUserRights(row.get(), 2, 2, QStringLiteral("Adr"), -1, false, perRecord, true));
}

TEST_F(ReestrMenuTest, ViewRightsByDatabaseAndOfCombinedRegisters)
{
    {
        PgConn db = Db();
        PgExec(db.get(),
            "insert into SpBase (ID, Name, FullName, IsShow, UseBase, StartSpID) values"
            " (2, 'Вторая', 'Вторая', 'Y', 'Y', 0), (3, 'Третья', 'Третья', 'Y', 'Y', 0)");
    }
    auto apparts = StatesNamed(Svc(), QStringLiteral("AppartCDS"));
    // The view filter needs the kind's register field, SpReestr_ID, which is known once the system
    // query is registered.
    RegisterSysQuery(2, apparts.get());
    Svc().UserID = 7;
    Svc().UserBaseID = 1;
    auto& cache = RightsSettings().Cache;
    for (int base : {1, 2, 3}) {
        cache.insert(QStringLiteral("%1;1;-1;-1;-1;;;-1").arg(base), true); // every database
        cache.insert(QStringLiteral("%1;2;-1;-1;-1;;;-1").arg(base), base != 2); // databases 1 and 3
        cache.insert(QStringLiteral("%1;5;-1;-1;-1;;;-1").arg(base), false); // none
    }
    QString filter, mark;
    EXPECT_TRUE(GetReestrViewRights(1, true, filter, mark));
    EXPECT_EQ(filter, QString());
    EXPECT_EQ(mark, QString());
    QString base;
    // A register seen in some of the databases gives 1 and a condition naming those databases.
    // Database 2 is refused, so the condition lists 1 and 3.
    EXPECT_EQ(GetReestrBaseViewRights(2, base), 1);
    EXPECT_EQ(base, QStringLiteral("(SpReestr_ID=2 And M.SpBase_ID in (1,3))"));
    EXPECT_TRUE(GetReestrViewRights(2, true, filter, mark));
    EXPECT_EQ(mark, QStringLiteral("ОГРАНИЧЕНИЯ ПРОСМОТРА!!!"));
    EXPECT_EQ(filter, QStringLiteral("(SpReestr_ID=2 And M.SpBase_ID in (1,3))"));
    // With every database refused the answer is false and the mark says that viewing is forbidden.
    // A caller must look at the result, not just at the filter.
    EXPECT_FALSE(GetReestrViewRights(5, false, filter, mark));
    EXPECT_EQ(mark, QStringLiteral("ПРОСМОТР ЗАПРЕЩЕН!!!"));

    // the list with the filter holds the rows of those databases
    {
        PgConn db = Db();
        // Moves one record of the register to the refused database 2. Without it the restriction
        // would have no row to leave out and the comparison would prove little.
        PgExec(db.get(), "update Appart set SpBase_ID = 2 where ID = (select min(ID) from Appart where SpReestr_ID = 2)");
    }
    const QString bare
        = GetSQLStr(QStringLiteral("select count(*) from Appart M where M.SpReestr_ID = 2 and M.SpBase_ID in (1, 3)"));
    // The text of the filter is put into a real statement here, to show that the server accepts
    // its form and counts the same rows as the condition written by hand.
    EXPECT_EQ(GetSQLStr(QStringLiteral("select count(*) from Appart M where ")
                  + QStringLiteral("((SpReestr_ID=2 And M.SpBase_ID in (1,3)))")),
        bare);

    // a refused member before an allowed one restricts the combined register
    TReestrMenuItem item;
    item.ID = 0;
    item.SpQueryName_ID = 2;
    // Register 5 is refused in each database and register 1 is allowed in each. The filter keeps
    // just register 1, and the mark still tells the user that something is left out.
    item.ReestrIDList = {5, 1};
    EXPECT_TRUE(GetReestrItemViewRights(&item, false, filter, mark));
    EXPECT_EQ(mark, QStringLiteral("ОГРАНИЧЕНИЯ ПРОСМОТРА!!!"));
    EXPECT_EQ(filter, QStringLiteral("((SpReestr_ID=1))"));
    CutServer();
    EXPECT_TRUE(GetReestrViewRights(2, false, filter, mark)) << "kept for the run";
    EXPECT_EQ(filter, QStringLiteral("(SpReestr_ID=2 And M.SpBase_ID in (1,3))"));
}

namespace {

// A list or card window that records its class and arguments.
struct TRecordingWindow : IServiceWindow {
    // The list is static because the opener makes the window through the factory and the test
    // never holds it. The record has to outlive the window.
    static inline QStringList Opened;
    QString Class;
    explicit TRecordingWindow(QString AClass)
        : Class(std::move(AClass))
    {
    }
    bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>& ADataSets) override
    {
        // Empty and null arguments are written as "-", so that they differ from an empty text in
        // the recorded line.
        QStringList a;
        for (const Variant& v : AArgs)
            a << (v.IsEmptyOrNull() ? QStringLiteral("-") : v.AsString());
        // One line for each opening: the class, the arguments separated by commas, then a
        // semicolon and the number of datasets handed over.
        Opened << Class + QLatin1Char('(') + a.join(QLatin1Char(',')) + QStringLiteral(";") + QString::number(ADataSets.size())
                + QLatin1Char(')');
        return true;
    }
    // Returns at once, so a modal opening does not wait for a user.
    int ShowModal() override { return 1; }
};

} // namespace

TEST_F(ReestrMenuTest, ListAndCardOpenersAndLookupsByCode)
{
    RegisterServiceWindow(
        QStringLiteral("TAppartSpisFrm"), [] { return std::make_unique<TRecordingWindow>(QStringLiteral("TAppartSpisFrm")); });
    // The static list may still hold openings of an earlier test in the same process.
    TRecordingWindow::Opened.clear();
    RegisterSysQuery(2, &Svc().DataSets().ClientDataSet(QStringLiteral("AppartCDS")));

    TReestrMenuItem item;
    GetReestrItemByReestrID(2, QString(), item);
    ShowReestr(&item, QStringLiteral("M.ID > 0"), QStringLiteral("Код > 0"));
    // The first argument, -2, is the ID of the item built for register 2. The condition and its
    // caption arrive unchanged, and one dataset comes with them.
    EXPECT_EQ(TRecordingWindow::Opened.value(0), QStringLiteral("TAppartSpisFrm(-2,0,False,False,M.ID > 0,Код > 0;1)"));
    TReestrMenuItem tax;
    tax.SpQueryName_ID = 6;
    // Kind 6 has no list to open here: an error box names the kind and no window is recorded. The
    // size checked below therefore still counts the premises list alone.
    ShowReestr(&tax, QString(), QString());
    EXPECT_EQ(
        Errors.value(0), QStringLiteral("Для данного реестра опция не реализована!\r\n\r\nShowReestr(RM.SpQueryName_ID = 6)"));

    // a card by the record's register as the server knows it: the program's object-tree card
    // (tests/client/shell/ObjectCardOpenersTest.cpp); ID 0 opens nothing, an ID of no register warns
    const int objectID = std::stoi(PgValue(Db().get(), "select min(ID) from Appart where Parent_ID is null and SpReestr_ID = 2"));
    ShowObjectCard(0, 0, 1);
    EXPECT_EQ(TRecordingWindow::Opened.size(), 1) << "ID 0 opens nothing";
    ShowObjectCard(987654321, 0, 1);
    EXPECT_EQ(Warnings.value(0), QStringLiteral("Не удалось определить реестр текущего объекта"));

    // look-ups by code
    EXPECT_TRUE(FindObjByCode(QString::number(objectID)));
    // A successful look-up leaves its result in the shared choice, where the caller reads the
    // register of the object found.
    EXPECT_EQ(SprChoice().SpReestr_ID.AsInteger(), 2);
    EXPECT_FALSE(FindObjByCode(QStringLiteral("987654321")));
    EXPECT_EQ(Warnings.value(1), QStringLiteral("Объект с кодом 987654321 в Базе не найден!"));
    CutServer();
    // The server is already cut, so the code with a letter must be turned down before a query is
    // sent.
    EXPECT_FALSE(FindObjByCode(QStringLiteral("12a")));
    EXPECT_EQ(Warnings.value(2), QStringLiteral("КОД не является допустимым кодом объекта!")) << "asked nothing";
    // Takes the recording window's factory out again, so that it does not stay registered for the
    // tests that follow.
    UnregisterServiceWindows();
}

// A card asked for from outside that the server does not find: an error box each, nothing opened (the card it
// finds opens through the program's window, tests/client/shell/ObjectCardOpenersTest.cpp).
TEST_F(ReestrMenuTest, CardsAskedForFromOutsideThatTheServerDoesNotFind)
{
    RegisterSysQuery(2, &Svc().DataSets().ClientDataSet(QStringLiteral("AppartCDS")));
    // Without an ID the parameters of the card cannot be worked out. This gives another message
    // than an ID that is not found, and both end in an error box instead of an exception.
    COMShowCard(Variant(), Variant());
    COMShowCard(Variant(int32_t(987654321)), Variant());
    ASSERT_EQ(Errors.size(), 2);
    EXPECT_TRUE(
        Errors[0].startsWith(QStringLiteral("Ошибка выполнения операции!\r\nОшибка при вычислении параметров карточки объекта!")))
        << Errors[0].toStdString();
    EXPECT_TRUE(Errors[1].startsWith(QStringLiteral("Ошибка выполнения операции!\r\nОбъект не найден!")))
        << Errors[1].toStdString();
    UnregisterServiceWindows();
}

TEST_F(ReestrMenuTest, ReferenceRowsFoundByWorkNameAndDeletedOnesLeftOut)
{
    client::TOrmelWorkNames& w = client::GlobalInfo().WorkNames;
    // The work names are global to the program. Clearing them makes sure that the numbers checked
    // below were read by this test.
    w.Clear();
    db::TDataSet& codes = RefBookDataSet(QStringLiteral("SpCodeCDS"));
    // The cursor is put on the last row, where a search that did not restore it would be noticed.
    codes.Last();
    const int at = codes.RecNo();
    // Group 0 fills the work names of the different groups in one call, while 3 and 5 below read a
    // single group each.
    InitWorkNames(0);
    EXPECT_EQ(codes.RecNo(), at) << "the book's cursor stays";
    EXPECT_EQ(w.CadastrCostByKoef, 15);
    EXPECT_EQ(w.CadastrCostByCost, 3);
    EXPECT_EQ(w.LivingSquare, 7);
    EXPECT_EQ(w.OGRN, 1);
    EXPECT_EQ(w.QuantityFlats, 7) << "the codes' row, not the coefficients'";
    EXPECT_EQ(w.LandDescript, 4);
    EXPECT_EQ(w.OKVED, 5);

    // deleted rows count as absent, except among the classification categories
    PgConn c = Db();
    PgExec(c.get(), "update SpCode set IsDel = 'Y' where ID = 1");
    PgExec(c.get(), "update SpClassificationCategory set IsDel = 'Y' where ID = 4");
    // Both books are closed because the rows were changed directly in the database. An open book
    // would go on showing them as not deleted.
    for (const char* book : {"SpCodeCDS", "SpClassificationCategoryCDS"})
        RefBookDataSet(QString::fromLatin1(book)).Close();
    // The value -1 cannot come from the book, so finding 5 again proves that group 3 was really
    // read a second time.
    w.OKVED = -1;
    InitWorkNames(3);
    InitWorkNames(5);
    // The code with ID 1 is now marked deleted, and its work name gives 0 as an absent one does.
    EXPECT_EQ(w.OGRN, 0);
    EXPECT_EQ(w.OKVED, 5) << "group 3 read again";
    EXPECT_EQ(w.LandDescript, 4);
    w.CadastrCostByKoef = -1;
    InitWorkNames(3);
    EXPECT_EQ(w.CadastrCostByKoef, -1) << "other groups are not touched";
}

TEST_F(ReestrMenuTest, TreeItemsOfListsAndViewableRegisters)
{
    // One register of the list is enough: 157 is in the item and makes the answer true, while 113
    // and 131 are both outside it.
    EXPECT_TRUE(AnyReestrInItem({113, 157}, QStringLiteral("sLArenda")));
    EXPECT_FALSE(AnyReestrInItem({113, 131}, QStringLiteral("sLArenda")));
    EXPECT_FALSE(AnyReestrInItem({}, QStringLiteral("sLArenda")));

    // by the table kind of the register: premises 2 against "sAppartTable", land 20 against "sLandTable"
    EXPECT_TRUE(ReestrKindInReestrList(2, QStringLiteral("20, 8")));
    // The list is compared number by number. Register 8 belongs to the premises item and 82 does
    // not, so a match on part of the text would wrongly succeed here. A space after the comma, as
    // in the check before, is allowed.
    EXPECT_FALSE(ReestrKindInReestrList(2, QStringLiteral("20,82")));
    EXPECT_TRUE(ReestrKindInReestrList(20, QStringLiteral("82")));
    EXPECT_FALSE(ReestrKindInReestrList(200, QStringLiteral("2"))) << "a register without a main table";
    // The empty place between two commas is an error and throws; it is not skipped.
    EXPECT_EQ(Message([] { ReestrKindInReestrList(2, QStringLiteral("2,,3")); }),
        QStringLiteral("В списке реестров обнаружен недопустимый символ"));

    const TReestrMenuItem* summary = GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
    QString all, viewable;
    ReestrMenuItemIDList(summary, false, all);
    EXPECT_EQ(all, QStringLiteral("2,1,21,61,110,5,8,12"));
    // a user who may view only premises and flats: the rest dropped, the order kept
    Svc().UserID = 7;
    Svc().UserBaseID = 1;
    // Each register gets its general right and the right for operation 1, since the server is cut
    // and cannot be asked about either of them.
    for (int r : {2, 1, 21, 61, 110, 5, 8, 12})
        for (const char* oper : {"-1", "1"})
            RightsSettings().Cache.insert(QStringLiteral("1;%1;%2;-1;-1;;;-1").arg(r).arg(QLatin1String(oper)), r == 1 || r == 2);
    CutServer(); // every answer from the rights above
    ReestrMenuItemIDList(summary, true, viewable);
    EXPECT_EQ(viewable, QStringLiteral("2,1"));
    // Without an item the result is an empty text. The "2,1" of the call before must not be left
    // in it.
    ReestrMenuItemIDList(nullptr, true, viewable);
    EXPECT_EQ(viewable, QString());
}

TEST_F(ReestrMenuTest, RegisterCategoriesAddressesAndClaimStages)
{
    // Two subregisters of register 2 are added: 9901 with a category of its own and the address
    // flag in lower case, 9902 with both left null.
    Sql("insert into SpReestr (ID, Reestr_ID, Name, FullName, WorkName, SpReestrCategory_ID, IsAdrRequired) values "
        "(9901, 2, 'Подреестр', 'Подреестр', 'Sub9901', 2, 'y'), (9902, 2, 'Подреестр без категории', 'Подреестр', 'Sub9902', "
        "NULL, NULL)");
    Sql("update SpIskEtap set IsFinal = 'Y' where ID = 4");
    // The subregister's category goes first: 2 with 9901 gives 2. With 9902, whose category is
    // null, the parent's 1 is taken. Register 5 has no category and 987654 does not exist, and
    // both give 0.
    const struct {
        int Reestr, PodReestr, Category;
    } categories[] = {{2, 0, 1}, {2, 9901, 2}, {2, 9902, 1}, {5, 0, 0}, {987654, 0, 0}};
    for (const auto& c : categories)
        EXPECT_EQ(GetReestrCategoryID(c.Reestr, c.PodReestr), c.Category) << c.Reestr << "/" << c.PodReestr;

    auto plot = Row({{"SpReestr_ID", Variant(int32_t(5))}, {"SpPodReestr_ID", Variant(int32_t(9901))}});
    EXPECT_FALSE(RecordHasReestrCategory(plot.get())) << "numbering by category is off";
    SetConst("AutoCreateNReestr", "Y");
    // Register 5 has no category of its own, so the answer comes from subregister 9901. The row
    // without a subregister stays false even with the constant on.
    EXPECT_TRUE(RecordHasReestrCategory(plot.get()));
    auto advertising = Row({{"SpReestr_ID", Variant(int32_t(5))}});
    EXPECT_FALSE(RecordHasReestrCategory(advertising.get()));

    EXPECT_TRUE(IsReestrAdrRequired(2));
    EXPECT_TRUE(IsReestrAdrRequired(9901)) << "the flag in lower case";
    EXPECT_FALSE(IsReestrAdrRequired(5));
    // The address flag is not inherited: parent 2 requires an address, but 9902 with its null flag
    // does not. The category above does fall back to the parent.
    EXPECT_FALSE(IsReestrAdrRequired(9902));
    EXPECT_TRUE(IsIskEtapFinal(4));
    EXPECT_FALSE(IsIskEtapFinal(1));
    EXPECT_FALSE(IsIskEtapFinal(987654));
}

TEST_F(ReestrMenuTest, ContractTypeQuestions)
{
    // The lists are written with stray spaces, and the second one holds nothing but a comma, to
    // show how such texts are read.
    Sql("update SpArDogType set ReassignRightsDisabled = 'Y', WithDolja = 'Y', DocsRegNaprIDList = ' 12 , 15', "
        "DocsOsnNaprIDList = ' , ' where ID = 113");
    Sql("update SpLArDogType set DocsRegNaprIDList = 'нет' where ID = 157");
    EXPECT_FALSE(IsReassignRightsAllowed(113));
    EXPECT_TRUE(IsReassignRightsAllowed(157)) << "found in the land-lease book";
    // Type 157 belongs to the second book, so the search has to go on after the first one. A type
    // found in neither book, such as 987654, is not allowed.
    EXPECT_FALSE(IsReassignRightsAllowed(987654));
    EXPECT_TRUE(IsArDogTypeWithDolja(113));
    EXPECT_TRUE(IsArDogTypeWithDolja(154)) << "a tax-potential kind";
    EXPECT_FALSE(IsArDogTypeWithDolja(131));

    QString list;
    Variant first;
    GetDocRegNaprIDForAdd(113, list);
    // The function has two forms chosen by the type of the result: the text form gives the whole
    // list without its spaces, "12,15", and the Variant form gives the first number, 12.
    GetDocRegNaprIDForAdd(113, first);
    EXPECT_EQ(list, QStringLiteral("12,15"));
    EXPECT_EQ(first.AsInteger(), 12);
    GetDocOsnNaprIDForAdd(113, list);
    GetDocOsnNaprIDForAdd(113, first);
    // The text form strips the spaces and keeps the comma, so a list that is not empty may still
    // hold no number. The Variant form answers null in that case.
    EXPECT_EQ(list, QStringLiteral(","));
    EXPECT_TRUE(first.IsNull());
    GetDocRegNaprIDForAdd(157, first);
    EXPECT_TRUE(first.IsNull()) << "a list without digits";
    GetDocOsnNaprIDForAdd(133, list);
    EXPECT_EQ(list, QString());
    EXPECT_EQ(Message([&] { GetDocOsnNaprIDForAdd(2, list); }),
        QStringLiteral("Сообщение для разработчика!\r\nВ функции GetDocOsnNaprIDForAdd реестр 2 не поддерживается."));

    // exchanges: register 183, or a kind whose work name is "Mena"; the tax-potential switch
    auto exchange = Row({{"SpArDogType_ID", Variant(int32_t(113))}, {"SpArType_ID", Variant(int32_t(2))}});
    auto lease = Row({{"SpArDogType_ID", Variant(int32_t(113))}, {"SpArType_ID", Variant(int32_t(1))}});
    auto noKind = Row({{"SpArDogType_ID", Variant(int32_t(113))}, {"SpArType_ID", Variant(int32_t(0))}});
    auto mena = Row({{"SpArDogType_ID", Variant(int32_t(183))}});
    auto like = Row({{"SpArDogType_ID", Variant(int32_t(184))}});
    EXPECT_TRUE(IsMenaDog(exchange.get()));
    EXPECT_FALSE(IsMenaDog(lease.get()));
    EXPECT_FALSE(IsMenaDog(noKind.get()));
    // Register 183 is an exchange by its number, without a kind field in the row. Register 184 is
    // merely like an exchange and answers to the wider question alone.
    EXPECT_TRUE(IsMenaDog(mena.get()));
    EXPECT_FALSE(IsMenaDog(like.get()));
    EXPECT_TRUE(IsMenaLikeDog(like.get()));
    auto privatisation = Row({{"SpArDogType_ID", Variant(int32_t(131))}});
    // The constant switches the form as a whole: the same row of type 131 gives false with "N" and
    // true with "Y". Type 113 stays false even when it is on.
    SetConst("EnableNPForm", "N");
    EXPECT_FALSE(IsNPDogType(privatisation.get()));
    SetConst("EnableNPForm", "Y");
    EXPECT_TRUE(IsNPDogType(privatisation.get()));
    EXPECT_FALSE(IsNPDogType(lease.get()));

    // the KBK on a contract card: not for an exchange; shown for a type with money
    EXPECT_FALSE(IsDogKBKVisible(exchange.get()));
    Sql("update SpArDogType set SpKBKIDList = '1' where ID = 113");
    // The book was read by the questions above, so it must be closed for the new SpKBKIDList to be
    // seen.
    Svc().RefBook(QStringLiteral("SpArDogTypeCDS")).Close();
    EXPECT_TRUE(IsDogKBKVisible(lease.get()));
}

TEST_F(ReestrMenuTest, TheDefaultContractTypeOfAPaymentRegister)
{
    Svc().UserID = 1;
    // The second argument chooses the book of types: 1 for SpArDogType, 2 for SpLArDogType.
    // Register 245 has a type in each and gives 115 or 170 accordingly. An unknown register gives
    // 0.
    EXPECT_EQ(GetUNPReestrDefaultDogType(200, 1), 113) << "its only type";
    EXPECT_EQ(GetUNPReestrDefaultDogType(210, 2), 157);
    EXPECT_EQ(GetUNPReestrDefaultDogType(245, 1), 115);
    EXPECT_EQ(GetUNPReestrDefaultDogType(245, 2), 170);
    EXPECT_EQ(GetUNPReestrDefaultDogType(987654, 1), 0);
    EXPECT_EQ(GetUNPReestrDefaultDogType(220, 1), 115) << "several types, all permitted";
    Sql("update SpArDogType set IsDel = 'Y' where ID in (133, 182)");
    // The closed book is read again with types 133 and 182 marked deleted. The default of register
    // 220 then moves from 115 to 131.
    Svc().RefBook(QStringLiteral("SpArDogTypeCDS")).Close();
    EXPECT_EQ(GetUNPReestrDefaultDogType(220, 1), 131) << "deleted types do not count";

    db::TDataSet& types = Svc().RefBook(QStringLiteral("SpArDogTypeCDS"));
    // The filter leaves only type 127 visible, so the answer 113 has to be found behind it. The
    // book is shared, and its filter and current row must be back afterwards.
    types.SetFilter(QStringLiteral("ID = 127"));
    types.SetFiltered(true);
    EXPECT_EQ(GetUNPReestrDefaultDogType(200, 1), 113);
    EXPECT_TRUE(types.Filtered());
    EXPECT_EQ(types.FieldByName(QStringLiteral("ID")).AsInteger(), 127) << "filter and row kept";
    types.SetFiltered(false);

    // Writes the contract types into the link columns of the payment registers. Register 210 has
    // no type in the first book, which gives "0", and type 157 in the land-lease one.
    FillUNPReestrLinks();
    db::TDataSet& registers = Svc().RefBook(QStringLiteral("SpUNPReestrCDS"));
    ASSERT_TRUE(registers.Locate(QStringLiteral("ID"), Variant(int32_t(210))));
    EXPECT_EQ(registers.FieldByName(QStringLiteral("ArReestr")).AsString(), QStringLiteral("0"));
    EXPECT_EQ(registers.FieldByName(QStringLiteral("LArReestr")).AsString(), QStringLiteral("157"));
}
