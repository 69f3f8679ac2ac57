/*
 * Answers the dataset rules' questions by name; an unknown name gets a null data set or an empty
 * value, so an overriding form can try its own names first and fall back here.
 */
#include "client/objects/DetailRuleWindow.h"

#include <QWidget>

namespace ormel::client::objects {

bool TDetailRuleWindow::Visible() const
{
    // The cross-cast works only when the concrete form also derives from QWidget; otherwise the
    // window counts as hidden.
    const auto* w = dynamic_cast<const QWidget*>(this);
    return w && w->isVisible();
}

void TDetailRuleWindow::FocusEditor(const QString& AName)
{
    if (auto* form = dynamic_cast<QWidget*>(this))
        if (auto* w = form->findChild<QWidget*>(AName))
            w->setFocus();
}

db::TDataSet* TDetailRuleWindow::DataSet(const QString& AName)
{
    if (AName == QLatin1String("CDS"))
        return CDS;
    if (AName == QLatin1String("CDS_"))
        return CDS_;
    return nullptr;
}

Variant TDetailRuleWindow::Value(const QString& AName) const
{
    if (AName == QLatin1String("Reestr"))
        return Variant(int32_t(FReestr));
    return {};
}

} // namespace ormel::client::objects
