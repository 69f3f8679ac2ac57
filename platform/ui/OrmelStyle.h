#pragma once
// The program's look applied to a form when it is loaded: fonts and the look-and-feel flags of
// buttons, grids, page controls, labels and editors, the one-pixel frame correction when a control
// changes between the native and the flat look, and the corrections of the grid columns (editor kind
// by value type, summary formats, cell hints).
#include <QIcon>
#include <QString>
#include <optional>
#include <vector>

class QAction;
class QWidget;

namespace ormel::ui {

enum class TLookAndFeelKind { lfFlat, lfStandard, lfUltraFlat, lfOffice11 };

struct TOrmelStyleConfig {
    bool NativeStyle = true;
    TLookAndFeelKind Kind = TLookAndFeelKind::lfFlat;
    QString FontName = QStringLiteral("Tahoma");
    int FontSize = 8;
};

// The editors' border when they are not drawn by the platform, in the settings' order (0 to 6).
enum class TEditBorderStyle { ebs3D, ebsFlat, ebsOffice11, ebsSingle, ebsThick, ebsUltraFlat, ebsNone };

// The border of an editor at rest and while disabled, focused or under the mouse.
struct TEditBorders {
    TEditBorderStyle Normal = TEditBorderStyle::ebs3D;
    TEditBorderStyle Disabled = TEditBorderStyle::ebs3D;
    TEditBorderStyle Focused = TEditBorderStyle::ebs3D;
    TEditBorderStyle Hot = TEditBorderStyle::ebs3D;
};

struct TOrmelStyleContainer {
    TOrmelStyleConfig ButtonStyle, GridStyle, TabStyle;
    TEditBorders EditBorders; // drawn only while EditStyle is not native
    const std::vector<QIcon>* ImageList = nullptr;
    int DateEditImgIdx = -1;
    TOrmelStyleConfig LabelStyle, EditStyle;
    int CalcEditImgIdx = -1;
    QString SkinName; // the skin of the current look; empty: none
};

// The look a control was given by the style passes; a control no pass has touched is native.
bool LookNative(const QWidget& AWidget);
TLookAndFeelKind LookKind(const QWidget& AWidget);
// The border the style pass gave a text editor's line; none while editors are drawn natively.
std::optional<TEditBorderStyle> EditBorderOf(const QWidget& AEditor);
// The style sheet rules that draw the borders on the editors the pass marked; empty while editors are native.
QString EditBorderStyleSheet(const TOrmelStyleContainer& AStyle);

// The summary format of currency and calculator columns: thousands, two decimals, zero shown too.
inline const QString kGridMoneyFormat = QStringLiteral(",0.00;-,0.00;");

void UpdateComponentsStyle(QWidget& AForm, const TOrmelStyleContainer& AStyle);
// One control takes the look of its kind; any other widget has the controls it holds styled.
void ApplyControlStyle(QWidget& AControl, const TOrmelStyleContainer& AStyle);
// Under a skin, controls of the flat look take the skin's frame: buttons shrink by a pixel on each
// side, editors grow by one (once per control).
void UpdateComponentsSkinSize(QWidget& AForm, const TOrmelStyleContainer& AStyle);
// Date and calculator editors without an image of their own get the style's image at DateEditImgIdx
// and CalcEditImgIdx (the date editor's opens its calendar).
void SetEditImage(QWidget& AForm, const TOrmelStyleContainer& AStyle);
// The image a pass gave an editor; none when it has none.
QAction* EditImageAction(QWidget& AEditor);
void CorrectGridColumnProperties(QWidget& AForm);

} // namespace ormel::ui
