/*
 * Checks the editor helpers on datasets in memory and on bare widgets: free periods of a category,
 * numbered texts, edit colours, totals, writes past the change log and the focus of a tree list.
 * The period tests take today from the server and run on ServicesFixture; the others use
 * LocalServicesFixture. Several helpers move the dataset's cursor while they work, so the tests
 * park it on a chosen row first and check that it is there again afterwards. MergeChangeLog is
 * called before a check of ChangeCount, so that only the helper's own changes are counted.
 */
#include "client/services/checks/EditorHelpers.h"
#include "ServicesFixture.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/data/TempDataSets.h"
#include "core/OrmelError.h"
#include "ui/OrmelDBTreeList.h"
#include "ui/OrmelEditors.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <climits>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class EditorHelpersTest : public ServicesFixture {
protected:
    // Classification rows: category, begin and end as days from today (INT_MIN: none).
    void Rows(TOrmelClientDataSet& ADataSet, const std::vector<std::tuple<int, int, int>>& ARows)
    {
        ADataSet.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        ADataSet.AddField(QStringLiteral("SpCategory_ID"), TFieldType::ftInteger);
        ADataSet.AddField(QStringLiteral("BegDat"), TFieldType::ftDateTime);
        ADataSet.AddField(QStringLiteral("EndDat"), TFieldType::ftDateTime);
        ADataSet.CreateDataSet();
        // Rows get the IDs 1, 2, 3 in the order given, which lets a test recognise the row the
        // cursor stands on.
        int id = 0;
        for (const auto& [category, beg, end] : ARows)
            ADataSet.AppendRecord({Variant(int32_t(++id)), Variant(int32_t(category)), Day(beg), Day(end)});
    }
    // TDateTime counts in days, so adding a whole number moves the date by that many days. kNone
    // has to be tested before the sum, since it is a marker and no offset.
    Variant Day(int AFromToday) { return AFromToday == kNone ? Variant::Null() : Variant(TDateTime(Today + AFromToday)); }
    static constexpr int kNone = INT_MIN;
    double Today = 0;
    // Today can be read only once the base has set up the server. A fatal failure there merely
    // ends the base's SetUp, hence the check before the date is asked for.
    void SetUp() override
    {
        ServicesFixture::SetUp();
        // The cast to an integer drops the time of day, so begin and end dates compare as whole
        // days.
        if (!HasFatalFailure())
            Today = static_cast<double>(static_cast<int64_t>(GetServerDate().Value()));
    }
};

TEST_F(EditorHelpersTest, FreePeriodOfACategory)
{
    // The free period begins the day after the last row ended and ends the day before the next one
    // begins. An end at -1 gives begin 0, and a next begin at 10 gives end 9. With only a future
    // row at 5, the begin stays open and the end is 4. A row running without end leaves nothing
    // free, so both stay 0.
    struct Case {
        const char* What;
        std::vector<std::tuple<int, int, int>> Rows;
        int Begin, End; // days from today; kNone: 0
    } cases[] = {
        {"ended yesterday", {{7, -30, -1}}, 0, kNone},
        {"ended yesterday, another begins in ten days", {{7, -30, -1}, {7, 10, kNone}}, 0, 9},
        {"running without end", {{7, -30, kNone}}, kNone, kNone},
        {"only a future row", {{7, 5, 20}}, kNone, 4},
        {"other categories do not count", {{7, -30, -1}, {8, -30, kNone}}, 0, kNone},
    };
    for (const Case& c : cases) {
        TOrmelClientDataSet ds;
        Rows(ds, c.Rows);
        // Moves off the first row where there is a second one, so a helper that left the cursor at
        // the start would be noticed. With a single row, Next stays on it.
        ds.First();
        ds.Next();
        const int at = ds.FieldByName(QStringLiteral("ID")).AsInteger();
        TDateTime b, e;
        GetCategoryPeriod(&ds, QStringLiteral("SpCategory_ID"), 7, b, e, true);
        EXPECT_DOUBLE_EQ(b.Value(), c.Begin == kNone ? 0 : Today + c.Begin) << c.What;
        EXPECT_DOUBLE_EQ(e.Value(), c.End == kNone ? 0 : Today + c.End) << c.What;
        EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), at) << c.What;
    }
    TOrmelClientDataSet ds;
    // Category 3 has two rows but gives one entry, free from today to day 9, the day before its
    // second row begins. Category 5 is running without end, so its begin is 0.
    Rows(ds, {{3, -30, -1}, {5, -30, kNone}, {3, 10, kNone}});
    TCategoryPeriodList list;
    GetCategoryPeriodList(&ds, QStringLiteral("SpCategory_ID"), list);
    // Fatal on a wrong size, because the lines below index into the list.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Sp_ID, 3);
    EXPECT_DOUBLE_EQ(list[0].BegDat.Value(), Today);
    EXPECT_DOUBLE_EQ(list[0].EndDat.Value(), Today + 9);
    EXPECT_EQ(list[1].Sp_ID, 5);
    EXPECT_DOUBLE_EQ(list[1].BegDat.Value(), 0);
}

class LocalEditorHelpersTest : public LocalServicesFixture { };

TEST_F(LocalEditorHelpersTest, NumberedValuesLoseTheirNumber)
{
    // A number is removed only when digits, a dot, a space and some text follow each other. "1a."
    // has a letter in the number, "12. " has no text after it and ". Нежилые" has no digits, so
    // these give back the fallback "как есть". For a group, the caption and " : " are put in
    // front.
    struct Case {
        const char* Value;
        bool Group;
        const char* Expected;
    } cases[] = {
        {"12. Нежилые помещения", false, "Нежилые помещения"},
        {"12. Нежилые помещения", true, "Вид : Нежилые помещения"},
        {"1a. Нежилые", false, "как есть"},
        {"12. ", false, "как есть"},
        {". Нежилые", false, "как есть"},
        {"Нежилые", false, "как есть"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetNumberedItemDisplayText(
                      Variant(QString::fromUtf8(c.Value)), c.Group, QStringLiteral("Вид"), QStringLiteral("как есть")),
            QString::fromUtf8(c.Expected))
            << c.Value;
    // A null value has nothing to strip and gives the fallback too.
    EXPECT_EQ(GetNumberedItemDisplayText(Variant::Null(), false, {}, QStringLiteral("x")), QStringLiteral("x"));
}

TEST_F(LocalEditorHelpersTest, EditModeColoursAndEditors)
{
    // White is the program's colour for editing, light grey for reading. GetEditModeColor takes an
    // own colour for each of the two modes, and an invalid QColor() falls back to the program's.
    SetProgramEditColors(QColor(Qt::white), QColor(Qt::lightGray));
    // Yellow is given for the edit mode, so it has no effect on a read-only control.
    EXPECT_EQ(GetEditModeColor(false, QColor(Qt::yellow), QColor()), QColor(Qt::lightGray));
    EXPECT_EQ(GetEditModeColor(false, QColor(), QColor(Qt::blue)), QColor(Qt::blue));
    EXPECT_EQ(GetEditModeColor(true, QColor(), QColor(Qt::blue)), QColor(Qt::white));
    EXPECT_EQ(GetEditModeColor(true, QColor(Qt::yellow), QColor()), QColor(Qt::yellow));

    ui::TOrmelDBTextEdit text;
    SetComponentEditMode(&text, false);
    EXPECT_TRUE(text.ReadOnly());
    EXPECT_EQ(text.palette().color(QPalette::Base), QColor(Qt::lightGray));
    // The same editor is switched back, so both the lock and the grey from the first call have to
    // be undone.
    SetComponentEditMode(&text, true, QColor(Qt::yellow));
    EXPECT_FALSE(text.ReadOnly());
    EXPECT_EQ(text.palette().color(QPalette::Base), QColor(Qt::yellow));
    ui::TOrmelDBCheckBox check;
    // A check box takes the read-only state but keeps its base colour, even though red is passed
    // for it.
    const QColor before = check.palette().color(QPalette::Base);
    SetComponentEditMode(&check, false, {}, QColor(Qt::red));
    EXPECT_TRUE(check.ReadOnly());
    EXPECT_EQ(check.palette().color(QPalette::Base), before);
    QLabel label;
    try {
        SetComponentEditMode(&label, true);
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(
            e.Message(), QStringLiteral("Ошибка установки режима компонента!!!\r\rТип компонента (QLabel) не поддерживается."));
    }
    // These colours are shared by the whole program, so the grey is taken out again for the tests
    // that follow.
    SetProgramEditColors(QColor(Qt::white), QColor());
}

TEST_F(LocalEditorHelpersTest, QuietWritesTotalsAndLinkParameters)
{
    TOrmelClientDataSet ds;
    ds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("Razdel_ID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("Category_ID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("IsRazdelTotal"), TFieldType::ftString, 1);
    ds.AddField(QStringLiteral("IsCategoryTotal"), TFieldType::ftString, 1);
    ds.AddField(QStringLiteral("Summa"), TFieldType::ftFloat);
    ds.AddField(QStringLiteral("AutoSum"), TFieldType::ftFloat);
    ds.CreateDataSet();
    // AutoSum starts as null, so any number found there later was written by the recalculation.
    auto row = [&](int id, int razdel, int category, const char* rt, const char* ct, double sum) {
        ds.AppendRecord({Variant(int32_t(id)), Variant(int32_t(razdel)), Variant(int32_t(category)), Variant(rt), Variant(ct),
            Variant(sum), Variant::Null()});
    };
    // Summa of section 1 is 100 + 50 = 150, for its total in row 4. Category 10 is 100 + 7 = 107
    // across both sections, for its total in row 5. Rows 2 and 3 each belong to just one of the
    // two sums.
    row(1, 1, 10, "N", "N", 100);
    row(2, 1, 11, "N", "N", 50);
    row(3, 2, 10, "N", "N", 7);
    row(4, 1, 0, "Y", "N", 999); // totals do not add to themselves
    row(5, 0, 10, "N", "Y", 999);
    ds.MergeChangeLog();
    // Row 2 is not a total, so finding the cursor there afterwards shows that it was put back.
    ds.Locate(QStringLiteral("ID"), Variant(int32_t(2)));
    RecalcBalansTotals(&ds, 1, 10);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), Variant(int32_t(4))));
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("AutoSum")).AsFloat(), 150);
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), Variant(int32_t(5))));
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("AutoSum")).AsFloat(), 107);

    // The recalculated totals go into the baseline, so the counts below cover the single writes
    // only.
    ds.MergeChangeLog();
    ds.Locate(QStringLiteral("ID"), Variant(int32_t(1)));
    SetFieldValueQuiet(&ds, QStringLiteral("Summa"), Variant(100.0), false); // the same value: no write
    EXPECT_EQ(ds.State(), db::dsBrowse);
    // With true, the helper writes and posts by itself and leaves no entry in the change log.
    SetFieldValueQuiet(&ds, QStringLiteral("Summa"), Variant(120.0), true);
    EXPECT_EQ(ds.State(), db::dsBrowse);
    EXPECT_EQ(ds.ChangeCount(), 0); // written without the change log
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("Summa")).AsFloat(), 120);
    // Logging has to be on again after the quiet write, or later edits by the user would not be
    // recorded.
    EXPECT_TRUE(ds.LogChanges());
    // With false, the row is left in edit for the caller to post, and the change is logged as
    // usual.
    SetFieldValueQuiet(&ds, QStringLiteral("Summa"), Variant(130.0), false);
    ds.Post();
    EXPECT_EQ(ds.ChangeCount(), 1);

    TOrmelClientDataSet query;
    query.Params().CreateParam(TFieldType::ftInteger, QStringLiteral("Arenda_ID"), db::ptInput).SetValue(Variant(int32_t(5)));
    query.Params().CreateParam(TFieldType::ftInteger, QStringLiteral("Other"), db::ptInput).SetValue(Variant(int32_t(5)));
    // Both parameters start at 5, so the -1 in Arenda_ID and the untouched Other show that the
    // reset picks parameters by name.
    ResetObjLinkParams(&query);
    EXPECT_EQ(query.Params().ParamByName(QStringLiteral("Arenda_ID")).Value().AsInteger(), -1);
    EXPECT_EQ(query.Params().ParamByName(QStringLiteral("Other")).Value().AsInteger(), 5);
}

// The tree list follows a row the dataset moved to behind its back; a row with unsaved changes stays
// changed.
TEST_F(LocalEditorHelpersTest, TheTreeListFocusFollowsTheDataSetRow)
{
    TOrmelClientDataSet ds;
    ds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("Parent_ID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("Name"), TFieldType::ftString, 20);
    ds.AddField(QStringLiteral("LastAccess"), TFieldType::ftDateTime);
    ds.CreateDataSet();
    // Nodes 2 and 3 hang under 1. Parent 0 matches no ID, so 1 and 4 are roots.
    for (const auto& [id, parent] : std::vector<std::pair<int, int>> {{1, 0}, {2, 1}, {3, 1}, {4, 0}})
        ds.AppendRecord(
            {Variant(int32_t(id)), Variant(int32_t(parent)), Variant(QStringLiteral("Узел %1").arg(id)), Variant::Null()});
    ds.MergeChangeLog();
    // Declared after the dataset and so destroyed before it; the tree never holds a pointer to a
    // dataset that is gone.
    ui::TOrmelDBTreeList tree;
    tree.SetDataSet(&ds, QStringLiteral("ID"), QStringLiteral("Parent_ID"));
    // SourceRow turns the tree's index into a row of the dataset. Column 0 is ID because that
    // field was added first. With no focused node the result is null.
    auto focusedID = [&] {
        const int row = tree.TreeModel()->SourceRow(tree.currentIndex());
        return row < 0 ? Variant::Null() : tree.TreeModel()->Source()->Value(row, 0);
    };

    // the tree shows another node than the dataset's row (focus moved without telling the dataset)
    auto focusQuietly = [&](int AID) {
        // While the selection model is blocked, the tree does not hear of the new focus and cannot
        // move the dataset along, so the two drift apart.
        const QSignalBlocker quiet(tree.selectionModel());
        for (int r = 0; r < ds.RecordCount(); ++r)
            if (tree.TreeModel()->Source()->Value(r, 0).AsInteger() == AID)
                tree.selectionModel()->setCurrentIndex(tree.TreeModel()->IndexOfSourceRow(r), QItemSelectionModel::NoUpdate);
    };
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), Variant(int32_t(3))));
    focusQuietly(1);
    // Makes sure that tree and dataset really disagree; otherwise the check after the sync would
    // pass without the sync having done anything.
    ASSERT_EQ(focusedID().AsInteger(), 1);
    SyncDBTreeListFocus(&tree);
    EXPECT_EQ(focusedID().AsInteger(), 3);
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(ds.State(), db::dsBrowse) << "an unchanged row is not put into edit";

    // an unsaved row: posted for the move, then back in edit with its access time set
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), Variant(int32_t(4))));
    // From here the row holds an edit that is not posted, which a careless move of the cursor
    // could lose or leave posted.
    ds.Edit();
    ds.FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Новое"));
    focusQuietly(2);
    SyncDBTreeListFocus(&tree);
    EXPECT_EQ(focusedID().AsInteger(), 4);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Новое"));
    EXPECT_EQ(ds.State(), db::dsEdit);
    // This field was null in every row, so a value shows that the sync itself wrote the access
    // time when it put the row back into edit.
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("LastAccess")).IsNull());
    ds.Post();

    // a list without an ID column is left alone
    TOrmelClientDataSet plain;
    plain.AddField(QStringLiteral("Code"), TFieldType::ftInteger);
    plain.AddField(QStringLiteral("Parent"), TFieldType::ftInteger);
    plain.CreateDataSet();
    plain.AppendRecord({Variant(int32_t(1)), Variant(int32_t(0))});
    ui::TOrmelDBTreeList other;
    other.SetDataSet(&plain, QStringLiteral("Code"), QStringLiteral("Parent"));
    // The tree is keyed on Code, and the dataset has no ID field. There is nothing to compare: the
    // test passes if this call and the one with a null tree return without throwing.
    SyncDBTreeListFocus(&other);
    SyncDBTreeListFocus(nullptr);
}
