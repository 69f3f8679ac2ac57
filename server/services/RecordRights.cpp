/*
 * Decides whether a user may add, change, delete or view a register's record, and answers with a
 * refusal text that is empty when he may. A record is first reduced to its place: register, state,
 * base and whether it has a parent. The place is taken from the stored row where there is one,
 * else from the delta, and then put to the rights functions of the database. A record whose
 * register cannot be found goes to a question without a register. Nothing is cached here: each
 * question is a statement on the given connection.
 */
#include "server/services/RecordRights.h"

#include "server/services/UserRights.h"
#include "server/utils/ServerCommonUtils.h"

#include <optional>

namespace ormel::server {

namespace {

// The column name is used twice, to find the field in a delta and to build the select on the
// stored row, so it must be right for both. Only tables with a Main_ID column may set the third
// member.
constexpr TRegisterTable kRegisterTables[] = {
    {"Appart", "SpReestr_ID"},
    {"Land", "SpReestr_ID"},
    {"UrFiz", "SpReestr_ID"},
    {"Cards", "SpCardsType_ID"},
    {"Arenda", "SpArDogType_ID", true},
    {"LArenda", "SpLArDogType_ID", true},
};

// The main operations as the rights catalogue numbers them (AdmSpMainOper).
constexpr int32_t kEdit = 2, kAdd = 3, kDelete = 5;

// An unset value means not known or null; it is bound as Null when the rights are asked.
struct TRecordPlace {
    std::optional<int32_t> Reestr, State, Base;
    bool Subordinate = false; // a record under another (Parent_ID)
};

// Letter case is ignored. -1 may be handed straight to At, which gives an Empty value for it.
int FieldIndex(const db::TDelta& ADelta, const char* AName)
{
    for (size_t f = 0; f < ADelta.FieldDefs.size(); ++f)
        if (ADelta.FieldDefs[f].Name.compare(QLatin1String(AName), Qt::CaseInsensitive) == 0)
            return static_cast<int>(f);
    return -1;
}

// The value of a field in a row; Empty when the delta has no such field.
Variant At(const db::TPacketRow& ARow, int AIndex)
{
    return AIndex >= 0 && static_cast<size_t>(AIndex) < ARow.size() ? ARow[static_cast<size_t>(AIndex)] : Variant();
}

// Keeps null apart from 0, which a plain integer would mix up with a real ID. Empty and Null both
// become unset, so code that must tell an unsent field from a cleared one tests IsEmpty before
// calling this.
std::optional<int32_t> IntOf(const Variant& AValue)
{
    if (AValue.IsEmptyOrNull())
        return std::nullopt;
    return AValue.AsInteger();
}

// The way back from an unset value to a parameter.
Variant Bound(const std::optional<int32_t>& AValue)
{
    return AValue ? Variant(*AValue) : Variant::Null();
}

// The register's query kind; 0 when it has none.
int QueryKind(sql::ISqlConnection& ADB, int32_t AReestr)
{
    const auto r = ADB.Execute(QStringLiteral("select coalesce(t.cfgSpQueryName_ID, 0) from cfg.SpType t where t.ID = :ID"),
        {{QStringLiteral("ID"), Variant(AReestr), TFieldType::ftInteger}});
    return r->RowCount() > 0 ? ServerVarToIntNvl(r->Value(0, 0)) : 0;
}

// The one place where an operation right is asked. -1 is passed for a main operation, state or
// state change that the question does not name. No row in the answer counts as not allowed.
bool Allowed(
    sql::ISqlConnection& ADB, int32_t AUserID, const TRecordPlace& APlace, int32_t AMainOper, int32_t AState, int32_t AOper)
{
    const auto r = ADB.Execute(QStringLiteral("select core.AdmReestrOperAllowed(:User, :Base, :Reestr, :Main, :State, :Oper)"),
        {{QStringLiteral("User"), Variant(AUserID), TFieldType::ftInteger},
            {QStringLiteral("Base"), Bound(APlace.Base), TFieldType::ftInteger},
            {QStringLiteral("Reestr"), Bound(APlace.Reestr), TFieldType::ftInteger},
            {QStringLiteral("Main"), Variant(AMainOper), TFieldType::ftInteger},
            {QStringLiteral("State"), Variant(AState), TFieldType::ftInteger},
            {QStringLiteral("Oper"), Variant(AOper), TFieldType::ftInteger}});
    return r->RowCount() > 0 && r->Value(0, 0).AsBoolean();
}

// The stored row's register (its main record's when it has none of its own), state, base and parent.
std::optional<TRecordPlace> StoredPlace(sql::ISqlConnection& ADB, const TRegisterTable& ATable, int32_t AID)
{
    // Table and column names cannot be bound as parameters, so they are put into the text; they
    // come from the constant table above, never from the client. For Arenda the register reads
    // coalesce(t.SpArDogType_ID, (select m.SpArDogType_ID from Arenda m where m.ID = t.Main_ID)),
    // so the row's own register wins over its main record's.
    const QString table = QLatin1String(ATable.Table), field = QLatin1String(ATable.ReestrField);
    const QString reestr = ATable.FromMain
        ? QStringLiteral("coalesce(t.%2, (select m.%2 from %1 m where m.ID = t.Main_ID))").arg(table, field)
        : QStringLiteral("t.%1").arg(field);
    const auto r = ADB.Execute(
        QStringLiteral("select %2, t.SpState_ID, t.SpBase_ID, t.Parent_ID from %1 t where t.ID = :ID").arg(table, reestr),
        {{QStringLiteral("ID"), Variant(AID), TFieldType::ftInteger}});
    if (r->RowCount() == 0)
        return std::nullopt;
    return TRecordPlace {IntOf(r->Value(0, 0)), IntOf(r->Value(0, 1)), IntOf(r->Value(0, 2)), !r->Value(0, 3).IsEmptyOrNull()};
}

// The register of a new row without one of its own: its main record's.
std::optional<int32_t> MainReestr(sql::ISqlConnection& ADB, const TRegisterTable& ATable, const Variant& AMainID)
{
    // Unset when the table has no main records or the row names none. Only one step is followed: a
    // main record without a register gives none either.
    if (!ATable.FromMain || AMainID.IsEmptyOrNull())
        return std::nullopt;
    const auto r = ADB.Execute(QStringLiteral("select m.%2 from %1 m where m.ID = :ID")
                                   .arg(QLatin1String(ATable.Table), QLatin1String(ATable.ReestrField)),
        {{QStringLiteral("ID"), Variant(AMainID.AsInteger()), TFieldType::ftInteger}});
    return r->RowCount() > 0 ? IntOf(r->Value(0, 0)) : std::nullopt;
}

const QString kNoReestrText = QStringLiteral("Невозможно определить реестр для проверки прав пользователя\r\nОпределите реестр!");

} // namespace

const TRegisterTable* FindRegisterTable(const QString& ATable)
{
    // For "dbo.Appart" the last dot is at 3 and the name starts at 4; without a dot lastIndexOf
    // gives -1 and the whole name is taken.
    const QString table = ATable.mid(ATable.lastIndexOf(QLatin1Char('.')) + 1);
    for (const TRegisterTable& t : kRegisterTables)
        if (table.compare(QLatin1String(t.Table), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// An insert is judged by its new values alone. A change or deletion is judged by the place the
// record has now, and a change that moves it is asked a second time for the new place.
QString RecordOperRefusal(
    sql::ISqlConnection& ADB, int32_t AUserID, const QString& ATable, const db::TDelta& ADelta, const db::TDeltaRecord& ARec)
{
    const TRegisterTable* table = FindRegisterTable(ATable);
    if (!table)
        return {};
    const int fReestr = FieldIndex(ADelta, table->ReestrField), fState = FieldIndex(ADelta, "SpState_ID"),
              fBase = FieldIndex(ADelta, "SpBase_ID"), fParent = FieldIndex(ADelta, "Parent_ID"),
              fMain = FieldIndex(ADelta, "Main_ID"), fID = FieldIndex(ADelta, "ID");
    const QString refused = NoRightsText();
    // a record whose register is not known: only for a grand administrator, whom no register narrows
    auto unknown = [&](const TRecordPlace& APlace) {
        TRecordPlace none = APlace;
        none.Reestr.reset();
        return Allowed(ADB, AUserID, none, -1, -1, -1) ? QString() : kNoReestrText;
    };

    if (ARec.UpdateKind == db::ukInsert) {
        TRecordPlace place {IntOf(At(ARec.NewValues, fReestr)), std::nullopt, IntOf(At(ARec.NewValues, fBase)),
            !At(ARec.NewValues, fParent).IsEmptyOrNull()};
        if (!place.Reestr)
            place.Reestr = MainReestr(ADB, *table, At(ARec.NewValues, fMain));
        if (!place.Reestr)
            return fReestr < 0 && !table->FromMain ? QString() : unknown(place);
        // For kinds 11, 12 and 15 adding a record needs the change right, for the others the right
        // to add.
        const int kind = QueryKind(ADB, *place.Reestr);
        int32_t mode = kind == 11 || kind == 12 || kind == 15 ? kEdit : kAdd;
        int32_t oper = -1;
        // a subordinate record: an object's part, a contract's additional agreement
        if (place.Subordinate && mode == kAdd) {
            if (kind >= 2 && kind <= 4)
                oper = 31;
            else if (kind == 5 || kind == 6 || kind == 8 || kind == 9)
                oper = 32;
        }
        // Example: a record with a parent in a register of kind 5 is asked with main operation 3,
        // state -1 and operation 32; the same record without a parent is asked with operation -1.
        // A new record has no state yet, so none is passed.
        return Allowed(ADB, AUserID, place, mode, -1, oper) ? QString() : refused;
    }

    // a changed or deleted record: as it is stored, else as the client read it
    const Variant id = At(ARec.OldValues, fID);
    // Looked up by the old ID, since the new values may not carry one. The old values of the delta
    // serve only when there is no such row.
    std::optional<TRecordPlace> stored = id.IsEmptyOrNull() ? std::nullopt : StoredPlace(ADB, *table, id.AsInteger());
    TRecordPlace place = stored.value_or(TRecordPlace {IntOf(At(ARec.OldValues, fReestr)), IntOf(At(ARec.OldValues, fState)),
        IntOf(At(ARec.OldValues, fBase)), !At(ARec.OldValues, fParent).IsEmptyOrNull()});
    // Only for a place built from the delta: StoredPlace has already looked at the main record.
    if (!place.Reestr && !stored)
        place.Reestr = MainReestr(ADB, *table, At(ARec.OldValues, fMain));
    if (!place.Reestr)
        return unknown(place);
    const int32_t state = place.State.value_or(-1);

    if (ARec.UpdateKind == db::ukDelete)
        return Allowed(ADB, AUserID, place, kDelete, state, -1) ? QString() : refused;

    // a new state is the state change's right (a holder of it alone may change the state); anything
    // else is the change's right in the record's state
    const std::optional<int32_t> newState
        = fState >= 0 && !At(ARec.NewValues, fState).IsEmpty() ? IntOf(At(ARec.NewValues, fState)) : place.State;
    // Empty in the new values means the field was not sent, and the state then equals the stored
    // one. From state 1 to 3 the question is main -1, state 1, operation 3. A state cleared to
    // Null leaves newState unset and is asked as an ordinary change.
    if (newState && newState != place.State) {
        const int kind = QueryKind(ADB, *place.Reestr);
        // State changes are asked by register only for these query kinds; for the rest the
        // question is put without register and base.
        if (!((kind >= 2 && kind <= 9) || kind == 14 || kind == 30))
            return unknown(TRecordPlace {});
        if (!Allowed(ADB, AUserID, place, -1, state, *newState))
            return refused;
    } else if (!Allowed(ADB, AUserID, place, kEdit, state, -1)) {
        return refused;
    }
    // moved to another register or base: it is changed there as well
    TRecordPlace moved = place;
    // Again only a field that was sent counts; otherwise the current register and base stay.
    if (fReestr >= 0 && !At(ARec.NewValues, fReestr).IsEmpty())
        moved.Reestr = IntOf(At(ARec.NewValues, fReestr));
    if (fBase >= 0 && !At(ARec.NewValues, fBase).IsEmpty())
        moved.Base = IntOf(At(ARec.NewValues, fBase));
    // Unset and set bases compare as different, so giving a base to a record without one is a move
    // too. The change right is then needed in both places, in the old one with the old state and
    // in the new one with the new state.
    if ((moved.Reestr && moved.Reestr != place.Reestr) || moved.Base != place.Base) {
        if (!moved.Reestr)
            return unknown(moved);
        if (!Allowed(ADB, AUserID, moved, kEdit, newState.value_or(-1), -1))
            return refused;
    }
    return {};
}

// The ID comes without a table, so each register table is tried, and every one that holds a row
// with it must allow the change. The first refusal ends the search.
QString StoredRecordRefusal(sql::ISqlConnection& ADB, int32_t AUserID, int32_t AID, bool AArchive)
{
    bool found = false;
    for (const TRegisterTable& table : kRegisterTables) {
        const std::optional<TRecordPlace> place = StoredPlace(ADB, table, AID);
        if (!place)
            continue;
        found = true;
        if (!place->Reestr) {
            if (!Allowed(ADB, AUserID, TRecordPlace {std::nullopt, place->State, place->Base}, -1, -1, -1))
                return kNoReestrText;
            continue;
        }
        // The archive right is an alternative to the change right and is asked only when that one
        // is missing, so a user with the change right costs one question.
        if (!Allowed(ADB, AUserID, *place, kEdit, place->State.value_or(-1), -1)
            && !(AArchive && Allowed(ADB, AUserID, *place, -1, -1, 3)))
            return NoRightsText();
    }
    // An ID found in none of the tables is treated like a record without a register.
    if (!found && !Allowed(ADB, AUserID, TRecordPlace {}, -1, -1, -1))
        return kNoReestrText;
    return {};
}

// Unlike the change check, an ID found in no table gives no refusal here.
QString StoredRecordViewRefusal(sql::ISqlConnection& ADB, int32_t AUserID, int32_t AID)
{
    for (const TRegisterTable& table : kRegisterTables) {
        const std::optional<TRecordPlace> place = StoredPlace(ADB, table, AID);
        if (!place)
            continue;
        // A rights row with base -1 matches a record of any base. For base 7 the list is (-1, 7);
        // for a record without a base it is (-1, -2), which keeps a null out of the comparison. A
        // null register equals nothing, so such a record is visible only to a user who sees all
        // registers.
        const auto r = ADB.Execute(
            QStringLiteral("select core.AdmSeesAllReestrs(:User) or exists (select 1 from core.AdmViewableReestrs(:User) v "
                           "where v.SpReestr_ID = :Reestr and v.SpBase_ID in (-1, coalesce(:Base, -2)))"),
            {{QStringLiteral("User"), Variant(AUserID), TFieldType::ftInteger},
                {QStringLiteral("Reestr"), Bound(place->Reestr), TFieldType::ftInteger},
                {QStringLiteral("Base"), Bound(place->Base), TFieldType::ftInteger}});
        if (r->RowCount() == 0 || !r->Value(0, 0).AsBoolean())
            return NoRightsText();
    }
    return {};
}

QString MassOperStepRefusal(sql::ISqlConnection& ADB, int32_t AUserID, int32_t AOperation, int32_t AObject)
{
    const auto r = ADB.Execute(QStringLiteral("select core.MassOperStepRefusal(:User, :Oper, :Obj)"),
        {{QStringLiteral("User"), Variant(AUserID), TFieldType::ftInteger},
            {QStringLiteral("Oper"), Variant(AOperation), TFieldType::ftInteger},
            {QStringLiteral("Obj"), Variant(AObject), TFieldType::ftInteger}});
    // The database function itself returns the text to show. Here Null, or no row, means that the
    // step may run, the reverse of Allowed, where no row is a refusal.
    return r->RowCount() > 0 && !r->Value(0, 0).IsEmptyOrNull() ? r->Value(0, 0).AsString() : QString();
}

} // namespace ormel::server
