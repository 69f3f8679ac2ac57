// Column state streams keyed by field name, and the ".cfg" layout store.
#include "UiFixture.h"
#include "core/OrmelError.h"
#include "ui/ColumnState.h"
#include "ui/LayoutStore.h"
#include "ui/Settings.h"

#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>

using namespace ormel;
using namespace ormel::ui;

namespace {

// A grid without a window: the data set feeds the model, the model the proxy and the proxy the
// view. The members are declared in that order because each is built from the one before, and they
// are destroyed in reverse.
struct TGridFixture {
    test::TPremises P;
    TDataSetModel Model {&P.DS};
    TDataSetProxy Proxy {&Model};
    QTreeView View;
    TGridFixture() { View.setModel(&Proxy); }
    QHeaderView& Header() { return *View.header(); }
    // Gives the logical column number of a field, which the header and the proxy calls in these
    // tests both take. It does not change when a column is moved on the screen.
    int Col(const char* n) const { return Model.ColumnOfField(QString::fromLatin1(n)); }
};

TEST(ColumnStateTest, RoundTripRestoresByFieldName)
{
    TGridFixture a;
    // moveSection works with positions on the screen, so the logical number is turned into a
    // visual one first. The resize and hide calls below take the logical number as it is.
    a.Header().moveSection(a.Header().visualIndex(a.Col("Rent")), 0);
    a.Header().resizeSection(a.Col("Name"), 217);
    a.Header().setSectionHidden(a.Col("ID"), true);
    a.Proxy.SetSortColumns({{a.Col("Area"), Qt::DescendingOrder}, {a.Col("Name"), Qt::AscendingOrder}});
    a.Proxy.SetGroupColumns({a.Col("District")});
    a.Proxy.SetSummaries({{a.Col("Rent"), TSummaryKind::skSum}});
    // The same 3 and true are passed to the capture at the end of the test, so that the two
    // layouts can be compared as a whole.
    const TGridLayout saved = ColumnState::Capture(a.Header(), a.Proxy, 3, true);
    const QByteArray bytes = ColumnState::Write(saved);
    EXPECT_EQ(ColumnState::Read(bytes), saved);

    // A second grid in its initial state: whatever it shows after Apply can only have come from
    // the bytes.
    TGridFixture b;
    ColumnState::Apply(ColumnState::Read(bytes), b.Header(), b.Proxy);
    EXPECT_EQ(b.Header().logicalIndex(0), b.Col("Rent"));
    EXPECT_EQ(b.Header().sectionSize(b.Col("Name")), 217);
    EXPECT_TRUE(b.Header().isSectionHidden(b.Col("ID")));
    EXPECT_EQ(b.Proxy.SortColumns(), a.Proxy.SortColumns());
    EXPECT_EQ(b.Proxy.GroupColumns(), std::vector<int> {b.Col("District")});
    // The sum is worked out by the second proxy from its own rows. The thousands are set apart by
    // a non-breaking space and the decimals by a comma, so an ordinary space here would not match.
    EXPECT_EQ(b.Proxy.FooterText(b.Col("Rent")), "3\u00A0507,75");
    EXPECT_EQ(ColumnState::Capture(b.Header(), b.Proxy, 3, true), saved);
}

TEST(ColumnStateTest, OlderLayoutWithARenamedColumnRestoresTheOthers)
{
    TGridFixture a;
    TGridLayout old = ColumnState::Capture(a.Header(), a.Proxy, 1, false);
    for (TColumnLayout& c : old.Columns) {
        // The entry now names a field that no column has, with a width of 300 that must not reach
        // Area.
        if (c.FieldName == "Area")
            c = {"Square", 0, 300, true, 0, Qt::AscendingOrder, 0}; // the column's name before
        // The commas keep the three assignments in one statement under the if; with semicolons the
        // last two would run for every column.
        if (c.FieldName == "Name")
            c.Width = 150, c.VisualIndex = 1, c.SortIndex = 0;
        if (c.FieldName == "ID")
            c.VisualIndex = 0;
    }
    TGridFixture b;
    // Taken before Apply, to show afterwards that a column missing from the saved layout keeps the
    // width it had.
    const int areaWidth = b.Header().sectionSize(b.Col("Area"));
    ColumnState::Apply(ColumnState::Read(ColumnState::Write(old)), b.Header(), b.Proxy);
    EXPECT_EQ(b.Header().sectionSize(b.Col("Name")), 150);
    EXPECT_EQ(b.Header().sectionSize(b.Col("Area")), areaWidth);
    EXPECT_FALSE(b.Header().isSectionHidden(b.Col("Area")));
    EXPECT_EQ(b.Proxy.SortColumns(), (std::vector<TDataSetProxy::TSortColumn> {{b.Col("Name"), Qt::AscendingOrder}}));
    EXPECT_TRUE(b.Proxy.GroupColumns().empty());
}

TEST(ColumnStateTest, ForeignOrDamagedBytesAreRefused)
{
    TGridFixture a;
    // Four kinds of bad input are made from this or beside it: nothing at all, a text of another
    // format, the first half of a good stream, and a good stream with two bytes changed at offset
    // 4. The length 2 is given for the replacement because it begins with a zero byte, where a C
    // string would end.
    const QByteArray good = ColumnState::Write(ColumnState::Capture(a.Header(), a.Proxy, 1, true));
    for (const QByteArray& bad : {QByteArray(), QByteArray("<?xml version=\"1.0\"?><Grid/>"), good.left(good.size() / 2),
             QByteArray(good).replace(4, 2, QByteArray("\x00\x09", 2))})
        EXPECT_THROW(ColumnState::Read(bad), EOrmelError);
}

class CfgFileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    // The hooks and the program settings are global, while the store they may lead to goes away
    // with the test, so both are put back after each one.
    void TearDown() override
    {
        ResetHooks();
        SetProgramSettings(nullptr);
    }
    // Dir has to stay above Store, whose two paths are made from it when the fixture is
    // constructed.
    QTemporaryDir Dir;
    TCfgFileStore Store {Dir.filePath("Формы"), Dir.filePath("Таблицы")};
};

TEST_F(CfgFileStoreTest, KindsGoToTheirFoldersAndComeBack)
{
    Store.InstallAsHooks();
    // Three kinds share two folders under one name, so at least two of them write to the same
    // file. That is why each is read back before the next is stored.
    for (uint8_t kind : {skForm, skGrid, skTreeList}) {
        // The kind is written into the bytes as a digit, for instance "layout 1" for kind 1, so a
        // layout read back from another kind would be noticed.
        QByteArray bytes = QByteArray("layout ") + char('0' + kind);
        Hooks().GlobalStoreToStorageProc(QStringLiteral("Объекты (ObjCDS)"), bytes, kind);
        // The buffer starts with other content to show that a restore replaces it and does not
        // append.
        QByteArray back("junk");
        Hooks().GlobalRestoreFromStorageProc(QStringLiteral("Объекты (ObjCDS)"), back, kind);
        EXPECT_EQ(back, bytes);
    }
    EXPECT_TRUE(QFile::exists(Dir.filePath("Формы/Объекты (ObjCDS).cfg")));
    EXPECT_TRUE(QFile::exists(Dir.filePath("Таблицы/Объекты (ObjCDS).cfg")));
    QByteArray none("junk");
    // A name that was never stored is no error: the buffer is emptied, and the caller takes that
    // as having no layout.
    Store.Restore(QStringLiteral("Нет такой"), none, skGrid);
    EXPECT_TRUE(none.isEmpty());
    Store.Store(QString(), none, skGrid); // an empty name does nothing
    EXPECT_TRUE(QDir(Dir.filePath("Таблицы")).entryList(QDir::Files).size() == 1);
}

TEST_F(CfgFileStoreTest, AnotherKindIsRefused)
{
    QByteArray bytes("x");
    try {
        Store.Store(QStringLiteral("Форма"), bytes, 3);
        // Reached only if the unknown kind was accepted. Reading refuses it as well as writing, as
        // the last check shows.
        FAIL();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), "Неподдерживаемый тип хранилища");
    }
    EXPECT_THROW(Store.Restore(QStringLiteral("Форма"), bytes, 3), EOrmelError);
}

TEST_F(CfgFileStoreTest, AFileThatCannotBeReadLeavesTheStreamEmptyAfterTheAttempts)
{
    // a folder where the file should be cannot be opened for reading; two attempts keep it short
    static const TSetting<int> attempts {"Storage/CfgAttempts", 200, ""};
    // The registry has to be in place before a value can be set in it; TearDown takes it away
    // again.
    SetProgramSettings(std::make_unique<TSettingsRegistry>());
    ProgramSettings().SetValue(attempts, 2);
    ASSERT_TRUE(QDir().mkpath(Dir.filePath("Таблицы/Занят.cfg")));
    QByteArray bytes("junk");
    Store.Restore(QStringLiteral("Занят"), bytes, skGrid);
    EXPECT_TRUE(bytes.isEmpty());
}

TEST(SettingsRegistryTest, DeclaredDefaultsAndValuesFromTheIni)
{
    static const TSetting<int> rows {"Test/Rows", 20, "Строк на странице"};
    static const TSetting<QString> title {"Test/Title", QStringLiteral("Реестр"), "Заголовок"};
    QTemporaryDir dir;
    const QString ini = dir.filePath("Ormel.ini");
    {
        // The inner block ends this registry's life before the second one opens the same ini, so
        // the 35 read there must have come from the file.
        TSettingsRegistry r(ini);
        EXPECT_EQ(r.Value(rows), 20);
        EXPECT_EQ(r.Value(title), "Реестр");
        r.SetValue(rows, 35);
    }
    TSettingsRegistry again(ini);
    EXPECT_EQ(again.Value(rows), 35);
    const auto& all = TSettingsRegistry::Declared();
    // The declared default is still 20 although the stored value is now 35. The list is searched
    // and not compared as a whole, since other settings of the process may be declared in it too.
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const TSettingInfo& s) {
        return s.Key == "Test/Rows" && s.Default.toInt() == 20 && s.Meaning == "Строк на странице";
    }));
}

} // namespace
