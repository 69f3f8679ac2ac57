/*
 * Carries a style container's fonts, looks, frames and images over to the widgets of a form. The
 * passes walk down the child widgets, stop at a control they recognise and leave child windows
 * alone. What was done to a widget is remembered in dynamic properties on the widget itself, and
 * later passes read them to avoid correcting a frame twice. The style pass has to run before the
 * skin pass, which touches only widgets already marked as not native. The border sheet likewise
 * works through a property that the style pass sets.
 */
#include "ui/OrmelStyle.h"

#include "db/Field.h"
#include "ui/DataEditor.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelPageControl.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextEdit>

namespace ormel::ui {

namespace {

const char* const kNativeProperty = "OrmelNativeStyle";
const char* const kKindProperty = "OrmelLookAndFeelKind";

void SetLook(QWidget& AWidget, const TOrmelStyleConfig& AStyle)
{
    AWidget.setProperty(kNativeProperty, AStyle.NativeStyle);
    AWidget.setProperty(kKindProperty, static_cast<int>(AStyle.Kind));
}

// Starts from the widget's present font, so weight and slant stay; a size of zero or less in the
// style keeps the size too.
void SetFont(QWidget& AWidget, const TOrmelStyleConfig& AStyle)
{
    QFont f = AWidget.font();
    f.setFamily(AStyle.FontName); // a font the system lacks becomes the style's default
    if (AStyle.FontSize > 0)
        f.setPointSize(AStyle.FontSize);
    AWidget.setFont(f);
}

// Native and flat frames differ by a pixel on each side: the control keeps its visual frame.
void CorrectFrame(QWidget& AWidget, bool AWasNative)
{
    const QRect g = AWidget.geometry();
    // Leaving the native look shrinks the control, returning to it grows it back: 100x21 at (10,
    // 10) becomes 98x19 at (11, 11), and the way back restores it.
    const int d = AWasNative ? 1 : -1;
    const QRect r(g.x() + d, g.y() + d, g.width() - 2 * d, g.height() - 2 * d);
    // a fixed size is the control's own size: it follows the correction
    if (AWidget.minimumHeight() == AWidget.maximumHeight())
        AWidget.setFixedHeight(r.height());
    if (AWidget.minimumWidth() == AWidget.maximumWidth())
        AWidget.setFixedWidth(r.width());
    // The geometry comes last because Qt holds it within the minimum and maximum sizes; the old
    // fixed size would override the new one.
    AWidget.setGeometry(r);
}

bool IsTextEditor(const QWidget* w)
{
    return dynamic_cast<const TOrmelDataEditor*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QTextEdit*>(w);
}

// Declared ahead because StyleOne and this walk call each other: a page control takes its own look
// and then has its pages walked.
void StyleChildren(QWidget& AParent, const TOrmelStyleContainer& s);

const char* const kEditBorderProperty = "OrmelEditBorder";

// The widget that draws an editor's frame, when a style sheet may draw it: a line or a text area, on its own
// or as the inside of one of our data editors (a spin box or a list keeps the platform's frame).
QWidget* BorderWidget(QWidget& AEditor)
{
    QWidget* w = &AEditor;
    // A data editor is only the shell here; the property and the sheet's rule must land on the
    // widget inside it.
    if (auto* e = dynamic_cast<TOrmelDataEditor*>(&AEditor))
        w = e->InnerWidget();
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
        return w;
    return nullptr;
}

void MarkBorder(QWidget& AEditor, const TOrmelStyleContainer& s)
{
    QWidget* w = BorderWidget(AEditor);
    if (!w)
        return;
    // An invalid value removes the property, so a native editor matches no rule of the border
    // sheet. The number is that of the normal border whatever state the editor is in;
    // EditBorderStyleSheet builds its selectors from the same number, so the two must change
    // together.
    const QVariant wanted = s.EditStyle.NativeStyle ? QVariant() : QVariant(int(s.EditBorders.Normal));
    // Leaving here when nothing changes saves a repolish of every editor each time the style is
    // applied again.
    if (w->property(kEditBorderProperty) == wanted)
        return;
    w->setProperty(kEditBorderProperty, wanted);
    // a sheet reads the property when the widget is polished
    if (w->testAttribute(Qt::WA_WState_Polished)) {
        // An already polished widget has had its rules chosen, so it is taken through polishing
        // again to match the new value. One not yet polished will read the property when its turn
        // comes.
        w->style()->unpolish(w);
        w->style()->polish(w);
    }
}

// One control, first match wins; false: not one of ours, its children are walked instead.
bool StyleOne(QWidget& w, const TOrmelStyleContainer& s)
{
    if (qobject_cast<QPushButton*>(&w)) {
        // The old look is read before SetLook overwrites it; in the other order the two would
        // always agree and the frame would stay uncorrected. Applying the same style twice changes
        // the size once.
        if (LookNative(w) != s.ButtonStyle.NativeStyle)
            CorrectFrame(w, LookNative(w));
        SetLook(w, s.ButtonStyle);
        SetFont(w, s.ButtonStyle);
        return true;
    }
    if (qobject_cast<QRadioButton*>(&w)) {
        SetLook(w, s.ButtonStyle);
        SetFont(w, s.ButtonStyle);
        return true;
    }
    // The grid gets no font here, and returning true keeps the walk away from the widgets inside
    // it.
    if (dynamic_cast<TOrmelGrid*>(&w)) {
        SetLook(w, s.GridStyle);
        return true;
    }
    if (dynamic_cast<TOrmelPageControl*>(&w)) {
        SetLook(w, s.TabStyle);
        SetFont(w, s.TabStyle);
        // Returning true stops the caller from walking on, so the controls on the pages are
        // reached from here.
        StyleChildren(w, s);
        return true;
    }
    if (qobject_cast<QLabel*>(&w)) {
        // A label with a font of its own keeps it, unless that font is 8 points; a label that
        // merely inherits its font takes the style's.
        if (w.font().pointSize() == 8 || !w.testAttribute(Qt::WA_SetFont))
            SetFont(w, s.LabelStyle);
        return true;
    }
    if (auto* doc = dynamic_cast<TOrmelDocEdit*>(&w)) {
        // The font goes to the editor inside, while the frame correction and the native mark below
        // go to the outer widget.
        SetFont(*doc->DocEdit(), s.EditStyle);
        if (LookNative(w) != s.EditStyle.NativeStyle) {
            CorrectFrame(w, LookNative(w));
            w.setProperty(kNativeProperty, s.EditStyle.NativeStyle);
        }
        return true;
    }
    // Returning true also keeps the walk out of the editor: an editable combo box or a spin box
    // holds a line edit, which would otherwise be corrected as an editor of its own.
    if (IsTextEditor(&w)) {
        // the editors' own look comes from the edit style controllers; only the frame follows here
        SetFont(w, s.EditStyle);
        MarkBorder(w, s);
        // Only a change of look moves the frame, and the mark is written after the correction that
        // depends on its old value.
        if (LookNative(w) != s.EditStyle.NativeStyle) {
            CorrectFrame(w, LookNative(w));
            w.setProperty(kNativeProperty, s.EditStyle.NativeStyle);
        }
        return true;
    }
    return false;
}

void StyleChildren(QWidget& AParent, const TOrmelStyleContainer& s)
{
    // Child windows are passed over: a dialog owned by the form is not part of its surface.
    for (QObject* o : AParent.children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !StyleOne(*w, s))
            StyleChildren(*w, s);
}

const char* const kSkinSizedProperty = "OrmelSkinSized";
const char* const kEditImageName = "OrmelEditImage";

// A positive step shrinks the control on all four sides, a negative one grows it: with -1, 98x19
// at (11, 11) becomes 100x21 at (10, 10). Fixed sizes are moved first, since they would limit the
// new geometry.
void MoveBy(QWidget& AWidget, int d)
{
    const QRect g = AWidget.geometry();
    const QRect r(g.x() + d, g.y() + d, g.width() - 2 * d, g.height() - 2 * d);
    if (AWidget.minimumHeight() == AWidget.maximumHeight())
        AWidget.setFixedHeight(r.height());
    if (AWidget.minimumWidth() == AWidget.maximumWidth())
        AWidget.setFixedWidth(r.width());
    AWidget.setGeometry(r);
}

// Comes on top of the style pass. An editor that lost a pixel a side there gets it back here,
// while a button loses another: 100x25 went to 98x23 and now goes to 96x21.
void SkinSizeChildren(QWidget& AParent)
{
    for (QObject* o : AParent.children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        // A widget without the look property counts as native and is left alone. The mark makes
        // the step happen once, however often the pass is run.
        const bool touched = !LookNative(*w) && !w->property(kSkinSizedProperty).toBool();
        if (qobject_cast<QPushButton*>(w)) {
            if (touched) {
                MoveBy(*w, 1);
                w->setProperty(kSkinSizedProperty, true);
            }
            // Skipped even when not touched, so the walk does not enter a control it has
            // recognised.
            continue;
        }
        if (dynamic_cast<TOrmelDocEdit*>(w)) {
            // the inner combo is the document editor's: the editor itself takes the frame
            if (touched) {
                MoveBy(*w, -1);
                w->setProperty(kSkinSizedProperty, true);
            }
            continue;
        }
        if (IsTextEditor(w)) {
            if (touched) {
                MoveBy(*w, -1);
                w->setProperty(kSkinSizedProperty, true);
            }
            continue;
        }
        SkinSizeChildren(*w);
    }
}

// The line edit that can carry an image: the editor itself, the inside of a data editor, or the
// line within a spin box, which date edits are too. A combo box gives null and so gets no image.
QLineEdit* LineOf(QWidget* AEditor)
{
    QWidget* w = AEditor;
    if (auto* e = dynamic_cast<TOrmelDataEditor*>(AEditor))
        w = e->InnerWidget();
    if (auto* l = qobject_cast<QLineEdit*>(w))
        return l;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        return spin->findChild<QLineEdit*>();
    return nullptr;
}

void GiveImage(QWidget& AEditor, const QIcon& AIcon, bool ADate)
{
    QLineEdit* line = LineOf(&AEditor);
    // An editor that already has an image keeps it; a second call with another icon does not
    // replace the first.
    if (!line || EditImageAction(AEditor))
        return;
    QAction* a = line->addAction(AIcon, QLineEdit::TrailingPosition);
    // EditImageAction finds the action by this name among the line's children; the line owns the
    // action.
    a->setObjectName(QLatin1String(kEditImageName));
    if (ADate) {
        // the image opens the calendar, as a click on the editor's arrow does
        QObject::connect(a, &QAction::triggered, line, [line] {
            if (auto* edit = qobject_cast<QDateTimeEdit*>(line->parentWidget()); edit && edit->calendarPopup()) {
                const QPointF arrow(edit->width() - 4, edit->height() / 2.0);
                // The press is aimed 4 pixels from the right edge at half height, so at (116, 11)
                // in an edit of 120x22. It is sent directly and handled before the call returns,
                // which is why a local event will do.
                QMouseEvent press(
                    QEvent::MouseButtonPress, arrow, edit->mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(edit, &press);
            }
        });
    }
}

bool IsDateEditor(QWidget* w)
{
    if (auto* e = dynamic_cast<TOrmelDataEditor*>(w))
        return e->Kind() == TValueKind::vkDate || e->Kind() == TValueKind::vkDateTime;
    // The walk goes on into data editors of other kinds. Without the parent test a date edit
    // inside one of them would be given the image there.
    return qobject_cast<QDateTimeEdit*>(w) && !dynamic_cast<TOrmelDataEditor*>(w->parentWidget());
}

// ADate chooses which editors are looked for; one that is found gets the image and is not walked
// further.
void ImageChildren(QWidget& AParent, bool ADate, const QIcon& AIcon)
{
    for (QObject* o : AParent.children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        if (ADate ? IsDateEditor(w) : dynamic_cast<TOrmelDBCalcEdit*>(w) != nullptr)
            GiveImage(*w, AIcon, ADate);
        else
            ImageChildren(*w, ADate, AIcon);
    }
}

// The editor of a column that names none, by the value type of its field.
void CorrectColumn(TOrmelGridDBTableView& AView, int AColumn)
{
    TOrmelGridColumnProperties& p = AView.ColumnProperties(AColumn);
    TDataSetProxy& proxy = AView.DataController();
    TDataSetProxy::TSummaryFormat format = proxy.SummaryFormat(AColumn);
    // Fills in just the formats left empty, so a footer or group format chosen for the column
    // stays.
    const auto money = [&] {
        if (format.Footer.isEmpty())
            format.Footer = kGridMoneyFormat;
        if (format.Group.isEmpty())
            format.Group = kGridMoneyFormat;
        proxy.SetSummaryFormat(AColumn, format);
    };
    // A column that names its editor keeps it; the two numeric editors still get money formats
    // where they have none.
    if (!p.PropertiesClassName.isEmpty()) {
        if (p.PropertiesClassName == QLatin1String("TcxCurrencyEditProperties")
            || p.PropertiesClassName == QLatin1String("TcxCalcEditProperties"))
            money();
        return;
    }
    const db::TField* f = AView.Model().Field(AColumn);
    // A column without a field counts as unknown and ends up with the text editor.
    switch (f ? f->DataType() : TFieldType::ftUnknown) {
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp: p.PropertiesClassName = QStringLiteral("TcxDateEditProperties"); break;
    case TFieldType::ftSmallint:
    case TFieldType::ftWord:
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc: p.PropertiesClassName = QStringLiteral("TcxCalcEditProperties"); break;
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
    case TFieldType::ftCurrency:
        p.PropertiesClassName = QStringLiteral("TcxCalcEditProperties");
        p.UseThousandSeparator = true;
        // Unlike the lambda above, this replaces both formats, whatever the column had.
        format = TDataSetProxy::TSummaryFormat {kGridMoneyFormat, kGridMoneyFormat};
        proxy.SetSummaryFormat(AColumn, format);
        break;
    default: p.PropertiesClassName = QStringLiteral("TcxTextEditProperties"); break;
    }
}

} // namespace

// A widget no style has reached yet counts as native, so the first non-native style corrects its
// frame.
bool LookNative(const QWidget& AWidget)
{
    const QVariant v = AWidget.property(kNativeProperty);
    return !v.isValid() || v.toBool();
}

// Empty for an editor styled as native, for one not styled yet, and for one whose frame a sheet
// does not draw.
std::optional<TEditBorderStyle> EditBorderOf(const QWidget& AEditor)
{
    QWidget* w = BorderWidget(const_cast<QWidget&>(AEditor));
    const QVariant v = w ? w->property(kEditBorderProperty) : QVariant();
    if (!v.isValid())
        return std::nullopt;
    return static_cast<TEditBorderStyle>(v.toInt());
}

QString EditBorderStyleSheet(const TOrmelStyleContainer& AStyle)
{
    if (AStyle.EditStyle.NativeStyle)
        return {};
    const auto rule = [](TEditBorderStyle ABorder) -> QString {
        switch (ABorder) {
        case TEditBorderStyle::ebs3D: return QStringLiteral("border: 2px inset palette(mid);");
        case TEditBorderStyle::ebsFlat: return QStringLiteral("border: 1px solid palette(dark);");
        case TEditBorderStyle::ebsOffice11: return QStringLiteral("border: 1px solid palette(highlight);");
        case TEditBorderStyle::ebsSingle: return QStringLiteral("border: 1px solid palette(shadow);");
        case TEditBorderStyle::ebsThick: return QStringLiteral("border: 2px solid palette(shadow);");
        case TEditBorderStyle::ebsUltraFlat: return QStringLiteral("border: 1px solid palette(mid);");
        case TEditBorderStyle::ebsNone: return QStringLiteral("border: none;");
        }
        return {};
    };
    // Every state's selector carries the normal border's number, as that is what MarkBorder
    // writes; hover and focus come from the pseudo-state added after it.
    const QString marked
        = QStringLiteral("[%1=\"%2\"]").arg(QLatin1String(kEditBorderProperty)).arg(int(AStyle.EditBorders.Normal));
    const auto selectors = [&](const char* AState) {
        QStringList r;
        for (const char* cls : {"QLineEdit", "QPlainTextEdit", "QTextEdit"})
            r << QLatin1String(cls) + marked + QLatin1String(AState);
        return r.join(QStringLiteral(", "));
    };
    const TEditBorders& b = AStyle.EditBorders;
    // The order of the rules matters: the state selectors weigh the same, and of equal ones the
    // last wins. A focused editor under the mouse shows the focus border, and a disabled one the
    // disabled border.
    return QStringLiteral("\n%1 { %2 }\n%3 { %4 }\n%5 { %6 }\n%7 { %8 }")
        .arg(selectors(""), rule(b.Normal), selectors(":hover"), rule(b.Hot), selectors(":focus"), rule(b.Focused),
            selectors(":disabled"), rule(b.Disabled));
}

// Falls back to flat. StyleOne writes no kind on labels and text editors, so for them this is the
// answer unless other code sets the property.
TLookAndFeelKind LookKind(const QWidget& AWidget)
{
    const QVariant v = AWidget.property(kKindProperty);
    return v.isValid() ? static_cast<TLookAndFeelKind>(v.toInt()) : TLookAndFeelKind::lfFlat;
}

void UpdateComponentsStyle(QWidget& AForm, const TOrmelStyleContainer& AStyle)
{
    StyleChildren(AForm, AStyle);
}

// The walk of the children starts only when the control itself is not of a known kind, so a plain
// panel can be passed as well.
void ApplyControlStyle(QWidget& AControl, const TOrmelStyleContainer& AStyle)
{
    if (!StyleOne(AControl, AStyle))
        StyleChildren(AControl, AStyle);
}

// Takes in views at any depth below the form, also those in child windows, which the other passes
// leave out.
void CorrectGridColumnProperties(QWidget& AForm)
{
    // our classes carry no meta-object of their own, so the search is by QWidget
    const QList<QWidget*> all = AForm.findChildren<QWidget*>();
    for (QWidget* w : all)
        if (auto* view = dynamic_cast<TOrmelGridDBTableView*>(w))
            for (int c = 0; c < view->Model().columnCount(); ++c)
                CorrectColumn(*view, c);
    for (QWidget* w : all)
        if (auto* view = dynamic_cast<TOrmelGridDBTableView*>(w))
            view->CellHints = true;
}

void UpdateComponentsSkinSize(QWidget& AForm, const TOrmelStyleContainer& AStyle)
{
    // Without a skin the frames stay as the style pass left them.
    if (AStyle.SkinName.isEmpty())
        return;
    SkinSizeChildren(AForm);
}

QAction* EditImageAction(QWidget& AEditor)
{
    QLineEdit* line = LineOf(&AEditor);
    return line ? line->findChild<QAction*>(QLatin1String(kEditImageName), Qt::FindDirectChildrenOnly) : nullptr;
}

void SetEditImage(QWidget& AForm, const TOrmelStyleContainer& AStyle)
{
    if (!AStyle.ImageList)
        return;
    // An index outside the list gives a null icon, and the tests below then skip the walk, so no
    // editor gets an empty image.
    const auto image = [&](int AIndex) {
        return AIndex >= 0 && AIndex < int(AStyle.ImageList->size()) ? (*AStyle.ImageList)[size_t(AIndex)] : QIcon();
    };
    if (AStyle.DateEditImgIdx != -1 && !image(AStyle.DateEditImgIdx).isNull())
        ImageChildren(AForm, true, image(AStyle.DateEditImgIdx));
    if (AStyle.CalcEditImgIdx != -1 && !image(AStyle.CalcEditImgIdx).isNull())
        ImageChildren(AForm, false, image(AStyle.CalcEditImgIdx));
}

} // namespace ormel::ui
