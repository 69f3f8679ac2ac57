/*
 * Reads and writes the binary layouts of an installer file and offers small helpers for sizes,
 * GUIDs and command-line switches. A fixed-size trailer at the very end of the file gives the
 * offset of the content; the headers are streams of tagged values. The stream holds no field
 * names, so each reading function must follow its writing counterpart field for field, including
 * the conditions under which a field is left out. Damaged streams raise EInstallError, while
 * ReadStartRecord reports through its result and an error text.
 */
#include "installer/Package.h"

#include "shared/CodePages.h"

#include <QFile>
#include <QUuid>
#include <QtEndian>

namespace ormel::inst {

namespace {
// Eight characters without a closing zero, hence the explicit length 8 wherever it is used.
const char kTrailerMark[8] = {'O', 'R', 'M', 'N', 'E', 'W', 'S', 'C'};
// Upper bounds for counts read from a file, so a damaged count is refused before the loop starts.
constexpr int kMaxPackages = 1000;
constexpr int kMaxInstructions = 32767;

QString ReadError()
{
    return QStringLiteral("Ошибка чтения потока: файл установки повреждён");
}
} // namespace

// Fixed layout: offset at 0, mode at 8, architecture at 12, user ID at 16, folder length at 20 and
// its bytes from 21, up to 21 + 255 = 276. The gaps stay zero from the initial fill.
QByteArray EncodeStartRecord(const TStartRecord& R)
{
    QByteArray B(kStartRecordSize, '\0');
    qToLittleEndian<qint64>(R.ContentOffset, B.data());
    B[8] = char(R.Mode);
    B[12] = char(R.Arch);
    qToLittleEndian<qint32>(R.UserID, B.data() + 16);
    // The length has one byte, so the folder is cut to 255 bytes, counted after conversion to
    // ANSI.
    QByteArray Dir = ToAnsiBytes(R.InstDir).left(255);
    B[20] = char(Dir.size());
    memcpy(B.data() + 21, Dir.constData(), size_t(Dir.size()));
    return B;
}

// Checks no length itself: the caller must pass a full record, which ReadStartRecord ensures by
// testing the size it read.
TStartRecord DecodeStartRecord(const QByteArray& B)
{
    TStartRecord R;
    R.ContentOffset = qFromLittleEndian<qint64>(B.constData());
    R.Mode = uint8_t(B[8]);
    R.Arch = uint8_t(B[12]);
    R.UserID = qFromLittleEndian<qint32>(B.constData() + 16);
    // Read as unsigned, since a length of 200 in a signed char would come out as -56.
    int N = uint8_t(B[20]);
    R.InstDir = FromAnsiBytes(B.mid(21, N));
    return R;
}

QByteArray StartTrailer(const TStartRecord& R)
{
    return QByteArray(kTrailerMark, 8) + EncodeStartRecord(R);
}

// On failure AError is filled. R may already hold the rejected record when the offset tests fail,
// so use it after true only.
bool ReadStartRecord(const QString& AFile, TStartRecord& R, QString& AError)
{
    QFile F(AFile);
    if (!F.open(QIODevice::ReadOnly)) {
        AError = QStringLiteral("Не удалось выполнить инициализацию");
        return false;
    }
    // The size test comes first, or the seek position would be negative for a short file.
    if (F.size() < kTrailerSize || !F.seek(F.size() - kTrailerSize)) {
        AError = QStringLiteral("Точка входа контента не найдена! Инсталлятор поврежден");
        return false;
    }
    QByteArray T = F.read(kTrailerSize);
    if (T.size() != kTrailerSize || memcmp(T.constData(), kTrailerMark, 8) != 0) {
        AError = QStringLiteral("Точка входа контента не найдена! Инсталлятор поврежден");
        return false;
    }
    R = DecodeStartRecord(T.mid(8));
    if (R.ContentOffset == 0) {
        AError = QStringLiteral("Точка входа контента не найдена! Инсталлятор поврежден.");
        return false;
    }
    // Content may not begin inside the trailer; an offset equal to the trailer's start still
    // passes.
    if (R.ContentOffset < 0 || R.ContentOffset > F.size() - kTrailerSize) {
        AError = QStringLiteral("Точка входа контента не найдена! Инсталлятор поврежден.");
        return false;
    }
    return true;
}

// ---- writer

void TValueWriter::Byte(uint8_t B)
{
    char C = char(B);
    // A short write counts as an error, because a missing byte would shift everything after it.
    if (FD->write(&C, 1) != 1)
        throw EInstallError(QStringLiteral("Ошибка записи потока"));
}

void TValueWriter::Raw(const QByteArray& B)
{
    if (FD->write(B) != B.size())
        throw EInstallError(QStringLiteral("Ошибка записи потока"));
}

// Picks the shortest form that holds the value: a tag, then little-endian bytes. 100 becomes tag 2
// and one byte, 300 tag 3 and the bytes 2C 01, 70000 tag 4 with four bytes, 5000000000 tag 19 with
// eight.
void TValueWriter::Int(int64_t V)
{
    QByteArray B;
    if (V >= -128 && V <= 127) {
        Byte(2);
        B.append(char(int8_t(V)));
    } else if (V >= -32768 && V <= 32767) {
        Byte(3);
        B.resize(2);
        qToLittleEndian<qint16>(qint16(V), B.data());
    } else if (V >= INT32_MIN && V <= INT32_MAX) {
        Byte(4);
        B.resize(4);
        qToLittleEndian<qint32>(qint32(V), B.data());
    } else {
        Byte(19);
        B.resize(8);
        qToLittleEndian<qint64>(V, B.data());
    }
    Raw(B);
}

// Uses UTF-8 when it is shorter than two bytes per character, else UTF-16. "Дом" takes 6 bytes
// against 2 * 3 = 6, so it goes out as UTF-16; "Дом 1" takes 8 against 10 and goes out as UTF-8.
// An empty text is tag 18 with length 0.
void TValueWriter::Text(const QString& S)
{
    QByteArray U = S.toUtf8();
    if (!S.isEmpty() && U.size() < 2 * S.size()) {
        // Tags 6 and 12 are read back through the ANSI code page, so they may carry plain ASCII
        // only; a byte above 127 forces tag 20.
        bool Wide = false;
        for (char C : U)
            if (uint8_t(C) > 127)
                Wide = true;
        QByteArray Len(4, '\0');
        if (Wide) {
            Byte(20);
            qToLittleEndian<qint32>(qint32(U.size()), Len.data());
            Raw(Len);
            Raw(U);
        } else if (U.size() <= 255) {
            // Tag 6 has a one-byte length; longer ASCII text takes tag 12 with four bytes.
            Byte(6);
            Byte(uint8_t(U.size()));
            Raw(U);
        } else {
            Byte(12);
            qToLittleEndian<qint32>(qint32(U.size()), Len.data());
            Raw(Len);
            Raw(U);
        }
        return;
    }
    Byte(18);
    QByteArray Len(4, '\0');
    // This length counts UTF-16 units, not bytes as in the other text forms.
    qToLittleEndian<qint32>(qint32(S.size()), Len.data());
    Raw(Len);
    QByteArray W(S.size() * 2, '\0');
    for (int I = 0; I < S.size(); ++I)
        qToLittleEndian<quint16>(S[I].unicode(), W.data() + 2 * I);
    Raw(W);
}

// ---- reader

QByteArray TValueReader::Take(int64_t N)
{
    // The length is tested before reading, so a damaged one cannot cause a huge allocation;
    // negative lengths from Text and Int64 end here too.
    if (N < 0 || N > Left())
        throw EInstallError(ReadError());
    QByteArray B = FD->read(N);
    if (B.size() != N)
        throw EInstallError(ReadError());
    return B;
}

uint8_t TValueReader::Tag()
{
    return uint8_t(Take(1)[0]);
}
uint8_t TValueReader::RawByte()
{
    return Tag();
}
QByteArray TValueReader::Raw(int64_t N)
{
    return Take(N);
}

void TValueReader::Skip(int64_t N)
{
    // QFile can seek past its end without failing, so the test against Left() is what stops a jump
    // that is too long.
    if (N < 0 || N > Left() || !FD->seek(FD->pos() + N))
        throw EInstallError(ReadError());
}

// Tag 1 opens a list and tag 0 closes it; a mismatch shows that reading has lost step with the
// data.
void TValueReader::ListStart()
{
    if (Tag() != 1)
        throw EInstallError(ReadError());
}
void TValueReader::ListEnd()
{
    if (Tag() != 0)
        throw EInstallError(ReadError());
}

bool TValueReader::Bool()
{
    uint8_t T = Tag();
    if (T == 8 || T == 9)
        return T == 9;
    throw EInstallError(ReadError());
}

// Accepts every integer form the writer may choose. The signed casts restore the sign: the byte FF
// under tag 2 gives -1.
int64_t TValueReader::Int64()
{
    uint8_t T = Tag();
    switch (T) {
    case 2: return int8_t(Take(1)[0]);
    case 3: return qFromLittleEndian<qint16>(Take(2).constData());
    case 4: return qFromLittleEndian<qint32>(Take(4).constData());
    case 19: return qFromLittleEndian<qint64>(Take(8).constData());
    default: throw EInstallError(ReadError());
    }
}

// Looks at the tag, refuses the eight-byte form, then goes back and lets Int64 read the value
// again. The device must therefore be seekable, and the remaining forms fit 32 bits without loss.
int32_t TValueReader::Int()
{
    int64_t P = Pos();
    uint8_t T = Tag();
    if (T == 19)
        throw EInstallError(ReadError());
    FD->seek(P);
    return int32_t(Int64());
}

QString TValueReader::Text()
{
    uint8_t T = Tag();
    switch (T) {
    // The inner Tag() reads the length as an unsigned byte, 0 to 255.
    case 6: return FromAnsiBytes(Take(Tag()));
    case 12: return FromAnsiBytes(Take(qFromLittleEndian<qint32>(Take(4).constData())));
    case 20: return QString::fromUtf8(Take(qFromLittleEndian<qint32>(Take(4).constData())));
    case 18: {
        // Held in 64 bits so that doubling cannot overflow: 1500000000 units make 3000000000
        // bytes, more than an int32 holds.
        int64_t N = qFromLittleEndian<qint32>(Take(4).constData());
        if (N < 0 || N * 2 > Left())
            throw EInstallError(ReadError());
        QByteArray W = Take(N * 2);
        QString S(int(N), Qt::Uninitialized);
        for (int I = 0; I < N; ++I)
            S[I] = QChar(qFromLittleEndian<quint16>(W.constData() + 2 * I));
        return S;
    }
    default: throw EInstallError(ReadError());
    }
}

// ---- header

void WriteInstructions(TValueWriter& W, const QList<TInstructionRecord>& L)
{
    // The count comes first, as ReadPackage needs it to know how many groups of four values
    // follow.
    W.Int(L.size());
    for (const auto& I : L) {
        W.Int(I.Instr);
        W.Text(I.Param1);
        W.Text(I.Param2);
        W.Text(I.Options);
    }
}

namespace {
// The kind is passed in rather than taken from P.PackType, so the place in the tree decides what
// is stored.
void WritePackage(TValueWriter& W, const TPackageRecord& P, TPackageType AType)
{
    W.Text(P.Name);
    W.RawByte(AType);
    W.RawByte(P.CompType);
    W.RawByte(P.Visibility);
    W.RawByte(P.InstallType);
    W.Bool(P.Selected);
    W.Bool(P.Fixed);
    W.Bool(P.SpecPage_DB);
    W.Text(P.Desctiption);
    W.Text(P.GUID);
    W.Int64(P.SpaceSize);
    W.Text(P.FileInfo.FileName);
    W.Int64(P.FileInfo.FileSize);
    W.Bool(P.AutoExtract);
    W.Bool(P.IsServicePackage);
    WriteInstructions(W, P.Instructions);
}

TPackageRecord ReadPackage(TValueReader& R)
{
    TPackageRecord P;
    P.Name = R.Text();
    uint8_t T = R.RawByte();
    // The kind decides where ReadPackageHeader hangs the record, so values above ctChild are
    // refused.
    if (T > ctChild)
        throw EInstallError(ReadError());
    P.PackType = TPackageType(T);
    P.CompType = TComponentType(R.RawByte());
    P.Visibility = TVisibilityType(R.RawByte());
    P.InstallType = R.RawByte();
    // DefSelected is not stored; it keeps the initial choice apart from Selected.
    P.Selected = P.DefSelected = R.Bool();
    P.Fixed = R.Bool();
    P.SpecPage_DB = R.Bool();
    P.Desctiption = R.Text();
    // Replaced on reading, so writing this record back would store the substitute text.
    if (P.Desctiption.isEmpty())
        P.Desctiption = QStringLiteral("Описание отсутствует");
    P.GUID = R.Text();
    P.SpaceSize = R.Int64();
    P.FileInfo.FileName = R.Text();
    P.FileInfo.FileSize = R.Int64();
    // A negative size would move the archive positions worked out later backwards.
    if (P.FileInfo.FileSize < 0)
        throw EInstallError(ReadError());
    P.AutoExtract = R.Bool();
    P.IsServicePackage = R.Bool();
    int N = R.Int();
    if (N < 0 || N > kMaxInstructions)
        throw EInstallError(ReadError());
    for (int I = 0; I < N; ++I) {
        TInstructionRecord Ins;
        Ins.Instr = int16_t(R.Int());
        Ins.Param1 = R.Text();
        Ins.Param2 = R.Text();
        Ins.Options = R.Text();
        P.Instructions.append(Ins);
    }
    return P;
}
} // namespace

// Writes the header without the package archives. Whoever appends them must put them directly
// after it, a package before its sub-packages, because ReadPackageHeader derives their positions
// from that order.
void WritePackageHeader(
    QIODevice* D, const TPackageHeader& H, const QByteArray& AdoLib, const QByteArray& UniLib, const QByteArray& SharedSources)
{
    TValueWriter W(D);
    const auto& I = H.Info;
    const auto& S = H.Settings;
    W.ListStart();
    // An empty array means the library is absent: its flag is false and no size or bytes follow.
    W.Bool(!AdoLib.isEmpty());
    W.Bool(!UniLib.isEmpty());
    W.ListEnd();
    for (const QByteArray* L : {&AdoLib, &UniLib})
        if (!L->isEmpty()) {
            W.ListStart();
            W.Int64(L->size());
            W.ListEnd();
            W.Raw(*L);
        }
    W.ListStart();
    // Page 7 is skipped here, and the reader sets it to true by itself.
    for (int P = 0; P <= 6; ++P)
        W.Bool(I.Pages[P]);
    W.Bool(I.Pages[8]);
    W.Bool(I.Pages[9]);
    W.Text(I.GUID);
    W.Int(I.Arch);
    W.Text(I.LeftBottomText);
    W.Text(I.AppName);
    W.Text(I.DlgCaption);
    W.Text(S.InstDir);
    W.Int(S.UserID);
    W.Text(I.DefMenuDir);
    W.Text(I.UnLinkName);
    // Optional fields hang on flags written earlier; the reader tests the same flags, so a changed
    // condition must change on both sides.
    if (I.Pages[0])
        W.Text(I.DopText);
    W.Int(I.MinOS);
    if (I.Pages[9]) {
        W.Text(S.DB.ServerName);
        W.Text(S.DB.ServerLogin);
        W.Text(S.DB.ServerPassword);
        W.Text(S.DB.DBName);
    }
    W.Bool(I.LogEnable);
    if (I.LogEnable) {
        W.Int(I.LogShowType);
        W.Int(I.LogSaveType);
    }
    W.Bool(S.NoUninstall);
    if (!S.NoUninstall) {
        const auto& R = S.Reg;
        for (const QString* V : {&R.GUID, &R.DisplayName, &R.DisplayVersion, &R.Publisher, &R.HelpTelephone, &R.HelpLink,
                 &R.URLInfoAbout, &R.URLUpdateInfo, &R.Contact, &R.Comments})
            W.Text(*V);
        W.Bool(I.FailIfInstalled);
    }
    W.ListEnd();
    // The licence and welcome picture depend on their page flags, the banner and finish picture on
    // a flag of their own; the icon is written even when empty.
    if (I.Pages[1])
        W.SizedBlock(H.Licence);
    if (I.Pages[0])
        W.SizedBlock(H.WelcomePicture);
    W.Bool(!H.Banner.isEmpty());
    if (!H.Banner.isEmpty())
        W.SizedBlock(H.Banner);
    W.Bool(!H.FinishPicture.isEmpty());
    if (!H.FinishPicture.isEmpty())
        W.SizedBlock(H.FinishPicture);
    W.SizedBlock(H.Icon);
    W.ListStart();
    W.Int(SharedSources.isEmpty() ? 0 : 1);
    if (!SharedSources.isEmpty()) {
        W.Int64(SharedSources.size());
        W.Raw(SharedSources);
    }
    W.ListEnd();
    W.ListStart();
    // Counts packages and sub-packages together, as the list is flat: two packages with 3 and 0
    // sub-packages give 4 + 1 = 5.
    int Count = 0;
    for (const auto& P : H.PackInfo.Packages)
        Count += 1 + int(P.SubPackages.size());
    W.Int(Count);
    for (const auto& P : H.PackInfo.Packages) {
        // A root must directly precede its children, since the reader attaches a child to the last
        // root it has seen.
        WritePackage(W, P, ctRoot);
        for (const auto& C : P.SubPackages)
            WritePackage(W, C, ctChild);
    }
    W.ListEnd();
}

// Hides 32-bit packages on a 64-bit system and 64-bit ones elsewhere; other visibilities are never
// hidden.
bool IsHiddenByBitness(const TPackageRecord& P, bool ASystem64)
{
    return (P.Visibility == vt32bit && ASystem64) || (P.Visibility == vt64bit && !ASystem64);
}

// An offset out of range gives a default header without an exception, while damaged content
// throws. AEnd bounds the reading and is also where the last archive must end.
TPackageHeader ReadPackageHeader(QIODevice* D, int64_t AOffset, int64_t AEnd, bool ASystem64)
{
    TPackageHeader H;
    if (AOffset <= 0 || AOffset >= AEnd || !D->seek(AOffset))
        return H;
    TValueReader R(D, AEnd);
    auto& I = H.Info;
    auto& S = H.Settings;
    R.ListStart();
    I.Libs[0].Use = R.Bool();
    I.Libs[1].Use = R.Bool();
    R.ListEnd();
    for (auto& L : I.Libs)
        if (L.Use) { // ReadLibraryEntry
            R.ListStart();
            L.Size = R.Int64();
            R.ListEnd();
            // The position is noted and the bytes skipped, so the library stays in the file
            // instead of being loaded.
            L.StartPos = R.Pos();
            R.Skip(L.Size);
        }
    R.ListStart();
    for (int P = 0; P <= 6; ++P)
        I.Pages[P] = R.Bool();
    I.Pages[7] = true;
    I.Pages[8] = R.Bool();
    I.Pages[9] = R.Bool();
    I.GUID = R.Text();
    I.Arch = TArchitectureType(R.Int());
    I.LeftBottomText = R.Text();
    I.AppName = R.Text();
    I.DlgCaption = R.Text();
    S.InstDir = R.Text();
    S.UserID = R.Int();
    I.DefMenuDir = R.Text();
    // The menu folder has no field in the stream; it starts as a copy of the default.
    S.MenuDir = I.DefMenuDir;
    I.UnLinkName = R.Text();
    if (I.Pages[0])
        I.DopText = R.Text();
    I.MinOS = R.Int();
    if (I.Pages[9]) {
        S.DB.ServerName = R.Text();
        S.DB.ServerLogin = R.Text();
        S.DB.ServerPassword = R.Text();
        S.DB.DBName = R.Text();
    }
    I.LogEnable = R.Bool();
    if (I.LogEnable) {
        I.LogShowType = R.Int();
        I.LogSaveType = R.Int();
    }
    S.NoUninstall = R.Bool();
    if (!S.NoUninstall) {
        auto& G = S.Reg;
        for (QString* V : {&G.GUID, &G.DisplayName, &G.DisplayVersion, &G.Publisher, &G.HelpTelephone, &G.HelpLink,
                 &G.URLInfoAbout, &G.URLUpdateInfo, &G.Contact, &G.Comments})
            *V = R.Text();
        I.FailIfInstalled = R.Bool();
    }
    R.ListEnd();
    // Length first, then the bytes. Int refuses the eight-byte form, so a block's length fits 32
    // bits.
    auto Block = [&] { return R.Raw(R.Int()); };
    if (I.Pages[1])
        H.Licence = Block();
    if (I.Pages[0])
        H.WelcomePicture = Block();
    if (R.Bool())
        H.Banner = Block();
    if (R.Bool())
        H.FinishPicture = Block();
    H.Icon = Block();
    R.ListStart();
    H.SharedKind = R.Int();
    // For any other kind no size or data is expected, and the closing tag must come next.
    if (H.SharedKind == 1) {
        H.SharedSize = R.Int64();
        H.SharedStartPos = R.Pos();
        R.Skip(H.SharedSize);
    }
    R.ListEnd();
    R.ListStart();
    int N = R.Int();
    // The limit covers roots and sub-packages together.
    if (N < 0 || N > kMaxPackages)
        throw EInstallError(ReadError());
    for (int K = 0; K < N; ++K) {
        TPackageRecord P = ReadPackage(R);
        if (P.PackType == ctRoot)
            H.PackInfo.Packages.append(P);
        else if (H.PackInfo.Packages.isEmpty())
            throw EInstallError(ReadError()); // a sub-package needs a package before it
        else
            H.PackInfo.Packages.last().SubPackages.append(P);
    }
    R.ListEnd();
    // the archives lie back to back after the list: a package, then its sub-packages
    int64_t Pos = R.Pos();
    // If the list ends at 5000 and the sizes are 100 for a package, 50 for its sub-package and 200
    // for the next package, they start at 5000, 5100 and 5150, and AEnd must be 5350.
    for (auto& P : H.PackInfo.Packages) {
        P.FileInfo.StartPos = Pos;
        Pos += P.FileInfo.FileSize;
        for (auto& C : P.SubPackages) {
            C.FileInfo.StartPos = Pos;
            Pos += C.FileInfo.FileSize;
        }
    }
    if (Pos != AEnd)
        throw EInstallError(QStringLiteral("Размеры архивов пакета не совпадают с размером файла установки"));
    // Hidden packages go only after the positions are set, since their archives still take up room
    // in the file. Removing a root takes its sub-packages along. Going backwards keeps the indexes
    // still to be visited unchanged.
    auto& L = H.PackInfo.Packages;
    for (int K = int(L.size()) - 1; K >= 0; --K) {
        if (IsHiddenByBitness(L[K], ASystem64)) {
            L.removeAt(K);
            continue;
        }
        auto& Subs = L[K].SubPackages;
        for (int J = int(Subs.size()) - 1; J >= 0; --J)
            if (IsHiddenByBitness(Subs[J], ASystem64))
                Subs.removeAt(J);
    }
    return H;
}

// Page flags precede the pictures: the welcome picture hangs on WelcomePage, the finish picture on
// a flag of its own, and the icon closes the header unconditionally.
void WriteUninstallHeader(QIODevice* D, const TUninstallHeader& H)
{
    TValueWriter W(D);
    W.ListStart();
    W.Bool(H.WelcomePage);
    W.Bool(H.FinishPage);
    W.Text(H.GUID);
    W.Int(H.Arch);
    W.Text(H.LeftBottomText);
    W.Text(H.AppName);
    W.Text(H.DlgCaption);
    W.Text(H.RegGUID);
    W.Bool(H.LogEnable);
    if (H.LogEnable) {
        W.Int(H.LogShowType);
        W.Int(H.LogSaveType);
    }
    W.ListEnd();
    if (H.WelcomePage)
        W.SizedBlock(H.WelcomePicture);
    W.Bool(!H.FinishPicture.isEmpty());
    if (!H.FinishPicture.isEmpty())
        W.SizedBlock(H.FinishPicture);
    W.SizedBlock(H.Icon);
}

// Treats a bad offset like ReadPackageHeader, with a default result. AEnd is just a bound here:
// bytes left after the icon are not checked.
TUninstallHeader ReadUninstallHeader(QIODevice* D, int64_t AOffset, int64_t AEnd)
{
    TUninstallHeader H;
    if (AOffset <= 0 || AOffset >= AEnd || !D->seek(AOffset))
        return H;
    TValueReader R(D, AEnd);
    R.ListStart();
    H.WelcomePage = R.Bool();
    H.FinishPage = R.Bool();
    H.GUID = R.Text();
    H.Arch = R.Int();
    H.LeftBottomText = R.Text();
    H.AppName = R.Text();
    H.DlgCaption = R.Text();
    H.RegGUID = R.Text();
    H.LogEnable = R.Bool();
    if (H.LogEnable) {
        H.LogShowType = R.Int();
        H.LogSaveType = R.Int();
    }
    R.ListEnd();
    if (H.WelcomePage)
        H.WelcomePicture = R.Raw(R.Int64());
    if (R.Bool())
        H.FinishPicture = R.Raw(R.Int64());
    H.Icon = R.Raw(R.Int64());
    return H;
}

// Steps by 1024 with one decimal: 1023 stays in bytes and 1536 gives 1.5 Кбайт. The unit is chosen
// before rounding, so 1048575 shows as 1024.0 Кбайт.
QString SizeToText(int64_t N)
{
    auto Fmt = [](double V, const char* Unit) { return QString::number(V, 'f', 1).replace(',', '.') + QString::fromUtf8(Unit); };
    if (N < (int64_t(1) << 10))
        return QString::number(N) + QStringLiteral(" байт");
    if (N < (int64_t(1) << 20))
        return Fmt(double(N) / (1 << 10), " Кбайт");
    if (N < (int64_t(1) << 30))
        return Fmt(double(N) / (1 << 20), " Мбайт");
    return Fmt(double(N) / (int64_t(1) << 30), " Гбайт");
}

QString NewGuidString(bool AKeepBraces)
{
    QString G = QUuid::createUuid().toString().toUpper();
    // QUuid puts braces around the text; cutting one character at both ends leaves 36 of 38.
    return AKeepBraces ? G : G.mid(1, G.size() - 2);
}

namespace {
bool IsSwitch(const QString& A)
{
    return A.startsWith('/') || A.startsWith('-');
}
} // namespace

// Compares the whole name without regard to case: for "silent", both /Silent and -SILENT match,
// /silent:1 does not.
bool HasSwitch(const QStringList& AArgs, const QString& AName)
{
    for (const QString& A : AArgs)
        if (IsSwitch(A) && A.mid(1).compare(AName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The name is matched as a beginning, since the value may be joined to it. For "dir", /dir:C:\X,
// /dirC:\X and /dir C:\X all give C:\X. The first matching argument ends the search, even when its
// value is empty.
bool GetSwitchValue(const QStringList& AArgs, const QString& AName, QString& AValue)
{
    for (int I = 0; I < AArgs.size(); ++I) {
        const QString& A = AArgs[I];
        if (!IsSwitch(A) || !A.mid(1).startsWith(AName, Qt::CaseInsensitive))
            continue;
        QString Rest = A.mid(1 + AName.size());
        // Drops one colon, so the one after a drive letter survives.
        if (Rest.startsWith(':'))
            Rest = Rest.mid(1);
        // The next argument is taken when the switch is the bare name and what follows is no
        // switch. "/dir:" is one character longer, so its value stays empty.
        if (Rest.isEmpty() && A.size() == 1 + AName.size() && I + 1 < AArgs.size() && !IsSwitch(AArgs[I + 1]))
            Rest = AArgs[I + 1];
        AValue = Rest;
        return !Rest.isEmpty();
    }
    return false;
}

// False means the switch is absent or has no value, and AValue is then untouched; a value that is
// not a number throws instead.
bool GetSwitchInteger(const QStringList& AArgs, const QString& AName, int& AValue)
{
    QString V;
    if (!GetSwitchValue(AArgs, AName, V))
        return false;
    bool Ok = false;
    AValue = V.toInt(&Ok);
    if (!Ok)
        throw EInstallError(QStringLiteral("Неверное значение параметра \"%1\"").arg(AName));
    return true;
}

// One line per package in stored order, with sub-packages indented by two spaces under their
// package. Packages hidden by bitness do not appear if H came from ReadPackageHeader.
QStringList DumpPackages(const TPackageHeader& H)
{
    QStringList L;
    auto Line = [&](const TPackageRecord& P, const QString& Indent) {
        L << QStringLiteral("%1%2 {%3} StartPos=%4 FileSize=%5 Instructions=%6")
                 .arg(Indent, P.Name, P.GUID)
                 .arg(P.FileInfo.StartPos)
                 .arg(P.FileInfo.FileSize)
                 .arg(P.Instructions.size());
    };
    for (const auto& P : H.PackInfo.Packages) {
        Line(P, QString());
        for (const auto& C : P.SubPackages)
            Line(C, QStringLiteral("  "));
    }
    return L;
}

} // namespace ormel::inst
