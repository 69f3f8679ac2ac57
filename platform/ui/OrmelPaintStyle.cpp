#include "ui/OrmelPaintStyle.h"

#include <QApplication>
#include <QCache>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOption>
#include <QThread>
#include <QWidget>
#include <cstring>
#include <type_traits>

namespace ormel::ui {

namespace {

enum TKind { kPrimitive, kControl, kComplex };

// What a drawing depends on, as bytes: the element, the option's fields it reads, the painter's state.
class TKeyBytes {
public:
    // a key with its palette's colours takes about 800 bytes: grown step by step, it was copied several times
    TKeyBytes() { FBytes.reserve(1024); }
    template <class T> TKeyBytes& operator<<(const T& AValue)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        FBytes.append(reinterpret_cast<const char*>(&AValue), sizeof AValue);
        return *this;
    }
    TKeyBytes& operator<<(QSize AValue) { return *this << AValue.width() << AValue.height(); }
    TKeyBytes& operator<<(const QRect& AValue) { return *this << AValue.x() << AValue.y() << AValue.size(); }
    QByteArray& Bytes() { return FBytes; }

private:
    QByteArray FBytes;
};

// The option's own fields, for the elements the style keeps; false: an element or option it leaves alone.
bool AddOptionFields(TKind AKind, int AElement, const QStyleOption& AOption, TKeyBytes& AKey)
{
    if (AKind == kPrimitive && (AElement == QStyle::PE_PanelLineEdit || AElement == QStyle::PE_FrameLineEdit)) {
        const auto* o = qstyleoption_cast<const QStyleOptionFrame*>(&AOption);
        if (!o)
            return false;
        AKey << o->lineWidth << o->midLineWidth << int(o->features) << int(o->frameShape);
        return true;
    }
    if (AKind == kPrimitive && AElement == QStyle::PE_FrameTabWidget) {
        const auto* o = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(&AOption);
        if (!o)
            return false;
        AKey << o->lineWidth << o->midLineWidth << int(o->shape) << o->tabBarSize << o->rightCornerWidgetSize
             << o->leftCornerWidgetSize << o->tabBarRect << o->selectedTabRect;
        return true;
    }
    if (AKind == kPrimitive && AElement == QStyle::PE_FrameTabBarBase) {
        const auto* o = qstyleoption_cast<const QStyleOptionTabBarBase*>(&AOption);
        if (!o)
            return false;
        AKey << int(o->shape) << o->tabBarRect << o->selectedTabRect << o->documentMode;
        return true;
    }
    if (AKind == kControl && AElement == QStyle::CE_TabBarTabShape) {
        const auto* o = qstyleoption_cast<const QStyleOptionTab*>(&AOption);
        if (!o)
            return false;
        AKey << int(o->shape) << o->row << int(o->position) << int(o->selectedPosition) << int(o->cornerWidgets) << o->iconSize
             << o->documentMode << o->leftButtonSize << o->rightButtonSize << int(o->features) << o->tabIndex;
        return true;
    }
    if (AKind == kComplex && AElement == QStyle::CC_ComboBox) {
        const auto* o = qstyleoption_cast<const QStyleOptionComboBox*>(&AOption);
        if (!o)
            return false;
        AKey << int(o->subControls) << int(o->activeSubControls) << o->editable << o->frame;
        return true;
    }
    if (AKind == kComplex && AElement == QStyle::CC_SpinBox) {
        const auto* o = qstyleoption_cast<const QStyleOptionSpinBox*>(&AOption);
        if (!o)
            return false;
        AKey << int(o->subControls) << int(o->activeSubControls) << int(o->buttonSymbols) << int(o->stepEnabled) << o->frame;
        return true;
    }
    if (AKind == kComplex && AElement == QStyle::CC_ScrollBar) {
        // every grid and page shows two; a tall one's grooves and lines were filled in strips on the thread pool
        const auto* o = qstyleoption_cast<const QStyleOptionSlider*>(&AOption);
        if (!o)
            return false;
        AKey << int(o->subControls) << int(o->activeSubControls) << int(o->orientation) << o->minimum << o->maximum
             << int(o->tickPosition) << o->tickInterval << o->upsideDown << o->sliderPosition << o->sliderValue << o->singleStep
             << o->pageStep << o->notchTarget << o->dialWrapping;
        return true;
    }
    return false;
}

// A drawing as the base style made it, over the background it was made over.
struct TKeptDrawing {
    QImage Background;
    QImage Result;
};

// In kilobytes; the drawings of a card's controls take a few hundred.
constexpr int kKeptLimitKB = 16 * 1024;
// A page's pane would take megabytes and push the controls' drawings out; its frame is drawn each time.
constexpr int kLargestKeptArea = 256 * 256;
// Qt's fill goes to the thread pool from 96 spans: a frame's two sides give that many from 48 lines.
constexpr int kLeastStripedHeight = 48;
// A region of more rectangles is drawn in one go: the drawing made again for each would cost more than it saves.
constexpr int kMostClipRects = 8;

QCache<QByteArray, TKeptDrawing>& KeptDrawings()
{
    static QCache<QByteArray, TKeptDrawing> kept(kKeptLimitKB);
    return kept;
}

// By its colours: a card's widgets each resolve a palette of their own, so the palettes' keys differ from one
// opening to the next while the colours stay. False: a gradient or image brush, which the style leaves alone.
bool AddPalette(const QPalette& APalette, TKeyBytes& AKey)
{
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const QBrush& b = APalette.brush(QPalette::ColorGroup(g), QPalette::ColorRole(r));
            if (b.style() > Qt::DiagCrossPattern)
                return false;
            AKey << b.color().rgba64() << int(b.style());
        }
    AKey << int(APalette.currentColorGroup());
    return true;
}

size_t HashArea(const QImage& AImage, const QRect& AArea)
{
    const int bytesPerPixel = AImage.depth() / 8;
    size_t h = 0;
    for (int y = AArea.top(); y <= AArea.bottom(); ++y)
        h = qHashBits(AImage.constScanLine(y) + AArea.left() * bytesPerPixel, size_t(AArea.width()) * bytesPerPixel, h);
    return h;
}

bool SameArea(const QImage& AImage, const QRect& AArea, const QImage& AKept)
{
    if (AKept.size() != AArea.size() || AKept.format() != AImage.format())
        return false;
    const int bytesPerPixel = AImage.depth() / 8;
    const size_t rowBytes = size_t(AArea.width()) * bytesPerPixel;
    for (int y = 0; y < AArea.height(); ++y)
        if (std::memcmp(AImage.constScanLine(AArea.top() + y) + AArea.left() * bytesPerPixel, AKept.constScanLine(y), rowBytes)
            != 0)
            return false;
    return true;
}

} // namespace

TOrmelPaintStyle::TOrmelPaintStyle(QStyle* ABase)
    : QProxyStyle(ABase)
{
}

template <class TDraw>
void TOrmelPaintStyle::Draw(
    int AKind, int AElement, const QStyleOption& AOption, QPainter* APainter, const QWidget* AWidget, TDraw&& ADraw) const
{
    // the base style's own parts of a drawing being kept are drawn by it
    if (FDrawing || !APainter || !APainter->isActive() || AOption.rect.isEmpty() || QThread::currentThread() != qApp->thread()) {
        ADraw(APainter);
        return;
    }
    QPaintEngine* engine = APainter->paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    const QTransform toDevice = APainter->deviceTransform();
    const int dx = qRound(toDevice.dx()), dy = qRound(toDevice.dy());
    const bool onImage = device && device->devType() == QInternal::Image;
    // the painter moves by whole pixels only: its drawing's device pixels are its logical ones shifted
    const bool shiftOnly = toDevice.type() <= QTransform::TxTranslate && dx == toDevice.dx() && dy == toDevice.dy();
    // Qt's raster engine fills a tall area's lines in strips on the thread pool when its clip is no rectangle (none,
    // or a widget's region less its opaque children), and waking the pool's threads for a frame's few pixels a line
    // cost a page's pane a millisecond; within a clip rectangle the same pixels are drawn on this thread in a
    // thirtieth of that, so the drawing is made once for each rectangle of the region
    auto drawDirect = [&] {
        QRegion visible;
        if (onImage && shiftOnly && AOption.rect.height() >= kLeastStripedHeight && !APainter->hasClipping()) {
            visible = engine->systemClip();
            if (visible.isEmpty())
                visible = QRect(QPoint(0, 0), static_cast<QImage*>(device)->size());
        }
        if (visible.isEmpty() || visible.rectCount() > kMostClipRects) {
            ADraw(APainter);
            return;
        }
        ++FClipped;
        for (const QRect& r : visible) {
            APainter->save();
            APainter->setClipRect(r.translated(-dx, -dy));
            ADraw(APainter);
            APainter->restore();
        }
    };
    TKeyBytes key;
    key << AKind << AElement;
    if (!onImage || !shiftOnly || APainter->opacity() != 1.0
        || APainter->compositionMode() != QPainter::CompositionMode_SourceOver
        || !AddOptionFields(TKind(AKind), AElement, AOption, key)) {
        drawDirect();
        return;
    }
    auto& image = *static_cast<QImage*>(device);
    // A tab's shape reaches over its neighbours by the overlap; the others keep within their rectangles. Pixels
    // around a control may not be painted yet (a sibling painted later), and would make every drawing new.
    const int margin
        = AElement == CE_TabBarTabShape && AKind == kControl ? pixelMetric(PM_TabBarTabOverlap, &AOption, AWidget) : 0;
    const QRect logical = AOption.rect.adjusted(-margin, -margin, margin, margin);
    const QRect area = logical.translated(dx, dy);
    if (image.devicePixelRatio() != 1.0 || image.depth() < 8 || !image.rect().contains(area)
        || area.width() * area.height() > kLargestKeptArea) {
        drawDirect();
        return;
    }
    const QPoint origin = APainter->brushOrigin() - AOption.rect.topLeft();
    const QPen pen = APainter->pen();
    const QBrush brush = APainter->brush();
    key << AOption.rect.size() << int(AOption.state) << int(AOption.direction) << int(APainter->renderHints()) << (origin.x() & 7)
        << (origin.y() & 7) << pen.color().rgba64() << pen.widthF() << int(pen.style()) << brush.color().rgba64()
        << int(brush.style()) << (AWidget ? AWidget->metaObject() : nullptr)
        << (AWidget && AWidget->parentWidget() ? AWidget->parentWidget()->metaObject() : nullptr);
    if (!AddPalette(AOption.palette, key)) {
        ADraw(APainter);
        return;
    }
    key << HashArea(image, area);
    QCache<QByteArray, TKeptDrawing>& kept = KeptDrawings();
    const TKeptDrawing* drawing = kept.object(key.Bytes());
    if (!drawing || !SameArea(image, area, drawing->Background)) {
        auto made = std::make_unique<TKeptDrawing>();
        made->Background = image.copy(area);
        made->Result = made->Background.copy();
        {
            QPainter p(&made->Result);
            p.setTransform(QTransform::fromTranslate(dx - area.x(), dy - area.y()));
            p.setRenderHints(APainter->renderHints());
            p.setPen(pen);
            p.setBrush(brush);
            p.setBrushOrigin(APainter->brushOrigin());
            p.setFont(APainter->font());
            p.setBackground(APainter->background());
            p.setBackgroundMode(APainter->backgroundMode());
            p.setLayoutDirection(APainter->layoutDirection());
            p.setClipRect(logical); // the image's own rectangle: filled on this thread, as above
            FDrawing = true;
            ADraw(&p);
            FDrawing = false;
        }
        const qsizetype bytes = made->Background.sizeInBytes() + made->Result.sizeInBytes();
        drawing = made.get();
        if (!kept.insert(key.Bytes(), made.release(), int(bytes / 1024) + 1))
            drawing = nullptr; // larger than the whole cache: drawn by the base style
        if (!drawing) {
            ADraw(APainter);
            return;
        }
        ++FKept;
    } else
        ++FCopied;
    // the kept pixels replace the ones beneath, within the painter's clip, as the drawing would have changed them
    APainter->save();
    APainter->setCompositionMode(QPainter::CompositionMode_Source);
    APainter->drawImage(logical.topLeft(), drawing->Result);
    APainter->restore();
}

void TOrmelPaintStyle::drawPrimitive(
    PrimitiveElement AElement, const QStyleOption* AOption, QPainter* APainter, const QWidget* AWidget) const
{
    if (!AOption) {
        QProxyStyle::drawPrimitive(AElement, AOption, APainter, AWidget);
        return;
    }
    Draw(kPrimitive, AElement, *AOption, APainter, AWidget,
        [&](QPainter* p) { QProxyStyle::drawPrimitive(AElement, AOption, p, AWidget); });
}

void TOrmelPaintStyle::drawControl(
    ControlElement AElement, const QStyleOption* AOption, QPainter* APainter, const QWidget* AWidget) const
{
    if (!AOption) {
        QProxyStyle::drawControl(AElement, AOption, APainter, AWidget);
        return;
    }
    Draw(kControl, AElement, *AOption, APainter, AWidget,
        [&](QPainter* p) { QProxyStyle::drawControl(AElement, AOption, p, AWidget); });
}

void TOrmelPaintStyle::drawComplexControl(
    ComplexControl AControl, const QStyleOptionComplex* AOption, QPainter* APainter, const QWidget* AWidget) const
{
    if (!AOption) {
        QProxyStyle::drawComplexControl(AControl, AOption, APainter, AWidget);
        return;
    }
    Draw(kComplex, AControl, *AOption, APainter, AWidget,
        [&](QPainter* p) { QProxyStyle::drawComplexControl(AControl, AOption, p, AWidget); });
}

void InstallProgramStyle()
{
    if (!dynamic_cast<TOrmelPaintStyle*>(QApplication::style()))
        QApplication::setStyle(new TOrmelPaintStyle);
}

} // namespace ormel::ui
