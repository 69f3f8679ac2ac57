/*
 * Holds the helpers the rules are written with: reading fields by name, deciding whether a
 * window's rules apply, looking up texts in reference books, refusing an edit, and carrying a new
 * card into its list. Refusals end in Abort, so code after them does not run. Field readers turn a
 * missing or null field into an empty text or zero, which lets one rule serve datasets with
 * different columns. Look-ups by a pair of keys go through a per-thread index that is built on
 * demand and dropped when its book changes.
 */
#include "client/rules/RuleTools.h"

#include "core/DateTime.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "shared/OrmelBaseDataSet.h"

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ormel::client::datasets {

// The message and the focus come first, while the row is still posted. The row is then put back
// into edit, so the user can correct it, and Abort stops the operation last. An empty text skips
// the message and a null editor the focus.
void ReopeningRefusal(db::TDataSet& ADataSet, IOwningWindow* AWindow, const QString& AText, const char* AEditor)
{
    if (!AText.isEmpty())
        ShowRuleMessage(dmkError, AText);
    if (AWindow && AEditor)
        AWindow->FocusEditor(QString::fromLatin1(AEditor));
    EditDataSet(&ADataSet);
    if (db::TField* f = ADataSet.FindField(QStringLiteral("LastAccess")))
        f->SetAsDateTime(TDateTime::Now());
    Abort();
}

void Cancelled(IOwningWindow* AWindow, const char* AEditor)
{
    // A failure to focus is swallowed, so that the caller still gets Abort and not some other
    // exception.
    if (AWindow && AEditor) {
        try {
            AWindow->FocusEditor(QString::fromLatin1(AEditor));
        } catch (const std::exception&) {
        }
    }
    Abort();
}

// The names are the code's own: found without a text made of them, as the rules ask for every row.
QString FieldText(const db::TDataSet& ADataSet, const char* AName)
{
    const db::TField* f = ADataSet.FindField(QLatin1StringView(AName));
    return f ? f->AsString() : QString();
}

// A field the dataset does not have counts as null, so a required-field check also refuses when
// the column is missing.
bool FieldNull(const db::TDataSet& ADataSet, const char* AName)
{
    const db::TField* f = ADataSet.FindField(QLatin1StringView(AName));
    return !f || f->IsNull();
}

// Zero stands for a missing field, a null and a stored 0 alike. Use FieldNull where the difference
// matters.
int32_t FieldInt(const db::TDataSet& ADataSet, const char* AName)
{
    const db::TField* f = ADataSet.FindField(QLatin1StringView(AName));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

double FieldFloat(const db::TDataSet& ADataSet, const char* AName)
{
    const db::TField* f = ADataSet.FindField(QLatin1StringView(AName));
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

IOwningWindow* FullValidationGate(const TOwningWindows& AWindows, const QString& AReference, const db::TDataSet& ADataSet)
{
    IOwningWindow* w = AWindows.Find(AReference);
    if (!w || ADataSet.ControlsDisabled())
        return nullptr;
    // A visible window decides by IsEvent, a hidden one by its UseFullValidate flag. Datasets with
    // controls disabled have already been let through above without full validation.
    if (w->Visible() ? w->IsEvent() : w->Flag(QStringLiteral("UseFullValidate")))
        return w;
    return nullptr;
}

IOwningWindow* ShownWindow(const TOwningWindows& AWindows, const char* AReference, const db::TDataSet& ADataSet)
{
    return GateWindow(AWindows, QString::fromLatin1(AReference), ADataSet, false);
}

QString BookText(TRuleEnvironment& AEnv, const char* ABook, const Variant& AID, const char* AField)
{
    // An empty id is answered without asking for the book, so rows with no reference do not cause
    // it to be opened.
    db::TDataSet* book = !AID.IsEmptyOrNull() ? AEnv.RefBook(QString::fromLatin1(ABook)) : nullptr;
    if (!book || !book->Active() || !book->FindField(QString::fromLatin1(AField)))
        return {};
    return book->Lookup(QStringLiteral("ID"), AID, QString::fromLatin1(AField)).AsString();
}

namespace {

// A book's rows by two integer columns, built from its records and forgotten at any change the book
// reports; a move of its cursor changes nothing.
class TBookPairIndex final : public db::TDataLink {
public:
    // Only the pointers to the names are kept, and the index can outlive the rule that asked. The
    // names must therefore last as long as the thread, as string literals do.
    TBookPairIndex(db::TDataSet& ABook, const char* AKey1, const char* AKey2, const char* AResult)
        : Key1(AKey1)
        , Key2(AKey2)
        , Result(AResult)
    {
        FSource.SetDataSet(&ABook);
        SetDataSource(&FSource);
    }
    ~TBookPairIndex() override { SetDataSource(nullptr); } // told while the members are still there
    const char *const Key1, *const Key2, *const Result;
    db::TDataSet* Book() const { return FSource.DataSet(); }
    // AText is written only when a row is found; on false the caller's text stays as it was.
    bool Find(int32_t AValue1, int32_t AValue2, QString& AText)
    {
        db::TDataSet* book = Book();
        if (!book || !book->Active())
            return false;
        // while its controls are off the book reports no change: it is read afresh
        if (!FBuilt || book->ControlsDisabled())
            Build(*book);
        auto it = FRows.find(Pair(AValue1, AValue2));
        if (it == FRows.end())
            return false;
        AText = it->second;
        return true;
    }

protected:
    void ActiveChanged() override { Forget(); }
    void DataSetChanged() override { Forget(); }
    void DataSetScrolled(int) override { }
    void RecordChanged(db::TField*) override { Forget(); }
    void LayoutChanged() override { Forget(); }

private:
    // The first value fills the high 32 bits, the second the low ones: (1, 2) gives 4294967298.
    // The casts to uint32_t keep a negative second value from spreading its sign over the first.
    static uint64_t Pair(int32_t A, int32_t B) { return uint64_t(uint32_t(A)) << 32 | uint32_t(B); }
    // A null key is stored as 0, so a search for 0 also finds rows where the column is empty.
    static int32_t Int(const Variant& AValue) { return AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger(); }
    // Only drops the rows; the next Find builds them again, so a series of changes costs one
    // rebuild.
    void Forget()
    {
        FBuilt = false;
        FRows.clear();
    }
    void Build(db::TDataSet& ABook)
    {
        Forget();
        const db::TField* k1 = ABook.FindField(QLatin1StringView(Key1));
        const db::TField* k2 = ABook.FindField(QLatin1StringView(Key2));
        const db::TField* r = ABook.FindField(QLatin1StringView(Result));
        if (k1 && k2)
            // the first row of the book's order answers, as a walk from its start would find it
            for (db::TRecordId id : ABook.VisibleRecords())
                FRows.try_emplace(Pair(Int(ABook.RecordValue(id, *k1)), Int(ABook.RecordValue(id, *k2))),
                    r ? ABook.RecordValue(id, *r).AsString() : QString());
        // Set even when a key column is missing: the index then stays empty and is not rebuilt at
        // each search. With only the result column missing, rows are still found, with an empty
        // text.
        FBuilt = true;
    }
    db::TDataSource FSource;
    std::unordered_map<uint64_t, QString> FRows;
    bool FBuilt = false;
};

// The indexes of this thread's books; one whose book is gone is dropped when another is made.
thread_local std::vector<std::unique_ptr<TBookPairIndex>> BookPairIndexes;

TBookPairIndex& PairIndexOf(db::TDataSet& ABook, const char* AKey1, const char* AKey2, const char* AResult)
{
    // Names are compared by content, since equal literals in different source files may have
    // different addresses.
    for (const auto& i : BookPairIndexes)
        if (i->Book() == &ABook && !std::strcmp(i->Key1, AKey1) && !std::strcmp(i->Key2, AKey2)
            && !std::strcmp(i->Result, AResult))
            return *i;
    std::erase_if(BookPairIndexes, [](const auto& i) { return !i->Book(); });
    BookPairIndexes.push_back(std::make_unique<TBookPairIndex>(ABook, AKey1, AKey2, AResult));
    // The vector owns the indexes through pointers, so its growth does not move them; the
    // reference holds until the index is erased.
    return *BookPairIndexes.back();
}

} // namespace

bool BookTextByPair(db::TDataSet& ABook, const char* AKey1, int32_t AValue1, const char* AKey2, int32_t AValue2,
    const char* AResult, QString& AText)
{
    return PairIndexOf(ABook, AKey1, AKey2, AResult).Find(AValue1, AValue2, AText);
}

bool PeriodsOverlap(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, const QString& AKeyField)
{
    return !AEnv.PeriodsApart(ADataSet, AKeyField);
}

db::TDataSet* OwnerCardRecord(TRuleEnvironment& AEnv, const char* ACard, const db::TDataSet& ARow, bool AOrNoRows)
{
    IOwningWindow* w = AEnv.Windows.Find(QString::fromLatin1(ACard));
    db::TDataSet* card = w && w->Visible() ? w->DataSet(QStringLiteral("CDS")) : nullptr;
    if (!card || !card->Active())
        return nullptr;
    const int32_t key = FieldInt(ARow, "Key_ID");
    // A row without Key_ID reads as 0. With the card's ID at 15, a row with key 15 gets the card,
    // key 7 gets null, and key 0 gets the card only with AOrNoRows.
    return FieldInt(*card, "ID") == key || (AOrNoRows && key == 0) ? card : nullptr;
}

void TakeActual(TRuleEnvironment& AEnv, db::TDataSet& ATarget, const char* ATargetField, db::TDataSet& AHistory,
    const char* AValueField, const char* AKeyField, const Variant& AKey)
{
    // A target without the field is passed over silently. Without a key field the key name goes on
    // empty.
    if (ATarget.FindField(QString::fromLatin1(ATargetField)))
        AEnv.ActualHistory(ATarget, AHistory, QString::fromLatin1(ATargetField), false,
            AKeyField ? QString::fromLatin1(AKeyField) : QString(), AKey, QString::fromLatin1(AValueField));
}

// A base dataset also has its events silenced, a plain one only its controls. Each call needs a
// matching EventsOn on the same dataset, which picks its branch by the same test.
void EventsOff(db::TDataSet& ADataSet)
{
    if (auto* b = dynamic_cast<shared::IOrmelBaseDataSet*>(&ADataSet))
        b->DisableControlsAndEvents();
    else
        ADataSet.DisableControls();
}

void EventsOn(db::TDataSet& ADataSet)
{
    if (auto* b = dynamic_cast<shared::IOrmelBaseDataSet*>(&ADataSet))
        b->EnableControlsAndEvents();
    else
        ADataSet.EnableControls();
}

void CopyIntoCardList(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, IOwningWindow* ACard)
{
    // Only a new top-level row of the card's own dataset goes on. The state must still be
    // dsInsert, so this has to be called before the row leaves insertion.
    if (!ACard || ADataSet.State() != db::dsInsert || !FieldNull(ADataSet, "Parent_ID")
        || ACard->DataSet(QStringLiteral("CDS")) != &ADataSet)
        return;
    db::TDataSet* list = ACard->DataSet(QStringLiteral("OutCDS"));
    if (!list || list == &ADataSet || !list->Active())
        return;
    const Variant id = ADataSet.FieldByName(QStringLiteral("ID")).Value();
    // The former value is remembered because the window may already have been silent; setting true
    // at the end would switch its events on.
    const bool listening = ACard->IsEvent();
    ACard->SetValue(QStringLiteral("IsEvent"), Variant(false));
    EventsOff(*list);
    auto* cds = dynamic_cast<db::TClientDataSet*>(list);
    const bool logging = cds && cds->LogChanges();
    try {
        // With the change log off, the added row is not recorded as a pending update of the list.
        if (logging)
            cds->SetLogChanges(false);
        // A row already in the list is left as it is, so a repeated call adds no duplicate.
        if (!list->Locate(QStringLiteral("ID"), id)) {
            list->Append();
            // The ID is set by hand because CopyRecord keeps the target's own.
            list->FieldByName(QStringLiteral("ID")).SetValue(id);
            AEnv.CopyRecord(ADataSet, *list);
            PostDataSetWithDetails(list);
        }
    } catch (...) {
        // A failed copy is not reported to the caller. The half-made row is cancelled, and a
        // failure of that is swallowed too, so the restoring steps below run in every case.
        try {
            if (list->State() == db::dsInsert || list->State() == db::dsEdit)
                list->Cancel();
        } catch (...) {
        }
    }
    // The three settings are restored in the reverse order of switching them off, the window's
    // events last, so the window stays silent while the list comes back to life.
    if (logging)
        cds->SetLogChanges(true);
    EventsOn(*list);
    ACard->SetValue(QStringLiteral("IsEvent"), Variant(listening));
}

} // namespace ormel::client::datasets
