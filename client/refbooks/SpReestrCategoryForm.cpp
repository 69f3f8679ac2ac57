/*
 * Builds a two-pane editor whose left and right editors write, through separate data sources, to
 * two client datasets fetched from the reference-book module. The constructor only makes the
 * widgets; Init has to follow, since it finds the datasets, connects them and reads the edit right
 * that CanEdit turns into enabled or read-only controls. Edits gather in the datasets' change
 * logs: saving finishes the editors, posts both rows and applies the two datasets together, while
 * cancelling drops the open edit and then the log. Modified is the shared test behind the save and
 * cancel buttons and the question asked on closing.
 */
#include "client/refbooks/SpReestrCategoryForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/refbooks/SprColumns.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/RecordReestr.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/DataSetModel.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TSpReestrCategoryFrm, &TSpReestrCategoryFrm::Init);

namespace {

using namespace forms;

// The kind argument of AskButtons: the first goes with the loss-of-changes warning in
// CancelBtnClick, the second with the three-way question in closeEvent.
constexpr int kWarning = 2, kQuestion = 3;

} // namespace

TSpReestrCategoryFrm::TSpReestrCategoryFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FCategorySource(std::make_unique<db::TDataSource>())
    , FBaseSource(std::make_unique<db::TDataSource>())
{
    using Self = TSpReestrCategoryFrm;
    setObjectName(QStringLiteral("SpReestrCategoryFrm"));
    setWindowTitle(QStringLiteral("Классификатор категорий реестров объектов учета"));
    EnterAsTab = true;
    const TNode categories = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(CategoryGrid)).WithStretch(1),
            Panel(TLayout::Form,
                {Field(ORMEL_MEMBER(NameEdit), "Name", QStringLiteral("Наименование")),
                    Field(ORMEL_MEMBER(LiteraEdit), "Litera", QStringLiteral("Литера")),
                    Field(ORMEL_MEMBER(FullNameEdit), "FullName", QStringLiteral("Полное наим.")),
                    Field(ORMEL_MEMBER(NTemplateEdit), "NTemplate", QStringLiteral("Шаблон номера")),
                    Field(ORMEL_MEMBER(CounterEdit), "SpReestrCategoryNum_ID", QStringLiteral("Счетчик номера"))}),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral(" Удалить")), Stretch()}),
        });
    // NTemplate and SpReestrCategoryNum_ID are named in both trees, so the field name alone does
    // not tell the two sets of editors apart; the source handed to Build does.
    const TNode bases = Group(QStringLiteral("Индивидуальные настройки для баз данных"), TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(BaseGrid)).WithStretch(1),
            Panel(TLayout::Form,
                {Field(ORMEL_MEMBER(BaseEdit), "SpBase_ID", QStringLiteral("База")),
                    Field(ORMEL_MEMBER(BaseNTemplateEdit), "NTemplate", QStringLiteral("Шаблон номера")),
                    Field(ORMEL_MEMBER(BaseCounterEdit), "SpReestrCategoryNum_ID", QStringLiteral("Счетчик номера"))}),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(AddBaseBtn), QStringLiteral("Добавить")),
                    Button(ORMEL_MEMBER(DelBaseBtn), QStringLiteral(" Удалить")), Stretch()}),
        });
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(splitter);
    auto* right = new QWidget(splitter);
    // the per-database editors are bound to their own source, the categories' to theirs
    Build(*this, categories, left, FCategorySource.get());
    Build(*this, bases, right, FBaseSource.get());
    right->setMinimumWidth(230);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    const TNode layout = Panel(TLayout::Vertical,
        {Panel(TLayout::Horizontal,
            {Stretch(), Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("Запомнить")).WithShortcut("Ctrl+S"),
                Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отменить")),
                Button(ORMEL_MEMBER(CloseBtn), QStringLiteral("Закрыть"))})});
    auto* bottom = new QWidget(this);
    Build(*this, layout, bottom);
    auto* box = new QVBoxLayout(this);
    box->addWidget(splitter, 1);
    box->addWidget(bottom);
    CategoryView = CategoryGrid->ActiveView();
    BaseView = BaseGrid->ActiveView();
    for (ui::TOrmelGridDBTableView* v : {CategoryView, BaseView}) {
        services::SetupGridView(*v);
        // Values are meant to be changed in the editors below each grid, and those are the ones
        // PostPending finishes before a save.
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    // The delegates are kept in members because their lookup rules can be filled only in Init,
    // when the lookup datasets are known.
    CategoryCells = new TSprCellDelegate(CategoryView);
    CategoryView->setItemDelegate(CategoryCells);
    BaseCells = new TSprCellDelegate(BaseView);
    BaseView->setItemDelegate(BaseCells);
    resize(1100, 600);
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    connect(AddBaseBtn, &QPushButton::clicked, this, [this] { AddBaseBtnClick(); });
    connect(DelBaseBtn, &QPushButton::clicked, this, [this] { DelBaseBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    // Going through close() makes the button ask the same questions in closeEvent as the window's
    // own close box.
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
}

TSpReestrCategoryFrm::~TSpReestrCategoryFrm()
{
    // The registration holds a pointer to this window, so it goes first. The datasets belong to
    // the module and not to the form, which is why the sources are detached from them here and
    // nothing is deleted.
    FRegistration.reset();
    FBaseSource->SetDataSet(nullptr);
    FCategorySource->SetDataSet(nullptr);
}

// Either returns true or throws EOrmelError, when the module or one of the two edited datasets is
// not there. An empty caption keeps the title set by the constructor.
bool TSpReestrCategoryFrm::Init(const QString& ACaption)
{
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    TSPDM* module = SPDM();
    if (!module)
        throw EOrmelError(QStringLiteral("Модуль справочников не создан"));
    // The client dataset type is needed, not just the base class, because Modified and
    // CancelBtnClick work with ChangeCount and CancelUpdates.
    CategoryCDS = dynamic_cast<db::TClientDataSet*>(&module->DataSet(QStringLiteral("SpReestrCategoryCDS")));
    BaseCDS = dynamic_cast<db::TClientDataSet*>(&module->DataSet(QStringLiteral("SpReestrCategoryBaseCDS")));
    if (!CategoryCDS || !BaseCDS)
        throw EOrmelError(QStringLiteral("Не найдены наборы данных категорий реестров"));
    db::TDataSet& counters = module->DataSet(QStringLiteral("SpReestrCategoryNumCDS"));
    db::TDataSet& databases = module->DataSet(QStringLiteral("SpBaseCDS"));
    // All four are opened before the combo boxes, grids and cell rules are tied to them. The casts
    // only give the initializer list a single element type.
    for (db::TDataSet* d : {&counters, &databases, static_cast<db::TDataSet*>(CategoryCDS), static_cast<db::TDataSet*>(BaseCDS)})
        services::OpenDataSetIfClosed(d);
    // The right is read once here; later CanEdit calls reuse the stored result, so a right changed
    // meanwhile shows only after another Init.
    CanEditMode = services::CheckSprEditRight(QStringLiteral("SpReestrCategory"), false);
    CounterEdit->SetListSource(&counters, QStringLiteral("ID"), QStringLiteral("Name"));
    BaseCounterEdit->SetListSource(&counters, QStringLiteral("ID"), QStringLiteral("Name"));
    BaseEdit->SetListSource(&databases, QStringLiteral("ID"), QStringLiteral("Name"));
    ApplyListDecl(
        TListDecl {.StorageName = QStringLiteral("Категории реестров"),
            .Columns = {{"Name", QStringLiteral("Наименование"), 36}, {"NTemplate", QStringLiteral("Шаблон номера"), 20},
                {"SpReestrCategoryNum_ID", QStringLiteral("Счетчик номеров объектов"), 24}}},
        *CategoryView, *CategoryCDS);
    ApplyListDecl(TListDecl {.StorageName = QStringLiteral("Категории реестров: базы данных"),
                      .Columns = {{"SpBase_ID", QStringLiteral("База"), 20}, {"NTemplate", QStringLiteral("Шаблон номера"), 18},
                          {"SpReestrCategoryNum_ID", QStringLiteral("Счетчик номеров объектов"), 20}}},
        *BaseView, *BaseCDS);
    // The grid columns hold keys, and these rules have the cells show the Name of the matching row
    // instead. The counter rule serves both grids, since the key field has the same name in both,
    // while the database rule is for the right one alone.
    TSprCellRule counter;
    counter.LookupBook = &counters;
    counter.LookupResult = QStringLiteral("Name");
    TSprCellRule base;
    base.LookupBook = &databases;
    base.LookupResult = QStringLiteral("Name");
    CategoryCells->Rules.insert(QStringLiteral("SPREESTRCATEGORYNUM_ID"), counter);
    BaseCells->Rules.insert(QStringLiteral("SPREESTRCATEGORYNUM_ID"), counter);
    BaseCells->Rules.insert(QStringLiteral("SPBASE_ID"), base);
    // The datasets are attached before the handlers below are assigned, so attaching them does not
    // run CanEdit on a half-prepared window; the explicit call near the end sets the first state.
    FCategorySource->SetDataSet(CategoryCDS);
    FBaseSource->SetDataSet(BaseCDS);
    // the buttons follow the rows and the unsaved changes
    FBaseSource->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        // A report that carries a field concerns one value and leaves the set of rows as it was,
        // so only a report without a field re-evaluates the controls.
        if (!AField)
            CanEdit();
    };
    FBaseSource->OnStateChange = [this](db::TDataSource&) { UpdateActions(); };
    FCategorySource->OnStateChange = [this](db::TDataSource&) { UpdateActions(); };
    FRegistration = std::make_unique<TSpWindowRegistration>(QStringLiteral("TSpReestrCategoryFrm"), this);
    CanEdit();
    return true;
}

// Members are called by name from outside; a name that is not listed is ignored without an error,
// as in SpFocus.
void TSpReestrCategoryFrm::SpRun(const QString& AMember)
{
    if (AMember == QLatin1String("CanEdit"))
        CanEdit();
}

void TSpReestrCategoryFrm::SpFocus(const QString& AEditor)
{
    if (AEditor == QLatin1String("BaseEdit"))
        BaseEdit->setFocus();
    else if (AEditor == QLatin1String("NameEdit"))
        NameEdit->setFocus();
}

// The category editors depend on the right alone, the per-database ones also on a row to write to.
// With the right, one category and no per-database rows, the left editors and AddBaseBtn are on,
// while the right editors are read-only and DelBaseBtn is off. Call it after any change in the
// number of rows.
void TSpReestrCategoryFrm::CanEdit()
{
    services::SetGridViewEditStyle(*CategoryView, CanEditMode);
    services::SetGridViewEditStyle(*BaseView, CanEditMode);
    for (ui::TOrmelDataEditor* e :
        {NameEdit, LiteraEdit, FullNameEdit, NTemplateEdit, static_cast<ui::TOrmelDataEditor*>(CounterEdit)})
        e->SetReadOnly(!CanEditMode);
    const bool bases = CanEditMode && HasRows(BaseCDS);
    for (ui::TOrmelDataEditor* e :
        {static_cast<ui::TOrmelDataEditor*>(BaseEdit), BaseNTemplateEdit, static_cast<ui::TOrmelDataEditor*>(BaseCounterEdit)})
        e->SetReadOnly(!bases);
    AddBtn->setEnabled(CanEditMode);
    DelBtn->setEnabled(CanEditMode && HasRows(CategoryCDS));
    AddBaseBtn->setEnabled(CanEditMode && HasRows(CategoryCDS));
    DelBaseBtn->setEnabled(bases);
    UpdateActions();
}

// Kept apart from CanEdit so that a mere state change, such as a row entering edit, refreshes just
// the two buttons that depend on it.
void TSpReestrCategoryFrm::UpdateActions()
{
    const bool changed = Modified();
    SaveBtn->setEnabled(changed);
    CancelBtn->setEnabled(changed);
}

// An open edit counts as a change even before it is posted, so the save button does not wait for
// the Post. Null datasets are skipped, which gives false before Init.
bool TSpReestrCategoryFrm::Modified() const
{
    for (const db::TClientDataSet* d : {CategoryCDS, BaseCDS})
        if (d && (InEdit(d) || d->ChangeCount() > 0))
            return true;
    return false;
}

void TSpReestrCategoryFrm::AddBtnClick()
{
    if (!CategoryCDS || !CategoryCDS->Active())
        return;
    // The key is fetched before Append, so a zero result ends the method with the dataset
    // untouched and no half-made row.
    const int32_t id = services::GetGenValue(QStringLiteral("SpReestrCategory"), true);
    if (id == 0)
        return;
    CategoryCDS->Append();
    CategoryCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    NameEdit->setFocus();
    CanEdit();
}

void TSpReestrCategoryFrm::AddBaseBtnClick()
{
    if (!BaseCDS || !BaseCDS->Active() || !HasRows(CategoryCDS))
        return;
    // The new row will refer to this category by key, so an edit still open on the category is
    // posted first.
    if (InEdit(CategoryCDS))
        CategoryCDS->Post();
    const int32_t id = services::GetGenValue(QStringLiteral("SpReestrCategoryBase"), true);
    if (id == 0)
        return;
    // The key and template are taken before Append. The template is only a starting value: the
    // override begins equal to the category's own and can then be changed.
    const Variant category = CategoryCDS->FieldByName(QStringLiteral("ID")).Value();
    const Variant templ = CategoryCDS->FieldByName(QStringLiteral("NTemplate")).Value();
    BaseCDS->Append();
    BaseCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    BaseCDS->FieldByName(QStringLiteral("SpReestrCategory_ID")).SetValue(category);
    BaseCDS->FieldByName(QStringLiteral("NTemplate")).SetValue(templ);
    // The read-only state is renewed before the focus moves, because BaseEdit was locked if the
    // list had no rows until now.
    CanEdit();
    BaseEdit->setFocus();
}

void TSpReestrCategoryFrm::DelBtnClick()
{
    if (HasRows(CategoryCDS)) {
        // An EAbort means that the deletion was refused; the row stays and the window carries on.
        // Other exceptions pass to the caller.
        try {
            CategoryCDS->Delete();
        } catch (const EAbort&) {
        }
    }
    CanEdit();
}

void TSpReestrCategoryFrm::DelBaseBtnClick()
{
    if (HasRows(BaseCDS)) {
        try {
            BaseCDS->Delete();
        } catch (const EAbort&) {
        }
    }
    CanEdit();
}

// The editors are finished first, because text still being typed reaches the dataset only then and
// could itself put a row into edit. An EAbort from a Post is left to the callers, which take it as
// a refusal to save or close.
void TSpReestrCategoryFrm::PostPending()
{
    for (ui::TOrmelDataEditor* e :
        {static_cast<ui::TOrmelDataEditor*>(BaseEdit), BaseNTemplateEdit, static_cast<ui::TOrmelDataEditor*>(BaseCounterEdit),
            NameEdit, LiteraEdit, FullNameEdit, NTemplateEdit, static_cast<ui::TOrmelDataEditor*>(CounterEdit)})
        e->FinishEditing();
    if (InEdit(BaseCDS))
        BaseCDS->Post();
    if (InEdit(CategoryCDS))
        CategoryCDS->Post();
}

// Returns false when a Post was aborted or the apply failed; in both cases the reload is skipped,
// so the user can correct the data and try again. closeEvent relies on this result.
bool TSpReestrCategoryFrm::SaveBtnClick()
{
    try {
        PostPending();
    } catch (const EAbort&) {
        return false;
    }
    // The categories come first in the list, as the per-database rows carry their keys in
    // SpReestrCategory_ID.
    if (!services::ApplyCDSArray({CategoryCDS, BaseCDS}, 0, 0, 0, 0))
        return false;
    services::RefreshDataSet(CategoryCDS, true);
    // Covers the case that the second dataset is closed once the categories have been reloaded.
    services::OpenDataSetIfClosed(BaseCDS);
    services::INOWording() = services::IsINOBalansTagUsed(0);
    CanEdit();
    return true;
}

void TSpReestrCategoryFrm::CancelBtnClick()
{
    if (!Modified())
        return;
    if (services::AskButtons(QStringLiteral("Справочник имеет несохраненные изменения.\r\nВсе изменения будут потеряны."),
            kWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        != 1)
        return;
    // Two steps are needed for each dataset: Cancel ends the edit that is still open, and
    // CancelUpdates drops what was already posted to the log.
    for (db::TClientDataSet* d : {BaseCDS, CategoryCDS}) {
        if (InEdit(d))
            d->Cancel();
        d->CancelUpdates();
    }
    CanEdit();
}

void TSpReestrCategoryFrm::closeEvent(QCloseEvent* AEvent)
{
    // Without the edit right there is nothing to post or to ask about.
    if (!CanEditMode) {
        TOrmelForm::closeEvent(AEvent);
        return;
    }
    // Posting comes before the Modified test, so a value typed but not yet left is covered by the
    // question. If the Post is aborted, the window stays open.
    try {
        PostPending();
    } catch (const EAbort&) {
        AEvent->ignore();
        return;
    }
    if (Modified()) {
        switch (services::AskButtons(QStringLiteral("Изменения не сохранены!\r\nСохранить сделанные изменения?"), kQuestion,
            {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 3)) {
        case 1:
            // Modified is tested again because a save that reports success may still leave changes
            // in the log; closing then would hide them.
            if (!SaveBtnClick() || Modified()) {
                AEvent->ignore();
                return;
            }
            break;
        case 2:
            // No Cancel is needed here, unlike in CancelBtnClick, since PostPending has already
            // ended both edits.
            for (db::TClientDataSet* d : {BaseCDS, CategoryCDS})
                d->CancelUpdates();
            break;
        // The third button and any unexpected answer keep the window open with the changes intact.
        default: AEvent->ignore(); return;
        }
    }
    TOrmelForm::closeEvent(AEvent);
}

} // namespace ormel::client::refbooks
