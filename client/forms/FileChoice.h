#pragma once
// A card's files form shown for choosing one of its files (a meeting's protocol) by a form that cannot
// link the files form's subsystem.

namespace ormel::client::forms {

class IFileChoiceForm {
public:
    virtual ~IFileChoiceForm() = default;
    // Modal, on the file ACurrentID; true and the file in ASelectedID when the user chose one.
    virtual bool ChooseCardFile(int ACurrentID, bool AChoose, int& ASelectedID) = 0;
};

} // namespace ormel::client::forms
