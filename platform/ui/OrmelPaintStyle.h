#pragma once
// The program's style: the base style's own drawing of the ordinary controls (editor frames, buttons, tabs, tab
// panes, combo boxes, scroll bars), kept as the pixels it made over the pixels it found beneath. A card opened again
// draws the same controls over the same backgrounds, and a copy costs a small part of shaping their rounded outlines
// again.
// A kept drawing is only used over the very pixels it was made over, so the result is the base style's to the
// pixel; where it cannot be copied exactly (a painter that scales, a device other than an image, painter opacity
// or another composition mode) the base style draws. A drawing too large to keep (a page's pane) is made on an image
// within each rectangle of the clip region in turn, which Qt fills on the painting thread.
#include <QProxyStyle>

namespace ormel::ui {

class TOrmelPaintStyle : public QProxyStyle {
public:
    explicit TOrmelPaintStyle(QStyle* ABase = nullptr);

    void drawPrimitive(PrimitiveElement AElement, const QStyleOption* AOption, QPainter* APainter,
        const QWidget* AWidget = nullptr) const override;
    void drawControl(ControlElement AElement, const QStyleOption* AOption, QPainter* APainter,
        const QWidget* AWidget = nullptr) const override;
    void drawComplexControl(ComplexControl AControl, const QStyleOptionComplex* AOption, QPainter* APainter,
        const QWidget* AWidget = nullptr) const override;

    // How many drawings were copied from the kept ones, how many were made and kept, and how many were made within
    // the rectangles of their clip region.
    int Copied() const { return FCopied; }
    int Kept() const { return FKept; }
    int Clipped() const { return FClipped; }

private:
    template <class TDraw>
    void Draw(
        int AKind, int AElement, const QStyleOption& AOption, QPainter* APainter, const QWidget* AWidget, TDraw&& ADraw) const;
    mutable int FCopied = 0, FKept = 0, FClipped = 0;
    mutable bool FDrawing = false;
};

// Makes the program's style the application's, over the style Qt chose (the client and its benchmarks).
void InstallProgramStyle();

} // namespace ormel::ui
