/*
 * Gives list windows a common look and common grid behaviour. Styles are read from one shared look
 * record and copied into each widget's palette and font, so the record has to be filled before
 * grids are styled, and later changes reach a widget only when its style is applied again. Grid
 * mode follows from comparing the loaded rows with the real count, and an analytic operation first
 * brings in the rest of the list. Right clicks become hit-test codes that select a menu. The
 * separator and currency helpers work in pairs over saved values, and this shared state has no
 * lock.
 */
#include "client/services/openers/GridHelpers.h"

#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/DataSetOpen.h"
#include "core/FormatSettings.h"
#include "shared/OrmelBaseDataSet.h"
#include "shared/ShareKlientServerFunc.h"
#include "ui/DataSetProxy.h"
#include "ui/Hooks.h"
#include "ui/OrmelDBTreeList.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelProgressForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QStyleOptionViewItem>
#include <algorithm>

namespace ormel::client::services {

TMainGridLook& MainGridLook()
{
    static TMainGridLook look;
    return look;
}

namespace {

constexpr const char* kPopupComponent = "PopupComponent";

// Starts from the widget's present palette and replaces only the two given roles, since cells,
// background and header are each painted from different ones. A default-constructed QColor is
// invalid and therefore counts as unset.
void ApplyStyle(QWidget* AWidget, const TGridStyle& AStyle, QPalette::ColorRole ABack, QPalette::ColorRole AText)
{
    QPalette p = AWidget->palette();
    if (AStyle.Color.isValid())
        p.setColor(ABack, AStyle.Color);
    if (AStyle.TextColor.isValid())
        p.setColor(AText, AStyle.TextColor);
    AWidget->setPalette(p);
    if (AStyle.Font)
        AWidget->setFont(*AStyle.Font);
}

// Content is the cells, background the area beside them; the grid has no filter box to style.
void ApplyContent(ui::TOrmelGridDBTableView& AView, const TGridStyle& AContent, const TGridStyle& ABackground)
{
    // The viewport takes the Window roles and the view the Base and Text roles, so neither call
    // overwrites the colours of the other.
    ApplyStyle(AView.viewport(), ABackground, QPalette::Window, QPalette::WindowText);
    ApplyStyle(&AView, AContent, QPalette::Base, QPalette::Text);
}

} // namespace

void ApplyMainGridStyles(ui::TOrmelGridDBTableView& AView)
{
    const TMainGridLook& look = MainGridLook();
    // The content style also serves as the background here; the separate background styles come in
    // only through SetGridViewEditStyle.
    ApplyContent(AView, look.GridContentStyle, look.GridContentStyle);
    ApplyStyle(AView.header(), look.GridHeaderStyle, QPalette::Button, QPalette::ButtonText);
}

void SetupGridView(ui::TOrmelGridDBTableView& AView)
{
    ui::AdjustViewToGridMode(AView);
    ApplyMainGridStyles(AView);
}

// Changes the look only: the header keeps its style, and whether cells can be edited is not
// touched.
void SetGridViewEditStyle(ui::TOrmelGridDBTableView& AView, bool AEditable)
{
    ui::AdjustViewToGridMode(AView);
    const TMainGridLook& look = MainGridLook();
    ApplyContent(AView, AEditable ? look.GridContentStyle : look.GridContentDisabledStyle,
        AEditable ? look.GridContentBackgroundStyle : look.GridDisabledContentBackgroundStyle);
}

namespace {

void ApplyTreeListStyles(ui::TOrmelDBTreeList& ATreeList, const TGridStyle& ABackground)
{
    const TMainGridLook& look = MainGridLook();
    ApplyStyle(ATreeList.viewport(), ABackground, QPalette::Window, QPalette::WindowText);
    ApplyStyle(&ATreeList, look.GridContentStyle, QPalette::Base, QPalette::Text);
    ApplyStyle(ATreeList.header(), look.GridHeaderStyle, QPalette::Button, QPalette::ButtonText);
}

// The labels of a layout and the layouts inside it, in their order.
void CollectLabels(QLayout* ALayout, QList<QLabel*>& ALabels)
{
    // Depth first, so labels come out in layout order. A null layout ends the loop at once, and a
    // widget that is not a label is passed over without a search of its children.
    for (int i = 0; ALayout && i < ALayout->count(); ++i) {
        QLayoutItem* item = ALayout->itemAt(i);
        if (auto* label = qobject_cast<QLabel*>(item->widget()))
            ALabels << label;
        else if (item->layout())
            CollectLabels(item->layout(), ALabels);
    }
}

} // namespace

void ApplyMainTreeListStyles(ui::TOrmelDBTreeList& ATreeList)
{
    ApplyTreeListStyles(ATreeList, MainGridLook().GridContentStyle);
}

void ApplyMainTreeListStyles2(ui::TOrmelDBTreeList& ATreeList)
{
    ApplyTreeListStyles(ATreeList, MainGridLook().GridContentBackgroundStyle);
}

void SetGridStoredPropsHandlers(ui::TOrmelGridDBTableView& AView)
{
    const TMainGridLook& look = MainGridLook();
    if (!AView.OnInitStoredProperties)
        AView.OnInitStoredProperties = look.ClearGridStoredProperties;
    // Unlike the view's handler, a column's handler is replaced even when it is already set. Only
    // columns present now are reached, so call this after the columns have been built.
    for (int c = 0; c < AView.Model().columnCount(); ++c)
        AView.ColumnProperties(c).OnInitStoredProperties = look.ClearItemStoredProperties;
}

void SetStatusBarTexts(QStatusBar* AStatusBar, const QString& AText1, const QString& AText2, const QString& AText3)
{
    if (!AStatusBar)
        return;
    // An unset property reads as false, so a status bar is taken as one with panels unless it says
    // otherwise.
    if (AStatusBar->property("SimplePanel").toBool())
        AStatusBar->showMessage(AText1);
    else {
        QList<QLabel*> panels;
        CollectLabels(AStatusBar->layout(), panels);
        const QString texts[] = {AText1, AText2, AText3};
        // Texts without a label of their own are dropped: with two labels the third text is not
        // shown.
        for (int i = 0; i < 3 && i < panels.size(); ++i)
            panels[i]->setText(texts[i]);
    }
    // Painted at once, so the text is visible even if the caller goes on with long work before
    // returning to the event loop.
    AStatusBar->repaint();
}

void SetGridModeByRecordCount(db::TDataSet* ADataSet, ui::TOrmelGridDBTableView* AView, int ARecordLimit)
{
    if (!AView || !ADataSet)
        return;
    if (auto* cds = dynamic_cast<TOrmelClientDataSet*>(ADataSet)) {
        try {
            int real = cds->GetRealRecordCount();
            // An unknown count is taken as a very large one, so an uncounted list goes into grid
            // mode under the default limit.
            if (real < 0)
                real = 99999; // not counted yet
            const int limit = ARecordLimit > 0 ? ARecordLimit : 1000;
            // With the limit 1000, 200 rows loaded of 5000 turn grid mode on, while 200 of 800
            // leave it off because 1000 is not below 800.
            AView->GridMode = cds->RecordCount() < real && limit < real;
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            // After a failed count the message is shown and the view keeps the grid mode it had.
            ShowError(QString::fromUtf8(e.what()));
        }
    } else if (auto* base = dynamic_cast<shared::IOrmelBaseDataSet*>(ADataSet))
        AView->GridMode = base->GetRealRecordCount() != ADataSet->RecordCount();
    if (AView->GridMode)
        ui::ResetGridView(*AView);
    ui::AdjustViewToGridMode(*AView);
}

bool PrepareListForAnalytics(ui::TOrmelGridDBTableView& AView, QString& AStatusText)
{
    db::TDataSet* ds = AView.DataSet();
    if (!ds)
        return true;
    bool reload = false;
    QString sql;
    auto* base = dynamic_cast<shared::IOrmelBaseDataSet*>(ds);
    // -1 stands for an unknown count, for example of a closed dataset; the list is then not taken
    // as complete and its SQL text decides.
    int real = -1;
    try {
        real = base && ds->Active() ? base->GetRealRecordCount() : -1;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        real = -1; // not known: the text tells
    }
    const bool complete = real >= 0 && real <= ds->RecordCount();
    if (!complete) {
        sql = GetDataSetSQL(ds);
        // Without SQL text there is nothing to reload from, so the operation may go on with the
        // rows at hand.
        if (sql.isEmpty())
            return true;
        if (!shared::GetSQLSection(QStringLiteral("Top"), sql).trimmed().isEmpty()) {
            // Only the local copy of the text loses its row limit here; the dataset gets it after
            // the user has agreed.
            shared::SetSQLSection(QStringLiteral("Top"), QString(), sql);
            reload = true;
        }
    }
    // Grid mode alone is also a reason to ask. Without a row limit in the text nothing is reloaded
    // then, and only the mode is switched off.
    if (!AView.GridMode && !reload)
        return true;
    const int answer = AskButtons(QStringLiteral("Выполнение аналитической операции требует загрузки списка в полном объеме. Это "
                                                 "может занять некоторое время.\r\nПродолжить выполнение операции?"),
        2, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1);
    // Up to this point neither the view nor the dataset has been changed, so a refusal needs no
    // undoing.
    if (answer != 1)
        return false;
    THourGlass hourGlass;
    ui::TOrmelProgressForm progress(AView.window());
    progress.SetTitle(QStringLiteral("Дозагрузка записей..."));
    progress.ProgressBar->setRange(0, 0); // a running bar
    AView.setUpdatesEnabled(false);
    db::TField* idField = ds->FindField(QStringLiteral("ID"));
    // Taken before the dataset is closed, because closing loses the current record; 0 means there
    // was none to return to.
    const int id = idField && !ds->IsEmpty() && !idField->IsNull() ? idField->AsInteger() : 0;
    // Controls that a caller has already disabled are left to that caller; otherwise finish would
    // enable them too early.
    const bool switchOff = base && !base->ControlsDisabled();
    if (switchOff)
        base->DisableControlsAndEvents();
    // Runs after success and after a failed reload alike, so that an error does not leave the view
    // frozen. Painting is resumed last, when the view already has its new mode.
    auto finish = [&] {
        AView.GridMode = false;
        ui::AdjustViewToGridMode(AView);
        if (switchOff)
            base->EnableControlsAndEvents();
        AView.setUpdatesEnabled(true);
    };
    try {
        if (reload) {
            ds->Close();
            SetDataSetSQL(ds, sql);
            try {
                RefreshDataSet(ds, false, 0, false);
            } catch (...) {
                // The earlier record is looked up after a failed refresh too, before the error
                // goes on to the caller.
                LocateByIDPaged(ds, id, -1);
                throw;
            }
            LocateByIDPaged(ds, id, -1);
            // The note about the first rows is no longer true once all are loaded: "Список. Первые
            // 1000" becomes "Список. ".
            const int first = AStatusText.indexOf(QStringLiteral("Первые "));
            if (first >= 0)
                AStatusText.truncate(first);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return false;
}

bool PrepareGridPopup(ui::TOrmelGridDBTableView& AView, int AHitTest, QString& AStatusText)
{
    // Cells (206) and group rows (207) lie inside the range and need the whole list; column
    // headers (100) and the footer (120) pass straight through.
    if (AHitTest >= htRecordsFirst && AHitTest <= htRecordsLast)
        return PrepareListForAnalytics(AView, AStatusText);
    return true;
}

void GridGroupingProc(ui::TDataSetProxy& ADataController)
{
    // The hook is given only the data controller, so the view is found by comparing controller
    // addresses over all widgets of the application.
    for (QWidget* w : QApplication::allWidgets()) {
        auto* view = dynamic_cast<ui::TOrmelGridDBTableView*>(w);
        if (!view || &view->DataController() != &ADataController)
            continue;
        // No window's status text is at hand here, so the changed text is dropped. The grouping
        // event follows whatever the user answered.
        QString status;
        PrepareListForAnalytics(*view, status);
        if (MainGridLook().SendGroupingEvent)
            MainGridLook().SendGroupingEvent(view->window());
        return;
    }
}

bool DrawPlusCellAsIcon(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex)
{
    if (AIndex.data(Qt::DisplayRole).toString() != QLatin1String("+"))
        return false;
    const QRect r = AOption.rect;
    APainter->fillRect(r, AOption.palette.brush(QPalette::Base));
    const QList<QIcon>* images = MainGridLook().ButtonImages16;
    // Icon 48 needs a list of at least 49. With a shorter list or none, the cell is still filled
    // and counts as drawn. In a cell 40 wide starting at 100, the icon starts at 100 + (40 - 16) /
    // 2 = 112.
    if (images && images->size() > 48)
        images->at(48).paint(APainter, QRect(r.left() + (r.width() - 16) / 2, r.top() + (r.height() - 16) / 2, 16, 16));
    return true;
}

TGridPopupMenu::TGridPopupMenu(ui::TOrmelGrid* AGrid, QObject* AOwner)
    : QObject(AOwner)
    , FGrid(AGrid)
{
    // The menus have no parent, so the destructor deletes them. They are created even without a
    // grid, which lets BuiltInMenu and MenuFor work in that case too.
    for (QMenu*& m : FMenus)
        m = new QMenu();
    if (!AGrid)
        return;
    // The handlers are bound to the view that is active now; a view that becomes active later is
    // not connected.
    ui::TOrmelGridDBTableView* view = AGrid->ActiveView();
    view->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view->header(), &QWidget::customContextMenuRequested, this,
        [this, view](const QPoint& p) { Popup(htColumnHeader, view->header()->mapToGlobal(p)); });
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& p) {
        const QModelIndex i = view->indexAt(p);
        // The position of a scroll area's context menu request is in viewport coordinates, so it
        // is the viewport that maps it to the screen.
        Popup(i.isValid() && view->DataController().IsGroupRow(i) ? htGroupRow : htCell, view->viewport()->mapToGlobal(p));
    });
    if (QWidget* footer = AGrid->Footer()) {
        footer->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(footer, &QWidget::customContextMenuRequested, this,
            [this, footer](const QPoint& p) { Popup(htFooter, footer->mapToGlobal(p)); });
    }
}

TGridPopupMenu::~TGridPopupMenu()
{
    for (QMenu* m : FMenus)
        delete m;
}

QMenu* TGridPopupMenu::BuiltInMenu(int AIndex) const
{
    return AIndex >= 0 && AIndex < 3 ? FMenus[AIndex] : nullptr;
}

QMenu* TGridPopupMenu::MenuFor(int AHitTest)
{
    // OnPopup is asked for each hit-test code, those of the header and footer included; without a
    // handler every menu is allowed.
    if (OnPopup && !OnPopup(AHitTest))
        return nullptr;
    if (AHitTest == htColumnHeader)
        return FMenus[0];
    // While the group rows' menu has no items, a group row opens the rows' popup instead.
    if (AHitTest == htGroupRow && !FMenus[1]->isEmpty())
        return FMenus[1];
    if (AHitTest == htFooter)
        return FMenus[2];
    return RowsMenu;
}

void TGridPopupMenu::Popup(int AHitTest, const QPoint& AGlobalPos)
{
    if (QMenu* m = MenuFor(AHitTest); m && !m->isEmpty()) {
        // Set before the menu opens, so that its items can ask PopupComponent which view they act
        // on.
        SetPopupComponent(m, FGrid ? FGrid->ActiveView() : nullptr);
        m->popup(AGlobalPos);
    }
}

void TVirtualObject_GridMenu::HideAllItem()
{
    if (!GridMenu || !GridMenu->Grid())
        return;
    QHeaderView* h = GridMenu->Grid()->ActiveView()->header();
    for (int c = h->count() - 1; c >= 0; --c)
        h->setSectionHidden(c, true);
}

void TVirtualObject_GridMenu::ShowAllItem()
{
    if (!GridMenu || !GridMenu->Grid())
        return;
    ui::TOrmelGridDBTableView* view = GridMenu->Grid()->ActiveView();
    bool shown = false;
    // Columns marked unavailable, as HideMissingFieldColumns does for missing fields, stay hidden.
    // The change event comes once after the loop, and only if a column really appeared.
    for (int c = view->header()->count() - 1; c >= 0; --c)
        if (view->header()->isSectionHidden(c) && view->ColumnAvailable(c)) {
            view->header()->setSectionHidden(c, false);
            shown = true;
        }
    if (shown && ChangeColumnEvent)
        ChangeColumnEvent();
}

namespace {

QAction* AddItem(QMenu* AMenu, int ATag, const QString& ACaption, const std::function<void()>& AHandler)
{
    QAction* a = AMenu->addAction(ACaption);
    a->setData(ATag);
    // The handler is copied into the connection, so the caller's function object need not live on.
    // An empty handler leaves an item that does nothing.
    if (AHandler)
        QObject::connect(a, &QAction::triggered, a, [AHandler] { AHandler(); });
    return a;
}

} // namespace

bool AddGridPopupMenuItem(
    TGridPopupMenu* AMenu, int ATag, const QString& ACaption, int AMenuIndex, const std::function<void()>& AHandler)
{
    QMenu* m = AMenu ? AMenu->BuiltInMenu(AMenuIndex) : nullptr;
    if (!m)
        return false;
    AddItem(m, ATag, ACaption, AHandler);
    return true;
}

bool AddGridColumnMenuItems(TGridPopupMenu* AMenu, int ATag, const std::function<void()>& AChangeColumnEvent,
    const std::function<void()>& ARestoreHandler, QObject* AForm)
{
    try {
        QMenu* m = AMenu ? AMenu->BuiltInMenu(0) : nullptr;
        if (!m)
            return false;
        // The handler object belongs to the menu's owner, or to the form when there is none; the
        // menu items hold just a plain pointer to it.
        auto* handlers = new TVirtualObject_GridMenu(AMenu->parent() ? AMenu->parent() : AForm);
        handlers->GridMenu = AMenu;
        handlers->ChangeColumnEvent = AChangeColumnEvent;
        AddItem(m, ATag, QStringLiteral("Восстановить настройки полей по умолчанию"), ARestoreHandler);
        AddItem(m, 0, QStringLiteral("Отобразить все поля таблицы"), [handlers] { handlers->ShowAllItem(); });
        AddItem(m, 0, QStringLiteral("Скрыть все поля таблицы"), [handlers] { handlers->HideAllItem(); });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int ScaledSize(int AValue)
{
    // Integer division cuts the fraction: 15 at 125 percent gives 1875 / 100 = 18, and
    // UnscaledSize turns 18 into 1800 / 125 = 14, so a round trip can lose a pixel.
    return AValue * ui::Hooks().FormsScalePrc / 100;
}

int UnscaledSize(int AValue)
{
    const int prc = ui::Hooks().FormsScalePrc;
    // A scale of 0 would divide by zero, so the value comes back as it is.
    return prc == 0 ? AValue : AValue * 100 / prc;
}

QColor GetEditColor(bool AReadOnly)
{
    return AReadOnly ? MainGridLook().ReadOnlyEditColor : MainGridLook().EditColor;
}

void SetEditReadOnly(QLineEdit* AEdit, bool AReadOnly)
{
    if (!AEdit)
        return;
    AEdit->setReadOnly(AReadOnly);
    QPalette p = AEdit->palette();
    p.setColor(QPalette::Base, GetEditColor(AReadOnly));
    AEdit->setPalette(p);
}

void SetDocEditReadOnly(ui::TOrmelDocEdit* ADocEdit, bool AReadOnly)
{
    if (!ADocEdit)
        return;
    ADocEdit->SetReadOnly(AReadOnly);
    // The colour goes to the inner editor, while the read-only state is set on the whole control.
    QPalette p = ADocEdit->DocEdit()->palette();
    p.setColor(QPalette::Base, GetEditColor(AReadOnly));
    ADocEdit->DocEdit()->setPalette(p);
}

int CountCheckedItems(const QComboBox* ACombo)
{
    int n = 0;
    // An item without a check state reads as 0, which is unchecked; a null combo gives 0.
    for (int i = 0; ACombo && i < ACombo->count(); ++i)
        if (ACombo->itemData(i, Qt::CheckStateRole).toInt() == Qt::Checked)
            ++n;
    return n;
}

void HideMissingFieldColumns(ui::TOrmelGridDBTableView& AView, db::TDataSet* ADataSet)
{
    db::TDataSet* ds = ADataSet ? ADataSet : AView.DataSet();
    if (!ds)
        return;
    for (int c = 0; c < AView.Model().columnCount(); ++c) {
        const QString name = ui::GetColumnFieldName(AView, c).trimmed();
        // Columns without a field name are left alone, as there is no field to look for.
        if (!name.isEmpty() && !ds->FindField(name))
            ui::SetColumnAvailable(AView, c, false, false);
    }
}

int GetFormatReportID(db::TDataSet* ADataSet)
{
    db::TField* f = ADataSet ? ADataSet->FindField(QStringLiteral("SpFormatReport_ID")) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

namespace {

// Empty until the first SetCommaDecimalSeparator, so a restore without it changes nothing.
std::optional<QChar> GSavedDecimalSeparator;

} // namespace

void SetCommaDecimalSeparator()
{
    // Calls are meant to alternate with RestoreDecimalSeparator, as each one stores the separator
    // in force at that moment.
    GSavedDecimalSeparator = FormatSettings::Current().DecimalSeparator;
    FormatSettings::Current().DecimalSeparator = QLatin1Char(',');
}

void RestoreDecimalSeparator()
{
    if (GSavedDecimalSeparator && *GSavedDecimalSeparator != FormatSettings::Current().DecimalSeparator)
        FormatSettings::Current().DecimalSeparator = *GSavedDecimalSeparator;
}

namespace {

struct TCurrencyStrings {
    // Starts as the currency symbol of the default locale, read when the strings are first used.
    QString Current = QLocale().currencySymbol(QLocale::CurrencySymbol);
    std::optional<QString> Saved;
};
TCurrencyStrings& CurrencyStrings()
{
    static TCurrencyStrings s;
    return s;
}

} // namespace

QString CurrencyString()
{
    return CurrencyStrings().Current;
}

QString StartCurrencyString()
{
    // If the start symbol was "€", this still gives "€" after SetRubleCurrencyString, while
    // CurrencyString gives "р."; before that call both give the same.
    return CurrencyStrings().Saved.value_or(CurrencyStrings().Current);
}

void SetRubleCurrencyString()
{
    TCurrencyStrings& s = CurrencyStrings();
    s.Saved = s.Current;
    if (s.Current != QLatin1String("р."))
        s.Current = QStringLiteral("р.");
}

void RestoreCurrencyString()
{
    TCurrencyStrings& s = CurrencyStrings();
    if (s.Saved)
        s.Current = *s.Saved;
}

void SetCurrentDirToExe()
{
    // Relative paths of the whole process resolve against the program's folder from here on.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
}

void FitLookupDropDownWidth(QComboBox* ACombo)
{
    if (!ACombo || !ACombo->view())
        return;
    const int width = ACombo->view()->minimumWidth();
    // A list without a minimum width (0) is left alone. In a box 200 wide, a minimum of 120 is
    // raised to 200 and one of 300 stays.
    if (width > 0 && width < ACombo->width())
        ACombo->view()->setMinimumWidth(ACombo->width());
}

void ShowBottomPanel(QWidget* APanel, bool AVisible, int ATop)
{
    if (!APanel)
        return;
    if (!AVisible) {
        APanel->hide();
        return;
    }
    // 0 means keep the present position. The move comes before the show, so the panel does not
    // appear in its old place first.
    if (ATop != 0)
        APanel->move(APanel->x(), ATop);
    APanel->show();
}

void SetListViewReadOnly(QAbstractItemView* AView, bool AReadOnly)
{
    if (!AView)
        return;
    // Replaces whatever edit triggers the view had; making it editable again gives exactly these
    // two.
    AView->setEditTriggers(
        AReadOnly ? QAbstractItemView::NoEditTriggers : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    QPalette p = AView->palette();
    p.setColor(QPalette::Base, GetEditColor(AReadOnly));
    AView->setPalette(p);
}

// The field name decides, with case respected. An integer field holds the user's key itself, while
// a text field can lead to it through its look-up key; any other type gives False.
bool OpenUserCardFromColumn(ui::TOrmelGridDBTableView& AView, int AColumn)
{
    db::TField* f = AView.Model().Field(AColumn);
    if (!f || !f->FieldName().contains(QLatin1String("User")) || f->IsNull() || !MoneyWindows().ShowUserCard)
        return false;
    if (f->DataType() == TFieldType::ftInteger || f->DataType() == TFieldType::ftSmallint) {
        MoneyWindows().ShowUserCard(f->AsInteger(), 2);
        return true;
    }
    // a look-up keyed by a user field: "SpUserOperType" is keyed by the operation
    if ((f->DataType() == TFieldType::ftString || f->DataType() == TFieldType::ftWideString)
        && f->LookupKeyFields() == QLatin1String("ID") && f->KeyFields().contains(QLatin1String("User"))) {
        db::TField* key = f->DataSet()->FindField(f->KeyFields());
        if (key && !key->IsNull()) {
            MoneyWindows().ShowUserCard(key->AsInteger(), 2);
            return true;
        }
    }
    return false;
}

int SelectedRowCount(ui::TOrmelGridDBTableView& AView)
{
    // Rows without a source record or with an empty key are counted here but left out by
    // SelectedKeys, so the count can be higher than the number of keys.
    return AView.selectionModel() ? int(AView.selectionModel()->selectedRows(0).size()) : 0;
}

std::vector<int> SelectedKeys(ui::TOrmelGridDBTableView& AView, const QString& AKeyField)
{
    std::vector<int> keys;
    const int c = AView.Model().ColumnOfField(AKeyField);
    if (!AView.selectionModel() || c < 0)
        return keys;
    for (const QModelIndex& i : AView.selectionModel()->selectedRows(0)) {
        const int row = AView.DataController().SourceRow(i);
        if (row < 0)
            continue;
        const Variant v = AView.Model().Value(row, c);
        if (!v.IsEmptyOrNull())
            keys.push_back(v.AsInteger());
    }
    // Rows selected as 30, 10 give 10, 30 here, where SelectedKeysInOrder keeps 30, 10. Equal keys
    // are not merged.
    std::sort(keys.begin(), keys.end());
    return keys;
}

void SelectKeys(ui::TOrmelGridDBTableView& AView, const std::vector<int>& AKeys, const QString& AKeyField)
{
    QItemSelectionModel* sel = AView.selectionModel();
    if (!sel)
        return;
    // Cleared before the key column is looked up, so an unknown key field leaves nothing selected.
    sel->clearSelection();
    const int c = AView.Model().ColumnOfField(AKeyField);
    if (c < 0)
        return;
    for (int row = 0; row < AView.Model().rowCount(); ++row) {
        const Variant v = AView.Model().Value(row, c);
        // Rows are searched in the source model, but the selection works on the proxy, so the
        // index is mapped first.
        if (!v.IsEmptyOrNull() && std::find(AKeys.begin(), AKeys.end(), v.AsInteger()) != AKeys.end())
            sel->select(AView.DataController().mapFromSource(AView.Model().index(row, 0)),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void SetPopupComponent(QMenu* AMenu, QObject* AComponent)
{
    if (!AMenu)
        return;
    AMenu->setProperty(kPopupComponent, QVariant::fromValue(AComponent));
    // The menu holds a plain pointer, which has to be cleared when the component is destroyed.
    // With the menu as context, the connection ends if the menu goes first.
    if (AComponent)
        QObject::connect(AComponent, &QObject::destroyed, AMenu, [AMenu, AComponent] {
            // The menu may have been opened on another component since; that newer one must stay.
            if (PopupComponent(AMenu) == AComponent)
                AMenu->setProperty(kPopupComponent, QVariant::fromValue<QObject*>(nullptr));
        });
}

QObject* PopupComponent(const QMenu* AMenu)
{
    // A menu that was never given a component yields nullptr, the same as no menu.
    return AMenu ? AMenu->property(kPopupComponent).value<QObject*>() : nullptr;
}

} // namespace ormel::client::services
