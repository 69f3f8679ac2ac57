/*
 * Checks the dataset helpers on small in-memory tables: emptiness, bookmarks, searching by key,
 * unsaved changes in nested details, editing, error texts and field flags. Most tests build their
 * rows with Fill and then look at the position, state or values a helper leaves behind. Where a
 * helper would tell the user something, a Messages object catches the text through the global
 * DSMessageProc hook, so it has to exist before the helper is called. The nested-detail test
 * builds its master from a data packet instead, because the detail lives inside a field of the
 * master.
 */
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "shared/ShareKlientServerFunc.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::db;
using namespace ormel::client;

namespace {

// Collects what the helpers would show for as long as the object lives. The hook captures this, so
// the destructor must clear it or a later message would write into a dead object. Keep one at a
// time: the destructor clears the hook whoever set it.
struct Messages {
    std::vector<std::pair<TDSMessageKind, QString>> Shown;
    Messages()
    {
        DSMessageProc = [this](TDSMessageKind k, const QString& t) { Shown.emplace_back(k, t); };
    }
    ~Messages() { DSMessageProc = nullptr; }
};

// Makes IDs in steps of ten with codes to match, so three rows are (10, К1), (20, К2), (30, К3),
// and stands on the first one. With 0 rows the dataset is open but empty, which differs from one
// never created.
void Fill(TOrmelMemDataSet& ds, int rows)
{
    ds.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.FieldDefs().Add(QStringLiteral("Code"), TFieldType::ftString, 10);
    ds.CreateDataSet();
    for (int i = 1; i <= rows; ++i)
        ds.AppendRecord({int32_t(i * 10), QStringLiteral("К%1").arg(i)});
    ds.First();
}

TEST(DSUnitTest, EmptinessAndBookmarks)
{
    // Neither a null pointer nor a dataset without a structure is an error; both count as empty.
    EXPECT_TRUE(IsDataSetEmpty(nullptr));
    TOrmelMemDataSet ds;
    EXPECT_TRUE(IsDataSetEmpty(&ds));
    Fill(ds, 0);
    EXPECT_TRUE(IsDataSetEmpty(&ds));
    // A record being inserted counts as content even before it is posted.
    ds.Insert();
    EXPECT_FALSE(IsDataSetEmpty(&ds)); // inserting into an empty table
    ds.Cancel();

    TOrmelMemDataSet full;
    Fill(full, 3);
    full.Next();
    TBookmark none;
    // An unassigned bookmark leaves the position where it was, on record 2.
    GotoBookmarkSafe(&full, none, true);
    EXPECT_EQ(full.RecNo(), 2);
    TBookmark b = full.GetBookmark();
    full.Last();
    // With true as the last argument the jump also releases the bookmark, so b cannot be used a
    // second time.
    GotoBookmarkSafe(&full, b, true);
    EXPECT_EQ(full.RecNo(), 2);
    EXPECT_FALSE(b.Assigned());
    // A null dataset together with an already released bookmark is accepted.
    FreeBookmarkSafe(nullptr, b);
}

TEST(DSUnitTest, LocateByIDAndByCode)
{
    Messages m;
    TOrmelMemDataSet ds;
    Fill(ds, 3);
    ds.Next();
    // Key 0 is turned down silently and without moving, although messages are switched on.
    EXPECT_FALSE(LocateByID(&ds, 0, QStringLiteral("ID"), {}, true)); // 0 is no key here
    EXPECT_TRUE(m.Shown.empty());
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_TRUE(LocateByID(&ds, 20, QStringLiteral("ID"), {}, true)); // the current record
    EXPECT_TRUE(LocateByID(&ds, 30, QStringLiteral("ID"), {}, true));
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_FALSE(ds.EventsDisabled());

    // A failed search does not return to where it began: the position was 3 and ends at 1.
    EXPECT_FALSE(LocateByID(&ds, 5, QStringLiteral("ID"), {}, true));
    ASSERT_EQ(m.Shown.size(), 1u);
    EXPECT_EQ(m.Shown[0].first, dmkWarning);
    EXPECT_EQ(m.Shown[0].second, QStringLiteral("Запись с кодом 5 не найдена!"));
    EXPECT_EQ(ds.RecNo(), 1);
    // A text passed by the caller replaces the standard one.
    EXPECT_FALSE(LocateByID(&ds, 5, QStringLiteral("ID"), QStringLiteral("Нет такой"), true));
    EXPECT_EQ(m.Shown.back().second, QStringLiteral("Нет такой"));
    // With the last argument false the miss is silent, so the count stays at 2.
    EXPECT_FALSE(LocateByID(&ds, 5, QStringLiteral("ID"), {}, false));
    EXPECT_EQ(m.Shown.size(), 2u);

    EXPECT_FALSE(LocateByID(&ds, 5, QStringLiteral("Nope"), {}, true)); // errors become a warning
    EXPECT_TRUE(m.Shown.back().second.startsWith(QStringLiteral("Ошибка поиска записи с кодом 5\n")));

    // Here ID 0 is a real record and has to be found. It is appended by hand because Fill starts
    // at 10.
    TOrmelMemDataSet cities;
    cities.SetName(QStringLiteral("SpGorodCDS"));
    Fill(cities, 1);
    cities.Append();
    cities.FieldByName(QStringLiteral("ID")).SetAsInteger(0);
    cities.Post();
    cities.First();
    EXPECT_TRUE(LocateByID(&cities, 0, QStringLiteral("ID"), {}, false));

    EXPECT_FALSE(LocateByCode(&ds, QStringLiteral("   "), QStringLiteral("Code"), {}, true));
    // Blanks around the code are cut off as well, so " к3 " finds К3, the row with ID 30.
    EXPECT_TRUE(LocateByCode(&ds, QStringLiteral(" к3 "), QStringLiteral("Code"), {}, true)); // case ignored
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), 30);
    EXPECT_FALSE(LocateByCode(&ds, QStringLiteral("Х"), QStringLiteral("Code"), {}, true));
    EXPECT_EQ(m.Shown.back().second, QStringLiteral("Запись с кодом Х не найдена!"));
}

TEST(DSUnitTest, ModifiedThroughANestedDetail)
{
    // The nested table is described by a field of type ftDataSet whose Children are the detail's
    // fields. Its null value in the only row means there are no detail records yet.
    TDataPacket items;
    items.FieldDefs = {{QStringLiteral("N"), TFieldType::ftInteger}};
    TDataPacket p;
    p.FieldDefs = {{QStringLiteral("ID"), TFieldType::ftInteger}, {QStringLiteral("Items"), TFieldType::ftDataSet}};
    p.FieldDefs[1].Children = items.FieldDefs;
    p.Rows = {{int32_t(1), Variant::Null()}};
    TOrmelClientDataSet master;
    master.SetDataPacket(p);
    TOrmelClientDataSet detail;
    detail.SetDataSetField(&master.FieldByName(QStringLiteral("Items")));
    EXPECT_FALSE(IsDataSetModified(&master));
    // Only the detail is touched, yet the master must report the change.
    detail.AppendRecord({int32_t(5)});
    EXPECT_TRUE(IsDataSetModified(&master));
    ASSERT_EQ(GetDetailDataSetList(&master).size(), 1u);

    // Cancelling on the master takes the detail's posted row away too.
    CancelDataSetUpdates(&master);
    EXPECT_FALSE(IsDataSetModified(&master));
    EXPECT_TRUE(detail.IsEmpty());

    detail.Append();
    detail.FieldByName(QStringLiteral("N")).SetAsInteger(6);
    EXPECT_TRUE(IsDataSetModified(&master)); // an unposted edit counts
    // The open edit of the detail is posted through the master, which then counts one change
    // although none of its own fields was edited.
    PostDataSetWithDetails(&master);
    EXPECT_EQ(detail.State(), dsBrowse);
    EXPECT_EQ(master.ChangeCount(), 1);
    EXPECT_FALSE(IsDataSetModified(nullptr));
    TOrmelMemDataSet mem;
    Fill(mem, 1);
    // Rows appended to a memory dataset do not make it modified.
    EXPECT_FALSE(IsDataSetModified(&mem));
    EXPECT_TRUE(GetDetailDataSetList(&mem).empty());
}

TEST(DSUnitTest, EditAndSetFieldValue)
{
    TOrmelMemDataSet ds;
    Fill(ds, 2);
    // No Edit call comes first: setting the value opens the edit itself.
    SetFieldValue(&ds.FieldByName(QStringLiteral("Code")), Variant(QStringLiteral("новый")));
    EXPECT_EQ(ds.State(), dsEdit);
    EditDataSet(&ds); // already editing: stays in the same edit
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Code")).AsString(), QStringLiteral("новый"));
    ds.Cancel();
    EXPECT_THROW(SetFieldValue(&ds.FieldByName(QStringLiteral("ID")), Variant(QStringLiteral("abc"))), EOrmelError);
}

TEST(DSUnitTest, ReconcileErrorMessage)
{
    Messages m;
    TOrmelClientDataSet ds;
    const QString tail = QStringLiteral("\n\nСохранение не выполнено!\nИсправьте ошибку и попробуйте снова");
    // Without a name the dataset is described by the owner passed in; once a name is set, the name
    // is used.
    EXPECT_EQ(ReconcileErrorMsgText(&ds, QStringLiteral("Ошибка"), {}, QStringLiteral("TDM")),
        QStringLiteral("Ошибка\nНабор данных: TDM( Owner)") + tail);
    ds.SetName(QStringLiteral("ArendaCDS"));
    EXPECT_EQ(ReconcileErrorMsgText(&ds, QStringLiteral("Ошибка"), {}), QStringLiteral("Ошибка\nНабор данных: ArendaCDS") + tail);
    TReconcileAction action = raCancel;
    // The caption given here takes the place of the name ArendaCDS in the message.
    ShowReconcileErrorMsg(
        &ds, EReconcileError(QStringLiteral("Ошибка"), 1), ukModify, QStringLiteral("Финансово-аналитический блок"), action);
    EXPECT_EQ(action, raCancel);
    ASSERT_EQ(m.Shown.size(), 1u);
    EXPECT_EQ(m.Shown[0].first, dmkError);
    EXPECT_EQ(m.Shown[0].second, QStringLiteral("Ошибка\nНабор данных: Финансово-аналитический блок") + tail);
}

TEST(DSUnitTest, PrepareSprCardsFields)
{
    TOrmelMemDataSet ds;
    // All four fields start out required, and only Code is made read-only, so the differences
    // below come from the call.
    for (const char* n : {"ID", "Name", "LastAccess", "Code"})
        ds.FieldDefs().Add(QString::fromLatin1(n), TFieldType::ftString, 10, true);
    ds.CreateDataSet();
    ds.FieldByName(QStringLiteral("Code")).SetReadOnly(true);
    ormel::shared::PrepareSprCardsFields(ds);
    struct Want {
        const char* Name;
        bool Update, Where, Required;
    };
    // LastAccess is written but stays out of the search condition. Code loses its update, where
    // and required flags, and its read-only mark as well. The lower-case "name" relies on field
    // lookup ignoring case.
    for (const Want& w : {Want {"ID", true, true, true}, Want {"name", true, true, true}, Want {"LastAccess", true, false, true},
             Want {"Code", false, false, false}}) {
        SCOPED_TRACE(w.Name);
        const TField& f = ds.FieldByName(QString::fromLatin1(w.Name));
        EXPECT_EQ((f.ProviderFlags() & pfInUpdate) != 0, w.Update);
        EXPECT_EQ((f.ProviderFlags() & pfInWhere) != 0, w.Where);
        EXPECT_EQ(f.Required(), w.Required);
        EXPECT_FALSE(f.ReadOnly());
    }
}

} // namespace
