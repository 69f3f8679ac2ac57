// The drop-down tree editors: ticked entries give the identifier list, Delete clears, a read-only
// editor ignores values set from outside, and the tree model under them; the data-aware kind shows
// its field's value and writes a choice or Delete into it, also after the book was read again.
#include "ui/OrmelTreeListCombo.h"
#include "UiFixture.h"
#include "db/DataSource.h"
#include "ui/OrmelDBTreeListLookupCombo.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>

using namespace ormel;
using namespace ormel::ui;

namespace {

struct TKindsTree {
    db::TMemDataSet DS;
    TKindsTree()
    {
        test::EnsureWidgetApp();
        DS.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        DS.AddField(QStringLiteral("Parent_ID"), TFieldType::ftInteger);
        DS.AddField(QStringLiteral("Name"), TFieldType::ftString, 40);
        DS.Open();
        DS.AppendRecord({5, Variant::Null(), "Квартира"});
        DS.AppendRecord({7, Variant::Null(), "Комната"});
        DS.AppendRecord({9, Variant::Null(), "Нежилые"});
        DS.AppendRecord({11, 9, "Склад"});
        DS.AppendRecord({12, 9, "Гараж"});
        DS.First();
    }
};

TEST(OrmelTreeListComboTest, TickedEntriesGiveTheIdentifierList)
{
    TKindsTree t;
    TOrmelDBTreeListCombo combo;
    auto& p = combo.OrmelProperties();
    p.CheckGroups = true;
    p.SetListSource(&t.DS, QStringLiteral("ID"), QStringLiteral("Parent_ID"), QStringLiteral("Name"));
    int changes = 0;
    p.OnEditValueChange = [&](TOrmelDBTreeListComboProperties&) { ++changes; };
    TDataSetTreeModel& tree = *p.Tree();
    ASSERT_EQ(tree.rowCount(), 3);
    EXPECT_EQ(tree.rowCount(tree.index(2, 0)), 2);
    tree.SetChecked(tree.IndexOfKey(Variant(5)), true);
    tree.SetChecked(tree.IndexOfKey(Variant(7)), true);
    EXPECT_EQ(p.GetCheckedIDList(), "5,7");
    EXPECT_EQ(p.KeyValue().AsString(), "5,7");
    EXPECT_EQ(combo.Line()->text(), "Квартира, Комната");
    EXPECT_EQ(p.CheckedCount(), 2);
    EXPECT_EQ(changes, 2);

    // a parent with some children ticked counts as half-ticked
    tree.SetChecked(tree.IndexOfKey(Variant(12)), true);
    EXPECT_EQ(tree.index(2, 2).data(Qt::CheckStateRole).toInt(), Qt::PartiallyChecked);
    EXPECT_EQ(p.GetCheckedIDList(), "5,7,9,12");

    // Delete clears the value and every check
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(combo.Line(), &del);
    EXPECT_TRUE(p.KeyValue().IsNull());
    EXPECT_FALSE(tree.AnyChecked());
    EXPECT_EQ(combo.Line()->text(), "");
}

TEST(OrmelTreeListComboTest, PickingOneEntryAndReadOnly)
{
    TKindsTree t;
    TOrmelDBTreeListCombo combo;
    auto& p = combo.OrmelProperties();
    p.SetListSource(&t.DS, QStringLiteral("ID"), QStringLiteral("Parent_ID"), QStringLiteral("Name"));
    p.OnValidateKeyValue = [](TOrmelDBTreeListCombo&, Variant& v) {
        if (v.AsInteger() == 9)
            v = Variant(11); // a group is not a value: its first entry is
    };
    combo.DropDown();
    combo.InnerTreeList()->setCurrentIndex(p.Tree()->IndexOfKey(Variant(9)));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(combo.InnerTreeList(), &enter);
    EXPECT_EQ(p.KeyValue().AsInteger(), 11);
    EXPECT_EQ(combo.Line()->text(), "Склад");
    EXPECT_FALSE(combo.DroppedDown());
    EXPECT_EQ(p.GetCheckedIDList(), ""); // no check groups

    p.SetKeyValue(Variant(404));
    EXPECT_EQ(combo.Line()->text(), ""); // a key the book lacks shows nothing
    combo.ReadOnly = true;
    p.SetKeyValue(Variant(5));
    EXPECT_EQ(p.KeyValue().AsInteger(), 404);
}

TEST(OrmelTreeListComboTest, TypingSearchesTheTreeAndSelectsWhatIsLeftOfTheEntry)
{
    TKindsTree t;
    TOrmelDBTreeListCombo combo;
    auto& p = combo.OrmelProperties();
    EXPECT_EQ(p.FastAccessID, 0);
    EXPECT_FALSE(p.FastAccessIsValidating);
    p.SetListSource(&t.DS, QStringLiteral("ID"), QStringLiteral("Parent_ID"), QStringLiteral("Name"));
    const auto type = [&](const QString& AText, Qt::Key AKey = Qt::Key_unknown) {
        QKeyEvent k(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
        QApplication::sendEvent(combo.Line(), &k);
    };
    type(QStringLiteral("К"));
    EXPECT_TRUE(combo.DroppedDown());
    EXPECT_EQ(combo.Line()->text(), "Квартира");
    EXPECT_EQ(combo.Line()->selectedText(), "вартира"); // what is left after the typed text
    type(QStringLiteral("о"));
    EXPECT_EQ(combo.Line()->text(), "Комната");
    EXPECT_EQ(combo.Line()->selectedText(), "мната");
    type(QStringLiteral("\b"), Qt::Key_Backspace);
    EXPECT_EQ(combo.SearchText(), "К");
    EXPECT_EQ(combo.Line()->text(), "Квартира");
    type(QStringLiteral("я")); // nothing starts so: the character is not kept, the whole text selected
    EXPECT_EQ(combo.SearchText(), "К");
    EXPECT_EQ(combo.Line()->selectedText(), combo.Line()->text());
    // an entry under a group is found too; Enter takes it and the next typing starts again
    type(QStringLiteral("\b"), Qt::Key_Backspace);
    type(QStringLiteral("Г"));
    EXPECT_EQ(combo.Line()->text(), "Гараж");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(combo.Line(), &enter);
    EXPECT_EQ(p.KeyValue().AsInteger(), 12);
    EXPECT_EQ(combo.SearchText(), "");
}

// The card's editor over a record of subjects: the field's value shows its name, a choice and Delete
// reach the field. A window that shows the same book for a choice hides its key and parent columns
// and filters it; the editor still finds the chosen row's name. A read-only editor leaves its value
// alone, so once editable Delete still empties the field.
TEST(OrmelTreeListComboTest, TheDataAwareEditorShowsWritesAndClearsItsField)
{
    TKindsTree t;
    db::TMemDataSet rows;
    rows.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    rows.AddField(QStringLiteral("Kind_ID"), TFieldType::ftInteger);
    rows.Open();
    rows.AppendRecord({1, 11});
    rows.AppendRecord({2, 7});
    rows.First();
    db::TDataSource src;
    src.SetDataSet(&rows);
    TOrmelDBTreeListLookupCombo combo;
    combo.OrmelProperties().SetListSource(&t.DS, QStringLiteral("ID"), QStringLiteral("Parent_ID"), QStringLiteral("Name"));
    combo.SetDataSource(&src);
    combo.SetDataField(QStringLiteral("Kind_ID"));
    db::TField& kind = rows.FieldByName(QStringLiteral("Kind_ID"));
    const auto pick = [&](int AKey) {
        combo.DropDown();
        combo.InnerTreeList()->setCurrentIndex(combo.OrmelProperties().Tree()->IndexOfKey(Variant(AKey)));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(combo.InnerTreeList(), &enter);
    };
    const auto del = [&] {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(combo.Line(), &k);
    };

    // values set from the dataset: a group's child, another record, a value written into the field
    EXPECT_EQ(combo.Line()->text(), "Склад");
    rows.Next();
    EXPECT_EQ(combo.Line()->text(), "Комната");
    rows.Edit();
    kind.SetAsInteger(12);
    EXPECT_EQ(combo.Line()->text(), "Гараж");
    rows.Post();

    // a choice from a record not in edit puts it into edit with the chosen key
    pick(5);
    EXPECT_EQ(rows.State(), db::dsEdit);
    EXPECT_EQ(kind.AsInteger(), 5);
    EXPECT_EQ(combo.Line()->text(), "Квартира");
    del();
    EXPECT_TRUE(kind.IsNull());
    EXPECT_TRUE(combo.OrmelProperties().KeyValue().IsNull());
    EXPECT_EQ(combo.Line()->text(), "");
    rows.Post();

    // the book's window hides the key and the parent and narrows the rows, then writes its choice
    t.DS.FieldByName(QStringLiteral("ID")).SetVisible(false);
    t.DS.FieldByName(QStringLiteral("Parent_ID")).SetVisible(false);
    t.DS.SetFilter(QStringLiteral("ID = 12"));
    t.DS.SetFiltered(true);
    t.DS.SetFiltered(false);
    rows.Edit();
    kind.SetAsInteger(11);
    EXPECT_EQ(combo.Line()->text(), "Склад");
    EXPECT_EQ(combo.OrmelProperties().Tree()->rowCount(), 3) << "the groups stay groups";
    pick(9);
    EXPECT_EQ(kind.AsInteger(), 9);
    EXPECT_EQ(combo.Line()->text(), "Нежилые");

    // a key the rows lack shows nothing until the book holds it
    t.DS.SetFilter(QStringLiteral("ID <> 7"));
    t.DS.SetFiltered(true);
    kind.SetAsInteger(7);
    EXPECT_EQ(combo.Line()->text(), "");
    t.DS.SetFiltered(false);
    EXPECT_EQ(combo.Line()->text(), "Комната");

    // read-only: Delete, typing and a choice leave the field and the text; editable again, Delete clears
    combo.ReadOnly = true;
    del();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("Г"));
    QApplication::sendEvent(combo.Line(), &typed);
    EXPECT_FALSE(combo.DroppedDown());
    pick(12);
    EXPECT_EQ(kind.AsInteger(), 7);
    EXPECT_EQ(combo.Line()->text(), "Комната");
    combo.ReadOnly = false;
    del();
    EXPECT_TRUE(kind.IsNull());
    EXPECT_EQ(combo.Line()->text(), "");

    // typing searches without choosing: the list closed by Escape shows the value again
    kind.SetAsInteger(5);
    QApplication::sendEvent(combo.Line(), &typed);
    EXPECT_EQ(combo.Line()->text(), "Гараж");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(combo.InnerTreeList(), &esc);
    EXPECT_FALSE(combo.DroppedDown());
    EXPECT_EQ(combo.Line()->text(), "Квартира");
    EXPECT_EQ(kind.AsInteger(), 5);

    // typed into the open list, the keys search as in the line; the list is as wide as its longest name
    combo.resize(20, 20);
    combo.DropDown();
    QApplication::sendEvent(combo.InnerTreeList(), &typed);
    EXPECT_EQ(combo.Line()->text(), "Гараж");
    EXPECT_GE(combo.InnerTreeList()->width(), combo.InnerTreeList()->fontMetrics().horizontalAdvance(QStringLiteral("Квартира")));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(combo.InnerTreeList(), &enter);
    EXPECT_EQ(kind.AsInteger(), 12);
    rows.Cancel();
}

} // namespace
