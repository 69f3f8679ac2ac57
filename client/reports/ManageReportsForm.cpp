/*
 * Shows the catalogue of reports for editing and moves report templates between files and the
 * rows' Body field. Init binds a caller's dataset to the grid and the editors below it; the
 * buttons then change that dataset, and SaveCatalogue sends the changes on through ApplyCDS.
 * AddedReportID is the state the handlers share: it marks the report whose template is taken from
 * the dataset instead of being fetched with GetReportFile. TNewReportDlg only collects name,
 * theme, format and path, and AddBtnClick builds the row from them. File pickers, the new-report
 * dialog and the wait for an external editor are std::function members, so they can be replaced
 * without touching the handlers.
 */
#include "client/reports/ManageReportsForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/reports/QueryText.h"
#include "client/reports/ReportRun.h"
#include "client/reports/ReportsButtons.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/openers/ListPainters.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataSetProxy.h"
#include "ui/FileDialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace ormel::client::reports {

ORMEL_REGISTER_WINDOW(TManageReportsFrm, &TManageReportsFrm::Init);

namespace {

// The same numbers as the IDs in kFormats and the values of SpFormatReport_ID; the three have to
// stay in step.
constexpr int kFastReport2 = 1, kFastReport3 = 2;

// One report format: ID is what a row keeps in SpFormatReport_ID, Filter is a "name|mask" pair
// that QtFilter can split.
struct TFormatRow {
    int ID;
    const char* Filter;
};
constexpr TFormatRow kFormats[] = {
    {1, "Файлы FastReport 2|*.frf"},
    {2, "Файлы FastReport 3|*.fr3"},
    {3, "Шаблоны MS Word|*.dot"},
    {4, "Шаблоны OpenOffice Writer|*.ott"},
    {5, "Шаблоны MS Excel|*.xlt"},
};

// Returns null for a number outside the table, for example the 0 that RowInt gives for an empty
// field, so callers have to test the result.
const TFormatRow* FormatRow(int AFormat)
{
    for (const TFormatRow& r : kFormats)
        if (r.ID == AFormat)
            return &r;
    return nullptr;
}

// "Name|*.ext|Все файлы|*.*" as Qt's dialogs read it: "Name (*.ext);;Все файлы (*.*)".
QString QtFilter(const QString& AFilter)
{
    const QStringList p = AFilter.split(QLatin1Char('|'));
    QStringList out;
    // Pieces are taken two at a time, name then mask, and the bound i + 1 keeps p[i + 1] inside
    // the list. Four pieces give two entries, at i = 0 and i = 2.
    for (int i = 0; i + 1 < p.size(); i += 2)
        out << p[i] + QStringLiteral(" (") + p[i + 1] + QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

// Puts the format's own mask first and the catch-all second: 2 gives "Файлы FastReport 3|*.fr3|Все
// файлы|*.*", still in the "|" notation that the dialog hooks pass to QtFilter.
QString FormatFilter(int AFormat)
{
    const TFormatRow* r = FormatRow(AFormat);
    return QString::fromUtf8(r ? r->Filter : "") + QStringLiteral("|Все файлы|*.*");
}

// A report's name as a file name: the characters no file system takes become "_".
QString ValidFileName(const QString& AName)
{
    QString s = AName.trimmed();
    // Characters below 32 are control characters and are replaced too, so "A/B: 1" becomes "A_B_
    // 1".
    for (QChar& c : s)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c < QChar(32))
            c = QLatin1Char('_');
    // Callers append an extension, so an empty name would leave a file called just ".fr3".
    return s.isEmpty() ? QStringLiteral("report") : s;
}

// Throws when the file cannot be opened, with the system's reason in the text. An empty file is no
// error and gives an empty array, so callers can tell the two apart.
QByteArray ReadWhole(const QString& AFileName)
{
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EOrmelError(QStringLiteral("Не удалось открыть файл \"%1\": %2").arg(AFileName, f.errorString()));
    return f.readAll();
}

const QString kUnsavedQuestion = QStringLiteral(
    "Имеются несохраненные изменения!\r\nПеред выполнения операции рекомендуется сохранить произведенные изменения!\r\n"
    "Сохранить изменения?");

} // namespace

// Judges by the extension alone and never opens the file. The result is an ID from kFormats, or 0
// for an extension that matches none; 0 is free for this because the IDs start at 1.
int ReportFormatOfFile(const QString& AFileName)
{
    // suffix() is the part after the last dot, and lower case makes the match ignore case:
    // "Act.v2.FR3" gives ".fr3".
    const QString ext = QLatin1Char('.') + QFileInfo(AFileName).suffix().toLower();
    for (const TFormatRow& r : kFormats)
        if (ext == ReportFormatExt(r.ID))
            return r.ID;
    return 0;
}

// ImportReportFiles treats a result of 0 as a name without a usable code.
int ReportIDFromFileName(const QString& AFileName)
{
    // the same naming as the query library's exported files: "<code>_<any text>.<ext>"
    return QueryIDOfFileName(AFileName);
}

// ---- the new-report dialog ----

const forms::TNode& TNewReportDlg::Layout()
{
    using namespace forms;
    using Self = TNewReportDlg;
    // Built on the first call and shared by later dialogs. It refers to members, not widgets, so
    // one tree serves each instance; the widget pointers of a particular dialog are usable only
    // after forms::Build has run on it.
    static const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(NameEdit), "", QStringLiteral("Название отчета")),
                    Field(ORMEL_MEMBER(ThemeEdit), "", QStringLiteral("Тема отчета")),
                    Field(ORMEL_MEMBER(FormatEdit), "", QStringLiteral("Формат отчета")),
                    Row(QStringLiteral("Расположение файла отчета"),
                        {Custom(ORMEL_MEMBER(PathEdit)).WithStretch(1), Button(ORMEL_MEMBER(FileBtn), QStringLiteral("..."))}),
                })
                .Tight(),
            Panel(TLayout::Horizontal,
                {Stretch(), Button(ORMEL_MEMBER(OkBtn), QStringLiteral("Выполнить")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отказаться"))})
                .Tight(),
        });
    return layout;
}

TNewReportDlg::TNewReportDlg(QWidget* AParent)
    : QDialog(AParent)
{
    setObjectName(QStringLiteral("TNewReportDlg"));
    setWindowTitle(QStringLiteral("Укажите название отчета и путь к файлу отчета (если есть)"));
    // Has to come before the lines below, which already use the widgets it fills in.
    forms::Build(*this, Layout(), this);
    PathEdit->setReadOnly(true);
    // Handlers can throw, and Qt does not support an exception leaving a slot, so clicks are run
    // through Guarded. The callable is moved into the connection and lives as long as it does.
    const auto click = [this](QPushButton* AButton, std::function<void()> AClick) {
        connect(AButton, &QPushButton::clicked, this, [AClick = std::move(AClick)] { Guarded(AClick); });
    };
    click(FileBtn, [this] { FileBtnClick(); });
    click(OkBtn, [this] { OkBtnClick(); });
    click(CancelBtn, [this] { reject(); });
    // the themes and the formats the catalogue still takes (FastReport 2 is no longer made)
    try {
        // Each list is loaded in its own try block, so a failure in one does not keep the other
        // from loading. A failed list stays empty and the dialog still opens, but OkBtnClick then
        // refuses to finish because nothing can be selected. EAbort is passed on and ends the
        // construction.
        db::TDataSet& themes = services::RefBookDataSet(QStringLiteral("SpReportThemeCDS"));
        for (themes.First(); !themes.Eof(); themes.Next())
            ThemeEdit->addItem(
                themes.FieldByName(QStringLiteral("Name")).AsString(), themes.FieldByName(QStringLiteral("ID")).AsInteger());
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
    }
    try {
        db::TDataSet& formats = services::RefBookDataSet(QStringLiteral("SpFormatReportCDS"));
        for (formats.First(); !formats.Eof(); formats.Next()) {
            const int id = formats.FieldByName(QStringLiteral("ID")).AsInteger();
            // The format's ID goes in as item data, which SetFile searches and AddBtnClick reads
            // back.
            if (id != kFastReport2)
                FormatEdit->addItem(formats.FieldByName(QStringLiteral("Name")).AsString(), id);
        }
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
    }
    // A combo box selects its first item by itself when it is filled. Clearing that makes the user
    // choose, and OkBtnClick recognises "not chosen" by the index -1.
    ThemeEdit->setCurrentIndex(-1);
    FormatEdit->setCurrentIndex(-1);
    // A replaceable hook; FileBtnClick takes a missing one, like an empty result, as a cancelled
    // choice.
    ChooseFile = [this] {
        return ui::ChooseOpenFile(this, QStringLiteral("Список"), {},
            QtFilter(QStringLiteral("Все файлы|*.*|Файлы отчетов FastReport3,4|*.fr3|Шаблоны MS Word|*.dot|Шаблоны MS "
                                    "Excel|*.xlt|Шаблоны OpenOffice|*.ott")));
    };
    resize(560, 180);
}

void TNewReportDlg::FileBtnClick()
{
    const QString file = ChooseFile ? ChooseFile() : QString();
    if (!file.isEmpty())
        SetFile(file);
}

// Fills the dialog from a chosen file. On an unsupported extension it reports the error, returns
// false and leaves the fields as they were.
bool TNewReportDlg::SetFile(const QString& AFileName)
{
    const int format = ReportFormatOfFile(AFileName);
    if (format == 0) {
        services::ShowError(QStringLiteral("Формат файла не поддерживается!"));
        return false;
    }
    const int at = FormatEdit->findData(format);
    // findData gives -1 for a format the list does not hold, and passing that on would wipe the
    // user's selection.
    if (at >= 0)
        FormatEdit->setCurrentIndex(at);
    // A name already typed is kept. Otherwise four characters, the dot and a three-letter
    // extension, are cut off: "Invoice.fr3" gives "Invoice".
    if (NameEdit->text().trimmed().isEmpty())
        NameEdit->setText(QFileInfo(AFileName).fileName().chopped(4));
    PathEdit->setText(AFileName);
    return true;
}

// Checks the fields from top to bottom and stops at the first gap with the focus on it. The dialog
// is accepted only at the end, so AddBtnClick can rely on a name, a theme and a format being
// present.
void TNewReportDlg::OkBtnClick()
{
    if (NameEdit->text().trimmed().isEmpty()) {
        services::ShowInfo(QStringLiteral("Необходимо указать название отчета."));
        NameEdit->setFocus();
        return;
    }
    if (ThemeEdit->currentIndex() < 0) {
        services::ShowInfo(QStringLiteral("Необходимо указать тему отчета."));
        ThemeEdit->setFocus();
        return;
    }
    if (FormatEdit->currentIndex() < 0) {
        services::ShowInfo(QStringLiteral("Необходимо указать формат отчета."));
        FormatEdit->setFocus();
        return;
    }
    QString path = PathEdit->text().trimmed();
    if (path.isEmpty()) {
        // Only FastReport 3 can start without a file, since AddBtnClick has an empty template to
        // put in its body. The other formats need a real document.
        if (FormatEdit->currentData().toInt() != kFastReport3) {
            services::ShowWarning(QStringLiteral("Не указан файл отчета!"));
            return;
        }
        if (services::AskButtons(QStringLiteral("Файл отчета не указан!\r\nСоздать пустой отчет?"), 3,
                {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
            return;
    }
    // Strips the quotes of a path given as "C:\x.fr3" in quotation marks; mid(1) drops the first
    // one and chopped(1) the last.
    if (path.startsWith(QLatin1Char('"')))
        path = path.mid(1).chopped(1);
    PathEdit->setText(path);
    accept();
}

// ---- the catalogue ----

const forms::TNode& TManageReportsFrm::Layout()
{
    using namespace forms;
    using Self = TManageReportsFrm;
    // The field names given here tie each editor to a column. The binding takes effect through the
    // data source passed to forms::Build, and rows appear once Init gives that source a dataset.
    static const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(LoadBtn), QStringLiteral("Загрузить")),
                    Button(ORMEL_MEMBER(UnloadBtn), QStringLiteral("Выгрузить")),
                    Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить")),
                    Button(ORMEL_MEMBER(DeleteBtn), QStringLiteral("Удалить")),
                    Button(ORMEL_MEMBER(DesignerBtn), QStringLiteral("Дизайнер")), Stretch()})
                .Tight(),
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            // the current report's settings; the grid itself takes no input
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(NameEdit), "Name", QStringLiteral("Описание отчета")),
                    Field(ORMEL_MEMBER(ThemeEdit), "SpReportTheme_ID", QStringLiteral("Тема")),
                    Row(QString(),
                        {Field(ORMEL_MEMBER(IsShowEdit), "IsShow"), Label(QStringLiteral("Отчет")),
                            Field(ORMEL_MEMBER(IsDelEdit), "IsDel"), Label(QStringLiteral("УДАЛЕНО (логически)")), Stretch()}),
                    Field(ORMEL_MEMBER(ProcAfterEdit), "SpProcAfterReport_ID",
                        QStringLiteral("Процедура, выполняемая после формирования отчета")),
                    Field(ORMEL_MEMBER(ProcBeforeEdit), "SpProcBeforeReport_ID",
                        QStringLiteral("Процедура, выполняемая перед формирования отчета")),
                    Field(ORMEL_MEMBER(DefExportTypeEdit), "DefExportType", QStringLiteral("Вариант экспорта по умолчанию")),
                    Field(ORMEL_MEMBER(ForQADEEdit), "ForQADE", QStringLiteral("VADAZ (Отображать при экспорте в VADAZ)"))
                        .CaptionAs(ORMEL_MEMBER(ForQADELabel)),
                    Field(ORMEL_MEMBER(LinkedReportEdit), "LinkedSpReport_ID", QStringLiteral("Связанный отчет")),
                    Field(ORMEL_MEMBER(PrimEdit), "Prim", QStringLiteral("Примечание (расширенное описание) текущего отчета")),
                })
                .Tight(),
            Panel(TLayout::Horizontal,
                {Stretch(), Button(ORMEL_MEMBER(ChooseBtn), QStringLiteral("Выбрать")),
                    Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("Сохранить")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отменить"))})
                .Tight(),
        });
    return layout;
}

// Sets up whatever does not depend on the catalogue: widgets, click handlers, the fixed lists and
// the default hooks. CDS arrives only with Init, which is why the handlers test it for null.
TManageReportsFrm::TManageReportsFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
    , FDS(std::make_unique<db::TDataSource>())
{
    setObjectName(QStringLiteral("TManageReportsFrm"));
    setWindowTitle(QStringLiteral("Настройка отчетов и печатных форм"));
    // FDS is created in the initializer list because the editors are bound to it here, while it
    // still has no dataset.
    forms::Build(*this, Layout(), this, FDS.get());
    const auto click = [this](QPushButton* AButton, std::function<void()> AClick) {
        connect(AButton, &QPushButton::clicked, this, [AClick = std::move(AClick)] { Guarded(AClick); });
    };
    click(LoadBtn, [this] { LoadBtnClick(); });
    auto* loadMenu = new QMenu(LoadBtn);
    MassImportAct = loadMenu->addAction(QStringLiteral("Массовый импорт"), this, [this] {
        Guarded([this] {
            const QString folder = FolderDialog ? FolderDialog(QStringLiteral("Выбор папки")) : QString();
            // An empty folder means the choice was cancelled; without this test QDir("") would
            // list the current directory.
            if (!folder.isEmpty())
                ImportReportFiles(folder);
        });
    });
    MassImportAct->setObjectName(QStringLiteral("MassImportAct"));
    LoadBtn->setMenu(loadMenu);
    click(UnloadBtn, [this] { UnloadBtnClick(); });
    click(AddBtn, [this] { AddBtnClick(); });
    click(DeleteBtn, [this] { DeleteBtnClick(); });
    click(DesignerBtn, [this] { DesignerBtnClick(); });
    // Kept because the handlers and Init address the view inside the grid and not the grid widget.
    cxGridDBTableView1 = cxGrid->ActiveView();
    PrimEdit->setMaximumHeight(70);
    // Position 2 is just after the first check box and its label, so the gap separates the two
    // pairs. The cast is valid only while the row uses a box layout.
    static_cast<QBoxLayout*>(IsDelEdit->parentWidget()->layout())->insertSpacing(2, 20);
    // the VADAZ choice is made before the export variant and comes first in the tab order
    QWidget::setTabOrder(ProcBeforeEdit, ForQADEEdit);
    click(ChooseBtn, [this] { ChooseBtnClick(); });
    click(SaveBtn, [this] { SaveBtnClick(); });
    click(CancelBtn, [this] { close(); });
    connect(cxGridDBTableView1, &QAbstractItemView::doubleClicked, this, [this] {
        // Going through the button keeps one path for both gestures: the click runs under Guarded,
        // and a disabled button, as in a window not opened for choosing, makes the double click do
        // nothing.
        if (ChooseBtn->isEnabled())
            ChooseBtn->click();
    });
    // logically deleted reports struck out
    services::SetCustomDrawCell(*cxGridDBTableView1, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        // The index is a position in the view, so it is mapped to a source row before the value is
        // read. Either lookup can be negative, and then the font is left alone.
        const int row = cxGridDBTableView1->DataController().SourceRow(AIndex);
        const int col = cxGridDBTableView1->Model().ColumnOfField(QStringLiteral("IsDel"));
        if (row >= 0 && col >= 0)
            AOption.font.setStrikeOut(cxGridDBTableView1->Model().Value(row, col).AsString() == QLatin1String("Y"));
    });

    // the fixed lists
    auto list = [](std::initializer_list<std::pair<QString, QString>> ARows, TFieldType AKeyType) {
        auto ds = std::make_unique<db::TClientDataSet>();
        ds->FieldDefs().Add(QStringLiteral("ID"), AKeyType, AKeyType == TFieldType::ftString ? 1 : 0);
        ds->FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 128);
        ds->CreateDataSet();
        for (const auto& [id, name] : ARows)
            ds->AppendRecord({AKeyType == TFieldType::ftString ? Variant(id) : Variant(int32_t(id.toInt())), Variant(name)});
        ds->First();
        return ds;
    };
    FForQADEList = list({{QStringLiteral("0"), QStringLiteral("Не отображать")},
                            {QStringLiteral("1"), QStringLiteral("Отображать во всех режимах печати")},
                            {QStringLiteral("2"), QStringLiteral("Отображать только при экспорте в VADAZ")}},
        TFieldType::ftString);
    // The IDs are the values stored in DefExportType; 1, the first entry, is also what Init falls
    // back to as the default variant.
    FDefExportList = list({{QStringLiteral("1"), QStringLiteral("Экспорт в Microsoft Word")},
                              {QStringLiteral("2"), QStringLiteral("Экспорт в Microsoft Word (фиксированный)")}},
        TFieldType::ftInteger);

    // The default hooks use the native dialogs and translate the "|" filters on the way. An empty
    // string from them means cancelled, and their callers also accept a hook that is not set.
    OpenFileDialog = [this](const QString& ATitle, const QString& AFilter, const QString& APreset) {
        return ui::ChooseOpenFile(this, ATitle, APreset, QtFilter(AFilter));
    };
    SaveFileDialog = [this](const QString& ATitle, const QString& AFilter, const QString& APreset) {
        return ui::ChooseSaveFile(this, ATitle, APreset, QtFilter(AFilter));
    };
    FolderDialog = [this](const QString& ATitle) { return ui::ChooseFolder(this, ATitle); };
    ExecNewReportDlg = [](TNewReportDlg& ADialog) { return ADialog.exec() == QDialog::Accepted; };
    // the editor's file is taken back when the user says the editing is over
    WaitForEditor = [](const QString&) {
        // The first button, "Готово", gives true and lets DesignerBtnClick read the edited file
        // back; another answer leaves the stored template unchanged.
        return services::AskButtons(QStringLiteral("Выполняется редактирование печатной формы\r\nвнешним приложением"), 1,
                   {QStringLiteral("Готово"), QStringLiteral("Отменить")}, 1)
            == 1;
    };
    resize(1100, 700);
}

// Defined here, where the types held by the unique_ptr members are complete.
TManageReportsFrm::~TManageReportsFrm() = default;

// Null when CDS is null or is some other kind of dataset. Change tracking, index order and saving
// exist only for a client dataset, so those steps are skipped or refused on null.
db::TClientDataSet* TManageReportsFrm::Cached() const
{
    return dynamic_cast<db::TClientDataSet*>(CDS);
}

// Has a side effect in spite of const: a row still being edited is posted first, since typed
// values count as changes only after that. Call it before reading ChangeCount, not after. Without
// a client dataset the answer is false.
bool TManageReportsFrm::HasChanges() const
{
    if (!CDS)
        return false;
    if (CDS->State() == db::TDataSetState::dsEdit || CDS->State() == db::TDataSetState::dsInsert)
        CDS->Post();
    db::TClientDataSet* c = Cached();
    return c && c->ChangeCount() > 0;
}

// Reads an integer of the current row and folds no dataset, a closed or empty one, a missing field
// and a null value into 0. Callers can therefore use it without checks, as long as 0 means "none"
// to them.
int TManageReportsFrm::RowInt(const char* AName) const
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return 0;
    db::TField* f = CDS->FindField(QString::fromLatin1(AName));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Attaches the form to the caller's dataset, which it uses but does not own, and selects InitID
// when that is not 0. Returns false without a dataset. The other handlers depend on CDS, BodyField
// and ForChoose being set here.
bool TManageReportsFrm::Init(int InitID, bool AForChoose, db::TDataSet* Reports)
{
    CDS = Reports;
    if (!CDS)
        return false;
    services::THourGlass wait;
    ForChoose = AForChoose;
    // Cleared at the start so that closing the window without choosing leaves Choose false; only
    // ChooseBtnClick sets it.
    services::SprChoice().Choose = false;
    ChooseBtn->setEnabled(ForChoose);
    if (!CDS->Active())
        CDS->Open();
    // Looked up once and reused by the template code. A catalogue without the field is refused at
    // once, so the handlers can use BodyField without a null test.
    BodyField = CDS->FindField(QStringLiteral("Body"));
    if (!BodyField)
        throw EOrmelError(QStringLiteral("В каталоге отчетов нет поля Body"));
    const QString variant = services::ReadConstValue(QStringLiteral("DefaultFRtoWordExportVariant")).trimmed();
    bool ok = false;
    DefaultFRtoWordExportVariant = variant.toInt(&ok);
    // A missing, non-numeric or zero constant falls back to 1: "2" stays 2, while "" fails the
    // conversion and becomes 1.
    if (!ok || DefaultFRtoWordExportVariant == 0)
        DefaultFRtoWordExportVariant = 1;

    struct TColumn {
        const char* Field;
        const char* Caption;
    };
    const TColumn columns[] = {{"Id", "Код"}, {"Name", "Описание отчета"}, {"ReportThreme", "Тема"}, {"IsShow", "Отчет"},
        {"Prim", "Примечание"}, {"AddUser", "Доб. пользователем"}, {"AddDat", "Дата добавления"},
        {"ChangeUser", "Изм. пользователем"}, {"ChangeDat", "Дата изменения"}, {"FormatReport", "Формат отчета"},
        {"ProcAfterName", "Процедура, выполняемая после формирования отчета"},
        {"ProcBeforeName", "Процедура, выполняемая перед формирования отчета"}, {"IsDel", "УДАЛЕНО (логически)"},
        {"DefExportType", "Вариант экспорта по умолчанию"}};
    // Hides the dataset's fields first and then shows the listed ones, so a column added to the
    // catalogue later does not turn up in the grid unasked. Names the dataset lacks are skipped.
    for (int i = 0; i < CDS->Fields().Count(); ++i)
        CDS->Fields()[i]->SetVisible(false);
    for (const TColumn& c : columns)
        if (db::TField* f = CDS->FindField(QString::fromLatin1(c.Field))) {
            f->SetVisible(true);
            f->SetDisplayLabel(QString::fromUtf8(c.Caption));
        }
    // Groups the rows by theme and sorts them by name within it. CloseQuery takes the order off
    // again.
    if (auto* c = Cached())
        c->SetIndexFieldNames(QStringLiteral("ReportThreme;Name"));
    cxGridDBTableView1->SetDataSet(CDS);
    // A Qt view gets a new selection model together with its model, so the signal is connected
    // after the dataset is set. It keeps the buttons in step with the current row.
    if (QItemSelectionModel* sel = cxGridDBTableView1->selectionModel())
        connect(sel, &QItemSelectionModel::currentChanged, this, [this] { CanEdit(); });

    // The linked-report list is derived from the catalogue, so it is filled before
    // LinkedReportEdit uses it and refilled after a row is added or deleted and after a save.
    services::FillLinkedReportsCDS(CDS, true);
    FDS->SetDataSet(CDS);
    // the editors are bound to the rows by their declaration
    ThemeEdit->SetListSource(
        &services::RefBookDataSet(QStringLiteral("SpReportThemeCDS")), QStringLiteral("ID"), QStringLiteral("Name"));
    ProcAfterEdit->SetListSource(
        &services::RefBookDataSet(QStringLiteral("SpProcAfterReportCDS")), QStringLiteral("ID"), QStringLiteral("Name"));
    ProcBeforeEdit->SetListSource(
        &services::RefBookDataSet(QStringLiteral("SpProcBeforeReportCDS")), QStringLiteral("ID"), QStringLiteral("Name"));
    DefExportTypeEdit->SetListSource(FDefExportList.get(), QStringLiteral("ID"), QStringLiteral("Name"));
    ForQADEEdit->SetListSource(FForQADEList.get(), QStringLiteral("ID"), QStringLiteral("Name"));
    // The VADAZ choice is shown only where an exchange directory is configured; the label is
    // hidden with it so that no caption is left standing alone.
    const bool zerev = !services::ReadConstValue(QStringLiteral("ZEREVExchangeDirectory")).trimmed().isEmpty();
    ForQADEEdit->setVisible(zerev);
    ForQADELabel->setVisible(zerev);
    LinkedReportEdit->SetListSource(&services::Services().DataSets().DataSet(QStringLiteral("LinkedReportsCDS")),
        QStringLiteral("ID"), QStringLiteral("Name"));

    if (InitID != 0)
        CDS->Locate(QStringLiteral("ID"), Variant(int32_t(InitID)));
    CanEdit();
    return true;
}

// Lets an opener read a result by name. Unknown names give an empty Variant, and the id is 0 again
// after a successful save or a completed CloseQuery.
Variant TManageReportsFrm::WindowValue(const QString& AName) const
{
    if (AName == QLatin1String("AddedReportID"))
        return Variant(int32_t(AddedReportID));
    return Variant();
}

// Recomputes the buttons from the current row; it runs on each change of row and after rows are
// added or deleted. Unloading is closed to FastReport 2 reports, and choosing needs both a row and
// a window opened for it.
void TManageReportsFrm::CanEdit()
{
    const bool any = CDS && CDS->Active() && !CDS->IsEmpty();
    LoadBtn->setEnabled(true);
    UnloadBtn->setEnabled(any && RowInt("SpFormatReport_ID") != kFastReport2);
    DeleteBtn->setEnabled(any);
    DesignerBtn->setEnabled(any);
    ChooseBtn->setEnabled(ForChoose && any);
}

// Writes only the two fields, so the row must already be in edit state. Callers run
// SetBodyFromFile first, which sees to that, and Post afterwards.
void TManageReportsFrm::StampChange()
{
    CDS->FieldByName(QStringLiteral("ChangeDat")).SetValue(Variant(TDateTime::Now()));
    CDS->FieldByName(QStringLiteral("ChangeUser_ID")).SetValue(Variant(int32_t(services::Services().UserID)));
}

void TManageReportsFrm::SetBodyFromFile(const QString& AFileName)
{
    // The file is read before Edit, so a file that cannot be opened throws while the row is still
    // untouched. On success the row is left in edit state for the caller to post.
    const QByteArray body = ReadWhole(AFileName);
    if (CDS->State() != db::TDataSetState::dsEdit)
        CDS->Edit();
    BodyField->SetAsBytes(body);
}

// Asks for the details, prepares the template, then adds and posts the row. The new report is in
// the dataset only until SaveCatalogue runs.
void TManageReportsFrm::AddBtnClick()
{
    TNewReportDlg dlg(this);
    // A missing hook counts as a refusal. The answers are copied to members even then, because dlg
    // goes away when the method ends.
    NewReportResult = ExecNewReportDlg && ExecNewReportDlg(dlg);
    NewReportName = dlg.NameEdit->text().trimmed();
    NewReportThemeID = dlg.ThemeEdit->currentData().toInt();
    NewReportFormatID = dlg.FormatEdit->currentData().toInt();
    NewReportFilePath = dlg.PathEdit->text();
    if (!NewReportResult)
        return;
    if (!NewReportFilePath.isEmpty() && !QFileInfo::exists(NewReportFilePath)) {
        services::ShowError(QStringLiteral("Файл отчета не найден!"));
        return;
    }
    // read before the row exists: an unreadable file adds nothing
    QByteArray body;
    if (!NewReportFilePath.isEmpty())
        body = ReadWhole(NewReportFilePath);
    else if (NewReportFormatID == kFastReport2)
        body = QStringLiteral("Формат FastReport 2 больше не поддерживается.").toUtf8();
    else
        body = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Report Name=\"\">\n <Page/>\n</Report>\n");
    const int32_t id = services::GetGenValue(QStringLiteral("SpReports"), true);
    // Without a new id nothing is appended, so no row with ID 0 can appear.
    if (id == 0)
        return;
    CDS->Append();
    CDS->FieldByName(QStringLiteral("ID")).SetValue(Variant(id));
    CDS->FieldByName(QStringLiteral("IsShow")).SetAsString(QStringLiteral("N"));
    CDS->FieldByName(QStringLiteral("Name")).SetAsString(NewReportName);
    CDS->FieldByName(QStringLiteral("SpReportTheme_ID")).SetValue(Variant(int32_t(NewReportThemeID)));
    CDS->FieldByName(QStringLiteral("SpFormatReport_ID")).SetValue(Variant(int32_t(NewReportFormatID)));
    CDS->FieldByName(QStringLiteral("AddDat")).SetValue(Variant(TDateTime::Now()));
    CDS->FieldByName(QStringLiteral("AddUser_ID")).SetValue(Variant(int32_t(services::Services().UserID)));
    // Only FastReport 3 reports start with an export variant; for other formats the field is not
    // set here.
    if (NewReportFormatID == kFastReport3)
        CDS->FieldByName(QStringLiteral("DefExportType")).SetValue(Variant(int32_t(DefaultFRtoWordExportVariant)));
    BodyField->SetAsBytes(body);
    CDS->Post();
    // From here on UnloadBtnClick and DesignerBtnClick take this report's template from BodyField.
    AddedReportID = id;
    services::FillLinkedReportsCDS(CDS, true);
    // Makes the new row current again whatever the refill did to the cursor.
    CDS->Locate(QStringLiteral("ID"), Variant(id));
    CanEdit();
}

// Replaces the current report's template with a chosen file and posts the row. The file dialog is
// preset with the report's name, for example "Sales" plus the format's extension.
void TManageReportsFrm::LoadBtnClick()
{
    if (!CDS || CDS->IsEmpty())
        return;
    const int format = RowInt("SpFormatReport_ID");
    const QString file = OpenFileDialog
        ? OpenFileDialog(QStringLiteral("Введите имя файла отчета для загрузки"), FormatFilter(format),
            ValidFileName(CDS->FieldByName(QStringLiteral("Name")).AsString()) + ReportFormatExt(format))
        : QString();
    if (file.isEmpty())
        return;
    SetBodyFromFile(file);
    StampChange();
    CDS->Post();
    // The replaced template is so far only in the dataset, so unloading or editing it has to start
    // from there.
    AddedReportID = RowInt("ID");
    // the local copy follows, so a view before saving shows the new template
    const QString dir = services::GetReportsDir();
    if (!dir.isEmpty() && QDir(dir).exists()) {
        const QString cached = QDir(dir).filePath(QString::number(AddedReportID) + QLatin1Char('.') + QFileInfo(file).suffix());
        // QFile::copy does not overwrite an existing file, so the old copy, named by id as in
        // "57.fr3", is removed first.
        QFile::remove(cached);
        QFile::copy(file, cached);
    }
}

// Replaces the templates of existing reports from one folder, matching files to rows by the code
// in the name: "57_Sales.fr3" goes to report 57. Subfolders are not entered and no rows are added.
// The changes stay in the dataset until the catalogue is saved.
void TManageReportsFrm::ImportReportFiles(const QString& AFolder)
{
    if (!CDS)
        return;
    const QFileInfoList files = QDir(AFolder).entryInfoList(QDir::Files, QDir::Name);
    const db::TBookmark keep = CDS->GetBookmark();
    CDS->DisableControls();
    // Locate moves the cursor for each file, so controls are off during the loop. This undoes both
    // steps and has to run on the normal and on the failing path, or the grid would stay frozen.
    auto restore = [&] {
        CDS->GotoBookmark(keep);
        CDS->EnableControls();
    };
    try {
        for (const QFileInfo& fi : files) {
            const int id = ReportIDFromFileName(fi.fileName());
            if (id == 0) {
                if (services::AskButtons(QStringLiteral("Не удалось определить идентификатор печатной формы для файла \"")
                            + fi.fileName() + QLatin1Char('"'),
                        2, {QStringLiteral("Продолжить"), QStringLiteral("Прервать")}, 1)
                    != 1)
                    break;
                continue;
            }
            if (!CDS->Locate(QStringLiteral("ID"), Variant(int32_t(id)))) {
                services::ShowWarning(QStringLiteral("Печатная форма с кодом %1 не найдена в списке!").arg(id));
                continue;
            }
            // a file of another format would become a body the report's builder cannot read
            const int format = RowInt("SpFormatReport_ID");
            if (ReportFormatOfFile(fi.fileName()) != format) {
                services::ShowWarning(QStringLiteral("Файл \"%1\" не подходит печатной форме с кодом %2: ожидается файл \"%3\"!")
                                          .arg(fi.fileName())
                                          .arg(id)
                                          .arg(ReportFormatExt(format)));
                continue;
            }
            try {
                SetBodyFromFile(fi.filePath());
                StampChange();
                CDS->Post();
            } catch (...) {
                // Drops the half-changed row before the error goes on, so that later code does not
                // post it by accident. Files imported earlier in the run keep their effect.
                CDS->Cancel();
                throw;
            }
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// Writes the current report's template to a file of the user's choice. If there are unsaved
// changes, agreeing to save them also means that the window closes at the end.
void TManageReportsFrm::UnloadBtnClick()
{
    if (!CDS || CDS->IsEmpty())
        return;
    if (HasChanges()) {
        if (services::AskButtons(kUnsavedQuestion, 3, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2) != 1)
            return;
        // The save itself waits for finish, after the file has been written. SaveCatalogue resets
        // AddedReportID, which is still needed below to pick the source of the template.
        FCloseAfterSave = true;
    }
    const int id = RowInt("ID");
    const int format = RowInt("SpFormatReport_ID");
    const QString ext = ReportFormatExt(format);
    const QString name = ValidFileName(CDS->FieldByName(QStringLiteral("Name")).AsString()) + ext;
    auto finish = [this] {
        if (FCloseAfterSave) {
            // Cleared before the save, so that a failed save does not make a later unload close
            // the window.
            FCloseAfterSave = false;
            if (SaveCatalogue())
                close();
        }
    };
    const QString target = SaveFileDialog
        ? SaveFileDialog(QStringLiteral("Введите имя файла отчета для выгрузки"), FormatFilter(format), name)
        : QString();
    if (target.isEmpty()) {
        // The user has already agreed to save, so this happens even when the file dialog is
        // cancelled.
        finish();
        return;
    }
    QString copy;
    if (id == AddedReportID) {
        // not on the server yet: the body is the dataset's
        copy = QDir::temp().filePath(QStringLiteral("ormel_report_%1%2").arg(id).arg(ext));
        QFile f(copy);
        // f closes at the end of this block, which puts the whole body on disk before source
        // copies it.
        if (!f.open(QIODevice::WriteOnly) || f.write(BodyField->AsBytes()) < 0)
            throw EOrmelError(QStringLiteral("Ошибка выполнения операции!\r\nКод ошибки:") + f.errorString());
    } else {
        services::GetReportFile(id, ext, copy);
    }
    // An existing target is removed because QFile::copy refuses to overwrite.
    QFile::remove(target);
    QFile source(copy);
    if (!source.copy(target))
        services::ShowWarning(QStringLiteral("Ошибка выполнения операции!\r\nКод ошибки:") + source.errorString());
    QFile::remove(copy);
    finish();
}

// Removes the report after a question and clears the links to it. Like other edits, this reaches
// the server only with SaveCatalogue.
void TManageReportsFrm::DeleteBtnClick()
{
    if (!CDS || CDS->IsEmpty())
        return;
    if (services::AskButtons(QStringLiteral("Вы действительно хотите удалить указанный отчет?"), 3,
            {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        != 1)
        return;
    // Read before Delete, after which the current row is a different one.
    const int id = RowInt("ID");
    CDS->Delete();
    if (id == AddedReportID)
        AddedReportID = 0;
    // the reports that pointed to it lose their link
    const db::TBookmark keep = CDS->GetBookmark();
    CDS->DisableControls();
    try {
        db::TField& linked = CDS->FieldByName(QStringLiteral("LinkedSpReport_ID"));
        // linked always reads the current row. Posting inside the walk is possible because the
        // rows are ordered by theme and name, so clearing the link does not move a row past the
        // cursor.
        for (CDS->First(); !CDS->Eof(); CDS->Next())
            if (!linked.IsNull() && linked.AsInteger() == id) {
                CDS->Edit();
                linked.Clear();
                CDS->Post();
            }
    } catch (...) {
        CDS->GotoBookmark(keep);
        CDS->EnableControls();
        throw;
    }
    CDS->GotoBookmark(keep);
    CDS->EnableControls();
    services::FillLinkedReportsCDS(CDS, true);
    CanEdit();
}

// Hands the current template to an external editor as a temporary file and takes it back once
// WaitForEditor confirms.
void TManageReportsFrm::DesignerBtnClick()
{
    if (!CDS || CDS->IsEmpty())
        return;
    if (HasChanges() && services::AskButtons(kUnsavedQuestion, 3, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2) == 1) {
        // Unlike unloading, "Нет" goes on without saving. After "Да" the report is located again
        // by its id, since the cursor may have moved, and AddedReportID is 0, so its template then
        // comes through GetReportFile.
        const int keep = RowInt("ID");
        if (!SaveCatalogue())
            return;
        CDS->Locate(QStringLiteral("ID"), Variant(int32_t(keep)));
    }
    const int id = RowInt("ID");
    const int format = RowInt("SpFormatReport_ID");
    if (format == kFastReport2) {
        services::ShowInfo(QStringLiteral("Формат FastReport 2 больше не поддерживается."));
        return;
    }
    const QString ext = ReportFormatExt(format);
    QString copy;
    if (id == AddedReportID) {
        copy = QDir::temp().filePath(
            QStringLiteral("ormel_report_%1_%2%3").arg(id).arg(QDateTime::currentMSecsSinceEpoch()).arg(ext));
        QFile f(copy);
        if (f.open(QIODevice::WriteOnly))
            f.write(BodyField->AsBytes());
    } else {
        services::GetReportFile(id, ext, copy);
    }
    // Covers both branches: neither a failed write nor a failed fetch is noticed before this
    // point.
    if (!QFileInfo::exists(copy)) {
        services::ShowError(QStringLiteral("Не найден временный файл отчета:\r\n") + copy);
        return;
    }
    // the template goes to the desktop's editor for its type; its file comes back when the user says so
    auto& w = services::MoneyWindows();
    if (w.OpenDocument)
        w.OpenDocument(copy);
    // SetBodyFromFile writes to whichever row is current, so the form is disabled to keep the user
    // from moving to another report meanwhile. It is enabled again on both paths, including an
    // exception.
    setEnabled(false);
    bool done = false;
    try {
        done = WaitForEditor && WaitForEditor(copy);
    } catch (...) {
        setEnabled(true);
        throw;
    }
    setEnabled(true);
    if (done) {
        SetBodyFromFile(copy);
        StampChange();
        CDS->Post();
    }
    // Reached after "Отменить" as well; the file is deleted and the row keeps its old template.
    QFile::remove(copy);
}

// Posts an open row, because ApplyCDS works on posted changes, and then applies them. False means
// nothing was confirmed as saved, and callers keep the window open on it.
bool TManageReportsFrm::SaveCatalogue()
{
    db::TClientDataSet* c = Cached();
    if (!c)
        return false;
    if (c->State() == db::TDataSetState::dsEdit || c->State() == db::TDataSetState::dsInsert)
        c->Post();
    if (!services::ApplyCDS(c))
        return false;
    // Reset only after success; after a failed save the template still has to come from the
    // dataset.
    AddedReportID = 0;
    services::FillLinkedReportsCDS(CDS, true);
    return true;
}

void TManageReportsFrm::SaveBtnClick()
{
    if (SaveCatalogue())
        close();
}

// Returns the current row to the opener through the shared SprChoice record, which Init cleared. A
// logically deleted report needs an extra confirmation, and refusing it leaves the window open and
// Choose false.
void TManageReportsFrm::ChooseBtnClick()
{
    if (!ForChoose || !CDS || CDS->IsEmpty())
        return;
    if (CDS->FieldByName(QStringLiteral("IsDel")).AsString() == QLatin1String("Y")
        && services::AskButtons(QStringLiteral("Запись логически УДАЛЕНА\r\nВы действительно хотите выбрать удаленную запись???"),
               2, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
        return;
    services::tSprCommonRecord& r = services::SprChoice();
    r.Choose = true;
    r.ID = RowInt("ID");
    r.Name = CDS->FieldByName(QStringLiteral("Name")).Value();
    close();
}

// Returning false keeps the window open. Otherwise unsaved changes are dropped and the dataset is
// handed back in a neutral state.
bool TManageReportsFrm::CloseQuery()
{
    if (HasChanges()) {
        if (services::AskButtons(QStringLiteral("Вы действительно хотите выйти с потерей сделанных \r\nизменений?"), 3,
                {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
            return false;
        // Cached() cannot be null here, since HasChanges is true only for a client dataset.
        Cached()->CancelUpdates();
    }
    AddedReportID = 0;
    if (CDS) {
        // The dataset is the caller's and outlives the window, so filter and sort order are
        // removed and do not carry over to its next user.
        CDS->SetFilter(QString());
        CDS->SetFiltered(false);
        if (auto* c = Cached())
            c->SetIndexFieldNames(QString());
    }
    return ui::TOrmelForm::CloseQuery();
}

} // namespace ormel::client::reports
