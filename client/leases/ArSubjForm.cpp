// The contract subjects form of the lease card (T_ArSubjFrm): its rows, the subject chosen or typed by code,
// its type, representative and document, its share of the area, and what the contract row mirrors of the
// main subject.
#include "client/leases/ArDetailForms.h"

#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArDetailFormHelpers.h"
#include "client/leases/CalcAPForm.h"
#include "client/leases/DataSetStates.h"
#include "client/leases/LArCardForm.h"
#include "client/leases/_ArObjDoljaForm.h"
#include "client/services/checks/RowRules.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/ReestrPages.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace ormel::client::leases {

namespace {

using forms::IntOf;
using forms::TextOf;

using namespace forms;
using namespace ardetail;

} // namespace

// Builds the form in an order the later steps rely on: the layout creates the editors, the
// document panel joins the same edit panel, the validators are hung on the finished editors, and
// only then is the panel's height measured. The sub-lease group and the operation buttons come
// next, and Loaded closes the set-up. The base class gets a different setting name for a land
// contract, and FLand keeps that choice for the methods below.
T_ArSubjFrm::T_ArSubjFrm(QWidget* AParent, bool ALand)
    : TArDetailForm(
        AParent, "_ArSubjFrm", QStringLiteral("Субъекты договора"), "ArSubj", ALand ? "Tek_LArSubjFrm" : "Tek_ArSubjFrm")
    , FLand(ALand)
{
    using Self = T_ArSubjFrm;
    // an exchange's parties have no type, dates or document, only their shares
    static const TNode layout = Panel(TLayout::Horizontal,
        {
            Field(ORMEL_MEMBER(SubjIDDBEdit), "Subj_ID", QStringLiteral("Код субъекта")),
            Button(ORMEL_MEMBER(OpenSubjCardBtn), QStringLiteral("Открыть карточку")),
            // a tenant's testator marks take a line of their own under the dates, which keep their room
            Panel(ORMEL_MEMBER(TypePanel), TLayout::Vertical,
                {
                    Panel(TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(SubjTypeDBEdit), "SpSubjType_ID", QStringLiteral("Тип")).List("SpSubjTypeCDS"),
                            ChooseButton(ORMEL_MEMBER(SubjTypeSprBtn)),
                            DateField(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("Начало")),
                            DateField(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("Окончание")),
                        }),
                    Panel(ORMEL_MEMBER(TestatorPanel), TLayout::Horizontal,
                        {
                            Field(ORMEL_MEMBER(IsTestatorDBCheckBox), "IsTestator", QStringLiteral("Наследодатель"))
                                .OfKind(ui::TValueKind::vkFlag),
                            Field(ORMEL_MEMBER(IsAssignDatAsEndDatDBCheckBox), "IsAssignDatAsEndDat",
                                QStringLiteral("Рассчитывать % после даты переуступки"))
                                .OfKind(ui::TValueKind::vkFlag),
                            Stretch(),
                        }),
                }),
            Panel(ORMEL_MEMBER(DoljaPanel), TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(DoljaUpDBEdit), "Dolja_Up", QStringLiteral("Доля")),
                    Field(ORMEL_MEMBER(DoljaDownDBEdit), "Dolja_Down", QStringLiteral("/")),
                }),
        });
    auto* l = new QVBoxLayout(EditPanel);
    l->setContentsMargins(0, 0, 0, 0);
    // Build fills the member pointers named in the layout, so nothing before this call may touch
    // an editor such as SubjIDDBEdit or a panel such as DoljaPanel.
    Build(*this, layout, EditPanel, DS);
    // a narrow card does not squeeze a date below its whole "дд.мм.гггг"
    for (ui::TOrmelDataEditor* date : {BegDatDBEdit, EndDatDBEdit})
        if (auto* line = qobject_cast<QLineEdit*>(date->InnerWidget())) {
            const QMargins text = line->textMargins();
            const int frame = 2 * line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line);
            const QFontMetrics fm = line->fontMetrics();
            const int widest = std::max(
                fm.horizontalAdvance(QStringLiteral("00.00.0000")), fm.horizontalAdvance(QStringLiteral("дд.мм.гггг")));
            // The width covers the wider of a filled date and the empty mask, plus margins, both
            // frame sides and two average characters of slack. With a text of 70 pixels, margins
            // of 2 and 2, a frame of 1 per side and characters of 7, the minimum is 70 + 4 + 2 +
            // 14 = 90.
            line->setMinimumWidth(widest + text.left() + text.right() + frame + 2 * fm.averageCharWidth());
        }
    // Deleting the panel destroys the share editors inside it, so all three pointers are cleared
    // together. Code that uses them must therefore allow for null on a land contract; on other
    // contracts the panel is only hidden until ReInitCanCard decides.
    if (ALand) {
        // a land contract's parties keep no shares
        delete DoljaPanel;
        DoljaPanel = nullptr;
        DoljaUpDBEdit = DoljaDownDBEdit = nullptr;
    } else
        DoljaPanel->hide();
    AddBtn->setText(QStringLiteral("Добавить субъект"));
    ChooseSubjBtn = new QPushButton(QStringLiteral("Выбрать из списка"), BtnPanel);
    ChooseSubjBtn->setObjectName(QStringLiteral("ChooseSubjBtn"));
    // Inserting at the index of AddBtn puts the choice button directly in front of it.
    if (auto* bl = qobject_cast<QBoxLayout*>(BtnPanel->layout()))
        bl->insertWidget(bl->indexOf(AddBtn), ChooseSubjBtn);
    QObject::connect(ChooseSubjBtn, &QPushButton::clicked, this, [this] { ChooseSubjClick(); });
    // Drops any connection of these two buttons to this form made before, so that one click does
    // not run both a general handler and the subject-specific one connected below.
    AddBtn->disconnect(this);
    DelBtn->disconnect(this);
    // pressed by the user, a new party is chosen from the subjects register at once
    QObject::connect(AddBtn, &QPushButton::clicked, this, [this] {
        // The register opens only when the row was really added, still has no subject and the code
        // editor accepts input. A refused addition, or a row that already carries a subject, ends
        // without a second window.
        if (AddSubjRow() && IntOf(CDS_, "Subj_ID") == 0 && SubjIDDBEdit && !SubjIDDBEdit->ReadOnly() && SubjIDDBEdit->isEnabled())
            ChooseSubjClick();
    });
    QObject::connect(DelBtn, &QPushButton::clicked, this, [this] { DelSubjRow(); });
    // the basis document of the current subject, chosen among the card's documents
    DocPanel = new QWidget(EditPanel);
    QWidget* docs = DocPanel;
    docs->setObjectName(QStringLiteral("DocPanel"));
    auto* dl = new QHBoxLayout(docs);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(new QLabel(QStringLiteral("Документ-основание"), docs));
    NDocDBEdit = new ui::TOrmelDataEditor(docs, ui::TValueKind::vkText);
    NDocDBEdit->setObjectName(QStringLiteral("NDocDBEdit"));
    DDocDBEdit = new ui::TOrmelDataEditor(docs, ui::TValueKind::vkDate);
    DDocDBEdit->setObjectName(QStringLiteral("DDocDBEdit"));
    // Both editors read from the subject row, where the document's number and date are kept beside
    // Docs_ID; the number takes the spare width and the date keeps its own.
    for (auto [editor, field] : {std::pair {NDocDBEdit, "NDoc"}, std::pair {DDocDBEdit, "DDoc"}}) {
        editor->SetDataSource(DS);
        editor->SetDataField(QString::fromLatin1(field));
        editor->SetReadOnly(true);
        dl->addWidget(editor, editor == NDocDBEdit ? 1 : 0);
    }
    DocChooseBtn = AddButton(dl, docs, "DocChooseBtn", QStringLiteral("..."));
    DocClearBtn = AddButton(dl, docs, "DocClearBtn", QStringLiteral("X"));
    EditPanel->layout()->addWidget(docs);
    QObject::connect(DocChooseBtn, &QPushButton::clicked, this, [this] { ChooseDocClick(); });
    QObject::connect(DocClearBtn, &QPushButton::clicked, this, [this] { ClearDocClick(); });
    // The entered code is judged before it is accepted. SubjCodeEntered also writes the name and
    // taxpayer number found for it, so an accepted code and the fields derived from it change
    // together.
    SubjIDDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (!SubjCodeEntered(AValue, AError))
            AValid = false;
    };
    // An emptied type passes without any check and leaves the testator marks as they are. A given
    // type must first be allowed; only then does SubjTypeTaken adjust the row.
    SubjTypeDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (AValue.IsEmptyOrNull())
            return;
        if (!SubjTypeAllowed(AValue.AsInteger())) {
            AError.clear(); // the check showed why
            AValid = false;
            return;
        }
        SubjTypeTaken(AValue.AsInteger());
    };
    // while down, the types the contract's register may give
    SubjTypeDBEdit->SetPopupHooks([this] { services::NarrowLookup(SubjTypeDBEdit, CDS, CardFrm ? CardFrm->Reestr() : 0); },
        [this] { services::WidenLookup(SubjTypeDBEdit); });
    QObject::connect(SubjTypeSprBtn, &QPushButton::clicked, this, [this] { SubjTypeSprBtnClick(); });
    QObject::connect(OpenSubjCardBtn, &QPushButton::clicked, this, [this] {
        if (const int subject = IntOf(CDS_, "Subj_ID"); subject != 0)
            services::ShowObjectCard(subject, 0, 1);
    });
    // Measured after the document panel has been added, so that the remembered height includes it.
    EditPanelHeight = EditPanel->sizeHint().height();
    MakeSubArGroup(ALand);
    MakeOperations();
    Loaded();
}

// Adds the buttons for representatives, change of the right holder and further operations to the
// button row. Their state is not set here: RefreshOperations does that on every refresh and again
// each time the menu is about to open.
void T_ArSubjFrm::MakeOperations()
{
    auto* bl = static_cast<QHBoxLayout*>(BtnPanel->layout());
    RepresentativeBtn = AddButton(bl, BtnPanel, "RepresentativeBtn", QStringLiteral("Представители"));
    ChangeRightSubjBtn = AddButton(bl, BtnPanel, "ChangeRightSubjBtn", QStringLiteral("Смена субъекта права"));
    OperBtn = AddButton(bl, BtnPanel, "OperBtn", QStringLiteral("Операции"));
    auto* menu = new QMenu(OperBtn);
    menu->setObjectName(QStringLiteral("OperMenu"));
    MoveTestatorFinInfoItem = menu->addAction(QStringLiteral("Перенести финансовую информацию на наследополучателя"));
    MoveTestatorFinInfoItem->setObjectName(QStringLiteral("MoveTestatorFinInfoItem"));
    OperBtn->setMenu(menu);
    // the testator mark may have changed since the row was shown
    QObject::connect(menu, &QMenu::aboutToShow, this, [this] { RefreshOperations(HasRows(CDS_)); });
    QObject::connect(RepresentativeBtn, &QPushButton::clicked, this, [this] { RepresentativeBtnClick(); });
    QObject::connect(ChangeRightSubjBtn, &QPushButton::clicked, this, [this] {
        // The card runs the reassignment. The refresh after it happens whether or not anything was
        // changed, because the rows and the rights to act on them may look different afterwards.
        if (CardFrm && ChangeRightSubjBtn->isEnabled())
            CardFrm->AssignmentRightsWizardItemClick();
        RefreshControls();
    });
    QObject::connect(MoveTestatorFinInfoItem, &QAction::triggered, this, [this] { MoveTestatorFinInfoItemClick(); });
}

// ARow tells whether a subject row is current. Representatives can be opened with any row, even in
// a viewing mode, while the other two operations also depend on the card's mode and on rights read
// once in AfterOpen.
void T_ArSubjFrm::RefreshOperations(bool ARow)
{
    RepresentativeBtn->setEnabled(ARow);
    CheckRepresentative();
    ChangeRightSubjBtn->setVisible(CardFrm && CardFrm->ReassignRightsOffered());
    // the row is editable where its type is
    const bool edit = (Mode() == 2 || Mode() == 3 || Mode() == 4) && ARow && !SubjTypeDBEdit->ReadOnly();
    // The row must be editable and the reassignment right present. The type editor's read-only
    // state serves as the sign of an editable row, so it has to be up to date before this runs;
    // RefreshControls calls the base class first for that reason.
    ChangeRightSubjBtn->setEnabled(edit && FMayReassign);
    // Without a card the mode counts as 1, which switches the transfer off below. With a card, the
    // transfer needs a mode other than 1 and 7, a row marked as testator, a chosen subject and the
    // right to edit accruals, all at once.
    const int cardMode = CardFrm ? CardFrm->Mode() : 1;
    MoveTestatorFinInfoItem->setEnabled(cardMode != 1 && cardMode != 7 && ARow
        && forms::TextOf(CDS_, "IsTestator") == QLatin1String("Y") && IntOf(CDS_, "Subj_ID") != 0 && FMayEditAccruals);
}

// Shows by a bold caption that the current subject has representatives. It has to run again after
// the representatives window closes, since the mark in the row may have changed there.
void T_ArSubjFrm::CheckRepresentative()
{
    QFont f = RepresentativeBtn->font();
    f.setBold(HasRows(CDS_) && forms::TextOf(CDS_, "RepresentativeExists") == QLatin1String("Y"));
    RepresentativeBtn->setFont(f);
}

// Opens the representatives of the current subject. Any edit in progress is posted first, in the
// subject row and then in the representatives, before the representatives are opened for the row's
// ID.
void T_ArSubjFrm::RepresentativeBtnClick()
{
    if (!CardFrm || !HasRows(CDS_))
        return;
    // the representatives hang on the subject row's key
    PostIfEditing(CDS_);
    PostIfEditing(_RepresentativeCDS);
    // The rows are selected by Key_ID equal to the subject row's ID, not by its Subj_ID: the same
    // subject entered in two rows has two separate sets of representatives. If the rows cannot be
    // provided, the window is not shown.
    if (!KeyedRows(_RepresentativeCDS, FLand ? "_LRepresentativeCDS" : "_RepresentativeCDS", "Representative", "Key_ID",
            IntOf(CDS_, "ID"), Mode()))
        return;
    // The documents page is requested before its data set is asked for in the next call, because
    // the window receives that data set as an argument.
    CardFrm->CreateDocTab(false);
    services::ShowRepresentatives(CDS_, _RepresentativeCDS, CardFrm->DetailDataSet(QStringLiteral("Docs")), Mode());
    CheckRepresentative();
}

// The menu item's enabled state carries all the conditions computed in RefreshOperations, so it is
// tested here again for callers other than the menu. A pending edit is posted before the service
// works on the card.
void T_ArSubjFrm::MoveTestatorFinInfoItemClick()
{
    if (!CardFrm || !MoveTestatorFinInfoItem->isEnabled())
        return;
    PostIfEditing(CDS_);
    services::MoveTestatorFinInfo(&CardFrm->AsLeaseCard());
    RefreshControls();
}

// Extends the base refresh, which must come first: the lines after it override or depend on what
// it sets. The sub-lease controls are refreshed last through _CanEdit, because they depend on the
// current subject row.
void T_ArSubjFrm::RefreshControls()
{
    TArDetailForm::RefreshControls();
    const bool edit = Mode() == 2 || Mode() == 3 || Mode() == 4;
    const bool row = CDS_ && CDS_->Active() && !CDS_->IsEmpty();
    const bool doc = row && IntOf(CDS_, "Docs_ID") != 0;
    // the document's number and date are shown, never typed
    NDocDBEdit->SetReadOnly(true);
    DDocDBEdit->SetReadOnly(true);
    // A row is enough here, whatever the mode: ChooseSubjClick opens the register for viewing too
    // and takes a choice only when editing is allowed.
    ChooseSubjBtn->setEnabled(row);
    OpenSubjCardBtn->setEnabled(row && IntOf(CDS_, "Subj_ID") != 0);
    SubjTypeSprBtn->setEnabled(edit && row && OwnRow());
    RefreshTestatorBoxes();
    DocClearBtn->setEnabled(edit && doc && OwnRow());
    // A row that already has a document keeps the button in any mode, so that the document can be
    // looked at. Without a document the button is useful only for choosing one, which needs an
    // editing mode and an own row.
    DocChooseBtn->setEnabled(row && (doc || (edit && OwnRow())));
    RefreshOperations(row);
    _CanEdit();
}

// Returns true only when a different subject was written to the row. Cancelling, choosing the same
// subject again, viewing without the right to edit, or failing a check all return false and leave
// Subj_ID, name and taxpayer number unwritten by this method.
bool T_ArSubjFrm::ChooseSubjClick()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return false;
    const bool edit = (Mode() == 2 || Mode() == 3 || Mode() == 4) && OwnRow();
    const int old = IntOf(CDS_, "Subj_ID");
    const int kind = IntOf(CDS, "SpArDogType_ID");
    // The starting register depends on both the contract type and whether a subject is already
    // present. A type 131 contract with no subject opens rSpFiz; the same contract with subject
    // 500 opens sUrFiz, as does any type other than 131 and 161.
    const QString item = old == 0 && (kind == 131 || kind == 161) ? QStringLiteral("rSpFiz") : QStringLiteral("sUrFiz");
    // The choice record is shared between windows. Without this reset, a choice left from an
    // earlier window could be taken for a new one when the user closes this window without
    // choosing.
    services::SprChoice().Choose = false;
    if (!services::ShowUrFizSpis(services::GetReestrItemByWorkName(item), old, edit, {}, {}) || !edit
        || !services::SprChoice().Choose || services::SprChoice().ID == 0 || services::SprChoice().ID == old)
        return false;
    // A copy is taken because the record is shared: whatever the checks below do with it, the
    // subject written is the one the user chose here.
    const services::tSprCommonRecord choice = services::SprChoice();
    const int state = IntOf(CDS, "SpState_ID");
    // the accruals check posts the row it looks at: a new row, still without its subject, is not held to the
    // row's rules meanwhile
    const bool was = FIsEvent;
    FIsEvent = false;
    // a subject in debt is warned about and not taken
    if (!services::CheckDogSubjInNachPlat(old, choice.ID, CDS_, false)
        || !services::CanChooseUrFizForGPrivat(CDS, choice.ID, state != 2 && state != 21)
        || services::CheckSubjDolg(choice.ID, false, QStringLiteral("Операция назначения/смены субъекта договора невозможна!"))) {
        // The earlier value is put back, not simply true, because this method may be called while
        // events are already switched off by a caller.
        FIsEvent = was;
        return false;
    }
    // The row is put into editing again because the accruals check may have posted it. The fields
    // are then written with events still off, and the short name stands in where the choice
    // carries no full name.
    EditRow(CDS_);
    Put(CDS_, "Subj_ID", Variant(int32_t(choice.ID)));
    Put(CDS_, "ArName", choice.FullName.IsEmptyOrNull() ? choice.Name : choice.FullName);
    Put(CDS_, "INN", choice.INN);
    Put(CDS_, "IsSMBusiness", choice.IsSMBusiness);
    FIsEvent = was;
    RefreshControls();
    return true;
}

// Checks a typed subject code and fills the fields derived from it. False refuses the input;
// AError is then either the text to show or empty when a check has already shown its own message.
// The code itself is not written on acceptance, only the name, taxpayer number and, outside land
// contracts, the small-business mark.
bool T_ArSubjFrm::SubjCodeEntered(Variant& ACode, QString& AError)
{
    // the accruals check posts the row, which takes the editor's value in: that value is the one checked here
    if (!HasRows(CDS_) || FSubjCodeChecking)
        return true;
    // the checks below show their own messages: the refusal adds none
    AError.clear();
    // Spaces around the code are dropped, so an input of blanks alone is treated like an empty one
    // and refused with the message below.
    const QString code = ACode.IsEmptyOrNull() ? QString() : ACode.AsString().trimmed();
    if (code.isEmpty()) {
        AError = QStringLiteral("Субъект договора обязательно должен быть указан!!!");
        return false;
    }
    // The subject before the change is needed twice: to tell whether the code is new, and to
    // restore the row if the new code is refused.
    const int old = IntOf(CDS_, "Subj_ID");
    QString fullName, name, inn, smb;
    int vidSob = 0;
    if (!services::FindUrFizByCodeEx(code, fullName, name, inn, smb, vidSob, true))
        return false;
    const int subject = code.toInt();
    // Entering the same code again skips the checks on changing the subject but still goes on to
    // refresh the name and taxpayer number from the register.
    if (subject != old) {
        const bool was = FIsEvent;
        FIsEvent = false; // the accruals check posts the row it looks at
        FSubjCodeChecking = true;
        bool allowed = false;
        {
            // The guard restores both flags even if a check throws. A FSubjCodeChecking left true
            // would make every later code pass unchecked through the early return above.
            const auto restore = qScopeGuard([&] {
                FSubjCodeChecking = false;
                FIsEvent = was;
            });
            // The checks stop at the first refusal, so the user sees no messages from the later
            // ones. The accruals check stands last because it may post the row, which should not
            // happen for a code already refused for another reason. A land contract skips the
            // middle check.
            allowed = !services::CheckSubjDolg(
                          subject, FLand, QStringLiteral("Операция назначения/смены субъекта договора невозможна!"))
                && (FLand || services::CanChooseUrFizForGPrivat(CDS, subject, false))
                && services::CheckDogSubjInNachPlat(old, subject, CDS_, false);
        }
        // A refused code may already be in the row at this point. With old subject 500 and refused
        // code 700 posted by the check, Subj_ID is set back to 500; with no subject before, it
        // becomes null and not zero.
        if (!allowed) {
            // the post inside the check may have taken the refused code: the row keeps its subject
            if (IntOf(CDS_, "Subj_ID") != old) {
                EditRow(CDS_);
                Put(CDS_, "Subj_ID", old == 0 ? Variant::Null() : Variant(int32_t(old)));
            }
            return false;
        }
    }
    // Reached for an accepted new code and for an unchanged one. Editing is started again because
    // the check may have posted the row.
    EditRow(CDS_);
    Put(CDS_, "ArName", fullName.isEmpty() ? Variant(name) : Variant(fullName));
    Put(CDS_, "INN", Variant(inn));
    if (!FLand)
        Put(CDS_, "IsSMBusiness", smb.isEmpty() ? Variant::Null() : Variant(smb));
    return true;
}

// Decides whether the row may take this type. The tenant change check applies to every contract;
// the user's right to the particular type is asked only for a land contract opened from a card.
// Mode 4 is checked as mode 3.
bool T_ArSubjFrm::SubjTypeAllowed(int AType)
{
    if (!services::CheckTenantChangeAllowed(AType))
        return false;
    if (!FLand || !CardFrm)
        return true;
    bool perRecord = false;
    return services::CheckUserRights(CDS, CardFrm->Reestr(), Mode() == 4 ? 3 : Mode(), QStringLiteral("ArSubj"), AType, false,
        perRecord, true, 0, nullptr, QStringLiteral("SpSubjType"));
}

// Applies what follows from an accepted type. The type is passed on as an argument because, when
// called from the editor's validation, the row need not hold the new value yet.
void T_ArSubjFrm::SubjTypeTaken(int AType)
{
    EditRow(CDS_);
    services::SetArSubjTestatorFlags(CDS_, AType);
    RefreshTestatorBoxes(AType);
    _CanEdit();
}

// Choosing from the reference book goes through the same two steps as typing in the editor:
// SubjTypeAllowed before the value is written, SubjTypeTaken after it. A refused type leaves the
// row untouched.
bool T_ArSubjFrm::SubjTypeSprBtnClick()
{
    if (!HasRows(CDS_) || !SubjTypeSprBtn->isEnabled())
        return false;
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&services::RefBookDataSet(QStringLiteral("SpSubjTypeCDS")), QStringLiteral("SpSubjType"),
            FLand ? QStringLiteral("Классификатор типов субъектов договора")
                  : QStringLiteral("Справочник типов субъектов договора"),
            true, this, nullptr)
        || !services::SprChoice().Choose || services::SprChoice().ID == 0)
        return false;
    const int type = services::SprChoice().ID;
    if (!SubjTypeAllowed(type))
        return false;
    EditRow(CDS_);
    CDS_->FieldByName(QStringLiteral("SpSubjType_ID")).SetAsInteger(type);
    SubjTypeTaken(type);
    return true;
}

// Shows the testator marks only for types they apply to. A nonzero AType overrides the row's type;
// zero means the type is read from the row, and without a row it stays 0.
void T_ArSubjFrm::RefreshTestatorBoxes(int AType)
{
    const int type = AType != 0 ? AType : HasRows(CDS_) ? IntOf(CDS_, "SpSubjType_ID") : 0;
    // The identifier may be missing, so it must be positive before it is compared. Otherwise a row
    // without a type, read as 0, would match a missing identifier of 0 and the panel would appear.
    const int liquidated = services::LiquidatedSubjTypeID();
    const bool shown = type == 10 || (liquidated > 0 && type == liquidated);
    TestatorPanel->setVisible(shown);
    // the marks are written where the row's type is
    const bool edit = (Mode() == 2 || Mode() == 3 || Mode() == 4) && HasRows(CDS_) && !SubjTypeDBEdit->ReadOnly();
    // a liquidated subject is a testator by its type
    IsTestatorDBCheckBox->SetReadOnly(!edit || (liquidated > 0 && type == liquidated));
    IsAssignDatAsEndDatDBCheckBox->SetReadOnly(!edit);
}

// Opens the document choice among the card's documents for the current subject. The documents page
// is requested first, because its data set is handed over as the list to choose from.
void T_ArSubjFrm::ChooseDocClick()
{
    if (!CardFrm || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    CardFrm->CreateDocTab(false);
    services::TChooseDocument args;
    // A row that is not the user's own is opened in mode 1 whatever the form's mode, and Choose
    // then becomes false. With the form in mode 2 and a foreign row, the linked document can be
    // viewed but not replaced.
    args.EditMode = OwnRow() ? Mode() : 1;
    args.Owner = CDS_;
    args.Master = CDS;
    args.Docs = CardFrm->DetailDataSet(QStringLiteral("Docs"));
    args.Reestr = CardFrm->Reestr();
    args.Choose = args.EditMode != 1 && args.EditMode != 7;
    args.InitID = IntOf(CDS_, "Docs_ID");
    args.IDField = QStringLiteral("Docs_ID");
    args.NumberField = QStringLiteral("NDoc");
    args.DateField = QStringLiteral("DDoc");
    services::ChooseDocument(args);
    RefreshControls();
}

void T_ArSubjFrm::ClearDocClick()
{
    if (!OwnRow())
        return;
    // Key, number and date are cleared together, so that the row never shows a number or date of a
    // document it no longer refers to.
    services::ClearDocLink(CDS_, QStringLiteral("Docs_ID"), QStringLiteral("NDoc"), QStringLiteral("DDoc"));
    RefreshControls();
}

// Builds the grid's columns from the contract's kind, starting with three that are shown for all.
// An exchange adds only the two share columns, five in total. Registers 133 and 186 outside an
// exchange show the usual columns and the share numerator and denominator as well. IsMena and
// WithDolja must already be set by BeforeOpenRows.
void T_ArSubjFrm::ApplyColumns()
{
    // an exchange lists its parties and their shares; a land contract keeps no shares
    TListDecl d {.StorageName = FLand ? QStringLiteral("Субъекты договора ЗУ") : QStringLiteral("Субъекты договора"),
        .Columns = {{"Subj_ID", QStringLiteral("Код"), 8}, {"ArName", QStringLiteral("Наименование"), 40},
            {"INN", QStringLiteral("ИНН"), 12}}};
    if (!IsMena) {
        d.Columns.insert(d.Columns.end(),
            {{"SubjType", QStringLiteral("Тип субъекта"), 12}, {"DogNum", QStringLiteral("Номер"), 10},
                {"DogDat", QStringLiteral("Дата"), 10}, {"IsTestator", QStringLiteral("Наследодатель"), 4, true}});
        if (!FLand)
            d.Columns.push_back({"Dolja", QStringLiteral("Доля"), 6});
        d.Columns.insert(
            d.Columns.end(), {{"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10}});
        if (FLand)
            d.Columns.push_back({"RepresentativeExists", QStringLiteral("Есть представитель"), 4, true});
    }
    if (WithDolja)
        d.Columns.insert(d.Columns.end(),
            {{"Dolja_Up", QStringLiteral("Доля числитель"), 8}, {"Dolja_Down", QStringLiteral("Доля знаменатель"), 8}});
    ApplyListDecl(d, *Grid, *CDS_);
}

// Sets the two flags that ApplyColumns, ReInitCanCard and FillNewRow rely on, so it has to run
// before any of them. Both are false for a land contract; without a card the register counts as 0
// and both are false too.
void T_ArSubjFrm::BeforeOpenRows()
{
    const int reestr = CardFrm ? CardFrm->Reestr() : 0;
    IsMena = !FLand && CardFrm && CardFrm->IsMena();
    WithDolja = !FLand && (IsMena || reestr == 133 || reestr == 186);
}

void T_ArSubjFrm::AfterOpen()
{
    TArDetailForm::AfterOpen();
    const int reestr = CardFrm ? CardFrm->Reestr() : 0;
    bool perRecord = false;
    // Both rights are read once per opening and kept, since RefreshOperations uses them on every
    // refresh and each time the menu opens.
    FMayReassign = CardFrm && CardFrm->MayReassignRights();
    FMayEditAccruals
        = CardFrm && services::CheckUserRights(CDS, reestr, 2, QStringLiteral("UNachPlat"), -1, true, perRecord, false);
    // Must come before OpenSubAr, which returns at once unless FSubArVisible is set and which
    // opens the rows in the SubAr_Mode decided here.
    ReInitCanCard();
    // No subject is shown yet. Zero already stands for an empty subject list, so -1 is used; if
    // OpenSubAr leaves early, the value still differs from the current row and the next change of
    // row opens the sub-leases.
    FSubArSubject = -1;
    OpenSubAr();
}

namespace {

// Whether a register belongs to a register item; a program without that item answers no.
bool ReestrInItem(int AReestr, const char* AItem)
{
    try {
        return AReestr != 0 && services::IsReestrInItem(AReestr, QString::fromLatin1(AItem));
    } catch (const EOrmelError&) {
        return false;
    }
}

} // namespace

bool T_ArSubjFrm::CopiedWithContract() const
{
    return services::ReadConstValue(QStringLiteral("AddAsSubjInLArenda"), QStringLiteral("Y"), true) == QLatin1String("Y");
}

// Decides for one subject of the copied contract whether the new contract gets it too. It must
// pass three tests in turn: its type, the user's right to add that type, and the subject's debts.
bool T_ArSubjFrm::CopyRowWanted(const db::TDataSet& AOld, int)
{
    if (!CardFrm)
        return false;
    const int reestr = CardFrm->Reestr();
    const auto in = [reestr](const char* AItem) { return ReestrInItem(reestr, AItem); };
    // representatives, earlier tenants and sub-tenants stay with the copied contract
    const int type = IntOf(&AOld, "SpSubjType_ID");
    // Type 1 is copied in every register. Other types are copied only where the contract's
    // register belongs to one of the two named items, so a type 2 row of an ordinary lease is left
    // out.
    if (type != 1 && !in("sNPForm") && !in(FLand ? "sLZalogForm" : "sZalogForm"))
        return false;
    bool perRecord = false;
    // The right is asked for mode 3 whatever the form's own mode.
    if (!services::CheckUserRights(
            CDS, reestr, 3, QStringLiteral("ArSubj"), type, false, perRecord, false, 0, nullptr, QStringLiteral("SpSubjType")))
        return false;
    const int subject = IntOf(&AOld, "Subj_ID");
    // A row without a subject has nobody to check for debts and is copied as it is.
    return subject == 0
        || !services::CheckSubjDolg(subject, FLand, QStringLiteral("Операция назначения/смены субъекта договора невозможна!"));
}

// Replaces the contract number and date that came along with the copied row by those of the new
// contract. Outside land contracts the number is cleared. A field the contract row lacks yields
// null here instead of an error.
void T_ArSubjFrm::CopiedRowTaken()
{
    const auto contract = [this](const char* AField) {
        const db::TField* f = CDS ? CDS->FindField(QString::fromLatin1(AField)) : nullptr;
        return f ? f->Value() : Variant::Null();
    };
    Put(CDS_, "DogNum", FLand ? contract("DogNum") : Variant::Null());
    Put(CDS_, "DogDat", contract("DogDat"));
}

// Proposes the type of the next subject from the types already present; 0 means nothing to
// propose. For a pledge the first missing type of the three is taken: with types {1}, credit
// organization 7 and curator 9 the answer is 7, then 9, then 0. A plain contract gives 1 for its
// first subject, and 2 for further ones or for a supplementary agreement.
int T_ArSubjFrm::ProposedSubjType(
    const std::vector<int>& ATypes, bool AAgreement, TSubjRule ARule, int ACreditOrganization, int AProjectCurator)
{
    // An identifier of 0 means the type is not known, and it counts as not lacking, so the pledge
    // loop passes over it to the next candidate.
    const auto lacks = [&](int AType) { return AType != 0 && std::find(ATypes.begin(), ATypes.end(), AType) == ATypes.end(); };
    switch (ARule) {
    case TSubjRule::Pledge:
        for (int type : {1, ACreditOrganization, AProjectCurator})
            if (lacks(type))
                return type;
        return 0;
    case TSubjRule::TaxPotential: return 1;
    case TSubjRule::Exchange: return ATypes.empty() ? 1 : 11;
    case TSubjRule::Plain: break;
    }
    return AAgreement || !ATypes.empty() ? 2 : 1;
}

// The pledge items are tested first and the exchange last, so a register belonging to several of
// them gets the first matching rule. Without a card the plain rule applies.
T_ArSubjFrm::TSubjRule T_ArSubjFrm::SubjRule() const
{
    if (!CardFrm)
        return TSubjRule::Plain;
    const int reestr = CardFrm->Reestr();
    const auto in = [reestr](const char* AItem) { return ReestrInItem(reestr, AItem); };
    if (in("sZalogForm") || in("sLZalogForm"))
        return TSubjRule::Pledge;
    if (in("sNPForm") || in("sLNPForm"))
        return TSubjRule::TaxPotential;
    return CardFrm->IsMena() ? TSubjRule::Exchange : TSubjRule::Plain;
}

// Share of the contract's area in percent: 30 of 120 gives 25. An empty, zero or negative contract
// area gives 0, which avoids a division by zero.
double T_ArSubjFrm::SPercent(double ASubS, const Variant& AContractS)
{
    const double total = AContractS.IsEmptyOrNull() ? 0 : AContractS.AsFloat();
    return total > 0 ? ASubS * 100 / total : 0;
}

// Recomputes the share for a new sub-leased area, shows it with two decimals and returns it
// unrounded. The limit only produces a warning; the entered area is not refused here.
double T_ArSubjFrm::GetSPercent(const Variant& ASubS)
{
    const db::TField* area = CDS ? CDS->FindField(QStringLiteral("S")) : nullptr;
    const double percent = SPercent(ASubS.IsEmptyOrNull() ? 0 : ASubS.AsFloat(), area ? area->Value() : Variant());
    if (SPercentEdit)
        SPercentEdit->setText(QString::number(percent, 'f', 2));
    // A form that is not on screen computes the share silently, so that filling rows in the
    // background does not bring up messages.
    if (isVisible()) {
        const double limit = services::SystemConsts().SubArendaSPercentLimit;
        if (SPercentOverLimit(percent, limit))
            ui::ShowWarningMsg(QStringLiteral("Превышено допустимое значение сдаваемой в субаренду площади!!!\r\nМаксимально "
                                              "допустимое значение - ")
                + QString::number(limit) + QStringLiteral("%"));
    }
    return percent;
}

// The accruals check is asked with 0 as the new subject, since a removal puts nobody in the old
// one's place. A refusal keeps the row.
bool T_ArSubjFrm::DelSubjRow()
{
    if (!OwnRow())
        return false;
    if (!services::CheckDogSubjInNachPlat(IntOf(CDS_, "Subj_ID"), 0, CDS_, true))
        return false;
    DelBtnClick();
    return true;
}

// A contract under the tax potential rule may hold one subject. The first is added normally; with
// one present the user gets the message and the row is not appended.
bool T_ArSubjFrm::AddSubjRow()
{
    if (SubjRule() == TSubjRule::TaxPotential && CDS_ && CDS_->Active() && !CDS_->IsEmpty()) {
        ui::ShowWarningMsg(QStringLiteral("Добавление более одного субъекта запрещено!"));
        return false;
    }
    return AddRow();
}

// Collects the types of the existing rows for FillNewRow. The list is cleared first, since types
// left from an earlier addition would distort the proposal. The walk moves the current row to the
// end.
void T_ArSubjFrm::BeforeAppend()
{
    FTypes.clear();
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
        FTypes.push_back(IntOf(CDS_, "SpSubjType_ID"));
}

// Fills the new row from the types gathered in BeforeAppend: a proposed type, the starting shares
// and the contract's start date. The two pledge types are looked up only under the pledge rule;
// under the others 0 is passed, which ProposedSubjType does not use.
void T_ArSubjFrm::FillNewRow()
{
    const TSubjRule rule = SubjRule();
    const int type = ProposedSubjType(FTypes, IntOf(CDS, "IsDopSogl") == 1, rule,
        rule == TSubjRule::Pledge ? services::SprIDByWorkName(QStringLiteral("SpSubjType"), QStringLiteral("CreditOrganization"))
                                  : 0,
        rule == TSubjRule::Pledge ? services::SprIDByWorkName(QStringLiteral("SpSubjType"), QStringLiteral("ProjectCurator"))
                                  : 0);
    if (type != 0)
        Put(CDS_, "SpSubjType_ID", Variant(int32_t(type)));
    // the first party holds the whole, a further one nothing until its share is told
    if (WithDolja) {
        // The first party gets 1/1 and each further one 0/1. The denominator is never started at
        // zero, so the fraction stays computable before the user enters a share.
        Put(CDS_, "Dolja_Up", Variant(FTypes.empty() ? 1.0 : 0.0));
        Put(CDS_, "Dolja_Down", Variant(1.0));
    }
    Put(CDS_, "BegDat", CDS->FieldByName(QStringLiteral("BegDat")).Value());
}

// Adds a subject that is already known, without opening the register. The row is posted before
// MirrorToCard, so the contract row is brought up to date before the caller gets true.
bool T_ArSubjFrm::AddSubject(int ASubjID, const QString& AName)
{
    if (!AddRow())
        return false;
    Put(CDS_, "Subj_ID", Variant(int32_t(ASubjID)));
    Put(CDS_, "ArName", Variant(AName));
    CDS_->Post();
    MirrorToCard();
    return true;
}

// Copies the main subject's key, code, name, taxpayer number and small-business mark to the
// contract row. The main subject is a row of type 1 with no end date and a chosen subject; if
// several qualify, the last one in the current order wins, because each match overwrites the
// values.
void T_ArSubjFrm::MirrorToCard()
{
    if (!CDS || !CDS_ || !CDS_->Active())
        return;
    // An unfinished edit is posted before the rows are walked, so that the walk sees the latest
    // values.
    if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
        CDS_->Post();
    // the contract row's fields of its main subject and where they come from in the subject's row
    static constexpr std::pair<const char*, const char*> kMirror[]
        = {{"ArSubj_ID", "ID"}, {"ArID", "Subj_ID"}, {"ArName", "ArName"}, {"INN", "INN"}, {"ArIsSMBusiness", "IsSMBusiness"}};
    // Runs parallel to kMirror. The comparison further down takes index 1 as ArID, so the order of
    // the pairs must be kept or that index changed with it.
    Variant values[std::size(kMirror)];
    bool found = false;
    const bool empty = CDS_->IsEmpty();
    // The user's position is remembered by key, because the search below leaves the cursor at the
    // end; the row is found again once the search is done.
    const Variant here = empty ? Variant::Null() : CDS_->FieldByName(QStringLiteral("ID")).Value();
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
        if (IntOf(CDS_, "SpSubjType_ID") == 1 && CDS_->FieldByName(QStringLiteral("EndDat")).IsNull()
            && IntOf(CDS_, "Subj_ID") != 0) {
            found = true;
            for (size_t i = 0; i < std::size(kMirror); ++i)
                if (const db::TField* f = CDS_->FindField(QString::fromLatin1(kMirror[i].second)))
                    values[i] = f->Value();
        }
    if (!here.IsEmptyOrNull())
        CDS_->Locate(QStringLiteral("ID"), here);
    // a contract left without subjects has no main subject either; otherwise a main subject stays until another comes
    if (!found && !empty)
        return;
    // Must be evaluated before the loop below overwrites ArID; afterwards the two values would be
    // equal and the change would go unnoticed.
    const bool changed = !(CDS->FieldByName(QStringLiteral("ArID")).Value() == values[1]);
    EditRow(CDS);
    // Only stored fields that the contract row really has are written, so calculated or absent
    // ones are skipped. The read-only mark is lifted for the one assignment and then restored to
    // what it was.
    for (size_t i = 0; i < std::size(kMirror); ++i)
        if (db::TField* to = CDS->FindField(QString::fromLatin1(kMirror[i].first));
            to && to->FieldKind() == db::TFieldKind::fkData) {
            // shown on the contract row, read-only to the user, kept equal to the main subject here
            const bool readOnly = to->ReadOnly();
            to->SetReadOnly(false);
            to->SetValue(values[i].IsEmpty() ? Variant::Null() : values[i]);
            to->SetReadOnly(readOnly);
        }
    // The card is told only when the subject's code differs. A corrected name or taxpayer number
    // of the same subject is mirrored without this call.
    if (changed && CardFrm)
        CardFrm->OsnSubjChanged();
}

} // namespace ormel::client::leases
