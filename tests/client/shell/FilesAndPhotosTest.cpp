// The files and photos of a premises card over a real ormhost on the demo database: a file attached from
// the card's operations menu stored compressed with the card and opened as data, the size limit and the
// refused row, photos named apart, stored as they were and shown again from the database.
#include "AppartCardFixture.h"
#include "MainWindowFixture.h"
#include "client/details/documents/DocForm.h"
#include "client/details/documents/FilesForm.h"
#include "client/details/documents/PictForm.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/Constants.h"
#include "client/services/data/DBFiles.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "shared/CrcUnit.h"
#include "ui/Children.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::details::T_FilesFrm;
using client::details::T_PictFrm;
using client::objects::TAppartCardFrm;

namespace {

// Writes a file of ASize pseudo-random bytes and returns its path. Equal size and seed give equal
// contents, so pass another seed where two files have to differ.
QString WriteFile(const QTemporaryDir& ADir, const QString& AName, qint64 ASize, quint32 ASeed = 50)
{
    QByteArray bytes(ASize, '\0');
    QRandomGenerator gen(ASeed);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(gen.generate() & 0xff);
    const QString path = ADir.filePath(AName);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Runs AAct on the window of the class once it is shown modally.
template <typename TForm> class TWhenModal {
public:
    // Construct it before the call that opens the window. A modal window holds that call until it
    // closes, but its event loop keeps timers running, so the 20 ms poll finds the window from
    // inside and works it. AAct has to close the window, or the opening call does not return.
    explicit TWhenModal(std::function<void(TForm&)> AAct)
        : FAct(std::move(AAct))
    {
        FTimer.setInterval(20);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            if (auto* f = dynamic_cast<TForm*>(QApplication::activeModalWidget())) {
                // Stopped before the action, which may run an event loop itself; a further tick
                // would otherwise start the action again on the same window.
                FTimer.stop();
                // Checks inside the action do not run at all if the window never appears, so a
                // test has to look at Seen afterwards. It is set first and stays true even when
                // the action leaves early.
                Seen = true;
                FAct(*f);
            }
        });
        FTimer.start();
    }
    bool Seen = false;

private:
    std::function<void(TForm&)> FAct;
    QTimer FTimer;
};

} // namespace

TEST(FileLimits, SizesRunnableKindsAndFreeNames)
{
    const qint64 kb = 1024;
    struct Case {
        qint64 Bytes;
        int Max;
        const char* Refusal;
    };
    // The size in whole KB is compared with the limit: 500 * 1024 + 1023 bytes count as 500 KB and
    // pass, 501 KB is over by 1, and a limit of 0 lets 900 MB through. The refusal's lines are
    // joined with the separator passed in, here "|".
    const Case cases[] = {
        {500 * kb + 1023, 500, ""}, // the size in KB is rounded down
        {501 * kb, 500,
            "Размер файла \"a.pdf\" превышает максимально допустимый!|Превышение на 1 КБ.|Максимально допустимый размер: 500 "
            "КБ."},
        {900 * kb * kb, 0, ""}, // no limit
    };
    for (const Case& c : cases)
        EXPECT_EQ(client::details::FileSizeError(QStringLiteral("a.pdf"), c.Bytes, c.Max, QStringLiteral("|")),
            QString::fromUtf8(c.Refusal))
            << c.Bytes;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const char* AName, const QByteArray& AText) {
        QFile f(dir.filePath(QString::fromLatin1(AName)));
        f.open(QIODevice::WriteOnly);
        f.write(AText);
        return f.fileName();
    };
    // The extension is enough, in any letter case: the contents here are plain text.
    EXPECT_TRUE(client::details::IsRunnableFile(write("setup.EXE", "text")));
    EXPECT_TRUE(client::details::IsRunnableFile(write("notes.txt", "#!/bin/sh\nrm -rf ~\n"))) << "a script by its first line";
    // The literal is split because "\x7f" followed directly by E would be read as one longer hex
    // escape. The four bytes are the mark an ELF program starts with, and they count for more than
    // the .pdf extension.
    EXPECT_TRUE(client::details::IsRunnableFile(write("scan.pdf",
        QByteArray("\x7f"
                   "ELF",
            4))))
        << "a program under a document's name";
    EXPECT_FALSE(client::details::IsRunnableFile(write("scan2.pdf", "%PDF-1.4")));

    // photos of one owner never share a name; its own name is kept on a replace
    using Photos = std::vector<std::pair<QString, QString>>;
    // The letter case differs on purpose, since names are compared without regard to it.
    const Photos two {{QStringLiteral("PLAN"), QStringLiteral(".JPG")}, {QStringLiteral("plan (1)"), QStringLiteral(".jpg")}};
    EXPECT_EQ(client::details::UniquePictName(QStringLiteral("plan"), QStringLiteral(".jpg"), {}), QStringLiteral("plan"));
    // "plan.jpg" meets PLAN.JPG and "plan (1).jpg" is taken too, so the next free number is 2.
    // With .png nothing clashes, because name and extension are compared together.
    EXPECT_EQ(client::details::UniquePictName(QStringLiteral("plan"), QStringLiteral(".jpg"), two), QStringLiteral("plan (2)"));
    EXPECT_EQ(client::details::UniquePictName(QStringLiteral("plan"), QStringLiteral(".png"), two), QStringLiteral("plan"));
    // The last argument is the name the photo being replaced already has; it does not count as
    // taken, so the photo is not renumbered.
    EXPECT_EQ(client::details::UniquePictName(QStringLiteral("plan"), QStringLiteral(".jpg"), two, QStringLiteral("plan.jpg")),
        QStringLiteral("plan"));
    // FreeFileName looks at the folder on disk and not at a list of photos, so a real file has to
    // be there to clash with.
    write("plan.jpg", "x");
    EXPECT_EQ(QFileInfo(client::details::FreeFileName(dir.path(), QStringLiteral("plan"), QStringLiteral(".jpg"))).fileName(),
        QStringLiteral("plan (1).jpg"));
}

class FilesAndPhotosTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
        // The two hooks are global to the program, so the old ones are kept for TearDown. Until
        // then rule messages are collected in Rules, and a file to be opened adds its path to
        // Opened without starting a program.
        FShown = client::DSMessageProc;
        client::DSMessageProc = [this](client::TDSMessageKind, const QString& AText) { Rules << AText; };
        FOpen = client::services::CheckSettings().OpenWithDefaultApp;
        client::services::CheckSettings().OpenWithDefaultApp = [this](const QString& APath) { Opened << APath; };
        ASSERT_TRUE(Dir.isValid());
    }
    void TearDown() override
    {
        // The replacements capture this fixture, so they are taken out before it goes. The card is
        // then released before the list it was opened over, and both before the main window.
        client::services::CheckSettings().OpenWithDefaultApp = FOpen;
        client::DSMessageProc = FShown;
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // Sets one program constant for the test. Deleting first leaves a single row for the name, and
    // the new row takes the next ID after the highest one, or 1 in an empty table.
    void SetConst(const char* AName, const char* AValue)
    {
        Sql(std::string("delete from Const where WorkName = '") + AName
            + "'; insert into Const (ID, WorkName, Val) values "
              "((select coalesce(max(ID), 0) + 1 from Const), '"
            + AName + "', '" + AValue + "'); select 1");
        // Constants are cached once read, so without this the program could go on using the value
        // from before the change.
        client::services::ClearConstCache();
    }
    // The file on the clipboard and the window's paste shortcut pressed.
    static void PasteFile(T_FilesFrm& AForm, const QString& AFile)
    {
        // The clipboard takes ownership of the data, so it is not deleted here.
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(AFile)});
        QApplication::clipboard()->setMimeData(data);
        // The shortcut's signal is emitted directly, so the paste does not depend on which window
        // has the keyboard focus.
        for (QShortcut* s : AForm.ListView->findChildren<QShortcut*>())
            if (s->key() == QKeySequence(QKeySequence::Paste))
                emit s->activated();
    }
    void Open(int AID, int AMode)
    {
        // The old card goes first, because the call below is handed the list that card was opened
        // over.
        FCard.reset();
        FCard = OpenAppartCard(AID, AMode, FList);
        ASSERT_NE(FCard, nullptr);
    }
    QStringList Rules, Opened;
    QTemporaryDir Dir;
    client::TDSMessageProc FShown;
    std::function<void(const QString&)> FOpen;
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<TAppartCardFrm> FCard;
};

TEST_F(FilesAndPhotosTest, AFileAttachedFromTheCardsMenuIsStoredWithTheCardAndOpensAsData)
{
    MessageLog messages;
    const QString source = WriteFile(Dir, QStringLiteral("plan.bin"), 700 * 1024);
    // Mode 2 opens the card for editing and mode 1 for viewing; the windows opened from the card
    // take over its mode.
    Open(125, 2);
    ASSERT_NE(FCard->FilesItem, nullptr);
    {
        TWhenModal<T_FilesFrm> add([&](T_FilesFrm& f) {
            EXPECT_EQ(f.Mode(), 2);
            EXPECT_TRUE(f.SaveExitBtn->isVisible()) << "a window of its own closes through its buttons";
            EXPECT_FALSE(f.ChooseBtn->isVisible()) << "nothing is chosen from the card's menu";
            EXPECT_EQ(f.ListView->count(), 0);
            EXPECT_TRUE(f.AddFiles({source}));
            EXPECT_EQ(f.ListView->count(), 1);
            EXPECT_EQ(f.ListView->item(0)->text(), QStringLiteral("plan.bin"));
            f.SaveExitBtnClick();
        });
        // This returns after the watcher's action has closed the files window.
        FCard->FilesItem->trigger();
        ASSERT_TRUE(add.Seen) << "the operations menu opens the files window";
    }
    // Saving in the files window leaves the attachment with the card; the row and the contents
    // reach the database with the card's own save.
    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    const std::string id = Sql("select ID from Files where Key_ID = 125 and Name = 'plan.bin'");
    ASSERT_FALSE(id.empty());
    EXPECT_GT(std::stoi(Sql("select length(Body) from Files where ID = " + id)), 0);
    EXPECT_EQ(Sql("select AddUser_ID from Files where ID = " + id), "1");
    const QString back = Dir.filePath(QStringLiteral("back.bin"));
    // The contents are stored compressed, so comparing the checksum of the file read back with the
    // source covers both packing and unpacking.
    ASSERT_TRUE(client::services::LoadFileFromDB(std::stoi(id), back, true));
    EXPECT_EQ(FileCrc32(back), FileCrc32(source));

    // viewing: the stored file opens as a copy that cannot run, the same copy a second time
    Open(125, 1);
    TWhenModal<T_FilesFrm> view([&](T_FilesFrm& f) {
        EXPECT_FALSE(f.AddBtn->isEnabled());
        EXPECT_FALSE(f.DelBtn->isEnabled());
        ASSERT_EQ(f.ListView->count(), 1);
        EXPECT_TRUE(f.OpenBtn->isEnabled()) << "files open in every mode";
        f.ListView->setCurrentRow(0);
        f.OpenBtnClick();
        // Opened a second time by its ID: both ways must end at the same local copy, which is
        // compared after the window closes.
        f.OpenFileByID(std::stoi(id));
        EXPECT_THROW(f.OpenFileByID(999999), std::exception);
        // nor is a file pasted while viewing added
        PasteFile(f, source);
        EXPECT_EQ(f.ListView->count(), 1);
        f.ExitBtnClick();
    });
    FCard->FilesItem->trigger();
    ASSERT_TRUE(view.Seen);
    // in an edit mode the same paste adds it
    Open(125, 2);
    // The count is carried out of the window and checked afterwards; if the window never appeared
    // it would stay 0 and fail the check.
    int pasted = 0;
    TWhenModal<T_FilesFrm> edit([&](T_FilesFrm& f) {
        // The same file is already attached, and the paste still adds it as a second entry.
        // Leaving through the exit button without saving the card keeps it out of the database.
        PasteFile(f, source);
        pasted = f.ListView->count();
        f.ExitBtnClick();
    });
    FCard->FilesItem->trigger();
    EXPECT_EQ(pasted, 2);
    // Both openings come from the viewing window, since pasting opens nothing. The copy has the
    // source's contents but no right to execute.
    ASSERT_EQ(Opened.size(), 2);
    EXPECT_EQ(Opened[0], Opened[1]);
    EXPECT_EQ(FileCrc32(Opened[0]), FileCrc32(source));
    EXPECT_FALSE(QFileInfo(Opened[0]).isExecutable());
}

TEST_F(FilesAndPhotosTest, AnOpenedFileChangedInItsProgramIsStoredAgainWithTheCard)
{
    MessageLog messages;
    // the demo's extract of the register of object 121
    Open(121, 2);
    TWhenModal<T_FilesFrm> edit([&](T_FilesFrm& f) {
        ASSERT_EQ(f.ListView->count(), 1);
        f.ListView->setCurrentRow(0);
        f.OpenBtnClick();
        ASSERT_EQ(Opened.size(), 1);
        QFile copy(Opened[0]);
        // Overwriting the local copy stands for the user's editing and saving it in the program it
        // was opened with.
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copy.write("исправленная выписка");
        copy.close();
        f.SaveExitBtnClick();
    });
    FCard->FilesItem->trigger();
    ASSERT_TRUE(edit.Seen);
    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    const QString back = Dir.filePath(QStringLiteral("extract.txt"));
    // The same row, ID 2, must hold the new text: a changed file is written back to its own row
    // and not attached as a new one.
    ASSERT_TRUE(client::services::LoadFileFromDB(2, back, true));
    QFile f(back);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("исправленная выписка"));
}

TEST_F(FilesAndPhotosTest, AFileOverTheLimitIsSkippedAndARowWithoutAFileIsRefused)
{
    MessageLog messages;
    // The constant is stored negative, yet the window has to come up with a limit of 500 KB: the
    // sign does not count towards the size.
    SetConst("MaxFileSize", "-500");
    const QString big = WriteFile(Dir, QStringLiteral("big.bin"), 501 * 1024);
    // The largest size that still fits: 513023 bytes round down to 500 KB.
    const QString fits = WriteFile(Dir, QStringLiteral("fits.bin"), 500 * 1024 + 1023);
    Open(125, 2);
    TWhenModal<T_FilesFrm> add([&](T_FilesFrm& f) {
        EXPECT_EQ(f.MaxFileSize, 500);
        // False tells that a file was refused, although the other one was added. Photos differ:
        // there one refusal keeps out the whole batch.
        EXPECT_FALSE(f.AddFiles({big, fits}));
        ASSERT_EQ(f.ListView->count(), 1);
        EXPECT_EQ(f.ListView->item(0)->text(), QStringLiteral("fits.bin"));
        // a row of no file is no attachment
        db::TDataSet* rows = f.CDS_;
        rows->Append();
        rows->FieldByName(QStringLiteral("ID")).SetAsInteger(990051);
        rows->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(125);
        rows->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("пусто.txt"));
        // The row has a name and no file, so posting it must raise. The rule's text goes through
        // the message hook into Rules, where it is looked for after the window closes.
        EXPECT_ANY_THROW(rows->Post());
        // The refused row is still being inserted; cancelling drops it, so that the window can
        // close without it.
        rows->Cancel();
        f.ExitBtnClick();
    });
    FCard->FilesItem->trigger();
    ASSERT_TRUE(add.Seen);
    EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Размер файла \"big.bin\" превышает максимально допустимый!\rПревышение "
                                                       "на 1 КБ.\rМаксимально допустимый размер: 500 КБ.")))
        << messages.Texts.join('/').toStdString();
    EXPECT_TRUE(Rules.contains(QStringLiteral("Обязательно должен быть указан файл!"))) << Rules.join('/').toStdString();
    // cancelled: the card has nothing to save of them
    EXPECT_TRUE(FCard->Save());
    // This covers fits.bin as well: it was accepted into the window, but leaving without saving
    // discards it.
    EXPECT_EQ(Sql("select count(*) from Files where Key_ID = 125"), "0");
}

TEST_F(FilesAndPhotosTest, PhotosAddedTwiceAreNamedApartStoredAsTheyWereAndShownFromTheDatabase)
{
    MessageLog messages;
    QImage image(64, 48, QImage::Format_RGB32);
    // A real picture is needed here, because the window has to decode it to show it. The random
    // bytes of big.png are no picture, and they do not have to be, since the size check refuses
    // them.
    image.fill(Qt::darkGreen);
    const QString plan = Dir.filePath(QStringLiteral("plan.JPG"));
    ASSERT_TRUE(image.save(plan, "JPG"));
    const QString big = WriteFile(Dir, QStringLiteral("big.png"), 3 * 1024);
    Open(125, 2);
    {
        TWhenModal<T_PictFrm> add([&](T_PictFrm& f) {
            EXPECT_EQ(f.Mode(), 2);
            f.MaxPhotoSize = 2;
            EXPECT_EQ(f.AddPicts({plan, big, plan}), 0) << "one too large: none of them";
            // Zero lifts the limit, so that the same photo can then be added twice.
            f.MaxPhotoSize = 0;
            EXPECT_EQ(f.AddPicts({plan}), 1);
            EXPECT_EQ(f.AddPicts({plan}), 1);
            db::TDataSet* rows = f.CDS_;
            ASSERT_EQ(rows->RecordCount(), 2);
            // The dataset stands on the photo added last, which was numbered because the first one
            // holds "plan". The extension is kept in lower case although the file is plan.JPG.
            EXPECT_EQ(rows->FieldByName(QStringLiteral("FileName")).AsString(), QStringLiteral("plan (1)"));
            EXPECT_EQ(rows->FieldByName(QStringLiteral("FileExt")).AsString(), QStringLiteral(".jpg"));
            EXPECT_FALSE(f.DBImage->pixmap().isNull()) << "a new photo shows from its file";
            f.SaveExitBtnClick();
        });
        FCard->PictBtn->click();
        ASSERT_TRUE(add.Seen) << "the card's photo button opens the photos";
    }
    EXPECT_TRUE(std::any_of(messages.Texts.begin(), messages.Texts.end(), [](const QString& t) {
        return t.startsWith(QStringLiteral("Размер файла \"big.png\" превышает максимально допустимый!\r\n"));
    })) << messages.Texts.join('/').toStdString();
    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(
        Sql("select string_agg(FileName || FileExt, ',' order by ID) from Pict where Key_ID = 125"), "plan.jpg,plan (1).jpg");
    // A stored length equal to the file's size shows that photos are not compressed, unlike
    // attached files.
    EXPECT_EQ(Sql("select min(length(Pict)) from Pict where Key_ID = 125"), std::to_string(QFileInfo(plan).size()));

    // viewing: the list comes without pictures, the one shown is read from the database
    Open(125, 1);
    QTemporaryDir out;
    TWhenModal<T_PictFrm> view([&](T_PictFrm& f) {
        EXPECT_FALSE(f.AddBtn->isEnabled());
        EXPECT_FALSE(f.EditBtn->isEnabled());
        EXPECT_TRUE(f.UnLoadBtn->isEnabled());
        EXPECT_TRUE(f.BtnPrint->isEnabled());
        ASSERT_EQ(f.CDS_->RecordCount(), 2);
        // Adding while viewing yields 0 and leaves the rows alone, even when called directly and
        // not through the disabled button.
        EXPECT_EQ(f.AddPicts({plan}), 0);
        f.CDS_->First();
        f.ShowPicture();
        EXPECT_FALSE(f.DBImage->pixmap().isNull());
        // Writes plan.jpg and "plan (1).jpg". Exporting the current photo again finds both names
        // taken, which is why the next copy becomes "plan (2).jpg".
        const QStringList all = f.UnLoadPicts(T_PictFrm::wAll, out.path());
        EXPECT_EQ(all.size(), 2);
        // the same photo twice into one folder: the second copy takes the first free number
        EXPECT_EQ(QFileInfo(f.UnLoadPicts(T_PictFrm::wCurrent, out.path()).value(0)).fileName(), QStringLiteral("plan (2).jpg"));
        EXPECT_EQ(FileCrc32(out.filePath(QStringLiteral("plan.jpg"))), FileCrc32(plan));
        // The rows to print carry their pictures, including the second one, which is not the photo
        // on show, although the list itself comes without them.
        const auto printed = f.PrintRows(false);
        ASSERT_EQ(printed.size(), 2u);
        EXPECT_EQ(printed[1].FileName, QStringLiteral("plan (1).jpg"));
        EXPECT_FALSE(printed[1].Picture.isNull());
        f.ExitBtnClick();
    });
    FCard->PictBtn->click();
    ASSERT_TRUE(view.Seen);
}

TEST_F(FilesAndPhotosTest, ADocumentsFileIsChosenInTheFilesWindowAndStoredWithTheCard)
{
    MessageLog messages;
    const QString scan = WriteFile(Dir, QStringLiteral("scan.pdf"), 40 * 1024, 7);
    Open(125, 2);
    FCard->PageControl->setCurrentWidget(FCard->DocsTab);
    // Lets the events queued by the tab change run before the documents frame is looked up.
    QApplication::processEvents();
    auto* docs = ui::ChildOf<client::details::T_DocFrm>(*FCard);
    ASSERT_NE(docs, nullptr);
    EXPECT_TRUE(docs->FileBtn->isVisibleTo(docs)) << "a card's documents reach its files";
    // The file button works on the current document, so the row is located first; its ID is kept
    // for the check against the database.
    ASSERT_TRUE(docs->CDS_->Locate(QStringLiteral("NDoc"), Variant(QStringLiteral("125-б"))));
    const int doc = docs->CDS_->FieldByName(QStringLiteral("ID")).AsInteger();
    TWhenModal<T_FilesFrm> choose([&](T_FilesFrm& f) {
        EXPECT_TRUE(f.ChooseBtn->isVisible());
        EXPECT_TRUE(f.AddFiles({scan}));
        // A newly added file is last in the list, and the choice takes the current entry, so this
        // selects the right one even if the card had files already.
        f.ListView->setCurrentRow(f.ListView->count() - 1);
        f.ChooseBtnClick();
    });
    docs->FileBtnClick(); // no file yet: the files window chooses one
    ASSERT_TRUE(choose.Seen);
    // The choice sets the link in the document's row at once, before the card is saved.
    EXPECT_NE(docs->CDS_->FieldByName(QStringLiteral("Files_ID")).AsInteger(), 0);
    ASSERT_TRUE(FCard->Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // The join yields a row only if the document points at a stored file, so one query checks the
    // link, the name and that the contents arrived.
    EXPECT_EQ(Sql("select f.Name || ':' || (length(f.Body) > 0)::text from Docs d join Files f on f.ID = d.Files_ID where d.ID = "
                  + std::to_string(doc)),
        "scan.pdf:true");
}
