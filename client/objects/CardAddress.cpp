/*
 * Reads and changes the detail data of a card passed in by reference, and keeps no state of its
 * own. The card's record is reached through CDS and its detail rows by alias, such as "Adr",
 * "Owners", "Docs" and "ArhDocsOutLink", so edits made here stay in the card's datasets. Rows that
 * are not there yet are made or read on demand, and the main address comes from the server when
 * the address rows are not open. CheckCardShare is the one function that talks to the user, and
 * its result decides whether a save goes on.
 */
#include "client/objects/CardAddress.h"

#include "client/forms/CardForm.h"
#include "client/forms/FieldValues.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/objects/ObjDoljaForm.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"

#include <QPushButton>

namespace ormel::client::objects {

services::TAdrRec CardMainAddress(forms::TCardForm& ACard)
{
    services::TAdrRec r;
    // Copies the current row of A, so the caller has to place the cursor first. A field the
    // dataset lacks gives Null instead of an error; ID is read directly and is expected to exist.
    auto fill = [&r](db::TDataSet* A) {
        auto v = [A](const char* AField) {
            const db::TField* f = A->FindField(QString::fromLatin1(AField));
            return f ? f->Value() : Variant::Null();
        };
        r.ID = A->FieldByName(QStringLiteral("ID")).AsInteger();
        r.AdrType = v("SpAdrType_ID");
        r.Area = v("SpArea_ID");
        r.Gorod = v("SpGorod_ID");
        r.NP = v("SpNP_ID");
        r.PostIndex = v("PostIndex");
        r.Rai = v("SpRai_ID");
        r.Street = v("SpStreet_ID");
        r.Dom = v("Dom");
        r.Litera = v("Litera");
        r.Korpus = v("Korpus");
        r.Kv = v("Kv");
        r.AdrOther = v("AdrOther");
    };
    if (db::TDataSet* adr = ACard.DetailDataSet(QStringLiteral("Adr")); adr && adr->Active()) {
        // The main address is the row whose SpAdrType_ID is 0. When found, the address rows are
        // left standing on it; when not, the result keeps its initial values.
        const Variant id = adr->Lookup(QStringLiteral("SpAdrType_ID"), Variant(int32_t(0)), QStringLiteral("ID"));
        if (!id.IsEmptyOrNull() && adr->Locate(QStringLiteral("ID"), id))
            fill(adr);
        r.IsChanged = adr->State() != db::dsBrowse;
        return r;
    }
    // A card without a key has no stored address to ask for, so the initial record is returned
    // without a server call.
    const int id = forms::IntOf(ACard.CDS, "ID");
    if (id == 0 || !services::HasServices())
        return r;
    // the address form was never opened: the stored main address, its values in the server's order (each save asks)
    const Variant row = services::Services().AppServer().Call(QStringLiteral("ReadMainAdr"), int32_t(id));
    // The answer is read by position: index 0 is the ID and 1 to 12 are the address parts, so 13
    // values must be there before v[12] is touched.
    if (row.Type() != VarType::Array || row.AsArray().size() < 13)
        return r;
    const VariantArray& v = row.AsArray();
    r.ID = v[0].IsEmptyOrNull() ? 0 : v[0].AsInteger();
    // The numbers are the server's positions and must follow its order: PostIndex at 5 stands
    // before Rai at 6.
    for (auto [to, at] : {std::pair {&r.AdrType, 1}, {&r.Area, 2}, {&r.Gorod, 3}, {&r.NP, 4}, {&r.PostIndex, 5}, {&r.Rai, 6},
             {&r.Street, 7}, {&r.Dom, 8}, {&r.Litera, 9}, {&r.Korpus, 10}, {&r.Kv, 11}, {&r.AdrOther, 12}})
        *to = v[size_t(at)];
    return r;
}

db::TDataSet* CardOwnersCDS(forms::TCardForm& ACard)
{
    db::TDataSet* rows = ACard.DetailDataSet(QStringLiteral("Owners"));
    if (!rows)
        rows = ACard.CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("OwnerKaznaCDS_")),
            QStringLiteral("Owners"), &ACard, true, true, true, ACard.Mode(), false);
    // Rows already open are left alone, so edits made in them are not lost to a second read.
    if (rows && !rows->Active())
        services::OpenDataSetWithParam(
            rows, Variant(int32_t(forms::IntOf(ACard.CDS, "ID"))), QStringLiteral("Key_ID"), true, true);
    return rows;
}

void ShowCardArhFrm(forms::TCardForm& ACard, services::ICard* AAsCard, bool AShow)
{
    services::ShowArhFrm(ACard.CDS, ACard.OrmelProperties().Reestr(), ACard.Mode(), AShow,
        ACard.DetailDataSetOrNew("ArhDocsOutLinkCDS_", QStringLiteral("ArhDocsOutLink")), ACard.TekEditDocID,
        ACard.DetailDataSet(QStringLiteral("Docs")), AAsCard);
}

void StampCardInclusionDocument(forms::TCardForm& ACard)
{
    db::TDataSet* record = ACard.CDS;
    // Modes 1 (view) and 7 (design) save nothing, so no document may be put into edit there.
    if (!record || !record->Active() || ACard.Mode() == 1 || ACard.Mode() == 7)
        return;
    const int state = forms::IntOf(record, "SpState_ID"), doc = forms::IntOf(record, "DocsIn_ID");
    if ((state != 0 && state != 1) || doc == 0)
        return;
    db::TDataSet* docs = ACard.Documents(); // read now when no page has shown them yet
    if (!docs || !docs->Active() || !docs->Locate(QStringLiteral("ID"), Variant(int32_t(doc)))
        || forms::IntOf(docs, "SpDocNapr_ID") != 1)
        return;
    try {
        // Edit is called only when the document is not already being edited or inserted; the Post
        // below closes either state.
        if (docs->State() != db::dsEdit && docs->State() != db::dsInsert)
            docs->Edit();
        docs->FieldByName(QStringLiteral("LastAccess")).SetValue(Variant(TDateTime::Now()));
        docs->Post();
    } catch (const std::exception&) {
        docs->Cancel(); // a stamp refused leaves the document as it was; the card saves without it
    }
}

void ClearCardArchiveInfo(forms::TCardForm& ACard, services::ICard* AAsCard)
{
    db::TDataSet* record = ACard.CDS;
    if (!record)
        return;
    // The fields can be cleared only in an edit state. The record is left in it, not posted here.
    if (record->State() != db::dsEdit && record->State() != db::dsInsert)
        record->Edit();
    for (const char* f : {"EndDat", "SpArhReason_ID", "DocsOut_ID"})
        if (db::TField* x = record->FindField(QString::fromLatin1(f)))
            x->Clear();
    // read again, the links are there to be deleted even when the exclusion window was never opened
    ShowCardArhFrm(ACard, AAsCard, false);
    // Delete removes the current row and another takes its place, so the loop needs no Next and
    // ends with the dataset empty.
    if (db::TDataSet* links = ACard.DetailDataSet(QStringLiteral("ArhDocsOutLink")); links && links->Active())
        while (!links->IsEmpty())
            links->Delete();
}

bool CheckCardShare(forms::TCardForm& ACard, int AReestr, bool AAddShare)
{
    bool shares = false;
    try {
        shares = services::IsReestrInItem(AReestr, QStringLiteral("sDolja"));
    } catch (const std::exception&) {
        return true; // the configuration lacks the item
    }
    // a layout without the share form has nothing to check
    if (!shares || (!ACard.DetailForm(QStringLiteral("ObjDolja")) && !ACard.DockByAlias(QStringLiteral("ObjDolja"))))
        return true;
    // The share form is set up before the checks, because they read its "ObjDolja" rows and may
    // send the focus into it.
    ACard.InitDetailForm(QStringLiteral("ObjDolja"));
    // True for the first button, "Продолжить"; any other answer counts as a refusal.
    auto ask = [](const QString& AText) {
        return ui::MessageDlgButtons(AText, ui::miWarning, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2,
                   QStringLiteral("Предупреждение"))
            == 1;
    };
    // the share form's page shown, the focus in it (on its object editor for a missing object)
    auto showForm = [&ACard](bool AOnObject) {
        ACard.ActivateDock(QStringLiteral("ObjDolja"));
        auto* form = dynamic_cast<T_ObjDoljaFrm*>(ACard.DetailForm(QStringLiteral("ObjDolja")));
        if (form && form->isVisible()) {
            QWidget* at
                = AOnObject && form->ObjDBEdit && form->ObjDBEdit->isVisible() ? static_cast<QWidget*>(form->ObjDBEdit) : form;
            at->setFocus();
        }
        return form;
    };
    // The question is asked only when the object is missing. "Продолжить" goes on to the size
    // check, so a share lacking both is asked about twice.
    if (forms::IntOf(ACard.CDS, "Obj_ID") == 0 && !ask(QStringLiteral("Для доли не указана ссылка на объект."))) {
        showForm(true);
        return false;
    }
    db::TDataSet* rows = ACard.DetailDataSet(QStringLiteral("ObjDolja"));
    if ((!rows || !rows->Active() || rows->IsEmpty()) && !ask(QStringLiteral("Не указана величина доли объекта."))) {
        if (AAddShare)
            ui::ShowWarningMsg(QStringLiteral("Не указана величина доли объекта"));
        // showForm gives null when the sub-form is of another class, hence the test before its
        // button is pressed.
        T_ObjDoljaFrm* form = showForm(false);
        if (AAddShare && form && form->AddBtn->isVisible() && form->AddBtn->isEnabled())
            form->AddBtn->click();
        return false;
    }
    return true;
}

} // namespace ormel::client::objects
