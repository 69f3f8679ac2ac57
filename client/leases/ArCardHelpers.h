#pragma once
// What the source files of the property-lease card share: the empty date of a row, the flags of the system
// constants, the warning that lets the user go on, a number of a reference book's row, an editor shown with
// its caption, and a register of a register-tree item.
#include "client/forms/FormDecl.h"
#include "client/services/core/Constants.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "core/Variant.h"
#include "ui/Dialogs.h"

#include <QLabel>
#include <QString>
#include <QWidget>

namespace ormel::client::leases::arcard {

inline bool IsEmptyDate(const Variant& AValue)
{
    if (AValue.IsEmptyOrNull())
        return true;
    int y = 0, m = 0, d = 0;
    return !AValue.AsDateTime().DecodeDate(y, m, d) || y <= 1900;
}

inline QString DateText(const Variant& AValue)
{
    return IsEmptyDate(AValue) ? QString() : AValue.AsDateTime().DateOf().ToString();
}

inline bool Const(const char* AName, const char* ADefault)
{
    return services::ReadConstValue(QString::fromLatin1(AName), QString::fromLatin1(ADefault), true) == QLatin1String("Y");
}

inline bool AskContinue(const QString& AText)
{
    return ui::MessageDlgButtons(AText, ui::miWarning, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2,
               QStringLiteral("Предупреждение"))
        == 1;
}

inline int SprInt(const char* ATable, int AID, const char* AField)
{
    const Variant v = services::SprValue(QString::fromLatin1(ATable), AID, QString::fromLatin1(AField));
    return v.IsEmptyOrNull() ? 0 : v.AsInteger();
}

// An editor and the label captioning it, shown or hidden together (a card without it: nothing).
inline void ShowWithLabel(const forms::TBuiltForm& ABuilt, QWidget* AEditor, bool AVisible)
{
    if (!AEditor)
        return;
    AEditor->setVisible(AVisible);
    if (QLabel* l = ABuilt.CaptionOf(AEditor))
        l->setVisible(AVisible);
}

// A register of a register-tree item; a configuration without the item has none in it.
inline bool InItem(int AReestr, const QString& AWorkName)
{
    try {
        return services::IsReestrInItem(AReestr, AWorkName);
    } catch (const EOrmelError&) {
        return false;
    }
}

} // namespace ormel::client::leases::arcard
