// The journal rows of the automatic runs, written from the members' arguments before their
// procedures run (the runs are rows of RoutineMembers.cpp); the roll-back and the look-up of an
// operation.
#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/methods/PaymentRuns.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/services/PaymentCommon.h"
#include "server/utils/ServerCommonUtils.h"
#include "server/utils/ServerMoney.h"

namespace ormel::server {

namespace {

using F = TFieldType;

// The note with the member's own text in front, on a line of its own.
QString WithPrim(const QString& AText, const QString& APrim)
{
    return APrim.isEmpty() ? AText : AText + kCRLF + APrim;
}

// The name goes into the FileName of the new run's row, so a run over imported payments carries
// the file name of the import it came from.
QString FileNameOf(TDM& ADM, int32_t APlatOperID)
{
    // An id of 0 means the run is not tied to an import: no query is made and the name stays
    // empty. An id without a row gives an empty name too, not an error.
    if (APlatOperID == 0)
        return {};
    const auto r
        = PaymentExec(ADM, ServerStatement("FileNameOf_UPlatOper"), {IntParam("ID", APlatOperID)}, QStringLiteral("FileName"));
    return r->RowCount() ? TextOf(r->Value(0, 0)) : QString();
}

QString ImportedText(int32_t AID)
{
    return QStringLiteral("Распределение ПП, импортированных в ходе автоматической операции № %1 (в журнале операций)").arg(AID);
}

// The note of a run limited to the analytic level.
QString KBKManualNote(const TRoutineArgs& A)
{
    // Only the exact text Y adds the heading, and the line break follows it even when Prim is
    // empty, unlike in WithPrim.
    return A.Text("WithKBKManual") == QLatin1String("Y")
        ? QStringLiteral("В разрезе аналитического уровня") + kCRLF + A.Text("Prim")
        : A.Text("Prim");
}

// An end period and year of 0 are the start's, for the journal and the procedure alike.
int32_t WriteNachAP(TDM& ADM, TRoutineArgs& A)
{
    // The defaults are written back into A, not into local copies, so whoever reads the arguments
    // after this call gets them too. They must be set before the row is built below: SpPeriod_ID 3
    // with EndPeriod_ID 0 gives 3 and 3 in the journal.
    if (A.Int("EndPeriod_ID") == 0)
        A.Set("EndPeriod_ID", Variant(A.Int("SpPeriod_ID")));
    if (A.Int("EndGod") == 0)
        A.Set("EndGod", Variant(A.Int("God")));
    // The values are matched to the fields of TUPlatOperRec by position, so a field added or moved
    // there shifts them. The type is 100 plus the mode: mode 2 gives 102. The false is DatNow, so
    // the row takes the given Dat, and the empty braces are FileName.
    return AddUPlatOper(ADM,
        {A.Int("Reestr"), 100 + A.Int("Regim"), A.Int("UNPThreme"), A.Int("SpPeriod_ID"), A.Int("EndPeriod_ID"), A.Int("God"),
            A.Int("EndGod"), A.Date("Dat"), false, A.Int("SpUNPState_ID"), {}, A.Int("Arenda_ID"), A.Int("Subj_ID"),
            A.Text("Prim")});
}

int32_t WritePlatSubj(TDM& ADM, TRoutineArgs& A)
{
    const int32_t from = A.Int("ForPlatOperID");
    TUPlatOperRec rec;
    rec.Reestr = A.Int("Reestr");
    rec.Type = 130;
    // A run started for an import names that operation in front of the user's text; with an id of
    // 0 the user's text stands alone.
    rec.Prim = from != 0 ? WithPrim(ImportedText(from), A.Text("Prim")) : A.Text("Prim");
    rec.FileName = FileNameOf(ADM, from);
    rec.SpUNPState_ID = 2;
    rec.DatNow = true;
    return AddUPlatOper(ADM, rec);
}

// The penalty run (150 + mode) and the balance run (140 + mode) write the same row.
TUPlatOperRec DebtRunRec(const TRoutineArgs& A, int32_t AType)
{
    // AType is the base of the type range, to which the mode is added: mode 1 gives 151 for
    // penalties and 141 for balances. The bases are only 10 apart, so a balance mode of 10 would
    // already give 150.
    TUPlatOperRec rec;
    rec.Reestr = A.Int("Reestr");
    rec.Type = AType + A.Int("Regim");
    rec.Prim = KBKManualNote(A);
    // DatNow stays false here, so the row is dated by the RDat argument and not by the database's
    // clock.
    rec.Dat = A.Date("RDat");
    rec.SpUNPState_ID = A.Int("SpUNPState_ID");
    rec.Arenda_ID = A.Int("ForArendaID");
    rec.Subj_ID = A.Int("ForSubjID");
    return rec;
}

int32_t WriteNachPenja(TDM& ADM, TRoutineArgs& A)
{
    return AddUPlatOper(ADM, DebtRunRec(A, 150));
}

int32_t WriteNachSaldo(TDM& ADM, TRoutineArgs& A)
{
    return AddUPlatOper(ADM, DebtRunRec(A, 140));
}

int32_t WritePlatDog(TDM& ADM, TRoutineArgs& A)
{
    const int32_t from = A.Int("ForPlatOperID"), doc = A.Int("ForppJournalID"), subj = A.Int("ForSubjID");
    const int32_t dog = A.Int("ForArDogID"), propMode = A.Int("WithPropMode");
    const QString prim = A.Text("Prim");
    TUPlatOperRec rec;
    rec.Reestr = A.Int("Reestr");
    // The type depends only on the subject and the property mode: without a subject 135 or 136,
    // with one 137 or 138. So subject 7 with mode 0 gives 137. A contract or a document alone does
    // not change it. OtkatPlat accepts all four values.
    rec.Type = subj == 0 ? (propMode == 0 ? 135 : 136) : (propMode == 0 ? 137 : 138);
    rec.Prim = prim;
    // Each of the four steps starts again from prim, not from rec.Prim, so notes replace one
    // another and the last non-zero id wins: contract, then subject, then document, then import.
    // With import 12 and contract 7 the note speaks only of contract 7, while FileName still comes
    // from operation 12.
    if (from != 0)
        rec.Prim = WithPrim(ImportedText(from), prim);
    if (doc != 0)
        rec.Prim = WithPrim(QStringLiteral("Распределение ПП с кодом %1").arg(doc), prim);
    if (subj != 0)
        rec.Prim = WithPrim(QStringLiteral("Распределение ПП на указанного пользователем арендатора с кодом%1").arg(subj), prim);
    if (dog != 0)
        rec.Prim = WithPrim(QStringLiteral("Распределение ПП на указанный пользователем договор с кодом%1").arg(dog), prim);
    rec.Subj_ID = subj;
    rec.FileName = FileNameOf(ADM, from);
    rec.SpUNPState_ID = 2;
    rec.DatNow = true;
    return AddUPlatOper(ADM, rec);
}

int32_t WriteReturnPlat(TDM& ADM, TRoutineArgs& A)
{
    const int32_t from = A.Int("ForPlatOperID"), doc = A.Int("ForppJournalID");
    const QString prim = A.Text("Prim");
    TUPlatOperRec rec;
    rec.Reestr = A.Int("Reestr");
    rec.Type = 160;
    rec.Prim = prim;
    if (from != 0)
        rec.Prim = WithPrim(
            QStringLiteral("Возврат  ПП, импортированных в ходе автоматической операции № %1 (в журнале операций)").arg(from),
            prim);
    // A single document takes the place of the import's note, since the text is built from prim
    // again; the file name below still follows the import.
    if (doc != 0)
        rec.Prim = WithPrim(QStringLiteral("Возврат ПП с кодом %1").arg(doc), prim);
    rec.Subj_ID = A.Int("ForSubjID");
    rec.FileName = FileNameOf(ADM, from);
    rec.SpUNPState_ID = 2;
    rec.DatNow = true;
    return AddUPlatOper(ADM, rec);
}

int32_t WriteCalcAP(TDM& ADM, TRoutineArgs& A)
{
    // An empty date is handed to DateText as Null, so an open end of the period is not formatted
    // as a date value.
    const auto dateText = [&](const char* AName) {
        const TDateTime d = A.Date(AName);
        return DateText(ServerIsEmptyDate(d) ? Variant::Null() : Variant(d));
    };
    QString note = QStringLiteral("Период действия: с %1 по %2").arg(dateText("BegDat"), dateText("EndDat"));
    if (const int32_t formula = A.Int("Formula_ID"); formula != 0) {
        const auto f
            = PaymentExec(ADM, ServerStatement("WriteCalcAP_Formula"), {IntParam("ID", formula)}, QStringLiteral("UAutoCalcAP"));
        // A formula that is not found leaves its name blank and does not stop the run. The name is
        // put in last, so a percent sign followed by a digit inside it is not taken for a
        // placeholder.
        note += kCRLF + QStringLiteral("Формула %1 - %2").arg(formula).arg(f->RowCount() ? TextOf(f->Value(0, 0)) : QString());
    }
    TUPlatOperRec rec;
    rec.Reestr = A.Int("UNPReestr");
    rec.Type = 170;
    // The period and the formula come before the user's text, so when AddUPlatOper shortens a long
    // note it is the end of the user's text that goes.
    rec.Prim = WithPrim(note, A.Text("Prim"));
    rec.Arenda_ID = A.Int("ArendaID");
    rec.Subj_ID = A.Int("SubjID");
    rec.SpUNPState_ID = 2;
    rec.Dat = A.Date("Dat");
    return AddUPlatOper(ADM, rec);
}

int32_t WriteNachCP(TDM& ADM, TRoutineArgs& A)
{
    TUPlatOperRec rec;
    rec.Reestr = A.Int("Reestr");
    rec.Type = 180;
    rec.Prim = A.Text("Prim");
    // Besides this run only WriteNachAP fills the theme; in the other runs it stays 0 and is
    // written as Null.
    rec.SpUNPThreme_ID = A.Int("UNPThreme");
    rec.Arenda_ID = A.Int("ForArDog_ID");
    rec.SpUNPState_ID = A.Int("SpUNPState_ID");
    rec.DatNow = true;
    return AddUPlatOper(ADM, rec);
}

int32_t OtkatPlat(TDM& ADM, int32_t AReestr, int32_t APlatOperID, const QString& APrim, QString& AErrMsg)
{
    AErrMsg.clear();
    try {
        // The deletions, the roll-back's own journal row and the mark on the rolled-back operation
        // belong to one transaction. Commit is the last step, and every refusal or error leaves
        // the block before it.
        TPaymentTransaction tran(ADM);
        const auto op = PaymentExec(
            ADM, ServerStatement("OtkatPlat_UPlatOper"), {IntParam("ID", APlatOperID)}, QStringLiteral("OtkatPlat"));
        // The row is read by position: column 0 is the operation's type, column 1 the id of the
        // operation that rolled it back. The statement's select list must keep that order.
        if (op->RowCount() == 0)
            throw EOrmelError(QStringLiteral("Операция с кодом %1 не найдена в журнале операций").arg(APlatOperID));
        // A non-zero id here means the operation was rolled back before. The update at the end of
        // this method sets it, which is what stops a second roll-back.
        if (const int32_t by = IntOf(op->Value(0, 1)); by != 0)
            throw EOrmelError(
                QStringLiteral("Операция с кодом %1 уже отменена операцией отката с кодом %2").arg(APlatOperID).arg(by));
        const int32_t type = IntOf(op->Value(0, 0));
        const sql::TSqlParams id {IntParam("ID", APlatOperID)};
        int32_t otkatType = 0;
        // Types 130 and 135 to 138 are the ones WritePlatSubj and WritePlatDog write. The other
        // runs here, and the roll-back rows themselves (20 and 21), end in the default branch,
        // which throws before anything is deleted. A new run type that can be undone needs its
        // case here.
        switch (type) {
        case 30:
        case 40:
        case 41:
        case 130:
        case 135:
        case 136:
        case 137:
        case 138:
            PaymentExec(ADM, ServerStatement("OtkatPlat_DeleteUNachPlat1"), id);
            otkatType = 21;
            break;
        case 110:
            // the payment rows of the imported documents and of the documents derived from them go first,
            // or the derived documents could not go
            PaymentExec(ADM, ServerStatement("OtkatPlat_DeleteUNachPlat2"), id);
            PaymentExec(ADM, ServerStatement("OtkatPlat_DeleteUppJournal1"), id);
            PaymentExec(ADM, ServerStatement("OtkatPlat_DeleteUppJournal2"), id);
            otkatType = 20;
            break;
        default: throw EOrmelError(QStringLiteral("Для данной операции откат не предусмотрен!"));
        }
        TUPlatOperRec rec;
        rec.Reestr = AReestr;
        rec.Type = otkatType;
        rec.DatNow = true;
        rec.SpUNPState_ID = 2;
        rec.Prim = APrim;
        // The roll-back's row is written first because its id is what the update then stores on
        // the original operation.
        const int32_t value = AddUPlatOper(ADM, rec);
        PaymentExec(ADM, ServerStatement("OtkatPlat_UpdateUPlatOper"),
            {IntParam("Otkat", value), TextParam("Reason", APrim), IntParam("ID", APlatOperID)});
        tran.Commit();
        return value;
    } catch (const std::exception& e) {
        // The caller gets the failure twice: as text in AErrMsg and as the exception, which is
        // thrown on.
        AErrMsg = QString::fromUtf8(e.what());
        throw;
    }
}

int32_t GetPlatOperInfo(TDM& ADM, int32_t APlatOperID, Variant& AUserName, Variant& ASpPlatOperType_ID, Variant& ADatOper,
    Variant& AFileName, Variant& APrim)
{
    const auto r = PaymentExec(
        ADM, ServerStatement("GetPlatOperInfo_UPlatOper"), {IntParam("ID", APlatOperID)}, QStringLiteral("GetPlatOperInfo"));
    // The result is 1 when there is no such operation, and the output values are then left as the
    // caller passed them; 0 means all five are filled.
    if (r->RowCount() == 0)
        return 1;
    // Columns are found by name here, so their order in the statement is free but their names are
    // not.
    AUserName = r->Value(0, r->ColumnIndex(QStringLiteral("UserName")));
    ASpPlatOperType_ID = r->Value(0, r->ColumnIndex(QStringLiteral("SpPlatOperType_ID")));
    ADatOper = r->Value(0, r->ColumnIndex(QStringLiteral("DatOper")));
    AFileName = r->Value(0, r->ColumnIndex(QStringLiteral("FileName")));
    APrim = r->Value(0, r->ColumnIndex(QStringLiteral("Prim")));
    return 0;
}

} // namespace

// These constants have external linkage only because the included header declares them extern; a
// const at namespace level would otherwise be private to its source file. The last name is
// PlatOperID for the three payment runs and PlatOper_ID for the others.
const TRunOperation kUAutoNachAPRun {WriteNachAP, "PlatOper_ID", "PlatOper_ID"};
const TRunOperation kUAutoPlatSubjRun {WritePlatSubj, "PlatOper_ID", "PlatOperID"};
const TRunOperation kUAutoNachPenjaRun {WriteNachPenja, "PlatOper_ID", "PlatOper_ID"};
const TRunOperation kUAutoNachSaldoRun {WriteNachSaldo, "PlatOper_ID", "PlatOper_ID"};
const TRunOperation kUAutoPlatDogRun {WritePlatDog, "PlatOper_ID", "PlatOperID"};
const TRunOperation kUAutoReturnPlatRun {WriteReturnPlat, "PlatOper_ID", "PlatOperID"};
const TRunOperation kUAutoCalcAPRun {WriteCalcAP, "PlatOper_ID", "PlatOper_ID"};
const TRunOperation kUAutoNachCPRun {WriteNachCP, "PlatOper_ID", "PlatOper_ID"};

int32_t AddUPlatOper(TDM& ADM, const TUPlatOperRec& ARec)
{
    // The id is taken before the insert, so it can be returned without reading the row back. A
    // generator value of 0 counts as failure and nothing is written.
    const int32_t id = PaymentGenValue(ADM, QStringLiteral("UPlatOper"));
    if (id == 0)
        throw EOrmelError(QStringLiteral("Ошибка получения идентификатора журнала операций"));
    // The user comes from the session, never from the record. Prim is cut to its first 1024
    // characters, counted after any note has been put in front.
    PaymentExec(ADM, ServerStatement("AddUPlatOper_InsertUPlatOper"),
        {IntParam("ID", id), IntParam("Reestr", ARec.Reestr), IntParam("User_ID", ADM.RequireSession().UserID),
            IntParam("Type", ARec.Type), IntOrNullParam("Threme", ARec.SpUNPThreme_ID),
            IntOrNullParam("SpPeriod_ID", ARec.SpPeriod_ID), IntOrNullParam("EndPeriod_ID", ARec.EndPeriod_ID),
            IntOrNullParam("God", ARec.God), IntOrNullParam("EndGod", ARec.EndGod),
            ValueParam("DatNow", Variant(ARec.DatNow), F::ftBoolean), DateParam("Dat", ARec.Dat),
            IntParam("SpUNPState_ID", ARec.SpUNPState_ID), TextParam("FileName", ARec.FileName),
            IntOrNullParam("Arenda_ID", ARec.Arenda_ID), IntOrNullParam("Subj_ID", ARec.Subj_ID),
            TextParam("Prim", ARec.Prim.left(1024))},
        QStringLiteral("AddUPlatOper"));
    return id;
}

int32_t AddkrPlatOper(TDM& ADM, int32_t AkrSpReestr_ID, int32_t AType, int32_t AkrSpSubj_ID, int32_t ASpPeriod_ID, int32_t AGod,
    TDateTime ADat, const QString& APrim)
{
    const int32_t id = PaymentGenValue(ADM, QStringLiteral("krPlatOper"));
    if (id == 0)
        throw EOrmelError(QStringLiteral("Ошибка получения идентификатора журнала операций"));
    // Unlike in UPlatOper, a period of 0 is written as 0; only a subject or year of 0 becomes
    // Null. There is no DatNow here, so the date is the caller's.
    PaymentExec(ADM, ServerStatement("AddkrPlatOper_InsertkrPlatOper"),
        {IntParam("ID", id), IntParam("Reestr", AkrSpReestr_ID), IntOrNullParam("Subj", AkrSpSubj_ID),
            IntParam("User_ID", ADM.RequireSession().UserID), IntParam("Type", AType), IntParam("SpPeriod_ID", ASpPeriod_ID),
            IntOrNullParam("God", AGod), DateParam("Dat", ADat), TextParam("Prim", APrim)},
        QStringLiteral("AddkrPlatOper"));
    return id;
}

void BindPaymentRunMembers(rpc::TDispatcher& d)
{
    // Only the roll-back and the look-up are bound by name here; the runs are reached through the
    // TRunOperation constants above.
    d.Bind("OtkatPlat", OtkatPlat);
    d.Bind("GetPlatOperInfo",
        [](TDM& dm, int32_t AID, Variant& AUserName, Variant& AType, Variant& ADatOper, Variant& AFileName,
            Variant& APrim) -> int32_t { return GetPlatOperInfo(dm, AID, AUserName, AType, ADatOper, AFileName, APrim); });
}

} // namespace ormel::server
