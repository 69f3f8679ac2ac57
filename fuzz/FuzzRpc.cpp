// Feeds arbitrary bytes to what reads the remote-call stream: the frame assembler and the request
// and answer decoders, the HTTP request head. The first byte picks the target. Whatever decodes must encode again and
// decode to the same bytes; the assembler must never hand out more than it was given.
#include "core/OrmelError.h"
#include "rpc/HttpRequestHead.h"
#include "rpc/RpcAnswerTaking.h"
#include "rpc/RpcFrame.h"
#include "rpc/RpcMessage.h"

#include <cstdint>
#include <cstdlib>

using namespace ormel;
using namespace ormel::rpc;

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void Request(const QByteArray& data)
{
    const QByteArray again = EncodeRequest(DecodeRequest(data));
    Check(EncodeRequest(DecodeRequest(again)) == again);
}

void Answer(const QByteArray& data)
{
    const QByteArray again = EncodeAnswer(DecodeAnswer(data));
    Check(EncodeAnswer(DecodeAnswer(again)) == again);
    QByteArray handed(data.constData(), data.size()); // decoded in place, the same answer
    Check(EncodeAnswer(DecodeAnswerTaking(handed)) == again);
}

// The stream cut into pieces whose sizes the input chooses, through an assembler with a small limit.
void Frames(const QByteArray& data)
{
    TFrameAssembler a(4096);
    qsizetype pos = 0, handed = 0;
    int frames = 0;
    while (pos < data.size()) {
        const qsizetype step = 1 + static_cast<uint8_t>(data[pos]) % 64;
        const QByteArray piece = data.mid(pos, step);
        pos += piece.size();
        a.Append(piece);
        QByteArray f;
        while (a.Next(f)) {
            Check(f.size() <= 4096);
            handed += 4 + f.size();
            ++frames;
            try {
                if (frames % 2)
                    DecodeRequest(f);
                else
                    DecodeAnswer(f);
            } catch (const EOrmelError&) {
            }
        }
        Check(handed + a.Buffered() <= pos || a.Failed());
        if (a.Failed())
            break;
    }
}

// The head of an HTTP request: whatever it says stays within the bytes given and the limits.
void HttpHead(const QByteArray& data)
{
    constexpr qint64 kMaxBody = 1 << 20;
    THttpRequestHead head;
    if (!ParseHttpRequestHead(data, kMaxBody, head))
        return Check(data.size() <= kMaxHttpHeadBytes);
    if (head.Status != 0)
        return Check(head.Status >= 400 && head.Status < 500);
    Check(head.HeadSize <= data.size() && head.HeadSize <= kMaxHttpHeadBytes);
    Check(head.ContentLength >= 0 && head.ContentLength <= kMaxBody);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray data(reinterpret_cast<const char*>(bytes) + 1, static_cast<qsizetype>(size - 1));
    try {
        switch (bytes[0] % 4) {
        case 0: Frames(data); break;
        case 1: Request(data); break;
        case 2: Answer(data); break;
        case 3: HttpHead(data); break;
        }
    } catch (const EOrmelError&) {
        // damaged input is expected to end here
    }
    return 0;
}
