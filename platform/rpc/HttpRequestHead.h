#pragma once
// The head of an HTTP request as the gateway reads it: strict, so that a proxy in front of the
// server cannot read the same bytes as a different request (smuggling), and bounded in size.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace ormel::rpc {

inline constexpr qsizetype kMaxHttpHeadBytes = 16 * 1024;

struct THttpRequestHead {
    int Status = 0; // 0: a request to serve; else the status to answer before closing
    qsizetype HeadSize = 0; // the request line and headers with the blank line after them
    qint64 ContentLength = -1;
    QString Cookie; // the module cookie, when sent
    bool KeepAlive = true;
};

// Reads the head at the start of ABuffer. False while it has not all arrived (and may still fit);
// true when AHead says what to do: serve (Status 0), or answer Status and close: 400 for a bare LF,
// a malformed line, a Content-Length that is not a number or differs from another one, a
// Transfer-Encoding beside a Content-Length; 431 for a head over 16 KiB; 405 for another method, 404
// for another path, 411 without a length, 413 for a body over AMaxBody.
bool ParseHttpRequestHead(const QByteArray& ABuffer, qint64 AMaxBody, THttpRequestHead& AHead);

// The reason phrase of the statuses the gateway answers.
QByteArray HttpReason(int AStatus);

} // namespace ormel::rpc
