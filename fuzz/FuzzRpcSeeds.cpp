// Writes valid frames, requests and answers (with the fuzzer's selector byte) into the folder given.
#include "rpc/RpcFrame.h"
#include "rpc/RpcMessage.h"

#include "FuzzSeeds.h"

#include <QDir>

using namespace ormel;
using namespace ormel::rpc;

// Each selector must match a case of the remote-call fuzzer: 0 frames, 1 request, 2 answer, 3 HTTP
// head.
int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    // The arguments mix value kinds, with an unset value, a Null and a nested array among them, so
    // one seed covers many encodings.
    TRpcRequest q;
    q.Member = QStringLiteral("Login");
    q.Args = {QStringLiteral("ivanov"), QStringLiteral("пароль"), Variant(), Variant::Null(), int32_t(7), 1.5,
        Currency::FromUnits(123456), TDateTime(45000.5), QByteArray("\x01\x02", 2), VariantArray {true, int64_t(1) << 40}};
    // Unlike the request above, this one carries a session key, 16 equal bytes.
    TRpcRequest find;
    find.Member = QStringLiteral("FindSession");
    find.Args = {QStringLiteral("S20240131")};
    find.SessionKey = QByteArray(16, '\x5a');
    TRpcAnswer ok;
    ok.Result = int32_t(1);
    ok.OutArgs = {QStringLiteral("ошибка"), Decimal(-125, 2)};
    ok.SessionKey = QByteArray(16, '\x11');
    // The failed counterpart of the answer above: an error text and kind in place of a result.
    TRpcAnswer err;
    err.Ok = false;
    err.Error = QStringLiteral("Неверный пароль");
    err.ErrorKind = TRpcErrorKind::NotLoggedIn;
    WriteSeed(dir, QStringLiteral("request"), 1, EncodeRequest(q));
    WriteSeed(dir, QStringLiteral("find"), 1, EncodeRequest(find));
    WriteSeed(dir, QStringLiteral("answer"), 2, EncodeAnswer(ok));
    WriteSeed(dir, QStringLiteral("error"), 2, EncodeAnswer(err));
    WriteSeed(dir, QStringLiteral("frames"), 0,
        QByteArray(1, '\x07') + EncodeFrame(EncodeRequest(q)) + EncodeFrame(EncodeAnswer(ok)) + EncodeFrame(QByteArray()));
    // Ends at the blank line that closes the head. The 12 bytes of body are declared but not
    // supplied, as the target parses the head alone.
    WriteSeed(dir, QStringLiteral("http"), 3,
        "POST /httpSrvr.dll HTTP/1.1\r\nHost: ormhost\r\nContent-Length: 12\r\nCookie: a=1; OrmelModule=0f1e\r\n"
        "Connection: keep-alive\r\n\r\n");
    return 0;
}
