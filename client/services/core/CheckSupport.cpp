/*
 * Gives the checks their common tools: guards that put a dataset's state back, field reads that
 * yield null, 0 or empty text for a missing field, and short questions to the user. TDataSetWalk
 * and TNoChangeLog save state in the constructor and restore it in the destructor, so they work by
 * scope and the dataset must outlive them.
 */
#include "client/services/core/CheckSupport.h"

#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "shared/OrmelBaseDataSet.h"
#include "ui/Dialogs.h"

namespace ormel::client::services {

// A dataset that implements IOrmelBaseDataSet has its events silenced too; for others just the
// controls are disabled. Pair it with SwitchOnEvents, which makes the same choice. The pointer
// must not be null.
void SwitchOffEvents(db::TDataSet* ADataSet)
{
    if (auto* b = dynamic_cast<shared::IOrmelBaseDataSet*>(ADataSet))
        b->DisableControlsAndEvents();
    else
        ADataSet->DisableControls();
}

void SwitchOnEvents(db::TDataSet* ADataSet)
{
    if (auto* b = dynamic_cast<shared::IOrmelBaseDataSet*>(ADataSet))
        b->EnableControlsAndEvents();
    else
        ADataSet->EnableControls();
}

bool EventsSwitchedOff(db::TDataSet* ADataSet)
{
    if (auto* b = dynamic_cast<shared::IOrmelBaseDataSet*>(ADataSet))
        return b->EventsDisabled() || b->ControlsDisabled();
    return ADataSet->ControlsDisabled();
}

TDataSetWalk::TDataSetWalk(db::TDataSet* ADataSet, bool ADropFilter)
    : FDataSet(ADataSet)
    , FDropFilter(ADropFilter)
{
    // Comes first, so that the filter change below and the caller's moves run with the controls
    // disabled.
    SwitchOffEvents(FDataSet);
    FFilter = FDataSet->Filter();
    FFiltered = FDataSet->Filtered();
    // The bookmark is taken under the original filter, before that filter may be dropped.
    if (FDataSet->Active() && !FDataSet->IsEmpty())
        FBookmark = FDataSet->GetBookmark();
    if (FDropFilter && FFiltered)
        FDataSet->SetFiltered(false);
}

void TDataSetWalk::BackToStart()
{
    if (FBookmark.Assigned() && FDataSet->Active() && FDataSet->BookmarkValid(FBookmark))
        FDataSet->GotoBookmark(FBookmark);
}

// The filter goes back before the bookmark, because changing it can move the cursor. Exceptions
// are swallowed, as one leaving a destructor would end the program, and events are switched on
// after the catch so that a failed restore cannot skip it.
TDataSetWalk::~TDataSetWalk()
{
    try {
        if (FDropFilter && FDataSet->Active()) {
            if (FDataSet->Filter() != FFilter)
                FDataSet->SetFilter(FFilter);
            if (FDataSet->Filtered() != FFiltered)
                FDataSet->SetFiltered(FFiltered);
        }
        BackToStart();
    } catch (...) {
    }
    SwitchOnEvents(FDataSet);
}

// Has no effect on a dataset that is not a TClientDataSet: the cast gives null and both ends skip
// their work.
TNoChangeLog::TNoChangeLog(db::TDataSet* ADataSet)
    : FCDS(dynamic_cast<db::TClientDataSet*>(ADataSet))
{
    if (FCDS) {
        FWas = FCDS->LogChanges();
        FCDS->SetLogChanges(false);
    }
}

TNoChangeLog::~TNoChangeLog()
{
    if (FCDS) {
        try {
            FCDS->SetLogChanges(FWas);
        } catch (...) {
        }
    }
}

bool HasField(const db::TDataSet* ADataSet, const QString& AName)
{
    return ADataSet && ADataSet->FindField(AName);
}

Variant FieldVal(const db::TDataSet* ADataSet, const QString& AName)
{
    db::TField* f = ADataSet ? ADataSet->FindField(AName) : nullptr;
    // An empty dataset in browse state has no row to read, but one in insert state has the new
    // row, whose value is returned.
    if (!f || !ADataSet->Active() || (ADataSet->IsEmpty() && ADataSet->State() == db::dsBrowse))
        return Variant::Null();
    return f->Value();
}

// Null, a missing field and a value that is no integer all give 0, so a caller cannot tell them
// from a stored 0.
int FieldInt(const db::TDataSet* ADataSet, const QString& AName)
{
    const Variant v = FieldVal(ADataSet, AName);
    int32_t r = 0;
    return !v.IsEmptyOrNull() && v.TryAsInteger(r) ? r : 0;
}

QString FieldStr(const db::TDataSet* ADataSet, const QString& AName)
{
    return FieldVal(ADataSet, AName).AsString();
}

// Writes on a real change alone, so that an equal value does not put the dataset into edit state.
// Two empty values count as equal.
void WriteField(db::TDataSet* ADataSet, const QString& AName, const Variant& AValue)
{
    db::TField& f = ADataSet->FieldByName(AName);
    const Variant old = f.Value();
    if (old.IsEmptyOrNull() && AValue.IsEmptyOrNull())
        return;
    if (!old.IsEmptyOrNull() && !AValue.IsEmptyOrNull() && old == f.Convert(AValue))
        return;
    if (ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
        ADataSet->Edit();
    f.SetValue(AValue);
}

bool IsBlank(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() || AValue.AsString().trimmed().isEmpty();
}

QString DateText(TDateTime ADate)
{
    return ADate.ToQDate().toString(QStringLiteral("dd.MM.yyyy"));
}

QString SQLDate(TDateTime ADate)
{
    return QLatin1Char('\'') + ADate.ToQDate().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('\'');
}

bool AskContinue(const QString& AText, int AIcon)
{
    return AskButtons(AText, AIcon, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2) == 1;
}

bool AskYesNo(const QString& AText, int AIcon, bool ADefaultYes)
{
    return AskButtons(AText, AIcon, {QStringLiteral("Да"), QStringLiteral("Нет")}, ADefaultYes ? 1 : 2) == 1;
}

} // namespace ormel::client::services

namespace ormel::client::services {

// An empty list admits every type. Bars are put around both the list and the number so that whole
// entries are compared: in "1|12" type 12 is found and type 2 is not.
bool TypeListHas(const QString& AList, int AType)
{
    QString list = AList;
    list.remove(QLatin1Char(' '));
    return list.isEmpty()
        || (QLatin1Char('|') + list + QLatin1Char('|')).contains(QLatin1Char('|') + QString::number(AType) + QLatin1Char('|'));
}

} // namespace ormel::client::services
