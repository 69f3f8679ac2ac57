/*
 * Shows the parts of an object in a list, with three embedded forms on tabs below for the rows of
 * the part shown: coefficients, use and amenities. The tabs' datasets are details of the parts
 * dataset, so FindPartRows must find them before ReInitCanCard settles which tabs are visible and
 * InitTabForms hands them over. Copying an object runs through CopyRowsOf, which posts each new
 * part before copying its detail rows under the new ID. FocusMoved decides which form is the
 * current one and posts a tab's row when the focus leaves it.
 */
#include "client/details/attributes/PartsForm.h"

#include "client/details/attributes/AttributeForms.h"
#include "client/details/attributes/ChecklistForms.h"
#include "client/details/costs/KoefForm.h"
#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/ListPainters.h"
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

#include <QApplication>
#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_PartsFrm);

namespace {

using namespace forms;

// Register 0 is answered with False without asking the services.
bool InItem(int AReestr, const char* AWorkName)
{
    try {
        return AReestr != 0 && services::IsReestrInItem(AReestr, QString::fromLatin1(AWorkName));
    } catch (const std::exception&) {
        return false; // a database without the item has no such registers
    }
}

bool MayView(db::TDataSet* ARecord, int AReestr, const char* ATable)
{
    bool perRecord = false;
    return services::CheckUserRights(ARecord, AReestr, 1, QString::fromLatin1(ATable), -1, true, perRecord, false);
}

// A form made for a tab lives in it.
template <typename TForm> TForm* EmbedIn(QWidget* ATab)
{
    // The tab is the parent of both the form and the layout, so Qt deletes them with it. The
    // window flags are set to Qt::Widget so that the form sits inside the tab and is not a window
    // of its own.
    auto* form = new TForm(ATab);
    form->setWindowFlags(Qt::Widget);
    form->Embed();
    auto* l = new QVBoxLayout(ATab);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(form);
    return form;
}

// Unlike MayView, this asks about one kind of row, so that CopyPartRows can leave out single rows
// the user may not edit.
bool MayEditKind(db::TDataSet* ARecord, int AReestr, const char* ATable, int AKind)
{
    bool perRecord = false;
    return services::CheckUserRights(ARecord, AReestr, 2, QString::fromLatin1(ATable), AKind, false, perRecord, false);
}

// The data module makes a dataset when first asked: the parts' details before a copy of the parts is made.
void RequestPartDetails()
{
    // The returned datasets are not used: the calls are made for their side effect.
    if (services::HasServices())
        for (const char* detail : {"_PartsKoefCDS", "_PartsNaznCDS", "_PartsDescCDS"})
            services::Services().DataSets().DataSet(QString::fromLatin1(detail));
}

// A part's own rows are its dataset's details, found by a field of each.
void FindDetailsOf(db::TDataSet& AParts, db::TDataSet*& ADesc, db::TDataSet*& AKoef, db::TDataSet*& ANazn)
{
    ADesc = AKoef = ANazn = nullptr;
    for (db::TDataSet* d : AParts.GetDetailDataSets()) {
        if (d->FindField(QStringLiteral("SpPartsHar_ID")))
            ADesc = d;
        else if (d->FindField(QStringLiteral("SpKoef_ID")))
            AKoef = d;
        else if (d->FindField(QStringLiteral("SpNazn_ID")))
            ANazn = d;
    }
}

// The form itself counts as inside, which isAncestorOf alone would not give. A null widget, as
// when the focus leaves the application, is inside nothing.
bool Within(const QWidget* AWidget, const QWidget* AForm)
{
    return AWidget && AForm && (AWidget == AForm || AForm->isAncestorOf(AWidget));
}

} // namespace

// SpPartsName_ID is the kind of a part, the value that KindAllowed is asked about. SpPartsType_ID
// has no column of its own, but GridCustomDrawCell reads it to colour the rows.
const TTimeSlicedDecl& T_PartsFrm::Decl()
{
    static const TTimeSlicedDecl d {.Alias = QStringLiteral("Parts"),
        .CurrentName = "Tek_PartsFrm",
        .DataSetName = "PartsCDS_",
        .Generator = QStringLiteral("Parts"),
        .Table = QStringLiteral("Parts"),
        .KindField = QStringLiteral("SpPartsName_ID"),
        .Caption = QStringLiteral("Подпомещения объекта реестра"),
        .AddCaption = QStringLiteral("Добавить часть"),
        .DelCaption = QStringLiteral("Удалить часть"),
        .CopyError = QStringLiteral("Ошибка импорта таблицы частей помещений для данного объекта!\r"),
        .Grid = {.StorageName = QStringLiteral("Подпомещения объекта реестра"),
            .Columns = {{"PartName", QStringLiteral("Наименование"), 30}, {"S", QStringLiteral("Площадь"), 10},
                {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10}},
            .HiddenFields = {QStringLiteral("SpPartsType_ID")}}};
    return d;
}

T_PartsFrm::T_PartsFrm(QWidget* AParent)
    : TTimeSlicedForm(Decl(), AParent)
{
    using Self = T_PartsFrm;
    setObjectName(QStringLiteral("_PartsFrm"));
    // the parts form opened last is the one whose record owns the rows of its tabs
    services::OpenCards().PartsFormCDS
        = [form = QPointer<T_PartsFrm>(this)]() -> db::TDataSet* { return form ? form->CDS : nullptr; };
    static const TNode layout = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Часть"),
                {
                    Field(ORMEL_MEMBER(PartNameDBLEdit), "SpPartsName_ID").List("SpPartsNameCDS").WithStretch(1),
                    Field(ORMEL_MEMBER(PartNameKEdit), "PartNameK").ReadOnly(),
                    Button(ORMEL_MEMBER(actPartName), QStringLiteral("Выбрать из справочника")),
                }),
            Row(QStringLiteral("Назначение"),
                {
                    Field(ORMEL_MEMBER(NaznEdit), "Nazn").ReadOnly().WithStretch(1),
                    Field(ORMEL_MEMBER(NaznValEdit), "NaznVal").ReadOnly(),
                }),
            Row(QStringLiteral("Тек площадь"),
                {
                    Field(ORMEL_MEMBER(SEdit), "S").ReadOnly(),
                    Field(ORMEL_MEMBER(BegDatEdit), "BegDat", QStringLiteral("с")).ReadOnly().OfKind(ui::TValueKind::vkDate),
                    Field(ORMEL_MEMBER(EndDatEdit), "EndDat", QStringLiteral("по")).ReadOnly().OfKind(ui::TValueKind::vkDate),
                }),
        });
    BuildRows(layout);
    // the list with its editors above, the part's own rows on tabs below
    auto* root = static_cast<QVBoxLayout*>(this->layout());
    PartsPanel = new QWidget(this);
    PartsPanel->setObjectName(QStringLiteral("PartsPanel"));
    auto* pl = new QVBoxLayout(PartsPanel);
    pl->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : {static_cast<QWidget*>(cxGrid), EditPanel, AddDelPanel}) {
        root->removeWidget(w);
        pl->addWidget(w, w == cxGrid ? 1 : 0);
    }
    PartsPageControl = new QTabWidget(this);
    PartsPageControl->setObjectName(QStringLiteral("PartsPageControl"));
    PartsKTab = new QWidget(PartsPageControl);
    PartsKTab->setObjectName(QStringLiteral("PartsKGDFormDisplay"));
    PartsNaznTab = new QWidget(PartsPageControl);
    PartsNaznTab->setObjectName(QStringLiteral("PartsNaznGDFormDisplay"));
    PartsBlagoTab = new QWidget(PartsPageControl);
    PartsBlagoTab->setObjectName(QStringLiteral("PartsBlagoGDFormDisplay"));
    PartsPageControl->addTab(PartsKTab, QStringLiteral("Коэффициенты"));
    PartsPageControl->addTab(PartsNaznTab, QStringLiteral("Назначение"));
    PartsPageControl->addTab(PartsBlagoTab, QStringLiteral("Благоустройство"));
    _PartsKFrm = EmbedIn<T_KFrm>(PartsKTab);
    _NaznFrm = EmbedIn<T_NaznFrm>(PartsNaznTab);
    _BlagoFrm = EmbedIn<T_BlagoFrm>(PartsBlagoTab);
    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->addWidget(PartsPanel);
    Splitter->addWidget(PartsPageControl);
    root->insertWidget(0, Splitter, 1);
    // The tabs start hidden; ReInitCanCard shows those that the register and the user's rights
    // allow.
    for (int i = 0; i < PartsPageControl->count(); ++i)
        PartsPageControl->setTabVisible(i, false);
    PartsPanelHeight = 220;
    // the parts form is the current one of its kind; its tab forms only while their user is in them
    BecomeCurrent();
    QObject::connect(PartsPageControl, &QTabWidget::currentChanged, this, [this](int) { PartsPageControlChange(); });
    // The signal covers the whole application, so FocusMoved has to sort out which moves concern
    // this form.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* o, QWidget* n) { FocusMoved(o, n); });
    QObject::connect(actPartName, &QPushButton::clicked, this, [this] { actPartNameExecute(); });
    services::SetCustomDrawCell(
        *Grid, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) { GridCustomDrawCell(AIndex, AOption); });
    PartNameDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (!PartNameDBLEditPropertiesValidate(AValue)) {
            AValid = false;
            AError.clear(); // the rights check told the user
        }
    };
}

T_PartsFrm::~T_PartsFrm()
{
    // Qt would drop this connection only in the QObject destructor, when the members of this class
    // are already gone. A focus change while the child widgets are being destroyed must not reach
    // FocusMoved.
    QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// The preparations run only while the form has no rows yet, and before the base call; a later call
// goes straight to the base.
void T_PartsFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (!CDS_) {
        RequestPartDetails();
        // a copy's coefficients point to the copies of the card's documents: those are made, and saved, first
        if (auto* card = dynamic_cast<forms::TCardForm*>(&ACard);
            card && card->Mode() == 4 && card->CanEmbedDetailForm(QStringLiteral("Docs")))
            card->InitDetailForm(QStringLiteral("Docs"));
    }
    TTimeSlicedForm::Init(ACard, AAlias);
}

bool T_PartsFrm::CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    if (!TOrmelForm::CheckFormAvailable(ACard, AAlias))
        return false;
    const int card = ACard.OrmelProperties().Reestr();
    const int record = IntOf(ACard.CDS, QStringLiteral("SpReestr_ID"));
    // The card's register and the record's own register may differ, and either one is enough to
    // refuse the form.
    for (int r : {card, record})
        if (r == 5 || InItem(r, "sAkcii") || InItem(r, "sDvig"))
            return false;
    // a register of the book that hides parts; one missing there does not
    const int reestr = services::GetDataSetReestrID(ACard.CDS, card);
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpReestrCDS"));
    // If the book is closed or lacks the column, no register hides its parts and only the rights
    // check at the end decides.
    if (book.Active() && book.FindField(QStringLiteral("HideParts"))) {
        TQuiet quiet(&book);
        // Locate moves the cursor of a shared book, so its row is restored before the result is
        // acted on, whether or not the register was found.
        const db::TBookmark mark = book.GetBookmark();
        const bool hides = book.Locate(QStringLiteral("ID"), Variant(int32_t(reestr)))
            && book.FieldByName(QStringLiteral("HideParts")).AsString() == QLatin1String("Y");
        if (mark.Assigned())
            book.GotoBookmark(mark);
        if (hides)
            return false;
    }
    return MayView(ACard.CDS, card, "Parts");
}

Variant T_PartsFrm::OwnerKey() const
{
    return LeaseObjectKey(MasterCDS, TTimeSlicedForm::OwnerKey());
}

void T_PartsFrm::FillNewRow(bool)
{
    FillLeaseObjectKeys(MasterCDS, *CDS_);
}

void T_PartsFrm::CopyRowsOf(int AOldID)
{
    RequestPartDetails();
    FindPartRows();
    // Leaving here is harmless to the coefficient form, since its event flag has not been touched
    // yet.
    if (!_DescCDS || !_PartsKCDS || !_NaznCDS)
        return; // the initialisation says so after the rows are opened
    // The visibility of the tabs must be settled now, because the loop below uses it to choose
    // which detail rows are copied.
    ReInitCanCard(true);
    // the coefficients' documents are re-pointed to the copies of the card's documents
    if (!DocsCDS && CardForm && CardForm->CanEmbedDetailForm(QStringLiteral("Docs"))) {
        CardForm->InitDetailForm(QStringLiteral("Docs"));
        DocsCDS = CardForm->DetailDataSet(QStringLiteral("Docs"));
    }
    // the coefficient rules stay silent while rows are copied
    _PartsKFrm->BecomeCurrent();
    const bool wasEvent = _PartsKFrm->IsEvent();
    _PartsKFrm->SetIsEvent(false);
    auto* source = dynamic_cast<db::TClientDataSet*>(
        &services::Services().DataSets().DataSet(QString::fromLatin1(SourceDataSetName(FReestr))));
    // The old object's parts are read through a separate clone, so the source dataset keeps its
    // own rows and position while the copies are appended to CDS_.
    auto old = std::make_unique<TOrmelClientDataSet>();
    try {
        if (source && services::CloneClientDataSet(1, source, old.get(), false, false)) {
            services::OpenDataSetWithParam(old.get(), Variant(int32_t(AOldID)), QStringLiteral("Key_ID"), true);
            db::TDataSet *oldDesc = nullptr, *oldK = nullptr, *oldNazn = nullptr;
            FindDetailsOf(*old, oldDesc, oldK, oldNazn);
            old->First();
            // Both sides need their details open before the loop: the clone's to read from, the
            // form's to append to.
            OpenPartRows(*old, true);
            OpenPartRows(*CDS_, true);
            const Variant owner = OwnerKey();
            for (; !old->Eof(); old->Next()) {
                // A part whose kind the user may not use is left out together with its detail
                // rows. The check gets false here, where a typed or picked name passes true.
                if (!KindAllowed(IntOf(old.get(), QStringLiteral("SpPartsName_ID")), false))
                    continue;
                // If a part cannot be copied, the pending changes of the parts dataset are dropped
                // and the copying ends.
                if (!AppendCopyOf(*old, *CDS_, FDecl.Generator, FDecl.KeyField, owner)) {
                    if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_))
                        c->CancelUpdates();
                    break;
                }
                // The part is posted before its details, which are then keyed by its new ID.
                CDS_->Post();
                const Variant part = CDS_->FieldByName(QStringLiteral("ID")).Value();
                // a tab the user does not see is not copied
                const auto tab = [this](int i) { return PartsPageControl->isTabVisible(i); };
                // A hidden tab counts as copied. The order is amenities, use, coefficients, and
                // the first failure skips the rest. The coefficients hang on the part by Key_ID,
                // the other two by Parts_ID.
                const bool copied
                    = (!tab(2) || CopyPartRows(oldDesc, _DescCDS, "PartsType", "Blago", "PartsDesc", "Parts_ID", part))
                    && (!tab(1) || CopyPartRows(oldNazn, _NaznCDS, "SpNazn_ID", "PartsNazn", "PartsNazn", "Parts_ID", part))
                    && (!tab(0) || CopyPartRows(oldK, _PartsKCDS, "SpKoef_ID", "PartsKoef", "Koef", "Key_ID", part));
                if (!copied)
                    break;
            }
            CDS_->First();
        }
    } catch (const std::exception& e) {
        // The error may have struck in any of the four datasets, so each one left in edit is
        // cancelled before the message is shown.
        for (db::TDataSet* d : {CDS_, _DescCDS, _NaznCDS, _PartsKCDS})
            if (InEdit(d))
                d->Cancel();
        ui::ShowErrorMsg(FDecl.CopyError + QString::fromUtf8(e.what()));
    }
    services::FreeCDS(old);
    // Reached after a failure too, since the exception is caught above; otherwise the coefficient
    // form would stay without its events.
    _PartsKFrm->SetIsEvent(wasEvent);
}

// Copies the detail rows of one old part to the new part APart. AFrom is a detail of the old
// parts, so the walk covers the part on which the loop in CopyRowsOf stands. A missing dataset on
// either side counts as success, and False means that a row could not be copied.
bool T_PartsFrm::CopyPartRows(db::TDataSet* AFrom, db::TDataSet* ATo, const char* AKindField, const char* ATable,
    const char* AGenerator, const char* AKeyField, const Variant& APart)
{
    if (!AFrom || !ATo)
        return true;
    for (AFrom->First(); !AFrom->Eof(); AFrom->Next()) {
        // Rights are asked row by row, by the kind of the row, so a refused row is skipped and the
        // others still go over.
        if (!MayEditKind(AdmMainCDS, FReestr, ATable, IntOf(AFrom, QString::fromLatin1(AKindField))))
            continue;
        if (!AppendCopyOf(*AFrom, *ATo, QString::fromLatin1(AGenerator), QString::fromLatin1(AKeyField), APart)) {
            if (auto* c = dynamic_cast<db::TClientDataSet*>(ATo))
                c->CancelUpdates();
            return false;
        }
        ATo->Post();
    }
    return true;
}

void T_PartsFrm::ReInitCanCard(bool AFullReInit)
{
    if (!AFullReInit)
        return;
    const bool register1 = IntOf(CDS, QStringLiteral("SpReestr_ID")) == 1;
    const bool k = MayView(CDS, FReestr, "PartsKoef");
    const bool nazn = !register1 && MayView(CDS, FReestr, "PartsNazn");
    // The amenities tab needs two things: a row with Ur = 4 in the book of part types, and the
    // right to view it. The right is asked only when such a row exists. The walk stops at the
    // first match, and the book returns to its row.
    bool blago = false;
    if (!register1) {
        db::TDataSet& types = services::RefBookDataSet(QStringLiteral("SpPartsTypeHarCDS"));
        if (!types.Active())
            types.Open();
        TQuiet quiet(&types);
        const db::TBookmark mark = types.GetBookmark();
        for (types.First(); !types.Eof() && !blago; types.Next())
            blago = IntOf(&types, QStringLiteral("Ur")) == 4;
        if (mark.Assigned())
            types.GotoBookmark(mark);
        blago = blago && MayView(CDS, FReestr, "Blago");
    }
    PartsPageControl->setTabVisible(0, k);
    PartsPageControl->setTabVisible(1, nazn);
    PartsPageControl->setTabVisible(2, blago);
    const bool any = k || nazn || blago;
    PartsPageControl->setVisible(any);
    // an object of register 1 has its parts' coefficients only: the list fills the form
    if (!register1 && any)
        Splitter->setSizes({PartsPanelHeight, std::max(height() - PartsPanelHeight, PartsPanelHeight)});
    // From now on AfterOpen leaves the tabs alone while the form is visible.
    FTabsKnown = true;
}

void T_PartsFrm::FindPartRows()
{
    FindDetailsOf(*CDS_, _DescCDS, _PartsKCDS, _NaznCDS);
}

void T_PartsFrm::AfterOpen()
{
    FindPartRows();
    // All three details are required, even if a tab will stay hidden, because the code after this
    // uses them without further checks.
    if (!_DescCDS || !_PartsKCDS || !_NaznCDS)
        throw EOrmelError(QStringLiteral("Не найден вложенный набор данных!\r\nОбратитесь к разработчикам!"));
    // The tabs are worked out again when the form is hidden or was never set up. Reopening the
    // rows of a visible form keeps the tabs as the user sees them.
    ReInitCanCard(!isVisible() || !FTabsKnown);
    if (!isVisible() && PartsPageControl->isVisible())
        for (int i = 0; i < PartsPageControl->count(); ++i)
            if (PartsPageControl->isTabVisible(i)) {
                PartsPageControl->setCurrentIndex(i);
                break;
            }
    InitTabForms();
}

void T_PartsFrm::OpenPartRows(db::TDataSet& AParts, bool AOpen)
{
    // the tabs' rows are read once for every part of the object (any part names them) and follow the part shown
    const Variant anyPart(int32_t(IntOf(&AParts, QStringLiteral("ID"))));
    // Only closed details are touched, so rows already read or just copied stay. Each query takes
    // the key under one of two names, and whichever parameter it has is set. With AOpen false the
    // parameters are prepared but nothing is opened.
    for (db::TDataSet* d : AParts.GetDetailDataSets())
        if (auto* c = dynamic_cast<db::TClientDataSet*>(d); c && !c->Active()) {
            for (const char* key : {"Key_ID", "Parts_ID"})
                if (db::TParam* p = c->Params().FindParam(QString::fromLatin1(key)))
                    p->SetValue(anyPart);
            if (AOpen)
                c->Open();
        }
}

void T_PartsFrm::InitTabForms()
{
    OpenPartRows(*CDS_, false);
    // One set of start values serves the coefficient and the use form; only Rows changes between
    // them. Their owner record is the parts dataset, not the card, hence CDS_ as CDS and a null
    // Card. Hidden tabs are not initialised.
    TTimeSlicedInit init;
    init.CDS = CDS_;
    init.Card = nullptr;
    init.InFormDisplay = true;
    init.InitDocID = InitDocID;
    init.Docs = DocsCDS;
    init.Mode = FMode;
    init.OldID = OldID;
    init.Reestr = FReestr;
    if (PartsPageControl->isTabVisible(0)) {
        init.Rows = _PartsKCDS;
        _PartsKFrm->InitKoef(init, false, 0, 3);
    }
    if (PartsPageControl->isTabVisible(1)) {
        init.Rows = _NaznCDS;
        _NaznFrm->InitDetail(init);
    }
    if (PartsPageControl->isTabVisible(2))
        _BlagoFrm->InitBlago(CDS_, _DescCDS, 4, FMode, OldID);
    // The parts form takes the current role back, whatever the tab forms did while they were being
    // set up.
    BecomeCurrent();
}

void T_PartsFrm::ApplyEditable(bool ARowEditable, bool)
{
    PartNameDBLEdit->SetReadOnly(!ARowEditable);
    actPartName->setEnabled(ARowEditable);
    // the tabs' forms follow the part shown
    for (TTimeSlicedForm* f : {static_cast<TTimeSlicedForm*>(_PartsKFrm), static_cast<TTimeSlicedForm*>(_NaznFrm),
             static_cast<TTimeSlicedForm*>(_BlagoFrm)})
        if (f->CDS_) {
            try {
                f->CanEdit(false);
            } catch (const std::exception&) {
                // a tab that cannot follow keeps what it shows
            }
        }
}

void T_PartsFrm::RefreshCommands(const QString&)
{
    CanEdit(false);
}

// An empty name passes, since there is no kind to ask rights for.
bool T_PartsFrm::PartNameDBLEditPropertiesValidate(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() || KindAllowed(AValue.AsInteger(), true);
}

void T_PartsFrm::actPartNameExecute()
{
    if (ViewMode() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    // SprChoice() is shared by all pickers, so an old choice is cleared before the book opens.
    services::SprChoice().Choose = false;
    if (!services::ShowSprK(&services::RefBookDataSet(QStringLiteral("SpPartsNameCDS")),
            &services::RefBookDataSet(QStringLiteral("_SpPartsNameKCDS")), QStringLiteral("SpPartsName"),
            QStringLiteral("Справочник наименований частей помещений"), true, this, nullptr)
        || !services::SprChoice().Choose)
        return;
    const int id = services::SprChoice().ID;
    // The value goes straight into the field, not through the editor, so the check made by its
    // OnValidate is repeated here.
    if (!KindAllowed(id, true))
        return;
    if (!InEdit(CDS_))
        CDS_->Edit();
    CDS_->FieldByName(QStringLiteral("SpPartsName_ID")).SetAsInteger(id);
    CanEdit(false);
}

void T_PartsFrm::PartsPageControlChange()
{
    // Tabs also change while they are being shown and hidden during set-up. The ticks are
    // refreshed only when the user can see them and the amenities form has its rows.
    if (isVisible() && PartsPageControl->currentWidget() == PartsBlagoTab && _BlagoFrm->CDS_) {
        try {
            _BlagoFrm->SetCheckHar();
        } catch (const std::exception&) {
            // the ticks stay as they were
        }
    }
}

void T_PartsFrm::FocusMoved(QWidget* AOld, QWidget* ANew)
{
    // Only crossings count: a move between two editors of the same form does nothing. Going from a
    // coefficient to the use tab posts the coefficient row if it is in edit and makes the use form
    // current. Switching to another application gives a null ANew, so it posts as well, and coming
    // back counts as entering.
    for (TTimeSlicedForm* f : {static_cast<TTimeSlicedForm*>(_PartsKFrm), static_cast<TTimeSlicedForm*>(_NaznFrm),
             static_cast<TTimeSlicedForm*>(_BlagoFrm)}) {
        // entering a tab's form makes it the current one of its kind; leaving it posts its row
        if (Within(ANew, f) && !Within(AOld, f))
            f->BecomeCurrent();
        else if (Within(AOld, f) && !Within(ANew, f) && InEdit(f->CDS_)) {
            try {
                f->CDS_->Post();
            } catch (const std::exception&) {
                // a refused row stays in edit with its message
            }
        }
    }
    // The grid, the editors and the add and delete buttons all lie in PartsPanel, so entering any
    // of them returns the current role to the parts form.
    if (Within(ANew, PartsPanel) && !Within(AOld, PartsPanel))
        BecomeCurrent();
    if (Within(ANew, PartNameDBLEdit) && !Within(AOld, PartNameDBLEdit))
        PartNameDBLEditEnter();
    else if (Within(AOld, PartNameDBLEdit) && !Within(ANew, PartNameDBLEdit))
        PartNameDBLEditExit();
}

void T_PartsFrm::PartNameDBLEditEnter()
{
    // The name list is narrowed for the record and register only while its editor has the focus;
    // the exit handler clears it again. If the hook is not set the list stays whole.
    if (const auto& filter = services::LookupListHooks().SetLookupFilter)
        filter(PartNameDBLEdit, CDS, FReestr, 0, QString());
}

void T_PartsFrm::PartNameDBLEditExit()
{
    if (const auto& clear = services::LookupListHooks().ClearLookupFilter)
        clear(PartNameDBLEdit);
}

void T_PartsFrm::GridCustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption) const
{
    const int row = Grid->DataController().SourceRow(AIndex);
    // A negative row is one without a record behind it.
    if (row < 0 || !CDS_ || !CDS_->Active())
        return;
    // Values are read by record id, without moving the dataset: a cursor move while painting would
    // change the part shown, and the tabs with it.
    const db::TRecordId record = Grid->Model().RecordId(row);
    auto value = [&](const char* AName) {
        const db::TField* f = CDS_->FindField(QString::fromLatin1(AName));
        return f ? CDS_->RecordValue(record, *f) : Variant();
    };
    // a part without an area today is not let or used
    const Variant s = value("S");
    // A missing, null, zero or negative area strikes the row out. This comes before the test for
    // selection, so a selected row is struck out too but keeps the selection colour.
    if (s.IsEmptyOrNull() || s.AsFloat() <= 0)
        AOption.font.setStrikeOut(true);
    if (AOption.state & QStyle::State_Selected)
        return;
    const Variant type = value("SpPartsType_ID");
    const int kind = type.IsEmptyOrNull() ? 0 : type.AsInteger();
    if (kind == 1)
        AOption.backgroundBrush = QColor(255, 255, 157);
    else if (kind == 3)
        AOption.backgroundBrush = QColor(187, 255, 255);
}

// When several parts forms exist, the one just shown becomes the current one.
void T_PartsFrm::showEvent(QShowEvent* e)
{
    TTimeSlicedForm::showEvent(e);
    BecomeCurrent();
}

} // namespace ormel::client::details
