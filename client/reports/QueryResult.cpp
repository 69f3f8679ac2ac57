/*
 * Runs one query and lets the user work with its rows. Init takes a finished SQL text, while
 * InitByQueryID loads a library row, checks the run right and has Prepare ask the parameters and
 * make the text; both leave the text in FSQL and start the timer. TimerTimer then creates the data
 * set, fills the grid and sets the captions, and the buttons work on the rows held in QueryCDS. A
 * non-empty ManualSQL marks a given text, and without it names, id column and file name are read
 * from the shared query row. The view must let go of QueryCDS before that data set is freed.
 */
#include "client/reports/QueryResult.h"
#include "client/reports/ReportsButtons.h"

#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/reports/EditQueryOption.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/DBFiles.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/Dbf.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/exports/Exports.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/LibQueryReestrs.h"
#include "client/services/openers/MassOperWindow.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "shared/catalogue/Catalogue.h"
#include "ui/FileDialogs.h"
#include "ui/OrmelGrid.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace ormel::client::reports {

// Two ways in: the plain window takes a text through Init, and the "ByQueryID" entry takes a
// library id through InitByQueryID. The argument lists of the two methods are therefore also what
// callers of the registered window pass.
ORMEL_REGISTER_WINDOW(TQueryResultFrm, &TQueryResultFrm::Init);
ORMEL_REGISTER_WINDOW_ENTRY(TQueryResultFrm, "ByQueryID", &TQueryResultFrm::InitByQueryID);

namespace {

// Shared by the card and print buttons, which both need a column with the object's id.
const QString kNoIDField = QStringLiteral("Не указано или неправильно указано поле идентификатора обьекта!");

// The query row is not copied into the window: each use reads the data set named SpQueryEditCDS
// again, so the answer comes from the row it stands on at that moment.
db::TDataSet& QueryEdit()
{
    return services::Services().DataSets().DataSet(QStringLiteral("SpQueryEditCDS"));
}

// Gives an empty text for a closed or empty data set, a missing field or a null, so callers can
// chain toInt() and get 0 without checks of their own.
QString RowText(db::TDataSet& AData, const char* AName)
{
    if (!AData.Active() || AData.IsEmpty())
        return {};
    db::TField* f = AData.FindField(QString::fromLatin1(AName));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Decides which result columns get the date editor in TimerTimer; a plain time column is not among
// them.
bool IsDateField(const db::TField& AField)
{
    const TFieldType t = AField.DataType();
    return t == TFieldType::ftDateTime || t == TFieldType::ftDate || t == TFieldType::ftTimeStamp;
}

} // namespace

// Builds the controls only. No query runs here: Init or InitByQueryID must follow, and the rows
// come with the timer.
TQueryResultFrm::TQueryResultFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("TQueryResultFrm"));
    setWindowTitle(QStringLiteral("Результаты выполнения запроса"));
    auto* root = new QVBoxLayout(this);
    ResGroup = new QGroupBox(QStringLiteral("Результат запроса:"), this);
    ResGroup->setObjectName(QStringLiteral("ResGroup"));
    auto* group = new QVBoxLayout(ResGroup);
    ResultGrid = new ui::TOrmelGrid(ResGroup);
    ResultGrid->setObjectName(QStringLiteral("ResultGrid"));
    // The layout is restored by hand in TimerTimer, since its storage name depends on the query id
    // and the columns exist only after the run.
    ResultGrid->OrmelProperties().AutoRestore = false;
    ResultGrid->OrmelProperties().SetNotUseGlobalGroupingProc(true);
    ResultTableView = ResultGrid->ActiveView();
    ResultTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ResultTableView->ColumnFiltering = true;
    QObject::connect(ResultTableView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& AIndex) {
        // a group row opens no card
        if (AIndex.isValid() && !ResultTableView->model()->hasChildren(AIndex))
            Guarded([this] { ShowCardBtnClick(); });
    });
    group->addWidget(ResultGrid, 1);

    auto* saveBar = new QHBoxLayout;
    saveBar->addWidget(new QLabel(QStringLiteral("Выгрузить результаты в:"), ResGroup));
    SaveResultCombo = new QComboBox(ResGroup);
    SaveResultCombo->setObjectName(QStringLiteral("SaveResultCombo"));
    // The order is a contract with SaveBtnClick: the first five entries are matched by index to
    // its format table, and JSON is recognised by its text. A new entry has to be added with both
    // in mind.
    SaveResultCombo->addItems({QStringLiteral("Excel"), QStringLiteral("Excel 97-2003"), QStringLiteral("HTML"),
        QStringLiteral("Текстовый файл"), QStringLiteral("XML"), QStringLiteral("JSON")});
    // xls where the desktop has nothing that opens xlsx
    SaveResultCombo->setCurrentIndex(services::DefaultExportMenuIndex() == 0 ? 0 : 1);
    saveBar->addWidget(SaveResultCombo);
    SaveBtn = GuardedButton(
        ResGroup, "SaveBtn", QStringLiteral("Выгрузить"), [this] { SaveBtnClick(); }, saveBar);
    ShowCardBtn = GuardedButton(
        ResGroup, "ShowCardBtn", QStringLiteral("Показать"), [this] { ShowCardBtnClick(); }, saveBar);
    PrintBtn = GuardedButton(
        ResGroup, "PrintBtn", QStringLiteral("Печать"), [this] { PrintBtnClick(); }, saveBar);
    ForMassOperBtn = new QToolButton(ResGroup);
    ForMassOperBtn->setObjectName(QStringLiteral("ForMassOperBtn"));
    ForMassOperBtn->setText(QStringLiteral("МО"));
    ForMassOperBtn->setToolTip(QStringLiteral("Массовые операции"));
    // With this mode the arrow opens the menu while the button itself emits clicked, which is
    // connected below to the same action as the menu's default entry, all records.
    ForMassOperBtn->setPopupMode(QToolButton::MenuButtonPopup);
    PopupMenu1 = new QMenu(ForMassOperBtn);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* all = PopupMenu1->addAction(QStringLiteral("Все записи"), this, [this] { Guarded([this] { ForMassOper(false); }); });
    PopupMenu1->addAction(QStringLiteral("Отображаемые записи"), this, [this] { Guarded([this] { ForMassOper(true); }); });
    PopupMenu1->setDefaultAction(all);
    ForMassOperBtn->setMenu(PopupMenu1);
    QObject::connect(ForMassOperBtn, &QToolButton::clicked, this, [this] { Guarded([this] { ForMassOper(false); }); });
    saveBar->addWidget(ForMassOperBtn);
    saveBar->addStretch(1);
    saveBar->addWidget(new QLabel(QStringLiteral("Количество="), ResGroup));
    QtyLbl = new QLabel(ResGroup);
    QtyLbl->setObjectName(QStringLiteral("QtyLbl"));
    saveBar->addWidget(QtyLbl);
    group->addLayout(saveBar);
    root->addWidget(ResGroup, 1);

    auto* bottom = new QHBoxLayout;
    LMDButton1 = GuardedButton(
        this, "LMDButton1", QStringLiteral("Выполнить с другими параметрами"), [this] { LMDButton1Click(); }, bottom);
    bottom->addStretch(1);
    ExitBtn = GuardedButton(
        this, "ExitBtn", QStringLiteral("Закрыть"), [this] { reject(); }, bottom);
    root->addLayout(bottom);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // The timer repeats by nature; TimerTimer stops it at once, so each start() gives one run, a
    // second later, when the window has had time to appear.
    Timer->setInterval(1000);
    QObject::connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });

    SaveXMLDlg = new QFileDialog(this);
    SaveXMLDlg->setObjectName(QStringLiteral("SaveXMLDlg"));
    ui::PrepareFileDialog(*SaveXMLDlg);
    SaveXMLDlg->setAcceptMode(QFileDialog::AcceptSave);
    SaveXMLDlg->setDefaultSuffix(QStringLiteral("XML"));
    SaveXMLDlg->setNameFilters({QStringLiteral("Документы в формате XML (*.xml)")});
    resize(1000, 600);
}

// The view is detached first because it still points at the data set that FreeCDS is about to
// release.
TQueryResultFrm::~TQueryResultFrm()
{
    ResultTableView->SetDataSet(nullptr);
    if (QueryCDS)
        services::FreeCDS(QueryCDS);
}

namespace {

// The query's own captions ("{[Field]=Caption}" in its text), else the program's own caption of the field.
void CaptionResultFields(db::TDataSet& ADataSet, const QString& AQueryText)
{
    // Each field is looked up in the query text on its own, so the order of the caption marks in
    // the text does not matter. For a field Price and the text "{[Price]=Cost}" the mark is found
    // at 0, the caption starts at 9, the brace is at 13, and the four characters between give
    // "Cost".
    for (db::TField* f : ADataSet.Fields()) {
        const QString marker = QStringLiteral("{[") + f->FieldName() + QStringLiteral("]=");
        QString caption;
        if (const qsizetype at = AQueryText.indexOf(marker, 0, Qt::CaseInsensitive); at >= 0) {
            const qsizetype from = at + marker.size();
            const qsizetype close = AQueryText.indexOf(QLatin1Char('}'), from);
            // Without a closing brace the length is -1, which makes mid() take the whole rest of
            // the text.
            caption = AQueryText.mid(from, close < 0 ? -1 : close - from).trimmed();
        }
        // An empty caption, as in "{[Price]=}", counts as none and falls back to the program's
        // caption. If that is empty too, the field keeps the label it has.
        if (caption.isEmpty())
            caption = client::datasets::FieldCaption(f->FieldName());
        if (!caption.isEmpty())
            f->SetDisplayLabel(caption);
    }
}

} // namespace

// Sets up the window for a text that is already complete. The unnamed flag is ignored, no row of
// the library is touched, and the answer is true in every case, because errors in the SQL show up
// only when the timer runs it.
bool TQueryResultFrm::Init(QString SQL, QString IDFieldName, bool, QString Caption)
{
    QueryID = 0;
    // Must not be empty: the other methods tell a given text from a library query by this field
    // alone, and with an empty one they would read the library row instead.
    ManualSQL = SQL;
    ManualIDFieldName = IDFieldName;
    ManualCaption = Caption;
    FSQL = SQL;
    // the server runs every text: the client keeps no connection of its own to the database
    DirectQuery = false;
    if (!Caption.isEmpty())
        setWindowTitle(Caption);
    // without a library row these would run an empty text or read another query's row
    LMDButton1->setVisible(false);
    PrintBtn->setVisible(false);
    ForMassOperBtn->setVisible(false);
    Timer->start();
    return true;
}

// The steps run from cheap to costly: load the row, check the right, ask the parameters, and only
// then start the timer. A false at any step leaves the timer stopped, so no query is run.
bool TQueryResultFrm::InitByQueryID(int AQueryID, bool)
{
    QueryID = AQueryID;
    ManualSQL.clear();
    DirectQuery = false;
    db::TDataSet& edit = QueryEdit();
    // For -1 nothing is loaded, so the row the editor holds is used as it stands, including edits
    // not yet stored.
    if (AQueryID != -1)
        OpenQueryRows(AQueryID);
    if (edit.IsEmpty()) {
        services::ShowWarning(QStringLiteral("Запрос с кодом %1 не найден в библиотеке запросов!").arg(AQueryID));
        return false;
    }
    // A query without a theme gives 0, and the right is then asked for theme 0.
    FThemeID = RowText(edit, "qlSpTheme_ID").toInt();
    // Checked before Prepare so that a user who may not run the query is not asked for its
    // parameters first.
    if (!services::CheckQueryLibRight(FThemeID, 61, true, true))
        return false;
    ResGroup->setTitle(QStringLiteral("Результат запроса (") + RowText(edit, "name") + QLatin1Char(')'));
    // Lacking this right does not close the window; the rows may be seen, and just the save button
    // is greyed out.
    SaveBtn->setEnabled(services::CheckQueryLibRight(FThemeID, 64, true, false));
    if (!Prepare())
        return false;
    Timer->start();
    return true;
}

// Shared by the first run and by the run with other parameters. FSQL changes only at the end, so a
// cancelled parameter window leaves the former text in place.
bool TQueryResultFrm::Prepare()
{
    db::TDataSet& edit = QueryEdit();
    if (!services::ShowQueryParams(-1, false))
        return false;
    // The parsed text has its parameter markers taken out. A row where it is blank falls back to
    // the text as written.
    QString parsed = RowText(edit, "ParsedBody");
    if (parsed.trimmed().isEmpty())
        parsed = RowText(edit, "Body");
    // Has to come after the parameter window, because the values put into the text are the ones
    // entered there.
    FSQL = services::InsertQueryParamValues(parsed);
    return true;
}

// For a given text this is an empty string, even if the shared data set happens to hold a row, so
// that a stranger's name, id column or file name is not picked up.
QString TQueryResultFrm::QueryField(const char* AName) const
{
    return ManualSQL.isEmpty() ? RowText(QueryEdit(), AName) : QString();
}

// Does the whole run: drops the old rows, creates the new data set, dresses the grid, logs the run
// and looks for an XML answer. It is used again after a change of parameters, so it must cope with
// rows left from the run before.
void TQueryResultFrm::TimerTimer()
{
    // Stopped before anything else: the error message and the save dialog below run event loops of
    // their own, in which a timer still ticking would start the query again.
    Timer->stop();
    // The order matters as in the destructor: the view lets go of the old rows before they are
    // freed.
    ResultTableView->SetDataSet(nullptr);
    if (QueryCDS)
        services::FreeCDS(QueryCDS);
    QtyLbl->clear();
    try {
        services::THourGlass hourGlass;
        // a read only: reader role, read-only transaction, time-out on the server
        QueryCDS = services::CreateTempDataSet(FSQL);
        QtyLbl->setText(QString::number(QueryCDS->RecordCount()));
        // The captions are searched in the text as written (Body), not in the parsed one or in
        // FSQL with its values filled in.
        CaptionResultFields(*QueryCDS, ManualSQL.isEmpty() ? RowText(QueryEdit(), "Body") : ManualSQL);
        ResultTableView->SetDataSet(QueryCDS.get());
        ResultTableView->Loaded();
        // Only a stored query has a layout of its own. The id is 0 for a given text and -1 for the
        // editor's query, and neither could name a lasting storage.
        if (QueryID > 0) {
            const QString storage = QStringLiteral("Настройка таблицы запроса №%1 (библиотека запросов)").arg(QueryID);
            ResultGrid->OrmelProperties().StorageName = storage;
            ResultGrid->OrmelProperties().RestoreCustomGrid(ResultTableView, storage);
        }
        const db::TFields& fields = QueryCDS->Fields();
        // Column i of the view is taken to show field i of the data set, so the view must be
        // attached to the rows before this loop.
        for (int i = 0; i < fields.Count(); ++i)
            ResultTableView->ColumnProperties(i).PropertiesClassName
                = IsDateField(*fields[i]) ? QStringLiteral("TcxDateEditProperties") : QString();
        for (int c = 0; c < ResultTableView->model()->columnCount(); ++c)
            ResultTableView->resizeColumnToContents(c);
        // A second pass caps the fitted widths: a column of 900 pixels is cut to 256 and one of 80
        // stays, so a long text cannot push the other columns out of sight.
        for (int c = 0; c < ResultTableView->model()->columnCount(); ++c)
            ResultTableView->setColumnWidth(c, std::min(ResultTableView->columnWidth(c), 256));
        // The name is put in upper case first, so "result.json" preselects JSON just as
        // "RESULT.JSON" does. The user can still choose another format.
        if (QueryField("ResultFileName").toUpper().contains(QLatin1String("JSON")))
            SaveResultCombo->setCurrentText(QStringLiteral("JSON"));
        WriteOper(61);
        // One column whose first row holds an XML declaration is taken as a document and not as a
        // table. Further rows are not looked at, and the declaration may stand anywhere in the
        // text.
        if (fields.Count() == 1 && !QueryCDS->IsEmpty()) {
            QueryCDS->First();
            if (fields[0]->AsString().contains(QLatin1String("<?xml version=")))
                SaveXMLResult();
        }
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        // Failures arrive as text only, so the "no result" answers are told apart by a part of a
        // word. A change in the wording of those messages would make them appear as errors.
        const QString text = QString::fromUtf8(e.what());
        // the server's "no result" answers are no error for the user
        if (!text.contains(QStringLiteral("результ")))
            services::ShowError(QStringLiteral("Произошла ошибка при исполнении запроса.\r\nОшибка:") + text);
    }
}

// A library query is logged with its name and id. A given text has no id, so its caption is
// logged, or, when that is blank, the first 7500 characters of the SQL.
void TQueryResultFrm::WriteOper(int AOper)
{
    if (ManualSQL.isEmpty()) {
        services::WriteUserOper(0, AOper, 0, 0, QueryField("name"), 0, QueryField("ID").toInt());
        return;
    }
    services::WriteUserOper(0, AOper, 0, 0, ManualCaption.trimmed().isEmpty() ? ManualSQL.left(7500) : ManualCaption, 0, 0);
}

// Works out a folder and a name, lets the user confirm them, writes the first field of the first
// row and closes the window. Nothing is written when the dialog is cancelled, and the window then
// stays open with the rows.
void TQueryResultFrm::SaveXMLResult()
{
    try {
        QString name = QueryField("ResultFileName").trimmed();
        // A given text has no file name either, so it gets a unique one here and cannot propose
        // the name of a file already there.
        if (name.isEmpty())
            name = QUuid::createUuid().toString(QUuid::WithoutBraces);
        name += QStringLiteral(".xml");
        // With one kind of slash QFileInfo splits the path alike on each platform. For "out\map"
        // the name becomes "out/map.xml", then folder "out" and file "map.xml".
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QString folder;
        if (!name.contains(QLatin1Char('/'))) {
            // A bare name goes to the desktop, or to the home folder where the system reports no
            // desktop or the reported one does not exist.
            folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
            if (folder.isEmpty() || !QFileInfo(folder).isDir())
                folder = QDir::homePath();
        } else {
            folder = QFileInfo(name).path();
            name = QFileInfo(name).fileName();
            // Also succeeds for a folder that exists already. A failure ends the save before the
            // dialog is shown.
            if (!QDir().mkpath(folder)) {
                services::ShowError(QStringLiteral("Не удалось создать папку \"%1\"!").arg(QDir::toNativeSeparators(folder)));
                return;
            }
        }
        SaveXMLDlg->setDirectory(folder);
        SaveXMLDlg->selectFile(QDir(folder).filePath(name));
        if (SaveXMLDlg->exec() != QDialog::Accepted || SaveXMLDlg->selectedFiles().isEmpty())
            return;
        const QString file = SaveXMLDlg->selectedFiles().first();
        QueryCDS->First();
        // the document declares the Windows code page
        const QByteArray bytes = services::EncodeCodePage(QueryCDS->Fields()[0]->AsString(), false);
        QFile out(file);
        // A short write, as on a full disk, is treated like a failed open: the user gets the
        // device's own error text and the window is not closed.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
            throw EOrmelError(out.errorString());
        // Closed before the photo export is given the file's name, so the whole document is on
        // disk by then.
        out.close();
        // Compared without regard to case. A given text yields an empty work name here and never
        // takes this branch.
        if (QueryField("WorkName").compare(QLatin1String("ExportToInvestmentMap"), Qt::CaseInsensitive) == 0)
            services::ExportObjPhotosForInvestmentMap(file);
        // Reached only after a complete save, so an error leaves the result on the screen for
        // another try.
        accept();
    } catch (const EAbort&) {
        // Passed on without a message; the caller TimerTimer ends the abort quietly.
        throw;
    } catch (const std::exception& e) {
        services::ShowError(QStringLiteral("Ошибка выполнения операции!\r\n") + QString::fromUtf8(e.what()));
    }
}

// JSON is made from the data set, the other formats from the grid as the view has it. The log
// entry follows the export, so one that ends in an exception is not logged.
void TQueryResultFrm::SaveBtnClick()
{
    if (!QueryCDS || !QueryCDS->Active())
        return;
    // Same order as the first five entries of the combo box.
    static const int kFormats[] = {services::efXlsx, services::efXls, services::efHtml, services::efText, services::efXml};
    const int choice = SaveResultCombo->currentIndex();
    // Tested by text before the index is used: JSON has index 5, which lies outside the format
    // table.
    if (SaveResultCombo->currentText() == QLatin1String("JSON"))
        services::ExportDataSetToJSON(QueryCDS.get(), QueryField("ResultFileName"));
    else if (choice >= 0 && choice < 5)
        services::ExportGridToFile(252, services::ExportGridOf(*ResultTableView), kFormats[choice], true, true, 0, false);
    WriteOper(65);
}

// Looks for the id column in three steps: the name that came with the query, the usual names, then
// a first column of an integer type. An empty answer means the rows cannot be tied to objects.
QString TQueryResultFrm::ObjectIDFieldName() const
{
    if (!QueryCDS || !QueryCDS->Active())
        return {};
    // A name that is not among the result's columns is passed over silently and the search goes
    // on.
    const QString given = ManualSQL.isEmpty() ? QueryField("IDName") : ManualIDFieldName;
    if (!given.isEmpty() && QueryCDS->FindField(given))
        return given;
    // The first match wins, so a result with both "ID" and "Obj_ID" uses "ID".
    for (const char* n : {"ID", "Код", "Код объекта", "Obj_ID", "ObjID"})
        if (QueryCDS->FindField(QString::fromUtf8(n)))
            return QString::fromUtf8(n);
    const db::TFields& fields = QueryCDS->Fields();
    if (fields.Count() > 0) {
        const TFieldType t = fields[0]->DataType();
        if (t == TFieldType::ftInteger || t == TFieldType::ftSmallint || t == TFieldType::ftLargeint
            || t == TFieldType::ftAutoInc)
            return fields[0]->FieldName();
    }
    return {};
}

// Opens the object of the data set's current row. The button and the double click on a row both
// come here, so the checks for missing rows and a missing id column serve both.
void TQueryResultFrm::ShowCardBtnClick()
{
    if (!QueryCDS || !QueryCDS->Active() || QueryCDS->IsEmpty())
        return;
    const QString idField = ObjectIDFieldName();
    if (idField.isEmpty()) {
        services::ShowWarning(kNoIDField);
        return;
    }
    services::ShowObjectCard(QueryCDS->FieldByName(idField).AsInteger(), 0, 1);
}

void TQueryResultFrm::PrintBtnClick()
{
    if (!QueryCDS || !QueryCDS->Active() || QueryCDS->IsEmpty())
        return;
    // Stricter than the card button: only the column named in the query row will do, with no guess
    // from the usual names.
    const QString idField = QueryField("IDName");
    if (idField.isEmpty() || !QueryCDS->FindField(idField)) {
        services::ShowWarning(kNoIDField);
        return;
    }
    services::OpenReportsWindow(false, QueryField("SpRepObj_ID").toInt(), QueryCDS.get(), idField, true, false, false, false);
}

// Creates the mass operation window, fills it, shows it if it got any objects, and then closes the
// result in either case.
void TQueryResultFrm::ForMassOper(bool AShowing)
{
    if (!QueryCDS || !QueryCDS->Active() || QueryCDS->IsEmpty())
        return;
    const QString entry = QStringLiteral("Embedded");
    std::unique_ptr<services::IServiceWindow> w = services::CreateServiceWindow(QStringLiteral("TMassOperFrm"), entry);
    auto* mass = dynamic_cast<IMassOperWindow*>(w.get());
    if (!mass)
        return;
    // No data set is handed over at the start; the objects are added by the calls below.
    services::InitServiceWindow(*mass, QStringLiteral("TMassOperFrm"), entry, {{"DataSet", static_cast<db::TDataSet*>(nullptr)}});
    const QString idField = QueryField("IDName");
    bool added = false;
    if (AShowing)
        added = mass->AddShowingObj(ResultTableView, idField);
    else {
        // This call's outcome is judged by the number of objects afterwards, while AddShowingObj
        // reports it itself.
        mass->AddAllObj(*QueryCDS, idField);
        added = mass->ObjCount() > 0;
    }
    if (added)
        mass->ShowModal();
    // The mass window is destroyed before this one closes, since it was filled from rows and a
    // view that belong here.
    w.reset();
    reject();
}

// Cancelling the parameters leaves the rows on the screen as they are. Otherwise the timer runs
// the new text, and TimerTimer frees the old rows first.
void TQueryResultFrm::LMDButton1Click()
{
    if (!ManualSQL.isEmpty())
        return;
    if (Prepare())
        Timer->start();
}

} // namespace ormel::client::reports
