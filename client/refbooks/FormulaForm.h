#pragma once
// The rent formulas: a formula's name, note, seasonality and normative documents, and the ordered
// coefficients of the coefficient book whose product with the base rate gives the rent. Opened to
// keep the formulas or to choose one for a contract. The formulas, their coefficients and their
// documents are read whole and saved together; the coefficients and documents shown follow the
// current formula.
#include "client/datamodule/OwningWindows.h"
#include "ui/OrmelForm.h"

#include <QColor>
#include <QString>
#include <memory>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace ormel::db {
class TClientDataSet;
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

// A coefficient level's legend text and colour; the window text colour for levels without one.
struct TKoefLevelLook {
    QString Legend;
    QColor Colour;
    bool Own = false;
};
TKoefLevelLook KoefLevelLook(int AUr);
// The title of the coefficient book shown for a level.
QString KoefBookTitle(int AUr);

class TFormulaFrm : public ui::TOrmelForm, public datasets::IOwningWindow {
public:
    explicit TFormulaFrm(QWidget* AParent = nullptr);
    ~TFormulaFrm() override;

    bool Init(const QString& AForNalog, bool AForChoose, int AInitID);
    Variant WindowValue(const QString& AName) const;

    db::TClientDataSet *FormulaCDS = nullptr, *_FKoefCDS = nullptr, *_FDocsCDS = nullptr;
    db::TDataSet* SpKoefCDS = nullptr;
    QString ForNalog;
    bool ForChoose = false, Chosen = false, CanEditMode = false;

    ui::TOrmelGrid *cxGrid = nullptr, *KoefGrid = nullptr;
    ui::TOrmelGridDBTableView *View = nullptr, *KoefView = nullptr;
    QTreeWidget* AllKoefList = nullptr; // the book's coefficients the formula does not have
    ui::TOrmelDataEditor *NameDBEdit = nullptr, *PrimDBEdit = nullptr, *SeasonalDBCheckBox = nullptr, *DocDBEdit = nullptr,
                         *IsMainDBCheckBox = nullptr, *NumOrderDBEdit = nullptr;
    QLabel* IsDelLabel = nullptr;
    QPushButton *AddBtn = nullptr, *AddAsBtn = nullptr, *DelBtn = nullptr, *ChooseBtn = nullptr, *SaveBtn = nullptr,
                *ExitBtn = nullptr, *AddKoefBtn = nullptr, *DelKoefBtn = nullptr, *DocsBtn = nullptr;

    void ReInitAllKoefData();
    void CanEdit();
    void AddFormula();
    void AddFormulaAs();
    void DeleteFormula();
    void AddKoef();
    void RemoveKoef();
    bool Save();
    void Choose();
    // The documents window; true when it closed with OK.
    bool ShowDocs();
    // The coefficient book on a coefficient, restricted to its level.
    void ShowKoefBook(int ASpKoefID);

    bool CloseQuery() override;

    // IOwningWindow.
    bool Visible() const override { return isVisible(); }
    bool IsEvent() const override { return !FQuiet; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString& AName) override;
    void RefreshCommands(const QString& AName) override;

private:
    bool Modified() const;
    std::unique_ptr<db::TDataSource> FDS, FKoefDS;
    bool FRebuilding = false, FQuiet = false;
};

// The normative documents of the current formula: a period and a text each; their periods may not
// overlap.
class TFormulaDocsFrm : public ui::TOrmelForm, public datasets::IOwningWindow {
public:
    TFormulaDocsFrm(TFormulaFrm& AOwner, bool ACanEdit);
    ~TFormulaDocsFrm() override;

    // IOwningWindow.
    bool Visible() const override { return isVisible(); }
    bool IsEvent() const override { return true; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString& AName) override;
    void RefreshCommands(const QString&) override { }

    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelDataEditor *BegDatEdit = nullptr, *EndDatDBEdit = nullptr, *DescriptionDBEdit = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *SaveBtn = nullptr, *CancelBtn = nullptr;

    void AddDoc();
    void DeleteDoc();
    // Posts the documents and gives the formula the text of the first one valid today that differs.
    void SaveDocs();

private:
    TFormulaFrm& FOwner;
    std::unique_ptr<db::TDataSource> FDS;
};

} // namespace ormel::client::refbooks
