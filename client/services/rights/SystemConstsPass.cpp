/*
 * Fills the run's system constants in one pass and reads the GIS GMP fields on request.
 * ReadSystemConsts first asks for the constants and reference books ahead, then stores the flags,
 * then the texts and numbers, and last the values worked out from them, from the books and from
 * the database. The results go into the shared SystemConsts, with some copied to RightsSettings
 * and INOWording. The order of steps matters, since later ones read flags and fields set by
 * earlier ones.
 */
#include "client/services/rights/SystemConstsPass.h"

#include "client/services/core/CardInterfaces.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LibraryFolder.h"
#include "client/services/core/Services.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/RecordReestr.h"

#include <QFileInfo>

namespace ormel::client::services {

namespace {

// One flag of the pass: the constant's name and the text handed to ReadConstValue as its default,
// "Y" for on and "N" for off.
struct TFlagRow {
    const char* Name;
    const char* Default;
};

// The flags of the pass, in the order they are read.
constexpr TFlagRow kFlags[] = {
    {"ShowPeriodForPlat", "N"},
    {"WithAdrEx", "N"},
    {"UseFIASAdr", "N"},
    {"WithBuh", "N"},
    {"SpNaznWithTree", "N"},
    {"SpOrgFWithTree", "N"},
    {"SpVidDWithTree", "N"},
    {"SpVidSobWithTree", "N"},
    {"WithGridOptimization", "Y"},
    {"SpLComNaznWithTree", "N"},
    {"SpLOblNaznWithTree", "N"},
    {"SpLNaznWithTree", "N"},
    {"WithBarCode", "N"},
    {"ShowAdrLitera", "Y"},
    {"ShowLAdrLitera", "Y"},
    {"ShowDefaultTown", "N"},
    {"AdmSQL", "Y"},
    {"AdmSimple", "Y"},
    {"WithAdmArr", "Y"},
    {"ItogShowAllNachAP", "N"},
    {"AutoCreateNReestr", "N"},
    {"AutoCreateDogNum", "N"},
    {"DocsAcPropertyEnabled", "N"},
    {"DistributePaymentIfNotMatchKBK", "N"},
    {"DistributePaymentIfNotMatchOKATO", "N"},
    {"CopyPerformerPrevIskEtap", "N"},
    {"IskEtapInOtherTab", "N"},
    {"AllowIsRequiredAccount", "N"},
    {"UseUppJournalUv", "N"},
    {"WithoutControlADogNum", "N"},
    {"WithoutControlADogDat", "N"},
    {"ShowFactEndDat", "N"},
    {"ShowArSumWithNDS", "N"},
    {"ShowLArSumWithNDS", "N"},
    {"EnableBuildReportsOnServer", "N"},
    {"EnableArKoef", "N"},
    {"CheckFilledArSubjINN", "N"},
    {"CheckFilledArSubjTel", "N"},
    {"CheckFilledArSubjEMail", "N"},
    {"CheckFilledArSubjSNILS", "N"},
    {"EnablePenjaKRoundedToEdits", "N"},
    {"DirAndBuhInContacts", "N"},
    {"DisableIsManualCorrect", "N"},
    {"CheckIskInSpis", "N"},
    {"DisableDuplicationINN", "N"},
    {"DisableDuplicationOGRN", "N"},
    {"NotGetCountSQL", "N"},
    {"CheckNeedRecalcPenja", "N"},
    {"HideFieldsArFormNaprNazn", "N"},
    {"UsePeriodsInThreme", "N"},
    {"MsgChangeUnachPlatSubj", "Y"},
    {"UseMultiDocs", "N"},
    {"zkEnabled", "N"},
    {"krEnabled", "N"},
    {"EnableNPForm", "N"},
    {"OldKazna", "N"},
    {"LRoundS", "N"},
    {"AutomationInclusion", "N"},
    {"AutomationExclusion", "N"},
    {"GISGMP_activ", "N"},
    {"CopyNReestrToNKar", "N"},
    {"AddAsAppartFromBuild", "N"},
    {"HidePoluch", "Y"},
    {"DirectReestr", "N"},
    {"CloseBalExclusionObj", "N"},
    {"krCanManualPlat", "N"},
    {"Use_UppJournal_SpBase_ID", "N"},
    {"AlwaysSpStreetForSpGorod", "N"},
    {"ShowRegS", "N"},
    {"HideReestrWithoutRights", "N"},
    {"OLVCloseQuery", "N"},
    {"AddAsDocsInLArenda", "Y"},
    {"AddAsDocsInArenda", "Y"},
    {"UseState21ForObj", "Y"},
    {"UseState5ForObj", "Y"},
    {"UseState0ForObj", "Y"},
    {"UseState0ForDog", "Y"},
    {"DisableSetState21OnDocLegalReg", "N"},
    {"CopyKNumInDocLegalReg", "N"},
    {"LAutoProlongVisible", "N"},
    {"ShowLArKurator", "N"},
    {"ShowLArRegInfo", "Y"},
    {"IsAddAllInGroupRM", "Y"},
    {"ClearSortingOnFirstOpen", "N"},
    {"SpKBK_ID_ForPenja", "N"},
    {"IsStrahDatVisible", "N"},
};

QString Latin(const char* AText)
{
    return QString::fromLatin1(AText);
}

// A flag is on when the text read equals "Y"; any other text, such as "1", turns it off. It is
// stored under the upper-case name, so "WithBuh" is kept as "WITHBUH".
bool ReadFlag(const char* AName, const char* ADefault)
{
    const bool v = ReadConstValue(Latin(AName), Latin(ADefault), true) == QLatin1String("Y");
    SystemConsts().Flags.insert(Latin(AName).toUpper(), v);
    return v;
}

// Stores a flag without asking for its constant, under the same upper-case key as ReadFlag. The
// pass uses it where another flag or a file decides the value.
void SetFlag(const char* AName, bool AValue)
{
    SystemConsts().Flags.insert(Latin(AName).toUpper(), AValue);
}

// Empty or not a number: 0.
int ReadInt(const char* AName, const char* ADefault)
{
    // ADefault goes to ReadConstValue and does not replace a text that fails to convert: if the
    // text read for TimeOutForStartDelo were "abc", the result would be 0 and not 60.
    return ReadConstValue(Latin(AName), Latin(ADefault)).trimmed().toInt();
}

// Finds a row of the book by its WorkName. A null result becomes 0, so callers have to take 0 as
// "no such row" and not as a key.
int RefBookIDByWorkName(const char* ABook, const char* AWorkName)
{
    const Variant id = GetSprIDByField(&RefBookDataSet(Latin(ABook)), Latin(AWorkName), QStringLiteral("WorkName"));
    return id.IsNull() ? 0 : id.AsInteger();
}

// The name of the owner type with key 1, used for the holder's captions. A null or blank name
// gives the fixed word; any other name is returned as it is stored, with its outer blanks.
QString OwnerTypeOneName()
{
    const Variant name
        = GetSprFieldValue(&RefBookDataSet(QStringLiteral("SpOwnerTypeCDS")), Variant(int32_t(1)), QStringLiteral("Name"));
    // a blank name would leave the holder's captions empty
    return name.IsNull() || name.AsString().trimmed().isEmpty() ? QStringLiteral("Балансодержатель") : name.AsString();
}

// The pass's other constants, asked together with the flags (the cost-document ones are read without budget
// accounting only).
constexpr const char* kAlsoRead[] = {"DisableCheckCostDoc", "DisableCheckOwnerDoc", "AllowEmptyCostDat", "AppName",
    "KadastrInputMask", "LKadastrInputMask", "ZEREVExchangeDirectory", "GISName", "DeloWebURL", "TimeOutForStartDelo",
    "BaseMonthSumFormula", "DefDogSpDocNapr_ID", "DaysUntilEndContractForHighlight", "DefSpKatZemID", "DefSpTransferGNGStateID",
    "SpVidSob_ID_ForKazna_And_Bal", "Velko_ID", "SubArendaSPercentLimit", "AllowChangeNachPlatOper", "AddNextOsobFieldValue",
    "EnableRosReestr", "Kazna_ID", "TestConnectionInterval", "ShowIsNoReg", "LShowIsNoReg"};

} // namespace

void ReadSystemConsts()
{
    TSystemConsts& c = SystemConsts();
    // the pass waits for the server a few times instead of once a constant
    QStringList names;
    // Both tables go into one joint request. A constant added to the pass should also stand in one
    // of them, or it takes no part in that request.
    for (const TFlagRow& f : kFlags)
        names << Latin(f.Name);
    for (const char* name : kAlsoRead)
        names << Latin(name);
    ReadConstsAhead(names);
    // and the books it reads, whose rows no step of it changes
    const TReadsAhead books(
        RefBookDataSets({QStringLiteral("SpAdrTypeCDS"), QStringLiteral("SpReestrCDS"), QStringLiteral("SpOwnerTypeCDS")}));
    // 1: the flags
    for (const TFlagRow& f : kFlags)
        ReadFlag(f.Name, f.Default);
    // The rights settings hold copies of these three flags, so the copying has to come after the
    // flag loop. A later change of a flag in SystemConsts does not reach them by itself.
    RightsSettings().AdmSQL = c.Flag(QStringLiteral("AdmSQL"));
    RightsSettings().AdmSimple = c.Flag(QStringLiteral("AdmSimple"));
    RightsSettings().WithAdmArr = c.Flag(QStringLiteral("WithAdmArr"));
    // This field and DirectReestr hold the flag as text, so true is turned back into "Y" and false
    // into "N".
    SystemConsts().NotGetCountSQL = c.Flag(QStringLiteral("NotGetCountSQL")) ? QStringLiteral("Y") : QStringLiteral("N");
    SystemConsts().DirectReestr = c.Flag(QStringLiteral("DirectReestr")) ? QStringLiteral("Y") : QStringLiteral("N");
    // 2
    c.WithEmergencySystemCategory = SQLHasRecords(
        QStringLiteral("Select ID From SpClassificationCategory Where IsNull(IsDel,'N')<>'Y' And IsEmergencySystem='Y'"));
    // 3: texts
    c.AppName = ReadConstValue(QStringLiteral("AppName"), DefaultAppName());
    // The masks have no default of their own: an empty text is passed for them, as it is for the
    // exchange directory and the GIS name.
    c.KadastrInputMask = ReadConstValue(QStringLiteral("KadastrInputMask"), {}, true);
    c.LKadastrInputMask = ReadConstValue(QStringLiteral("LKadastrInputMask"), {}, true);
    c.ZEREVExchangeDirectory = ReadConstValue(QStringLiteral("ZEREVExchangeDirectory"), {}, true);
    c.GISName = ReadConstValue(QStringLiteral("GISName"), {}, true);
    // a web address keeps its case: the path and query of a site may depend on it
    c.DeloWebURL = ReadConstValue(QStringLiteral("DeloWebURL")).trimmed();
    // 4, 5: integers and the number
    c.TimeOutForStartDelo = ReadInt("TimeOutForStartDelo", "60");
    c.BaseMonthSumFormula = ReadInt("BaseMonthSumFormula", "0");
    c.DefDogSpDocNapr_ID = ReadInt("DefDogSpDocNapr_ID", "0");
    c.DaysUntilEndContractForHighlight = ReadInt("DaysUntilEndContractForHighlight", "0");
    c.DefSpKatZemID = ReadInt("DefSpKatZemID", "0");
    c.DefSpTransferGNGStateID = ReadInt("DefSpTransferGNGStateID", "0");
    c.SpVidSob_ID_ForKazna_And_Bal = ReadInt("SpVidSob_ID_ForKazna_And_Bal", "0");
    c.Velko_ID = ReadInt("Velko_ID", "0");
    c.SubArendaSPercentLimit = GetConstFloat(QStringLiteral("SubArendaSPercentLimit"), 0);
    // 6: without budget accounting only
    const bool buh = c.Flag(QStringLiteral("WithBuh"));
    // With WithBuh on, the three flags are forced off whatever their constants say. Otherwise each
    // is read with "N" as default. Either way an entry is stored for each of them.
    for (const char* name : {"DisableCheckCostDoc", "DisableCheckOwnerDoc", "AllowEmptyCostDat"}) {
        if (buh)
            SetFlag(name, false);
        else
            ReadFlag(name, "N");
    }
    // 7 .. 9
    ReadFlag("AllowChangeNachPlatOper", "N");
    c.AddNextOsobFieldValue = ReadConstValue(QStringLiteral("AddNextOsobFieldValue"));
    // UseIskMultiDocs is subordinate to UseMultiDocs: it can be on only when both constants say
    // "Y". With the main flag off its own constant is not asked.
    if (c.Flag(QStringLiteral("UseMultiDocs")))
        ReadFlag("UseIskMultiDocs", "N");
    else
        SetFlag("UseIskMultiDocs", false);
    // 10: the cadastral service needs the map module beside the client
    const bool rosReestr = ReadConstValue(QStringLiteral("EnableRosReestr"), QStringLiteral("N"), true) == QLatin1String("Y");
    // The flag needs both the constant and the library file. The file is looked for only when the
    // constant is "Y", and a missing file leaves the flag off without an error.
    SetFlag("EnableRosReestr", rosReestr && QFileInfo::exists(OutsideLibraryPath(QStringLiteral("maploc"))));
    // 11 .. 13
    c.WithZEREVExchange = !c.ZEREVExchangeDirectory.isEmpty();
    // The value -1 is set first and replaced only by a text that converts. toInt returns 0 for a
    // bad text, so isInt has to tell the two apart: "abc" leaves -1, while "0" gives 0.
    c.Kazna_ID = -1;
    bool isInt = false;
    const int kazna = ReadConstValue(QStringLiteral("Kazna_ID"), QStringLiteral("-1")).trimmed().toInt(&isInt);
    if (isInt)
        c.Kazna_ID = kazna;
    // The fixed name stands unless the query finds one. The lookup uses Kazna_ID, so it has to
    // follow the conversion above.
    c.KaznaName = QStringLiteral("Казна");
    const Variant kaznaName = GetSQLValue(
        QStringLiteral("select Name from UrFiz where ID = :ID"), {{QStringLiteral("ID"), Variant(int32_t(c.Kazna_ID))}});
    if (!kaznaName.IsNull())
        c.KaznaName = kaznaName.AsString();
    // 14 .. 16
    c.CornerAdrTypeID = RefBookIDByWorkName("SpAdrTypeCDS", "CornerAdr");
    // The answer is kept in two places, here and in INOWording() on the next line. Code that
    // changes one during the run has to change the other as well.
    c.INOBalansTagUsed = IsINOBalansTagUsed(0);
    INOWording() = c.INOBalansTagUsed;
    // 17: seconds; 0 (or not a number) is ten minutes
    const int seconds = ReadInt("TestConnectionInterval", "0");
    // The constant is in seconds and the field in milliseconds: "30" gives 30000, while "0", "-5"
    // or "abc" gives 600000.
    c.TestConnectionInterval = seconds > 0 ? seconds * 1000 : 600000;
    // 18 .. 20
    c.WithGIS = !c.GISName.trimmed().isEmpty();
    c.OsoboCennoeReestrID = RefBookIDByWorkName("SpReestrCDS", "OsoboCennoeDI");
    c.ShowIsNoReg = ReadConstValue(QStringLiteral("ShowIsNoReg"), QStringLiteral("N"), true) == QLatin1String("Y");
    c.LShowIsNoReg = ReadConstValue(QStringLiteral("LShowIsNoReg"), QStringLiteral("N"), true) == QLatin1String("Y");
    // 23, 24
    c.PreviewThemeID = GetSQLInt(QStringLiteral("select ID from SpReportTheme where upper(WorkName) = 'PREVIEW'"));
    // Both captions start from the same owner type name but are separate fields, so one can be
    // changed without the other.
    c.BalansHolderCaption = OwnerTypeOneName();
    c.LBalansHolderCaption = OwnerTypeOneName();
    // the cards' checks take their switches from this pass
    ReadCheckStartConstants();
}

// Closes the dataset if it is open and opens it again, so that the values come from a new read and
// not from rows loaded earlier. The four texts are taken from the row it stands on after opening.
// The dataset is left open.
void GetGISGMPConstFields(TUINJournalConstFields& AFields)
{
    db::TDataSet& ds = Services().DataSets().DataSet(QStringLiteral("UINJournalConstFieldsCDS"));
    if (ds.Active())
        ds.Close();
    ds.Open();
    auto text = [&ds](const char* AName) { return ds.FieldByName(QString::fromLatin1(AName)).AsString(); };
    AFields.SokrFedKazna = text("SokrFedKazna");
    AFields.GISGMP_TOFK = text("GISGMP_TOFK");
    AFields.GISGMP_FOName = text("GISGMP_FOName");
    AFields.GISGMP_LSvFO = text("GISGMP_LSvFO");
}

} // namespace ormel::client::services
