/*
 * Gives dialogs a stored place, size and property values, scaling, a first-show setup and checked
 * closing. Loaded() styles the controls, scales the window and then restores what was saved; the
 * first show fits the window to the screen and restores its grids; the destructor saves. What is
 * saved passes through the form's own storage handler or, without one, the global hook, as one
 * byte stream whose first number tells its layout. Two size corrections shared by all the forms
 * are added to real window sizes and taken off the sizes reported to callers.
 */
#include "ui/OrmelForm.h"

#include "ui/OrmelCardForm.h"

#include <QActionGroup>

#include "core/OrmelError.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/Hooks.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDataStream>
#include <QIODevice>
#include <QKeyEvent>
#include <QScreen>

namespace ormel::ui {

namespace {
int GHeightCorrection = 0, GWidthCorrection = 0;

// Scales v by m/d, rounding halves away from zero for a positive d: 7 * 150 / 100 gives (1050 +
// 50) / 100 = 11, and -7 gives -11. The product is taken in 64 bits so that it does not overflow
// before the division.
int MulDiv(int v, int m, int d)
{
    return d == 0 ? v : static_cast<int>((static_cast<int64_t>(v) * m + (v >= 0 ? d / 2 : -d / 2)) / d);
}
} // namespace

int FormHeightCorrection()
{
    return GHeightCorrection;
}

int FormWidthCorrection()
{
    return GWidthCorrection;
}

void SetFormSizeCorrection(int AHeightCorrection, int AWidthCorrection)
{
    // Open windows already include the old correction, so only the difference is applied to them.
    // It must be taken before the globals are overwritten; a second call with the same values
    // moves nothing.
    const int dh = AHeightCorrection - GHeightCorrection, dw = AWidthCorrection - GWidthCorrection;
    GHeightCorrection = AHeightCorrection;
    GWidthCorrection = AWidthCorrection;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* f = dynamic_cast<TOrmelCustomForm*>(w);
        if (!f || f->windowFlags().testFlag(Qt::FramelessWindowHint))
            continue;
        // division toward zero, as the frame grows on both sides
        f->move(f->x() - dw / 2, f->y() - dh / 2);
        f->resize(f->width() + dw, f->height() + dh);
    }
}

void TFormStorage::Add(const QString& AName, std::function<QVariant()> AGet, std::function<void(const QVariant&)> ASet)
{
    FItems.push_back({AName, std::move(AGet), std::move(ASet)});
}

// The stored name is built now, so objectName must be set before this call and a later rename does
// not change it. The property name is copied, but the component is held by plain pointer and must
// outlive every store and restore.
void TFormStorage::Add(QObject& AComponent, const char* AProperty)
{
    QObject* c = &AComponent;
    const QByteArray property(AProperty);
    Add(
        AComponent.objectName() + QLatin1Char('.') + QString::fromLatin1(property),
        [c, property] { return c->property(property.constData()); },
        [c, property](const QVariant& v) { c->setProperty(property.constData(), v); });
}

void TOrmelFormProperties::SetReestr(int v)
{
    if (v == FReestr)
        return;
    // Set before the handler runs, so that the handler reads the new value and setting the same
    // value from inside it ends at the check above.
    FReestr = v;
    if (OnReestrChange)
        OnReestrChange(*this);
}

void TOrmelFormProperties::UpdateComponentsStyle()
{
    if (StyleContainer)
        ui::UpdateComponentsStyle(FOwner, *StyleContainer);
}

void TOrmelFormProperties::UpdateComponentsSkinSize()
{
    if (StyleContainer)
        ui::UpdateComponentsSkinSize(FOwner, *StyleContainer);
}

void TOrmelFormProperties::SetEditImage()
{
    if (StyleContainer)
        ui::SetEditImage(FOwner, *StyleContainer);
}

// The handler runs last, so what it sets on the controls is not overwritten by the shared styles
// or the grid column pass.
void TOrmelFormProperties::InitComponentCfg()
{
    UpdateComponentsStyle();
    UpdateComponentsSkinSize();
    SetEditImage();
    CorrectGridColumnProperties(FOwner);
    if (OnInitComponentCfg)
        OnInitComponentCfg(*this);
}

namespace {
// StoreForm writes only the third layout; RestoreForm reads all three, so data saved in the
// shorter ones still loads.
constexpr quint32 kFormMagic = 0x4F46524D; // "OFRM": the place and size only
constexpr quint32 kFormPropsMagic = 0x4F465250; // "OFRP": the place and size, then the listed properties
constexpr quint32 kFormStateMagic = 0x4F465253; // "OFRS": the place and size, maximised or not, then the properties

// The window's place and size inside the screen's free area: never larger than it, never off it.
QRect FitIntoArea(QRect ARect, const QRect& AArea, const QMargins& AFrame)
{
    // Geometry excludes the window frame, so the frame's margins come off the area first. The size
    // is cut before the moves, and left and top are checked last so that they win. With no frame
    // and an area 1920 wide from 0, a window at x 1800 and 400 wide ends at 2199; its right edge
    // moves to 1919 and its left to 1520.
    const QRect area = AArea.marginsRemoved(AFrame);
    if (area.isEmpty())
        return ARect;
    ARect.setSize(ARect.size().boundedTo(area.size()));
    if (ARect.right() > area.right())
        ARect.moveRight(area.right());
    if (ARect.bottom() > area.bottom())
        ARect.moveBottom(area.bottom());
    if (ARect.left() < area.left())
        ARect.moveLeft(area.left());
    if (ARect.top() < area.top())
        ARect.moveTop(area.top());
    return ARect;
}

QMargins FrameOf(const QWidget& AWindow)
{
    const QRect frame = AWindow.frameGeometry(), inner = AWindow.geometry();
    return {
        inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(), frame.bottom() - inner.bottom()};
}

void FitIntoScreen(TOrmelCustomForm& AForm)
{
    // a window never opens beyond the screen; its size is not asked of its layout here: a size hint taken
    // while the window is being shown keeps the layout from following its rows later (a panel hidden
    // would not shrink the window)
    if (!AForm.isWindow() || AForm.IsEmbedded() || (AForm.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QScreen* s = AForm.screen();
    if (!s)
        return;
    const QRect r = FitIntoArea(AForm.geometry(), s->availableGeometry(), FrameOf(AForm));
    if (r != AForm.geometry())
        AForm.setGeometry(r);
}

QString ErrorText(const std::exception& e)
{
    if (const auto* o = dynamic_cast<const EOrmelError*>(&e))
        return o->Message();
    return QString::fromUtf8(e.what());
}
} // namespace

// Does nothing for an embedded form, whose place belongs to its host. Standard exceptions become a
// message here, which matters because the destructor calls this and must not let one out.
void TOrmelFormProperties::StoreForm()
{
    if (FormStorageFileName.isEmpty() || (!OnStoreToStorage && !Hooks().GlobalStoreToStorageProc) || FOwner.IsEmbedded())
        return;
    try {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // the size the window comes back to from maximised, and whether it was
        const bool maximized = FOwner.isMaximized();
        const QRect normal = maximized && FOwner.normalGeometry().isValid() ? FOwner.normalGeometry() : FOwner.geometry();
        // The order is a contract with RestoreForm: mark, rectangle, maximised flag, count, then
        // name and value pairs. A changed order needs a new mark.
        out << kFormStateMagic << normal << quint8(maximized ? 1 : 0) << quint32(FFormStorage.Items().size());
        for (const TFormStorage::TItem& item : FFormStorage.Items())
            out << item.Name << item.Get();
        if (OnStoreToStorage)
            OnStoreToStorage(FormStorageFileName, bytes);
        else
            Hooks().GlobalStoreToStorageProc(FormStorageFileName, bytes, skForm);
    } catch (const std::exception& e) {
        ShowInfoMsg(QStringLiteral("Не удалось сохранить настройки формы (") + ErrorText(e) + QLatin1Char(')'));
    }
}

void TOrmelFormProperties::RestoreForm()
{
    if (FormStorageFileName.isEmpty() || (!OnRestoreFromStorage && !Hooks().GlobalRestoreFromStorageProc))
        return;
    try {
        QByteArray bytes;
        if (OnRestoreFromStorage)
            OnRestoreFromStorage(FormStorageFileName, bytes);
        else
            Hooks().GlobalRestoreFromStorageProc(FormStorageFileName, bytes, skForm);
        QDataStream in(bytes);
        quint32 magic = 0;
        QRect r;
        in >> magic;
        // nothing saved yet, or a layout of another format: the design values stay
        if (in.status() != QDataStream::Ok || (magic != kFormMagic && magic != kFormPropsMagic && magic != kFormStateMagic))
            return;
        in >> r;
        quint8 maximized = 0;
        if (magic == kFormStateMagic)
            in >> maximized;
        // Everything is read before anything is applied, so damaged data leaves the form as it was
        // designed.
        std::vector<std::pair<QString, QVariant>> values;
        if (magic != kFormMagic) {
            quint32 n = 0;
            in >> n;
            // The stream status ends the loop at the first failed read, so a damaged count cannot
            // keep it running to n.
            for (quint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
                QString name;
                QVariant value;
                in >> name >> value;
                values.emplace_back(name, value);
            }
        }
        if (in.status() != QDataStream::Ok)
            throw EOrmelError(QStringLiteral("Сохраненные настройки повреждены"));
        if (r.isValid()) {
            // a size stored before the window held what it holds now still shows all of it, where the
            // screen has the room
            r.setSize(r.size().expandedTo(FOwner.sizeHint()));
            const QScreen* screen = FOwner.screen();
            FOwner.setGeometry(screen ? FitIntoArea(r, screen->availableGeometry(), FrameOf(FOwner)) : r);
        }
        // Set after the geometry, so that the window has the restored rectangle to come back to
        // when it leaves the maximised state.
        if (maximized)
            FOwner.setWindowState(FOwner.windowState() | Qt::WindowMaximized);
        // Matched by name, not by position: items may be reordered, and a stored name that is no
        // longer registered is skipped.
        for (const auto& [name, value] : values)
            for (const TFormStorage::TItem& item : FFormStorage.Items())
                if (item.Name == name && value.isValid())
                    item.Set(value);
    } catch (const std::exception& e) {
        ShowInfoMsg(QStringLiteral("Не удалось загрузить настройки формы (") + ErrorText(e)
            + QStringLiteral(")! Будут использованы настройки формы по умолчанию."));
    }
}

// Unlike StoreForm, this catches nothing: a storage failure reaches the caller.
void TOrmelFormProperties::StoreCustomFormData(const QString& AStorageName, QByteArray& AStream)
{
    if (OnStoreToStorage)
        OnStoreToStorage(AStorageName, AStream);
    else if (Hooks().GlobalStoreToStorageProc)
        Hooks().GlobalStoreToStorageProc(AStorageName, AStream, skForm);
}

void TOrmelFormProperties::RestoreCustomFormData(const QString& AStorageName, QByteArray& AStream)
{
    if (AStorageName.isEmpty())
        return;
    if (OnRestoreFromStorage)
        OnRestoreFromStorage(AStorageName, AStream);
    else if (Hooks().GlobalRestoreFromStorageProc)
        Hooks().GlobalRestoreFromStorageProc(AStorageName, AStream, skForm);
}

// Adoption by the panel happens while only this base part exists: virtual calls made on the form
// from there do not reach a derived class.
TOrmelCustomForm::TOrmelCustomForm(QWidget* AParent)
    : QDialog(AParent)
    , FProperties(*this)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    FProperties.StyleContainer = Hooks().DefaultStyleContainer;
    // made on an embedding panel that holds no form yet: the panel's form from now on
    if (auto* panel = dynamic_cast<TOrmelEmbeddedFormPanel*>(AParent); panel && !panel->Form())
        panel->AdoptForm(this);
}

// Runs after the derived destructor, so the registered getters must not use members of a derived
// class. Child widgets owned through Qt parentage are still alive here.
TOrmelCustomForm::~TOrmelCustomForm()
{
    if (FProperties.AutoStoreForm)
        FProperties.StoreForm();
}

int TOrmelCustomForm::FormHeight() const
{
    return height() - GHeightCorrection;
}

int TOrmelCustomForm::FormWidth() const
{
    return width() - GWidthCorrection;
}

// Adds what FormHeight() takes off, so passing its result back changes nothing: with a correction
// of 8, a real height of 400 reads as 392 and is set as 400 again.
void TOrmelCustomForm::SetFormHeight(int v)
{
    resize(width(), v + GHeightCorrection);
}

void TOrmelCustomForm::SetFormWidth(int v)
{
    resize(v + GWidthCorrection, height());
}

// Restoring comes after scaling, so a saved size, which is already a scaled one, is not scaled
// twice. Properties to be restored must be registered before this call.
void TOrmelCustomForm::Loaded()
{
    FProperties.InitComponentCfg();
    SetScaling(Hooks().FormsScalePrc);
    if (FProperties.AutoRestoreForm)
        FProperties.RestoreForm();
}

void TOrmelCustomForm::SetScaling(int ANewScale)
{
    if (ANewScale <= 0 || ANewScale == FScalePrc)
        return;
    // The factor is relative to the current scale, not to the design size: a width of 401 going
    // from 100 to 150 becomes 602, and going back gives 401.
    const int m = ANewScale, d = FScalePrc;
    // the size and the font; layouts place the controls
    QFont f = font();
    // A font set in pixels reports a point size of -1 and is left alone.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * m / d);
    setFont(f);
    // The limits change before the size, since resize() is held within them: shrinking would
    // otherwise stop at the old minimum and growing at the old maximum.
    if (minimumWidth() > 0 || minimumHeight() > 0)
        setMinimumSize(MulDiv(minimumWidth(), m, d), MulDiv(minimumHeight(), m, d));
    // QWIDGETSIZE_MAX stands for no limit, and scaling it down would turn it into a real one.
    if (maximumWidth() < QWIDGETSIZE_MAX && maximumHeight() < QWIDGETSIZE_MAX)
        setMaximumSize(MulDiv(maximumWidth(), m, d), MulDiv(maximumHeight(), m, d));
    move(MulDiv(x(), m, d), MulDiv(y(), m, d));
    resize(MulDiv(width(), m, d), MulDiv(height(), m, d));
    FScalePrc = ANewScale;
}

void TOrmelCustomForm::Embed()
{
    // Set before the handler, which thus sees an embedded form. From here on StoreForm skips the
    // form and Enter is passed to the host.
    FIsEmbedded = true;
    if (ActionList)
        ActionList->setEnabled(false);
    if (OnEmbed)
        OnEmbed(*this);
}

bool TOrmelCustomForm::CheckFormAvailableForReestr(int, const QString&)
{
    return true;
}

bool TOrmelCustomForm::CheckFormAvailable(TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    return CheckFormAvailableForReestr(ACard.OrmelProperties().Reestr(), AAlias);
}

int TOrmelCustomForm::ShowModal()
{
    return exec();
}

// Finishes the edit in progress before the form closes. A failure keeps the form open: an
// EOrmelError with its message, an EAbort silently; other exceptions pass to the caller.
bool TOrmelCustomForm::CloseQuery()
{
    // the editor with the focus, or the editor whose inner widget has it
    for (QWidget* w = focusWidget(); w && w != this; w = w->parentWidget())
        if (auto* e = dynamic_cast<TOrmelDataEditor*>(w)) {
            try {
                e->FinishEditing();
            } catch (const EOrmelError& err) {
                ShowErrorMsg(err.Message());
                return false;
            } catch (const EAbort&) {
                return false;
            }
            break;
        }
    return true;
}

void TOrmelCustomForm::closeEvent(QCloseEvent* e)
{
    if (!CloseQuery()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TOrmelCustomForm::done(int r)
{
    // A rejected dialog is not asked: cancelling need not finish the edit, and closeEvent has
    // already asked before QDialog rejects.
    if (r != QDialog::Rejected && !CloseQuery())
        return;
    QDialog::done(r);
}

void TOrmelCustomForm::setVisible(bool AVisible)
{
    // Only hiding a visible top-level window needs the quiet path; showing, and hiding an embedded
    // form, go straight through.
    if (AVisible || !isWindow() || !isVisible()) {
        QDialog::setVisible(AVisible);
        return;
    }
    // Read before HoldStillForHiding(), which switches updates off without remembering their
    // state.
    const bool updates = updatesEnabled();
    const auto headers = HoldStillForHiding();
    QDialog::setVisible(false);
    setUpdatesEnabled(updates);
    // Each header gets back its earlier state, so one blocked by other code stays blocked. The
    // guarded pointer skips a header deleted during the hiding.
    for (const auto& [h, wasBlocked] : headers)
        if (h)
            h->blockSignals(wasBlocked);
}

std::vector<std::pair<QPointer<QHeaderView>, bool>> TOrmelCustomForm::HoldStillForHiding()
{
    // each grid's viewport, hidden, makes its header tell the view to place itself again: wasted on a
    // window that is going, and shown again it places them anyway
    std::vector<std::pair<QPointer<QHeaderView>, bool>> headers;
    for (QHeaderView* h : findChildren<QHeaderView*>())
        headers.emplace_back(h, h->blockSignals(true));
    setUpdatesEnabled(false);
    return headers;
}

void TOrmelCustomForm::showEvent(QShowEvent* e)
{
    // Must precede InitFormView(), which sets the flag. Later shows leave the window where the
    // user put it.
    if (!FFormViewInited)
        FitIntoScreen(*this);
    InitFormView();
    QDialog::showEvent(e);
}

void TOrmelCustomForm::InitFormView()
{
    if (FFormViewInited)
        return;
    // Set before the handlers, so that a show they cause does not start the setup again.
    FFormViewInited = true;
    if (OnBeforeInitView)
        OnBeforeInitView(*this);
    // our classes carry no meta-object of their own, so the search is by QWidget
    for (QWidget* w : findChildren<QWidget*>())
        if (auto* g = dynamic_cast<TOrmelGrid*>(w); g && g->OrmelProperties().AutoRestore)
            g->OrmelProperties().RestoreCurrentGrid(false);
    if (OnAfterInitView)
        OnAfterInitView(*this);
}

void TOrmelCustomForm::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    QWidget* focus = focusWidget();
    const bool onButton = qobject_cast<QAbstractButton*>(focus) != nullptr;
    // The focus may be on a view or on a child such as its viewport, so both the widget and its
    // parent are tested; in a grid, Enter stays Enter.
    auto* grid = focus ? dynamic_cast<TOrmelGridDBTableView*>(focus->parentWidget()) : nullptr;
    if (enter && EnterAsTab && !onButton && !grid && !dynamic_cast<TOrmelGridDBTableView*>(focus)) {
        // an embedded form passes the Tab to the form it lives in
        QWidget* target = this;
        if (FIsEmbedded)
            for (QWidget* p = parentWidget(); p; p = p->parentWidget())
                if (dynamic_cast<TOrmelCustomForm*>(p))
                    target = p;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(target, &tab);
        // Accepted, and QDialog is not called, so this Enter does not also press the default
        // button.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace ormel::ui
