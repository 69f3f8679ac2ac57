// The planned sums form of the lease card (T_ArSumFrm): the sums by period, typed by hand or computed over
// the contract's periods, and the accrual options beside them.
#include "client/leases/ArDetailForms.h"

#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/CalcAPForm.h"
#include "client/leases/DataSetStates.h"
#include "client/leases/LArCardForm.h"
#include "client/leases/_ArObjDoljaForm.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/money/OperationJournals.h"
#include "client/services/money/PaymentRuns.h"
#include "client/services/money/RentCalls.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "shared/CommonUnit.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

namespace ormel::client::leases {

namespace {

using forms::IntOf;
using forms::TextOf;

using namespace forms;

// Stands for "no date found" while AutoSum works out its bounds; it is also the start the walk
// falls back to when the card holds no start date.
const TDateTime kNoDate = TDateTime::EncodeDate(1900, 1, 1);
// End of the walk in AutoSum when the card gives no closing date.
const TDateTime kOpenEnd = TDateTime::EncodeDate(2079, 1, 1);

bool IsSet(TDateTime ADate)
{
    return !IsEmptyDate(ADate);
}

// A missing dataset, a missing field and a null value all give the same empty date, so callers
// test the result with IsSet and need not know which fields a given card carries.
TDateTime DateField(const db::TDataSet* ADataSet, const char* AName)
{
    const db::TField* f = ADataSet ? ADataSet->FindField(QString::fromLatin1(AName)) : nullptr;
    return f && !f->IsNull() ? f->AsDateTime() : TDateTime();
}

// A computed rent's four sums, written under the same names into a sums row or into the card.
void PutRentSums(db::TDataSet* ADataSet, const services::TRentCalcResult& AResult)
{
    Put(ADataSet, "ArSum", Variant(AResult.ArSum));
    Put(ADataSet, "ArLgotSum", Variant(AResult.ArLgotSum));
    Put(ADataSet, "ArTextSum", Variant(AResult.ArTextSum));
    Put(ADataSet, "ArSTextSum", Variant(AResult.ArSTextSum));
}

// Only a result of 1 counts as consent; any other result reads as a refusal, so callers stop
// unless the user agreed.
bool YesAnswer(const QString& AText, int AIcon)
{
    return ui::MessageDlgButtons(AText, AIcon, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2) == 1;
}

} // namespace

// Builds the editors first, then the document box, the operations menu and Calc. Loaded() is
// called last, when all of these exist.
T_ArSumFrm::T_ArSumFrm(QWidget* AParent)
    : TArDetailForm(AParent, "_ArSumFrm", QStringLiteral("Суммы планируемой платы по ДОГОВОРУ"), "ArSum")
{
    using Self = T_ArSumFrm;
    // The declaration is static and so built once for all instances. It names members rather than
    // widgets, and Build fills in those of the instance it is given.
    static const TNode layout = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Плата нормативная"),
                {
                    Field(ORMEL_MEMBER(ArSumDBEdit), "ArSum"),
                    Field(ORMEL_MEMBER(ArLgotSumDBEdit), "ArLgotSum", QStringLiteral("Плата фактическая")),
                    DateField(ORMEL_MEMBER(ArDatSumDBEdit), "ArDatSum", QStringLiteral("Дата расчета")),
                }),
            Row(QStringLiteral("Начало"),
                {
                    DateField(ORMEL_MEMBER(BegDatDBEdit), "BegDat"),
                    DateField(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("Окончание")),
                    Field(ORMEL_MEMBER(IsManualDBEdit), "IsManual", QStringLiteral("Ручной ввод")),
                    Field(ORMEL_MEMBER(WithNDSDBEdit), "WithNDS", QStringLiteral("Учет НДС")),
                }),
            Field(ORMEL_MEMBER(ArTextSumDBEdit), "ArTextSum", QStringLiteral("Расчет")),
            Field(ORMEL_MEMBER(ArSTextSumDBEdit), "ArSTextSum", QStringLiteral("Расчет 2")),
        });
    static const TNode doc = Panel(TLayout::Horizontal,
        {
            Field(ORMEL_MEMBER(DogNumDBEdit), "DogNum", QStringLiteral("Номер")),
            DateField(ORMEL_MEMBER(DogDatDBEdit), "DogDat", QStringLiteral("Дата")),
            DateField(ORMEL_MEMBER(DeliveryDatDBEdit), "DeliveryDat", QStringLiteral("Дата выдачи")),
        });
    auto* l = new QVBoxLayout(EditPanel);
    l->setContentsMargins(0, 0, 0, 0);
    Build(*this, layout, EditPanel, DS);
    DocPanel = new QGroupBox(QStringLiteral("Согласно договору/доп. соглашению"), EditPanel);
    DocPanel->setObjectName(QStringLiteral("DocPanel"));
    new QVBoxLayout(DocPanel);
    Build(*this, doc, DocPanel, DS);
    l->addWidget(DocPanel);
    // RefreshControls leaves these three editors out of its list, so the read-only state set here
    // holds in every mode.
    for (ui::TOrmelDataEditor* e : {DogNumDBEdit, DogDatDBEdit, DeliveryDatDBEdit})
        e->SetReadOnly(true);
    AddBtn->setText(QStringLiteral("Добавить сумму вручную"));
    DelBtn->setText(QStringLiteral("Удалить сумму"));
    // The cast is unchecked: BtnPanel must have a QHBoxLayout, and the insertion below counts on
    // two items already standing before position 2.
    auto* bl = static_cast<QHBoxLayout*>(BtnPanel->layout());
    OperBtn = new QPushButton(QStringLiteral("Операции"), BtnPanel);
    OperBtn->setObjectName(QStringLiteral("OperBtn"));
    auto* menu = new QMenu(OperBtn);
    menu->setObjectName(QStringLiteral("OperMenu"));
    AutoCalcItem = menu->addAction(QStringLiteral("Автоматический расчет суммы"));
    AutoCalcItem->setObjectName(QStringLiteral("AutoCalcItem"));
    ShowOperItem = menu->addAction(QStringLiteral("Показать в журнале операций"));
    ShowOperItem->setObjectName(QStringLiteral("ShowOperItem"));
    menu->addSeparator();
    CalcAPItem = menu->addAction(QStringLiteral("Калькулятор суммы за период"));
    CalcAPItem->setObjectName(QStringLiteral("CalcAPItem"));
    OperBtn->setMenu(menu);
    bl->insertWidget(2, OperBtn);
    NeedUNachPlatCB = new QCheckBox(QStringLiteral("Требует администрирование поступлений"), BtnPanel);
    NeedUNachPlatCB->setObjectName(QStringLiteral("NeedUNachPlatCB"));
    NeedUNachPlatCB->setVisible(false);
    bl->addWidget(NeedUNachPlatCB);
    QObject::connect(AutoCalcItem, &QAction::triggered, this, [this] { RunAutoCalc(); });
    QObject::connect(ShowOperItem, &QAction::triggered, this, [this] { ShowOperation(); });
    QObject::connect(CalcAPItem, &QAction::triggered, this, [this] { ShowCalcAP(); });
    // Bound to clicked and not toggled: setChecked does not emit clicked, so setting the box from
    // code never writes the mark back into the checks.
    QObject::connect(NeedUNachPlatCB, &QCheckBox::clicked, this, [this](bool AOn) {
        db::TDataSet* checks = CardFrm ? CardFrm->GetChecksCDSForUNachPlatAdmin() : nullptr;
        if (checks)
            services::MarkNeedUNachPlat(AOn, checks, CDS, false);
    });
    // Computes the rent for one date from the card row and fills R by reference. AutoSum hands
    // this function to WalkRentPeriods, which gets the sums, the period bounds and the error text
    // through it.
    Calc = [this](TDateTime ADat, TCalcResult& R) {
        return services::CalcArSum(CDS, R.ArSum, R.ArLgotSum, ADat, R.ArTextSum, R.ArSTextSum, R.BegDat, R.EndDat, R.ErrorText);
    };
    Loaded();
}

// Runs again after RunAutoCalc reopens the list. Repeating it is fine because HookManualSums
// assigns its handlers instead of adding them, and PaintRows returns at once the second time.
void T_ArSumFrm::ApplyColumns()
{
    static const TListDecl d {.StorageName = QStringLiteral("Суммы планируемой платы"),
        .Columns = {{"ArSum", QStringLiteral("Плата нормативная"), 14}, {"ArLgotSum", QStringLiteral("Плата фактическая"), 14},
            {"ArDatSum", QStringLiteral("Дата расчета"), 10}, {"BegDat", QStringLiteral("Начало"), 10},
            {"EndDat", QStringLiteral("Окончание"), 10}, {"DogNum", QStringLiteral("Номер"), 12},
            {"DogDat", QStringLiteral("Дата"), 10}, {"DeliveryDat", QStringLiteral("Дата подписания"), 10},
            {"IsManual", QStringLiteral("Ручной ввод"), 4}, {"WithNDS", QStringLiteral("Учет НДС"), 4},
            {"UPlatOper_ID", QStringLiteral("Код автоматической операции"), 8}, {"Arenda_ID", QString(), 8}}};
    ApplyListDecl(d, *Grid, *CDS_);
    // the document of the row is read by the painting, not shown
    if (const int c = ui::FindColumnIndexByFieldName(*Grid, QStringLiteral("Arenda_ID")); c >= 0) {
        // The column is hidden but stays in the grid, since the painter looks up Arenda_ID through
        // the grid's columns. Without it no row would be recognised as the document's own.
        Grid->header()->setSectionHidden(c, true);
        ui::SetColumnAvailable(*Grid, c, false, false);
    }
    HookManualSums();
    PaintRows();
}

// Decides a row's look from its arguments alone, without touching the form or the clock. For
// example, a row from 01.01.2024 with no end, seen on 15.06.2024, is not struck out; with an end
// of 31.05.2024 it is.
T_ArSumFrm::TRowLook T_ArSumFrm::RowLook(TDateTime ABegDat, TDateTime AEndDat, bool AOwnDocument, bool ADeliveryShown,
    bool ADeliveryEmpty, bool ASelected, TDateTime ADay)
{
    // An empty bound is replaced by a far date, so a period with no start or no end counts as open
    // on that side.
    const TDateTime beg = IsSet(ABegDat) ? ABegDat.DateOf() : TDateTime::EncodeDate(1699, 1, 1);
    const TDateTime end = IsSet(AEndDat) ? AEndDat.DateOf() : TDateTime::EncodeDate(2100, 1, 1);
    const TDateTime day = ADay.DateOf();
    TRowLook l;
    // Both bounds belong to the period: a sum ending today is still current. Times are cut off
    // beforehand so that the hour of ADay cannot matter.
    l.StrikeOut = !(beg <= day && day <= end);
    l.Bold = AOwnDocument;
    // A missing delivery date greys the row only when that field is in use on the form; a selected
    // row is never greyed, to stay readable on the highlight.
    l.Grey = !ASelected && ADeliveryShown && ADeliveryEmpty;
    return l;
}

// Installs the cell painter once per form; FPainted guards against a second hook when ApplyColumns
// is repeated.
void T_ArSumFrm::PaintRows()
{
    if (FPainted)
        return;
    FPainted = true;
    services::SetCustomDrawCell(*Grid, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        try {
            // The painted index is translated to a source row before any value is read; a negative
            // row has no data behind it and keeps its default look.
            const int row = Grid->DataController().SourceRow(AIndex);
            if (row < 0 || !CDS_)
                return;
            auto value = [&](const char* AField) {
                const int c = Grid->Model().ColumnOfField(QString::fromLatin1(AField));
                return c < 0 ? Variant() : Grid->Model().Value(row, c);
            };
            auto date = [](const Variant& v) { return v.IsEmptyOrNull() ? TDateTime() : v.AsDateTime(); };
            const Variant doc = value("Arenda_ID");
            const bool own = CDS && CDS->Active() && !doc.IsEmptyOrNull() && doc.AsInteger() == IntOf(CDS, "ID");
            // isVisibleTo(this) tells whether the editor would show along with the form, so it
            // reflects the choice made in AfterOpen even while the form itself is hidden.
            const TRowLook l = RowLook(date(value("BegDat")), date(value("EndDat")), own, DeliveryDatDBEdit->isVisibleTo(this),
                value("DeliveryDat").IsEmptyOrNull(), (AOption.state & QStyle::State_Selected) != 0, TDateTime::Today());
            AOption.font.setStrikeOut(l.StrikeOut);
            AOption.font.setBold(l.Bold);
            // The text colour is set in both cases, grey or the normal one, while a selected cell
            // keeps the palette it came with.
            if (!(AOption.state & QStyle::State_Selected))
                AOption.palette.setColor(QPalette::Text, l.Grey ? QColor(Qt::gray) : AOption.palette.color(QPalette::WindowText));
        } catch (const std::exception&) {
        }
    });
}

// The list can hold rows of several documents; a row passes only when its Arenda_ID equals the
// given document ID.
bool T_ArSumFrm::CopyRowWanted(const db::TDataSet& AOld, int AOldDocID)
{
    return IntOf(&AOld, "Arenda_ID") == AOldDocID;
}

// Fits the form to the rows just opened: optional editors show only if the dataset has their
// field. UNPReestr is set here because RunAutoCalc, ShowCalcAP and ShowOperation all pass it on.
void T_ArSumFrm::AfterOpen()
{
    UNPReestr = services::GetUNPReestrForArDogType(IntOf(CDS, "SpArDogType_ID"));
    // a land contract's card row carries the accrual period's start
    const bool land = CDS && CDS->FindField(QStringLiteral("NachPerBegDat"));
    const bool nds = services::ReadConstValue(
                         land ? QStringLiteral("ShowLArSumWithNDS") : QStringLiteral("ShowArSumWithNDS"), QStringLiteral("N"))
        == QLatin1String("Y");
    // The editor needs both the setting and the field; the grid column below follows the setting
    // alone.
    WithNDSDBEdit->setVisible(nds && CDS_->FindField(QStringLiteral("WithNDS")));
    if (const int c = ui::FindColumnIndexByFieldName(*Grid, QStringLiteral("WithNDS")); c >= 0) {
        Grid->header()->setSectionHidden(c, !nds);
        ui::SetColumnAvailable(*Grid, c, nds, nds);
    }
    ArSTextSumDBEdit->setVisible(CDS_->FindField(QStringLiteral("ArSTextSum")) != nullptr);
    IsManualDBEdit->setVisible(CDS_->FindField(QStringLiteral("IsManual")) != nullptr);
    // This visibility also drives the painting: with the editor hidden, RowLook greys no row for
    // an empty delivery date.
    DeliveryDatDBEdit->setVisible(CDS_->FindField(QStringLiteral("DeliveryDat")) != nullptr);
    ShowOperItem->setVisible(CDS_->FindField(QStringLiteral("UPlatOper_ID")) != nullptr);
    InitNeedUNachPlatCB();
}

void T_ArSumFrm::HookManualSums()
{
    // a sum typed by the user: marked as such, the other sum filled when still empty, dated today
    for (const char* name : {"ArSum", "ArLgotSum"}) {
        // For example, typing 500 into an empty row's ArSum sets IsManual to Y, copies 500 into
        // ArLgotSum and dates the row today. Changing ArSum to 600 later leaves ArLgotSum at 500,
        // because it is no longer null.
        db::TField* f = CDS_->FindField(QString::fromLatin1(name));
        if (!f)
            continue;
        const QString other = QString::fromLatin1(name == std::string_view("ArSum") ? "ArLgotSum" : "ArSum");
        f->OnChange = [this, other](db::TField& AField) {
            // FIsEvent is true while changes count as the user's typing. AutoSum clears it for its
            // whole run, so computed sums are not marked as manual.
            if (!FIsEvent)
                return;
            // Cleared while the handler writes, because filling the other sum fires that field's
            // own OnChange.
            FIsEvent = false;
            if (db::TField* m = CDS_->FindField(QStringLiteral("IsManual")); m && m->AsString() != QLatin1String("Y"))
                m->SetAsString(QStringLiteral("Y"));
            // Clearing a sum still marks the row as manual but copies nothing to the other field.
            if (!AField.IsNull())
                if (db::TField* o = CDS_->FindField(other); o && o->IsNull())
                    o->SetValue(AField.Value());
            if (db::TField* d = CDS_->FindField(QStringLiteral("ArDatSum")); d && (d->IsNull() || IsEmptyDate(d->AsDateTime())))
                d->SetAsDateTime(TDateTime::Today());
            FIsEvent = true;
        };
    }
}

// Modes 2, 3 and 4 allow editing. Adding and recalculating need only the mode; deleting and the
// row's editors also need OwnRow(), so rows of other documents stay closed. The calculator depends
// on the contract, not on the mode.
void T_ArSumFrm::RefreshControls()
{
    const bool edit = FMode == 2 || FMode == 3 || FMode == 4;
    const bool rowEditable = edit && OwnRow();
    AddBtn->setEnabled(edit);
    AutoCalcItem->setEnabled(edit);
    CalcAPItem->setEnabled(CalcAPAvailable());
    DelBtn->setEnabled(rowEditable);
    const bool manualFixed
        = services::ReadConstValue(QStringLiteral("DisableIsManualCorrect"), QStringLiteral("N")) == QLatin1String("Y");
    for (ui::TOrmelDataEditor* e : {ArSumDBEdit, ArLgotSumDBEdit, ArDatSumDBEdit, BegDatDBEdit, EndDatDBEdit, ArTextSumDBEdit,
             ArSTextSumDBEdit, WithNDSDBEdit})
        e->SetReadOnly(!rowEditable);
    // With the setting on, the manual mark cannot be edited by hand, though typing a sum still
    // sets it through the OnChange handler.
    IsManualDBEdit->SetReadOnly(!rowEditable || manualFixed);
    NeedUNachPlatCB->setEnabled(edit);
}

// Shows the box only for registers that have such a check (a nonzero kind) and ticks it if the
// card's checks contain a row of that kind. With no card or closed checks it stays unticked.
void T_ArSumFrm::InitNeedUNachPlatCB()
{
    const int reestr = OrmelProperties().Reestr();
    const int kind = services::NeedUNachPlatCheckID(reestr);
    NeedUNachPlatCB->setVisible(kind != 0);
    if (kind == 0)
        return;
    db::TDataSet* checks = CardFrm ? CardFrm->GetChecksCDSForUNachPlatAdmin() : nullptr;
    bool ticked = false;
    if (checks && checks->Active())
        for (checks->First(); !checks->Eof(); checks->Next())
            if (IntOf(checks, "SpCheckName_ID") == kind)
                ticked = true;
    const QSignalBlocker quiet(NeedUNachPlatCB);
    NeedUNachPlatCB->setChecked(ticked);
    // a mark set or taken off elsewhere shows here
    services::OpenCards().SetNeedUNachPlatCB = [box = QPointer<QCheckBox>(NeedUNachPlatCB)](bool AOn) {
        // The callback is kept outside the form and may outlive it; the QPointer then reads as
        // null and the call does nothing.
        if (!box)
            return;
        const QSignalBlocker quiet(box.data());
        box->setChecked(AOn);
    };
}

// True when an object of the document flagged IsOsn has a formula using the coefficient named in
// the query. AutoSum then keeps the earliest sum and computes only from the day after it.
bool T_ArSumFrm::ContinuesEarliestSum() const
{
    return services::SQLHasRecords(
        QStringLiteral("select 1 from ArObj o join ArObj_Formula f on f.Key_ID = o.ID"
                       " join Formula_Koef fk on fk.Key_ID = f.Formula_ID"
                       " join SpKoef spk on spk.ID = fk.SpKoef_ID"
                       " where o.Key_ID = :Doc and o.IsOsn = 'Y' and spk.WorkName = 'UsePredArSum_Zelt'"),
        {{QStringLiteral("Doc"), Variant(int32_t(IntOf(CDS, "ID")))}});
}

// Replaces the document's sums with computed ones: deletes its rows, adds one per period walked,
// then writes the last period into the card. Returns true only after a complete run; a refusal or
// a failure gives false, and a failure is reported here rather than thrown.
bool T_ArSumFrm::AutoSum()
{
    if (!CDS_ || !CDS_->Active() || !CDS)
        return false;
    bool perRecord = false;
    // Mode 4 is checked under the rights of mode 3; the other modes are passed as they are.
    if (!services::CheckUserRights(
            CDS, OrmelProperties().Reestr(), FMode == 4 ? 3 : FMode, QStringLiteral("ArSum"), -1, true, perRecord, false))
        return false;
    const int doc = IntOf(CDS, "ID");
    // The start is the first date present among NachPerBegDat, BegDat and DogBegDat, in that
    // order, not the earliest of them.
    TDateTime start = kNoDate, end = kNoDate;
    if (TDateTime d = DateField(CDS, "NachPerBegDat"); IsSet(d))
        start = d;
    else if (d = DateField(CDS, "BegDat"); IsSet(d))
        start = d;
    else if (d = DateField(CDS, "DogBegDat"); IsSet(d))
        start = d;
    // The end is the later of the dates that apply. With FactEndDat 31.03.2024 and EndDat
    // 31.12.2024, a document with a parent runs to 31.12.2024, while one without a parent runs to
    // 31.03.2024, as its EndDat is not looked at.
    if (TDateTime d = DateField(CDS, "FactEndDat"); IsSet(d) && d > end)
        end = d;
    if (IntOf(CDS, "Parent_ID") != 0)
        if (TDateTime d = DateField(CDS, "EndDat"); IsSet(d) && d > end)
            end = d;
    if (end == kNoDate)
        end = kOpenEnd;
    const bool continuing = ContinuesEarliestSum();

    auto* rows = dynamic_cast<db::TClientDataSet*>(CDS_);
    // A row still being edited is posted before the save point is taken, so going back to that
    // point keeps what the user had typed.
    if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
        CDS_->Post();
    const int savePoint = rows ? rows->SavePoint() : -1;
    // The current row is remembered by ID, since deletions and insertions shift positions. In an
    // empty list it is null and back() does nothing.
    const Variant here = CDS_->IsEmpty() ? Variant::Null() : CDS_->FieldByName(QStringLiteral("ID")).Value();
    auto back = [&] {
        if (!here.IsNull())
            CDS_->Locate(QStringLiteral("ID"), here);
    };
    bool written = false;
    {
        services::THourGlass hourGlass;
        // Keeps the OnChange handlers quiet during the run. Each way out must set it back to true:
        // the refusal below does so itself, the other paths do it after the catch.
        FIsEvent = false;
        TDateTime keptEnd = kOpenEnd;
        bool kept = false;
        try {
            if (!CDS_->IsEmpty()) {
                bool any = false, manual = false;
                for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
                    if (IntOf(CDS_, "Arenda_ID") == doc) {
                        any = true;
                        manual = manual || TextOf(CDS_, "IsManual") == QLatin1String("Y");
                    }
                // The question is asked only when the document already has rows to lose; a first
                // calculation starts without it. Rows entered by hand turn it into a warning.
                if (any) {
                    const QString tail = QStringLiteral(
                        "Все суммы по текущему документу будут перерасчитаны\r\nПродолжить выполнение операции?");
                    const bool yes = manual
                        ? YesAnswer(QStringLiteral("Среди сумм планируемой платы по документу присутствуют суммы с признаком "
                                                   "ручного ввода\r\n")
                                + tail,
                            ui::miWarning)
                        : YesAnswer(tail, ui::miConfirmation);
                    if (!yes) {
                        FIsEvent = true;
                        // Nothing has been deleted at this point, so a refusal only has to restore
                        // the cursor, the flag and the controls.
                        back();
                        RefreshControls();
                        return false;
                    }
                }
                int keptID = 0;
                if (continuing) {
                    // the earliest row of the whole list stays; an empty date reads as the earliest
                    TDateTime earliest;
                    bool first = true;
                    for (CDS_->First(); !CDS_->Eof(); CDS_->Next()) {
                        const TDateTime beg = DateField(CDS_, "BegDat");
                        // The comparison is strict, so of two rows with the same start the one met
                        // first is kept. The row's document is not tested: the kept row may belong
                        // to another one.
                        if (first || beg < earliest) {
                            first = false;
                            earliest = beg;
                            keptID = IntOf(CDS_, "ID");
                            keptEnd = DateField(CDS_, "EndDat");
                        }
                    }
                    kept = keptID != 0;
                }
                // Delete moves the cursor to the following row, so Next is called only when a row
                // is kept; calling it after a deletion would skip a row.
                for (CDS_->First(); !CDS_->Eof();)
                    if (IntOf(CDS_, "Arenda_ID") == doc && IntOf(CDS_, "ID") != keptID)
                        CDS_->Delete();
                    else
                        CDS_->Next();
            }
            services::TRentStep last;
            // Dates count in days, so adding 1 gives the next day: with a kept row ending
            // 31.12.2023 the walk starts on 01.01.2024. Without a kept row it starts at the date
            // found in the card.
            const QString warnings = services::WalkRentPeriods(
                kept ? TDateTime(keptEnd.DateOf().Value() + 1) : start, end, Calc,
                [&](services::TRentStep& AStep) {
                    // If no new row was opened, the exception ends the whole walk and the catch
                    // below restores the list, instead of the values landing in an existing row.
                    if (!AddRow() || CDS_->State() != db::dsInsert)
                        throw EAbort();
                    const TCalcResult& r = AStep.Result;
                    Put(CDS_, "ArDatSum", Variant(AStep.Dat));
                    // When the first computed period has no start of its own, it gets the day
                    // after the kept row's end, so that the two rows adjoin.
                    if (continuing && AStep.First && !IsSet(AStep.Begin) && kept && IsSet(keptEnd))
                        AStep.Begin = TDateTime(keptEnd.DateOf().Value() + 1);
                    Put(CDS_, "BegDat", DateOrNull(AStep.Begin));
                    Put(CDS_, "EndDat", DateOrNull(AStep.End, true));
                    PutRentSums(CDS_, r);
                    Put(CDS_, "IsManual", Variant(QStringLiteral("N")));
                    // Each new row carries the details of the document it was computed under;
                    // fields the card does not have are skipped.
                    for (const char* f : {"DogNum", "DogDat", "DeliveryDat"})
                        if (CDS->FindField(QString::fromLatin1(f)))
                            Put(CDS_, f, CDS->FieldByName(QString::fromLatin1(f)).Value());
                    CDS_->Post();
                },
                last);
            const TCalcResult& r = last.Result;
            // Comes before the card is touched: an exception here still undoes the rows and leaves
            // the card's sums as they were.
            services::ContinueAfterRentWarnings(warnings);
            EditRow(CDS);
            // The card holds only the last period's sums and bounds; the earlier periods exist
            // only as rows.
            Put(CDS, "ArDatSum", Variant(last.Dat));
            Put(CDS, "ArBegDatSum", DateOrNull(last.Begin));
            Put(CDS, "ArEndDatSum", DateOrNull(last.End, true));
            PutRentSums(CDS, r);
            written = true;
        } catch (const std::exception& e) {
            const QString message = services::RentRunFailure(e);
            // A half-filled row is cancelled before the list goes back to the save point.
            if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
                CDS_->Cancel();
            // the deleted rows come back with the rest of the run
            if (rows)
                rows->SetSavePoint(savePoint);
            // Called after the rollback, because the remembered row may have been among the
            // deleted ones.
            back();
            ui::ShowErrorMsg(
                QStringLiteral("Ошибка выполнения операции\r\n") + message + QStringLiteral("\r\n\r\nОперация не выполнена"));
        }
        FIsEvent = true;
    }
    RefreshControls();
    return written;
}

// Leaves the calculation to RunAutoCalcAP and then reopens the list to show its results, unlike
// AutoSum, which writes the rows itself. The pending row is posted before the card is asked about
// unsaved changes.
void T_ArSumFrm::RunAutoCalc()
{
    if (!CDS_ || !CDS_->Active())
        return;
    if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
        CDS_->Post();
    const Variant here = CDS_->IsEmpty() ? Variant::Null() : CDS_->FieldByName(QStringLiteral("ID")).Value();
    if (!CardSavedFirst())
        return;
    if (!services::RunAutoCalcAP(UNPReestr, OrmelProperties().Reestr(), true, TextOf(CDS, "ArName"), IntOf(CDS, "ArID")))
        return;
    // Reopens by Main_ID, the key of the whole list, not by the current document's ID. The columns
    // and the field handlers are then set up again, and the cursor returns to the former row if it
    // is still there.
    services::OpenDataSetWithParam(CDS_, CDS->FieldByName(QStringLiteral("Main_ID")).Value(), QStringLiteral("Key_ID"), true);
    ApplyColumns();
    if (!here.IsNull())
        CDS_->Locate(QStringLiteral("ID"), here);
    RefreshControls();
}

// Tells the caller whether to go on. A missing or unchanged card passes at once; otherwise the
// user must agree and Save must succeed. Declining stops the operation, it does not run it on the
// unsaved data.
bool T_ArSumFrm::CardSavedFirst()
{
    if (!CardFrm || !CardFrm->IsChangeCard())
        return true;
    return YesAnswer(QStringLiteral("Карточка содержит несохраненные изменения, которые не будут учтены в ходе операции.\r\nДля "
                                    "корректного расчета рекомендуем сохранить выполненные изменения. \r\rСохранить изменения?"),
               ui::miWarning)
        && CardFrm->Save(true, true);
}

bool T_ArSumFrm::CalcAPAvailable() const
{
    // a main contract of a lease or a land-lease register: an agreement's sums are its contract's
    if (!CDS || !CDS->Active() || CDS->IsEmpty() || IntOf(CDS, "Parent_ID") != 0)
        return false;
    // The register comes from the card row, with the card form's own register passed along, or 0
    // when there is no card form.
    const int kind = services::ReestrQueryKind(services::GetDataSetReestrID(CDS, CardFrm ? CardFrm->Reestr() : 0));
    return kind == 5 || kind == 8;
}

void T_ArSumFrm::ShowCalcAP()
{
    // Availability is tested again because the menu item only shows the state as of the last
    // RefreshControls.
    if (!CalcAPAvailable() || !CardSavedFirst())
        return;
    TCalcAPFrm calc(this);
    calc.Init(CDS, UNPReestr);
    // An optional hook that receives the dialog after Init has filled it; it must run before
    // ShowModal, which returns only once the dialog is closed.
    if (BeforeCalcAPShown)
        BeforeCalcAPShown(calc);
    calc.ShowModal();
}

void T_ArSumFrm::ShowOperation()
{
    if (!CDS_ || !CDS_->FindField(QStringLiteral("UPlatOper_ID")))
        return;
    const int oper = IntOf(CDS_, "UPlatOper_ID");
    // A zero operation ID means there is no journal entry to show, so the user gets a message
    // instead of the journal.
    if (oper == 0) {
        ui::ShowInfoMsg(QStringLiteral("Сумма не была расчитана автоматически"));
        return;
    }
    services::ShowPlatOperJournal(UNPReestr, oper, QString(), false, QString());
}

} // namespace ormel::client::leases
