#pragma once
// The number and date conventions texts are written and read with. The system is used in Russian,
// so the defaults are the Russian ones; tests and callers may switch them per thread.
#include <QChar>
#include <QString>

namespace ormel {

struct FormatSettings {
    QChar DecimalSeparator = QLatin1Char(',');
    QChar ThousandSeparator = QChar(0x00A0); // a no-break space: a grouped sum never breaks across lines
    QChar DateSeparator = QLatin1Char('.');
    QChar TimeSeparator = QLatin1Char(':');

    static FormatSettings& Current(); // per thread, initialised from the process defaults
    static FormatSettings& ProcessDefaults();
};

// Sets the current thread's settings for a scope and restores them afterwards.
class ScopedFormatSettings {
public:
    explicit ScopedFormatSettings(const FormatSettings& s)
        : FSaved(FormatSettings::Current())
    {
        FormatSettings::Current() = s;
    }
    ~ScopedFormatSettings() { FormatSettings::Current() = FSaved; }
    ScopedFormatSettings(const ScopedFormatSettings&) = delete;
    ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

private:
    FormatSettings FSaved;
};

} // namespace ormel
