#include "rpc/RpcFrame.h"

#include <QtEndian>

#include <algorithm>

namespace ormel::rpc {

QByteArray EncodeFrame(const QByteArray& payload)
{
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), frame.data());
    frame.append(payload);
    return frame;
}

QByteArray FrameHeader(qsizetype payloadSize)
{
    QByteArray header(4, Qt::Uninitialized);
    qToBigEndian<quint32>(static_cast<quint32>(payloadSize), header.data());
    return header;
}

QString FrameTooLargeText(qint64 size, uint32_t maxFrameSize)
{
    const auto mb = [](qint64 bytes) { return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024)); };
    return QStringLiteral("Ответ сервера приложений (%1 МБ) больше допустимого размера кадра (%2 МБ) и не может быть "
                          "передан. Читайте такой список пакетами (PacketRecords).")
        .arg(mb(size), mb(maxFrameSize));
}

void TFrameAssembler::Append(const QByteArray& bytes)
{
    if (FFailed)
        return;
    // Drop what was consumed before the buffer grows, so a long-lived connection stays small.
    if (FPos > 0 && FPos >= FBuffer.size() / 2) {
        FBuffer.remove(0, FPos);
        FPos = 0;
    }
    // A frame whose head is in grows as before, at most doubling, but never past its own end: a
    // large answer is not held in twice its room. Room comes only with bytes that arrived.
    if (Buffered() >= 4) {
        const quint32 declared = qFromBigEndian<quint32>(FBuffer.constData() + FPos);
        const qsizetype end = FPos + 4 + static_cast<qsizetype>(declared);
        const qsizetype need = FBuffer.size() + bytes.size();
        if (declared <= FMax && need > FBuffer.capacity() && need <= end)
            FBuffer.reserve(std::min(end, std::max(need, 2 * FBuffer.capacity())));
    }
    FBuffer.append(bytes);
}

bool TFrameAssembler::Complete() const
{
    if (FFailed || Buffered() < 4)
        return false;
    const quint32 declared = qFromBigEndian<quint32>(FBuffer.constData() + FPos);
    return declared <= FMax && Buffered() >= 4 + static_cast<qsizetype>(declared);
}

bool TFrameAssembler::Next(QByteArray& payload)
{
    if (FFailed || Buffered() < 4)
        return false;
    FDeclared = qFromBigEndian<quint32>(FBuffer.constData() + FPos);
    if (FDeclared > FMax) {
        FFailed = true;
        FBuffer.clear();
        FPos = 0;
        return false;
    }
    if (Buffered() < 4 + static_cast<qsizetype>(FDeclared))
        return false;
    if (FPos == 0 && FBuffer.size() == 4 + static_cast<qsizetype>(FDeclared)) {
        // the one frame buffered: handed out without a copy (dropping the head only moves its start)
        payload = std::move(FBuffer);
        payload.remove(0, 4);
        FBuffer = QByteArray();
        return true;
    }
    payload = FBuffer.mid(FPos + 4, FDeclared);
    FPos += 4 + FDeclared;
    if (FPos == FBuffer.size()) {
        FBuffer.clear();
        FPos = 0;
    }
    return true;
}

} // namespace ormel::rpc
