/*
 * Holds the claim card's rules as plain functions: they keep no state and open no window, so
 * results depend on the arguments alone. Dates go in and out as day numbers with 0 for none, and
 * any time of day is cut off before days are added.
 */
#include "client/claims_queue_land/ClaimStages.h"

#include "core/DateTime.h"

#include <QUrlQuery>
#include <algorithm>

namespace ormel::client::claims {

// For the rows (5,1), (7,3), (6,3) the choice starts at 5, moves to 7 when sequence 3 raises the
// highest, and stays 7 for the last row, since max(7,6) is 7.
int GetLastEtapID(const std::vector<std::pair<int, int>>& AIDSequence)
{
    if (AIDSequence.empty())
        return 0;
    int best = AIDSequence.front().second, id = AIDSequence.front().first;
    for (const auto& [rowID, seq] : AIDSequence)
        if (seq >= best) {
            best = seq;
            id = std::max(id, rowID);
        }
    return id;
}

int GetNextEtapType(const std::vector<TStageType>& ATypes, int ALastType)
{
    int seq = 0;
    auto last = std::find_if(ATypes.begin(), ATypes.end(), [ALastType](const TStageType& t) { return t.ID == ALastType; });
    if (last != ATypes.end())
        seq = last->Sequence;
    // With sequences 1, 2, 4 and a last type at 2, step 1 looks for 3 in vain and step 2 finds 4.
    // An unknown last type starts from 0. Among equal sequences the first in the book wins.
    for (size_t step = 1; step <= ATypes.size(); ++step)
        for (const TStageType& t : ATypes)
            if (t.Sequence == seq + static_cast<int>(step))
                return t.ID;
    if (last != ATypes.end() && last + 1 != ATypes.end())
        return (last + 1)->ID;
    return 0;
}

double ProposedStageStart(bool AHasStages, double AClaimBegDat, double ALastEndDat)
{
    if (!AHasStages)
        return AClaimBegDat != 0 ? TDateTime(AClaimBegDat).DateOf().Value() : 0;
    // An end of 45000.75 is cut to 45000 and proposes 45001.
    return ALastEndDat != 0 ? TDateTime(ALastEndDat).DateOf().Value() + 1 : 0;
}

double DefaultStageEnd(double ABegDat, int APeriod)
{
    if (ABegDat == 0 || APeriod <= 0)
        return 0;
    return TDateTime(ABegDat).DateOf().Value() + APeriod;
}

QString MovedStageNote(double ANewDate, const QString& AUserNote)
{
    const QString note = QStringLiteral("Перенесено на ") + TDateTime(ANewDate).ToQDate().toString(QStringLiteral("dd.MM.yyyy"))
        + QStringLiteral("г.");
    return AUserNote.trimmed().isEmpty() ? note : note + QLatin1Char(' ') + AUserNote;
}

QUrl CaseFileUrl(const QString& ABaseAddress, const QString& ACaseNumber)
{
    const QString number = ACaseNumber.trimmed();
    QUrl url(ABaseAddress.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (number.isEmpty() || !url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    // Trailing slashes go first, so "/a//" becomes "/a/Card" and an empty path "/Card". A query or
    // fragment in the base address is replaced or dropped below.
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/Card"));
    QUrlQuery q;
    // the value alone is encoded: a "&" or "#" in a case number cannot add a parameter or a fragment
    q.addQueryItem(QStringLiteral("number"), QString::fromLatin1(QUrl::toPercentEncoding(number, "-/")));
    url.setQuery(q.query(QUrl::FullyEncoded), QUrl::StrictMode);
    url.setFragment(QString());
    return url;
}

QString ParticipantsCrossMessage(const std::vector<int>& APlaintiffs, const std::vector<std::pair<int, QString>>& ARespondents)
{
    // ID 0 stands for no subject and never matches. Only the first respondent found on both sides
    // is named.
    for (const auto& [id, name] : ARespondents)
        if (id != 0 && std::find(APlaintiffs.begin(), APlaintiffs.end(), id) != APlaintiffs.end())
            return QStringLiteral("Субъект \"") + name + QStringLiteral("\" указан одновременно как ответчик, и как истец!");
    return {};
}

} // namespace ormel::client::claims
