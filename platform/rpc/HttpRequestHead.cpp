/*
 * Parses and checks the head of an HTTP request from a buffer that may still be filling. Nothing
 * is kept between calls: the parser starts again from the first byte each time, until the blank
 * line is found or an error is certain. Errors end in Done, which stores the status and reports
 * the head as decided, so the caller tells them from a good head by Status alone.
 */
#include "rpc/HttpRequestHead.h"
#include "rpc/RpcEndpoint.h"

#include <QList>

namespace ormel::rpc {

namespace {

bool AllDigits(const QByteArray& AText)
{
    // At most 18 digits, so the later conversion to qint64 cannot overflow: its largest value has
    // 19.
    if (AText.isEmpty() || AText.size() > 18)
        return false;
    for (char c : AText)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool Done(THttpRequestHead& AHead, int AStatus)
{
    AHead.Status = AStatus;
    return true;
}

} // namespace

QByteArray HttpReason(int AStatus)
{
    switch (AStatus) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    default: return "Error";
    }
}

bool ParseHttpRequestHead(const QByteArray& ABuffer, qint64 AMaxBody, THttpRequestHead& AHead)
{
    AHead = THttpRequestHead();
    const qsizetype end = ABuffer.indexOf("\r\n\r\n");
    const qsizetype scanned = end < 0 ? ABuffer.size() : end + 4;
    // Lines end in CR LF only: a bare LF is read differently by different parsers.
    for (qsizetype i = 0; i < scanned; ++i)
        if (ABuffer[i] == '\n' && (i == 0 || ABuffer[i - 1] != '\r'))
            return Done(AHead, 400);
    // Exactly 16384 bytes without a blank line still wait for more; one byte further gives 431.
    if (end < 0)
        return ABuffer.size() > kMaxHttpHeadBytes ? Done(AHead, 431) : false;
    // Needed as well, because an oversized head can arrive complete in a single read.
    if (end + 4 > kMaxHttpHeadBytes)
        return Done(AHead, 431);
    AHead.HeadSize = end + 4;

    const QList<QByteArray> lines = ABuffer.left(end).split('\n');
    // Splitting at LF leaves a CR on each line but the last, whose CR was cut off with the blank
    // line, hence the conditional trimming here and below.
    const QList<QByteArray> requestLine = lines.value(0).chopped(lines.value(0).endsWith('\r') ? 1 : 0).split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return Done(AHead, 400);
    // Only the default for the version: a Connection header below can change it either way.
    AHead.KeepAlive = requestLine[2] != "HTTP/1.0";
    bool transferEncoding = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        // no name, or a folded continuation line
        if (colon <= 0 || line[0] == ' ' || line[0] == '\t' || line.left(colon).contains(' '))
            return Done(AHead, 400);
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            if (!AllDigits(value))
                return Done(AHead, 400);
            const qint64 length = value.toLongLong();
            // Two headers of 5 are accepted as one; 5 and 6 give 400.
            if (AHead.ContentLength >= 0 && AHead.ContentLength != length)
                return Done(AHead, 400);
            AHead.ContentLength = length;
        } else if (name == "transfer-encoding") {
            transferEncoding = true;
        } else if (name == "cookie") {
            for (const QByteArray& part : value.split(';')) {
                const QByteArray p = part.trimmed();
                // The '=' is part of the match, so a longer cookie name with the same beginning
                // does not count. If the cookie is sent twice, the last value wins.
                if (p.startsWith(QByteArray(kHttpCookieName) + '='))
                    AHead.Cookie = QString::fromLatin1(p.mid(qstrlen(kHttpCookieName) + 1));
            }
        } else if (name == "connection") {
            const QByteArray v = value.toLower();
            if (v == "close")
                AHead.KeepAlive = false;
            else if (v == "keep-alive")
                AHead.KeepAlive = true;
        }
    }
    if (transferEncoding && AHead.ContentLength >= 0)
        return Done(AHead, 400);
    // The order decides which status is sent: a GET for an unknown path gets 405, not 404.
    if (requestLine[0] != "POST")
        return Done(AHead, 405);
    // The query string is ignored and the path matches in any letter case.
    if (requestLine[1].split('?').value(0).compare(kHttpPath, Qt::CaseInsensitive) != 0)
        return Done(AHead, 404);
    // A request with only Transfer-Encoding also ends here, since its length is still -1.
    if (AHead.ContentLength < 0)
        return Done(AHead, 411);
    // Decided from the head alone, before the caller waits for the body.
    if (AHead.ContentLength > AMaxBody)
        return Done(AHead, 413);
    return true;
}

} // namespace ormel::rpc
