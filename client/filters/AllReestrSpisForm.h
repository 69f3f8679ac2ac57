#pragma once
// The list of objects of every register ("Список объектов"): the objects its caller chose by a condition
// (a document's objects, a subject's active objects, objects named in a message), each with its register,
// name and address. From it the user opens an object's card or gathers objects for a mass operation in
// the panel below the grid. The common list is the register list's (ReestrListForm).
//
// The list reads the all-registers query (kind 28) and shows only objects of the registers the user may
// view: that condition is the list's own, the caller's text comes on top of it.
#include "client/forms/ReestrListForm.h"

#include <memory>

namespace ormel::client::filters {

class TAllReestrSpisFrm : public forms::TReestrListForm {
public:
    explicit TAllReestrSpisFrm(QWidget* AParent = nullptr);
    ~TAllReestrSpisFrm() override;
    static const forms::TReestrListDecl& Declaration();

    // The list over MainCDS (none: a working copy of the all-registers list, freed with the window), the
    // buttons shown by WithButtonPanel, the address column offered only by WithAdr.
    bool Init(db::TDataSet* MainCDS, bool WithButtonPanel, const QString& FrmCaption, const QString& WhereSQL, bool WithAdr);
    // The openers' entries: a list chosen by a condition; a list with named parameters (a message's list).
    bool InitByWhere(QString ACaption, QString AWhereSQL, bool AWithAddress);
    bool InitWithParams(QString ACaption, QString AWhereSQL, Variant AParams);

    // The registers whose objects the user may view, as the list's own condition ("0=1" when none);
    // AIDs gets their IDs.
    static QString ViewableRegistersCondition(services::TReestrIDList* AIDs = nullptr);

    void OpenCard(int AMode) override;

protected:
    void MassOperPanelCreated() override;

private:
    std::unique_ptr<db::TDataSet> FOwnCDS;
    services::TReestrMenuItem FItem;
};

} // namespace ormel::client::filters
