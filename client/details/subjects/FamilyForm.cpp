/*
 * Edits the family members of a person, where a row either points to a subject of the register
 * through UrFiz_ID or holds typed names. AfterOpen picks the mode from a constant, the register or
 * the rows already there, and SetLinkedMode then switches panels and grid columns without touching
 * data. A subject gets into the row through LinkSubject, whether its code was typed or it was
 * picked in a list. For a typed member BeforeAdd works out a surname while the old row is still
 * current, and FillNewRow writes it into the new one.
 */
#include "client/details/subjects/FamilyForm.h"

#include "client/forms/DetailForms.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QCheckBox>
#include <QPushButton>

namespace ormel::client::details {

// The form is registered twice: as a detail form and as a window of its own that is started
// through Init.
ORMEL_REGISTER_DETAIL_FORM(T_FamilyFrm);
ORMEL_REGISTER_WINDOW(T_FamilyFrm, &T_FamilyFrm::Init);

namespace {

using Self = T_FamilyFrm;
using namespace forms;

// Used both for the passport right asked in AfterOpen and for the card opened in SubjCardBtnClick,
// so the two stay on the same register.
constexpr int kPersonsReestr = 17;

// Called once for each panel. Both editors are bound to SpFamily_ID of the same row, so a relation
// chosen in one mode is still there after switching to the other.
TNode RelationRow(const QString& ACaption, TMemberRef AEdit, TMemberRef AButton)
{
    return Row(ACaption,
        {
            Field(std::move(AEdit), "SpFamily_ID").List("SpFamilyCDS").WithStretch(1),
            Button(std::move(AButton), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника")),
        });
}

// Built on the first call and shared by later instances, so it must hold member references and no
// state of a particular form. PaspPanel lies inside SpPanel and is therefore seen only in linked
// mode, and then only if the passport right allows it.
const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(IsSpCB)),
            Panel(ORMEL_MEMBER(SpPanel), TLayout::Form,
                {
                    Row(QStringLiteral("ФИО"),
                        {
                            Field(ORMEL_MEMBER(SubjIDEdit), "UrFiz_ID"),
                            Field(ORMEL_MEMBER(SubjNameDBEdit), "UrFizFullName").ReadOnly().WithStretch(1),
                            Button(ORMEL_MEMBER(ChooseSubjBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из списка")),
                            Button(ORMEL_MEMBER(SubjCardBtn), QStringLiteral("Карточка"))
                                .WithHint(QStringLiteral("Открыть карточку субъекта")),
                        }),
                    RelationRow(
                        QStringLiteral("Родственное отношение"), ORMEL_MEMBER(SpFamilyDBLEdit), ORMEL_MEMBER(SpFamilyBtn)),
                    Field(ORMEL_MEMBER(AdrDBEdit), "Adr", QStringLiteral("Адрес")).ReadOnly(),
                    Panel(ORMEL_MEMBER(PaspPanel), TLayout::Form,
                        {
                            Field(ORMEL_MEMBER(PaspDBEdit), "Pasp", QStringLiteral("Удостоверение личности")).ReadOnly(),
                            Row(QStringLiteral("Дата рождения"),
                                {
                                    Field(ORMEL_MEMBER(UrFizDatRDBEdit), "UrFizDatR").OfKind(ui::TValueKind::vkDate).ReadOnly(),
                                    Button(ORMEL_MEMBER(SubjTelBtn), QStringLiteral("Телефоны")),
                                    Stretch(),
                                }),
                        }),
                }),
            Panel(ORMEL_MEMBER(ManualPanel), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(FmDBEdit), "Fm", QStringLiteral("Фамилия")),
                    Field(ORMEL_MEMBER(ImDBEdit), "Im", QStringLiteral("Имя")),
                    Field(ORMEL_MEMBER(OtDBEdit), "Ot", QStringLiteral("Отчество")),
                    Row(QStringLiteral("Дата рождения"),
                        {
                            Field(ORMEL_MEMBER(DatRDBEdit), "DatR").OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(PolDBLEdit), "SpPol_ID", QStringLiteral("Пол")).List("SpPolCDS", "Litera"),
                        }),
                    RelationRow(QStringLiteral("Родств. отношение"), ORMEL_MEMBER(FamilyDBLEdit), ORMEL_MEMBER(FamilyBtn)),
                }),
        });
    return n;
}

// The columns of each kind of member.
const char* const kLinkedColumns[] = {"UrFizFullName", "Adr"};
// Shown exactly when kLinkedColumns are hidden. The relation column, Family, is in neither list
// and so stays in both modes. The names must match the Grid columns in Decl, because SetLinkedMode
// passes over a name it cannot find.
const char* const kTypedColumns[] = {"Fm", "Im", "Ot", "Pol", "DatR"};

// A queue card is recognised by having the field SpCMCKind_ID, whatever its value; without a host
// the answer is false.
bool IsQueueCard(const db::TDataSet* AHost)
{
    return AHost && AHost->FindField(QStringLiteral("SpCMCKind_ID"));
}

} // namespace

// A host name with its first blank at index 6 gives seven characters, blank included. With the
// blank at index 2 the result has three characters and is kept; at index 1 it has two and nothing
// is proposed, nor is it for a name that starts with a blank.
QString ProposedSurname(const QString& AHostName, bool AFirstMember, const QString& ACurrentSurname)
{
    if (!AFirstMember)
        return ACurrentSurname;
    const int blank = AHostName.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {};
    const QString word = AHostName.left(blank + 1);
    return word.size() < 3 ? QString() : word;
}

// KindField names the relation, and it is values of this field that KindAllowed is asked about.
// The grid lists the columns of linked and typed members together; SetLinkedMode later hides the
// set that does not apply.
const TTimeSlicedDecl& T_FamilyFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Family"),
        .CurrentName = "Tek_FamilyFrm",
        .DataSetName = "FamilyCDS_",
        .Generator = QStringLiteral("Family"),
        .Table = QStringLiteral("Family"),
        .KindField = QStringLiteral("SpFamily_ID"),
        .Caption = QStringLiteral("Семья"),
        .AddCaption = QStringLiteral("Добавить члена семьи"),
        .DelCaption = QStringLiteral("Удалить члена семьи"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы членов семьи для данного объекта!\r\n"),
        .Grid = {.StorageName = QStringLiteral("Семья"),
            .Columns = {{"Family", QStringLiteral("Родств. отношение"), 14}, {"UrFizFullName", QStringLiteral("ФИО"), 30},
                {"Fm", QStringLiteral("Фамилия"), 16}, {"Im", QStringLiteral("Имя"), 14}, {"Ot", QStringLiteral("Отчество"), 16},
                {"Pol", QStringLiteral("Пол"), 4}, {"DatR", QStringLiteral("Дата рождения"), 10},
                {"Adr", QStringLiteral("Адрес"), 30}}}};
    return d;
}

T_FamilyFrm::T_FamilyFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    setObjectName(QStringLiteral("_FamilyFrm"));
    setWindowTitle(Decl().Caption);
    AdmWithSp = true;
    // The editor and button members are null until the layout has been built, so everything below
    // that uses them must come after this call.
    BuildRows(RowLayout());
    IsSpCB->setText(QStringLiteral("Справочник"));
    QObject::connect(IsSpCB, &QCheckBox::toggled, this, [this](bool AOn) { SetLinkedMode(AOn); });
    for (ui::TOrmelDataEditor* e : std::initializer_list<ui::TOrmelDataEditor*> {SpFamilyDBLEdit, FamilyDBLEdit})
        ValidateRelation(e);
    // a code typed into the subject editor links that subject
    SubjIDEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        // An empty code is refused with a message of its own, so a link can be replaced here but
        // not cleared.
        const QString code = AValue.IsEmptyOrNull() ? QString() : AValue.AsString().trimmed();
        if (code.isEmpty()) {
            AValid = false;
            AError = QStringLiteral("Член семьи обязательно должен быть указан!!!");
            return;
        }
        QString fullName, name, inn;
        bool number = false;
        const int id = code.toInt(&number);
        // The order matters: text that is no number never reaches the search, and the row is
        // written only after the subject was found. A refusal by LinkSubject is reported with the
        // same "not found" message.
        if (!number || !services::FindUrFizByCode(code, fullName, name, inn, false) || !LinkSubject(id)) {
            AValid = false;
            AError = QStringLiteral("Субъект с кодом %1 не найден!").arg(code);
        }
    };
    QObject::connect(ChooseSubjBtn, &QPushButton::clicked, this, [this] { ChooseSubjBtnClick(); });
    QObject::connect(SubjCardBtn, &QPushButton::clicked, this, [this] { SubjCardBtnClick(); });
    QObject::connect(SubjTelBtn, &QPushButton::clicked, this, [this] { SubjTelBtnClick(); });
    QObject::connect(SpFamilyBtn, &QPushButton::clicked, this, [this] { ChooseFamilyBtnClick(SpFamilyDBLEdit); });
    QObject::connect(FamilyBtn, &QPushButton::clicked, this, [this] { ChooseFamilyBtnClick(FamilyDBLEdit); });
    // with the subject panel a new member is chosen at once
    QObject::connect(AddBtn, &QPushButton::clicked, this, [this] {
        // InEdit holds only if the add really opened a row, so a declined add brings up no subject
        // list. A form that is not on screen does not open one either.
        if (LinkedMode() && InEdit(CDS_) && isVisible())
            ChooseSubjBtnClick();
    });
}

// Checks a relation entered in the editor against the user's rights. An empty value passes, since
// there is no relation to ask about. ChooseFamilyBtnClick writes the field directly and repeats
// the check itself.
void T_FamilyFrm::ValidateRelation(ui::TOrmelDataEditor* AEditor)
{
    AEditor->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (!AValue.IsEmptyOrNull() && !KindAllowed(AValue.AsInteger(), true)) {
            AValid = false;
            AError = QStringLiteral("У Вас нет прав на выполненение операции.");
        }
    };
}

bool T_FamilyFrm::Init(int Mode, int Reestr, db::TDataSet* Subject, db::TDataSet* Detail)
{
    return InitOwnWindow(Mode, Reestr, Subject, Detail);
}

// Without a host the key is an empty Variant.
Variant T_FamilyFrm::OwnerKey() const
{
    // a queue card's family is its applicant's
    if (!CDS)
        return {};
    return CDS->FieldByName(IsQueueCard(CDS) ? QStringLiteral("UrFiz_ID") : QStringLiteral("ID")).Value();
}

// Answers for the checkbox by its live state and leaves other names to the base class.
bool T_FamilyFrm::Flag(const QString& AName) const
{
    if (AName == QLatin1String("IsSpCB"))
        return LinkedMode();
    return TTimeSlicedForm::Flag(AName);
}

bool T_FamilyFrm::LinkedMode() const
{
    return IsSpCB->isChecked();
}

// The parameter takes the host's own ID, even on a queue card, where OwnerKey gives UrFiz_ID
// instead. It has to be set before the dataset opens to affect the rows fetched. A dataset of
// another class, or one without this parameter, is left alone.
void T_FamilyFrm::BeforeOpen()
{
    if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_))
        if (db::TParam* p = c->Params().FindParam(QStringLiteral("KeyIDForDL")))
            p->SetValue(CDS ? CDS->FieldByName(QStringLiteral("ID")).Value() : Variant());
}

void T_FamilyFrm::AfterOpen()
{
    // members are always linked where the constant says so or on the queue's registers; elsewhere the box
    // follows the family
    const bool always
        = services::ReadConstValue(QStringLiteral("FamilyLinkSpFiz"), QStringLiteral("N"), true) == QLatin1String("Y")
        || services::IsReestrInItemOf(FReestr, QStringLiteral("sCMC"));
    // One linked row is enough to tick the box, so the scan stops at the first. A family that is
    // empty or wholly typed opens in typed mode.
    bool anyLinked = false;
    if (!always && CDS_->Active()) {
        services::TDataSetWalk walk(CDS_);
        for (CDS_->First(); !CDS_->Eof() && !anyLinked; CDS_->Next())
            anyLinked = !CDS_->FieldByName(QStringLiteral("UrFiz_ID")).IsNull();
    }
    // Where linking is compulsory the box is hidden but still checked, because LinkedMode reads
    // the box itself.
    IsSpCB->setVisible(!always);
    // The toggled signal comes only when the state changes, so it could not be relied on to set up
    // the panels at opening. It is muted, and SetLinkedMode is called once explicitly in either
    // case.
    const QSignalBlocker quiet(IsSpCB);
    IsSpCB->setChecked(always || anyLinked);
    SetLinkedMode(IsSpCB->isChecked());
    bool perRecord = false;
    // The panel also holds the birth date and the telephone button, so without the passport right
    // these disappear too.
    PaspPanel->setVisible(services::CheckUserRights(CDS, kPersonsReestr, 1, QStringLiteral("Pasp"), -1, false, perRecord, false));
}

// The panels switch even while the dataset is closed; the grid columns need it open. Rows keep
// their contents, so unticking the box does not remove a link.
void T_FamilyFrm::SetLinkedMode(bool ALinked)
{
    SpPanel->setVisible(ALinked);
    ManualPanel->setVisible(!ALinked);
    if (!CDS_ || !CDS_->Active())
        return;
    // A field without a column in the grid gives a negative index and is skipped.
    auto show = [&](const char* AField, bool AOn) {
        const int c = Grid->Model().ColumnOfField(QString::fromLatin1(AField));
        if (c >= 0)
            ui::SetColumnAvailable(*Grid, c, AOn, AOn);
    };
    for (const char* f : kLinkedColumns)
        show(f, ALinked);
    for (const char* f : kTypedColumns)
        show(f, !ALinked);
}

// Runs before the new row exists, while Fm still belongs to the member the user stood on. The
// result waits in FSurname and is emptied when nothing applies, so that a proposal from an earlier
// add cannot reach a linked member.
void T_FamilyFrm::BeforeAdd()
{
    const bool first = !CDS_ || CDS_->IsEmpty();
    const QString host
        = CDS && CDS->FindField(QStringLiteral("Name")) ? CDS->FieldByName(QStringLiteral("Name")).AsString() : QString();
    // isVisibleTo asks whether the panel would show inside this form, which holds even while the
    // form itself is hidden; isVisible would then say no.
    FSurname = ManualPanel->isVisibleTo(this) && CDS && CDS->FindField(QStringLiteral("Name"))
        ? ProposedSurname(host, first, first ? QString() : CDS_->FieldByName(QStringLiteral("Fm")).AsString())
        : QString();
}

void T_FamilyFrm::FillNewRow(bool)
{
    if (!FSurname.isEmpty())
        CDS_->FieldByName(QStringLiteral("Fm")).SetAsString(FSurname);
}

// The names returned are those of members in the layout; renaming an editor means changing them
// here as well.
QString T_FamilyFrm::FirstEditor() const
{
    return LinkedMode() ? QStringLiteral("SubjIDEdit") : QStringLiteral("FmDBEdit");
}

// The checkbox follows the view mode and not the row, since it changes only what is displayed.
void T_FamilyFrm::ApplyEditable(bool ARowEditable, bool)
{
    for (ui::TOrmelDataEditor* e : std::initializer_list<ui::TOrmelDataEditor*> {
             SubjIDEdit, FmDBEdit, ImDBEdit, OtDBEdit, DatRDBEdit, SpFamilyDBLEdit, FamilyDBLEdit, PolDBLEdit})
        e->SetReadOnly(!ARowEditable);
    for (QPushButton* b : {ChooseSubjBtn, SpFamilyBtn, FamilyBtn})
        b->setEnabled(ARowEditable);
    const bool linked = IntOf(CDS_, QStringLiteral("UrFiz_ID")) != 0;
    // On an editable row without a subject the card button stays usable, because SubjCardBtnClick
    // then offers the choice of one. Telephones need a subject that is already linked.
    SubjCardBtn->setEnabled(ARowEditable || linked);
    SubjTelBtn->setEnabled(linked);
    IsSpCB->setEnabled(!ViewMode());
}

// Returns false without a current row to write to, in view mode, or when WriteSubjectPerson fails;
// the code editor turns that into its error. In each pair the field of the family row comes first
// and that of the subject second.
bool T_FamilyFrm::LinkSubject(int AUrFizID)
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return false;
    if (!WriteSubjectPerson(*CDS_, AUrFizID,
            {{"UrFizFullName", "FullName"}, {"UrFizDatR", "DatR"}, {"PaspSer", "PaspSer"}, {"PaspNum", "PaspNum"},
                {"PaspDat", "PaspDat"}, {"PaspOrg", "PaspOrg"}, {"PaspOrgCode", "PaspOrgCode"}, {"PaspType", "PaspType"},
                {"Adr", "Adr"}}))
        return false;
    // Must follow the write, since the state of the card and telephone buttons depends on the new
    // UrFiz_ID.
    CanEdit(false);
    return true;
}

void T_FamilyFrm::ChooseSubjBtnClick()
{
    if (ViewMode() || !CDS_ || CDS_->IsEmpty())
        return;
    // SprChoice is shared by the selection windows, so an earlier choice has to be cleared or it
    // could be taken for this one.
    services::SprChoice().Choose = false;
    const int current = IntOf(CDS_, QStringLiteral("UrFiz_ID"));
    // Cancelling, an ID of 0 and the subject already linked all end here, so the row is not put
    // into edit for nothing.
    if (!services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("rSpFiz")), current, true, {}, {})
        || !services::SprChoice().Choose || services::SprChoice().ID == 0 || services::SprChoice().ID == current)
        return;
    LinkSubject(services::SprChoice().ID);
}

void T_FamilyFrm::SubjCardBtnClick()
{
    const int id = IntOf(CDS_, QStringLiteral("UrFiz_ID"));
    if (id == 0) {
        ChooseSubjBtnClick();
        return;
    }
    services::ShowObjectCard(id, kPersonsReestr, 1);
}

void T_FamilyFrm::SubjTelBtnClick()
{
    const int id = IntOf(CDS_, QStringLiteral("UrFiz_ID"));
    if (id != 0)
        services::ShowUrFizTel(id, 1);
}

// AEditor is only tested for null; the result goes to the field that both relation editors show.
void T_FamilyFrm::ChooseFamilyBtnClick(ui::TOrmelDBLookupComboBox* AEditor)
{
    if (!AEditor || ViewMode() || !CDS_ || CDS_->IsEmpty())
        return;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpFamilyCDS"));
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(
            &book, QStringLiteral("SpFamily"), QStringLiteral("Справочник типов родственных отношений"), true, this, nullptr)
        || !services::SprChoice().Choose)
        return;
    const int relation = services::SprChoice().ID;
    // The value does not pass through an editor, so OnValidate would not see it and the right is
    // checked here.
    if (!KindAllowed(relation, true))
        return;
    // Edit mode starts only after the choice is made and allowed, so a cancelled dialog leaves the
    // row unmodified.
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("SpFamily_ID")).SetAsInteger(relation);
}

} // namespace ormel::client::details
