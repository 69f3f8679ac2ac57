/*
 * Presents the files attached to a card as a list of icons over the rows in CDS_, and lets the
 * user add, open, export, delete, annotate or choose them. A list item carries its row's ID, and
 * actions on existing files find the row by that ID before touching it. Adding records the path of
 * a local file in a new row. Opening writes a temporary copy and remembers its checksum, and
 * saving the form compares checksums to send changed copies back through the rows. View mode
 * blocks changes but still allows opening and exporting, and a cancelled dialog can roll the rows
 * back to where they stood when it was shown.
 */
#include "client/details/documents/FilesForm.h"

#include "client/forms/DetailForms.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/TempDataSets.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "shared/CrcUnit.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/FileDialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdlib>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_FilesFrm);

namespace {

using Self = T_FilesFrm;
using namespace forms;

const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")).OfKind(ui::TValueKind::vkMemo),
        });
    return n;
}

// Returns a reference that callers both read and assign. Adding and exporting share it, so an
// export starts in the folder files were last added from; it is empty until the first pick.
QString& LastFolder()
{
    static QString folder; // the program's last-used folder of this run
    return folder;
}

// Web addresses and paths longer than AMaxLength characters are skipped without a message. Missing
// data or data without files gives an empty list, which callers take as nothing to add.
QStringList LocalFiles(const QMimeData* AData, int AMaxLength)
{
    QStringList files;
    if (!AData)
        return files;
    for (const QUrl& u : AData->urls())
        if (u.isLocalFile() && u.toLocalFile().size() <= AMaxLength)
            files << u.toLocalFile();
    return files;
}

QPushButton* NewButton(QHBoxLayout* ALayout, QWidget* AParent, const char* AName, const QString& ACaption)
{
    auto* b = new QPushButton(ACaption, AParent);
    b->setObjectName(QString::fromLatin1(AName));
    ALayout->addWidget(b);
    return b;
}

} // namespace

QString FileSizeError(const QString& AName, qint64 ABytes, int AMaxKB, const QString& ABreak)
{
    // Sizes are compared in whole kilobytes, rounded down. With a limit of 100, a file of 103423
    // bytes counts as 100 KB and passes, while 103424 bytes is 101 KB and is refused as 1 KB over.
    // A limit of 0 or less turns the check off, and an empty result means the file is accepted.
    const qint64 kb = ABytes / 1024;
    if (AMaxKB <= 0 || kb <= AMaxKB)
        return {};
    return QStringLiteral("Размер файла \"%1\" превышает максимально допустимый!").arg(AName) + ABreak
        + QStringLiteral("Превышение на %1 КБ.").arg(kb - AMaxKB) + ABreak
        + QStringLiteral("Максимально допустимый размер: %1 КБ.").arg(AMaxKB);
}

// Judges by the extension first and then by the opening bytes, so a program stored under a
// harmless-looking name is still recognised. A file that cannot be opened is judged by its name
// alone.
bool IsRunnableFile(const QString& AFileName)
{
    static const QSet<QString> kRunnable {QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"),
        QStringLiteral("cmd"), QStringLiteral("msi"), QStringLiteral("scr"), QStringLiteral("pif"), QStringLiteral("lnk"),
        QStringLiteral("vbs"), QStringLiteral("vbe"), QStringLiteral("js"), QStringLiteral("jse"), QStringLiteral("wsf"),
        QStringLiteral("ps1"), QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("run"), QStringLiteral("py"),
        QStringLiteral("pl"), QStringLiteral("rb"), QStringLiteral("jar"), QStringLiteral("desktop"), QStringLiteral("appimage"),
        QStringLiteral("deb"), QStringLiteral("rpm"), QStringLiteral("hta"), QStringLiteral("reg")};
    // The suffix is the part after the last dot, in lower case, so "report.pdf.EXE" is tested as
    // "exe".
    if (kRunnable.contains(QFileInfo(AFileName).suffix().toLower()))
        return true;
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(4);
    // These are the marks of a script, a Windows program and a Linux program. The last literal is
    // split because E is a hex digit: written as one string, it would be read as part of the \x7f
    // escape.
    return head.startsWith("#!") || head.startsWith("MZ")
        || head
        == QByteArray("\x7f"
                      "ELF",
            4);
}

const TTimeSlicedDecl& T_FilesFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Files"),
        .CurrentName = "Tek_FilesFrm",
        .DataSetName = "FilesCDS_",
        .Generator = QStringLiteral("Files"),
        .Table = QStringLiteral("Files"),
        .Caption = QStringLiteral("Файлы"),
        .AddCaption = QStringLiteral("Добавить файлы"),
        .DelCaption = QStringLiteral("Удалить файл "),
        .Grid = {.StorageName = QStringLiteral("Файлы"),
            .Columns = {{"Name", QStringLiteral("Имя файла"), 40}, {"AddDat", QStringLiteral("Дата"), 10}}}};
    return d;
}

T_FilesFrm::T_FilesFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("_FilesFrm"));
    // the files show as a list of icons; the rows' grid stays for the rules that read it
    cxGrid->hide();
    ListView = new QListWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->setMovement(QListView::Static);
    ListView->setResizeMode(QListView::Adjust);
    ListView->setAcceptDrops(true);
    ListView->viewport()->setAcceptDrops(true);
    // Drag and drop events of an item view arrive at its viewport, so the filter has to sit there
    // and not on the list itself.
    ListView->viewport()->installEventFilter(this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, ListView, 1);
    BuildRows(RowLayout());
    PrimDBEdit->setMaximumHeight(2 * ui::kEditorHeight + 6);
    EditMemoOnDoubleClick(*PrimDBEdit, QStringLiteral("Примечание"));

    // the add button adds from the file dialog, the delete button asks first
    QObject::disconnect(AddBtn, nullptr, this, nullptr);
    // Any connection from these buttons to the form made by the base class is dropped, so a click
    // runs just the handler connected below.
    QObject::disconnect(DelBtn, nullptr, this, nullptr);
    QObject::connect(AddBtn, &QPushButton::clicked, this, [this] { AddFilesBtnClick(); });
    QObject::connect(DelBtn, &QPushButton::clicked, this, [this] { DelFileBtnClick(); });
    auto* al = static_cast<QHBoxLayout*>(AddDelPanel->layout());
    const int at = al->count() - 1; // before the stretch
    OpenBtn = new QPushButton(QStringLiteral("Открыть"), AddDelPanel);
    OpenBtn->setObjectName(QStringLiteral("OpenBtn"));
    al->insertWidget(at, OpenBtn);
    UnLoadBtn = new QPushButton(QStringLiteral("Выгрузить"), AddDelPanel);
    UnLoadBtn->setObjectName(QStringLiteral("UnLoadBtn"));
    al->insertWidget(at + 1, UnLoadBtn);
    ViewStyleBtn = new QToolButton(AddDelPanel);
    ViewStyleBtn->setObjectName(QStringLiteral("ViewStyleBtn"));
    ViewStyleBtn->setText(QStringLiteral("Вид"));
    ViewStyleBtn->setPopupMode(QToolButton::InstantPopup);
    ViewStyleMenu = new QMenu(ViewStyleBtn);
    const QString styles[]
        = {QStringLiteral("Значки"), QStringLiteral("Мелкие значки"), QStringLiteral("Список"), QStringLiteral("Таблица")};
    // The position in the menu is the style number SetViewStyle expects, so the captions must keep
    // this order.
    for (int i = 0; i < 4; ++i) {
        QAction* a = ViewStyleMenu->addAction(styles[i]);
        a->setCheckable(true);
        QObject::connect(a, &QAction::triggered, this, [this, i] { SetViewStyle(i); });
    }
    ViewStyleBtn->setMenu(ViewStyleMenu);
    al->insertWidget(at + 2, ViewStyleBtn);
    QObject::connect(OpenBtn, &QPushButton::clicked, this, [this] { OpenBtnClick(); });
    QObject::connect(UnLoadBtn, &QPushButton::clicked, this, [this] { UnLoadBtnClick(); });
    auto* bl = static_cast<QHBoxLayout*>(BottomPanel->layout());
    ChooseBtn = NewButton(bl, BottomPanel, "ChooseBtn", QStringLiteral("Выбрать"));
    // NewButton has already put the button at the end of the layout; inserting it again moves it
    // to the second place. It stays hidden until ShowForChoice asks for it.
    bl->insertWidget(1, ChooseBtn);
    ChooseBtn->hide();
    QObject::connect(ChooseBtn, &QPushButton::clicked, this, [this] { ChooseBtnClick(); });

    QObject::connect(ListView, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OpenBtnClick(); });
    QObject::connect(ListView, &QListWidget::currentItemChanged, this, [this] { ListScrolled(); });
    // The shortcut works only while the list has the focus, so pasting text into the note editor
    // is not taken for adding files.
    auto* paste = new QShortcut(QKeySequence::Paste, ListView, nullptr, nullptr, Qt::WidgetShortcut);
    QObject::connect(paste, &QShortcut::activated, this, [this] { PasteFiles(); });

    if (services::HasServices()) {
        // A negative constant is used as its absolute value, and text that is not a number gives
        // 0, which FileSizeError reads as no limit.
        MaxFileSize = std::abs(services::ReadConstValue(QStringLiteral("MaxFileSize"), QStringLiteral("0")).trimmed().toInt());
        FileType = services::ReadConstValue(QStringLiteral("FileType"), QStringLiteral("*.*")).trimmed();
    }
    if (FileType.isEmpty())
        FileType = QStringLiteral("*.*");
    // Needs the list and the style menu built above, since it sets up the first and ticks an entry
    // of the second.
    SetViewStyle(0);
    resize(640, 420);
}

T_FilesFrm::~T_FilesFrm()
{
    // The list is a child widget and is deleted after this body has run, so the filter is taken
    // off while the form is still whole.
    ListView->viewport()->removeEventFilter(this);
}

void T_FilesFrm::AfterOpen()
{
    CardID = IntOf(CDS, QStringLiteral("ID"));
    {
        // every packet fetched, so that the list holds every file
        TQuiet quiet(CDS_);
        // Moving to the last row is what brings in the remaining packets. The old position is
        // restored afterwards because RefreshFileList uses the current row's ID to select the
        // matching item.
        const db::TBookmark mark = CDS_->GetBookmark();
        CDS_->Last();
        if (mark.Assigned())
            CDS_->GotoBookmark(mark);
        else
            CDS_->First();
    }
    RefreshFileList();
}

// Both arguments are ignored; the state follows from the view mode and from whether there are
// rows. Adding stays possible on an empty list, and opening and exporting depend only on there
// being a row.
void T_FilesFrm::ApplyEditable(bool, bool)
{
    const bool empty = !CDS_ || !CDS_->Active() || CDS_->IsEmpty();
    const bool view = ViewMode();
    AddBtn->setEnabled(!view);
    DelBtn->setEnabled(!view && !empty);
    OpenBtn->setEnabled(!empty);
    UnLoadBtn->setEnabled(!empty);
    PrimDBEdit->SetReadOnly(view || empty);
    ListView->setProperty("readOnly", view);
}

// Styles 0 and 1 are large and small icons, 2 is a list that fills columns from top to bottom, and
// 3 is a single column with dates.
void T_FilesFrm::SetViewStyle(int AStyle)
{
    FViewStyle = AStyle;
    const bool icons = AStyle == 0 || AStyle == 1;
    ListView->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
    ListView->setIconSize(AStyle == 0 ? QSize(32, 32) : QSize(16, 16));
    ListView->setWordWrap(AStyle == 0);
    ListView->setFlow(AStyle == 2 ? QListView::TopToBottom : QListView::LeftToRight);
    ListView->setWrapping(AStyle != 3);
    if (AStyle == 3)
        ListView->setFlow(QListView::TopToBottom);
    const QList<QAction*> actions = ViewStyleMenu->actions();
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setChecked(i == AStyle);
    // The date is part of the item text in style 3 alone, so a change of style needs the items
    // built again.
    RefreshFileList();
}

void T_FilesFrm::RefreshFileList()
{
    // Read before the walk below moves through the rows, so that the same file can be selected
    // again afterwards.
    const int current = IntOf(CDS_, QStringLiteral("ID"));
    // Without the block, clearing and selecting would fire ListScrolled, which posts edits and
    // moves the row set in the middle of the rebuild.
    const QSignalBlocker block(ListView);
    ListView->clear();
    if (!CDS_ || !CDS_->Active())
        return;
    {
        services::TDataSetWalk walk(CDS_);
        for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
            AddItemToList();
    }
    for (int i = 0; i < ListView->count(); ++i)
        if (ListView->item(i)->data(Qt::UserRole).toInt() == current)
            ListView->setCurrentRow(i);
}

// Appends an item for the row CDS_ stands on, so the caller must position the set first. The list
// takes ownership of the item through its constructor.
void T_FilesFrm::AddItemToList()
{
    static QMimeDatabase mimes;
    static QFileIconProvider provider;
    const QString name = CDS_->FieldByName(QStringLiteral("Name")).AsString();
    const db::TField& added = CDS_->FieldByName(QStringLiteral("AddDat"));
    const QString date = added.IsNull() ? QString() : added.AsDateTime().ToQDateTime().toString(QStringLiteral("dd.MM.yyyy"));
    // The type is taken from the name alone because no file with that name need exist on this
    // disk.
    const QMimeType mime = mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    const QIcon icon
        = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), provider.icon(QFileIconProvider::File)));
    auto* item
        = new QListWidgetItem(icon, FViewStyle == 3 && !date.isEmpty() ? name + QStringLiteral("    ") + date : name, ListView);
    // This ID is the only tie between item and row. The visible text may include the date and
    // cannot be used to find the row.
    item->setData(Qt::UserRole, CDS_->FieldByName(QStringLiteral("ID")).AsInteger());
    item->setToolTip(date.isEmpty() ? name : name + QStringLiteral("\n") + date);
}

// Makes the selected item's row current, which every action on a single file needs first. It
// returns false when there is no current item, the set is closed or empty, or the row cannot be
// found.
bool T_FilesFrm::LocateSelected()
{
    QListWidgetItem* item = ListView->currentItem();
    if (!item || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return false;
    // A note still being edited is posted before the set moves to another row.
    if (InEdit(CDS_))
        CDS_->Post();
    return CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(item->data(Qt::UserRole).toInt())));
}

void T_FilesFrm::ListScrolled()
{
    if (ListView->currentItem())
        LocateSelected();
    CanEdit(false);
}

void T_FilesFrm::AddFilesBtnClick()
{
    if (ViewMode())
        return;
    // The pattern serves as its own description: "*.*" gives "*.* (*.*)".
    const QString filter = FileType + QStringLiteral(" (") + FileType + QStringLiteral(")");
    const QStringList files = ui::ChooseOpenFiles(this, QStringLiteral("Добавить файлы"), LastFolder(), filter);
    if (files.isEmpty())
        return;
    // Remembered before the files are added, so the folder is kept even if every file turns out
    // too large.
    LastFolder() = QFileInfo(files.first()).absolutePath();
    AddFiles(files);
}

// The common path for the dialog, pasting and dropping. It returns true only if every file was
// added; files refused for their size are reported one by one and do not stop the others. An
// exception from AddOneFile ends the loop, leaving the files added before it in place.
bool T_FilesFrm::AddFiles(const QStringList& AFileNames)
{
    if (ViewMode() || !CDS || !CDS->Active() || CDS->IsEmpty() || !CDS_)
        return false;
    if (InEdit(CDS_))
        CDS_->Post();
    bool all = true;
    for (const QString& f : AFileNames) {
        const QFileInfo fi(f);
        const QString refusal = FileSizeError(fi.fileName(), fi.size(), MaxFileSize, QStringLiteral("\r"));
        if (!refusal.isEmpty()) {
            ui::ShowErrorMsg(refusal);
            all = false;
            continue;
        }
        AddOneFile(fi.absoluteFilePath());
    }
    CanEdit(false);
    return all;
}

void T_FilesFrm::AddOneFile(const QString& AFileName)
{
    // The ID is drawn before the row is appended, so a failure here leaves no half-filled row
    // behind.
    const int id = services::GetGenValue(QStringLiteral("Files"), false);
    if (id == 0)
        throw EOrmelError(QStringLiteral("Не удалось сгенерировать идентификатор для файла"));
    CDS_->Append();
    try {
        CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(OwnerKey());
        CDS_->FieldByName(QStringLiteral("Name")).SetAsString(QFileInfo(AFileName).fileName());
        CDS_->FieldByName(QStringLiteral("AddUser_ID")).SetAsInteger(services::Services().UserID);
        CDS_->FieldByName(QStringLiteral("AddDat")).SetValue(Variant(services::GetServerDate()));
        // The row receives the path, not the contents; the file is not read here.
        CDS_->FieldByName(QStringLiteral("LocalPath")).SetAsString(AFileName);
        CDS_->Post();
    } catch (...) {
        // Takes back the unfinished row before the exception goes on to the caller. The test
        // covers a failure after the set has already left edit.
        if (InEdit(CDS_))
            CDS_->Cancel();
        throw;
    }
    // The new row is already current, so selecting its item need not run ListScrolled and locate
    // it again.
    const QSignalBlocker block(ListView);
    AddItemToList();
    ListView->setCurrentRow(ListView->count() - 1);
}

void T_FilesFrm::PasteFiles()
{
    // pasting adds as the add button does, so not while viewing
    if (ViewMode())
        return;
    // Plain text on the clipboard yields no files, so pasting it here has no effect.
    const QStringList files = LocalFiles(QApplication::clipboard()->mimeData(), 260);
    if (!files.isEmpty())
        AddFiles(files);
}

bool T_FilesFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == ListView->viewport()) {
        switch (AEvent->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Both the enter and the move event derive from QDropEvent, so one cast serves the two
            // cases.
            auto* e = static_cast<QDropEvent*>(AEvent);
            if (!ViewMode() && !LocalFiles(e->mimeData(), 511).isEmpty())
                e->acceptProposedAction();
            else
                e->ignore();
            // Returning true keeps the event from the list's own drag handling, which would
            // otherwise decide on acceptance itself.
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(AEvent);
            const QStringList files = ViewMode() ? QStringList() : LocalFiles(e->mimeData(), 511);
            if (files.isEmpty()) {
                e->ignore();
                return true;
            }
            e->acceptProposedAction();
            AddFiles(files);
            return true;
        }
        default: break;
        }
    }
    return TTimeSlicedForm::eventFilter(AObject, AEvent);
}

// Deletes the current item's file only, even when several are selected; exporting, by contrast,
// handles the whole selection.
void T_FilesFrm::DelFileBtnClick()
{
    if (ViewMode() || !LocateSelected())
        return;
    // Only the answer 1, the first button, deletes the row. Any other result keeps the file.
    if (ui::MessageDlgButtons(QStringLiteral("Вы действительно хотите удалить файл?"), ui::miConfirmation,
            {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
        != 1)
        return;
    CDS_->Delete();
    RefreshFileList();
    CanEdit(false);
}

// Writes the file of the row CDS_ stands on, so callers locate that row first.
void T_FilesFrm::WriteFileTo(const QString& APath)
{
    services::SaveFileRecordToDisk(CDS_, APath, 1);
}

void T_FilesFrm::OpenBtnClick()
{
    if (!LocateSelected())
        return;
    const int id = IntOf(CDS_, QStringLiteral("ID"));
    const QString name = CDS_->FieldByName(QStringLiteral("Name")).AsString();
    QString location;
    // A copy made earlier and still on disk is used again, so that changes the user has saved in
    // it are not replaced by a fresh copy of the stored file.
    for (const TOpenFile& f : OpenFilesList)
        if (f.ID == id && QFileInfo::exists(f.Location))
            location = f.Location;
    if (location.isEmpty()) {
        // The form is disabled while the copy is written and enabled again on both paths, success
        // and exception.
        setEnabled(false);
        try {
            // The temporary name keeps the extension, so "plan.docx" gets a name ending in ".docx"
            // and the system can pick a program by type.
            const QString suffix = QFileInfo(name).suffix();
            location = services::MakeTempFileName(suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
            WriteFileTo(location);
        } catch (...) {
            setEnabled(true);
            throw;
        }
        setEnabled(true);
        // a stored file is data: the copy is never runnable
        QFile::setPermissions(location, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The checksum is taken right after writing and is the baseline SaveExitBtnClick uses to
        // tell whether the copy was changed.
        OpenFilesList.push_back({id, name, location, FileCrc32(location)});
    }
    // Tested on the copy, so its contents count as well as its name. This applies to reused copies
    // too, which may have changed since they were written.
    if (IsRunnableFile(location)) {
        ui::ShowWarningMsg(QStringLiteral("Файл \"%1\" может оказаться программой и из карточки не открывается. "
                                          "Выгрузите его и проверьте перед запуском.")
                               .arg(name));
        return;
    }
    if (services::CheckSettings().OpenWithDefaultApp)
        services::CheckSettings().OpenWithDefaultApp(location);
}

// The list is rebuilt first so that it matches the rows as they are now. Selecting and opening
// then take the same path as a click, and an unknown ID raises an exception.
void T_FilesFrm::OpenFileByID(int AID)
{
    RefreshFileList();
    for (int i = 0; i < ListView->count(); ++i)
        if (ListView->item(i)->data(Qt::UserRole).toInt() == AID) {
            ListView->setCurrentRow(i);
            OpenBtnClick();
            return;
        }
    throw EOrmelError(QStringLiteral("Файл не найден!"));
}

void T_FilesFrm::UnLoadBtnClick()
{
    // The selection is copied into a list of IDs up front, so the loop does not depend on it
    // staying the same while dialogs are shown.
    QList<int> ids;
    for (int i = 0; i < ListView->count(); ++i)
        if (ListView->item(i)->isSelected())
            ids << ListView->item(i)->data(Qt::UserRole).toInt();
    setEnabled(false);
    // The destructor enables the form again however the method ends, including by an exception
    // from writing a file.
    struct TEnable {
        QWidget* W;
        ~TEnable() { W->setEnabled(true); }
    } enable {this};
    for (const int id : ids) {
        // The item's text is fetched before the search because it is needed for the message when
        // the row cannot be found.
        const QString name = [&] {
            for (int i = 0; i < ListView->count(); ++i)
                if (ListView->item(i)->data(Qt::UserRole).toInt() == id)
                    return ListView->item(i)->text();
            return QString();
        }();
        if (!CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(id)))) {
            ui::ShowErrorMsg(QStringLiteral("Не удалось выгрузить файл \"%1\"").arg(name));
            continue;
        }
        const QString stored = CDS_->FieldByName(QStringLiteral("Name")).AsString();
        const QString path = ui::ChooseSaveFile(window(), QStringLiteral("Укажите имя файла"),
            QDir(LastFolder()).filePath(stored), QStringLiteral("Все файлы (*.*)"), false);
        // Cancelling the dialog skips this one file; the next selected file is still offered.
        if (path.isEmpty())
            continue;
        // Set inside the loop, so the dialog for the next file opens in the folder just chosen.
        LastFolder() = QFileInfo(path).absolutePath();
        if (QFileInfo::exists(path)
            && ui::MessageDlgButtons(QStringLiteral("Файл с таким именем уже существует, заменить существующий файл?"),
                   ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
                != 1)
            continue;
        WriteFileTo(path);
    }
}

void T_FilesFrm::SaveExitBtnClick()
{
    // A note being edited is posted first, before the loop below moves to other rows.
    if (InEdit(CDS_))
        CDS_->Post();
    if (!ViewMode()) {
        // a file changed and saved in its program goes back with the card
        TQuiet quiet(CDS_);
        for (TOpenFile& f : OpenFilesList) {
            // A copy that is gone or has the same checksum as before has nothing to send back.
            if (!QFileInfo::exists(f.Location) || FileCrc32(f.Location) == f.CRC)
                continue;
            // The row may have been deleted since its file was opened; its copy is then passed
            // over.
            if (!CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(f.ID))))
                continue;
            CDS_->Edit();
            CDS_->FieldByName(QStringLiteral("LocalPath")).SetAsString(f.Location);
            // Marks the path as a temporary copy, unlike the path AddOneFile stores, which is the
            // user's own file.
            CDS_->FieldByName(QStringLiteral("LocalPathIsTemp")).SetAsBoolean(true);
            CDS_->FieldByName(QStringLiteral("LastAccess")).SetValue(Variant(services::GetServerDate()));
            CDS_->Post();
            // The new checksum becomes the baseline, so another save without further changes does
            // not mark the row again.
            f.CRC = FileCrc32(f.Location);
        }
    }
    accept();
}

void T_FilesFrm::ChooseBtnClick()
{
    if (InEdit(CDS_))
        CDS_->Post();
    if (!LocateSelected())
        return;
    // Holds the ID of the chosen file for the caller after the dialog closes. ShowForChoice resets
    // it to 0, so 0 means nothing was chosen.
    SelectedID = IntOf(CDS_, QStringLiteral("ID"));
    accept();
}

// Shows the form as a dialog with the given file selected and returns whether it was accepted. On
// cancel, additions, deletions and note edits made in the dialog are undone if the rows are held
// in a client data set and the form is not in view mode.
bool T_FilesFrm::ShowForChoice(int ACurrentID, bool AChoose)
{
    SelectedID = 0;
    ChooseBtn->setVisible(AChoose);
    RefreshFileList();
    for (int i = 0; i < ListView->count(); ++i)
        if (ListView->item(i)->data(Qt::UserRole).toInt() == ACurrentID)
            ListView->setCurrentRow(i);
    auto* rows = dynamic_cast<db::TClientDataSet*>(CDS_);
    const bool wasOpen = rows && rows->Active();
    // Taken after the initial selection and right before showing, so the rollback reaches back to
    // this moment and keeps earlier changes that are not yet saved.
    const int point = wasOpen ? rows->SavePoint() : 0;
    const bool ok = ShowModal() == QDialog::Accepted;
    if (!ok && !ViewMode() && rows) {
        // The open edit is dropped before the rollback, which then deals only with posted changes.
        if (InEdit(rows))
            rows->Cancel();
        if (wasOpen)
            rows->SetSavePoint(point);
        else
            rows->CancelUpdates();
        // The rollback can bring back deleted rows and remove added ones, so the items are built
        // again to match.
        RefreshFileList();
    }
    return ok;
}

void T_FilesFrm::showEvent(QShowEvent* e)
{
    TTimeSlicedForm::showEvent(e);
    // open and save copy work in every mode; a window of its own closes through its buttons
    AddDelPanel->setVisible(true);
    // The bottom buttons are hidden when the form is embedded in another, which leaves it no
    // window of its own to close.
    BottomPanel->setVisible(!InFormDisplay);
    ListView->setFocus();
}

void T_FilesFrm::closeEvent(QCloseEvent* e)
{
    TTimeSlicedForm::closeEvent(e);
    // Once the copies are forgotten, a later open writes a fresh one from the row, and changes to
    // the old copies no longer reach the card.
    OpenFilesList.clear();
}

} // namespace ormel::client::details
