/*
 * Resolves a register-tree item by name or by register, runs a card over a list's current row, and
 * feeds an embedded list from its card's record. The list's CDS carries the state: ShowJournalCard
 * compares its current ID before and after the card, and BindListToCardRecord fills it once and
 * later only sets its parameter. Opening the bound dataset is left to the caller.
 */
#include "client/forms/ReestrListCards.h"

#include "client/forms/CardForm.h"
#include "client/forms/FieldValues.h"
#include "client/forms/ReestrListForm.h"
#include "client/services/core/Services.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"

namespace ormel::client::forms {

const services::TReestrMenuItem* JournalItem(
    const QString& AWorkName, std::initializer_list<int> AReestrs, int AQueryKind, const QString& AMissing)
{
    const services::TReestrMenuItem* item = nullptr;
    try {
        item = services::GetReestrItemByWorkName(AWorkName);
    } catch (const std::exception&) {
        // a tree without the item: the register's own
    }
    // Each register has its own try, so one that throws does not stop the next. The sign tells
    // ReestrItemOfArg what it gets: register 5 goes in as -5.
    for (int reestr : AReestrs)
        if (!item)
            try {
                if (services::GetReestrQueryNameID(reestr) == AQueryKind)
                    item = ReestrItemOfArg(-reestr);
            } catch (const std::exception&) {
                // a register the configuration does not know
            }
    if (!item && !AMissing.isEmpty())
        services::ShowError(AMissing);
    return item;
}

void ShowJournalCard(TReestrListForm& AList, int AMode, const std::function<void(int ACurrentID)>& AShow)
{
    db::TDataSet* rows = AList.CDS;
    if (!rows || ((AMode == 1 || AMode == 7) && (!rows->Active() || rows->IsEmpty())))
        return;
    const auto current = [rows] { return rows->Active() && !rows->IsEmpty() ? IntOf(rows, "ID") : 0; };
    // Read through the lambda again after the card, since the dataset may have moved, emptied or
    // closed meanwhile.
    const int before = current();
    AShow(before);
    if (current() != before)
        AList.RecordCount();
}

bool BindListToCardRecord(TReestrListForm& AList, ui::TOrmelCustomCardForm& ACard, const QString& AAlias, const QString& ASource,
    bool ASaveWithCard, int AReadID, int& OutID)
{
    if (!AList.CDS) {
        auto* card = dynamic_cast<TCardForm*>(&ACard);
        db::TDataSet* source = &services::Services().DataSets().DataSet(ASource);
        // Only a TCardForm can make the detail dataset; under another card CDS stays null and the
        // function leaves before OutID is set.
        AList.CDS = card ? static_cast<db::TDataSet*>(
                        card->CreateDetailDataSet(source, AAlias, card, ASaveWithCard, true, true, card->Mode(), false))
                         : nullptr;
        if (!AList.CDS)
            return false;
    }
    const db::TField* idField = ACard.CDS && ACard.CDS->Active() ? ACard.CDS->FindField(QStringLiteral("ID")) : nullptr;
    OutID = idField && !idField->IsNull() ? idField->AsInteger() : 0;
    // With AReadID 15 and record 15 there is nothing to read only while CDS is active; a closed
    // dataset gives true for the same record.
    if (OutID == AReadID && AList.CDS->Active())
        return false;
    if (auto* c = dynamic_cast<db::TClientDataSet*>(AList.CDS)) {
        if (!c->Params().FindParam(QStringLiteral("ParentCDSID")))
            c->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("ParentCDSID"));
        c->Params().ParamByName(QStringLiteral("ParentCDSID")).SetValue(Variant(int32_t(OutID)));
    }
    return true;
}

} // namespace ormel::client::forms
