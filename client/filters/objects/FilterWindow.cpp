/*
 * Builds the common frame of the object filter windows and turns what the user entered into a
 * condition, a caption and a finished query. The constructor lays out the frame, and pages, form
 * groups, fragment boxes and special-condition boxes are then made on demand and cached by caption
 * or key. A run goes from ExecuteFilter through BuildFilterProc, which can use StartBuild, the
 * block helpers and FinishFilter, and then to storing and accepting. The helpers share FilterStr,
 * to which they append captions, so StartBuild has to empty it before the first of them runs.
 * AddSqlPage has to come before any clear or run, since both use its editors without a check. The
 * same windows also serve as sub-filters, pickers and plug-in hosts, and some of their parts are
 * embedded in the contract windows.
 */
#include "client/filters/objects/FilterWindow.h"

#include "client/filters/contracts/FilterWindows.h"
#include "client/filters/framework/FilterPanel.h"
#include "client/forms/FormDecl.h"
#include "client/plugins/PluginFilterForm.h"
#include "client/plugins/PluginManager.h"
#include "client/services/core/ConstEditors.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/Registers.h"
#include "client/startup/GlobalInfo.h"
#include "shared/ShareKlientServerFunc.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

namespace ormel::client::filters::objects {

namespace {

// Cyrillic literals have to come through here: the source text is UTF-8, and fromLatin1, which is
// used for plain ASCII names, would turn each of its bytes into a separate character.
QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

const QString CRLF = QStringLiteral("\r\n");

// Gives the undashed form used in the SQL texts, so 5 March 2024 becomes 20240305. It is put
// between quotes beside limits such as '19000101', which have the same form.
QString Ymd(TDateTime ADate)
{
    return ADate.ToQDate().toString(QStringLiteral("yyyyMMdd"));
}

// A part of this library embedded in a contract window.
template <class T> class TEmbeddedPart : public IEmbeddedFilterPart {
public:
    // The part is created as a child of the host panel, so Qt's parent ownership deletes it. This
    // adapter keeps a plain pointer and must not be used once the panel is gone.
    explicit TEmbeddedPart(QWidget* AParent)
        : FPart(new T(AParent))
    {
    }
    QWidget* Widget() override { return FPart; }
    void Clear(bool AFullClear) override
    {
        FPart->ClearEdits(AFullClear);
        // The default town is restored only for the address part and only on an ordinary clear. A
        // full clear leaves the part without it, so that no address condition remains.
        if constexpr (std::is_same_v<T, T_FilterAdrFrm>)
            if (!AFullClear)
                FPart->SetDefGorod();
    }
    void Shown() override
    {
        // once per showing: a second save would keep the narrowed lists as the ones to give back
        if constexpr (std::is_same_v<T, T_FilterAdrFrm>)
            if (!FPart->FilterEvent)
                FPart->SaveAdrFilters();
    }
    // Gives the lists back only when Shown has saved them, which FilterEvent tells. With the
    // matching test in Shown, repeated or unpaired show and hide calls leave the saved state
    // alone.
    void Hidden() override
    {
        if constexpr (std::is_same_v<T, T_FilterAdrFrm>)
            if (FPart->FilterEvent)
                FPart->RestoreAdrFilters();
    }
    void SetReestr(int AReestr) override
    {
        if constexpr (std::is_same_v<T, T_FilterAdrFrm>)
            FPart->SetReestr(AReestr);
    }
    void SetReestrItem(const services::TReestrMenuItem& AItem) override
    {
        if constexpr (std::is_same_v<T, T_FilterClassificationFrm>) {
            // The item is copied first because the criteria keep a pointer to it, and the caller's
            // object may not live as long as the part. The pointer leads into this adapter, so the
            // adapter has to stay alive and in place while the part uses its criteria.
            FItem = AItem;
            FPart->Criteria.Item = &FItem;
            FPart->Init(FItem, false);
        }
    }
    QString ExistsOperator() const override
    {
        if constexpr (std::is_same_v<T, T_FilterClassificationFrm>)
            return FPart->ExistsOperator();
        return {};
    }
    TDateTime OnDate() const override
    {
        if constexpr (std::is_same_v<T, T_FilterClassificationFrm>)
            return FPart->OnDate();
        return TDateTime();
    }
    QString BuildFilterSQL(QString& AFilterStr) override
    {
        // The parts come in two shapes, and the choice is made at compile time. A part whose
        // BuildFilterSQL takes just the caption and returns a QString is called directly. Any
        // other has to fill a text passed as its first argument, and that text is returned. A new
        // part needs one of the two signatures, otherwise its instantiation does not compile.
        if constexpr (requires(T & t, QString & a) {
                          {
                              t.BuildFilterSQL(a)
                              } -> std::same_as<QString>;
                      })
            return FPart->BuildFilterSQL(AFilterStr);
        else {
            QString sql;
            FPart->BuildFilterSQL(sql, AFilterStr);
            return sql;
        }
    }

private:
    T* FPart; // owned by its host panel
    services::TReestrMenuItem FItem; // the item the part's lists follow
};

// The payments part of this library embedded in a subject window.
class TEmbeddedPaymentsPart : public IEmbeddedPaymentsPart {
public:
    explicit TEmbeddedPaymentsPart(QWidget* AParent)
        : FPart(new T_FilterUNPFrm(AParent))
    {
    }
    QWidget* Widget() override { return FPart; }
    void Clear(bool AFullClear) override { FPart->ClearEdits(AFullClear); }
    QString BuildFilterSQL(QString& AFilterStr) override
    {
        // The general interface has room for one text, so the accruals condition is returned and
        // the debts condition is dropped here. A caller that needs both uses BuildPaymentsSQL.
        QString accruals, debts;
        FPart->BuildFilterSQL(accruals, debts, AFilterStr);
        return accruals;
    }
    void SetUNPReestr(int AReestr, int AUNPReestr, int AUNPThreme) override
    {
        FPart->SetUNPReestr(AReestr, AUNPReestr, AUNPThreme);
    }
    void BuildPaymentsSQL(QString& AAccruals, QString& ADebts, QString& AFilterStr) override
    {
        FPart->BuildFilterSQL(AAccruals, ADebts, AFilterStr);
    }
    QString ExistsOperator() const override { return FPart->ExistsOperator(); }

private:
    T_FilterUNPFrm* FPart; // owned by its host panel
};

// The contract windows build their conditions on objects through these windows, in their mode for contracts,
// and embed this library's parts.
const bool kContractWindowHooksSet = [] {
    // Runs while the namespace-scope constants are being initialised, and the bool exists just to
    // give the lambda a moment to run. The body registers hooks and creates no widgets, which
    // matters because no QApplication need exist yet.
    SetObjectConditionRun(&TObjectFilterWindow::RunRegisteredSubFilter);
    SetEmbeddedPartMaker([](const QString& AKind, QWidget* AParent) -> std::unique_ptr<IEmbeddedFilterPart> {
        // Three kinds share the address part, and "UNP" has an adapter of its own because it
        // yields two conditions. An unknown kind falls through to nullptr, so the caller has to
        // test the result.
        if (AKind == QLatin1String("Adr") || AKind == QLatin1String("BalObjAdr") || AKind == QLatin1String("ObjAdr"))
            return std::make_unique<TEmbeddedPart<T_FilterAdrFrm>>(AParent);
        if (AKind == QLatin1String("UNP"))
            return std::make_unique<TEmbeddedPaymentsPart>(AParent);
        if (AKind == QLatin1String("Changes"))
            return std::make_unique<TEmbeddedPart<T_FilterChangesFrm>>(AParent);
        if (AKind == QLatin1String("Doc"))
            return std::make_unique<TEmbeddedPart<T_FilterDocFrm>>(AParent);
        if (AKind == QLatin1String("Com"))
            return std::make_unique<TEmbeddedPart<T_FilterComFrm>>(AParent);
        if (AKind == QLatin1String("Dates"))
            return std::make_unique<TEmbeddedPart<T_FilterDatesFrm>>(AParent);
        if (AKind == QLatin1String("UserOper"))
            return std::make_unique<TEmbeddedPart<T_FilterUserOperFrm>>(AParent);
        if (AKind == QLatin1String("Servitude"))
            return std::make_unique<TEmbeddedPart<TServitudeFilterFrm>>(AParent);
        if (AKind == QLatin1String("Classification"))
            return std::make_unique<TEmbeddedPart<T_FilterClassificationFrm>>(AParent);
        if (AKind == QLatin1String("Auction"))
            return std::make_unique<TEmbeddedPart<T_FilterAuctionFrm>>(AParent);
        return nullptr;
    });
    return true;
}();

} // namespace

// A replaceable function rather than a fixed test, so the quick search can be switched without a
// session. Having no services or failing to read the setting both count as "off", and the
// constructor also accepts an empty function here.
std::function<bool()> TObjectFilterWindow::QuickFilterEnabled = [] {
    try {
        return services::HasServices() && IsQuickFilterEnabled();
    } catch (const std::exception&) {
        return false;
    }
};

TObjectFilterWindow::TObjectFilterWindow(
    const char* AName, const QString& ACaption, int AQueryKind, const char* AQuickSection, QWidget* AParent)
    : ui::TOrmelForm(AParent)
    , QueryKind(AQueryKind)
    , QuickSection(QString::fromLatin1(AQuickSection))
{
    setObjectName(QString::fromLatin1(AName));
    setWindowTitle(ACaption);
    EnterAsTab = true;
    // The criteria hold the address of the window's own item, so a later change of ReestrMenuItem
    // is seen by the reference lists without setting the pointer again.
    Criteria.Item = &ReestrMenuItem;
    using Self = TObjectFilterWindow;
    using namespace forms;
    // the pages over the presets' row and the bottom panel; the save buttons come with their menus
    static const TNode kLayout = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(PageControl)).WithStretch(1),
            Panel(TLayout::Horizontal,
                {
                    Panel(ORMEL_MEMBER(DefFilterPanel), TLayout::Horizontal,
                        {Label(U("Фильтр по умолчанию")), Custom(ORMEL_MEMBER(DefFilterEdit)).WithStretch(1)})
                        .Tight()
                        .Hidden()
                        .WithStretch(1),
                    Button(ORMEL_MEMBER(WithSubObjEdit), U("Отображать подобъекты"))
                        .WithHint(U("Кроме объектов отображать и подобъекты, удовлетворяющие условию фильтра")),
                    Label(U("Поиск")),
                    Custom(ORMEL_MEMBER(SubObjEdit)),
                })
                .Tight(),
            Panel(TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(NotCB), U("Отрицание условия")),
                    Custom(ORMEL_MEMBER(TopLabel)),
                    Custom(ORMEL_MEMBER(TopEdit)),
                    Button(ORMEL_MEMBER(AllTopBtn), U("Все")),
                    Stretch(),
                    Custom(ORMEL_MEMBER(ClearFilterBtn)),
                    Button(ORMEL_MEMBER(OkFilterBtn), U("Выполнить")).WithHint(U("Выполнить фильтрацию (Enter)")),
                    Button(ORMEL_MEMBER(CancelFilterBtn), U("Отменить")).WithHint(U("Отменить (F10)")),
                })
                .Tight(),
        });
    // Creates the widgets that the layout names as members, so every line below that touches
    // PageControl, SubObjEdit or the buttons depends on it. The layout is static and is built once
    // for all windows, so nothing belonging to a single instance may be put into it.
    Build(*this, kLayout, this);
    // the window hides the pages its item has no use for
    ui::FollowShownTabs(*PageControl->tabBar());
    MainTab = EnsurePage(U("Основные данные"));
    SubObjEdit->addItems({U("только в объектах"), U("в объектах и подобъектах"), U("только в подобъектах")});
    // Keeps the check box and the search scope consistent: showing sub-objects makes no sense
    // while the search covers objects alone, so index 0 moves to 1. The signals clicked and
    // activated come from the user's actions only, so the two handlers cannot set each other off,
    // and code that changes one control has to set the other itself.
    connect(WithSubObjEdit, &QCheckBox::clicked, this, [this](bool AOn) {
        if (AOn && SubObjEdit->currentIndex() == 0)
            SubObjEdit->setCurrentIndex(1);
    });
    connect(SubObjEdit, qOverload<int>(&QComboBox::activated), this, [this](int AIndex) {
        if (AIndex == 0)
            WithSubObjEdit->setChecked(false);
    });
    TopLabel->setText(U("Выбрать первые"));
    TopEdit->setValidator(new QIntValidator(0, 1000000000, TopEdit));
    TopEdit->setMaximumWidth(80);
    connect(AllTopBtn, &QPushButton::clicked, TopEdit, &QLineEdit::clear);
    // The two menu entries arrive here as AFull: false is the clear that brings back presets and
    // the default town, true is the one that leaves every editor empty.
    ClearMenu = AttachClearMenu(*ClearFilterBtn, *this, U("Очистить (фильтр на не архивные объекты)"),
        U("Очистить полностью (показать все объекты)"), [this](bool AFull) {
            ClearFilterEdits(AFull);
        }).Menu;
    const TModeMenu ok = AttachModeMenu(
        *OkFilterBtn, *this, [this](TFilterType AMode) { ExecuteFilter(AMode, false); }, [this] { UpdateModeItems(); });
    OkFilterMenu = ok.Menu;
    FilterItem = ok.Item;
    FilterAndItem = ok.AndItem;
    FilterOrItem = ok.OrItem;
    connect(CancelFilterBtn, &QPushButton::clicked, this, &QDialog::reject);
    const TSavedFilterButtons saved = AttachSavedFilterButtons(
        *this, [this](TFilterType AMode) { ExecuteFilter(AMode, true); }, [this] { UpdateModeItems(); });
    SaveBtn = saved.SaveBtn;
    SaveFilterMenu = saved.SaveFilterMenu;
    SaveItem = saved.SaveItem;
    SaveAndItem = saved.SaveAndItem;
    SaveOrItem = saved.SaveOrItem;
    ActionSaveFilter = saved.ActionSaveFilter;
    SavedFilterBtn = saved.SavedFilterBtn;
    SavedPM = saved.SavedPM;
    auto* panel = static_cast<QBoxLayout*>(ClearFilterBtn->parentWidget()->layout());
    // The position of the clear button is looked up anew for each insertion. Both buttons
    // therefore land directly before it in the order of the calls: SaveBtn, SavedFilterBtn,
    // ClearFilterBtn.
    panel->insertWidget(panel->indexOf(ClearFilterBtn), SaveBtn);
    panel->insertWidget(panel->indexOf(ClearFilterBtn), SavedFilterBtn);
    AddFilterShortcuts(
        *this, [this] { ClearFilterEdits(false); }, [this] { reject(); });
    RunFilterOnEnter(*this, *OkFilterBtn);

    // the quick search of the main page
    static const TNode kQuickFilter = Group(ORMEL_MEMBER(QuickFilterGroup), U("Быстрый поиск"), TLayout::Horizontal,
        {
            Custom(ORMEL_MEMBER(QuickFilterEdit)).WithStretch(1),
            Button(ORMEL_MEMBER(QFilterMainCB), U("Основные данные")),
            Button(ORMEL_MEMBER(QFilterAdrCB), U("Основной адрес")),
            Button(ORMEL_MEMBER(QuickFilterInfoBtn), QStringLiteral("?")).WithHint(U("Быстрый поиск")),
        });
    TBuiltForm quick;
    MainTab->layout()->addWidget(BuildWidget(quick, *this, kQuickFilter, MainTab, nullptr));
    QuickFilterEdit->setEditable(true);
    QuickFilterEdit->setInsertPolicy(QComboBox::NoInsert);
    QFilterMainCB->setChecked(true);
    QFilterAdrCB->setChecked(true);
    connect(QuickFilterInfoBtn, &QToolButton::clicked, this, [this] { ShowQuickFilterInfo(); });
    MainTab->layout()->addWidget(QuickFilterGroup);
    QuickFilterGroup->setVisible(QuickFilterEnabled && QuickFilterEnabled());
    // isHidden tells whether the group itself was switched off. isVisible would be false here in
    // any case, because the window has not been shown yet.
    NeedSetFocus = !QuickFilterGroup->isHidden();
    connect(QuickFilterEdit, &QComboBox::editTextChanged, this, [this] { UpdateQuickFilterGroupColors(); });
    connect(QFilterMainCB, &QCheckBox::toggled, this, [this] { UpdateQuickFilterGroupColors(); });
    connect(QFilterAdrCB, &QCheckBox::toggled, this, [this] { UpdateQuickFilterGroupColors(); });

    // The default runner of the "special conditions" buttons. It is a member, so it can be
    // replaced before a button is pressed, and AddSpecial treats an empty one as a cancelled
    // choice.
    RunSubFilter = &TObjectFilterWindow::RunRegisteredSubFilter;

    plugins::TPluginFilterSite site;
    // The site's functions hold this window and read its state when a plug-in calls them, not now.
    // The host they are moved into belongs to the window, so they do not outlive it under that
    // ownership.
    site.CreateTab = [this](const QString& ACaption, bool AShowExistsPanel) {
        return PluginTabSite(CreateNewTab(ACaption, AShowExistsPanel));
    };
    site.ShowForSpecialFilteringConditions = [this] { return ShowForSpecialFilteringConditions(); };
    site.WhereFilterSQL = [this] { return GetWhereFilterSQL(); };
    site.FilterStr = [this] { return GetFilterStr(); };
    FPluginHost = std::make_unique<plugins::TPluginFilterFormHost>(std::move(site));
}

IOPUnknown* TObjectFilterWindow::PluginFace()
{
    return FPluginHost->Intf<IOPFilterForm>();
}

void TObjectFilterWindow::AttachPlugins()
{
    // Without a session the flag stays unset, so a later call can still attach. Once services
    // exist the flag is set before the manager is called. A second call then does nothing, and the
    // destructor detaches even when the attaching ended in an exception.
    if (FPluginsAttached || !services::HasServices())
        return;
    FPluginsAttached = true;
    try {
        plugins::GetPluginManager().InitFormPlugins(this, FPluginHost->Intf<IOPFilterForm>(), plugins::pbFilter);
    } catch (const std::exception&) {
        // a plug-in that fails is reported by the manager; the window works without it
    }
}

void TObjectFilterWindow::UpdateQuickFilterGroupColors()
{
    const bool typed = !QuickFilterEdit->currentText().trimmed().isEmpty();
    // Marks the groups that a typed text will not be searched in. With text typed and just the
    // address box unticked, that box turns red while the search still runs; with both unticked
    // AddQuickSearch refuses to build. Spaces alone do not count as typed text.
    for (QCheckBox* cb : {QFilterMainCB, QFilterAdrCB})
        cb->setStyleSheet(typed && !cb->isChecked() ? QStringLiteral("color: red;") : QString());
}

void TObjectFilterWindow::ShowQuickFilterInfo()
{
    QDialog info(this);
    info.setObjectName(QStringLiteral("QuickFilterInfoFrm"));
    info.setWindowTitle(U("Быстрый поиск"));
    auto* v = new QVBoxLayout(&info);
    auto* text = new QLabel(QuickFilterInfo(), &info);
    text->setWordWrap(true);
    v->addWidget(text);
    auto* close = new QPushButton(U("Закрыть"), &info);
    connect(close, &QPushButton::clicked, &info, &QDialog::accept);
    v->addWidget(close, 0, Qt::AlignRight);
    info.exec();
}

void TObjectFilterWindow::AttachListMemos()
{
    // the code and the cadastral-number lists, once the window's criteria are made
    if (FCriteriaAttached)
        return;
    // Guards against a second run, since showEvent calls this at each showing and would otherwise
    // add another list editor to the same memo. The criteria have to be made before the first
    // showing, because the flag is set whether or not the editors were found.
    FCriteriaAttached = true;
    for (const char* edit : {"KvartalDBEdit", "SubjTypeDBEdit"})
        Criteria.FilterListOnEnter(QString::fromLatin1(edit));
    if (auto* kod = Ed<ui::TOrmelMemo>(QStringLiteral("KodEdit")))
        if (auto* op = Ed<QComboBox>(QStringLiteral("KodZEdit"))) {
            // The event filter is what brings the memo's loss of focus to eventFilter, where the
            // list is normalised. Without it a list would be tidied no earlier than StartBuild,
            // and that one handles the code list alone.
            kod->installEventFilter(this);
            actKodMemo = AttachKodMemoEditor(*this, *kod, *op, QStringLiteral("Kod"));
        }
    if (auto* knum = Ed<ui::TOrmelMemo>(QStringLiteral("FullKNumEdit")))
        if (auto* op = Ed<QComboBox>(QStringLiteral("FullKNumZEdit"))) {
            knum->installEventFilter(this);
            actKNumMemo = AttachKodMemoEditor(*this, *knum, *op, QStringLiteral("KNum"));
            actKNumMemo->setToolTip(U("Элементы группы (список кадастровых номеров)"));
        }
    // AppendMassOperAndClaims finds this label by its new object name to use its text as the
    // caption of the claims condition, so the two names must stay the same.
    if (QLabel* isk = Criteria.RowLabel(QStringLiteral("IskZEdit")))
        isk->setObjectName(QStringLiteral("IskExistsLabel"));
}

namespace {
// A sub-register item keeps its register here.
constexpr int kRegisterOfItemRole = Qt::UserRole + 1;
} // namespace

void TObjectFilterWindow::FillReestrLists()
{
    auto* reestr = Ed<ui::TOrmelCheckComboBox>(QStringLiteral("ReestrDbEdit"));
    auto* pod = Ed<ui::TOrmelCheckComboBox>(QStringLiteral("PodReestrDbEdit"));
    // Both lists depend on the current register item, so they are read once per item ID and read
    // again when the window is given another item. A window without either of the two editors
    // leaves here.
    if (!reestr || !pod || FReestrListFor == ReestrMenuItem.ID || !services::HasServices())
        return;
    FReestrListFor = ReestrMenuItem.ID;
    // The mark on the combo keeps the connection single: the lists can be filled several times for
    // different items, and each extra connection would narrow the sub-register list once more per
    // tick.
    if (!reestr->property("narrowsPod").toBool()) {
        reestr->setProperty("narrowsPod", true);
        connect(reestr->model(), &QAbstractItemModel::dataChanged, this, [this] { NarrowPodReestrList(); });
    }
    const QSignalBlocker blockReestr(reestr), blockPod(pod);
    reestr->clear();
    pod->clear();
    // Holds the registers of the item that the user has the right to see. Both lists are limited
    // to it, so a sub-register of a register closed to the user is not offered either.
    std::set<int> viewable;
    for (const int id : ReestrMenuItem.ReestrIDList)
        if (services::CheckReestrOperRight(nullptr, id, 1, -1, false, false))
            viewable.insert(id);
    const auto notDeleted = [](db::TDataSet& ADs) {
        const db::TField* f = ADs.FindField(QStringLiteral("IsDel"));
        return !f || f->AsString() != QLatin1String("Y");
    };
    const auto intOf = [](db::TDataSet& ADs, const char* AField) {
        // A missing field and a null one both give 0. Such a row passes the tests below only if 0
        // itself is among the viewable registers.
        const db::TField* f = ADs.FindField(QString::fromLatin1(AField));
        return f && !f->IsNull() ? f->AsInteger() : 0;
    };
    try {
        db::TDataSet& registers = services::RefBookDataSet(QStringLiteral("SpReestrCDS"));
        FillCheckComboBox(
            reestr, registers, [&](db::TDataSet& ADs) { return notDeleted(ADs) && viewable.count(intOf(ADs, "ID")) > 0; });
    } catch (const std::exception&) {
        // without the book the list stays empty
    }
    try {
        db::TDataSet& subs = services::RefBookDataSet(QStringLiteral("SpPodReestrCDS"));
        std::vector<int> owners;
        FillCheckComboBox(pod, subs, [&](db::TDataSet& ADs) {
            if (!notDeleted(ADs) || viewable.count(intOf(ADs, "Reestr_ID")) == 0)
                return false;
            // Owners are noted in the order in which rows are accepted, and the loop below pairs
            // them with the items by position. With rows of registers 5, 7 and 5, where 7 is not
            // viewable, the vector is {5, 5} and belongs to items 0 and 1. The acceptance test
            // therefore must not be called twice for a row.
            owners.push_back(intOf(ADs, "Reestr_ID"));
            return true;
        });
        for (int i = 0; i < pod->count() && i < int(owners.size()); ++i)
            pod->setItemData(i, owners[size_t(i)], kRegisterOfItemRole);
    } catch (const std::exception&) {
        // a server without the sub-registers' book offers none
    }
    // Called by hand because the owners are stored just above, after the items were added. Any
    // narrowing before that point would have had no register to compare with.
    NarrowPodReestrList();
}

void TObjectFilterWindow::NarrowPodReestrList()
{
    auto* reestr = Ed<ui::TOrmelCheckComboBox>(QStringLiteral("ReestrDbEdit"));
    auto* pod = Ed<ui::TOrmelCheckComboBox>(QStringLiteral("PodReestrDbEdit"));
    // Hiding single rows is a feature of QListView, so a combo with another kind of view is left
    // unnarrowed.
    auto* view = pod ? qobject_cast<QListView*>(pod->view()) : nullptr;
    if (!reestr || !view)
        return;
    const std::vector<int> ticked = GetCheckComboIDArray(reestr);
    // a sub-register hidden keeps its tick: what the user chose stays in the condition
    for (int i = 0; i < pod->count(); ++i) {
        const int owner = pod->itemData(i, kRegisterOfItemRole).toInt();
        // With nothing ticked every sub-register is shown. With register 5 ticked, an item owned
        // by 5 stays and one owned by 7 is hidden.
        view->setRowHidden(i, !ticked.empty() && std::find(ticked.begin(), ticked.end(), owner) == ticked.end());
    }
}

// Opens another filter window modally and hands back its condition and caption. AWhere and AStr
// are written only after the user accepted, so on false the caller's texts are as they were. The
// window is owned here and destroyed on return, which is why the results are copied out first.
bool TObjectFilterWindow::RunRegisteredSubFilter(const QString& AClass, const QString& AItem, QString& AWhere, QString& AStr)
{
    if (!services::IsServiceWindowRegistered(AClass))
        return false;
    std::unique_ptr<services::IServiceWindow> w = services::CreateServiceWindow(AClass);
    const services::PReestrMenuItem item = services::GetReestrItemByWorkName(AItem);
    if (auto* sub = dynamic_cast<TObjectFilterWindow*>(w->Widget())) {
        // a window of this family in sub-filter mode: cleared fully, without a hand-written query
        sub->ForArenda = true;
        sub->ClearFilterEdits(true);
        sub->ManualFilterRB->setEnabled(false);
        sub->ManualSQLMemo->setReadOnly(true);
    }
    if (!services::InitServiceWindow(*w, AClass, QString(), {{"RM", int(item->ID)}}))
        return false;
    if (w->ShowModal() != QDialog::Accepted)
        return false;
    if (auto* sub = dynamic_cast<TObjectFilterWindow*>(w->Widget())) {
        // A window of this family gives WhereFilterSQL, the condition it has just built. The other
        // filter windows are reached through their interface and give their final condition.
        AWhere = sub->WhereFilterSQL;
        AStr = sub->FilterStr;
        return true;
    }
    if (auto* f = dynamic_cast<services::IFilterWindow*>(w->Widget())) {
        const services::IFilterWindow::TResult r = f->FilterResult();
        AWhere = r.FinalWhereFilterSQL;
        AStr = r.FilterStr;
        return true;
    }
    return false;
}

TObjectFilterWindow::~TObjectFilterWindow()
{
    // Plug-ins are detached while the window's members still exist. Everything thrown is caught,
    // since an exception leaving a destructor would end the program.
    if (!FPluginsAttached)
        return;
    try {
        plugins::GetPluginManager().UnInitFormPlugins(this);
    } catch (...) {
        // the manager is gone with the program
    }
}

void TObjectFilterWindow::AddSqlPage()
{
    using Self = TObjectFilterWindow;
    using namespace forms;
    SQLTab = EnsurePage(QStringLiteral("SQL"));
    static const TNode kSqlPage = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {
                    Column(QString(),
                        {
                            Button(ORMEL_MEMBER(ParamFilterRB), U("Строить запрос по параметрам фильтрации")),
                            Button(ORMEL_MEMBER(ManualFilterRB), U("Строить запрос на основе условного SQL-выражения")),
                        }),
                    Stretch(),
                    Button(ORMEL_MEMBER(BuildManualSQLBtn), U("Построить по \r\nпараметрам")),
                })
                .Tight(),
            Custom(ORMEL_MEMBER(ManualSQLMemo)).WithStretch(1),
        })
                                      .Tight();
    TBuiltForm sql;
    // Placed at index 0 so that it stands above the stretch EnsurePage leaves at the end of each
    // page.
    static_cast<QVBoxLayout*>(SQLTab->layout())->insertWidget(0, BuildWidget(sql, *this, kSqlPage, SQLTab, nullptr), 1);
    const TModeMenu build = AttachModeMenu(*BuildManualSQLBtn, *this, [this](TFilterType AMode) { BuildManualSQL(AMode); });
    BuildManualSQLMenu = build.Menu;
    BuildItem = build.Item;
    BuildAndItem = build.AndItem;
    BuildOrItem = build.OrItem;
    ParamFilterRB->setChecked(true);
    connect(ManualFilterRB, &QRadioButton::toggled, this, [this] { UpdateModeItems(); });
    // The tab belongs to the scroll area, not to the page inside it. The page's parent is the
    // viewport and the viewport's parent is the scroll area, hence the two steps up.
    PageControl->setTabVisible(PageControl->indexOf(SQLTab->parentWidget()->parentWidget()), ShowFilterSQL());
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int AIndex) {
        // Page changes made while the window is hidden, such as the return to the first page
        // during a clear, are not passed on. showEvent reports the current page itself.
        if (isVisible())
            PageChanged(PageControl->widget(AIndex));
    });
}

bool TObjectFilterWindow::ShowFilterSQL()
{
    // One test governs the SQL tab, the SQL memos of the special conditions and the running of a
    // hand-written query. Without a session the answer is no, and either of the two rights is
    // enough. The question is asked without a message because the user has not requested anything
    // at that point.
    if (!services::HasServices())
        return false;
    if (services::Services().UserGrandAdmin)
        return true;
    // the report catalogue's and the query library's rights, the same the server asks
    const services::TRightAsk quiet {.ShowMessage = false};
    return services::AdmUserCan({.AdmSpOper_ID = 41}, quiet) || services::AdmUserCan({.AdmSpOper_ID = 61}, quiet);
}

QWidget* TObjectFilterWindow::EnsurePage(const QString& ACaption)
{
    auto it = FPages.find(ACaption);
    // Pages are keyed by caption, so two groups that name the same page share it, whichever asked
    // first. The caption also becomes the object name, which PageName reads back.
    if (it != FPages.end())
        return it->second;
    auto* scroll = new QScrollArea(PageControl);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    page->setObjectName(ACaption);
    auto* v = new QVBoxLayout(page);
    // This stretch stays the last item and pushes the content up. Place, FragmentHost and
    // AddSpecial insert at count() - 1, just before it, so anything appended after it would upset
    // their order.
    v->addStretch(1);
    scroll->setWidget(page);
    // SQL stays the last page
    const int sql = SQLTab ? PageControl->indexOf(SQLTab->parentWidget()->parentWidget()) : -1;
    if (sql >= 0)
        PageControl->insertTab(sql, scroll, ACaption);
    else
        PageControl->addTab(scroll, ACaption);
    FPages[ACaption] = page;
    return page;
}

QWidget* TObjectFilterWindow::Page(const QString& ACaption) const
{
    auto it = FPages.find(ACaption);
    return it == FPages.end() ? nullptr : it->second;
}

QFormLayout* TObjectFilterWindow::Place(const char* AGroup)
{
    // The group text is "page" or "page|box". From "A|B" come page A and a framed box titled B,
    // while "A" alone gives a frameless form on the page. Everything after the first bar is the
    // title, so "A|B|C" makes a box titled "B|C". The form is cached under the whole text, so rows
    // with equal groups land in one form.
    const QString path = U(AGroup);
    auto it = FGroups.find(path);
    if (it != FGroups.end())
        return it->second;
    QWidget* page = EnsurePage(path.section(QLatin1Char('|'), 0, 0));
    auto* v = static_cast<QVBoxLayout*>(page->layout());
    QFormLayout* form = nullptr;
    if (path.contains(QLatin1Char('|'))) {
        auto* box = new QGroupBox(path.section(QLatin1Char('|'), 1), page);
        form = new QFormLayout(box);
        v->insertWidget(v->count() - 1, box);
    } else {
        auto* w = new QWidget(page);
        form = new QFormLayout(w);
        form->setContentsMargins(0, 0, 0, 0);
        v->insertWidget(v->count() - 1, w);
    }
    FGroups[path] = form;
    return form;
}

QWidget* TObjectFilterWindow::FragmentHost(const char* APage, const QString& ABox)
{
    // Uses the same "page|box" key as Place but a separate cache, because the box here has a
    // vertical layout for a whole fragment instead of a form. Asking both methods for one path
    // therefore makes two boxes.
    const QString key = U(APage) + QLatin1Char('|') + ABox;
    auto it = FHosts.find(key);
    if (it != FHosts.end())
        return it->second;
    QWidget* page = EnsurePage(U(APage));
    auto* v = static_cast<QVBoxLayout*>(page->layout());
    auto* box = new QGroupBox(ABox, page);
    box->setObjectName(ABox);
    new QVBoxLayout(box);
    v->insertWidget(v->count() - 1, box);
    FHosts[key] = box;
    return box;
}

void TObjectFilterWindow::AddSpecial(const QString& AKey, const char* APage, const QString& ABox, const QString& AButton,
    const QString& AClass, const QString& AItem, const QString& ASQLMemo, const QString& AStrMemo)
{
    QWidget* page = EnsurePage(U(APage));
    auto* v = static_cast<QVBoxLayout*>(page->layout());
    TSpecial s;
    s.Box = new QGroupBox(ABox, page);
    auto* g = new QVBoxLayout(s.Box);
    auto* buttons = new QHBoxLayout;
    s.BuildBtn = new QPushButton(AButton, s.Box);
    s.BuildBtn->setObjectName(AKey + QStringLiteral("Btn"));
    s.ClearBtn = new QPushButton(U("Очистить особые условия"), s.Box);
    buttons->addWidget(s.BuildBtn);
    buttons->addWidget(s.ClearBtn);
    buttons->addStretch(1);
    g->addLayout(buttons);
    // the memos are fed by the window the button opens; typing into them would put free text into the query
    s.Item = AItem;
    s.SQLMemo = new ui::TOrmelMemo(s.Box);
    s.SQLMemo->setObjectName(ASQLMemo);
    s.SQLMemo->setReadOnly(true);
    s.SQLMemo->setVisible(ShowFilterSQL());
    s.StrMemo = new ui::TOrmelMemo(s.Box);
    s.StrMemo->setObjectName(AStrMemo);
    s.StrMemo->setReadOnly(true);
    s.StrMemo->setFixedHeight(44);
    g->addWidget(s.SQLMemo);
    g->addWidget(s.StrMemo);
    v->insertWidget(v->count() - 1, s.Box);
    // The handlers keep the key and look the entry up when clicked, as the local s is gone by
    // then. This also means that a later change of the entry's Item is used at the next click.
    connect(s.ClearBtn, &QPushButton::clicked, this, [this, AKey] {
        Specials[AKey].SQLMemo->clear();
        Specials[AKey].StrMemo->clear();
    });
    connect(s.BuildBtn, &QPushButton::clicked, this, [this, AKey, AClass] {
        QString where, str;
        try {
            // A cancelled window and a failed one both leave the memos unchanged, so the earlier
            // special condition stays in force until a new one is accepted or the clear button is
            // pressed.
            if (!RunSubFilter || !RunSubFilter(AClass, Specials[AKey].Item, where, str))
                return;
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
            return;
        }
        Specials[AKey].SQLMemo->setPlainText(where);
        Specials[AKey].StrMemo->setPlainText(str);
    });
    Specials[AKey] = s;
}

QString TObjectFilterWindow::SpecialSQL(const QString& AKey) const
{
    auto it = Specials.find(AKey);
    return it == Specials.end() ? QString() : it->second.SQLMemo->toPlainText().trimmed();
}

QString TObjectFilterWindow::SpecialStr(const QString& AKey) const
{
    auto it = Specials.find(AKey);
    return it == Specials.end() ? QString() : it->second.StrMemo->toPlainText().trimmed();
}

QString TObjectFilterWindow::PageName(QWidget* APage)
{
    // the tab holds the scroll area; the page inside it carries the caption (the area's first child is its viewport)
    if (auto* scroll = qobject_cast<QScrollArea*>(APage); scroll && scroll->widget())
        return scroll->widget()->objectName();
    return APage ? APage->objectName() : QString();
}

void TObjectFilterWindow::SetListText(const QString& AText)
{
    // Keeps the condition of the filter already applied to the list. The "and" and "or" modes need
    // it to combine with, so their items are brought up to date at once.
    PredFilterSQL = ExtractPreviousFilterParams(AText);
    UpdateModeItems();
}

services::IFilterWindow::TResult TObjectFilterWindow::FilterResult() const
{
    // WithSubObj is the value noted by the last build, while the row limit and the search scope
    // are read from the editors now. A caller should ask right after the window was accepted.
    return {FilterSQL, FilterStr, FinalWhereFilterSQL, TopEdit->text(), WithSubObj ? 1 : 0, SubObjEdit->currentIndex() == 1,
        WhereFilterSQL};
}

void TObjectFilterWindow::PrepareAsPicker(bool AFullClear)
{
    if (AFullClear) {
        ClearFilterEdits(true);
        FirstInit = false; // the first showing keeps the full clear
    }
    // a picker hands its condition to its caller; saving belongs to the register's own window
    SaveBtn->setVisible(false);
    SavedFilterBtn->setVisible(false);
    ActionSaveFilter->setEnabled(false);
    ManualFilterRB->setEnabled(false);
    ManualSQLMemo->setReadOnly(true);
}

void TObjectFilterWindow::UpdateModeItems()
{
    // The radio button exists once AddSqlPage has run, so until then the query counts as built
    // from parameters.
    const bool manual = ManualFilterRB && ManualFilterRB->isChecked();
    UpdateFilterModeItems(!PredFilterSQL.isEmpty(), manual, FilterAndItem, FilterOrItem, BuildAndItem, BuildOrItem);
    UpdateFilterModeItems(!PredFilterSQL.isEmpty(), manual, SaveAndItem, SaveOrItem, nullptr, nullptr);
}

void TObjectFilterWindow::FillSavedFilters()
{
    FillSavedFilterMenu(
        SavedFilterBtn, SavedPM, ReestrMenuItem.ID, [this](forms::TSavedFilterMenuItem* AItem) { SavedFilterItemClick(AItem); });
}

void TObjectFilterWindow::SavedFilterItemClick(forms::TSavedFilterMenuItem* AItem)
{
    if (!AItem)
        return;
    // The item's own query is preferred, and a zero SpQueryName_ID falls back to the window's
    // kind. A saved filter is applied as it stands: no editor is read and nothing is built, so the
    // final condition also serves as WhereFilterSQL before the window closes.
    ApplySavedFilter(*AItem, ReestrMenuItem.SpQueryName_ID ? ReestrMenuItem.SpQueryName_ID : QueryKind, FilterSQL, FilterStr,
        FinalWhereFilterSQL);
    WhereFilterSQL = FinalWhereFilterSQL;
    accept();
}

void TObjectFilterWindow::LoadDefFilterList()
{
    LoadPresetCombo(ReestrMenuItem, SpDefFilterDataSet, *DefFilterEdit, *DefFilterPanel);
}

int TObjectFilterWindow::ChosenPresetID() const
{
    return ChosenPresetOf(*DefFilterEdit);
}

void TObjectFilterWindow::ChoosePreset(const Variant& AID)
{
    ChoosePresetIn(*DefFilterEdit, AID);
}

void TObjectFilterWindow::ClearFilterEdits(bool FullClear)
{
    // The preset is read before the editors are reset and chosen after the reset, so that the
    // reset cannot wipe it out. A full clear, a sub-filter, an item without an ID or a missing
    // session leaves it empty, and a failed read sets it to null.
    Variant preset;
    if (!FullClear && !ForArenda && ReestrMenuItem.ID != 0 && services::HasServices()) {
        try {
            LoadDefFilters(ReestrMenuItem, nullptr, preset);
        } catch (const std::exception&) {
            preset = Variant::Null();
        }
    }
    Criteria.Reset();
    ChoosePreset(preset);
    TopEdit->clear();
    if (services::HasServices())
        services::InitTopRecordsCurrencyEdit(TopEdit);
    TopLabel->setVisible(!TopEdit->isHidden());
    AllTopBtn->setVisible(!TopEdit->isHidden());
    SubObjEdit->setCurrentIndex(0);
    // Set by hand because moving the combo from code does not emit activated, so the handler that
    // unticks this box does not run.
    WithSubObjEdit->setChecked(false);
    NotCB->setChecked(false);
    // A window creates just the fragments it needs, so absent ones are skipped. Each is cleared in
    // its own try block, so one that fails does not keep the rest from being cleared.
    for (TFilterFragment* f : std::initializer_list<TFilterFragment*> {FilterAdrFrm, FilterDocFrm, FilterOwnerDocFrm,
             FilterOwnerDocOutFrm, FilterDatesFrm, FilterComFrm, FilterChangesFrm, FilterUserOperFrm, FilterClassificationFrm,
             ServitudeFilterFrm, FilterAuctionFrm}) {
        if (!f)
            continue;
        try {
            f->ClearEdits(FullClear);
        } catch (const std::exception&) {
        }
    }
    // The default town applies only when no preset was chosen; otherwise it could add an address
    // limit to the preset the user relies on.
    if (FilterAdrFrm && !FullClear && preset.IsEmptyOrNull())
        FilterAdrFrm->SetDefGorod();
    for (auto& [key, s] : Specials) {
        s.SQLMemo->clear();
        s.StrMemo->clear();
        s.SQLMemo->setVisible(ShowFilterSQL());
    }
    ManualSQLMemo->clear();
    ParamFilterRB->setChecked(true);
    PageControl->setCurrentIndex(0);
    ClearPluginFilters(PageControl);
}

void TObjectFilterWindow::showEvent(QShowEvent* AEvent)
{
    // The first showing starts from the default state, and later ones keep what the user had
    // entered. PrepareAsPicker turns the flag off after a full clear, as otherwise this call would
    // bring the defaults back.
    if (FirstInit) {
        ClearFilterEdits(false);
        FirstInit = false;
    }
    FillReestrLists();
    Criteria.FillReferenceLists();
    PageChanged(PageControl->currentWidget());
    // Saves the shared address lists before this window narrows them; hideEvent gives them back.
    // The two calls must stay paired.
    if (FilterAdrFrm)
        FilterAdrFrm->SaveAdrFilters();
    if (NeedSetFocus && !QuickFilterGroup->isHidden()) {
        QuickFilterEdit->setFocus();
        NeedSetFocus = false;
    }
    LoadQuickFilterSettings();
    AttachListMemos();
    if (!SaveBtn->isHidden()) // a picker has no saved filters
        FillSavedFilters();
    UpdateModeItems();
    ui::TOrmelForm::showEvent(AEvent);
}

bool TObjectFilterWindow::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // a list is normalised when it is left (a typed "1," keeps its comma meanwhile)
    if (AEvent->type() == QEvent::FocusOut)
        for (const char* list : {"KodEdit", "FullKNumEdit"})
            if (AObject->objectName() == QLatin1String(list)) {
                const QString name = QString::fromLatin1(list);
                // The operator's name is derived from the memo's: dropping the 4 letters of "Edit"
                // from "KodEdit" and adding "ZEdit" gives "KodZEdit", and "FullKNumEdit" gives
                // "FullKNumZEdit". The event itself is passed on, so the memo still handles its
                // loss of focus.
                SyncKodMemo(Ed<ui::TOrmelMemo>(name), Ed<QComboBox>(name.chopped(4) + QStringLiteral("ZEdit")));
            }
    return ui::TOrmelForm::eventFilter(AObject, AEvent);
}

void TObjectFilterWindow::hideEvent(QHideEvent* AEvent)
{
    if (FilterAdrFrm)
        FilterAdrFrm->RestoreAdrFilters();
    // Prepares the next showing, so that the cursor again starts in the quick search when the
    // window has one.
    NeedSetFocus = !QuickFilterGroup->isHidden();
    ui::TOrmelForm::hideEvent(AEvent);
}

void TObjectFilterWindow::closeEvent(QCloseEvent* AEvent)
{
    SaveQuickFilterSettings();
    ui::TOrmelForm::closeEvent(AEvent);
}

void TObjectFilterWindow::LoadQuickFilterSettings(const QString& AFile)
{
    const QString file = AFile.isEmpty() ? GlobalInfo().Files.OrmelIni : AFile;
    // With the group switched off the user's file is left alone. A file named by the caller is
    // used even then. SaveQuickFilterSettings applies the same test, so both methods act or stay
    // idle together.
    if (file.isEmpty() || (QuickFilterGroup->isHidden() && AFile.isEmpty()))
        return;
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QuickSection + QStringLiteral("QuickFilterGroups"));
    QFilterMainCB->setChecked(ini.value(QStringLiteral("InMain"), true).toBool());
    QFilterAdrCB->setChecked(ini.value(QStringLiteral("InAdr"), true).toBool());
    ini.endGroup();
    ini.beginGroup(QuickSection + QStringLiteral("QuickFilterSearchList"));
    // The typed text is put aside because clear() empties the edit line too, and the first item
    // added to an empty combo becomes current and would show as if it had been typed.
    const QString typed = QuickFilterEdit->currentText();
    QuickFilterEdit->clear();
    for (int i = 0;; ++i) {
        // The list has no stored length and ends at the first missing number. The keys therefore
        // have to run from 0 without a gap, as the saving loop writes them.
        const QVariant v = ini.value(QStringLiteral("SearchStr%1").arg(i));
        if (!v.isValid())
            break;
        QuickFilterEdit->addItem(v.toString());
    }
    QuickFilterEdit->setCurrentIndex(-1);
    QuickFilterEdit->setEditText(typed);
}

void TObjectFilterWindow::SaveQuickFilterSettings(const QString& AFile) const
{
    const QString file = AFile.isEmpty() ? GlobalInfo().Files.OrmelIni : AFile;
    if (file.isEmpty() || (QuickFilterGroup->isHidden() && AFile.isEmpty()))
        return;
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QuickSection + QStringLiteral("QuickFilterGroups"));
    ini.setValue(QStringLiteral("InMain"), QFilterMainCB->isChecked());
    ini.setValue(QStringLiteral("InAdr"), QFilterAdrCB->isChecked());
    ini.endGroup();
    // The old list is removed first because reading stops at the first missing key. If five
    // strings were stored and three are written now, SearchStr3 and SearchStr4 would otherwise
    // come back at the next load.
    ini.remove(QuickSection + QStringLiteral("QuickFilterSearchList"));
    ini.beginGroup(QuickSection + QStringLiteral("QuickFilterSearchList"));
    // At most 25 strings are kept. The newest stand at the top of the combo, so the oldest are the
    // ones dropped.
    for (int i = 0; i < std::min(25, QuickFilterEdit->count()); ++i)
        ini.setValue(QStringLiteral("SearchStr%1").arg(i), QuickFilterEdit->itemText(i));
    ini.endGroup();
}

void TObjectFilterWindow::BuildFragments(std::map<QString, QString>& AAcc, std::initializer_list<const char*> AOrder)
{
    // The order given by the window decides the order of the captions in FilterStr. A key with no
    // part behind it makes no entry in AAcc, so reading such an entry later yields an empty text.
    for (const char* k : AOrder) {
        const QString key = QString::fromLatin1(k);
        // the address and auction parts append to their text, the others give theirs
        const auto appended = [&](const auto* APart) {
            if (APart)
                APart->BuildFilterSQL(AAcc[key], FilterStr);
        };
        // Replaces whatever stood under the key, unlike the appending form above. Text collected
        // there beforehand would be lost, so rows of the same key should not be gathered before
        // these parts run.
        const auto returned = [&](const auto* APart) {
            if (APart)
                AAcc[key] = APart->BuildFilterSQL(FilterStr);
        };
        try {
            if (key == QLatin1String("@adr"))
                appended(FilterAdrFrm);
            else if (key == QLatin1String("@auction"))
                appended(FilterAuctionFrm);
            else if (key == QLatin1String("@docs"))
                returned(FilterDocFrm);
            else if (key == QLatin1String("@classification"))
                returned(FilterClassificationFrm);
            else if (key == QLatin1String("@eclassification"))
                returned(EFilterClassificationFrm);
            else if (key == QLatin1String("@dates"))
                returned(FilterDatesFrm);
            else if (key == QLatin1String("@com"))
                returned(FilterComFrm);
            else if (key == QLatin1String("@changes"))
                returned(FilterChangesFrm);
            else if (key == QLatin1String("@useroper"))
                returned(FilterUserOperFrm);
        } catch (const std::exception&) {
            // the part adds nothing
        }
    }
}

void TObjectFilterWindow::BuildOwnerParts(QString& AOwners)
{
    // One try block covers all three parts, which are built in a fixed order. If the second
    // throws, the servitude condition is already in AOwners and the third part is not tried.
    try {
        if (ServitudeFilterFrm) {
            QString s;
            ServitudeFilterFrm->BuildFilterSQL(s, FilterStr);
            // Conditions here hang on Owners.ID, not on the object's key, so AOwners has to end up
            // inside a subquery that exposes the alias Owners.
            AddExistsCondition(s, QStringLiteral("Servitude"), AOwners, FilterStr, QString(), QString(), TDateTime(),
                QStringLiteral("Owners.ID"), QString(), QString(), QStringLiteral("Owners_ID"));
        }
        if (FilterOwnerDocFrm)
            AddExistsCondition(FilterOwnerDocFrm->BuildFilterSQL(FilterStr),
                QStringLiteral("OwnersDocsLink dl inner join sysDocsView on sysDocsView.ID = dl.Docs_ID"), AOwners, FilterStr,
                QString(), QString(), TDateTime(), QStringLiteral("Owners.ID"), QString(), QString(), QStringLiteral("Owners_ID"),
                QString(), QStringLiteral("dl"));
        if (FilterOwnerDocOutFrm)
            AddExistsCondition(FilterOwnerDocOutFrm->BuildFilterSQL(FilterStr),
                QStringLiteral("OwnersDocsOutLink dol inner join sysDocsView on sysDocsView.ID = dol.Docs_ID"), AOwners,
                FilterStr, QString(), QString(), TDateTime(), QStringLiteral("Owners.ID"), QString(), QString(),
                QStringLiteral("Owners_ID"), QString(), QStringLiteral("dol"));
    } catch (const std::exception&) {
        // the parts built so far stay
    }
}

void TObjectFilterWindow::AppendGroup(const TExistsGroup& G, const QString& AInner, QString& AWhere, const QString& ACaption)
{
    // A suffix marked for sub-filters is left out in the register's own window. An empty Op or
    // OnDate means that the group has no such editor, and then an empty word or an empty date is
    // passed on. ACaption, when given, takes the place of the group's own caption.
    const QString suffix = G.SuffixInSubFilterOnly && !ForArenda ? QString() : QString::fromUtf8(G.Suffix);
    AddExistsCondition(AInner, QString::fromLatin1(G.Table), AWhere, FilterStr, ACaption.isEmpty() ? U(G.Caption) : ACaption,
        *G.Op ? Criteria.Op(QString::fromLatin1(G.Op)) : QString(),
        *G.OnDate ? Criteria.DateOf(QString::fromLatin1(G.OnDate)) : TDateTime(), QString::fromLatin1(G.OuterKey),
        QString::fromLatin1(G.DateAlias), suffix, QString::fromLatin1(G.InnerKey), QString(), QString::fromLatin1(G.Alias));
}

void TObjectFilterWindow::Join(QString& AWhere, const QString& AText)
{
    if (AText.trimmed().isEmpty())
        return;
    // The text before it decides the separator: joining "a" and then "b" to an empty condition
    // gives a line break, "a", " And ", a line break and "b". Blank texts were turned away above,
    // so no dangling "And" can arise from them.
    AWhere += (AWhere.trimmed().isEmpty() ? QString() : QStringLiteral(" And ")) + CRLF + AText;
}

void TObjectFilterWindow::JoinFlag(QString& AWhere, const char* ACombo, const QString& AYes, const QString& ANo)
{
    const QString o = Criteria.Op(QString::fromLatin1(ACombo));
    // Any other word, including the empty one, adds nothing, so an untouched combo does not limit
    // the result.
    if (o == U("Да"))
        Join(AWhere, AYes);
    else if (o == U("Нет"))
        Join(AWhere, ANo);
}

bool TObjectFilterWindow::StartBuild()
{
    // First step of a build. It returns false with the code editor focused when the code list does
    // not suit its operator, and in that case the results of the previous build are not cleared
    // here. The window needs a "KodEdit" memo, which is used without a test.
    WithSubObj = WithSubObjEdit->isChecked();
    auto* kod = Ed<ui::TOrmelMemo>(QStringLiteral("KodEdit"));
    // the list as it is checked: a list with "=" is refused, not quietly turned into a group
    kod->setPlainText(NormalizeKodList(kod->toPlainText()));
    if (!CheckKodText(kod->toPlainText(), Criteria.Op(QStringLiteral("KodZEdit")))) {
        PageControl->setCurrentIndex(0);
        kod->setFocus();
        kod->selectAll();
        return false;
    }
    // The helpers only append to FilterStr, so captions of an earlier build would pile up in front
    // of the new ones without this.
    FinalWhereFilterSQL.clear();
    WhereFilterSQL.clear();
    FilterStr.clear();
    FilterSQL.clear();
    return true;
}

QString TObjectFilterWindow::ControlBlock(
    const QString& AKey, const char* AWorkName, const QString& ACaption, const QString& AComment)
{
    // The editors are found through the key: for a key X they are "XZEdit" for the operator and
    // "XOnDatEdit" for the date, with the special condition stored under X itself. A new block has
    // to follow these names.
    const QString t = ControlCondition(QLatin1String(AWorkName), Criteria.Op(AKey + QStringLiteral("ZEdit")),
        Criteria.DateOf(AKey + QStringLiteral("OnDatEdit")), SpecialSQL(AKey), AComment);
    if (t.isEmpty())
        return {};
    FilterStr += ACaption;
    // The caption ends in a comma like the others: caption A with a special text b gives "A(b),",
    // and without one "A,". A block without a condition returned earlier and leaves no caption.
    if (!SpecialStr(AKey).isEmpty())
        FilterStr += QLatin1Char('(') + SpecialStr(AKey) + QLatin1Char(')');
    FilterStr += QLatin1Char(',');
    return t;
}

QString TObjectFilterWindow::ContractsBlock(const char* ATable, const QString& AComment)
{
    const QString op = Criteria.Op(QStringLiteral("ArendaZEdit"));
    const TDateTime on = Criteria.DateOf(QStringLiteral("ArendaOnDatEdit"));
    const QString special = SpecialSQL(QStringLiteral("Arenda"));
    // The block is skipped only when operator, special condition and date are all empty. A date
    // alone is enough to ask for objects that have a contract on that day.
    if (op.isEmpty() && special.isEmpty() && on.Value() <= 0)
        return {};
    QString t = QStringLiteral("$M.ID in (Select ArObj.Obj_ID From ") + QLatin1String(ATable)
        + QStringLiteral(" M, ArObj Where M.ID=ArObj.Key_ID");
    // Missing ends of a contract count as open. For 1 June 2021, a contract begun in 2020 with no
    // end date passes, because its end is compared as 20790101.
    if (on.Value() > 0)
        t += QStringLiteral(" And") + CRLF + QStringLiteral("      ('") + Ymd(on)
            + U("' BetWeen IsNull(M.BegDat,'19000101') And IsNull(M.EndDat,'20790101')) /* Договор на дату*/");
    if (!special.isEmpty())
        t += QStringLiteral(" And ") + CRLF + QStringLiteral("      ") + special + QStringLiteral("  /*---") + AComment
            + QStringLiteral("---*/");
    t += CRLF + QStringLiteral("    )");
    // The negation covers the date and the special condition as well. The result is objects
    // without a matching contract, and these may still have contracts that do not match.
    if (op == U("Отсутствует"))
        t = QStringLiteral("Not(") + t + QLatin1Char(')');
    FilterStr += U("Договоры(") + SpecialStr(QStringLiteral("Arenda")) + QStringLiteral("),");
    return t;
}

void TObjectFilterWindow::AppendMassOperAndClaims(QString& AMassOper, QString& AWhere)
{
    Criteria.AddAll("massoper", AMassOper, FilterStr);
    AppendGroup({"massoper", "MassOperProtocol mop inner join MassOper mo on mop.MassOper_ID = mo.ID", "mop", "mop.Key_ID", "",
                    "", "", "", "", "Массовые операции"},
        AMassOper, AWhere);
    if (!SpecialSQL(QStringLiteral("Isk")).isEmpty()) {
        Join(AWhere,
            QStringLiteral("m.ID in (select m.Obj_ID") + CRLF
                + QStringLiteral(
                    "from Isk m left outer join IskPlaintiff p  on m.ID = p.Isk_ID and IsNull(p.IsMain,'N') = 'Y' left "
                    "outer join UrFiz ur  on p.Subj_ID = ur.ID")
                + CRLF
                + QStringLiteral(
                    "           left outer join IskRespondent r on m.ID = r.Isk_ID and IsNull(r.IsMain,'N') = 'Y' left "
                    "outer join UrFiz ur2 on r.Subj_ID = ur2.ID")
                + CRLF
                + QStringLiteral(
                    "           left outer join IskThirdSide t  on m.ID = t.Isk_ID and IsNull(t.IsMain,'N') = 'Y' left "
                    "outer join UrFiz Ur3 on t.Subj_ID = ur3.ID")
                + CRLF + QStringLiteral("where ") + CRLF + QStringLiteral("      ") + SpecialSQL(QStringLiteral("Isk")) + CRLF
                + U("             ) /*---Особые условия по искам---*/ "));
        FilterStr += U("Иски(") + SpecialStr(QStringLiteral("Isk")) + QStringLiteral("),");
        // The special condition already implies that a claim exists, so the operator combo goes
        // back to its first word. The test below then finds no operator and adds no second
        // condition. The user sees this change in the window if it stays open.
        Ed<QComboBox>(QStringLiteral("IskZEdit"))->setCurrentIndex(0);
    }
    if (!Criteria.Op(QStringLiteral("IskZEdit")).isEmpty()) {
        // the claims' presence is told by the caption of its label
        const QLabel* label = findChild<QLabel*>(QStringLiteral("IskExistsLabel"));
        AppendGroup({"", "Isk", "", "Obj_ID", "", "", "", "", "IskZEdit", "Претензионная работа"}, QStringLiteral("1=1"), AWhere,
            label ? label->text() : QString());
    }
}

void TObjectFilterWindow::AppendKaznaGroup(QString& AWhere)
{
    bool old = false;
    QString kazna = QStringLiteral("-1");
    if (services::HasServices()) {
        try {
            old = services::ReadConstValue(QStringLiteral("OldKazna"), QStringLiteral("N"), true) == QLatin1String("Y");
            bool ok = false;
            const int id = services::ReadConstValue(QStringLiteral("Kazna_ID"), QStringLiteral("-1")).trimmed().toInt(&ok);
            // A constant that is missing or not a number becomes -1, and so does one that could
            // not be read. The text put into the SQL is therefore a plain number in each case.
            kazna = QString::number(ok ? id : -1);
        } catch (const std::exception&) {
        }
    }
    // The group keeps a bare pointer to this text, so the bytes must live in a named variable
    // until AppendGroup has returned. A temporary would be destroyed too early.
    const QByteArray suffix = (QStringLiteral("SpOwnerType_ID=1 And SPOwner_ID=") + kazna).toUtf8();
    if (old)
        AppendGroup({"", "Kazna", "", "Key_ID", "", "", "", "KaznaOnDatEdit", "KaznaZEdit", "Казна"}, QString(), AWhere);
    else
        AppendGroup(
            {"", "sysOwnersView Owners", "Owners", "Key_ID", "", suffix.constData(), "", "KaznaOnDatEdit", "KaznaZEdit", "Казна"},
            QString(), AWhere);
}

void TObjectFilterWindow::AppendCostGroup(const TExistsGroup& AGroup, const QString& AInner, QString& AWhere)
{
    const TDateTime on = Criteria.DateOf(QStringLiteral("CostOnDatEdit"));
    QString suffix;
    // Narrows the costs to the latest one of each kind on or before the date. With costs of 1
    // January 2020 and 1 January 2022 and the date 1 June 2021, the one of 2020 is compared.
    // Without a condition on the cost itself the suffix is left out.
    if (on.Value() > 0 && !AInner.trimmed().isEmpty())
        suffix = QStringLiteral("Dat_In = (Select Max(Dat_In) From Cost C2 Where C2.Key_ID=Cost.Key_ID And "
                                "C2.SpCost_ID=Cost.SpCost_ID And Dat_In<='")
            + Ymd(on) + QStringLiteral("')");
    const QByteArray s = suffix.toUtf8();
    // The caller's group is constant and may be shared, so the dated suffix goes into a copy. The
    // copy points into s, which outlives the call.
    TExistsGroup withDate = AGroup;
    withDate.Suffix = s.constData();
    AppendGroup(withDate, AInner, AWhere);
}

void TObjectFilterWindow::MergeSubjectIntoOwners(QString& AOwners, QString& ASubj)
{
    if (!SpecialSQL(QStringLiteral("OwnerSubj")).isEmpty()) {
        // The special condition is added to ASubj itself, so the caller's text changes too.
        // Calling this twice with the same text would add the condition twice.
        ASubj += (ASubj.isEmpty() ? QString() : CRLF) + SpecialSQL(QStringLiteral("OwnerSubj"))
            + U("/*---Особые условия на субъекта---*/");
        FilterStr += U("Субъекты(") + SpecialStr(QStringLiteral("OwnerSubj")) + QStringLiteral("),");
    }
    if (!ASubj.trimmed().isEmpty()) {
        // Text already in AOwners is given a closing "And" before the subject's subquery follows.
        // The result itself also ends in "And", so whoever uses AOwners has to join or cut that
        // ending.
        if (!AOwners.trimmed().isEmpty())
            AOwners = services::AddAndToWhere(AOwners) + CRLF;
        AOwners += QStringLiteral("Owners.SpOwner_ID in (Select M.ID From UrFiz M Where ") + CRLF
            + services::CutTrailingAnd(ASubj) + CRLF + QStringLiteral(") And");
    }
}

bool TObjectFilterWindow::AddQuickSearch(QString& AWhere, const std::function<QString(const QString&, bool, bool)>& ABuilder)
{
    // False means "stop the build" and is returned only when a text was typed with both groups
    // unticked. A hidden group, an empty text and a builder that yields nothing all return true
    // and leave the condition unchanged.
    if (QuickFilterGroup->isHidden())
        return true;
    const QString text = QuickFilterEdit->currentText().trimmed();
    if (text.isEmpty())
        return true;
    if (!QFilterMainCB->isChecked() && !QFilterAdrCB->isChecked()) {
        services::ShowError(U("Укажите группу(группы) быстрого поиска!"));
        return false;
    }
    const QString cond = ABuilder(text, QFilterMainCB->isChecked(), QFilterAdrCB->isChecked());
    if (cond.trimmed().isEmpty())
        return true;
    // Moves the text to the top of the history. An equal entry is removed first, so repeating a
    // search does not store it twice. This happens only after the builder gave a condition, so
    // fruitless texts are not remembered.
    const int at = QuickFilterEdit->findText(text);
    if (at >= 0)
        QuickFilterEdit->removeItem(at);
    QuickFilterEdit->insertItem(0, text);
    QuickFilterEdit->setCurrentIndex(0);
    FilterStr += QuickFilterGroup->title() + QLatin1Char(',');
    Join(AWhere, cond);
    return true;
}

bool TObjectFilterWindow::FinishFilter(TFilterType Mode, QString AWhere, const QString& AMainTable)
{
    // Last step of a build: takes the stock query of the window's kind, wraps the condition for
    // negation and sub-objects, adds the plug-in pages and merges with the previous filter as Mode
    // says. AWhere is taken by value because it is rewritten along the way.
    try {
        FilterSQL = services::GetSysQuery(QueryKind).EtalonSQL;
        shared::SetSQLSection(QStringLiteral("Order by"), QString(), FilterSQL);
    } catch (const std::exception& e) {
        if (services::HasServices()) {
            services::ShowError(QString::fromUtf8(e.what()));
            return false;
        }
        FilterSQL.clear(); // the texts alone (no session): the caller reads WhereFilterSQL
    }
    if (!AWhere.trimmed().isEmpty()) {
        const int scope = SubObjEdit->currentIndex();
        // True when the search covers sub-objects but the list is to show main objects. The
        // condition then has to be tested on any member of the chain instead of on the listed row,
        // and the prefix "All" matches the alias AllM used below.
        const bool chain = (scope == 1 || scope == 2) && !WithSubObjEdit->isChecked();
        AWhere = ResolveFilterPlaceholders(AWhere, chain ? QStringLiteral("All") : QString());
        // The negation is put on before the sub-object wrapping. With a chain it therefore finds
        // objects having a member that fails the condition, not objects whose members all fail it.
        // The tests on Parent_ID stay outside the negation.
        if (NotCB->isChecked()) {
            AWhere = QStringLiteral("NOT (") + AWhere + CRLF + QLatin1Char(')');
            FilterStr = U("(отрицание) ") + FilterStr;
        }
        if (WithSubObjEdit->isChecked()) {
            // With sub-objects shown each row is tested by itself, so scope 2 needs just a test
            // for a parent and scope 1 needs no extra test. In the chain form below, scope 2 puts
            // the same test on AllM.
            if (scope == 0)
                AWhere = QStringLiteral("M.Parent_ID Is Null And") + CRLF + AWhere;
            else if (scope == 2)
                AWhere = QStringLiteral("M.Parent_ID Is Not Null And") + CRLF + AWhere;
        } else if (chain) {
            AWhere = QStringLiteral("Exists(Select AllM.ID From ") + AMainTable + QStringLiteral(" AllM") + CRLF
                + U("Where AllM.Main_ID=M.Main_ID /*все подобъекты*/ And") + CRLF
                + (scope == 2 ? QStringLiteral("Not AllM.Parent_ID Is Null And") + CRLF : QString()) + AWhere + QLatin1Char(')');
        }
    }
    // plug-in pages come last: neither negated nor moved to sub-objects
    GetPluginFilterSQL(PageControl, AWhere);
    WhereFilterSQL = AWhere;
    WithSubObj = WithSubObjEdit->isChecked();
    MergeFilterSQL(Mode, PredFilterSQL, WhereFilterSQL, FilterSQL, FilterStr, FinalWhereFilterSQL);
    return true;
}

void TObjectFilterWindow::BuildManualSQL(TFilterType Mode)
{
    if (BuildFilterProc(Mode))
        ManualSQLMemo->setPlainText(FilterSQL);
}

void TObjectFilterWindow::ExecuteFilter(TFilterType Mode, bool Save)
{
    if (OkFilterBtn->isEnabled())
        OkFilterBtn->setFocus(); // an editor being edited gives up its value
    FinalWhereFilterSQL.clear();
    FilterSQL.clear();
    FilterStr.clear();
    // Hand-written text is used only if its mode is chosen, is still enabled and the user may see
    // SQL. Pickers disable the button, so they build from the editors even if it is checked. The
    // same three tests are passed on when the filter is stored.
    if (ManualFilterRB->isChecked() && ManualFilterRB->isEnabled() && ShowFilterSQL()) {
        FilterSQL = ManualSQLMemo->toPlainText();
        FilterStr = U("Ручной фильтр");
        FinalWhereFilterSQL = services::ExtractFilterParams(FilterSQL);
    } else if (!BuildFilterProc(Mode)) {
        // The window stays open when the build or the storing is refused, so the user can correct
        // the entry. The quick search history is written only after both have succeeded.
        return;
    }
    if (!StoreAppliedFilter(ReestrMenuItem, FilterSQL, FilterStr, FinalWhereFilterSQL,
            ManualFilterRB->isChecked() && ManualFilterRB->isEnabled() && ShowFilterSQL(), ManualSQLMemo->toPlainText(), Save,
            [this] { FillSavedFilters(); }))
        return;
    SaveQuickFilterSettings();
    accept();
}

T_FilterPluginFrm* TObjectFilterWindow::CreateNewTab(const QString& Caption, bool ShowExistsPanel)
{
    T_FilterPluginFrm* frm = plgCreateFilterTab(PageControl, Caption, ShowExistsPanel);
    if (frm)
        frm->MoreSQLMemo->setVisible(ShowFilterSQL());
    return frm;
}

int TObjectFilterWindow::ShowForSpecialFilteringConditions()
{
    // The order matters: the full clear comes first and switches off the one at first showing, and
    // the item is set afterwards. The result is 1 for an accepted window and 2 for any other way
    // of closing it.
    PrepareAsPicker(true);
    try {
        if (services::HasServices())
            if (const services::PReestrMenuItem item = services::GetReestrItemByWorkName(SpecialConditionsItem()))
                Init(item->ID);
    } catch (const std::exception&) {
        // the window keeps its item
    }
    return exec() == QDialog::Accepted ? 1 : 2;
}

} // namespace ormel::client::filters::objects
