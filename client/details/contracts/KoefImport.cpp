/*
 * Copies coefficient and similar rows from a real-estate object's card into the datasets of a
 * contract object, in memory. Import opens a private copy of the source rows, optionally deletes
 * the target rows they replace, then appends the permitted ones under new keys. Document links are
 * translated on the way by ContractDocFor, which finds or adds the matching document among the
 * contract's. FObject supplies the owner keys throughout and must stay on the same row during the
 * work. MayReplace is a separate question to the user that Import does not ask itself.
 */
#include "client/details/contracts/KoefImport.h"
#include "client/details/attributes/TimeSlicedForm.h"

#include "client/forms/FieldValues.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"

#include <QStringList>
#include <set>

namespace ormel::client::details {

namespace {

using forms::IntOf;

void PostIfEditing(db::TDataSet* ADataSet)
{
    if (ADataSet && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert))
        ADataSet->Post();
}

// A read-only working copy of a data module's dataset over the rows of one owner, freed with its provider.
class TOwnRows {
public:
    // Cloning, opening and the active state are all checked, so a constructed object has an open
    // copy holding the rows where AParam equals AKey.
    TOwnRows(const char* ASource, const char* AParam, const Variant& AKey)
    {
        auto& source = services::Services().DataSets().ClientDataSet(QString::fromLatin1(ASource));
        FCopy = std::make_unique<TOrmelClientDataSet>();
        if (!services::CloneClientDataSet(1, &source, FCopy.get(), false, false)
            || !services::OpenDataSetWithParam(FCopy.get(), AKey, QString::fromLatin1(AParam), true) || !FCopy->Active())
            throw EOrmelError(QStringLiteral("Не удалось прочитать данные карточки объекта"));
    }
    ~TOwnRows() { services::FreeCDS(FCopy); }
    TOwnRows(const TOwnRows&) = delete;
    TOwnRows& operator=(const TOwnRows&) = delete;
    db::TDataSet& operator*() { return *FCopy; }
    db::TDataSet* operator->() { return FCopy.get(); }
    db::TDataSet* get() { return FCopy.get(); }

private:
    std::unique_ptr<TOrmelClientDataSet> FCopy;
};

void CopyDataFields(const db::TDataSet& ASource, db::TDataSet& ATarget)
{
    // Keys, owner links and the access mark belong to the new row and must not be overwritten by
    // the source's. Docs_ID is here because it needs translating, which Import does separately.
    static const QStringList own = {QStringLiteral("ID"), QStringLiteral("Key_ID"), QStringLiteral("Parts_ID"),
        QStringLiteral("Arenda_ID"), QStringLiteral("ArObj_ID"), QStringLiteral("Docs_ID"), QStringLiteral("LastAccess")};
    for (db::TField* f : ATarget.Fields()) {
        if (f->FieldKind() != db::TFieldKind::fkData || f->ReadOnly() || own.contains(f->FieldName(), Qt::CaseInsensitive))
            continue;
        // A null in the source is not copied, so a value the target row already received on Append
        // survives.
        if (const db::TField* from = ASource.FindField(f->FieldName()); from && !from->IsNull())
            f->SetValue(from->Value());
    }
}

} // namespace

// Wraps TOwnRows, which is local to this file, in a nested type. The destructor of TKoefImport is
// defaulted below this definition because deleting the held object needs the complete type.
struct TKoefImport::TOwnDocs {
    TOwnRows Rows;
};

TKoefImport::TKoefImport(db::TDataSet* AObject, db::TDataSet* ADocs, std::function<bool(const QString&, const Variant&)> AMayUse)
    : FObject(AObject)
    , FDocs(ADocs)
    , FMayUse(std::move(AMayUse))
{
}

TKoefImport::~TKoefImport() = default;

const QString& TKoefImport::RepeatRefused()
{
    static const QString s = QStringLiteral("Операция ПОВТОРНОГО импорта коэффициентов запрещена администратором");
    return s;
}

// "Y" in the constant forbids a repeated import outright. With "N", also the default passed for
// the reading, the user decides, and only the first button gives true.
bool TKoefImport::MayReplace(const QString& AConst)
{
    if (services::ReadConstValue(AConst, QStringLiteral("N"), true).toUpper() == QLatin1String("Y")) {
        ui::ShowWarningMsg(RepeatRefused());
        return false;
    }
    return ui::MessageDlgButtons(QStringLiteral("Имеющаяся информация будет заменена!"), ui::miWarning,
               {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2, QStringLiteral("Предупреждение"))
        == 1;
}

bool TKoefImport::IsReestrOnlyKind(int AKind)
{
    return services::BookRowText(&services::RefBookDataSet(QStringLiteral("SpKoefCDS")), AKind, "IsReestrOnly").toUpper()
        == QLatin1String("Y");
}

// Opened at the first document link and kept for later ones. The key is the Obj_ID current at that
// moment, so one importer serves one contract object.
db::TDataSet* TKoefImport::ObjectDocs()
{
    if (!FObjectDocs)
        FObjectDocs.reset(new TOwnDocs {TOwnRows("DocCDS_", "Main_ID", FObject->FieldByName(QStringLiteral("Obj_ID")).Value())});
    return FObjectDocs->Rows.get();
}

// Returns true once at least one row has been posted, even if a later row fails: an error after
// three copied rows is shown and the result is still true. EAbort is passed on to the caller
// instead.
bool TKoefImport::Import(const TKoefImportSection& S, int ASourceKey, const Variant& ATargetKey,
    const std::function<void(db::TDataSet& AOwn, db::TDataSet& ACopy)>& AAfterRow)
{
    db::TDataSet* target = S.Target;
    auto* saved = dynamic_cast<db::TClientDataSet*>(target);
    if (!target || !saved)
        return false;
    const QString kindField = QString::fromLatin1(S.KindField);
    // Taken before the deletions, so going back to it restores the replaced rows as well as
    // removing the new ones.
    const int point = saved->SavePoint();
    bool copied = false;
    try {
        TOwnRows own(S.Source, "Key_ID", Variant(int32_t(ASourceKey)));
        TQuiet quiet(target);
        PostIfEditing(target);
        // the contract object's rows the copies replace, as far as the user may change them
        std::set<int> kinds;
        for (own->First(); !own->Eof(); own->Next())
            kinds.insert(IntOf(own.get(), kindField));
        if (S.Replace) {
            target->First();
            while (!target->Eof()) {
                const int kind = IntOf(target, kindField);
                // Without S.Coefficients each row the user may change goes. With it the kind must
                // also occur in the source and not be kAreaKind: for source kinds 3 and 5, neither
                // the area kind, a target row of kind 3 is deleted and one of kind 7 stays.
                const bool replaced = (!S.Coefficients || (kinds.contains(kind) && kind != kAreaKind))
                    && FMayUse(S.Table, Variant(int32_t(kind)));
                if (replaced)
                    try {
                        if (S.BeforeDelete)
                            S.BeforeDelete();
                        target->Delete();
                        // Delete leaves the cursor on the following row, so calling Next here
                        // would skip it. A refused row falls through to Next, without which the
                        // loop would never end.
                        continue;
                    } catch (const EOrmelError&) { // a row that may not go stays
                    }
                target->Next();
            }
        }
        for (own->First(); !own->Eof(); own->Next()) {
            const int kind = IntOf(own.get(), kindField);
            // For coefficients, the area kind and the kinds marked as register-only in the
            // reference book are not carried over.
            if (S.Coefficients && (kind == kAreaKind || IsReestrOnlyKind(kind)))
                continue;
            if (!FMayUse(S.Table, Variant(int32_t(kind))) || (S.CopyIf && !S.CopyIf(*own)))
                continue;
            // The key is fetched before Append, so a failure leaves no half-filled row behind.
            const int id = services::GetGenValue(QString::fromLatin1(S.Generator), true);
            if (id == 0) {
                // no key: what this table was given goes back and the import ends
                saved->SetSavePoint(point);
                throw EAbort();
            }
            AppendRow(*target, id, S.OwnerField, ATargetKey);
            CopyDataFields(*own, *target);
            // The source link names a document of the object's card, so it is exchanged for the
            // contract's counterpart, or for null when there is none to give.
            if (db::TField* d = target->FindField(QStringLiteral("Docs_ID")); d && own->FindField(QStringLiteral("Docs_ID")))
                d->SetValue(ContractDocFor(*ObjectDocs(), own->FieldByName(QStringLiteral("Docs_ID")).Value()));
            // Posted before AAfterRow runs, so the callback can attach further rows to a finished
            // copy by its new ID.
            target->Post();
            copied = true;
            if (AAfterRow)
                AAfterRow(*own, *target);
        }
        // The EAbort handler stands first so that the general one cannot take it and turn a
        // stopped import into a message.
        target->First();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(S.Error + QString::fromUtf8(e.what()));
    }
    return copied;
}

// Leaves the new row unposted for the caller to fill and post. The two contract links are
// optional, since not each target has them, while ID and the owner field must exist.
void TKoefImport::AppendRow(db::TDataSet& ARows, int AID, const char* AOwnerField, const Variant& AOwner)
{
    // a row of the object kept for this contract object
    ARows.Append();
    ARows.FieldByName(QStringLiteral("ID")).SetAsInteger(AID);
    ARows.FieldByName(QString::fromLatin1(AOwnerField)).SetValue(AOwner);
    if (db::TField* f = ARows.FindField(QStringLiteral("Arenda_ID")))
        f->SetValue(FObject->FieldByName(QStringLiteral("Key_ID")).Value());
    if (db::TField* f = ARows.FindField(QStringLiteral("ArObj_ID")))
        f->SetValue(FObject->FieldByName(QStringLiteral("ID")).Value());
}

// Returns the contract's document with the same number and direction, adding one if none matches.
// An empty link, a closed contract set or a document not found in the card gives null.
Variant TKoefImport::ContractDocFor(db::TDataSet& AObjDocs, const Variant& ADocID)
{
    if (ADocID.IsEmptyOrNull() || !FDocs || !FDocs->Active())
        return Variant::Null();
    if (!AObjDocs.Locate(QStringLiteral("ID"), ADocID))
        return Variant::Null();
    const QString num = AObjDocs.FieldByName(QStringLiteral("NDoc")).AsString();
    const Variant dir = AObjDocs.FieldByName(QStringLiteral("SpDocNapr_ID")).Value();
    // Number and direction must both agree, so an incoming and an outgoing document with number 12
    // are not confused. A null direction on the object's side is compared as 0.
    for (FDocs->First(); !FDocs->Eof(); FDocs->Next())
        if (FDocs->FieldByName(QStringLiteral("NDoc")).AsString() == num
            && IntOf(FDocs, "SpDocNapr_ID") == (dir.IsEmptyOrNull() ? 0 : dir.AsInteger()))
            return FDocs->FieldByName(QStringLiteral("ID")).Value();
    const int id = services::GetGenValue(QStringLiteral("Docs"), true);
    // Here a missing key costs only the document link; the coefficient row is still copied, unlike
    // in Import, where it ends the work.
    if (id == 0)
        return Variant::Null();
    FDocs->Append();
    CopyDataFields(AObjDocs, *FDocs);
    // CopyDataFields brings these two over, but they point into the object's card, so they are
    // cleared before the contract's own key is set.
    for (const char* f : {"Main_ID", "Parent_ID"})
        if (db::TField* field = FDocs->FindField(QString::fromLatin1(f)))
            field->SetValue(Variant::Null());
    FDocs->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    FDocs->FieldByName(QStringLiteral("Key_ID")).SetValue(FObject->FieldByName(QStringLiteral("Key_ID")).Value());
    // Posting at once lets the search above find this document for the next row: two coefficients
    // citing the same one share a single new document.
    FDocs->Post();
    return Variant(int32_t(id));
}

} // namespace ormel::client::details
