/*
 * Exchanges one fixed-size document record with another program over a local socket and merges the
 * answer into a document row. The request, built from a row's number and date, is packed into a
 * byte block and sent behind an eight-byte header; the reply's code and size are checked before it
 * is unpacked over the same record. Failures of a request or of writing the row come back as false
 * with a text for the user. The factory returns either the socket link or one that refuses every
 * request, so callers treat both alike. The final merge replaces the row's outside key but fills
 * the other fields only where they are blank.
 */
#include "client/details/documents/DocumentSystemLink.h"

#include "db/DataSet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QtEndian>
#include <cmath>
#include <cstring>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace ormel::client::details {

namespace {

// Offsets and maxima of the record.
constexpr int oHandle = 0, oID = 4, oChoose = 43, oKindID = 44, oKindName = 83, oTypeID = 212, oTypeName = 251, oInstID = 380,
              oInstName = 419, oSpDocType = 548, oSpDocIst = 552, oContent = 556, oDocNum = 2558, oDocDat = 2579;
// This counts 16-bit units, the closing zero included: 1001 units take 2002 bytes, and 556 + 2002
// = 2558, where the document number starts. Changing it moves every later offset and the record
// size.
constexpr int kContentUnits = 1001;

// Maps ASCII, the Russian letters А to я and the two forms of Ё; U+0410 becomes 0xC0 and U+044F
// becomes 0xFF. Any other character turns into '?', so it does not survive a round trip.
char ToCp1251(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return char(u);
    if (u >= 0x0410 && u <= 0x044F)
        return char(0xC0 + (u - 0x0410));
    if (u == 0x0401)
        return char(0xA8);
    if (u == 0x0451)
        return char(0xB8);
    return '?';
}

// The byte must arrive unsigned. As a signed char, 0xC0 would be negative and would pass the ASCII
// test instead of reaching the Cyrillic range.
QChar FromCp1251(unsigned char b)
{
    if (b < 0x80)
        return QChar(b);
    if (b >= 0xC0)
        return QChar(char16_t(0x0410 + (b - 0xC0)));
    if (b == 0xA8)
        return QChar(char16_t(0x0401));
    if (b == 0xB8)
        return QChar(char16_t(0x0451));
    return QLatin1Char('?');
}

// Writes a length byte and then the characters, cutting text beyond AMax. The bytes after the text
// are not touched, so the padding depends on the block having been zeroed first.
void PutShort(QByteArray& ABlock, int AOffset, int AMax, const QString& AText)
{
    const int n = std::min<int>(AMax, int(AText.size()));
    ABlock[AOffset] = char(n);
    for (int i = 0; i < n; ++i)
        ABlock[AOffset + 1 + i] = ToCp1251(AText.at(i));
}

QString GetShort(const QByteArray& ABlock, int AOffset, int AMax)
{
    // The length byte comes from the other program, so it is capped at the field's maximum: a
    // length of 200 in a 38-character field reads 38 characters and does not run into the next
    // field.
    const int n = std::min<int>(AMax, static_cast<unsigned char>(ABlock.at(AOffset)));
    QString r;
    r.reserve(n);
    for (int i = 0; i < n; ++i)
        r += FromCp1251(static_cast<unsigned char>(ABlock.at(AOffset + 1 + i)));
    return r;
}

void PutInt(QByteArray& ABlock, int AOffset, qint32 AValue)
{
    qToLittleEndian(AValue, ABlock.data() + AOffset);
}

qint32 GetInt(const QByteArray& ABlock, int AOffset)
{
    return qFromLittleEndian<qint32>(ABlock.constData() + AOffset);
}

QByteArray Frame(quint32 ACode, const QByteArray& AData)
{
    // The header is the code followed by the data length, both 32-bit little-endian. For the
    // document record these are 100 and 2587.
    QByteArray f(8, '\0');
    qToLittleEndian(ACode, f.data());
    qToLittleEndian(quint32(AData.size()), f.data() + 4);
    return f + AData;
}

// The peer runs under this workstation's user: another user's program gets no document data.
bool PeerIsOwnUser(QLocalSocket& ASocket)
{
#ifdef Q_OS_LINUX
    ucred cred {};
    socklen_t len = sizeof(cred);
    // The kernel reports the user the peer had when the connection was made. If that cannot be
    // read, the peer counts as foreign.
    if (getsockopt(int(ASocket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == getuid();
#else
    (void)ASocket;
    return true;
#endif
}

// Collects exactly ASize bytes, however many pieces the stream arrives in. The caller starts the
// clock and passes the same one for header and body, so they share one time limit: with 5000 ms
// allowed and 1200 ms gone when the body read begins, 3800 ms remain for it.
bool ReadExactly(QLocalSocket& ASocket, QByteArray& AInto, qint64 ASize, const QElapsedTimer& AClock, int ATimeoutMs)
{
    while (AInto.size() < ASize) {
        if (ASocket.bytesAvailable() == 0) {
            const int left = ATimeoutMs - int(AClock.elapsed());
            if (left <= 0 || !ASocket.waitForReadyRead(left))
                return false;
        }
        // Asking for just the missing bytes leaves the body in the socket while the header is
        // being read.
        AInto += ASocket.read(ASize - AInto.size());
    }
    return true;
}

const QString kNotRunning = QStringLiteral("Система документооборота не запущена!\r\nЗапустите систему и попробуйте снова");
const QString kAdmin = QStringLiteral("\r\n\r\nОбратитесь к администратору системы");

} // namespace

// Day 0 is 30 December 1899, so 1 January 1900 gives 2.
double DateToOle(const QDate& ADate)
{
    return double(QDate(1899, 12, 30).daysTo(ADate));
}

// The fraction is the time of day and is dropped: 45000.75 and 45000 give the same date.
QDate OleToDate(double ADays)
{
    return QDate(1899, 12, 30).addDays(qint64(std::floor(ADays)));
}

bool OleDateGiven(double ADays)
{
    // DocInfoRequest sends 1 January 1900 for a row without a date. If the reply returns it
    // unchanged, its year is 1900 and fails this test, so the placeholder does not end up in the
    // row.
    return std::floor(ADays) != 0 && OleToDate(ADays).year() > 1900;
}

QByteArray PackDocInfo(const TkprDocInfo& AInfo)
{
    // The zero fill pads the short strings and ends Content, since the writes below store only the
    // characters present.
    QByteArray b(kDocInfoSize, '\0');
    qToLittleEndian(AInfo.Handle, b.data() + oHandle);
    PutShort(b, oID, 38, AInfo.ID);
    b[oChoose] = AInfo.Choose ? 1 : 0;
    PutShort(b, oKindID, 38, AInfo.kprSpDocKind_ID);
    PutShort(b, oKindName, 128, AInfo.kprSpDocKind_Name);
    PutShort(b, oTypeID, 38, AInfo.kprSpDocType_ID);
    PutShort(b, oTypeName, 128, AInfo.kprSpDocType_Name);
    PutShort(b, oInstID, 38, AInfo.kprSpInstance_ID);
    PutShort(b, oInstName, 128, AInfo.kprSpInstance_Name);
    PutInt(b, oSpDocType, AInfo.SpDocType_ID);
    PutInt(b, oSpDocIst, AInfo.SpDocIst_ID);
    // the last unit stays zero: the summary always ends inside its field
    const int units = std::min<int>(kContentUnits - 1, int(AInfo.Content.size()));
    for (int i = 0; i < units; ++i)
        qToLittleEndian(quint16(AInfo.Content.at(i).unicode()), b.data() + oContent + 2 * i);
    PutShort(b, oDocNum, 20, AInfo.DocNum);
    qToLittleEndian(AInfo.DocDat, b.data() + oDocDat);
    return b;
}

// Fields are read into a local record that is assigned at the end, so a block of the wrong size
// leaves AInfo as it was.
bool UnpackDocInfo(const QByteArray& ABlock, TkprDocInfo& AInfo, QString& AError)
{
    if (ABlock.size() != kDocInfoSize) {
        AError = QStringLiteral("Блок данных системы документооборота имеет размер %1 байт вместо %2")
                     .arg(ABlock.size())
                     .arg(kDocInfoSize);
        return false;
    }
    TkprDocInfo r;
    r.Handle = qFromLittleEndian<quint32>(ABlock.constData() + oHandle);
    r.ID = GetShort(ABlock, oID, 38);
    r.Choose = ABlock.at(oChoose) != 0;
    r.kprSpDocKind_ID = GetShort(ABlock, oKindID, 38);
    r.kprSpDocKind_Name = GetShort(ABlock, oKindName, 128);
    r.kprSpDocType_ID = GetShort(ABlock, oTypeID, 38);
    r.kprSpDocType_Name = GetShort(ABlock, oTypeName, 128);
    r.kprSpInstance_ID = GetShort(ABlock, oInstID, 38);
    r.kprSpInstance_Name = GetShort(ABlock, oInstName, 128);
    r.SpDocType_ID = GetInt(ABlock, oSpDocType);
    r.SpDocIst_ID = GetInt(ABlock, oSpDocIst);
    // The loop ends at the first zero or at the end of the field, so a summary without a closing
    // zero is still read within its bounds.
    for (int i = 0; i < kContentUnits; ++i) {
        const quint16 u = qFromLittleEndian<quint16>(ABlock.constData() + oContent + 2 * i);
        if (u == 0)
            break;
        r.Content += QChar(char16_t(u));
    }
    r.DocNum = GetShort(ABlock, oDocNum, 20);
    r.DocDat = qFromLittleEndian<double>(ABlock.constData() + oDocDat);
    AInfo = r;
    return true;
}

TkprDocInfo DocInfoRequest(quint32 AHandle, bool AChoose, const QString& ANDoc, const QDate& ADDoc)
{
    TkprDocInfo r;
    r.Handle = AHandle;
    r.Choose = AChoose;
    // The cut matches the maximum PackDocInfo uses for this field, so the request holds the same
    // number that is sent.
    r.DocNum = ANDoc.left(20);
    r.DocDat = DateToOle(ADDoc.isValid() ? ADDoc : QDate(1900, 1, 1));
    return r;
}

// ---------------------------------------------------------------------------------------------------------------------

TLocalDocumentExchange::TLocalDocumentExchange(QString AServerName, int ATimeoutMs)
    : FServerName(std::move(AServerName))
    , FTimeoutMs(ATimeoutMs)
{
}

QString TLocalDocumentExchange::DefaultServerName()
{
    return QStringLiteral("ormel-document-exchange");
}

// Opens a new connection for each call and blocks the calling thread until the reply is in or a
// wait runs out. AInfo serves as both request and result, and keeps the request on failure.
bool TLocalDocumentExchange::Request(TkprDocInfo& AInfo, QString& AError)
{
    QLocalSocket socket;
    socket.connectToServer(FServerName);
    if (!socket.waitForConnected(FTimeoutMs)) {
        AError = kNotRunning;
        return false;
    }
    if (!PeerIsOwnUser(socket)) {
        AError = QStringLiteral("Ошибка установки связи с системой документооборота\r\nПрограмма запущена другим пользователем")
            + kAdmin;
        return false;
    }
    // Started after connecting but before the write, so time spent sending counts against the wait
    // for the reply.
    QElapsedTimer clock;
    clock.start();
    socket.write(Frame(kDocInfoCode, PackDocInfo(AInfo)));
    if (!socket.waitForBytesWritten(FTimeoutMs)) {
        AError = QStringLiteral("Ошибка установки связи с системой документооборота\r\n") + socket.errorString() + kAdmin;
        return false;
    }
    QByteArray head;
    if (!ReadExactly(socket, head, 8, clock, FTimeoutMs)) {
        AError = QStringLiteral("Ошибка механизмов получения данных из системы документооборота\r\nНет ответа") + kAdmin;
        return false;
    }
    const quint32 code = qFromLittleEndian<quint32>(head.constData());
    const quint32 size = qFromLittleEndian<quint32>(head.constData() + 4);
    // a block of another kind or size is no reply of the record
    if (code != kDocInfoCode || size != quint32(kDocInfoSize)) {
        AError = QStringLiteral("Ошибка механизмов получения данных из системы документооборота\r\nНеверный блок данных (код %1, "
                                "размер %2)")
                     .arg(code)
                     .arg(size)
            + kAdmin;
        return false;
    }
    QByteArray block;
    if (!ReadExactly(socket, block, size, clock, FTimeoutMs) || !UnpackDocInfo(block, AInfo, AError)) {
        // ReadExactly sets no text while UnpackDocInfo does, so an empty AError here means the
        // reply broke off. This relies on the caller passing AError in empty.
        if (AError.isEmpty())
            AError = QStringLiteral("Ошибка механизмов получения данных из системы документооборота\r\nНеполный ответ") + kAdmin;
        return false;
    }
    return true;
}

QString TUnavailableDocumentSystem::Text(int ACode)
{
    switch (ACode) {
    case 2: return QStringLiteral("Система электронного документооборота \"ДЕЛО\" недоступна на этом рабочем месте.");
    case 3: return QStringLiteral("Система ЭДО недоступна на этом рабочем месте.");
    case 4: return QStringLiteral("Библиотека для взаимодействия с VADAZ не найдена!");
    default: return QStringLiteral("Не указана программа для связи с документом!\r\nОбратитесь к администратору системы.");
    }
}

bool TUnavailableDocumentSystem::Request(TkprDocInfo&, QString& AError)
{
    AError = Text(FCode);
    return false;
}

TDeloCardCalls& DeloCardCalls()
{
    // One instance, created on the first call and shared by all callers; functions assigned
    // through the reference are seen by everyone who asks later.
    static TDeloCardCalls calls;
    return calls;
}

std::unique_ptr<IDocumentSystemLink> CreateDocumentSystemLink(int ACode)
{
    if (ACode == 1)
        return std::make_unique<TLocalDocumentExchange>();
    return std::make_unique<TUnavailableDocumentSystem>(ACode);
}

bool ApplyQADEDocument(
    db::TDataSet& ADocs, const TkprDocInfo& AReply, int AMode, const TEditableField& AEditable, QString& AError)
{
    // Having nothing to apply counts as success, so a caller gets false only when writing failed.
    // A reply without an ID is treated as no choice.
    if (!ADocs.Active() || ADocs.IsEmpty() || !AReply.Choose || AMode == 1 || AMode == 7 || AReply.ID.isEmpty())
        return true;
    try {
        // The row is put into edit if needed and not posted here; the new values stay in its edit
        // buffer for the caller to deal with.
        if (ADocs.State() != db::dsEdit && ADocs.State() != db::dsInsert)
            ADocs.Edit();
        ADocs.FieldByName(QStringLiteral("QADE_ID")).SetAsString(AReply.ID);
        auto empty = [&ADocs](const char* AField) {
            const db::TField& f = ADocs.FieldByName(QString::fromLatin1(AField));
            return f.IsNull() || f.AsString().isEmpty();
        };
        // An empty AEditable lets every field be written. Otherwise the field must be both
        // permitted and blank, which keeps what the user has already typed.
        auto may = [&](const char* AField) { return (!AEditable || AEditable(QString::fromLatin1(AField))) && empty(AField); };
        // In the two reference fields 0 means no value just as NULL does. A row with type 0 and a
        // reply with type 5 gets 5, while a row that already has 3 keeps it.
        auto zero = [&ADocs](const char* AField) {
            const db::TField& f = ADocs.FieldByName(QString::fromLatin1(AField));
            return f.IsNull() || f.AsInteger() == 0;
        };
        if (!AReply.DocNum.isEmpty() && may("NDoc"))
            ADocs.FieldByName(QStringLiteral("NDoc")).SetAsString(AReply.DocNum);
        if (OleDateGiven(AReply.DocDat) && may("DDoc"))
            ADocs.FieldByName(QStringLiteral("DDoc")).SetValue(Variant(TDateTime::FromQDate(OleToDate(AReply.DocDat))));
        for (const auto& [field, value] :
            {std::pair {"SpDocType_ID", AReply.SpDocType_ID}, std::pair {"SpDocIst_ID", AReply.SpDocIst_ID}})
            if (value != 0 && zero(field) && (!AEditable || AEditable(QString::fromLatin1(field))))
                ADocs.FieldByName(QString::fromLatin1(field)).SetAsInteger(value);
        if (!AReply.Content.isEmpty() && may("Name"))
            ADocs.FieldByName(QStringLiteral("Name")).SetAsString(AReply.Content);
    } catch (const std::exception& e) {
        AError = QStringLiteral("Ошибка записи данных из системы документооборота\r\n") + QString::fromUtf8(e.what()) + kAdmin;
        return false;
    }
    return true;
}

} // namespace ormel::client::details
