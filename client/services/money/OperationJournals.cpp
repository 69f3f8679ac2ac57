/*
 * Opens the journal windows through one path: a public function packs its arguments into a
 * request, and ShowJournal clears the shared choice record, clones the named dataset if there is
 * one, runs the window hook and frees the copy. The krPlatOper and krFixOper journals check a
 * table right first, so a refusal there leaves the choice record untouched. ShowMassOperProtocol
 * takes its answer from the choice record; the other functions that return a value pass on the
 * window's result.
 */
#include "client/services/money/OperationJournals.h"

#include "client/services/core/MoneyWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/rights/MoneyRights.h"

#include <memory>

namespace ormel::client::services {

namespace {

// The window over a working copy of the data module's dataset (none without a dataset name).
bool ShowJournal(TJournalRequest ARequest, const char* ADataSet)
{
    // Cleared before the hook is tested, so a choice left by an earlier window is not read as this
    // one's, even when no window opens.
    ClearSprCommonRecord(SprChoice());
    if (!MoneyWindows().JournalWindow)
        return false;
    std::unique_ptr<TOrmelClientDataSet> copy;
    if (ADataSet) {
        copy = std::make_unique<TOrmelClientDataSet>();
        if (!CloneClientDataSet(0, &Services().DataSets().ClientDataSet(QString::fromLatin1(ADataSet)), copy.get(), true, false))
            return false;
        // ARequest is taken by value, so the pointer to the working copy stays in this call and
        // does not reach the caller's request.
        ARequest.DataSet = copy.get();
    }
    bool changed = false;
    try {
        changed = MoneyWindows().JournalWindow(ARequest);
    } catch (...) {
        // The copy is freed on both ways out; without a dataset name the pointer is still empty
        // here.
        FreeCDS(copy);
        throw;
    }
    FreeCDS(copy);
    return changed;
}

TJournalRequest Request(const char* AForm, const QString& ACaption, int AReestr, int AInitID, const QString& AWhereSQL,
    bool AForChoose, const QString& ANewFilterStr)
{
    TJournalRequest r;
    r.FormName = QString::fromLatin1(AForm);
    r.Caption = ACaption;
    r.Reestr = AReestr;
    r.InitID = AInitID;
    r.WhereSQL = AWhereSQL;
    r.ForChoose = AForChoose;
    r.NewFilterStr = ANewFilterStr;
    return r;
}

} // namespace

bool ShowPlatOperJournal(int AReestr, int AInitID, const QString& AWhereSQL, bool AForChoose, const QString& ANewFilterStr)
{
    // A nonzero AInitID overrides the register: AInitID 15 with AReestr 3 opens register 240,
    // AInitID 0 with AReestr 3 opens register 3.
    return ShowJournal(Request("TUPlatOperFrm", QStringLiteral("Журнал (протоколы) автоматических операций"),
                           AInitID != 0 ? 240 : AReestr, AInitID, AWhereSQL, AForChoose, ANewFilterStr),
        "UPlatOperCDS");
}

bool ShowKrPlatOperJournal(int AReestr, int AInitID, const QString& AWhereSQL, bool AForChoose, const QString& ANewFilterStr)
{
    if (!CheckTableRight(QStringLiteral("krPlatOper"), -1, -1))
        return false;
    return ShowJournal(
        Request("TkrPlatOperFrm", QStringLiteral("Журнал (протоколы) автоматических операций (капитальный ремонт)"), AReestr,
            AInitID, AWhereSQL, AForChoose, ANewFilterStr),
        "krPlatOperCDS");
}

bool ShowKrFixOperJournal(
    int AReestr, int AOperator, int AInitID, bool AForChoose, const QString& ANewFilterStr, const QString& AWhereSQL)
{
    if (!CheckTableRight(QStringLiteral("krFixOper"), -1, 1))
        return false;
    TJournalRequest r = Request("TkrFixOperFrm", QStringLiteral("Журнал (протоколы) операций выгрузки (капитальный ремонт)"),
        AReestr, AInitID, AWhereSQL, AForChoose, ANewFilterStr);
    // Request has no operator parameter, so this one field is set afterwards.
    r.Operator = AOperator;
    return ShowJournal(r, "krFixOperCDS");
}

void ShowKrSourceDocList()
{
    ShowJournal(Request("TkrSourceDocFrm", QStringLiteral("Список домов, включенных в программу капитального ремонта"), 0, 0,
                    QString(), false, QString()),
        nullptr);
}

void ShowKrSourceDocRevisionList()
{
    ShowJournal(
        Request("TkrSourceDocRevisionFrm",
            QStringLiteral("Список домов, включенных в редакцию постановления об утверждении программы капитального ремонта"), 0,
            0, QString(), false, QString()),
        nullptr);
}

bool ShowMassOperProtocol(int AInitID, bool AForChoose)
{
    ShowJournal(Request("TProtocolMassOperFrm", QStringLiteral("Журнал (протоколы) массовых операций"), 0, AInitID, QString(),
                    AForChoose, QString()),
        nullptr);
    // The window's own result is dropped; ShowJournal cleared this record before the window
    // opened.
    return SprChoice().Choose;
}

} // namespace ormel::client::services
