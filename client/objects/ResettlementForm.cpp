/*
 * Shows one house's residents and flats as a grouped grid with footer sums, and turns the current
 * row into a new contract card or into cards of the people and flats behind it. Init takes the
 * card's dataset, clones a rows dataset once and hands over to ReadRows, which opens it by house
 * ID and sets up the grid on the first pass. The buttons, the contract menu and double clicks then
 * work on the current row of FRows through HasRows, IntAt and TextAt. CreateContract drives a set
 * of callbacks in a fixed order: Open, Detail to fill subjects and objects, ShowModal, Close.
 * After that the rows are read again, so the grid and the contract button follow the new state.
 */
#include "client/objects/ResettlementForm.h"

#include "client/objects/ResettlementCellDetailForm.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/ListDecl.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/exports/Exports.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ReestrPages.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/Dialogs.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelGridCellDelegate.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <map>

namespace ormel::client::objects {

ORMEL_REGISTER_DETAIL_FORM(TResettlementFrm);

namespace {

const QString kAlias = QStringLiteral("Resettlement");
// The one register this form belongs to: FormAvailable tests the card against it, and the export
// and the change of residents pass it on.
constexpr int kHouseReestr = 61;

// Fields shown with two fixed decimals. ReadRows looks each one up with FindField, so a name the
// dataset lacks is skipped without an error.
const char* const kMoney[] = {
    "Obl", "Gorod", "OblSNIP", "GorodSNIP", "TotalToSNIP", "GorodDop", "OccupiedSSum", "FondSum", "GrantedSSum", "AdditionalSum"};
const char* const kAreas[] = {"LS", "S", "SNIP", "DifferenceSNIP", "GrantedS", "OneSMHCost"};
// Columns that get a sum in the summaries. The names repeat those in kMoney and kAreas, so a new
// numeric column has to be entered in both places to be formatted and summed.
const char* const kSummed[] = {"LS", "S", "SNIP", "DifferenceSNIP", "Obl", "Gorod", "OblSNIP", "GorodSNIP", "TotalToSNIP",
    "GorodDop", "GrantedS", "OccupiedSSum", "FondSum", "GrantedSSum", "AdditionalSum", "OneSMHCost"};

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. OwnerTypeName is declared here although ReadRows hides it, because it is the column the
// rows are grouped by.
const forms::TListDecl& GridDecl()
{
    static const forms::TListDecl d {.StorageName = QStringLiteral("Мастер расселения жилого дома"),
        .Columns = {{"OwnerTypeName", QStringLiteral("Тип проживающих"), 14},
            {"IsRelocated", QStringLiteral("Переселены"), 6, true}, {"OwnerNameList", QStringLiteral("Проживающие"), 30},
            {"FamilyComposition", QStringLiteral("Состав семьи"), 8}, {"Kv", QStringLiteral("Квартира"), 14},
            {"RoomsCount", QStringLiteral("Кол-во комнат"), 8}, {"LS", QStringLiteral("Жилая площадь"), 10},
            {"S", QStringLiteral("Общая площадь"), 10}, {"SNIP", QStringLiteral("СНиП"), 10},
            {"DifferenceSNIP", QStringLiteral("Разница до СНиП"), 10}, {"Obl", QStringLiteral("Область"), 12},
            {"Gorod", QStringLiteral("Город"), 12}, {"OblSNIP", QStringLiteral("Область/СНиП"), 12},
            {"GorodSNIP", QStringLiteral("Город/СНиП"), 12}, {"TotalToSNIP", QStringLiteral("Всего до СНиП"), 12},
            {"GorodDop", QStringLiteral("Город доп."), 12}, {"GrantedS", QStringLiteral("Предоставленная площадь"), 10},
            {"OccupiedSSum", QStringLiteral("Средства на занимаемую площадь"), 14}, {"FondSum", QStringLiteral("Фонд"), 12},
            {"GrantedSSum", QStringLiteral("Средства на предоставленную площадь"), 14},
            {"AdditionalSum", QStringLiteral("Дополнительные средства"), 14},
            {"OneSMHCost", QStringLiteral("Стоимость одного квадратного метра жилья"), 12},
            {"Arenda_ID", QStringLiteral("Код договора"), 8}, {"TransferGNGTypeName", QStringLiteral("Тип объекта"), 14}}};
    return d;
}

// Relocated rows bold, rows moved to the non-residential fund silver, group rows bold and underlined.
class TResettlementDelegate : public ui::TOrmelGridCellDelegate {
public:
    TResettlementDelegate(ui::TOrmelGridDBTableView& AView)
        : TOrmelGridCellDelegate(&AView)
        , FView(AView)
    {
    }
    // A data cell is first offered to DrawPlusCellAsIcon with a styled copy of the option. If that
    // declines, the base class paints from the option as the view passed it, not from the copy.
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override
    {
        if (!FView.DataController().IsGroupRow(AIndex)) {
            QStyleOptionViewItem o = AOption;
            initStyleOption(&o, AIndex);
            if (services::DrawPlusCellAsIcon(APainter, o, AIndex))
                return;
        }
        TOrmelGridCellDelegate::paint(APainter, AOption, AIndex);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override
    {
        TOrmelGridCellDelegate::initStyleOption(AOption, AIndex);
        // Group rows leave here, before the field lookups below, which are meant for data rows.
        if (FView.DataController().IsGroupRow(AIndex)) {
            AOption->font.setBold(true);
            AOption->font.setUnderline(true);
            return;
        }
        if (Value(AIndex, "IsRelocated") == QLatin1String("Y"))
            AOption->font.setBold(true);
        if (Value(AIndex, "TransferGNGType") == QLatin1String("1"))
            AOption->palette.setColor(QPalette::Text, QColor(Qt::gray));
    }

private:
    // Reads another column of the same row, so every cell of a row gets the same style whichever
    // column is being painted. A field the model does not hold gives an empty string, which
    // matches neither test and leaves the row plain.
    QString Value(const QModelIndex& AIndex, const char* AField) const
    {
        const int col = const_cast<ui::TOrmelGridDBTableView&>(FView).Model().ColumnOfField(QString::fromLatin1(AField));
        if (col < 0)
            return QString();
        return AIndex.siblingAtColumn(col).data(ui::TDataSetModel::ValueRole).toString();
    }
    ui::TOrmelGridDBTableView& FView;
};

// Turns a comma-separated text into IDs in the order of first appearance. Empty parts, parts that
// are not an int and repeats are dropped: "12,,7,x,12" gives 12, 7. The order matters to
// FillSubjects, which treats the first resident differently.
QList<int> IDsOf(const QString& ANormalized)
{
    QList<int> ids;
    for (const QString& part : ANormalized.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.toInt(&ok);
        if (ok && !ids.contains(id))
            ids << id;
    }
    return ids;
}

// The IDs as a list the server reads: numbers only, whatever the row's text held.
QString InList(const QList<int>& AIDs)
{
    // An empty list gives an empty string, and "in ()" is not valid SQL, so callers make sure
    // there is at least one ID before they build a query.
    QStringList s;
    for (int id : AIDs)
        s << QString::number(id);
    return s.join(QLatin1Char(','));
}

// Up to 12 significant digits without trailing zeros, so a share of 1 reads "1" and not "1.00",
// while 0.25 stays "0.25".
QString ShareText(double AValue)
{
    return QString::number(AValue, 'g', 12);
}

// Writes a field only if the dataset has it. A missing or mistyped name is passed over silently,
// so a value that does not arrive in the card is worth checking here first.
void Put(db::TDataSet& ADataSet, const char* AField, const Variant& AValue)
{
    if (db::TField* f = ADataSet.FindField(QString::fromLatin1(AField)))
        f->SetValue(AValue);
}

} // namespace

// Builds the button panel and the grid but reads nothing; rows appear only after Init. FDS has no
// parent, so the destructor has to delete it.
TResettlementFrm::TResettlementFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("ResettlementFrm"));
    setWindowTitle(QStringLiteral("Мастер переселения жилого дома"));
    FDS = new db::TDataSource;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    BtnPanel = new QWidget(this);
    BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
    auto* bl = new QHBoxLayout(BtnPanel);
    bl->setContentsMargins(2, 2, 2, 2);
    // The handler is passed as a member pointer and called on this. The connection uses this as
    // its context object, so it ends together with the form.
    const auto button = [&](const char* AName, const QString& ACaption, void (TResettlementFrm::*AClick)()) {
        auto* b = new QPushButton(ACaption, BtnPanel);
        b->setObjectName(QString::fromLatin1(AName));
        QObject::connect(b, &QPushButton::clicked, this, [this, AClick] { (this->*AClick)(); });
        bl->addWidget(b);
        return b;
    };
    RefreshBtn = button("RefreshBtn", QStringLiteral("Обновить"), &TResettlementFrm::RefreshBtnClick);
    RefreshBtn->setToolTip(QStringLiteral("Обновить"));
    OwnerBtn = button("OwnerBtn", QStringLiteral("Проживающий"), &TResettlementFrm::OwnerBtnClick);
    ObjBtn = button("ObjBtn", QStringLiteral("Квартира"), &TResettlementFrm::ObjBtnClick);
    FamilyBtn = button("FamilyBtn", QStringLiteral("Семья"), &TResettlementFrm::FamilyBtnClick);
    ContractBtn = new QToolButton(BtnPanel);
    ContractBtn->setObjectName(QStringLiteral("ContractBtn"));
    ContractBtn->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ContractMenu = new QMenu(ContractBtn);
    // Menu items go straight to CreateContract with their own kind, while a click on the button
    // itself goes through ContractBtnClick, which picks a default kind or opens the existing
    // contract.
    const auto item = [&](const QString& ACaption, int AKind) {
        QAction* a = ContractMenu->addAction(ACaption);
        QObject::connect(a, &QAction::triggered, this, [this, AKind] { CreateContract(AKind); });
        return a;
    };
    MenaItem = item(QStringLiteral("Мена"), kMena);
    PurchaseItem = item(QStringLiteral("Покупка"), kPurchase);
    SocialItem = item(QStringLiteral("Социальный найм"), kSocial);
    SpecialItem = item(QStringLiteral("Специальный найм"), kSpecial);
    GiftItem = item(QStringLiteral("Дарение"), kGift);
    QObject::connect(ContractBtn, &QToolButton::clicked, this, [this] { ContractBtnClick(); });
    bl->addWidget(ContractBtn);
    ChangeOwnerBtn = button("ChangeOwnerBtn", QStringLiteral("Сменить проживающего"), &TResettlementFrm::ChangeOwnerBtnClick);
    ExportBtn = button("ExportBtn", QStringLiteral("Экспорт"), &TResettlementFrm::ExportBtnClick);
    ExportBtn->setToolTip(QStringLiteral("Экспорт (Ctrl+E)"));
    ExportBtn->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    bl->addStretch(1);
    root->addWidget(BtnPanel);

    Grid = new ui::TOrmelGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    GridView = Grid->ActiveView();
    GridView->setObjectName(QStringLiteral("GridView"));
    GridView->FooterVisible = true;
    // a house has a few dozen groups: all are read, so the footer's sums need no question
    GridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridView->setItemDelegate(new TResettlementDelegate(*GridView));
    // Passes on the field name behind the cell, not the column number, so moving or hiding columns
    // does not change what a double click does.
    QObject::connect(GridView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& AIndex) {
        if (!AIndex.isValid() || GridView->DataController().IsGroupRow(AIndex))
            return;
        CellAction(AIndex.data(ui::TDataSetModel::FieldNameRole).toString());
    });
    root->addWidget(Grid, 1);
    ContractBtn->setText(QStringLiteral("Создать договор"));

    // Without services the type IDs keep their initial values and the menu keeps its built-in
    // captions. A MenaSpArTypeID of 0 later makes CreateContract refuse the two hire kinds.
    if (services::HasServices()) {
        MenaSpArTypeID = services::SprIDByWorkName(QStringLiteral("SpArType"), QStringLiteral("Mena"));
        SpOwnerTypeID = services::SprIDByWorkName(QStringLiteral("SpOwnerType"), QStringLiteral("Owner"));
        SpNanimatelTypeID = services::SprIDByWorkName(QStringLiteral("SpOwnerType"), QStringLiteral("Nanimatel"));
        // the contract kinds' own menu names, where the reference book gives one
        const std::pair<QAction*, int> named[]
            = {{MenaItem, kMena}, {PurchaseItem, kPurchase}, {SocialItem, kSocial}, {SpecialItem, kSpecial}};
        // Each caption has its own try, so a failed lookup leaves that item's built-in text and
        // the loop goes on to the next. GiftItem is not in the list and keeps the caption given
        // above.
        for (const auto& [action, kind] : named)
            try {
                const QString name
                    = services::SprValue(QStringLiteral("SpArDogType"), kind, QStringLiteral("MenuName")).AsString().trimmed();
                if (!name.isEmpty())
                    action->setText(name);
            } catch (const std::exception&) {
            }
    }
    // Kept as a replaceable factory: CreateContract calls it anew for each contract, so one run
    // never works on the window or dataset of another.
    MakeContractBlock = [this] { return DefaultContractBlock(); };
    EnableButtons();
    Loaded();
}

// The grid is a child widget and is destroyed by the base class only after the members, FRows
// among them, are gone. Detaching the grid and the data source here keeps them from holding a
// pointer to a destroyed dataset.
TResettlementFrm::~TResettlementFrm()
{
    if (FRows && services::HasServices())
        services::Services().Windows().RegisterForm(*FRows, nullptr);
    GridView->SetDataSet(nullptr);
    FDS->SetDataSet(nullptr);
    delete FDS;
}

// Restricts this form's own alias only: any other alias passes, and for "Resettlement" the card's
// dataset must resolve to the house register.
bool TResettlementFrm::FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (AAlias != kAlias)
        return true;
    return services::GetDataSetReestrID(ACard.CDS, ACard.OrmelProperties().Reestr()) == kHouseReestr;
}

bool TResettlementFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    return FormAvailable(ACard, AAlias) && TOrmelForm::CheckFormAvailable(ACard, AAlias);
}

void TResettlementFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (AAlias != kAlias)
        throw EOrmelError(QStringLiteral("Недопустимый псевдоним формы"));
    Init(ACard.CDS);
}

// The clone, its window registration and the data source link are made on the first call. A later
// call with another card dataset reuses them, and ReadRows reopens the rows only if the house has
// changed.
void TResettlementFrm::Init(db::TDataSet* ACDS)
{
    CDS = ACDS;
    FReestr = kHouseReestr;
    if (!FRows) {
        FRows = std::make_unique<TOrmelClientDataSet>();
        if (!services::CloneClientDataSet(
                0, &services::Services().DataSets().ClientDataSet(QStringLiteral("ResettlementCDS")), FRows.get(), true, false))
            throw EOrmelError(QStringLiteral("Ошибка создания провайдера на сервере!"));
        CDS_ = FRows.get();
        services::Services().Windows().RegisterForm(*FRows, this);
        FDS->SetDataSet(FRows.get());
    }
    ReadRows(false);
}

// Does nothing until there are both a clone and an active card dataset. AForce reopens the rows
// even for the same house, which is how the handlers pick up changes after a contract card.
void TResettlementFrm::ReadRows(bool AForce)
{
    if (!FRows || !CDS || !CDS->Active())
        return;
    const int house = CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    // Remembered before the reopen, so that the cursor can return to the same row afterwards; 0
    // stands for no row to return to.
    const int current = HasRows() ? IntAt("ID") : 0;
    services::THourGlass hourGlass;
    Grid->BeginUpdate();
    // While this is set, RefreshCommands ignores calls, so the contract button is not recomputed
    // from rows that are still being loaded.
    FReading = true;
    FRows->DisableControls();
    // Undoes the three steps above in its destructor, so controls, flag and grid updates are also
    // restored when opening the dataset throws.
    struct TRestore {
        TResettlementFrm& F;
        ~TRestore()
        {
            F.FRows->EnableControls();
            F.FReading = false;
            ui::EndGridUpdates(*F.Grid);
        }
    };
    {
        // The enclosing scope ends the batch before the grid is attached below, so the setup runs
        // with controls enabled again.
        TRestore restore {*this};
        if (AForce || !FRows->Active() || house != FHouseID) {
            services::OpenDataSetWithParam(FRows.get(), Variant(int32_t(house)), QStringLiteral("Key_ID"), true);
            // Set only after the open succeeded, so a failed read of a new house is not mistaken
            // for a finished one the next time.
            FHouseID = house;
            for (const char* name : kMoney)
                if (db::TField* f = FRows->FindField(QString::fromLatin1(name)))
                    f->SetDisplayFormat(QStringLiteral(",0.00;-,0.00"));
            for (const char* name : kAreas)
                if (db::TField* f = FRows->FindField(QString::fromLatin1(name)))
                    f->SetDisplayFormat(QStringLiteral(",0.##"));
        }
        if (current != 0)
            FRows->Locate(QStringLiteral("ID"), Variant(int32_t(current)));
    }
    // Columns, grouping, sorting and sums are set up once, when the grid first gets this dataset;
    // later reads leave the layout alone. The dataset has to be attached first, because the column
    // numbers below come from the grid's model.
    if (GridView->DataSet() != FRows.get()) {
        GridView->SetDataSet(FRows.get());
        forms::ApplyListDecl(GridDecl(), *GridView, *FRows);
        ui::TDataSetProxy& rows = GridView->DataController();
        const int group = GridView->Model().ColumnOfField(QStringLiteral("OwnerTypeName"));
        rows.SetGroupColumns({group});
        // by the kind of residents, then those not yet resettled first, then by flat
        rows.SetSortColumns(
            {{group, Qt::AscendingOrder}, {GridView->Model().ColumnOfField(QStringLiteral("IsRelocated")), Qt::AscendingOrder},
                {GridView->Model().ColumnOfField(QStringLiteral("Kv")), Qt::AscendingOrder}});
        std::vector<ui::TDataSetProxy::TSummaryItem> sums;
        // A negative column number means the model has no such field, and the sum is left out.
        for (const char* name : kSummed)
            if (const int col = GridView->Model().ColumnOfField(QString::fromLatin1(name)); col >= 0)
                sums.push_back({col, ui::TSummaryKind::skSum});
        rows.SetSummaries(std::move(sums));
        // The group rows already stand for this value, so the column itself would only repeat it.
        // It is hidden after its number has been used for grouping and sorting.
        GridView->hideColumn(group);
        services::SetupGridView(*GridView);
        GridView->Loaded();
    }
    GridView->ExpandGroups();
    // Needed explicitly: RefreshCommands was muted during the read, so nothing else has brought
    // the contract button in line with the row now current.
    AfterScroll();
    EnableButtons();
}

// The common guard of the form: true only for an open dataset with at least one row. It can be
// called before Init, when FRows is still null.
bool TResettlementFrm::HasRows() const
{
    return FRows && FRows->Active() && !FRows->IsEmpty();
}

// Gives 0 for no rows, an unknown field and NULL alike. Callers rely on this and read 0 as "none",
// for example as no contract in Arenda_ID, so a stored 0 cannot be told apart.
int TResettlementFrm::IntAt(const char* AField) const
{
    const db::TField* f = HasRows() ? FRows->FindField(QString::fromLatin1(AField)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The text counterpart of IntAt: no rows, an unknown field and NULL all give an empty string,
// which IDsOf turns into an empty list.
QString TResettlementFrm::TextAt(const char* AField) const
{
    const db::TField* f = HasRows() ? FRows->FindField(QString::fromLatin1(AField)) : nullptr;
    return f && !f->IsNull() ? f->AsString() : QString();
}

// The refresh button is left out on purpose of the list, since it must stay usable when the house
// has no rows yet.
void TResettlementFrm::EnableButtons()
{
    const bool rows = HasRows();
    for (QWidget* w : {static_cast<QWidget*>(ContractBtn), static_cast<QWidget*>(OwnerBtn), static_cast<QWidget*>(ObjBtn),
             static_cast<QWidget*>(FamilyBtn), static_cast<QWidget*>(ExportBtn), static_cast<QWidget*>(ChangeOwnerBtn)})
        w->setEnabled(rows);
}

// The field name is ignored: whatever changed, the contract button is recomputed from the whole
// current row.
void TResettlementFrm::RefreshCommands(const QString&)
{
    if (!FReading)
        AfterScroll();
}

// Fits the contract button to the current row. With a contract it opens that contract and has no
// menu; without one it offers the menu of kinds. With no rows the menu is detached too.
void TResettlementFrm::AfterScroll()
{
    const bool contract = IntAt("Arenda_ID") != 0;
    ContractBtn->setText(contract ? QStringLiteral("Открыть договор") : QStringLiteral("Создать договор"));
    ContractBtn->setMenu(contract || !HasRows() ? nullptr : ContractMenu);
    ContractBtn->setPopupMode(contract ? QToolButton::DelayedPopup : QToolButton::MenuButtonPopup);
    // Type 1 gets exchange, purchase and gift; any other value gets the two hire kinds. A row with
    // OwnerType 2 therefore shows only social and special hire. The default in ContractBtnClick
    // follows the same split and should change together with it.
    const bool owners = IntAt("OwnerType") == 1;
    for (QAction* a : {MenaItem, PurchaseItem, GiftItem}) {
        a->setVisible(owners);
        a->setEnabled(owners);
    }
    for (QAction* a : {SocialItem, SpecialItem}) {
        a->setVisible(!owners);
        a->setEnabled(!owners);
    }
}

void TResettlementFrm::RefreshBtnClick()
{
    ReadRows(true);
}

// A row with a contract opens its card and is then read again, since the caption and menu depend
// on Arenda_ID. A row without one starts an exchange for OwnerType 1 and a social hire otherwise.
void TResettlementFrm::ContractBtnClick()
{
    if (!HasRows())
        return;
    if (const int contract = IntAt("Arenda_ID")) {
        services::ShowObjectCard(contract, 0, 1);
        ReadRows(true);
        return;
    }
    CreateContract(IntAt("OwnerType") == 1 ? kMena : kSocial);
}

// Removes spaces, makes semicolons commas and cuts one comma from each end: "; 12; 7;" becomes
// "12,7". Doubled commas inside stay, and IDsOf skips the empty parts they produce.
QString TResettlementFrm::NormalizeIDList(const QString& AList)
{
    QString s = AList;
    s.remove(QLatin1Char(' '));
    s.replace(QLatin1Char(';'), QLatin1Char(','));
    if (s.startsWith(QLatin1Char(',')))
        s.remove(0, 1);
    if (s.endsWith(QLatin1Char(',')))
        s.chop(1);
    return s;
}

// Returns true only when the shares add up to more than one; it then fills AWarning and sets every
// share to 0/1. Otherwise the residents stay untouched and the warning is empty. 1/2 + 1/2 + 1/3
// gives about 1.33 and triggers it, while 1/2 + 1/2 does not.
bool TResettlementFrm::CheckShares(std::vector<TResettlementResident>& AResidents, QString& AWarning)
{
    AWarning.clear();
    double sum = 0;
    // A zero denominator counts as a share of 0, both here and in the percentages below, which
    // avoids the division.
    for (const TResettlementResident& r : AResidents)
        sum += r.DoljaDown != 0 ? r.DoljaUp / r.DoljaDown : 0;
    // The tolerance absorbs rounding in stored fractions: a sum of 1.000005 still passes, while
    // 1.00002 is reported.
    if (sum - 1 <= 0.00001)
        return false;
    AWarning = QStringLiteral("Суммарная доля проживающих превышает 100%!\r\n");
    for (const TResettlementResident& r : AResidents) {
        const double percent = r.DoljaDown != 0 ? r.DoljaUp / r.DoljaDown * 100 : 0;
        AWarning += r.Name + QStringLiteral(" - ") + ShareText(r.DoljaUp) + QLatin1Char('/') + ShareText(r.DoljaDown)
            + QStringLiteral(" (") + QString::number(percent, 'f', 2) + QStringLiteral("%)\r\n");
    }
    AWarning += QStringLiteral("\r\nСубъекты в договоре будут указаны с долей 0/1.");
    // Comes after the text is built, because the warning lists the shares as they were before the
    // reset.
    for (TResettlementResident& r : AResidents) {
        r.DoljaUp = 0;
        r.DoljaDown = 1;
    }
    return true;
}

// Joins two queries in memory: the people by ID, and their shares in the row's objects. No
// residents gives an empty result without a query; no objects only skips the shares.
std::vector<TResettlementResident> TResettlementFrm::ReadResidents() const
{
    std::vector<TResettlementResident> residents;
    const QList<int> subjects = IDsOf(NormalizeIDList(TextAt("OwnerIDList")));
    const QList<int> objects = IDsOf(NormalizeIDList(TextAt("ObjIDList")));
    if (subjects.isEmpty())
        return residents;
    // The row's own type code is translated to the reference book ID that the Owners rows carry,
    // so shares held in the other capacity are not picked up.
    const int ownerType = IntAt("OwnerType") == 1 ? SpOwnerTypeID : SpNanimatelTypeID;
    services::THourGlass hourGlass;
    {
        auto people = services::CreateTempDataSet(
            QStringLiteral("select u.ID, u.Name, u.FullName, u.INN, u.IsSMBusiness from UrFiz u where u.ID in (%1) order by u.ID")
                .arg(InList(subjects)));
        // each resident's latest right-holder row on the group's objects
        std::map<int, std::pair<double, double>> shares;
        if (!objects.isEmpty()) {
            // Passing true leaves the dataset to be opened by hand, which is needed here because
            // OwnerType must be set before Open.
            auto rows = services::CreateTempDataSet(
                QStringLiteral("select o.SpOwner_ID, o.Dolja_Up, o.Dolja_Down from Owners o where o.Key_ID in (%1)"
                               " and o.SpOwner_ID in (%2) and o.SpOwnerType_ID = :OwnerType and coalesce(o.IsDel, 'N') <> 'Y'"
                               " order by o.SpOwner_ID, o.BegDat, o.ID")
                    .arg(InList(objects), InList(subjects)),
                true);
            rows->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("OwnerType")).SetValue(Variant(int32_t(ownerType)));
            rows->Open();
            // Rows come sorted by start date within each resident and each one overwrites the
            // last, so the latest wins: 1/2 from 2010 followed by 1/4 from 2015 leaves 1/4. Shares
            // in several objects are not added up; one pair per resident remains.
            for (rows->First(); !rows->Eof(); rows->Next()) {
                const db::TField& up = rows->FieldByName(QStringLiteral("Dolja_Up"));
                const db::TField& down = rows->FieldByName(QStringLiteral("Dolja_Down"));
                // A share with a missing part or a zero denominator is taken as the whole, 1/1, so
                // later divisions have a usable denominator.
                shares[rows->FieldByName(QStringLiteral("SpOwner_ID")).AsInteger()]
                    = up.IsNull() || down.IsNull() || down.AsFloat() == 0 ? std::pair {1.0, 1.0}
                                                                          : std::pair {up.AsFloat(), down.AsFloat()};
            }
        }
        // in the row's order of the residents
        for (int id : subjects) {
            // The query is sorted by ID, so each person is located in turn to keep the row's
            // order. An ID with no UrFiz record is left out.
            if (!people->Locate(QStringLiteral("ID"), Variant(int32_t(id))))
                continue;
            TResettlementResident r;
            r.ID = id;
            r.Name = people->FieldByName(QStringLiteral("Name")).AsString();
            r.FullName = people->FieldByName(QStringLiteral("FullName")).AsString();
            r.INN = people->FieldByName(QStringLiteral("INN")).AsString();
            r.IsSMBusiness = people->FieldByName(QStringLiteral("IsSMBusiness")).AsString();
            // A resident without a matching Owners row keeps the share the struct starts with.
            if (const auto s = shares.find(id); s != shares.end()) {
                r.DoljaUp = s->second.first;
                r.DoljaDown = s->second.second;
            }
            residents.push_back(r);
        }
    }
    return residents;
}

TResettlementFrm::TContractBlock TResettlementFrm::DefaultContractBlock()
{
    // the contract block of the property contracts over an empty copy of the contracts of the kind
    struct TState {
        // Declared before Window because members are destroyed in reverse: even if Close is never
        // called, the window goes before the dataset it was given.
        std::unique_ptr<TOrmelClientDataSet> Contracts;
        std::unique_ptr<services::IServiceWindow> Window;
    };
    // Shared by the Open, ShowModal and Close callbacks, which outlive this function; the state
    // lives until the last of them is dropped.
    auto state = std::make_shared<TState>();
    TContractBlock b;
    // May return false with Contracts or Window already created, so the caller has to call Close
    // after a failed Open as well.
    b.Open = [state](int AKind) {
        state->Contracts = std::make_unique<TOrmelClientDataSet>();
        if (!services::CloneClientDataSet(0, &services::Services().DataSets().ClientDataSet(QStringLiteral("ArendaCDS")),
                state->Contracts.get(), true, false))
            return false;
        QString text;
        // The condition "1=0" matches no record, so the card starts over an empty set whatever
        // contracts of this kind exist.
        if (!services::ApplyRegisterFilter(AKind, state->Contracts.get(), QStringLiteral("1=0"), text))
            return false;
        services::TReestrMenuItem item;
        services::GetReestrItemByReestrID(AKind, QString(), item);
        state->Window = services::CreateServiceWindow(QStringLiteral("TArendaCardFrm"), QStringLiteral("FirstInit"));
        // A new contract over an open premises card takes that object; the house itself is no object of its
        // residents' contract (the flats are added afterwards), so the house card is out of sight meanwhile.
        auto& windows = services::Services().Windows();
        const QString current = QStringLiteral("Tek_AppartCardFrm");
        datasets::IOwningWindow* house = windows.Find(current);
        if (house)
            windows.Unregister(current, house);
        // Puts the house card back on every way out, including a false result or an exception from
        // InitServiceWindow. Otherwise the house card would stay unregistered after a failed
        // start.
        const auto back = qScopeGuard([&] {
            if (house)
                windows.Register(current, house);
        });
        // If no menu item was found for the register, its ID is 0 and minus the kind is passed as
        // RM instead.
        return services::InitServiceWindow(*state->Window, QStringLiteral("TArendaCardFrm"), QStringLiteral("FirstInit"),
            {{"OutCDS", state->Contracts.get()}, {"RM", item.ID != 0 ? item.ID : -AKind}, {"FormMode", 3}, {"CanEditCard", true},
                {"BuildCDS", nullptr}});
    };
    // Looks up the open lease card on each call instead of keeping a pointer. "Arenda" means the
    // card's main dataset, other names its details; without an open card the result is null, which
    // CreateContract checks before filling anything.
    b.Detail = [](const QString& AName) -> db::TDataSet* {
        services::ILeaseCard* card = services::OpenCards().ArCard;
        if (!card)
            return nullptr;
        if (AName == QLatin1String("Arenda"))
            return card->CDS();
        return card->Detail(AName);
    };
    b.AddObjectShare = [](db::TDataSet& AObjects) {
        if (services::ILeaseCard* card = services::OpenCards().ArCard)
            card->AddDefaultObjectShare(AObjects);
    };
    b.ShowModal = [state] {
        if (state->Window)
            state->Window->ShowModal();
    };
    // The window is released before the dataset it was given. Resetting an empty pointer does
    // nothing, so this also works after an Open that stopped halfway.
    b.Close = [state] {
        state->Window.reset();
        state->Contracts.reset();
    };
    return b;
}

// Returns true if a card was opened, filled as far as its datasets allowed, and its modal window
// closed; this says nothing about whether the contract was saved. It is false when there are no
// objects, when the user chose otherwise or when Open failed.
bool TResettlementFrm::CreateContract(int AKind)
{
    if (!HasRows())
        return false;
    const QString objIDs = NormalizeIDList(TextAt("ObjIDList"));
    const QList<int> objects = IDsOf(objIDs);
    if (objects.isEmpty())
        return false;
    // exchange contracts that already give these objects
    auto found = services::CreateTempDataSet(
        QStringLiteral("select distinct a.ID, coalesce(a.DogNum, '') || ' от ' || coalesce(to_char(a.DogDat, 'DD.MM.YYYY'), '')"
                       " as DogStr, t.Name as DogType from Arenda a join ArObj x on x.Arenda_ID = a.ID"
                       " left join SpArDogType t on t.ID = a.SpArDogType_ID"
                       " where x.Obj_ID in (%1) and x.FromTo = true and coalesce(x.IsDel, 'N') <> 'Y'"
                       " and (a.SpArDogType_ID = 183 or (a.SpArDogType_ID in (161, 159) and a.SpArType_ID = :Mena))"
                       " order by a.ID")
            .arg(InList(objects)),
        true);
    found->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("Mena")).SetValue(Variant(int32_t(MenaSpArTypeID)));
    found->Open();
    // With several contracts found, the question is whether to create another: anything but the
    // first button stops here, and the first goes on to a new card.
    if (found->RecordCount() > 1) {
        QStringList lines {QStringLiteral("Номер и дата договора\tВид договора\tКод договора")};
        for (found->First(); !found->Eof(); found->Next())
            lines << found->FieldByName(QStringLiteral("DogStr")).AsString() + QLatin1Char('\t')
                    + found->FieldByName(QStringLiteral("DogType")).AsString() + QLatin1Char('\t')
                    + found->FieldByName(QStringLiteral("ID")).AsString();
        // the contracts found, listed under the question
        const int answer = services::AskButtons(
            QStringLiteral("На данный объект обнаружены договоры мены!\r\n\r\nСоздать новую карточку договора?\r\n\r\n")
                + lines.join(QStringLiteral("\r\n")),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2);
        if (answer != 1) {
            ReadRows(true);
            return false;
        }
    } else if (found->RecordCount() == 1) {
        // With exactly one, the question is the other way round: the first button opens the
        // existing contract and ends, while any other answer falls through to creating a new one.
        found->First();
        if (services::AskButtons(QStringLiteral("На данный объект обнаружен договор мены!\r\rОткрыть имеющийся договор?"),
                ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1)
            == 1) {
            services::ShowObjectCard(found->FieldByName(QStringLiteral("ID")).AsInteger(), 0, 1);
            ReadRows(true);
            return false;
        }
    }
    // Both hire kinds are stored with the exchange type in SpArType_ID below, so without its ID
    // the contract could not be filled in. The check comes before any window is created.
    if ((AKind == kSocial || AKind == kSpecial) && MenaSpArTypeID == 0) {
        services::ShowWarning(QStringLiteral("Не определен тип договора \"Мена\" (рабочее наименование \"Mena\")!"));
        return false;
    }
    TContractBlock block = MakeContractBlock();
    if (!block.Open(AKind)) {
        block.Close();
        return false;
    }
    bool prepared = false;
    try {
        db::TDataSet* contract = block.Detail(QStringLiteral("Arenda"));
        if (contract && (AKind == kSocial || AKind == kSpecial)) {
            // The record must be in an edit or insert state before Put can set a field; a new card
            // may already be there, and then Edit is not called again.
            if (contract->State() != db::dsEdit && contract->State() != db::dsInsert)
                contract->Edit();
            Put(*contract, "SpArType_ID", Variant(int32_t(MenaSpArTypeID)));
        }
        if (contract) {
            // Subjects are added only if the row names residents, objects regardless of that. A
            // detail the card does not provide is skipped.
            if (!TextAt("OwnerIDList").trimmed().isEmpty())
                if (db::TDataSet* subjects = block.Detail(QStringLiteral("ArSubj")))
                    FillSubjects(*subjects, *contract, IntAt("OwnerType"));
            if (db::TDataSet* objectRows = block.Detail(QStringLiteral("ArObj")))
                FillObjects(*objectRows, *contract, objIDs, block.AddObjectShare);
        }
        prepared = true;
        block.ShowModal();
    } catch (...) {
        // The same cleanup as on the normal path, done before the error goes on to the caller, so
        // a failed filling leaves neither the window nor stale rows behind.
        block.Close();
        ReadRows(true);
        throw;
    }
    block.Close();
    ReadRows(true);
    return prepared;
}

void TResettlementFrm::FillSubjects(db::TDataSet& ASubjects, const db::TDataSet& AContract, int)
{
    // Shares are checked before the first record is appended, because an excess changes all of
    // them to 0/1, and that is what must reach the contract.
    std::vector<TResettlementResident> residents = ReadResidents();
    QString warning;
    if (CheckShares(residents, warning))
        services::ShowWarning(warning);
    bool first = true;
    for (const TResettlementResident& r : residents) {
        // The ID is fetched before Append, so a failed generator ends the loop without a
        // half-filled record. Subjects already posted stay in the dataset.
        const int id = services::GetGenValue(QStringLiteral("ArSubj"), true);
        if (id == 0)
            return;
        ASubjects.Append();
        Put(ASubjects, "ID", Variant(int32_t(id)));
        Put(ASubjects, "Key_ID", AContract.FieldByName(QStringLiteral("ID")).Value());
        Put(ASubjects, "Arenda_ID", AContract.FieldByName(QStringLiteral("ID")).Value());
        // The first resident in the row's list gets 1 and the others 11: for "12,7", resident 12
        // gets 1 and resident 7 gets 11. The flag is cleared only after Post.
        Put(ASubjects, "SpSubjType_ID", Variant(int32_t(first ? 1 : 11)));
        Put(ASubjects, "Subj_ID", Variant(int32_t(r.ID)));
        // The short name stands in when the full one is empty, and an empty small-business mark
        // becomes "N".
        Put(ASubjects, "ArName", Variant(r.FullName.isEmpty() ? r.Name : r.FullName));
        Put(ASubjects, "INN", Variant(r.INN));
        Put(ASubjects, "IsSMBusiness", Variant(r.IsSMBusiness.isEmpty() ? QStringLiteral("N") : r.IsSMBusiness));
        Put(ASubjects, "Dolja_Up", Variant(r.DoljaUp));
        Put(ASubjects, "Dolja_Down", Variant(r.DoljaDown));
        ASubjects.Post();
        first = false;
    }
}

void TResettlementFrm::FillObjects(db::TDataSet& AObjects, const db::TDataSet& AContract, const QString& AObjIDs,
    const std::function<void(db::TDataSet&)>& AAddShare)
{
    auto objects = services::CreateTempDataSet(
        QStringLiteral("select a.ID, a.Main_ID, a.Parent_ID, a.SpState_ID from Appart a where a.ID in (%1) order by a.ID")
            .arg(InList(IDsOf(AObjIDs))));
    // One contract object per flat found, in ID order. As with the subjects, the ID is taken
    // before Append, and a 0 stops the loop but keeps the rows already posted.
    for (objects->First(); !objects->Eof(); objects->Next()) {
        const int id = services::GetGenValue(QStringLiteral("ArObj"), true);
        if (id == 0)
            return;
        const int obj = objects->FieldByName(QStringLiteral("ID")).AsInteger();
        AObjects.Append();
        Put(AObjects, "ID", Variant(int32_t(id)));
        Put(AObjects, "Key_ID", AContract.FieldByName(QStringLiteral("ID")).Value());
        Put(AObjects, "Arenda_ID", AContract.FieldByName(QStringLiteral("ID")).Value());
        // the flats the residents give up
        Put(AObjects, "FromTo", Variant(true));
        // Decided by how many rows the dataset holds at this point, not by a loop counter, so rows
        // present beforehand count too.
        Put(AObjects, "IsOsn", Variant(AObjects.RecordCount() <= 1 ? QStringLiteral("Y") : QStringLiteral("N")));
        Put(AObjects, "Obj_ID", Variant(int32_t(obj)));
        Put(AObjects, "Main_ID", objects->FieldByName(QStringLiteral("Main_ID")).Value());
        Put(AObjects, "Parent_ID", objects->FieldByName(QStringLiteral("Parent_ID")).Value());
        // The cadastral number and area are extras: if the object is not found they stay unset,
        // and each is written in its own try, so a failure of one does not lose the other or the
        // object.
        if (services::FindObjByID(obj)) {
            const services::tSprCommonRecord& c = services::SprChoice();
            const std::pair<const char*, Variant> shown[] = {{"FullKNum", c.FullKNum}, {"S", c.TotalS}};
            for (const auto& [name, value] : shown)
                try {
                    Put(AObjects, name, value);
                } catch (const std::exception&) {
                }
        }
        Put(AObjects, "SpState_ID", objects->FieldByName(QStringLiteral("SpState_ID")).Value());
        Put(AObjects, "Dolja_Up", Variant(int32_t(1)));
        Put(AObjects, "Dolja_Down", Variant(int32_t(1)));
        AObjects.Post();
        // Called after Post, so the share is added for an object row that is already stored. The
        // callback may be empty, and then no share is added.
        if (AAddShare)
            AAddShare(AObjects);
    }
}

// Dispatches a double click by field name. For residents and flats, one ID opens the card
// directly, several open a choice window and none does nothing. Other columns are ignored, apart
// from the contract code.
void TResettlementFrm::CellAction(const QString& AFieldName)
{
    if (!HasRows())
        return;
    const bool owners = AFieldName == QLatin1String("OwnerNameList");
    const bool family = AFieldName == QLatin1String("FamilyComposition");
    if (owners || family) {
        const QList<int> ids = IDsOf(NormalizeIDList(TextAt("OwnerIDList")));
        if (ids.size() == 1) {
            if (owners)
                services::ShowObjectCard(ids.first(), 0, 1);
            else
                services::ShowUrFizFamily(ids.first(), 1);
        } else if (ids.size() > 1) {
            // Returns ID, Name and SpReestr_ID, the same three columns as the flats query below,
            // so one detail form can show either list.
            auto people = services::CreateTempDataSet(QStringLiteral(
                "select u.ID, u.FullName as Name, u.SpReestr_ID from UrFiz u where u.ID in (%1) order by u.FullName")
                                                          .arg(InList(ids)));
            // Declared after the dataset it shows, so the window is destroyed first and never
            // outlives its rows.
            TResettlementCellDetailFrm window(this);
            window.Init(
                people.get(), owners ? QStringLiteral("OWNER") : QStringLiteral("FAMILY"), TextAt("OwnerNameList"), TextAt("Kv"));
            window.ShowModal();
        }
        return;
    }
    if (AFieldName == QLatin1String("Kv")) {
        const QList<int> ids = IDsOf(NormalizeIDList(TextAt("ObjIDList")));
        if (ids.size() == 1)
            services::ShowObjectCard(ids.first(), 0, 1);
        else if (ids.size() > 1) {
            // Builds the caption from flat and room: flat 12 with room 3 reads "12  ком. 3", and
            // without a room just "12". The left join keeps flats that have no matching address;
            // their caption is empty.
            auto flats = services::CreateTempDataSet(
                QStringLiteral("select a.ID, coalesce(d.Kv, '') || case when coalesce(d.Room, '') <> '' then '  ком. ' || d.Room"
                               " else '' end as Name, a.SpReestr_ID from Appart a left join Adr d on d.Key_ID = a.ID"
                               " and d.SpAdrType_ID = 0 and coalesce(d.IsDel, 'N') <> 'Y' where a.ID in (%1) order by a.ID")
                    .arg(InList(ids)));
            TResettlementCellDetailFrm window(this);
            window.Init(flats.get(), QStringLiteral("OBJ"), TextAt("OwnerNameList"), TextAt("Kv"));
            window.ShowModal();
        }
        return;
    }
    // The only branch that reads the rows again, since the contract shown there also drives the
    // contract button.
    if (AFieldName == QLatin1String("Arenda_ID")) {
        if (const int contract = IntAt("Arenda_ID")) {
            services::ShowObjectCard(contract, 0, 1);
            ReadRows(true);
        }
    }
}

// Needs the card's dataset as well as a row, because the house ID comes from the card. The row's
// type is translated to a reference book ID: 1 to the owner type, 2 to the tenant type, anything
// else to 0.
void TResettlementFrm::ChangeOwnerBtnClick()
{
    if (!HasRows() || !CDS)
        return;
    const int kind = IntAt("OwnerType");
    services::ShowChangeOwnerMaster(kHouseReestr, CDS->FieldByName(QStringLiteral("ID")).AsInteger(),
        kind == 1       ? SpOwnerTypeID
            : kind == 2 ? SpNanimatelTypeID
                        : 0,
        TextAt("ObjIDList"));
}

// Ctrl+E arrives here as well, as the button's shortcut. The export is taken from the grid view,
// not from FRows directly.
void TResettlementFrm::ExportBtnClick()
{
    if (HasRows())
        services::ExportGridToFile(kHouseReestr, services::ExportGridOf(*GridView), services::efXlsx, false, false, 0, false);
}

} // namespace ormel::client::objects
