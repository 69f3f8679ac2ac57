/*
 * Maps the two kinds to the subject type, subject and flag field that stand for them, and tests
 * dataset rows against those values. The tests read fields through FieldOf and IntField, so a
 * missing dataset, field or value counts as 0 or as no match. The costs part opens the costs
 * window for a treasury row: ChooseKaznaCost takes the chosen ID from the shared SprChoice record
 * and passes it to ApplyKaznaCost, which copies the value and its pair into the row. TakeCost also
 * marks the cost with the row's ID, and ShowKaznaCostFrm later filters on that mark.
 */
#include "client/details/owners/KaznaKinds.h"

#include "client/details/costs/CostForm.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/ChoiceCopies.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "db/DataSet.h"
#include "shared/CommonUnit.h"

#include <cmath>

namespace ormel::client::details {

namespace {

// Returns a field only when it holds a value, so callers can't tell a null field from an absent
// one and need no separate null test.
const db::TField* FieldOf(const db::TDataSet* ADataSet, const char* AName)
{
    if (!ADataSet || !ADataSet->Active() || ADataSet->IsEmpty())
        return nullptr;
    const db::TField* f = ADataSet->FindField(QString::fromLatin1(AName));
    return f && !f->IsNull() ? f : nullptr;
}

// Gives 0 for no value, so 0 works as "none" in the comparisons below and can't be told from a
// stored 0.
int IntField(const db::TDataSet* ADataSet, const char* AName)
{
    const db::TField* f = FieldOf(ADataSet, AName);
    return f ? f->AsInteger() : 0;
}

int KaznaID()
{
    return services::SystemConsts().Kazna_ID;
}

// The value of the other kind on the same date, found from the last row back; rows met on the way get their
// balance or residual mark from their kind when they have none.
int FindPairedCost(db::TDataSet& ACosts, int AForCost, double ADay)
{
    // The loop steps back once more after a match, so the cursor isn't left on the found row:
    // callers must locate the returned ID. 0 means no pair.
    int found = 0;
    for (ACosts.Last(); !ACosts.Bof() && found == 0; ACosts.Prior()) {
        const int kind = IntField(&ACosts, "SpCost_ID");
        if (IntField(&ACosts, "ForCost_ID") == 0 && (kind == 1 || kind == 2)) {
            ACosts.Edit();
            ACosts.FieldByName(QStringLiteral("ForCost_ID")).SetAsInteger(kind);
            ACosts.Post();
        }
        // Days are compared without the time: 45000.75 matches a day of 45000. A cost with no date
        // never matches.
        const db::TField* dat = FieldOf(&ACosts, "Dat_In");
        if (IntField(&ACosts, "ForCost_ID") == AForCost && dat && std::floor(dat->AsDateTime().Value()) == ADay)
            found = IntField(&ACosts, "ID");
        if (ACosts.Bof())
            break;
    }
    return found;
}

// Copies the current cost into the treasury row, which must already be in edit or insert state.
// The ID field has to exist; the sum and date fields are skipped when the row lacks them.
void TakeCost(db::TDataSet& ACosts, db::TDataSet& AKazna, const char* AIDField, const char* ASumField, const char* ADatField)
{
    AKazna.FieldByName(QString::fromLatin1(AIDField)).SetValue(ACosts.FieldByName(QStringLiteral("ID")).Value());
    if (db::TField* s = AKazna.FindField(QString::fromLatin1(ASumField)))
        s->SetValue(ACosts.FieldByName(QStringLiteral("Summa")).Value());
    if (ADatField)
        if (db::TField* d = AKazna.FindField(QString::fromLatin1(ADatField)))
            d->SetValue(ACosts.FieldByName(QStringLiteral("Dat_In")).Value());
    // The link back from the cost to the period; ShowKaznaCostFrm finds a period's costs by it.
    ACosts.Edit();
    ACosts.FieldByName(QStringLiteral("Kazna_ID")).SetValue(AKazna.FieldByName(QStringLiteral("ID")).Value());
    ACosts.Post();
}

} // namespace

// The treasury shares type 1 with ordinary balance holders, so the type alone doesn't identify it;
// the subject must be compared too.
int KaznaOwnerTypeOfKind(TKaznaZabalansKind AKind)
{
    return AKind == kzKazna ? 1 : -2;
}

int KaznaOwnerOfKind(TKaznaZabalansKind AKind)
{
    return AKind == kzKazna ? KaznaID() : -2;
}

// The treasury's name can be configured; the built-in word serves when the setting is empty.
QString KaznaKindCaption(TKaznaZabalansKind AKind)
{
    if (AKind == kzZabalans)
        return QStringLiteral("Забаланс");
    const QString name = services::SystemConsts().KaznaName;
    return name.isEmpty() ? QStringLiteral("Казна") : name;
}

QString KaznaFlagFieldName(TKaznaZabalansKind AKind)
{
    return AKind == kzKazna ? QStringLiteral("InKazna") : QStringLiteral("InZabalans");
}

// The FieldOf test keeps a null subject, read as 0 by IntField, from matching a Kazna_ID of 0. A
// Kazna_ID of -1 matches no row.
bool IsMunicipalOwnerRow(const db::TDataSet* ADataSet)
{
    return FieldOf(ADataSet, "SpOwner_ID") && IntField(ADataSet, "SpOwner_ID") == KaznaID() && KaznaID() != -1
        && IntField(ADataSet, "SpOwnerType_ID") == 1;
}

// Tests for the pair -2/-2, which is what the two mapping functions return for kzZabalans; the
// municipal subject is tested by IsMunicipalOwnerRow.
bool IsKaznaOwnerRow(const db::TDataSet* ADataSet)
{
    return IntField(ADataSet, "SpOwner_ID") == -2 && IntField(ADataSet, "SpOwnerType_ID") == -2;
}

bool IsActiveObjectRow(const db::TDataSet* ADataSet)
{
    const int state = IntField(ADataSet, "SpState_ID");
    return state == 2 || state == 21;
}

// Anything but an exact "Y" becomes an empty string, so callers see "Y" or nothing, never "N".
QString GetKaznaFlagValue(const db::TDataSet* ADataSet, TKaznaZabalansKind AKind)
{
    const QString name = KaznaFlagFieldName(AKind);
    const db::TField* f = FieldOf(ADataSet, name.toLatin1().constData());
    return f && f->AsString() == QLatin1String("Y") ? QStringLiteral("Y") : QString();
}

QString GetInKaznaText(const db::TDataSet* ADataSet)
{
    return GetKaznaFlagValue(ADataSet, kzKazna);
}

QString GetInZabalansText(const db::TDataSet* ADataSet)
{
    return GetKaznaFlagValue(ADataSet, kzZabalans);
}

bool IsInKazna(const db::TDataSet* ADataSet)
{
    return GetInKaznaText(ADataSet) == QLatin1String("Y");
}

bool IsInZabalans(const db::TDataSet* ADataSet)
{
    return GetInZabalansText(ADataSet) == QLatin1String("Y");
}

bool IsKaznaKindOwner(db::TDataSet* AOwners, TKaznaZabalansKind AKind)
{
    try {
        if (!AOwners || !AOwners->Active() || AOwners->IsEmpty())
            return false;
        // the first row of the type valid today; a linked row (the main object's, shown with the premises) is another
        // object's holder
        const int type = KaznaOwnerTypeOfKind(AKind);
        services::TDataSetWalk walk(AOwners);
        for (AOwners->First(); !AOwners->Eof(); AOwners->Next()) {
            if (IntField(AOwners, "SpOwnerType_ID") != type || IntField(AOwners, "Linked") != 0)
                continue;
            auto value = [&](const char* AName) {
                const db::TField* f = FieldOf(AOwners, AName);
                return f ? f->Value() : Variant::Null();
            };
            // The first row valid today decides. If it belongs to subject 500 the answer is false,
            // even when a later valid row holds the kind's subject.
            if (DateInPeriod(Variant(TDateTime::Today()), value("BegDat"), value("EndDat")))
                return IntField(AOwners, "SpOwner_ID") == KaznaOwnerOfKind(AKind);
        }
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

// Asks the database, so rows edited but not yet saved don't count, while IsKaznaKindOwner reads
// the rows in memory. A failed query also answers false.
bool HasCurrentMunicipalOwner(const db::TDataSet* AObject)
{
    const db::TField* id = FieldOf(AObject, "ID");
    if (!id)
        return false;
    try {
        return services::GetSQLInt(QStringLiteral("select core.HasCurrentMunicipalOwner(:ID, :Kazna)"),
                   {{QStringLiteral("ID"), Variant(int32_t(id->AsInteger()))},
                       {QStringLiteral("Kazna"), Variant(int32_t(KaznaID()))}})
            == 1;
    } catch (const std::exception&) {
        return false;
    }
}

// The Locate in the first test puts the cursor on the chosen cost, which TakeCost then reads. For
// mode 11 and a balance cost 10, the row gets BalIn_ID 10 with its sum and date, then OstIn_ID and
// its sum from a residual cost of the same day. The row is left in edit state for the caller to
// post.
bool ApplyKaznaCost(db::TDataSet* ACostCDS, db::TDataSet* AKaznaRowCDS, int ACostID, int AKaznaMode, TKaznaZabalansKind AKind)
{
    if (!ACostCDS || !AKaznaRowCDS || !ACostCDS->Locate(QStringLiteral("ID"), Variant(int32_t(ACostID))))
        return false;
    // The explicit mark wins; without it the cost's own kind is used, and values other than 1 and
    // 2 are refused.
    const int forCost
        = IntField(ACostCDS, "ForCost_ID") != 0 ? IntField(ACostCDS, "ForCost_ID") : IntField(ACostCDS, "SpCost_ID");
    if (forCost != 1 && forCost != 2) {
        services::ShowWarning(QStringLiteral("Тип стоимости не определен.\r\nОперация не выполнена"));
        return false;
    }
    const bool in = AKaznaMode == 11;
    const double day
        = FieldOf(ACostCDS, "Dat_In") ? std::floor(ACostCDS->FieldByName(QStringLiteral("Dat_In")).AsDateTime().Value()) : 0;
    const char* balID = in ? "BalIn_ID" : "BalOut_ID";
    const char* balSum = in ? "BalInSum" : "BalOutSum";
    const char* balDat = in ? "BalInDat" : "BalOutDat";
    const char* ostID = in ? "OstIn_ID" : "OstOut_ID";
    const char* ostSum = in ? "OstInSum" : "OstOutSum";
    if (AKaznaRowCDS->State() != db::dsEdit && AKaznaRowCDS->State() != db::dsInsert)
        AKaznaRowCDS->Edit();
    ACostCDS->DisableControls();
    // The destructor turns the controls back on even if a field assignment throws.
    struct TBack {
        db::TDataSet* D;
        ~TBack() { D->EnableControls(); }
    } back {ACostCDS};
    // off the balance there is no residual value: only the balance value of the same date is taken
    if (forCost == 1) {
        TakeCost(*ACostCDS, *AKaznaRowCDS, balID, balSum, balDat);
        if (AKind != kzZabalans)
            if (const int pair = FindPairedCost(*ACostCDS, 2, day);
                pair && ACostCDS->Locate(QStringLiteral("ID"), Variant(int32_t(pair))))
                TakeCost(*ACostCDS, *AKaznaRowCDS, ostID, ostSum, nullptr);
    } else {
        if (AKind != kzZabalans)
            TakeCost(*ACostCDS, *AKaznaRowCDS, ostID, ostSum, nullptr);
        if (const int pair = FindPairedCost(*ACostCDS, 1, day);
            pair && ACostCDS->Locate(QStringLiteral("ID"), Variant(int32_t(pair))))
            TakeCost(*ACostCDS, *AKaznaRowCDS, balID, balSum, nullptr);
    }
    // The search for the pair moved the cursor, so it is put back on the chosen cost.
    ACostCDS->Locate(QStringLiteral("ID"), Variant(int32_t(ACostID)));
    return true;
}

int ChooseKaznaCost(db::TDataSet* AObjCDS, db::TDataSet* ACostCDS, db::TDataSet* AKaznaRowCDS, bool AEditable, int AInitDocID,
    int ACostID, int AForSpCost_ID, int AReestr, int AKaznaMode, TKaznaZabalansKind AKind, db::TDataSet* ADocCDS)
{
    if (!ACostCDS || !ADocCDS || !AObjCDS || !AObjCDS->Active() || AObjCDS->IsEmpty())
        return 0;
    // The choice record is shared between choosers; without this reset an earlier choice could be
    // taken for one made in this window.
    services::SprChoice().Choose = false;
    const bool in = AKaznaMode == 11;
    // Without a given cost the window starts at the one already stored in the row for this side
    // and value.
    int costID = ACostID;
    if (costID == 0)
        costID = IntField(AKaznaRowCDS, AForSpCost_ID == 2 ? (in ? "OstIn_ID" : "OstOut_ID") : (in ? "BalIn_ID" : "BalOut_ID"));
    int docID = AInitDocID;
    if (docID == 0)
        docID = in ? (AKaznaRowCDS && AKaznaRowCDS->FindField(QStringLiteral("DocsIn_ID")) ? IntField(AKaznaRowCDS, "DocsIn_ID")
                                                                                           : IntField(AKaznaRowCDS, "Docs_ID"))
                   : IntField(AKaznaRowCDS, "DocsOut_ID");
    T_CostFrm form;
    TTimeSlicedInit init;
    init.CDS = AObjCDS;
    init.Rows = ACostCDS;
    init.InFormDisplay = false;
    init.Mode = AEditable ? 2 : 1;
    init.Reestr = AReestr;
    init.Docs = ADocCDS;
    init.InitDocID = docID;
    form.InitKazna(init, AKaznaRowCDS, AKaznaMode, AForSpCost_ID);
    if (costID != 0)
        ACostCDS->Locate(QStringLiteral("ID"), Variant(int32_t(costID)));
    // The choice counts when the window was accepted, the row may be edited and a row was really
    // picked; otherwise the treasury row stays as it is.
    if (form.exec() != QDialog::Accepted || !AEditable || !services::SprChoice().Choose)
        return 0;
    const int chosen = services::SprChoice().ID;
    try {
        return ApplyKaznaCost(ACostCDS, AKaznaRowCDS, chosen, AKaznaMode, AKind) ? chosen : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

int ShowKaznaCostFrm(db::TDataSet* AObjCDS, db::TDataSet* ACostCDS, db::TDataSet* AKaznaRowCDS, int AInitDocID, int AReestr,
    int AEditMode, db::TDataSet* ADocCDS)
{
    if (!ACostCDS || !ADocCDS || !AObjCDS || !AObjCDS->Active() || AObjCDS->IsEmpty() || !AKaznaRowCDS || !AKaznaRowCDS->Active()
        || AKaznaRowCDS->IsEmpty())
        return 0;
    // Replaces whatever filter the caller had on the costs; it is cleared below, not restored.
    ACostCDS->SetFilter(QStringLiteral("Kazna_ID=") + QString::number(IntField(AKaznaRowCDS, "ID")));
    ACostCDS->SetFiltered(true);
    {
        // The inner block destroys the window before the filter is lifted, so it never shows the
        // costs of other periods.
        T_CostFrm form;
        TTimeSlicedInit init;
        init.CDS = AObjCDS;
        init.Rows = ACostCDS;
        init.InFormDisplay = false;
        init.Mode = AEditMode;
        init.Reestr = AReestr;
        init.Docs = ADocCDS;
        init.InitDocID = AInitDocID;
        form.InitKazna(init, AKaznaRowCDS, 2, 0);
        form.exec();
    }
    ACostCDS->SetFiltered(false);
    ACostCDS->SetFilter(QString());
    return 0;
}

} // namespace ormel::client::details
