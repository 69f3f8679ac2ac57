#include "client/startup/WorkNames.h"

#include "db/DataSet.h"

namespace ormel::client {

namespace {

struct TWorkNameRow {
    int TOrmelWorkNames::*Member;
    int Group;
    const char* WorkName;
};

constexpr TWorkNameRow kRows[] = {
    {&TOrmelWorkNames::CadastrCostByKoef, 1, "CadastrCost"},
    {&TOrmelWorkNames::CadastrCostByCost, 4, "CadastrCost"},
    {&TOrmelWorkNames::Zemlepolzovatel, 2, "Zemlepolzovatel"},
    {&TOrmelWorkNames::QuantityFlats, 3, "QuantityFlats"},
    {&TOrmelWorkNames::QuantityRooms, 3, "QuantityRooms"},
    {&TOrmelWorkNames::Floors, 3, "Floors"},
    {&TOrmelWorkNames::Floor, 3, "Floor"},
    {&TOrmelWorkNames::LivingSquare, 1, "LivingSquare"},
    {&TOrmelWorkNames::TotalUsableSquare, 1, "TotalUsableSquare"},
    {&TOrmelWorkNames::RegS, 1, "RegS"},
    {&TOrmelWorkNames::Balansoderjatel, 2, "Balansoderjatel"},
    {&TOrmelWorkNames::ManagementCompany, 2, "ManagementCompany"},
    {&TOrmelWorkNames::OGRN, 3, "OGRN"},
    {&TOrmelWorkNames::OGRNIP, 3, "OGRNIP"},
    {&TOrmelWorkNames::KPP, 3, "KPP"},
    {&TOrmelWorkNames::OKTMO, 3, "OKTMO"},
    {&TOrmelWorkNames::OKVED, 3, "OKVED"},
    {&TOrmelWorkNames::SNILS, 3, "SNILS"},
    {&TOrmelWorkNames::LandDescript, 5, "LandDescript"},
};

constexpr const char* kGroupDataSets[] = {"SpKoefCDS", "SpOwnerTypeCDS", "SpCodeCDS", "SpCostCDS", "SpClassificationCategoryCDS"};

} // namespace

QString TOrmelWorkNames::GroupDataSet(int AGroup)
{
    return AGroup >= 1 && AGroup <= 5 ? QString::fromLatin1(kGroupDataSets[AGroup - 1]) : QString();
}

void TOrmelWorkNames::Init(int AForCDSNum, const TRefBookProc& ARefBook)
{
    for (int group = 1; group <= 5; ++group) {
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
            int value = id.IsEmptyOrNull() ? 0 : id.AsInteger();
            if (value != 0 && skipDeleted
                && book.Lookup(QStringLiteral("WorkName"), name, QStringLiteral("IsDel")).AsString() == QLatin1String("Y"))
                value = 0;
            this->*r.Member = value;
        }
    }
}

} // namespace ormel::client
