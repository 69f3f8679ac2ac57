#include "server/handlers/RefBookHandlers.h"

#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/handlers/DeltaHelpers.h"
#include "server/handlers/UpdateHandlerKit.h"
#include "server/module/RDM.h"
#include "server/utils/ServerCommonUtils.h"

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
    const Variant n = AField.NewValue();
    return n.IsEmpty() ? AField.OldValue() : n;
}

void SetValue(db::TDataSet& ADelta, db::TField& AField, const Variant& AValue)
{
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
    if (temporary > 0)
        return temporary;
    SetValue(c.DeltaDS, *id, Variant(NextID(*c.Module, ATable)));
    return temporary;
}

} // namespace

void SpAreaAfterUpdate(TUpdateRecordContext& c, const THandlerRow&)
{
    if (c.Applied || (c.UpdateKind != db::ukInsert && c.UpdateKind != db::ukModify))
        return;
    db::TField* parent = c.DeltaDS.FindField(QStringLiteral("Main_ID"));
    db::TField* id = c.DeltaDS.FindField(QStringLiteral("ID"));
    if (!parent || !id || BlankToInt(CurrentValue(*parent)) != 0)
        return;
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
    const QString ext = c.DeltaDS.FindField(QStringLiteral("pMin")) ? QStringLiteral("SpPartsNameMin")
        : c.DeltaDS.FindField(QStringLiteral("pBaz"))               ? QStringLiteral("SpPartsNameBaz")
                                                                    : QStringLiteral("SpPartsNameK");
    if (c.DeltaDS.FindField(QStringLiteral("Sp_ID")))
        TakeNewID(c, ext);
    if (!SpExtBeforeUpdateRecord(c, QString::fromUtf8(ARow.Table), ext))
        Abort();
    c.Applied = c.Applied || SetAuditFields(c);
}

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
        if (c.UpdateKind == db::ukInsert && temporary <= 0)
            AddIntPair(temporary, BlankToInt(c.DeltaDS.FieldByName(QStringLiteral("ID")).NewValue()), session.UpdateList);
    }
    c.Applied = c.Applied || SetAuditFields(c);
}

} // namespace ormel::server
