/*
 * Builds the filter dialog for buildings and turns its criteria into a SQL query, a readable
 * description and a separate where text. The constructor lays out the tabs from a node tree, adds
 * the special-condition groups and choose buttons, and then FormCreate wires menus, editors and
 * shortcuts. Init sets the register the form works for, after which its presets and saved filters
 * are loaded. The address, document and date parts are created when their tab is first entered
 * while the form is visible. Pressing OK leads through OkFilter to BuildFilterProc or to the
 * manual SQL text, and the caller reads the outcome through FilterResult. FilterSQL, FilterStr and
 * FinalWhereFilterSQL are the shared result fields, filled either by that path or by picking a
 * saved filter.
 */
#include "client/filters/objects/BuildFilterForm.h"

#include "client/filters/framework/CriteriaFilterForm.h"
#include "client/filters/framework/FilterPanel.h"
#include "client/filters/framework/LookupFilters.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ReestrListForm.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/ConstEditors.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/Registers.h"
#include "db/DataSet.h"
#include "ui/EmptyDate.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ormel::client::filters::objects {

namespace {

// The captions and operator names are Cyrillic UTF-8 literals, so they are decoded explicitly
// instead of relying on a default narrow encoding.
QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

const QString CRLF = QStringLiteral("\r\n");

// These texts are more than labels: BuildFilterProc passes the combo's current text to the
// condition builders as the operator, so rewording an entry here changes what the builders
// receive.
const QStringList& Numbers()
{
    static const QStringList l = {U("="), U("<>"), U("<"), U("<="), U(">"), U(">="), U("Не заполнено"), U("Заполнено")};
    return l;
}
// For values kept as rows of a linked table, where the row itself can be missing. That is a
// different question from a row with an empty value, hence the entry beyond "Не заполнено".
QStringList NumbersLinked()
{
    return Numbers() + QStringList {U("Отсутствует")};
}
// Only the building code uses this list; the two group operators go with KodEdit, which can hold
// several codes.
QStringList Codes()
{
    return Numbers() + QStringList {U("В группе"), U("Не в группе")};
}
QStringList Refs()
{
    return {U("="), U("<>"), U("Не заполнено"), U("Заполнено")};
}
QStringList Texts()
{
    return {U("Содержит"), U("Не содержит"), U("Равно"), U("Не равно"), U("Начинается с"), U("Не начинается с"),
        U("Не заполнено"), U("Заполнено")};
}
// BuildFilterProc compares the subject's operator with this extra text literally, so the two
// spellings have to stay the same.
QStringList TextsLinked()
{
    return Texts() + QStringList {U("Отсутствует")};
}

// Used twice: Init falls back to it when the register names no query kind, and BuildFilterProc
// fetches the base query by it.
constexpr int kBuildQueryKind = 14;

// An on-date editor's date; none while it shows its empty earliest date.
TDateTime DateOf(const ui::TOrmelDateEdit* AEdit)
{
    // The editor's minimum itself counts as empty, so that one day cannot be chosen as a real
    // date; the day after it is the first usable one.
    return AEdit->date() <= AEdit->minimumDate() ? TDateTime() : TDateTime::FromQDate(AEdit->date());
}

// A criterion's row: its operator combo, then its value editor.
forms::TNode Criterion(const char* ACaption, forms::TMemberRef AOp, forms::TMemberRef AValue)
{
    // Only the value editor gets a stretch factor, so spare width goes to it and not to the
    // operator combo.
    return forms::Row(U(ACaption), {forms::Custom(std::move(AOp)), forms::Custom(std::move(AValue)).WithStretch(1)});
}

} // namespace

// The node tree only describes the form. The member pointers named in it can be used once Build
// has run, so everything that touches a widget comes after that call.
TBuildFilterFrm::TBuildFilterFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
{
    using Self = TBuildFilterFrm;
    using namespace forms;
    setObjectName(QStringLiteral("BuildFilterFrm"));
    setWindowTitle(U("Параметры фильтрации [ЗДАНИЯ]"));
    EnterAsTab = true;
    const TNode root = Panel(TLayout::Vertical,
        {forms::PageControl(ORMEL_MEMBER(PageControl),
             {Page(ORMEL_MEMBER(MainTab), U("Основные данные"),
                  {Panel(TLayout::Form,
                       {Criterion("Код здания", ORMEL_MEMBER(KodZEdit), ORMEL_MEMBER(KodEdit)),
                           Criterion("Год постройки", ORMEL_MEMBER(BuildYearZEdit), ORMEL_MEMBER(BuildYearEdit)),
                           Criterion("Общая площадь", ORMEL_MEMBER(TotalSZEdit), ORMEL_MEMBER(TotalSEdit)),
                           Criterion("Коэф-т тер-ти", ORMEL_MEMBER(KTerrZEdit), ORMEL_MEMBER(KTerrEdit)),
                           Criterion("Категория", ORMEL_MEMBER(KatBuildZEdit), ORMEL_MEMBER(KatBuildEdit)),
                           Criterion("Примечание", ORMEL_MEMBER(PrimZEdit), ORMEL_MEMBER(PrimEdit))}),
                      Stretch()}),
                 Page(ORMEL_MEMBER(ObjTab), U("Помещения"),
                     {Panel(TLayout::Form, {Criterion("Код помещения", ORMEL_MEMBER(AppartZEdit), ORMEL_MEMBER(AppartEdit))}),
                         Stretch()}),
                 Page(ORMEL_MEMBER(OwnerTab), U("Субъекты права"),
                     {Panel(TLayout::Form,
                          {Criterion("Код субъекта", ORMEL_MEMBER(OwnerKodZEdit), ORMEL_MEMBER(OwnerKodEdit)),
                              Criterion("Примечание", ORMEL_MEMBER(OwnerPrimZEdit), ORMEL_MEMBER(OwnerPrimEdit)),
                              Criterion("Субъект", ORMEL_MEMBER(OwnerSubjZEdit), ORMEL_MEMBER(OwnerSubjEdit)),
                              Criterion("ИНН субъекта", ORMEL_MEMBER(OwnerINNZEdit), ORMEL_MEMBER(OwnerINNEdit)),
                              Row(U("Тип субъекта"), {Custom(ORMEL_MEMBER(SubjTypeDbEdit)).WithStretch(1)}),
                              Criterion("Вид собственности", ORMEL_MEMBER(VidSobZEdit), ORMEL_MEMBER(VidSobDBEdit)),
                              Criterion("Вид права", ORMEL_MEMBER(HozVedZEdit), ORMEL_MEMBER(HozVedDBEdit)),
                              Row(U("На дату"), {Custom(ORMEL_MEMBER(SubjOnDatEdit)), Stretch()})}),
                         Stretch()}),
                 Page(ORMEL_MEMBER(DocTab), U("Документы"), {}),
                 Page(ORMEL_MEMBER(OtherTab), U("Другое"),
                     {Panel(TLayout::Form,
                          {Criterion("Признак", ORMEL_MEMBER(CheckNameZEdit), ORMEL_MEMBER(CheckNameDBEdit)),
                              Row(U("Коэффициент"),
                                  {Custom(ORMEL_MEMBER(KoefNameDbEdit)).WithStretch(1), Custom(ORMEL_MEMBER(KoefZEdit)),
                                      Custom(ORMEL_MEMBER(KoefEdit)), Custom(ORMEL_MEMBER(KoefOnDatEdit))}),
                              Row(U("Эконом. пок-тель"),
                                  {Custom(ORMEL_MEMBER(CostNameDbEdit)).WithStretch(1), Custom(ORMEL_MEMBER(CostZEdit)),
                                      Custom(ORMEL_MEMBER(CostEdit)), Custom(ORMEL_MEMBER(CostOnDatEdit))}),
                              Row(U("Тех. показатель"),
                                  {Custom(ORMEL_MEMBER(CodeNameDbEdit)).WithStretch(1), Custom(ORMEL_MEMBER(CodeZEdit)),
                                      Custom(ORMEL_MEMBER(CodeEdit)), Custom(ORMEL_MEMBER(CodeOnDatEdit))})}),
                         Stretch()}),
                 Page(ORMEL_MEMBER(SQLTab), U("SQL"),
                     {Row(QString(),
                          {Panel(TLayout::Vertical, {Custom(ORMEL_MEMBER(ParamFilterRB)), Custom(ORMEL_MEMBER(ManualFilterRB))}),
                              Stretch(), Custom(ORMEL_MEMBER(BuildManualSQLBtn))}),
                         Custom(ORMEL_MEMBER(ManualSQLMemo)).WithStretch(1)})}),
            Panel(ORMEL_MEMBER(DefFilterPanel), TLayout::Horizontal,
                {Custom(ORMEL_MEMBER(LMDLabel1)), Custom(ORMEL_MEMBER(DefFilterEdit)).WithStretch(1)}),
            Panel(ORMEL_MEMBER(Panel1), TLayout::Horizontal,
                {Custom(ORMEL_MEMBER(NotCB)), Custom(ORMEL_MEMBER(TopLabel)), Custom(ORMEL_MEMBER(TopEdit)),
                    Custom(ORMEL_MEMBER(AllTopBtn)), Stretch(), Custom(ORMEL_MEMBER(ClearFilterBtn)),
                    Custom(ORMEL_MEMBER(OkFilterBtn)), Custom(ORMEL_MEMBER(CancelFilterBtn))})});
    Build(*this, root, this);
    // The four calls run in this order for a reason: FormCreate ends in ClearFilterEdits, which
    // clears the special-condition memos, so AddSpecialConditions must have created them by then.
    AddSpecialConditions();
    AddFragmentPanels();
    AddChooseButtons();
    FormCreate();
}

namespace {

// The body a page's rows sit in: its scroll area's widget when it scrolls.
QWidget* PageBodyOf(QWidget* APage)
{
    // Only a direct child is accepted, so a scroll area nested deeper inside some editor is not
    // mistaken for the page's own.
    if (auto* scroll = APage->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly); scroll && scroll->widget())
        return scroll->widget();
    return APage;
}

} // namespace

// Creates just the empty hosts. PageControlChange later puts the parts into them, which keeps the
// cost of building a part away from users who never open its tab.
void TBuildFilterFrm::AddFragmentPanels()
{
    // a part's panel after the page's own rows, before the closing stretch; the part brings its own group title
    const auto panel = [](QWidget* APage, const char* AName, bool AStretch) {
        QWidget* body = PageBodyOf(APage);
        auto* host = new QWidget(body);
        host->setObjectName(QString::fromLatin1(AName));
        new QVBoxLayout(host);
        host->layout()->setContentsMargins(0, 0, 0, 0);
        // A page declared without rows may have no layout yet, and the host could not be placed
        // without one.
        if (!body->layout())
            new QVBoxLayout(body);
        if (auto* v = qobject_cast<QBoxLayout*>(body->layout())) {
            // For a page holding a rows panel and a closing stretch the count is 2 and the last
            // item is a spacer, so the host goes in at index 1, between them. Without a closing
            // spacer it is simply appended.
            const bool endsInStretch = v->count() > 0 && v->itemAt(v->count() - 1)->spacerItem();
            v->insertWidget(endsInStretch ? v->count() - 1 : v->count(), host, AStretch ? 1 : 0);
        }
        return host;
    };
    AdrGDFormDisplay = panel(MainTab, "AdrGDFormDisplay", false);
    DocGDFormDisplay = panel(DocTab, "DocGDFormDisplay", true);
    DatesGDFormDisplay = panel(OtherTab, "DatesGDFormDisplay", false);
    // Connected after the three hosts exist, because the handler adds parts to their layouts.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
}

// Creates the part belonging to the current page if it is not there yet. A part whose page was
// never entered stays null, and the code that clears or builds the filter tests for that.
void TBuildFilterFrm::PageControlChange()
{
    // ClearFilterEdits calls this from the constructor, when nothing is shown yet; returning here
    // puts the work off until showEvent calls it again.
    if (!isVisible())
        return;
    QWidget* page = PageControl->currentWidget();
    // The field is taken by reference and its pointed-to type decides which class is created. A
    // second visit finds the field set and does nothing.
    const auto make = [](auto*& AField, QWidget* AHost) {
        using T = std::remove_pointer_t<std::remove_reference_t<decltype(AField)>>;
        if (!AField) {
            AField = new T(AHost);
            AHost->layout()->addWidget(AField);
            // A child added to a parent that is already visible stays hidden until it is shown
            // explicitly.
            AField->show();
        }
    };
    if (page == MainTab) {
        // Remembered before the part is made, so the register and the default town are set on the
        // first visit only and a later visit does not set the town again.
        const bool fresh = !_FilterAdrFrm;
        make(_FilterAdrFrm, AdrGDFormDisplay);
        if (fresh) {
            _FilterAdrFrm->SetReestr(services::HasServices() ? services::GetFirstReestrID(&ReestrMenuItem) : 0);
            // Failing to set the default town is tolerated: the address part then opens without it
            // and the rest of the page still works.
            try {
                _FilterAdrFrm->SetDefGorod();
            } catch (const std::exception&) {
            }
        }
        // a preset filter says where to look: the address starts empty beside it, without the default town
        if (ChosenPresetID() != 0)
            _FilterAdrFrm->ClearEdits(true);
    } else if (page == DocTab) {
        make(_FilterDocFrm, DocGDFormDisplay);
    } else if (page == OtherTab) {
        make(_FilterDatesFrm, DatesGDFormDisplay);
    }
}

namespace {

// A picker made through the window registry: its own free SQL off, shown modally, freed at the end.
bool RunRegisteredPicker(const QString& AClass, const QString& AWorkName, bool AFullClear, QString& AWhere, QString& AStr)
{
    // The lookup may find no register; its ID is then sent as 0.
    const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(AWorkName);
    std::unique_ptr<services::IServiceWindow> w = services::CreateServiceWindow(AClass);
    auto* filter = dynamic_cast<services::IFilterWindow*>(w->Widget());
    // The window must offer the filter interface and initialise successfully before it is prepared
    // as a picker and shown.
    if (!filter || !services::InitServiceWindow(*w, AClass, QString(), {{"RM", int(item ? item->ID : 0)}}))
        return false;
    filter->PrepareAsPicker(AFullClear);
    if (w->ShowModal() != QDialog::Accepted)
        return false;
    // The result is copied out while the window is alive, since the unique pointer destroys it
    // when this function returns.
    const services::IFilterWindow::TResult r = filter->FilterResult();
    AWhere = r.WhereFilterSQL;
    AStr = r.FilterStr;
    return true;
}

} // namespace

// Gives the premises and the subjects pages the same group: a memo with SQL, a memo with its
// description, a button that opens the picker and one that clears both. BuildFilterProc later
// reads the memos directly, so they are the only storage for these conditions.
void TBuildFilterFrm::AddSpecialConditions()
{
    // The last four parameters are references to members, so the widgets created here end up in
    // the form's own fields.
    const auto group = [this](QWidget* APage, const QString& ATitle, const QString& AButton, const QString& AStem,
                           ui::TOrmelMemo*& ASQL, ui::TOrmelMemo*& AStr, QPushButton*& ABuild, QPushButton*& AClear) {
        auto* box = new QGroupBox(ATitle, APage);
        auto* lay = new QGridLayout(box);
        ASQL = new ui::TOrmelMemo(box);
        ASQL->setObjectName(QStringLiteral("More") + AStem + QStringLiteral("SQLMemo"));
        AStr = new ui::TOrmelMemo(box);
        AStr->setObjectName(QStringLiteral("More") + AStem + QStringLiteral("StrMemo"));
        // Read-only, so the SQL and its description change only through the picker or a clear,
        // which update both memos together.
        for (ui::TOrmelMemo* m : {ASQL, AStr}) {
            m->setReadOnly(true);
            m->setFixedHeight(48);
        }
        ABuild = new QPushButton(AButton, box);
        AClear = new QPushButton(U("Очистить особые условия"), box);
        lay->addWidget(ASQL, 0, 0, 1, 2);
        lay->addWidget(AStr, 1, 0, 1, 2);
        lay->addWidget(ABuild, 2, 0);
        lay->addWidget(AClear, 2, 1);
        // after the page's criteria, inside its scroll area
        QWidget* body = APage;
        if (auto* scroll = APage->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly); scroll && scroll->widget())
            body = scroll->widget();
        // Relies on the page ending in a stretch: with the rows panel and the stretch the count is
        // 2, so the group is inserted at 1 and stays above the stretch.
        if (auto* v = qobject_cast<QBoxLayout*>(body->layout()))
            v->insertWidget(v->count() - 1, box);
        // Capturing by value copies the two pointers out of the reference parameters, so the
        // handler stays valid after this helper has returned.
        QObject::connect(AClear, &QPushButton::clicked, this, [ASQL, AStr] {
            ASQL->clear();
            AStr->clear();
        });
    };
    group(ObjTab, U("Особые условия фильтрации объектов"), U("Построить особые условия фильтрации объектов"),
        QStringLiteral("Appart"), MoreAppartSQLMemo, MoreAppartStrMemo, AppartFilterBtn, ClearAppartFilter);
    // The names can be set only now, because the button fields are assigned inside the helper.
    AppartFilterBtn->setObjectName(QStringLiteral("AppartFilterBtn"));
    ClearAppartFilter->setObjectName(QStringLiteral("ClearAppartFilter"));
    group(OwnerTab, U("Особые условия фильтрации субъектов"), U("Построить особые условия фильтрации субъектов"),
        QStringLiteral("OwnerSubj"), MoreOwnerSubjSQLMemo, MoreOwnerSubjStrMemo, UrFizFilterBtn, ClearUrFizFilter);
    UrFizFilterBtn->setObjectName(QStringLiteral("UrFizFilterBtn"));
    ClearUrFizFilter->setObjectName(QStringLiteral("ClearUrFizFilter"));
    connect(AppartFilterBtn, &QPushButton::clicked, this, [this] { ChooseSpecial(true); });
    connect(UrFizFilterBtn, &QPushButton::clicked, this, [this] { ChooseSpecial(false); });
    // Kept as a callable member, so another picker can be put in its place; ChooseSpecial treats
    // an empty one like a cancel.
    RunSubFilter = RunRegisteredPicker;
}

// APremises picks the window class, the register and the target memos, and it is also passed on as
// the full-clear flag. The premises picker therefore opens fully cleared and the subjects picker
// does not. An accepted but empty result overwrites the memos and so removes the earlier
// conditions.
void TBuildFilterFrm::ChooseSpecial(bool APremises)
{
    QString where, text;
    if (!RunSubFilter
        || !RunSubFilter(APremises ? QStringLiteral("TAppartFilterFrm") : QStringLiteral("TUrFizFilterFrm"),
            APremises ? QStringLiteral("sAppart") : QStringLiteral("sUrFiz"), APremises, where, text))
        return; // "Отменить" keeps what was there
    (APremises ? MoreAppartSQLMemo : MoreOwnerSubjSQLMemo)->setPlainText(where);
    (APremises ? MoreAppartStrMemo : MoreOwnerSubjStrMemo)->setPlainText(text);
}

TBuildFilterFrm::~TBuildFilterFrm() = default;

// One-time setup of the widgets that Build created. It runs before Init, so nothing here may
// depend on which register the form is opened for.
void TBuildFilterFrm::FormCreate()
{
    // Each operator list has to suit the condition builder that BuildFilterProc later calls for
    // the same row. CheckNameZEdit starts with a blank entry, so the choice between present and
    // absent can be left open.
    for (auto [combo, items] : std::initializer_list<std::pair<ui::TOrmelComboBox*, QStringList>> {{KodZEdit, Codes()},
             {BuildYearZEdit, Numbers()}, {TotalSZEdit, Numbers()}, {KTerrZEdit, Numbers()}, {KatBuildZEdit, Refs()},
             {PrimZEdit, Texts()}, {AppartZEdit, NumbersLinked()}, {OwnerKodZEdit, Numbers()}, {OwnerPrimZEdit, Texts()},
             {OwnerSubjZEdit, TextsLinked()}, {OwnerINNZEdit, Texts()}, {VidSobZEdit, Refs()}, {HozVedZEdit, Refs()},
             {CheckNameZEdit, QStringList {QString(), U("Присутствует"), U("Отсутствует")}}, {KoefZEdit, NumbersLinked()},
             {CostZEdit, NumbersLinked()}, {CodeZEdit, TextsLinked()}})
        combo->addItems(items);
    // Codes and the year take whole numbers, while areas, coefficients and sums keep six decimals.
    // The range starts at 0, which is also the blank value, so a typed 0 looks the same as no
    // value.
    for (auto [edit, decimals] : std::initializer_list<std::pair<ui::TOrmelCurrencyEdit*, int>> {{BuildYearEdit, 0},
             {TotalSEdit, 6}, {KTerrEdit, 6}, {AppartEdit, 0}, {OwnerKodEdit, 0}, {KoefEdit, 6}, {CostEdit, 6}}) {
        edit->setDecimals(decimals);
        edit->setRange(0, 1e12);
        // A single space is needed because Qt treats an empty special text as the feature being
        // switched off and would show 0 instead.
        edit->setSpecialValueText(QStringLiteral(" ")); // the minimum shows empty: no value given
        edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    for (ui::TOrmelDateEdit* d : {SubjOnDatEdit, KoefOnDatEdit, CostOnDatEdit, CodeOnDatEdit}) {
        ui::AllowEmptyDate(d, QDate(1900, 1, 1)); // empty: no date given
        d->setToolTip(U("На дату"));
    }
    // KodEdit is a multi-line editor; the fixed height, taken from the combo beside it, makes it
    // look like a one-row field.
    KodEdit->setFixedHeight(KodZEdit->sizeHint().height() + 4);
    KodEdit->setToolTip(U("Элементы группы (список кодов)"));
    // the list is normalised when the user leaves it (typing "1," must keep its comma) and before a build
    KodEdit->installEventFilter(this);
    KatBuildEdit->setToolTip(U("Enter - установить/снять галочку\rДвойной Enter - установить/снять галочку c закрытием "
                               "списка\rCtrl+A - установить/снять галочку во всех строках"));

    LMDLabel1->setText(U("Фильтр по умолчанию"));
    // Starts hidden because the register, and with it the list of presets, is known only once Init
    // has run.
    DefFilterPanel->setVisible(false);
    NotCB->setText(U("Отрицание условия"));
    TopLabel->setText(U("Выбрать первые"));
    // The upper bound of one billion still fits a 32-bit int, and the validator is owned by the
    // editor it serves.
    TopEdit->setValidator(new QIntValidator(0, 1000000000, TopEdit));
    TopEdit->setMaximumWidth(80);
    AllTopBtn->setText(U("Все"));
    // "Все" just empties the field; FilterResult then hands on an empty count.
    connect(AllTopBtn, &QPushButton::clicked, TopEdit, &QLineEdit::clear);

    // The flag goes straight to ClearFilterEdits, where true means that the register's default
    // preset is not put back.
    const TClearMenu clear = AttachClearMenu(*ClearFilterBtn, *this, U("Очистить"),
        U("Очистить полностью (показать все Адресные объекты/Здания)"), [this](bool AFull) { ClearFilterEdits(AFull); });
    pm1 = clear.Menu;
    N1 = clear.Item;
    N2 = clear.FullItem;

    // The chosen mode travels through OkFilter and BuildFilterProc to MergeFilterSQL, which
    // receives it together with the filter already on the list.
    const TModeMenu ok = AttachModeMenu(
        *OkFilterBtn, *this, [this](TFilterType AMode) { OkFilter(AMode); }, [this] { UpdateModeItems(); });
    OkFilterMenu = ok.Menu;
    FilterItem = ok.Item;
    FilterAndItem = ok.AndItem;
    FilterOrItem = ok.OrItem;
    OkFilterBtn->setText(U("Выполнить"));
    OkFilterBtn->setToolTip(U("Выполнить фильтрацию (Enter)"));

    // Offers the same modes as the OK button, but the query goes into the SQL memo and the dialog
    // stays open.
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

    actKodMemo = AttachKodMemoEditor(*this, *KodEdit, *KodZEdit, QStringLiteral("Kod"));

    // Saving runs the same path as OK with the save flag set, so a saved filter passes the same
    // checks and also closes the dialog.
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
        // Both buttons go in at the same index, so the second pushes the first to the right. With
        // the clear button at 5, the bar ends up with SaveBtn at 5, SavedFilterBtn at 6 and
        // ClearFilterBtn at 7.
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
    // Puts the editors in their starting state through the same code as the clear button. The form
    // is not visible yet, so no part is created by this call.
    ClearFilterEdits(false);
    UpdateModeItems();
    resize(680, 480); // the address part makes the first tab long
}

// Answers in order: no services means no, a grand admin means yes, and otherwise either of two
// special operations is enough. The question is asked quietly because the form asks it while being
// set up and cleared, when a refusal message would only disturb the user.
bool TBuildFilterFrm::CanUseFilterSQL()
{
    if (!services::HasServices())
        return false;
    if (services::Services().UserGrandAdmin)
        return true;
    // the report catalogue's and the query library's special operations, as the server asks them
    const services::TRightAsk quiet {.ShowMessage = false};
    return services::AdmUserCan({.AdmSpOper_ID = 41}, quiet) || services::AdmUserCan({.AdmSpOper_ID = 61}, quiet);
}

// The register entry is copied into the form first, because both loads below read it. Without an
// entry a default one is used, and a query kind of 0 is replaced so that saved filters still have
// a kind to be applied with.
bool TBuildFilterFrm::Init(int RM)
{
    const services::TReestrMenuItem* item = forms::ReestrItemOfArg(RM);
    ReestrMenuItem = item ? *item : services::TReestrMenuItem();
    if (ReestrMenuItem.SpQueryName_ID == 0)
        ReestrMenuItem.SpQueryName_ID = kBuildQueryKind;
    LoadDefFilterList();
    FillSavedFilters();
    return true;
}

// Besides the call in Init, OkFilter hands this to StoreAppliedFilter as a callback so that the
// menu can be refreshed after a save.
void TBuildFilterFrm::FillSavedFilters()
{
    FillSavedFilterMenu(
        SavedFilterBtn, SavedPM, ReestrMenuItem.ID, [this](forms::TSavedFilterMenuItem* AItem) { SavedFilterItemClick(AItem); });
}

// Takes the stored query as it is and closes the form, without passing through BuildFilterProc.
// The criteria on the tabs are ignored, but the row count in TopEdit still goes out with
// FilterResult.
void TBuildFilterFrm::SavedFilterItemClick(forms::TSavedFilterMenuItem* AItem)
{
    if (!AItem)
        return;
    ApplySavedFilter(*AItem, ReestrMenuItem.SpQueryName_ID, FilterSQL, FilterStr, FinalWhereFilterSQL);
    accept();
}

// The dataset passed here is the one BuildFilterProc later searches for the SQL of the chosen
// preset, so it has to be loaded before a build with a preset.
void TBuildFilterFrm::LoadDefFilterList()
{
    LoadPresetCombo(ReestrMenuItem, SpDefFilterDataSet, *DefFilterEdit, *DefFilterPanel);
}

// Callers treat 0 as no preset chosen.
int TBuildFilterFrm::ChosenPresetID() const
{
    return ChosenPresetOf(*DefFilterEdit);
}

// ClearFilterEdits passes an unset or Null value when there is no default preset to select.
void TBuildFilterFrm::ChoosePreset(const Variant& AID)
{
    ChoosePresetIn(*DefFilterEdit, AID);
}

// Takes the text the list is showing now and keeps the earlier filter found in it. While
// PredFilterSQL is empty there is nothing to combine with, so the and/or menu items are updated at
// once.
void TBuildFilterFrm::SetListText(const QString& AText)
{
    PredFilterSQL = ExtractPreviousFilterParams(AText);
    UpdateModeItems();
}

// Meaningful after the dialog was accepted, when OkFilter or SavedFilterItemClick has filled the
// three strings.
services::IFilterWindow::TResult TBuildFilterFrm::FilterResult() const
{
    return {FilterSQL, FilterStr, FinalWhereFilterSQL, TopEdit->text()};
}

// The and/or items depend on two things: whether there is an earlier filter to combine with, and
// whether the manual SQL mode is on. It has to run again whenever either changes.
void TBuildFilterFrm::UpdateModeItems()
{
    const bool manual = ManualFilterRB && ManualFilterRB->isChecked();
    UpdateFilterModeItems(!PredFilterSQL.isEmpty(), manual, FilterAndItem, FilterOrItem, BuildAndItem, BuildOrItem);
    // The helper takes one pair of OK items and one pair of build items. The save menu has only
    // the first kind, so the second pair is null.
    UpdateFilterModeItems(!PredFilterSQL.isEmpty(), manual, SaveAndItem, SaveOrItem, nullptr, nullptr);
}

// Resets the whole form. A partial clear puts the register's default preset back, while a full
// clear leaves no preset, so that the list can show everything.
void TBuildFilterFrm::ClearFilterEdits(bool AFullClear)
{
    Variant preset;
    // Without a register there is no default preset to look up. A failed lookup is treated as
    // having none, so clearing still goes through.
    if (!AFullClear && ReestrMenuItem.ID != 0) {
        try {
            LoadDefFilters(ReestrMenuItem, nullptr, preset);
        } catch (const std::exception&) {
            preset = Variant::Null();
        }
    }
    // The general reset comes first and the preset after it, so the reset cannot undo the
    // selection.
    ResetFilterEditors(this);
    ChoosePreset(preset);
    TopEdit->clear();
    if (services::HasServices())
        services::InitTopRecordsCurrencyEdit(TopEdit);
    // The label and the button follow the editor, which the call above may hide. isHidden is used
    // because isVisible would also be false while the form itself is not shown yet, as during
    // construction.
    TopLabel->setVisible(!TopEdit->isHidden());
    AllTopBtn->setVisible(!TopEdit->isHidden());
    NotCB->setChecked(false);
    // Each part has its own try, so a failure in one does not keep the others from being cleared.
    // Parts not created yet are null and skipped.
    for (TFilterFragment* f : std::initializer_list<TFilterFragment*> {_FilterAdrFrm, _FilterDocFrm, _FilterDatesFrm})
        try {
            if (f)
                f->ClearEdits(AFullClear);
        } catch (const std::exception&) {
            // a part that cannot be reset keeps what it holds
        }
    // Clearing emptied the address, so the default town is set again. If a preset was selected
    // above and the form is visible, PageControlChange at the end empties the address once more.
    if (_FilterAdrFrm)
        try {
            _FilterAdrFrm->SetDefGorod();
        } catch (const std::exception&) {
        }
    ManualSQLMemo->clear();
    for (ui::TOrmelMemo* m : {MoreAppartSQLMemo, MoreAppartStrMemo, MoreOwnerSubjSQLMemo, MoreOwnerSubjStrMemo})
        m->clear();
    // the special conditions' SQL only for those who may read SQL
    MoreAppartSQLMemo->setVisible(CanUseFilterSQL());
    MoreOwnerSubjSQLMemo->setVisible(CanUseFilterSQL());
    ParamFilterRB->setChecked(true);
    PageControl->setCurrentWidget(MainTab);
    // Called directly because Qt sends no currentChanged when the main page was already the
    // current one.
    PageControlChange();
}

// Drops the earlier query and description, so cancelling a reopened form does not hand out the
// last ones. PageControlChange now finds the form visible and creates the current page's part, and
// only after that can the address filters be saved.
void TBuildFilterFrm::showEvent(QShowEvent* AEvent)
{
    FilterStr.clear();
    FilterSQL.clear();
    FillReferenceLists();
    UpdateModeItems();
    ui::TOrmelForm::showEvent(AEvent);
    PageControlChange();
    if (_FilterAdrFrm)
        _FilterAdrFrm->SaveAdrFilters();
}

// The counterpart of SaveAdrFilters in showEvent: what was saved on showing is restored on hiding,
// whether the form was accepted or cancelled.
void TBuildFilterFrm::FormHide()
{
    if (_FilterAdrFrm)
        _FilterAdrFrm->RestoreAdrFilters();
}

void TBuildFilterFrm::hideEvent(QHideEvent* AEvent)
{
    FormHide();
    ui::TOrmelForm::hideEvent(AEvent);
}

namespace {

// The check lists' books: the dataset, its table and the book window's caption.
struct TBuildList {
    const char* DataSet;
    const char* Table;
    const char* Caption;
    // The name given to the choose button beside the combo.
    const char* Action;
};

} // namespace

// Pairs combos with books by position: VidSobDBEdit is at index 2 and so gets the SpVidSob row.
// Both arrays must keep the same order and length. Other combos give null, but AddChooseButtons
// uses the result without a test, so a combo added there needs a row here too.
static const TBuildList* BuildListOf(const TBuildFilterFrm& AForm, const ui::TOrmelCheckComboBox* ACombo)
{
    static const TBuildList kLists[] = {{"SpKatBuildCDS_", "SpKatBuild", "Справочник категорий зданий", "actKatBuild"},
        {"SpOwnerTypeCDS", "SpOwnerType", "Классификатор типов субъектов права", "actSubjType"},
        {"SpVidSobCDS", "SpVidSob", "Справочник видов собственности", "actVidSob"},
        {"SpHozVedCDS", "SpHozVed", "Классификатор видов права пользования", "actHozVed"},
        {"SpCheckNameCDS", "SpCheckName", "Классификатор наименований признаков", "actCheckName"},
        {"SpKoefCDS", "SpKoef", "Справочник коэффициентов уровня объекта", "actKoef"},
        {"SpCostCDS", "SpCost", "Справочник экономических показателей", "actCost"},
        {"SpCodeCDS", "SpCode", "Справочник технических показателей", "actCode"}};
    const ui::TOrmelCheckComboBox* combos[] = {AForm.KatBuildEdit, AForm.SubjTypeDbEdit, AForm.VidSobDBEdit, AForm.HozVedDBEdit,
        AForm.CheckNameDBEdit, AForm.KoefNameDbEdit, AForm.CostNameDbEdit, AForm.CodeNameDbEdit};
    for (size_t i = 0; i < std::size(combos); ++i)
        if (combos[i] == ACombo)
            return &kLists[i];
    return nullptr;
}

// Fills a list once: a combo that already has items is left alone, which keeps ticked items when
// the form is shown again. A list that stayed empty, for instance because its book could not be
// read, is tried again on the next call.
void TBuildFilterFrm::FillList(ui::TOrmelCheckComboBox* ACombo)
{
    const TBuildList* l = BuildListOf(*this, ACombo);
    if (!l || ACombo->count() > 0 || !services::HasServices())
        return;
    try {
        db::TDataSet& book = services::Services().RefBook(QString::fromLatin1(l->DataSet));
        // The book comes from the shared services and may already be open, so it is opened only
        // when needed.
        if (!book.Active())
            book.Open();
        // the coefficients of the objects' level and the technical indicators by a rule of their own: the
        // book's live rows of the user's base; the others as the register may use them
        const bool koef = ACombo == KoefNameDbEdit;
        if (koef || ACombo == CodeNameDbEdit) {
            const int base = services::Services().UserBaseID;
            FillCheckComboBox(ACombo, book, [koef, base](db::TDataSet& ARow) {
                if (koef) {
                    // A coefficient is listed only if its level is 2; a null level or a missing
                    // field drops the row.
                    const db::TField* ur = ARow.FindField(QStringLiteral("Ur"));
                    if (!ur || ur->IsNull() || ur->AsInteger() != 2)
                        return false;
                }
                // A row without a base belongs to everyone. For a user of base 3, rows with null
                // or 3 are kept and a row with 5 is dropped.
                const db::TField* b = ARow.FindField(QStringLiteral("SpBase_ID"));
                return !b || b->IsNull() || b->AsInteger() == base;
            });
            return;
        }
        // The list is filled inside the callback, because the lookup restriction for this register
        // applies while WithLookupFilter runs it.
        WithLookupFilter(book, {.Item = &ReestrMenuItem}, [&] { FillCheckComboBox(ACombo, book); });
    } catch (const std::exception&) {
        // a book that cannot be read leaves its criterion without items
    }
}

void TBuildFilterFrm::FillReferenceLists()
{
    for (ui::TOrmelCheckComboBox* combo : {KatBuildEdit, SubjTypeDbEdit, VidSobDBEdit, HozVedDBEdit, CheckNameDBEdit,
             KoefNameDbEdit, CostNameDbEdit, CodeNameDbEdit})
        FillList(combo);
}

// Opens the book window in choose mode and ticks the entry picked there. Closing the window
// without a choice changes nothing.
void TBuildFilterFrm::ChooseFromBook(ui::TOrmelCheckComboBox* ACombo)
{
    const TBuildList* l = BuildListOf(*this, ACombo);
    if (!l)
        return;
    // The choice record is shared by all pickers, so a true left from an earlier one would look
    // like a choice made here.
    services::SprChoice().Choose = false;
    if (!services::ShowSpr(&services::Services().RefBook(QString::fromLatin1(l->DataSet)), QString::fromLatin1(l->Table),
            U(l->Caption), true, this, nullptr)
        || !services::SprChoice().Choose)
        return;
    // An item can be ticked only if it is in the list, so a list still empty is filled first.
    FillList(ACombo);
    SetCheckComboStates(ACombo, {int(services::SprChoice().ID)});
}

// Every reference combo gets a button that opens its book, and the subject and premises editors
// get one that opens the matching list. The combo pointer is captured by value, so each button
// keeps its own target.
void TBuildFilterFrm::AddChooseButtons()
{
    const auto button = [this](QWidget* AEditor, const QString& AAction, const QString& AHint, std::function<void()> AChoose) {
        AddChooseButtonBeside(*this, AEditor, AAction, AHint, std::move(AChoose));
    };
    for (ui::TOrmelCheckComboBox* combo : {KatBuildEdit, SubjTypeDbEdit, VidSobDBEdit, HozVedDBEdit, CheckNameDBEdit,
             KoefNameDbEdit, CostNameDbEdit, CodeNameDbEdit})
        button(combo, QString::fromLatin1(BuildListOf(*this, combo)->Action), U("Выбрать из справочника"),
            [this, combo] { ChooseFromBook(combo); });
    // the subjects' and the premises' lists in choose mode
    const auto chosen = [](const char* AWorkName, bool ASubjects) {
        services::SprChoice().Choose = false;
        const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QString::fromLatin1(AWorkName));
        const bool shown = ASubjects ? services::ShowUrFizSpis(item, 0, true, QString(), QString())
                                     : services::ShowAppartSpis(item, 0, true, QString(), QString());
        return shown && services::SprChoice().Choose;
    };
    button(OwnerSubjEdit, QStringLiteral("actOwnerSubj"), U("Выбрать из списка"), [this, chosen] {
        // The same subjects list serves two editors: this one takes the chosen name, the next one
        // the chosen ID.
        if (chosen("sUrFiz", true))
            OwnerSubjEdit->setText(services::SprChoice().Name.AsString());
    });
    button(OwnerKodEdit, QStringLiteral("actOwnerKod"), U("Выбрать из списка"), [this, chosen] {
        if (chosen("sUrFiz", true))
            OwnerKodEdit->setValue(double(services::SprChoice().ID));
    });
    button(AppartEdit, QStringLiteral("actAppart"), U("Выбрать из списка"), [this, chosen] {
        if (chosen("sAppart", false))
            AppartEdit->setValue(double(services::SprChoice().ID));
    });
}

// Tidies the code list when focus leaves KodEdit, then passes the event on, because the editor
// still has to handle the focus loss itself.
bool TBuildFilterFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == KodEdit && AEvent->type() == QEvent::FocusOut)
        SyncKodMemo(KodEdit, KodZEdit);
    return ui::TOrmelForm::eventFilter(AObject, AEvent);
}

// Criteria on the building's own columns go straight into where. Criteria on linked tables are
// first gathered per table and then attached by AddExistsCondition, so that conditions on one
// table are tested together. After that come the base query, the optional negation and the merge
// with the earlier filter. Returns false if the code list is wrong or the base query cannot be
// fetched.
bool TBuildFilterFrm::BuildFilterProc(TFilterType FilterType)
{
    // A build can start while KodEdit still has the focus, so the focus-out handler may not have
    // run yet.
    SyncKodMemo(KodEdit, KodZEdit);
    // The faulty text is brought into view and selected for correction. Nothing is built, so
    // BuildManualSQL keeps its memo as it was.
    if (!CheckKodText(KodEdit->toPlainText(), KodZEdit->currentText())) {
        PageControl->setCurrentWidget(MainTab);
        KodEdit->setFocus();
        KodEdit->selectAll();
        return false;
    }
    // The condition helpers add to these strings, so leftovers from an earlier build would end up
    // in the new description.
    FilterStr.clear();
    FilterSQL.clear();
    FinalWhereFilterSQL.clear();
    // The chosen preset's SQL is the start of where; the form's own criteria are added after it
    // and narrow it further.
    QString where = GetPresetFilterSQL(SpDefFilterDataSet, ChosenPresetID()), appartPart, ownersPart, subjectPart;
    AddTextCondition(QStringLiteral("$M.ID"), U("Код"), KodZEdit->currentText(), KodEdit, where, FilterStr);
    AddCurrencyCondition(
        QStringLiteral("$M.Build_Year"), U("Год постройки"), BuildYearZEdit->currentText(), BuildYearEdit, where, FilterStr);
    AddCurrencyCondition(
        QStringLiteral("$M.Total_S"), U("Общая площадь"), TotalSZEdit->currentText(), TotalSEdit, where, FilterStr);
    AddCurrencyCondition(
        QStringLiteral("$M.K_Terr"), U("Коэффициент территориальности"), KTerrZEdit->currentText(), KTerrEdit, where, FilterStr);
    AddCheckComboCondition(
        QStringLiteral("$M.SpKatBuild_ID"), U("Категория"), KatBuildZEdit->currentText(), KatBuildEdit, where, FilterStr);
    AddTextCondition(QStringLiteral("$M.Prim"), U("Примечание"), PrimZEdit->currentText(), PrimEdit, where, FilterStr);
    QString attributesPart, koefPart, costPart, codePart;
    // The sign itself is matched with a fixed "="; whether it must be present or absent is decided
    // later, when CheckNameZEdit is passed to AddExistsCondition.
    AddCheckComboCondition(
        QStringLiteral("SpCheckName_ID"), U("Наименование признака"), U("="), CheckNameDBEdit, attributesPart, FilterStr);
    // a part that cannot build adds nothing (it has told the user why)
    QString adrPart, docsPart, datesPart;
    const auto guarded = [](const std::function<void()>& AWork) {
        try {
            AWork();
        } catch (const std::exception&) {
        }
    };
    // A null part means its tab was never entered, so it has no criteria to add.
    if (_FilterAdrFrm)
        guarded([&] { _FilterAdrFrm->BuildFilterSQL(adrPart, FilterStr); });
    if (_FilterDocFrm)
        guarded([&] { docsPart = _FilterDocFrm->BuildFilterSQL(FilterStr); });
    if (_FilterDatesFrm)
        guarded([&] { datesPart = _FilterDatesFrm->BuildFilterSQL(FilterStr); });
    AddCheckComboCondition(
        QStringLiteral("Owners.SpOwnerType_ID"), U("Тип субъекта"), U("="), SubjTypeDbEdit, ownersPart, FilterStr);
    AddCurrencyCondition(QStringLiteral("Owners.SpOwner_ID"), U("Код субъекта"), OwnerKodZEdit->currentText(), OwnerKodEdit,
        ownersPart, FilterStr);
    AddCheckComboCondition(QStringLiteral("Owners.SpVidSob_ID"), U("Вид собственности"), VidSobZEdit->currentText(), VidSobDBEdit,
        ownersPart, FilterStr);
    AddCheckComboCondition(QStringLiteral("Owners.SpHozVed_ID"), U("Вид права пользования"), HozVedZEdit->currentText(),
        HozVedDBEdit, ownersPart, FilterStr);
    AddTextCondition(QStringLiteral("Owners.Prim"), U("Примечание субъекта права"), OwnerPrimZEdit->currentText(), OwnerPrimEdit,
        ownersPart, FilterStr);
    // Joining both names lets one search cover either of them, and the '#' keeps a match from
    // running across the border. IsNull is needed because adding a NULL makes the whole text NULL
    // in SQL Server: 'AB' and NULL give 'AB#' here.
    AddTextCondition(QStringLiteral("IsNull(FullName,'')+'#'+IsNull(Name,'')"), U("Субъект"), OwnerSubjZEdit->currentText(),
        OwnerSubjEdit, subjectPart, FilterStr);
    AddTextCondition(
        QStringLiteral("INN"), U("ИНН субъекта"), OwnerINNZEdit->currentText(), OwnerINNEdit, subjectPart, FilterStr);
    AddCheckComboCondition(QStringLiteral("Koef.SpKoef_ID"), U("Наим.коэф-та"), U("="), KoefNameDbEdit, koefPart, FilterStr);
    AddCurrencyCondition(QStringLiteral("Koef.Val"), U("Коэффициент"), KoefZEdit->currentText(), KoefEdit, koefPart, FilterStr);
    AddCheckComboCondition(QStringLiteral("SpCost_ID"), U("Тип эконом. показателя"), U("="), CostNameDbEdit, costPart, FilterStr);
    AddCurrencyCondition(
        QStringLiteral("Summa"), U("Эконом. показатель"), CostZEdit->currentText(), CostEdit, costPart, FilterStr);
    AddCheckComboCondition(QStringLiteral("SpCode_ID"), U("Имя тех.показателя"), U("="), CodeNameDbEdit, codePart, FilterStr);
    AddTextCondition(QStringLiteral("Val"), U("тех. показатель"), CodeZEdit->currentText(), CodeEdit, codePart, FilterStr);
    AddCurrencyCondition(QStringLiteral("ID"), U("Помещение"), AppartZEdit->currentText(), AppartEdit, appartPart, FilterStr);
    QString specialAppartPart;
    if (const QString more = MoreAppartSQLMemo->toPlainText().trimmed(); !more.isEmpty()) {
        // The picker's conditions become a subquery on Appart under the alias M. The trailing And
        // follows the form of the other conditions, which are joined one after another.
        specialAppartPart = QStringLiteral("ID in (Select M.ID From Appart M Where ") + CRLF + QStringLiteral("      ") + more
            + CRLF + QStringLiteral("             ) /*---Особые условия на помещение---*/ And");
        FilterStr += U("Помещение(") + MoreAppartStrMemo->toPlainText() + QStringLiteral("),");
    }
    // Joined to the ordinary subject conditions, so that name, INN and special conditions must all
    // be met by the same subject.
    if (const QString more = MoreOwnerSubjSQLMemo->toPlainText().trimmed(); !more.isEmpty()) {
        subjectPart += (subjectPart.isEmpty() ? QString() : CRLF) + more + QStringLiteral("/*---Особые условия на субъекта---*/");
        FilterStr += U("Субъекты(") + MoreOwnerSubjStrMemo->toPlainText() + QStringLiteral("),");
    }
    // The subject conditions become one more condition on the Owners row. The same owner record
    // must then match both the subject and the kind of ownership or right, not two different
    // records. The last And is cut because a closing bracket follows it.
    if (!subjectPart.trimmed().isEmpty())
        ownersPart += (ownersPart.isEmpty() ? QString() : CRLF)
            + QStringLiteral("Owners.SpOwner_ID in (Select M.ID From UrFiz M Where ") + CRLF
            + services::CutTrailingAnd(subjectPart) + CRLF + QStringLiteral(") And");
    // Relies on where ending in a four-character joiner, the length of a space plus And. It must
    // be done before the AddExistsCondition calls, which extend where from here on.
    if (!where.trimmed().isEmpty())
        where.chop(4);
    // The special conditions and the premises code are attached by separate calls, so two
    // different premises of one building may satisfy them. Premises name the building in Build_ID,
    // unlike the tables that use Key_ID.
    AddExistsCondition(specialAppartPart, QStringLiteral("Appart"), where, FilterStr, QString(), QString(), TDateTime(),
        QString(), QString(), QString(), QStringLiteral("Build_ID"));
    AddExistsCondition(appartPart, QStringLiteral("Appart"), where, FilterStr, U("Помещение"), AppartZEdit->currentText(),
        TDateTime(), QString(), QString(), QString(), QStringLiteral("Build_ID"));
    AddExistsCondition(adrPart, QStringLiteral("Adr"), where, FilterStr, QString(), QString(), TDateTime());
    AddExistsCondition(docsPart, QStringLiteral("sysDocsView Docs"), where, FilterStr, QString(), QString(), TDateTime(),
        QString(), QString(), QString(), QStringLiteral("Key_ID"), QString(), QStringLiteral("Docs"));
    // Only absence matters to the link itself. Other operators, such as "Содержит", are already
    // worked into subjectPart and are not passed on.
    const QString ownerOp
        = OwnerSubjZEdit->currentText().compare(U("Отсутствует"), Qt::CaseInsensitive) == 0 ? U("Отсутствует") : QString();
    AddExistsCondition(ownersPart, QStringLiteral("sysOwnersView Owners"), where, FilterStr, U("Субъект права"), ownerOp,
        DateOf(SubjOnDatEdit), QString(), QString(), QString(), QStringLiteral("Key_ID"), QString(), QStringLiteral("Owners"));
    AddExistsCondition(koefPart, QStringLiteral("Koef With (NoLock) Left Join SpKoef On Koef.SpKoef_ID=SpKoef.ID"), where,
        FilterStr, U("Коэффициент"), KoefZEdit->currentText(), DateOf(KoefOnDatEdit), QString(), QStringLiteral("Koef"));
    AddExistsCondition(codePart, QStringLiteral("Code"), where, FilterStr, U("тех. показатель"), CodeZEdit->currentText(),
        DateOf(CodeOnDatEdit));
    AddExistsCondition(
        attributesPart, QStringLiteral("Checks"), where, FilterStr, U("Признаки"), CheckNameZEdit->currentText(), TDateTime());
    AddExistsCondition(datesPart, QStringLiteral("Dates"), where, FilterStr, U("События"), QString(), TDateTime());
    // the economic value that counts is the latest up to the date
    const TDateTime costDate = DateOf(CostOnDatEdit);
    // With values dated 1 March and 1 June and an on-date of 15 May, the March value is the one
    // compared. The date is written without separators because SQL Server reads that form the same
    // way under any language setting.
    const QString costExtra = costDate.Value() > 0
        ? QStringLiteral("Dat_In = (Select Max(Dat_IN) From Cost C2 Where C2.Key_ID=Cost.Key_ID And C2.SpCost_ID=Cost.SpCost_ID "
                         "And Dat_In<='%1')")
              .arg(costDate.ToQDate().toString(QStringLiteral("yyyyMMdd")))
        : QString();
    // costExtra is to follow costPart, so a joiner is added, but only if there are conditions and
    // they do not already end in one.
    if (!costExtra.isEmpty() && !costPart.trimmed().isEmpty()
        && !costPart.trimmed().endsWith(QLatin1String("and"), Qt::CaseInsensitive))
        costPart += QStringLiteral(" and ");
    AddExistsCondition(costPart, QStringLiteral("Cost"), where, FilterStr, U("Экон. показатель"), CostZEdit->currentText(),
        TDateTime(), QString(), QString(), costExtra);
    // The base query comes from the server settings, and without it there is nothing to put the
    // conditions into, so the error is shown and the build stops.
    try {
        FilterSQL = services::GetSysQuery(kBuildQueryKind).EtalonSQL;
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    if (!where.trimmed().isEmpty()) {
        where = ResolveFilterPlaceholders(where);
        // The negation covers this form's whole where, the preset included. It is applied before
        // the merge, so the earlier filter is not negated with it.
        if (NotCB->isChecked()) {
            where = QStringLiteral("NOT (") + where + CRLF + QLatin1Char(')');
            FilterStr = U("(отрицание) ") + FilterStr;
        }
    }
    // Runs even when where is empty, since the base query and the earlier filter still have to be
    // brought together.
    MergeFilterSQL(FilterType, PredFilterSQL, where, FilterSQL, FilterStr, FinalWhereFilterSQL);
    return true;
}

// Replaces the memo only after a successful build. It does not switch to the manual mode; the user
// chooses that with the radio button.
void TBuildFilterFrm::BuildManualSQL(TFilterType FilterType)
{
    if (BuildFilterProc(FilterType))
        ManualSQLMemo->setPlainText(FilterSQL);
}

// Produces the result, stores it and closes the form. Each early return leaves the dialog open
// with its editors unchanged, so the user can correct the input and try again.
void TBuildFilterFrm::OkFilter(TFilterType FilterType, bool IsSave)
{
    if (OkFilterBtn->isEnabled())
        OkFilterBtn->setFocus(); // an editor being edited gives up its value
    FinalWhereFilterSQL.clear();
    FilterSQL.clear();
    FilterStr.clear();
    // The right is asked again here, so a checked radio button alone is not enough; without the
    // right the filter is built from the parameters. In manual mode the text is taken as it stands
    // and FilterType plays no part.
    if (ManualFilterRB->isChecked() && CanUseFilterSQL()) {
        FilterSQL = ManualSQLMemo->toPlainText();
        FilterStr = U("Ручной фильтр");
        FinalWhereFilterSQL = services::ExtractFilterParams(FilterSQL);
    } else if (!BuildFilterProc(FilterType)) {
        return;
    }
    // The right is tested the same way as above, so what is stored matches how the query was made.
    // If storing reports false, the form stays open.
    if (!StoreAppliedFilter(ReestrMenuItem, FilterSQL, FilterStr, FinalWhereFilterSQL,
            ManualFilterRB->isChecked() && CanUseFilterSQL(), ManualSQLMemo->toPlainText(), IsSave,
            [this] { FillSavedFilters(); }))
        return;
    accept();
}

// Makes the form available through the window registry, with Init as the step that receives the
// register's number.
ORMEL_REGISTER_WINDOW(TBuildFilterFrm, &TBuildFilterFrm::Init);

} // namespace ormel::client::filters::objects
