#pragma once
// The two journals of the capital-repair block: the fixings handed to the operators (start a fixing,
// the prepared tables of a fixing, the rollback of the last one) and the automatic operations (the
// premises an operation handled). Opened modally by the journal openers; read-only lists.
#include "client/payments/PayJournalBase.h"
#include "core/Variant.h"

#include <QString>
#include <vector>

class QAction;
class QMenu;
class QPushButton;

namespace ormel::client::payments {

// The prepared tables of a fixing: the function, its title, whether it belongs to a first fixing.
struct TkrFixTable {
    const char* Function;
    const char* Action;
    QString Caption;
    QString Title;
    bool First;
};
const std::vector<TkrFixTable>& krFixTables();
// The query the result window opens a table with.
QString krFixTableSQL(const char* AFunction, int AFixOperID);

class TkrFixOperFrm : public TPayJournalBase {
public:
    explicit TkrFixOperFrm(QWidget* AParent = nullptr);
    bool Init(QString Caption, int Reestr, int InitID, int Operator, QString WhereSQL, QString NewFilterStr, bool ForChoose,
        db::TDataSet* DataSet);
    Variant WindowValue(const QString& AName) const;

    int krReestr = 0, krSpSubj_ID = 0;
    bool Changed = false;
    QPushButton *ChooseBtn = nullptr, *StartBtn = nullptr, *ViewBtn = nullptr, *OtkatBtn = nullptr, *CloseBtn = nullptr;
    QMenu* TablesMenu = nullptr;

    void CanEdit() override;
    bool Save() override { return true; }
    bool ApplyFilter(const QString& AWhereSQL, const QString& AFilterText) override;
    void ExportBtnClick(int AFormat) override;
    void FilterBtnClick() override;
    void ChooseBtnClick();
    // A new fixing from the dialog; the journal shows it (or the operator's fixings) and its tables.
    void StartClick();
    bool IsFirstFixing() const;
    // The prepared table by its function, refused on a fixing of the other kind.
    void ShowTable(const TkrFixTable& ATable);
    // The rollback of the current fixing, the last of its register and operator only.
    void OtkatClick();

protected:
    void SetupColumns() override;

private:
    QString OperatorCondition(QString& AText) const;
};

class TkrPlatOperFrm : public TPayJournalBase {
public:
    explicit TkrPlatOperFrm(QWidget* AParent = nullptr);
    bool Init(QString Caption, int Reestr, int InitID, int Operator, QString WhereSQL, QString NewFilterStr, bool ForChoose,
        db::TDataSet* DataSet);
    Variant WindowValue(const QString& AName) const;

    int krReestr = 0;
    QPushButton *ChooseBtn = nullptr, *ObjectsBtn = nullptr, *CloseBtn = nullptr;
    ui::TOrmelDataEditor *UserEdit = nullptr, *DatOperEdit = nullptr, *TypeEdit = nullptr, *DatEdit = nullptr,
                         *PrimEdit = nullptr, *OperEdit = nullptr, *PeriodEdit = nullptr, *GodEdit = nullptr,
                         *EndPeriodEdit = nullptr, *EndGodEdit = nullptr;

    void CanEdit() override;
    bool Save() override { return true; }
    bool ApplyFilter(const QString& AWhereSQL, const QString& AFilterText) override;
    void ExportBtnClick(int AFormat) override;
    void FilterBtnClick() override;
    void ChooseBtnClick();
    // The premises of the operation's protocol in the premises list.
    void ObjectsClick();

protected:
    void SetupColumns() override;
};

} // namespace ormel::client::payments
