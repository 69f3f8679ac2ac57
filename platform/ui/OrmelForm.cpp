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

namespace ormel::ui {

namespace {
int GHeightCorrection = 0, GWidthCorrection = 0;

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

void TOrmelFormProperties::UpdateComponentsStyle()
{
    if (StyleContainer)
        ui::UpdateComponentsStyle(FOwner, *StyleContainer);
}

void TOrmelFormProperties::InitComponentCfg()
{
    UpdateComponentsStyle();
    CorrectGridColumnProperties(FOwner);
    if (OnInitComponentCfg)
        OnInitComponentCfg(*this);
}

void TOrmelFormProperties::StoreForm()
{
    if (StorageName.isEmpty() || !Hooks().GlobalStoreToStorageProc || FOwner.IsEmbedded())
        return;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint32(0x4F46524D) << FOwner.geometry(); // "OFRM"
    try {
        Hooks().GlobalStoreToStorageProc(StorageName, bytes, skForm);
    } catch (const std::exception&) {
    }
}

void TOrmelFormProperties::RestoreForm()
{
    if (StorageName.isEmpty() || !Hooks().GlobalRestoreFromStorageProc)
        return;
    try {
        QByteArray bytes;
        Hooks().GlobalRestoreFromStorageProc(StorageName, bytes, skForm);
        QDataStream in(bytes);
        quint32 magic = 0;
        QRect r;
        in >> magic >> r;
        if (in.status() == QDataStream::Ok && magic == 0x4F46524D && r.isValid())
            FOwner.setGeometry(r);
    } catch (const std::exception&) {
    }
}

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

void TOrmelCustomForm::SetFormHeight(int v)
{
    resize(width(), v + GHeightCorrection);
}

void TOrmelCustomForm::SetFormWidth(int v)
{
    resize(v + GWidthCorrection, height());
}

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
    const int m = ANewScale, d = FScalePrc;
    // the size and the font; layouts place the controls
    QFont f = font();
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * m / d);
    setFont(f);
    if (minimumWidth() > 0 || minimumHeight() > 0)
        setMinimumSize(MulDiv(minimumWidth(), m, d), MulDiv(minimumHeight(), m, d));
    if (maximumWidth() < QWIDGETSIZE_MAX && maximumHeight() < QWIDGETSIZE_MAX)
        setMaximumSize(MulDiv(maximumWidth(), m, d), MulDiv(maximumHeight(), m, d));
    move(MulDiv(x(), m, d), MulDiv(y(), m, d));
    resize(MulDiv(width(), m, d), MulDiv(height(), m, d));
    FScalePrc = ANewScale;
}

void TOrmelCustomForm::Embed()
{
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
    return CheckFormAvailableForReestr(ACard.OrmelProperties().Reestr, AAlias);
}

int TOrmelCustomForm::ShowModal()
{
    return exec();
}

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
    if (r != QDialog::Rejected && !CloseQuery())
        return;
    QDialog::done(r);
}

void TOrmelCustomForm::showEvent(QShowEvent* e)
{
    InitFormView();
    QDialog::showEvent(e);
}

void TOrmelCustomForm::InitFormView()
{
    if (FFormViewInited)
        return;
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
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace ormel::ui
