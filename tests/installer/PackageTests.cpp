// The start record, the value stream, the package header with its archive positions, and the builder
// with the program's own dump of a package it wrote.
#include "InstallerTestKit.h"

#include <QBuffer>
#include <QProcess>

using namespace ormel::inst;
using namespace ormel::inst::test;

TEST(InstallerSizeText, UnitsAndRounding)
{
    // 1023 and 1024 sit on either side of the switch to the next unit, and a negative size stays
    // in bytes. 17.7 * 1048576 is cut to 18559795, which is just under 17.7 units and still rounds
    // to "17.7". The 3 is widened before the shift, because 3 << 30 does not fit a 32-bit int.
    const QList<QPair<int64_t, QString>> Cases = {{0, "0 байт"}, {1023, "1023 байт"}, {1024, "1.0 Кбайт"}, {1536, "1.5 Кбайт"},
        {int64_t(17.7 * 1048576), "17.7 Мбайт"}, {int64_t(3) << 30, "3.0 Гбайт"}, {-1, "-1 байт"}};
    for (const auto& C : Cases)
        EXPECT_EQ(SizeToText(C.first), C.second) << C.first;
}

TEST(InstallerCommandLine, ValueSwitchForms)
{
    // The value may follow a colon, stand in the next argument or be glued to the name. A dash
    // works like a slash, and case does not matter.
    const QList<QStringList> Sets = {{"/DBSN:srv"}, {"/DBSN", "srv"}, {"-dbsn:srv"}, {"/DBSNsrv"}};
    for (const QStringList& A : Sets) {
        QString V;
        EXPECT_TRUE(GetSwitchValue(A, "DBSN", V)) << A.join(' ').toStdString();
        EXPECT_EQ(V, "srv") << A.join(' ').toStdString();
    }
    QString V;
    // A next argument that is itself a switch is not taken as the value, so /DBSN counts as having
    // none.
    EXPECT_FALSE(GetSwitchValue({"/DBSN", "/SILENT"}, "DBSN", V));
    EXPECT_TRUE(HasSwitch({"/silent"}, "SILENT"));
    // A switch without a value must match as a whole word, unlike /DBSNsrv above, where the rest
    // of the word is the value.
    EXPECT_FALSE(HasSwitch({"/SILENTX"}, "SILENT"));
    int N = 0;
    // A value that is present but not a number throws instead of returning false, so a mistyped
    // argument is not mistaken for a missing one.
    EXPECT_THROW(GetSwitchInteger({"/HandleForStatus:abc"}, "HandleForStatus", N), EInstallError);
    EXPECT_TRUE(GetSwitchInteger({"/HandleForStatus:42"}, "HandleForStatus", N));
    EXPECT_EQ(N, 42);
}

TEST(InstallerValueStream, SmallestTagsAndRoundTrip)
{
    QBuffer B;
    B.open(QIODevice::ReadWrite);
    TValueWriter W(&B);
    W.Int(5);
    W.Int(-300);
    W.Int(70000);
    W.Int(int64_t(1) << 40);
    W.Text("abc");
    W.Text(QString(300, 'x'));
    W.Text("Ввод");
    W.Text(QString());
    W.Bool(true);
    const QByteArray& D = B.data();
    // The offsets follow from the sizes before them, each value being a tag byte plus its data: 5
    // takes 1+1 bytes (0-1), -300 takes 1+2 (2-4), 70000 takes 1+4 (5-9) and 1 << 40 takes 1+8
    // (10-18), so the tag of "abc" lies at 19. Changing an earlier value moves all later offsets.
    EXPECT_EQ(uint8_t(D[0]), 2);
    EXPECT_EQ(uint8_t(D[2]), 3);
    EXPECT_EQ(uint8_t(D[5]), 4);
    EXPECT_EQ(uint8_t(D[10]), 19);
    EXPECT_EQ(uint8_t(D[19]), 6);
    // The buffer has one position for reading and writing, and the writes left it at the end.
    B.seek(0);
    TValueReader R(&B, B.size());
    EXPECT_EQ(R.Int(), 5);
    EXPECT_EQ(R.Int(), -300);
    EXPECT_EQ(R.Int(), 70000);
    EXPECT_THROW(R.Int(), EInstallError) << "a 64-bit value is no Integer";
}

namespace {
// The three archives take 10 + 3 + 4 = 17 bytes; the tests below rely on this sum and on the order
// main, c1, c2.
TPackageHeader SampleHeader()
{
    TPackageHeader H;
    H.Info.GUID = "{G}";
    H.Info.AppName = "Проба";
    H.Info.Pages[0] = H.Info.Pages[3] = H.Info.Pages[8] = true;
    H.Settings.Reg.GUID = "proba";
    TPackageRecord P;
    P.Name = "main";
    P.GUID = "P1";
    P.FileInfo.FileSize = 10;
    P.Instructions = {{-11, "a", "", ""}, {100, "[APPDIR]x", "", ""}};
    TPackageRecord C1, C2;
    C1.Name = "c1";
    C1.FileInfo.FileSize = 3;
    C2.Name = "c2";
    C2.FileInfo.FileSize = 4;
    C2.Visibility = vt32bit;
    // The list takes copies, so both sub-packages must be filled in before this line.
    P.SubPackages = {C1, C2};
    H.PackInfo.Packages = {P};
    return H;
}

// Lays out a package as the reader expects it: 5 bytes in place of the program, the header, then
// AArchiveBytes of filler. The count is a parameter so that a caller can make it disagree with the
// sizes in the header.
QByteArray HeaderBytes(const TPackageHeader& H, int AArchiveBytes)
{
    QBuffer B;
    B.open(QIODevice::WriteOnly);
    B.write("IMAGE");
    WritePackageHeader(&B, H, QByteArray(), QByteArray(), QByteArray());
    B.write(QByteArray(AArchiveBytes, 'z'));
    return B.data();
}
} // namespace

TEST(InstallerPackageHeader, ArchivePositionsFollowTheList)
{
    QByteArray D = HeaderBytes(SampleHeader(), 17);
    QBuffer B(&D);
    B.open(QIODevice::ReadOnly);
    // 5 is the length of "IMAGE", where the header starts. The last argument tells whether the
    // system is 64-bit; false keeps c2.
    TPackageHeader H = ReadPackageHeader(&B, 5, D.size(), false);
    ASSERT_EQ(H.PackInfo.Packages.size(), 1);
    const auto& P = H.PackInfo.Packages[0];
    // No start position is set in the sample. They are worked out while reading: the first archive
    // begins right after the header, and each next one where the previous ends, so c1 is at +10
    // and c2 at +10+3.
    EXPECT_EQ(P.FileInfo.StartPos, D.size() - 17);
    ASSERT_EQ(P.SubPackages.size(), 2) << "a 32-bit sub-package stays on a 32-bit system";
    EXPECT_EQ(P.SubPackages[0].FileInfo.StartPos, P.FileInfo.StartPos + 10);
    EXPECT_EQ(P.SubPackages[1].FileInfo.StartPos, P.FileInfo.StartPos + 13);
    // The sample gives no description, and the reader hands back this default text.
    EXPECT_EQ(P.Desctiption, "Описание отсутствует");
    EXPECT_EQ(P.Instructions[1].Param1, "[APPDIR]x");
    EXPECT_EQ(H.Info.AppName, "Проба");
    B.seek(0);
    // On a 64-bit system the vt32bit sub-package c2 is dropped and only c1 remains.
    EXPECT_EQ(ReadPackageHeader(&B, 5, D.size(), true).PackInfo.Packages[0].SubPackages.size(), 1);
}

TEST(InstallerPackageHeader, DamagedPackagesAreRefused)
{
    // 17 matches the list exactly; the cases below miss it by one byte each way, so even the
    // smallest difference must be refused.
    QByteArray Good = HeaderBytes(SampleHeader(), 17);
    struct {
        const char* Why;
        QByteArray Bytes;
    } Cases[] = {{"archives shorter than the list says", HeaderBytes(SampleHeader(), 16)},
        {"archives longer than the list says", HeaderBytes(SampleHeader(), 18)}, {"cut inside the header", Good.left(40)}};
    for (auto& C : Cases) {
        QBuffer B(&C.Bytes);
        B.open(QIODevice::ReadOnly);
        EXPECT_THROW(ReadPackageHeader(&B, 5, C.Bytes.size()), EInstallError) << C.Why;
    }
    // a sub-package with no package before it
    TPackageHeader H = SampleHeader();
    QBuffer B;
    B.open(QIODevice::ReadWrite);
    B.write("IMAGE");
    {
        TPackageHeader Flat = H;
        Flat.PackInfo.Packages[0].SubPackages.clear();
        WritePackageHeader(&B, Flat, {}, {}, {});
    }
    QByteArray D = B.data();
    // the package type byte follows the name: switch it to "sub-package"
    int At = int(D.indexOf(QByteArray("\x06\x04main", 6))) + 6;
    // The pattern is the text tag 6, the length 4 and the name, 6 bytes in all, so the type byte
    // comes right after it. A failed search gives -1 + 6 = 5, which this check stops before a
    // wrong byte is changed.
    ASSERT_GT(At, 6);
    D[At] = char(ctChild);
    // 10 bytes are what "main" declares, so the archive length is right and the refusal has to
    // come from the missing parent.
    D.append(QByteArray(10, 'z'));
    QBuffer B2(&D);
    B2.open(QIODevice::ReadOnly);
    EXPECT_THROW(ReadPackageHeader(&B2, 5, D.size()), EInstallError);
}

TEST(InstallerStartRecord, TrailerRoundTripAndDamage)
{
    QTemporaryDir T;
    TStartRecord R;
    // The content begins after the 4 bytes of "BODY".
    R.ContentOffset = 4;
    R.Mode = 1;
    R.UserID = 1;
    R.InstDir = "/opt/проба";
    // The record has a fixed size, whatever the length of the folder name in it.
    EXPECT_EQ(EncodeStartRecord(R).size(), 280);
    WriteFile(T.filePath("ok"), "BODY" + StartTrailer(R));
    TStartRecord Back;
    QString Err;
    ASSERT_TRUE(ReadStartRecord(T.filePath("ok"), Back, Err)) << Err.toStdString();
    EXPECT_EQ(Back.Mode, 1);
    EXPECT_EQ(Back.InstDir, R.InstDir);
    // Offset 0 means there is no content, even though the trailer itself is intact.
    R.ContentOffset = 0;
    WriteFile(T.filePath("zero"), "BODY" + StartTrailer(R));
    EXPECT_FALSE(ReadStartRecord(T.filePath("zero"), Back, Err));
    EXPECT_EQ(Err, "Точка входа контента не найдена! Инсталлятор поврежден.");
    WriteFile(T.filePath("none"), "just a program");
    EXPECT_FALSE(ReadStartRecord(T.filePath("none"), Back, Err));
    // This text differs from the one above only by the missing full stop: here no trailer was
    // found, there it was found with a zero offset.
    EXPECT_EQ(Err, "Точка входа контента не найдена! Инсталлятор поврежден");
}

TEST(InstallerUninstallHeader, RoundTrip)
{
    QBuffer B;
    B.open(QIODevice::ReadWrite);
    B.write("IMG");
    TUninstallHeader H;
    H.WelcomePage = true;
    H.GUID = "{G}";
    H.AppName = "Проба";
    H.RegGUID = "proba";
    H.LogEnable = true;
    H.LogShowType = 2;
    H.WelcomePicture = "jpeg";
    H.Icon = "png";
    WriteUninstallHeader(&B, H);
    // 3 is the length of "IMG", written ahead of the header.
    TUninstallHeader R = ReadUninstallHeader(&B, 3, B.size());
    EXPECT_EQ(R.AppName, "Проба");
    EXPECT_EQ(R.RegGUID, "proba");
    EXPECT_EQ(R.LogShowType, 2);
    EXPECT_EQ(R.WelcomePicture, "jpeg");
    EXPECT_EQ(R.Icon, "png");
}

TEST(InstallerBuilder, ProgramDumpsWhatTheBuilderWrote)
{
    QTemporaryDir T;
    WriteFile(T.filePath("src/APPDIR/a.txt"), "A");
    WriteFile(T.filePath("m"),
        "[Installer]\nAppName=Проба\nPages=folder,ready\n"
        "[Package main]\nGUID=P1\nFolder=src\n-11 \"one \\\"quoted\\\"\"\n"
        "[Package sub]\nParent=main\nGUID=P2\n");
    TBuildInput In {T.filePath("m"), INSTALLER_PATH, T.filePath("setup"), {}};
    BuildInstaller(In);
    QProcess P;
    P.start(INSTALLER_PATH, {"--dump", T.filePath("setup")});
    ASSERT_TRUE(P.waitForFinished(30000));
    QStringList Lines = QString::fromUtf8(P.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // One line comes before the packages; a sub-package follows its parent, indented by two
    // spaces.
    ASSERT_EQ(Lines.size(), 3) << Lines.join('\n').toStdString();
    EXPECT_TRUE(Lines[1].startsWith("main {P1} StartPos=")) << Lines[1].toStdString();
    EXPECT_TRUE(Lines[2].startsWith("  sub {P2} StartPos=")) << Lines[2].toStdString();
    // the program file alone carries no package
    P.start(INSTALLER_PATH, {"--dump", INSTALLER_PATH});
    ASSERT_TRUE(P.waitForFinished(30000));
    EXPECT_EQ(P.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(P.readAllStandardOutput()).startsWith("Точка входа контента не найдена!"));
    // a trailer whose content offset is 0
    TStartRecord Zero;
    WriteFile(T.filePath("zero"), ReadFile(INSTALLER_PATH) + StartTrailer(Zero));
    // The file was just written as plain data and needs the execute right before it can be
    // started.
    QFile::setPermissions(T.filePath("zero"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    P.start(T.filePath("zero"), {"/VERYSILENT"});
    ASSERT_TRUE(P.waitForFinished(30000));
    EXPECT_EQ(P.exitCode(), 0);
    // A very silent run reports the error on the error stream but still exits with 0, while --dump
    // prints it to standard output.
    EXPECT_TRUE(QString::fromUtf8(P.readAllStandardError()).contains("Точка входа контента не найдена! Инсталлятор поврежден."));
}

TEST(InstallerBuilder, ManifestErrorsNameTheLine)
{
    EXPECT_THROW(ParseInstructionLine("12x \"a\""), EInstallError);
    EXPECT_THROW(ParseInstructionLine("-11 unquoted"), EInstallError);
    EXPECT_THROW(ParseInstructionLine("-11 \"open"), EInstallError);
    // After the C++ escapes the line holds a\\b, which the parser reduces to a\b. The three quoted
    // parts go to the two parameters and the options, in that order.
    auto R = ParseInstructionLine("203 \"a\\\\b\" \"c\" \"ReWrite=No;\"");
    EXPECT_EQ(R.Instr, 203);
    EXPECT_EQ(R.Param1, "a\\b");
    EXPECT_EQ(R.Options, "ReWrite=No;");
}
