/*
 * Reads fixed work names out of five reference books and keeps the ID of each found row in the
 * matching int member. One table ties a member to its group and work name, and both the refresh
 * and the search by name walk it, so a new member needs a row there to be filled or found. The
 * refresh gets its books through the caller's function and overwrites the members in place.
 */
#include "client/startup/WorkNames.h"

#include "db/DataSet.h"

namespace ormel::client {

namespace {

struct TWorkNameRow {
    const char* Name; // the member's
    // A pointer to member, so the refresh can write and the const search can read through the same
    // table.
    int TOrmelWorkNames::*Member;
    int Group;
    const char* WorkName;
};

// Two members share the work name CadastrCost and differ only in group: 1 reads it from SpKoefCDS,
// 4 from SpCostCDS.
constexpr TWorkNameRow kRows[] = {
    {"CadastrCostByKoef", &TOrmelWorkNames::CadastrCostByKoef, 1, "CadastrCost"},
    {"CadastrCostByCost", &TOrmelWorkNames::CadastrCostByCost, 4, "CadastrCost"},
    {"Zemlepolzovatel", &TOrmelWorkNames::Zemlepolzovatel, 2, "Zemlepolzovatel"},
    {"QuantityFlats", &TOrmelWorkNames::QuantityFlats, 3, "QuantityFlats"},
    {"QuantityRooms", &TOrmelWorkNames::QuantityRooms, 3, "QuantityRooms"},
    {"Floors", &TOrmelWorkNames::Floors, 3, "Floors"},
    {"Floor", &TOrmelWorkNames::Floor, 3, "Floor"},
    {"LivingSquare", &TOrmelWorkNames::LivingSquare, 1, "LivingSquare"},
    {"TotalUsableSquare", &TOrmelWorkNames::TotalUsableSquare, 1, "TotalUsableSquare"},
    {"RegS", &TOrmelWorkNames::RegS, 1, "RegS"},
    {"Balansoderjatel", &TOrmelWorkNames::Balansoderjatel, 2, "Balansoderjatel"},
    {"ManagementCompany", &TOrmelWorkNames::ManagementCompany, 2, "ManagementCompany"},
    {"OGRN", &TOrmelWorkNames::OGRN, 3, "OGRN"},
    {"OGRNIP", &TOrmelWorkNames::OGRNIP, 3, "OGRNIP"},
    {"KPP", &TOrmelWorkNames::KPP, 3, "KPP"},
    {"OKTMO", &TOrmelWorkNames::OKTMO, 3, "OKTMO"},
    {"OKVED", &TOrmelWorkNames::OKVED, 3, "OKVED"},
    {"SNILS", &TOrmelWorkNames::SNILS, 3, "SNILS"},
    {"LandDescript", &TOrmelWorkNames::LandDescript, 5, "LandDescript"},
};

// Indexed by group minus 1, so the order must follow the group numbers: group 3 is at index 2,
// SpCodeCDS.
constexpr const char* kGroupDataSets[] = {"SpKoefCDS", "SpOwnerTypeCDS", "SpCodeCDS", "SpCostCDS", "SpClassificationCategoryCDS"};

} // namespace

int TOrmelWorkNames::ByName(const QString& AName) const
{
    for (const TWorkNameRow& r : kRows)
        if (AName == QLatin1String(r.Name))
            return this->*r.Member;
    return 0;
}

QString TOrmelWorkNames::GroupDataSet(int AGroup)
{
    return AGroup >= 1 && AGroup <= 5 ? QString::fromLatin1(kGroupDataSets[AGroup - 1]) : QString();
}

void TOrmelWorkNames::Init(int AForCDSNum, const TRefBookProc& ARefBook)
{
    for (int group = 1; group <= 5; ++group) {
        // A number outside 0 to 5 matches no group, so no book is asked for and the members keep
        // their values.
        if (AForCDSNum != 0 && AForCDSNum != group)
            continue;
        db::TDataSet& book = ARefBook(GroupDataSet(group));
        // the classification categories count their deleted rows too
        const bool skipDeleted = group != 5 && book.FindField(QStringLiteral("IsDel"));
        for (const TWorkNameRow& r : kRows) {
            if (r.Group != group)
                continue;
            const Variant name(QString::fromLatin1(r.WorkName));
            const Variant id = book.Lookup(QStringLiteral("WorkName"), name, QStringLiteral("ID"));
            // A missing row stores 0, so an ID from an earlier refresh does not linger.
            int value = id.IsEmptyOrNull() ? 0 : id.AsInteger();
            if (value != 0 && skipDeleted
                && book.Lookup(QStringLiteral("WorkName"), name, QStringLiteral("IsDel")).AsString() == QLatin1String("Y"))
                value = 0;
            this->*r.Member = value;
        }
    }
}

} // namespace ormel::client
