#pragma once
// The company behind a block of shares (T_AppartADPFrm, alias "AppartADP", a page of the object card of
// the shares registers): the issuer, registrar, revisor, auditor and general director, the boards of
// directors and audit commissions with their members, and the board and shareholders' meetings with
// their protocol files. Everything is the object's and is saved with the card.
//
// The boards' and commissions' own lists (TDirCouncilFrm "Совет директоров", TRevComFrm "Ревизионная
// комиссия") are one window over a declaration each.
#include "client/objects/DetailRuleWindow.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <memory>

class QComboBox;
class QCheckBox;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::forms {
class TCardForm;
struct TNode;
} // namespace ormel::client::forms

namespace ormel::client::objects {

class TCurrentDialog;

// A company's governing body and its members: boards of directors or audit commissions.
struct TGoverningBodyDecl {
    const char* CurrentName; // the data module's current-form name of the list window
    QString Caption; // of the list window
    QString Generator; // of the bodies' keys
    const char* Stem; // editor names: Stem + "NameEdit", Stem + "BegDatEdit", Stem + "EndDatEdit"
    const char* StorageName;
};

// The bodies of one object, name and period, edited in a working copy of the shares page's rows;
// shown modally by the shares page.
class TGoverningBodyFrm : public ui::TOrmelForm, public TDetailRuleWindow {
public:
    TGoverningBodyFrm(const TGoverningBodyDecl& ADecl, QWidget* AParent);
    ~TGoverningBodyFrm() override;
    // Over the object's record, its bodies and the card's mode.
    void Init(db::TDataSet* AObjCDS, db::TDataSet* ABodies, int AMode);
    void AddBtnClick();
    void DelBtnClick();
    void OkBtnClick();
    void RefreshControls();
    bool ViewMode() const { return FMode == 1 || FMode == 7; }

    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* GridView = nullptr;
    ui::TOrmelDataEditor *NameEdit = nullptr, *BegDatEdit = nullptr, *EndDatEdit = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *OkBtn = nullptr, *CancelBtn = nullptr;

    void RefreshCommands(const QString&) override { RefreshControls(); }

private:
    const TGoverningBodyDecl& FDecl;
    db::TDataSource* FDS = nullptr;
    std::unique_ptr<TCurrentDialog> FCurrent;
    int FMode = 1;
};

class TDirCouncilFrm : public TGoverningBodyFrm {
public:
    explicit TDirCouncilFrm(QWidget* AParent = nullptr);
    static const TGoverningBodyDecl& Decl();
};

class TRevComFrm : public TGoverningBodyFrm {
public:
    explicit TRevComFrm(QWidget* AParent = nullptr);
    static const TGoverningBodyDecl& Decl();
};

class T_AppartADPFrm : public ui::TOrmelForm, public ui::IOrmelDetailForm, public TDetailRuleWindow {
public:
    explicit T_AppartADPFrm(QWidget* AParent = nullptr);
    ~T_AppartADPFrm() override;

    // Any alias; the card must be an object card.
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // The object's register belongs to the shares item ("sAkcii").
    static bool FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);
    // 1 the board's members, 2 board meetings, 3 general meetings, 4 the commission's members.
    void RestoreGridDefault(int AGrid);
    void RefreshADPControls();
    // The active tab's rows, read again (every time a tab is shown).
    void LoadTab(QWidget* ATab);
    int Mode() const { return FMode; }
    bool ViewMode() const { return FMode == 1 || FMode == 7; }

    void EmitentChooseClick();
    void EmitentCardClick();
    // A subject chosen as the issuer: the debt check first; false keeps the old issuer.
    bool TakeEmitent(int AID, const QString& AName);
    // The selector's board (commission) made the current one; the members follow.
    void SelectDirCouncil(int AID);
    void SelectRevCom(int AID);
    void DirCouncilListClick();
    void RevComListClick();
    void AddDirectorClick();
    void DelDirectorClick();
    void AddRevisorClick();
    void DelRevisorClick();
    void AddDirMeetingClick();
    void DelDirMeetingClick();
    void AddGenMeetingClick();
    void DelGenMeetingClick();
    // The meeting's protocol chosen among the card's files; AGeneral: the shareholders' meeting.
    void ProtocolClick(bool AGeneral);
    void ProtocolUnlinkClick(bool AGeneral);

    forms::TCardForm* Card = nullptr;
    bool CanEditAppartADP = false;
    db::TDataSet *AppartADPCDS = nullptr, *ShareholdGenMeetingCDS = nullptr, *DirCouncilCDS_ = nullptr,
                 *_DirectorsCouncilCDS = nullptr, *RevComCDS = nullptr, *RevisionComCDS = nullptr,
                 *DirCouncilMeetingCDS = nullptr;

    QTabWidget* PageControl = nullptr;
    QWidget *SubjTab = nullptr, *MeetingTab = nullptr;
    ui::TOrmelDataEditor *EmitentEdit = nullptr, *EmitentNameEdit = nullptr;
    QPushButton *EmitentChooseBtn = nullptr, *EmitentCardBtn = nullptr;
    ui::TOrmelDataEditor *RegistNameEdit = nullptr, *RegistAdrEdit = nullptr, *RegistTelEdit = nullptr,
                         *RevisorNameEdit = nullptr, *RevisorTelEdit = nullptr, *AuditorNameEdit = nullptr,
                         *AuditorTelEdit = nullptr, *GenDirNameEdit = nullptr, *GenDirTelEdit = nullptr;
    QComboBox *DirCouncilEdit = nullptr, *RevComEdit = nullptr;
    QPushButton *DirCouncilListBtn = nullptr, *RevComListBtn = nullptr;
    ui::TOrmelGrid *DirectorsGrid = nullptr, *RevisorsGrid = nullptr, *DirMeetingGrid = nullptr, *GenMeetingGrid = nullptr;
    ui::TOrmelDataEditor *DirectorsCouncilFIOEdit = nullptr, *DirectorsCouncilPostEdit = nullptr,
                         *DirectorsCouncilBegDatEdit = nullptr, *DirectorsCouncilEndDatEdit = nullptr;
    ui::TOrmelDataEditor *RevisionComFIOEdit = nullptr, *RevisionComPostEdit = nullptr, *RevisionComBegDatEdit = nullptr,
                         *RevisionComEndDatEdit = nullptr;
    QPushButton *AddDirectorBtn = nullptr, *DelDirectorBtn = nullptr, *AddRevisorBtn = nullptr, *DelRevisorBtn = nullptr;
    ui::TOrmelDataEditor *DirCouncilMeetingDatEdit = nullptr, *DirCouncilMeetingAgendaEdit = nullptr,
                         *DirCouncilMeetingResultEdit = nullptr, *DirCouncilMeetingPrimEdit = nullptr;
    ui::TOrmelDataEditor *ShareholdGenMeetingDatEdit = nullptr, *ShareholdGenMeetingAgendaEdit = nullptr,
                         *ShareholdGenMeetingResultEdit = nullptr, *ShareholdGenMeetingPrimEdit = nullptr;
    QRadioButton *DirMeetingInternallyRB = nullptr, *DirMeetingAbsentiaRB = nullptr, *GenMeetingInternallyRB = nullptr,
                 *GenMeetingAbsentiaRB = nullptr;
    QCheckBox* GenMeetingExtraordinaryCB = nullptr;
    QPushButton *AddDirMeetingBtn = nullptr, *DelDirMeetingBtn = nullptr, *AddGenMeetingBtn = nullptr,
                *DelGenMeetingBtn = nullptr;
    QToolButton *DirMeetingProtocolBtn = nullptr, *GenMeetingProtocolBtn = nullptr;
    QAction *DirMeetingUnlinkItem = nullptr, *GenMeetingUnlinkItem = nullptr;

    void RefreshCommands(const QString&) override { RefreshADPControls(); }
    db::TDataSet* DataSet(const QString& AName) override;

private:
    static const forms::TNode& Declaration();
    void Build();
    void FillSelector(QComboBox* ASelector, db::TDataSet* ABodies);
    void AddMember(db::TDataSet* ABodies, db::TDataSet* AMembers, const char* AGenerator, const char* AMasterField,
        const QString& ANoBody, ui::TOrmelDataEditor* AFocus);
    void AddMeeting(db::TDataSet* AMeetings, const char* AGenerator, ui::TOrmelDataEditor* AFocus);
    bool ShowBodies(TGoverningBodyFrm& AWindow, db::TDataSet* ABodies, db::TDataSet* AMembers);
    void ShowInternally(db::TDataSet* AMeetings, QRadioButton* AYes, QRadioButton* ANo);

    std::unique_ptr<db::TDataSource> FADPDS, FDirectorsDS, FRevisorsDS, FDirMeetingDS, FGenMeetingDS, FDirCouncilDS, FRevComDS;
    int FMode = 0;
    bool FSubjTabLoaded = false, FMeetingTabLoaded = false, FFilling = false;
};

} // namespace ormel::client::objects
