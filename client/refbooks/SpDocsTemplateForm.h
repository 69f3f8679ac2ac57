#pragma once
// The document templates and the registers each serves. A card offers a template only for its own
// register; documents made from a template follow its requisites unless the template lets them be
// edited (the database carries a template's change over to its documents).
#include "client/refbooks/SpDataModule.h"
#include "ui/OrmelForm.h"

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace ormel::db {
class TClientDataSet;
class TDataSource;
class TMemDataSet;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDBLookupComboBox;
class TOrmelDBTextEdit;
class TOrmelDBDateEdit;
class TOrmelDBSpinEdit;
class TOrmelDBMemo;
class TOrmelDBCheckBox;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class TSprCellDelegate;

class TSpDocsTemplateFrm : public ui::TOrmelForm, public ISpWindow {
public:
    explicit TSpDocsTemplateFrm(QWidget* AParent = nullptr);
    ~TSpDocsTemplateFrm() override;

    bool Init();

    db::TClientDataSet* CDS = nullptr; // templates
    db::TClientDataSet* _CDS = nullptr; // their register links
    std::unique_ptr<db::TMemDataSet> SpRCDS; // one row per register type, IsUsed for the current template
    ui::TOrmelGrid *GridT = nullptr, *GridR = nullptr;
    ui::TOrmelGridDBTableView *GridTTableView = nullptr, *GridRTableView = nullptr;
    ui::TOrmelDBLookupComboBox *DocNaprDBLEdit = nullptr, *DocTypeDBLEdit = nullptr, *DocIstDBLEdit = nullptr,
                               *DocStateDBLEdit = nullptr;
    ui::TOrmelDBTextEdit *NDocDBEdit = nullptr, *OutNDocDBEdit = nullptr, *NRegDBEdit = nullptr;
    ui::TOrmelDBDateEdit *DDocDBEdit = nullptr, *EndDatDBEdit = nullptr, *DRegDBEdit = nullptr;
    ui::TOrmelDBSpinEdit* ItemNumDBEdit = nullptr;
    ui::TOrmelDBMemo *NameDBEdit = nullptr, *PrimDBEdit = nullptr;
    ui::TOrmelDBCheckBox* CanDocsEditDBCheckBox = nullptr;
    QLabel *ItemNumLabel = nullptr, *NRegLabel = nullptr, *DRegLabel = nullptr;
    QPushButton *DocNaprBtn = nullptr, *DocTypeBtn = nullptr, *DocIstBtn = nullptr, *DocStateBtn = nullptr, *NameBtn = nullptr,
                *PrimBtn = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *SaveExitBtn = nullptr, *ExitBtn = nullptr;
    QMenu* RegisterMenu = nullptr;
    QAction* GroupAction = nullptr;

    // the scroll reactions of the templates
    void SetItemNumVisible();
    void SetRegInfoVisible();
    void FillSpRCDS();

    void AddBtnClick();
    bool DelBtnClick();
    // Ticks or unticks the register of the current row; a link is added or removed with it.
    void SetUsed(bool AUsed);
    // For every register of the current row's category (AAll: of all categories).
    void SetUsedForAll(bool AUsed, bool AAll);
    void ToggleGrouping();
    bool Grouped() const { return FGrouped; }
    // A requisite chosen from its reference book ("SpDocNapr", "SpDocType", "SpDocIst", "SpDocState"),
    // or a name or note template appended ("SpDocName", "SpDocPrim").
    void ChooseFromBook(const QString& ATable);
    bool SaveExitBtnClick();
    bool ExitBtnClick();
    bool Modified() const;
    QString CellText(int ARow, const QString& AField) const;

    bool SpVisible() const override { return isVisible(); }
    void SpRun(const QString& AMember) override;
    void SpFocus(const QString& AEditor) override;

private:
    void FillRegisters();
    void LinkRegister(int AReestr, bool AUsed);
    bool FFilling = false, FGrouped = false;
    TSprCellDelegate *TemplateCells = nullptr, *RegisterCells = nullptr;
    std::unique_ptr<db::TDataSource> FSource;
    std::unique_ptr<TSpWindowRegistration> FRegistration;
};

} // namespace ormel::client::refbooks
