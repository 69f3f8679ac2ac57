#pragma once
// The condition the inspection registers' filter window builds over the inspection row M: the criteria
// of its tabs (main data, stages, inspected objects with their violations and prescriptions, claims) as
// one WHERE text and its readable description. The window reads its editors into a TInspectionFilter;
// the text is built here, through the filter framework's condition builders, so values reach it only as
// literals.
#include "core/DateTime.h"

#include <QString>
#include <vector>

namespace ormel::client::filters::objects {

// One criterion: the column (the window's own, "$M.Year"), its caption, the operator word and the value
// (a list "1,3" for a multiple choice). A date criterion has Date set and its null default
// ("19000101", "20790101" or none).
struct TFilterCriterion {
    QString Column, Caption, Operator, Value;
    bool IsList = false;
    bool IsDate = false;
    TDateTime Date;
    QString NullDefault;
};

struct TInspectionFilter {
    QString PresetSQL, PresetName; // the chosen preset filter
    std::vector<TFilterCriterion> Main; // the tab "Основные данные"
    std::vector<TFilterCriterion> CrossOrg; // the co-executors, over zkCrossOrg
    QString CrossOrgOperator = QStringLiteral("=");
    std::vector<TFilterCriterion> Stages; // over zkEtap
    std::vector<TFilterCriterion> Violations, Objects, Prescriptions; // over zkViolation, zkObj Obj, zkPrescript
    QString AddressSQL; // the address filter's condition over Adr
    QString SpecialObjectSQL, SpecialObjectStr;
    int ObjQN = 3; // 3 land, 2 property, 0 both
    int MoreObjQN = 0; // the kind of the special object conditions
    QString ClaimSQL, ClaimStr; // the claims filter's conditions
    QString Claims; // "Присутствует", "Отсутствует" or empty
    bool Negate = false;
};

struct TInspectionFilterText {
    QString Where, FilterStr;
};

// The criteria after a reset: a plain one without a preset leaves out the inspections of state 3; a full
// one (or a user with a default preset) sets nothing.
TInspectionFilter ResetInspectionFilter(bool AHasDefaultPreset, bool AFull);
TInspectionFilterText BuildInspectionFilter(const TInspectionFilter& AFilter);

// The inspected objects' block over built condition lists: the address, violation and prescription lists
// wrapped in their Exists, the object criteria and the special conditions, inside one
// "$M.ID in (select Obj.zkMain_ID ...)"; empty when all are empty. The phrase gets "Объекты(...),".
struct TInspectionObjectParts {
    QString AddressSQL, Violations, Objects, Prescriptions, SpecialSQL, SpecialStr;
    int ObjQN = 3, MoreObjQN = 0;
};
QString InspectionObjectsCondition(const TInspectionObjectParts& AParts, QString& AFilterStr);
// The inspections that have a claim the claims filter's condition selects.
QString InspectionClaimsCondition(const QString& AClaimSQL);

} // namespace ormel::client::filters::objects
