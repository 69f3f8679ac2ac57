/*
 * Checks how CloneClientDataSet turns a client dataset into a working copy with its own provider
 * on the server, and how FreeCDS takes both away again. A copy is made on the server at once or
 * deferred; a deferred one gets its provider from its first read, from a request for its text or
 * from a read sent ahead. What the server holds is read back through ProviderNames, and what the
 * client reports through Errors. The clock and the copy counter feed the generated names, so tests
 * that expect an exact name pin the clock first. CutServer comes after the calls that need the
 * server, and whatever succeeds past it did so without one.
 */
#include "client/services/data/WorkingCopies.h"
#include "ServicesFixture.h"
#include "client/services/core/SqlText.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/rights/Registers.h"

#include <QTime>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

namespace {

// A source on the server's provider of the states, named as the data module names its datasets.
std::unique_ptr<TOrmelClientDataSet> SourceOn(TClientServices& AServices, const QString& AName, const QString& AProvider)
{
    auto ds = std::make_unique<TOrmelClientDataSet>();
    ds->SetName(AName);
    ds->SetProviderName(AProvider);
    ds->SetRemoteServer(&AServices.Providers());
    ds->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    // The label differs from the field name, so a test can tell whether a clone carried the
    // field's settings over or only its name and type.
    ds->AddField(QStringLiteral("Name"), TFieldType::ftString, 256).SetDisplayLabel(QStringLiteral("Наименование"));
    return ds;
}

} // namespace

class WorkingCopiesTest : public ServicesFixture { };

TEST_F(WorkingCopiesTest, CopyOnItsOwnProviderNamedByTimeAndCounterFreedWithIt)
{
    auto source = SourceOn(Svc(), QStringLiteral("ArendaCDS"), QStringLiteral("SpStateProv"));
    // The name takes seconds and milliseconds from this clock and the raised counter: 10:03:07.431
    // gives 07431, and 11 becomes 12, hence _ArendaCDS_07431P12. The hour and minute don't appear
    // in it.
    Svc().Now = [] { return QTime(10, 3, 7, 431); };
    CopyCounter() = 11;
    // Held by a raw pointer because FreeCDS destroys the dataset at the end; a smart pointer here
    // would delete it a second time.
    auto* copy = new TOrmelClientDataSet;
    ASSERT_TRUE(CloneClientDataSet(0, source.get(), copy, true, false));
    EXPECT_EQ(copy->ProviderName(), QStringLiteral("_ArendaCDS_07431P12"));
    EXPECT_EQ(copy->Name(), QStringLiteral("_ArendaCDS_07431P12_C"));
    // Tag 1 marks a dataset that has a provider of its own on the server. A refused copy keeps 0.
    EXPECT_EQ(copy->Tag, 1);
    EXPECT_EQ(copy->FieldByName(QStringLiteral("Name")).DisplayLabel(), QStringLiteral("Наименование"));
    EXPECT_TRUE(ProviderNames().contains(QStringLiteral("_ArendaCDS_07431P12")));
    copy->Open();
    EXPECT_GT(copy->RecordCount(), 0);

    // a copy is a copy: cloning it again changes nothing, whatever the source
    auto other = SourceOn(Svc(), QStringLiteral("LandCDS"), QStringLiteral("SpMonthProv"));
    // The call reports success yet keeps the first provider name, and the counter stays at 12, so
    // no second provider is made that nobody would free.
    EXPECT_TRUE(CloneClientDataSet(0, other.get(), copy, true, false));
    EXPECT_EQ(copy->ProviderName(), QStringLiteral("_ArendaCDS_07431P12"));
    EXPECT_EQ(CopyCounter(), 12);

    // FreeCDS nulls the caller's pointer, so it needs a variable of the base pointer type to work
    // on. The variable copy still holds the old address afterwards and must not be used.
    db::TDataSet* ds = copy;
    EXPECT_TRUE(FreeCDS(ds));
    EXPECT_EQ(ds, nullptr);
    EXPECT_FALSE(ProviderNames().contains(QStringLiteral("_ArendaCDS_07431P12")));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

TEST_F(WorkingCopiesTest, RefusedCopyLeavesNoProviderBehind)
{
    auto source = SourceOn(Svc(), QStringLiteral("GhostCDS"), QStringLiteral("NoSuchProv"));
    auto copy = std::make_unique<TOrmelClientDataSet>();
    EXPECT_FALSE(CloneClientDataSet(0, source.get(), copy.get(), true, false));
    // The list is compared whole, so a second message for the same refusal would fail the test
    // too.
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Ошибка создания провайдера на сервере!")});
    EXPECT_TRUE(copy->ProviderName().isEmpty());
    // Without the mark, and with the provider name empty, the dataset is left as if it had never
    // been cloned, and the unique_ptr can simply delete it.
    EXPECT_EQ(copy->Tag, 0);
    // The clock isn't pinned here, so the full name can't be predicted; the prefix made from the
    // source's name is enough to find a leftover.
    for (const QString& p : ProviderNames())
        EXPECT_FALSE(p.startsWith(QLatin1String("_GhostCDS_"))) << p.toStdString();
}

TEST_F(WorkingCopiesTest, LinkedDetailGetsItsOwnProviderAndGoesWithItsMaster)
{
    // Master and detail read the same provider, so linking ID to ID leaves exactly one detail row
    // for the master's current row.
    auto master = SourceOn(Svc(), QStringLiteral("MasterCDS"), QStringLiteral("SpStateProv"));
    auto detail = SourceOn(Svc(), QStringLiteral("DetailCDS"), QStringLiteral("SpStateProv"));
    db::TDataSource source;
    source.SetDataSet(master.get());
    detail->SetIndexFieldNames(QStringLiteral("ID"));
    detail->SetMasterFields(QStringLiteral("ID"));
    detail->SetMasterSource(&source);

    auto* copy = new TOrmelClientDataSet;
    // Only the master is passed in; its detail is found through the data source that links them
    // and is cloned along with it.
    ASSERT_TRUE(CloneClientDataSet(0, master.get(), copy, true, false));
    ASSERT_EQ(copy->OwnedDataSets().size(), 1u);
    // The master's copy owns this dataset, so the pointer is only borrowed and must not be freed
    // separately.
    auto* detailCopy = dynamic_cast<TOrmelClientDataSet*>(copy->OwnedDataSets()[0].get());
    ASSERT_TRUE(detailCopy);
    EXPECT_TRUE(detailCopy->ProviderName().startsWith(QLatin1String("_DetailCDS_")));
    EXPECT_NE(detailCopy->ProviderName(), copy->ProviderName());
    ASSERT_TRUE(detailCopy->MasterSource());
    // The link has to lead to the copied master. If it still led to the source, the detail copy
    // would follow a dataset that is not even open.
    EXPECT_EQ(detailCopy->MasterSource()->DataSet(), copy);
    const QStringList names = ProviderNames();
    EXPECT_TRUE(names.contains(copy->ProviderName()));
    EXPECT_TRUE(names.contains(detailCopy->ProviderName()));
    // The master opens first, so the detail has a current row to be limited by when it opens.
    copy->Open();
    detailCopy->Open();
    EXPECT_EQ(detailCopy->RecordCount(), 1); // the master's row only

    // Taken before the free, because detailCopy is destroyed together with its owner.
    const QString detailProv = detailCopy->ProviderName();
    db::TDataSet* ds = copy;
    EXPECT_TRUE(FreeCDS(ds));
    EXPECT_FALSE(ProviderNames().contains(detailProv));
}

TEST_F(WorkingCopiesTest, ACopyMadeWithItsFirstReadAndCopiesFreedTogether)
{
    auto source = SourceOn(Svc(), QStringLiteral("ArendaCDS"), QStringLiteral("SpStateProv"));
    const auto deferred = [&] {
        auto* copy = new TOrmelClientDataSet;
        // The last argument defers the server's part: the clone succeeds and has its name, but no
        // provider exists yet.
        EXPECT_TRUE(CloneClientDataSet(0, source.get(), copy, true, false, {}, true));
        return copy;
    };
    // the server knows the copy from its first read on, which brings the rows
    auto* read = deferred();
    EXPECT_FALSE(ProviderNames().contains(read->ProviderName()));
    read->Open();
    EXPECT_GT(read->RecordCount(), 0);
    EXPECT_TRUE(ProviderNames().contains(read->ProviderName()));
    // another call naming a copy not read yet makes it first
    auto* asked = deferred();
    EXPECT_FALSE(GetProviderSQL(asked).trimmed().isEmpty());
    EXPECT_TRUE(ProviderNames().contains(asked->ProviderName()));

    // held frees reach the server as the hold ends, all of them
    const QStringList names {read->ProviderName(), asked->ProviderName()};
    {
        // While the hold lives, FreeCDS still returns true and nulls the pointers at once; only
        // the removal on the server waits for the end of this block. The names were saved above
        // because the datasets are gone by then.
        TProviderFreeHold hold;
        db::TDataSet* a = read;
        db::TDataSet* b = asked;
        EXPECT_TRUE(FreeCDS(a));
        EXPECT_TRUE(FreeCDS(b));
        EXPECT_EQ(a, nullptr);
        const QStringList onServer = ProviderNames();
        EXPECT_TRUE(onServer.contains(names[0]) && onServer.contains(names[1]));
    }
    const QStringList after = ProviderNames();
    EXPECT_FALSE(after.contains(names[0]) || after.contains(names[1]));

    // a copy never read goes without any call (the server is unreachable here)
    auto* unread = deferred();
    // Cut only after the clone, which shows that a deferred clone that is never read needs no
    // server for its freeing.
    CutServer();
    db::TDataSet* ds = unread;
    EXPECT_TRUE(FreeCDS(ds));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

TEST_F(WorkingCopiesTest, ACopyTheServerRefusesAtItsFirstReadFailsThatRead)
{
    auto source = SourceOn(Svc(), QStringLiteral("GhostCDS"), QStringLiteral("NoSuchProv"));
    auto copy = std::make_unique<TOrmelClientDataSet>();
    // A deferred clone can't notice the unknown provider and returns true, whereas the immediate
    // clone of the same source returns false. The refusal then surfaces as an exception from Open.
    ASSERT_TRUE(CloneClientDataSet(0, source.get(), copy.get(), true, false, {}, true));
    try {
        copy->Open();
        ADD_FAILURE() << "opened";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ошибка создания провайдера на сервере!"));
    }
    for (const QString& p : ProviderNames())
        EXPECT_FALSE(p.startsWith(QLatin1String("_GhostCDS_"))) << p.toStdString();
}

// A copy's first read sent ahead goes as the call that makes and reads it: its opening takes the rows, and
// every call after it finds the copy made, taken or not; a read asked otherwise, a free, a refusal find it as
// they would have without it.
TEST_F(WorkingCopiesTest, ACopysFirstReadSentAheadMakesItForTheCallsAfterIt)
{
    auto source = SourceOn(Svc(), QStringLiteral("ArendaCDS"), QStringLiteral("SpStateProv"));
    const auto deferred = [&](db::TClientDataSet* ASource) {
        auto* copy = new TOrmelClientDataSet;
        EXPECT_TRUE(CloneClientDataSet(0, ASource, copy, true, false, {}, true));
        return copy;
    };
    const auto sendAhead = [](TOrmelClientDataSet* ACopy) {
        // The result is returned so that the caller decides how long the read ahead lives: kept in
        // a variable it can be taken by an opening, ignored it is dropped at the end of the
        // statement.
        auto ahead = std::make_unique<TReadsAhead>(std::vector<db::TClientDataSet*> {ACopy});
        EXPECT_EQ(ahead->Sent(), 1u);
        return ahead;
    };
    const auto free = [](TOrmelClientDataSet* ACopy) {
        // Works on a local pointer, so the caller's own variable is not nulled and must not be
        // used after this.
        db::TDataSet* ds = ACopy;
        EXPECT_TRUE(FreeCDS(ds));
    };
    TBrokerAppServer& broker = Svc().Broker();
    // The broker's count is compared as a difference from here, so reads taken earlier don't
    // matter.
    const int taken = broker.ReadsAheadTaken();

    auto* opened = deferred(source.get());
    {
        const auto ahead = sendAhead(opened);
        opened->Open();
    }
    EXPECT_EQ(broker.ReadsAheadTaken(), taken + 1);
    const int states = opened->RecordCount();
    EXPECT_GT(states, 0);
    EXPECT_TRUE(ProviderNames().contains(opened->ProviderName()));

    // left untaken: the copy is there, and its opening reads it
    auto* left = deferred(source.get());
    // The returned object dies right here, before the opening, so its answer is never taken; the
    // provider exists all the same.
    sendAhead(left);
    EXPECT_TRUE(ProviderNames().contains(left->ProviderName()));
    left->Open();
    EXPECT_EQ(left->RecordCount(), states);

    // opened with another packet than the one sent: read from the copy the read ahead made
    auto* other = deferred(source.get());
    {
        const auto ahead = sendAhead(other);
        // The packet size is changed after sending, so the opening no longer matches the request
        // sent. It reads for itself, and the count of reads taken stays at taken + 1.
        other->SetPacketRecords(1000);
        other->Open();
    }
    EXPECT_EQ(other->RecordCount(), states);
    EXPECT_EQ(broker.ReadsAheadTaken(), taken + 1);

    // freed before its read's answer is taken: the free is served after the copy is made
    auto* freed = deferred(source.get());
    const QString freedName = freed->ProviderName();
    {
        const auto ahead = sendAhead(freed);
        free(freed);
    }
    EXPECT_FALSE(ProviderNames().contains(freedName));

    // a copy the server refuses, its read sent ahead and left: the opening fails as without it
    auto ghost = SourceOn(Svc(), QStringLiteral("GhostCDS"), QStringLiteral("NoSuchProv"));
    // Owned by a unique_ptr, since this copy never gets a provider and is not passed to FreeCDS.
    std::unique_ptr<TOrmelClientDataSet> refused(deferred(ghost.get()));
    sendAhead(refused.get());
    try {
        refused->Open();
        ADD_FAILURE() << "opened";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ошибка создания провайдера на сервере!"));
    }
    // The copy in freed is already gone and refused has its owner, so only these three remain.
    // Errors is still empty after the refusal above, because that one arrived as an exception.
    for (auto* copy : {opened, left, other})
        free(copy);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

TEST_F(WorkingCopiesTest, CopyWithoutMarkIsFreedWithoutAServerCall)
{
    // Never cloned, so it carries no mark. Its provider name is the states' own, which other
    // datasets read, so freeing must leave it alone.
    auto* plain = new TOrmelClientDataSet;
    plain->SetName(QStringLiteral("PlainCDS"));
    plain->SetProviderName(QStringLiteral("SpStateProv"));
    CutServer();
    db::TDataSet* ds = plain;
    EXPECT_TRUE(FreeCDS(ds)); // a call would have failed
    EXPECT_EQ(ds, nullptr);
}

// The sources here have neither a provider name nor a remote server, so these tests cover what
// cloning does on the client: names, nested datasets, fields and handlers.
class LocalWorkingCopiesTest : public LocalServicesFixture { };

TEST_F(LocalWorkingCopiesTest, CounterRunsUpTo998ThenStartsAtZero)
{
    TOrmelClientDataSet source;
    source.SetName(QStringLiteral("SpMonthCDS"));
    Svc().Now = [] { return QTime(0, 0, 59, 5); };
    // Starting from 997, the three clones get 998, 0 and 1; 999 is never used. The time
    // 00:00:59.005 gives 59005.
    CopyCounter() = 997;
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        TOrmelClientDataSet copy;
        ASSERT_TRUE(CloneClientDataSet(0, &source, &copy, true, false));
        names << copy.Name();
    }
    EXPECT_EQ(names,
        (QStringList {QStringLiteral("_SpMonthCDS_59005P998_C"), QStringLiteral("_SpMonthCDS_59005P0_C"),
            QStringLiteral("_SpMonthCDS_59005P1_C")}));
}

TEST_F(LocalWorkingCopiesTest, NestedCopySharesItsMastersProviderInItsName)
{
    TOrmelClientDataSet master;
    master.SetName(QStringLiteral("ObjCDS"));
    master.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    db::TField& items = master.AddField(QStringLiteral("ItemsQry"), TFieldType::ftDataSet);
    TOrmelClientDataSet nested;
    nested.SetName(QStringLiteral("ItemsCDS"));
    // This link is how cloning gets from the master's dataset field to the dataset that shows its
    // rows.
    nested.SetDataSetField(&items);
    nested.AddField(QStringLiteral("Item_ID"), TFieldType::ftInteger);

    Svc().Now = [] { return QTime(0, 0, 1, 2); };
    TOrmelClientDataSet copy;
    ASSERT_TRUE(CloneClientDataSet(0, &master, &copy, true, true));
    // The counter isn't set in this test, so P1 counts on it being 0 at the start.
    const QString prov = QStringLiteral("_ObjCDS_01002P1");
    EXPECT_EQ(copy.Name(), prov + QStringLiteral("_C"));
    // Only the last 31 characters are kept, so a long name loses its front and not the field's
    // part. Here 15 characters of prov and 9 of QItemsQry make 24, and nothing is cut.
    const QString fieldName = (prov + QStringLiteral("QItemsQry")).right(31);
    ASSERT_TRUE(copy.FindField(fieldName));
    ASSERT_EQ(copy.OwnedDataSets().size(), 1u);
    auto* n = dynamic_cast<TOrmelClientDataSet*>(copy.OwnedDataSets()[0].get());
    ASSERT_TRUE(n);
    // The master's provider name is built in whole, giving _ItemsCDS__ObjCDS_01002P1P_C.
    EXPECT_EQ(n->Name(), QStringLiteral("_ItemsCDS_") + prov + QStringLiteral("P_C"));
    // A nested copy gets its rows through the master copy's field, so it has no provider of its
    // own.
    EXPECT_TRUE(n->ProviderName().isEmpty());
    EXPECT_EQ(n->DataSetField(), copy.FindField(fieldName));
    EXPECT_TRUE(n->FindField(QStringLiteral("Item_ID")));

    // a dataset field without its nested source is the programmer's fault
    TOrmelClientDataSet lonely;
    lonely.SetName(QStringLiteral("LonelyCDS"));
    lonely.AddField(QStringLiteral("Rows"), TFieldType::ftDataSet);
    TOrmelClientDataSet copy2;
    EXPECT_FALSE(CloneClientDataSet(0, &lonely, &copy2, true, true));
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Сообщение для программиста!\r\nОшибка поиска вложенного набора данных!")});
}

TEST_F(LocalWorkingCopiesTest, LayoutDesignCopyFetchesNothingAndKeepsOnlyFieldHandlers)
{
    TOrmelClientDataSet source;
    source.SetName(QStringLiteral("SpMonthCDS"));
    source.SetPacketRecords(64);
    int opened = 0, changed = 0;
    source.AfterOpen = [&](db::TDataSet&) { ++opened; };
    source.AddField(QStringLiteral("ID"), TFieldType::ftInteger).OnChange = [&](db::TField&) { ++changed; };
    TOrmelClientDataSet design, normal;
    // Both copies come from one source and differ only in the mode, so the differences below are
    // due to kLayoutDesignMode alone.
    ASSERT_TRUE(CloneClientDataSet(kLayoutDesignMode, &source, &design, true, false));
    ASSERT_TRUE(CloneClientDataSet(0, &source, &normal, true, false));
    EXPECT_EQ(design.PacketRecords(), 0);
    // The dataset's own handler is dropped in this mode, while the field's OnChange is kept; the
    // normal copy keeps the dataset's handler as well.
    EXPECT_FALSE(bool(design.AfterOpen));
    EXPECT_TRUE(bool(design.FieldByName(QStringLiteral("ID")).OnChange));
    EXPECT_EQ(normal.PacketRecords(), 64);
    EXPECT_TRUE(bool(normal.AfterOpen));
}

TEST_F(WorkingCopiesTest, RegisterDataSetsByCodeReadThroughTheServerWhateverDirectReestrSays)
{
    auto contracts = SourceOn(Svc(), QStringLiteral("ArendaCDS"), QStringLiteral("SpStateProv"));
    auto taxes = SourceOn(Svc(), QStringLiteral("NalogCDS"), QStringLiteral("SpStateProv"));
    RegisterSysQuery(5, contracts.get());
    RegisterSysQuery(6, taxes.get());
    SystemConsts().DirectReestr = QStringLiteral("Y");
    std::unique_ptr<db::TDataSet> five = GetNewReestrDataSet(5);
    std::unique_ptr<db::TDataSet> six = GetNewReestrDataSet(6);
    // the constant once sent these codes past the server: they are working copies on it like any other
    EXPECT_TRUE(dynamic_cast<TOrmelClientDataSet*>(five.get()));
    EXPECT_TRUE(dynamic_cast<TOrmelClientDataSet*>(six.get()));
    EXPECT_TRUE(five->FindField(QStringLiteral("Name")));
    SystemConsts().DirectReestr = QStringLiteral("N");
    EXPECT_TRUE(dynamic_cast<TOrmelClientDataSet*>(GetNewReestrDataSet(5).get()));
    try {
        // An unregistered code throws, with the code in the text, and does not return an empty
        // pointer.
        GetNewReestrDataSet(99);
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(),
            QStringLiteral(
                "Ошибка выполнения операции (function GetNewReestrDataSet)!\r\nСистемный запрос с кодом \"99\" не определен."));
    }
    // Registering a null dataset is reported through Errors and throws nothing. Reading with
    // value(0) gives an empty string if no message came, so the comparison fails without an
    // out-of-range access.
    RegisterSysQuery(7, nullptr);
    EXPECT_EQ(
        Errors.value(0), QStringLiteral("Ошибка регистрации системного запроса с кодом \"7\"!\r\n\r\nУказанный CDS не создан."));
    for (auto* ds : {&five, &six}) {
        // Released first because FreeCDS destroys the dataset; the unique_ptr would otherwise
        // delete it again.
        db::TDataSet* p = ds->release();
        FreeCDS(p);
    }
}

TEST_F(WorkingCopiesTest, AProvidersTextIsAskedOnceASessionForAllItsCopies)
{
    auto source = SourceOn(Svc(), QStringLiteral("ArendaCDS"), QStringLiteral("SpStateProv"));
    auto other = SourceOn(Svc(), QStringLiteral("LandCDS"), QStringLiteral("SpMonthProv"));
    auto copy = [&](TOrmelClientDataSet* AFrom, bool ADeferred) {
        auto* c = new TOrmelClientDataSet;
        EXPECT_TRUE(CloneClientDataSet(0, AFrom, c, true, false, {}, ADeferred));
        return c;
    };
    auto* first = copy(source.get(), true);
    // The one time the server is asked for this text; the calls for the other copies come after
    // the cut.
    const QString text = GetProviderSQL(first);
    ASSERT_FALSE(text.trimmed().isEmpty());
    // This copy is made on the server at once, so it has to come before CutServer.
    auto* made = copy(source.get(), false);
    // A copy of a copy: its source already bears a generated provider name, yet the text must
    // still be found by the provider the chain began with.
    auto* ofCopy = copy(first, true);
    auto* elsewhere = copy(other.get(), true);

    CutServer();
    // the copies made at once, deferred, or of a copy all carry the first one's text
    EXPECT_EQ(GetProviderSQL(made), text);
    EXPECT_EQ(GetProviderSQL(ofCopy), text);
    EXPECT_EQ(GetProviderSQL(source.get()), text);
    // another provider's text was never read: it needs the server
    EXPECT_ANY_THROW(GetProviderSQL(elsewhere));
    for (TOrmelClientDataSet* c : {first, made, ofCopy, elsewhere}) {
        db::TDataSet* ds = c;
        // Copies that have a provider on the server may fail here; the catch lets the loop go on
        // to the remaining ones.
        try {
            FreeCDS(ds); // the server is gone: only the client's side goes
        } catch (const std::exception&) {
        }
    }
}

TEST_F(WorkingCopiesTest, ATemporaryDataSetsCopyIsMadeByItsFirstRead)
{
    // The copy's name is chosen inside CreateTempDataSet, so the test compares the number of
    // providers before and after.
    const qsizetype before = ProviderNames().size();
    auto states = CreateTempDataSet(QStringLiteral("select ID, Name from SpState where ID = :ID"), true);
    EXPECT_EQ(ProviderNames().size(), before) << "no copy on the server before the read";
    // The parameter must be set before Open, since the read sends it; ID 2 picks the single row
    // checked below.
    states->Params().Add(QStringLiteral("ID")).SetValue(Variant(int32_t(2)));
    states->Open();
    ASSERT_EQ(states->RecordCount(), 1);
    EXPECT_EQ(states->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Актуальный"));
    EXPECT_TRUE(ProviderNames().contains(states->ProviderName()));
    EXPECT_TRUE(FreeCDS(states));
    EXPECT_EQ(ProviderNames().size(), before);

    // a read that fails says so where it is opened, and leaves no copy behind
    auto broken = CreateTempDataSet(QStringLiteral("select NoSuchColumn from SpState"), true);
    EXPECT_ANY_THROW(broken->Open());
    EXPECT_TRUE(FreeCDS(broken));
    EXPECT_EQ(ProviderNames().size(), before);

    // one never read goes without a word to the server
    auto unread = CreateTempDataSet(QStringLiteral("select ID from SpState"), true);
    CutServer();
    EXPECT_TRUE(FreeCDS(unread));
    EXPECT_EQ(unread, nullptr);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}
