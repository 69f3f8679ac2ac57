// Claims: the claim's checks and totals, the parties' keys and main party, the meetings' checks.
#include "client/rules/AllRules.h"
#include "client/rules/RuleTools.h"

namespace ormel::client::datasets {

namespace {

// Errors of these checks reach the code that posted.
void IskCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, QStringLiteral("Tek_IskCardFrm"), ADataSet, true, false);
    if (!w)
        return;
    RunCheckRows(ADataSet, w);
}

// The sum of the fields, empty ones counting 0; with all empty, Null.
Variant SumOf(const db::TDataSet& ADataSet, std::initializer_list<const char*> ANames, bool ANullWhenEmpty)
{
    double sum = 0;
    bool any = false;
    for (const char* n : ANames) {
        const db::TField& f = ADataSet.FieldByName(QString::fromLatin1(n));
        if (!f.IsNull()) {
            sum += f.AsFloat();
            any = true;
        }
    }
    return any || !ANullWhenEmpty ? Variant(sum) : Variant::Null();
}

void IskCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    ADataSet.FieldByName(QStringLiteral("SumAll")).SetValue(SumOf(ADataSet, {"SumFI", "SumAP", "SumPeni", "SumUV"}, true));
}

void _IskEtapCardCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    ADataSet.FieldByName(QStringLiteral("NachTotal"))
        .SetValue(SumOf(ADataSet, {"SumFI", "SumAP", "SumPeni", "SumUV", "SumNU"}, false));
    ADataSet.FieldByName(QStringLiteral("PlatTotal"))
        .SetValue(SumOf(ADataSet, {"SumOplFI", "SumOplAP", "SumOplPE", "SumOplUV", "SumOplNU"}, false));
}

// A new party takes its key from its table's generator and its claim from the master.
void PartyAfterInsert(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    QString table = ADataSet.Name();
    table.chop(3); // "IskPlaintiffCDS" → "IskPlaintiff"
    ADataSet.FieldByName(QStringLiteral("ID")).SetAsInteger(AEnv.GenValue(table));
    if (db::TDataSource* src = ADataSet.MasterSource(); src && src->DataSet() && src->DataSet()->Active())
        ADataSet.FieldByName(QStringLiteral("Isk_ID")).SetValue(src->DataSet()->FieldByName(QStringLiteral("ID")).Value());
}

// The first party of a claim is its main one.
void PartyBeforePost(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    if (ADataSet.RecordCount() == 0)
        ADataSet.FieldByName(QStringLiteral("IsMain")).SetAsString(QStringLiteral("Y"));
}

void IskMeetingAgendaCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, QStringLiteral("Tek_IskMeetingCardFrm"), ADataSet), [&](IOwningWindow* w) {
        if (FieldText(ADataSet, "FIO").isEmpty() && FieldNull(ADataSet, "UrFiz_ID"))
            Refuse(w, dmkError, QStringLiteral("Поле \"ФИО/Организация\" обязательно должно быть заполнено!"), "FIOEdit");
        if (FieldNull(ADataSet, "SpIskAgendaResult_ID"))
            Refuse(w, dmkError, QStringLiteral("Поле \"Решение\" обязательно должно быть заполнено!"), "ResultEdit");
    });
}

void IskMeetingMembersCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, QStringLiteral("Tek_IskMeetingCardFrm"), ADataSet),
        [&](IOwningWindow* w) { RunCheckRows(ADataSet, w); });
}

} // namespace

void RegisterClaimRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("IskCDS", deBeforePost, "IskCDSBeforePost", &IskCDSBeforePost);
    ARegistry.Own("IskCDS", deOnCalcFields, "IskCDSCalcFields", &IskCDSCalcFields);
    ARegistry.Own("_IskEtapCardCDS", deOnCalcFields, "_IskEtapCardCDSCalcFields", &_IskEtapCardCDSCalcFields);
    ARegistry.Handler("IskPartyAfterInsert", &PartyAfterInsert);
    ARegistry.Handler("IskPartyBeforePost", &PartyBeforePost);
    for (const char* ds : {"IskPlaintiffCDS", "IskRespondentCDS", "IskThirdSideCDS"}) {
        ARegistry.On(ds, deAfterInsert, "IskPartyAfterInsert");
        ARegistry.On(ds, deBeforePost, "IskPartyBeforePost");
    }
    ARegistry.Own("IskMeetingAgendaCDS", deBeforePost, "IskMeetingAgendaCDSBeforePost", &IskMeetingAgendaCDSBeforePost);
    ARegistry.Own("IskMeetingMembersCDS", deBeforePost, "IskMeetingMembersCDSBeforePost", &IskMeetingMembersCDSBeforePost);
}

} // namespace ormel::client::datasets
