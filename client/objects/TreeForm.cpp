/*
 * Shows the tree of sub-objects under one accounting object and lets the user open a node's card,
 * pick a node or send nodes to the mass-operations list. An opener enters through InitByOpener,
 * and Init keeps the caller's dataset, reopens it for the main object's ID and binds the grid to
 * it. The handlers then work on that dataset's current row, so grid and dataset have to stand on
 * the same node. A pick leaves through the shared SprChoice record, while a card gets a separate
 * dataset filtered to one object. Handlers that move or reload the tree do their cleanup in local
 * guard objects, so it also runs on early returns and errors.
 */
#include "client/objects/TreeForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/ReestrListForm.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/MassOperWindow.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDBTreeList.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>

namespace ormel::client::objects {

ORMEL_REGISTER_WINDOW(TTreeFrm, &TTreeFrm::InitByOpener);

namespace {

// The list is built on the first call and lives until the program ends, so the returned reference
// may be kept.
const std::vector<forms::TListColumn>& TreeColumns()
{
    static const std::vector<forms::TListColumn> c = {{"ID", QStringLiteral("Код")}, {"Name", QString()},
        {"S", QStringLiteral("Площадь")}, {"State", QStringLiteral("Состояние")}, {"FullName", QString()},
        {"reestr", QStringLiteral("Реестр/тип")}, {"PodReestr", QStringLiteral("Подреестр")},
        {"PostIndex", QStringLiteral("Почтовый индекс")}, {"CalcArea", QStringLiteral("Район/поселение")},
        {"Gorod", QStringLiteral("Нас. пункт")}, {"Rai", QStringLiteral("Р-н города")}, {"Street", QStringLiteral("Улица")},
        {"Dom", QStringLiteral("Дом")}, {"Litera", QStringLiteral("Литера")}, {"Kv", QString()},
        {"AdrOther", QStringLiteral("Адресный ориентир")}, {"AdrType", QStringLiteral("Тип адреса")},
        {"BegDat", QStringLiteral("Начало")}, {"EndDat", QStringLiteral("Окончание")}, {"NKar", QStringLiteral("№ карточки")},
        {"NReestr", QStringLiteral("№ в реестре")}, {"DReestr", QStringLiteral("Дата включения в реестр")}};
    return c;
}

// The card of a register's table kind: its class and the data-module dataset its working copy is made of.
struct TCardKind {
    // Matched against GetReestrTableNameID of the node's register. CardBtnClick also picks the
    // owning window member by this number, and anything but 1 or 2 lands in UrFizCardFrm, so a new
    // row here needs a branch there too.
    int Table;
    const char* ClassName;
    int QueryKind;
};
// Example: a register of table kind 2 opens TLandCardFrm on a dataset made with query kind 3.
constexpr TCardKind kCards[] = {{1, "TAppartCardFrm", 2}, {2, "TLandCardFrm", 3}, {3, "TUrFizCardFrm", 4}};

// Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair to a
// scope keeps it balanced on returns and exceptions, and lets guards nest.
struct THourglass {
    THourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~THourglass() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TTreeFrm::TTreeFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = TTreeFrm;
    using namespace forms;
    setObjectName(QStringLiteral("TreeFrm"));
    setWindowTitle(QStringLiteral("Список подобъектов объекта учета"));
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(ORMEL_MEMBER(BtnPanel), TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(CardBtn), QStringLiteral("Карточка"))
                        .WithHint(QStringLiteral("Открыть карточку (Ctrl+O)")),
                    Button(ORMEL_MEMBER(RefreshBtn), QStringLiteral("Обновить")).WithHint(QStringLiteral("Обновить (F5)")),
                    Stretch(),
                    Button(ORMEL_MEMBER(OkBtn), QStringLiteral("Выбрать")),
                }),
            Custom(ORMEL_MEMBER(DBGrid)).WithStretch(1),
            Custom(ORMEL_MEMBER(StatusBar)),
        });
    // Creates the widgets and fills the members named in the layout. Everything below uses those
    // pointers, so it has to come after this call.
    Build(*this, layout, this);
    DBGrid->OrmelProperties().StorageName = QStringLiteral("Дерево подобъектов");
    DBGrid->OrmelProperties().AutoRestore = false;
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Key presses go to the grid, not to the form, so Enter is caught by eventFilter here.
    DBGrid->installEventFilter(this);
    services::ApplyMainTreeListStyles(*DBGrid);
    RegisteredActions = new QObject(this);
    RegisteredActions->setObjectName(QStringLiteral("RegisteredActions"));
    // Stays off until Init finds that the window was opened for choosing and the tree has rows.
    OkBtn->setEnabled(false);

    // Takes the caption from the button, which must therefore exist already. Adding the action to
    // the form is what makes its shortcut work, since the action sits in no menu.
    auto act = [this](QAction*& AAction, const char* AName, const char* AKeys, QPushButton* AButton, std::function<void()> AOn) {
        AAction = new QAction(AButton->text(), this);
        AAction->setObjectName(QString::fromLatin1(AName));
        AAction->setShortcut(QKeySequence(QString::fromLatin1(AKeys)));
        connect(AAction, &QAction::triggered, this, AOn);
        addAction(AAction);
    };
    act(ActionCard, "ActionCard", "Ctrl+O", CardBtn, [this] { CardBtnClick(); });
    act(ActionRefresh, "ActionRefresh", "F5", RefreshBtn, [this] { RefreshBtnClick(); });
    connect(CardBtn, &QPushButton::clicked, this, [this] { CardBtnClick(); });
    connect(RefreshBtn, &QPushButton::clicked, this, [this] { RefreshBtnClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    // When choosing, a double click picks the node; otherwise it opens the card. The state of
    // OkBtn is the only mark of the mode.
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] {
        if (OkBtn->isEnabled())
            OkBtnClick();
        else
            CardBtnClick();
    });

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    auto item = [this](QAction*& AItem, const char* AName, const QString& ACaption, void (TTreeFrm::*AOn)()) {
        AItem = PopupMenu->addAction(ACaption);
        AItem->setObjectName(QString::fromLatin1(AName));
        // Exceptions must not leave a Qt slot, so errors thrown by the mass-operation methods end
        // here as a message.
        connect(AItem, &QAction::triggered, this, [this, AOn] {
            try {
                (this->*AOn)();
            } catch (const std::exception& e) {
                services::ShowError(QString::fromUtf8(e.what()));
            }
        });
    };
    item(AddObjForMassOperN, "AddObjForMassOperN", QStringLiteral("Выбрать текущий         (для массовой операции)"),
        &TTreeFrm::AddObjForMassOper);
    item(AddSelectedObjForMassOperN, "AddSelectedObjForMassOperN", QStringLiteral("Выбрать выделенные  (для массовой операции)"),
        &TTreeFrm::AddSelectedObjForMassOper);
    item(AddAllObjForMassOperN, "AddAllObjForMassOperN", QStringLiteral("Выбрать все                   (для массовой операции)"),
        &TTreeFrm::AddAllObjForMassOper);
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& APos) { PopupMenu->popup(DBGrid->viewport()->mapToGlobal(APos)); });
    // Once embedded, the buttons show their bare captions as hints, without the shortcut:
    // "Обновить (F5)" becomes "Обновить".
    OnEmbed = [this](ui::TOrmelCustomForm&) {
        for (QPushButton* b : {CardBtn, RefreshBtn})
            b->setToolTip(b->text());
    };
    resize(900, 560);
}

TTreeFrm::~TTreeFrm() = default;

// The opener passes the initial ID before the main one, while Init takes the main one first. The
// fourth argument is not used.
bool TTreeFrm::InitByOpener(bool AForChoose, int AInitID, int AMainID, db::TDataSet*, db::TDataSet* ATreeCDS)
{
    return Init(ATreeCDS, AMainID, AInitID, AForChoose);
}

// May be called again on the same form. Only the pointer to the dataset is kept, so the dataset
// must outlive the form's use of it. A null dataset throws before any state changes.
bool TTreeFrm::Init(db::TDataSet* ACDS, int AMainID, int AInitID, bool AForChoose)
{
    if (!ACDS)
        throw EOrmelError(QStringLiteral("Не передан набор данных дерева подобъектов"));
    CDS = ACDS;
    MainID = AMainID;
    OrmelProperties().SetReestr(services::GetDataSetReestrID(CDS, 0));
    // The wait cursor is shown only while the window is still hidden, and lasts until Init
    // returns.
    std::optional<THourglass> hourglass;
    if (!isVisible())
        hourglass.emplace();
    // Drops the mark of an earlier choice in the shared record; OkBtnClick fills that record when
    // the user picks a node.
    services::SprChoice().Choose = false;
    // The query reads its parameter on opening, so a dataset left open for another object is
    // closed first.
    if (CDS->Active())
        CDS->Close();
    services::SetDataSetParam(CDS, QStringLiteral("ID"), Variant(int32_t(MainID)));
    CDS->Open();
    // Columns and painter are set up once per dataset. A repeated Init on the same one only
    // reloads the rows.
    if (DBGrid->DataSet() != CDS) {
        forms::ApplyTreeListColumns(TreeColumns(), *DBGrid, *CDS);
        ui::TDataSetModel& model = *DBGrid->TreeModel()->Source();
        services::TReestrPaintColumns paint;
        paint.BegDat = model.ColumnOfField(QStringLiteral("BegDat"));
        paint.EndDat = model.ColumnOfField(QStringLiteral("EndDat"));
        paint.State = model.ColumnOfField(QStringLiteral("SpState_ID"));
        paint.Emergency = model.ColumnOfField(QStringLiteral("IsEmergency"));
        paint.Uninhabitable = model.ColumnOfField(QStringLiteral("IsUninhabitable"));
        // The painter holds its own copy of the column numbers but reads the register through the
        // form at paint time, so a later SetReestr takes effect.
        services::SetCustomDrawCell(*DBGrid, [this, paint](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
            services::PaintReestrTreeListCell(*DBGrid, AIndex, AOption, OrmelProperties().Reestr(), paint);
        });
        DBGrid->Loaded();
    }
    // Zero means no particular node: the row stays where opening left it.
    if (AInitID != 0)
        LocateByID(CDS, AInitID, QStringLiteral("ID"), QString(), true);
    // Remembers the dataset's row as a tree index, to be made the grid's current one after
    // expanding, so that both point to the same node.
    const QModelIndex current
        = DBGrid->TreeModel()->IndexOfKey(CDS->IsEmpty() ? Variant() : CDS->FieldByName(QStringLiteral("ID")).AsVariant());
    DBGrid->expandAll();
    if (current.isValid())
        DBGrid->setCurrentIndex(current);
    CountStatus();
    OkBtn->setEnabled(AForChoose && !CDS->IsEmpty());
    return true;
}

// The main object is itself a row of the tree and is not counted: 12 rows show as 11 sub-objects.
void TTreeFrm::CountStatus()
{
    try {
        StatusBar->showMessage(QStringLiteral("Количество подобъектов=") + QString::number(CDS->RecordCount() - 1));
    } catch (const std::exception&) {
        // the status stays as it was
    }
}

// Opens the current node's card modally over a dataset of its own, with editing switched off. The
// card class follows from the node's register, and a register whose table kind is not in kCards
// opens nothing.
void TTreeFrm::CardBtnClick()
{
    if (!CardBtn->isEnabled() || CardBtn->isHidden() || !CDS || !CDS->Active() || CDS->Eof() || CDS->IsEmpty())
        return;
    const int id = CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    const int reestr = CDS->FieldByName(QStringLiteral("SpReestr_ID")).AsInteger();
    // Declared before the checks below, so the tree is refreshed and expanded on every way out
    // from here, even when no card was shown.
    struct TAfter {
        TTreeFrm& Form;
        ~TAfter()
        {
            // The cards were given a raw pointer to RCDS, so they are destroyed before it.
            Form.AppartCardFrm.reset();
            Form.LandCardFrm.reset();
            Form.UrFizCardFrm.reset();
            Form.RCDS.reset();
            // An exception leaving a destructor would end the program, so a failed refresh is
            // reported here.
            try {
                services::RefreshDataSet(Form.CDS, true, 0, false, 0);
                Form.CDS->SetFiltered(false);
                Form.DBGrid->expandAll();
            } catch (const std::exception& e) {
                services::ShowError(QString::fromUtf8(e.what()));
            }
        }
    } after {*this};
    const int table = services::GetReestrTableNameID(reestr);
    const TCardKind* kind = nullptr;
    for (const TCardKind& k : kCards)
        if (k.Table == table)
            kind = &k;
    if (!kind)
        return;
    RCDS = services::GetNewReestrDataSet(kind->QueryKind);
    // a node is usually a sub-object, which the lists read only with "Parent"
    services::SetDataSetParam(RCDS.get(), QStringLiteral("Parent"), Variant(int32_t(1)));
    // The register goes in with its sign reversed: register 21 is looked up as -21.
    const services::TReestrMenuItem* item = forms::ReestrItemOfArg(-reestr);
    services::TReestrFilterOptions options;
    // Narrows the register's query to the one object: for ID 57 the condition is "M.id=57" and the
    // filter text "Код=57".
    options.WhereSQL = QStringLiteral("M.id=") + QString::number(id);
    options.NewFilterStr = QStringLiteral("Код=") + QString::number(id);
    QString text;
    if (!services::ApplyReestrMenuFilter(item, RCDS.get(), text, options))
        return;
    // A reference to the member that owns this kind of window, so the guard above can release it
    // after the modal loop.
    std::unique_ptr<services::IServiceWindow>& card = kind->Table == 1 ? AppartCardFrm
        : kind->Table == 2                                             ? LandCardFrm
                                                                       : UrFizCardFrm;
    const QString cls = QString::fromLatin1(kind->ClassName);
    card = services::CreateServiceWindow(cls);
    // The card reads from and writes back to the same dataset. Table kinds 1 and 2 get extra
    // arguments below; kind 3 takes this list as it is.
    services::TWindowArgs args {{"CDS", RCDS.get()}, {"OutCDS", RCDS.get()}, {"AMode", 1}, {"AReestr", reestr},
        {"AReestrMenuItem", item->ID}, {"ShowButtons", true}, {"CanEditCard", false}, {"NewID", 0}, {"NewMainID", 0},
        {"NewParentID", 0}, {"ReInit", false}};
    if (kind->Table == 1)
        args.insert(args.end(), {{"BuildCDS", nullptr}, {"AppartCDS", nullptr}});
    if (kind->Table == 2)
        args.emplace_back("DATUMAddObjID", 0);
    if (services::InitServiceWindow(*card, cls, QString(), args))
        card->ShowModal();
}

void TTreeFrm::RefreshBtnClick()
{
    if (!RefreshBtn->isEnabled() || RefreshBtn->isHidden() || !CDS)
        return;
    auto* client = dynamic_cast<db::TClientDataSet*>(CDS);
    const db::TParam* id = client ? client->Params().FindParam(QStringLiteral("ID")) : nullptr;
    if (CDS->Active() && id && !id->IsNull() && id->Value().AsInteger() == MainID)
        return;
    services::SetDataSetParam(CDS, QStringLiteral("ID"), Variant(int32_t(MainID)));
    if (CDS->Active())
        CDS->Close();
    CDS->Open();
    DBGrid->expandAll();
    CountStatus();
}

// The shared record is filled before accept(), so the choice is ready when the caller sees the
// window accepted.
void TTreeFrm::OkBtnClick()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    services::FillSprCommonRecord(CDS, services::SprChoice());
    accept();
}

// Return and keypad Enter open the card even when choosing, unlike a double click. Returning true
// keeps the key from the grid.
bool TTreeFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == DBGrid && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CardBtnClick();
            return true;
        }
    }
    return TOrmelForm::eventFilter(AObject, AEvent);
}

// Adds the dataset's current row, not the grid's selection. With AAskForMain the main object needs
// a confirmation: for MainID 57, row 57 asks and row 58 is added at once. Any answer but 1 skips
// just that row, and the walk goes on.
void TTreeFrm::AddCurrent(bool AAskForMain)
{
    // The provider may be unset or may return null; both end in the error below.
    IMassOperWindow* list = MainMassOperList() ? MainMassOperList()() : nullptr;
    if (!list)
        throw EOrmelError(QStringLiteral("Список массовых операций главного окна недоступен!"));
    if (AAskForMain && CDS->FieldByName(QStringLiteral("ID")).AsInteger() == MainID
        && services::AskButtons(
               QStringLiteral("Включая сам объект учета?"), ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1)
            != 1)
        return;
    list->AddObj(*CDS, QStringLiteral("ID"));
}

void TTreeFrm::AddObjForMassOper()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    // A single row was picked on purpose, so even the main object is added without a question.
    AddCurrent(false);
}

void TTreeFrm::AddSelectedObjForMassOper()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    // The keys are copied before the walk, because Locate moves the current row and the selection
    // may change with it. Asking for column 0 gives one index per selected row.
    std::vector<Variant> keys;
    for (const QModelIndex& i : DBGrid->selectionModel()->selectedRows(0))
        keys.push_back(DBGrid->TreeModel()->Key(i));
    AddRows([this, &keys] {
        for (const Variant& key : keys) {
            // A key that is gone stops the walk; rows added before it stay in the list.
            if (!CDS->Locate(QStringLiteral("ID"), key, {}))
                throw EOrmelError(QStringLiteral("Ошибка поиска объекта в наборе данных!"));
            AddCurrent(true);
        }
    });
}

void TTreeFrm::AddAllObjForMassOper()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    AddRows([this] {
        for (CDS->First(); !CDS->Eof(); CDS->Next())
            AddCurrent(true);
    });
}

// Callers check first that the dataset is open and not empty, since the current ID is read at once
// to come back to.
void TTreeFrm::AddRows(const std::function<void()>& AWalk)
{
    // the walk moves the row with the controls off; the row comes back also after an error
    const int back = CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    THourglass hourglass;
    CDS->DisableControls();
    struct TBack {
        TTreeFrm& Form;
        int ID;
        ~TBack()
        {
            // The row is restored while the controls are still off, so the grid does not follow
            // the jump and wakes up on the original node.
            LocateByID(Form.CDS, ID, QStringLiteral("ID"), QString(), false);
            Form.CDS->EnableControls();
        }
    } restore {*this, back};
    AWalk();
}

} // namespace ormel::client::objects
