/*
 * Extends the right holders' form with the rows that put an object into the treasury or on
 * off-balance account, which a master moves instead of the row editors. The constructor adds
 * buttons, menus and a second document editor to the inherited panels; BeforeOpen and AfterOpen
 * decide what the object needs and find the detail datasets. ApplyEditable then sets the widgets
 * for the current row, while the operation menu works out its own state each time it opens.
 * Treasury operations reach the cost and document details through the CardForm that shows the same
 * object. Several actions post a pending row first, so the window they open works on finished
 * rows.
 */
#include "client/details/owners/OwnerKaznaForm.h"

#include "client/details/attributes/AttributeForms.h"
#include "client/details/owners/KaznaOwnersMasterForm.h"
#include "client/details/owners/OwnerDetailForm.h"
#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FormDecl.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QBoxLayout>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

#include <cmath>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_OwnerKaznaFrm);

// Starts from a copy of the base declaration, so the base form's own one stays as it is. The
// static lambda runs once and every later call returns the same object. The "Связь" column is
// appended, which leaves the inherited columns in their order before it.
const TTimeSlicedDecl& T_OwnerKaznaFrm::Decl()
{
    static const TTimeSlicedDecl d = [] {
        TTimeSlicedDecl x = T_OwnerFrm::Decl();
        x.OtherAlias.clear();
        x.CurrentName = "Tek_OwnerKaznaFrm";
        x.DataSetName = "OwnerKaznaCDS_";
        x.Caption = QStringLiteral("Субъекты права, движение в казне");
        x.Grid.StorageName = QStringLiteral("Субъекты права и движение в казне");
        x.Grid.Columns.push_back({"LinkedName", QStringLiteral("Связь"), 16});
        return x;
    }();
    return d;
}

// Widgets are added to panels the base constructor has already built, so the base must be
// constructed with this form's declaration first. The buttons that depend on the object or the row
// are shown, hidden or enabled later, in BeforeOpen and ApplyEditable.
T_OwnerKaznaFrm::T_OwnerKaznaFrm(QWidget* AParent)
    : T_OwnerFrm(Decl(), AParent)
{
    setObjectName(QStringLiteral("_OwnerKaznaFrm"));
    KaznaBtn = new QPushButton(QStringLiteral("КАЗНА"), AddDelPanel);
    KaznaBtn->setObjectName(QStringLiteral("KaznaBtn"));
    KaznaBtn->setToolTip(QStringLiteral("Казна/забаланс"));
    // The index counts the widgets present at this moment, and later inserts shift them. With base
    // widgets w0 and w1 in front, this gives w0, w1, KaznaBtn; NPBtn goes in at 3 behind it;
    // AddOwnerBtn at 1 and OwnerBtn at 2 then make w0, AddOwnerBtn, OwnerBtn, w1, KaznaBtn, NPBtn.
    // Moving one of these calls changes the final order.
    static_cast<QHBoxLayout*>(AddDelPanel->layout())->insertWidget(2, KaznaBtn);
    OperationPopupMenu = new QMenu(KaznaBtn);
    OperationPopupMenu->setObjectName(QStringLiteral("OperationPopupMenu"));
    const struct {
        const char* Caption;
        const char* Name;
        TKaznaZabalansKind Kind;
        int Mode; // of the master; 0: the form's own, on the kind of the current row
    } operations[] = {{"Просмотр", "NKaznaView", kzKazna, 1}, {"Редактирование", "NKaznaEdit", kzKazna, 0},
        {"Включить в казну", "NKaznaIn", kzKazna, 11}, {"Исключить из казны", "NKaznaOut", kzKazna, 12},
        {"Включить на забаланс", "NZabalansIn", kzZabalans, 11}, {"Исключить с забаланса", "NZabalansOut", kzZabalans, 12}};
    for (const auto& o : operations) {
        QAction* a = OperationPopupMenu->addAction(QString::fromUtf8(o.Caption));
        // The object name is the key by which OperationPopupMenuPopup finds the rule for an
        // action. An action whose name has no branch there stays disabled.
        a->setObjectName(QString::fromLatin1(o.Name));
        OperationActions.push_back(a);
        // Viewing and editing follow the current row, so the kind is looked up when the action is
        // triggered: on an off-balance row the table's kzKazna becomes kzZabalans. The including
        // and excluding operations name their kind themselves and keep it whatever row is current.
        const bool ofRow = o.Mode == 1 || o.Mode == 0;
        // Kind and mode are captured by value, because the operations table and the loop variable
        // are gone once the constructor returns.
        QObject::connect(a, &QAction::triggered, this, [this, kind = o.Kind, mode = o.Mode, ofRow] {
            DoKaznaOperation(ofRow && IsKaznaOwnerRow(CDS_) ? kzZabalans : kind, mode == 0 ? Mode() : mode);
        });
    }
    QAction* costs = OperationPopupMenu->addAction(QStringLiteral("Стоимости"));
    costs->setObjectName(QStringLiteral("NKaznaCost"));
    OperationActions.push_back(costs);
    QObject::connect(costs, &QAction::triggered, this, [this] { KaznaCostExecute(); });
    QAction* postings = OperationPopupMenu->addAction(QStringLiteral("Проводки"));
    postings->setObjectName(QStringLiteral("NKaznaBuhTrans"));
    OperationActions.push_back(postings);
    QObject::connect(postings, &QAction::triggered, this, [this] { BuhTransExecute(); });
    // The enabled state is worked out on each opening, since the row, the mode and the object's
    // treasury marks can change while the form is open.
    QObject::connect(OperationPopupMenu, &QMenu::aboutToShow, this, [this] { OperationPopupMenuPopup(); });
    KaznaBtn->setMenu(OperationPopupMenu);
    actSubjCard = new QPushButton(QStringLiteral("Открыть карточку"), SprOwnerBtn->parentWidget());
    actSubjCard->setObjectName(QStringLiteral("actSubjCard"));
    if (auto* row = qobject_cast<QHBoxLayout*>(SprOwnerBtn->parentWidget()->layout()))
        row->insertWidget(row->indexOf(SprOwnerBtn) + 1, actSubjCard);
    QObject::connect(actSubjCard, &QPushButton::clicked, this, [this] { actSubjCardExecute(); });
    NPBtn = new QPushButton(QStringLiteral("Налоговый потенциал"), AddDelPanel);
    NPBtn->setObjectName(QStringLiteral("NPBtn"));
    static_cast<QHBoxLayout*>(AddDelPanel->layout())->insertWidget(3, NPBtn);
    NPBtn->hide();
    QObject::connect(NPBtn, &QPushButton::clicked, this, [this] { NPBtnClick(); });
    {
        using Self = T_OwnerKaznaFrm;
        using namespace forms;
        // The layout tree is static and shared by all instances: it names members, and BuildWidget
        // creates the widgets and fills the members of the instance it is given. Nothing that
        // belongs to one form may therefore be put into the tree.
        static const TNode family = Panel(ORMEL_MEMBER(FamilyPanel), TLayout::Form,
            {
                Row(QStringLiteral("Родственные отн."),
                    {
                        Field(ORMEL_MEMBER(FamilyEdit), "SpFamily_ID").List("SpFamilyCDS").WithStretch(1),
                        Field(ORMEL_MEMBER(IsTemporaryEdit), "IsTemporary", QStringLiteral("Временно проживающий"))
                            .OfKind(ui::TValueKind::vkFlag),
                    }),
                Row(QStringLiteral("Причина выбытия"),
                    {Field(ORMEL_MEMBER(EndReasonEdit), "SpOwnerEndReason_ID").List("SpOwnerEndReasonCDS").WithStretch(1)}),
            });
        TBuiltForm built;
        QWidget* panel = BuildWidget(built, *this, family, EditPanel, DS);
        // in the place of the right of use
        auto* box = qobject_cast<QBoxLayout*>(EditPanel->layout());
        // The family panel goes right behind the right of use panel: if that one stands at 3, the
        // new one gets 4. When the panel is not in this layout, indexOf gives -1 and the family
        // panel is appended at the end instead.
        const int at = box ? box->indexOf(HozVedPanel) : -1;
        if (box && at >= 0)
            box->insertWidget(at + 1, panel);
        else if (EditPanel->layout())
            EditPanel->layout()->addWidget(panel);
        // Hidden until ArrangeOwnerTypeEditors meets a row of a tenant type.
        FamilyPanel->hide();
    }
    OwnerBtn = new QPushButton(QStringLiteral("Собственник"), AddDelPanel);
    OwnerBtn->setObjectName(QStringLiteral("OwnerBtn"));
    AddOwnerBtn = new QPushButton(QStringLiteral("Добавить собственника"), AddDelPanel);
    AddOwnerBtn->setObjectName(QStringLiteral("AddOwnerBtn"));
    static_cast<QHBoxLayout*>(AddDelPanel->layout())->insertWidget(1, AddOwnerBtn);
    static_cast<QHBoxLayout*>(AddDelPanel->layout())->insertWidget(2, OwnerBtn);
    QObject::connect(OwnerBtn, &QPushButton::clicked, this, [this] { OwnerBtnClick(); });
    QObject::connect(AddOwnerBtn, &QPushButton::clicked, this, [this] { AddOwnerBtnClick(); });
    // the exclusion documents beside the basis ones
    OwnersDocsOutLinkDS = new db::TDataSource;
    DocOutEdit = new ui::TOrmelDocEdit(DocEdit->parentWidget());
    DocOutEdit->setObjectName(QStringLiteral("DocOutEdit"));
    DocOutEdit->SetCaption(QStringLiteral("Документ искл."));
    DocOutEdit->NDocFieldName = QStringLiteral("NDocOut");
    DocOutEdit->DDocFieldName = QStringLiteral("DDocOut");
    DocOutEdit->SetDataSource(DS);
    DocOutEdit->SetDataField(QStringLiteral("DocsOut_ID"));
    // Choosing and deleting stay separate from the basis documents: this editor has its own three
    // fields (DocsOut_ID, NDocOut, DDocOut) and its own link dataset. Mixing them up would write
    // an exclusion document over a basis one.
    DocOutEdit->ButtonOptions().OnChoiceClick = [this](QObject*) { DocOutEditChoiceClick(); };
    DocOutEdit->ButtonOptions().OnDeleteClick = [this](QObject*) { CanEdit(false); };
    DocOutEdit->ApplyButtonOptions();
    // Takes the mode the basis editor has at construction, so both allow one document or both
    // allow several. DocOutEditChoiceClick later passes this mode on as AllowSeveral.
    DocOutEdit->SetMultiMode(DocEdit->MultiMode());
    DocOutEdit->SetListSource(OwnersDocsOutLinkDS, QStringLiteral("Docs_ID"), QStringLiteral("DisplayStr"));
    if (auto* form = qobject_cast<QFormLayout*>(DocEdit->parentWidget()->layout())) {
        int row = -1;
        QFormLayout::ItemRole role;
        // Only the row number is used; the role is an output the call requires. With DocEdit in
        // row 5 the new editor is inserted as row 6 and the rows below move down.
        form->getWidgetPosition(DocEdit, &row, &role);
        form->insertRow(row + 1, DocOutEdit);
    } else if (auto* box = qobject_cast<QBoxLayout*>(DocEdit->parentWidget()->layout()))
        box->insertWidget(box->indexOf(DocEdit) + 1, DocOutEdit);
    DocOutEdit->hide();
    actServitude = AutoPopupMenu->addAction(QStringLiteral("Обременения"));
    actServitude->setObjectName(QStringLiteral("actServitude"));
    QObject::connect(actServitude, &QAction::triggered, this, [this] { ServitudeExecute(); });
}

// DocOutEdit is a child widget, destroyed by the QWidget base only after this body has run. It
// must let go of the list source first, or it would be left pointing at a deleted object.
T_OwnerKaznaFrm::~T_OwnerKaznaFrm()
{
    DocOutEdit->SetListSource(nullptr, QString(), QString());
    delete OwnersDocsOutLinkDS;
}

void T_OwnerKaznaFrm::BeforeOpen()
{
    T_OwnerFrm::BeforeOpen();
    // the treasury moves only what keeps a treasury mark; the owners of a plot's premises are rebuilt on
    // plots only, the encumbrances offered where the user may see them
    const bool land = AutoBtn->isVisibleTo(this);
    KaznaBtn->setVisible(CDS && CDS->FindField(QStringLiteral("InKazna")));
    NGetOwnersFromAppart->setVisible(land);
    bool servitudes = false;
    if (!land && CDS && services::HasServices()) {
        bool perRecord = false;
        try {
            // The right is asked without a message to the user, and a check that throws leaves the
            // item unavailable while the form still opens. For a plot the question is skipped,
            // because the button is shown there anyway.
            servitudes = services::CheckUserRights(CDS, FReestr, 1, QStringLiteral("Servitude"), -1, true, perRecord, false);
        } catch (const std::exception&) {
        }
    }
    // One button serves two menu items, so it is shown as soon as either has a use: the rebuilding
    // of owners on a plot, or the encumbrances elsewhere.
    AutoBtn->setVisible(land || servitudes);
}

// Only type 1 on a land plot needs a question; everything else is confirmed at once. The register
// is taken from the object's SpReestr_ID when that is not 0, otherwise from the form. If the
// register check throws, the object counts as no plot and the type is taken without asking. Only
// the first button, "Продолжить", returns true.
bool T_OwnerKaznaFrm::ChosenOwnerTypeConfirmed(int AOwnerType)
{
    if (AOwnerType != 1 || !CDS || !services::HasServices())
        return true;
    const int reestr = IntOf(CDS, QStringLiteral("SpReestr_ID")) != 0 ? IntOf(CDS, QStringLiteral("SpReestr_ID")) : FReestr;
    bool land = false;
    try {
        land = services::IsReestrInItem(reestr, QStringLiteral("sLandTable"));
    } catch (const std::exception&) {
    }
    return !land
        || ui::MessageDlgButtons(QStringLiteral("Для земельных участко понятие \"Балансодержатель\" применимо только в случае "
                                                "включения объекта в казну (балансодержатель - казна)"),
               ui::miWarning, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2)
        == 1;
}

void T_OwnerKaznaFrm::AfterOpen()
{
    T_OwnerFrm::AfterOpen();
    // OwnerDocLinks hands back both link datasets, and only the exclusion one is kept here. The
    // datasets are looked up on each opening because they belong to the rows' dataset, which may
    // be another one than last time.
    db::TDataSet* in = nullptr;
    OwnerDocLinks(CDS_, in, OwnersDocsOutLinkCDS);
    OwnersDocsOutLinkDS->SetDataSet(OwnersDocsOutLinkCDS);
    if (OwnersDocsOutLinkCDS && !OwnersDocsOutLinkCDS->Active())
        OwnersDocsOutLinkCDS->Open();
    // Cleared before the search, so a rows dataset without encumbrances cannot leave the pointer
    // of the previous opening behind. A null pointer here makes ServitudeAllowed return false,
    // which disables the menu item.
    _ServitudeCDS = nullptr;
    services::FindClientDataSetByField(CDS_, _ServitudeCDS, QStringLiteral("SpServitudeReason_ID"));
    ReadShowDocOut();
}

// The flag is reset first, so every early return means "treasury rows only". The apartment
// register is tested before the land one, and a register that is neither reads no constant at all.
// A failed register test counts as not belonging. A constant other than "Y" leaves the flag false,
// and "N" is the default handed to the lookup.
void T_OwnerKaznaFrm::ReadShowDocOut()
{
    // owner cards of the registers whose constant asks for it show every row's exclusion document
    ShowDocOut = false;
    if (!IsOwnerForm || !services::HasServices())
        return;
    auto inItem = [this](const char* AItem) {
        try {
            return services::IsReestrInItem(FReestr, QString::fromLatin1(AItem));
        } catch (const std::exception&) {
            return false;
        }
    };
    const char* constant = inItem("sAppartTable") ? "ShowDocOutInOwners" : inItem("sLandTable") ? "LShowDocOutInOwners" : nullptr;
    ShowDocOut
        = constant && services::ReadConstValue(QString::fromLatin1(constant), QStringLiteral("N"), true) == QLatin1String("Y");
}

// The base runs first so that the locks set below have the last word. These locks only tighten:
// nothing in the treasury branch makes an editor writable again, so a move to an ordinary row
// relies on the base call to release them.
void T_OwnerKaznaFrm::ApplyEditable(bool ARowEditable, bool AValueEditable)
{
    T_OwnerFrm::ApplyEditable(ARowEditable, AValueEditable);
    const bool hasRow = CDS_ && CDS_->Active() && !CDS_->IsEmpty();
    // the treasury row keeps its subject, type, documents and period; its note and inventory number are free
    if (IsMunicipalOwnerRow(CDS_)) {
        for (ui::TOrmelDataEditor* e : {OwnerIDDBEdit, static_cast<ui::TOrmelDataEditor*>(OwnerTypeDBLEdit),
                 static_cast<ui::TOrmelDataEditor*>(VidSobDBLEdit), static_cast<ui::TOrmelDataEditor*>(HozVedDBLEdit),
                 BegDatDBEdit, EndDatDBEdit, DoljaUPDbEdit, DoljaDownDBEdit})
            e->SetReadOnly(true);
        for (QPushButton* b : {SprOwnerBtn, SprOwnerTypeBtn, SprVidSobBtn, SprHozVedBtn})
            b->setEnabled(false);
        DocEdit->SetReadOnly(true);
        DocEdit->SetDeleteCanEnabled(false);
    }
    // Which of the two panels is shown depends on the subject type of the current row, so it is
    // arranged anew on each pass.
    ArrangeOwnerTypeEditors();
    for (ui::TOrmelDataEditor* e :
        {static_cast<ui::TOrmelDataEditor*>(FamilyEdit), IsTemporaryEdit, static_cast<ui::TOrmelDataEditor*>(EndReasonEdit)})
        e->SetReadOnly(!ARowEditable || IsMunicipalOwnerRow(CDS_));
    actSubjCard->setEnabled(hasRow && IntOf(CDS_, QStringLiteral("SpOwner_ID")) != 0);
    NPBtn->setVisible(hasRow && IntOf(CDS_, QStringLiteral("Linked")) == 1);
    // the treasury is moved in edit modes of a card only
    KaznaBtn->setEnabled(!ViewMode() && CardForm);
    actServitude->setEnabled(ServitudeAllowed());
    // Unlike adding, this is offered in view mode too, since OpenOwnerDetail passes the form's
    // mode on to the window.
    OwnerBtn->setEnabled(
        hasRow && services::HasServices() && services::IsOwnerTypeOwner(IntOf(CDS_, QStringLiteral("SpOwnerType_ID"))));
    AddOwnerBtn->setEnabled(!ViewMode() && CanEditTaxData());
    // the exclusion document: the treasury row's, and every row's where the constant says so
    const bool treasury = IsMunicipalOwnerRow(CDS_);
    DocOutEdit->setVisible(treasury || ShowDocOut);
    // Linked documents count whether they are rows of the link dataset or the single DocsOut_ID of
    // the row. In view mode this decides about the choice button: with no link row and DocsOut_ID
    // 0 it is disabled, with DocsOut_ID 7 it stays enabled so that the document can be looked at.
    const bool outLinked = (OwnersDocsOutLinkCDS && OwnersDocsOutLinkCDS->Active() && !OwnersDocsOutLinkCDS->IsEmpty())
        || IntOf(CDS_, QStringLiteral("DocsOut_ID")) != 0;
    DocOutEdit->SetReadOnly(!ARowEditable || treasury);
    DocOutEdit->SetChoiceCanEnabled(hasRow && !(ViewMode() && !outLinked));
    DocOutEdit->SetDeleteCanEnabled(!ViewMode() && hasRow && !treasury && outLinked);
}

// A right to one of the three tables is enough. The try block stands inside the loop, so a check
// that throws for one table still lets the next be asked; only when none grants the right is the
// answer false.
bool T_OwnerKaznaFrm::CanEditTaxData() const
{
    if (!services::HasServices())
        return false;
    bool perRecord = false;
    for (const char* table : {"NlgKoef", "NlgLNazn", "NlgArSum"})
        try {
            if (services::CheckUserRights(CDS, FReestr, FMode, QString::fromLatin1(table), -1, true, perRecord, false))
                return true;
        } catch (const std::exception&) {
        }
    return false;
}

// Documents hang on a holder row, so a row without a subject is refused before anything opens.
// BasisDocChoice fills the common part of the request, and the lines after it redirect fields,
// links and generator to the exclusion side; they must follow it to take effect. A read-only
// editor turns Choose off, which also covers the treasury row.
void T_OwnerKaznaFrm::DocOutEditChoiceClick()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || CDS_->FieldByName(QStringLiteral("SpOwner_ID")).IsNull()) {
        ui::ShowErrorMsg(QStringLiteral("Не указан субъект!"));
        return;
    }
    services::TChooseDocument a;
    BasisDocChoice(a);
    a.Choose = a.Choose && !DocOutEdit->ReadOnly();
    a.IDField = QStringLiteral("DocsOut_ID");
    a.NumberField = QStringLiteral("NDocOut");
    a.DateField = QStringLiteral("DDocOut");
    a.Links = OwnersDocsOutLinkCDS;
    a.LinkKeyField = QStringLiteral("Owners_ID");
    a.LinkGenerator = QStringLiteral("OwnersDocsOutLink");
    a.AllowSeveral = DocOutEdit->MultiMode();
    services::ChooseDocument(a);
    CanEdit(false);
}

void T_OwnerKaznaFrm::OwnerBtnClick()
{
    OpenOwnerDetail(false);
}

void T_OwnerKaznaFrm::AddOwnerBtnClick()
{
    OpenOwnerDetail(true);
}

// Opens the detail window on the current row, or on a new owner row when AAdd is set. Adding is
// refused in view mode, while looking at a row needs one to exist. Anything but OK takes the rows
// back to the save point made before the new row, so a cancelled addition disappears as a whole.
void T_OwnerKaznaFrm::OpenOwnerDetail(bool AAdd)
{
    if (!CDS_ || !CDS_->Active() || (!AAdd && CDS_->IsEmpty()) || (AAdd && ViewMode()))
        return;
    // Posted before the save point is taken, so a change the user had already typed in the grid
    // belongs to the saved state and survives a cancelled window.
    if (InEdit(CDS_))
        CDS_->Post();
    // the rows and their details as they were, for a window not closed with OK
    auto* rows = dynamic_cast<db::TClientDataSet*>(CDS_);
    const int point = rows ? rows->SavePoint() : -1;
    bool added = false;
    if (AAdd) {
        int ownerType = 0;
        try {
            db::TDataSet& types = services::RefBookDataSet(QStringLiteral("SpOwnerTypeCDS"));
            if (!types.Active())
                types.Open();
            // Stops at the first type whose work name is "OWNER" in any letter case, so "Owner"
            // matches as well. The ID is read from the book because the code does not fix its
            // number. An unreadable book gives 0 and ends in the same message as a missing type.
            for (types.First(); !types.Eof() && ownerType == 0; types.Next())
                if (types.FieldByName(QStringLiteral("WorkName")).AsString().toUpper() == QLatin1String("OWNER"))
                    ownerType = types.FieldByName(QStringLiteral("ID")).AsInteger();
        } catch (const std::exception&) {
            ownerType = 0;
        }
        if (ownerType == 0) {
            ui::ShowErrorMsg(QStringLiteral("Не определен код типа субъекта (рабочее наименование \"OWNER\")!"));
            return;
        }
        const int before = CDS_->RecordCount();
        AddBtnClick();
        // AddBtnClick reports nothing back, so its success is read from the dataset: a row that
        // was added is still being edited.
        if (!InEdit(CDS_) || CDS_->RecordCount() < before)
            return; // no key was given
        CDS_->FieldByName(QStringLiteral("SpOwnerType_ID")).SetAsInteger(ownerType);
        // The new owner starts with share 1/1, the whole object, to be changed in the window if
        // there are several owners.
        CDS_->FieldByName(QStringLiteral("Dolja_Up")).SetAsInteger(1);
        CDS_->FieldByName(QStringLiteral("Dolja_Down")).SetAsInteger(1);
        added = true;
    }
    // Starts as rejected, so a window whose Init refuses is handled like a cancelled one and the
    // row added above is rolled back.
    int result = QDialog::Rejected;
    {
        // The inner block destroys the window before the rollback, so its editors no longer hold
        // the rows when these change under it.
        T_OwnerDetailFrm window(this);
        window.setWindowFlags(Qt::Dialog);
        if (window.Init(CDS, CDS_, DocsCDS, OwnersDocsLinkCDS, OwnersDocsOutLinkCDS, Mode(), added))
            result = window.ShowModal();
    }
    if (result != QDialog::Accepted && !ViewMode() && rows) {
        // A pending edit is dropped first, as the save point restores posted changes and the
        // dataset should not be in the middle of editing a row then.
        if (InEdit(CDS_))
            CDS_->Cancel();
        rows->SetSavePoint(point);
    }
    CanEdit(added && result == QDialog::Accepted);
}

// The family panel and the right of use panel share one place and are never both shown. A tenant
// type, permanent or temporary by its work name, gets the family panel; other types get the right
// of use, and that only in an owner card.
void T_OwnerKaznaFrm::ArrangeOwnerTypeEditors()
{
    const QString work = OwnerTypeWorkName(IntOf(CDS_, QStringLiteral("SpOwnerType_ID")));
    const bool tenant = work == QLatin1String("NANIMATEL") || work == QLatin1String("NANIMATELTEMP");
    FamilyPanel->setVisible(tenant);
    HozVedPanel->setVisible(!tenant && IsOwnerForm);
}

bool T_OwnerKaznaFrm::RowAllowed() const
{
    return IntOf(CDS_, QStringLiteral("Linked")) == 0;
}

// Left out of a copy are linked rows, treasury rows and, for an object with a Parent_ID, the
// holders of types 1 and 4. For example, a type 4 row is copied for an object without a parent and
// skipped for one that has a parent.
bool T_OwnerKaznaFrm::CopyRow(const db::TDataSet& AOld) const
{
    if (IntOf(&AOld, QStringLiteral("Linked")) != 0 || IsMunicipalOwnerRow(&AOld))
        return false;
    const db::TField* parent = CDS ? CDS->FindField(QStringLiteral("Parent_ID")) : nullptr;
    const int type = IntOf(&AOld, QStringLiteral("SpOwnerType_ID"));
    return !(parent && !parent->IsNull() && (type == 1 || type == 4));
}

// Keeps treasury and off-balance subjects from being entered by hand, as their periods are moved
// by the master. The off-balance subject is refused only when typed. The treasury one is refused
// typed or chosen, unless the constant OldKazna is "Y". The user is told before true is returned,
// so the caller need not show another message.
bool T_OwnerKaznaFrm::SubjectRefused(int ACode, bool ATyped) const
{
    if (ACode == KaznaOwnerOfKind(kzZabalans) && ATyped) {
        ui::ShowErrorMsg(QStringLiteral("Движение объектов на забалансовом учете производится с помощью соответствующего "
                                        "мастера (см. кнопку \"КАЗНА\") в нижней части экранной формы."));
        return true;
    }
    if (ACode != KaznaOwnerOfKind(kzKazna)
        || services::ReadConstValue(QStringLiteral("OldKazna"), QStringLiteral("N"), true) == QLatin1String("Y"))
        return false;
    ui::ShowErrorMsg(ATyped ? QStringLiteral("Движение объектов в казне производится с помощью соответствующего мастера (см. "
                                             "кнопку \"КАЗНА\") в нижней части экранной формы.")
                            : QStringLiteral("Движение  объектов в казне производится с помощью соответствующего мастера (см. "
                                             "кнопку \"КАЗНА\") в нижней части экранной формы"));
    return true;
}

void T_OwnerKaznaFrm::actSubjCardExecute()
{
    if (const int subject = IntOf(CDS_, QStringLiteral("SpOwner_ID")); subject != 0)
        services::ShowObjectCard(subject, 0, 1);
}

void T_OwnerKaznaFrm::NPBtnClick()
{
    if (const int contract = IntOf(CDS_, QStringLiteral("LinkedCardID")); contract != 0)
        services::ShowObjectCard(contract, 0, 1);
}

// InsertedFlag is answered here and other names go to the base. SetValue is its counterpart and
// takes this one name only; any other is ignored without a message.
Variant T_OwnerKaznaFrm::Value(const QString& AName) const
{
    if (AName == QLatin1String("InsertedFlag"))
        return Variant(InsertedFlag);
    return T_OwnerFrm::Value(AName);
}

db::TDataSet* T_OwnerKaznaFrm::DataSet(const QString& AName)
{
    if (AName == QLatin1String("OwnersDocsOutLinkCDS"))
        return OwnersDocsOutLinkCDS;
    return T_OwnerFrm::DataSet(AName);
}

void T_OwnerKaznaFrm::SetValue(const QString& AName, const Variant& AValue)
{
    if (AName == QLatin1String("InsertedFlag"))
        InsertedFlag = AValue.AsBoolean();
}

// Including needs an edit mode, a card, state 2 or 21 and an object not yet in that account;
// excluding needs the same with the object in it. An object in the treasury but not off balance
// can thus be offered "Исключить из казны" and "Включить на забаланс" together. Viewing and
// editing depend on the row instead, and editing asks two rights, 93 and 94.
void T_OwnerKaznaFrm::OperationPopupMenuPopup()
{
    const bool edit = !ViewMode() && CardForm;
    const int state = IntOf(CDS, QStringLiteral("SpState_ID"));
    const bool active = state == 2 || state == 21;
    const bool inKazna = IsInKazna(CDS), inZabalans = IsInZabalans(CDS);
    const bool kaznaRow = IsMunicipalOwnerRow(CDS_) || IsKaznaOwnerRow(CDS_);
    // The right is asked for this object's base, register and state, without a message, as a menu
    // should just grey out. Each condition below puts it last, so it is asked only when the rest
    // already holds.
    auto can = [&](int AOper) {
        if (!services::HasServices() || !CDS)
            return false;
        services::TRightQuestion q;
        q.SpBase_ID = CDS->FindField(QStringLiteral("SpBase_ID")) ? IntOf(CDS, QStringLiteral("SpBase_ID")) : -1;
        q.SpReestr_ID = services::GetDataSetReestrID(CDS, FReestr);
        q.AdmSpMainOper_ID = AOper;
        q.SpState_ID = state;
        services::TRightAsk ask;
        ask.ShowMessage = false;
        ask.Kazna = inKazna || inZabalans ? QStringLiteral("Y") : QStringLiteral("N");
        return services::AdmUserCan(q, ask);
    };
    for (QAction* a : OperationActions) {
        const QString n = a->objectName();
        bool on = false;
        if (n == QLatin1String("NKaznaIn"))
            on = edit && active && !inKazna && can(91);
        else if (n == QLatin1String("NZabalansIn"))
            on = edit && active && !inZabalans && can(91);
        else if (n == QLatin1String("NKaznaOut"))
            on = edit && active && inKazna && can(92);
        else if (n == QLatin1String("NZabalansOut"))
            on = edit && active && inZabalans && can(92);
        else if (n == QLatin1String("NKaznaView"))
            on = CardForm && kaznaRow && can(93);
        else if (n == QLatin1String("NKaznaEdit"))
            on = edit && kaznaRow && can(93) && can(94);
        else if (n == QLatin1String("NKaznaCost"))
            on = kaznaRow;
        else if (n == QLatin1String("NKaznaBuhTrans"))
            on = kaznaRow && BuhTransAllowed();
        a->setEnabled(on);
    }
}

// The details are prepared only for a treasury or off-balance row, because the check comes first
// in the condition. The cost window relies on the two datasets that PrepareCardKaznaDetails has
// just set.
void T_OwnerKaznaFrm::KaznaCostExecute()
{
    if (!(IsMunicipalOwnerRow(CDS_) || IsKaznaOwnerRow(CDS_)) || !PrepareCardKaznaDetails())
        return;
    ShowKaznaCostFrm(CDS, CostCDS_, CDS_, InitDocID, FReestr, Mode(), DocCDS_);
}

bool T_OwnerKaznaFrm::BuhTransAllowed() const
{
    if (!services::HasServices())
        return false;
    bool perRecord = false;
    try {
        return services::CheckBuhBlock(100)
            && services::CheckUserRights(CDS, FReestr, FMode, QStringLiteral("BuhTrans"), -1, true, perRecord, false);
    } catch (const std::exception&) {
        return false;
    }
}

// Shows the accounting entries of the row's period. Pending changes lead to a question: answer 1
// saves the card first, 2 goes on with what is stored, and 3 or a value of 0 or less leaves
// without opening the journal.
void T_OwnerKaznaFrm::BuhTransExecute()
{
    if (!(IsMunicipalOwnerRow(CDS_) || IsKaznaOwnerRow(CDS_)) || !CDS)
        return;
    if (InEdit(CDS_))
        CDS_->Post();
    // A row still being edited counts as a change, and so do posted rows not yet saved. The row
    // posted just above is therefore still noticed through the change count.
    auto changed = [](db::TDataSet* ADataSet) {
        auto* c = dynamic_cast<db::TClientDataSet*>(ADataSet);
        return InEdit(ADataSet) || (c && c->Active() && c->ChangeCount() > 0);
    };
    // the entries come from the database: what the card has not saved is not among them
    const bool cardPart
        = CardForm && CardForm->CDS && IntOf(CardForm->CDS, QStringLiteral("ID")) == IntOf(CDS, QStringLiteral("ID"));
    db::TDataSet* costs = cardPart ? CardForm->DetailDataSet(QStringLiteral("Cost")) : nullptr;
    db::TDataSet* docs = cardPart ? CardForm->DetailDataSet(QStringLiteral("Docs")) : nullptr;
    if (changed(CDS) || changed(CDS_) || changed(costs) || changed(docs)) {
        const int answer = services::AskButtons(
            QStringLiteral("В карточке обнаружены несохраненные изменения. \r\nПроводки по несохраненным изменениям отображены "
                           "не будут.\r\nДля корректного отображения журнала рекомендуем сохранить изменения в карточке.\r\n\r\n"
                           "Сохранить изменения?"),
            3, {QStringLiteral("Да"), QStringLiteral("Продолжить без сохранения"), QStringLiteral("Отмена")}, 1);
        if (answer == 3 || answer <= 0)
            return;
        if (answer == 1) {
            auto inItem = [this](const char* AItem) {
                try {
                    return services::IsReestrInItem(FReestr, QString::fromLatin1(AItem));
                } catch (const std::exception&) {
                    return false;
                }
            };
            const services::TOpenCards& open = services::OpenCards();
            services::ICard* card = inItem("sLandTable") ? open.LandCard
                : inItem("sAppartTable")                 ? open.AppartCard
                : inItem("sUrFiz")                       ? open.UrFizCard
                                                         : nullptr;
            // If no open card fits the register, or saving does not succeed, the journal is not
            // opened: the user asked for entries that include the changes.
            if (!card || !card->Save())
                return;
        }
    }
    services::ShowBuhTransFrm(
        CDS, IntOf(CDS_, QStringLiteral("ID")), IntOf(CDS, QStringLiteral("ID")), 0, 0, 0, !ViewMode(), FReestr, FReestr);
}

// Mode 1 is the view operation and the only one let through in view mode. The row is posted before
// the master starts, so that it reads finished values, and the form is refreshed through CanEdit
// only when the master reports success.
void T_OwnerKaznaFrm::DoKaznaOperation(TKaznaZabalansKind AKind, int AMode)
{
    // looking at a treasury period is open in every mode, changing it in the edit modes only
    if (!CardForm || (ViewMode() && AMode != 1))
        return;
    if (InEdit(CDS_))
        CDS_->Post();
    if (RunCardKaznaMaster(*CardForm, AKind, AMode))
        CanEdit(false);
}

// Used both to enable the menu item and again at the start of ServitudeExecute, so the action
// holds to the same rule however it is triggered. The conditions run from the dataset to the owner
// type, and the right is asked last.
bool T_OwnerKaznaFrm::ServitudeAllowed() const
{
    // an owner's encumbrances, for those who may see encumbrances
    if (!_ServitudeCDS || !CDS_ || !CDS_->Active() || CDS_->IsEmpty() || !services::HasServices()
        || !services::IsOwnerTypeOwner(IntOf(CDS_, QStringLiteral("SpOwnerType_ID"))))
        return false;
    bool perRecord = false;
    try {
        return services::CheckUserRights(CDS, FReestr, 1, QStringLiteral("Servitude"), -1, true, perRecord, false);
    } catch (const std::exception&) {
        return false;
    }
}

void T_OwnerKaznaFrm::ServitudeExecute()
{
    if (!ServitudeAllowed())
        return;
    // Narrows the encumbrances to the current holder by its row ID before the window shows them.
    OpenOwnerLinks(_ServitudeCDS, IntOf(CDS_, QStringLiteral("ID")));
    if (!_ServitudeCDS || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    if (InEdit(CDS_))
        CDS_->Post();
    // The window is created on first use and kept for later calls; Init gives it the current data
    // each time.
    if (!_ServitudeFrm)
        _ServitudeFrm = std::make_unique<T_ServitudeFrm>(this);
    _ServitudeFrm->setWindowFlags(Qt::Dialog);
    // what the window changed goes back unless it is confirmed in an edit mode
    auto* rows = dynamic_cast<db::TClientDataSet*>(_ServitudeCDS);
    // The point is -1 in view mode or for a dataset that is no client dataset, and then nothing is
    // rolled back. Since it is 0 or more only when rows is set, the later test of the point also
    // covers the pointer.
    const int point = rows && !ViewMode() ? rows->SavePoint() : -1;
    _ServitudeFrm->Init(CDS, _ServitudeCDS, false, Mode(), FReestr, DocsCDS);
    const int result = _ServitudeFrm->ShowModal();
    if (result != QDialog::Accepted && point >= 0) {
        if (InEdit(_ServitudeCDS))
            _ServitudeCDS->Cancel();
        rows->SetSavePoint(point);
    }
}

// Loads the card's cost and document details and keeps their datasets for the treasury steps. Both
// pointers are cleared first, so a refusal cannot leave those of an earlier call. It fails when
// there is no card, the card shows another object, or the user may not see one of the two details.
bool T_OwnerKaznaFrm::PrepareCardKaznaDetails()
{
    CostCDS_ = nullptr;
    DocCDS_ = nullptr;
    // the card showing this object; without one the treasury steps have nowhere to write
    forms::TCardForm* card = CardForm;
    if (!card || !card->CDS || !CDS || IntOf(card->CDS, QStringLiteral("ID")) != IntOf(CDS, QStringLiteral("ID")))
        return false;
    if (!card->CanEmbedDetailForm(QStringLiteral("Cost"))) {
        ui::ShowWarningMsg(QStringLiteral("Отсутствуют права на просмотр экономических показателей.\r\nОперация "
                                          "невозможна.\r\nОбратитесь к администратору"));
        return false;
    }
    if (!card->CanEmbedDetailForm(QStringLiteral("Docs"))) {
        ui::ShowWarningMsg(
            QStringLiteral("Отсутствуют права на просмотр документов.\r\nОперация невозможна.\r\nОбратитесь к администратору"));
        return false;
    }
    // The flag is lowered only while the two details are initialised. It is put back on both ways
    // out, also when an exception passes through, so the card finds it as it left it.
    const bool reInit = card->InReInit;
    card->InReInit = false;
    try {
        card->InitDetailForm(QStringLiteral("Cost"));
        card->InitDetailForm(QStringLiteral("Docs"));
    } catch (...) {
        card->InReInit = reInit;
        throw;
    }
    card->InReInit = reInit;
    CostCDS_ = card->DetailDataSet(QStringLiteral("Cost"));
    DocCDS_ = card->DetailDataSet(QStringLiteral("Docs"));
    return CostCDS_ && DocCDS_;
}

// Ordinary rows go the base way. A treasury or off-balance row needs its own confirmation, and the
// card's details are prepared only after "Да"; if that fails, the row is still there, because
// nothing has been deleted yet.
void T_OwnerKaznaFrm::DelBtnClick()
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    const bool kazna = IsMunicipalOwnerRow(CDS_);
    const bool zabalans = !kazna && IsKaznaOwnerRow(CDS_);
    if (!kazna && !zabalans) {
        T_OwnerFrm::DelBtnClick();
        return;
    }
    const QString question = QStringLiteral("Вы действительно хотите удалить информацию о нахождении объекта ")
        + (kazna ? QStringLiteral("в казне?") : QStringLiteral("на забалансовом учете?"));
    if (services::AskButtons(question, -2, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2) != 1
        || !PrepareCardKaznaDetails())
        return;
    // the kind and period of the row, taken before it goes
    const double today = std::floor(TDateTime::Today().Value());
    const db::TField& b = CDS_->FieldByName(QStringLiteral("BegDat"));
    const db::TField& e = CDS_->FieldByName(QStringLiteral("EndDat"));
    // Dates are compared as whole days, and an empty bound counts as open. With today at 45000, a
    // period from 44990 to 45000.75 is current, since its end is floored to 45000; one that ends
    // at 44999 is not.
    const bool current = (b.IsNull() || std::floor(b.AsDateTime().Value()) <= today)
        && (e.IsNull() || std::floor(e.AsDateTime().Value()) >= today);
    // its cost rows lose the link when the card is saved: the server clears the links of periods gone, and a
    // change of the same rows sent from here would then find them changed
    CDS_->Delete();
    auto put = [this](const char* AField) {
        // a flag the record works out from another is left to it
        if (db::TField* f = CDS->FindField(QString::fromLatin1(AField));
            f && !f->ReadOnly() && f->FieldKind() == db::TFieldKind::fkData) {
            if (!InEdit(CDS))
                CDS->Edit();
            f->SetAsString(QStringLiteral("N"));
        }
    };
    if (kazna) {
        put("InKazna");
        put("OldInKazna"); // the flag the card shows, worked out from the rows
    } else if (current)
        put("InZabalans");
    CanEdit(false);
}

void T_OwnerKaznaFrm::CalcDatesForNewOwner(int AOwnerType, TDateTime& OutBD, TDateTime& OutED)
{
    // the rule of the dated forms: the gap after the latest begun row, up to the earliest future one
    CalcDatesForNewValue(AOwnerType, OutBD, OutED);
}

} // namespace ormel::client::details
