#pragma once
// The capital-repair programme's house lists: the programme itself (each house with its inclusion
// and exclusion) and the lists of one edition of the act, imported from a spreadsheet of addresses,
// recognised and fixed into the programme. Opened modally from the main menu.
#include "core/Variant.h"
#include "ui/OrmelForm.h"

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::client::payments {

// The filter of a list: 0 stands for no choice.
struct TkrSourceDocFilter {
    int Gorod = 0, Street = 0;
    QString Dom;
    bool DomContains = false;
    QString Prim;
    int Doc = 0;
    bool DocOut = false; // the programme: the exclusion's document
    bool ActualToday = false;
    QString AdrStr; // the revision: the address as imported
    bool Unrecognised = false;
};
// The condition of an unrecognised entry.
QString krUnrecognisedCondition();
// The WHERE text of a filter; "1=0" without any condition.
QString krSourceDocWhere(const TkrSourceDocFilter& AFilter, bool ARevision);
// The house number as matched: every blank removed.
QString krHouseKey(const QString& ADom);
// The first column's non-blank cells of the first sheet of a workbook (xlsx or xls); false with the reason.
bool ReadFirstColumn(const QString& AFileName, QStringList& ACells, QString& AError);

class TkrSourceDocFrm : public ui::TOrmelForm {
public:
    explicit TkrSourceDocFrm(QWidget* AParent = nullptr, bool ARevision = false);
    ~TkrSourceDocFrm() override;
    bool Init(QString Caption, int Reestr, int InitID, int Operator, QString WhereSQL, QString NewFilterStr, bool ForChoose,
        db::TDataSet* DataSet);

    const bool ForRevision;
    db::TDataSet* CDS = nullptr;
    QComboBox *GorodCB = nullptr, *StreetCB = nullptr, *DocCB = nullptr;
    QLineEdit *DomEdit = nullptr, *PrimEdit = nullptr, *AdrStrEdit = nullptr;
    QRadioButton *DomEqualRB = nullptr, *DomContainsRB = nullptr, *DocInRB = nullptr, *DocOutRB = nullptr;
    QCheckBox *ActualCB = nullptr, *UnrecognisedCB = nullptr;
    QPushButton *AddBtn = nullptr, *AddAsBtn = nullptr, *EditBtn = nullptr, *DelBtn = nullptr, *FindBtn = nullptr,
                *RefreshBtn = nullptr, *ExportBtn = nullptr, *ClearBtn = nullptr, *ImportBtn = nullptr, *FixBtn = nullptr,
                *CloseBtn = nullptr;
    QLineEdit* FindEdit = nullptr;
    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* View = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* CountLabel = nullptr;

    TkrSourceDocFilter Filter() const;
    bool ApplyFilter();
    void ClearFilter();
    // A new entry from the filter's editors, or from the current entry (its street kept or not).
    enum TAddSource { asFilter, asCurrent, asCurrentCity };
    bool AddEntry(TAddSource ASource);
    // The edit panel over the current entry; true when it was saved.
    bool EditEntry();
    bool DeleteEntry();
    bool ImportFile(const QString& AFileName);
    // The fixing of the chosen edition: the exclusions and inclusions prepared, shown and saved.
    bool FixRevision();
    // The sets the fixing would write, for the panel and the tests: programme IDs to close, revision IDs to add.
    bool PrepareFixing(int ADoc, std::vector<int>& AOut, std::vector<int>& AIn, QString& AError);

private:
    void FillStreets();
    void CanEdit();
    std::unique_ptr<db::TDataSource> FDS;
    std::unique_ptr<TOrmelClientDataSet> FCopy;
    std::vector<std::unique_ptr<TOrmelClientDataSet>> FLists;
    QString FBaseSQL;
    bool FColumnsApplied = false;
    bool FLoading = false;
};

class TkrSourceDocRevisionFrm : public TkrSourceDocFrm {
public:
    explicit TkrSourceDocRevisionFrm(QWidget* AParent = nullptr);
    bool Init(QString Caption, int Reestr, int InitID, int Operator, QString WhereSQL, QString NewFilterStr, bool ForChoose,
        db::TDataSet* DataSet);
};

} // namespace ormel::client::payments
