#pragma once
// The look of the client: the skin (our theme files "*.skinres" in the skins folder, each group a
// skin with its style sheet, "ContentColor", "SpreadSheetContentColor" and the form-size offsets),
// the two control colours and the form-size corrections a skin asks for.
#include <QString>
#include <functional>

namespace ormel::client {

struct TStyleColors {
    int DisableControlColor = 0;
    int EnableControlColor = 0xFFFFFF;
    int FormHeightOffset = 0;
    int FormWidthOffset = 0;
};

class TStyleHub {
public:
    // The skin of the configuration, when its style is "Скин".
    void Start();
    // A skin, or with ANativeStyle the platform's own look. A skin whose file is missing falls back
    // to "Black.skinres", else to the built-in one; the configuration then names it and the user is told.
    void ApplySkin(bool ANativeStyle, const QString& AFileName, const QString& ASkinName);
    void InitColors();

    const TStyleColors& Colors() const { return FColors; }
    // The skin file in use (empty for the built-in look), as plug-ins ask for it.
    const QString& SkinPath() const { return FSkinPath; }
    const QString& SkinName() const { return FSkinName; }
    std::function<void(const QString& AText)> Warning;

private:
    TStyleColors FColors;
    QString FSkinPath, FSkinName, FStyleSheet;
    int FContentColor = -1, FSpreadSheetColor = -1;
};

TStyleHub& StyleHub();

} // namespace ormel::client
