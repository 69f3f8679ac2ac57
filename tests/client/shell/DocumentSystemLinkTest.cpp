// The tie of a document row to the outside document-exchange program: the packed record byte for byte,
// the request of a row, a counterpart on the local socket that answers (or answers with a wrong block),
// no counterpart at all, and the reply written into a documents row only where the rules allow.
#include "client/details/documents/DocumentSystemLink.h"
#include "DocumentExchangePeer.h"
#include "db/ClientDataSet.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::client::details;
using ormel::test::Counterpart;

namespace {

// QByteArray::at returns a char, which may be signed: without the cast 0xC2 could read as -62 and
// no longer equal the expected 194.
quint8 Byte(const QByteArray& AB, int AOffset)
{
    return static_cast<quint8>(AB.at(AOffset));
}

TEST(DocumentSystemRecord, TheFieldsSitAtTheirOffsets)
{
    TkprDocInfo info;
    info.Handle = 0x01020304;
    info.ID = QStringLiteral("{A1}");
    info.Choose = true;
    info.kprSpDocKind_Name = QStringLiteral("Вид");
    info.SpDocType_ID = 7;
    info.SpDocIst_ID = -2;
    // Two letters, so that the UTF-16 layout can be followed: Ё (U+0401) is read as 0x0401 at 556,
    // ж takes 558, and the zero at 560 ends the text.
    info.Content = QStringLiteral("Ёж");
    info.DocNum = QStringLiteral("12-р");
    info.DocDat = DateToOle(QDate(2024, 3, 1));
    const QByteArray b = PackDocInfo(info);
    ASSERT_EQ(b.size(), 2587);
    EXPECT_EQ(qFromLittleEndian<quint32>(b.constData()), 0x01020304u);
    // Short strings carry a length byte before the text: 4 stands at offset 4 and "{A1}" follows
    // from 5. The kind's name is laid out the same way, with its length 3 at 83 and its first
    // letter at 84.
    EXPECT_EQ(Byte(b, 4), 4);
    EXPECT_EQ(b.mid(5, 4), QByteArray("{A1}"));
    EXPECT_EQ(Byte(b, 43), 1);
    EXPECT_EQ(Byte(b, 83), 3);
    EXPECT_EQ(Byte(b, 84), 0xC2) << "В in the ANSI code page";
    EXPECT_EQ(qFromLittleEndian<qint32>(b.constData() + 548), 7);
    EXPECT_EQ(qFromLittleEndian<qint32>(b.constData() + 552), -2);
    EXPECT_EQ(qFromLittleEndian<quint16>(b.constData() + 556), 0x0401) << "the summary is UTF-16";
    EXPECT_EQ(qFromLittleEndian<quint16>(b.constData() + 560), 0);
    // The number's length byte is at 2558 and its four characters take 2559 to 2562, so "р" is the
    // last of them. Twenty characters fit before the date at 2579, whose eight bytes end the
    // record at 2587.
    EXPECT_EQ(Byte(b, 2558), 4);
    EXPECT_EQ(Byte(b, 2562), 0xF0) << "р";
    EXPECT_DOUBLE_EQ(qFromLittleEndian<double>(b.constData() + 2579), 45352.0);

    // Unpacking the same block has to give back what was packed, which also shows that the text
    // after a short string's length is not taken into the value.
    TkprDocInfo back;
    QString error;
    ASSERT_TRUE(UnpackDocInfo(b, back, error)) << error.toStdString();
    EXPECT_EQ(back.ID, info.ID);
    EXPECT_EQ(back.kprSpDocKind_Name, info.kprSpDocKind_Name);
    EXPECT_EQ(back.Content, info.Content);
    EXPECT_EQ(back.DocNum, info.DocNum);
    EXPECT_EQ(OleToDate(back.DocDat), QDate(2024, 3, 1));
    EXPECT_EQ(back.SpDocIst_ID, -2);
}

TEST(DocumentSystemRecord, ABlockOfAnyOtherSizeIsRefused)
{
    TkprDocInfo info;
    QString error;
    // An empty block and sizes one byte to either side of 2587: the size has to match exactly, so
    // a longer block is refused as well and not cut.
    for (int size : {0, 2586, 2588})
        EXPECT_FALSE(UnpackDocInfo(QByteArray(size, '\0'), info, error)) << size;
}

TEST(DocumentSystemRecord, TheRequestCutsTheNumberAndSendsAnEmptyDateAsTheFirstDayOf1900)
{
    // The 25 digits are cut to the 20 the record has room for. A null QDate becomes 2.0, because
    // day zero of an OLE date is 30 December 1899 and 1 January 1900 is two days later.
    const TkprDocInfo r = DocInfoRequest(5, false, QStringLiteral("1234567890123456789012345"), QDate());
    EXPECT_EQ(r.DocNum, QStringLiteral("12345678901234567890"));
    EXPECT_DOUBLE_EQ(r.DocDat, 2.0);
    EXPECT_EQ(OleToDate(r.DocDat), QDate(1900, 1, 1));
    EXPECT_FALSE(OleDateGiven(r.DocDat)) << "1900 counts as no date";
    // The value 0.7 is a time of day on day zero, so it carries no date; the first day of 1901 is
    // already accepted as one.
    EXPECT_FALSE(OleDateGiven(0.7)) << "no day part";
    EXPECT_TRUE(OleDateGiven(DateToOle(QDate(1901, 1, 1))));
    // The 39 bytes from offset 4 are the ID's length byte and its 38 characters. All of them must
    // be zero, so neither a length nor leftover text goes out for an empty ID.
    EXPECT_TRUE(PackDocInfo(r).mid(4, 39).count('\0') == 39) << "the ID is empty";
}

TEST(DocumentSystemLinks, WithoutTheProgramTheUserIsToldToStartIt)
{
    TLocalDocumentExchange link(QStringLiteral("ormel-test-no-such-exchange"), 300);
    TkprDocInfo info = DocInfoRequest(1, true, QStringLiteral("1"), QDate());
    QString error;
    EXPECT_FALSE(link.Request(info, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Система документооборота не запущена!"))) << error.toStdString();
    for (int code : {2, 3, 4, 100}) {
        auto other = CreateDocumentSystemLink(code);
        EXPECT_FALSE(other->Request(info, error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(TUnavailableDocumentSystem::Text(4), QStringLiteral("Библиотека для взаимодействия с VADAZ не найдена!"));
}

TEST(DocumentSystemLinks, TheCounterpartsReplyComesBackAndAWrongBlockIsRefused)
{
    TkprDocInfo reply;
    reply.ID = QStringLiteral("{5D1E6C0E-0000-4000-8000-000000000001}");
    reply.Choose = true;
    reply.DocNum = QStringLiteral("77/1");
    reply.Content = QStringLiteral("Письмо о продлении договора");
    // The process ID keeps two test runs on one machine from listening on the same socket name.
    const QString name = QStringLiteral("ormel-test-exchange-%1").arg(QCoreApplication::applicationPid());
    {
        Counterpart peer(name, 100, PackDocInfo(reply));
        // Begin returns once the thread listens or has given up. Without that wait the request
        // could go out before there is a server to connect to.
        peer.Begin();
        TLocalDocumentExchange link(name, 3000);
        TkprDocInfo info = DocInfoRequest(9, true, QStringLiteral("77/1"), QDate(2024, 5, 6));
        QString error;
        ASSERT_TRUE(link.Request(info, error)) << error.toStdString();
        // Received is filled on the peer's thread without a lock, so the thread has to end before
        // the bytes are looked at.
        peer.wait();
        EXPECT_EQ(info.ID, reply.ID);
        EXPECT_EQ(info.Content, reply.Content);
        // The request is framed like the reply: four bytes of code, four bytes of size, then the
        // packed record, 2595 bytes in all.
        ASSERT_EQ(peer.Received.size(), 8 + 2587);
        EXPECT_EQ(qFromLittleEndian<quint32>(peer.Received.constData()), 100u) << "the record's code";
        EXPECT_EQ(qFromLittleEndian<quint32>(peer.Received.constData() + 4), 2587u);
    }
    // Each pair breaks one rule: a good block under code 101, then the right code 100 with a block
    // of 100 bytes. Either way the request fails and the caller's ID stays empty.
    for (const auto& [code, block] :
        {std::pair {quint32(101), PackDocInfo(reply)}, std::pair {quint32(100), QByteArray(100, 'x')}}) {
        Counterpart peer(name, code, block);
        peer.Begin();
        TLocalDocumentExchange link(name, 3000);
        TkprDocInfo info = DocInfoRequest(9, true, QString(), QDate());
        QString error;
        EXPECT_FALSE(link.Request(info, error)) << code;
        EXPECT_TRUE(info.ID.isEmpty());
        // The peer is destroyed at the end of this pass, and a QThread must not be destroyed while
        // it still runs.
        peer.wait();
    }
}

class DocsRow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The columns a reply can fill. The row below has a number and a type of its own and
        // leaves the others null, so one row shows both what is kept and what is filled in.
        Docs.FieldDefs().Add(QStringLiteral("QADE_ID"), TFieldType::ftString, 38);
        Docs.FieldDefs().Add(QStringLiteral("NDoc"), TFieldType::ftString, 256);
        Docs.FieldDefs().Add(QStringLiteral("DDoc"), TFieldType::ftDateTime);
        Docs.FieldDefs().Add(QStringLiteral("SpDocType_ID"), TFieldType::ftInteger);
        Docs.FieldDefs().Add(QStringLiteral("SpDocIst_ID"), TFieldType::ftInteger);
        Docs.FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 1024);
        Docs.CreateDataSet();
        Docs.Append();
        Docs.FieldByName(QStringLiteral("NDoc")).SetAsString(QStringLiteral("12-р"));
        Docs.FieldByName(QStringLiteral("SpDocType_ID")).SetAsInteger(3);
        Docs.Post();
        // The reply's number and type differ from the row's (99 against 12-р, 5 against 3), so an
        // overwritten field would show.
        Reply.ID = QStringLiteral("{NEW}");
        Reply.Choose = true;
        Reply.DocNum = QStringLiteral("99");
        Reply.DocDat = DateToOle(QDate(2024, 2, 1));
        Reply.SpDocType_ID = 5;
        Reply.SpDocIst_ID = 4;
        Reply.Content = QStringLiteral("Распоряжение");
    }
    db::TClientDataSet Docs;
    TkprDocInfo Reply;
};

TEST_F(DocsRow, TheReplyFillsOnlyWhatTheRowLacksAndAlwaysTheKey)
{
    QString error;
    // Mode 2 is editing. The empty function stands where the question whether a field may be
    // written goes; without one, no field is held back.
    ASSERT_TRUE(ApplyQADEDocument(Docs, Reply, 2, {}, error));
    EXPECT_EQ(Docs.FieldByName(QStringLiteral("QADE_ID")).AsString(), QStringLiteral("{NEW}"));
    EXPECT_EQ(Docs.FieldByName(QStringLiteral("NDoc")).AsString(), QStringLiteral("12-р")) << "its own number stays";
    EXPECT_EQ(Docs.FieldByName(QStringLiteral("SpDocType_ID")).AsInteger(), 3);
    EXPECT_EQ(Docs.FieldByName(QStringLiteral("SpDocIst_ID")).AsInteger(), 4);
    EXPECT_EQ(Docs.FieldByName(QStringLiteral("DDoc")).AsDateTime().ToQDate(), QDate(2024, 2, 1));
    EXPECT_EQ(Docs.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Распоряжение"));
}

TEST_F(DocsRow, NothingIsWrittenInViewOrWithoutChoiceAndAReadOnlyEditorKeepsItsField)
{
    QString error;
    struct Case {
        int Mode;
        bool Choose;
    };
    // Viewing (1) and mode 7 write nothing even with a document chosen, and editing writes nothing
    // without a choice. The call still returns true, since having nothing to write is no error.
    for (const Case c : {Case {1, true}, Case {7, true}, Case {2, false}}) {
        Reply.Choose = c.Choose;
        ASSERT_TRUE(ApplyQADEDocument(Docs, Reply, c.Mode, {}, error));
        EXPECT_TRUE(Docs.FieldByName(QStringLiteral("QADE_ID")).IsNull()) << c.Mode;
    }
    Reply.Choose = true;
    // The function answers false for Name, as a read-only editor would. That field stays null
    // although the row lacks it and the reply has it, while the key is still written.
    ASSERT_TRUE(ApplyQADEDocument(
        Docs, Reply, 2, [](const QString& AField) { return AField != QLatin1String("Name"); }, error));
    EXPECT_TRUE(Docs.FieldByName(QStringLiteral("Name")).IsNull());
    EXPECT_EQ(Docs.FieldByName(QStringLiteral("QADE_ID")).AsString(), QStringLiteral("{NEW}"));
}

} // namespace
