#pragma once
// The journal of the mass operations' runs (to view, to choose a run for an object filter, or to gather
// a run's objects into the main window's mass-operation list), and the message that shows the objects a
// condition selects, as a notice or as a question.
#include "ui/OrmelForm.h"

#include <memory>

class QLabel;
class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::services {
class IServiceWindow;
}

namespace ormel::client::details {

// The modal results of the message: "Да", "Нет", "Ок".
inline constexpr int kMsgYes = 6, kMsgNo = 7, kMsgOk = 1;

class TMessageDlgWithObjListFrm : public ui::TOrmelForm {
public:
    explicit TMessageDlgWithObjListFrm(QWidget* AParent = nullptr);
    ~TMessageDlgWithObjListFrm() override;
    // The text, the objects of the condition with the captions of the code, register and name columns
    // (empty: the list's own), the question's buttons or the notice's.
    bool Init(QString MsgText, QString WhereSQL, bool IsDialog, QString Col1Caption, QString Col2Caption, QString Col3Caption,
        bool WithAdr);

    QLabel* MessageText = nullptr;
    QWidget *GDFormDisplay = nullptr, *QuestionPanel = nullptr, *NoticePanel = nullptr;
    QPushButton *YesBtn = nullptr, *NoBtn = nullptr, *OkBtn = nullptr;
    std::unique_ptr<services::IServiceWindow> ObjectListFrm;
    db::TDataSet* ObjectList() const; // the embedded list's rows
};

class TProtocolMassOperFrm : public ui::TOrmelForm {
public:
    explicit TProtocolMassOperFrm(QWidget* AParent = nullptr);
    ~TProtocolMassOperFrm() override;
    // The journal positioned on InitID; the choice button in choose mode, the objects' button otherwise.
    bool Init(QString Caption, int Reestr, int InitID, int Operator, QString WhereSQL, QString NewFilterStr, bool ForChoose,
        db::TDataSet* DataSet);
    void ChooseBtnClick();
    // The run's objects into the main window's mass-operation list (after the question whether to empty it
    // when it holds objects); false when there is no list to fill.
    bool AddObjectsToMassOper();
    void PrintBtnClick();

    db::TDataSet* CDS = nullptr;
    QPushButton *CloseBtn = nullptr, *PrintBtn = nullptr, *MassOperBtn = nullptr, *ChooseBtn = nullptr;
    ui::TOrmelDataEditor *UserEdit = nullptr, *DatOperEdit = nullptr, *OperEdit = nullptr, *RepObjEdit = nullptr;
    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* View = nullptr;

private:
    std::unique_ptr<db::TDataSource> FDS;
    bool FColumnsApplied = false;
};

} // namespace ormel::client::details
