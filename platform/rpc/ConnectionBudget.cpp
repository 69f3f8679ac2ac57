#include "rpc/ConnectionBudget.h"
#include "rpc/RpcMessage.h"

namespace ormel::rpc {

namespace {
// Refusals closer together than this are one burst: only its first is logged.
constexpr auto kBurstGap = std::chrono::seconds(10);
} // namespace

TConnectionBudget::TConnectionBudget(TConnectionLimits ALimits, TRpcLog ALog)
    : FLimits(ALimits)
    , FLog(std::move(ALog))
{
}

bool TConnectionBudget::TryAcquire(const QString& APeer)
{
    QString line;
    {
        std::lock_guard guard(FLock);
        int& peer = FPerPeer[APeer];
        const bool total = FLimits.MaxConnections > 0 && FTotal >= FLimits.MaxConnections;
        const bool own = FLimits.MaxPerPeer > 0 && peer >= FLimits.MaxPerPeer;
        if (!total && !own) {
            ++peer;
            ++FTotal;
            return true;
        }
        const int peerCount = peer;
        if (peerCount == 0)
            FPerPeer.erase(APeer);
        ++FRefused;
        const auto now = std::chrono::steady_clock::now();
        if (FBurst == 0 || now - FLastRefusal > kBurstGap) {
            line = QStringLiteral("Подключение с адреса %1 отклонено: достигнут предел подключений (%2 из %3 всего, %4 из %5 с "
                                  "адреса); отказы до паузы в %6 с не записываются, отказано ранее: %7")
                       .arg(APeer)
                       .arg(FTotal)
                       .arg(FLimits.MaxConnections)
                       .arg(peerCount)
                       .arg(FLimits.MaxPerPeer)
                       .arg(std::chrono::duration_cast<std::chrono::seconds>(kBurstGap).count())
                       .arg(FRefused - 1);
            FBurst = 0;
        }
        ++FBurst;
        FLastRefusal = now;
    }
    if (!line.isEmpty() && FLog)
        FLog(line);
    return false;
}

void TConnectionBudget::Release(const QString& APeer)
{
    std::lock_guard guard(FLock);
    auto it = FPerPeer.find(APeer);
    if (it == FPerPeer.end())
        return;
    if (--it->second <= 0)
        FPerPeer.erase(it);
    --FTotal;
}

int TConnectionBudget::InUse() const
{
    std::lock_guard guard(FLock);
    return FTotal;
}

int TConnectionBudget::InUse(const QString& APeer) const
{
    std::lock_guard guard(FLock);
    const auto it = FPerPeer.find(APeer);
    return it == FPerPeer.end() ? 0 : it->second;
}

int TConnectionBudget::Refused() const
{
    std::lock_guard guard(FLock);
    return FRefused;
}

QString BudgetRefusalText()
{
    return QStringLiteral("Сервер приложений занят: достигнут предел подключений. Повторите попытку позже");
}

QByteArray BudgetRefusalAnswer()
{
    TRpcAnswer a;
    a.Ok = false;
    a.Error = BudgetRefusalText();
    a.ErrorKind = TRpcErrorKind::Budget;
    return EncodeAnswer(a);
}

qint64 TReadDeadline::Update(qint64 AReceived, bool AUnfinished, int ATimeoutMs)
{
    if (!AUnfinished || ATimeoutMs <= 0) {
        FRunning = false;
        return -1;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!FRunning || AReceived - FMark >= kProgressBytes) {
        FRunning = true;
        FMark = AReceived;
        FDeadline = now + std::chrono::milliseconds(ATimeoutMs);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(FDeadline - now).count();
    return left > 0 ? left : 0;
}

} // namespace ormel::rpc
