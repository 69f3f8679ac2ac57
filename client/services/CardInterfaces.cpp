/*
 * Keeps the open cards and the check settings as single objects built on first use and shared by
 * reference for the whole run. ReadCheckStartConstants later fills the settings in place from
 * stored constants.
 */
#include "client/services/CardInterfaces.h"

#include "client/services/Constants.h"
#include "client/services/MapLinks.h"

#include <QDesktopServices>
#include <QUrl>

namespace ormel::client::services {

TOpenCards& OpenCards()
{
    static TOpenCards cards;
    return cards;
}

TCheckSettings& CheckSettings()
{
    // The opener is installed once, at creation, and rereading the constants leaves it in place.
    static TCheckSettings settings = [] {
        TCheckSettings s;
        s.OpenWithDefaultApp = [](const QString& ATarget) {
            // A target without "://" is taken as a path; parsed as a URL, "C:/a.pdf" would get the
            // scheme "c".
            const QUrl url = ATarget.contains(QStringLiteral("://")) ? QUrl(ATarget) : QUrl::fromLocalFile(ATarget);
            QDesktopServices::openUrl(url);
        };
        return s;
    }();
    return settings;
}

void ReadCheckStartConstants()
{
    TCheckSettings& s = CheckSettings();
    auto on = [](const char* AName, const char* ADefault) {
        // Only an exact capital "Y" switches a setting on.
        return ReadConstValue(QString::fromLatin1(AName), QString::fromLatin1(ADefault), true) == QStringLiteral("Y");
    };
    s.CheckFilledArSubjINN = on("CheckFilledArSubjINN", "N");
    s.CheckFilledArSubjTel = on("CheckFilledArSubjTel", "N");
    s.CheckFilledArSubjSNILS = on("CheckFilledArSubjSNILS", "N");
    s.CheckFilledArSubjEMail = on("CheckFilledArSubjEMail", "N");
    s.AutoCreateDogNum = on("AutoCreateDogNum", "N");
    s.GISGMPActive = on("GISGMP_activ", "N");
    s.CheckNeedRecalcPenja = on("CheckNeedRecalcPenja", "Y");
    s.DocsLinkWith = DocsLinkKind(ReadConstValue(QStringLiteral("DocsLinkWith")));
    s.ZEREVExchangeDirectory = ReadConstValue(QStringLiteral("ZEREVExchangeDirectory"));
}

} // namespace ormel::client::services
