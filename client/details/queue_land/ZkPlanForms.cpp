/*
 * Holds the list of municipal land control plans, the card of one plan and the rights that govern
 * both. The list opens the shared plan data set, hands it to the card for viewing or adding, and
 * reloads it once the card is closed. Opened for choosing, it passes the current row to its caller
 * through the common choice record. The right to change a plan depends on the plan's register,
 * while the right to add is asked without one, and the buttons follow these two answers.
 */
#include "client/details/queue_land/ZkPlanForms.h"

#include "client/forms/FieldValues.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/EditValueRefusal.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/PlanPeriods.h"
#include "client/services/rights/RecordReestr.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAbstractItemView>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace ormel::client::details {

ORMEL_REGISTER_WINDOW(TzkPlanSpisFrm, &TzkPlanSpisFrm::Init);

namespace {

using forms::IntOf;
using namespace forms;

// The register the card is opened under and printed from; the list's printing also passes it when
// asking for the data set's register.
constexpr int kReestr = 190;

// Asks silently, with no message on refusal, so it can serve for enabling buttons and for choosing
// the card's mode.
bool ZkRight(int AReestrID, int AOper)
{
    services::TRightQuestion q;
    q.SpReestr_ID = AReestrID;
    q.AdmSpMainOper_ID = AOper;
    q.TableName = QStringLiteral("zkMain");
    return services::AdmUserCan(q, {.ShowMessage = false});
}

// The hidden zkSpPlanState_ID is not spare: the list's painter reads the state from that column,
// and without it the rows would keep their ordinary colour.
const TListDecl& GridDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("Планы МЗК"),
        .Columns
        = {{"Year", QStringLiteral("Год"), 6}, {"Period", QStringLiteral("Период"), 14}, {"Reestr", QStringLiteral("Реестр"), 30},
            {"State", QStringLiteral("Статус"), 14}, {"Num", QStringLiteral("Номер"), 12}, {"Dat", QStringLiteral("Дата"), 10},
            {"Prim", QStringLiteral("Примечание"), 30}},
        .HiddenFields = {QStringLiteral("zkSpReestr_ID"), QStringLiteral("zkSpPlanState_ID"), QStringLiteral("ID")}};
    return d;
}

} // namespace

// Either of the two operations is enough. A register of zero or below, as for a plan with none
// filled in, is refused without asking.
bool CanEditZkPlanReestr(int AReestrID)
{
    return AReestrID > 0 && (ZkRight(AReestrID, 2) || ZkRight(AReestrID, 3));
}

// Adding is asked with -1 in place of a register, since a new plan has none yet; the register
// picked later is checked by the editor's OnValidate.
bool CanAddZkPlans()
{
    return ZkRight(-1, 3);
}

// ---------------------------------------------------------------------------------------------------------------------

const TCardDecl& TzkPlanCardFrm::Declaration()
{
    using Self = TzkPlanCardFrm;
    // Built once on first use and kept for the life of the program, so every card can hold a
    // reference to the same declaration.
    static const TCardDecl d = [] {
        TCardDecl c;
        c.StorageName = QStringLiteral("Карточка_плана_МЗК");
        c.MinWidth = 560;
        c.MinHeight = 380;
        c.MainTable = QStringLiteral("zkMain");
        c.Buttons.Edit = QStringLiteral(" Изменить");
        c.MainTab = {
            Panel(ORMEL_MEMBER(MainPanel), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(YearEdit), "Year", QStringLiteral("Год")).OfKind(ui::TValueKind::vkInteger),
                    Field(ORMEL_MEMBER(PeriodEdit), "SpPeriod_ID", QStringLiteral("Период"))
                        .List("SpPeriodCDS")
                        .CaptionAs(ORMEL_MEMBER(PeriodLbl)),
                    Field(ORMEL_MEMBER(ReestrEdit), "zkSpReestr_ID", QStringLiteral("Реестр")).List("zkSpReestrCDS"),
                    Field(ORMEL_MEMBER(StateEdit), "zkSpPlanState_ID", QStringLiteral("Статус")).List("zkSpPlanStateCDS"),
                    Field(ORMEL_MEMBER(NumEdit), "Num", QStringLiteral("Номер")),
                    Field(ORMEL_MEMBER(DatEdit), "Dat", QStringLiteral("Дата")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(PrimEdit), "Prim", QStringLiteral("Примечание")).OfKind(ui::TValueKind::vkMemo),
                }),
        };
        return c;
    }();
    return d;
}

// BuildForm goes first because the lines after it work on the controls it creates.
TzkPlanCardFrm::TzkPlanCardFrm(QWidget* AParent)
    : TCardForm(Declaration(), AParent)
{
    BuildForm();
    setObjectName(QStringLiteral("zkPlanCardFrm"));
    Generator = QStringLiteral("zkPlan");
    AddAsBtn->hide();
    services::ShowZkPlanPeriodControls(PeriodLbl, PeriodEdit, 0);
    // Stops a plan from being moved to a register the user may not change, even when the card
    // itself was opened with the right. An empty value is let through here.
    ReestrEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (!AValue.IsEmptyOrNull() && !CanEditZkPlanReestr(AValue.AsInteger()))
            services::RejectEditValue(
                ReestrEdit, QStringLiteral("У Вас нет прав на редактирование данного реестра!"), AValid, AError);
    };
}

QString TzkPlanCardFrm::CardCaption() const
{
    return QStringLiteral("Карточка плана муниципального земельного контроля");
}

// An existing plan is judged by its own register; a new one, or a call with no row, by the right
// to add. A refused edit falls back to viewing, whereas a refused add returns false and the caller
// must not show the card. FRight is settled before InitCard, as the button states rest on it.
bool TzkPlanCardFrm::Init(db::TDataSet* ACDS, int AMode)
{
    const bool hasRow = ACDS && ACDS->Active() && !ACDS->IsEmpty();
    FRight = hasRow && AMode != 3 ? CanEditZkPlanReestr(IntOf(ACDS, "zkSpReestr_ID")) : CanAddZkPlans();
    // asked to edit without the right: the plan is shown
    if (AMode == 2 && !FRight)
        AMode = 1;
    if (AMode == 3 && !CanAddZkPlans())
        return false;
    TCardInit init;
    init.CDS = ACDS;
    init.Reestr = kReestr;
    init.Mode = AMode;
    return InitCard(init);
}

void TzkPlanCardFrm::InitNewRecord()
{
    // The starting state is found by its WorkName rather than by a fixed key; if the reference
    // book has no such row, the state is left null.
    const Variant state = services::GetSprIDByField(
        &services::RefBookDataSet(QStringLiteral("zkSpPlanStateCDS")), QStringLiteral("Prepare"), QStringLiteral("WorkName"));
    CDS->FieldByName(QStringLiteral("zkSpPlanState_ID")).SetValue(state.IsEmptyOrNull() ? Variant::Null() : state);
    // Plans are proposed for the following year: a card opened in 2030 starts with 2031, which the
    // user can change.
    CDS->FieldByName(QStringLiteral("Year")).SetAsInteger(QDate::currentDate().year() + 1);
}

// Mode 1 offers the actions on a stored plan and any other mode only saving, so the two sets are
// never enabled together. Adding has its own check because FRight speaks of the shown plan's
// register, not of new plans.
void TzkPlanCardFrm::AfterReInitCanCard(bool)
{
    const bool view = Mode() == 1;
    EditBtn->setEnabled(view && FRight);
    AddBtn->setEnabled(view && CanAddZkPlans());
    // a plan is deleted with the card's question and guards, by whoever may change it
    DelBtn->setEnabled(view && FRight);
    PrintBtn->setEnabled(view);
    SaveBtn->setEnabled(!view);
}

void TzkPlanCardFrm::SaveBtnClick()
{
    if (!SaveBtn->isEnabled())
        return;
    try {
        // An unchanged card closes without a save. A save that returns false leaves the card open
        // with what was entered.
        if (!IsChangeCard() || CardSave(*this))
            close();
    } catch (const EAbort&) {
        // refused by a rule of the plans, which said why; the card stays in edit
    } catch (const std::exception& e) {
        // Other failures are shown, and the card stays open because close() was not reached.
        services::ShowError(QString::fromUtf8(e.what()));
    }
}

// The button is enabled only in view mode, so the report is not started in the middle of an edit.
void TzkPlanCardFrm::PrintBtnClick()
{
    if (PrintBtn->isEnabled())
        services::OpenReportsWindow(false, kReestr, CDS, QStringLiteral("ID"), false, false, false, false);
}

// ---------------------------------------------------------------------------------------------------------------------

TzkPlanSpisFrm::TzkPlanSpisFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = TzkPlanSpisFrm;
    setObjectName(QStringLiteral("zkPlanSpisFrm"));
    setWindowTitle(QStringLiteral("Реестр планов муниципального земельного контроля"));
    OrmelProperties().FormStorageFileName = QStringLiteral("Реестр_планов_МЗК");
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(CardBtn), QStringLiteral("Карточка")),
                    Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить")),
                    Button(ORMEL_MEMBER(RefreshBtn), QStringLiteral("Обновить")),
                    Button(ORMEL_MEMBER(PrintBtn), QStringLiteral("Печать")),
                    Stretch(),
                    Button(ORMEL_MEMBER(ChooseBtn), QStringLiteral("Выбрать")),
                }),
            Custom(ORMEL_MEMBER(Grid)).WithStretch(1),
            Custom(ORMEL_MEMBER(StatusBar)),
        });
    Build(*this, layout, this);
    // Grid and the buttons exist only after Build, so everything below depends on that call.
    View = Grid->ActiveView();
    Grid->OrmelProperties().StorageName = GridDecl().StorageName;
    // The grid has no columns until Init applies GridDecl and calls Loaded(), so it must not
    // restore its layout by itself before then.
    Grid->OrmelProperties().AutoRestore = false;
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setSelectionMode(QAbstractItemView::SingleSelection);
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    services::SetupGridView(*View);
    StatusCountPanel = new QLabel(QStringLiteral(" Записей: "), StatusBar);
    StatusBar->addWidget(StatusCountPanel, 1);
    // The view does not take ownership of its delegate; the painter lives as long as the view
    // because the view is its parent.
    auto* painter = new services::TCustomDrawDelegate(View);
    painter->OnCustomDrawCell = [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        // The column is looked up at each drawing, as it does not exist before Init has applied
        // the columns and its position is not fixed. The whole row takes the colour of its state,
        // whichever cell is being drawn.
        const int c = ui::FindColumnIndexByFieldName(*View, QStringLiteral("zkSpPlanState_ID"));
        if (c < 0)
            return;
        const QColor color = ZkPlanStateColor(AIndex.sibling(AIndex.row(), c).data(Qt::EditRole).toInt());
        if (color.isValid())
            AOption.palette.setColor(QPalette::Text, color);
    };
    View->setItemDelegate(painter);
    connect(CardBtn, &QPushButton::clicked, this, [this] { OpenCard(1); });
    connect(AddBtn, &QPushButton::clicked, this, [this] { OpenCard(3); });
    connect(RefreshBtn, &QPushButton::clicked, this, [this] { Load(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] {
        if (CDS && CDS->Active() && !CDS->IsEmpty())
            services::OpenReportsWindow(
                false, services::GetDataSetReestrID(CDS, kReestr), CDS, QStringLiteral("ID"), false, false, false, false);
    });
    connect(ChooseBtn, &QPushButton::clicked, this, [this] { ChooseBtnClick(); });
    // A double click does what the window was opened for: it chooses when choosing is on and there
    // is a row, and otherwise shows the card.
    connect(View, &QAbstractItemView::doubleClicked, this, [this] {
        if (ChooseBtn->isVisible() && ChooseBtn->isEnabled())
            ChooseBtnClick();
        else
            OpenCard(1);
    });
    // The data set belongs to the services and is found by name; the form only borrows it and must
    // not delete it.
    CDS = &services::Services().DataSets().ClientDataSet(QStringLiteral("zkPlanCDS"));
}

// States outside 2 to 5, including the 0 an empty cell converts to, give an invalid colour, which
// the painter takes as leaving the text alone. darker(200) halves the brightness of the green.
QColor ZkPlanStateColor(int AState)
{
    switch (AState) {
    case 2: return QColor(Qt::green).darker(200); // approved
    case 3:
    case 4: return QColor(Qt::blue);
    case 5: return QColor(0x80, 0x40, 0x00);
    default: return QColor();
    }
}

// ForChoose is set before Load, which uses it to enable ChooseBtn. A user who may not add still
// gets the list, only with AddBtn disabled.
bool TzkPlanSpisFrm::Init(bool AForChoose)
{
    ForChoose = AForChoose;
    ChooseBtn->setVisible(ForChoose);
    AddBtn->setEnabled(CanAddZkPlans());
    Load();
    // The columns need an open data set, hence their place after Load, and are applied once. If
    // the data set did not open, the flag stays false and the next Init tries again.
    if (!FColumnsApplied && CDS->Active()) {
        FColumnsApplied = true;
        ApplyListDecl(GridDecl(), *View, *CDS);
        // the period column only where plans are kept by period
        if (!services::ShowZkPlanPeriodControls(nullptr, nullptr, 0))
            if (const int c = ui::FindColumnIndexByFieldName(*View, QStringLiteral("Period")); c >= 0)
                ui::SetColumnAvailable(*View, c, false, true);
        View->Loaded();
    }
    return true;
}

// Every refresh goes through here, so the count and the buttons that need a row always match what
// was just read; a data set that is not open counts as 0 records.
void TzkPlanSpisFrm::Load()
{
    services::THourGlass hg;
    services::RefreshDataSet(CDS, true, 0, true, 0);
    StatusCountPanel->setText(QStringLiteral(" Записей: ") + QString::number(CDS->Active() ? CDS->RecordCount() : 0));
    const bool any = CDS->Active() && !CDS->IsEmpty();
    ChooseBtn->setEnabled(ForChoose && any);
    CardBtn->setEnabled(any);
}

// Viewing needs a current row and adding needs the right already reflected in AddBtn. The reload
// follows even when the card refused to open.
void TzkPlanSpisFrm::OpenCard(int AMode)
{
    if (AMode == 1 && (!CDS->Active() || CDS->IsEmpty()))
        return;
    if (AMode == 3 && !AddBtn->isEnabled())
        return;
    {
        // The inner block destroys the card before Load refreshes the data set the card was
        // working with.
        TzkPlanCardFrm card(this);
        if (card.Init(CDS, AMode))
            card.ShowModal();
    }
    Load();
}

void TzkPlanSpisFrm::ChooseBtnClick()
{
    if (!CDS->Active() || CDS->IsEmpty())
        return;
    // The row is copied to the shared record first and Choose is raised after it, so the flag
    // never stands for a record not yet filled. Closing the window any other way does not raise it
    // here.
    services::FillSprCommonRecord(CDS, services::SprChoice());
    services::SprChoice().Choose = true;
    close();
}

} // namespace ormel::client::details
