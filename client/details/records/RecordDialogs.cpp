/*
 * Runs the small dialogs that record an object's inclusion, its exclusion, its move to another
 * database section and the archiving of a contract. The inclusion and exclusion dialogs share a
 * base that takes the card, documents and links from the current dialog context, lets the derived
 * dialog prepare itself in AfterInit and then redraws the basis document. Edits go straight into
 * the caller's data set. On OK these two dialogs can also bring the card's owner rows into line
 * with the record: inclusion ends the previous owner's period and adds a new row, exclusion ends
 * the rows valid on the exclusion day. Returning false from OkBtnClick refuses the operation.
 */
#include "client/details/records/RecordDialogs.h"

#include "client/details/owners/KaznaKinds.h"
#include "client/details/owners/KaznaOwnersMasterForm.h"
#include "client/details/owners/OwnerForm.h"
#include "client/forms/CardOperationHooks.h"
#include "client/forms/FieldValues.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/checks/SubjectChecks.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "shared/OrmelBaseDataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"

#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace ormel::client::details {

ORMEL_REGISTER_WINDOW(TCreateFrm, &TCreateFrm::Init);
ORMEL_REGISTER_WINDOW(TArhFrm, &TArhFrm::Init);
ORMEL_REGISTER_WINDOW(TBaseFrm, &TBaseFrm::Init);
ORMEL_REGISTER_WINDOW(T_NPArhReasonFrm, &T_NPArhReasonFrm::Init);

namespace {

using forms::IntOf;
using forms::TextOf;
using namespace forms;

// Callers compare the result of AskButtons with 1, the first button, so "Да" has to stay in front.
const QStringList kYesNo {QStringLiteral("Да"), QStringLiteral("Нет")};

// A missing data set, a missing field and a null value all come back as Null, so optional columns
// can be read without a separate test.
Variant ValueOf(db::TDataSet* ADataSet, const char* AField)
{
    db::TField* f = ADataSet ? ADataSet->FindField(QString::fromLatin1(AField)) : nullptr;
    return f && !f->IsNull() ? f->Value() : Variant::Null();
}

// A field the data set does not have is skipped silently, and then the set is not put into edit
// either. The row is left unposted: code that writes owner rows calls Post itself, while changes
// to the record stay pending in FCDS.
void Put(db::TDataSet* ADataSet, const char* AField, const Variant& AValue)
{
    if (db::TField* f = ADataSet->FindField(QString::fromLatin1(AField))) {
        EditDataSet(ADataSet);
        f->SetValue(AValue);
    }
}

// Compares whole days and ignores the time. An empty date on either side gives false, so two empty
// dates do not count as the same day.
bool SameDay(const Variant& A, const Variant& B)
{
    return !A.IsEmptyOrNull() && !B.IsEmptyOrNull() && A.AsDateTime().DayNumber() == B.AsDateTime().DayNumber();
}

QString DayText(const Variant& ADate)
{
    return ADate.AsDateTime().ToQDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// The document row's direction as its work name in upper case; empty when unknown.
QString DirectionWorkName(db::TDataSet* ADocs, int ADocID)
{
    if (ADocID == 0)
        return {};
    try {
        // The data set is asked first because it may hold a document that is not yet saved.
        int napr = ADocs && ADocs->Active() ? services::GetFieldIntByID(ADocs, ADocID, QStringLiteral("SpDocNapr_ID")) : 0;
        // a card whose documents page was never opened: the saved row
        if (napr == 0)
            napr = services::GetSQLInt(QStringLiteral("select SpDocNapr_ID from Docs where ID = :ID"),
                {{QStringLiteral("ID"), Variant(int32_t(ADocID))}});
        if (napr == 0)
            return {};
        const Variant w = services::RefBookDataSet(QStringLiteral("SpDocNaprCDS"))
                              .Lookup(QStringLiteral("ID"), Variant(int32_t(napr)), QStringLiteral("WorkName"));
        return w.IsEmptyOrNull() ? QString() : w.AsString().trimmed().toUpper();
    } catch (const std::exception&) {
        // A failed query or lookup counts as an unknown direction. ProposedEndDat then simply
        // proposes the document's own date instead of the exclusion failing.
        return {};
    }
}

// The basis document's row: its text, "Привязать документ" and "Удалить привязку к документу".
template <typename TSelf> TNode DocRow()
{
    using Self = TSelf;
    // Both record dialogs place this row in their own declarations, so the members named here must
    // exist under the same names in each class that uses the template.
    return Row(QStringLiteral("Документ-основание"),
        {
            Custom(ORMEL_MEMBER(DocsEdit)).WithStretch(1),
            Button(ORMEL_MEMBER(DocChooseBtn), QStringLiteral("...")).WithHint(QStringLiteral("Привязать документ")),
            Button(ORMEL_MEMBER(DocDeleteBtn), QStringLiteral("X")).WithHint(QStringLiteral("Удалить привязку к документу")),
        });
}

// The two bounds replace open dates, so period tests are plain number comparisons: an empty start
// sorts before real dates and an empty end after them.
constexpr double kNoEnd = 65382; // 01.01.2079
constexpr double kNoBeg = 2; // 01.01.1900

double DayOf(const Variant& AValue, double AEmpty)
{
    // The year 1900 and anything earlier is treated as not filled in. Other values lose their time
    // part, so 45000.75 becomes 45000 and can be compared with another day exactly.
    return AValue.IsEmptyOrNull() || AValue.AsDateTime().ToQDate().year() <= 1900 ? AEmpty
                                                                                  : std::floor(AValue.AsDateTime().Value());
}

// The subject type of the owners ("Owner"); 0 when the book has none.
int OwnerTypeID()
{
    try {
        // The coalesce over min returns one row even when the book has no match, which is what
        // turns "not found" into 0.
        return services::GetSQLInt(
            QStringLiteral("select coalesce(min(ID), 0) from SpOwnerType where upper(WorkName) = 'OWNER'"));
    } catch (const std::exception&) {
        // A failed query looks the same to the callers as a missing type: they report that the
        // owner type is not defined and leave the owner rows alone.
        return 0;
    }
}

// A data set without the Linked field, or a row where it is null, counts as not linked.
bool Linked(db::TDataSet* AOwners)
{
    const db::TField* f = AOwners->FindField(QStringLiteral("Linked"));
    return f && !f->IsNull() && f->AsInteger() != 0;
}

// The row of the type valid on the day (not a linked one); 0 when none.
int OwnerRowOn(db::TDataSet* AOwners, int AType, double ADay)
{
    // Walks the rows until the first match. Both ends of the period are inclusive: a row valid
    // from 45000 to 45010 matches day 45010 but not 45011, and an empty end matches any later day
    // up to kNoEnd.
    int found = 0;
    // The cursor is put back afterwards, so the caller gets only an ID and has to Locate the row
    // before reading or changing it.
    const db::TBookmark at = AOwners->GetBookmark();
    // With the controls disabled, bound editors do not follow the cursor during the walk. The
    // matching EnableControls must run before the function returns, because later steps refuse to
    // work while controls are disabled.
    AOwners->DisableControls();
    for (AOwners->First(); !AOwners->Eof() && found == 0; AOwners->Next())
        if (IntOf(AOwners, "SpOwnerType_ID") == AType && !Linked(AOwners) && DayOf(ValueOf(AOwners, "BegDat"), kNoBeg) <= ADay
            && DayOf(ValueOf(AOwners, "EndDat"), kNoEnd) >= ADay)
            found = IntOf(AOwners, "ID");
    if (AOwners->BookmarkValid(at))
        AOwners->GotoBookmark(at);
    AOwners->EnableControls();
    return found;
}

void ShowAutomationBox(const QString& AText)
{
    ui::ShowMessageOK(AText, ui::miShieldError, QString(), QStringLiteral("Ошибка автоматизации"));
}

db::TDataSet* CardOwnerRows(services::ICard* ACard)
{
    const auto& rows = forms::CardOperationHooks().OwnerRows;
    // Gives null both when there is no card and when no OwnerRows hook is installed. The callers
    // treat the two cases alike and show the message for the programmer.
    return ACard && rows ? rows(*ACard) : nullptr;
}

const QString kProgrammerBox = QStringLiteral("Сообщение для программиста!\r\nНе определен набор данных \"Субъекты\"");
const QString kNoOwnerType = QStringLiteral("Не определен тип субъекта \"Собственник\" (рабочее наименование \"Owner\")");

} // namespace

// -- the record and its basis document ----------------------------------------------------------------

TRecordDocDialog::TRecordDocDialog(const TDialogDecl& ADecl, QWidget* AParent)
    : TDialogForm(ADecl, AParent)
{
}

bool TRecordDocDialog::InitRecord(
    QString ACaption, int AReestr, int, int, int, int AState, int, bool AFlag, QString, QString, QString, db::TDataSet* ADataSet)
{
    // The register call has no parameters for links, card or documents, so they come from the
    // dialog context, which is read once here and copied into the members.
    const services::TDetailsDialogContext& c = services::CurrentDetailsDialog();
    FCDS = ADataSet;
    FReestr = AReestr;
    FMode = AState;
    FLinks = c.Links;
    FInitDocID = c.InitDocID;
    FCard = c.Card;
    // Documents passed by the caller win over the card's own "Docs" detail. With neither, FDocs
    // stays null and the direction is read from the saved row instead.
    FDocs = c.Docs ? c.Docs : (FCard ? FCard->Detail(QStringLiteral("Docs")) : nullptr);
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    DS->SetDataSet(FCDS);
    // Links that are already open are left as they are, so changes pending in them are not lost by
    // reopening. An empty record has no ID to open them by.
    if (FLinks && !FLinks->Active() && !IsDataSetEmpty(FCDS))
        services::OpenDataSetWithParam(FLinks, Variant(int32_t(IntOf(FCDS, "ID"))), QStringLiteral("Key_ID"), true);
    // Has to come before the two refreshes: the exclusion dialog may switch FMode to viewing in
    // AfterInit, and the document buttons depend on the mode.
    AfterInit();
    RefreshDocText();
    RefreshDocButtons();
    return AFlag;
}

void TRecordDocDialog::RefreshDocText()
{
    // The derived dialog supplies the names of its ID, number and date fields and its link table,
    // which lets the same code serve both the inclusion and the exclusion document.
    const TDocFields f = DocFields();
    if (IntOf(FCDS, f.ID) == 0) {
        DocsEdit->clear();
        return;
    }
    // The text is built from the record's own copies of number and date. Number 15 dated 3 March
    // 2020 reads "№ 15 от 03.03.2020", and without a date only "№ 15" is shown.
    QString t = QStringLiteral("№ ") + TextOf(FCDS, f.Number);
    const Variant d = ValueOf(FCDS, f.Date);
    if (!d.IsEmptyOrNull())
        t += QStringLiteral(" от ") + DayText(d);
    DocsEdit->setText(t.trimmed());
}

void TRecordDocDialog::RefreshDocButtons()
{
    // When viewing, the choose button stays usable if there is a linked or basis document to look
    // at, and the chooser is then opened with Choose off. Deleting needs edit mode and a document.
    const bool hasLinks = FLinks && FLinks->Active() && !FLinks->IsEmpty();
    const bool hasDoc = IntOf(FCDS, DocFields().ID) != 0;
    DocChooseBtn->setEnabled(!ViewMode() || hasLinks || hasDoc);
    DocDeleteBtn->setEnabled(!ViewMode() && hasDoc);
}

void TRecordDocDialog::DocChooseBtnClick()
{
    const TDocFields f = DocFields();
    // The request tells the chooser which record fields hold the document, so one call covers both
    // dialogs. Choose carries the mode: in viewing the chooser gets it as false.
    services::TChooseDocument a;
    a.EditMode = FMode;
    a.Owner = FCDS;
    a.Master = FCDS;
    a.Docs = FDocs;
    a.Reestr = FReestr;
    a.Choose = !ViewMode();
    a.InitID = FInitDocID;
    a.IDField = QString::fromLatin1(f.ID);
    a.NumberField = QString::fromLatin1(f.Number);
    a.DateField = QString::fromLatin1(f.Date);
    a.Links = FLinks;
    // several linked documents where the department keeps several (the chooser reads the constant), in both dialogs
    a.AllowSeveral = true;
    a.LinkKeyField = QStringLiteral("Key_ID");
    a.LinkGenerator = QString::fromLatin1(f.LinkTable);
    a.ForKeyID = IntOf(FCDS, "ID");
    // The inclusion dialog sets FAsksState in its constructor, since it asks about the object's
    // state itself on OK.
    a.DisableActualizationObj = FAsksState;
    const int id = FCard ? services::ChooseCardDocument(*FCard, a) : services::ChooseDocument(a);
    // An ID of 0 means nothing was chosen. SprChoice is shared state, so the document date in
    // Other is read right after the call and handed on before anything else can overwrite it.
    if (id != 0 && !ViewMode())
        AfterDocChosen(id, services::SprChoice().Other);
    RefreshDocText();
    RefreshDocButtons();
}

void TRecordDocDialog::DocDeleteBtnClick()
{
    const TDocFields f = DocFields();
    // Clears the ID, number and date together. The mode is not tested here: the rule is that
    // RefreshDocButtons keeps this button disabled while viewing.
    services::ClearDocLink(FCDS, QString::fromLatin1(f.ID), QString::fromLatin1(f.Number), QString::fromLatin1(f.Date));
    RefreshDocText();
    RefreshDocButtons();
}

// -- inclusion ------------------------------------------------------------------------------------------

const TDialogDecl& TCreateFrm::Declaration()
{
    using Self = TCreateFrm;
    // The declaration is built once, on the first call, and the same object is returned
    // afterwards. It therefore holds nothing that depends on a particular record.
    static const TDialogDecl d = [] {
        TDialogDecl c;
        c.Caption = QStringLiteral("Сведения о включении");
        c.OkCaption = QStringLiteral("Выполнить");
        c.CancelCaption = QStringLiteral("Отменить");
        c.MinWidth = 460;
        c.Body = {
            Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("Дата включения")).OfKind(ui::TValueKind::vkDate),
            Field(ORMEL_MEMBER(CreateReasonDBLEdit), "SpCreateReason_ID", QStringLiteral("Причина включения"))
                .List("SpCreateReasonCDS"),
            Panel(ORMEL_MEMBER(OwnerPanel), TLayout::Vertical,
                {
                    Row(QStringLiteral("Собственник"),
                        {
                            Custom(ORMEL_MEMBER(OwnerIDEdit)),
                            Custom(ORMEL_MEMBER(OwnerNameEdit)).WithStretch(1),
                            Button(ORMEL_MEMBER(SprOwnerBtn), QStringLiteral("..."))
                                .WithHint(QStringLiteral("Выбрать из списка")),
                            Button(ORMEL_MEMBER(actOwner), QStringLiteral("Карточка")),
                        }),
                }),
            DocRow<Self>(),
        };
        return c;
    }();
    return d;
}

TCreateFrm::TCreateFrm(QWidget* AParent)
    : TRecordDocDialog(Declaration(), AParent)
{
    setObjectName(QStringLiteral("CreateFrm"));
    FAsksState = true;
    // The member widgets are used from the next line on, so the form has to be built before
    // anything is set or connected.
    BuildForm();
    // The text is derived from the record by RefreshDocText, so typing here would have no effect
    // on the document link.
    DocsEdit->setReadOnly(true);
    OwnerNameEdit->setReadOnly(true);
    OwnerIDEdit->setMaximumWidth(90);
    // Stays hidden until AfterInit has found out whether the automated inclusion applies to this
    // register.
    OwnerPanel->setVisible(false);
    // Qt emits editingFinished on Enter and on loss of focus, so a typed code is looked up once it
    // is complete and not at each key.
    QObject::connect(OwnerIDEdit, &QLineEdit::editingFinished, this, [this] { OwnerIDEditValidate(); });
    QObject::connect(SprOwnerBtn, &QPushButton::clicked, this, [this] { actSprOwnerExecute(); });
    QObject::connect(actOwner, &QPushButton::clicked, this, [this] { actOwnerExecute(); });
    actOwner->setEnabled(false);
    QObject::connect(DocChooseBtn, &QPushButton::clicked, this, [this] { DocChooseBtnClick(); });
    QObject::connect(DocDeleteBtn, &QPushButton::clicked, this, [this] { DocDeleteBtnClick(); });
}

void TCreateFrm::AfterInit()
{
    // a subject is formed, not included
    if (services::IsReestrInItem(FReestr, QStringLiteral("sUrFiz")))
        setWindowTitle(QStringLiteral("Сведения об образовании"));
    BegDatDBEdit->SetReadOnly(ViewMode());
    CreateReasonDBLEdit->SetReadOnly(ViewMode());
    OkBtn->setEnabled(!ViewMode());
    OwnerIDEdit->setReadOnly(ViewMode());
    SprOwnerBtn->setEnabled(!ViewMode());
    // the owner panel: the automated inclusion of an object (a subject is formed, it has no owner)
    const bool automated = services::SystemConsts().Flag(QStringLiteral("AutomationInclusion"))
        && !services::IsReestrInItem(FReestr, QStringLiteral("sUrFiz"));
    OwnerPanel->setVisible(automated);
    if (!automated)
        return;
    // The rows belong to the card and are shared with it, so changes made here on OK show up in
    // the card's own list of owners.
    FOwners = CardOwnerRows(FCard);
    if (!FOwners) {
        // The panel stays visible but disabled. OkBtnClick tests for that and skips the owner
        // part, so the inclusion itself can still be carried out.
        OwnerPanel->setEnabled(false);
        ShowAutomationBox(kProgrammerBox);
        return;
    }
    FSpOwnerTypeID = OwnerTypeID();
    if (FSpOwnerTypeID == 0) {
        OwnerPanel->setEnabled(false);
        ShowAutomationBox(QStringLiteral("Сообщение для программиста!\r\n") + kNoOwnerType);
        return;
    }
    // Without an inclusion date the owner is looked up as of today.
    const double day = DayOf(ValueOf(FCDS, "BegDat"), std::floor(TDateTime::Today().Value()));
    // An owner already valid on that day is proposed first. If there is none, the constant
    // Owner_ID supplies the default, and 0 there leaves the owner empty.
    if (const int row = OwnerRowOn(FOwners, FSpOwnerTypeID, day);
        row != 0 && FOwners->Locate(QStringLiteral("ID"), Variant(int32_t(row))))
        SetOwner(IntOf(FOwners, "SpOwner_ID"), TextOf(FOwners, "OwnerName"));
    else if (const int constOwner = services::ReadConstValue(QStringLiteral("Owner_ID"), QStringLiteral("0")).toInt()) {
        QString full, name, inn;
        services::FindUrFizByID(constOwner, full, name, inn, true);
        SetOwner(constOwner, full.isEmpty() ? name : full);
    }
}

// The single place that changes the owner, so that the ID, the name, both edits and the card
// button agree. An ID of 0 is shown as an empty code and disables the card button.
void TCreateFrm::SetOwner(int AID, const QString& AName)
{
    FOwnerID = AID;
    FOwnerName = AName;
    OwnerIDEdit->setText(AID != 0 ? QString::number(AID) : QString());
    OwnerNameEdit->setText(AName);
    actOwner->setEnabled(AID != 0);
}

void TCreateFrm::actSprOwnerExecute()
{
    // The list can be opened in viewing too, which is why the mode is tested again after it
    // closes. Choose tells a real choice from a list that was just closed.
    if (services::ShowUrFizSpis(
            services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), FOwnerID, !ViewMode(), QString(), QString())
        && !ViewMode() && services::SprChoice().Choose) {
        // The full name is preferred, and the short one fills in when it is empty, as in the
        // lookup by code.
        const Variant name
            = services::SprChoice().FullName.IsEmptyOrNull() ? services::SprChoice().Name : services::SprChoice().FullName;
        SetOwner(services::SprChoice().ID, name.IsEmptyOrNull() ? QString() : name.AsString());
    }
}

void TCreateFrm::actOwnerExecute()
{
    // the owner's card, for viewing
    if (FOwnerID != 0)
        services::ShowObjectCard(FOwnerID, 0, 1);
}

void TCreateFrm::OwnerIDEditValidate()
{
    const QString code = OwnerIDEdit->text().trimmed();
    // Emptying the code or typing 0 removes the owner, and OkBtnClick then leaves the owner rows
    // untouched.
    if (code.isEmpty() || code == QLatin1String("0")) {
        SetOwner(0, QString());
        return;
    }
    QString full, name, inn;
    if (!services::FindUrFizByID(code.toInt(), full, name, inn, true)) {
        services::ShowError(QStringLiteral("Для отмены нажмите ESC!"));
        OwnerIDEdit->setFocus();
        return;
    }
    SetOwner(code.toInt(), full.isEmpty() ? name : full);
}

bool TCreateFrm::CloseOwnersBeforeInclusion(const Variant& AEnd, const Variant& ABeg)
{
    // The new period runs from i to e, with open dates replaced by the bounds. With no inclusion
    // date i is 2, no start can be lower, and the first other owner of the type that starts by e
    // counts as an overlap.
    const double e = DayOf(AEnd, kNoEnd), i = DayOf(ABeg, kNoBeg);
    int previous = 0;
    // Repeats until no other owner starts inside the period or the user gives up mending.
    for (bool overlap = true; overlap;) {
        overlap = false;
        // Reset on each pass, because the user may have changed or removed the row found before.
        previous = 0;
        const db::TBookmark at = FOwners->GetBookmark();
        FOwners->DisableControls();
        for (FOwners->First(); !FOwners->Eof(); FOwners->Next()) {
            // Rows of other types and rows of the new owner itself do not stand in the way of the
            // inclusion.
            if (IntOf(FOwners, "SpOwnerType_ID") != FSpOwnerTypeID || IntOf(FOwners, "SpOwner_ID") == FOwnerID)
                continue;
            // With a period of 45000 to 45100, a start at 45050 is an overlap the user must
            // resolve, a start at 45200 is passed over, and a start at 44000 makes the row the
            // previous owner.
            const double b = DayOf(ValueOf(FOwners, "BegDat"), kNoBeg);
            if (b >= i && b <= e) {
                overlap = true;
                break;
            }
            // The scan ends at the first row that starts before the period, so which row counts as
            // the previous owner follows from the order of the rows in FOwners.
            if (b < i) {
                previous = IntOf(FOwners, "ID");
                break;
            }
        }
        if (FOwners->BookmarkValid(at))
            FOwners->GotoBookmark(at);
        FOwners->EnableControls();
        // the user mends the rows in the right holders' window, then they are looked at again
        if (overlap
            && !MendOverlappingOwners(QStringLiteral("В периоде включения объекта в собственность объект находится в "
                                                     "собственности другого субъекта!"),
                FCDS, FOwners, FReestr, FDocs))
            return false;
    }
    if (previous != 0 && FOwners->Locate(QStringLiteral("ID"), Variant(int32_t(previous)))
        && DayOf(ValueOf(FOwners, "EndDat"), kNoEnd) >= i) {
        // The previous owner's period ends the day before the new one begins: for an inclusion on
        // 45000 it becomes 44999. A row that had already ended earlier keeps its own end date.
        Put(FOwners, "EndDat", Variant(TDateTime(i - 1)));
        FOwners->Post();
    }
    return true;
}

bool TCreateFrm::AddInclusionOwner()
{
    // Runs first so that the earlier owner's period is closed before the new row opens its own.
    if (!CloseOwnersBeforeInclusion(ValueOf(FCDS, "EndDat"), ValueOf(FCDS, "BegDat")))
        return false;
    // The ID is taken before Append, so a failed generator does not leave a half-filled row in the
    // data set.
    const int id = services::GetGenValue(QStringLiteral("Owners"), true);
    if (id == 0)
        return false;
    FOwners->Append();
    Put(FOwners, "ID", Variant(int32_t(id)));
    Put(FOwners, "Key_ID", Variant(int32_t(IntOf(FCDS, "ID"))));
    Put(FOwners, "SpOwnerType_ID", Variant(int32_t(FSpOwnerTypeID)));
    Put(FOwners, "SpOwner_ID", Variant(int32_t(FOwnerID)));
    Put(FOwners, "OwnerName", Variant(FOwnerName));
    Put(FOwners, "BegDat", ValueOf(FCDS, "BegDat"));
    Put(FOwners, "EndDat", ValueOf(FCDS, "EndDat"));
    const int own
        = services::GetSQLInt(QStringLiteral("select coalesce(min(ID), 0) from SpHozVed where upper(WorkName) = 'OWN'"));
    // Both this column and the next one are optional: without a matching book row or setting they
    // stay empty.
    if (own != 0)
        Put(FOwners, "SpHozVed_ID", Variant(int32_t(own)));
    if (const int vidSob = services::SystemConsts().SpVidSob_ID_ForKazna_And_Bal)
        Put(FOwners, "SpVidSob_ID", Variant(int32_t(vidSob)));
    // The new row remains current after Post, and SyncInclusionOwner goes on to attach the
    // documents to it.
    FOwners->Post();
    return true;
}

bool TCreateFrm::SyncInclusionOwner()
{
    // Worked out again instead of reusing the day from AfterInit, because the user may have
    // changed the inclusion date in the meantime.
    const double day = DayOf(ValueOf(FCDS, "BegDat"), std::floor(TDateTime::Today().Value()));
    const int row = OwnerRowOn(FOwners, FSpOwnerTypeID, day);
    if (row != 0 && FOwners->Locate(QStringLiteral("ID"), Variant(int32_t(row))) && IntOf(FOwners, "SpOwner_ID") == FOwnerID) {
        // the owner already holds the object: only the documents follow
    } else if (!AddInclusionOwner())
        return false;
    // From here on documents are written to the current row, so it is checked once more that this
    // row really belongs to the chosen owner.
    if (IntOf(FOwners, "SpOwner_ID") != FOwnerID) {
        ShowAutomationBox(QStringLiteral("Субъект не определен!"));
        return false;
    }
    // The link sets are details of the owner row and follow it only with controls enabled. With
    // them disabled, the links could end up with another owner.
    if (FOwners->ControlsDisabled()) {
        ShowAutomationBox(QStringLiteral("OwnersCDS.ControlsDisabled = True!"));
        return false;
    }
    db::TDataSet *links = nullptr, *outLinks = nullptr;
    // Yields the links for both directions. Inclusion uses the first set, exclusion the second.
    OwnerDocLinks(FOwners, links, outLinks);
    if (!CopyLinksToOwner(FLinks, links, "OwnersDocsLink", IntOf(FOwners, "ID")))
        return false;
    const int doc = IntOf(FCDS, "DocsIn_ID");
    // Written only when the document differs, so an unchanged owner row is not marked as modified.
    if (doc != 0 && IntOf(FOwners, "Docs_ID") != doc) {
        Put(FOwners, "Docs_ID", Variant(int32_t(doc)));
        FOwners->Post();
    }
    return true;
}

void TCreateFrm::AfterDocChosen(int, const Variant& ADate)
{
    // A document without a date proposes nothing.
    if (ADate.IsEmptyOrNull())
        return;
    const Variant beg = ValueOf(FCDS, "BegDat");
    // An empty inclusion date is filled without asking. A different one is replaced only after a
    // "Да", and the same day raises no question.
    if (beg.IsEmptyOrNull())
        Put(FCDS, "BegDat", ADate);
    else if (!SameDay(beg, ADate)
        && services::AskButtons(
               QStringLiteral("Изменить дату включения на ") + DayText(ADate) + QStringLiteral(" (дата документа-основания)?"), 3,
               kYesNo, 1)
            == 1)
        Put(FCDS, "BegDat", ADate);
}

bool TCreateFrm::OkBtnClick()
{
    if (ViewMode())
        return true;
    // Each condition covers a case with nothing to synchronise: no owner rows, automation off or
    // unavailable, no owner chosen. In Qt isVisible is true only while the dialog itself is shown,
    // so an undisplayed dialog skips this step as well.
    if (FOwners && OwnerPanel->isVisible() && OwnerPanel->isEnabled() && FOwnerID != 0 && !SyncInclusionOwner())
        return false;
    // the inclusion asked for while an object is made current proposes no state
    if (services::InclusionQuiet())
        return true;
    const int state = IntOf(FCDS, "SpState_ID");
    // State 2 is the one the question calls current. It is offered only if the record has no
    // exclusion date and the user may set it. The right is tested before the question, so nobody
    // is asked about a change they cannot make.
    if (state != 2 && state != 3 && state != 21 && ValueOf(FCDS, "EndDat").IsEmptyOrNull()
        && services::CheckStateChangeRight(FCDS, FReestr, 2, false)
        && services::AskButtons(QStringLiteral("Изменить состояние объекта на \"АКТУАЛЬНЫЙ\"?"), 3, kYesNo, 1) == 1)
        Put(FCDS, "SpState_ID", Variant(int32_t(2)));
    return true;
}

// -- exclusion ------------------------------------------------------------------------------------------

const TDialogDecl& TArhFrm::Declaration()
{
    using Self = TArhFrm;
    static const TDialogDecl d = [] {
        TDialogDecl c;
        c.Caption = QStringLiteral("Сведения об исключении");
        c.OkCaption = QStringLiteral("Выполнить");
        c.CancelCaption = QStringLiteral("Отменить");
        c.MinWidth = 460;
        c.Body = {
            Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("Дата исключения")).OfKind(ui::TValueKind::vkDate),
            Field(ORMEL_MEMBER(ArhReasonDBLEdit), "SpArhReason_ID", QStringLiteral("Причина исключения")).List("SpArhReasonCDS"),
            DocRow<Self>(),
            Row(QString(),
                {
                    Button(ORMEL_MEMBER(ArhIncludedObjBtn), QStringLiteral("Исключить объекты")).WithStretch(1),
                    Button(ORMEL_MEMBER(IncludedObjSpisBtn), QStringLiteral("...")).WithHint(QStringLiteral("Список объектов")),
                }),
        };
        return c;
    }();
    return d;
}

TArhFrm::TArhFrm(QWidget* AParent)
    : TRecordDocDialog(Declaration(), AParent)
{
    setObjectName(QStringLiteral("ArhFrm"));
    BuildForm();
    DocsEdit->setReadOnly(true);
    QObject::connect(DocChooseBtn, &QPushButton::clicked, this, [this] { DocChooseBtnClick(); });
    QObject::connect(DocDeleteBtn, &QPushButton::clicked, this, [this] { DocDeleteBtnClick(); });
    QObject::connect(ArhIncludedObjBtn, &QPushButton::clicked, this, [this] { ArhIncludedObjBtnClick(); });
    QObject::connect(IncludedObjSpisBtn, &QPushButton::clicked, this, [this] { IncludedObjSpisBtnClick(); });
}

Variant TArhFrm::ProposedEndDat(const Variant& ADocDate, const QString& ADirectionWorkName)
{
    // No document date gives no proposal, and AfterDocChosen then leaves the exclusion date as it
    // is.
    if (ADocDate.IsEmptyOrNull())
        return Variant::Null();
    const TDateTime d(std::floor(ADocDate.AsDateTime().Value()));
    // For this direction the object is excluded the day before the document: a date of 10.05.2021
    // proposes 09.05.2021. For other directions the document's own day is proposed, without its
    // time.
    if (ADirectionWorkName.trimmed().toUpper() == QLatin1String("LEGALREGOWNERNOTMUNSHARE"))
        return Variant(TDateTime(d.Value() - 1));
    return Variant(d);
}

void TArhFrm::AfterInit()
{
    // an object the user may not archive is only shown
    if (IntOf(FCDS, "SpState_ID") != 3 && !services::CheckStateChangeRight(FCDS, FReestr, 3, false))
        FMode = 1;
    // Set after the check above, since that check may just have switched the dialog to viewing.
    EndDatDBEdit->SetReadOnly(ViewMode());
    ArhReasonDBLEdit->SetReadOnly(ViewMode());
    OkBtn->setEnabled(!ViewMode());
    CountIncluded();
}

void TArhFrm::CountIncluded()
{
    // Starts from 0, so records outside the object registers and unsaved records show no buttons
    // for included objects.
    FIncluded = 0;
    const int id = IntOf(FCDS, "ID");
    if (id != 0 && services::IsReestrInItem(FReestr, QStringLiteral("sAppartTable"))) {
        try {
            FIncluded = services::GetSQLInt(
                QStringLiteral("select Count(*) as Cnt from Appart m where ") + services::GetIncludedObjWhere(id));
        } catch (const std::exception&) {
            // A failed count only hides the two buttons, and the exclusion itself still works.
            FIncluded = 0;
        }
    }
    ArhIncludedObjBtn->setText(QStringLiteral("Исключить объекты (") + QString::number(FIncluded) + QStringLiteral(")"));
    // The record's own register decides the hint, with the register the dialog was opened for as
    // the fallback.
    const int r = IntOf(FCDS, "SpReestr_ID") != 0 ? IntOf(FCDS, "SpReestr_ID") : FReestr;
    ArhIncludedObjBtn->setToolTip(r == 1 ? QStringLiteral("Исключить комнаты данного помещения")
            : r == 9 ? QStringLiteral("Исключить объекты данного имущественного комплекса")
            : r == 61 ? QStringLiteral("Исключить помещения/комнаты данного здания")
                      : QStringLiteral("Исключить объекты, входящие в состав данного объекта"));
    ArhIncludedObjBtn->setVisible(FIncluded > 0);
    IncludedObjSpisBtn->setVisible(FIncluded > 0);
    ArhIncludedObjBtn->setEnabled(!ViewMode());
}

void TArhFrm::AfterDocChosen(int ADocID, const Variant& ADate)
{
    const Variant proposed = ProposedEndDat(ADate, DirectionWorkName(FDocs, ADocID));
    if (proposed.IsEmptyOrNull())
        return;
    // Found by comparing the proposal with the document date, so the question explains why the
    // proposed day differs from the one on the document.
    const bool dayBefore = !SameDay(proposed, ADate);
    const Variant end = ValueOf(FCDS, "EndDat");
    if (end.IsEmptyOrNull())
        Put(FCDS, "EndDat", proposed);
    else if (!SameDay(end, proposed)
        && services::AskButtons(QStringLiteral("Изменить дату исключения на ") + DayText(proposed)
                   + (dayBefore ? QStringLiteral(" (предыдущий день даты документа-основания)?")
                                : QStringLiteral(" (дата документа-основания)?")),
               3, kYesNo, 1)
            == 1)
        Put(FCDS, "EndDat", proposed);
}

bool TArhFrm::CheckArhKazna()
{
    // Without an exclusion date there is nothing to check, and the owner rows are not closed
    // either.
    if (ValueOf(FCDS, "EndDat").IsEmptyOrNull())
        return true;
    const bool withBuh = services::ReadConstValue(QStringLiteral("WithBuh")) == QLatin1String("Y");
    const QStringList buttons {QStringLiteral("Продолжить"), QStringLiteral("Отмена")};
    // Returns true when the operation must stop. With WithBuh set to "Y" the user only gets a
    // warning and cannot go on; otherwise "Продолжить" lets the exclusion continue.
    auto refuse = [&](const QString& AForbidden, const QString& AAsk) {
        if (withBuh) {
            services::ShowWarning(AForbidden);
            return true;
        }
        return services::AskButtons(AAsk, 2, buttons, 2) != 1;
    };
    if (IsInKazna(FCDS)
        && refuse(QStringLiteral("Объект находится в казне.\r\nОперация запрещена!\r\n\r\nИсключите объект из казны и "
                                 "попробуйте снова"),
            QStringLiteral("Объект находится в казне. Требуется исключение объекта из казны")))
        return false;
    if (IsInZabalans(FCDS)
        && refuse(QStringLiteral("Объект находится на забалансовом учете.\r\nОперация запрещена!\r\n\r\nСнимите объект с "
                                 "забалансового учета и попробуйте снова."),
            QStringLiteral("Объект находится на забалансовом учете. Требуется снятие объекта с забалансового учета.")))
        return false;
    // Comes last because it changes owner rows, which must not happen before both questions have
    // been passed.
    return CloseOwnersOnExclusion();
}

void TArhFrm::MirrorPhysicallyLiquidated()
{
    db::TField* f = FCDS->FindField(QStringLiteral("PhysicallyLiquidated"));
    if (!f)
        return;
    const int reason = IntOf(FCDS, "SpArhReason_ID");
    // No reason chosen gives an empty flag, which counts as not liquidated.
    const Variant flag = reason == 0
        ? Variant()
        : services::RefBookDataSet(QStringLiteral("SpArhReasonCDS"))
              .Lookup(QStringLiteral("ID"), Variant(int32_t(reason)), QStringLiteral("PhysicallyLiquidated"));
    const bool liquidated = !flag.IsEmptyOrNull() && flag.AsString().trimmed().toUpper() == QLatin1String("Y");
    // Leaves the record out of edit mode when the mark already agrees. A null field is still
    // filled, even with false.
    if (!f->IsNull() && f->AsBoolean() == liquidated)
        return;
    // the field is not sent back: the mark is only shown
    EditDataSet(FCDS);
    f->SetAsBoolean(liquidated);
}

bool TArhFrm::CloseOwnersOnExclusion()
{
    // True here means "nothing to do": automation is off, the dialog is viewing, or the record is
    // a subject, which has no owners.
    if (!services::SystemConsts().Flag(QStringLiteral("AutomationExclusion")) || ViewMode()
        || services::IsReestrInItem(FReestr, QStringLiteral("sUrFiz")))
        return true;
    // Asked before any owner row is touched, so a refusal leaves the rows as they were.
    if (!services::CheckObjArhActualDogs(FCDS))
        return false;
    const int ownerType = OwnerTypeID();
    if (ownerType == 0) {
        services::ShowError(QStringLiteral("Сообщение для администратора системы!\r\n") + kNoOwnerType);
        return false;
    }
    db::TDataSet* owners = CardOwnerRows(FCard);
    if (!owners) {
        ShowAutomationBox(kProgrammerBox);
        return false;
    }
    // With this setting on, rows of type 1 are closed together with the owner's rows.
    const bool withBalance = services::SystemConsts().Flag(QStringLiteral("CloseBalExclusionObj"));
    const Variant end = ValueOf(FCDS, "EndDat");
    const double e = DayOf(end, kNoEnd);
    // the rows first, then each with its links (a detail follows its master only with the controls on)
    std::vector<int> rows;
    {
        const db::TBookmark at = owners->GetBookmark();
        owners->DisableControls();
        for (owners->First(); !owners->Eof(); owners->Next()) {
            // A row is taken when its period contains the exclusion day. For day 45000, a row from
            // 44000 with an open end qualifies, while one that ended on 44999 or starts on 45001
            // does not.
            const int type = IntOf(owners, "SpOwnerType_ID");
            if ((type == ownerType || (withBalance && type == 1)) && !Linked(owners)
                && DayOf(ValueOf(owners, "BegDat"), kNoBeg) <= e && DayOf(ValueOf(owners, "EndDat"), kNoEnd) >= e)
                rows.push_back(IntOf(owners, "ID"));
        }
        if (owners->BookmarkValid(at))
            owners->GotoBookmark(at);
        owners->EnableControls();
    }
    db::TDataSet *links = nullptr, *outLinks = nullptr;
    OwnerDocLinks(owners, links, outLinks);
    const int doc = IntOf(FCDS, "DocsOUT_ID");
    for (const int row : rows) {
        // The cursor was put back after the walk, so each row is located again. A row that can no
        // longer be found is skipped.
        if (!owners->Locate(QStringLiteral("ID"), Variant(int32_t(row))))
            continue;
        if (owners->ControlsDisabled()) {
            ShowAutomationBox(QStringLiteral("OwnersCDS.ControlsDisabled = True!"));
            return false;
        }
        // The last day of ownership is the exclusion day itself. Rows closed by an earlier attempt
        // still contain that day and are found again, but the comparison keeps them from being
        // rewritten.
        if (DayOf(ValueOf(owners, "EndDat"), kNoEnd) != e) {
            Put(owners, "EndDat", end);
            owners->Post();
        }
        // Works on the current owner row, so it has to stay after Locate and the controls test.
        if (!CopyLinksToOwner(FLinks, outLinks, "OwnersDocsOutLink", row))
            return false;
        if (doc != 0 && IntOf(owners, "DocsOut_ID") != doc) {
            Put(owners, "DocsOut_ID", Variant(int32_t(doc)));
            owners->Post();
        }
    }
    return true;
}

// Returns false only if the archive check refuses. A state that does not qualify, a missing right
// and the answer "Нет" all return true and leave the state alone. AWhose goes into the question as
// it is, so it needs its own trailing space.
bool TArhFrm::OfferArchiveState(const QString& AWhose)
{
    const int state = IntOf(FCDS, "SpState_ID");
    if ((state != 2 && state != 21) || !services::CheckStateChangeRight(FCDS, FReestr, 3, false))
        return true;
    if (services::AskButtons(
            QStringLiteral("Изменить состояние ") + AWhose + QStringLiteral("объекта на \"Архивный\"?"), 3, kYesNo, 1)
        != 1)
        return true;
    // Subjects and objects have different conditions for archiving, so the register selects the
    // check.
    const bool allowed = services::IsReestrInItem(FReestr, QStringLiteral("sUrFiz")) ? services::CheckUrFizCanArchive(FCDS)
                                                                                     : services::CheckObjArhActualDogs(FCDS);
    if (!allowed)
        return false;
    Put(FCDS, "SpState_ID", Variant(int32_t(3)));
    return true;
}

bool TArhFrm::OkBtnClick()
{
    if (ViewMode())
        return true;
    if (!CheckArhKazna())
        return false;
    // Follows the checks, so a refused exclusion does not change the mark.
    MirrorPhysicallyLiquidated();
    // a refused archive check keeps the state; the dates stay as entered
    OfferArchiveState(QString());
    return true;
}

void TArhFrm::ArhIncludedObjBtnClick()
{
    if (ViewMode())
        return;
    // Reports the first missing value and moves the focus to its control. For fields ending in
    // "_ID" a 0 counts as missing too: DocsOUT_ID = 0 is reported just like a null one.
    auto require = [&](const char* AField, const QString& AText, QWidget* AFocus) {
        if (!ValueOf(FCDS, AField).IsEmptyOrNull()
            && !(QString::fromLatin1(AField).endsWith(QLatin1String("_ID")) && ValueOf(FCDS, AField).AsInteger() == 0))
            return true;
        services::ShowError(AText);
        if (AFocus && AFocus->isEnabled())
            AFocus->setFocus();
        return false;
    };
    if (!require("EndDat", QStringLiteral("Дата исключения обязательно должна быть указана!"), EndDatDBEdit)
        || !require("SpArhReason_ID", QStringLiteral("Причина исключения обязательно должна быть указана!"), ArhReasonDBLEdit)
        || !require("DocsOUT_ID", QStringLiteral("Документ-основание обязательно должен быть указан!"), DocChooseBtn))
        return;
    // Unlike on OK, a refused archive check stops here: the included objects are not archived when
    // the object containing them may not be.
    if (!CheckArhKazna() || !OfferArchiveState(QStringLiteral("текущего ")))
        return;
    // the server archives the included objects from the saved record
    if (!services::SaveCardIfChanged(FCard))
        return;
    services::ArchiveIncludedObjects(IntOf(FCDS, "ID"));
    // Refreshes the count and the buttons after the server has changed the included objects.
    CountIncluded();
    accept();
}

void TArhFrm::IncludedObjSpisBtnClick()
{
    const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
    // The list uses the same condition as CountIncluded, so it shows the objects behind the number
    // on the button. They may be changed from the list, hence the recount afterwards.
    services::ShowAppartSpis(item, 0, false, services::GetIncludedObjWhere(IntOf(FCDS, "ID")), QString());
    CountIncluded();
}

// -- the database section -------------------------------------------------------------------------------

const TDialogDecl& TBaseFrm::Declaration()
{
    using Self = TBaseFrm;
    static const TDialogDecl d = [] {
        TDialogDecl c;
        c.Caption = QStringLiteral("Изменение принадлежности объекта к базе данных");
        c.OkCaption = QStringLiteral("Выполнить");
        c.CancelCaption = QStringLiteral("Отменить");
        c.MinWidth = 420;
        c.Body = {
            Field(ORMEL_MEMBER(BaseDBLEdit), "SpBase_ID", QStringLiteral("БАЗА ДАННЫХ")).List("SpBaseCDS"),
        };
        return c;
    }();
    return d;
}

TBaseFrm::TBaseFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("BaseFrm"));
    BuildForm();
}

bool TBaseFrm::Init(
    QString ACaption, int AReestr, int, int, int, int AState, int, bool, QString, QString, QString, db::TDataSet* ADataSet)
{
    FCDS = ADataSet;
    FReestr = AReestr;
    FMode = AState;
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    DS->SetDataSet(FCDS);
    // Remembered so that OK can tell a real move to another database from an unchanged record.
    FOldBase_ID = IntOf(FCDS, "SpBase_ID");
    // Without the right to edit, the dialog falls back to viewing instead of refusing to open.
    if (FMode != 1 && FMode != 7 && !services::CheckReestrOperRight(FCDS, FReestr, FMode, 200, false, false))
        FMode = 1;
    const bool view = FMode == 1 || FMode == 7;
    BaseDBLEdit->SetReadOnly(view);
    OkBtn->setEnabled(!view);
    return true;
}

bool TBaseFrm::OkBtnClick()
{
    // An unchanged base passes without a check, which also covers viewing. Otherwise the right is
    // tested on the record as it stands now, already carrying the newly chosen base.
    if (IntOf(FCDS, "SpBase_ID") == FOldBase_ID || services::CheckReestrOperRight(FCDS, FReestr, 1, -1, false, false))
        return true;
    services::ShowWarning(
        QStringLiteral("У Вас нет прав на работу с объектами, принадлежащим к указанной базе данных.\rОперация запрещена!"));
    return false;
}

// -- a contract sent to the archive -------------------------------------------------------------------

const TDialogDecl& T_NPArhReasonFrm::Declaration()
{
    using Self = T_NPArhReasonFrm;
    static const TDialogDecl d = [] {
        TDialogDecl c;
        c.Caption = QStringLiteral("Сведения в архиве");
        c.OkCaption = QStringLiteral("Выполнить");
        c.CancelCaption = QStringLiteral("Отменить");
        c.MinWidth = 420;
        c.Body = {
            Field(ORMEL_MEMBER(npEndDatDBEdit), "EndDat", QStringLiteral("Дата окончания")).OfKind(ui::TValueKind::vkDate),
            Row(QStringLiteral("Причина окончания"),
                {
                    Field(ORMEL_MEMBER(ArhReasonDBLEdit), "SpArhReason_ID").List("SpArhReasonCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(ArhReasonBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из справочника")),
                }),
        };
        return c;
    }();
    return d;
}

T_NPArhReasonFrm::T_NPArhReasonFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("_NPArhReasonFrm"));
    BuildForm();
    QObject::connect(ArhReasonBtn, &QPushButton::clicked, this, [this] {
        // The reference book opens on the same data set that fills the list in this dialog, so
        // both work with the same rows.
        services::ShowSpr(&services::RefBookDataSet(QStringLiteral("SpArhReasonCDS")), QStringLiteral("SpArhReason"),
            QStringLiteral("Справочник причин сдачи в архив"), true, this, ArhReasonDBLEdit);
    });
}

bool T_NPArhReasonFrm::Init(db::TDataSet* ACDS)
{
    DS->SetDataSet(ACDS);
    // Without a data set there is nothing to edit, and the false result tells the caller so.
    return ACDS != nullptr;
}

void T_NPArhReasonFrm::reject()
{
    // The fields edit the record directly, so closing the dialog without OK has to cancel the
    // pending changes. The state is tested first because there is something to cancel only while
    // editing or inserting; a row already posted is left as it is.
    if (db::TDataSet* c = DS->DataSet(); c && (c->State() == db::dsEdit || c->State() == db::dsInsert))
        c->Cancel();
    TDialogForm::reject();
}

} // namespace ormel::client::details
