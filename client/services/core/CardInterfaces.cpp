/*
 * Holds the two shared objects of the service layer, the register of open cards and the check
 * settings, each created on first use and kept until the program ends. The settings start with
 * their two callbacks in place; ReadCheckStartConstants fills the constants later, and until then
 * the defaults of the struct apply.
 */
#include "client/services/core/CardInterfaces.h"

#include "client/services/core/Constants.h"
#include "client/services/core/SystemConsts.h"

#include "core/OpenableUrl.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace ormel::client::services {

TOpenCards& OpenCards()
{
    static TOpenCards cards;
    return cards;
}

TCheckSettings& CheckSettings()
{
    static TCheckSettings settings = [] {
        TCheckSettings s;
        // the keyboard as it is now, not as the last event saw it: a post may come from a timer
        s.ShiftDown = [] {
            // The keyboard can be queried only in a GUI application; with a plain
            // QCoreApplication, or none, the answer is no.
            return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                && QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
        };
        s.OpenWithDefaultApp = [](const QString& ATarget) {
            // an address of another scheme would start whatever program claims it
            if (const auto url = OpenableUrl(ATarget))
                QDesktopServices::openUrl(*url);
            else
                qWarning("the address is not a file or a web page, not opened: %s", qPrintable(ATarget));
        };
        return s;
    }();
    return settings;
}

// Overwrites the one live settings object, so code that holds a reference to it sees the new
// values. Settings not named here stay as they are.
void ReadCheckStartConstants()
{
    TCheckSettings& s = CheckSettings();
    const TSystemConsts& c = SystemConsts();
    auto on = [&c](const char* AName) { return c.Flag(QString::fromLatin1(AName)); };
    s.CheckFilledArSubjINN = on("CheckFilledArSubjINN");
    s.CheckFilledArSubjTel = on("CheckFilledArSubjTel");
    s.CheckFilledArSubjSNILS = on("CheckFilledArSubjSNILS");
    s.CheckFilledArSubjEMail = on("CheckFilledArSubjEMail");
    s.AutoCreateDogNum = on("AutoCreateDogNum");
    s.GISGMPActive = on("GISGMP_activ");
    s.CheckNeedRecalcPenja = on("CheckNeedRecalcPenja");
    s.DocsLinkWith = DocsLinkKind(ReadConstValue(QStringLiteral("DocsLinkWith")));
    s.ZEREVExchangeDirectory = c.ZEREVExchangeDirectory;
}

// Case and outer blanks do not matter: " dlwDelo " gives 2. Empty or unknown text gives 100.
int DocsLinkKind(const QString& AValue)
{
    const QString v = AValue.trimmed().toUpper();
    if (v == QLatin1String("DLWQADE"))
        return 1;
    if (v == QLatin1String("DLWDELO"))
        return 2;
    if (v == QLatin1String("DLWVELKOMA"))
        return 3;
    if (v == QLatin1String("DLWGISOD"))
        return 4;
    return 100;
}

} // namespace ormel::client::services
