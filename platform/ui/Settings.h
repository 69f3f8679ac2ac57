#pragma once
// Typed settings: each is declared once beside the code that uses it, with its key, its default and
// what it means, and read through one registry over an ini file. Every declaration is listed in
// TSettingsRegistry::Declared(), so a settings window or a tool can show them all.
//
//   inline const TSetting<int> kRetryCount{"Storage/RetryCount", 200, "Попыток чтения файла настроек"};
//   int n = registry.Value(kRetryCount);
#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace ormel::ui {

struct TSettingInfo {
    QString Key;
    QVariant Default;
    QString Meaning;
};

namespace detail {
void DeclareSetting(TSettingInfo info);
}

template <typename T> class TSetting {
public:
    TSetting(const char* AKey, T ADefault, const char* AMeaning)
        : FKey(QString::fromUtf8(AKey))
        , FDefault(std::move(ADefault))
    {
        detail::DeclareSetting({FKey, QVariant::fromValue(FDefault), QString::fromUtf8(AMeaning)});
    }
    const QString& Key() const { return FKey; }
    const T& Default() const { return FDefault; }

private:
    QString FKey;
    T FDefault;
};

class TSettingsRegistry {
public:
    // No file: every setting answers its default and writes are kept in memory only.
    explicit TSettingsRegistry(const QString& AIniPath = {});
    ~TSettingsRegistry();

    template <typename T> T Value(const TSetting<T>& s) const
    {
        const QVariant v = Raw(s.Key());
        return v.isValid() && v.canConvert<T>() ? v.value<T>() : s.Default();
    }
    template <typename T> void SetValue(const TSetting<T>& s, const T& v) { SetRaw(s.Key(), QVariant::fromValue(v)); }

    static const std::vector<TSettingInfo>& Declared();

private:
    QVariant Raw(const QString& key) const;
    void SetRaw(const QString& key, const QVariant& v);
    std::unique_ptr<QSettings> FFile;
    QVariantMap FMemory;
};

// The registry the program reads; the application points it at its ini file at start.
TSettingsRegistry& ProgramSettings();
void SetProgramSettings(std::unique_ptr<TSettingsRegistry> ARegistry);

} // namespace ormel::ui
