// A provider over a TOrmelQuery on a real database, read and written by a client dataset: the
// statements the resolver generates and what they leave in the tables, values the database gives
// back, a failing record rolled back with its message, and input the provider must refuse.
#include "db/DataSetProvider.h"
#include "OrmelDbFixture.h"
#include "db/ClientDataSet.h"
#include "shared/OrmelQuery.h"

using namespace ormel;
using namespace ormel::db;
using namespace ormel::shared;

namespace {

class DataSetProviderTest : public OrmelDbTest {
public:
    TOrmelQuery Qry;
    TDataSetProvider Prov {&Qry};
    TProviderAppServer Server;
    TClientDataSet Cds;
    QStringList Statements; // the changing statements the provider sent

    void SetUp() override
    {
        OrmelDbTest::SetUp();
        Sql("create table p_kind (id int4 primary key, label varchar(20))");
        Sql("insert into p_kind values (1, 'Склад'), (2, 'Офис')");
        Sql("create table p_rows (id serial primary key, name varchar(50) not null check (name <> 'плохо'), amount "
            "numeric(18,4), d date, ts timestamp(3), kind_id int4 references p_kind, code varchar(10) default 'НОВ', note text)");
        Sql("insert into p_rows (name, amount, d, ts, kind_id, code, note) values"
            " ('Склад №1', 10.5, '2024-03-01', '2024-03-01 10:20:30.123', 1, 'A', null),"
            " ('Гараж', null, null, null, 2, 'B', 'x'), ('Дом', 3, '1999-12-31', null, null, 'C', null)");
        Sql("create function p_upper() returns trigger language plpgsql as $$ begin new.note := upper(new.note); return new; "
            "end $$");
        Sql("create trigger p_rows_upper before insert or update on p_rows for each row execute function p_upper()");
        Qry.SetName(QStringLiteral("PRowsQry"));
        Qry.SetConnection(&Conn);
        Qry.SetSQL(QStringLiteral("select r.id, r.name, r.amount, r.d, r.ts, r.kind_id, k.label, r.code, r.note, "
                                  "r.amount * 2 as twice from p_rows r left join p_kind k on k.id = r.kind_id order by r.id"));
        Prov.SetName(QStringLiteral("PRowsProv"));
        Server.Register(Prov);
        Cds.SetRemoteServer(&Server);
        Cds.SetProviderName(QStringLiteral("PRowsProv"));
        Conn.Open();
        Conn.SqlConnection().SetLogHook([this](const sql::TSqlLogEntry& e) {
            if (e.Caller == Prov.Name())
                Statements << e.Sql;
        });
    }
    QString LastError;
    // Applies the client's changes; the messages of refused records go to LastError.
    int Apply()
    {
        LastError.clear();
        Cds.OnReconcileError
            = [this](TClientDataSet&, const EReconcileError& e, TUpdateKind, TReconcileAction&) { LastError += e.Message(); };
        return Apply2(Cds);
    }
    int Apply2(TClientDataSet& ADataSet)
    {
        LastError.clear();
        ADataSet.OnReconcileError
            = [this](TClientDataSet&, const EReconcileError& e, TUpdateKind, TReconcileAction&) { LastError += e.Message(); };
        return ADataSet.ApplyUpdates(0);
    }
    void Go(int id) { ASSERT_TRUE(Cds.Locate(QStringLiteral("id"), Variant(int32_t(id)))); }
    void Set(int id, const char* field, const Variant& v)
    {
        Go(id);
        Cds.Edit();
        Cds.FieldByName(QString::fromUtf8(field)).SetValue(v);
        Cds.Post();
    }
    std::string Row(int id)
    {
        return Value("select coalesce((select concat_ws('|', name, coalesce(amount::text, ''), coalesce(d::text, ''), "
                     "coalesce(ts::text, ''), "
                     "coalesce(kind_id::text, ''), code, coalesce(note, '-')) from p_rows where id = "
            + std::to_string(id) + "), '')");
    }
};

TEST_F(DataSetProviderTest, ReadsTheQueryWithOriginsAndComputedColumnsMarked)
{
    Cds.Open();
    EXPECT_EQ(Cds.RecordCount(), 3);
    EXPECT_EQ(Cds.FieldByName("name").AsString(), "Склад №1");
    EXPECT_EQ(Cds.FieldByName("amount").Value().AsDecimal().ToString(QLatin1Char('.')), "10.5000");
    EXPECT_EQ(Cds.FieldByName("label").Origin(), "public.p_kind.label");
    EXPECT_EQ(Cds.FieldByName("twice").ProviderFlags() & (pfInUpdate | pfInWhere), 0);
}

TEST_F(DataSetProviderTest, PacketsOfRowsUntilNoMore)
{
    Cds.SetPacketRecords(2);
    Cds.Open();
    EXPECT_EQ(Cds.RecordCount(), 2);
    EXPECT_FALSE(Cds.ProviderEOF());
    EXPECT_EQ(Cds.GetNextPacket(), 1);
    EXPECT_TRUE(Cds.ProviderEOF());
}

// A client's text comes with every packet request: the same text continues the open read, another
// text (or a reset) starts over, and the reads a session leaves open are bounded and end when idle.
TEST_F(DataSetProviderTest, PacketsOfAClientsTextAdvanceAndOpenReadsAreBounded)
{
    Sql("insert into p_rows (name) select 'Ряд ' || g from generate_series(1, 7) g");
    const QString byId = QStringLiteral("select id, name from p_rows order by id");
    auto ids = [&](const QString& AText, int AOptions, int ACount = 4) {
        int32_t recs = 0;
        Variant params, owner;
        TClientDataSet d;
        d.SetData(Server.AS_GetRecords(QStringLiteral("PRowsProv"), ACount, recs, AOptions, AText, params, owner));
        QList<int> r;
        for (d.First(); !d.Eof(); d.Next())
            r << d.FieldByName(QStringLiteral("id")).AsInteger();
        return r;
    };
    EXPECT_EQ(ids(byId, grMetaData | grReset), (QList<int> {1, 2, 3, 4}));
    EXPECT_EQ(ids(byId, 0), (QList<int> {5, 6, 7, 8}));
    EXPECT_EQ(ids(byId, grReset), (QList<int> {1, 2, 3, 4})); // a reset starts over
    EXPECT_EQ(ids(byId + QStringLiteral(" desc"), 0), (QList<int> {10, 9, 8, 7})); // so does another text
    EXPECT_EQ(ids(byId + QStringLiteral(" desc"), 0, -1), (QList<int> {6, 5, 4, 3, 2, 1}));
    EXPECT_FALSE(Prov.ReadOpen()); // all sent: nothing held

    // a client dataset over it: every row once, in order, then the end
    TClientDataSet cds;
    cds.SetRemoteServer(&Server);
    cds.SetProviderName(QStringLiteral("PRowsProv"));
    cds.SetCommandText(byId);
    cds.SetPacketRecords(3);
    cds.SetFetchOnDemand(true);
    cds.Open();
    QList<int> seen;
    for (cds.First(); !cds.Eof(); cds.Next())
        seen << cds.FieldByName(QStringLiteral("id")).AsInteger();
    EXPECT_EQ(seen, (QList<int> {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(cds.ProviderEOF());

    // three providers with reads open, two allowed: the one read longest ago is closed
    TOrmelQuery q2, q3;
    TDataSetProvider p2 {&q2}, p3 {&q3};
    for (auto [q, p, name] : {std::tuple {&q2, &p2, "P2"}, std::tuple {&q3, &p3, "P3"}}) {
        q->SetConnection(&Conn);
        q->SetSQL(byId);
        p->SetName(QString::fromLatin1(name));
        Server.Register(*p);
    }
    Server.MaxOpenReads = 2;
    int32_t recs = 0;
    Variant params, owner;
    for (const char* name : {"PRowsProv", "P2", "P3"})
        Server.AS_GetRecords(QString::fromLatin1(name), 2, recs, grReset, {}, params, owner);
    EXPECT_FALSE(Prov.ReadOpen());
    EXPECT_TRUE(p2.ReadOpen());
    EXPECT_TRUE(p3.ReadOpen());
    EXPECT_EQ(Server.OpenReadCount(), 2);
    // idle past the limit: closed
    Server.CloseIdleReads(std::chrono::steady_clock::now() + Server.OpenReadIdle / 2);
    EXPECT_EQ(Server.OpenReadCount(), 2);
    Server.CloseIdleReads(std::chrono::steady_clock::now() + Server.OpenReadIdle);
    EXPECT_EQ(Server.OpenReadCount(), 0);
    // a read closed before its end refuses its next packet instead of starting over; a reset reads again
    EXPECT_TRUE(ErrorOf([&] {
        Server.AS_GetRecords(QStringLiteral("P2"), 2, recs, 0, {}, params, owner);
    }).startsWith(QStringLiteral("Чтение списка прервано сервером")));
    EXPECT_TRUE(ErrorOf([&] {
        Server.AS_GetRecords(QStringLiteral("PRowsProv"), 2, recs, 0, {}, params, owner);
    }).startsWith(QStringLiteral("Чтение списка прервано сервером"))); // closed by the bound
    Server.AS_GetRecords(QStringLiteral("P2"), 2, recs, grReset, {}, params, owner);
    EXPECT_EQ(recs, 2);
    Server.Unregister(QStringLiteral("P2"));
    Server.Unregister(QStringLiteral("P3"));
}

// The first run of a text reads its values in the text form, the next ones in the binary form, whose
// numbers, flags, bytes and date-times go into the packet without a Variant: the packets are the same.
TEST_F(DataSetProviderTest, TheBinaryFormOfAResultWritesTheSamePacketAsItsText)
{
    Qry.SetSQL(QStringLiteral(
        "select * from (values (1::int2, 2::int4, 3000000000::int8, 1.5::float8, true, '\\x00ff'::bytea, date '1899-12-29',"
        " timestamp '2024-02-29 23:59:59.5', time '12:30:00', 12.3456::numeric(19,4), 'Ёлка'::varchar(10)),"
        " ((-32768)::int2, (-2147483648)::int4, -1::int8, -0.25::float8, false, ''::bytea, date '2079-01-01',"
        " timestamp '1900-01-01 00:00', time '00:00:01', -1::numeric(19,4), ''::varchar(10)),"
        " (null, null, null, null, null, null, null, null, null, null, null)) v(a, b, c, d, e, f, g, h, i, j, k)"));
    auto read = [&] {
        int32_t recs = 0;
        Variant params, owner;
        return Server.AS_GetRecords(QStringLiteral("PRowsProv"), -1, recs, grReset, {}, params, owner).AsBytes();
    };
    const QByteArray text = read();
    const QByteArray binary = read();
    EXPECT_EQ(binary.toHex().toStdString(), text.toHex().toStdString());
    EXPECT_EQ(TDataPacket::Decode(binary).Rows.size(), 3u);
}

// A whole read goes into the packet while its rows arrive, a few at a time: every row once and in
// order past the batches' bounds, the tables of the columns as a read at once gives them (known only
// at the read's end), and a read that fails after thousands of rows is an error, not a short list,
// with the connection free for the next read at once.
TEST_F(DataSetProviderTest, AWholeReadAsItArrivesKeepsItsRowsAndOriginsAndAFailureFreesTheConnection)
{
    auto read = [&](const QString& AText) {
        int32_t recs = 0;
        Variant params, owner;
        const Variant packet
            = Server.AS_GetRecords(QStringLiteral("PRowsProv"), -1, recs, grMetaData | grReset, AText, params, owner);
        TDataPacket p = TDataPacket::Decode(packet.AsBytes());
        EXPECT_EQ(static_cast<size_t>(recs), p.Rows.size());
        return p;
    };
    EXPECT_ANY_THROW(read(QStringLiteral("select g as id, 10 / (g - 8000) as q from generate_series(1, 10000) g")));
    for (int rows : {31, 32, 33, 10000}) {
        const TDataPacket p = read(QStringLiteral("select g as id from generate_series(1, %1) g order by g;").arg(rows));
        ASSERT_EQ(p.Rows.size(), static_cast<size_t>(rows));
        bool inOrder = true;
        for (int i = 0; i < rows; ++i)
            inOrder = inOrder && p.Rows[static_cast<size_t>(i)][0].AsInteger() == i + 1;
        EXPECT_TRUE(inOrder) << rows;
    }
    const TDataPacket joined = read(QStringLiteral("select r.id, k.label from p_rows r join p_kind k on k.id = r.kind_id"));
    ASSERT_EQ(joined.FieldDefs.size(), 2u);
    EXPECT_EQ(joined.FieldDefs[1].Origin, "public.p_kind.label");
    Cds.Open();
    EXPECT_EQ(Cds.RecordCount(), 3);
    EXPECT_EQ(Cds.FieldByName("label").Origin(), "public.p_kind.label");
}

// Each case edits the rows of a fresh client dataset, applies, and compares the statement sent and
// the rows the database holds afterwards.
TEST_F(DataSetProviderTest, GeneratedStatementsWriteExactlyTheChanges)
{
    struct TCase {
        const char* Name;
        TUpdateMode Mode;
        std::function<void(DataSetProviderTest&)> Edit;
        const char* Statement; // the first changing statement, "" for none
        int Id;
        const char* Row;
    };
    const TCase cases[] = {
        {"key only, changed field only", TUpdateMode::upWhereKeyOnly,
            [](auto& t) { t.Set(2, "name", Variant(QStringLiteral("Гараж №2"))); },
            "update \"public\".\"p_rows\" set \"name\" = $1 where \"id\" = $2 returning", 2, "Гараж №2||||2|B|X"},
        {"all in-where fields, nulls as is null", TUpdateMode::upWhereAll,
            [](auto& t) { t.Set(2, "code", Variant(QStringLiteral("Ж"))); },
            "update \"public\".\"p_rows\" set \"code\" = $1 where \"id\" = $2 and \"name\" = $3 and \"amount\" is null and \"d\" "
            "is null and \"ts\" is null and \"kind_id\" = $4 and \"code\" = $5 returning",
            2, "Гараж||||2|Ж|X"},
        {"set to null", TUpdateMode::upWhereKeyOnly, [](auto& t) { t.Set(1, "amount", Variant::Null()); },
            "update \"public\".\"p_rows\" set \"amount\" = $1 where \"id\" = $2", 1,
            "Склад №1||2024-03-01|2024-03-01 10:20:30.123|1|A|-"},
        {"exact decimal and a date", TUpdateMode::upWhereAll,
            [](auto& t) {
                t.Go(3);
                t.Cds.Edit();
                Decimal big;
                ASSERT_TRUE(Decimal::TryParse(QStringLiteral("12345678901234.5678"), big));
                t.Cds.FieldByName("amount").SetValue(Variant(big));
                t.Cds.FieldByName("d").SetValue(Variant(TDateTime::EncodeDate(1900, 1, 1)));
                t.Cds.Post();
            },
            "", 3, "Дом|12345678901234.5678|1900-01-01|||C|-"},
        {"a joined name is never written", TUpdateMode::upWhereKeyOnly,
            [](auto& t) { t.Set(1, "label", Variant(QStringLiteral("Чужое"))); }, "", 1,
            "Склад №1|10.5000|2024-03-01|2024-03-01 10:20:30.123|1|A|-"},
        {"delete by key", TUpdateMode::upWhereKeyOnly,
            [](auto& t) {
                t.Go(3);
                t.Cds.Delete();
            },
            "delete from \"public\".\"p_rows\" where \"id\" = $1", 3, ""},
        {"a time stamp found to the millisecond", TUpdateMode::upWhereAll,
            [](auto& t) { t.Set(1, "note", Variant(QStringLiteral("ок"))); }, "", 1,
            "Склад №1|10.5000|2024-03-01|2024-03-01 10:20:30.123|1|A|ОК"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Sql("begin; create temporary table keep as select * from p_rows; commit");
        Prov.UpdateMode = c.Mode;
        Cds.Close();
        Cds.Open();
        Statements.clear();
        c.Edit(*this);
        EXPECT_EQ(Apply(), 0) << LastError.toStdString();
        EXPECT_EQ(Cds.ChangeCount(), 0);
        if (*c.Statement) {
            ASSERT_FALSE(Statements.isEmpty());
            EXPECT_TRUE(Statements.front().startsWith(QString::fromUtf8(c.Statement))) << Statements.front().toStdString();
        } else if (std::string(c.Name) == "a joined name is never written") {
            EXPECT_TRUE(Statements.isEmpty());
        }
        EXPECT_EQ(Row(c.Id), c.Row);
        Sql("alter table p_rows disable trigger p_rows_upper; delete from p_rows; insert into p_rows select * from keep; "
            "drop table keep; alter table p_rows enable trigger p_rows_upper");
    }
}

TEST_F(DataSetProviderTest, InsertTakesTheGeneratedIdDefaultsAndTriggerValues)
{
    Cds.Open();
    Cds.Append();
    Cds.FieldByName("name").SetValue(Variant(QStringLiteral("Новый")));
    Cds.FieldByName("note").SetValue(Variant(QStringLiteral("малые")));
    Cds.Post();
    EXPECT_EQ(Apply(), 0) << LastError.toStdString();
    EXPECT_EQ(Cds.ChangeCount(), 0);
    EXPECT_EQ(Cds.FieldByName("id").AsInteger(), 4);
    EXPECT_EQ(Cds.FieldByName("code").AsString(), "НОВ");
    EXPECT_EQ(Cds.FieldByName("note").AsString(), "МАЛЫЕ");
    EXPECT_EQ(Row(4), "Новый|||||НОВ|МАЛЫЕ");
    // the row the client now holds is found again
    Set(4, "name", Variant(QStringLiteral("Новый 2")));
    EXPECT_EQ(Apply(), 0) << LastError.toStdString();
    EXPECT_EQ(Row(4), "Новый 2|||||НОВ|МАЛЫЕ");
}

TEST_F(DataSetProviderTest, AFailingRecordComesBackWithTheDatabasesMessageAndNothingStays)
{
    Cds.Open();
    Set(1, "name", Variant(QStringLiteral("Склад №9")));
    Set(2, "name", Variant(QStringLiteral("плохо")));
    QString message;
    Cds.OnReconcileError = [&](TClientDataSet&, const EReconcileError& e, TUpdateKind, TReconcileAction& a) {
        message = e.Message();
        a = raSkip;
    };
    EXPECT_EQ(Cds.ApplyUpdates(0), 1);
    EXPECT_TRUE(message.contains("p_rows_name_check")) << message.toStdString();
    EXPECT_EQ(Row(1), "Склад №1|10.5000|2024-03-01|2024-03-01 10:20:30.123|1|A|-");
    EXPECT_EQ(Row(2), "Гараж||||2|B|x");
    EXPECT_FALSE(Conn.SqlConnection().InTransaction());
    EXPECT_EQ(Cds.ChangeCount(), 2);

    // an error handler that raises ends the apply with the record's message
    Prov.Events.OnUpdateError = [](TDataSetProvider&, TDeltaDataSet&, const EOrmelError& e, TUpdateKind, TResolverResponse&) {
        throw EOrmelError(e.Message());
    };
    EXPECT_TRUE(ErrorOf([&] { Cds.ApplyUpdates(0); }).contains("p_rows_name_check"));
    EXPECT_EQ(Row(1), "Склад №1|10.5000|2024-03-01|2024-03-01 10:20:30.123|1|A|-");
    EXPECT_FALSE(Conn.SqlConnection().InTransaction());
}

TEST_F(DataSetProviderTest, InTheCallersTransactionAndByTheHandler)
{
    Cds.Open();
    Set(1, "name", Variant(QStringLiteral("Склад №5")));
    Set(3, "name", Variant(QStringLiteral("Дом 2")));
    int seen = 0;
    Prov.Events.BeforeUpdateRecord
        = [&](TDataSetProvider&, IProviderDataSet&, TDeltaDataSet& delta, TUpdateKind kind, bool& applied) {
              ++seen;
              EXPECT_EQ(kind, ukModify);
              if (delta.FieldByName("id").AsInteger() == 3) {
                  delta.Edit(); // a handler's value is what gets written
                  delta.FieldByName("name").SetValue(Variant(QStringLiteral("Дом (обработчик)")));
                  delta.Post();
              } else {
                  applied = true; // written elsewhere, the resolver leaves it
              }
          };
    sql::ISqlConnection& c = Conn.SqlConnection();
    c.StartTransaction();
    EXPECT_EQ(Apply(), 0) << LastError.toStdString();
    EXPECT_TRUE(c.InTransaction());
    c.Rollback();
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(Row(3), "Дом|3.0000|1999-12-31|||C|-");
    Cds.Close();
    Cds.Open();
    Set(3, "name", Variant(QStringLiteral("Дом 2")));
    EXPECT_EQ(Apply(), 0) << LastError.toStdString();
    EXPECT_EQ(Row(3), "Дом (обработчик)|3.0000|1999-12-31|||C|-");
}

TEST_F(DataSetProviderTest, BadInputEndsInAClearErrorAndAnUnchangedDatabase)
{
    Cds.Open();
    const std::string before = Value("select string_agg(concat_ws('|', id, name, note), ';' order by id) from p_rows");
    // a delta naming a field the provider does not have
    TDelta d;
    d.FieldDefs = {{"id", TFieldType::ftInteger}, {"secret", TFieldType::ftString, 10}};
    d.FieldDefs[0].ProviderFlags = pfInKey | pfInWhere;
    d.Records.push_back(
        {ukModify, 0, {Variant(int32_t(1)), Variant(QStringLiteral("a"))}, {Variant(), Variant(QStringLiteral("b"))}});
    int32_t errors = 0;
    Variant owner;
    EXPECT_EQ(ErrorOf([&] { Server.AS_ApplyUpdates("PRowsProv", Variant(d.Encode()), 0, errors, owner); }),
        "Field 'secret' not found in provider PRowsProv");
    // a record another session deleted meanwhile
    Set(2, "name", Variant(QStringLiteral("Гараж 3")));
    Sql("delete from p_rows where id = 2");
    QString message;
    Cds.OnReconcileError
        = [&](TClientDataSet&, const EReconcileError& e, TUpdateKind, TReconcileAction&) { message = e.Message(); };
    EXPECT_EQ(Cds.ApplyUpdates(0), 1);
    EXPECT_EQ(message, RecordChangedText());
    Sql("alter table p_rows disable trigger p_rows_upper; insert into p_rows (id, name, kind_id, code, note) values (2, "
        "'Гараж', 2, 'B', 'x'); alter table p_rows enable trigger p_rows_upper");
    EXPECT_EQ(Value("select string_agg(concat_ws('|', id, name, note), ';' order by id) from p_rows"), before);
    // a parameter of the wrong type
    Qry.SetSQL(QStringLiteral("select * from p_rows where id = :ID"));
    Qry.ParamByName("ID").SetDataType(TFieldType::ftInteger);
    TParams params;
    params.CreateParam(TFieldType::ftString, "ID").SetValue(Variant(QStringLiteral("один")));
    Variant packed = PackParams(params);
    int32_t recs = 0;
    EXPECT_TRUE(ErrorOf([&] {
        Server.AS_GetRecords("PRowsProv", -1, recs, 0, {}, packed, owner);
    }).startsWith("Неверное значение параметра ID"));
    // an unknown provider
    EXPECT_EQ(ErrorOf([&] { Server.AS_GetRecords("NoSuchProv", -1, recs, 0, {}, packed, owner); }),
        "Provider not exported: NoSuchProv");
}

TEST_F(DataSetProviderTest, ReadOnlyProviderAndCommandTexts)
{
    Cds.Open();
    Set(1, "name", Variant(QStringLiteral("Склад №7")));
    Prov.Options |= poReadOnly;
    EXPECT_TRUE(ErrorOf([&] { Cds.ApplyUpdates(0); }).startsWith("Cannot apply updates to a ReadOnly provider"));
    EXPECT_EQ(Row(1), "Склад №1|10.5000|2024-03-01|2024-03-01 10:20:30.123|1|A|-");

    // a client's text replaces the query's for the request, and only reads
    TClientDataSet other;
    other.SetRemoteServer(&Server);
    other.SetProviderName("PRowsProv");
    other.SetCommandText("select id, name from p_rows where id > 1");
    other.Open();
    EXPECT_EQ(other.RecordCount(), 2);
    EXPECT_EQ(Qry.EliteSQLText().left(20), "select r.id, r.name,");
    other.Close();
    other.SetCommandText("delete from p_rows returning id");
    EXPECT_TRUE(ErrorOf([&] { other.Open(); }).contains("read-only transaction"));
    EXPECT_EQ(Value("select count(*) from p_rows"), "3");
    Prov.CommandTextAllowed = [] { return false; };
    EXPECT_TRUE(ErrorOf([&] { other.Open(); }).contains("before log-in"));
    Prov.CommandTextAllowed = {};
    Prov.Options &= ~poAllowCommandText;
    EXPECT_TRUE(ErrorOf([&] { other.Open(); }).contains("does not accept a command text"));
}

TEST_F(DataSetProviderTest, WithoutKeyFlagsThePrimaryKeyFindsTheRowAndATableWithoutOneIsRefused)
{
    Cds.Open();
    Prov.UpdateMode = TUpdateMode::upWhereKeyOnly;
    Set(3, "note", Variant(QStringLiteral("к")));
    EXPECT_EQ(Apply(), 0) << LastError.toStdString();
    EXPECT_TRUE(Statements.front().endsWith("where \"id\" = $2 returning \"id\", \"name\", \"amount\", \"d\", \"ts\", "
                                            "\"kind_id\", \"code\", \"note\""))
        << Statements.front().toStdString();

    Sql("create table p_nokey (a int4, b text)");
    Sql("insert into p_nokey values (1, 'x'), (1, 'y')");
    TOrmelQuery q;
    q.SetConnection(&Conn);
    q.SetSQL("select a, b from p_nokey");
    TDataSetProvider p(&q);
    p.SetName("NoKeyProv");
    p.UpdateMode = TUpdateMode::upWhereKeyOnly;
    Server.Register(p);
    TClientDataSet c;
    c.SetRemoteServer(&Server);
    c.SetProviderName("NoKeyProv");
    c.Open();
    c.Edit();
    c.FieldByName("b").SetValue(Variant(QStringLiteral("z")));
    c.Post();
    QString message;
    c.OnReconcileError
        = [&](TClientDataSet&, const EReconcileError& e, TUpdateKind, TReconcileAction&) { message = e.Message(); };
    EXPECT_EQ(c.ApplyUpdates(0), 1);
    EXPECT_TRUE(message.contains("has no key")) << message.toStdString();
    EXPECT_EQ(Value("select string_agg(b, ',' order by b) from p_nokey"), "x,y");
}

} // namespace

namespace {

// A detail query nested in its master's rows: read per master row with the master's field as its
// parameter, its changes written after their master record.
TEST_F(DataSetProviderTest, NestedDetailRowsAreReadAndWrittenWithTheirMaster)
{
    TOrmelQuery master, detail;
    master.SetConnection(&Conn);
    master.SetSQL("select id, label from p_kind order by id");
    detail.SetConnection(&Conn);
    detail.SetSQL("select id, name, kind_id from p_rows where kind_id = :id order by id");
    detail.ParamByName("id").SetDataType(TFieldType::ftInteger);
    TDataSetProvider p(&master);
    p.SetName("PKindProv");
    p.AddDetail("PRowsDetail", &detail);
    Server.Register(p);
    TClientDataSet kinds, rows;
    kinds.SetRemoteServer(&Server);
    kinds.SetProviderName("PKindProv");
    kinds.Open();
    ASSERT_EQ(kinds.RecordCount(), 2);
    rows.SetDataSetField(&kinds.FieldByName("PRowsDetail"));
    EXPECT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rows.FieldByName("name").AsString(), "Склад №1");
    kinds.Next();
    EXPECT_EQ(rows.FieldByName("name").AsString(), "Гараж");
    rows.Edit();
    rows.FieldByName("name").SetValue(Variant(QStringLiteral("Гараж (деталь)")));
    rows.Post();
    kinds.Edit();
    kinds.FieldByName("label").SetValue(Variant(QStringLiteral("Офис 2")));
    kinds.Post();
    EXPECT_EQ(Apply2(kinds), 0) << LastError.toStdString();
    EXPECT_EQ(Value("select name from p_rows where id = 2"), "Гараж (деталь)");
    EXPECT_EQ(Value("select label from p_kind where id = 2"), "Офис 2");
}

} // namespace

namespace {

// A provider that writes its new rows together: one statement for as many rows as a statement takes,
// each client record given back its own row (generated id, default, trigger's value), the order of
// the changes kept around a modify, and a refused row ending the whole apply with nothing written.
// New rows written together go to the table the owner names for them, each client record taking back
// its row from there; a change of an existing row still goes to the update table.
TEST_F(DataSetProviderTest, ABatchingProviderWritesItsNewRowsToTheTableItIsGiven)
{
    Sql("create table p_rows_wait (like p_rows including defaults)");
    Prov.BatchInserts = true;
    int asked = 0;
    Prov.Events.BatchInsertTable = [&](TDataSetProvider&) {
        ++asked;
        return QStringLiteral("p_rows_wait");
    };
    Cds.Open();
    for (int i = 1; i <= 3; ++i) {
        Cds.Append();
        Cds.FieldByName("name").SetValue(Variant(QStringLiteral("Ряд %1").arg(i)));
        Cds.Post();
    }
    Set(2, "name", Variant(QStringLiteral("Гараж 2")));
    ASSERT_EQ(Apply(), 0) << LastError.toStdString();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Value("select string_agg(name || ':' || code, ',' order by id) from p_rows_wait"), "Ряд 1:НОВ,Ряд 2:НОВ,Ряд 3:НОВ");
    EXPECT_EQ(Value("select count(*) from p_rows"), "3");
    EXPECT_EQ(Row(2), "Гараж 2||||2|B|X");
    // the records hold the ids the waiting table gave them
    QStringList ids;
    for (Cds.First(); !Cds.Eof(); Cds.Next())
        if (Cds.FieldByName("id").AsInteger() > 3)
            ids << Cds.FieldByName("id").AsString();
    EXPECT_EQ(ids.join(QLatin1Char(',')).toStdString(), Value("select string_agg(id::text, ',' order by id) from p_rows_wait"));
}

// New rows that bring their keys, written to a table of their own whose columns take the values as
// they are sent, are copied in binary and read back by their keys: the table holds what the insert
// would have written (the numbers rounded to the column's scale, the default where no row gives the
// column), each client record its own row. A row the table refuses leaves nothing; a column some rows
// leave to its default goes by the insert, which writes the default there.
TEST_F(DataSetProviderTest, NewRowsWithTheirKeysAreCopiedToTheirTableAsTheInsertWritesThem)
{
    Sql("create table p_wait (id int4 primary key, name varchar(50) not null check (name <> 'плохо'), amount numeric(18,2), "
        "d date, ts timestamp(3), kind_id int4, code varchar(10) default 'НОВ', note text)");
    Prov.BatchInserts = true;
    Prov.Events.BatchInsertTable = [](TDataSetProvider&) { return QStringLiteral("p_wait"); };
    const QString odd[] = {QStringLiteral("а\"б\t"), QStringLiteral("в\\г"), QStringLiteral("{д,е}"), QStringLiteral("NULL"),
        QStringLiteral(" пробел "), QStringLiteral("\\.")};
    auto add = [&](int AFrom, int ATo, bool ACodes = false, int ABad = 0) {
        for (int i = AFrom; i <= ATo; ++i) {
            Cds.Append();
            Cds.FieldByName("id").SetValue(Variant(int32_t(1000 + i)));
            Cds.FieldByName("name").SetValue(Variant(i == ABad ? QStringLiteral("плохо")
                    : i % 100 < 6                              ? odd[i % 100] + QString::number(i)
                                                               : QStringLiteral("Ряд %1").arg(i)));
            Cds.FieldByName("amount").SetValue(Variant(Decimal((Int128(i) * 1000 + 5) * (i % 2 ? 1 : -1), 3)));
            if (i % 4 == 0) // the others stay empty
                Cds.FieldByName("d").SetValue(Variant(TDateTime::EncodeDate(2024, 1 + i % 12, 1 + i % 28)));
            Cds.FieldByName("ts").SetValue(Variant(TDateTime::EncodeDateTime(2024, 3, 1, 10, 20, 30, i % 1000)));
            Cds.FieldByName("kind_id").SetValue(Variant(int32_t(i % 3)));
            if (ACodes && i % 2)
                Cds.FieldByName("code").SetValue(Variant(QStringLiteral("K%1").arg(i)));
            Cds.Post();
        }
    };
    auto kinds = [&] {
        QStringList k;
        for (const QString& st : Statements)
            k << st.section(QLatin1Char(' '), 0, 0);
        return k;
    };
    Cds.Open();
    add(1, 2100);
    Statements.clear();
    ASSERT_EQ(Apply(), 0) << LastError.toStdString();
    EXPECT_EQ(kinds(), (QStringList {"copy", "select"}));
    EXPECT_EQ(Value("select count(*) from p_wait"), "2100");
    EXPECT_EQ(Value("select concat_ws('|', name, amount, d, ts, kind_id, code, note) from p_wait where id = 1001"),
        "в\\г1|1.01|2024-03-01 10:20:30.001|1|НОВ");
    EXPECT_EQ(Value("select concat_ws('|', name, amount, d, ts, kind_id, code) from p_wait where id = 1100"),
        "а\"б\t100|-100.01|2024-05-17|2024-03-01 10:20:30.1|1|НОВ");
    EXPECT_EQ(Value("select count(*) from p_wait where name <> 'Ряд ' || (id - 1000) and (id - 1000) % 100 >= 6 "
                    "or amount <> round(((id - 1000) * 1000 + 5) / 1000.0, 2) * case when id % 2 = 1 then 1 else -1 end "
                    "or (d is null) <> ((id - 1000) % 4 <> 0) or code <> 'НОВ' or note is not null"),
        "0");
    // each record holds the row as stored: the rounded amount, the default code
    int wrong = 0;
    for (Cds.First(); !Cds.Eof(); Cds.Next()) {
        const int i = Cds.FieldByName("id").AsInteger() - 1000;
        if (i > 0
            && (Cds.FieldByName("code").AsString() != QStringLiteral("НОВ")
                || !(Cds.FieldByName("amount").Value().AsDecimal() == Decimal((Int128(i) * 100 + 1) * (i % 2 ? 1 : -1), 2))))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(Cds.ChangeCount(), 0);

    // a refused row: the table's message, nothing of the batch written
    Cds.Close();
    Cds.Open();
    add(3001, 3500, false, 3333);
    Statements.clear();
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(kinds(), QStringList {"copy"});
    EXPECT_TRUE(LastError.contains("p_wait_name_check")) << LastError.toStdString();
    EXPECT_EQ(Value("select count(*) from p_wait"), "2100");
    EXPECT_FALSE(Conn.SqlConnection().InTransaction());

    // half the rows give a code: the others take the default by the insert
    Cds.CancelUpdates();
    add(4001, 4010, true);
    Statements.clear();
    ASSERT_EQ(Apply(), 0) << LastError.toStdString();
    EXPECT_EQ(kinds(), QStringList {"insert"});
    EXPECT_EQ(Value("select string_agg(code, ',' order by id) from p_wait where id > 5000"),
        "K4001,НОВ,K4003,НОВ,K4005,НОВ,K4007,НОВ,K4009,НОВ");
}

TEST_F(DataSetProviderTest, ABatchingProviderWritesItsNewRowsTogetherInTheirOrder)
{
    Prov.BatchInserts = true;
    Cds.Open();
    auto add = [&](int AFrom, int ATo) {
        for (int i = AFrom; i <= ATo; ++i) {
            Cds.Append();
            Cds.FieldByName("name").SetValue(Variant(QStringLiteral("Ряд %1").arg(i)));
            Cds.FieldByName("note").SetValue(Variant(QStringLiteral("заметка %1").arg(i)));
            if (i % 3 == 0) // the others take the column's default
                Cds.FieldByName("code").SetValue(Variant(QStringLiteral("K%1").arg(i)));
            if (i % 5 == 0)
                Cds.FieldByName("amount").SetValue(Variant(double(i)));
            Cds.Post();
        }
    };
    add(1, 1500);
    Set(2, "name", Variant(QStringLiteral("Гараж 2"))); // between the new rows of the change log
    add(1501, 2100);
    Statements.clear();
    ASSERT_EQ(Apply(), 0) << LastError.toStdString();
    QStringList kinds;
    for (const QString& s : Statements)
        kinds << s.section(QLatin1Char(' '), 0, 0);
    // the 1 500 rows before the modify in one statement, the 600 after it in another
    EXPECT_EQ(kinds, (QStringList {"insert", "update", "insert"}));
    EXPECT_EQ(Value("select count(*) from p_rows"), "2103");
    EXPECT_EQ(Value("select count(*) from p_rows where id > 3 and name <> 'Ряд ' || (id - 3)"), "0");
    EXPECT_EQ(Row(2), "Гараж 2||||2|B|X");
    EXPECT_EQ(Row(3 + 7), "Ряд 7|||||НОВ|ЗАМЕТКА 7");
    EXPECT_EQ(Row(3 + 1950), "Ряд 1950|1950.0000||||K1950|ЗАМЕТКА 1950");
    EXPECT_EQ(Cds.ChangeCount(), 0);
    // every client record holds its own row
    int wrong = 0;
    for (Cds.First(); !Cds.Eof(); Cds.Next()) {
        const int id = Cds.FieldByName("id").AsInteger();
        if (id <= 3)
            continue;
        const int i = id - 3;
        if (Cds.FieldByName("name").AsString() != QStringLiteral("Ряд %1").arg(i)
            || Cds.FieldByName("note").AsString() != QStringLiteral("ЗАМЕТКА %1").arg(i)
            || Cds.FieldByName("code").AsString() != (i % 3 == 0 ? QStringLiteral("K%1").arg(i) : QStringLiteral("НОВ")))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);

    // one refused row of a batch: the database's message, and nothing of the apply stays
    Cds.Close();
    Cds.Open();
    add(3001, 3010);
    Cds.Append();
    Cds.FieldByName("name").SetValue(Variant(QStringLiteral("плохо")));
    Cds.Post();
    add(3011, 3020);
    Set(1, "name", Variant(QStringLiteral("Склад №7")));
    EXPECT_EQ(Apply(), 1);
    EXPECT_TRUE(LastError.contains("p_rows_name_check")) << LastError.toStdString();
    EXPECT_EQ(Value("select count(*) from p_rows"), "2103");
    EXPECT_EQ(Row(1), "Склад №1|10.5000|2024-03-01|2024-03-01 10:20:30.123|1|A|-");
    EXPECT_FALSE(Conn.SqlConnection().InTransaction());
}

// New rows with a column of bytes cannot go as arrays of text: they go in statements of at most 1 000
// rows, in their order, each record given back its own row, the bytes as they were; a row refused in
// a later statement takes back the earlier statements' rows too.
TEST_F(DataSetProviderTest, ABatchingProviderSendsRowsOfBytesInStatementsOfAThousand)
{
    Sql("alter table p_rows add column data bytea");
    Qry.SetSQL(QStringLiteral("select r.id, r.name, r.code, r.note, r.data from p_rows r order by r.id"));
    Prov.BatchInserts = true;
    auto bytes = [](int i) { return QByteArray("\x00\\{\"}", 5) + QByteArray::number(i); };
    auto add = [&](int AFrom, int ATo, int ABad = 0) {
        for (int i = AFrom; i <= ATo; ++i) {
            Cds.Append();
            Cds.FieldByName("name").SetValue(Variant(i == ABad ? QStringLiteral("плохо") : QStringLiteral("Ряд %1").arg(i)));
            Cds.FieldByName("note").SetValue(Variant(QStringLiteral("заметка %1").arg(i)));
            Cds.FieldByName("data").SetAsBytes(bytes(i));
            Cds.Post();
        }
    };
    Cds.Open();
    add(1, 2100);
    Statements.clear();
    ASSERT_EQ(Apply(), 0) << LastError.toStdString();
    ASSERT_EQ(Statements.size(), 3);
    for (const QString& st : Statements)
        EXPECT_TRUE(st.startsWith("insert")) << st.left(200).toStdString();
    EXPECT_EQ(Value("select count(*) from p_rows where id > 3 and name = 'Ряд ' || (id - 3) and note = 'ЗАМЕТКА ' || (id - 3) "
                    "and code = 'НОВ' and data = '\\x005c7b227d'::bytea || convert_to((id - 3)::text, 'UTF8')"),
        "2100");
    int wrong = 0;
    for (Cds.First(); !Cds.Eof(); Cds.Next()) {
        const int i = Cds.FieldByName("id").AsInteger() - 3;
        if (i > 0
            && (Cds.FieldByName("note").AsString() != QStringLiteral("ЗАМЕТКА %1").arg(i)
                || Cds.FieldByName("data").AsBytes() != bytes(i)))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(Cds.ChangeCount(), 0);

    // the second statement's row refused: the first statement's 1 000 rows do not stay
    Cds.Close();
    Cds.Open();
    add(3001, 4500, 4200);
    Statements.clear();
    EXPECT_EQ(Apply(), 1);
    EXPECT_EQ(Statements.size(), 2);
    EXPECT_TRUE(LastError.contains(QStringLiteral("p_rows_name_check"))) << LastError.toStdString();
    EXPECT_EQ(Value("select count(*) from p_rows"), "2103");
    EXPECT_FALSE(Conn.SqlConnection().InTransaction());
}

// New rows that all fill the same columns (a column without a default may stay empty in some) go in
// one statement whatever their number, each value as written one by one: texts with the array form's
// own characters, numbers, dates and times, the database's own values given back in their places. A
// refused row ends the apply as the statement of rows does, with nothing written.
TEST_F(DataSetProviderTest, ABatchingProviderSendsRowsOfTheSameColumnsInOneStatement)
{
    Prov.BatchInserts = true;
    Cds.Open();
    const QString odd[] = {QStringLiteral("а\"б"), QStringLiteral("в\\г"), QStringLiteral("{д,е}"), QStringLiteral("NULL"),
        QStringLiteral(" пробел "), QStringLiteral("(ж)'з'")};
    auto add = [&](int AFrom, int ATo) {
        for (int i = AFrom; i <= ATo; ++i) {
            Cds.Append();
            Cds.FieldByName("name").SetValue(
                Variant(i % 100 < 6 ? odd[i % 100] + QString::number(i) : QStringLiteral("Ряд %1").arg(i)));
            Cds.FieldByName("note").SetValue(Variant(QStringLiteral("заметка %1").arg(i)));
            Cds.FieldByName("code").SetValue(Variant(QStringLiteral("K%1").arg(i % 1000)));
            Cds.FieldByName("amount").SetValue(Variant(double(i) + 0.125));
            Cds.FieldByName("kind_id").SetValue(Variant(int32_t(1 + i % 2)));
            if (i % 4 == 0) // no default: the others stay empty
                Cds.FieldByName("d").SetValue(Variant(TDateTime::EncodeDate(2024, 1 + i % 12, 1 + i % 28)));
            Cds.FieldByName("ts").SetValue(Variant(TDateTime::EncodeDateTime(2024, 3, 1, 10, 20, 30, 123)));
            Cds.Post();
        }
    };
    add(1, 2100);
    Statements.clear();
    ASSERT_EQ(Apply(), 0) << LastError.toStdString();
    ASSERT_EQ(Statements.size(), 1);
    EXPECT_TRUE(Statements.front().startsWith("insert")) << Statements.front().left(200).toStdString();
    EXPECT_EQ(Value("select count(*) from p_rows"), "2103");
    EXPECT_EQ(Row(3 + 1), QStringLiteral("в\\г1|1.1250||2024-03-01 10:20:30.123|2|K1|ЗАМЕТКА 1").toStdString());
    EXPECT_EQ(Row(3 + 203), QStringLiteral("NULL203|203.1250||2024-03-01 10:20:30.123|2|K203|ЗАМЕТКА 203").toStdString());
    EXPECT_EQ(Row(3 + 1652), "Ряд 1652|1652.1250|2024-09-01|2024-03-01 10:20:30.123|1|K652|ЗАМЕТКА 1652");
    EXPECT_EQ(Value("select count(*) from p_rows where id > 3 and (d is null) <> ((id - 3) % 4 <> 0)"), "0");
    QStringList names;
    for (int i = 1; i <= 2100; ++i)
        names << (i % 100 < 6 ? odd[i % 100] + QString::number(i) : QStringLiteral("Ряд %1").arg(i));
    EXPECT_EQ(
        Value("select string_agg(name, '|' order by id) from p_rows where id > 3"), names.join(QLatin1Char('|')).toStdString());
    int wrong = 0;
    // every client record holds its own row, with the trigger's text
    for (Cds.First(); !Cds.Eof(); Cds.Next()) {
        const int i = Cds.FieldByName("id").AsInteger() - 3;
        if (i > 0 && Cds.FieldByName("note").AsString() != QStringLiteral("ЗАМЕТКА %1").arg(i))
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(Cds.ChangeCount(), 0);

    // a row the table's check refuses; a row of a kind that does not exist
    const std::pair<QString, int32_t> refused[] = {{QStringLiteral("плохо"), 1}, {QStringLiteral("хорошо"), 99}};
    for (const auto& [bad, kind] : refused) {
        Cds.Close();
        Cds.Open();
        add(3001, 3010);
        Cds.Append();
        Cds.FieldByName("name").SetValue(Variant(bad));
        Cds.FieldByName("note").SetValue(Variant(QStringLiteral("x")));
        Cds.FieldByName("code").SetValue(Variant(QStringLiteral("x")));
        Cds.FieldByName("amount").SetValue(Variant(1.0));
        Cds.FieldByName("kind_id").SetValue(Variant(kind));
        Cds.FieldByName("ts").SetValue(Variant(TDateTime::EncodeDateTime(2024, 3, 1, 10, 0)));
        Cds.Post();
        add(3011, 3020);
        Statements.clear();
        EXPECT_EQ(Apply(), 1);
        EXPECT_EQ(Statements.size(), 1);
        EXPECT_TRUE(LastError.contains(kind == 99 ? QStringLiteral("p_rows_kind_id_fkey") : QStringLiteral("p_rows_name_check")))
            << LastError.toStdString();
        EXPECT_EQ(Value("select count(*) from p_rows"), "2103");
    }
}

} // namespace

// New rows of a table that writes what it is sent: only the key and what the database set (defaults,
// values its columns round) are read back, and the answer carries only what differs from what the
// client sent; each record still ends as its row is.
TEST_F(DataSetProviderTest, NewRowsReadBackOnlyWhatTheDatabaseSet)
{
    Sql("create table p_plain (id serial primary key, name varchar(20), code varchar(10) default 'НОВ', ts timestamp(0), "
        "t3 timestamp(3), amount numeric(12,2), note text, n int4 generated by default as identity)");
    Qry.SetSQL(QStringLiteral("select p.id, p.name, p.code, p.ts, p.t3, p.amount, p.note, p.n from p_plain p order by p.id"));
    Prov.BatchInserts = true;
    const TDateTime at = TDateTime::EncodeDateTime(2024, 3, 1, 10, 20, 30, 123);
    struct TCase {
        const char* What;
        bool SetTs, SetCode;
        const char* Returning; // the columns read back
        const char* Ts; // the row's and the record's ts
        bool TsOnLastOnly = false; // the rows before the last leave ts empty
    } cases[] = {
        {"every value kept as sent, the default's column left empty", false, false, "returning \"id\", \"code\", \"n\"", ""},
        {"every column given but the identity", false, true, "returning \"id\", \"n\"", ""},
        {"a time the column rounds to the second", true, true, "returning \"id\", \"ts\", \"n\"", "2024-03-01 10:20:30"},
        {"only the last row's time rounded", true, true, "returning \"id\", \"ts\", \"n\"", "", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        Sql("truncate p_plain restart identity");
        Cds.Close();
        Cds.Open();
        for (int i = 1; i <= 3; ++i) {
            Cds.Append();
            Cds.FieldByName("name").SetValue(Variant(QStringLiteral("Ряд %1").arg(i)));
            Cds.FieldByName("t3").SetValue(Variant(at));
            Cds.FieldByName("amount").SetValue(Variant(Currency::FromUnits(12500 * i))); // 1.25 each
            Cds.FieldByName("note").SetValue(Variant(QStringLiteral(" заметка ")));
            if (c.SetCode)
                Cds.FieldByName("code").SetValue(Variant(QStringLiteral("K%1").arg(i)));
            if (c.SetTs && (!c.TsOnLastOnly || i == 3))
                Cds.FieldByName("ts").SetValue(Variant(at));
            Cds.Post();
        }
        // the answer itself: per record, only the values the client does not hold yet
        int32_t errors = 0;
        Variant owner;
        Statements.clear();
        const auto answer = UnpackUpdateErrors(Prov.ApplyUpdates(Cds.DeltaVariant(), 0, errors, owner));
        ASSERT_EQ(errors, 0);
        ASSERT_EQ(Statements.size(), 1);
        EXPECT_TRUE(Statements.front().endsWith(QLatin1String(c.Returning))) << Statements.front().toStdString();
        ASSERT_EQ(answer.size(), 3u);
        int timed = 0;
        for (const TUpdateError& e : answer) {
            ASSERT_EQ(e.CurValues.size(), 8u);
            EXPECT_FALSE(e.CurValues[0].IsEmpty()); // the id the table gave
            EXPECT_FALSE(e.CurValues[7].IsEmpty()); // the identity's number
            for (size_t f : {1, 4, 5, 6}) // as sent
                EXPECT_TRUE(e.CurValues[f].IsEmpty()) << f;
            EXPECT_EQ(e.CurValues[2].IsEmpty(), c.SetCode); // the default, where the client left it
            // rounded, or null as held
            if (e.CurValues[3].Type() == VarType::DateTime)
                ++timed;
            else
                EXPECT_EQ(e.CurValues[3].Type(), VarType::Null);
        }
        EXPECT_EQ(timed, !c.SetTs ? 0 : c.TsOnLastOnly ? 1 : 3);
        // through the client: the records hold their rows
        Sql("truncate p_plain restart identity");
        ASSERT_EQ(Apply(), 0) << LastError.toStdString();
        EXPECT_EQ(Cds.ChangeCount(), 0);
        for (int i = 1; i <= 3; ++i) {
            Go(i);
            EXPECT_EQ(Cds.FieldByName("code").AsString(), c.SetCode ? QStringLiteral("K%1").arg(i) : QStringLiteral("НОВ"));
            const bool timedRow = c.SetTs && (!c.TsOnLastOnly || i == 3);
            EXPECT_EQ(Cds.FieldByName("ts").IsNull(), !timedRow);
            if (timedRow) {
                EXPECT_EQ(Cds.FieldByName("ts").AsDateTime(), TDateTime::EncodeDateTime(2024, 3, 1, 10, 20, 30, 0));
            }
            EXPECT_EQ(Cds.FieldByName("name").AsString(), QStringLiteral("Ряд %1").arg(i));
            EXPECT_EQ(Cds.FieldByName("note").AsString(), QStringLiteral(" заметка "));
            EXPECT_EQ(Cds.FieldByName("n").AsInteger(), i);
        }
        EXPECT_EQ(Value("select concat_ws('|', id, name, code, ts, t3, amount, note) from p_plain where id = 1"),
            std::string("1|Ряд 1|") + (c.SetCode ? "K1" : "НОВ") + (c.SetTs && !c.TsOnLastOnly ? "|" + std::string(c.Ts) : "")
                + "|2024-03-01 10:20:30.123|1.25| заметка ");
    }
}

// In a batch where some new rows give the identity's or the defaulted column's value and others leave
// it empty, the empty ones take the database's value and the others keep theirs, in the table and in
// the client's records.
TEST_F(DataSetProviderTest, NewRowsLeavingAColumnEmptyTakeItsIdentityOrDefault)
{
    Sql("create table p_plain (id int4 primary key, name varchar(20), code varchar(10) default 'НОВ', "
        "n int4 generated by default as identity)");
    Qry.SetSQL(QStringLiteral("select p.id, p.name, p.code, p.n from p_plain p order by p.id"));
    Prov.BatchInserts = true;
    Cds.Open();
    for (int i = 1; i <= 4; ++i) {
        Cds.Append();
        Cds.FieldByName("id").SetValue(Variant(int32_t(i)));
        Cds.FieldByName("name").SetValue(Variant(QStringLiteral("Ряд %1").arg(i)));
        if (i % 2 == 0) { // the even rows give both
            Cds.FieldByName("code").SetValue(Variant(QStringLiteral("K%1").arg(i)));
            Cds.FieldByName("n").SetValue(Variant(int32_t(100 * i)));
        }
        Cds.Post();
    }
    ASSERT_EQ(Apply(), 0) << LastError.toStdString();
    EXPECT_EQ(Value("select string_agg(concat_ws('|', id, code, n), ' ' order by id) from p_plain"),
        std::string("1|НОВ|1 2|K2|200 3|НОВ|2 4|K4|400"));
    const int32_t n[] = {1, 200, 2, 400};
    for (int i = 1; i <= 4; ++i) {
        Go(i);
        EXPECT_EQ(Cds.FieldByName("n").AsInteger(), n[i - 1]) << i;
        EXPECT_EQ(Cds.FieldByName("code").AsString(), i % 2 ? QStringLiteral("НОВ") : QStringLiteral("K%1").arg(i)) << i;
    }
}

// A handler's values (an id from the generator, a stamp) are new to the client though the database
// writes them as given: the records take them, one by one and in a batch, and an edit of a record
// afterwards finds its row.
TEST_F(DataSetProviderTest, ValuesAHandlerWritesReachTheClient)
{
    Sql("create table p_plain (id int4 primary key, name varchar(20), code varchar(10))");
    Sql("create sequence p_plain_gen start 500");
    Qry.SetSQL(QStringLiteral("select p.id, p.name, p.code from p_plain p order by p.id"));
    Prov.Events.BeforeUpdateRecord = [&](TDataSetProvider&, IProviderDataSet&, TDeltaDataSet& delta, TUpdateKind kind, bool&) {
        if (kind != ukInsert)
            return;
        delta.Edit();
        delta.FieldByName("id").SetValue(Variant(int32_t(std::stoi(Value("select nextval('p_plain_gen')")))));
        delta.FieldByName("code").SetValue(Variant(QStringLiteral("обр")));
        delta.Post();
    };
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "in a batch" : "one by one");
        Prov.BatchInserts = batch;
        Cds.Close();
        Cds.Open();
        for (int i = 1; i <= 3; ++i) {
            Cds.Append();
            Cds.FieldByName("name").SetValue(Variant(QStringLiteral("Ряд %1").arg(i)));
            Cds.Post();
        }
        ASSERT_EQ(Apply(), 0) << LastError.toStdString();
        QStringList held;
        for (Cds.First(); !Cds.Eof(); Cds.Next())
            held << Cds.FieldByName("id").AsString() + QLatin1Char(':') + Cds.FieldByName("name").AsString() + QLatin1Char(':')
                    + Cds.FieldByName("code").AsString();
        EXPECT_EQ(held.join(QLatin1Char(',')).toStdString(),
            Value("select string_agg(concat_ws(':', id, name, code), ',' order by id) from p_plain"));
        Cds.Last();
        Cds.Edit();
        Cds.FieldByName("name").SetValue(Variant(QStringLiteral("Изменен")));
        Cds.Post();
        ASSERT_EQ(Apply(), 0) << LastError.toStdString();
        EXPECT_EQ(Value("select name from p_plain order by id desc limit 1"), "Изменен");
        Sql("delete from p_plain");
    }
}

// A batch sends its columns as binary arrays: the rows it writes must be the rows the statements one
// by one write, value for value (extremes, nulls, quotes and backslashes, dates before 2000).
TEST_F(DataSetProviderTest, ABatchWritesEachKindOfValueAsOneRowAtATimeWritesIt)
{
    Sql("create table p_kinds (id int4 primary key, s int2, i8 int8, m numeric(15,2), f float8, b bool, d date, "
        "ts timestamp(3), tm time, v varchar(8), c char(3), t text)");
    Qry.SetSQL(QStringLiteral("select id, s, i8, m, f, b, d, ts, tm, v, c, t from p_kinds order by id"));
    const Variant null = Variant::Null();
    const std::vector<std::vector<Variant>> rows = {
        {int32_t(1), int32_t(-32768), int64_t(INT64_MIN + 1), Currency::FromUnits(25007500), 1e308, true,
            TDateTime::EncodeDate(1812, 9, 7), TDateTime::EncodeDateTime(1999, 12, 31, 23, 59, 59, 999),
            TDateTime::EncodeDateTime(1899, 12, 30, 23, 59, 59, 999), QStringLiteral("a\"b\\c"), QStringLiteral("AB"),
            QStringLiteral("{x,NULL}")},
        {int32_t(2), null, null, null, null, null, null, null, null, null, null, null},
        {int32_t(3), int32_t(32767), int64_t(INT64_MAX), Currency::FromUnits(-1500000), -0.1, false,
            TDateTime::EncodeDate(2000, 1, 1), TDateTime::EncodeDateTime(1899, 12, 29, 6, 0, 0, 1),
            TDateTime::EncodeDateTime(1950, 1, 1, 0, 0), QStringLiteral("ёЁ№\t "), QStringLiteral("Z"),
            QStringLiteral("'); drop table p_kinds; --")},
        {int32_t(4), int32_t(0), int64_t(1) << 40, Currency::FromUnits(1), 5e-324, true, TDateTime::EncodeDate(1, 1, 1),
            TDateTime::EncodeDateTime(9999, 12, 31, 0, 0), TDateTime::EncodeDateTime(1899, 12, 30, 0, 0), QStringLiteral("NULL"),
            QStringLiteral("   "), QString::fromUtf16(u"\U0001F600\r\n")},
    };
    const auto write = [&](bool batch, const std::vector<std::vector<Variant>>& values) {
        Prov.BatchInserts = batch;
        Cds.Close();
        Cds.Open();
        for (const std::vector<Variant>& row : values) {
            Cds.Append();
            for (int i = 0; i < int(row.size()); ++i)
                Cds.Fields()[i]->SetValue(row[size_t(i)]);
            Cds.Post();
        }
        Statements.clear();
        return Apply();
    };
    const std::string all = "select string_agg(concat_ws('|', id, s, i8, m, f, b, d, ts, tm, quote_nullable(v), "
                            "quote_nullable(c), quote_nullable(t)), E'\\n' order by id) from p_kinds";
    ASSERT_EQ(write(false, rows), 0) << LastError.toStdString();
    const std::string oneByOne = Value(all);
    Sql("delete from p_kinds");
    ASSERT_EQ(write(true, rows), 0) << LastError.toStdString();
    EXPECT_EQ(Statements.size(), 1);
    EXPECT_TRUE(Statements.value(0).contains("unnest")) << Statements.value(0).toStdString();
    EXPECT_TRUE(Statements.value(0).contains("as text[]")); // the texts went as texts, not parsed as the column's type
    EXPECT_EQ(Value(all), oneByOne);
}
