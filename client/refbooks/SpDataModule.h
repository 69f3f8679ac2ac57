#pragma once
// The reference-book module (SPDM): the client datasets of every reference book, built from the rows
// of SpCatalogue when first asked for, shared by every window for the run. A book opens the books its
// look-ups read before it; a history follows its master's row; the local lists are filled in memory;
// the payment registers keep a copy list. Posting and deleting run the books' rules (SpRules). The
// module answers the service layer's reference books (TClientServices::RefBooks) while it lives.
//
// The editor windows that the rules and couplings talk to register themselves while they are open
// (ISpWindow); a rule that depends on a window does nothing while it is closed.
#include "db/DataSet.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <map>
#include <memory>

namespace ormel::db {
class TClientDataSet;
}

namespace ormel::client::services {
class TClientServices;
}

namespace ormel::client::refbooks {

// An open editor window as the module's rules see it.
class ISpWindow {
public:
    virtual ~ISpWindow() = default;
    virtual bool SpVisible() const = 0;
    // IsEvent, IsCDSScroll, IsKBeforePost: the window's flags.
    virtual bool SpFlag(const QString& AName) const
    {
        (void)AName;
        return false;
    }
    // CanEdit, CanEditK, CanEditHar: the window's refreshes.
    virtual void SpRun(const QString& AMember) { (void)AMember; }
    virtual void SpFocus(const QString& AEditor) { (void)AEditor; }
    // CDS, _CDS, __CDS: the datasets the window shows.
    virtual db::TDataSet* SpDataSet(const QString& AName)
    {
        (void)AName;
        return nullptr;
    }
};

class TSPDM {
public:
    explicit TSPDM(services::TClientServices& AServices);
    ~TSPDM();
    TSPDM(const TSPDM&) = delete;
    TSPDM& operator=(const TSPDM&) = delete;

    // The dataset by name (letter case ignored), built when first asked for; null for a name the
    // module does not hold.
    db::TDataSet* Find(const QString& AName);
    // The same, raising for an unknown name.
    db::TDataSet& DataSet(const QString& AName);
    // The data source of a dataset ("SpStreetCDS" or "SpStreetDS").
    db::TDataSource& DataSource(const QString& AName);
    bool Holds(const QString& AName) const;
    // The datasets built so far.
    std::vector<db::TDataSet*> Built() const;

    // The detail datasets of a master (histories, members) that the module links to it.
    std::vector<db::TDataSet*> Details(const QString& AMaster);
    db::TDataSet* MasterOf(const db::TDataSet& ADetail);

    // The editor windows while they are open, by class ("TSprKFrm").
    void RegisterWindow(const QString& AClass, ISpWindow* AWindow);
    void UnregisterWindow(const QString& AClass, ISpWindow* AWindow);
    // The window when it is open and visible.
    ISpWindow* Window(const QString& AClass) const;

    // The history of a detail reads the rows of its master's current row.
    void RefreshDetail(db::TDataSet& ADetail);
    // The copy list of the payment registers, refilled from SpUNPReestrCDS.
    void FillUNPReestrCopy();
    // Once the main window knows its user, the payment registers' default lease types are filled in
    // each time their book opens (the user's rights choose among several types).
    bool MainWindowExists = false;

    services::TClientServices& Services() { return FServices; }

private:
    db::TDataSet& Make(const QString& AName);
    void AddStoredRows(db::TClientDataSet& AHistory);
    void Hook(db::TDataSet& ADataSet);

    services::TClientServices& FServices;
    std::map<QString, std::unique_ptr<db::TDataSet>> FDataSets; // by upper-case name
    std::map<QString, std::unique_ptr<db::TDataSource>> FSources;
    QHash<QString, ISpWindow*> FWindows;
    // the master rows whose rows a history holds since it opened, by the history's upper-case name
    std::map<QString, QSet<QString>> FHeldKeys;
};

// The coefficient and value columns of a book ("K", "Val") without the zeros of their numeric scale; the
// module does it at each open, the windows for a book opened with its events off.
void ShowValuesPlainly(db::TDataSet& ADataSet);

// An open dataset with rows; a dataset in edit or insert.
bool HasRows(const db::TDataSet* ADataSet);
bool InEdit(const db::TDataSet* ADataSet);

// The module of the run (null before it is made and after it is gone).
TSPDM* SPDM();

// The window's registration with the module of the run for the scope of the window.
class TSpWindowRegistration {
public:
    TSpWindowRegistration(QString AClass, ISpWindow* AWindow);
    ~TSpWindowRegistration();
    TSpWindowRegistration(const TSpWindowRegistration&) = delete;
    TSpWindowRegistration& operator=(const TSpWindowRegistration&) = delete;

private:
    QString FClass;
    ISpWindow* FWindow;
};

} // namespace ormel::client::refbooks
