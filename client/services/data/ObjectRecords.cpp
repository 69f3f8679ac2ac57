/*
 * Works on the current rows of already open datasets: copies a value valid today from a history
 * into its main record, spreads a document's number and date over the rows that refer to it, swaps
 * old keys for copied ones, and runs the details dialogs with a way back. Functions that walk a
 * dataset put its current row back, except that a successful cost search stays on its find. The
 * dialogs share one context, set while a dialog runs and read through CurrentDetailsDialog.
 * Answers travel back as field values, as the cursor position or through SprChoice. The last
 * functions pass a single call to the application server.
 */
#include "client/services/data/ObjectRecords.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "shared/CommonUnit.h"

#include <initializer_list>
#include <vector>

namespace ormel::client::services {

namespace {

// Filter, flag and current row of a dataset, put back when the scope ends.
class TKeepPlace {
public:
    // The dataset must not be null. An empty one gets a blank bookmark, since it has no row to
    // remember.
    explicit TKeepPlace(db::TDataSet* ADataSet)
        : FDataSet(ADataSet)
        , FFilter(ADataSet->Filter())
        , FFiltered(ADataSet->Filtered())
        , FRow(ADataSet->IsEmpty() ? db::TBookmark() : ADataSet->GetBookmark())
    {
        FDataSet->DisableControls();
    }
    // The filter goes back before the bookmark, because the remembered row belongs to the filtered
    // view. Errors are swallowed so that no exception leaves a destructor, and EnableControls
    // stands outside the try so that it pairs with the constructor's DisableControls even then.
    ~TKeepPlace()
    {
        try {
            FDataSet->SetFilter(FFilter);
            FDataSet->SetFiltered(FFiltered);
            if (FDataSet->BookmarkValid(FRow))
                FDataSet->GotoBookmark(FRow);
        } catch (const std::exception&) {
        }
        FDataSet->EnableControls();
    }
    // A copy would enable the controls a second time for a single disable.
    TKeepPlace(const TKeepPlace&) = delete;
    TKeepPlace& operator=(const TKeepPlace&) = delete;

private:
    db::TDataSet* FDataSet;
    QString FFilter;
    bool FFiltered;
    db::TBookmark FRow;
};

// A missing or null BegDat or EndDat is handed on as a Null bound; today's date is compared
// without a time.
bool TodayIn(db::TDataSet* ADataSet)
{
    auto v = [&](const char* AName) {
        db::TField* f = ADataSet->FindField(QString::fromLatin1(AName));
        return f && !f->IsNull() ? f->Value() : Variant::Null();
    };
    return DateInPeriod(Variant(TDateTime::Today()), v("BegDat"), v("EndDat"));
}

// False also when the dataset has no master at all.
bool MasterHas(db::TDataSet* ADataSet, const char* AField)
{
    db::TDataSet* m = GetMasterDataSet(ADataSet);
    return m && m->FindField(QString::fromLatin1(AField));
}

// One context for the whole program, created on first use; ShowDetailsDialog replaces it for the
// length of a dialog.
TDetailsDialogContext& DetailsContext()
{
    static TDetailsDialogContext c;
    return c;
}

// The details dialog with the remembered fields given back when it is not closed with OK.
void ShowDetailsDialog(const char* AForm, const QString& ACaption, db::TDataSet* AObject, int AReestr, int AMode, bool AShow,
    db::TDataSet* ADocLinks, std::initializer_list<const char*> AFields, TDetailsDialogContext AContext = {})
{
    // ADocLinks is the only source of Links: the callers leave that place null in the context they
    // build.
    AContext.Links = ADocLinks;
    const TDetailsDialogContext outer = DetailsContext();
    DetailsContext() = AContext;
    // Gives the previous context back on each way out, exceptions included, so a dialog opened
    // from within another one leaves the outer dialog's context intact.
    struct TRestore {
        TDetailsDialogContext Outer;
        ~TRestore() { DetailsContext() = Outer; }
    } restore {outer};
    auto* links = dynamic_cast<db::TClientDataSet*>(ADocLinks);
    const bool linksActive = links && links->Active();
    // A save point is taken only if the links are already open. Links opened during the dialog
    // have none, and a refusal then cancels all their updates instead.
    const int savePoint = linksActive ? links->SavePoint() : 0;
    std::vector<std::pair<db::TField*, Variant>> kept;
    // Values are copied before the window can touch them, and fields the object lacks are skipped.
    // The field pointers are used again after the dialog, so the dataset must keep its fields
    // while it runs.
    for (const char* name : AFields)
        if (db::TField* f = AObject->FindField(QString::fromLatin1(name)))
            kept.emplace_back(f, f->Value());
    TRunDialogRequest r;
    r.FormName = QString::fromLatin1(AForm);
    r.Caption = ACaption;
    r.Reestr = AReestr;
    r.State = AMode;
    r.Flag = AShow; // false: the window is made and initialised, never shown
    r.DataSet = AObject;
    const TRunDialogResult result = MoneyWindows().RunDialog ? MoneyWindows().RunDialog(r) : TRunDialogResult();
    // What the initialisation of a window that is not shown wrote to the object stays; nothing is
    // given back.
    if (!AShow)
        return;
    auto* object = dynamic_cast<db::TClientDataSet*>(AObject);
    // Modified covers the row still being edited, ChangeCount the changes already posted to the
    // log. The count includes changes made before the dialog; the listed fields then simply
    // receive the values they already had.
    const bool changed = AObject->Modified() || (object && object->ChangeCount() > 0);
    // Modes 1 and 7 keep the record as the dialog left it, whatever button closed it.
    if (result.Ok || !changed || AMode == 1 || AMode == 7)
        return;
    if (links) {
        if (linksActive)
            links->SetSavePoint(savePoint);
        else
            links->CancelUpdates();
    }
    // The values are written back as an ordinary edit, with no Post here. Only the listed fields
    // return, so a field the dialog may change has to be in the caller's list.
    EditDataSet(AObject);
    for (auto& [field, value] : kept)
        field->SetValue(value);
}

// A missing or null field counts as no, and the comparison is case sensitive.
bool IsY(db::TDataSet* ADataSet, const char* AField)
{
    db::TField* f = ADataSet->FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() && f->AsString() == QLatin1String("Y");
}

} // namespace

// Takes the history rows whose period holds today and, if AKeyField exists in the history, whose
// key equals AKeyValue. With source values 10 and 5 in two such rows, ASum writes 15, otherwise
// the first row's 10. When no row fits, Null is written, so an old value in the target does not
// survive.
void SetFieldFromActualHistory(db::TDataSet* AMain, db::TDataSet* AHistory, const QString& ATargetField, bool ASum,
    const Variant& AKeyValue, const QString& AKeyField, const QString& ASourceField)
{
    if (IsDataSetEmpty(AMain) || !AMain->FindField(ATargetField) || !AHistory || !AHistory->Active()
        || !AHistory->FindField(QStringLiteral("BegDat")) || !AHistory->FindField(QStringLiteral("EndDat")))
        return;
    Variant value = Variant::Null();
    {
        TKeepPlace keep(AHistory);
        try {
            // Rows hidden by the user's filter count too; the guard puts the filter back before
            // the main record is edited.
            AHistory->SetFiltered(false);
            double sum = 0;
            bool any = false;
            db::TField* key = AKeyField.isEmpty() ? nullptr : AHistory->FindField(AKeyField);
            for (AHistory->First(); !AHistory->Eof(); AHistory->Next()) {
                if (!TodayIn(AHistory) || (key && key->Value() != AKeyValue))
                    continue;
                db::TField& source = AHistory->FieldByName(ASourceField);
                if (!ASum) {
                    value = source.Value();
                    break;
                }
                // Tells "no row today", which gives Null, from rows that add up to 0. A null
                // source adds 0.
                any = true;
                sum += source.IsNull() ? 0.0 : source.AsFloat();
            }
            // Reached only after a full walk: if a row raises an exception, the partial sum is
            // dropped and the target gets Null.
            if (ASum && any)
                value = Variant(sum);
        } catch (const std::exception&) {
            // what was found stands
        }
    }
    EditDataSet(AMain);
    AMain->FieldByName(ATargetField).SetValue(value);
}

// Asks only when there is a link to remove, and only the first button goes on. Number, date and
// DocType are cleared along with the link where the dataset has them; an empty field name skips
// that field.
void ClearDocLink(db::TDataSet* ADataSet, const QString& ADocField, const QString& ANumField, const QString& ADatField)
{
    db::TField* doc = IsDataSetEmpty(ADataSet) ? nullptr : ADataSet->FindField(ADocField);
    if (!doc || doc->IsNull())
        return;
    if (AskButtons(QStringLiteral("Удалить ссылку на документ?"), 2, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2) != 1)
        return;
    try {
        EditDataSet(ADataSet);
        doc->SetValue(Variant::Null());
        for (const QString& name : {ANumField, ADatField, QStringLiteral("DocType")})
            if (db::TField* f = name.isEmpty() ? nullptr : ADataSet->FindField(name))
                f->SetValue(Variant::Null());
    } catch (const EAbort&) {
        // An abort goes on to the caller without a message, while other errors end here in a
        // warning.
        throw;
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Не удалось очистить ссылку на документ!\r\n") + QString::fromUtf8(e.what()));
    }
}

void UpdateDocLinkRows(db::TDataSet* ALinks, int32_t ADocID, const QString& ANDoc, const Variant& ADocType, const Variant& ADDoc)
{
    if (!ALinks)
        return;
    // Only links tied to a master source are opened here. Others that are closed stay closed, and
    // the update below then skips them.
    if (ALinks->MasterSource())
        OpenDataSetIfClosed(ALinks);
    // the link rows show what the server keeps for the document: nothing of the card's to save
    UpdateDocShownInRows(ALinks, "Docs_ID", "NDoc", "DDoc", ADocID, ANDoc, ADDoc, "SpDocType_ID", ADocType);
}

// Writes the document's number, date and optionally type into each row whose ADocField equals
// ADocID. The dataset must be open and in browse state: walking the rows would disturb an edit in
// progress, so in that case nothing is done.
void UpdateDocShownInRows(db::TDataSet* ARows, const char* ADocField, const char* ANumField, const char* ADatField,
    int32_t ADocID, const QString& ANDoc, const Variant& ADDoc, const char* ATypeField, const Variant& ADocType)
{
    db::TField* key = ARows && ARows->Active() ? ARows->FindField(QString::fromLatin1(ADocField)) : nullptr;
    if (!key || ARows->State() != db::dsBrowse)
        return;
    db::TField* num = ARows->FindField(QString::fromLatin1(ANumField));
    db::TField* dat = ARows->FindField(QString::fromLatin1(ADatField));
    db::TField* type = ATypeField ? ARows->FindField(QString::fromLatin1(ATypeField)) : nullptr;
    // Empty values become Null, so clearing a number stores Null and a row already null is not
    // seen as different.
    const Variant n = ANDoc.isEmpty() ? Variant::Null() : Variant(ANDoc), d = ADDoc.IsEmptyOrNull() ? Variant::Null() : ADDoc;
    const Variant t = ADocType.IsEmptyOrNull() ? Variant::Null() : ADocType;
    // A field the dataset lacks never differs, which keeps the null pointer out of both the test
    // and the write below.
    auto differs = [](db::TField* AField, const Variant& AValue) {
        return AField && !((AField->IsNull() && AValue.IsEmptyOrNull()) || (!AField->IsNull() && AField->Value() == AValue));
    };
    auto* cds = dynamic_cast<db::TClientDataSet*>(ARows);
    const bool log = cds && cds->LogChanges();
    TDataSetWalk walk(ARows);
    // With the log off, the posts below are not recorded as changes waiting to be sent to the
    // server.
    if (cds)
        cds->SetLogChanges(false);
    try {
        for (ARows->First(); !ARows->Eof(); ARows->Next()) {
            // Rows that already show these values are not put into edit at all.
            if (key->IsNull() || key->AsInteger() != ADocID || (!differs(num, n) && !differs(dat, d) && !differs(type, t)))
                continue;
            ARows->Edit();
            for (auto [f, v] : {std::pair {num, n}, std::pair {dat, d}, std::pair {type, t}})
                if (differs(f, v)) {
                    // These fields may be read-only to the user, so the flag is lifted for the one
                    // write.
                    const bool readOnly = f->ReadOnly();
                    f->SetReadOnly(false);
                    f->SetValue(v);
                    f->SetReadOnly(readOnly);
                }
            ARows->Post();
        }
    } catch (...) {
        // The half-written row is dropped before logging returns to its former setting, then the
        // error goes on to the caller.
        if (ARows->State() != db::dsBrowse)
            ARows->Cancel();
        if (cds)
            cds->SetLogChanges(log);
        throw;
    }
    if (cds)
        cds->SetLogChanges(log);
}

// Points a copied record at the copy of what its source referred to. If the source holds 12 and
// ACopies has a row with Old_ID 12 and ID 40, the target gets 40. A null or 0 reference, or one
// without a copy, leaves the target alone, and errors are ignored.
void RemapFieldToCopiedID(db::TDataSet* ATarget, db::TDataSet* ASource, db::TDataSet* ACopies, const QString& AField)
{
    try {
        db::TField* to = ATarget ? ATarget->FindField(AField) : nullptr;
        db::TField* from = ASource ? ASource->FindField(AField) : nullptr;
        if (!to || !from || from->IsNull() || from->AsInteger() == 0 || !ACopies || !ACopies->Active())
            return;
        const Variant old = from->Value();
        Variant copyID;
        {
            TKeepPlace keep(ACopies);
            ACopies->SetFiltered(false);
            for (ACopies->First(); !ACopies->Eof(); ACopies->Next())
                if (ACopies->FieldByName(QStringLiteral("Old_ID")).Value() == old) {
                    copyID = ACopies->FieldByName(QStringLiteral("ID")).Value();
                    break;
                }
        }
        // Still unassigned means no row matched; the target is not overwritten with an empty
        // value.
        if (copyID.IsEmpty())
            return;
        EditDataSet(ATarget);
        to->SetValue(copyID);
    } catch (const std::exception&) {
    }
}

// Reads Dat_In of the row ACostRowID, then searches from the last row upwards for the same date
// with ForCost_ID equal to ACostKind. With several such rows the lowest one wins. On success the
// cursor stays there and SprChoice carries its ID; otherwise the former row becomes current again.
bool FindCostRowForDate(db::TDataSet* ACosts, int ACostRowID, int ACostKind)
{
    if (IsDataSetEmpty(ACosts))
        return false;
    const db::TBookmark before = ACosts->GetBookmark();
    ACosts->DisableControls();
    bool found = false;
    try {
        if (ACosts->Locate(QStringLiteral("ID"), Variant(int32_t(ACostRowID)))
            && !ACosts->FieldByName(QStringLiteral("Dat_In")).IsNull()) {
            const Variant dat = ACosts->FieldByName(QStringLiteral("Dat_In")).Value();
            for (ACosts->Last(); !ACosts->Bof(); ACosts->Prior()) {
                db::TField& forCost = ACosts->FieldByName(QStringLiteral("ForCost_ID"));
                const int cost = RowInt(ACosts, "SpCost_ID");
                // Rows passed on the way with no ForCost_ID take it from SpCost_ID when that is 1
                // or 2, before the comparison below. These posts remain even if the search fails;
                // a row that refuses the post is cancelled and passed over.
                if (forCost.IsNull() && (cost == 1 || cost == 2)) {
                    try {
                        EditDataSet(ACosts);
                        forCost.SetAsInteger(cost);
                        ACosts->Post();
                    } catch (const std::exception&) {
                        ACosts->Cancel();
                    }
                }
                if (!forCost.IsNull() && forCost.AsInteger() == ACostKind
                    && ACosts->FieldByName(QStringLiteral("Dat_In")).Value() == dat) {
                    SprChoice().ID = RowInt(ACosts, "ID");
                    SprChoice().Choose = true;
                    found = true;
                    break;
                }
                // The first row has been checked, so the walk ends without another Prior.
                if (ACosts->RecNo() == 1)
                    break;
            }
        }
    } catch (const std::exception&) {
    }
    if (!found && ACosts->BookmarkValid(before))
        ACosts->GotoBookmark(before);
    ACosts->EnableControls();
    return found;
}

// The reference is to the shared context itself, so its content changes when a dialog starts or
// ends; read it while the dialog runs.
const TDetailsDialogContext& CurrentDetailsDialog()
{
    return DetailsContext();
}

void ShowArhFrm(db::TDataSet* AObject, int AReestr, int AMode, bool AShow, db::TDataSet* ADocLinks, int AInitDocID,
    db::TDataSet* ADocs, ICard* ACard)
{
    if (IsDataSetEmpty(AObject))
        return;
    // the questions are for a user about to see the window, not for the data read again
    if (AShow && RowIsNull(AObject, "EndDat") && ReadConstValue(QStringLiteral("WithBuh")) == QLatin1String("Y")) {
        const QStringList buttons {QStringLiteral("Продолжить"), QStringLiteral("Отмена")};
        // Each refusal returns before the window is made, so nothing has to be undone. An object
        // with both flags gets both questions, one after the other.
        if (IsY(AObject, "InKazna")
            && AskButtons(
                   QStringLiteral("Объект находится в казне.\r\nПеред сдачей объекта в архив требуется исключение из казны."), 2,
                   buttons, 2)
                != 1)
            return;
        if (IsY(AObject, "InZabalans")
            && AskButtons(
                   QStringLiteral("Объект состоит на забалансовом учете.\r\nПеред сдачей объекта в архив требуется снятие с "
                                  "забалансового учета."),
                   2, buttons, 2)
                != 1)
            return;
    }
    ShowDetailsDialog("TArhFrm", QStringLiteral("Сведения об исключении"), AObject, AReestr, AMode, AShow, ADocLinks,
        {"EndDat", "DocsOut_ID", "NDocOut", "DDocOut", "SpArhReason_ID", "SpState_ID"}, {nullptr, AInitDocID, ADocs, ACard});
}

// Like ShowArhFrm, but without questions beforehand and with the fields of the inclusion as those
// given back on refusal.
void ShowCreateFrm(db::TDataSet* AObject, int AReestr, int AMode, bool AShow, db::TDataSet* ADocLinks, int AInitDocID,
    db::TDataSet* ADocs, ICard* ACard)
{
    if (IsDataSetEmpty(AObject))
        return;
    ShowDetailsDialog("TCreateFrm", QStringLiteral("Сведения о включении"), AObject, AReestr, AMode, AShow, ADocLinks,
        {"BegDat", "DocsIn_ID", "NDocIn", "DDocIn", "SpCreateReason_ID", "SpState_ID"}, {nullptr, AInitDocID, ADocs, ACard});
}

// Always shown and without document links, so a refusal gives back SpBase_ID alone.
void ShowBaseFrm(db::TDataSet* AObject, int AReestr, int AMode)
{
    if (!AObject || !AObject->FindField(QStringLiteral("SpBase_ID")))
        return;
    ShowDetailsDialog("TBaseFrm", QStringLiteral("Изменение принадлежности объекта к базе данных"), AObject, AReestr, AMode, true,
        nullptr, {"SpBase_ID"});
}

// An explicit master source wins; failing that, a nested client dataset answers with the dataset
// that owns its DataSetField. Null means there is no master.
db::TDataSet* GetMasterDataSet(db::TDataSet* ADataSet)
{
    if (!ADataSet)
        return nullptr;
    if (db::TDataSource* s = ADataSet->MasterSource(); s && s->DataSet())
        return s->DataSet();
    if (auto* cds = dynamic_cast<db::TClientDataSet*>(ADataSet); cds && cds->DataSetField())
        return cds->DataSetField()->DataSet();
    return nullptr;
}

bool HasMasterDataSet(db::TDataSet* ADataSet)
{
    return GetMasterDataSet(ADataSet) != nullptr;
}

bool MasterHasPartsName(db::TDataSet* ADataSet)
{
    return MasterHas(ADataSet, "SpPartsName_ID");
}

bool MasterHasOwnerType(db::TDataSet* ADataSet)
{
    return MasterHas(ADataSet, "SpOwnerType_ID");
}

bool HasPartsOrPomType(db::TDataSet* ADataSet)
{
    return ADataSet
        && (ADataSet->FindField(QStringLiteral("SpPartsName_ID")) || ADataSet->FindField(QStringLiteral("SpPomType_ID")));
}

// The master's fields decide, SpPartsName_ID first. A parts master leads to the open parts form's
// dataset, or to that dataset's own form dataset if it has IsOsn. A master with SpOwnerType_ID
// gives ADefault, and one with neither field gives its form dataset.
db::TDataSet* GetKoefOwnerDataSet(db::TDataSet* ADefault, db::TDataSet* ADetail)
{
    db::TDataSet* master = GetMasterDataSet(ADetail);
    if (!master)
        return ADefault;
    const TOpenCards& cards = OpenCards();
    // Falls back to ADefault when the callback is not set or finds nothing.
    const auto formCDSOf = [&](db::TDataSet* ADataSet) {
        db::TDataSet* owner = ADataSet && cards.FormCDSOf ? cards.FormCDSOf(ADataSet) : nullptr;
        return owner ? owner : ADefault;
    };
    if (master->FindField(QStringLiteral("SpPartsName_ID"))) {
        db::TDataSet* parts = cards.PartsFormCDS ? cards.PartsFormCDS() : nullptr;
        if (!parts)
            return ADefault;
        return parts->FindField(QStringLiteral("IsOsn")) ? formCDSOf(parts) : parts;
    }
    if (!master->FindField(QStringLiteral("SpOwnerType_ID")))
        return formCDSOf(master);
    return ADefault;
}

// Returns the ID of the row that ends last. A row without EndDat is open-ended and wins at once;
// between ends in 2020 and 2022 the second wins, and on equal ends the earlier row stays. The
// dataset's filter remains in force, and an empty dataset gives Null.
Variant GetLatestPeriodRowID(db::TDataSet* ADataSet)
{
    if (IsDataSetEmpty(ADataSet))
        return Variant::Null();
    TKeepPlace keep(ADataSet);
    Variant latest = Variant::Null();
    double latestEnd = 0;
    for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next()) {
        db::TField& end = ADataSet->FieldByName(QStringLiteral("EndDat"));
        if (end.IsNull())
            return ADataSet->FieldByName(QStringLiteral("ID")).Value();
        if (latest.IsNull() || end.AsDateTime().Value() > latestEnd) {
            latest = ADataSet->FieldByName(QStringLiteral("ID")).Value();
            latestEnd = end.AsDateTime().Value();
        }
    }
    return latest;
}

// The server's answer is not looked at: true means only that the call raised no exception. The
// same holds for the two functions below.
bool ServerChangeLand(int AAppartID, int ALandID, bool AForDel)
{
    Services().AppServer().Call(QStringLiteral("ChangeLand"), int32_t(AAppartID), int32_t(ALandID), int32_t(AForDel ? 1 : 0));
    return true;
}

bool ServerChangeBuild(int AAppartID, int ABuildID)
{
    Services().AppServer().Call(QStringLiteral("ChangeBuild"), int32_t(AAppartID), int32_t(ABuildID));
    return true;
}

bool ServerChangeAppartObj(int AAppartID, int AObjID)
{
    Services().AppServer().Call(QStringLiteral("ChangeAppartObj"), int32_t(AAppartID), int32_t(AObjID));
    return true;
}

int GetObjReestrIDFromServer(int AObjID)
{
    return Services().AppServer().Call(QStringLiteral("GetObjReestrID"), int32_t(AObjID)).AsInteger();
}

} // namespace ormel::client::services
