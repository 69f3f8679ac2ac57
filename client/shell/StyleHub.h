#pragma once
// The look of the client: the skin (our theme files "*.skinres" in the skins folder, each group a
// skin with its style sheet, "ContentColor", "SpreadSheetContentColor" and the form-size offsets),
// the two control colours and the form-size corrections a skin asks for.
#include "ui/OrmelStyle.h"

#include <QImage>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace ormel::client {

struct TGlobalColors {
    int DisableControlColor = 0;
    int EnableControlColor = 0xFFFFFF;
    int FormHeightOffset = 0;
    int FormWidthOffset = 0;
};

class TStyleHub {
public:
    // The look of the configuration (after the first-skin action), its skin when its style is "Скин".
    void Start();
    // A skin, or with ANativeStyle the platform's own look. A skin whose file is missing falls back
    // to "Black.skinres", else to the built-in one; the configuration then names it and the user is told.
    void ApplySkin(bool ANativeStyle, const QString& AFileName, const QString& ASkinName);
    void InitColors();
    // The scroll bars of every window: 0 the platform's classic bars, 1 thin touch bars, any other
    // value hybrid bars (thin, wide under the mouse). Kept across a change of skin.
    void ApplyScrollBarMode(int AScrollBarStyle);
    int ScrollBarMode() const { return FScrollBarMode; }
    // Told after every InitColors (a skin change too): the main window re-colours itself.
    std::function<void()> OnColorsChanged;

    const TGlobalColors& Colors() const { return FColors; }
    // The skin file in use (empty for the built-in look), as plug-ins ask for it.
    const QString& SkinPath() const { return FSkinPath; }
    const QString& SkinName() const { return FSkinName; }
    // Whether the platform's own look is drawn rather than a skin.
    bool NativeStyle() const { return FNativeStyle; }
    // Every window drawn again in the look there is (a plug-in asks it after changing its own).
    void RefreshSkin();
    std::function<void(const QString& AText)> Warning;

    // The look every form takes when it is loaded (the forms' style pass), from the Style* settings.
    ui::TOrmelStyleContainer DefaultStyleContainer;
    void ApplyStyleForEdit(int AStyleIdx, bool AUseNative);
    void ApplyStyleForButtons(int AStyleIdx, bool AUseNative);
    void ApplyStyleForGrids(int AStyleIdx, bool AUseNative);
    void ApplyStyleForTabs(int AStyleIdx, bool AUseNative);
    void ApplyGlobalFont();
    // The styles and the colour again on every open form.
    void ForceUpdateComponents();

    // The button icons all forms use: type 1 the 16-pixel list, type 2 the 32-pixel one, each the
    // chosen set followed by the icons plug-ins registered.
    void ApplyStyleForIcons(int AStyleIdx);
    const std::vector<QIcon>& DefaultButtonIcons(int AIconType) const;
    int RegisterIcon(int AIconType, const QImage& AImage);
    QImage ExtractIcon(int AIndex, int AIconType) const;
    // AIndex -1 leaves the window's icon.
    void SetFormIcon(QWidget& AForm, int AIconType, int AIndex) const;

private:
    void ApplyLook(ui::TOrmelStyleConfig& AStyle, int AStyleIdx, bool AUseNative);
    std::vector<QIcon> FIcons16, FIcons32, FRegistered16, FRegistered32;
    TGlobalColors FColors;
    void SetAppStyleSheet() const;
    QString FSkinPath, FSkinName, FStyleSheet, FScrollBarSheet, FEditSheet;
    int FScrollBarMode = 0;
    bool FNativeStyle = true; // until a skin is applied
    int FContentColor = -1, FSpreadSheetColor = -1;
};

TStyleHub& StyleHub();

} // namespace ormel::client
