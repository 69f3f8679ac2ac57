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
    RunCheckRows("IskCDS", ADataSet, w);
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

// The stage form has no event flag.
IOwningWindow* StageForm(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    return GateWindow(AEnv.Windows, QStringLiteral("Tek_IskEtapCardFrm"), ADataSet, false);
}

struct TStagePeriod {
    const char *Beg, *End, *Message, *Editor;
};

const TStagePeriod kStagePeriods[] = {
    {"BegDat", "EndDat", "Дата начала этапа не может быть позже даты окончания этапа!", "BegDatFIEdit"},
    {"BegDatFI", "EndDatFI", "Дата начала периода взыскания ФИ/НО не может быть позже даты окончания!", "BegDatFIEdit"},
    {"BegDatAP", "EndDatAP", "Дата начала периода взыскания АП не может быть позже даты окончания!", "BegDatAPEdit"},
    {"BegDatPeni", "EndDatPeni", "Дата начала периода взыскания ПЕ не может быть позже даты окончания!", "BegDatPeniEdit"},
    {"BegDatUV", "EndDatUV", "Дата начала периода взыскания %УВ/НО не может быть позже даты окончания!", "BegDatUVEdit"},
};

void _IskEtapCardCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(StageForm(AEnv, ADataSet), [&](IOwningWindow* w) {
        RunCheckRows("_IskEtapCardCDS", ADataSet, w);
        if (AEnv.IskEtapFinal(FieldInt(ADataSet, "SpIskEtap_ID")) && FieldText(ADataSet, "Prim").trimmed().isEmpty()
            && !AEnv.AskContinue(QStringLiteral("При завершении исковой работы в поле ПРИМЕЧАНИЕ\r\nдолжна быть указана "
                                                "причина окончания!")))
            Cancelled(w, "PrimDBMemo");
        for (const TStagePeriod& p : kStagePeriods)
            if (EndBeforeBegin(ADataSet, p.Beg, p.End, true))
                Refuse(w, dmkError, Text(p.Message), p.Editor);
    });
}

// A final stage closes its claim on the card; a lawsuit ends the appeals planned at the warning notices.
void _IskEtapCardCDSAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(StageForm(AEnv, ADataSet), [&](IOwningWindow* w) {
        const int32_t kind = FieldInt(ADataSet, "SpIskEtap_ID");
        const int32_t finalState = w->Value(QStringLiteral("FinalIskStateID")).AsInteger();
        db::TDataSet* claim = w->DataSet(QStringLiteral("CDS"));
        if (finalState != 0 && claim && claim->Active() && FieldInt(ADataSet, "Isk_ID") == FieldInt(*claim, "ID")
            && AEnv.IskEtapFinal(kind)) {
            EditDataSet(claim);
            claim->FieldByName(QStringLiteral("SpIskState_ID")).SetAsInteger(finalState);
        }
        const int32_t lawsuit = w->Value(QStringLiteral("SpIskEtap_ID_10_isk")).AsInteger();
        const int32_t notice = w->Value(QStringLiteral("SpIskEtap_ID_NoticeWarning")).AsInteger();
        if (lawsuit == 0 || kind != lawsuit || notice == 0)
            return;
        const int32_t id = FieldInt(ADataSet, "ID");
        EventsOff(ADataSet);
        try {
            for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
                if (FieldInt(ADataSet, "SpIskEtap_ID") == notice && FieldText(ADataSet, "PlannedAppeal") == QLatin1String("Y")) {
                    ADataSet.Edit();
                    ADataSet.FieldByName(QStringLiteral("PlannedAppeal")).SetAsString(QStringLiteral("N"));
                    ADataSet.Post();
                }
            ADataSet.Locate(QStringLiteral("ID"), Variant(id));
        } catch (...) {
            ADataSet.Locate(QStringLiteral("ID"), Variant(id));
            EventsOn(ADataSet);
            throw;
        }
        EventsOn(ADataSet);
    });
}

void _IskEtapCardCDSAfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(StageForm(AEnv, ADataSet), [](IOwningWindow* w) { w->RefreshCommands(QStringLiteral("_CanEdit")); });
}

void IskMeetingAgendaCDSAfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, QStringLiteral("Tek_IskMeetingCardFrm"), ADataSet),
        [](IOwningWindow* w) { w->RefreshCommands(QStringLiteral("CanEditFIOAdrEdit")); });
}

void IskMeetingAgendaCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, QStringLiteral("Tek_IskMeetingCardFrm"), ADataSet), [&](IOwningWindow* w) {
        if (FieldText(ADataSet, "FIO").isEmpty() && FieldNull(ADataSet, "UrFiz_ID"))
            Refuse(w, dmkError, QStringLiteral("Поле \"ФИО/Организация\" обязательно должно быть заполнено!"), "FIOEdit");
        RunCheckRows("IskMeetingAgendaCDS", ADataSet, w);
    });
}

void IskMeetingMembersCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, QStringLiteral("Tek_IskMeetingCardFrm"), ADataSet),
        [&](IOwningWindow* w) { RunCheckRows("IskMeetingMembersCDS", ADataSet, w); });
}

} // namespace

void RegisterClaimRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("IskCDS", deBeforePost, "IskCDSBeforePost", &IskCDSBeforePost);
    ARegistry.Own("IskCDS", deOnCalcFields, "IskCDSCalcFields", &IskCDSCalcFields);
    ARegistry.Own("_IskEtapCardCDS", deBeforePost, "_IskEtapCardCDSBeforePost", &_IskEtapCardCDSBeforePost);
    ARegistry.Own("_IskEtapCardCDS", deAfterPost, "_IskEtapCardCDSAfterPost", &_IskEtapCardCDSAfterPost);
    ARegistry.Own("_IskEtapCardCDS", deAfterScroll, "_IskEtapCardCDSAfterScroll", &_IskEtapCardCDSAfterScroll);
    ARegistry.Own("IskMeetingAgendaCDS", deAfterScroll, "IskMeetingAgendaCDSAfterScroll", &IskMeetingAgendaCDSAfterScroll);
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
