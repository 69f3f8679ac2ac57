/*
 * Stores files through SaveFilesToDB, reads them back with LoadFileFromDB and exports pictures
 * with ExportObjPhotosForInvestmentMap, then compares the tables, the disk and the client rows.
 * Every test first inserts its table rows by SQL. The storing tests then build client rows with
 * the same IDs whose LocalPath names a file in FDir, and call the save. The last argument of save
 * and load is true where the test works on Files and false where it works on Pict. Checks on the
 * tables go through a fresh connection, so they see what was really committed.
 */
#include "client/services/data/DBFiles.h"
#include "ServicesFixture.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class DBFilesTest : public ServicesFixture {
protected:
    // The QFile destructor closes and flushes the file on return, so the whole content is on disk
    // before the code under test opens the path. A failed open is recorded but the path is still
    // returned.
    QString Local(const QString& AName, const QByteArray& ABytes)
    {
        const QString path = FDir.filePath(AName);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ABytes);
        return path;
    }
    // Seeding with the size makes the bytes repeatable from run to run. Random bytes hardly
    // compress, so a compressed body stays about as long as its input and still reaches the chunk
    // borders.
    static QByteArray Random(int ASize)
    {
        QByteArray b(ASize, Qt::Uninitialized);
        QRandomGenerator gen(ASize);
        for (char& c : b)
            c = static_cast<char>(gen.bounded(256));
        return b;
    }
    // A file that cannot be opened gives the same empty array as an empty file, so a comparison
    // proves that the file exists only when the expected bytes are not empty.
    static QByteArray Read(const QString& APath)
    {
        QFile f(APath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The card's rows of attached files, as the client keeps them before the bodies are stored.
    void FileRows(TOrmelClientDataSet& ADataSet, const char* ANameField)
    {
        // AppendRecord takes its values by position, so this order (ID, name, path, temporary
        // flag) is the one every row in the tests has to follow.
        ADataSet.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        // The name column differs by table: the tests on Files pass "Name", the one on Pict passes
        // "FileName".
        ADataSet.AddField(QString::fromLatin1(ANameField), TFieldType::ftString, 256);
        ADataSet.AddField(QStringLiteral("LocalPath"), TFieldType::ftString, 1024);
        ADataSet.AddField(QStringLiteral("LocalPathIsTemp"), TFieldType::ftBoolean);
        ADataSet.CreateDataSet();
    }
    void DbRows(const std::string& ASQL)
    {
        // No transaction is opened, so PostgreSQL commits the statement by itself and other
        // connections see the rows at once.
        PgConn c = Db();
        PgExec(c.get(), ASQL);
    }
};

TEST_F(DBFilesTest, DocumentsComeBackIdenticalAcrossChunkBorders)
{
    DbRows("insert into Files (ID, Name) values (801, 'a.bin'), (802, 'b.bin'), (803, 'c.bin')");
    // One byte, exactly one chunk, and one byte more than a chunk: the last size leaves a
    // remainder of a single byte. The sizes count bytes before compression.
    const int sizes[] = {1, kFileChunkSize, kFileChunkSize + 1};
    TOrmelClientDataSet rows;
    FileRows(rows, "Name");
    for (int i = 0; i < 3; ++i)
        rows.AppendRecord({Variant(int32_t(801 + i)), Variant(QStringLiteral("f%1.bin").arg(i)),
            Variant(Local(QStringLiteral("f%1.bin").arg(i), Random(sizes[i]))), Variant(false)});
    // Makes the appended rows the baseline. The zero ChangeCount after the save then shows that
    // clearing LocalPath left no pending change.
    rows.MergeChangeLog();
    SaveFilesToDB(&rows, true);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
    for (rows.First(); !rows.Eof(); rows.Next())
        EXPECT_TRUE(rows.FieldByName(QStringLiteral("LocalPath")).IsNull());
    EXPECT_EQ(rows.ChangeCount(), 0);
    PgConn c = Db();
    // 78 da is the header of a zlib stream at the highest compression level, so the document is
    // held compressed, with nothing in front of the stream. SQL substring counts from 1.
    EXPECT_EQ(PgValue(c.get(), "select encode(substring(Body from 1 for 2), 'hex') from Files where ID = 803"), "78da");
    for (int i = 0; i < 3; ++i) {
        const QString back = FDir.filePath(QStringLiteral("back%1.bin").arg(i));
        ASSERT_TRUE(LoadFileFromDB(801 + i, back, true));
        // The local originals can still be read here because their rows say LocalPathIsTemp =
        // false; a temporary file would be gone after the save.
        EXPECT_EQ(Read(back), Read(FDir.filePath(QStringLiteral("f%1.bin").arg(i)))) << sizes[i];
        EXPECT_FALSE(QFile::exists(back + QStringLiteral(".tmp")));
    }
}

TEST_F(DBFilesTest, PicturesAreStoredByteForByte)
{
    DbRows("insert into Pict (ID, Key_ID, FileName, FileExt) values (811, 1, 'p.jpg', '.jpg')");
    // Two whole chunks and a rest of 17 bytes, so both a full and a partial chunk are passed
    // through.
    const QByteArray body = Random(kFileChunkSize * 2 + 17);
    TOrmelClientDataSet rows;
    FileRows(rows, "FileName");
    const QString temp = Local(QStringLiteral("p.jpg"), body);
    rows.AppendRecord({Variant(int32_t(811)), Variant(QStringLiteral("p.jpg")), Variant(temp), Variant(true)});
    SaveFilesToDB(&rows, false);
    EXPECT_FALSE(QFile::exists(temp)); // a temporary copy goes once stored
    PgConn c = Db();
    // The stored length equals the file's own length: unlike a document, a picture gets neither
    // compression nor a header.
    EXPECT_EQ(PgValue(c.get(), "select length(Pict) from Pict where ID = 811"), std::to_string(body.size()));
    const QString back = FDir.filePath(QStringLiteral("back.jpg"));
    ASSERT_TRUE(LoadFileFromDB(811, back, false));
    EXPECT_EQ(Read(back), body);
}

TEST_F(DBFilesTest, AFailedRowLeavesCardAndTableTheOthersAreStored)
{
    // 822 is left out on purpose. The client rows below run from 821 to 823, so the middle one has
    // no table row to be stored in.
    DbRows("insert into Files (ID, Name) values (821, 'one.txt'), (823, 'three.txt')");
    TOrmelClientDataSet rows;
    FileRows(rows, "Name");
    for (int i : {1, 2, 3})
        rows.AppendRecord({Variant(int32_t(820 + i)), Variant(QStringLiteral("n%1.txt").arg(i)),
            Variant(Local(QStringLiteral("n%1.txt").arg(i), QByteArray("text ") + QByteArray::number(i))), Variant(false)});
    rows.MergeChangeLog();
    SaveFilesToDB(&rows, true);
    ASSERT_EQ(Errors.size(), 1);
    // The name shown is the client row's n2.txt. Only the start and the end of the text are
    // compared, as the reason between the brackets may vary.
    EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("Ошибка во время сохранения файла \"n2.txt\" (")));
    EXPECT_TRUE(Errors[0].endsWith(QStringLiteral(").\rФайл будет удален из карточки. Необходимо прикрепить файл повторно!")));
    // The failed row leaves the dataset itself, and the zero ChangeCount below shows that its
    // removal is not kept as a pending delete.
    EXPECT_EQ(rows.RecordCount(), 2);
    EXPECT_FALSE(rows.Locate(QStringLiteral("ID"), Variant(int32_t(822))));
    EXPECT_EQ(rows.ChangeCount(), 0);
    PgConn c = Db();
    EXPECT_EQ(PgValue(c.get(), "select count(*) from Files where ID in (821, 823) and Body is not null"), "2");
}

TEST_F(DBFilesTest, MissingLocalFileEndsTheRunLaterRowsKeepTheirPath)
{
    DbRows("insert into Files (ID, Name) values (831, 'a'), (832, 'b'), (833, 'c')");
    TOrmelClientDataSet rows;
    FileRows(rows, "Name");
    rows.AppendRecord(
        {Variant(int32_t(831)), Variant(QStringLiteral("a")), Variant(Local(QStringLiteral("a"), "a")), Variant(false)});
    rows.AppendRecord(
        {Variant(int32_t(832)), Variant(QStringLiteral("b")), Variant(FDir.filePath(QStringLiteral("gone"))), Variant(false)});
    rows.AppendRecord(
        {Variant(int32_t(833)), Variant(QStringLiteral("c")), Variant(Local(QStringLiteral("c"), "c")), Variant(false)});
    // The rows are taken from the last to the first: 833 is stored, 832 throws because its file
    // was never created, and 831 is not reached, so it keeps its path.
    try {
        SaveFilesToDB(&rows, true);
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Сохраняемый файл не существует!"));
    }
    ASSERT_TRUE(rows.Locate(QStringLiteral("ID"), Variant(int32_t(833))));
    EXPECT_TRUE(rows.FieldByName(QStringLiteral("LocalPath")).IsNull()); // stored first: the last row
    ASSERT_TRUE(rows.Locate(QStringLiteral("ID"), Variant(int32_t(831))));
    EXPECT_FALSE(rows.FieldByName(QStringLiteral("LocalPath")).IsNull());
}

TEST_F(DBFilesTest, PhotoExportWritesOnlyInsideItsFolder)
{
    // The doubled backslash reaches PostgreSQL as \x0102, its hex notation for the two bytes 01
    // and 02.
    DbRows("insert into Pict (ID, Key_ID, FileName, FileExt, Pict) values (841, 1, 'x.jpg', '.jpg', '\\x0102'::bytea)");
    const QString xmlDir = FDir.filePath(QStringLiteral("export/sub"));
    // Only the folder of the XML is made here; ObjPhotoToInvestmentMap below it has to come from
    // the export.
    QDir().mkpath(xmlDir);
    const QString xml = xmlDir + QStringLiteral("/map.xml");
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // All three entries name the same existing picture, so only the file name decides whether one
    // is written: a plain name, one climbing with a slash and one climbing with backslashes.
    f.write("<Objects><Obj><Photos><P ID=\"841\" FileName=\"ObjPhoto_1.jpg\"/><P ID=\"841\" FileName=\"../x.jpg\"/>"
            "<P ID=\"841\" FileName=\"..\\\\y.jpg\"/></Photos></Obj></Objects>");
    // Closing flushes the XML, which the export opens by its path.
    f.close();
    ExportObjPhotosForInvestmentMap(xml);
    EXPECT_EQ(Read(xmlDir + QStringLiteral("/ObjPhotoToInvestmentMap/ObjPhoto_1.jpg")), QByteArray("\x01\x02", 2));
    // Seen from the photo folder, ../x.jpg would land here. The next check shows that the name is
    // not cut down to x.jpg and written inside either.
    EXPECT_FALSE(QFile::exists(xmlDir + QStringLiteral("/x.jpg")));
    EXPECT_FALSE(QFile::exists(xmlDir + QStringLiteral("/ObjPhotoToInvestmentMap/x.jpg")));
    // A count of one also rules out the backslash entry under whatever name it might have been
    // given.
    EXPECT_EQ(QDir(xmlDir + QStringLiteral("/ObjPhotoToInvestmentMap")).entryList(QDir::Files).size(), 1);
}
