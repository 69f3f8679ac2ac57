#include "client/shell/StyleHub.h"

#include "client/plugins/PluginManager.h"
#include "client/startup/GlobalInfo.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QSettings>

namespace ormel::client {

namespace {

int ColorValue(const QVariant& AValue)
{
    const QColor c(AValue.toString());
    return c.isValid() ? int(c.rgb() & 0xFFFFFF) : -1;
}

} // namespace

TStyleHub& StyleHub()
{
    static TStyleHub hub;
    return hub;
}

void TStyleHub::Start()
{
    const TOrmelClientConfig& c = GlobalInfo().ClientConfig;
    if (c.CurrentStyleIdx == 1)
        ApplySkin(false, c.StyleSkinFile, c.StyleSkinName);
    else
        InitColors();
}

void TStyleHub::ApplySkin(bool ANativeStyle, const QString& AFileName, const QString& ASkinName)
{
    TOrmelClientConfig& config = GlobalInfo().ClientConfig;
    const QDir skins(GlobalInfo().Dirs.SkinsDir);
    QString file = AFileName, name = ASkinName;
    FStyleSheet.clear();
    FContentColor = FSpreadSheetColor = -1;
    FColors.FormHeightOffset = FColors.FormWidthOffset = 0;
    if (!ANativeStyle && !file.isEmpty() && !name.isEmpty() && !QFile::exists(skins.filePath(file))) {
        const QString requested = name;
        if (QFile::exists(skins.filePath(QStringLiteral("Black.skinres")))) {
            file = QStringLiteral("Black.skinres");
            name = QStringLiteral("Black");
        } else {
            file.clear();
            name = QStringLiteral("Default");
        }
        config.StyleSkinFile = file;
        config.StyleSkinName = name;
        if (!GlobalInfo().Files.OrmelIni.isEmpty())
            config.SaveClientConfigStyle();
        const QString text
            = QStringLiteral("Используемый скин \"%1\" не найден. Будет задействован скин по умолчанию.").arg(requested);
        if (Warning)
            Warning(text);
        else
            ui::ShowWarningMsg(text);
    }
    FSkinName = ANativeStyle ? QString() : name;
    FSkinPath = !ANativeStyle && !file.isEmpty() ? skins.filePath(file) : QString();
    if (!FSkinPath.isEmpty()) {
        QSettings skin(FSkinPath, QSettings::IniFormat);
        // a file holding one skin may not name its group
        const QStringList groups = skin.childGroups();
        if (groups.contains(name))
            skin.beginGroup(name);
        FStyleSheet = skin.value(QStringLiteral("StyleSheet")).toString();
        FContentColor = ColorValue(skin.value(QStringLiteral("ContentColor")));
        FSpreadSheetColor = ColorValue(skin.value(QStringLiteral("SpreadSheetContentColor")));
        FColors.FormHeightOffset = skin.value(QStringLiteral("FormHeightOffset"), 0).toInt();
        FColors.FormWidthOffset = skin.value(QStringLiteral("FormWidthOffset"), 0).toInt();
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        qApp->setStyleSheet(FStyleSheet);
    InitColors();
    plugins::GetPluginManager().SendGlobalNotification(QStringLiteral("CHANGE_SKIN"));
}

void TStyleHub::InitColors()
{
    if (!FSkinName.isEmpty() && !FSkinPath.isEmpty()) {
        FColors.DisableControlColor = FContentColor >= 0 ? FContentColor : DefaultBgColor();
        FColors.EnableControlColor = FSpreadSheetColor >= 0 ? FSpreadSheetColor : 0xFFFFFF;
        return;
    }
    const int bg = GlobalInfo().ClientConfig.BgColor;
    FColors = {bg != 0 ? bg : DefaultBgColor(), 0xFFFFFF, 0, 0};
}

} // namespace ormel::client
