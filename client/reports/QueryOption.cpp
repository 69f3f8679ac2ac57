/*
 * Runs the window of a query library: a list filtered by library type and theme, from which
 * queries are added, edited, deleted, executed or updated from a folder of files. The constructor
 * builds the controls, and Init then picks the library, checks the rights, opens the list and
 * attaches the plug-ins. The list, CDS, is a shared data set, and the theme box drives it: a
 * change of theme closes and reopens it with a new parameter. What the buttons allow is kept in
 * flags, which CanQuery and UpdateActions turn into button states after each change of row or
 * data.
 */
#include "client/reports/QueryOption.h"

#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/plugins/PluginManager.h"
#include "client/plugins/PluginQueryLibraryForm.h"
#include "client/reports/EditQueryOption.h"
#include "client/reports/QueryText.h"
#include "client/reports/ReportsButtons.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/Exports.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/openers/LibQueryReestrs.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/DataSetModel.h"
#include "ui/FileDialogs.h"
#include "ui/OrmelGrid.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>
#include <QVBoxLayout>

namespace ormel::client::reports {

ORMEL_REGISTER_WINDOW(TQueryOptionFrm, &TQueryOptionFrm::Init);

namespace {

// Reads the current row. A missing or closed set, an empty list, an absent field and a NULL all
// give 0, so callers can treat 0 as "no value" without checks of their own.
int IntField(db::TDataSet* AData, const char* AName)
{
    if (!AData || !AData->Active() || AData->IsEmpty())
        return 0;
    db::TField* f = AData->FindField(QString::fromLatin1(AName));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}
// The text counterpart of IntField: the same cases give an empty string.
QString TextField(db::TDataSet* AData, const char* AName)
{
    if (!AData || !AData->Active() || AData->IsEmpty())
        return {};
    db::TField* f = AData->FindField(QString::fromLatin1(AName));
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace

// Returned by reference so that the path can be assigned through it. While it is empty, the window
// neither restores nor saves its last position.
QString& QueryLibraryIniFile()
{
    static QString file;
    return file;
}

// ---- the library ----

TQueryOptionFrm::TQueryOptionFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("TQueryOptionFrm"));
    FolderDialog = [this](const QString& ATitle) { return ui::ChooseFolder(this, ATitle); };
    setWindowTitle(QStringLiteral("Библиотека запросов"));
    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // The number given to EditQuery is the editor's mode: 3 adds a query, 2 edits the current one.
    InsertBtn = GuardedButton(
        this, "actInsert", QStringLiteral("Добавить запись"), [this] { EditQuery(3); }, bar);
    InsertBtn->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    DeleteBtn = GuardedButton(
        this, "actDelete", QStringLiteral("Удалить запись"), [this] { actDeleteExecute(); }, bar);
    EditBtn = GuardedButton(
        this, "actEdit", QStringLiteral("Редактировать запись"), [this] { EditQuery(2); }, bar);
    GuardedButton(
        this, "actShowHidePrimPanel", QStringLiteral("Показать/скрыть панель примечания"),
        [this] {
            // isHidden tells whether the panel itself was hidden, so the toggle is right even when
            // the whole window is not on screen.
            const bool show = PrimDbEdit->isHidden();
            PrimLabel->setVisible(show);
            PrimDbEdit->setVisible(show);
        },
        bar);
    ExecuteBtn = GuardedButton(
        this, "actExecute", QStringLiteral("Выполнить запрос"), [this] { actExecuteExecute(); }, bar);
    ExecuteBtn->setShortcut(QKeySequence(Qt::Key_F5));
    BulkImportBtn = GuardedButton(
        this, "actBulkImport", QStringLiteral("Импортировать запросы из папки"),
        [this] {
            services::ShowInfo(
                QStringLiteral("Для массового обновления существующих запросов необходимо выбрать папку с "
                               "экспортированными файлами запросов в формате \"XML\". Имена файлов должны быть "
                               "сформированы по следующему шаблону \"<код запроса>_<имя запроса или иной текст>.xml\"."));
            const QString folder = FolderDialog ? FolderDialog(QStringLiteral("Выберите папку с файлами запросов")) : QString();
            if (!folder.isEmpty())
                BulkImport(folder);
        },
        bar);
    ActionToolBar1 = new QToolBar(this);
    ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
    ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(ActionToolBar1);
    bar->addStretch(1);
    root->addLayout(bar);
    auto* themeBar = new QHBoxLayout;
    themeBar->addWidget(new QLabel(QStringLiteral("Тема"), this));
    ThemeLookup = new QComboBox(this);
    ThemeLookup->setObjectName(QStringLiteral("ThemeLookup"));
    themeBar->addWidget(ThemeLookup, 1);
    ThemeBookBtn = GuardedButton(
        this, "actShowQueryThemeForm", QStringLiteral("..."), [this] { actShowQueryThemeFormExecute(); }, themeBar);
    ThemeBookBtn->setToolTip(QStringLiteral("Выбрать из справочника"));
    AllThemesBtn = GuardedButton(
        this, "actShowAllThemes", QStringLiteral("ВСЕ"), [this] { actShowAllThemesExecute(); }, themeBar);
    AllThemesBtn->setToolTip(QStringLiteral("Все темы запросов"));
    root->addLayout(themeBar);
    // Exceptions are stopped here because they must not travel through Qt's signal delivery.
    // EAbort ends the action silently; other errors are shown.
    connect(ThemeLookup, &QComboBox::currentIndexChanged, this, [this] {
        try {
            ThemeLookupChange();
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
    });
    QueryGrid = new ui::TOrmelGrid(this);
    QueryGrid->setObjectName(QStringLiteral("QueryGrid"));
    QueryTableView = QueryGrid->ActiveView();
    root->addWidget(QueryGrid, 1);
    PrimLabel = new QLabel(QStringLiteral("Примечание"), this);
    root->addWidget(PrimLabel);
    PrimDbEdit = new QPlainTextEdit(this);
    PrimDbEdit->setObjectName(QStringLiteral("PrimDbEdit"));
    PrimDbEdit->setReadOnly(true);
    PrimDbEdit->setMaximumHeight(70);
    root->addWidget(PrimDbEdit);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    ExitBtn = GuardedButton(
        this, "ExitBtn", QStringLiteral("Закрыть"),
        [this] {
            if (auto* cds = dynamic_cast<db::TClientDataSet*>(CDS); cds && cds->ChangeCount() > 0)
                services::ApplyCDS(cds);
            close();
        },
        bottom);
    root->addLayout(bottom);
    connect(QueryTableView, &QAbstractItemView::doubleClicked, this, [this] {
        if (ExecuteBtn->isEnabled())
            ExecuteBtn->click();
    });
    // the grid's popup repeats the list's buttons as they stand; the plug-ins add their items to it
    GridPopupMenu = new QMenu(this);
    GridPopupMenu->setObjectName(QStringLiteral("GridPopupMenu"));
    const auto mirror = [this](QPushButton* AButton, const char* AName) {
        QAction* a = GridPopupMenu->addAction(AButton->text(), AButton, &QPushButton::click);
        a->setObjectName(QString::fromLatin1(AName));
        // The state is copied each time the menu is about to open, so a change of rights or rows
        // needs no separate update of the menu items.
        connect(GridPopupMenu, &QMenu::aboutToShow, a, [a, AButton] {
            a->setVisible(!AButton->isHidden());
            a->setEnabled(AButton->isEnabled());
        });
    };
    mirror(InsertBtn, "actInsertItem");
    mirror(DeleteBtn, "actDeleteItem");
    mirror(EditBtn, "actEditItem");
    GridPopupMenu->addSeparator();
    // This button has no member of its own and is looked up by object name, so the name here and
    // the one passed to GuardedButton must stay the same.
    mirror(findChild<QPushButton*>(QStringLiteral("actShowHidePrimPanel")), "actShowHidePrimPanelItem");
    QueryTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(QueryTableView, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& APos) { GridPopupMenu->popup(QueryTableView->viewport()->mapToGlobal(APos)); });
    RegisteredActions = new QObject(this);
    RegisteredActions->setObjectName(QStringLiteral("RegisteredActions"));
    plugins::TPluginQueryLibrarySite site;
    site.GridPopupMenu = GridPopupMenu;
    site.Actions = RegisteredActions;
    site.ToolBar = ActionToolBar1;
    // The view, type and data set are passed as functions, since Init sets TypeGUID and CDS after
    // this host is built; a plug-in asking later gets the current values.
    site.View = [this] { return QueryTableView; };
    site.TypeGUID = [this] { return TypeGUID; };
    site.Queries = [this] { return CDS; };
    FPluginHost = std::make_unique<plugins::TPluginQueryLibraryFormHost>(std::move(site));
    resize(1000, 600);
}

TQueryOptionFrm::~TQueryOptionFrm()
{
    // The plug-ins are detached while the menu, tool bar and host they were given still exist.
    if (FPluginsAttached) {
        try {
            plugins::GetPluginManager().UnInitFormPlugins(this);
        } catch (...) {
            // the manager is gone with the program
        }
    }
    // The data set comes from the shared data sets and is not owned by this window, so the view
    // lets go of it before it is destroyed.
    QueryTableView->SetDataSet(nullptr);
}

// Each library type has its own section, so the main library and each plug-in's library remember
// their own theme and query: "QueryMain/ID" for the one, "QueryTypeGUID - " with the type and
// "/ID" for the other.
QString TQueryOptionFrm::IniSection() const
{
    return TypeGUID.isEmpty() ? QStringLiteral("QueryMain") : QStringLiteral("QueryTypeGUID - ") + TypeGUID;
}

// Mode 1 opens the library for management, where logically deleted queries are listed too; any
// other mode leaves them out. Returns false when the main library's right is refused, before the
// filter is touched or the list opened. For a library with a type these two checks are skipped.
bool TQueryOptionFrm::Init(int Mode, QString Caption, QString ATypeGUID, int, int)
{
    TypeGUID = ATypeGUID;
    ForManage = Mode == 1;
    CDS = &services::Services().DataSets().DataSet(QStringLiteral("SpQueryCDS"));
    // the type compared as a quoted literal: a plug-in's GUID never closes the quote
    const QString typeFilter = TypeGUID.isEmpty() ? QStringLiteral("TypeGUID IS NULL")
                                                  : QStringLiteral("TypeGUID = ") + QueryParamLiteral(TypeGUID, true);
    if (ForManage) {
        if (TypeGUID.isEmpty() && !services::CheckQueryLibRight(-1, 65, false, true))
            return false;
        CDS->SetFilter(typeFilter);
    } else {
        if (TypeGUID.isEmpty() && !services::CheckQueryLibRight(-1, 61, false, true))
            return false;
        // Outside management the main library is for running queries only, so its editing buttons
        // are hidden; a library with a type keeps them.
        if (TypeGUID.isEmpty())
            actInsertCanVisible = actEditCanVisible = actDeleteCanVisible = false;
        // The NULL case is named separately so that queries never marked as deleted stay in the
        // list. For the main library the whole filter reads "(IsDel Is Null Or IsDel<>'Y') AND
        // TypeGUID IS NULL".
        CDS->SetFilter(QStringLiteral("(IsDel Is Null Or IsDel<>'Y') AND ") + typeFilter);
    }
    CDS->SetFiltered(true);
    // The set may still be open from earlier use; closing it makes the Open below read with the
    // parameters set here.
    if (CDS->Active())
        CDS->Close();
    if (auto* cds = dynamic_cast<db::TClientDataSet*>(CDS)) {
        // Zero asks for all themes, the same value ThemeLookupChange passes when the blank row is
        // chosen.
        if (db::TParam* p = cds->Params().FindParam(QStringLiteral("tid")))
            p->SetValue(Variant(int32_t(0)));
        if (db::TParam* p = cds->Params().FindParam(QStringLiteral("USERID")))
            p->SetValue(Variant(int32_t(services::Services().UserID)));
    }
    CDS->Open();
    static const QStringList shown = {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("themename"),
        QStringLiteral("AddDat"), QStringLiteral("ChangeDat")};
    // The names in "shown" and the captions are paired by position, so a new column needs an entry
    // at the same place in both lists. Fields outside the list are hidden, except IsDel, which
    // management shows.
    for (int i = 0; i < CDS->Fields().Count(); ++i) {
        db::TField* f = CDS->Fields()[i];
        static const QStringList captions = {QStringLiteral("Код"), QStringLiteral("Название запроса"), QStringLiteral("Тема"),
            QStringLiteral("Дата добавления"), QStringLiteral("Дата изменения")};
        int at = -1;
        for (int k = 0; k < shown.size(); ++k)
            if (shown[k].compare(f->FieldName(), Qt::CaseInsensitive) == 0)
                at = k;
        const bool isDel = f->FieldName().compare(QLatin1String("IsDel"), Qt::CaseInsensitive) == 0;
        f->SetVisible(at >= 0 || (isDel && ForManage));
        if (at >= 0)
            f->SetDisplayLabel(captions[at]);
        if (isDel)
            f->SetDisplayLabel(QStringLiteral("УДАЛЕНО (логически)"));
    }
    QueryTableView->Model().SetFieldKind(QStringLiteral("IsDel"), ui::TValueKind::vkFlag);
    QueryTableView->SetDataSet(CDS);
    // the columns in the window's order, whatever order the library's query gives its fields
    QHeaderView* header = QueryTableView->header();
    int place = 0;
    for (const QString& name : shown)
        for (int c = 0; c < QueryTableView->Model().columnCount(); ++c)
            if (db::TField* f = QueryTableView->Model().Field(c); f && f->FieldName().compare(name, Qt::CaseInsensitive) == 0) {
                // The visual index is asked for anew each time because earlier moves shift the
                // columns. If the fields arrive as name, id, then id moves from 1 to 0, which
                // pushes name to 1, and name then stays at 1. A name that is not found uses up no
                // place.
                header->moveSection(header->visualIndex(c), place++);
                break;
            }
    // The note and the right to execute both depend on the current row, the latter through its
    // theme, so both are renewed on every move.
    if (QItemSelectionModel* sel = QueryTableView->selectionModel())
        connect(sel, &QItemSelectionModel::currentChanged, this, [this] {
            ShowPrim();
            CanQuery();
        });
    // The themes must be in the box before the remembered one is restored, since SetThemeID looks
    // it up there.
    FillThemeLookup();
    // the last theme and query of this library
    if (!CDS->IsEmpty() && !QueryLibraryIniFile().isEmpty()) {
        try {
            QSettings ini(QueryLibraryIniFile(), QSettings::IniFormat);
            const int theme = ini.value(IniSection() + QStringLiteral("/ThemeID"), 0).toInt();
            const int id = ini.value(IniSection() + QStringLiteral("/ID"), 0).toInt();
            // The theme goes first: selecting it reopens the list, which would lose a row located
            // earlier.
            if (theme != 0)
                SetThemeID(theme);
            if (id != 0)
                CDS->Locate(QStringLiteral("id"), Variant(int32_t(id)));
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception&) {
            // a remembered place that cannot be restored is no reason to refuse the window
        }
    }
    actInsertCanEnable = services::CheckQueryLibRight(-1, 65, false, false);
    // Editing and deleting follow the right to insert and also need at least one query in the
    // list.
    actEditCanEnable = actDeleteCanEnable = actInsertCanEnable && !CDS->IsEmpty();
    BulkImportBtn->setVisible(actEditCanVisible && actEditCanEnable);
    DeleteBtn->setVisible(actDeleteCanVisible);
    InsertBtn->setVisible(actInsertCanVisible);
    EditBtn->setVisible(actEditCanVisible);
    if (!Caption.isEmpty())
        setWindowTitle(Caption);
    ShowPrim();
    CanQuery();
    if (!FPluginsAttached) {
        // Set before the call so that plug-ins are attached once even if Init runs again, and so
        // that the destructor detaches them even if attaching fails midway.
        FPluginsAttached = true;
        plugins::GetPluginManager().InitFormPlugins(this, FPluginHost->Intf<IOPQueryLibraryForm>(), plugins::pbQueryLibrary);
    }
    return true;
}

void TQueryOptionFrm::ShowPrim()
{
    PrimDbEdit->setPlainText(TextField(CDS, "Prim"));
}

// Checks the right to execute against the theme of the current query, not the theme chosen in the
// box, because the list may show all themes at once. Without a row the right is not asked for.
void TQueryOptionFrm::CanQuery()
{
    actExecuteCanEnable
        = CDS && CDS->Active() && !CDS->IsEmpty() && services::CheckQueryLibRight(IntField(CDS, "qlSpTheme_ID"), 61, true, false);
    UpdateActions();
}

// Combines three conditions: what the opening mode shows, what the rights permit, and whether
// there is a row to act on. Inserting does not need a row, so it also works in an empty library.
void TQueryOptionFrm::UpdateActions()
{
    const bool rows = CDS && CDS->Active() && !CDS->IsEmpty();
    ExecuteBtn->setEnabled(actExecuteCanEnable && rows);
    InsertBtn->setEnabled(actInsertCanVisible && actInsertCanEnable);
    EditBtn->setEnabled(actEditCanVisible && actEditCanEnable && rows);
    DeleteBtn->setEnabled(actDeleteCanVisible && actDeleteCanEnable && rows);
}

// Shows the editor and, once it is accepted, reads the list again so that the saved query appears
// in it. Returns false when there is nothing to edit or the editor was cancelled; the list is then
// not refreshed.
bool TQueryOptionFrm::EditQuery(int AMode)
{
    if (!CDS || !CDS->Active() || (AMode == 2 && CDS->IsEmpty()))
        return false;
    TEditQueryOptionFrm editor(this);
    // With no theme selected the editor gets -1 instead of 0.
    editor.Init(CDS, AMode, ThemeID() != 0 ? ThemeID() : -1, TypeGUID);
    const bool ok = editor.exec() == QDialog::Accepted;
    if (ok) {
        const int id = editor.ID;
        // A new query is not yet in this list, so its code is taken from the editor; for an edited
        // one the code of the current row is enough.
        services::RefreshDataSet(CDS, true, 0, false, AMode == 3 ? id : IntField(CDS, "id"));
        if (AMode == 3)
            CDS->Locate(QStringLiteral("id"), Variant(int32_t(id)));
        // The first query added to an empty library makes editing and deleting possible.
        actEditCanEnable = actDeleteCanEnable = actInsertCanEnable && !CDS->IsEmpty();
    }
    CanQuery();
    return ok;
}

void TQueryOptionFrm::actExecuteExecute()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    services::ShowQueryResultByID(IntField(CDS, "id"));
}

void TQueryOptionFrm::actDeleteExecute()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    // The answer is the number of the button, counted from 1. Whatever is not 1, "Да", leaves the
    // query alone.
    if (services::AskButtons(
            QStringLiteral("Вы действительно хотите удалить запрос?"), 3, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
        != 1)
        return;
    // The row is first removed from the client data set, and ApplyCDS then sends that change on.
    CDS->Delete();
    auto* cds = dynamic_cast<db::TClientDataSet*>(CDS);
    if (cds && !services::ApplyCDS(cds))
        services::ShowWarning(QStringLiteral("Ошибка удаления записи из таблицы запросов.\rОшибка:"));
    CanQuery();
}

// Updates existing queries from the XML files of a folder, one editor per file, and never adds a
// query. The list is switched to all themes for the time of the import, because a file may belong
// to a query outside the chosen theme. Files already saved stay saved when the user stops the
// import; the refresh and the return to the former theme and query happen in that case too.
void TQueryOptionFrm::BulkImport(const QString& AFolder)
{
    const int keepTheme = ThemeID();
    const int keepID = IntField(CDS, "id");
    if (keepTheme != 0) {
        try {
            actShowAllThemesExecute();
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception&) {
            throw EOrmelError(QStringLiteral("Не удалось отобразить запросы всех тем"));
        }
    }
    QDir dir(AFolder);
    // Subfolders are not searched. The order is by name as text, so "12_b.xml" comes before
    // "9_a.xml".
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QFileInfo& fi : files) {
        const int id = QueryIDOfFileName(fi.fileName());
        // Zero means that no query code could be taken from the name; the user decides whether to
        // skip this file or stop.
        if (id == 0) {
            if (services::AskButtons(
                    QueryIDQuestion(fi.fileName()), 2, {QStringLiteral("Продолжить"), QStringLiteral("Прервать")}, 1)
                != 1)
                break;
            continue;
        }
        // Locate also makes the query current, and the editor opened below in mode 2 works on that
        // row. A code that is not in the list is reported and the import goes on.
        if (!CDS->Locate(QStringLiteral("id"), Variant(int32_t(id)))) {
            services::ShowWarning(QStringLiteral("Запрос с кодом %1 не найден в библиотеке запросов!").arg(id));
            continue;
        }
        // the editor unseen: each of its checks comes back as the error of this file
        TEditQueryOptionFrm editor(this);
        editor.SilentMode = true;
        try {
            editor.Init(CDS, 2, -1, TypeGUID);
            editor.LoadQuery(fi.filePath());
            // A refused save returns false without an exception, so it is turned into one here and
            // takes the same path as a file that fails to load.
            if (!editor.actSaveExecute())
                throw EOrmelError(QStringLiteral("Запрос не сохранен"));
        } catch (const std::exception& e) {
            editor.reject(); // what the file changed goes
            if (services::AskButtons(QStringLiteral("Возникла ошибка при импорте файла \"") + fi.fileName()
                        + QStringLiteral("\". \rТекст ошибки:\r") + QString::fromUtf8(e.what()),
                    2, {QStringLiteral("Продолжить"), QStringLiteral("Прервать")}, 1)
                != 1)
                break;
        }
    }
    services::RefreshDataSet(CDS, true, 0, false, keepID);
    if (keepTheme != 0) {
        // Selecting the theme reopens the list and loses the row kept by the refresh, so the query
        // is located again afterwards.
        SetThemeID(keepTheme);
        CDS->Locate(QStringLiteral("id"), Variant(int32_t(keepID)));
    }
    CanQuery();
}

// With an empty or closed list nothing is written, so the position remembered earlier survives.
void TQueryOptionFrm::SaveLastPosition()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty() || QueryLibraryIniFile().isEmpty())
        return;
    QSettings ini(QueryLibraryIniFile(), QSettings::IniFormat);
    ini.setValue(IniSection() + QStringLiteral("/ID"), IntField(CDS, "id"));
    ini.setValue(IniSection() + QStringLiteral("/ThemeID"), ThemeID());
}

// Fills the box again while keeping the chosen theme. Signals are blocked because clearing and
// adding rows changes the current index, and each such change would otherwise reopen the query
// list.
void TQueryOptionFrm::FillThemeLookup()
{
    const int keep = ThemeID();
    const QSignalBlocker quiet(ThemeLookup);
    ThemeLookup->clear();
    // The blank first row carries 0 and stands for all themes; ThemeID and actShowAllThemesExecute
    // count on it being at index 0.
    ThemeLookup->addItem(QString(), 0);
    db::TDataSet& themes = services::RefBookDataSet(QStringLiteral("qlSpThemeCDS"));
    services::OpenDataSetIfClosed(&themes);
    // the themes of this library's type, compared in code (a plug-in's GUID is no filter text)
    db::TField* type = themes.FindField(QStringLiteral("TypeGUID"));
    for (themes.First(); !themes.Eof(); themes.Next()) {
        // A theme with no type gives an empty string, which equals the empty TypeGUID of the main
        // library, so one comparison serves both kinds of library.
        const QString guid = type && !type->IsNull() ? type->AsString().trimmed() : QString();
        if (guid.compare(TypeGUID, Qt::CaseInsensitive) != 0)
            continue;
        ThemeLookup->addItem(themes.FieldByName(QStringLiteral("Name")).AsString(), IntField(&themes, "ID"));
    }
    const int at = ThemeLookup->findData(keep);
    ThemeLookup->setCurrentIndex(at < 0 ? 0 : at);
}

// Both the blank row (index 0) and an empty box (index -1) give 0.
int TQueryOptionFrm::ThemeID() const
{
    return ThemeLookup && ThemeLookup->currentIndex() > 0 ? ThemeLookup->currentData().toInt() : 0;
}

// A theme that is not in the box gives -1 and changes nothing; one already selected does not cause
// a needless reload. Zero selects the blank row.
void TQueryOptionFrm::SetThemeID(int ATheme)
{
    const int at = ATheme != 0 ? ThemeLookup->findData(ATheme) : 0;
    if (at >= 0 && at != ThemeLookup->currentIndex())
        ThemeLookup->setCurrentIndex(at); // reopens the list
}

// Reads the list again for the theme in the box. Controls and data set events are off while the
// set is closed and reopened, so the grid does not follow the steps in between; both are switched
// back on whether or not the opening succeeds.
void TQueryOptionFrm::ThemeLookupChange()
{
    auto* cds = dynamic_cast<db::TClientDataSet*>(CDS);
    if (!cds)
        return;
    cds->DisableControls();
    services::SwitchOffEvents(cds);
    try {
        cds->Close();
        if (db::TParam* p = cds->Params().FindParam(QStringLiteral("tid")))
            p->SetValue(Variant(int32_t(ThemeID())));
        cds->Open();
    } catch (...) {
        services::SwitchOnEvents(cds);
        cds->EnableControls();
        throw;
    }
    services::SwitchOnEvents(cds);
    cds->EnableControls();
    // The note and the buttons are renewed explicitly, since the current row may now be another
    // query or none.
    ShowPrim();
    CanQuery();
}

// The list is reopened through the box's change signal, so nothing is read again when the blank
// row is already selected.
void TQueryOptionFrm::actShowAllThemesExecute()
{
    ThemeLookup->setCurrentIndex(0);
    if (isVisible() && QueryTableView->isEnabled())
        QueryTableView->setFocus();
}

void TQueryOptionFrm::actShowQueryThemeFormExecute()
{
    services::ShowSpr(&services::RefBookDataSet(QStringLiteral("qlSpThemeCDS")), QStringLiteral("qlSpTheme"),
        QStringLiteral("Классификатор тем запросов"), false, this, nullptr);
    // The themes may have been changed in the book, so the box is filled again once ShowSpr
    // returns.
    FillThemeLookup();
}

bool TQueryOptionFrm::CloseQuery()
{
    // Saved before the base class decides, while the list is still open; the position is therefore
    // written even if closing is then refused.
    SaveLastPosition();
    return ui::TOrmelForm::CloseQuery();
}

} // namespace ormel::client::reports
