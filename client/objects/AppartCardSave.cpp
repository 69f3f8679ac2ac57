// The property object card's save: the main address and the sub-objects' question, the save and cancel,
// the closing question, and the register category's checks before a save.
#include "client/objects/AppartCardForm.h"

#include "client/datamodule/OwningWindows.h"
#include "client/forms/CardOperationHooks.h"
#include "client/forms/FieldValues.h"
#include "client/forms/PeriodPickerEntry.h"
#include "client/forms/ReestrListForm.h"
#include "client/forms/ReestrNumbers.h"
#include "client/objects/AppartCardHelpers.h"
#include "client/objects/CardAddress.h"
#include "client/objects/CardDetailDialog.h"
#include "client/objects/CardForm.h"
#include "client/objects/NReestrForm.h"
#include "client/objects/PodReestrForm.h"
#include "client/objects/ResettlementForm.h"
#include "client/services/checks/IskColor.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/leases/Numbering.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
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

// Looks for the address in three places in turn: the open address rows, the copy kept for the
// running save, then a read through CardMainAddress. An ID of 0 in the result is taken as "no main
// address" by HasMainAddress and AskSubObjAdr.
services::TAdrRec TAppartCardFrm::OsnAdr()
{
    // an open address form answers from memory, its edits included
    if (db::TDataSet* adr = DetailDataSet(QStringLiteral("Adr")); adr && adr->Active())
        return CardMainAddress(*this);
    // FSaveAdr is filled during Save alone and dropped when it ends, so the address checks and the
    // sub-objects' question of one save share one read.
    if (FSaveAdr)
        return *FSaveAdr;
    services::TAdrRec r = CardMainAddress(*this);
    // Outside a save the result is not kept: a copy held between calls would go stale once the
    // address changes.
    if (FSaving)
        FSaveAdr = r;
    return r;
}

bool TAppartCardFrm::HasMainAddress()
{
    return OsnAdr().ID != 0;
}

// Answers true only when no change can have happened. Open address rows give false even if nobody
// edited them, and AskSubObjAdr then compares field by field.
bool TAppartCardFrm::AddressUntouched()
{
    if (db::TDataSet* adr = DetailDataSet(QStringLiteral("Adr")); adr && adr->Active())
        return false;
    // the record's address fields are the copy the last save made of the main address
    static const char* const kCopy[]
        = {"PostIndex", "SpArea_ID", "SpGorod_ID", "SpNp_ID", "SpRai_ID", "SpStreet_ID", "Dom", "Korpus", "Litera", "Kv"};
    for (const char* name : kCopy) {
        // A field the record's data set lacks is skipped, so it neither counts as a change nor
        // stops the comparison.
        const db::TField* f = CDS->FindField(QString::fromLatin1(name));
        if (!f)
            continue;
        // Null and a value differ whatever the value's text is; the texts are compared only when
        // both sides are filled. A Dom going from null to "5" is a change, from "5" to "5" is not.
        const Variant was = f->OldValue();
        if (f->IsNull() != was.IsNull() || (!f->IsNull() && f->AsString() != was.AsString()))
            return false;
    }
    return true;
}

// Returns 1 to pass the new address on to the included objects, 0 to leave them alone and -1 when
// the user cancels, which makes Save stop. The cheap tests come first: the server is asked about
// included objects only after a difference is found.
int TAppartCardFrm::AskSubObjAdr()
{
    // neither the address rows nor the record's copy changed: nothing to pass on, and no read to ask it
    if (AddressUntouched())
        return 0;
    const services::TAdrRec a = OsnAdr();
    if (a.ID == 0)
        return 0;
    auto differs = [this](const char* AField, const Variant& AValue) {
        const db::TField* f = CDS->FindField(QString::fromLatin1(AField));
        if (!f)
            return false;
        // An empty variant or an empty string counts as null here. A Korpus that is null in the
        // record and "" in the address row is therefore no difference and raises no question.
        const Variant v = AValue.IsEmpty() || (AValue.IsString() && AValue.AsString().isEmpty()) ? Variant::Null() : AValue;
        if (f->IsNull() || v.IsNull())
            return f->IsNull() != v.IsNull();
        return f->AsString() != v.AsString();
    };
    bool changed = differs("PostIndex", a.PostIndex) || differs("SpArea_ID", a.Area) || differs("SpGorod_ID", a.Gorod)
        || differs("SpNp_ID", a.NP) || differs("SpRai_ID", a.Rai) || differs("SpStreet_ID", a.Street) || differs("Dom", a.Dom)
        || differs("Korpus", a.Korpus) || differs("Litera", a.Litera);
    // The flat number takes part only on the cards of registers 1 and 2. On another card a change
    // of Kv alone asks nothing.
    const int card = OrmelProperties().Reestr();
    if (card == 1 || card == 2)
        changed = changed || differs("Kv", a.Kv);
    if (!changed)
        return 0;
    // Without objects naming this one in Obj_ID there is nothing to pass the address to, so the
    // question is left out.
    if (services::GetSQLInt(
            QStringLiteral("select case when exists(select ID from Appart where Obj_ID = :ID) then 1 else 0 end as IsExists"),
            {{QStringLiteral("ID"), Variant(int32_t(IntOf(CDS, "ID")))}})
        != 1)
        return 0;
    // The answer is the button's number from 1: "Да" gives 1, "Нет" gives 2, and anything else is
    // taken as a cancel.
    switch (ui::MessageDlgButtons(
        QStringLiteral("Изменен адрес объекта!\r\nПроизвести соответствующее изменение адресов включенных объектов?"),
        ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1)) {
    case 1: return 1;
    case 2: return 0;
    default: return -1;
    }
}

// Runs in a fixed order: post the record, check it, ask about the sub-objects, write the card,
// then do what depends on a written card. True means saved or nothing to save; false means a
// check, the user or CardSave stopped it, and none of the follow-up steps ran.
bool TAppartCardFrm::Save()
{
    if (!IsChangeCard())
        return true;
    FSaving = true;
    FSaveAdr.reset();
    // The destructor ends the saving state on every way out, early returns and exceptions
    // included. Otherwise OsnAdr would go on answering from an old copy after a refused save.
    struct TSaveDone {
        TAppartCardFrm& Card;
        ~TSaveDone()
        {
            Card.FSaving = false;
            Card.FSaveAdr.reset();
        }
    } saveDone {*this};
    // a hidden cadastral group keeps nothing
    if (KadastrPanel->isHidden()) {
        // isHidden() tells whether the panel itself was hidden; a panel on a page not showing at
        // the moment does not count. A test of isVisible() would clear the cadastral fields of
        // such a card.
        static const char* const kGroup[]
            = {"SpKvartal_ID", "KNum", "KNum2", "KNum3", "KNumPrim", "KNumDat", "Kadastr", "DocsKNum_ID"};
        bool any = false;
        for (const char* f : kGroup)
            if (const db::TField* x = CDS->FindField(QString::fromLatin1(f)))
                any = any || !x->IsNull();
        // The record is put into edit only if some field of the group holds a value, so a group
        // already empty causes no edit. The clearing stands before PostCDS and so belongs to this
        // save.
        if (any) {
            EnsureEdit(CDS);
            for (const char* f : kGroup)
                if (db::TField* x = CDS->FindField(QString::fromLatin1(f)))
                    x->Clear();
        }
    }
    PostCDS();
    const int reestr = IntOf(CDS, "SpReestr_ID");
    // The address and identification checks concern main objects; a record with a Parent_ID skips
    // both.
    if (IntOf(CDS, "Parent_ID") == 0) {
        // the stored main address is read only when a check turns on it
        std::optional<bool> hasAdr;
        // The optional tells "not asked yet" from "asked, and there is none", so two checks cost
        // at most one lookup.
        auto hasMainAddress = [&] {
            if (!hasAdr)
                hasAdr = HasMainAddress();
            return *hasAdr;
        };
        if (services::IsReestrAdrRequired(reestr) && !hasMainAddress()) {
            ui::ShowErrorMsg(QStringLiteral("Основной адрес обязательно должен быть указан!"));
            return false;
        }
        // The address is the last operand, so it is looked up only when the register belongs to
        // sAppart and the two numbers do not identify the object.
        if (InReestrItem(reestr, "sAppart") && LacksIdentification(false, TextOf(CDS, "KNum"), TextOf(CDS, "Kadastr"))
            && !hasMainAddress()) {
            ui::ShowErrorMsg(
                QStringLiteral("Один из следующих атрибутов обязательно должен быть указан:\r\n  - основной адрес;\r\n"
                               "  - кадастровый номер;\r\n  - условный номер."));
            return false;
        }
    }
    if (!services::CheckKNumUnique(CDS, CDS->FieldByName(QStringLiteral("KNum")).Value(), true))
        return false;
    // The address uniqueness check needs the address rows; it is passed over when the card has no
    // Adr data set.
    if (db::TDataSet* adr = DetailDataSet(QStringLiteral("Adr")); adr && !services::CheckObjAdrUnique(CDS, adr))
        return false;
    if (!CheckCardShare(*this, reestr, true))
        return false;
    // The question comes before the write, so that "Отмена" leaves the card unsaved. The answer is
    // carried out further down, once CardSave has succeeded.
    const int cascade = AskSubObjAdr();
    if (cascade < 0)
        return false;
    const int id = IntOf(CDS, "ID");
    const int state = IntOf(CDS, "SpState_ID");
    // True only when this edit moved the object into state 3. From 2 to 3 in mode 2 with children
    // gives true; a record that was already in 3 gives false, so later saves do not send the
    // children again. The child lookup stands last to run only when the rest holds.
    const bool archiveChildren = state == 3 && FStateAtEdit != 3 && Mode() == 2 && services::ObjHasChild(id);
    bool saved = false;
    try {
        saved = forms::CardSave(*this);
    } catch (...) {
        // The cast gives null when the card has no NReestr sub-form, and then there is no number
        // lock to release. The exception goes on to the caller after the release.
        if (auto* f = dynamic_cast<T_NReestrFrm*>(SubForm(QStringLiteral("NReestr"))))
            ReleaseReestrCategoryNumLock(true, f, false);
        throw;
    }
    // Stands before the test of saved, because a refused save has to pass here as well.
    if (auto* f = dynamic_cast<T_NReestrFrm*>(SubForm(QStringLiteral("NReestr"))))
        ReleaseReestrCategoryNumLock(saved, f, true); // saved: the number is used, its hole goes
    if (!saved)
        return false;
    if (cascade == 1)
        services::SyncSubObjAdr(id, DetailDataSet(QStringLiteral("GRoom")), false);
    if (archiveChildren) {
        services::SendSubObjToArh(CDS);
        if (CardFrm)
            CardFrm->RefreshTree();
    }
    if (db::TDataSet* cost = DetailDataSet(QStringLiteral("Cost")))
        services::CheckNeedReopenOwners(cost);
    // without the address rows open the main address is as stored and the record's copy stays
    if (db::TDataSet* adr = DetailDataSet(QStringLiteral("Adr")); adr && adr->Active())
        services::UpdateCardAdrFields(*FCard);
    services::SetMunObrField(CDS);
    // Tells the surrounding card that something was written.
    if (CardFrm)
        CardFrm->IsChanged = true;
    // Takes the saved balance holder as the new starting point, and reads the numbering context
    // again only if the register, database or premises type changed.
    InitCardReestrInfo(false);
    // The saved state and register become the base for the next save on the same open card;
    // archiveChildren compares against this state.
    FStateAtEdit = state;
    FReestrAtEdit = IntOf(CDS, "SpReestr_ID");
    return true;
}

// Saves on the button or on behalf of the surrounding card, which is why a hidden button stops it
// only when there is no CardFrm. The numbering questions come before the save, and the balance
// holder's one can call it off.
void TAppartCardFrm::SaveBtnClick()
{
    if (!SaveBtn->isVisible() && !CardFrm)
        return;
    if (!SaveBtn->isEnabled())
        return;
    // Moving the focus and finishing the open editor bring the value still being typed into the
    // data set before the checks below read it.
    if (SaveBtn->focusPolicy() != Qt::NoFocus && SaveBtn->isVisible())
        SaveBtn->setFocus();
    ui::FinishFocusedEditing(*this);
    services::THourGlass hg;
    if (services::RecordHasReestrCategory(CDS) && Yes("AutoCreateNReestr")) {
        const int state = IntOf(CDS, "SpState_ID");
        bool perRecord = false;
        const bool mayNumber = services::CheckUserRights(
            CDS, OrmelProperties().Reestr(), Mode(), QStringLiteral("NReestr"), -1, true, perRecord, false);
        // An automatic number is offered only for a main object in state 2 or 21 and to a user who
        // may number it. Declining goes straight on to the plain save.
        if (TextOf(CDS, "NReestr").trimmed().isEmpty()) {
            if ((state == 2 || state == 21) && IntOf(CDS, "Parent_ID") == 0 && mayNumber
                && ui::MessageDlgButtons(QStringLiteral("Произвести автоматическое формирование ")
                           + forms::NReestrWording(OrmelProperties().Reestr(), 4, QStringLiteral("реестрового номера"))
                           + QStringLiteral("?"),
                       ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1, QStringLiteral("Подтверждение"))
                    == 1) {
                // The record is saved before it gets its number. The Save further down then writes
                // what the numbering left changed, or returns true at once if nothing did.
                if (!Save())
                    return;
                EditNReestr(true, false, false);
            }
        } else {
            const int bal = IntOf(CDS, "BalID"), holder = IntOf(CDS, "NReestr_UrFizID");
            const int cat = services::GetReestrCategoryID(IntOf(CDS, "SpReestr_ID"), IntOf(CDS, "SpPodReestr_ID"));
            // Two cases need a new number: the number's holder differs from the record's in a
            // category that uses it, or the holder changed since ANBalID was set and the template
            // contains the holder's tag.
            if (bal != 0
                && ((bal != holder && services::IsINOBalansTagUsed(cat))
                    || (bal != ANBalID && services::NTemplateHasBalansHolderTag(cat, services::GetCDSBaseID(CDS, 0))))) {
                // Remembers the new holder so the second case is reported once. With ANBalID 5 and
                // BalID 7 the first click warns and returns; at the next click both are 7 and only
                // the first case can still stop the save.
                ANBalID = bal;
                if (mayNumber)
                    MessageNeedChangeNReestr(
                        QStringLiteral("Смена балансодержателя требует изменение идентификационного номера объекта!"),
                        QStringLiteral("Необходимо закрыть текущий и присвоить новый номер."));
                else
                    ui::ShowErrorMsg(
                        QStringLiteral("Смена балансодержателя требует изменение идентификационного номера объекта!\r\n\r\n"
                                       "У Вас отсутствуют права на изменение номера!"));
                return;
            }
        }
    }
    if (!Save())
        return;
    if (CardFrm)
        SwitchMode(1);
    else
        close();
}

// Runs Init again on the same data sets to change the mode. AppartCDS is handed on only for the
// adding modes 3 and 4; in other modes Init gets null for it.
void TAppartCardFrm::SwitchMode(int AMode)
{
    const bool adding = AMode == 3 || AMode == 4;
    Init(CDS, OutCDS, AMode, OrmelProperties().Reestr(), ReestrMenuItem.ID, !BtnPanel->isHidden(), CanEditCard(), 0, 0, 0, false,
        DetailDataSet(QStringLiteral("Build")), adding ? AppartCDS : nullptr);
}

// With nothing changed it only goes back to mode 1. If CancelUpdatesCDS refuses, the card stays in
// its present mode with its edits.
void TAppartCardFrm::CancelBtnClick()
{
    if (!IsChangeCard()) {
        SwitchMode(1);
        return;
    }
    if (!CancelUpdatesCDS())
        return;
    // the operator shown follows the operator rows as they were
    db::TDataSet* operators = DetailDataSet(QStringLiteral("krObj"));
    if (KrEnabled() && CanEmbedDetailForm(QStringLiteral("krSpSubjFragment")) && operators && operators->Active()) {
        CreatekrObjFrm(true);
        ShowLastKrSpSubj();
    }
    SwitchMode(1);
}

forms::TCloseAction TAppartCardFrm::CanClose()
{
    // The number lock goes only when the close is granted; a card that stays open keeps it for the
    // coming save.
    const forms::TCloseAction a = CanCloseCard(SaveBtn->isEnabled());
    if (a == forms::TCloseAction::caFree)
        if (auto* f = dynamic_cast<T_NReestrFrm*>(SubForm(QStringLiteral("NReestr"))))
            ReleaseReestrCategoryNumLock(true, f, false);
    return a;
}

void TAppartCardFrm::ClearKNumBtnClick()
{
    if (!CDS || !IsEditMode())
        return;
    // Clears the three number parts and leaves the record in edit without posting; the rest of the
    // cadastral group keeps its values.
    EnsureEdit(CDS);
    for (const char* f : {"KNum", "KNum2", "KNum3"})
        if (db::TField* x = CDS->FindField(QString::fromLatin1(f)))
            x->Clear();
}

namespace {

// The register whose codes a record shows: its sub-register where that has a category of its own
int CodesReestr(db::TDataSet* ACDS)
{
    const int pod = IntOf(ACDS, "SpPodReestr_ID");
    // With SpPodReestr_ID 0, or a sub-register that has no category, the main register's codes
    // apply. CheckReestrCategoryChanged chooses by the same rule, and the two must agree, or
    // unchanged codes would be reported as changed.
    return pod != 0 && services::GetReestrCategoryID(pod, 0) != 0 ? pod : IntOf(ACDS, "SpReestr_ID");
}

// the register's code and letter and the premises type's code: one read, a row whichever is missing
services::TSqlRead CodesRead(db::TDataSet* ACDS)
{
    // InitCardReestrInfo takes these columns by position: 0 the code, 1 the letter, 2 the premises
    // type's code. A new column belongs at the end.
    return {QStringLiteral("select (select NCode from SpReestr where ID = :R) as NCode, (select Litera"
                           " from SpReestr where ID = :R) as Litera, (select NCode from SpPomType"
                           " where ID = :T) as PomNCode"),
        {{QStringLiteral("R"), Variant(int32_t(CodesReestr(ACDS)))},
            {QStringLiteral("T"), Variant(int32_t(IntOf(ACDS, "SpPomType_ID")))}}};
}

} // namespace

// Lists the queries behind the numbering context without running them. The codes query comes from
// CodesRead, as in InitCardReestrInfo, so both have the same text and parameters.
std::vector<services::TSqlRead> TAppartCardFrm::ReestrInfoReads() const
{
    if (!services::HasServices() || !CDS || !CDS->Active() || CDS->IsEmpty())
        return {};
    std::vector<services::TSqlRead> reads;
    if (const int category = services::GetReestrCategoryID(IntOf(CDS, "SpReestr_ID"), IntOf(CDS, "SpPodReestr_ID")))
        reads.push_back(services::ReestrCategoryNumberingRead(category, services::GetCDSBaseID(CDS, 0)));
    reads.push_back(CodesRead(CDS));
    return reads;
}

void TAppartCardFrm::InitCardReestrInfo(bool AFresh)
{
    // Stands before the returns below, because the balance holder is not among the keys: a save
    // that changed only the holder must still move this value on.
    ANBalID = IntOf(CDS, "BalID");
    if (!services::HasServices() || !CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    const int base = services::GetCDSBaseID(CDS, 0);
    // These four values decide the category, template and codes. AFresh skips the comparison and
    // reads again even for equal keys.
    const std::array<int, 4> keys {IntOf(CDS, "SpReestr_ID"), IntOf(CDS, "SpPodReestr_ID"), base, IntOf(CDS, "SpPomType_ID")};
    // a save that kept the record's register, database and type keeps the context it had: five reads fewer a save
    if (!AFresh && keys == ANContextKeys)
        return;
    ANContextKeys = keys;
    ANSpReestrCategoryID = services::GetReestrCategoryID(IntOf(CDS, "SpReestr_ID"), IntOf(CDS, "SpPodReestr_ID"));
    // Cleared first, since category 0 skips the numbering call and would otherwise keep the former
    // register's template.
    ANSpReestrCategoryNumID = 0;
    ANTemplate.clear();
    if (ANSpReestrCategoryID != 0)
        services::GetReestrCategoryNumbering(ANSpReestrCategoryID, base, ANSpReestrCategoryNumID, ANTemplate);
    const auto codes = services::ReadRows(CodesRead(CDS));
    // A missing row, a missing column and a null all give an empty string, the form in which the
    // change checks compare codes.
    auto text = [&](int AField) {
        const db::TField* f = codes->IsEmpty() || AField >= codes->Fields().Count() ? nullptr : codes->Fields()[AField];
        return !f || f->IsNull() ? QString() : f->AsString();
    };
    ANSpReestrPodReestrNCode = text(0);
    ANSpReestrPodReestrLitera = text(1);
    ANSpPomTypeNCode = text(2);
}

// Opens the number form for this record. The wording travels as a function and is built only when
// EditCardNReestr calls it.
void TAppartCardFrm::EditNReestr(bool Auto, bool IsCheckChanges, bool WithQuerySave)
{
    forms::EditCardNReestr(dynamic_cast<T_NReestrFrm*>(CreateSubForm(QStringLiteral("NReestr"), false)), CDS, IsEditMode(), Auto,
        IsCheckChanges, WithQuerySave,
        [this] { return forms::NReestrWording(OrmelProperties().Reestr(), 6, QStringLiteral("номер в реестре")); });
}

void TAppartCardFrm::MessageNeedChangeNReestr(const QString& Msg1, const QString& Msg2)
{
    const int reestr = OrmelProperties().Reestr();
    // "#default" as the second text asks for the standard sentence with the register's own
    // wording. Any other text, an empty one too, is shown as given.
    const QString msg2 = Msg2 != QLatin1String("#default") ? Msg2
                                                           : QStringLiteral("Необходимо закрыть текущий и присвоить новый ")
            + forms::NReestrWording(reestr, 3, QStringLiteral("реестровый номер")) + QStringLiteral("!");
    // an object without numbers gets its first one as usual
    forms::AskNewCardNReestr(dynamic_cast<T_NReestrFrm*>(CreateSubForm(QStringLiteral("NReestr"), false)), CDS, IsEditMode(),
        Msg1 + QStringLiteral("\r\n\r\n") + msg2,
        [reestr] { return forms::NReestrWording(reestr, 6, QStringLiteral("номер в реестре")); });
}

void TAppartCardFrm::CheckPomTypeNCodeChanged(int ASpPomTypeID)
{
    if (!services::RecordHasReestrCategory(CDS))
        return;
    const QString code = services::GetSQLStr(
        QStringLiteral("select NCode from SpPomType where ID = :T"), {{QStringLiteral("T"), Variant(int32_t(ASpPomTypeID))}});
    if (code == ANSpPomTypeNCode)
        return;
    // The new code is stored before the template is looked at, so one change is reported at most
    // once, and a template without the tag stays silent.
    ANSpPomTypeNCode = code;
    if (services::NTemplateHasTag(ANSpReestrCategoryID, services::GetCDSBaseID(CDS, 0), QStringLiteral("[ТипОбъектаКН]")))
        MessageNeedChangeNReestr(QStringLiteral("Изменен код нумерации типа объекта!"), QStringLiteral("#default"));
}

// Returns true only for a changed category. A changed code or letter may show a message too, but
// still returns false.
bool TAppartCardFrm::CheckReestrCategoryChanged(int ReestrID, int PodReestrID)
{
    if (!Yes("AutoCreateNReestr"))
        return false;
    const int cat = services::GetReestrCategoryID(ReestrID, PodReestrID);
    if (cat == 0)
        return false;
    if (cat != ANSpReestrCategoryID) {
        ANSpReestrCategoryID = cat;
        MessageNeedChangeNReestr(QStringLiteral("Изменена категория реестра!"), QStringLiteral("#default"));
        return true;
    }
    // the same category: the numbering code and letter of the sub-register with a category, else the register
    const int source = PodReestrID != 0 && services::GetReestrCategoryID(PodReestrID, 0) != 0 ? PodReestrID : ReestrID;
    const QString code = services::GetSQLStr(
        QStringLiteral("select NCode from SpReestr where ID = :R"), {{QStringLiteral("R"), Variant(int32_t(source))}});
    const QString litera = services::GetSQLStr(
        QStringLiteral("select Litera from SpReestr where ID = :R"), {{QStringLiteral("R"), Variant(int32_t(source))}});
    const int base = services::GetCDSBaseID(CDS, 0);
    // One message is enough when both change: with code and letter new and both tags in the
    // template, only the code's message appears. The letter is still stored, so it is not reported
    // at the next check.
    bool told = false;
    if (code != ANSpReestrPodReestrNCode) {
        ANSpReestrPodReestrNCode = code;
        if (services::NTemplateHasTag(cat, base, QStringLiteral("[РКН]"))) {
            MessageNeedChangeNReestr(QStringLiteral("Изменен код нумерации реестра/подреестра!"), QStringLiteral("#default"));
            told = true;
        }
    }
    if (litera != ANSpReestrPodReestrLitera) {
        ANSpReestrPodReestrLitera = litera;
        if (!told && services::NTemplateHasTag(cat, base, QStringLiteral("[РЛит]")))
            MessageNeedChangeNReestr(QStringLiteral("Изменена литера реестра/подреестра!"), QStringLiteral("#default"));
    }
    return false;
}

} // namespace ormel::client::objects
