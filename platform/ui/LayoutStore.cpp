/*
 * Stores layouts as .cfg files, one per name, and plugs the store into the program-wide layout
 * hooks. Reads and writes are repeated with pauses, as the file may be busy; both settings are
 * read afresh for each operation.
 */
#include "ui/LayoutStore.h"

#include "core/OrmelError.h"
#include "ui/Settings.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QThread>

namespace ormel::ui {

namespace {
// Another client may hold the file for a moment (two programs of one user, a profile on a share).
const TSetting<int> kCfgAttempts {"Storage/CfgAttempts", 200, "Попыток чтения и записи файла настроек"};
const TSetting<int> kCfgPauseMs {"Storage/CfgPauseMs", 20, "Пауза между попытками, мс"};

// Calls attempt until it returns true, blocking the calling thread. With 200 attempts and 20 ms
// there are 199 pauses, nearly 4 seconds in all.
template <typename F> bool WithRetries(F&& attempt)
{
    // Even a zero or negative setting leaves one attempt.
    const int attempts = qMax(1, ProgramSettings().Value(kCfgAttempts));
    // A negative pause would turn into a huge unsigned sleep.
    const int pause = qMax(0, ProgramSettings().Value(kCfgPauseMs));
    for (int i = 0; i < attempts; ++i) {
        if (attempt())
            return true;
        if (i + 1 < attempts)
            QThread::msleep(static_cast<unsigned long>(pause));
    }
    return false;
}
} // namespace

void CheckStorageKind(uint8_t AKind)
{
    // The kind is unsigned and skTreeList is the highest, so one comparison covers the range.
    if (AKind > skTreeList)
        throw EOrmelError(QStringLiteral("Неподдерживаемый тип хранилища"));
}

void TLayoutStore::InstallAsHooks()
{
    // The hooks capture this, so the store must outlive them or they must be reset first.
    Hooks().GlobalRestoreFromStorageProc = [this](const QString& n, QByteArray& s, uint8_t k) { Restore(n, s, k); };
    Hooks().GlobalStoreToStorageProc = [this](const QString& n, QByteArray& s, uint8_t k) { Store(n, s, k); };
}

TCfgFileStore::TCfgFileStore(QString AFormCfgDir, QString AGridCfgDir)
    : FFormCfgDir(std::move(AFormCfgDir))
    , FGridCfgDir(std::move(AGridCfgDir))
{
}

QString TCfgFileStore::FileName(const QString& AName, uint8_t AKind) const
{
    CheckStorageKind(AKind);
    // Grids and tree lists share a folder: "Main" of kind 1 or 2 is the same Main.cfg.
    return QDir(AKind == skForm ? FFormCfgDir : FGridCfgDir).filePath(AName + QStringLiteral(".cfg"));
}

void TCfgFileStore::Restore(const QString& AName, QByteArray& AStream, uint8_t AKind)
{
    // Checked before the name, so a bad kind raises even when the name is empty.
    CheckStorageKind(AKind);
    // Cleared first, so an empty name or a missing file gives an empty stream.
    AStream.clear();
    if (AName.isEmpty())
        return;
    const QString path = FileName(AName, AKind);
    // A layout never saved is normal and must not wait through the retries.
    if (!QFile::exists(path))
        return;
    // After the last failed attempt the stream stays empty, without a message.
    WithRetries([&] {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        AStream = f.readAll();
        return f.error() == QFileDevice::NoError;
    });
}

void TCfgFileStore::Store(const QString& AName, const QByteArray& AStream, uint8_t AKind)
{
    CheckStorageKind(AKind);
    if (AName.isEmpty())
        return;
    const QString path = FileName(AName, AKind);
    QDir().mkpath(QFileInfo(path).absolutePath());
    WithRetries([&] {
        // written aside and renamed, so a reader never sees half a layout
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // The result needs no check here, since commit fails if a write did.
        f.write(AStream);
        return f.commit();
    });
}

} // namespace ormel::ui
