#pragma once
// The outside address map page: the addresses posted to it as a form ("adr=" and the UTF-8 bytes),
// the page left open in the browser. A small notice shows while the request is prepared.
#include "ui/OrmelForm.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace ormel::client::integrations {

struct TMapPointsRequest {
    QString Url; // http://<host>/Maps/Points
    QByteArray Body; // "adr=" + the address as UTF-8, not percent-encoded
    std::vector<std::pair<QByteArray, QByteArray>> Headers; // Host, Content-Length, Origin, Content-Type, Referer
    QString Flags = QStringLiteral("4"); // the browser reads nothing from its cache
    QByteArray HeaderText() const; // each line ended by CR LF
};

TMapPointsRequest BuildMapPointsRequest(const QString& AHost, const QString& AAddress);
// The page's host: the setting Maps/PointsHost of the program's ini file.
QString MapPointsHost();
// The browser the request is handed to; the program's own writes a page that posts the form at once
// and opens it in the default browser.
std::function<void(const TMapPointsRequest&)>& OpenMapPageInBrowser();

class TQuorvanYandexMapFrm : public ui::TOrmelForm {
public:
    explicit TQuorvanYandexMapFrm(QWidget* AParent = nullptr);
    // Posts the addresses (one, or several separated by ";"); the caption is not used.
    bool Init(const QString& ACaption, const QString& AAdr);
};

} // namespace ormel::client::integrations
