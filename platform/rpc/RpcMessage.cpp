/*
 * Turns requests and answers into MessagePack maps and back. Encoding writes the entry count
 * first, so the conditions that count the optional keys must agree with those that later write
 * them. Decoding takes the keys in whatever order they come and checks the required ones after the
 * loop. Large byte results have a path of their own in both directions, which tries to reuse the
 * array that holds them instead of copying it. AnswerWithinFrame works on the encoded bytes and
 * swaps an oversized answer for an error.
 */
#include "rpc/RpcMessage.h"
#include "core/OrmelError.h"
#include "db/MsgPackReader.h"
#include "db/VariantPackMsgpack.h"
#include "rpc/RpcAnswerTaking.h"
#include "rpc/RpcFrame.h"

#include <cstring>
#include <utility>

namespace ormel::rpc {

namespace {

const QString kPrefix = QStringLiteral("Повреждённое сообщение: ");

using TPacker = msgpack::packer<db::TByteArrayBuffer>;

void PackKey(TPacker& pk, const char* key)
{
    const auto n = static_cast<uint32_t>(std::strlen(key));
    pk.pack_str(n);
    pk.pack_str_body(key, n);
}

void PackArgs(TPacker& pk, const VariantArray& args)
{
    pk.pack_array(static_cast<uint32_t>(args.size()));
    for (const Variant& v : args)
        db::PackVariant(pk, v);
}

void PackBin(TPacker& pk, const QByteArray& b)
{
    pk.pack_bin(static_cast<uint32_t>(b.size()));
    pk.pack_bin_body(b.constData(), static_cast<uint32_t>(b.size()));
}

VariantArray ReadArgs(db::TMsgPackReader& r)
{
    const uint32_t n = r.ReadArrayHeader();
    VariantArray args;
    args.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        args.push_back(r.ReadVariant(1));
    return args;
}

QString ReadText(db::TMsgPackReader& r)
{
    const std::string_view s = r.ReadString();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QByteArray ReadBin(db::TMsgPackReader& r)
{
    const std::string_view s = r.ReadBinary();
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// Searched in both directions, so one row serves encoding and decoding alike. None has no row: its
// name comes out empty, and the answer's head and tail leave the "ek" key out for it.
constexpr std::pair<TRpcErrorKind, const char*> kErrorKindNames[] = {
    {TRpcErrorKind::NotLoggedIn, "not_logged_in"},
    {TRpcErrorKind::NotBuilt, "not_built"},
    {TRpcErrorKind::UnknownMember, "unknown_member"},
    {TRpcErrorKind::BadArguments, "bad_arguments"},
    {TRpcErrorKind::Budget, "budget"},
    {TRpcErrorKind::ServerError, "server_error"},
};

} // namespace

const char* RpcErrorKindName(TRpcErrorKind AKind)
{
    for (const auto& [kind, name] : kErrorKindNames)
        if (kind == AKind)
            return name;
    return "";
}

// A name without a row, such as one a newer peer might send, becomes ServerError, so the failure
// still carries a kind.
TRpcErrorKind RpcErrorKindFromName(std::string_view AName)
{
    for (const auto& [kind, name] : kErrorKindNames)
        if (AName == name)
            return kind;
    return TRpcErrorKind::ServerError;
}

QByteArray EncodeRequest(const TRpcRequest& r)
{
    QByteArray out;
    db::TByteArrayBuffer buf {out};
    TPacker pk(buf);
    // The header promises the number of entries: k, m and a, plus s when there is a session key.
    // This test must stay the same as the one that guards writing s, or the reader would run out
    // of data or find some left over.
    pk.pack_map(r.SessionKey.isEmpty() ? 3 : 4);
    PackKey(pk, "k");
    pk.pack_uint8(static_cast<uint8_t>(r.Kind));
    PackKey(pk, "m");
    db::PackUtf8(pk, r.Member);
    PackKey(pk, "a");
    PackArgs(pk, r.Args);
    if (!r.SessionKey.isEmpty()) {
        PackKey(pk, "s");
        PackBin(pk, r.SessionKey);
    }
    return out;
}

namespace {

// The answer's map up to its result: the keys before it.
void PackAnswerHead(TPacker& pk, const TRpcAnswer& a)
{
    // These three tests mirror the ones in PackAnswerTail and must change with them. A plain
    // success counts ok, r and o, so 3; a failure with a kind but no out arguments or session key
    // counts ok, e and ek, also 3.
    const bool key = !a.SessionKey.isEmpty();
    const bool outs = a.Ok || !a.OutArgs.empty();
    const bool kind = !a.Ok && a.ErrorKind != TRpcErrorKind::None;
    pk.pack_map(2 + (outs ? 1 : 0) + (key ? 1 : 0) + (kind ? 1 : 0));
    PackKey(pk, "ok");
    a.Ok ? pk.pack_true() : pk.pack_false();
    // The map stands open after this key: the caller has to write exactly one value before
    // PackAnswerTail.
    PackKey(pk, a.Ok ? "r" : "e");
}

// The keys after the result or the error text.
void PackAnswerTail(TPacker& pk, const TRpcAnswer& a)
{
    if (!a.Ok && a.ErrorKind != TRpcErrorKind::None) {
        PackKey(pk, "ek");
        const char* name = RpcErrorKindName(a.ErrorKind);
        const auto n = static_cast<uint32_t>(std::strlen(name));
        pk.pack_str(n);
        pk.pack_str_body(name, n);
    }
    if (a.Ok || !a.OutArgs.empty()) {
        PackKey(pk, "o");
        PackArgs(pk, a.OutArgs);
    }
    if (!a.SessionKey.isEmpty()) {
        PackKey(pk, "s");
        PackBin(pk, a.SessionKey);
    }
}

// Below this a copy costs less than the look at the array's room.
constexpr qsizetype kInPlaceAnswer = 64 * 1024;

} // namespace

QByteArray EncodeAnswer(const TRpcAnswer& a)
{
    QByteArray out;
    db::TByteArrayBuffer buf {out};
    TPacker pk(buf);
    PackAnswerHead(pk, a);
    if (a.Ok)
        db::PackVariant(pk, a.Result);
    else
        db::PackUtf8(pk, a.Error);
    PackAnswerTail(pk, a);
    return out;
}

QByteArray EncodeAnswer(TRpcAnswer&& a)
{
    // The type is tested before Get asks for bytes. Failures, results of other types and small
    // ones go to the copying overload.
    if (!a.Ok || a.Result.Type() != VarType::Bytes || a.Result.Get<QByteArray>().size() < kInPlaceAnswer)
        return EncodeAnswer(std::as_const(a));
    QByteArray body = a.Result.Get<QByteArray>();
    a.Result = Variant(); // the answer's own reference goes, so the array may be its alone
    // Head and tail are encoded apart because their sizes decide whether the body can be wrapped
    // in place. The head ends with the binary header alone, and the body supplies the bytes it
    // announces. For 65536 bytes without out arguments or session key, the head takes 12 bytes and
    // the tail 3.
    QByteArray head, tail;
    {
        db::TByteArrayBuffer hb {head};
        TPacker pk(hb);
        PackAnswerHead(pk, a);
        pk.pack_bin(static_cast<uint32_t>(body.size()));
    }
    {
        db::TByteArrayBuffer tb {tail};
        TPacker pk(tb);
        PackAnswerTail(pk, a);
    }
    const auto& d = body.data_ptr();
    // Writing into an array that is still shared would make Qt copy it first, and too little room
    // at either end could mean moving or reallocating it. Otherwise a new array is reserved once
    // at its full size and the body copied a single time.
    if (body.isDetached() && d.freeSpaceAtBegin() >= head.size() && d.freeSpaceAtEnd() >= tail.size()) {
        body.prepend(head);
        body.append(tail);
        return body;
    }
    QByteArray out;
    out.reserve(head.size() + body.size() + tail.size());
    out.append(head).append(body).append(tail);
    return out;
}

TRpcRequest DecodeRequest(const QByteArray& payload)
{
    db::TMsgPackReader r(payload.constData(), static_cast<size_t>(payload.size()), kPrefix);
    TRpcRequest q;
    bool haveMember = false;
    const uint32_t n = r.ReadMapHeader();
    for (uint32_t i = 0; i < n; ++i) {
        const std::string_view key = r.ReadString();
        if (key == "k") {
            const int64_t k = r.ReadInteger();
            // Checked before the cast, so a number outside TRequestKind never becomes a kind. A
            // new kind has to raise this bound too.
            if (k < 0 || k > 3)
                r.Fail(QStringLiteral("неизвестный вид запроса %1").arg(k));
            q.Kind = static_cast<TRequestKind>(k);
        } else if (key == "m") {
            q.Member = ReadText(r);
            haveMember = true;
        } else if (key == "a") {
            q.Args = ReadArgs(r);
        } else if (key == "s") {
            q.SessionKey = ReadBin(r);
        } else {
            r.Skip(); // keys of later versions
        }
    }
    if (!r.AtEnd())
        r.Fail(QStringLiteral("лишние данные после запроса"));
    // Tested after the loop because k may arrive after m. Describe alone may come without a member
    // name.
    if ((!haveMember || q.Member.isEmpty()) && q.Kind != TRequestKind::Describe)
        r.Fail(QStringLiteral("в запросе нет имени члена интерфейса"));
    return q;
}

namespace {

// A result of bytes from this size on is taken out of an answer handed over instead of copied.
constexpr size_t kTakenResult = 64 * 1024;

// With taken set, a large result of bytes is left in place: its offset and size come back there.
TRpcAnswer DecodeAnswerOf(const QByteArray& payload, std::pair<qsizetype, qsizetype>* taken)
{
    db::TMsgPackReader r(payload.constData(), static_cast<size_t>(payload.size()), kPrefix);
    TRpcAnswer a;
    bool haveOk = false;
    const uint32_t n = r.ReadMapHeader();
    for (uint32_t i = 0; i < n; ++i) {
        const std::string_view key = r.ReadString();
        if (key == "ok") {
            a.Ok = r.ReadBoolean();
            haveOk = true;
        } else if (key == "r" && taken && r.PeekKind() == db::TMsgPackReader::TWireKind::Binary) {
            // The view points into the payload, so subtracting the payload's start gives an offset
            // that still holds once the array has changed owner.
            const std::string_view b = r.ReadBinary();
            if (b.size() >= kTakenResult)
                *taken = {b.data() - payload.constData(), static_cast<qsizetype>(b.size())};
            else
                a.Result = QByteArray(b.data(), static_cast<qsizetype>(b.size()));
        } else if (key == "r") {
            a.Result = r.ReadVariant(1);
        } else if (key == "o") {
            a.OutArgs = ReadArgs(r);
        } else if (key == "e") {
            a.Error = ReadText(r);
        } else if (key == "ek") {
            a.ErrorKind = RpcErrorKindFromName(r.ReadString());
        } else if (key == "s") {
            a.SessionKey = ReadBin(r);
        } else {
            r.Skip();
        }
    }
    if (!r.AtEnd())
        r.Fail(QStringLiteral("лишние данные после ответа"));
    // Ok starts as true, so without this check an answer lacking the key would pass for a success.
    if (!haveOk)
        r.Fail(QStringLiteral("в ответе нет признака успеха"));
    return a;
}

} // namespace

TRpcAnswer DecodeAnswer(const QByteArray& payload)
{
    return DecodeAnswerOf(payload, nullptr);
}

TRpcAnswer DecodeAnswerTaking(QByteArray& payload)
{
    // The offset -1 means nothing was taken; the payload then stays as the caller passed it.
    std::pair<qsizetype, qsizetype> taken {-1, 0};
    TRpcAnswer a = DecodeAnswerOf(payload, &taken);
    if (taken.first >= 0) {
        // the answer's array becomes the result: its head dropped (only its start moves), its tail cut
        QByteArray body = std::move(payload);
        payload = QByteArray();
        // The head goes first, because the size counts from the result's start. With an offset of
        // 12 and a size of 65536, an array of 65551 bytes shrinks to 65539 and then loses its 3
        // tail bytes.
        body.remove(0, taken.first);
        body.truncate(taken.second);
        a.Result = std::move(body);
    }
    return a;
}

QByteArray AnswerWithinFrame(QByteArray answer, uint32_t maxFrameSize)
{
    // An answer of exactly maxFrameSize still passes. A larger one is replaced whole, so its
    // result, out arguments and session key do not reach the client.
    if (answer.size() <= static_cast<qsizetype>(maxFrameSize))
        return answer;
    TRpcAnswer a;
    a.Ok = false;
    a.Error = FrameTooLargeText(answer.size(), maxFrameSize);
    a.ErrorKind = TRpcErrorKind::ServerError;
    return EncodeAnswer(a);
}

} // namespace ormel::rpc
