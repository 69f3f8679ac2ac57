#pragma once
// Finding and stopping the word-processor processes a report started, so that a hung report can stop
// exactly the instance it started and nothing else.
#include <QString>
#include <cstdint>
#include <vector>

namespace ormel::server {

using TProcessIdList = std::vector<uint32_t>;

// The executable the Word reports drive.
inline const QString& WordExeName()
{
    static const QString name = QStringLiteral("WINWORD.EXE");
    return name;
}

// The ids of the running processes whose executable file name, in upper case, is AExeName. Raises
// EOrmelError("Ошибка при чтении запущенных процессов \"<name>\"" CR LF + cause).
void GetWordProcessList(TProcessIdList& AList, const QString& AExeName = WordExeName());
// The processes of that name not in ABefore (all of them when ABefore is empty).
void GetNewWordProcessList(const TProcessIdList& ABefore, TProcessIdList& AList, const QString& AExeName = WordExeName());
// Stops the process when it is one of that name: 0 when it is not or was stopped, the system's error
// code when stopping failed, -1 on any other failure.
int KillWordProcess(uint32_t AProcessID, const QString& AExeName = WordExeName());

} // namespace ormel::server
