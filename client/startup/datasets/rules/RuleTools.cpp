/*
 * Gives the rules their common refusals, tolerant field reads, date comparison and full-validation
 * gate. A rule reads its fields through the helpers and, on a failed check, calls a refusal, which
 * ends in an abort and never returns.
 */
#include "client/startup/datasets/rules/RuleTools.h"

#include "core/DateTime.h"

namespace ormel::client::datasets {

void ShowRuleMessage(TDSMessageKind AKind, const QString& AText)
{
    // With no message procedure set, a refusal shows nothing but still aborts.
    if (DSMessageProc)
        DSMessageProc(AKind, AText);
}

void Refuse(IOwningWindow* AWindow, TDSMessageKind AKind, const QString& AText, const char* AEditor)
{
    ShowRuleMessage(AKind, AText);
    if (AWindow && AEditor)
        AWindow->FocusEditor(QString::fromLatin1(AEditor));
    Abort();
}

void ReopeningRefusal(db::TDataSet& ADataSet, IOwningWindow* AWindow, const QString& AText, const char* AEditor)
{
    if (!AText.isEmpty())
        ShowRuleMessage(dmkError, AText);
    if (AWindow && AEditor)
        AWindow->FocusEditor(QString::fromLatin1(AEditor));
    // The row goes back into edit before LastAccess is written, and the abort comes last because
    // nothing after it would run.
    EditDataSet(&ADataSet);
    if (db::TField* f = ADataSet.FindField(QStringLiteral("LastAccess")))
        f->SetAsDateTime(TDateTime::Now());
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

// Missing, null and a stored zero all read as 0, so callers can't tell them apart.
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

bool EndBeforeBegin(const db::TDataSet& ADataSet, const char* ABeg, const char* AEnd, bool ASkipZero)
{
    const db::TField& b = ADataSet.FieldByName(QString::fromLatin1(ABeg));
    const db::TField& e = ADataSet.FieldByName(QString::fromLatin1(AEnd));
    // A period open at either end is never in the wrong order.
    if (b.IsNull() || e.IsNull())
        return false;
    const TDateTime bd = b.AsDateTime(), ed = e.AsDateTime();
    if (ASkipZero && (bd == TDateTime() || ed == TDateTime()))
        return false;
    return ed < bd;
}

IOwningWindow* FullValidationGate(const TOwningWindows& AWindows, const QString& AReference, const db::TDataSet& ADataSet)
{
    IOwningWindow* w = AWindows.Find(AReference);
    if (!w || ADataSet.ControlsDisabled())
        return nullptr;
    // A visible form is judged by IsEvent alone: with events off the gate stays closed even if
    // UseFullValidate is on.
    if (w->Visible() ? w->IsEvent() : w->Flag(QStringLiteral("UseFullValidate")))
        return w;
    return nullptr;
}

} // namespace ormel::client::datasets
