/*
 * Shows and edits the accrual, payment and balance operations of one contract or one subject, and
 * starts the runs and journal dialogs that add to them. Init takes the card's datasets, settles
 * the rights, starts the totals thread and reopens the rows when subject, contract, register or
 * the show-all flag differs from the Tek values kept at the last opening. CanEdit then derives the
 * state of editors, buttons and menu from the current row and is called again after rows change.
 * UNPRefreshItogThread reads ten totals on pooled server connections and hands them to ItogDone on
 * the form's thread.
 */
#include "client/payments/UNachPlatForm.h"
#include "client/payments/UNachPlatJournal.h"

#include "client/payments/ArParamsForm.h"
#include "client/payments/CreditPlatForms.h"

#include "client/datamodule/LeaseWindows.h"
#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/Constants.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/exports/Exports.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/money/PaymentJournalOps.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/money/PaymentRuns.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ItogColumns.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DBMemoForm.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <thread>

namespace ormel::client::payments {

ORMEL_REGISTER_DETAIL_FORM(T_UNachPlatFrm);

namespace {

using namespace forms;

using namespace nachplat;

// Only button 1 counts as consent; any other answer of the dialog is a refusal.
bool Ask(const QString& AText, int AIcon = ui::miConfirmation)
{
    return ui::MessageDlgButtons(AText, AIcon, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1, QStringLiteral("Подтверждение"))
        == 1;
}

// The operation type's row of the reference book, or null.
db::TDataSet* TypeRow(int ATypeID)
{
    // The reference book is shared and Locate moves its cursor. The returned pointer therefore
    // describes the wanted type only until the next TypeRow call for another type; read what is
    // needed at once and do not keep it.
    db::TDataSet* types = &services::Services().RefBook(QStringLiteral("SpUNPTypeCDS"));
    services::OpenDataSetIfClosed(types);
    // Type 0 means that no type is chosen and is not searched for. A book that did not open and an
    // unknown number give null as well, which TypeInt turns into 0 and TypeText into an empty
    // string.
    if (ATypeID == 0 || !types->Active() || !types->Locate(QStringLiteral("ID"), Variant(int32_t(ATypeID))))
        return nullptr;
    return types;
}

// An unknown type reads as 0, and callers rely on that: a main kind of 0 makes CanEdit show both
// the payment and the period panel, as for a new row whose type is not chosen yet.
int TypeInt(int ATypeID, const char* AField)
{
    db::TDataSet* t = TypeRow(ATypeID);
    return t ? Int(t, AField) : 0;
}

// The empty text of an unknown type is read as "N" by UNPTypeChangeError when it compares the
// penalty flags.
QString TypeText(int ATypeID, const char* AField)
{
    db::TDataSet* t = TypeRow(ATypeID);
    return t ? forms::TextOf(t, AField) : QString();
}

// Maps the page aliases of subject cards to the register of operations they show. The map is built
// on the first call and then reused.
const std::map<QString, int>& Aliases()
{
    static const std::map<QString, int> m = {{QStringLiteral("UrFizNGNachPlat"), 200}, {QStringLiteral("UrFizGNachPlat"), 201},
        {QStringLiteral("UrFizPrivatNachPlat"), 202}, {QStringLiteral("UrFizRecNachPlat"), 205},
        {QStringLiteral("UrFizLNachPlat"), 210}, {QStringLiteral("UrFizLPrivatNachPlat"), 211},
        {QStringLiteral("UrFizLMNachPlat"), 212}, {QStringLiteral("UrFizONachPlat"), 214},
        {QStringLiteral("UrFizPermNachPlat"), 229}, {QStringLiteral("UrFizServitudeNachPlat"), 233},
        {QStringLiteral("UrFizMServitudeNachPlat"), 234}, {QStringLiteral("UrFizLMPrivatNachPlat"), 239},
        {QStringLiteral("UrFizRazmNONachPlat"), 246}};
    return m;
}

// The lease card's page embeds the form under this alias.
const QString kLeaseAlias = QStringLiteral("UNachPlat");

} // namespace

// A result of 0 does double duty: the alias is not in the map, and throughout the form it means
// that the page stands on a lease card. An empty DetailAlias, as when the longer Init is called
// directly, counts as a lease card too.
int UNachPlatAliasReestr(const QString& AAlias)
{
    const auto it = Aliases().find(AAlias);
    return it == Aliases().end() ? 0 : it->second;
}

// Takes the actual accruals off the benefit and returns what is left, at least zero. With a
// benefit of 1000 and rows (state 2, kind 1, 300), (state 1, kind 1, 500), (state 2, kind 5, 200)
// and (state 2, kind 2, 400), just the 300 and the 200 count and 500 is returned.
Currency BenefitRemainder(Currency ABenefit, const std::vector<TBenefitRow>& ARows)
{
    Currency rest = ABenefit;
    for (const TBenefitRow& r : ARows) {
        // The walk ends as soon as the remainder is below zero, so a later row with a negative sum
        // cannot bring it back up. A benefit of 100 against an accrual of 300 gives -200 and is
        // returned as zero.
        if (rest < Currency())
            break;
        // State 2 is the actual state; kinds 1 and 5 are the two accrual kinds that
        // UNPTypeChangeError also groups together.
        if (r.State == 2 && (r.MainKind == 1 || r.MainKind == 5))
            rest = rest - r.Summa;
    }
    return rest > Currency() ? rest : Currency();
}

// The font follows the kind and type, the background and strike-out the state. A row of another
// register than the form's is the exception: it takes one fixed background whatever its state.
// Passing 0 as the form's register turns that comparison off.
TNachPlatRowLook UNachPlatRowLook(int AMainKind, int AType, int AState, int ARowReestr, int AFormReestr)
{
    TNachPlatRowLook l;
    l.Font = KindFont(AMainKind, AType);
    if (AFormReestr != 0 && ARowReestr != AFormReestr) {
        l.Background = QColor(255, 213, 213);
        // A foreign row keeps the strike-out of state 3 although it loses the state's colour. In a
        // form of register 200, a row of register 201 in state 3 is pink and struck out, and in
        // state 2 it is pink alone.
        l.StrikeOut = AState == 3;
    } else {
        StateLook(AState, l.Background, l.StrikeOut);
    }
    // Set after either branch, since italics depend on the type and not on the state or the
    // register.
    l.Italic = AType == 211 || AType == 212 || AType == 213;
    return l;
}

// -- totals thread ------------------------------------------------------------------------------------

UNPRefreshItogThread::UNPRefreshItogThread(T_UNachPlatFrm* AForm, int AArendaID, int ASubjID, int AUNPReestr, bool AIsCredit)
    : UNPFrm(AForm)
    , Arenda_ID(AArendaID)
    , Subj_ID(ASubjID)
    , UNPReestr(AUNPReestr)
    , IsCredit(AIsCredit)
{
}

// Makes the SQL texts that run() will read. It must be called on the main thread after WithPenja
// is set and before start(): run() does nothing unless Prepared is true. A second call begins with
// empty lists.
void UNPRefreshItogThread::Prepare()
{
    // the constants and the columns' set-up may ask the server: only the main thread does
    const QString today = QStringLiteral("'%1'").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    // With the constant at "Y" the sums reach back to 1900; otherwise they start on 1 January of
    // the current year, for example '20240101' on any day of 2024.
    const bool allNach
        = services::ReadConstValue(QStringLiteral("ItogShowAllNachAP"), QStringLiteral("N"), true) == QLatin1String("Y");
    const QString yearStart = allNach ? QStringLiteral("'19000101'")
                                      : QStringLiteral("'%1'").arg(QDate::currentDate().toString(QStringLiteral("yyyy0101")));
    // Gives an empty text for a column that is not to be computed, and the loop below then leaves
    // the column out of both lists, so its total stays 0.
    auto columnSQL = [&](int n) -> QString {
        // The caption "-" marks a column that is switched off. Column 6 also needs WithPenja,
        // which RefreshItog sets from the register's AutoNachPenja field.
        const bool off = services::GetItogColumnCaption(n, IsCredit) == QLatin1String("-") || (n == 6 && !WithPenja);
        if (off)
            return {};
        const QString sql
            = services::GetItogSQL(n, QString::number(UNPReestr), QString::number(Subj_ID), QString::number(Arenda_ID),
                QStringLiteral("2"), today, yearStart, QString::number(ItogColumnLine(n, IsCredit)), IsCredit);
        return sql.trimmed().isEmpty() ? QString() : services::ItogSQLForRun(sql, true);
    };
    // the read-only totals in one statement; the penalty estimate walks the operations day by day,
    // so the others are shown before it
    Plain.clear();
    Penalty.clear();
    // The lists run in parallel: PlainSQL[i] and Together[i] belong to column Plain[i], and
    // PenaltySQL[i] to column Penalty[i]. They have to be cleared and filled together or values
    // land in the wrong totals.
    PlainSQL.clear();
    PenaltySQL.clear();
    Together.clear();
    DebtsWith.clear();
    std::vector<int> debtLines;
    // Column numbers count from 1 here and in the services' calls, while ItogSum, Itog, ItogLabel
    // and ItogEdit are indexed from 0; hence the n - 1 in many places.
    for (int n = 1; n <= 10; ++n) {
        QString sql;
        try {
            sql = columnSQL(n);
        } catch (const std::exception&) {
            // a column whose text cannot be made shows 0
        }
        if (sql.isEmpty())
            continue;
        // Columns whose text runs the penalty calculation are kept apart: run() reads them one by
        // one and not as read-only, while the rest go to the server in a single statement.
        if (services::ItogColumnRunsPenalty(n, IsCredit)) {
            Penalty.push_back(n);
            PenaltySQL.push_back(sql);
        } else {
            Plain.push_back(n);
            PlainSQL.push_back(sql);
            // Together starts as a copy of PlainSQL. Its debt columns may be replaced below, while
            // PlainSQL keeps a text that can run by itself for the fallback in run().
            Together.push_back(sql);
            if (services::ItogColumnIsDebt(n, IsCredit))
                debtLines.push_back(ItogColumnLine(n, IsCredit));
        }
    }
    // the debts of the lines in one pass over the operations instead of one pass each
    if (debtLines.size() > 1) {
        // Worth it from two debt columns on; with one or none the columns keep their own texts and
        // DebtsWith stays empty.
        const services::TItogDebts debts = services::GetItogDebtsSQL(
            QString::number(UNPReestr), QString::number(Subj_ID), QString::number(Arenda_ID), today, debtLines);
        DebtsWith = debts.With;
        // d advances just on debt columns, so the first debt column of Plain gets Columns[0], the
        // next Columns[1]. If Plain is {1, 2, 3} and 1 and 3 are debts, Together[0] and
        // Together[2] are replaced and Together[1] keeps its text.
        for (std::size_t i = 0, d = 0; i < Plain.size(); ++i)
            if (services::ItogColumnIsDebt(Plain[i], IsCredit))
                Together[i] = debts.Columns[d++];
    }
    // Set last: if something above throws, the flag is not raised here, and a thread started all
    // the same returns from run() without reading.
    Prepared = true;
}

// Reads the plain totals on one pooled connection and the penalty totals on a second one when both
// lists have entries. Partial results are posted to the form as they arrive. FinishFlag is raised
// and the final call posted just when both parts got their connection and nobody stopped the run.
void UNPRefreshItogThread::run()
{
    FinishFlag = false;
    // Starting from zero is what makes a column that is switched off, or whose reading fails, show
    // 0 instead of an old value.
    ItogSum.fill(Currency());
    if (!Prepared)
        return;
    // The guarded pointer is tested inside the queued call and not before posting, because the
    // form may be destroyed between the two moments.
    QPointer<QObject> form(UNPFrm);
    // the form shows what is computed so far after every column
    auto show = [this, form](bool AFinal) {
        // Queued, so that ItogDone touches the widgets on the form's own thread; this function is
        // called from the worker threads.
        QMetaObject::invokeMethod(
            UNPFrm,
            [form, this, AFinal] {
                if (form)
                    static_cast<T_UNachPlatFrm*>(form.data())->ItogDone(this, AFinal);
            },
            Qt::QueuedConnection);
    };
    // server readers of the session's pool: a reader is never shared between threads at once, but
    // one form's totals after another's read on the same server connection
    const std::shared_ptr<services::TServerReaderPool> pool
        = Pool ? Pool : std::make_shared<services::TServerReaderPool>(&services::CreateServerReader);
    // Atomic because the second thread sets it while this one may still be working on the plain
    // totals.
    std::atomic<bool> failed {false};
    // one total that cannot be read shows 0 and leaves the others
    auto readOne = [this](services::TServerReader& APg, int n, const QString& ASQL, bool AReadOnly) {
        try {
            // The assignment happens after a successful read, so a read that throws leaves the
            // zero put there at the start.
            ItogSum[std::size_t(n - 1)] = services::ReadItogValue(APg, ASQL, AReadOnly);
        } catch (const std::exception&) {
        }
    };
    // Reads all plain totals together. If that fails it falls back to the separate texts, so that
    // one bad text costs one total and not all of them.
    auto readPlain = [&](services::TServerReader& APg) {
        if (Stopped || Plain.empty())
            return;
        try {
            // values[i] answers to Together[i] and so to column Plain[i]. If Plain is {1, 3},
            // values[1] goes to ItogSum[2].
            const std::vector<Currency> values = services::ReadItogValues(APg, Together, DebtsWith);
            for (std::size_t i = 0; i < Plain.size(); ++i)
                ItogSum[std::size_t(Plain[i] - 1)] = values[i];
        } catch (const std::exception&) {
            // an administrator's own text failed: each total alone, the failing one shows 0
            for (std::size_t i = 0; i < Plain.size() && !Stopped; ++i)
                readOne(APg, Plain[i], PlainSQL[i], true);
        }
        // Posted after the joint reading and after the fallback alike, so the quick totals appear
        // while the penalty is still being computed.
        if (!Stopped)
            show(false);
    };
    // Goes column by column and shows the form each new value; Stopped is tested before a column
    // is begun and again before it is shown.
    auto readPenalty = [&](services::TServerReader& APg) {
        for (std::size_t i = 0; i < Penalty.size(); ++i) {
            if (Stopped)
                break;
            readOne(APg, Penalty[i], PenaltySQL[i], false);
            if (!Stopped)
                show(false);
        }
    };
    // runs AWork on a connection of the pool; false when none could be had
    auto onConnection = [&](const std::function<void(services::TServerReader&)>& AWork) {
        services::TServerReaderPool::TLease c;
        // Tells the handler below whether Running already holds this connection, since Acquire or
        // Add may be what threw.
        bool added = false;
        try {
            c = pool->Acquire();
            // Running lists the connections in use at the moment. An entry has to leave it on the
            // normal path and on the failing one, or it would go on naming a connection this run
            // no longer works with.
            Running.Add(c);
            added = true;
            // Tested again because Stopped may have been set while the connection was being
            // acquired.
            if (!Stopped)
                AWork(*c);
            Running.Remove(c);
            return true;
        } catch (const std::exception&) {
            if (added)
                Running.Remove(c);
            // A lease whose work threw is discarded explicitly. The false returned here keeps
            // FinishFlag down, as the totals of that part cannot be counted as read.
            c.Discard();
            return false;
        }
    };
    // the penalty estimate takes longest and needs none of the other totals: it runs beside them on a
    // connection of its own
    std::thread penalty;
    // A second thread pays off when there is something for both. With no plain totals the penalty
    // is read on the first connection, and with no penalty columns there is nothing to run beside.
    if (!Plain.empty() && !Penalty.empty())
        penalty = std::thread([&] {
            if (!onConnection(readPenalty))
                failed = true;
        });
    // The same connection reads the penalty after the plain totals when no second thread was
    // started; otherwise the penalty belongs to that thread and must not be read twice.
    const bool ok = onConnection([&](services::TServerReader& APg) {
        readPlain(APg);
        if (!penalty.joinable())
            readPenalty(APg);
    });
    // The join has to come before any return from here on: the lambda works with references to
    // locals of run(), and destroying a std::thread that is still joinable ends the program.
    if (penalty.joinable())
        penalty.join();
    // The partial values already posted stay on the form, but without the final call it does not
    // set ItogReady.
    if (!ok || failed || Stopped)
        return;
    // Raised before the final call is posted, since ItogDone reads it together with AFinal.
    FinishFlag = true;
    show(true);
}

// Returns the reason why an operation may not change its type, or an empty text when it may. Kinds
// 1 and 5 may replace each other, and so may 2, 200 and 201; going from 1 to 2 or from 20 to 1 is
// refused.
QString UNPTypeChangeError(
    int AOldMainKind, int ANewMainKind, const QString& AOldPenjaKBK, const QString& ANewPenjaKBK, bool AAllowOtherKBK)
{
    // accruals (1, 5), payments (2, 200, 201) and balances (20) each stay among themselves
    auto group = [](int AKind) { return AKind == 5 ? 1 : AKind == 200 || AKind == 201 ? 2 : AKind; };
    if (group(AOldMainKind) != group(ANewMainKind))
        return QStringLiteral("Изменение операции допустимо только в пределах вида начисления/платежа!");
    // Brings the flag to one form before comparing: blank text counts as "N", and case and outer
    // spaces do not matter. An empty flag and "n" are therefore equal, while " y " differs from
    // both.
    auto flag = [](const QString& AText) {
        const QString t = AText.trimmed().toUpper();
        return t.isEmpty() ? QStringLiteral("N") : t;
    };
    // AAllowOtherKBK lifts this second rule alone; the rule about groups above holds whatever it
    // is.
    if (!AAllowOtherKBK && flag(AOldPenjaKBK) != flag(ANewPenjaKBK))
        return QStringLiteral("Нельзя менять вид операции, если для пени (штрафов) предусмотрен отдельный КБК!");
    return {};
}

int ItogColumnLine(int AColumn, bool ACredit)
{
    // the penalty and planned columns keep the line of the column before them
    static const int lines[] = {11, 12, 10, 13, 0, 0, 0, 11, 11, 11};
    static const int creditLines[] = {241, 242, 243, 244};
    if (AColumn < 1 || AColumn > 10)
        return 0;
    // The credit table has four entries, so columns 5 to 10 read the ordinary table in credit mode
    // too. Without the test of AColumn <= 4 the index would run past its end.
    return ACredit && AColumn <= 4 ? creditLines[AColumn - 1] : lines[AColumn - 1];
}

// Accepts the Russian names and the tp names, regardless of case and outer spaces: " tpHigher "
// gives HighPriority.
int ItogThreadPriority(const QString& APriority)
{
    const QString p = APriority.trimmed().toUpper();
    if (p == QStringLiteral("НАИМЕНЬШИЙ") || p == QLatin1String("TPLOWEST") || p == QStringLiteral("ОЧЕНЬ МАЛЕНЬКИЙ"))
        return QThread::LowestPriority;
    if (p == QStringLiteral("НОРМАЛЬНЫЙ") || p == QLatin1String("TPNORMAL"))
        return QThread::NormalPriority;
    if (p == QStringLiteral("ВЫСОКИЙ") || p == QLatin1String("TPHIGHER"))
        return QThread::HighPriority;
    if (p == QStringLiteral("НАИВЫСШИЙ") || p == QLatin1String("TPHIGHEST") || p == QStringLiteral("ОЧЕНЬ ВЫСОКИЙ"))
        return QThread::HighestPriority;
    // Also the answer for an empty or unknown text, so the totals run below normal priority unless
    // the setting says otherwise.
    return QThread::LowPriority;
}

// -- the form -----------------------------------------------------------------------------------------

T_UNachPlatFrm::T_UNachPlatFrm(QWidget* AParent)
    : TNachPlatFrame({.Name = "_UNachPlatFrm",
                         .Caption = QStringLiteral("Платежи за использование ЗУ"),
                         .SubjCaption = QStringLiteral("Субъект договора"),
                         .WindowName = "Tek_UNachPlatFrm",
                         .ButtonsBelowGrid = true,
                         .RefreshNoCaption = QStringLiteral("Отмена"),
                         .RefreshDefault = 2},
        AParent)
{
    using Self = T_UNachPlatFrm;
    // an operation being added is a row of the list at once, before it is saved
    Grid->Model().SetShowsInsertedRecord(true);
    // a user column opens the user's card, a journal payment its document in the journal
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& AIndex) {
        // Tried first: when the column is a user column and the user's card was opened, the double
        // click is used up and neither the journal nor the note window opens.
        if (services::OpenUserCardFromColumn(*Grid, AIndex.column()))
            return;
        // CanEdit enables ShowPlatN just for a row with a journal document, so a payment entered
        // by hand falls through to the note window, as accruals and balances do.
        if (RowMainKind() == 2 && ShowPlatN->isEnabled())
            ShowPlatInJournal(false);
        else if (CDS_ && CDS_->Active() && !CDS_->IsEmpty())
            ui::EditDBTextInWindow(*PrimDBEdit, QStringLiteral("Примечание"));
    });
    // The tree names members of the class and not widgets of one form, which lets it be static and
    // serve later instances as well. Build creates the widgets for this instance. The second
    // argument of a field is the dataset field it edits.
    static const TNode layout = Panel(TLayout::Vertical,
        {
            Row(QStringLiteral("Операция"),
                {
                    Field(ORMEL_MEMBER(UNPTypeDBLEdit), "SpUNPType_ID").List("SpUNPTypeCDS"),
                    Field(ORMEL_MEMBER(UNPStateDbLEdit), "SpUNPState_ID", QStringLiteral("Состояние")).List("SpUNPStateCDS"),
                }),
            Row(QStringLiteral("Срок исполнения"),
                {
                    DateField(ORMEL_MEMBER(DatDBEdit), "Dat"),
                    Field(ORMEL_MEMBER(SummaDBEdit), "Summa", QStringLiteral("Сумма")),
                    Field(ORMEL_MEMBER(IsManualDBEdit), "IsManual", QStringLiteral("Ручной ввод")),
                }),
            Panel(ORMEL_MEMBER(PeriodPanel), TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(PeriodDBLEdit), "SpPeriod_ID", QStringLiteral("Период")).List("SpPeriodCDS"),
                    Field(ORMEL_MEMBER(GodDBEdit), "God", QStringLiteral("Год")),
                }),
            Panel(ORMEL_MEMBER(PlatPanel), TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(PlatDocTypeDBLEdit), "SpPlatDocType_ID", QStringLiteral("Документ"))
                        .List("SpPlatDocTypeCDS"),
                    Button(ORMEL_MEMBER(PlatDocTypeBtn), QStringLiteral("...")),
                    Field(ORMEL_MEMBER(PlatNumDBEdit), "PlatNum", QStringLiteral("Номер")),
                }),
            Row(QStringLiteral("КБК"),
                {
                    Field(ORMEL_MEMBER(KBKDBLEdit), "SpKBK_ID").List("SpKBKCDS", "KBK"),
                    Button(ORMEL_MEMBER(KBKBtn), QStringLiteral("...")),
                    Field(ORMEL_MEMBER(SubjDBEdit), "FullName", QStringLiteral("Субъект")).ReadOnly(),
                    Button(ORMEL_MEMBER(SubjBtn), QStringLiteral("...")),
                    Field(ORMEL_MEMBER(ArendaIDDBEdit), "DogNum", QStringLiteral("Договор")).ReadOnly(),
                    Button(ORMEL_MEMBER(ArendaCardBtn), QStringLiteral("Открыть карточку")),
                }),
            Row(QStringLiteral("Документ"),
                {
                    Field(ORMEL_MEMBER(NDocDBEdit), "NDoc").ReadOnly(),
                    DateField(ORMEL_MEMBER(DDocDBEdit), "DDoc", QStringLiteral("от")).ReadOnly(),
                    Button(ORMEL_MEMBER(DocBtn), QStringLiteral("...")),
                    Button(ORMEL_MEMBER(DocDelBtn), QStringLiteral("Удалить")),
                }),
            Row(QStringLiteral("Иск"),
                {
                    Field(ORMEL_MEMBER(IskDeloNumDBEdit), "Isk_DeloNum", QStringLiteral("№ дела")).ReadOnly(),
                    DateField(ORMEL_MEMBER(IskBegDatDBEdit), "Isk_BegDat", QStringLiteral("Дата начала")).ReadOnly(),
                    Button(ORMEL_MEMBER(IskBtn), QStringLiteral("...")),
                    Button(ORMEL_MEMBER(IskDelBtn), QStringLiteral("Удалить ссылку")),
                }),
            Row(QString(),
                {
                    Field(ORMEL_MEMBER(UseProcentDBEdit), "UseProcent", QStringLiteral("% на решение суда"))
                        .OfKind(ui::TValueKind::vkFlag),
                    Field(ORMEL_MEMBER(UsePenjaDBEdit), "UsePenja", QStringLiteral("ПЕ на решение суда"))
                        .OfKind(ui::TValueKind::vkFlag),
                    DateField(ORMEL_MEMBER(UsePenjaStartDatDBEdit), "UsePenjaStartDat", QStringLiteral("с даты")),
                }),
            Field(ORMEL_MEMBER(PrimDBEdit), "Prim", QStringLiteral("Примечание")),
            Panel(ORMEL_MEMBER(RasshPanel), TLayout::Horizontal,
                {
                    Field(ORMEL_MEMBER(SummaDolgDBEdit), "SummaDolg", QStringLiteral("Долг")).ReadOnly(),
                    Field(ORMEL_MEMBER(SummaProcentDBEdit), "SummaProcent", QStringLiteral("Проценты")).ReadOnly(),
                    Field(ORMEL_MEMBER(ProcentDayDBEdit), "ProcentDay", QStringLiteral("Дней")).ReadOnly(),
                    Field(ORMEL_MEMBER(ProcentPrimDBEdit), "ProcentPrim", QStringLiteral("Расшифровка")).ReadOnly(),
                }),
        });
    // Everything below that uses an editor, such as UNPTypeDBLEdit or UNPStateDbLEdit, depends on
    // this call having created it.
    const forms::TBuiltForm built = Build(*this, layout, EditPanel, DS);
    // the court-decision boxes carry their captions at their right, as check boxes do: a caption to the
    // left of a box read as the caption of the box before it, and "с даты" as the ticked one
    for (ui::TOrmelDataEditor* box : {UseProcentDBEdit, UsePenjaDBEdit})
        if (QLabel* caption = built.CaptionOf(box)) {
            // The caption text moves to the box itself as a property, and the separate label is
            // hidden so that it is not shown twice.
            box->setProperty("FlagCaption", caption->text());
            caption->hide();
        }
    // Decides whether the chosen operation type may stand. It runs after the editor's own checks:
    // a value already refused, an empty value and a form without a current row are left as they
    // are.
    UNPTypeDBLEdit->OnValidate = [this](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        if (!AValid || AValue.IsEmptyOrNull() || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
            return;
        const int type = AValue.AsInteger();
        // A row still being inserted has no type to protect, so its old type counts as 0 and any
        // group may be chosen. A row that is already posted must stay in its group.
        const int old = CDS_->State() == db::dsInsert ? 0 : Int(CDS_, "SpUNPType_ID");
        if (old != 0 && old != type) {
            AError = UNPTypeChangeError(TypeInt(old, "SpMainNPType_ID"), TypeInt(type, "SpMainNPType_ID"),
                TypeText(old, "Use_SpKBK_ID_ForPenja"), TypeText(type, "Use_SpKBK_ID_ForPenja"),
                services::ReadConstValue(QStringLiteral("AllowChangeNPTypeOtherKBKPenja"), QStringLiteral("N"), true)
                    == QLatin1String("Y"));
        }
        // Applies to new rows as well as to changed ones. It is skipped when the first rule has
        // already written its message, so that message is the one the user sees.
        if (AError.isEmpty() && !services::CanManualPlatForType(type))
            AError = QStringLiteral("Ввод платежей вручную запрещен администратором системы!");
        // The message is what refuses the value: with an empty AError the type is accepted.
        AValid = AError.isEmpty();
    };
    AttachEditorRules();
    // several selected rows take one state together
    MultiUNPStateDbLEdit = new QComboBox(UNPStateDbLEdit->parentWidget());
    MultiUNPStateDbLEdit->setObjectName(QStringLiteral("MultiUNPStateDbLEdit"));
    // The box shares the place of the single-row state editor; CanEdit shows one of the two,
    // depending on how many rows are selected.
    if (auto* box = UNPStateDbLEdit->parentWidget()->layout())
        box->addWidget(MultiUNPStateDbLEdit);
    MultiUNPStateDbLEdit->hide();

    SettingsBtn = new QPushButton(QStringLiteral("Настройка"), BtnPanel);
    SettingsBtn->setObjectName(QStringLiteral("SettingsBtn"));
    // The positions count the widgets the base frame has already put in the bar. The tick box goes
    // in at 5, directly after this button at 4, so both numbers have to move together.
    BarLayout()->insertWidget(4, SettingsBtn);
    DoneUnachPlatCB = new QCheckBox(QStringLiteral("Администрирование поступлений проведено"), BtnPanel);
    DoneUnachPlatCB->setObjectName(QStringLiteral("DoneUnachPlatCB"));
    DoneUnachPlatCB->hide();
    BarLayout()->insertWidget(5, DoneUnachPlatCB);
    // RunOperation recognises the entries by these pointers, so an entry added here needs a branch
    // there, and usually a rule in CanEdit for when it is enabled.
    AutoNachCreditPlatN = OperMenu->addAction(QStringLiteral("Автоматическое начисление. Выкуп с рассрочкой"));
    AutoNachCreditPlatN->setObjectName(QStringLiteral("AutoNachCreditPlatN"));
    AutoNachAPN = OperMenu->addAction(QStringLiteral("Автоматическое начисление арендной платы, платы за ФИ"));
    AutoNachAPN->setObjectName(QStringLiteral("AutoNachAPN"));
    AutoNachPenjaN = OperMenu->addAction(QStringLiteral("Автоматическое начисление пени, процентов УВ"));
    AutoNachPenjaN->setObjectName(QStringLiteral("AutoNachPenjaN"));
    AutoCalcAPN = OperMenu->addAction(QStringLiteral("Автоматический расчет суммы планируемой платы по договору"));
    AutoNachSaldoN = OperMenu->addAction(QStringLiteral("Автоматический расчет САЛЬДО"));
    AutoNachSaldoN->setObjectName(QStringLiteral("AutoNachSaldoN"));
    OperMenu->addSeparator();
    AddPlatN = OperMenu->addAction(QStringLiteral("Добавить платеж из журнала"));
    AddPlatN->setObjectName(QStringLiteral("AddPlatN"));
    AddPenjaPlatN = OperMenu->addAction(QStringLiteral("Добавить платеж по штрафам из журнала"));
    AddPenjaPlatN->setObjectName(QStringLiteral("AddPenjaPlatN"));
    RePlatN = OperMenu->addAction(QStringLiteral("Перераспределить платеж"));
    RePlatN->setObjectName(QStringLiteral("RePlatN"));
    ShowPlatN = OperMenu->addAction(QStringLiteral("Показать платеж в журнале"));
    ShowPlatN->setObjectName(QStringLiteral("ShowPlatN"));
    ShowAllPlatN = OperMenu->addAction(QStringLiteral("Показать все платежи в журнале"));
    ShowAllPlatN->setObjectName(QStringLiteral("ShowAllPlatN"));
    OperMenu->addSeparator();
    ShowTransN = OperMenu->addAction(QStringLiteral("Показать проводки"));
    ShowTransN->setObjectName(QStringLiteral("ShowTransN"));
    ShowAllTransN = OperMenu->addAction(QStringLiteral("Показать все проводки"));
    ShowAllTransN->setObjectName(QStringLiteral("ShowAllTransN"));
    ShowUINN = OperMenu->addAction(QStringLiteral("Показать в журнале выгрузки в ГИС ГМП"));
    ShowUINN->setObjectName(QStringLiteral("ShowUINN"));
    ShowAllUINN = OperMenu->addAction(QStringLiteral("Показать все в журнале выгрузки в ГИС ГМП"));
    ShowAllUINN->setObjectName(QStringLiteral("ShowAllUINN"));
    OperMenu->addSeparator();
    ShowAllN = OperMenu->addAction(QStringLiteral("Отображать справочные записи"));
    ShowAllN->setCheckable(true);
    ShowAllN->setVisible(false); // kept for the flag; not offered in the menu
    DolgN = OperMenu->addAction(QStringLiteral("\"Закрытие\" должника"));
    DolgN->setObjectName(QStringLiteral("DolgN"));
    ExportN = OperMenu->addAction(QStringLiteral("Экспорт "));
    ExportN->setObjectName(QStringLiteral("ExportN"));

    // The cast is not checked at run time: the base frame has to give ItogGroup a grid layout.
    auto* gl = static_cast<QGridLayout*>(ItogGroup->layout());
    // Ten rows for the ten columns of UNPRefreshItogThread. The object names count from 1, as the
    // column numbers do, while arrays and grid rows count from 0.
    for (int i = 0; i < 10; ++i) {
        ItogLabel[std::size_t(i)] = new QLabel(ItogGroup);
        ItogLabel[std::size_t(i)]->setObjectName(QStringLiteral("ItogLabel%1").arg(i + 1));
        ItogEdit[std::size_t(i)] = new QLineEdit(ItogGroup);
        ItogEdit[std::size_t(i)]->setObjectName(QStringLiteral("ItogSum%1").arg(i + 1));
        ItogEdit[std::size_t(i)]->setReadOnly(true);
        ItogEdit[std::size_t(i)]->setAlignment(Qt::AlignRight);
        gl->addWidget(ItogLabel[std::size_t(i)], i, 0);
        gl->addWidget(ItogEdit[std::size_t(i)], i, 1);
    }
    // Row 10 is the empty one below the ten totals; giving it the stretch keeps the totals
    // together at the top.
    gl->setRowStretch(10, 1);

    // Runs Init again with the values the form already holds. ShowAllFlag then differs from
    // TekShowAll, which is what makes Init reopen the rows. The subjects are passed as null, and
    // RefreshSubjFilter fetches them from the card.
    connect(ShowAllN, &QAction::triggered, this, [this](bool AChecked) {
        ShowAllFlag = AChecked;
        Init(CDS, CDS_, DocCDS_, Reestr, UNPReestr, EditMode, Subj_ID, Arenda_ID, nullptr, CardFrm);
    });
    // only the user's click marks: the box set from the marks says nothing
    connect(DoneUnachPlatCB, &QCheckBox::clicked, this, [this](bool AOn) {
        // FChecks is null where the mark does not apply to the card, see InitDoneUNachPlatCB.
        if (FChecks)
            services::MarkDoneUNachPlat(AOn, FChecks, CDS);
    });
    connect(SettingsBtn, &QPushButton::clicked, this, [this] {
        if (CDS)
            ShowArParamsFrm(CDS, EditMode, this);
    });
    // The activated signal comes from the user's choice and not from setCurrentIndex.
    // FApplyingMulti additionally keeps the handler quiet while CanEdit refills the list.
    connect(MultiUNPStateDbLEdit, &QComboBox::activated, this, [this](int AIndex) {
        if (!FApplyingMulti)
            SetMultiState(MultiUNPStateDbLEdit->itemData(AIndex).toInt());
    });
    // The page starts with the rows of all states; with the flag off ReopenRows keeps states 1 and
    // 2.
    ShowAllFlag = true;
    Registered(this);
}

// Entry used by the hosting card. It turns the alias into a register, sees to the card's rows and
// then calls the longer Init, with a contract for a lease card or with a subject for a subject
// card.
void T_UNachPlatFrm::Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    auto* card = dynamic_cast<forms::TCardForm*>(&ACard);
    const int aliasReestr = UNachPlatAliasReestr(AAlias);
    if (!card || (aliasReestr == 0 && AAlias != kLeaseAlias))
        throw EOrmelError(QStringLiteral("Форма не поддерживает инициализацию под псевдонимом \"%1\"!").arg(AAlias));
    // Set before anything else is called, because the other methods look at DetailAlias to tell a
    // lease card from a subject card.
    DetailAlias = AAlias;
    const int mode = CardMode(*card);
    // the data module makes the links when first asked: made before the copy, the copy carries them
    if (!CDS_)
        services::Services().DataSets().DataSet(QStringLiteral("_UNachPlatDLCDS"));
    // When no new rows were made and the page already shows this card, the full Init is skipped.
    // Only the list of subjects and the tick are brought up to date, so the rows are not read
    // again and the user's place is kept.
    if (!MakeCardRows(*card, AAlias, QStringLiteral("UNachPlatCDS_"), mode) && ShowsCard(*card, mode)) {
        RefreshSubjFilter(nullptr);
        InitDoneUNachPlatCB();
        return;
    }
    const int reestr = card->OrmelProperties().Reestr();
    if (aliasReestr == 0) {
        // a lease card: the operations of its main contract
        db::TDataSet* subjects = card->DetailDataSet(QStringLiteral("ArSubj"));
        // A lease card passes subject 0 and its contract, a subject card its own ID and contract
        // 0. ReopenRows leaves a zero key out of the condition, so the rows are chosen by the
        // other one.
        Init(card->CDS, CDS_, nullptr, reestr, services::GetUNPReestrForArDogType(reestr), mode, 0, Int(card->CDS, "Main_ID"),
            subjects, card);
    } else
        Init(card->CDS, CDS_, nullptr, reestr, aliasReestr, mode, Int(card->CDS, "ID"), 0, nullptr, card);
}

// Binds the page to its datasets and brings everything to one state. The order matters: the
// register is needed for the accounting block check, FUNPAr and IsCredit are needed by
// RefreshItog, and the rows have to be open before CanEdit looks at the current one.
void T_UNachPlatFrm::Init(db::TDataSet* ACDS, db::TDataSet* ACDS_, db::TDataSet* ADocCDS_, int AReestr, int AUNPReestr,
    int AEditMode, int ASubj_ID, int AArenda_ID, db::TDataSet* AArSubjCDS_, forms::TCardForm* AInitCardFrm)
{
    // 1
    CDS = ACDS;
    CDS_ = ACDS_;
    Subj_ID = ASubj_ID;
    Arenda_ID = AArenda_ID;
    DocCDS_ = ADocCDS_;
    CardFrm = AInitCardFrm;
    Reestr = AReestr;
    try {
        SysTableID = services::GetReestrTableNameID(Reestr);
    } catch (const std::exception&) {
        SysTableID = 0; // a register of no known table: no card's own modes
    }
    services::THourGlass hg;
    // 3
    db::TDataSet* types = &services::Services().RefBook(QStringLiteral("SpUNPTypeCDS"));
    services::OpenDataSetIfClosed(types);
    // TypeRow searches this shared book for the type of any row; a filter still on would hide
    // types and make their rows look as if they had none.
    types->SetFiltered(false);
    // the books the rows' look-up fields and the editors' lists read
    for (const char* book : {"SpUNPStateCDS", "SpPeriodCDS", "SpKBKCDS", "SpPlatDocTypeCDS", "SpUNPReestrCDS"})
        try {
            services::OpenDataSetIfClosed(&services::Services().RefBook(QString::fromLatin1(book)));
        } catch (const std::exception&) {
            // a book the server does not give leaves its column empty
        }
    // the rows' document links, which a document saved elsewhere updates: an operations dataset
    // without them was built wrong
    if (!isVisible()
        && (!services::FindClientDataSetByField(CDS_, DocsLinkCDS, QStringLiteral("UNachPlat_ID")) || !DocsLinkCDS)) {
        // The search fills DocsLinkCDS, which CanEdit reads later for the document buttons. It is
        // required here while the page is not visible yet, that is, when it is first set up.
        services::ShowError(QStringLiteral("Не найден вложенный набор данных!\r\nОбратитесь к разработчикам!"));
        return;
    }
    // 6
    int mode = AEditMode == 7 ? 1 : AEditMode;
    // Mode 1 is viewing: it needs no check of rights, and CanEdit makes the editors read-only in
    // it. Mode 7 was turned into it just above.
    if (mode != 1) {
        bool perRecord = false;
        // Missing rights do not close the page, they lower it to viewing. Mode 4 is asked for and
        // kept as mode 3.
        if (!services::CheckUserRights(
                CDS, Reestr, mode == 4 ? 3 : mode, QStringLiteral("UNachPlat"), -1, true, perRecord, false))
            mode = 1;
    }
    // 7
    UNPReestr = AUNPReestr != 0 ? AUNPReestr : services::GetUNPReestrForArDogType(Reestr);
    // The accounting block check can lower the mode once more. It has to follow the line above,
    // which settles UNPReestr when the caller passed 0.
    if (mode != 1 && !services::CheckBuhBlock(UNPReestr))
        mode = 1;
    // What the steps above come to: 4 with all rights is kept as 3, 7 becomes 1, and any mode
    // whose check failed becomes 1.
    EditMode = mode == 4 ? 3 : mode;
    OrmelProperties().Mode = EditMode;
    OrmelProperties().SetReestr(Reestr);
    // 8
    FUNPAr = services::IsUNPReestrByDog(UNPReestr, CDS);
    // The card may ask for accounting by contract itself, through its field UNP_Ar, where the
    // register's rule does not. FUNPAr then stops a subject card from adding operations and makes
    // a lease card's totals those of the contract.
    if (!FUNPAr && CDS && CDS->FindField(QStringLiteral("UNP_Ar")) && forms::TextOf(CDS, "UNP_Ar") == QLatin1String("Y"))
        FUNPAr = true;
    FWithKBK = services::IsUNPReestrWithKBK(UNPReestr);
    // 9
    if (FKBKLabel.isEmpty())
        FKBKLabel = services::GetKBKLabel(UNPReestr);
    // 10
    FIsEvent = true;
    ShowAllN->setChecked(ShowAllFlag);
    // 14, 17: the totals read the card's contract or subject, not the rows: their thread works while the
    // rows are read
    // an instalment sale's totals are its debt and interest; a subject card has no scheme of its own
    IsCredit = (SysTableID == 4 || SysTableID == 5) && IsCreditScheme();
    // IsCredit is settled just above because this call passes it to the thread, and step 15
    // chooses the captions by it. Both must use the same value, or a total would stand beside the
    // wrong caption.
    RefreshItog();
    // 11
    if (!CDS_->Active() || Subj_ID != TekSubjID || Arenda_ID != TekArendaID || ShowAllFlag != TekShowAll
        || UNPReestr != TekUNPReestr) {
        // Reached when the rows are closed or one of the four keys has changed. False means that
        // the user chose to keep unsaved changes, and the rows of the former key stay open.
        if (!ReopenRows()) {
            // The run just started belongs to the new key while the old rows remain, so it is
            // stopped. The editors and the subject list are still brought in line with the rows
            // that stayed.
            StopThreads();
            RefreshSubjFilter(AArSubjCDS_);
            CanEdit();
            return;
        }
    }
    // 12
    RefreshSubjFilter(AArSubjCDS_);
    // Comes after RefreshSubjFilter and after the opening of the rows, since the editors' state is
    // read from the current row.
    CanEdit();
    // 15
    for (int n = 1; n <= 10; ++n) {
        QString caption;
        try {
            caption = services::GetItogColumnCaption(n, IsCredit);
        } catch (const std::exception&) {
        }
        Itog[std::size_t(n - 1)].Caption = caption;
        ItogLabel[std::size_t(n - 1)]->setText(caption);
        // The caption "-" means a column switched off, as in Prepare. An empty caption, which is
        // also what a failed request leaves, hides the row as well.
        ItogLabel[std::size_t(n - 1)]->setVisible(caption != QLatin1String("-") && !caption.isEmpty());
        // Asks whether the label would be visible within its group. isVisible would answer false
        // for as long as the window itself is not shown, and the sums would stay hidden.
        ItogEdit[std::size_t(n - 1)]->setVisible(ItogLabel[std::size_t(n - 1)]->isVisibleTo(ItogGroup));
    }
    // 16: the instalment columns
    const bool instalment = Reestr == 182 || Reestr == 189;
    // These four columns and RasshPanel show how the interest of an instalment was reached. They
    // go by the card's register and not by IsCredit.
    for (const char* f : {"SummaDolg", "SummaProcent", "ProcentDay", "ProcentPrim"})
        if (const int c = ui::FindColumnIndexByFieldName(*Grid, QString::fromLatin1(f)); c >= 0)
            Grid->header()->setSectionHidden(c, !instalment);
    RasshPanel->setVisible(instalment);
    InitDoneUNachPlatCB();
    IsFirstInitialized = false;
}

// Builds the condition from the current keys, opens the rows and remembers the keys in the Tek
// values. It returns false, with everything as it was, when the user does not agree to drop
// unsaved changes.
bool T_UNachPlatFrm::ReopenRows()
{
    if (!AgreeToDropChanges())
        return false;
    QStringList parts;
    if (Subj_ID != 0)
        parts << QStringLiteral("UNachPlat.Subj_ID=%1").arg(Subj_ID);
    if (Arenda_ID != 0)
        parts << QStringLiteral("UNachPlat.Arenda_ID=%1").arg(Arenda_ID);
    // Without the show-all flag just the rows in states 1 and 2 are read.
    if (!ShowAllFlag)
        parts << QStringLiteral("UNachPlat.SpUNPState_ID in (1,2)");
    // The register narrows a subject's rows. A contract's rows are read from whatever register
    // they are in, which is why UNachPlatRowLook marks the ones that are foreign to the form.
    if (UNPReestr != 0 && Arenda_ID == 0) {
        QString list;
        // This page covers all registers under one menu item. If the list cannot be read or comes
        // back empty, the page falls back to register 214 alone.
        if (UNPReestr == 214 && DetailAlias == QLatin1String("UrFizONachPlat"))
            try {
                services::ReestrMenuItemIDList(services::GetReestrItemByWorkName(QStringLiteral("soppJournal")), false, list);
            } catch (const std::exception&) {
                list.clear();
            }
        parts << (list.isEmpty() ? QStringLiteral("UNachPlat.SpUNPReestr_ID=%1").arg(UNPReestr)
                                 : QStringLiteral("UNachPlat.SpUNPReestr_ID in (%1)").arg(list));
    }
    // the query names the table "n"
    QString where = parts.join(QStringLiteral(" And \r\n"));
    where.replace(QStringLiteral("UNachPlat."), QStringLiteral("n."));
    // For subject 57 in register 200 with all states the text is "n.Subj_ID=57 And
    // n.SpUNPReestr_ID=200", apart from the line break. For contract 15 with the flag off it is
    // "n.Arenda_ID=15 And n.SpUNPState_ID in (1,2)".
    OpenRows(where);
    // Recorded after the opening and not before: if OpenRows throws, the old keys stay, and the
    // next Init sees a difference and opens the rows again.
    TekSubjID = Subj_ID;
    TekArendaID = Arenda_ID;
    TekShowAll = ShowAllFlag;
    TekUNPReestr = UNPReestr;
    Grid->SetDataSet(CDS_);
    ApplyColumns();
    services::SetGridModeByRecordCount(CDS_, Grid, 0);
    // A page that is not shown yet starts on its last operation; one already in view is not moved
    // to it here.
    if (!isVisible())
        CDS_->Last();
    CDS_->EnableControls();
    // the edit panel is bound once its row is current: bound before, every editor read the first row,
    // then the current one again as the controls came back
    DS->SetDataSet(CDS_);
    FIsEvent = true;
    // Ties this form to its dataset in the shared window register.
    services::Services().Windows().RegisterForm(*CDS_, this);
    return true;
}

// Declares the columns, hides the keys and installs the painting. It is called on each reopening,
// because column positions and display formats belong to the dataset just attached.
void T_UNachPlatFrm::ApplyColumns()
{
    // The storage name holds the kind of card and the register, so the user's column layout is
    // kept separately for each: a subject page of register 200 stores under "Начисления и платежи
    // ЮФЛ (200)".
    TListDecl d {.StorageName = QStringLiteral("Начисления и платежи %1 (%2)")
                                    .arg(UNachPlatAliasReestr(DetailAlias) ? QStringLiteral("ЮФЛ") : QString())
                                    .arg(UNPReestr),
        .Columns = {{"Dat", QStringLiteral("Срок исполнения"), 10}, {"UNPType", QStringLiteral("Операция"), 24},
            {"Summa", QStringLiteral("Сумма"), 12}, {"PeriodGrid", QStringLiteral("Период"), 10},
            {"GodGrid", QStringLiteral("Год"), 5}, {"UNPState", QStringLiteral("Состояние"), 10},
            {"KBK", FKBKLabel.isEmpty() ? QStringLiteral("КБК") : FKBKLabel, 20}, {"PlatNum", QStringLiteral("№ док."), 8},
            {"FullName", QStringLiteral("Субъект"), 24}, {"DogNum", QStringLiteral("Договор"), 12},
            {"Prim", QStringLiteral("Примечание"), 30}, {"SummaDolg", QStringLiteral("Долг"), 12},
            {"SummaProcent", QStringLiteral("Проценты"), 12}, {"ProcentDay", QStringLiteral("Дней"), 5},
            {"ProcentPrim", QStringLiteral("Расчет процентов"), 30}, {"ID", QStringLiteral("Код"), 8},
            {"SpUNPType_ID", QStringLiteral("Код типа"), 5}, {"SpMainNPType_ID", QStringLiteral("Вид"), 5},
            {"SpUNPState_ID", QStringLiteral("Код состояния"), 5}, {"SpUNPReestr_ID", QStringLiteral("Реестр"), 5}}};
    ApplyListDecl(d, *Grid, *CDS_);
    // the keys the painting and the selection read stay out of sight
    for (const char* f : {"SpUNPType_ID", "SpMainNPType_ID", "SpUNPState_ID", "SpUNPReestr_ID"})
        if (const int c = ui::FindColumnIndexByFieldName(*Grid, QString::fromLatin1(f)); c >= 0) {
            // Hidden, and also taken out of the columns the user may choose from. They still have
            // to be declared above, since the painting finds them in the grid's model.
            Grid->header()->setSectionHidden(c, true);
            ui::SetColumnAvailable(*Grid, c, false, false);
        }
    if (db::TField* f = CDS_->FindField(QStringLiteral("Summa")))
        f->SetDisplayFormat(QString::fromLatin1(kSumFormat));
    {
        // The order here fixes the indexes the painting uses: 0 main kind, 1 type, 2 state, 3
        // register. The positions are looked up once per opening and not once per painted row.
        std::size_t i = 0;
        for (const char* f : {"SpMainNPType_ID", "SpUNPType_ID", "SpUNPState_ID", "SpUNPReestr_ID"})
            FLookColumns[i++] = Grid->Model().ColumnOfField(QString::fromLatin1(f));
    }
    // Reads the painted row through the model by its row number. The dataset's current record may
    // be a different row and is not moved for painting.
    PaintRows([this](int row, QStyleOptionViewItem& AOption) {
        auto value = [&](std::size_t AKey) {
            const int c = FLookColumns[AKey];
            const Variant v = c < 0 ? Variant() : Grid->Model().Value(row, c);
            // A missing column and an empty value both give 0. A row without a register therefore
            // counts as foreign to the form and is painted so.
            return v.IsEmptyOrNull() ? 0 : v.AsInteger();
        };
        const int mainKind = value(0);
        const int unpType = value(1);
        const int state = value(2);
        const int rowReestr = value(3);
        const TNachPlatRowLook l = UNachPlatRowLook(mainKind, unpType, state, rowReestr, UNPReestr);
        ApplyLook(l, AOption);
        // Set after ApplyLook with either value, so a row that is not italic does not inherit
        // italics from the option.
        AOption.font.setItalic(l.Italic);
    });
}

// Main kind of the current row; 0 when there is no row or its type is unknown.
int T_UNachPlatFrm::RowMainKind() const
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return 0;
    return TypeInt(Int(CDS_, "SpUNPType_ID"), "SpMainNPType_ID");
}

// Works out the state of all editors, buttons and menu entries from the mode, the rights and the
// current row. AMainNPType and ASpUNPType_ID serve callers that know the kind or type before the
// row carries it; 0 leaves it to the row. Later steps override earlier ones, so their order is
// part of the rules.
void T_UNachPlatFrm::CanEdit(int AMainNPType, bool AfterAdd, int ASpUNPType_ID)
{
    if (!CDS_ || !CDS_->Active())
        return;
    const auto [e, a, empty, type] = EditState(AfterAdd, ASpUNPType_ID, "SpUNPType_ID");
    // The given kind wins over the kind of the type, and an unknown type gives 0, which the panels
    // below treat as not chosen yet.
    const int kind = AMainNPType != 0 ? AMainNPType : TypeInt(type, "SpMainNPType_ID");
    // 2
    Grid->setSelectionMode(e ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // From here on e speaks for the page and r for the current row. With e true and r false, rows
    // can still be added but this one cannot be changed.
    bool r = e;
    if (r && !a && !empty) {
        bool perRecord = false;
        // Asked for an existing row alone: the row being added has just been allowed, and an empty
        // list has no row to ask about.
        r = services::CheckUserRights(CDS_, UNPReestr, 2, QStringLiteral("UNachPlat"), type, false, perRecord, false);
    }
    // Two or more selected rows switch to changing the state together. Setting r to false then
    // locks the single-row editors, which would otherwise write to the current row alone.
    const bool multi = r && SelectedRowCount() >= 2;
    if (multi) {
        r = false;
        // Filling the list must not be taken for the user's choice, which would start
        // SetMultiState.
        FApplyingMulti = true;
        MultiUNPStateDbLEdit->clear();
        db::TDataSet* states = &services::Services().RefBook(QStringLiteral("SpUNPStateCDS"));
        services::OpenDataSetIfClosed(states);
        for (states->First(); !states->Eof(); states->Next())
            MultiUNPStateDbLEdit->addItem(forms::TextOf(states, "Name"), Int(states, "ID"));
        // Shows the state of the current row. The other selected rows may have another one, and
        // nothing changes until the user picks an entry.
        MultiUNPStateDbLEdit->setCurrentIndex(MultiUNPStateDbLEdit->findData(Int(CDS_, "SpUNPState_ID")));
        FApplyingMulti = false;
    }
    MultiUNPStateDbLEdit->setVisible(multi);
    UNPStateDbLEdit->setVisible(!multi);
    // 3
    PlatPanel->setVisible(kind == 0 || kind == 2);
    // The panels do not exclude each other: with kind 0 both are visible, and with kind 2 the
    // period joins the payment fields if the constant ShowPeriodForPlat is "Y".
    PeriodPanel->setVisible(GetPeriodPanelVisible(kind, type));
    // 4
    for (QAction* act : {AutoNachAPN, AutoNachPenjaN, AutoCalcAPN, AutoNachSaldoN, AutoNachCreditPlatN})
        act->setEnabled(e);
    // the instalment run is offered in credit mode, not on a supplementary agreement's row
    const db::TField* agreement = CDS && CDS->Active() ? CDS->FindField(QStringLiteral("IsDopSogl")) : nullptr;
    // Hidden when the card has the field IsDopSogl with the value 1; a missing or empty field does
    // not hide it.
    AutoNachCreditPlatN->setVisible(IsCredit && !(agreement && !agreement->IsNull() && agreement->AsInteger() == 1));
    // registers whose rent or penalty is not accrued by these runs (an instalment sale has its own)
    static const std::set<int> kNoRentRun {130, 131, 132, 133, 135, 136, 139, 143, 162, 163, 169, 178, 179, 182, 183, 184, 186,
        188, 189, 202, 204, 211, 239, 247, 255};
    static const std::set<int> kNoPenaltyRun {130, 133, 135, 136, 139, 143, 163, 183, 186};
    // The two sets are independent of each other: register 130 loses both runs, while 131 loses
    // the rent run and keeps the penalty run. Credit mode hides the rent run in any register.
    AutoNachAPN->setVisible(!IsCredit && kNoRentRun.count(Reestr) == 0);
    AutoNachPenjaN->setVisible(kNoPenaltyRun.count(Reestr) == 0);
    DoneUnachPlatCB->setEnabled(e);
    AddBtn->setEnabled(e);
    {
        // a subject card of a per-contract register only shows the journal
        const bool viewOnly = UNachPlatAliasReestr(DetailAlias) != 0 && FUNPAr;
        // ShowPlatInJournal compares this text with "Добавить платеж из журнала" to find out
        // whether a payment may be chosen, so the wording has to be changed in both places.
        AddPlatN->setText(
            viewOnly ? QStringLiteral("Показать нераспределенные платежи") : QStringLiteral("Добавить платеж из журнала"));
        AddPlatN->setEnabled(e || viewOnly);
        bool fines = false;
        try {
            fines = !viewOnly && services::HasPenjaPlatTypes();
        } catch (const std::exception&) {
        }
        AddPenjaPlatN->setVisible(fines);
        AddPenjaPlatN->setEnabled(e);
    }
    {
        // An empty reference and 0 both mean that the payment did not come from the journal.
        const bool document = !empty && !CDS_->FieldByName(QStringLiteral("UPPJournal_ID")).IsNull()
            && CDS_->FieldByName(QStringLiteral("UPPJournal_ID")).AsInteger() != 0;
        ShowPlatN->setEnabled(document);
        ShowAllPlatN->setEnabled(CDS_->Active());
        ShowTransN->setEnabled(!empty);
        ShowAllTransN->setEnabled(CDS_->Active());
        const bool gisgmp
            = services::ReadConstValue(QStringLiteral("GISGMP_activ"), QStringLiteral("N"), true) == QLatin1String("Y");
        ShowUINN->setEnabled(gisgmp && !empty);
        ShowAllUINN->setEnabled(gisgmp);
    }
    // 5, 6
    const bool journalPayment = kind == 2 && !empty && !CDS_->FieldByName(QStringLiteral("UPPJournal_ID")).IsNull();
    // Locks the amount and document fields of a payment that was not entered by hand. The constant
    // switches the rule on with any value but "N", and "N" is what it has by default.
    const bool lockedAmount
        = services::ReadConstValue(QStringLiteral("EnableUnachPlat"), QStringLiteral("N"), true) != QLatin1String("N")
        && kind == 2 && forms::TextOf(CDS_, "IsManual") != QLatin1String("Y");
    // A new row may get any type. On an existing one the type is open just where the constant
    // allows it, and the editor's OnValidate still keeps it within its group.
    const bool typeEditable = a
        || services::ReadConstValue(QStringLiteral("AllowChangeNachPlatOper"), QStringLiteral("N"), true) == QLatin1String("Y");
    // Three cases follow: an ordinary row that may be edited, a row that may not be edited at all,
    // and a payment taken from the journal, where some fields belong to the document.
    if (e && r && !empty && !journalPayment) {
        UNPTypeDBLEdit->SetReadOnly(!typeEditable);
        SummaDBEdit->SetReadOnly(lockedAmount);
        PlatDocTypeDBLEdit->SetReadOnly(lockedAmount);
        PlatNumDBEdit->SetReadOnly(lockedAmount);
        KBKDBLEdit->SetReadOnly(false);
        DatDBEdit->SetReadOnly(false);
        // The manual mark is closed by the constant, and for kinds 2 and 200 in any case.
        IsManualDBEdit->SetReadOnly(
            services::ReadConstValue(QStringLiteral("DisableIsManualCorrect"), QStringLiteral("N"), true) == QLatin1String("Y")
            || kind == 2 || kind == 200);
    } else if (!e || !r || empty) {
        for (ui::TOrmelDataEditor* ed : std::initializer_list<ui::TOrmelDataEditor*> {
                 SummaDBEdit, UNPTypeDBLEdit, DatDBEdit, KBKDBLEdit, PlatDocTypeDBLEdit, PlatNumDBEdit, IsManualDBEdit})
            ed->SetReadOnly(true);
    } else {
        // a payment from the journal: its document's number stays
        SummaDBEdit->SetReadOnly(lockedAmount);
        PlatDocTypeDBLEdit->SetReadOnly(lockedAmount);
        DatDBEdit->SetReadOnly(false);
        UNPTypeDBLEdit->SetReadOnly(!typeEditable);
        // The constant is "Y" by default, so the code of a journal payment may be changed unless
        // its amount is locked.
        KBKDBLEdit->SetReadOnly(
            !(services::ReadConstValue(QStringLiteral("UNPAllowChangeKBKFromPP"), QStringLiteral("Y"), true) == QLatin1String("Y")
                && !lockedAmount));
        PlatNumDBEdit->SetReadOnly(true);
        IsManualDBEdit->SetReadOnly(true);
    }
    // 7
    const bool f = EditMode == 1 || EditMode == 7 || !r || empty;
    // f means that the row is closed for changes. It covers the fields that the three cases above
    // do not set, and these stay open for a journal payment too.
    for (ui::TOrmelDataEditor* ed :
        std::initializer_list<ui::TOrmelDataEditor*> {PeriodDBLEdit, GodDBEdit, PrimDBEdit, UNPStateDbLEdit})
        ed->SetReadOnly(f);
    // Whether the row refers to a claim. The reference can be opened while viewing but deleted
    // just when the row is open for changes.
    const bool claim = !empty && Int(CDS_, "Isk_ID") != 0;
    UseProcentDBEdit->setEnabled(!f);
    UsePenjaDBEdit->setEnabled(!f);
    IskDelBtn->setEnabled(!f && claim);
    // 8
    RefreshCourtDate();
    // Closes the code again for a payment or balance that already has one, in a register with
    // budget accounting. A row whose code differs from the card's stays open so that it can be put
    // right. It must come after the three cases, which may have opened the editor, and before
    // KBKBtn, which reads the editor's state.
    if (!f && !empty && !CDS_->FieldByName(QStringLiteral("SpKBK_ID")).IsNull() && (kind == 2 || kind == 20)
        && services::IsBuhEnabled(UNPReestr)
        && (!CDS || !CDS->FindField(QStringLiteral("SpKBK_ID")) || Int(CDS_, "SpKBK_ID") == Int(CDS, "SpKBK_ID")))
        KBKDBLEdit->SetReadOnly(true);
    // 9, 10
    KBKBtn->setEnabled(!(KBKDBLEdit->ReadOnly() && (empty || CDS_->FieldByName(QStringLiteral("SpKBK_ID")).IsNull())));
    ArendaCardBtn->setEnabled(!empty && Int(CDS_, "Arenda_ID") != 0);
    // a contract's row moves among the contract's tenants; a subject card's rows are that subject's
    SubjBtn->setVisible(UNachPlatAliasReestr(DetailAlias) == 0);
    SubjBtn->setEnabled(!empty);
    // With a claim the button opens it even while viewing. Without one it is there to choose a
    // claim and needs a page that can be edited.
    IskBtn->setEnabled(claim || (e && !empty));
    // DocsLinkCDS can be null if the rows were never set up, so it is tested before it is read.
    const bool links = DocsLinkCDS && DocsLinkCDS->Active() && !DocsLinkCDS->IsEmpty();
    // While viewing, the button works just where there is a linked document to look at.
    DocBtn->setEnabled(!empty && (!f || links));
    DocDelBtn->setEnabled(e && r && !empty && links);
    DelBtn->setEnabled(e && !empty);
    SettingsBtn->setVisible(CardFrm && UNachPlatAliasReestr(DetailAlias) == 0);
    // The debtor window works on the card's own fields. One of the three names is enough, as
    // different cards carry different ones.
    DolgN->setEnabled(CDS
        && (CDS->FindField(QStringLiteral("Dolg_User_ID")) || CDS->FindField(QStringLiteral("NDolg_User_ID"))
            || CDS->FindField(QStringLiteral("LDolg_User_ID"))));
}

// True for accruals and for a kind not known yet, for payments when the constant says so, and for
// type 10 whatever its kind is.
bool T_UNachPlatFrm::GetPeriodPanelVisible(int AMainNPType, int ASpUNPType_ID) const
{
    return AMainNPType == 0 || AMainNPType == 1
        || (AMainNPType == 2
            && services::ReadConstValue(QStringLiteral("ShowPeriodForPlat"), QStringLiteral("N"), true) == QLatin1String("Y"))
        || ASpUNPType_ID == 10;
}

bool T_UNachPlatFrm::ValidateNachPeriod(const Variant&, const Variant&, const Variant&, const Variant&, QString& AError) const
{
    AError.clear();
    return true;
}

// True when no dated operation is earlier than the given day, which makes the balance an opening
// one. Days are compared and times ignored, so a row of the same day does no harm. For a balance
// of 01.01.2024, one row of 31.12.2023 gives false.
bool T_UNachPlatFrm::CheckSaldoDat(TDateTime SaldoDat) const
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return true;
    bool ok = true;
    try {
        const Variant here = CDS_->FieldByName(QStringLiteral("ID")).Value();
        const bool filtered = CDS_->Filtered();
        // The filter comes off so that rows of a subject not shown at the moment count as well; it
        // is put back after the walk.
        CDS_->SetFiltered(false);
        for (CDS_->First(); !CDS_->Eof() && ok; CDS_->Next())
            if (!CDS_->FieldByName(QStringLiteral("Dat")).IsNull()
                && CDS_->FieldByName(QStringLiteral("Dat")).AsDateTime().DayNumber() < SaldoDat.DayNumber())
                ok = false;
        CDS_->SetFiltered(filtered);
        // The balance being checked is the current row, and the walk has moved off it. The callers
        // go on reading and editing that row, so it has to be found again.
        CDS_->Locate(QStringLiteral("ID"), here);
    } catch (const std::exception&) {
        return true;
    }
    return ok;
}

// Decides whether the current row may become actual. Moves to states other than 2 pass at once.
// SetMultiState looks at the message and not at the result, so a refusal has to fill ErrMsg.
bool T_UNachPlatFrm::ValidateChangeState(int NewSpID, QString& ErrMsg)
{
    ErrMsg.clear();
    if (NewSpID != 2 || !CDS_ || CDS_->IsEmpty())
        return true;
    const int type = Int(CDS_, "SpUNPType_ID");
    const int kind = TypeInt(type, "SpMainNPType_ID");
    if (kind == 20) {
        // A balance may become actual if the register allows it for any balance, or if nothing on
        // the list is earlier than it. A balance without a date is not held back here.
        if (!services::UNPReestrCanActualSaldo(UNPReestr) && !CDS_->FieldByName(QStringLiteral("Dat")).IsNull()
            && !CheckSaldoDat(CDS_->FieldByName(QStringLiteral("Dat")).AsDateTime())) {
            ErrMsg = QStringLiteral("Состояние АКТУАЛЬНЫЙ может быть установлено только для начальных сальдо");
            return false;
        }
    } else if (services::IsBuhEnabled(Int(CDS_, "SpUNPReestr_ID")) && TypeRow(type)
        && TypeRow(type)->FieldByName(QStringLiteral("buhSpTrans_ID")).IsNull()) {
        // Budget accounting has to know which entry to post, so the type needs one. The row's own
        // register decides whether accounting is on, since a contract's rows may belong to several
        // registers. A type missing from the reference book is let through here.
        ErrMsg
            = QStringLiteral("Для данной операции не определена корреспонденция счетов (проводка) бюджетного учета.\r\nИзмените "
                             "состояние операции на любое, отличное от АКТУАЛЬНЫЙ, либо обратитесь к администратору "
                             "системы для настройки блока бюджетного учета");
        return false;
    }
    const int doc = Int(CDS_, "UPPJournal_ID");
    const db::TField& sum = CDS_->FieldByName(QStringLiteral("Summa"));
    // The service compares the amount with the journal document and gets ErrMsg to explain a
    // refusal. An empty amount goes to it as 0.
    if (!services::CheckPlatSumAllowed(Int(CDS_, "ID"), doc, ErrMsg, sum.IsNull() ? 0 : sum.AsCurrency().ToDouble()))
        return false;
    // a distributed payment keeps the code its document had on its posting date; the row's own code is
    // the one it has now, saved or not
    if (doc != 0 && Int(CDS_, "SpKBK_ID") != 0
        && services::SQLHasRecords(
            QStringLiteral("select j.ID from UppJournal j left join SpKBKHist h on j.KBK = h.KBK and coalesce(j.DatePost, j.Dat) "
                           "between coalesce(h.BegDat, '1900-01-01') and coalesce(h.EndDat, '2079-01-01') "
                           "left join SpKBK k on h.Sp_ID = k.ID "
                           "where j.ID = :Doc and k.Code <> (select k2.Code from SpKBK k2 where k2.ID = :KBK)"),
            {{QStringLiteral("Doc"), Variant(int32_t(doc))}, {QStringLiteral("KBK"), Variant(int32_t(Int(CDS_, "SpKBK_ID")))}})) {
        // The query looks up the code that the document's KBK had on its posting date, or on its
        // own date if it was not posted, with open ends taken as 1900 and 2079. A row comes back
        // just when both codes are known and differ, so a document with no entry in the history
        // passes.
        ErrMsg = QStringLiteral("Нельзя актуализировать распределение с другого КБК!");
        return false;
    }
    return true;
}

// Gives all selected rows one state, or none of them. A row that is refused may be skipped, but
// cancelling or an error puts the rows already changed back to their old states. Returns false
// when cancelled or when nothing is selected.
bool T_UNachPlatFrm::SetMultiState(int AState)
{
    const std::vector<int> ids = SelectedIDs();
    if (ids.empty() || !CDS_)
        return false;
    services::THourGlass hg;
    // Stays up for the whole walk, the putting back included, and is lowered on both ways out,
    // also when an exception is passed on.
    IsMultiChangingState = true;
    const Variant here = CDS_->FieldByName(QStringLiteral("ID")).Value();
    // the changes made so far go back when the walk is cancelled
    std::vector<std::pair<int, int>> done;
    bool cancelled = false;
    try {
        for (int id : ids) {
            // The ids were taken before the walk, so a missing row means that the list changed
            // underneath. The exception leads to the handler that puts the earlier rows back.
            if (!CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(id))))
                throw EOrmelError(QStringLiteral("Ошибка поиска записи в наборе данных!"));
            const int old = Int(CDS_, "SpUNPState_ID");
            // A row already in the wanted state is not recorded, so a cancelled walk does not
            // touch it.
            if (old == AState)
                continue;
            QString reason;
            bool perRecord = false;
            if (!services::CheckUserRights(
                    CDS_, UNPReestr, 2, QStringLiteral("UNachPlat"), Int(CDS_, "SpUNPType_ID"), false, perRecord, false))
                reason = QStringLiteral("У Вас нет прав на выполненение операции.");
            else
                ValidateChangeState(AState, reason);
            // An empty reason is the sign that both the rights and ValidateChangeState agreed.
            if (reason.isEmpty()) {
                CDS_->Edit();
                CDS_->FieldByName(QStringLiteral("SpUNPState_ID")).SetAsInteger(AState);
                CDS_->Post();
                // Recorded after Post has succeeded, together with the state to return to.
                done.emplace_back(id, old);
                continue;
            }
            const QString text
                = QStringLiteral("Операция: \"%1\" %2г.  сумма %3 р.\r\n%4")
                      .arg(forms::TextOf(CDS_, "UNPType"),
                          CDS_->FieldByName(QStringLiteral("Dat")).AsDateTime().ToQDate().toString(QStringLiteral("dd.MM.yyyy")),
                          CDS_->FieldByName(QStringLiteral("Summa")).AsCurrency().ToString(QLatin1Char(',')), reason);
            // Answer 1 skips this row and goes on. Any other answer, closing the window included,
            // cancels the change for all rows.
            if (ui::MessageDlgButtons(text, ui::miWarning,
                    {QStringLiteral("Пропустить данную операцию"), QStringLiteral("Отменить смену статуса")}, 1,
                    QStringLiteral("Предупреждение"))
                != 1) {
                cancelled = true;
                break;
            }
        }
    } catch (...) {
        cancelled = true;
        // Puts the states back from the last changed row to the first, then lets the exception
        // travel on. A row that can no longer be found is passed over.
        for (auto it = done.rbegin(); it != done.rend(); ++it)
            if (CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(it->first)))) {
                CDS_->Edit();
                CDS_->FieldByName(QStringLiteral("SpUNPState_ID")).SetAsInteger(it->second);
                CDS_->Post();
            }
        IsMultiChangingState = IsMultiChangingStateDoneUNachPlatAsked = false;
        throw;
    }
    if (cancelled)
        for (auto it = done.rbegin(); it != done.rend(); ++it)
            if (CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(it->first)))) {
                CDS_->Edit();
                CDS_->FieldByName(QStringLiteral("SpUNPState_ID")).SetAsInteger(it->second);
                CDS_->Post();
            }
    if (!here.IsEmptyOrNull())
        CDS_->Locate(QStringLiteral("ID"), here);
    // The walk has moved the cursor from row to row, so the user's selection is set anew. CanEdit
    // follows, because it counts the selected rows.
    SelectRows(ids);
    IsMultiChangingState = IsMultiChangingStateDoneUNachPlatAsked = false;
    CanEdit();
    return !cancelled;
}

// Appends an operation with its defaults and leaves it unposted for the user to complete. All
// refusals come before Append, so a false result means that no row was added.
bool T_UNachPlatFrm::AddOperation()
{
    if (!CDS_ || !CDS_->Active())
        return false;
    const bool inLease = UNachPlatAliasReestr(DetailAlias) == 0;
    // 1
    if (FUNPAr && !inLease) {
        ui::ShowWarningMsg(QStringLiteral("Учет операций для данного блока начислений/платежей ведется в разрезе договоров!\r\n"
                                          "Добавление операции необходимо произвести в карточке соответствующего договора."));
        return false;
    }
    // 2
    if (!services::CheckBuhBlock(UNPReestr))
        return false;
    // 3
    if (Editing(CDS_))
        CDS_->Post();
    // On a lease card the subject is the contract's tenant, on a subject card the card itself.
    int subj = 0;
    QString subjName;
    if (inLease) {
        if (Int(CDS, "ArID") == 0) {
            ui::ShowWarningMsg(QStringLiteral("Субъект не определен!\r\n\r\nОпределите субъект и попробуйте снова"));
            return false;
        }
        subj = Int(CDS, "ArID");
        subjName = forms::TextOf(CDS, "ArName");
        // A tenant chosen in the subject filter takes the new operation. Otherwise the row would
        // go to the main tenant and would not belong to the subject the user is looking at.
        if (SubjPanel->isVisible() && ShowSubjID != 0) {
            subj = ShowSubjID;
            for (const TSubj& s : SubjMDS)
                if (s.ID == subj)
                    subjName = s.Name;
        }
    } else {
        subj = Int(CDS, "ID");
        subjName = forms::TextOf(CDS, "FullName");
    }
    if (subj == 0) {
        ui::ShowWarningMsg(QStringLiteral("Субъект не определен!\r\n\r\nОпределите субъекта и попробуйте снова."));
        return false;
    }
    // 5: what remains of the benefit is proposed as the new accrual
    Currency benefit;
    static const int kBenefitReestrs[] = {202, 203, 204, 211, 213, 229, 239, 247};
    // The benefit is proposed for these registers alone, on cards that have the field and on lists
    // of up to 16 rows.
    if (CDS_->RecordCount() <= 16
        && std::find(std::begin(kBenefitReestrs), std::end(kBenefitReestrs), UNPReestr) != std::end(kBenefitReestrs)
        && CDS->FindField(QStringLiteral("TekArLgotSum"))) {
        const db::TField& tek = CDS->FieldByName(QStringLiteral("TekArLgotSum"));
        const db::TField* lgot = CDS->FindField(QStringLiteral("ArLgotSum"));
        // The current benefit comes first, then the general one, then zero. With TekArLgotSum
        // empty and ArLgotSum at 500, the proposal starts from 500.
        benefit = !tek.IsNull() ? tek.AsCurrency() : (lgot && !lgot->IsNull() ? lgot->AsCurrency() : Currency());
        std::vector<TBenefitRow> rows;
        // The walk leaves the cursor at the end and it is not put back, since Append moves to the
        // new row anyway.
        for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
            rows.push_back({Int(CDS_, "SpUNPState_ID"), TypeInt(Int(CDS_, "SpUNPType_ID"), "SpMainNPType_ID"),
                CDS_->FieldByName(QStringLiteral("Summa")).AsCurrency()});
        // From here on the variable holds the part not yet covered by actual accruals; zero means
        // that nothing is proposed.
        benefit = BenefitRemainder(benefit, rows);
    }
    // 6
    const int id = services::GetGenValue(QStringLiteral("UNachPlat"), true);
    // Without a key nothing is appended. The key is taken before Append for that reason.
    if (id == 0)
        return false;
    // 7
    CDS_->Append();
    CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    // A new operation starts as actual.
    Put(CDS_, "SpUNPState_ID", Variant(int32_t(2)));
    Put(CDS_, "SpUNPReestr_ID", Variant(int32_t(UNPReestr)));
    Put(CDS_, "Subj_ID", Variant(int32_t(subj)));
    Put(CDS_, "FullName", Variant(subjName));
    // A subject card's row gets no contract. A lease card's row takes the main contract with its
    // number and date, which the list shows without asking the server.
    if (inLease) {
        Put(CDS_, "Arenda_ID", CDS->FieldByName(QStringLiteral("Main_ID")).Value());
        Put(CDS_, "DogNum", CDS->FieldByName(QStringLiteral("DogNum")).Value());
        Put(CDS_, "DogDat", CDS->FieldByName(QStringLiteral("DogDat")).Value());
        if (CDS->FindField(QStringLiteral("SpKBK_ID")))
            Put(CDS_, "SpKBK_ID", CDS->FieldByName(QStringLiteral("SpKBK_ID")).Value());
    }
    // Finds the type for the proposed accrual: the lowest number above 10 among kinds 1 and 5 that
    // belongs to this register or to none. Of types 10, 15 for any register and 12 for another
    // register, 15 is taken.
    if (benefit > Currency()) {
        try {
            db::TDataSet* types = &services::Services().RefBook(QStringLiteral("SpUNPTypeCDS"));
            int best = 0;
            for (types->First(); !types->Eof(); types->Next()) {
                const int t = Int(types, "ID");
                const int k = Int(types, "SpMainNPType_ID");
                const int forReestr = Int(types, "ForSpUNPReestr_ID");
                if (t > 10 && (k == 1 || k == 5) && (forReestr == 0 || forReestr == UNPReestr) && (best == 0 || t < best))
                    best = t;
            }
            if (best != 0) {
                // The type goes in first, and the two calls that fill the dates come after it.
                Put(CDS_, "SpUNPType_ID", Variant(int32_t(best)));
                FillAuctionDueDate();
                FillAccrualDates(true);
            }
            // The amount is written even if no suitable type was found; the user then chooses one.
            // An error in this block costs the proposal and not the new row.
            CDS_->FieldByName(QStringLiteral("Summa")).SetAsCurrency(benefit);
        } catch (const std::exception&) {
        }
    }
    // 8
    if (CDS_->FieldByName(QStringLiteral("UPPJournal_ID")).IsNull())
        Put(CDS_, "IsManual", Variant(QStringLiteral("Y")));
    Put(CDS_, "UsePenja", Variant(QStringLiteral("Y")));
    Put(CDS_, "UseProcent", Variant(QStringLiteral("N")));
    // 9
    try {
        // Done last, when type, contract and register are in the row. A failure here is let go,
        // and the fields can be filled in by hand.
        SetKBKForType();
        SetDatNach();
    } catch (const std::exception&) {
    }
    // The second argument says that the row has just been added, which keeps its type open.
    CanEdit(0, true);
    FocusNewRow();
    return true;
}

// Deletes the chosen rows from the last to the first, asking about payments that the journal does
// not hold, and gathers the notices about penalties and balances to recalculate into one message.
void T_UNachPlatFrm::DeleteOperations()
{
    // CanEdit decides when DelBtn is enabled, so the same rule holds when the deletion is started
    // in another way than by the button.
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || !DelBtn->isEnabled() || !services::CheckBuhBlock(UNPReestr))
        return;
    std::vector<int> ids = RowsToDelete();
    QString notices;
    const bool canInsert
        = services::ReadConstValue(QStringLiteral("CanInsertPlatInJournal"), QStringLiteral("N"), true) == QLatin1String("Y");
    // The ids still to be selected afterwards: deleted rows leave it one by one, rows kept because
    // the user stopped stay in it.
    std::vector<int> left = ids;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        if (!CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(*it))))
            continue;
        const int type = Int(CDS_, "SpUNPType_ID");
        const int kind = TypeInt(type, "SpMainNPType_ID");
        // Payments alone get a question. If the journal still holds the document the payment can
        // be taken from there again, so nothing is asked.
        if (kind == 2 || kind == 200) {
            const int doc = Int(CDS_, "UPPJournal_ID");
            bool exists = false;
            if (doc != 0)
                exists = services::CallDBScalarFunction(QStringLiteral("UppJournalIDExists"), {Variant(int32_t(doc))}).AsInteger()
                    != 0;
            if (!exists) {
                if (canInsert) {
                    // moving the payment into the journal is left to the journal's own operation
                    const int r = ui::MessageDlgButtons(doc != 0
                            ? QStringLiteral("Удаляемый платеж в журнале платежных документов не найден.\r\nПереместить платеж в "
                                             "журнал?.\r\r")
                            : QStringLiteral("Удаляемый платеж был введен вручную (не из журнала платежных документов).\r\n"
                                             "Переместить платеж в журнал?."),
                        ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 3);
                    // Leaves the whole loop and not just this row. Rows deleted before stay
                    // deleted, and the rest are selected again at the end.
                    if (r != 1 && r != 2)
                        break;
                } else if (!Ask(doc != 0 ? QStringLiteral("Удаляемый платеж в журнале платежных документов и будет удален "
                                                          "безвозвратно.\r\nПродолжить операцию удаления платежа?")
                                         : QStringLiteral("Операция введена в карточку ВРУЧНУЮ и будет удалена безвозвратно.\r"
                                                          "Продолжить удаление операции?")))
                    break;
            }
        }
        // Type, state and date are read before the deletion, because the check for recalculation
        // needs them when the row is gone.
        const int state = Int(CDS_, "SpUNPState_ID");
        const TDateTime dat = CDS_->FieldByName(QStringLiteral("Dat")).AsDateTime();
        const int id = *it;
        CDS_->Delete();
        std::erase(left, id);
        // Takes the notices so far and returns them with new ones added. Passing the list of
        // remaining rows also keeps the method from showing a window for each deleted row.
        notices = CheckNeedRecalcPenja(true, id, type, state, dat, notices, &left);
    }
    if (!notices.isEmpty())
        ui::ShowInfoMsg(notices);
    SelectRows(left);
    CanEdit();
}

// Looks for later penalties and balances that rest on a changed or deleted operation and names
// them in the returned text. After a deletion the row is described by the arguments, otherwise by
// the current row. MsgStr is what earlier calls gathered and is returned unchanged if there is
// nothing to add.
QString T_UNachPlatFrm::CheckNeedRecalcPenja(bool IsDel, int SaveID, int ASpUNPType_ID, int ASpUNPState_ID, const TDateTime& ADat,
    const QString& MsgStr, const std::vector<int>* SelList)
{
    if (services::ReadConstValue(QStringLiteral("CheckNeedRecalcPenja"), QStringLiteral("N"), true) != QLatin1String("Y"))
        return MsgStr;
    if (!CDS_ || !CDS_->Active())
        return MsgStr;
    int id = SaveID, type = ASpUNPType_ID, state = ASpUNPState_ID;
    TDateTime dat = ADat;
    if (!IsDel && !CDS_->IsEmpty()) {
        id = Int(CDS_, "ID");
        type = Int(CDS_, "SpUNPType_ID");
        state = Int(CDS_, "SpUNPState_ID");
        dat = CDS_->FieldByName(QStringLiteral("Dat")).AsDateTime();
    }
    const int line = TypeInt(type, "ForNach_ID");
    if ((line < 10 || line > 13) || type == 22 || type == 23)
        return MsgStr;
    const int lookFor = line == 11 || line == 12 ? 12 : 13;
    QString result = MsgStr;
    const Variant here = CDS_->IsEmpty() ? Variant() : CDS_->FieldByName(QStringLiteral("ID")).Value();
    CDS_->DisableControls();
    // Remembered and restored rather than simply raised again, since the caller may have lowered
    // it already.
    const bool wasEvent = FIsEvent;
    FIsEvent = false;
    for (CDS_->First(); !CDS_->Eof(); CDS_->Next()) {
        const int rowType = Int(CDS_, "SpUNPType_ID");
        const TDateTime rowDat = CDS_->FieldByName(QStringLiteral("Dat")).AsDateTime();
        // Leaves out rows before the changed day, the changed row itself and rows in another
        // state. A row of the same day does count.
        if (rowDat.DayNumber() < dat.DayNumber() || Int(CDS_, "ID") == id || Int(CDS_, "SpUNPState_ID") != state)
            continue;
        const bool penalty = rowType == lookFor;
        // A balance depends on the operation when its ForNach_ID names the operation's type
        // itself, not the line used for the penalty.
        const bool balance = TypeInt(rowType, "SpMainNPType_ID") == 20 && TypeInt(rowType, "ForNach_ID") == type;
        if (!penalty && !balance)
            continue;
        const QString head = QStringLiteral("Необходимо пересчитать \"%1\" на %2")
                                 .arg(TypeText(rowType, "FullName"), rowDat.ToQDate().toString(QStringLiteral("dd.MM.yyyy")));
        // Deleting several accruals can lead to the same penalty row; the test keeps it from being
        // named twice.
        if (!result.contains(head))
            result += head + QStringLiteral("!\r\n");
    }
    if (!here.IsEmptyOrNull())
        CDS_->Locate(QStringLiteral("ID"), here);
    FIsEvent = wasEvent;
    CDS_->EnableControls();
    // Without a list of rows the call stands alone and shows its text itself. DeleteOperations
    // passes one and shows the gathered text once.
    if (!SelList && !result.isEmpty())
        ui::ShowInfoMsg(result);
    return result;
}

// Checks the current row; the values passed are replaced by that row's own. On an empty list type
// 0 has no line, and the check ends there.
void T_UNachPlatFrm::CheckNeedRecalcPenja()
{
    CheckNeedRecalcPenja(false, 0, 0, 2, TDateTime(), QString(), nullptr);
}

// Moves the operations to a new subject after asking. True lets the caller go on and also covers
// the cases where there is nothing to move or the question is switched off; false means that the
// user declined or that the move failed.
bool T_UNachPlatFrm::ChangeSubj(int OldSubj, int NewSubj, const QString& NewSubjName, bool IsMust)
{
    if (OldSubj == NewSubj || NewSubj == 0 || !CDS_ || !CDS_->Active() || CDS_->IsEmpty()
        || services::ReadConstValue(QStringLiteral("MsgChangeUnachPlatSubj"), QStringLiteral("Y"), true) != QLatin1String("Y")
        || InOutsideRegisterView())
        return true;
    auto moves = [&] {
        const int subj = Int(CDS_, "Subj_ID");
        // With a known old subject just its rows move. With 0 all rows that are not the new
        // subject's do: of rows with subjects 5, 7 and 9, a change from 0 to 9 takes the first
        // two, and a change from 5 to 9 the first one.
        return OldSubj == 0 ? subj != NewSubj : subj == OldSubj;
    };
    const Variant here = CDS_->FieldByName(QStringLiteral("ID")).Value();
    bool any = false;
    // A first pass that changes nothing, so the user is not asked when no row would move.
    for (CDS_->First(); !CDS_->Eof() && !any; CDS_->Next())
        any = moves();
    if (!any) {
        CDS_->Locate(QStringLiteral("ID"), here);
        return true;
    }
    // IsMust changes the wording and offers "Отмена" instead of "Нет"; declining gives false
    // either way.
    const bool yes = IsMust
        ? ui::MessageDlgButtons(QStringLiteral("Необходимо переместить финансовую информацию на нового субъекта!\r\n\r\n"
                                               "Выполнить перемещение финансовой информации?"),
              ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1, QStringLiteral("Подтверждение"))
            == 1
        : Ask(QStringLiteral("Вы хотите переместить финансовую информацию на нового субъекта?"));
    bool result = false;
    if (yes) {
        CDS_->DisableControls();
        try {
            for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
                if (moves()) {
                    CDS_->Edit();
                    CDS_->FieldByName(QStringLiteral("Subj_ID")).SetAsInteger(NewSubj);
                    Put(CDS_, "FullName", Variant(NewSubjName));
                    CDS_->Post();
                }
            result = true;
            // The form's key and the key of the open rows change together. The next Init for the
            // new subject then finds no difference and does not read the rows again, which would
            // touch the changes not yet saved.
            if (Subj_ID != 0)
                Subj_ID = NewSubj;
            if (TekSubjID > 0)
                TekSubjID = NewSubj;
        } catch (const std::exception& e) {
            if (Editing(CDS_))
                CDS_->Cancel();
            ui::ShowWarningMsg(QStringLiteral("Ошибка переноса финансовой информации. \r\n") + QString::fromUtf8(e.what())
                + QStringLiteral("\r\n\r\nОперация не выполнена"));
        }
        CDS_->EnableControls();
    }
    CDS_->Locate(QStringLiteral("ID"), here);
    return result;
}

// Tells whether the lease is present in the outside register's view; ChangeSubj does not move
// operations of such a lease. Any doubt, an error included, gives false.
bool T_UNachPlatFrm::InOutsideRegisterView() const
{
    // only the installation that keeps its leases in the outside register has the view
    if (services::ReadConstValue(QStringLiteral("Velko_ID"), QStringLiteral("0")).trimmed() != QLatin1String("23391")
        || Arenda_ID == 0)
        return false;
    try {
        // Looks in PostgreSQL's catalogue first, because selecting from a view that does not exist
        // would be an error and not an empty result.
        if (services::GetSQLStr(QStringLiteral("select count(*) from pg_catalog.pg_class c where c.relkind = 'v' and "
                                               "lower(c.relname) = 'iolarendaview'"))
                .toInt()
            == 0)
            return false;
        return !services::GetSQLStr(
            QStringLiteral("select ID from ioLArendaView where ID = :ID"), {{QStringLiteral("ID"), Variant(int32_t(Arenda_ID))}})
                    .isEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

// Moves the listed operations to another register. Nothing happens without rows, for register 0,
// for the form's own register, or when the current row is already in the new one.
void T_UNachPlatFrm::ChangeReestr(int NewReestr, bool WithMsg)
{
    if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty() || NewReestr == 0 || NewReestr == UNPReestr
        || Int(CDS_, "SpUNPReestr_ID") == NewReestr)
        return;
    try {
        // The new number has to exist in the reference book, and a book that cannot be read stops
        // the change as well.
        if (services::MoneyRefDataSet(QStringLiteral("SpUNPReestrCDS"))
                ->Lookup(QStringLiteral("ID"), Variant(int32_t(NewReestr)), QStringLiteral("ID"))
                .IsEmptyOrNull())
            return;
    } catch (const std::exception&) {
        return;
    }
    if (WithMsg
        && services::AskButtons(QStringLiteral("Вы действительно хотите сменить реестр финансового блока?"), ui::miConfirmation,
               {QStringLiteral("Да"), QStringLiteral("Нет")}, 1)
            != 1)
        return;
    const Variant here = CDS_->FieldByName(QStringLiteral("ID")).Value();
    CDS_->DisableControls();
    try {
        for (CDS_->First(); !CDS_->Eof(); CDS_->Next())
            if (Int(CDS_, "SpUNPReestr_ID") != NewReestr) {
                CDS_->Edit();
                CDS_->FieldByName(QStringLiteral("SpUNPReestr_ID")).SetAsInteger(NewReestr);
                CDS_->Post();
            }
        // Both values change together once all rows are posted, so that the next Init does not
        // take the new register for a different list and reopen it.
        UNPReestr = TekUNPReestr = NewReestr;
    } catch (const std::exception& e) {
        if (Editing(CDS_))
            CDS_->Cancel();
        ui::ShowWarningMsg(QStringLiteral("Ошибка смены реестра финансового блока. \r\n") + QString::fromUtf8(e.what())
            + QStringLiteral("\r\n\r\nОперация не выполнена"));
    }
    CDS_->EnableControls();
    CDS_->Locate(QStringLiteral("ID"), here);
}

// Collects the tenants for the subject filter from the card's page of subjects. The panel appears
// from two subjects on, as with one there is nothing to choose.
void T_UNachPlatFrm::RefreshSubjFilter(db::TDataSet* AArSubjCDS_)
{
    db::TDataSet* subjects = AArSubjCDS_;
    if (!subjects && CardFrm && UNachPlatAliasReestr(DetailAlias) == 0)
        subjects = CardFrm->DetailDataSet(QStringLiteral("ArSubj"));
    // Emptied first: a card without subjects must not keep those of the card shown before.
    SubjMDS.clear();
    MainSubjID = 0;
    if (subjects && subjects->Active()) {
        const Variant here = subjects->IsEmpty() ? Variant() : subjects->FieldByName(QStringLiteral("ID")).Value();
        // a liquidated tenant's rows stay his, as a previous tenant's do
        const int liquidated = services::LiquidatedSubjTypeID();
        // the subjects' page follows its rows: walked in sight, it read each subject's sub-leases anew
        subjects->DisableControls();
        for (subjects->First(); !subjects->Eof(); subjects->Next()) {
            const int type = Int(subjects, "SpSubjType_ID");
            const int id = Int(subjects, "Subj_ID");
            // Keeps types 1 and 10 and the liquidated type, if one is defined, and takes a subject
            // once even if the page lists it several times. Rows without a subject are passed
            // over.
            if ((type != 1 && type != 10 && (liquidated <= 0 || type != liquidated)) || id == 0
                || std::any_of(SubjMDS.begin(), SubjMDS.end(), [id](const TSubj& s) { return s.ID == id; }))
                continue;
            SubjMDS.push_back({id, forms::TextOf(subjects, "ArName"), type});
            // Type 1 is the main tenant, handed to FillSubjects separately from the names.
            if (type == 1)
                MainSubjID = id;
        }
        // The dataset belongs to the card's own page, so its current row is put back before its
        // controls are enabled again.
        if (!here.IsEmptyOrNull())
            subjects->Locate(QStringLiteral("ID"), here);
        subjects->EnableControls();
    }
    const bool show = SubjMDS.size() >= 2;
    SubjPanel->setVisible(show);
    if (!show)
        return;
    std::vector<std::pair<int, QString>> names;
    for (const TSubj& s : SubjMDS)
        names.emplace_back(s.ID, s.Name);
    FillSubjects(names, MainSubjID);
}

// Shows the tick box where the administration mark applies and sets it from the card's checks.
// FChecks stays null elsewhere, and the click handler and DoneUNachPlatOpen rely on that.
void T_UNachPlatFrm::InitDoneUNachPlatCB()
{
    FChecks = nullptr;
    // Null for a missing card form and for a card that is not a lease window alike; the box is
    // hidden in both cases.
    auto* lease = dynamic_cast<datasets::ILeaseCardWindow*>(CardFrm);
    bool applies = false;
    if (lease && CDS && CDS->Active() && !CDS->IsEmpty()) {
        try {
            applies = services::NeedUNachPlatApplies(services::GetDataSetReestrID(CDS, Reestr));
        } catch (const std::exception&) {
        }
    }
    DoneUnachPlatCB->setVisible(applies);
    if (!applies)
        return;
    FChecks = lease->ChecksForUNachPlatAdmin();
    const int done = services::SprIDByWorkName(QStringLiteral("SpCheckName"), QStringLiteral("DoneUnachPlat"));
    bool ticked = false;
    if (FChecks && FChecks->Active() && done != 0) {
        // The checks are shown elsewhere on the card, so their current row is remembered and put
        // back after the search.
        const db::TBookmark mark = FChecks->GetBookmark();
        for (FChecks->First(); !FChecks->Eof() && !ticked; FChecks->Next())
            ticked = Int(FChecks, "SpCheckName_ID") == done;
        if (FChecks->BookmarkValid(mark))
            FChecks->GotoBookmark(mark);
    }
    const QSignalBlocker quiet(DoneUnachPlatCB);
    DoneUnachPlatCB->setChecked(ticked);
    // a mark set or taken off elsewhere shows here
    services::OpenCards().SetDoneUnachPlatCB = [box = QPointer<QCheckBox>(DoneUnachPlatCB)](bool AOn) {
        // The callback lives in the shared OpenCards object and may outlast this page; the guarded
        // pointer is null by then. There is one such callback, so the page initialised last is the
        // one that follows the marks.
        if (!box)
            return;
        const QSignalBlocker quiet(box.data());
        box->setChecked(AOn);
    };
}

// True when the mark applies but is not set yet. isHidden is asked, and not isVisible, because the
// box counts even while its page is not in front.
bool T_UNachPlatFrm::DoneUNachPlatOpen() const
{
    return FChecks && !DoneUnachPlatCB->isHidden() && !DoneUnachPlatCB->isChecked();
}

// Called after the rent run whether or not it did anything; it stays silent when the mark does not
// apply or is already there.
void T_UNachPlatFrm::AskDoneUNachPlat()
{
    if (!DoneUNachPlatOpen())
        return;
    if (services::AskButtons(QStringLiteral("Установить признак \"Администрирование поступлений проведено\"?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1)
        == 1)
        services::MarkDoneUNachPlat(true, FChecks, CDS);
}

// Starts a new run of the totals and replaces the one before. The keys come from the card and the
// subject filter and not from the rows, so it can be called before the rows are open.
void T_UNachPlatFrm::RefreshItog()
{
    const bool inLease = UNachPlatAliasReestr(DetailAlias) == 0 && CardFrm;
    int arenda = 0;
    // The contract is the key when the accounting goes by contract or when the register asks for
    // it; this also decides the title of the group.
    if (inLease && (FUNPAr || services::UNPReestrItogForDog(UNPReestr)))
        arenda = Int(CDS, "Main_ID");
    int subj = 0;
    if (!inLease)
        subj = Int(CDS, "ID");
    else if (ShowSubjID != 0)
        subj = ShowSubjID;
    else if (arenda == 0)
        subj = Int(CDS, "ID");
    ItogGroup->setTitle(arenda != 0 ? QStringLiteral("Общие итоги (Договор)") : QStringLiteral("Общие итоги (Субъект)"));
    services::ResolveRefreshItogThreadPriority();
    const QString priority = GlobalInfo().ClientConfig.RefreshItogThreadPriority;
    // Earlier runs are stopped before the new one is made, so that a late result of theirs cannot
    // overwrite the new totals.
    StopThreads();
    // Stays false until ItogDone receives the final call of a complete run.
    setProperty("ItogReady", false);
    auto* t = new UNPRefreshItogThread(this, arenda, subj, UNPReestr, IsCredit);
    // The pool and WithPenja have to be set before Prepare, which reads WithPenja to decide on
    // column 6. With a null pool the thread makes one of its own.
    t->Pool = services::ServerReaderPool();
    // the current penalty only where the register names its penalty run
    try {
        const Variant penja = services::MoneyRefDataSet(QStringLiteral("SpUNPReestrCDS"))
                                  ->Lookup(QStringLiteral("ID"), Variant(int32_t(UNPReestr)), QStringLiteral("AutoNachPenja"));
        t->WithPenja = !penja.IsEmptyOrNull() && !penja.AsString().trimmed().isEmpty();
    } catch (const std::exception&) {
        t->WithPenja = false;
    }
    try {
        t->Prepare();
    } catch (const std::exception&) {
        // without its texts the thread reads nothing and the totals stay as they are
    }
    // Listed before it is started, because ItogDone ignores a thread it does not find in the list.
    ThreadList.push_back(t);
    t->start(QThread::Priority(ItogThreadPriority(priority)));
}

// Takes the values of a run, partial or final, into the edits. It is called through the event
// queue, so the thread may have been replaced in the meantime: the pointer is searched for in the
// list first and read after that.
void T_UNachPlatFrm::ItogDone(UNPRefreshItogThread* AThread, bool AFinal)
{
    // a run that was replaced shows nothing more
    if (std::find(ThreadList.begin(), ThreadList.end(), AThread) == ThreadList.end() || AThread->Stopped)
        return;
    for (std::size_t i = 0; i < 10; ++i) {
        Itog[i].Value = AThread->ItogSum[i];
        // Written in the Russian manner with two decimals: 1234.5 appears as 1 234,50.
        const double v = AThread->ItogSum[i].ToDouble();
        ItogEdit[i]->setText(QLocale(QLocale::Russian).toString(v, 'f', 2));
    }
    // Both are needed, since a partial call may arrive when the thread has already raised
    // FinishFlag.
    if (AFinal && AThread->FinishFlag)
        setProperty("ItogReady", true);
}

// Reads the rows again and stands on SaveID, or on the last row if it is 0 or no longer there.
// With CheckChanges the user is asked before unsaved changes are dropped, and a refusal leaves
// everything as it is.
void T_UNachPlatFrm::RefreshCard(int SaveID, bool CheckChanges)
{
    if (!CDS_)
        return;
    if (CheckChanges && (Editing(CDS_) || Changes(CDS_) > 0)
        && ui::MessageDlgButtons(
               kUnsaved, ui::miWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2, QStringLiteral("Предупреждение"))
            != 1)
        return;
    // An edit in progress is given up before the rows are opened anew.
    if (Editing(CDS_))
        CDS_->Cancel();
    TekArendaID = -1; // reopened whatever changed
    ReopenRows();
    if (SaveID == 0 || !CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(SaveID))))
        CDS_->Last();
    NeedRefreshCard = false;
    // The totals are read again too, since the keys may be the same while the sums on the server
    // have changed.
    RefreshItog();
    CanEdit();
}

// True when the card's scheme is marked as credit. A card without the field, an empty or unknown
// scheme and a book that cannot be read all give false, and with it the ordinary totals.
bool T_UNachPlatFrm::IsCreditScheme() const
{
    const db::TField* f = CDS && CDS->Active() ? CDS->FindField(QStringLiteral("SpUNPThreme_ID")) : nullptr;
    if (!f || f->IsNull())
        return false;
    try {
        db::TDataSet* schemes = services::MoneyRefDataSet(QStringLiteral("SpUNPThremeCDS"));
        schemes->SetFiltered(false);
        return schemes->Locate(QStringLiteral("ID"), Variant(int32_t(f->AsInteger())), {})
            && forms::TextOf(schemes, "IsCredit") == QLatin1String("Y");
    } catch (const std::exception&) {
        return false;
    }
}

// Carries out a menu entry. The order is fixed: unsaved changes are dealt with first, then the
// shared record is filled for the dialogs, then the entry runs, and the rows are reloaded if it
// did something.
void T_UNachPlatFrm::RunOperation(QAction* AAction)
{
    // A lease card names its tenant in ArID and ArName, a subject card itself in ID and FullName.
    const int subj = CDS ? Int(CDS, UNachPlatAliasReestr(DetailAlias) ? "ID" : "ArID") : 0;
    const QString name = CDS ? forms::TextOf(CDS, UNachPlatAliasReestr(DetailAlias) ? "FullName" : "ArName") : QString();
    bool ran = false;
    if (AAction == DolgN && CDS) {
        if (UNachPlatAliasReestr(DetailAlias) == 0 && Int(CDS, "Parent_ID") != 0) {
            ui::ShowWarningMsg(
                QStringLiteral("Информация о задолженности по договору обременения \r\nможет быть доступна только из "
                               "карточки договора!\r\n\r\nВернитесь на карточку договора и попробуйте снова"));
            return;
        }
        ShowDolgFrm(CDS, EditMode, services::GetDataSetReestrID(CDS, Reestr), this);
        return;
    }
    // the runs read the server's rows: the card's changes are saved first, or nothing runs
    const bool saved
        = AAction == AutoNachAPN || AAction == AutoNachPenjaN || AAction == AutoNachSaldoN || AAction == AutoNachCreditPlatN;
    // Taken before saving, because saving may read the rows anew and move the cursor; the reload
    // then returns to this row.
    const int here = CDS_ && CDS_->Active() && !CDS_->IsEmpty() ? Int(CDS_, "ID") : 0;
    if (saved && !SaveCardBeforeRun(AAction))
        return;
    // a lease card's runs are for its contract: the dialogs take it from the shared chosen record
    const bool contract = UNachPlatAliasReestr(DetailAlias) == 0 && CDS && CDS->Active() && !CDS->IsEmpty();
    // Not the same set as above: the planned rent calculation needs the shared record but no
    // saving, while the instalment run needs saving but takes its card directly.
    const bool runs = AAction == AutoNachAPN || AAction == AutoNachPenjaN || AAction == AutoCalcAPN || AAction == AutoNachSaldoN;
    if (runs && contract) {
        services::tSprCommonRecord& chosen = services::SprChoice();
        const bool filled = services::ReestrTableKindOf(services::GetDataSetReestrID(CDS, Reestr)) == 5
            ? services::FillLArendaCommonRecord(CDS, chosen, false)
            : services::FillArendaCommonRecord(CDS, chosen, false);
        // A record filled halfway, or one left from another contract, must not reach the dialog,
        // so a failure empties it.
        if (!filled)
            chosen = services::tSprCommonRecord();
    }
    if (AAction == AddPlatN || AAction == AddPenjaPlatN) {
        AddPlatFromJournal(AAction == AddPenjaPlatN);
        return;
    }
    if (AAction == ExportN) {
        services::ExportGridToFile(Reestr, services::ExportGridOf(*Grid), services::efXlsx, false, false, 0, false);
        return;
    }
    if (AAction == ShowPlatN || AAction == ShowAllPlatN) {
        ShowPlatInJournal(AAction == ShowAllPlatN);
        return;
    }
    if (AAction == ShowTransN || AAction == ShowAllTransN) {
        ShowRowTrans(AAction == ShowAllTransN);
        return;
    }
    if (AAction == ShowUINN || AAction == ShowAllUINN) {
        ShowRowUIN(AAction == ShowAllUINN);
        return;
    }
    if (AAction == AutoNachAPN) {
        // The rows are reloaded after a run that did something; the question about the mark
        // follows in any case, after the reload.
        ran = services::RunAutoNachAP(UNPReestr, contract, subj, name);
        if (ran)
            RefreshCard(here, true);
        AskDoneUNachPlat();
        return;
    } else if (AAction == AutoNachPenjaN)
        ran = services::RunAutoNachPenja(UNPReestr, contract, subj, PenaltyDefaultState(), name);
    else if (AAction == AutoCalcAPN)
        ran = services::RunAutoCalcAP(UNPReestr, Reestr, contract, name, subj);
    else if (AAction == AutoNachSaldoN)
        ran = services::RunAutoNachSaldo(UNPReestr, contract, subj, name);
    else if (AAction == AutoNachCreditPlatN && CDS && IsCreditScheme()) {
        auto* card = dynamic_cast<db::TClientDataSet*>(CDS);
        // the refinancing rate is that of the contract's publication
        auto* lease = dynamic_cast<datasets::ILeaseCardWindow*>(CardFrm);
        // Without a lease window there is no publication, and 1 January 1900 stands for that.
        const TDateTime published = lease ? lease->PublicationDocDate() : TDateTime::EncodeDate(1900, 1, 1);
        const int savePoint = card ? card->SavePoint() : 0;
        ran = RunAutoNachCreditPlat(UNPReestr, CDS, published);
        // parameters edited in a dialog that did not start go back
        if (!ran && card)
            card->SetSavePoint(savePoint);
    } else if (AAction == RePlatN) {
        if (!CDS_ || !CDS_->Active() || CDS_->IsEmpty())
            return;
        // A payment entered by hand has no journal document whose amount could be split again.
        if (Int(CDS_, "UPPJournal_ID") == 0) {
            services::ShowError(QStringLiteral("Операция недопустима для платежей ручного ввода."));
            return;
        }
        // the re-split works on the server's row: the user may save the card's changes first
        if (!SaveBeforeJournal())
            return;
        // a saved card may have read its rows anew: the re-split is of the row the user stood on
        if (CDS_->IsEmpty() || (Int(CDS_, "ID") != here && !CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(here)))))
            return;
        int written = 0;
        try {
            // The service may report through written the row to stand on afterwards; 0 leaves the
            // row the user was on.
            ran = services::RePlat(CDS, CDS_, QString(), &written);
        } catch (const EAbort&) {
            // An abort is a deliberate quiet stop and is passed on without a message; it has to be
            // caught ahead of the general handler.
            throw;
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
            return;
        }
        // changes kept unsaved are not dropped by the reload without a question
        if (ran)
            RefreshCard(written != 0 ? written : here, true);
        return;
    }
    // Reached by the runs that have no reload of their own. After a run that saved first, the row
    // remembered before the saving is used, otherwise the current one.
    if (ran)
        RefreshCard(saved ? here : (CDS_ && !CDS_->IsEmpty() ? Int(CDS_, "ID") : 0), saved);
}

// True when the run may start: nothing was changed, or the user agreed and the saving succeeded.
// Unlike SaveBeforeJournal it offers no way to go on without saving, since the runs work on the
// server's rows.
bool T_UNachPlatFrm::SaveCardBeforeRun(QAction* AAction)
{
    if (Editing(CDS_))
        CDS_->Post();
    if (!CardFrm || !CardFrm->IsChangeCard())
        return true;
    const bool lease = SysTableID == 4 || SysTableID == 5;
    // The texts below differ by card and run; the two answers and what follows from them are the
    // same.
    QString text
        = QStringLiteral("Карточка содержит несохраненные изменения, которые не будут учтены в ходе операции.\r\nДля "
                         "корректного расчета рекомендуем сохранить выполненные изменения. \r\n\r\nСохранить изменения?");
    if (lease && AAction == AutoNachAPN)
        text = QStringLiteral("Карточка содержит несохраненные изменения, которые не будут учтены в ходе операции. Для "
                              "корректного расчета рекомендуем сохранить выполненные изменения. \r\n\r\nСохранить изменения?");
    else if (lease && AAction == AutoNachPenjaN)
        text
            = QStringLiteral("Карточка содержит несохраненные изменения, которые не будут учтены в ходе операции.\r\nДля "
                             "корректного расчета \r\nрекомендуем сохранить выполненные изменения. \r\n\r\nСохранить изменения?");
    else if (SysTableID == 5 && AAction == AutoNachCreditPlatN)
        text = QStringLiteral("Карточка содержит несохраненные изменения, которые не будут утены в ходе операции.\r\nДля "
                              "корректного расчета рекомендуем сохранить выполненные изменения. \r\n\r\nСохранить изменения?");
    if (services::AskButtons(text, ui::miWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1) != 1)
        return false;
    return CardFrm->SaveInHost();
}

// Proposes the state for the penalty run: 4 when the contract has operations but none in state 2,
// otherwise 2. Rows in states 1 and 4 give 4; one row in state 2 among them gives 2; an empty list
// and a subject card give 2.
int T_UNachPlatFrm::PenaltyDefaultState()
{
    if (UNachPlatAliasReestr(DetailAlias) != 0 || !CDS_ || !CDS_->Active())
        return 2;
    bool any = false, inTwo = false;
    const bool filtered = CDS_->Filtered();
    const db::TBookmark mark = CDS_->GetBookmark();
    CDS_->DisableControls();
    // The whole contract counts and not just the subject chosen in the filter. The filter and the
    // place in the list are restored below.
    CDS_->SetFiltered(false);
    for (CDS_->First(); !CDS_->Eof() && !inTwo; CDS_->Next()) {
        any = true;
        inTwo = Int(CDS_, "SpUNPState_ID") == 2;
    }
    CDS_->SetFiltered(filtered);
    if (CDS_->BookmarkValid(mark))
        CDS_->GotoBookmark(mark);
    CDS_->EnableControls();
    return any && !inTwo ? 4 : 2;
}

// Opens the payment journal filtered for this card and takes over the payment chosen there. The
// filter is built from the budget code, the taxpayer number and, on a lease, the territory codes.
// On a subject card with accounting by contract the journal is for viewing.
bool T_UNachPlatFrm::AddPlatFromJournal(bool AFines)
{
    if (!CDS || !CDS_ || !CDS_->Active())
        return false;
    const bool inLease = UNachPlatAliasReestr(DetailAlias) == 0 && !CDS->IsEmpty();
    const bool viewOnly = UNachPlatAliasReestr(DetailAlias) != 0 && FUNPAr;
    // Fines are looked for in the journal of register 245; other payments go by the form's own
    // register.
    const int reestr = AFines ? 245 : UNPReestr;
    // 1: the code to match
    TPlatJournalFilterInput in;
    in.Fines = AFines;
    in.LeaseCard = inLease;
    if (AFines) {
        int kbk = 0;
        QString list;
        services::GetKBKForPenja(245, CDS, kbk, list);
        if (kbk == 0) {
            // The service returns no single code: a comma in the list means several candidates,
            // which is worth a warning. With none at all the method ends quietly.
            if (list.contains(QLatin1Char(',')))
                services::ShowWarning(
                    QStringLiteral("Невозможно однозначно определить КБК\r\nВыполните операцию из карточки договора"));
            return false;
        }
        in.KBKID = kbk;
    } else if (CDS->FindField(QStringLiteral("SpKBK_ID"))) {
        in.KBKID = Int(CDS, "SpKBK_ID");
    }
    // 2: the card's unsaved rows first, as the user decides
    if (!SaveBeforeJournal())
        return false;
    // Empties the shared choice before the journal opens, so rec.Choose afterwards speaks of this
    // dialog and not of an earlier one. rec refers to that same shared record.
    PreparePlatRec(inLease);
    services::TPlatRec& rec = services::PlatChoice();
    // 3, 4: the filter and its caption
    const char* innField = inLease ? "ArINN" : "INN";
    // The name of the field depends on the card, and a card without it leaves the taxpayer number
    // out of the filter.
    if (CDS->FindField(QString::fromLatin1(innField)))
        in.INN = forms::TextOf(CDS, innField);
    if (inLease) {
        // Territory codes are matched on a lease card unless the constant allows payments of other
        // territories. If the server cannot give them they stay empty.
        in.AnyOKATO = services::ReadConstValue(QStringLiteral("DistributePaymentIfNotMatchOKATO"), QStringLiteral("N"), true)
            == QLatin1String("Y");
        if (!in.AnyOKATO)
            try {
                in.OKATO
                    = services::Services().AppServer().Call(QStringLiteral("GetOKATOForDog"), int32_t(rec.ArDogID)).AsString();
                in.OKTMO
                    = services::Services().AppServer().Call(QStringLiteral("GetOKTMOForDog"), int32_t(rec.ArDogID)).AsString();
            } catch (const std::exception&) {
            }
    }
    in.AnyKBK = services::ReadConstValue(QStringLiteral("DistributePaymentIfNotMatchKBK"), QStringLiteral("N"), true)
        == QLatin1String("Y");
    if (in.KBKID != 0)
        in.KBKCode = services::GetKBKText(in.KBKID, 1);
    const TPlatJournalFilter filter = PlatJournalFilterForUNachPlat(in);
    // 5, 6
    if (!services::ShowppJournal(reestr, 0, !viewOnly, filter.Where, filter.Caption, false) || viewOnly || !rec.Choose)
        return false;
    return TakeChosenPlat();
}

// Called before a journal window, which shows the server's rows. True means go on: nothing was
// unsaved, the user saved, or the user chose to go on without saving.
bool T_UNachPlatFrm::SaveBeforeJournal()
{
    if (Editing(CDS_))
        CDS_->Post();
    if (Changes(CDS_) == 0)
        return true;
    const int answer = services::AskButtons(
        QStringLiteral("В журнале обнаружены несохраненные изменения. \r\nНесохраненные изменения, которые связаны с журналом "
                       "платежных документов, будут не отражены в журнале.\r\nДля корректного отображения журнала "
                       "рекомендуем сохранить изменения в карточке.\r\n\r\nСохранить изменения?"),
        2, {QStringLiteral("Да"), QStringLiteral("Продолжить без сохранения"), QStringLiteral("Отмена")}, 2);
    if (answer == 3 || answer == 0)
        return false;
    // Answer 1 counts if the saving succeeded, and without a card form it gives false. Answer 2
    // goes on, and 3 or 0 has already returned above.
    return answer != 1 || (CardFrm && CardFrm->SaveInHost());
}

// Empties the shared payment record and, on a lease card, fills in the contract's keys. SpRecArDog
// is kept by the form, because AddPlatRecRows takes the tenant, contract number and code from it
// after the journal has closed.
void T_UNachPlatFrm::PreparePlatRec(bool AInLease)
{
    services::TPlatRec& rec = services::PlatChoice();
    services::ClearPlatRec(rec);
    SpRecArDog = services::tSprCommonRecord();
    if (!AInLease)
        return;
    // An incomplete record is thrown away as a whole, and AddPlatRecRows then reads the same
    // values from the card's fields.
    if (!services::FillArendaCommonRecord(CDS, SpRecArDog, false))
        SpRecArDog = services::tSprCommonRecord();
    rec.ArDogID = Int(CDS, "Main_ID");
    rec.ArDogSpKBK_ID = Int(CDS, "SpKBK_ID");
    rec.SpArDogType_ID = Int(CDS, "SpArDogType_ID");
    rec.SpUNPThreme_ID = CDS->FindField(QStringLiteral("SpUNPThreme_ID"))
        ? CDS->FieldByName(QStringLiteral("SpUNPThreme_ID")).Value()
        : Variant::Null();
}

// Takes over the payment chosen in the journal. In the automatic case the service writes the
// distribution without this form's dataset, so the rows are read again; otherwise new rows are
// added here and the amount gets the focus.
bool T_UNachPlatFrm::TakeChosenPlat()
{
    services::TPlatRec& rec = services::PlatChoice();
    if (rec.Auto) {
        services::SavePlatDistribution(nullptr, rec);
        RefreshCard(0, false);
        return true;
    }
    const bool added = AddPlatRecRows(rec) > 0;
    if (added)
        FocusEditor(QStringLiteral("SummaDBEdit"));
    return added;
}

// Shows the journal at the row's document, or with AAll all documents that have operations of this
// contract or subject. If a payment is chosen there, it is taken over as from the add entry.
bool T_UNachPlatFrm::ShowPlatInJournal(bool AAll)
{
    if (!CDS || !CDS_ || !CDS_->Active())
        return false;
    const int document = CDS_->IsEmpty() ? 0 : Int(CDS_, "UPPJournal_ID");
    if (!AAll && document == 0)
        return false;
    const bool inLease = UNachPlatAliasReestr(DetailAlias) == 0 && !CDS->IsEmpty();
    if (!SaveBeforeJournal())
        return false;
    // a choice there is taken only where the add item could take it
    const bool choose = AddPlatN->isEnabled() && AddPlatN->text() == QLatin1String("Добавить платеж из журнала");
    // Has to come before the journal opens, as it empties the choice that is tested afterwards.
    PreparePlatRec(inLease);
    QString where;
    if (AAll) {
        // M is the journal's table in the service's query. On a lease card with Main_ID 15 the
        // condition asks for documents that a row of UNachPlat with Arenda_ID=15 refers to.
        const int key = inLease ? Int(CDS, "Main_ID") : Int(CDS, "ID");
        where = QStringLiteral("Exists(Select ID From UNachPlat Where UPPJournal_ID=M.ID And %1=%2)")
                    .arg(inLease ? QStringLiteral("Arenda_ID") : QStringLiteral("Subj_ID"))
                    .arg(key);
    }
    if (!services::ShowppJournal(240, document, choose, where, QString(), false) || !choose || !services::PlatChoice().Choose)
        return false;
    return TakeChosenPlat();
}

void T_UNachPlatFrm::ShowRowTrans(bool AAll)
{
    if (!CDS_ || !CDS_->Active() || (!AAll && CDS_->IsEmpty()) || !SaveBeforeJournal())
        return;
    // A row id of 0 asks for the entries of the whole contract or subject instead of one
    // operation.
    services::ShowBuhTransFrm(
        CDS_, 0, 0, Arenda_ID, Subj_ID, AAll || CDS_->IsEmpty() ? 0 : Int(CDS_, "ID"), EditMode != 1, UNPReestr, Reestr);
}

void T_UNachPlatFrm::ShowRowUIN(bool AAll)
{
    if (!CDS_ || !CDS_->Active() || (!AAll && CDS_->IsEmpty()) || !SaveBeforeJournal())
        return;
    // One of the two arguments is the key and the other stays 0: the contract for all rows, the
    // operation for a single one.
    if (AAll)
        services::ShowUINJournal(0, CDS_->IsEmpty() ? Arenda_ID : Int(CDS_, "Arenda_ID"));
    else
        services::ShowUINJournal(Int(CDS_, "ID"), 0);
}

// Turns a payment record into operations of the list and returns how many were added. There can be
// three: the payer's part, the tenant's part and, in certain registers, an accrual that the
// payment answers.
int T_UNachPlatFrm::AddPlatRecRows(const services::TPlatRec& ARec)
{
    if (!CDS || !CDS_ || !CDS_->Active())
        return 0;
    const bool inLease = UNachPlatAliasReestr(DetailAlias) == 0 && !CDS->IsEmpty();
    const bool withPeriod
        = services::ReadConstValue(QStringLiteral("ShowPeriodForPlat"), QStringLiteral("N"), true) == QLatin1String("Y");
    if (Editing(CDS_))
        CDS_->Post();
    const QString note = PlatRowNote(ARec);
    // An empty amount and zero are the same here: such a part does not become a row.
    auto isZero = [](const Variant& AValue) { return AValue.IsEmptyOrNull() || AValue.AsCurrency() == Currency(); };
    // the record's code, else the code of its text on its payment date
    auto recordKBK = [&]() -> Variant {
        if (!ARec.SpKBK_ID.IsEmptyOrNull() && ARec.SpKBK_ID.AsInteger() != 0)
            return ARec.SpKBK_ID;
        const QString code = ARec.KBK.IsEmptyOrNull() ? QString() : ARec.KBK.AsString().trimmed();
        if (code.isEmpty())
            return Variant::Null();
        // The code's meaning depends on the date, so the posting date is used and the document's
        // own date when there is none.
        const Variant dat = !ARec.DatePost.IsEmptyOrNull() ? ARec.DatePost : ARec.Dat;
        const int id = services::GetKBKIDByCode(
            code, ARec.SpBase_ID, UNPReestr, false, dat.IsEmptyOrNull() ? TDateTime() : dat.AsDateTime());
        return id != 0 ? Variant(int32_t(id)) : Variant::Null();
    };
    // the first part goes to the payer, the second to the card's tenant; the third is an accrual of
    // other income that the payment answers, written only in a report register
    enum class TKind { Payer, Tenant, Accrual };
    int added = 0;
    struct TPart {
        Variant Type, Period, God, Summa;
        TKind Kind;
    };
    // Writes and posts one row. False means that no key could be had; an error cancels the
    // unfinished row and is passed on to the caller.
    auto addRow = [&](const TPart& APart) {
        const int id = services::GetGenValue(QStringLiteral("UNachPlat"), true);
        if (id == 0)
            return false;
        const bool accrual = APart.Kind == TKind::Accrual;
        try {
            CDS_->Append();
            CDS_->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
            Put(CDS_, "SpUNPState_ID", Variant(int32_t(2)));
            // Fills the row with the record's general values first. The lines below then set what
            // differs from part to part, so they have to come after it.
            services::FillUNachPlatFromPlatRec(ARec, CDS_);
            // The accrual is not itself a payment, so it must not carry the payment's document or
            // its link to the journal.
            if (accrual)
                for (const char* f : {"SpPlatDocType_ID", "PlatNum", "ppJournal_ID", "UppJournal_ID"})
                    Put(CDS_, f, Variant::Null());
            Put(CDS_, "SpUNPReestr_ID", Variant(int32_t(UNPReestr)));
            Put(CDS_, "SpUNPType_ID", APart.Type);
            // an accrual always has its period: the payment's first part names it
            if ((withPeriod && !accrual) || (accrual && !APart.Period.IsEmptyOrNull())) {
                Put(CDS_, "SpPeriod_ID", APart.Period);
                Put(CDS_, "God", APart.God);
            }
            if (!accrual)
                Put(CDS_, "SpPlatDocType_ID", ARec.SpPlatDocType_ID);
            CDS_->FieldByName(QStringLiteral("Summa")).SetAsCurrency(APart.Summa.AsCurrency());
            Put(CDS_, "SpKBK_ID", recordKBK());
            Put(CDS_, "Prim", Variant(note));
            // A payment is marked as manual when the record has no journal reference; an accrual
            // made here is not.
            Put(CDS_, "IsManual",
                Variant(!accrual && ARec.ppJournal_ID.IsEmptyOrNull() ? QStringLiteral("Y") : QStringLiteral("N")));
            // The payer's part stays with whoever paid, even if that is not the contract's tenant.
            if (APart.Kind == TKind::Payer) {
                Put(CDS_, "Subj_ID", Variant(int32_t(ARec.SubjID)));
                Put(CDS_, "FullName", Variant(ARec.SubjFullName));
            } else if (inLease) {
                // the contract's main tenant, whoever paid
                Put(CDS_, "Subj_ID",
                    SpRecArDog.ArID.IsEmptyOrNull() ? CDS->FieldByName(QStringLiteral("ArID")).Value() : SpRecArDog.ArID);
                Put(CDS_, "FullName",
                    SpRecArDog.ArName.IsEmptyOrNull() ? CDS->FieldByName(QStringLiteral("ArName")).Value() : SpRecArDog.ArName);
            } else {
                Put(CDS_, "Subj_ID", Variant(int32_t(Int(CDS, "ID"))));
                if (CDS->FindField(QStringLiteral("FullName")))
                    Put(CDS_, "FullName", CDS->FieldByName(QStringLiteral("FullName")).Value());
            }
            // A row of a subject card gets no contract here.
            if (inLease) {
                Put(CDS_, "Arenda_ID", CDS->FieldByName(QStringLiteral("Main_ID")).Value());
                Put(CDS_, "DogNum",
                    SpRecArDog.DogNum.IsEmptyOrNull() ? CDS->FieldByName(QStringLiteral("DogNum")).Value() : SpRecArDog.DogNum);
                Put(CDS_, "DogDat",
                    SpRecArDog.DogDat.IsEmptyOrNull() ? CDS->FieldByName(QStringLiteral("DogDat")).Value() : SpRecArDog.DogDat);
                int penja = 0;
                QString list;
                const int type = APart.Type.IsEmptyOrNull() ? 0 : APart.Type.AsInteger();
                // On a lease card the code set above is replaced in this order: the penalty code
                // for a type that has its own, then the code of the contract's record, then the
                // card's field. If none is there, the payment record's code stays.
                if (!accrual && services::UNPTypeUsesKBKForPenja(type) && services::GetKBKForPenja(UNPReestr, CDS, penja, list)
                    && penja != 0)
                    Put(CDS_, "SpKBK_ID", Variant(int32_t(penja)));
                else if (!SpRecArDog.SpKBK_ID.IsEmptyOrNull() && SpRecArDog.SpKBK_ID.AsInteger() != 0)
                    Put(CDS_, "SpKBK_ID", SpRecArDog.SpKBK_ID);
                else if (CDS->FindField(QStringLiteral("SpKBK_ID")))
                    Put(CDS_, "SpKBK_ID", CDS->FieldByName(QStringLiteral("SpKBK_ID")).Value());
            }
            CDS_->Post();
            ++added;
        } catch (...) {
            // Removes the half-filled row before the exception goes on, so the list does not stay
            // in the insert state.
            if (Editing(CDS_))
                CDS_->Cancel();
            throw;
        }
        return true;
    };
    // Amounts of 700 and 300 give two rows, 700 for the payer and 300 for the tenant; with a
    // second amount of 0 there is just the first. If no key could be had for a part, the next one
    // is not tried.
    for (const TPart& part : {TPart {ARec.SpUNPType_ID, ARec.SpPeriod_ID, ARec.God, ARec.Summa, TKind::Payer},
             TPart {ARec.SpUNPType_ID1, ARec.SpPeriod_ID1, ARec.God1, ARec.Summa1, TKind::Tenant}}) {
        if (!isZero(part.Summa) && !addRow(part))
            break;
    }
    // The accrual comes after the payments and needs an amount of its own, a register under this
    // menu item, no equal accrual on the list and the user's consent. A failure here leaves the
    // payment rows in place.
    if (!isZero(ARec.SummaNach) && services::IsReestrInItemOf(UNPReestr, QStringLiteral("soppJournal"))) {
        try {
            if (!HasAccrualRow(ARec, inLease)
                && services::AskButtons(QStringLiteral("Выполнить автоматическое начисление на сумму ")
                           + ARec.SummaNach.AsCurrency().ToString(QLatin1Char(',')) + QStringLiteral("р.?"),
                       2, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1)
                    == 1)
                addRow({ARec.SpUNPType_IDNach, ARec.SpPeriod_ID, ARec.God, ARec.SummaNach, TKind::Accrual});
        } catch (const EAbort&) {
            // a rule of the row refused it and said why
        } catch (const std::exception& e) {
            ui::ShowWarningMsg(
                QStringLiteral("Ошибка при обработке начисления типа \"Прочие доходы\"!\r\n\r\n") + QString::fromUtf8(e.what()));
        }
    }
    RefreshItog();
    return added;
}

// Tells whether the list already has the accrual, so that taking the same payment again does not
// offer a second one. Contract, type, amount and date all have to agree, and the search stops at
// the first match.
bool T_UNachPlatFrm::HasAccrualRow(const services::TPlatRec& ARec, bool AInLease) const
{
    const Variant contract = AInLease ? CDS->FieldByName(QStringLiteral("Main_ID")).Value() : Variant(int32_t(ARec.ArDogID));
    const QString num = ARec.PlatNum.IsEmptyOrNull() ? QString() : ARec.PlatNum.AsString().trimmed();
    const Currency sum = ARec.SummaNach.AsCurrency();
    const int type = ARec.SpUNPType_IDNach.IsEmptyOrNull() ? 0 : ARec.SpUNPType_IDNach.AsInteger();
    if (CDS_->IsEmpty())
        return false;
    const db::TBookmark mark = CDS_->GetBookmark();
    bool found = false;
    CDS_->DisableControls();
    for (CDS_->First(); !CDS_->Eof() && !found; CDS_->Next()) {
        const db::TField& dat = CDS_->FieldByName(QStringLiteral("Dat"));
        // An empty date matches just a row without a date. Dates are compared with their time of
        // day, not by the day alone as in CheckSaldoDat.
        found = Int(CDS_, "Arenda_ID") == (contract.IsEmptyOrNull() ? 0 : contract.AsInteger())
            && Int(CDS_, "SpUNPType_ID") == type && CDS_->FieldByName(QStringLiteral("Summa")).AsCurrency() == sum
            && (ARec.Dat.IsEmptyOrNull() ? dat.IsNull()
                                         : !dat.IsNull() && dat.AsDateTime().Value() == ARec.Dat.AsDateTime().Value())
            && (num.isEmpty() || !CDS_->FindField(QStringLiteral("PlatNum"))
                || CDS_->FieldByName(QStringLiteral("PlatNum")).AsString().trimmed() == num);
    }
    // The user's row is put back before the controls are enabled, so the editors do not follow the
    // search.
    CDS_->GotoBookmark(mark);
    CDS_->EnableControls();
    return found;
}

// Answers for two flags by name; an unknown name gives false and not an error.
bool T_UNachPlatFrm::Flag(const QString& AName) const
{
    if (AName == QLatin1String("IsAfterAppend"))
        return IsAfterAppend;
    if (AName == QLatin1String("UNPAr"))
        return FUNPAr;
    return false;
}

} // namespace ormel::client::payments
