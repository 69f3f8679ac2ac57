/*
 * Shows and edits the right holders of one object, with each holder's type, share, document and
 * period, and offers a way to repair overlapping holders. InitOwners, or a card embedding the
 * form, supplies the datasets and the mode; BeforeOpen then fits the panels to the card and
 * register, and AfterOpen attaches the document links. A typed code, a pick from the subject list
 * and a type change are checked before they are written to the current row of CDS_. The type
 * decides whether the share panel shows, and the panel's hidden state in turn decides whether
 * default shares are written. After a change of subject or document CanEdit brings the controls
 * back in line with the row.
 */
#include "client/details/owners/OwnerForm.h"

#include "client/details/owners/KaznaOwnersMasterForm.h"
#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/CardServices.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/leases/Numbering.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/Registers.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_OwnerFrm);

namespace {

using Self = T_OwnerFrm;
using namespace forms;

// Register in which the operations menu is offered, owners can be built from the premises, and the
// type list leaves out one type.
constexpr int kLandReestr = 20;

// Describes the editors of one row; the description is made once and shared by all instances.
// Panels with a member of their own can be hidden as a whole, label and button included:
// ownership, right and inventory number by BeforeOpen, the share by UpdateDoljaPanel.
const TNode& RowLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Субъект"),
                {
                    Field(ORMEL_MEMBER(OwnerIDDBEdit), "SpOwner_ID"),
                    Field(ORMEL_MEMBER(OwnerNameDBEdit), "OwnerName").ReadOnly().WithStretch(1),
                    Button(ORMEL_MEMBER(SprOwnerBtn), QStringLiteral("...")).WithHint(QStringLiteral("Выбрать из списка")),
                }),
            Row(QStringLiteral("Тип субъекта"),
                {
                    Field(ORMEL_MEMBER(OwnerTypeDBLEdit), "SpOwnerType_ID").List("SpOwnerTypeCDS").WithStretch(1),
                    Button(ORMEL_MEMBER(SprOwnerTypeBtn), QStringLiteral("..."))
                        .WithHint(QStringLiteral("Выбрать из справочника")),
                }),
            Panel(ORMEL_MEMBER(VidSobPanel), TLayout::Form,
                {Row(QStringLiteral("Вид собственности"),
                    {
                        Field(ORMEL_MEMBER(VidSobDBLEdit), "SpVidSob_ID").List("SpVidSobCDS").WithStretch(1),
                        Button(ORMEL_MEMBER(SprVidSobBtn), QStringLiteral("..."))
                            .WithHint(QStringLiteral("Выбрать из справочника")),
                    })}),
            Panel(ORMEL_MEMBER(HozVedPanel), TLayout::Form,
                {Row(QStringLiteral("Вид права"),
                    {
                        Field(ORMEL_MEMBER(HozVedDBLEdit), "SpHozVed_ID").List("SpHozVedCDS").WithStretch(1),
                        Button(ORMEL_MEMBER(SprHozVedBtn), QStringLiteral("..."))
                            .WithHint(QStringLiteral("Выбрать из справочника")),
                    })}),
            Panel(ORMEL_MEMBER(InvNumPanel), TLayout::Form,
                {Field(ORMEL_MEMBER(InvNumDbEdit), "InvNum", QStringLiteral("Инв. №"))}),
            Panel(ORMEL_MEMBER(DoljaPanel), TLayout::Form,
                {Row(QStringLiteral("Доля"),
                    {
                        Field(ORMEL_MEMBER(DoljaUPDbEdit), "Dolja_Up"),
                        Label(QStringLiteral("/")),
                        Field(ORMEL_MEMBER(DoljaDownDBEdit), "Dolja_Down"),
                        Stretch(),
                    })}),
            Custom(ORMEL_MEMBER(DocEdit)),
            Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")).OfKind(ui::TValueKind::vkMemo),
            Row(QStringLiteral("Период действия записи: "),
                {
                    Field(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("начало")).OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("окончание")).OfKind(ui::TValueKind::vkDate),
                }),
        });
    return n;
}

// Reads one field from the reference-book row with this ID, opening the book if it is closed. A
// zero ID, absent services, an empty field or an exception all give an empty string, so a caller
// testing for Y treats a failed lookup as a plain no. For example, type 0 returns before the book
// is touched and the share panel stays hidden.
QString BookValue(const char* ABook, int AID, const char* AField)
{
    if (AID == 0 || !services::HasServices())
        return {};
    try {
        db::TDataSet& book = services::RefBookDataSet(QString::fromLatin1(ABook));
        if (!book.Active())
            book.Open();
        const Variant v = book.Lookup(QStringLiteral("ID"), Variant(int32_t(AID)), QString::fromLatin1(AField));
        return v.IsEmptyOrNull() ? QString() : v.AsString();
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

// Names the table, key generator, kind field, captions and grid columns that the base form works
// from. BeforeOpen finds the columns HozVed and VidSob by these field names, so a renaming here
// has to be made there too, or they stay visible on cards that are not owner cards.
const TTimeSlicedDecl& T_OwnerFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Owners"),
        .OtherAlias = QStringLiteral("UrFizOwners"),
        .CurrentName = "Tek_OwnerFrm",
        .DataSetName = "OwnersCDS_",
        .Generator = QStringLiteral("Owners"),
        .Table = QStringLiteral("Owners"),
        .KindField = QStringLiteral("SpOwnerType_ID"),
        .Caption = QStringLiteral("Субъекты права"),
        .AddCaption = QStringLiteral("Добавить субъект"),
        .DelCaption = QStringLiteral("Удалить субъект"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы субъектов права для данного объекта!\r\n"),
        .Grid = {.StorageName = QStringLiteral("Субъекты права"),
            .Columns = {{"SpOwner_ID", QStringLiteral("Код"), 8}, {"OwnerType", QStringLiteral("Тип субъекта"), 16},
                {"OwnerName", QStringLiteral("Субъект"), 32}, {"OwnerINN", QStringLiteral("ИНН субъекта"), 12},
                {"HozVed", QStringLiteral("Вид права пользования"), 16}, {"VidSob", QStringLiteral("Вид собственности"), 16},
                {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10}}}};
    return d;
}

T_OwnerFrm::T_OwnerFrm(QWidget* AParent)
    : T_OwnerFrm(Decl(), AParent)
{
}

// Builds the window for a declaration passed in, so that a form with another declaration gets the
// same editors, hooks and menu.
T_OwnerFrm::T_OwnerFrm(const TTimeSlicedDecl& ADecl, QWidget* AParent)
    : TTimeSlicedForm(ADecl, AParent)
{
    setObjectName(QStringLiteral("_OwnerFrm"));
    // Created without a Qt parent, so the destructor deletes it. It has no dataset until AfterOpen
    // knows the links of the opened rows.
    OwnersDocsLinkDS = new db::TDataSource;
    // Creates the editors, buttons and panels behind the member pointers; everything below that
    // uses them has to come after this call.
    BuildRows(RowLayout());
    DocEdit->SetCaption(QStringLiteral("Документ"));
    DocEdit->SetDataSource(DS);
    DocEdit->SetDataField(QStringLiteral("Docs_ID"));
    DocEdit->ButtonOptions().OnChoiceClick = [this](QObject*) { DocEditPropertiesButtonsOptionsChoiceClick(); };
    DocEdit->ButtonOptions().OnDeleteClick = [this](QObject*) { DocEditPropertiesButtonsOptionsDeleteClick(); };
    DocEdit->ApplyButtonOptions();
    // Several documents per holder need both running services and the constant UseMultiDocs set to
    // Y; N is handed over as the default. The document choice later reads this mode back from the
    // editor.
    DocEdit->SetMultiMode(services::HasServices()
        && services::ReadConstValue(QStringLiteral("UseMultiDocs"), QStringLiteral("N"), true) == QLatin1String("Y"));
    DocEdit->SetListSource(OwnersDocsLinkDS, QStringLiteral("Docs_ID"), QStringLiteral("DisplayStr"));
    PrimDBEdit->setMaximumHeight(2 * ui::kEditorHeight + 6);
    EditMemoOnDoubleClick(*PrimDBEdit, QStringLiteral("Примечание"));
    // Hidden explicitly, because SetDefaultDolja takes the hidden state to mean that the type has
    // no shares. Until a type with shares is met, no default share is written.
    DoljaPanel->hide();

    // The cast is unchecked: AddDelPanel has to carry a horizontal box layout.
    auto* al = static_cast<QHBoxLayout*>(AddDelPanel->layout());
    AutoBtn = new QPushButton(QStringLiteral("Операции"), AddDelPanel);
    AutoBtn->setObjectName(QStringLiteral("AutoBtn"));
    AutoPopupMenu = new QMenu(AutoBtn);
    AutoPopupMenu->setObjectName(QStringLiteral("AutoPopupMenu"));
    NGetOwnersFromAppart = AutoPopupMenu->addAction(QStringLiteral(
        "Сформировать список собственников на основании собственников помещений, находящегося на данном участке здания"));
    NGetOwnersFromAppart->setObjectName(QStringLiteral("NGetOwnersFromAppart"));
    AutoBtn->setMenu(AutoPopupMenu);
    // Inserts the button ahead of the layout's last item: with four items it takes index 3 and the
    // former last one moves to index 4.
    al->insertWidget(al->count() - 1, AutoBtn);
    AutoBtn->hide();
    QObject::connect(AutoPopupMenu, &QMenu::aboutToShow, this, [this] { AutoPopupMenuPopup(); });
    // The signal belongs to the application, so it also reports focus moves in other windows;
    // FocusMoved picks out those that touch its own editors.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* o, QWidget* n) { FocusMoved(o, n); });
    QObject::connect(NGetOwnersFromAppart, &QAction::triggered, this, [this] { NGetOwnersFromAppartClick(); });

    QObject::connect(SprOwnerBtn, &QPushButton::clicked, this, [this] { actSprOwnerExecute(); });
    QObject::connect(SprOwnerTypeBtn, &QPushButton::clicked, this, [this] { actSprOwnerTypeExecute(); });
    QObject::connect(SprVidSobBtn, &QPushButton::clicked, this, [this] { actSprVidSobExecute(); });
    QObject::connect(SprHozVedBtn, &QPushButton::clicked, this, [this] { actSprHozVedExecute(); });
    QObject::connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { actSprOwnerExecute(); });
    // a type chosen in the list is checked first, then its share panel follows
    OwnerTypeDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        // An empty value passes without the rights check.
        if (!AValue.IsEmptyOrNull() && !OwnerTypeDBLEditPropertiesValidate(AValue.AsInteger())) {
            AValid = false; // the rights check told the user
            AError = QString();
        }
    };
    // a typed code is checked, and its subject taken, as the code goes into the row: the editor's line is made anew
    // when the rows open, and a hook on the line made here went with it
    OwnerIDDBEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (ViewMode() || !CDS_ || CDS_->IsEmpty())
            return;
        const QString code = AValue.IsEmptyOrNull() ? QString() : AValue.AsString().trimmed();
        OwnerIDDBEditPropertiesValidate(code);
        // The check returns no result, so success is read from the row. With subject 15 in the row
        // and 27 typed, a refusal leaves 15, which differs from 27, and the value is rejected; an
        // accepted code has already put 27 into the row.
        if (code.isEmpty() || IntOf(CDS_, QStringLiteral("SpOwner_ID")) != code.toInt()) {
            AValid = false; // refused, and the user told: the row keeps its subject
            AError = QString();
        }
    };
    if (CDS_)
        OwnerTypeDBLEditChange();
}

T_OwnerFrm::~T_OwnerFrm()
{
    // Qt would drop this connection only in the QObject destructor, after the members of this
    // class are gone. Focus moving while the child widgets are destroyed would then call
    // FocusMoved on a partly destroyed form.
    QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    delete OwnersDocsLinkDS;
}

// Turns the application's focus changes into enter and leave calls for the share editors and the
// two lists. The focus usually sits on a widget inside an editor, hence the ancestor test. A null
// widget, as when the focus leaves the application, counts as outside every editor and so triggers
// the leave calls.
void T_OwnerFrm::FocusMoved(QWidget* AOld, QWidget* ANew)
{
    auto within = [](QWidget* w, QWidget* AEditor) { return w && AEditor && (w == AEditor || AEditor->isAncestorOf(w)); };
    // Both share editors count as one zone. Going from numerator to denominator makes both flags
    // true and calls nothing, so the comma separator stays; going from the denominator to the note
    // restores it once.
    const bool was = within(AOld, DoljaUPDbEdit) || within(AOld, DoljaDownDBEdit);
    const bool is = within(ANew, DoljaUPDbEdit) || within(ANew, DoljaDownDBEdit);
    if (is && !was)
        within(ANew, DoljaUPDbEdit) ? DoljaUPDbEditEnter() : DoljaDownDBEditEnter();
    else if (was && !is)
        within(AOld, DoljaUPDbEdit) ? DoljaUPDbEditExit() : DoljaDownDBEditExit();
    // the lists drop down only from the editor with the focus: narrowed while it has it
    if (within(ANew, OwnerTypeDBLEdit) && !within(AOld, OwnerTypeDBLEdit))
        OwnerTypeDBLEditPropertiesInitPopup();
    else if (within(AOld, OwnerTypeDBLEdit) && !within(ANew, OwnerTypeDBLEdit))
        OwnerTypeDBLEditPropertiesCloseUp();
    // Tested apart from the type list and after it: when the focus goes from the type list
    // straight to this one, the first filter is cleared before the second is set.
    if (within(ANew, HozVedDBLEdit) && !within(AOld, HozVedDBLEdit))
        HozVedDBLEditPropertiesInitPopup();
    else if (within(AOld, HozVedDBLEdit) && !within(ANew, HozVedDBLEdit))
        HozVedDBLEditPropertiesCloseUp();
}

// Has to be paired with the matching exit call; FocusMoved keeps the pair by calling each once per
// visit to the share editors.
void T_OwnerFrm::DoljaUPDbEditEnter()
{
    services::SetCommaDecimalSeparator();
}

void T_OwnerFrm::DoljaDownDBEditEnter()
{
    services::SetCommaDecimalSeparator();
}

void T_OwnerFrm::DoljaUPDbEditExit()
{
    services::RestoreDecimalSeparator();
}

void T_OwnerFrm::DoljaDownDBEditExit()
{
    services::RestoreDecimalSeparator();
}

// Narrows the type list by register, mode and rights. The filter is an optional hook: without one
// the list stays as it is.
void T_OwnerFrm::OwnerTypeDBLEditPropertiesInitPopup()
{
    if (const auto& filter = services::LookupListHooks().SetRightsLookupFilter)
        filter(OwnerTypeDBLEdit, CDS, FReestr, FMode, AdmWithSp, OwnerTypeListCondition());
}

// In the land register the drop-down leaves out the type with ID 1; the other registers add no
// condition. This affects the drop-down list alone, not a type set in code.
QString T_OwnerFrm::OwnerTypeListCondition() const
{
    return FReestr == kLandReestr ? QStringLiteral("ID<>1") : QString();
}

void T_OwnerFrm::HozVedDBLEditPropertiesInitPopup()
{
    if (const auto& filter = services::LookupListHooks().SetLookupFilter)
        filter(HozVedDBLEdit, CDS, FReestr, 0, QString());
}

void T_OwnerFrm::OwnerTypeDBLEditPropertiesCloseUp()
{
    // the shared book whole again for the other windows
    if (const auto& clear = services::LookupListHooks().ClearLookupFilter)
        clear(OwnerTypeDBLEdit);
}

void T_OwnerFrm::HozVedDBLEditPropertiesCloseUp()
{
    if (const auto& clear = services::LookupListHooks().ClearLookupFilter)
        clear(HozVedDBLEdit);
}

// Runs each time the menu is about to open, so the action follows the current mode and rights
// instead of those at the time the form was built.
void T_OwnerFrm::AutoPopupMenuPopup()
{
    // a form kept to one subject type rebuilds the owners only when that type is the owner
    NGetOwnersFromAppart->setEnabled(!ViewMode() && (ForSpOwnerType_ID == 0 || services::IsOwnerTypeOwner(ForSpOwnerType_ID))
        && services::CheckReestrOperRight(CDS, FReestr, FMode, 130, false, false));
}

// Only brings the buttons in line with the row; the removal of the document is not done here.
void T_OwnerFrm::DocEditPropertiesButtonsOptionsDeleteClick()
{
    CanEdit(false);
}

// Opens the form on an object's holders with settings given by the caller. IsOwnerForm and
// ForSpOwnerType_ID are stored before InitDetail, because the opening steps and the filling of a
// new row read them.
void T_OwnerFrm::InitOwners(db::TDataSet* ACDS, db::TDataSet* ACDS_, int AReestr, int AOldDocID, int AEditMode, bool AIsOwnerForm,
    db::TDataSet* ADocsCDS, int AInitDocID, bool AInFormDisplay, int AForSpOwnerType_ID, forms::TCardForm* AInitCardFrm)
{
    IsOwnerForm = AIsOwnerForm;
    ForSpOwnerType_ID = AForSpOwnerType_ID;
    db::TDataSet* docs = ADocsCDS;
    // Without a documents dataset from the caller, the card's own is used. The card's documents
    // detail is initialised first, and then asked for its dataset.
    if (!docs && AInitCardFrm && AInitCardFrm->CanEmbedDetailForm(QStringLiteral("Docs"))) {
        AInitCardFrm->InitDetailForm(QStringLiteral("Docs"));
        docs = AInitCardFrm->DetailDataSet(QStringLiteral("Docs"));
    }
    TTimeSlicedInit init;
    init.CDS = ACDS;
    init.Rows = ACDS_;
    init.Card = AInitCardFrm;
    init.ForSpID = AForSpOwnerType_ID;
    init.InFormDisplay = AInFormDisplay;
    init.InitDocID = AInitDocID;
    init.Docs = docs;
    init.Mode = AEditMode;
    init.OldID = AOldDocID;
    init.Reestr = AReestr;
    // Keeps BeforeOpen from replacing the caller's IsOwnerForm and InitDocID with the card's
    // values while this call opens the form.
    FInOwnersInit = true;
    try {
        InitDetail(init);
    } catch (...) {
        // Reset on failure too; a flag left set would make a later opening by the card ignore the
        // card's settings.
        FInOwnersInit = false;
        throw;
    }
    FInOwnersInit = false;
}

// Settles what depends on the card and the register rather than on the current row, before the
// rows are opened.
void T_OwnerFrm::BeforeOpen()
{
    // embedded, the card says whether it is an owner card and which document it works under
    if (!FInOwnersInit && CardForm) {
        IsOwnerForm = CardForm->IsOwnerForm;
        InitDocID = CardForm->TekEditDocID;
    }
    AutoBtn->setVisible(FReestr == kLandReestr);
    // ownership and right belong to owner cards only
    VidSobPanel->setVisible(IsOwnerForm);
    HozVedPanel->setVisible(IsOwnerForm);
    InvNumPanel->setVisible(IsOwnerForm);
    // A column missing from the grid gives a negative index and is skipped.
    for (const char* field : {"HozVed", "VidSob"})
        if (const int c = ui::FindColumnIndexByFieldName(*Grid, QString::fromLatin1(field)); c >= 0)
            Grid->setColumnHidden(c, !IsOwnerForm);
}

void T_OwnerFrm::AfterOpen()
{
    // the rows' document links when the rows carry them as their nested dataset; a working copy of the
    // data module's rows has none, and the rows keep their one basis document
    db::TDataSet* out = nullptr;
    // Only the basis document links are used here; the second result is required by the call and
    // then dropped.
    OwnerDocLinks(CDS_, OwnersDocsLinkCDS, out);
    OwnersDocsLinkDS->SetDataSet(OwnersDocsLinkCDS);
    if (OwnersDocsLinkCDS && !OwnersDocsLinkCDS->Active())
        OwnersDocsLinkCDS->Open();
    // A form kept to one type does not let it be changed. ApplyEditable applies the same rule
    // again, so both places have to agree.
    OwnerTypeDBLEdit->setEnabled(ForSpOwnerType_ID == 0);
    SprOwnerTypeBtn->setEnabled(ForSpOwnerType_ID == 0);
}

// A copied owner takes the links of its basis and exclusion documents to their copies along.
void T_OwnerFrm::CopiedRowPosted(db::TDataSet& AOld)
{
    db::TDataSet* in = nullptr;
    db::TDataSet* out = nullptr;
    // A pointer stays null when the rows carry no such nested dataset.
    services::FindClientDataSetByField(CDS_, in, QStringLiteral("OwnerDocIn"));
    services::FindClientDataSetByField(CDS_, out, QStringLiteral("OwnerDocOut"));
    // The ID of the row now current in CDS_, under which the copied links are filed; AOld supplies
    // the links of the source.
    const int owner = IntOf(CDS_, QStringLiteral("ID"));
    services::CopyOwnerDocsLinks(
        &AOld, in, DocsCDS, QStringLiteral("OwnersDocsLink"), owner, QStringLiteral("Owners_ID"), QStringLiteral("OwnerDocIn"));
    if (out)
        services::CopyOwnerDocsLinks(&AOld, out, DocsCDS, QStringLiteral("OwnersDocsOutLink"), owner, QStringLiteral("Owners_ID"),
            QStringLiteral("OwnerDocOut"));
}

// Puts the grid back on CDS_ if it is showing another dataset; a grid already on these rows is
// left alone.
void T_OwnerFrm::showEvent(QShowEvent* e)
{
    TTimeSlicedForm::showEvent(e);
    if (Grid->DataSet() != CDS_ && CDS_)
        Grid->SetDataSet(CDS_);
}

// The form's fixed type comes first; otherwise an owner card starts with type 1 and any other card
// with type 2. With no fixed type and IsOwnerForm false, the new row gets 2. The share panel then
// follows the stored type, but no default share is written here.
void T_OwnerFrm::FillNewRow(bool)
{
    CDS_->FieldByName(QStringLiteral("SpOwnerType_ID"))
        .SetAsInteger(ForSpOwnerType_ID != 0 ? ForSpOwnerType_ID
                : IsOwnerForm                ? 1
                                             : 2);
    UpdateDoljaPanel(IntOf(CDS_, QStringLiteral("SpOwnerType_ID")));
}

void T_OwnerFrm::ApplyEditable(bool ARowEditable, bool)
{
    UpdateDoljaPanel(IntOf(CDS_, QStringLiteral("SpOwnerType_ID")));
    const bool hasRow = CDS_ && CDS_->Active() && !CDS_->IsEmpty();
    // The subject's name is not in this list, since the layout already makes it read-only.
    for (ui::TOrmelDataEditor* e : {OwnerIDDBEdit, static_cast<ui::TOrmelDataEditor*>(OwnerTypeDBLEdit),
             static_cast<ui::TOrmelDataEditor*>(VidSobDBLEdit), static_cast<ui::TOrmelDataEditor*>(HozVedDBLEdit), BegDatDBEdit,
             EndDatDBEdit, PrimDBEdit, InvNumDbEdit, DoljaUPDbEdit, DoljaDownDBEdit})
        e->SetReadOnly(!ARowEditable);
    // Has to follow the loop, which would otherwise make the type editable again in a form kept to
    // one type.
    OwnerTypeDBLEdit->SetReadOnly(!ARowEditable || ForSpOwnerType_ID != 0);
    SprOwnerTypeBtn->setEnabled(ARowEditable && ForSpOwnerType_ID == 0);
    SprVidSobBtn->setEnabled(ARowEditable);
    SprHozVedBtn->setEnabled(ARowEditable);
    // Needs just a row, not an editable one: in view mode the subject list still opens, and
    // actSprOwnerExecute writes nothing back.
    SprOwnerBtn->setEnabled(hasRow);
    const bool links = OwnersDocsLinkCDS && OwnersDocsLinkCDS->Active() && !OwnersDocsLinkCDS->IsEmpty();
    DocEdit->setEnabled(hasRow);
    // Choice is open whenever there is a document to look at or the mode allows picking one,
    // deletion when there is a document and the mode is not view. In view mode a row with Docs_ID
    // 12 has choice on and deletion off; with no document both are off.
    DocEdit->SetChoiceCanEnabled(hasRow && (links || IntOf(CDS_, QStringLiteral("Docs_ID")) != 0 || !ViewMode()));
    DocEdit->SetDeleteCanEnabled(!ViewMode() && hasRow && (links || IntOf(CDS_, QStringLiteral("Docs_ID")) != 0));
}

// Shows the share editors when the type's UseDolja is Y. An unknown type or an unreadable book
// hides them. Just the visibility changes: shares already in the row stay there.
void T_OwnerFrm::UpdateDoljaPanel(int AOwnerType)
{
    DoljaPanel->setVisible(BookValue("SpOwnerTypeCDS", AOwnerType, "UseDolja") == QLatin1String("Y"));
}

// Gives a holder without any share the whole, 1/1. A row with either part filled is left as it is,
// so 3 over an empty denominator is not overwritten. UpdateDoljaPanel has to run first for the
// same type.
void T_OwnerFrm::SetDefaultDolja()
{
    // isHidden tells whether the panel itself was hidden; isVisible would also be false while the
    // window is not yet shown, and the default would be skipped.
    if (DoljaPanel->isHidden() || !CDS_ || CDS_->IsEmpty())
        return;
    db::TField& up = CDS_->FieldByName(QStringLiteral("Dolja_Up"));
    db::TField& down = CDS_->FieldByName(QStringLiteral("Dolja_Down"));
    if (!up.IsNull() || !down.IsNull())
        return;
    // Edit begins after the checks, so a row that needs no default does not enter edit state.
    if (!InEdit(CDS_))
        CDS_->Edit();
    up.SetAsInteger(1);
    down.SetAsInteger(1);
}

// Gets the new type as an argument because the row may still hold the old one. A refusal returns
// before the panel or the shares are touched; an accepted type may write the default share into
// the row.
bool T_OwnerFrm::OwnerTypeDBLEditPropertiesValidate(int AOwnerType)
{
    if (!KindAllowed(AOwnerType, true))
        return false;
    UpdateDoljaPanel(AOwnerType);
    SetDefaultDolja();
    return true;
}

// Unlike the validation, reads the type already stored in the row.
void T_OwnerFrm::OwnerTypeDBLEditChange()
{
    UpdateDoljaPanel(IntOf(CDS_, QStringLiteral("SpOwnerType_ID")));
}

// Takes a subject by its typed code. All checks come before the first write, so a refused code
// leaves the row unchanged and its old code goes back into the editor.
void T_OwnerFrm::OwnerIDDBEditPropertiesValidate(const QString& ACode)
{
    if (!CDS_ || CDS_->IsEmpty() || ViewMode())
        return;
    const Variant before = CDS_->FieldByName(QStringLiteral("SpOwner_ID")).Value();
    // Restores the text in the line alone; the field still holds the old value at this point.
    auto keepBefore = [&] {
        if (auto* line = qobject_cast<QLineEdit*>(OwnerIDDBEdit->InnerWidget()))
            line->setText(before.IsEmptyOrNull() ? QString() : before.AsString());
    };
    const QString code = ACode.trimmed();
    if (code.isEmpty()) {
        ui::ShowErrorMsg(QStringLiteral("Объект (субъект права/Представитель) обязательно должен быть указан!!!"));
        keepBefore();
        return;
    }
    // The unchanged code needs no lookup. The comparison is by text: with 15 in the row, 15
    // returns here while 015 goes through the checks again.
    if (!before.IsEmptyOrNull() && before.AsString() == code)
        return;
    bool number = false;
    const int typed = code.toInt(&number);
    if (number && SubjectRefused(typed, true)) {
        keepBefore();
        return;
    }
    QString fullName, name, inn;
    if (!services::FindUrFizByCode(code, fullName, name, inn, true)) {
        keepBefore();
        return;
    }
    if (!InEdit(CDS_))
        CDS_->Edit();
    // Code, name and tax number are written together: the row keeps its own name and number for
    // display, and they would otherwise belong to the previous subject.
    CDS_->FieldByName(QStringLiteral("SpOwner_ID")).SetAsInteger(code.toInt());
    CDS_->FieldByName(QStringLiteral("OwnerName")).SetAsString(fullName);
    CDS_->FieldByName(QStringLiteral("OwnerINN")).SetAsString(inn);
    // Passes true while the row is still a new, unposted one, and false for an existing row under
    // edit.
    CanEdit(InEdit(CDS_) && CDS_->State() == db::dsInsert);
}

// Gives the type's work name trimmed and in upper case, so comparisons do not depend on how the
// book spells it. Type 0, absent services or an empty field give an empty name, which matches none
// of the names tested.
QString T_OwnerFrm::OwnerTypeWorkName(int AOwnerType)
{
    if (AOwnerType == 0 || !services::HasServices())
        return {};
    try {
        db::TDataSet& types = services::RefBookDataSet(QStringLiteral("SpOwnerTypeCDS"));
        if (!types.Active())
            types.Open();
        const Variant v = types.Lookup(QStringLiteral("ID"), Variant(int32_t(AOwnerType)), QStringLiteral("WorkName"));
        return v.IsEmptyOrNull() ? QString() : v.AsString().trimmed().toUpper();
    } catch (const std::exception&) {
        return {}; // a book that cannot be read: a type without a work name
    }
}

// True for a row without a subject, in one of four registers, whose type is owner or one of two
// tenant kinds. The caller has to make sure that CDS_ exists. The reference book is read last,
// once the cheaper tests have passed.
bool T_OwnerFrm::ChoosesAmongPersons() const
{
    if (!CDS_->FieldByName(QStringLiteral("SpOwner_ID")).IsNull())
        return false;
    // the register of the object's own record: a flat opened from the list of all premises is still a flat
    const int reestr = CDS ? services::GetDataSetReestrID(CDS, FReestr) : FReestr;
    if (reestr != 1 && reestr != 21 && reestr != 61 && reestr != 71)
        return false;
    const QString work = OwnerTypeWorkName(IntOf(CDS_, QStringLiteral("SpOwnerType_ID")));
    return work == QLatin1String("OWNER") || work == QLatin1String("NANIMATEL") || work == QLatin1String("NANIMATELTEMP");
}

// Opens the subject list and, outside view mode, takes the chosen subject into the row. An empty
// row set has nowhere to put a choice, so the list does not open.
void T_OwnerFrm::actSprOwnerExecute()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    // The choice record is shared between windows. Without this reset, closing the list with no
    // choice could leave an earlier pick looking like a new one.
    services::SprChoice().Choose = false;
    // a new owner or tenant of a dwelling is a person, found by the short search, which hands the dwelling's
    // address to a subject made there
    const services::TSubjectAskingCard asking(CardForm);
    if (ChoosesAmongPersons())
        services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("rSpFiz")), 0, !ViewMode(), QString(), QString(),
            2, IsUrFizFilter2NewFilter);
    else
        services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")),
            IntOf(CDS_, QStringLiteral("SpOwner_ID")), !ViewMode(), QString(), QString());
    const services::tSprCommonRecord& c = services::SprChoice();
    // The refusal check runs only after a real choice in a mode that allows changes.
    if (!ViewMode() && c.Choose && !SubjectRefused(c.ID, false)) {
        if (!InEdit(CDS_))
            CDS_->Edit();
        CDS_->FieldByName(QStringLiteral("SpOwner_ID")).SetAsInteger(c.ID);
        CDS_->FieldByName(QStringLiteral("OwnerName")).SetValue(c.FullName);
        CDS_->FieldByName(QStringLiteral("OwnerINN")).SetValue(c.INN);
        // The type's defaults are applied after the subject is written, with the row's current
        // kind of ownership handed over; a row without a type gets none.
        const int type = IntOf(CDS_, QStringLiteral("SpOwnerType_ID"));
        if (type != 0)
            services::SetOwnerTypeDefaults(CDS_, type, IntOf(CDS_, QStringLiteral("SpVidSob_ID")));
        CanEdit(false);
    }
    // The flag serves a single search: it is cleared whether or not a subject was chosen, so the
    // next opening starts without it.
    IsUrFizFilter2NewFilter = false;
}

// Picks a type from the reference book. The book gets no editor to fill, unlike the ownership and
// right books below, because the choice has to pass the checks here before it is stored.
void T_OwnerFrm::actSprOwnerTypeExecute()
{
    // The button's state carries the rule set by ApplyEditable: an editable row and no fixed type.
    if (!SprOwnerTypeBtn->isEnabled())
        return;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpOwnerTypeCDS"));
    const Variant before = CDS_->FieldByName(QStringLiteral("SpOwnerType_ID")).Value();
    services::ShowSpr(&book, QStringLiteral("SpOwnerType"), QStringLiteral("Справочник типов субъектов"), true, this, nullptr);
    const services::tSprCommonRecord& c = services::SprChoice();
    // The order matters: no choice or the same type ends quietly, then come the rights and the
    // confirmation, and last the validation, which already changes the panel and may write shares.
    // With type 2 in the row, choosing 2 again asks nothing.
    if (!c.Choose || c.ID == 0 || (!before.IsEmptyOrNull() && before.AsInteger() == c.ID) || !KindAllowed(c.ID, true)
        || !ChosenOwnerTypeConfirmed(c.ID) || !OwnerTypeDBLEditPropertiesValidate(c.ID))
        return;
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("SpOwnerType_ID")).SetAsInteger(c.ID);
    OwnerTypeDBLEditChange();
    // Fills the shares only if both are still empty, so it changes nothing when the validation has
    // already written them.
    SetDefaultDolja();
}

// The editor is handed to the book window, so nothing is stored here. The button's state again
// stands for the row being editable.
void T_OwnerFrm::actSprVidSobExecute()
{
    if (!SprVidSobBtn->isEnabled())
        return;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpVidSobCDS"));
    services::ShowSpr(
        &book, QStringLiteral("SpVidSob"), QStringLiteral("Справочник видов собственности"), true, this, VidSobDBLEdit);
}

void T_OwnerFrm::actSprHozVedExecute()
{
    if (!SprHozVedBtn->isEnabled())
        return;
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpHozVedCDS"));
    services::ShowSpr(
        &book, QStringLiteral("SpHozVed"), QStringLiteral("Классификатор видов права пользования"), true, this, HozVedDBLEdit);
}

void T_OwnerFrm::DocEditPropertiesButtonsOptionsChoiceClick()
{
    // A document is attached to a holder, so the row needs its subject first.
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || CDS_->FieldByName(QStringLiteral("SpOwner_ID")).IsNull()) {
        ui::ShowErrorMsg(QStringLiteral("Не указан субъект!"));
        return;
    }
    services::TChooseDocument a;
    BasisDocChoice(a);
    // Null when the rows carry no links of their own; the row's single basis document is then what
    // remains.
    a.Links = OwnersDocsLinkCDS;
    a.LinkKeyField = QStringLiteral("Owners_ID");
    a.LinkGenerator = QStringLiteral("OwnersDocsLink");
    a.AllowSeveral = DocEdit->MultiMode();
    services::ChooseDocument(a);
    // The choice may have added the first document, which changes what the delete button allows.
    CanEdit(false);
}

void T_OwnerFrm::NGetOwnersFromAppartClick()
{
    // Repeats the register and mode conditions of the menu, so that a direct call does not rebuild
    // the owners elsewhere or in view mode.
    if (FReestr != kLandReestr || ViewMode())
        return;
    services::FormLandOwnersFromAppart(CDS, CDS_, DocsCDS, nullptr, OwnersDocsLinkCDS);
    CanEdit(false);
}

// A link row still being edited is posted before the base form saves and closes; otherwise its
// last change would still be pending at that moment.
void T_OwnerFrm::SaveExitBtnClick()
{
    if (OwnersDocsLinkCDS && InEdit(OwnersDocsLinkCDS))
        OwnersDocsLinkCDS->Post();
    TTimeSlicedForm::SaveExitBtnClick();
}

Variant T_OwnerFrm::Value(const QString& AName) const
{
    if (AName == QLatin1String("IsOwnerForm"))
        return Variant(IsOwnerForm);
    return TTimeSlicedForm::Value(AName);
}

// Adds the links to the datasets that can be asked for by name. The result is null before the rows
// are opened and when they have no links.
db::TDataSet* T_OwnerFrm::DataSet(const QString& AName)
{
    if (AName == QLatin1String("OwnersDocsLinkCDS"))
        return OwnersDocsLinkCDS;
    return TTimeSlicedForm::DataSet(AName);
}

// Offers the holders for correction after an overlap was found. True means the window was closed
// with OK, not that the overlap is gone, as the periods are not checked again here. On refusal
// nothing is opened or changed.
bool MendOverlappingOwners(
    const QString& AOverlap, db::TDataSet* AObject, db::TDataSet* AOwners, int AReestr, db::TDataSet* ADocs)
{
    if (services::AskButtons(AOverlap + QStringLiteral("\r\nПоказать субъектов права объекта для правки информации?"), 250,
            {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1)
        != 1)
        return false;
    // the rows and their document links go back as they were unless the window is confirmed: links kept as the
    // rows' own nested rows are in the rows' save point, the links of a working copy have their own (one the
    // window opens holds nothing else)
    db::TDataSet* links = nullptr;
    db::TDataSet* outLinks = nullptr;
    OwnerDocLinks(AOwners, links, outLinks);
    std::vector<std::pair<db::TClientDataSet*, int>> points;
    // A null pointer fails the cast and is skipped, and so is a dataset nested in a field, which
    // goes back with its parent's rows. A closed one is noted with point 0: if the window opens it
    // and is then cancelled, going back to 0 undoes everything done in it.
    for (db::TDataSet* d : {links, outLinks, AOwners})
        if (auto* c = dynamic_cast<db::TClientDataSet*>(d); c && !c->DataSetField())
            points.emplace_back(c, c->Active() ? c->SavePoint() : 0);
    bool mended = false;
    {
        // The inner block destroys the form before any rollback, so its grid and editors are no
        // longer attached when the rows change back.
        T_OwnerFrm form;
        // Opened on its own without a card, as an owner form with no fixed type, so the ownership
        // and right panels show and the types are not limited to one.
        form.InitOwners(AObject, AOwners, AReestr, 0, 2, true, ADocs, 0, false, 0, nullptr);
        mended = form.ShowModal() == QDialog::Accepted;
    }
    // Any closing other than OK counts as a cancel. A dataset that is still closed has nothing to
    // return and is passed over.
    if (!mended) {
        for (const auto& [rows, point] : points)
            if (rows->Active())
                rows->SetSavePoint(point);
        services::ShowInfo(QStringLiteral("Операция прервана"));
    }
    return mended;
}

} // namespace ormel::client::details
