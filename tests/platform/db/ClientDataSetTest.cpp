/*
 * Exercises TClientDataSet against a TLocalAppServer in the same process: a provider's packet
 * becomes the dataset's records, edits gather in a change log, and the log goes back as a delta
 * that the server applies or refuses. Most tests build a Fixture, change records through its Go
 * and Set, then compare the delta, the change count or the rows with values written out by hand.
 * Later tests put the same log through undo and save points, files, cloned cursors and nested
 * datasets, whose changes travel inside the delta of their master. Each Fixture owns its server,
 * so one test's changes never reach another's data.
 */
#include "db/ClientDataSet.h"
#include "PackTestUtil.h"
#include "db/LocalAppServer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <random>
#include <sys/resource.h>
#include <thread>

using namespace ormel;
using namespace ormel::db;
using ormel::db::testing::Def;
using ormel::db::testing::Same;

namespace {

using FT = TFieldType;

// Takes hundredths: Dec(1050) is 10.50, with the same scale of 2 that SUMMA declares.
Variant Dec(int64_t cents)
{
    return Variant(Decimal(cents, 2));
}
Variant S(const char* s)
{
    return Variant(QString::fromUtf8(s));
}

// Three records in the order of their ids, the last with a null SUMMA. Tests address rows both by
// id and by index, so record 2 is Rows[1].
TDataPacket People()
{
    TDataPacket p;
    p.FieldDefs = {Def("ID", FT::ftInteger), Def("NAME", FT::ftString, 40), Def("SUMMA", FT::ftFMTBcd)};
    // ID alone is marked as the key; NAME and SUMMA keep the flags that Def gives them.
    p.FieldDefs[0].ProviderFlags = pfInKey | pfInWhere | pfInUpdate;
    p.FieldDefs[2].Precision = 18;
    p.FieldDefs[2].Scale = 2;
    p.Rows = {
        {int32_t(1), S("Иванов"), Dec(1050)}, {int32_t(2), S("Петров"), Dec(2000)}, {int32_t(3), S("Сидоров"), Variant::Null()}};
    return p;
}

// Server is declared before Cds, so it is built first and destroyed last, and the pointer the
// dataset holds to it stays valid for the dataset's whole life. With the default of -1 all records
// are read at opening; a positive packetRecords reads that many at a time.
struct Fixture {
    TLocalAppServer Server;
    TClientDataSet Cds;
    explicit Fixture(TDataPacket data = People(), int packetRecords = -1)
    {
        Server.AddProvider(QStringLiteral("PeopleProv"), std::move(data));
        Cds.SetRemoteServer(&Server);
        Cds.SetProviderName(QStringLiteral("PeopleProv"));
        Cds.SetPacketRecords(packetRecords);
        Cds.Open();
    }
    // A failed ASSERT_TRUE returns from Go alone: the failure is recorded, but the calling test
    // runs on, and so does Set.
    void Go(int id) { ASSERT_TRUE(Cds.Locate(QStringLiteral("ID"), Variant(int32_t(id)))); }
    // Each call is an Edit and a Post of its own, so two calls on one record show how successive
    // changes fold together. The cursor is left on the record, which callers use when they revert
    // it or read its status right after.
    void Set(int id, const char* field, const Variant& v)
    {
        Go(id);
        Cds.Edit();
        Cds.FieldByName(QString::fromUtf8(field)).SetValue(v);
        Cds.Post();
    }
};

::testing::AssertionResult SameRow(const TPacketRow& a, const TPacketRow& b)
{
    // The sizes are compared first, so a row with no values differs from a row of empty ones. An
    // expected {} therefore demands that the delta carry no values at all on that side.
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " values vs " << b.size();
    for (size_t i = 0; i < a.size(); ++i)
        if (auto r = Same(a[i], b[i]); !r)
            return r << " at value " << i;
    return ::testing::AssertionSuccess();
}

// An insert is expected with an empty Old row and a delete with an empty New one. Record ids are
// not part of the comparison.
struct Expected {
    TUpdateKind Kind;
    TPacketRow Old, New;
};

void ExpectDelta(const TDelta& d, const std::vector<Expected>& want)
{
    // Fatal, because the loop below indexes d.Records by the expected count.
    ASSERT_EQ(d.Records.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.Records[i].UpdateKind, want[i].Kind);
        EXPECT_TRUE(SameRow(d.Records[i].OldValues, want[i].Old));
        EXPECT_TRUE(SameRow(d.Records[i].NewValues, want[i].New));
    }
}

// Works on a copy, so the caller's packet keeps its order. The first column must hold integers
// that are not null, since AsInteger raises on null. Used where the content of the rows matters
// and their order does not.
std::vector<TPacketRow> SortedRows(TDataPacket p)
{
    std::sort(p.Rows.begin(), p.Rows.end(),
        [](const TPacketRow& a, const TPacketRow& b) { return a[0].AsInteger() < b[0].AsInteger(); });
    return p.Rows;
}

// A default Variant is empty, which is not the same as null. Among the new values of a delta,
// empty means the field kept its value and null means it was set to null: {U, "Ким", null} leaves
// ID alone, renames the record and clears SUMMA.
const Variant U; // unchanged

// Edit runs on a fresh Fixture, and Want lists the delta it must leave, record by record in delta
// order.
struct DeltaCase {
    const char* Name;
    std::function<void(Fixture&)> Edit;
    std::vector<Expected> Want;
};

TEST(ClientDataSetTest, EditSequencesGiveExactDeltas)
{
    // The two rows as the provider gave them. A modify or a delete must carry them whole as its
    // old values, whatever was posted in between.
    const TPacketRow r1 = {int32_t(1), S("Иванов"), Dec(1050)}, r2 = {int32_t(2), S("Петров"), Dec(2000)};
    const std::vector<DeltaCase> cases = {
        {"insert, edit, delete of one record",
            [](Fixture& f) {
                // The record was born and removed on the client, so the server has nothing to be
                // told and the log must end empty.
                f.Cds.AppendRecord({int32_t(4), S("Новый"), Dec(1)});
                f.Set(4, "NAME", S("Другой"));
                f.Go(4);
                f.Cds.Delete();
            },
            {}},
        {"edit, revert",
            [](Fixture& f) {
                f.Set(2, "NAME", S("X"));
                // Acts on the current record, which is 2 because Set left the cursor there.
                f.Cds.RevertRecord();
            },
            {}},
        {"edit and edit back",
            [](Fixture& f) {
                f.Set(2, "NAME", S("X"));
                // The second post brings back the value as read. No difference remains, so the
                // record has to drop out of the log instead of staying as a modify without
                // changes.
                f.Set(2, "NAME", S("Петров"));
            },
            {}},
        {"two edits of one record",
            [](Fixture& f) {
                f.Set(2, "NAME", S("Первая"));
                f.Set(2, "NAME", S("Вторая"));
            },
            {{ukModify, r2, {U, S("Вторая"), U}}}},
        {"edits of two fields, one to null",
            [](Fixture& f) {
                f.Set(1, "NAME", S("Ким"));
                f.Set(1, "SUMMA", Variant::Null());
            },
            {{ukModify, r1, {U, S("Ким"), Variant::Null()}}}},
        {"save point, more changes, restore",
            [](Fixture& f) {
                f.Set(1, "NAME", S("До"));
                // Taken after the first rename. Going back to it has to undo an insert, a delete
                // and edits of two records, one of them record 1 itself, and still keep the rename
                // made before it.
                const int sp = f.Cds.SavePoint();
                f.Cds.AppendRecord({int32_t(4), S("Новый"), Dec(1)});
                f.Go(2);
                f.Cds.Delete();
                f.Set(1, "NAME", S("После"));
                f.Set(3, "SUMMA", Dec(5));
                f.Cds.SetSavePoint(sp);
            },
            {{ukModify, r1, {U, S("До"), U}}}},
        {"delete of an edited record carries the values as read",
            [](Fixture& f) {
                f.Set(2, "NAME", S("X"));
                f.Go(2);
                // The pending edit is absorbed by the delete. The old values hold the name as read
                // and not "X", a value that was never sent to the server.
                f.Cds.Delete();
            },
            {{ukDelete, r2, {}}}},
        {"insert then edit is one insert with the latest values",
            [](Fixture& f) {
                f.Cds.AppendRecord({int32_t(4), S("Новый"), Dec(1)});
                // The server has not seen the record yet, so the later edit changes the values of
                // the pending insert: SUMMA goes out as 0.99 and no modify follows.
                f.Set(4, "SUMMA", Dec(99));
            },
            {{ukInsert, {}, {int32_t(4), S("Новый"), Dec(99)}}}},
        {"undoing a delete brings back the earlier edit",
            [](Fixture& f) {
                f.Set(1, "NAME", S("Ким"));
                f.Go(1);
                f.Cds.Delete();
                // One step back from the delete is the edited record, not the record as read, so
                // the name is still the changed one and a modify is left in the log.
                ASSERT_TRUE(f.Cds.UndoLastChange(true));
                EXPECT_EQ(f.Cds.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("Ким"));
            },
            {{ukModify, r1, {U, S("Ким"), U}}}},
        {"changes in the order made",
            [](Fixture& f) {
                // The changes touch 2, then 1, then the new 5, and the delta has to list them so,
                // neither by key nor by position.
                f.Go(2);
                f.Cds.Delete();
                f.Set(1, "NAME", S("Ким"));
                f.Cds.AppendRecord({int32_t(5), Variant::Null(), Variant::Null()});
            },
            {{ukDelete, r2, {}}, {ukModify, r1, {U, S("Ким"), U}},
                {ukInsert, {}, {int32_t(5), Variant::Null(), Variant::Null()}}}},
    };
    for (const DeltaCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        c.Edit(f);
        ExpectDelta(f.Cds.Delta(), c.Want);
        // written change by change, the packet sent carries the same changes in the same order
        EXPECT_EQ(TDelta::Decode(f.Cds.DeltaVariant().AsBytes()).Records, f.Cds.Delta().Records);
        // Counts changed records, not posts: two edits of record 2 make one change.
        EXPECT_EQ(f.Cds.ChangeCount(), static_cast<int>(c.Want.size()));
        // the delta applied to a copy of the original packet gives the edited data
        TDataPacket copy = People();
        // ApplyDelta changes the packet in place and returns the errors, so an empty list means
        // that each change found its row. The delta goes through its encoded form first, as it
        // would on the way to a server.
        EXPECT_TRUE(TLocalAppServer::ApplyDelta(copy, TDelta::Decode(f.Cds.Delta().Encode())).empty());
        EXPECT_EQ(SortedRows(copy), SortedRows(f.Cds.DataPacket()));
    }
}

// The encoded change keeps its field definitions between changes; it must follow every change of them.
TEST(ClientDataSetTest, TheEncodedChangeFollowsItsFieldsFlagsAndAReopening)
{
    Fixture f;
    // Decodes a newly requested packet on each call, so definitions kept from an earlier encoding
    // would show up as a difference from Delta().
    auto encoded = [&] { return TDelta::Decode(f.Cds.DeltaVariant().AsBytes()); };
    f.Set(2, "NAME", S("X"));
    EXPECT_EQ(encoded(), f.Cds.Delta());
    EXPECT_EQ(encoded().FieldDefs[1].ProviderFlags, kDefaultProviderFlags);

    // a field left out of the where clause and given another origin after the first encoding
    f.Cds.FieldByName(QStringLiteral("NAME")).SetProviderFlags(pfInUpdate);
    f.Cds.FieldByName(QStringLiteral("SUMMA")).SetOrigin(QStringLiteral("P.SUMMA"));
    // Definitions kept from the first encoding would still carry the default flags and no origin
    // here.
    const TDelta d = encoded();
    EXPECT_EQ(d, f.Cds.Delta());
    EXPECT_EQ(d.FieldDefs[1].ProviderFlags, pfInUpdate);
    EXPECT_EQ(d.FieldDefs[2].Origin, QStringLiteral("P.SUMMA"));

    // reopened on a provider with other fields: the same dataset, new field objects
    f.Cds.Close();
    TDataPacket other;
    other.FieldDefs = {Def("ID", FT::ftInteger), Def("CODE", FT::ftString, 10)};
    other.Rows = {{int32_t(7), S("A")}};
    f.Server.AddProvider(QStringLiteral("OtherProv"), std::move(other));
    f.Cds.SetProviderName(QStringLiteral("OtherProv"));
    f.Cds.Open();
    f.Cds.Edit();
    f.Cds.FieldByName(QStringLiteral("CODE")).SetValue(S("B"));
    f.Cds.Post();
    // Definitions left from the first provider would show three fields here, with NAME in second
    // place.
    const TDelta r = encoded();
    EXPECT_EQ(r, f.Cds.Delta());
    ASSERT_EQ(r.FieldDefs.size(), 2u);
    EXPECT_EQ(r.FieldDefs[1].Name, QStringLiteral("CODE"));
}

TEST(ClientDataSetTest, ApplyUpdatesRoundTripMergesTheLog)
{
    Fixture f;
    // One modify, one delete and one insert, so each update kind passes through the same apply.
    f.Set(1, "SUMMA", Dec(12345));
    f.Go(3);
    f.Cds.Delete();
    f.Cds.AppendRecord({int32_t(7), S("Ёлкин"), Dec(-5)});
    EXPECT_EQ(f.Cds.ChangeCount(), 3);
    // The argument is the number of errors allowed and the result the number that occurred.
    EXPECT_EQ(f.Cds.ApplyUpdates(0), 0);
    EXPECT_EQ(f.Cds.ChangeCount(), 0);
    // The changes are now part of the data, with nothing left to undo, so the save point is back
    // at its starting value.
    EXPECT_EQ(f.Cds.SavePoint(), 0);
    EXPECT_EQ(SortedRows(f.Server.Provider(QStringLiteral("PeopleProv")).Data), SortedRows(f.Cds.DataPacket()));
    // reading again gives the same data
    TClientDataSet again;
    again.SetRemoteServer(&f.Server);
    again.SetProviderName(QStringLiteral("PeopleProv"));
    again.Open();
    EXPECT_EQ(SortedRows(again.DataPacket()), SortedRows(f.Cds.DataPacket()));
}

TEST(ClientDataSetTest, UpdateStatusAndLogChanges)
{
    // The status is that of the current record. Set and AppendRecord leave the cursor on the
    // record they wrote, so no Go is needed between the checks.
    Fixture f;
    f.Go(1);
    EXPECT_EQ(f.Cds.UpdateStatus(), usUnmodified);
    f.Set(1, "NAME", S("X"));
    EXPECT_EQ(f.Cds.UpdateStatus(), usModified);
    f.Cds.AppendRecord({int32_t(4), S("Y"), Dec(1)});
    EXPECT_EQ(f.Cds.UpdateStatus(), usInserted);
    // Merging makes the present values count as read: the inserted record turns unmodified and
    // stays in the data.
    f.Cds.MergeChangeLog();
    EXPECT_EQ(f.Cds.UpdateStatus(), usUnmodified);
    EXPECT_EQ(f.Cds.ChangeCount(), 0);
    // Without the log an edit goes straight into the data: it is not counted, and UndoLastChange
    // finds nothing and leaves the new text in place.
    f.Cds.SetLogChanges(false);
    f.Set(2, "NAME", S("без журнала"));
    EXPECT_EQ(f.Cds.ChangeCount(), 0);
    EXPECT_FALSE(f.Cds.UndoLastChange(false));
    EXPECT_EQ(f.Cds.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("без журнала"));
}

TEST(ClientDataSetTest, CancelUpdatesRestoresTheDataAsRead)
{
    Fixture f;
    // A packet of its own, taken before the edits, so that later changes do not reach the values
    // compared with.
    const TDataPacket before = f.Cds.DataPacket();
    f.Set(1, "NAME", S("X"));
    f.Go(2);
    f.Cds.Delete();
    f.Cds.AppendRecord({int32_t(9), S("Z"), Dec(1)});
    f.Cds.CancelUpdates();
    EXPECT_EQ(f.Cds.ChangeCount(), 0);
    EXPECT_EQ(SortedRows(f.Cds.DataPacket()), SortedRows(before));
    // The added record is gone and the deleted one is back: three again.
    EXPECT_EQ(f.Cds.RecordCount(), 3);
}

// ---- reconcile ----

struct ReconcileCase {
    TReconcileAction Action;
    // Skip, correct and merge leave the user's change pending; cancel and refresh drop it.
    int ChangesLeft;
    const char* NameAfter; // the record's NAME after the reconcile
};

TEST(ClientDataSetTest, ReconcileActions)
{
    // The same refusal answered in five ways. Skip keeps the user's text, correct keeps what the
    // handler posts, cancel returns to the value as read, refresh takes the server's value, and
    // merge keeps the user's text on top of the server's row.
    const std::vector<ReconcileCase> cases = {
        {raSkip, 1, "Клиент"},
        {raCorrect, 1, "Исправлено"},
        {raCancel, 0, "Петров"},
        {raRefresh, 0, "Сервер"},
        {raMerge, 1, "Клиент"},
    };
    for (const ReconcileCase& c : cases) {
        SCOPED_TRACE(int(c.Action));
        Fixture f;
        f.Set(1, "NAME", S("Принято"));
        f.Set(2, "NAME", S("Клиент"));
        // another user changed record 2 meanwhile
        f.Server.Provider(QStringLiteral("PeopleProv")).Data.Rows[1][1] = S("Сервер");
        f.Server.Provider(QStringLiteral("PeopleProv")).Data.Rows[1][0] = int32_t(2);
        // Cleared later in the merge case, so that the same change can pass on a second apply.
        bool refuseByKey = true;
        f.Server.BeforeUpdateRecord = [&](const QString&, const TDeltaRecord& r) {
            // The key is taken from the old values because the new ones are empty for a field that
            // did not change. Only record 2 is refused; record 1 goes through.
            if (refuseByKey && r.OldValues[0].AsInteger() == 2)
                throw EOrmelError(QStringLiteral("Запись заблокирована"));
        };
        int calls = 0;
        f.Cds.OnReconcileError = [&](TClientDataSet& ds, const EReconcileError& e, TUpdateKind kind, TReconcileAction& action) {
            ++calls;
            EXPECT_EQ(e.Message(), QStringLiteral("Запись заблокирована"));
            EXPECT_EQ(kind, ukModify);
            EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
            // The handler is entered with raSkip already set, so one that leaves the action alone
            // keeps the change pending.
            EXPECT_EQ(action, raSkip);
            if (c.Action == raCorrect) {
                // The correction is posted while the handler is still running, so editing the
                // current record has to work in the middle of a reconcile.
                ds.Edit();
                ds.FieldByName(QStringLiteral("NAME")).SetAsString(QStringLiteral("Исправлено"));
                ds.Post();
            }
            action = c.Action;
        };
        // With -1 there is no limit on errors: record 1 is applied although record 2 is refused,
        // and the result counts the one refusal.
        EXPECT_EQ(f.Cds.ApplyUpdates(-1), 1);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(f.Cds.ChangeCount(), c.ChangesLeft);
        f.Go(2);
        EXPECT_EQ(f.Cds.FieldByName(QStringLiteral("NAME")).AsString(), QString::fromUtf8(c.NameAfter));
        f.Go(1);
        EXPECT_EQ(f.Cds.UpdateStatus(), usUnmodified); // record 1 was applied and merged
        if (c.Action == raMerge) {
            // the change now rests on the server's row and goes through
            refuseByKey = false;
            const TDelta d = f.Cds.Delta();
            ASSERT_EQ(d.Records.size(), 1u);
            // The old value has moved from the name first read to the one the server holds now.
            // That makes the next apply a change of the current row.
            EXPECT_TRUE(Same(d.Records[0].OldValues[1], S("Сервер")));
            EXPECT_EQ(f.Cds.ApplyUpdates(0), 0);
            EXPECT_TRUE(Same(f.Server.Provider(QStringLiteral("PeopleProv")).Data.Rows[1][1], S("Клиент")));
        }
    }
}

TEST(ClientDataSetTest, ReconcileAbortStopsAndPastMaxErrorsNothingIsMerged)
{
    Fixture f;
    f.Set(1, "NAME", S("A"));
    f.Set(2, "NAME", S("B"));
    f.Set(3, "NAME", S("C"));
    f.Server.BeforeUpdateRecord = [](const QString&, const TDeltaRecord& r) {
        if (r.OldValues[0].AsInteger() != 1)
            throw EOrmelError(QStringLiteral("Ошибка"));
    };
    int calls = 0;
    f.Cds.OnReconcileError = [&](TClientDataSet&, const EReconcileError&, TUpdateKind, TReconcileAction& a) {
        ++calls;
        a = raAbort;
    };
    // two errors allowed, two errors: record 1 is applied; the first error aborts the handling
    EXPECT_EQ(f.Cds.ApplyUpdates(2), 2);
    // Records 2 and 3 were both refused, but the abort on the first keeps the handler from being
    // called for the second. Both stay in the log.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f.Cds.ChangeCount(), 2);
    // no error allowed: the server undid everything, so nothing leaves the log
    Fixture g;
    g.Set(1, "NAME", S("A"));
    g.Set(2, "NAME", S("B"));
    // The handler captures nothing from the first fixture, so a copy of it works for this server
    // too.
    g.Server.BeforeUpdateRecord = f.Server.BeforeUpdateRecord;
    // One error is more than the zero allowed, so the whole apply is undone. Record 1 was accepted
    // and still keeps its old name on the server, and both changes stay pending on the client.
    EXPECT_EQ(g.Cds.ApplyUpdates(0), 1);
    EXPECT_EQ(g.Cds.ChangeCount(), 2);
    EXPECT_TRUE(Same(g.Server.Provider(QStringLiteral("PeopleProv")).Data.Rows[0][1], S("Иванов")));
}

TEST(ClientDataSetTest, ReconcileOfADeletedRecordCancelBringsItBack)
{
    Fixture f;
    f.Go(2);
    f.Cds.Delete();
    f.Server.BeforeUpdateRecord = [](const QString&, const TDeltaRecord&) { throw EOrmelError(QStringLiteral("Есть ссылки")); };
    f.Cds.OnReconcileError = [](TClientDataSet&, const EReconcileError&, TUpdateKind k, TReconcileAction& a) {
        EXPECT_EQ(k, ukDelete);
        a = raCancel;
    };
    // The deleted record is no longer among the rows, so cancelling has to put it back as well as
    // drop the change; the count returns to 3 and the id is found again.
    f.Cds.ApplyUpdates(-1);
    EXPECT_EQ(f.Cds.ChangeCount(), 0);
    EXPECT_EQ(f.Cds.RecordCount(), 3);
    EXPECT_TRUE(f.Cds.Locate(QStringLiteral("ID"), Variant(int32_t(2))));
}

// ---- packets on demand ----

TDataPacket Numbers(int n)
{
    // N runs from 1 to n in order, so the value of a row is also its position, and a lost, doubled
    // or misplaced row shows at once.
    TDataPacket p;
    p.FieldDefs = {Def("N", FT::ftInteger)};
    for (int i = 1; i <= n; ++i)
        p.Rows.push_back({int32_t(i)});
    return p;
}

TEST(ClientDataSetTest, FetchOnDemandReadsPacketsAsTheCursorMoves)
{
    Fixture f(Numbers(10), 3);
    EXPECT_EQ(f.Cds.RecordCount(), 3);
    EXPECT_FALSE(f.Cds.ProviderEOF());
    // Ends on record 3, the last one read. Reaching it must not ask for more; only moving beyond
    // it does.
    f.Cds.MoveBy(2);
    EXPECT_EQ(f.Cds.RecordCount(), 3);
    f.Cds.Next(); // past the read records: the next packet
    EXPECT_EQ(f.Cds.RecordCount(), 6);
    EXPECT_EQ(f.Cds.FieldByName(QStringLiteral("N")).AsInteger(), 4);
    f.Cds.Last();
    EXPECT_EQ(f.Cds.RecordCount(), 10);
    EXPECT_TRUE(f.Cds.ProviderEOF());
    EXPECT_EQ(f.Cds.FieldByName(QStringLiteral("N")).AsInteger(), 10);
    f.Cds.Next();
    EXPECT_TRUE(f.Cds.Eof());

    Fixture g(Numbers(5), 2);
    // Now the cursor stops at what has been read: Last stands on record 2 and Next reports the end
    // although the provider has more. The rest comes only by explicit requests, which return the
    // number of records read: 2, then 1, then 0 once nothing is left.
    g.Cds.SetFetchOnDemand(false);
    g.Cds.Last();
    EXPECT_EQ(g.Cds.RecordCount(), 2);
    g.Cds.Next();
    EXPECT_TRUE(g.Cds.Eof());
    EXPECT_EQ(g.Cds.GetNextPacket(), 2);
    EXPECT_EQ(g.Cds.GetNextPacket(), 1);
    EXPECT_EQ(g.Cds.GetNextPacket(), 0);
    EXPECT_EQ(g.Cds.RecordCount(), 5);
}

// A list read a screen at a time and then to its end (moving to the last record) takes the rest in packets of
// thousands: every row once and in order, in a few requests; scrolling still reads a screen at a time.
TEST(ClientDataSetTest, ReadToTheEndAListOfSmallPacketsTakesTheRestInLargeOnes)
{
    // Notes the count of each request and passes the call on unchanged, so the test sees how the
    // reading was split without altering it.
    struct TCounting : TLocalAppServer {
        std::vector<int32_t> Asked; // the count of each request
        Variant AS_GetRecords(const QString& AProvider, int32_t ACount, int32_t& ARecs, int32_t AOptions, const QString& AText,
            Variant& AParams, Variant& AOwner) override
        {
            Asked.push_back(ACount);
            return TLocalAppServer::AS_GetRecords(AProvider, ACount, ARecs, AOptions, AText, AParams, AOwner);
        }
    };
    // One packet size below the 5000 used for reading to the end and one above it.
    for (const int packet : {64, 7000}) {
        TCounting server;
        server.AddProvider(QStringLiteral("NumbersProv"), Numbers(20000));
        TClientDataSet ds;
        ds.SetRemoteServer(&server);
        ds.SetProviderName(QStringLiteral("NumbersProv"));
        ds.SetPacketRecords(packet);
        ds.Open();
        ds.MoveBy(packet); // past the first packet: the next one of the same size
        ASSERT_EQ(ds.RecordCount(), 2 * packet);
        ds.Last();
        ASSERT_EQ(ds.RecordCount(), 20000) << packet;
        int want = 1;
        for (ds.First(); !ds.Eof(); ds.Next(), ++want)
            ASSERT_EQ(ds.FieldByName(QStringLiteral("N")).AsInteger(), want) << packet;
        // The first two requests are the opening and the MoveBy; everything after them comes from
        // Last. With packets of 64, 20000 - 128 = 19872 rows remain and take four requests of
        // 5000. With 7000, only 6000 remain and one request of 7000 covers them, because a packet
        // size already above 5000 is kept.
        const std::vector<int32_t> rest(server.Asked.begin() + 2, server.Asked.end());
        EXPECT_EQ(std::vector<int32_t>(server.Asked.begin(), server.Asked.begin() + 2), (std::vector<int32_t> {packet, packet}));
        EXPECT_EQ(rest, std::vector<int32_t>(packet == 64 ? 4 : 1, std::max(packet, 5000))) << packet;
    }
}

// Packets of several MiB give their bytes back while their rows become records: every row still
// arrives whole and in order, in packets and at once, and a packet someone else holds stays whole.
TEST(ClientDataSetTest, LargePacketsReadWholeWhileTheirBytesAreGivenBack)
{
    TDataPacket big;
    big.FieldDefs = {Def("N", FT::ftInteger), Def("NAME", FT::ftWideString, 200), Def("B", FT::ftVarBytes)};
    // Lengths and contents change with i: the name is repeated one to six times and the bytes run
    // from one to nine. A row that is cut, shifted or mixed with its neighbour cannot match by
    // chance of equal size.
    const auto name = [](int i) { return QStringLiteral("Договор аренды № %1 ").arg(i).repeated(1 + i % 6); };
    const auto bytes = [](int i) { return QByteArray(1 + i % 9, static_cast<char>('a' + i % 26)); };
    for (int i = 1; i <= 60000; ++i)
        big.Rows.push_back({int32_t(i), name(i), bytes(i)});
    const auto expectAll = [&](TClientDataSet& ds, const char* what) {
        // Reads all packets still to come before the count is checked. The walk from the first
        // record then visits every row in order.
        ds.Last();
        ASSERT_EQ(ds.RecordCount(), 60000) << what;
        int want = 1;
        for (ds.First(); !ds.Eof(); ds.Next(), ++want) {
            ASSERT_EQ(ds.FieldByName(QStringLiteral("N")).AsInteger(), want) << what;
            ASSERT_EQ(ds.FieldByName(QStringLiteral("NAME")).AsString(), name(want)) << what;
            ASSERT_EQ(ds.FieldByName(QStringLiteral("B")).Value().AsBytes(), bytes(want)) << what;
        }
    };
    Fixture inPackets(big, 25000);
    // 2 << 20 is 2 MiB. The check makes sure that the rows really add up to a large packet, or the
    // test would prove nothing about one.
    EXPECT_GT(inPackets.Cds.Data().AsBytes().size(), 2 << 20);
    expectAll(inPackets.Cds, "in packets");
    EXPECT_TRUE(inPackets.Cds.ProviderEOF());
    Fixture atOnce(big);
    expectAll(atOnce.Cds, "at once");

    const Variant kept(big.Encode());
    TClientDataSet fromData;
    fromData.SetData(kept);
    expectAll(fromData, "from a held packet");
    // The test held this packet while the dataset read it, so its bytes must equal a fresh
    // encoding; giving them back during the reading would show here.
    EXPECT_EQ(kept.AsBytes(), big.Encode());
}

// A text repeated in the rows of a packet is stored once; each row still reads its own, and a row whose
// text changes changes alone. Texts that do not repeat are stored as they come.
TEST(ClientDataSetTest, RepeatedTextsOfAPacketAreStoredOnceAndEachRowKeepsItsOwn)
{
    // With repeated true KIND has only seven different texts over 4000 rows, otherwise one per
    // row. NAME is unique in both, so the difference in memory comes from KIND.
    const auto make = [](bool repeated) {
        TDataPacket p;
        p.FieldDefs = {Def("N", FT::ftInteger), Def("KIND", FT::ftWideString, 100), Def("NAME", FT::ftWideString, 100)};
        for (int i = 1; i <= 4000; ++i)
            p.Rows.push_back({int32_t(i),
                repeated ? QStringLiteral("Нежилое помещение, вид %1").arg(i % 7)
                         : QStringLiteral("Нежилое помещение № %1").arg(i),
                QStringLiteral("Объект %1").arg(i)});
        return p;
    };
    Fixture same(make(true));
    Fixture unique(make(false));
    ASSERT_EQ(same.Cds.RecordCount(), 4000);
    // the repeated column costs about its seven texts, the unique one a block per row
    EXPECT_LT(same.Cds.BytesUsed() + 4000 * 40, unique.Cds.BytesUsed());
    int n = 0;
    for (same.Cds.First(); !same.Cds.Eof(); same.Cds.Next()) {
        ++n;
        ASSERT_EQ(
            same.Cds.FieldByName(QStringLiteral("KIND")).AsString(), QStringLiteral("Нежилое помещение, вид %1").arg(n % 7));
        ASSERT_EQ(same.Cds.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("Объект %1").arg(n));
    }
    same.Cds.First();
    same.Cds.Edit();
    same.Cds.FieldByName(QStringLiteral("KIND")).SetAsString(QStringLiteral("Гараж"));
    same.Cds.Post();
    same.Cds.MoveBy(7); // row 8 had the same text as row 1
    EXPECT_EQ(same.Cds.FieldByName(QStringLiteral("N")).AsInteger(), 8);
    EXPECT_EQ(same.Cds.FieldByName(QStringLiteral("KIND")).AsString(), QStringLiteral("Нежилое помещение, вид 1"));
    same.Cds.First();
    EXPECT_EQ(same.Cds.FieldByName(QStringLiteral("KIND")).AsString(), QStringLiteral("Гараж"));
}

// The short values of bytes in a packet's rows share blocks: each row reads its own value, ended as any
// array is, a value written changes alone, values held outside outlive the list, and the rows cost far
// less than a block each (as the same values set from outside do). A long value keeps a block of its own.
TEST(ClientDataSetTest, ShortBytesOfAPacketShareBlocksAndEachRowKeepsItsOwn)
{
    // Every 500th value is 300 bytes long. The others are the hexadecimal digits of i * 7919, at
    // most seven characters for ids up to 4000.
    const auto bytes = [](int i) {
        return i % 500 == 0 ? QByteArray(300, static_cast<char>('a' + i % 26)) : QByteArray::number(i * 7919, 16);
    };
    TDataPacket p;
    p.FieldDefs = {Def("ID", FT::ftInteger), Def("B", FT::ftVarBytes)};
    for (int i = 1; i <= 4000; ++i)
        p.Rows.push_back({int32_t(i), Variant(bytes(i))});
    // Holds the same values, each appended from an array of its own, as the measure of memory
    // without shared blocks.
    TClientDataSet own;
    own.FieldDefs().Add(QStringLiteral("ID"), FT::ftInteger);
    own.FieldDefs().Add(QStringLiteral("B"), FT::ftVarBytes);
    own.CreateDataSet();
    for (int i = 1; i <= 4000; ++i)
        own.AppendRecord({Variant(int32_t(i)), Variant(bytes(i))});

    // Declared outside the block below, so that the arrays are checked again after the dataset
    // they came from is destroyed.
    std::vector<std::pair<int, QByteArray>> held;
    {
        Fixture f(p);
        ASSERT_EQ(f.Cds.RecordCount(), 4000);
        // The margin is 16 bytes a row, 64000 in all.
        EXPECT_LT(f.Cds.BytesUsed() + 4000 * 16, own.BytesUsed());
        for (f.Cds.First(); !f.Cds.Eof(); f.Cds.Next()) {
            const int id = f.Cds.FieldByName(QStringLiteral("ID")).AsInteger();
            const QByteArray b = f.Cds.FieldByName(QStringLiteral("B")).Value().AsBytes();
            ASSERT_EQ(b, bytes(id)) << id;
            // A QByteArray keeps a zero byte behind its data. A value that lies in a shared block
            // needs one too, and not the first byte of the next value.
            ASSERT_EQ(b.constData()[b.size()], '\0') << id;
            if (id % 97 == 0)
                held.emplace_back(id, b);
        }
        // One write goes over a short value among its neighbours and one over a long value, as 500
        // is a multiple of 500. Records 1, 3 and 501 beside them must still read their own bytes.
        f.Set(2, "B", Variant(QByteArray("changed")));
        f.Set(500, "B", Variant(QByteArray("short")));
        f.Go(1);
        EXPECT_EQ(f.Cds.FieldByName(QStringLiteral("B")).Value().AsBytes(), bytes(1));
        f.Go(2);
        EXPECT_EQ(f.Cds.FieldByName(QStringLiteral("B")).Value().AsBytes(), QByteArray("changed"));
        f.Go(3);
        EXPECT_EQ(f.Cds.FieldByName(QStringLiteral("B")).Value().AsBytes(), bytes(3));
        f.Go(501);
        EXPECT_EQ(f.Cds.FieldByName(QStringLiteral("B")).Value().AsBytes(), bytes(501));
        f.Cds.CancelUpdates(); // the values as read come back from the log
        f.Go(2);
        EXPECT_EQ(f.Cds.FieldByName(QStringLiteral("B")).Value().AsBytes(), bytes(2));
    }
    ASSERT_FALSE(held.empty());
    for (auto& [id, b] : held) {
        ASSERT_EQ(b, bytes(id)) << id;
        b.append("+"); // the last holder of its block may grow it
        ASSERT_EQ(b, bytes(id) + "+") << id;
    }
}

// The texts of a list read in packets stay readable wherever they went after the list is closed:
// copied into another dataset, held as strings, kept by a cursor cloned from it, in the old values
// of its changes and the sort keys made for its index.
TEST(ClientDataSetTest, TextsCopiedOutOfAListStayWholeAfterTheListIsClosed)
{
    TDataPacket p;
    p.FieldDefs = {Def("ID", FT::ftInteger), Def("KIND", FT::ftWideString, 100), Def("NAME", FT::ftWideString, 8000)};
    const auto kind = [](int i) { return QStringLiteral("Нежилое помещение, вид %1").arg(i % 5); };
    const auto name = [](int i) {
        // Every 250th name repeats its text 400 times and is 5600 to 6400 characters long, within
        // the 8000 of the field. The others are short, so both sizes are followed after the list
        // is gone.
        return i % 250 == 0 ? QStringLiteral("Договор № %1 ").arg(i).repeated(400) : QStringLiteral("Объект %1 (Lot-%1)").arg(i);
    };
    for (int i = 1; i <= 30000; ++i)
        p.Rows.push_back({int32_t(i), kind(i), name(i)});

    // Declared before the inner block, like held and clone, so that all three outlive the list
    // whose texts they took.
    TClientDataSet copies;
    copies.FieldDefs().Add(QStringLiteral("ID"), FT::ftInteger);
    copies.FieldDefs().Add(QStringLiteral("KIND"), FT::ftWideString, 100);
    copies.FieldDefs().Add(QStringLiteral("NAME"), FT::ftWideString, 8000);
    copies.CreateDataSet();
    std::vector<std::pair<int, QString>> held;
    TClientDataSet clone;
    {
        // On the heap and inside the block, so that leaving it destroys the dataset together with
        // its server. The 30000 rows arrive in eight packets of at most 4000.
        auto list = std::make_unique<Fixture>(p, 4000);
        TClientDataSet& ds = list->Cds;
        ds.Last();
        ASSERT_EQ(ds.RecordCount(), 30000);
        ds.SetIndexFieldNames(QStringLiteral("NAME")); // keys made for the texts of every chunk
        // The clone works on the same records, so the rename and the delete made below through the
        // list are visible in it.
        clone.CloneCursor(ds, false);
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
            if (id % 97 == 0)
                copies.AppendRecord({Variant(int32_t(id)), ds.FieldByName(QStringLiteral("KIND")).Value(),
                    ds.FieldByName(QStringLiteral("NAME")).Value()});
            if (id % 89 == 0)
                held.emplace_back(id, ds.FieldByName(QStringLiteral("NAME")).AsString());
        }
        list->Set(3, "NAME", S("Гараж")); // the old text stays in the change log
        ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), Variant(int32_t(5))));
        ds.Delete();
    } // the list and its server are gone; the clone keeps the records

    for (const auto& [id, text] : held)
        ASSERT_EQ(text, name(id)) << id;
    for (copies.First(); !copies.Eof(); copies.Next()) {
        const int id = copies.FieldByName(QStringLiteral("ID")).AsInteger();
        ASSERT_EQ(copies.FieldByName(QStringLiteral("KIND")).AsString(), kind(id));
        ASSERT_EQ(copies.FieldByName(QStringLiteral("NAME")).AsString(), name(id));
    }
    // One row in 97 was copied: 30000 / 97 gives 309.
    EXPECT_EQ(copies.RecordCount(), 30000 / 97);
    // One record less than was read, for the delete made through the list before it was closed.
    EXPECT_EQ(clone.RecordCount(), 29999);
    clone.SetIndexFieldNames(QStringLiteral("ID"));
    for (clone.First(); !clone.Eof(); clone.Next()) {
        const int id = clone.FieldByName(QStringLiteral("ID")).AsInteger();
        ASSERT_EQ(clone.FieldByName(QStringLiteral("NAME")).AsString(), id == 3 ? QStringLiteral("Гараж") : name(id)) << id;
        ASSERT_EQ(clone.FieldByName(QStringLiteral("KIND")).AsString(), kind(id)) << id;
    }
    clone.CancelUpdates(); // the old values come back from the log
    ASSERT_TRUE(clone.Locate(QStringLiteral("ID"), Variant(int32_t(3))));
    EXPECT_EQ(clone.FieldByName(QStringLiteral("NAME")).AsString(), name(3));
    EXPECT_EQ(clone.RecordCount(), 30000);
    // With the list gone, the clone was the last user of the shared records. Closing it must leave
    // the texts in the copies readable.
    clone.Close();
    copies.Last();
    EXPECT_EQ(copies.FieldByName(QStringLiteral("NAME")).AsString(), name(copies.FieldByName(QStringLiteral("ID")).AsInteger()));
}

// Field definitions first: read on demand, the opening is the rows' first need; without it, no rows.
TEST(ClientDataSetTest, AFieldDefinitionsFirstDataSetReadsItsRowsOnOpeningWhenOnDemand)
{
    Fixture f(Numbers(4), 0);
    EXPECT_EQ(f.Cds.RecordCount(), 4);
    EXPECT_TRUE(f.Cds.ProviderEOF());
    EXPECT_EQ(f.Cds.FieldByName(QStringLiteral("N")).AsInteger(), 1);

    TLocalAppServer server;
    server.AddProvider(QStringLiteral("NumbersProv"), Numbers(4));
    TClientDataSet layout;
    layout.SetRemoteServer(&server);
    layout.SetProviderName(QStringLiteral("NumbersProv"));
    layout.SetPacketRecords(0);
    // Set before Open, because with fetching on demand the opening itself would read the rows, as
    // it did above. This dataset learns its field and stays without records.
    layout.SetFetchOnDemand(false);
    layout.Open();
    EXPECT_EQ(layout.Fields().Count(), 1);
    EXPECT_EQ(layout.RecordCount(), 0);
}

TEST(ClientDataSetTest, LocateReadsTheRestAndIndexOrderKeepsTheCursor)
{
    // Seven records in packets of two: the value 6 is not in the first packet, so finding it shows
    // that the rest was read before the search gave up.
    Fixture f(Numbers(7), 2);
    f.Cds.SetIndexFieldNames(QStringLiteral("N"));
    EXPECT_TRUE(f.Cds.Locate(QStringLiteral("N"), Variant(int32_t(6))));
    EXPECT_EQ(f.Cds.RecordCount(), 7);
}

TEST(ClientDataSetTest, CommandTextAndParamsReachTheProvider)
{
    Fixture f;
    // Closed first, so that the new command text and parameter go out with the opening that
    // follows.
    f.Cds.Close();
    f.Cds.SetCommandText(QStringLiteral("select * from Subject where ID = :ID"));
    f.Cds.Params().CreateParam(FT::ftInteger, QStringLiteral("ID")).SetAsInteger(5);
    f.Cds.Open();
    auto& p = f.Server.Provider(QStringLiteral("PeopleProv"));
    EXPECT_EQ(p.LastCommandText, QStringLiteral("select * from Subject where ID = :ID"));
    // Parameter names are matched without regard to case: "id" finds the parameter created as ID.
    ASSERT_NE(p.LastParams.FindParam(QStringLiteral("id")), nullptr);
    EXPECT_EQ(p.LastParams.ParamByName(QStringLiteral("ID")).AsInteger(), 5);
    EXPECT_EQ(p.LastParams.ParamByName(QStringLiteral("ID")).DataType(), FT::ftInteger);
}

TEST(ClientDataSetTest, RefreshReadsAgainKeepingTheRecord)
{
    Fixture f;
    f.Go(2);
    // The server's row 2 gets a new name and row 1 is then removed, which makes record 2 the first
    // row. A cursor kept by position would land on record 3 after the refresh.
    f.Server.Provider(QStringLiteral("PeopleProv")).Data.Rows[1][1] = S("Обновлён");
    f.Server.Provider(QStringLiteral("PeopleProv"))
        .Data.Rows.erase(f.Server.Provider(QStringLiteral("PeopleProv")).Data.Rows.begin());
    f.Cds.Refresh();
    EXPECT_EQ(f.Cds.RecordCount(), 2);
    EXPECT_EQ(f.Cds.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    EXPECT_EQ(f.Cds.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("Обновлён"));
    f.Set(2, "NAME", S("X"));
    // Reading again would lose the pending change, so the refresh is refused while the log holds
    // one, and the change is still there afterwards.
    EXPECT_THROW(f.Cds.Refresh(), EDatabaseError);
    EXPECT_EQ(f.Cds.ChangeCount(), 1);
}

// ---- data, files, clones ----

TEST(ClientDataSetTest, DataRoundTripKeepsTypesAndValues)
{
    TDataPacket p;
    p.FieldDefs = {Def("I", FT::ftInteger), Def("B", FT::ftLargeint), Def("F", FT::ftFloat), Def("C", FT::ftCurrency),
        Def("D", FT::ftFMTBcd), Def("T", FT::ftDateTime), Def("S", FT::ftString, 20), Def("M", FT::ftMemo), Def("L", FT::ftBlob),
        Def("X", FT::ftBoolean)};
    p.FieldDefs[4].Precision = 30;
    p.FieldDefs[4].Scale = 6;
    // The decimal is 123456789012345678 * 1000 at scale 6, too wide for 64 bits, and the bytes
    // begin with a zero. The second row is null in all ten fields, so each type is also carried as
    // null.
    p.Rows = {{int32_t(-7), int64_t(1) << 40, 0.1, Currency::FromUnits(123456789),
                  Variant(Decimal(Int128(123456789012345678) * 1000, 6)), TDateTime(45000.25), S("Ёжик"),
                  S("многострочный\nтекст"), Variant(QByteArray("\0\1\2", 3)), true},
        std::vector<Variant>(10, Variant::Null())};
    TClientDataSet a;
    a.SetDataPacket(p);
    EXPECT_EQ(a.RecordCount(), 2);
    TClientDataSet b;
    // The second dataset gets only the packet, so whatever it shows has been carried there:
    // values, precision and scale, but no changes.
    b.SetData(a.Data());
    const TDataPacket back = b.DataPacket();
    ASSERT_EQ(back.Rows.size(), 2u);
    for (size_t r = 0; r < 2; ++r)
        EXPECT_TRUE(SameRow(back.Rows[r], p.Rows[r]));
    EXPECT_EQ(back.FieldDefs[4].Scale, 6);
    EXPECT_EQ(back.FieldDefs[4].Precision, 30);
    EXPECT_EQ(b.ChangeCount(), 0);
}

TEST(ClientDataSetTest, FilesKeepPendingChanges)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("people.orpk"));
    Fixture f;
    f.Set(1, "NAME", S("Ким"));
    f.Go(2);
    f.Cds.Delete();
    f.Cds.AppendRecord({int32_t(4), S("Новый"), Dec(1)});
    f.Cds.SaveToFile(file);

    TClientDataSet loaded;
    loaded.LoadFromFile(file);
    // The file holds the log along with the data. A file with the edited rows alone would load as
    // three unmodified records and count 0.
    EXPECT_EQ(loaded.ChangeCount(), 3);
    const TDelta want = f.Cds.Delta(), got = loaded.Delta();
    ASSERT_EQ(got.Records.size(), want.Records.size());
    for (size_t i = 0; i < want.Records.size(); ++i) {
        EXPECT_EQ(got.Records[i].UpdateKind, want.Records[i].UpdateKind);
        EXPECT_TRUE(SameRow(got.Records[i].OldValues, want.Records[i].OldValues));
        EXPECT_TRUE(SameRow(got.Records[i].NewValues, want.Records[i].NewValues));
    }
    ASSERT_TRUE(loaded.Locate(QStringLiteral("ID"), Variant(int32_t(4))));
    EXPECT_EQ(loaded.UpdateStatus(), usInserted);
    // the log read from the file can still be cancelled
    loaded.CancelUpdates();
    // Compared without sorting, unlike the cancel test in memory, because the place of the deleted
    // record is part of what the file has to keep.
    EXPECT_EQ(loaded.DataPacket().Rows, People().Rows); // the deleted record in its place

    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    // Cutting the file in half must be noticed while loading, and the dataset has to stay closed
    // instead of opening with part of the records.
    damaged.resize(damaged.size() / 2);
    damaged.close();
    TClientDataSet broken;
    EXPECT_THROW(broken.LoadFromFile(file), EOrmelError);
    EXPECT_FALSE(broken.Active());
    // A file that cannot be opened raises another error class than one with damaged content.
    EXPECT_THROW(broken.LoadFromFile(dir.filePath(QStringLiteral("missing"))), EInOutError);
}

TEST(ClientDataSetTest, CloneCursorSharesRecordsAndChanges)
{
    Fixture f;
    TClientDataSet clone;
    f.Cds.SetIndexFieldNames(QStringLiteral("NAME"));
    // With false the clone takes over the order of its source as well as the records; other tests
    // pass true to start in the natural order.
    clone.CloneCursor(f.Cds, false);
    EXPECT_EQ(clone.IndexFieldNames(), QStringLiteral("NAME"));
    EXPECT_EQ(clone.RecordCount(), 3);
    clone.First();
    EXPECT_EQ(clone.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("Иванов"));

    f.Set(1, "NAME", S("Яковлев")); // moves to the end of the name order in both cursors
    clone.First();
    EXPECT_EQ(clone.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    clone.Last();
    EXPECT_EQ(clone.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("Яковлев"));

    clone.AppendRecord({int32_t(4), S("Аксёнов"), Dec(0)});
    EXPECT_EQ(f.Cds.RecordCount(), 4);
    // The rename came through the source and the new record through the clone. Both cursors count
    // 2, as they write to one log.
    EXPECT_EQ(f.Cds.ChangeCount(), 2);
    EXPECT_EQ(clone.ChangeCount(), 2);
    ASSERT_TRUE(f.Cds.Locate(QStringLiteral("ID"), Variant(int32_t(3))));
    f.Cds.Delete();
    EXPECT_EQ(clone.RecordCount(), 3);
    EXPECT_FALSE(clone.Locate(QStringLiteral("ID"), Variant(int32_t(3))));

    f.Cds.Close(); // the clone keeps the data
    // The rename of 1, the new record 4 and the delete of 3. The log belongs to the shared
    // records, so closing the source does not take it away.
    EXPECT_EQ(clone.ChangeCount(), 3);
    clone.CancelUpdates();
    EXPECT_EQ(clone.RecordCount(), 3);
    EXPECT_EQ(SortedRows(clone.DataPacket()), SortedRows(People()));
}

// ---- nested datasets ----

TDataPacket Orders()
{
    // Master 10 has two items and master 20 has one. The value of a dataset field is a whole
    // packet in encoded form, and Children gives the master's definition the fields found inside
    // it.
    TDataPacket items;
    items.FieldDefs = {Def("N", FT::ftInteger), Def("WHAT", FT::ftString, 20)};
    items.FieldDefs[0].ProviderFlags = pfInKey | pfInWhere | pfInUpdate;
    TDataPacket p;
    p.FieldDefs = {Def("ID", FT::ftInteger), Def("ITEMS", FT::ftDataSet)};
    p.FieldDefs[0].ProviderFlags = pfInKey | pfInWhere | pfInUpdate;
    p.FieldDefs[1].Children = items.FieldDefs;
    items.Rows = {{int32_t(1), S("стол")}, {int32_t(2), S("стул")}};
    p.Rows.push_back({int32_t(10), Variant(items.Encode())});
    // Refills the same packet for the second master. The first is not affected, since its items
    // have already been encoded into bytes.
    items.Rows = {{int32_t(1), S("шкаф")}};
    p.Rows.push_back({int32_t(20), Variant(items.Encode())});
    return p;
}

TEST(ClientDataSetTest, NestedDetailChangesTravelInTheMastersDelta)
{
    Fixture f(Orders());
    TClientDataSet items;
    // Binding the detail to the field opens it on the items of the current master. From then on it
    // follows the master's cursor.
    items.SetDataSetField(&f.Cds.FieldByName(QStringLiteral("ITEMS")));
    ASSERT_TRUE(items.Active());
    EXPECT_EQ(items.RecordCount(), 2);
    f.Cds.Next();
    EXPECT_EQ(items.RecordCount(), 1);
    EXPECT_EQ(items.FieldByName(QStringLiteral("WHAT")).AsString(), QStringLiteral("шкаф"));

    // a detail row added and removed again leaves nothing
    items.AppendRecord({int32_t(2), S("лишнее")});
    items.Last();
    items.Delete();
    EXPECT_EQ(f.Cds.ChangeCount(), 0);

    items.Edit();
    items.FieldByName(QStringLiteral("WHAT")).SetAsString(QStringLiteral("комод"));
    items.Post();
    f.Cds.First(); // the detail follows and keeps the change
    EXPECT_EQ(items.RecordCount(), 2);
    items.AppendRecord({int32_t(3), S("лампа")});
    // Counts changed masters, not detail rows: 20 for its edited item and 10 for its new one. A
    // master whose own fields were never touched still reads as modified.
    EXPECT_EQ(f.Cds.ChangeCount(), 2);
    EXPECT_EQ(f.Cds.UpdateStatus(), usModified);

    const TDelta d = f.Cds.Delta();
    ASSERT_EQ(d.Records.size(), 2u);
    for (const TDeltaRecord& r : d.Records) {
        EXPECT_EQ(r.UpdateKind, ukModify);
        // The master's ID did not change and is empty among the new values. ITEMS carries a value,
        // and that value is a delta in its own right, encoded as bytes.
        EXPECT_TRUE(r.NewValues[0].IsEmpty());
        const TDelta nested = TDelta::Decode(r.NewValues[1].AsBytes());
        ASSERT_EQ(nested.Records.size(), 1u);
        // The masters are told apart by the key in the old values: 10 got a new item, 20 had one
        // edited.
        if (r.OldValues[0].AsInteger() == 10) {
            EXPECT_EQ(nested.Records[0].UpdateKind, ukInsert);
        } else {
            EXPECT_EQ(nested.Records[0].UpdateKind, ukModify);
            EXPECT_TRUE(SameRow(nested.Records[0].NewValues, {U, S("комод")}));
        }
    }
    // applied to the server's copy, the master's data comes out the same
    EXPECT_EQ(f.Cds.ApplyUpdates(0), 0);
    EXPECT_EQ(f.Cds.ChangeCount(), 0);
    TDataPacket server = f.Server.Provider(QStringLiteral("PeopleProv")).Data;
    // Nested takes the row and the field index, so (0, 1) is the ITEMS of master 10: two as read
    // and the added one.
    EXPECT_EQ(server.Nested(0, 1).Rows.size(), 3u);
    EXPECT_EQ(server.Nested(1, 1).Rows[0][1].AsString(), QStringLiteral("комод"));
    EXPECT_EQ(f.Cds.DataPacket().Nested(0, 1), server.Nested(0, 1));

    // reverting the master takes back its detail changes
    f.Cds.First();
    items.AppendRecord({int32_t(4), S("ваза")});
    EXPECT_EQ(f.Cds.ChangeCount(), 1);
    f.Cds.RevertRecord();
    EXPECT_EQ(f.Cds.ChangeCount(), 0);
    EXPECT_EQ(items.RecordCount(), 3);
}

// Record ids differ between two datasets holding the same changes: compare without them.
TDelta WithoutIds(TDelta d)
{
    for (TDeltaRecord& r : d.Records) {
        r.RecordId = 0;
        // A nested delta has record ids of its own inside its bytes, where clearing the outer ids
        // does not reach. It is decoded, treated the same way and encoded again, at any depth.
        for (size_t i = 0; i < d.FieldDefs.size() && i < r.NewValues.size(); ++i)
            if (d.FieldDefs[i].DataType == FT::ftDataSet && !r.NewValues[i].IsEmptyOrNull())
                r.NewValues[i] = Variant(WithoutIds(TDelta::Decode(r.NewValues[i].AsBytes())).Encode());
    }
    return d;
}

// Walks the detail from the first row to the end and leaves its cursor there. The order of the
// texts is part of what callers compare.
QStringList Items(TClientDataSet& items)
{
    QStringList r;
    for (items.First(); !items.Eof(); items.Next())
        r << items.FieldByName(QStringLiteral("WHAT")).AsString();
    return r;
}

// Items belongs to the derived class, so it is built after the base's Cds and destroyed before it;
// the field it is bound to exists for as long as it does.
struct NestedFixture : Fixture {
    TClientDataSet Items;
    NestedFixture()
        : Fixture(Orders())
    {
        Items.SetDataSetField(&Cds.FieldByName(QStringLiteral("ITEMS")));
    }
    // Changes the current detail row, so the master's cursor decides whose item is edited.
    void SetWhat(const char* what)
    {
        Items.Edit();
        Items.FieldByName(QStringLiteral("WHAT")).SetAsString(QString::fromUtf8(what));
        Items.Post();
    }
};

TEST(ClientDataSetTest, FilesKeepTheNestedDatasetsPendingChanges)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("orders.orpk"));
    NestedFixture f;
    f.Items.AppendRecord({int32_t(3), S("лампа")}); // under 10
    f.Items.First();
    f.Items.Delete(); // стол
    f.Cds.Next();
    f.SetWhat("комод"); // under 20
    f.Cds.Append(); // a new master with its rows
    f.Cds.FieldByName(QStringLiteral("ID")).SetAsInteger(30);
    // Appending the item posts the new master first, which is why no Post follows the Append
    // above.
    f.Items.AppendRecord({int32_t(1), S("ковёр")});
    const TDelta want = WithoutIds(f.Cds.Delta());
    // One record for each master, 10, 20 and 30. The two changes under 10 travel together in one
    // nested delta.
    ASSERT_EQ(want.Records.size(), 3u);
    f.Cds.SaveToFile(file);

    // the detail bound before the file is read (to a persistent field, or to a default one that the
    // reopening replaces), and bound to a master already read from it
    enum { Persistent, Default, After };
    for (int bind : {Persistent, Default, After}) {
        SCOPED_TRACE(bind);
        TClientDataSet master, items;
        if (bind == Persistent) {
            // A field added by hand exists before anything is loaded, so the detail can be bound
            // to it while the master is still closed.
            master.AddField(QStringLiteral("ID"), FT::ftInteger, 0, TFieldKind::fkData);
            items.SetDataSetField(&master.AddField(QStringLiteral("ITEMS"), FT::ftDataSet, 0, TFieldKind::fkData));
        } else if (bind == Default) {
            master.SetRemoteServer(&f.Server);
            master.SetProviderName(QStringLiteral("PeopleProv"));
            master.Open();
            items.SetDataSetField(&master.FieldByName(QStringLiteral("ITEMS")));
            master.Close();
            // Closing destroys the default field, and the detail must let go of it: a pointer kept
            // here would refer to an object that is gone.
            EXPECT_EQ(items.DataSetField(), nullptr);
        }
        master.LoadFromFile(file);
        if (bind == After)
            items.SetDataSetField(&master.FieldByName(QStringLiteral("ITEMS")));
        // In the Default case the binding was empty a moment ago. Loading creates a new ITEMS
        // field, and the detail has to find its way to that one without being bound again.
        EXPECT_EQ(items.DataSetField(), &master.FieldByName(QStringLiteral("ITEMS")));
        EXPECT_EQ(master.ChangeCount(), 3);
        EXPECT_EQ(WithoutIds(master.Delta()), want);
        ASSERT_TRUE(master.Locate(QStringLiteral("ID"), Variant(int32_t(10))));
        // Under 10 the first item was deleted and one was added, so two remain, in this order.
        EXPECT_EQ(Items(items), (QStringList {QStringLiteral("стул"), QStringLiteral("лампа")}));
        EXPECT_EQ(master.UpdateStatus(), usModified);
        master.Last();
        EXPECT_EQ(master.UpdateStatus(), usInserted);
        EXPECT_EQ(Items(items), QStringList {QStringLiteral("ковёр")});

        // what was read applies as the original would, and cancels back to the data as read
        TLocalAppServer other;
        // Made anew on each pass, so that every way of binding applies its changes to data nobody
        // has touched.
        other.AddProvider(QStringLiteral("PeopleProv"), Orders());
        master.SetRemoteServer(&other);
        master.SetProviderName(QStringLiteral("PeopleProv"));
        EXPECT_EQ(master.ApplyUpdates(0), 0);
        // Two items less the deleted one plus the added one leave two under 10. Master 30 arrives
        // as the third row, with its own item inside.
        EXPECT_EQ(other.Provider(QStringLiteral("PeopleProv")).Data.Nested(0, 1).Rows.size(), 2u);
        EXPECT_EQ(other.Provider(QStringLiteral("PeopleProv")).Data.Nested(1, 1).Rows[0][1].AsString(), QStringLiteral("комод"));
        EXPECT_EQ(other.Provider(QStringLiteral("PeopleProv")).Data.Nested(2, 1).Rows.size(), 1u);
    }
    TClientDataSet master, items;
    master.LoadFromFile(file);
    items.SetDataSetField(&master.FieldByName(QStringLiteral("ITEMS")));
    master.CancelUpdates();
    EXPECT_EQ(master.ChangeCount(), 0);
    const TDataPacket back = master.DataPacket();
    ASSERT_EQ(back.Rows.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(back.Nested(i, 1).Rows, Orders().Nested(i, 1).Rows); // the deleted first row first again
    master.First();
    EXPECT_EQ(Items(items), (QStringList {QStringLiteral("стол"), QStringLiteral("стул")}));
}

// Deleted records come back in their places after the round trip through a file, wherever they
// stood and however many stood together, with an insert and an edit among them.
TEST(ClientDataSetTest, AFileKeepsTheDeletedRecordsPlacesForACancel)
{
    TDataPacket five = People();
    five.Rows.push_back({int32_t(4), S("Кузнецов"), Dec(10)});
    five.Rows.push_back({int32_t(5), S("Орлов"), Dec(20)});
    // Covers the first record, the last, two neighbours, both ends, all five, and two deleted
    // against their order.
    const std::vector<std::vector<int>> cases = {{1}, {5}, {2, 3}, {1, 5}, {1, 2, 3, 4, 5}, {4, 2}};
    QTemporaryDir dir;
    for (const std::vector<int>& gone : cases) {
        SCOPED_TRACE(::testing::PrintToString(gone));
        Fixture f(five);
        // Record 3 is edited first, so in the cases that delete it the place has to be kept for a
        // record with an edit behind its delete.
        f.Set(3, "NAME", S("Сидорова"));
        for (int id : gone) {
            f.Go(id);
            f.Cds.Delete();
        }
        f.Cds.AppendRecord({int32_t(6), S("Новый"), Dec(1)});
        const QString file = dir.filePath(QStringLiteral("people.orpk"));
        f.Cds.SaveToFile(file);
        TClientDataSet loaded;
        loaded.LoadFromFile(file);
        loaded.CancelUpdates();
        // Not sorted, so a record restored with the right values in the wrong place fails.
        EXPECT_EQ(loaded.DataPacket().Rows, five.Rows);
        f.Cds.CancelUpdates(); // as in memory
        EXPECT_EQ(f.Cds.DataPacket().Rows, five.Rows);
    }
}

TEST(ClientDataSetTest, UndoOnTheMasterReachesItsDetailsChanges)
{
    NestedFixture f;
    f.Items.AppendRecord({int32_t(3), S("лампа")});
    // The insert into the detail already counts as a step of the master, which puts its save point
    // at 1.
    const int afterAppend = f.Cds.SavePoint();
    EXPECT_EQ(afterAppend, 1);
    f.Cds.Next();
    f.SetWhat("комод");
    f.Items.Delete();
    // Two masters have changed. The edit and the delete under 20 are two steps to undo but one
    // change to count.
    EXPECT_EQ(f.Cds.ChangeCount(), 2);

    // the last change was the detail's delete under 20: it comes back, shown, from anywhere
    f.Cds.First();
    EXPECT_TRUE(f.Cds.UndoLastChange(true));
    // The cursor stood on 10. Following the undone change, the master moves to 20 and the detail
    // to the restored item, which still has its edited text.
    EXPECT_EQ(f.Cds.FieldByName(QStringLiteral("ID")).AsInteger(), 20);
    EXPECT_EQ(f.Items.FieldByName(QStringLiteral("WHAT")).AsString(), QStringLiteral("комод"));

    // The delete has been undone already, so this takes back the edit under 20. The item added
    // under 10 came before the save point and stays.
    f.Cds.SetSavePoint(afterAppend);
    EXPECT_EQ(f.Cds.SavePoint(), afterAppend);
    EXPECT_EQ(f.Cds.ChangeCount(), 1);
    EXPECT_EQ(Items(f.Items), QStringList {QStringLiteral("шкаф")});
    f.Cds.First();
    EXPECT_EQ(Items(f.Items), (QStringList {QStringLiteral("стол"), QStringLiteral("стул"), QStringLiteral("лампа")}));

    // master and detail steps are undone in the order they were made
    f.Cds.Append();
    f.Cds.FieldByName(QStringLiteral("ID")).SetAsInteger(30);
    f.Items.AppendRecord({int32_t(1), S("ковёр")}); // posts the new master first
    EXPECT_EQ(f.Cds.State(), dsBrowse);
    EXPECT_EQ(f.Cds.FieldByName(QStringLiteral("ID")).AsInteger(), 30);
    EXPECT_EQ(Items(f.Items), QStringList {QStringLiteral("ковёр")});
    // The first undo takes back the item and leaves the new master with no details; the second
    // removes the master itself. In the reverse order the item would lose the master it belongs
    // to.
    EXPECT_TRUE(f.Cds.UndoLastChange(true));
    EXPECT_EQ(f.Cds.RecordCount(), 3);
    EXPECT_TRUE(f.Items.IsEmpty());
    EXPECT_TRUE(f.Cds.UndoLastChange(true));
    EXPECT_EQ(f.Cds.RecordCount(), 2);
    // Save point 0 is the state as read: the item added at the very start goes as well, and
    // nothing remains to undo.
    f.Cds.SetSavePoint(0);
    EXPECT_EQ(f.Cds.ChangeCount(), 0);
    EXPECT_FALSE(f.Cds.UndoLastChange(false));
    EXPECT_EQ(SortedRows(f.Cds.DataPacket()), SortedRows(Orders()));
}

TEST(ClientDataSetTest, ReconcileOfANestedRowReachesTheDetail)
{
    for (TReconcileAction act : {raSkip, raCancel}) {
        SCOPED_TRACE(int(act));
        NestedFixture f;
        f.SetWhat("скамья"); // стол under 10: gone from the server meanwhile
        f.Items.AppendRecord({int32_t(3), S("лампа")}); // under 10 as well
        f.Cds.Next();
        f.SetWhat("комод"); // under 20
        // A reference into the server's own data, so the checks after the apply read what the
        // server has by then.
        TDataPacket& server = f.Server.Provider(QStringLiteral("PeopleProv")).Data;
        // The items are taken out as a separate packet, so after the row is erased they have to be
        // encoded again and stored back in the master's row.
        TDataPacket items10 = server.Nested(0, 1);
        items10.Rows.erase(items10.Rows.begin());
        server.Rows[0][1] = Variant(items10.Encode());

        int calls = 0;
        f.Cds.OnReconcileError = [&](TClientDataSet& ds, const EReconcileError& e, TUpdateKind kind, TReconcileAction& action) {
            ++calls;
            // The handler gets the detail dataset, not the master on which ApplyUpdates was
            // called. Both stand on the refused row: the master has moved back to 10, although the
            // cursor was left on 20.
            EXPECT_EQ(&ds, &f.Items);
            EXPECT_EQ(kind, ukModify);
            EXPECT_EQ(e.Message(), QStringLiteral("Record not found or changed by another user"));
            EXPECT_EQ(f.Cds.FieldByName(QStringLiteral("ID")).AsInteger(), 10);
            EXPECT_EQ(ds.FieldByName(QStringLiteral("WHAT")).AsString(), QStringLiteral("скамья"));
            action = act;
        };
        EXPECT_EQ(f.Cds.ApplyUpdates(-1), 1);
        EXPECT_EQ(calls, 1);
        // the rows the server took are in its data and out of the log; the refused one stays
        EXPECT_EQ(SortedRows(server.Nested(0, 1)), (std::vector<TPacketRow> {{int32_t(2), S("стул")}, {int32_t(3), S("лампа")}}));
        EXPECT_EQ(server.Nested(1, 1).Rows[0][1].AsString(), QStringLiteral("комод"));
        f.Cds.First();
        if (act == raSkip) {
            // Only the refused edit is left. The item added under the same master was accepted and
            // has gone from the nested delta, and master 20 is no longer listed at all.
            const TDelta d = f.Cds.Delta();
            ASSERT_EQ(d.Records.size(), 1u);
            EXPECT_TRUE(SameRow(d.Records[0].OldValues, {int32_t(10), U}));
            const TDelta nested = TDelta::Decode(d.Records[0].NewValues[1].AsBytes());
            ASSERT_EQ(nested.Records.size(), 1u);
            EXPECT_TRUE(SameRow(nested.Records[0].NewValues, {U, S("скамья")}));
        } else {
            EXPECT_EQ(f.Cds.ChangeCount(), 0);
            // The refused edit falls back to the text as read, and the accepted new item stays in
            // the list as ordinary data.
            EXPECT_EQ(Items(f.Items), (QStringList {QStringLiteral("стол"), QStringLiteral("стул"), QStringLiteral("лампа")}));
        }
    }
    // the wire form keeps the nested errors
    TUpdateError inner {7, ukDelete, QStringLiteral("нет"), 2, {}, {}};
    TUpdateError outer {1, ukModify, QStringLiteral("нет"), 1, {int32_t(10), Variant::Null()}, {{1, {inner}}}};
    EXPECT_EQ(UnpackUpdateErrors(PackUpdateErrors({outer})), std::vector<TUpdateError> {outer});
}

TEST(ClientDataSetTest, BadUseRaisesClearErrors)
{
    TClientDataSet noProvider;
    EXPECT_THROW(noProvider.Open(), EDatabaseError);
    Fixture f;
    TClientDataSet items;
    // NAME holds text and not a dataset, so a detail cannot be bound to it.
    EXPECT_THROW(items.SetDataSetField(&f.Cds.FieldByName(QStringLiteral("NAME"))), EDatabaseError);
    // A value of the wrong shape raises the program's own error; it is not taken for an empty
    // list.
    EXPECT_THROW(UnpackUpdateErrors(Variant(QStringLiteral("x"))), EOrmelError);
    EXPECT_THROW(UnpackParams(Variant(VariantArray {Variant(int32_t(1))})), EOrmelError);
}

TEST(ClientDataSetTest, ReconcileMergeKeepsTheOtherUsersChanges)
{
    Fixture f;
    f.Set(2, "NAME", S("Клиент"));
    // another user changed the sum of record 2 meanwhile
    f.Server.Provider(QStringLiteral("PeopleProv")).Data.Rows[1][2] = Dec(9999);
    // The first apply is refused whatever it holds, and the second is let through once the merge
    // has been checked.
    bool refuse = true;
    f.Server.BeforeUpdateRecord = [&](const QString&, const TDeltaRecord&) {
        if (refuse)
            throw EOrmelError(QStringLiteral("Запись изменена другим пользователем"));
    };
    int calls = 0;
    f.Cds.OnReconcileError = [&](TClientDataSet& ds, const EReconcileError&, TUpdateKind, TReconcileAction& action) {
        ++calls;
        const TField& name = ds.FieldByName(QStringLiteral("NAME"));
        const TField& sum = ds.FieldByName(QStringLiteral("SUMMA"));
        // what a dialog shows: as read, as the user left it, as the other user left it
        EXPECT_TRUE(Same(name.OldValue(), S("Петров")));
        EXPECT_TRUE(Same(name.Value(), S("Клиент")));
        // CurValue is what the server holds now. The other user left the name alone, so it equals
        // the old value, while the sum differs: 99.99 now against 20.00 as read.
        EXPECT_TRUE(Same(name.CurValue(), S("Петров")));
        EXPECT_TRUE(Same(sum.OldValue(), Dec(2000)));
        EXPECT_TRUE(Same(sum.CurValue(), Dec(9999)));
        action = raMerge;
    };
    EXPECT_EQ(f.Cds.ApplyUpdates(-1), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(f.Cds.FieldByName(QStringLiteral("SUMMA")).CurValue().IsEmpty()); // only inside the handler
    f.Go(2);
    EXPECT_EQ(f.Cds.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("Клиент"));
    // The user never touched the sum, so the merge takes it from the server. It becomes the old
    // value too, as the sum is not a change of this user.
    EXPECT_TRUE(Same(f.Cds.FieldByName(QStringLiteral("SUMMA")).Value(), Dec(9999)));
    EXPECT_TRUE(Same(f.Cds.FieldByName(QStringLiteral("SUMMA")).OldValue(), Dec(9999)));
    // the next apply carries the user's change alone
    ExpectDelta(f.Cds.Delta(), {{ukModify, {int32_t(2), S("Петров"), Dec(9999)}, {U, S("Клиент"), U}}});
    refuse = false;
    EXPECT_EQ(f.Cds.ApplyUpdates(0), 0);
    // Both changes are in the row: the name from this user and the sum from the other.
    EXPECT_TRUE(SameRow(f.Server.Provider(QStringLiteral("PeopleProv")).Data.Rows[1], {int32_t(2), S("Клиент"), Dec(9999)}));
}

TEST(ClientDataSetTest, OldValueIsTheValueAsRead)
{
    struct Case {
        const char* Name;
        std::function<void(Fixture&)> Steps;
        Variant Old; // of NAME on record 2 (or the new record)
    };
    // "As read" reaches back to before the pending change, not to the last post: on a second edit
    // the old name is still the first one. Merging makes the posted value the old one, and a
    // record not yet on the server has null. Each case leaves the cursor on the record it is
    // about, which the check below reads.
    const std::vector<Case> cases = {
        {"after a post", [](Fixture& f) { f.Set(2, "NAME", S("Первое")); }, S("Петров")},
        {"on a second edit",
            [](Fixture& f) {
                f.Set(2, "NAME", S("Первое"));
                f.Cds.Edit();
                f.Cds.FieldByName(QStringLiteral("NAME")).SetAsString(QStringLiteral("Второе"));
            },
            S("Петров")},
        {"after the change is merged",
            [](Fixture& f) {
                f.Set(2, "NAME", S("Первое"));
                f.Cds.MergeChangeLog();
            },
            S("Первое")},
        {"of an inserted record",
            [](Fixture& f) {
                f.Cds.AppendRecord({int32_t(9), S("Новый"), Dec(1)});
            },
            Variant::Null()},
        {"while inserting",
            [](Fixture& f) {
                f.Cds.Append();
                f.Cds.FieldByName(QStringLiteral("NAME")).SetAsString(QStringLiteral("Новый"));
            },
            Variant::Null()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        c.Steps(f);
        EXPECT_TRUE(Same(f.Cds.FieldByName(QStringLiteral("NAME")).OldValue(), c.Old));
    }
}

TEST(ClientDataSetTest, PacketFieldOfAnotherTypeThanThePersistentFieldRaises)
{
    TLocalAppServer server;
    server.AddProvider(QStringLiteral("PeopleProv"), People());
    TClientDataSet cds;
    cds.SetName(QStringLiteral("PeopleCDS"));
    cds.SetRemoteServer(&server);
    cds.SetProviderName(QStringLiteral("PeopleProv"));
    cds.AddField(QStringLiteral("ID"), FT::ftInteger);
    cds.AddField(QStringLiteral("NAME"), FT::ftInteger); // the packet holds texts
    try {
        cds.Open();
        ADD_FAILURE() << "opened";
    } catch (const EDatabaseError& e) {
        // The message has to name the field that does not match, here NAME.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("'NAME'"))) << e.Message().toStdString();
    }
    EXPECT_FALSE(cds.Active());
    // the same fields of the packet's own types open
    cds.ClearFields();
    cds.AddField(QStringLiteral("ID"), FT::ftInteger);
    // The packet declares ftString and the field ftWideString; the two kinds of text go together,
    // where an integer field did not. SUMMA has no field here, and that does not prevent the
    // opening.
    cds.AddField(QStringLiteral("NAME"), FT::ftWideString, 40);
    cds.Open();
    EXPECT_EQ(cds.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("Иванов"));
}

TEST(ClientDataSetTest, FileListingARecordTwiceIsRefused)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("people.orpk"));
    Fixture f;
    f.Set(1, "NAME", S("Ким"));
    f.Set(2, "NAME", S("Ли"));
    f.Cds.SaveToFile(file);
    QFile io(file);
    ASSERT_TRUE(io.open(QIODevice::ReadOnly));
    // The file is an ordinary packet whose CHANGES property holds the encoded log, so it can be
    // taken apart here, altered and written back.
    TDataPacket p = TDataPacket::Decode(io.readAll());
    io.close();
    TDelta changes = TDelta::Decode(p.Props[QStringLiteral("CHANGES")].AsBytes());
    ASSERT_EQ(changes.Records.size(), 2u);
    // Both changes now claim one record. A saved log does not look like this, because the changes
    // of one record are folded into one, so loading must refuse it and stay closed.
    changes.Records[1].RecordId = changes.Records[0].RecordId;
    p.Props[QStringLiteral("CHANGES")] = Variant(changes.Encode());
    ASSERT_TRUE(io.open(QIODevice::WriteOnly | QIODevice::Truncate));
    io.write(p.Encode());
    io.close();
    TClientDataSet loaded;
    try {
        loaded.LoadFromFile(file);
        ADD_FAILURE() << "loaded";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Повреждённый пакет изменений"))) << e.Message().toStdString();
    }
    EXPECT_FALSE(loaded.Active());
}

TEST(ClientDataSetTest, FailedSaveKeepsThePreviousFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("numbers.orpk"));
    TDataPacket small;
    small.FieldDefs = {Def("N", FT::ftInteger), Def("T", FT::ftString, 100)};
    small.Rows = {{int32_t(1), S("один")}};
    Fixture f(small);
    f.Cds.SaveToFile(file);
    const qint64 before = QFileInfo(file).size();
    for (int i = 2; i < 2000; ++i)
        f.Cds.AppendRecord({int32_t(i), Variant(QStringLiteral("строка номер %1").arg(i))});
    // the file system refuses to grow a file past 16 KiB: the save fails halfway through
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limited = old;
    // Only the soft limit is lowered. The hard one stays, so that the old value can be set again
    // without special rights.
    limited.rlim_cur = 16 * 1024;
    // A write beyond the limit sends SIGXFSZ, which ends the process by default. With the signal
    // ignored the write merely fails and the save can report it.
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // EXPECT and not ASSERT, so that a failed check still goes on to put the limit and the signal
    // back; both hold for the whole process and would disturb later tests.
    EXPECT_THROW(f.Cds.SaveToFile(file), EInOutError);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(QFileInfo(file).size(), before);
    TClientDataSet loaded;
    loaded.LoadFromFile(file);
    // The old file can still be read and holds its single record; none of the 1998 added since has
    // reached it.
    EXPECT_EQ(loaded.RecordCount(), 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("numbers.orpk")}); // no leftovers
    f.Cds.SaveToFile(file);
    loaded.LoadFromFile(file);
    // The same save works once the limit is lifted: the first record and those numbered 2 to 1999.
    EXPECT_EQ(loaded.RecordCount(), 1999);
}

TEST(ClientDataSetTest, MasterChangedThroughItsDetailStandsAtItsFirstChange)
{
    NestedFixture f;
    f.Go(20);
    f.SetWhat("комод"); // 20 changes first, through its detail
    f.Set(10, "ID", Variant(int32_t(11)));
    // Master 20 is second among the rows but changed first, and the change of its item alone gives
    // it that place in the delta.
    const TDelta d = f.Cds.Delta();
    ASSERT_EQ(d.Records.size(), 2u);
    EXPECT_EQ(d.Records[0].OldValues[0].AsInteger(), 20);
    EXPECT_EQ(d.Records[1].OldValues[0].AsInteger(), 10);
}

TEST(ClientDataSetTest, DatasetsOnTwoThreadsKeepTheirOwnUndoOrder)
{
    // each thread edits its own dataset and undoes everything: the shared change counter must not
    // mix up the order of a dataset's steps
    auto work = [] {
        for (int round = 0; round < 20; ++round) {
            NestedFixture f;
            for (int i = 0; i < 20; ++i) {
                // Swaps between the two masters, so steps of two details and of the master itself
                // are mixed and only their true order undoes them cleanly.
                f.Go(i % 2 ? 10 : 20);
                f.SetWhat(i % 2 ? "а" : "б");
                f.Cds.Edit();
                f.Cds.Post();
            }
            // Runs until nothing is left to undo. Afterwards the log has to be empty and the item
            // under 20 has to read as it did at first.
            while (f.Cds.UndoLastChange(true)) { }
            if (f.Cds.ChangeCount() != 0 || !f.Cds.Locate(QStringLiteral("ID"), Variant(int32_t(20)))
                || Items(f.Items) != QStringList {QStringLiteral("шкаф")})
                return false;
        }
        return true;
    };
    bool a = false, b = false;
    // Each thread writes a bool of its own, and both are read only after the joins, so no lock is
    // needed.
    std::thread t1([&] { a = work(); }), t2([&] { b = work(); });
    t1.join();
    t2.join();
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
}

} // namespace

namespace {
// Reads the ids through the visible records and not by moving the cursor, so it takes a const
// dataset and leaves its position alone.
std::vector<int> IdsOf(const TClientDataSet& ds)
{
    std::vector<int> r;
    for (TRecordId id : ds.VisibleRecords())
        r.push_back(ds.RecordValue(id, ds.FieldByName(QStringLiteral("ID"))).AsInteger());
    return r;
}
} // namespace

TEST(ClientDataSetTest, RestoredRowGoesBackWhereItWas)
{
    struct Case {
        const char* Name;
        std::function<void(Fixture&, int savePoint)> Restore; // record 2 was deleted (after a change of its name)
        bool KeepsTheChange; // of the name
    };
    // Undo and the save point return to the moment before the delete, so an earlier rename
    // survives. Cancelling, of everything or of the refused delete alone, returns to the record as
    // read and the rename is lost.
    const std::vector<Case> cases = {
        {"undo", [](Fixture& f, int) { f.Cds.UndoLastChange(true); }, true},
        {"save point", [](Fixture& f, int savePoint) { f.Cds.SetSavePoint(savePoint); }, true},
        {"cancel", [](Fixture& f, int) { f.Cds.CancelUpdates(); }, false},
        {"refused delete cancelled",
            [](Fixture& f, int) {
                f.Server.BeforeUpdateRecord = [](const QString&, const TDeltaRecord& r) {
                    // Only deletes are refused. After a rename the record still goes out as one
                    // delete, so the same check covers both passes.
                    if (r.UpdateKind == ukDelete)
                        throw EOrmelError(QStringLiteral("Есть ссылки"));
                };
                f.Cds.OnReconcileError
                    = [](TClientDataSet&, const EReconcileError&, TUpdateKind, TReconcileAction& a) { a = raCancel; };
                f.Cds.ApplyUpdates(-1);
            },
            false},
    };
    for (bool modifiedFirst : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, modified first: %2").arg(QLatin1String(c.Name)).arg(modifiedFirst).toStdString());
            Fixture f;
            TClientDataSet byName; // a second cursor, in its own order
            byName.CloneCursor(f.Cds, true);
            byName.SetIndexFieldNames(QStringLiteral("NAME"));
            if (modifiedFirst)
                f.Set(2, "NAME", S("Яшин"));
            f.Go(2);
            const TBookmark mark = f.Cds.GetBookmark();
            // Taken after the rename, if there was one, so going back to it restores the renamed
            // record.
            const int savePoint = f.Cds.SavePoint();
            f.Cds.Delete();
            EXPECT_FALSE(f.Cds.BookmarkValid(mark));
            c.Restore(f, savePoint);
            EXPECT_EQ(IdsOf(f.Cds), (std::vector<int> {1, 2, 3}));
            ASSERT_TRUE(f.Cds.BookmarkValid(mark)); // under its own record id
            f.Cds.GotoBookmark(mark);
            EXPECT_EQ(f.Cds.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
            const bool renamed = modifiedFirst && c.KeepsTheChange;
            EXPECT_EQ(f.Cds.FieldByName(QStringLiteral("NAME")).AsString(),
                renamed ? QStringLiteral("Яшин") : QStringLiteral("Петров"));
            EXPECT_EQ(f.Cds.ChangeCount(), renamed ? 1 : 0);
            // The new name sorts behind the other two, so a restored rename puts record 2 last in
            // the name order, while the natural order above remains 1, 2, 3.
            EXPECT_EQ(IdsOf(byName), renamed ? (std::vector<int> {1, 3, 2}) : (std::vector<int> {1, 2, 3}));
        }
}

TEST(ClientDataSetTest, EveryStepLeavesTheOrdersAsAFreshSortWouldMake)
{
    // records re-placed one at a time must stand exactly where sorting everything anew puts them
    TDataPacket p = People();
    p.Rows.clear();
    // A fixed seed gives the same sequence of steps on every run, so a failing step can be
    // repeated.
    std::mt19937 rng(7);
    // Sixty rows share seven names and five sums, so many have equal keys. The place among equals
    // is where moving single records could differ from a full sort.
    for (int i = 1; i <= 60; ++i)
        p.Rows.push_back(
            {int32_t(i), Variant(QStringLiteral("Имя%1").arg(rng() % 7)), Dec(static_cast<int64_t>(rng() % 5) * 100)});
    Fixture f(p);
    f.Cds.SetIndexFieldNames(QStringLiteral("SUMMA;NAME"));
    TClientDataSet natural, filtered;
    natural.CloneCursor(f.Cds, true);
    filtered.CloneCursor(f.Cds, true);
    filtered.SetIndexFieldNames(QStringLiteral("NAME"));
    filtered.SetFilter(QStringLiteral("SUMMA >= 200"));
    filtered.SetFiltered(true);
    auto same = [](TClientDataSet& ds) {
        TClientDataSet fresh;
        fresh.CloneCursor(ds, false); // sorts and filters everything anew
        return IdsOf(ds) == IdsOf(fresh);
    };
    int next = 100;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        // Every third step goes through the cursor in natural order and the others through the
        // sorted one. They share the records, so each cursor has to follow changes made through
        // another.
        TClientDataSet& cur = step % 3 == 0 ? natural : f.Cds;
        const int n = cur.RecordCount();
        switch (rng() % 7) {
        case 0:
        case 1:
            if (n > 0) {
                // Record numbers start at 1, hence the addition. The test for n > 0 also keeps the
                // remainder from dividing by zero when no record is visible.
                cur.SetRecNo(static_cast<int>(rng() % static_cast<unsigned>(n)) + 1);
                cur.Edit();
                cur.FieldByName(QStringLiteral("SUMMA")).SetValue(Dec(static_cast<int64_t>(rng() % 5) * 100));
                cur.FieldByName(QStringLiteral("NAME")).SetAsString(QStringLiteral("Имя%1").arg(rng() % 7));
                cur.Post();
            }
            break;
        case 2:
            if (n > 0)
                cur.SetRecNo(static_cast<int>(rng() % static_cast<unsigned>(n)) + 1);
            // New ids start at 100, clear of the first sixty, so the id lists compared below stay
            // unambiguous.
            cur.InsertRecord({int32_t(next++), Variant(QStringLiteral("Имя%1").arg(rng() % 7)), Dec(300)});
            break;
        case 3:
            if (n > 0) {
                cur.SetRecNo(static_cast<int>(rng() % static_cast<unsigned>(n)) + 1);
                cur.Delete();
            }
            break;
        case 4: f.Cds.UndoLastChange(true); break;
        case 5:
            if (n > 0) {
                cur.SetRecNo(static_cast<int>(rng() % static_cast<unsigned>(n)) + 1);
                cur.RevertRecord();
            }
            break;
        default:
            // Cancels in only one of eight passes through this branch, so the log has time to grow
            // and the undo and revert steps have something to work on.
            if (rng() % 8 == 0)
                f.Cds.CancelUpdates();
            break;
        }
        // Checked after every step and fatal, so the test stops at the first step that leaves an
        // order wrong, and the trace gives its number.
        ASSERT_TRUE(same(f.Cds));
        ASSERT_TRUE(same(natural));
        ASSERT_TRUE(same(filtered));
    }
}
