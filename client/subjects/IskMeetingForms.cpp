/*
 * Keeps the register of interdepartmental commission meetings and the card of one meeting, with
 * its agenda and its members as two detail lists. The card edits the meeting through CDS and the
 * details through AgendaCDS and MembersCDS, which are opened by the meeting's ID and have their
 * own data sources. A new meeting takes its number from a generator before the record exists, so
 * the number is held in NewNum until a save keeps it or a failed start or a close gives it back.
 * An agenda row may link a subject and an object; a link fills the name or address and locks that
 * text against typing. Button and editor states are recomputed in AfterReInitCanCard after changes
 * of mode or rows.
 */
#include "client/subjects/IskMeetingForms.h"

#include "client/forms/FieldValues.h"
#include "client/forms/ListDecl.h"
#include "client/forms/ReestrListCards.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelPageControl.h"

#include <QCloseEvent>
#include <QMenu>
#include <QPushButton>

namespace ormel::client::subjects {

ORMEL_REGISTER_WINDOW(TIskMeetingSpisFrm, &TIskMeetingSpisFrm::Init);

namespace {

using forms::HasRow;
using forms::IntOf;
using forms::PutValue;
using forms::TextOf;
using namespace forms;
using Self = TIskMeetingCardFrm;

constexpr int kReestr = 31;

// The meetings' register: 31, or the register of the meetings' kind the configuration names instead.
int MeetingReestr()
{
    // The first of the two registers whose query kind is 16 wins. If 31 has another kind or raises
    // an exception and 196 answers 16, the result is 196; if neither fits, 31 is returned so that
    // callers still have a number to work with.
    for (int reestr : {kReestr, 196})
        try {
            if (services::GetReestrQueryNameID(reestr) == 16)
                return reestr;
        } catch (const std::exception&) {
            // a register the configuration does not know
        }
    return kReestr;
}
// Names the generator of the meetings' visible numbers (MNum), apart from "IskMeeting", which the
// constructor sets as the card's Generator. Taking a number and giving it back must use the same
// name, hence one constant.
const char kNumberGenerator[] = "IskMeeting_MNum";

const TListDecl& AgendaGridDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("Заявления заседания межведомственной комиссии"),
        .Columns = {{"FIO", QStringLiteral("ФИО/Организация"), 24}, {"Adr", QStringLiteral("Адрес"), 24},
            {"Subject", QStringLiteral("Содержание заявления"), 30}, {"CourtName", QStringLiteral("Наименование суда"), 18},
            {"Result", QStringLiteral("Решение"), 16}, {"ResultPrim", QStringLiteral("Решение (примечание)"), 20},
            {"Prim", QStringLiteral("Примечание"), 16}}};
    return d;
}

const TListDecl& MembersGridDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("Участники заседания межведомственной комиссии"),
        .Columns = {{"MemberName", QStringLiteral("ФИО"), 30}, {"MemberPost", QStringLiteral("Должность"), 30}}};
    return d;
}

// Editors for the current agenda row. They are declared apart from the card because they belong to
// another dataset: the constructor builds them into AgendaEditPanel over FAgendaDS, while the
// card's own fields work on the meeting. UrFiz_ID and Obj_ID are optional links; FIO and Adr
// beside them hold the text, typed by hand or filled from the link.
const TNode& AgendaEditors()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Row(QStringLiteral("ФИО/Организация"),
                {
                    Field(ORMEL_MEMBER(UrFizIDEdit), "UrFiz_ID"),
                    Field(ORMEL_MEMBER(FIOEdit), "FIO").WithStretch(4),
                    Button(ORMEL_MEMBER(ChooseSubjBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из списка")),
                }),
            Row(QStringLiteral("Адрес объекта"),
                {
                    Field(ORMEL_MEMBER(ObjIDEdit), "Obj_ID"),
                    Field(ORMEL_MEMBER(AdrEdit), "Adr").WithStretch(4),
                    Button(ORMEL_MEMBER(ChooseObjBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из списка")),
                }),
            Field(ORMEL_MEMBER(SubjectEdit), "Subject", QStringLiteral("Содержание заявления")),
            FieldWithButton(QStringLiteral("Наименование суда"), Field(ORMEL_MEMBER(CourtEdit), "CourtName"),
                ChooseButton(ORMEL_MEMBER(CourtBtn))),
            FieldWithButton(QStringLiteral("Решение"),
                Field(ORMEL_MEMBER(ResultEdit), "SpIskAgendaResult_ID").List("SpIskAgendaResultCDS"),
                ChooseButton(ORMEL_MEMBER(ResultBtn))),
            Field(ORMEL_MEMBER(ResultPrimEdit), "ResultPrim", QStringLiteral("Решение (примечание)")),
            Field(ORMEL_MEMBER(AgendaPrimEdit), "Prim", QStringLiteral("Примечание")),
        });
    return n;
}

// Editors for the current member row, built over FMembersDS in the same way. The member is picked
// from the users' book, and the post is shown but not typed.
const TNode& MemberEditors()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Участник"),
                {
                    Field(ORMEL_MEMBER(MemberNameEdit), "AdmUsers_ID_Member").List("rUsersCDS", "FullName").WithStretch(1),
                    Field(ORMEL_MEMBER(MemberPostEdit), "MemberPost").ReadOnly().OfKind(ui::TValueKind::vkText).WithStretch(1),
                }),
        });
    return n;
}

// The server composes the address text. Both ways of setting an agenda object use this function,
// so a typed code and a choice from the list give the same wording.
QString ObjectAddress(int AObjID)
{
    return services::Services().AppServer().Call(QStringLiteral("GetAdrStr"), int32_t(AObjID), int32_t(3), int32_t(0)).AsString();
}

} // namespace

const TCardDecl& TIskMeetingCardFrm::Declaration()
{
    static const TCardDecl d = [] {
        TCardDecl c;
        c.StorageName = QStringLiteral("Карточка_заседания_межведомственной_комиссии");
        c.MinWidth = 820;
        c.MinHeight = 600;
        c.MainTable = QStringLiteral("IskMeeting");
        // MNum is read-only here and on the protocol page, where a second editor shows the same
        // field: the number comes from the generator and is not typed.
        c.MainTab = {
            Group(QStringLiteral("Заседание"), TLayout::Horizontal,
                {
                    Label(QStringLiteral("Код")),
                    Field(ORMEL_MEMBER(KodDBEdit), "ID").ReadOnly(),
                    Label(QStringLiteral("Номер")),
                    Field(ORMEL_MEMBER(MNumDBEdit), "MNum").ReadOnly(),
                    Label(QStringLiteral("Дата")),
                    DateField(ORMEL_MEMBER(MDatDBEdit), "MDat"),
                    Stretch(),
                }),
            DetailRowsGroup(QStringLiteral("Заявления"), ORMEL_MEMBER(AgendaGrid), ORMEL_MEMBER(AgendaEditPanel),
                ORMEL_MEMBER(AddAgendaBtn), QStringLiteral("Добавить заявление"), ORMEL_MEMBER(DelAgendaBtn),
                QStringLiteral("Удалить заявление")),
        };
        c.Pages = {
            Page(ORMEL_MEMBER(ProtocolTab), QStringLiteral("Протокол"),
                {
                    Group(QStringLiteral("Комиссия"), TLayout::Form,
                        {
                            Field(ORMEL_MEMBER(ProtocolMNumDBEdit), "MNum", QStringLiteral("Номер")).ReadOnly(),
                            DateField(ORMEL_MEMBER(ProtocolDatDBEdit), "ProtocolDat", QStringLiteral("Дата")),
                            Row(QStringLiteral("Руководитель"),
                                {
                                    Field(ORMEL_MEMBER(DirDBLEdit), "AdmUsers_ID_Dir")
                                        .List("rUsersCDS", "FullName")
                                        .WithStretch(1),
                                    Field(ORMEL_MEMBER(DirPostDBEdit), "DirPost")
                                        .ReadOnly()
                                        .OfKind(ui::TValueKind::vkText)
                                        .WithStretch(1),
                                }),
                            Row(QStringLiteral("Протокол вел"),
                                {
                                    Field(ORMEL_MEMBER(LeaderDBLEdit), "AdmUsers_ID_Leader")
                                        .List("rUsersCDS", "FullName")
                                        .WithStretch(1),
                                    Field(ORMEL_MEMBER(LeaderPostDBEdit), "LeaderPost")
                                        .ReadOnly()
                                        .OfKind(ui::TValueKind::vkText)
                                        .WithStretch(1),
                                }),
                        }),
                    DetailRowsGroup(QStringLiteral("Участники комиссии"), ORMEL_MEMBER(MembersGrid),
                        ORMEL_MEMBER(MemberEditPanel), ORMEL_MEMBER(AddMemberBtn), QStringLiteral("Добавить участника"),
                        ORMEL_MEMBER(DelMemberBtn), QStringLiteral("Удалить участника")),
                }),
        };
        return c;
    }();
    return d;
}

TIskMeetingCardFrm::TIskMeetingCardFrm(QWidget* AParent)
    : TCardForm(Declaration(), AParent)
    , FAgendaDS(std::make_unique<db::TDataSource>())
    , FMembersDS(std::make_unique<db::TDataSource>())
{
    // The order matters: BuildForm creates the panels, the two Build calls below fill them with
    // the row editors, and only then do the buttons and editors exist to which the handlers are
    // attached. The two data sources have no dataset yet; OpenDetails gives them one.
    BuildForm();
    setObjectName(QStringLiteral("IskMeetingCardFrm"));
    Generator = QStringLiteral("IskMeeting");
    PageControl->setTabText(0, QStringLiteral("Повестки"));
    FAgendaBuilt = forms::Build(*this, AgendaEditors(), AgendaEditPanel, FAgendaDS.get());
    FMemberBuilt = forms::Build(*this, MemberEditors(), MemberEditPanel, FMembersDS.get());
    // The button is the menu's parent, so Qt deletes the menu together with it. The two items call
    // ChooseObject with the register to choose from, 1 or 20, while the button itself passes 0 for
    // "not decided yet".
    ObjKindMenu = new QMenu(ChooseObjBtn);
    ObjKindMenu->addAction(QStringLiteral("Недвижимость"), this, [this] { ChooseObject(1); });
    ObjKindMenu->addAction(QStringLiteral("Земля"), this, [this] { ChooseObject(20); });
    QObject::connect(AddAgendaBtn, &QPushButton::clicked, this, [this] { AddAgendaBtnClick(); });
    QObject::connect(DelAgendaBtn, &QPushButton::clicked, this, [this] { DelAgendaBtnClick(); });
    QObject::connect(AddMemberBtn, &QPushButton::clicked, this, [this] { AddMemberBtnClick(); });
    QObject::connect(DelMemberBtn, &QPushButton::clicked, this, [this] { DelMemberBtnClick(); });
    QObject::connect(ChooseSubjBtn, &QPushButton::clicked, this, [this] { ChooseSubjBtnClick(); });
    QObject::connect(ChooseObjBtn, &QPushButton::clicked, this, [this] { ChooseObject(0); });
    QObject::connect(CourtBtn, &QPushButton::clicked, this, [this] { CourtBtnClick(); });
    QObject::connect(ResultBtn, &QPushButton::clicked, this, [this] { ResultBtnClick(); });
    UrFizIDEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        // An empty code is passed on, not refused: here it means the row has no linked subject,
        // and SetAgendaSubject then accepts it.
        const QString code = AValue.IsEmptyOrNull() ? QString() : AValue.AsString().trimmed();
        if (!SetAgendaSubject(code)) {
            AValid = false;
            AError = QStringLiteral("Для отмены нажмите ESC!");
        }
    };
    ObjIDEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        const QString code = AValue.IsEmptyOrNull() ? QString() : AValue.AsString().trimmed();
        if (!SetAgendaObject(code)) {
            AValid = false;
            AError = QStringLiteral("Для отмены нажмите ESC!");
        }
    };
    try {
        // The decision editor takes its list from this book, so the book is opened beforehand if
        // nobody has done so. A failure must not stop the card from being built, hence the catch.
        db::TDataSet& results = services::RefBookDataSet(QStringLiteral("SpIskAgendaResultCDS"));
        if (!results.Active())
            results.Open();
    } catch (const std::exception&) {
        // no decisions book: the decision is chosen when it comes
    }
}

// Defined here, where db::TDataSource is a complete type, because the unique_ptr members need that
// to delete their objects.
TIskMeetingCardFrm::~TIskMeetingCardFrm() = default;

// Stricter than the card's mode: without a meeting row there is nothing to type into, so edit mode
// on an empty dataset also counts as viewing.
bool TIskMeetingCardFrm::ViewMode() const
{
    return !IsEditMode() || !HasRow(CDS);
}

bool TIskMeetingCardFrm::Init(db::TDataSet* CDS, int Mode, bool ReInit, int InitID)
{
    this->InitID = InitID;
    const int reestr = MeetingReestr();
    CanUserEdit = services::CheckReestrOperRight(CDS, reestr, 2, -1, false, false);
    CanUserPrint = services::CheckReestrOperRight(CDS, reestr, 6, -1, false, false);
    // Moves the dataset to the requested meeting if it stands on another row. InitID 0 means no
    // particular meeting and leaves the position as it is.
    if (CDS && InitID != 0 && CDS->Active() && IntOf(CDS, "ID") != InitID)
        CDS->Locate(QStringLiteral("ID"), Variant(int32_t(InitID)));
    // The right is checked before a number is taken, so a refused user does not use one up. The
    // number has to be ready before InitCard, because InitNewRecord puts it into the new row. A
    // zero from the generator means failure, and no card is opened.
    if (Mode == 3 || Mode == 4) {
        if (!CanUserEdit)
            return false;
        NewNum = services::GetGenValue(QString::fromLatin1(kNumberGenerator), false);
        if (NewNum == 0) {
            services::ShowError(QStringLiteral("Ошибка генерации номера!"));
            return false;
        }
    }
    TCardInit init;
    init.CDS = CDS;
    init.Reestr = reestr;
    // Mode 4 is opened as a plain new meeting, the same as 3: copying is not offered for meetings.
    init.Mode = Mode == 4 ? 3 : Mode;
    init.ReInit = ReInit;
    if (InitCard(init))
        return true;
    // The card did not open, so a number taken above goes back; in the other modes NewNum is
    // normally 0 and the call does nothing.
    GiveBackNumber();
    return false;
}

QString TIskMeetingCardFrm::CardCaption() const
{
    if (!HasRow(CDS))
        return FrmCaption;
    // Number 12 with ID 345 is shown as the form's caption followed by " № 12  [345]". Without a
    // row the caption stands alone.
    return FrmCaption + QStringLiteral(" № ") + TextOf(CDS, "MNum") + QStringLiteral("  [") + TextOf(CDS, "ID")
        + QLatin1Char(']');
}

void TIskMeetingCardFrm::InitNewRecord()
{
    // NewNum was reserved in Init. Today's date is a starting value, since MDat remains open for
    // editing.
    CDS->FieldByName(QStringLiteral("MNum")).SetAsInteger(NewNum);
    CDS->FieldByName(QStringLiteral("MDat")).SetValue(Variant(TDateTime::Today()));
    InitID = IntOf(CDS, "ID");
}

void TIskMeetingCardFrm::AfterInit()
{
    OpenDetails();
}

// Makes the detail datasets on the first call and afterwards only reloads them when the meeting
// changes.
void TIskMeetingCardFrm::OpenDetails()
{
    // Creation and binding happen once per card. Grid and row editors get the same dataset, so
    // moving in the grid moves the editors to that row.
    if (!AgendaCDS) {
        AgendaCDS = CreateDetailDataSet(&services::Services().DataSets().ClientDataSet(QStringLiteral("IskMeetingAgendaCDS")),
            QStringLiteral("Agenda"), this, true, false, true, Mode(), false);
        MembersCDS = CreateDetailDataSet(&services::Services().DataSets().ClientDataSet(QStringLiteral("IskMeetingMembersCDS")),
            QStringLiteral("Members"), this, true, false, true, Mode(), false);
        AgendaGrid->ActiveView()->SetDataSet(AgendaCDS);
        MembersGrid->ActiveView()->SetDataSet(MembersCDS);
        FAgendaDS->SetDataSet(AgendaCDS);
        FMembersDS->SetDataSet(MembersCDS);
    }
    const int id = IntOf(CDS, "ID");
    // DetailKeyID remembers whose rows are loaded. Going from meeting 7 to meeting 9 reopens both
    // lists with 9; a repeated call for 7 keeps the loaded rows, including details not yet saved.
    // The column declarations are applied again after each reload.
    if (!AgendaCDS->Active() || id != DetailKeyID) {
        DetailKeyID = id;
        services::OpenDataSetWithParam(AgendaCDS, Variant(int32_t(id)), QStringLiteral("IskMeeting_ID"), true);
        services::OpenDataSetWithParam(MembersCDS, Variant(int32_t(id)), QStringLiteral("IskMeeting_ID"), true);
        ApplyListDecl(AgendaGridDecl(), *AgendaGrid->ActiveView(), *AgendaCDS);
        ApplyListDecl(MembersGridDecl(), *MembersGrid->ActiveView(), *MembersCDS);
    }
    AfterReInitCanCard(false);
}

void TIskMeetingCardFrm::AfterReInitCanCard(bool)
{
    // Two notions of viewing are used below. The editors follow ViewMode, which also needs a row;
    // the card's own buttons follow the mode alone, so that on an empty register Add stays
    // available while Delete is closed by HasRow.
    const bool view = ViewMode();
    const bool modeView = !IsEditMode();
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(MDatDBEdit), ProtocolDatDBEdit,
             static_cast<ui::TOrmelDataEditor*>(DirDBLEdit), static_cast<ui::TOrmelDataEditor*>(LeaderDBLEdit)})
        e->SetReadOnly(view);
    EditBtn->setEnabled(modeView && CanUserEdit);
    AddBtn->setEnabled(modeView && CanUserEdit);
    AddAsBtn->hide(); // a meeting is not copied
    DelBtn->setEnabled(modeView && CanUserEdit && HasRow(CDS));
    PrintBtn->setEnabled(modeView && CanUserPrint);
    const bool agenda = HasRow(AgendaCDS);
    // Adding a row needs just an editable meeting, whereas deleting and the row editors also need
    // an existing agenda row. The members further down follow the same rule.
    AddAgendaBtn->setEnabled(!view);
    DelAgendaBtn->setEnabled(!view && agenda);
    for (ui::TOrmelDataEditor* e : {UrFizIDEdit, ObjIDEdit, SubjectEdit, CourtEdit,
             static_cast<ui::TOrmelDataEditor*>(ResultEdit), ResultPrimEdit, AgendaPrimEdit})
        e->SetReadOnly(view || !agenda);
    for (QPushButton* b : {ChooseSubjBtn, ChooseObjBtn, CourtBtn, ResultBtn})
        b->setEnabled(!view && agenda);
    const bool members = HasRow(MembersCDS);
    AddMemberBtn->setEnabled(!view);
    DelMemberBtn->setEnabled(!view && members);
    MemberNameEdit->SetReadOnly(view || !members);
    // Comes last because FIO and Adr depend on the links of the current row as well as on the
    // mode.
    CanEditFIOAdrEdit();
}

// A linked row takes its text from the link, so the text is closed to typing. With UrFiz_ID 512
// and Obj_ID 0 the name is read-only and the address can still be typed by hand.
void TIskMeetingCardFrm::CanEditFIOAdrEdit()
{
    const bool closed = ViewMode() || !HasRow(AgendaCDS);
    FIOEdit->SetReadOnly(closed || IntOf(AgendaCDS, "UrFiz_ID") != 0);
    AdrEdit->SetReadOnly(closed || IntOf(AgendaCDS, "Obj_ID") != 0);
}

void TIskMeetingCardFrm::AddAgendaBtnClick()
{
    if (!AddAgendaBtn->isEnabled())
        return;
    // The key is taken before Append, so a generator that returns 0 leaves no unfinished row
    // behind. The row is then tied to the meeting by IskMeeting_ID, the field by which OpenDetails
    // selects the rows.
    const int id = services::GetGenValue(QStringLiteral("IskMeetingAgenda"), true);
    if (id == 0)
        return;
    AgendaCDS->Append();
    AgendaCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    AgendaCDS->FieldByName(QStringLiteral("IskMeeting_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    AfterReInitCanCard(false);
}

void TIskMeetingCardFrm::DelAgendaBtnClick()
{
    if (DelAgendaBtn->isEnabled() && HasRow(AgendaCDS))
        AgendaCDS->Delete();
    // Deleting the last row must also close the row editors and the delete button, so the states
    // are recomputed.
    AfterReInitCanCard(false);
}

void TIskMeetingCardFrm::AddMemberBtnClick()
{
    if (!AddMemberBtn->isEnabled())
        return;
    // As with the agenda: first the key, then the row and its link to the meeting, so a missing
    // key adds nothing.
    const int id = services::GetGenValue(QStringLiteral("IskMeetingMembers"), true);
    if (id == 0)
        return;
    MembersCDS->Append();
    MembersCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    MembersCDS->FieldByName(QStringLiteral("IskMeeting_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
    AfterReInitCanCard(false);
}

void TIskMeetingCardFrm::DelMemberBtnClick()
{
    if (DelMemberBtn->isEnabled() && HasRow(MembersCDS))
        MembersCDS->Delete();
    AfterReInitCanCard(false);
}

// Answers whether the code may stand in the current agenda row, and updates FIO to match. It
// writes the subject's short name, not the full one, and leaves UrFiz_ID to the caller.
bool TIskMeetingCardFrm::SetAgendaSubject(const QString& ACode)
{
    if (!HasRow(AgendaCDS))
        return false;
    // Removing the code removes the name that came with it and opens FIO for typing, for an
    // applicant who is not in the subjects' register.
    if (ACode.isEmpty()) {
        PutValue(AgendaCDS, "FIO", Variant());
        FIOEdit->SetReadOnly(ViewMode());
        return true;
    }
    QString fullName, name, inn;
    services::THourGlass hg;
    const bool found = services::FindUrFizByCode(ACode, fullName, name, inn, true);
    if (found)
        PutValue(AgendaCDS, "FIO", Variant(name));
    // The lock is set from the result of the lookup, not from UrFiz_ID as CanEditFIOAdrEdit does,
    // because during validation the field may still hold the previous code. An unknown code leaves
    // the FIO text untouched.
    FIOEdit->SetReadOnly(found || ViewMode());
    return found;
}

bool TIskMeetingCardFrm::SetAgendaObject(const QString& ACode)
{
    if (!HasRow(AgendaCDS))
        return false;
    // The same rule as for the subject: no object means an empty address that can be typed by
    // hand.
    if (ACode.isEmpty()) {
        PutValue(AgendaCDS, "Adr", Variant());
        AdrEdit->SetReadOnly(ViewMode());
        return true;
    }
    bool number = false;
    const int id = ACode.toInt(&number);
    services::THourGlass hg;
    bool found = false;
    // Text that is not a whole number, "12a" for example, skips the server and ends as not found.
    // For a number the server first names the object's register, which decides whether it is
    // sought among property or among land.
    if (number) {
        const int reestr = services::Services().AppServer().Call(QStringLiteral("GetReestrByObjectID"), int32_t(id)).AsInteger();
        found = services::IsReestrInItemOf(reestr, QStringLiteral("sAppart")) ? services::FindAppartByID(id)
                                                                              : services::FindLandByCode(ACode, true);
    }
    // The address is fetched only for an object that was found, so a rejected code leaves the old
    // address in the row.
    if (found)
        PutValue(AgendaCDS, "Adr", Variant(ObjectAddress(id)));
    AdrEdit->SetReadOnly(found || ViewMode());
    return found;
}

void TIskMeetingCardFrm::ChooseSubjBtnClick()
{
    if (!ChooseSubjBtn->isEnabled() || !HasRow(AgendaCDS))
        return;
    const int current = IntOf(AgendaCDS, "UrFiz_ID");
    // The shared choice record is cleared before the list opens; a leftover choice would otherwise
    // be taken for the user's answer. Cancelling, an ID of 0 or the same subject as before ends
    // the method without touching the row.
    services::SprChoice().Choose = false;
    if (!services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), current, !ViewMode(), {}, {})
        || !services::SprChoice().Choose || services::SprChoice().ID == 0 || services::SprChoice().ID == current)
        return;
    const services::tSprCommonRecord& c = services::SprChoice();
    QString fullName, name, inn;
    services::FindUrFizByCode(QString::number(c.ID), fullName, name, inn, false);
    PutValue(AgendaCDS, "UrFiz_ID", Variant(int32_t(c.ID)));
    PutValue(AgendaCDS, "FIO", Variant(name));
    // Subject and name are now in the row, so FIO becomes read-only.
    CanEditFIOAdrEdit();
}

// AReestr says which kind of object to choose. 0 comes from the button and means: take the kind of
// the object already linked, or ask the user if there is none. The menu answers by calling this
// method again with 1 or 20.
void TIskMeetingCardFrm::ChooseObject(int AReestr)
{
    if (!ChooseObjBtn->isEnabled() || !HasRow(AgendaCDS))
        return;
    const int current = IntOf(AgendaCDS, "Obj_ID");
    int reestr = AReestr;
    if (reestr == 0) {
        // popup returns at once without waiting for a choice, so the method must end here; the
        // chosen menu item starts it anew.
        if (current == 0) {
            // without an object the user says which kind to choose from
            ObjKindMenu->popup(ChooseObjBtn->mapToGlobal(QPoint(0, ChooseObjBtn->height())));
            return;
        }
        reestr = services::Services().AppServer().Call(QStringLiteral("GetReestrByObjectID"), int32_t(current)).AsInteger();
    }
    // Register 1, which the menu passes for property, counts as property even when it is not
    // itself found under sAppart. Any register outside both tests, such as 20 when it is not under
    // sAppart, opens the land list.
    const bool property = services::IsReestrInItemOf(reestr, QStringLiteral("sAppart")) || reestr == 1;
    services::SprChoice().Choose = false;
    const bool choose = !ViewMode();
    if (property)
        services::ShowAppartSpis(services::GetReestrItemByWorkName(QStringLiteral("sAppart")), current, choose, {}, {});
    else
        services::ShowLandSpis(services::GetReestrItemByWorkName(QStringLiteral("sLand")), current, choose, {}, {});
    // The results of the two list calls are not used, so the flag cleared above is the sole sign
    // that something was chosen. Picking the present object again is accepted and refreshes its
    // address.
    if (!services::SprChoice().Choose || services::SprChoice().ID == 0)
        return;
    const int id = services::SprChoice().ID;
    PutValue(AgendaCDS, "Obj_ID", Variant(int32_t(id)));
    PutValue(AgendaCDS, "Adr", Variant(ObjectAddress(id)));
    CanEditFIOAdrEdit();
}

void TIskMeetingCardFrm::CourtBtnClick()
{
    if (!CourtBtn->isEnabled() || !HasRow(AgendaCDS))
        return;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpSudCDS"));
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(
            &book, QStringLiteral("SpSud"), QStringLiteral("Классификатор наименований судов"), true, this, nullptr)
        || !services::SprChoice().Choose)
        return;
    // The agenda row keeps the court's name as text, not its ID, so the chosen ID is turned into
    // the name through the book. A later renaming in the book therefore does not change rows
    // already filled.
    PutValue(AgendaCDS, "CourtName",
        book.Lookup(QStringLiteral("ID"), Variant(int32_t(services::SprChoice().ID)), QStringLiteral("Name")));
    // Focus goes back to the editor, so the user can go on from the court's name, which stays
    // editable text.
    FocusEditor(QStringLiteral("CourtEdit"));
}

void TIskMeetingCardFrm::ResultBtnClick()
{
    if (!ResultBtn->isEnabled() || !HasRow(AgendaCDS))
        return;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpIskAgendaResultCDS"));
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&book, QStringLiteral("SpIskAgendaResult"),
            QStringLiteral("Классификатор решений межведомственной комиссии"), true, this, nullptr)
        || !services::SprChoice().Choose)
        return;
    // Unlike the court, the decision is kept as an ID; the editor shows its text through the
    // SpIskAgendaResultCDS list.
    PutValue(AgendaCDS, "SpIskAgendaResult_ID", Variant(int32_t(services::SprChoice().ID)));
}

// Returns a number that no saved meeting uses. It is called when the card fails to open and when
// an adding card closes, and does nothing if no number is held.
void TIskMeetingCardFrm::GiveBackNumber()
{
    if (NewNum == 0)
        return;
    // the server steps the generator back only while this number is still its last
    try {
        services::Services().AppServer().Call(
            QStringLiteral("DecrementGenValue"), QString::fromLatin1(kNumberGenerator), int32_t(NewNum));
    } catch (const std::exception&) {
        // a number not given back is a gap in the numbering, nothing more
    }
    // Cleared even after a failed call, so the same number is not offered to the server a second
    // time.
    NewNum = 0;
}

bool TIskMeetingCardFrm::Save()
{
    // With nothing changed there is nothing to send, and the result is still success. NewNum is
    // left alone on this path, so a number still held can be returned on closing.
    if (!IsChangeCard())
        return true;
    PostCDS();
    if (!CardSave(*this))
        return false;
    // Cleared only after CardSave succeeds. Earlier, a failed save followed by closing the card
    // would lose the number; without this line, closing could hand back a number already used by a
    // saved meeting.
    NewNum = 0; // the saved meeting keeps its number
    return true;
}

void TIskMeetingCardFrm::SaveBtnClick()
{
    if (!SaveBtn->isEnabled())
        return;
    // The card goes to mode 1 only after a successful save; otherwise it stays open for
    // correction.
    if (Save())
        SwitchMode(1);
}

void TIskMeetingCardFrm::closeEvent(QCloseEvent* e)
{
    // The mode is read before the base class handles the event, so the decision rests on what the
    // card was doing when closing began, whatever the handler does to it.
    const bool adding = Mode() == 3 || Mode() == 4;
    TCardForm::closeEvent(e);
    // An ignored close leaves the card open and its number in use, so the number goes back only
    // when the event is accepted. If the meeting was saved by then, NewNum is 0 and the call has
    // no effect.
    if (e->isAccepted() && adding)
        GiveBackNumber();
}

// ---------------------------------------------------------------------------------------------------------------------

const TReestrListDecl& TIskMeetingSpisFrm::Declaration()
{
    // QueryKind 16 is the same kind MeetingReestr looks for and Init passes to JournalItem.
    static const TReestrListDecl d {.FormName = QStringLiteral("IskMeetingSpisFrm"),
        .Caption = QStringLiteral("Реестр заседаний межведомственных комиссий"),
        .FormStorageName = QStringLiteral("Реестр_заседаний_межвед_комиссий"),
        .QueryKind = 16,
        .Grid = {.StorageName = QStringLiteral("Реестр заседаний межведомственных комиссий"),
            .Columns = {{"ID", QStringLiteral("Код"), 6}, {"MNum", QStringLiteral("Номер"), 8},
                {"MDat", QStringLiteral("Дата"), 10}, {"ProtocolDat", QStringLiteral("Дата протокола"), 10},
                {"DirName", QStringLiteral("Руководитель"), 24}, {"LeaderName", QStringLiteral("Протокол вел"), 24}}},
        .CardClass = QStringLiteral("TIskMeetingCardFrm")};
    return d;
}

TIskMeetingSpisFrm::TIskMeetingSpisFrm(QWidget* AParent)
    : TReestrListForm(Declaration(), AParent)
{
}

bool TIskMeetingSpisFrm::Init(db::TDataSet* CDS)
{
    // Either register, 31 or 196, may carry the journal, matching the two that MeetingReestr
    // tries. Without a menu item the form does not open, and the text given here names what is
    // missing.
    const services::TReestrMenuItem* item = JournalItem(QStringLiteral("sIskMeeting"), {kReestr, 196}, 16,
        QStringLiteral("В дереве реестров нет реестра заседаний межведомственных комиссий (sIskMeeting)!"));
    if (!item)
        return false;
    TReestrListInit init;
    init.CDS = CDS;
    init.Item = item;
    if (!InitList(init))
        return false;
    // a meeting is neither copied, nor a tree of sub-objects, nor an object of mass operations
    for (QPushButton* b : {AddAsBtn, TreeBtn, MassOperBtn})
        if (b)
            b->hide();
    // The right is asked for the menu item found above, not for a fixed register number, so it
    // holds for whichever of the two registers is in use.
    if (AddBtn)
        AddBtn->setEnabled(services::CheckReestrItemOperRight(nullptr, item, 2, -1, false, false));
    return true;
}

void TIskMeetingSpisFrm::OpenCard(int AMode)
{
    ShowJournalCard(*this, AMode, [this, AMode](int ACurrentID) {
        TIskMeetingCardFrm card(this);
        bool ok = false;
        {
            // The hourglass covers only the loading of the card. Its block ends before ShowModal;
            // otherwise the wait cursor would stay for as long as the user works in the window.
            services::THourGlass hg;
            // A new meeting (mode 3) passes 0, so Init does not search for a row; other modes pass
            // the current ID, and Init moves to it if needed.
            ok = card.Init(CDS, AMode, false, AMode == 3 ? 0 : ACurrentID);
        }
        if (ok)
            card.ShowModal();
    });
}

void TIskMeetingCardFrm::PrintBtnClick()
{
    // The agenda and member datasets are handed over under their report names, so the reports work
    // on the rows loaded in this card. The register comes from MeetingReestr, the same source Init
    // uses when it checks the print right.
    PrintCardReports({{QStringLiteral("IskMeetingAgenda"), AgendaCDS}, {QStringLiteral("IskMeetingMembers"), MembersCDS}}, false,
        false, MeetingReestr());
}

} // namespace ormel::client::subjects
