#pragma once
// The installer's records, its start record and the package that travels behind the program image.
// A package is outside input: every size and count read from it is checked against what is left of
// the file before anything is allocated.
#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>

namespace ormel::inst {

// A failure with a Russian text for the user; the dispatcher catches only this class.
class EInstallError : public std::runtime_error {
public:
    explicit EInstallError(const QString& AText)
        : std::runtime_error(AText.toStdString())
        , FText(AText)
    {
    }
    const QString& Text() const { return FText; }

private:
    QString FText;
};

enum TArchitectureType : uint8_t { ar32bit = 0, ar64bit = 1, ar3264bit = 2 };
enum TLogShowType : int { lsNone = 0, lsButton = 1, lsLog = 2 };
enum TLogSaveType : int { stSave = 0, stIfError = 1, stNotSave = 2 };
enum TResultStatus : int { rsOK = 0, rsError = 1, rsNoCompatible = 2, rsNeedUnInstall = 3 };
enum TPackageType : uint8_t { ctRoot = 0, ctChild = 1 };
enum TComponentType : uint8_t { ctInner = 0, ctOuter = 1 };
enum TVisibilityType : uint8_t { vtAlways = 0, vt32bit = 1, vt64bit = 2 };
enum TInstallType : uint8_t { itAfrer = 0, itBefore = 1 };

struct TInstructionRecord {
    int16_t Instr = 0;
    QString Param1;
    QString Param2;
    QString Options;
};

struct TPackageFileInfo {
    QString FileName;
    int64_t FileSize = 0;
    int64_t StartPos = 0;
};

struct TPackageRecord {
    QString GUID;
    QString Name;
    TPackageType PackType = ctRoot;
    TComponentType CompType = ctInner;
    TVisibilityType Visibility = vtAlways;
    uint8_t InstallType = itAfrer;
    bool Selected = true;
    bool Fixed = false;
    QString Desctiption;
    int64_t SpaceSize = 0;
    TPackageFileInfo FileInfo;
    QList<TInstructionRecord> Instructions;
    bool SpecPage_DB = false;
    bool DefSelected = true;
    QList<TPackageRecord> SubPackages;
    bool AutoExtract = true;
    bool IsServicePackage = false;
};

struct TPackInfoStruct {
    QList<TPackageRecord> Packages;
};

struct TLibEntry {
    bool Use = false;
    int64_t StartPos = 0;
    int64_t Size = 0;
};

struct TInstInfoStruct {
    bool Compatible = false;
    TArchitectureType Arch = ar64bit;
    bool Pages[10] = {};
    QString AppName;
    QString DlgCaption;
    QString DopText;
    bool LogEnable = true;
    int LogShowType = lsButton;
    int LogSaveType = stIfError;
    QString DefMenuDir;
    QString LeftBottomText;
    QString UnLinkName;
    int MinOS = 0;
    bool FailIfInstalled = false;
    QString GUID;
    TLibEntry Libs[2];
};

struct TRegistrySettings {
    QString GUID, DisplayName, DisplayVersion, Publisher, HelpTelephone, HelpLink, URLInfoAbout, URLUpdateInfo, Contact, Comments;
};

struct TDBConnectSettings {
    QString ServerName, ServerLogin, ServerPassword, DBName;
};

struct TInstallationSettings {
    QString InstDir;
    QString MenuDir;
    int UserID = 0;
    bool NoUninstall = false;
    TRegistrySettings Reg;
    TDBConnectSettings DB;
};

// Everything the header holds besides the archives: the pictures and the licence as raw bytes.
struct TPackageHeader {
    TInstInfoStruct Info;
    TInstallationSettings Settings;
    QByteArray Licence, WelcomePicture, Banner, FinishPicture, Icon;
    int SharedKind = 0;
    int64_t SharedStartPos = 0;
    int64_t SharedSize = 0;
    TPackInfoStruct PackInfo;
};

// The start record: 280 bytes. Here it is a trailer at the very end of the program file, after an
// 8-byte mark, so the program reads it from its own file without a resource section.
struct TStartRecord {
    int64_t ContentOffset = 0;
    uint8_t Mode = 0;
    uint8_t Arch = ar64bit;
    int32_t UserID = 0;
    QString InstDir;
};
constexpr int kStartRecordSize = 280;
constexpr int kTrailerSize = kStartRecordSize + 8;
QByteArray EncodeStartRecord(const TStartRecord& R);
TStartRecord DecodeStartRecord(const QByteArray& ABytes);
// Reads the trailer of a program file; false when the file has none (ANoRecord set) or cannot be read.
bool ReadStartRecord(const QString& AFile, TStartRecord& R, QString& AError);
QByteArray StartTrailer(const TStartRecord& R);

// The tagged value stream.
class TValueWriter {
public:
    explicit TValueWriter(QIODevice* D)
        : FD(D)
    {
    }
    void ListStart() { Byte(1); }
    void ListEnd() { Byte(0); }
    void Bool(bool V) { Byte(V ? 9 : 8); }
    void Int(int64_t V);
    void Int64(int64_t V) { Int(V); }
    void Text(const QString& S);
    void RawByte(uint8_t B) { Byte(B); }
    void Raw(const QByteArray& B);
    void SizedBlock(const QByteArray& B) { Int(B.size()), Raw(B); }

private:
    void Byte(uint8_t B);
    QIODevice* FD;
};

class TValueReader {
public:
    TValueReader(QIODevice* D, int64_t AEnd)
        : FD(D)
        , FEnd(AEnd)
    {
    }
    void ListStart();
    void ListEnd();
    bool Bool();
    int32_t Int();
    int64_t Int64();
    QString Text();
    uint8_t RawByte();
    QByteArray Raw(int64_t N);
    void Skip(int64_t N);
    int64_t Pos() const { return FD->pos(); }
    int64_t Left() const { return FEnd - FD->pos(); }

private:
    uint8_t Tag();
    QByteArray Take(int64_t N);
    QIODevice* FD;
    int64_t FEnd;
};

void WriteInstructions(TValueWriter& W, const QList<TInstructionRecord>& L);
// Writes parts 1 to 4 of the header, followed by nothing: the caller appends the archives in order.
void WritePackageHeader(
    QIODevice* D, const TPackageHeader& H, const QByteArray& AdoLib, const QByteArray& UniLib, const QByteArray& SharedSources);
// Reads the header from AOffset to AEnd (the end of the package); computes the archive positions and
// checks that the archives end exactly at AEnd. AHide64 / AHide32: the bitness filter.
TPackageHeader ReadPackageHeader(QIODevice* D, int64_t AOffset, int64_t AEnd, bool ASystem64 = true);
bool IsHiddenByBitness(const TPackageRecord& P, bool ASystem64);

struct TUninstallHeader {
    bool WelcomePage = false, FinishPage = false;
    QString GUID;
    int Arch = ar64bit;
    QString LeftBottomText, AppName, DlgCaption, RegGUID;
    bool LogEnable = false;
    int LogShowType = 0, LogSaveType = 0;
    QByteArray WelcomePicture, FinishPicture, Icon;
};
void WriteUninstallHeader(QIODevice* D, const TUninstallHeader& H);
TUninstallHeader ReadUninstallHeader(QIODevice* D, int64_t AOffset, int64_t AEnd);

// "1.0 Кбайт" and the like.
QString SizeToText(int64_t N);
QString NewGuidString(bool AKeepBraces);

// Command-line switches: "/" or "-", names compared without regard to case.
bool HasSwitch(const QStringList& AArgs, const QString& AName);
bool GetSwitchValue(const QStringList& AArgs, const QString& AName, QString& AValue);
bool GetSwitchInteger(const QStringList& AArgs, const QString& AName, int& AValue);

// One line per package and sub-package with its archive position, for the administrators.
QStringList DumpPackages(const TPackageHeader& H);

} // namespace ormel::inst
