/*
 * Shows a card's financial results by year and period, and fills them through a wizard.
 * T_BalansFrm is the card's table: it edits single rows and opens TBalansMasterFrm, which adds new
 * ones. The wizard keeps two datasets in memory, a one-row header (period, year, document) and one
 * row per indicator; LoadPeriod fills the rows from the card and the indicator book, RowPosted
 * recomputes the totals, and Save writes the differences back to the card's dataset. FLoading and
 * FRecalc keep the wizard's own writes from being handled as the user's. The free functions
 * compare an entered total with its computed sum.
 */
#include "client/details/subjects/BalansForms.h"

#include "client/forms/DetailForms.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/checks/EditorHelpers.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/EditValueRefusal.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "core/DateTime.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "db/FieldFormat.h"
#include "ui/DataEditor.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <cmath>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_BalansFrm);

namespace {

using namespace forms;

constexpr int kPersonsReestr = 17, kEntrepreneursReestr = 18;
// One mask for the card's grid, the wizard's grid and the messages, so an amount reads the same in
// each.
const QString kNumberFormat = QStringLiteral(",0.00;-,0.00");

bool Yes(db::TDataSet& ARows, const char* AField)
{
    const db::TField* f = ARows.FindField(QString::fromLatin1(AField));
    return f && f->AsString() == QLatin1String("Y");
}

// A missing field and a null both give 0, so an empty value compares as zero: an empty total over
// an AutoSum of 0 is no mismatch.
double Sum(db::TDataSet& ARows, const char* AField)
{
    const db::TField* f = ARows.FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

QString Number(double AValue)
{
    return db::FormatFloat(kNumberFormat, Decimal::FromDouble(AValue, 2));
}

// A null dataset, a missing field and an empty value all come back as Null, so a caller cannot
// tell them apart and needs only one test.
Variant FieldValue(const db::TDataSet* ADataSet, const char* AField)
{
    const db::TField* f = ADataSet ? ADataSet->FindField(QString::fromLatin1(AField)) : nullptr;
    return f ? f->Value() : Variant::Null();
}

// An insert in progress is left as it is, so the helper can be called before any write.
void Edit(db::TDataSet& ADataSet)
{
    if (ADataSet.State() != db::dsEdit && ADataSet.State() != db::dsInsert)
        ADataSet.Edit();
}

// Writes the value only where it differs, so an unchanged row stays out of the card's changes.
void SetIfDiffers(db::TDataSet& ADataSet, const char* AField, const Variant& AValue)
{
    // An empty value is normalised to Null first, so empty against null is no difference. With 100
    // in the field, writing 100 returns early and leaves the dataset in browse state, while 120 or
    // Null opens an edit. The edit is not posted here: the caller posts once after its last field.
    db::TField& f = ADataSet.FieldByName(QString::fromLatin1(AField));
    const Variant v = AValue.IsEmptyOrNull() ? Variant::Null() : AValue;
    if (f.IsNull() && v.IsEmptyOrNull())
        return;
    if (!f.IsNull() && !v.IsEmptyOrNull() && f.Value() == v)
        return;
    Edit(ADataSet);
    f.SetValue(v);
}

// Group rows are bold; categories and sections show without their number.
void PaintBalansCell(ui::TOrmelGridDBTableView& AView, const QModelIndex& AIndex, QStyleOptionViewItem& AOption)
{
    ui::TDataSetProxy& proxy = AView.DataController();
    if (proxy.IsGroupRow(AIndex)) {
        AOption.font.setBold(true);
        // The group level is an index into the grouping columns, not a column number: when grouped
        // by Category and Razdel, level 0 leads to the Category column and level 1 to Razdel. The
        // bounds are checked before the lookup.
        const int level = AIndex.data(ui::TDataSetProxy::GroupLevelRole).toInt();
        const std::vector<int>& groups = proxy.GroupColumns();
        if (level >= 0 && size_t(level) < groups.size()) {
            const db::TField* f = AView.Model().Field(groups[size_t(level)]);
            if (f && (f->FieldName() == QLatin1String("Category") || f->FieldName() == QLatin1String("Razdel")))
                AOption.text
                    = services::GetNumberedItemDisplayText(proxy.GroupValue(AIndex), true, f->DisplayLabel(), AOption.text);
        }
        return;
    }
    const db::TField* f = AView.Model().Field(AIndex.column());
    if (f && (f->FieldName() == QLatin1String("Category") || f->FieldName() == QLatin1String("Razdel")))
        AOption.text = services::GetNumberedItemDisplayText(Variant(AOption.text), false, QString(), AOption.text);
}

// The order of the names is the nesting order, outermost first. A field without a column is passed
// over, and the levels after it move up by one. The groups are expanded each time, so the rows are
// visible at once.
void GroupBy(ui::TOrmelGridDBTableView& AView, std::initializer_list<const char*> AFields)
{
    std::vector<int> cols;
    for (const char* f : AFields) {
        const int c = AView.Model().ColumnOfField(QString::fromLatin1(f));
        if (c >= 0)
            cols.push_back(c);
    }
    AView.DataController().SetGroupColumns(cols);
    AView.ExpandGroups();
}

} // namespace

// Only rows marked as a section or category total can differ; for an ordinary indicator AutoSum is
// not looked at. A section total of 100 over a computed sum of 150 gives true.
bool BalansTotalDiffers(db::TDataSet& ARows)
{
    return (Yes(ARows, "IsRazdelTotal") || Yes(ARows, "IsCategoryTotal")) && Sum(ARows, "Summa") != Sum(ARows, "AutoSum");
}

QString BalansMismatchHint(db::TDataSet& ARows)
{
    if (!BalansTotalDiffers(ARows))
        return {};
    // Reads the dataset's current row, so the caller must stand on the right one. A row marked
    // both as section and category total is named as a section total. An empty result means there
    // is nothing to show, and the tooltip code relies on that.
    return QStringLiteral("Значение показателя: ") + Number(Sum(ARows, "Summa")) + QStringLiteral("\r\n")
        + QStringLiteral("не соответствует итоговой сумме ")
        + (Yes(ARows, "IsRazdelTotal") ? QStringLiteral("раздела") : QStringLiteral("категории")) + QStringLiteral(": ")
        + Number(Sum(ARows, "AutoSum"));
}

// Goes through the whole dataset and builds one line for each total row that is off, as indicator,
// entered value, computed sum. Save shows the text in its question and reads an empty result as no
// mismatch.
QString BalansMismatchLines(db::TDataSet& ARows)
{
    QString lines;
    services::TDataSetWalk walk(&ARows);
    for (ARows.First(); !ARows.Eof(); ARows.Next()) {
        if (!Yes(ARows, "IsRazdelTotal") && !Yes(ARows, "IsCategoryTotal"))
            continue;
        const double value = Sum(ARows, "Summa"), total = Sum(ARows, "AutoSum");
        // The two amounts are compared as doubles, so a difference smaller than the tolerance is
        // passed over and does not hold up a save.
        if (std::fabs(value - total) < kBalansTotalTolerance)
            continue;
        lines += QStringLiteral("  - показатель \"") + ARows.FieldByName(QStringLiteral("Balans")).AsString()
            + QStringLiteral("\" ") + Number(value) + QStringLiteral(" - ") + Number(total) + QStringLiteral("\r\n");
    }
    return lines;
}

// ---- the form ----

namespace {

using Self = T_BalansFrm;

// The layout is built on the first call and shared by every form of this class afterwards, so it
// must hold nothing that belongs to one card.
const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Показатель"),
                {
                    Field(ORMEL_MEMBER(BalansEdit), "SpBalans_ID").List("SpBalansCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(BalansBtn), QStringLiteral("..."))
                        .WithHint(QStringLiteral("Справочник финансовых результатов")),
                }),
            Row(QStringLiteral("Период"),
                {
                    Field(ORMEL_MEMBER(PeriodEdit), "SpBalansPeriod_ID").List("SpBalansPeriodCDS").WithStretch(1),
                    Field(ORMEL_MEMBER(GodEdit), "God", QStringLiteral("Год")),
                }),
            Field(ORMEL_MEMBER(SummaEdit), "Summa", QStringLiteral("Величина")),
            Field(ORMEL_MEMBER(PrimEdit), "Prim", QStringLiteral("Примечание")),
            Custom(ORMEL_MEMBER(DocEdit)),
        });
    return n;
}

} // namespace

// The description the base form works from: which dataset and table hold the rows, which generator
// numbers them and which columns the grid shows. It is a function-local static, so the reference
// handed to the base constructor stays valid for the life of the program.
const TTimeSlicedDecl& T_BalansFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Balans"),
        .CurrentName = "Tek_BalansFrm",
        .DataSetName = "BalansCDS_",
        .Generator = QStringLiteral("Balans"),
        .Table = QStringLiteral("Balans"),
        .Caption = QStringLiteral("Финансовые результаты"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы финансовых результатов для данного объекта!\r\n"),
        .Grid = {.StorageName = QStringLiteral("Финансовые результаты"),
            .Columns = {{"God", QStringLiteral("Год"), 6}, {"Period", QStringLiteral("Период"), 12},
                {"Category", QStringLiteral("Категория"), 20}, {"Razdel", QStringLiteral("Раздел"), 20},
                {"Code", QStringLiteral("Код"), 6}, {"BalansName", QStringLiteral("Показатель"), 30},
                {"Summa", QStringLiteral("Величина"), 14}, {"NDoc", QStringLiteral("Номер документа"), 12},
                {"DDoc", QStringLiteral("Дата документа"), 10}, {"Prim", QStringLiteral("Примечание"), 20}},
            .HiddenFields = {QStringLiteral("PredSumma1"), QStringLiteral("PredSumma2")}}};
    return d;
}

T_BalansFrm::T_BalansFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("_BalansFrm"));
    AdmWithSp = true;
    BuildRows(RowLayout());
    DocEdit->SetCaption(QStringLiteral("Документ"));
    DocEdit->SetDataSource(DS);
    DocEdit->SetDataField(QStringLiteral("Docs_ID"));
    // values come only through the wizard
    AddBtn->setVisible(false);
    DelBtn->setVisible(false);
    MasterBtn = new QPushButton(QStringLiteral("Мастер заполнения"), AddDelPanel);
    MasterBtn->setObjectName(QStringLiteral("MasterBtn"));
    // The wizard's button is put first in the panel that held the add and delete buttons.
    // AfterOpen shows that panel, so the button is reachable even where the panel would otherwise
    // be hidden.
    if (auto* l = dynamic_cast<QBoxLayout*>(AddDelPanel->layout()))
        l->insertWidget(0, MasterBtn);
    QObject::connect(MasterBtn, &QPushButton::clicked, this, [this] { MasterBtnClick(); });
    QObject::connect(BalansBtn, &QPushButton::clicked, this, [this] { BalansBtnClick(); });
    EditMemoOnDoubleClick(*PrimEdit, QStringLiteral("Примечание"));
    services::SetCustomDrawCell(
        *Grid, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) { PaintBalansCell(*Grid, AIndex, AOption); });
}

T_BalansFrm::~T_BalansFrm()
{
    // Takes back the registration made in AfterOpen, so that the window service does not keep a
    // pointer to a destroyed form. The flag limits this to a registration that was really made,
    // and the services may already be gone when the form dies.
    if (FFormRegistered && CDS_ && services::HasServices())
        services::Services().Windows().RegisterForm(*CDS_, nullptr);
}

// The cards of registers 17 and 18 have no financial results; every other register gets the form,
// subject to the base check in CheckFormAvailable.
bool T_BalansFrm::FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString&)
{
    const int reestr = ACard.OrmelProperties().Reestr();
    return reestr != kPersonsReestr && reestr != kEntrepreneursReestr;
}

bool T_BalansFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    return FormAvailable(ACard, AAlias) && TTimeSlicedForm::CheckFormAvailable(ACard, AAlias);
}

// Runs once the card's dataset is there: the display format, the grouping and the registration all
// need its fields. Year is the outermost group, then period, category and section.
void T_BalansFrm::AfterOpen()
{
    if (db::TField* f = CDS_->FindField(QStringLiteral("Summa")))
        f->SetDisplayFormat(kNumberFormat);
    GroupBy(*Grid, {"God", "Period", "Category", "Razdel"});
    // the dataset checks reach the editors through the dataset's form
    if (services::HasServices()) {
        services::Services().Windows().RegisterForm(*CDS_, this);
        FFormRegistered = true;
    }
    // the wizard is the only way in: shown in every mode, working only outside view
    AddDelPanel->setVisible(true);
}

void T_BalansFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e :
        std::initializer_list<ui::TOrmelDataEditor*> {BalansEdit, PeriodEdit, GodEdit, SummaEdit, PrimEdit})
        e->SetReadOnly(!ARowEditable);
    BalansBtn->setEnabled(ARowEditable);
    const bool linked = IntOf(CDS_, QStringLiteral("Docs_ID")) != 0;
    const bool hasRow = CDS_ && CDS_->Active() && !CDS_->IsEmpty();
    // With a linked document the editor stays enabled but read-only when the row cannot be edited,
    // so the document remains within reach. Without a link it is enabled only for an editable row.
    DocEdit->setEnabled(hasRow && (ARowEditable || linked));
    DocEdit->SetReadOnly(!ARowEditable);
    // This depends on the card's record and not on ARowEditable: the table may still have no rows,
    // and the wizard is what creates the first ones.
    MasterBtn->setEnabled(!ViewMode() && CDS && CDS->Active() && !CDS->IsEmpty());
}

void T_BalansFrm::BalansBtnClick()
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpBalansCDS"));
    // The choice lives in a state shared by all openers of reference books. It is cleared first,
    // so that a choice left by an earlier opening is not taken for this one, and it is tested
    // together with the result of ShowSpr.
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(
            &book, QStringLiteral("SpBalans"), QStringLiteral("Справочник финансовых результатов"), true, this, nullptr)
        || !services::SprChoice().Choose)
        return;
    Edit(*CDS_);
    CDS_->FieldByName(QStringLiteral("SpBalans_ID")).SetAsInteger(services::SprChoice().ID);
    CanEdit(false);
}

void T_BalansFrm::MasterBtnClick()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty() || !CDS_)
        return;
    // The open row is posted before the wizard starts: the wizard reads this dataset, moves its
    // cursor and appends to it, and it should find the values just typed.
    if (InEdit(CDS_))
        CDS_->Post();
    if (!DocsCDS) {
        // BasisDocChoice is called here for its effect on DocsCDS; the local choice structure is
        // not used further. Later clicks find DocsCDS set and skip this.
        services::TChooseDocument a;
        BasisDocChoice(a); // the card's documents, made once
    }
    TBalansMasterFrm master(this);
    if (master.Init(CDS, CDS_, Mode(), FReestr, DocsCDS))
        master.ShowModal();
    // Runs after a cancel too. Rows added by the wizard may have brought new groups, which would
    // otherwise stay folded.
    Grid->ExpandGroups();
    RefreshBalansControls();
}

// ---- the wizard ----

namespace {

using MSelf = TBalansMasterFrm;

} // namespace

const TDialogDecl& TBalansMasterFrm::Declaration()
{
    using Self = TBalansMasterFrm;
    static const TDialogDecl d = [] {
        TDialogDecl c;
        c.Caption = QStringLiteral("Мастер добавления финансовых результатов");
        c.OkCaption = QStringLiteral("Выполнить");
        c.CancelCaption = QStringLiteral("Отменить");
        c.MinWidth = 820;
        c.MinHeight = 600;
        c.Body = {
            Row(QStringLiteral("Период"),
                {
                    Field(ORMEL_MEMBER(PeriodEdit), "SpBalansPeriod_ID").List("SpBalansPeriodCDS").WithStretch(1),
                    Field(ORMEL_MEMBER(GodEdit), "God", QStringLiteral("Год")),
                }),
            Row(QStringLiteral("Документ"),
                {
                    Field(ORMEL_MEMBER(DocEdit), "DocStr").ReadOnly().WithStretch(1),
                    Button(ORMEL_MEMBER(DocChooseBtn), QStringLiteral("...")).WithHint(QStringLiteral("Привязать документ")),
                    Button(ORMEL_MEMBER(DocDeleteBtn), QStringLiteral("X"))
                        .WithHint(QStringLiteral("Удалить привязку к документу")),
                    Custom(ORMEL_MEMBER(ReplaceDocCB)),
                }),
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Field(ORMEL_MEMBER(SummaEdit), "Summa", QStringLiteral("Величина")),
            Field(ORMEL_MEMBER(PrimEdit), "Prim", QStringLiteral("Примечание")),
        };
        return c;
    }();
    return d;
}

// The order matters: the two datasets get their fields and are created, BuildForm then makes the
// editors, and only after that can editors and grid be bound. No card data is read here; that is
// left to Init.
TBalansMasterFrm::TBalansMasterFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
    , FMaster(std::make_unique<TOrmelClientDataSet>())
    , FRows(std::make_unique<TOrmelClientDataSet>())
    , FRowsDS(std::make_unique<db::TDataSource>())
{
    setObjectName(QStringLiteral("BalansMasterFrm"));
    auto add = [](TOrmelClientDataSet& ADataSet, const char* AName, TFieldType AType, int ASize = 0) -> db::TField& {
        return ADataSet.AddField(QString::fromLatin1(AName), AType, ASize);
    };
    add(*FMaster, "SpBalansPeriod_ID", TFieldType::ftInteger);
    add(*FMaster, "God", TFieldType::ftInteger);
    add(*FMaster, "Docs_ID", TFieldType::ftInteger);
    add(*FMaster, "NDoc", TFieldType::ftString, 128);
    add(*FMaster, "DDoc", TFieldType::ftTimeStamp);
    add(*FMaster, "DocType", TFieldType::ftString, 256);
    add(*FMaster, "DocStr", TFieldType::ftString, 256);
    FMaster->CreateDataSet();
    // the current year and quarter, not a change of the user's
    FMaster->SetLogChanges(false);
    FMaster->Append();
    const QDate today = QDate::currentDate();
    FMaster->FieldByName(QStringLiteral("God")).SetAsInteger(today.year());
    // The quarter is worked out by whole division and used as the period's ID: May gives (5 - 1) /
    // 3 + 1 = 2, December (12 - 1) / 3 + 1 = 4. This relies on the period book holding the
    // quarters under IDs 1 to 4.
    FMaster->FieldByName(QStringLiteral("SpBalansPeriod_ID")).SetAsInteger((today.month() - 1) / 3 + 1);
    FMaster->Post();
    FMaster->SetLogChanges(true);

    // RecID numbers the rows of one load and is never empty, whereas ID is the card row's key and
    // stays empty for an indicator the card has no value for. Save tells an update from an insert
    // by that.
    add(*FRows, "RecID", TFieldType::ftInteger);
    add(*FRows, "ID", TFieldType::ftInteger);
    add(*FRows, "SpBalans_ID", TFieldType::ftInteger);
    add(*FRows, "Code", TFieldType::ftString, 64).SetDisplayLabel(QStringLiteral("Код"));
    add(*FRows, "Balans", TFieldType::ftString, 1024).SetDisplayLabel(QStringLiteral("Показатель"));
    add(*FRows, "Category_ID", TFieldType::ftInteger);
    add(*FRows, "Category", TFieldType::ftString, 1024).SetDisplayLabel(QStringLiteral("Категория"));
    add(*FRows, "Razdel_ID", TFieldType::ftInteger);
    add(*FRows, "Razdel", TFieldType::ftString, 1024).SetDisplayLabel(QStringLiteral("Раздел"));
    db::TField& summa = add(*FRows, "Summa", TFieldType::ftBCD);
    summa.SetPrecision(18);
    summa.SetDisplayLabel(QStringLiteral("Величина"));
    summa.SetDisplayFormat(kNumberFormat);
    for (const char* f : {"PredSumma1", "PredSumma2"})
        add(*FRows, f, TFieldType::ftBCD).SetPrecision(18);
    add(*FRows, "Prim", TFieldType::ftString, 4096).SetDisplayLabel(QStringLiteral("Примечание"));
    add(*FRows, "DocStr", TFieldType::ftString, 128).SetDisplayLabel(QStringLiteral("Документ"));
    add(*FRows, "AutoSum", TFieldType::ftFloat);
    add(*FRows, "IsRazdelTotal", TFieldType::ftString, 1);
    add(*FRows, "IsCategoryTotal", TFieldType::ftString, 1);
    FRows->CreateDataSet();
    // RowPosted repaints the grid, and Grid is assigned further down, so nothing may post to FRows
    // before the constructor has got that far.
    FRows->AfterPost = [this](db::TDataSet&) { RowPosted(); };

    BuildForm();
    // the value and note editors are the current indicator's, the others the header's
    FRowsDS->SetDataSet(FRows.get());
    for (ui::TOrmelDataEditor* e : {SummaEdit, PrimEdit})
        e->SetDataSource(FRowsDS.get());
    DS->SetDataSet(FMaster.get());
    Grid = cxGrid->ActiveView();
    Grid->setObjectName(QStringLiteral("Grid"));
    cxGrid->OrmelProperties().StorageName = QStringLiteral("Мастер добавления финансовых результатов");
    Grid->SetDataSet(FRows.get());
    forms::ApplyListDecl({.StorageName = cxGrid->OrmelProperties().StorageName,
                             .Columns = {{"Category", QStringLiteral("Категория"), 20}, {"Razdel", QStringLiteral("Раздел"), 20},
                                 {"Code", QStringLiteral("Код"), 6}, {"Balans", QStringLiteral("Показатель"), 40},
                                 {"Summa", QStringLiteral("Величина"), 14}, {"Prim", QStringLiteral("Примечание"), 24},
                                 {"DocStr", QStringLiteral("Документ"), 20}}},
        *Grid, *FRows);
    GroupBy(*Grid, {"Category", "Razdel"});
    ReplaceDocCB->setText(QStringLiteral("с заменой документа"));
    ReplaceDocCB->setToolTip(
        QStringLiteral("Если признак установлен, то ранее указанные документы будут заменены на данный документ."));

    // a total that is not its computed sum stands out
    services::SetCustomDrawCell(*Grid, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        PaintBalansCell(*Grid, AIndex, AOption);
        // Painting reads the values through the grid's model by row number and leaves the
        // dataset's cursor alone; moving it from a paint would change the current row. Rows
        // without a source row, and columns other than Summa, keep the normal look.
        const int row = Grid->DataController().SourceRow(AIndex);
        const db::TField* f = Grid->Model().Field(AIndex.column());
        if (row < 0 || !f || f->FieldName() != QLatin1String("Summa"))
            return;
        auto value = [&](const char* AField) {
            const int c = Grid->Model().ColumnOfField(QString::fromLatin1(AField));
            return c < 0 ? Variant() : Grid->Model().Value(row, c);
        };
        // An empty value counts as 0, as it does in Sum, so the colour and the tooltip agree on
        // which totals differ.
        auto num = [](const Variant& v) { return v.IsEmptyOrNull() ? 0.0 : v.AsFloat(); };
        const bool total = value("IsRazdelTotal").AsString() == QLatin1String("Y")
            || value("IsCategoryTotal").AsString() == QLatin1String("Y");
        if (total && num(value("Summa")) != num(value("AutoSum")))
            AOption.backgroundBrush = kBalansMismatchColor;
    });
    Grid->viewport()->installEventFilter(this);
    SummaEdit->installEventFilter(this);

    PopupMenu = new QMenu(this);
    TakeAutoSumItem = PopupMenu->addAction(QString());
    connect(TakeAutoSumItem, &QAction::triggered, this, [this] { TakeAutoSum(); });
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        if (!Grid->indexAt(APos).isValid() || Grid->DataController().IsGroupRow(Grid->indexAt(APos)))
            return;
        // The caption doubles as the test: it is empty when the current row is not a total, and
        // then no menu opens. In view mode the item still shows the computed sum but cannot be
        // chosen.
        const QString caption = TakeAutoSumCaption();
        if (caption.isEmpty())
            return;
        TakeAutoSumItem->setText(caption);
        TakeAutoSumItem->setEnabled(!ViewMode());
        PopupMenu->popup(Grid->viewport()->mapToGlobal(APos));
    });

    connect(DocChooseBtn, &QPushButton::clicked, this, [this] { DocChooseClick(); });
    connect(DocDeleteBtn, &QPushButton::clicked, this, [this] { DocDeleteClick(); });
    // a new period or year reads its values, unless typed values would be lost
    auto periodCheck = [this](QObject* ASender, Variant& AValue, QString& AError, bool& AValid) {
        if (!AValid || FLoading)
            return;
        // A value typed but not yet posted is not in ChangeCount, so the open row is posted before
        // counting.
        if (InEdit(FRows.get()))
            FRows->Post();
        if (FRows->ChangeCount() > 0) {
            services::ShowInfo(QStringLiteral("Имеются изменения показателей.\r\n\r\nСмена периода запрещена!"));
            services::RejectEditValue(qobject_cast<QWidget*>(ASender), QString(), AValid, AError);
            return;
        }
        Q_UNUSED(AValue);
        // The reload waits for the event loop, after the validation has returned and the editor is
        // done with its new value; LoadPeriod takes the period and the year from the header
        // dataset. With this as the context object, the call is dropped if the dialog is destroyed
        // first.
        QTimer::singleShot(0, this, [this] {
            if (InEdit(FMaster.get()))
                FMaster->Post();
            LoadPeriod();
        });
    };
    PeriodEdit->OnValidate = periodCheck;
    GodEdit->OnValidate = periodCheck;
}

TBalansMasterFrm::~TBalansMasterFrm()
{
    // The datasets are members and die before the child widgets, which the base class deletes. The
    // grid is therefore detached here, and the post handler removed, while both sides still exist.
    FRows->AfterPost = nullptr;
    Grid->SetDataSet(nullptr);
}

db::TDataSet* TBalansMasterFrm::MasterCDS() const
{
    return FMaster.get();
}

db::TDataSet* TBalansMasterFrm::SpMasterCDS() const
{
    return FRows.get();
}

// Takes the card's record, its results and its documents by pointer without owning them, so they
// must outlive the dialog. The first two are required. They are stored before LoadPeriod runs,
// because it reads the card's rows through them. In view mode the period can still be changed to
// look at other values, but OK and the value editors are off.
bool TBalansMasterFrm::Init(db::TDataSet* ACDS, db::TDataSet* ACDS_, int AMode, int AReestr, db::TDataSet* ADocCDS)
{
    if (!ACDS || !ACDS_)
        return false;
    CDS = ACDS;
    CDS_ = ACDS_;
    DocCDS = ADocCDS;
    Reestr = AReestr;
    Mode = AMode;
    const bool edit = !ViewMode();
    OkBtn->setEnabled(edit);
    DocChooseBtn->setEnabled(edit);
    DocDeleteBtn->setEnabled(edit);
    for (ui::TOrmelDataEditor* e : {SummaEdit, PrimEdit})
        e->SetReadOnly(!edit);
    ReplaceDocCB->setEnabled(edit);
    InitDocOsnID = 0;
    LoadPeriod();
    FRows->First();
    Grid->ExpandGroups();
    return true;
}

// Rebuilds the rows for the header's period and year. Values the card already has come first, then
// every other indicator of the book as a blank row. If the book has 1, 2, 3 and the card a value
// for 2, the rows are 2 (RecID 1, with its card ID), 1 (RecID 2) and 3 (RecID 3), the last two
// without an ID. It returns false and changes nothing while changes are pending. With no period or
// year, every indicator comes up blank.
bool TBalansMasterFrm::LoadPeriod()
{
    if (InEdit(FRows.get()))
        FRows->Post();
    if (FRows->ChangeCount() > 0) {
        services::ShowInfo(QStringLiteral("Имеются изменения показателей.\r\n\r\nСмена периода запрещена!"));
        return false;
    }
    if (InEdit(FMaster.get()))
        FMaster->Post();
    // The indicator is remembered by its book ID and not by row, since the rows are deleted; after
    // the load the same indicator becomes current again if it is found.
    const int current = FRows->Active() && !FRows->IsEmpty() ? FRows->FieldByName(QStringLiteral("SpBalans_ID")).AsInteger() : 0;
    const Variant period = FieldValue(FMaster.get(), "SpBalansPeriod_ID");
    const Variant year = FieldValue(FMaster.get(), "God");
    FLoading = true;
    // With the log off, the deletes and appends do not count as changes. Otherwise the next period
    // change would be refused and Save would think the user had edited something.
    FRows->SetLogChanges(false);
    FRows->DisableControls();
    try {
        while (!FRows->IsEmpty())
            FRows->Delete();
        int rec = 0;
        // Leaves the new row open in insert state, so that the caller can add the card's values
        // before posting. An indicator missing from the book still gets its row, without name or
        // category.
        auto append = [&](int ABalans) {
            FRows->Append();
            FRows->FieldByName(QStringLiteral("RecID")).SetAsInteger(++rec);
            FRows->FieldByName(QStringLiteral("SpBalans_ID")).SetAsInteger(ABalans);
            db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpBalansCDS"));
            if (book.Locate(QStringLiteral("ID"), Variant(int32_t(ABalans)))) {
                for (const auto& [to, from] : {std::pair {"Balans", "Name"}, {"Code", "Code"},
                         {"Category_ID", "SpBalansCategory_ID"}, {"Razdel_ID", "SpBalansRazdel_ID"},
                         {"IsRazdelTotal", "IsRazdelTotal"}, {"IsCategoryTotal", "IsCategoryTotal"}})
                    FRows->FieldByName(QString::fromLatin1(to)).SetValue(FieldValue(&book, from));
            }
            // Finds the display name for a key in the given book; an empty or unknown key gives
            // Null. If the book has no NumberedName field, the text is put together as ID, point
            // and name, for example "3. " before the name of item 3.
            auto named = [&](const char* ABook, const char* AKey) {
                const Variant key = FRows->FieldByName(QString::fromLatin1(AKey)).Value();
                db::TDataSet& items = services::RefBookDataSet(QString::fromLatin1(ABook));
                if (key.IsEmptyOrNull() || !items.Locate(QStringLiteral("ID"), key))
                    return Variant::Null();
                // the item's number before its name, as the books show it
                if (const db::TField* f = items.FindField(QStringLiteral("NumberedName")))
                    return f->Value();
                return Variant(items.FieldByName(QStringLiteral("ID")).AsString() + QStringLiteral(". ")
                    + items.FieldByName(QStringLiteral("Name")).AsString());
            };
            FRows->FieldByName(QStringLiteral("Category")).SetValue(named("SpBalansCategoryCDS", "Category_ID"));
            FRows->FieldByName(QStringLiteral("Razdel")).SetValue(named("SpBalansRazdelCDS", "Razdel_ID"));
        };
        std::vector<int> present;
        if (CDS_ && CDS_->Active() && !period.IsEmptyOrNull() && !year.IsEmptyOrNull()) {
            services::TDataSetWalk walk(CDS_);
            for (CDS_->First(); !CDS_->Eof(); CDS_->Next()) {
                if (IntOf(CDS_, QStringLiteral("SpBalansPeriod_ID")) != period.AsInteger()
                    || IntOf(CDS_, QStringLiteral("God")) != year.AsInteger())
                    continue;
                const int balans = CDS_->FieldByName(QStringLiteral("SpBalans_ID")).AsInteger();
                append(balans);
                present.push_back(balans);
                FRows->FieldByName(QStringLiteral("ID")).SetValue(FieldValue(CDS_, "ID"));
                for (const char* f : {"Summa", "PredSumma1", "PredSumma2", "Prim"})
                    FRows->FieldByName(QString::fromLatin1(f)).SetValue(FieldValue(CDS_, f));
                // Number and date are each optional: number 15 without a date gives "№ 15", and
                // with neither the field is set to Null.
                QString doc;
                const Variant n = FieldValue(CDS_, "NDoc"), dd = FieldValue(CDS_, "DDoc");
                if (!n.IsEmptyOrNull() && !n.AsString().isEmpty())
                    doc = QStringLiteral("№ ") + n.AsString();
                if (!dd.IsEmptyOrNull())
                    doc += QStringLiteral(" от ") + db::FormatDateTime(QStringLiteral("dd.mm.yyyy"), dd.AsDateTime());
                FRows->FieldByName(QStringLiteral("DocStr")).SetValue(doc.isEmpty() ? Variant::Null() : Variant(doc));
                FRows->Post();
            }
        }
        db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpBalansCDS"));
        // The IDs are collected before anything is appended, because append calls Locate on this
        // same book and would move the cursor in the middle of the walk.
        std::vector<int> all;
        for (book.First(); !book.Eof(); book.Next())
            all.push_back(book.FieldByName(QStringLiteral("ID")).AsInteger());
        for (int balans : all)
            if (std::find(present.begin(), present.end(), balans) == present.end()) {
                append(balans);
                FRows->Post();
            }
        FRecalc = true;
        services::RecalcAllBalansTotals(FRows.get());
        FRecalc = false;
        if (current == 0 || !FRows->Locate(QStringLiteral("SpBalans_ID"), Variant(int32_t(current))))
            FRows->First();
    } catch (...) {
        // The flags, the controls and the change log are put back before the exception goes on;
        // otherwise the dialog would stay deaf to edits and no longer record them.
        FRecalc = false;
        FRows->EnableControls();
        FRows->SetLogChanges(true);
        FLoading = false;
        throw;
    }
    FRows->EnableControls();
    FRows->SetLogChanges(true);
    FLoading = false;
    Grid->ExpandGroups();
    return true;
}

// Runs after each post to the indicator rows and recomputes the totals of the posted row's section
// and category. It does nothing during a load, which computes all totals at its end.
void TBalansMasterFrm::RowPosted()
{
    if (FRecalc || FLoading || FRows->ControlsDisabled())
        return;
    // the computed totals are no change of the user's
    FRecalc = true;
    const bool log = FRows->LogChanges();
    FRows->SetLogChanges(false);
    try {
        services::RecalcBalansTotals(FRows.get(), FRows->FieldByName(QStringLiteral("Razdel_ID")).AsInteger(),
            FRows->FieldByName(QStringLiteral("Category_ID")).AsInteger());
    } catch (...) {
        FRows->SetLogChanges(log);
        FRecalc = false;
        throw;
    }
    FRows->SetLogChanges(log);
    FRecalc = false;
    // Another row's total may have changed its state with this post, so the whole visible grid is
    // repainted and not just the current row.
    Grid->viewport()->update();
}

// Builds the menu text for the current row, with its computed sum in brackets. An empty string
// means the row is no total; TakeAutoSum uses the same test, so the two cannot disagree. As in the
// hint, section goes before category.
QString TBalansMasterFrm::TakeAutoSumCaption() const
{
    if (FRows->IsEmpty())
        return {};
    const bool razdel = Yes(*FRows, "IsRazdelTotal"), category = Yes(*FRows, "IsCategoryTotal");
    if (!razdel && !category)
        return {};
    return QStringLiteral("Ввести итоговое значение ") + (razdel ? QStringLiteral("раздела") : QStringLiteral("категории"))
        + QStringLiteral(" (") + Number(Sum(*FRows, "AutoSum")) + QStringLiteral(")");
}

void TBalansMasterFrm::TakeAutoSum()
{
    if (ViewMode() || TakeAutoSumCaption().isEmpty())
        return;
    const double total = Sum(*FRows, "AutoSum");
    Edit(*FRows);
    // The computed sum is a double and is brought to two decimals before it is stored, so 33.333
    // goes in as 33.33. The post is logged like a typed value and also sets off RowPosted.
    FRows->FieldByName(QStringLiteral("Summa")).SetValue(Variant(Decimal::FromDouble(total, 2)));
    FRows->Post();
}

// DocStr is derived text and is not updated by itself: this has to run after every change of the
// header's document number or date. It also posts the header, so the editor shows the result at
// once.
void TBalansMasterFrm::RefreshDocStr()
{
    QString doc;
    const Variant n = FieldValue(FMaster.get(), "NDoc"), dd = FieldValue(FMaster.get(), "DDoc");
    if (!n.IsEmptyOrNull() && !n.AsString().isEmpty())
        doc = QStringLiteral("№ ") + n.AsString();
    if (!dd.IsEmptyOrNull())
        doc += QStringLiteral(" от ") + db::FormatDateTime(QStringLiteral("dd.mm.yyyy"), dd.AsDateTime());
    Edit(*FMaster);
    FMaster->FieldByName(QStringLiteral("DocStr")).SetValue(doc.isEmpty() ? Variant::Null() : Variant(doc));
    FMaster->Post();
}

void TBalansMasterFrm::DocChooseClick()
{
    if (ViewMode())
        return;
    services::TChooseDocument a;
    a.EditMode = Mode;
    a.Owner = CDS;
    // The chooser works on the header row; the field names below tell it which fields hold the
    // document's ID, number, date and type. The indicator rows are not touched until Save.
    a.Master = FMaster.get();
    a.Docs = DocCDS;
    a.Reestr = Reestr;
    a.InitID = InitDocOsnID;
    a.IDField = QStringLiteral("Docs_ID");
    a.NumberField = QStringLiteral("NDoc");
    a.DateField = QStringLiteral("DDoc");
    a.TypeField = QStringLiteral("DocType");
    services::ChooseDocument(a);
    // Called whatever the chooser returned: the text is rebuilt from the header, so after a cancel
    // it comes out as before.
    RefreshDocStr();
}

void TBalansMasterFrm::DocDeleteClick()
{
    if (ViewMode())
        return;
    services::ClearDocLink(FMaster.get(), QStringLiteral("Docs_ID"), QStringLiteral("NDoc"), QStringLiteral("DDoc"));
    RefreshDocStr();
}

bool TBalansMasterFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == Grid->viewport() && AEvent->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(AEvent);
        const QModelIndex index = Grid->indexAt(help->pos());
        const int row = index.isValid() ? Grid->DataController().SourceRow(index) : -1;
        QString hint;
        if (row >= 0) {
            // The row under the mouse is found in the dataset by RecID, since the hint is built
            // from a current row.
            const int rec = Grid->Model().Value(row, Grid->Model().ColumnOfField(QStringLiteral("RecID"))).AsInteger();
            services::TDataSetWalk walk(FRows.get());
            if (FRows->Locate(QStringLiteral("RecID"), Variant(int32_t(rec))))
                hint = BalansMismatchHint(*FRows);
        }
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, Grid->viewport());
        // The event is consumed even without a hint, so the grid's own tooltip does not appear in
        // its place.
        return true;
    }
    // Enter takes the value and goes on to the next indicator
    if (AObject == SummaEdit && AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !ViewMode()) {
            // The order matters: the editor first hands its text to the field, the post then
            // stores it and recomputes the totals, and only then does the cursor move on.
            // Returning true keeps the key from being handled a second time.
            SummaEdit->FinishEditing();
            if (InEdit(FRows.get()))
                FRows->Post();
            FRows->Next();
            return true;
        }
    }
    return TDialogForm::eventFilter(AObject, AEvent);
}

// Writes the wizard's rows to the card's dataset; it does not send them to the server itself. The
// questions and checks come first, so a refusal leaves the card untouched. False means the user
// backed out, the period or the year is not valid, or no new ID could be had.
bool TBalansMasterFrm::Save()
{
    if (InEdit(FMaster.get()))
        FMaster->Post();
    if (InEdit(FRows.get()))
        FRows->Post();
    const QString lines = BalansMismatchLines(*FRows);
    // The question is whether to cancel, so the save goes on only with the second button, "Нет";
    // any other answer returns to the dialog.
    if (!lines.isEmpty()
        && services::AskButtons(QStringLiteral("Обнаружено несоответствие итоговых сумм:\r\n") + lines + QStringLiteral("\r\n")
                   + QStringLiteral("Отменить сохранение?"),
               -6, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1)
            != 2)
        return false;
    const int docID = FieldValue(FMaster.get(), "Docs_ID").IsEmptyOrNull() ? 0 : FieldValue(FMaster.get(), "Docs_ID").AsInteger();
    const bool replace = ReplaceDocCB->isChecked();
    // With no changed indicator there is still work if a document is given and the replace mark is
    // set, as existing rows then get the new document. A document without the mark is not enough
    // to start a save.
    if (FRows->ChangeCount() == 0 && (docID == 0 || !replace))
        return true;
    const Variant period = FieldValue(FMaster.get(), "SpBalansPeriod_ID");
    if (period.IsEmptyOrNull()) {
        services::ShowError(QStringLiteral("Период обязательно должен быть указан!"));
        return false;
    }
    const Variant year = FieldValue(FMaster.get(), "God");
    // 1900 is refused along with anything below it; 1901 is the first year accepted.
    if (year.IsEmptyOrNull() || year.AsInteger() <= 1900) {
        services::ShowError(QStringLiteral("Год обязательно должен быть указан!"));
        return false;
    }
    // Here the question is whether to go on, so the first button continues, the other way round
    // from the mismatch question above. With the replace mark the text warns that existing links
    // will be removed.
    if (docID == 0
        && services::AskButtons(replace ? QStringLiteral("Документ не указан и установлен признак замены документа!\rСвязь с "
                                                         "документами будет удалена!\r\rПродолжить?")
                                        : QStringLiteral("Документ не указан!\r\rПродолжить?"),
               -5, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1)
            != 1)
        return false;

    // Without a document all three values are Null, so a leftover number or date in the header
    // cannot reach a row that has no document ID.
    const Variant docs = docID == 0 ? Variant::Null() : FieldValue(FMaster.get(), "Docs_ID");
    const Variant ndoc = docID == 0 ? Variant::Null() : FieldValue(FMaster.get(), "NDoc");
    const Variant ddoc = docID == 0 ? Variant::Null() : FieldValue(FMaster.get(), "DDoc");
    const Variant key = FieldValue(CDS, "ID");
    bool ok = true;
    FRows->DisableControls();
    CDS_->DisableControls();
    try {
        for (FRows->First(); !FRows->Eof() && ok; FRows->Next()) {
            auto empty = [&](const char* AField) {
                const Variant v = FieldValue(FRows.get(), AField);
                return v.IsEmptyOrNull() || (v.IsString() && v.AsString().isEmpty());
            };
            const Variant id = FieldValue(FRows.get(), "ID");
            if (id.IsEmptyOrNull()) {
                // LoadPeriod lists every indicator of the book, so most blank rows are just
                // offers; a row is added to the card only when an amount or a note was entered. An
                // empty string counts as blank.
                if (empty("Summa") && empty("PredSumma1") && empty("PredSumma2") && empty("Prim"))
                    continue;
                NewID = services::GetGenValue(QStringLiteral("Balans"), true);
                // A generator value of 0 means no ID was given. The check comes before Append, so
                // no row without a key is started.
                if (NewID == 0) {
                    ok = false;
                    break;
                }
                CDS_->Append();
                CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(NewID);
                // Key_ID ties the new row to the card's record; period, year and document come
                // from the header and are the same for every row added in this save.
                CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(key);
                CDS_->FieldByName(QStringLiteral("God")).SetValue(year);
                CDS_->FieldByName(QStringLiteral("SpBalansPeriod_ID")).SetValue(period);
                CDS_->FieldByName(QStringLiteral("Docs_ID")).SetValue(docs);
                CDS_->FieldByName(QStringLiteral("NDoc")).SetValue(ndoc);
                CDS_->FieldByName(QStringLiteral("DDoc")).SetValue(ddoc);
                for (const char* f : {"SpBalans_ID", "Summa", "PredSumma1", "PredSumma2", "Prim"})
                    CDS_->FieldByName(QString::fromLatin1(f)).SetValue(FieldValue(FRows.get(), f));
                CDS_->Post();
                continue;
            }
            // The row came from the card with this ID, so it has to be there still. If it is not,
            // the save stops with an error, because writing would otherwise hit whatever row is
            // current.
            if (!CDS_->Locate(QStringLiteral("ID"), id))
                throw EOrmelError(QStringLiteral("Ошибка синхронизации показателей.\r\nПоказатель не найден!"));
            for (const char* f : {"Summa", "PredSumma1", "PredSumma2", "Prim"})
                SetIfDiffers(*CDS_, f, FieldValue(FRows.get(), f));
            // A row without a document takes the header's; a row that has one keeps it unless the
            // replace mark is set. With document 9 in the header, a row linked to 5 stays at 5
            // without the mark and goes to 9 with it. With the mark and no document, the link is
            // cleared. This covers the period's unchanged rows as well.
            if (FieldValue(CDS_, "Docs_ID").IsEmptyOrNull() || replace) {
                SetIfDiffers(*CDS_, "Docs_ID", docs);
                SetIfDiffers(*CDS_, "NDoc", ndoc);
                SetIfDiffers(*CDS_, "DDoc", ddoc);
            }
            // SetIfDiffers opened an edit only if something differed, so an untouched row is
            // neither posted nor counted as changed.
            if (InEdit(CDS_))
                CDS_->Post();
        }
    } catch (...) {
        // A half-filled row is dropped and the controls of both datasets are enabled again before
        // the exception goes on, so the card's grid does not stay frozen.
        if (InEdit(CDS_))
            CDS_->Cancel();
        CDS_->EnableControls();
        FRows->EnableControls();
        throw;
    }
    CDS_->EnableControls();
    FRows->EnableControls();
    return ok;
}

} // namespace ormel::client::details
