#pragma once
// The two single-byte code pages the system's files and stored forms use: the ANSI code page
// (windows-1251) and the OEM code page of dBase files (866). A character a code page cannot hold
// becomes "?".
#include <QByteArray>
#include <QString>

namespace ormel {

QByteArray ToAnsiBytes(const QString& AText);
QString FromAnsiBytes(const QByteArray& ABytes);
QByteArray ToOemBytes(const QString& AText);
QString FromOemBytes(const QByteArray& ABytes);

QByteArray AnsiToOemBytes(const QByteArray& ABytes);
QByteArray OemToAnsiBytes(const QByteArray& ABytes);

} // namespace ormel
