#pragma once
// The meetings of the interdepartmental commission: their register and the card of one meeting with the
// applications on its agenda (applicant, object, content, court, decision) and its protocol (date, chairman,
// secretary, members).
#include "client/forms/CardForm.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ReestrListForm.h"

#include <memory>

class QMenu;

namespace ormel::db {
class TDataSource;
}

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDBMemo;
class TOrmelGrid;
} // namespace ormel::ui

namespace ormel::client::subjects {

class TIskMeetingCardFrm : public forms::TCardForm {
public:
    explicit TIskMeetingCardFrm(QWidget* AParent = nullptr);
    ~TIskMeetingCardFrm() override;
    static const forms::TCardDecl& Declaration();

    // The card on the meeting InitID of the register's dataset (a new meeting in mode 3, with its number).
    bool Init(db::TDataSet* CDS, int Mode, bool ReInit, int InitID);
    bool Save();
    void SaveBtnClick() override;
    void PrintBtnClick() override;
    // The applicant's name and the address are typed only where no subject or object is linked.
    void CanEditFIOAdrEdit();

    void AddAgendaBtnClick();
    void DelAgendaBtnClick();
    void AddMemberBtnClick();
    void DelMemberBtnClick();
    // A subject's or an object's code typed into the application; False for one that is not found.
    bool SetAgendaSubject(const QString& ACode);
    bool SetAgendaObject(const QString& ACode);
    void ChooseSubjBtnClick();
    // AReestr: 1 property objects, 20 land plots; 0 the linked object's own register.
    void ChooseObject(int AReestr);
    void CourtBtnClick();
    void ResultBtnClick();

    db::TDataSet *AgendaCDS = nullptr, *MembersCDS = nullptr;
    int InitID = 0, DetailKeyID = 0, NewNum = 0;
    bool CanUserEdit = false, CanUserPrint = false;
    QString FrmCaption = QStringLiteral("Карточка заседания межведомственной комиссии");

    ui::TOrmelDataEditor *KodDBEdit = nullptr, *MNumDBEdit = nullptr, *MDatDBEdit = nullptr, *ProtocolMNumDBEdit = nullptr,
                         *ProtocolDatDBEdit = nullptr, *DirPostDBEdit = nullptr, *LeaderPostDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox *DirDBLEdit = nullptr, *LeaderDBLEdit = nullptr;
    QWidget *ProtocolTab = nullptr, *AgendaEditPanel = nullptr, *MemberEditPanel = nullptr;
    ui::TOrmelGrid *AgendaGrid = nullptr, *MembersGrid = nullptr;
    QPushButton *AddAgendaBtn = nullptr, *DelAgendaBtn = nullptr, *AddMemberBtn = nullptr, *DelMemberBtn = nullptr;
    // The editors of the current application and member.
    ui::TOrmelDataEditor *UrFizIDEdit = nullptr, *FIOEdit = nullptr, *ObjIDEdit = nullptr, *AdrEdit = nullptr,
                         *SubjectEdit = nullptr, *CourtEdit = nullptr, *ResultPrimEdit = nullptr, *AgendaPrimEdit = nullptr,
                         *MemberPostEdit = nullptr;
    ui::TOrmelDBLookupComboBox *ResultEdit = nullptr, *MemberNameEdit = nullptr;
    QPushButton *ChooseSubjBtn = nullptr, *ChooseObjBtn = nullptr, *CourtBtn = nullptr, *ResultBtn = nullptr;
    QMenu* ObjKindMenu = nullptr;

protected:
    QString CardCaption() const override;
    void InitNewRecord() override;
    void AfterInit() override;
    void AfterReInitCanCard(bool AFullReInit) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void OpenDetails();
    void GiveBackNumber();
    bool ViewMode() const;
    std::unique_ptr<db::TDataSource> FAgendaDS, FMembersDS;
    forms::TBuiltForm FAgendaBuilt, FMemberBuilt;
};

class TIskMeetingSpisFrm : public forms::TReestrListForm {
public:
    explicit TIskMeetingSpisFrm(QWidget* AParent = nullptr);
    static const forms::TReestrListDecl& Declaration();
    bool Init(db::TDataSet* CDS);
    void OpenCard(int AMode) override;
};

} // namespace ormel::client::subjects
