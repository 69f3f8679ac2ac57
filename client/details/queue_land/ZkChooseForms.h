#pragma once
// The two tick lists of the land control: the state control bodies that take part in an inspection
// (TzkChooseCrossOrgFrm, pre-ticked with those the inspection has) and the templates of a decision's
// text (TChoosePrescriptTextFrm). Each fills a local list from its reference book, keeps the ticks over a
// refill after the book was edited, and closes with OK on "Выбрать  " (the current row when none is
// ticked).
#include "ui/OrmelForm.h"

#include <memory>

class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client {
class TOrmelMemDataSet;
}

namespace ormel::client::details {

class TZkTickListFrm : public ui::TOrmelForm {
public:
    ~TZkTickListFrm() override;
    // Appends the book's rows not yet in the list; the ticks made stay, the current row stays current.
    void FillList();
    void ToggleCurrent();
    void SelectBtnClick();
    void SpBtnClick();
    db::TDataSet& List();

    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* View = nullptr;
    QPushButton *SelectBtn = nullptr, *CancelBtn = nullptr, *SpBtn = nullptr;

protected:
    struct TDecl {
        const char* Book; // the reference dataset
        const char* BookTable;
        const char* TickField;
        QString Caption, NameCaption, BookButton, BookCaption;
    };
    TZkTickListFrm(const TDecl& ADecl, QWidget* AParent);
    // The list row's own fields from the book's current row, the tick among them.
    virtual void FillRow(db::TDataSet& ABook) = 0;
    db::TDataSet* Book();

    const TDecl FDecl;
    std::unique_ptr<TOrmelMemDataSet> FList;
    std::unique_ptr<db::TDataSource> FSource;
};

class TzkChooseCrossOrgFrm : public TZkTickListFrm {
public:
    explicit TzkChooseCrossOrgFrm(QWidget* AParent = nullptr);
    // ACDS: the inspection's co-executors, whose bodies come ticked.
    void Init(db::TDataSet* ACDS);
    // The card's entry: on OK the ticked bodies the inspection AMainID lacks are appended to its rows.
    bool InitByContract(int MainID, db::TDataSet* CrossOrg);
    // Appends a row for each ticked body not yet among the co-executors; stops when no key comes.
    void AddChosen(int AMainID);
    db::TDataSet& SpCDS() { return List(); }

    db::TDataSet* CDS = nullptr;
    int MainID = 0;

protected:
    void FillRow(db::TDataSet& ABook) override;
    void done(int AResult) override;
};

class TChoosePrescriptTextFrm : public TZkTickListFrm {
public:
    explicit TChoosePrescriptTextFrm(QWidget* AParent = nullptr);
    void Init() { FillList(); }
    db::TDataSet& TemplateCDS() { return List(); }

protected:
    void FillRow(db::TDataSet& ABook) override;
};

} // namespace ormel::client::details
