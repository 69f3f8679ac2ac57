/*
 * Edits the links between accounting object types and printed forms, one row of RepObjCDS per
 * link. Init must run before the window is used, as it sets CDS, on which the handlers work, and
 * binds the type, name and description editors to it through FDS. The report code box is not
 * bound: ShowReportCode copies the row into it, and ReportEditValidate or ChooseReportBtnClick
 * writes back to the row. Edits gather in the dataset until SaveBtnClick applies them, while
 * CloseQuery asks before discarding them. The dataset comes from the shared data sets and outlives
 * the window, so its filter and sort order are reset on closing.
 */
#include "client/reports/ManageRepObjForm.h"
#include "client/forms/ListDecl.h"

#include "client/forms/WindowRegistration.h"
#include "client/reports/ReportsButtons.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/openers/SprOpeners.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::reports {

ORMEL_REGISTER_WINDOW(TManageRepObjFrm, &TManageRepObjFrm::Init);

namespace {

// The key of this window in the window register; the constructor and the destructor must use the
// same one.
const QString kReference = QStringLiteral("TManageRepObjFrm");

db::TDataSet& TypeBook()
{
    return services::RefBookDataSet(QStringLiteral("SpRepObjCDS"));
}

// True while a row is being changed or inserted. Callers test it before Edit(), so a row just
// appended stays in its insert state, and a null dataset counts as not editing.
bool Editing(const db::TDataSet* ADataSet)
{
    return ADataSet && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert);
}

} // namespace

TManageRepObjFrm::TManageRepObjFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
    , FDS(std::make_unique<db::TDataSource>())
{
    setObjectName(QStringLiteral("TManageRepObjFrm"));
    setWindowTitle(QStringLiteral("Настройка привязки печатных форм к объектам учета"));
    auto* root = new QVBoxLayout(this);
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Тип объекта учета"), this));
    RepObjFilterEdit = new QComboBox(this);
    RepObjFilterEdit->setObjectName(QStringLiteral("RepObjFilterEdit"));
    filter->addWidget(RepObjFilterEdit, 1);
    FilterChooseBtn = GuardedButton(
        this, "FilterChooseBtn", QStringLiteral("Выбрать из справочника"), [this] { ChooseFilterTypeClick(); }, filter);
    FilterAllBtn = GuardedButton(
        this, "FilterAllBtn", QStringLiteral("ВСЕ"), [this] { ApplyTypeFilter(0); }, filter);
    root->addLayout(filter);
    // The activated signal comes from the user's choice alone, so the setCurrentIndex calls in
    // ApplyTypeFilter do not start the filter again.
    connect(RepObjFilterEdit, &QComboBox::activated, this,
        [this] { Guarded([this] { ApplyTypeFilter(RepObjFilterEdit->currentData().toInt()); }); });

    cxGrid = new ui::TOrmelGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    cxGridDBTableView1 = cxGrid->ActiveView();
    root->addWidget(cxGrid, 1);

    auto* form = new QFormLayout;
    RepObjDBLEdit = new ui::TOrmelDBLookupComboBox(this);
    RepObjDBLEdit->setObjectName(QStringLiteral("RepObjDBLEdit"));
    RepObjDBLEdit->SetReadOnly(true);
    TypeChooseBtn
        = GuardedButton(this, "TypeChooseBtn", QStringLiteral("Выбрать из справочника"), [this] { ChooseTypeBtnClick(); });
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(RepObjDBLEdit, 1);
    typeRow->addWidget(TypeChooseBtn);
    ReportEdit = new QLineEdit(this);
    ReportEdit->setObjectName(QStringLiteral("ReportEdit"));
    ReportEdit->setMaximumWidth(120);
    ReportChooseBtn
        = GuardedButton(this, "ReportChooseBtn", QStringLiteral("Выбрать из списка"), [this] { ChooseReportBtnClick(); });
    ReportNameLabel = new QLabel(this);
    ReportNameLabel->setObjectName(QStringLiteral("ReportNameLabel"));
    auto* reportRow = new QHBoxLayout;
    reportRow->addWidget(ReportEdit);
    reportRow->addWidget(ReportChooseBtn);
    reportRow->addWidget(ReportNameLabel, 1);
    WorkNameEdit = new ui::TOrmelDBTextEdit(this);
    WorkNameEdit->setObjectName(QStringLiteral("WorkNameEdit"));
    DeskEdit = new ui::TOrmelDBTextEdit(this);
    DeskEdit->setObjectName(QStringLiteral("DeskEdit"));
    form->addRow(QStringLiteral("Тип объекта учета"), typeRow);
    form->addRow(QStringLiteral("Печатная форма *"), reportRow);
    form->addRow(QStringLiteral("Рабочее наименование"), WorkNameEdit);
    form->addRow(QStringLiteral("Описание"), DeskEdit);
    root->addLayout(form);
    // a typed code is taken when the user leaves the box; a wrong one keeps the focus there
    connect(ReportEdit, &QLineEdit::editingFinished, this, [this] {
        // Leaving the box without typing also ends editing. The modified mark tells the two apart,
        // so a code put there by ShowReportCode is not validated or written back to the row.
        if (!ReportEdit->isModified())
            return;
        Guarded([this] {
            if (ReportEditValidate(ReportEdit->text()))
                ReportEdit->setModified(false);
            else
                ReportEdit->setFocus();
        });
    });

    auto* bar = new QHBoxLayout;
    AddBtn = GuardedButton(
        this, "AddBtn", QStringLiteral("Добавить"), [this] { AddBtnClick(); }, bar);
    DeleteBtn = GuardedButton(
        this, "DeleteBtn", QStringLiteral("Удалить"), [this] { DeleteBtnClick(); }, bar);
    bar->addStretch(1);
    SaveBtn = GuardedButton(
        this, "SaveBtn", QStringLiteral("Сохранить"), [this] { SaveBtnClick(); }, bar);
    CancelBtn = GuardedButton(
        this, "CancelBtn", QStringLiteral("Отменить"), [this] { close(); }, bar);
    root->addLayout(bar);
    resize(1000, 640);
    // The data module reaches the window through this entry, using the IOwningWindow methods, so
    // the destructor has to take it out again.
    services::Services().Windows().Register(kReference, this);
}

TManageRepObjFrm::~TManageRepObjFrm()
{
    services::Services().Windows().Unregister(kReference, this);
}

// Null before Init, and also when the dataset is not a TClientDataSet. Callers must check, since
// ChangeCount, CancelUpdates and ApplyCDS need the cached kind.
db::TClientDataSet* TManageRepObjFrm::Cached() const
{
    return dynamic_cast<db::TClientDataSet*>(CDS);
}

bool TManageRepObjFrm::Init(QString Caption)
{
    if (!Caption.isEmpty())
        setWindowTitle(Caption);
    CDS = &services::Services().DataSets().DataSet(QStringLiteral("RepObjCDS"));
    if (!CDS->Active())
        CDS->Open();
    // Opened here because ReportEditValidate looks up typed codes in this catalogue and does not
    // open it itself.
    db::TDataSet& reports = services::Services().DataSets().DataSet(QStringLiteral("SpReportsCDS"));
    if (!reports.Active())
        reports.Open();
    // the columns in the window's order, whatever the dataset's field order
    static const forms::TListDecl kLinks {.StorageName = QStringLiteral("Настройка привязки печатных форм"),
        .Columns = {{"RepObj", QStringLiteral("Тип объекта учета")}, {"Name", QStringLiteral("Печатная форма")},
            {"SpReports_ID", QStringLiteral("Код печатной формы")}, {"Desk", QStringLiteral("Описание")},
            {"WorkName", QStringLiteral("Рабочее наименование")}}};
    forms::ApplyListDecl(kLinks, *cxGridDBTableView1, *CDS);
    // Moving to another row has to refresh the code box and the report's name by hand, as neither
    // is bound to the dataset. The connection follows ApplyListDecl, which sets up the view.
    if (QItemSelectionModel* sel = cxGridDBTableView1->selectionModel())
        connect(sel, &QItemSelectionModel::currentChanged, this, [this] { ShowReportCode(); });
    FDS->SetDataSet(CDS);
    RepObjDBLEdit->SetDataSource(FDS.get());
    RepObjDBLEdit->SetDataField(QStringLiteral("SpRepObj_Id"));
    RepObjDBLEdit->SetListSource(&TypeBook(), QStringLiteral("ID"), QStringLiteral("Name"));
    WorkNameEdit->SetDataSource(FDS.get());
    WorkNameEdit->SetDataField(QStringLiteral("WorkName"));
    DeskEdit->SetDataSource(FDS.get());
    DeskEdit->SetDataField(QStringLiteral("Desk"));
    // the type filter: empty is every link
    RepObjFilterEdit->addItem(QString(), 0);
    // The walk moves the cursor of the type book itself, which is also the lookup's list source,
    // and leaves it at the end. Code that needs a certain type there calls Locate first.
    db::TDataSet& types = TypeBook();
    for (types.First(); !types.Eof(); types.Next())
        RepObjFilterEdit->addItem(
            types.FieldByName(QStringLiteral("Name")).AsString(), types.FieldByName(QStringLiteral("ID")).AsInteger());
    // Comes last because it uses CDS unchecked and looks for the type among the items just added.
    // It also sets the editors' first enabled state.
    ApplyTypeFilter(0);
    return true;
}

// Filters the links, then brings the combo box and the editors into line. For example, type 7 sets
// the filter SpRepObj_ID=7, while 0 sets an empty filter text, which lets each link through.
void TManageRepObjFrm::ApplyTypeFilter(int AType)
{
    try {
        CDS->SetFilter(AType != 0 ? QStringLiteral("SpRepObj_ID=%1").arg(AType) : QString());
        CDS->SetFiltered(true);
        if (!CDS->Active())
            CDS->Open();
        FilterType = AType;
    } catch (const EAbort&) {
        // An abort is passed on with FilterType and the combo box untouched; other failures first
        // set both back to "no type" and are then rethrown for the caller to report.
        throw;
    } catch (...) {
        FilterType = 0;
        RepObjFilterEdit->setCurrentIndex(0);
        UpdateRepObjEditors();
        throw;
    }
    // findData gives -1 for a type that is not among the items, and the box then shows its empty
    // first line.
    const int at = RepObjFilterEdit->findData(AType);
    RepObjFilterEdit->setCurrentIndex(at < 0 ? 0 : at);
    UpdateRepObjEditors();
}

void TManageRepObjFrm::ChooseFilterTypeClick()
{
    // The book opens on the type now filtered by, if there is one. The filter changes only when
    // ShowSpr succeeds and a choice was really made.
    db::TDataSet& types = TypeBook();
    if (FilterType != 0)
        types.Locate(QStringLiteral("ID"), Variant(int32_t(FilterType)));
    if (services::ShowSpr(&types, QStringLiteral("SpRepObj"),
            QStringLiteral("Классификатор типов объектов учета для связи с печатными формами"), true, this, nullptr)
        && services::SprChoice().Choose)
        ApplyTypeFilter(services::SprChoice().ID);
}

// Run after changes to the set of visible rows, such as a filter, an added row or a deletion.
// Without a row there is nothing to write to, so the editors become read-only and the delete and
// choose buttons are disabled.
void TManageRepObjFrm::UpdateRepObjEditors()
{
    const bool any = CDS && CDS->Active() && !CDS->IsEmpty();
    DeleteBtn->setEnabled(any);
    TypeChooseBtn->setEnabled(any);
    ReportChooseBtn->setEnabled(any);
    ReportEdit->setReadOnly(!any);
    WorkNameEdit->SetReadOnly(!any);
    DeskEdit->SetReadOnly(!any);
    // Read-only boxes take the window's background colour. Both colours are read from the form's
    // own palette, not from the box's altered one, so the normal background returns once there is
    // a row.
    const QPalette::ColorRole role = any ? QPalette::Base : QPalette::Window;
    for (QWidget* w : std::initializer_list<QWidget*> {ReportEdit, WorkNameEdit, DeskEdit}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, palette().color(role));
        w->setPalette(p);
    }
    ShowReportCode();
}

void TManageRepObjFrm::ShowReportCode()
{
    const bool any = CDS && CDS->Active() && !CDS->IsEmpty();
    db::TField* code = any ? CDS->FindField(QStringLiteral("SpReports_ID")) : nullptr;
    db::TField* name = any ? CDS->FindField(QStringLiteral("Name")) : nullptr;
    // With no row, or with a null field, the box and the label are cleared, so nothing of the
    // previous row stays on show.
    ReportEdit->setText(code && !code->IsNull() ? code->AsString() : QString());
    ReportEdit->setModified(false);
    ReportNameLabel->setText(name && !name->IsNull() ? name->AsString() : QString());
}

void TManageRepObjFrm::AddBtnClick()
{
    // Read before Append, which makes the new, still empty row the current one.
    const Variant previousType = CDS->IsEmpty() ? Variant::Null() : CDS->FieldByName(QStringLiteral("SpRepObj_Id")).Value();
    CDS->Append();
    // The larger of the two numbers counts: with MaxID at 40 and GetMaxID returning 37, the new
    // row gets 41. This keeps the numbering from falling back below a value the window already
    // holds.
    MaxID = std::max(MaxID, services::GetMaxID(QStringLiteral("RepObj")));
    CDS->FieldByName(QStringLiteral("ID")).SetValue(Variant(int32_t(MaxID + 1)));
    // The filtered type goes first, since a row of another type would not match the filter. With
    // no filter the type of the row that was current is repeated, and with neither the field is
    // left as Append made it.
    if (FilterType != 0)
        CDS->FieldByName(QStringLiteral("SpRepObj_Id")).SetValue(Variant(int32_t(FilterType)));
    else if (!previousType.IsEmptyOrNull())
        CDS->FieldByName(QStringLiteral("SpRepObj_Id")).SetValue(previousType);
    UpdateRepObjEditors();
    RepObjDBLEdit->setFocus();
}

void TManageRepObjFrm::DeleteBtnClick()
{
    if (!CDS || CDS->IsEmpty())
        return;
    if (services::AskButtons(
            QStringLiteral("Вы действительно хотите удалить запись?"), 3, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        != 1)
        return;
    // The deletion reaches the server with SaveBtnClick; until then it counts as a change that
    // CloseQuery can still undo.
    CDS->Delete();
    UpdateRepObjEditors();
}

// Needs a current row, which UpdateRepObjEditors ensures by making the box read-only when there is
// none. The row is touched only after the code has been found, so a refused code leaves the data
// as it was.
bool TManageRepObjFrm::ReportEditValidate(const QString& AText)
{
    const QString text = AText.trimmed();
    if (text.isEmpty()) {
        services::ShowError(QStringLiteral("Печатная форма не указана!!!"));
        return false;
    }
    bool ok = false;
    // Fails for text such as 15a and also for a number too large for an int, while spaces around
    // 15 have already been trimmed.
    const int id = text.toInt(&ok);
    if (!ok) {
        services::ShowError(QStringLiteral("Для отмены нажмите ESC!"));
        return false;
    }
    // a report the catalogue's own filter hides is still a report
    db::TDataSet& reports = services::Services().DataSets().DataSet(QStringLiteral("SpReportsCDS"));
    reports.SetFiltered(false);
    reports.SetFilter(QString());
    if (!reports.Locate(QStringLiteral("ID"), Variant(int32_t(id)))) {
        services::ShowWarning(QStringLiteral("Отчет с идентификатором %1 не найден!").arg(text));
        return false;
    }
    if (!Editing(CDS))
        CDS->Edit();
    CDS->FieldByName(QStringLiteral("SpReports_ID")).SetValue(Variant(int32_t(id)));
    // The name is stored beside the code because the grid and ShowReportCode read it from the link
    // row, not from the catalogue.
    CDS->FieldByName(QStringLiteral("Name")).SetValue(reports.FieldByName(QStringLiteral("Name")).Value());
    ReportNameLabel->setText(reports.FieldByName(QStringLiteral("Name")).AsString());
    return true;
}

void TManageRepObjFrm::ChooseReportBtnClick()
{
    if (!CDS || CDS->IsEmpty())
        return;
    db::TField& code = CDS->FieldByName(QStringLiteral("SpReports_ID"));
    // The list opens with the row's present code, or 0 when it has none. A cancelled choice
    // returns before Edit(), so it does not put the row into edit.
    if (!services::ShowManageReports(code.IsNull() ? 0 : code.AsInteger(), true))
        return;
    if (!Editing(CDS))
        CDS->Edit();
    // SprChoice() is shared by the choosing windows, so its ID and name are taken before another
    // one can be opened.
    code.SetValue(Variant(int32_t(services::SprChoice().ID)));
    CDS->FieldByName(QStringLiteral("Name")).SetValue(services::SprChoice().Name);
    ShowReportCode();
}

void TManageRepObjFrm::ChooseTypeBtnClick()
{
    if (!CDS || CDS->IsEmpty())
        return;
    db::TDataSet& types = TypeBook();
    db::TField& type = CDS->FieldByName(QStringLiteral("SpRepObj_Id"));
    // Puts the book on the row's present type, so the choice starts there; a row without a type
    // leaves the cursor where it was.
    if (!type.IsNull())
        types.Locate(QStringLiteral("ID"), type.Value());
    if (!services::ShowSpr(&types, QStringLiteral("SpRepObj"),
            QStringLiteral("Справочник типов объектов учета для связи с печатными формами"), true, this, nullptr)
        || !services::SprChoice().Choose)
        return;
    if (!Editing(CDS))
        CDS->Edit();
    // RepObjDBLEdit is bound to this same field through FDS, so no refresh by hand follows, unlike
    // after choosing a report.
    type.SetValue(Variant(int32_t(services::SprChoice().ID)));
}

void TManageRepObjFrm::SaveBtnClick()
{
    db::TClientDataSet* c = Cached();
    if (!c)
        return;
    // The row still being edited has to be posted first to be among the changes that ApplyCDS
    // sends.
    if (Editing(c))
        c->Post();
    // When applying does not succeed the window stays open, with the changes still at hand for
    // another try.
    if (services::ApplyCDS(c))
        close();
}

bool TManageRepObjFrm::CloseQuery()
{
    // A row not yet posted is cancelled before the count, so the question below concerns posted
    // changes alone. An answer other than 1 keeps the window and those changes.
    if (Editing(CDS))
        CDS->Cancel();
    if (db::TClientDataSet* c = Cached(); c && c->ChangeCount() > 0) {
        if (services::AskButtons(QStringLiteral("Вы действительно хотите выйти с потерей сделанных \r\nизменений?"), 3,
                {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
            return false;
        c->CancelUpdates();
    }
    // The dataset stays with the data module after the window has gone; a filter left on it would
    // hide links from its next user.
    if (CDS) {
        CDS->SetFilter(QString());
        CDS->SetFiltered(false);
        CDS->SetIndexFieldNames(QString());
    }
    return ui::TOrmelForm::CloseQuery();
}

// Lets the data module's rules lead the user to a field by its editor's name; a name not listed
// here is ignored.
void TManageRepObjFrm::FocusEditor(const QString& AName)
{
    if (AName == QLatin1String("RepObjDBLEdit"))
        RepObjDBLEdit->setFocus();
    else if (AName == QLatin1String("ReportEdit")) {
        ReportEdit->setFocus();
        ReportEdit->selectAll();
    }
}

// MaxID is the one value given out; another name yields an empty Variant.
Variant TManageRepObjFrm::Value(const QString& AName) const
{
    if (AName == QLatin1String("MaxID"))
        return Variant(MaxID);
    return {};
}

// The next AddBtnClick counts on from the number set here, unless GetMaxID returns a larger one.
// An empty or null value leaves MaxID as it is.
void TManageRepObjFrm::SetValue(const QString& AName, const Variant& AValue)
{
    if (AName == QLatin1String("MaxID") && !AValue.IsEmptyOrNull())
        MaxID = AValue.AsInteger();
}

} // namespace ormel::client::reports
