// Every book of the reference-book module reads from a provider the server has, so that no book opens
// into a missing provider.
#include "RefBooksFixture.h"
#include "client/refbooks/SpCatalogue.h"
#include "client/services/data/DataSetOpen.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "server/catalogue/ProviderCatalogue.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

class SpProvidersTest : public RefBooksFixture { };

TEST_F(SpProvidersTest, EveryBookOfTheModuleNamesAProviderTheServerHas)
{
    QStringList missing;
    int checked = 0;
    // Walks the module's own list of dataset names, so a book added to that list is checked here
    // without touching the test.
    for (const QString& name : client::refbooks::SpDataSetNames()) {
        auto* cds = dynamic_cast<db::TClientDataSet*>(&Module().DataSet(name));
        if (!cds || cds->ProviderName().isEmpty())
            continue; // a local list of the module
        ++checked;
        if (!server::FindProviderRow(cds->ProviderName()))
            missing << name + QLatin1Char('>') + cds->ProviderName();
    }
    // Guards against an empty pass: if the list shrank or the casts failed, missing would stay
    // empty and the next check would succeed without having looked at anything.
    EXPECT_GT(checked, 200);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
}

TEST_F(SpProvidersTest, EveryDeleteGuardLooksAtATableAndColumnTheDatabaseHas)
{
    QStringList missing;
    for (const client::refbooks::TSpGuardRow& row : client::refbooks::SpGuardRows())
        for (const client::refbooks::TSpReference& r : client::refbooks::SpGuardReferences(row)) {
            QString table = r.Table, schema = QStringLiteral("public");
            // A table name may carry its schema: a.b is split into schema a and table b, while a
            // name without a dot is looked for in public.
            if (const qsizetype dot = table.indexOf(QLatin1Char('.')); dot > 0) {
                schema = table.left(dot);
                table = table.mid(dot + 1);
            }
            // PostgreSQL keeps unquoted names in lower case, so the mixed-case names of the guard
            // rows are lowered before they are compared.
            const std::string found = Sql("select count(*) from information_schema.columns where table_schema = lower('"
                + schema.toStdString() + "') and table_name = lower('" + table.toStdString() + "') and column_name = lower('"
                + r.Column.toStdString() + "')");
            if (found == "0")
                missing << QString::fromLatin1(row.Book) + QLatin1Char('>') + r.Table + QLatin1Char('.') + r.Column;
        }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
}

TEST_F(SpProvidersTest, ABookWhoseProviderTheServerLacksIsToldSoInRussianWithoutItsInternalNames)
{
    // Asking for an unknown book yields a dataset all the same; the failure comes when it is read.
    db::TDataSet& book = Svc().RefBook(QStringLiteral("SpNoSuchBookCDS"));
    EXPECT_FALSE(services::RefreshDataSet(&book, false, 0, false, 0));
    ASSERT_EQ(Warnings.size(), 1);
    const QString said = Warnings.front();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Сервер не предоставляет эти данные"))) << said.toStdString();
    // The comparison ignores case, and the last word also makes sure that the lack of a provider
    // is not reported as a connection problem.
    for (const char* internal : {"Provider", "exported", "SpNoSuchBook", "соединения"})
        EXPECT_FALSE(said.contains(QLatin1String(internal), Qt::CaseInsensitive)) << said.toStdString();
    // a direct read says the same
    try {
        book.Open();
        ADD_FAILURE() << "opened";
    } catch (const std::exception& e) {
        // The exception of a direct Open must give the same text as the warning shown by
        // RefreshDataSet, so both routes tell the user one thing.
        EXPECT_EQ(ErrorText(e), said);
    }
}
