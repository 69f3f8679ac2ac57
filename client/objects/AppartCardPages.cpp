// The property object card's pages and layout: the registers it may move to, the editors and pages of a
// register, the control states after a change of mode, the claims pages, the change of page and the print.
#include "client/objects/AppartCardForm.h"

#include "client/datamodule/OwningWindows.h"
#include "client/forms/CardOperationHooks.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/PeriodPickerEntry.h"
#include "client/forms/QuickEntryHooks.h"
#include "client/forms/ReestrListForm.h"
#include "client/forms/ReestrNumbers.h"
#include "client/objects/AppartCardHelpers.h"
#include "client/objects/AppartSpisForm.h"
#include "client/objects/CardAddress.h"
#include "client/objects/CardDetailDialog.h"
#include "client/objects/CardForm.h"
#include "client/objects/NReestrForm.h"
#include "client/objects/PodReestrForm.h"
#include "client/objects/ResettlementForm.h"
#include "client/objects/TransferGNGForms.h"
#include "client/services/checks/IskColor.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/OutsideLibraries.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/rights/CardReestrList.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/MemDataSet.h"
#include "shared/ShareKlientServerFunc.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelDockSite.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

namespace ormel::client::objects {

namespace {

using forms::IntOf;
using forms::TextOf;

using namespace forms;
using namespace appartcard;

} // namespace

// Fits the card to the register of its record and to the current mode. AfterReInitCanCard drives
// this: a full pass arranges the editors through ArrangeForReestr and decides which pages show,
// while a lighter pass mainly brings enabled states up to date. Claims sub-forms are built on
// demand, and a Tag property on the display widget records that the accruals form exists. CDS and
// the detail datasets are the shared state: a change of page first posts open detail rows, and
// printing hands the same datasets to the reports, then rereads CDS.
void TAppartCardFrm::FillSpReestrList()
{
    if (!services::HasServices() || !CDS)
        return;
    // The dataset is created once and refilled on later calls, so the raw pointer given to the
    // lookup editor below stays valid as long as the form keeps it.
    if (!FSpReestrDataSet)
        FSpReestrDataSet = std::make_unique<db::TMemDataSet>();
    services::FillCardReestrList(CDS, *FSpReestrDataSet);
    ReestrDBLEdit->SetListSource(FSpReestrDataSet.get(), QStringLiteral("ID"), QStringLiteral("Name"));
}

// Null until FillSpReestrList has run with services and CDS present. The form keeps ownership, so
// callers must not delete the result.
db::TDataSet* TAppartCardFrm::SpReestrDataSet() const
{
    return FSpReestrDataSet.get();
}

// R steers the captions and most panels, while IsDvig and IsAppart come from the card's register
// and the record's own one. The method may run repeatedly for different registers, so each switch
// is set both ways rather than only turned on.
void TAppartCardFrm::ArrangeForReestr(int R)
{
    const int own = IntOf(CDS, "SpReestr_ID");
    const int card = OrmelProperties().Reestr();
    // One match is enough: a record whose own register belongs to either list counts as IsDvig
    // even if the card was opened under a different register.
    IsDvig = InReestrItem(card, "sAkcii") || InReestrItem(card, "sDvig") || InReestrItem(own, "sAkcii")
        || InReestrItem(own, "sDvig");
    // Register 5 on either side rules out IsAppart. With card = 5 and own = 1, for example, both
    // flags end up false unless a list above matches.
    IsAppart = !IsDvig && card != 5 && own != 5;
    lbLocation->setText(R == 5 ? QStringLiteral("Номера на плане") : QStringLiteral("Расположение/Литеры/Номера на плане"));
    const bool akcii = InReestrItem(R, "sAkcii");
    CuratorPanel->setVisible(akcii);
    const bool kadastr = !InReestrItem(R, "sDvig") && !akcii;
    KadastrPanel->setVisible(kadastr);
    CadCostDBEdit->setVisible(kadastr);
    CadCostLabel->setVisible(kadastr);
    NReestrBtn->setText(forms::NReestrWording(R, 1, QStringLiteral("№ в реестре")));
    SLabel->setVisible(IsAppart);
    SDbEdit->setVisible(IsAppart);
    BuildSLabel->setVisible(IsAppart);
    BuildSDBEdit->setVisible(IsAppart);
    // These registers show the pair whatever IsAppart decided above, because the same editor is
    // rebound to field L.
    if (R == 6 || R == 7 || R == 8) {
        // the second area is the length here
        BuildSLabel->setVisible(true);
        BuildSDBEdit->setVisible(true);
        BuildSLabel->setText(QStringLiteral("Пр-ть"));
        BuildSDBEdit->SetDataField(QStringLiteral("L"));
        BuildSLabel->setToolTip(QStringLiteral("Протяженность"));
        BuildSDBEdit->setToolTip(QStringLiteral("Протяженность"));
    } else {
        // Clears the hints that an earlier pass for register 6, 7 or 8 may have left on the shared
        // label and editor.
        BuildSLabel->setToolTip(QString());
        BuildSDBEdit->setToolTip(QString());
        if (Yes("ShowRegS")) {
            BuildSDBEdit->SetDataField(QStringLiteral("RegS"));
            BuildSLabel->setText(QStringLiteral("Пл. рег."));
        } else {
            BuildSLabel->setText(QStringLiteral("Пл.адр.об."));
            // the area of the address object: only where the objects dataset brings it
            if (CDS && CDS->FindField(QStringLiteral("BuildS")))
                BuildSDBEdit->SetDataField(QStringLiteral("BuildS"));
            else {
                // Without the field there is nothing to bind, so the pair is hidden even when
                // IsAppart had shown it.
                BuildSLabel->setVisible(false);
                BuildSDBEdit->setVisible(false);
            }
        }
    }
    ApNaznPanel->setVisible(IsAppart || IsDvig);
    lbNazn->setText(IsAppart || IsDvig ? QStringLiteral("Назначение") : QStringLiteral("Вид объекта"));
}

// Runs after the card's rights and mode are settled. The order matters: the arrangement for the
// register comes first, then the edit rules, and the panel visibility at the end is derived from
// what the earlier steps left hidden.
void TAppartCardFrm::AfterReInitCanCard(bool AFullReInit)
{
    const int R = RecordReestr();
    if (services::HasServices())
        try {
            krReestr = services::GetKrReestrForReestr(R, false);
        } catch (const std::exception&) {
            // Zero means no matching claims register, which keeps the contributions page hidden
            // below.
            krReestr = 0;
        }
    if (AFullReInit && services::HasServices())
        ArrangeForReestr(R);
    // the rights' editable set, then the sub-register's own rule on top
    if (CDS && CDS->Active())
        RefreshPodReestrEdit();
    // the contributions page while the block is on and the register keeps them; shown already, it follows the mode
    if (services::HasServices()) {
        // Starts as false so that a failed read of the constant hides the page instead of stopping
        // the whole pass.
        bool kr = false;
        try {
            kr = krReestr != 0
                && services::ReadConstValue(QStringLiteral("krEnabled"), QStringLiteral("N"), true) == QLatin1String("Y");
        } catch (const std::exception&) {
        }
        // The tab must get its visibility before the call below, since CreatekrNachPlatTab returns
        // at once for a hidden tab.
        PageControl->setTabVisible(PageControl->indexOf(krTab), kr);
        if (kr && krNachPlatGDFormDisplay->property("Tag").toInt() == 1)
            CreatekrNachPlatTab(true);
        // The visibility of these pages is decided on a full pass; a change of mode alone leaves
        // them as the last full pass set them.
        if (AFullReInit) {
            bool transfers = false;
            try {
                transfers = TTransferGNGCardFrm::FormAvailable(*this, QStringLiteral("TransferGNG"));
            } catch (const std::exception&) {
            }
            PageControl->setTabVisible(PageControl->indexOf(TransferGNGTab), transfers);
            PageControl->setTabVisible(PageControl->indexOf(ADPTab), InReestrItem(R, "sAkcii"));
            PageControl->setTabVisible(
                PageControl->indexOf(ResettlementTab), TResettlementFrm::FormAvailable(*this, QStringLiteral("Resettlement")));
            PageControl->setTabVisible(
                PageControl->indexOf(GRoomTab), TAppartSpisFrm::IncludedObjectsAvailable(OrmelProperties().Reestr()));
            // property control where the department keeps it and the register is bound to its page
            PageControl->setTabVisible(PageControl->indexOf(MIKTab),
                forms::DetailFormAvailable(QStringLiteral("TzkMainSpisFrm"), *this, QStringLiteral("MIK"))
                    && services::GetSQLInt(QStringLiteral("select count(*) from design.ReestrDockLinks l join design.SpDocks d "
                                                          "on d.ID = l.SpDocks_ID where l.Reestr_ID = :R and d.Alias = 'MIK'"),
                           {{QStringLiteral("R"), Variant(int32_t(R))}})
                        > 0);
            // the plots under the object, where the card keeps its main plot
            PageControl->setTabVisible(PageControl->indexOf(ObjLandTab),
                CDS && CDS->FindField(QStringLiteral("Land_ID")) && CardRights().TableRight(*this, QStringLiteral("ObjLand"), 1));
        }
    }
    // beyond the skeleton's editable set: the buttons of the edit modes
    const bool edit = IsEditMode() && ComponentEditable(QStringLiteral("NameDbEdit"));
    ClearKNumBtn->setEnabled(edit);
    KatBuildBtn->setEnabled(edit);
    actShowNaznSpr->setEnabled(edit);
    actBuild->setEnabled(edit);
    actObj->setEnabled(edit);
    // Each of these buttons follows its own memo rather than the name editor, so a memo left
    // writable by the rights keeps its button even when the name is locked.
    for (const auto& [button, memo] : {std::pair<QPushButton*, ui::TOrmelDBMemo*> {actShowNaznPrimSpr, NaznPrimDBEdit},
             {actShowLocationSpr, LocationDBEdit}, {actShowOtherInfoSpr, OtherInfoDBEdit}})
        button->setEnabled(IsEditMode() && !memo->ReadOnly());
    DocKNumEdit->SetReadOnly(!edit);
    DocKNumEdit->SetDeleteCanEnabled(edit);
    RefreshFastEdit();
    if (AFullReInit && services::HasServices()) {
        // errors of the labels are not the user's
        try {
            lbObj->setText(R == 1 ? QStringLiteral("Здание")
                    : R == 21     ? QStringLiteral("Помещение")
                                  : QStringLiteral("Объект (ИК)"));
            SetGRoomTabCaption();
            MCompanyPanel->setVisible(R == 61);
            // Label, bound field and hint change together, because one editor serves both the room
            // count and the flat count.
            if (R == 1) {
                QuantityLabel->setText(QStringLiteral("Кол-во к."));
                QuantityDBEdit->SetDataField(QStringLiteral("QuantityRooms"));
                QuantityDBEdit->setToolTip(QStringLiteral("Количество комнат"));
            } else {
                QuantityLabel->setText(QStringLiteral("Кол-во кв."));
                QuantityDBEdit->SetDataField(QStringLiteral("QuantityFlats"));
                QuantityDBEdit->setToolTip(QStringLiteral("Количество квартир"));
            }
            const bool gil = R == 1 || R == 21 || R == 61 || R == 71;
            GilInfoPanel->setVisible(gil);
            LivingSLabel->setVisible(gil);
            LivingSEdit->setVisible(gil);
            // Narrower than the set above: register 61 shows the living area but not the total
            // usable one.
            const bool usable = R == 1 || R == 21 || R == 71;
            TotalUsableSLabel->setVisible(usable);
            TotalUsableSEdit->setVisible(usable);
            MemorialPanel->setVisible(IsAppart);
            SKBCB->setVisible(IsAppart);
            IsSMBusinessCB->setVisible(IsAppart);
            // the link editors: the building, else the main object of a premises or room
            const bool build = CardRights().TableRight(*this, QStringLiteral("Build"), 1) && !services::IsReestrEnabled(61);
            BuildDbEdit->setVisible(build);
            // The two link editors exclude each other. For R = 21 with register 61 enabled, build
            // is false, so the object editor appears if register 1 is enabled too.
            const bool obj = !build
                && ((R == 21 && services::IsReestrEnabled(1)) || (R == 1 && services::IsReestrEnabled(61))
                    || (R == 2 && services::IsReestrEnabled(9)));
            ObjEdit->setVisible(obj);
            lbObj->setVisible(obj);
            const bool kat = R == 1 || R == 21 || R == 61 || R == 71;
            KatBuildPanel->setVisible(kat);
            PlanBtn->setVisible(services::ImageDllExists()); // the viewer is an outside library, not always there
        } catch (const std::exception&) {
        }
        RefreshFastEdit();
    }
    // isHidden tells whether the widget itself was hidden, whereas isVisible is also false while a
    // parent is not shown. With isVisible, a panel once hidden would make its editors look
    // invisible and could never come back.
    lbBuild->setVisible(!BuildDbEdit->isHidden());
    actBuild->setVisible(!BuildDbEdit->isHidden());
    actObj->setVisible(!ObjEdit->isHidden());
    BuildPanel->setVisible(!BuildDbEdit->isHidden() || !ObjEdit->isHidden());
    // The area panel goes away only when all four of its editors are hidden, so no empty frame
    // remains.
    SInfoPanel->setVisible(
        !SDbEdit->isHidden() || !BuildSDBEdit->isHidden() || !LivingSEdit->isHidden() || !TotalUsableSEdit->isHidden());
}

// With AReInit the method refreshes a form that already exists; without it, it also builds the
// form on the first visit to the page.
void TAppartCardFrm::CreatekrNachPlatTab(bool AReInit)
{
    const int index = PageControl->indexOf(krTab);
    if (index < 0 || !PageControl->isTabVisible(index))
        return;
    const bool built = krNachPlatGDFormDisplay->property("Tag").toInt() == 1;
    // A change of mode must not build a page the user has not opened yet.
    if (!built && AReInit)
        return;
    services::THourGlass hg;
    ui::TOrmelCustomForm* form = CreateSubForm(QStringLiteral("krNachPlat"), AReInit, krNachPlatGDFormDisplay);
    // The Tag is set only after a form was really returned, so a failed creation is tried again on
    // the next visit.
    if (form && !built) {
        form->show();
        krNachPlatGDFormDisplay->setProperty("Tag", 1);
    }
}

// A constant that cannot be read counts as switched off, so callers need no handling of their own.
bool TAppartCardFrm::KrEnabled()
{
    try {
        return services::ReadConstValue(QStringLiteral("krEnabled"), QStringLiteral("N"), true) == QLatin1String("Y");
    } catch (const std::exception&) {
        return false;
    }
}

// Returns true when the sub-form exists after the call. A reinitialisation never builds it, and
// false also covers a switched-off block or a form that cannot be embedded.
bool TAppartCardFrm::CreatekrObjFrm(bool AReInit)
{
    if (!KrEnabled() || !CanEmbedDetailForm(QStringLiteral("krSpSubjFragment")))
        return false;
    if (!SubForm(QStringLiteral("krObj"))) {
        if (AReInit)
            return false;
        // Mode 4 is replaced by 2 while a reinitialisation is running; in other cases the detail
        // dataset opens in the card's own mode.
        const int mode = InReInit && Mode() == 4 ? 2 : Mode();
        // A dataset already registered under this alias is reused, which keeps its rows when just
        // the form has yet to be made.
        if (!DetailDataSet(QStringLiteral("krObj")))
            CreateDetailDataSet(&services::Services().DataSets().ClientDataSet(QStringLiteral("krObjCDS_")),
                QStringLiteral("krObj"), this, true, true, true, mode, false);
    }
    // the sub-form shows nothing new for the same record in the same mode
    return CreateSubForm(QStringLiteral("krObj"), AReInit) != nullptr;
}

// Adds one row linking the object to the given claims subject, first building the sub-form if its
// dataset is not there yet. Without rows or CDS it does nothing.
void TAppartCardFrm::AddKrObjRow(int AkrSpSubjID)
{
    db::TDataSet* rows = DetailDataSet(QStringLiteral("krObj"));
    if (!rows && CreatekrObjFrm(false))
        rows = DetailDataSet(QStringLiteral("krObj"));
    if (!rows || !CDS)
        return;
    const int kr = services::GetKrReestrForReestr(RecordReestr(), true);
    // The key is obtained before Append, so the abort on a zero key leaves no half-filled row in
    // the dataset.
    const int id = services::GetGenValue(QStringLiteral("krObj"), true);
    if (id == 0)
        throw EAbort();
    rows->Append();
    rows->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    rows->FieldByName(QStringLiteral("Obj_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    rows->FieldByName(QStringLiteral("krSpSubj_ID")).SetAsInteger(AkrSpSubjID);
    rows->FieldByName(QStringLiteral("krSpReestr_ID")).SetAsInteger(kr);
    rows->Post();
    // Comes after Post so that the new row is already among those looked at.
    ShowLastKrSpSubj();
}

// Outside the edit modes the object's row is left untouched.
void TAppartCardFrm::ShowLastKrSpSubj()
{
    if (IsEditMode())
        services::SetLastKrSpSubjID(CDS, DetailDataSet(QStringLiteral("krObj")));
}

// The accruals page is built when first opened rather than with the card. The visibility check
// skips page changes that happen while the form is not shown.
void TAppartCardFrm::PageControlChange()
{
    if (isVisible() && CDS && PageControl->currentWidget() == krTab)
        CreatekrNachPlatTab(false);
    if (isVisible() && CDS && PageControl->currentWidget() == MainTab) {
        services::THourGlass hg;
        // Detail pages may have changed values that the quick-entry fields show, so they are
        // reread on return to the main page.
        RefreshFastEdit();
    }
}

// Returning false keeps the user on the current page. Rows still being edited are posted first, so
// the next page does not meet unposted details.
bool TAppartCardFrm::PageControlChanging()
{
    static const char* const kPosted[] = {"Adr", "Koef", "Blago", "Nazn", "Docs", "Com", "Dates", "krNachPlat", "Checks",
        "EChecks", "Classification", "EClassification", "Owners", "ObjLand", "Auction", "Parts", "Cost", "ECost", "ObjDolja",
        "Code", "AppartADP", "DirCouncil", "RevCom", "RevisionCom", "DirCouncilMeeting", "ShareholdGenMeeting"};
    try {
        // Details not created yet or not in an edit state are skipped. Posting stops at the first
        // failure, and rows posted before it stay posted.
        for (const char* alias : kPosted)
            if (db::TDataSet* d = DetailDataSet(QString::fromLatin1(alias));
                d && d->Active() && (d->State() == db::dsEdit || d->State() == db::dsInsert))
                d->Post();
    } catch (const std::exception&) {
        return false; // the tab stays, the detail's check already spoke
    }
    return true;
}

void TAppartCardFrm::FillCardReportVariables()
{
    services::TReportVariableList& vars = services::CardReportVariables();
    // Old variables are dropped first, so a report cannot pick up datasets from a previous
    // filling.
    services::ClearReportVariables(vars);
    static const char* const kDetails[] = {"Adr", "Owners", "ObjLand", "Parts", "Cost", "ECost", "ObjDolja", "Code", "Koef",
        "Docs", "Com", "Dates", "krNachPlat", "Checks", "EChecks", "Classification", "EClassification", "Isk", "TransferGNG",
        "Arenda", "Nalog", "Zalog", "Auction"};
    auto put = [&vars](const QString& APrefix, db::TDataSet* ARows) {
        // A missing, closed or empty detail is passed as null together with ID and 0, so its
        // prefix is still registered.
        services::SetCardReportVariable(vars, ARows && ARows->Active() && !ARows->IsEmpty() ? ARows : nullptr, APrefix,
            QStringLiteral("ID"), Variant(int32_t(0)));
    };
    for (const char* alias : kDetails)
        put(QString::fromLatin1(alias), DetailDataSet(QString::fromLatin1(alias)));
    // the bidders are the auction form's own rows: without that form, no bidder
    db::TDataSet* bidders = nullptr;
    // The cast gives null when the form does not exist, and the bidders then go through the same
    // null path as an empty detail.
    if (auto* auction = dynamic_cast<datasets::IOwningWindow*>(DetailForm(QStringLiteral("Auction"))))
        bidders = auction->DataSet(QStringLiteral("_BidderCDS"));
    put(QStringLiteral("AuctionBidder"), bidders);
}

// The button's state is checked here as well, so a call that does not come from a click respects
// it too.
void TAppartCardFrm::PrintBtnClick()
{
    if (!PrintBtn || PrintBtn->isHidden() || !PrintBtn->isEnabled() || !CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    // Must precede opening the reports, which work with these variables.
    FillCardReportVariables();
    if (!services::OpenCardReports(CDS, OrmelProperties().Reestr()))
        return;
    // a report's preparatory procedure may have changed the object and its documents
    if (!services::RefreshDataSet(CDS, true, 0, true))
        return;
    if (auto* docs = dynamic_cast<datasets::IOwningWindow*>(DetailForm(QStringLiteral("Docs"))))
        docs->RefreshCommands(QStringLiteral("RefreshCDS_"));
    // The quick-entry fields are updated last, once CDS holds the reread values.
    RefreshFastEdit();
}

} // namespace ormel::client::objects
