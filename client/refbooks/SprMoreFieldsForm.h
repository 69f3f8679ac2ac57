#pragma once
// The classifier of the extra columns of the main registers: per system query its columns, each an SQL
// expression ("Fields") with the joins it needs ("Joins"), a data type and a column kind, and for the
// colour kind the value-to-colour pairs ("Параметры"). The server takes these rows only from the system's
// administrators, and the register queries that carry them run as the reading role.
#include "client/datamodule/OwningWindows.h"
#include "ui/OrmelForm.h"

#include <memory>

class QLabel;
class QPushButton;

namespace ormel::db {
class TClientDataSet;
class TDataSource;
class TMemDataSet;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBCheckBox;
class TOrmelDBLookupComboBox;
class TOrmelDBMemo;
class TOrmelDBTextEdit;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class TSprMoreFieldsItemsFrm;

class TSprMoreFieldsFrm : public ui::TOrmelForm, public datasets::IOwningWindow {
public:
    explicit TSprMoreFieldsFrm(QWidget* AParent = nullptr);
    ~TSprMoreFieldsFrm() override;
    bool Init();

    db::TClientDataSet *FieldsCDS = nullptr, *ItemsCDS = nullptr;
    std::unique_ptr<db::TMemDataSet> QueryNameCDS;

    ui::TOrmelGrid *QueryNameGrid = nullptr, *FieldsGrid = nullptr;
    ui::TOrmelDBTextEdit *CaptionEdit = nullptr, *PrecisionEdit = nullptr, *SizeEdit = nullptr;
    ui::TOrmelDBLookupComboBox *DataTypeEdit = nullptr, *ColumnKindEdit = nullptr;
    ui::TOrmelDBCheckBox* VisibleEdit = nullptr;
    ui::TOrmelDBMemo *FieldTextEdit = nullptr, *JoinTextEdit = nullptr, *PrimEdit = nullptr;
    QLabel* CastFormatLabel = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *ItemsBtn = nullptr, *EtalonSQLBtn = nullptr, *SaveBtn = nullptr,
                *CancelBtn = nullptr, *CloseBtn = nullptr;
    TSprMoreFieldsItemsFrm* ItemsFrm = nullptr;

    // The columns of the current system query.
    void QueryNameChanged();
    void AddBtnClick();
    void DelBtnClick();
    // Precision and size that go with the chosen data type.
    void DataTypeEditChange();
    // The items dialog; its changes stay only when it ends with "Выполнить".
    void ItemsBtnClick();
    void EtalonSQLBtnClick();
    bool SaveBtnClick();
    void CancelBtnClick();
    bool Modified() const;
    void CanEdit();

    // IOwningWindow: the posting rules of the two datasets ask the open window.
    bool Visible() const override;
    bool IsEvent() const override { return true; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString& AName) override;
    void RefreshCommands(const QString& AName) override;

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    int CurrentQueryID() const;
    int DataType() const;
    std::unique_ptr<db::TDataSource> FFieldsDS, FQueryDS;
    QString FQueryFilter;
    bool FChangingType = false;
};

// "Параметры": the value-to-colour pairs of the current column.
class TSprMoreFieldsItemsFrm : public ui::TOrmelForm {
public:
    TSprMoreFieldsItemsFrm(db::TClientDataSet& AItems, db::TClientDataSet& AFields, QWidget* AParent);
    ~TSprMoreFieldsItemsFrm() override;
    ui::TOrmelGrid* ItemsGrid = nullptr;
    ui::TOrmelDBTextEdit *DataValueIntEdit = nullptr, *ItemValueIntEdit = nullptr;
    QPushButton *ColorBtn = nullptr, *AddItemBtn = nullptr, *DelItemBtn = nullptr, *OkBtn = nullptr, *ExitBtn = nullptr;

    void AddItemBtnClick();
    void DelItemBtnClick();
    void ColorBtnClick();
    void CanItemsEdit();

private:
    db::TClientDataSet& FItems;
    db::TClientDataSet& FFields;
    std::unique_ptr<db::TDataSource> FDS;
};

} // namespace ormel::client::refbooks
