// How the contract objects form puts an object into a row: the register list chosen from, the questions
// and refusals for pledged, emergency, uninhabitable and special-fund objects, the details of a replaced
// object and the default share of a new one.
#include "client/leases/ArDetailForms.h"

#include "client/forms/FieldValues.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/LArCardForm.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/data/ChoiceCopies.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"

#include <QPushButton>
#include <algorithm>

namespace ormel::client::leases {

namespace {

using forms::IntOf;

// A data set without the named field is left as it is, so IsSMBusiness, Descript and LastAccess
// can be written without first asking whether the row has them.
void Write(db::TDataSet* ADataSet, const char* AField, const Variant& AValue)
{
    if (db::TField* f = ADataSet->FindField(QString::fromLatin1(AField)))
        f->SetValue(AValue);
}

bool In(int AValue, std::initializer_list<int> AList)
{
    return std::find(AList.begin(), AList.end(), AValue) != AList.end();
}

QString Code(int AID)
{
    return QStringLiteral("Объект с кодом ") + QString::number(AID);
}

// What the checks decide about one chosen object: Keep goes on to the next check and finally into
// a row, Skip passes to the next chosen object, Stop leaves the loop. Rows filled before a Stop
// stay in the contract.
enum class TAnswer { Keep, Skip, Stop };

// "Да" keeps, "Нет" skips, closing the question skips and ends the choice.
TAnswer AskInclude(const QString& AText, bool ADefaultYes)
{
    // Buttons are counted from 1 in list order, so the last argument makes "Да" (1) or "Нет" (2)
    // the default.
    const int a = ui::MessageDlgButtons(AText + QStringLiteral("\r\n\r\nВсе равно включить его в договор?"), ui::miWarning,
        {QStringLiteral("Да"), QStringLiteral("Нет")}, ADefaultYes ? 1 : 2);
    return a == 1 ? TAnswer::Keep : a == 2 ? TAnswer::Skip : TAnswer::Stop;
}

// The object is not taken; anything but the button ends the choice.
TAnswer Refuse(const QString& AText, int AIcon, const QStringList& AButtons, int ADefault)
{
    // Keep is not a possible result here. With "Продолжить" and "Отмена", button 1 passes over
    // this object and goes on with the rest, while button 2 or closing the window ends the choice.
    return ui::MessageDlgButtons(AText, AIcon, AButtons, ADefault) == 1 ? TAnswer::Skip : TAnswer::Stop;
}

// The ready filter of the premises list for a row added after a premises of a building.
void BuildingFilter(const Variant& AObj, QString& AWhere, QString& AFilter)
{
    // On this and the other early returns both strings come back empty, and the list opens
    // unfiltered.
    if (AObj.IsEmptyOrNull())
        return;
    const int id = AObj.AsInteger();
    int reestr = 0;
    // The filter is just a convenience: when the register can't be read, the choice goes on
    // without it instead of failing.
    try {
        reestr = services::GetSQLValue(QStringLiteral("select SpReestr_ID from Appart where ID = %1").arg(id)).AsInteger();
    } catch (const EOrmelError&) {
        return;
    }
    QString where;
    // Register 1 finds the neighbours by a common Obj_ID, register 21 by a common MainObj_ID;
    // other registers get no filter. The premises itself is excluded, since it was the one added
    // before.
    if (reestr == 1) {
        where = QStringLiteral("M.ID <> %1 and M.Obj_ID = (select Obj_ID from Appart where ID = %1)").arg(id);
        AFilter = QStringLiteral("Квартиры здания");
    } else if (reestr == 21) {
        where = QStringLiteral("M.ID <> %1 and M.MainObj_ID = (select MainObj_ID from Appart where ID = %1)").arg(id);
        AFilter = QStringLiteral("Квартиры и комнаты здания");
    } else
        return;
    // A trial query with the same condition: with no other premises in the building the filtered
    // list would open empty, so the filter is dropped. AFilter is already set here and has to be
    // cleared on both exits; AWhere is written last, so the two are either both filled or both
    // empty.
    try {
        if (services::GetSQLValue(QStringLiteral("select M.ID from Appart M where ") + where).IsEmptyOrNull()) {
            AFilter.clear();
            return;
        }
    } catch (const EOrmelError&) {
        AFilter.clear();
        return;
    }
    AWhere = where;
}

// Whether the register is in the register-tree item; a program without the item has none in it.
bool InItem(int AReestr, const char* AWorkName)
{
    try {
        return services::IsReestrInItem(AReestr, QString::fromLatin1(AWorkName));
    } catch (const EOrmelError&) {
        return false;
    }
}

// The register-tree item of the first work name the program has.
const services::TReestrMenuItem* ItemOf(std::initializer_list<const char*> AWorkNames)
{
    // The order of the names is the order of preference. A name that throws and a name that gives
    // null are treated alike, and the next one is tried; null comes back when none fits.
    for (const char* name : AWorkNames)
        try {
            if (const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QString::fromLatin1(name)))
                return item;
        } catch (const EOrmelError&) {
            // the next name
        }
    return nullptr;
}

// What the list handed back: every row chosen for a row without object, else the one current record.
std::vector<services::tSprCommonRecord> ChosenRecords(int AFormer)
{
    // The result is a copy on purpose: the loops that walk it overwrite SprChoice() with the
    // record in hand, and clear SprChoiceRecords() at the end.
    std::vector<services::tSprCommonRecord> chosen;
    if (AFormer == 0)
        for (const services::tSprCommonRecord& r : services::SprChoiceRecords())
            if (r.ID != 0)
                chosen.push_back(r);
    // Reached for a row that already has an object, and also when the list filled in no records
    // with a nonzero ID: then the single current record counts as the choice.
    if (chosen.empty())
        chosen.push_back(services::SprChoice());
    return chosen;
}

} // namespace

// Picks the list to open. A row with an object is judged by that object's own register, with
// IsLandObject deciding when the register is 0. An empty row is judged by the card: its register,
// or a kind field other than SpLArDogType_ID, leads to the premises list, otherwise to the land
// list.
void T_ArObjFrm::ObjBtnClick()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || !CardFrm)
        return;
    const int obj = IntOf(CDS_, "Obj_ID");
    bool premises;
    if (obj != 0)
        premises = InItem(IntOf(CDS_, "SpReestr_ID"), "sAppartTable") || (IntOf(CDS_, "SpReestr_ID") == 0 && !IsLandObject());
    else
        premises = InItem(CardFrm->Reestr(), "sArendaTable")
            || QLatin1String(CardFrm->Table().KindField) != QLatin1String("SpLArDogType_ID");
    if (premises)
        ChooseAppartObj();
    else
        ChooseLandObj();
}

// Opens the list, then takes the chosen objects one by one through the pledge, emergency,
// uninhabitable and special-fund checks and writes those kept into rows. The checks look at the
// card's register and contract state, so the same object can be refused on one card and merely
// asked about on another.
void T_ArObjFrm::ChooseAppartObj()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || !CardFrm)
        return;
    const int former = IntOf(CDS_, "Obj_ID");
    const int reestr = CardFrm->Reestr();
    // The kind field's name depends on the card's table, so it is taken from there.
    const int kind = IntOf(CDS, CardFrm->Table().KindField);
    const char* list = "sAppartTable";
    // IsWithFrom wins over the kind. Otherwise the kind matters just for an empty row: kind 138
    // gives sDvig there, while a row that already has an object falls back to sAppartTable.
    if (CardFrm->IsWithFrom || (former == 0 && In(kind, {131, 132, 159, 161})))
        list = "sGFond"; // the housing fund
    else if (former == 0 && kind == 166)
        list = "sReclama"; // advertising structures
    else if (former == 0 && In(kind, {138, 139, 160, 188}))
        list = "sDvig"; // movable property
    QString where, filter;
    if (former == 0)
        BuildingFilter(ObjBeforeAdd.ID != 0 ? Variant(int32_t(ObjBeforeAdd.ID)) : Variant(), where, filter);
    // In modes 1 and 7 the list may still be opened to look at, but the method returns after it
    // and writes nothing.
    const bool choose = FMode != 1 && FMode != 7;
    // The choice is shared between forms, so it is reset before the list opens; a record left by
    // an earlier choice would otherwise pass for a new one when the user picks nothing.
    services::SprChoice().Choose = false;
    services::SprChoiceRecords().clear();
    if (!services::ShowAppartSpis(ItemOf({list, "sAppartTable", "sAppart"}), former, choose, where, filter) || !choose
        || !services::SprChoice().Choose) {
        services::SprChoiceRecords().clear();
        return;
    }
    const std::vector<services::tSprCommonRecord> chosen = ChosenRecords(former);
    // On these registers a pledged object can't be taken at all; on the others the user may
    // include it after a question whose default is "Нет".
    const bool pledgeStops = In(reestr, {131, 132, 159, 161, 162, 182, 183, 186, 188});
    const int state = IntOf(CDS, "SpState_ID");
    DisableRefreshIsOsn = true;
    bool filled = former != 0;
    // Runs on the normal and on the failing way out alike. It lowers the flag raised above,
    // empties the shared records and brings the card up to date with the rows written so far.
    auto finish = [this] {
        DisableRefreshIsOsn = false;
        services::SprChoiceRecords().clear();
        MirrorToCard();
        RefreshControls();
    };
    try {
        for (const services::tSprCommonRecord& r : chosen) {
            const int id = r.ID;
            TAnswer answer = TAnswer::Keep;
            // Each check below runs just while the answer is still Keep, so an object already
            // turned down raises no further questions.
            if (services::IsObjInZalog(id))
                answer = pledgeStops ? Refuse(Code(id) + QStringLiteral(" передан в залог!"), ui::miError,
                             {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2)
                                     : AskInclude(Code(id) + QStringLiteral(" передан в залог!"), false);
            // Skipped for IsFrom and for register 133. On register 131 in state 2 or 21 the object
            // is refused with a single button; on the same register in another state the user is
            // asked, with "Нет" as the default.
            if (answer == TAnswer::Keep && !IsFrom && reestr != 133 && services::IsObjEmergency(id))
                answer = (state == 2 || state == 21) && In(reestr, {131, 162, 182, 188})
                    ? Refuse(Code(id) + QStringLiteral(" является аварийным!"), ui::miWarning, {QStringLiteral("ОК")}, 1)
                    : AskInclude(Code(id) + QStringLiteral(" является аварийным!"), false);
            // Same refusal rule as for emergency objects, with two differences: register 133 is
            // not exempt, and the question defaults to "Да".
            if (answer == TAnswer::Keep && !IsFrom && services::IsObjUninhabitable(id))
                answer = (state == 2 || state == 21) && In(reestr, {131, 162, 182, 188})
                    ? Refuse(Code(id) + QStringLiteral(" является непригодным для проживания!"), ui::miWarning,
                        {QStringLiteral("OK")}, 1)
                    : AskInclude(Code(id) + QStringLiteral(" является непригодным для проживания!"), true);
            if (answer == TAnswer::Keep) {
                // The special fund is checked in both directions: register 159 asks about objects
                // outside the fund, the other registers about objects inside it. In the first
                // question closing the window counts as "Нет" and passes over the object; in the
                // second it ends the choice.
                const bool special = services::IsObjSpecFond(id);
                if (reestr == 159 && !special)
                    answer = ui::MessageDlgButtons(Code(id)
                                     + QStringLiteral(" не принадлежит к реестру специализированного фонда\r\n\r\nВсе "
                                                      "равно включить его в договор специализированного найма?"),
                                 ui::miWarning, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
                            == 1
                        ? TAnswer::Keep
                        : TAnswer::Skip;
                else if (reestr != 159 && special)
                    answer = AskInclude(Code(id) + QStringLiteral(" принадлежит к реестру специализированного фонда"), false);
            }
            if (answer == TAnswer::Stop)
                break;
            if (answer == TAnswer::Skip)
                continue;
            // the first kept object fills the current row, each further one a row of its own
            if (filled && !AddRow())
                break;
            filled = true;
            // ReplaceObjDetails reads the former object from the row's Obj_ID, so it has to run
            // before SetObj puts the new one there.
            if (IntOf(CDS_, "Obj_ID") != id)
                ReplaceObjDetails(id);
            // SetObjFieldsFromChoice is given just the row, so the record being worked on is put
            // into the shared choice first. With several chosen objects it would otherwise still
            // hold another one.
            services::SprChoice() = r;
            SetObj(id, r.Main_ID, r.Parent_ID);
            services::SetObjFieldsFromChoice(CDS_);
            // The row is posted before the default share is added; CheckBrowseMode afterwards
            // posts what that step may have left in edit.
            CDS_->Post();
            AddDefDolja();
            CDS_->CheckBrowseMode();
        }
    } catch (...) {
        // Objects handled before the failure are already in rows, so the card is refreshed and the
        // flag lowered before the error goes on to the caller.
        finish();
        throw;
    }
    finish();
}

// The land counterpart of ChooseAppartObj. A pledge is a question here whatever the register, the
// emergency, uninhabitable and special-fund checks don't apply, and delimitation of ownership is
// looked at twice: before the object is written and, through CheckLM, after it.
void T_ArObjFrm::ChooseLandObj()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || !CardFrm)
        return;
    const int former = IntOf(CDS_, "Obj_ID");
    const bool choose = FMode != 1 && FMode != 7;
    services::SprChoice().Choose = false;
    services::SprChoiceRecords().clear();
    if (!services::ShowLandSpis(ItemOf({"sLand", "sLandTable"}), former, choose, {}, {}) || !choose
        || !services::SprChoice().Choose) {
        services::SprChoiceRecords().clear();
        return;
    }
    const std::vector<services::tSprCommonRecord> chosen = ChosenRecords(former);
    DisableRefreshIsOsn = true;
    bool filled = former != 0;
    auto finish = [this] {
        DisableRefreshIsOsn = false;
        services::SprChoiceRecords().clear();
        MirrorToCard();
        RefreshControls();
    };
    try {
        for (const services::tSprCommonRecord& r : chosen) {
            const int id = r.ID;
            if (services::IsObjInZalog(id)) {
                const TAnswer a = AskInclude(Code(id) + QStringLiteral(" передан в залог!"), false);
                if (a == TAnswer::Stop)
                    break;
                if (a == TAnswer::Skip)
                    continue;
            }
            if (filled && !AddRow())
                break;
            filled = true;
            // Tells whether the row should get the default share and zone. It turns false when
            // ReplaceObjDetails reports that the former details were kept, as the defaults would
            // then come on top of them.
            bool due = true;
            if (IntOf(CDS_, "Obj_ID") != id) {
                // a plot delimited before the contract ends the whole choice
                if (!services::CheckDogObjDelimitation(CDS, CDS_, CardFrm->Reestr(), true, id))
                    break;
                due = !ReplaceObjDetails(id);
            }
            services::SprChoice() = r;
            SetObj(id, r.Main_ID, r.Parent_ID);
            Write(CDS_, "IsSMBusiness", r.IsSMBusiness);
            Write(CDS_, "Descript", r.Descript);
            if (!r.Parent_ID.IsEmptyOrNull())
                services::FindLandByID(id);
            services::SetLandFieldsFromChoice(CDS_);
            CDS_->Post();
            if (due)
                AddDefInfo();
            CDS_->CheckBrowseMode(); // the share and zone written into the row are posted with it
            // Comes last because it may change the kind of the whole contract, and the row should
            // be posted by then.
            CheckLM(id);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// Puts the object of an open object card into a contract that has no rows yet, without a list and
// without the pledge, emergency or special-fund questions. False means that nothing was added:
// there are rows already, the object has no ID, or no row could be made.
bool T_ArObjFrm::AddObjectOfCard(db::TDataSet& AObject, bool ALand)
{
    if (!CDS_ || !CDS_->Active() || !CDS_->IsEmpty() || !AObject.Active() || AObject.IsEmpty())
        return false;
    const int id = IntOf(&AObject, "ID");
    if (id == 0)
        return false;
    services::tSprCommonRecord r;
    services::FillSprCommonRecord(&AObject, r);
    // ID and Choose are set by hand after the copy, so the record counts as a made choice whatever
    // the object's data set held.
    r.ID = id;
    r.Choose = true;
    services::SprChoice() = r;
    if (!AddObjBtnClick())
        return false;
    DisableRefreshIsOsn = true;
    auto finish = [this] {
        DisableRefreshIsOsn = false;
        MirrorToCard();
        RefreshControls();
    };
    try {
        SetObj(id, r.Main_ID, r.Parent_ID);
        // The contract row points to the new object row by that row's ID, not by the object's. The
        // contract may be in browse state here, hence the Edit before the value is set.
        if (db::TField* active = CDS->FindField(QStringLiteral("ForObjActiveArObj_ID"))) {
            if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
                CDS->Edit();
            active->SetValue(CDS_->FieldByName(QStringLiteral("ID")).Value());
        }
        if (ALand)
            services::SetLandFieldsFromChoice(CDS_);
        else
            services::SetObjFieldsFromChoice(CDS_);
        Write(CDS_, "LastAccess", Variant(TDateTime::Now()));
        CDS_->Post();
        if (ALand)
            AddDefInfo();
        else
            AddDefDolja();
        CDS_->CheckBrowseMode();
        AddFormula(false); // the kind's formula, where it has one
        if (ALand)
            CheckLM(id);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return true;
}

// Decides what happens to the coefficients, zones and other details of a row whose object changes.
// True means just one thing: there were details, and they were kept and moved to the new object.
// No former object, the same object, no details, or details cleared all give false.
bool T_ArObjFrm::ReplaceObjDetails(int ANewObjID)
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || !CardFrm)
        return false;
    const int former = IntOf(CDS_, "Obj_ID");
    if (former == 0 || former == ANewObjID)
        return false;
    const bool land = IsLandObject();
    std::vector<db::TClientDataSet*> details;
    if (land)
        details = {ObjectRows(_LKCDS, "_LKoefCDS", "ArObjLKoef", "ArObj_ID"),
            ObjectRows(FZones, "_ZonaCDS", "ArObjZona", "ArObj_ID"), ObjectRows(FLandUse, "_NaznCDS", "ArObjLNazn", "ArObj_ID")};
    else
        details = {ObjectRows(_AKCDS, "_KoefCDS", "ArObjKoef", "ArObj_ID"),
            ObjectRows(FZones, "_ZonaCDS", "ArObjZona", "ArObj_ID"), ObjectRows(FParts, "_PartsCDS", "ArObjParts", "ArObj_ID"),
            ObjectRows(FDesc, "_DescCDS", "ArObjDesc", "ArObj_ID"), ObjectRows(FNazn, "_ANaznCDS", "ArObjNazn", "ArObj_ID")};
    // Missing data sets are dropped first, since the test and the loops below call each one
    // directly.
    details.erase(std::remove(details.begin(), details.end(), nullptr), details.end());
    if (std::none_of(details.begin(), details.end(), [](db::TClientDataSet* c) { return c->Active() && !c->IsEmpty(); }))
        return false;
    // Just "Да" clears. Closing the window has the same effect as "Отмена", which is also the
    // default, so details aren't lost by accident.
    if (ui::MessageDlgButtons(QStringLiteral("Очистить информацию договора по коэффициентам данного объекта?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        == 1) {
        for (db::TClientDataSet* c : details) {
            // Pending edits are settled first; after that each Delete shortens the set until it is
            // empty.
            c->CheckBrowseMode();
            while (c->Active() && !c->IsEmpty())
                c->Delete();
        }
        return false;
    }
    // "Отмена": the details stay with the row, now of the new object
    for (db::TClientDataSet* c : details) {
        // Details without a Key_ID hold no reference to the object and need no change. In the
        // others, when object 100 gives way to 200, rows with key 100 are rewritten to 200 and a
        // row already at 200 is passed without an edit.
        db::TField* key = c->FindField(QStringLiteral("Key_ID"));
        if (!key)
            continue;
        c->CheckBrowseMode();
        for (c->First(); !c->Eof(); c->Next())
            if (key->AsInteger() != ANewObjID) {
                c->Edit();
                key->SetAsInteger(ANewObjID);
                c->Post();
            }
    }
    return true;
}

// Offers to change the contract's kind when ownership of the plot just added has been delimited.
// It does nothing outside a TLArCardFrm card, on registers other than the four listed, or for a
// plot without a delimitation date.
void T_ArObjFrm::CheckLM(int AObjID)
{
    auto* land = dynamic_cast<TLArCardFrm*>(CardFrm);
    if (!land || !services::HasServices())
        return;
    const int reestr = CardFrm->Reestr();
    if (!In(reestr, {114, 128, 148, 168}))
        return;
    // the kind of a contract on the delimitation of land ownership must be in the program
    const Variant kind167 = services::SprValue(QStringLiteral("SpLArDogType"), 167, QStringLiteral("Name"));
    if (kind167.IsEmptyOrNull()
        || services::SprValue(QStringLiteral("SpLArDogType"), 167, QStringLiteral("IsDel")).AsString() == QLatin1String("Y"))
        return;
    TDateTime mun;
    if (!services::GetObjMunDat(AObjID, mun, false))
        return;
    const bool contract = reestr == 114 || reestr == 168;
    const int target = contract ? 167 : 152;
    const Variant name = kind167;
    {
        const QString text
            = QStringLiteral("Право собственности на объект разграничено.\r\nДата разграничения права собственности:")
            + mun.ToQDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("\r\n")
            + (contract ? QStringLiteral("Изменить тип договора на ") : QStringLiteral("Изменить тип претензии на "))
            + QLatin1Char('"') + name.AsString() + QStringLiteral("\"?");
        if (ui::MessageDlgButtons(text, ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1) != 1)
            return;
    }
    // The object is already in its row, so a failed change of kind ends in a warning instead of an
    // exception; the loop over the chosen plots can go on.
    try {
        land->ChangeArendaForm(target);
    } catch (const std::exception& e) {
        ui::ShowWarningMsg((contract ? QStringLiteral("Ошибка изменения типа договора\r\n")
                                     : QStringLiteral("Ошибка изменения типа претензии\r\n"))
            + QString::fromUtf8(e.what()));
    }
}

} // namespace ormel::client::leases
