#pragma once
// What a card asks of its register-number window (alias "NReestr"), whichever library the window lives in, and
// the one way every card numbers its record through it.
#include <QString>
#include <functional>

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::forms {

class IReestrNumberForm {
public:
    virtual ~IReestrNumberForm() = default;
    virtual db::TDataSet* NumberRows() const = 0;
    // 1: a row was added and filled; 2: cancelled. Raises when the server refuses the number.
    virtual int AddNumber(bool IsCheckChanges) = 0;
    // The window asks before it saves the card.
    virtual void SetWithQuerySave(bool AValue) = 0;
    virtual int ShowNumbers() = 0; // modal; QDialog::Accepted for OK
    // A number reserved on the window for a register numbering by category goes back to the server; with
    // AWithDeleteHole (the card was saved with it) its hole goes too.
    virtual void ReleaseNumberLock(bool AWithDeleteHole) = 0;
};

// The register-number wording of a register in form ANumber (the register tree's own words), else ADefault.
QString NReestrWording(int AReestr, int ANumber, const QString& ADefault);

// The card's register numbers edited in their window AForm: with Auto the number is given when none is in force (the
// window opens, after ANumberWord's failure message, when it cannot be given), else the window opens; in an edit
// mode the number in force is copied onto the card's record ACardCDS, and what a cancelled window changed is taken
// back.
void EditCardNReestr(IReestrNumberForm* AForm, db::TDataSet* ACardCDS, bool AEditMode, bool Auto, bool IsCheckChanges,
    bool WithQuerySave, const std::function<QString()>& ANumberWord);

// A record whose numbering changed under it: when it already has numbers, AMessage is shown and the window opens
// asking before it saves; a record without numbers gets its first one as usual. True when the window opened.
bool AskNewCardNReestr(IReestrNumberForm* AForm, db::TDataSet* ACardCDS, bool AEditMode, const QString& AMessage,
    const std::function<QString()>& ANumberWord);

} // namespace ormel::client::forms
