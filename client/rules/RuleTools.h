#pragma once
// The shapes the dataset rules share: a refusal (message, editor focused, silent abort), the
// reopening refusal of an after-post rule, and running a gated block whose errors other than the
// silent abort are swallowed.
#include "client/datamodule/CheckRows.h"
#include "client/datamodule/OwningWindows.h"
#include "client/foundation/DSUnit.h"
#include "client/rules/AllRules.h"
#include "core/OrmelError.h"
#include "shared/OrmelBaseDataSet.h"

namespace ormel::client::datasets {

// A field or window name written in the code.
inline QString L(const char* AText)
{
    return QString::fromLatin1(AText);
}

// A text of the system's own, written in the code.
inline QString Text(const char* AText)
{
    return QString::fromUtf8(AText);
}

// After a post: the message, the editor focused, the row back in edit with LastAccess now, so
// that it counts as changed, and the silent abort. An empty text shows nothing (the user said no already).
[[noreturn]] void ReopeningRefusal(db::TDataSet& ADataSet, IOwningWindow* AWindow, const QString& AText, const char* AEditor);

// A question answered "Отмена": the editor focused (when it can be) and the silent abort, no message.
[[noreturn]] void Cancelled(IOwningWindow* AWindow, const char* AEditor);

// Runs the block; the silent abort passes on, any other error ends the block unseen.
template <typename F> void Swallowed(F&& ABlock)
{
    try {
        ABlock();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
    }
}

// Runs the checks while the window's gate passed (w not null); errors other than the silent
// abort are swallowed.
template <typename F> void Gated(IOwningWindow* AWindow, F&& AChecks)
{
    if (AWindow)
        Swallowed([&] { AChecks(AWindow); });
}

// Controls and events off for a walk over the dataset; back on and the row current again after it.
class TWalkGuard {
public:
    explicit TWalkGuard(db::TDataSet& ADataSet)
        : FDataSet(ADataSet)
        , FBase(dynamic_cast<shared::IOrmelBaseDataSet*>(&ADataSet))
        , FMark(ADataSet.GetBookmark())
    {
        FBase ? FBase->DisableControlsAndEvents() : ADataSet.DisableControls();
    }
    ~TWalkGuard()
    {
        try {
            Back();
        } catch (const std::exception&) {
        }
        FBase ? FBase->EnableControlsAndEvents() : FDataSet.EnableControls();
    }
    void Back()
    {
        if (!FStay && FDataSet.BookmarkValid(FMark))
            FDataSet.GotoBookmark(FMark);
    }
    // The walk ends on the row it reached.
    void Stay() { FStay = true; }
    TWalkGuard(const TWalkGuard&) = delete;
    TWalkGuard& operator=(const TWalkGuard&) = delete;

private:
    db::TDataSet& FDataSet;
    shared::IOrmelBaseDataSet* FBase;
    db::TBookmark FMark;
    bool FStay = false;
};

// The field's value as text, empty when the dataset lacks the field.
QString FieldText(const db::TDataSet& ADataSet, const char* AName);
bool FieldNull(const db::TDataSet& ADataSet, const char* AName); // also true when it lacks the field
// The field's integer value; 0 when it is null or the dataset lacks the field.
int32_t FieldInt(const db::TDataSet& ADataSet, const char* AName);
// The field's number; 0 when it is null or the dataset lacks the field.
double FieldFloat(const db::TDataSet& ADataSet, const char* AName);

// The full-validation gate: as the form gate, but a hidden form whose UseFullValidate is on passes too.
IOwningWindow* FullValidationGate(const TOwningWindows& AWindows, const QString& AReference, const db::TDataSet& ADataSet);
// The form shown (listening or not) and the dataset's controls on.
IOwningWindow* ShownWindow(const TOwningWindows& AWindows, const char* AReference, const db::TDataSet& ADataSet);

// A column of the reference book's row whose ID is the value; empty when the book or the row is not there.
QString BookText(TRuleEnvironment& AEnv, const char* ABook, const Variant& AID, const char* AField);
// The text column of the book's first row whose two integer columns hold the values (a null as 0); false
// when no row does or the book lacks a key column. Read from the book's records, never by moving its cursor
// (a grid or an editor bound to the book would follow it), and kept until the book reports a change, so
// that rules computing every row of a list ask it cheaply.
bool BookTextByPair(db::TDataSet& ABook, const char* AKey1, int32_t AValue1, const char* AKey2, int32_t AValue2,
    const char* AResult, QString& AText);
// True when the service finds periods that overlap (of one value of the key field, when given).
bool PeriodsOverlap(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, const QString& AKeyField = {});
// The record of a card shown, when it is the owner of the detail row (its ID the row's Key_ID; with
// AOrNoRows also when the row's Key_ID is 0, no rows being left); null otherwise.
db::TDataSet* OwnerCardRecord(TRuleEnvironment& AEnv, const char* ACard, const db::TDataSet& ARow, bool AOrNoRows = false);
// The target's field (when it has one) takes the value valid today of the history rows, of those
// whose key field holds the key when one is given.
void TakeActual(TRuleEnvironment& AEnv, db::TDataSet& ATarget, const char* ATargetField, db::TDataSet& AHistory,
    const char* AValueField, const char* AKeyField = nullptr, const Variant& AKey = {});

// A dataset's controls and events switched off and on again, counted.
void EventsOff(db::TDataSet& ADataSet);
void EventsOn(db::TDataSet& ADataSet);

// A new row of a card's own dataset (no Parent_ID) copied into the list the card was opened from,
// with the list's change log off so that the list keeps no change of it; a list that has the ID
// already is left alone. Errors are swallowed: the list then lacks the row until it is refreshed.
void CopyIntoCardList(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, IOwningWindow* ACard);

} // namespace ormel::client::datasets
