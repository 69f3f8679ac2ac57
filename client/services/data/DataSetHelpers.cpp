/*
 * Helps cards with their datasets: it fills a name field from the ID beside it, checks that a
 * balance holder has a matching future row, and packs card parameters into a Variant and back.
 * FillNameByIDField switches change logging and the lookup's filter off for a short time, and
 * CheckFutureBalanceHolder walks the owner rows with controls disabled. Both put that state back
 * when an exception passes through as well.
 */
#include "client/services/data/DataSetHelpers.h"

#include "client/foundation/DSUnit.h"
#include "client/services/data/DataSetOpen.h"
#include "shared/CommonUnit.h"
#include "shared/OrmelBaseDataSet.h"

namespace ormel::client::services {

QString NameFieldOfIDField(const QString& AIDFieldName)
{
    // SpStreet_ID becomes SPSTREET_ID, then STREET_ID, then STREET. Upper case comes first, so the
    // prefix and suffix are found however they were written.
    QString n = AIDFieldName.toUpper();
    if (n.startsWith(QLatin1String("SP")))
        n.remove(0, 2);
    n.remove(QLatin1String("_ID"));
    return n;
}

void FillNameByIDField(db::TField& AIDField, db::TDataSet* ALookupDataSet, const QString& ANameFieldName,
    const QString& AKeyFieldName, const QString& AResultFieldName)
{
    db::TDataSet* ds = AIDField.DataSet();
    db::TField* nameField = !ANameFieldName.isEmpty() ? ds->FindField(ANameFieldName) : nullptr;
    if (!nameField)
        nameField = ds->FindField(NameFieldOfIDField(AIDField.FieldName()));
    // a name the dataset works out itself, or one only the server writes, is not filled here
    if (!nameField || nameField->FieldKind() != db::TFieldKind::fkData || nameField->ReadOnly())
        return;
    auto* cds = dynamic_cast<db::TClientDataSet*>(ds);
    // With no pending changes, filling in a name must not by itself make the dataset look
    // modified, so logging is paused. Once there are changes, or logging is already off, the write
    // goes through normally.
    const bool quiet = cds && cds->ChangeCount() == 0 && cds->LogChanges();
    auto write = [&](const Variant& AValue) {
        if (quiet)
            cds->SetLogChanges(false);
        try {
            // Read before EditDataSet changes the state. Only an edit begun here is posted; one
            // the user had already started stays open.
            const bool browsing = ds->State() == db::dsBrowse;
            EditDataSet(ds);
            nameField->SetValue(AValue);
            // put into edit here: posted here too, while nothing is logged
            if (quiet && browsing)
                ds->Post();
        } catch (...) {
            if (quiet)
                cds->SetLogChanges(true);
            throw;
        }
        if (quiet)
            cds->SetLogChanges(true);
    };
    const Variant id = AIDField.Value();
    // An emptied ID clears the name too, and needs no lookup dataset for it.
    if (VarIsEmptyValue(id)) {
        write(Variant::Null());
        return;
    }
    db::TDataSet* lookup = ALookupDataSet ? ALookupDataSet : AIDField.LookupDataSet();
    if (!lookup)
        return;
    // Key and result fall back separately: a name that is empty or unknown to the lookup gives way
    // to the one set on the ID field.
    QString key = !AKeyFieldName.isEmpty() && lookup->FindField(AKeyFieldName) ? AKeyFieldName : AIDField.LookupKeyFields();
    QString result
        = !AResultFieldName.isEmpty() && lookup->FindField(AResultFieldName) ? AResultFieldName : AIDField.LookupResultField();
    if (key.isEmpty() || result.isEmpty() || !lookup->FindField(key) || !lookup->FindField(result))
        return;
    if (!lookup->Active())
        lookup->Open();
    auto find = [&]() -> Variant {
        if (FindRecordByID(lookup, id.AsInteger(), key, false, {}, {}, {}))
            return lookup->FieldByName(result).Value();
        return lookup->Lookup(key, id, result);
    };
    Variant value = find();
    // The entry may exist but be hidden by the lookup's filter, for example an old value no longer
    // offered. The filter is lifted for a second search and then switched on again.
    if (VarIsEmptyValue(value) && lookup->Filtered() && !lookup->Filter().isEmpty()) {
        lookup->SetFiltered(false);
        try {
            value = find();
        } catch (...) {
            lookup->SetFiltered(true);
            throw;
        }
        lookup->SetFiltered(true);
    }
    // Written even when nothing was found, so the name of the previous ID does not remain beside
    // the new one.
    write(value);
}

bool CheckFutureBalanceHolder(
    db::TDataSet& AOwners, int AReestr, int AFutureTypeID, bool AIsMunicipalRow, const QString& ADenyBalansWithoutFuture)
{
    if (AFutureTypeID == 0 || AReestr == 8)
        return true;
    db::TField* type = AOwners.FindField(QStringLiteral("SpOwnerType_ID"));
    // The rule applies only to a current row of type 1 that is not municipal, and only when the
    // setting is Y; everything else passes.
    if (IsDataSetEmpty(&AOwners) || !type || type->AsInteger() != 1 || AIsMunicipalRow
        || ADenyBalansWithoutFuture.compare(QLatin1String("Y"), Qt::CaseInsensitive) != 0)
        return true;
    // Owner and start date are read before the loop moves off the current row, which the bookmark
    // brings back afterwards.
    const Variant owner = AOwners.FieldByName(QStringLiteral("SpOwner_ID")).Value();
    const Variant beg = AOwners.FieldByName(QStringLiteral("BegDat")).Value();
    bool ok = false;
    db::TBookmark mark = AOwners.GetBookmark();
    auto* base = dynamic_cast<shared::IOrmelBaseDataSet*>(&AOwners);
    base ? base->DisableControlsAndEvents() : AOwners.DisableControls();
    try {
        AOwners.First();
        while (!AOwners.Eof() && !ok) {
            if (AOwners.FieldByName(QStringLiteral("SpOwnerType_ID")).AsInteger() == AFutureTypeID
                && AOwners.FieldByName(QStringLiteral("SpOwner_ID")).Value() == owner) {
                const Variant fBeg = AOwners.FieldByName(QStringLiteral("BegDat")).Value();
                const Variant fEnd = AOwners.FieldByName(QStringLiteral("EndDat")).Value();
                // A row without a start date is matched only by a future row that has none either.
                if (VarIsEmptyValue(beg)) {
                    ok = VarIsEmptyValue(fBeg);
                } else {
                    const double b = beg.AsDateTime().Value();
                    const double fb
                        = VarIsEmptyValue(fBeg) ? TDateTime::EncodeDate(1900, 1, 1).Value() : fBeg.AsDateTime().Value();
                    // The future period may end up to one day before the start. For a start on 10
                    // March, an end on 9 March passes and one on 8 March does not. An empty end is
                    // open, and an empty start counts as 1900-01-01.
                    ok = fb <= b && (VarIsEmptyValue(fEnd) || b <= fEnd.AsDateTime().Value() + 1.0);
                }
            }
            AOwners.Next();
        }
    } catch (...) {
        GotoBookmarkSafe(&AOwners, mark, false);
        base ? base->EnableControlsAndEvents() : AOwners.EnableControls();
        throw;
    }
    GotoBookmarkSafe(&AOwners, mark, false);
    base ? base->EnableControlsAndEvents() : AOwners.EnableControls();
    return ok;
}

Variant GetCardParamValue(const QString& AName, const TCardParams& AParams)
{
    // The first match wins. The Null returned for an absent name looks the same as a parameter
    // whose value is Null.
    for (const TCardParam& p : AParams)
        if (p.Name.compare(AName, Qt::CaseInsensitive) == 0)
            return p.Value;
    return Variant::Null();
}

Variant CardParamsValue(const TCardParams& AParams)
{
    VariantArray list;
    // Each parameter becomes an array of name and value, the form CardParamsOf reads back in the
    // same order.
    for (const TCardParam& p : AParams)
        list.push_back(Variant(VariantArray {Variant(p.Name), p.Value}));
    return Variant(std::move(list));
}

TCardParams CardParamsOf(const Variant& AValue)
{
    TCardParams params;
    if (AValue.Type() != VarType::Array)
        return params;
    // Entries that are not pairs are skipped, so a malformed one does not cost the others.
    for (const Variant& p : AValue.AsArray())
        if (p.Type() == VarType::Array && p.AsArray().size() == 2)
            params.push_back({p.AsArray()[0].AsString(), p.AsArray()[1]});
    return params;
}

} // namespace ormel::client::services
