/*
 * Turns a declaration of tabs and criterion rows into a working filter window, and turns what the
 * user enters there into an SQL condition and a readable phrase. The constructor makes the widgets
 * and records them by criterion key, FormCreate fills and wires them, Init ties the window to a
 * register item, and the first showing clears it to its defaults. Lists of books are filled late,
 * when the event filter sees the user enter them or when code ticks a row. On OK, BuildFilterProc
 * starts from the chosen preset, adds the rows, subqueries and quick search, and merges the result
 * with the previous filter. Derived windows step in through hooks along that path, and free
 * functions at the end keep the quick-search history.
 */
#include "client/filters/framework/CriteriaFilterForm.h"

#include "client/filters/framework/FilterPanel.h"
#include "client/filters/framework/LookupFilters.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ReestrListForm.h"
#include "client/services/core/ConstEditors.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/Registers.h"
#include "client/services/rights/StateLists.h"
#include "client/startup/GlobalInfo.h"
#include "db/DataSet.h"
#include "ui/EmptyDate.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelTreeListCombo.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>

namespace ormel::client::filters {

namespace {

// Decodes as UTF-8 because the captions are Cyrillic; fromLatin1, used here for component, table
// and column names, would garble them.
QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

const QString CRLF = QStringLiteral("\r\n");
constexpr double kNoNumber = -1e12; // a number editor at its minimum shows empty: no value given

// A declared component: made by its class, kept in the window's map under its described name.
template <typename TWidget> forms::TMemberRef Named(const QString& AName, std::function<void(QWidget*)> AStore)
{
    forms::TMemberRef m;
    // The name is handed on as a bare pointer, so its bytes must outlive this call. When the
    // vector grows it moves the QByteArrays, and a moved one keeps its buffer, so pointers given
    // out earlier stay valid. The entries must not be changed or removed.
    static std::vector<QByteArray> names; // the declaration keeps the name's text for the window's life
    names.push_back(AName.toUtf8());
    m.Name = names.back().constData();
    m.Make = [](QWidget* AParent) -> QWidget* { return new TWidget(AParent); };
    m.Store = [AStore = std::move(AStore)](QObject&, QWidget* AWidget) { AStore(AWidget); };
    return m;
}

// Whether a check list gives way to its tree: the book's constant "<book>WithTree" is 'Y'.
bool TreeWanted(const TCriterionDecl& ARow)
{
    // A tree needs both a described tree component and a book to fill it; without either one the
    // check list stays. Services that are absent and a constant that cannot be read also end in
    // the check list, which needs no setting.
    if (!ARow.Tree || !ARow.Book)
        return false;
    if (ARow.TreeAlways)
        return true;
    if (!services::HasServices())
        return false;
    // The constant's name is the book's name without "CDS" and with "WithTree" added:
    // "SpUNPReestrCDS" would be looked up as "SpUNPReestrWithTree".
    QString book = QString::fromLatin1(ARow.Book);
    if (book.endsWith(QLatin1String("CDS")))
        book.chop(3);
    try {
        return services::ReadConstValue(book + QStringLiteral("WithTree"), QStringLiteral("N"), true) == QLatin1String("Y");
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

// Gives the operator combo's items for a kind of criterion. The texts double as the operators
// themselves: SetOp looks them up and BuildRow passes them on as they stand, so a changed wording
// has to be changed wherever it is compared. The order counts too, because SetOp falls back to the
// first item.
QStringList OperatorItems(TOps AOps)
{
    const QStringList texts = {U("Содержит"), U("Не содержит"), U("Равно"), U("Не равно"), U("Начинается с"),
        U("Не начинается с"), U("Не заполнено"), U("Заполнено")};
    // The six comparison signs must stay in front, since the shorter kinds below cut them out by
    // position with mid(0, 6) and add their own endings.
    const QStringList numbers = {U("="), U("<>"), U("<"), U("<="), U(">"), U(">="), U("Не заполнено"), U("Заполнено")};
    const QStringList refs = {U("="), U("<>"), U("Не заполнено"), U("Заполнено")};
    switch (AOps) {
    case TOps::Text: return texts;
    case TOps::TextEq:
        return QStringList {U("Равно"), U("Содержит"), U("Не содержит"), U("Не равно"), U("Начинается с"), U("Не начинается с"),
            U("Не заполнено"), U("Заполнено")};
    case TOps::TextA: return texts + QStringList {U("Отсутствует")};
    case TOps::Numbers: return numbers;
    case TOps::Numbers6: return numbers.mid(0, 6);
    case TOps::NumbersP: return numbers.mid(0, 6) + QStringList {U("Присутствует"), U("Отсутствует")};
    case TOps::NumbersA: return numbers + QStringList {U("Отсутствует")};
    case TOps::Codes: return numbers + QStringList {U("В группе"), U("Не в группе")};
    case TOps::Refs: return refs;
    case TOps::RefsA: return refs + QStringList {U("Отсутствует")};
    // The blank item means that no presence is asked for. It comes first here and last in the next
    // kind, for which ClearFilterEdits selects the last item.
    case TOps::Presence: return {QString(), U("Присутствует"), U("Отсутствует")};
    case TOps::PresenceLast: return {U("Присутствует"), U("Отсутствует"), QString()};
    case TOps::TextG: return texts + QStringList {U("В группе"), U("Не в группе")};
    case TOps::YesNo: return {QString(), U("Да"), U("Нет")};
    case TOps::Filled: return {QString(), U("Заполнено"), U("Не заполнено")};
    case TOps::Term:
        return {QString(), U("Меньше года (не требует регистрации УФРС)"), U("Больше года (требует регистрации УФРС)")};
    // A fixed criterion gets no operator combo in the constructor, and BuildRow and OpText then
    // take "=".
    case TOps::Fixed: return {};
    }
    return {};
}

// Splits a declared name into the two component names and the key under which the window files the
// row. "KBK" gives "KBKZEdit", "KBKEdit" and the key "KBK". "DatZEdit1/DatDateEdit1" keeps both
// names and has the key "Dat1". With nothing after the slash the operator's name is the key; with
// nothing before it the key is the editor's name without its ending.
TCriterionNames CriterionNames(const char* AName)
{
    const QString n = QString::fromLatin1(AName);
    TCriterionNames r;
    if (n.contains(QLatin1Char('/'))) {
        r.OpName = n.section(QLatin1Char('/'), 0, 0);
        r.EditName = n.section(QLatin1Char('/'), 1);
        if (r.EditName.isEmpty()) {
            r.Key = r.OpName; // the operator combo is the whole criterion
        } else if (r.OpName.isEmpty()) {
            r.Key = r.EditName;
            // The longer endings are tried first. All of them end in "Edit", so with "Edit" in
            // front "UserNameDBEdit" would give "UserNameDB" instead of "UserName".
            for (const char* end : {"DBEdit", "DbEdit", "DateEdit", "Edit"})
                if (r.Key.endsWith(QLatin1String(end))) {
                    r.Key.chop(int(qstrlen(end)));
                    break;
                }
        } else {
            // The removal ignores case because declared names differ in it: "OKATOzEdit" has to
            // give "OKATO" just as "KBKZEdit" gives "KBK".
            r.Key = QString(r.OpName).remove(QStringLiteral("ZEdit"), Qt::CaseInsensitive);
        }
    } else {
        r.Key = n;
        r.OpName = n + QStringLiteral("ZEdit");
        r.EditName = n + QStringLiteral("Edit");
    }
    return r;
}

// Describes the window as a tree of nodes, and Build then makes the widgets and hands each
// described one to its store function. The order is fixed: FormCreate works on the pointers that
// those functions leave in FEditors, so it comes after Build. The body of a derived constructor
// runs later still and finds the editors ready.
TCriteriaFilterFrm::TCriteriaFilterFrm(const TFilterDecl& ADecl, QWidget* AParent)
    : ui::TOrmelForm(AParent)
    , FDecl(ADecl)
{
    using Self = TCriteriaFilterFrm;
    using namespace forms;
    setWindowTitle(U(FDecl.Title));
    EnterAsTab = true;
    std::vector<TNode> pages;
    for (const TTabDecl& tab : FDecl.Tabs) {
        std::vector<TNode> rows;
        for (const TCriterionDecl& r : tab.Rows) {
            const TCriterionNames names = CriterionNames(r.Name);
            // The store functions keep a reference to this entry while further rows are added,
            // which holds because a standard map does not move its elements. Keys must be unique
            // within the window: two rows with one key would share the entry, and the later row
            // would replace the pointers of the earlier.
            TEditors& e = FEditors[names.Key];
            // The entry points into FDecl, so the declared tabs and rows must not be altered once
            // the window is built.
            e.Row = &r;
            std::vector<TNode> cells;
            if (r.Ops != TOps::Fixed)
                cells.push_back(Custom(
                    Named<ui::TOrmelComboBox>(names.OpName, [&e](QWidget* w) { e.Op = static_cast<ui::TOrmelComboBox*>(w); })));
            auto store = [&e, key = names.Key](QWidget* w) {
                e.Value = w;
                // The key travels on the widget itself, so that the event filter can get from a
                // focused editor back to its criterion.
                w->setProperty("criterion", key);
            };
            const QString value = names.EditName;
            switch (r.Kind) {
            case TEditKind::Line: cells.push_back(Custom(Named<QLineEdit>(value, store)).WithStretch(1)); break;
            case TEditKind::Codes:
            case TEditKind::TextList: cells.push_back(Custom(Named<ui::TOrmelMemo>(value, store)).WithStretch(1)); break;
            case TEditKind::Number: cells.push_back(Custom(Named<ui::TOrmelCurrencyEdit>(value, store)).WithStretch(1)); break;
            case TEditKind::Date:
            case TEditKind::OnDate:
                cells.push_back(Custom(Named<ui::TOrmelDateEdit>(value, store)));
                cells.push_back(Stretch());
                break;
            case TEditKind::CheckList:
                cells.push_back(Custom(Named<ui::TOrmelCheckComboBox>(value, store)).WithStretch(1));
                // Check list and tree are both made and put in the same row; FormCreate decides
                // which of them is seen.
                if (r.Tree)
                    cells.push_back(
                        Custom(Named<ui::TOrmelDBTreeListCombo>(QString::fromLatin1(r.Tree), [&e, key = names.Key](QWidget* w) {
                            e.Tree = static_cast<ui::TOrmelDBTreeListCombo*>(w);
                            w->setProperty("criterion", key);
                        })).WithStretch(1));
                break;
            case TEditKind::Combo: cells.push_back(Custom(Named<ui::TOrmelComboBox>(value, store)).WithStretch(1)); break;
            // Such a row has no editor, so Editor returns null for it and its operator alone
            // carries the choice.
            case TEditKind::OperatorOnly: cells.push_back(Stretch()); break;
            }
            rows.push_back(Row(U(r.Label), std::move(cells)));
        }
        const QString tabName = QString::fromLatin1(tab.Name);
        pages.push_back(Page(Named<QWidget>(tabName, [this, tabName](QWidget* w) { FTabs[tabName] = w; }), U(tab.Caption),
            {Panel(TLayout::Form, std::move(rows)), Stretch()}));
    }
    pages.push_back(Page(ORMEL_MEMBER(SQLTab), U("SQL"),
        {Row(QString(),
             {Panel(TLayout::Vertical, {Custom(ORMEL_MEMBER(ParamFilterRB)), Custom(ORMEL_MEMBER(ManualFilterRB))}), Stretch(),
                 Custom(ORMEL_MEMBER(BuildManualSQLBtn))}),
            Custom(ORMEL_MEMBER(ManualSQLMemo)).WithStretch(1)}));
    std::vector<TNode> bottom = {Custom(ORMEL_MEMBER(NotCB)), Custom(ORMEL_MEMBER(SubObjEdit)), Custom(ORMEL_MEMBER(ExtraCB)),
        Custom(ORMEL_MEMBER(TopLabel)), Custom(ORMEL_MEMBER(TopEdit)), Custom(ORMEL_MEMBER(AllTopBtn)), Stretch(),
        Custom(ORMEL_MEMBER(ClearFilterBtn)), Custom(ORMEL_MEMBER(OkFilterBtn)), Custom(ORMEL_MEMBER(CancelFilterBtn))};
    // The store function writes to this local by reference during Build. That is why the label's
    // text can be set right after Build, and why Build must not put off the storing.
    QLabel* presetLabel = nullptr;
    const TNode root = Panel(TLayout::Vertical,
        {forms::PageControl(ORMEL_MEMBER(PageControl), std::move(pages)),
            Panel(ORMEL_MEMBER(DefFilterPanel), TLayout::Horizontal,
                {Custom(Named<QLabel>(
                     QStringLiteral("LMDLabel1"), [&presetLabel](QWidget* w) { presetLabel = static_cast<QLabel*>(w); })),
                    Custom(ORMEL_MEMBER(DefFilterEdit)).WithStretch(1)}),
            Panel(ORMEL_MEMBER(Panel1), TLayout::Horizontal, std::move(bottom))});
    Build(*this, root, this);
    presetLabel->setText(U("Фильтр по умолчанию"));
    if (FDecl.QuickSection && !FDecl.Tabs.empty()) {
        // the quick search heads the first tab
        auto* group = new QGroupBox(U("Быстрый поиск"), Tab(QString::fromLatin1(FDecl.Tabs.front().Name)));
        group->setObjectName(QStringLiteral("QuickFilterGroup"));
        auto* lay = new QHBoxLayout(group);
        QuickFilterEdit = new ui::TOrmelComboBox(group);
        QuickFilterEdit->setObjectName(QStringLiteral("QuickFilterEdit"));
        QuickFilterEdit->setEditable(true);
        lay->addWidget(QuickFilterEdit, 1);
        // A group is declared as "object name|caption|key". The key is what QuickGroupChecked is
        // asked for and what the settings are saved under; value() gives an empty string where a
        // part is left out.
        for (const QString& g : FDecl.QuickGroups) {
            const QStringList p = g.split(QLatin1Char('|'));
            auto* cb = new QCheckBox(p.value(1), group);
            cb->setObjectName(p.value(0));
            // Ticked before the signal is connected, so that the marking does not run while the
            // groups are still being made.
            cb->setChecked(true);
            lay->addWidget(cb);
            QuickGroupCBs[p.value(2)] = cb;
            connect(cb, &QCheckBox::toggled, this, [this] { MarkQuickFilterGroups(); });
        }
        connect(QuickFilterEdit, &QComboBox::editTextChanged, this, [this] { MarkQuickFilterGroups(); });
        if (auto* v = qobject_cast<QBoxLayout*>(group->parentWidget()->layout()))
            v->insertWidget(0, group);
        QuickFilterGroup = group;
        group->setVisible(services::HasServices() && IsQuickFilterEnabled());
    }
    FormCreate();
}

TCriteriaFilterFrm::~TCriteriaFilterFrm() = default;

// Fills and wires the widgets that Build has made: operator items, editor ranges, menus and
// shortcuts. It depends on no register item, since it runs within the constructor and Init comes
// later; what depends on the register belongs in Init or in PrepareForReestr.
void TCriteriaFilterFrm::FormCreate()
{
    for (auto& [name, e] : FEditors) {
        if (e.Op)
            e.Op->addItems(OperatorItems(e.Row->Ops));
        if (auto* n = dynamic_cast<ui::TOrmelCurrencyEdit*>(e.Value)) {
            n->setDecimals(e.Row->Decimals);
            // The lowest value serves as the mark for an empty field, so that 0 remains a value
            // one can filter by. HasValue compares with the same constant.
            n->setRange(kNoNumber, 1e12);
            // Qt shows the special text when the value is at the minimum and switches the feature
            // off when the text is empty, hence the single space.
            n->setSpecialValueText(QStringLiteral(" "));
            n->setButtonSymbols(QAbstractSpinBox::NoButtons);
            n->setValue(kNoNumber);
        } else if (auto* d = dynamic_cast<ui::TOrmelDateEdit*>(e.Value)) {
            // The editor's minimum date stands for no date: HasValue, DateOf and SetDate rely on
            // this convention.
            ui::AllowEmptyDate(d, QDate(1900, 1, 1));
            if (e.Row->Kind == TEditKind::OnDate)
                d->setToolTip(U("На дату"));
        } else if (auto* c = dynamic_cast<ui::TOrmelComboBox*>(e.Value)) {
            c->addItems(e.Row->Items);
        } else if (auto* m = dynamic_cast<ui::TOrmelMemo*>(e.Value)) {
            m->setFixedHeight(e.Op ? e.Op->sizeHint().height() + 4 : 28);
            // the cadastral numbers' list has an editor of its own name and hint
            const bool numbers = e.Row->Kind == TEditKind::TextList && e.Row->Cadastral;
            const QString hint
                = numbers ? U("Элементы группы (список кадастровых номеров)") : U("Элементы группы (список кодов)");
            m->setToolTip(hint);
            m->installEventFilter(this);
            // The list editor writes through the memo and works with the operator combo, so a memo
            // without an operator gets none.
            if (e.Op)
                AttachKodMemoEditor(*this, *m, *e.Op, numbers ? QStringLiteral("KNum") : name)->setToolTip(hint);
        } else if (auto* cc = dynamic_cast<ui::TOrmelCheckComboBox*>(e.Value)) {
            cc->installEventFilter(this); // the list fills itself when it is entered
        }
        if (e.Tree) {
            // one of the two stands in the row; the tree narrows its list while it is edited
            const bool tree = TreeWanted(*e.Row);
            // One of the pair is hidden outright, and this is the switch for the whole class:
            // ShownTree looks at whether the tree is hidden, and the filling, ticking, testing and
            // SQL building follow its answer. Showing the tree later by hand would change the
            // source of the criterion's value.
            e.Tree->setVisible(tree);
            e.Value->setVisible(!tree);
            e.Tree->OrmelProperties().CheckGroups = true; // several ticked rows give one in-list
            e.Tree->installEventFilter(this);
            for (QWidget* inner : e.Tree->findChildren<QWidget*>())
                inner->installEventFilter(this); // the tree's line and button take the clicks and the focus
        }
    }
    DefFilterPanel->setVisible(false);
    NotCB->setText(U("Отрицание условия"));
    NotCB->setVisible(FDecl.WithNegation);
    SubObjEdit->addItems(FDecl.ChainItems);
    SubObjEdit->setVisible(!FDecl.ChainItems.isEmpty());
    ExtraCB->setVisible(FDecl.ExtraCheck != nullptr);
    if (FDecl.ExtraCheck) {
        // The check box takes the declared name in place of its own, so a search by object name
        // must use the name from the declaration.
        ExtraCB->setObjectName(QString::fromLatin1(FDecl.ExtraCheck));
        ExtraCB->setText(U(FDecl.ExtraCheckCaption));
    }
    TopLabel->setText(U("Выбрать первые"));
    TopEdit->setValidator(new QIntValidator(0, 1000000000, TopEdit));
    TopEdit->setMaximumWidth(80);
    AllTopBtn->setText(U("Все"));
    connect(AllTopBtn, &QPushButton::clicked, TopEdit, &QLineEdit::clear);

    const TClearMenu clear = AttachClearMenu(*ClearFilterBtn, *this, U(FDecl.ClearCaption), U(FDecl.FullClearCaption),
        [this](bool AFull) { ClearFilterEdits(AFull); });
    PopupMenu1 = clear.Menu;
    N1 = clear.Item;
    N2 = clear.FullItem;
    if (!FDecl.ClearMenu) {
        ClearFilterBtn->setMenu(nullptr);
        ClearFilterBtn->setPopupMode(QToolButton::DelayedPopup);
    }

    const TModeMenu ok = AttachModeMenu(
        *OkFilterBtn, *this, [this](TFilterType AMode) { OkFilter(AMode); }, [this] { UpdateModeItems(); });
    OkFilterMenu = ok.Menu;
    FilterItem = ok.Item;
    FilterAndItem = ok.AndItem;
    FilterOrItem = ok.OrItem;
    OkFilterBtn->setText(U("Выполнить"));
    OkFilterBtn->setToolTip(U("Выполнить фильтрацию (Enter)"));

    const TModeMenu build = AttachModeMenu(
        *BuildManualSQLBtn, *this, [this](TFilterType AMode) { BuildManualSQL(AMode); }, [this] { UpdateModeItems(); });
    BuildManualSQLMenu = build.Menu;
    BuildItem = build.Item;
    BuildAndItem = build.AndItem;
    BuildOrItem = build.OrItem;
    BuildManualSQLBtn->setText(U("Построить по \r\nпараметрам"));
    ParamFilterRB->setText(U("Строить запрос по параметрам фильтрации"));
    ManualFilterRB->setText(U("Строить запрос на основе условного SQL-выражения"));
    connect(ManualFilterRB, &QRadioButton::toggled, this, [this] { UpdateModeItems(); });

    // The callback passes true for IsSave, so saving goes through the same path as OK: the filter
    // is built, stored and applied in one go.
    const TSavedFilterButtons saved = AttachSavedFilterButtons(
        *this, [this](TFilterType AMode) { OkFilter(AMode, true); }, [this] { UpdateModeItems(); });
    SaveBtn = saved.SaveBtn;
    SaveFilterMenu = saved.SaveFilterMenu;
    SaveItem = saved.SaveItem;
    SaveAndItem = saved.SaveAndItem;
    SaveOrItem = saved.SaveOrItem;
    ActionSaveFilter = saved.ActionSaveFilter;
    SavedFilterBtn = saved.SavedFilterBtn;
    SavedPM = saved.SavedPM;
    if (auto* bar = qobject_cast<QBoxLayout*>(Panel1->layout())) {
        // Both buttons are inserted at the same place, so the second one pushes the first to the
        // right. With the clear button at 7, SavedFilterBtn goes to 7, then SaveBtn takes 7, and
        // the row reads SaveBtn, SavedFilterBtn, ClearFilterBtn.
        const int at = bar->indexOf(ClearFilterBtn);
        bar->insertWidget(at, SavedFilterBtn);
        bar->insertWidget(at, SaveBtn);
    }

    CancelFilterBtn->setText(U("Отменить"));
    CancelFilterBtn->setToolTip(U("Отменить (F10)"));
    connect(CancelFilterBtn, &QPushButton::clicked, this, &QDialog::reject);
    const TFilterShortcuts keys = AddFilterShortcuts(
        *this, [this] { ClearFilterEdits(false); }, [this] { reject(); });
    ActionClearFilter = keys.Clear;
    ActionCancel = keys.Cancel;
    RunFilterOnEnter(*this, *OkFilterBtn);

    // the free-SQL tab only for those who may send such a text (the server asks again)
    PageControl->setTabVisible(PageControl->indexOf(SQLTab), CanUseFilterSQL());
    UpdateModeItems();
    resize(760, 520);
}

// Answers without troubling the user: the rights are asked with messages turned off, and either of
// the two operations is enough. Without services the answer is no. OkFilter asks again when the
// text is about to be used, so the hidden tab is not the sole barrier.
bool TCriteriaFilterFrm::CanUseFilterSQL()
{
    if (!services::HasServices())
        return false;
    if (services::Services().UserGrandAdmin)
        return true;
    const services::TRightAsk quiet {.ShowMessage = false};
    return services::AdmUserCan({.AdmSpOper_ID = 41}, quiet) || services::AdmUserCan({.AdmSpOper_ID = 61}, quiet);
}

// Ties the window to a register item and loads what depends on it. It is meant to run before the
// first showing, because the clearing done there takes the preset and the defaults for this item.
bool TCriteriaFilterFrm::Init(int RM)
{
    // 0: no register-tree item (a journal opened on its own, a picker)
    const services::TReestrMenuItem* item = RM == 0 ? nullptr : forms::ReestrItemOfArg(RM);
    // The item is copied, and a default one replaces it when there is none, so a window that is
    // opened again does not keep the item of its previous opening.
    ReestrMenuItem = item ? *item : services::TReestrMenuItem();
    // An item with a query kind of its own keeps it; otherwise the declared kind fills in, for
    // example 10 for the payment-documents journal.
    if (ReestrMenuItem.SpQueryName_ID == 0)
        ReestrMenuItem.SpQueryName_ID = FDecl.QueryKind;
    LoadDefFilterList();
    FillSavedFilters();
    // Comes last so that the derived window's hook finds the item and the lists of presets and
    // saved filters in place.
    PrepareForReestr();
    return true;
}

// Also runs from OkFilter once a filter has been stored, so that a newly saved one appears in the
// menu without reopening the window.
void TCriteriaFilterFrm::FillSavedFilters()
{
    FillSavedFilterMenu(
        SavedFilterBtn, SavedPM, ReestrMenuItem.ID, [this](forms::TSavedFilterMenuItem* AItem) { SavedFilterItemClick(AItem); });
}

// Applies a saved filter as it was stored and closes the window. The editors are neither read nor
// changed, so BuildFilterProc plays no part here.
void TCriteriaFilterFrm::SavedFilterItemClick(forms::TSavedFilterMenuItem* AItem)
{
    if (!AItem)
        return;
    ApplySavedFilter(*AItem, ReestrMenuItem.SpQueryName_ID ? ReestrMenuItem.SpQueryName_ID : FDecl.QueryKind, FilterSQL,
        FilterStr, FinalWhereFilterSQL);
    accept();
}

void TCriteriaFilterFrm::PrepareAsPicker(bool AFullClear)
{
    if (AFullClear) {
        // The clear has to be done here and the flag dropped, or the first showing would run the
        // ordinary clear and bring the preset and the default conditions into the picker.
        ClearFilterEdits(true);
        FirstInit = false; // the first showing keeps the full clear
    }
    // a picker hands its condition to its caller; saving belongs to the register's own window
    SaveBtn->setVisible(false);
    SavedFilterBtn->setVisible(false);
    ActionSaveFilter->setEnabled(false);
    // OkFilter also checks that this button is enabled, so a picker builds from the criteria even
    // if the button were ticked.
    ManualFilterRB->setEnabled(false);
    ManualSQLMemo->setReadOnly(true);
}

void TCriteriaFilterFrm::LoadDefFilterList()
{
    LoadPresetCombo(ReestrMenuItem, SpDefFilterDataSet, *DefFilterEdit, *DefFilterPanel);
}

int TCriteriaFilterFrm::ChosenPresetID() const
{
    return ChosenPresetOf(*DefFilterEdit);
}

void TCriteriaFilterFrm::ChoosePreset(const Variant& AID)
{
    ChoosePresetIn(*DefFilterEdit, AID);
}

// Takes the text of the list's present query and keeps its filter part. While that part is not
// empty there is something to combine with, which is what the "and" and "or" items of the menus
// depend on.
void TCriteriaFilterFrm::SetListText(const QString& AText)
{
    PredFilterSQL = ExtractPreviousFilterParams(AText);
    UpdateModeItems();
}

services::IFilterWindow::TResult TCriteriaFilterFrm::FilterResult() const
{
    TResult r {FilterSQL, FilterStr, FinalWhereFilterSQL, TopEdit->text()};
    r.WhereFilterSQL = WhereFilterSQL;
    // The declared name decides whether the check box means closed records. With another name, or
    // with no check box, ShowClosed keeps the value that TResult gives it.
    if (FDecl.ExtraCheck && qstrcmp(FDecl.ExtraCheck, "ClosedCB") == 0)
        r.ShowClosed = ExtraCB->isChecked() ? 1 : 0;
    return r;
}

void TCriteriaFilterFrm::UpdateModeItems()
{
    const bool manual = ManualFilterRB && ManualFilterRB->isChecked();
    UpdateFilterModeItems(!PredFilterSQL.isEmpty(), manual, FilterAndItem, FilterOrItem, BuildAndItem, BuildOrItem);
    UpdateFilterModeItems(!PredFilterSQL.isEmpty(), manual, SaveAndItem, SaveOrItem, nullptr, nullptr);
}

// Brings the window back to its starting state. An ordinary clear picks the register's default
// preset and the window's defaults; a full clear leaves both out, so that nothing narrows the
// list. The order matters: reset first, then the preset, then the defaults, which depend on
// whether a preset was chosen.
void TCriteriaFilterFrm::ClearFilterEdits(bool AFullClear)
{
    Variant preset;
    // Without a register item there is no default preset to look up. A lookup that fails counts as
    // none, and the clearing goes on.
    if (!AFullClear && ReestrMenuItem.ID != 0) {
        try {
            LoadDefFilters(ReestrMenuItem, nullptr, preset);
        } catch (const std::exception&) {
            preset = Variant::Null();
        }
    }
    ResetFilterEditors(this);
    for (auto& [name, e] : FEditors) {
        // Number editors are set apart to the mark for an empty field, since 0 would count as a
        // given value and become a condition.
        if (auto* n = dynamic_cast<ui::TOrmelCurrencyEdit*>(e.Value))
            n->setValue(kNoNumber);
        if (e.Op && e.Row->Ops == TOps::PresenceLast)
            e.Op->setCurrentIndex(e.Op->count() - 1);
    }
    ChoosePreset(preset);
    TopEdit->clear();
    if (services::HasServices())
        services::InitTopRecordsCurrencyEdit(TopEdit);
    // The label and the button follow the number field, whose visibility the call above may have
    // settled. isHidden is asked and not isVisible, because the first clear runs before the window
    // is on the screen, when isVisible is false for all its widgets.
    TopLabel->setVisible(!TopEdit->isHidden());
    AllTopBtn->setVisible(!TopEdit->isHidden());
    ManualSQLMemo->clear();
    ParamFilterRB->setChecked(true);
    if (PageControl->count() > 0)
        PageControl->setCurrentIndex(0);
    // A chosen preset already narrows the list, so the defaults would come on top of it and are
    // left out, unless the declaration wants them in any case. In the payment journal a default
    // preset thus replaces the conditions on state 1 and on a remaining sum.
    if (!AFullClear && (FDecl.ClearDefaultsAlways || ChosenPresetID() == 0)) {
        try {
            SetClearDefaults();
        } catch (const std::exception&) {
            // the defaults are a help, the window works without them
        }
    }
    // The window's own widgets are cleared on both kinds of clear, after the defaults; the flag
    // lets the hook tell the two apart.
    ClearOwn(AFullClear);
}

// Tells whether the conditions are put to the whole chain of objects and not to the row itself.
// The first item of the list, index 0, means the plain row, so a choice counts from index 1; a
// check box declared as a chain switch has the same effect.
bool TCriteriaFilterFrm::ChainMode() const
{
    return (!FDecl.ChainItems.isEmpty() && SubObjEdit->currentIndex() > 0) || (FDecl.ExtraCheckIsChain && ExtraCB->isChecked());
}

void TCriteriaFilterFrm::showEvent(QShowEvent* AEvent)
{
    // The first clear waits for the showing because it needs the register item from Init, and
    // because the hooks of a derived class cannot be reached from the base constructor.
    if (FirstInit) {
        ClearFilterEdits(false);
        FirstInit = false;
    }
    LoadQuickFilterSettings();
    UpdateModeItems();
    ui::TOrmelForm::showEvent(AEvent);
}

void TCriteriaFilterFrm::closeEvent(QCloseEvent* AEvent)
{
    SaveQuickFilterSettings();
    ui::TOrmelForm::closeEvent(AEvent);
}

// Accepting and rejecting both end here, so the ticked groups and the history are saved when the
// user cancels too.
void TCriteriaFilterFrm::done(int AResult)
{
    SaveQuickFilterSettings(); // a modal window closes through here
    ui::TOrmelForm::done(AResult);
}

// A key that has no check box counts as not ticked, so a window may ask for groups that it did not
// declare.
bool TCriteriaFilterFrm::QuickGroupChecked(const QString& AKey) const
{
    auto it = QuickGroupCBs.find(AKey);
    return it != QuickGroupCBs.end() && it->second->isChecked();
}

void TCriteriaFilterFrm::MarkQuickFilterGroups()
{
    if (!QuickFilterEdit)
        return;
    // The red warns that the typed text will not be looked for in that group. With an empty search
    // nothing is red, whatever is ticked.
    const bool text = !QuickFilterEdit->currentText().trimmed().isEmpty();
    for (auto& [key, cb] : QuickGroupCBs) {
        QPalette p = cb->palette();
        p.setColor(QPalette::WindowText, text && !cb->isChecked() ? QColor(Qt::red) : palette().color(QPalette::WindowText));
        cb->setPalette(p);
    }
}

void TCriteriaFilterFrm::LoadQuickFilterSettings()
{
    if (!FDecl.QuickSection || !QuickFilterEdit)
        return;
    const QString stem = QString::fromLatin1(FDecl.QuickSection);
    try {
        const QString file = GlobalInfo().Files.OrmelIni;
        if (!file.isEmpty()) {
            QSettings ini(file, QSettings::IniFormat);
            // A group without a saved value counts as ticked, and so does any value other than
            // FALSE. The slash in the key makes "QuickFilterGroups", led by the window's stem, a
            // section of the ini file.
            for (auto& [key, cb] : QuickGroupCBs)
                cb->setChecked(
                    ini.value(stem + QStringLiteral("QuickFilterGroups/") + key, QStringLiteral("TRUE")).toString().toUpper()
                    != QLatin1String("FALSE"));
        }
        QuickHistory = LoadQuickSearchHistory(stem + QStringLiteral("QuickFilterSearchList"));
        // Refilling the combo wipes its edit line, and the first item added to an empty combo
        // becomes the current one. The typed text is therefore kept aside, the selection dropped,
        // and the text put back; otherwise the latest search would look as if it had just been
        // entered.
        const QString typed = QuickFilterEdit->currentText();
        QuickFilterEdit->clear();
        QuickFilterEdit->addItems(QuickHistory);
        QuickFilterEdit->setCurrentIndex(-1);
        QuickFilterEdit->setEditText(typed);
    } catch (const std::exception&) {
        // settings that cannot be read leave the search as it is
    }
}

void TCriteriaFilterFrm::SaveQuickFilterSettings()
{
    if (!FDecl.QuickSection || !QuickFilterEdit)
        return;
    const QString stem = QString::fromLatin1(FDecl.QuickSection);
    try {
        const QString file = GlobalInfo().Files.OrmelIni;
        if (file.isEmpty())
            return;
        {
            // QSettings writes its changes out when it is destroyed at the end of this block,
            // before the history is saved into the same file through another object.
            QSettings ini(file, QSettings::IniFormat);
            for (auto& [key, cb] : QuickGroupCBs)
                ini.setValue(stem + QStringLiteral("QuickFilterGroups/") + key,
                    cb->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        }
        SaveQuickSearchHistory(stem + QStringLiteral("QuickFilterSearchList"), QuickHistory);
    } catch (const std::exception&) {
        // the history is a help; a file that cannot be written loses it
    }
}

// Returns null for an unknown key and for a criterion without an operator combo, so callers must
// allow for both.
ui::TOrmelComboBox* TCriteriaFilterFrm::Op(const QString& AName) const
{
    auto it = FEditors.find(AName);
    return it == FEditors.end() ? nullptr : it->second.Op;
}

QWidget* TCriteriaFilterFrm::Editor(const QString& AName) const
{
    auto it = FEditors.find(AName);
    return it == FEditors.end() ? nullptr : it->second.Value;
}

const TCriterionDecl* TCriteriaFilterFrm::Criterion(const QString& AName) const
{
    auto it = FEditors.find(AName);
    return it == FEditors.end() ? nullptr : it->second.Row;
}

QWidget* TCriteriaFilterFrm::Tab(const QString& AName) const
{
    auto it = FTabs.find(AName);
    return it == FTabs.end() ? nullptr : it->second;
}

namespace {

// Looks through nested layouts, because a row's cell may be a widget, a panel holding the widget
// further down, or a layout of several widgets. An empty cell gives a null item, which counts as
// not holding it.
bool LayoutItemHolds(QLayoutItem* AItem, const QWidget* AWidget)
{
    if (!AItem)
        return false;
    if (QWidget* w = AItem->widget())
        return w == AWidget || w->isAncestorOf(AWidget);
    if (QLayout* l = AItem->layout())
        for (int i = 0; i < l->count(); ++i)
            if (LayoutItemHolds(l->itemAt(i), AWidget))
                return true;
    return false;
}

} // namespace

// When the page's content lies inside a scroll area, the layout that takes new rows is the inner
// one, and adding to the page's own would place them beside the scroll area. Null comes back when
// the page has no box layout.
QBoxLayout* TCriteriaFilterFrm::PageBody(QWidget* APage)
{
    if (!APage)
        return nullptr;
    if (auto* scroll = APage->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly); scroll && scroll->widget())
        if (auto* body = qobject_cast<QBoxLayout*>(scroll->widget()->layout()))
            return body;
    return qobject_cast<QBoxLayout*>(APage->layout());
}

void TCriteriaFilterFrm::SetRowVisible(const QString& AName, bool AVisible)
{
    // The operator combo is looked for first and the editor serves rows without one; either is
    // enough to find the row.
    QWidget* w = Op(AName) ? static_cast<QWidget*>(Op(AName)) : Editor(AName);
    if (!w)
        return;
    for (QFormLayout* f : findChildren<QFormLayout*>())
        for (int i = 0; i < f->rowCount(); ++i)
            if (LayoutItemHolds(f->itemAt(i, QFormLayout::FieldRole), w)) {
                // Acts on the whole row of the form, label included. Hiding the editors one by one
                // would leave the caption standing. The values stay in place, so a hidden row that
                // holds one still takes part in the condition unless RowTakesPart refuses it.
                f->setRowVisible(i, AVisible);
                return;
            }
}

// Finds the label through the layout, since the labels are not kept in FEditors. It gives null
// when the criterion is unknown or its row has no QLabel.
QLabel* TCriteriaFilterFrm::RowLabel(const QString& AName) const
{
    QWidget* w = Op(AName) ? static_cast<QWidget*>(Op(AName)) : Editor(AName);
    if (!w)
        return nullptr;
    for (QFormLayout* f : findChildren<QFormLayout*>())
        for (int i = 0; i < f->rowCount(); ++i)
            if (LayoutItemHolds(f->itemAt(i, QFormLayout::FieldRole), w)) {
                QLayoutItem* label = f->itemAt(i, QFormLayout::LabelRole);
                return label ? qobject_cast<QLabel*>(label->widget()) : nullptr;
            }
    return nullptr;
}

// Makes captions clickable: the event filter runs the action when the left button is released over
// the label. Names without a label are passed over.
void TCriteriaFilterFrm::SetLabelsAction(std::initializer_list<const char*> ANames, QAction* AAction)
{
    if (!AAction)
        return;
    for (const char* name : ANames)
        if (QLabel* label = RowLabel(QString::fromLatin1(name))) {
            FLabelActions[label] = AAction;
            label->installEventFilter(this);
        }
}

QToolButton* AddChooseButtonBeside(
    QWidget& AOwner, QWidget* AEditor, const QString& AActionName, const QString& AHint, std::function<void()> AChoose)
{
    // Callers may pass the result of Editor straight in: a criterion without an editor gets no
    // button, and the returned null says so.
    if (!AEditor || !AEditor->parentWidget())
        return nullptr;
    auto* action = new QAction(U("..."), &AOwner);
    action->setIconText(action->text()); // the button shows the dots, which an icon text would drop
    action->setObjectName(AActionName);
    action->setToolTip(AHint);
    // The owner is the context of the connection, so the action stops calling when the owner is
    // gone. Errors are shown here because an exception must not leave a Qt slot.
    QObject::connect(action, &QAction::triggered, &AOwner, [AChoose = std::move(AChoose)] {
        try {
            AChoose();
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
    });
    QWidget* w = AEditor;
    auto* button = new QToolButton(w->parentWidget());
    button->setDefaultAction(action);
    button->setObjectName(AActionName + QStringLiteral("Btn"));
    // beside the editor in its row, whatever layout the row is
    for (QBoxLayout* l : w->parentWidget()->findChildren<QBoxLayout*>())
        if (const int i = l->indexOf(w); i >= 0) {
            l->insertWidget(i + 1, button);
            return button;
        }
    if (auto* l = qobject_cast<QBoxLayout*>(w->parentWidget()->layout()); l && l->indexOf(w) >= 0) {
        l->insertWidget(l->indexOf(w) + 1, button);
        return button;
    }
    for (QFormLayout* f : AOwner.findChildren<QFormLayout*>())
        for (int i = 0; i < f->rowCount(); ++i)
            if (f->itemAt(i, QFormLayout::FieldRole) && f->itemAt(i, QFormLayout::FieldRole)->widget() == w) {
                // A form's field cell takes a single widget, so editor and button go into a holder
                // that occupies the cell. The editor has to leave the form layout first, or the
                // cell would still be taken when the holder is set.
                auto* holder = new QWidget(w->parentWidget());
                auto* h = new QHBoxLayout(holder);
                h->setContentsMargins(0, 0, 0, 0);
                f->removeWidget(w);
                h->addWidget(w, 1);
                h->addWidget(button);
                f->setWidget(i, QFormLayout::FieldRole, holder);
                return button;
            }
    return button;
}

QToolButton* TCriteriaFilterFrm::AddChooseButton(
    const QString& AName, const char* AActionName, const QString& AHint, std::function<void()> AChoose)
{
    return AddChooseButtonBeside(*this, Editor(AName), QString::fromLatin1(AActionName), AHint, std::move(AChoose));
}

// Takes the chosen subject's name as text and not its ID, as it is meant for criteria that compare
// names. The field stays as it was when the list is closed without a choice.
void TCriteriaFilterFrm::ChooseSubjectName(const QString& AName)
{
    services::SprChoice().Choose = false;
    const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("sUrFiz"));
    if (!services::ShowUrFizSpis(item, 0, true, QString(), QString()) || !services::SprChoice().Choose)
        return;
    SetText(AName, services::SprChoice().Name.AsString());
}

// Shows the book behind a criterion and ticks the chosen row. The criterion's own book is passed
// if it declares one, otherwise null. Choose is reset first so that an earlier choice is not taken
// for this one.
void TCriteriaFilterFrm::ChooseFromBook(const QString& AName, const QString& ABook, const QString& ACaption)
{
    services::SprChoice().Choose = false;
    const TCriterionDecl* row = Criterion(AName);
    db::TDataSet* book = row && row->Book ? &services::Services().RefBook(QString::fromLatin1(row->Book)) : nullptr;
    if (!services::ShowSpr(book, ABook, ACaption, true, this, nullptr) || !services::SprChoice().Choose)
        return;
    CheckIDs(AName, {int(services::SprChoice().ID)});
}

// An operator that the combo does not offer selects its first item without a word. For a list of
// numbers "<>" gives index 1, while "Содержит" is not found and gives "=".
void TCriteriaFilterFrm::SetOp(const QString& AName, const QString& AOperator)
{
    if (ui::TOrmelComboBox* c = Op(AName)) {
        const int i = c->findText(AOperator);
        c->setCurrentIndex(i < 0 ? 0 : i);
    }
}

QString TCriteriaFilterFrm::OpText(const QString& AName) const
{
    const ui::TOrmelComboBox* c = Op(AName);
    return c ? c->currentText() : QStringLiteral("=");
}

// Works for lines, memos and plain combos; other editors ignore it. A combo shows its first item
// when the text is not among its own.
void TCriteriaFilterFrm::SetText(const QString& AName, const QString& AText)
{
    QWidget* w = Editor(AName);
    if (auto* l = dynamic_cast<QLineEdit*>(w))
        l->setText(AText);
    else if (auto* m = dynamic_cast<ui::TOrmelMemo*>(w))
        m->setPlainText(AText);
    else if (auto* c = dynamic_cast<ui::TOrmelComboBox*>(w))
        c->setCurrentIndex(std::max(0, c->findText(AText)));
}

void TCriteriaFilterFrm::SetNumber(const QString& AName, double AValue)
{
    if (auto* n = dynamic_cast<ui::TOrmelCurrencyEdit*>(Editor(AName)))
        n->setValue(AValue);
}

// An invalid date empties the field, because the minimum date is the mark for no date.
void TCriteriaFilterFrm::SetDate(const QString& AName, const QDate& ADate)
{
    if (auto* d = dynamic_cast<ui::TOrmelDateEdit*>(Editor(AName)))
        d->setDate(ADate.isValid() ? ADate : d->minimumDate());
}

TDateTime TCriteriaFilterFrm::DateOf(const QString& AName) const
{
    const auto* d = dynamic_cast<const ui::TOrmelDateEdit*>(Editor(AName));
    return !d || d->date() <= d->minimumDate() ? TDateTime() : TDateTime::FromQDate(d->date());
}

// Tells whether the user has given a value, by the rule of each editor: text other than spaces, a
// number above the mark for empty (so 0 counts), a date after the minimum. A plain combo gets
// false, as its selection alone does not show that a value was given.
bool TCriteriaFilterFrm::HasValue(const QString& AName) const
{
    const QWidget* w = Editor(AName);
    if (const auto* l = dynamic_cast<const QLineEdit*>(w))
        return !l->text().trimmed().isEmpty();
    if (const auto* m = dynamic_cast<const ui::TOrmelMemo*>(w))
        return !m->toPlainText().trimmed().isEmpty();
    if (const auto* n = dynamic_cast<const ui::TOrmelCurrencyEdit*>(w))
        return n->value() > kNoNumber;
    if (const auto* d = dynamic_cast<const ui::TOrmelDateEdit*>(w))
        return d->date() > d->minimumDate();
    // The tree is asked before the check list, because the hidden check list is still the
    // criterion's Value and would report nothing ticked.
    if (ui::TOrmelDBTreeListCombo* tree = ShownTree(AName))
        return tree->OrmelProperties().CheckedCount() > 0 || !tree->OrmelProperties().KeyValue().IsEmptyOrNull();
    if (const auto* cc = dynamic_cast<const ui::TOrmelCheckComboBox*>(w))
        return !cc->CheckedItems().isEmpty();
    return false;
}

// Gives the tree only while it stands in the row. isHidden speaks of the widget's own setting, so
// the answer is right even before the window is shown.
ui::TOrmelDBTreeListCombo* TCriteriaFilterFrm::ShownTree(const QString& AName) const
{
    auto it = FEditors.find(AName);
    return it == FEditors.end() || !it->second.Tree || it->second.Tree->isHidden() ? nullptr : it->second.Tree;
}

// Fills a criterion's list on first use, so opening the window does not load books that nobody
// looks at. It may be called again at any time: a filled list returns early. A book that fails to
// open leaves the list empty, and the next entry tries again.
void TCriteriaFilterFrm::FillList(const QString& AName)
{
    auto it = FEditors.find(AName);
    if (it == FEditors.end() || !it->second.Row->Book)
        return;
    if (ui::TOrmelDBTreeListCombo* tree = ShownTree(AName)) {
        if (tree->property("listed").toBool() || !services::HasServices())
            return;
        try {
            db::TDataSet& list = services::Services().RefBook(QString::fromLatin1(it->second.Row->Book));
            if (!list.Active())
                list.Open();
            tree->OrmelProperties().SetListSource(
                &list, QStringLiteral("ID"), QStringLiteral("Parent_ID"), QStringLiteral("Name"));
            // Set after the source is attached, so a failed attempt is not taken for a finished
            // one.
            tree->setProperty("listed", true);
        } catch (const std::exception&) {
            // a book that cannot be read leaves the tree empty
        }
        return;
    }
    auto* combo = dynamic_cast<ui::TOrmelCheckComboBox*>(it->second.Value);
    if (!combo || !services::HasServices())
        return;
    // a list of the register item's own rows is built again when the window serves another item
    const bool perItem = ListPerItem(AName);
    // Rows in the list mean that it is filled. A list that depends on the register item is kept
    // only for the item it was built for: built for 7 and asked for under 9, it is emptied and
    // built anew.
    if (combo->count() > 0) {
        if (!perItem || combo->property("builtFor").toInt() == ReestrMenuItem.ID)
            return;
        combo->clear();
    }
    if (perItem)
        combo->setProperty("builtFor", ReestrMenuItem.ID);
    try {
        const QString book = QString::fromLatin1(it->second.Row->Book);
        if (book == QLatin1String(kMassOperJournal)) {
            // the journal of the runs, read again: a run made since the program started is offered too
            db::TDataSet& runs = services::Services().DataSets().ClientDataSet(book);
            if (runs.Active())
                runs.Close();
            runs.Open();
            FillCheckComboBox(combo, runs);
            return;
        }
        // The book's name decides where its rows come from: the state lists end in "MemDS", the
        // users have a client data set, and the rest are reference books.
        db::TDataSet& list = book.endsWith(QLatin1String("MemDS")) ? services::SpStateMemDS(book)
            : book == QLatin1String(kUsersList)                    ? services::Services().DataSets().ClientDataSet(book)
                                                                   : services::Services().RefBook(book);
        // The declared filter has the form "Field=value,value": "Kind=1,3" lets through the rows
        // whose Kind reads 1 or 3. A row without that field is left out, while an empty
        // declaration sets no limit.
        const QString only = it->second.Row->BookFilter ? QString::fromLatin1(it->second.Row->BookFilter) : QString();
        const QString onlyField = only.section(QLatin1Char('='), 0, 0);
        const QStringList onlyValues = only.section(QLatin1Char('='), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        const auto fill = [&] {
            FillCheckComboBox(combo, list, [&](db::TDataSet& ARow) {
                // The window's own rule comes first, and a row has to pass both it and the
                // declared filter.
                if (!BookRowOffered(AName, ARow))
                    return false;
                if (onlyField.isEmpty())
                    return true;
                const db::TField* f = ARow.FindField(onlyField);
                return f && onlyValues.contains(f->AsString().trimmed());
            });
        };
        // a book's rows as the window's register may use them (types, levels, deleted rows); the
        // in-memory state lists are the window's own
        if (book.endsWith(QLatin1String("MemDS")))
            fill();
        else
            WithLookupFilter(list, {.Item = &ReestrMenuItem, .Ur = ListLevel(AName)}, fill);
    } catch (const std::exception&) {
        // a book that cannot be read leaves its criterion without items
    }
}

void TCriteriaFilterFrm::CheckIDs(const QString& AName, const std::vector<int>& AIDs)
{
    // The rows must be there before one can be ticked, so the list is filled even if the user has
    // never entered it.
    FillList(AName);
    if (ui::TOrmelDBTreeListCombo* tree = ShownTree(AName)) {
        // the tree takes the chosen row as its key
        tree->ClearValue();
        // Only the first ID is used here: given 3 and 5, the tree takes 3. The value is cleared
        // beforehand, so an empty set of IDs leaves the tree without a value.
        if (!AIDs.empty())
            tree->OrmelProperties().SetKeyValue(Variant(int32_t(AIDs.front())));
        return;
    }
    auto* combo = dynamic_cast<ui::TOrmelCheckComboBox*>(Editor(AName));
    if (!combo)
        return;
    SetCheckComboStates(combo, AIDs);
}

// Serves the labels with actions, the check lists, the trees and the code memos. Apart from a
// click on such a label, events are passed on, so the editors behave as usual. An event filter
// runs before the widget itself, which is why a list is filled by the time the press opens it.
bool TCriteriaFilterFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton)
        if (const auto it = FLabelActions.find(AObject); it != FLabelActions.end()) {
            it->second->trigger();
            return true;
        }
    if (AEvent->type() == QEvent::FocusIn || AEvent->type() == QEvent::MouseButtonPress)
        if (auto* cc = dynamic_cast<ui::TOrmelCheckComboBox*>(AObject))
            FillList(cc->property("criterion").toString());
    auto* tree = dynamic_cast<ui::TOrmelDBTreeListCombo*>(AObject);
    // Focus and clicks often land on the tree's inner line or button, so the parent of the object
    // is tried as well. The "criterion" property then confirms that it is a tree of this window.
    if (!tree && AObject->isWidgetType())
        tree = dynamic_cast<ui::TOrmelDBTreeListCombo*>(static_cast<QWidget*>(AObject)->parentWidget());
    if (tree && tree->property("criterion").isValid()) {
        // the tree offers the rows of the window's register while it is edited, the whole book once left
        try {
            if (AEvent->type() == QEvent::FocusIn || AEvent->type() == QEvent::MouseButtonPress) {
                FillList(tree->property("criterion").toString());
                // a tree with rows of its own kind (the sub-registers of the chosen registers) is narrowed by its
                // window alone; the others as the register may use them
                if (const QString own = TreeListFilter(tree->property("criterion").toString()); !own.isEmpty())
                    SetListFilter(
                        ListOf(tree), QLatin1Char('(') + own + QStringLiteral(") And ((IsDel is Null) Or (IsDel<>'Y'))"));
                else
                    SetTreeListComboFilter(tree, {.Item = &ReestrMenuItem});
            } else if (AEvent->type() == QEvent::FocusOut && !tree->DroppedDown()) {
                ClearTreeListComboFilterSafe(tree);
            }
        } catch (const std::exception&) {
            // a list that cannot be narrowed is offered whole
        }
    }
    if (AEvent->type() == QEvent::FocusOut)
        if (auto* m = dynamic_cast<ui::TOrmelMemo*>(AObject)) {
            // The memo and its operator combo are brought into line as soon as the memo is left;
            // BuildRow does it again in case the focus never moved.
            const QString stem = m->property("criterion").toString();
            SyncKodMemo(m, Op(stem));
        }
    return ui::TOrmelForm::eventFilter(AObject, AEvent);
}

// Joins a ready condition to the others. Blank text adds nothing, and "And" is written only when
// there is something before it: "A=1" with "B=2" gives "A=1 And", a line break and "B=2", while an
// empty start gives no leading "And".
void TCriteriaFilterFrm::AppendDirect(QString& AWhere, const QString& AText)
{
    if (AText.trimmed().isEmpty())
        return;
    if (!AWhere.trimmed().isEmpty())
        AWhere += QStringLiteral(" And ");
    AWhere += CRLF + AText;
}

QString TCriteriaFilterFrm::PhraseCaption(const TCriterionDecl& ARow) const
{
    return U(ARow.Caption);
}

// Turns one criterion into SQL and a phrase by handing its editor to the helper for its kind. The
// column, the operator and the caption are settled first, so a derived window can change the
// column or the caption without repeating the choice of helper.
void TCriteriaFilterFrm::BuildRow(const TCriterionDecl& ARow, TBuildState& AState)
{
    // An empty column marks a row that the window reads by itself; Term rows are let through
    // without one. Column and Part must be empty strings and not null, as both are dereferenced
    // here.
    if (!*ARow.Column && ARow.Ops != TOps::Term)
        return; // read by the window's own rules
    const QString name = CriterionNames(ARow.Name).Key;
    const TEditors& e = FEditors.at(name);
    // Conditions with a part name are gathered apart for the subquery of that name, the others go
    // into the main text. In the payment journal the file name goes to Parts["oper"], the
    // document's number to Main.
    QString& into = *ARow.Part ? AState.Parts[QString::fromLatin1(ARow.Part)] : AState.Main;
    const QString op = e.Op ? e.Op->currentText() : QStringLiteral("=");
    const QString column = ColumnFor(ARow, op);
    const QString caption = PhraseCaption(ARow);
    switch (ARow.Kind) {
    case TEditKind::Line:
        // a cadastral list is of texts: its items quoted
        AddTextCondition(
            column, caption, op, static_cast<QLineEdit*>(e.Value), into, AState.FilterStr, ARow.Cadastral, ARow.Cadastral);
        break;
    case TEditKind::Codes:
        // Bringing memo and combo into line may change the operator, so the combo is read again
        // below and the earlier op is not used.
        SyncKodMemo(static_cast<ui::TOrmelMemo*>(e.Value), e.Op);
        AddTextCondition(
            column, caption, e.Op ? e.Op->currentText() : op, static_cast<ui::TOrmelMemo*>(e.Value), into, AState.FilterStr);
        break;
    case TEditKind::TextList:
        SyncKodMemo(static_cast<ui::TOrmelMemo*>(e.Value), e.Op);
        AddTextCondition(
            column, caption, op, static_cast<ui::TOrmelMemo*>(e.Value), into, AState.FilterStr, ARow.Cadastral, ARow.Cadastral);
        break;
    case TEditKind::Number:
        AddCurrencyCondition(column, caption, op, static_cast<ui::TOrmelCurrencyEdit*>(e.Value), into, AState.FilterStr);
        break;
    case TEditKind::Date:
        AddDateCondition(column, caption, op, DateOf(name), into, AState.FilterStr, QString::fromLatin1(ARow.DateDefault));
        break;
    case TEditKind::CheckList:
        // Check list and tree yield their values in different ways, so the one standing in the row
        // decides the helper and may bring its own caption.
        if (ui::TOrmelDBTreeListCombo* tree = ShownTree(name))
            AddTreeListComboCondition(column, ARow.TreeCaption ? U(ARow.TreeCaption) : caption, op, tree, into, AState.FilterStr);
        else
            AddCheckComboCondition(column, caption, op, static_cast<ui::TOrmelCheckComboBox*>(e.Value), into, AState.FilterStr);
        break;
    case TEditKind::Combo:
        AddComboCondition(column, caption, op, static_cast<ui::TOrmelComboBox*>(e.Value), into, AState.FilterStr);
        break;
    case TEditKind::OperatorOnly:
        // The blank item of these combos means that no condition is wanted.
        if ((ARow.Ops == TOps::Filled || ARow.Ops == TOps::Term) && !op.isEmpty())
            AddNoValueCondition(column, caption, op, into, AState.FilterStr);
        break; // presence and yes/no rows are read by their subquery or the window's rules
    // Such a date makes no condition of its own; a subquery that names the row in OnDateRow reads
    // it.
    case TEditKind::OnDate: break;
    }
}

// Composes the whole filter from the editors and leaves it in FilterSQL, FilterStr, WhereFilterSQL
// and FinalWhereFilterSQL. False means that the window must stay open: a code list is wrong, a
// hook has aborted, or a quick search has no group. The steps build on each other, so a hook sees
// just what was added before it.
bool TCriteriaFilterFrm::BuildFilterProc(TFilterType FilterType)
{
    // The code lists are checked before the results are cleared, so a typing error leaves the
    // earlier results as they were. The memo at fault is brought to view with its text selected.
    for (auto& [name, e] : FEditors)
        if (e.Row->Kind == TEditKind::Codes) {
            auto* memo = static_cast<ui::TOrmelMemo*>(e.Value);
            SyncKodMemo(memo, e.Op);
            if (!CheckKodText(memo->toPlainText(), e.Op ? e.Op->currentText() : QString())) {
                // The memo sits several panels deep, so its parents are climbed until one of them
                // is a page of the tab control.
                for (QWidget* p = memo->parentWidget(); p; p = p->parentWidget())
                    if (PageControl->indexOf(p) >= 0)
                        PageControl->setCurrentWidget(p);
                memo->setFocus();
                memo->selectAll();
                return false;
            }
        }
    FilterStr.clear();
    FilterSQL.clear();
    FinalWhereFilterSQL.clear();
    WhereFilterSQL.clear();
    TBuildState s;
    s.Mode = FilterType;
    // The chosen preset opens the condition and the user's criteria are added to it, so they
    // narrow the preset and do not replace it.
    s.Main = GetPresetFilterSQL(SpDefFilterDataSet, ChosenPresetID());
    for (const TTabDecl& tab : FDecl.Tabs)
        for (const TCriterionDecl& r : tab.Rows)
            if (RowTakesPart(r))
                BuildRow(r, s);
    BuildOwnConditions(s);
    if (s.Aborted)
        return false;
    // The main text may end in a dangling "And", which has to go before the subqueries are joined
    // on.
    if (!s.Main.trimmed().isEmpty())
        s.Where = services::CutTrailingAnd(s.Main);
    for (const TExistsDecl& q : FDecl.Subqueries) {
        // A part that no row has written to is created here as an empty string. The subquery still
        // has to be looked at, because its presence row alone can ask for one.
        QString part = s.Parts[QString::fromLatin1(q.Part)];
        QString presence = q.PresenceRow ? OpText(QString::fromLatin1(q.PresenceRow)) : QString();
        // The prefix goes in only when there is a condition to lead, so it does not make a filter
        // by itself.
        if (q.Prefix && !part.trimmed().isEmpty())
            part = QString::fromUtf8(q.Prefix) + part;
        TDateTime onDate = q.OnDateRow ? DateOf(QString::fromLatin1(q.OnDateRow)) : TDateTime();
        SubqueryOptions(q, presence, onDate);
        AddExistsCondition(part, QString::fromUtf8(q.Table), s.Where, s.FilterStr, U(q.Caption), presence, onDate,
            QString::fromLatin1(q.MainKey), q.DateAlias ? QString::fromLatin1(q.DateAlias) : QString(), QString(),
            QString::fromLatin1(q.LinkField), q.LinkField2 ? QString::fromLatin1(q.LinkField2) : QString(),
            q.Alias ? QString::fromLatin1(q.Alias) : QString());
    }
    BuildAfterSubqueries(s);
    if (s.Aborted)
        return false;
    if (QuickFilterEdit && !QuickFilterEdit->currentText().trimmed().isEmpty()) {
        const QString text = QuickFilterEdit->currentText().trimmed();
        bool any = false;
        for (auto& [key, cb] : QuickGroupCBs)
            any = any || cb->isChecked();
        // With text but no ticked group there would be nothing to search in, so the user is told,
        // and the text is not added to the history.
        if (!any) {
            services::ShowError(U("Укажите группу(группы) быстрого поиска!"));
            return false;
        }
        AppendDirect(s.Where, QuickFilterSQL(text));
        RememberQuickSearch(QuickHistory, text);
    }
    FilterStr = s.FilterStr;
    try {
        // The register item's own query kind goes before the declared one, as in Init; the
        // declared kind serves a window on which Init was never called.
        FilterSQL
            = services::GetSysQuery(ReestrMenuItem.SpQueryName_ID ? ReestrMenuItem.SpQueryName_ID : FDecl.QueryKind).EtalonSQL;
    } catch (const std::exception&) {
        FilterSQL.clear(); // a picker without the register's query hands back its condition only
    }
    FinishWhere(s);
    // Read from the state after FinishWhere, since that hook may still add to both the condition
    // and the phrase; the copy of the phrase taken above would miss it.
    QString where = s.Where;
    FilterStr = s.FilterStr;
    if (!where.trimmed().isEmpty()) {
        // In chain mode the conditions are resolved for "All", as they have to speak of AllM, the
        // alias of the subquery built below, and not of the main row M.
        const bool chain = ChainMode();
        where = ResolveFilterPlaceholders(where, chain ? QStringLiteral("All") : QString());
        // The negation wraps the user's whole condition. The window's prefix is put in front
        // afterwards, so it is not turned round with it.
        if (NotCB->isChecked()) {
            where = QStringLiteral("NOT (") + where + CRLF + QLatin1Char(')');
            FilterStr = U("(отрицание) ") + FilterStr;
        }
        where = WherePrefix() + where;
        // Asks whether some object of the same chain meets the conditions, the link being equal
        // Main_ID. The third item of the list, index 2, also requires a Parent_ID and so leaves
        // out objects without a parent. The prefix is already in the text, so it stands inside the
        // Exists.
        if (chain && FDecl.ChainTable) {
            const QString t = QString::fromLatin1(FDecl.ChainTable);
            where = QStringLiteral("Exists(Select AllM.ID From ") + t + QStringLiteral(" AllM") + CRLF
                + QStringLiteral("Where AllM.Main_ID=M.Main_ID /*все подобъекты*/ And") + CRLF
                + (SubObjEdit->currentIndex() == 2 ? QStringLiteral("Not AllM.Parent_ID Is Null And") + CRLF : QString()) + where
                + QLatin1Char(')');
        }
    }
    // Runs for an empty condition too, so a window can add one of its own even when the user has
    // chosen nothing.
    FinishComposedWhere(where);
    // Keeps this window's condition by itself before the merge with the previous filter, for
    // callers that want it without the rest.
    WhereFilterSQL = where;
    QString sql = FilterSQL;
    MergeFilterSQL(FilterType, PredFilterSQL, WhereFilterSQL, sql, FilterStr, FinalWhereFilterSQL);
    FilterSQL = sql;
    return true;
}

// Puts the built query into the memo as a starting point for editing by hand. When the build
// fails, the text already there is left alone.
void TCriteriaFilterFrm::BuildManualSQL(TFilterType FilterType)
{
    if (BuildFilterProc(FilterType))
        ManualSQLMemo->setPlainText(FilterSQL);
}

// Finishes the window: takes the manual text or builds from the criteria, stores the result and
// closes. A failed build or a refused storing returns early, and the window stays open with the
// user's entries.
void TCriteriaFilterFrm::OkFilter(TFilterType FilterType, bool IsSave)
{
    if (OkFilterBtn->isEnabled())
        OkFilterBtn->setFocus(); // an editor being edited gives up its value
    FinalWhereFilterSQL.clear();
    FilterSQL.clear();
    FilterStr.clear();
    // Manual text needs three things: the option chosen, the option enabled, which a picker turns
    // off, and the right to send free SQL. If one is missing, the filter is built from the
    // criteria.
    if (ManualFilterRB->isChecked() && ManualFilterRB->isEnabled() && CanUseFilterSQL()) {
        FilterSQL = ManualSQLMemo->toPlainText();
        FilterStr = U("Ручной фильтр");
        FinalWhereFilterSQL = services::ExtractFilterParams(FilterSQL);
    } else if (!BuildFilterProc(FilterType)) {
        return;
    }
    const bool manual = ManualFilterRB->isChecked() && ManualFilterRB->isEnabled() && CanUseFilterSQL();
    if (!StoreAppliedFilter(ReestrMenuItem, FilterSQL, FilterStr, FinalWhereFilterSQL, manual, ManualSQLMemo->toPlainText(),
            IsSave, [this] { FillSavedFilters(); }))
        return;
    accept();
}

// Strips the "$M." placeholder in either letter case, for a query where the main table has no
// alias. Text inside quotes is left alone: $M.UIN='$M.1' becomes UIN='$M.1'.
QString RemoveMainAlias(const QString& AText)
{
    QString out;
    out.reserve(AText.size());
    bool literal = false;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        if (c == QLatin1Char('\''))
            literal = !literal; // a doubled quote inside a literal turns it off and on again
        if (!literal && c == QLatin1Char('$') && AText.mid(i, 3).compare(QLatin1String("$M."), Qt::CaseInsensitive) == 0) {
            // Two here and one from the loop step over the three characters of the placeholder.
            i += 2;
            continue;
        }
        out += c;
    }
    return out;
}

// Keeping the history is the default: a missing setting counts as TRUE and only FALSE turns it
// off. Without a settings file there is nowhere to keep it.
bool QuickSearchHistoryKept()
{
    const QString file = GlobalInfo().Files.OrmelIni;
    if (file.isEmpty())
        return false;
    const QSettings ini(file, QSettings::IniFormat);
    return ini.value(QStringLiteral("QuickFilter/KeepHistory"), QStringLiteral("TRUE")).toString().toUpper()
        != QLatin1String("FALSE");
}

QStringList LoadQuickSearchHistory(const QString& ASection)
{
    QStringList l;
    if (!QuickSearchHistoryKept())
        return l;
    QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
    ini.beginGroup(ASection);
    // The number of keys sets how far the numbering is read: three keys mean SearchStr0 to
    // SearchStr2. Empty or missing entries are passed over, so the list may come out shorter.
    const int n = int(ini.childKeys().size());
    for (int i = 0; i < n; ++i) {
        const QString v = ini.value(QStringLiteral("SearchStr") + QString::number(i)).toString();
        if (!v.isEmpty())
            l << v;
    }
    return l;
}

void SaveQuickSearchHistory(const QString& ASection, const QStringList& AHistory)
{
    const QString file = GlobalInfo().Files.OrmelIni;
    if (file.isEmpty())
        return;
    {
        QSettings ini(file, QSettings::IniFormat);
        // The old section goes first, even when the history is not kept, so turning the setting
        // off also erases what was stored. It also keeps a shorter list from leaving the tail of a
        // longer one behind.
        ini.remove(ASection);
        if (QuickSearchHistoryKept()) {
            ini.beginGroup(ASection);
            // Writes no more than 25 entries, the limit that RememberQuickSearch keeps in memory;
            // the list is newest first, so the oldest would be cut.
            for (int i = 0; i < std::min<int>(int(AHistory.size()), 25); ++i)
                ini.setValue(QStringLiteral("SearchStr") + QString::number(i), AHistory[i]);
            ini.endGroup();
        }
        // The file has to be written by now, because its permissions are narrowed right after this
        // block.
        ini.sync();
    }
    // names, INNs and passport numbers typed into a search are the user's own business
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void RememberQuickSearch(QStringList& AHistory, const QString& AText)
{
    const QString t = AText.trimmed();
    if (t.isEmpty())
        return;
    // A repeated search moves to the front and is not listed twice: with a, b, c in the history,
    // searching for b gives b, a, c. The comparison is exact, so the same word in another letter
    // case is an entry of its own.
    AHistory.removeAll(t);
    AHistory.prepend(t);
    // With 25 entries in the list a new text makes 26, and the oldest, at the end, is dropped.
    while (AHistory.size() > 25)
        AHistory.removeLast();
}

} // namespace ormel::client::filters
