#pragma once
// The constructor of payment-file import schemes: the schemes with their head values, the elements a
// scheme places (a column, or a length and first character for fixed positions) and the elements of
// the dictionary it does not use yet. Edits the data module's scheme datasets; a save sends the
// scheme with its elements in one call. New keys come from the tables' generators, so two
// constructors never hand out one key twice.
#include "client/datamodule/OwningWindows.h"
#include "ui/OrmelForm.h"

#include <memory>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
class TOrmelDataEditor;
class TOrmelDBComboBox;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::payments {

class TFormulaFrm2 : public ui::TOrmelForm, public datasets::IOwningWindow {
public:
    explicit TFormulaFrm2(QWidget* AParent = nullptr);
    ~TFormulaFrm2() override;

    bool Init2(bool AForChoose, int AInitID);
    Variant WindowValue(const QString& AName) const;

    db::TDataSet *CDS = nullptr, *KoefCDS = nullptr;
    bool ForChoose = false, Chosen = false;

    ui::TOrmelGrid *cxGrid = nullptr, *KoefGrid = nullptr;
    ui::TOrmelGridDBTableView *View = nullptr, *KoefView = nullptr;
    QTreeWidget* AllKoefList = nullptr; // "Список доступных элементов "
    ui::TOrmelDataEditor *IDEdit = nullptr, *NameEdit = nullptr, *UpEdit = nullptr, *DownEdit = nullptr, *MoneyEdit = nullptr,
                         *PazdEdit = nullptr, *DataFormatEdit = nullptr, *WithoutStrEdit = nullptr, *DelSubStrEdit = nullptr,
                         *FileMaskEdit = nullptr, *PozEdit = nullptr, *LengthEdit = nullptr, *PozLenEdit = nullptr;
    ui::TOrmelDBComboBox *TypeCombo = nullptr, *DataCombo = nullptr;
    ui::TOrmelDBLookupComboBox* StateLookup = nullptr;
    QLabel *PazdLabel = nullptr, *WithoutStrLabel = nullptr, *DelSubStrLabel = nullptr, *FileMaskLabel = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *SaveBtn = nullptr, *ExitBtn = nullptr, *AddKoefBtn = nullptr,
                *DelKoefBtn = nullptr;

    void ReInitAllKoefData2();
    // The elements of the current scheme read, unless elements of another wait to be saved.
    void ReadElements();
    void CanEdit2();
    void ApplyKindLayout();
    void AddScheme();
    void DeleteScheme();
    void AddElement();
    void RemoveElement();
    bool Save();

    bool CloseQuery() override;

    // IOwningWindow.
    bool Visible() const override { return isVisible(); }
    bool IsEvent() const override { return true; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString&) override { }
    void RefreshCommands(const QString& AName) override;

private:
    std::unique_ptr<db::TDataSource> FDS, FKoefDS;
    bool FRebuilding = false;
    int FElementsOf = -1;
};

} // namespace ormel::client::payments
