/*
 * Builds the window of a record's dated costs on top of TTimeSlicedForm and supplies the hooks
 * that steer its opening, new rows, copying and editability. InitKazna or a plain initialisation
 * sets the mode, then BeforeOpen derives ForKazna, IsEmergencySystem and OrderKinds, which the
 * later handlers read to decide what is shown and allowed. Edits go to the current row of CDS_,
 * while KaznaCDS_ is a borrowed pointer to the treasury period's row. The kind of a row drives the
 * input pattern and display format of its value through SetFormat. Choices travel through the
 * shared services::SprChoice(), both from the reference book into this window and from this window
 * back to its caller.
 */
#include "client/details/costs/CostForm.h"

#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/Services.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/FieldFormat.h"
#include "db/MemDataSet.h"
#include "ui/DataEditor.h"
#include "ui/InputPattern.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_CostFrm);

namespace {

using Self = T_CostFrm;
using namespace forms;

// The tree is built once, on the first call, and shared by all instances of the form, so it names
// class members instead of holding widgets. BuildRows uses it to fill those members for one
// window.
const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Тип показателя"),
                {
                    Field(ORMEL_MEMBER(CostDBLEdit), "SpCost_ID").List("SpCostCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(SpCostBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника")),
                    Field(ORMEL_MEMBER(ForCostDBLEdit), "ForCost_ID", QStringLiteral("как"))
                        .List("SpCostCDS")
                        .CaptionAs(ORMEL_MEMBER(ForCostLabel)),
                }),
            Row(QStringLiteral("На дату"),
                {
                    Field(ORMEL_MEMBER(DatDbEdit), "Dat_In").OfKind(ui::TValueKind::vkDate),
                    // the values are money: two decimals, not the five the column keeps
                    Field(ORMEL_MEMBER(SummaDBEdit), "Summa", QStringLiteral("Величина")).OfKind(ui::TValueKind::vkCurrency),
                }),
            Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
            Custom(ORMEL_MEMBER(DocEdit)),
        });
    return n;
}

// Registers in which the "ECost" form may be offered. The list is exact: 21 passes, 20 does not.
bool EmergencyRegister(int AReestr)
{
    for (int r : {1, 2, 21, 61, 71})
        if (r == AReestr)
            return true;
    return false;
}

int CurrentYear()
{
    int y = 0, m = 0, d = 0;
    TDateTime::Today().DecodeDate(y, m, d);
    return y;
}

} // namespace

// One static declaration serves the base constructor, which receives it before this class's own
// members exist, and AfterOpen, which takes the default caption from it. Alias and OtherAlias are
// the two values of FAlias that BeforeOpen tells apart.
const TTimeSlicedDecl& T_CostFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Cost"),
        .OtherAlias = QStringLiteral("ECost"),
        .CurrentName = "Tek_CostFrm",
        .DataSetName = "CostCDS_",
        .Generator = QStringLiteral("Cost"),
        .Table = QStringLiteral("Cost"),
        .KindField = QStringLiteral("SpCost_ID"),
        .Caption = QStringLiteral("Экономические характеристики объекта учета"),
        .AddCaption = QStringLiteral("Добавить показатель"),
        .DelCaption = QStringLiteral("Удалить показатель"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы экономических показателей для данного объекта!\r\n"),
        .CopyOnlyIntoEmpty = true,
        .Grid = {.StorageName = QStringLiteral("Экономические показатели"),
            .Columns = {{"Cost", QStringLiteral("Показатель"), 25}, {"Dat_In", QStringLiteral("На дату"), 10},
                {"Summa", QStringLiteral("Величина"), 15}, {"NDoc", QStringLiteral("№ документа"), 12},
                {"DDoc", QStringLiteral("Дата документа"), 10}, {"ChangeUser", QStringLiteral("Изм. пользователем"), 15},
                {"ChangeDat", QStringLiteral("Дата изменения"), 10}, {"Prim", QStringLiteral("Примечание"), 30}}}};
    return d;
}

T_CostFrm::T_CostFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("_CostFrm"));
    // Creates the editors the members point to. Everything below that touches DocEdit, SpCostBtn
    // or the lookups, including FillForCostDataSet, has to come after it.
    BuildRows(RowLayout());
    DocEdit->SetCaption(QStringLiteral("Документ"));
    DocEdit->SetDataSource(DS);
    DocEdit->SetDataField(QStringLiteral("Docs_ID"));
    auto* row = qobject_cast<QHBoxLayout*>(AddDelPanel->layout());
    AddAsBtn = new QPushButton(QStringLiteral("как..."), AddDelPanel);
    AddAsBtn->setObjectName(QStringLiteral("AddAsBtn"));
    ChooseBtn = new QPushButton(QStringLiteral("Выбрать  "), AddDelPanel);
    ChooseBtn->setObjectName(QStringLiteral("ChooseBtn"));
    // Stays hidden until BeforeOpen finds a treasury period opened for a choice (mode 11 or 12).
    ChooseBtn->setVisible(false);
    ByOrderBtn = new QToolButton(AddDelPanel);
    ByOrderBtn->setObjectName(QStringLiteral("ByOrderBtn"));
    ByOrderBtn->setText(QStringLiteral("По распоряжению"));
    ByOrderBtn->setPopupMode(QToolButton::InstantPopup);
    ByOrderPM = new QMenu(ByOrderBtn);
    OrderByPM_Add = ByOrderPM->addAction(QStringLiteral("Добавить"));
    OrderByPM_Edit = ByOrderPM->addAction(QStringLiteral("Редактировать"));
    OrderByPM_Del = ByOrderPM->addAction(QStringLiteral("Удалить"));
    ByOrderBtn->setMenu(ByOrderPM);
    // Positions 2, 3 and 4 place the three buttons in this order behind the first two items of the
    // panel's layout. A change to the items the base puts there shifts them.
    row->insertWidget(2, AddAsBtn);
    row->insertWidget(3, ChooseBtn);
    row->insertWidget(4, ByOrderBtn);
    OperBtn = new QToolButton(BottomPanel);
    OperBtn->setObjectName(QStringLiteral("OperBtn"));
    OperBtn->setText(QStringLiteral("Операции"));
    OperBtn->setPopupMode(QToolButton::InstantPopup);
    // QToolButton::setMenu does not take ownership of a menu, so the button is also given as the
    // parent and deletes it.
    auto* operPM = new QMenu(OperBtn);
    BuhTransItem = operPM->addAction(QStringLiteral("Показать проводки"));
    AllBuhTransItem = operPM->addAction(QStringLiteral("Показать ВСЕ проводки"));
    OperBtn->setMenu(operPM);
    OperBtn->setVisible(false);
    qobject_cast<QHBoxLayout*>(BottomPanel->layout())->insertWidget(0, OperBtn);
    QObject::connect(BuhTransItem, &QAction::triggered, this, [this] { BuhTransItemClick(); });
    QObject::connect(AllBuhTransItem, &QAction::triggered, this, [this] { AllBuhTransItemClick(); });
    services::SetCustomDrawCell(
        *Grid, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) { cxDBGridCustomDrawCell(AIndex, AOption); });
    QObject::connect(
        Grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& AIndex) { cxDBGridCellDblClick(AIndex); });
    QObject::connect(AddAsBtn, &QPushButton::clicked, this, [this] { AddAsBtnClick(); });
    QObject::connect(SpCostBtn, &QPushButton::clicked, this, [this] { actSpCostExecute(); });
    QObject::connect(ChooseBtn, &QPushButton::clicked, this, [this] { ChooseBtnClick(); });
    QObject::connect(OrderByPM_Add, &QAction::triggered, this, [this] { OrderByPM_AddClick(); });
    QObject::connect(OrderByPM_Edit, &QAction::triggered, this, [this] { OrderByPM_EditClick(); });
    QObject::connect(OrderByPM_Del, &QAction::triggered, this, [this] { OrderByPM_DelClick(); });
    QObject::connect(ByOrderPM, &QMenu::aboutToShow, this, [this] { ByOrderPMPopup(); });
    DocEdit->ButtonOptions().OnChoiceClick = [this](QObject*) { OrmelDocEdit1TOrmelButtonsOptionsChoiceClick(); };
    DocEdit->ButtonOptions().OnDeleteClick = [this](QObject*) { CanEdit(false); };
    DocEdit->ApplyButtonOptions();
    OrmelProperties().OnReestrChange = [this](ui::TOrmelFormProperties&) { _CostFrmOrmelPropertiesReestrChange(); };
    FillForCostDataSet();
    // The lookup has child widgets that can take the focus themselves, so only crossing its outer
    // border counts as entering or leaving. From SummaDBEdit to a child of CostDBLEdit is an entry
    // and sets the filter; from one child to another does nothing. A null widget is outside, so
    // losing the application's focus counts as leaving.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* AOld, QWidget* ANew) {
        auto within = [this](const QWidget* w) { return w && (w == CostDBLEdit || CostDBLEdit->isAncestorOf(w)); };
        if (within(ANew) && !within(AOld))
            CostDBLEditPropertiesInitPopup();
        else if (within(AOld) && !within(ANew))
            CostDBLEditExit();
    });
    // The validator's result decides whether the typed kind is accepted, and AError carries the
    // message for a refusal.
    CostDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        AValid = CostDBLEditPropertiesValidate(AValue, AError);
    };
}

// Child widgets are destroyed in the QWidget destructor, before QObject drops its connections. A
// focus change during that time would run the handler on a CostDBLEdit that is going away, so the
// connection is cut first.
T_CostFrm::~T_CostFrm()
{
    QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

namespace {

// A dataset kept by the window as a child: the editors listing it are deleted before it.
class TDataSetHolder : public QObject {
public:
    TDataSetHolder(QObject* AParent)
        : QObject(AParent)
        , DataSet(std::make_unique<db::TMemDataSet>())
    {
    }
    std::unique_ptr<db::TMemDataSet> DataSet;
};

} // namespace

// Fills the two-row list behind ForCostDBLEdit. It runs once, from the constructor, so the names
// stay as they were read then.
void T_CostFrm::FillForCostDataSet()
{
    // The holder owns the dataset and ForCostDataSet only borrows it. Qt deletes children in the
    // order they were added, and the holder is added after BuildRows has made the editors, which
    // is why this call must not move above it.
    ForCostDataSet = (new TDataSetHolder(this))->DataSet.get();
    ForCostDataSet->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ForCostDataSet->FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 1024);
    ForCostDataSet->Open();
    // the names of both kinds in one read
    QHash<int, Variant> names;
    if (services::HasServices()) {
        const auto rows = services::ReadRows(QStringLiteral("select ID, Name from SpCost where ID in (1, 2)"));
        for (rows->First(); !rows->Eof(); rows->Next())
            names.insert(rows->Fields()[0]->AsInteger(), rows->Fields()[1]->Value());
    }
    for (int kind : {1, 2}) {
        const Variant name = names.value(kind, Variant::Null());
        // With services a kind without a name is left out: if only 1 is found, the list has one
        // row. Without services both rows are added with null names, so the list still has its two
        // keys.
        if (name.IsEmptyOrNull() && services::HasServices())
            continue;
        ForCostDataSet->Append();
        ForCostDataSet->FieldByName(QStringLiteral("ID")).SetAsInteger(kind);
        ForCostDataSet->FieldByName(QStringLiteral("Name")).SetValue(name);
        ForCostDataSet->Post();
    }
    ForCostDBLEdit->SetListSource(ForCostDataSet, QStringLiteral("ID"), QStringLiteral("Name"));
}

void T_CostFrm::OrderByPM_AddClick()
{
    OpenCostByOrder(1);
}

void T_CostFrm::OrderByPM_EditClick()
{
    OpenCostByOrder(2);
}

void T_CostFrm::OrderByPM_DelClick()
{
    OpenCostByOrder(3);
}

// Evaluated at each opening of the menu, because the current row may have changed since the last
// one.
void T_CostFrm::ByOrderPMPopup()
{
    // "Редактировать" and "Удалить" serve an order's row only
    OrderByPM_Add->setEnabled(AddBtn->isEnabled());
    OrderByPM_Edit->setEnabled(AddBtn->isEnabled() && IsOrderRow());
    OrderByPM_Del->setEnabled(AddBtn->isEnabled() && IsOrderRow());
}

// Runs before the kind is accepted and has side effects on success: it may fill ForCost_ID and it
// switches the value's format. An empty kind is accepted and skips both.
bool T_CostFrm::CostDBLEditPropertiesValidate(const Variant& AValue, QString& AError)
{
    if (AValue.IsEmptyOrNull())
        return true;
    const int kind = AValue.AsInteger();
    // The rights are checked first, so a user without them gets that message even for an order's
    // kind.
    if (!KindAllowed(kind, true)) {
        AError = QStringLiteral("У Вас нет прав на выполненение операции.");
        return false;
    }
    // the orders' kinds are written by the order's dialog
    if (OrderKinds.IsOrder(kind)) {
        AError = QStringLiteral("Стоимость по распоряжению вводится кнопкой \"По распоряжению\"");
        return false;
    }
    // In the treasury kinds 1 and 2 are also the two values of ForCost_ID, so choosing kind 2 sets
    // ForCost_ID to 2. With another kind, such as 5, ForCost_ID is left as it was.
    if (ForKazna && (kind == 1 || kind == 2))
        CDS_->FieldByName(QStringLiteral("ForCost_ID")).SetAsInteger(kind);
    // The kind is passed explicitly, since SetFormat() without an argument would read the kind
    // stored in the row and not the one being validated.
    SetFormat(kind);
    return true;
}

// Narrows the list to the kinds of the current alias. A null IsEmergencySystem counts as ordinary
// and needs its own test, because in SQL null <> 'Y' is not true. Without an installed hook the
// list stays unfiltered.
void T_CostFrm::CostDBLEditPropertiesInitPopup()
{
    if (const auto& filter = services::LookupListHooks().SetLookupFilter)
        filter(CostDBLEdit, CDS, FReestr, 0,
            IsEmergencySystem ? QStringLiteral("(IsEmergencySystem='Y')")
                              : QStringLiteral("((IsEmergencySystem is Null) Or (IsEmergencySystem<>'Y'))"));
}

void T_CostFrm::CostDBLEditPropertiesEditValueChanged()
{
    SetFormat();
}

void T_CostFrm::CostDBLEditPropertiesCloseUp()
{
    if (const auto& clear = services::LookupListHooks().ClearLookupFilter)
        clear(CostDBLEdit);
}

// Undoes the filter set on entry, then takes the format from the row again. A kind that passed
// validation but did not stay in the row therefore does not leave its pattern on the value editor.
void T_CostFrm::CostDBLEditExit()
{
    CostDBLEditPropertiesCloseUp();
    CostDBLEditPropertiesEditValueChanged();
}

// Keeps SysQueryID in step with the register, because SaveCardBeforePostings picks the card to
// save by it. Without services it is 0, which matches no card.
void T_CostFrm::_CostFrmOrmelPropertiesReestrChange()
{
    SysQueryID = services::HasServices() ? services::GetReestrQueryNameID(OrmelProperties().Reestr()) : 0;
}

void T_CostFrm::OrmelDocEdit1TOrmelButtonsOptionsChoiceClick()
{
    DocEditChoiceClick();
}

// Without an open dataset or a row the kind is taken as 0, which resets the editor to no pattern
// and the default money format.
void T_CostFrm::SetFormat()
{
    SetFormat(CDS_ && CDS_->Active() && !CDS_->IsEmpty() ? IntOf(CDS_, QStringLiteral("SpCost_ID")) : 0);
}

// Makes one read per call for a non-zero kind. For kind 0, or without services, two empty values
// stand in, so the code below can index them in the same way.
void T_CostFrm::SetFormat(int ASpCost_ID)
{
    // the kind's pattern and format come from one row: one read
    const std::vector<Variant> values = ASpCost_ID != 0 && services::HasServices() ? services::SprValues(QStringLiteral("SpCost"),
                                            ASpCost_ID, {QStringLiteral("EditFormatRegExp"), QStringLiteral("Format")})
                                                                                   : std::vector<Variant>(2);
    // Indexes follow the order of the names in the request: 0 is the pattern, 1 the format. Null
    // and blank text both come out as an empty string.
    auto value = [&](size_t AField) {
        const Variant& v = values[AField];
        return v.IsEmptyOrNull() ? QString() : v.AsString().trimmed();
    };
    ui::SetInputPattern(*SummaDBEdit, value(0));
    const QString format = value(1);
    if (db::TField* f = CDS_ ? CDS_->FindField(QStringLiteral("Summa")) : nullptr)
        f->SetDisplayFormat(format.isEmpty() ? QStringLiteral(",0.00;-,0.00;") : format);
    // the value shown goes through the kind's pattern and format again
    ui::ReapplyInputPattern(*SummaDBEdit);
}

// For "ECost" the check of TTimeSlicedForm is bypassed in favour of the one in TOrmelForm,
// followed by the register and the right to view "EmergencySystem". Register 3, for example, is
// refused before the rights are looked at.
bool T_CostFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (AAlias != QLatin1String("ECost"))
        return TTimeSlicedForm::CheckFormAvailable(ACard, AAlias);
    if (!TOrmelForm::CheckFormAvailable(ACard, AAlias) || !EmergencyRegister(ACard.OrmelProperties().Reestr()))
        return false;
    bool perRecord = false;
    return services::CheckUserRights(
        ACard.CDS, ACard.OrmelProperties().Reestr(), 1, QStringLiteral("EmergencySystem"), -1, true, perRecord, false);
}

// All treasury fields must be set before InitDetail, because BeforeOpen reads them while opening.
// AKaznaCDS is neither copied nor owned: it has to stay alive while the window uses it, and its
// current row is taken as the period.
void T_CostFrm::InitKazna(const TTimeSlicedInit& AInit, db::TDataSet* AKaznaCDS, int AKaznaMode, int AForSpCost_ID)
{
    KaznaCDS_ = AKaznaCDS;
    KaznaMode = AKaznaMode;
    ForSpCost_ID = AForSpCost_ID;
    // Tells the next BeforeOpen that the treasury fields belong to this very opening.
    FKaznaInit = true;
    TTimeSlicedInit init = AInit;
    // Treasury modes 1 and 7 force mode 1 on the form, whatever AInit asked for; other modes leave
    // AInit.Mode alone.
    if (KaznaMode == 1 || KaznaMode == 7)
        init.Mode = 1;
    InitDetail(init);
}

void T_CostFrm::BeforeOpen()
{
    // An opening that did not come through InitKazna drops the period of an earlier one. The flag
    // is then cleared, so it covers a single opening.
    if (!FKaznaInit) {
        KaznaCDS_ = nullptr;
        KaznaMode = 0;
        ForSpCost_ID = 0;
    }
    FKaznaInit = false;
    // An empty alias leaves IsEmergencySystem as it was set before.
    if (!FAlias.isEmpty())
        IsEmergencySystem = FAlias == QLatin1String("ECost");
    AdmTable = IsEmergencySystem ? QStringLiteral("EmergencySystem") : QStringLiteral("Cost");
    // A period dataset that is null, closed or empty gives the ordinary, non-treasury behaviour.
    // Code guarded by ForKazna relies on this when it reads KaznaCDS_ without a further check.
    ForKazna = KaznaCDS_ && KaznaCDS_->Active() && !KaznaCDS_->IsEmpty();
    OrderKinds = CostOrderKinds();
    // Set ahead of the opening so that the query runs with the value for this alias. A dataset of
    // another class, or a query without this parameter, is left alone.
    if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_))
        if (db::TParam* p = c->Params().FindParam(QStringLiteral("IsEmergencySystem")))
            p->SetValue(Variant(int32_t(IsEmergencySystem ? 1 : 0)));
    SysQueryID = services::HasServices() ? services::GetReestrQueryNameID(FReestr) : 0;
    ChooseBtn->setVisible(ForKazna && (KaznaMode == 11 || KaznaMode == 12));
    ForCostDBLEdit->setVisible(ForKazna);
    if (ForCostLabel)
        ForCostLabel->setVisible(ForKazna);
    ByOrderBtn->setVisible(OrderKinds.Any() && !IsEmergencySystem);
}

// The caption is chosen in steps, each later match replacing the earlier one. Mode 11 with
// ForSpCost_ID 2 gives the residual cost at inclusion; any other ForSpCost_ID gives the balance
// cost.
void T_CostFrm::AfterOpen()
{
    QString caption = Decl().Caption;
    if (KaznaMode == 11)
        caption = ForSpCost_ID == 2 ? QStringLiteral("Укажите остаточную стоимость на момент включения")
                                    : QStringLiteral("Укажите балансовую стоимость на момент включения");
    else if (KaznaMode == 12)
        caption = ForSpCost_ID == 2 ? QStringLiteral("Укажите остаточную стоимость на момент исключения")
                                    : QStringLiteral("Укажите балансовую стоимость на момент исключения");
    if (KaznaMode != 0 && KaznaMode == FMode)
        caption = QStringLiteral("Изменение стоимости в периоде нахождения объекта в казне");
    // Must come after the previous test: for treasury mode 1 InitKazna also passes mode 1 to the
    // form, so both tests can match and the viewing caption has to win.
    if (KaznaMode == 1 || KaznaMode == 7)
        caption = QStringLiteral("Просмотр стоимости в периоде нахождения объекта в казне");
    if (ForSp_ID != 0) {
        const Variant name = services::SprValue(QStringLiteral("SpCost"), ForSp_ID, QStringLiteral("FullName"));
        caption += QStringLiteral(" (") + (name.IsEmptyOrNull() ? QString() : name.AsString()) + QStringLiteral(")");
    }
    setWindowTitle(caption);
    // the rows keep five decimals for the order arithmetic; a list shows money
    if (db::TField* f = CDS_->FindField(QStringLiteral("Summa")))
        f->SetDisplayFormat(QStringLiteral(",0.00;-,0.00;"));
    // the choice of a treasury period keeps its buttons while viewing
    if (ChooseBtn->isVisibleTo(this))
        AddDelPanel->setVisible(true);
    OperBtn->setVisible(ForKazna);
    // The right to the postings is separate from the right to the costs, so it is asked for here
    // and only enables or disables the two menu items.
    if (ForKazna) {
        bool perRecord = false;
        const bool may = services::CheckUserRights(
            CDS, FReestr, ViewMode() ? 1 : FMode, QStringLiteral("BuhTrans"), -1, false, perRecord, false);
        BuhTransItem->setEnabled(may);
        AllBuhTransItem->setEnabled(may);
    }
}

QString T_CostFrm::cxDBGridSummaGetDisplayText(const Variant& ASumma, const Variant& AFormat) const
{
    const Decimal value = ASumma.IsEmptyOrNull() ? Decimal() : ASumma.AsDecimal();
    const QString format = AFormat.IsEmptyOrNull() ? QString() : AFormat.AsString().trimmed();
    return db::FormatFloat(format.isEmpty() ? QStringLiteral(",0.00;-,0.00;") : format, value);
}

// Painting must not move the dataset, so values are read by record id and the current row stays
// where the user left it. A field that the dataset lacks gives an empty value, which leads to the
// default format.
void T_CostFrm::cxDBGridCustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption) const
{
    // The view's index is translated to a source row; a negative result has no record behind it
    // and keeps the standard drawing.
    const int row = Grid->DataController().SourceRow(AIndex);
    if (row < 0 || !CDS_ || !CDS_->Active())
        return;
    const db::TRecordId record = Grid->Model().RecordId(row);
    auto value = [&](const char* AName) {
        const db::TField* f = CDS_->FindField(QString::fromLatin1(AName));
        return f ? CDS_->RecordValue(record, *f) : Variant();
    };
    if (!value("Kazna_ID").IsEmptyOrNull())
        AOption.font.setBold(true);
    if (ui::GetColumnFieldName(*Grid, AIndex.column()).compare(QLatin1String("Summa"), Qt::CaseInsensitive) == 0)
        AOption.text = cxDBGridSummaGetDisplayText(value("Summa"), value("Format"));
}

// A column that opens a user's card takes the double click, so it does not also choose the row and
// close the window.
void T_CostFrm::cxDBGridCellDblClick(const QModelIndex& AIndex)
{
    if (services::OpenUserCardFromColumn(*Grid, AIndex.column()))
        return;
    // isHidden looks at the button's own flag, so the double click offers the choice only where
    // BeforeOpen has turned the button on.
    if (!ChooseBtn->isHidden() && ChooseBtn->isEnabled())
        ChooseBtnClick();
}

bool T_CostFrm::SaveCardBeforePostings()
{
    auto* rows = dynamic_cast<db::TClientDataSet*>(CDS_);
    // Posting comes first, so that a row still being edited is included in the ChangeCount tested
    // below.
    if (InEdit(CDS_))
        CDS_->Post();
    if (!rows || rows->ChangeCount() == 0)
        return true;
    const int answer = services::AskButtons(
        QStringLiteral("В журнале обнаружены несохраненные изменения. \r\nНесохраненные изменения, которые связаны с журналом "
                       "платежных документов, будут не отражены в журнале.\r\nДля корректного отображения журнала рекомендуем "
                       "сохранить изменения в карточке.\r\n\r\nСохранить изменения?"),
        3, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1);
    if (answer != 1)
        return false;
    // The query kind of the register selects which open card is saved: 3 saves LandCard. With
    // another kind, or when that card is not open, nothing is saved and the result is false.
    const services::TOpenCards& open = services::OpenCards();
    services::ICard* card = SysQueryID == 2 ? open.AppartCard
        : SysQueryID == 3                   ? open.LandCard
        : SysQueryID == 4                   ? open.UrFizCard
                                            : nullptr;
    return card && card->Save();
}

// Outside the treasury it returns before the question about saving is asked. CDS supplies the ID
// of the record itself, whereas CDS_ holds its cost rows.
void T_CostFrm::ShowPostings(int AKeyID)
{
    if (!ForKazna || !SaveCardBeforePostings())
        return;
    services::ShowBuhTransFrm(CDS, IntOf(KaznaCDS_, QStringLiteral("ID")), IntOf(CDS, QStringLiteral("ID")), 0, 0, AKeyID,
        !ViewMode(), FReestr, FReestr);
}

void T_CostFrm::BuhTransItemClick()
{
    ShowPostings(IntOf(CDS_, QStringLiteral("ID")));
}

// Key 0 stands for no particular cost row, which widens the list to all postings.
void T_CostFrm::AllBuhTransItemClick()
{
    ShowPostings(0);
}

// Under "ECost" no row is copied from another object; otherwise every row is, without looking at
// its contents.
bool T_CostFrm::CopyRow(const db::TDataSet&) const
{
    return !IsEmergencySystem;
}

void T_CostFrm::CopiedRow()
{
    // a copy belongs to no treasury period
    CDS_->FieldByName(QStringLiteral("Kazna_ID")).Clear();
}

// Judged by the kind alone: a row whose SpCost_ID is among OrderKinds counts as an order's row,
// however it was entered.
bool T_CostFrm::IsOrderRow() const
{
    return OrderKinds.IsOrder(IntOf(CDS_, QStringLiteral("SpCost_ID")));
}

bool T_CostFrm::RowAllowed() const
{
    // an order's rows change with the order; a treasury period's rows within the period
    return !IsOrderRow() && (ForKazna || IntOf(CDS_, QStringLiteral("Kazna_ID")) == 0);
}

void T_CostFrm::FillNewRow(bool)
{
    if (IsEmergencySystem)
        CDS_->FieldByName(QStringLiteral("Dat_In")).SetAsDateTime(TDateTime::Today());
    // Ties the new row to the open period. ChooseBtnClick compares this ID later, and outside the
    // treasury RowAllowed refuses rows that carry one.
    if (ForKazna)
        CDS_->FieldByName(QStringLiteral("Kazna_ID")).SetValue(KaznaCDS_->FieldByName(QStringLiteral("ID")).Value());
    // A window opened for one kind gives it to new rows, because ApplyEditable keeps the kind's
    // editor read-only in that case.
    if (ForSp_ID != 0)
        CDS_->FieldByName(QStringLiteral("SpCost_ID")).SetAsInteger(ForSp_ID);
}

void T_CostFrm::ApplyEditable(bool ARowEditable, bool)
{
    // The cast gives the braced list a single element type; the lookup's own pointer type would
    // not match the other three.
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(CostDBLEdit), DatDbEdit, SummaDBEdit, PrimDBEdit})
        e->SetReadOnly(!ARowEditable);
    // Has to follow the loop, which has just set this editor by ARowEditable alone. The button
    // below then copies the final state.
    CostDBLEdit->SetReadOnly(!ARowEditable || ForSp_ID != 0);
    SpCostBtn->setEnabled(!CostDBLEdit->ReadOnly());
    // the period's own inclusion and exclusion costs keep what they are
    bool periodCost = false;
    if (ForKazna) {
        const int id = IntOf(CDS_, QStringLiteral("ID"));
        const int forCost = IntOf(CDS_, QStringLiteral("ForCost_ID"));
        // A row with ID 0 matches none of the period's links, so it cannot be taken for a cost
        // that the period refers to.
        const auto is = [&](const char* AField) { return id != 0 && IntOf(KaznaCDS_, QString::fromLatin1(AField)) == id; };
        // The links are compared by what the row stands for. With ID 40 and ForCost_ID 1, a
        // BalIn_ID of 40 locks the choice; with ForCost_ID 2 only OstIn_ID or OstOut_ID equal to
        // 40 would.
        periodCost
            = (forCost == 1 && (is("BalIn_ID") || is("BalOut_ID"))) || (forCost == 2 && (is("OstIn_ID") || is("OstOut_ID")));
    }
    ForCostDBLEdit->SetReadOnly(!ARowEditable || periodCost);
    const bool empty = !CDS_ || !CDS_->Active() || CDS_->IsEmpty();
    const bool order = IsOrderRow();
    // a treasury period's row may be deleted outside it: the data module asks
    DelBtn->setEnabled(!ViewMode() && !empty && !order && KindAllowed(IntOf(CDS_, QStringLiteral("SpCost_ID")), false));
    // Needs a row to copy from and leaves out order rows, the same conditions AddAsBtnClick tests
    // again.
    AddAsBtn->setEnabled(AddBtn->isEnabled() && !empty && !order);
    ByOrderBtn->setEnabled(AddBtn->isEnabled());
    if (DocEdit)
        DocEdit->SetReadOnly(!ARowEditable);
    SetFormat();
}

void T_CostFrm::actSpCostExecute()
{
    // SprChoice is shared by the whole client, so an earlier choice is cleared first; otherwise
    // closing the book without choosing could pass for a choice.
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&services::RefBookDataSet(QStringLiteral("SpCostCDS")), QStringLiteral("SpCost"),
            QStringLiteral("Справочник Экономических показателей"), true, this, nullptr)
        || !services::SprChoice().Choose || CostDBLEdit->ReadOnly() || !CDS_ || CDS_->IsEmpty())
        return;
    const int kind = services::SprChoice().ID;
    // The kind is written straight into the dataset below, so the rules of
    // CostDBLEditPropertiesValidate are applied here as well. A refusal is silent and leaves the
    // row unchanged.
    if (!KindAllowed(kind, true) || OrderKinds.IsOrder(kind))
        return;
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("SpCost_ID")).SetAsInteger(kind);
    if (ForKazna && (kind == 1 || kind == 2))
        CDS_->FieldByName(QStringLiteral("ForCost_ID")).SetAsInteger(kind);
    SetFormat(kind);
}

void T_CostFrm::AddAsBtnClick()
{
    if (!CDS_ || CDS_->IsEmpty() || IsOrderRow())
        return;
    // Posting first makes the copied values those of the finished row and leaves the dataset ready
    // for adding another.
    if (InEdit(CDS_))
        CDS_->Post();
    // The values are held in locals because AddBtnClick makes the new row current, after which the
    // source can no longer be read from CDS_. The kind and the note are deliberately not among
    // them.
    const Variant summa = CDS_->FieldByName(QStringLiteral("Summa")).Value();
    const Variant dat = CDS_->FieldByName(QStringLiteral("Dat_In")).Value();
    const Variant docs = CDS_->FieldByName(QStringLiteral("Docs_ID")).Value();
    const Variant ndoc = CDS_->FieldByName(QStringLiteral("NDoc")).Value();
    const Variant ddoc = CDS_->FieldByName(QStringLiteral("DDoc")).Value();
    AddBtnClick();
    // When no row was added the dataset is not in edit, and stopping here keeps the old row from
    // being overwritten.
    if (!InEdit(CDS_))
        return;
    // Written after the new row's defaults, so the copied date replaces one set by FillNewRow.
    CDS_->FieldByName(QStringLiteral("Summa")).SetValue(summa);
    CDS_->FieldByName(QStringLiteral("Dat_In")).SetValue(dat);
    CDS_->FieldByName(QStringLiteral("Docs_ID")).SetValue(docs);
    CDS_->FieldByName(QStringLiteral("NDoc")).SetValue(ndoc);
    CDS_->FieldByName(QStringLiteral("DDoc")).SetValue(ddoc);
}

bool T_CostFrm::ChooseBtnClick()
{
    // The basis document is mandatory only in the treasury and only when the constant "WithBuh" is
    // "Y". The constant is read last, once the document is known to be absent.
    if (ForKazna && IntOf(CDS_, QStringLiteral("Docs_ID")) == 0
        && services::ReadConstValue(QStringLiteral("WithBuh")) == QLatin1String("Y")) {
        services::ShowError(QStringLiteral("Документ обязательно должен быть указан!"));
        FocusEditor(QStringLiteral("DocEdit"));
        return false;
    }
    if (InEdit(CDS_))
        CDS_->Post();
    if (!ForKazna || !CDS_ || CDS_->IsEmpty())
        return false;
    // A row without a period may be chosen by any period. For period 7, rows with Kazna_ID 0 or 7
    // pass and a row with 9 is refused.
    const int kazna = IntOf(CDS_, QStringLiteral("Kazna_ID"));
    if (kazna != 0 && kazna != IntOf(KaznaCDS_, QStringLiteral("ID"))) {
        services::ShowWarning(QStringLiteral("Данная запись не может быть выбрана, так как она соответствует другому периоду "
                                             "нахождения объекта в казне!"));
        return false;
    }
    const int kind = IntOf(CDS_, QStringLiteral("SpCost_ID"));
    // Fills in what the value stands for when the user left it open: kind 2 gives ForCost_ID 2. A
    // value already chosen is kept, and kinds other than 1 and 2 stay unset.
    if (IntOf(CDS_, QStringLiteral("ForCost_ID")) == 0 && (kind == 1 || kind == 2)) {
        CDS_->Edit();
        CDS_->FieldByName(QStringLiteral("ForCost_ID")).SetAsInteger(kind);
        CDS_->Post();
    }
    // Set before accept(), so the caller finds the result when the dialog returns. The ID here is
    // that of the cost row, not of a kind as in actSpCostExecute.
    services::SprChoice().Choose = true;
    services::SprChoice().ID = IntOf(CDS_, QStringLiteral("ID"));
    accept();
    return true;
}

bool T_CostFrm::OpenCostByOrder(int AMode)
{
    if (ViewMode() || !OrderKinds.Any())
        return false;
    // The dialog is given this form to work with, so a pending edit is posted before it opens.
    if (InEdit(CDS_))
        CDS_->Post();
    TCostByOrderFrm dialog(this);
    if (!dialog.Init(*this, AMode))
        return false;
    const bool done = dialog.exec() == QDialog::Accepted;
    CanEdit(false);
    return done;
}

// A false result leaves ADate untouched. A kind that already has a row gets today's date; one
// without, or an empty dataset, gets 1 January of the current year.
bool T_CostFrm::GetDefaultCostDate(int ASpCost_ID, TDateTime& ADate) const
{
    // A row in edit is refused because the search has to move through the dataset.
    if (ASpCost_ID == 0 || !CDS_ || !CDS_->Active() || InEdit(CDS_))
        return false;
    bool found = false;
    {
        const db::TBookmark mark = CDS_->GetBookmark();
        CDS_->DisableControls();
        // The loop ends at the first match, so a later row cannot reset found. The cursor may have
        // moved one row further by then, which the bookmark makes harmless.
        for (CDS_->First(); !CDS_->Eof() && !found; CDS_->Next())
            found = IntOf(CDS_, QStringLiteral("SpCost_ID")) == ASpCost_ID;
        // The position is restored before the controls are enabled, so the editors do not follow
        // the scan. An empty dataset has no bookmark to return to.
        if (mark.Assigned())
            CDS_->GotoBookmark(mark);
        CDS_->EnableControls();
    }
    ADate = found ? TDateTime::Today() : TDateTime::EncodeDate(CurrentYear(), 1, 1);
    return true;
}

// Answers by name for the two states this class adds; other names go to the base class.
bool T_CostFrm::Flag(const QString& AName) const
{
    if (AName == QLatin1String("ForKazna"))
        return ForKazna;
    if (AName == QLatin1String("IsEmergencySystem"))
        return IsEmergencySystem;
    return TTimeSlicedForm::Flag(AName);
}

} // namespace ormel::client::details
