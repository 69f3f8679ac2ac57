// Skins from the skins folder: the colours a skin gives, and the fall-back when its file went away.
#include "client/shell/StyleHub.h"
#include "UiTestApp.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "ui/Hooks.h"
#include "ui/OrmelForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ormel::client;

namespace {

class StyleHubTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ormel::test::EnsureWidgetApp();
        ASSERT_TRUE(FDir.isValid());
        FSaved = GlobalInfo();
        GlobalInfo().Dirs.SkinsDir = FDir.path() + QLatin1Char('/');
        GlobalInfo().Files.OrmelIni = FDir.filePath(QStringLiteral("Ormel.ini"));
        StyleHub().Warning = [this](const QString& t) { Warnings << t; };
    }
    void TearDown() override
    {
        StyleHub().ApplySkin(true, {}, {});
        StyleHub().Warning = nullptr;
        GlobalInfo() = FSaved;
    }
    void Write(const char* AName, const char* AText)
    {
        QFile f(FDir.filePath(QString::fromLatin1(AName)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AText);
    }
    QTemporaryDir FDir;
    TGlobalInfo FSaved;
    QStringList Warnings;
};

TEST_F(StyleHubTest, ASkinsColoursAndTheFallBacks)
{
    Write("Sea.skinres",
        "[Волна]\nContentColor=#102030\nSpreadSheetContentColor=#F0F0E0\nFormHeightOffset=4\n"
        "StyleSheet=QWidget { color: #102030; }\n[Штиль]\nContentColor=#405060\n");
    StyleHub().ApplySkin(false, QStringLiteral("Sea.skinres"), QStringLiteral("Волна"));
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_EQ(StyleHub().Colors().DisableControlColor, 0x102030);
    EXPECT_EQ(StyleHub().Colors().EnableControlColor, 0xF0F0E0);
    EXPECT_EQ(StyleHub().Colors().FormHeightOffset, 4);
    EXPECT_EQ(StyleHub().SkinPath(), QDir(FDir.path()).filePath(QStringLiteral("Sea.skinres")));
    StyleHub().ApplySkin(false, QStringLiteral("Sea.skinres"), QStringLiteral("Штиль"));
    EXPECT_EQ(StyleHub().Colors().DisableControlColor, 0x405060);
    EXPECT_EQ(StyleHub().Colors().EnableControlColor, 0xFFFFFF);

    // the skin's file went away: "Black" when it is there, and the configuration names it
    Write("Black.skinres", "ContentColor=#000000\n");
    StyleHub().ApplySkin(false, QStringLiteral("Gone.skinres"), QStringLiteral("Ушедший"));
    EXPECT_EQ(
        Warnings, QStringList {QStringLiteral("Используемый скин \"Ушедший\" не найден. Будет задействован скин по умолчанию.")});
    EXPECT_EQ(GlobalInfo().ClientConfig.StyleSkinName, QStringLiteral("Black"));
    EXPECT_EQ(GlobalInfo().ClientConfig.StyleSkinFile, QStringLiteral("Black.skinres"));
    EXPECT_EQ(StyleHub().SkinPath(), QDir(FDir.path()).filePath(QStringLiteral("Black.skinres")));
    EXPECT_EQ(StyleHub().Colors().DisableControlColor, 0);
    // neither: the built-in look
    QFile::remove(FDir.filePath(QStringLiteral("Black.skinres")));
    StyleHub().ApplySkin(false, QStringLiteral("Gone.skinres"), QStringLiteral("Ушедший"));
    EXPECT_EQ(GlobalInfo().ClientConfig.StyleSkinName, QStringLiteral("Default"));
    EXPECT_TRUE(GlobalInfo().ClientConfig.StyleSkinFile.isEmpty());
    EXPECT_TRUE(StyleHub().SkinPath().isEmpty());
    // the platform's own look: the configured background
    GlobalInfo().ClientConfig.BgColor = 0x223344;
    StyleHub().ApplySkin(true, QStringLiteral("Sea.skinres"), QStringLiteral("Волна"));
    EXPECT_TRUE(StyleHub().SkinName().isEmpty());
    EXPECT_EQ(StyleHub().Colors().DisableControlColor, 0x223344);
    EXPECT_EQ(StyleHub().Colors().EnableControlColor, 0xFFFFFF);
}

TEST_F(StyleHubTest, TheScrollBarModeGoesOnTopOfTheSkinAndStaysAcrossASkinChange)
{
    Write("Sea.skinres", "[Волна]\nStyleSheet=QWidget { color: #102030; }\n");
    StyleHub().ApplySkin(false, QStringLiteral("Sea.skinres"), QStringLiteral("Волна"));
    struct TCase {
        int Setting;
        int Mode;
        const char* Shows; // a piece of the application's style sheet; null: no scroll-bar rule
    };
    const TCase cases[] = {{0, 0, nullptr}, {1, 1, "width: 6px"}, {2, 2, ":hover { width: 16px; }"}, {7, 2, ":hover"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Setting);
        StyleHub().ApplyScrollBarMode(c.Setting);
        EXPECT_EQ(StyleHub().ScrollBarMode(), c.Mode);
        const QString sheet = qApp->styleSheet();
        EXPECT_EQ(sheet.contains(QStringLiteral("QScrollBar")), c.Shows != nullptr) << sheet.toStdString();
        if (c.Shows) {
            EXPECT_TRUE(sheet.contains(QString::fromLatin1(c.Shows))) << sheet.toStdString();
        }
    }
    // touch bars stay when the look changes
    StyleHub().ApplyScrollBarMode(1);
    StyleHub().ApplySkin(true, {}, {});
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("width: 6px")));
    StyleHub().ApplyScrollBarMode(0);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST_F(StyleHubTest, TheFormsTakeTheSettingsLookAndTheIconLists)
{
    TOrmelClientConfig& c = GlobalInfo().ClientConfig;
    c.CurrentStyleIdx = 0;
    c.StyleButton = 3;
    c.StyleButtonNative = false;
    c.StyleGrid = 7; // not a kind: the kind there is stays
    c.GlobalFontSize = 8;
    c.FontSizeForEdit = 9;
    c.StyleIcons = 1;
    ormel::ui::Hooks().FormsScalePrc = 125;
    StyleHub().Start();
    const ormel::ui::TOrmelStyleContainer& s = StyleHub().DefaultStyleContainer;
    EXPECT_EQ(s.ButtonStyle.Kind, ormel::ui::TLookAndFeelKind::lfUltraFlat);
    EXPECT_FALSE(s.ButtonStyle.NativeStyle);
    EXPECT_EQ(s.GridStyle.Kind, ormel::ui::TLookAndFeelKind::lfFlat);
    EXPECT_EQ(s.ButtonStyle.FontSize, 10);
    EXPECT_EQ(s.TabStyle.FontSize, 8);
    EXPECT_EQ(s.LabelStyle.FontSize, 8);
    EXPECT_EQ(s.EditStyle.FontSize, 11);
    ormel::ui::TOrmelForm form;
    EXPECT_EQ(form.OrmelProperties().StyleContainer, &s);

    // a plug-in's icon stays at the end of its list when the set changes
    QImage red(20, 20, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const int at = StyleHub().RegisterIcon(2, red);
    EXPECT_EQ(at, int(StyleHub().DefaultButtonIcons(2).size()) - 1);
    StyleHub().ApplyStyleForIcons(2);
    EXPECT_EQ(at, int(StyleHub().DefaultButtonIcons(2).size()) - 1);
    EXPECT_EQ(StyleHub().ExtractIcon(at, 2).size(), QSize(32, 32));
    EXPECT_EQ(QColor(StyleHub().ExtractIcon(at, 2).pixel(5, 5)), QColor(Qt::red));
    EXPECT_THROW(StyleHub().RegisterIcon(3, red), ormel::EOrmelError);
    EXPECT_THROW(StyleHub().ExtractIcon(0, 0), ormel::EOrmelError);
    EXPECT_THROW(StyleHub().SetFormIcon(form, 3, 0), ormel::EOrmelError);
    StyleHub().SetFormIcon(form, 3, -1); // -1 leaves the icon, whatever the type
    EXPECT_TRUE(form.windowIcon().isNull() || !form.windowIcon().availableSizes().contains(QSize(32, 32)));
    StyleHub().SetFormIcon(form, 2, at);
    EXPECT_TRUE(form.windowIcon().availableSizes().contains(QSize(32, 32)));
    ormel::ui::ResetHooks();
}

} // namespace
