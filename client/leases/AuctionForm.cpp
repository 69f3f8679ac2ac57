/*
 * Edits the auctions of a card's record together with the bidders of the current auction. CDS_
 * holds the auction rows, CDS the card's own record, and BidderCDS the bidders, which follow the
 * current row of CDS_ through the data source's change handler. The constructor only builds the
 * widgets and their hooks; Init, AfterOpen and OpenBidders supply the data, so the methods reached
 * from events test for missing or closed datasets. A price or percentage typed in an editor goes
 * into the row first, then through one rule of TAuctionSums, and the figures that changed are
 * written back.
 */
#include "client/leases/AuctionForm.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/leases/ArCardForm.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace ormel::client::leases {

ORMEL_REGISTER_DETAIL_FORM(T_AuctionFrm);

namespace {

using forms::IntOf;
using forms::TextOf;
using namespace forms;

bool Empty(const Variant& AValue)
{
    return AValue.IsEmptyOrNull();
}

// An empty value counts as 0, so a percentage of a missing start price comes out as 0 rather than
// reading a number from null.
double Num(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() ? 0.0 : AValue.AsFloat();
}

double ConstNumber(const char* AName, double ADefault)
{
    bool ok = false;
    const double v
        = services::ReadConstValue(QString::fromLatin1(AName), QString::number(ADefault), true).trimmed().toDouble(&ok);
    return ok ? v : ADefault;
}

// A row already in insert must stay there, so Edit is called only from the other states.
void EditRow(db::TDataSet* ADataSet)
{
    if (ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
        ADataSet->Edit();
}

} // namespace

void TAuctionSums::StartSumChanged(double AAdvancePercent, double AStepPercent, bool APublicOffer, double ACutPercent)
{
    // The defaults fill only empty percentages: one the user has typed survives a new start price.
    if (Empty(AdvancePercent))
        AdvancePercent = Variant(AAdvancePercent);
    if (Empty(StepPercent))
        StepPercent = Variant(AStepPercent);
    // Without a start price there is nothing to take a percentage of. The advance percentage is
    // emptied too, even if the default was put in just above, while the step percentage and the
    // cut-off price keep their values.
    if (Empty(StartSum)) {
        StepSum = AdvanceSum = AdvancePercent = Variant::Null();
        return;
    }
    const double start = Num(StartSum);
    // whole units, a half to the even one (12 345 at 5 % is 617)
    StepSum = Variant(std::nearbyint(start / 100.0 * Num(StepPercent)));
    // Unlike the step, the advance is not rounded. With a start price of 12 330, a 5 % step of
    // 616.5 becomes 616, while a 5 % advance stays 616.5.
    AdvanceSum = Variant(start / 100.0 * Num(AdvancePercent));
    // Any other way of sale leaves CutSum as it is.
    if (APublicOffer) {
        // With 50 %, a start price of 1 000 000 gives a cut-off of 500 000. A stored value that
        // differs by less than 0.00001 is kept, so floating-point noise does not count as a change
        // of the row.
        const double cut = start / 100.0 * ACutPercent;
        if (Empty(CutSum) || std::fabs(Num(CutSum) - cut) >= 0.00001)
            CutSum = Variant(cut);
    }
}

// An emptied percentage empties the advance; a percentage without a start price gives 0. For 200
// 000 at 20 % the advance is 40 000.
void TAuctionSums::AdvancePercentChanged()
{
    AdvanceSum = Empty(AdvancePercent) ? Variant::Null() : Variant(Num(StartSum) / 100.0 * Num(AdvancePercent));
}

// The inverse of AdvancePercentChanged: 30 000 out of 200 000 gives 15 %. The test for a positive
// start price prevents a division by zero; without one the percentage becomes null.
void TAuctionSums::AdvanceSumChanged()
{
    AdvancePercent = !Empty(AdvanceSum) && Num(StartSum) > 0 ? Variant(Num(AdvanceSum) * 100.0 / Num(StartSum)) : Variant::Null();
}

// Works as AdvanceSumChanged does, for the step: 10 000 out of 200 000 gives 5 %. The typed step
// itself is kept unrounded.
void TAuctionSums::StepSumChanged()
{
    StepPercent = !Empty(StepSum) && Num(StartSum) > 0 ? Variant(Num(StepSum) * 100.0 / Num(StartSum)) : Variant::Null();
}

// Here 12 345 at 5 % gives 617.25, where entering the start price gives 617.
void TAuctionSums::StepPercentChanged()
{
    StepSum = Empty(StepPercent) ? Variant::Null() : Variant(Num(StartSum) / 100.0 * Num(StepPercent));
}

// Numbers are compared as trimmed text, case included: " 12" clashes with "12", but "012" does
// not. An empty number is never refused, so several auctions may go without one. The caller must
// leave the row's own number out of AOthers.
QString AuctionNumberRefusal(const QString& ANumber, const QStringList& AOthers)
{
    const QString n = ANumber.trimmed();
    if (n.isEmpty())
        return {};
    for (const QString& o : AOthers)
        if (o.trimmed() == n)
            return QStringLiteral("Аукцион/торги с номером %1 уже имеется!").arg(n);
    return {};
}

T_AuctionFrm::T_AuctionFrm(QWidget* AParent)
    : TArDetailForm(AParent, "_AuctionFrm", QStringLiteral("Аукционы/Торги"), "Auction")
{
    using Self = T_AuctionFrm;
    // Static, so the description is built once and serves every instance; Build applies it to this
    // form's own members.
    static const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(AuctionNumDBEdit), "AuctionNum", QStringLiteral("Номер")),
                    Field(ORMEL_MEMBER(DatDBEdit), "Dat", QStringLiteral("Дата")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(LotNumDBEdit), "LotNum", QStringLiteral("Лот")),
                    Field(ORMEL_MEMBER(YearsDBEdit), "Years", QStringLiteral("Кол-во лет")),
                }),
            // the purpose, the way of sale and the state: the look-ups want their width
            Panel(TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(PravoDBLEdit), "SpAuctionPravo_ID", QStringLiteral("Цель аукциона/торгов"))
                        .List("SpAuctionPravoCDS"),
                    Field(ORMEL_MEMBER(WayToSellDBLEdit), "SpAuctionWayToSell_ID", QStringLiteral("Способ продажи"))
                        .List("SpAuctionWayToSellCDS"),
                    Field(ORMEL_MEMBER(StateDBLEdit), "SpAuctionState_ID", QStringLiteral("Состояние")).List("SpAuctionStateCDS"),
                }),
            Panel(TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(StartSumDBEdit), "StartSum", QStringLiteral("Начальная цена")),
                    Field(ORMEL_MEMBER(StepPercentDBEdit), "StepPercent", QStringLiteral("Шаг (%)")),
                    Field(ORMEL_MEMBER(StepSumDBEdit), "StepSum", QStringLiteral("Величина шага")),
                }),
            Panel(TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(AdvancePercentDBEdit), "AdvancePercent", QStringLiteral("Задаток (%)")),
                    Field(ORMEL_MEMBER(AdvanceSumDBEdit), "AdvanceSum", QStringLiteral("Сумма задатка")),
                    Field(ORMEL_MEMBER(CutSumDBEdit), "CutSum", QStringLiteral("Цена отсечения")),
                }),
            Panel(TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(AdvanceDatDBEdit), "AdvanceDat", QStringLiteral("Срок оплаты"))
                        .OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(RequestBegDatDBEdit), "RequestBegDat", QStringLiteral("Прием заявок с"))
                        .OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(RequestEndDatDBEdit), "RequestEndDat", QStringLiteral("по"))
                        .OfKind(ui::TValueKind::vkDate),
                }),
        });
    auto* l = new QVBoxLayout(EditPanel);
    l->setContentsMargins(0, 0, 0, 0);
    Build(*this, layout, EditPanel, DS);
    // the bidders of the current auction under its editors
    BidderGrid = new ui::TOrmelGrid(EditPanel);
    BidderGrid->setObjectName(QStringLiteral("BidderGrid"));
    // The stretch factor gives the grid the height that is left over.
    l->addWidget(BidderGrid, 1);
    auto* bl = new QHBoxLayout;
    AddBidderBtn = new QPushButton(QStringLiteral("Добавить участника"), EditPanel);
    AddBidderBtn->setObjectName(QStringLiteral("AddBidderBtn"));
    DelBidderBtn = new QPushButton(QStringLiteral("Удалить участника"), EditPanel);
    DelBidderBtn->setObjectName(QStringLiteral("DelBidderBtn"));
    bl->addWidget(AddBidderBtn);
    bl->addWidget(DelBidderBtn);
    bl->addStretch(1);
    l->addLayout(bl);
    AddBtn->setText(QStringLiteral("Добавить аукцион"));
    DelBtn->setText(QStringLiteral("Удалить аукцион"));
    QObject::connect(AddBidderBtn, &QPushButton::clicked, this, [this] { AddBidder(); });
    // BidderCDS is looked up at the moment of the click because it is still null here; AfterOpen
    // creates it. The row is deleted only on answer 1, any other answer keeps it.
    QObject::connect(DelBidderBtn, &QPushButton::clicked, this, [this] {
        if (BidderCDS && BidderCDS->Active() && !BidderCDS->IsEmpty()
            && ui::MessageDlgButtons(QStringLiteral("Вы действительно хотите УДАЛИТЬ участника аукциона?"), ui::miConfirmation,
                   {QStringLiteral("Да"), QStringLiteral("Нет")}, 2, QStringLiteral("Подтверждение"))
                == 1)
            BidderCDS->Delete();
    });
    // The two constants replace the defaults of the header; StepSumPercent has no constant here
    // and keeps its 5.
    AdvanceSumPercent = ConstNumber("AuctionAdvanceSumPercent", 20);
    AuctionCutCostPercent = ConstNumber("AuctionCutCostPercent", 50);
    // Must follow Build: the hooks are set through the editor pointers, which are null before it.
    HookSums();
    // another auction made current shows its bidders
    if (!DS->OnDataChange)
        DS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
            // A null field means that the row as a whole may have changed. A change of one field
            // leaves the bidders and the read-only state alone.
            if (!AField) {
                OpenBidders();
                RefreshControls();
            }
        };
    Loaded();
}

T_AuctionFrm::~T_AuctionFrm() = default;

void T_AuctionFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (AAlias != QLatin1String("Auction"))
        throw EOrmelError(QStringLiteral("Недопустимый псевдоним формы"));
    // The host has to be a TCardForm because the datasets of the auctions and the bidders are
    // created through it.
    auto* card = dynamic_cast<forms::TCardForm*>(&ACard);
    if (!card)
        throw EOrmelError(QStringLiteral("Недопустимый псевдоним формы"));
    FHost = card;
    // A contract card takes the base class's path; on any other card this form opens the rows
    // itself, and FillNewRow later relies on the same flag.
    FOnRecord = !dynamic_cast<TArCardFrm*>(card);
    if (!FOnRecord) {
        TArDetailForm::Init(ACard, AAlias);
        return;
    }
    // Design mode (7) is handled as viewing (1), and copying (4) as adding (3).
    int mode = card->Mode() == 7 ? 1 : card->Mode();
    if (mode == 4)
        mode = 3;
    // Created on the first call only; later calls reuse the same working copy.
    if (!CDS_)
        CDS_ = card->CreateDetailDataSet(&services::Services().DataSets().DataSet(QString::fromLatin1(DataSetName())), AAlias,
            card, true, true, true, mode, false);
    // Reopening is skipped while the mode and the card's dataset are the same and the rows are
    // open. If InitOnRecord lowered the mode to viewing, FMode differs from the card's mode, so
    // the next call checks the rights again.
    if (mode != FMode || CDS != card->CDS || !CDS_->Active())
        InitOnRecord(*card, mode);
}

void T_AuctionFrm::InitOnRecord(forms::TCardForm& ACard, int AMode)
{
    CDS = ACard.CDS;
    const int reestr = ACard.OrmelProperties().Reestr();
    int mode = AMode;
    bool perRecord = false;
    // Viewing needs no check. In another mode a user without the right gets the auctions for
    // viewing only.
    if (mode != 1 && !services::CheckUserRights(CDS, reestr, mode, FTable, -1, true, perRecord, false))
        mode = 1;
    FMode = mode;
    OrmelProperties().Mode = mode;
    OrmelProperties().SetReestr(reestr);
    DS->SetDataSet(CDS_);
    Grid->SetDataSet(CDS_);
    // the record's own key: a new record has none yet and reads no auction
    const Variant key = CDS && CDS->Active() ? CDS->FieldByName(QStringLiteral("ID")).Value() : Variant();
    services::OpenDataSetWithParam(CDS_, key.IsEmptyOrNull() ? Variant(int32_t(0)) : key, QStringLiteral("Key_ID"), true);
    // These steps need the rows open. RefreshControls comes last because it depends on the final
    // mode and on the current row.
    ApplyColumns();
    AfterOpen();
    RefreshControls();
}

// A row still being inserted never counts as linked, so its editors stay open whatever its Linked
// field holds at that moment.
bool T_AuctionFrm::LinkedRow() const
{
    return CDS_ && CDS_->Active() && !CDS_->IsEmpty() && CDS_->State() != db::dsInsert && IntOf(CDS_, "Linked") != 0;
}

// The base class runs first, so that the lock on a linked row has the last word. Editors are found
// by their type, which also covers those added to the layout later.
void T_AuctionFrm::RefreshControls()
{
    TArDetailForm::RefreshControls();
    const bool edit = (FMode == 2 || FMode == 3 || FMode == 4) && !LinkedRow();
    for (QWidget* w : EditPanel->findChildren<QWidget*>())
        if (auto* e = dynamic_cast<ui::TOrmelDataEditor*>(w))
            e->SetReadOnly(!edit);
    // The buttons are null until the constructor has made them, and the check lets this method run
    // before that.
    if (AddBidderBtn) {
        AddBidderBtn->setEnabled(edit);
        DelBidderBtn->setEnabled(edit);
    }
}

// The list reads AuctionPravo and AuctionState, while the editors write the SpAuctionPravo_ID and
// SpAuctionState_ID fields.
void T_AuctionFrm::ApplyColumns()
{
    static const TListDecl d {.StorageName = QStringLiteral("Аукционы/Торги"),
        .Columns = {{"AuctionNum", QStringLiteral("Номер"), 10}, {"Dat", QStringLiteral("Дата"), 10},
            {"AuctionPravo", QStringLiteral("Цель аукциона/торгов"), 24}, {"LotNum", QStringLiteral("Лот"), 4},
            {"Years", QStringLiteral("Кол-во лет"), 6}, {"StartSum", QStringLiteral("Начальная цена"), 12},
            {"AdvanceSum", QStringLiteral("Сумма задатка"), 12}, {"AdvancePercent", QStringLiteral("Величина задатка (%)"), 8},
            {"StepSum", QStringLiteral("Величина шага"), 10}, {"CutSum", QStringLiteral("Цена отсечения"), 12},
            {"AuctionState", QStringLiteral("Состояние аукциона"), 16}}};
    ApplyListDecl(d, *Grid, *CDS_);
}

void T_AuctionFrm::AfterOpen()
{
    // the bidders of the current auction: a working copy of their own, saved with the card in its one call
    if (!BidderCDS && FHost)
        BidderCDS = FHost->CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("_AuctionBidderCDS")),
            QStringLiteral("AuctionBidder"), CardFrm, true, true, true, Mode(), false);
    // The form goes on without bidders: the grid gets no dataset, and OpenBidders, AddBidder and
    // the delete button do nothing while BidderCDS is null.
    if (!BidderCDS) {
        ui::ShowErrorMsg(QStringLiteral("Не найден вложенный набор данных (участники аукциона)!\r\nОбратитесь к разработчикам!"));
        return;
    }
    // On the first opening, row changes reported earlier found no bidder dataset and were passed
    // over, so the bidders have to be opened here.
    OpenBidders();
    BidderGrid->ActiveView()->SetDataSet(BidderCDS);
    static const TListDecl d {.StorageName = QStringLiteral("Участники аукциона"),
        .Columns = {{"BidderNum", QStringLiteral("№ участника"), 6}, {"BidderName", QStringLiteral("Участник"), 30},
            {"FinalSum", QStringLiteral("Окончательная цена"), 12}, {"RequestNum", QStringLiteral("Номер заявки"), 10},
            {"PlatDat", QStringLiteral("Дата платежа"), 10}, {"IsWinner", QStringLiteral("Победитель"), 4},
            {"IsDeny", QStringLiteral("Не допущен"), 4}, {"IsRecallRequest", QStringLiteral("Заявка отозвана"), 4}}};
    ApplyListDecl(d, *BidderGrid->ActiveView(), *BidderCDS);
}

void T_AuctionFrm::OpenBidders()
{
    if (!BidderCDS || !CDS_ || !CDS_->Active())
        return;
    auto* c = dynamic_cast<db::TClientDataSet*>(BidderCDS);
    // With no auction in the list the key is 0.
    const int auction = CDS_->IsEmpty() ? 0 : IntOf(CDS_, "ID");
    // unsaved bidders stay in sight until the card saves them
    if (c && c->Active() && c->ChangeCount() > 0)
        return;
    // Row changes are reported often; bidders already open for this auction are not read again.
    // FBiddersOf starts at -1, which marks that none have been read yet.
    if (BidderCDS->Active() && FBiddersOf == auction)
        return;
    FBiddersOf = auction;
    services::OpenDataSetWithParam(BidderCDS, Variant(int32_t(auction)), QStringLiteral("AUCTION_ID"), true);
}

// Not the opposite of LinkedRow: for a closed or empty list both are false.
bool T_AuctionFrm::OwnRow() const
{
    // the record's own auctions; those of its contracts' objects are only shown
    return CDS_ && CDS_->Active() && !CDS_->IsEmpty() && IntOf(CDS_, "Linked") == 0;
}

void T_AuctionFrm::FillNewRow()
{
    // an object's or a plot's auction is keyed by the record itself
    if (FOnRecord)
        CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    // LotNum must exist in the dataset, while the fields below are set only where it has them.
    CDS_->FieldByName(QStringLiteral("LotNum")).SetAsInteger(1);
    // Filled in ahead of the price, so the user sees the percentages that StartSumChanged will
    // apply and can change them first.
    if (db::TField* f = CDS_->FindField(QStringLiteral("AdvancePercent")))
        f->SetValue(Variant(AdvanceSumPercent));
    if (db::TField* f = CDS_->FindField(QStringLiteral("StepPercent")))
        f->SetValue(Variant(StepSumPercent));
    if (db::TField* f = CDS_->FindField(QStringLiteral("Linked")))
        f->SetAsInteger(0);
}

// Recognised by the WorkName of the look-up row, not by its key, with spaces and letter case
// ignored. A key of 0 means that no way of sale is chosen, and the look-up is skipped.
bool T_AuctionFrm::PublicOffer() const
{
    const int way = IntOf(CDS_, "SpAuctionWayToSell_ID");
    return way != 0
        && services::SprValue(QStringLiteral("SpAuctionWayToSell"), way, QStringLiteral("WorkName"))
               .AsString()
               .trimmed()
               .toUpper()
        == QLatin1String("SALEPUBLICOFFER");
}

// A null AChange stands for the start price rule, whose parameters do not fit the member pointer's
// type. The rule works on a copy of the row's figures, so the editors see only its finished
// result.
void T_AuctionFrm::ApplySums(void (TAuctionSums::*AChange)())
{
    if (!CDS_ || !CDS_->Active())
        return;
    TAuctionSums s;
    auto get = [&](const char* AField) { return CDS_->FieldByName(QString::fromLatin1(AField)).Value(); };
    s.StartSum = get("StartSum");
    s.StepPercent = get("StepPercent");
    s.StepSum = get("StepSum");
    s.AdvancePercent = get("AdvancePercent");
    s.AdvanceSum = get("AdvanceSum");
    s.CutSum = get("CutSum");
    if (AChange)
        (s.*AChange)();
    else
        s.StartSumChanged(AdvanceSumPercent, StepSumPercent, PublicOffer(), AuctionCutCostPercent);
    EditRow(CDS_);
    // StartSum is absent because no rule changes it. Only figures that differ are written: an
    // advance of 20 % on 200 000 sets AdvanceSum to 40 000 and leaves the step and the cut-off
    // untouched.
    const std::pair<const char*, const Variant*> out[] = {{"StepPercent", &s.StepPercent}, {"StepSum", &s.StepSum},
        {"AdvancePercent", &s.AdvancePercent}, {"AdvanceSum", &s.AdvanceSum}, {"CutSum", &s.CutSum}};
    for (const auto& [field, value] : out)
        if (!(get(field) == *value))
            CDS_->FieldByName(QString::fromLatin1(field)).SetValue(*value);
}

void T_AuctionFrm::HookSums()
{
    // each editor's value is the row's before its rule runs on it
    auto hook = [this](ui::TOrmelDataEditor* AEditor, const char* AField, void (TAuctionSums::*AChange)()) {
        // The value is stored before ApplySums because the rules read the row, not the editor.
        AEditor->OnValidate = [this, AField, AChange](QObject*, Variant& AValue, QString&, bool&) {
            if (!CDS_ || !CDS_->Active())
                return;
            EditRow(CDS_);
            CDS_->FieldByName(QString::fromLatin1(AField)).SetValue(AValue);
            ApplySums(AChange);
        };
    };
    // CutSum and the way of sale have no hook, so the cut-off price is worked out only when the
    // start price is entered.
    hook(StartSumDBEdit, "StartSum", nullptr);
    hook(AdvancePercentDBEdit, "AdvancePercent", &TAuctionSums::AdvancePercentChanged);
    hook(AdvanceSumDBEdit, "AdvanceSum", &TAuctionSums::AdvanceSumChanged);
    hook(StepSumDBEdit, "StepSum", &TAuctionSums::StepSumChanged);
    hook(StepPercentDBEdit, "StepPercent", &TAuctionSums::StepPercentChanged);
    AuctionNumDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) {
        if (!CDS_ || !CDS_->Active())
            return;
        EditRow(CDS_);
        // CheckAuctionNumber takes the number from the row, so it has to be there first. After a
        // refusal the editor's value is emptied as well, to match the cleared field.
        CDS_->FieldByName(QStringLiteral("AuctionNum")).SetValue(AValue);
        if (!CheckAuctionNumber())
            AValue = Variant::Null();
    };
}

bool T_AuctionFrm::CheckAuctionNumber()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || Mode() == 1 || Mode() == 7)
        return true;
    // Read before the scan, which moves the cursor off this row.
    const QString number = TextOf(CDS_, "AuctionNum");
    // The edit is posted before the cursor moves, and the bookmark taken afterwards marks the
    // stored row.
    if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
        CDS_->Post();
    const db::TBookmark here = CDS_->GetBookmark();
    const int id = IntOf(CDS_, "ID");
    QStringList others;
    // Keeps the bound controls from following the cursor while all auctions are walked through.
    CDS_->DisableControls();
    // The row itself is left out by its ID, otherwise each number would clash with itself.
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
        if (IntOf(CDS_, "ID") != id && !CDS_->FieldByName(QStringLiteral("AuctionNum")).IsNull())
            others << TextOf(CDS_, "AuctionNum");
    CDS_->GotoBookmark(here);
    CDS_->EnableControls();
    const QString refusal = AuctionNumberRefusal(number, others);
    // Posting ended the edit. The row is opened again because both outcomes may write to it: a
    // refusal clears the number, and LastAccess is stamped either way.
    EditRow(CDS_);
    if (!refusal.isEmpty()) {
        ui::ShowErrorMsg(refusal);
        CDS_->FieldByName(QStringLiteral("AuctionNum")).Clear();
        AuctionNumDBEdit->setFocus();
    }
    if (db::TField* f = CDS_->FindField(QStringLiteral("LastAccess")))
        f->SetAsDateTime(TDateTime::Now());
    return refusal.isEmpty();
}

bool T_AuctionFrm::AddBidder()
{
    if (!BidderCDS || !CDS_ || !CDS_->Active() || CDS_->IsEmpty() || !OwnRow())
        return false;
    // The key is fetched before anything is changed, so a failure here leaves the auction's edit
    // unposted.
    const int id = services::GetGenValue(QStringLiteral("AuctionBidder"), true);
    if (id == 0)
        return false;
    // The auction is posted first, then its bidders are brought up, so that the new row is
    // appended after both. It is left in insert for the user to fill in.
    if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
        CDS_->Post();
    OpenBidders();
    BidderCDS->Append();
    BidderCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    BidderCDS->FieldByName(QStringLiteral("Auction_ID")).SetAsInteger(IntOf(CDS_, "ID"));
    // not admitted until its advance is paid
    BidderCDS->FieldByName(QStringLiteral("IsDeny")).SetAsString(QStringLiteral("Y"));
    return true;
}

} // namespace ormel::client::leases
