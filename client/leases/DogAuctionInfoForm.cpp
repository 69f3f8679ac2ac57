/*
 * Shows what an auction's result could add to a contract and lets the user tick which parts to
 * take. The base dialog queries one auction row by object, kind and date; the derived one composes
 * a row of the same shape from auction, bidder and document rows it is handed. Both take the same
 * path: Clear resets the boxes, the row is filled, ShowValues displays it and Offer decides which
 * boxes may be ticked. No contract row is written here: IsNeedImport, the boxes and CDS hold the
 * outcome for whoever opened the dialog.
 */
#include "client/leases/DogAuctionInfoForm.h"
#include "client/leases/DataSetStates.h"

#include "client/forms/FieldValues.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/rights/MoneyRights.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/MemDataSet.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::leases {

namespace {

using forms::IntOf;

// Whether a row of the dataset has the value in the field; its current row stays.
bool HasRowWith(db::TDataSet* ADataSet, const char* AField, int AValue)
{
    // No rows, or no such field, answers false, which Offer reads as "the contract has not got it
    // yet".
    if (!HasRows(ADataSet) || !ADataSet->FindField(QString::fromLatin1(AField)))
        return false;
    db::TBookmark mark = ADataSet->GetBookmark();
    bool found = false;
    ADataSet->DisableControls();
    // After a match Next still runs once before the condition stops the loop, so the cursor ends
    // one row past the find; the bookmark below puts it back.
    for (ADataSet->First(); !ADataSet->Eof() && !found; ADataSet->Next())
        found = IntOf(ADataSet, AField) == AValue;
    // The row is restored before the controls are enabled again, so bound controls do not show the
    // place where the walk stopped.
    ADataSet->GotoBookmark(mark);
    ADataSet->FreeBookmark(mark);
    ADataSet->EnableControls();
    return found;
}

// a sum of the current row, exact
Currency SumOf(const db::TDataSet* ADataSet, const char* AField)
{
    // A missing field and a null one both give the default Currency, the value Offer compares with
    // to see that there is no sum.
    const db::TField* f = ADataSet->FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

// The date the auction must not be later than: a tax-potential card's begin, else the first date set.
TDateTime KeyDate(db::TDataSet* ADogCDS)
{
    // A missing or null date becomes a default TDateTime, which the tests below recognise by
    // Value() being 0.
    auto dateOf = [&](const char* AField) {
        const db::TField* f = ADogCDS->FindField(QString::fromLatin1(AField));
        return f && !f->IsNull() ? f->AsDateTime() : TDateTime();
    };
    const int reestr = IntOf(ADogCDS, "SpArDogType_ID");
    bool tax = false;
    // A failed register lookup counts as "not a tax-potential card", so a date is still found by
    // the general order below.
    try {
        tax = services::IsReestrInItemOf(reestr, QStringLiteral("sNPForm"));
    } catch (const EOrmelError&) {
    }
    if (tax && dateOf("BegDat").Value() != 0)
        return dateOf("BegDat");
    // The order of the names is the priority: with DogDat null, BegDat 01.03.2020 and DeliveryDat
    // 10.02.2020 the answer is 01.03.2020, though the delivery is earlier.
    for (const char* f : {"DogDat", "BegDat", "DeliveryDat", "CreateDat"})
        if (dateOf(f).Value() != 0)
            return dateOf(f);
    // The same day Build puts in DogDat, so a contract without dates does not by itself count as a
    // changed date in the first Init.
    return TDateTime::EncodeDate(1900, 1, 1);
}

} // namespace

// Works on its own clone of the shared dataset, so its parameters and rows are separate from the
// source's. Without services, or when cloning fails, CDS stays null and Init stops after clearing
// the boxes.
T_DogAuctionInfoFrm::T_DogAuctionInfoFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    Build();
    if (services::HasServices()) {
        auto* source
            = dynamic_cast<db::TClientDataSet*>(&services::Services().DataSets().DataSet(QStringLiteral("DogAuctionInfoCDS")));
        FCDS = services::CreateCDSFrom(source);
        if (FCDS && !services::CloneClientDataSet(1, source, FCDS.get(), false, false))
            FCDS.reset();
        CDS = FCDS.get();
    }
}

// TOwnRow only selects this overload. It leaves CDS null for the derived class to set and FCDS
// empty, so the destructor has no clone to free.
T_DogAuctionInfoFrm::T_DogAuctionInfoFrm(QWidget* AParent, TOwnRow)
    : TOrmelForm(AParent)
{
    Build();
}

// Runs in both constructors before CDS is set, so it may create widgets but must not read the
// auction row.
void T_DogAuctionInfoFrm::Build()
{
    setObjectName(QStringLiteral("DogAuctionInfoFrm"));
    setWindowTitle(QStringLiteral("Импорт информации из аукциона/торгов"));
    auto* root = new QVBoxLayout(this);
    auto* head = new QFormLayout;
    auto edit = [this](const char* AName) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(AName));
        e->setReadOnly(true);
        return e;
    };
    AuctionNumEdit = edit("AuctionNumEdit");
    DatEdit = edit("DatEdit");
    head->addRow(QStringLiteral("Аукцион/торги №"), AuctionNumEdit);
    head->addRow(QStringLiteral("от"), DatEdit);
    root->addLayout(head);
    auto* group = new QGroupBox(QStringLiteral("Импортируемые данные"), this);
    auto* rows = new QFormLayout(group);
    // The widget members come in by reference, so one call creates a tick box with its read-only
    // editor and stores both in the form.
    auto box = [&](QCheckBox*& ACheck, QLineEdit*& AEdit, const char* AName, const char* AEditName, const QString& ACaption) {
        ACheck = new QCheckBox(ACaption, group);
        ACheck->setObjectName(QString::fromLatin1(AName));
        AEdit = edit(AEditName);
        rows->addRow(ACheck, AEdit);
        // Qt emits clicked for the user's click but not for setChecked, so code that ticks boxes
        // has to call WinnerCBClick itself, as Offer does.
        QObject::connect(ACheck, &QCheckBox::clicked, this, [this] { WinnerCBClick(); });
    };
    box(WinnerCB, WinnerEdit, "WinnerCB", "WinnerEdit", QStringLiteral("Победитель (субъект договора)"));
    box(FinalSumCB, FinalSumEdit, "FinalSumCB", "FinalSumEdit",
        QStringLiteral("Сумма, предложенная победителем (сумма договора)"));
    box(AdvanceSumCB, AdvanceSumEdit, "AdvanceSumCB", "AdvanceSumEdit", QStringLiteral("Величина задатка (начисление задатка)"));
    box(EnvoyCB, EnvoyEdit, "EnvoyCB", "EnvoyEdit", QStringLiteral("Представитель"));
    root->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("Выполнить"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CloseBtn = new QPushButton(QStringLiteral("Отмена"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CloseBtn);
    root->addLayout(buttons);
    // The flag is set before accept, so it already holds when the dialog reports its result.
    // Closing by "Отмена" leaves the false that Clear stored.
    QObject::connect(OKBtn, &QPushButton::clicked, this, [this] {
        IsNeedImport = true;
        accept();
    });
    QObject::connect(CloseBtn, &QPushButton::clicked, this, [this] { reject(); });
    DogDat = TDateTime::EncodeDate(1900, 1, 1);
}

T_DogAuctionInfoFrm::~T_DogAuctionInfoFrm()
{
    if (FCDS)
        services::FreeCDS(FCDS);
}

bool T_DogAuctionInfoFrm::AuctionExists() const
{
    return HasRows(CDS);
}

void T_DogAuctionInfoFrm::Init(db::TDataSet* ADogCDS, db::TDataSet* ASubjCDS, int ASubjMode, int ASumMode, int ANachPlatMode,
    int AMode, db::TDataSet* ANachPlatCDS, db::TDataSet* ASumCDS)
{
    // Clear comes before the early return below, so a missing or closed contract does not leave
    // the previous contract's ticks or an enabled "Выполнить".
    services::THourGlass hg;
    Clear(AMode);
    DogCDS = ADogCDS;
    if (!CDS || !ADogCDS || !ADogCDS->Active())
        return;
    // The kind comes from whichever kind field the row has, the property one being tried first and
    // the land one second; with neither it is 0.
    const int kind = ADogCDS->FindField(QStringLiteral("SpArDogType_ID")) ? IntOf(ADogCDS, "SpArDogType_ID")
        : ADogCDS->FindField(QStringLiteral("SpLArDogType_ID"))           ? IntOf(ADogCDS, "SpLArDogType_ID")
                                                                          : 0;
    const int object = IntOf(ADogCDS, "Obj_ID");
    const TDateTime date = KeyDate(ADogCDS);
    // An inactive dataset forces a reading too. Without that test a first contract with object 0,
    // kind 0 and no dates would match the starting values and the query would not open.
    if (object != Obj_ID || kind != ArDogType_ID || date != DogDat || !CDS->Active()) {
        Obj_ID = object;
        ArDogType_ID = kind;
        DogDat = date;
        auto* c = dynamic_cast<db::TClientDataSet*>(CDS);
        // The dataset is closed before its parameters change and opened after all three are set,
        // so the row shown belongs to the three keys remembered above.
        CDS->Close();
        c->Params().ParamByName(QStringLiteral("Key_ID")).SetValue(Variant(int32_t(object)));
        c->Params().ParamByName(QStringLiteral("ArDogType_ID")).SetValue(Variant(int32_t(kind)));
        c->Params().ParamByName(QStringLiteral("DAT")).SetValue(Variant(date));
        CDS->Open();
    }
    ShowValues();
    Offer(ASubjCDS, ASubjMode, ASumMode, ANachPlatMode, ANachPlatCDS, ASumCDS);
}

// First step of both Init methods. Offer can only enable boxes and does not disable those it
// skips, so it relies on this reset; Mode is kept for Offer and WinnerCBClick.
void T_DogAuctionInfoFrm::Clear(int AMode)
{
    IsNeedImport = false;
    OKBtn->setEnabled(false);
    for (QCheckBox* b : {WinnerCB, FinalSumCB, AdvanceSumCB, EnvoyCB}) {
        b->setEnabled(false);
        b->setChecked(false);
    }
    Mode = AMode;
}

void T_DogAuctionInfoFrm::Offer(
    db::TDataSet* ASubjCDS, int ASubjMode, int ASumMode, int ANachPlatMode, db::TDataSet* ANachPlatCDS, db::TDataSet* ASumCDS)
{
    // Without an editing mode or an auction row the boxes stay as Clear left them, disabled and
    // unticked.
    if (ViewMode(Mode) || !AuctionExists())
        return;
    if (ASubjCDS && !ViewMode(ASubjMode)) {
        // A subject row of type 1 blocks the winner and one of type 3 the envoy, independently.
        // With subjects of types 1 and 2 the winner stays disabled, while the envoy is offered if
        // EnvoyID is not 0.
        WinnerCB->setEnabled(!HasRowWith(ASubjCDS, "SpSubjType_ID", 1) && IntOf(CDS, "WinnerID") != 0);
        EnvoyCB->setEnabled(!HasRowWith(ASubjCDS, "SpSubjType_ID", 3) && IntOf(CDS, "EnvoyID") != 0);
    }
    // One planned-sum row of whatever kind blocks the winning sum; the deposit below is blocked
    // only by an accrual of type 9.
    if (ASumCDS && !ViewMode(ASumMode))
        FinalSumCB->setEnabled(!HasRows(ASumCDS) && SumOf(CDS, "FinalSum") != Currency());
    if (ANachPlatCDS && !ViewMode(ANachPlatMode))
        AdvanceSumCB->setEnabled(!HasRowWith(ANachPlatCDS, "SpUNPType_ID", 9) && SumOf(CDS, "AdvanceSum") != Currency());
    // Ticks follow availability: what can be imported is proposed, and the user unticks what is
    // not wanted.
    for (QCheckBox* b : {WinnerCB, FinalSumCB, AdvanceSumCB, EnvoyCB})
        b->setChecked(b->isEnabled());
    WinnerCBClick();
}

void T_DogAuctionInfoFrm::ShowValues()
{
    // Without an auction row each editor is emptied, so values of an earlier contract do not stay
    // on screen.
    const bool any = AuctionExists();
    auto text = [&](const char* AField) {
        const db::TField* f = any ? CDS->FindField(QString::fromLatin1(AField)) : nullptr;
        return f && !f->IsNull() ? f->AsString() : QString();
    };
    AuctionNumEdit->setText(text("AuctionNum"));
    DatEdit->setText(any && !CDS->FieldByName(QStringLiteral("Dat")).IsNull()
            ? CDS->FieldByName(QStringLiteral("Dat")).AsDateTime().ToQDate().toString(QStringLiteral("dd.MM.yyyy"))
            : QString());
    WinnerEdit->setText(text("WinnerName"));
    FinalSumEdit->setText(text("FinalSum"));
    AdvanceSumEdit->setText(text("AdvanceSum"));
    EnvoyEdit->setText(text("EnvoyName"));
}

void T_DogAuctionInfoFrm::WinnerCBClick()
{
    // The mode and the row are tested again besides the ticks, so the button's state does not
    // depend on who calls this.
    OKBtn->setEnabled(!ViewMode(Mode) && AuctionExists()
        && (WinnerCB->isChecked() || FinalSumCB->isChecked() || AdvanceSumCB->isChecked() || EnvoyCB->isChecked()));
}

// FindWinner reads DocField from the document row and the copying Init writes to Field, both by
// the same index into TWinner::EnvoyDoc. A pair added here also needs its Field defined in the
// constructor of TCopyDogAuctionInfoFrm and the size 14 changed in the header.
const TEnvoyDocField kEnvoyDocFields[14] = {{"ID", "EnvoyDocID"}, {"NDoc", "EnvoyDocNum"}, {"DDoc", "EnvoyDocDat"},
    {"EndDat", "EnvoyDocEndDat"}, {"SpDocNapr_ID", "EnvoyDocNaprID"}, {"SpDocType_ID", "EnvoyDocTypeID"},
    {"SpDocIst_ID", "EnvoyDocIstID"}, {"SpDocState_ID", "EnvoyDocStateID"}, {"Name", "EnvoyDocName"}, {"Prim", "EnvoyDocPrim"},
    {"ItemNum", "EnvoyDocItemNum"}, {"OutNDoc", "EnvoyDocOutNDoc"}, {"NReg", "EnvoyDocNReg"}, {"DReg", "EnvoyDocDReg"}};

namespace {

// The winning bidder as the bidders' walk leaves it: the last row marked the winner.
struct TWinner {
    // 0 stands for "no winner found"; Offer then keeps the winner's box disabled.
    int ID = 0;
    QString Name;
    Currency FinalSum;
    Variant PlatDat, EnvoyID, EnvoyName;
    Variant EnvoyDoc[std::size(kEnvoyDocFields)];
};

Variant ValueOf(const db::TDataSet& ADataSet, const char* AField)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AField));
    return f ? f->Value() : Variant::Null();
}

// The rows of a dataset walked without showing it; its current row stays.
template <typename F> void EachRow(db::TDataSet& ADataSet, F AVisit)
{
    db::TBookmark mark = ADataSet.GetBookmark();
    ADataSet.DisableControls();
    // Shared by the normal and the failing exit, so an exception from AVisit still restores the
    // row and the controls before it travels on.
    auto back = [&] {
        ADataSet.GotoBookmark(mark);
        ADataSet.FreeBookmark(mark);
        ADataSet.EnableControls();
    };
    try {
        for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
            AVisit();
    } catch (...) {
        back();
        throw;
    }
    back();
}

TWinner FindWinner(db::TDataSet* ABidderCDS, db::TDataSet* ADocsCDS)
{
    TWinner w;
    if (!HasRows(ABidderCDS))
        return w;
    EachRow(*ABidderCDS, [&] {
        // The mark is compared in upper case, so "y" and "Y" both name the winner, and a null or
        // absent mark skips the bidder.
        if (ValueOf(*ABidderCDS, "IsWinner").AsString().toUpper() != QLatin1String("Y"))
            return;
        // Starts afresh at each marked row. Otherwise an earlier winner's document would stay when
        // the later one has no EnvoyDocs_ID.
        w = TWinner {};
        w.ID = IntOf(ABidderCDS, "Bidder_ID");
        w.Name = ValueOf(*ABidderCDS, "BidderName").AsString();
        w.FinalSum = SumOf(ABidderCDS, "FinalSum");
        w.PlatDat = ValueOf(*ABidderCDS, "PlatDat");
        w.EnvoyID = ValueOf(*ABidderCDS, "Envoy_ID");
        w.EnvoyName = ValueOf(*ABidderCDS, "EnvoyName");
        const Variant doc = ValueOf(*ABidderCDS, "EnvoyDocs_ID");
        if (doc.IsEmptyOrNull() || !HasRows(ADocsCDS))
            return;
        EachRow(*ADocsCDS, [&] {
            // The return skips one document and not the walk, so if several rows had this ID the
            // last would be kept.
            if (IntOf(ADocsCDS, "ID") != doc.AsInteger())
                return;
            for (std::size_t i = 0; i < std::size(kEnvoyDocFields); ++i)
                w.EnvoyDoc[i] = ValueOf(*ADocsCDS, kEnvoyDocFields[i].DocField);
        });
    });
    return w;
}

} // namespace

// Defines the in-memory row with the field names the base methods read, then points CDS at it, so
// ShowValues, Offer and WinnerCBClick work unchanged. FRow keeps the ownership; CDS only refers to
// it.
TCopyDogAuctionInfoFrm::TCopyDogAuctionInfoFrm(QWidget* AParent)
    : T_DogAuctionInfoFrm(AParent, TOwnRow {})
    , FRow(std::make_unique<db::TMemDataSet>())
{
    setObjectName(QStringLiteral("CopyDogAuctionInfoFrm"));
    auto& defs = FRow->FieldDefs();
    for (const char* f :
        {"ID", "WinnerID", "EnvoyID", "EnvoyDocID", "EnvoyDocNaprID", "EnvoyDocTypeID", "EnvoyDocIstID", "EnvoyDocStateID"})
        defs.Add(QString::fromLatin1(f), TFieldType::ftInteger);
    for (const char* f : {"Dat", "RequestEndDat", "PlatDat", "EnvoyDocDat", "EnvoyDocEndDat", "EnvoyDocDReg"})
        defs.Add(QString::fromLatin1(f), TFieldType::ftDateTime);
    for (const char* f : {"FinalSum", "AdvanceSum", "BalancePayment"})
        defs.Add(QString::fromLatin1(f), TFieldType::ftCurrency);
    defs.Add(QStringLiteral("AuctionNum"), TFieldType::ftString, 32);
    defs.Add(QStringLiteral("WinnerName"), TFieldType::ftString, 900);
    defs.Add(QStringLiteral("EnvoyName"), TFieldType::ftString, 900);
    for (const char* f : {"EnvoyDocNum", "EnvoyDocItemNum", "EnvoyDocOutNDoc", "EnvoyDocNReg"})
        defs.Add(QString::fromLatin1(f), TFieldType::ftString, 1024);
    for (const char* f : {"EnvoyDocName", "EnvoyDocPrim"})
        defs.Add(QString::fromLatin1(f), TFieldType::ftString, 2048);
    FRow->CreateDataSet();
    CDS = FRow.get();
}

TCopyDogAuctionInfoFrm::~TCopyDogAuctionInfoFrm() = default;

// A separate method with its own parameters, not an override of the base Init. It runs no query
// and composes the row anew at each call.
void TCopyDogAuctionInfoFrm::Init(db::TDataSet* AAuctionCDS, db::TDataSet* ABidderCDS, int ASubjMode, int ASumMode,
    int ANachPlatMode, int AMode, db::TDataSet* ANachPlatCDS, db::TDataSet* ASumCDS, db::TDataSet* ASubjCDS,
    db::TDataSet* AAuctionDocsCDS)
{
    services::THourGlass hg;
    Clear(AMode);
    // Emptying first keeps the dataset at one row at most. With no auction row it stays empty, so
    // the editors go blank and no box is offered.
    FRow->EmptyDataSet();
    if (HasRows(AAuctionCDS)) {
        const TWinner w = FindWinner(ABidderCDS, AAuctionDocsCDS);
        FRow->Append();
        auto put
            = [&](const char* AField, const Variant& AValue) { FRow->FieldByName(QString::fromLatin1(AField)).SetValue(AValue); };
        for (const char* f : {"ID", "AuctionNum", "Dat", "RequestEndDat", "AdvanceSum"})
            put(f, ValueOf(*AAuctionCDS, f));
        put("WinnerID", Variant(int32_t(w.ID)));
        put("WinnerName", Variant(w.Name));
        put("FinalSum", Variant(w.FinalSum));
        put("PlatDat", w.PlatDat);
        put("EnvoyID", w.EnvoyID);
        put("EnvoyName", w.EnvoyName);
        // Without a winner's document these are empty variants, which are written as they are.
        for (std::size_t i = 0; i < std::size(kEnvoyDocFields); ++i)
            put(kEnvoyDocFields[i].Field, w.EnvoyDoc[i]);
        // What remains after the deposit: a winning sum of 120 000 with a deposit of 20 000 gives
        // 100 000.
        put("BalancePayment", Variant(w.FinalSum - SumOf(AAuctionCDS, "AdvanceSum")));
        FRow->Post();
    }
    ShowValues();
    Offer(ASubjCDS, ASubjMode, ASumMode, ANachPlatMode, ANachPlatCDS, ASumCDS);
}

} // namespace ormel::client::leases
