#pragma once
// The list of subjects: legal entities, persons and individual entrepreneurs of the subject registers.
// It is the register list of the main window's subject items, the chooser every "choose a subject"
// button opens, and a page of the main window. The common list is the register list's
// (ReestrListForm); here are the subject list's own steps: its columns, its opening by a subject (a
// sub-object is shown through its main subject, its tree at once) and the sub-objects of a row.
#include "client/forms/ReestrListForm.h"

namespace ormel::client::subjects {

class TUrFizSpisFrm : public forms::TReestrListForm {
public:
    explicit TUrFizSpisFrm(QWidget* AParent = nullptr);
    static const forms::TReestrListDecl& Declaration();

    // Opens the list of the register-tree item on MainCDS. InitID with no WHERE text: the main subject
    // of InitID is the filter and InitID's tree opens when it is a sub-object; with a WHERE text the
    // list only stands on InitID. The short search (FilterKind 2) is made anew when IsNewFilter; opened
    // to choose by the opener with it and neither, the list asks it first.
    bool Init(db::TDataSet* MainCDS, const services::TReestrMenuItem* RM, QWidget* InitCardFrm, bool IsNewFilter, int FilterKind,
        const QString& NewFilterStr, const QString& WhereSQL, bool AForChoose, int AInitID);
    // The openers' entries: the register list or chooser, and the list in a page of the main window.
    bool InitByContract(int RM, int AInitID, bool AForChoose, QString WhereSQL, QString NewFilterStr, int FilterKind,
        bool AIsNewFilter, bool ASubForm, QString ACaption, db::TDataSet* MainCDS);
    bool InitOnPage(int RM, QString NewFilterStr, QString WhereSQL, int UNPReestr, db::TDataSet* MainCDS);

    int FilterKind = 1;
    void TreeBtnClick() override;

protected:
    void AdjustColumns() override;

private:
    bool FInitTree = false;
    bool FSearchFirst = false; // the opener's short search comes before the list
};

} // namespace ormel::client::subjects
