/*
 * Keeps the journal of documents received for property accounting and the card that shows, edits
 * and adds one of them. The journal finds its place in the register tree, opens its list and,
 * through OpenCard, runs the card as a modal window on the same dataset. In the card the right
 * holder's name and the official's department are derived: they are looked up when the subject or
 * the official changes and written into the record beside the code. Both classes ask for rights
 * through the same helper and the same register number. A card must be built first, then
 * initialised, and is shown when Init returns true.
 */
#include "client/subjects/DocsAcPropertyForms.h"

#include "client/forms/FieldValues.h"
#include "client/forms/ReestrListCards.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"

#include <QPushButton>

namespace ormel::client::subjects {

ORMEL_REGISTER_WINDOW(TDocsAccountingPropertySpisFrm, &TDocsAccountingPropertySpisFrm::Init);

namespace {

using forms::IntOf;
using forms::TextOf;
using namespace forms;

constexpr int kReestr = 249;

// Asks quietly whether the current user has operation AOper on this register. With ShowMessage off
// a refusal shows no message, which suits the callers here: they use the answer to enable or
// disable buttons.
bool MayDo(int AOper)
{
    services::TRightQuestion q;
    q.SpReestr_ID = kReestr;
    q.AdmSpMainOper_ID = AOper;
    q.TableName = QStringLiteral("DocsAcProperty");
    services::TRightAsk ask;
    ask.ShowMessage = false;
    return services::AdmUserCan(q, ask);
}

// Writes a field when its value really changes, so that filling in a derived value does not by
// itself turn an untouched record into a changed one. Empty and null count as the same: null over
// an empty value returns at once, while a name over null, or one name over another, goes on to the
// write.
void SetIfDiffers(db::TDataSet* ADataSet, const char* AField, const Variant& AValue)
{
    db::TField& f = ADataSet->FieldByName(QString::fromLatin1(AField));
    const Variant old = f.Value();
    if (old.IsEmptyOrNull() == AValue.IsEmptyOrNull() && (old.IsEmptyOrNull() || Variant::Compare(old, AValue, false) == 0))
        return;
    // A field can be written only in edit or insert state, so a browsing dataset is put into edit
    // first. This comes after the comparison, so an equal value leaves the state alone.
    if (ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
        ADataSet->Edit();
    // An empty value is stored as null, so the record has one form of "nothing".
    f.SetValue(AValue.IsEmptyOrNull() ? Variant::Null() : AValue);
}

// An editor for one of the document's counts, fixed to whole numbers whatever type the field
// itself has.
TNode Count(TMemberRef AEditor, const char* AField, const QString& ACaption)
{
    return Field(std::move(AEditor), AField, ACaption).OfKind(ui::TValueKind::vkInteger);
}

} // namespace

const TCardDecl& TDocsAcPropertyCardFrm::Declaration()
{
    using Self = TDocsAcPropertyCardFrm;
    static const TCardDecl d = [] {
        TCardDecl c;
        c.StorageName = QStringLiteral("Карточка_документа_для_учета_имущества");
        c.MinWidth = 720;
        c.MinHeight = 480;
        c.MainTable = QStringLiteral("DocsAcProperty");
        // SubjName and OfficialOtdel are read-only because SetSubject and RefreshOfficialOtdel
        // fill them; the user changes them through Subj_ID and Official_ID.
        c.MainTab = {
            Panel(ORMEL_MEMBER(MainPanel), TLayout::Form,
                {
                    Field(ORMEL_MEMBER(KodDBEdit), "ID", QStringLiteral("Код")).ReadOnly(),
                    Row(QStringLiteral("Номер"),
                        {
                            Field(ORMEL_MEMBER(NDocDBEdit), "NDoc").WithStretch(1),
                            DateField(ORMEL_MEMBER(DDocDBEdit), "DDoc", QStringLiteral("Дата")),
                        }),
                    Count(ORMEL_MEMBER(OUCntDBEdit), "OUCnt", QStringLiteral("Кол-во карт ОУ")),
                    Count(ORMEL_MEMBER(LicCntDBEdit), "LicCnt", QStringLiteral("Кол-во карт лиц")),
                    Count(ORMEL_MEMBER(RecChangeOUCntDBEdit), "RecChangeOUCnt",
                        QStringLiteral("Кол-во записей об изменениях сведений об ОУ")),
                    Count(ORMEL_MEMBER(RecTerminationCntDBEdit), "RecTerminationCnt",
                        QStringLiteral("Кол-во записей о прекращении права собственности муниц-го обр-я на имущество")),
                    Count(ORMEL_MEMBER(DocConfirmingCntDBEdit), "DocConfirmingCnt",
                        QStringLiteral("Кол-во документов, подтверждающих содержащиеся в картах и записях сведения")),
                    Count(ORMEL_MEMBER(TotalSheetsCntDBEdit), "TotalSheetsCnt", QStringLiteral("Общее кол-во листов")),
                    Row(QStringLiteral("Правообладатель"),
                        {
                            Field(ORMEL_MEMBER(SubjIDDBEdit), "Subj_ID"),
                            Field(ORMEL_MEMBER(SubjNameDBEdit), "SubjName").ReadOnly().WithStretch(4),
                            Button(ORMEL_MEMBER(ChooseSubjBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из списка")),
                            Button(ORMEL_MEMBER(SubjCardBtn), QStringLiteral("Карточка"))
                                .WithHint(QStringLiteral("Открыть карточку")),
                        }),
                    Field(ORMEL_MEMBER(OfficialDBLEdit), "Official_ID", QStringLiteral("ФИО должностного лица"))
                        .List("rUsersCDS", "FullName"),
                    Field(ORMEL_MEMBER(OfficialOtdelDBEdit), "OfficialOtdel", QStringLiteral("Структурное подразделение"))
                        .ReadOnly(),
                    Field(ORMEL_MEMBER(PrimDBMemo), "Prim", QStringLiteral("Примечание")),
                }),
        };
        return c;
    }();
    return d;
}

TDocsAcPropertyCardFrm::TDocsAcPropertyCardFrm(QWidget* AParent)
    : TCardForm(Declaration(), AParent)
{
    // The editors and buttons exist only after BuildForm, so the handlers below must be attached
    // after it.
    BuildForm();
    setObjectName(QStringLiteral("DocsAcPropertyCardFrm"));
    Generator = QStringLiteral("DocsAcProperty");
    // a code typed into the right holder's editor is that subject
    SubjIDDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        // The code is trimmed before use: " 512 " is looked up as "512", and a value of spaces
        // alone counts as empty. An empty code is refused, so the right holder cannot be cleared
        // in this editor.
        const QString code = AValue.IsEmptyOrNull() ? QString() : AValue.AsString().trimmed();
        if (code.isEmpty()) {
            AValid = false;
            AError = QStringLiteral("Правообладатель обязательно должен быть указан!!!");
            return;
        }
        // SetSubject has already written the name when it returns true. On false the record keeps
        // its old name and the editor rejects the code.
        if (!SetSubject(code)) {
            AValid = false;
            AError = QStringLiteral("Для отмены нажмите ESC!");
        }
    };
    QObject::connect(ChooseSubjBtn, &QPushButton::clicked, this, [this] { ChooseSubjBtnClick(); });
    QObject::connect(SubjCardBtn, &QPushButton::clicked, this, [this] { SubjCardBtnClick(); });
}

TDocsAcPropertyCardFrm::~TDocsAcPropertyCardFrm()
{
    // The field belongs to the dataset, which the journal passes in and which outlives the card.
    // The handler set in AfterInit captures this card, so the earlier one is put back here;
    // otherwise the next change of the official would call into a destroyed object.
    if (FOfficialField)
        FOfficialField->OnChange = std::move(FOldOfficialChange);
}

bool TDocsAcPropertyCardFrm::Init(db::TDataSet* CDS, int EditMode, bool ReInit)
{
    // The rights are read before InitCard because the button states set in AfterReInitCanCard
    // depend on them.
    CanUserEdit = MayDo(2);
    CanUserAdd = MayDo(3);
    CanUserDel = MayDo(5);
    TCardInit init;
    init.CDS = CDS;
    init.Reestr = kReestr;
    init.Mode = EditMode;
    init.ReInit = ReInit;
    return InitCard(init);
}

QString TDocsAcPropertyCardFrm::CardCaption() const
{
    return QStringLiteral("Карточка документа, поступившего для учета муниципального имущества");
}

void TDocsAcPropertyCardFrm::InitNewRecord()
{
    // A new document is registered by the current user. The department is then filled by a direct
    // call, not left to the OnChange handler, since that one is attached in AfterInit and acts
    // only while IsEvent() holds.
    CDS->FieldByName(QStringLiteral("Official_ID")).SetAsInteger(services::GetCurrentUserID());
    RefreshOfficialOtdel();
}

void TDocsAcPropertyCardFrm::AfterInit()
{
    // the department follows the official, however the official changes
    if (db::TField* f = CDS ? CDS->FindField(QStringLiteral("Official_ID")) : nullptr; f && f != FOfficialField) {
        // When the card comes to a different field object, the previous field gets its own handler
        // back before the new one is hooked. The test against FOfficialField above keeps a
        // repeated AfterInit on the same field from wrapping the card's handler in itself, which
        // would repeat the lookup once more with each pass.
        if (FOfficialField)
            FOfficialField->OnChange = std::move(FOldOfficialChange);
        FOfficialField = f;
        FOldOfficialChange = f->OnChange;
        // The handler that was there before is held by value and runs first, so whatever else
        // listens to this field goes on working.
        f->OnChange = [this, old = FOldOfficialChange](db::TField& AField) {
            if (old)
                old(AField);
            if (IsEvent())
                RefreshOfficialOtdel();
        };
    }
    AfterReInitCanCard(false);
}

void TDocsAcPropertyCardFrm::AfterReInitCanCard(bool)
{
    // Editing, adding and deleting start from view mode, while choosing a subject needs edit mode
    // and a row. Adding does not ask for a row, so the first document can be entered into an empty
    // journal; deleting does.
    const bool view = !IsEditMode();
    const bool any = CDS && CDS->Active() && !CDS->IsEmpty();
    EditBtn->setEnabled(view && CanUserEdit);
    AddBtn->setEnabled(view && CanUserAdd);
    AddAsBtn->setEnabled(view && CanUserAdd);
    DelBtn->setEnabled(view && any && CanUserDel);
    ChooseSubjBtn->setEnabled(!view && any);
    SubjCardBtn->setEnabled(IntOf(CDS, "Subj_ID") != 0);
}

void TDocsAcPropertyCardFrm::RefreshOfficialOtdel()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    const int official = IntOf(CDS, "Official_ID");
    // With no official chosen the server is not asked and the department becomes empty. An empty
    // answer is likewise turned into null below, so a user without a department does not leave an
    // empty string in the record.
    const QString otdel = official == 0
        ? QString()
        : services::GetSQLStr(QStringLiteral("select o.Name from AdmUsers u join AdmSpUserOtdel o on o.ID = u.AdmSpUserOtdel_ID "
                                             "where u.ID = :U"),
            {{QStringLiteral("U"), Variant(int32_t(official))}});
    SetIfDiffers(CDS, "OfficialOtdel", otdel.isEmpty() ? Variant::Null() : Variant(otdel));
}

// Looks the code up and writes the subject's full name. Subj_ID is not written here: when called
// from the editor's validation, the code is still the value being validated. For the same reason
// the card button is enabled directly, without reading Subj_ID.
bool TDocsAcPropertyCardFrm::SetSubject(const QString& ACode)
{
    QString fullName, name, inn;
    services::THourGlass hg;
    if (!services::FindUrFizByCode(ACode, fullName, name, inn, true))
        return false;
    SetIfDiffers(CDS, "SubjName", Variant(fullName));
    SubjCardBtn->setEnabled(true);
    return true;
}

void TDocsAcPropertyCardFrm::ChooseSubjBtnClick()
{
    if (!ChooseSubjBtn->isEnabled())
        return;
    const int current = IntOf(CDS, "Subj_ID");
    // SprChoice is shared by the choosing windows, so the flag is cleared first; a choice left
    // from an earlier window would otherwise pass for an answer from this one.
    services::SprChoice().Choose = false;
    // Nothing is written when the list is cancelled, when no ID comes back or when the present
    // subject is picked again: with current 15 and a choice of 15 the record stays unchanged.
    if (!services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), current, IsEditMode(), {}, {})
        || !services::SprChoice().Choose || services::SprChoice().ID == 0 || services::SprChoice().ID == current)
        return;
    const services::tSprCommonRecord& c = services::SprChoice();
    SetIfDiffers(CDS, "Subj_ID", Variant(int32_t(c.ID)));
    QString fullName, name, inn;
    if (services::FindUrFizByCode(QString::number(c.ID), fullName, name, inn, false))
        SetIfDiffers(CDS, "SubjName", Variant(fullName));
    // Subj_ID may have gone from empty to filled, so the state of the subject's card button is
    // worked out again.
    AfterReInitCanCard(false);
}

void TDocsAcPropertyCardFrm::SubjCardBtnClick()
{
    if (const int id = IntOf(CDS, "Subj_ID"); id != 0)
        services::ShowObjectCard(id, 0, 1);
}

bool TDocsAcPropertyCardFrm::Save()
{
    // An unchanged card counts as saved without a call to CardSave, so the Save button still
    // brings it back to mode 1.
    if (!IsChangeCard())
        return true;
    // The pending edit is posted into the dataset before CardSave, so that the last typed values
    // are part of what is saved.
    PostCDS();
    return CardSave(*this);
}

void TDocsAcPropertyCardFrm::SaveBtnClick()
{
    if (!SaveBtn->isEnabled())
        return;
    // A failed save leaves the card in its present mode with the user's input in place.
    if (Save())
        SwitchMode(1);
}

// ---------------------------------------------------------------------------------------------------------------------

const TReestrListDecl& TDocsAccountingPropertySpisFrm::Declaration()
{
    // OfficialName is a column of the list alone, whereas the card shows the official through
    // Official_ID and the users' book. The 17 here is the same query kind that Init passes to
    // JournalItem.
    static const TReestrListDecl d {.FormName = QStringLiteral("DocsAccountingPropertySpisFrm"),
        .Caption = QStringLiteral("Документы, поступившие для учета муниципального имущества"),
        .FormStorageName = QStringLiteral("Документы_поступившие_для_учета_собственности"),
        .QueryKind = 17,
        .Grid = {.StorageName = QStringLiteral("Документы поступившие для учета собственности"),
            .Columns
            = {{"ID", QStringLiteral("Код"), 6}, {"NDoc", QStringLiteral("Номер"), 10}, {"DDoc", QStringLiteral("Дата"), 10},
                {"OUCnt", QStringLiteral("Кол-во карт ОУ"), 8}, {"LicCnt", QStringLiteral("Кол-во карт лиц"), 8},
                {"RecChangeOUCnt", QStringLiteral("Кол-во записей об изменениях сведений об ОУ"), 10},
                {"RecTerminationCnt", QStringLiteral("Кол-во записей о прекращении права собственности на имущество"), 10},
                {"DocConfirmingCnt",
                    QStringLiteral(
                        "Кол-во документов (копий документов), подтверждающих содержащиеся в картах и записях сведения"),
                    10},
                {"TotalSheetsCnt", QStringLiteral("Общее кол-во листов"), 8}, {"SubjName", QStringLiteral("Правообладатель"), 30},
                {"OfficialName", QStringLiteral("ФИО должностного лица"), 20},
                {"OfficialOtdel", QStringLiteral("Структурное подразделение"), 20}, {"Prim", QStringLiteral("Примечание"), 20},
                {"AddDat", QStringLiteral("Дата внесения записи"), 10}}},
        .CardClass = QStringLiteral("TDocsAcPropertyCardFrm")};
    return d;
}

TDocsAccountingPropertySpisFrm::TDocsAccountingPropertySpisFrm(QWidget* AParent)
    : TReestrListForm(Declaration(), AParent)
{
}

bool TDocsAccountingPropertySpisFrm::Init(db::TDataSet* CDS)
{
    // Without the journal's item in the register tree there is nothing to open, so Init ends with
    // false; the text passed here names the missing item. A list that InitList does not open ends
    // the same way.
    const services::TReestrMenuItem* item = JournalItem(QStringLiteral("sDocsAcProperty"), {kReestr}, 17,
        QStringLiteral("В дереве реестров нет журнала документов, поступивших для учета имущества (sDocsAcProperty)!"));
    if (!item)
        return false;
    TReestrListInit init;
    init.CDS = CDS;
    init.Item = item;
    init.WithWindow = true;
    init.DeclineShowsNothing = true;
    if (!InitList(init))
        return false;
    // a document is neither a tree of sub-objects nor an object of mass operations
    for (QPushButton* b : {TreeBtn, MassOperBtn})
        if (b)
            b->hide();
    const bool mayAdd = MayDo(2);
    for (QPushButton* b : {AddBtn, AddAsBtn})
        if (b)
            b->setEnabled(mayAdd);
    return true;
}

void TDocsAccountingPropertySpisFrm::OpenCard(int AMode)
{
    ShowJournalCard(*this, AMode, [this, AMode](int) {
        // The card lives on the stack for one showing. ShowModal returns when it is closed, and
        // its destructor then takes its handler off the journal's dataset. If Init returns false
        // the window does not appear.
        TDocsAcPropertyCardFrm card(this);
        if (card.Init(CDS, AMode, true))
            card.ShowModal();
    });
}

} // namespace ormel::client::subjects
