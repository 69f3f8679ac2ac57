/*
 * Turns the stored look settings into what the windows draw: one application style sheet, a style
 * container the forms share, two control colours and two icon lists. The sheet is joined from
 * three parts held apart (skin, scroll bars, edit borders), so a change of one part keeps the
 * other two. Start reads the configuration, fills the container and connects the plug-in services
 * before it applies the skin; ApplySkin then loads the skin's values, sets the sheet, recomputes
 * the colours and tells the plug-ins, in that order. The sheet, the form updates and the shipped
 * icon sets are skipped when the application object is no QApplication.
 */
#include "client/shell/StyleHub.h"

#include "client/plugins/PluginCore.h"
#include "client/plugins/PluginManager.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "ui/Dialogs.h"
#include "ui/Hooks.h"
#include "ui/OrmelForm.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <cstring>
#include <memory>

namespace ormel::client {

namespace {

// Gives the colour as 0xRRGGBB without alpha, or -1 when the text is missing or no colour.
// "#FF8000" gives 0xFF8000. Black is a valid 0, so callers test for >= 0 and not for non-zero.
int ColorValue(const QVariant& AValue)
{
    const QColor c(AValue.toString());
    return c.isValid() ? int(c.rgb() & 0xFFFFFF) : -1;
}

} // namespace

TStyleHub& StyleHub()
{
    // Built on the first call and kept until the process ends; the functions Start hands out hold
    // this object's address and count on that.
    static TStyleHub hub;
    return hub;
}

void TStyleHub::Start()
{
    // a user who never chose a look starts with our dark skin when the program has it
    SetFirstSkin();
    // Read after SetFirstSkin, and by reference, so a look chosen by that step is the one applied
    // below.
    const TOrmelClientConfig& c = GlobalInfo().ClientConfig;
    // forms made from now on take the container's look when they are loaded
    ui::Hooks().DefaultStyleContainer = &DefaultStyleContainer;
    DefaultStyleContainer.TabStyle.NativeStyle = false;
    ApplyStyleForEdit(c.StyleEdit, c.StyleEditNative);
    ApplyStyleForButtons(c.StyleButton, c.StyleButtonNative);
    ApplyStyleForGrids(c.StyleGrid, c.StyleGridNative);
    ApplyStyleForTabs(c.StyleTab, c.StyleTabNative);
    ApplyStyleForIcons(c.StyleIcons);
    ApplyGlobalFont();
    // the plug-ins' icons and skin questions are answered here
    plugins::TPluginCoreServices& ps = plugins::PluginCoreServices();
    ps.RegisterIcon = [this](int AIconType, const OPBitmap& ABitmap) {
        // This image only wraps the plug-in's pixels and owns nothing. The copy() below takes them
        // over, so the stored icon doesn't depend on the plug-in's buffer after the call.
        const QImage image(reinterpret_cast<const uchar*>(ABitmap.Pixels), ABitmap.Width, ABitmap.Height, QImage::Format_ARGB32);
        return RegisterIcon(AIconType, image.copy());
    };
    ps.ExtractIcon = [this](int AIndex, int AIconType) -> OPBitmap* {
        const QImage image = ExtractIcon(AIndex, AIconType);
        OPBitmap* b = OPBitmapAlloc(image.width(), image.height());
        // Rows are copied one at a time into a buffer with no gaps between them: in a 16-pixel
        // icon row 2 starts at pixel 32 and takes 64 bytes. The image's own width is used, as an
        // icon can come out smaller than its list's size.
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(&b->Pixels[size_t(y) * size_t(image.width())], image.constScanLine(y), size_t(image.width()) * 4);
        return b;
    };
    ps.SkinFileName = [this] { return FSkinPath; };
    // The plug-in services are set by now, because ApplySkin notifies the plug-ins and they may
    // ask for the skin file in reply. Without a skin only the colours are computed and no
    // notification goes out.
    if (c.CurrentStyleIdx == 1)
        ApplySkin(false, c.StyleSkinFile, c.StyleSkinName);
    else
        InitColors();
    ApplyScrollBarMode(c.ScrollBarStyle);
}

void TStyleHub::ApplySkin(bool ANativeStyle, const QString& AFileName, const QString& ASkinName)
{
    TOrmelClientConfig& config = GlobalInfo().ClientConfig;
    const QDir skins(GlobalInfo().Dirs.SkinsDir);
    // Copies, because the arguments may be the configuration's own strings, as they are when Start
    // calls, and the fallback below overwrites those.
    QString file = AFileName, name = ASkinName;
    // Everything the former skin set is cleared first, so a key the new skin lacks falls to its
    // default and not to the old skin's value.
    FStyleSheet.clear();
    FContentColor = FSpreadSheetColor = -1;
    FColors.FormHeightOffset = FColors.FormWidthOffset = 0;
    // Only a skin named in full, by file and by name, is looked for here; an empty file name means
    // the built-in look and raises no warning.
    if (!ANativeStyle && !file.isEmpty() && !name.isEmpty() && !QFile::exists(skins.filePath(file))) {
        const QString requested = name;
        if (QFile::exists(skins.filePath(QStringLiteral("Black.skinres")))) {
            file = QStringLiteral("Black.skinres");
            name = QStringLiteral("Black");
        } else {
            file.clear();
            name = QStringLiteral("Default");
        }
        // The replacement is stored so that the next start asks for a skin that exists, or for the
        // built-in look with its empty file name, and doesn't repeat the warning.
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
    FNativeStyle = ANativeStyle;
    FSkinName = ANativeStyle ? QString() : name;
    DefaultStyleContainer.SkinName = FSkinName;
    // An empty path means no skin file is read. After the fallback to "Default" the name is set
    // but the path is empty, so InitColors uses the configured background.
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
    // The sheet and the colours are in place before the notification, so a plug-in that asks back
    // gets the new skin's values.
    SetAppStyleSheet();
    InitColors();
    plugins::GetPluginManager().SendGlobalNotification(QStringLiteral("CHANGE_SKIN"));
}

void TStyleHub::RefreshSkin()
{
    SetAppStyleSheet();
    ForceUpdateComponents();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* w : QApplication::topLevelWidgets())
            w->update();
}

// Later rules win over earlier ones of equal weight, so the scroll bar and edit rules stand after
// the skin's and override it.
void TStyleHub::SetAppStyleSheet() const
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        qApp->setStyleSheet(FStyleSheet + FScrollBarSheet + FEditSheet);
}

void TStyleHub::ApplyScrollBarMode(int AScrollBarStyle)
{
    // Any value but 0 and 1 is stored as 2, so ScrollBarMode() reports 2 for a setting of 7 or -1.
    FScrollBarMode = AScrollBarStyle == 0 || AScrollBarStyle == 1 ? AScrollBarStyle : 2;
    switch (FScrollBarMode) {
    // With no rules here, bars the skin styles itself keep the skin's look.
    case 0: FScrollBarSheet.clear(); break;
    // thin bars without arrow buttons, as on a touch screen
    case 1:
        FScrollBarSheet = QStringLiteral("\nQScrollBar:vertical { width: 6px; } QScrollBar:horizontal { height: 6px; }"
                                         " QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }");
        break;
    // thin until the mouse is over them
    default:
        FScrollBarSheet
            = QStringLiteral("\nQScrollBar:vertical { width: 8px; } QScrollBar:horizontal { height: 8px; }"
                             " QScrollBar:vertical:hover { width: 16px; } QScrollBar:horizontal:hover { height: 16px; }"
                             " QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }");
        break;
    }
    SetAppStyleSheet();
}

void TStyleHub::InitColors()
{
    // A skin's colours count only when it has both a name and a file. This branch sets two fields
    // and keeps the size offsets ApplySkin has just read; the other branch replaces the whole
    // structure and so zeroes them.
    if (!FSkinName.isEmpty() && !FSkinPath.isEmpty()) {
        FColors.DisableControlColor = FContentColor >= 0 ? FContentColor : DefaultBgColor();
        FColors.EnableControlColor = FSpreadSheetColor >= 0 ? FSpreadSheetColor : 0xFFFFFF;
    } else {
        // A background of 0 stands for "not chosen" and gives the default colour.
        const int bg = GlobalInfo().ClientConfig.BgColor;
        FColors = {bg != 0 ? bg : DefaultBgColor(), 0xFFFFFF, 0, 0};
    }
    if (OnColorsChanged)
        OnColorsChanged();
}

namespace {

// The look-and-feel kinds by setting: 0 flat, 1 Office 2003, 2 standard, 3 ultra flat.
bool KindOf(int AStyleIdx, ui::TLookAndFeelKind& AKind)
{
    // The position in this array is the number saved in the settings, so reordering it would
    // change what existing configurations mean.
    static constexpr ui::TLookAndFeelKind kinds[] = {ui::TLookAndFeelKind::lfFlat, ui::TLookAndFeelKind::lfOffice11,
        ui::TLookAndFeelKind::lfStandard, ui::TLookAndFeelKind::lfUltraFlat};
    // AKind stays untouched on failure; ApplyLook relies on this to keep the present kind.
    if (AStyleIdx < 0 || AStyleIdx > 3)
        return false;
    AKind = kinds[AStyleIdx];
    return true;
}

int Scaled(int ASize)
{
    // Multiplied before dividing, since the percentage is whole: size 9 at 125 gives 1125 / 100 =
    // 11, while dividing first would leave 9.
    return ASize * ui::Hooks().FormsScalePrc / 100;
}

const char* const kWrongIconType = "Неверный тип изображения для регистрации";

// Office 2013 draws its icons flat in one dark tone: the shape of the standard icon, filled.
QPixmap Flat(const QPixmap& APixmap)
{
    QImage image = APixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    // SourceIn takes the colour from the fill and the opacity from the icon, so transparent parts
    // stay transparent and soft edges stay soft.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), QColor(0x44, 0x44, 0x44));
    // The painter has to let go of the image before the pixmap is made from it.
    p.end();
    return QPixmap::fromImage(image);
}

// The icon sets we ship are drawn from the platform's pixmaps, in one order for every set: 0 the program's
// own style's, 1 the classic style's (the program's when the platform has none), any other the flat set.
std::vector<QIcon> IconSet(int AStyleIdx, int ASize)
{
    std::vector<QIcon> r;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return r;
    std::unique_ptr<QStyle> classicStyle(AStyleIdx == 1 ? QStyleFactory::create(QStringLiteral("Windows")) : nullptr);
    const QStyle* style = classicStyle ? classicStyle.get() : qApp->style();
    // The order fixes the icon numbers: 0 is the file icon and 17 the question mark, so the first
    // plug-in icon gets 18. Adding or removing an entry shifts the numbers plug-ins were given.
    const QStyle::StandardPixmap classic[] = {QStyle::SP_FileIcon, QStyle::SP_DirIcon, QStyle::SP_DialogSaveButton,
        QStyle::SP_DialogOpenButton, QStyle::SP_DialogCancelButton, QStyle::SP_DialogOkButton, QStyle::SP_BrowserReload,
        QStyle::SP_FileDialogContentsView, QStyle::SP_FileDialogDetailedView, QStyle::SP_TrashIcon, QStyle::SP_ArrowUp,
        QStyle::SP_ArrowDown, QStyle::SP_ArrowLeft, QStyle::SP_ArrowRight, QStyle::SP_MessageBoxInformation,
        QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion};
    for (QStyle::StandardPixmap p : classic) {
        const QPixmap pixmap = style->standardIcon(p).pixmap(ASize, ASize);
        r.push_back(QIcon(AStyleIdx == 0 || AStyleIdx == 1 ? pixmap : Flat(pixmap)));
    }
    return r;
}

} // namespace

void TStyleHub::ApplyLook(ui::TOrmelStyleConfig& AStyle, int AStyleIdx, bool AUseNative)
{
    AStyle.NativeStyle = AUseNative;
    KindOf(AStyleIdx, AStyle.Kind); // another value keeps the kind there is
}

void TStyleHub::ApplyStyleForEdit(int AStyleIdx, bool AUseNative)
{
    ui::TEditBorders& b = DefaultStyleContainer.EditBorders;
    // 0 3D, 1 flat, 2 Office 2003, 3 single, 4 thick, 5 ultra flat, 6 none; another value keeps the border there is
    if (AStyleIdx >= 0 && AStyleIdx <= int(ui::TEditBorderStyle::ebsNone))
        b.Normal = static_cast<ui::TEditBorderStyle>(AStyleIdx);
    b.Disabled = b.Focused = b.Hot = b.Normal;
    DefaultStyleContainer.EditStyle.NativeStyle = AUseNative;
    // Built from the container, so the borders and the native flag must be set before it. Edits
    // get their borders through the application sheet, without a pass over the forms.
    FEditSheet = ui::EditBorderStyleSheet(DefaultStyleContainer);
    SetAppStyleSheet();
}

void TStyleHub::ApplyStyleForButtons(int AStyleIdx, bool AUseNative)
{
    ApplyLook(DefaultStyleContainer.ButtonStyle, AStyleIdx, AUseNative);
    ForceUpdateComponents();
}

void TStyleHub::ApplyStyleForGrids(int AStyleIdx, bool AUseNative)
{
    ApplyLook(DefaultStyleContainer.GridStyle, AStyleIdx, AUseNative);
    ForceUpdateComponents();
}

void TStyleHub::ApplyStyleForTabs(int AStyleIdx, bool AUseNative)
{
    ApplyLook(DefaultStyleContainer.TabStyle, AStyleIdx, AUseNative);
    ForceUpdateComponents();
}

void TStyleHub::ApplyGlobalFont()
{
    const TOrmelClientConfig& c = GlobalInfo().ClientConfig;
    ui::TOrmelStyleContainer& s = DefaultStyleContainer;
    s.ButtonStyle.FontName = c.GlobalFont;
    // Buttons and edits follow the forms' scale while tabs and labels take the size as configured:
    // 8 at 125 percent gives 10 for the former and 8 for the latter.
    s.ButtonStyle.FontSize = Scaled(c.GlobalFontSize);
    s.TabStyle.FontName = s.LabelStyle.FontName = c.GlobalFont;
    s.TabStyle.FontSize = s.LabelStyle.FontSize = c.GlobalFontSize;
    s.EditStyle.FontName = c.FontForEdit;
    s.EditStyle.FontSize = Scaled(c.FontSizeForEdit);
    ForceUpdateComponents();
}

void TStyleHub::ForceUpdateComponents()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Nested and hidden forms are reached too, not just top-level windows. A form with a style
    // container of its own is passed over and keeps its look and colour.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = dynamic_cast<ui::TOrmelCustomForm*>(w);
            f && f->OrmelProperties().StyleContainer == &DefaultStyleContainer) {
            f->OrmelProperties().UpdateComponentsStyle();
            QPalette p = f->palette();
            p.setColor(QPalette::Window, QColor::fromRgb(QRgb(FColors.DisableControlColor)));
            f->setPalette(p);
        }
}

void TStyleHub::ApplyStyleForIcons(int AStyleIdx)
{
    FIcons16 = IconSet(AStyleIdx, 16);
    FIcons32 = IconSet(AStyleIdx, 32);
    // the plug-ins' icons stay at the end
    FIcons16.insert(FIcons16.end(), FRegistered16.begin(), FRegistered16.end());
    // Plug-in icons are kept in lists of their own because the line that loads a set replaces the
    // whole list. Each set has the same length, so a plug-in's index survives a change of set.
    FIcons32.insert(FIcons32.end(), FRegistered32.begin(), FRegistered32.end());
    // The container points at the member itself, whose address stays the same when its contents
    // are replaced.
    DefaultStyleContainer.ImageList = &FIcons16;
}

// The reference is to the live list: registering an icon or changing the set can move its
// elements, so callers shouldn't hold on to one of them.
const std::vector<QIcon>& TStyleHub::DefaultButtonIcons(int AIconType) const
{
    if (AIconType != 1 && AIconType != 2)
        throw EOrmelError(QString::fromUtf8(kWrongIconType));
    return AIconType == 1 ? FIcons16 : FIcons32;
}

int TStyleHub::RegisterIcon(int AIconType, const QImage& AImage)
{
    if (AIconType != 1 && AIconType != 2)
        throw EOrmelError(QString::fromUtf8(kWrongIconType));
    const int size = AIconType == 1 ? 16 : 32;
    // Scaling ignores the proportions, so a 64 by 32 picture is squeezed into the square.
    const QIcon icon(QPixmap::fromImage(AImage.convertToFormat(QImage::Format_ARGB32).scaled(size, size)));
    (AIconType == 1 ? FRegistered16 : FRegistered32).push_back(icon);
    std::vector<QIcon>& list = AIconType == 1 ? FIcons16 : FIcons32;
    list.push_back(icon);
    // The index in the joined list, shipped icons included, which is the number ExtractIcon and
    // SetFormIcon expect.
    return int(list.size()) - 1;
}

QImage TStyleHub::ExtractIcon(int AIndex, int AIconType) const
{
    // A wrong type throws in this call, while an index outside the list gives a null image.
    const std::vector<QIcon>& list = DefaultButtonIcons(AIconType);
    const int size = AIconType == 1 ? 16 : 32;
    if (AIndex < 0 || AIndex >= int(list.size()))
        return {};
    return list[size_t(AIndex)].pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

void TStyleHub::SetFormIcon(QWidget& AForm, int AIconType, int AIndex) const
{
    // Tested before the type, so -1 is accepted with any type. Another index outside the list also
    // leaves the icon as it is, without an error.
    if (AIndex == -1)
        return;
    if (AIconType != 1 && AIconType != 2)
        throw EOrmelError(QStringLiteral("Неверный тип изображения для установки в качестве иконки окна"));
    const std::vector<QIcon>& list = AIconType == 1 ? FIcons16 : FIcons32;
    if (AIndex >= 0 && AIndex < int(list.size()))
        AForm.setWindowIcon(list[size_t(AIndex)]);
}

} // namespace ormel::client
