#pragma once
// The one-time adaptation of the module's query texts to the data the database holds: optional
// columns whose data is absent are replaced by typed nulls, so the lists do not compute them.
#include <QString>
#include <span>

namespace ormel::server {

class TDM;

// One adaptation: when the probe answers as said (or the constant is not "Y"), every query named
// gets the changes. Changes are "|"-separated: "Section=Text" replaces the marked section with the
// text, "-Section" removes it, "~Old=New" replaces every Old (letter case ignored).
struct TQueryAdaptRow {
    const char* Probe; // a statement; null with Const
    bool WhenEmpty; // the probe answers no row
    const char* Const; // a constant that is not "Y"; null with Probe
    const char* Queries; // ";"-separated
    const char* Changes;
};

std::span<const TQueryAdaptRow> QueryAdaptRows();
// Applies the rows to the module's queries; a probe that fails leaves its queries as they are.
void AdaptQueryTexts(TDM& ADM);
// One change list applied to a text; for a hand-written PostgreSQL text the changes' texts are
// converted first.
QString ApplyQueryChanges(const QString& AText, const QString& AChanges, bool APostgreSQL);

} // namespace ormel::server

namespace ormel::server {

// The extra fields configured for the server's queries (cfg.SpMoreFields), added to their texts as
// "MoreField<ID>" columns; once per session, from the first connect of its logged-in user. Raises "Ошибка в процедуре
// RDM.CreateMoreFields!" with the cause.
void CreateMoreFields(TDM& ADM);

} // namespace ormel::server
