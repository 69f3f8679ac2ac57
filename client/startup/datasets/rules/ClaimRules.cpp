// Claims: the claim's checks and totals, the parties' keys and main party, the meetings' checks.
#include "client/startup/datasets/rules/RuleRegistry.h"
#include "client/startup/datasets/rules/RuleTools.h"

namespace ormel::client::datasets {

namespace {

// Errors of these checks reach the code that posted.
void IskCDSBeforePost(TRuleEnvironment& env, db::TDataSet& ds)
{
    // The checks apply only when this window is found for the dataset; otherwise the post goes on
    // without them.
    IOwningWindow* w = GateWindow(env.Windows, QStringLiteral("Tek_IskCardFrm"), ds, true, false);
    if (!w)
        return;
    if (FieldText(ds, "Name").trimmed().isEmpty())
        Refuse(w, dmkError, QStringLiteral("Описание процесса обязательно должно быть указано!"), "IskNameEdit");
    // The three periods, of the process, the debt and the penalty, are each compared within
    // themselves; their order relative to one another is not checked.
    if (EndBeforeBegin(ds, "BegDat", "EndDat"))
        Refuse(
            w, dmkError, QStringLiteral("Дата начала процесса не может быть позже даты окончания процесса!"), "IskBegDatDBEdit");
    if (EndBeforeBegin(ds, "ZadolgBegDat", "ZadolgEndDat"))
        Refuse(w, dmkError,
            QStringLiteral("Дата начала взыскания задолженности не может быть позже даты окончания взыскания "
                           "задолженности!"),
            "ZadolgBegDatDEdit");
    if (EndBeforeBegin(ds, "PenaltyBegDat", "PenaltyEndDat"))
        Refuse(w, dmkError,
            QStringLiteral("Дата начала взыскания пени/штрафов не может быть позже даты окончания взыскания пени/штрафов!"),
            "PenaltyBegDatEdit");
}

// The sum of the fields, empty ones counting 0; with all empty, Null.
Variant SumOf(const db::TDataSet& ds, std::initializer_list<const char*> names, bool nullWhenEmpty)
{
    double sum = 0;
    // Tells a true zero from no input: fields holding 0 give 0 even where all-empty ones give
    // Null.
    bool any = false;
    for (const char* n : names) {
        const db::TField& f = ds.FieldByName(QString::fromLatin1(n));
        if (!f.IsNull()) {
            sum += f.AsFloat();
            any = true;
        }
    }
    // With 100, Null and 50 the result is 150. With all fields empty the caller chooses: Null when
    // nullWhenEmpty is set, otherwise 0.
    return any || !nullWhenEmpty ? Variant(sum) : Variant::Null();
}

// A claim with no amounts at all keeps SumAll empty, so it differs from one whose amounts add up
// to 0.
void IskCDSCalcFields(TRuleEnvironment&, db::TDataSet& ds)
{
    ds.FieldByName(QStringLiteral("SumAll")).SetValue(SumOf(ds, {"SumFI", "SumAP", "SumPeni", "SumUV"}, true));
}

// Here both totals show 0 when nothing is entered, unlike SumAll of the claim, and a fifth field
// joins each sum.
void _IskEtapCardCDSCalcFields(TRuleEnvironment&, db::TDataSet& ds)
{
    ds.FieldByName(QStringLiteral("NachTotal")).SetValue(SumOf(ds, {"SumFI", "SumAP", "SumPeni", "SumUV", "SumNU"}, false));
    ds.FieldByName(QStringLiteral("PlatTotal"))
        .SetValue(SumOf(ds, {"SumOplFI", "SumOplAP", "SumOplPE", "SumOplUV", "SumOplNU"}, false));
}

// A new party takes its key from its table's generator and its claim from the master.
void PartyAfterInsert(TRuleEnvironment& env, db::TDataSet& ds)
{
    // The three party datasets share this handler, so the table is taken from the dataset's name.
    // A dataset bound to it must therefore be named as its table plus exactly three characters.
    QString table = ds.Name();
    table.chop(3); // "IskPlaintiffCDS" → "IskPlaintiff"
    // Without a generator function the ID is left as it was.
    if (env.GenValue)
        ds.FieldByName(QStringLiteral("ID")).SetAsInteger(env.GenValue(table));
    // The claim's key is copied only from an open master; the chain of tests stops at the first
    // missing link.
    if (db::TDataSource* src = ds.MasterSource(); src && src->DataSet() && src->DataSet()->Active())
        ds.FieldByName(QStringLiteral("Isk_ID")).SetValue(src->DataSet()->FieldByName(QStringLiteral("ID")).Value());
}

// The first party of a claim is its main one.
void PartyBeforePost(TRuleEnvironment&, db::TDataSet& ds)
{
    // Later parties keep the IsMain they were given; this rule does not touch the mark of another
    // row.
    if (ds.RecordCount() == 0)
        ds.FieldByName(QStringLiteral("IsMain")).SetAsString(QStringLiteral("Y"));
}

void IskMeetingAgendaCDSBeforePost(TRuleEnvironment& env, db::TDataSet& ds)
{
    Gated(GateWindow(env.Windows, QStringLiteral("Tek_IskMeetingCardFrm"), ds), [&](IOwningWindow* w) {
        // Either a typed name or a linked UrFiz_ID will do; only both empty are refused.
        if (FieldText(ds, "FIO").isEmpty() && FieldNull(ds, "UrFiz_ID"))
            Refuse(w, dmkError, QStringLiteral("Поле \"ФИО/Организация\" обязательно должно быть заполнено!"), "FIOEdit");
        if (FieldNull(ds, "SpIskAgendaResult_ID"))
            Refuse(w, dmkError, QStringLiteral("Поле \"Решение\" обязательно должно быть заполнено!"), "ResultEdit");
    });
}

void IskMeetingMembersCDSBeforePost(TRuleEnvironment& env, db::TDataSet& ds)
{
    Gated(GateWindow(env.Windows, QStringLiteral("Tek_IskMeetingCardFrm"), ds), [&](IOwningWindow* w) {
        if (FieldNull(ds, "AdmUsers_ID_Member"))
            Refuse(w, dmkError, QStringLiteral("Поле \"Участник\" обязательно должно быть заполнено!"), "MemberNameEdit");
    });
}

} // namespace

void RegisterClaimRules(TRuleRegistry& r)
{
    r.Own("IskCDS", deBeforePost, "IskCDSBeforePost", &IskCDSBeforePost);
    r.Own("IskCDS", deOnCalcFields, "IskCDSCalcFields", &IskCDSCalcFields);
    r.Own("_IskEtapCardCDS", deOnCalcFields, "_IskEtapCardCDSCalcFields", &_IskEtapCardCDSCalcFields);
    // These two are registered by name without a dataset; the loop below binds them to the insert
    // and post events of the three party datasets.
    r.Handler("IskPartyAfterInsert", &PartyAfterInsert);
    r.Handler("IskPartyBeforePost", &PartyBeforePost);
    for (const char* ds : {"IskPlaintiffCDS", "IskRespondentCDS", "IskThirdSideCDS"}) {
        r.On(ds, deAfterInsert, "IskPartyAfterInsert");
        r.On(ds, deBeforePost, "IskPartyBeforePost");
    }
    r.Own("IskMeetingAgendaCDS", deBeforePost, "IskMeetingAgendaCDSBeforePost", &IskMeetingAgendaCDSBeforePost);
    r.Own("IskMeetingMembersCDS", deBeforePost, "IskMeetingMembersCDSBeforePost", &IskMeetingMembersCDSBeforePost);
}

} // namespace ormel::client::datasets
