// The property object card's editors' checks and exits (state, register, code, year, name, sub-register,
// purpose, quarter, reason), the treasury operations and the buttons of the creation and archive windows.
#include "client/objects/AppartCardForm.h"

#include "client/datamodule/OwningWindows.h"
#include "client/forms/CardOperationHooks.h"
#include "client/forms/FieldValues.h"
#include "client/forms/PeriodPickerEntry.h"
#include "client/forms/QuickEntryHooks.h"
#include "client/forms/ReestrListForm.h"
#include "client/forms/ReestrNumbers.h"
#include "client/objects/AppartCardHelpers.h"
#include "client/objects/CardAddress.h"
#include "client/objects/CardDetailDialog.h"
#include "client/objects/CardForm.h"
#include "client/objects/FloorPlanHost.h"
#include "client/objects/NReestrForm.h"
#include "client/objects/PodReestrForm.h"
#include "client/objects/ResettlementForm.h"
#include "client/services/checks/IskColor.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/core/EditValueRefusal.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/MemDataSet.h"
#include "shared/ShareKlientServerFunc.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelDockSite.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <tuple>
#include <utility>

namespace ormel::client::objects {

namespace {

using forms::IntOf;
using forms::TextOf;

using namespace forms;
using namespace appartcard;

} // namespace

// Decides whether the proposed state S may stand. The checks run from right, through treasury and
// off-balance status, to dates and contracts, and end with the archive data, so a refusal at one
// step spares the user the questions of the later ones.
bool TAppartCardFrm::StateDBLEditPropertiesValidate(int S, QString& AError)
{
    // Picking the state the editor already had passes without a question and leaves FStateMarked
    // as it was.
    if (S == FStateAtEdit || !CDS)
        return true;
    bool error = !services::CheckStateChangeRight(CDS, RecordReestr(), S, true);
    const bool inKazna = TextOf(CDS, "InKazna") == QLatin1String("Y");
    const bool inZabalans = TextOf(CDS, "InZabalans") == QLatin1String("Y");
    // States 2 and 21 skip the treasury check. With InKazna = 'Y', S = 3 goes on to it and S = 2
    // does not. A refusal by the right check skips it too, so no second message appears.
    if (!error && S != 2 && S != 21 && (inKazna || inZabalans)) {
        const int id = IntOf(CDS, "ID");
        // The object counts as main when Main_ID is its own ID, and then the query is not run.
        // Otherwise one undeleted Owners row of type 1 in force at GetTekDate() is enough; a
        // missing start reads as 1900-01-01 and a missing end as 2079-01-01.
        const bool main = IntOf(CDS, "Main_ID") == id
            || services::GetSQLInt(QStringLiteral("select count(*) from Owners where Key_ID = :K and SpOwnerType_ID = 1"
                                                  " and coalesce(IsDel, 'N') <> 'Y' and GetTekDate() between"
                                                  " coalesce(BegDat, '1900-01-01') and coalesce(EndDat, '2079-01-01')"),
                   {{QStringLiteral("K"), Variant(int32_t(id))}})
                > 0;
        if (main) {
            // When both flags are 'Y', the treasury text is the one shown.
            const QString where
                = inKazna ? QStringLiteral("Объект находится в казне.") : QStringLiteral("Объект состоит на забалансовом учете.");
            // With WithBuh on, the change is refused outright. Without it the user may go on, but
            // just by the first button: an answer other than 1 leaves error true.
            if (Yes("WithBuh")) {
                ui::ShowWarningMsg(where + QStringLiteral("\r\nОперация запрещена"));
                error = true;
            } else
                error = ui::MessageDlgButtons(where, ui::miWarning, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2,
                            QStringLiteral("Предупреждение"))
                    != 1;
        }
    }
    if (error) {
        AError = QStringLiteral("Для отмены смены состояния нажмите ESC");
        return false;
    }
    // the checks told the user why: the old state comes back
    if (((S == 2 || S == 21) && CDS->FieldByName(QStringLiteral("BegDat")).IsNull()
            && !services::CheckObjBegDatOnActualize(CDS, *FCard))
        || (S == 3 && !services::CheckObjArhActualDogs(CDS))) {
        bool valid = true;
        // The message goes in empty, and the verdict returned is whatever this call leaves in
        // valid.
        services::RejectEditValue(StateDBLEdit, QString(), valid, AError);
        return valid;
    }
    if (FStateAtEdit == 3 && S != 4
        && (!CDS->FieldByName(QStringLiteral("EndDat")).IsNull() || IntOf(CDS, "SpArhReason_ID") != 0
            || IntOf(CDS, "DocsOut_ID") != 0)) {
        // Asked on leaving state 3 for a state other than 4 while an end date, an archive reason
        // or an outgoing document is filled in. Going from 3 to 2 with just EndDat set asks; going
        // from 3 to 4 does not and keeps the data. Answer 1 clears the data, 2 keeps it and lets
        // the state change, 3 refuses the change.
        const int answer = ui::MessageDlgButtons(QStringLiteral("Очистить информацию о сдаче объекта в архив?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 2);
        if (answer == 3) {
            ui::ShowInfoMsg(QStringLiteral("Для отмены смены состояния нажмите ESC"));
            AError = QStringLiteral("Для отмены смены состояния нажмите ESC");
            return false;
        }
        if (answer == 1)
            ClearCardArchiveInfo(*this, FCard.get());
    }
    // Reached after the checks have passed for a state that differs from the old one.
    // StateDBLEditExit takes the mark off again.
    FStateMarked = true;
    return true;
}

void TAppartCardFrm::CreateCreateFrm(bool WithShow)
{
    services::ShowCreateFrm(CDS, OrmelProperties().Reestr(), Mode(), WithShow,
        DetailDataSetOrNew("CreateDocsInLinkCDS_", QStringLiteral("CreateDocsInLink")), TekEditDocID,
        DetailDataSet(QStringLiteral("Docs")), FCard.get());
}

void TAppartCardFrm::CreateArhFrm(bool WithShow)
{
    ShowCardArhFrm(*this, FCard.get(), WithShow);
}

void TAppartCardFrm::CreateBtnClick()
{
    // The document is stamped after the window call returns. That call gives no result, so the
    // stamp step runs however the window was left.
    CreateCreateFrm(true);
    StampCardInclusionDocument(*this);
}

void TAppartCardFrm::ArhBtnClick()
{
    CreateArhFrm(true);
}

// Outside edit mode the asked AMode gives way to 1, so the menu item that passes 11 while editing
// passes 1 on a card open for viewing. With no master hooked in, the click does nothing.
void TAppartCardFrm::RunKaznaMaster(int AKind, int AMode)
{
    const auto& run = forms::CardOperationHooks().KaznaMaster;
    if (run)
        run(*this, AKind, IsEditMode() ? AMode : 1);
}

// Without services or an open, non-empty record the answer is no, before a field is read. The
// right is asked for the record's own base, register and state.
bool TAppartCardFrm::KaznaOperAllowed(int AOper, bool AInKazna)
{
    if (!services::HasServices() || !CDS || !CDS->Active() || CDS->IsEmpty())
        return false;
    // the question the treasury master asks before it opens, which refuses without a word
    services::TRightQuestion q;
    q.SpBase_ID = IntOf(CDS, "SpBase_ID");
    q.SpReestr_ID = services::GetDataSetReestrID(CDS, OrmelProperties().Reestr());
    q.AdmSpMainOper_ID = AOper;
    q.SpState_ID = IntOf(CDS, "SpState_ID");
    services::TRightAsk quiet;
    quiet.ShowMessage = false;
    // AInKazna comes from the caller and not from the record, so the right can be asked for either
    // side of the treasury.
    quiet.Kazna = AInKazna ? QStringLiteral("Y") : QStringLiteral("N");
    return services::AdmUserCan(q, quiet);
}

void TAppartCardFrm::InKaznaItemClick()
{
    RunKaznaMaster(0, 11);
}

void TAppartCardFrm::OutKaznaItemClick()
{
    RunKaznaMaster(0, 12);
}

void TAppartCardFrm::ShowKaznaItemClick()
{
    RunKaznaMaster(0, 2);
}

void TAppartCardFrm::NChangeReestrMasterClick()
{
    services::ShowChangeReestrMaster(FCard.get());
}

void TAppartCardFrm::PlanBtnClick()
{
    // the plan covers the whole main object; the viewer reads it through the card's session, with no connection of its own
    const bool readOnly = !IsEditMode() || !CardRights().TableRight(*this, QStringLiteral("Plan"), Mode());
    ShowFloorPlanOf(static_cast<quintptr>(window()->winId()), IntOf(CDS, "Main_ID"), IntOf(CDS, "ID"), readOnly);
}

void TAppartCardFrm::actMemorialRegNumExecute()
{
    ShowCardDetailModal(*this, QStringLiteral("Memorial"));
    // The dialog may have changed the Memorial flag, so the button's state is worked out again
    // from the record after it closes.
    CanMemorialBtn(TextOf(CDS, "Memorial") == QLatin1String("Y"));
}

void TAppartCardFrm::actShowPodreestrFormExecute()
{
    // Sub-registers belong to a register, so a record whose SpReestr_ID reads as 0 gets a warning
    // and the focus goes to the register editor.
    if (CDS && CDS->Active() && !CDS->IsEmpty() && IntOf(CDS, "SpReestr_ID") == 0) {
        ui::ShowWarningMsg(QStringLiteral("Реестр/Тип объекта учета не указан!"));
        ReestrDBLEdit->setFocus();
        return;
    }
    auto* f = dynamic_cast<T_PodReestrFrm*>(CreateSubForm(QStringLiteral("PodReestr"), false));
    if (!f || !f->CDS_)
        return;
    auto* rows = dynamic_cast<db::TClientDataSet*>(f->CDS_);
    // Whether the rows were open before the window decides how a cancel is undone. Rows already
    // open may hold earlier unsaved edits of this card, so they go back to the save point. Rows
    // first opened by the window have no such edits, and their whole change log is dropped.
    const bool wasOpen = f->CDS_->Active();
    const int savePoint = rows && wasOpen ? rows->SavePoint() : 0;
    // Undoing applies in edit mode and to a client data set. After an accepted window the category
    // check runs with the register and sub-register the record then holds.
    if (f->ShowModal() != QDialog::Accepted && IsEditMode() && rows) {
        if (wasOpen)
            rows->SetSavePoint(savePoint);
        else
            rows->CancelUpdates();
    } else if (IsEditMode())
        CheckReestrCategoryChanged(IntOf(CDS, "SpReestr_ID"), IntOf(CDS, "SpPodReestr_ID"));
}

void TAppartCardFrm::G1Click()
{
    services::ShowBaseFrm(CDS, OrmelProperties().Reestr(), Mode());
}

Variant TAppartCardFrm::Value(const QString& AName) const
{
    // One name is answered by this card, and the rest go to TCardForm. SetValue has to divide the
    // names in the same way, or a value written would not be the one read back.
    if (AName == QLatin1String("MustAddRegSFlag"))
        return Variant(MustAddRegSFlag);
    return TCardForm::Value(AName);
}

void TAppartCardFrm::SetValue(const QString& AName, const Variant& AValue)
{
    // An empty or null value lowers the flag; it is tested first, so AsBoolean is not asked of
    // such a value.
    if (AName == QLatin1String("MustAddRegSFlag"))
        MustAddRegSFlag = !AValue.IsEmptyOrNull() && AValue.AsBoolean();
    else
        TCardForm::SetValue(AName, AValue);
}

void TAppartCardFrm::RefreshCommands(const QString& AName)
{
    if (AName != QLatin1String("AddRegisteredArea")) {
        TCardForm::RefreshCommands(AName);
        return;
    }
    // The flag goes down before the area is added, so the request stays spent even if the call
    // below throws.
    MustAddRegSFlag = false;
    services::AddRegisteredAreaOfDocument(*FCard, DetailDataSet(QStringLiteral("Docs")));
}

void TAppartCardFrm::StateDBLEditExit()
{
    // The edit that StateDBLEditPropertiesValidate marked ends here, before the card's rights are
    // worked out again for the new state.
    FStateMarked = false;
    {
        // The inner block ends the hourglass's life before the registered area is offered.
        services::THourGlass hg;
        ReInitCanCard(true);
    }
    // a registered object offers its registered area
    if (CDS && !CDS->IsEmpty() && CDS->FieldByName(QStringLiteral("SpState_ID")).AsInteger() == 21 && FCard)
        services::AddRegisteredArea(*FCard, 0, QString(), Variant());
}

// Refuses a new register when the contract type right is missing or the card already has
// sub-register rows, since those belong to the old register. R is passed on as the proposed value
// and is not read from the record.
bool TAppartCardFrm::ReestrDBLEditPropertiesValidate(int R, QString& AError)
{
    if (R == FReestrAtEdit || !CDS)
        return true;
    if (!services::CheckDogTypeRight(CDS, R, true)) {
        AError = QStringLiteral("Для отмены нажмите ESC!");
        return false;
    }
    // The sub-form is asked for without being shown, because its data set holds the rows to test.
    // If it cannot be had or its rows are not open, the change is not blocked.
    auto* pod = dynamic_cast<T_PodReestrFrm*>(CreateSubForm(QStringLiteral("PodReestr"), false));
    if (pod && pod->CDS_ && pod->CDS_->Active() && !pod->CDS_->IsEmpty()) {
        AError = QStringLiteral("Нельзя сменить реестр, так как указан подреестр данного типа!\r\nДля отмены нажмите ESC!");
        return false;
    }
    CheckReestrCategoryChanged(R, IntOf(CDS, "SpPodReestr_ID"));
    FReestrMarked = true;
    return true;
}

void TAppartCardFrm::ReestrDBLEditExit()
{
    FReestrMarked = false;
    services::THourGlass hg;
    // The form's register is brought up to date first, so that the layout loading and the
    // reinitialising below find the new one when they ask for it.
    OrmelProperties().SetReestr(IntOf(CDS, "SpReestr_ID"));
    DoLoadCardLayouts();
    ReInitCanCard(true);
}

bool TAppartCardFrm::ObjEditPropertiesValidate(const QString& ACode, QString& AError)
{
    // The text is set ahead of the result and stays in AError even when the code is accepted.
    // Callers must go by the returned value.
    AError = QStringLiteral("Для отмены нажмите ESC!");
    // The code is searched without outer spaces, so " 12 " looks for "12", and an entry of spaces
    // alone passes as empty.
    const QString code = ACode.trimmed();
    if (code.isEmpty())
        return true;
    if (!services::FindAppartByCode(code, false)) {
        AError = QStringLiteral("Объект с кодом ") + code + QStringLiteral(" в Базе не найден!") + QStringLiteral("\r\n\r\n")
            + QStringLiteral("Для отмены нажмите ESC!");
        return false;
    }
    return true;
}

void TAppartCardFrm::BuildYearDBEditExit()
{
    // an untouched year spin stays at its minimum: no year given
    try {
        // Just the exact value 1700 is emptied, and just in edit mode; 1701 stays as typed. A
        // std::exception thrown on the way ends in the handler below, so leaving the editor goes
        // on.
        db::TField* f = CDS ? CDS->FindField(QStringLiteral("Build_Year")) : nullptr;
        if (f && IsEditMode() && !f->IsNull() && f->AsInteger() == 1700) {
            EnsureEdit(CDS);
            f->Clear();
        }
    } catch (const std::exception&) {
    }
}

void TAppartCardFrm::NameDbEditExit()
{
    if (!SaveBtn->isEnabled() || !CDS)
        return;
    // The text still in the editor is finished before the name is read from the record below.
    NameDbEdit->FinishEditing();
    const QString name = TextOf(CDS, "Name");
    // The name is copied to FullName once it has changed and FullName is blank. With Name "Store"
    // and no FullName, both become "Store"; a FullName already written is left alone.
    if (name != FNameAtEdit && !name.trimmed().isEmpty() && TextOf(CDS, "FullName").trimmed().isEmpty()) {
        EnsureEdit(CDS);
        Put(CDS, "FullName", Variant(name));
    }
    FNameAtEdit = name;
}

using services::NarrowLookup;
using services::WidenLookup;

void TAppartCardFrm::PodReestrDBEditTreePropertiesInitPopup()
{
    // the sub-registers of the card's register that are not deleted
    db::TDataSet& list = services::Services().RefBook(QStringLiteral("SpReestrCDS"));
    // The filter is set on the list that the reference book hands out, so it must come off again
    // in the close-up handler. Register 5 gives "Reestr_ID=5" joined with the test on IsDel, which
    // lets a null through.
    list.SetFilter(QStringLiteral("Reestr_ID=") + QString::number(RecordReestr())
        + QStringLiteral(" And ((IsDel is Null) Or (IsDel<>'Y'))"));
    list.SetFiltered(true);
}

void TAppartCardFrm::PodReestrDBEditTreePropertiesCloseUp()
{
    db::TDataSet& list = services::Services().RefBook(QStringLiteral("SpReestrCDS"));
    list.SetFiltered(false);
    list.SetFilter(QString());
}

// Turns a key picked in the tree into a change of the dated PodReestr rows. Outside edit mode, or
// in a read-only editor, the value passes untouched.
bool TAppartCardFrm::PodReestrDBEditTreeTOrmelDBTreeListComboPropertiesValidateKeyValue(Variant& AValue)
{
    if (!IsEditMode() || PodReestrDBEditTree->ReadOnly())
        return true;
    if (PodReestrFastAccessID == 0 && !FastValueEmpty(PodReestrDBEditTree->Field())) {
        // the value shown is the period in force today
        CreateSubForm(QStringLiteral("PodReestr"), false);
        PodReestrFastAccessID = forms::TodayRowID(DetailDataSet(QStringLiteral("PodReestr")));
    }
    static const forms::TPeriodPicker pod {
        "PodReestr", "SpPodReestr_ID", "Вы хотите удалить \"подреестр\"?", "Удаление подреестра", true};
    // Raised before the key is applied, because writing the field calls the change handler through
    // the card's data link. With the flag down, that handler would forget the row just edited.
    PodReestrFastAccessIsValidating = true;
    // The register is read before the rows change and handed to the category check with the key
    // that comes back; an empty key counts as 0.
    const int reestr = IntOf(CDS, "SpReestr_ID");
    const bool accepted = forms::ApplyPeriodPickerKey(
        *this, *PodReestrDBEditTree, pod, PodReestrFastAccessID, AValue, [this, reestr](const Variant& AActual) {
            CheckReestrCategoryChanged(reestr, AActual.IsEmptyOrNull() ? 0 : AActual.AsInteger());
        });
    // nothing to write: the flag would wait for a change that does not come
    if (!accepted || AValue == PodReestrDBEditTree->Field()->Value())
        PodReestrFastAccessIsValidating = false;
    return accepted;
}

void TAppartCardFrm::PodReestrDBEditTreePropertiesEditValueChanged()
{
    // a value the program wrote has no row of its own; the editor's own change keeps its row
    if (!PodReestrFastAccessIsValidating)
        PodReestrFastAccessID = 0;
    // Runs after the row ID is settled, since the read-only state depends on it. The flag is
    // lowered last, so one accepted pick covers one change of the field.
    RefreshPodReestrEdit();
    PodReestrFastAccessIsValidating = false;
}

void TAppartCardFrm::RefreshPodReestrEdit()
{
    const bool hasValue = !FastValueEmpty(PodReestrDBEditTree->Field());
    if (IsEditMode() && hasValue && PodReestrFastAccessID == 0) {
        // the row in force today gives the value the record shows, or the value came from elsewhere
        CreateSubForm(QStringLiteral("PodReestr"), false);
        db::TDataSet* rows = DetailDataSet(QStringLiteral("PodReestr"));
        const int today = forms::TodayRowID(rows);
        // Today's row is adopted only if its sub-register is the one shown. If the row says 7 and
        // the field says 9, the ID stays 0 and the editor becomes read-only.
        if (today != 0 && IntOf(rows, "SpPodReestr_ID") == PodReestrDBEditTree->Field()->AsInteger())
            PodReestrFastAccessID = today;
    }
    // A row ID of 0 means no known row. An empty editor may still be filled, but a shown value can
    // be edited only when its row is known.
    const bool current = PodReestrFastAccessID != 0;
    // the card's own editing rule first, then the right on the rows
    const bool readOnly = !IsEditMode() || CardLocked() || !CardRights().TableRight(*this, Declaration().MainTable, Mode())
        || !(current || !hasValue) || !CDS || !CDS->Active() || !CardRights().TableRight(*this, QStringLiteral("PodReestr"), 2);
    PodReestrDBEditTree->SetReadOnly(readOnly);
    PodReestrDBEditTree->setProperty("ParentColor", readOnly);
}

void TAppartCardFrm::NaznDBLEditPropertiesInitPopup()
{
    // The list is narrowed to the record's register while it is open; the close-up handler must
    // undo this.
    NarrowLookup(NaznDBLEdit, CDS, RecordReestr());
}

void TAppartCardFrm::NaznDBLEditPropertiesCloseUp()
{
    WidenLookup(NaznDBLEdit);
}

void TAppartCardFrm::NaznDBLEditExit()
{
}

void TAppartCardFrm::NaznDBLEditTreeDropDown()
{
    NarrowLookup(NaznDBLEditTree, CDS, RecordReestr());
}

void TAppartCardFrm::NaznDBLEditTreeCloseUp()
{
    WidenLookup(NaznDBLEditTree);
}

void TAppartCardFrm::NaznDBLEditTreeExit()
{
    // a purpose that may not be chosen goes back to the one the editor had
    db::TField* field = NaznDBLEditTree->Field();
    if (field && !field->IsNull()) {
        // A purpose missing from the list, or with ChoiceDenied empty, is accepted. The mark is
        // compared trimmed and in upper case, so "y " denies as "Y" does.
        const Variant denied = services::Services()
                                   .RefBook(QStringLiteral("SpNaznCDS"))
                                   .Lookup(QStringLiteral("ID"), field->Value(), QStringLiteral("ChoiceDenied"));
        // The old purpose is put back just while the record is being edited or inserted, because a
        // field cannot be written in another state.
        if (!denied.IsEmptyOrNull() && denied.AsString().trimmed().toUpper() == QLatin1String("Y") && CDS
            && (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert))
            field->SetValue(FNaznAtEnter);
    }
    // Widened on exit as well as on close-up, so the list does not stay narrowed once the editor
    // has been left.
    WidenLookup(NaznDBLEditTree);
}

void TAppartCardFrm::NaznDBLEditTreeKeyDown(int& AKey)
{
    // Delete empties the purpose of an editor the user may write
    if (AKey != Qt::Key_Delete || !NaznDBLEditTree->isEnabled() || NaznDBLEditTree->ReadOnly())
        return;
    db::TField* field = NaznDBLEditTree->Field();
    if (!field || !CDS)
        return;
    // The record has to be in an editing state before its field can be cleared.
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    field->Clear();
    // A zero key tells the caller that Delete has been dealt with.
    AKey = 0;
}

void TAppartCardFrm::KvartalDBLEditPropertiesInitPopup()
{
    NarrowLookup(KvartalDBLEdit, CDS, RecordReestr());
}

void TAppartCardFrm::KvartalDBLEditPropertiesCloseUp()
{
    WidenLookup(KvartalDBLEdit);
}

void TAppartCardFrm::CreateReasonDbLEditEnter()
{
    // Narrowed for as long as the editor has the focus, and not just while its list is open as
    // with the quarter.
    NarrowLookup(CreateReasonDbLEdit, CDS, RecordReestr());
}

void TAppartCardFrm::CreateReasonDbLEditExit()
{
    WidenLookup(CreateReasonDbLEdit);
}

} // namespace ormel::client::objects
