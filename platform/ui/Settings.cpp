/*
 * Backs the typed settings with two lazily made statics, the list of declarations and the registry
 * of the program, and sends each raw read or write either to an ini file or to a map in memory.
 */
#include "ui/Settings.h"

namespace ormel::ui {

namespace {
// A static inside a function, because settings are declared by constructors of globals in other
// units, which may run before a global here exists.
std::vector<TSettingInfo>& DeclaredList()
{
    static std::vector<TSettingInfo> list;
    return list;
}
std::unique_ptr<TSettingsRegistry>& ProgramRegistry()
{
    static std::unique_ptr<TSettingsRegistry> r = std::make_unique<TSettingsRegistry>();
    return r;
}
} // namespace

void detail::DeclareSetting(TSettingInfo info)
{
    DeclaredList().push_back(std::move(info));
}

TSettingsRegistry::TSettingsRegistry(const QString& AIniPath)
{
    if (!AIniPath.isEmpty())
        FFile = std::make_unique<QSettings>(AIniPath, QSettings::IniFormat);
}

TSettingsRegistry::~TSettingsRegistry() = default;

const std::vector<TSettingInfo>& TSettingsRegistry::Declared()
{
    return DeclaredList();
}

QVariant TSettingsRegistry::Raw(const QString& key) const
{
    if (FFile)
        return FFile->value(key);
    return FMemory.value(key);
}

void TSettingsRegistry::SetRaw(const QString& key, const QVariant& v)
{
    if (FFile)
        FFile->setValue(key, v);
    else
        FMemory.insert(key, v);
}

TSettingsRegistry& ProgramSettings()
{
    return *ProgramRegistry();
}

// A null argument installs a memory-only registry, so ProgramSettings() can dereference without a
// check. References taken earlier end with the replaced registry.
void SetProgramSettings(std::unique_ptr<TSettingsRegistry> ARegistry)
{
    ProgramRegistry() = ARegistry ? std::move(ARegistry) : std::make_unique<TSettingsRegistry>();
}

} // namespace ormel::ui
