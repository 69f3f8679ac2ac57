// The dataset model and the sort, filter and group proxy over a small register.
#include "UiFixture.h"
#include "ui/DataSetProxy.h"
#include "ui/DataSetTreeModel.h"
#include "ui/Hooks.h"

using namespace ormel;
using namespace ormel::ui;
using ormel::test::TPremises;

namespace {

class DataSetModelTest : public ::testing::Test {
protected:
    void TearDown() override { ResetHooks(); }
    TPremises P;
    TDataSetModel Model {&P.DS};
    int Col(const char* name) const { return Model.ColumnOfField(QString::fromLatin1(name)); }
    QStringList Names(const TDataSetProxy& proxy, const QModelIndex& parent = {}) const
    {
        QStringList r;
        for (int i = 0; i < proxy.rowCount(parent); ++i)
            r << proxy.index(i, Col("Name"), parent).data().toString();
        return r;
    }
};

TEST_F(DataSetModelTest, ReadsRecordsInPlaceAndFollowsTheDataSet)
{
    EXPECT_EQ(Model.rowCount(), 5);
    EXPECT_EQ(Model.columnCount(), 9); // the lookup field is a column too
    EXPECT_EQ(Model.headerData(Col("Area"), Qt::Horizontal).toString(), "Площадь");
    EXPECT_EQ(Model.index(0, Col("Name")).data().toString(), "Ёлочный склад");
    EXPECT_EQ(Model.index(1, Col("Rent")).data().toString(), "2\u00A0500,50");
    EXPECT_EQ(Model.index(2, Col("Area")).data().toString(), "0,10");
    EXPECT_EQ(Model.index(0, Col("Since")).data().toString(), "15.01.2020");
    EXPECT_EQ(Model.index(2, Col("Since")).data().toString(), "");
    EXPECT_EQ(Model.index(3, Col("Kind")).data().toString(), "Квартира");
    EXPECT_EQ(Model.index(0, Col("Active")).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(Model.index(1, Col("Active")).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(Model.index(1, Col("Rent")).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // the value itself, as the callers that read a cell's value ask for it
    EXPECT_EQ(Model.index(0, Col("Name")).data(TDataSetModel::ValueRole).toString(), "Ёлочный склад");
    EXPECT_FALSE(Model.index(2, Col("Since")).data(TDataSetModel::ValueRole).isValid());

    // a record being edited shows what was typed; the other rows their stored values
    int changed = 0, reset = 0;
    QObject::connect(&Model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    QObject::connect(&Model, &QAbstractItemModel::modelReset, [&] { ++reset; });
    P.DS.SetRecNo(2);
    P.DS.Edit();
    P.DS.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Аптека №1"));
    EXPECT_GE(changed, 1);
    EXPECT_EQ(Model.index(1, Col("Name")).data().toString(), "Аптека №1");
    P.DS.Post();

    reset = 0;
    P.DS.AppendRecord({6, "Гараж", "Заречный", test::Dec("18"), test::Money("300"), Variant::Null(), true, 1});
    EXPECT_GE(reset, 1);
    EXPECT_EQ(Model.rowCount(), 6);
    P.DS.Close();
    EXPECT_EQ(Model.rowCount(), 0);
    EXPECT_EQ(Model.columnCount(), 0);
}

// A record being added is a row of its own after the others only in a model asked to show it: the other
// grids' painters read their rows' records by id, which that row has none of.
TEST_F(DataSetModelTest, ARecordBeingAddedIsARowOnlyWhereTheGridShowsIt)
{
    TDataSetModel shown {&P.DS};
    shown.SetShowsInsertedRecord(true);
    P.DS.Append();
    P.DS.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Гараж"));
    EXPECT_EQ(Model.rowCount(), 5);
    ASSERT_EQ(shown.rowCount(), 6);
    EXPECT_EQ(shown.CurrentRow(), 5);
    EXPECT_EQ(shown.index(5, Col("Name")).data().toString(), "Гараж");
    EXPECT_EQ(shown.index(0, Col("Name")).data().toString(), "Ёлочный склад");
    P.DS.Cancel();
    EXPECT_EQ(shown.rowCount(), 5) << "dropped with the cancel";
    P.DS.Append();
    P.DS.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Гараж"));
    P.DS.Post();
    EXPECT_EQ(shown.rowCount(), 6) << "posted: a stored row like the others";
    EXPECT_EQ(Model.rowCount(), 6);
}

TEST_F(DataSetModelTest, SortsByRussianCollationWithNullsFirst)
{
    TDataSetProxy proxy(&Model);
    proxy.sort(Col("Name"));
    // Ё sorts with Е, then by the letters that follow
    EXPECT_EQ(Names(proxy), (QStringList {"Аптека", "ателье", "Ёлочный склад", "Ель", "Жилой дом"}));
    proxy.sort(Col("Name"), Qt::DescendingOrder);
    EXPECT_EQ(Names(proxy).first(), "Жилой дом");
    proxy.sort(Col("Rent"));
    EXPECT_EQ(Names(proxy), (QStringList {"Ель", "Жилой дом", "ателье", "Ёлочный склад", "Аптека"}));
    // two keys: district, then area descending
    proxy.SetSortColumns({{Col("District"), Qt::AscendingOrder}, {Col("Area"), Qt::DescendingOrder}});
    EXPECT_EQ(Names(proxy), (QStringList {"Аптека", "Ель", "Ёлочный склад", "Жилой дом", "ателье"}));
    EXPECT_EQ(proxy.mapToSource(proxy.index(0, 1)).row(), 1);
    EXPECT_EQ(proxy.mapFromSource(Model.index(4, 1)).row(), 4);
}

// Sorting again reuses the keys the stored texts keep, so a text that changed must sort by its new
// value; the record being edited sorts by what was typed, an empty text with the nulls, and a look-up
// column by the texts it looked up.
TEST_F(DataSetModelTest, SortsAgainByChangedTextsAndTheRecordBeingEdited)
{
    TDataSetProxy proxy(&Model);
    proxy.sort(Col("Name"));
    EXPECT_EQ(Names(proxy), (QStringList {"Аптека", "ателье", "Ёлочный склад", "Ель", "Жилой дом"}));

    P.DS.SetRecNo(2); // Аптека
    P.DS.Edit();
    P.DS.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Ясли"));
    proxy.sort(Col("Name"));
    EXPECT_EQ(Names(proxy), (QStringList {"ателье", "Ёлочный склад", "Ель", "Жилой дом", "Ясли"}));
    P.DS.Post();
    proxy.sort(Col("Name"), Qt::DescendingOrder);
    EXPECT_EQ(Names(proxy), (QStringList {"Ясли", "Жилой дом", "Ель", "Ёлочный склад", "ателье"}));

    P.DS.SetRecNo(4); // Ель
    P.DS.Edit();
    P.DS.FieldByName(QStringLiteral("Name")).SetAsString(QString());
    P.DS.Post();
    P.DS.AppendRecord({6, Variant::Null(), "Заречный", test::Dec("1"), Variant::Null(), Variant::Null(), true, 2});
    P.DS.AppendRecord({7, "АТЕЛЬЕ", "Заречный", test::Dec("1"), Variant::Null(), Variant::Null(), true, 2});
    proxy.sort(Col("Name"));
    // the empty and the null name come first in their own order; letter case does not part "ателье"
    EXPECT_EQ(Names(proxy), (QStringList {"", "", "ателье", "АТЕЛЬЕ", "Ёлочный склад", "Жилой дом", "Ясли"}));
    EXPECT_EQ(Model.Value(proxy.mapToSource(proxy.index(0, 0)).row(), Col("ID")).AsInteger(), 4);
    // descending: the nulls last, equal texts still in the records' order
    proxy.sort(Col("Name"), Qt::DescendingOrder);
    EXPECT_EQ(Names(proxy), (QStringList {"Ясли", "Жилой дом", "Ёлочный склад", "ателье", "АТЕЛЬЕ", "", ""}));
    EXPECT_EQ(Model.Value(proxy.mapToSource(proxy.index(5, 0)).row(), Col("ID")).AsInteger(), 4);
    proxy.SetGroupColumns({Col("Name")});
    EXPECT_EQ(proxy.rowCount(), 5); // nulls and empties one group, the two spellings another

    proxy.SetGroupColumns({});
    proxy.SetSortColumns({{Col("Kind"), Qt::AscendingOrder}, {Col("ID"), Qt::AscendingOrder}});
    QStringList kinds;
    for (int i = 0; i < proxy.rowCount(); ++i)
        kinds << proxy.index(i, Col("Kind")).data().toString();
    EXPECT_EQ(kinds,
        (QStringList {
            "Квартира", "Квартира", "Квартира", "Квартира", "Нежилое помещение", "Нежилое помещение", "Нежилое помещение"}));
}

TEST_F(DataSetModelTest, FiltersByPredicateAndSumsExactly)
{
    TDataSetProxy proxy(&Model);
    proxy.SetSummaries(
        {{Col("Area"), TSummaryKind::skSum}, {Col("Rent"), TSummaryKind::skSum}, {Col("ID"), TSummaryKind::skCount}});
    EXPECT_EQ(proxy.FooterValue(Col("Area")).AsDecimal(), test::Dec("30.60").AsDecimal());
    EXPECT_EQ(proxy.FooterText(Col("Area")), "30,60");
    EXPECT_EQ(proxy.FooterText(Col("Rent")), "3\u00A0507,75");
    EXPECT_EQ(proxy.FooterText(Col("ID")), "5");
    const int active = Col("Active");
    proxy.SetRowFilter([&](int row) { return Model.Value(row, active).AsBoolean(); });
    EXPECT_EQ(Names(proxy), (QStringList {"Ёлочный склад", "Жилой дом", "Ель"}));
    // 10.10 + 0.10 + 0.20 is exactly 10.40, not a binary approximation
    EXPECT_EQ(proxy.FooterText(Col("Area")), "10,40");
    EXPECT_EQ(proxy.FooterText(Col("Name")), "");
    proxy.SetRowFilter([](int) { return false; });
    EXPECT_EQ(proxy.rowCount(), 0);
    EXPECT_TRUE(proxy.FooterValue(Col("Area")).IsNull());
}

// A column filter sees each row's text as the grid shows it, whether the proxy reads it in place (texts,
// look-ups) or formats it (numbers, money, dates); a row filter over the model's display text must agree.
TEST_F(DataSetModelTest, FiltersAColumnByTheTextItShows)
{
    P.DS.AppendRecord({6, Variant::Null(), "Заречный", test::Dec("1"), Variant::Null(), Variant::Null(), true, 2});
    P.DS.AppendRecord({7, "", "Заречный", test::Dec("1"), Variant::Null(), Variant::Null(), true, 1});
    P.DS.AppendRecord({8, "ЕЛОВЫЙ БОР", "Заречный", test::Dec("1"), Variant::Null(), Variant::Null(), true, 7});
    using TTest = std::function<bool(QStringView)>;
    const auto has = [](const char16_t* part, Qt::CaseSensitivity cs = Qt::CaseSensitive) {
        return TTest([part, cs](QStringView t) { return t.contains(QStringView(part), cs); });
    };
    const TTest empty = [](QStringView t) { return t.isEmpty(); };
    struct TCase {
        const char* Column;
        TTest Test;
        std::vector<int> Ids;
    } cases[] = {
        {"Name", has(u"ел"), {5}}, // letter case counts unless the test ignores it
        {"Name", has(u"ел", Qt::CaseInsensitive), {4, 5, 8}},
        {"Name", has(u"ё", Qt::CaseInsensitive), {1}}, // "ё" is its own letter, not "е"
        {"Name", empty, {6, 7}}, // null and empty show alike
        {"Kind", has(u"Квартира"), {3, 4, 6}}, // the looked-up text; no match for kind 7 shows nothing
        {"Kind", empty, {8}},
        {"Area", has(u"0,1"), {1, 3}}, // "10,10" and "0,10" as shown, not the values 10.1 and 0.1
        {"Rent", has(u"\u00A0"), {1, 2}}, // "1 000,00", "2 500,50": the group separator as shown
        {"Since", has(u".2020"), {1}},
        {"Since", empty, {3, 6, 7, 8}},
        {"District", [](QStringView) { return true; }, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"NoSuchColumn", empty, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    const auto ids = [&](const TDataSetProxy& proxy) {
        std::vector<int> r;
        for (int i = 0; i < proxy.rowCount(); ++i)
            r.push_back(Model.Value(proxy.mapToSource(proxy.index(i, 0)).row(), Col("ID")).AsInteger());
        return r;
    };
    TDataSetProxy proxy(&Model), byRow(&Model);
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Column) + " " + ::testing::PrintToString(c.Ids));
        const int col = Col(c.Column);
        proxy.SetColumnFilter(col, c.Test);
        byRow.SetRowFilter([&, col](int row) { return c.Test(col < 0 ? QString() : Model.DisplayText(row, col)); });
        EXPECT_TRUE(proxy.HasRowFilter());
        EXPECT_EQ(ids(proxy), c.Ids);
        EXPECT_EQ(ids(proxy), ids(byRow));
    }

    // the record being edited is tested on what was typed, and the filter sorts like any other
    P.DS.SetRecNo(2); // Аптека
    P.DS.Edit();
    P.DS.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Еловая аптека"));
    proxy.sort(Col("Name"), Qt::DescendingOrder);
    proxy.SetColumnFilter(Col("Name"), has(u"ел", Qt::CaseInsensitive));
    EXPECT_EQ(Names(proxy), (QStringList {"Ель", "ЕЛОВЫЙ БОР", "Еловая аптека", "ателье"}));
    P.DS.Cancel();

    // a row filter replaces it; an empty one shows every row again
    proxy.SetRowFilter([](int row) { return row == 0; });
    EXPECT_EQ(proxy.rowCount(), 1);
    proxy.SetColumnFilter(Col("Name"), {});
    EXPECT_FALSE(proxy.HasRowFilter());
    EXPECT_EQ(proxy.rowCount(), 8);
}

TEST_F(DataSetModelTest, GroupsWithSummariesAndReportsTheChange)
{
    TDataSetProxy proxy(&Model);
    int hookCalls = 0, eventCalls = 0;
    Hooks().GlobalGroupingChangedProc = [&](TDataSetProxy&) { ++hookCalls; };
    proxy.SetSummaries({{Col("Area"), TSummaryKind::skSum}});
    proxy.sort(Col("Name"));
    proxy.SetGroupColumns({Col("District")});
    EXPECT_EQ(hookCalls, 1);
    ASSERT_EQ(proxy.rowCount(), 2);
    const QModelIndex first = proxy.index(0, 0), second = proxy.index(1, 0);
    EXPECT_TRUE(proxy.IsGroupRow(first));
    EXPECT_EQ(proxy.GroupValue(first).AsString(), "Заречный");
    EXPECT_EQ(first.data().toString(), "Район : Заречный (2; Площадь = 20,40)");
    EXPECT_EQ(Names(proxy, first), (QStringList {"Аптека", "Ель"}));
    EXPECT_EQ(Names(proxy, second), (QStringList {"ателье", "Ёлочный склад", "Жилой дом"}));
    EXPECT_EQ(proxy.GroupSummary(second, Col("Area")).AsDecimal(), test::Dec("10.20").AsDecimal());
    EXPECT_EQ(proxy.parent(proxy.index(1, 2, second)), second);
    EXPECT_EQ(proxy.mapFromSource(Model.index(2, 0)).parent(), second);
    EXPECT_EQ(proxy.FooterText(Col("Area")), "30,60");

    // two levels
    proxy.SetGroupColumns({Col("District"), Col("Active")});
    EXPECT_EQ(proxy.rowCount(proxy.index(1, 0)), 2);
    EXPECT_EQ(proxy.data(proxy.index(0, 0, proxy.index(1, 0)), TDataSetProxy::GroupLevelRole).toInt(), 1);

    // the grid's own event wins over the hook; a grid may opt out of the hook
    proxy.OnGroupingChanged = [&](TDataSetProxy&) { ++eventCalls; };
    proxy.SetGroupColumns({Col("Kind")});
    EXPECT_EQ(eventCalls, 1);
    EXPECT_EQ(hookCalls, 2);
    proxy.OnGroupingChanged = nullptr;
    proxy.NotUseGlobalGroupingProc = true;
    proxy.SetGroupColumns({Col("District")});
    EXPECT_EQ(hookCalls, 2);
    proxy.NotUseGlobalGroupingProc = false;
    proxy.SetGroupColumns({}); // ungrouping is not reported
    EXPECT_EQ(hookCalls, 2);
    EXPECT_EQ(proxy.rowCount(), 5);
}

TEST_F(DataSetModelTest, KeepsItsOrderWhenTheDataSetChanges)
{
    TDataSetProxy proxy(&Model);
    proxy.sort(Col("Name"));
    proxy.SetGroupColumns({Col("District")});
    P.DS.AppendRecord({6, "Баня", "Заречный", test::Dec("1"), Variant::Null(), Variant::Null(), true, 1});
    EXPECT_EQ(Names(proxy, proxy.index(0, 0)), (QStringList {"Аптека", "Баня", "Ель"}));
    P.DS.SetFiltered(false);
    P.DS.SetFilter(QStringLiteral("District = 'Центральный'"));
    P.DS.SetFiltered(true);
    EXPECT_EQ(proxy.rowCount(), 1);
}

} // namespace

TEST(DataSetModelFlags, AYesNoTextShownAsAFlagIsACheckBoxAndKeepsItsValue)
{
    test::EnsureWidgetApp();
    db::TMemDataSet ds;
    ds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("IsDel"), TFieldType::ftString, 1);
    ds.Open();
    ds.AppendRecord({1, "Y"});
    ds.AppendRecord({2, "n"});
    ds.AppendRecord({3, Variant::Null()});
    TDataSetModel model;
    model.SetFieldKind(QStringLiteral("isdel"), TValueKind::vkFlag); // before the dataset: kept for it
    model.SetDataSet(&ds);
    const int col = model.ColumnOfField(QStringLiteral("IsDel"));
    const auto check = [&](int row) { return model.index(row, col).data(Qt::CheckStateRole).toInt(); };
    EXPECT_EQ(check(0), Qt::Checked);
    EXPECT_EQ(check(1), Qt::Unchecked);
    EXPECT_EQ(check(2), Qt::Unchecked);
    EXPECT_FALSE(model.index(0, col).data().isValid()); // no "Y" beside the box
    EXPECT_EQ(model.DisplayText(0, col), "Да"); // what exports and column filters read
    EXPECT_EQ(model.DisplayText(1, col), "Нет");
    EXPECT_EQ(model.index(0, col).data(TDataSetModel::ValueRole).toString(), "Y");

    // another dataset keeps the kind; a field of another name does not take it
    db::TMemDataSet other;
    other.AddField(QStringLiteral("IsDel"), TFieldType::ftString, 1);
    other.AddField(QStringLiteral("Name"), TFieldType::ftString, 10);
    other.Open();
    other.AppendRecord({"Y", "Y"});
    model.SetDataSet(&other);
    EXPECT_EQ(model.index(0, model.ColumnOfField(QStringLiteral("IsDel"))).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.index(0, model.ColumnOfField(QStringLiteral("Name"))).data().toString(), "Y");

    // set on a model already showing it: the column changes at once
    model.SetFieldKind(QStringLiteral("Name"), TValueKind::vkFlag);
    EXPECT_EQ(model.index(0, model.ColumnOfField(QStringLiteral("Name"))).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

// A clerk reads words without a window saying so: a stored one-letter text is a yes/no box, but for the column
// separator a character; a letter other than the two is shown as it is; a key column shows the name its look-up
// gives, or the key where the book lacks it; the record's own code stays a number.
TEST(DataSetModelFlags, OneLetterTextsAreFlagsAndKeysShowTheirLookupNames)
{
    test::EnsureWidgetApp();
    db::TMemDataSet kinds;
    kinds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    kinds.AddField(QStringLiteral("Name"), TFieldType::ftString, 20);
    kinds.Open();
    kinds.AppendRecord({2, QStringLiteral("Текущая")});
    db::TMemDataSet ds;
    ds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("IsManual"), TFieldType::ftString, 1);
    ds.AddField(QStringLiteral("Delimiter"), TFieldType::ftString, 1);
    ds.AddField(QStringLiteral("State_ID"), TFieldType::ftInteger);
    db::TField& state = ds.AddField(QStringLiteral("State"), TFieldType::ftString, 20, db::TFieldKind::fkLookup);
    state.SetLookupDataSet(&kinds);
    state.SetLookupKeyFields(QStringLiteral("ID"));
    state.SetKeyFields(QStringLiteral("State_ID"));
    state.SetLookupResultField(QStringLiteral("Name"));
    ds.Open();
    ds.AppendRecord({1, "Y", ";", 2});
    ds.AppendRecord({7, "X", "N", 5});
    TDataSetModel model(&ds);
    const auto col = [&](const char* AName) { return model.ColumnOfField(QString::fromLatin1(AName)); };
    struct TCase {
        int Row;
        const char* Field;
        TValueKind Kind;
        const char* Shown; // the text a grid shows (none beside a box) and what exports read
        const char* Text;
    };
    const TCase cases[] = {
        {0, "IsManual", TValueKind::vkFlag, "", "Да"},
        {1, "IsManual", TValueKind::vkFlag, "X", "X"},
        {0, "Delimiter", TValueKind::vkText, ";", ";"},
        {1, "Delimiter", TValueKind::vkText, "N", "N"},
        {0, "State_ID", TValueKind::vkInteger, "Текущая", "Текущая"},
        {1, "State_ID", TValueKind::vkInteger, "5", "5"},
        {1, "ID", TValueKind::vkInteger, "7", "7"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " " + std::to_string(c.Row));
        EXPECT_EQ(model.Factory(col(c.Field)).Kind(), c.Kind);
        EXPECT_EQ(model.index(c.Row, col(c.Field)).data().toString(), QString::fromUtf8(c.Shown));
        EXPECT_EQ(model.DisplayText(c.Row, col(c.Field)), QString::fromUtf8(c.Text));
    }
    EXPECT_EQ(model.index(0, col("IsManual")).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

// A flag the server spells out in a longer text ("Да" or nothing) is a box as well once its field names its two
// words; a text the words do not cover shows as it is, and a text field without the words stays text.
TEST(DataSetModelFlags, AFlagSpeltInWordsIsABoxAndReadsNoWhenUnset)
{
    test::EnsureWidgetApp();
    db::TMemDataSet ds;
    ds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("ArIsSMBusiness"), TFieldType::ftString, 30).SetDisplayFormat(QStringLiteral("Да;Нет"));
    ds.AddField(QStringLiteral("Note"), TFieldType::ftString, 30);
    ds.Open();
    ds.AppendRecord({1, QStringLiteral("Да"), QStringLiteral("Да")});
    ds.AppendRecord({2, Variant::Null(), Variant::Null()});
    ds.AppendRecord({3, QStringLiteral("нет"), QStringLiteral("x")});
    ds.AppendRecord({4, QStringLiteral("Y"), QStringLiteral("Y")});
    ds.AppendRecord({5, QStringLiteral("прочее"), QStringLiteral("")});
    TDataSetModel model(&ds);
    const int flag = model.ColumnOfField(QStringLiteral("ArIsSMBusiness"));
    EXPECT_EQ(model.Factory(flag).Kind(), TValueKind::vkFlag);
    EXPECT_EQ(model.Factory(model.ColumnOfField(QStringLiteral("Note"))).Kind(), TValueKind::vkText);
    struct TCase {
        int Row;
        QVariant Check; // none: not a box
        const char* Shown;
        const char* Text;
    };
    const TCase cases[] = {
        {0, Qt::Checked, "", "Да"},
        {1, Qt::Unchecked, "", "Нет"},
        {2, Qt::Unchecked, "", "Нет"},
        {3, Qt::Checked, "", "Да"},
        {4, QVariant(), "прочее", "прочее"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Row);
        const QModelIndex at = model.index(c.Row, flag);
        EXPECT_EQ(at.data(Qt::CheckStateRole), c.Check.isValid() ? QVariant(c.Check.toInt()) : QVariant());
        EXPECT_EQ(at.data().toString(), QString::fromUtf8(c.Shown));
        EXPECT_EQ(model.DisplayText(c.Row, flag), QString::fromUtf8(c.Text));
    }
}

// A tree over the rows shows a flag column's boxes too, beside the check groups' own boxes when it has them.
TEST(DataSetModelFlags, ATreeShowsTheRowsFlagsBesideItsCheckGroups)
{
    test::EnsureWidgetApp();
    db::TMemDataSet ds;
    ds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("Parent_ID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("IsSelected"), TFieldType::ftString, 1);
    ds.Open();
    ds.AppendRecord({1, Variant::Null(), "N"});
    ds.AppendRecord({2, 1, "Y"});
    TDataSetModel model;
    model.SetFieldKind(QStringLiteral("IsSelected"), TValueKind::vkFlag);
    model.SetDataSet(&ds);
    TDataSetTreeModel tree(&model, QStringLiteral("ID"), QStringLiteral("Parent_ID"));
    const QModelIndex top = tree.index(0, 0);
    const QModelIndex child = tree.index(0, 2, top);
    ASSERT_EQ(tree.Key(child).AsInteger(), 2);
    EXPECT_EQ(tree.index(0, 2).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(child.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(child.data().isValid()) << "no letter beside the box";
    EXPECT_FALSE(tree.index(0, 1, top).data(Qt::CheckStateRole).isValid()) << "other columns have no box";

    tree.CheckGroups = true;
    tree.CheckColumn = 0;
    tree.SetChecked(top, true);
    EXPECT_EQ(tree.index(0, 0, top).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(tree.index(0, 2).data(Qt::CheckStateRole).toInt(), Qt::Unchecked) << "the row's own flag";
}
