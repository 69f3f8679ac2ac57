#include "client/startup/datasets/rules/RuleTools.h"

#include "core/DateTime.h"

namespace ormel::client::datasets {

void ShowRuleMessage(TDSMessageKind kind, const QString& text)
{
    if (DSMessageProc)
        DSMessageProc(kind, text);
}

void Refuse(IOwningWindow* window, TDSMessageKind kind, const QString& text, const char* editor)
{
    ShowRuleMessage(kind, text);
    if (window && editor)
        window->FocusEditor(QString::fromLatin1(editor));
    Abort();
}

void ReopeningRefusal(db::TDataSet& ds, IOwningWindow* window, const QString& text, const char* editor)
{
    ShowRuleMessage(dmkError, text);
    if (window && editor)
        window->FocusEditor(QString::fromLatin1(editor));
    EditDataSet(&ds);
    if (db::TField* f = ds.FindField(QStringLiteral("LastAccess")))
        f->SetAsDateTime(TDateTime::Now());
    Abort();
}

QString FieldText(const db::TDataSet& ds, const char* name)
{
    const db::TField* f = ds.FindField(QString::fromLatin1(name));
    return f ? f->AsString() : QString();
}

bool FieldNull(const db::TDataSet& ds, const char* name)
{
    const db::TField* f = ds.FindField(QString::fromLatin1(name));
    return !f || f->IsNull();
}

bool EndBeforeBegin(const db::TDataSet& ds, const char* beg, const char* end, bool skipZero)
{
    const db::TField& b = ds.FieldByName(QString::fromLatin1(beg));
    const db::TField& e = ds.FieldByName(QString::fromLatin1(end));
    if (b.IsNull() || e.IsNull())
        return false;
    const TDateTime bd = b.AsDateTime(), ed = e.AsDateTime();
    if (skipZero && (bd == TDateTime() || ed == TDateTime()))
        return false;
    return ed < bd;
}

IOwningWindow* FullValidationGate(const TOwningWindows& windows, const QString& reference, const db::TDataSet& ds)
{
    IOwningWindow* w = windows.Find(reference);
    if (!w || ds.ControlsDisabled())
        return nullptr;
    if (w->Visible() ? w->IsEvent() : w->Flag(QStringLiteral("UseFullValidate")))
        return w;
    return nullptr;
}

} // namespace ormel::client::datasets
