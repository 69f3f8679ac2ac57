/*
 * Runs one window that browses, edits and picks rows of whatever reference book it is handed as a
 * dataset, fitting its columns, master selector and record dialog to the fields that dataset has.
 * Init or InitC3 stores the parameters and ends in SetupSpr, which opens the book first and asks
 * for its fields after. Later master and search changes go through ApplyFilter, which joins the
 * base filter to the search text. ShowEditForm fills the dialog and ApplyEditForm writes it back
 * into the book's row; SaveChanges then sends the cached changes to the server and rereads the
 * book. A picked row leaves through the shared SprChoice record.
 */
#include "client/refbooks/SprForm.h"
#include "client/refbooks/SprNames.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/refbooks/SpCatalogue.h"
#include "client/refbooks/SpDataModule.h"
#include "client/refbooks/SprColumns.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/exports/Exports.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>

namespace ormel::client::refbooks {

// One window class has two entries: the plain one starts through Init, the one named C3 through
// InitC3, which also takes the name, type and captions of an extra column.
ORMEL_REGISTER_WINDOW(TSprFrm, &TSprFrm::Init);
ORMEL_REGISTER_WINDOW_ENTRY(TSprFrm, "C3", &TSprFrm::InitC3);

namespace {

using namespace forms;

// The data module's Find can give null for a book it does not hold, and SetupBookFields tests for
// that; the other branch takes the address of a reference, so it yields a pointer or throws.
db::TDataSet* Book(const char* AName)
{
    return SPDM() ? SPDM()->Find(QString::fromLatin1(AName)) : &services::Services().RefBook(QString::fromLatin1(AName));
}

// A missing field and a null value both read as an empty text, so a comparison such as IsDel
// against Y needs no test of its own. Code that must tell the two apart calls Fld itself.
QString FieldText(db::TDataSet* ADataSet, const char* AName)
{
    const db::TField* f = Fld(ADataSet, AName);
    return f && !f->IsNull() ? f->AsString() : QString();
}

constexpr int kWarning = 2;

// The fields a book's checks require of its rows that the dialog asks beside the name: a number, or a key
// chosen from its list. A row shows when the book has the field (and the field Needs names).
struct TSprDialogField {
    const char* Field;
    const char* Caption;
    const char* List = nullptr; // the look-up's book; none: a whole number
    // The column the look-up shows. The key stored in the row comes from the ID column of the list
    // whatever is named here.
    const char* ListField = "Name";
    const char* Needs = nullptr;
    // The limits go to the integer validator of a row without a list; a row with a list ignores
    // them.
    int Min = 0, Max = 99999;
};
// SetupBookFields, LoadBookFields and WriteBookFields all work from this table, so one more line
// is enough to have a field shown, loaded and written. The order here is the order in the dialog.
// Needs narrows a line further: a book with SpKBK_ID but no ProcCalcSum gets no row for it, and
// Days is asked only beside zkSpEtap_ID.
constexpr TSprDialogField kDialogFields[] = {
    {"NumPeriod", "Порядковый номер периода", nullptr, "Name", nullptr, 1, 999},
    {"BegMes", "Месяц начала", nullptr, "Name", nullptr, 1, 12},
    {"EndMes", "Месяц конца", nullptr, "Name", nullptr, 1, 12},
    {"SpPeriodType_ID", "Периодичность", "SpPeriodTypeCDS"},
    {"SpUNPReestr_ID", "Блок платежей/начислений", "SpUNPReestrCDS"},
    {"SpKBK_ID", "КБК", "SpKBKCDS", "KBK", "ProcCalcSum"},
    {"Days", "Срок (календарные дни)", nullptr, "Name", "zkSpEtap_ID", 1, 9999},
    {"SpDogTypeCategoryNum_ID", "Счетчик номера", "SpDogTypeCategoryNumCDS"},
    {"SpReestrCategoryNum_ID", "Счетчик номера", "SpReestrCategoryNumCDS"},
    {"cfgSpQueryName_ID", "Системный запрос", "SpQueryNameCDS"},
};

// The name of the subject a row refers to: the row's own name field, else the subjects' register.
QString SubjectNameOf(db::TDataSet* ADataSet, const QString& ANameField, int AID)
{
    // An empty ANameField means that SetupSpecialEditors found no name column in the book. A name
    // column that holds null also falls through to the search by ID.
    if (!ANameField.isEmpty())
        if (const db::TField* n = Fld(ADataSet, ANameField.toLatin1().constData()); n && !n->IsNull())
            return n->AsString();
    QString full, name, inn;
    if (!services::FindUrFizByID(AID, full, name, inn, false))
        return {};
    // A full name made of blanks counts as missing and gives way to the short one. A subject the
    // register does not know has already returned an empty text above.
    return full.trimmed().isEmpty() ? name : full;
}

} // namespace

// ---- the record dialog ----

const TDialogDecl& TSprEditForm::Declaration()
{
    using Self = TSprEditForm;
    // Built on the first call and shared by every later dialog, so nothing that depends on a book
    // may go in here. The panels of optional fields are declared for all books; SetupSpr and
    // SetupSpecialEditors show or hide them. BookFieldsPanel starts empty because SetupBookFields
    // fills it for each book.
    static const TDialogDecl d {.Caption = QStringLiteral("Редактирование записи"),
        .Body = {Panel(TLayout::Form,
            {
                Label(QStringLiteral("Код")),
                Custom(ORMEL_MEMBER(IDEdit)),
                Custom(ORMEL_MEMBER(NameLabel)),
                Custom(ORMEL_MEMBER(NameEdit)),
                Custom(ORMEL_MEMBER(NameMemo)),
                Panel(ORMEL_MEMBER(C3Panel), TLayout::Horizontal, {Custom(ORMEL_MEMBER(C3Label)), Custom(ORMEL_MEMBER(C3Edit))}),
                Panel(ORMEL_MEMBER(FullNamePanel), TLayout::Horizontal,
                    {Custom(ORMEL_MEMBER(FullNameLabel)), Custom(ORMEL_MEMBER(FullNameEdit))}),
                Panel(ORMEL_MEMBER(StreetPrefixPanel), TLayout::Horizontal,
                    {Label(QStringLiteral("Префикс")), Custom(ORMEL_MEMBER(SpStreetPrefixEdit))}),
                Panel(ORMEL_MEMBER(NamePadegPanel), TLayout::Horizontal,
                    {Label(QStringLiteral("Наименование в род. падеже")), Custom(ORMEL_MEMBER(NameRPadegEdit))}),
                Panel(ORMEL_MEMBER(SubjPanel), TLayout::Horizontal,
                    {Custom(ORMEL_MEMBER(SubjLabel)), Custom(ORMEL_MEMBER(SubjEdit)),
                        Button(ORMEL_MEMBER(SubjBtn), QStringLiteral("...")),
                        Custom(ORMEL_MEMBER(SubjNameLabel)).WithStretch(1)}),
                Panel(ORMEL_MEMBER(QueryPanel), TLayout::Horizontal,
                    {Custom(ORMEL_MEMBER(QueryLabel)), Custom(ORMEL_MEMBER(QueryEdit)).WithStretch(1)}),
                Panel(ORMEL_MEMBER(FormulaPanel), TLayout::Horizontal,
                    {Custom(ORMEL_MEMBER(FormulaLabel)), Custom(ORMEL_MEMBER(FormulaEdit)).WithStretch(1)}),
                Panel(ORMEL_MEMBER(BookFieldsPanel), TLayout::Form, {}),
            })},
        .OkCaption = QStringLiteral("Применить"),
        .CancelCaption = QStringLiteral("Отменить"),
        .MinWidth = 520};
    return d;
}

TSprEditForm::TSprEditForm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    // The lines below use the member editors that the declaration names, so the form has to be
    // built before them.
    BuildForm();
    setObjectName(QStringLiteral("EditForm"));
    NameLabel->setText(QStringLiteral("Наименование"));
    FullNameLabel->setText(QStringLiteral("Полное наименование"));
    IDEdit->setReadOnly(true); // codes are always proposed
    NameMemo->setMaximumHeight(90);
    SubjLabel->setText(QStringLiteral("Код субъекта"));
    SubjEdit->setMaximumWidth(110);
    // At most nine digits, so the largest code, 999999999, still fits the 32-bit integer that
    // ApplyEditForm makes of it. An empty text passes too and means that the row has no subject.
    SubjEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), SubjEdit));
    SubjBtn->setToolTip(QStringLiteral("Выбрать субъекта"));
    SubjNameLabel->setWordWrap(true);
    QueryLabel->setText(QStringLiteral("Запрос (из библиотеки запросов)"));
    FormulaLabel->setText(QStringLiteral("Формула расчета суммы планируемой АП (по умолчанию)"));
    QueryEdit->setMinimumWidth(260);
    FormulaEdit->setMinimumWidth(260);
    // Hidden until SetupSpecialEditors finds the fields for them in the book.
    for (QWidget* p : {SubjPanel, QueryPanel, FormulaPanel})
        p->setVisible(false);
    FullNameEdit->installEventFilter(this);
    // The signal textEdited comes from the user's typing and not from setText, so
    // ShowCopiedFullName does not wipe the mark it is about to set. Once the user has typed, the
    // text is his own and gaining the focus no longer selects it.
    connect(FullNameEdit, &QLineEdit::textEdited, this, [this] { FCopiedFullName.clear(); });
}

// Puts the text in as a proposal. FCopiedFullName remembers it, and as long as the field still
// holds exactly that text eventFilter selects it whenever the focus comes in, so that the first
// key typed replaces the whole proposal.
void TSprEditForm::ShowCopiedFullName(const QString& AText)
{
    FullNameEdit->setText(AText);
    FCopiedFullName = AText;
    FullNameEdit->selectAll();
}

bool TSprEditForm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // a click that gives the focus places the cursor after this event: the selection comes after it
    if (AObject == FullNameEdit && AEvent->type() == QEvent::FocusIn && !FCopiedFullName.isEmpty()
        && FullNameEdit->text() == FCopiedFullName)
        QTimer::singleShot(0, FullNameEdit, [e = FullNameEdit, copied = FCopiedFullName] {
            // The text is compared again because it can change between the focus event and this
            // delayed call. The lambda works on its own copy of the mark, and with the edit as the
            // timer's context it does not run once the edit is destroyed.
            if (e->text() == copied)
                e->selectAll();
        });
    return TDialogForm::eventFilter(AObject, AEvent);
}

// The callback runs before the base class opens the list, which gives NarrowQueries the chance to
// filter the dataset and reload the list in time to be shown.
void TSprPopupCombo::showPopup()
{
    if (BeforePopup)
        BeforePopup();
    ui::TLookupCombo::showPopup();
}

// The list closes first and the callback comes after, so WidenQueries lifts the filter when the
// narrowed list is no longer on the screen.
void TSprPopupCombo::hidePopup()
{
    ui::TLookupCombo::hidePopup();
    if (AfterPopup)
        AfterPopup();
}

// ShowEditForm loads the row's name into both the line and the memo, but only one of them is
// visible and edited. The argument must be the window's WithMemo, or the stale one is read.
QString TSprEditForm::NameText(bool AWithMemo) const
{
    return AWithMemo ? NameMemo->toPlainText() : NameEdit->text();
}

// ---- the window ----

TSprFrm::TSprFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = TSprFrm;
    setObjectName(QStringLiteral("SprFrm"));
    setWindowTitle(QStringLiteral("Справочник"));
    const TNode layout = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(ActionToolBar1)),
            Panel(ORMEL_MEMBER(MasterPanel), TLayout::Horizontal,
                {Custom(ORMEL_MEMBER(MasterLabel)), Custom(ORMEL_MEMBER(MasterDBLEdit)),
                    Button(ORMEL_MEMBER(MasterBtn), QStringLiteral("...")),
                    Panel(ORMEL_MEMBER(SpNPPanel), TLayout::Horizontal,
                        {Custom(ORMEL_MEMBER(NPLabel)), Custom(ORMEL_MEMBER(NPEdit)),
                            Button(ORMEL_MEMBER(NPBtn), QStringLiteral("..."))})}),
            Panel(ORMEL_MEMBER(FindPanel), TLayout::Horizontal, {Label(QStringLiteral("Поиск")), Custom(ORMEL_MEMBER(FindEdit))}),
            Panel(TLayout::Horizontal,
                {Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
                    Panel(ORMEL_MEMBER(SpTypeIDListPanel), TLayout::Vertical,
                        {Label(QStringLiteral("Реестры")), Custom(ORMEL_MEMBER(ReestrGrid)),
                            Button(ORMEL_MEMBER(EditReestrBtn), QStringLiteral("Изменить"))
                                .WithHint(QStringLiteral("Привязка к реестрам"))})})
                .WithStretch(1),
            Panel(TLayout::Horizontal,
                {Label(QString()).WithStretch(1), Button(ORMEL_MEMBER(SaveChangeBtn), QStringLiteral("Запомнить")),
                    Button(ORMEL_MEMBER(CancelChangeBtn), QStringLiteral("Отменить")),
                    Button(ORMEL_MEMBER(CloseBtn), QStringLiteral("Закрыть"))}),
        });
    Build(*this, layout, this);
    MasterLabel->setText(QStringLiteral("Населенный пункт"));
    NPLabel->setText(QStringLiteral("Н.п. города"));
    // The views belong to the grids that Build has just made, so they are taken here and set up
    // before any dataset is attached to them.
    Grid = cxGrid->ActiveView();
    ReestrTableView = ReestrGrid->ActiveView();
    Grid->setObjectName(QStringLiteral("Grid"));
    services::SetupGridView(*Grid);
    services::SetupGridView(*ReestrTableView);
    CellDelegate = new TSprCellDelegate(Grid);
    // The delegate only knows how cells look. A change of a flag comes back to the window, where
    // ToggleFlag checks the right to edit and the rules of the book.
    CellDelegate->Toggle = [this](const QString& AField) { ToggleFlag(AField); };
    Grid->setItemDelegate(CellDelegate);
    SpTypeIDListPanel->hide();
    FindPanel->hide();
    SpTypeIDListPanel->setMinimumWidth(220);
    resize(900, 600);
    OrmelProperties().FormStorageFileName = QStringLiteral("Справочники");

    // AAction is a reference to the member, so the member is set before its handler can run.
    // Adding the action to the window as well makes its shortcut work for actions that are not on
    // the toolbar, such as actSaveChange with Ctrl+S.
    auto act = [this](QAction*& AAction, const QString& ACaption, const char* AName, const char* AKeys, auto AHandler) {
        AAction = new QAction(ACaption, this);
        AAction->setObjectName(QString::fromLatin1(AName));
        if (AKeys)
            AAction->setShortcut(QKeySequence(QString::fromLatin1(AKeys)));
        connect(AAction, &QAction::triggered, this, AHandler);
        addAction(AAction);
    };
    act(actInsert, QStringLiteral("Добавить запись"), "actInsert", "Ctrl+N", [this] {
        // A new row takes its master from MasterID, which is -1 while the selector is blank.
        // Adding is therefore refused until a master is chosen, as the row would otherwise belong
        // to none.
        if (FMasterShown && MasterPanel->isVisible() && MasterDBLEdit->currentText().trimmed().isEmpty()) {
            services::ShowWarning(QStringLiteral("Необходимо указать ") + MasterLabel->text());
            MasterDBLEdit->setFocus();
            return;
        }
        ShowEditForm(1);
    });
    act(actDelete, QStringLiteral("Удалить запись"), "actDelete", nullptr, [this] { DeleteRecord(); });
    act(actEdit, QStringLiteral("Редактировать запись"), "actEdit", "Ctrl+E", [this] {
        if (!CDS || !CDS->Active() || CDS->IsEmpty() || GridRowCount() == 0) {
            services::ShowInfo(QStringLiteral("Нет записей для изменения"));
            return;
        }
        ShowEditForm(2);
    });
    act(actFind, QStringLiteral("Поиск"), "actFind", "Ctrl+F", [this] {
        FFindPanelVisible = !FFindPanelVisible;
        FindPanel->setVisible(FFindPanelVisible);
        actFind->setChecked(FFindPanelVisible);
        if (FFindPanelVisible)
            FindEdit->setFocus();
    });
    actFind->setCheckable(true);
    act(actShowHideReestrPanel, QStringLiteral("Панель \"Реестры\""), "actShowHideReestrPanel", "Ctrl+R",
        [this] { ShowReestrPanel(!FReestrListVisible); });
    act(actFilterPanel, QStringLiteral("Панель фильтра"), "actFilterPanel", nullptr, [this] {
        FFilterPanelVisible = !FFilterPanelVisible;
        SetDeletedRowsHidden(FFilterPanelVisible ? FHideDeleted : FHideDeleted);
    });
    act(actExport, QStringLiteral("Экспорт в MS Excel"), "actExport", nullptr, [this] { ExportToExcel(); });
    act(actSelect, QStringLiteral("Выбрать"), "actSelect", "Ctrl+Return", [this] { SelectRecord(); });
    act(actEditReestrList, QStringLiteral("Изменить"), "actEditReestrList", nullptr, [this] { EditReestrList(); });
    act(actSaveChange, QStringLiteral("Запомнить"), "actSaveChange", "Ctrl+S", [this] { SaveChanges(); });
    act(actCancelChange, QStringLiteral("Отменить"), "actCancelChange", nullptr, [this] { CancelChanges(); });
    act(actClose, QStringLiteral("Закрыть"), "actClose", "Alt+F4", [this] { close(); });
    act(actMaster, QStringLiteral("Выбрать из справочника"), "actMaster", nullptr, [this] { ChooseMaster(); });
    act(actNP, QStringLiteral("Выбрать из справочника"), "actNP", nullptr, [this] { ChooseNp(); });
    for (QAction* a : {actInsert, actDelete, actEdit, actFind, actShowHideReestrPanel, actFilterPanel, actExport, actSelect})
        ActionToolBar1->addAction(a);
    // The buttons only trigger the actions, so a button, a shortcut and the toolbar all take the
    // same path and a change to the handler reaches all three.
    connect(SaveChangeBtn, &QPushButton::clicked, actSaveChange, &QAction::trigger);
    connect(CancelChangeBtn, &QPushButton::clicked, actCancelChange, &QAction::trigger);
    connect(CloseBtn, &QPushButton::clicked, actClose, &QAction::trigger);
    connect(MasterBtn, &QPushButton::clicked, actMaster, &QAction::trigger);
    connect(NPBtn, &QPushButton::clicked, actNP, &QAction::trigger);
    connect(EditReestrBtn, &QPushButton::clicked, actEditReestrList, &QAction::trigger);
    // SetupSpr fills these lists and sets their keys, which changes the index too. FInSetup holds
    // those signals back, so that the filter is not rebuilt while MasterID and Np are still being
    // worked out.
    connect(MasterDBLEdit, &QComboBox::currentIndexChanged, this, [this] {
        if (!FInSetup)
            BuildMasterFilter();
    });
    connect(NPEdit, &QComboBox::currentIndexChanged, this, [this] {
        if (!FInSetup)
            BuildMasterFilter();
    });
    // A double click picks a row only in a window opened for choosing, since UpdateActions enables
    // actSelect only with ForChoose. Mode is 1 or 2 while a record is being edited, and then a
    // click must not close the window.
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (actSelect->isEnabled() && Mode == 0)
            SelectRecord();
    });
    connect(FindEdit, &QLineEdit::textChanged, this, [this](const QString& AText) {
        FSearch = {};
        FSearch.Name = AText;
        ApplyFilter();
    });
    EditForm = new TSprEditForm(this);
    auto copyName = [this] { CopyNameToFullName(); };
    connect(EditForm->NameEdit, &QLineEdit::editingFinished, this, copyName);
    connect(EditForm->NameRPadegEdit, &QLineEdit::editingFinished, this, copyName);
    connect(EditForm->FullNameEdit, &QLineEdit::editingFinished, this, copyName);
    // This signal comes with Enter and with the loss of focus. Comparing with the last checked
    // code keeps a refused code from raising its message again each time the focus leaves the
    // field.
    connect(EditForm->SubjEdit, &QLineEdit::editingFinished, this, [this] {
        if (EditForm->isVisible() && EditForm->SubjEdit->text().trimmed() != FCheckedSubjCode)
            CheckSubjectCode();
    });
    connect(EditForm->SubjBtn, &QPushButton::clicked, this, [this] { ChooseSubjectInDialog(); });
    // A book without a subject field passes at once. Otherwise the code is checked again, and one
    // refused earlier is refused here too, because CheckSubjectCode remembers the outcome in
    // FSubjFound.
    EditForm->OnApply = [this] { return SubjField.isEmpty() || CheckSubjectCode(); };
    EditForm->QueryEdit->BeforePopup = [this] { NarrowQueries(); };
    EditForm->QueryEdit->AfterPopup = [this] { WidenQueries(); };
    Area = QStringLiteral("61:44:");
    // A constant that cannot be read must not keep the window from opening, so the same mask that
    // serves as the default is used then.
    try {
        KvartalMask = services::ReadConstValue(QStringLiteral("KadKvartalInputMask"), QStringLiteral("9999999:"));
    } catch (const std::exception&) {
        KvartalMask = QStringLiteral("9999999:");
    }
    // the links of the current row, read when the registers panel is first shown
    _SpTypeIDListCDS = std::make_unique<db::TClientDataSet>();
    _SpTypeIDListCDS->SetName(QStringLiteral("_SpTypeIDListCDS"));
}

// The book is handed in by the caller and not owned here, while its AfterScroll handler captures
// this window. The earlier handler has to go back before the window is gone, or the next scroll
// would call into freed memory. The dataset of links, which the handler also uses, is released
// after that.
TSprFrm::~TSprFrm()
{
    if (FScrollHooked && CDS)
        CDS->AfterScroll = FPrevAfterScroll;
    _SpTypeIDListCDS.reset();
}

bool TSprFrm::Init(QString SpTable, QString Caption, int AInitID, bool AForChoose, int Level, int AMasterID, int ANp,
    int APlanStruct, db::TDataSet* SpCDS)
{
    CDS = SpCDS;
    SpTableName = SpTable.trimmed().left(32);
    InitID = AInitID;
    ForChoose = AForChoose;
    // A negative level means no level, except in SpPlanStruct, where the number is an area and is
    // kept as given. Level -1 thus becomes 0 for SpStreet and stays -1 for SpPlanStruct.
    Uroven = Level < 0 ? 0 : Level;
    if (Same(SpTableName, "SpPlanStruct"))
        Uroven = Level; // the area of the planning structure
    MasterID = AMasterID;
    Np = ANp;
    PlanStruct = APlanStruct;
    C3 = false;
    setWindowTitle(Caption.isEmpty() ? QStringLiteral("Справочник") : Caption);
    return Start();
}

bool TSprFrm::InitC3(QString SpTable, QString Caption, QString AC3Name, QString AC3Type, QString AC3Caption,
    QString AC3CaptionFull, int AInitID, bool AForChoose, int AMasterID, int APlanStruct, db::TDataSet* SpCDS)
{
    // This entry has no parameters for a level or a settlement, so it passes 0 and -1, the values
    // that stand for none. The full caption is cut to 16 characters here and not in StartC3.
    return StartC3(SpTable, Caption, AC3Name, AC3Type, AC3Caption, AC3CaptionFull.left(16), 0, AInitID, AForChoose, AMasterID, -1,
        APlanStruct, SpCDS);
}

bool TSprFrm::StartC3(const QString& ASpTable, const QString& ACaption, const QString& AC3Name, const QString& AC3Type,
    const QString& AC3Caption, const QString& AC3CaptionFull, int ALevel, int AInitID, bool AForChoose, int AMasterID, int ANp,
    int APlanStruct, db::TDataSet* ASpCDS)
{
    CDS = ASpCDS;
    SpTableName = ASpTable.trimmed().left(32);
    InitID = AInitID;
    ForChoose = AForChoose;
    Uroven = ALevel;
    MasterID = AMasterID;
    Np = ANp;
    PlanStruct = APlanStruct;
    C3 = true;
    C3Name = AC3Name.trimmed().left(16);
    C3NameFull = AC3CaptionFull;
    C3Caption = AC3Caption;
    // Only the first letter of the type counts, in either case, and two spellings are folded into
    // others: Char becomes C and then S, numeric becomes N and then K. ApplyFilter treats S or an
    // empty type as text, and ApplyEditForm parses a number for K alone.
    QString t = AC3Type.trimmed().toUpper().left(1);
    if (t == QLatin1String("C"))
        t = QStringLiteral("S");
    else if (t == QLatin1String("N"))
        t = QStringLiteral("K");
    C3Type = t;
    setWindowTitle(ACaption.isEmpty() ? QStringLiteral("Справочник") : ACaption);
    return Start();
}

// There is no quiet failure here: a missing dataset is thrown as an error, so the callers' result
// is true whenever they return.
bool TSprFrm::Start()
{
    if (!CDS)
        throw EOrmelError(QStringLiteral("Не передан набор данных справочника ") + SpTableName);
    SetupSpr();
    return true;
}

// Takes a snapshot of the window's state for SprBaseFilter. It has to be taken anew after MasterID
// or Np changes, and only after the book is open, because the Has values depend on the fields
// being there.
TSprFilterInput TSprFrm::FilterInput() const
{
    TSprFilterInput in;
    in.Table = SpTableName;
    in.DataSetName = CDS ? CDS->Name() : QString();
    in.Uroven = Uroven;
    in.MasterID = MasterID;
    in.Np = Np;
    in.HasUr = Fld(CDS, "Ur") != nullptr;
    in.HasSeason = Fld(CDS, "IsSeasonK") != nullptr;
    in.HasTypeList = Fld(CDS, "Calc_AdmSpTypeIDList") != nullptr;
    in.HasBaseField = Fld(CDS, "SpBase_ID") != nullptr;
    in.HasGorodField = Fld(CDS, "SpGorod_ID") != nullptr;
    const bool admin = services::HasServices() && services::Services().UserGrandAdmin;
    // False in one case only: an administrator who browses, with InitID -1 and no choosing. The
    // same administrator choosing a row, or opening the book on a given row, gets the limit to the
    // user's bases like everyone else.
    in.UserBases = !(InitID == -1 && !ForChoose && admin);
    in.UserBaseID = services::HasServices() ? services::Services().UserBaseID : 0;
    return in;
}

// Only the text is composed here. SetupSpr and ApplyFilter put it on the dataset, joined with the
// search by SprListFilter.
void TSprFrm::ComposeBaseFilter()
{
    EmptyFilterStr = SprBaseFilter(FilterInput());
}

// The order of the steps matters. The book is opened before its fields are asked for; the master
// is worked out before the base filter is composed, because the filter uses MasterID; and the
// filter is set before the start row is located, so that the row is searched among those that will
// be shown.
void TSprFrm::SetupSpr()
{
    FInSetup = true;
    // Clears the flag on every way out, an exception included. If it stayed set, choosing another
    // master would no longer refilter the book.
    struct TDone {
        TSprFrm& W;
        ~TDone() { W.FInSetup = false; }
    } done {*this};
    GenID = 0;
    // The dataset belongs to the caller, so its own filter is kept here for CloseQuery to put
    // back.
    SaveFilter = CDS->Filter();
    SaveFiltered = CDS->Filtered();
    // Each level of a book has its own edit right: SpArea at level 2 is checked as SpArea2, at
    // level 0 as SpArea. SpPlanStruct keeps its plain name, since its number is an area and not a
    // level.
    AdmTableName = Uroven != 0 && !Same(SpTableName, "SpPlanStruct") ? SpTableName + QString::number(Uroven) : SpTableName;
    const uint16_t flags = SprBookFlags(SpTableName);
    if (flags & sbReadOnly) {
        CanEditMode = false;
    } else {
        // If the right cannot be found out, the book opens for reading only.
        try {
            CanEditMode = services::CheckSprEditRight(AdmTableName, false);
        } catch (const std::exception&) {
            CanEditMode = false;
        }
    }
    SpNPPanel->setVisible(CDS->Name().contains(QLatin1String("SpStreet")));
    IsDisableAddTable = flags & sbNoAdd;
    IsDisableDelTable = flags & sbNoDelete;
    if (!DS) {
        DS = SPDM() && SPDM()->Holds(CDS->Name()) ? &SPDM()->DataSource(CDS->Name()) : nullptr;
    }
    // data
    if (flags & sbReread) {
        services::RefreshDataSet(CDS, true, 0, false, 0);
    } else {
        services::OpenDataSetIfClosed(CDS, false, true);
    }
    // the fields are known once the book is open: a book opened here for the first time has its full name too
    WithMemo = !Fld(CDS, "FullName") && !Same(SpTableName, "SpKvartal");
    // an extra column the book has no field for is neither shown nor asked
    if (C3 && CDS->Active() && !Fld(CDS, C3Name.toLatin1().constData()))
        C3 = false;
    ApplyColumns();
    // the record dialog's layout
    EditForm->C3Panel->setVisible(C3);
    EditForm->C3Label->setText(C3NameFull);
    const bool fullName = Fld(CDS, "FullName") && !WithMemo && !Same(SpTableName, "SpKvartal");
    EditForm->FullNamePanel->setVisible(fullName);
    EditForm->NameEdit->setVisible(!WithMemo);
    EditForm->NameMemo->setVisible(WithMemo);
    EditForm->StreetPrefixPanel->setVisible(flags & sbStreetPrefix);
    if (flags & sbStreetPrefix)
        EditForm->SpStreetPrefixEdit->SetList(Book("SpStreetPrefixCDS"), QStringLiteral("ID"), QStringLiteral("Prefix"));
    if (Same(SpTableName, "SpKvartal")) {
        Area = services::ReadConstValue(QStringLiteral("DefArea"), QStringLiteral("61:44:"));
        // In a Qt mask 9 is a required digit, 0 an optional one, and the colon stands for itself.
        // The default quarter mask therefore takes seven digits and a colon, and the area mask two
        // pairs of digits, as in 61:44:. The colons are part of the text that is read back and
        // stored.
        EditForm->NameEdit->setInputMask(KvartalMask);
        EditForm->C3Edit->setInputMask(QStringLiteral("00:00:"));
    } else {
        EditForm->NameEdit->setInputMask(QString());
        EditForm->C3Edit->setInputMask(QString());
    }
    SetupSpecialEditors();
    SetupBookFields();
    // the master
    const TSprMasterInfo master = SprMasterOf(CDS->Name(), Fld(CDS, "SpGorod_ID") != nullptr);
    FMasterShown = master.Kind != TSprMaster::None;
    MasterPanel->setVisible(FMasterShown);
    if (FMasterShown) {
        MasterLabel->setText(master.Label);
        MasterDBLEdit->SetList(Book(master.List.toLatin1().constData()), QStringLiteral("ID"), QStringLiteral("Name"));
        if (SpNPPanel->isVisibleTo(this) || CDS->Name().contains(QLatin1String("SpStreet")))
            NPEdit->SetList(Book("SpNpCDS"), QStringLiteral("ID"), QStringLiteral("Name"));
        if (master.Kind == TSprMaster::City) {
            int city = MasterID;
            // The city of the row to open on wins over the MasterID passed in, as that row would
            // otherwise be filtered away. Without such a row and without a master, the default
            // from DefGorod_ID is taken, but only if it is a whole number, not negative and
            // present in the cities' book. A default such as abc, or a code no city has, leaves
            // MasterID as it was.
            if (InitID != 0 && InitID != -1) {
                const Variant g = services::GetSprFieldValue(CDS, Variant(int32_t(InitID)), QStringLiteral("SpGorod_ID"));
                if (!g.IsEmptyOrNull())
                    city = g.AsInteger();
            } else if (MasterID < 0) {
                bool ok = false;
                const int def = services::ReadConstValue(QStringLiteral("DefGorod_ID"), QStringLiteral("0")).trimmed().toInt(&ok);
                if (ok && def >= 0
                    && !services::GetSprFieldValue(Book("SpGorodCDS"), Variant(int32_t(def)), QStringLiteral("ID"))
                            .IsEmptyOrNull())
                    city = def;
            }
            MasterID = city;
        }
        // The number -1 stands for no master, and an empty key leaves the selector without a
        // choice.
        MasterDBLEdit->SetKey(MasterID == -1 ? Variant() : Variant(int32_t(MasterID)));
        if (Np != -1)
            NPEdit->SetKey(Variant(int32_t(Np)));
    }
    // the bases' book is shown whole to the administrator browsing
    if (db::TDataSet* bases = Book("SpBaseCDS")) {
        const TSprFilterInput in = FilterInput();
        try {
            if (in.UserBases) {
                bases->SetFilter(QStringLiteral("IsShow='Y'"));
                bases->SetFiltered(true);
            }
        } catch (const std::exception&) {
        }
    }
    ComposeBaseFilter();
    FSearch = {};
    FilterSQL = SprListFilter(EmptyFilterStr, {});
    // A filter that the dataset refuses is dropped, so that the window still opens, with the book
    // unfiltered.
    try {
        CDS->SetFilterOptions(db::foCaseInsensitive);
        if (CDS->Filter() != FilterSQL)
            CDS->SetFilter(FilterSQL);
        CDS->SetFiltered(!FilterSQL.isEmpty());
    } catch (const std::exception&) {
        CDS->SetFilter(QString());
        CDS->SetFiltered(false);
    }
    // the current row
    bool initDeleted = false;
    // InitID -1 means that no start row was asked for. An ID that is not found is reported, and
    // the window then starts at the first row.
    if (InitID == -1) {
        CDS->First();
    } else if (LocateByID(CDS, InitID, QStringLiteral("ID"),
                   QStringLiteral("Запись с кодом ") + QString::number(InitID) + QStringLiteral(" не найдена!"), false)) {
        initDeleted = FieldText(CDS, "IsDel").toUpper() == QLatin1String("Y");
    } else {
        services::ShowWarning(QStringLiteral("Запись с кодом ") + QString::number(InitID) + QStringLiteral(" не найдена!"));
        CDS->First();
    }
    // Deleted rows are hidden from the start, unless the row to open on is itself marked deleted,
    // since hiding it would leave the window without the row it was opened for.
    SetDeletedRowsHidden(Fld(CDS, "IsDel") && !initDeleted);
    if (Same(SpTableName, "SpStreet") || Fld(CDS, "SpArDogType_ID"))
        services::OpenDataSetIfClosed(Book("SpArDogTypeCDS"));
    if (Fld(CDS, "SpLArDogType_ID"))
        services::OpenDataSetIfClosed(Book("SpLArDogTypeCDS"));
    // lengths of the dialog's texts
    if (const db::TField* n = Fld(CDS, "Name"); n && n->Size() > 0)
        EditForm->NameEdit->setMaxLength(n->Size());
    // A size of 0 or less gives no limit to apply, so the editor keeps the one it has; otherwise
    // the user cannot type more than the column holds.
    if (const db::TField* n = Fld(CDS, "FullName"); n && n->Size() > 0)
        EditForm->FullNameEdit->setMaxLength(n->Size());
    CanReestrListVisible = Fld(CDS, "Calc_AdmSpTypeIDList") != nullptr;
    // Without the right to edit the cells take no input at all, whatever single fields would
    // allow.
    Grid->setEditTriggers(
        CanEditMode ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed : QAbstractItemView::NoEditTriggers);
    UpdateActions();
}

// Keeps those columns of ColumnFields that the book has, in that order, and then builds the
// delegate's cell rules from the same list. Reread calls it again because closing the book frees
// the field objects the grid was set up with.
void TSprFrm::ApplyColumns()
{
    TListDecl decl;
    decl.StorageName = QStringLiteral("Справочник (") + SpTableName + QStringLiteral(")");
    FColumnNames.clear();
    FColumnNames.reserve(ColumnFields().size() + 1);
    for (const QString& name : ColumnFields()) {
        QString field = name;
        // The entry C3 in the list marks a place only: the field named in C3Name is shown there,
        // and the place is skipped when the window has no extra column.
        if (name == QLatin1String("C3")) {
            if (!C3)
                continue;
            field = C3Name;
        }
        const db::TField* f = CDS->FindField(field);
        if (!f || !ShowsColumn(field))
            continue;
        // the rules of the columns with their own
        if (Same(field, "FullName") && (WithMemo || Same(SpTableName, "SpKvartal")))
            continue;
        // The extra column's field may be listed under its own name as well. It is skipped there,
        // or it would appear twice, the second time without C3Caption.
        if (C3 && name != QLatin1String("C3") && field.compare(C3Name, Qt::CaseInsensitive) == 0)
            continue;
        if (Same(field, "Sp_ID") && !Same(SpTableName, "SpKBKHist"))
            continue;
        if (Same(field, "KBK") && CDS->FindField(QStringLiteral("SpKBK_ID")))
            continue;
        // The column is shown only where the book stores it; a calculated or looked-up field of
        // the same name is left out.
        if (Same(field, "WithSum") && f->FieldKind() != db::TFieldKind::fkData)
            continue;
        // the program's own name of a row (what its code looks the row up by) means nothing to a clerk
        if (Same(field, "WorkName"))
            continue;
        FColumnNames.push_back(f->FieldName().toLatin1());
        QString caption;
        int width = 0;
        if (name == QLatin1String("C3")) {
            caption = C3Caption;
            width = 70;
        } else if (const TSprColumnRow* row = FindSprColumn(field, SpTableName)) {
            caption = row->Caption ? QString::fromUtf8(row->Caption) : QString();
            width = row->Width;
        }
        // The width is divided by 8 in whole numbers, so the 70 of the extra column becomes 8. A
        // field without a row in the column table goes in with an empty caption and width 0. The
        // field pointer is filled in below.
        decl.Columns.push_back({nullptr, caption, width / 8});
    }
    // Each pass of the loop above that adds a name also adds its column, so index i means the same
    // field in both lists. The columns only borrow the characters of FColumnNames, which is a
    // member and is not touched again until the next call.
    for (size_t i = 0; i < FColumnNames.size(); ++i)
        decl.Columns[i].Field = FColumnNames[i].constData();
    ApplyListDecl(decl, *Grid, *CDS);
    if (WithMemo)
        if (db::TField* n = Fld(CDS, "Name"))
            n->SetDisplayWidth(80);
    if (Same(SpTableName, "SpKvartal"))
        if (db::TField* n = Fld(CDS, "Name"))
            n->SetReadOnly(true);
    // the key columns show the names of their books' rows, the Y/N columns are check boxes
    CellDelegate->Rules.clear();
    for (const QByteArray& name : FColumnNames) {
        const QString field = QString::fromLatin1(name);
        const db::TField* f = CDS->FindField(field);
        TSprCellRule rule;
        if (f && SprIsFlagColumn(*CDS, *f)) {
            rule.Flag = true;
        } else if (const TSprLookupRow* look = FindSprLookup(field)) {
            const QString book = QString::fromLatin1(look->Book);
            db::TDataSet* ds = nullptr;
            try {
                ds = look->FromDataModule ? &services::Services().DataSets().DataSet(book) : Book(look->Book);
                if (ds && ds != CDS)
                    services::OpenDataSetIfClosed(ds);
            } catch (const std::exception&) {
                ds = nullptr; // the key shows as it is
            }
            // A look-up rule needs an open book other than this one, with the result field in it.
            // Failing that, the column gets no rule and shows the bare key.
            if (!ds || ds == CDS || !ds->Active() || !ds->FindField(QString::fromLatin1(look->Result)))
                continue;
            rule.LookupBook = ds;
            rule.LookupResult = QString::fromLatin1(look->Result);
        } else {
            continue;
        }
        // Rules are stored under the upper-case name, and IsFlagColumn searches the same way, so
        // the case used for a field name does not matter.
        CellDelegate->Rules.insert(field.toUpper(), rule);
    }
}

QString TSprFrm::CellText(int ARow, const QString& AField) const
{
    return CellDelegate->RowText(*Grid, ARow, AField);
}

bool TSprFrm::IsFlagColumn(const QString& AField) const
{
    auto it = CellDelegate->Rules.constFind(AField.toUpper());
    return it != CellDelegate->Rules.constEnd() && it->Flag;
}

// Returns true only when the changed row has been posted. The rights, the read-only mark and the
// book's own refusal are all checked before the row goes into edit, so a refusal leaves the
// dataset as it was.
bool TSprFrm::ToggleFlag(const QString& AField)
{
    db::TField* f = CDS ? CDS->FindField(AField) : nullptr;
    if (!f || !IsFlagColumn(AField) || !CanEditMode || f->ReadOnly() || CDS->IsEmpty() || GridRowCount() == 0)
        return false;
    const QString old = f->IsNull() ? QString() : f->AsString();
    const db::TField* id = Fld(CDS, "ID");
    const QString refusal = SprFlagChangeRefusal(SpTableName, AField, id && !id->IsNull() ? id->AsInteger() : 0, old);
    if (!refusal.isEmpty()) {
        services::ShowError(refusal);
        return false;
    }
    // A null or any other value than Y counts as off, so the first toggle of an unset flag writes
    // Y and the next one N.
    const bool on = old.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    try {
        if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
            CDS->Edit();
        f->SetAsString(on ? QStringLiteral("N") : QStringLiteral("Y"));
        CDS->Post();
    } catch (const EAbort&) {
        // EAbort is the sign that a rule has stopped the change, so the edit is undone without a
        // message here. Other errors are undone and shown.
        CDS->Cancel();
        return false;
    } catch (const std::exception& e) {
        CDS->Cancel();
        services::ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    UpdateActions();
    return true;
}

bool TSprFrm::ExportToExcel()
{
    if (!CDS || !CDS->Active())
        return false;
    services::TExportGrid g = services::ExportGridOf(*Grid);
    // Deleted rows are hidden by a filter of the grid and not of the book, so the export is given
    // the same condition to leave them out.
    if (FHideDeleted)
        if (const db::TField* del = Fld(CDS, "IsDel"))
            g.Include = [del] { return del->IsNull() || del->AsString().toUpper() != QLatin1String("Y"); };
    return services::ExportGridToFile(0, g, services::efXlsx, false, false, 0, false);
}

// Takes the selectors' keys into MasterID and Np and refilters the book. It does nothing for a
// book without a master, whose MasterID stays as the caller gave it.
void TSprFrm::BuildMasterFilter()
{
    if (!FMasterShown || !CDS)
        return;
    MasterID = MasterDBLEdit->currentText().trimmed().isEmpty() || MasterDBLEdit->Key().IsEmptyOrNull()
        ? -1
        : MasterDBLEdit->Key().AsInteger();
    if (SpNPPanel->isVisibleTo(this)) {
        if (db::TDataSet* np = NPEdit->ListDataSet()) {
            try {
                // The settlements are narrowed to the chosen city: MasterID 7 gives SpGorod_ID=7,
                // and with no city the filter is switched off and all of them are listed.
                np->SetFilter(MasterID == -1 ? QString() : QStringLiteral("SpGorod_ID=") + QString::number(MasterID));
                np->SetFiltered(MasterID != -1);
            } catch (const std::exception&) {
            }
            // A settlement picked under the former city is not found in the narrowed list, so its
            // key is cleared. This must come before Np is read below, or the book would be
            // filtered by the new city and an old settlement together, which no row would match.
            if (!NPEdit->Key().IsEmptyOrNull()
                && services::GetSprFieldValue(np, NPEdit->Key(), QStringLiteral("ID")).IsEmptyOrNull())
                NPEdit->SetKey(Variant());
        }
        Np = NPEdit->Key().IsEmptyOrNull() ? -1 : NPEdit->Key().AsInteger();
    }
    // the level and the bases stay with the new master
    ComposeBaseFilter();
    ApplyFilter();
}

// Joins the base filter with the current search and puts the result on the book. It can be called
// at any time after setup, as an unchanged filter is not set again.
void TSprFrm::ApplyFilter()
{
    if (!CDS)
        return;
    TSprSearch s = FSearch;
    s.C3Field = C3 ? C3Name : QString();
    s.C3Text = C3Type == QLatin1String("S") || C3Type.isEmpty();
    FilterSQL = SprListFilter(EmptyFilterStr, s);
    // Compared without regard to case and outer blanks. An empty filter is expected to be switched
    // off, so a difference in the Filtered flag alone also leads to setting it anew.
    if (CDS->Filter().trimmed().toUpper() != FilterSQL.trimmed().toUpper() || CDS->Filtered() != !FilterSQL.isEmpty()) {
        // the row the user was on stays current when the new filter keeps it
        const db::TField* idField = Fld(CDS, "ID");
        const int current = idField && CDS->Active() && !CDS->IsEmpty() && !idField->IsNull() ? idField->AsInteger() : -1;
        // The destructor runs at the end of this block, after the new filter or one of its
        // fallbacks is in place, and goes back to the remembered row. A value of -1 means there
        // was no row to return to, and a row the filter has dropped is simply not found.
        struct TBack {
            db::TDataSet* D;
            int ID;
            ~TBack()
            {
                if (ID != -1 && D->Active())
                    LocateByID(D, ID, QStringLiteral("ID"), QString(), false);
            }
        } back {CDS, current};
        try {
            CDS->SetFilterOptions(db::foCaseInsensitive);
            CDS->SetFilter(FilterSQL);
            CDS->SetFiltered(!FilterSQL.isEmpty());
        } catch (const std::exception&) {
            // a list filter that cannot be applied gives way to the base filter, or to none
            bool based = false;
            if (FailedFilterKeepsBase)
                try {
                    CDS->SetFilter(EmptyFilterStr);
                    CDS->SetFiltered(!EmptyFilterStr.isEmpty());
                    based = true;
                } catch (const std::exception&) {
                }
            if (!based) {
                CDS->SetFilter(QString());
                CDS->SetFiltered(false);
            }
        }
    }
    SetBrowseMode();
}

void TSprFrm::SetMasterEditable(bool AEditable)
{
    MasterDBLEdit->SetReadOnly(!AEditable);
    NPEdit->SetReadOnly(!AEditable);
    MasterDBLEdit->setEnabled(AEditable);
    NPEdit->setEnabled(AEditable);
    MasterLabel->setEnabled(AEditable);
    NPLabel->setEnabled(AEditable);
}

void TSprFrm::SetBrowseMode()
{
    Mode = 0;
    // A window opened on a given row with its master filled in locks the master, so that the row
    // cannot be filtered away. With InitID 5 and a city shown, the selectors are read-only; with
    // InitID -1, or an empty master, they stay open.
    SetMasterEditable(!(InitID != -1 && !MasterDBLEdit->currentText().trimmed().isEmpty()));
    if (isVisible())
        Grid->setFocus();
    UpdateActions();
}

// Counts the rows left after the grid's own filter. It can be 0 while the book is not empty, when
// each of its rows is marked deleted, which is why callers test both.
int TSprFrm::GridRowCount() const
{
    return Grid->DataController().VisibleRecordCount();
}

// The choice is remembered even if the book has no IsDel column, and SaveChanges applies it again
// after a reread. The filter holds the column's number, so it has to be set anew whenever the
// columns are rebuilt.
void TSprFrm::SetDeletedRowsHidden(bool AHide)
{
    FHideDeleted = AHide;
    if (!CDS)
        return;
    const int col = Grid->Model().ColumnOfField(QStringLiteral("IsDel"));
    if (AHide && col >= 0) {
        // by the stored mark: the column shows a box, not the letter
        Grid->DataController().SetRowFilter([this, col](int ARow) {
            return Grid->Model().Value(ARow, col).AsString().trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) != 0;
        });
    } else {
        Grid->DataController().SetRowFilter({});
    }
    UpdateActions();
}

// Works out the state of every listed action from the rights, the flags and the rows, keeping
// nothing from before. Whatever changes the rows, the filter or the mode has to call it
// afterwards.
void TSprFrm::UpdateActions()
{
    const bool rows = CDS && CDS->Active() && !CDS->IsEmpty() && GridRowCount() > 0;
    actInsert->setEnabled(CanEditMode && !IsDisableAddTable);
    actDelete->setEnabled(CanEditMode && rows && !IsDisableDelTable);
    actEdit->setEnabled(CanEditMode && rows);
    actFind->setEnabled(rows);
    actShowHideReestrPanel->setEnabled(CanReestrListVisible && rows);
    actExport->setEnabled(rows);
    actSelect->setEnabled(ForChoose && rows);
    actSelect->setVisible(ForChoose);
    actEditReestrList->setEnabled(CanEditMode && rows);
}

// Proposes the code for a new row. The server's generator value wins only when it is ahead of all
// known codes: with generator 15 and maximum 12 the code is 15, with generator 10 and maximum 12
// it is 13. A generator value of 0 or less also leads to the maximum plus one.
int TSprFrm::GetNewCode()
{
    // MaxID only grows here, because ApplyEditForm raises it for rows added in this window that
    // the server has not seen yet. Taking the server's maximum alone would propose their codes a
    // second time.
    MaxID = std::max(MaxID, services::GetMaxID(SpTableName));
    GenID = std::max(0, services::GetGenValue(SpTableName, true));
    return GenID > 0 && GenID > MaxID ? GenID : MaxID + 1;
}

// AMode 1 adds a row and 2 edits the current one. Up to the dialog's close the book is only read,
// so cancelling has nothing to undo in it. AFocus, when given, takes the focus from the name
// field.
bool TSprFrm::ShowEditForm(int AMode, QWidget* AFocus)
{
    if (!CDS)
        return false;
    Mode = AMode;
    TSprEditForm& e = *EditForm;
    e.ForgetCopiedFullName();
    e.NamePadegPanel->setVisible(Fld(CDS, "NameRPadeg") != nullptr);
    // The dialog is not open yet, so isVisible would be false for all of its panels; isVisibleTo
    // tells whether the panel will show once it is. A panel hidden by the setup means that the
    // book lacks the field, and FieldByName must not be asked for it.
    if (e.StreetPrefixPanel->isVisibleTo(&e))
        e.SpStreetPrefixEdit->SetKey(AMode == 2 ? CDS->FieldByName(QStringLiteral("SpStreetPrefix_ID")).Value() : Variant());
    if (AMode == 1) {
        e.setWindowTitle(QStringLiteral("Добавление новой записи"));
        e.NameEdit->clear();
        e.NameMemo->clear();
        e.NameRPadegEdit->clear();
        e.FullNameEdit->clear();
        e.IDEdit->setText(QString::number(GetNewCode()));
        // A new row starts with 0 in the extra field unless the type is S. A text field starts
        // with the area prefix if the book has an Area column, and empty if not.
        if (C3)
            e.C3Edit->setText(C3Type != QLatin1String("S") ? QStringLiteral("0") : (Fld(CDS, "Area") ? Area : QString()));
    } else {
        e.setWindowTitle(QStringLiteral("Изменение текущей записи"));
        e.IDEdit->setText(FieldText(CDS, "ID"));
        e.NameEdit->setText(FieldText(CDS, "Name"));
        e.NameMemo->setPlainText(FieldText(CDS, "Name"));
        e.FullNameEdit->setText(FieldText(CDS, "FullName"));
        e.NameRPadegEdit->setText(FieldText(CDS, "NameRPadeg"));
        if (C3)
            e.C3Edit->setText(FieldText(CDS, C3Name.toLatin1().constData()));
    }
    if (!SubjField.isEmpty()) {
        const db::TField* id = Fld(CDS, SubjField.toLatin1().constData());
        const bool has = AMode == 2 && id && !id->IsNull();
        e.SubjEdit->setText(has ? id->AsString() : QString());
        FSubjName = has ? SubjectNameOf(CDS, SubjNameField, id->AsInteger()) : QString();
        // The loaded code counts as checked, so applying the dialog without touching it does not
        // search the register again and does not replace the stored name.
        FCheckedSubjCode = e.SubjEdit->text().trimmed();
        FSubjFound = true;
        e.SubjNameLabel->setText(FSubjName);
    }
    LoadBookFields(AMode == 2);
    if (e.QueryPanel->isVisibleTo(&e))
        e.QueryEdit->SetKey(AMode == 2 ? CDS->FieldByName(QStringLiteral("qlMain_ID")).Value() : Variant());
    if (e.FormulaPanel->isVisibleTo(&e))
        e.FormulaEdit->SetKey(AMode == 2 ? CDS->FieldByName(QStringLiteral("Formula_ID")).Value() : Variant());
    QWidget* nameField = WithMemo ? static_cast<QWidget*>(e.NameMemo) : e.NameEdit;
    nameField->setFocus();
    if (!WithMemo)
        e.NameEdit->selectAll();
    if (AFocus)
        AFocus->setFocus();
    if (e.exec() != QDialog::Accepted) {
        SetBrowseMode();
        return false;
    }
    const bool written = ApplyEditForm();
    FSearch = {};
    if (written)
        AfterEditForm();
    return written;
}

// Called when the name, its genitive form or the full name is left. It fills the full name only
// while that is blank, so text the user typed stays, and clearing the field brings the proposal
// back. The first test ignores signals that arrive while the dialog is closed or its OK button is
// off.
void TSprFrm::CopyNameToFullName()
{
    TSprEditForm& e = *EditForm;
    if (!e.OkBtn->isEnabled() || !e.isVisible())
        return;
    if (e.FullNamePanel->isVisibleTo(&e) && e.FullNameEdit->text().trimmed().isEmpty())
        e.ShowCopiedFullName(e.NameText(WithMemo).trimmed());
}

// Writes the dialog into the row: for a new one the key and defaults first, then the master, then
// the dialog's own editors, so that what the user entered wins over a default. True means that the
// row holds the dialog's values; the post at the end may still have been refused. On false with a
// message or an error the edit is undone.
bool TSprFrm::ApplyEditForm()
{
    TSprEditForm& e = *EditForm;
    const QString name = e.NameText(WithMemo);
    auto cancel = [this] {
        try {
            CDS->Cancel();
        } catch (const std::exception&) {
        }
    };
    try {
        if (Same(SpTableName, "SpKvartal")) {
            bool found = false;
            // The search below moves the cursor, so the place is kept and restored before any edit
            // begins; without this an edit would write into whatever row the search stopped on.
            // The controls are off meanwhile to keep the grid from following each step.
            const db::TBookmark mark = CDS->GetBookmark();
            CDS->DisableControls();
            for (CDS->First(); !CDS->Eof() && !found; CDS->Next())
                found = FieldText(CDS, "Name").compare(name, Qt::CaseInsensitive) == 0
                    && FieldText(CDS, "Area").compare(e.C3Edit->text(), Qt::CaseInsensitive) == 0;
            if (CDS->BookmarkValid(mark))
                CDS->GotoBookmark(mark);
            CDS->EnableControls();
            if (found) {
                services::ShowError(QStringLiteral("Данный квартал уже имеется в классификаторе!"));
                return false;
            }
        }
        int code = 0;
        if (Mode == 1) {
            code = e.IDEdit->text().trimmed().toInt();
            // An empty or non-numeric text converts to 0 as well, so this one test covers them
            // all.
            if (code == 0) {
                services::ShowError(QStringLiteral("Поле КОД должно содержать целое положительное число!"));
                return false;
            }
            try {
                CDS->Append();
                CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(code);
                // A new row is its own main row unless the book says otherwise: with code 25 and
                // master 7, SpArea gets Main_ID 7 and any other book 25. A value the dataset has
                // already put in on Append is kept.
                if (db::TField* m = Fld(CDS, "Main_ID"); m && m->IsNull())
                    m->SetAsInteger(Same(SpTableName, "SpArea") && MasterID != -1 ? MasterID : code);
                if (Same(SpTableName, "SpArea") && Uroven > 0)
                    if (db::TField* l = Fld(CDS, "AREALEVEL"))
                        l->SetAsInteger(Uroven);
                // A user base of 0 means that the user is bound to none, and the field then keeps
                // what it has.
                if (db::TField* b = Fld(CDS, "SpBase_ID"); b && services::Services().UserBaseID != 0)
                    b->SetAsInteger(services::Services().UserBaseID);
                if (db::TField* s = Fld(CDS, "SpUNPState_ID"))
                    s->SetAsInteger(2);
                if (db::TField* l = Fld(CDS, "AREALEVEL"); l && Uroven != 0)
                    l->SetAsInteger(Uroven);
                if (Same(SpTableName, "zkSpReestr"))
                    if (db::TField* q = Fld(CDS, "cfgSpQueryName_ID"); q && q->IsNull())
                        q->SetAsInteger(13);
            } catch (const std::exception&) {
                cancel();
                services::ShowError(QStringLiteral("Указанный КОД справочника выходит за пределы отведенного \r\nдиапазона!"));
                return false;
            }
        }
        // A row added above is already in insert state, and so is a refused one left from an
        // earlier try; Edit is needed only when no edit is open.
        if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
            CDS->Edit();
        if (db::TField* ur = Fld(CDS, "Ur"); ur && Uroven > 0)
            ur->SetAsInteger(Uroven);
        if (db::TField* p = Fld(CDS, "SpStreetPrefix_ID"); p && e.StreetPrefixPanel->isVisibleTo(&e))
            p->SetValue(e.SpStreetPrefixEdit->Key());
        if (db::TField* np = Fld(CDS, "SpNP_ID"); np && SpNPPanel->isVisibleTo(this))
            np->SetValue(NPEdit->Key());
        // At most one master column is written, the first that the book has in this order. A row
        // with a settlement gets no city from here, and for this test SpNP_ID has to be written
        // before, as is done just above.
        if (FMasterShown && MasterID != -1) {
            db::TField* np = Fld(CDS, "SpNP_ID");
            if (db::TField* g = Fld(CDS, "SpGorod_ID")) {
                if (!np || np->IsNull())
                    g->SetAsInteger(MasterID);
            } else if (db::TField* a = Fld(CDS, "SpArea_ID")) {
                a->SetAsInteger(MasterID);
            } else if (db::TField* c = Fld(CDS, "SpClassificationCategory_ID")) {
                c->SetAsInteger(MasterID);
            } else if (db::TField* s = Fld(CDS, "SpSudKat_ID")) {
                s->SetAsInteger(MasterID);
            }
        }
        if (Same(SpTableName, "SpKvartal")) {
            // the number is read-only in the grid: only this dialog writes it, under the quarter mask
            db::TField& number = CDS->FieldByName(QStringLiteral("Name"));
            const bool readOnly = number.ReadOnly();
            number.SetReadOnly(false);
            // The read-only mark goes back on both ways out. The error is passed on, so that the
            // outer handler undoes the edit.
            try {
                number.SetAsString(e.NameEdit->text());
            } catch (...) {
                number.SetReadOnly(readOnly);
                throw;
            }
            number.SetReadOnly(readOnly);
            if (db::TField* f = Fld(CDS, "FullName"))
                f->SetAsString(e.NameEdit->text());
        } else {
            if (db::TField* f = Fld(CDS, "Name"))
                f->SetAsString(name.trimmed());
            if (db::TField* f = Fld(CDS, "FullName"))
                f->SetAsString(e.FullNameEdit->text().trimmed());
            if (db::TField* f = Fld(CDS, "NameRPadeg"))
                f->SetAsString(e.NameRPadegEdit->text().trimmed());
        }
        // An empty code stores null and clears the name with it. FSubjName is what ShowEditForm,
        // the last check or the last choice left behind, so it matches the code only if the dialog
        // let no unchecked code through.
        if (!SubjField.isEmpty()) {
            const QString code = e.SubjEdit->text().trimmed();
            CDS->FieldByName(SubjField).SetValue(code.isEmpty() ? Variant::Null() : Variant(int32_t(code.toInt())));
            if (db::TField* n = SubjNameField.isEmpty() ? nullptr : Fld(CDS, SubjNameField.toLatin1().constData())) {
                if (code.isEmpty())
                    n->Clear();
                else
                    n->SetAsString(FSubjName);
            }
        }
        WriteBookFields();
        if (e.QueryPanel->isVisibleTo(&e))
            CDS->FieldByName(QStringLiteral("qlMain_ID")).SetValue(e.QueryEdit->Key());
        if (e.FormulaPanel->isVisibleTo(&e))
            CDS->FieldByName(QStringLiteral("Formula_ID")).SetValue(e.FormulaEdit->Key());
        if (C3) {
            try {
                db::TField& f = CDS->FieldByName(C3Name);
                if (C3Type == QLatin1String("K")) {
                    bool ok = false;
                    const double v = e.C3Edit->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
                    if (!ok)
                        throw EOrmelError(QStringLiteral("not a number"));
                    f.SetAsFloat(v);
                } else {
                    f.SetAsString(e.C3Edit->text());
                }
            } catch (const std::exception&) {
                services::ShowError(QStringLiteral("Поле ") + C3NameFull + QStringLiteral(" содержит неприемлемое значение!"));
                cancel();
                return false;
            }
        }
        // The next code proposed by GetNewCode must lie above this one, even though the server
        // does not know it yet. In edit mode 0 is compared, which changes nothing.
        MaxID = std::max(MaxID, Mode == 1 ? code : 0);
    } catch (const std::exception&) {
        cancel();
        SetBrowseMode();
        return false;
    }
    // the row joins the book's cached changes now, so that the grid shows it; a row the book's checks refuse
    // (they said why) stays in its edit for "Запомнить" to post
    try {
        CDS->Post();
    } catch (const std::exception&) {
    }
    SetBrowseMode();
    return true;
}

void TSprFrm::SetupBookFields()
{
    auto* form = qobject_cast<QFormLayout*>(EditForm->BookFieldsPanel->layout());
    // Removing a row from the form layout deletes its editors, so the list of pointers to them is
    // emptied first. This happens on every setup, as another book asks for other fields.
    FBookFields.clear();
    while (form && form->rowCount() > 0)
        form->removeRow(0);
    for (const TSprDialogField& row : kDialogFields) {
        if (!form || !Fld(CDS, row.Field) || (row.Needs && !Fld(CDS, row.Needs)))
            continue;
        QWidget* editor = nullptr;
        if (row.List) {
            auto* combo = new ui::TLookupCombo(EditForm->BookFieldsPanel);
            db::TDataSet* list = Book(row.List);
            if (!list) // a list of the program's data module, not of the books'
                list = &services::Services().RefBook(QString::fromLatin1(row.List));
            try {
                services::OpenDataSetIfClosed(list);
            } catch (const std::exception&) {
            }
            combo->SetList(list, QStringLiteral("ID"), QString::fromLatin1(row.ListField));
            editor = combo;
        } else {
            auto* line = new QLineEdit(EditForm->BookFieldsPanel);
            line->setValidator(new QIntValidator(row.Min, row.Max, line));
            line->setMaximumWidth(110);
            editor = line;
        }
        editor->setObjectName(QString::fromLatin1(row.Field) + QStringLiteral("Edit"));
        form->addRow(QString::fromUtf8(row.Caption), editor);
        FBookFields.push_back({QString::fromLatin1(row.Field), editor});
    }
    // Without any row the panel is hidden, so that it takes no room in the dialog.
    EditForm->BookFieldsPanel->setVisible(!FBookFields.empty());
}

// With AFromRow false each editor is emptied, and WriteBookFields then leaves the new row's
// defaults alone. The kind of editor is found by its type, as SetupBookFields makes only look-ups
// and lines.
void TSprFrm::LoadBookFields(bool AFromRow)
{
    for (const TBookFieldEditor& b : FBookFields) {
        const db::TField* f = CDS->FindField(b.Field);
        const Variant v = AFromRow && f ? f->Value() : Variant();
        if (auto* combo = dynamic_cast<ui::TLookupCombo*>(b.Editor))
            combo->SetKey(v);
        else if (auto* line = qobject_cast<QLineEdit*>(b.Editor))
            line->setText(v.IsEmptyOrNull() ? QString() : v.AsString());
    }
}

void TSprFrm::WriteBookFields()
{
    for (const TBookFieldEditor& b : FBookFields) {
        db::TField* f = CDS->FindField(b.Field);
        if (!f)
            continue;
        Variant v;
        if (auto* combo = dynamic_cast<ui::TLookupCombo*>(b.Editor))
            v = combo->Key();
        else if (auto* line = qobject_cast<QLineEdit*>(b.Editor); line && !line->text().trimmed().isEmpty())
            v = Variant(int32_t(line->text().trimmed().toInt()));
        // an empty editor of a new row keeps what the row was given (a default of the book)
        if (v.IsEmptyOrNull() && Mode == 1)
            continue;
        // An empty editor reaches this line only for an existing row, where it clears the field.
        // For a new row it was skipped above, so the cfgSpQueryName_ID that ApplyEditForm sets for
        // zkSpReestr survives an empty look-up.
        f->SetValue(v.IsEmptyOrNull() ? Variant::Null() : v);
    }
}

void TSprFrm::SetupSpecialEditors()
{
    TSprEditForm& e = *EditForm;
    SubjField.clear();
    SubjNameField.clear();
    // Only one subject field is handled for a book: Subj_ID comes first, and GISGMP_Subj_ID is
    // asked for only without it. If the name column is missing, SubjNameField stays empty and
    // SubjectNameOf goes to the register instead.
    if (Fld(CDS, "Subj_ID")) {
        SubjField = QStringLiteral("Subj_ID");
        if (Fld(CDS, "SubjName"))
            SubjNameField = QStringLiteral("SubjName");
    } else if (Fld(CDS, "GISGMP_Subj_ID")) {
        SubjField = QStringLiteral("GISGMP_Subj_ID");
        if (Fld(CDS, "GISGMP_Subj_Name"))
            SubjNameField = QStringLiteral("GISGMP_Subj_Name");
    }
    e.SubjPanel->setVisible(!SubjField.isEmpty());
    if (!SubjField.isEmpty()) {
        const TSprColumnRow* c = FindSprColumn(SubjField, SpTableName);
        e.SubjLabel->setText(SubjField == QLatin1String("GISGMP_Subj_ID")
                ? QStringLiteral("Субъект, администрирующий КБК (для ГИС ГМП)")
                : c && c->Caption ? QString::fromUtf8(c->Caption)
                                  : QStringLiteral("Код субъекта"));
        // the list of subjects chooses when the program has it; the code is typed either way
        e.SubjBtn->setVisible(services::IsServiceWindowRegistered(QStringLiteral("TUrFizSpisFrm")));
    }
    // Gives null for a list that cannot be opened, which hides its panel and lets the setup go on.
    // ShowEditForm and ApplyEditForm look at the panel's visibility before they touch the field,
    // so a field without its list is neither loaded nor overwritten.
    auto listOf = [](const char* AName) -> db::TDataSet* {
        try {
            db::TDataSet* ds = &services::Services().DataSets().DataSet(QString::fromLatin1(AName));
            services::OpenDataSetIfClosed(ds);
            return ds->Active() ? ds : nullptr;
        } catch (const std::exception&) {
            return nullptr;
        }
    };
    db::TDataSet* queries = Fld(CDS, "qlMain_ID") ? listOf("SpQueryCDS") : nullptr;
    e.QueryPanel->setVisible(queries != nullptr);
    if (queries)
        e.QueryEdit->SetList(queries, QStringLiteral("id"), QStringLiteral("name"));
    // the formulas are read when the book has the column
    db::TDataSet* formulas = Fld(CDS, "Formula_ID") ? listOf("FormulaCDS") : nullptr;
    e.FormulaPanel->setVisible(formulas != nullptr);
    if (formulas)
        e.FormulaEdit->SetList(formulas, QStringLiteral("ID"), QStringLiteral("Name"));
}

// Returns true if the code may be stored and leaves the subject's name in FSubjName. An empty code
// is valid and stands for no subject, with an empty name.
bool TSprFrm::CheckSubjectCode()
{
    TSprEditForm& e = *EditForm;
    const QString code = e.SubjEdit->text().trimmed();
    auto refuse = [&e] {
        e.SubjNameLabel->setText(QStringLiteral("Для отмены нажмите ESC!"));
        e.SubjEdit->setFocus();
        e.SubjEdit->selectAll();
        return false;
    };
    // The same code is not searched for twice; the remembered outcome answers at once. A refused
    // one is reported again, because this is reached when the user tries to apply the dialog with
    // it.
    if (code == FCheckedSubjCode) {
        if (FSubjFound)
            return true;
        services::ShowError(QStringLiteral("Для отмены нажмите ESC!"));
        return refuse();
    }
    // The code is recorded before the search, so an editingFinished raised while the search runs
    // finds it already checked and does not start a second one.
    FCheckedSubjCode = code;
    FSubjName.clear();
    FSubjFound = true;
    if (!code.isEmpty()) {
        QString full, name, inn, small;
        int vidSob = 0;
        FSubjFound = services::FindUrFizByCodeEx(code, full, name, inn, small, vidSob, true);
        // the budget code keeps the register's name of its subject, the other books the full one
        if (FSubjFound)
            FSubjName = SubjField == QLatin1String("GISGMP_Subj_ID") || full.trimmed().isEmpty() ? name : full;
    }
    if (!FSubjFound)
        return refuse();
    e.SubjNameLabel->setText(FSubjName);
    return true;
}

bool TSprFrm::ChooseSubjectInDialog()
{
    TSprEditForm& e = *EditForm;
    if (SubjField.isEmpty() || !services::IsServiceWindowRegistered(QStringLiteral("TUrFizSpisFrm")))
        return false;
    const services::TReestrMenuItem* subjects = services::GetReestrItemByWorkName(QStringLiteral("sUrFiz"));
    if (!subjects) {
        services::ShowWarning(QStringLiteral("Не найден пункт дерева реестров \"sUrFiz\"!"));
        return false;
    }
    // The choice record is shared by all choosing windows and may still hold a yes from an earlier
    // one, so it is reset before the list opens.
    services::SprChoice().Choose = false;
    if (!services::ShowUrFizSpis(subjects, e.SubjEdit->text().trimmed().toInt(), true, QString(), QString())
        || !services::SprChoice().Choose)
        return false;
    e.SubjEdit->setText(QString::number(services::SprChoice().ID));
    // The chosen code counts as checked and its name comes from the choice. Without this the next
    // loss of focus would look the same subject up in the register.
    FCheckedSubjCode = e.SubjEdit->text();
    FSubjFound = true;
    FSubjName = services::SprChoice().Name.AsString();
    e.SubjNameLabel->setText(FSubjName);
    return true;
}

// Limits the list of queries to one theme while it is open, for the SpCardsType book only.
// WidenQueries undoes it when the list closes.
void TSprFrm::NarrowQueries()
{
    db::TDataSet* queries = EditForm->QueryEdit->ListDataSet();
    if (!queries || !Same(SpTableName, "SpCardsType"))
        return;
    db::TDataSet* themes = Book("qlSpThemeCDS");
    if (!themes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Variant theme, themeName;
    int own = 0;
    try {
        services::OpenDataSetIfClosed(themes);
        theme = themes->Lookup(QStringLiteral("WorkName"), Variant(QStringLiteral("Tervo")), QStringLiteral("ID"));
        themeName = themes->Lookup(QStringLiteral("WorkName"), Variant(QStringLiteral("Tervo")), QStringLiteral("Name"));
        if (!theme.IsEmptyOrNull()) {
            // the current query stays in the list whatever its theme
            const Variant current = EditForm->QueryEdit->Key();
            // With theme 4 and query 17 already chosen the filter is (qlSpTheme_ID=4) or (id=17);
            // with none chosen it is qlSpTheme_ID=4. Without the second part the current query
            // would vanish from the list and its name with it.
            QString filter = QStringLiteral("qlSpTheme_ID=") + QString::number(theme.AsInteger());
            if (!current.IsEmptyOrNull())
                filter = QStringLiteral("(") + filter + QStringLiteral(") or (id=") + QString::number(current.AsInteger())
                    + QStringLiteral(")");
            queries->SetFilter(filter);
            queries->SetFiltered(true);
            // Only rows of the theme itself are counted. The current query may be in the list with
            // another theme, and then the message below still has to come.
            const db::TField* t = queries->FindField(QStringLiteral("qlSpTheme_ID"));
            for (db::TRecordId id : queries->VisibleRecords())
                if (t && queries->RecordValue(id, *t) == theme)
                    ++own;
        }
    } catch (const std::exception&) {
        // After an error the theme is emptied, which also holds back the message that there are no
        // queries, as nothing was counted properly.
        theme = Variant();
    }
    // The combo reads its rows anew from the filtered dataset. The cursor is restored before the
    // message below, so that the message does not appear under a waiting cursor.
    EditForm->QueryEdit->LoadList();
    QApplication::restoreOverrideCursor();
    if (!theme.IsEmptyOrNull() && own == 0)
        services::ShowInfo(QStringLiteral("Запросы с темой \"") + themeName.AsString() + QStringLiteral("\" отсутствуют!"));
}

// Qt may hide a popup more than once for one opening; the test of Filtered makes the second call
// do nothing.
void TSprFrm::WidenQueries()
{
    db::TDataSet* queries = EditForm->QueryEdit->ListDataSet();
    if (!queries || !Same(SpTableName, "SpCardsType") || !queries->Filtered())
        return;
    try {
        queries->SetFiltered(false);
        queries->SetFilter(QString());
    } catch (const std::exception&) {
    }
}

// Lists what SaveChanges sends and DropChanges throws away. The links count only once the
// registers panel has opened them. A book that is not a client dataset is left out, so IsChanged
// looks at it separately and SaveChanges, finding no set at all, returns false.
std::vector<db::TClientDataSet*> TSprFrm::SavedDataSets() const
{
    std::vector<db::TClientDataSet*> sets;
    if (auto* book = dynamic_cast<db::TClientDataSet*>(CDS))
        sets.push_back(book);
    if (_SpTypeIDListCDS && _SpTypeIDListCDS->Active())
        sets.push_back(_SpTypeIDListCDS.get());
    return sets;
}

bool TSprFrm::IsChanged() const
{
    if (CDS && !dynamic_cast<db::TClientDataSet*>(CDS) && IsDataSetModified(CDS))
        return true;
    for (db::TClientDataSet* d : SavedDataSets())
        if (IsDataSetModified(d))
            return true;
    return false;
}

void TSprFrm::DropChanges()
{
    for (db::TClientDataSet* d : SavedDataSets()) {
        // An open edit is not among the cached changes yet, so it is cancelled first;
        // CancelUpdates then drops those already posted.
        if (d->State() == db::dsEdit || d->State() == db::dsInsert)
            d->Cancel();
        d->CancelUpdates();
    }
}

bool TSprFrm::SaveChanges()
{
    const std::vector<db::TClientDataSet*> sets = SavedDataSets();
    if (sets.empty())
        return false;
    bool saved = false;
    try {
        saved = services::ApplyCDSArray(sets, 0, 0, 0, 0);
    } catch (const EAbort&) {
        return false; // a rule refused the pending row and said why
    }
    // GenID is above 0 only after GetNewCode has read the generator. If it is behind the highest
    // code, as with generator 10 and maximum 12, later codes from the generator would meet
    // existing rows, so the user is offered to set it right.
    if (saved && GenID > 0 && GenID < MaxID) {
        if (services::AskButtons(QStringLiteral("Обнаружена ручная корректировка кода записи классификатора.\r\nРекомендуется "
                                                "выполнить восстановление операции для данного классификатора.\r\nЗапустить "
                                                "операцию? "),
                kWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            == 1) {
            if (services::SetServerGenerators(SpTableName))
                services::ShowInfo(QStringLiteral("Успешно!"));
        }
    }
    // Success is judged by what is still pending. Returning here also keeps Reread from closing
    // the book, which would lose the changes that were not accepted.
    if (IsChanged())
        return false;
    Reread();
    // The books that go with the saved one are refreshed, as they would otherwise go on showing
    // what they read before the save.
    if (CDS->Name().contains(QLatin1String("SpArea")))
        services::RefreshDataSet(Book("SpGorodCDS"), true, 0, false, 0);
    else if (CDS->Name().contains(QLatin1String("SpClassificationCategory")))
        services::RefreshDataSet(Book("SpClassificationCDS"), true, 0, false, 0);
    else if (CDS->Name().compare(QLatin1String("SpVidDCDS"), Qt::CaseInsensitive) == 0) {
        // the register types read the activity kinds with their rows; one closed is read on first use
        if (db::TDataSet* types = Book("SpReestrCDS");
            types && types->Active() && services::RefreshDataSet(types, false, 0, true, 0) && types->Active())
            types->First();
    }
    SetDeletedRowsHidden(FHideDeleted);
    return true;
}

void TSprFrm::Reread()
{
    // closed and opened with the controls on, so the grid lets go of the fields the close frees
    const db::TField* id = Fld(CDS, "ID");
    // The place is kept by key across the close, with -1 for no row. If the row is gone after the
    // reopening, nothing is reported.
    const int current = id && !CDS->IsEmpty() && !id->IsNull() ? id->AsInteger() : -1;
    try {
        CDS->Close();
        CDS->Open();
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
    // After a failed opening there are no fields to build columns from. Otherwise they are new
    // objects, and ApplyColumns ties the grid and the cell rules to them.
    if (!CDS->Active())
        return;
    ApplyColumns();
    if (current != -1)
        LocateByID(CDS, current, QStringLiteral("ID"), QString(), false);
}

void TSprFrm::CancelChanges()
{
    if (IsChanged()
        && services::AskButtons(QStringLiteral("Справочник имеет несохраненные изменения.\r\nВсе изменения будут потеряны."),
               kWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
        return;
    DropChanges();
    UpdateActions();
}

// Deletes after a question and posts the result with its details. A refusal by a rule comes as
// EAbort and gives false; any other error goes on to the caller.
bool AskAndDeleteRecord(db::TDataSet* ACDS)
{
    if (!ACDS || ACDS->IsEmpty())
        return false;
    if (services::AskButtons(QStringLiteral("Вы действительно хотите удалить текущую запись?"), kWarning,
            {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
        != 1)
        return false;
    try {
        ACDS->Delete();
        PostDataSetWithDetails(ACDS);
    } catch (const EAbort&) {
        return false; // the guard said why
    }
    return true;
}

bool TSprFrm::DeleteRecord()
{
    if (!AskAndDeleteRecord(CDS))
        return false;
    UpdateActions();
    return true;
}

bool TSprFrm::SelectRecord()
{
    if (IsChanged()) {
        if (services::AskButtons(QStringLiteral("В справочнике есть несохраненные изменения!\r\nПеред выбором записи необходимо "
                                                "запомнить изменения!\r\nЗапомнить Изменения?"),
                kWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            == 1) {
            // A save that fails ends the choice and leaves the window open, with the changes still
            // in it.
            if (!SaveChanges())
                return false;
        }
    }
    if (!CheckSprRecordForChoice(CDS))
        return false;
    // A book may have a ChoiceDenied column that bars single rows from being picked; in a book
    // without it the text is empty and nothing is barred.
    if (FieldText(CDS, "ChoiceDenied").toUpper() == QLatin1String("Y")) {
        services::ShowInfo(QStringLiteral("Выбор значения \"") + FieldText(CDS, "Name") + QStringLiteral("\" запрещен!"));
        return false;
    }
    // CheckSprRecordForChoice has already copied the row's fields into the record. The flag is
    // raised only after all checks, because it is what tells the opener that a row was picked.
    services::SprChoice().Choose = true;
    done(1);
    return true;
}

// Yes saves, and the window stays open if the save fails; No drops the changes; any other answer
// keeps the window open and withdraws a choice that may have been made already.
bool TSprFrm::CloseQuery()
{
    if (IsChanged()) {
        const int answer = services::AskButtons(QStringLiteral("Изменения не сохранены!\r\nСохранить сделанные изменения?"), 3,
            {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1);
        if (answer == 1) {
            if (!SaveChanges()) {
                SetBrowseMode();
                return false;
            }
        } else if (answer == 2) {
            DropChanges();
        } else {
            services::SprChoice().Choose = false;
            SetBrowseMode();
            return false;
        }
    }
    // Puts back the filter kept by SetupSpr, with the controls off so that the grid does not show
    // the states in between. A filter that cannot be restored does not stop the closing.
    if (CDS) {
        CDS->DisableControls();
        try {
            CDS->SetFilter(SaveFilter);
            CDS->SetFiltered(SaveFiltered);
        } catch (const std::exception&) {
        }
        CDS->EnableControls();
    }
    return TOrmelForm::CloseQuery();
}

void TSprFrm::showEvent(QShowEvent* AEvent)
{
    TOrmelForm::showEvent(AEvent);
    ApplyFilter();
    SetBrowseMode();
    // Below any code, so that GetNewCode starts again from the server's maximum. The choice flag
    // is cleared as well, so a window closed without picking reads as no choice.
    MaxID = -2;
    services::SprChoice().Choose = false;
}

void TSprFrm::ShowReestrPanel(bool AShow)
{
    if (AShow && !CanReestrListVisible)
        return;
    // The links are first read when the panel is first shown, for the row current at that time;
    // later shows find the dataset open and only switch the visibility.
    if (AShow && !_SpTypeIDListCDS->Active()) {
        // the links of the current row only, read by the server's provider with the book's table
        _SpTypeIDListCDS->SetProviderName(QStringLiteral("_SpTypeIDListProv"));
        _SpTypeIDListCDS->SetRemoteServer(&services::Services().Providers());
        _SpTypeIDListCDS->Params().Add(QStringLiteral("SpTableName")).SetValue(Variant(SpTableName));
        _SpTypeIDListCDS->Params().Add(QStringLiteral("Sp_ID")).SetValue(CDS->FieldByName(QStringLiteral("ID")).Value());
        _SpTypeIDListCDS->Open();
        ReestrTableView->SetDataSet(_SpTypeIDListCDS.get());
        // Hooked once per window, because the dataset stays open between shows. A second hooking
        // would store this window's own handler as the earlier one, and it would then call itself
        // without end.
        FPrevAfterScroll = CDS->AfterScroll;
        FScrollHooked = true;
        CDS->AfterScroll = [this](db::TDataSet& ADS) {
            if (FPrevAfterScroll)
                FPrevAfterScroll(ADS);
            // The links follow the current row only while they hold no unsaved changes, since
            // closing the dataset would lose them. With an empty book there is no ID to read for.
            if (_SpTypeIDListCDS->Active() && !IsDataSetModified(_SpTypeIDListCDS.get()) && !ADS.IsEmpty()) {
                _SpTypeIDListCDS->Close();
                _SpTypeIDListCDS->Params()
                    .ParamByName(QStringLiteral("Sp_ID"))
                    .SetValue(ADS.FieldByName(QStringLiteral("ID")).Value());
                _SpTypeIDListCDS->Open();
            }
        };
    }
    FReestrListVisible = AShow;
    SpTypeIDListPanel->setVisible(AShow);
}

void TSprFrm::EditReestrList()
{
    // Showing the panel opens the dataset of links that the editor below works on.
    ShowReestrPanel(true);
    services::EditSprReestrTypeList(CDS, _SpTypeIDListCDS.get(), SpTableName);
}

void TSprFrm::ChooseMaster()
{
    // With the master locked the book is opened only to be looked at, and whatever comes back is
    // not taken over.
    const bool choose = MasterDBLEdit->isEnabled();
    const QString name = CDS ? CDS->Name() : QString();
    bool chosen = false;
    // The names are tested by parts, so near matches need care: SpSudKatCDS contains SpSud and is
    // excluded by name, and the test for SpClassificationCDS includes the ending so that the
    // categories' book does not match. Whatever fits no branch opens the cities.
    if (name.contains(QLatin1String("SpGorod")))
        chosen = services::ShowSpr(Book("SpAreaCDS"), QStringLiteral("SpArea"),
            QStringLiteral("Классификатор районов области/сельских поселений"), choose, this, nullptr);
    else if (name.contains(QLatin1String("SpClassificationCDS")))
        chosen = services::ShowSpr(Book("SpClassificationCategoryCDS"), QStringLiteral("SpClassificationCategory"),
            QStringLiteral("Справочник категорий классификации"), choose, this, nullptr);
    else if (name.contains(QLatin1String("SpSud")) && !name.contains(QLatin1String("SpSudKat")))
        chosen = services::ShowSpr(
            Book("SpSudKatCDS"), QStringLiteral("SpSudKat"), QStringLiteral("Справочник категорий судов"), choose, this, nullptr);
    else
        chosen = services::ShowSprK(Book("SpGorodCDS"), Book("_SpGorodKCDS"), QStringLiteral("SpGorod"),
            QStringLiteral("Классификатор населенных пунктов/городов"), choose, this, nullptr);
    if (chosen && choose) {
        MasterDBLEdit->SetKey(Variant(int32_t(services::SprChoice().ID)));
        BuildMasterFilter();
    }
}

void TSprFrm::ChooseNp()
{
    const bool choose = NPEdit->isEnabled();
    if (services::ShowSprK(Book("SpNpCDS"), Book("_SpNPKCDS"), QStringLiteral("SpNP"),
            QStringLiteral("Классификатор населенных пунктов городов"), choose, this, nullptr)
        && choose) {
        NPEdit->SetKey(Variant(int32_t(services::SprChoice().ID)));
        BuildMasterFilter();
    }
}

// Asks about a deleted mark, then about unsaved changes, then looks for an empty book, and fills
// SprChoice only after all three. Its Choose flag is left to the caller, so true means ready to be
// chosen and not yet chosen.
bool CheckSprRecordForChoice(db::TDataSet* ADataSet)
{
    if (!ADataSet)
        return false;
    try {
        if (FieldText(ADataSet, "IsDel") == QLatin1String("Y")
            && services::AskButtons(
                   QStringLiteral("Запись логически УДАЛЕНА\r\nВы действительно хотите выбрать удаленную запись???"), kWarning,
                   {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
                != 1)
            return false;
    } catch (const EAbort&) {
        // EAbort is passed on as a request to stop, while an error in finding out the deleted mark
        // does not prevent the choice.
        throw;
    } catch (const std::exception&) {
    }
    if (IsDataSetModified(ADataSet)
        && services::AskButtons(QStringLiteral("В справочнике есть несохраненные изменения!\r\nПеред выбором записи необходимо "
                                               "запомнить изменения!\r\nЗапомнить Изменения?"),
               kWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            == 1)
        if (auto* cds = dynamic_cast<db::TClientDataSet*>(ADataSet))
            services::ApplyCDS(cds);
    // Tested a second time, because the user may have declined, the save may have failed, or the
    // dataset may not be a client one. A row is not handed out while changes are pending.
    if (IsDataSetModified(ADataSet))
        return false;
    if (ADataSet->IsEmpty()) {
        services::ShowWarning(QStringLiteral("Отсутствуют записи для выбора!"));
        return false;
    }
    services::tSprCommonRecord& c = services::SprChoice();
    c.ID = ADataSet->FieldByName(QStringLiteral("ID")).AsInteger();
    if (const db::TField* f = Fld(ADataSet, "Name"))
        c.Name = f->Value();
    if (const db::TField* f = Fld(ADataSet, "FullName"))
        c.FullName = f->Value();
    // The last of these fields that the book has wins: with both KBK and OKTMO, Other ends up with
    // the OKTMO value.
    for (const char* other : {"KBK", "OKATO", "OKTMO"})
        if (const db::TField* f = Fld(ADataSet, other))
            c.Other = f->Value();
    if (const db::TField* f = Fld(ADataSet, "Code"))
        c.Code = f->Value();
    return true;
}

} // namespace ormel::client::refbooks
