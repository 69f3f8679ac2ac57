/*
 * Shows the photos of one owner record as a grid with a preview beside it, and adds, replaces,
 * deletes, copies out and prints them. The rows are in CDS_; a new or replaced photo carries only
 * the path of its source file in LocalPath, and CurrentPicture and UnLoadPicts read from that path
 * while it is set, otherwise from the database by ID. The add, replace and unload buttons first
 * ask for files or a folder and then call AddPicts, ReplacePict or UnLoadPicts, which take plain
 * paths. Pictures read from the database are kept by ID in FStored until AfterOpen or ReplacePict
 * drops them. The methods share the current row of CDS_, so one that moves it has to put it back
 * or locate its row again.
 */
#include "client/details/documents/PictForm.h"

#include "client/details/documents/FilesForm.h"
#include "client/forms/DetailForms.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/data/DBFiles.h"
#include "client/services/data/TempDataSets.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/FileDialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_PictFrm);

namespace {

using Self = T_PictFrm;
using namespace forms;

// Doubles as a marker: PictFilter compares its masks with this string to decide whether the filter
// is titled "All". The masks are separated by semicolons, the form PhotoType is also expected in.
const QString kAllPictures
    = QStringLiteral("*.gif;*.cur;*.pcx;*.ani;*.png;*.gif;*.jpg;*.jpeg;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf");

// Declares the information group once, tying each editor member to its field of the row. The name
// and extension share one line, where only the name stretches.
const TNode& InfoLayout()
{
    static const TNode n = Group(ORMEL_MEMBER(LMDGroupBox1), QStringLiteral("Информация о файле"), TLayout::Form,
        {
            Field(ORMEL_MEMBER(PictDatDBEdit), "PictDat", QStringLiteral("Дата снимка")).OfKind(ui::TValueKind::vkDate),
            Field(ORMEL_MEMBER(PictDescDBEdit), "PictDesc", QStringLiteral("Описание")).OfKind(ui::TValueKind::vkMemo),
            Row(QStringLiteral("Название файла"),
                {
                    Field(ORMEL_MEMBER(FileNameDBEdit), "FileName").WithStretch(1),
                    Field(ORMEL_MEMBER(FileExtDBEdit), "FileExt"),
                }),
            Field(ORMEL_MEMBER(IsPublicDBCheckBox), "IsPublic", QStringLiteral("Публичная информация"))
                .OfKind(ui::TValueKind::vkFlag),
        });
    return n;
}

QPushButton* NewButton(QHBoxLayout* ALayout, QWidget* AParent, const char* AName, const QString& ACaption)
{
    auto* b = new QPushButton(ACaption, AParent);
    b->setObjectName(QString::fromLatin1(AName));
    ALayout->addWidget(b);
    return b;
}

// Only button 1, "Да", counts as consent; any other result of the dialog is taken as a refusal.
bool Confirmed(const QString& AText)
{
    return ui::MessageDlgButtons(AText, ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2) == 1;
}

// One folder for the whole process, shared by adding, replacing and unloading and by each instance
// of the form. It returns a reference so that callers can assign to it, and it is empty until the
// first choice.
QString& LastFolder()
{
    static QString folder;
    return folder;
}

} // namespace

// Finds a base name whose full name is not in APhotos, ignoring case. With "a.jpg" and "A (1).jpg"
// in the list, base "a" and ".jpg" give "a", then "a (1)", then "a (2)", which is returned. The
// extension counts, so "a.png" would not block "a.jpg". The result comes without the extension.
QString UniquePictName(
    const QString& ABase, const QString& AExt, const std::vector<std::pair<QString, QString>>& APhotos, const QString& AOwn)
{
    QString candidate = ABase;
    for (int n = 1;; ++n) {
        const QString full = candidate + AExt;
        // The photo's own name is accepted before the list is looked at, so a replacement keeps
        // its name even if another row has the same one. An empty AOwn turns this off, as for a
        // new photo.
        if (!AOwn.isEmpty() && full.compare(AOwn, Qt::CaseInsensitive) == 0)
            return candidate;
        const bool taken = std::any_of(APhotos.begin(), APhotos.end(),
            [&](const auto& p) { return (p.first + p.second).compare(full, Qt::CaseInsensitive) == 0; });
        if (!taken)
            return candidate;
        candidate = ABase + QStringLiteral(" (%1)").arg(n);
    }
}

// The same numbering as in UniquePictName, but against the files on disk: "x.jpg", then "x
// (1).jpg", and so on. The path is only found, not reserved, so a caller with several files has to
// write each one before asking for the next.
QString FreeFileName(const QString& AFolder, const QString& AName, const QString& AExt)
{
    const QDir dir(AFolder);
    QString path = dir.filePath(AName + AExt);
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = dir.filePath(AName + QStringLiteral(" (%1)").arg(n) + AExt);
    return path;
}

// Draws one photo with four lines of text under it, inside APage in the painter's own coordinates.
// The picture is scaled to the free area, up as well as down, with its proportions kept.
void PaintPictPage(QPainter& APainter, const QRect& APage, const TPictPrintRow& ARow, bool ACentre)
{
    const QStringList lines {QStringLiteral("Объект: ") + ARow.Object, QStringLiteral("Имя файла: ") + ARow.FileName,
        QStringLiteral("Описание: ") + ARow.Desc, QStringLiteral("Дата снимка: ") + ARow.Dat};
    const QFontMetrics fm(APainter.font());
    const int lineHeight = fm.height() + fm.height() / 3;
    const int textHeight = lineHeight * int(lines.size());
    // Room is left for the four lines and one line of gap. With a font height of 30 a line takes
    // 40, the text 160, and the picture area ends 200 above the bottom of the page.
    QRect area = APage.adjusted(0, 0, 0, -textHeight - lineHeight);
    if (!ARow.Picture.isNull() && area.height() > 0) {
        const QSize size = ARow.Picture.size().scaled(area.size(), Qt::KeepAspectRatio);
        QPoint at = area.topLeft();
        if (ACentre)
            at += QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
        APainter.drawPixmap(QRect(at, size), ARow.Picture);
        // When centred, the text stays at the foot of the page; otherwise the area shrinks to the
        // picture's height and the text follows right under it. Without a picture the area is
        // untouched, so the text is at the foot too.
        area.setHeight(ACentre ? area.height() : size.height());
    }
    int y = area.bottom() + lineHeight;
    for (const QString& l : lines) {
        APainter.drawText(QRect(APage.left(), y, APage.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, l);
        y += lineHeight;
    }
}

// The declaration is a function static, so the reference handed to the base constructor stays
// valid for as long as forms exist.
const TTimeSlicedDecl& T_PictFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Pict"),
        .CurrentName = "Tek_PictFrm",
        .DataSetName = "PictCDS_",
        .Generator = QStringLiteral("Pict"),
        .Table = QStringLiteral("Pict"),
        .Caption = QStringLiteral("Фотографии объекта учета"),
        .AddCaption = QStringLiteral("Добавить"),
        .DelCaption = QStringLiteral("Удалить"),
        .Grid = {.StorageName = QStringLiteral("Фотографии объекта учета"),
            .Columns = {{"ID", QStringLiteral("Код"), 8}, {"FileName", QStringLiteral("Наименование"), 24},
                {"PictDesc", QStringLiteral("Аннотация/описание"), 30}, {"PictDat", QStringLiteral("Дата снимка"), 10}}}};
    return d;
}

T_PictFrm::T_PictFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("_PictFrm"));
    // Several rows can be marked, which the "выделенные" commands of both menus depend on through
    // SelectedIDs.
    Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // the picture beside the list, the file's information under it
    auto* root = static_cast<QVBoxLayout*>(layout());
    // The grid is taken out of the vertical layout and put into a horizontal row with the picture;
    // removeWidget only ends the layout's hold on it and does not delete it.
    root->removeWidget(cxGrid);
    auto* top = new QHBoxLayout;
    top->addWidget(cxGrid, 1);
    DBImage = new QLabel(this);
    DBImage->setObjectName(QStringLiteral("DBImage"));
    DBImage->setAlignment(Qt::AlignCenter);
    DBImage->setMinimumSize(240, 180);
    DBImage->setFrameShape(QFrame::StyledPanel);
    top->addWidget(DBImage, 1);
    root->insertLayout(0, top, 1);
    // Creates the editors described by InfoLayout, so it has to come before the lines that use
    // PictDescDBEdit.
    BuildRows(InfoLayout());
    PictDescDBEdit->setMaximumHeight(2 * ui::kEditorHeight + 6);
    EditMemoOnDoubleClick(*PictDescDBEdit, QStringLiteral("Описание"));

    // Drops the connections from these two buttons to this form made by the base constructor. Left
    // in place, a click on AddBtn would run that handler as well as AddBtnClick; DelBtn works
    // through its menu instead.
    QObject::disconnect(AddBtn, nullptr, this, nullptr);
    QObject::disconnect(DelBtn, nullptr, this, nullptr);
    QObject::connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    auto* al = static_cast<QHBoxLayout*>(AddDelPanel->layout());
    EditBtn = new QPushButton(QStringLiteral("Заменить"), AddDelPanel);
    EditBtn->setObjectName(QStringLiteral("EditBtn"));
    al->insertWidget(1, EditBtn);
    QObject::connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    DelPM = new QMenu(DelBtn);
    DelPM->setObjectName(QStringLiteral("DelPM"));
    QObject::connect(DelPM->addAction(QStringLiteral("Удалить текущую фотографию")), &QAction::triggered, this,
        [this] { DeletePicts(wCurrent); });
    QObject::connect(DelPM->addAction(QStringLiteral("Удалить выделенные фотографии")), &QAction::triggered, this,
        [this] { DeletePicts(wSelected); });
    QObject::connect(
        DelPM->addAction(QStringLiteral("Удалить все фотографии")), &QAction::triggered, this, [this] { DeletePicts(wAll); });
    DelBtn->setMenu(DelPM);
    // The index of the last item, taken after EditBtn is in. With four items it is 3: UnLoadBtn
    // goes to 3, BtnPrint to 4, and the former last item ends at 5, still behind the buttons.
    const int at = al->count() - 1;
    UnLoadBtn = new QPushButton(QStringLiteral("Выгрузить"), AddDelPanel);
    UnLoadBtn->setObjectName(QStringLiteral("UnLoadBtn"));
    al->insertWidget(at, UnLoadBtn);
    UnLoadPM = new QMenu(UnLoadBtn);
    UnLoadPM->setObjectName(QStringLiteral("UnLoadPM"));
    QObject::connect(UnLoadPM->addAction(QStringLiteral("Выгрузить текущую фотографию")), &QAction::triggered, this,
        [this] { UnLoadClick(wCurrent); });
    QObject::connect(UnLoadPM->addAction(QStringLiteral("Выгрузить выделенные фотографии")), &QAction::triggered, this,
        [this] { UnLoadClick(wSelected); });
    QObject::connect(UnLoadPM->addAction(QStringLiteral("Выгрузить все фотографии")), &QAction::triggered, this,
        [this] { UnLoadClick(wAll); });
    UnLoadBtn->setMenu(UnLoadPM);
    BtnPrint = new QPushButton(QStringLiteral("Печать"), AddDelPanel);
    BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
    al->insertWidget(at + 1, BtnPrint);
    QObject::connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
    // the navigator over the photos
    auto* nav = new QHBoxLayout;
    FirstBtn = NewButton(nav, this, "FirstBtn", QStringLiteral("|<"));
    PriorBtn = NewButton(nav, this, "PriorBtn", QStringLiteral("<"));
    NextBtn = NewButton(nav, this, "NextBtn", QStringLiteral(">"));
    LastBtn = NewButton(nav, this, "LastBtn", QStringLiteral(">|"));
    nav->addStretch(1);
    root->insertLayout(1, nav);
    QObject::connect(FirstBtn, &QPushButton::clicked, this, [this] { CDS_->First(); });
    QObject::connect(PriorBtn, &QPushButton::clicked, this, [this] { CDS_->Prior(); });
    QObject::connect(NextBtn, &QPushButton::clicked, this, [this] { CDS_->Next(); });
    QObject::connect(LastBtn, &QPushButton::clicked, this, [this] { CDS_->Last(); });
    // the dataset's scroll refreshes the commands; the picture follows the row
    QObject::connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ShowPicture(); });

    if (services::HasServices()) {
        // Text that is not a number gives 0, which FileSizeError treats as no limit, and a
        // negative value counts by its size: "-2048" limits a photo to 2048 KB.
        MaxPhotoSize = std::abs(services::ReadConstValue(QStringLiteral("MaxPhotoSize"), QStringLiteral("0")).trimmed().toInt());
        PhotoType = services::ReadConstValue(QStringLiteral("PhotoType"), QStringLiteral("*.*")).trimmed();
    }
    resize(760, 560);
}

T_PictFrm::~T_PictFrm() = default;

QString T_PictFrm::PictFilter() const
{
    const QString masks = !PhotoType.isEmpty() && PhotoType != QLatin1String("*.*") ? PhotoType : kAllPictures;
    QString spaced = masks;
    spaced.replace(QLatin1Char(';'), QLatin1Char(' '));
    return (masks == kAllPictures ? QStringLiteral("All") : masks) + QStringLiteral(" (") + spaced + QLatin1Char(')');
}

void T_PictFrm::AfterOpen()
{
    // Going to the last row and back makes RecordCount complete, which ApplyEditable needs to tell
    // whether a next row exists. The bookmark returns to the row that was current; with none, the
    // first row is taken.
    TQuiet quiet(CDS_);
    const db::TBookmark mark = CDS_->GetBookmark();
    CDS_->Last(); // every packet fetched
    if (mark.Assigned())
        CDS_->GotoBookmark(mark);
    else
        CDS_->First();
    // The rows may have changed with the reopening, so pictures kept from before are read again
    // when next shown.
    FStored.clear();
}

// Ignores both arguments and works out the state from the view mode and the dataset, so it is also
// right for an empty or closed one.
void T_PictFrm::ApplyEditable(bool, bool)
{
    const bool view = ViewMode();
    const bool empty = !CDS_ || !CDS_->Active() || CDS_->IsEmpty();
    AddBtn->setEnabled(!view);
    const bool editable = !view && !empty;
    for (ui::TOrmelDataEditor* e : {PictDatDBEdit, PictDescDBEdit})
        e->SetReadOnly(!editable);
    // The name and extension are read-only in each mode, because AddPicts and ReplacePict set them
    // together and keep the names distinct through UniquePictName.
    FileNameDBEdit->SetReadOnly(true);
    FileExtDBEdit->SetReadOnly(true);
    IsPublicDBCheckBox->setEnabled(editable);
    DelBtn->setEnabled(editable);
    EditBtn->setEnabled(editable);
    UnLoadBtn->setEnabled(!empty);
    BtnPrint->setEnabled(!empty);
    // RecNo counts from 1. In a list of five, row 1 disables FirstBtn and PriorBtn, and row 5
    // disables NextBtn and LastBtn; an empty list disables the four.
    const int rec = empty ? 0 : CDS_->RecNo();
    FirstBtn->setEnabled(!empty && rec > 1);
    PriorBtn->setEnabled(!empty && rec > 1);
    NextBtn->setEnabled(!empty && rec < CDS_->RecordCount());
    LastBtn->setEnabled(!empty && rec < CDS_->RecordCount());
    ShowPicture();
}

// Returns the text for the first file over MaxPhotoSize, or an empty string when the files fit.
// AddPicts calls it before touching the dataset, so one oversized file refuses the whole batch.
QString T_PictFrm::SizeRefusal(const QStringList& AFileNames) const
{
    for (const QString& f : AFileNames) {
        const QFileInfo fi(f);
        const QString refusal = FileSizeError(fi.fileName(), fi.size(), MaxPhotoSize, QStringLiteral("\r\n"));
        if (!refusal.isEmpty())
            return refusal;
    }
    return {};
}

// Collects name and extension pairs for UniquePictName, leaving out the row AExceptID; 0 leaves
// none out among rows added here, since AddPicts does not use 0 as an ID. Though const, it moves
// through the live dataset, so it must not be called while a row is being filled.
std::vector<std::pair<QString, QString>> T_PictFrm::OtherPhotos(int AExceptID) const
{
    std::vector<std::pair<QString, QString>> photos;
    if (!CDS_ || !CDS_->Active())
        return photos;
    services::TDataSetWalk walk(CDS_);
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
        if (IntOf(CDS_, QStringLiteral("ID")) != AExceptID)
            photos.emplace_back(CDS_->FieldByName(QStringLiteral("FileName")).AsString(),
                CDS_->FieldByName(QStringLiteral("FileExt")).AsString());
    return photos;
}

void T_PictFrm::AddBtnClick()
{
    if (ViewMode())
        return;
    const QStringList files = ui::ChooseOpenFiles(this, QStringLiteral("Выберите фотографию"), LastFolder(), PictFilter());
    if (files.isEmpty())
        return;
    LastFolder() = QFileInfo(files.first()).absolutePath();
    AddPicts(files);
}

// Returns how many photos were added, 0 when refused. Besides CDS_, CDS has to be open with a row
// in it. The contents are not read here: the row records only the path, so the source file has to
// stay in place while LocalPath points to it.
int T_PictFrm::AddPicts(const QStringList& AFileNames)
{
    if (ViewMode() || !CDS || !CDS->Active() || CDS->IsEmpty() || !CDS_)
        return 0;
    const QString refusal = SizeRefusal(AFileNames);
    if (!refusal.isEmpty()) {
        ui::ShowErrorMsg(refusal);
        return 0;
    }
    // An edit in progress is posted first, so that it is kept when the names are walked and new
    // rows appended.
    if (InEdit(CDS_))
        CDS_->Post();
    int added = 0;
    int lastID = 0;
    {
        TQuiet quiet(CDS_);
        const db::TBookmark mark = CDS_->GetBookmark();
        for (const QString& f : AFileNames) {
            const int id = services::GetGenValue(QStringLiteral("Pict"), true);
            if (id == 0)
                break; // the photos added so far stay
            const QFileInfo fi(f);
            const QString ext = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix().toLower();
            // Worked out for each file after the previous one is posted, so two files of one batch
            // called x.jpg from different folders become "x" and "x (1)". It has to precede
            // Append, because OtherPhotos moves through the dataset. completeBaseName cuts only
            // the last suffix: "scan.v2.JPG" gives "scan.v2" and ".jpg".
            const QString name = UniquePictName(fi.completeBaseName(), ext, OtherPhotos(0));
            CDS_->Append();
            try {
                CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
                CDS_->FieldByName(QStringLiteral("Key_ID")).SetValue(OwnerKey());
                CDS_->FieldByName(QStringLiteral("FileName")).SetAsString(name);
                CDS_->FieldByName(QStringLiteral("FileExt")).SetAsString(ext);
                CDS_->FieldByName(QStringLiteral("IsPublic")).SetAsString(QStringLiteral("N"));
                CDS_->FieldByName(QStringLiteral("LocalPath")).SetAsString(fi.absoluteFilePath());
                CDS_->Post();
            } catch (...) {
                // The half-filled row is withdrawn before the error goes on to the caller; photos
                // posted earlier in the loop remain.
                if (InEdit(CDS_))
                    CDS_->Cancel();
                throw;
            }
            lastID = id;
            ++added;
        }
        // If nothing was added, the earlier row becomes current again. Otherwise the last photo
        // added does, located after the braces have ended the life of quiet.
        if (mark.Assigned() && lastID == 0)
            CDS_->GotoBookmark(mark);
    }
    if (lastID != 0)
        CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(lastID)));
    // With nothing marked, SelectedIDs falls back to the current row, so the next "selected"
    // command acts on that photo and not on an earlier selection.
    Grid->clearSelection();
    CanEdit(false);
    return added;
}

void T_PictFrm::EditBtnClick()
{
    if (ViewMode() || !CDS_ || CDS_->IsEmpty())
        return;
    const QString file = ui::ChooseOpenFile(this, QStringLiteral("Выберите фотографию"), LastFolder(), PictFilter());
    if (file.isEmpty()) {
        Grid->clearSelection();
        return;
    }
    LastFolder() = QFileInfo(file).absolutePath();
    ReplacePict(file);
}

// Puts another file behind the current row: the ID, date, description and public flag stay, while
// the name, extension, LocalPath and LastAccess change. Returns false, with the row untouched,
// when the file is over the limit or there is nothing to edit.
bool T_PictFrm::ReplacePict(const QString& AFileName)
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return false;
    const QString refusal = SizeRefusal({AFileName});
    if (!refusal.isEmpty()) {
        ui::ShowErrorMsg(refusal);
        return false;
    }
    if (InEdit(CDS_))
        CDS_->Post();
    const int id = IntOf(CDS_, QStringLiteral("ID"));
    const QFileInfo fi(AFileName);
    const QString ext = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix().toLower();
    const QString own
        = CDS_->FieldByName(QStringLiteral("FileName")).AsString() + CDS_->FieldByName(QStringLiteral("FileExt")).AsString();
    const QString name = UniquePictName(fi.completeBaseName(), ext, OtherPhotos(id), own);
    // OtherPhotos has moved through the dataset, so the row is located by its ID before Edit;
    // editing wherever the cursor stood could change another photo.
    CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(id)));
    CDS_->Edit();
    try {
        CDS_->FieldByName(QStringLiteral("FileName")).SetAsString(name);
        CDS_->FieldByName(QStringLiteral("FileExt")).SetAsString(ext);
        CDS_->FieldByName(QStringLiteral("LocalPath")).SetAsString(fi.absoluteFilePath());
        CDS_->FieldByName(QStringLiteral("LastAccess")).SetValue(Variant(TDateTime::Now()));
        CDS_->Post();
    } catch (...) {
        if (InEdit(CDS_))
            CDS_->Cancel();
        throw;
    }
    // The kept picture is the old one. While LocalPath is set it is not consulted, but once that
    // is empty it would be shown in place of the new contents.
    FStored.remove(id);
    Grid->clearSelection();
    CanEdit(false);
    return true;
}

// Turns the marked grid rows into IDs, which still identify photos after rows are moved or
// deleted. With no usable mark it gives the current row. CDS_ is used without a check, so the
// caller has to test it first.
std::vector<int> T_PictFrm::SelectedIDs() const
{
    std::vector<int> ids;
    const int column = ui::FindColumnIndexByFieldName(*Grid, QStringLiteral("ID"));
    if (Grid->selectionModel() && column >= 0)
        for (const QModelIndex& index : Grid->selectionModel()->selectedRows()) {
            // A selected index belongs to the view, so it is turned into a row of the source model
            // before the ID is read; a negative row or an empty ID is skipped.
            const int row = Grid->DataController().SourceRow(index);
            const Variant v = row >= 0 ? Grid->Model().Value(row, column) : Variant();
            if (!v.IsEmptyOrNull())
                ids.push_back(v.AsInteger());
        }
    if (ids.empty() && !CDS_->IsEmpty())
        ids.push_back(IntOf(CDS_, QStringLiteral("ID")));
    return ids;
}

// Asks first, then deletes rows from CDS_. An unposted edit is cancelled and not posted, unlike in
// AddPicts and ReplacePict.
void T_PictFrm::DeletePicts(TWhich AWhich)
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    const QString question = AWhich == wCurrent ? QStringLiteral("Вы действительно хотите удалить фотографию?")
        : AWhich == wSelected ? QStringLiteral("Вы действительно хотите удалить выделенные фотографии?")
                              : QStringLiteral("Вы действительно хотите удалить все фотографии?");
    if (!Confirmed(question))
        return;
    if (InEdit(CDS_))
        CDS_->Cancel();
    if (AWhich == wCurrent)
        CDS_->Delete();
    else if (AWhich == wAll) {
        TQuiet quiet(CDS_);
        while (!CDS_->IsEmpty()) {
            CDS_->First();
            CDS_->Delete();
        }
    } else {
        // The IDs are gathered before the first deletion, since deleting changes the grid and its
        // selection. One that can no longer be located is passed over.
        const std::vector<int> ids = SelectedIDs();
        TQuiet quiet(CDS_);
        for (const int id : ids)
            if (CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(id))))
                CDS_->Delete();
    }
    CanEdit(false);
}

// Copies photos into AFolder and returns their paths in the order handled. The IDs are listed
// first and each row then located by ID, so the whole list and a selection share one loop.
QStringList T_PictFrm::UnLoadPicts(TWhich AWhich, const QString& AFolder)
{
    QStringList written;
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return written;
    std::vector<int> ids;
    if (AWhich == wAll) {
        services::TDataSetWalk walk(CDS_);
        for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
            ids.push_back(IntOf(CDS_, QStringLiteral("ID")));
    } else
        ids = SelectedIDs();
    services::THourGlass hourGlass;
    services::TDataSetWalk walk(CDS_);
    for (const int id : ids) {
        if (!CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(id))))
            continue;
        // Asked for after the previous file has been written, so two rows with the same name get
        // "x.jpg" and "x (1).jpg". QFile::copy refuses an existing target, so the name has to be a
        // free one.
        const QString path = FreeFileName(AFolder, CDS_->FieldByName(QStringLiteral("FileName")).AsString(),
            CDS_->FieldByName(QStringLiteral("FileExt")).AsString());
        const QString local = CDS_->FieldByName(QStringLiteral("LocalPath")).AsString();
        if (!local.isEmpty()) {
            // A failed copy ends the run with an exception; files written before it stay in the
            // folder.
            if (!QFile::copy(local, path))
                throw EOrmelError(QStringLiteral("Не удалось скопировать файл \"%1\"").arg(local));
        } else
            services::LoadFileFromDB(id, path, false);
        written << path;
    }
    return written;
}

void T_PictFrm::UnLoadClick(TWhich AWhich)
{
    const QString folder
        = ui::ChooseFolder(this, QStringLiteral("Выберите папку, в которую необходимо выгрузить фотографии"), LastFolder());
    if (folder.isEmpty())
        return;
    LastFolder() = folder;
    UnLoadPicts(AWhich, folder);
}

// Gives the current row's picture in full size, or a null one if there is none or it cannot be
// read. A local file is loaded afresh on each call; only pictures from the database are kept.
QPixmap T_PictFrm::CurrentPicture()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return {};
    const QString local = CDS_->FieldByName(QStringLiteral("LocalPath")).AsString();
    if (!local.isEmpty())
        return QPixmap(local);
    const int id = IntOf(CDS_, QStringLiteral("ID"));
    if (auto it = FStored.constFind(id); it != FStored.constEnd())
        return *it;
    // the list came without pictures: the one shown is read by its ID into a file of its own, then dropped
    QPixmap picture;
    const QString temp = services::MakeTempFileName(CDS_->FieldByName(QStringLiteral("FileExt")).AsString());
    try {
        if (services::LoadFileFromDB(id, temp, false))
            picture.load(temp);
    } catch (const std::exception&) {
        // a row not stored yet, or a picture the server does not give: nothing to show
    }
    // Reached after a failed read too, as the exception is caught above. The pixmap holds its own
    // pixels by now, so the temporary file can go.
    QFile::remove(temp);
    // A null result is kept as well, so a row without a readable picture is not requested again
    // each time it is shown.
    FStored.insert(id, picture);
    return picture;
}

void T_PictFrm::ShowPicture()
{
    // The full-size picture is held so that resizeEvent can scale from it; scaling the label's
    // already reduced pixmap would lose detail with each change of size.
    FShown = CurrentPicture();
    if (FShown.isNull()) {
        DBImage->clear();
        return;
    }
    DBImage->setPixmap(FShown.scaled(DBImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The displayed width as a whole percentage of the real one: a picture 2000 wide shown at 400
    // gives 20.
    OldFitZoom = FShown.width() > 0 ? DBImage->pixmap().width() * 100 / FShown.width() : 0;
}

void T_PictFrm::resizeEvent(QResizeEvent* e)
{
    TTimeSlicedForm::resizeEvent(e);
    if (!FShown.isNull())
        DBImage->setPixmap(FShown.scaled(DBImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Collects what the pages need, for the current row or the whole list. The object's name is the
// same for each row, so it is queried once and captured by the lambda, which otherwise reads
// whichever row is current.
std::vector<TPictPrintRow> T_PictFrm::PrintRows(bool AOnlyCurrent)
{
    std::vector<TPictPrintRow> rows;
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return rows;
    const QString object = services::GetSQLStr(
        QStringLiteral("select Name from AllReestrTableView where ID = :ID"), {{QStringLiteral("ID"), OwnerKey()}});
    auto row = [&] {
        TPictPrintRow r;
        r.Object = object;
        r.FileName
            = CDS_->FieldByName(QStringLiteral("FileName")).AsString() + CDS_->FieldByName(QStringLiteral("FileExt")).AsString();
        r.Desc = CDS_->FieldByName(QStringLiteral("PictDesc")).AsString();
        const db::TField& dat = CDS_->FieldByName(QStringLiteral("PictDat"));
        // A missing date prints as an empty string, without the trailing "г.".
        r.Dat = dat.IsNull() ? QString()
                             : dat.AsDateTime().ToQDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" г.");
        r.Picture = CurrentPicture();
        return r;
    };
    if (AOnlyCurrent) {
        rows.push_back(row());
        return rows;
    }
    services::TDataSetWalk walk(CDS_);
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
        rows.push_back(row());
    return rows;
}

// Asks for orientation and centring, then previews the whole list, one photo to a page. An
// exception on the way becomes a warning message and does not leave the handler.
void T_PictFrm::BtnPrintClick()
{
    try {
        QDialog ask(this);
        ask.setWindowTitle(QStringLiteral("Печать"));
        auto* l = new QVBoxLayout(&ask);
        auto* portrait = new QRadioButton(QStringLiteral("Книжная"), &ask);
        auto* landscape = new QRadioButton(QStringLiteral("Альбомная"), &ask);
        landscape->setChecked(true);
        auto* centre = new QCheckBox(QStringLiteral("По центру"), &ask);
        centre->setChecked(true);
        for (QWidget* w : {static_cast<QWidget*>(portrait), static_cast<QWidget*>(landscape), static_cast<QWidget*>(centre)})
            l->addWidget(w);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
        l->addWidget(buttons);
        if (ask.exec() != QDialog::Accepted)
            return;
        // Rows and pictures are gathered before the preview, which can request painting
        // repeatedly, for instance after a change of page settings. The lambda holds rows by
        // reference; they outlive it because exec returns before this scope ends.
        const std::vector<TPictPrintRow> rows = PrintRows(false);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
        const bool centred = centre->isChecked();
        QPrintPreviewDialog preview(&printer, this);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&rows, centred](QPrinter* APrinter) {
            QPainter p(APrinter);
            for (size_t i = 0; i < rows.size(); ++i) {
                // A new page is started between photos only, so three rows take two calls and no
                // blank page comes first.
                if (i > 0)
                    APrinter->newPage();
                // The painter's origin is already the corner of the printable area, so the
                // rectangle is moved to zero: one at (100, 100) sized 2000 by 1400 becomes (0, 0)
                // with the same size. Without the shift the margins would be counted twice.
                PaintPictPage(p,
                    APrinter->pageLayout()
                        .paintRectPixels(APrinter->resolution())
                        .translated(-APrinter->pageLayout().paintRectPixels(APrinter->resolution()).topLeft()),
                    rows[i], centred);
            }
        });
        preview.exec();
    } catch (const std::exception& e) {
        ui::ShowWarningMsg(QStringLiteral("Ошибка выполнения операции!\r\n") + QString::fromUtf8(e.what()));
    }
}

void T_PictFrm::showEvent(QShowEvent* e)
{
    // The base handler runs first, so that the panel visibility set below is what remains.
    TTimeSlicedForm::showEvent(e);
    // writing copies and printing work in every mode; a window of its own closes through its buttons
    AddDelPanel->setVisible(true);
    BottomPanel->setVisible(!InFormDisplay);
    ShowPicture();
}

void T_PictFrm::closeEvent(QCloseEvent* e)
{
    // If the form is shown again, it starts without old marks, and the "selected" commands then
    // act on the current row.
    Grid->clearSelection();
    TTimeSlicedForm::closeEvent(e);
}

} // namespace ormel::client::details
