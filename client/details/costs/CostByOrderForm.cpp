/*
 * Writes an order's balance and residual amounts into the cost rows, and shifts by the same change
 * the values of kinds 1 and 2 dated on or after the order's day. The dialog edits a one-row memory
 * dataset: Init fills it from the current cost row, RecalcTotals refreshes the totals after an
 * amount is entered, and SaveExitBtnClick checks the entry and passes it to SaveCostByOrder. That
 * routine computes the totals first, then writes each kind through AddCostRowWithValues and
 * ApplyCostByOrder. The cost dataset belongs to the costs form and its cursor is shared, so scans
 * run under a TWalk that puts the position back.
 */
#include "client/details/costs/CostByOrderForm.h"

#include "client/details/costs/CostForm.h"
#include "client/forms/FormDecl.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/TempDataSets.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelDocEdit.h"

#include <QHBoxLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace ormel::client::details {

namespace {

using Self = TCostByOrderFrm;
using namespace forms;

const QString kSumma = QStringLiteral("Summa");
const QString kKind = QStringLiteral("SpCost_ID");
const QString kDat = QStringLiteral("Dat_In");

// Built on the first call and shared by later dialogs. The names in quotes must match fields
// defined in the dialog's constructor; DocEdit is a custom node, so the constructor binds it to
// its field by hand.
const TNode& Layout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Field(ORMEL_MEMBER(DatEdit), "Dat_In", QStringLiteral("На дату")).OfKind(ui::TValueKind::vkDate),
            Field(ORMEL_MEMBER(BalSumEdit), "BalSum", QStringLiteral("Балансовая")).OfKind(ui::TValueKind::vkCurrency),
            Field(ORMEL_MEMBER(OstSumEdit), "OstSum", QStringLiteral("Остаточная")).OfKind(ui::TValueKind::vkCurrency),
            Custom(ORMEL_MEMBER(DocEdit)),
            Field(ORMEL_MEMBER(PrimEdit), "Prim", QStringLiteral("Примечание")),
            // the totals each on a row of their own: their amounts need the width
            Field(ORMEL_MEMBER(ItogBalSumEdit), "ItogBalSum", QStringLiteral("Итоговая стоимость: балансовая"))
                .OfKind(ui::TValueKind::vkCurrency)
                .ReadOnly(),
            Field(ORMEL_MEMBER(ItogOstSumEdit), "ItogOstSum", QStringLiteral("Итоговая стоимость: остаточная"))
                .OfKind(ui::TValueKind::vkCurrency)
                .ReadOnly(),
        });
    return n;
}

// A missing or null kind gives 0, which IsOrder refuses, so such a row is not taken for an
// order's.
int KindOf(const db::TDataSet& ACosts)
{
    const db::TField* f = ACosts.FindField(kKind);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The time of day is cut off, so 45000.25 and 45000.75 are the same day. 0 stands for an undated
// row, and the searches test for it explicitly.
double DayOf(const db::TDataSet& ACosts)
{
    const db::TField* f = ACosts.FindField(kDat);
    return f && !f->IsNull() ? std::floor(f->AsDateTime().Value()) : 0;
}

// The cost rows walked with the position and the filter put back afterwards.
class TWalk {
public:
    explicit TWalk(db::TDataSet& ACosts)
        : FCosts(ACosts)
        , FMark(ACosts.GetBookmark())
    {
        FCosts.DisableControls();
    }
    ~TWalk()
    {
        // the row the walk began on may have been deleted on the way
        try {
            if (FMark.Assigned())
                FCosts.GotoBookmark(FMark);
        } catch (const std::exception&) {
        }
        // Reached even when the bookmark is gone, so the DisableControls of the constructor keeps
        // its pair.
        FCosts.EnableControls();
    }
    // The walk ends on the row found.
    void Stay(const db::TBookmark& AMark) { FMark = AMark; }
    // A copy would move the cursor and enable the controls a second time.
    TWalk(const TWalk&) = delete;
    TWalk& operator=(const TWalk&) = delete;

private:
    db::TDataSet& FCosts;
    db::TBookmark FMark;
};

// Zero when the kind has no dated row. The caller's position is kept although LocateLastCost moves
// to the row it finds.
Decimal LastSumma(db::TDataSet& ACosts, int AKind, bool& AFound)
{
    TWalk walk(ACosts);
    AFound = LocateLastCost(ACosts, AKind);
    // The amount is read while the cursor is still on the found row; the walk goes back only after
    // the return value is made.
    return AFound ? SummaOf(ACosts) : Decimal();
}

// The order's document and note into its current row, when they differ.
void WriteOrderRequisites(db::TDataSet& ACosts, const TCostOrder& AOrder)
{
    const std::pair<const char*, const Variant*> values[]
        = {{"Docs_ID", &AOrder.DocsID}, {"NDoc", &AOrder.NDoc}, {"DDoc", &AOrder.DDoc}, {"Prim", &AOrder.Prim}};
    bool same = true;
    for (const auto& [name, value] : values) {
        const Variant now = ACosts.FieldByName(QString::fromLatin1(name)).Value();
        // Empty and null count as equal to each other, and the values themselves are compared only
        // when both are present.
        same = same && (now.IsEmptyOrNull() ? value->IsEmptyOrNull() : !value->IsEmptyOrNull() && now == *value);
    }
    // With nothing changed the row is left without an Edit and Post.
    if (same)
        return;
    ACosts.Edit();
    for (const auto& [name, value] : values)
        ACosts.FieldByName(QString::fromLatin1(name)).SetValue(*value);
    ACosts.Post();
}

} // namespace

TCostOrderKinds CostOrderKinds()
{
    // The ids are taken by position: the first name gives the balance kind, the second the
    // residual one.
    const std::vector<int> ids = services::SprIDsByWorkNames(
        QStringLiteral("SpCost"), {QStringLiteral("BalansByOrder"), QStringLiteral("OstatokByOrder")});
    return {ids[0], ids[1]};
}

Decimal DecimalAdd(const Decimal& A, const Decimal& B)
{
    const int scale = std::max(A.Scale(), B.Scale());
    return Decimal(A.Rescaled(scale).Mantissa() + B.Rescaled(scale).Mantissa(), scale);
}

Decimal DecimalNeg(const Decimal& A)
{
    return Decimal(-A.Mantissa(), A.Scale());
}

// The limit itself counts as a difference: 10.000004 and 10 are the same, 10.00001 and 10 are not.
bool DecimalSame(const Decimal& A, const Decimal& B)
{
    const Decimal d = DecimalAdd(A, DecimalNeg(B));
    const Decimal abs = d.Mantissa() < 0 ? DecimalNeg(d) : d;
    return abs < Decimal(1, 5);
}

// A null amount reads as zero, so callers can't tell it from an entered 0.
Decimal SummaOf(const db::TDataSet& ACosts)
{
    const db::TField* f = ACosts.FindField(kSumma);
    return f && !f->IsNull() ? f->AsBCD() : Decimal();
}

bool LocateLastCost(db::TDataSet& ACosts, int ASpCostID, TDateTime ABeforeDate)
{
    const double before = std::floor(ABeforeDate.Value());
    db::TBookmark best;
    double bestDay = 0;
    {
        TWalk walk(ACosts);
        for (ACosts.First(); !ACosts.Eof(); ACosts.Next()) {
            const double day = DayOf(ACosts);
            // A limit of 0 means no limit, and a row on the limit day itself is left out. For days
            // 10, 30, 30, 20 and a limit of 30 the result is the row of day 20; without a limit it
            // is the first row of day 30.
            if (KindOf(ACosts) != ASpCostID || day == 0 || (before != 0 && day >= before))
                continue;
            // The strict comparison keeps the earlier row when dates are equal.
            if (!best.Assigned() || day > bestDay) {
                best = ACosts.GetBookmark();
                bestDay = day;
            }
        }
        // Replacing the mark makes the walk's destructor go to the found row at the end of this
        // block; otherwise it returns to the starting one.
        if (best.Assigned())
            walk.Stay(best);
    }
    return best.Assigned();
}

bool LocateCostOnDate(db::TDataSet& ACosts, int ASpCostID, TDateTime ADate)
{
    const double day = std::floor(ADate.Value());
    TWalk walk(ACosts);
    // The first match in the dataset's order wins. The test for day 0 keeps an empty ADate from
    // matching undated rows.
    for (ACosts.First(); !ACosts.Eof(); ACosts.Next())
        if (KindOf(ACosts) == ASpCostID && DayOf(ACosts) == day && day != 0) {
            walk.Stay(ACosts.GetBookmark());
            return true;
        }
    return false;
}

bool FindCostByOrderPair(db::TDataSet& ACosts, const TCostOrderKinds& AKinds, int AMode, TCostOrderPair& APair)
{
    // Cleared before any exit, so a new order and a refused row both leave zero ids and amounts.
    APair = {};
    if (AMode == 1)
        return true;
    if (!ACosts.Active() || ACosts.IsEmpty())
        return false;
    const int kind = KindOf(ACosts);
    if (!AKinds.IsOrder(kind))
        return false;
    const bool bal = kind == AKinds.Bal;
    // The current row's values are taken before the search below moves the cursor.
    const int id = ACosts.FieldByName(QStringLiteral("ID")).AsInteger();
    const Decimal sum = SummaOf(ACosts);
    const TDateTime dat = ACosts.FieldByName(kDat).AsDateTime();
    int otherID = 0;
    Decimal otherSum;
    {
        TWalk walk(ACosts);
        // The other half of the order is recognised by its kind and day alone. Without one its id
        // and amount stay 0, which SaveCostByOrder reads as a part the order does not have yet.
        if (LocateCostOnDate(ACosts, bal ? AKinds.Ost : AKinds.Bal, dat)) {
            otherID = ACosts.FieldByName(QStringLiteral("ID")).AsInteger();
            otherSum = SummaOf(ACosts);
        }
    }
    // The current row may be either half. With a residual row 7 of 80 current and its partner 6 of
    // 100, the pair becomes BalID 6, BalSum 100, OstID 7, OstSum 80.
    APair.BalID = bal ? id : otherID;
    APair.BalSum = bal ? sum : otherSum;
    APair.OstID = bal ? otherID : id;
    APair.OstSum = bal ? otherSum : sum;
    return true;
}

// Only reads the rows, and must run before the order is written, since it starts from the latest
// values. With a last balance of 1000 and an order edited from 100 to 150, the total is 1000 +
// (150 - 100) = 1050; deleting an order of 100 gives 900. For a new order AInit holds zeros, so
// the whole amount is added.
void CalcCostByOrderTotals(db::TDataSet& ACosts, int AMode, const Decimal& ABalSum, const Decimal& AOstSum,
    const TCostOrderPair& AInit, Decimal& OutBal, Decimal& OutOst)
{
    bool found = false;
    const Decimal bal = LastSumma(ACosts, 1, found);
    const Decimal ost = LastSumma(ACosts, 2, found);
    if (AMode == 3) {
        OutBal = DecimalAdd(bal, DecimalNeg(ABalSum));
        OutOst = DecimalAdd(ost, DecimalNeg(AOstSum));
        return;
    }
    OutBal = DecimalAdd(bal, DecimalAdd(ABalSum, DecimalNeg(AInit.BalSum)));
    OutOst = DecimalAdd(ost, DecimalAdd(AOstSum, DecimalNeg(AInit.OstSum)));
}

void AddCostRowWithValues(db::TDataSet& ACosts, const Variant& AKey, int ASpCostID, TDateTime ADat, const Decimal& ASumma,
    const Variant& ADocsID, const Variant& ANDoc, const Variant& ADDoc, const Variant& APrim)
{
    // The id is obtained before Append, so a failure here leaves no half-filled row behind.
    const int id = services::GetGenValue(QStringLiteral("Cost"), true);
    if (id == 0)
        throw EAbort();
    ACosts.Append();
    ACosts.FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    ACosts.FieldByName(QStringLiteral("Key_ID")).SetValue(AKey);
    ACosts.FieldByName(kKind).SetAsInteger(ASpCostID);
    ACosts.FieldByName(kDat).SetAsDateTime(ADat);
    ACosts.FieldByName(kSumma).SetAsBCD(ASumma);
    ACosts.FieldByName(QStringLiteral("Docs_ID")).SetValue(ADocsID);
    ACosts.FieldByName(QStringLiteral("NDoc")).SetValue(ANDoc);
    ACosts.FieldByName(QStringLiteral("DDoc")).SetValue(ADDoc);
    ACosts.FieldByName(QStringLiteral("Prim")).SetValue(APrim);
    ACosts.Post();
}

void ApplyCostByOrder(db::TDataSet& ACosts, const Variant& AKey, int AType, int AMode, const TCostOrder& AOrder,
    const Decimal& ASum, const Decimal& AInitSum, int AInitID, const Decimal& ATotal)
{
    const bool deleting = AMode == 3;
    // What the order adds to later values: an amount edited from 100 to 150 gives +50, a deleted
    // 100 gives -100.
    const Decimal change = deleting ? DecimalNeg(ASum) : DecimalAdd(ASum, DecimalNeg(AInitSum));
    const QString idField = QStringLiteral("ID");
    // AInitID is 0 when SaveCostByOrder has just added the order's row; only the values of AType
    // are then touched.
    if (AInitID != 0 && ACosts.Locate(idField, Variant(int32_t(AInitID)))) {
        if (deleting)
            ACosts.Delete();
        else {
            // the date stays the order's: its later values were shifted from it
            ACosts.Edit();
            ACosts.FieldByName(kSumma).SetAsBCD(ASum);
            ACosts.Post();
            WriteOrderRequisites(ACosts, AOrder);
        }
    }
    const double day = std::floor(AOrder.Dat.Value());
    // Ids are collected first and the rows changed afterwards, so posting does not disturb the
    // scan in progress.
    std::vector<int> later;
    {
        TWalk walk(ACosts);
        // A value dated on the order's own day is shifted too.
        for (ACosts.First(); !ACosts.Eof(); ACosts.Next())
            if (KindOf(ACosts) == AType && DayOf(ACosts) != 0 && DayOf(ACosts) >= day)
                later.push_back(ACosts.FieldByName(idField).AsInteger());
    }
    for (int id : later)
        if (ACosts.Locate(idField, Variant(int32_t(id)))) {
            ACosts.Edit();
            ACosts.FieldByName(kSumma).SetAsBCD(DecimalAdd(SummaOf(ACosts), change));
            ACosts.Post();
        }
    // Without a value on or after the order's day, the latest one precedes it, so ATotal is that
    // value plus the change. With 1000 on day 10 and an order of 100 on day 15, a row of 1100 is
    // added on day 15. Had there been a value of 1200 on day 20, it would become 1300 and no row
    // would be added.
    if (later.empty() && !deleting)
        AddCostRowWithValues(ACosts, AKey, AType, AOrder.Dat, ATotal, AOrder.DocsID, AOrder.NDoc, AOrder.DDoc, AOrder.Prim);
}

// Leaves the cursor wherever the last write put it; a caller that needs its position must keep it,
// as SaveExitBtnClick does.
void SaveCostByOrder(db::TDataSet& ACosts, const Variant& AKey, int AMode, const TCostOrder& AOrder, const TCostOrderPair& AInit,
    const TCostOrderKinds& AKinds)
{
    Decimal totalBal, totalOst;
    // Taken before the loop, because ApplyCostByOrder changes the very values these totals start
    // from.
    CalcCostByOrderTotals(ACosts, AMode, AOrder.BalSum, AOrder.OstSum, AInit, totalBal, totalOst);
    const bool deleting = AMode == 3;
    struct TPart {
        int Type, OrderKind, InitID;
        Decimal Sum, InitSum, Total;
    };
    const TPart parts[] = {{1, AKinds.Bal, AInit.BalID, AOrder.BalSum, AInit.BalSum, totalBal},
        {2, AKinds.Ost, AInit.OstID, AOrder.OstSum, AInit.OstSum, totalOst}};
    for (const TPart& p : parts) {
        // A deletion skips a kind the order has no row for. For a new order InitSum is 0, so an
        // amount left at zero creates no row.
        if (deleting ? p.InitID == 0 : DecimalSame(p.Sum, p.InitSum)) {
            // an unchanged amount shifts nothing; an edited document or note of the order is still kept
            if (AMode == 2 && p.InitID != 0 && ACosts.Locate(QStringLiteral("ID"), Variant(int32_t(p.InitID))))
                WriteOrderRequisites(ACosts, AOrder);
            continue;
        }
        int initID = p.InitID;
        if (AMode == 1 || initID == 0) {
            // the order's own row of the kind; an edited order gets one for an amount it had not
            AddCostRowWithValues(
                ACosts, AKey, p.OrderKind, AOrder.Dat, p.Sum, AOrder.DocsID, AOrder.NDoc, AOrder.DDoc, AOrder.Prim);
            initID = 0;
        }
        // An amount edited down to zero keeps its row with 0, and the later values drop by the old
        // amount.
        ApplyCostByOrder(ACosts, AKey, p.Type, AMode, AOrder, p.Sum, p.InitSum, initID, p.Total);
    }
}

// ---- the dialog ----

TCostByOrderFrm::TCostByOrderFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , CDS(std::make_unique<db::TMemDataSet>())
{
    setObjectName(QStringLiteral("CostByOrderFrm"));
    setWindowTitle(QStringLiteral("Стоимость по распоряжению"));
    // The names repeat those of the cost rows where Init copies values across by name.
    CDS->FieldDefs().Add(QStringLiteral("Dat_In"), TFieldType::ftDateTime);
    for (const char* name : {"BalSum", "OstSum", "ItogBalSum", "ItogOstSum"}) {
        // Five decimal places, the same step that DecimalSame compares by.
        db::TFieldDef& d = CDS->FieldDefs().Add(QString::fromLatin1(name), TFieldType::ftFMTBcd, 5);
        d.Precision = 20;
    }
    CDS->FieldDefs().Add(QStringLiteral("Docs_ID"), TFieldType::ftInteger);
    CDS->FieldDefs().Add(QStringLiteral("NDoc"), TFieldType::ftString, 128);
    CDS->FieldDefs().Add(QStringLiteral("DDoc"), TFieldType::ftDateTime);
    CDS->FieldDefs().Add(QStringLiteral("Prim"), TFieldType::ftString, 4096);
    DS = new db::TDataSource;
    DS->SetDataSet(CDS.get());
    auto* root = new QVBoxLayout(this);
    auto* panel = new QWidget(this);
    root->addWidget(panel);
    // Creates the editors and sets the member pointers, so it must precede every use of DocEdit
    // and the amount editors below.
    forms::Build(*this, Layout(), panel, DS);
    DocEdit->SetCaption(QStringLiteral("Документ"));
    DocEdit->SetDataSource(DS);
    DocEdit->SetDataField(QStringLiteral("Docs_ID"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    SaveExitBtn = new QPushButton(QStringLiteral("Выполнить"), this);
    SaveExitBtn->setObjectName(QStringLiteral("SaveExitBtn"));
    ExitBtn = new QPushButton(QStringLiteral("Отменить"), this);
    ExitBtn->setObjectName(QStringLiteral("ExitBtn"));
    buttons->addWidget(SaveExitBtn);
    buttons->addWidget(ExitBtn);
    root->addLayout(buttons);
    QObject::connect(SaveExitBtn, &QPushButton::clicked, this, [this] { SaveExitBtnClick(); });
    QObject::connect(ExitBtn, &QPushButton::clicked, this, [this] { reject(); });
    // the totals follow each amount entered, once it is in the row
    BalSumEdit->OnValidate = [this](QObject*, Variant&, QString&, bool&) {
        QMetaObject::invokeMethod(
            this, [this] { BalSumEditExit(); }, Qt::QueuedConnection);
    };
    OstSumEdit->OnValidate = [this](QObject*, Variant&, QString&, bool&) {
        QMetaObject::invokeMethod(
            this, [this] { OstSumEditExit(); }, Qt::QueuedConnection);
    };
    Loaded();
}

TCostByOrderFrm::~TCostByOrderFrm()
{
    // Deleted in the body, while CDS, a member destroyed later, still exists.
    delete DS;
}

bool TCostByOrderFrm::Init(T_CostFrm& ACostFrm, int AMode)
{
    if (AMode < 1 || AMode > 3 || !ACostFrm.CDS_)
        return false;
    CostFrm = &ACostFrm;
    CostCDS = ACostFrm.CDS_;
    Mode = AMode;
    InitDocID = ACostFrm.InitDocID;
    Kinds = CostOrderKinds();
    // The members above are already overwritten when this fails, so after false the dialog is not
    // ready for use.
    if (!FindCostByOrderPair(*CostCDS, Kinds, Mode, InitPair))
        return false;
    static const char* const kCaptions[] = {"[добавление]", "[редактирование]", "[удаление]"};
    setWindowTitle(QStringLiteral("Стоимость по распоряжению ") + QString::fromUtf8(kCaptions[Mode - 1]));
    if (CDS->Active())
        CDS->Close();
    CDS->Open();
    CDS->Append();
    if (Mode != 1) {
        // The amounts come from the pair, not the current row, which holds only one of the two.
        CDS->FieldByName(QStringLiteral("BalSum")).SetAsBCD(InitPair.BalSum);
        CDS->FieldByName(QStringLiteral("OstSum")).SetAsBCD(InitPair.OstSum);
        for (const char* f : {"Dat_In", "Docs_ID", "NDoc", "DDoc", "Prim"})
            CDS->FieldByName(QString::fromLatin1(f)).SetValue(CostCDS->FieldByName(QString::fromLatin1(f)).Value());
    }
    CDS->Post();
    // Needs CostCDS, Mode, InitPair and the posted row, hence its place after them.
    RecalcTotals();
    CanEdit();
    return true;
}

void TCostByOrderFrm::CanEdit()
{
    const bool deleting = Mode == 3;
    BalSumEdit->SetReadOnly(deleting);
    OstSumEdit->SetReadOnly(deleting);
    PrimEdit->SetReadOnly(deleting);
    // an order's date is where its later values were shifted from: it is set when the order is made
    DatEdit->SetReadOnly(Mode != 1);
    DocEdit->SetReadOnly(deleting);
}

// Reads the dialog's row as it stands, so a pending edit must be posted first, which RecalcTotals
// does. A null date becomes 0, the value SaveExitBtnClick refuses, and null amounts become zero.
TCostOrder TCostByOrderFrm::Entered() const
{
    TCostOrder o;
    const db::TField& dat = CDS->FieldByName(QStringLiteral("Dat_In"));
    o.Dat = dat.IsNull() ? TDateTime() : dat.AsDateTime();
    const db::TField& bal = CDS->FieldByName(QStringLiteral("BalSum"));
    const db::TField& ost = CDS->FieldByName(QStringLiteral("OstSum"));
    o.BalSum = bal.IsNull() ? Decimal() : bal.AsBCD();
    o.OstSum = ost.IsNull() ? Decimal() : ost.AsBCD();
    o.DocsID = CDS->FieldByName(QStringLiteral("Docs_ID")).Value();
    o.NDoc = CDS->FieldByName(QStringLiteral("NDoc")).Value();
    o.DDoc = CDS->FieldByName(QStringLiteral("DDoc")).Value();
    o.Prim = CDS->FieldByName(QStringLiteral("Prim")).Value();
    return o;
}

void TCostByOrderFrm::BalSumEditExit()
{
    RecalcTotals();
}

void TCostByOrderFrm::OstSumEditExit()
{
    RecalcTotals();
}

void TCostByOrderFrm::RecalcTotals()
{
    // An amount still being edited is posted first, so that Entered reads it.
    if (InEdit(CDS.get()))
        CDS->Post();
    const TCostOrder o = Entered();
    CalcCostByOrderTotals(*CostCDS, Mode, o.BalSum, o.OstSum, InitPair, ItogBal, ItogOst);
    CDS->Edit();
    CDS->FieldByName(QStringLiteral("ItogBalSum")).SetAsBCD(ItogBal);
    CDS->FieldByName(QStringLiteral("ItogOstSum")).SetAsBCD(ItogOst);
    CDS->Post();
}

bool TCostByOrderFrm::SaveExitBtnClick()
{
    // The recalculation queued by an amount editor may not have run yet, and the check of the
    // totals below uses ItogBal and ItogOst.
    RecalcTotals();
    const TCostOrder o = Entered();
    // A deletion takes its values from the existing order and skips these checks.
    if (Mode != 3) {
        if (o.Dat.Value() == 0) {
            services::ShowError(QStringLiteral("Дата стоимости обязательно должна быть указана!"));
            DatEdit->setFocus();
            return false;
        }
        // One amount is enough; the entry is refused only when both are zero.
        if (DecimalSame(o.BalSum, Decimal()) && DecimalSame(o.OstSum, Decimal())) {
            services::ShowError(QStringLiteral("Стоимость по распоряжению обязательно должна быть указана!"));
            BalSumEdit->setFocus();
            return false;
        }
        // The question is asked only when the document is empty and the constant is not "Y";
        // agreeing lets the order be saved without one.
        if (o.DocsID.IsEmptyOrNull() && services::ReadConstValue(QStringLiteral("DisableCheckCostDoc")) != QLatin1String("Y")
            && !services::AskContinue(QStringLiteral("Не указан документ-основание!"))) {
            DocEdit->setFocus();
            return false;
        }
        // Asks only when the residual total exceeds the balance by more than 0.00001, so equal
        // totals pass silently.
        if (Decimal(1, 5) < DecimalAdd(ItogOst, DecimalNeg(ItogBal))
            && !services::AskContinue(QStringLiteral("Итоговая остаточная стоимость больше итоговой балансовой стоимости!"))) {
            OstSumEdit->setFocus();
            return false;
        }
    }
    // The key written into added rows is the ID of the costs form's own record, from CDS, not from
    // the cost rows in CDS_.
    const Variant key = CostFrm && CostFrm->CDS ? CostFrm->CDS->FieldByName(QStringLiteral("ID")).Value() : Variant();
    {
        // the rows' own checks stay out of the order's writing: its checks were made above
        TWalk quiet(*CostCDS);
        SaveCostByOrder(*CostCDS, key, Mode, o, InitPair, Kinds);
    }
    // Comes after the block, so the cost rows have their position and controls back before the
    // dialog closes. An exception while writing skips it and the dialog is not accepted.
    accept();
    return true;
}

} // namespace ormel::client::details
