// Skins from the skins folder: the colours a skin gives, and the fall-back when its file went away.
#include "client/shell/StyleHub.h"
#include "UiTestApp.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "ui/Hooks.h"
#include "ui/OrmelForm.h"
#include "ui/OrmelStyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QSettings>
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
        StyleHub().ApplyStyleForEdit(1, true);
        StyleHub().ApplyStyleForIcons(0);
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

// A first start with our dark skin among the program's skins: the user's look becomes that skin, flat, once;
// what the user chooses afterwards stays. Without the skin nothing is done and the action waits for it.
TEST_F(StyleHubTest, TheFirstStartTakesTheDarkSkinOnceWhenTheProgramHasIt)
{
    TOrmelClientConfig& c = GlobalInfo().ClientConfig;
    c = TOrmelClientConfig();
    const auto ini = [this](const char* AKey) {
        return QSettings(FDir.filePath(QStringLiteral("Ormel.ini")), QSettings::IniFormat).value(QString::fromLatin1(AKey));
    };
    StyleHub().Start();
    EXPECT_FALSE(ini("AutoActions/SetFirstSkin").isValid()) << "no skin yet: tried again later";
    EXPECT_EQ(c.CurrentStyleIdx, 0);

    Write("Black.skinres", "[Black]\nContentColor=#101010\nSpreadSheetContentColor=#202020\n");
    StyleHub().Start();
    EXPECT_EQ(ini("AutoActions/SetFirstSkin").toString(), QStringLiteral("TRUE"));
    EXPECT_EQ(c.CurrentStyleIdx, 1);
    EXPECT_EQ(c.StyleSkinFile, QStringLiteral("Black.skinres"));
    EXPECT_EQ(c.StyleSkinName, QStringLiteral("Black"));
    EXPECT_EQ(c.StyleEdit, 1);
    EXPECT_EQ(std::vector<int>({c.StyleButton, c.StyleGrid, c.StyleTab}), std::vector<int>({0, 0, 0}));
    EXPECT_FALSE(c.StyleEditNative || c.StyleButtonNative || c.StyleGridNative || c.StyleTabNative);
    EXPECT_EQ(ini("UserConfig/StyleSkinName").toString(), QStringLiteral("Black")) << "the style group is saved";
    EXPECT_EQ(StyleHub().SkinName(), QStringLiteral("Black"));
    EXPECT_EQ(StyleHub().Colors().DisableControlColor, 0x101010);
    EXPECT_EQ(StyleHub().DefaultStyleContainer.EditBorders.Normal, ormel::ui::TEditBorderStyle::ebsFlat);

    // the user went back to the platform's look: the action does not come again
    c.CurrentStyleIdx = 0;
    c.StyleEditNative = true;
    StyleHub().Start();
    EXPECT_EQ(c.CurrentStyleIdx, 0);
    EXPECT_TRUE(c.StyleEditNative);
    EXPECT_TRUE(Warnings.isEmpty());
    c = TOrmelClientConfig();
}

// The editors' border of the settings (3D, flat, Office, single, thick, ultra flat, none) on every line of the
// forms while the editors are not native, the same at rest, disabled, focused and under the mouse; a value outside
// the table keeps the border there is; the native look draws none of ours.
TEST_F(StyleHubTest, TheEditorsBorderFollowsTheSettingInEveryState)
{
    using ormel::ui::TEditBorderStyle;
    GlobalInfo().ClientConfig = TOrmelClientConfig();
    StyleHub().Start(); // forms made from now on take the hub's look
    ormel::ui::TOrmelForm form;
    ASSERT_EQ(form.OrmelProperties().StyleContainer, &StyleHub().DefaultStyleContainer);
    auto* line = new QLineEdit(&form);
    form.resize(200, 60);
    line->setGeometry(10, 10, 150, 24);
    struct TCase {
        int Setting;
        TEditBorderStyle Border;
        const char* Rule;
    };
    const TCase cases[]
        = {{0, TEditBorderStyle::ebs3D, "border: 2px inset"}, {1, TEditBorderStyle::ebsFlat, "border: 1px solid palette(dark)"},
            {2, TEditBorderStyle::ebsOffice11, "border: 1px solid palette(highlight)"},
            {3, TEditBorderStyle::ebsSingle, "border: 1px solid palette(shadow)"},
            {4, TEditBorderStyle::ebsThick, "border: 2px solid palette(shadow)"},
            {5, TEditBorderStyle::ebsUltraFlat, "border: 1px solid palette(mid)"}, {6, TEditBorderStyle::ebsNone, "border: none"},
            {7, TEditBorderStyle::ebsNone, "border: none"}};
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Setting);
        StyleHub().ApplyStyleForEdit(t.Setting, false);
        StyleHub().ForceUpdateComponents();
        const ormel::ui::TEditBorders& b = StyleHub().DefaultStyleContainer.EditBorders;
        EXPECT_EQ(b.Normal, t.Border);
        EXPECT_TRUE(b.Disabled == t.Border && b.Focused == t.Border && b.Hot == t.Border);
        EXPECT_EQ(ormel::ui::EditBorderOf(*line), t.Border);
        const QString sheet = qApp->styleSheet();
        const QString marked = QStringLiteral("[OrmelEditBorder=\"%1\"]").arg(int(t.Border));
        for (const char* state : {"", ":hover", ":focus", ":disabled"}) {
            const QString at = marked + QString::fromLatin1(state);
            EXPECT_TRUE(sheet.contains(QStringLiteral("QLineEdit") + at + QStringLiteral(", ")));
            EXPECT_TRUE(sheet.contains(QStringLiteral("QTextEdit") + at + QStringLiteral(" { ") + QString::fromLatin1(t.Rule)))
                << state << " " << sheet.toStdString();
        }
    }
    // drawn: a thick border is dark at the line's edge, none leaves the line's own background there
    const auto edge = [&](int ASetting) {
        StyleHub().ApplyStyleForEdit(ASetting, false);
        StyleHub().ForceUpdateComponents();
        line->ensurePolished();
        return QColor(line->grab().toImage().pixel(0, line->height() / 2)).lightness();
    };
    const int thick = edge(4), none = edge(6);
    EXPECT_GT(none, 150);
    EXPECT_LT(thick, none - 60);
    // native: no border of ours and no rule
    StyleHub().ApplyStyleForEdit(4, true);
    StyleHub().ForceUpdateComponents();
    EXPECT_FALSE(ormel::ui::EditBorderOf(*line).has_value());
    EXPECT_FALSE(qApp->styleSheet().contains(QStringLiteral("OrmelEditBorder")));
    ormel::ui::ResetHooks();
}

// The three icon sets are three looks of the same icons in the same places: the flat set differs from the
// standard one, and a plug-in's icon stays last in each.
TEST_F(StyleHubTest, TheIconSetsDifferAndKeepThePlugInIconsLast)
{
    StyleHub().ApplyStyleForIcons(0);
    const size_t count = StyleHub().DefaultButtonIcons(1).size();
    ASSERT_GT(count, 0u);
    QImage green(16, 16, QImage::Format_ARGB32);
    green.fill(Qt::green);
    const int at = StyleHub().RegisterIcon(1, green);
    std::vector<QImage> standard;
    for (size_t i = 0; i < count; ++i)
        standard.push_back(StyleHub().ExtractIcon(int(i), 1));
    for (int set : {1, 2, 5}) {
        SCOPED_TRACE(set);
        StyleHub().ApplyStyleForIcons(set);
        ASSERT_EQ(StyleHub().DefaultButtonIcons(1).size(), count + 1);
        EXPECT_EQ(QColor(StyleHub().ExtractIcon(at, 1).pixel(3, 3)), QColor(Qt::green));
        if (set == 1)
            continue; // the classic style may draw as the program's on this platform
        int differing = 0;
        for (size_t i = 0; i < count; ++i)
            differing += StyleHub().ExtractIcon(int(i), 1) != standard[i];
        EXPECT_GT(differing, int(count) / 2) << "the flat set is its own";
    }
}

} // namespace
