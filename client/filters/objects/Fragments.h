#pragma once
// The embedded parts of the register filter windows, each turning the criteria on one kind of linked row
// into conditions and captions: addresses, documents, events, classification, commissions, change records,
// the operations journal, servitudes, rent sums, auctions, accruals with debts, and land uses. They never
// read the database for rows: the owner wraps their conditions into an Exists over the linked rows.
// Each is a table of criteria (Criteria.h) behind one class; only its own steps are code.
#include "client/filters/objects/Criteria.h"
#include "client/services/rights/ReestrMenu.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QFormLayout;
class QLabel;
class QTabWidget;
class QVBoxLayout;

namespace ormel::client::filters::objects {

// One embedded part: its criteria laid out by group ("Tab|Group" puts a group on a tab of its own).
class TFilterFragment : public QWidget {
public:
    TFilterFragment(const char* AName, const QString& ACaption, std::span<const TCriterion> ARows, QWidget* AParent);

    TCriteriaSet Criteria;
    // The "Выбрать из справочника" buttons beside the part's editors.
    TChooser Chooser;
    template <class T> T* Ed(const QString& AName) const { return Criteria.Ed<T>(AName); }
    // ResetFilterEditors of the part; AFullClear is that of the owner's clearing.
    virtual void ClearEdits(bool AFullClear);

protected:
    QFormLayout* Place(const char* AGroup);
    void showEvent(QShowEvent* AEvent) override;
    QTabWidget* Tabs = nullptr;
    QVBoxLayout* Column = nullptr;

private:
    std::map<QString, QFormLayout*> FGroups;
};

// Addresses (table Adr of the record). It keeps the shared town, district, settlement and street lists
// narrowed to what the chosen area, town or settlement holds while its owner is shown, and gives them
// back as they were when the owner hides.
class T_FilterAdrFrm : public TFilterFragment {
public:
    explicit T_FilterAdrFrm(QWidget* AParent = nullptr);
    void BuildFilterSQL(QString& AdrFilterSQL, QString& FilterStr) const;
    // The full-address text as it is compared: ", " and "," let anything stand after each comma.
    static QString FullAdrValue(const QString& AText);
    // The default town from the constant DefGorod_ID; 0, a missing row or a text that is no number: none.
    void SetDefGorod();
    int DefGorod_ID = 0;
    // On from SaveAdrFilters to RestoreAdrFilters: the lists are narrowed only in between.
    bool FilterEvent = false;
    // The town lists' filters kept when the owner is shown and put back when it is hidden.
    void SaveAdrFilters();
    void RestoreAdrFilters();
    // The register the extra address fields are shown for (AdrDopField1Show, AdrDopField2Show).
    void SetReestr(int AReestr);
    int Reestr = 0;
    QLabel *DopField1Label = nullptr, *DopField2Label = nullptr;
    // The switches read once when the part is made (ShowDefaultTown, AlwaysSpStreetForSpGorod, ShowAdrLitera).
    bool ShowDefaultTown = false, AlwaysSpStreetForSpGorod = false, ShowAdrLitera = true;

    // The list narrowing: towns by the area, districts, streets and settlements by the town (or the
    // default town), streets by the settlement. Nothing while FilterEvent is off.
    void ApplyAreaFilter();
    void ApplyGorodFilter();
    void ApplyNpFilter();

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    struct TSaved {
        QString Filter;
        bool Filtered = false;
    };
    std::map<QString, TSaved> FSaved;
    int KeyOf(const char* AEdit) const;
    // A list whose rows changed is read again by its look-up, which keeps its value when still offered.
    void Reload(const char* AEdit);
    void Changed(const QString& AEdit);
};

// Documents (sysDocsView Docs, or an owner link joined to it).
class T_FilterDocFrm : public TFilterFragment {
public:
    explicit T_FilterDocFrm(QWidget* AParent = nullptr);
    QString BuildFilterSQL(QString& FilterStr) const;
};

// Events (Dates).
class T_FilterDatesFrm : public TFilterFragment {
public:
    explicit T_FilterDatesFrm(QWidget* AParent = nullptr);
    QString BuildFilterSQL(QString& FilterStr) const;
};

// Classification elements (sysClassificationView Classification); the owner reads the on-date and the
// category's operator as those of its Exists.
class T_FilterClassificationFrm : public TFilterFragment {
public:
    explicit T_FilterClassificationFrm(QWidget* AParent = nullptr);
    void Init(const services::TReestrMenuItem& RM, bool AIsEmergencySystem);
    QString BuildFilterSQL(QString& FilterStr) const;
    TDateTime OnDate() const;
    QString ExistsOperator() const;
    services::TReestrMenuItem ReestrMenuItem;
    bool IsEmergencySystem = false;
    // The condition the category list is narrowed by in the mode.
    QString CategoryCondition() const;
};

// Commission questions (Com).
class T_FilterComFrm : public TFilterFragment {
public:
    explicit T_FilterComFrm(QWidget* AParent = nullptr);
    QString BuildFilterSQL(QString& FilterStr) const;
};

// Change records (Changes).
class T_FilterChangesFrm : public TFilterFragment {
public:
    explicit T_FilterChangesFrm(QWidget* AParent = nullptr);
    QString BuildFilterSQL(QString& FilterStr) const;
};

// The user-operation log (UserOper).
class T_FilterUserOperFrm : public TFilterFragment {
public:
    explicit T_FilterUserOperFrm(QWidget* AParent = nullptr);
    QString BuildFilterSQL(QString& FilterStr) const;
};

// Servitudes of an owner row (Servitude), with the date they must be in force on.
class TServitudeFilterFrm : public TFilterFragment {
public:
    explicit TServitudeFilterFrm(QWidget* AParent = nullptr);
    void BuildFilterSQL(QString& FilterSQL, QString& FilterStr) const;
};

// Rent sums of an owner row (ArSum or LArSum).
class T_FilterArSumFrm : public TFilterFragment {
public:
    explicit T_FilterArSumFrm(QWidget* AParent = nullptr);
    void BuildFilterSQL(QString& FilterSQL, QString& FilterStr) const;
};

// Auctions of a lease right, their bidders and documents.
class T_FilterAuctionFrm : public TFilterFragment {
public:
    explicit T_FilterAuctionFrm(QWidget* AParent = nullptr);
    void BuildFilterSQL(QString& AuctionFilterSQL, QString& FilterStr) const;
    void ClearEdits(bool FullClear) override;
    // The documents' part, made the first time its tab is shown.
    T_FilterDocFrm* FilterDocFrm();
    T_FilterDocFrm* _FilterDocFrm = nullptr;
    // The joins the owner's Exists runs over.
    static QString ExistsTable();

private:
    QWidget* FDocTab = nullptr;
};

// Accruals and payments, and the debt of a subject or a contract.
class T_FilterUNPFrm : public TFilterFragment {
public:
    explicit T_FilterUNPFrm(QWidget* AParent = nullptr);
    void BuildFilterSQL(QString& UNachPlatFilterSQL, QString& DolgFilterSQL, QString& FilterStr) const;
    void SetUNPReestr(int AReestr, int AUNPReestr, int AUNPThreme);
    // The operator the owner's Exists over the accrual rows takes.
    QString ExistsOperator() const;
    int Reestr = 0, UNPReestr = 0, UNPThreme = 0;
    QString KBKLabel = QStringLiteral("КБК");
    // Whether the register is one of the subjects' (its debt is a subject's); the program asks the tree.
    std::function<bool(int AReestr)> IsSubjectReestr;
    void CheckDefaultState();
};

// Land uses of an owner row: four groups, each its own Exists over LNazn.
class T_FilterLNaznFrm : public TFilterFragment {
public:
    explicit T_FilterLNaznFrm(QWidget* AParent = nullptr);
    void BuildFilterSQL(
        QString& FilterSQL, QString& FilterStr, const QString& MainKeyField, const QString& ForeignKey, bool ForArenda) const;
};

} // namespace ormel::client::filters::objects
