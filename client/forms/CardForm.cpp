#include "client/forms/CardForm.h"

#include "client/datamodule/OwningWindows.h"
#include "client/forms/CardMarks.h"
#include "client/forms/DetailForms.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardLayoutReads.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/Children.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/Hooks.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace ormel::client::forms {

std::vector<QString> Names(std::initializer_list<const char*> ANames)
{
    std::vector<QString> names;
    for (const char* n : ANames)
        names.push_back(QString::fromUtf8(n));
    return names;
}

std::vector<TSubFormDecl> SubFormsOf(std::initializer_list<std::array<const char*, 3>> ARows)
{
    std::vector<TSubFormDecl> rows;
    for (const auto& [alias, formClass, viewTable] : ARows)
        rows.push_back(
            {QString::fromUtf8(alias), QString::fromUtf8(formClass), *viewTable ? QString::fromUtf8(viewTable) : QString()});
    return rows;
}

namespace {

// The service layer's rights on the card's record and register, asked without messages.
class TServiceRights : public ICardRights {
public:
    bool TableRight(TCardForm& ACard, const QString& ATable, int AMode) override
    {
        bool perRecord = false;
        return services::CheckUserRights(ACard.CDS, ACard.OrmelProperties().Reestr(), AMode, ATable, -1, false, perRecord, false);
    }
    bool StateRight(TCardForm& ACard) override
    {
        return services::CheckStateChangeRight(ACard.CDS, ACard.OrmelProperties().Reestr(), -1, false);
    }
    bool OperRight(TCardForm& ACard, int AOper) override
    {
        return services::CheckReestrOperRight(ACard.CDS, ACard.OrmelProperties().Reestr(), AOper, -1, false, false);
    }
    bool ChildOperRight(TCardForm& ACard, int AOper) override
    {
        return services::CheckReestrOperRight(ACard.CDS, ACard.OrmelProperties().Reestr(), AOper, -1, false, true);
    }
};

std::unique_ptr<ICardRights>& RightsSlot()
{
    static std::unique_ptr<ICardRights> r = std::make_unique<TServiceRights>();
    return r;
}

QPushButton* StandardButton(QWidget* AParent, QHBoxLayout* ALayout, const char* AName, const QString& ACaption)
{
    auto* b = new QPushButton(ACaption, AParent);
    b->setObjectName(QString::fromLatin1(AName));
    ALayout->addWidget(b);
    return b;
}

bool Shown(QWidget* AWidget)
{
    return AWidget && !AWidget->isHidden();
}

} // namespace

ICardRights& CardRights()
{
    return *RightsSlot();
}

void SetCardRights(std::unique_ptr<ICardRights> ARights)
{
    RightsSlot() = ARights ? std::move(ARights) : std::make_unique<TServiceRights>();
}

namespace {

QHash<QString, TCardFactory>& CardClasses()
{
    static QHash<QString, TCardFactory> r;
    return r;
}

// Inside the object-tree card that card shows the embedded card's caption, and the title of its tree the card's
// property "ObjectTreeCaption" gives (the panel's own without it).
void ShowCaptionInObjectTree(TCardForm& ACard)
{
    if (!ACard.IsEmbedded())
        return;
    QWidget* host = ACard.window();
    if (host == &ACard || !dynamic_cast<datasets::IObjectTreeWindow*>(host))
        return;
    host->setWindowTitle(ACard.windowTitle());
    if (auto* tree = host->findChild<QGroupBox*>(QStringLiteral("GroupBox1"))) {
        const QString caption = ACard.property("ObjectTreeCaption").toString();
        tree->setTitle(caption.isEmpty() ? QStringLiteral("Подобъекты") : caption);
    }
}

} // namespace

void RegisterCardClass(const QString& AClass, TCardFactory AFactory)
{
    CardClasses().insert(AClass, std::move(AFactory));
}

TCardForm* CreateCardOf(const QString& AClass, QWidget* AParent)
{
    const auto it = CardClasses().constFind(AClass);
    return it == CardClasses().constEnd() ? nullptr : (*it)(AParent);
}

TCardHooks& CardHooks()
{
    static TCardHooks h = [] {
        TCardHooks d;
        d.NewKey = [](const QString& AGenerator) { return int(services::GetGenValue(AGenerator, true)); };
        return d;
    }();
    return h;
}

TCardForm::TCardForm(const TCardDecl& ADecl, QWidget* AParent)
    : ui::TOrmelCardForm(AParent)
    , FDecl(ADecl)
    , FDS(std::make_unique<db::TDataSource>())
{
    DS = FDS.get();
    OrmelProperties().FormStorageFileName = FDecl.StorageName;
    if (FDecl.MinWidth > 0 || FDecl.MinHeight > 0)
        setMinimumSize(FDecl.MinWidth, FDecl.MinHeight);
    OnInitDockPanel = [this](ui::TOrmelCustomCardForm&, ui::TOrmelDockPanel& APanel, const QString& AAlias) {
        FillDockPanel(APanel, AAlias);
    };
    connect(this, &QWidget::windowTitleChanged, this, [this] { ShowCaptionInObjectTree(*this); });
}

int TCardForm::ShowModal()
{
    QSize want = size().expandedTo(sizeHint());
    if (const QScreen* s = screen())
        want = want.boundedTo(s->availableGeometry().size());
    resize(want);
    return ui::TOrmelCardForm::ShowModal();
}

void TCardForm::BuildForm()
{
    BuildSkeleton();
    RegisteredActions = new QObject(this);
    RegisteredActions->setObjectName(QStringLiteral("RegisteredActions"));
    // the plug-ins hear of the code and the register as their editors' values change
    const auto fieldOf = [this](const char* AName) -> db::TField* {
        const auto* e = dynamic_cast<const ui::TOrmelDataEditor*>(FBuilt.Find(QString::fromLatin1(AName)));
        return e ? e->Field() : nullptr;
    };
    FPluginLink = std::make_unique<ui::TOrmelDataLink>();
    FPluginLink->OnDataEvent = [this, fieldOf](db::TDataEvent AEvent, db::TField* AField) {
        if (AEvent != db::deFieldChange || !AField || !FPluginsInited)
            return;
        if (AField == fieldOf("KodDBEdit"))
            SendCardEvent(cpeKodChanged);
        else if (AField == fieldOf("ReestrDBLEdit"))
            SendCardEvent(cpeReestrChanged);
    };
    FPluginLink->SetDataSource(DS);
    Loaded();
}

void TCardForm::SendCardEvent(int AEvent)
{
    if (!FPluginsInited || !CardHooks().SendCardEvent)
        return;
    try {
        CardHooks().SendCardEvent(*this, AEvent);
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QString::fromUtf8(e.what()));
    }
}

TCardForm::~TCardForm()
{
    if (FPluginLink)
        FPluginLink->SetDataSource(nullptr);
    if (!FOwningReference.isEmpty() && services::HasServices())
        services::Services().Windows().Unregister(FOwningReference, this);
    if (FPluginsInited && CardHooks().UnInitCardPlugins)
        CardHooks().UnInitCardPlugins(*this);
}

void TCardForm::BuildSkeleton()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    PageControl = new ui::TOrmelPageControl(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    root->addWidget(PageControl, 1);
    MainTab = new QWidget(PageControl);
    MainTab->setObjectName(QStringLiteral("MainTab"));
    PageControl->addTab(MainTab, QStringLiteral("Общие"));
    // the built components keep pointers to their nodes, which live in the declaration
    QWidget* mainRows = ScrollingContent(*MainTab);
    auto* mainLayout = new QVBoxLayout(mainRows);
    mainLayout->setContentsMargins(4, 4, 4, 4);
    for (const TNode& n : FDecl.MainTab)
        mainLayout->addWidget(BuildWidget(FBuilt, *this, n, mainRows, DS), n.Stretch);
    for (const TNode& page : FDecl.Pages)
        PageControl->addTab(BuildWidget(FBuilt, *this, page, PageControl, DS), page.Caption);

    BtnPanel = new QWidget(this);
    BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
    auto* buttons = new QHBoxLayout(BtnPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    const TCardButtons& c = FDecl.Buttons;
    EditBtn = StandardButton(BtnPanel, buttons, "EditBtn", c.Edit);
    AddBtn = StandardButton(BtnPanel, buttons, "AddBtn", c.Add);
    AddAsBtn = StandardButton(BtnPanel, buttons, "AddAsBtn", c.AddAs);
    DelBtn = StandardButton(BtnPanel, buttons, "DelBtn", c.Del);
    buttons->addStretch(1);
    SaveBtn = StandardButton(BtnPanel, buttons, "SaveBtn", c.Save);
    ExitBtn = StandardButton(BtnPanel, buttons, "ExitBtn", c.Exit);
    PrintBtn = StandardButton(BtnPanel, buttons, "PrintBtn", c.Print);
    HelpBtn = StandardButton(BtnPanel, buttons, "HelpBtn", c.Help);
    CancelBtn = StandardButton(BtnPanel, buttons, "CancelBtn", c.Cancel);
    CancelBtn->setVisible(false);
    root->addWidget(BtnPanel);

    const std::pair<QPushButton*, void (TCardForm::*)()> clicks[]
        = {{EditBtn, &TCardForm::EditBtnClick}, {AddBtn, &TCardForm::AddBtnClick}, {AddAsBtn, &TCardForm::AddAsBtnClick},
            {DelBtn, &TCardForm::DelBtnClick}, {SaveBtn, &TCardForm::SaveBtnClick}, {ExitBtn, &TCardForm::ExitBtnClick},
            {PrintBtn, &TCardForm::PrintBtnClick}, {HelpBtn, &TCardForm::HelpBtnClick}, {CancelBtn, &TCardForm::CancelBtnClick}};
    for (const auto& [button, click] : clicks)
        QObject::connect(button, &QPushButton::clicked, this, [this, click = click] { (this->*click)(); });

    // The shortcuts are actions of the card, suspended while the card is embedded in another window.
    auto* group = new QActionGroup(this);
    group->setObjectName(QStringLiteral("ActionListCard"));
    group->setExclusive(false);
    ActionList = ActionListCard = group;
    const std::tuple<QAction**, const char*, const char*, QPushButton*> actions[]
        = {{&ActionEdit, "ActionEdit", "F2", EditBtn}, {&ActionAdd, "ActionAdd", "Ctrl+N", AddBtn},
            {&ActionAddAs, "ActionAddAs", "Ctrl+Shift+N", AddAsBtn}, {&ActionPrint, "ActionPrint", "Ctrl+P", PrintBtn},
            {&ActionSave, "ActionSave", "Ctrl+S", SaveBtn}, {&ActionExit, "ActionExit", "F10", ExitBtn}};
    for (const auto& [slot, name, keys, button] : actions) {
        auto* a = new QAction(button->text(), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        group->addAction(a);
        addAction(a);
        QObject::connect(a, &QAction::triggered, this, [this, b = button] { Press(b); });
        *slot = a;
    }
}

int TCardForm::Mode() const
{
    return const_cast<TCardForm*>(this)->OrmelProperties().Mode;
}

bool TCardForm::IsEditMode() const
{
    const int m = Mode();
    return m == 2 || m == 3 || m == 4;
}

bool TCardForm::InitCard(const TCardInit& AInit)
{
    FInit = AInit;
    int mode = AInit.Mode;
    db::TDataSet* ds = AInit.CDS;
    const bool empty = !ds || !ds->Active() || ds->IsEmpty();
    if (mode == 4 && empty)
        mode = 3;
    OrmelProperties().Mode = mode;
    OrmelProperties().SetReestr(AInit.Reestr);
    OrmelProperties().ReestrMenuID = AInit.ReestrMenuID;
    CDS = ds;
    DS->SetDataSet(ds);
    if (AInit.ReInit)
        FFirstInit = true;
    if (FFirstInit)
        FCanEditCard = AInit.CanEditCard;
    BtnPanel->setVisible(AInit.ShowButtons);

    if ((mode == 3 || mode == 4) && ds) {
        const int key = AInit.NewID != 0 ? AInit.NewID : (CardHooks().NewKey ? CardHooks().NewKey(Generator) : 0);
        if (key <= 0) {
            close();
            return false;
        }
        QHash<QString, Variant> old;
        if (mode == 4) {
            OldCDSID = ds->FieldByName(QStringLiteral("ID")).AsInteger();
            for (const db::TField* f : ds->Fields())
                old.insert(f->FieldName(), f->Value());
        }
        ds->Insert();
        ds->FieldByName(QStringLiteral("ID")).SetValue(Variant(int32_t(key)));
        InitNewRecord();
        if (mode == 4) {
            CopyRecord(old);
            AfterCopy(old);
        }
    }
    if (FFirstInit && mode != 7)
        if (auto* cds = dynamic_cast<db::TClientDataSet*>(ds))
            CDSSavePoint = cds->SavePoint();

    // the opening's reads wait for the server once, while the card makes its page; the server answers
    // in turn, so the layouts, which the page's making takes first, go first
    std::vector<services::TOpeningRead> reads;
    if (StoredLayoutsToRead()) {
        const ui::TOrmelFormProperties& p = OrmelProperties();
        reads.push_back({services::PageLayoutsRead(p.Reestr(), p.ReestrMenuID)});
        reads.push_back({services::DockLayoutsRead(p.Reestr(), p.ReestrMenuID)});
    }
    for (services::TOpeningRead& r : OpeningReads())
        reads.push_back(std::move(r));
    const services::TReadsAhead ahead(reads);
    DoLoadCardLayouts();
    setWindowTitle(CardCaption());
    ShowCaptionInObjectTree(*this);
    ReInitCanCard(FFirstInit);
    if (mode == 4) {
        CreateAndInitAllDetailForms();
        // the sub-forms behind buttons are made now too, or the copy would have none of their rows
        for (const QString& alias : FDecl.CopiedSubForms)
            for (const TSubFormDecl& sub : FDecl.SubForms)
                if (sub.Alias == alias && CopiesSubForm(alias) && DetailFormClassRegistered(sub.FormClass))
                    CreateSubForm(alias, false);
    }
    AfterInit();
    if (mode == 4)
        OrmelProperties().Mode = 3; // the copy is a new row from now on
    FFirstInit = false;
    FIsEvent = true;
    if (FOwningReference.isEmpty() && services::HasServices()) {
        FOwningReference = QStringLiteral("Tek_") + objectName();
        services::Services().Windows().Register(FOwningReference, this);
    }
    if (!FPluginsInited && CardHooks().InitCardPlugins) {
        FPluginsInited = true;
        CardHooks().InitCardPlugins(*this);
    }
    if (mode == 7)
        CardDisableControlForDesign(*this);
    if (mode == 3 || mode == 4)
        CardMarkUnchanged(*this);
    SendCardEvent(cpeInitialized);
    return true;
}

void TCardForm::TakeParentRows(int AParentID, const std::function<void()>& AAlso)
{
    if (AParentID == 0 || Mode() != 3)
        return;
    OldCDSID = AParentID;
    OrmelProperties().Mode = 4;
    try {
        for (const QString& alias : FDecl.ParentDetailForms)
            if (CanEmbedDetailForm(alias))
                InitDetailForm(alias);
        if (AAlso)
            AAlso();
    } catch (...) {
        OrmelProperties().Mode = 3;
        throw;
    }
    OrmelProperties().Mode = 3;
}

void TCardForm::CopyRecord(const QHash<QString, Variant>& AOld)
{
    db::TDataSet* ds = CDS;
    for (db::TField* field : ds->Fields()) {
        db::TField& f = *field;
        const QString& name = f.FieldName();
        // the copied row's own values only: a look-up or calculated field follows them
        if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 || f.ReadOnly()
            || f.FieldKind() != db::TFieldKind::fkData)
            continue;
        bool excluded = false;
        for (const QString& n : FDecl.NotCopied)
            excluded = excluded || n.compare(name, Qt::CaseInsensitive) == 0;
        if (excluded || !f.IsNull())
            continue;
        const Variant v = AOld.value(name);
        if (!v.IsEmptyOrNull())
            f.SetValue(v);
    }
}

void TCardForm::SetEditorEditable(QWidget* AWidget, bool AEditable)
{
    if (auto* e = dynamic_cast<ui::TOrmelDataEditor*>(AWidget))
        e->SetReadOnly(!AEditable);
    else
        AWidget->setEnabled(AEditable);
}

void TCardForm::ReInitCanCard(bool AFullReInit)
{
    ICardRights& rights = CardRights();
    const bool edit = IsEditMode();
    const bool locked = CardLocked();
    const int mode = Mode();
    const bool tableRight = edit && rights.TableRight(*this, FDecl.MainTable, mode);
    const bool stateRight = rights.StateRight(*this);
    for (const TBuiltComponent& c : FBuilt.Components) {
        if (c.Node->Kind != TNodeKind::Field)
            continue;
        const TNode& n = *c.Node;
        const bool editable
            = edit && !locked && !n.ReadOnlyMark && (n.AlwaysEditable || tableRight || (n.StateEditorMark && stateRight));
        SetEditorEditable(c.Widget, editable);
    }

    const bool view = !edit;
    SaveBtn->setEnabled(edit && !locked);
    SaveBtn->setText(FDecl.Buttons.Save);
    EditBtn->setEnabled(view && !locked && (rights.OperRight(*this, 2) || stateRight));
    AddBtn->setEnabled(view && FCanEditCard && rights.OperRight(*this, 3));
    AddAsBtn->setEnabled(view && FCanEditCard && rights.OperRight(*this, 4));
    DelBtn->setEnabled(FCanEditCard && !locked && rights.OperRight(*this, 5));
    PrintBtn->setEnabled(view && rights.OperRight(*this, 6));
    CancelBtn->setEnabled(SaveBtn->isEnabled());
    // in view mode there is nothing to cancel: the button that ends the card closes it
    const QString exit = !edit && FDecl.Buttons.Exit == TCardButtons().Exit ? QStringLiteral("Закрыть") : FDecl.Buttons.Exit;
    ExitBtn->setText(exit);
    ActionExit->setText(exit);
    const std::pair<QAction*, QPushButton*> follow[]
        = {{ActionEdit, EditBtn}, {ActionAdd, AddBtn}, {ActionAddAs, AddAsBtn}, {ActionPrint, PrintBtn}, {ActionSave, SaveBtn}};
    for (const auto& [a, b] : follow)
        a->setEnabled(b->isEnabled());

    if (AFullReInit) {
        QHash<QString, bool> viewRights;
        auto mayView = [&](const QString& ATable) {
            auto it = viewRights.constFind(ATable);
            if (it == viewRights.constEnd())
                it = viewRights.insert(ATable, rights.TableRight(*this, ATable, 1));
            return *it;
        };
        for (const TBuiltComponent& c : FBuilt.Components)
            if (c.Node->Kind == TNodeKind::Button && !c.Node->ViewRightTable.isEmpty())
                c.Widget->setEnabled(mayView(c.Node->ViewRightTable));
        for (const TSubFormDecl& s : FDecl.SubForms)
            if (FSubForms.value(s.Alias))
                ReInitSubForm(s.Alias);
    }
    // the forms of the declared dock panels already filled follow the card's record and mode (each does
    // nothing when neither changed)
    for (ui::TOrmelDockPanel* panel : ui::ChildrenOf<ui::TOrmelDockPanel>(*this))
        for (const TBuiltComponent& c : FBuilt.Components)
            if (c.Node->Kind == TNodeKind::DockPanel && !c.Node->FormClass.isEmpty() && c.Widget == panel)
                if (auto* d = dynamic_cast<ui::IOrmelDetailForm*>(panel->EmbeddedForm()))
                    d->Init(*this, panel->Alias());
    AfterReInitCanCard(AFullReInit);
}

bool TCardForm::ComponentEditable(const QString& AName) const
{
    QWidget* w = FBuilt.Find(AName);
    if (!w)
        w = findChild<QWidget*>(AName);
    if (!w)
        throw EOrmelError(QStringLiteral("Компонент \"%1\" не найден").arg(AName));
    if (auto* e = dynamic_cast<ui::TOrmelDataEditor*>(w))
        return !e->ReadOnly();
    return w->isEnabled();
}

ui::TOrmelCustomForm* TCardForm::CreateSubForm(const QString& AAlias, bool AReInit, QWidget* APanel)
{
    const TSubFormDecl* decl = nullptr;
    for (const TSubFormDecl& s : FDecl.SubForms)
        if (s.Alias == AAlias)
            decl = &s;
    if (!decl)
        return nullptr;
    ui::TOrmelCustomForm* form = FSubForms.value(AAlias).data();
    if (!form) {
        if (AReInit)
            return nullptr;
        form = EmbedDetailFormOf(decl->FormClass, AAlias, APanel, this);
        FSubForms.insert(AAlias, form);
    }
    const bool was = InReInit;
    InReInit = AReInit;
    try {
        if (auto* d = dynamic_cast<ui::IOrmelDetailForm*>(form))
            d->Init(*this, AAlias);
    } catch (...) {
        InReInit = was;
        throw;
    }
    InReInit = was;
    return form;
}

void TCardForm::FillDockPanel(ui::TOrmelDockPanel& APanel, const QString& AAlias)
{
    // a dock panel the card declares with a class is filled from the detail-form registry; the others
    // through the program's docking registry
    for (const TBuiltComponent& c : FBuilt.Components)
        if (c.Widget == &APanel && !c.Node->FormClass.isEmpty()) {
            ui::TOrmelCustomForm* form = CreateDetailFormOf(c.Node->FormClass, AAlias, this);
            APanel.DockFormIntoPanel(*form);
            if (auto* d = dynamic_cast<ui::IOrmelDetailForm*>(form))
                d->Init(*this, AAlias);
            return;
        }
    if (ui::Hooks().GlobalInitDockPanelProc)
        ui::Hooks().GlobalInitDockPanelProc(*this, APanel, AAlias);
}

bool TCardForm::Flag(const QString& AName) const
{
    if (AName == QLatin1String("InReInit"))
        return InReInit;
    if (AName == QLatin1String("IsEvent"))
        return FIsEvent;
    return false;
}

void TCardForm::FocusEditor(const QString& AName)
{
    if (QWidget* w = FBuilt.Find(AName))
        w->setFocus();
}

Variant TCardForm::Value(const QString& AName) const
{
    auto& p = const_cast<TCardForm*>(this)->OrmelProperties();
    if (AName == QLatin1String("Reestr"))
        return Variant(int32_t(p.Reestr()));
    if (AName == QLatin1String("Mode"))
        return Variant(int32_t(p.Mode));
    // the document the change in hand rests on: the documents' delete refuses it
    if (AName == QLatin1String("TekEditDocID"))
        return TekEditDocID ? Variant(int32_t(TekEditDocID)) : Variant::Null();
    return Variant::Null();
}

void TCardForm::PrintCardReports(const std::vector<TReportSource>& ASources, bool AEveryField, bool ABidder, int AReestr)
{
    if (!PrintBtn || PrintBtn->isHidden() || !PrintBtn->isEnabled() || !CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    services::TReportVariableList& vars = services::CardReportVariables();
    services::ClearReportVariables(vars);
    auto put = [&](const QString& APrefix, db::TDataSet* ARows) {
        db::TDataSet* rows = ARows && ARows->Active() && !ARows->IsEmpty() ? ARows : nullptr;
        if (!AEveryField || !rows) {
            services::SetCardReportVariable(vars, rows, APrefix, QStringLiteral("ID"), Variant(int32_t(0)));
            return;
        }
        for (db::TField* f : rows->Fields())
            services::SetCardReportVariable(vars, rows, APrefix, f->FieldName(), Variant(int32_t(0)));
    };
    for (const TReportSource& s : ASources)
        put(s.Prefix, s.Rows ? s.Rows : DetailDataSet(s.Prefix));
    if (ABidder) {
        // the bidders are the auction form's own rows: without that form, no bidder
        datasets::IOwningWindow* auction = DetailWindow(QStringLiteral("Auction"));
        put(QStringLiteral("AuctionBidder"), auction ? auction->DataSet(QStringLiteral("_BidderCDS")) : nullptr);
    }
    if (!services::OpenCardReports(CDS, AReestr < 0 ? OrmelProperties().Reestr() : AReestr))
        return;
    if (!services::RefreshDataSet(CDS, true, 0, true))
        return;
    if (datasets::IOwningWindow* docs = DetailWindow(QStringLiteral("Docs")))
        docs->RefreshCommands(QStringLiteral("RefreshCDS_"));
}

datasets::IOwningWindow* TCardForm::DetailWindow(const QString& AAlias)
{
    return dynamic_cast<datasets::IOwningWindow*>(CardDetailForm(*this, AAlias));
}

db::TDataSet* TCardForm::DataSet(const QString& AName)
{
    if (AName == QLatin1String("CDS"))
        return CDS;
    // the list the card was opened from: the rules give it a new record once posted
    if (AName == QLatin1String("OutCDS"))
        return FInit.OutCDS;
    return CardDetailDataSet(*this, AName);
}

bool TCardForm::EditorReadOnly(const QString& AName) const
{
    return FBuilt.Find(AName) && !ComponentEditable(AName);
}

bool TCardForm::EditorVisible(const QString& AName) const
{
    QWidget* w = FBuilt.Find(AName);
    return w && w->isVisible();
}

void TCardForm::ShowFirstPage()
{
    PageControl->setCurrentIndex(0);
}

void TCardForm::PressButton(const QString& AName)
{
    // the card's own button: a card embedded in one of its pages has buttons of the same names
    for (QPushButton* b : findChildren<QPushButton*>(AName)) {
        QWidget* w = b->parentWidget();
        while (w && w != this && !dynamic_cast<ui::TOrmelCustomForm*>(w))
            w = w->parentWidget();
        if (w == this) {
            Press(b);
            return;
        }
    }
}

void TCardForm::Press(QPushButton* AButton)
{
    if (AButton && Shown(AButton) && AButton->isEnabled() && (!BtnPanel->isAncestorOf(AButton) || Shown(BtnPanel)))
        AButton->click();
}

void TCardForm::SwitchMode(int AMode)
{
    TCardInit again = FInit;
    again.Mode = AMode;
    again.ReInit = false;
    again.NewID = 0;
    again.ShowButtons = Shown(BtnPanel);
    InitCard(again);
}

void TCardForm::DelBtnClick()
{
    // the register's delete right is asked when the command runs: the button may have been enabled before a change
    if (!CardRights().OperRight(*this, 5)) {
        services::ShowNoRightsMessage(true);
        return;
    }
    if (DeleteCard())
        close();
}

void TCardForm::SaveBtnClick()
{
    if (ApplyUpdatesCDS())
        close();
}

void TCardForm::ExitBtnClick()
{
    close();
}

void TCardForm::closeEvent(QCloseEvent* e)
{
    if (CardCanCloseCard(*this, true) == TCloseAction::caNone) {
        e->ignore();
        return;
    }
    ui::TOrmelCardForm::closeEvent(e);
}

db::TDataSet* TCardForm::DetailDataSetOrNew(const char* ADataSet, const QString& AAlias)
{
    if (db::TDataSet* links = DetailDataSet(AAlias))
        return links;
    return CreateDetailDataSet(
        &services::Services().DataSets().DataSet(QString::fromLatin1(ADataSet)), AAlias, this, true, true, true, Mode(), false);
}

db::TDataSet* TCardForm::Documents()
{
    const QString alias = QStringLiteral("Docs");
    if (db::TDataSet* docs = DetailDataSet(alias))
        return docs;
    if (CanEmbedDetailForm(alias)) {
        InitDetailForm(alias);
        if (db::TDataSet* docs = DetailDataSet(alias))
            return docs;
    }
    const auto& forms = FDecl.SubForms;
    const bool declared = std::any_of(forms.begin(), forms.end(), [&](const TSubFormDecl& f) { return f.Alias == alias; });
    return declared ? DetailDataSetOrNew("DocCDS_", alias) : nullptr;
}

void TCardForm::FollowSavedDocument(int32_t ADocID, const QString& ANDoc, const Variant& ADocType, const Variant& ADDoc)
{
    for (const char* alias : {"CreateDocsInLink", "ArhDocsOutLink"})
        services::UpdateDocLinkRows(DetailDataSet(QString::fromLatin1(alias)), ADocID, ANDoc, ADocType, ADDoc);
    // every page's form, listed among the card's or only embedded in its page (a form not built yet shows
    // nothing): its link rows of the document, and its own rows that show the document's number and date
    std::vector<datasets::IOwningWindow*> forms;
    auto add = [&forms](datasets::IOwningWindow* AForm) {
        if (AForm && std::find(forms.begin(), forms.end(), AForm) == forms.end())
            forms.push_back(AForm);
    };
    for (const auto& e : DetailForms())
        add(dynamic_cast<datasets::IOwningWindow*>(e->Form()));
    for (ui::TOrmelDockPanel* panel : ui::ChildrenOf<ui::TOrmelDockPanel>(*this))
        add(dynamic_cast<datasets::IOwningWindow*>(panel->EmbeddedForm()));
    for (datasets::IOwningWindow* form : forms) {
        for (const char* links : {"DocsLinkCDS", "DocsOutLinkCDS", "OwnersDocsLinkCDS", "OwnersDocsOutLinkCDS"})
            services::UpdateDocLinkRows(form->DataSet(QString::fromLatin1(links)), ADocID, ANDoc, ADocType, ADDoc);
        db::TDataSet* rows = form->DataSet(QStringLiteral("CDS_"));
        services::UpdateDocShownInRows(rows, "Docs_ID", "NDoc", "DDoc", ADocID, ANDoc, ADDoc);
        services::UpdateDocShownInRows(rows, "DocsOut_ID", "NDocOut", "DDocOut", ADocID, ANDoc, ADDoc);
    }
}

} // namespace ormel::client::forms
