#include "client/rules/RuleTools.h"

#include "core/DateTime.h"
#include "db/ClientDataSet.h"
#include "shared/OrmelBaseDataSet.h"

namespace ormel::client::datasets {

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
    if (AWindow && AEditor) {
        try {
            AWindow->FocusEditor(QString::fromLatin1(AEditor));
        } catch (const std::exception&) {
        }
    }
    Abort();
}

QString FieldText(const db::TDataSet& ADataSet, const char* AName)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AName));
    return f ? f->AsString() : QString();
}

bool FieldNull(const db::TDataSet& ADataSet, const char* AName)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AName));
    return !f || f->IsNull();
}

int32_t FieldInt(const db::TDataSet& ADataSet, const char* AName)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AName));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

double FieldFloat(const db::TDataSet& ADataSet, const char* AName)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AName));
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

IOwningWindow* FullValidationGate(const TOwningWindows& AWindows, const QString& AReference, const db::TDataSet& ADataSet)
{
    IOwningWindow* w = AWindows.Find(AReference);
    if (!w || ADataSet.ControlsDisabled())
        return nullptr;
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
    db::TDataSet* book = !AID.IsEmptyOrNull() ? AEnv.RefBook(QString::fromLatin1(ABook)) : nullptr;
    if (!book || !book->Active() || !book->FindField(QString::fromLatin1(AField)))
        return {};
    return book->Lookup(QStringLiteral("ID"), AID, QString::fromLatin1(AField)).AsString();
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
    return FieldInt(*card, "ID") == key || (AOrNoRows && key == 0) ? card : nullptr;
}

void TakeActual(TRuleEnvironment& AEnv, db::TDataSet& ATarget, const char* ATargetField, db::TDataSet& AHistory,
    const char* AValueField, const char* AKeyField, const Variant& AKey)
{
    if (ATarget.FindField(QString::fromLatin1(ATargetField)))
        AEnv.ActualHistory(ATarget, AHistory, QString::fromLatin1(ATargetField), false,
            AKeyField ? QString::fromLatin1(AKeyField) : QString(), AKey, QString::fromLatin1(AValueField));
}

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
    if (!ACard || ADataSet.State() != db::dsInsert || !FieldNull(ADataSet, "Parent_ID")
        || ACard->DataSet(QStringLiteral("CDS")) != &ADataSet)
        return;
    db::TDataSet* list = ACard->DataSet(QStringLiteral("OutCDS"));
    if (!list || list == &ADataSet || !list->Active())
        return;
    const Variant id = ADataSet.FieldByName(QStringLiteral("ID")).Value();
    const bool listening = ACard->IsEvent();
    ACard->SetValue(QStringLiteral("IsEvent"), Variant(false));
    EventsOff(*list);
    auto* cds = dynamic_cast<db::TClientDataSet*>(list);
    const bool logging = cds && cds->LogChanges();
    try {
        if (logging)
            cds->SetLogChanges(false);
        if (!list->Locate(QStringLiteral("ID"), id)) {
            list->Append();
            list->FieldByName(QStringLiteral("ID")).SetValue(id);
            AEnv.CopyRecord(ADataSet, *list);
            PostDataSetWithDetails(list);
        }
    } catch (...) {
        try {
            if (list->State() == db::dsInsert || list->State() == db::dsEdit)
                list->Cancel();
        } catch (...) {
        }
    }
    if (logging)
        cds->SetLogChanges(true);
    EventsOn(*list);
    ACard->SetValue(QStringLiteral("IsEvent"), Variant(listening));
}

} // namespace ormel::client::datasets
