// A list query trimmed to its grid's columns, run on the demo database: for a table of queries (plain
// columns, aliases, expressions, subqueries, a lookup's key, a grouped column, a column marked by its
// tag, one the user may not show) the lines of the columns nobody looks at become typed empty columns,
// the trimmed text runs and gives the same values in the columns shown, and a column shown again gets
// its line back.
#include "../shell/MainWindowFixture.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/data/GridSql.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "db/DataSet.h"
#include "ui/OrmelGrid.h"

#include <QStringList>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// Serves both as the index of the system query replaced in Svc().SysQueries and as the kind given
// to OptimizeGridQueryFields. The two must agree, because lost lines are taken back from that
// entry.
constexpr int kTrimKind = 2; // a register kind that is trimmed

struct TTrimField {
    const char* Name;
    TFieldType Type;
    int Size = 0;
};

// One row of the table. Emptied is a subset of Hidden: a hidden column missing from Emptied is one
// whose line must be kept for some other reason, such as a lookup, a grouping or a tag.
struct TTrimCase {
    const char* Name;
    // The marker is an SQL line comment, so each field needs a line of its own; anything placed
    // after the marker on that line would be lost to the server.
    std::vector<const char*> Lines; // the query's lines, each select line naming its field in a trailing comment
    std::vector<TTrimField> Fields;
    std::vector<const char*> Hidden; // columns the view hides
    std::vector<const char*> Emptied; // the fields whose lines must become typed empty columns
    std::function<void(db::TDataSet&)> MoreFields = nullptr; // before the dataset is made
    // Runs once the view is bound to the created dataset, because it needs existing fields and
    // columns.
    std::function<void(db::TDataSet&, ui::TOrmelGridDBTableView&)> Prepare = nullptr;
};

class GridQueryTrimTest : public MainWindowBaseTest {
protected:
    std::string Value(const QString& AText)
    {
        PgConn c = Db();
        return PgValue(c.get(), AText.toStdString());
    }
    // The shown columns' values of every row, in the order of ID.
    std::string Visible(const QString& ASQL, const QStringList& AColumns)
    {
        // PostgreSQL folds unquoted aliases to lower case, so the quoted name is lowered to match.
        // Nulls become '~' because concat_ws skips them, which would shift the values after them:
        // ID 5 with a null NKar gives "5|~", not "5".
        QStringList cols;
        for (const QString& c : AColumns)
            cols << QStringLiteral("coalesce(q.\"%1\"::text,'~')").arg(c.toLower());
        // The explicit order makes two runs comparable as plain strings, and it obliges each query
        // to return ID. Both arguments go into one arg call, so a percent sign inside the query
        // text is not taken for a place marker.
        return Value(QStringLiteral("select string_agg(concat_ws('|', %1), ';' order by q.id) from (%2) q")
                         .arg(cols.join(QStringLiteral(", ")), ASQL));
    }
};

bool IsEmptiedLine(const QString& ALine)
{
    // Both emptied forms begin with a comma, so the opening select line never counts as emptied.
    // Case and indentation are ignored.
    return ALine.trimmed().startsWith(QLatin1String(", cast(Null as"), Qt::CaseInsensitive)
        || ALine.trimmed().startsWith(QLatin1String(", cast('' as"), Qt::CaseInsensitive);
}

} // namespace

TEST_F(GridQueryTrimTest, HiddenColumnsAreReadEmptyAndTheShownOnesKeepTheirValues)
{
    // ID comes first in each case and is never hidden, because Visible sorts by it.
    const TTrimCase cases[] = {
        {"plain columns and aliases",
            {"select M.ID as ID --[ID]", ", M.NKar as NKar --[NKar]", ", M.Name as Title --[Title]",
                ", M.Build_Year as Build_Year --[Build_Year]", "from Appart M"},
            {{"ID", TFieldType::ftInteger}, {"NKar", TFieldType::ftString, 128}, {"Title", TFieldType::ftString, 1024},
                {"Build_Year", TFieldType::ftSmallint}},
            {"Title", "Build_Year"}, {"Title", "Build_Year"}},
        {"expressions",
            {"select M.ID as ID --[ID]", ", Upper(Coalesce(M.Name, '')) || ' / ' || Coalesce(M.NKar, '') as Caption --[Caption]",
                ", Cast(Coalesce(M.Build_Year, 0) * 2 as int) as Doubled --[Doubled]",
                ", Case When M.Build_Year > 1990 Then 'новый' Else 'старый' End as Age --[Age]", "from Appart M"},
            {{"ID", TFieldType::ftInteger}, {"Caption", TFieldType::ftString, 2000}, {"Doubled", TFieldType::ftInteger},
                {"Age", TFieldType::ftString, 16}},
            {"Doubled"}, {"Doubled"}},
        {"subqueries",
            {"select M.ID as ID --[ID]", ", M.NKar as NKar --[NKar]",
                ", (Select Count(*) From Owners o Where o.Key_ID = M.ID)::int as Owners --[Owners]",
                ", (Select Max(a.FullAdrStr) From Adr a Where a.Key_ID = M.ID)::varchar(800) as Address --[Address]",
                "from Appart M Where M.ID in (Select Key_ID From Adr)"},
            {{"ID", TFieldType::ftInteger}, {"NKar", TFieldType::ftString, 128}, {"Owners", TFieldType::ftInteger},
                {"Address", TFieldType::ftString, 800}},
            {"Owners"}, {"Owners"}},
        {"a lookup keeps its key, a grouped column is read",
            {"select M.ID as ID --[ID]", ", M.SpNazn_ID as SpNazn_ID --[SpNazn_ID]", ", M.NKar as NKar --[NKar]",
                ", M.Name as Name --[Name]", "from Appart M"},
            {{"ID", TFieldType::ftInteger}, {"SpNazn_ID", TFieldType::ftInteger}, {"NKar", TFieldType::ftString, 128},
                {"Name", TFieldType::ftString, 1024}},
            {"SpNazn_ID", "NKar", "Name"}, {"Name"},
            [](db::TDataSet& ds) {
                // Nazn finds its value through SpNazn_ID. Hiding the key column therefore must not
                // empty its line, or the lookup would have nothing to search by.
                db::TField& l = ds.AddField(QStringLiteral("Nazn"), TFieldType::ftString, 64, db::TFieldKind::fkLookup);
                l.SetKeyFields(QStringLiteral("SpNazn_ID"));
            }},
        {"a tagged column and one the user may not show are read",
            {"select M.ID as ID --[ID]", ", M.NKar as NKar --[NKar]", ", M.Name as Name --[Name]", ", M.Prim as Prim --[Prim]",
                "from Appart M"},
            {{"ID", TFieldType::ftInteger}, {"NKar", TFieldType::ftString, 128}, {"Name", TFieldType::ftString, 1024},
                {"Prim", TFieldType::ftString, 8000}},
            {"NKar", "Name", "Prim"}, {"Prim"}, nullptr,
            [](db::TDataSet& ds, ui::TOrmelGridDBTableView& view) {
                // The nonzero Tag alone keeps the line of NKar, which this case also hides.
                ds.FieldByName(QStringLiteral("NKar")).Tag = 1;
                // Name is both hidden and unavailable, and its line is still expected to be read;
                // of the three hidden columns only Prim is emptied.
                view.SetColumnAvailable(view.Model().ColumnOfField(QStringLiteral("Name")), false);
            }},
    };
    for (const TTrimCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList lines;
        for (const char* l : c.Lines)
            lines << QString::fromUtf8(l);
        // The same line end is used to split the result below, so line i of the output can be
        // compared with line i of the input.
        const QString sql = lines.join(QStringLiteral("\r\n"));
        services::TSysQuery q;
        q.ID = kTrimKind;
        q.EtalonSQL = sql;
        // A copy is taken before the shared entry is overwritten, and it is put back at the end of
        // the pass.
        services::TSysQuery kept = Svc().SysQueries[kTrimKind];
        Svc().SysQueries[kTrimKind] = q;

        TOrmelClientDataSet ds;
        ds.SetName(QStringLiteral("TrimCDS"));
        for (const TTrimField& f : c.Fields)
            ds.AddField(QString::fromLatin1(f.Name), f.Type, f.Size);
        if (c.MoreFields)
            c.MoreFields(ds);
        // All fields, the lookup included, must be added before this call. No rows are loaded: the
        // trimming is given only the fields and the view's columns.
        ds.CreateDataSet();
        ui::TOrmelGridDBTableView view;
        view.SetDataSet(&ds);
        if (c.Prepare)
            c.Prepare(ds, view);
        // Looks the index up by field name at each call, so the table does not depend on column
        // positions.
        auto column = [&](const char* AName) { return view.Model().ColumnOfField(QString::fromLatin1(AName)); };
        for (const char* h : c.Hidden)
            view.setColumnHidden(column(h), true);
        // The case's name switches the grouping on, so renaming that case changes what it tests.
        // NKar is hidden there, yet grouping needs its values.
        if (QString::fromUtf8(c.Name).contains(QLatin1String("grouped")))
            view.DataController().SetGroupColumns({column("NKar")});

        const QString trimmed = services::OptimizeGridQueryFields(sql, kTrimKind, &view, &ds);
        const QStringList out = trimmed.split(QStringLiteral("\r\n"));
        // Trimming replaces lines in place and neither adds nor drops one. The loop below indexes
        // both lists with the same i, so a different size has to stop the test here.
        ASSERT_EQ(out.size(), lines.size()) << trimmed.toStdString();
        QStringList shown;
        for (const TTrimField& f : c.Fields) {
            const QString name = QString::fromLatin1(f.Name);
            const bool emptied = std::find_if(c.Emptied.begin(), c.Emptied.end(), [&](const char* e) {
                return name == QLatin1String(e);
            }) != c.Emptied.end();
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // The brackets force a whole-name match: "[ID]" is not found in "--[SpNazn_ID]".
                if (lines[i].contains(QLatin1Char('[') + name + QLatin1Char(']'))) {
                    EXPECT_EQ(IsEmptiedLine(out[i]), emptied) << name.toStdString() << ": " << out[i].toStdString();
                }
            }
            // Hidden columns are left out of the comparison, since an emptied one no longer has
            // its values.
            const int col = view.Model().ColumnOfField(name);
            if (col >= 0 && !view.isColumnHidden(col))
                shown << name;
        }
        // the trimmed text runs and shows the same values
        EXPECT_EQ(Visible(trimmed, shown), Visible(sql, shown)) << trimmed.toStdString();
        // Only select lines may change, so the set of rows must stay the same.
        EXPECT_EQ(Value(QStringLiteral("select count(*) from (%1) q").arg(trimmed)),
            Value(QStringLiteral("select count(*) from (%1) q").arg(sql)));
        // Feeding the result back in must change nothing; an emptied line must not be wrapped a
        // second time.
        EXPECT_EQ(services::OptimizeGridQueryFields(trimmed, kTrimKind, &view, &ds), trimmed) << "trimmed once";

        // every column shown again: the text is the system query's again
        for (const char* h : c.Hidden)
            view.setColumnHidden(column(h), false);
        // Grouping is undone together with the hiding. The next call gets the trimmed text, not
        // the original, so the full lines can only come from the system query stored above.
        view.DataController().SetGroupColumns({});
        EXPECT_EQ(services::OptimizeGridQueryFields(trimmed, kTrimKind, &view, &ds), sql);
        Svc().SysQueries[kTrimKind] = kept;
    }
}

TEST_F(GridQueryTrimTest, AShownColumnGetsItsLineBackByIndexOrElseTheFirstThatNamesIt)
{
    const QStringList reference {
        QStringLiteral("select M.ID as ID --[ID]"), QStringLiteral(", M.A as A --[A]"), QStringLiteral(", M.B as B --[B]")};
    // A stands at index 1 in both lists, so its line is found by index. The name is passed as "a"
    // against the marker "[A]", which shows that case is ignored.
    QStringList lines {QStringLiteral("select M.ID as ID --[ID]"), QStringLiteral(", cast(Null as int) as A --[A]"),
        QStringLiteral(", cast(Null as int) as B --[b]\r")};
    services::RestoreSelectFieldLine(lines, reference, QStringLiteral("a"));
    EXPECT_EQ(lines[1], reference[1]);
    // B stands at index 1 here, but the reference has A there. The index fails, and the first
    // reference line naming B, at index 2, is used.
    QStringList moved {QStringLiteral("select M.ID as ID --[ID]"), QStringLiteral(", cast(Null as int) as B --[B]\r")};
    services::RestoreSelectFieldLine(moved, reference, QStringLiteral("B"));
    EXPECT_EQ(moved[1], reference[2] + QLatin1Char('\r')); // the line keeps its line end
    // C is named in neither list, so the call must leave the lines untouched.
    QStringList none = moved;
    services::RestoreSelectFieldLine(none, reference, QStringLiteral("C"));
    EXPECT_EQ(none, moved);
}
