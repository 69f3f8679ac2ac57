#pragma once
// Frames on the wire: a 4-byte big-endian length, then that many bytes of payload (a MessagePack map).
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace ormel::rpc {

constexpr uint32_t kDefaultMaxFrameSize = 256u * 1024 * 1024;

QByteArray EncodeFrame(const QByteArray& payload);
// The 4 bytes before a payload of that size: written ahead of it, the payload is never copied.
QByteArray FrameHeader(qsizetype payloadSize);
// The user's text for an answer larger than a frame may be, and the kind of call that avoids it.
QString FrameTooLargeText(qint64 size, uint32_t maxFrameSize);

// Collects bytes as they arrive and hands out whole frames. A frame that declares more than the
// maximum puts the assembler into its failed state: the connection is to be closed.
class TFrameAssembler {
public:
    explicit TFrameAssembler(uint32_t maxFrameSize = kDefaultMaxFrameSize)
        : FMax(maxFrameSize)
    {
    }

    void Append(const QByteArray& bytes);
    bool Next(QByteArray& payload); // false when no whole frame is buffered (or after a failure)
    bool Complete() const; // a whole frame is buffered: Next gives it
    bool Failed() const { return FFailed; }
    uint32_t DeclaredSize() const { return FDeclared; }
    qsizetype Buffered() const { return FBuffer.size() - FPos; }

private:
    QByteArray FBuffer;
    qsizetype FPos = 0;
    uint32_t FMax;
    uint32_t FDeclared = 0;
    bool FFailed = false;
};

} // namespace ormel::rpc
