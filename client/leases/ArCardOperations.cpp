// The operations of both contract cards: the auction's data and its import, the objects a kind allows, the
// KBK of the kind, the predecessor and successor contracts, the number of the kind's category, the
// schemes of the accrual payments, the lock mark, the operations menu and the files, protocol and audit.
#include "client/leases/ArCardForm.h"

#include "client/datamodule/OwningWindows.h"
#include "client/forms/CardOperationHooks.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/SubFormRows.h"
#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/leases/ArCardAdapter.h"
#include "client/leases/ArCardHelpers.h"
#include "client/leases/ArDetailForms.h"
#include "client/leases/ArObjExpressForm.h"
#include "client/leases/ArSubjExpressForm.h"
#include "client/leases/ArendaCardForm.h"
#include "client/leases/DataSetStates.h"
#include "client/leases/DogAuctionInfoForm.h"
#include "client/leases/_ArFormulaForm.h"
#include "client/leases/_AuctionForm.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/core/ConstEditors.h"
#include "client/services/core/Constants.h"
#include "client/services/core/KBKLists.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/leases/Numbering.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

namespace ormel::client::leases {

namespace {

using forms::IntOf;
using forms::TextOf;

using namespace forms;
using namespace arcard;

// The KBK of a contract kind (its row in the kinds' book); 0 when it has none.
int KindKBK(const TContractTable& ATable, int AKind)
{
    return services::LookupKBKID(services::MoneyRefDataSet(QString::fromLatin1(ATable.KindList)), AKind);
}

} // namespace

// The dialog is made at the first call and kept in FAuctionInfoFrm, with the card as its Qt
// parent, so the card's destruction deletes it. The silent look for an auction and the import the
// user sees share this one window, so InitAuctionInfo has to run before each use to give it the
// card's present data.
T_DogAuctionInfoFrm& TArCardFrm::AuctionInfoFrm()
{
    if (!FAuctionInfoFrm)
        FAuctionInfoFrm = new T_DogAuctionInfoFrm(this);
    return *FAuctionInfoFrm;
}

// Hands the dialog the card's row, the detail data sets and the mode of each page it may fill. It
// makes no page itself: for a page not made yet the card's own mode stands in. A caller that wants
// the pages' own modes and rows calls the Create...Tab methods first, as ApplyAuctionInfo does.
void TArCardFrm::InitAuctionInfo()
{
    auto modeOf = [this](const char* AAlias) {
        auto* f = dynamic_cast<TArDetailForm*>(SubForm(QString::fromLatin1(AAlias)));
        return f ? f->Mode() : Mode();
    };
    // The accruals page is reached through IOwningWindow and not as a detail form, so its mode is
    // read by name. A value of 0 counts as no mode at all, and the card's mode is passed in its
    // place.
    auto* accruals = dynamic_cast<datasets::IOwningWindow*>(UNachPlatFrm.data());
    const int accrualsMode = accruals ? accruals->Value(QStringLiteral("Mode")).AsInteger() : Mode();
    AuctionInfoFrm().Init(CDS, DetailDataSet(QStringLiteral("ArSubj")), modeOf("ArSubj"), modeOf("ArSum"),
        accruals && accrualsMode != 0 ? accrualsMode : Mode(), Mode(), DetailDataSet(QStringLiteral("UNachPlat")),
        DetailDataSet(QStringLiteral("ArSum")));
}

// Opens the auction dialog by itself for a card being edited that has an auction and lacks some of
// its details. The pages are made after AuctionExists() has said yes, so a card without an auction
// doesn't build three tabs for nothing. The first missing, closed or empty set among subjects,
// sums and accruals is enough: with subjects filled and sums empty the dialog opens once and the
// loop ends.
void TArCardFrm::CheckAuctionImport()
{
    if (!CDS || !CDS->Active() || !IsEditMode() || !services::HasServices())
        return;
    InitAuctionInfo();
    if (!AuctionInfoFrm().AuctionExists())
        return;
    CreateArSubjTab(false);
    CreateArSumTab(false);
    CreateUNachPlatTab(false);
    for (const char* alias : {"ArSubj", "ArSum", "UNachPlat"}) {
        db::TDataSet* ds = DetailDataSet(QString::fromLatin1(alias));
        if (!ds || !ds->Active() || ds->IsEmpty()) {
            ApplyAuctionInfo();
            return;
        }
    }
}

void TArCardFrm::AddObjOwnerAsArSubj(int AObjID)
{
    if (AObjID == 0 || !CDS || !CDS->Active())
        return;
    // An owner's row counts while the current date lies within its period, both ends included. An
    // open end is replaced by a far date, since a comparison with null would drop the row. Several
    // owners may fit: the order by o.ID makes the choice repeatable, and the first row is the one
    // taken.
    auto owners = services::ReadRows(
        QStringLiteral("select u.ID, u.Name, u.INN, u.IsSMBusiness, o.SpHozVed_ID, o.SpVidSob_ID from Owners o "
                       "join UrFiz u on o.SpOwner_ID = u.ID where o.Key_ID = :K and o.SpOwnerType_ID in (1, 4) and "
                       "GetTekDate() between coalesce(o.BegDat, '19000101') and coalesce(o.EndDat, '20790101') order by o.ID"),
        {{QStringLiteral("K"), Variant(int32_t(AObjID))}});
    if (!owners || owners->IsEmpty())
        return;
    // The page must exist before SubForm and DetailDataSet are asked for it. The checks that
    // follow go from the page to its rows and call AddRow last, so a row is added just when the
    // rest has passed.
    CreateArSubjTab(false);
    auto* subjects = dynamic_cast<T_ArSubjFrm*>(SubForm(QStringLiteral("ArSubj")));
    db::TDataSet* rows = DetailDataSet(QStringLiteral("ArSubj"));
    // only a card without subjects takes the owner as its first one
    if (!subjects || !rows || !rows->Active() || !rows->IsEmpty() || !subjects->AddRow())
        return;
    owners->First();
    Put(rows, "Subj_ID", owners->FieldByName(QStringLiteral("ID")).Value());
    Put(rows, "ArName", owners->FieldByName(QStringLiteral("Name")).Value());
    Put(rows, "INN", owners->FieldByName(QStringLiteral("INN")).Value());
    Put(rows, "IsSMBusiness", owners->FieldByName(QStringLiteral("IsSMBusiness")).Value());
    // The subject's row is posted before it is mirrored to the card. The two activity fields
    // aren't part of that row: they go to the card's own row, which EditRow prepares for writing
    // and which this method leaves unposted.
    rows->Post();
    static_cast<TArDetailForm*>(subjects)->MirrorToCard();
    EditRow(CDS);
    Put(CDS, "SpHozVed_ID", owners->FieldByName(QStringLiteral("SpHozVed_ID")).Value());
    Put(CDS, "SpVidSob_ID", owners->FieldByName(QStringLiteral("SpVidSob_ID")).Value());
    subjects->RefreshControls();
    CreateExpressArSubjForm();
}

// Shows the dialog and imports what was ticked. The tabs come before InitAuctionInfo so that the
// dialog gets the made pages' data sets and modes. The result of exec() isn't used:
// ImportAuctionInfo decides by the dialog's IsNeedImport.
void TArCardFrm::ApplyAuctionInfo()
{
    CreateArSubjTab(false);
    CreateArSumTab(false);
    CreateUNachPlatTab(false);
    InitAuctionInfo();
    T_DogAuctionInfoFrm& dlg = AuctionInfoFrm();
    dlg.exec();
    ImportAuctionInfo(dlg);
}

// Made once and owned by the card, like AuctionInfoFrm(). It is a second window because this one
// is filled from the card's own auctions page, yet it goes through the same ImportAuctionInfo.
TCopyDogAuctionInfoFrm& TArCardFrm::CopyAuctionInfoFrm()
{
    if (!FCopyAuctionInfoFrm)
        FCopyAuctionInfoFrm = new TCopyDogAuctionInfoFrm(this);
    return *FCopyAuctionInfoFrm;
}

// The import asked for from the menu. Unlike ApplyAuctionInfo it takes the auction from the
// current row of the card's auctions page, together with that page's bidders, and so needs the
// page itself and not just its data.
void TArCardFrm::Operation_AuctionInfoClick()
{
    CreateAuctionTab(false);
    auto* auctions = dynamic_cast<T_AuctionFrm*>(SubForm(QStringLiteral("Auction")));
    if (!auctions)
        return; // the card shows no auctions
    CreateArSubjTab(false);
    CreateArSumTab(false);
    CreateUNachPlatTab(false);
    auto modeOf = [this](const char* AAlias) {
        auto* f = dynamic_cast<TArDetailForm*>(SubForm(QString::fromLatin1(AAlias)));
        return f ? f->Mode() : Mode();
    };
    auto* accruals = dynamic_cast<datasets::IOwningWindow*>(UNachPlatFrm.data());
    const int accrualsMode = accruals ? accruals->Value(QStringLiteral("Mode")).AsInteger() : 0;
    db::TDataSet* auction = DetailDataSet(QStringLiteral("Auction"));
    // the auction's documents as saved, for the envoy's power of attorney
    auto docs = std::make_unique<TOrmelClientDataSet>();
    // Stays false when there is no auction row, when the clone fails or when the documents of this
    // auction can't be opened. The dialog then gets a null pointer in place of a closed data set.
    bool docsOpen = false;
    if (auction && auction->Active() && !auction->IsEmpty()) {
        auto& source = services::Services().DataSets().ClientDataSet(QStringLiteral("_AuctionDocsCDS"));
        docsOpen = services::CloneClientDataSet(1, &source, docs.get(), false, false)
            && services::OpenDataSetWithParam(
                docs.get(), auction->FieldByName(QStringLiteral("ID")).Value(), QStringLiteral("Key_ID"), true);
    }
    TCopyDogAuctionInfoFrm& dlg = CopyAuctionInfoFrm();
    dlg.Init(auction, auctions->BidderCDS, modeOf("ArSubj"), modeOf("ArSum"),
        accruals && accrualsMode != 0 ? accrualsMode : Mode(), Mode(), DetailDataSet(QStringLiteral("UNachPlat")),
        DetailDataSet(QStringLiteral("ArSum")), DetailDataSet(QStringLiteral("ArSubj")), docsOpen ? docs.get() : nullptr);
    services::FreeCDS(docs);
    dlg.exec();
    ImportAuctionInfo(dlg);
}

// Carries the ticked parts of the auction into the card. Each check box is handled apart from the
// others, so a page that refuses a row doesn't stop the rest. Nothing is touched unless the card
// is being edited, the dialog asks for the import and it still has an auction.
void TArCardFrm::ImportAuctionInfo(T_DogAuctionInfoFrm& ADlg)
{
    T_DogAuctionInfoFrm& dlg = ADlg;
    if (!IsEditMode() || !dlg.IsNeedImport || !dlg.AuctionExists())
        return;
    db::TDataSet* auction = dlg.CDS;
    // The auction's date serves twice: as the date of the final sum and its text, and as the
    // accrual's date when the end of the applications is empty.
    const Variant dat = auction->FieldByName(QStringLiteral("Dat")).Value();
    // Adds one subject row from a pair of auction fields, with 1 as the type for the winner and 3
    // for the envoy. If the page is missing or AddRow refuses, it returns without writing, so the
    // row that was current before isn't overwritten.
    auto subject = [&](int AType, const char* AID, const char* AName) {
        auto* subjects = dynamic_cast<T_ArSubjFrm*>(SubForm(QStringLiteral("ArSubj")));
        db::TDataSet* rows = DetailDataSet(QStringLiteral("ArSubj"));
        if (!subjects || !rows || !subjects->AddRow())
            return;
        Put(rows, "SpSubjType_ID", Variant(int32_t(AType)));
        Put(rows, "Subj_ID", auction->FieldByName(QString::fromLatin1(AID)).Value());
        Put(rows, "ArName", auction->FieldByName(QString::fromLatin1(AName)).Value());
        rows->Post();
        subjects->RefreshCommands(QStringLiteral("CanEdit"));
    };
    if (dlg.WinnerCB->isChecked())
        subject(1, "WinnerID", "WinnerName");
    // The envoy goes after the winner, which leaves his row current in the subjects. The test for
    // type 3 below depends on this: had his row been refused, the current one would be, say, the
    // winner's with type 1, and the document must not be attached to it.
    if (dlg.EnvoyCB->isChecked()) {
        subject(3, "EnvoyID", "EnvoyName");
        const db::TField* envoyDoc = auction->FindField(QStringLiteral("EnvoyDocID"));
        db::TDataSet* subjects = DetailDataSet(QStringLiteral("ArSubj"));
        if (envoyDoc && !envoyDoc->IsNull() && subjects && subjects->Active() && IntOf(subjects, "SpSubjType_ID") == 3) {
            // the power of attorney becomes the contract's document, the envoy's row names it
            CreateDocTab(false);
            QWidget* form = SubForm(QStringLiteral("Docs"));
            db::TDataSet* docs = DetailDataSet(QStringLiteral("Docs"));
            auto* add = form ? form->findChild<QPushButton*>(QStringLiteral("AddBtn")) : nullptr;
            if (docs && add && add->isEnabled()) {
                // The documents page adds its row through its own button, so its rules for adding
                // apply. click() runs the connected handler before it returns, and the state test
                // that follows tells whether a row was really begun; if not, nothing is copied.
                add->click();
                if (docs->State() == db::dsInsert) {
                    // The auction document's ID is left out of the copy: the new row is a document
                    // of the contract and keeps its own ID, which is the one written to the
                    // envoy's Docs_ID below.
                    for (const TEnvoyDocField& f : kEnvoyDocFields)
                        if (qstrcmp(f.DocField, "ID") != 0)
                            Put(docs, f.DocField, auction->FieldByName(QString::fromLatin1(f.Field)).Value());
                    docs->Post();
                    EditRow(subjects);
                    Put(subjects, "Docs_ID", docs->FieldByName(QStringLiteral("ID")).Value());
                    Put(subjects, "NDoc", docs->FieldByName(QStringLiteral("NDoc")).Value());
                    Put(subjects, "DDoc", docs->FieldByName(QStringLiteral("DDoc")).Value());
                    subjects->Post();
                }
            }
        }
    }
    if (dlg.FinalSumCB->isChecked()) {
        T_ArSumFrm* sums = ArSumFrm;
        db::TDataSet* rows = DetailDataSet(QStringLiteral("ArSum"));
        if (sums && rows && sums->AddRow()) {
            const Variant sum = auction->FieldByName(QStringLiteral("FinalSum")).Value();
            // With auction number 15 the text reads "По результатам аукциона/торгов № 15 от", then
            // the auction's date as dd.MM.yyyy with "г." set right after it.
            const QString text = QStringLiteral("По результатам аукциона/торгов № ") + TextOf(auction, "AuctionNum")
                + QStringLiteral(" от ") + dat.AsDateTime().ToQDate().toString(QStringLiteral("dd.MM.yyyy"))
                + QStringLiteral("г.");
            // The same four values go to the new sum row and to the card's row, so the current sum
            // shown by the card agrees with the sums page. The sum row is posted below; the card's
            // row is not posted here.
            for (db::TDataSet* ds : {rows, CDS}) {
                EditRow(ds);
                Put(ds, "ArSum", sum);
                Put(ds, "ArLgotSum", sum);
                Put(ds, "ArDatSum", dat);
                Put(ds, "ArTextSum", Variant(text));
            }
            Put(rows, "IsManual", Variant(QStringLiteral("Y")));
            rows->Post();
            sums->RefreshCommands(QStringLiteral("CanEdit"));
        }
    }
    if (dlg.AdvanceSumCB->isChecked()) {
        // the accruals form adds its row itself; the deposit is charged by the end of the applications
        db::TDataSet* rows = DetailDataSet(QStringLiteral("UNachPlat"));
        QWidget* form = UNachPlatFrm;
        auto* add = form ? form->findChild<QPushButton*>(QStringLiteral("AddBtn")) : nullptr;
        if (rows && add && add->isEnabled()) {
            // Here too the page's own button adds the row, and the state shows whether it did.
            // Unlike the subject and sum rows, this one isn't posted: it stays in insert state
            // with its type, amount and date filled in.
            add->click();
            if (rows->State() == db::dsInsert) {
                const db::TField& end = auction->FieldByName(QStringLiteral("RequestEndDat"));
                Put(rows, "SpUNPType_ID", Variant(int32_t(9)));
                Put(rows, "Summa", auction->FieldByName(QStringLiteral("AdvanceSum")).Value());
                Put(rows, "Dat", end.IsNull() ? dat : end.Value());
                if (auto* w = dynamic_cast<datasets::IOwningWindow*>(form))
                    w->RefreshCommands(QStringLiteral("CanEdit"));
            }
        }
    }
}

// Returns the text of the first refusal, naming the object's code, or an empty string when the
// kind may be given to the contract. Kinds outside the list get the empty string without a look at
// the objects.
QString TArCardFrm::KindObjectsRefusal(int AKind)
{
    // housing kinds take no pledged, emergency or uninhabitable object
    static const int housing[] = {125, 129, 131, 132, 133, 134, 162, 169, 178, 179, 182, 183, 184, 186, 188, 189};
    if (std::find(std::begin(housing), std::end(housing), AKind) == std::end(housing))
        return {};
    const int state = IntOf(CDS, "SpState_ID");
    for (const int obj : ContractObjects(IntOf(CDS, "Main_ID"))) {
        // A pledge refuses the object in any state of the contract. The two tests below it apply
        // in states 2 and 21 and not to kind 186. So kind 186 in state 2 passes with an emergency
        // object but is refused with a pledged one, and kind 125 in state 2 is refused with
        // either.
        if (services::IsObjInZalog(obj))
            return QStringLiteral("Среди объектов договора имеется переданный в залог объект (код %1)!").arg(obj);
        if (AKind != 186 && (state == 2 || state == 21) && services::IsObjEmergency(obj))
            return QStringLiteral("Среди объектов договора имеется аварийный объект (код %1)!").arg(obj);
        if (AKind != 186 && (state == 2 || state == 21) && services::IsObjUninhabitable(obj))
            return QStringLiteral("Среди объектов договора имеется непригодный для проживания объект (код %1)!").arg(obj);
    }
    return {};
}

// Gives the object IDs of the contract. AMainID matters just for the saved rows; when the objects
// page is open its rows are the answer, even if there are none, so objects the user has just
// removed don't come back from the database.
QList<int> TArCardFrm::ContractObjects(int AMainID)
{
    QList<int> l;
    // the objects page's rows when it is made (they may not be saved yet), else the saved ones
    T_ArObjFrm* page = ArObjFrm;
    if (db::TDataSet* objects = page ? page->CDS_ : nullptr; objects && objects->Active()) {
        // The walk moves the data set's current row. The bookmark brings the user's row back, and
        // the controls are disabled meanwhile so that the editors bound to the set don't follow
        // each step. Both must be undone before the return.
        const db::TBookmark key = objects->GetBookmark();
        objects->DisableControls();
        for (objects->First(); !objects->Eof(); objects->Next())
            if (const int obj = IntOf(objects, "Obj_ID"); obj != 0)
                l << obj;
        objects->GotoBookmark(key);
        objects->EnableControls();
        return l;
    }
    const QString ids
        = services::GetSQLStr(QStringLiteral("select string_agg(Obj_ID::text, ',' order by ID) from ArObj where Key_ID = :M"),
            {{QStringLiteral("M"), Variant(int32_t(AMainID))}});
    // The text "12,15" gives 12 and 15. Skipping empty parts matters for a contract without
    // objects: an empty text would otherwise split into one empty part and yield an object with ID
    // 0.
    for (const QString& t : ids.split(QLatin1Char(','), Qt::SkipEmptyParts))
        l << t.toInt();
    return l;
}

// Puts the KBK of the contract's kind into the card. A KBK already there is kept unless Force is
// set or KBKAlwaysFromKind says that this kind dictates it. The KBK editor also serves as the
// permission: when it is missing, disabled or read-only, the row isn't changed.
void TArCardFrm::SetKBKFromDogType(int Kind, bool Force)
{
    if (FSysQueryID == Table().TaxQuery || Kind == 0 || !CDS)
        return;
    ui::TOrmelDataEditor* editor
        = FSysQueryID == Table().PledgeQuery ? static_cast<ui::TOrmelDataEditor*>(zKBKDBLEdit) : KBKDBLEdit;
    if (!editor || (IntOf(CDS, "SpKBK_ID") != 0 && !Force && !KBKAlwaysFromKind(Kind)) || !editor->isEnabled()
        || editor->ReadOnly())
        return;
    // the same KBK again leaves the row as it is, and so does a kind without one unless the kind changed:
    // opening a card to edit changes nothing by itself
    const int kbk = KindKBK(Table(), Kind);
    // With KBK 40 in the row, a kind that gives 40 changes nothing. A kind that gives 0 leaves 40
    // in place without Force and clears it with Force, the zero being stored as null.
    if (kbk == IntOf(CDS, "SpKBK_ID") || (kbk == 0 && !Force))
        return;
    EditRow(CDS);
    Put(CDS, "SpKBK_ID", kbk != 0 ? Variant(int32_t(kbk)) : Variant::Null());
}

// A card with no open data set hides the KBK as well. Both editors are handled because a card may
// have either of them.
void TArCardFrm::RefreshKBKVisibility()
{
    const bool visible = CDS && CDS->Active() && services::IsDogKBKVisible(CDS);
    // each KBK editor sits in its row beside its book button: the row goes with it
    for (QWidget* kbk : {static_cast<QWidget*>(KBKDBLEdit), static_cast<QWidget*>(zKBKDBLEdit)})
        if (kbk) {
            ShowWithLabel(Built(), kbk, visible);
            ShowWithLabel(Built(), kbk->parentWidget(), visible);
        }
}

// Keeps the planned end in step with the term in years when the start date changes. An empty new
// start changes nothing, and neither does a term of 0, which leaves the user's own planned end
// alone.
void TArCardFrm::RecalcPlanEndDatFromYears(const Variant& ANewBegDat)
{
    if (IsEmptyDate(ANewBegDat))
        return;
    const int years = IntOf(CDS, "Years");
    const Variant plan = CDS->FieldByName(QStringLiteral("PlanEndDat")).Value();
    // The end is rewritten just when it is empty or disagrees with the term. With Years at 5, a
    // difference of 5 between the start and the planned end leaves the row untouched, while a
    // difference of 3 makes a new end five years after the start. So a correct card isn't turned
    // into a changed one.
    if (years > 0 && (IsEmptyDate(plan) || services::DateDiffYears(plan.AsDateTime(), ANewBegDat.AsDateTime()) != years)) {
        EditRow(CDS);
        Put(CDS, "PlanEndDat", Variant(services::ArAddYears(years, ANewBegDat.AsDateTime())));
        services::ExtendDogPlanEndDat(CDS);
    }
}

void TArCardFrm::RefreshMenaFlags()
{
    // The old flags are kept to compare with the new ones, so the card is set up again just when
    // one of them has changed. The fields are assigned before ReInitCanCard, which can then
    // already rely on the new values.
    const bool mena = FIsMena, from = IsWithFrom;
    if (!CDS)
        return;
    FIsMena = services::IsMenaDog(CDS);
    IsWithFrom = services::IsMenaLikeDog(CDS);
    if (FIsMena != mena || IsWithFrom != from)
        ReInitCanCard(true, 0);
}

// The one rule for changing the predecessor, used to enable the menu items and asked again by
// their handlers. It follows the start date's editor: where the user can't change that date, the
// predecessor is fixed too. An additional agreement (IsDopSogl of 1) can't change it at all.
bool TArCardFrm::CanChangePredArenda()
{
    const int mode = Mode();
    if (mode == 1 || mode == 7 || IntOf(CDS, "IsDopSogl") == 1 || BegDatDBEdit->ReadOnly())
        return false;
    return BegDatDBEdit->isEnabled();
}

// ---- predecessor and successor contracts ----

void TArCardFrm::PredArendaMenuPopup()
{
    // The state is worked out as the menu opens, since the mode and the predecessor may have
    // changed since the last time. Clearing also needs a predecessor to clear.
    const bool may = CanChangePredArenda();
    ChoosePredArendaItem->setEnabled(may);
    ClearPredArendaItem->setEnabled(may && IntOf(CDS, "PredArenda_ID") != 0);
}

void TArCardFrm::PredArendaItemClick()
{
    // A card without a row, or a data set without this field, is treated as a contract with no
    // predecessor, and the user gets the same warning.
    const int pred = HasRow(CDS) && CDS->FindField(QStringLiteral("PredArenda_ID")) ? IntOf(CDS, "PredArenda_ID") : 0;
    if (pred == 0) {
        services::ShowWarning(QStringLiteral("Договор не имеет предыдущего"));
        return;
    }
    ShowContractList(pred, false, QStringLiteral("M.ID=%1").arg(pred), QStringLiteral("Предыдущий договор (документ)"));
}

void TArCardFrm::AllPredArendaItemClick()
{
    const int pred = HasRow(CDS) && CDS->FindField(QStringLiteral("PredArenda_ID")) ? IntOf(CDS, "PredArenda_ID") : 0;
    if (pred == 0) {
        services::ShowWarning(QStringLiteral("Договор не имеет предыдущего"));
        return;
    }
    QString list;
    {
        // The inner block limits the wait cursor to the server's search; it ends before a message
        // or the list appears.
        services::THourGlass wait;
        list = services::GetPredArendaIDs(IntOf(CDS, "Main_ID")).trimmed();
    }
    // When the chain comes back empty, the direct predecessor stands in, as it is known to be set
    // here. This also keeps the condition below from becoming "M.ID In ()", which isn't valid SQL.
    if (list.isEmpty())
        list = QString::number(pred);
    ShowContractList(pred, false, QStringLiteral("M.ID In (%1)").arg(list), QStringLiteral("Предыдущие договоры (документы)"));
}

// Looks for contracts that name this one as their predecessor, which gives the direct successors.
// The later links of the chain come from AllNextArendaItemClick.
void TArCardFrm::NextArendaItemClick()
{
    ShowContractList(0, false, QStringLiteral("M.PredArenda_ID=%1").arg(IntOf(CDS, "Main_ID")),
        QStringLiteral("Переоформленные (следующие) документы"));
}

void TArCardFrm::AllNextArendaItemClick()
{
    QString list;
    {
        services::THourGlass wait;
        list = services::GetNextArendaIDs(IntOf(CDS, "Main_ID")).trimmed();
    }
    if (list.isEmpty()) {
        services::ShowInfo(QStringLiteral("Данный договор не переоформлялся"));
        return;
    }
    ShowContractList(0, false, QStringLiteral("M.ID In (%1)").arg(list), QStringLiteral("Переоформленные (следующие) документы"));
}

// Picks a predecessor from the contracts' list. Nothing is written until the last lines, so the
// user can leave at the replacement question, in the list or at the warning and the card stays as
// it was. The new link stays in the card's row, to be saved with it.
void TArCardFrm::ChoosePredArendaItemClick()
{
    if (!CanChangePredArenda())
        return;
    const int pred = IntOf(CDS, "PredArenda_ID"), main = IntOf(CDS, "Main_ID");
    if (pred != 0
        && services::AskButtons(QStringLiteral("У договора уже имеется предыдущий договор.\r\nВы действительно хотите сменить "
                                               "предыдущий договор?"),
               ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
        return;
    // a contract sharing an object with this one, and not continuing it already
    int object = CDS->FindField(QStringLiteral("Obj_ID")) ? IntOf(CDS, "Obj_ID") : 0;
    // The card's own object is tried first. If it has none, the current row of the objects page
    // supplies one, provided that page has rows.
    if (object == 0)
        if (db::TDataSet* objects = DetailDataSet(QStringLiteral("ArObj")); HasRow(objects))
            object = IntOf(objects, "Obj_ID");
    // For contract 10 and object 5 the condition reads M.ID<>10, then
    // IsNull(M.PredArenda_ID,0)<>10, then Exists over ArObj with Obj_ID=5. IsNull is needed
    // because a contract without a predecessor holds null, and null<>10 isn't true in SQL, so such
    // contracts would drop out. With no object known the first part alone remains.
    QString where = QStringLiteral("M.ID<>%1").arg(main), caption;
    if (object != 0) {
        where += QStringLiteral(" And IsNull(M.PredArenda_ID,0)<>%1 And Exists(Select ID From ArObj Where Key_ID=M.Main_ID "
                                "And Obj_ID=%2)")
                     .arg(main)
                     .arg(object);
        caption = QStringLiteral("Среди объектов искомых договоров есть объекты текущего договора");
    }
    // The choice comes back through an object shared with other lists. Zeroing its ID first keeps
    // an earlier choice from being taken for this one, and makes 0 mean that nothing was picked.
    services::SprChoice().ID = 0;
    if (!ShowContractList(pred, true, where, caption))
        return;
    const int chosen = services::SprChoice().ID;
    if (chosen == 0)
        return;
    if (chosen == IntOf(CDS, "ID"))
        throw EOrmelError(QStringLiteral("В качестве предыдущего договора не может фигурировать сам текущий договор\r\n"
                                         "Операция не выполнена"));
    // Picking the same predecessor again ends here, before the card's row is put into edit state,
    // so the card doesn't count as changed.
    if (chosen == pred)
        return;
    // A contract may be continued by more than one other, but the user has to confirm it. The
    // message names the contract found, and any answer but the first button gives up.
    if (const int next = services::FindNextDogID(chosen, true); next != 0
        && services::AskButtons(QStringLiteral("Данный договор уже переоформлен!\r\n\r\nВ договоре с кодом %1 данный договор "
                                               "фигурирует как предыдущий.\r\n\r\nПродолжить выполнение операции?")
                                    .arg(next),
               ui::miWarning, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2)
            != 1)
        return;
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    CDS->FieldByName(QStringLiteral("PredArenda_ID")).SetAsInteger(chosen);
}

void TArCardFrm::ClearPredArendaItemClick()
{
    if (!CanChangePredArenda()
        || services::AskButtons(QStringLiteral("Вы действительно хотите разорвать связь с предыдущим договором?"),
               ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
        return;
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    CDS->FieldByName(QStringLiteral("PredArenda_ID")).Clear();
}

// Tells whether the number was drawn from a category's numbering. The fields are looked up first
// since a card's data set may lack them; both must be present and non-zero. DelDogNumBtnClick uses
// this to choose between marking the number and erasing it.
bool TArCardFrm::HasCategoryNumber()
{
    return CDS && CDS->FindField(QStringLiteral("SpDogTypeCategoryNC_ID")) && CDS->FindField(QStringLiteral("SimpleNumber"))
        && IntOf(CDS, "SpDogTypeCategoryNC_ID") != 0 && IntOf(CDS, "SimpleNumber") != 0;
}

// Offers an automatic number just when one is due: the category numbers its contracts, no number
// is about to be deleted, the card is not an additional agreement, both number fields are empty
// and the state is 2 or 21. In every other case it returns false without asking. A text of blanks
// counts as no number.
bool TArCardFrm::AskAutoNumber()
{
    if (!services::IsDogTypeCategoryNumbering(CDS, Reestr()) || FIsNeedDeleteNumber || IntOf(CDS, "IsDopSogl") != 0
        || IntOf(CDS, "SimpleNumber") != 0 || !TextOf(CDS, "DogNum").trimmed().isEmpty())
        return false;
    const int state = IntOf(CDS, "SpState_ID");
    if (state != 2 && state != 21)
        return false;
    // the land card offers the number first
    const bool land = Table().Land;
    return ui::MessageDlgButtons(QStringLiteral("Произвести автоматическое формирование номера?"), ui::miConfirmation,
               {QStringLiteral("Да"), QStringLiteral("Нет")}, land ? 1 : 2, land ? QString() : QStringLiteral("Подтверждение"))
        == 1;
}

// Draws a number from the category for a saved contract and saves it at once. The number is held
// under a lock from GetDogTypeCategoryNumber on, and both ways out after that release it: the last
// argument is true when the number was saved and false when it wasn't. A new return added in
// between must release it too.
void TArCardFrm::TakeCategoryNumber(int ANewState)
{
    const bool land = Table().Land;
    int category = 0, number = 0;
    if (!services::GetDogTypeCategoryNumber(category, number, CDS, ANewState)) {
        if (!land)
            services::ShowInfo(QStringLiteral("Установлен статус \"Справочный\"!"));
        return;
    }
    // the contract's row alone goes again, with its number
    auto* contract = dynamic_cast<db::TClientDataSet*>(CDS);
    // Remains false when the card's set isn't a client data set, when the save returns false and
    // when it throws. All three then go through the same undoing below; an exception's text is
    // shown first.
    bool applied = false;
    try {
        applied = contract && services::ApplyCDSArray({contract}, Mode(), 0, 0, 0);
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
    if (applied) {
        services::ReleaseDogTypeCategoryNumLock(category, number, true, true);
        return;
    }
    // Drops the unsaved changes, so the card doesn't go on showing a number that is being given
    // back.
    if (contract)
        contract->CancelUpdates();
    // the number goes back to its category for the next contract
    services::ReleaseDogTypeCategoryNumLock(category, number, true, false);
    ui::ShowErrorMsg(land ? QStringLiteral("Не удалось сохранить номер!")
                          : QStringLiteral("Не удалось сохранить номер!\r\nУстановлен статус \"Справочный\"!"));
}

void TArCardFrm::DelDogNumBtnClick()
{
    if (!IsEditMode())
        return;
    // A number drawn from a category isn't erased here: it is marked and stays visible, struck
    // out. A number typed by hand is cleared in the row straight away.
    if (HasCategoryNumber()) {
        SetNeedDeleteNumber(true);
        return;
    }
    EditRow(CDS);
    Put(CDS, "DogNum", Variant::Null());
}

void TArCardFrm::ArendaPopupMenuPopup()
{
    services::SetArAddMenuDefault(ArendaPopupMenu, CDS);
}

// The flag and the strike-out are set together, so what the user sees matches what is pending.
// Passing false takes both back. While the flag is set, AskAutoNumber doesn't offer a new number.
void TArCardFrm::SetNeedDeleteNumber(bool AValue)
{
    FIsNeedDeleteNumber = AValue;
    QFont f = DogNumDbEdit->font();
    f.setStrikeOut(AValue);
    DogNumDbEdit->setFont(f);
}

// Writes the accrual scheme to the contract's row; 0 means the one now in the scheme editor.
// Receipts are marked just when the scheme differs: with 6 in the row, a call with 6 writes
// nothing. The credit panel is refreshed either way, except where the first check has returned.
void TArCardFrm::SetUNPThremeToDog(int SchemeID)
{
    if (Mode() == 1 || !CDS)
        return;
    int scheme = SchemeID;
    if (scheme == 0) {
        // The editor may not be bound to a field yet. That case and an empty value both give 0,
        // which is stored below as null.
        const Variant v = UNPThremeDBLEdit->Field() ? UNPThremeDBLEdit->Field()->Value() : Variant::Null();
        scheme = v.IsEmptyOrNull() ? 0 : v.AsInteger();
    }
    if (scheme != IntOf(CDS, "SpUNPThreme_ID")) {
        EditRow(CDS);
        Put(CDS, "SpUNPThreme_ID", scheme != 0 ? Variant(int32_t(scheme)) : Variant::Null());
        MarkReceipts();
    }
    RefreshCreditPanel();
}

// Marks the contract's payments as needing to be worked out anew. The register is taken from the
// contract's row, with the card's own as the fallback, and registers to which this doesn't apply
// are left out. Asking for the checks may make a page or open a data set, so it comes after these
// tests.
void TArCardFrm::MarkReceipts(bool AForce)
{
    if (!CDS || IsDataSetEmpty(CDS) || !services::NeedUNachPlatApplies(services::GetDataSetReestrID(CDS, Reestr())))
        return;
    if (db::TDataSet* checks = GetChecksCDSForUNachPlatAdmin())
        services::MarkNeedUNachPlat(true, checks, CDS, AForce);
}

void TArCardFrm::MarkStateReceipts(int AOld, int ANew)
{
    // leaving or entering an actual or archived state changes what is to be accrued, whatever the contract's state
    const auto counts = [](int AState) { return AState == 2 || AState == 3 || AState == 21; };
    // A move from state 2 to 5 marks the receipts, and so does one from 5 to 2; from 1 to 5
    // nothing happens. The mark is forced, since the decision was already made here.
    if (counts(AOld) || counts(ANew))
        MarkReceipts(true);
}

// Gives the contract the scheme that belongs to its new kind. A contract with a parent is left
// alone, and so is one whose kind has no scheme. The scheme is written in two places: the schemes'
// row first, then the contract's own field.
void TArCardFrm::SetKindUNPThreme(int AKind)
{
    if (IntOf(CDS, "Parent_ID") != 0)
        return;
    const int scheme = services::GetUNPThremeForArDog(UNPReestr, 0, AKind);
    if (scheme == 0)
        return;
    // Read before UNPThremeCDS() and SetArCurUNPThreme, because showing the current scheme may
    // itself write this field.
    const int before = IntOf(CDS, "SpUNPThreme_ID");
    db::TDataSet* schemes = UNPThremeCDS();
    // With rows present, the current one is found and its scheme replaced, so changing the kind
    // several times doesn't pile up rows. An empty or closed set goes to AddUNPThremeRow, which
    // adds the first row if the set is open.
    if (schemes && schemes->Active() && !schemes->IsEmpty()) {
        services::SetArCurUNPThreme(CDS, schemes, UNPThremeDBLEdit, Mode());
        EditRow(schemes);
        Put(schemes, "SpUNPThreme_ID", Variant(int32_t(scheme)));
        schemes->Post();
    } else
        AddUNPThremeRow(scheme);
    // showing the current row may have written the contract's scheme already: a change all the same
    const bool shown = IntOf(CDS, "SpUNPThreme_ID") != before;
    // Suppose the contract had scheme 4 and showing the row has already written 6, the kind's
    // scheme. This call then finds 6 equal to 6 and marks nothing, so the change from 4 has to be
    // marked separately through shown.
    SetUNPThremeToDog(scheme);
    if (shown)
        MarkReceipts();
}

void TArCardFrm::AddUNPThremeRow(int SchemeID)
{
    db::TDataSet* ds = UNPThremeCDS();
    if (!ds || !ds->Active())
        return;
    // The ID is drawn before the append, so a failure to get one leaves no half-made row behind.
    const int id = services::GetGenValue(QStringLiteral("UNPThreme"), true);
    if (id == 0)
        return;
    ds->Append();
    Put(ds, "ID", Variant(int32_t(id)));
    // The row carries two links: Key_ID holds the contract's Main_ID, by which the set is opened,
    // and Arenda_ID holds the ID of the contract's own record.
    Put(ds, "Key_ID", CDS->FieldByName(QStringLiteral("Main_ID")).Value());
    Put(ds, "Arenda_ID", CDS->FieldByName(QStringLiteral("ID")).Value());
    Put(ds, "SpUNPThreme_ID", SchemeID != 0 ? Variant(int32_t(SchemeID)) : Variant::Null());
    ds->Post();
    services::SetArCurUNPThreme(CDS, ds, UNPThremeDBLEdit, Mode());
}

// Made once under the alias "UNPThreme" and found by it afterwards. The set may still be closed:
// UNPThremeCDS() opens it.
db::TDataSet* TArCardFrm::UNPThremeDataSet()
{
    if (db::TDataSet* ds = DetailDataSet(QStringLiteral("UNPThreme")))
        return ds;
    return CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("UNPThremeCDS")),
        QStringLiteral("UNPThreme"), this, true, false, true, 0, false);
}

// Prepares the schemes for a reading done by the caller: the key is set and the set returned still
// closed. Null means there is nothing to read, which includes a set already open, so its rows
// aren't replaced under the user.
db::TClientDataSet* TArCardFrm::UNPThremeToRead()
{
    // as AfterInit asks for it: the contract's row there, the schemes not read for it yet
    if (!services::HasServices() || IsDataSetEmpty(CDS))
        return nullptr;
    const int mainID = IntOf(CDS, "Main_ID");
    if (mainID == 0)
        return nullptr;
    auto* schemes = dynamic_cast<db::TClientDataSet*>(UNPThremeDataSet());
    db::TParam* key = schemes ? schemes->Params().FindParam(QStringLiteral("Key_ID")) : nullptr;
    if (!key || schemes->Active())
        return nullptr;
    key->SetValue(Variant(int32_t(mainID)));
    return schemes;
}

// Returns the schemes bound to the editor and read for this contract. Both steps run just when
// needed, so it can be called often without losing rows not yet saved. For a contract whose
// Main_ID is 0 the set may come back closed, which is why callers test Active().
db::TDataSet* TArCardFrm::UNPThremeCDS()
{
    db::TDataSet* ds = UNPThremeDataSet();
    if (!UNPThremeDS)
        UNPThremeDS = std::make_unique<db::TDataSource>();
    if (UNPThremeDS->DataSet() != ds) {
        UNPThremeDS->SetDataSet(ds);
        if (UNPThremeDBLEdit)
            UNPThremeDBLEdit->Bind(UNPThremeDS.get(), QStringLiteral("SpUNPThreme_ID"));
    }
    const int mainID = IntOf(CDS, "Main_ID");
    auto* cds = dynamic_cast<db::TClientDataSet*>(ds);
    const db::TParam* p = cds ? cds->Params().FindParam(QStringLiteral("Key_ID")) : nullptr;
    // A set read with key 12 is stale once the card shows contract 15, and so is one that is
    // closed or has no key. Without this test the card could go on showing another contract's
    // schemes.
    const bool stale = !ds->Active() || !p || p->Value().IsEmptyOrNull() || p->Value().AsInteger() != mainID;
    if (stale && mainID != 0) {
        services::OpenDataSetWithParam(ds, Variant(int32_t(mainID)), QStringLiteral("Key_ID"), true);
        services::SetArCurUNPThreme(CDS, ds, UNPThremeDBLEdit, Mode());
    }
    return ds;
}

// Gives a contract opened for editing its first scheme row. Contracts with a parent, a read-only
// or missing scheme editor and register 143 of the land card are left out, as is a contract that
// already has rows.
void TArCardFrm::AddDefaultUNPThremeRow(int AOwnScheme)
{
    const int mode = Mode();
    if ((mode != 2 && mode != 3 && mode != 4) || IntOf(CDS, "Parent_ID") != 0 || !UNPThremeDBLEdit || UNPThremeDBLEdit->ReadOnly()
        || (Table().Land && Reestr() == 143))
        return;
    db::TDataSet* rows = UNPThremeCDS();
    if (!rows->Active() || !IsDataSetEmpty(rows))
        return;
    // a contract kept its scheme on itself alone until now: the row carries that one, so opening for
    // editing changes nothing the payments read
    int scheme = AOwnScheme;
    // The contract's own scheme is preferred, except in mode 3, where the kind's scheme replaces
    // it. With AOwnScheme 7 in mode 2 the row gets 7; in mode 3 it gets whatever the kind gives.
    if (scheme == 0 || mode == 3)
        scheme = services::GetUNPThremeForArDog(UNPReestr, 0, KindOf());
    // a row without a scheme is refused by its own check: the user picks one and the save asks for it
    if (scheme != 0)
        AddUNPThremeRow(scheme);
}

void TArCardFrm::actUNPThreme()
{
    if (!CDS || IsDataSetEmpty(CDS))
        return;
    const bool writable = IsEditMode() && UNPThremeDBLEdit && !UNPThremeDBLEdit->ReadOnly();
    // The constant chooses between two ways of work. Without periods a contract has one scheme,
    // picked from the reference book into the editor, and the call with 0 then takes it from
    // there. With periods the rows are edited in a window of their own.
    if (services::ReadConstValue(QStringLiteral("UsePeriodsInThreme"), QStringLiteral("N"), true) != QLatin1String("Y")) {
        services::ShowSpr(services::MoneyRefDataSet(QStringLiteral("SpUNPThremeCDS")), QStringLiteral("SpUNPThreme"),
            QStringLiteral("Справочник схем начисления"), writable, this, writable ? UNPThremeDBLEdit : nullptr);
        SetUNPThremeToDog(0);
        return;
    }
    // A row still being edited is posted first, so the window works on a settled row and not on
    // one half typed.
    db::TDataSet* schemes = UNPThremeCDS();
    if (schemes->State() == db::dsEdit || schemes->State() == db::dsInsert)
        schemes->Post();
    const int before = IntOf(CDS, "SpUNPThreme_ID");
    services::OpenServiceWindow(QStringLiteral("TArUNPThremeFrm"),
        {{"CDS", schemes}, {"ArDog_ID", IntOf(CDS, "ID")}, {"ArDogMain_ID", IntOf(CDS, "Main_ID")}, {"CanEditMode", writable},
            {"MainCDS", CDS}, {"Mode", Mode()}, {"Reestr", Reestr()}, {"UNPReestr", UNPReestr}});
    // whatever was confirmed, the contract carries the scheme that starts last
    services::SetArCurUNPThreme(CDS, schemes, UNPThremeDBLEdit, Mode());
    RefreshCreditPanel();
    if (IntOf(CDS, "SpUNPThreme_ID") != before)
        MarkReceipts();
}

// -- the lock mark and the operations menu -------------------------------------------------------------

bool TArCardFrm::CardIsLocked() const
{
    return CDS && CDS->Active() && TextOf(CDS, "CardIsLocked") == QLatin1String("Y");
}

// Shows or hides the lock panel and its reason, and returns the lock's state so that a caller can
// tell whether it changed. The reason's own text comes first; the name from the book is looked up
// just for a locked card that has none. A card without these widgets still gets the right answer.
bool TArCardFrm::CheckCardLock()
{
    const bool locked = CardIsLocked();
    if (CardLockReasonLabel) {
        QString reason = locked ? TextOf(CDS, "CardLockReason") : QString();
        if (locked && reason.isEmpty() && IntOf(CDS, "SpCardLockReason_ID") != 0 && services::HasServices())
            reason = services::SprValue(
                QStringLiteral("SpCardLockReason"), IntOf(CDS, "SpCardLockReason_ID"), QStringLiteral("Name"))
                         .AsString();
        CardLockReasonLabel->setText(reason);
    }
    if (CardLockedPanel)
        CardLockedPanel->setVisible(locked);
    return locked;
}

void TArCardFrm::NCardLockClick()
{
    if (!CDS || IsDataSetEmpty(CDS))
        return;
    db::TDataSet* locks = DetailDataSet(QStringLiteral("CardLock"));
    if (!locks)
        locks = CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("CardLockCDS")),
            QStringLiteral("CardLock"), this, true, false, true, 0, false);
    // Read before the window opens, since the lock may change there. A card unlocked before and
    // locked after is set up again; one whose lock stayed the same just has its reason refreshed.
    const bool was = CardIsLocked();
    services::ShowCardLockFrm(nullptr, CDS, locks, DetailDataSet(QStringLiteral("Docs")), Reestr(), Mode());
    // the state and end dates, the parties and the objects follow the lock at once
    if (CheckCardLock() != was)
        ReInitCanCard(true, FNewParentID);
}

QWidget* TArCardFrm::PluginOperationMenu() const
{
    return OperationPopupMenu;
}

namespace {

// The operations both contract cards offer, in the card's menu and in the menu of its tax-potential and
// pledge pages (the "np" items).
struct TOperationItem {
    const char* Name;
    const char* Caption;
    // Null for the items that aren't methods of the card. AddOperationItems sends those to the
    // free functions by name, so a new item without a method needs a branch there or it will run
    // BaseItemClick.
    void (TArCardFrm::*Run)();
};
void BaseItemClick(TArCardFrm& ACard);
void CreateNPItemClick(TArCardFrm& ACard);

} // namespace

// Builds a menu from names, in the order given. Names not in the table are skipped without a
// message. The object name given to an action is what RefreshOperationItems later finds it by, so
// the two lists of names must agree.
void TArCardFrm::AddOperationItems(QMenu* AMenu, const QStringList& ANames)
{
    static const TOperationItem items[] = {
        {"FilesItem", "Прикрепленные файлы", &TArCardFrm::FilesItemClick},
        {"N2", "Принадлежность к базе данных", nullptr},
        {"NCardLock", "Блокировки карточки", &TArCardFrm::NCardLockClick},
        {"AssignmentRightsWizardItem", "Переуступка права", &TArCardFrm::AssignmentRightsWizardItemClick},
        {"NCreateNP", "Создать/показать карточку налогового потенциала", nullptr},
        {"Operation_AuctionInfo", "Импорт информации из аукциона/торгов", &TArCardFrm::Operation_AuctionInfoClick},
        {"Operation_AuctionInfoObj", "Импорт информации из аукциона/торгов объекта", &TArCardFrm::Operation_AuctionInfoObjClick},
        {"ioLogObjItem", "Информационный обмен", &TArCardFrm::IoLogObjItemClick},
        {"ProtocolItem", "Показать протокол операций", &TArCardFrm::ProtocolItemClick},
        {"AuditItem", "Показать протокол аудита изменений карточки", &TArCardFrm::AuditItemClick},
        {"npFilesItem", "Прикрепленные файлы", &TArCardFrm::FilesItemClick},
        {"npNDB", "Принадлежность к базе данных", nullptr},
        {"npProtocolItem", "Показать протокол операций", &TArCardFrm::ProtocolItemClick},
        {"npAuditItem", "Показать протокол аудита изменений карточки", &TArCardFrm::AuditItemClick},
    };
    for (const QString& n : ANames) {
        if (n.startsWith(QLatin1Char('-'))) {
            // "-Name": a separator whose visibility follows the items it stands by
            AMenu->addSeparator()->setObjectName(n.mid(1));
            continue;
        }
        const auto it = std::find_if(
            std::begin(items), std::end(items), [&](const TOperationItem& i) { return n == QLatin1String(i.Name); });
        if (it == std::end(items))
            continue;
        QAction* a = AMenu->addAction(QString::fromUtf8(it->Caption));
        a->setObjectName(n);
        // The card is the connection's context, so the action can't call into a destroyed card.
        // Exceptions are stopped here because they must not leave a Qt slot: EAbort ends the
        // operation quietly, other errors are shown.
        QObject::connect(a, &QAction::triggered, this, [this, run = it->Run, n] {
            try {
                if (run)
                    (this->*run)();
                else if (n == QLatin1String("NCreateNP"))
                    CreateNPItemClick(*this);
                else
                    BaseItemClick(*this);
            } catch (const EAbort&) {
            } catch (const std::exception& e) {
                ui::ShowErrorMsg(QString::fromUtf8(e.what()));
            }
        });
    }
    // The property on the menu records that it is already connected. Without it a second call for
    // the same menu would run the refresh twice at each opening.
    if (!AMenu->property("SharedItemsHooked").toBool()) {
        AMenu->setProperty("SharedItemsHooked", true);
        QObject::connect(AMenu, &QMenu::aboutToShow, this, [this, AMenu] {
            if (AMenu == OperationPopupMenu)
                OperationPopupMenuPopup();
            else
                NPandZOperationPopupMenuPopup();
        });
    }
}

// Sets the state of the items each time a menu opens. Rights are asked for just when the card has
// a record. Actions with other names are left as they are, so a menu may hold items of its own.
void TArCardFrm::RefreshOperationItems(QMenu* AMenu)
{
    const bool record = CDS && CDS->Active() && !IsDataSetEmpty(CDS);
    forms::ICardRights& rights = forms::CardRights();
    const bool files = record && rights.TableRight(*this, QStringLiteral("Files"), 1);
    const bool protocol = record && rights.TableRight(*this, QStringLiteral("UserOper"), 1);
    const bool grand = services::HasServices()
        && services::IsUserGrandAdmin(services::Services().UserID, true, services::Services().UserGrandAdmin);
    // The auction items are worked out for the main operations menu alone: the look for an auction
    // sets up a dialog, which the other menu has no use for.
    const bool auctionMenu = AMenu == OperationPopupMenu;
    const TAuctionItems auctions = auctionMenu ? AuctionItemsOffered() : TAuctionItems {};
    bool exchange = false;
    if (Table().Land && auctionMenu && services::HasServices()) {
        // a failed look for the exchange's table hides the item, as its absence does
        try {
            exchange = services::IoLogObjTableExists();
        } catch (const std::exception&) {
        }
    }
    for (QAction* a : AMenu->actions()) {
        const QString n = a->objectName();
        if (n == QLatin1String("FilesItem") || n == QLatin1String("npFilesItem"))
            a->setEnabled(files);
        else if (n == QLatin1String("N2") || n == QLatin1String("npNDB") || n == QLatin1String("NCardLock"))
            a->setEnabled(record);
        else if (n == QLatin1String("AssignmentRightsWizardItem")) {
            // Visibility says whether the operation belongs to this card at all, and enabling says
            // whether it can be done now. The items below follow the same division.
            a->setVisible(ReassignRightsOffered());
            a->setEnabled(record && MayReassignRights());
        } else if (n == QLatin1String("NCreateNP")) {
            a->setVisible(record && services::IsNPDogType(CDS));
            a->setEnabled(record && Mode() == 1 && IntOf(CDS, "ID") > 0);
        } else if (n == QLatin1String("Operation_AuctionInfo")) {
            a->setVisible(auctions.Card);
            a->setEnabled(record && IsEditMode());
        } else if (n == QLatin1String("Operation_AuctionInfoObj")) {
            a->setVisible(auctions.Object);
            a->setEnabled(record && IsEditMode());
        } else if (n == QLatin1String("AuctionSeparator"))
            a->setVisible(auctions.Card || auctions.Object);
        else if (n == QLatin1String("ioLogObjItem") || n == QLatin1String("ioLogSeparator")) {
            a->setVisible(exchange);
            a->setEnabled(protocol);
        } else if (n == QLatin1String("ProtocolItem") || n == QLatin1String("npProtocolItem"))
            a->setEnabled(protocol);
        else if (n == QLatin1String("AuditItem") || n == QLatin1String("npAuditItem"))
            a->setVisible(grand);
    }
}

// Decides which auction items to show. The register comes from the contract's row if there is one,
// else from the card. In the lease card registers 183 and 186 get neither item, while the land
// card isn't limited by register. The object's item also needs a row and an auction that the
// dialog can find.
TArCardFrm::TAuctionItems TArCardFrm::AuctionItemsOffered()
{
    TAuctionItems r;
    const int reestr = HasRow(CDS) ? services::GetDataSetReestrID(CDS, Reestr()) : Reestr();
    // exchanges (183) and the auction purchases (186) come from no auction of their own
    const bool byRegister = Table().Land || (reestr != 183 && reestr != 186);
    r.Card = byRegister;
    if (!byRegister || SysQueryID() == (Table().Land ? 30 : 7) || !HasRow(CDS) || !services::HasServices())
        return r;
    try {
        // the dialog made and read without being shown: the item is offered only where it has an auction to show
        InitAuctionInfo();
        // A failed look hides this one item; the exception goes no further, so the menu still
        // opens.
        r.Object = AuctionInfoFrm().AuctionExists();
    } catch (const std::exception&) {
        r.Object = false;
    }
    return r;
}

void TArCardFrm::IoLogObjItemClick()
{
    // The exchange log is an optional hook: with none set, the item does nothing.
    if (const auto& log = forms::CardOperationHooks().ExchangeLog; log && HasRow(CDS))
        log(CDS, Mode(), Table().Land ? QStringLiteral("LArenda") : QStringLiteral("Arenda"), this);
}

void TArCardFrm::OperationPopupMenuPopup()
{
    BuildAddAsOtherMenu();
    RefreshOperationItems(OperationPopupMenu);
}

namespace {

// Climbs the parent widgets to the contract block that holds the card. The result is null for a
// card shown outside a block, and such a card isn't offered other contract forms.
TContractBlockCardForm* BlockOf(QWidget* ACard)
{
    for (QWidget* w = ACard->parentWidget(); w; w = w->parentWidget())
        if (auto* block = dynamic_cast<TContractBlockCardForm*>(w))
            return block;
    return nullptr;
}

} // namespace

// Fills the submenu of other contract forms. The register last handled is kept in the item's Tag
// property, so the server isn't asked at each opening. On the first call the property is unset and
// reads as 0, which differs from a real register.
void TArCardFrm::BuildAddAsOtherMenu()
{
    if (!NAddAsOther)
        return;
    QAction* item = NAddAsOther->menuAction();
    const int reestr = Reestr();
    if (item->property("Tag").toInt() != reestr) {
        item->setProperty("Tag", reestr);
        services::TReestrIDList others;
        try {
            others = services::GetReestrItemByWorkName(QStringLiteral("sOForm"))->ReestrIDList;
        } catch (const EOrmelError&) {
            // a tree without other contract forms offers none
        }
        // Shown when there are other forms, this contract isn't one of them already and the card
        // sits in a block.
        item->setVisible(!others.empty() && !services::ReestrIDListContains(reestr, others) && BlockOf(this));
        if (NAddAsOther->actions().isEmpty() && item->isVisible())
            for (const int r : others) {
                services::TRightQuestion q;
                q.SpBase_ID = services::GetCurrentUserBaseID();
                q.SpReestr_ID = r;
                q.AdmSpMainOper_ID = 3;
                services::TRightAsk ask;
                // The rights are asked without a message: a register the user may not add to is
                // just left out of the submenu.
                ask.ShowMessage = false;
                if (!services::AdmUserCan(q, ask))
                    continue;
                QAction* a = NAddAsOther->addAction(
                    services::SprValue(QStringLiteral("SpArDogType"), r, QStringLiteral("FullName")).AsString());
                a->setProperty("Tag", r);
                QObject::connect(a, &QAction::triggered, this, [this, r] { AddAsOtherItemClick(r); });
            }
    }
    item->setEnabled(Mode() == 1 && !NAddAsOther->actions().isEmpty());
}

// The tree's current row must have a null Parent_ID. The register chosen in the submenu goes to
// the block, which sets the card up anew for it.
void TArCardFrm::AddAsOtherItemClick(int AReestr)
{
    TContractBlockCardForm* block = BlockOf(this);
    db::TDataSet* tree = block ? block->TreeDataSet() : nullptr;
    // the new form of contract goes into the block of a main contract only
    if (!HasRow(tree) || !tree->FieldByName(QStringLiteral("Parent_ID")).IsNull())
        return;
    block->ReInitCard(4, false, false, false, AReestr);
}

void TArCardFrm::NPandZOperationPopupMenuPopup()
{
    RefreshOperationItems(NPandZOperationPopupMenu);
}

namespace {

void BaseItemClick(TArCardFrm& ACard)
{
    if (ACard.CDS && !IsDataSetEmpty(ACard.CDS))
        services::ShowBaseFrm(ACard.CDS, ACard.Reestr(), ACard.Mode());
}

void CreateNPItemClick(TArCardFrm& ACard)
{
    services::CreateNPCard(ACard.CDS);
}

} // namespace

void TArCardFrm::FilesItemClick()
{
    forms::EditSubFormRows(*this, QStringLiteral("Files"));
}

void TArCardFrm::FilesBtnClick()
{
    FilesItemClick();
}

void TArCardFrm::ProtocolItemClick()
{
    if (const auto& protocol = forms::CardOperationHooks().ChangeProtocol; protocol && CDS && !IsDataSetEmpty(CDS))
        protocol(CDS, Mode());
}

void TArCardFrm::AuditItemClick()
{
    if (CDS && !IsDataSetEmpty(CDS))
        services::ShowAuditProtocol(IntOf(CDS, "ID"));
}

void TArCardFrm::CreditPayParamsBtnClick()
{
    if (!CDS || IsDataSetEmpty(CDS))
        return;
    // The publication date is worked out inside the try as well, since it may make the documents
    // page. EAbort closes the operation quietly and other errors are shown here.
    try {
        services::ShowCreditPayParamsFrm(CDS, Mode(), &AsLeaseCard(), GetPublicationDocDate());
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QString::fromUtf8(e.what()));
    }
}

// The documents page is made if needed, so the date reflects its rows. With no open documents the
// result is the first day of 1900, which IsEmptyDate counts as empty because its year isn't above
// 1900.
TDateTime TArCardFrm::GetPublicationDocDate()
{
    CreateDocTab(false);
    db::TDataSet* docs = DetailDataSet(QStringLiteral("Docs"));
    if (!docs || !docs->Active())
        return TDateTime::EncodeDate(1900, 1, 1);
    return services::GetMaxDocDateByNapr(docs, QStringLiteral("Publication"));
}

// Passes a document's changed number, type and date on to the rows of other pages that show it,
// without reading them again. Pages not made yet are skipped: the cast of a null pointer gives
// null.
void TArCardFrm::RefreshDocsLinkDisplayStr(int32_t ADocID, const QString& ANDoc, const Variant& ADocType, const Variant& ADDoc)
{
    const std::pair<ui::TOrmelCustomForm*, std::vector<const char*>> links[]
        = {{ClassificationFrm.data(), {"DocsLinkCDS", "DocsOutLinkCDS"}}, {UNachPlatFrm.data(), {"DocsLinkCDS"}}};
    for (const auto& [form, names] : links)
        if (auto* window = dynamic_cast<datasets::IOwningWindow*>(form))
            for (const char* name : names)
                services::UpdateDocLinkRows(window->DataSet(QString::fromLatin1(name)), ADocID, ANDoc, ADocType, ADDoc);
    // the classification's rows show their basis and exclusion documents' numbers and dates themselves
    if (auto* window = dynamic_cast<datasets::IOwningWindow*>(ClassificationFrm.data())) {
        db::TDataSet* rows = window->DataSet(QStringLiteral("CDS_"));
        // The rows hold two documents, each with its own ID, number and date fields, so the update
        // runs once for each. A row that names the document as both basis and exclusion is covered
        // by the two calls.
        services::UpdateDocShownInRows(rows, "Docs_ID", "NDoc", "DDoc", ADocID, ANDoc, ADDoc);
        services::UpdateDocShownInRows(rows, "DocsOut_ID", "NDocOut", "DDocOut", ADocID, ANDoc, ADDoc);
    }
}

// Finds the set of checks that holds the marks for the payments. For an agreement, or a contract
// whose other page gives no checks, a separate set is made under the alias "DogChecks" and read by
// Main_ID.
db::TDataSet* TArCardFrm::GetChecksCDSForUNachPlatAdmin()
{
    // a contract's own marks are those of its other page; an agreement is administered by its main
    // contract's
    if (IntOf(CDS, "IsDopSogl") == 0) {
        CreateOtherTab(false);
        if (db::TDataSet* own = DetailDataSet(QStringLiteral("Checks")))
            return own;
    }
    db::TDataSet* ds = DogChecksCDS();
    if (!ds && services::HasServices())
        ds = CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("ChecksCDS_")),
            QStringLiteral("DogChecks"), this, true, false, true, Mode(), false);
    const int mainID = IntOf(CDS, "Main_ID");
    if (!ds || mainID == 0)
        return ds;
    auto* cds = dynamic_cast<db::TClientDataSet*>(ds);
    const db::TParam* p = cds ? cds->Params().FindParam(QStringLiteral("Key_ID")) : nullptr;
    // Read again just when the set is closed or was opened for another contract, so marks set in
    // it and not yet saved survive repeated calls. With a Main_ID of 0 the method has already
    // returned the set as it stands.
    if (!ds->Active() || !p || p->Value().IsEmptyOrNull() || p->Value().AsInteger() != mainID)
        services::OpenDataSetWithParam(ds, Variant(int32_t(mainID)), QStringLiteral("Key_ID"), true);
    return ds;
}

} // namespace ormel::client::leases
