/*
 * Runs an import in two stages: loading chosen DBF files into server tables through a record
 * source, then running the SQL script in the memo. The file list, Tables and Paths are parallel,
 * so one row number means the same file in all three. For a row, StartBtnClick calls
 * CreateSQLTable, which opens the source and makes the table, then LoadRows, which reads that same
 * source and sends the rows in batches. OpenSource is virtual, so a derived form can feed the same
 * run from another kind of source. Row states 0, 1 and 2 carry the outcome back to the list as
 * colours.
 */
#include "client/reports/ImportForm.h"
#include "client/reports/ImportViews.h"
#include "client/reports/ReportsButtons.h"

#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/Exports.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/FileDialogs.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTextStream>
#include <QToolButton>

namespace ormel::client::reports {

ORMEL_REGISTER_WINDOW(TImportFrm, &TImportFrm::Init);

namespace {

// The name the form's settings are stored under; after a change here the ticks saved under the old
// name are no longer found.
const QString kStorage = QStringLiteral("Импорт_данных");

// The value of a file's field as the server's import member takes it: a text or Null.
Variant ImportValue(const Variant& AValue, const services::TDbfField& AField)
{
    // Numbers are written with a dot and the field's own count of decimals, whatever the user's
    // locale: 12.5 in a field with 2 decimals gives "12.50". A date and time becomes text such as
    // "2020-03-05T14:07:00". Empty and Null both go as Null, which keeps them apart from an empty
    // string.
    switch (AValue.Type()) {
    case VarType::Empty:
    case VarType::Null: return Variant::Null();
    case VarType::Boolean: return Variant(AValue.Get<bool>() ? QStringLiteral("true") : QStringLiteral("false"));
    case VarType::Double: return Variant(QString::number(AValue.Get<double>(), 'f', AField.Decimals));
    case VarType::DateTime: return Variant(AValue.Get<TDateTime>().ToQDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    default: return Variant(AValue.AsString());
    }
}

// A DBF file's fields and records; its deleted records only when they are wanted.
class TDbfImportSource : public TImportSource {
public:
    // Keeps a reference to the reader, not a copy, so the reader must outlive the source. Opening
    // another file in the same reader changes what an earlier source reads.
    TDbfImportSource(const services::TDbfReader& AReader, bool AWithDeleted)
        : FReader(AReader)
        , FWithDeleted(AWithDeleted)
    {
    }
    VariantArray Columns() const override
    {
        // A column is described by four values in a fixed order: name, type letter, length,
        // decimals. LoadRows relies on the name being first.
        VariantArray columns;
        for (const services::TDbfField& f : FReader.Fields()) {
            services::ImportColumnType(f); // "Не известный тип поля:" before anything is made
            QString column = services::ImportColumnName(f.Name);
            // Cuts the first and last characters off what ImportColumnName returns, so a
            // nine-character result leaves the seven in the middle.
            column = column.mid(1, column.size() - 2);
            columns.push_back(Variant(VariantArray {Variant(column), Variant(QString(QLatin1Char(f.Type))),
                Variant(int32_t(f.Length)), Variant(int32_t(f.Decimals))}));
        }
        return columns;
    }
    // Counts deleted records too, even when Next skips them. With 100 records, 10 of them deleted
    // and not wanted, the total shown is 100 while 90 rows are delivered.
    int RowCount() const override { return FReader.RecordCount(); }
    // A forward pass only: FNext moves on and is never set back, so reading the file again takes a
    // new source. False means the records have run out, and ARow is then left as it was.
    bool Next(VariantArray& ARow) override
    {
        while (FNext < FReader.RecordCount()) {
            bool deleted = false;
            const std::vector<Variant> record = FReader.Record(FNext++, &deleted);
            if (deleted && !FWithDeleted)
                continue;
            // The caller's row may still hold earlier values, so it is emptied before the record's
            // values are added in field order.
            ARow.clear();
            for (size_t k = 0; k < record.size(); ++k)
                ARow.push_back(ImportValue(record[k], FReader.Fields()[k]));
            return true;
        }
        return false;
    }

private:
    const services::TDbfReader& FReader;
    bool FWithDeleted;
    int FNext = 0;
};

QString Percent(int ADone, int ATotal)
{
    return QStringLiteral("Выполнено %1 из %2 %3").arg(ADone).arg(ATotal).arg(services::GetPercentText(ADone, ATotal));
}

} // namespace

// Maps a row's state to its background: 1, loaded, is green; 2, failed, is red; anything else,
// including 0 for not yet run, takes the palette's ordinary base colour.
QColor ImportStateColor(uint8_t AState)
{
    switch (AState) {
    case 1: return QColor(0xA8, 0xFF, 0xA8);
    case 2: return QColor(0xFF, 0xD5, 0xD5);
    default: return QApplication::palette().color(QPalette::Base);
    }
}

const forms::TNode& TImportFrm::Layout()
{
    using namespace forms;
    using Self = TImportFrm;
    // a run's success mark: its image and its text, shown once the step went through
    const auto okMark = [](TMemberRef AImage, TMemberRef ALabel) {
        return Panel(TLayout::Horizontal, {Custom(std::move(AImage)).Hidden(), Custom(std::move(ALabel)).Hidden(), Stretch()})
            .Tight();
    };
    // Built on the first call and shared by later forms. That works because the tree refers to
    // members and not to particular widgets; forms::Build ties it to the form being constructed.
    static const TNode layout = Panel(TLayout::Vertical,
        {
            Group(ORMEL_MEMBER(LoadBox), QStringLiteral("Загрузка данных из внешнего источника"), TLayout::Vertical,
                {
                    Button(ORMEL_MEMBER(CanLoadCB), QStringLiteral("ЗАГРУЖАТЬ ДАННЫЕ")),
                    Panel(TLayout::Form,
                        {
                            Row(QStringLiteral("Полный путь к файлу-источнику (*.dbf)"),
                                {Custom(ORMEL_MEMBER(FilenameEdit)).WithStretch(1),
                                    Button(ORMEL_MEMBER(FilenameBtn), QStringLiteral("..."))})
                                .CaptionAs(ORMEL_MEMBER(FilenameLabel)),
                            Custom(ORMEL_MEMBER(lstOfFiles)),
                            Field(ORMEL_MEMBER(TableNameEdit), "", QStringLiteral("Имя таблицы (SQL)")),
                            Field(ORMEL_MEMBER(DBFVersionCB), "", QStringLiteral("Версия DBF")),
                            Field(ORMEL_MEMBER(BufferEdit), "", QStringLiteral("Размер буфера ввода (записей)")),
                        })
                        .Tight(),
                    Button(ORMEL_MEMBER(WinDosCB), QStringLiteral("Перекодировать DOS -> Windows")),
                    Button(ORMEL_MEMBER(_CB), QStringLiteral("Добавлять символ '_' к имени таблицы (рекомендуется)")),
                    Button(ORMEL_MEMBER(OpenCDSCB),
                        QStringLiteral("Открыть окно просмотра SQL-таблицы после завершения загрузки данных ")),
                    Button(ORMEL_MEMBER(WithDeletedCB), QStringLiteral("Загружать удаленные записи")),
                    Panel(TLayout::Horizontal,
                        {Button(ORMEL_MEMBER(OpenCDSBtn), QStringLiteral("Открыть сейчас")),
                            okMark(ORMEL_MEMBER(LoadOkImage), ORMEL_MEMBER(LoadOkLabel)).WithStretch(1)})
                        .Tight(),
                }),
            Group(QStringLiteral("Скрипт импорта"), TLayout::Vertical,
                {
                    Panel(TLayout::Horizontal,
                        {Button(ORMEL_MEMBER(CanExecCB), QStringLiteral("ВЫПОЛНЯТЬ СКРИПТ импорта")), Stretch(),
                            Button(ORMEL_MEMBER(LoadBtn), QStringLiteral("Загрузить скрипт из файла")),
                            Button(ORMEL_MEMBER(UnLoadBtn), QStringLiteral("   Выгрузить скрипт в файл"))})
                        .Tight(),
                    Custom(ORMEL_MEMBER(SQLMemo)).WithStretch(1),
                    okMark(ORMEL_MEMBER(ExecOkImage), ORMEL_MEMBER(ExecOkLabel)),
                })
                .WithStretch(1),
            Panel(TLayout::Horizontal,
                {Custom(ORMEL_MEMBER(StatusPanel0)), Custom(ORMEL_MEMBER(StatusPanel1)).WithStretch(1),
                    Button(ORMEL_MEMBER(StartBtn), QStringLiteral("ПУСК!")),
                    Button(ORMEL_MEMBER(CloseBtn), QStringLiteral(" Закрыть"))})
                .Tight(),
        });
    return layout;
}

TImportFrm::TImportFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("TImportFrm"));
    setWindowTitle(QStringLiteral("Импорт данных"));
    // Must come before the lines below, which already use the widgets this call puts into the
    // members.
    FBuilt = forms::Build(*this, Layout(), this);
    // The ticks are set before the toggled signals are connected further down, so the handlers do
    // not run on a half-built form.
    for (QCheckBox* c : {CanLoadCB, WinDosCB, _CB, OpenCDSCB, CanExecCB})
        c->setChecked(true);
    FilenameEdit->setReadOnly(true);
    lstOfFiles->setMaximumHeight(70);
    DBFVersionCB->addItems(
        {QStringLiteral("Base III"), QStringLiteral("Base IV"), QStringLiteral("Base V"), QStringLiteral("Base VII"),
            QStringLiteral("Clipper"), QStringLiteral("FoxPro"), QStringLiteral("Unknown"), QStringLiteral("VisualFoxPro")});
    DBFVersionCB->setCurrentText(QStringLiteral("Unknown"));
    BufferEdit->setText(QStringLiteral("4096"));
    // The validator also has an effect on the signal: QLineEdit does not emit editingFinished for
    // text it does not accept, such as an empty field. That is why BufferEditExit is also called
    // directly, from ApplyEnabling and LoadRows.
    BufferEdit->setValidator(new QIntValidator(0, 1 << 24, BufferEdit));
    for (QLabel* image : {LoadOkImage, ExecOkImage})
        image->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
    for (QLabel* label : {LoadOkLabel, ExecOkLabel})
        label->setText(QStringLiteral("Успешно!"));
    SQLMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StatusPanel0->setText(QStringLiteral("Отдыхаем"));
    StatusPanel0->setFixedWidth(200);
    // Runs a button's handler inside Guarded, so what a handler throws, such as an EAbort passed
    // on from a server call, goes there and not straight into Qt's event loop.
    const auto click = [this](QPushButton* AButton, void (TImportFrm::*AClick)()) {
        connect(AButton, &QPushButton::clicked, this, [this, AClick] { Guarded([this, AClick] { (this->*AClick)(); }); });
    };
    click(OpenCDSBtn, &TImportFrm::OpenCDSBtnClick);
    click(LoadBtn, &TImportFrm::LoadBtnClick);
    click(UnLoadBtn, &TImportFrm::UnLoadBtnClick);
    click(StartBtn, &TImportFrm::StartBtnClick);
    click(CloseBtn, &TImportFrm::CloseBtnClick);

    OpenDlg = new QFileDialog(this, QStringLiteral("Список импортируемых файлов"));
    OpenDlg->setObjectName(QStringLiteral("OpenDlg"));
    ui::PrepareFileDialog(*OpenDlg);
    OpenDlg->setFileMode(QFileDialog::ExistingFile);
    OpenDlg->setNameFilters({QStringLiteral("DBF файлы (*.dbf)"), QStringLiteral("Все файлы (*.*)")});

    const TImportView view = CreateImportView(
        this, "OpenImportFrm", QStringLiteral("Окно просмотра импортированных данных"), QStringLiteral("Экспортв в Excel"));
    OpenImportFrm = view.Window;
    cxGrid = view.cxGrid;
    ExportBtn = view.ExportBtn;
    ExportMenu = view.ExportMenu;

    connect(CanLoadCB, &QCheckBox::toggled, this, [this] { CanLoadCBChange(); });
    connect(CanExecCB, &QCheckBox::toggled, this, [this] { CanExecCBChange(); });
    connect(FilenameBtn, &QToolButton::clicked, this, [this] { Guarded([this] { FilenameEditPropertiesButtonClick(); }); });
    connect(lstOfFiles, &QListWidget::currentRowChanged, this, [this] { lstOfFilesClick(); });
    connect(TableNameEdit, &QLineEdit::editingFinished, this, [this] { TableNameEditExit(); });
    connect(BufferEdit, &QLineEdit::editingFinished, this, [this] { BufferEditExit(); });
    // WidgetShortcut limits Delete to the moment when the list itself has the focus; in the edits
    // and the script memo the key keeps its usual meaning of deleting text.
    auto* del = new QShortcut(QKeySequence(Qt::Key_Delete), lstOfFiles, nullptr, nullptr, Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, [this] { lstOfFilesKeyDown(Qt::Key_Delete); });
    // the two main ticks are the user's settings
    OrmelProperties().FormStorageFileName = kStorage;
    OrmelProperties().FormStorage().Add(*CanLoadCB, "checked");
    OrmelProperties().FormStorage().Add(*CanExecCB, "checked");
    OrmelProperties().AutoRestoreForm = true;
    OrmelProperties().AutoStoreForm = true;
    resize(620, 680);
}

TImportFrm::~TImportFrm()
{
    // The grid lets go of the data set before it is freed, as the view window is still there at
    // this point and would otherwise hold a dead pointer.
    cxGrid->ActiveView()->SetDataSet(nullptr);
    if (ImportCDS)
        services::FreeCDS(ImportCDS);
}

// An empty caption keeps the title set by the constructor. The first ApplyEnabling happens from
// here and not in the constructor, where a virtual call would not reach a derived form's override.
bool TImportFrm::Init(QString Caption)
{
    if (!Caption.isEmpty())
        setWindowTitle(Caption);
    FormShow();
    return true;
}

void TImportFrm::Status(const QString& A0, const QString& A1)
{
    // A null A1 leaves the second panel as it was, while an empty but non-null text clears it.
    StatusPanel0->setText(A0);
    if (!A1.isNull())
        StatusPanel1->setText(A1);
    // Lets the panels repaint during long work on this thread. User input is held back until
    // later, so a second click on the start button cannot begin a run inside the current one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TImportFrm::FormShow()
{
    ApplyEnabling();
}

void TImportFrm::CanLoadCBChange()
{
    ApplyEnabling();
}

void TImportFrm::CanExecCBChange()
{
    ApplyEnabling();
}

void TImportFrm::ApplyEnabling()
{
    const bool load = CanLoadCB->isChecked();
    FilenameEdit->setEnabled(load);
    FilenameBtn->setEnabled(load);
    for (QWidget* w : std::initializer_list<QWidget*> {DBFVersionCB, lstOfFiles, BufferEdit, _CB, OpenCDSCB, WinDosCB})
        w->setEnabled(load);
    const bool exec = CanExecCB->isChecked();
    // The memo is made read-only and not disabled, so the script can still be scrolled and copied
    // while its stage is switched off.
    SQLMemo->setReadOnly(!exec);
    SQLMemo->setBackgroundRole(exec ? QPalette::Base : QPalette::Window);
    LoadBtn->setEnabled(exec);
    UnLoadBtn->setEnabled(exec);
    ApplyTableNameRule();
    // One stage is enough to start: a load without a script and a script without a load are both
    // valid runs.
    StartBtn->setEnabled(load || exec);
    BufferEditExit();
}

void TImportFrm::FilenameEditPropertiesButtonClick()
{
    if (OpenDlg->exec() == QDialog::Accepted)
        ChooseFiles(OpenDlg->selectedFiles());
}

void TImportFrm::ChooseFiles(const QStringList& AFiles)
{
    lstOfFiles->clear();
    Tables.clear();
    Paths.clear();
    // The loop variable is a copy because a quoted path is cut down in place. If the closing quote
    // is missing, the rest of the text after the first one is taken.
    for (QString path : AFiles) {
        // a path the dialog gives in quotes
        if (const int q = path.indexOf(QLatin1Char('"')); q >= 0) {
            const int e = path.indexOf(QLatin1Char('"'), q + 1);
            path = path.mid(q + 1, e < 0 ? -1 : e - q - 1);
        }
        QString base = QFileInfo(path).fileName();
        // Cuts at the first dot, not the last: "pay.2020.dbf" gives "pay", and "_pay" with the
        // underscore tick on. Two files that differ only after the first dot therefore start with
        // the same table name.
        base = base.left(base.indexOf(QLatin1Char('.')) < 0 ? base.size() : base.indexOf(QLatin1Char('.')));
        Tables.push_back({(_CB->isChecked() ? QStringLiteral("_") : QString()) + base, 0});
        Paths.push_back(path);
        lstOfFiles->addItem(path);
        FilenameEdit->setText(path);
    }
    if (!Tables.empty()) {
        // The view window can follow a run only when there is one table to show, so the tick is
        // available for a single file.
        OpenCDSCB->setEnabled(Tables.size() == 1);
        lstOfFiles->setCurrentRow(0);
        lstOfFilesClick();
    }
}

void TImportFrm::lstOfFilesDrawItem()
{
    const int row = lstOfFiles->currentRow();
    // Repaints the whole list, since a change of row affects both the old bold line and the new
    // one. An item with no entry in Tables is drawn as state 0 instead of reading past the end.
    for (int i = 0; i < lstOfFiles->count(); ++i) {
        QListWidgetItem* item = lstOfFiles->item(i);
        item->setBackground(ImportStateColor(i < static_cast<int>(Tables.size()) ? Tables[size_t(i)].State : 0));
        item->setForeground(Qt::black);
        QFont f = item->font();
        f.setBold(i == row);
        item->setFont(f);
    }
}

void TImportFrm::lstOfFilesClick()
{
    lstOfFilesDrawItem();
    const int row = lstOfFiles->currentRow();
    // The row is -1 when the list has no current line, for example after it is cleared; the edits
    // then keep their text.
    if (row < 0 || row >= static_cast<int>(Tables.size()))
        return;
    FilenameEdit->setText(Paths[size_t(row)]);
    TableNameEdit->setText(Tables[size_t(row)].TableName);
}

void TImportFrm::lstOfFilesKeyDown(int AKey)
{
    const int row = lstOfFiles->currentRow();
    if (AKey != Qt::Key_Delete || row < 0)
        return;
    // The item, the table entry and the path are removed together, because the three lists are
    // matched by position alone.
    delete lstOfFiles->takeItem(row);
    Tables.erase(Tables.begin() + row);
    Paths.erase(Paths.begin() + row);
    if (lstOfFiles->count() > 0) {
        // The line that moved up into the gap becomes current, or the new last one: deleting row 2
        // of rows 0 to 2 selects row 1. The direct call that follows refreshes the edits even when
        // the row number, and so the signal, does not change.
        lstOfFiles->setCurrentRow(std::min(row, lstOfFiles->count() - 1));
        lstOfFilesClick();
    }
}

void TImportFrm::ApplyTableNameRule()
{
    // With the underscore and load ticks on, "pay" becomes "_pay" and "_pay" stays as it is, so
    // repeated calls add nothing more. Taking the tick off does not remove an underscore already
    // there.
    const QString name = TableNameEdit->text().trimmed();
    if (!name.isEmpty() && _CB->isChecked() && CanLoadCB->isChecked() && !name.startsWith(QLatin1Char('_')))
        TableNameEdit->setText(QLatin1Char('_') + name);
    // Stores the edit's text in the current row's entry even when no underscore was added; this is
    // how a name typed by hand reaches the run.
    const int row = lstOfFiles->currentRow();
    if (row >= 0 && row < static_cast<int>(Tables.size()))
        Tables[size_t(row)].TableName = TableNameEdit->text();
}

void TImportFrm::TableNameEditExit()
{
    ApplyTableNameRule();
}

void TImportFrm::BufferEditExit()
{
    const int size = services::NormalizeImportBuffer(BufferEdit->text());
    BufferEdit->setText(QString::number(size));
    // BufferRec is used as a bit mask on the row counter. A size of 4096 gives 4095, so the masked
    // counter is zero at rows 4096, 8192 and so on. The lower limit of 1 matters because a mask of
    // 0 would match on every row.
    BufferRec = size - 1 > 0 ? size - 1 : 1;
}

bool TImportFrm::OpenDBF(const QString& APath)
{
    // Cleared first and set only after a successful open, so a failed attempt does not leave the
    // previous file's path behind.
    DBFTablePath.clear();
    if (APath.trimmed().isEmpty()) {
        FilenameEdit->setFocus();
        services::ShowError(QStringLiteral("Путь к dbf-файлу не указан!"));
        return false;
    }
    if (!QFileInfo::exists(APath)) {
        FilenameEdit->setFocus();
        services::ShowError(QStringLiteral("dbf-файл не нейден!"));
        return false;
    }
    try {
        services::THourGlass hourGlass;
        // the reader knows the headers of every dialect the list names
        DBFTable.Open(APath, WinDosCB->isChecked());
    } catch (const std::exception& e) {
        // The failure is marked on the current list row, not on a row passed in, so StartBtnClick
        // must select the file's line before it asks for the source.
        if (const int row = lstOfFiles->currentRow(); row >= 0)
            Tables[size_t(row)].State = 2;
        Status(QStringLiteral("Ошибка открытия dbf-таблицы"));
        services::ShowError(QStringLiteral("Ошибка открытия dbf-таблицы.\r\n\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
    DBFTablePath = APath;
    Status(QStringLiteral("DBF-таблица успешно открыта"), QStringLiteral(" Записей: %1").arg(DBFTable.RecordCount()));
    return true;
}

std::unique_ptr<TImportSource> TImportFrm::OpenSource(int ALine)
{
    // Null tells the caller to give up on this line; OpenDBF has already shown the reason, so
    // callers add no message of their own.
    if (!OpenDBF(Paths[size_t(ALine)]))
        return nullptr;
    return std::make_unique<TDbfImportSource>(DBFTable, WithDeletedCB->isChecked());
}

bool TImportFrm::CreateSQLTable(int ALine)
{
    // The source is kept with its line number so that LoadRows can go on with it and need not open
    // the file twice.
    FSource = OpenSource(ALine);
    FSourceLine = FSource ? ALine : -1;
    if (!FSource)
        return false;
    const QString name = Tables[size_t(ALine)].TableName.trimmed();
    Status(QStringLiteral("Coздание SQL-таблицы..."));
    services::THourGlass hourGlass;
    if (name.isEmpty()) {
        TableNameEdit->setFocus();
        services::ShowError(QStringLiteral("Имя SQL-таблицы не указано!"));
        return false;
    }
    try {
        // The columns are worked out before the server is asked for anything, so a field type that
        // cannot be imported fails while an existing table is still untouched.
        const VariantArray columns = FSource->Columns();
        // a failed look is a failure: an existing table is never dropped unasked
        const bool exists = services::Services().AppServer().Call(QStringLiteral("ImportTableExists"), name).AsInteger() == 1;
        int32_t replace = 1;
        if (exists) {
            const int answer = services::AskButtons(
                QStringLiteral("Таблица %1 на сервере уже существует.\r\n\r\nПерезаписать таблицу?").arg(name), 0,
                {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1);
            // AskButtons counts its buttons from 1, so 3 is "Отмена". Throwing sends the cancel
            // through the same handler as a failure: the row turns red and the run treats the
            // table as not made.
            if (answer == 3)
                throw EOrmelError(QStringLiteral("Операция отменена пользователем"));
            // "Да" sends 1 and "Нет" sends 0. A table that does not exist yet keeps the starting
            // value of 1, with no question asked.
            replace = answer == 1 ? 1 : 0;
        }
        // An EAbort from here is passed on with no state or message set, unlike an ordinary error,
        // which marks the row and returns false.
        services::Services().AppServer().Call(QStringLiteral("ImportCreateTable"), name, Variant(columns), replace);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Tables[size_t(ALine)].State = 2;
        services::ShowError(QStringLiteral("Ошибка создания SQL-таблицы.\r\n") + QString::fromUtf8(e.what()));
        Status(QStringLiteral("Ошибка создания SQL-таблицы."));
        return false;
    }
    Status(QStringLiteral("SQL-таблица успешно создана"));
    return true;
}

// Returns -1 when the count cannot be read, which LoadRows treats like an empty table and so asks
// nothing about clearing it. The name is lowered because it is put in quotes, where its case
// matters.
int TImportFrm::TableRowCount(const QString& ATable)
{
    try {
        auto count
            = services::CreateTempDataSet(QStringLiteral("select count(*) as N from \"%1\"").arg(ATable.trimmed().toLower()));
        const int n = count->Fields()[0]->AsInteger();
        services::FreeCDS(count);
        return n;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        return -1;
    }
}

// Has three outcomes the caller tells apart: true when the rows are loaded, false when the source
// did not open or the user cancelled, and EAbort after an error already shown.
bool TImportFrm::LoadRows(int ALine)
{
    const QString name = Tables[size_t(ALine)].TableName.trimmed();
    // Normally the source left by CreateSQLTable is taken as it is, unread; it is opened here only
    // when there is none for this line.
    if (FSourceLine != ALine || !FSource) {
        FSource = OpenSource(ALine);
        FSourceLine = FSource ? ALine : -1;
        if (!FSource)
            return false;
    }
    // A source that reports a negative count is taken as having a total of 0; the total serves the
    // progress text only and does not limit the reading.
    const int total = std::max(FSource->RowCount(), 0);
    int written = 0;
    try {
        const int already = TableRowCount(name);
        if (already > 0) {
            // 1 clears the table first, 2 appends to the rows already there, and 3 leaves before
            // anything is sent.
            const int answer
                = services::AskButtons(QStringLiteral("SQL-таблица не пуста.\r\nОчистить SQL-таблицу перед переносом данных?"), 0,
                    {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1);
            if (answer == 3)
                return false;
            if (answer == 1)
                services::Services().AppServer().Call(QStringLiteral("ImportClearTable"), name);
        }
        Status(QStringLiteral("Загрузка данных..."), QStringLiteral("Выполнено 0 из %1(0%)").arg(total));
        // Brings BufferRec up to date with the edit just before the loop uses it as its mask.
        BufferEditExit();
        VariantArray columns;
        // Takes only the name from each column's description; the rows' values follow in this same
        // order.
        for (const Variant& c : FSource->Columns())
            columns.push_back(c.AsArray().at(0));
        VariantArray batch;
        // Sends the collected rows in one server call and adds the number the server returns to
        // written. A failed call gets the given heading put before its text. Batches sent earlier
        // are not taken back here, so an error midway can leave part of the file in the table.
        auto save = [&](const char* AError) {
            Status(QStringLiteral("Сохранениe данных в БД..."), Percent(written + int(batch.size()), total));
            try {
                written += services::Services()
                               .AppServer()
                               .Call(QStringLiteral("ImportAppendRows"), name, Variant(columns), Variant(std::move(batch)))
                               .AsInteger();
            } catch (const EAbort&) {
                throw;
            } catch (const std::exception& e) {
                throw EOrmelError(QString::fromUtf8(AError) + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
            }
            // The batch was moved into the call, so it is given a fresh value before more rows are
            // added.
            batch = VariantArray();
        };
        int n = 0;
        for (VariantArray row; FSource->Next(row);) {
            batch.push_back(Variant(std::move(row)));
            // The row was moved into the batch; a new one is made before Next fills it again.
            row = VariantArray();
            ++n;
            // With a mask of 4095, 10000 rows are sent at 4096 and 8192, and the last 1808 go with
            // the call after the loop. Between those points the status is refreshed every 256
            // rows.
            if ((n & BufferRec) == 0)
                save("Ошибка сохранения данных в БД");
            else if (n % 256 == 0)
                Status(QStringLiteral("Процесс загрузки..."), Percent(written + int(batch.size()), total));
        }
        // Sends what remains after the last full batch. It also runs when nothing remains, so an
        // empty source still makes one call with no rows.
        save("Ошибка сохранения изменений");
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Tables[size_t(ALine)].State = 2;
        Status(QStringLiteral("Ошибка загрузки данных"));
        services::ShowError(QStringLiteral("Ошибка загрузки данных!\r\n\r\n") + QString::fromUtf8(e.what()));
        // The message has been shown already, so the error goes on as EAbort, which lets
        // StartBtnClick tell a failed load from a cancelled one without a second message.
        throw EAbort();
    }
    Status(QStringLiteral("Загрузка завершена"), Percent(TableRowCount(name), total));
    LoadOkImage->show();
    LoadOkLabel->show();
    if (Tables[size_t(ALine)].State == 0)
        Tables[size_t(ALine)].State = 1;
    return true;
}

void TImportFrm::StartBtnClick()
{
    for (QLabel* l : {LoadOkImage, LoadOkLabel, ExecOkImage, ExecOkLabel})
        l->hide();
    ApplyTableNameRule();
    if (CanLoadCB->isChecked()) {
        // States from an earlier run are wiped first, because LoadRows marks success only on a row
        // whose state is still 0.
        for (TImportTable& t : Tables)
            t.State = 0;
        const bool single = Tables.size() == 1;
        bool stop = false;
        for (int v = 0; v < static_cast<int>(Tables.size()) && !stop; ++v) {
            // Selecting the line is part of the work: OpenDBF marks its errors on the current row,
            // and the table name edit must show this file's name when the view is opened from it.
            // The direct call covers a line that was current already and so sends no signal.
            lstOfFiles->setCurrentRow(v);
            lstOfFilesClick();
            // With several files, a table that could not be made is passed over and the next one
            // is tried. With one file the loop ends, but the script stage below is still reached.
            if (!CreateSQLTable(v)) {
                stop = single;
                continue;
            }
            try {
                // A false result for the only file ends the loading and goes on to the script
                // question; among several files the line is marked failed and the next one
                // follows.
                if (!LoadRows(v)) {
                    if (single)
                        break;
                    Tables[size_t(v)].State = 2;
                    continue;
                }
            } catch (const EAbort&) {
                // a loading error stops a run of several files; the only file still goes on to the script
                if (!single)
                    stop = true;
                continue;
            }
            if (OpenCDSCB->isChecked() && single)
                OpenCDSBtnClick();
        }
        // The source goes once the loop is over, so a later run opens its files anew and does not
        // take up a source that has been read to the end.
        DBFTablePath.clear();
        FSource.reset();
        FSourceLine = -1;
        lstOfFilesDrawItem();
        if (stop && !single)
            return;
    }
    // The question comes only when both stages are ticked, giving a chance to stop after the load.
    // A run of the script alone starts without it.
    if (CanLoadCB->isChecked() && CanExecCB->isChecked()
        && services::AskButtons(QStringLiteral("Продолжить выполнение импорта (запуск скрипта)?"), 3,
               {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
        return;
    // A blank script is skipped without an error, and the run still ends with the closing message.
    if (CanExecCB->isChecked() && !SQLMemo->toPlainText().trimmed().isEmpty()) {
        Status(QStringLiteral("Процесс выполнения скрипта..."));
        QString error;
        bool ok = false;
        {
            services::THourGlass hourGlass;
            // the server runs only the statements it knows, with their values bound; any other text it refuses
            ok = services::ExecuteServerSQL(SQLMemo->toPlainText(), error);
        }
        if (!ok) {
            Status(QStringLiteral("Ошибка выполнения скрипта"));
            services::ShowError(QStringLiteral("Ошибка выполнения скрипта!\r\n\r\n") + error);
            return;
        }
        Status(QStringLiteral("Скрипт выполнен"));
        ExecOkImage->show();
        ExecOkLabel->show();
    }
    services::ShowInfo(QStringLiteral("Процесс завершен!"));
}

void TImportFrm::OpenCDSBtnClick()
{
    // The name comes from the edit and not from Tables, so a table can be viewed with no file
    // chosen.
    const QString name = TableNameEdit->text().trimmed();
    if (name.isEmpty()) {
        services::ShowWarning(QStringLiteral("Имя таблицы для импорта не указано!"));
        TableNameEdit->setFocus();
        return;
    }
    Status(QStringLiteral("Открываем..."));
    // The grid is detached before the old data set is freed, in the same order as in the
    // destructor.
    cxGrid->ActiveView()->SetDataSet(nullptr);
    if (ImportCDS)
        services::FreeCDS(ImportCDS);
    // The name is lowered and loses its quotation marks before it goes between quotes, so that the
    // text cannot end the identifier early: Pay"1 is read as pay1.
    try {
        services::THourGlass hourGlass;
        // a read of the table by its name as a quoted identifier
        ImportCDS = services::CreateTempDataSet(
            QStringLiteral("Select * From \"%1\"").arg(QString(name).toLower().replace(QLatin1Char('"'), QString())));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        if (const int row = lstOfFiles->currentRow(); row >= 0 && row < static_cast<int>(Tables.size()))
            Tables[size_t(row)].State = 2;
        services::ShowError(
            QStringLiteral("Ошибка открытия таблицы для выборки.\r\nВозможно таблица %1 не существует!\r\nПроверьте "
                           "корректность имени таблицы и попробуйте снова!\r\n\r\n")
                .arg(name)
            + QString::fromUtf8(e.what()));
        Status(QStringLiteral("Ошибка открытия..."));
        SQLMemo->setFocus();
        return;
    }
    Status(QStringLiteral("Успешно открыт"), QStringLiteral("Записей: %1").arg(ImportCDS->RecordCount()));
    cxGrid->ActiveView()->SetDataSet(ImportCDS.get());
    // Runs modally, so the start button's handler waits here until the view is closed. The data
    // set stays open afterwards, until the next viewing or the form's end.
    OpenImportFrm->exec();
}

void TImportFrm::LoadBtnClick()
{
    LoadScriptFile(this, SQLMemo);
}

void TImportFrm::UnLoadBtnClick()
{
    SaveScriptFile(this, SQLMemo);
}

void TImportFrm::ExportBtnClick()
{
    // The button repeats the menu's default action; with no default set it does nothing.
    if (QAction* a = ExportMenu->defaultAction())
        a->trigger();
}

void TImportFrm::LMDButton2Click()
{
    // Closes only the view window; the import form stays open beneath it.
    OpenImportFrm->reject();
}

void TImportFrm::CloseBtnClick()
{
    close();
}

} // namespace ormel::client::reports
