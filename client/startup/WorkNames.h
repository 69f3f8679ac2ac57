#pragma once
// The reference-book rows the client finds by their work name (the cadastral cost coefficient, the
// owner kinds, the code kinds, the land description): their IDs, 0 when there is no such row or the
// row is deleted.
#include <QString>
#include <functional>

namespace ormel::db {
class TDataSet;
}

namespace ormel::client {

// The reference book by dataset name ("SpKoefCDS"), opened.
using TRefBookProc = std::function<db::TDataSet&(const QString& AName)>;

struct TOrmelWorkNames {
    int CadastrCostByKoef = 0;
    int CadastrCostByCost = 0;
    int Zemlepolzovatel = 0;
    int QuantityFlats = 0;
    int QuantityRooms = 0;
    int Floors = 0;
    int Floor = 0;
    int LivingSquare = 0;
    int TotalUsableSquare = 0;
    int RegS = 0;
    int Balansoderjatel = 0;
    int ManagementCompany = 0;
    int OGRN = 0;
    int OGRNIP = 0;
    int KPP = 0;
    int OKTMO = 0;
    int OKVED = 0;
    int SNILS = 0;
    int LandDescript = 0;

    // Refreshes the IDs of one group (1 coefficients, 2 owner kinds, 3 codes, 4 costs, 5 the
    // classification categories; 0 all) from the books; the cursors of the books stay where they are.
    void Init(int AForCDSNum, const TRefBookProc& ARefBook);
    void Clear() { *this = TOrmelWorkNames(); }
    // The ID of the member of that name ("QuantityFlats"); 0 for an unknown name.
    int ByName(const QString& AName) const;
    // The book a group is read from ("SpKoefCDS" for 1), empty for another number.
    static QString GroupDataSet(int AGroup);
};

} // namespace ormel::client
