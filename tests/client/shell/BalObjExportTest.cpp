// The balance holder's objects: the window from the main menu on the current row of the legal
// entities' register over a real ormhost on the demo database, and the card's workbook it writes.
#include "ReportsFixture.h"
#include "client/reports/BalObjExportForm.h"
#include "client/services/core/MoneyWindows.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "db/ClientDataSet.h"

#include <QDomDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <map>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::reports;
using namespace ormel::test;

namespace {

// The cells of one sheet of a workbook by reference ("F2"), shared strings resolved.
std::map<QString, QString> SheetCells(const QString& AFile, int ASheet)
{
    // With -p unzip writes the named part to its standard output, so it is parsed from memory and
    // nothing is extracted to disk. A part that is not there gives no XML, hence an empty document
    // and no elements.
    auto part = [&](const QString& AName) {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), AFile, AName});
        unzip.waitForFinished();
        QDomDocument doc;
        doc.setContent(unzip.readAllStandardOutput());
        return doc;
    };
    // The position in this list is the index the sheet's cells refer to, so an item with no text
    // still has to take its place.
    QStringList shared;
    const QDomNodeList si = part(QStringLiteral("xl/sharedStrings.xml")).elementsByTagName(QStringLiteral("si"));
    for (int i = 0; i < si.size(); ++i)
        shared << si.at(i).toElement().text();
    std::map<QString, QString> cells;
    const QDomNodeList c = part(QStringLiteral("xl/worksheets/sheet%1.xml").arg(ASheet)).elementsByTagName(QStringLiteral("c"));
    for (int i = 0; i < c.size(); ++i) {
        const QDomElement e = c.at(i).toElement();
        const QString v = e.firstChildElement(QStringLiteral("v")).text();
        // Type "s" means the value is an index: F2 holding 3 reads as shared[3]. Other cells keep
        // their raw stored value, so a date would come as a number. A cell present without a value
        // is entered as empty text, so a count of 0 below means that the sheet has no such cell at
        // all.
        cells[e.attribute(QStringLiteral("r"))]
            = e.attribute(QStringLiteral("t")) == QLatin1String("s") ? shared.value(v.toInt()) : v;
    }
    return cells;
}

class BalObjExportTest : public ReportsWindowTest { };

} // namespace

TEST_F(BalObjExportTest, TheMenuOpensTheHoldersObjectsAndTheWorkbookPutsThemOnTheCardsSheet)
{
    QTemporaryDir dir;
    QString opened;
    // Records the file name instead of opening the file, and reports success to the window.
    services::MoneyWindows().OpenDocument = [&](const QString& AFile) {
        opened = AFile;
        return true;
    };
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    page->InitReestrMenuNode(page->FindNode(7)); // the legal entities
    ASSERT_TRUE(page->CDS && page->CDS->Active());
    struct TCase {
        int Holder;
        const char* Objects; // the demo's objects on its balance, in the list's order
    };
    // The IDs are compared as one joined string, so the query's order matters as much as its rows.
    // An owner record without a begin or end date counts as in force today.
    const TCase cases[] = {
        {302,
            "select string_agg(a.ID::text, ',' order by a.SpReestr_ID, a.ID) from Appart a join Owners o on o.Key_ID = a.ID "
            "and o.SpOwnerType_ID = 1 and coalesce(o.IsDel, 'N') <> 'Y' and coalesce(o.BegDat, '1900-01-01') <= current_date "
            "and coalesce(o.EndDat, '2079-01-01') >= current_date where a.SpReestr_ID in (2, 7) and o.SpOwner_ID = 302"},
        {301, "select ''"}, // no objects: the heading only
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Holder);
        // The menu command works on the register's current row, so the holder must be found first.
        ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(c.Holder))));
        const QString file = dir.filePath(QStringLiteral("%1.xlsx").arg(c.Holder));
        QStringList ids;
        QString caption;
        // The checks run after the modal call, so the caption and the IDs are copied out while the
        // window is still there.
        WithModal<TBalObjExportFrm>([&] { RunMenuCommand(MenuRow("Export_BalObj"), *page); },
            [&](TBalObjExportFrm& w) {
                caption = w.windowTitle();
                for (w.CDS->First(); !w.CDS->Eof(); w.CDS->Next())
                    ids << w.CDS->FieldByName(QStringLiteral("ID")).AsString();
                // The loop has left the dataset at its end, yet the sheet must still start with
                // the first object. This call writes to a path the test can read back; the
                // button's own file is known only through the hook above.
                w.WriteWorkbook(file);
                w.ExportBtn->click();
            });
        EXPECT_EQ(ids.join(QLatin1Char(',')).toStdString(), Sql(c.Objects));
        const std::string name = Sql("select FullName from UrFiz where ID = " + std::to_string(c.Holder));
        EXPECT_EQ(caption.toStdString(), "Список объектов, находящихся на балансе \"" + name + "\"");
        EXPECT_TRUE(opened.endsWith(QStringLiteral(".xlsx"))) << opened.toStdString();
        const auto cells = SheetCells(file, 2);
        EXPECT_EQ(cells.at(QStringLiteral("F2")).toStdString(), name);
        EXPECT_EQ(cells.count(QStringLiteral("H3")), 1u) << "the date";
        for (int i = 0; i < ids.size(); ++i)
            EXPECT_EQ(cells.at(QStringLiteral("A%1").arg(8 + i)), ids[i]);
        // Objects start in row 8: two would fill A8 and A9 and leave A10 absent, while for a
        // holder without objects A8 itself must be absent.
        EXPECT_EQ(cells.count(QStringLiteral("A%1").arg(8 + ids.size())), 0u);
        EXPECT_EQ(cells.count(QStringLiteral("B8")), ids.isEmpty() ? 0u : 1u) << "the register";
        EXPECT_EQ(cells.count(QStringLiteral("E8")), 0u) << "a column the card keeps";
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}
