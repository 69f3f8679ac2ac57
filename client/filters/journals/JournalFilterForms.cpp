// The payment block's journal filter windows (see JournalFilterForms.h).
#include "client/filters/journals/JournalFilterForms.h"

#include "client/forms/WindowRegistration.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/openers/SprOpeners.h"
#include "ui/OrmelEditors.h"

#include <QComboBox>

namespace ormel::client::filters {

namespace {

using K = TEditKind;
// Builds the payment journals' filter windows from declarations: each row pairs an operator and an
// editor with an SQL expression, and JournalFilterDecl adds the parts the journals share. A
// window's constructor passes its declaration to TCriteriaFilterFrm and then, where needed,
// attaches pick buttons or hides controls. Conditions that do not fit a row are added by the
// overrides called while the filter is built, and defaults by SetClearDefaults. All of these find
// a row by its short name, so a renamed row must be renamed there too.
const QString CRLF = QStringLiteral("\r\n");

// Decodes a narrow literal as UTF-8, so the Cyrillic literals passed here must be compiled as
// UTF-8. List entries and the answers they are compared with both go through it, which keeps them
// equal.
QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

// The yes/no list of a mark the window turns into a condition of its own (no column of its row).
TCriterionDecl YesNoRow(const char* AName, const char* ALabel)
{
    // The name starts with a slash because the row has no operator control. The empty first entry
    // means "no condition", and the empty SQL expression leaves the test to the window's own build
    // method, which reads the answer through ComboText.
    return {AName, ALabel, TOps::Fixed, K::Combo, "", "", "", nullptr, 0, "", {QString(), U("Да"), U("Нет")}};
}

// Returns an empty text both for the blank entry and when the editor is absent or is not a combo
// box, since the cast then gives null. A mistyped name therefore switches the condition off
// without any error.
QString ComboText(const TCriteriaFilterFrm& AForm, const char* AName)
{
    const auto* c = dynamic_cast<const QComboBox*>(AForm.Editor(QString::fromLatin1(AName)));
    return c ? c->currentText() : QString();
}

// Dat and OnDat each have a second row on the same column, so that both ends of a span can be
// given, for example from 1 March in one and to 31 March in the other. OSumma is a computed
// difference: an order of 1000.00 with 400.00 distributed compares as 600.00. It and PSumma write
// the alias m directly instead of $M, so they depend on the name query 25 gives its main table.
TFilterDecl KrppDecl()
{
    TFilterDecl d = JournalFilterDecl("Параметры фильтрации", 25,
        {{"krSpSubjZEdit/krSpSubjDBLEdit", "Оператор", TOps::NumbersP, K::CheckList, "$M.krSpSubj_ID", "Оператор", "",
             "krSpSubjCDS"},
            {"NPTypeZEdit/NPTypeEdit", "Операция", TOps::NumbersP, K::CheckList, "$M.krSpNPType_ID", "Операция", "",
                "krSpNPTypeCDS"},
            {"PlatNumZEdit/PlatNumEdit", "Номер ПП", TOps::Text, K::Line, "$M.PlatNum", "Номер ПП"},
            {"DatZEdit/DatDateEdit", "Дата ПП", TOps::Numbers, K::Date, "$M.Dat", "Дата ПП"},
            {"OnDatZEdit/OnDatDateEdit", "Оплата на дату", TOps::Numbers, K::Date, "$M.OnDat", "Оплата на дату"},
            {"SummaZEdit/SummaEdit", "СУММА  ПП", TOps::Numbers, K::Number, "$M.Summa", "Сумма ПП", "", nullptr, 2},
            {"DatZEdit1/DatDateEdit1", "Дата ПП", TOps::Numbers, K::Date, "$M.Dat", "Дата ПП"},
            {"OnDatZEdit1/OnDatDateEdit1", "Оплата на дату", TOps::Numbers, K::Date, "$M.OnDat", "Оплата на дату"},
            {"PSummaZEdit/PSummaEdit", "СУММА \"разнесено\"", TOps::Numbers, K::Number, "M.pSumma", "Сумма распределено", "",
                nullptr, 2},
            {"OSummaZEdit/OSummaEdit", "К распределению", TOps::Numbers, K::Number, "m.Summa-m.pSumma", "Сумма к распределению",
                "", nullptr, 2},
            {"PrimZEdit/PrimEdit", "Примечание", TOps::Text, K::Line, "$M.Prim", "Примечание"}},
        "Очистить (фильтр на ПП к \"разнесению\")", "Очистить полностью (показать все ПП)");
    // Set on the returned declaration because JournalFilterDecl has no parameter for it. The
    // default in question is the one SetClearDefaults puts on OSumma.
    d.ClearDefaultsAlways = true; // the sum default holds under the user's preset too
    return d;
}

// Rows on UIN_log, np, a, s, st and k rely on the joins of query 20, so an alias renamed there
// must be renamed here. IsNull in OSumma lets an accrual with nothing matched count in full:
// 500.00 with no k.Summa gives 500.00 and not Null, which would fail every comparison. AmountToPay
// is scaled so that the user types ordinary money: a stored 12300 compares as 123.00. The
// IsRevoked row at the end gets its SQL from BuildAfterSubqueries.
TFilterDecl UINDecl()
{
    return JournalFilterDecl("Параметры фильтрации", 20,
        {{"UINZEdit/UINEdit", "УИН", TOps::Text, K::Line, "$M.UIN", "УИН"},
            {"ExportSumZEdit/ExportSumEdit", "Сумма начисления", TOps::Numbers, K::Number, "UIN_log.ExportSum",
                "Сумма начисления", "", nullptr, 2},
            {"OSummaZEdit/OSummaEdit", "Сумма к квитированию", TOps::Numbers, K::Number,
                "(IsNull(UIN_log.ExportSum,0) - IsNull(k.Summa,0))", "Сумма к квитированию", "", nullptr, 2},
            {"DatZEdit1/DatEdit1", "Дата начисления", TOps::Numbers, K::Date, "np.Dat", "Дата начисления"},
            {"DatZEdit2/DatEdit2", "Дата начисления", TOps::Numbers, K::Date, "np.Dat", "Дата начисления"},
            {"UnpTypeZEdit/UnpTypeEdit", "Тип начисления", TOps::RefsA, K::CheckList, "$M.ForNach_ID", "Тип начисления", "",
                "SpUNPTypeCDS", 0, "", {}, false, "SpMainNPType_ID=1,5"},
            {"KBKZEdit/KBKDBEdit", "КБК", TOps::Refs, K::CheckList, "np.SpKBK_ID", "КБК", "", "SpKBKCDS"},
            {"PeriodZEdit/PeriodEdit", "Налоговый период", TOps::Numbers, K::CheckList, "$M.SpPeriod_ID", "Период начисления", "",
                "SpPeriodCDS"},
            {"GodZEdit/GodEdit", "год", TOps::Numbers, K::Number, "$M.GOD", "Год"},
            {"ArendaKodZEdit/ArendaKodEdit", "Договор: код", TOps::Numbers, K::Number, "$M.Arenda_ID", "Код договора"},
            {"ArendaNumZEdit/ArendaNumEdit", "номер", TOps::TextA, K::Line, "a.DogNum", "Номер договора"},
            {"SubjKodZEdit/SubjKodEdit", "Субъект: код", TOps::Numbers, K::Number, "$M.Subj_ID", "Код субъекта"},
            {"SubjNameZEdit/SubjNameEdit", "наименование", TOps::TextA, K::Line, "s.FullName", "Наименование субъекта"},
            {"ExportDatZEdit/ExportDatEdit", "Дата отправки в ГИС ГМП", TOps::Numbers, K::Date, "UIN_log.ExportDat",
                "Дата последней отправки"},
            {"ExportDatZEdit2/ExportDatEdit2", "Дата отправки в ГИС ГМП", TOps::Numbers, K::Date, "UIN_log.ExportDat",
                "Дата последней отправки"},
            {"LoadDatZEdit/LoadDatEdit", "Дата взаимодейст. с ГИС ГМП", TOps::Numbers, K::Date, "UIN_log.LoadDat",
                "Дата последней выгрузки"},
            {"LoadDatZEdit2/LoadDatEdit2", "Дата взаимодейст. с ГИС ГМП", TOps::Numbers, K::Date, "UIN_log.LoadDat",
                "Дата последней выгрузки"},
            {"StatusZEdit/StatusEdit", "Статус изменения", TOps::Refs, K::CheckList, "UIN_log.UINSPStatus_ID", "Статус изменения",
                "", "UINSpStatusCDS"},
            {"Type_messageZEdit/Type_messageEdit", "Тип сообщения", TOps::TextA, K::Line, "UIN_log.Type_message",
                "Тип сообщения"},
            {"StateZEdit/StateEdit", "Состояние сообщения", TOps::Refs, K::CheckList, "UIN_log.UINSPState_ID",
                "Состояние сообщения", "", "UINSpStateCDS"},
            {"MainStateZEdit/MainStateEdit", "Группа состояния", TOps::Refs, K::CheckList, "st.UINSpMainState_ID",
                "Описание состояния", "", "UINSpMainStateCDS"},
            {"KvitirZEdit/KvitirEdit", "Статус квитирования", TOps::Refs, K::CheckList, "UIN_log.UINSPKvitir_ID",
                "Статус квитирования", "", "UINSpKvitirCDS"},
            {"UserNameZEdit/UserNameEdit", "Пользователь", TOps::Refs, K::CheckList, "UIN_log.User_ID", "Пользователь", "",
                "rUsersCDS"},
            {"Text_errorZEdit/Text_errorEdit", "Статус", TOps::TextA, K::Line, "UIN_log.Text_Error", "Текст ошибки при загрузке"},
            {"DateRevokedZEdit/DateRevokedEdit", "Дата аннулирования", TOps::Numbers, K::Date, "UIN_log.DateRevoked",
                "Дата аннулирования"},
            // the remainder is kept in hundredths
            {"AmountToPayZEdit/AmountToPayEdit", "УИН остаток неопл. суммы", TOps::Numbers, K::Number,
                "cast(UIN_log.AmountToPay / 100 as numeric(19,2))", "УИН остаток неопл. суммы", "", nullptr, 2},
            YesNoRow("/IsRevokedEdit", "УИН аннулирован")},
        "Очистить (фильтр на не успешно отправленные)");
}

// KBK is compared here as text in the payment itself, while UINDecl compares a classifier ID; the
// pick button must therefore supply the code's text. OSumma treats a missing amount or matched sum
// as 0. The IsKvitir row gets its SQL from BuildOwnConditions.
TFilterDecl UIPDecl()
{
    return JournalFilterDecl("Параметры фильтрации поступлений ГИС ГМП", 21,
        {{"UIPZEdit/UIPEdit", "УИП", TOps::Text, K::Line, "$M.UIP", "УИП"},
            {"UINZEdit/UINEdit", "УИН", TOps::Text, K::Line, "$M.UIN", "УИН"},
            {"NarrativeZEdit/NarrativeEdit", "Назначение платежа", TOps::TextA, K::Line, "$M.Narrative", "Назначение платежа"},
            {"AmountZEdit/AmountEdit", "Сумма платежа", TOps::Numbers, K::Number, "$M.Amount", "Сумма платежа", "", nullptr, 2},
            {"OSummaZEdit/OSummaEdit", "Сумма к квитированию", TOps::Numbers, K::Number,
                "(IsNull(m.Amount,0) - IsNull(k.Summa,0))", "Сумма к квитированию", "", nullptr, 2},
            {"BankZEdit/BankEdit", "Наименование банка", TOps::TextA, K::Line, "$M.Bank", "Наименование банка"},
            {"BIKZEdit/BIKEdit", "БИК", TOps::TextA, K::Line, "$M.BIK", "БИК"},
            {"AccDocNoZEdit/AccDocNoEdit", "Номер платежного документа", TOps::TextA, K::Line, "$M.AccDocNo",
                "Номер платежного документа"},
            {"AccDocDateZEdit1/AccDocDateEdit1", "Дата платежного документа", TOps::Numbers, K::Date, "$M.AccDocDate",
                "Дата платежного документа"},
            {"AccDocDateZEdit2/AccDocDateEdit2", "Дата платежного документа", TOps::Numbers, K::Date, "$M.AccDocDate",
                "Дата платежного документа"},
            {"PayerIdentifierZEdit/PayerIdentifierEdit", "Идентификатор плательщика", TOps::TextA, K::Line, "$M.PayerIdentifier",
                "Идентификатор плательщика"},
            {"PayerNameZEdit/PayerNameEdit", "Наименование плательщика", TOps::TextA, K::Line, "$M.PayerName",
                "Наименование плательщика"},
            // a code not in the classifier still filters by what was typed
            {"KBKZEdit/KBKEdit", "КБК", TOps::TextA, K::Line, "$M.KBK", "КБК"},
            {"OKTMOZEdit/OKTMOEdit", "OKTMO", TOps::TextA, K::Line, "$M.OKTMO", "ОКТМО"},
            YesNoRow("/IsKvitirEdit", "Платеж сквитирован")},
        "Очистить");
}

// The contract's code is tested directly on the operation, but its number is stored with the
// contract, so the ArendaNum row names the group "dog" and is tested through the subquery of that
// name.
TFilterDecl UPlatOperDecl()
{
    TFilterDecl d = JournalFilterDecl("Параметры фильтрации", 22,
        {{"DatOperZEdit/DatOperEdit", "Дата операции", TOps::Numbers, K::Date, "$M.DatOper", "Дата операции"},
            {"DatOperZEdit1/DatOperEdit1", "Дата операции", TOps::Numbers, K::Date, "$M.DatOper", "Дата операции"},
            {"DatZEdit/DatEdit", "Операция на дату", TOps::Numbers, K::Date, "$M.Dat", "Операция на дату"},
            {"UserNameZEdit/UserNameEdit", "Пользователь", TOps::Refs, K::CheckList, "$M.User_ID", "Пользователь", "",
                "rUsersCDS"},
            {"PlatOperTypeZEdit/PlatOperTypeEdit", "Тип операции", TOps::RefsA, K::CheckList, "$M.SpPlatOperType_ID",
                "Тип операции", "", "SpPlatOperTypeCDS"},
            {"UNPStateZEdit/UNPStateEdit", "Состояние", TOps::Refs, K::CheckList, "$M.SpUNPState_ID", "Состояние", "",
                "SpUNPStateCDS"},
            {"ArendaKodZEdit/ArendaKodEdit", "Договор:  код", TOps::Numbers, K::Number, "$M.Arenda_ID", "Код договора"},
            // looked up among the contracts: its own Exists, joined to the rest by one And
            {"ArendaNumZEdit/ArendaNumEdit", "номер", TOps::TextA, K::Line, "AllArendaView.DogNum", "Номер договора", "dog"},
            {"SubjKodZEdit/SubjKodEdit", "Субъект:  код", TOps::Numbers, K::Number, "$M.Subj_ID", "Код субъекта"},
            {"SubjNameZEdit/SubjNameEdit", "наименование", TOps::TextA, K::Line, "U.Name", "Наименование субъекта"},
            {"PeriodZEdit/PeriodEdit", "Период с...", TOps::Numbers, K::CheckList, "$M.SpPeriod_ID", "Период с...", "",
                "SpPeriodCDS"},
            {"GodZEdit/GodEdit", "год", TOps::Numbers, K::Number, "$M.God", "Год с..."},
            {"EndPeriodZEdit/EndPeriodEdit", "Период по...", TOps::Numbers, K::CheckList, "$M.EndPeriod_ID", "Период по...", "",
                "SpPeriodCDS"},
            {"EndGodZEdit/EndGodEdit", "год", TOps::Numbers, K::Number, "$M.EndGod", "Год по..."},
            {"FileNameZEdit/FileNameEdit", "Имя файла", TOps::TextA, K::Line, "$M.FileName", "Имя файла"},
            {"KBKZEdit/KBKEdit", "КБК", TOps::Refs, K::CheckList, "$M.SpKBK_ID", "КБК", "", "SpKBKCDS"},
            {"UNPThremeZEdit/UNPThremeEdit", "Схема начисления", TOps::Refs, K::CheckList, "$M.SpUnpThreme_ID",
                "Схема начисления", "", "SpUNPThremeCDS"},
            {"PrimZEdit/PrimEdit", "Примечание", TOps::Text, K::Line, "$M.Prim", "Примечание"}},
        "Очистить (фильтр на не успешно отправленные)");
    // The key must equal the group named in the ArendaNum row. The other values link
    // AllArendaView.ID to the operation's Arenda_ID; an operation without a contract has Null
    // there, which equals no ID, so the lookup finds nothing for it.
    d.Subqueries = {{"dog", "AllArendaView", "ID", "$M.Arenda_ID"}};
    return d;
}

// EndPeriod and EndGod are declared as in UPlatOperDecl, but TkrPlatOperFilterFrm hides the
// operator of the first and the whole of the second. Their short names are used there and must
// stay in step.
TFilterDecl KrPlatOperDecl()
{
    return JournalFilterDecl("Параметры фильтрации", 23,
        {{"DatOperZEdit/DatOperEdit", "Дата операции", TOps::Numbers, K::Date, "$M.DatOper", "Дата операции"},
            {"DatOperZEdit1/DatOperEdit1", "Дата операции", TOps::Numbers, K::Date, "$M.DatOper", "Дата операции"},
            {"DatZEdit/DatEdit", "Операция на дату", TOps::Numbers, K::Date, "$M.Dat", "Операция на дату"},
            // the operator row filters here as in the fixing window: a row offered must not be a silent no-op
            {"krSpSubjZEdit/krSpSubjDBLEdit", "Оператор", TOps::Refs, K::CheckList, "$M.krSpSubj_ID", "Оператор", "",
                "krSpSubjCDS"},
            {"UserNameZEdit/UserNameEdit", "Пользователь", TOps::Refs, K::CheckList, "$M.User_ID", "Пользователь", "",
                "rUsersCDS"},
            {"PlatOperTypeZEdit/PlatOperTypeEdit", "Тип операции", TOps::RefsA, K::CheckList, "$M.SpPlatOperType_ID",
                "Тип операции", "", "SpPlatOperTypeCDS"},
            {"PeriodZEdit/PeriodEdit", "Период с...", TOps::Numbers, K::CheckList, "$M.SpPeriod_ID", "Период с...", "",
                "SpPeriodCDS"},
            {"GodZEdit/GodEdit", "год", TOps::Numbers, K::Number, "$M.God", "Год с..."},
            {"EndPeriodZEdit/EndPeriodEdit", "Период по...", TOps::Numbers, K::CheckList, "$M.EndPeriod_ID", "Период по...", "",
                "SpPeriodCDS"},
            {"EndGodZEdit/EndGodEdit", "год", TOps::Numbers, K::Number, "$M.EndGod", "Год по..."},
            {"PrimZEdit/PrimEdit", "Примечание", TOps::Text, K::Line, "$M.Prim", "Примечание"}},
        "Очистить (фильтр на не успешно отправленные)");
}

// The last value of the two period rows replaces a missing date. To find operations in force on 15
// May 2024, ask for a start not later and an end not earlier than that day: an operation with no
// end counts as ending on 1 January 2079 and passes, where a bare Null would fail the comparison.
TFilterDecl KrFixOperDecl()
{
    return JournalFilterDecl("Параметры фильтрации", 24,
        {{"DatOperZEdit/DatOperEdit", "Дата операции", TOps::Numbers, K::Date, "$M.DatOper", "Дата операции"},
            {"DatOperZEdit1/DatOperEdit1", "Дата операции", TOps::Numbers, K::Date, "$M.DatOper", "Дата операции"},
            // an operation without its period's ends counts as open on that side
            {"BegDatZEdit/BegDatEdit", "Период с", TOps::Numbers, K::Date, "$M.BegDat", "Период с", "", nullptr, 0, "19000101"},
            {"EndDatZEdit/EndDatEdit", "Период по", TOps::Numbers, K::Date, "$M.EndDat", "Период по", "", nullptr, 0, "20790101"},
            {"krSpSubjZEdit/krSpSubjDBLEdit", "Оператор", TOps::Refs, K::CheckList, "$M.krSpSubj_ID", "Оператор", "",
                "krSpSubjCDS"},
            {"UserNameZEdit/UserNameEdit", "Пользователь", TOps::Refs, K::CheckList, "$M.User_ID", "Пользователь", "",
                "rUsersCDS"},
            {"PrimZEdit/PrimEdit", "Примечание", TOps::Text, K::Line, "$M.Prim", "Примечание"}},
        "Очистить (фильтр на не успешно отправленные)");
}

} // namespace

// ARows is taken by value, so the code row can be added and the list moved on without touching the
// caller's data. Callers must not declare a Kod row themselves, or the window would hold two.
// Settings without a parameter, such as Subqueries, are assigned to the result afterwards.
TFilterDecl JournalFilterDecl(const char* ATitle, int AQueryKind, std::vector<TCriterionDecl> ARows, const char* AClearCaption,
    const char* AFullClearCaption)
{
    // Must come before the return statement, which moves ARows away.
    ARows.insert(ARows.begin(), {"KodZEdit/KodEdit", "Код записи", TOps::Codes, K::Codes, "$M.ID", "Код записи"});
    return {.Title = ATitle,
        .QueryKind = AQueryKind,
        .Tabs = {{"MainTab", "Основные данные", std::move(ARows)}},
        .ClearCaption = AClearCaption,
        .FullClearCaption = AFullClearCaption,
        .WithNegation = false};
}

namespace {

// The budget codes' classifier with their history, in choose mode: the chosen code's ID, 0 when none was chosen.
int ChooseKBK(QWidget* AOwner)
{
    services::TClientServices& svc = services::Services();
    // The choice is reported through a shared object. Clearing the flag before the classifier
    // opens keeps an answer left by an earlier choice from being taken for a new one.
    services::SprChoice().Choose = false;
    const services::TSprColumn3 kbk {QStringLiteral("KBK"), QStringLiteral("C"), U("КБК"), U("КБК")};
    if (!services::ShowSprKC3(&svc.RefBook(QStringLiteral("SpKBKCDS")), &svc.RefBook(QStringLiteral("_SpKBKHistCDS")),
            QStringLiteral("SpKBK"), U("Классификатор КБК/аналитических уровней учета платежей и начислений"), kbk, 0, true,
            AOwner, nullptr)
        || !services::SprChoice().Choose)
        return 0;
    // Read only after the call has succeeded and the flag has been set again, so an ID left from
    // before is not returned. The callers treat 0 as "leave the criterion as it is".
    return services::SprChoice().ID;
}

} // namespace

TkrppJournalFilterFrm::TkrppJournalFilterFrm(QWidget* AParent)
    : TCriteriaFilterFrm(KrppDecl(), AParent)
{
    setObjectName(QStringLiteral("krppJournalFilterFrm"));
    AddChooseButton(QStringLiteral("krSpSubj"), "actkrSpSubj", U("Выбрать из справочника"), [this] {
        ChooseFromBook(
            QStringLiteral("krSpSubj"), QStringLiteral("krSpSubj"), U("Классификатор операторов взносов на капитальный ремонт"));
    });
    // The row and the reference book have different names here: the choice goes to the row NPType
    // but is made from the book krSpNPType. For the operator above, both are krSpSubj.
    AddChooseButton(QStringLiteral("NPType"), "actNPType", U("Выбрать из справочника"), [this] {
        ChooseFromBook(QStringLiteral("NPType"), QStringLiteral("krSpNPType"), U("Классификатор видов платежных операций"));
    });
}

bool TkrppJournalFilterFrm::Init(int RM)
{
    // Adds nothing to the base; it exists so that the registration at the end can take the address
    // of an Init belonging to this class. The other windows here do the same.
    return TCriteriaFilterFrm::Init(RM);
}

void TkrppJournalFilterFrm::SetClearDefaults()
{
    // only the orders with money left to distribute
    SetOp(QStringLiteral("OSumma"), QStringLiteral("<>"));
    SetNumber(QStringLiteral("OSumma"), 0);
}

TUINJournalFilterFrm::TUINJournalFilterFrm(QWidget* AParent)
    : TCriteriaFilterFrm(UINDecl(), AParent)
{
    setObjectName(QStringLiteral("UINJournalFilterFrm"));
    AddChooseButton(QStringLiteral("KBK"), "actSpKBK", U("Выбрать из справочника"), [this] {
        // The KBK row compares IDs, so the chosen ID is ticked in its list as it is. A cancelled
        // choice returns 0 and skips the call, which leaves earlier ticks alone.
        if (const int id = ChooseKBK(this))
            CheckIDs(QStringLiteral("KBK"), {id});
    });
}

bool TUINJournalFilterFrm::Init(int RM)
{
    return TCriteriaFilterFrm::Init(RM);
}

// Adds the revoked mark straight to AState.Where, so the pieces carry no trailing "and", unlike
// those other windows add to AState.Main. IsNull makes an unset mark count as N: without it, Null
// <> 'Y' would be unknown and the "Нет" answer would lose those records. A blank answer adds
// nothing. The bracketed remark names the condition inside the SQL and must be closed within the
// same piece.
void TUINJournalFilterFrm::BuildAfterSubqueries(TBuildState& AState)
{
    const QString v = ComboText(*this, "IsRevoked");
    if (v == U("Да"))
        AppendDirect(AState.Where, QStringLiteral("IsNull(UIN_log.IsRevoked,'N') = 'Y' /*") + U("УИН аннулирован (Да)*/"));
    else if (v == U("Нет"))
        AppendDirect(AState.Where, QStringLiteral("IsNull(UIN_log.IsRevoked,'N') <> 'Y' /*") + U("УИН аннулирован (Нет)*/"));
}

TUIPJournalFilterFrm::TUIPJournalFilterFrm(QWidget* AParent)
    : TCriteriaFilterFrm(UIPDecl(), AParent)
{
    setObjectName(QStringLiteral("UIPJournalFilterFrm"));
    // Two steps are needed because the classifier returns an ID while this row compares text. The
    // ID is looked up in the same book, SpKBKCDS, and its KBK field is written into the editor,
    // where the user can still change it.
    AddChooseButton(QStringLiteral("KBK"), "actSpKBK", U("Выбрать из справочника"), [this] {
        if (const int id = ChooseKBK(this))
            SetText(QStringLiteral("KBK"),
                services::GetSprFieldValue(
                    &services::Services().RefBook(QStringLiteral("SpKBKCDS")), Variant(int32_t(id)), QStringLiteral("KBK"))
                    .AsString());
    });
}

bool TUIPJournalFilterFrm::Init(int RM)
{
    return TCriteriaFilterFrm::Init(RM);
}

// Tells matched payments by what remains of the amount. With 100.00 paid, 100.00 matched leaves 0
// and answers to "Да", while 40.00 matched leaves 60.00 and answers to "Нет". Coalesce counts a
// payment with nothing matched as wholly open. A matched sum above the amount leaves a negative
// rest and fits neither answer.
void TUIPJournalFilterFrm::BuildOwnConditions(TBuildState& AState)
{
    const QString v = ComboText(*this, "IsKvitir");
    QString cond;
    if (v == U("Да"))
        cond = QStringLiteral("((Coalesce(m.Amount,0) - Coalesce(k.Summa,0)) = 0)") + U(" /*Платеж сквитирован*/");
    else if (v == U("Нет"))
        cond = QStringLiteral("((Coalesce(m.Amount,0) - Coalesce(k.Summa,0)) > 0)") + U(" /*Платеж не сквитирован*/");
    // A blank answer leaves cond empty, and adding it anyway would put a bare "and" into the SQL.
    // The remark inside cond has to be a closed block comment, because this "and" follows on the
    // same line.
    if (!cond.isEmpty())
        AState.Main += CRLF + cond + QStringLiteral(" and ");
}

TUPlatOperFilterFrm::TUPlatOperFilterFrm(QWidget* AParent)
    : TCriteriaFilterFrm(UPlatOperDecl(), AParent)
{
    // Nothing further is attached: the lookup by contract number is already described in
    // UPlatOperDecl.
    setObjectName(QStringLiteral("UPlatOperFilterFrm"));
}

bool TUPlatOperFilterFrm::Init(int RM)
{
    return TCriteriaFilterFrm::Init(RM);
}

TkrPlatOperFilterFrm::TkrPlatOperFilterFrm(QWidget* AParent)
    : TCriteriaFilterFrm(KrPlatOperDecl(), AParent)
{
    setObjectName(QStringLiteral("krPlatOperFilterFrm"));
    // the end period is chosen by its list alone, always with "=", and has no year
    if (QWidget* op = Op(QStringLiteral("EndPeriod")))
        op->setVisible(false);
    // Hides the complete row, whereas the step above hides only the operator and leaves the list
    // of periods usable.
    SetRowVisible(QStringLiteral("EndGod"), false);
}

bool TkrPlatOperFilterFrm::Init(int RM)
{
    return TCriteriaFilterFrm::Init(RM);
}

// The user cannot reach the hidden operator, so "=" has to be set in code; without an operator, a
// ticked end period would have no comparison to go with it.
void TkrPlatOperFilterFrm::SetClearDefaults()
{
    SetOp(QStringLiteral("EndPeriod"), QStringLiteral("="));
}

TkrFixOperFilterFrm::TkrFixOperFilterFrm(QWidget* AParent)
    : TCriteriaFilterFrm(KrFixOperDecl(), AParent)
{
    // The treatment of missing period ends lies wholly in KrFixOperDecl, so this window needs no
    // condition of its own.
    setObjectName(QStringLiteral("krFixOperFilterFrm"));
}

bool TkrFixOperFilterFrm::Init(int RM)
{
    return TCriteriaFilterFrm::Init(RM);
}

// Each window needs its own entry, made of the class and its own Init; a class added above without
// one is not registered by name.
ORMEL_REGISTER_WINDOW(TkrppJournalFilterFrm, &TkrppJournalFilterFrm::Init);
ORMEL_REGISTER_WINDOW(TUINJournalFilterFrm, &TUINJournalFilterFrm::Init);
ORMEL_REGISTER_WINDOW(TUIPJournalFilterFrm, &TUIPJournalFilterFrm::Init);
ORMEL_REGISTER_WINDOW(TUPlatOperFilterFrm, &TUPlatOperFilterFrm::Init);
ORMEL_REGISTER_WINDOW(TkrPlatOperFilterFrm, &TkrPlatOperFilterFrm::Init);
ORMEL_REGISTER_WINDOW(TkrFixOperFilterFrm, &TkrFixOperFilterFrm::Init);

} // namespace ormel::client::filters
