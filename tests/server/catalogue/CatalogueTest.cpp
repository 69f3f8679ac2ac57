// The catalogues: providers and field flags as rows, the query texts compiled in and found by name,
// the update handlers by name, and a module's components built from them.
#include "PgTestEnv.h"
#include "server/catalogue/ProviderCatalogue.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/DMComponents.h"
#include "server/handlers/ProviderBehaviour.h"
#include "server/handlers/UpdateHandlers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::server;

namespace {

// Opening a file for writing does not create its folders, so they are made first. The file is
// closed, and its text flushed, when f goes out of scope, before the caller reads the folder. A
// failed ASSERT leaves just this helper; the calling test is marked failed but runs on.
void Write(const QString& APath, const QByteArray& AText)
{
    QDir().mkpath(QFileInfo(APath).path());
    QFile f(APath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(AText);
}

// The queries that receive their whole text from the client.
const QSet<QString> kTextFromClient {"ExportQry", "ImportQry", "TempQry", "GMRSQry", "FIASCustomQry"};

} // namespace

TEST(Catalogue, EveryRowIsConsistentWithTheTextsAndHandlers)
{
    const TQueryTexts& texts = ServerQueryTexts();
    EXPECT_TRUE(texts.Problems().isEmpty()) << texts.Problems().join('\n').toStdString();
    // Names are stored in lower case because lookups ignore case: two rows that differ by case
    // alone would be duplicates. The set of queries is used again below for the field flag rows.
    QSet<QString> providers, queries;
    for (const TProviderRow& r : ProviderRows()) {
        const QString name = QString::fromLatin1(r.Provider);
        EXPECT_FALSE(providers.contains(name.toLower())) << "provider twice: " << r.Provider;
        providers.insert(name.toLower());
        // Addresses are compared, so the lookup must return this very row of the table and not an
        // equal copy or an earlier row of the same name.
        EXPECT_EQ(FindProviderRow(name.toUpper()), &r) << "found by name, letter case ignored";
        // A row may have no query; the query checks are then skipped, and the master check below
        // requires one.
        if (r.Query) {
            const QString query = QString::fromLatin1(r.Query);
            EXPECT_FALSE(queries.contains(query.toLower())) << "no query is published by two providers: " << r.Query;
            queries.insert(query.toLower());
            EXPECT_EQ(FindProviderRowByQuery(query), &r);
            // A query without a compiled text is accepted when it is one of the five whose text
            // the client sends; for another name it means a missing or misspelled file.
            EXPECT_TRUE(texts.Find(query) || kTextFromClient.contains(query)) << r.Query << " has no text";
        }
        EXPECT_TRUE(QString::fromLatin1(r.Connection) == "OrmelDB" || QString::fromLatin1(r.Connection) == "FIASDB"
            || QString::fromLatin1(r.Connection) == "DeloDB")
            << r.Provider;
        if (r.Handler) {
            EXPECT_TRUE(FindUpdateHandler(QString::fromLatin1(r.Handler))) << r.Handler << " of " << r.Provider;
        }
        if (r.Master) {
            // Master holds the name of a query, not of a provider, so it is looked up by query. A
            // detail row also needs a query of its own to be tied to that master.
            EXPECT_TRUE(r.Query && FindProviderRowByQuery(QString::fromLatin1(r.Master))) << "the master of " << r.Provider;
        }
    }
    // This runs after the provider loop because it needs the complete set of queries: a flag row
    // for a query that no provider publishes would have no effect.
    for (const TFieldFlagRow& f : FieldFlagRows()) {
        EXPECT_TRUE(queries.contains(QString::fromLatin1(f.Query).toLower())) << f.Query << "." << f.Field;
        // A row earns its place by flags other than the default or by naming an origin; one with
        // default flags and no origin would say nothing.
        EXPECT_TRUE(f.Flags != kDefaultProviderFlags || f.Origin) << "a row for a default field: " << f.Query << "." << f.Field;
    }
    // Only the fields that differ are rows; the others keep the default.
    EXPECT_EQ(FieldProviderFlags("spstateqry", "id"), pfInUpdate | pfInWhere | pfInKey);
    EXPECT_EQ(FieldOrigin("SpStateQry", "ID"), "SpState.ID");
    EXPECT_EQ(FieldProviderFlags("SpStateQry", "Name"), kDefaultProviderFlags);
    // An unlisted field has an empty origin, where ID above names its table and column.
    EXPECT_EQ(FieldOrigin("SpStateQry", "Name"), QString());
    EXPECT_EQ(FindProviderRow("NoSuchProv"), nullptr);
}

TEST(Catalogue, PacketFlagsComeFromTheClientsFieldMarksAndTheServersRowsWin)
{
    // Returns a pointer into the given vector, valid as long as that vector lives. Null means the
    // field has no entry and so keeps the default flags.
    auto find = [](const std::vector<TPacketFieldFlags>& AFlags, const char* AField) -> const TPacketFieldFlags* {
        for (const TPacketFieldFlags& f : AFlags)
            if (f.Field.compare(QLatin1String(AField), Qt::CaseInsensitive) == 0)
                return &f;
        return nullptr;
    };
    const auto appart = PacketFieldFlags(QStringLiteral("AppartProv"), QStringLiteral("AppartQry"));
    // a joined column the list reads only: neither updated nor compared, its column kept
    ASSERT_TRUE(find(appart, "Gorod"));
    // An entry with no flags at all differs from a missing entry: Gorod is listed with an empty
    // set, while Name is not listed and stays updatable.
    EXPECT_EQ(find(appart, "Gorod")->Flags, TProviderFlags {});
    EXPECT_FALSE(find(appart, "Gorod")->SetsOrigin);
    EXPECT_EQ(find(appart, "Name"), nullptr); // written back: the default
    const auto land = PacketFieldFlags(QStringLiteral("appartlandprov"), QStringLiteral("AppartLandQry"));
    ASSERT_TRUE(find(land, "ID"));
    // The key mark is added to the default flags and does not replace them.
    EXPECT_EQ(find(land, "ID")->Flags, kDefaultProviderFlags | pfInKey);
    // the server's own row: the share is written back to its column through the origin it names
    const auto shares = PacketFieldFlags(QStringLiteral("_ArObjDoljaProv"), QStringLiteral("_ArObjDoljaQry"));
    ASSERT_TRUE(find(shares, "Dolja_Up"));
    // SetsOrigin tells whether the entry carries an origin to apply; for Gorod above it is false
    // and the origin is left alone.
    EXPECT_TRUE(find(shares, "Dolja_Up")->SetsOrigin);
    EXPECT_EQ(find(shares, "Dolja_Up")->Origin, "ArObj_Dolja.Dolja_Up");
    EXPECT_TRUE(PacketFieldFlags(QStringLiteral("NoSuchProv"), QString()).empty());
}

TEST(Catalogue, QueryTextsByNameWithTheirHandWrittenPostgreSQLText)
{
    // Looked up in lower case, while the name checked below keeps the spelling of the file.
    const TQueryText* compiled = ServerQueryTexts().Find("spstateqry");
    ASSERT_NE(compiled, nullptr) << "the resource is compiled in";
    EXPECT_EQ(compiled->Name, "SpStateQry");
    EXPECT_EQ(compiled->Area, "refbooks");
    EXPECT_TRUE(compiled->SQLDefault.contains("From SpState s with (nolock)"));
    // An empty PostgreSQL text is normal here and not a problem: it says that no hand-written one
    // exists.
    EXPECT_TRUE(compiled->SQLPostgres.isEmpty()) << "converted when it runs";

    // A small tree with one example of each rule: a query with both texts, a PostgreSQL text
    // alone, a query name repeated in a second area in other letter case, a file of another type,
    // and statements in their own subfolders. The files must be in place before TQueryTexts is
    // built on the folder.
    QTemporaryDir root;
    Write(root.filePath("objects/AppartQry.sql"), "select top 10 * from Appart");
    Write(root.filePath("objects/AppartQry.pg.sql"), "select * from Appart limit 10");
    Write(root.filePath("objects/Orphan.pg.sql"), "select 1");
    Write(root.filePath("refbooks/appartqry.sql"), "select 2");
    Write(root.filePath("refbooks/SpRaiQry.sql"), "select * from SpRai");
    Write(root.filePath("refbooks/notes.txt"), "not a text");
    Write(root.filePath("refbooks/statements/SpRaiName.pg.sql"), "select Name from SpRai where ID = :ID");
    Write(root.filePath("objects/statements/SpRainame.pg.sql"), "select 3");
    Write(root.filePath("objects/statements/Converted.sql"), "select top 1 ID from Appart");
    const TQueryTexts texts(root.path());
    // Three statement files give two names, since SpRaiName and SpRainame differ by case alone and
    // count as one.
    EXPECT_EQ(texts.StatementNames().size(), 2) << texts.StatementNames().join(' ').toStdString();
    ASSERT_NE(texts.Statement("converted"), nullptr);
    EXPECT_EQ(*texts.Statement("Converted"), "select top 1 ID from Appart") << "taken as it is";
    // The test does not fix which of the two texts is kept, just that the name is still found.
    EXPECT_NE(texts.Statement("SPRAINAME"), nullptr) << "one of the two";
    EXPECT_EQ(texts.Find("SpRaiName"), nullptr) << "a statement is no query";
    // Orphan, the statements and notes.txt are left out, and the repeated appartqry appears once,
    // in the spelling of the objects folder.
    EXPECT_EQ(texts.Names(), (QStringList {"AppartQry", "SpRaiQry"}));
    const TQueryText* a = texts.Find("AppartQry");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->SQLPostgres, "select * from Appart limit 10");
    EXPECT_EQ(texts.Find("SpRaiQry")->SQLPostgres, QString());
    EXPECT_EQ(texts.Find("Orphan"), nullptr);
    // One problem each for Orphan, the repeated statement and the repeated query. The count is
    // asserted because the lines below index the list.
    ASSERT_EQ(texts.Problems().size(), 3) << texts.Problems().join('\n').toStdString();
    EXPECT_TRUE(texts.Problems()[0].startsWith("Orphan: a PostgreSQL text without its own text"))
        << texts.Problems()[0].toStdString();
    // The check stops at SpRai because either spelling of the repeated statement may be the one
    // reported.
    EXPECT_TRUE(texts.Problems()[1].startsWith("SpRai")) << texts.Problems()[1].toStdString();
    EXPECT_TRUE(texts.Problems()[1].endsWith("a statement written twice")) << texts.Problems()[1].toStdString();
    EXPECT_TRUE(texts.Problems()[2].startsWith("appartqry: in ")) << texts.Problems()[2].toStdString();
}

TEST(Catalogue, EveryHandlerRowBelongsToOneProviderOfTheCatalogue)
{
    // Gathered over all the tables together, so a provider listed in two different tables is
    // caught as well.
    QSet<QString> seen;
    for (std::span<const THandlerRow> table : HandlerRowTables())
        for (const THandlerRow& r : table) {
            const QString name = QString::fromUtf8(r.Provider);
            EXPECT_FALSE(seen.contains(name.toLower())) << "handler row twice: " << r.Provider;
            seen.insert(name.toLower());
            const TProviderRow* p = FindProviderRow(name);
            // Asserted and not merely expected, because p is dereferenced two lines below.
            ASSERT_NE(p, nullptr) << r.Provider << " has a handler row but no provider";
            EXPECT_EQ(FindHandlerRow(name.toUpper()), &r);
            // A provider's updates have one source: a row of a kind other than hkCode would
            // compete with a handler named in the provider's catalogue row.
            EXPECT_TRUE(r.Kind == hkCode || !p->Handler) << r.Provider << ": a code handler and a kind at once";
            EXPECT_TRUE(r.Kind != hkRefBookExt || r.ExtTable) << r.Provider;
            // What a row must fill in depends on its kind: hkProcWriter needs both a procedure and
            // an error prefix, hkRefBookExt an extension table, and a kind other than hkCode a
            // table.
            EXPECT_TRUE(r.Kind != hkProcWriter || (r.Procedure && r.ErrorPrefix)) << r.Provider;
            EXPECT_TRUE(r.Kind == hkCode || r.Table) << r.Provider;
        }
    EXPECT_EQ(FindHandlerRow("NoSuchProv"), nullptr);
    // An unknown handler name gives an empty result and no exception, so the caller has to test it
    // before use.
    EXPECT_FALSE(FindUpdateHandler("NoSuchHandler"));
    EXPECT_TRUE(FindUpdateHandler("rusersprovbeforeupdaterecord"));
}

TEST(Catalogue, AModulesComponentsAreBuiltFromTheCatalogue)
{
    TServerSettings s;
    s.DBType = 1;
    TDMComponents c(s, ServerProviderBehaviour());
    // The components start without the catalogue's providers; this call adds them, one for each
    // row, as the count below confirms.
    c.AddCatalogue(ServerQueryTexts());
    EXPECT_EQ(c.ProviderCount(), static_cast<int>(ProviderRows().size()));
    const TDMProvider& p = c.ProviderByName("spstateprov");
    ASSERT_NE(p.Query, nullptr);
    EXPECT_EQ(p.Query->Name(), "SpStateQry");
    // Compared by address: the query must use the connection object of this very module, as the
    // row's connection name selects it.
    EXPECT_EQ(p.Query->Connection(), &c.OrmelDB());
    EXPECT_EQ(p.Query->SQLDefault(), ServerQueryTexts().Find("SpStateQry")->SQLDefault);
    EXPECT_EQ(c.ProviderByName("FIASCustomQryProv").Query->Connection(), &c.FIASDB());
    // The providers themselves: the row's options, the handler it names wired, found by the app server.
    const db::TDataSetProvider& fias = *c.ProviderByName("FIASCustomQryProv").Provider;
    EXPECT_EQ(fias.Options, db::poReadOnly | db::poAllowCommandText | db::poUseQuoteChar);
    // The catalogue row names no handler, so the event stays empty, unlike that of spstateprov
    // below.
    EXPECT_FALSE(fias.Events.BeforeUpdateRecord);
    EXPECT_EQ(p.Provider->Options, kDefaultProviderOptions);
    EXPECT_TRUE(p.Provider->Events.BeforeUpdateRecord);
    EXPECT_EQ(p.Provider->DataSet(), p.Query);
    int32_t recs = 0;
    Variant params, owner;
    // Caught by hand and not with EXPECT_THROW because the message is checked too; ADD_FAILURE
    // marks the path where nothing was thrown. The app server and the direct lookup below must
    // give the same text for an unknown name.
    try {
        c.AppServer().AS_GetRecords("NoSuchProv", -1, recs, 0, QString(), params, owner);
        ADD_FAILURE() << "served";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), "Provider not exported: NoSuchProv");
    }
    EXPECT_EQ(c.OrmelDB().DBType(), shared::sqlPostgreSQL);
    try {
        c.ProviderByName("NoSuchProv");
        ADD_FAILURE() << "no error";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), "Provider not exported: NoSuchProv");
    }
}

// The server's own statements: every name the code runs has its text, and every text is run by the code.
TEST(Catalogue, EveryStatementTheServerRunsHasItsTextAndEveryTextIsRun)
{
    // Finds names written as a literal in the call. A name put together at run time or passed in a
    // variable would not be seen, and its text would be reported as run by nothing.
    static const QRegularExpression named(QStringLiteral("ServerStatement\\(\"([A-Za-z0-9_]+)\"\\)"));
    QSet<QString> used;
    // Source files of the server folder and its subfolders are read; a call placed in a header is
    // not counted.
    QDirIterator it(ormel::test::SourceDir() + QStringLiteral("/server"), {QStringLiteral("*.cpp")}, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QRegularExpressionMatch& m : named.globalMatch(QString::fromUtf8(f.readAll()))) {
            // Lower case on both sides, as statements are found without regard to case.
            used.insert(m.captured(1).toLower());
            EXPECT_NE(ServerQueryTexts().Statement(m.captured(1)), nullptr) << m.captured(1).toStdString();
        }
    }
    // Guards the scan itself: with a wrong folder or a pattern that no longer matches, the loop
    // above would check nothing and pass.
    EXPECT_GT(used.size(), 100);
    for (const QString& name : ServerQueryTexts().StatementNames())
        EXPECT_TRUE(used.contains(name.toLower())) << name.toStdString() << " is run by nothing";
    // ServerStatement throws for an unknown name, where Statement on the texts returns null.
    EXPECT_THROW(ServerStatement("NoSuchStatement"), EOrmelError);
}
