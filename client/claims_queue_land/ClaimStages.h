#pragma once
// What the claim card and its stage list decide without a window: the type and dates proposed for a new
// stage, the end a stage type's period gives, the note of a stage moved to a later date, the address of a
// case in the public case-file service, and the subject named both as plaintiff and respondent. Dates are
// day numbers (TDateTime values); 0 is no date.
#include <QString>
#include <QUrl>
#include <utility>
#include <vector>

namespace ormel::client::claims {

struct TStageType {
    int ID = 0;
    int Sequence = 0;
    int Period = 0; // days; 0 or less: no default end
};

// The last stage of (ID, type's sequence) rows in the list's order: a row whose sequence is not below the
// highest so far raises it and makes the chosen ID the larger of the chosen one and its own; 0 for none.
int GetLastEtapID(const std::vector<std::pair<int, int>>& AIDSequence);

// The type after ALastType: the first with the next sequence (S+1, S+2, ... as far as the book has rows);
// none found: the row after ALastType in the book; 0 when there is neither.
int GetNextEtapType(const std::vector<TStageType>& ATypes, int ALastType);

// The start proposed for a new stage: the claim's start for the first one, the day after the last stage's
// end for a further one; 0 when that date is not known.
double ProposedStageStart(bool AHasStages, double AClaimBegDat, double ALastEndDat);

// The default end of a stage of a type with APeriod days that starts on ABegDat; 0 when none.
double DefaultStageEnd(double ABegDat, int APeriod);

// The note of a stage moved to ANewDate (it ends the day before): "Перенесено на dd.mm.yyyyг." and the
// user's note after a blank when there is one.
QString MovedStageNote(double ANewDate, const QString& AUserNote);

// The case page in the case-file service: the trimmed case number as a query value, percent-encoded. An
// empty result for a base address that is not http(s) or a blank case number.
QUrl CaseFileUrl(const QString& ABaseAddress, const QString& ACaseNumber);

// A subject of the respondents (ID, name) that is also among the plaintiffs: the refusal of the save;
// empty when there is none.
QString ParticipantsCrossMessage(const std::vector<int>& APlaintiffs, const std::vector<std::pair<int, QString>>& ARespondents);

} // namespace ormel::client::claims
