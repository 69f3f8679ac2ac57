#pragma once
// The server's work log: one plain-text file "OrmhostWork.log" for the whole process, appended to by
// every thread (data modules, sessions, timers, the notification centre). Writers are serialised
// inside the process and across processes, one whole line at a time.
#include "core/DateTime.h"

#include <QString>
#include <cstdint>

namespace ormel::server {

// Appends one line "[pid] date time: text" (an empty text writes an empty line). Never raises: a line
// that cannot be written is lost.
void WriteWorkLog(const QString& AText) noexcept;

// Sets the log folder to the configured one and creates it with all missing parents: ORMEL_LOG_DIR
// when set, else /var/lib/ormel/Ormhost/ for root, else $XDG_STATE_HOME (or ~/.local/state) +
// /ormel/Ormhost/. Reports nothing.
void InitWorkLogFolder() noexcept;
// The folder InitWorkLogFolder would choose, ending in a path delimiter.
QString DefaultWorkLogFolder();
// Sets the log folder (a path delimiter is added when missing) and creates it; an empty folder means
// the current one.
void SetWorkLogFolder(const QString& AFolder) noexcept;
QString GetWorkLogFolder();
// The log file: log folder + "OrmhostWork.log".
QString GetWorkLogFileName();

// One log line as written, without the line end.
QString FormatWorkLogLine(uint32_t AProcessId, TDateTime AMoment, const QString& AText);

// The calling thread's id as data modules put it at the end of their lines, in parentheses.
uint64_t CurrentWorkLogThreadId();
QString WorkLogThreadText(uint64_t AThreadId);
inline QString WorkLogThreadText()
{
    return WorkLogThreadText(CurrentWorkLogThreadId());
}

} // namespace ormel::server
