/*
 * Supplies the steps of the object card's handlers that a plain row cannot express. A Before
 * function usually lets NoChange settle the audit fields first, then recognises the record by the
 * fields in its delta and gives it a caption and an audit entry. c.Applied is the shared signal:
 * once it is true, the later steps here leave the record out of caption and audit. For treasury
 * owners the work is split in two, with the object's key passed through the session from
 * OwnerKaznaBeforeUpdate to TreasuryCleanUpAfterApply.
 */
#include "server/handlers/ObjectHandlers.h"

#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/ServerTempQuery.h"
#include "server/handlers/UpdateHandlerKit.h"
#include "server/module/RDM.h"

namespace ormel::server {

namespace {

bool Has(const TUpdateRecordContext& c, const char* AField)
{
    return c.DeltaDS.FindField(QLatin1String(AField)) != nullptr;
}

// The field's value as the record stands: for an insert the new value, else the old one.
Variant RecordValue(const TUpdateRecordContext& c, const char* AField)
{
    const db::TField* f = c.DeltaDS.FindField(QLatin1String(AField));
    if (!f)
        return Variant::Null();
    return c.UpdateKind == db::ukInsert ? f->NewValue() : f->OldValue();
}

int32_t RecordInt(const TUpdateRecordContext& c, const char* AField)
{
    return BlankToInt(RecordValue(c, AField));
}

// The test short-circuits, so SetAuditFields is not called for a record already marked as applied.
// Its result is kept in c.Applied, where later steps can read it.
bool NoChange(TUpdateRecordContext& c)
{
    c.Applied = c.Applied || SetAuditFields(c);
    return c.Applied;
}

void CaptionAndAudit(TUpdateRecordContext& c, const char* ACaption, const char* ATable)
{
    AddUpdateTable(c, QString::fromUtf8(ACaption));
    AuditRecord(c, QString::fromUtf8(ATable), false);
}

} // namespace

void BuildBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow)
{
    if (!CheckNoRefsEx(*c.Module, &c.DeltaDS, c.UpdateKind, QStringLiteral("Appart"), QStringLiteral("Build_ID"),
            QStringLiteral("Нельзя удалить здание пока в нем есть помещения!"), QStringLiteral("ID"), -1, true))
        Abort();
    // The item "Adr.Key_ID" becomes a cascade into table Adr by field Key_ID. This follows the
    // check for premises, so a refused building keeps its details.
    for (const QString& item : QString::fromUtf8(ARow.Cascade).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        CascadeDelete(c, item.section(QLatin1Char('.'), 0, 0), item.section(QLatin1Char('.'), 1));
    if (!NoChange(c))
        AddUpdateTable(c, QString::fromUtf8(ARow.Caption));
}

void PartsDetailBeforeUpdate(TUpdateRecordContext& c, const THandlerRow&)
{
    if (NoChange(c))
        return;
    // One function serves three detail tables, and the reference column found in the delta tells
    // them apart.
    if (Has(c, "SpPartsHar_ID")) {
        CaptionAndAudit(c, "Благоустройство", "PartsDesc");
    } else if (Has(c, "SpNazn_ID")) {
        CaptionAndAudit(c, "Назначения частей", "PartsNazn");
    } else if (Has(c, "SpKoef_ID")) {
        if (c.UpdateKind != db::ukDelete) {
            const db::TField* docs = c.DeltaDS.FindField(QStringLiteral("Docs_ID"));
            // A blank new value passes without a lookup. A filled one must name an existing
            // document, otherwise the exception comes before caption and audit.
            if (docs && !docs->NewValue().IsEmpty() && !docs->NewValue().IsNull()
                && !RowWithID(*c.Module, ServerStatement("PartsKoefDocs_Docs"), BlankToInt(docs->NewValue())))
                throw EOrmelError(
                    QStringLiteral("В таблице коэффициентов частей помещений данного объекта учета присутствует ссылка на "
                                   "несуществующий документ!"));
        }
        CaptionAndAudit(c, "Коеф.частей", "Koef");
    }
}

void CostBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow)
{
    if (c.UpdateKind == db::ukDelete) {
        ExecWithID(*c.Module, ServerStatement("CostBeforeUpdate_DeleteCost"), RecordInt(c, "ID"));
        // With Applied set after the direct delete, NoChange returns true at once and the caption
        // and audit below are passed over.
        c.Applied = true;
    }
    if (!NoChange(c))
        CaptionAndAudit(c, ARow.Caption, ARow.Table);
}

void TransferenceEstateBeforeUpdate(TUpdateRecordContext& c, const THandlerRow&)
{
    // The result is not needed here because it stays in c.Applied, which both branches read. The
    // cascade in the first branch does not wait for it.
    NoChange(c);
    if (Has(c, "MasterTable")) {
        CascadeDelete(c, QStringLiteral("TransferedEstate"), QStringLiteral("TransferenceEstate_ID"));
        if (!c.Applied)
            CaptionAndAudit(c, "Передача имущества", "TransferenceEstate");
    } else if (Has(c, "TransferenceEstate_ID") && !c.Applied) {
        CaptionAndAudit(c, "Переданные объекты", "TransferedEstate");
    }
}

void TransferGNGBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow)
{
    if (!c.Applied)
        CaptionAndAudit(c, ARow.Caption, ARow.Table);
}

void OwnersBeforeUpdate(TUpdateRecordContext& c, const THandlerRow&)
{
    if (NoChange(c))
        return;
    // SpOwnerType_ID marks the owner record itself, not one of its details. Its document links go
    // by Owners_ID alone, the other details by Key_ID and Owners_ID together, so rows of the
    // object's other owners stay.
    if (c.UpdateKind == db::ukDelete && Has(c, "SpOwnerType_ID")) {
        const int32_t id = RecordInt(c, "ID"), key = RecordInt(c, "Key_ID");
        try {
            for (const char* t : {"OwnersDocsLink", "OwnersDocsOutLink"})
                ExecServerTempSQL(*c.Module, QStringLiteral("delete from %1 where Owners_ID = %2").arg(QLatin1String(t)).arg(id));
            for (const char* t : {"Koef", "LKoef", "LNazn", "ArSum", "LArSum", "Servitude"})
                ExecServerTempSQL(*c.Module,
                    QStringLiteral("delete from %1 where Key_ID = %2 and Owners_ID = %3").arg(QLatin1String(t)).arg(key).arg(id));
        } catch (const std::exception& e) {
            throw EOrmelError(
                QStringLiteral(
                    "Ошибка каскадного удаления данных из подчиненных таблиц (Owners). Обратитесь к Администратору! \r\n")
                + QString::fromUtf8(e.what()));
        }
    }
    static constexpr std::pair<const char*, std::pair<const char*, const char*>> kKinds[] = {
        {"SpOwner_ID", {"Субъекты права", "Owners"}},
        {"OwnerDocIn", {"Субъекты права (Документы)", "OwnersDocsLink"}},
        {"OwnerDocOut", {"Субъекты права (Документы искл.)", "OwnersDocsOutLink"}},
        {"LandKoef", {"Владелец (коэффициенты)", "LKoef"}},
        {"AppartKoef", {"Владелец (коэффициенты)", "Koef"}},
        {"SpLNazn_ID", {"Владелец (назначение)", "LNazn"}},
        {"LandArSum", {"Владелец (планируемая плата)", "LArSum"}},
        {"AppartArSum", {"Владелец (планируемая плата)", "ArSum"}},
        {"SpServitudeReason_ID", {"Владелец (обременения)", "Servitude"}},
    };
    // The first field found wins, so the order of kKinds matters. A delta with LandKoef is audited
    // as LKoef, one with AppartKoef as Koef.
    for (const auto& [field, kind] : kKinds)
        if (Has(c, field)) {
            CaptionAndAudit(c, kind.first, kind.second);
            return;
        }
}

void LinkedRowNotSaved(TUpdateRecordContext& c, const THandlerRow&)
{
    if (!c.Applied && RecordInt(c, "Linked") != 0)
        c.Applied = true;
}

void OwnerKaznaBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow)
{
    // Must come first: a linked row is marked applied and leaves here, so it cannot request a
    // treasury clean-up.
    LinkedRowNotSaved(c, ARow);
    if (c.Applied)
        return;
    // A delete always asks for the clean-up, a modify only if one of four references really
    // changes: OstIn_ID going from 12 to 15 counts, 12 to 12 does not. An insert never does.
    bool pending = c.UpdateKind == db::ukDelete;
    if (c.UpdateKind == db::ukModify)
        for (const char* name : {"BalIn_ID", "OstIn_ID", "BalOut_ID", "OstOut_ID"})
            if (const db::TField* f = c.DeltaDS.FindField(QLatin1String(name)))
                pending = pending || (!f->NewValue().IsEmpty() && BlankToText(f->NewValue()) != BlankToText(f->OldValue()));
    if (pending)
        c.Module->RequireSession().KeyIDForClearCostKaznaIDAfterUpdateOwners = BlankToInt(
            c.DeltaDS.FindField(QStringLiteral("Key_ID")) ? c.DeltaDS.FieldByName(QStringLiteral("Key_ID")).OldValue()
                                                          : Variant());
}

// Zero in the session means that nothing is pending. The key is cleared only after the statement
// has run, so a later apply does not repeat the work, and NeedReopenOwners is raised only when it
// was done.
void TreasuryCleanUpAfterApply(TDM& ADM, const THandlerRow&)
{
    TQDMItem& s = ADM.RequireSession();
    const int32_t key = s.KeyIDForClearCostKaznaIDAfterUpdateOwners;
    if (key == 0)
        return;
    // costs that no owner row of the object names and no accounting transaction cites leave the treasury
    ExecWithID(ADM, ServerStatement("TreasuryCleanUpAfterApply_UpdateCost"), key);
    s.KeyIDForClearCostKaznaIDAfterUpdateOwners = 0;
    s.NeedReopenOwners = 1;
}

} // namespace ormel::server
