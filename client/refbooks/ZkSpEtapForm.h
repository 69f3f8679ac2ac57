#pragma once
// The stage book of the inspection registers (TzkSpEtapFrm): for each register its stages in order, each
// with its results, the conditions that create it and the reminders sent while it is unfinished. It edits
// the reference datasets themselves, filtered by the current register and stage, and saves them together.
#include "client/refbooks/SpDataModule.h"
#include "ui/OrmelForm.h"

#include <memory>
#include <vector>

class QPushButton;
class QTabWidget;

namespace ormel::db {
class TClientDataSet;
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelGrid;
} // namespace ormel::ui

namespace ormel::client::forms {
struct TNode;
}
namespace ormel::client::refbooks {

class TzkSpEtapFrm : public ui::TOrmelForm, public ISpWindow {
public:
    explicit TzkSpEtapFrm(QWidget* AParent = nullptr);
    ~TzkSpEtapFrm() override;

    bool Init();
    void CanEdit();
    void AddEtapBtnClick();
    void DelEtapBtnClick();
    // Moves the current stage one place (ADelta -1 up, 1 down) and numbers the register's stages 1..N.
    void MoveEtap(int ADelta);
    void AddResultBtnClick();
    void DelResultBtnClick();
    void AddReminderBtnClick();
    void DelReminderBtnClick();
    void AddConditBtnClick();
    void DelConditBtnClick();
    // The message of a reminder whose condition became ACondition: a default text follows the condition, a
    // text the user wrote stays.
    static QString ReminderMessage(const QString& AMessage, int ACondition);
    bool Save();
    void CancelChanges();
    bool IsChanged() const;
    // The stage the register filter and the stage filter follow.
    void AfterReestrScroll();
    void AfterEtapScroll();
    void AfterReminderScroll();
    // Pending rows are posted before their level moves: the stages with the register, the stage's rows with the
    // stage, the recipients with the reminder.
    void BeforeReestrScroll();
    void BeforeEtapScroll();
    void BeforeReminderScroll();
    // The users of the reminder's list: the ones ticked in the users panel are added, the current one removed
    // (the last one unticks "Из списка").
    void AddRecipientBtnClick();
    void DelRecipientBtnClick();
    // The users panel's choice: a recipient row for every ticked user; false (with the message) when none is.
    bool AddTickedRecipients();

    bool CanEditMode = false;
    static const QString EtapRCTypeAfterBegDatMsg, EtapRCTypeBeforeEndDatMsg;
    db::TDataSet *SpReestrCDS = nullptr, *SpEtapCDS = nullptr, *SpResultCDS = nullptr, *SpReminderCDS = nullptr,
                 *SpCConditCDS = nullptr, *SpReminderRULCDS = nullptr;
    // The users the panel offers (ID, FullName, Dolg, Otdel, IsSelected).
    std::unique_ptr<db::TDataSet> SpUsersCDS;

    ui::TOrmelGrid *ReestrGrid = nullptr, *EtapGrid = nullptr, *ResultGrid = nullptr, *ReminderGrid = nullptr,
                   *CConditGrid = nullptr, *RecipientGrid = nullptr;
    ui::TOrmelDataEditor *EtapNameEdit = nullptr, *EtapFullNameEdit = nullptr, *EtapWorkNameEdit = nullptr,
                         *TermExecutionEdit = nullptr, *ResultNameEdit = nullptr, *ResultFullNameEdit = nullptr,
                         *ReminderDayEdit = nullptr, *ReminderMessageEdit = nullptr, *RecipientIsExecutorEdit = nullptr,
                         *RecipientIsCuratorEdit = nullptr, *RecipientIsInspectorEdit = nullptr,
                         *RecipientIsUsersListEdit = nullptr;
    ui::TOrmelDBLookupComboBox *CreationModeEdit = nullptr, *ReminderCTEdit = nullptr, *InitiatorEtapEdit = nullptr,
                               *InitiatorResultEdit = nullptr;
    QTabWidget* Pages = nullptr;
    QWidget *ResultTab = nullptr, *CConditTab = nullptr, *ReminderTab = nullptr;
    QPushButton *AddEtapBtn = nullptr, *DelEtapBtn = nullptr, *UpEtapBtn = nullptr, *DownEtapBtn = nullptr,
                *AddResultBtn = nullptr, *DelResultBtn = nullptr, *AddReminderBtn = nullptr, *DelReminderBtn = nullptr,
                *AddConditBtn = nullptr, *DelConditBtn = nullptr, *AddRecipientBtn = nullptr, *DelRecipientBtn = nullptr,
                *SaveBtn = nullptr, *CancelBtn = nullptr, *CloseBtn = nullptr;

    bool SpVisible() const override { return isVisible(); }
    void SpFocus(const QString& AEditor) override;
    db::TDataSet* SpDataSet(const QString& AName) override;

protected:
    bool CloseQuery() override;

private:
    static const forms::TNode& Layout();
    std::vector<db::TDataSet*> Levels() const; // the stages first, the rows of a stage after them
    void PostAll();
    void SetFilter(db::TDataSet* ADataSet, const QString& AFilter);
    void SetUsersListFlag(bool AValue); // "Из списка" of the current reminder
    // -1: the current condition's initiator stage
    void SetInitiatorLists(int AInitiatorEtapID = -1);
    std::unique_ptr<db::TDataSource> FReestrs, FEtaps, FResults, FReminders, FConditions, FRecipients;
    // second cursors over the stages and the results: the initiator lists of a condition
    std::unique_ptr<db::TClientDataSet> FInitiatorEtaps, FInitiatorResults;
    std::unique_ptr<TSpWindowRegistration> FRegistration;
    QString FEtapIndex;
};

} // namespace ormel::client::refbooks
