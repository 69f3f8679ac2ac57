// An attached file's contents over a real ormhost on the demo database: stored in pieces through the server
// after its row was saved, read back whole, and the pieces the server refuses.
#include "MainWindowFixture.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DBFiles.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/WorkingCopies.h"
#include "core/OrmelError.h"
#include "shared/CrcUnit.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;

class FileBodyTest : public MainWindowBaseTest { };

TEST_F(FileBodyTest, AFileOfSeveralPiecesIsStoredCompressedAndReadBackTheSame)
{
    MessageLog messages;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 700 KB that do not compress to one piece
    QByteArray bytes(700 * 1024, '\0');
    // The fixed seed gives the same bytes on each run, and random bytes hardly shrink, so the
    // stored body stays longer than one piece.
    QRandomGenerator gen(50);
    // Four bytes are copied at a time; 716800 divides by four, so the last copy ends exactly at
    // the end of the buffer.
    for (qsizetype i = 0; i < bytes.size(); i += 4) {
        const quint32 v = gen.generate();
        memcpy(bytes.data() + i, &v, 4);
    }
    const QString source = dir.filePath(QStringLiteral("plan.bin"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    auto files = std::make_unique<client::TOrmelClientDataSet>();
    ASSERT_TRUE(client::services::CloneClientDataSet(
        2, &client::services::Services().DataSets().ClientDataSet(QStringLiteral("FilesCDS_")), files.get(), true, false));
    client::services::OpenDataSetWithParam(files.get(), Variant(int32_t(125)), QStringLiteral("Key_ID"), true);
    files->Append();
    files->FieldByName(QStringLiteral("ID")).SetAsInteger(990050);
    files->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(125);
    files->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("plan.bin"));
    files->FieldByName(QStringLiteral("LocalPath")).SetAsString(source);
    files->Post();
    // The row has to be in the database before its contents are sent: the pieces are written into
    // an existing row, and an ID without one is refused, as the calls at the end show.
    ASSERT_TRUE(client::services::ApplyCDS(files.get(), 125)) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    client::services::SaveFilesToDB(files.get(), true);
    EXPECT_EQ(messages.Texts, QStringList());
    const std::string stored = Sql("select length(Body) from Files where ID = 990050");
    // A piece holds at most 131072 bytes, so about 700 KB of incompressible data takes six of
    // them.
    EXPECT_GT(std::stoi(stored), 131072) << "more than one piece";
    // A zlib stream with the usual 32 KB window begins with the byte 0x78.
    EXPECT_EQ(Sql("select substring(encode(Body, 'hex') from 1 for 2) from Files where ID = 990050"), "78") << "one zlib stream";

    const QString back = dir.filePath(QStringLiteral("back.bin"));
    ASSERT_TRUE(client::services::LoadFileFromDB(990050, back, true));
    EXPECT_EQ(FileCrc32(back), Crc32(bytes));

    // a piece out of order or too large, and a row that is not there, are refused
    auto call = [](int32_t AOffset, const QByteArray& APiece, int32_t AID = 990050) {
        // The first argument is the kind, from which the server takes the table. The ID defaults
        // to the stored file, so a call names another only to miss the row.
        return client::services::Services().AppServer().Call(
            QStringLiteral("WriteFileBody"), int32_t(1), AID, AOffset, Variant(APiece));
    };
    EXPECT_THROW(call(5, QByteArray("x")), std::exception);
    // One byte over the largest piece; offset 0 is in order, so the size alone is at fault.
    EXPECT_THROW(call(0, QByteArray(131073, 'x')), std::exception);
    EXPECT_THROW(call(0, QByteArray("x"), 990099), std::exception);
    EXPECT_THROW(client::services::Services().AppServer().Call(
                     QStringLiteral("ReadFileBody"), int32_t(3), int32_t(990050), int32_t(0), int32_t(10)),
        std::exception)
        << "the table comes from the kind, no other";
    // The refused writes must leave the stored body as it was, including the two sent at offset 0.
    EXPECT_EQ(Sql("select length(Body) from Files where ID = 990050"), stored);
}
