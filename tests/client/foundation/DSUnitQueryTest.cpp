// The dataset helpers on a query of the database: an open edit is its only unsaved change.
#include "OrmelDbFixture.h"
#include "client/foundation/DSUnit.h"
#include "shared/OrmelQuery.h"

using namespace ormel;
using namespace ormel::client;

class DSUnitQueryTest : public OrmelDbTest { };

TEST_F(DSUnitQueryTest, AQueryIsModifiedWhileItsEditIsOpenAndCancellingEndsIt)
{
    Sql("create table u_rows (id int4 primary key, name varchar(20))");
    shared::TOrmelQuery q;
    q.SetConnection(&Conn);
    q.SetSQLPostgres(QStringLiteral("select id, name from u_rows"));
    q.Open();
    EXPECT_FALSE(IsDataSetModified(&q)); // no record
    q.Append();
    EXPECT_FALSE(IsDataSetModified(&q)); // nothing typed yet
    q.FieldByName(QStringLiteral("name")).SetAsString(QStringLiteral("Склад"));
    EXPECT_TRUE(IsDataSetModified(&q));
    CancelDataSetUpdates(&q);
    EXPECT_EQ(q.State(), db::dsBrowse);
    EXPECT_FALSE(IsDataSetModified(&q));
    EXPECT_TRUE(q.IsEmpty());
    q.Close();
    CancelDataSetUpdates(&q); // closed: nothing, no error
    EXPECT_FALSE(IsDataSetModified(&q));
}
