/*
 * Shows the photos of one inspected object, lets them be added from files, numbered, described and
 * deleted, and confirms the window only when the numbering holds. Init receives the object's and
 * the photos' data sets, owned by the caller, and FSource ties the photo rows to the editors and
 * the picture. Changes are posted to the photo data set at once, so confirming checks the rows but
 * sends nothing further. The row count and the mode decide what is enabled, which is why CanEdit
 * follows both adding and deleting.
 */
#include "client/details/queue_land/ZkPhotoForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/FileDialogs.h"
#include "ui/OrmelGrid.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

namespace ormel::client::details {

namespace {

using Self = TzkPhotoFrm;
using namespace forms;

// Build creates the editors and the two row buttons named here and puts them in the form's
// members, so nothing may touch those members before Build has run.
const TNode& EditLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Номер"),
                {
                    Field(ORMEL_MEMBER(NumEdit), "zkPhotoNum"),
                    Button(ORMEL_MEMBER(PrevBtn), QStringLiteral("<")),
                    Button(ORMEL_MEMBER(NextBtn), QStringLiteral(">")),
                    Stretch(),
                }),
            Field(ORMEL_MEMBER(DescEdit), "PictDesc", QStringLiteral("Комментарий")),
        });
    return n;
}

const QString kAllPictures
    = QStringLiteral("*.gif;*.cur;*.pcx;*.ani;*.png;*.gif;*.jpg;*.jpeg;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf");

} // namespace

// The buttons of the bottom bar are made by hand, while NumEdit, DescEdit, PrevBtn and NextBtn
// come from Build; the connections therefore stand after both. No data set is attached yet: that
// is left to Init.
TzkPhotoFrm::TzkPhotoFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FSource(std::make_unique<db::TDataSource>())
{
    setObjectName(QStringLiteral("zkPhotoFrm"));
    auto* root = new QVBoxLayout(this);
    PictImage = new QLabel(this);
    PictImage->setObjectName(QStringLiteral("PictImage"));
    PictImage->setMinimumSize(320, 240);
    PictImage->setAlignment(Qt::AlignCenter);
    root->addWidget(PictImage, 2);
    auto* edits = new QWidget(this);
    root->addWidget(edits);
    Build(*this, EditLayout(), edits, FSource.get());
    Grid = new ui::TOrmelGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->ActiveView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    root->addWidget(Grid, 1);
    auto* bar = new QHBoxLayout;
    auto button = [this, bar](const char* AName, const QString& ACaption) {
        auto* b = new QPushButton(ACaption, this);
        b->setObjectName(QString::fromLatin1(AName));
        bar->addWidget(b);
        return b;
    };
    AddBtn = button("AddBtn", QStringLiteral("Добавить"));
    DelBtn = button("DelBtn", QStringLiteral("Удалить"));
    bar->addStretch(1);
    OkBtn = button("OkBtn", QStringLiteral("Выполнить"));
    CancelBtn = button("CancelBtn", QStringLiteral("Отменить"));
    root->addLayout(bar);
    QObject::connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    QObject::connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    QObject::connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    QObject::connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    QObject::connect(PrevBtn, &QPushButton::clicked, this, [this] {
        if (PhotoCDS && PhotoCDS->Active())
            PhotoCDS->Prior();
    });
    QObject::connect(NextBtn, &QPushButton::clicked, this, [this] {
        if (PhotoCDS && PhotoCDS->Active())
            PhotoCDS->Next();
    });
    // A null field means the row changed rather than one value in it, so editing the number or the
    // comment does not decode the picture again.
    FSource->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField)
            ShowPicture();
    };
    resize(720, 640);
}

// Detaching is done here because the child widgets are destroyed later, by the QWidget destructor,
// when FSource is already gone. The data set itself is not deleted, since it belongs to the
// caller.
TzkPhotoFrm::~TzkPhotoFrm()
{
    Grid->ActiveView()->SetDataSet(nullptr);
    FSource->SetDataSet(nullptr);
}

// The result is "name|mask": "*.png" gives "*.png|*.png", while an empty mask or "*.*" gives the
// built-in list of picture types. AddBtnClick turns this form into the one Qt's dialog takes.
QString TzkPhotoFrm::PhotoFilter(const QString& AMask)
{
    const QString mask = AMask.trimmed();
    if (!mask.isEmpty() && mask != QLatin1String("*.*"))
        return mask + QLatin1Char('|') + mask;
    return QStringLiteral("All (") + kAllPictures + QStringLiteral(")|") + kAllPictures;
}

void TzkPhotoFrm::Init(db::TDataSet* AObjCDS, db::TDataSet* APhotoCDS, int AMode)
{
    ObjCDS = AObjCDS;
    PhotoCDS = APhotoCDS;
    Mode = AMode;
    if (services::HasServices()) {
        // Text that is not a number becomes 0, which means no limit, and the sign is dropped, so
        // "-500" limits a file to 500 KB.
        MaxPhotoSize = std::abs(services::ReadConstValue(QStringLiteral("MaxPhotoSize"), QStringLiteral("0")).trimmed().toInt());
        PhotoType = services::ReadConstValue(QStringLiteral("PhotoType"), QStringLiteral("*.*")).trimmed();
    }
    services::OpenDataSetIfClosed(PhotoCDS);
    FSource->SetDataSet(PhotoCDS);
    // The columns are set up only when the data set differs from the one in the grid, so a second
    // Init on the same data set leaves them as they are.
    if (Grid->ActiveView()->DataSet() != PhotoCDS) {
        forms::ApplyListDecl(
            {.Columns = {{"zkPhotoNum", QStringLiteral("Номер"), 8}, {"PictDesc", QStringLiteral("Комментарий"), 40}}},
            *Grid->ActiveView(), *PhotoCDS);
        Grid->ActiveView()->SetDataSet(PhotoCDS);
    }
    auto text = [this](const char* AField) {
        const db::TField* f = ObjCDS ? ObjCDS->FindField(QString::fromLatin1(AField)) : nullptr;
        return f ? f->AsString() : QString();
    };
    setWindowTitle(
        QStringLiteral("Фотоснимки объекта: ") + text("FullKNum") + QStringLiteral(" [") + text("ObjAdr") + QStringLiteral("]"));
    ShowPicture();
    CanEdit();
}

void TzkPhotoFrm::ShowPicture()
{
    QPixmap picture;
    if (PhotoCDS && PhotoCDS->Active() && !PhotoCDS->IsEmpty())
        picture.loadFromData(PhotoCDS->FieldByName(QStringLiteral("Pict")).AsBytes());
    // Bytes that cannot be decoded, or no row at all, give a null picture and clear the label, so
    // the previous photo never stays on screen. A good picture is fitted to the label's present
    // size with its proportions kept.
    PictImage->setPixmap(picture.isNull() ? QPixmap() : picture.scaled(PictImage->size(), Qt::KeepAspectRatio));
}

// Adding depends on the mode alone, as the first photo must be possible in an empty list; editing
// and deleting also need a row, and moving between rows needs only a row.
void TzkPhotoFrm::CanEdit()
{
    const bool any = PhotoCDS && PhotoCDS->Active() && !PhotoCDS->IsEmpty();
    const bool editable = !ViewMode() && any;
    NumEdit->SetReadOnly(!editable);
    DescEdit->SetReadOnly(!editable);
    AddBtn->setEnabled(!ViewMode());
    OkBtn->setEnabled(!ViewMode());
    DelBtn->setEnabled(editable);
    PrevBtn->setEnabled(any);
    NextBtn->setEnabled(any);
}

void TzkPhotoFrm::AddBtnClick()
{
    if (!AddBtn->isEnabled())
        return;
    QString filter = PhotoFilter(PhotoType);
    // Turns "*.png|*.png" into "*.png (*.png" and the call below adds the closing bracket.
    filter.replace(QLatin1Char('|'), QStringLiteral(" ("));
    const QStringList files = ui::ChooseOpenFiles(this, QStringLiteral("Выберите фотографию"), {}, filter + ')');
    AddFiles(files);
}

void TzkPhotoFrm::AddFiles(const QStringList& AFiles)
{
    if (!PhotoCDS || ViewMode())
        return;
    services::OpenDataSetIfClosed(PhotoCDS);
    const Variant current = PhotoCDS->IsEmpty() ? Variant() : PhotoCDS->FieldByName(QStringLiteral("ID")).Value();
    // New numbers continue from the highest one: rows 1, 2 and 5 give 6, and an empty list gives
    // 1. Gaps are not filled here; they come up in NumberingError.
    int next = 1;
    for (PhotoCDS->First(); !PhotoCDS->Eof(); PhotoCDS->Next())
        next = std::max(next, PhotoCDS->FieldByName(QStringLiteral("zkPhotoNum")).AsInteger() + 1);
    for (const QString& name : AFiles) {
        // Whole kilobytes, rounded down: with a limit of 500, a file of 513023 bytes counts as 500
        // and passes, one of 513024 counts as 501 and is refused as 1 KB over.
        const qint64 kb = QFileInfo(name).size() / 1024;
        if (MaxPhotoSize != 0 && kb > MaxPhotoSize) {
            ui::ShowErrorMsg(QStringLiteral("Размер файла \"") + QFileInfo(name).fileName()
                + QStringLiteral("\" превышает максимально допустимый!\r\nПревышение на ") + QString::number(kb - MaxPhotoSize)
                + QStringLiteral(" КБ.\r\nМаксимально допустимый размер: ") + QString::number(MaxPhotoSize)
                + QStringLiteral(" КБ."));
            continue;
        }
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            ui::ShowErrorMsg(QStringLiteral("Не удалось прочитать файл \"") + name + QStringLiteral("\"!"));
            continue;
        }
        // The key is taken only after the file has opened, so an unreadable file uses none up.
        // Photos added before a zero key stay in the list.
        const int id = services::GetGenValue(QStringLiteral("Pict"), true);
        if (id == 0)
            break;
        PhotoCDS->Append();
        PhotoCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        PhotoCDS->FieldByName(QStringLiteral("zkObj_ID")).SetValue(ObjCDS->FieldByName(QStringLiteral("ID")).Value());
        PhotoCDS->FieldByName(QStringLiteral("Key_ID")).SetValue(ObjCDS->FieldByName(QStringLiteral("Obj_ID")).Value());
        // The number advances only for a photo really added, so a skipped file leaves no hole:
        // after rows 1 and 2, three files with the second over the limit become 3 and 4.
        PhotoCDS->FieldByName(QStringLiteral("zkPhotoNum")).SetAsInteger(next++);
        PhotoCDS->FieldByName(QStringLiteral("Pict")).SetAsBytes(file.readAll());
        // the picture table names every file it keeps
        const QFileInfo info(name);
        // "plan.v2.JPG" is kept as name "plan.v2" and extension ".jpg"; a file without an
        // extension gets a single dot. The cuts at 128 and 10 characters bound the stored text,
        // the dot being counted in the 10.
        PhotoCDS->FieldByName(QStringLiteral("FileName")).SetAsString(info.completeBaseName().left(128));
        PhotoCDS->FieldByName(QStringLiteral("FileExt"))
            .SetAsString(info.suffix().isEmpty() ? QStringLiteral(".") : (QLatin1Char('.') + info.suffix().toLower()).left(10));
        PhotoCDS->Post();
    }
    // Goes back to the photo that was current before the adding; if the list was empty then, the
    // first photo is shown.
    if (current.IsEmptyOrNull() || !PhotoCDS->Locate(QStringLiteral("ID"), current))
        PhotoCDS->First();
    CanEdit();
}

void TzkPhotoFrm::DelBtnClick()
{
    if (!DelBtn->isEnabled() || !PhotoCDS || PhotoCDS->IsEmpty())
        return;
    if (ui::MessageDlgButtons(QStringLiteral("Вы действительно хотите удалить фотоснимок?"), ui::miConfirmation,
            {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1)
        != 1)
        return;
    // The remaining photos keep their numbers. Deleting 2 of 1, 2, 3 leaves 1 and 3, and
    // OkBtnClick refuses the window until they are renumbered.
    PhotoCDS->Delete();
    CanEdit();
}

// Zeros are refused first, then each number must be unique and, unless it equals the count, have
// its successor present. For 1, 2, 4 the count is 3 and 2 has no successor, so 3 is reported
// missing. Only 1..N passes all of this; an empty list passes too.
QString TzkPhotoFrm::NumberingError(const std::vector<int>& ANumbers)
{
    if (std::any_of(ANumbers.begin(), ANumbers.end(), [](int n) { return n == 0; }))
        return QStringLiteral("Обнаружены фотоснимки без номера!\r\nНомер обязательно должен быть указан.");
    const auto count = int(ANumbers.size());
    for (int n : ANumbers) {
        if (std::count(ANumbers.begin(), ANumbers.end(), n) > 1)
            return QStringLiteral("Обнаружено дублирование номера \"") + QString::number(n) + QStringLiteral("\"!");
        if (n != count && std::find(ANumbers.begin(), ANumbers.end(), n + 1) == ANumbers.end())
            return QStringLiteral("Пропущен номер \"") + QString::number(n + 1) + QStringLiteral("\"!");
    }
    return {};
}

void TzkPhotoFrm::OkBtnClick()
{
    if (!OkBtn->isEnabled() || !PhotoCDS)
        return;
    // A number still being typed is posted first, otherwise the walk below would leave the row in
    // edit with its value unsettled.
    if (PhotoCDS->State() == db::dsEdit || PhotoCDS->State() == db::dsInsert)
        PhotoCDS->Post();
    std::vector<int> numbers;
    const Variant current = PhotoCDS->IsEmpty() ? Variant() : PhotoCDS->FieldByName(QStringLiteral("ID")).Value();
    // The controls are off during the walk so that grid and picture do not follow every row; the
    // current photo is found again before they are switched on.
    PhotoCDS->DisableControls();
    for (PhotoCDS->First(); !PhotoCDS->Eof(); PhotoCDS->Next())
        numbers.push_back(PhotoCDS->FieldByName(QStringLiteral("zkPhotoNum")).AsInteger());
    if (!current.IsEmptyOrNull())
        PhotoCDS->Locate(QStringLiteral("ID"), current);
    PhotoCDS->EnableControls();
    const QString error = NumberingError(numbers);
    if (!error.isEmpty()) {
        ui::ShowErrorMsg(error);
        return;
    }
    accept();
}

} // namespace ormel::client::details
