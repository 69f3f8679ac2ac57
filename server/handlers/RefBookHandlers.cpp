/*
 * Carries out the steps of particular reference books that the general kinds do not cover, and
 * refuses dated values whose periods cross. The hooks edit the delta record in place and refuse it
 * by Abort or an EOrmelError with a message. New ids come from the table's generator; where detail
 * rows cite a master saved in the same session, the session's UpdateList translates the master's
 * temporary id, so masters have to be handled before their details. The period check works on the
 * whole delta at once, together with the stored rows.
 */
#include "server/handlers/RefBookHandlers.h"

#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/handlers/DeltaHelpers.h"
#include "server/handlers/UpdateHandlerKit.h"
#include "server/module/RDM.h"
#include "server/utils/ServerCommonUtils.h"

#include <QSet>

#include <cmath>
#include <map>

namespace ormel::server {

namespace {

// The next value of the generator of the table.
int32_t NextID(TDM& ADM, const QString& ATable)
{
    const auto r = ADM.OrmelDB().SqlConnection().Execute(
        ServerStatement("NextID_GetGenValue"), {{QStringLiteral("Name"), Variant(ATable), TFieldType::ftString}});
    return r->RowCount() > 0 ? r->Value(0, 0).AsInteger() : 0;
}

// The value a field has after the change: its new one, or the stored one when the change leaves it.
Variant CurrentValue(const db::TField& AField)
{
    // Empty and null differ here: empty means the change does not touch the field, while null is a
    // cleared field and is returned as the new value.
    const Variant n = AField.NewValue();
    return n.IsEmpty() ? AField.OldValue() : n;
}

void SetValue(db::TDataSet& ADelta, db::TField& AField, const Variant& AValue)
{
    // The edit is left open; the provider's BeforeUpdateRecord and AfterUpdateRecord events post
    // it once the handler returns.
    DeltaEdit(ADelta);
    AField.SetValue(AValue);
}

// An inserted record whose ID is 0 or less takes the next id of the table's generator; the
// temporary id it came with is given back.
int32_t TakeNewID(TUpdateRecordContext& c, const QString& ATable)
{
    db::TField* id = c.DeltaDS.FindField(QStringLiteral("ID"));
    if (!id || c.UpdateKind != db::ukInsert)
        return 0;
    const int32_t temporary = BlankToInt(id->NewValue());
    // A positive id is kept and returned as it is, so callers can tell by the sign whether a new
    // one was given. An ID of -3 with 120 from the generator leaves 120 in the field and returns
    // -3.
    if (temporary > 0)
        return temporary;
    SetValue(c.DeltaDS, *id, Variant(NextID(*c.Module, ATable)));
    return temporary;
}

} // namespace

// Makes an area with no parent its own parent: a new area with ID 45 and a blank Main_ID gets
// Main_ID 45.
void SpAreaAfterUpdate(TUpdateRecordContext& c, const THandlerRow&)
{
    if (c.Applied || (c.UpdateKind != db::ukInsert && c.UpdateKind != db::ukModify))
        return;
    db::TField* parent = c.DeltaDS.FindField(QStringLiteral("Main_ID"));
    db::TField* id = c.DeltaDS.FindField(QStringLiteral("ID"));
    // The stored parent counts when a modify leaves Main_ID alone, so an area that has a parent is
    // not turned into a root by an unrelated edit.
    if (!parent || !id || BlankToInt(CurrentValue(*parent)) != 0)
        return;
    // A modify takes the old ID because an unchanged key has no new value.
    const Variant own = c.UpdateKind == db::ukInsert ? id->NewValue() : id->OldValue();
    SetValue(c.DeltaDS, *parent, own);
}

void SpCardsTypeAfterUpdate(TUpdateRecordContext& c, const THandlerRow&)
{
    if (!CheckNoRefs(c, QStringLiteral("cfg.SpMenuReestr"), QStringLiteral("cfgSpType_ID")))
        Abort();
}

void SpReestrAfterUpdate(TUpdateRecordContext& c, const THandlerRow&)
{
    if (c.UpdateKind == db::ukDelete)
        return;
    const db::TField* id = c.DeltaDS.FindField(QStringLiteral("ID"));
    // A modify that leaves the ID alone stops here. The query below is given only the number, so
    // it has no means of telling the row from a duplicate of itself.
    if (!id || IsBlankValue(id->NewValue()))
        return;
    const auto r = c.Module->OrmelDB().SqlConnection().Execute(ServerStatement("SpReestrAfterUpdate_SpReestr"),
        {{QStringLiteral("ID"), Variant(BlankToInt(id->NewValue())), TFieldType::ftInteger}});
    if (r->RowCount() > 0)
        throw EOrmelError(
            QStringLiteral("Запись с кодом %1 уже зарегистрирована в справочнике реестров!").arg(BlankToText(id->NewValue())));
}

void SpPartsNameBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow)
{
    if (!CheckNoRefs(c, QStringLiteral("Parts"), QStringLiteral("SpPartsName_ID")))
        Abort();
    // The values of this book lie in three tables, told apart by their fields: pMin, then pBaz,
    // otherwise the K table. DatedTables makes the same choice and must be changed together with
    // this one.
    const QString ext = c.DeltaDS.FindField(QStringLiteral("pMin")) ? QStringLiteral("SpPartsNameMin")
        : c.DeltaDS.FindField(QStringLiteral("pBaz"))               ? QStringLiteral("SpPartsNameBaz")
                                                                    : QStringLiteral("SpPartsNameK");
    // Sp_ID marks a dated value belonging to a book row, and its id comes from the generator of
    // the table chosen above; a row without Sp_ID keeps the ID it came with.
    if (c.DeltaDS.FindField(QStringLiteral("Sp_ID")))
        TakeNewID(c, ext);
    if (!SpExtBeforeUpdateRecord(c, QString::fromUtf8(ARow.Table), ext))
        Abort();
    c.Applied = c.Applied || SetAuditFields(c);
}

// Serves three sorts of rows: with Sp_ID a value of SpPartsHarK, with SpPartsTypeHar_ID a row of
// SpPartsHar, with neither a row of SpKoef. Sp_ID is tested first, so it decides when both fields
// are present.
void SpPartsTypeHarBeforeUpdate(TUpdateRecordContext& c, const THandlerRow&)
{
    if (c.UpdateKind == db::ukDelete)
        return;
    TQDMItem& session = c.Module->RequireSession();
    db::TField* type = c.DeltaDS.FindField(QStringLiteral("SpPartsTypeHar_ID"));
    if (c.DeltaDS.FindField(QStringLiteral("Sp_ID"))) {
        TakeNewID(c, QStringLiteral("SpPartsHarK"));
    } else if (type) {
        if (!SpBeforeUpdateRecord(c, QStringLiteral("SpPartsHar")))
            Abort();
        if (c.UpdateKind == db::ukInsert) {
            TakeNewID(c, QStringLiteral("SpPartsHar"));
            const int32_t cited = BlankToInt(type->NewValue());
            int32_t given = 0;
            // A negative reference is the temporary id of an SpKoef row. If that row came as -2
            // and was given 57, the pair in UpdateList turns -2 into 57 here; a reference of zero
            // or more is left alone.
            if (cited < 0) {
                if (!FindIntPair(cited, given, session.UpdateList))
                    throw EOrmelError(
                        QStringLiteral("Ошибка сохранения!\r\nНе найдено новое значение идентификатора в мастер-таблице"));
                SetValue(c.DeltaDS, *type, Variant(given));
            }
        }
    } else {
        if (!CheckUniqueName(c, QStringLiteral("SpKoef")))
            Abort();
        const int32_t temporary = TakeNewID(c, QStringLiteral("SpKoef"));
        // Remembers which id replaced the temporary one, for the SpPartsHar rows that cite it. A
        // row that came with a positive id needs no pair.
        if (c.UpdateKind == db::ukInsert && temporary <= 0)
            AddIntPair(temporary, BlankToInt(c.DeltaDS.FieldByName(QStringLiteral("ID")).NewValue()), session.UpdateList);
    }
    c.Applied = c.Applied || SetAuditFields(c);
}

} // namespace ormel::server

namespace ormel::server {

namespace {

struct TPeriod {
    int32_t ID = 0;
    double Beg = 0, End = 0; // days; an open beginning or end is the farthest day
};

// Counted in days and far beyond real dates, yet finite, so open ends go through the same
// comparisons as dated ones.
constexpr double kOpen = 1e9;

double Day(const Variant& AValue, double AOpen)
{
    if (AValue.IsEmptyOrNull())
        return AOpen;
    // The time of day is dropped: 45291.6 becomes 45291, so a period covers the whole of its last
    // day.
    return std::floor(AValue.AsDateTime().Value());
}

// The table written and the book its rows belong to; empty when the change is not of dated values.
std::pair<QString, QString> DatedTables(const THandlerRow& ARow, const QHash<QString, int>& AFields)
{
    // The names are looked up in lower case, as the keys of the field index are. All three fields
    // must be in the delta, or the check does not apply.
    if (!AFields.contains(QStringLiteral("sp_id")) || !AFields.contains(QStringLiteral("begdat"))
        || !AFields.contains(QStringLiteral("enddat")) || !ARow.Table)
        return {};
    const QString table = QString::fromLatin1(ARow.Table);
    if (ARow.Kind == hkRefBookExt && ARow.ExtTable)
        return {QString::fromLatin1(ARow.ExtTable), table};
    // For example, the SpKBKHist row names SpKBK here: the periods are read from the first and
    // MayCross from the second.
    if (ARow.DatedOf)
        return {table, QString::fromLatin1(ARow.DatedOf)};
    if (table.compare(QLatin1String("SpPartsName"), Qt::CaseInsensitive) == 0)
        return {AFields.contains(QStringLiteral("pmin"))   ? QStringLiteral("SpPartsNameMin")
                : AFields.contains(QStringLiteral("pbaz")) ? QStringLiteral("SpPartsNameBaz")
                                                           : QStringLiteral("SpPartsNameK"),
            table};
    return {};
}

bool MayCross(sql::ISqlConnection& ADB, const QString& ABook, int32_t ARow)
{
    // The column is looked for first because not every book need have it, and selecting a missing
    // column would fail.
    const auto has = ADB.Execute(QStringLiteral("select 1 from information_schema.columns where table_schema = 'public' "
                                                "and table_name = lower(:T) and column_name = 'maycross'"),
        {{QStringLiteral("T"), Variant(ABook), TFieldType::ftString}});
    if (has->RowCount() == 0)
        return false;
    const auto r = ADB.Execute(QStringLiteral("select MayCross from %1 where ID = :ID").arg(ABook),
        {{QStringLiteral("ID"), Variant(ARow), TFieldType::ftInteger}});
    return r->RowCount() > 0 && BlankToText(r->Value(0, 0)).trimmed() == QLatin1String("Y");
}

} // namespace

void CheckDatedPeriods(TDM& ADM, const THandlerRow& ARow, const db::TDelta& ADelta)
{
    const QHash<QString, int> fields = db::FieldIndexOf(ADelta.FieldDefs);
    const auto [history, book] = DatedTables(ARow, fields);
    if (history.isEmpty())
        return;
    // Only the ID may be missing: DatedTables has already made sure of the other three, so they
    // need no default.
    const int id = fields.value(QStringLiteral("id"), -1), sp = fields.value(QStringLiteral("sp_id")),
              beg = fields.value(QStringLiteral("begdat")), end = fields.value(QStringLiteral("enddat"));
    auto at = [](const db::TPacketRow& ARowValues, int AIndex) {
        return AIndex >= 0 && size_t(AIndex) < ARowValues.size() ? ARowValues[size_t(AIndex)] : Variant();
    };
    // a modify carries only what it changes
    auto current = [&](const db::TDeltaRecord& r, int AIndex) {
        // An insert's empty end date means an open period, while in a modify it means unchanged
        // and the old value is taken.
        const Variant n = at(r.NewValues, AIndex);
        return r.UpdateKind == db::ukInsert || !n.IsEmpty() ? n : at(r.OldValues, AIndex);
    };
    QSet<int32_t> replaced; // stored rows the change moves, changes or removes
    std::map<int32_t, std::vector<TPeriod>> written; // by book row
    for (const db::TDeltaRecord& r : ADelta.Records) {
        // The old ID is noted so that a changed row is not compared with its own stored version,
        // and a deleted one no longer blocks its dates.
        if (r.UpdateKind != db::ukInsert)
            replaced.insert(BlankToInt(at(r.OldValues, id)));
        if (r.UpdateKind == db::ukDelete)
            continue;
        // A value moved to another book row is grouped under the new one, where it has to fit.
        written[BlankToInt(current(r, sp))].push_back(
            {BlankToInt(current(r, id)), Day(current(r, beg), -kOpen), Day(current(r, end), kOpen)});
    }
    if (written.empty())
        return;
    sql::ISqlConnection& db = ADM.OrmelDB().SqlConnection();
    const bool kbk = history.compare(QLatin1String("SpKBKHist"), Qt::CaseInsensitive) == 0;
    for (auto& [row, periods] : written) {
        if (MayCross(db, book, row))
            continue;
        const auto stored = db.Execute(QStringLiteral("select ID, BegDat, EndDat from %1 where Sp_ID = :SP").arg(history),
            {{QStringLiteral("SP"), Variant(row), TFieldType::ftInteger}});
        // the rows written come first: a pair of stored rows the change leaves is not its fault
        std::vector<TPeriod> all = periods;
        for (int i = 0; i < stored->RowCount(); ++i) {
            const int32_t storedID = BlankToInt(stored->Value(i, 0));
            if (!replaced.contains(storedID))
                all.push_back({storedID, Day(stored->Value(i, 1), -kOpen), Day(stored->Value(i, 2), kOpen)});
        }
        // The first index runs over the written rows only, the second over what follows it, so
        // each pair is compared once. Both ends are inclusive: 1 to 10 January crosses 10 to 20
        // January, but not 11 to 20.
        for (size_t a = 0; a < periods.size(); ++a)
            for (size_t b = a + 1; b < all.size(); ++b)
                if (all[a].Beg <= all[b].End && all[a].End >= all[b].Beg)
                    throw EOrmelError(kbk ? QStringLiteral("Обнаружено пересечение периодов действия КБК!")
                                          : QStringLiteral("Обнаружено пересечение периодов действия коэфициентов!"));
    }
}

} // namespace ormel::server
