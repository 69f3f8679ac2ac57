/*
 * Holds the steps that update handlers share: stamping and auditing a delta record, testing
 * uniqueness and references, cascading deletes and keeping the rights to reference rows. Handlers
 * pass their TUpdateRecordContext from step to step, while the module's session carries the user,
 * the audit settings and UpdateInfoRec, whose ID the audit records hang on and which must
 * therefore be filled before AuditRecord runs. SpBeforeUpdateRecord shows the order: checks,
 * rights, UpdateInfoRec, audit. Checks refuse by raising EOrmelError, whereas true from
 * SetAuditFields means that there is nothing to write. The helpers for deletes return at once on
 * other kinds of update.
 */
#include "server/handlers/UpdateHandlerKit.h"

#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/DMComponents.h"
#include "server/components/ServerTempQuery.h"
#include "server/handlers/DeltaHelpers.h"
#include "server/module/RDM.h"
#include "server/services/DataServices.h"
#include "server/services/UpdateInfo.h"
#include "shared/OrmelQuery.h"
#include "shared/catalogue/DocsKeyKind.h"

#include <QRegularExpression>
#include <QStringList>

namespace ormel::server {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// A parameter for Prepare. With the type left at ftUnknown, Prepare sets the value alone; a type
// is worth giving where the value may be null and says nothing about itself.
struct TValue {
    const char* Name;
    Variant Value;
    TFieldType Type = TFieldType::ftUnknown;
};

// Turns a context without a module into a readable error instead of a null dereference.
TDM& ModuleOf(TUpdateRecordContext& c)
{
    if (!c.Module)
        throw EOrmelError(QStringLiteral("Обработчик изменений вызван вне модуля данных"));
    return *c.Module;
}

// Builds a query on the module's connection without running it. The text is set before the values
// because the parameters looked up by name come from it. The caller owns the query.
std::unique_ptr<shared::TOrmelQuery> Prepare(TDM& ADM, const QString& ASQL, std::initializer_list<TValue> AValues)
{
    auto q = std::make_unique<shared::TOrmelQuery>();
    q->CmdExecTimeout = -2;
    q->SetConnection(&ADM.OrmelDB());
    q->SetSQL(ASQL);
    for (const TValue& v : AValues) {
        db::TParam& p = q->ParamByName(QLatin1String(v.Name));
        // The type goes in before the value, so that a null still has one.
        if (v.Type != TFieldType::ftUnknown)
            p.SetDataType(v.Type);
        p.SetValue(v.Value);
    }
    return q;
}

// Adds the text of the statement, without its parameter values, for the administrator. Being
// noreturn, it may end a catch block in functions that have to return something.
[[noreturn]] void RaiseStatement(const EOrmelError& E, const QString& ASQL)
{
    throw EOrmelError(E.Message() + kCRLF + kCRLF + QStringLiteral("Информация для администратора:") + kCRLF + ASQL);
}

// Only an EOrmelError gets the statement added; any other exception passes through as it is.
std::unique_ptr<shared::TOrmelQuery> Open(TDM& ADM, const QString& ASQL, std::initializer_list<TValue> AValues = {})
{
    auto q = Prepare(ADM, ASQL, AValues);
    try {
        q->Open();
    } catch (const EOrmelError& e) {
        RaiseStatement(e, ASQL);
    }
    return q;
}

void Exec(TDM& ADM, const QString& ASQL, std::initializer_list<TValue> AValues = {})
{
    auto q = Prepare(ADM, ASQL, AValues);
    try {
        q->ExecSQL();
    } catch (const EOrmelError& e) {
        RaiseStatement(e, ASQL);
    }
}

bool SameName(const QString& A, const char* B)
{
    // asked for every field of every row: a name of another length is no match without trimming it
    const QLatin1String b(B);
    // With equal lengths trimming cannot help: blanks in A would leave fewer letters than B has. A
    // shorter A never matches, and a longer one only if the surplus is blanks: "ID " matches "ID",
    // "IDX" does not. B itself must have no blanks round it.
    if (A.size() == b.size())
        return A.compare(b, Qt::CaseInsensitive) == 0;
    return A.size() > b.size() && A.trimmed().compare(b, Qt::CaseInsensitive) == 0;
}

// The delta's values as the handlers read them: in an insert the old value is the inserted one, in
// a delete the new value is the deleted one.
Variant OldOf(const db::TField& f, db::TUpdateKind AKind)
{
    // An insert has no stored value, so without this rule RecordID and the audit would find
    // nothing on the old side.
    return AKind == db::ukInsert ? f.NewValue() : f.OldValue();
}

Variant NewOf(const db::TField& f, db::TUpdateKind AKind)
{
    return AKind == db::ukDelete ? f.OldValue() : f.NewValue();
}

// The delta's ID as text, as the messages and the cascade statements show it.
Variant DeltaID(db::TDataSet& ADelta)
{
    // A delta without an ID gives null, which the callers' BlankToInt turns into 0.
    const db::TField* f = ADelta.FindField(QStringLiteral("ID"));
    return f ? f->Value() : Variant::Null();
}

void SetField(db::TDataSet& ADelta, const char* AName, const Variant& AValue)
{
    // A field the delta lacks is passed over in silence. DeltaEdit comes first, as a value can be
    // set only while the record is being edited.
    if (db::TField* f = ADelta.FindField(QLatin1String(AName))) {
        DeltaEdit(ADelta);
        f->SetValue(AValue);
    }
}

bool IsTextType(TFieldType t)
{
    return t == TFieldType::ftString || t == TFieldType::ftWideString;
}

// These types are left out of the audit, which stores values as text.
bool IsLongType(TFieldType t)
{
    return t == TFieldType::ftBlob || t == TFieldType::ftMemo || t == TFieldType::ftWideMemo || t == TFieldType::ftGraphic
        || t == TFieldType::ftDataSet;
}

Variant Now()
{
    return Variant(TDateTime::Now());
}

bool PlainName(const QString& AName)
{
    // One name, or two joined by a dot: "Docs" and "cfg.SpDefFilter" pass, while "a.b.c", "1x" and
    // an empty name do not. The expression is built once, at the first call.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return plain.match(AName).hasMatch();
}

} // namespace

void UniversalProvUpdateError(
    db::TDataSetProvider&, db::TDeltaDataSet&, const EOrmelError& E, db::TUpdateKind, db::TResolverResponse&)
{
    // Throwing leaves the resolver's response unset and passes on the message alone.
    throw EOrmelError(E.Message());
}

int32_t RecordID(TUpdateRecordContext& c)
{
    const db::TField* f = c.DeltaDS.FindField(QStringLiteral("ID"));
    if (!f)
        return 0;
    // A stored ID wins over a new one, so a modify is known by the row it changes. For an insert
    // OldOf already gives the new ID. The result is 0 when the delta has no ID or a blank one.
    const int32_t old = BlankToInt(OldOf(*f, c.UpdateKind));
    return old != 0 ? old : BlankToInt(NewOf(*f, c.UpdateKind));
}

bool IsBlankValue(const Variant& AValue)
{
    // Blank covers an unchanged value, null and the empty string. Zero is a value, and so is a
    // text of spaces.
    return AValue.IsEmptyOrNull() || (AValue.Type() == VarType::String && AValue.AsString().isEmpty());
}

QString BlankToText(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() ? QString() : AValue.AsString();
}

int32_t BlankToInt(const Variant& AValue)
{
    // Text that is not a number also gives 0, so a result of 0 cannot be told from a missing
    // value; callers use it as "no ID".
    if (IsBlankValue(AValue))
        return 0;
    int32_t r = 0;
    return AValue.TryAsInteger(r) ? r : 0;
}

bool SetAuditFields(TUpdateRecordContext& c)
{
    // The set lives for this call only, so the fields are looked up anew. A caller with many
    // records of one delta keeps a set of its own and uses the other overload.
    TAuditFieldSet fields;
    return SetAuditFields(c, fields);
}

namespace {

void FindAuditFields(db::TDataSet& d, TAuditFieldSet& AFields)
{
    // The lookups are reused while the dataset and its number of fields stay the same. The
    // pointers belong to the dataset, so a set must not be used after it is gone.
    if (AFields.DataSet == &d && AFields.Count == d.Fields().Count())
        return;
    // The loop below appends, so the lists of an earlier dataset have to be emptied first.
    AFields = TAuditFieldSet {};
    AFields.DataSet = &d;
    AFields.Count = d.Fields().Count();
    AFields.IsDel = d.FindField(QStringLiteral("IsDel"));
    AFields.User = d.FindField(QStringLiteral("User_ID"));
    AFields.ChangeDat = d.FindField(QStringLiteral("ChangeDat"));
    AFields.AddUser = d.FindField(QStringLiteral("AddUser_ID"));
    AFields.AddDat = d.FindField(QStringLiteral("AddDat"));
    AFields.ChangeUser = d.FindField(QStringLiteral("ChangeUser_ID"));
    AFields.DelUser = d.FindField(QStringLiteral("DelUser_ID"));
    AFields.DelDat = d.FindField(QStringLiteral("DelDat"));
    for (int i = 0; i < AFields.Count; ++i) {
        db::TField* f = d.Fields()[i];
        if (!SameName(f->FieldName(), "ID"))
            AFields.NotKey.push_back(f);
        // LastAccess is left out, so a change of it alone does not make a record count as changed.
        // Nested datasets hold records of their own and are no value of this one.
        if (f->DataType() != TFieldType::ftDataSet && !SameName(f->FieldName(), "LastAccess"))
            AFields.Writable.push_back(f);
    }
}

void StampField(db::TDataSet& ADelta, db::TField* AField, const Variant& AValue)
{
    // A null pointer means that the delta has no such column; tables without audit columns pass
    // through unharmed.
    if (AField) {
        DeltaEdit(ADelta);
        AField->SetValue(AValue);
    }
}

} // namespace

// Stamps who and when, trims texts and narrows the search condition in one pass. Returns true only
// for a modify in which no writable field has a new value; callers then skip the write. An insert
// or a delete always gives false.
bool SetAuditFields(TUpdateRecordContext& c, TAuditFieldSet& AFields)
{
    TQDMItem& session = ModuleOf(c).RequireSession();
    db::TDataSet& d = c.DeltaDS;
    FindAuditFields(d, AFields);
    const Variant user(session.UserID);
    db::TField* isDel = AFields.IsDel;
    // New rows need an explicit "N" here, as null would leave the mark undefined for readers that
    // do not wrap it in IsNull.
    if (isDel && isDel->Value().IsEmptyOrNull())
        StampField(d, isDel, Variant(QStringLiteral("N")));
    StampField(d, AFields.User, user);
    StampField(d, AFields.ChangeDat, Now());
    switch (c.UpdateKind) {
    case db::ukInsert:
        StampField(d, AFields.AddUser, user);
        StampField(d, AFields.AddDat, Now());
        break;
    case db::ukModify:
        StampField(d, AFields.ChangeUser, user);
        StampField(d, AFields.ChangeDat, Now());
        break;
    case db::ukDelete:
        StampField(d, AFields.DelUser, user);
        StampField(d, AFields.DelDat, Now());
        break;
    }
    // Compares as text, so it also catches an IsDel that holds an empty string, which the test for
    // null above lets through.
    if (isDel && BlankToText(isDel->OldValue()).isEmpty() && BlankToText(isDel->NewValue()).isEmpty())
        StampField(d, isDel, Variant(QStringLiteral("N")));

    // Without pfInWhere the old values of these fields are not part of the condition that finds
    // the row, so it is found by its ID even if someone changed another field meanwhile.
    for (db::TField* f : AFields.NotKey)
        f->SetProviderFlags(f->ProviderFlags() & ~pfInWhere);
    // only a modify asks whether anything changed; the others read just the texts they may trim
    const bool modify = c.UpdateKind == db::ukModify;
    // Starts as true for a modify and is cleared by the first new value. For the other kinds it is
    // false from the start.
    bool unchanged = modify;
    // a change's values read where it keeps them: a file's thousands of rows of texts are not copied
    const auto* delta = dynamic_cast<const db::TDeltaDataSet*>(&d);
    for (db::TField* pf : AFields.Writable) {
        db::TField& f = *pf;
        // A field that is not written can neither make the record changed nor need trimming.
        if (!(f.ProviderFlags() & pfInUpdate))
            continue;
        const bool text = IsTextType(f.DataType());
        if (!modify && !text)
            continue;
        try {
            Variant copied;
            // The kept value is used in place when the delta has it; otherwise NewValue is copied
            // into the variable declared outside, which keeps the reference valid for the rest of
            // the step.
            const Variant* kept = delta ? delta->KeptNewValue(f) : nullptr;
            const Variant& v = kept ? *kept : (copied = f.NewValue());
            // Empty means untouched. Null is a change, namely the clearing of the field, and goes
            // on to the next line.
            if (v.IsEmpty())
                continue;
            unchanged = false;
            if (text && !v.IsNull()) {
                QString converted;
                const QString& s = v.IsString() ? v.Get<QString>() : (converted = v.AsString());
                // Only the first and last characters are looked at, so a text without outer blanks
                // costs no edit. " abc " is stored as "abc", and a text of blanks alone becomes
                // empty.
                if (!s.isEmpty() && (s.front().isSpace() || s.back().isSpace())) {
                    DeltaEdit(d);
                    f.SetValue(Variant(s.trimmed()));
                }
            }
        } catch (const std::exception&) {
            // A value that cannot be read counts as a change: the record is written rather than
            // dropped as unchanged.
            unchanged = false;
        }
    }
    return unchanged;
}

void CheckKeyNotChanged(TUpdateRecordContext& c, const QString& ATableName)
{
    if (c.UpdateKind != db::ukModify)
        return;
    const db::TField* id = c.DeltaDS.FindField(QStringLiteral("ID"));
    if (!id)
        return;
    const Variant o = id->OldValue(), n = id->NewValue();
    // Both values must be present to differ: an untouched ID has an empty new value and passes.
    // From 5 to 7 raises, since rows that refer to 5 would lose their record.
    if (!o.IsEmptyOrNull() && !n.IsEmptyOrNull() && !(o == n))
        throw EOrmelError(QStringLiteral("Обнаружено изменение ключевого поля (ID) в таблице \"%1\"!").arg(ATableName));
}

// Checks the key, stamps the record and writes one audit row per field. AForce passes over the
// session's choice of audited states, but a modify that changes nothing is not audited even then.
void AuditRecord(TUpdateRecordContext& c, const QString& ATableName, bool AForce)
{
    TDM& dm = ModuleOf(c);
    CheckKeyNotChanged(c, ATableName);
    if (SetAuditFields(c))
        return;
    const TQDMItem& session = dm.RequireSession();
    // The range is tested before the bit, as a negative state cast to size_t would be far outside
    // the set.
    const bool audited
        = session.TekCDSState >= 0 && session.TekCDSState <= 127 && session.AuditSet.test(size_t(session.TekCDSState));
    if (!AForce && !audited)
        return;
    const int32_t oper = c.UpdateKind == db::ukModify ? 2 : c.UpdateKind == db::ukInsert ? 1 : 3;
    db::TDataSet& d = c.DeltaDS;
    const db::TField* id = d.FindField(QStringLiteral("ID"));
    // An insert has its ID only on the new side; for the other kinds the stored one names the row.
    const int32_t recID = id ? BlankToInt(c.UpdateKind == db::ukInsert ? NewOf(*id, c.UpdateKind) : id->OldValue()) : 0;
    for (int i = 0; i < d.Fields().Count(); ++i) {
        const db::TField& f = *d.Fields()[i];
        if (!(f.ProviderFlags() & pfInUpdate) || IsLongType(f.DataType()))
            continue;
        // For an insert or a delete both sides hold the same value, so the comparison below is
        // made for a modify only.
        const Variant o = OldOf(f, c.UpdateKind), n = NewOf(f, c.UpdateKind);
        // Values are compared as text: null and an empty string count as equal, and rewriting a
        // field with its own value leaves no trace.
        if (c.UpdateKind == db::ukModify && (n.IsEmpty() || BlankToText(n) == BlankToText(o)))
            continue;
        AuditField(dm, f.FieldName(), ATableName, oper, recID, session.UpdateInfoRec.ID, o, n);
    }
}

void AuditField(TDM& ADM, const QString& AFieldName, const QString& ATableName, int32_t AOper_ID, int32_t ARec_ID,
    int32_t AKey_ID, const Variant& AOldVal, const Variant& ANewVal)
{
    // Null stays null instead of becoming an empty string, so the audit can tell a cleared field
    // from an empty one.
    auto text = [](const Variant& v) { return v.IsEmptyOrNull() ? Variant::Null() : Variant(v.AsString()); };
    sql::TSqlProcParams params {
        {QStringLiteral("@FieldName"), Variant(AFieldName), sql::TSqlParamType::ptInput, TFieldType::ftString},
        {QStringLiteral("@TableName"), Variant(ATableName), sql::TSqlParamType::ptInput, TFieldType::ftString},
        {QStringLiteral("@Oper_ID"), Variant(AOper_ID), sql::TSqlParamType::ptInput, TFieldType::ftInteger},
        {QStringLiteral("@Rec_ID"), Variant(ARec_ID), sql::TSqlParamType::ptInput, TFieldType::ftInteger},
        {QStringLiteral("@Key_ID"), Variant(AKey_ID), sql::TSqlParamType::ptInput, TFieldType::ftInteger},
        {QStringLiteral("@User_ID"), Variant(ADM.RequireSession().UserID), sql::TSqlParamType::ptInput, TFieldType::ftInteger},
        {QStringLiteral("@OldVal"), text(AOldVal), sql::TSqlParamType::ptInput, TFieldType::ftString},
        {QStringLiteral("@NewVal"), text(ANewVal), sql::TSqlParamType::ptInput, TFieldType::ftString},
    };
    ADM.OrmelDB().SqlConnection().ExecProc(QStringLiteral("spAUDIT"), params);
}

// Returns true when the value is free or there is nothing to check, and raises otherwise; it never
// returns false. AResultField is the column whose value the message shows. Table and field names
// go into the statement as they are.
bool CheckUniqueField(TUpdateRecordContext& c, const QString& ATableName, const QString& AFieldName, const QString& AFieldCaption,
    const QString& AResultField)
{
    TDM& dm = ModuleOf(c);
    db::TDataSet& d = c.DeltaDS;
    QString fieldName = AFieldName, caption = AFieldCaption;
    // A book without a Name but with a number of days for a stage is unique by Days. Since
    // zkSpEtap_ID is also in the scope below, the same number may recur under another stage.
    if (!d.FindField(fieldName) && SameName(fieldName, "Name") && d.FindField(QStringLiteral("Days"))
        && d.FindField(QStringLiteral("zkSpEtap_ID"))) {
        fieldName = QStringLiteral("Days");
        caption = QStringLiteral("Срок");
    }
    const db::TField* field = d.FindField(fieldName);
    if (c.UpdateKind == db::ukDelete || !field)
        return true;
    // An ID is looked up in the whole table, without scope and without regard to IsDel: a row
    // marked deleted still holds its number. In a modify an untouched ID has no new value and
    // returns at once.
    if (SameName(fieldName, "ID")) {
        const Variant n = field->NewValue();
        if (IsBlankValue(n))
            return true;
        auto q
            = Open(dm, QStringLiteral("Select Top 1 ID From %1 Where ID = :ID").arg(ATableName), {{"ID", n, field->DataType()}});
        if (q->IsEmpty())
            return true;
        throw EOrmelError(QStringLiteral("В классификаторе уже присутствует запись с таким значением поля \"%1\"!").arg(caption)
            + kCRLF + QStringLiteral("Код записи ") + BlankToText(q->Fields()[0]->Value()));
    }
    // Names in this table may repeat.
    if (SameName(ATableName, "cfg.SpDefFilter") && SameName(fieldName, "Name"))
        return true;
    const Variant n = field->NewValue(), o = field->OldValue();
    // Falls back to the old name, so a modify that only moves a row to another scope, say another
    // SpArea_ID, is still checked against the names there.
    const QString value = !IsBlankValue(n) ? BlankToText(n) : !IsBlankValue(o) ? BlankToText(o) : BlankToText(field->Value());
    if (value.isEmpty())
        return true;
    // A record that is being marked deleted gives its name up and cannot clash.
    if (const db::TField* isDel = d.FindField(QStringLiteral("IsDel")))
        if (BlankToText(isDel->NewValue()) == QLatin1String("Y") || BlankToText(isDel->Value()) == QLatin1String("Y"))
            return true;

    QStringList where;
    auto q = std::make_unique<shared::TOrmelQuery>();
    std::vector<std::pair<QString, std::pair<Variant, TFieldType>>> values;
    // Fields that limit where a value must be unique: a street name may recur in another town.
    // Those the delta has and that are not blank become conditions.
    QStringList scope {"SpGorod_ID", "SpArea_ID", "SpGorodPrefix_ID", "SpStreetPrefix_ID", "SpPeriodType_ID", "zkSpReestr_ID",
        "zkSpEtap_ID", "SpPartsTypeHar_ID"};
    if (SameName(ATableName, "SpLZNazn") || SameName(ATableName, "SpLZNaznNlg"))
        scope << QStringLiteral("SpKatZem_ID") << QStringLiteral("SpLComNazn_ID") << QStringLiteral("SpLOblNazn_ID");
    for (const QString& s : scope) {
        const db::TField* f = d.FindField(s);
        if (!f)
            continue;
        // A modify that leaves the scope alone has no new value for it, so the old one is used. If
        // both are blank, the condition is dropped and the search covers all scopes.
        const Variant v = !IsBlankValue(f->NewValue()) ? f->NewValue() : f->OldValue();
        if (IsBlankValue(v))
            continue;
        // The number of values collected so far makes the name unique: S0, S1 and so on.
        const QString p = QStringLiteral("S%1").arg(values.size());
        where << QStringLiteral("%1 = :%2").arg(s, p);
        values.push_back({p, {v, f->DataType()}});
    }
    if (d.FindField(QStringLiteral("IsDel")))
        where << QStringLiteral("IsNull(IsDel,'N')<>'Y'");
    if (const db::TField* base = d.FindField(QStringLiteral("SpBase_ID"))) {
        const Variant n = base->NewValue();
        // A base set to null adds no condition, so the record is compared with the rows of all
        // bases. Otherwise it is compared with those of its own base and those without one: with
        // old base 3 and no new value, Base is 3.
        if (!(!n.IsEmpty() && n.IsNull())) {
            int32_t b = BlankToInt(n);
            if (b == 0)
                b = BlankToInt(base->OldValue());
            where << QStringLiteral("(SpBase_ID is null or SpBase_ID = :Base)");
            values.push_back({QStringLiteral("Base"), {Variant(b), TFieldType::ftInteger}});
        }
    }
    if (SameName(ATableName, "SpReestrMenu")) {
        const db::TField* g = d.FindField(QStringLiteral("IsGroup"));
        where << (g && BlankToText(g->OldValue()) == QLatin1String("Y") ? QStringLiteral("(IsNull(IsGroup,'N') = 'Y')")
                                                                        : QStringLiteral("(IsNull(IsGroup,'N') <> 'Y')"));
    }
    // The record must not be found as its own duplicate.
    if (c.UpdateKind == db::ukModify) {
        where << QStringLiteral("ID <> :OldID");
        const db::TField* id = d.FindField(QStringLiteral("ID"));
        values.push_back({QStringLiteral("OldID"), {id ? id->OldValue() : Variant::Null(), TFieldType::ftInteger}});
    }
    where << fieldName + QStringLiteral(" = :Value");
    values.push_back({QStringLiteral("Value"), {Variant(value), field->DataType()}});
    // For a modify of row 9 in town 4, with IsDel in the delta, the condition reads "SpGorod_ID =
    // :S0 And IsNull(IsDel,'N')<>'Y' And ID <> :OldID And Name = :Value", with S0 = 4 and OldID =
    // 9.
    const QString sql
        = QStringLiteral("Select Top 1 %1 From %2 Where %3").arg(AResultField, ATableName, where.join(QStringLiteral(" And ")));
    q = Prepare(dm, sql, {});
    // The values are bound here rather than through Prepare because their names are built at run
    // time, while TValue takes literals.
    for (const auto& [name, v] : values) {
        db::TParam& p = q->ParamByName(name);
        p.SetDataType(v.second);
        p.SetValue(v.first);
    }
    try {
        q->Open();
    } catch (const EOrmelError& e) {
        RaiseStatement(e, sql);
    }
    if (q->IsEmpty())
        return true;
    throw EOrmelError(QStringLiteral("В классификаторе уже присутствует запись с таким значением поля \"%1\"!").arg(caption)
        + kCRLF + QStringLiteral("Код записи ") + BlankToText(q->Fields()[0]->Value()));
}

bool CheckUniqueID(TUpdateRecordContext& c, const QString& ATableName)
{
    return CheckUniqueField(c, ATableName, QStringLiteral("ID"), QStringLiteral("Код записи"), QStringLiteral("ID"));
}

bool CheckUniqueName(TUpdateRecordContext& c, const QString& ATableName)
{
    return CheckUniqueField(c, ATableName, QStringLiteral("Name"), QStringLiteral("Наименование"), QStringLiteral("ID"));
}

bool CheckNoRefs(TUpdateRecordContext& c, const QString& ARefTable, const QString& ARefField)
{
    // A delta with Sp_ID is a row of an extension table. Its ID is not that of the book's row, so
    // looking for references to it would test the wrong number.
    if (c.DeltaDS.FindField(QStringLiteral("Sp_ID")))
        return true;
    const QString message = QStringLiteral("Запись с кодом ID=") + BlankToText(DeltaID(c.DeltaDS))
        + QStringLiteral(" не может быть удалена, так как на нее присутствуют ссылки в таблице ") + ARefTable;
    return CheckNoRefsEx(ModuleOf(c), &c.DeltaDS, c.UpdateKind, ARefTable, ARefField, message, QStringLiteral("ID"), -1, true);
}

// With a message, found references raise it; with an empty one the function returns false, which
// CanDeleteRecord relies on. A value of -1 asks for the ID of the delta, if there is one.
bool CheckNoRefsEx(TDM& ADM, db::TDataSet* ADelta, db::TUpdateKind AUpdateKind, const QString& ARefTable,
    const QString& ARefField, const QString& AMsg, const QString& ASelectField, int32_t AValue, bool AAddIDs)
{
    if (AUpdateKind != db::ukDelete)
        return true;
    int32_t value = AValue;
    if (ADelta && value == -1)
        value = BlankToInt(DeltaID(*ADelta));
    // Seven rows are enough for the message, however many references exist. The names are put into
    // the text, so ARefField may carry a further condition before the field.
    auto q = Open(ADM, QStringLiteral("Select Top 7 %1 From %2 Where %3 = :Value").arg(ASelectField, ARefTable, ARefField),
        {{"Value", Variant(value), TFieldType::ftInteger}});
    if (q->IsEmpty())
        return true;
    QStringList ids;
    for (q->First(); !q->Eof(); q->Next())
        ids << BlankToText(q->Fields()[0]->Value());
    if (AMsg.isEmpty())
        return false;
    const QString list = QStringLiteral("Идентификаторы (Коды): ") + ids.join(QStringLiteral(", ")) + QLatin1Char('.');
    throw EOrmelError(AAddIDs ? AMsg + kCRLF + list : AMsg);
}

bool CheckNoChildObjects(TUpdateRecordContext& c, int AKind)
{
    if (c.UpdateKind != db::ukDelete)
        return true;
    if (ChildExists(ModuleOf(c), BlankToInt(DeltaID(c.DeltaDS)), AKind) == 1)
        throw EOrmelError(QStringLiteral("Объект/подобъект учета не может быть удален") + kCRLF
            + QStringLiteral("так как содержит подобъекты.") + kCRLF
            + QStringLiteral("Предварительно необходимо удалить все подъобъекты"));
    return true;
}

// Gives 1 when a child that is not marked deleted exists, 0 when there is none and -1 when the
// query failed. Errors are not raised to the caller.
int ChildExists(TDM& ADM, int32_t AID, int AKind)
{
    const char* table = AKind == 1 ? "Arenda" : AKind == 2 ? "LArenda" : "AllObjectsView";
    try {
        // a failure here must not spoil the apply's transaction
        sql::ISqlConnection& db = ADM.OrmelDB().SqlConnection();
        // A savepoint exists only inside a transaction, so it is set, released or rolled back only
        // if one is open.
        const bool guard = db.InTransaction();
        if (guard)
            db.Execute(QStringLiteral("savepoint ormel_child"));
        try {
            auto q = Open(ADM,
                QStringLiteral("Select Top 1 ID From %1 Where isNull(IsDel,'N')<>'Y' And Parent_ID = :ID")
                    .arg(QLatin1String(table)),
                {{"ID", Variant(AID), TFieldType::ftInteger}});
            if (guard)
                db.Execute(QStringLiteral("release savepoint ormel_child"));
            return q->IsEmpty() ? 0 : 1;
        } catch (...) {
            // Undoes just this query's failure and leaves the work before it intact; the rethrow
            // ends in the outer catch, which answers -1.
            if (guard)
                db.Execute(QStringLiteral("rollback to savepoint ormel_child"));
            throw;
        }
    } catch (const std::exception&) {
        return -1;
    }
}

namespace {

// The grand-children some tables have, removed before the rows of the table itself. Sub is the
// field of the table's rows that holds the deleted record's ID (null: the cascade's own field);
// Children are "Table.Field" whose Field points at those rows; Nested are cascades of their own on
// the same record.
struct TCascadeRow {
    const char* Table;
    const char* Sub;
    bool OnlyWithoutParent; // only when the deleted record has no Parent_ID
    const char* Children;
    const char* Nested;
};

// One row per table: the search in CascadeDeleteOf stops at the first match, so a second row of
// the same name would have no effect. Nested entries are looked up here in turn, as Isk leads to
// IskEtap and on to its document links, and must not form a circle.
constexpr TCascadeRow kCascadeRows[] = {
    {"Parts", nullptr, false, "koef.Key_ID;PartsDesc.Parts_ID;PartsNazn.Parts_ID", nullptr},
    {"ArObj", "Key_ID", true, "ArObj_Formula.Key_ID;ArObj_Dolja.Key_ID",
        "Parts.Arenda_ID;Koef.Arenda_ID;LKoef.Arenda_ID;Zona.Arenda_ID;LNazn.Arenda_ID"},
    {"zkObj", "zkMain_ID", false, "zkViolation.zkObj_ID;zkPrescript.zkObj_ID;Pict.zkObj_ID", nullptr},
    {"Isk", nullptr, false, nullptr, "IskEtap.Isk_ID"},
    {"IskEtap", nullptr, false, "IskEtapDocsLink.IskEtap_ID;IskEtapDocsOutLink.IskEtap_ID", nullptr},
    {"ArSubj", "Key_ID", true, "SubAr.arSubj_ID;LSubAr.arSubj_ID", nullptr},
    {"Owners", "Key_ID", false,
        "OwnersDocsLink.Owners_ID;OwnersDocsOutLink.Owners_ID;Koef.Owners_ID;LKoef.Owners_ID;LNazn.Owners_ID;"
        "ArSum.Owners_ID;LArSum.Owners_ID;Servitude.Owners_ID",
        nullptr},
    {"Changes", "Key_ID", false, "ChangesDocsLink.Key_ID", nullptr},
    {"Auction", "Key_ID", false, "AuctionBidder.Auction_ID;AuctionDocsLink.Auction_ID", nullptr},
    {"DirCouncil", "Key_ID", false, "DirectorsCouncil.DirCouncil_ID", nullptr},
    {"BankrotStep", "BankrotMain_ID", false, "BankrotStepConv.BankrotStep_ID", nullptr},
};

QStringList ListOf(const char* AList)
{
    // Null gives an empty list, so a row without children or nested cascades needs no special
    // case.
    return AList ? QString::fromLatin1(AList).split(QLatin1Char(';'), Qt::SkipEmptyParts) : QStringList();
}

// Works from the bottom up: children, then nested cascades, then the table's own rows, through
// which the children are found.
void CascadeDeleteOf(TUpdateRecordContext& c, const QString& ATableName, const QString& AFieldName, const Variant& AID)
{
    TDM& dm = ModuleOf(c);
    for (const TCascadeRow& r : kCascadeRows) {
        if (!SameName(ATableName, r.Table))
            continue;
        if (r.OnlyWithoutParent) {
            const db::TField* parent = c.DeltaDS.FindField(QStringLiteral("Parent_ID"));
            // Leaves the loop, not the function: for a sub-object the children are kept, but the
            // table's own rows are still deleted below.
            if (parent && !parent->Value().IsEmptyOrNull())
                break;
        }
        const QString sub = r.Sub ? QString::fromLatin1(r.Sub) : AFieldName;
        for (const QString& child : ListOf(r.Children)) {
            const qsizetype dot = child.indexOf(QLatin1Char('.'));
            // For Parts by Arenda_ID, where Sub is null, the first child gives "Delete From koef
            // Where Key_ID in (Select ID From Parts Where Arenda_ID = :ID)".
            Exec(dm,
                QStringLiteral("Delete From %1 Where %2 in (Select ID From %3 Where %4 = :ID)")
                    .arg(child.left(dot), child.mid(dot + 1), ATableName.trimmed(), sub),
                {{"ID", AID, TFieldType::ftInteger}});
        }
        for (const QString& nested : ListOf(r.Nested)) {
            const qsizetype dot = nested.indexOf(QLatin1Char('.'));
            // The ID stays that of the deleted record; only table and field change. So a nested
            // entry names a field that points at the record itself, not at the rows of r.Table.
            CascadeDeleteOf(c, nested.left(dot), nested.mid(dot + 1), AID);
        }
        break;
    }
    // a cascade of an object, subject or contract takes only their documents, not a claim's of that number
    const bool docs = SameName(ATableName.trimmed(), "Docs") && SameName(AFieldName, "Key_ID");
    // Runs last, since the statements above select from these very rows.
    Exec(dm,
        QStringLiteral("Delete From %1 Where %2 = :ID").arg(ATableName.trimmed(), AFieldName)
            + (docs ? QStringLiteral(" and KeyKind = %1").arg(shared::dkkShared) : QString()),
        {{"ID", AID, TFieldType::ftInteger}});
}

} // namespace

// The way to remove documents of one given kind. CascadeDelete on Docs by Key_ID takes only the
// shared kind, because the same Key_ID can belong to records of different kinds.
bool CascadeDeleteDocs(TUpdateRecordContext& c, int AKeyKind)
{
    if (c.UpdateKind != db::ukDelete)
        return true;
    try {
        Exec(ModuleOf(c), QStringLiteral("Delete From Docs Where Key_ID = :ID and KeyKind = :Kind"),
            {{"ID", Variant(BlankToInt(DeltaID(c.DeltaDS))), TFieldType::ftInteger},
                {"Kind", Variant(int32_t(AKeyKind)), TFieldType::ftInteger}});
    } catch (const std::exception& e) {
        throw EOrmelError(QStringLiteral("Ошибка каскадного удаления данных из подчиненных таблиц. Обратитесь к Администратору! ")
            + kCRLF + QString::fromUtf8(e.what()));
    }
    return true;
}

QStringList CascadeChildReferences()
{
    QStringList r;
    for (const TCascadeRow& row : kCascadeRows) {
        // A row without Sub takes its field from the caller, so it has no fixed reference to
        // report and adds only its children and nested cascades.
        if (row.Sub)
            r << QString::fromLatin1(row.Table) + QLatin1Char('.') + QString::fromLatin1(row.Sub);
        r << ListOf(row.Children) << ListOf(row.Nested);
    }
    return r;
}

bool CascadeDelete(TUpdateRecordContext& c, const QString& ATableName, const QString& AFieldName)
{
    if (c.UpdateKind != db::ukDelete)
        return true;
    // Whatever fails below reaches the user as one message, with the original text after it.
    try {
        CascadeDeleteOf(c, ATableName, AFieldName, Variant(BlankToInt(DeltaID(c.DeltaDS))));
    } catch (const std::exception& e) {
        throw EOrmelError(QStringLiteral("Ошибка каскадного удаления данных из подчиненных таблиц. Обратитесь к Администратору! ")
            + kCRLF + QString::fromUtf8(e.what()));
    }
    return true;
}

bool NullifyRefsOnDelete(TUpdateRecordContext& c, const QString& ATableName, const QString& AFieldName)
{
    if (c.UpdateKind != db::ukDelete)
        return true;
    try {
        // The marker %2 stands twice and both are replaced, so the column that is cleared is the
        // one searched.
        Exec(ModuleOf(c), QStringLiteral("Update %1 Set %2 = Null Where %2 = :ID").arg(ATableName, AFieldName),
            {{"ID", Variant(BlankToInt(DeltaID(c.DeltaDS))), TFieldType::ftInteger}});
    } catch (const std::exception& e) {
        throw EOrmelError(QStringLiteral("Ошибка удаления ссылок в связанных таблицах. Обратитесь к Администратору! ") + kCRLF
            + QString::fromUtf8(e.what()));
    }
    return true;
}

bool DeleteSpRights(TUpdateRecordContext& c, const QString& ASpTableName)
{
    if (c.UpdateKind != db::ukDelete)
        return true;
    // Rights are kept by table name and ID, so both are needed: the same ID may exist in another
    // book.
    Exec(ModuleOf(c), ServerStatement("DeleteSpRights_DeleteAdmUserRights"),
        {{"ID", Variant(BlankToInt(DeltaID(c.DeltaDS))), TFieldType::ftInteger},
            {"SpTableName", Variant(ASpTableName), TFieldType::ftString}});
    return true;
}

// Failure is returned as false, not raised; a caller that must not go on has to abort by itself.
bool AddSpRights(TUpdateRecordContext& c, const QString& ASpTableName)
{
    if (c.UpdateKind != db::ukInsert)
        return true;
    try {
        TDM& dm = ModuleOf(c);
        // The constant can switch the automatic granting off, which counts as success.
        if (GetConst(dm, QStringLiteral("DisableAutoAddRightForSpID"), QStringLiteral("N")) == QLatin1String("Y"))
            return true;
        sql::ISqlConnection& db = dm.OrmelDB().SqlConnection();
        // As in ChildExists, the savepoint lets the caller decide what to do after a failure while
        // the transaction is still usable.
        const bool guard = db.InTransaction();
        if (guard)
            db.Execute(QStringLiteral("savepoint ormel_sprights"));
        try {
            sql::TSqlProcParams params {
                {QStringLiteral("@SpTableName"), Variant(ASpTableName), sql::TSqlParamType::ptInput, TFieldType::ftString},
                {QStringLiteral("@SP_ID"), Variant(RecordID(c)), sql::TSqlParamType::ptInput, TFieldType::ftInteger},
                {QStringLiteral("@AdmUser_ID"), Variant(int32_t(0)), sql::TSqlParamType::ptInput, TFieldType::ftInteger},
                {QStringLiteral("@OnlyForFullRights"), Variant(true), sql::TSqlParamType::ptInput, TFieldType::ftBoolean},
            };
            db.ExecProc(QStringLiteral("AdmAddRightForSpID"), params);
            if (guard)
                db.Execute(QStringLiteral("release savepoint ormel_sprights"));
        } catch (...) {
            if (guard)
                db.Execute(QStringLiteral("rollback to savepoint ormel_sprights"));
            throw;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool SpBeforeUpdateRecord(TUpdateRecordContext& c, const QString& ATableName)
{
    CheckKeyNotChanged(c, ATableName);
    CheckUniqueID(c, ATableName);
    // Constants are told apart by their working name, so that must be unique instead of Name.
    if (SameName(ATableName, "Const"))
        CheckUniqueField(c, ATableName, QStringLiteral("WorkName"), QStringLiteral("Рабочее наименование"), QStringLiteral("ID"));
    else
        CheckUniqueName(c, ATableName);
    DeleteSpRights(c, ATableName);
    TUpdateInfoRec& info = ModuleOf(c).RequireSession().UpdateInfoRec;
    // Must come before AuditRecord, which writes this ID as the key of its records.
    info.ID = RecordID(c);
    info.Tables = ATableName;
    AuditRecord(c, ATableName, true);
    return true;
}

bool SpExtBeforeUpdateRecord(TUpdateRecordContext& c, const QString& ASpTableName, const QString& AExtTableName)
{
    TDM& dm = ModuleOf(c);
    db::TDataSet& d = c.DeltaDS;
    // One provider sends two kinds of record. With SP_ID it is an extension row, which is handled
    // here and does not pass the book's checks of name and code.
    if (const db::TField* sp = d.FindField(QStringLiteral("SP_ID"))) {
        CheckKeyNotChanged(c, AExtTableName);
        if (c.UpdateKind == db::ukInsert) {
            const db::TField* id = d.FindField(QStringLiteral("ID"));
            // A blank, zero or negative ID counts as not given: if the highest in the table is 41,
            // the row gets 42. A positive one is kept.
            if (id && BlankToInt(id->NewValue()) <= 0)
                SetField(d, "ID", Variant(GetMaxID(dm, AExtTableName) + 1));
        }
        TUpdateInfoRec& info = dm.RequireSession().UpdateInfoRec;
        const int32_t old = BlankToInt(OldOf(*sp, c.UpdateKind));
        // The key is that of the book's row, not of the extension row, so the audit of both stands
        // under one record.
        info.ID = old != 0 ? old : BlankToInt(NewOf(*sp, c.UpdateKind));
        info.Tables = ASpTableName + QLatin1Char(',') + AExtTableName;
        AuditRecord(c, AExtTableName, true);
        return true;
    }
    if (c.UpdateKind == db::ukDelete) {
        try {
            // Extension rows go before the row they belong to; the book's own checks and audit
            // follow in SpBeforeUpdateRecord.
            Exec(dm, QStringLiteral("Delete from %1 where sp_id = :ID").arg(AExtTableName),
                {{"ID", Variant(BlankToInt(DeltaID(d))), TFieldType::ftInteger}});
            DeleteSpRights(c, ASpTableName);
        } catch (const std::exception& e) {
            throw EOrmelError(QStringLiteral("Ошибка удаления. Обратитесь к Администратору!") + QString::fromUtf8(e.what()));
        }
    }
    return SpBeforeUpdateRecord(c, ASpTableName);
}

void AddUpdateTable(TUpdateRecordContext& c, const QString& ACaption)
{
    AddUpdateTable(ModuleOf(c).RequireSession().UpdateInfoRec, ACaption);
}

void ClearUpList(TQDMItem& ASession)
{
    FreeListItems(ASession.UpdateList);
}

void ExecWithID(TDM& ADM, const QString& AStatement, int32_t AID)
{
    // The statement must have a parameter named ID; it runs as given, without the administrator's
    // text that Exec adds to an error.
    auto q = CreateServerTempQuery(ADM, AStatement);
    q->ParamByName(QStringLiteral("ID")).SetAsInteger(AID);
    q->ExecSQL();
}

bool RowWithID(TDM& ADM, const QString& AStatement, int32_t AID)
{
    auto q = CreateServerTempQuery(ADM, AStatement);
    q->ParamByName(QStringLiteral("ID")).SetAsInteger(AID);
    q->Open();
    return !q->IsEmpty();
}

QString GetReestrName(TDM& ADM, int32_t AReestr)
{
    auto q = Open(ADM, ServerStatement("GetReestrName_SpReestr"), {{"ID", Variant(AReestr), TFieldType::ftInteger}});
    return q->IsEmpty() ? QString() : BlankToText(q->Fields()[0]->Value());
}

QString GetReestrLitera(TDM& ADM, int32_t AReestr)
{
    auto q = Open(ADM, ServerStatement("GetReestrLitera_SpReestr"), {{"ID", Variant(AReestr), TFieldType::ftInteger}});
    // Trimmed, unlike the name above, so padding in the column does not get into whatever the
    // letter is joined to.
    return q->IsEmpty() ? QString() : BlankToText(q->Fields()[0]->Value()).trimmed();
}

int32_t GetMainID(TDM& ADM, int32_t AID)
{
    auto q = Open(ADM, ServerStatement("GetMainID_AllObjectsView"), {{"ID", Variant(AID), TFieldType::ftInteger}});
    // 0 stands for both an unknown object and one without a main ID.
    return q->IsEmpty() ? 0 : BlankToInt(q->Fields()[0]->Value());
}

int32_t HasChild(TDM& ADM, int32_t AID)
{
    // Kind 0 searches AllObjectsView. The result may also be -1, so it must not be read as a plain
    // yes or no.
    return ChildExists(ADM, AID, 0);
}

int32_t CanDeleteRecord(TDM& ADM, const QString& ACheckTableName, const QString& ACheckFieldname, int32_t ACheckValue)
{
    // the names come from the client and go into the text: plain names only
    if (!PlainName(ACheckTableName) || !PlainName(ACheckFieldname))
        throw EOrmelError(QStringLiteral("Недопустимое имя таблицы или поля: %1.%2").arg(ACheckTableName, ACheckFieldname));
    // The kind is given as a delete because the check does nothing for other kinds. With an empty
    // message a reference found comes back as false, hence 0, instead of an exception; 1 means
    // that no row refers to the value.
    return CheckNoRefsEx(
               ADM, nullptr, db::ukDelete, ACheckTableName, ACheckFieldname, QString(), QStringLiteral("ID"), ACheckValue, false)
        ? 1
        : 0;
}

} // namespace ormel::server
