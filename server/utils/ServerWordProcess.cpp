/*
 * Finds processes by name in /proc and stops one by id. GetWordProcessList does the scan the other
 * two rest on: a list taken before a program starts goes to GetNewWordProcessList afterwards, and
 * an id from that result can go to KillWordProcess. No state is kept between calls, so each answer
 * is a snapshot of its moment.
 */
#include "server/utils/ServerWordProcess.h"

#include "core/OrmelError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace ormel::server {

namespace {

// The kernel keeps at most 15 characters of a process's own name.
constexpr qsizetype kCommLength = 15;

// AUpperName must already be in upper case; only the names read from /proc are converted here.
bool IsProcessNamed(const QString& AProcDir, const QString& AUpperName)
{
    // The executable's file name when we may read it; the process's own name otherwise (also what a
    // program run under a loader, such as a Windows program, calls itself).
    const QString exe = QFileInfo(AProcDir + QStringLiteral("/exe")).symLinkTarget();
    if (!exe.isEmpty() && QFileInfo(exe).fileName().toUpper() == AUpperName)
        return true;
    QFile comm(AProcDir + QStringLiteral("/comm"));
    // A process that ended since the folder was listed fails to open here and simply does not
    // match.
    if (!comm.open(QIODevice::ReadOnly))
        return false;
    const QString name = QString::fromUtf8(comm.readAll()).trimmed().toUpper();
    // The wanted name is cut like the kernel's: "WINWORD.EXE" (11 characters) compares whole, a
    // 20-character name by its first 15.
    return !name.isEmpty() && name == AUpperName.left(kCommLength);
}

} // namespace

void GetWordProcessList(TProcessIdList& AList, const QString& AExeName)
{
    AList.clear();
    try {
        const QString upper = AExeName.toUpper();
        QDir proc(QStringLiteral("/proc"));
        if (!proc.exists())
            throw EOrmelError(QStringLiteral("/proc недоступен"));
        for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool ok = false;
            const uint32_t pid = entry.toUInt(&ok);
            // Only numeric entries are processes; "self" or "sys" fail the conversion.
            if (ok && IsProcessNamed(proc.filePath(entry), upper))
                AList.push_back(pid);
        }
    } catch (const std::exception& e) {
        throw EOrmelError(QStringLiteral("Ошибка при чтении запущенных процессов \"%1\"").arg(AExeName) + QStringLiteral("\r\n")
            + QString::fromUtf8(e.what()));
    }
}

void GetNewWordProcessList(const TProcessIdList& ABefore, TProcessIdList& AList, const QString& AExeName)
{
    // ABefore must not be the same vector as AList, since this would empty it and make every
    // process look new.
    AList.clear();
    try {
        TProcessIdList now;
        GetWordProcessList(now, AExeName);
        for (uint32_t pid : now) {
            if (std::find(ABefore.begin(), ABefore.end(), pid) == ABefore.end())
                AList.push_back(pid);
        }
    } catch (const std::exception& e) {
        AList.clear();
        throw EOrmelError(QStringLiteral("Ошибка при вычислении текущего запущенного процесса \"%1\"").arg(AExeName)
            + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
    }
}

int KillWordProcess(uint32_t AProcessID, const QString& AExeName)
{
    try {
        TProcessIdList now;
        GetWordProcessList(now, AExeName);
        // Scanned afresh because the system may have given the id to another program since the
        // caller got it.
        if (std::find(now.begin(), now.end(), AProcessID) == now.end())
            return 0;
        if (::kill(static_cast<pid_t>(AProcessID), SIGKILL) != 0)
            return errno;
        return 0;
    } catch (...) {
        return -1;
    }
}

} // namespace ormel::server
