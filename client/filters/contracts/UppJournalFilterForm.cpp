// The payment-documents journal's filter window: the documents that came in from bank and treasury
// files, by their own fields and by the automatic operation that imported them. Opened for query kind 10
// and, as a picker, by the contract and subject windows for their conditions on receipts.
#include "client/filters/contracts/FilterWindows.h"

#include "client/forms/WindowRegistration.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/money/OperationJournals.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/rights/ReestrMenu.h"
#include "ui/OrmelEditors.h"

#include <QLabel>

namespace ormel::client::filters {

namespace {

using K = TEditKind;

// Builds the declaration that the base window turns into tabs, rows and SQL. A row's name holds
// its operator combo and its editor, split by a slash, and its key is the first half without
// "ZEdit": "DatZEdit1/DatDateEdit1" has the key "Dat1". The methods below address rows by these
// keys, so a row renamed here must be renamed there too. A second row on the same column, as with
// Dat and Dat1, lets the user give both ends of a period, ">=" in one and "<=" in the other.
TFilterDecl UppDecl()
{
    // Rows with the part "oper" test columns of UPlatOper, so their columns carry no $M prefix;
    // they are gathered apart and go into the subquery "oper", which links UPlatOper.ID to
    // $M.UPlatOper_ID. The operation's code is a column of the document itself and stays in the
    // main condition. The two rows that read np.PSumma need a query that supplies the np alias.
    // IsNull turns a missing sum into 0, so a document of 500 with nothing distributed has 500
    // left.
    return {.Title = "Параметры фильтрации",
        .QueryKind = 10,
        .Tabs
        = {{"MainTab", "Основные данные",
               {{"UNPReestrZEdit/UNPReestrEdit", "Реестр", TOps::Refs, K::CheckList, "$M.SpUNPReestr_ID", "Реестр", "",
                    "SpUNPReestrCDS"},
                   {"KodZEdit/KodEdit", "Код записи", TOps::Numbers, K::Number, "$M.ID", "Код записи"},
                   {"UINZEdit/UINEdit", "УИН", TOps::Text, K::Line, "$M.UIN", "УИН"},
                   {"PlatStateZEdit/PlatStateDBEdit", "Состояние ПП", TOps::Refs, K::CheckList, "$M.SpPlatState_ID",
                       "Состояние ПП", "", "SpPlatStateCDS"},
                   {"PlatDocTypeZEdit/PlatDocTypeDBEdit", "Вид документа", TOps::Refs, K::CheckList, "$M.SpPlatDocType_ID",
                       "Вид документа", "", "SpPlatDocTypeCDS"},
                   {"PlatNumZEdit/PlatNumEdit", "Номер ПП", TOps::Text, K::Line, "$M.PlatNum", "Номер ПП"},
                   {"DatZEdit/DatDateEdit", "Дата ПП", TOps::Numbers, K::Date, "$M.Dat", "Дата ПП"},
                   {"DatePlatDocZEdit/DatePlatDocEdit", "Дата плат. док-та", TOps::Numbers, K::Date, "$M.DatePlatDoc",
                       "Дата плат. док-та"},
                   {"SummaZEdit/SummaEdit", "СУММА  ПП", TOps::Numbers, K::Number, "$M.Summa", "Сумма ПП", "", nullptr, 2},
                   {"DatZEdit1/DatDateEdit1", "Дата ПП", TOps::Numbers, K::Date, "$M.Dat", "Дата ПП"},
                   {"DatePlatDocZEdit1/DatePlatDocEdit1", "Дата плат. док-та", TOps::Numbers, K::Date, "$M.DatePlatDoc",
                       "Дата плат. док-та"},
                   {"PSummaZEdit/PSummaEdit", "СУММА \"разнесено\"", TOps::Numbers, K::Number, "IsNull(np.PSumma,0)",
                       "Сумма распределено", "", nullptr, 2},
                   {"OSummaZEdit/OSummaEdit", "К распределению", TOps::Numbers, K::Number, "(m.Summa-IsNull(np.PSumma,0))",
                       "Сумма к распределению", "", nullptr, 2},
                   {"KBKZEdit/KBKEdit", "КБК", TOps::Text, K::Line, "$M.KBK", "КБК"},
                   {"OKATOzEdit/OKATOEdit", "ОКТМО/ОКАТО", TOps::Text, K::Line, "$M.OKATO", "OKTMO/ОКАТО"},
                   {"INNZEdit/INNEdit", "ИНН", TOps::Text, K::Line, "$M.INN", "ИНН"},
                   {"NameZEdit/NameEdit", "Наименование", TOps::Text, K::Line, "$M.Name", "Наименование"},
                   {"PlatNaznZEdit/PlatNaznEdit", "Назначение", TOps::Text, K::Line, "$M.PlatNazn", "Назначение"},
                   {"AdrZEdit/AdrEdit", "Адрес", TOps::Text, K::Line, "$M.Adr", "Адрес"},
                   {"OFKZEdit/OFKEdit", "ОФК", TOps::Text, K::Line, "$M.OFK", "ОФК"},
                   {"DogNumZEdit/DogNumEdit", "Номер договора", TOps::Text, K::Line, "$M.DogNum", "Номер договора"},
                   {"PrimZEdit/PrimEdit", "Примечание", TOps::Text, K::Line, "$M.Prim", "Примечание"},
                   {"ArendaIDZEdit/ArendaIDEdit", "Код договора", TOps::Numbers, K::Number, "$M.Arenda_ID", "Код договора"}}},
            {"OperTab", "Журнал автоматических операций",
                {{"PlatOperZEdit/PlatOperEdit", "Код операции", TOps::Numbers, K::Number, "$M.UPlatOper_ID",
                     "Код авто. операции"},
                    {"UserNameZEdit/UserNameDBEdit", "Пользователь", TOps::Refs, K::CheckList, "User_ID", "Имя пользователя",
                        "oper", "rUsersCDS"},
                    {"DatOperZEdit/datOperDateEdit", "Дата операции", TOps::Numbers, K::Date, "DatOper", "Дата операции", "oper"},
                    {"FileNameZEdit/FileNameEdit", "Имя файла", TOps::Text, K::Line, "FileName", "Имя файла", "oper"}}},
            {"TabSheet1", "Дополнительно",
                {{"DatForUnachPlatZEdit/DatForUnachPlatEdit", "Дата для распред.", TOps::Numbers, K::Date, "$M.DatForUnachPlat",
                     "Дата для распределения"},
                    {"DatForUnachPlatZEdit2/DatForUnachPlatEdit2", "Дата для распред.", TOps::Numbers, K::Date,
                        "$M.DatForUnachPlat", "Дата для распределения"},
                    {"DatePostZEdit/DatePostEdit", "Дата поступления", TOps::Numbers, K::Date, "$M.DatePost", "Дата поступления"},
                    {"DatePostZEdit1/DatePostEdit1", "Дата поступления", TOps::Numbers, K::Date, "$M.DatePost",
                        "Дата поступления"},
                    {"PlatBIKZEdit/PlatBIKEdit", "БИК плательщика", TOps::Text, K::Line, "$M.PlatBIK", "БИК плательщика"},
                    {"PlatAccountZEdit/PlatAccountEdit", "Счет плательщика", TOps::Text, K::Line, "$M.PlatAccount",
                        "Счет плательщика"},
                    {"PlatBankZEdit/PlatBankEdit", "Банк плательщика", TOps::Text, K::Line, "$M.PlatBank", "Банк плательщика"},
                    {"BankAccountZEdit/BankAccountEdit", "Счет банка плат.", TOps::Text, K::Line, "$M.BankAccount",
                        "Счет банка плательщика"},
                    {"PoluchNameZEdit/PoluchNameEdit", "Имя получателя", TOps::Text, K::Line, "$M.PoluchName",
                        "Наименование получателя"},
                    {"PoluchAccountZEdit/PoluchAccountEdit", "Счет получателя", TOps::Text, K::Line, "$M.PoluchAccount",
                        "Счет получателя"},
                    {"PoluchBIKZEdit/PoluchBIKEdit", "БИК получателя", TOps::Text, K::Line, "$M.PoluchBIK", "БИК получателя"},
                    {"PoluchINNZEdit/PoluchINNEdit", "ИНН получателя", TOps::Text, K::Line, "$M.PoluchINN", "ИНН получателя"},
                    {"PoluchKPPZEdit/PoluchKPPEdit", "КПП получателя", TOps::Text, K::Line, "$M.PoluchKPP", "КПП получателя"},
                    {"OsnNPZEdit/OsnNPEdit", "ОснНП", TOps::Text, K::Line, "$M.OsnNP", "ОснНП"},
                    {"NalPeriodZEdit/NalPeriodEdit", "Нал. период", TOps::Text, K::Line, "$M.NalPeriod", "Нал. период"},
                    {"OsnPlatZEdit/OsnPlatEdit", "Основание платежа", TOps::Text, K::Line, "$M.OsnPlat", "Основание платежа"},
                    {"Num_DokZEdit/Num_DokEdit", "Номер док-та осн-ния", TOps::Text, K::Line, "$M.Num_Dok",
                        "Номер документа-основания"},
                    {"Date_DokZEdit/Date_DokEdit", "Дата док-та осн-ния", TOps::Numbers, K::Date, "$M.Date_Dok",
                        "Дата документа-основания"},
                    {"NomUFKZEdit/NomUFKEdit", "Номер УФК", TOps::Text, K::Line, "$M.NomUFK", "Номер УФК"},
                    {"DateUFKZEdit/DateUFKEdit", "Дата УФК", TOps::Numbers, K::Date, "$M.DateUFK", "Дата УФК"},
                    {"UvNumZEdit/UVNumEdit", "Номер уведомления", TOps::Text, K::Line, "$M.UVNum", "Номер уведомления"},
                    {"UVDatZEdit/UVDatEdit", "Дата уведомления", TOps::Numbers, K::Date, "$M.UVDat", "Дата уведомления"},
                    {"OVNomZayavZEdit/OVNomZayavEdit", "Номер заявки", TOps::Text, K::Line, "$M.OVNomZayav", "Номер заявки"},
                    {"OVDateZayavZEdit/OVDateZayavEdit", "Дата заявки", TOps::Numbers, K::Date, "$M.OVDateZayav", "Дата заявки"},
                    {"OVPrichPereplatiZEdit/OVPrichPereplatiEdit", "Причина переплаты", TOps::Text, K::Line,
                        "$M.OVPrichPereplati", "Причина переплаты"},
                    {"OVPrimZEdit/OVPrimEdit", "Примечание", TOps::Text, K::Line, "$M.OVPrim", "Примечание"},
                    {"GUIDZEdit/GUIDEdit", "GUID", TOps::Text, K::Line, "$M.UFKGUID", "GUID"},
                    {"NumVozvratZEdit/NumVozvratEdit", "Номер возврата", TOps::Text, K::Line, "$M.NumVozvrat", "Номер возврата"},
                    {"TotalSumZEdit/TotalSumEdit", "Общая сумма документа (справочно)", TOps::Numbers, K::Number, "$M.TotalSum",
                        "Общая сумма (справочно)", "", nullptr, 2}}}},
        .Subqueries = {{"oper", "UPlatOper", "ID", "$M.UPlatOper_ID"}},
        .ClearCaption = "Очистить (фильтр на ПП к \"разнесению\")",
        .FullClearCaption = "Очистить полностью (показать все ПП)",
        .WithNegation = false};
}

} // namespace

// The base constructor has already made the widgets from the declaration when this body runs, so
// the buttons can be placed beside existing editors. UNPReestr is not needed yet: the choose
// button reads it when clicked, after Init or PrepareAsBuilder has set it.
TUppJournalFilterFrm::TUppJournalFilterFrm(QWidget* AParent)
    : TCriteriaFilterFrm(UppDecl(), AParent)
{
    setObjectName(QStringLiteral("UppJournalFilterFrm"));
    AddBookPickers(*this,
        {{"UNPReestr", "actUNPReestr", "Реестры универсального блока платежей/начислений. Настройка схемы учета"},
            {"PlatState", "actPlatState", "Классификатор статусов платежных документов"},
            {"PlatDocType", "actPlatDocType", "Справочник видов платежных документов"}});
    // the import operation the documents came with, chosen in the journal of automatic operations
    AddChooseButton(QStringLiteral("PlatOper"), "actPlatOper", QString::fromUtf8("Выбрать из списка"), [this] {
        // The choice record is shared with other choosing windows. Without this reset, a choice
        // left from an earlier one would be taken as made here when the journal is closed without
        // choosing.
        services::SprChoice().Choose = false;
        const auto* code = dynamic_cast<ui::TOrmelCurrencyEdit*>(Editor(QStringLiteral("PlatOper")));
        // An empty number editor holds -1e12, which does not fit an int, so HasValue is asked
        // before the conversion. An empty field opens the journal with 0, a field with 345 opens
        // it with 345.
        const int at = code && HasValue(QStringLiteral("PlatOper")) ? int(code->value()) : 0;
        services::ShowPlatOperJournal(
            UNPReestr, at, QStringLiteral("M.SpPlatOperType_ID=110"), true, QString::fromUtf8("Операции импорта"));
        if (services::SprChoice().Choose)
            SetNumber(QStringLiteral("PlatOper"), services::SprChoice().ID);
    });
}

bool TUppJournalFilterFrm::Init(int RM)
{
    // The base fills ReestrMenuItem, from which the next line takes the first register, so it has
    // to run first.
    TCriteriaFilterFrm::Init(RM);
    UNPReestr = services::GetFirstReestrID(&ReestrMenuItem);
    return true;
}

// Here the caller names the register, whereas Init derives it from the register-tree item. It has
// to be called before the window is shown, because the showing reads UNPReestr for the KBK label.
void TUppJournalFilterFrm::PrepareAsBuilder(int AUNPReestr)
{
    PrepareAsPicker();
    UNPReestr = AUNPReestr;
    // SetClearDefaults and RowTakesPart read this flag later. Hiding the two sum editors would not
    // by itself keep a value in them out of the SQL.
    ForBuilder = true;
    // the callers' subquery on the documents has no distributed sums: neither sum criterion is offered
    for (const char* n : {"OSumma", "PSumma"}) {
        Op(QString::fromLatin1(n))->setVisible(false);
        Editor(QString::fromLatin1(n))->setVisible(false);
    }
}

// The base calls this on an ordinary clear, after the editors have been reset. The defaults leave
// documents in state 1 that still have something to distribute: 500 with 200 distributed has 300
// left and is shown, 500 with 500 distributed has 0 left and is not. An exception thrown here is
// swallowed by the base, and the defaults after it are then not set.
void TUppJournalFilterFrm::SetClearDefaults()
{
    SetOp(QStringLiteral("PlatState"), QStringLiteral("="));
    // CheckIDs fills the list from its book before it ticks, so a list still empty on the next
    // line means that the book gave no rows.
    CheckIDs(QStringLiteral("PlatState"), {1});
    if (auto* c = dynamic_cast<ui::TOrmelCheckComboBox*>(Editor(QStringLiteral("PlatState"))); c && c->count() == 0) {
        // no book to fill the list from: the state still counts
        c->AddItem(QString::fromUtf8("Состояние 1"), true);
        // Row 0 is the item just added, since the list was empty. The state's ID goes with it
        // under UserRole, apart from the visible text.
        c->setItemData(0, 1, Qt::UserRole);
    }
    // In the builder mode RowTakesPart drops this row, so a default set here would have no effect
    // on the condition.
    if (!ForBuilder) {
        SetOp(QStringLiteral("OSumma"), QStringLiteral("<>"));
        SetNumber(QStringLiteral("OSumma"), 0);
    }
}

// The operator's length tells comparisons from tests for a filled field: "=" to ">=" have one or
// two characters, "Заполнено" nine and "Не заполнено" twelve. The tests keep the plain column,
// because with the fallback a document without a receipt date would count as filled through its
// Dat. With no DatePost and Dat of 5 March, "=" 5 March finds the document, and so does "Не
// заполнено".
QString TUppJournalFilterFrm::ColumnFor(const TCriterionDecl& ARow, const QString& AOperator) const
{
    const QString name = CriterionNames(ARow.Name).Key;
    // a document without a date of receipt is compared by its own date
    if ((name == QLatin1String("DatePost") || name == QLatin1String("DatePost1")) && AOperator.size() <= 4)
        return QStringLiteral("IsNull($M.DatePost,$M.Dat)");
    return TCriteriaFilterFrm::ColumnFor(ARow, AOperator);
}

// BuildFilterProc asks this before it builds a row. The two sum rows are left out in the builder
// mode whatever their editors hold, since their columns refer to np, which the caller's subquery
// lacks.
bool TUppJournalFilterFrm::RowTakesPart(const TCriterionDecl& ARow) const
{
    const QString name = CriterionNames(ARow.Name).Key;
    return !(ForBuilder && (name == QLatin1String("OSumma") || name == QLatin1String("PSumma")));
}

// The label is read again on each showing, as the register may have changed since the last one. A
// failed or empty reading ends in the plain "КБК", so the row keeps a caption either way.
void TUppJournalFilterFrm::showEvent(QShowEvent* AEvent)
{
    if (services::HasServices()) {
        try {
            // Register 240 asks for the label with 0 in place of its own ID; the others pass
            // theirs.
            KBKLabel = services::GetKBKLabel(UNPReestr == 240 ? 0 : UNPReestr);
        } catch (const std::exception&) {
            KBKLabel.clear();
        }
    }
    if (KBKLabel.isEmpty())
        KBKLabel = QStringLiteral("КБК");
    if (QLabel* kbk = RowLabel(QStringLiteral("KBK"))) {
        kbk->setObjectName(QStringLiteral("cxLabel1"));
        kbk->setText(KBKLabel);
    }
    TCriteriaFilterFrm::showEvent(AEvent);
}

// Puts the label shown on the form into the filter's phrase as well, so both name the field alike.
// Before the first showing KBKLabel may still be empty, and then the declared caption is used.
QString TUppJournalFilterFrm::PhraseCaption(const TCriterionDecl& ARow) const
{
    if (CriterionNames(ARow.Name).Key == QLatin1String("KBK") && !KBKLabel.isEmpty())
        return KBKLabel;
    return TCriteriaFilterFrm::PhraseCaption(ARow);
}

// The registration names this class's own Init and not the base one, because UNPReestr is set
// there.
ORMEL_REGISTER_WINDOW(TUppJournalFilterFrm, &TUppJournalFilterFrm::Init);

} // namespace ormel::client::filters
