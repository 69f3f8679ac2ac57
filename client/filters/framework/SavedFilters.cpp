/*
 * Keeps a user's saved filters per register-tree item in one shared client dataset, from the save
 * dialog through the menu to the settings window. Each operation reopens the dataset with
 * OpenSavedFilters and narrows it to the item with TItemFilter, whose end removes the filter
 * again. A window's apply step calls StoreAppliedFilter, which writes through SaveUserFilter;
 * FillSavedFilterMenu turns the rows into menu items, and ApplySavedFilter rebuilds a query from
 * the item clicked. Changes are made locally first and reach the server through ApplyCDS, so a
 * cancelled or failed step has to undo them in the dataset.
 */
#include "client/filters/framework/SavedFilters.h"

#include "client/forms/FormDecl.h"

#include "client/filters/framework/FilterPanel.h"
#include "client/forms/ListDecl.h"
#include "client/forms/OrmelClasses.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/UserSqlSafety.h"
#include "client/startup/GlobalInfo.h"
#include "db/ClientDataSet.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ormel::client::filters {

// ShowSavedFilterSettings opens the window by its class name and passes the two arguments that
// Init takes.
ORMEL_REGISTER_WINDOW(TSavedFilterSettingsFrm, &TSavedFilterSettingsFrm::Init);

namespace {

QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

// Filtered to one item while alive; the shared dataset is left unfiltered.
struct TItemFilter {
    // Gives for item 12 the filter "cfgSpMenu_ID = 12". The dataset is held by reference and must
    // outlive this object.
    TItemFilter(db::TDataSet& AFilters, int AItemID)
        : D(AFilters)
    {
        D.SetFilter(QStringLiteral("cfgSpMenu_ID = ") + QString::number(AItemID));
        D.SetFiltered(true);
    }
    ~TItemFilter()
    {
        D.SetFiltered(false);
        D.SetFilter(QString());
    }
    db::TDataSet& D;
};

// A missing field and a null both read as an empty text, so callers need not tell them apart.
QString FieldText(db::TDataSet& AData, const char* AName)
{
    const db::TField* f = AData.FindField(QString::fromLatin1(AName));
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace

// Null means there are no services or the dataset could not be made. The opening itself stands
// outside the try, so an exception from it goes on to the caller; FillSavedFilterMenu catches it.
db::TDataSet* OpenSavedFilters()
{
    if (!services::HasServices())
        return nullptr;
    db::TDataSet* filters = nullptr;
    try {
        // made when first asked: a window the program opens at its start comes before the main window reads them
        filters = &services::Services().DataSets().DataSet(QStringLiteral("SavedFilterCDS"));
    } catch (const std::exception&) {
        return nullptr;
    }
    // the server reads the session user's rows whatever the parameter says; it is sent as the dataset declares it
    services::OpenDataSetWithParam(filters, Variant(int32_t(services::GetCurrentUserID())), QStringLiteral("Key_ID"), true);
    return filters;
}

// A row whose mark is null, or a dataset without the field, counts as an ordinary named filter.
bool IsPreviousRow(db::TDataSet& AFilters)
{
    const db::TField* f = AFilters.FindField(QStringLiteral("IsPrevious"));
    return f && !f->IsNull() && f->AsBoolean();
}

// The items copy what they need from the rows, so they go on working after the dataset has moved,
// been refiltered or been reopened.
void FillSavedFilterMenu(QToolButton* AButton, QMenu* AMenu, int AItemID, const TSavedFilterClick& AOnClick)
{
    if (AMenu)
        AMenu->clear();
    bool any = false;
    db::TDataSet* filters = nullptr;
    try {
        // Without a menu nothing is read, "any" stays false and the button, if given, is switched
        // off.
        filters = AMenu ? OpenSavedFilters() : nullptr;
    } catch (const std::exception&) {
        filters = nullptr; // the window works without its saved filters; the button stays off
    }
    if (filters) {
        const bool previous = GlobalInfo().ClientConfig.SavePreviousFilterEnabled;
        // The loop moves the shared dataset's current row, so bound controls are held still
        // meanwhile. The inner block ends the item filter before they are enabled again.
        filters->DisableControls();
        {
            const TItemFilter only(*filters, AItemID);
            for (filters->First(); !filters->Eof(); filters->Next()) {
                // Set before the skip below: an item whose only row is a hidden previous filter
                // still gets "Настройка", where that row can be deleted.
                any = true;
                if (!previous && IsPreviousRow(*filters))
                    continue;
                const QString description = FieldText(*filters, "Description");
                const QString text = FieldText(*filters, "FilterSTR");
                // A row without a description shows its filter phrase as the caption. The menu is
                // the item's parent, so the clear at the next filling deletes it.
                auto* item = new forms::TSavedFilterMenuItem(description.isEmpty() ? text : description, AMenu);
                item->SpMenu_ID = AItemID;
                item->WhereSQL = FieldText(*filters, "WhereSQL");
                item->FilterStr = text;
                item->OnClickEvent = AOnClick;
                // The handler is looked up at the click and not copied into the connection; an
                // item without one does nothing.
                QObject::connect(item, &QAction::triggered, item, [item] {
                    if (item->OnClickEvent)
                        item->OnClickEvent(item);
                });
                AMenu->addAction(item);
            }
        }
        filters->EnableControls();
    }
    if (any) {
        AMenu->addSeparator();
        auto* settings = new forms::TSavedFilterMenuItem(U("Настройка"), AMenu);
        settings->setObjectName(QStringLiteral("SavedFilterSettingsN"));
        settings->SpMenu_ID = AItemID;
        // Not called when this item is clicked: it is carried along so that
        // ShowSavedFilterSettings can fill the menu again with the same handler.
        settings->OnClickEvent = AOnClick;
        QObject::connect(settings, &QAction::triggered, AMenu, [AMenu, settings] { ShowSavedFilterSettings(AMenu, *settings); });
        AMenu->addAction(settings);
    }
    if (AButton)
        AButton->setEnabled(any);
}

// The window edits the shared dataset directly, so this method brackets it with a save point: OK
// sends the changes, anything else rolls them back.
void ShowSavedFilterSettings(QMenu* AMenu, const forms::TSavedFilterMenuItem& AItem)
{
    auto* filters = dynamic_cast<db::TClientDataSet*>(OpenSavedFilters());
    if (!filters)
        return;
    // Both are copied now because the refill at the end clears the menu, and that deletes its
    // items, AItem among them.
    const int itemID = AItem.SpMenu_ID;
    const TSavedFilterClick onClick = AItem.OnClickEvent;
    // Marks the state of the change log before the window opens; going back to it undoes every
    // rename and deletion made there.
    const int savePoint = filters->SavePoint();
    int result = 0;
    {
        // Init sets the same filter again for the window. This object is what removes it
        // afterwards, also when an exception leaves the block.
        const TItemFilter unfilter(*filters, itemID);
        try {
            services::OpenServiceWindow(
                QStringLiteral("TSavedFilterSettingsFrm"), {{"Filters", filters}, {"SpMenu_ID", itemID}}, &result);
        } catch (...) {
            filters->SetSavePoint(savePoint);
            throw;
        }
    }
    // the window's renames and deletions go to the server on OK, and are undone otherwise
    if (result != 1) {
        filters->SetSavePoint(savePoint);
        return;
    }
    services::ApplyCDS(filters);
    if (AMenu)
        FillSavedFilterMenu(nullptr, AMenu, itemID, onClick);
}

QString ManualFilterWhere(const QString& AManualSQL)
{
    const QString header = QString::fromUtf8(kUserFilterHeader);
    const qsizetype at = AManualSQL.indexOf(header);
    // Cut at the header first, so that the search for the end mark below cannot stop at one
    // standing earlier in the query.
    QString where = at >= 0 ? AManualSQL.mid(at) : AManualSQL;
    // the conditions only: what follows the Where section (its end mark, Order By) is the query's own
    const qsizetype end = where.indexOf(QLatin1String("/*End_Where*/"), 0, Qt::CaseInsensitive);
    if (end >= 0)
        where.truncate(end);
    where.remove(header);
    where = where.trimmed();
    if (where.size() > 3 && where.left(3).compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0)
        where = where.mid(3).trimmed();
    return where;
}

// ARun is filled in after a cancel too, with the state of the box, so the caller has to test AName
// first, as SaveUserFilter does.
void AskSaveFilterName(const QString& AFilterStr, QString& AName, bool& ARun)
{
    TSaveFilterQueryFrm dialog;
    dialog.FilterEdit->setText(AFilterStr);
    AName = dialog.ShowModal() == QDialog::Accepted ? dialog.NameEdit->text().trimmed() : QString();
    ARun = dialog.WithRunCB->isChecked();
}

// The checks that need no answer from the user come first, then the name, then the write. Each
// early return gives 0 and leaves the dataset without a new row.
int SaveUserFilter(const services::TReestrMenuItem& AItem, const QString& AFilterSQL, const QString& AFilterStr,
    const QString& AFinalWhereFilterSQL, bool AIsManual, const QString& AManualSQL, bool AIsPrevious)
{
    // a window without a register-tree item (a picker, a journal known by its register ID) has nowhere to keep it
    if (AItem.ID <= 0 || (AIsPrevious && !GlobalInfo().ClientConfig.SavePreviousFilterEnabled))
        return 0;
    // Checked before the dialog, so a refused query ends here and the user is not asked for a name
    // in vain.
    if (!services::CheckUserSqlSafety(AFilterSQL, AItem.SpQueryName_ID))
        return 0;
    // A manual filter's conditions are cut out of the typed query; a built one already has them
    // apart.
    const QString where = AIsManual ? ManualFilterWhere(AManualSQL) : AFinalWhereFilterSQL;
    auto* filters = dynamic_cast<db::TClientDataSet*>(OpenSavedFilters());
    if (!filters)
        return 0;
    const int user = services::GetCurrentUserID();
    QString name;
    bool run = false, found = false;
    // the dataset stays filtered to the item until the row is written: the found row stays current
    const TItemFilter only(*filters, AItem.ID);
    if (AIsPrevious) {
        filters->First();
        // The assignment inside the condition stops the loop on the previous-filter row and leaves
        // it current for the Edit below. At the end of the rows found is false and a new row is
        // appended.
        while (!filters->Eof() && !(found = IsPreviousRow(*filters)))
            filters->Next();
        name = U("Предыдущий (") + AFilterStr + QLatin1Char(')');
    } else {
        AskSaveFilterName(AFilterStr, name, run);
    }
    // Only a cancelled dialog comes here with no name, as the previous filter's name always has
    // its fixed part.
    if (name.isEmpty())
        return 0;
    // 2 is for a named filter with the run box ticked; the previous filter gives 1.
    const int result = run && !AIsPrevious ? 2 : 1;
    if (found) {
        // The item's previous filter is overwritten in its own row and keeps its ID, so repeated
        // searches do not pile up rows.
        filters->Edit();
    } else {
        const int id = services::GetGenValue(QStringLiteral("SavedFilter"));
        // a row without its number would not be stored: say so rather than answer as if it were
        if (id == 0) {
            services::ShowError(U("Не удалось сохранить фильтр: не получен номер записи."));
            return 0;
        }
        filters->Append();
        filters->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    }
    filters->FieldByName(QStringLiteral("AdmUsers_ID")).SetAsInteger(user);
    filters->FieldByName(QStringLiteral("cfgSpMenu_ID")).SetAsInteger(AItem.ID);
    filters->FieldByName(QStringLiteral("WhereSQL")).SetAsString(where);
    filters->FieldByName(QStringLiteral("FilterSTR")).SetAsString(AFilterStr);
    filters->FieldByName(QStringLiteral("Description")).SetAsString(name);
    filters->FieldByName(QStringLiteral("IsPrevious")).SetAsBoolean(AIsPrevious);
    filters->Post();
    if (!services::ApplyCDS(filters)) {
        // Drops the row the server did not take; left in the change log, it would be sent again
        // with the next apply.
        filters->CancelUpdates();
        return 0;
    }
    return result;
}

// Without ASave, or when the named save answers 2, the previous filter is stored and the search
// goes on. An answer of 0 or 1 returns false before that, so the previous filter stays as it was.
bool StoreAppliedFilter(const services::TReestrMenuItem& AItem, const QString& AFilterSQL, const QString& AFilterStr,
    const QString& AFinalWhereFilterSQL, bool AIsManual, const QString& AManualSQL, bool ASave,
    const std::function<void()>& ARefillMenu)
{
    if (ASave && SaveUserFilter(AItem, AFilterSQL, AFilterStr, AFinalWhereFilterSQL, AIsManual, AManualSQL, false) != 2) {
        if (ARefillMenu)
            ARefillMenu();
        return false;
    }
    // The result is not looked at: a previous filter that was not kept does not hold up the
    // search.
    SaveUserFilter(AItem, AFilterSQL, AFilterStr, AFinalWhereFilterSQL, AIsManual, AManualSQL, true);
    return true;
}

// Only the condition was saved, so the query is taken afresh from the register and the condition
// is added to it. ManualFilterWhere cuts at the same header, so a filter edited by hand after this
// can be saved as conditions again.
void ApplySavedFilter(const forms::TSavedFilterMenuItem& AItem, int AQueryKind, QString& AFilterSQL, QString& AFilterStr,
    QString& AFinalWhereFilterSQL)
{
    AFinalWhereFilterSQL = AItem.WhereSQL;
    AFilterStr = AItem.FilterStr;
    AFilterSQL = services::GetSysQuery(AQueryKind).EtalonSQL;
    AddWhereToSQL(AFinalWhereFilterSQL, AFilterSQL, TWhereMode::And, QString::fromUtf8(kUserFilterHeader));
}

// Makes the controls as children of AOwner but puts them in no layout; that is left to the caller.
// The handlers hold copies of ASave with AOwner as their context, so they are dropped when the
// window is destroyed.
TSavedFilterButtons AttachSavedFilterButtons(
    QWidget& AOwner, std::function<void(TFilterType)> ASave, std::function<void()> AOnShow)
{
    TSavedFilterButtons b;
    b.SaveBtn = new QToolButton(&AOwner);
    b.SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    b.SaveBtn->setText(U("Сохранить"));
    b.SaveBtn->setToolTip(U("Сохранить фильтр (Ctrl+S)"));
    b.SaveFilterMenu = new QMenu(b.SaveBtn);
    b.SaveFilterMenu->setObjectName(QStringLiteral("SaveFilterMenu"));
    b.SaveItem = b.SaveFilterMenu->addAction(U("Сохранить (Новый поиск)"), &AOwner, [ASave] { ASave(TFilterType::FilterNone); });
    b.SaveAndItem
        = b.SaveFilterMenu->addAction(U("Сохранить (Искать в найденном)"), &AOwner, [ASave] { ASave(TFilterType::FilterAnd); });
    b.SaveOrItem = b.SaveFilterMenu->addAction(
        U("Сохранить (Дополнить (добавить к предыдущим результатам))"), &AOwner, [ASave] { ASave(TFilterType::FilterOr); });
    b.SaveBtn->setMenu(b.SaveFilterMenu);
    // The button itself saves for a new search, and its arrow opens the menu with the AND and OR
    // modes.
    b.SaveBtn->setPopupMode(QToolButton::MenuButtonPopup);
    QObject::connect(b.SaveBtn, &QToolButton::clicked, &AOwner, [ASave] { ASave(TFilterType::FilterNone); });
    // aboutToShow comes before the menu is drawn, so AOnShow can still set which items are
    // enabled. AOnShow may be empty.
    if (AOnShow)
        QObject::connect(b.SaveFilterMenu, &QMenu::aboutToShow, &AOwner, AOnShow);
    b.ActionSaveFilter = new QAction(&AOwner);
    b.ActionSaveFilter->setObjectName(QStringLiteral("ActionSaveFilter"));
    b.ActionSaveFilter->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    QObject::connect(b.ActionSaveFilter, &QAction::triggered, &AOwner, [ASave] { ASave(TFilterType::FilterNone); });
    // The shortcut works only once the action has been added to a widget; no button or menu shows
    // this action.
    AOwner.addAction(b.ActionSaveFilter);

    b.SavedFilterBtn = new QToolButton(&AOwner);
    b.SavedFilterBtn->setObjectName(QStringLiteral("SavedFilterBtn"));
    b.SavedFilterBtn->setText(U("Сохраненные"));
    b.SavedFilterBtn->setToolTip(U("Сохраненные фильтры"));
    b.SavedPM = new QMenu(b.SavedFilterBtn);
    b.SavedPM->setObjectName(QStringLiteral("SavedPM"));
    b.SavedFilterBtn->setMenu(b.SavedPM);
    b.SavedFilterBtn->setPopupMode(QToolButton::InstantPopup);
    // Off until FillSavedFilterMenu finds a row for the item.
    b.SavedFilterBtn->setEnabled(false);
    return b;
}

TSaveFilterQueryFrm::TSaveFilterQueryFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("SaveFilterQueryFrm"));
    setWindowTitle(U("Параметры сохранения фильтра"));
    using Self = TSaveFilterQueryFrm;
    // Built once and shared by all instances: it describes the members to fill, not the controls
    // of one dialog.
    static const forms::TNode layout = forms::Panel(forms::TLayout::Vertical,
        {
            forms::Panel(forms::TLayout::Form,
                {
                    forms::Field(ORMEL_MEMBER(NameEdit), "", U("Наименование фильтра")),
                    forms::Field(ORMEL_MEMBER(FilterEdit), "", U("Фильтр")),
                })
                .Tight(),
            forms::Panel(forms::TLayout::Horizontal,
                {
                    forms::Button(ORMEL_MEMBER(WithRunCB), U("Выполнить фильтр")),
                    forms::Stretch(),
                    forms::Button(ORMEL_MEMBER(OkBtn), U("Сохранить")),
                    forms::Button(ORMEL_MEMBER(ExitBtn), U("Отмена")),
                })
                .Tight(),
        });
    // The member pointers are null until this call makes the controls, so everything that uses
    // them has to come after it.
    forms::Build(*this, layout, this);
    FilterEdit->setReadOnly(true);
    WithRunCB->setChecked(true);
    OkBtn->setDefault(true);
    // Goes through OkBtnClick and not straight to accept, so that an empty name can keep the
    // dialog open.
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 130);
}

// A name of blanks alone is refused too. AskSaveFilterName can therefore read an empty name as a
// cancel.
void TSaveFilterQueryFrm::OkBtnClick()
{
    if (NameEdit->text().trimmed().isEmpty()) {
        services::ShowWarning(U("Необходимо указать наименование фильтра!"));
        NameEdit->setFocus();
        return;
    }
    accept();
}

// Sets up the controls only; the data comes with Init, and until then CDS is null and the handlers
// do nothing.
TSavedFilterSettingsFrm::TSavedFilterSettingsFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("SavedFilterSettingsFrm"));
    setWindowTitle(U("Сохраненные фильтры"));
    using Self = TSavedFilterSettingsFrm;
    static const forms::TNode layout = forms::Panel(forms::TLayout::Vertical,
        {
            forms::Custom(ORMEL_MEMBER(Grid)).WithStretch(1),
            forms::Panel(forms::TLayout::Form, {forms::Field(ORMEL_MEMBER(NameEdit), "", U("Наименование"))}).Tight(),
            forms::Panel(forms::TLayout::Horizontal,
                {
                    forms::Button(ORMEL_MEMBER(DelBtn), U("Удалить")),
                    forms::Stretch(),
                    forms::Button(ORMEL_MEMBER(OkBtn), U("Сохранить")),
                    forms::Button(ORMEL_MEMBER(ExitBtn), U("Отмена")),
                })
                .Tight(),
        });
    forms::Build(*this, layout, this);
    GridDBTableView = Grid->ActiveView();
    GridDBTableView->setObjectName(QStringLiteral("GridDBTableView"));
    // Names are changed in the edit below the grid, never in its cells.
    GridDBTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridDBTableView->ColumnFiltering = true;
    connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    // OK only closes the window: the changes are already in the dataset, and
    // ShowSavedFilterSettings sends them.
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Each keystroke is posted to the current row, so the grid follows the typing. This stays in
    // the local change log, from which a cancel removes it.
    connect(NameEdit, &QLineEdit::textEdited, this, [this](const QString& AText) {
        if (FShowing || !CDS || CDS->IsEmpty())
            return;
        CDS->Edit();
        CDS->FieldByName(QStringLiteral("Description")).SetAsString(AText);
        CDS->Post();
    });
    resize(640, 360);
}

TSavedFilterSettingsFrm::~TSavedFilterSettingsFrm()
{
    // The dataset is shared and lives on after the window, so the view lets go of it while the
    // view still exists.
    GridDBTableView->SetDataSet(nullptr);
}

// Has to run before the window is of use. It answers false without a dataset, and with an item
// that has no rows it still answers true, with an empty grid.
bool TSavedFilterSettingsFrm::Init(db::TDataSet* Filters, int SpMenu_ID)
{
    CDS = Filters;
    if (!CDS)
        return false;
    CDS->SetFilter(QStringLiteral("cfgSpMenu_ID = ") + QString::number(SpMenu_ID));
    CDS->SetFiltered(true);
    // the name and the phrase only; the previous-filter mark is there for the code, never for the user
    static const forms::TListDecl decl {.StorageName = QStringLiteral("Сохраненные фильтры"),
        .Columns = {{"Description", U("Наименование"), 40}, {"FilterSTR", U("Фильтр"), 60}}};
    forms::ApplyListDecl(decl, *GridDBTableView, *CDS);
    // Connected only after ApplyListDecl, since a Qt view gets a new selection model whenever its
    // model is set, and a connection to the old one would be lost.
    connect(GridDBTableView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ShowCurrent(); });
    CDS->First();
    // Called directly because First need not change the current row, and then no signal would fill
    // the name.
    ShowCurrent();
    return true;
}

// Brings the name edit in line with the current row; with no rows left it is emptied and disabled,
// so there is nothing to type into.
void TSavedFilterSettingsFrm::ShowCurrent()
{
    FShowing = true;
    NameEdit->setText(CDS && !CDS->IsEmpty() ? FieldText(*CDS, "Description") : QString());
    NameEdit->setEnabled(CDS && !CDS->IsEmpty());
    FShowing = false;
}

// Deletes in the local dataset only, so a cancel brings the row back.
void TSavedFilterSettingsFrm::DelBtnClick()
{
    if (!CDS || CDS->IsEmpty())
        return;
    CDS->Delete();
    // Another row is current now, or none, and the edit must not go on showing the deleted name.
    ShowCurrent();
}

} // namespace ormel::client::filters
