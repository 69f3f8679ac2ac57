// A filter text read into the criteria of an editor's drop-down or a grid's rows: the tree a text gives,
// the texts that cannot be read (the editor then lists every row), and the rows a lookup and a grid
// view show while the shared list stays whole.
#include "client/filters/framework/FilterCriteriaBuilder.h"
#include "client/filters/framework/LookupFilters.h"
#include "db/MemDataSet.h"
#include "ui/Children.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <gtest/gtest.h>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE

using namespace ormel;
using namespace ormel::client::filters;

namespace {

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "filters";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
}

QString S(const char* AText)
{
    return QString::fromUtf8(AText);
}

// Every field name is a column, as a lookup grid that may add missing columns has them.
const TFilterColumnResolver kAnyColumn = [](const QString& AField, bool) { return AField; };

QString Parsed(const QString& AText)
{
    TFilterCriteriaList root;
    if (!ParseFilterText(kAnyColumn, AText, root, true))
        return QStringLiteral("cleared");
    return CriteriaText(root);
}

void FillBooks(db::TMemDataSet& AList)
{
    AList.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger, 0, true);
    AList.FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 40);
    AList.FieldDefs().Add(QStringLiteral("IsDel"), TFieldType::ftString, 1);
    AList.FieldDefs().Add(QStringLiteral("SpBase_ID"), TFieldType::ftInteger);
    AList.Open();
    AList.AppendRecord({1, "Склад", "N", Variant::Null()});
    AList.AppendRecord({2, "Старый склад", "Y", Variant::Null()});
    AList.AppendRecord({3, "Гараж", Variant::Null(), 7});
    AList.AppendRecord({4, "Офис", "N", 9});
    AList.First();
}

} // namespace

TEST(filter_lookup, FilterTextsGiveTheirCriteriaTree)
{
    struct TCase {
        const char* Text;
        const char* Tree; // "cleared": the text is refused and the criteria are empty
    };
    const TCase cases[] = {
        {"(A=1 or B=2) and C IS NULL", "AND[OR[A=1,B=2],C=Null]"},
        {"A = 1 AND B<>'x y' and C IS NOT NULL", "AND[A=1,B<>x y,C<>Null]"},
        {"ID in (1,2,3)", "OR[ID in (1,2,3)]"},
        {"ID NOT IN (4)", "OR[ID not in (4)]"},
        {"Name like '%а б%'", "OR[Name like %а б%]"},
        {"Name not like \"O'Hara\"", "OR[Name not like OHara]"},
        {"A>=5 or (B<3 and (C<=2 or D=NULL))", "OR[A>=5,AND[B<3,OR[C<=2,D=Null]]]"},
        {"  ", "AND[]"},
        // a group of one condition takes the kind of its parent, the root's is OR
        // refused: the list cannot be read with spaces, mixed operators, no closing parenthesis,
        // an unknown operator or boolean word, a condition left unfinished
        {"ID in (1, 2)", "cleared"},
        {"A=1 and B=2 or C=3", "cleared"},
        {"(A=1 or B=2", "cleared"},
        {"A == 1", "cleared"},
        {"A=1 xor B=2", "cleared"},
        {"A=", "cleared"},
        {"A=1 and", "cleared"},
        {"ID in (1,x)", "cleared"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Parsed(S(c.Text)), S(c.Tree)) << c.Text;
}

TEST(filter_lookup, TheRowsACriteriaTreeLetThrough)
{
    struct TRow {
        Variant A, Name;
    };
    const std::vector<TRow> rows = {{Variant(1), Variant(S("Склад"))}, {Variant(2), Variant(S("Старый склад"))},
        {Variant::Null(), Variant(S("Гараж"))}, {Variant(10), Variant::Null()}};
    struct TCase {
        const char* Text;
        std::vector<int> Passing; // row indexes
    };
    const TCase cases[] = {
        {"A=1", {0}},
        {"A<>1", {1, 2, 3}},
        {"A>=2", {1, 3}}, // numbers compare as numbers, not as texts ("10" < "2")
        {"A IS NULL", {2}},
        {"Name like '%склад'", {0, 1}}, // any case
        {"Name not like 'С%'", {2, 3}},
        {"A in (1,10)", {0, 3}},
        {"A not in (1,10)", {1, 2}},
        {"(A=1 or A=2) and Name like '%ый%'", {1}},
    };
    for (const TCase& c : cases) {
        TFilterCriteriaList root;
        ASSERT_TRUE(ParseFilterText(kAnyColumn, S(c.Text), root, true)) << c.Text;
        std::vector<int> passing;
        for (int i = 0; i < int(rows.size()); ++i)
            if (CriteriaMatch(
                    root, [&](const QString& AColumn) { return AColumn == QLatin1String("A") ? rows[i].A : rows[i].Name; }))
                passing.push_back(i);
        EXPECT_EQ(passing, c.Passing) << c.Text;
    }
}

// The drop-down of a lookup and the rows of a grid view are narrowed; the shared list is not, and a text
// that cannot be read shows every row again.
TEST(filter_lookup, TheEditorsListIsNarrowedAndTheSharedListStaysWhole)
{
    EnsureApp();
    db::TMemDataSet books;
    FillBooks(books);
    books.FieldByName(QStringLiteral("IsDel")).SetVisible(false);
    ui::TOrmelLookupComboBox combo;
    combo.SetListSource(&books, QStringLiteral("ID"), QStringLiteral("Name"));
    auto hidden = [&combo] {
        QStringList r;
        auto* view = qobject_cast<QListView*>(combo.view());
        for (int i = 1; i < combo.count(); ++i)
            if (view->isRowHidden(i))
                r << combo.itemText(i);
        return r;
    };
    // a field the drop-down does not show is tested all the same
    SetLookupComboOriginalFilter(&combo, QStringLiteral("((IsDel is Null) Or (IsDel<>'Y')) and SpBase_ID IS NULL"), true);
    EXPECT_EQ(hidden(), (QStringList {S("Старый склад"), S("Гараж"), S("Офис")}));
    EXPECT_EQ(books.RecordCount(), 4);
    EXPECT_FALSE(books.Filtered());
    EXPECT_EQ(combo.OriginalFilterText, QStringLiteral("((IsDel is Null) Or (IsDel<>'Y')) and SpBase_ID IS NULL"));
    // the same text again re-applies nothing: what the editor shows now stays
    qobject_cast<QListView*>(combo.view())->setRowHidden(1, true);
    SetLookupComboOriginalFilter(&combo, combo.OriginalFilterText, true);
    EXPECT_EQ(hidden().size(), 4);
    // a text that cannot be read narrows nothing
    SetLookupComboOriginalFilter(&combo, QStringLiteral("ID in (1, 3)"), true);
    EXPECT_TRUE(hidden().isEmpty());
    ASSERT_NE(FilterCriteriaOf(&combo), nullptr);
    EXPECT_TRUE(FilterCriteriaOf(&combo)->Items.empty());
    // an editor that does not filter its own drop-down is left alone
    combo.UseComponentFilter = false;
    ApplyFilterTextToCriteria(&combo, QStringLiteral("ID=1"), true);
    EXPECT_TRUE(hidden().isEmpty());

    ui::TOrmelGrid grid;
    ui::TOrmelGridDBTableView* view = grid.ActiveView();
    books.FieldByName(QStringLiteral("IsDel")).SetVisible(true);
    view->SetDataSet(&books);
    ApplyFilterTextToCriteria(view, QStringLiteral("ID in (1,3,4) and Name like '%а%'"), true);
    EXPECT_EQ(view->model()->rowCount(), 2) << "Склад and Гараж";
    EXPECT_EQ(books.RecordCount(), 4);
    // a grid view's column must be there: a missing one clears the criteria
    ApplyFilterTextToCriteria(view, QStringLiteral("Nothing=1"), true);
    EXPECT_EQ(view->model()->rowCount(), 4);

    QPushButton other;
    try {
        ApplyFilterTextToCriteria(&other, QStringLiteral("ID=1"), true);
        ADD_FAILURE() << "a button has no criteria";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), S("Неподдерживаемый компонент \"QPushButton\""));
    }
}

// The data-aware lookup keeps the value its record holds in the list even when the filter excludes it.
TEST(filter_lookup, SetLookupFilterKeepsTheRecordsValueVisible)
{
    EnsureApp();
    db::TMemDataSet books;
    FillBooks(books);
    db::TMemDataSet record;
    record.FieldDefs().Add(QStringLiteral("Book_ID"), TFieldType::ftInteger);
    record.Open();
    record.AppendRecord({2});
    db::TDataSource source;
    source.SetDataSet(&record);
    ui::TOrmelDBLookupComboBox edit;
    edit.SetDataSource(&source);
    edit.SetDataField(QStringLiteral("Book_ID"));
    edit.SetListSource(&books, QStringLiteral("ID"), QStringLiteral("Name"));
    SetCxLookupFilter(&edit, {});
    const TFilterCriteriaList* criteria = FilterCriteriaOf(&edit);
    ASSERT_NE(criteria, nullptr);
    EXPECT_TRUE(CriteriaText(*criteria).endsWith(QStringLiteral(",OR[ID=2]]"))) << CriteriaText(*criteria).toStdString();
    auto* inner = ui::ChildOf<ui::TLookupCombo>(edit);
    ASSERT_NE(inner, nullptr);
    auto* list = qobject_cast<QListView*>(inner->view());
    QStringList shown;
    for (int i = 1; i < inner->count(); ++i)
        if (!list->isRowHidden(i))
            shown << inner->itemText(i);
    EXPECT_TRUE(shown.contains(S("Старый склад"))) << "deleted, but the record's value";
    EXPECT_TRUE(shown.contains(S("Склад")));
    EXPECT_FALSE(books.Filtered()) << "the shared list stays whole";
}
