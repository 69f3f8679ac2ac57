#pragma once
// What the address rules ask of an address page, the plain one or the address register's: the card's
// main-address record kept in step with the main address row; everything else is the page's own answer.
#include "client/datamodule/OwningWindows.h"

namespace ormel::client::services {
struct TAdrRec;
}

namespace ormel::client::details {

class TTimeSlicedForm;

class TAddressPageWindow : public datasets::IAddressWindow {
public:
    // AOsnAdr: the page's own pointer to the card's main-address record, read at each call (the page sets it
    // later). AAllLevels: the page keeps the region, district, settlement, planning element and the
    // area and settlement of a town as well.
    TAddressPageWindow(TTimeSlicedForm& AForm, services::TAdrRec* const& AOsnAdr, bool AAllLevels);

    bool Visible() const override;
    bool IsEvent() const override;
    bool Flag(const QString& AName) const override;
    void FocusEditor(const QString& AName) override;
    void RefreshCommands(const QString& AName) override;
    Variant Value(const QString& AName) const override;
    db::TDataSet* DataSet(const QString& AName) override;
    bool EditorReadOnly(const QString& AName) const override;
    int32_t MainAddressID() const override;
    void TakeMainAddress(const db::TDataSet& ARow) override;
    void ClearMainAddress() override;
    void MainAddressChanged() override;

private:
    TTimeSlicedForm& F;
    services::TAdrRec* const& FOsnAdr;
    bool FAllLevels;
};

} // namespace ormel::client::details
