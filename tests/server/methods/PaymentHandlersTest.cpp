// The save of accrual and payment rows, import operations and the state payment system's journals
// through providers whose handlers are the payment rows: the database's procedures write, the sums stay
// within their document, file names are not imported twice, states change across an identifier's log.
#include "PaymentModule.h"
#include "db/ClientDataSet.h"
#include "server/components/DMComponents.h"

using namespace ormel;
using ormel::test::PaymentModuleTest;

namespace {

constexpr const char* kRows = R"(
insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID, INN) values (9701, 9701, 'ООО Плательщик', 'ООО Плательщик', 2, '7700');
insert into SpKBK (ID, Name, GISGMP_Subj_ID) values (9741, 'Доходы получателя', 9701);
insert into UppJournal (ID, Summa, Dat, PlatNum) values (9901, 1000.00, '2025-03-10', '17');
insert into UNachPlat (ID, UPPJournal_ID, SpUNPState_ID, Summa, Subj_ID, SpUNPType_ID, SpKBK_ID, Prim, Dat) values
  (9951, 9901, 2, 600.00, 9701, 2, 1, 'было', '2025-03-10'), (9953, 9901, 2, 400.00, 9701, 2, 1, null, '2025-03-10');
insert into UPlatOper (ID, SpPlatOperType_ID, User_ID, DatOper, FileName) values
  (9001, 110, 1, now(), '"b.txt"'), (9002, 110, 1, now() - interval '1 year', '"c.txt"'),
  (9003, 110, 1, now(), '"d.txt"');
update UPlatOper set PlatOperOtkat_ID = 9001 where ID = 9003;
insert into UppJournal (ID, UPlatOper_ID, Summa) values (9902, 9001, 1), (9903, 9002, 1), (9904, 9003, 1);
insert into UINSpState (ID, Name) values (9011, 'Новый'), (9012, 'Принят');
insert into UIN (ID, Key_ID, GUID, UIN) values (9021, 9951, 'aaaaaaaa-0000-0000-0000-000000000001', 'U1');
insert into UIN_log (ID, UIN_GUID, UINSpState_ID) values
  (9031, 'aaaaaaaa-0000-0000-0000-000000000001', 9011), (9032, 'aaaaaaaa-0000-0000-0000-000000000001', 9011);
create table t_post_calls (what text);
create function public.t_import(v_reestr integer, v_platoper_id integer, inout v_uarprotocol_id integer,
  inout v_uarprotocol_poolcount integer, inout v_resstr text) language plpgsql as $$
begin
  insert into t_post_calls values ('import ' || v_reestr || ' ' || v_platoper_id);
  v_resstr := 'Импортировано: ' || v_platoper_id;
end $$;
create function public.t_import_fail(v_reestr integer, v_platoper_id integer, inout v_uarprotocol_id integer,
  inout v_uarprotocol_poolcount integer, inout v_resstr text) language plpgsql as $$
begin
  raise exception 'документ без суммы';
end $$;
create or replace function public.UppJournal_Import_ED108(v_uplatoper_id integer, v_user_id integer) returns void
  language plpgsql as $$
begin
  if exists (select 1 from UPlatOper where ID = v_uplatoper_id and FileName like '%bad%') then
    raise exception 'файл ED108 повреждён';
  end if;
  insert into t_post_calls values ('ED108 ' || v_uplatoper_id || ' ' || v_user_id);
end $$;
-- the client stores an import's files beside its operation; here a name with "ed108" stands for one
create function t_files() returns trigger language plpgsql as $$
begin
  if new.FileName like '%ed108%' then
    insert into UPlatOperFilesTmp (ID, UPlatOper_ID, Type, Name) values (new.ID, new.ID, 'ED108', new.FileName);
  end if;
  return new;
end $$;
create trigger t_files after insert on UPlatOper for each row execute function t_files();
insert into SpUNPReestr (ID, Name, AutoImportPlat) values (9201, 'без импорта', null), (9202, 'сбой', 't_import_fail'),
  (9203, 'нет процедуры', 'no_such_import');
update SpUNPReestr set AutoImportPlat = 't_import' where ID = 200;
)";

// Tests share this fixture's two helpers, and each dataset they open lives until the fixture
// object is destroyed.
class PaymentHandlersTest : public PaymentModuleTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the rows below refer to tables and catalogue entries
        // it has to have in place, register 200 for one, which the script updates and does not
        // insert.
        PaymentModuleTest::SetUp();
        X(kRows);
    }
    // A provider of the catalogue read through a text of the test; its handler is found by its name.
    db::TClientDataSet& Open(const char* AProvider, const QString& ASQL)
    {
        // The vector holds pointers to the datasets, so the reference handed back stays valid when
        // a later Open makes the vector grow. A test may therefore keep two datasets open at once,
        // as the one for identifiers and their states does.
        auto& c = *FDataSets.emplace_back(std::make_unique<db::TClientDataSet>());
        c.SetRemoteServer(&Module->Components().AppServer());
        c.SetProviderName(QString::fromLatin1(AProvider));
        c.SetCommandText(ASQL);
        c.Open();
        return c;
    }
    // The save of one dataset through the member; 0 saved, 1 failed, 2 aborted silently.
    int32_t Save(db::TClientDataSet& ACds, QString& AErStr)
    {
        // ApplyUpdates takes lists that match by position: the first holds the deltas, the second
        // a pair for each delta with the provider's name in its second place. Here both lists have
        // one entry. The third argument is the error text, passed empty and read back from the
        // answer.
        const rpc::TRpcAnswer a = Call("ApplyUpdates",
            {Variant(VariantArray {ACds.DeltaVariant()}),
                Variant(VariantArray {Variant(VariantArray {Variant::Null(), Variant(ACds.ProviderName())})}), Variant("")});
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(a.Ok) << a.Error.toStdString();
        // A call that failed outright may carry fewer out arguments, so their number is checked
        // first and the call's own error is used in their place.
        AErStr = a.OutArgs.size() > 2 ? a.OutArgs[2].AsString() : a.Error;
        // A failed call gives -1, which is none of the save's own results. The dataset's change
        // log is left as it was: the test calls MergeChangeLog after a save that went through or
        // CancelUpdates after a refused one, or the next Save sends the old change again.
        return a.Ok ? a.Result.AsInteger() : -1;
    }
    std::vector<std::unique_ptr<db::TClientDataSet>> FDataSets;
};

// Both seeded rows of document 9901 come back, 9951 and 9953, so a test can change one while the
// other still counts towards the document's sum.
const QString kUNachPlatSQL = QStringLiteral(
    "select ID, Arenda_ID, Subj_ID, SpUNPReestr_ID, SpUNPState_ID, UPlatOper_ID, UPPJournal_ID, SpUNPType_ID, "
    "SpPlatDocType_ID, PlatNum, Dat, SpPeriod_ID, God, Summa, SpKBK_ID, IsManual, Docs_ID, User_ID, ChangeDat, Prim, "
    "LastAccess, Isk_ID, UseProcent, UsePenja, UsePenjaStartDat from UNachPlat where UPPJournal_ID = 9901 order by ID");

} // namespace

TEST_F(PaymentHandlersTest, AccrualRowsAreWrittenByTheProcedureAndStayWithinTheirDocument)
{
    db::TClientDataSet& cds = Open("UNachPlatProv_", kUNachPlatSQL);
    // One string stands for the whole row. concat_ws skips nulls, so a field lost by the save
    // makes the string shorter and the comparison fails. A boolean comes out of it as t or f.
    const std::string row = "select concat_ws('|', Summa, Subj_ID, SpUNPType_ID, SpKBK_ID, to_char(Dat, 'YYYY-MM-DD'), Prim, "
                            "User_ID, ChangeDat is not null) from UNachPlat where ID = 9951";
    // a note alone: the other fields go to the procedure as they were
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), Variant(9951)));
    cds.Edit();
    cds.FieldByName(QStringLiteral("Prim")).SetValue(Variant("стало"));
    cds.Post();
    QString err;
    ASSERT_EQ(Save(cds, err), 0) << err.toStdString();
    // The user and the change date were not seeded and the test does not set them, so the 1 and
    // the t at the end come from the save. The other values equal the seed, which shows that
    // editing the note alone does not blank them.
    EXPECT_EQ(V(row), "600.00|9701|2|1|2025-03-10|стало|1|t");
    // The save also leaves an entry in the operations log, and the newest one names the tables by
    // their display name.
    EXPECT_EQ(V("select Tables from UserOper order by ID desc limit 1"), "Начисления/Платежи");
    // The saved note becomes part of the original data, so the next delta carries the sum alone.
    cds.MergeChangeLog();

    // one cent more than the document holds
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), Variant(9951)));
    cds.Edit();
    // 600.01 with the 400.00 of row 9953 makes 1000.01 against the document's 1000.00.
    cds.FieldByName(QStringLiteral("Summa")).SetValue(Variant(600.01));
    cds.Post();
    EXPECT_EQ(Save(cds, err), 1);
    // The refusal names the document by the seeded number and by its date, 2025-03-10, written day
    // first.
    EXPECT_TRUE(err.contains(QStringLiteral("Платежный документ №17 от 10.03.2025"))) << err.toStdString();
    EXPECT_EQ(V("select Summa from UNachPlat where ID = 9951"), "600.00");
    // Without this the refused sum would still be in the change log and would go out again with
    // the delete below.
    cds.CancelUpdates();

    // a delete goes to the procedure as well
    ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), Variant(9953)));
    cds.Delete();
    ASSERT_EQ(Save(cds, err), 0) << err.toStdString();
    EXPECT_EQ(V("select count(*) from UNachPlat where ID = 9953"), "0");
}

// A contract's row goes only to the contract's main subject, previous or liquidated tenant, whatever
// the client sends; a row of no contract stays the subject's own to move.
TEST_F(PaymentHandlersTest, AContractsRowMovesOnlyToTheContractsTenants)
{
    // Contract 9961 gets one subject of each kind the cases need: type 1 is the main one, 10 the
    // previous, 20 the liquidated and 2 the sub-tenant. Subject 9705 is a main subject too, but of
    // contract 9962. Row 9951 is bound to 9961 while 9953 keeps no contract, and the update comes
    // before Open so that the dataset reads the binding.
    X("insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values (9702, 9702, 'Прежний', 'Прежний', 2), "
      "(9703, 9703, 'Ликвидированный', 'Ликвидированный', 2), (9704, 9704, 'Субарендатор', 'Субарендатор', 2), "
      "(9705, 9705, 'Посторонний', 'Посторонний', 2);"
      "insert into ArSubj (ID, Key_ID, Arenda_ID, Subj_ID, SpSubjType_ID) values (9971, 9961, 9961, 9701, 1), "
      "(9972, 9961, 9961, 9702, 10), (9973, 9961, 9961, 9703, 20), (9974, 9961, 9961, 9704, 2), "
      "(9975, 9962, 9962, 9705, 1);"
      "update UNachPlat set Arenda_ID = 9961 where ID = 9951");
    const QString refused = QStringLiteral(
        "Необходимо выбрать субъекта, являющегося основным субъектом, либо предыдущим арендатором, либо ликвидированным!");
    struct TCase {
        const char* Name;
        int Row, Subj;
        bool Saved;
    };
    // The cases build on each other, as they move the same row in turn. Row 9951 starts at 9701,
    // goes to 9702, to 9703 and back to 9701, so each accepted case is a real change. The two
    // refusals then have to leave it at 9701.
    const TCase cases[] = {
        {"a previous tenant", 9951, 9702, true},
        {"a liquidated tenant", 9951, 9703, true},
        {"back to the main subject", 9951, 9701, true},
        {"a sub-tenant of the contract", 9951, 9704, false},
        {"the main subject of another contract", 9951, 9705, false},
        {"a row of no contract", 9953, 9705, true},
    };
    db::TClientDataSet& cds = Open("UNachPlatProv_", kUNachPlatSQL);
    for (const TCase& c : cases) {
        // The subject is read from the table before the edit, so a refused case is compared with
        // what was really stored and not with a value tied to the order of the cases.
        const std::string before = V("select Subj_ID from UNachPlat where ID = " + std::to_string(c.Row));
        ASSERT_TRUE(cds.Locate(QStringLiteral("ID"), Variant(c.Row))) << c.Name;
        cds.Edit();
        cds.FieldByName(QStringLiteral("Subj_ID")).SetValue(Variant(c.Subj));
        cds.Post();
        QString err;
        const int32_t r = Save(cds, err);
        const std::string after = V("select Subj_ID from UNachPlat where ID = " + std::to_string(c.Row));
        if (c.Saved) {
            EXPECT_EQ(r, 0) << c.Name << ": " << err.toStdString();
            EXPECT_EQ(after, std::to_string(c.Subj)) << c.Name;
            // One dataset serves all the cases, so an accepted change has to leave the log before
            // the next row is edited.
            cds.MergeChangeLog();
        } else {
            EXPECT_EQ(r, 1) << c.Name;
            EXPECT_TRUE(err.contains(refused)) << c.Name << ": " << err.toStdString();
            EXPECT_EQ(after, before) << c.Name;
            // The refused subject is dropped here. Left in the log, it would make the following
            // case fail as well, although that one is meant to pass.
            cds.CancelUpdates();
        }
    }
}

TEST_F(PaymentHandlersTest, AFileIsNotImportedTwice)
{
    // No row has a negative id, so the dataset opens empty and gives only the fields that the
    // appended rows fill.
    db::TClientDataSet& cds = Open("UPlatOperProv",
        QStringLiteral("select ID, SpPlatOperType_ID, User_ID, DatOper, FileName, "
                       "SpUNPReestr_ID from UPlatOper where ID < 0"));
    // In the first case the known name is second in the list, so one repeated file refuses the
    // whole operation, the new a.txt included. In the second the closing quote is missing, and the
    // format error comes back even though b.txt is a known name. The last two names are in the
    // table already, yet do not count: operation 9002 is a year old and 9003 has its
    // PlatOperOtkat_ID set.
    const struct {
        const char* Files;
        const char* Error; // empty: accepted
    } cases[] = {
        {R"("a.txt" "b.txt")", "Файл с именем b.txt уже был импортирован! \r\nИмя пользователя: "},
        {R"("a.txt" "b.txt)", "Неверный формат имени файла(ов)"}, {R"("c.txt")", ""}, // imported last year
        {R"("d.txt")", ""}, // by an operation rolled back since
    };
    int32_t id = 9101;
    for (const auto& c : cases) {
        // The values follow the order of the select list. User and date are left null for the save
        // to fill. Register 200 has a working import procedure, so an accepted operation also gets
        // through the import step that follows it.
        cds.AppendRecord({Variant(id), Variant(110), Variant(), Variant(), Variant(QString::fromUtf8(c.Files)), Variant(200)});
        QString err;
        const int32_t r = Save(cds, err);
        // The first character decides the branch: an empty text starts with its terminator, which
        // is zero.
        if (*c.Error) {
            EXPECT_EQ(r, 1) << c.Files;
            // Only the start is compared, since the text goes on with the name of the user who
            // made the earlier import.
            EXPECT_TRUE(err.startsWith(QString::fromUtf8(c.Error))) << err.toStdString();
            EXPECT_EQ(V("select count(*) from UPlatOper where ID = " + std::to_string(id)), "0");
            cds.CancelUpdates();
        } else {
            EXPECT_EQ(r, 0) << c.Files << ": " << err.toStdString();
            // The user and the date were sent as null, so both come from the save. The boolean is
            // joined with || here, which spells it true, where concat_ws would give t.
            EXPECT_EQ(
                V("select User_ID || '|' || (DatOper is not null) from UPlatOper where ID = " + std::to_string(id)), "1|true");
            cds.MergeChangeLog();
        }
        // The id moves on after a refused case too, so each case looks for a row no other case
        // could have written.
        ++id;
    }
}

TEST_F(PaymentHandlersTest, AnIdentifiersStateChangesInItsWholeLog)
{
    // the state shown is that of the identifier's newest log row, as the journal's query reads it
    db::TClientDataSet& cds = Open("UINProv",
        QStringLiteral("select u.ID, u.UIN, u.LastAccess, l.UINSpState_ID from UIN u "
                       "left join UIN_log l on l.ID = (select max(x.ID) from UIN_log x "
                       "where x.UIN_GUID = u.GUID) where u.ID = 9021"));
    cds.Edit();
    // This field comes from the joined log and not from UIN itself, so the edit can reach the
    // database only if the handler writes it to UIN_log.
    cds.FieldByName(QStringLiteral("UINSpState_ID")).SetValue(Variant(9012));
    cds.Post();
    QString err;
    ASSERT_EQ(Save(cds, err), 0) << err.toStdString();
    // The query shows the state of row 9032 alone, the one with the highest id, yet 9031 has to
    // change with it.
    EXPECT_EQ(V("select string_agg(UINSpState_ID::text, ',') from UIN_log where ID in (9031, 9032)"), "9012,9012");
    cds.MergeChangeLog();
    // a delete of the journal's row changes nothing
    cds.Delete();
    // The save reports success although the row is still there afterwards: the delete is accepted
    // and has no effect.
    ASSERT_EQ(Save(cds, err), 0) << err.toStdString();
    EXPECT_EQ(V("select count(*) from UIN where ID = 9021"), "1");

    // a processing state in use is not deleted
    db::TClientDataSet& states
        = Open("UINSpStateProv", QStringLiteral("select ID, Name, LastAccess from UINSpState where ID = 9012"));
    // State 9012 is in use only because the save above put both log rows into it, so this part
    // depends on the first one having gone through.
    states.Delete();
    // Either form of refusal will do, an error or a silent abort. What matters is that the state
    // is still in its table.
    EXPECT_NE(Save(states, err), 0);
    EXPECT_EQ(V("select count(*) from UINSpState where ID = 9012"), "1");
}

TEST_F(PaymentHandlersTest, APayeeOrganisationWithoutAPhoneGetsOne)
{
    db::TClientDataSet& cds = Open("UINSettingsOrgProv",
        QStringLiteral("select ID, FullName, INN, KPP, OKTMO, OGRN, CodeUchasGISGMP, LSvUFK, TelNum from GISGMPSubjView "
                       "where ID = 9701"));
    cds.Edit();
    cds.FieldByName(QStringLiteral("TelNum")).SetValue(Variant("+7 863 200-00-00"));
    // The phone and the tax number are edited in one row of the view but are stored in different
    // tables, so a single save has to write to both.
    cds.FieldByName(QStringLiteral("INN")).SetValue(Variant("7701"));
    cds.Post();
    QString err;
    ASSERT_EQ(Save(cds, err), 0) << err.toStdString();
    // The seed gives organisation 9701 no phone, so the number found here was inserted by the save
    // and tied to the organisation through Key_ID.
    EXPECT_EQ(V("select TelNum from Tel where Key_ID = 9701"), "+7 863 200-00-00");
    EXPECT_EQ(V("select INN from UrFiz where ID = 9701"), "7701");
}

TEST_F(PaymentHandlersTest, TheExchangeSettingsGoToTheTreasuryAndTheConstants)
{
    db::TClientDataSet cds;
    cds.SetRemoteServer(&Module->Components().AppServer());
    // No command text is set, unlike in Open, so the provider answers with a query of its own.
    cds.SetProviderName(QStringLiteral("UINSettingsProv"));
    cds.Open();
    // The settings come as a single record, and the edits below need it as the current row. ASSERT
    // stops the test here, since editing an empty set would say nothing about the save.
    ASSERT_EQ(cds.RecordCount(), 1);
    cds.Edit();
    cds.FieldByName(QStringLiteral("KaznachName")).SetValue(Variant("УФК по области"));
    cds.FieldByName(QStringLiteral("StartDat")).SetValue(Variant(TDateTime::EncodeDate(2024, 3, 1)));
    cds.FieldByName(QStringLiteral("GISGMP_TOFK")).SetValue(Variant("0101"));
    cds.Post();
    QString err;
    ASSERT_EQ(Save(cds, err), 0) << err.toStdString();
    EXPECT_EQ(V("select Name from SpDocIst where WorkName = 'Kaznach'"), "УФК по области");
    // Constants are stored as text, and a date goes in as year, month and day without separators:
    // 1 March 2024 becomes 20240301.
    EXPECT_EQ(V("select Val from Const where WorkName = 'GISGMP_StartDat'"), "20240301");
    // The constant's type is checked together with its value, so a value stored under the wrong
    // type does not pass.
    EXPECT_EQ(V("select Val || '/' || SpConstType_ID from Const where WorkName = 'GISGMP_TOFK'"), "0101/13");
    // The name is compared in lower case, so the check does not depend on how the constant's name
    // is spelt in the table.
    EXPECT_EQ(V("select Val from Const where lower(WorkName) = 'gisgmp_activ'"), "Y"); // sent as it was
}

TEST_F(PaymentHandlersTest, AnImportsFileTakesItsIdFromTheServer)
{
    db::TClientDataSet& cds = Open("UPlatOperFilesTmpProv",
        QStringLiteral("select ID, UPlatOper_ID, Type, Name, Body, LastAccess from UPlatOperFilesTmp where 1 = 0"));
    // Neither row is given an ID, and both go out in one delta, so the server has to number them
    // and must not give them the same number.
    for (const char* name : {"/in/a.ed108", "/in/b.ed108"}) {
        cds.Append();
        cds.FieldByName(QStringLiteral("UPlatOper_ID")).SetValue(Variant(9001));
        cds.FieldByName(QStringLiteral("Type")).SetValue(Variant("ED108"));
        cds.FieldByName(QStringLiteral("Name")).SetValue(Variant(name));
        cds.FieldByName(QStringLiteral("Body")).SetValue(Variant(QByteArray("<ED108/>")));
        cds.Post();
    }
    QString err;
    ASSERT_EQ(Save(cds, err), 0) << err.toStdString();
    // Two distinct ids show that neither row took the other's place. The shortest body is 8 bytes,
    // the length of <ED108/>, so both bodies arrived whole.
    EXPECT_EQ(V("select count(distinct ID) || '/' || min(length(Body)) from UPlatOperFilesTmp where UPlatOper_ID = 9001 "
                "and ID > 0"),
        "2/8");
}

TEST_F(PaymentHandlersTest, AnImportIsPostProcessedInTheSavesTransaction)
{
    db::TClientDataSet& cds = Open("UPlatOperProv",
        QStringLiteral("select ID, SpPlatOperType_ID, User_ID, DatOper, FileName, "
                       "SpUNPReestr_ID from UPlatOper where ID < 0"));
    // Failures of the register's own import step begin with this line. A failure of the ED108 step
    // has a heading of its own.
    const QString failedProtocol = QStringLiteral("Ошибка формирования протокола операции!\r\n");
    // The name ed108.xml makes the trigger store an ED108 file, so the ED108 procedure runs
    // besides the register's import, while e.txt gets the import alone. With bad-ed108.xml the
    // first of these raises and the save fails. The last three fail by their register: 9201 names
    // no procedure, 9202 names one that raises, and 9203 names one that does not exist.
    const struct {
        int32_t Reestr;
        const char* Files;
        int32_t Result;
        QString ErStr; // the whole text given back, or its start for a failure
        const char* Calls; // what the database's steps saw
    } cases[] = {
        {200, R"("e.txt")", 0, QStringLiteral("Импортировано: 9111"), "import 200 9111"},
        {200, R"("ed108.xml")", 0, QStringLiteral("Импортировано: 9112"), "ED108 9112 1,import 200 9112"},
        {200, R"("bad-ed108.xml")", 1,
            QStringLiteral("Ошибка выполнения операции (UppJournal_Import_ED108)!\r\nфайл ED108 повреждён"), ""},
        {9201, R"("f.txt")", 1, failedProtocol + QStringLiteral("Ошибка! Не найден алгоритм выполнения импорта платежей"), ""},
        {9202, R"("g.txt")", 1,
            failedProtocol + QStringLiteral("Ошибка! Ошибка выполнения автоматической операции. Обратитесь к администратору"),
            ""},
        {9203, R"("h.txt")", 1,
            failedProtocol
                + QStringLiteral("Ошибка! Ошибка выполнения автоматической операции. Обратитесь к администратору (процедура для "
                                 "распределения платежей на договоры не найдена)"),
            ""},
    };
    // The ids are written into the expected texts, 9111 for the first case and 9112 for the
    // second, so a case added or moved at the front changes those texts too.
    int32_t id = 9111;
    for (const auto& c : cases) {
        X("delete from t_post_calls");
        cds.AppendRecord(
            {Variant(id), Variant(110), Variant(), Variant(), Variant(QString::fromUtf8(c.Files)), Variant(c.Reestr)});
        QString err;
        EXPECT_EQ(Save(cds, err), c.Result) << c.Files << ": " << err.toStdString();
        // A success has to match the whole text, as the import's message is given back through the
        // error argument even when the save went through. A failure is compared by its start.
        EXPECT_TRUE(c.Result == 0 ? err == c.ErStr : err.startsWith(c.ErStr)) << c.Files << ": " << err.toStdString();
        // The calls are sorted by their text, not by time, so this shows which steps ran and not
        // which came first. An empty list after a failure covers both a step that was not reached
        // and one whose record was rolled back.
        EXPECT_EQ(V("select coalesce(string_agg(what, ',' order by what), '') from t_post_calls"), c.Calls) << c.Files;
        // The operation's own row shares the fate of its import: a failing step takes it out
        // again, although it was inserted before that step ran.
        EXPECT_EQ(V("select count(*) from UPlatOper where ID = " + std::to_string(id)), c.Result == 0 ? "1" : "0") << c.Files;
        if (c.Result == 0)
            cds.MergeChangeLog();
        else
            cds.CancelUpdates();
        ++id;
    }
    // an operation without files is no import
    X("delete from t_post_calls");
    // Register 9201 refused f.txt above for want of an import procedure. The same register passes
    // here, because without file names the import step is not entered at all.
    cds.AppendRecord({Variant(id), Variant(110), Variant(), Variant(), Variant(), Variant(9201)});
    QString err;
    EXPECT_EQ(Save(cds, err), 0) << err.toStdString();
    EXPECT_EQ(V("select count(*) from t_post_calls"), "0");
}

TEST_F(PaymentHandlersTest, ASavedLeaseIsCheckedForItsObjectsAndAreas)
{
    // Leases 9601 to 9604 share object 9701. Lease 9601 covers 2025, so 9602, which begins in June
    // 2025, overlaps it, while 9603 ended on the last day of 2024 and does not. Agreement 9604
    // falls within the same time but has 9601 as its main contract, and is not reported against
    // it. Lease 9610 is alone on object 9702, so it passes the overlap check and reaches the one
    // for areas.
    X(R"(
insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, Name, NKar) values (9701, 9701, 2, 1, 'Склад', '12'),
  (9702, 9702, 2, 1, 'Гараж', '13');
insert into Adr (ID, Key_ID, SpAdrType_ID, Gorod, Street, Dom) values (9701, 9701, 0, ' Ростов ', 'Ленина', '1');
insert into Arenda (ID, Main_ID, Parent_ID, IsDopSogl, DogNum, DogDat, SpState_ID, BegDat, EndDat, PlanEndDat) values
  (9601, 9601, null, 0, 'А-1', '2025-01-10', 2, '2025-01-01', '2025-12-31', null),
  (9602, 9602, null, 0, 'А-2', '2025-05-20', 2, '2025-06-01', null, '2026-01-01'),
  (9603, 9603, null, 0, 'А-3', '2024-01-01', 2, '2024-01-01', '2024-12-31', null),
  (9604, 9601, 9601, 1, '1', '2025-02-01', 2, '2025-02-01', null, null),
  (9610, 9610, null, 0, 'Б-1', '2025-01-01', 2, '2025-01-01', null, null);
insert into ArObj (ID, Key_ID, Obj_ID, IsOsn) values (9601, 9601, 9701, 'Y'), (9602, 9602, 9701, 'Y'),
  (9603, 9603, 9701, 'Y'), (9604, 9604, 9701, 'Y'), (9610, 9610, 9702, 'Y');
-- areas above the total stand in for the database's area computation
create or replace function public.CheckArObjS(v_arid integer, inout v_dat timestamp, inout v_arobj_id integer,
  inout v_obj_id integer, inout v_ls numeric, inout v_laralls numeric) language plpgsql as $$
begin
  if v_arid = 9610 then v_dat := '2025-03-01'; v_arobj_id := 9610; v_obj_id := 9702; v_ls := 50; v_laralls := 75.504; end if;
end $$;
create or replace function public.CheckLArDogObjects(v_arid integer, inout v_dat timestamp, inout v_arobj_id integer,
  inout v_obj_id integer, inout v_ls numeric, inout v_laralls numeric) language plpgsql as $$
begin
  if v_arid = 700009630 then v_dat := '1899-12-30'; v_arobj_id := 1; v_obj_id := 9702; v_ls := 10; v_laralls := 12; end if;
  if v_arid = 700009631 then v_dat := '2099-01-01'; v_arobj_id := 1; v_obj_id := 9702; v_ls := 10; v_laralls := 12; end if;
end $$;
create or replace function public.GenPPJournalProtocol(v_platoper_id integer) returns void language plpgsql as $$
begin
  raise exception 'нет документов операции %', v_platoper_id;
end $$;
)");
    // The text shows how values are prepared: the town is seeded with spaces around it and appears
    // without them, empty address parts keep their commas, and a missing end date leaves its line
    // blank.
    const QString overlap = QStringLiteral(
        "Обнаружен договор/договора аренды/пользования,\r\nв котором фигурируют объект/объекты данного договора\r\nпериод "
        "действия которого имеет непустое пересечение с данным договором!\r\n\r\nКод данного договора: 9601\r\n\r\n"
        "\"Пересекающийся\" договор:\r\nКод: 9602\r\nНомер: А-2 от 20.05.2025\r\nНачало срока действия: 01.06.2025\r\n"
        "Планируемое окончание срока действия: 01.01.2026\r\nФактическое окончание срока действия: \r\n\r\nОбъект аренды: \r\n"
        "Код: 9701\r\nНаименование: Склад\r\nАдрес: Ростов, , Ленина, 1, , , , \r\n");
    const QString area = QStringLiteral("суммарная АРЕНДУЕМАЯ площадь объекта аренды с кодом 9702 составляет ");
    // Each case fails at one check. The area stubs return dates that are worded differently:
    // 2025-03-01 is printed as a date, 1899-12-30 reads as the start of the contract and
    // 2099-01-01 as its end. Areas are rounded to two places, 75.504 to 75.50. Contract 9603 with
    // 700009632 passes both checks, and the last case has no contract and fails in the protocol of
    // operation 9001.
    const struct {
        int32_t ArDog, LArDog, PlatOper;
        int32_t Result;
        QString ErStr;
    } cases[] = {
        {9601, 0, 0, 1, overlap},
        {9610, 0, 0, 1,
            QStringLiteral("По состоянию на 01.03.2025 ") + area
                + QStringLiteral("75.50 кв.м., что превышает ОБЩУЮ площадь объекта аренды 50.00 кв.м.")},
        {0, 700009630, 0, 1,
            QStringLiteral("По состоянию на начало действия договора ") + area
                + QStringLiteral("12.00 кв.м., что превышает ОБЩУЮ площадь объекта аренды 10.00 кв.м.")},
        {0, 700009631, 0, 1, QStringLiteral("По состоянию на окончание действия договора ") + area},
        {9603, 700009632, 0, 0, QString()},
        {0, 0, 9001, 1, QStringLiteral("Ошибка формирования протокола операции!\r\nнет документов операции 9001")},
    };
    for (const auto& c : cases) {
        // The operations log is counted before the save, as a successful one must add exactly one
        // entry and a failed one none.
        const std::string opers = V("select count(*) from UserOper");
        // The contracts to check are kept in the session and cleared by each save, so they have to
        // be set anew for every case.
        ASSERT_TRUE(Call("SetTekArDogID", {Variant(c.ArDog), Variant(c.LArDog)}).Ok);
        Module->RequireSession().TekPlatOperID = c.PlatOper;
        // The only delta is null and its provider is a made-up name, so no rows are written and
        // the result comes from the checks around the save.
        const rpc::TRpcAnswer a = Call("ApplyUpdates",
            {Variant(VariantArray {Variant::Null()}),
                Variant(VariantArray {Variant(VariantArray {Variant::Null(), Variant("x")})}), Variant("")});
        ASSERT_TRUE(a.Ok) << a.Error.toStdString();
        EXPECT_EQ(a.Result.AsInteger(), c.Result) << c.ArDog << "/" << c.LArDog;
        const QString err = a.OutArgs[2].AsString();
        EXPECT_TRUE(c.Result == 0 ? err.isEmpty() : err.startsWith(c.ErStr)) << err.toStdString();
        EXPECT_EQ(V("select count(*) from UserOper"), c.Result == 0 ? std::to_string(std::stoi(opers) + 1) : opers);
        // the checks clear what they looked at, the apply the operation
        EXPECT_EQ(Call("GetTekArDogID").Result.AsInteger(), 0);
        // Both are cleared after failures as well as successes. Otherwise the next save in the
        // session would check a contract or an operation that has nothing to do with it.
        EXPECT_EQ(Module->RequireSession().TekPlatOperID, 0);
    }
    // the same check on its own, outside a save
    const rpc::TRpcAnswer held = Call("CheckArDogObjects", {Variant(9601), Variant("")});
    ASSERT_TRUE(held.Ok) << held.Error.toStdString();
    EXPECT_EQ(held.Result.AsInteger(), 0);
    // The whole text is compared here, which also shows that 9602 is the only contract listed.
    EXPECT_EQ(held.OutArgs[0].AsString(), overlap);
    const rpc::TRpcAnswer free = Call("CheckArDogObjects", {Variant(9603), Variant("x")});
    EXPECT_EQ(free.Result.AsInteger(), 1);
    // The x that was passed in is gone, so a contract without overlaps clears the text and does
    // not leave the caller's old one.
    EXPECT_EQ(free.OutArgs[0].AsString(), "");
}

// The database's own rented-area checks: every date a rented row of an object begins, the area all
// live contracts rent then against the object's total area then; the rows of a contract's
// agreement are the contract's; land plots take their area from the land coefficients.
TEST_F(PaymentHandlersTest, TheRentedAreaOfAnObjectIsCheckedAgainstItsTotalAreaOnEveryDate)
{
    // Object 9711 has two areas in turn, 40 to the end of May 2025 and 80 from June. Object 9712
    // has none. Land plot 9721 has 100 and is rented by two contracts, 60 from January and 50 from
    // April.
    X(R"(
insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, Name) values (9711, 9711, 2, 1, 'Склад'), (9712, 9712, 2, 1, 'Без площади');
insert into Koef (ID, Key_ID, SpKoef_ID, Val, BegDat, EndDat) values
  (9711, 9711, 1, 40, '2020-01-01', '2025-05-31'), (9712, 9711, 1, 80, '2025-06-01', null);
insert into Land (ID, Main_ID, SpState_ID, SpReestr_ID) values (9721, 9721, 2, 3);
insert into LKoef (ID, Key_ID, SpKoef_ID, Val) values (9721, 9721, 1, 100);
insert into Arenda (ID, Main_ID, IsDopSogl, DogNum, SpState_ID, BegDat, EndDat) values
  (9711, 9711, 0, 'А-11', 2, '2025-01-01', null),
  (9712, 9711, 1, '1', 2, '2025-02-01', null),
  (9713, 9713, 0, 'А-13', 2, '2025-03-01', '2025-12-31'),
  (9714, 9714, 0, 'А-14', 2, '2025-01-01', null);
insert into LArenda (ID, Main_ID, IsDopSogl, DogNum, SpState_ID, BegDat) values
  (700009711, 700009711, 0, 'З-1', 2, '2025-01-01'), (700009712, 700009712, 0, 'З-2', 2, '2025-04-01');
insert into ArObj (ID, Key_ID, Obj_ID, S, IsOsn, BegDat) values
  (9711, 9711, 9711, 20, 'Y', null), (9712, 9712, 9711, 10, 'Y', '2025-02-01'), (9713, 9713, 9711, 20, 'Y', null),
  (9714, 9714, 9712, 500, 'Y', null),
  (9721, 700009711, 9721, 60, 'Y', null), (9722, 700009712, 9721, 50, 'Y', null);
)");
    // The finding is put into one string: date, rented row, object, total area, rented area.
    // concat_ws skips nulls, so the lone 0 expected where nothing is found means that all the
    // columns but one came back null.
    const auto check = [&](const char* AFunction, int AContract) {
        return V(std::string("select concat_ws('|', to_char(v_dat, 'dd.mm.yyyy'), v_arobj_id, v_obj_id, round(v_ls, 2), "
                             "round(v_laralls, 2)) from ")
            + AFunction + "(" + std::to_string(AContract) + ", null, 0, 0, 0, 0)");
    };
    // the contract and its agreement rent 30 from February; a third contract from March goes above 40,
    // the contract's agreement found for it as well; from June the total is 80
    EXPECT_EQ(check("CheckArObjS", 9711), "01.03.2025|9711|9711|40.00|50.00");
    // Asked about the agreement, the function still names row 9711 of the main contract and not
    // the agreement's own row 9712.
    EXPECT_EQ(check("CheckArObjS", 9712), "01.03.2025|9711|9711|40.00|50.00");
    // The date and the areas are the same, but the row named is now that of contract 9713, the one
    // asked about.
    EXPECT_EQ(check("CheckArObjS", 9713), "01.03.2025|9713|9711|40.00|50.00");
    // The change of area moves to 1 March, the day the third contract begins. The 30 rented in
    // February fit into 40, and the 50 rented from March fit into 80.
    X("update Koef set EndDat = '2025-02-28' where ID = 9711; update Koef set BegDat = '2025-03-01' where ID = 9712");
    EXPECT_EQ(check("CheckArObjS", 9713), "0") << "within the total area";
    EXPECT_EQ(check("CheckArObjS", 9714), "0") << "an object without a known area is not checked";
    // In January the plot has 60 of its 100 rented. The 50 added on 1 April make 110, so that is
    // the date reported.
    EXPECT_EQ(check("CheckLArDogObjects", 700009712), "01.04.2025|9722|9721|100.00|110.00");
    // With the row of 60 marked as deleted, 50 of 100 remain, although its contract itself is
    // still live.
    X("update ArObj set IsDel = 'Y' where ID = 9721");
    EXPECT_EQ(check("CheckLArDogObjects", 700009712), "0") << "a deleted row rents nothing";

    // through a save of a contract alone on its object
    X("insert into Koef (ID, Key_ID, SpKoef_ID, Val) values (9713, 9712, 1, 100)");
    ASSERT_TRUE(Call("SetTekArDogID", {Variant(9714), Variant(0)}).Ok);
    const rpc::TRpcAnswer a = Call("ApplyUpdates",
        {Variant(VariantArray {Variant::Null()}), Variant(VariantArray {Variant(VariantArray {Variant::Null(), Variant("x")})}),
            Variant("")});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 1);
    EXPECT_EQ(a.OutArgs[2].AsString(),
        QStringLiteral("По состоянию на 01.01.2025 суммарная АРЕНДУЕМАЯ площадь объекта аренды с кодом 9712 составляет "
                       "500.00 кв.м., что превышает ОБЩУЮ площадь объекта аренды 100.00 кв.м."));
}

TEST_F(PaymentHandlersTest, PaymentKindsAndCodeHistoriesKeepTheRightsBoundToThem)
{
    // Right 9511 points at the kind removed below, 9512 at a kind that does not exist and 9513 at
    // kind 2, which stays. Right 9514 belongs to the codes, and its Sp_ID of 9701 equals the id of
    // the history row on purpose.
    X(R"(
insert into SpUNPType (ID, Name) values (9601, 'Снимаемый вид');
insert into SpKBKHist (ID, Sp_ID, KBK, BegDat) values (9701, 1, '90211105074040000120', '2020-01-01');
insert into AdmSpUserRights (ID, Main_ID, Name, SpReestr_ID, AdmSpMainOper_ID, TableName, SpTableName) values
  (9500, 9500, 'виды платежей', 1, 1, 'UNachPlat', 'SpUNPType'), (9501, 9501, 'коды', 1, 1, 'UNachPlat', 'SpKBK');
insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, SpBase_ID, Sp_ID) values
  (9511, 3, 9500, 1, 9601), (9512, 3, 9500, 1, 9999), (9513, 3, 9500, 1, 2), (9514, 3, 9501, 1, 9701);
)");
    QString err;
    // a kind a row is of stays, with the reference named
    db::TClientDataSet& kinds
        = Open("SpUNPTypeProv", QStringLiteral("select * from SpUNPType where ID in (2, 9601) order by ID"));
    ASSERT_TRUE(kinds.Locate(QStringLiteral("ID"), Variant(2)));
    // Kind 2 is the one both seeded accrual rows are of, so the delete has to be refused.
    kinds.Delete();
    EXPECT_EQ(Save(kinds, err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("ссылки в таблице UNachPlat"))) << err.toStdString();
    EXPECT_EQ(V("select count(*) from SpUNPType where ID = 2"), "1");
    // The refused delete is taken back, so kind 2 is in the dataset again and the next save
    // carries the unused kind alone.
    kinds.CancelUpdates();
    // an unused kind goes with its rights, and the rights of kinds gone before are closed after the save
    ASSERT_TRUE(kinds.Locate(QStringLiteral("ID"), Variant(9601)));
    kinds.Delete();
    ASSERT_EQ(Save(kinds, err), 0) << err.toStdString();
    // Right 9511 is missing from the expected list because its row was deleted together with the
    // kind. Right 9512 is still there but marked as deleted by user 1, and the two others are
    // untouched.
    EXPECT_EQ(V("select string_agg(ID || ':' || IsDel || coalesce(DelUser_ID::text, ''), ',' order by ID) from AdmUserRights "
                "where ID between 9511 and 9514"),
        "9512:Y1,9513:N,9514:N");

    // a code's history row is no code: removing it removes no right whose Sp_ID happens to be its id
    db::TClientDataSet& hist = Open("_SpKBKHistProv", QStringLiteral("select * from SpKBKHist where ID = 9701"));
    // The row's own id is 9701 while the code it belongs to is 1. A handler that took the id for a
    // code's would remove right 9514.
    hist.Delete();
    ASSERT_EQ(Save(hist, err), 0) << err.toStdString();
    EXPECT_EQ(V("select count(*) from SpKBKHist where ID = 9701"), "0");
    EXPECT_EQ(V("select IsDel from AdmUserRights where ID = 9514"), "N");
}

TEST_F(PaymentHandlersTest, ADocumentMovedToAnotherRegisterIsStampedAsAddedByTheMover)
{
    // The document is given an adder and a date that the session could not have produced, user 4
    // in 2020, so a new stamp can be told from the old one.
    X("update UppJournal set AddUser_ID = 4, AddDat = '2020-01-01', SpUNPReestr_ID = 200 where ID = 9901");
    db::TClientDataSet& docs = Open("UppJournalProv",
        QStringLiteral("select ID, SpUNPReestr_ID, Prim, AddUser_ID, AddDat, "
                       "LastAccess from UppJournal where ID = 9901"));
    // The date is compared with the last hour and not with an exact time: f means the seeded 2020
    // date is still there, t that the save has just set it.
    const std::string stamp = "select concat_ws('|', SpUNPReestr_ID, Prim, AddUser_ID, AddDat > now() - interval '1 hour') "
                              "from UppJournal where ID = 9901";
    QString err;
    // another field: the stamp stays
    docs.Edit();
    docs.FieldByName(QStringLiteral("Prim")).SetValue(Variant("уточнено"));
    docs.Post();
    ASSERT_EQ(Save(docs, err), 0) << err.toStdString();
    EXPECT_EQ(V(stamp), "200|уточнено|4|f");
    // Once the note is merged, the second save differs from the first in the register alone, so
    // the new stamp can be put down to that change.
    docs.MergeChangeLog();
    // another register: added by the session's user now
    docs.Edit();
    docs.FieldByName(QStringLiteral("SpUNPReestr_ID")).SetValue(Variant(210));
    docs.Post();
    ASSERT_EQ(Save(docs, err), 0) << err.toStdString();
    EXPECT_EQ(V(stamp), "210|уточнено|1|t");
}

TEST_F(PaymentHandlersTest, EveryPaymentProviderOpensItsCatalogueText)
{
    // Each provider is opened without a command text, so a catalogue query that no longer fits the
    // database's tables or columns shows up here by the provider's name.
    for (const char* provider : {"UNachPlatProv_", "_UNachPlatDLProv", "UPlatOperProv", "UppJournalProv", "UppJournalUvProv",
             "UNPThremeProv", "SpBalansPeriodProv", "SpPlatDocTypeProv", "SpPlatOperTypeProv", "SpPlatStateProv", "SpKBKProv",
             "_SpKBKHistProv", "SpUNPTypeProv", "SpPlatRaiProv", "SpUNPStateProv", "SpPeriodTypeProv", "SpPeriodProv",
             "SpUNPReestrProv", "SpUNPThremeProv", "BuhBlockProv", "BuhBlockSumProv", "UINProv", "UIPProv", "UINUIPProv",
             "UINSpStateProv", "UINSpStatusProv", "UINSettingsOrgProv"}) {
        db::TClientDataSet cds;
        cds.SetRemoteServer(&Module->Components().AppServer());
        cds.SetProviderName(QString::fromLatin1(provider));
        // The error is caught for each provider separately, so one broken query is reported and
        // the rest are still tried.
        try {
            cds.Open();
        } catch (const std::exception& e) {
            ADD_FAILURE() << provider << ": " << e.what();
            continue;
        }
        // Fields are counted and not records, because a table may well be empty while its query is
        // sound.
        EXPECT_GT(cds.Fields().Count(), 0) << provider;
    }
}
