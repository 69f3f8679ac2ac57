/*
 * Shows user accounts or groups in a grid with editors for the current row, and posts changes to a
 * client dataset that reaches the server only through SaveJournal. The constructor builds widgets
 * and connections without data; Init then supplies the datasets, and the commands rely on it. A
 * data source watches CDS and calls ShowRow, which fills the editors and lets CanEdit set the
 * buttons. In membership mode two datasets are kept in step: RefreshCheck turns membership rows
 * into marks, and SetCheck turns a mark back into a membership row. Both go to the server in one
 * call.
 */
#include "client/refbooks/UsersForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/refbooks/SpDataModule.h"
#include "client/refbooks/UserCardForm.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "ui/DBMemoForm.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TUsersFrm, &TUsersFrm::Init);

namespace {

using namespace forms;

constexpr int kWarning = 2;
// The constructor registers the journal under this name and the destructor removes it under the
// same one, so the two must keep sharing it.
const QString kCurrent = QStringLiteral("Tek_UsersFrm");

Variant Now()
{
    return Variant(TDateTime::Now());
}

// Calls Edit only when no edit or insert is pending, so a row just appended by AddBtnClick stays
// an insert while its fields are being filled.
void EditRow(db::TDataSet& ADataSet)
{
    if (ADataSet.State() != db::dsEdit && ADataSet.State() != db::dsInsert)
        ADataSet.Edit();
}

} // namespace

// Works without any dataset: CDS is still null here, and Init has to run before the commands can
// do anything useful. RowExists and Text accept a null CDS, but several click handlers use it
// directly.
TUsersFrm::TUsersFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    using Self = TUsersFrm;
    setObjectName(QStringLiteral("UsersFrm"));
    setWindowTitle(QStringLiteral("Журнал пользователей и пользовательских групп"));
    const TNode layout = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(cxdbGridConteiner)).WithStretch(1),
            Panel(ORMEL_MEMBER(BuildTreeStatusPanel), TLayout::Vertical,
                {Custom(ORMEL_MEMBER(BuildTreeStatus1)), Custom(ORMEL_MEMBER(BuildTreeStatus2)),
                    Custom(ORMEL_MEMBER(BuildTreeProgress))}),
            Panel(TLayout::Horizontal,
                {Label(QStringLiteral("Код")), Custom(ORMEL_MEMBER(IDEdit)), Label(QStringLiteral("Имя пользователя")),
                    Custom(ORMEL_MEMBER(NameEdit)).WithStretch(1), Label(QStringLiteral("ФИО")),
                    Custom(ORMEL_MEMBER(FullNameEdit)).WithStretch(2)}),
            Panel(TLayout::Horizontal,
                {Label(QStringLiteral("Должность")), Custom(ORMEL_MEMBER(DolgEdit)).WithStretch(1),
                    Label(QStringLiteral("Телефоны")), Custom(ORMEL_MEMBER(TelEdit)).WithStretch(1),
                    Label(QStringLiteral("Отдел")), Custom(ORMEL_MEMBER(UserOtdelEdit)).WithStretch(1),
                    Button(ORMEL_MEMBER(UserOtdelBtn), QStringLiteral("..."))}),
            Panel(TLayout::Horizontal,
                {Label(QStringLiteral("Примечание")), Custom(ORMEL_MEMBER(PrimEdit)).WithStretch(1),
                    Button(ORMEL_MEMBER(ActivateBtn), QStringLiteral("Активировать")),
                    Button(ORMEL_MEMBER(UnLockBtn), QStringLiteral("Снять блокировку"))}),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить")),
                    Button(ORMEL_MEMBER(DeleteBtn), QStringLiteral("Удалить")),
                    Button(ORMEL_MEMBER(RestoreBtn), QStringLiteral("Восстановить")), Label(QString()).WithStretch(1),
                    Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("Запомнить")),
                    Button(ORMEL_MEMBER(ExitBtn), QStringLiteral("Закрыть"))}),
        });
    // Build fills the member pointers named in the layout. They are null before it, so everything
    // that touches a button, editor or the grid has to come after this call.
    Build(*this, layout, this);
    BuildTreeStatus1->setText(QStringLiteral("Формирование дерева прав..."));
    BuildTreeStatusPanel->setVisible(false);
    // The captions in the layout have no members of their own, so the one Init must change for
    // groups is found by its text. The literal here has to match the one in the layout, or
    // NameLabel stays null and the caption is left as it is.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text() == QLatin1String("Имя пользователя"))
            NameLabel = l;
    cxDBGrid = cxdbGridConteiner->ActiveView();
    services::SetupGridView(*cxDBGrid);
    cxDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Everything starts read-only. CanEdit later opens only the name and the note, and only for
    // groups; the other fields of a user are changed in the user card.
    for (QLineEdit* e : {IDEdit, NameEdit, FullNameEdit, DolgEdit, TelEdit, UserOtdelEdit, PrimEdit})
        e->setReadOnly(true);
    IDEdit->setMaximumWidth(80);
    UserOtdelBtn->setMaximumWidth(30);

    auto* bar = new QMenuBar(this);
    // The local variable layout hides the inherited method of that name, hence the qualified call.
    if (auto* box = qobject_cast<QVBoxLayout*>(QWidget::layout()))
        box->setMenuBar(bar);
    QMenu* menu = bar->addMenu(QStringLiteral("Действия"));
    N1 = menu->addAction(QStringLiteral("Членство в группах"));
    N1->setObjectName(QStringLiteral("N1"));
    RightsItem = menu->addMenu(QStringLiteral("Права и разрешения"));
    RightsItem->setObjectName(QStringLiteral("RightsItem"));
    N3 = menu->addAction(QStringLiteral("Изменить данные/пароль"));
    N3->setObjectName(QStringLiteral("N3"));
    menu->addSeparator();
    G1 = menu->addAction(QStringLiteral("Показать логически удаленных"));
    G1->setObjectName(QStringLiteral("G1"));
    NExport = menu->addAction(QStringLiteral("Экспорт"));
    NExport->setObjectName(QStringLiteral("NExport"));
    actUserOtdel = new QAction(QStringLiteral("Выбрать из справочника"), this);
    actUserOtdel->setObjectName(QStringLiteral("actUserOtdel"));
    addAction(actUserOtdel);

    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    connect(G1, &QAction::triggered, this, [this] { G1Click(); });
    connect(NExport, &QAction::triggered, this, [this] { services::ExportGridOfForm(cxdbGridConteiner, 0, 0); });
    connect(actUserOtdel, &QAction::triggered, this, [this] { actUserOtdelExecute(); });
    connect(UserOtdelBtn, &QPushButton::clicked, actUserOtdel, &QAction::trigger);
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(RestoreBtn, &QPushButton::clicked, this, [this] { RestoreBtnClick(); });
    connect(ActivateBtn, &QPushButton::clicked, this, [this] { ActivateBtnClick(); });
    connect(UnLockBtn, &QPushButton::clicked, this, [this] { UnLockBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] {
        reject(); // "Закрыть" leaves without asking
    });
    // editingFinished also comes when the focus merely leaves the editor, so EditorDone compares
    // the text with the field before it writes anything.
    connect(NameEdit, &QLineEdit::editingFinished, this, [this] { EditorDone(NameEdit, "Name"); });
    connect(PrimEdit, &QLineEdit::editingFinished, this, [this] { EditorDone(PrimEdit, "Prim"); });
    // QLineEdit has no signal for a double click, so these two editors are watched through
    // eventFilter.
    for (QLineEdit* e : {DolgEdit, PrimEdit})
        e->installEventFilter(this);
    // the mark of a membership journal switches with a double click
    connect(cxDBGrid, &QAbstractItemView::doubleClicked, this, [this] {
        if (ForUserGroups)
            ToggleMark();
    });
    resize(980, 560);

    // a journal opened from a journal stands a little off it and is the current one until it closes
    FOld = services::Services().Windows().Register(kCurrent, this);
    // The offset applies only when the window registered before is a journal of this class: one at
    // (100, 100) puts the new one at (130, 125).
    if (auto* old = dynamic_cast<TUsersFrm*>(FOld))
        move(old->pos() + QPoint(30, 25));
}

// The unique_ptr to TDataSource needs the complete type when it is destroyed. The header only
// declares that class, so the destructor has to stay in the source file.
TUsersFrm::~TUsersFrm()
{
    services::Services().Windows().Unregister(kCurrent, this);
}

// Order matters: the mode fields are stored first, then the datasets are opened with parameters
// derived from them, then the grid columns are declared, and the marks and editors are filled
// last. Missing datasets end in EOrmelError; otherwise the result is true.
bool TUsersFrm::Init(bool AIsUser, bool AViewOnly, QString AForName, int AForID, bool AForUserGroups, db::TDataSet* AUsers,
    db::TDataSet* AUGCDS, db::TDataSet* AUserGroups)
{
    // The cast gives null both for a missing dataset and for one of another class, so both cases
    // end in the same exception. The client class is required because the form uses its change log
    // and parameters.
    CDS = dynamic_cast<db::TClientDataSet*>(AUsers);
    if (!CDS)
        throw EOrmelError(QStringLiteral("Не указан набор данных пользователей"));
    IsUser = AIsUser;
    ForViewOnly = AViewOnly;
    ForName = AForName;
    ForID = AForID;
    ForUserGroups = AForUserGroups;
    UGCDS = AUGCDS;
    UserGroupsCDS = dynamic_cast<db::TClientDataSet*>(AUserGroups);
    // Checked once here because RefreshCheck, SetCheck and SaveJournal use UserGroupsCDS in
    // membership mode without testing it again.
    if (ForUserGroups && !UserGroupsCDS)
        throw EOrmelError(QStringLiteral("Не указан набор данных членства в группах"));

    QString storage;
    if (IsUser) {
        storage = QStringLiteral("Управление пользователями");
        setWindowTitle(ForUserGroups ? QStringLiteral("Журнал пользователей группы ") + ForName.toUpper()
                                     : QStringLiteral("Журнал пользователей"));
    } else {
        storage = QStringLiteral("Управление группами пользователей");
        setWindowTitle(ForUserGroups ? QStringLiteral("Журнал пользовательских групп пользователя ") + ForName.toUpper()
                                     : QStringLiteral("Журнал пользовательских групп"));
        // The widgets are built with the wording for users, so only the group mode has to rename
        // or hide anything.
        N1->setText(QStringLiteral("Пользователи группы"));
        N3->setVisible(false);
        if (NameLabel)
            NameLabel->setText(QStringLiteral("Имя группы"));
        for (QWidget* w :
            std::initializer_list<QWidget*> {ActivateBtn, FullNameEdit, DolgEdit, TelEdit, UserOtdelEdit, UserOtdelBtn})
            w->setVisible(false);
    }
    UnLockBtn->setVisible(IsUser);

    const QString want = IsUser ? QStringLiteral("Y") : QStringLiteral("N");
    const db::TParam* kind = CDS->Params().FindParam(QStringLiteral("IsUser"));
    // Reopening is skipped when the dataset is already open for the same kind of rows without
    // deleted ones. Open with IsUser = Y and WithDel = N, a users' journal takes it as it is; with
    // WithDel = Y it is reopened. The comparison must stay above the SetParam calls, since after
    // them the values would match every time. Each missing parameter is caught before its value is
    // read.
    const bool reopen = !CDS->Active() || !kind || kind->Value().AsString() != want
        || CDS->Params().FindParam(QStringLiteral("WithDel")) == nullptr
        || CDS->Params().FindParam(QStringLiteral("WithDel"))->Value().AsString() != QLatin1String("N");
    SetParam("WithDel", QStringLiteral("N"));
    SetParam("OnlyActiveUsers", QStringLiteral("N"));
    SetParam("IsUser", want);
    if (reopen) {
        CDS->Close();
        CDS->Open();
    }
    if (ForUserGroups) {
        UserGroupsCDS->Close();
        // Sets the parameter, adding it first when the dataset does not have it yet. Exactly one
        // side gets ForID and the other gets 0: the users of group 7 give Group_ID = 7 and User_ID
        // = 0, the groups of user 12 give Group_ID = 0 and User_ID = 12.
        auto set = [&](const char* AName, int AValue) {
            db::TParam* p = UserGroupsCDS->Params().FindParam(QLatin1String(AName));
            (p ? *p : UserGroupsCDS->Params().Add(QLatin1String(AName))).SetValue(Variant(int32_t(AValue)));
        };
        set("Group_ID", IsUser ? ForID : 0);
        set("User_ID", IsUser ? 0 : ForID);
        UserGroupsCDS->Open();
    }

    std::vector<TListColumn> columns;
    // The mark column exists only in membership mode, where RefreshCheck fills it and a double
    // click switches it.
    if (ForUserGroups)
        columns.push_back({"Nal", QStringLiteral("Вкл."), 5});
    columns.insert(columns.end(), {{"ID", QStringLiteral("Код"), 6}, {"Name", QStringLiteral("Наименование"), 20}});
    if (IsUser)
        columns.insert(columns.end(),
            {{"FullName", QStringLiteral("ФИО"), 30}, {"Dolg", QStringLiteral("Должность"), 20},
                {"Tel", QStringLiteral("Телефон"), 14}});
    columns.push_back({"Prim", QStringLiteral("Примечание"), 20});
    if (IsUser)
        columns.insert(columns.end(),
            {{"IsActive", QStringLiteral("Активирован"), 6}, {"GroupsCount", QStringLiteral("Количество групп"), 8},
                {"IsLocked", QStringLiteral("Заблокирован"), 6}, {"LockedDat", QStringLiteral("Дата блокировки"), 14},
                {"LockedReason", QStringLiteral("Причина блокировки"), 30}, {"EMail", QStringLiteral("Эл. почта"), 20}});
    else
        columns.push_back({"UsersCount", QStringLiteral("Количество пользователей"), 8});
    columns.insert(columns.end(),
        {{"AddUser", QStringLiteral("Доб. пользователем"), 12}, {"AddDat", QStringLiteral("Добавлено"), 14},
            {"ChangeUser", QStringLiteral("Изм. пользователем"), 12}, {"ChangeDat", QStringLiteral("Дата изменения"), 14},
            {"DelUser", QStringLiteral("Удал. пользователем"), 12}, {"DelDat", QStringLiteral("Дата удаления"), 14}});
    ApplyListDecl(TListDecl {.StorageName = storage, .Columns = std::move(columns), .HiddenFields = {QStringLiteral("Password")}},
        *cxDBGrid, *CDS);

    FFollow = std::make_unique<db::TDataSource>();
    // The handler gets a null field when the change concerns the row or the set as a whole. A
    // change of a single field is passed over, so writing one value does not refill the editors
    // halfway through an edit.
    FFollow->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField)
            ShowRow();
    };
    FFollow->SetDataSet(CDS);

    G1->setText(QStringLiteral("Показать логически удаленных"));
    // The marks are written before ShowRow, so the editors and buttons are set once the walk over
    // the rows is over.
    FillRightsMenu();
    RefreshCheck();
    ShowRow();
    return true;
}

// Adds the parameter if the dataset lacks it. The new value tells on the rows only after the
// dataset is closed and opened again, which is left to the caller.
void TUsersFrm::SetParam(const char* AName, const QString& AValue)
{
    db::TParam* p = CDS->Params().FindParam(QLatin1String(AName));
    (p ? *p : CDS->Params().Add(QLatin1String(AName))).SetValue(Variant(AValue));
}

// Clears the menu first, so it can be called again without doubling the items. The common item is
// added after the try block and is therefore offered even when the list of databases fails; items
// added before a failure stay.
void TUsersFrm::FillRightsMenu()
{
    RightsItem->clear();
    try {
        if (TSPDM* module = SPDM()) {
            db::TDataSet& bases = module->DataSet(QStringLiteral("SpBaseCDS"));
            if (!bases.Active())
                bases.Open();
            for (bases.First(); !bases.Eof(); bases.Next()) {
                if (bases.FieldByName(QStringLiteral("IsDel")).AsString() == QLatin1String("Y"))
                    continue;
                const int id = bases.FieldByName(QStringLiteral("ID")).AsInteger();
                QAction* a = RightsItem->addAction(bases.FieldByName(QStringLiteral("Name")).AsString());
                a->setData(id);
                // The user's own database becomes the default item of the submenu.
                if (id == services::Services().UserBaseID)
                    RightsItem->setDefaultAction(a);
                // The ID is captured by value because the cursor of the dataset has moved on by
                // the time the item is chosen.
                connect(a, &QAction::triggered, this, [this, id] { RightsClick(id); });
            }
        }
    } catch (const EAbort&) {
    } catch (const std::exception&) {
        // the databases are a convenience here: without them only the common rights are offered
    }
    RightsItem->addSeparator();
    QAction* common = RightsItem->addAction(QStringLiteral("Общие элементы, операции"));
    common->setData(0);
    connect(common, &QAction::triggered, this, [this] { RightsClick(0); });
}

// The guard in front of nearly every command: false for a missing, closed or empty dataset, so the
// code behind it can rely on a current row.
bool TUsersFrm::RowExists() const
{
    return CDS && CDS->Active() && !CDS->IsEmpty();
}

bool TUsersFrm::RowDeleted() const
{
    return RowExists() && Text("IsDel") == QLatin1String("Y");
}

// A missing field and a null value both give an empty string. Comparisons with "Y" are then simply
// false: a new group whose IsDel was not filled counts as not deleted.
QString TUsersFrm::Text(const char* AField) const
{
    const db::TField* f = CDS ? CDS->FindField(QLatin1String(AField)) : nullptr;
    return f && !f->IsNull() ? f->AsString() : QString();
}

void TUsersFrm::ShowRow()
{
    // While this is set EditorDone returns at once, so filling the editors cannot write their text
    // back into the row.
    FShowing = true;
    const bool rows = RowExists();
    IDEdit->setText(rows ? Text("ID") : QString());
    NameEdit->setText(rows ? Text("Name") : QString());
    FullNameEdit->setText(rows ? Text("FullName") : QString());
    DolgEdit->setText(rows ? Text("Dolg") : QString());
    TelEdit->setText(rows ? Text("Tel") : QString());
    PrimEdit->setText(rows ? Text("Prim") : QString());
    QString otdel;
    if (rows && CDS->FindField(QStringLiteral("UserOtdel")))
        otdel = Text("UserOtdel");
    UserOtdelEdit->setText(otdel);
    FShowing = false;
    // What may be pressed or typed depends on the row just shown, so the commands are worked out
    // anew each time.
    CanEdit();
}

// Derives the state from the mode and the current row and keeps nothing of its own, so it may be
// called at any time. For a live group in an editable journal the name and note open; for a
// deleted one they are read-only and the restore button appears; for a user they stay read-only in
// either case.
void TUsersFrm::CanEdit()
{
    const bool rows = RowExists(), deleted = RowDeleted();
    const bool editable = !IsUser && !ForViewOnly && rows && !deleted;
    NameEdit->setReadOnly(!editable);
    PrimEdit->setReadOnly(!editable);
    DeleteBtn->setEnabled(rows && !ForViewOnly);
    RightsItem->setEnabled(rows);
    N1->setEnabled(rows);
    RestoreBtn->setVisible(deleted);
    ActivateBtn->setEnabled(rows && !deleted && !ForViewOnly);
    N3->setEnabled(ActivateBtn->isEnabled());
    ActivateBtn->setText(
        rows && Text("IsActive") == QLatin1String("Y") ? QStringLiteral("Деактивировать") : QStringLiteral("Активировать"));
    // The field may be absent or null, and both count as not locked, so the button stays disabled.
    const db::TField* locked = rows ? CDS->FindField(QStringLiteral("IsLocked")) : nullptr;
    UnLockBtn->setEnabled(locked && !locked->IsNull() && locked->AsBoolean() && !ForViewOnly);
    AddBtn->setEnabled(!ForViewOnly);
    SaveBtn->setEnabled(!ForViewOnly);
    actUserOtdel->setEnabled(false); // the department is chosen in the user card
}

void TUsersFrm::DolgDbEditDblClick()
{
    ui::EditMemoInWindow(*DolgEdit, QStringLiteral("Должность"), true);
    EditorDone(DolgEdit, "Dolg");
}

void TUsersFrm::PrimDBEditDblClick()
{
    ui::EditMemoInWindow(*PrimEdit, QStringLiteral("Примечание"), true);
    // Text set by the program does not raise editingFinished, so the value is handed to the row
    // explicitly. In a read-only editor the call changes nothing.
    EditorDone(PrimEdit, "Prim");
}

bool TUsersFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::MouseButtonDblClick && (AObject == DolgEdit || AObject == PrimEdit)) {
        if (AObject == DolgEdit)
            DolgDbEditDblClick();
        else
            PrimDBEditDblClick();
        // Returning true consumes the double click, so the editor does not also select the word
        // under the mouse.
        return true;
    }
    return TOrmelForm::eventFilter(AObject, AEvent);
}

// Writes one editor into its field and posts the row. It leaves the row alone while the editors
// are being filled, when the editor is read-only, without a row, and when the text equals the
// field, so tabbing through the editors creates no changes. An EAbort from Post ends quietly here;
// other exceptions go on to the caller.
void TUsersFrm::EditorDone(QLineEdit* AEditor, const char* AField)
{
    if (FShowing || AEditor->isReadOnly() || !RowExists() || Text(AField) == AEditor->text())
        return;
    EditRow(*CDS);
    CDS->FieldByName(QLatin1String(AField)).SetAsString(AEditor->text());
    try {
        CDS->Post();
    } catch (const EAbort&) {
    }
}

// Walks all rows of the journal and sets Nal to Y where the membership set holds the row's ID,
// otherwise to N. Needed after each opening of CDS, since the marks are computed here from
// UserGroupsCDS.
void TUsersFrm::RefreshCheck()
{
    if (!ForUserGroups || !RowExists())
        return;
    // A pending edit is posted while logging is still in its former state, so a real change is
    // recorded as usual before the log is switched off for the marks.
    if (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert)
        CDS->Post();
    // The key names the side shown in the rows; the other side is ForID throughout. In the journal
    // of users of group 7, the row with ID 12 is marked if a membership with AdmUser_ID = 12
    // exists.
    const QString key = IsUser ? QStringLiteral("AdmUser_ID") : QStringLiteral("AdmGroup_ID");
    const bool log = CDS->LogChanges();
    // The marks only mirror the membership rows. Logged, they would raise ChangeCount, and
    // Modified would report unsaved changes in a journal nobody has touched.
    CDS->SetLogChanges(false);
    // Keeps the grid and the editors from following the cursor through every row. The current row
    // is remembered by its ID and found again after the loop.
    CDS->DisableControls();
    const Variant current = CDS->FieldByName(QStringLiteral("ID")).Value();
    for (CDS->First(); !CDS->Eof(); CDS->Next()) {
        const bool member = UserGroupsCDS->Locate(key, CDS->FieldByName(QStringLiteral("ID")).Value());
        CDS->Edit();
        CDS->FieldByName(QStringLiteral("Nal")).SetAsString(member ? QStringLiteral("Y") : QStringLiteral("N"));
        CDS->Post();
    }
    CDS->Locate(QStringLiteral("ID"), current);
    CDS->EnableControls();
    CDS->SetLogChanges(log);
}

// Brings the membership set in line with the mark of the current row. It compares before acting:
// no mark and no membership, or a mark with its membership present, change nothing, so repeated
// calls are harmless.
void TUsersFrm::SetCheck()
{
    if (!ForUserGroups || !RowExists())
        return;
    const QString key = IsUser ? QStringLiteral("AdmUser_ID") : QStringLiteral("AdmGroup_ID");
    const Variant id = CDS->FieldByName(QStringLiteral("ID")).Value();
    // Only the ID of the row is searched for, which relies on UserGroupsCDS holding just the
    // memberships of ForID, as Init asked for when opening it.
    const bool found = UserGroupsCDS->Locate(key, id);
    if (Text("Nal") != QLatin1String("Y")) {
        if (found)
            UserGroupsCDS->Delete();
        return;
    }
    if (found)
        return;
    const int32_t newID = services::GetGenValue(QStringLiteral("AdmUserGroups"));
    // Without a new key nothing is appended; EAbort leaves the operation.
    if (newID == 0)
        throw EAbort();
    UserGroupsCDS->Append();
    UserGroupsCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(newID);
    // The row's ID and ForID change places with the mode. Marking user 12 in the journal of group
    // 7 and marking group 7 in the journal of user 12 both give AdmUser_ID = 12 and AdmGroup_ID =
    // 7.
    UserGroupsCDS->FieldByName(QStringLiteral("AdmUser_ID")).SetValue(IsUser ? id : Variant(int32_t(ForID)));
    UserGroupsCDS->FieldByName(QStringLiteral("AdmGroup_ID")).SetValue(IsUser ? Variant(int32_t(ForID)) : id);
    UserGroupsCDS->Post();
}

void TUsersFrm::ToggleMark()
{
    if (!ForUserGroups || !RowExists() || ForViewOnly)
        return;
    EditRow(*CDS);
    // Anything but "Y" counts as unmarked, so an empty mark becomes Y on the first switch.
    CDS->FieldByName(QStringLiteral("Nal"))
        .SetAsString(Text("Nal") == QLatin1String("Y") ? QStringLiteral("N") : QStringLiteral("Y"));
    CDS->Post();
    SetCheck(); // the rule after the post does the same when the journal is current; twice is harmless
}

// A row still being edited counts as a change even before it is posted, because the change log
// does not show it yet. The membership log is looked at only in membership mode.
bool TUsersFrm::Modified() const
{
    if (CDS && (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert))
        return true;
    return (CDS && CDS->ChangeCount() > 0) || (ForUserGroups && UserGroupsCDS && UserGroupsCDS->ChangeCount() > 0);
}

// Posts the pending row first, since an unposted edit would not be among the changes sent. False
// means that nothing should be closed or reopened: either the post was aborted or the changes were
// not applied.
bool TUsersFrm::SaveJournal()
{
    try {
        if (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert)
            CDS->Post();
    } catch (const EAbort&) {
        return false;
    }
    if (ForUserGroups) {
        if (!services::ApplyCDSArray({CDS, UserGroupsCDS}, 0, 0, 0, 0))
            return false;
        // Runs only after a successful save, so the opener's count does not follow marks that were
        // refused.
        UpdateOpenerCount();
        return true;
    }
    return services::ApplyCDS(CDS);
}

// Counts the marked rows and writes the number into the current row of the opening journal, which
// has to be still the row this one was opened for. With three users marked for a group, its
// UsersCount becomes 3. An unchanged number is not written at all.
void TUsersFrm::UpdateOpenerCount()
{
    if (!UGCDS || !UGCDS->Active() || UGCDS->IsEmpty())
        return;
    int marked = 0;
    const Variant current = CDS->FieldByName(QStringLiteral("ID")).Value();
    CDS->DisableControls();
    for (CDS->First(); !CDS->Eof(); CDS->Next())
        marked += Text("Nal") == QLatin1String("Y") ? 1 : 0;
    CDS->Locate(QStringLiteral("ID"), current);
    CDS->EnableControls();
    const QString field = IsUser ? QStringLiteral("UsersCount") : QStringLiteral("GroupsCount");
    db::TField* count = UGCDS->FindField(field);
    if (!count || count->AsInteger() == marked)
        return;
    auto* opener = dynamic_cast<db::TClientDataSet*>(UGCDS);
    const bool log = opener ? opener->LogChanges() : true;
    // The count is derived, not edited by the user, so it is written past the change log;
    // otherwise the opener would ask to save it. The former setting is put back after the post.
    if (opener)
        opener->SetLogChanges(false);
    EditRow(*UGCDS);
    count->SetAsInteger(marked);
    UGCDS->Post();
    if (opener)
        opener->SetLogChanges(log);
}

// A user is added through the card, a group directly in the journal. The new group row is left
// unposted, so that the name can be typed first; EditorDone or SaveJournal posts it later.
void TUsersFrm::AddBtnClick()
{
    if (IsUser) {
        ShowUserCard(0, CDS, 0);
        ShowRow();
        return;
    }
    const int32_t id = services::GetGenValue(QStringLiteral("AdmUsers"));
    // Without a new key no row is appended, so the journal is left as it was.
    if (id == 0)
        return;
    CDS->Append();
    CDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    CDS->FieldByName(QStringLiteral("IsUser")).SetAsString(QStringLiteral("N"));
    CDS->FieldByName(QStringLiteral("SpBase_ID")).SetAsInteger(services::GetCurrentUserBaseID());
    CDS->FieldByName(QStringLiteral("IsActive")).SetAsString(QStringLiteral("Y"));
    ShowRow();
    // Has to follow ShowRow, which ends in CanEdit and sets the read-only flag of this editor
    // itself.
    NameEdit->setReadOnly(false);
    NameEdit->setFocus();
}

// Deletion is a mark: the row stays in the dataset with IsDel = Y and the name and time of the
// deletion, which is what lets RestoreBtnClick bring it back. False means there was no row or the
// question was not answered with the first button.
bool TUsersFrm::DeleteBtnClick()
{
    if (!RowExists())
        return false;
    if (services::AskButtons(QStringLiteral("Вы действительно хотите удалить пользователя или группу?"), kWarning,
            {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        != 1)
        return false;
    EditRow(*CDS);
    CDS->FieldByName(QStringLiteral("IsDel")).SetAsString(QStringLiteral("Y"));
    CDS->FieldByName(QStringLiteral("DelUser_ID")).SetAsInteger(services::Services().UserID);
    CDS->FieldByName(QStringLiteral("DelDat")).SetValue(Now());
    CDS->FieldByName(QStringLiteral("DelUser")).SetAsString(services::GetCurrentUserName());
    CDS->Post();
    ShowRow();
    return true;
}

void TUsersFrm::RestoreBtnClick()
{
    // RowDeleted is false for an empty journal too, so no separate check for a row is needed.
    if (!RowDeleted())
        return;
    EditRow(*CDS);
    CDS->FieldByName(QStringLiteral("IsDel")).SetAsString(QStringLiteral("N"));
    CDS->Post();
    ShowRow();
}

// One button serves both directions and decides by IsActive: "Y" is switched off after a question,
// anything else is switched on without one. Only activation records who did it and when.
void TUsersFrm::ActivateBtnClick()
{
    if (!RowExists())
        return;
    if (RowDeleted()) {
        services::ShowWarning(QStringLiteral("Для удаленных записей операция запрещена."));
        return;
    }
    if (Text("IsActive") == QLatin1String("Y")) {
        if (services::AskButtons(
                QStringLiteral("Деактивировать пользователя?"), kWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
            return;
        EditRow(*CDS);
        CDS->FieldByName(QStringLiteral("IsActive")).SetAsString(QStringLiteral("N"));
    } else {
        // An edit already under way is posted separately, before the activation begins a new one.
        if (CDS->State() == db::dsEdit || CDS->State() == db::dsInsert)
            CDS->Post();
        EditRow(*CDS);
        CDS->FieldByName(QStringLiteral("IsActive")).SetAsString(QStringLiteral("Y"));
        CDS->FieldByName(QStringLiteral("ActivateUser_ID")).SetAsInteger(services::Services().UserID);
        CDS->FieldByName(QStringLiteral("ActivateUser")).SetAsString(services::GetCurrentUserName());
        CDS->FieldByName(QStringLiteral("ActivateDat")).SetValue(Now());
    }
    CDS->Post();
    ShowRow();
}

void TUsersFrm::UnLockBtnClick()
{
    if (!RowExists())
        return;
    // The flag, the date and the reason are reset in one post, so the row does not show a reason
    // for a lock that is gone.
    EditRow(*CDS);
    CDS->FieldByName(QStringLiteral("IsLocked")).SetAsBoolean(false);
    CDS->FieldByName(QStringLiteral("LockedDat")).Clear();
    CDS->FieldByName(QStringLiteral("LockedReason")).Clear();
    CDS->Post();
    ShowRow();
}

void TUsersFrm::SaveBtnClick()
{
    // If the save fails the journal stays open with its changes, and the user can correct them or
    // leave.
    if (!SaveJournal())
        return;
    accept();
}

// True means the caller may go on: there was nothing to save, or it has been saved. Unlike
// closeEvent it offers no way to go on without saving, so a refusal stops the command.
bool TUsersFrm::AskSaveFirst()
{
    if (!Modified())
        return true;
    if (services::AskButtons(QStringLiteral("Журнал содержит несохраненные изменения.\r\nСохранить изменения?"), kWarning,
            {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1)
        != 1)
        return false;
    return SaveJournal();
}

void TUsersFrm::G1Click()
{
    if (!AskSaveFirst())
        return;
    // The parameter is read without a null check because Init has set it on this dataset.
    const bool withDel = CDS->Params().FindParam(QStringLiteral("WithDel"))->Value().AsString() == QLatin1String("Y");
    SetParam("WithDel", withDel ? QStringLiteral("N") : QStringLiteral("Y"));
    // The new parameter needs a reopening, and this is why unsaved changes were dealt with first.
    // The marks and editors are then rebuilt for the new set of rows.
    CDS->Close();
    CDS->Open();
    G1->setText(withDel ? QStringLiteral("Показать логически удаленных") : QStringLiteral("Скрыть логически удаленных"));
    RefreshCheck();
    ShowRow();
}

void TUsersFrm::N1Click()
{
    if (!RowExists() || !AskSaveFirst())
        return;
    // Opens the opposite kind of journal in membership mode: from user 12 it shows groups, from a
    // group its users. CDS is handed over as the opener, so its count column can be updated after
    // a save; ShowRow then picks up whatever changed.
    services::ShowUsersJournal(!IsUser, true, CDS->FieldByName(QStringLiteral("ID")).AsInteger(), CDS, Text("Name"));
    ShowRow();
}

void TUsersFrm::N3Click()
{
    // Groups have no card; Init hides the menu item for them, and this check covers calls made in
    // another way.
    if (!RowExists() || !IsUser)
        return;
    ShowUserCard(1, CDS, 0);
    ShowRow();
}

void TUsersFrm::RightsClick(int ABaseID)
{
    // The ID is read after the question, so it belongs to the row that is current once the save is
    // over.
    if (!RowExists() || !AskSaveFirst())
        return;
    services::ShowUserRightsByMode(CDS->FieldByName(QStringLiteral("ID")).AsInteger(), ABaseID, IsUser, RowDeleted());
}

void TUsersFrm::actUserOtdelExecute()
{
    services::TSprColumn3 c;
    c.Name = QStringLiteral("Nach");
    c.Type = QStringLiteral("S");
    c.Caption = QStringLiteral("Руководитель");
    c.CaptionFull = QStringLiteral("Руководитель");
    if (TSPDM* module = SPDM())
        services::ShowSprC3(&module->DataSet(QStringLiteral("SpUserOtdelCDS")), QStringLiteral("AdmSpUserOtdel"),
            QStringLiteral("Классификатор отделов организации"), c, false, this, nullptr);
}

bool TUsersFrm::Visible() const
{
    return isVisible();
}

// Answers by name for the dataset rules. An unknown name gives false without any notice, so a rule
// that asks about a new flag needs its own branch here.
bool TUsersFrm::Flag(const QString& AName) const
{
    if (AName == QLatin1String("IsUser"))
        return IsUser;
    if (AName == QLatin1String("ForUserGroups"))
        return ForUserGroups;
    return false;
}

void TUsersFrm::FocusEditor(const QString& AName)
{
    if (AName == QLatin1String("NameEdit")) {
        NameEdit->setFocus();
        NameEdit->selectAll();
    }
}

// The names are plain strings, so renaming a method does not change what callers must pass.
// Unknown names are ignored.
void TUsersFrm::RefreshCommands(const QString& AName)
{
    if (AName == QLatin1String("CanEdit"))
        CanEdit();
    else if (AName == QLatin1String("SetCheck"))
        SetCheck();
}

void TUsersFrm::closeEvent(QCloseEvent* AEvent)
{
    // A journal opened for viewing closes without a question, whatever the datasets report.
    if (ForViewOnly || !Modified()) {
        TOrmelForm::closeEvent(AEvent);
        return;
    }
    switch (services::AskButtons(QStringLiteral("Журнал содержит несохраненные изменения. \r\n\r\n Сохранить изменения?"),
        kWarning, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1)) {
    // A failed save ignores the event and keeps the window open, so the changes are not lost with
    // it. The second answer closes without saving; any other result, including the cancel button,
    // stops the closing.
    case 1:
        if (!SaveJournal()) {
            AEvent->ignore();
            return;
        }
        break;
    case 2: break;
    default: AEvent->ignore(); return;
    }
    TOrmelForm::closeEvent(AEvent);
}

} // namespace ormel::client::refbooks
