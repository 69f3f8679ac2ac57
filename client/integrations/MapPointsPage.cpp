/*
 * Shows addresses on an outside map page by posting them as a form through the user's browser.
 * Init puts up a small notice, takes the host from the ini file, builds the request and passes it
 * to the replaceable opener, then queues its own closing. The default opener writes a temporary
 * HTML page that submits itself, and uses just the request's URL and body.
 */
#include "client/integrations/MapPointsPage.h"

#include "client/forms/WindowRegistration.h"
#include "client/services/core/CardInterfaces.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QTemporaryFile>
#include <QThread>
#include <QVBoxLayout>

namespace ormel::client::integrations {

namespace {

// Quotes are escaped too, so the result can stand inside a double-quoted attribute.
QString HtmlEscaped(const QString& AText)
{
    return AText.toHtmlEscaped();
}

// A page that posts the form as soon as the browser loads it; the browser encodes the value itself.
void PostThroughDefaultBrowser(const TMapPointsRequest& ARequest)
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/map-points-XXXXXX.html"));
    // The browser reads the page after this function has returned, so the file must outlive the
    // object. The fixed .html ending lets the system pick the browser.
    file.setAutoRemove(false);
    if (!file.open())
        throw EOrmelError(QStringLiteral("Не удалось подготовить страницу карты адресов: ") + file.errorString());
    // Drops the four characters "adr=", since the form's field name adds them again.
    const QString value = QString::fromUtf8(ARequest.Body.mid(4));
    // Both values are put in by one arg call, so a percent mark with a digit in an address is not
    // taken for a placeholder.
    const QString page
        = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                         "<body onload=\"document.forms[0].submit()\"><form method=\"post\" action=\"%1\" "
                         "accept-charset=\"utf-8\"><input type=\"hidden\" name=\"adr\" value=\"%2\"></form></body></html>")
              .arg(HtmlEscaped(ARequest.Url), HtmlEscaped(value));
    file.write(page.toUtf8());
    // Closing writes out the buffered text before another program opens the file.
    file.close();
    services::CheckSettings().OpenWithDefaultApp(file.fileName());
}

} // namespace

ORMEL_REGISTER_WINDOW(TQuorvanYandexMapFrm, &TQuorvanYandexMapFrm::Init);

QByteArray TMapPointsRequest::HeaderText() const
{
    QByteArray text;
    for (const auto& [name, value] : Headers)
        text += name + ": " + value + "\r\n";
    return text;
}

// Content-Length counts UTF-8 bytes and not characters: "adr=Мира" is 4 + 8 = 12.
TMapPointsRequest BuildMapPointsRequest(const QString& AHost, const QString& AAddress)
{
    TMapPointsRequest r;
    const QByteArray host = AHost.toUtf8();
    r.Url = QStringLiteral("http://") + AHost + QStringLiteral("/Maps/Points");
    r.Body = "adr=" + AAddress.toUtf8();
    r.Headers = {{"Host", host}, {"Content-Length", QByteArray::number(r.Body.size())}, {"Origin", "http://" + host},
        {"Content-Type", "application/x-www-form-urlencoded"}, {"Referer", "http://" + host + "/Maps/Test"}};
    return r;
}

// A missing setting gives an empty string, which Init reports as an error.
QString MapPointsHost()
{
    QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
    return ini.value(QStringLiteral("Maps/PointsHost")).toString().trimmed();
}

std::function<void(const TMapPointsRequest&)>& OpenMapPageInBrowser()
{
    static std::function<void(const TMapPointsRequest&)> open = PostThroughDefaultBrowser;
    return open;
}

TQuorvanYandexMapFrm::TQuorvanYandexMapFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("QuorvanYandexMapFrm"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Подготовка данных для отображения..."), this));
    resize(269, 80);
    Loaded();
}

bool TQuorvanYandexMapFrm::Init(const QString&, const QString& AAdr)
{
    show();
    // Lets the notice be painted before the work below blocks the event loop.
    QApplication::processEvents();
    const QString host = MapPointsHost();
    if (host.isEmpty())
        throw EOrmelError(QStringLiteral("Не указан адрес страницы карты адресов (Maps/PointsHost)"));
    OpenMapPageInBrowser()(BuildMapPointsRequest(host, AAdr));
    // Keeps the notice readable while the browser starts; the window does not react during this
    // time.
    QThread::msleep(1500);
    QApplication::processEvents();
    hide();
    // nothing more to show: the opener's modal show returns at once
    QMetaObject::invokeMethod(
        this, [this] { reject(); }, Qt::QueuedConnection);
    return true;
}

} // namespace ormel::client::integrations
