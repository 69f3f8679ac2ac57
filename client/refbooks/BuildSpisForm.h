#pragma once
// The list of address objects (buildings): browsed from the main menu, and the chooser of a building for
// an object's card and the object filter. The common list is the register list's (ReestrListForm); the
// buildings have no sub-objects, no mass operations and their own card.
#include "client/forms/ReestrListForm.h"

namespace ormel::client::refbooks {

class TBuildSpisFrm : public forms::TReestrListForm {
public:
    explicit TBuildSpisFrm(QWidget* AParent = nullptr);
    static const forms::TReestrListDecl& Declaration();

    // The list of the register item on MainCDS; with InitID only that building ("Код=<id>").
    bool Init(db::TDataSet* MainCDS, const services::TReestrMenuItem* RM, bool AForChoose, int AInitID);
    bool InitByContract(int RM, int AInitID, bool AForChoose, db::TDataSet* MainCDS);

    void OpenCard(int AMode) override;
    void SortByAddress(); // settlement, street, house
};

} // namespace ormel::client::refbooks
