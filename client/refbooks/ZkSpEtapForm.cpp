/*
 * Runs the window in which inspection stages are edited for a chosen register, together with each
 * stage's results, creation conditions, reminders and reminder recipients. The constructor builds
 * the widgets and handlers, and Init then fetches the shared datasets from the module, attaches
 * them and starts the first refresh. From there a move in a master set goes down a chain: pending
 * detail rows are posted, the detail sets are filtered by the new parent ID, and the chain ends in
 * CanEdit, which sets the state of buttons and editors. Edits stay in the client datasets until
 * Save applies them from parent to child. The datasets outlive the window, so the destructor takes
 * its filters, open edits and stage ordering off them again.
 */
#include "client/refbooks/ZkSpEtapForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TzkSpEtapFrm, &TzkSpEtapFrm::Init);

// The bracketed parts are literal text here, and ReminderMessage recognises an untouched default
// by comparing against these whole strings. A change of wording means that messages stored with
// the old wording count as the user's own text and are no longer switched.
const QString TzkSpEtapFrm::EtapRCTypeAfterBegDatMsg = QStringLiteral("Этап [Наименование этапа] не завершен!");
const QString TzkSpEtapFrm::EtapRCTypeBeforeEndDatMsg
    = QStringLiteral("Внимание!\r\nДо завершения этапа [Наименование этапа] осталось [Срок до завершения] д.!");

namespace {

using Self = TzkSpEtapFrm;
using namespace forms;

// Reads an integer and folds every gap into 0: no current row, an unknown field or a null value.
// The filters below rely on this, since a missing parent row then gives a condition such as
// "zkSpEtap_ID = 0" and not a broken expression.
int IntOf(const db::TDataSet* ADataSet, const char* AField)
{
    // A row just appended to an empty set may not count as a row yet, so a set in edit is read as
    // well.
    if (!HasRows(ADataSet) && !InEdit(ADataSet))
        return 0;
    const db::TField* f = ADataSet->FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Unlike IntOf, this asks for existing rows even when the set is in edit. A missing row or field
// gives an empty string, so the callers can join the result into a question without checks.
QString TextOf(const db::TDataSet* ADataSet, const char* AField)
{
    const db::TField* f = HasRows(ADataSet) ? ADataSet->FindField(QString::fromLatin1(AField)) : nullptr;
    return f ? f->AsString() : QString();
}

// True just for the first button, "Да". Any other answer counts as a refusal, so the callers leave
// their data alone.
bool Ask(const QString& AText)
{
    return services::AskButtons(AText, 3, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1) == 1;
}

// The node is built once, on the first call, and holds field names but no dataset. Layout binds a
// copy of it to a data source, which lets "Name" mean the stage's name here and the result's name
// in ResultLayout.
const TNode& EtapLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Field(ORMEL_MEMBER(EtapNameEdit), "Name", QStringLiteral("Наименование")),
            Field(ORMEL_MEMBER(EtapFullNameEdit), "FullName", QStringLiteral("Полное наименование"))
                .OfKind(ui::TValueKind::vkMemo),
            Field(ORMEL_MEMBER(EtapWorkNameEdit), "WorkName", QStringLiteral("Рабочее наименование")),
            Field(ORMEL_MEMBER(CreationModeEdit), "CreationMode", QStringLiteral("Создается")).List("zkSpEtapCreationModeCDS"),
            Field(ORMEL_MEMBER(TermExecutionEdit), "TermExecution", QStringLiteral("Срок исполнения (календарные дни)")),
        });
    return n;
}

const TNode& ResultLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Field(ORMEL_MEMBER(ResultNameEdit), "Name", QStringLiteral("Наименование")),
            Field(ORMEL_MEMBER(ResultFullNameEdit), "FullName", QStringLiteral("Полное наименование"))
                .OfKind(ui::TValueKind::vkMemo),
        });
    return n;
}

// The condition list is opened by Init before the editors get their data. The four recipient flags
// are separate fields of the reminder and can be combined; the last one is also set and cleared by
// the code that adds and deletes recipients.
const TNode& ReminderLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Field(ORMEL_MEMBER(ReminderCTEdit), "ReminderConditionType", QStringLiteral("Условие")).List("zkSpEtapReminderCTCDS"),
            Field(ORMEL_MEMBER(ReminderDayEdit), "Day", QStringLiteral("Срок")),
            Field(ORMEL_MEMBER(ReminderMessageEdit), "Message", QStringLiteral("Сообщение")).OfKind(ui::TValueKind::vkMemo),
            Field(ORMEL_MEMBER(RecipientIsExecutorEdit), "RecipientIsExecutor", QStringLiteral("Исполнитель"))
                .OfKind(ui::TValueKind::vkFlag),
            Field(ORMEL_MEMBER(RecipientIsCuratorEdit), "RecipientIsCurator", QStringLiteral("Куратор"))
                .OfKind(ui::TValueKind::vkFlag),
            Field(ORMEL_MEMBER(RecipientIsInspectorEdit), "RecipientIsInspector", QStringLiteral("Инспектор"))
                .OfKind(ui::TValueKind::vkFlag),
            Field(ORMEL_MEMBER(RecipientIsUsersListEdit), "RecipientIsUsersList", QStringLiteral("Из списка"))
                .OfKind(ui::TValueKind::vkFlag),
        });
    return n;
}

// No list is named for these two editors, because their choices depend on the current register,
// stage and initiator. Init gives them filtered cursors of the window's own.
const TNode& ConditionLayout()
{
    static const TNode n = Panel(TLayout::Form,
        {
            Field(ORMEL_MEMBER(InitiatorEtapEdit), "Initiator_zkSpEtap_ID", QStringLiteral("Завершен этап")),
            Field(ORMEL_MEMBER(InitiatorResultEdit), "Initiator_zkSpEtapResult_ID", QStringLiteral("С результатом")),
        });
    return n;
}

// Writes a display text if the field exists and accepts writing, and otherwise does nothing. The
// dataset must already be in edit or insert, as this does not start an edit itself.
void PutText(db::TDataSet* ADataSet, const char* AField, const QString& AText)
{
    if (db::TField* f = ADataSet->FindField(QString::fromLatin1(AField)); f && !f->ReadOnly())
        f->SetAsString(AText);
}

// The button belongs to the parent widget, the layout just places it. The object name makes it
// reachable through findChild.
QPushButton* AddButton(QWidget* AParent, QBoxLayout* ALayout, const char* AName, const QString& ACaption)
{
    auto* b = new QPushButton(ACaption, AParent);
    b->setObjectName(QString::fromLatin1(AName));
    ALayout->addWidget(b);
    return b;
}

// A page of the stages' tabs: its rows laid out as they stand, not scrolled.
TNode Tab(TMemberRef APage, const QString& ACaption, std::vector<TNode> AChildren)
{
    TNode n = Panel(std::move(APage), TLayout::Vertical, std::move(AChildren));
    n.Caption = ACaption;
    return n;
}

// A detail's add and delete buttons above its grid.
TNode AddDelBar(TMemberRef AAdd, const QString& AAddCaption, TMemberRef ADel, const QString& ADelCaption)
{
    return Panel(TLayout::Horizontal, {Button(std::move(AAdd), AAddCaption), Button(std::move(ADel), ADelCaption), Stretch()})
        .Tight();
}

} // namespace

const TNode& TzkSpEtapFrm::Layout()
{
    // Copies the shared constant node before giving it a data source, so the layouts above stay
    // unbound. The argument is a pointer to a member, which lets the static tree serve any
    // instance of the form.
    const auto bound = [](const TNode& ALayout, std::unique_ptr<db::TDataSource> Self::*ASource) {
        return TNode(ALayout).Over(SourceMember(ASource));
    };
    // The tree is shared by the instances of the form and must not hold pointers to one of them.
    // On the top row the register grid has stretch 1 and the stage side stretch 3, so spare width
    // is divided one quarter to three quarters.
    static const TNode n = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal,
                {
                    Custom(ORMEL_MEMBER(ReestrGrid)).WithStretch(1),
                    Panel(TLayout::Vertical,
                        {
                            Panel(TLayout::Horizontal,
                                {Button(ORMEL_MEMBER(AddEtapBtn), QStringLiteral("Добавить этап")),
                                    Button(ORMEL_MEMBER(DelEtapBtn), QStringLiteral("Удалить этап")),
                                    Button(ORMEL_MEMBER(UpEtapBtn), QStringLiteral("Переместить этап вверх")),
                                    Button(ORMEL_MEMBER(DownEtapBtn), QStringLiteral("Переместить этап вниз")), Stretch()})
                                .Tight(),
                            Custom(ORMEL_MEMBER(EtapGrid)).WithStretch(1),
                            bound(EtapLayout(), &Self::FEtaps),
                            PageControl(ORMEL_MEMBER(Pages),
                                {
                                    Tab(ORMEL_MEMBER(ResultTab), QStringLiteral("Результаты"),
                                        {AddDelBar(ORMEL_MEMBER(AddResultBtn), QStringLiteral("Добавить результат"),
                                             ORMEL_MEMBER(DelResultBtn), QStringLiteral("Удалить результат")),
                                            Custom(ORMEL_MEMBER(ResultGrid)).WithStretch(1),
                                            bound(ResultLayout(), &Self::FResults)}),
                                    Tab(ORMEL_MEMBER(CConditTab), QStringLiteral("Условия создания"),
                                        {AddDelBar(ORMEL_MEMBER(AddConditBtn), QStringLiteral("Добавить условие"),
                                             ORMEL_MEMBER(DelConditBtn), QStringLiteral("Удалить условие")),
                                            Custom(ORMEL_MEMBER(CConditGrid)).WithStretch(1),
                                            bound(ConditionLayout(), &Self::FConditions)}),
                                    Tab(ORMEL_MEMBER(ReminderTab), QStringLiteral("Напоминания"),
                                        {AddDelBar(ORMEL_MEMBER(AddReminderBtn), QStringLiteral("Добавить напоминание"),
                                             ORMEL_MEMBER(DelReminderBtn), QStringLiteral("Удалить напоминание")),
                                            Custom(ORMEL_MEMBER(ReminderGrid)).WithStretch(1),
                                            bound(ReminderLayout(), &Self::FReminders),
                                            AddDelBar(ORMEL_MEMBER(AddRecipientBtn),
                                                QStringLiteral("Добавить пользователя в список"), ORMEL_MEMBER(DelRecipientBtn),
                                                QStringLiteral("Удалить пользователя из списка")),
                                            Custom(ORMEL_MEMBER(RecipientGrid)).WithStretch(1)}),
                                })
                                .WithStretch(1),
                        })
                        .Tight()
                        .WithStretch(3),
                })
                .Tight()
                .WithStretch(1),
            Panel(TLayout::Horizontal,
                {Stretch(), Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("Запомнить")).WithShortcut("Ctrl+S"),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отменить")),
                    Button(ORMEL_MEMBER(CloseBtn), QStringLiteral("Закрыть"))})
                .Tight(),
        });
    return n;
}

// Leaves the form without datasets: the sources exist but point nowhere until Init runs. The two
// initiator cursors are also created closed, which SetInitiatorLists checks before it filters
// them.
TzkSpEtapFrm::TzkSpEtapFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FReestrs(std::make_unique<db::TDataSource>())
    , FEtaps(std::make_unique<db::TDataSource>())
    , FResults(std::make_unique<db::TDataSource>())
    , FReminders(std::make_unique<db::TDataSource>())
    , FConditions(std::make_unique<db::TDataSource>())
    , FRecipients(std::make_unique<db::TDataSource>())
    , FInitiatorEtaps(std::make_unique<db::TClientDataSet>())
    , FInitiatorResults(std::make_unique<db::TClientDataSet>())
{
    setObjectName(QStringLiteral("zkSpEtapFrm"));
    setWindowTitle(QStringLiteral("Этапы проверок"));
    // Creates the widgets behind the member pointers, so it has to come before any line that uses
    // a grid, a button or an editor.
    Build(*this, Layout(), this);
    // Cells cannot be edited in the grids. Changes go through the editors under them, whose
    // OnValidate handlers keep the dependent fields in step.
    for (ui::TOrmelGrid* g : {ReestrGrid, EtapGrid, ResultGrid, CConditGrid, ReminderGrid, RecipientGrid})
        g->ActiveView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Pages->setCurrentWidget(ResultTab);

    connect(AddEtapBtn, &QPushButton::clicked, this, [this] { AddEtapBtnClick(); });
    connect(DelEtapBtn, &QPushButton::clicked, this, [this] { DelEtapBtnClick(); });
    connect(UpEtapBtn, &QPushButton::clicked, this, [this] { MoveEtap(-1); });
    connect(DownEtapBtn, &QPushButton::clicked, this, [this] { MoveEtap(1); });
    connect(AddResultBtn, &QPushButton::clicked, this, [this] { AddResultBtnClick(); });
    connect(DelResultBtn, &QPushButton::clicked, this, [this] { DelResultBtnClick(); });
    connect(AddReminderBtn, &QPushButton::clicked, this, [this] { AddReminderBtnClick(); });
    connect(DelReminderBtn, &QPushButton::clicked, this, [this] { DelReminderBtnClick(); });
    connect(AddConditBtn, &QPushButton::clicked, this, [this] { AddConditBtnClick(); });
    connect(DelConditBtn, &QPushButton::clicked, this, [this] { DelConditBtnClick(); });
    connect(AddRecipientBtn, &QPushButton::clicked, this, [this] { AddRecipientBtnClick(); });
    connect(DelRecipientBtn, &QPushButton::clicked, this, [this] { DelRecipientBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { Save(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelChanges(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
    // A null field stands for a change of the row or of the whole set, a non-null one for an edit
    // of that single field. Reacting to single fields too would post and refilter the details
    // while the user is still typing.
    FReestrs->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField)
            AfterReestrScroll();
    };
    FEtaps->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField)
            AfterEtapScroll();
    };
    FReminders->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField)
            AfterReminderScroll();
    };
    // Results and recipients have no detail sets under them, so a move there needs no filter, just
    // a refresh of the buttons and editors.
    for (db::TDataSource* s : {FResults.get(), FRecipients.get()})
        s->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
            if (!AField)
                CanEdit();
        };
    // The list of results offered depends on the initiator stage stored in the current condition,
    // so it is rebuilt on each move between conditions.
    FConditions->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        if (!AField) {
            SetInitiatorLists();
            CanEdit();
        }
    };
    // the initiator stage's name goes with it, and its result is chosen anew
    InitiatorEtapEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool& AValid) {
        // A rejected value, or a condition that is not being edited, must not touch the dependent
        // fields.
        if (!AValid || !InEdit(SpCConditCDS))
            return;
        // A cleared editor becomes 0. The name then stays empty, and the result list is filtered
        // by stage 0.
        const int id = AValue.IsEmptyOrNull() ? 0 : AValue.AsInteger();
        QString name;
        if (id != 0 && FInitiatorEtaps->Active() && FInitiatorEtaps->Locate(QStringLiteral("ID"), Variant(int32_t(id))))
            name = TextOf(FInitiatorEtaps.get(), "Name");
        PutText(SpCConditCDS, "InitiatorEtap", name);
        // The old result belongs to the previous initiator stage, so both its ID and its name are
        // emptied. Otherwise the condition could pair a stage with another stage's result.
        SpCConditCDS->FieldByName(QStringLiteral("Initiator_zkSpEtapResult_ID")).Clear();
        PutText(SpCConditCDS, "InitiatorEtapResult", QString());
        // The chosen ID is passed on explicitly, because during validation the field of the row
        // may still hold the former stage.
        SetInitiatorLists(id);
    };
    // Stores the result's name beside its ID, since the conditions grid shows the name column. An
    // empty choice, or an ID absent from the filtered list, clears the name.
    InitiatorResultEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool& AValid) {
        if (!AValid || !InEdit(SpCConditCDS))
            return;
        QString name;
        if (!AValue.IsEmptyOrNull() && FInitiatorResults->Active()
            && FInitiatorResults->Locate(QStringLiteral("ID"), Variant(int32_t(AValue.AsInteger()))))
            name = TextOf(FInitiatorResults.get(), "Name");
        PutText(SpCConditCDS, "InitiatorEtapResult", name);
    };
    // what the user changes: the full name takes the name, a default message follows the condition
    for (auto [editor, full] : {std::pair {EtapNameEdit, "FullName"}, std::pair {ResultNameEdit, "FullName"}})
        editor->OnValidate = [editor, name = QString::fromLatin1(full)](QObject*, Variant& AValue, QString&, bool& AValid) {
            db::TDataSet* ds = editor->DataSource() ? editor->DataSource()->DataSet() : nullptr;
            if (AValid && ds && InEdit(ds) && ds->FieldByName(name).AsString().trimmed().isEmpty() && !AValue.IsEmptyOrNull())
                ds->FieldByName(name).SetAsString(AValue.AsString());
        };
    // Shows or hides the conditions page at once, using the value being entered and not the stored
    // one. Mode 3 is the one with conditions, the same test that CanEdit makes on the field, so
    // the two must be changed together.
    CreationModeEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool& AValid) {
        if (!AValid)
            return;
        const bool conditions = !AValue.IsEmptyOrNull() && AValue.AsInteger() == 3;
        Pages->setTabVisible(Pages->indexOf(CConditTab), conditions);
        if (conditions)
            Pages->setCurrentWidget(CConditTab);
    };
    ReminderCTEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool& AValid) {
        if (!AValid || !InEdit(SpReminderCDS) || AValue.IsEmptyOrNull())
            return;
        db::TField& message = SpReminderCDS->FieldByName(QStringLiteral("Message"));
        const QString now = ReminderMessage(message.AsString(), AValue.AsInteger());
        // An unchanged message is not written back, so choosing a condition does not alter the
        // user's own text.
        if (now != message.AsString())
            message.SetAsString(now);
    };
    resize(1100, 720);
}

// The order matters: widgets and list editors let go of the datasets first, then the handlers,
// then the window's own cursors, and last the shared sets are put back as they were.
TzkSpEtapFrm::~TzkSpEtapFrm()
{
    FRegistration.reset();
    for (ui::TOrmelGrid* g : {ReestrGrid, EtapGrid, ResultGrid, ReminderGrid, CConditGrid, RecipientGrid})
        g->ActiveView()->SetDataSet(nullptr);
    // The editors point at the cursors owned by the form, so they are detached before those
    // cursors are destroyed.
    InitiatorEtapEdit->SetListSource(nullptr, QString(), QString());
    InitiatorResultEdit->SetListSource(nullptr, QString(), QString());
    for (db::TDataSource* s :
        {FReestrs.get(), FEtaps.get(), FResults.get(), FReminders.get(), FConditions.get(), FRecipients.get()}) {
        // The handler goes before the dataset. Detaching could otherwise report a change and run
        // the filter chain on a form that is half taken down.
        s->OnDataChange = nullptr;
        s->SetDataSet(nullptr);
    }
    // the shared books are left as the other windows read them
    FInitiatorEtaps.reset();
    FInitiatorResults.reset();
    // The pointers may be null if Init did not get as far as setting them. The register set is not
    // in the list because the window neither edits nor filters it. An edit still open is
    // cancelled, while changes already posted are left in place.
    for (db::TDataSet* d : {SpEtapCDS, SpResultCDS, SpReminderCDS, SpCConditCDS, SpReminderRULCDS})
        if (d) {
            if (InEdit(d))
                d->Cancel();
            d->SetFiltered(false);
            d->SetFilter(QString());
        }
    // Puts back the index that Init saved, as the ordering by SortOrder is meant for this window
    // alone.
    if (SpEtapCDS)
        SpEtapCDS->SetIndexFieldNames(FEtapIndex);
}

// Swaps one default message for the other when the condition type changes. Condition 1 with an
// empty text or the "before the end" default gives the "not completed" default, and condition 2
// does the reverse. A text the user wrote, or any other condition number, comes back exactly as
// passed in; the trimming serves the comparison alone.
QString TzkSpEtapFrm::ReminderMessage(const QString& AMessage, int ACondition)
{
    const QString text = AMessage.trimmed();
    if (ACondition == 1 && (text.isEmpty() || text == EtapRCTypeBeforeEndDatMsg.trimmed()))
        return EtapRCTypeAfterBegDatMsg;
    if (ACondition == 2 && (text.isEmpty() || text == EtapRCTypeAfterBegDatMsg.trimmed()))
        return EtapRCTypeBeforeEndDatMsg;
    return AMessage;
}

// Must run after the constructor and before the window is used. It throws if the reference book
// module is missing, and otherwise opens the sets, works out the rights, attaches everything and
// runs the first refresh.
bool TzkSpEtapFrm::Init()
{
    TSPDM* module = SPDM();
    if (!module)
        throw EOrmelError(QStringLiteral("Модуль справочников не создан"));
    SpReestrCDS = &module->DataSet(QStringLiteral("zkSpReestrCDS"));
    SpEtapCDS = &module->DataSet(QStringLiteral("zkSpEtapCDS"));
    SpResultCDS = &module->DataSet(QStringLiteral("zkSpEtapResultCDS"));
    SpReminderCDS = &module->DataSet(QStringLiteral("zkSpEtapReminderCDS"));
    SpCConditCDS = &module->DataSet(QStringLiteral("zkSpEtapCreateConditCDS"));
    SpReminderRULCDS = &module->DataSet(QStringLiteral("zkSpEtapReminderRULCDS"));
    // These two lists supply the choices of the creation mode and reminder condition editors, so
    // they are opened along with the data.
    for (const char* list : {"zkSpEtapCreationModeCDS", "zkSpEtapReminderCTCDS"})
        services::OpenDataSetIfClosed(&module->DataSet(QString::fromLatin1(list)));
    for (db::TDataSet* d : {SpReestrCDS, SpEtapCDS, SpResultCDS, SpReminderCDS, SpCConditCDS, SpReminderRULCDS})
        services::OpenDataSetIfClosed(d);
    try {
        // A failed rights check opens the book read-only instead of stopping the window. CanEdit
        // combines this flag with the presence of rows.
        CanEditMode = services::CheckSprEditRight(QStringLiteral("zkSpEtap"), false);
    } catch (const std::exception&) {
        CanEditMode = false;
    }
    // the stages in their order while the book is open
    FEtapIndex = SpEtapCDS->IndexFieldNames();
    SpEtapCDS->SetIndexFieldNames(QStringLiteral("SortOrder"));
    // Attaching a set can already fire the handlers set up in the constructor. The pointers to all
    // six sets are assigned by this point, so a handler that runs early finds them.
    FReestrs->SetDataSet(SpReestrCDS);
    FEtaps->SetDataSet(SpEtapCDS);
    FResults->SetDataSet(SpResultCDS);
    FReminders->SetDataSet(SpReminderCDS);
    FConditions->SetDataSet(SpCConditCDS);
    FRecipients->SetDataSet(SpReminderRULCDS);
    // A cloned cursor reads the same records but has its own position and filter, so the choice
    // lists can be narrowed without moving or filtering the grids. If the set is of another class,
    // the clone stays closed and SetInitiatorLists passes over it.
    if (auto* etaps = dynamic_cast<db::TClientDataSet*>(SpEtapCDS))
        FInitiatorEtaps->CloneCursor(*etaps, true);
    if (auto* results = dynamic_cast<db::TClientDataSet*>(SpResultCDS))
        FInitiatorResults->CloneCursor(*results, true);
    InitiatorEtapEdit->SetListSource(FInitiatorEtaps.get(), QStringLiteral("ID"), QStringLiteral("Name"));
    InitiatorResultEdit->SetListSource(FInitiatorResults.get(), QStringLiteral("ID"), QStringLiteral("Name"));
    ApplyListDecl(
        {.StorageName = QStringLiteral("Этапы проверок (реестры)"), .Columns = {{"Name", QStringLiteral("Реестры"), 30}}},
        *ReestrGrid->ActiveView(), *SpReestrCDS);
    ApplyListDecl(
        {.StorageName = QStringLiteral("Этапы проверок (этапы)"),
            .Columns = {{"Name", QStringLiteral("Наименование"), 24}, {"CreationMode", QStringLiteral("Создается"), 10},
                {"TermExecution", QStringLiteral("Срок исполнения"), 8}, {"SortOrder", QStringLiteral("Порядок следования"), 8},
                {"FullName", QStringLiteral("Полное наименование"), 30}, {"WorkName", QStringLiteral("Рабочее наименование"), 16},
                {"ID", QStringLiteral("Код"), 6}}},
        *EtapGrid->ActiveView(), *SpEtapCDS);
    ApplyListDecl(
        {.Columns = {{"Name", QStringLiteral("Наименование"), 30}, {"FullName", QStringLiteral("Полное наименование"), 40}}},
        *ResultGrid->ActiveView(), *SpResultCDS);
    ApplyListDecl({.Columns = {{"Day", QStringLiteral("Срок"), 6}, {"ReminderConditionType", QStringLiteral("Условие"), 8},
                       {"Message", QStringLiteral("Сообщение"), 50}}},
        *ReminderGrid->ActiveView(), *SpReminderCDS);
    ApplyListDecl({.Columns = {{"EtapCreateConditionsType", QStringLiteral("Тип"), 6},
                       {"InitiatorEtap", QStringLiteral("Этап"), 30}, {"InitiatorEtapResult", QStringLiteral("Результат"), 30}}},
        *CConditGrid->ActiveView(), *SpCConditCDS);
    ApplyListDecl({.StorageName = QStringLiteral("Этапы проверок (получатели)"),
                      .Columns = {{"UserName", QStringLiteral("Пользователь"), 40}}},
        *RecipientGrid->ActiveView(), *SpReminderRULCDS);
    RecipientGrid->ActiveView()->SetDataSet(SpReminderRULCDS);
    ReestrGrid->ActiveView()->SetDataSet(SpReestrCDS);
    EtapGrid->ActiveView()->SetDataSet(SpEtapCDS);
    ResultGrid->ActiveView()->SetDataSet(SpResultCDS);
    ReminderGrid->ActiveView()->SetDataSet(SpReminderCDS);
    CConditGrid->ActiveView()->SetDataSet(SpCConditCDS);
    // A repeated call keeps the registration that already exists.
    if (!FRegistration)
        FRegistration = std::make_unique<TSpWindowRegistration>(QStringLiteral("TzkSpEtapFrm"), this);
    SetFilter(SpEtapCDS, QString()); // reset so the register's filter is applied anew
    // Runs the whole chain once by hand, so the details, the initiator lists and the buttons match
    // the current register from the start.
    AfterReestrScroll();
    return true;
}

// An empty filter text switches filtering off. A filter that is already on with the same text is
// left alone, so a refresh for the same parent does not filter the set again.
void TzkSpEtapFrm::SetFilter(db::TDataSet* ADataSet, const QString& AFilter)
{
    if (ADataSet->Filtered() && ADataSet->Filter() == AFilter)
        return;
    ADataSet->SetFilter(AFilter);
    ADataSet->SetFiltered(!AFilter.isEmpty());
}

// Posts the stage and then goes on to its details. In spite of its name it runs from
// AfterReestrScroll, when the register has already moved. The stage still lands under the right
// register, because its zkSpReestr_ID was written when the row was added.
void TzkSpEtapFrm::BeforeReestrScroll()
{
    if (InEdit(SpEtapCDS))
        SpEtapCDS->Post();
    BeforeEtapScroll();
}

// Posts the open detail rows before AfterEtapScroll changes their filters. They keep their own
// stage, since zkSpEtap_ID is filled in at the moment a row is added.
void TzkSpEtapFrm::BeforeEtapScroll()
{
    for (db::TDataSet* d : {SpCConditCDS, SpResultCDS, SpReminderCDS})
        if (InEdit(d))
            d->Post();
    BeforeReminderScroll();
}

void TzkSpEtapFrm::BeforeReminderScroll()
{
    if (InEdit(SpReminderRULCDS))
        SpReminderRULCDS->Post();
}

// The null test covers a call that comes before Init has set the dataset. Posting precedes
// filtering, as a new filter may drop the row being edited from view. With register 5 current the
// filter is "zkSpReestr_ID = 5"; with no register it is "zkSpReestr_ID = 0".
void TzkSpEtapFrm::AfterReestrScroll()
{
    if (!SpEtapCDS)
        return;
    BeforeReestrScroll();
    SetFilter(SpEtapCDS, QStringLiteral("zkSpReestr_ID = ") + QString::number(IntOf(SpReestrCDS, "ID")));
    AfterEtapScroll();
}

// Gives the three detail sets the same filter, then refreshes what hangs on them: the initiator
// lists on the condition, the recipients on the reminder. The last call also reaches CanEdit, so
// it needs no call of its own here.
void TzkSpEtapFrm::AfterEtapScroll()
{
    if (!SpResultCDS)
        return;
    BeforeEtapScroll();
    const QString filter = QStringLiteral("zkSpEtap_ID = ") + QString::number(IntOf(SpEtapCDS, "ID"));
    for (db::TDataSet* d : {SpResultCDS, SpReminderCDS, SpCConditCDS})
        SetFilter(d, filter);
    SetInitiatorLists();
    AfterReminderScroll();
}

// The last link of the chain. Recipients hang on the reminder and not on the stage, so the filter
// uses the reminder's ID, and CanEdit is called once the sets show their final rows.
void TzkSpEtapFrm::AfterReminderScroll()
{
    if (!SpReminderRULCDS)
        return;
    BeforeReminderScroll();
    SetFilter(SpReminderRULCDS, QStringLiteral("zkSpEtapReminder_ID = ") + QString::number(IntOf(SpReminderCDS, "ID")));
    CanEdit();
}

// A negative ID means "take the initiator stage from the current condition"; 0 is a real argument
// and means that none is chosen.
void TzkSpEtapFrm::SetInitiatorLists(int AInitiatorEtapID)
{
    if (AInitiatorEtapID < 0)
        AInitiatorEtapID = IntOf(SpCConditCDS, "Initiator_zkSpEtap_ID");
    // the other stages of the register, and the results of the initiator stage chosen
    if (FInitiatorEtaps->Active())
        SetFilter(FInitiatorEtaps.get(),
            QStringLiteral("(zkSpReestr_ID = ") + QString::number(IntOf(SpReestrCDS, "ID")) + QStringLiteral(") and (ID <> ")
                + QString::number(IntOf(SpEtapCDS, "ID")) + QStringLiteral(")"));
    if (FInitiatorResults->Active())
        SetFilter(FInitiatorResults.get(), QStringLiteral("zkSpEtap_ID = ") + QString::number(AInitiatorEtapID));
}

// The one place that derives the state of the controls, and to be called after each change of
// rows. The flags build on each other: without the right or without a stage, the result, reminder
// and condition controls are off as well. The click handlers test their button's enabled state, so
// this method also decides what they may do.
void TzkSpEtapFrm::CanEdit()
{
    if (!SpEtapCDS)
        return;
    const bool etaps = CanEditMode && HasRows(SpEtapCDS);
    AddEtapBtn->setEnabled(CanEditMode && HasRows(SpReestrCDS));
    for (QPushButton* b : {DelEtapBtn, UpEtapBtn, DownEtapBtn, AddResultBtn, AddReminderBtn})
        b->setEnabled(etaps);
    for (ui::TOrmelDataEditor* e : std::initializer_list<ui::TOrmelDataEditor*> {
             EtapNameEdit, EtapFullNameEdit, EtapWorkNameEdit, CreationModeEdit, TermExecutionEdit})
        e->SetReadOnly(!etaps);
    const bool results = etaps && HasRows(SpResultCDS);
    DelResultBtn->setEnabled(results);
    ResultNameEdit->SetReadOnly(!results);
    ResultFullNameEdit->SetReadOnly(!results);
    const bool reminders = etaps && HasRows(SpReminderCDS);
    DelReminderBtn->setEnabled(reminders);
    for (ui::TOrmelDataEditor* e : std::initializer_list<ui::TOrmelDataEditor*> {ReminderCTEdit, ReminderDayEdit,
             ReminderMessageEdit, RecipientIsExecutorEdit, RecipientIsCuratorEdit, RecipientIsInspectorEdit})
        e->SetReadOnly(!reminders);
    RecipientIsUsersListEdit->SetReadOnly(!reminders);
    AddRecipientBtn->setEnabled(reminders);
    DelRecipientBtn->setEnabled(reminders && HasRows(SpReminderRULCDS));
    // The conditions page exists just for mode 3. A new stage starts with mode 2, so its page is
    // hidden until the mode is changed.
    const bool byCondition = IntOf(SpEtapCDS, "CreationMode") == 3;
    Pages->setTabVisible(Pages->indexOf(CConditTab), byCondition);
    AddConditBtn->setEnabled(etaps && byCondition);
    const bool conditions = etaps && byCondition && HasRows(SpCConditCDS);
    DelConditBtn->setEnabled(conditions);
    InitiatorEtapEdit->SetReadOnly(!conditions);
    InitiatorResultEdit->SetReadOnly(!conditions);
    // Save and cancel depend on pending changes alone, not on the edit right or on the presence of
    // rows.
    const bool changed = IsChanged();
    SaveBtn->setEnabled(changed);
    CancelBtn->setEnabled(changed);
}

// Open rows are posted first, and the ID is obtained before Append, so an ID of 0 ends the method
// without leaving a half-filled stage. The button test repeats the check for calls that do not
// come from a click.
void TzkSpEtapFrm::AddEtapBtnClick()
{
    if (!AddEtapBtn->isEnabled())
        return;
    PostAll();
    const int id = services::GetGenValue(QStringLiteral("zkSpEtap"), true);
    if (id == 0)
        return;
    // Counted before Append, so the new row is not included: with 4 stages in the register the new
    // one gets SortOrder 5 and goes to the end.
    const int count = SpEtapCDS->RecordCount();
    SpEtapCDS->Append();
    SpEtapCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    SpEtapCDS->FieldByName(QStringLiteral("zkSpReestr_ID")).SetAsInteger(IntOf(SpReestrCDS, "ID"));
    SpEtapCDS->FieldByName(QStringLiteral("CreationMode")).SetAsInteger(2);
    SpEtapCDS->FieldByName(QStringLiteral("SortOrder")).SetAsInteger(count + 1);
    CanEdit();
    if (isVisible())
        EtapNameEdit->setFocus();
}

// The details are refiltered explicitly after the deletion, so they follow whichever stage is
// current now, or show stage 0 if none is left.
void TzkSpEtapFrm::DelEtapBtnClick()
{
    if (!DelEtapBtn->isEnabled()
        || !Ask(QStringLiteral("Вы действительно хотите удалить этап \"") + TextOf(SpEtapCDS, "Name") + QStringLiteral("\"?")))
        return;
    SpEtapCDS->Delete();
    AfterEtapScroll();
}

// Moves the current stage by ADelta places, -1 up and 1 down, by renumbering the stages of the
// register. With IDs 11, 12, 13 and 12 current, -1 gives the order 12, 11, 13, and these get
// SortOrder 1, 2, 3.
void TzkSpEtapFrm::MoveEtap(int ADelta)
{
    if (!HasRows(SpEtapCDS) || !CanEditMode)
        return;
    if (InEdit(SpEtapCDS))
        SpEtapCDS->Post();
    const int current = IntOf(SpEtapCDS, "ID");
    // The IDs are collected before anything is written. The set is ordered by SortOrder, so
    // changing that field during a First/Next walk would move rows under the cursor.
    std::vector<int> ids;
    // Keeps the grids and the filter chain quiet while the cursor runs over the stages. It has to
    // be matched by EnableControls on the way out.
    SpEtapCDS->DisableControls();
    for (SpEtapCDS->First(); !SpEtapCDS->Eof(); SpEtapCDS->Next())
        ids.push_back(IntOf(SpEtapCDS, "ID"));
    const auto it = std::find(ids.begin(), ids.end(), current);
    const auto pos = it - ids.begin();
    // The first stage cannot go up nor the last one down: position 0 with -1 gives -1, and
    // position 2 of 3 with 1 gives 3. The walk has left the cursor at the end, so the stage is
    // located again before returning.
    if (it == ids.end() || pos + ADelta < 0 || pos + ADelta >= std::ssize(ids)) {
        SpEtapCDS->Locate(QStringLiteral("ID"), Variant(int32_t(current)));
        SpEtapCDS->EnableControls();
        return;
    }
    std::swap(ids[pos], ids[pos + ADelta]);
    try {
        for (size_t i = 0; i < ids.size(); ++i)
            if (SpEtapCDS->Locate(QStringLiteral("ID"), Variant(int32_t(ids[i])))) {
                SpEtapCDS->Edit();
                // Each row found is numbered by its place in the list, starting from 1, so gaps
                // left in the old numbers disappear.
                SpEtapCDS->FieldByName(QStringLiteral("SortOrder")).SetAsInteger(int(i) + 1);
                SpEtapCDS->Post();
            }
    } catch (...) {
        if (InEdit(SpEtapCDS))
            SpEtapCDS->Cancel();
        SpEtapCDS->EnableControls();
        throw;
    }
    // Returns to the moved stage before the controls are enabled, so the grid and the details come
    // back on the same stage.
    SpEtapCDS->Locate(QStringLiteral("ID"), Variant(int32_t(current)));
    SpEtapCDS->EnableControls();
    CanEdit();
}

// The stage is posted first, so the result refers to a row that is in the set and not just in the
// edit buffer. As with stages, the ID is obtained before Append, and the new row stays open for
// typing.
void TzkSpEtapFrm::AddResultBtnClick()
{
    if (!AddResultBtn->isEnabled())
        return;
    if (InEdit(SpEtapCDS))
        SpEtapCDS->Post();
    const int id = services::GetGenValue(QStringLiteral("zkSpEtapResult"), true);
    if (id == 0)
        return;
    SpResultCDS->Append();
    SpResultCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    SpResultCDS->FieldByName(QStringLiteral("zkSpEtap_ID")).SetAsInteger(IntOf(SpEtapCDS, "ID"));
    CanEdit();
    if (isVisible())
        ResultNameEdit->setFocus();
}

void TzkSpEtapFrm::DelResultBtnClick()
{
    if (!DelResultBtn->isEnabled()
        || !Ask(QStringLiteral("Вы действительно хотите удалить результат этапа \"") + TextOf(SpResultCDS, "Name")
            + QStringLiteral("\"?")))
        return;
    SpResultCDS->Delete();
    CanEdit();
}

// Works like adding a result, but the executor is ticked from the start, so a new reminder has a
// recipient before the user chooses one.
void TzkSpEtapFrm::AddReminderBtnClick()
{
    if (!AddReminderBtn->isEnabled())
        return;
    if (InEdit(SpEtapCDS))
        SpEtapCDS->Post();
    const int id = services::GetGenValue(QStringLiteral("zkSpEtapReminder"), true);
    if (id == 0)
        return;
    SpReminderCDS->Append();
    SpReminderCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    SpReminderCDS->FieldByName(QStringLiteral("zkSpEtap_ID")).SetAsInteger(IntOf(SpEtapCDS, "ID"));
    SpReminderCDS->FieldByName(QStringLiteral("RecipientIsExecutor")).SetAsBoolean(true);
    CanEdit();
    if (isVisible())
        ReminderDayEdit->setFocus();
}

void TzkSpEtapFrm::DelReminderBtnClick()
{
    if (!DelReminderBtn->isEnabled()
        || !Ask(QStringLiteral("Вы действительно хотите удалить напоминание \"") + TextOf(SpReminderCDS, "Day")
            + QStringLiteral("\"?")))
        return;
    SpReminderCDS->Delete();
    CanEdit();
}

// The row starts with type 1 and no initiator. The button is enabled just for mode 3, so a stage
// of another mode gets no conditions here.
void TzkSpEtapFrm::AddConditBtnClick()
{
    if (!AddConditBtn->isEnabled())
        return;
    if (InEdit(SpEtapCDS))
        SpEtapCDS->Post();
    const int id = services::GetGenValue(QStringLiteral("zkSpEtapCreateConditions"), true);
    if (id == 0)
        return;
    SpCConditCDS->Append();
    SpCConditCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    SpCConditCDS->FieldByName(QStringLiteral("zkSpEtap_ID")).SetAsInteger(IntOf(SpEtapCDS, "ID"));
    SpCConditCDS->FieldByName(QStringLiteral("EtapCreateConditionsType")).SetAsInteger(1);
    CanEdit();
}

void TzkSpEtapFrm::DelConditBtnClick()
{
    if (!DelConditBtn->isEnabled() || !Ask(QStringLiteral("Вы действительно хотите удалить условие создания этапа?")))
        return;
    SpCConditCDS->Delete();
    CanEdit();
}

// Parents come before their children: the stage, its three details, then the recipients that hang
// on a reminder. Save depends on this order, and a new detail set belongs in this list if it is to
// be posted, saved and cancelled with the rest.
std::vector<db::TDataSet*> TzkSpEtapFrm::Levels() const
{
    return {SpEtapCDS, SpResultCDS, SpCConditCDS, SpReminderCDS, SpReminderRULCDS};
}

// Offers the users not yet listed in a temporary table and lets the user tick them. The table
// lives in SpUsersCDS just while the dialog is open, and AddTickedRecipients does the actual
// adding.
void TzkSpEtapFrm::AddRecipientBtnClick()
{
    if (!AddRecipientBtn->isEnabled())
        return;
    // The recipients will carry the reminder's ID, so the reminder has to be a posted row first.
    if (InEdit(SpReminderCDS))
        SpReminderCDS->Post();
    if (!HasRows(SpReminderCDS))
        return;
    // the users not yet in the reminder's list, none ticked
    auto users = std::make_unique<db::TMemDataSet>();
    users->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    users->FieldDefs().Add(QStringLiteral("FullName"), TFieldType::ftString, 256);
    users->FieldDefs().Add(QStringLiteral("Dolg"), TFieldType::ftString, 256);
    users->FieldDefs().Add(QStringLiteral("Otdel"), TFieldType::ftString, 256);
    users->FieldDefs().Add(QStringLiteral("IsSelected"), TFieldType::ftInteger);
    users->CreateDataSet();
    // The recipients are already filtered to the current reminder, so a user listed for another
    // reminder is still offered.
    std::vector<int> listed;
    for (SpReminderRULCDS->First(); !SpReminderRULCDS->Eof(); SpReminderRULCDS->Next())
        listed.push_back(IntOf(SpReminderRULCDS, "AdmUsers_ID"));
    if (db::TDataSet* all = services::Services().DataSets().Find(QStringLiteral("rUsersCDS"))) {
        services::OpenDataSetIfClosed(all);
        // The user list is shared, so its position is remembered and put back after the walk.
        const db::TBookmark b = all->GetBookmark();
        for (all->First(); !all->Eof(); all->Next()) {
            // A row without an ID is passed over, as a recipient could not refer to it.
            const int id = IntOf(all, "ID");
            if (id == 0 || std::find(listed.begin(), listed.end(), id) != listed.end())
                continue;
            users->Append();
            users->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
            users->FieldByName(QStringLiteral("FullName")).SetAsString(TextOf(all, "FullName"));
            users->FieldByName(QStringLiteral("Dolg")).SetAsString(TextOf(all, "Dolg"));
            users->FieldByName(QStringLiteral("Otdel")).SetAsString(TextOf(all, "UserOtdel"));
            users->FieldByName(QStringLiteral("IsSelected")).SetAsInteger(0);
            users->Post();
        }
        if (all->BookmarkValid(b))
            all->GotoBookmark(b);
    }
    users->First();
    users->SetFilterOptions(db::foCaseInsensitive | db::foNoPartialCompare);
    SpUsersCDS = std::move(users);
    QDialog panel(this);
    panel.setWindowTitle(QStringLiteral("Пользователи"));
    auto* lay = new QVBoxLayout(&panel);
    auto* filter = new QLineEdit(&panel);
    filter->setPlaceholderText(QStringLiteral("Фильтр"));
    lay->addWidget(filter);
    auto* grid = new ui::TOrmelGrid(&panel);
    grid->ActiveView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->ActiveView()->SetDataSet(SpUsersCDS.get());
    ApplyListDecl({.Columns = {{"IsSelected", QStringLiteral("Выбран"), 6}, {"FullName", QStringLiteral("Пользователь"), 30},
                       {"Dolg", QStringLiteral("Должность"), 24}, {"Otdel", QStringLiteral("Отдел"), 24}}},
        *grid->ActiveView(), *SpUsersCDS);
    lay->addWidget(grid, 1);
    auto* buttons = new QHBoxLayout;
    lay->addLayout(buttons);
    buttons->addStretch(1);
    QPushButton* choose = AddButton(&panel, buttons, "ChooseBtn", QStringLiteral("Выбрать"));
    QPushButton* cancel = AddButton(&panel, buttons, "CancelUsersBtn", QStringLiteral("Отменить"));
    // a user's name containing the text, ignoring case
    connect(filter, &QLineEdit::textEdited, &panel, [this](const QString& AText) {
        QString text = AText.trimmed();
        // A quote inside the text would end the string in the filter expression, so it is doubled:
        // a'b becomes a''b.
        text.replace(QLatin1Char('\''), QStringLiteral("''"));
        SetFilter(
            SpUsersCDS.get(), text.isEmpty() ? QString() : QStringLiteral("FullName like '%") + text + QStringLiteral("%'"));
    });
    // A double click switches the mark between 0 and 1 and posts at once, so no open row is left
    // when the filter changes or the choice is made. The test for rows covers a filter that
    // matches nobody.
    connect(grid->ActiveView(), &QAbstractItemView::doubleClicked, &panel, [this] {
        if (!HasRows(SpUsersCDS.get()))
            return;
        SpUsersCDS->Edit();
        SpUsersCDS->FieldByName(QStringLiteral("IsSelected")).SetAsInteger(IntOf(SpUsersCDS.get(), "IsSelected") == 1 ? 0 : 1);
        SpUsersCDS->Post();
    });
    // The dialog stays open if nothing was added, so the user can tick someone and try again.
    connect(choose, &QPushButton::clicked, &panel, [this, &panel] {
        if (AddTickedRecipients())
            panel.accept();
    });
    connect(cancel, &QPushButton::clicked, &panel, &QDialog::reject);
    panel.resize(720, 480);
    panel.exec();
    // The grid lives until the dialog goes out of scope at the end of the method, so it has to
    // release the table before the table is destroyed.
    grid->ActiveView()->SetDataSet(nullptr);
    SpUsersCDS.reset();
    CanEdit();
}

// Adds a recipient row for each ticked user and returns whether at least one was added, which the
// dialog uses to decide on closing.
bool TzkSpEtapFrm::AddTickedRecipients()
{
    if (!SpUsersCDS || !HasRows(SpReminderCDS))
        return false;
    // Users ticked under one search text may be hidden by the next, so the filter is lifted before
    // the walk and they are counted as well.
    SetFilter(SpUsersCDS.get(), QString());
    int added = 0;
    for (SpUsersCDS->First(); !SpUsersCDS->Eof(); SpUsersCDS->Next()) {
        if (IntOf(SpUsersCDS.get(), "IsSelected") != 1)
            continue;
        // Each recipient needs its own ID. Without one the loop stops, and the recipients posted
        // so far remain.
        const int id = services::GetGenValue(QStringLiteral("zkSpEtapReminderRUL"), true);
        if (id == 0)
            break;
        SpReminderRULCDS->Append();
        SpReminderRULCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
        SpReminderRULCDS->FieldByName(QStringLiteral("zkSpEtapReminder_ID")).SetAsInteger(IntOf(SpReminderCDS, "ID"));
        SpReminderRULCDS->FieldByName(QStringLiteral("AdmUsers_ID")).SetAsInteger(IntOf(SpUsersCDS.get(), "ID"));
        // The name is copied for display in the recipients grid; the link itself is AdmUsers_ID.
        PutText(SpReminderRULCDS, "UserName", TextOf(SpUsersCDS.get(), "FullName"));
        SpReminderRULCDS->Post();
        ++added;
    }
    if (added == 0) {
        ui::ShowWarningMsg(QStringLiteral("Ни один из пользователей не помечен для выбора!"));
        return false;
    }
    if (!SpReminderRULCDS->IsEmpty())
        SetUsersListFlag(true);
    CanEdit();
    return true;
}

// Keeps the reminder's "from the list" flag in step with its recipients. The change is posted at
// once, so the reminder is not left in edit, but it still waits for Save like any other change.
void TzkSpEtapFrm::SetUsersListFlag(bool AValue)
{
    if (!HasRows(SpReminderCDS))
        return;
    SpReminderCDS->Edit();
    SpReminderCDS->FieldByName(QStringLiteral("RecipientIsUsersList")).SetAsBoolean(AValue);
    SpReminderCDS->Post();
}

void TzkSpEtapFrm::DelRecipientBtnClick()
{
    if (!DelRecipientBtn->isEnabled()
        || !Ask(QStringLiteral("Вы действительно хотите удалить из списка пользователя ") + TextOf(SpReminderRULCDS, "UserName")
            + QStringLiteral("?")))
        return;
    SpReminderRULCDS->Delete();
    // without users the reminder no longer goes to a list
    if (SpReminderRULCDS->IsEmpty())
        SetUsersListFlag(false);
    CanEdit();
}

// Moves what is typed in open rows into the sets' pending changes, parents first. Nothing is sent
// to the server here.
void TzkSpEtapFrm::PostAll()
{
    for (db::TDataSet* d : Levels())
        if (InEdit(d))
            d->Post();
}

// There are two kinds of unsaved work: a row still in edit, and posted changes not yet applied. An
// open edit counts even if no value was altered.
bool TzkSpEtapFrm::IsChanged() const
{
    for (db::TDataSet* d : Levels()) {
        if (InEdit(d))
            return true;
        if (auto* c = dynamic_cast<db::TClientDataSet*>(d); c && c->Active() && c->ChangeCount() > 0)
            return true;
    }
    return false;
}

// Open rows are posted first, since ApplyCDS is called just for sets with posted changes. True
// means that everything was applied and nothing is left pending; CloseQuery relies on this to keep
// the window open after a failure.
bool TzkSpEtapFrm::Save()
{
    PostAll();
    // a new stage is written before the rows that name it
    bool ok = true;
    for (db::TDataSet* d : Levels())
        if (auto* c = dynamic_cast<db::TClientDataSet*>(d); c && c->ChangeCount() > 0 && ok)
            ok = services::ApplyCDS(c);
    CanEdit();
    return ok && !IsChanged();
}

void TzkSpEtapFrm::CancelChanges()
{
    if (!IsChanged() || !Ask(QStringLiteral("Справочник имеет несохраненные изменения.\r\nВсе изменения будут потеряны.")))
        return;
    for (db::TDataSet* d : Levels()) {
        // The open row is closed before the posted changes are undone, level by level.
        if (InEdit(d))
            d->Cancel();
        if (auto* c = dynamic_cast<db::TClientDataSet*>(d); c && c->Active())
            c->CancelUpdates();
    }
    CanEdit();
}

// The form closes without a question when nothing is pending. "Да" closes just if Save succeeds,
// "Нет" drops the changes, and any other answer keeps the window open.
bool TzkSpEtapFrm::CloseQuery()
{
    if (!TOrmelForm::CloseQuery())
        return false;
    if (!IsChanged())
        return true;
    switch (services::AskButtons(QStringLiteral("Изменения не сохранены!\r\nСохранить сделанные изменения?"), 3,
        {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1)) {
    case 1: return Save();
    case 2:
        // The datasets stay with the module after the window is gone, so refused changes are
        // removed from them here and do not turn up as pending later.
        for (db::TDataSet* d : Levels()) {
            if (InEdit(d))
                d->Cancel();
            if (auto* c = dynamic_cast<db::TClientDataSet*>(d); c && c->Active())
                c->CancelUpdates();
        }
        return true;
    default: return false;
    }
}

// Finds the editor by its object name and ignores an unknown one. For the reminder's day and
// condition the page is brought forward first, as a widget on a hidden page cannot show the focus;
// the other editors get the focus without a change of page.
void TzkSpEtapFrm::SpFocus(const QString& AEditor)
{
    if (auto* w = findChild<QWidget*>(AEditor)) {
        if (w == ReminderDayEdit || w == ReminderCTEdit)
            Pages->setCurrentWidget(ReminderTab);
        w->setFocus();
    }
}

// Gives access to four of the sets by name. Any other name, including those of the registers and
// the recipients, gives null, so the caller has to check the result.
db::TDataSet* TzkSpEtapFrm::SpDataSet(const QString& AName)
{
    if (AName == QLatin1String("SpEtapCDS"))
        return SpEtapCDS;
    if (AName == QLatin1String("SpResultCDS"))
        return SpResultCDS;
    if (AName == QLatin1String("SpReminderCDS"))
        return SpReminderCDS;
    if (AName == QLatin1String("SpCConditCDS"))
        return SpCConditCDS;
    return nullptr;
}

} // namespace ormel::client::refbooks
