// The saves of subjects, documents, files, accounting transactions, capital-repair rows, the
// large-family queue, claims and inspection cards, and the users' saved filters through their providers
// and handler rows, on a copy of the demo database.
#include "HostThread.h"
#include "ModuleAppServer.h"
#include "PgTestDatabase.h"
#include "QtTestApp.h"
#include "ServerTestSettings.h"
#include "db/ClientDataSet.h"
#include "server/methods/ServerMembers.h"
#include "server/module/ServerMain.h"
#include "server/utils/ServerWorkLog.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::server;
using namespace ormel::rpc;

namespace {

// Line break of the server's refusal texts, kept apart so that expected messages can be joined
// from a headline and an id list; other expected texts here write \r\n inside the literal.
const QString kCRLF = QStringLiteral("\r\n");

// Subjects: 9101 balance holder of premises 9201; 9102 without references, with an address, a document,
// a code, a telephone and a bankruptcy case. File 9801 of 9102, cited by document 9901. Queue kinds
// 9190 (records 9001..9012 numbered 1..12, 9005 with a document) and 9191 (one record numbered 5).
// Kind 9192 numbers by the date of inclusion: 9031 and 9033 actual with places 1 and 3, 9032 an
// application that kept place 2; kind 9193 has no order of numbering, 9042 an application at place 2.
constexpr const char* kFixture = R"(
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values
      (9101, 9101, 'ООО "Ромашка"', 'Ромашка', 2), (9102, 9102, 'ИП Петров', null, 2);
    insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID) values (9201, 9201, 2, 1);
    insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID) values (9301, 9201, 9101, 1);
    insert into Adr (ID, Key_ID, SpAdrType_ID, Dom) values (9401, 9102, 0, '1');
    insert into Code (ID, Key_ID, SpCode_ID, Val) values (9401, 9102, 1, '1');
    insert into Tel (ID, Key_ID, TelNum) values (9401, 9102, '1');
    insert into BankrotMain (ID, Key_ID) values (9401, 9102);
    insert into BankrotStep (ID, BankrotMain_ID) values (9402, 9401);
    insert into BankrotStepConv (ID, BankrotStep_ID) values (9403, 9402);
    insert into BankrotSK (ID, BankrotMain_ID) values (9404, 9401);
    insert into Files (ID, Key_ID, Name) values (9801, 9102, 'a.txt');
    insert into Docs (ID, Key_ID, NDoc, Files_ID) values (9901, 9102, 'N-1', 9801), (9902, 9101, 'N-2', null);
    insert into buhTrans (ID, Key_ID, Summa, SpUNPState_ID) values (9501, 9101, 10, 2);
    insert into DocsAcProperty (ID, NDoc, IsDel) values (9601, 'П-1', 'N');
    insert into krSpReestr (ID, Name) values (9701, 'Взносы');
    insert into krNachPlat (ID, Obj_ID, krSpReestr_ID, Summa, krPlatOper_ID, SpUNPState_ID, Docs_ID) values
      (9711, 9201, 9701, 5, null, 2, 9902), (9712, 9201, 9701, 6, null, 2, null);
    insert into SpCMCKind (ID, Name) values (9190, 'q0'), (9191, 'q1');
    insert into CitizensManyChildren (ID, UrFiz_ID, SpCMCKind_ID, NReestr)
      select 9000 + n, 9101, 9190, n from generate_series(1, 12) n;
    insert into CitizensManyChildren (ID, UrFiz_ID, SpCMCKind_ID, NReestr) values (9021, 9101, 9191, 5);
    insert into SpCMCKind (ID, Name, SpCMCNumOrderBy_ID, DisableAutoReNum, StoredArhNumBeforeFullReNum) values
      (9192, 'q2', 5, 'N', 'Y'), (9193, 'q3', null, 'N', 'Y');
    insert into CitizensManyChildren (ID, UrFiz_ID, SpCMCKind_ID, Number, SpState_ID, DatIn) values
      (9031, 9101, 9192, 1, 2, '2020-01-01'), (9032, 9101, 9192, 2, 0, '2020-02-01'),
      (9033, 9101, 9192, 3, 2, '2020-03-01'), (9034, 9101, 9192, null, 0, '2020-04-01'),
      (9041, 9101, 9193, 1, 2, '2020-01-01'), (9042, 9101, 9193, 2, 0, '2020-02-01');
    insert into Docs (ID, Key_ID, KeyKind, NDoc) values (9903, 9005, 12, 'Заявление');
    insert into aTable (ID, Name) values (9900, 'BuhTrans');
    insert into aField (ID, Table_ID, Name) values (9900, 9900, 'DelUser_ID'), (9901, 9900, 'DelDat'),
      (9902, 9900, 'SpUNPState_ID'), (9903, 9900, 'Summa');
)";

// A test opens a dataset through FServer, which passes on to the module FDM, edits it locally and
// sends the change log with Save; Raw then looks at the tables past the module. gtest builds a new
// fixture for each test, so database, session and ids start afresh, while the blocks inside one
// test share state and depend on their order.
class SubjectQueueHandlersTest : public ::testing::Test {
protected:
    // The fixture rows are in place before the module exists, and the module has a logged-in
    // session before FServer wraps it. An ASSERT that fails here ends SetUp, and gtest then skips
    // the test body.
    void SetUp() override
    {
        test::EnsureCoreApp();
        SetWorkLogFolder(FDir.path());
        // The environment belongs to the whole process. libpq takes PGPORT as the port when a
        // connection names none, so it is set again for the database of this fixture.
        qputenv("PGPORT", FDb.Env().Port.toUtf8());
        FMain.SetSettings(test::ServerSettingsFor(FDb));
        Raw = FDb.Connect();
        test::PgExec(Raw.get(), kFixture);
        FDM = std::make_unique<TDM>(Env(), rpc::TEndpointContext {});
        ASSERT_TRUE(Exec("CreateSession").Ok);
        // Stands in for a login: user 1 becomes the session's user, the id the tests later find in
        // User_ID, ChangeUser_ID, DelUser_ID and the renumbering records.
        FDM->SetLoggedIn(1);
        ASSERT_EQ(Exec("InitConnection", {Variant("pc")}).Result.AsInteger(), 1);
        FDM->FinalPreparingConnection(); // the lists return rows from now on
        FDM->RequireSession().TekCDSState = 2; // an audited state
        FServer = std::make_unique<test::TModuleAppServer>(*FDM);
    }
    // Built at the first call and kept for the life of the process, so the tests share one
    // dispatcher, and the address handed out by Env outlives the fixture that took it.
    static const rpc::TDispatcher& Dispatcher()
    {
        static const std::unique_ptr<rpc::TDispatcher> d = BuildServerDispatcher();
        return *d;
    }
    // Hands out plain pointers to the fixture's own members; the fixture stays the owner and must
    // outlive the module built from them.
    TDMEnvironment Env()
    {
        TDMEnvironment e;
        e.Store = &FStore;
        e.Manager = &FManager;
        e.Main = &FMain;
        e.Dispatcher = &Dispatcher();
        return e;
    }
    // Calls a member directly on the module, without FServer. A failed call comes back as an
    // answer with Ok false, so the caller has to look at it.
    TRpcAnswer Exec(const QString& AMember, VariantArray AArgs = {})
    {
        TRpcRequest r;
        r.Member = AMember;
        r.Args = std::move(AArgs);
        return FDM->Execute(r);
    }
    // The provider's rows, with the parameters given ("name", value) or the client's own text.
    std::unique_ptr<db::TClientDataSet> Open(
        const char* AProvider, std::initializer_list<std::pair<const char*, Variant>> AParams = {}, const QString& AText = {})
    {
        auto c = std::make_unique<db::TClientDataSet>();
        c->SetRemoteServer(FServer.get());
        c->SetProviderName(QLatin1String(AProvider));
        // Tests that need another set of columns pass their own query, one with a constant Linked
        // column, one without SpCMCKind_ID.
        c->SetCommandText(AText);
        // Parameters are declared as integers whatever the Variant holds, so this helper suits id
        // parameters only.
        for (const auto& [name, value] : AParams)
            c->Params().CreateParam(TFieldType::ftInteger, QLatin1String(name)).SetValue(value);
        c->Open();
        return c;
    }
    // One save of the dataset's changes: the error text, empty when it was saved.
    QString Save(db::TClientDataSet& AData)
    {
        // ApplyUpdates takes lists so that several datasets can go in one save. Here each list has
        // one entry, the delta and, at the same position, a pair of Null and the provider name.
        VariantArray deltas {AData.DeltaVariant()};
        VariantArray providers {Variant(VariantArray {Variant::Null(), Variant(AData.ProviderName())})};
        const TRpcAnswer a = Exec("ApplyUpdates", {Variant(deltas), Variant(providers), Variant(QString())});
        // A refused save is still a call that worked: Ok stays true and the result is not zero. Ok
        // false would mean that the call itself failed.
        EXPECT_TRUE(a.Ok) << a.Error.toStdString();
        // The error text comes back in the place of the third argument, which was sent empty; the
        // size check covers an answer without out arguments.
        const QString error = a.OutArgs.size() > 2 ? a.OutArgs[2].AsString() : QString();
        // After a success the changes become the dataset's base, so the next Save sends only later
        // edits. After a refusal they are dropped: the refused delete of subject 9101 is undone
        // locally and does not travel along when 9102 is deleted through the same dataset.
        if (a.Result.AsInteger() == 0)
            AData.MergeChangeLog();
        else
            AData.CancelUpdates();
        // A refusal without a text gets a placeholder, since an empty string means saved to the
        // callers.
        return a.Result.AsInteger() == 0 ? QString() : (error.isEmpty() ? QStringLiteral("(refused)") : error);
    }
    // Removes the row from the local dataset; the table changes at Save. ASSERT_TRUE needs a void
    // function and leaves only this helper when the id is not found, not the calling test.
    static void Delete(db::TClientDataSet& AData, int32_t AID)
    {
        ASSERT_TRUE(AData.Locate("ID", Variant(AID))) << AID;
        AData.Delete();
    }
    // Posts one field of one row. Several calls before a Save add up in the change log, which is
    // how a test sends three changed fields of a row together.
    static void Set(db::TClientDataSet& AData, int32_t AID, const char* AField, const Variant& AValue)
    {
        ASSERT_TRUE(AData.Locate("ID", Variant(AID))) << AID;
        AData.Edit();
        AData.FieldByName(QLatin1String(AField)).SetValue(AValue);
        AData.Post();
    }
    // Reads over a connection of its own, so it shows what the server has committed and not what a
    // dataset holds.
    std::string Value(const std::string& ASql) { return test::PgValue(Raw.get(), ASql); }
    // Gives a kind's cards as "id:number" in id order, such as "9021:5", so a moved number shows
    // beside its card. A missing number becomes '-'; a null would make the whole pair null, and
    // string_agg would leave the card out.
    std::string Queue(const char* AKind)
    {
        return Value(std::string("select string_agg(ID || ':' || coalesce(NReestr::text, '-'), ' ' order by ID)"
                                 " from CitizensManyChildren where SpCMCKind_ID = ")
            + AKind);
    }

    QTemporaryDir FDir;
    test::PgTestDatabase FDb;
    // Starts empty with PQfinish as its deleter; SetUp puts the connection in.
    test::PgConn Raw {nullptr, &PQfinish};
    TServerMain FMain;
    TQDMManager FStore;
    TDMManager FManager;
    // Declared after the store, manager and settings it points to and before FServer, which refers
    // to it. Members are destroyed in reverse, so FServer goes first, then the module, then what
    // the module uses; keep this order.
    std::unique_ptr<TDM> FDM;
    std::unique_ptr<test::TModuleAppServer> FServer;
};

} // namespace

TEST_F(SubjectQueueHandlersTest, SubjectsDocumentsFilesAndTransactions)
{
    auto subjects = Open("UrFizProv");
    Delete(*subjects, 9101);
    // Owners row 9301 names the subject as owner. The message lists the object owned, 9201, and
    // neither the Owners row nor the subject.
    EXPECT_EQ(Save(*subjects).toStdString(),
        QString(QStringLiteral("Нельзя удалить запись, так как cсылка на неё присутствует в таблице владельцев/балансодержателей "
                               "объекта учета!")
            + kCRLF + QStringLiteral("Идентификаторы (Коды): 9201."))
            .toStdString());
    // the Latin c of the message is the system's own
    EXPECT_EQ(Value("select count(*) from UrFiz where ID = 9101"), "1");

    // a subject without references goes with its details; its file's references are cleared
    auto files = Open("FilesProv_", {{"Key_ID", Variant(9102)}});
    // The file goes before its subject: document 9901 has to be there still to show that its
    // Files_ID was cleared, and the subject's delete takes that document away.
    Delete(*files, 9801);
    EXPECT_EQ(Save(*files).toStdString(), "");
    // "1|-" reads as one document left, with a null file reference.
    EXPECT_EQ(
        Value("select count(*) || '|' || coalesce(Files_ID::text, '-') from Docs where ID = 9901 group by Files_ID"), "1|-");
    Delete(*subjects, 9102);
    EXPECT_EQ(Save(*subjects).toStdString(), "");
    // Counts cannot be negative, so a sum of 0 means that each part is 0. The bankruptcy steps and
    // their dependants carry no subject id and are looked up by their own ids: 9403 hangs on 9402,
    // which hangs on 9401, the case of subject 9102.
    EXPECT_EQ(
        Value("select (select count(*) from UrFiz where ID = 9102) + (select count(*) from Adr where Key_ID = 9102)"
              " + (select count(*) from Docs where Key_ID = 9102) + (select count(*) from Code where Key_ID = 9102)"
              " + (select count(*) from Tel where Key_ID = 9102) + (select count(*) from BankrotMain where Key_ID = 9102)"
              " + (select count(*) from BankrotStep where ID = 9402) + (select count(*) from BankrotStepConv where ID = 9403)"
              " + (select count(*) from BankrotSK where ID = 9404)"),
        "0");

    // a document that fails in its writer: nothing of the save is kept
    auto docs = Open("DocsProv", {{"Main_ID", Variant(9101)}});
    docs->Append();
    // The dataset accepts the second 9902, so the clash comes up on the server, while the row is
    // being written.
    docs->FieldByName("ID").SetValue(Variant(9902)); // taken
    docs->FieldByName("Key_ID").SetValue(Variant(9101));
    docs->FieldByName("NDoc").SetValue(Variant("N-3"));
    docs->Post();
    const QString error = Save(*docs);
    // Only the headline and its line break are compared; the details after them are left open.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Ошибка сохранения данных по документам") + kCRLF)) << error.toStdString();
    EXPECT_EQ(Value("select count(*) from Docs where NDoc = 'N-3'"), "0");
    // Save has dropped the refused row, so Locate finds the stored 9902 and the same dataset can
    // go on.
    Set(*docs, 9902, "NDoc", Variant("N-22"));
    EXPECT_EQ(Save(*docs).toStdString(), "");
    // The test sent only the number; the 1 is the session's user, set by the save.
    EXPECT_EQ(Value("select NDoc || '|' || User_ID from Docs where ID = 9902"), "N-22|1");

    // a document shown from a linked card is that card's: nothing is written
    auto linked = Open("DocsProv", {}, QStringLiteral("Select d.*, 1 as Linked From Docs d Where d.ID = 9902"));
    Set(*linked, 9902, "NDoc", Variant("N-9"));
    // The empty text alone does not show a write, because the row is passed over without an error.
    // The number is therefore read back and is still N-22 from the save before.
    EXPECT_EQ(Save(*linked).toStdString(), "");
    EXPECT_EQ(Value("select NDoc from Docs where ID = 9902"), "N-22");

    // a transaction goes, and is audited as its deletion by the user
    auto trans = Open("buhTransProv_");
    Delete(*trans, 9501);
    EXPECT_EQ(Save(*trans).toStdString(), "");
    EXPECT_EQ(Value("select count(*) from buhTrans where ID = 9501"), "0");
    // Entries read field, operation, new value: the deleting user becomes 1 and the state goes
    // from the fixture's 2 to 3. Summa is known to the audit as well, through the fixture's aField
    // rows, but the deletion leaves no entry for it. DelDat is left out here and merely counted
    // below, without comparing its value.
    EXPECT_EQ(Value("select string_agg(\"field\" || ':' || Oper_ID || ':' || coalesce(NewVal, '-'), ' ' order by \"field\")"
                    " from AuditView where \"table\" = 'BuhTrans' and Rec_ID = 9501 and \"field\" <> 'DelDat'"),
        "DelUser_ID:2:1 SpUNPState_ID:2:3");
    EXPECT_EQ(
        Value("select count(*) from AuditView where \"table\" = 'BuhTrans' and Rec_ID = 9501 and \"field\" = 'DelDat'"), "1");

    // a document of property accounting is only marked
    auto property = Open("DocsAccountingPropertyProv");
    // The row leaves the dataset as in a real delete, but in the table it stays, with IsDel turned
    // from N to Y.
    Delete(*property, 9601);
    EXPECT_EQ(Save(*property).toStdString(), "");
    EXPECT_EQ(Value("select IsDel from DocsAcProperty where ID = 9601"), "Y");
}

TEST_F(SubjectQueueHandlersTest, CapitalRepairRowsGoThroughTheirWriters)
{
    auto contributions = Open("krNachPlatProv_");
    // the operation, state and document of a row are the runs' own
    Set(*contributions, 9711, "Summa", Variant(7.5));
    // The state and the document are sent changed on purpose, in one delta with the amount, to
    // show that the save ignores them without refusing the row.
    Set(*contributions, 9711, "SpUNPState_ID", Variant(3));
    Set(*contributions, 9711, "Docs_ID", Variant::Null());
    EXPECT_EQ(Save(*contributions).toStdString(), "");
    // The amount 5 became 7.50 and the changing user was filled in, while state 2 and document
    // 9902 are still the fixture's.
    EXPECT_EQ(
        Value("select Summa || '|' || SpUNPState_ID || '|' || Docs_ID || '|' || ChangeUser_ID from krNachPlat where ID = 9711"),
        "7.50|2|9902|1");
    Delete(*contributions, 9712);
    EXPECT_EQ(Save(*contributions).toStdString(), "");
    EXPECT_EQ(Value("select count(*) from krNachPlat where ID = 9712"), "0");

    // a journal row without an id takes the generator's, a client's id stays
    auto journal = Open("krppJournalProv");
    // Id 0 stands for "no id yet". Both rows travel in one save, so a generated id and a client's
    // id have to get along in the same delta.
    for (int32_t id : {0, 97777}) {
        journal->Append();
        journal->FieldByName("ID").SetValue(Variant(id));
        journal->FieldByName("PlatNum").SetValue(Variant(QStringLiteral("п%1").arg(id)));
        journal->Post();
    }
    EXPECT_EQ(Save(*journal).toStdString(), "");
    // The generated id is not known beforehand, so a flag is compared: true for п0 means a
    // positive id other than 97777, and false for п97777 goes with the id the client gave.
    EXPECT_EQ(Value("select string_agg((ID > 0 and ID <> 97777)::text || ':' || PlatNum, ' ' order by PlatNum) from krppJournal"
                    " where PlatNum in ('п0', 'п97777')"),
        "true:п0 false:п97777");

    // a register in use is refused and leaves no audit
    auto registers = Open("krSpReestrProv");
    const std::string audit = Value("select count(*) from AUDIT");
    // Contribution 9712 was deleted above, but 9711 still cites the register, which is enough for
    // the refusal. Deleting 9711 earlier in this test would change the outcome here.
    Delete(*registers, 9701);
    EXPECT_TRUE(
        Save(*registers)
            .startsWith(QStringLiteral(
                "Запись с кодом ID=9701 не может быть удалена, так как на нее присутствуют ссылки в таблице krNachPlat")));
    EXPECT_EQ(Value("select count(*) from krSpReestr where ID = 9701"), "1");
    // The count equals the one taken before the attempt: a refused delete adds nothing to the
    // audit.
    EXPECT_EQ(Value("select count(*) from AUDIT"), audit);
}

TEST_F(SubjectQueueHandlersTest, QueueNumbersAreCheckedAndKeptDense)
{
    auto queue = Open("CitizensManyChildrenProv");
    struct TCase {
        int32_t Number;
        const char* Error;
    };
    // Kind 9190 holds the numbers 1 to 12, so 13 is the highest a new record may take. 14 would
    // leave a gap and is refused as too large; 0 and -3 are refused with another text.
    const TCase cases[] = {
        {14, "Некорректный номер!\r\nНеобходимо указать меньшее значение!\r\n"},
        {0, "Реестровый номер должен быть положительным числом больше нуля!\r\n"},
        {-3, "Реестровый номер должен быть положительным числом больше нуля!\r\n"},
    };
    // Id 9100 can be used again in each round because Save drops the refused row from the dataset.
    for (const TCase& c : cases) {
        queue->Append();
        queue->FieldByName("ID").SetValue(Variant(9100));
        queue->FieldByName("UrFiz_ID").SetValue(Variant(9101));
        queue->FieldByName("SpCMCKind_ID").SetValue(Variant(9190));
        queue->FieldByName("NReestr").SetValue(Variant(c.Number));
        queue->Post();
        EXPECT_EQ(Save(*queue).toStdString(), c.Error) << c.Number;
    }
    EXPECT_EQ(Value("select count(*) from CitizensManyChildren where ID = 9100"), "0");

    // one past the end passes; a number inside the queue pushes the later ones back
    for (const auto& [id, number] : {std::pair {9100, 13}, std::pair {9101, 5}}) {
        queue->Append();
        queue->FieldByName("ID").SetValue(Variant(id));
        // Subject 9101, not the queue record that gets the same id in the second round; the two
        // ids belong to different tables.
        queue->FieldByName("UrFiz_ID").SetValue(Variant(9101));
        queue->FieldByName("SpCMCKind_ID").SetValue(Variant(9190));
        queue->FieldByName("NReestr").SetValue(Variant(number));
        queue->Post();
        EXPECT_EQ(Save(*queue).toStdString(), "") << number;
    }
    // Record 9100 first took 13. Then 9101 came in at 5, and the records from 5 up moved by one:
    // 9005 from 5 to 6, 9012 from 12 to 13, 9100 from 13 to 14.
    EXPECT_EQ(
        Queue("9190"), "9001:1 9002:2 9003:3 9004:4 9005:6 9006:7 9007:8 9008:9 9009:10 9010:11 9011:12 9012:13 9100:14 9101:5");
    // deleting closes the gap and takes the record's documents
    queue->Refresh();
    // The refresh brings in the numbers moved by the server; until then the dataset still had 9005
    // at 5, while the table had it at 6.
    Delete(*queue, 9005);
    EXPECT_EQ(Save(*queue).toStdString(), "");
    // With 6 free, the higher numbers come down by one: 9006 from 7 to 6, 9100 from 14 to 13.
    // Record 9101 stays at 5, below the gap.
    EXPECT_EQ(Queue("9190"), "9001:1 9002:2 9003:3 9004:4 9006:6 9007:7 9008:8 9009:9 9010:10 9011:11 9012:12 9100:13 9101:5");
    EXPECT_EQ(Value("select count(*) from Docs where ID = 9903"), "0");
    // The other kind keeps its number 5, although it has no 1 to 4: numbering is handled per kind,
    // and this one was not saved.
    EXPECT_EQ(Queue("9191"), "9021:5");
    // an unchanged record is not written
    const std::string before = Value("select LastAccess::text from CitizensManyChildren where ID = 9001");
    // The record has number 1 already, so the row is posted without a real difference, and
    // LastAccess must not move.
    Set(*queue, 9001, "NReestr", Variant(1));
    EXPECT_EQ(Save(*queue).toStdString(), "");
    EXPECT_EQ(Value("select LastAccess::text from CitizensManyChildren where ID = 9001"), before);

    // a delta without the queue kind cannot be checked
    auto bare = Open("CitizensManyChildrenProv", {}, QStringLiteral("Select ID, UrFiz_ID, NReestr From CitizensManyChildren"));
    // The query leaves the kind out, so the server cannot tell which queue the number 3 belongs to
    // and names the missing field instead of guessing.
    Set(*bare, 9002, "NReestr", Variant(3));
    EXPECT_EQ(Save(*bare).toStdString(), "Поле SpCMCKind_ID не найдено");
    EXPECT_EQ(Queue("9191"), "9021:5");
}

// Deleting a card that had a place in the queue numbers its kind again in the same save, by the user who
// deleted it; a numbering that fails keeps the card.
TEST_F(SubjectQueueHandlersTest, DeletingANumberedCardRenumbersItsKind)
{
    auto queue = Open("CitizensManyChildrenProv");
    // Like Queue, but for the column Number: a card's place in the queue is kept apart from its
    // register number NReestr, which these cards do not have.
    auto places = [&](const char* AKind) {
        return Value(std::string("select string_agg(ID || ':' || coalesce(Number::text, '-'), ' ' order by ID)"
                                 " from CitizensManyChildren where SpCMCKind_ID = ")
            + AKind);
    };
    Delete(*queue, 9032);
    EXPECT_EQ(Save(*queue).toStdString(), "");
    // Place 2 is free, so 9033 moves from 3 to 2. Card 9034 had no place and gets none from the
    // renumbering.
    EXPECT_EQ(places("9192"), "9031:1 9033:2 9034:-");
    // The renumbering leaves one record, by user 1, that names the deleted card and the place it
    // had. Its protocol lists just the card whose number changed; 9031 kept 1 and is missing from
    // it.
    EXPECT_EQ(Value("select r.User_ID || '|' || r.Key_ID || '|' || r.ReasonText || '|' || string_agg(p.Key_ID || ':' ||"
                    " p.OldNum || '>' || p.NewNum, ' ') from CMCReNumbering r join CMCReNumProtocol p on"
                    " p.CMCReNumbering_ID = r.ID where r.Key_ID = 9032 group by r.ID"),
        "1|9032|Удаление карточки: код 9032, номер в очереди 2|9033:3>2");
    // a card without a place leaves the numbers as they are
    queue->Refresh();
    Delete(*queue, 9034);
    EXPECT_EQ(Save(*queue).toStdString(), "");
    EXPECT_EQ(places("9192"), "9031:1 9033:2");
    EXPECT_EQ(Value("select count(*) from CMCReNumbering where Key_ID = 9034"), "0");
    // the kind cannot be numbered: the delete does not happen
    queue->Refresh();
    Delete(*queue, 9042);
    const std::string error = Save(*queue).toStdString();
    // Both fragments are searched for within the text, so the wording around them and their order
    // stay open.
    EXPECT_NE(error.find("Ошибка формирования номера!"), std::string::npos) << error;
    EXPECT_NE(error.find("Не определен порядок сортировки!"), std::string::npos) << error;
    // Card 9042 held the last place, so no number had to move, yet the renumbering is tried and
    // its failure takes the delete back with it.
    EXPECT_EQ(places("9193"), "9041:1 9042:2");
}

TEST_F(SubjectQueueHandlersTest, ClaimsAndInspectionCards)
{
    // A document's Key_ID does not say by itself whose it is, as ids repeat between tables;
    // KeyKind tells them apart. Key 9401 is used with kinds 13 and 0, key 9301 with kinds 11 and
    // 12, so a delete that looked at Key_ID alone would take a stranger's document.
    test::PgExec(Raw.get(), R"(
        insert into Isk (ID, SpIskState_ID) values (9301, 1);
        insert into IskEtap (ID, Isk_ID) values (9311, 9301);
        insert into UNachPlat (ID, Arenda_ID, Isk_ID) values (9321, 7001, 9301), (9322, 7002, 9301);
        insert into zkMain (ID) values (9401);
        insert into zkEtap (ID, zkMain_ID) values (9411, 9401);
        insert into zkObj (ID, zkMain_ID) values (9421, 9401);
        insert into zkViolation (ID, zkObj_ID) values (9431, 9421);
        insert into zkPrescript (ID, zkObj_ID) values (9441, 9421);
        insert into Pict (ID, Key_ID, zkObj_ID, FileName, FileExt) values (9451, 9421, 9421, 'a', '.jpg');
        insert into zkCrossOrg (ID, zkMain_ID) values (9461, 9401);
        insert into Docs (ID, Key_ID, KeyKind, NDoc) values (9471, 9401, 13, 'Акт');
        -- documents of other cards with the same numbers
        insert into Docs (ID, Key_ID, KeyKind, NDoc) values (9472, 9401, 0, 'Акт объекта'), (9473, 9301, 11, 'Претензия'),
          (9474, 9301, 12, 'Заявление');
    )");
    auto claims = Open("IskProv_");
    Delete(*claims, 9301);
    // The codes listed are the contracts of the two accruals, 7001 and 7002, and not the accrual
    // rows 9321 and 9322.
    EXPECT_EQ(Save(*claims).toStdString(),
        QString(QStringLiteral("Нельзя удалить иск, так как он указан в начислениях/платежах в одном или нескольких договорах!")
            + kCRLF + QStringLiteral("Идентификаторы (Коды): 7001, 7002."))
            .toStdString());
    // The claim's stage is still there, so the refusal came before its details were lost for good.
    EXPECT_EQ(Value("select count(*) from IskEtap where ID = 9311"), "1");

    auto cards = Open("zkMainProv");
    Delete(*cards, 9401);
    EXPECT_EQ(Save(*cards).toStdString(), "");
    // The sum covers the card's own rows and, one level down, the violation, prescript and picture
    // of its object 9421, which must go as well.
    EXPECT_EQ(Value("select (select count(*) from zkMain where ID = 9401) + (select count(*) from zkEtap where ID = 9411)"
                    " + (select count(*) from zkObj where ID = 9421) + (select count(*) from zkViolation where ID = 9431)"
                    " + (select count(*) from zkPrescript where ID = 9441) + (select count(*) from Pict where ID = 9451)"
                    " + (select count(*) from zkCrossOrg where ID = 9461) + (select count(*) from Docs where ID = 9471)"),
        "0");
    // a deleted card takes its own documents only
    EXPECT_EQ(Value("select string_agg(ID::text, ',' order by ID) from Docs where ID between 9472 and 9474"), "9472,9473,9474");
    // Removes what held the claim, directly in the database, so that the same delete can now
    // succeed.
    test::PgExec(Raw.get(), "delete from UNachPlat where Isk_ID = 9301");
    claims->Refresh();
    Delete(*claims, 9301);
    EXPECT_EQ(Save(*claims).toStdString(), "");
    // Of the three, 9473 with kind 11 was the claim's document. 9474 has the same key 9301 but
    // kind 12, the kind used for queue records, and stays.
    EXPECT_EQ(Value("select string_agg(ID::text, ',' order by ID) from Docs where ID between 9472 and 9474"), "9472,9474");
}

TEST_F(SubjectQueueHandlersTest, ASavedFilterIsWrittenByItsOwnerOnly)
{
    // The number and descriptions of user 3's filters, in id order; the same query at the end must
    // give the same text.
    const std::string others = "select count(*) || '|' || string_agg(Description, ',' order by ID) from cfg.SavedFilter "
                               "where AdmUsers_ID = 3";
    const std::string before = Value(others);
    ASSERT_NE(before.substr(0, 2), "0|");
    // the logged-in user (1) keeps a filter of his own
    auto mine = Open("SavedFilterProv", {{"Key_ID", Variant(1)}});
    mine->Append();
    mine->FieldByName("ID").SetValue(Variant(int32_t(9811)));
    mine->FieldByName("AdmUsers_ID").SetValue(Variant(int32_t(1)));
    mine->FieldByName("cfgSpMenu_ID").SetValue(Variant(int32_t(10)));
    mine->FieldByName("WhereSQL").SetValue(Variant(QStringLiteral("M.SpState_ID = 2")));
    mine->FieldByName("Description").SetValue(Variant(QStringLiteral("Мой")));
    mine->Post();
    EXPECT_EQ(Save(*mine).toStdString(), "");
    EXPECT_EQ(Value("select AdmUsers_ID || '|' || Description from cfg.SavedFilter where ID = 9811"), "1|Мой");
    // nor a row for another user, nor another user's rows changed, handed over or deleted
    mine->Append();
    mine->FieldByName("ID").SetValue(Variant(int32_t(9812)));
    mine->FieldByName("AdmUsers_ID").SetValue(Variant(int32_t(3)));
    mine->FieldByName("cfgSpMenu_ID").SetValue(Variant(int32_t(10)));
    mine->Post();
    // Any refusal will do here, as its wording is not fixed. Save also drops row 9812, so the next
    // attempt carries nothing but the change of owner.
    EXPECT_NE(Save(*mine).toStdString(), "");
    Set(*mine, 9811, "AdmUsers_ID", Variant(int32_t(3)));
    EXPECT_NE(Save(*mine).toStdString(), "");
    // another user named as the key still reads the session user's own rows
    auto theirs = Open("SavedFilterProv", {{"Key_ID", Variant(3)}});
    // Without rows the loop below would check nothing; filter 9811, saved above, should be among
    // them.
    ASSERT_GT(theirs->RecordCount(), 0);
    // The parameter asks for user 3, but the rows read belong to user 1.
    for (theirs->First(); !theirs->Eof(); theirs->Next())
        EXPECT_EQ(theirs->FieldByName("AdmUsers_ID").AsInteger(), 1);
    EXPECT_EQ(Value(others), before);
    // The refused attempts are checked in the tables too: no row 9812 was added, and 9811 still
    // belongs to user 1.
    EXPECT_EQ(Value("select count(*) from cfg.SavedFilter where ID = 9812"), "0");
    EXPECT_EQ(Value("select AdmUsers_ID from cfg.SavedFilter where ID = 9811"), "1");
}

TEST_F(SubjectQueueHandlersTest, ThePresetFiltersAreTheSessionUsersWhateverUserTheListNames)
{
    // User 3 must have a preset of his own, otherwise there would be nothing that the named user
    // could wrongly bring into the list.
    ASSERT_EQ(Value("select count(*) from cfg.DefFilter where AdmUsers_ID = 3"), "1");
    test::PgExec(Raw.get(),
        "insert into cfg.DefFilter (ID, AdmUsers_ID, cfgSpMenu_ID, cfgSpQueryName_ID, cfgSpDefFilter_ID) "
        "values (9821, 1, 11, 8, 3)");
    // the logged-in user (1) names ivanova (3) and reads his own preset only
    auto theirs = Open("cfgDefFilterProv", {{"User_ID", Variant(3)}});
    ASSERT_EQ(theirs->RecordCount(), 1);
    // The count alone would not tell: obeying the parameter would give one row as well, that of
    // user 3. The id shows that it is the row added for user 1.
    EXPECT_EQ(theirs->FieldByName("ID").AsInteger(), 9821);
}

// A document that something still rests on is not deleted, whatever save reaches the server: the
// objects it created, archived or numbered, the links of creation and archive, owners, register
// numbers, coefficients, costs, telephones, bankruptcy stages, land categories, accruals and claims.
TEST_F(SubjectQueueHandlersTest, ADocumentStillUsedIsNotDeleted)
{
    // The document starts with nothing resting on it, so each case below adds the one reference it
    // is about.
    test::PgExec(Raw.get(), "insert into Docs (ID, Key_ID, NDoc) values (9904, 9101, 'N-4')");
    // Use is the statement that makes something rest on document 9904, Undo takes that back, and
    // Refusal is a part of the message expected in between.
    struct TCase {
        const char* Use;
        const char* Undo;
        const char* Refusal;
    };
    // Endings matter, because similar uses differ in little else: DocsIn_ID gives "объекта" and a
    // line break, the link table CreateDocsInLink "объекта!". In the same way DocsOut_ID of a
    // subject ends in "архив.", and ArhDocsOutLink in "архив!". A new case needs an Undo that
    // clears its reference completely.
    const std::vector<TCase> cases = {
        {"update Appart set DocsIn_ID = 9904 where ID = 9201", "update Appart set DocsIn_ID = null where ID = 9201",
            "он является основанием для создания объекта\r\n"},
        {"update UrFiz set DocsOut_ID = 9904 where ID = 9102", "update UrFiz set DocsOut_ID = null where ID = 9102",
            "он является основанием для сдачи объекта в архив."},
        {"update Appart set DocsKNum_ID = 9904 where ID = 9201", "update Appart set DocsKNum_ID = null where ID = 9201",
            "присвоения объекту кадастрового номера"},
        {"insert into CreateDocsInLink (ID, Key_ID, Docs_ID) values (9951, 9201, 9904)",
            "delete from CreateDocsInLink where ID = 9951", "он является основанием для создания объекта!"},
        {"insert into ArhDocsOutLink (ID, Key_ID, Docs_ID) values (9952, 9201, 9904)",
            "delete from ArhDocsOutLink where ID = 9952", "он является основанием для сдачи объекта в архив!"},
        {"update Owners set DocsOut_ID = 9904 where ID = 9301", "update Owners set DocsOut_ID = null where ID = 9301",
            "в таблице субъектов права!"},
        {"insert into OwnersDocsLink (ID, Owners_ID, Docs_ID) values (9953, 9301, 9904)",
            "delete from OwnersDocsLink where ID = 9953", "в таблице субъектов права!"},
        {"update Owners set Docs_ID = 9904 where ID = 9301", "update Owners set Docs_ID = null where ID = 9301",
            "в таблице субъектов права объектов!"},
        {"insert into NReestr (ID, Key_ID, Docs_ID, NReestr, DReestr) values (9954, 9201, 9904, 'Р-1', '2020-01-01')",
            "delete from NReestr where ID = 9954", "в таблице реестровых номеров!"},
        {"insert into Koef (ID, Key_ID, Docs_ID) values (9955, 9201, 9904)", "delete from Koef where ID = 9955",
            "в таблице коэффициентов уровня объекта!"},
        {"insert into Cost (ID, Key_ID, Docs_ID) values (9956, 9201, 9904)", "delete from Cost where ID = 9956",
            "в таблице экономических показателей!"},
        {"update Tel set Docs_ID = 9904 where ID = 9401", "update Tel set Docs_ID = null where ID = 9401",
            "в таблице телефонов!"},
        {"update BankrotStep set Docs_ID = 9904 where ID = 9402", "update BankrotStep set Docs_ID = null where ID = 9402",
            "в таблице стадий банкротства!"},
        {"insert into KatZem (ID, Key_ID, Docs_ID) values (9957, 9201, 9904)", "delete from KatZem where ID = 9957",
            "в таблице категорий земель!"},
        {"insert into UNachPlat (ID, Docs_ID) values (9958, 9904)", "delete from UNachPlat where ID = 9958",
            "в таблице платежей!"},
    };
    for (const TCase& c : cases) {
        // Adds the statement of the current case to a failure message, since the checks are the
        // same lines for all cases.
        SCOPED_TRACE(c.Use);
        test::PgExec(Raw.get(), c.Use);
        // Opened anew for each case, so the delta holds the delete of 9904 and nothing from the
        // round before.
        auto docs = Open("DocsProv", {{"Main_ID", Variant(9101)}});
        Delete(*docs, 9904);
        const QString error = Save(*docs);
        EXPECT_TRUE(error.startsWith(QStringLiteral("Удаление документа невозможно, так как "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.Refusal))) << error.toStdString();
        EXPECT_EQ(Value("select count(*) from Docs where ID = 9904"), "1");
        // Must run before the next case: a reference left behind could be reported in place of the
        // one under test, and would also block the final delete.
        test::PgExec(Raw.get(), c.Undo);
    }
    // nothing rests on it any more: it goes
    auto docs = Open("DocsProv", {{"Main_ID", Variant(9101)}});
    // The same document, user and provider as in the loop, now without a reference: the delete
    // passes, so the refusals came from the uses and not from the document itself.
    Delete(*docs, 9904);
    EXPECT_EQ(Save(*docs).toStdString(), "");
    EXPECT_EQ(Value("select count(*) from Docs where ID = 9904"), "0");
}
