// The dataset definition checker over a real database: queries, a stored procedure and a client
// dataset through a provider compared with their reference copies, line by line.
#include "shared/OrmelFetcher.h"
#include "OrmelDbFixture.h"
#include "db/DataSetProvider.h"

using namespace ormel;
using namespace ormel::db;
using namespace ormel::shared;

namespace {

// Sets up three objects to check: a query, a client dataset fed by a second query through a
// provider, and a stored procedure. Each has a reference to compare with, and tests let one side
// drift from the other. Reset brings both sides back in line.
class OrmelFetcherTest : public OrmelDbTest {
public:
    void SetUp() override
    {
        // The base opens the raw connection and sets the parameters of Conn, so it must come
        // before Sql and Conn.Open.
        OrmelDbTest::SetUp();
        Sql("create table f_rows (id int4 primary key, name varchar(40), amount numeric(12,2))");
        Sql("insert into f_rows values (1, 'Склад', 10.50)");
        // The second parameter is int8. Declaring it as ftInteger on the client side is the one
        // drift that the fixture starts with.
        Sql("create function f_proc(v_id int4, v_total int8) returns void language sql as $$ select 1 $$");
        Conn.Open();
        Qry.SetName(QStringLiteral("RowsQry"));
        Qry.SetConnection(&Conn);
        PQry.SetName(QStringLiteral("RowsPQry"));
        PQry.SetConnection(&Conn);
        Prov.SetName(QStringLiteral("RowsProv"));
        Server.Register(Prov);
        Cds.SetName(QStringLiteral("RowsCDS"));
        Cds.SetRemoteServer(&Server);
        Cds.SetProviderName(QStringLiteral("RowsProv"));
        Proc.SetName(QStringLiteral("ProcSP"));
        Proc.SetConnection(&Conn);
        Proc.SetStoredProcName(QStringLiteral("f_proc"));
        Fetcher.UI.ShowMessage = [this](const QString& t) { Shown << t; };
        Reset(TFieldType::ftInteger);
    }
    // The definitions as the database has them, but the procedure's second parameter of ATotal.
    void Reset(TFieldType ATotal)
    {
        // The query is closed, given its text again and reopened, so its fields come afresh from
        // the table and a size changed by an earlier case does not last.
        Qry.Close();
        Qry.SetSQLPostgres(QStringLiteral("select id, name, amount from f_rows where id >= :ID"));
        Qry.ParamByName(QStringLiteral("ID")).SetAsInteger(0);
        Qry.Open();
        Cds.Close();
        PQry.SetSQLPostgres(QStringLiteral("select id, name from f_rows where id >= :ID"));
        // the provider's query declares its parameter's type: a value sent declares none
        PQry.ParamByName(QStringLiteral("ID")).SetDataType(TFieldType::ftInteger);
        // Clearing drops an extra parameter or a changed scale left by an earlier case before the
        // one expected parameter is made again.
        Cds.Params().Clear();
        Cds.Params().CreateParam(TFieldType::ftInteger, QStringLiteral("ID")).SetValue(Variant(int32_t(0)));
        Cds.Open();
        Proc.Params().Clear();
        // @ID stands for the function's v_id and gives no remark, so the prefixes do not count in
        // the comparison; a different name such as @Key does.
        Proc.Params().CreateParam(TFieldType::ftInteger, QStringLiteral("@ID"));
        Proc.Params().CreateParam(ATotal, QStringLiteral("@Total"));
        Fetcher.CheckOptions.ProtocolOnlyWarning = true;
        Fetcher.FixOptions.FixParamDataType = false;
    }
    // An entry carries either a dataset or a stored procedure, and the other pointer is null.
    std::vector<TFetcherComponent> Components()
    {
        return {{Qry.Name(), &Qry, nullptr}, {Cds.Name(), &Cds, nullptr}, {Proc.Name(), nullptr, &Proc}};
    }
    TOrmelQuery Qry, PQry;
    // The provider keeps a pointer to PQry, so PQry is declared before it and outlives it.
    TDataSetProvider Prov {&PQry};
    TProviderAppServer Server;
    TClientDataSet Cds;
    TOrmelStoredProc Proc;
    QStringList Shown;
    // Declared last and so destroyed first, while the components that its callback points to still
    // exist. The names they are reported under are set in SetUp, after this member is built.
    TOrmelFetcher Fetcher {[this] { return Components(); }};
};

// The remark while @Total is ftInteger; a fix appends one word to it.
const QString kProcTypeLine = QStringLiteral(
    "ProcSP|@Total|НЕВЕРНОЕ ЗНАЧЕНИЕ СВОЙСТВА ПАРАМЕТРА (DataType) [текущее: ftInteger, необходимое: ftLargeint]");

TEST_F(OrmelFetcherTest, WithoutDriftOnlyTheProceduresTypeIsRemarked)
{
    // Blanks around names are ignored and the empty entry has no effect. The procedure is not
    // listed, so its wrong type goes unnoticed in this run.
    Fetcher.SetIncludedComponents({QStringLiteral("  RowsQry"), QStringLiteral("RowsCDS  "), QString()});
    Fetcher.SetActive(true);
    // Setting Active starts one check and drops back to false by itself, so it works as a trigger
    // and not as a lasting state.
    EXPECT_FALSE(Fetcher.Active());
    EXPECT_EQ(Fetcher.Protocol(), QStringList {"Замечания отсутствуют"});
    EXPECT_EQ(Shown, QStringList {"Обработка завершена. Замечания отсутствуют."});

    // An empty list means no restriction: now the procedure is checked too and its type is
    // remarked.
    Fetcher.SetIncludedComponents({});
    Shown.clear();
    Fetcher.DoCheck();
    EXPECT_EQ(Fetcher.Protocol(), QStringList {kProcTypeLine});
    EXPECT_EQ(Shown, QStringList {"Обработка завершена. Результаты обработки находятся в свойстве \"Protocol\"."});
    EXPECT_EQ(Proc.Params()[1].DataType(), TFieldType::ftInteger); // not fixed
    // With fixing on, the remark is still written for the run that corrects it, and the parameter
    // really changes. The run after that finds nothing.
    Fetcher.FixOptions.FixParamDataType = true;
    Fetcher.DoCheck();
    EXPECT_EQ(Fetcher.Protocol(), QStringList {kProcTypeLine + " Исправлено"});
    EXPECT_EQ(Proc.Params()[1].DataType(), TFieldType::ftLargeint);
    Fetcher.DoCheck();
    EXPECT_EQ(Fetcher.Protocol(), QStringList {"Замечания отсутствуют"});
}

TEST_F(OrmelFetcherTest, InformationLinesAndTheExcludedComponents)
{
    Fetcher.CheckOptions.ProtocolOnlyWarning = false;
    // another case and blanks around the name
    Fetcher.SetExcludedComponents({QStringLiteral("  rowscds "), QStringLiteral(" PROCSP")});
    // With the other two excluded, RowsQry is left and gives one line for each of its three
    // fields. The matching parameter gives no line of its own.
    Fetcher.DoCheck();
    EXPECT_EQ(Fetcher.Protocol(),
        (QStringList {"RowsQry|RowsQryid|id|КЛАСС - OK [текущее: TIntegerField, необходимое: TIntegerField]",
            "RowsQry|RowsQryname|name|КЛАСС - OK [текущее: TStringField, необходимое: TStringField]",
            "RowsQry|RowsQryamount|amount|КЛАСС - OK [текущее: TBCDField, необходимое: TBCDField]"}));
    Fetcher.CheckOptions.ProtocolOnlyWarning = true;
    Fetcher.DoCheck();
    EXPECT_EQ(Fetcher.Protocol(), QStringList {"Замечания отсутствуют"});
}

TEST_F(OrmelFetcherTest, TableOfDrifts)
{
    // Drift changes one thing on the fixture and may run checks itself; Lines holds the expected
    // beginnings of the protocol lines after the final check.
    struct TCase {
        const char* What;
        std::function<void(OrmelFetcherTest&)> Drift;
        QStringList Lines;
    };
    const std::vector<TCase> cases = {
        {"a parameter too many on the client dataset gives only the count line",
            [](OrmelFetcherTest& t) { t.Cds.Params().CreateParam(TFieldType::ftString, QStringLiteral("Extra")); },
            {"RowsCDS|НЕВЕРНОЕ ЧИСЛО ПАРАМЕТРОВ [текущее: 2, необходимое: 1]"}},
        {"a parameter of another name ends the check",
            [](OrmelFetcherTest& t) { t.Proc.Params()[0].SetName(QStringLiteral("@Key")); },
            {"ProcSP|@Key|НЕВЕРНОЕ ЗНАЧЕНИЕ СВОЙСТВА ПАРАМЕТРА (Name) [текущее: @Key, необходимое: v_id]"}},
        {"a text parameter of a query is recommended the wide type",
            [](OrmelFetcherTest& t) { t.Qry.ParamByName(QStringLiteral("ID")).SetDataType(TFieldType::ftString); },
            {"RowsQry|ID|РЕКОМЕНДУЕТСЯ ИСПОЛЬЗОВАТЬ ТИП ftWideString вместо ftString"}},
        {"the provider declares a scale: the client dataset's parameter takes it",
            [](OrmelFetcherTest& t) {
                // The difference is made on the provider's side: its scale 2 is the required value
                // and the client's 0 the current one.
                t.PQry.ParamByName(QStringLiteral("ID")).NumericScale = 2;
                t.Fetcher.DoCheck();
                EXPECT_EQ(t.Cds.Params()[0].NumericScale, 2);
                t.Fetcher.DoCheck(); // corrected: no remark the second time
                EXPECT_EQ(t.Fetcher.Protocol(), QStringList {"Замечания отсутствуют"});
                // Set back to 0 because the loop runs one more check after the drift, and that
                // check has to find the difference again.
                t.Cds.Params()[0].NumericScale = 0;
            },
            {"RowsCDS|ID|НЕВЕРНОЕ ЗНАЧЕНИЕ СВОЙСТВА ПАРАМЕТРА (NumericScale) [текущее: 0, необходимое: 2] Исправлено"}},
        {"the scale is not compared without its option",
            [](OrmelFetcherTest& t) {
                // The scale differs here as in the neighbouring cases; just the option is off, so
                // the silence comes from the option.
                t.Fetcher.CheckOptions.SetCheckParamNumericScale(false);
                t.Qry.ParamByName(QStringLiteral("ID")).NumericScale = 3;
            },
            {"Замечания отсутствуют"}},
        {"a scale left unfixed ends the component's check before its fields",
            [](OrmelFetcherTest& t) {
                t.Fetcher.FixOptions.FixParamNumericScale = false;
                t.Qry.ParamByName(QStringLiteral("ID")).NumericScale = 3;
                // A second drift, in a field, that must not be reported: the uncorrected parameter
                // stops this component first, so one line is expected and not two.
                t.Qry.FieldByName(QStringLiteral("name")).SetSize(10);
            },
            {"RowsQry|ID|НЕВЕРНОЕ ЗНАЧЕНИЕ СВОЙСТВА ПАРАМЕТРА (NumericScale) [текущее: 3, необходимое: 0]"}},
        {"a field's size is corrected", [](OrmelFetcherTest& t) { t.Qry.FieldByName(QStringLiteral("name")).SetSize(10); },
            {"RowsQry|RowsQryname|name|НЕВЕРНО ЗАПОЛНЕНО СВОЙСТВО (size) [текущее: 10, необходимое: 40] Исправлено"}},
        {"the corrected size is no remark any more",
            [](OrmelFetcherTest& t) {
                // The check inside the drift corrects 10 to 40, so the loop's check starts from a
                // clean state.
                t.Qry.FieldByName(QStringLiteral("name")).SetSize(10);
                t.Fetcher.DoCheck();
                EXPECT_EQ(t.Qry.FieldByName(QStringLiteral("name")).Size(), 40);
            },
            {"Замечания отсутствуют"}},
        {"a field of another type",
            [](OrmelFetcherTest& t) {
                // The provider's query now yields int8 while the open client dataset still has
                // int4 fields. Both the field object and its definition are remarked, and the line
                // for the definition is expected to end as corrected.
                t.PQry.SetSQLPostgres(QStringLiteral("select id::int8 as id, name from f_rows where id >= :ID"));
            },
            {"RowsCDS|RowsCDSid|id|НЕВЕРНЫЙ КЛАСС [текущее: TIntegerField, необходимое: TLargeintField]",
                "RowsCDS|id|НЕВЕРНО ЗАПОЛНЕНО СВОЙСТВО (DataType) [текущее: ftInteger, необходимое: ftLargeint] Исправлено"}},
        {"a field the reference lacks",
            [](OrmelFetcherTest& t) { t.PQry.SetSQLPostgres(QStringLiteral("select id from f_rows where id >= :ID")); },
            {"RowsCDS|RowsCDSname|name|ПОЛЕ НЕ НАЙДЕНО", "RowsCDS|name|ПОЛЕ НЕ НАЙДЕНО (FieldDef)"}},
        {"a text that no longer runs is an error line, and the run goes on",
            [](OrmelFetcherTest& t) {
                // The expected line stops at the bracket, since the rest is the server's own text.
                // The renamed procedure parameter proves that components after the failed one are
                // still checked.
                t.Qry.Close();
                t.Qry.SetSQLPostgres(QStringLiteral("select id from f_gone where id >= :ID"));
                t.Proc.Params()[0].SetName(QStringLiteral("@Key"));
            },
            {"RowsQry|ОШИБКА (", "ProcSP|@Key|НЕВЕРНОЕ ЗНАЧЕНИЕ СВОЙСТВА ПАРАМЕТРА (Name)"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // ftLargeint agrees with the function, so the procedure adds no line of its own to the
        // cases that do not touch it.
        Reset(TFieldType::ftLargeint);
        // Reset does not touch these options and scales, so the loop restores them; otherwise the
        // case that switches the scale check off would silence the later ones.
        Fetcher.FixOptions.FixParamNumericScale = true;
        Fetcher.CheckOptions.SetCheckParamNumericScale(true);
        Qry.ParamByName(QStringLiteral("ID")).NumericScale = 0;
        PQry.ParamByName(QStringLiteral("ID")).NumericScale = 0;
        c.Drift(*this);
        Fetcher.DoCheck();
        // Must stop the test on a mismatch, as the loop below indexes the protocol by the expected
        // lines.
        ASSERT_EQ(Fetcher.Protocol().size(), c.Lines.size()) << Fetcher.Protocol().join('\n').toStdString();
        for (int i = 0; i < c.Lines.size(); ++i)
            EXPECT_TRUE(Fetcher.Protocol()[i].startsWith(c.Lines[i])) << Fetcher.Protocol()[i].toStdString();
    }
}

TEST_F(OrmelFetcherTest, ParameterTypesAreTheDeclaredOnesAndADataSetWithoutFieldsIsNotOpened)
{
    // an untyped parameter of the provider stays untyped after the client's integer went through it
    PQry.ParamByName(QStringLiteral("ID")).SetDataType(TFieldType::ftUnknown);
    // Reopening sends the client's integer through the provider. If that value gave the provider's
    // parameter a type, the remark expected below would not appear.
    Cds.Close();
    Cds.Open();
    // a dataset whose text and fields come at run time, over a provider without a text of its own
    TOrmelQuery textQry;
    textQry.SetName(QStringLiteral("TextQry"));
    textQry.SetConnection(&Conn);
    TDataSetProvider textProv {&textQry};
    textProv.SetName(QStringLiteral("TextProv"));
    Server.Register(textProv);
    // It gets no fields and is never opened by the test. Its provider's query has no text, so an
    // attempt to open it would be expected to leave an error line; the protocol must hold the
    // RowsCDS line alone.
    TClientDataSet textCds;
    textCds.SetName(QStringLiteral("TextCDS"));
    textCds.SetRemoteServer(&Server);
    textCds.SetProviderName(QStringLiteral("TextProv"));
    TOrmelFetcher fetcher {[&] {
        return std::vector<TFetcherComponent> {{Cds.Name(), &Cds, nullptr}, {textCds.Name(), &textCds, nullptr}};
    }};
    fetcher.CheckOptions.ProtocolOnlyWarning = true;
    fetcher.FixOptions.FixParamDataType = false;
    fetcher.DoCheck();
    EXPECT_EQ(fetcher.Protocol(),
        QStringList {"RowsCDS|ID|НЕВЕРНОЕ ЗНАЧЕНИЕ СВОЙСТВА ПАРАМЕТРА (DataType) [текущее: ftInteger, необходимое: ftUnknown]"});
}

TEST(OrmelFetcherOptions, TheParameterChecksFollowTheNameCheck)
{
    // The name check is the base of the other four: switching it off takes them along, and
    // switching one of them on brings it back without the remaining three.
    TOrmelFetcherCheckOptions o;
    o.SetCheckParamName(false);
    EXPECT_FALSE(o.CheckParamDataType() || o.CheckParamSize() || o.CheckParamPrecision() || o.CheckParamNumericScale());
    o.SetCheckParamSize(true);
    EXPECT_TRUE(o.CheckParamName());
    EXPECT_FALSE(o.CheckParamDataType());
    TOrmelFetcherFixOptions f;
    f.FixfieldDefsSize = false;
    EXPECT_FALSE(f.FixfieldDefsSize);
}

} // namespace
