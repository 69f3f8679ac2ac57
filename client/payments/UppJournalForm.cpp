/*
 * Shows payment documents in a grid with editors for the current row and starts the operations on
 * them: import, correction, refusal, return, and distribution to contracts or subjects. An entry
 * method calls Init, which keeps the caller's dataset and register, reads the rights and opens the
 * first filter. Handlers check the selection, leave the work to the services, then refresh the
 * distributed sum or read the list again, and CanEdit sets the buttons anew. Rows stay in the
 * caller's dataset, shared with the card and notices windows, while choices pass through the
 * shared records SprChoice and PlatChoice.
 */
#include "client/payments/UppJournalForm.h"

#include "client/payments/PlatChooseForm.h"
#include "client/payments/PlatDogSearch.h"
#include "client/payments/UppCardForm.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/ReestrMenu.h"

#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/DSUnit.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/core/Constants.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/money/OperationJournals.h"
#include "client/services/money/PaymentJournalOps.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/money/PaymentRuns.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

namespace ormel::client::payments {

// The plain registration leads to InitSingly, the stand-alone window; the two named entries lead
// to the embedded variants. The names InMainForm and OnPage are what a caller asks for, so
// renaming one here breaks the opening by that name.
ORMEL_REGISTER_WINDOW(TUppJournalFrm, &TUppJournalFrm::InitSingly);
ORMEL_REGISTER_WINDOW_ENTRY(TUppJournalFrm, "InMainForm", &TUppJournalFrm::InitInMainForm);
namespace page {
// a second entry of the class: its registration in a scope of its own
ORMEL_REGISTER_WINDOW_ENTRY(TUppJournalFrm, "OnPage", &TUppJournalFrm::InitOnPage);
} // namespace page

namespace {

using namespace forms;

// This number stands for the journal of all registers and not for a register of its own.
// ReestrCondition therefore builds no equality with it but a condition from the user's view
// rights, and RightOf and the import send 255 in its place.
constexpr int kAllReestrs = 240;
const QString kNotNormalHas = QStringLiteral("Сумма по данному платежному документу не подлежит распределению.\r\n\r\nПлатежный "
                                             "документ имеет статус, отличный от нормального.");

// The journal window that is current; a new one remembers the previous in Old_Frm.
QWidget*& CurrentJournal()
{
    // One pointer for the whole process. The constructor saves it in Old_Frm and puts itself here,
    // the destructor puts the saved one back, so open journals form a chain that ends in null.
    static QWidget* w = nullptr;
    return w;
}

// The grid's columns in order; the KBK column's caption follows the register.
const TListDecl& GridDecl()
{
    // Built on the first call and shared by all journal windows, so it is const: a window that
    // needs another caption works on its own copy, as SetupColumns does. The three entries without
    // a caption are the ones kNotOffered lists.
    static const TListDecl d {.StorageName = QStringLiteral("Журнал платежных документов ЗУ"),
        .Columns = {{"ID", QStringLiteral("Код")}, {"PlatState", QStringLiteral("Состояние")}, {"Summa", QStringLiteral("Сумма")},
            {"OSumma", QStringLiteral("К распределению")}, {"TotalSum", QStringLiteral("Общая сумма документа (справочно)")},
            {"PSumma", QStringLiteral("Распределено")}, {"PlatNum", QStringLiteral("№ ПП")}, {"Dat", QStringLiteral("Дата")},
            {"DatePost", QStringLiteral("Дата поступления (кассовый день)")},
            {"DatePlatDoc", QStringLiteral("Дата платежного документа")}, {"KBK", QStringLiteral("КБК")},
            {"Name", QStringLiteral("Плательщик")}, {"INN", QStringLiteral("ИНН")}, {"KPP", QStringLiteral("КПП")},
            {"PlatBIK", QStringLiteral("Плательщик|БИК")}, {"PlatBank", QStringLiteral("Банк плательщика")},
            {"PlatAccount", QStringLiteral("Плательщик|Счет")}, {"BankAccount", QStringLiteral("Счет банка плательщика")},
            {"PlatNazn", QStringLiteral("Назначение")}, {"Adr", QStringLiteral("Адрес")}, {"Rai", QStringLiteral("Район")},
            {"OKATO", QStringLiteral("ОКТМО/ОКАТО")}, {"PlatDocType", QStringLiteral("Тип документа")},
            {"VidPP", QStringLiteral("Идентификатор вида поступления")},
            {"PoluchName", QStringLiteral("Получатель|Наименование")}, {"PoluchINN", QStringLiteral("Получатель|ИНН")},
            {"PoluchKPP", QStringLiteral("Получатель|КПП")}, {"PoluchBIK", QStringLiteral("Получатель|БИК")},
            {"PoluchAccount", QStringLiteral("Получатель|Счет")}, {"OsnPlat", QStringLiteral("Основание платежа")},
            {"NDoc", QStringLiteral("№ документа")}, {"DDoc", QStringLiteral("Дата документа")},
            {"UVNum", QStringLiteral("Номер уведомления")}, {"UVDat", QStringLiteral("Дата уведомления")},
            {"NomUFK", QStringLiteral("Номер УФК")}, {"DateUFK", QStringLiteral("Дата УФК")},
            {"OVNomZayav", QStringLiteral("Номер заявки")}, {"OVDateZayav", QStringLiteral("Дата заявки")},
            {"Num_Dok", QStringLiteral("№ документа-основания")}, {"Date_Dok", QStringLiteral("Дата документа-основания")},
            {"NumVozvrat", QStringLiteral("Номер возврата")}, {"OVPrichPereplati", QStringLiteral("Причина переплаты")},
            {"SpUNPReestr_ID", QStringLiteral("Код реестра")}, {"UNPReestr", QStringLiteral("Реестр")},
            {"FileName", QStringLiteral("Имя файла")}, {"DatOper", QStringLiteral("Дата импорта")},
            {"UserName", QStringLiteral("Пользователь")}, {"AddDat", QStringLiteral("Дата помещения в журнал")},
            {"NalPeriod", QStringLiteral("Налоговый период")}, {"Arenda_ID", QStringLiteral("Код договора")},
            {"DogNum", QStringLiteral("Номер договора")}, {"OFK", QStringLiteral("ОФК")}, {"OsnNP", QStringLiteral("ОснНП")},
            {"InfoUsl", QStringLiteral("Информация по услуге")}, {"UIN", QStringLiteral("УИН")},
            {"UFKGUID", QStringLiteral("GUID")}, {"OVPrim", QStringLiteral("Примечание ОВ")},
            {"Prim", QStringLiteral("Примечание")}, {"SpPlatState_ID", {}}, {"SpPlatDocType_ID", {}}, {"ImportPlatTypeStr", {}},
            {"DatForUnachPlat", QStringLiteral("Дата для распределения")},
            {"UPlatOper_ID", QStringLiteral("Код автоматической операции")}}};
    return d;
}

// The columns never offered to the user (the hidden ones of the grid may be shown).
const char* const kNotOffered[] = {"SpPlatState_ID", "SpPlatDocType_ID", "ImportPlatTypeStr"};

// Gives 0 for a null or closed dataset, a field the dataset lacks and a null value alike. Callers
// rely on this and read 0 as "not set", for example a row without SpUNPReestr_ID falls back to the
// window's own register in SubjClick.
int FieldInt(db::TDataSet* ADataSet, const char* AName)
{
    const db::TField* f = ADataSet && ADataSet->Active() ? ADataSet->FindField(QString::fromLatin1(AName)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The text counterpart of FieldInt: the same four cases give an empty string, so OkBtnClick can
// find a missing payment date by testing Dat for emptiness without asking about null first.
QString FieldText(db::TDataSet* ADataSet, const char* AName)
{
    const db::TField* f = ADataSet && ADataSet->Active() ? ADataSet->FindField(QString::fromLatin1(AName)) : nullptr;
    return f && !f->IsNull() ? f->AsString() : QString();
}

bool HasRows(db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

// The list of a register-tree item with a condition and its caption.
void ShowRegister(const QString& AWorkName, const QString& ACaption, const QString& AWhere)
{
    // The item is looked up by its work name, and a name the register tree does not have ends in a
    // warning. The pointer has to be tested before ShowReestr, which builds the list from it.
    const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(AWorkName);
    if (!item) {
        services::ShowWarning(QStringLiteral("Реестр \"") + AWorkName + QStringLiteral("\" не найден в дереве реестров"));
        return;
    }
    services::ShowReestr(item, AWhere, ACaption);
}

// The documents a distribution run of the operation distributed.
QString DistributedBy(int AOperID)
{
    // The condition is a correlated subquery: M is the journal row of the outer query, so the
    // fragment works only where the journal table carries that alias. The operation's number goes
    // in as an integer, hence without quotes.
    return QStringLiteral("Exists(Select UNachPlat.ID from UNachPlat With (NoLock) Where UNachPlat.UppJournal_ID=M.ID And "
                          "UNachPlat.UPlatOper_ID=%1)")
        .arg(AOperID);
}

// The caption of a register of the payment-register book ("" when it has none).
QString ReestrBlockName(int AReestr)
{
    // ForBlockName wins when it holds more than blanks, otherwise Name is taken. Errors are
    // swallowed because the result serves captions and filter texts, where an empty string is
    // acceptable. Locate moves the shared book to the found row, so a caller must not count on the
    // book's earlier position.
    try {
        db::TDataSet* book = services::MoneyRefDataSet(QStringLiteral("SpUNPReestrCDS"));
        if (book && book->Locate(QStringLiteral("ID"), Variant(int32_t(AReestr)), {})) {
            const db::TField* f = book->FindField(QStringLiteral("ForBlockName"));
            if (f && !f->IsNull() && !f->AsString().trimmed().isEmpty())
                return f->AsString().trimmed();
            return book->FieldByName(QStringLiteral("Name")).AsString();
        }
    } catch (const std::exception&) {
    }
    return {};
}

// Silent right questions of the window's set-up: an error counts as a refusal.
bool RightOf(int AReestr, int AOper)
{
    // Used while buttons are being enabled, when a message box would be out of place. The
    // all-registers number 240 is sent as 255. If the question itself fails, the button stays
    // disabled and the window still opens.
    try {
        return services::CheckUNPReestrRight(nullptr, AReestr == kAllReestrs ? 255 : AReestr, AOper, false, QString(), -1);
    } catch (const std::exception&) {
        return false;
    }
}

bool TableRightOf(int AReestr, const QString& ATable, int AMainOper)
{
    // Asks by table name and main operation, with -1 in the place of the operation number that
    // RightOf passes. An error is a refusal here too, so a failed check on ppJournal leaves the
    // journal without editing.
    try {
        return services::CheckUNPReestrRight(nullptr, AReestr, -1, false, ATable, AMainOper);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

// Joins the filled criteria with And and returns an empty string when none is filled. From
// 01.03.2024 to 31.03.2024 in register 245 gives M.Dat >= '20240301' And M.Dat < '20240401' And
// M.SpUNPReestr_ID = 245. The alias M must be the journal table in the query that takes it.
QString JournalFilterWhere(const TJournalFilter& AFilter)
{
    QStringList parts;
    // the dates come from date editors, never from text: written as literals of the one dialect
    if (AFilter.From.isValid())
        parts << QStringLiteral("M.Dat >= '%1'").arg(AFilter.From.toString(QStringLiteral("yyyyMMdd")));
    // The last day is included by comparing strictly with the day after it. With "less or equal"
    // to 31.03 a document stored with a time on that day, say 31.03 at 14:00, would drop out of
    // the list.
    if (AFilter.To.isValid())
        parts << QStringLiteral("M.Dat < '%1'").arg(AFilter.To.addDays(1).toString(QStringLiteral("yyyyMMdd")));
    if (AFilter.Reestr > 0)
        parts << QStringLiteral("M.SpUNPReestr_ID = %1").arg(AFilter.Reestr);
    return parts.join(QStringLiteral(" And "));
}

// The wording depends on what came before: both dates and register 245 without a name give "Дата с
// 01.03.2024, по 31.03.2024, Реестр: 245,", while an end date alone gives "Дата по 31.03.2024,".
// Each part ends with a comma, the last one too, and an empty filter gives an empty text.
QString JournalFilterText(const TJournalFilter& AFilter, const QString& AReestrName)
{
    QString t;
    if (AFilter.From.isValid())
        t += QStringLiteral("Дата с ") + AFilter.From.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(',');
    if (AFilter.To.isValid())
        t += (t.isEmpty() ? QStringLiteral("Дата по ") : QStringLiteral(" по "))
            + AFilter.To.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(',');
    if (AFilter.Reestr > 0)
        t += (t.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("Реестр: ")
            + (AReestrName.isEmpty() ? QString::number(AFilter.Reestr) : AReestrName) + QLatin1Char(',');
    return t;
}

TUppJournalFrm::TUppJournalFrm(QWidget* AParent)
    : TPayJournalBase(10, AParent)
{
    using Self = TUppJournalFrm;
    setObjectName(QStringLiteral("UppJournalFrm"));
    setWindowTitle(QStringLiteral("Журнал платежных документов (нераспознанных поступлений)"));
    OrmelProperties().FormStorageFileName = QStringLiteral("Журнал_платежных_документов");
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(ORMEL_MEMBER(BtnPanel), TLayout::Vertical,
                {
                    // the list's own commands, then the operations on a document
                    Panel(TLayout::Horizontal,
                        {
                            Button(ORMEL_MEMBER(ImportBtn), QStringLiteral("Импорт платежей")),
                            Button(ORMEL_MEMBER(CardBtn), QStringLiteral("Карточка"))
                                .WithHint(QStringLiteral("Карточка (Ctrl+O)")),
                            Button(ORMEL_MEMBER(FilterBtn), QStringLiteral(" Фильтр"))
                                .WithHint(QStringLiteral("Фильтр (Ctrl+F)")),
                            Button(ORMEL_MEMBER(ClearFilterBtn), QStringLiteral(" Снять"))
                                .WithHint(QStringLiteral("Снять фильтр (Ctrl+D)")),
                            Button(ORMEL_MEMBER(PrintBtn), QStringLiteral("Печать")).WithHint(QStringLiteral("Печать (Ctrl+P)")),
                            Button(ORMEL_MEMBER(ExportBtn), QStringLiteral("Экспорт"))
                                .WithHint(QStringLiteral("Экспорт (Ctrl+E)")),
                            Button(ORMEL_MEMBER(RefreshBtn), QStringLiteral("Обновить"))
                                .WithHint(QStringLiteral("Обновить (F5)")),
                            Stretch(),
                            Button(ORMEL_MEMBER(OkBtn), QStringLiteral("Выбрать")),
                        }),
                    Panel(TLayout::Horizontal,
                        {
                            Button(ORMEL_MEMBER(CorrectBtn), QStringLiteral("Уточнить платеж")),
                            Button(ORMEL_MEMBER(CancelPPBtn), QStringLiteral("Отказ от платежа")),
                            Button(ORMEL_MEMBER(ReturnBtn), QStringLiteral("Вернуть в журнал")),
                            Button(ORMEL_MEMBER(AutoPlatBtn), QStringLiteral("Автоматическое распределение")),
                            Button(ORMEL_MEMBER(ArReestrBtn), QStringLiteral("Распределить на договор")),
                            Button(ORMEL_MEMBER(SubjReestrBtn), QStringLiteral("Распределить на субъекта")),
                            Stretch(),
                        }),
                }),
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(ORMEL_MEMBER(LowerPanel), TLayout::Form,
                {
                    Row(QStringLiteral("Тип документа"),
                        {Custom(ORMEL_MEMBER(DocTypeEdit)).WithStretch(1), Label(QStringLiteral("№")),
                            Custom(ORMEL_MEMBER(PlatNumEdit)), Label(QStringLiteral("Дата")), Custom(ORMEL_MEMBER(DatEdit))}),
                    Row(QStringLiteral("Сумма"),
                        {Custom(ORMEL_MEMBER(SummaEdit)), Label(QStringLiteral("К распределению")),
                            Custom(ORMEL_MEMBER(OSummaEdit)), Custom(ORMEL_MEMBER(KBKCaption)),
                            Custom(ORMEL_MEMBER(KBKEdit)).WithStretch(1)}),
                    Row(QStringLiteral("Состояние"),
                        {Custom(ORMEL_MEMBER(StateEdit)).WithStretch(1),
                            Button(ORMEL_MEMBER(StateSprBtn), QStringLiteral("Выбрать из справочника")),
                            Label(QStringLiteral("Реестр")), Custom(ORMEL_MEMBER(ReestrEdit)).WithStretch(1)}),
                    Row(QStringLiteral("Плательщик"),
                        {Label(QStringLiteral("ИНН")), Custom(ORMEL_MEMBER(INNEdit)),
                            Custom(ORMEL_MEMBER(NameEdit)).WithStretch(1), Label(QStringLiteral("ОКТМО/ОКАТО")),
                            Custom(ORMEL_MEMBER(OKATOEdit)), Label(QStringLiteral("Район")), Custom(ORMEL_MEMBER(RaiEdit))}),
                    Row(QStringLiteral("Назначение"), {Custom(ORMEL_MEMBER(PlatNaznEdit)).WithStretch(1)}),
                    Row(QStringLiteral("Дата поступления"),
                        {Custom(ORMEL_MEMBER(DatePostEdit)), Label(QStringLiteral("№ договора")),
                            Custom(ORMEL_MEMBER(DogNumEdit)), Label(QStringLiteral("Код договора")),
                            Custom(ORMEL_MEMBER(ArendaEdit)), Stretch()}),
                    Row(QStringLiteral("Примечание"), {Custom(ORMEL_MEMBER(PrimEdit)).WithStretch(1)}),
                }),
            Panel(ORMEL_MEMBER(SavePanel), TLayout::Horizontal,
                {Stretch(), Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("Запомнить")),
                    Button(ORMEL_MEMBER(ExitBtn), QStringLiteral("Закрыть"))}),
            Custom(ORMEL_MEMBER(StatusBar)),
        });
    // Build creates the widgets and fills the member pointers named in the layout. The rest of the
    // constructor uses those pointers, so nothing that touches a button, an editor or the grid may
    // move above this call.
    Build(*this, layout, this);
    SetupJournalView(QStringLiteral("UppJournalView"), GridDecl().StorageName);
    // A neutral caption for the time before Init, which replaces it with the label of the register
    // that is opened.
    KBKCaption->setText(QStringLiteral("КБК"));
    BindEditors();

    // the drop-downs and the grid's menu
    auto item = [this](QMenu* AMenu, QAction*& AAction, const char* AName, const QString& ACaption, auto AHandler) {
        AAction = AMenu->addAction(ACaption);
        AAction->setObjectName(QString::fromLatin1(AName));
        // An exception must not leave a slot, as Qt does not support throwing through its signal
        // delivery. The handler's error is therefore caught here and shown as a message, and the
        // window goes on working.
        connect(AAction, &QAction::triggered, this, [this, AHandler] {
            try {
                (this->*AHandler)();
            } catch (const std::exception& e) {
                services::ShowError(QString::fromUtf8(e.what()));
            }
        });
    };
    CorrectMenu = new QMenu(CorrectBtn);
    item(CorrectMenu, CorrectN, "CorrectN", QStringLiteral("Уточнить платеж"), &TUppJournalFrm::CorrectClick);
    item(CorrectMenu, UvN, "UvN", QStringLiteral("Уведомление об уточнении платежа"), &TUppJournalFrm::UvClick);
    item(CorrectMenu, ShowCorrectionsN, "ShowCorrectionsN", QStringLiteral("Показать уточнения для  текущего поступления"),
        &TUppJournalFrm::ShowCorrectionsClick);
    CorrectBtn->setMenu(CorrectMenu);
    AutoPlatMenu = new QMenu(AutoPlatBtn);
    item(AutoPlatMenu, AutoSubjN, "AutoSubjN", QStringLiteral("Автоматическое распределение по субъектам"),
        &TUppJournalFrm::AutoSubjClick);
    item(AutoPlatMenu, AutoDogN, "AutoDogN", QStringLiteral("Автоматическое распределение по договорам/отчетам"),
        &TUppJournalFrm::AutoDogClick);
    AutoPlatBtn->setMenu(AutoPlatMenu);
    SubjMenu = new QMenu(SubjReestrBtn);
    item(SubjMenu, SubjDogsN, "SubjDogsN", QStringLiteral("Распределить на договоры субъекта"), &TUppJournalFrm::SubjDogsClick);
    item(SubjMenu, SubjN, "SubjN", QStringLiteral("Распределить на субъекта"), &TUppJournalFrm::SubjClick);
    SubjReestrBtn->setMenu(SubjMenu);
    auto* importMenu = new QMenu(this);
    item(importMenu, ImportN, "ImportN", QStringLiteral("Импорт платежей"), &TUppJournalFrm::ImportBtnClick);
    // This is the action that represents the whole drop-down, not one of its items. It gets an
    // object name so that it can be found by name like the items made above.
    LAutoPlatN = AutoPlatMenu->menuAction();
    LAutoPlatN->setObjectName(QStringLiteral("LAutoPlatN"));

    GridPopupMenu = new QMenu(this);
    GridPopupMenu->setObjectName(QStringLiteral("GridPopupMenu"));
    item(GridPopupMenu, ShowSubjN, "ShowSubjN", QStringLiteral("Показать субъектов"), &TUppJournalFrm::ShowSubjClick);
    item(GridPopupMenu, ShowDocsN, "ShowDocsN", QStringLiteral("Показать документы (договоры, отчеты, претензии)"),
        &TUppJournalFrm::ShowDocsClick);
    item(GridPopupMenu, ShowOperN, "ShowOperN", QStringLiteral("Показать в журнале автоматических операций"),
        &TUppJournalFrm::ShowOperClick);
    item(GridPopupMenu, CorrectPopupN, "CorrectPopupN", QStringLiteral("Уточнить платеж"), &TUppJournalFrm::CorrectClick);
    item(GridPopupMenu, ShowCorrectionsPopupN, "ShowCorrectionsPopupN",
        QStringLiteral("Показать уточнения для  текущего поступления"), &TUppJournalFrm::ShowCorrectionsClick);
    item(GridPopupMenu, ViewDocsN, "ViewDocsN", QStringLiteral("Просмотр документов"), &TUppJournalFrm::CorrectClick);
    // The item helper has just connected this action to CorrectClick. That connection must go
    // before the next line adds DocsClick, or one click would start the correction as well. The
    // order cannot be turned round either: this call drops whatever connects the action to the
    // window, so a DocsClick connection made earlier would vanish with it.
    disconnect(ViewDocsN, nullptr, this, nullptr);
    connect(ViewDocsN, &QAction::triggered, this, [this] { DocsClick(false); });
    EditDocsN = GridPopupMenu->addAction(QStringLiteral("Внесение/Корректировка документов"));
    connect(EditDocsN, &QAction::triggered, this, [this] { DocsClick(true); });
    ViewTransN = GridPopupMenu->addAction(QStringLiteral("Просмотр проводок"));
    connect(ViewTransN, &QAction::triggered, this, [this] { TransClick(false); });
    EditTransN = GridPopupMenu->addAction(QStringLiteral("Корректировка проводок"));
    connect(EditTransN, &QAction::triggered, this, [this] { TransClick(true); });
    item(GridPopupMenu, ShowSameNumN, "ShowSameNumN", QStringLiteral("Показать платежи с совпадающим номером и датой"),
        &TUppJournalFrm::ShowSameNumClick);
    View->setContextMenuPolicy(Qt::CustomContextMenu);
    // The items depend on the row under work and on the rights in that row's register, so they are
    // set again at each request, before the menu appears. The position Qt reports for a scroll
    // area is relative to its viewport, which is why the viewport maps it to the screen.
    connect(View, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        PreparePopup();
        GridPopupMenu->popup(View->viewport()->mapToGlobal(APos));
    });

    // filter, clear, the export menu's formats for this grid, refresh
    ConnectListTools();
    // The button remembers the data of the menu's default item in its Tag property. Without a
    // default item the property stays as it was.
    if (QAction* def = services::GetDefaultMenuItem(ExportBtn->menu()))
        ExportBtn->setProperty("Tag", def->data());

    OnClick(ImportBtn, [this] { ImportBtnClick(); });
    OnClick(PrintBtn, [this] { PrintBtnClick(); });
    OnClick(CancelPPBtn, [this] { CancelPPClick(); });
    OnClick(OkBtn, [this] { OkBtnClick(); });
    OnClick(SaveBtn, [this] { Save(); });
    OnClick(StateSprBtn, [this] { StateSprBtnClick(); });
    // Closing by this button must not look like a choice to a caller that reads the shared record
    // afterwards, so the flag is cleared before the window goes.
    connect(ExitBtn, &QPushButton::clicked, this, [this] {
        services::SprChoice().Choose = false;
        close();
    });
    AddShortcut("Ctrl+P", PrintBtn);
    AddShortcut("Ctrl+O", CardBtn);
    // A double click means "choose" when the journal was opened for choosing and the choice is
    // permitted, otherwise "open the card". Both branches ask the button's state, so the double
    // click follows what CanEdit decided.
    connect(View, &QAbstractItemView::doubleClicked, this, [this] {
        if (OkBtn->isVisible() && OkBtn->isEnabled())
            OkBtnClick();
        else if (CardBtn->isEnabled())
            CardBtn->click();
    });
    OnClick(ArReestrBtn, [this] { ArReestrBtnClick(); });
    OnClick(ReturnBtn, [this] { ReturnClick(); });
    OnClick(CardBtn, [this] { CardClick(); });
    // The notices item and, below it, the refusal button are switched on by a constant equal to
    // "Y". The default handed over is "N", so an installation that has not set the constant does
    // not show them.
    UvN->setVisible(services::ReadConstValue(QStringLiteral("UseUppJournalUv"), QStringLiteral("N"), true) == QLatin1String("Y"));
    CancelPPBtn->setVisible(
        services::ReadConstValue(QStringLiteral("ShowUPPCancel"), QStringLiteral("N"), true) == QLatin1String("Y"));

    // a second journal window a little lower and to the right of the current one
    Old_Frm = CurrentJournal();
    // Old_Frm has to be read before this assignment; in the other order the window would remember
    // itself, and the placing below and the destructor would both work with the wrong window.
    CurrentJournal() = this;
    PlaceAfter(Old_Frm, QSize(1100, 680));
}

TUppJournalFrm::~TUppJournalFrm()
{
    // The previous journal comes back only if this window is still the current one. If a journal
    // opened later is current, it keeps that place.
    if (CurrentJournal() == this)
        CurrentJournal() = Old_Frm;
    // the editors go first, so that the source going after them shows nothing in a window being freed
    FDS->OnStateChange = {};
    // The state handler is emptied first because it runs CanEdit, which touches StateEdit,
    // PrimEdit and ReestrEdit while they are being deleted. The two lookup editors are cast
    // because a braced list in a loop needs a single element type.
    for (ui::TOrmelDataEditor* e : {DocTypeEdit, PlatNumEdit, DatEdit, SummaEdit, OSummaEdit, KBKEdit, INNEdit, NameEdit,
             OKATOEdit, RaiEdit, PlatNaznEdit, DatePostEdit, DogNumEdit, ArendaEdit, PrimEdit,
             static_cast<ui::TOrmelDataEditor*>(StateEdit), static_cast<ui::TOrmelDataEditor*>(ReestrEdit)})
        delete e;
}

void TUppJournalFrm::BindEditors()
{
    // Pairs each editor with its journal field. An editor added to the lower panel belongs both
    // here and in the destructor's list, which deletes the editors ahead of the data source they
    // are bound to.
    const std::pair<ui::TOrmelDataEditor*, const char*> fields[] = {{DocTypeEdit, "_PlatDocType"}, {PlatNumEdit, "PlatNum"},
        {DatEdit, "Dat"}, {SummaEdit, "Summa"}, {OSummaEdit, "OSumma"}, {KBKEdit, "KBK"}, {INNEdit, "INN"}, {NameEdit, "Name"},
        {OKATOEdit, "OKATO"}, {RaiEdit, "Rai"}, {PlatNaznEdit, "PlatNazn"}, {DatePostEdit, "DatePost"}, {DogNumEdit, "DogNum"},
        {ArendaEdit, "Arenda_ID"}, {PrimEdit, "Prim"}, {StateEdit, "SpPlatState_ID"}, {ReestrEdit, "SpUNPReestr_ID"}};
    for (auto [e, f] : fields) {
        e->SetDataSource(FDS.get());
        e->SetDataField(QString::fromLatin1(f));
        // Fourteen of the seventeen editors are read-only for good. The remark, the state and the
        // register are left out because CanEdit opens and closes them according to the row and the
        // rights.
        if (e != PrimEdit && e != StateEdit && e != ReestrEdit)
            e->SetReadOnly(true);
    }
    // a typed state passes the state rules, or the row keeps its state
    StateEdit->OnValidate = [this](QObject*, Variant& AValue, QString&, bool&) {
        // SetRowState checks the state itself and raises FValidating while it writes the field, so
        // the same rules and their messages do not run a second time. Without a row there is no
        // former state to return to, and the value passes.
        if (FValidating || !HasRows(CDS))
            return;
        const Variant old = CDS->FieldByName(QStringLiteral("SpPlatState_ID")).AsVariant();
        bool error = false;
        bool rejected = false;
        QString text;
        services::ValidatePlatStateEdit(
            CDS, UNPReestr, AValue, [&] { rejected = true; }, error, text);
        // AValue is a reference, so putting the old state into it is what undoes the typing. A
        // refusal through the callback and an error reported by the flag are treated the same way.
        if (rejected || error)
            AValue = old;
    };
    FDS->OnStateChange = [this](db::TDataSource&) { CanEdit(); };
}

// The one entry that hands back Init's own result, so its caller learns whether the first filter
// was applied. The embedded entries answer true in either case.
bool TUppJournalFrm::InitSingly(int AUNPReestr, int AInitID, bool AForChoose, QString AWhereSQL, QString ANewFilterStr,
    bool AAutoImport, db::TDataSet* AMainCDS)
{
    return Init(AUNPReestr, AMainCDS, AInitID, AForChoose, AWhereSQL, ANewFilterStr, AAutoImport, flSingly, true);
}

bool TUppJournalFrm::InitInMainForm(int AUNPReestr, bool, QString AWhereSQL, bool, db::TDataSet* AMainCDS)
{
    // The plain widget flag makes the form a part of its parent and no longer a window of its own.
    // It is set before Init fills the form. The result is true whatever Init returned: the page
    // exists even if its first list could not be opened.
    setWindowFlags(Qt::Widget);
    Init(AUNPReestr, AMainCDS, 0, false, AWhereSQL, QString(), false, flInMainForm, true);
    return true;
}

bool TUppJournalFrm::InitOnPage(int, QString ANewFilterStr, QString AWhereSQL, int AUNPReestr, db::TDataSet* AMainCDS)
{
    setWindowFlags(Qt::Widget);
    Init(AUNPReestr, AMainCDS, 0, false, AWhereSQL, ANewFilterStr, false, flInPageMainForm, true);
    return true;
}

bool TUppJournalFrm::Init(int AUNPReestr, db::TDataSet* ACDS, int AInitID, bool AForChoose, const QString& AWhereSQL,
    const QString& ANewFilterStr, bool AAutoImportPlat, int AFormLocation, bool ClearIfFilterCancel)
{
    // Tested before a member is changed, so a call without a dataset leaves the window as it was.
    // The dataset stays the caller's: the window keeps a plain pointer and must not outlive it.
    if (!ACDS)
        throw EOrmelError(QStringLiteral("Не передан набор данных журнала платежных документов"));
    // 1: a register the budget-accounting check refuses is read-only
    try {
        // A check that fails with an error counts as a refusal, so a journal whose accounting
        // state is unknown opens read-only. CanEdit combines this flag with the rights when it
        // enables editing, distribution and return.
        ReadOnlyFlag = !services::CheckBuhBlock(AUNPReestr);
    } catch (const std::exception&) {
        ReadOnlyFlag = true;
    }
    // 2
    UNPReestr = AUNPReestr;
    CDS = ACDS;
    // The register and CDS are stored before the source gets the dataset. If the source then
    // reports a state change, its handler CanEdit already finds this call's dataset and not the
    // earlier one.
    FDS->SetDataSet(CDS);
    ForChoose = AForChoose;
    OrmelProperties().SetReestr(UNPReestr);
    KBKLabel = services::GetKBKLabel(UNPReestr);
    if (KBKLabel.isEmpty())
        KBKLabel = QStringLiteral("КБК");
    KBKCaption->setText(KBKLabel);
    try {
        StateEdit->SetListSource(
            services::MoneyRefDataSet(QStringLiteral("SpPlatStateCDS")), QStringLiteral("ID"), QStringLiteral("Name"));
        ReestrEdit->SetListSource(
            services::MoneyRefDataSet(QStringLiteral("SpUNPReestrCDS")), QStringLiteral("ID"), QStringLiteral("Name"));
    } catch (const std::exception&) {
        // without the books the editors show the codes
    }
    // 3
    FormLocation = AFormLocation;
    // The choice button, the editors and the save panel belong to the stand-alone window. This
    // also decides about editing: CanEdit takes a hidden SavePanel as "no editing", so an embedded
    // journal shows its rows and starts operations but does not let the user change a row in
    // place.
    OkBtn->setVisible(FormLocation == flSingly);
    LowerPanel->setVisible(FormLocation == flSingly);
    SavePanel->setVisible(FormLocation == flSingly);
    StatusBar->setVisible(FormLocation != flInMainForm);
    // 4, 5
    UNPAr = services::IsUNPReestrByDog(UNPReestr);
    if (UNPReestr == kAllReestrs)
        setWindowTitle(QStringLiteral("Журнал платежных документов. Все реестры"));
    else if (const QString name = ReestrBlockName(UNPReestr); !name.isEmpty())
        setWindowTitle(QStringLiteral("Журнал платежных документов. ") + name);
    // 7
    SubjReestrBtn->setText(
        UNPAr ? QStringLiteral("Распределить на договоры субъекта") : QStringLiteral("Распределить на субъекта"));
    // With accounting per contract a payment cannot be put on a subject as a whole, so this item
    // is closed and the button's caption above speaks of the subject's contracts.
    SubjN->setEnabled(!UNPAr);
    // 6, 8: the journal of unrecognised receipts distributes nothing; the report journals speak of reports
    ForUnknown = services::IsReestrInItemOf(UNPReestr, QStringLiteral("sUnknownppJournal"));
    ForReports = services::IsReestrInItemOf(UNPReestr, QStringLiteral("SOppJournal"));
    // Must come after the captions set above, because it overwrites the text of SubjReestrBtn.
    // Only the wording changes for a report journal; the buttons keep their handlers.
    if (ForReports) {
        ArReestrBtn->setText(QStringLiteral("Распределить в отчет"));
        SubjReestrBtn->setText(QStringLiteral("Распределить в отчеты субъекта"));
        SubjN->setText(QStringLiteral("Распределить на субъекта"));
        SubjDogsN->setText(QStringLiteral("Распределить на отчеты субъекта"));
        AutoDogN->setText(QStringLiteral("Автоматическое распределение по отчетам"));
    }
    // The journal of unrecognised receipts loses the automatic run here; CanEdit closes the two
    // manual distribution buttons by the same flag.
    AutoPlatBtn->setVisible(!ForUnknown);
    // the default item of the grid's menu: the documents where payments are kept per contract
    QFont bold = ShowSubjN->font();
    bold.setBold(true);
    (UNPAr ? ShowDocsN : ShowSubjN)->setFont(bold);
    // 9: the rights, each asked silently
    CanEditMode = TableRightOf(UNPReestr, QStringLiteral("ppJournal"), 2);
    // The button's enabled state is also the stored answer to the import right: the end of this
    // method reads it to decide whether an automatic import may start.
    ImportBtn->setEnabled(RightOf(UNPReestr, 15400));
    ImportN->setEnabled(ImportBtn->isEnabled());
    CancelPPBtn->setEnabled(RightOf(UNPReestr, 19220));
    CanManualPlatSubj = RightOf(UNPReestr, 15510);
    // One of the two rights is enough for an automatic run. CanEdit then uses this flag for the
    // button and both of its menu items.
    FCanAutoPlat = RightOf(UNPReestr, 15500) || RightOf(UNPReestr, 15501);
    FCanReturn = false;
    // The right to return a payment is held if at least one of these five operations is permitted.
    // The operator stops asking once one has answered yes, and the flag is reset above so that a
    // second Init does not keep an old answer.
    for (int oper : {19100, 19101, 19102, 19103, 19104})
        FCanReturn = FCanReturn || RightOf(UNPReestr, oper);
    // 10
    SubjID = (ForChoose || services::PlatChoice().Choose) ? services::PlatChoice().SubjID : 0;
    // 11, 12: the first filter; with ClearIfFilterCancel a list that could not be read opens empty
    const bool applied = OpenByFilterOrID(AInitID, AWhereSQL, ANewFilterStr, ClearIfFilterCancel);
    // The import runs after the list is open, since it works on the same dataset and then replaces
    // the filter with the imported documents. In this case the result is true whether or not the
    // first filter was applied.
    if (AAutoImportPlat && ImportBtn->isEnabled()) {
        ImportBtnClick();
        return true;
    }
    return applied;
}

QString TUppJournalFrm::ReestrCondition() const
{
    // Both 240 and 0 mean "no single register"; any other number becomes an equality, for example
    // 245 gives M.SpUNPReestr_ID = 245.
    if (UNPReestr != kAllReestrs && UNPReestr != 0)
        return QStringLiteral("M.SpUNPReestr_ID = %1").arg(UNPReestr);
    // all registers: those whose journal the user may view
    QString filter, mark;
    // If the rights cannot be read, the condition turns into 1=0 and the list comes out empty.
    // Returning an empty string instead would leave the list without a restriction by register.
    try {
        services::GetReestrViewRights(kAllReestrs, false, filter, mark);
    } catch (const std::exception&) {
        return QStringLiteral("1=0");
    }
    return filter;
}

bool TUppJournalFrm::ApplyFilter(const QString& AWhereSQL, const QString& AFilterText)
{
    // The register condition goes along with the caller's condition on each call. Callers
    // therefore pass just their own part, such as M.UPlatOper_ID = 17, and need not repeat the
    // register.
    return ReadJournal({ReestrCondition(), AWhereSQL}, AFilterText);
}

void TUppJournalFrm::SetupColumns()
{
    // A copy, because the declaration is shared by the journal windows and the KBK caption differs
    // from register to register.
    TListDecl grid = GridDecl();
    for (TListColumn& c : grid.Columns)
        if (qstrcmp(c.Field, "KBK") == 0)
            c.Caption = KBKLabel;
    ApplyJournalColumns(grid,
        {"TotalSum", "DatePost", "DatePlatDoc", "BankAccount", "Adr", "Rai", "OsnPlat", "OVPrichPereplati", "UPlatOper_ID"},
        {"Summa", "OSumma", "PSumma", "TotalSum"}, "SpPlatState_ID");
    // These columns carry codes and serve the program, so they are taken out of what the user can
    // switch on. The index is tested because the grid need not hold a column for the field.
    for (const char* f : kNotOffered)
        if (const int c = ui::FindColumnIndexByFieldName(*View, QString::fromLatin1(f)); c >= 0)
            ui::SetColumnAvailable(*View, c, false, false);
    // A Qt view receives a new selection model together with a new model, and a connection to the
    // former one would stay silent. That is why the counter is connected here, with the columns,
    // and not in the constructor.
    connect(View->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { RecordCount(); });
}

bool TUppJournalFrm::CheckSingleRow()
{
    // Nothing selected passes as well, for the operations then work on the dataset's current row.
    // The test says nothing about an empty list, so the handlers ask HasRows separately.
    if (SelectedRowCount() <= 1)
        return true;
    services::ShowWarning(kMultiRows);
    return false;
}

void TUppJournalFrm::CanEdit()
{
    const bool rows = HasRows(CDS);
    const bool one = SelectedRowCount() <= 1;
    // The panel is asked with isHidden, which tells whether it was hidden on purpose; isVisible
    // would also be false while the window is not shown yet. Editing further needs a single row,
    // the edit right and a register that is not read-only, and one missing condition closes the
    // editors.
    const bool edit = !SavePanel->isHidden() && one && rows && CanEditMode && !ReadOnlyFlag;
    for (ui::TOrmelDataEditor* e : {static_cast<ui::TOrmelDataEditor*>(StateEdit), PrimEdit})
        e->SetReadOnly(!edit);
    StateSprBtn->setEnabled(edit);
    // The register of a document opens for editing under a stricter rule than state and remark:
    // besides the general conditions the constant must be "Y". Without it a document stays in its
    // register as far as this editor goes.
    ReestrEdit->SetReadOnly(!(
        edit && services::ReadConstValue(QStringLiteral("SpKBK_ID_ForPenja"), QStringLiteral("N"), true) == QLatin1String("Y")));
    // Text being typed has not reached the dataset yet, so HasUnsavedChanges may still say no.
    // Keyboard focus inside one of the three editable fields enables the save button early, and
    // the first edit can be saved straight from the field.
    const bool focused = StateEdit->isAncestorOf(focusWidget()) || PrimEdit->isAncestorOf(focusWidget())
        || ReestrEdit->isAncestorOf(focusWidget());
    SaveBtn->setEnabled(HasUnsavedChanges() || (edit && focused));
    // Choosing needs three things at once: the right to distribute by hand, a window opened for
    // choosing, and rows. The selection mode on the next line is derived from this button, so the
    // two lines must stay in this order.
    OkBtn->setEnabled(CanManualPlatSubj && ForChoose && rows);
    View->setSelectionMode(OkBtn->isEnabled() ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    PrintBtn->setEnabled(rows && one);
    CorrectBtn->setEnabled(rows);
    CardBtn->setEnabled(rows && one);
    // Both manual distributions share one set of conditions: one row, the right, a register that
    // is not read-only and a journal that is not the one of unrecognised receipts. A new condition
    // has to go into both lines.
    ArReestrBtn->setEnabled(rows && one && CanManualPlatSubj && !ReadOnlyFlag && !ForUnknown);
    SubjReestrBtn->setEnabled(rows && one && CanManualPlatSubj && !ReadOnlyFlag && !ForUnknown);
    AutoPlatBtn->setEnabled(FCanAutoPlat && !ReadOnlyFlag);
    // The run over subjects is closed where payments are kept per contract, while the run over
    // contracts needs just the right. The button above is the gate for both, and it also checks
    // the read-only flag.
    AutoSubjN->setEnabled(FCanAutoPlat && !UNPAr);
    AutoDogN->setEnabled(FCanAutoPlat);
    ReturnBtn->setEnabled(rows && FCanReturn && !ReadOnlyFlag);
    UvN->setEnabled(rows && one);
}

void TUppJournalFrm::PreparePopup()
{
    const bool one = HasRows(CDS) && SelectedRowCount() <= 1;
    // The register of the row and not of the window: in the journal of all registers neighbouring
    // rows may belong to different registers, and the rights are then different too.
    const int reestr = FieldInt(CDS, "SpUNPReestr_ID");
    ShowSubjN->setEnabled(one);
    ShowDocsN->setEnabled(one);
    ShowOperN->setEnabled(one && TableRightOf(reestr, QStringLiteral("PlatOper"), 1));
    // A correction needs right 19200 and, while budget accounting is enabled, also the constant
    // equal to "Y". With accounting enabled and the constant at "N" the item is grey even for a
    // user who has the right. CorrectClick repeats these tests, because the drop-down of the
    // button can be opened without this method having run.
    const bool correct = one && RightOf(reestr, 19200)
        && (!services::IsBuhEnabled(255)
            || services::ReadConstValue(QStringLiteral("AllowCorrectPPWhenBuhEnabled"), QStringLiteral("N"), true)
                == QLatin1String("Y"));
    CorrectPopupN->setEnabled(correct);
    CorrectN->setEnabled(correct);
    ShowCorrectionsPopupN->setEnabled(one);
    ViewDocsN->setEnabled(one);
    EditDocsN->setEnabled(one);
    ViewTransN->setEnabled(one && TableRightOf(reestr, QStringLiteral("BuhTrans"), 1));
    EditTransN->setEnabled(one && TableRightOf(reestr, QStringLiteral("BuhTrans"), 2));
    ShowSameNumN->setEnabled(one);
}

bool TUppJournalFrm::Save()
{
    bool ok = false;
    try {
        // An exception and a false result end in the same message, so callers need to look at the
        // return value alone. The buttons are set again afterwards in both cases, as saving
        // changes what HasUnsavedChanges says.
        ok = PostAndApply({StateEdit, PrimEdit, ReestrEdit});
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok)
        services::ShowError(QStringLiteral("Ошибка сохранения изменений"));
    CanEdit();
    return ok;
}

bool TUppJournalFrm::ApplyJournalFilter(const TJournalFilter& AFilter)
{
    // The comma expression runs after a successful read and yields true: the status panel and the
    // counter are updated then, and a failed read skips them and returns false. The register's
    // caption is looked up only if the filter names a register.
    return ApplyFilter(JournalFilterWhere(AFilter),
               JournalFilterText(AFilter, AFilter.Reestr ? ReestrBlockName(AFilter.Reestr) : QString()))
        && (services::ShowFilterStatus(StatusFilterPanel, FilterSTR), RecordCount(), true);
}

void TUppJournalFrm::FilterBtnClick()
{
    // the journal's filter window: the criteria of the documents, built through the filters' framework
    RunFilterWindow(
        QStringLiteral("TUppJournalFilterFrm"), QStringLiteral("Окно фильтра журнала платежных документов недоступно."));
}

void TUppJournalFrm::ImportBtnClick()
{
    // The accounting check is made at the moment of the import and does not use the flag stored by
    // Init, since the state may have changed while the window was open. Unsaved changes are
    // settled next, because the import ends with a new reading of the list.
    if (!services::CheckBuhBlock(UNPReestr) || !AskSaveBeforeRun())
        return;
    const int oper = services::RunImportPlat(CDS, UNPReestr == kAllReestrs ? 255 : UNPReestr);
    // Zero means there is no operation to show, and the current list stays. Otherwise the list is
    // narrowed to the documents of that operation: operation 17 gives M.UPlatOper_ID = 17. Status
    // and counter follow only if the filter was applied.
    if (oper != 0
        && ApplyFilter(QStringLiteral("M.UPlatOper_ID = ") + QString::number(oper),
            QStringLiteral("Идентификатор(ы) в журнале операций = ") + QString::number(oper))) {
        services::ShowFilterStatus(StatusFilterPanel, FilterSTR);
        RecordCount();
    }
}

void TUppJournalFrm::CorrectClick()
{
    if (!CheckSingleRow() || !HasRows(CDS))
        return;
    const int reestr = FieldInt(CDS, "SpUNPReestr_ID");
    // The right is first asked silently. On refusal the same question is put again with the
    // message switched on, so the user learns the reason, and the row is left alone.
    if (!RightOf(reestr, 19200)) {
        services::CheckUNPReestrRight(CDS, reestr, 19200, true, QString(), -1); // the refusal's message
        return;
    }
    if (services::IsBuhEnabled(255)
        && services::ReadConstValue(QStringLiteral("AllowCorrectPPWhenBuhEnabled"), QStringLiteral("N"), true)
            != QLatin1String("Y"))
        return;
    // The list is read again only when the service reports a correction; a cancelled dialog keeps
    // the user's place in it.
    if (services::CorrectPlat(CDS, reestr))
        Refresh();
}

void TUppJournalFrm::CancelPPClick()
{
    if (!CheckSingleRow() || !HasRows(CDS))
        return;
    if (services::RefusePlat(CDS, FieldInt(CDS, "SpUNPReestr_ID")))
        Refresh();
}

void TUppJournalFrm::ShowCorrectionsClick()
{
    if (!CheckSingleRow() || !HasRows(CDS))
        return;
    // For document 500 that corrects document 480 the first part finds 500 and whatever corrects
    // it, the second finds 480 and the other documents that correct it. The third reads the
    // predecessor of 500 from the table itself, so it does not depend on the value in the local
    // row.
    const QString id = QString::number(FieldInt(CDS, "ID"));
    const QString pred = QString::number(FieldInt(CDS, "PredPPJournal_ID"));
    const QString where = id + QStringLiteral(" In (M.ID, M.PredppJournal_ID) Or ") + pred
        + QStringLiteral(" In (M.ID, M.PredppJournal_ID) Or  (select PredPPJournal_id from uppJournal where id= ") + id
        + QStringLiteral(") in (M.ID, M.PredppJournal_ID)");
    // Opened for all registers and not for the window's own one, so that a document and its
    // correction appear together even if they are kept in different registers.
    services::ShowppJournal(kAllReestrs, 0, false, where, QStringLiteral("Поступление и его уточнение"), false);
}

void TUppJournalFrm::ShowSameNumClick()
{
    if (!CheckSingleRow() || !HasRows(CDS))
        return;
    // A document without a number is searched by date alone, since the number's condition is then
    // left out. With number 15 and the date 01.03.2024 the condition is M.PlatNum='15' followed by
    // M.Dat = '20240301'; a missing date becomes Is Null, because a comparison with null finds
    // nothing in SQL.
    const QString num = FieldText(CDS, "PlatNum");
    const db::TField& dat = CDS->FieldByName(QStringLiteral("Dat"));
    // the number comes from a payment file: a quoted literal with its quotes doubled
    QString where = num.isEmpty() ? QString() : QStringLiteral("M.PlatNum=") + services::SQLQuoted(num) + QStringLiteral(" And ");
    QString caption = QStringLiteral("Номер ПП=") + num + QStringLiteral(", ");
    if (dat.IsNull()) {
        where += QStringLiteral("M.Dat Is Null");
        caption += QStringLiteral("Дата не заполнена");
    } else {
        const QDate d = dat.AsDateTime().ToQDate();
        where += QStringLiteral("M.Dat = '") + d.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('\'');
        caption += QStringLiteral("Дата=") + d.toString(QStringLiteral("dd.MM.yyyy"));
    }
    // The second journal inherits ForChoose, so a document can be chosen there. A true result
    // closes this window as well.
    if (services::ShowppJournal(UNPReestr, FieldInt(CDS, "ID"), ForChoose, where, caption, false))
        close();
}

void TUppJournalFrm::ShowOperClick()
{
    if (!CheckSingleRow() || !HasRows(CDS))
        return;
    const int reestr = FieldInt(CDS, "SpUNPReestr_ID");
    if (!services::CheckUNPReestrRight(CDS, reestr, -1, true, QStringLiteral("PlatOper"), 1))
        return;
    if (services::ShowPlatOperJournal(reestr, FieldInt(CDS, "UPlatOper_ID"), QString(), false, QString()))
        Refresh();
}

void TUppJournalFrm::DocsClick(bool AEdit)
{
    if (!CheckSingleRow() || !HasRows(CDS))
        return;
    services::ChooseRowDocument(CDS, FieldInt(CDS, "SpUNPReestr_ID"), AEdit);
}

void TUppJournalFrm::TransClick(bool AEdit)
{
    if (!CheckSingleRow() || !HasRows(CDS))
        return;
    if (HasUnsavedChanges()) {
        // The answer is the button's position counted from 1: 1 saves, 2 goes on without saving, 3
        // cancels. The transactions window is not opened after 3, nor after 1 if the saving
        // failed.
        const int a = services::AskButtons(
            QStringLiteral(
                "В журнале обнаружены несохраненные изменения. \r\nНесохраненные изменения, которые связаны с журналом "
                "платежных документов, будут не отражены в журнале.\r\nДля корректного отображения журнала рекомендуем "
                "сохранить изменения в карточке.\r\n\r\nСохранить изменения?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 1);
        if (a == 3 || (a == 1 && !Save()))
            return;
    }
    const int reestr = FieldInt(CDS, "SpUNPReestr_ID");
    services::ShowBuhTransFrm(CDS, 0, 0, 0, 0, FieldInt(CDS, "ID"), AEdit, reestr, reestr);
}

void TUppJournalFrm::PrintBtnClick()
{
    if (!CheckSingleRow() || !HasRows(CDS))
        return;
    services::OpenReportsWindow(false, FieldInt(CDS, "SpUNPReestr_ID"), CDS, QStringLiteral("ID"), false, false, false, false);
}

void TUppJournalFrm::ExportBtnClick(int AFormat)
{
    services::ExportGridOfForm(cxGrid, UNPReestr, AFormat);
}

void TUppJournalFrm::OkBtnClick()
{
    // The button's state is tested because the method can also be called other than by a click. An
    // enabled button already implies that there are rows, so HasRows is not asked here.
    if (!OkBtn->isEnabled() || !CheckSingleRow() || !OtherIncomeGuard())
        return;
    // States from 10 upwards close a document to distribution: state 9 passes, state 10 is
    // refused. The "greater than 9" in SubjClick is the same limit.
    if (FieldInt(CDS, "SpPlatState_ID") >= 10) {
        services::ShowError(kNotNormalHas);
        return;
    }
    if (FieldText(CDS, "Dat").isEmpty()) {
        services::ShowWarning(QStringLiteral("Не определена дата платежа"));
        return;
    }
    // the caller's contract stays in the record, the rest is this journal's choice
    services::TPlatRec& rec = services::PlatChoice();
    // ClearPlatRec empties the shared record, including the contract the caller put there before
    // opening the journal. These three values are therefore read first and written back
    // afterwards; moving the clearing above this line would lose them.
    const int dog = rec.ArDogID, kbk = rec.ArDogSpKBK_ID, kind = rec.SpArDogType_ID;
    services::ClearPlatRec(rec);
    rec.ArDogID = dog;
    rec.ArDogSpKBK_ID = kbk;
    rec.SpArDogType_ID = kind;
    rec.SubjID = SubjID;
    // If the user leaves the distribution dialog without a result, the journal stays open and
    // another document can be chosen. The caller's contract is still in the record at that point.
    if (!services::ChoosePlatDistribution(CDS, rec, UNPReestr))
        return;
    services::PPJournalChoose() = true;
    accept();
}

bool TUppJournalFrm::OtherIncomeGuard()
{
    const int reestr = FieldInt(CDS, "SpUNPReestr_ID");
    // A row without a register cannot belong to a register of other income, so it passes without a
    // look into the book.
    if (reestr == 0)
        return true;
    try {
        db::TDataSet* book = services::MoneyRefDataSet(QStringLiteral("SpUNPReestrCDS"));
        // Lookup reads one field of the register's row and leaves the book's position alone. A
        // filled, nonzero value marks the register as other income and forbids the distribution;
        // null and 0 both let it through.
        const Variant v = book->Lookup(QStringLiteral("ID"), Variant(int32_t(reestr)), QStringLiteral("buhSpTrans_ID_ppNach"));
        if (!v.IsEmptyOrNull() && v.AsInteger() != 0) {
            services::ShowWarning(
                QStringLiteral("Распределение платежа запрещено!\r\nДанный платеж относится к прочим доходам."));
            return false;
        }
    } catch (const std::exception&) {
        // a register the book does not know is no register of other income
    }
    return true;
}

namespace {

// The common checks of a manual distribution: one row, a date, the right.
bool DistributionStarts(TUppJournalFrm& AJournal)
{
    // Silent when there is no row, with a warning when several are selected. The menu items reach
    // SubjClick and SubjDogsClick directly, so those methods call this check themselves and do not
    // count on a button having made it.
    if (!HasRows(AJournal.CDS) || !AJournal.CheckSingleRow())
        return false;
    if (FieldText(AJournal.CDS, "Dat").isEmpty()) {
        services::ShowWarning(QStringLiteral("Не определена дата платежа"));
        return false;
    }
    // A row whose register is empty is judged by the window's register. The right is asked with
    // the message switched on, since the user has just asked for the operation and should learn
    // why it is refused.
    const int reestr = FieldInt(AJournal.CDS, "SpUNPReestr_ID");
    return services::CheckUNPReestrRight(nullptr, reestr == 0 ? AJournal.UNPReestr : reestr, 15510, true, QString(), -1);
}

QStringList IDList(const QString& AText)
{
    // Pieces that are blank, not a number, zero or negative are dropped, because toInt gives 0 for
    // text it cannot read. The text "115, 0,abc,170" gives "115" and "170".
    QStringList r;
    for (const QString& p : AText.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (p.trimmed().toInt() > 0)
            r << p.trimmed();
    return r;
}

QString KindMenuName(int AKind)
{
    // Both contract books are tried in turn, because a kind's number does not say here which of
    // them holds it. An error in one book does not stop the search, and a kind found in neither is
    // shown as its number, so a menu item still has a distinct caption.
    for (const char* book : {"SpArDogTypeCDS", "SpLArDogTypeCDS"}) {
        try {
            const Variant v = services::MoneyRefDataSet(QString::fromLatin1(book))
                                  ->Lookup(QStringLiteral("ID"), Variant(int32_t(AKind)), QStringLiteral("MenuName"));
            if (!v.IsEmptyOrNull())
                return v.AsString();
        } catch (const std::exception&) {
        }
    }
    return QString::number(AKind);
}

QString KindFullName(int AKind, bool ALand)
{
    try {
        const Variant v = services::MoneyRefDataSet(ALand ? QStringLiteral("SpLArDogTypeCDS") : QStringLiteral("SpArDogTypeCDS"))
                              ->Lookup(QStringLiteral("ID"), Variant(int32_t(AKind)), QStringLiteral("Name"));
        // An empty result is an expected answer: DistributeToDog then takes the register's caption
        // for the list's title.
        return v.IsEmptyOrNull() ? QString() : v.AsString();
    } catch (const std::exception&) {
        return QString();
    }
}

} // namespace

void TUppJournalFrm::ArReestrBtnClick()
{
    // 1-3
    if (!HasRows(CDS) || !CheckSingleRow() || !OtherIncomeGuard() || !DistributionStarts(*this))
        return;
    // 4
    if (FieldInt(CDS, "SpPlatState_ID") >= 10) {
        services::ShowError(QStringLiteral("Сумма по данному платежному документу не подлежит распределению.\r\n\r\nПлатежный "
                                           "документ имеей статус, отличный от нормального."));
        return;
    }
    // 5
    if (!services::CanDistributePlat(CDS))
        return;
    // 6
    const int reestr = FieldInt(CDS, "SpUNPReestr_ID");
    db::TDataSet* book = services::MoneyRefDataSet(QStringLiteral("SpUNPReestrCDS"));
    // The position matters beyond the test: the contract kinds and the journal's name below are
    // read from the book's current row. Without a successful Locate they would come from whatever
    // row the book stood on.
    if (!book->Locate(QStringLiteral("ID"), Variant(int32_t(reestr)), {})) {
        services::ShowError(
            QStringLiteral("Ошибка определения журнала для распределяемого поступления\r\nОбратитесь к администратору"));
        return;
    }
    struct TTarget {
        QString Caption;
        int Kind;
    };
    std::vector<TTarget> targets;
    // the contract kinds the register's book names, else those the register configuration gives it
    QStringList ar = IDList(FieldText(book, "ArReestr")), lar = IDList(FieldText(book, "LArReestr"));
    // The configured defaults are asked only if the book names no kind in either list. One filled
    // list is enough to skip them, so a register whose book row has just ArReestr gets no land
    // kinds added from the configuration.
    if (ar.isEmpty() && lar.isEmpty()) {
        if (const int k = services::GetUNPReestrDefaultDogType(reestr, 1); k > 0)
            ar << QString::number(k);
        if (const int k = services::GetUNPReestrDefaultDogType(reestr, 2); k > 0)
            lar << QString::number(k);
    }
    // Kind 115 here, and 170 among the land contracts below, get the plain caption. Other kinds
    // carry their menu name in brackets, which keeps the items apart when a register has several
    // kinds.
    for (const QString& k : ar)
        targets.push_back(
            {k.toInt() == 115 ? QStringLiteral("Распределить на договор имущества")
                              : QStringLiteral("Распределить на договор имущества (") + KindMenuName(k.toInt()) + ')',
                k.toInt()});
    for (const QString& k : lar)
        targets.push_back({k.toInt() == 170 ? QStringLiteral("Распределить на договор ЗУ")
                                            : QStringLiteral("Распределить на договор ЗУ (") + KindMenuName(k.toInt()) + ')',
            k.toInt()});
    // Register 245 gets one more target, whatever the two lists hold, so it does not run into the
    // refusal for an empty list below.
    if (reestr == 245)
        targets.push_back({QStringLiteral("Распределить на прочие доходы"), 145});
    // 7
    if (targets.empty()) {
        services::ShowError(QStringLiteral("Для журнала \"") + FieldText(book, "MenuName")
            + QStringLiteral("\" распределение не предусмотрено\r\nОбратитесь к администратору"));
        return;
    }
    // With a single target there is nothing to ask and the distribution starts at once. Otherwise
    // a menu opens at the cursor with the kind stored in each item; closing it without a choice
    // does nothing.
    if (targets.size() == 1) {
        DistributeToDog(targets.front().Kind);
        return;
    }
    QMenu menu(this);
    for (const TTarget& t : targets)
        menu.addAction(t.Caption)->setData(t.Kind);
    if (QAction* a = menu.exec(QCursor::pos()))
        DistributeToDog(a->data().toInt());
}

void TUppJournalFrm::DistributeToDog(int AArDogType)
{
    // 1
    if (AArDogType == 0) {
        services::ShowError(
            QStringLiteral("Ошибка определения реестра договоров для распределения.\r\nОбратитесь к администратору"));
        return;
    }
    // 2
    const int r = services::GetDataSetUNPReestr(CDS) != 0 ? services::GetDataSetUNPReestr(CDS) : FieldInt(CDS, "SpUNPReestr_ID");
    // 3
    TPlatDogSearch search;
    search.ArendaID = FieldInt(CDS, "Arenda_ID");
    search.INN = FieldText(CDS, "INN");
    search.Reestr = r;
    search.KBK = FieldText(CDS, "KBK").trimmed();
    search.DogNum = FieldText(CDS, "DogNum");
    search.OKATO = FieldText(CDS, "OKATO");
    // The two constants loosen the search: "Y" lets contracts through whose KBK, or OKATO for the
    // second one, differs from the document's. The default "N" keeps the match strict.
    search.AnyKBK = services::ReadConstValue(QStringLiteral("DistributePaymentIfNotMatchKBK"), QStringLiteral("N"), true)
        == QLatin1String("Y");
    search.AnyOKATO = services::ReadConstValue(QStringLiteral("DistributePaymentIfNotMatchOKATO"), QStringLiteral("N"), true)
        == QLatin1String("Y");
    // The KBK's identifier is looked up only if the document names no contract and its INN has at
    // least 10 characters after SearchINN. In the other cases KBKID keeps its initial value.
    if (search.ArendaID == 0 && SearchINN(search.INN).size() >= 10) {
        // A KBK code is resolved for a date. The date of receipt comes first, then the document's
        // date, then today, so a row with an empty DatePost and Dat of 01.03.2024 is resolved for
        // 01.03.2024. FindField may return null, hence the tests before IsNull.
        db::TField* date = CDS->FindField(QStringLiteral("DatePost"));
        if (!date || date->IsNull())
            date = CDS->FindField(QStringLiteral("Dat"));
        db::TField* base = CDS->FindField(QStringLiteral("SpBase_ID"));
        search.KBKID = services::GetKBKIDByCode(search.KBK, base ? base->AsVariant() : Variant(), FieldInt(CDS, "SpUNPReestr_ID"),
            true, date && !date->IsNull() ? date->AsDateTime() : TDateTime::Today());
    }
    // The condition and its text go into members of the window, and both variants of the contract
    // list below are opened with them.
    BuildPlatDogSearch(search, LastDogSearchWhere, LastDogSearchText);
    // 4
    services::TReestrMenuItem item;
    services::GetReestrItemByReestrID(AArDogType, QString(), item);
    // The item is a local copy, so the caption set on it further down does not reach the register
    // tree. Table number 5 is what separates the land contracts here: it selects their book of
    // kinds and, below, their list window.
    QString caption = KindFullName(AArDogType, item.SpTableName_ID == 5);
    if (caption.isEmpty())
        caption = ReestrBlockName(r);
    item.CaptionSpisFrm = caption;
    // 5
    services::SprChoice().Choose = false;
    // The list window reports through the shared SprChoice record, whose flag was reset just
    // above. Without the reset a choice left from an earlier window could pass for the answer of
    // this one.
    bool chosen = false;
    try {
        const QString list = item.SpTableName_ID == 5 ? QStringLiteral("TLArSpisFrm") : QStringLiteral("TArSpisFrm");
        if (services::IsServiceWindowRegistered(list)) {
            // Three signs must agree before a contract counts as chosen: the window's result, the
            // flag in the shared record and a nonzero identifier.
            chosen = services::ShowUArendaSpis(&item, 0, true, LastDogSearchWhere, LastDogSearchText)
                && services::SprChoice().Choose && services::SprChoice().ID != 0;
        } else {
            // without the register's own list the search's contracts are chosen from a short list
            QVariantMap row;
            // This branch fills SprChoice by hand with the fields the register's own list would
            // leave there. The code after the branches can then read one record and need not know
            // which window was used.
            chosen = ChooseSearchedContract(AArDogType, caption, LastDogSearchWhere, LastDogSearchText, row);
            if (chosen) {
                services::tSprCommonRecord& c = services::SprChoice();
                auto v = [&](const char* AName) {
                    // The row's keys are in lower case, so the field name is lowered before the
                    // lookup. A missing or empty value becomes Null, not 0, and the defaults below
                    // then apply.
                    const QVariant x = row.value(QString::fromLatin1(AName).toLower());
                    return x.isNull() || x.toString().isEmpty() ? Variant::Null() : Variant(int32_t(x.toInt()));
                };
                c.Choose = true;
                c.ID = row.value(QStringLiteral("id")).toInt();
                c.ArID = v("ArID");
                c.SpKBK_ID = v("SpKBK_ID");
                c.SpArDogType_ID = v("SpArDogType_ID");
                c.SpUNPThreme_ID = v("SpUNPThreme_ID");
                chosen = c.ID != 0;
            }
        }
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
    // Asked a second time, after ArReestrBtnClick, because the list may have been open for a while
    // and the document's state may have changed meanwhile.
    if (chosen && services::CanDistributePlat(CDS)) {
        // A copy is taken at once: the dialogs and services called below may use the shared record
        // for choices of their own.
        const services::tSprCommonRecord choice = services::SprChoice();
        services::TPlatRec rec;
        services::ClearPlatRec(rec);
        rec.ArDogID = choice.ID;
        rec.SubjID = choice.ArID.IsEmptyOrNull() ? 0 : choice.ArID.AsInteger();
        rec.ArDogSpKBK_ID = choice.SpKBK_ID.IsEmptyOrNull() ? 0 : choice.SpKBK_ID.AsInteger();
        // A contract without a KBK of its own gets the one the database function returns for its
        // identifier. It must be settled before the distribution dialog, which takes the filled
        // record.
        if (rec.ArDogSpKBK_ID == 0)
            rec.ArDogSpKBK_ID = services::GetSQLInt(
                QStringLiteral("select dbo.GetKBKForDog(:ID) as KBK"), {{QStringLiteral("ID"), Variant(int32_t(choice.ID))}});
        // A choice that carries no contract kind takes the kind whose list was opened.
        rec.SpArDogType_ID = choice.SpArDogType_ID.IsEmptyOrNull() ? AArDogType : choice.SpArDogType_ID.AsInteger();
        rec.SpUNPThreme_ID = choice.SpUNPThreme_ID;
        if (services::ChoosePlatDistribution(CDS, rec, r))
            services::SavePlatDistribution(CDS, rec);
    }
    // 6
    services::RefreshPlatPSumma(CDS, r);
    // Reached after a cancelled choice and after an error too, as is the refresh of the
    // distributed sum above. Clearing the shared payment record keeps the contract of this run
    // from turning up in the next one.
    services::ClearPlatRec(services::PlatChoice());
    CanEdit();
}

void TUppJournalFrm::SubjReestrBtnClick()
{
    if (!HasRows(CDS) || !CheckSingleRow() || !OtherIncomeGuard() || !DistributionStarts(*this))
        return;
    if (UNPAr)
        SubjDogsClick();
    else
        SubjClick();
}

void TUppJournalFrm::SubjClick()
{
    if (!DistributionStarts(*this))
        return;
    // The limit of OkBtnClick in another form: 9 is still accepted, 10 is not.
    if (FieldInt(CDS, "SpPlatState_ID") > 9) {
        services::ShowWarning(kNotNormalHas);
        return;
    }
    if (!services::CanDistributePlat(CDS))
        return;
    const int reestr = FieldInt(CDS, "SpUNPReestr_ID") != 0 ? FieldInt(CDS, "SpUNPReestr_ID") : UNPReestr;
    const QString inn = SearchINN(FieldText(CDS, "INN"));
    services::TChosenSubject chosen;
    std::vector<std::pair<QString, Variant>> params;
    QString filter;
    // The INN is passed as a parameter with a percent sign on both sides, for example
    // %1234567890%, so it also matches a payer field that holds more than the bare number. With an
    // empty INN no filter is set and the choice covers the whole list.
    if (!inn.isEmpty()) {
        filter = services::KPayerINNFilter;
        params.emplace_back(QStringLiteral("PayerINN"), Variant(QStringLiteral("%") + inn + QStringLiteral("%")));
    }
    // ChooseSubject is a hook that may not be set, and calling an empty one would throw. Without
    // it, and likewise with a zero identifier, nothing counts as picked.
    const bool picked = services::MoneyWindows().ChooseSubject
        && services::MoneyWindows().ChooseSubject(
            filter, params, inn.isEmpty() ? QString() : QStringLiteral("ИНН=") + inn, chosen)
        && chosen.ID != 0;
    if (picked && services::CanDistributePlat(CDS)) {
        // Contract accounting blocks the subject in two cases: the register is kept per contract,
        // or the subject itself is and the constant permits such exceptions. A subject marked that
        // way in an ordinary register with the constant at "N" is still distributed to.
        const bool byDog
            = (services::IsSubjUNPAr(chosen.ID)
                  && services::ReadConstValue(QStringLiteral("AllowIndUNPAr"), QStringLiteral("N"), true) == QLatin1String("Y"))
            || services::IsUNPReestrByDog(reestr);
        if (byDog) {
            services::ShowWarning(
                QStringLiteral("Для данного субъекта (либо в данной схеме учета) определен подоговорной учет!"));
        } else {
            services::TPlatRec rec;
            services::ClearPlatRec(rec);
            rec.SubjID = chosen.ID;
            if (services::ChoosePlatDistribution(CDS, rec, reestr))
                services::SavePlatDistribution(CDS, rec);
        }
    }
    // Runs whether or not a subject was picked, so the row shows the sum as it stands on the
    // server.
    services::RefreshPlatPSumma(CDS, reestr);
    CanEdit();
}

void TUppJournalFrm::SubjDogsClick()
{
    // The order of the tests is the order of the questions to the user: a document that may not be
    // distributed is refused before the question about saving. The last check comes after saving,
    // since saving may have changed the document.
    if (!DistributionStarts(*this) || !AskSaveBeforeRun() || !services::CanDistributePlat(CDS))
        return;
    const int reestr = FieldInt(CDS, "SpUNPReestr_ID") != 0 ? FieldInt(CDS, "SpUNPReestr_ID") : UNPReestr;
    // The same service as in AutoDogClick; the true here stands for the run on the current
    // document, and the false there for the run on the register.
    services::RunAutoPlatDog(reestr, CDS, true);
    services::RefreshPlatPSumma(CDS, reestr);
    CanEdit();
}

void TUppJournalFrm::AutoSubjClick()
{
    if (!AskSaveBeforeRun())
        return;
    // The run works on the server side of the register and not on the grid, so unsaved changes are
    // settled before it. A nonzero operation number then narrows the list to the documents it
    // distributed; zero leaves the list as it is.
    const int oper = services::RunAutoPlatSubj(UNPReestr, FieldInt(CDS, "UPlatOper_ID"));
    if (oper != 0)
        ApplyFilter(DistributedBy(oper), QStringLiteral("Распределенные платежные документы"));
}

void TUppJournalFrm::AutoDogClick()
{
    if (!AskSaveBeforeRun())
        return;
    // A run needs one register. The journal of all registers therefore takes the register of the
    // current row, and an empty list there leaves 240 as the argument.
    const int reestr = UNPReestr == kAllReestrs && HasRows(CDS) ? FieldInt(CDS, "SpUNPReestr_ID") : UNPReestr;
    const int oper = services::RunAutoPlatDog(reestr, CDS, false);
    if (oper != 0 && ApplyFilter(DistributedBy(oper), QStringLiteral("Распределенные платежные документы"))) {
        FilterSTR = QStringLiteral("Распределенные платежные документы");
        services::ShowFilterStatus(StatusFilterPanel, FilterSTR);
        RecordCount();
    }
}

void TUppJournalFrm::ReturnClick()
{
    if (!HasRows(CDS) || !CheckSingleRow() || !AskSaveBeforeRun())
        return;
    // A return that did not take place ends the method here, and the row keeps the distributed sum
    // it shows.
    if (!services::RunAutoReturnPlat(CDS))
        return;
    // what the server kept (a closed contract's rows stay) decides the distributed sum
    services::RefreshPlatPSumma(CDS, FieldInt(CDS, "SpUNPReestr_ID"));
    CanEdit();
}

void TUppJournalFrm::CardClick()
{
    if (!HasRows(CDS) || !CheckSingleRow())
        return;
    TUPPCardFrm card;
    // The card edits the journal's own dataset and not a copy, so its changes are in the grid as
    // soon as it closes. It may edit only if the right is there and the register is not read-only,
    // and the buttons are set again afterwards because the card may leave changes behind.
    card.Init(CDS, UNPReestr, CanEditMode && !ReadOnlyFlag);
    card.ShowModal();
    CanEdit();
}

void TUppJournalFrm::UvClick()
{
    if (!HasRows(CDS) || !CheckSingleRow())
        return;
    TUppJournalUvFrm notices(this);
    // The notices window gets the same dataset and may set the document's state in it, hence the
    // CanEdit after it closes.
    notices.Init(CDS);
    notices.ShowModal();
    CanEdit();
}

void TUppJournalFrm::StateSprBtnClick()
{
    if (!CheckSingleRow())
        return;
    services::ChoosePlatState(CDS, UNPReestr);
    CanEdit();
}

bool TUppJournalFrm::SetRowState(int AState)
{
    if (!HasRows(CDS) || !CheckSingleRow())
        return false;
    bool error = false, rejected = false;
    QString text;
    // The same rules as for a typed state, asked before the row is touched. A refusal leaves the
    // dataset out of edit mode and the method returns false.
    services::ValidatePlatStateEdit(
        CDS, UNPReestr, Variant(int32_t(AState)), [&] { rejected = true; }, error, text);
    if (rejected || error)
        return false;
    // Raised around the write so that StateEdit does not check the same state again, and lowered
    // before CanEdit runs.
    FValidating = true;
    // Edit is called only if the row is not being edited or inserted already, so other changes in
    // progress are kept. The row is not posted here: the new state reaches the server with the
    // next Save.
    if (CDS->State() != db::dsEdit && CDS->State() != db::dsInsert)
        CDS->Edit();
    CDS->FieldByName(QStringLiteral("SpPlatState_ID")).SetAsInteger(AState);
    FValidating = false;
    CanEdit();
    return true;
}

bool TUppJournalFrm::AskOnClose() const
{
    // Unsaved changes alone do not bring up the question; the save button must be enabled as well.
    // That keeps the question away from a user who could not answer it by saving.
    return SaveBtn->isEnabled() && HasUnsavedChanges();
}

void TUppJournalFrm::ShowSubjClick()
{
    if (!CheckSingleRow() || !HasRows(CDS))
        return;
    const int id = FieldInt(CDS, "ID");
    ShowRegister(QStringLiteral("sUrFiz"), QStringLiteral("Субъекты с платежами по данному ПП"),
        QStringLiteral("Exists(Select UNachPlat.id from UNachPlat With (NoLock) Where UNachPlat.Subj_ID=M.ID And "
                       "UppJournal_ID=%1  /* Идентификатор в журнале ПП*/)")
            .arg(id));
    services::RefreshPlatPSumma(CDS, FieldInt(CDS, "SpUNPReestr_ID"));
}

void TUppJournalFrm::ShowDocsClick()
{
    if (!CheckSingleRow() || !HasRows(CDS))
        return;
    // A zero sum means there is nothing to look for, so the search for the contract register is
    // skipped and the user is told why.
    if (services::RowMoney(CDS, "PSumma") == Currency()) {
        services::ShowInfo(QStringLiteral("Сумма не распределена"));
        return;
    }
    const int id = FieldInt(CDS, "ID");
    const int reestr = FieldInt(CDS, "SpUNPReestr_ID");
    int ar = 0, lar = 0;
    // The register's configuration is asked first. If it names no contract register, the
    // document's own distribution is examined, and if that gives nothing either, the method stops
    // with an error, since it could not tell which list to open.
    services::GetUNPReestrArReestr(reestr, ar, lar);
    if (ar == 0 && lar == 0)
        services::GetArReestrForUppJournal(id, ar, lar);
    if (ar == 0 && lar == 0) {
        services::ShowError(QStringLiteral(
            "Не удалось определить журнал документов, в которые было распределено поступление.\rОбратитесь к администратору"));
        return;
    }
    bool land = lar != 0 && ar == 0;
    // With both kinds possible the user decides between property and land contracts, and closing
    // the menu ends the method before a list is opened. With one kind the choice made above
    // stands: ar 0 and lar 170 give the land list.
    if (ar != 0 && lar != 0) {
        QMenu menu(this);
        QAction* lease = menu.addAction(QStringLiteral("Показать договор имущества"));
        QAction* plot = menu.addAction(QStringLiteral("Показать договор ЗУ"));
        QAction* chosen = menu.exec(QCursor::pos());
        if (!chosen)
            return;
        land = chosen == plot;
        (void)lease;
    }
    ShowRegister(land ? QStringLiteral("sLArenda") : QStringLiteral("sArenda"),
        QStringLiteral("Договоры с платежами по данному ПП"),
        QStringLiteral("Exists(Select UNachPlat.id from UNachPlat With (NoLock) Where UNachPlat.Arenda_ID=M.ID And "
                       "UppJournal_ID=%1  /* Идентификатор в журнале ПП*/)")
            .arg(id));
    services::RefreshPlatPSumma(CDS, land ? 200 : reestr);
    services::ClearPlatRec(services::PlatChoice());
}

} // namespace ormel::client::payments
