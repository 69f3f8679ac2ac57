/*
 * Ties the common address rules to one address page: it keeps the main-address record in step with
 * the row whose SpAdrType_ID is 0 and passes the remaining questions to the page. OpenMainAddress
 * comes first, once the rows are open, because it sets the pointer the other record methods read;
 * while that pointer is null they do nothing or answer 0. The free functions copy a record back
 * into a row and ask before addresses are replaced.
 */
#include "client/details/addresses/AddressPageWindow.h"

#include "client/details/attributes/TimeSlicedForm.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"
#include "ui/OrmelCardForm.h"

namespace ormel::client::details {

// The row must already accept edits, as nothing here starts them. Empty values are written as
// Null, so an empty Litera clears the column, and columns the row lacks are skipped. The record's
// ID is not copied.
void PutAdrRec(db::TDataSet& ARow, const services::TAdrRec& AAdr, bool AAllLevels)
{
    auto put = [&](const char* AField, const Variant& AValue) {
        if (db::TField* f = ARow.FindField(QString::fromLatin1(AField)))
            f->SetValue(AValue.IsEmptyOrNull() ? Variant::Null() : AValue);
    };
    put("SpAdrType_ID", AAdr.AdrType);
    put("PostIndex", AAdr.PostIndex);
    put("SpArea_ID", AAdr.Area);
    put("SpGorod_ID", AAdr.Gorod);
    put("SpNP_ID", AAdr.NP);
    put("SpRai_ID", AAdr.Rai);
    put("SpStreet_ID", AAdr.Street);
    put("Dom", AAdr.Dom);
    put("Litera", AAdr.Litera);
    put("Korpus", AAdr.Korpus);
    put("Kv", AAdr.Kv);
    put("AdrOther", AAdr.AdrOther);
    if (AAllLevels) {
        put("SpAreaRegion_ID", AAdr.RegionID);
        put("SpAreaRaion_ID", AAdr.RaionID);
        put("SpAreaSelsovet_ID", AAdr.SelsovetID);
        put("SpPlanStruct_ID", AAdr.PlanStructID);
    }
}

bool MayReplaceAddresses(
    db::TDataSet* ARows, int AObjectID, bool AWithMessage, const QString& ANoObject, const QString& AQuestion)
{
    // This warning appears whatever AWithMessage says, since without an object there is nothing to
    // take addresses from.
    if (AObjectID == 0) {
        services::ShowWarning(ANoObject);
        return false;
    }
    if (!AWithMessage || !ARows || !ARows->Active() || ARows->IsEmpty())
        return true;
    return services::AskButtons(AQuestion, ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1) == 1;
}

// FOsnAdr refers to the page's pointer itself, not to a copy, so that pointer must outlive this
// object and may still be null here.
TAddressPageWindow::TAddressPageWindow(TTimeSlicedForm& AForm, services::TAdrRec* const& AOsnAdr, bool AAllLevels)
    : F(AForm)
    , FOsnAdr(AOsnAdr)
    , FAllLevels(AAllLevels)
{
}

// Defined here because the header only forward-declares TAdrRec, and deleting FOwnAdr needs the
// complete type.
TAddressPageWindow::~TAddressPageWindow() = default;

void TAddressPageWindow::OpenMainAddress(ui::TOrmelCustomCardForm* ACard, db::TDataSet& ARows, services::TAdrRec*& AOsnAdr)
{
    // The card's record is shared and stays the card's property; FOwnAdr is created once and
    // reused on later openings.
    if (ACard && ACard->OsnAdrInfo)
        AOsnAdr = static_cast<services::TAdrRec*>(ACard->OsnAdrInfo);
    else {
        if (!FOwnAdr)
            FOwnAdr = std::make_unique<services::TAdrRec>();
        AOsnAdr = FOwnAdr.get();
    }
    // Cleared before the search, so a page without a main address row does not keep the previous
    // object's address.
    AOsnAdr->Clear();
    if (ARows.Locate(QStringLiteral("SpAdrType_ID"), Variant(int32_t(0))))
        TakeMainAddress(ARows);
    ARows.First();
    AOsnAdr->IsChanged = false;
}

bool TAddressPageWindow::Visible() const
{
    return F.Visible();
}

bool TAddressPageWindow::IsEvent() const
{
    return F.IsEvent();
}

bool TAddressPageWindow::Flag(const QString& AName) const
{
    return F.Flag(AName);
}

void TAddressPageWindow::FocusEditor(const QString& AName)
{
    F.FocusEditor(AName);
}

void TAddressPageWindow::RefreshCommands(const QString& AName)
{
    F.RefreshCommands(AName);
}

Variant TAddressPageWindow::Value(const QString& AName) const
{
    return F.Value(AName);
}

db::TDataSet* TAddressPageWindow::DataSet(const QString& AName)
{
    return F.DataSet(AName);
}

bool TAddressPageWindow::EditorReadOnly(const QString& AName) const
{
    return F.EditorReadOnly(AName);
}

int32_t TAddressPageWindow::MainAddressID() const
{
    return FOsnAdr ? FOsnAdr->ID : 0;
}

// Needs an ID column, while other missing columns give empty values. Without FAllLevels the area,
// settlement and deeper levels keep what the record held before.
void TAddressPageWindow::TakeMainAddress(const db::TDataSet& ARow)
{
    if (!FOsnAdr)
        return;
    auto v = [&](const char* AField) {
        const db::TField* f = ARow.FindField(QString::fromLatin1(AField));
        return f && !f->IsNull() ? f->Value() : Variant();
    };
    services::TAdrRec& r = *FOsnAdr;
    r.ID = ARow.FieldByName(QStringLiteral("ID")).AsInteger();
    r.AdrType = v("SpAdrType_ID");
    if (FAllLevels) {
        r.Area = v("SpArea_ID");
        r.NP = v("SpNP_ID");
    }
    r.Gorod = v("SpGorod_ID");
    r.Rai = v("SpRai_ID");
    r.Street = v("SpStreet_ID");
    r.PostIndex = v("PostIndex");
    r.Dom = v("Dom");
    r.Kv = v("Kv");
    r.Litera = v("Litera");
    r.Korpus = v("Korpus");
    r.AdrOther = v("AdrOther");
    if (FAllLevels) {
        r.RegionID = v("SpAreaRegion_ID");
        r.RaionID = v("SpAreaRaion_ID");
        r.SelsovetID = v("SpAreaSelsovet_ID");
        r.PlanStructID = v("SpPlanStruct_ID");
    }
}

void TAddressPageWindow::ClearMainAddress()
{
    if (FOsnAdr)
        FOsnAdr->ID = 0;
}

void TAddressPageWindow::MainAddressChanged()
{
    if (FOsnAdr)
        FOsnAdr->IsChanged = true;
}

} // namespace ormel::client::details
