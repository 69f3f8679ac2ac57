#pragma once
// The server's work log: one plain-text file "OrmhostWork.log" for the whole process, appended to by
// every thread (data modules, sessions, timers, the notification centre). Writers are serialised
// inside the process and across processes, one whole line at a time.
#include "core/DateTime.h"

#include <QString>
#include <chrono>
#include <cstdint>

namespace ormel::server {

// Appends one line "[pid] date time: text" (an empty text writes an empty line). Never raises: a line
// that cannot be written is lost. Control characters in the text are escaped, so that an entry is
// always one line, and a text over 8 KiB characters is cut.
void WriteWorkLog(const QString& AText) noexcept;

// A text from outside (a client, the database) as it goes into a log line: control characters and
// backslashes escaped ("\r", "\n", "\e", "\x7f", "\u{2028}"), cut to AMax characters with the whole
// length noted, so that no client can forge a line or fill the disk with one call.
QString WorkLogText(const QString& AText, qsizetype AMax = 256);

// A line any client can make the server write as often as it connects, before it has logged in:
// within each interval only the first line of a text (ASuffix, the thread's number, is not part of
// the text) is written; its repeats are counted and written as one line with their number once the
// interval is over (at the next such line, or at FlushWorkLogRepeats). Past 256 texts in one interval
// the others are counted together. So no client can flush the log's history by connecting.
void WriteWorkLogRepeating(const QString& AText, const QString& ASuffix = {}) noexcept;
void FlushWorkLogRepeats() noexcept;
// 60 s unless set (tests shorten it).
void SetWorkLogRepeatInterval(std::chrono::milliseconds AInterval) noexcept;

// The log goes to "OrmhostWork.log.1" (older ones shifted up to .Keep) when a line would take it
// past MaxBytes. Section [WorkLog] of the server's ini file: MaxSizeMB, Keep.
struct TWorkLogRotation {
    qint64 MaxBytes = 16 * 1024 * 1024; // 0: never rotated
    int Keep = 5;
};
void SetWorkLogRotation(const TWorkLogRotation& ARotation);
TWorkLogRotation ReadWorkLogRotation(const QString& AIniFileName);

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
