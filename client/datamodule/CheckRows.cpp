/*
 * Checks the record about to be posted against the rows its catalogue entry declares. RunCheckRows
 * takes the rows in order, Fails judges each one, and the first failure goes to Refuse, which
 * shows the message, moves the focus and raises. A normal return therefore means that no declared
 * row failed.
 */
#include "client/datamodule/CheckRows.h"

#include "core/DateTime.h"
#include "core/OrmelError.h"
#include "shared/catalogue/Catalogue.h"

namespace ormel::client::datasets {

namespace {

// No value: null, a text of spaces only, or no such field.
bool Missing(const db::TDataSet& ADataSet, const char* AName)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AName));
    if (!f || f->IsNull())
        return true;
    // Only text is tested for blanks; a number field holding 0 counts as filled in.
    return VarTypeOf(f->DataType()) == VarType::String && f->AsString().trimmed().isEmpty();
}

bool Fails(const db::TDataSet& ADataSet, const TCheckRow& ARow)
{
    switch (ARow.Kind) {
    case ckRequired: return Missing(ADataSet, ARow.Field);
    case ckDateOrder: return EndBeforeBegin(ADataSet, ARow.Field, ARow.EndField);
    }
    return false;
}

} // namespace

void ShowRuleMessage(TDSMessageKind AKind, const QString& AText)
{
    if (DSMessageProc)
        DSMessageProc(AKind, AText);
}

void Refuse(IOwningWindow* AWindow, TDSMessageKind AKind, const QString& AText, const char* AEditor)
{
    ShowRuleMessage(AKind, AText);
    if (AWindow && AEditor)
        AWindow->FocusEditor(QString::fromLatin1(AEditor));
    // Must stay last: it leaves by exception, so a message or focus change placed after it would
    // not happen.
    Abort();
}

bool EndBeforeBegin(const db::TDataSet& ADataSet, const char* ABeg, const char* AEnd, bool ASkipZero)
{
    const db::TField& b = ADataSet.FieldByName(QString::fromLatin1(ABeg));
    const db::TField& e = ADataSet.FieldByName(QString::fromLatin1(AEnd));
    if (b.IsNull() || e.IsNull())
        return false;
    const TDateTime bd = b.AsDateTime(), ed = e.AsDateTime();
    // Fails leaves ASkipZero false, so for catalogue rows a zero date is compared like any other.
    // Equal dates pass, since only an end strictly before the begin fails.
    if (ASkipZero && (bd == TDateTime() || ed == TDateTime()))
        return false;
    return ed < bd;
}

void RunCheckRows(const char* ADeclaring, const db::TDataSet& ADataSet, IOwningWindow* AWindow)
{
    const std::span<const TCheckRow> rows = CheckRows(QString::fromLatin1(ADeclaring));
    if (rows.empty())
        throw EOrmelError(QStringLiteral("Набор данных %1 не объявляет проверок").arg(QString::fromLatin1(ADeclaring)));
    for (const TCheckRow& row : rows)
        if (Fails(ADataSet, row))
            Refuse(AWindow, row.Warning ? dmkWarning : dmkError, QString::fromUtf8(row.Message), row.Editor);
}

} // namespace ormel::client::datasets
