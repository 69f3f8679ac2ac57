/*
 * Keeps a working list of register objects in an in-memory dataset and runs one chosen operation
 * over it, object by object or as a whole-list export. Rows arrive from register datasets, grids,
 * drops or a saved file, and ReadSourceObjFields reduces each added source record to the list's
 * own columns. Menu items come from the operations book; picking one, or arming one through
 * InitAutoOper, fills FInitOperation, which RunOperation then checks, parameterises and executes.
 * Results go back to the rows as a status and a text, and posting a row also updates the status
 * map that colours the grid. Changes to the list set a save point first, so the latest can be
 * undone until AcceptListChanges folds it in.
 */
#include "client/massops/MassOperForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/massops/MassOperParamsForm.h"
#include "client/plugins/PluginManager.h"
#include "client/plugins/PluginMassOperForm.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/OutsideLibraries.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridDrag.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/MassOperWindow.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/RecordReestr.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/DataSetModel.h"
#include "ui/FileDialogs.h"
#include "ui/OrmelGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

namespace ormel::client::massops {

namespace {

const QString kNoOperations = QStringLiteral("Операции отсутствуют!");
const QString kNoIDField = QStringLiteral("В наборе данных отсутствует поле идентификатор обьекта!");
// AskYesNo compares the answer of AskButtons with this number, which stands for the first caption
// in its list.
constexpr int kYes = 1;

// Tied to scope so that each override cursor is taken off again even when the work throws. Qt
// stacks override cursors, so nested instances, such as a menu build inside a longer job, unwind
// correctly.
struct THourglass {
    THourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~THourglass() { QApplication::restoreOverrideCursor(); }
};

bool AskYesNo(const QString& AText, int AIcon = 3)
{
    return services::AskButtons(AText, AIcon, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2) == kYes;
}

// Registers differ in their fields, so an absent field reads as an empty string instead of raising
// an error. A caller that must tell an absent field from an empty one has to test FindField
// itself.
QString FieldText(db::TDataSet& ADataSet, const char* AName)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AName));
    return f ? f->AsString() : QString();
}

// An absent field and a null both read as 0, so 0 means "no value" to the callers;
// ReadSourceObjFields and AddObj rely on that for the object id.
int FieldInt(db::TDataSet& ADataSet, const char* AName)
{
    const db::TField* f = ADataSet.FindField(QString::fromLatin1(AName));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The controls of a dataset off for a walk, and its cursor back on the remembered id at the end.
class TWalk {
public:
    // Holds the dataset by reference, so the dataset must outlive the walk. Declare it before the
    // loop: the id is read from the row that is current at this moment.
    TWalk(db::TDataSet& ADataSet, const QString& AIDField)
        : FDataSet(ADataSet)
        , FIDField(AIDField)
    {
        const db::TField* f = ADataSet.FindField(AIDField);
        // Stays Null when the dataset is empty or has no such field; the destructor then leaves
        // the cursor where the loop left it.
        FID = f && !ADataSet.IsEmpty() ? f->Value() : Variant::Null();
        ADataSet.DisableControls();
    }
    ~TWalk()
    {
        // Destructors must not let an exception out, least of all while another one is unwinding,
        // so a failed repositioning is swallowed and the controls still come back on.
        try {
            // The remembered row may have been deleted during the walk, as DeleteObj can do; the
            // cursor then goes to the first row.
            if (!FID.IsEmptyOrNull() && !FDataSet.Locate(FIDField, FID))
                FDataSet.First();
        } catch (...) {
        }
        FDataSet.EnableControls();
    }

private:
    db::TDataSet& FDataSet;
    QString FIDField;
    Variant FID;
};

// Maps a row's SpOperStatus_ID to its background. -1 means not processed and gives an invalid
// colour, which the painter takes as "leave the cell alone". 0 is green, 1 is yellow, and all
// other values are red, including the -101 and -102 set by the checks before a run.
QColor StatusColor(int AStatus)
{
    switch (AStatus) {
    case -1: return {};
    case 0: return QColor(0xE2, 0xEF, 0xDA);
    case 1: return QColor(0xFF, 0xE6, 0x99);
    default: return QColor(0xFF, 0xBB, 0xBD);
    }
}

// The value of a field on a row as the view shows it; Null when the view has no such column.
Variant ViewValue(QAbstractItemView* AView, int ARow, const QString& AField)
{
    auto* v = dynamic_cast<ui::TOrmelGridDBTableView*>(AView);
    if (!v)
        return Variant::Null();
    // The column is looked up in the model by field name, not by its position on screen.
    const int col = v->Model().ColumnOfField(AField);
    // The view's row number is not the dataset's once rows are sorted or filtered, so it is
    // translated to the source row first. Callers pass the row as the view counts it.
    const int src = v->DataController().SourceRow(v->model()->index(ARow, 0));
    return col < 0 || src < 0 ? Variant::Null() : v->Model().Value(src, col);
}

} // namespace

// Reads the current record of a register dataset into the form the list stores. Does not move the
// cursor. A missing or null id gives ID 0 with the other fields at their defaults, and AddObj
// treats that as nothing to add.
TSourceObjFieldsValue ReadSourceObjFields(db::TDataSet& ASource, const QString& AIDFieldName, int AQueryKind)
{
    TSourceObjFieldsValue v;
    const db::TField* idField = ASource.FindField(AIDFieldName);
    v.ID = idField && !idField->IsNull() ? idField->AsInteger() : 0;
    if (v.ID == 0)
        return v;
    v.JointSpReestr_ID = services::GetDataSetReestrID(&ASource, 0);
    // The dataset could not name its register, so the application server is asked by object id.
    // That is a call per object, which matters when a large register is added whole.
    if (v.JointSpReestr_ID == 0) {
        const Variant r = services::Services().AppServer().Call(QStringLiteral("GetObjReestrID"), int32_t(v.ID));
        v.JointSpReestr_ID = r.IsEmptyOrNull() ? 0 : r.AsInteger();
    }
    v.Group_ID = FieldInt(ASource, "Group_ID");
    v.SpState_ID = FieldInt(ASource, "SpState_ID");
    v.SpBase_ID = FieldInt(ASource, "SpBase_ID");
    if (ASource.FindField(QStringLiteral("InKazna")))
        v.InKazna = FieldText(ASource, "InKazna");
    const auto has = [&](const char* AName) { return ASource.FindField(QString::fromLatin1(AName)) != nullptr; };
    // The default stands in only for a field that does not exist. A field that exists but is empty
    // yields an empty text, not the default.
    const auto or_
        = [&](const char* AName, const QString& ADefault) { return has(AName) ? FieldText(ASource, AName) : ADefault; };
    // A non-negative kind from the caller wins; otherwise the kind follows from the register found
    // above. Since 0 counts as given, a caller that wants the lookup must pass a negative number.
    const int kind = AQueryKind >= 0 ? AQueryKind : services::ReestrQueryKind(v.JointSpReestr_ID);
    // A contract's caption: the Name field if there is one, otherwise built from number and date.
    // With DogNum "15" and no DogDat field the result is "№ 15"; with both fields the date follows
    // after " от ".
    const auto dogName = [&]() {
        if (has("Name"))
            return FieldText(ASource, "Name");
        QString n;
        if (has("DogNum"))
            n = QStringLiteral("№ ") + FieldText(ASource, "DogNum");
        if (has("DogDat"))
            n += QStringLiteral(" от ") + FieldText(ASource, "DogDat");
        return n;
    };
    // Picks the caption of the object's sort and its name by query kind. Kinds without a case keep
    // both texts at their defaults, so the object can still be listed, just without a description.
    switch (kind) {
    case 2:
        v.Reestr = or_("Reestr", QStringLiteral("Имущество"));
        v.Name = or_("Name", {});
        break;
    case 3:
        v.Reestr = or_("Reestr", QStringLiteral("ЗУ"));
        // Land plots without a Name field are named by FullKNum instead; an existing but empty
        // Name does not trigger this.
        v.Name = has("Name") ? FieldText(ASource, "Name") : or_("FullKNum", {});
        break;
    case 4:
        v.Reestr = or_("Reestr", QStringLiteral("ЮФЛ"));
        v.Name = or_("Name", {});
        break;
    case 5:
        v.Reestr = or_("ArDogType", QStringLiteral("Договор"));
        v.Name = dogName();
        break;
    case 6: v.Reestr = QStringLiteral("Налог.потенциал НИ"); break;
    case 8:
        v.Reestr = or_("LArDogType", QStringLiteral("Договор ЗУ"));
        v.Name = dogName();
        break;
    case 9: v.Reestr = QStringLiteral("Налог.потенциал ЗУ"); break;
    case 12:
        // With a Kind field holding "A" this gives "Очередь (A)"; without the field the brackets
        // are left out.
        v.Reestr = QStringLiteral("Очередь")
            + (has("Kind") ? QStringLiteral(" (") + FieldText(ASource, "Kind") + QLatin1Char(')') : QString());
        v.Name = has("Number") ? QStringLiteral("Номер в очереди - ") + FieldText(ASource, "Number") : QString();
        break;
    case 14: v.Reestr = QStringLiteral("Адресный объект/Здание"); break;
    case 26: {
        // Stays as the caption when the record carries no card type or the type is not found in
        // the reference book.
        v.Reestr = QStringLiteral("Не определен");
        if (has("SpCardsType_ID")) {
            db::TDataSet& types = services::RefBookDataSet(QStringLiteral("cfgSpTypeCDS"));
            const Variant n
                = types.Lookup(QStringLiteral("ID"), Variant(FieldInt(ASource, "SpCardsType_ID")), QStringLiteral("Name"));
            if (!n.IsEmptyOrNull())
                v.Reestr = n.AsString();
        }
        v.Name = or_("Name", {});
        break;
    }
    default: break;
    }
    return v;
}

// The order matters: the controls and the grid's view come first, then the list dataset, then the
// operation menu, and the plug-ins last, because they are handed the finished menu, list and view.
TMassOperFrm::TMassOperFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("MassOperFrm"));
    setWindowTitle(QStringLiteral("Массовые операции"));
    using Self = TMassOperFrm;
    using namespace forms;
    static const TNode kLayout = Panel(TLayout::Vertical,
        {
            Panel(ORMEL_MEMBER(MassOperTopPanel), TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(OperationBtn), QStringLiteral(" Операции")),
                    Button(ORMEL_MEMBER(RunInitOperBtn), QStringLiteral("Выполнить")),
                    Button(ORMEL_MEMBER(CancelInitOperBtn), QStringLiteral("Отмена")),
                    Button(ORMEL_MEMBER(DeleteObjBtn), QStringLiteral("Удалить")),
                    Button(ORMEL_MEMBER(ClearDataSetBtn), QStringLiteral(" Очистить")),
                    Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("Сохранить")),
                    Button(ORMEL_MEMBER(LoadBtn), QStringLiteral("Загрузить")),
                    Button(ORMEL_MEMBER(PrintBtn), QStringLiteral("Печать")),
                    Button(ORMEL_MEMBER(ExportBtn), QStringLiteral("Экспорт")),
                    Button(ORMEL_MEMBER(UndoBtn), QStringLiteral("Отмена")).Hidden(),
                    Stretch(),
                }),
            Custom(ORMEL_MEMBER(MassOperGrid)).WithStretch(1),
            Panel(ORMEL_MEMBER(StatusPanel), TLayout::Horizontal,
                {
                    Custom(ORMEL_MEMBER(RecordCountLabel)),
                    Custom(ORMEL_MEMBER(StatusTextLabel)).WithStretch(1),
                    Custom(ORMEL_MEMBER(ProgressBar)),
                    Button(ORMEL_MEMBER(StopRunBtn), QStringLiteral("Прервать"))
                        .WithHint(QStringLiteral("Прервать выполнение операции (Esc)"))
                        .Hidden(),
                }),
        })
                                     .Tight();
    Build(*this, kLayout, this);
    layout()->setSpacing(0);
    MassOperTopPanel->layout()->setContentsMargins(2, 2, 2, 2);
    StatusPanel->layout()->setContentsMargins(4, 0, 4, 0);
    // the tool bar's commands stand out in bold, as text only
    for (QToolButton* b : {OperationBtn, RunInitOperBtn, CancelInitOperBtn, DeleteObjBtn, ClearDataSetBtn, SaveBtn, LoadBtn,
             PrintBtn, ExportBtn, UndoBtn}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    ProgressBar->setFixedWidth(224);

    OperPM = new QMenu(OperationBtn);
    OperPM->setObjectName(QStringLiteral("OperPM"));
    OperationBtn->setMenu(OperPM);
    OperationBtn->setPopupMode(QToolButton::InstantPopup);
    pmSave = new QMenu(SaveBtn);
    SaveToFileItem = pmSave->addAction(QStringLiteral("Сохранить в файл"));
    SaveBtn->setMenu(pmSave);
    SaveBtn->setPopupMode(QToolButton::MenuButtonPopup);
    pmOpen = new QMenu(LoadBtn);
    LoadFromFileItem = pmOpen->addAction(QStringLiteral("Загрузить из файла"));
    LoadBtn->setMenu(pmOpen);
    LoadBtn->setPopupMode(QToolButton::MenuButtonPopup);
    pmReports = new QMenu(PrintBtn);
    N4 = pmReports->addAction(QStringLiteral("Отчеты для массовых операций"));
    PrintBtn->setMenu(pmReports);
    PrintBtn->setPopupMode(QToolButton::MenuButtonPopup);

    MassOperGridDBTableView = MassOperGrid->ActiveView();
    MassOperGridDBTableView->setObjectName(QStringLiteral("MassOperGridDBTableView"));
    MassOperGridDBTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    MassOperGridDBTableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    MassOperGridDBTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MassOperGridDBTableView->CellHints = true;
    services::SetupGridView(*MassOperGridDBTableView);
    auto* painter = new services::TCustomDrawDelegate(MassOperGridDBTableView);
    // Called for each cell drawn. It takes the colour through RowColor from the status map, so
    // painting does not touch the dataset's cursor even in the middle of a walk.
    painter->OnCustomDrawCell = [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        const QColor color = RowColor(AIndex);
        if (color.isValid()) {
            AOption.backgroundBrush = color;
            // The tints are light whatever the palette is, so the text is forced to black to stay
            // readable on a dark theme.
            AOption.palette.setColor(QPalette::Text, Qt::black);
        }
    };
    MassOperGridDBTableView->setItemDelegate(painter);

    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    CardN = pmGrid->addAction(QStringLiteral("Карточка объекта"));
    FindInReestrN = pmGrid->addAction(QStringLiteral("Найти в реестре"));
    pmGrid->addSeparator();
    DeleteN = pmGrid->addAction(QStringLiteral("Удалить"));
    pmGrid->addSeparator();
    ClearResultsN = pmGrid->addAction(QStringLiteral("Очистить результаты выполнения операции"));
    pmGrid->addSeparator();
    StatusPanelN = pmGrid->addAction(QStringLiteral("Статус-панель"));
    StatusPanelN->setCheckable(true);
    MassOperGridDBTableView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MassOperGridDBTableView, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        // The state of the items is worked out each time the menu opens, because the list and the
        // source register both change while the window lives.
        const bool rows = FDataSet && !FDataSet->IsEmpty();
        CardN->setEnabled(rows);
        DeleteN->setEnabled(rows);
        ClearResultsN->setEnabled(rows);
        // Without a source register there is nothing to search, so the item disappears; with one
        // that is closed or empty it is shown but disabled.
        FindInReestrN->setVisible(FSourceDataSet != nullptr);
        FindInReestrN->setEnabled(rows && FSourceDataSet && FSourceDataSet->Active() && !FSourceDataSet->IsEmpty());
        StatusPanelN->setChecked(StatusPanel->isVisible());
        pmGrid->popup(MassOperGridDBTableView->viewport()->mapToGlobal(APos));
    });

    // Only raises a flag. RunObjects looks at it between objects, so the step in progress is
    // finished first.
    connect(StopRunBtn, &QToolButton::clicked, this, [this] { StopRequested = true; });

    // Wraps a handler so that an exception ends in a message box. Qt does not support exceptions
    // leaving a slot, so new handlers that can throw should be connected through this too. The
    // handler is copied into the result, which keeps it valid after the constructor returns.
    const auto guarded = [this](auto AHandler) {
        return [this, AHandler] {
            try {
                AHandler();
            } catch (const std::exception& e) {
                services::ShowError(QString::fromUtf8(e.what()));
            }
        };
    };
    connect(RunInitOperBtn, &QToolButton::clicked, this, guarded([this] { RunInitOperBtnClick(); }));
    connect(CancelInitOperBtn, &QToolButton::clicked, this, guarded([this] { ResetInitOperation(); }));
    connect(DeleteObjBtn, &QToolButton::clicked, this, guarded([this] { DeleteObj(true); }));
    connect(DeleteN, &QAction::triggered, this, guarded([this] { DeleteObj(true); }));
    connect(ClearDataSetBtn, &QToolButton::clicked, this, guarded([this] { ClearDataSet(true); }));
    connect(ClearResultsN, &QAction::triggered, this, guarded([this] { ClearOperResults(); }));
    connect(StatusPanelN, &QAction::triggered, this, [this] { StatusPanel->setVisible(!StatusPanel->isVisible()); });
    connect(UndoBtn, &QToolButton::clicked, this, guarded([this] { UndoBtnClick(); }));
    connect(SaveBtn, &QToolButton::clicked, this, guarded([this] { SaveList(); }));
    connect(SaveToFileItem, &QAction::triggered, this, guarded([this] {
        const QString f = ui::ChooseSaveFile(this, {}, {}, QStringLiteral("*.bds"));
        // The extension is added when it is not typed: "list" becomes "list.bds", while "list.bds"
        // stays as it is.
        if (!f.isEmpty())
            SaveList(f.endsWith(QLatin1String(".bds")) ? f : f + QStringLiteral(".bds"));
    }));
    const auto loadFromFile = [this] {
        const QString f = ui::ChooseOpenFile(this, {}, {}, QStringLiteral("*.bds"));
        if (!f.isEmpty())
            LoadList(f);
    };
    connect(LoadFromFileItem, &QAction::triggered, this, guarded(loadFromFile));
    connect(LoadBtn, &QToolButton::clicked, this, guarded([this, loadFromFile] {
        // A plain click takes the quick-save file when there is one and falls back to asking for a
        // file; the menu item goes straight to asking.
        if (QFile::exists(FAutoSaveDataSetFileName))
            LoadList();
        else
            loadFromFile();
    }));
    // 0 asks for the reports of the current row's register; the menu item below passes a fixed
    // report object instead.
    connect(PrintBtn, &QToolButton::clicked, this, guarded([this] { ShowMassOperReports(0); }));
    connect(N4, &QAction::triggered, this, guarded([this] { ShowMassOperReports(260); }));
    connect(CardN, &QAction::triggered, this, guarded([this] { OpenObjectCard(); }));
    connect(MassOperGridDBTableView, &QAbstractItemView::doubleClicked, this, guarded([this] { OpenObjectCard(); }));
    connect(FindInReestrN, &QAction::triggered, this, guarded([this] { FindInReestr(); }));
    // the list's rows drag out (a register list takes them away); another grid's selected rows dropped here join it
    services::EnableRowDrag(MassOperGridDBTableView);
    services::AcceptRowDrop(
        MassOperGridDBTableView,
        [this](QAbstractItemView* ASource) {
            // Refuses the list itself as a source, so that dragging rows within the grid does not
            // try to add them again.
            return ASource != MassOperGridDBTableView && dynamic_cast<ui::TOrmelGridDBTableView*>(ASource);
        },
        [this, guarded](QAbstractItemView* ASource, const QPoint&) { guarded([this, ASource] { AddSelectedObj(ASource); })(); });

    // the quick-save file lives with the user's data, not beside the program
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The folder may not exist yet on a first start, and saving the quick-save file needs it.
    QDir().mkpath(dir);
    FAutoSaveDataSetFileName = dir + QStringLiteral("/MassOperObjectList.bds");
    // Runs before the list dataset exists; UpdateButtons, which it reaches, therefore has to cope
    // with a null FDataSet.
    ResetInitOperation();
    CreateObjectDataSet();
    // A failure to read the operations book is reported here and not passed on, so the window
    // still opens and its list can be used.
    try {
        BuildOperMenu();
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
    resize(844, 306);
    // the plug-ins may add to the operation menu and read the list
    plugins::TPluginMassOperSite site;
    site.OperMenu = OperPM;
    site.Actions = this;
    site.Gauge = ProgressBar;
    // The list and the view are passed as functions, so a plug-in gets the current ones when it
    // asks, not those of this moment.
    site.List = [this] { return static_cast<db::TDataSet*>(FDataSet); };
    site.View = [this] { return MassOperGridDBTableView; };
    FPluginHost = std::make_unique<plugins::TPluginMassOperFormHost>(std::move(site));
    // Must follow BuildOperMenu, which clears the menu first and would take the plug-ins' items
    // with it.
    plugins::GetPluginManager().InitFormPlugins(this, FPluginHost->Intf<IOPMassOperForm>(), plugins::pbMassOper);
}

TMassOperFrm::~TMassOperFrm()
{
    // Plug-ins are released while the list, the view and their host still exist.
    plugins::GetPluginManager().UnInitFormPlugins(this);
    // The dataset is a member and is destroyed after this body, before the base class deletes the
    // child widgets. Detaching the view keeps it from holding a pointer to a dataset that is gone.
    MassOperGridDBTableView->SetDataSet(nullptr);
}

// Remembers the register the window was opened from, used for finding a listed object in it. The
// pointer is borrowed and may be null; the embedding side can replace it through SetSource.
bool TMassOperFrm::InitEmbedded(db::TDataSet* ADataSet)
{
    FSourceDataSet = ADataSet;
    return true;
}

// Goes from the view's row to the object id and from there to the last posted status. A row
// without an id, or an id not in the map, gets no colour.
QColor TMassOperFrm::RowColor(const QModelIndex& AIndex) const
{
    const Variant id = ViewValue(MassOperGridDBTableView, AIndex.row(), QStringLiteral("ID"));
    const auto it = id.IsEmptyOrNull() ? FStatusByID.end() : FStatusByID.find(id.AsInteger());
    return it == FStatusByID.end() ? QColor() : StatusColor(it->second);
}

void TMassOperFrm::CreateObjectDataSet()
{
    FOwnDataSet = std::make_unique<db::TClientDataSet>();
    FDataSet = FOwnDataSet.get();
    FDataSet->SetName(QStringLiteral("MassOperDataSet") + QString::number(++FMassOperDataSetCounter));
    // AddObj appends its values by position, so this order and the order of values there must be
    // changed together.
    db::TFieldDefs& d = FDataSet->FieldDefs();
    d.Add(QStringLiteral("ID"), TFieldType::ftInteger);
    d.Add(QStringLiteral("Group_ID"), TFieldType::ftInteger);
    d.Add(QStringLiteral("GroupNum"), TFieldType::ftInteger);
    d.Add(QStringLiteral("JointSpReestr_ID"), TFieldType::ftInteger);
    d.Add(QStringLiteral("SpState_ID"), TFieldType::ftInteger);
    d.Add(QStringLiteral("SpBase_ID"), TFieldType::ftInteger);
    d.Add(QStringLiteral("InKazna"), TFieldType::ftString, 1);
    d.Add(QStringLiteral("Reestr"), TFieldType::ftString, 64);
    d.Add(QStringLiteral("Name"), TFieldType::ftString, 256);
    d.Add(QStringLiteral("SpOperStatus_ID"), TFieldType::ftInteger);
    d.Add(QStringLiteral("ResOperStr"), TFieldType::ftString, 256);
    FDataSet->CreateDataSet();
    // Keeps the status map in step with the rows: whatever posts a row refreshes its colour
    // without extra code. A null status is stored as -1, the value for a row not processed.
    FDataSet->AfterPost = [this](db::TDataSet& ADataSet) {
        FStatusByID[FieldInt(ADataSet, "ID")] = ADataSet.FieldByName(QStringLiteral("SpOperStatus_ID")).IsNull()
            ? -1
            : ADataSet.FieldByName(QStringLiteral("SpOperStatus_ID")).AsInteger();
    };
    const std::pair<const char*, QString> captions[]
        = {{"ID", QStringLiteral("Код объекта")}, {"Reestr", QStringLiteral("Вид объекта")},
            {"Name", QStringLiteral("Наименование")}, {"ResOperStr", QStringLiteral("Результат выполнения операции")}};
    // Everything is hidden first and only the captioned fields are shown again, so a field added
    // to the definitions stays out of the grid unless it is also given a caption. LoadList repeats
    // the same choice by name.
    for (db::TField* f : FDataSet->Fields())
        f->SetVisible(false);
    for (const auto& [name, caption] : captions) {
        db::TField& f = FDataSet->FieldByName(QString::fromLatin1(name));
        f.SetDisplayLabel(caption);
        f.SetVisible(true);
    }
    MassOperGridDBTableView->SetDataSet(FDataSet);
    // The sections exist once the dataset is attached, so the widths are set afterwards; the
    // numbers refer to the visible columns in their order.
    MassOperGridDBTableView->header()->resizeSection(0, 100);
    MassOperGridDBTableView->header()->resizeSection(1, 180);
    MassOperGridDBTableView->header()->resizeSection(2, 420);
    // The starting point for undo: an empty operation name and the state of the empty list, so
    // UpdateButtons sees no difference and leaves undo disabled.
    FDataSetSavePoint = {QString(), FDataSet->SavePoint()};
    UpdateButtons();
}

// Rebuilds the whole operation menu from the reference book. The filter serves only to learn
// whether there is any operation to show; it is taken off before the levels are built, since
// AddOperMenuLevel skips the external rows itself.
void TMassOperFrm::BuildOperMenu()
{
    THourglass hourglass;
    OperPM->clear();
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpMassOperCDS"));
    try {
        book.SetFilter(QStringLiteral("(IsExternal is null) or (IsExternal<>'Y')"));
        book.SetFiltered(true);
        const bool any = !book.IsEmpty();
        book.SetFiltered(false);
        book.SetFilter({});
        if (any)
            AddOperMenuLevel(nullptr, Variant::Null());
        else
            OperPM->addAction(kNoOperations)->setEnabled(false);
    } catch (...) {
        // The book must not stay filtered after an error, or later lookups through it would miss
        // the external operations.
        book.SetFiltered(false);
        book.SetFilter({});
        throw;
    }
}

// Fills one menu level with the operations under AParentID and recurses for each of them; a Null
// id selects the rows without a parent. First collects the level, then sorts it, then creates the
// items, because the recursion moves the cursor of the same book.
void TMassOperFrm::AddOperMenuLevel(QMenu* AParent, const Variant& AParentID)
{
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpMassOperCDS"));
    db::TDataSet& params = services::RefBookDataSet(QStringLiteral("_SpMassOperParamsCDS"));
    // the rows of the level first: the recursion walks the same book
    std::vector<TMassOper> level;
    std::vector<Variant> order;
    for (book.First(); !book.Eof(); book.Next()) {
        if (FieldText(book, "IsExternal") == QLatin1String("Y"))
            continue;
        const db::TField* parent = book.FindField(QStringLiteral("Parent_ID"));
        const bool top = !parent || parent->IsNull();
        // At the top level rows with a parent are skipped; below it, rows without a parent or with
        // another one are. For AParentID 7, a row with Parent_ID 7 passes, and rows with 3 or null
        // do not.
        if (AParentID.IsEmptyOrNull() ? !top : (top || parent->AsInteger() != AParentID.AsInteger()))
            continue;
        TMassOper o;
        ClearMassOper(o);
        o.ID = FieldInt(book, "ID");
        o.Code = FieldText(book, "Code").trimmed();
        o.ProcName = FieldText(book, "ProcName").trimmed();
        o.ParamsCardName = FieldText(book, "ParamsCardName").trimmed();
        o.Name = FieldText(book, "Name").trimmed();
        o.FullName = FieldText(book, "FullName").trimmed();
        o.Description = FieldText(book, "Description").trimmed();
        if (const db::TField* b = book.FindField(QStringLiteral("BeforeSpRepObj_ID")))
            o.BeforeSpRepObj_ID = b->IsNull() ? Variant::Null() : b->Value();
        o.SpReestrIDList = FieldText(book, "SpReestrIDList");
        o.ShowParamsCard = !o.ParamsCardName.isEmpty() && o.ParamsCardName.toUpper() != QLatin1String("DOCCHANGEDETAILSPLAT");
        // Collects the operation's default parameters. This moves only the cursor of the parameter
        // book, so the outer loop over the operations is not disturbed.
        for (params.First(); !params.Eof(); params.Next())
            if (FieldInt(params, "SpMassOper_ID") == o.ID)
                SetMassOperParam(o.Params, FieldText(params, "WorkName"),
                    ConvertParamValue(
                        params.FieldByName(QStringLiteral("VarType")).Value(), params.FieldByName(QStringLiteral("Val")).Value()),
                    FieldText(params, "ValStr"), FieldText(params, "Name"));
        level.push_back(o);
        const db::TField* of = book.FindField(QStringLiteral("OrderField"));
        // Operations without an order value are placed by their id. With order values 5 and 1 and
        // a third row that has none and id 3, the menu shows 1, 3, 5.
        order.push_back(of && !of->IsNull() ? of->Value() : Variant(o.ID));
    }
    std::vector<std::size_t> idx(level.size());
    for (std::size_t i = 0; i < idx.size(); ++i)
        idx[i] = i;
    // Indexes are sorted instead of the operations, which keeps the two vectors paired. The stable
    // sort leaves operations with equal order in the sequence of the book.
    std::stable_sort(
        idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) { return order[a].AsInteger() < order[b].AsInteger(); });
    QMenu* menu = AParent ? AParent : OperPM;
    for (std::size_t i : idx) {
        const TMassOper& o = level[i];
        // Whether an operation has children is known only after the recursion, so a submenu is
        // created on trial. If it stays empty it is deleted and the operation becomes a plain
        // item. An operation with children is only a heading and cannot be run itself.
        auto* sub = new QMenu(o.Name, menu);
        AddOperMenuLevel(sub, Variant(o.ID));
        if (!sub->isEmpty()) {
            sub->menuAction()->setObjectName(QStringLiteral("Oper") + QString::number(o.ID));
            menu->addMenu(sub);
            continue;
        }
        delete sub;
        QAction* item = menu->addAction(o.Name);
        item->setObjectName(QStringLiteral("Oper") + QString::number(o.ID));
        // the exports to the tax office and the GIS go through their libraries beside the program
        const QString code = o.Code.toUpper();
        // The item stays visible but disabled when the library it needs is not found; this is
        // tested once, as the menu is built.
        if (code == MassOperCodeExportIFNS)
            item->setEnabled(services::ToIFNSDllExists());
        else if (code == MassOperCodeExportArcViewLand || code == MassOperCodeExportArcViewDog)
            item->setEnabled(services::ArcViewDbfDllExists());
        // The operation is captured by value, since the vector it comes from is gone when the item
        // is clicked.
        connect(item, &QAction::triggered, this, [this, o] {
            try {
                SetCurrentOperation(o);
                RunOperation();
            } catch (const std::exception& e) {
                services::ShowError(QString::fromUtf8(e.what()));
            }
        });
    }
}

// Takes a copy, so later edits of the parameters in the card change the armed operation and not
// the one held by the menu item.
void TMassOperFrm::SetCurrentOperation(const TMassOper& AOper)
{
    FInitOperation = AOper;
    StatusTextLabel->setText(MassOperDisplayName(AOper));
}

void TMassOperFrm::ResetStatusPanel()
{
    StatusTextLabel->setText({});
    ProgressBar->setValue(0);
    ProgressBar->hide();
    UpdateButtons();
}

// Switches the tool bar between choosing an operation and having one armed: the operation button
// gives way to the run and cancel buttons. Going back also clears the status panel.
void TMassOperFrm::ShowRunButtons(bool AShow)
{
    OperationBtn->setVisible(!AShow);
    RunInitOperBtn->setVisible(AShow);
    CancelInitOperBtn->setVisible(AShow);
    if (!AShow)
        ResetStatusPanel();
}

// Disarms the current operation. InitAutoOper goes by the cleared id to see that nothing is
// pending, so each way out of a run that does not keep the operation armed has to come through
// here.
void TMassOperFrm::ResetInitOperation()
{
    ClearMassOper(FInitOperation);
    ResetStatusPanel();
    ShowRunButtons(false);
}

// Fills AOper from the book by operation code, ignoring case and outer blanks. What the caller set
// beforehand partly survives: parameters already in AOper.Params keep their values. Returns false
// and leaves AOper untouched when the code is not found.
bool TMassOperFrm::FindOperByCode(
    TMassOper& AOper, const QString& ACode, const QString& ACannotEditParamList, bool AShowParamsCard)
{
    db::TDataSet& book = services::RefBookDataSet(QStringLiteral("SpMassOperCDS"));
    db::TDataSet& params = services::RefBookDataSet(QStringLiteral("_SpMassOperParamsCDS"));
    // Puts the book's cursor back after the search, on each way out of the method.
    TWalk walk(book, QStringLiteral("ID"));
    for (book.First(); !book.Eof(); book.Next()) {
        if (FieldText(book, "Code").trimmed().compare(ACode.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        AOper.ID = FieldInt(book, "ID");
        AOper.Code = FieldText(book, "Code").trimmed();
        AOper.ProcName = FieldText(book, "ProcName").trimmed();
        AOper.ParamsCardName = FieldText(book, "ParamsCardName").trimmed();
        AOper.Name = FieldText(book, "Name").trimmed();
        AOper.FullName = FieldText(book, "FullName").trimmed();
        AOper.Description = FieldText(book, "Description").trimmed();
        AOper.SpReestrIDList = FieldText(book, "SpReestrIDList");
        AOper.ShowParamsCard = AShowParamsCard;
        AOper.CannotEditParamList = ACannotEditParamList;
        // Only parameters the caller did not supply are taken from the book. If the caller passed
        // A and the book holds A and B, the caller's A stays and B is added with its default.
        for (params.First(); !params.Eof(); params.Next())
            if (FieldInt(params, "SpMassOper_ID") == AOper.ID
                && FindMassOperParam(AOper.Params, FieldText(params, "WorkName")) < 0)
                SetMassOperParam(AOper.Params, FieldText(params, "WorkName"),
                    ConvertParamValue(
                        params.FieldByName(QStringLiteral("VarType")).Value(), params.FieldByName(QStringLiteral("Val")).Value()),
                    {}, {});
        return true;
    }
    return false;
}

// Arms an operation by code without running it: the user then picks objects and presses the run
// button. Only one operation can be armed at a time, so a pending one leads to a warning and stays
// as it is.
void TMassOperFrm::InitAutoOper(const TMassOper& AOper)
{
    if (FInitOperation.ID != 0) {
        services::ShowWarning(QStringLiteral("В системе инициирована не завершенная операция:\r\n\"")
            + MassOperDisplayName(FInitOperation) + QStringLiteral("\"."));
        return;
    }
    TMassOper o = AOper;
    // Looked up before anything on the screen changes, so an unknown code throws with the tool bar
    // still in its normal state.
    if (!FindOperByCode(o, AOper.Code, AOper.CannotEditParamList, AOper.ShowParamsCard))
        throw EOrmelError(QStringLiteral("В справочнике массовых операций не найдена системная процедура!\r\n\r\nCode: \"")
            + AOper.Code + QLatin1Char('"'));
    ShowRunButtons(true);
    // RunOperation checks this mark: an operation armed this way stays armed when the user backs
    // out of its parameter card, so the run can be tried again.
    o.IsAutoInit = true;
    SetCurrentOperation(o);
    services::ShowInfo(QStringLiteral("Инициирована операция:\r\n\"") + o.Name + o.NameExt
        + QStringLiteral("\"\r\n\r\nВыберите необходимые объекты и нажмите кнопку \"") + RunInitOperBtn->text()
        + QStringLiteral("\"."));
}

void TMassOperFrm::RunInitOperBtnClick()
{
    // An empty list ends the click here, and the operation remains armed while the user adds
    // objects.
    if (FDataSet->IsEmpty()) {
        services::ShowInfo(QStringLiteral("Выберите объекты, для которых необходимо выполнить операцию!"));
        return;
    }
    RunOperation();
}

// Moves the cursor as well as answering: to the object when it is listed, otherwise to the first
// row.
bool TMassOperFrm::LocateObj(int AID)
{
    if (FDataSet->Locate(QStringLiteral("ID"), Variant(AID)))
        return true;
    FDataSet->First();
    return false;
}

// Call before the change it names; the text completes the question of the undo button. Only one
// point is kept, so a new one replaces the last and undo reaches back only to the latest named
// change.
void TMassOperFrm::SetSavePoint(const QString& AOperName)
{
    FDataSetSavePoint = {AOperName, FDataSet->SavePoint()};
}

// Adds the current record of ASource unless it has no id, is closed or is already listed, and
// returns true only if a row was appended. With IsMassAdd the caller handles the save point and
// the buttons, so that many rows can be undone as one step.
bool TMassOperFrm::AddObj(db::TDataSet& ASource, bool IsMassAdd, const QString& IDFieldName)
{
    bool added = false;
    const TSourceObjFieldsValue v = ReadSourceObjFields(ASource, IDFieldName);
    if (v.ID != 0) {
        // Sources without an IsClosed field read as empty here and so count as open.
        if (!ASource.IsEmpty() && FieldText(ASource, "IsClosed") == QLatin1String("Y")) {
            services::ShowError(
                QStringLiteral("Объект с кодом ") + ASource.FieldByName(IDFieldName).AsString() + QStringLiteral(" закрыт!"));
        } else if (!LocateObj(v.ID)) {
            if (!IsMassAdd)
                SetSavePoint(QStringLiteral("добавление объекта"));
            // The values follow the field order of CreateObjectDataSet. The null is GroupNum,
            // filled later by NumberObjectGroups, and -1 with an empty text marks the row as not
            // processed.
            FDataSet->AppendRecord({Variant(v.ID), Variant(v.Group_ID), Variant::Null(), Variant(v.JointSpReestr_ID),
                Variant(v.SpState_ID), Variant(v.SpBase_ID), Variant(v.InKazna), Variant(v.Reestr), Variant(v.Name), Variant(-1),
                Variant(QString())});
            added = true;
        }
    }
    if (!IsMassAdd)
        UpdateButtons();
    return added;
}

bool TMassOperFrm::AddAllObj(db::TDataSet& ASource, bool WithMsg, const QString& IDFieldName)
{
    if (!ASource.FindField(IDFieldName)) {
        services::ShowError(kNoIDField);
        return false;
    }
    if (WithMsg && !AskYesNo(QStringLiteral("Вы действительно хотите выбрать все объекты?")))
        return false;
    // Taken before the first row is added, but recorded for undo only if something was added;
    // otherwise the previous undo step stays available.
    const int savePoint = FDataSet->SavePoint();
    bool added = false;
    {
        THourglass hourglass;
        TWalk source(ASource, IDFieldName);
        TWalk list(*FDataSet, QStringLiteral("ID"));
        // The call has to stand before the "||": the other way round, the short circuit would stop
        // adding rows after the first success.
        for (ASource.First(); !ASource.Eof(); ASource.Next())
            added = AddObj(ASource, true, IDFieldName) || added;
    }
    if (added)
        FDataSetSavePoint = {QStringLiteral("добавление объектов"), savePoint};
    UpdateButtons();
    return added;
}

// Adds the rows selected in another grid, also used for rows dropped here. It needs an ID column
// in that grid, because each selected row is found again in the source dataset by id.
void TMassOperFrm::AddSelectedObj(QAbstractItemView* AView)
{
    auto* view = dynamic_cast<ui::TOrmelGridDBTableView*>(AView);
    db::TDataSet* source = view ? view->DataSet() : nullptr;
    if (!source)
        return;
    const QAbstractItemModel* m = AView->model();
    int idColumn = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal, ui::TDataSetModel::FieldNameRole)
                .toString()
                .compare(QLatin1String("ID"), Qt::CaseInsensitive)
            == 0)
            idColumn = c;
    if (idColumn < 0) {
        services::ShowError(QStringLiteral("В таблице не определена колонка для ключевого поля с именем \"ID\"."));
        return;
    }
    THourglass hourglass;
    TWalk walk(*source, QStringLiteral("ID"));
    for (const QModelIndex& row : AView->selectionModel()->selectedRows(idColumn)) {
        const Variant id = ViewValue(AView, row.row(), QStringLiteral("ID"));
        // The selection gives view rows, while AddObj reads the dataset's current record, so the
        // cursor has to be moved to the matching record first.
        if (id.IsEmptyOrNull() || !source->Locate(QStringLiteral("ID"), id))
            throw EOrmelError(QStringLiteral("Ошибка поиска записи в наборе данных!"));
        AddObj(*source, false, QStringLiteral("ID"));
    }
}

// Adds the rows the view currently shows, which after filtering can be fewer than AddAllObj would
// take. It is all or nothing: one row that cannot be found in the source undoes the whole
// addition.
bool TMassOperFrm::AddShowingObj(QAbstractItemView* AView, bool WithMsg, const QString& IDFieldName)
{
    auto* view = dynamic_cast<ui::TOrmelGridDBTableView*>(AView);
    db::TDataSet* source = view ? view->DataSet() : nullptr;
    if (!source || !source->FindField(IDFieldName)) {
        services::ShowError(kNoIDField);
        return false;
    }
    const QAbstractItemModel* m = AView->model();
    if (m->rowCount() == 0) {
        services::ShowError(QStringLiteral("Нет данных для добавления"));
        return false;
    }
    if (WithMsg && !AskYesNo(QStringLiteral("Вы действительно хотите выбрать отобрражаемые объекты?")))
        return false;
    int idColumn = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal, ui::TDataSetModel::FieldNameRole).toString().toUpper() == IDFieldName.toUpper())
            idColumn = c;
    if (idColumn < 0) {
        services::ShowError(QStringLiteral("Не удалось определить столбец с идентификатором"));
        return false;
    }
    const int savePoint = FDataSet->SavePoint();
    bool added = false, failed = false;
    {
        THourglass hourglass;
        TWalk sourceWalk(*source, IDFieldName);
        TWalk list(*FDataSet, QStringLiteral("ID"));
        for (int r = 0; r < m->rowCount() && !failed; ++r) {
            const Variant id = ViewValue(AView, r, IDFieldName);
            if (id.IsEmptyOrNull() || !source->Locate(IDFieldName, id)) {
                failed = true;
                break;
            }
            // AddObj comes first here too, so that it runs for each row and not just until the
            // first one is added.
            added = AddObj(*source, true, IDFieldName) || added;
        }
    }
    if (failed) {
        services::ShowError(QStringLiteral("Не удалось добавить запись"));
        // Rolls the list back to its state before the loop, dropping the rows already appended;
        // the recorded undo point is not touched.
        FDataSet->SetSavePoint(savePoint);
        added = false;
    } else if (added)
        FDataSetSavePoint = {QStringLiteral("добавление объектов"), savePoint};
    UpdateButtons();
    return added;
}

void TMassOperFrm::DeleteObj(bool WithMessage)
{
    const QModelIndexList rows = MassOperGridDBTableView->selectionModel()->selectedRows(0);
    if (rows.isEmpty())
        return;
    if (WithMessage
        && !AskYesNo(QStringLiteral("Вы действительно хотите удалить ")
            + (rows.size() > 1 ? QStringLiteral("выделенные объекты") : QStringLiteral("объект"))
            + QStringLiteral(" из списка объектов?")))
        return;
    SetSavePoint(QStringLiteral("удаление объекта"));
    // The ids are gathered before anything is deleted, because each deletion shifts the rows the
    // selection indexes refer to.
    std::vector<int> ids;
    for (const QModelIndex& r : rows)
        ids.push_back(ViewValue(MassOperGridDBTableView, r.row(), QStringLiteral("ID")).AsInteger());
    {
        TWalk walk(*FDataSet, QStringLiteral("ID"));
        for (int id : ids)
            if (FDataSet->Locate(QStringLiteral("ID"), Variant(id)))
                FDataSet->Delete();
    }
    UpdateButtons();
}

void TMassOperFrm::ClearDataSet(bool WithMsg)
{
    if (FDataSet->IsEmpty())
        return;
    if (WithMsg && !AskYesNo(QStringLiteral("Вы действительно хотите очистить список объектов?")))
        return;
    SetSavePoint(QStringLiteral("удаление объектов"));
    {
        THourglass hourglass;
        FDataSet->DisableControls();
        // With the cursor on the first row, each deletion leaves it on a remaining row until the
        // list is empty. The controls are off meanwhile, so the grid does not redraw for each one.
        FDataSet->First();
        while (!FDataSet->IsEmpty())
            FDataSet->Delete();
        FDataSet->EnableControls();
    }
    UpdateButtons();
}

// Sets each row back to "not processed". RunObjects passes over rows whose status is not -1, so
// this is also what makes a list ready for another run. Each post refreshes the status map and
// thereby the colours.
void TMassOperFrm::ClearOperResults()
{
    SetSavePoint(QStringLiteral("очистку результатов выполнения операции"));
    {
        THourglass hourglass;
        TWalk walk(*FDataSet, QStringLiteral("ID"));
        for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next()) {
            FDataSet->Edit();
            FDataSet->FieldByName(QStringLiteral("SpOperStatus_ID")).SetAsInteger(-1);
            FDataSet->FieldByName(QStringLiteral("ResOperStr")).SetAsString({});
            FDataSet->Post();
        }
    }
    UpdateButtons();
}

// Makes the current content the new base. Merging the change log removes the history that undo
// goes back through, so the save point is taken anew and the undo button is switched off.
void TMassOperFrm::AcceptListChanges()
{
    FDataSet->MergeChangeLog();
    FDataSetSavePoint = {QString(), FDataSet->SavePoint()};
    UndoBtn->setEnabled(false);
}

// Call after each change of the list. The operation button is among those disabled for an empty
// list, so a run from the menu starts with at least one object; loading stays possible.
void TMassOperFrm::UpdateButtons()
{
    const bool rows = FDataSet && !FDataSet->IsEmpty();
    for (QToolButton* b : {OperationBtn, DeleteObjBtn, ClearDataSetBtn, SaveBtn, PrintBtn, ExportBtn})
        b->setEnabled(rows);
    // Undo is offered only if the change log has moved on since the recorded point.
    UndoBtn->setEnabled(FDataSet && FDataSet->SavePoint() != FDataSetSavePoint.SavePoint);
    RecordCountLabel->setText(rows ? QStringLiteral("Записей: ") + QString::number(FDataSet->RecordCount()) : QString());
}

void TMassOperFrm::UndoBtnClick()
{
    if (!AskYesNo(QStringLiteral("Вы действительно хотите отменить ") + FDataSetSavePoint.OperName + QLatin1Char('?')))
        return;
    // Returns the list to the recorded point, dropping what was changed since then.
    FDataSet->SetSavePoint(FDataSetSavePoint.SavePoint);
    UpdateButtons();
    UndoBtn->setEnabled(false);
}

// Saves to the quick-save file when no name is given. The changes are merged first, so saving also
// ends the chance to undo what came before it.
bool TMassOperFrm::SaveList(const QString& AFileName)
{
    AcceptListChanges();
    FDataSet->SaveToFile(AFileName.isEmpty() ? FAutoSaveDataSetFileName : AFileName);
    services::ShowInfo(QStringLiteral("Список объектов сохранен!"));
    return true;
}

// Replaces the list with the one from the file, by default the quick-save file. Returns false when
// there is no file, the user declines or loading fails. The user is asked only if the current list
// has rows to lose.
bool TMassOperFrm::LoadList(const QString& AFileName)
{
    const QString file = AFileName.isEmpty() ? FAutoSaveDataSetFileName : AFileName;
    if (!QFile::exists(file)) {
        services::ShowInfo(QStringLiteral("Файл с сохраненным списком объектов не найден!"));
        return false;
    }
    if (!FDataSet->IsEmpty()
        && !AskYesNo(QStringLiteral("При загрузке сохраненного списка объектов текущий список будет очищен!\r\nПродолжить?")))
        return false;
    bool loaded = true;
    try {
        // The grid is detached while the dataset is replaced under it and attached again once the
        // visible fields are set.
        MassOperGridDBTableView->SetDataSet(nullptr);
        FDataSet->LoadFromFile(file);
    } catch (const std::exception& e) {
        loaded = false;
        services::ShowError(
            QStringLiteral("Не удалось загрузить список объектов для массовой операции!\r\n") + QString::fromUtf8(e.what()));
    }
    for (db::TField* f : FDataSet->Fields())
        f->SetVisible(f->FieldName() == QLatin1String("ID") || f->FieldName() == QLatin1String("Reestr")
            || f->FieldName() == QLatin1String("Name") || f->FieldName() == QLatin1String("ResOperStr"));
    MassOperGridDBTableView->SetDataSet(FDataSet);
    // Results stored with the list are not kept: the statuses go back to -1, and posting each row
    // enters the loaded ids into the status map. The save point this sets is dropped by the merge
    // that follows.
    ClearOperResults();
    AcceptListChanges();
    UpdateButtons();
    return loaded;
}

// Marks the rows whose register the operation is not meant for with -101, which paints them red,
// and returns true only if there are none. It goes through the whole list without stopping, so the
// user sees all unsuitable objects at once.
bool TMassOperFrm::CheckTargetRegisters()
{
    UndoBtn->setEnabled(false);
    bool marked = false;
    TWalk walk(*FDataSet, QStringLiteral("ID"));
    for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next()) {
        const bool in = ReestrInList(FInitOperation.SpReestrIDList, FieldInt(*FDataSet, "JointSpReestr_ID"));
        FDataSet->Edit();
        FDataSet->FieldByName(QStringLiteral("SpOperStatus_ID")).SetAsInteger(in ? -1 : -101);
        FDataSet->FieldByName(QStringLiteral("ResOperStr"))
            .SetAsString(
                in ? QString() : QStringLiteral("Не предназначен для операции \"") + FInitOperation.Name + QLatin1Char('"'));
        FDataSet->Post();
        marked = marked || !in;
    }
    return !marked;
}

// Marks the rows the user has no right to process with -102 and returns true only if there are
// none. It rewrites the status of each row, so it must run only after CheckTargetRegisters has
// passed, or it would erase the marks made there.
bool TMassOperFrm::CheckOperRights()
{
    const QString code = FInitOperation.Code.toUpper();
    bool refused = false;
    TWalk walk(*FDataSet, QStringLiteral("ID"));
    // For the tax office export one right decides for the whole list, so it is checked once and
    // not per row.
    const bool all = code == MassOperCodeExportIFNS ? services::CheckAdmOperRight(2001, false) : true;
    for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next()) {
        const int reestr = FieldInt(*FDataSet, "JointSpReestr_ID");
        bool may = all;
        // Here the right depends on the register of each object. A handler set in OnCheckRight
        // replaces the standard check completely.
        if (code != MassOperCodeExportIFNS && code != MassOperCodeExportArcViewLand)
            may = OnCheckRight
                ? OnCheckRight(FInitOperation, reestr)
                : services::AdmUserCan(
                    {.SpReestr_ID = reestr, .SpTableName = QStringLiteral("SpMassOper"), .Sp_ID = FInitOperation.ID},
                    {.ShowMessage = false});
        FDataSet->Edit();
        FDataSet->FieldByName(QStringLiteral("SpOperStatus_ID")).SetAsInteger(may ? -1 : -102);
        FDataSet->FieldByName(QStringLiteral("ResOperStr"))
            .SetAsString(
                may ? QString() : QStringLiteral("Отсутствуют права на операцию \"") + FInitOperation.Name + QLatin1Char('"'));
        FDataSet->Post();
        refused = refused || !may;
    }
    return !refused;
}

// Lets the user fill in the parameters; AOper is changed in place. A handler in OnEditOperParams
// takes the place of the card, and a false result means the user backed out.
bool TMassOperFrm::EditOperParams(TMassOper& AOper, int AObjID, int AReestr)
{
    if (OnEditOperParams)
        return OnEditOperParams(AOper, AObjID, AReestr);
    return OpenParamsCard(AOper, AObjID, AReestr);
}

// Gives objects with the same Group_ID a common running number, which RunObjects passes on with
// each object. Group ids 0, 0, 7, 7, 9 get the numbers 0, 0, 1, 1, 2: rows without a group keep 0,
// since the comparison starts from 0.
void TMassOperFrm::NumberObjectGroups()
{
    const QString index = FDataSet->IndexFieldNames();
    TWalk walk(*FDataSet, QStringLiteral("ID"));
    // Sorting by group brings equal ids together, so comparing with the previous row is enough.
    // GroupNum is not part of the index, so posting it does not move the row during the walk.
    FDataSet->SetIndexFieldNames(QStringLiteral("Group_ID"));
    int counter = 0, current = 0;
    for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next()) {
        const int g = FieldInt(*FDataSet, "Group_ID");
        if (g != current) {
            current = g;
            ++counter;
        }
        FDataSet->Edit();
        FDataSet->FieldByName(QStringLiteral("GroupNum")).SetAsInteger(counter);
        FDataSet->Post();
    }
    FDataSet->SetIndexFieldNames(index);
}

// The whole course of a run: check the registers, check the rights, confirm or fill in parameters,
// show the preliminary report if there is one, then execute and sum up. A refusal or a "no" at any
// stage ends it before an object is processed.
void TMassOperFrm::RunOperation()
{
    // A copy, because FInitOperation is cleared at the end while the code, name and description
    // are still needed. Parameters edited in the card go into FInitOperation, not here, and
    // RunObjects takes its own copy after the editing.
    const TMassOper oper = FInitOperation;
    const QString name = MassOperDisplayName(oper);
    ClearOperResults();
    if (!CheckTargetRegisters()) {
        services::ShowError(
            QStringLiteral("В списке объектов имеются объекты не предназначенные для данной операции (помечены красным фоном)!"));
        ResetInitOperation();
        return;
    }
    if (!CheckOperRights()) {
        services::ShowError(QStringLiteral(
            "Отсутствуют права по некоторым (либо всем) объектам для выполнения данной операции (помечены красным фоном)!"));
        ResetInitOperation();
        return;
    }
    // The parameter card serves as the confirmation; operations without one ask a plain question
    // instead.
    const bool card = ShowsParamsCard(oper);
    if (!card
        && !AskYesNo(QStringLiteral("Операция:\r\n") + name + QStringLiteral(".\r\rОписание:\r\n") + oper.Description
                + QStringLiteral(".\r\n\r\nВы действительно хотите выполнить операцию?"),
            3)) {
        ResetInitOperation();
        return;
    }
    const bool panelVisible = StatusPanel->isVisible();
    FRunCancelled = false;
    // Common way out once the run has begun. It sets fixed states, so a second call from the
    // handler below does no harm. An armed operation survives only if the user cancelled in the
    // parameter card.
    const auto restore = [&] {
        StatusPanel->setVisible(panelVisible);
        MassOperTopPanel->setEnabled(true);
        ProgressBar->hide();
        if (!(FRunCancelled && FInitOperation.IsAutoInit))
            ResetInitOperation();
    };
    try {
        AcceptListChanges();
        const QString code = oper.Code.toUpper();
        // The exports work through libraries and need no stored procedure; the other operations
        // cannot run without its name.
        if (oper.ProcName.isEmpty() && code != MassOperCodeExportIFNS && code != MassOperCodeExportArcViewLand
            && code != MassOperCodeExportArcViewDog)
            throw EOrmelError(QStringLiteral("В справочнике массовых операций не указано название хранимой процедуры!"));
        if (card) {
            // The card opens for the first object of the list, whose id and register are passed on
            // as the sample.
            FDataSet->First();
            bool ok = EditOperParams(FInitOperation, FieldInt(*FDataSet, "ID"), FieldInt(*FDataSet, "JointSpReestr_ID"));
            // The question is whether to cancel, so here "yes" stops the run and "no" goes on with
            // empty parameters.
            if (ok && MassOperParamsAllNull(FInitOperation.Params)
                && AskYesNo(QStringLiteral("Ни один из параметров операции не указан!\r\rОтменить выполнение операции?"), 2))
                ok = false;
            if (!ok) {
                FRunCancelled = true;
                restore();
                return;
            }
        }
        // Comes after the card, because the report receives the parameter values entered there.
        if (!oper.BeforeSpRepObj_ID.IsEmptyOrNull() && !RunBeforeReport()) {
            restore();
            return;
        }
        {
            THourglass hourglass;
            ClearOperResults();
            StatusTextLabel->setText(name);
            StatusPanel->show();
            MassOperTopPanel->setEnabled(false);
            ProgressBar->setMaximum(FDataSet->RecordCount());
            ProgressBar->show();
            // One journal entry covers the run; RunObjects hands its id to the step of each
            // object.
            MassOper_ID = services::NewMassOperJournal(oper.ID);
            // The exports do not go through RunObjects, so a count left over from an earlier
            // interrupted run has to be cleared here.
            LastRunLeft = 0;
            if (code == MassOperCodeExportIFNS)
                services::ExportToIFNS(ListedIDs());
            else if (code == MassOperCodeExportArcViewLand)
                services::ExportToArcView(services::LandKNumList(ListedIDs()));
            else if (code == MassOperCodeExportArcViewDog) {
                QString text;
                services::GetArLandKNumList(ListedIDs(), text);
                services::ExportToArcView(text);
            } else {
                // Must come before RunObjects, which reads GroupNum from the rows.
                if (code == MassOperCodeDocOnPrivatization)
                    NumberObjectGroups();
                RunObjects();
            }
        }
        restore();
        // Lets the restored panel and tool bar repaint before a message box covers the window.
        QApplication::processEvents();
        FDataSet->First();
        bool remarks = false;
        for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next()) {
            const int s = FieldInt(*FDataSet, "SpOperStatus_ID");
            // Anything but "not processed" and 0 counts as a remark. Status 1 therefore leads to
            // the warning too, although RunObjects counts it among the completed objects.
            remarks = remarks || (s != -1 && s != 0);
        }
        FDataSet->First();
        const QString done = QStringLiteral("Выполнение операции \"") + name + QStringLiteral("\" завершено!");
        if (code == MassOperCodeExportIFNS || code == MassOperCodeExportArcViewLand)
            return; // the exports of a list tell their own outcome
        // Objects left over mean that the run was interrupted; this is reported ahead of remarks,
        // with the number of objects not processed.
        if (LastRunLeft > 0)
            services::ShowWarning(QStringLiteral("Выполнение операции \"") + name
                + QStringLiteral("\" прервано!\r\n\r\nНе обработано объектов: ") + QString::number(LastRunLeft)
                + (remarks ? QStringLiteral("\r\nИмеются ошибки/замечания (помечены красным фоном)!") : QString()));
        else if (remarks)
            services::ShowWarning(done + QStringLiteral("\r\n\r\nИмеются ошибки/замечания (помечены красным фоном)!"));
        else
            services::ShowInfo(done);
    } catch (const std::exception& e) {
        restore();
        // The window is already usable again at this point; the error goes on with the operation's
        // name added, and the handlers that start a run show it.
        throw EOrmelError(QStringLiteral("Ошибка при выполнении операции:\r\n\"") + name + QStringLiteral("\"\r\n\r\n")
            + QString::fromUtf8(e.what()));
    }
}

// Opens the report tied to the operation and asks whether to go on. An empty list, a report that
// does not open or a "no" gives false, and RunOperation then ends without processing anything.
bool TMassOperFrm::RunBeforeReport()
{
    if (FDataSet->IsEmpty())
        return false;
    // The report sees the operation's parameters as variables of the same names, so they must be
    // set before the window opens.
    for (const TMassOperParam& p : FInitOperation.Params)
        services::SetReportVariable(OperReportVariables(), p.Name, p.Value);
    if (!services::OpenReportsWindow(
            false, FInitOperation.BeforeSpRepObj_ID.AsInteger(), FDataSet, QStringLiteral("ID"), false, false, false, false))
        return false;
    return AskYesNo(QStringLiteral("Выполнить операцию?\r\n") + FInitOperation.Name);
}

namespace {

// While a run goes, the user's input reaches only the stop button (Escape stops too): the list, the
// register windows that add to it and the window's closing all wait, so the walk over the list keeps
// its rows.
class TRunInputGate : public QObject {
public:
    // Works for as long as the object exists. It writes to the flag by reference, so the flag's
    // owner must outlive it.
    TRunInputGate(QWidget* AStop, bool& AStopRequested)
        : FStop(AStop)
        , FStopRequested(AStopRequested)
    {
        qApp->installEventFilter(this);
    }
    ~TRunInputGate() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        const QEvent::Type t = AEvent->type();
        if (t == QEvent::Close)
            return true;
        // Painting, timers and other internal events go through, so progress stays visible.
        // Shortcut events are named separately because they do not derive from QInputEvent.
        if (!dynamic_cast<QInputEvent*>(AEvent) && t != QEvent::ShortcutOverride && t != QEvent::Shortcut)
            return false;
        if (t == QEvent::KeyPress && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape) {
            FStopRequested = true;
            return true;
        }
        for (QObject* o = AWatched; o; o = o->parent())
            if (o == FStop)
                return false;
        return true;
    }

private:
    QWidget* FStop;
    bool& FStopRequested;
};

} // namespace

// Executes the operation for each row still at -1 and writes the outcome back to it. An exception
// from a step ends the whole run; the rows after it stay unprocessed, and the scope objects below
// restore the cursor, the input and the stop button.
void TMassOperFrm::RunObjects()
{
    LastRunDone = LastRunFailed = 0;
    const TMassOper oper = FInitOperation;
    const int user = services::Services().UserID;
    TWalk walk(*FDataSet, QStringLiteral("ID"));
    // Reset at the start, so a stop asked for in an earlier run does not end this one.
    StopRequested = false;
    LastRunLeft = 0;
    StopRunBtn->show();
    TRunInputGate gate(StopRunBtn, StopRequested);
    // Hides the stop button on each way out, including an exception. Being declared last, it acts
    // before the input gate is lifted and the cursor restored.
    struct THide {
        QWidget* W;
        ~THide() { W->hide(); }
    } hideStop {StopRunBtn};
    // Position counts all rows and drives the progress bar; number counts only the processed ones
    // and is passed to the step. If the second of three rows is skipped, positions run 1, 2, 3 and
    // the numbers are 1 and 2.
    int number = 0, position = 0;
    for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next()) {
        ++position;
        if (FieldInt(*FDataSet, "SpOperStatus_ID") != -1)
            continue;
        // After a stop the loop goes on only to count what was not done; these rows keep -1 and so
        // have no colour.
        if (StopRequested) {
            ++LastRunLeft;
            continue;
        }
        TMassOperObject obj;
        obj.ID = FieldInt(*FDataSet, "ID");
        obj.JointSpReestr_ID = FieldInt(*FDataSet, "JointSpReestr_ID");
        obj.GroupNum = FieldInt(*FDataSet, "GroupNum");
        obj.ObjNumber = ++number;
        TMassOperResult r;
        try {
            r = RunObjectStep(oper, obj, user, MassOper_ID);
        } catch (const std::exception& e) {
            ++LastRunFailed;
            // The object's id is added to the message here, because further up it is no longer
            // known which row failed.
            throw EOrmelError(QStringLiteral("Код объекта: ") + QString::number(obj.ID) + QStringLiteral("\r\n\r\n")
                + QString::fromUtf8(e.what()));
        }
        FDataSet->Edit();
        FDataSet->FieldByName(QStringLiteral("SpOperStatus_ID")).SetAsInteger(r.SpOperStatus_ID);
        // Cut to the size of the ResOperStr field in CreateObjectDataSet; both numbers must be
        // changed together.
        FDataSet->FieldByName(QStringLiteral("ResOperStr")).SetAsString(r.ResStr.left(256));
        FDataSet->Post();
        if (r.SpOperStatus_ID == 0 || r.SpOperStatus_ID == 1)
            ++LastRunDone;
        else
            ++LastRunFailed;
        ProgressBar->setValue(position);
        // The run occupies the interface thread, so pending events are handled here: the progress
        // repaints and a stop request can arrive before the next object.
        QApplication::processEvents();
    }
}

// All listed ids joined by commas, such as "5,9,12"; an empty list gives an empty string. The
// cursor is back on its row afterwards, which ShowMassOperReports needs to read the register of
// the current object.
QString TMassOperFrm::ListedIDs()
{
    QStringList ids;
    TWalk walk(*FDataSet, QStringLiteral("ID"));
    for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next())
        ids << QString::number(FieldInt(*FDataSet, "ID"));
    return ids.join(QLatin1Char(','));
}

void TMassOperFrm::ShowMassOperReports(int ARepObj)
{
    if (FDataSet->IsEmpty())
        return;
    // The list of ids is put in quotes, so the report receives it as one text value, such as
    // '5,9,12'.
    services::SetReportVariable(
        OperReportVariables(), QStringLiteral("ObjIDList"), Variant(QLatin1Char('\'') + ListedIDs() + QLatin1Char('\'')));
    services::OpenReportsWindow(false, ARepObj != 0 ? ARepObj : FieldInt(*FDataSet, "JointSpReestr_ID"), FDataSet,
        QStringLiteral("ID"), false, false, false, false);
}

void TMassOperFrm::FindInReestr()
{
    if (!FSourceDataSet || FSourceDataSet->IsEmpty() || FDataSet->IsEmpty())
        return;
    THourglass hourglass;
    // Moves the register's own cursor to the object current in this list, so the register's view
    // follows. An object missing from the dataset as it is now loaded only leads to a message.
    if (!FSourceDataSet->Locate(QStringLiteral("ID"), Variant(FieldInt(*FDataSet, "ID"))))
        services::ShowInfo(QStringLiteral("Объект в реестре не найден!"));
}

void TMassOperFrm::OpenObjectCard()
{
    if (FDataSet->IsEmpty())
        return;
    services::ShowObjectCard(FieldInt(*FDataSet, "ID"), FieldInt(*FDataSet, "JointSpReestr_ID"), 1);
}

namespace {

// The window as the main page and the register lists hold it.
class TMassOperWindow : public IMassOperWindow {
public:
    TMassOperWindow()
        : FForm(std::make_unique<TMassOperFrm>())
    {
    }
    bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>& ADataSets) override
    {
        (void)AArgs;
        // Only the first dataset is used, as the source register; without any, the form works with
        // no source.
        return FForm->InitEmbedded(ADataSets.empty() ? nullptr : ADataSets.front());
    }
    int ShowModal() override { return FForm->ShowModal(); }
    QWidget* Widget() override { return FForm.get(); }
    void SetSource(db::TDataSet* ADataSet) override { FForm->FSourceDataSet = ADataSet; }
    void AddObj(db::TDataSet& ADataSet, const QString& AKeyField) override { FForm->AddObj(ADataSet, false, AKeyField); }
    void AddAllObj(db::TDataSet& ADataSet, const QString& AKeyField) override { FForm->AddAllObj(ADataSet, false, AKeyField); }
    void LoadAutoSaved() override
    {
        // The check keeps the "file not found" message of LoadList from appearing when nothing was
        // ever saved.
        if (QFile::exists(FForm->AutoSaveDataSetFileName()))
            FForm->LoadList();
    }
    QAbstractItemView* MassOperGridDBTableView() override { return FForm->MassOperGridDBTableView; }
    void DeleteObj(bool AWithMessage) override { FForm->DeleteObj(AWithMessage); }
    void AddSelectedObj(QAbstractItemView* AView) override { FForm->AddSelectedObj(AView); }
    bool AddShowingObj(QAbstractItemView* AView, const QString& AKeyField) override
    {
        return FForm->AddShowingObj(AView, false, AKeyField);
    }
    // Gives 0 while the list dataset is missing or closed, so a caller can ask at any time.
    int ObjCount() override { return FForm->FDataSet && FForm->FDataSet->Active() ? FForm->FDataSet->RecordCount() : 0; }
    void ClearObjects() override { FForm->ClearDataSet(false); }
    void InitAutoOper(const QString& ACode, const QString& ANameExt, bool AShowParamsCard, const QString& ACannotEditParamList,
        const std::vector<std::pair<QString, Variant>>& AParams) override
    {
        // Only the code, the name extension, the card settings and the given parameters are set;
        // the form fills in the rest from the operations book by code.
        TMassOper o;
        o.Code = ACode;
        o.NameExt = ANameExt;
        o.ShowParamsCard = AShowParamsCard;
        o.CannotEditParamList = ACannotEditParamList;
        for (const auto& [name, value] : AParams)
            SetMassOperParam(o.Params, name, value, {}, {});
        FForm->InitAutoOper(o);
    }

private:
    std::unique_ptr<TMassOperFrm> FForm;
};

// The window the main page and the register lists embed; an outside program's operation is armed on
// the main window's own panel (InitAutoOper).
struct TMassOperRegistration {
    TMassOperRegistration()
    {
        using T = services::TWindowArgType;
        forms::AddWindowRegistration({QStringLiteral("TMassOperFrm"), QStringLiteral("Embedded"), {T::DataSet}});
        services::RegisterServiceWindow(QStringLiteral("TMassOperFrm.Embedded"),
            []() -> std::unique_ptr<services::IServiceWindow> { return std::make_unique<TMassOperWindow>(); });
    }
};
// Its constructor registers the window during static initialisation, before main runs, so the
// registration functions must be usable that early.
const TMassOperRegistration kRegistration;

} // namespace

} // namespace ormel::client::massops
