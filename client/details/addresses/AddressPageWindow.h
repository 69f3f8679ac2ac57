#pragma once
// What the address rules ask of an address page, the plain one or the address register's: the card's
// main-address record kept in step with the main address row; everything else is the page's own answer.
#include "client/datamodule/OwningWindows.h"

#include <memory>

namespace ormel::client::services {
struct TAdrRec;
}

namespace ormel::ui {
class TOrmelCustomCardForm;
}

namespace ormel::client::details {

class TTimeSlicedForm;

// The address record's values into the row being edited (the reverse of the main-address record's
// filling); AAllLevels: the address register's links as well.
void PutAdrRec(db::TDataSet& ARow, const services::TAdrRec& AAdr, bool AAllLevels);
// The question before a form's addresses give way to another record's: true to go on. AObjectID 0 warns
// (ANoObject) and stops; a form without rows, or a caller that asked its own question, is not asked.
bool MayReplaceAddresses(
    db::TDataSet* ARows, int AObjectID, bool AWithMessage, const QString& ANoObject, const QString& AQuestion);

class TAddressPageWindow : public datasets::IAddressWindow {
public:
    // AOsnAdr: the page's own pointer to the card's main-address record, read at each call (the page sets it
    // later). AAllLevels: the page keeps the region, district, settlement, planning element and the
    // area and settlement of a town as well.
    TAddressPageWindow(TTimeSlicedForm& AForm, services::TAdrRec* const& AOsnAdr, bool AAllLevels);
    ~TAddressPageWindow() override;

    // After the page's rows were opened: the page's pointer (the one given above) set to the card's
    // main-address record, or one of the part's own for a card that keeps none, filled from the main address
    // row; the rows stand on their first.
    void OpenMainAddress(ui::TOrmelCustomCardForm* ACard, db::TDataSet& ARows, services::TAdrRec*& AOsnAdr);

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
    std::unique_ptr<services::TAdrRec> FOwnAdr; // when the card keeps none
};

} // namespace ormel::client::details
