/*
 * Translates a field name of a given query kind into the SQL expression that stands for it. The
 * expressions sit in one constant table grouped by kind, and InitFieldsPos walks it once to note
 * where each group begins and ends. FieldsPos hands out those borders, building them on first use
 * and mapping kinds that borrow the rows of others; FieldSQLExpression then searches only the rows
 * between them. The borders are shared and built without a lock, so the first use must not run in
 * two threads at once.
 */
#include "client/startup/FieldExpressions.h"

#include <array>

namespace ormel::client {

namespace {

// Grouped by query kind, each group contiguous; a null expression is "M." and the field name.
constexpr TFieldExpressionRow kRows[] = {
    {12, "ObjAdr", "dbo.RepGetAdrStrEx(m.Obj_ID,0,0)"},
    {12, "ZayavkaNum", "dz.NDoc"},
    {12, "SpState_ID", nullptr},
    {12, "ZayavkaDat", "dz.DDoc"},
    {12, "Citizen", "uf.FullName"},
    {12, "NDocIn", "dIn.NDoc"},
    {12, "DDocIn", "dIn.DDoc"},
    {12, "NDocOut", "dOut.NDoc"},
    {12, "DDocOut", "dOut.DDoc"},
    {12, "CitizenAdr", "dbo.RepGetAdrStrEx(uf.ID,0,0)"},
    {12, "CitizenDatR", "uf.DatR"},
    {12, "PaspSer", "uf.PaspSer"},
    {12, "PaspNum", "uf.PaspNum"},
    {12, "PaspDat", "uf.PaspDat"},
    {12, "PaspOrg", "uf.PaspOrg"},
    {12, "PaspOrgCode", "uf.PaspOrgCode"},
    {12, "PaspType", "spp.Name"},
    {14, "ID", nullptr},
    {14, "Total_S", nullptr},
    {14, "Build_Year", nullptr},
    {14, "K_Terr", nullptr},
    {14, "SpBase_ID", nullptr},
    {14, "SpGorod_ID", "SpGorod.Name"},
    {14, "SpAdrType_ID", "SpAdrType.Name"},
    {14, "PostIndex", "A.PostIndex"},
    {14, "SpRai_ID", "SpRai.Name"},
    {14, "SpNP_ID", "SpNP.Name"},
    {14, "SpStreet_ID", "SpStreet.Name"},
    {14, "Kv", "A.Kv"},
    {14, "Dom", "A.Dom"},
    {14, "Litera", "A.Litera"},
    {14, "Korpus", "A.Korpus"},
    {14, "AdrOther", "A.AdrOther"},
    {14, "CalcArea", "IsNull(SpArea.Name,SpGorodArea.Name)"},
    {4, "ID", nullptr},
    {4, "NKar", "M.NKAR"},
    {4, "SpState_ID", "SpState.Name"},
    {4, "Papka", nullptr},
    {4, "NReestr", "R.NReestr"},
    {4, "DReestr", "R.DReestr"},
    {4, "SpReestr_ID", "SpReestr.Name"},
    {4, "SpPodReestr_ID", "SpPodReestr.Name"},
    {4, "Name", nullptr},
    {4, "FullName", nullptr},
    {4, "Hist_Name", nullptr},
    {4, "Hist_ID", nullptr},
    {4, "EMail", nullptr},
    {4, "SpOrgF_ID", "SpOrgF.Name"},
    {4, "SpVidD_ID", "SpVidD.Name"},
    {4, "SpVidSob_ID", "SpVidSob.Name"},
    {4, "SpRegOsn_ID", "SpRegOsn.Name"},
    {4, "NReg", nullptr},
    {4, "DReg", nullptr},
    {4, "INN", nullptr},
    {4, "Dir", "M.DIR"},
    {4, "Buh", nullptr},
    {4, "Modif", nullptr},
    {4, "SpPlatRai_ID", nullptr},
    {4, "Prim", nullptr},
    {4, "BegDat", nullptr},
    {4, "EndDat", nullptr},
    {4, "ObjName", nullptr},
    {4, "SpGorod_ID", "SpGorod.Name"},
    {4, "SpAdrType_ID", "SpAdrType.Name"},
    {4, "PostIndex", "A.PostIndex"},
    {4, "SpRai_ID", "SpRai.Name"},
    {4, "SpStreet_ID", "SpStreet.Name"},
    {4, "SpNP_ID", "SpNP.Name"},
    {4, "Kv", "A.Kv"},
    {4, "Dom", "A.Dom"},
    {4, "Litera", "A.Litera"},
    {4, "Korpus", "A.Korpus"},
    {4, "AdrOther", "A.AdrOther"},
    {4, "SpBase_ID", nullptr},
    {4, "KaznaLabel", "OldInKazna"},
    {4, "SpArhReason_ID", "SpArhReason.Name"},
    {4, "SpCreateReason_ID", "SpCreateReason.Name"},
    {4, "CalcArea", "IsNull(SpGorodArea.Name, SpArea.Name)"},
    {4, "SpBankrotState_ID", "Bankrot.SpBankrotState_ID"},
    {4, "NReestr", "R.NReestr"},
    {4, "DReestr", "R.DReestr"},
    {4, "InvNum", "o.InvNum"},
    {4, "SpPol_ID", nullptr},
    {2, "ID", nullptr},
    {2, "NKar", "M.NKAR"},
    {2, "SpState_ID", "SpState.Name"},
    {2, "Papka", nullptr},
    {2, "NReestr", "R.NReestr"},
    {2, "Name", nullptr},
    {2, "FullName", nullptr},
    {2, "SpReestr_ID", "SpReestr.Name"},
    {2, "SpPodReestr_ID", "SpPodReestr.Name"},
    {2, "Build_ID", nullptr},
    {2, "Build_Year", nullptr},
    {2, "Location", nullptr},
    {2, "BalName", "b.FullName"},
    {2, "ArName", "Arendators.FullName"},
    {2, "SpPomType_ID", "SpPomType.Name"},
    {2, "SpPomKind_ID", "SpPomKind.Name"},
    {2, "SpNazn_ID", "SpNazn.Name"},
    {2, "BuildYear", nullptr},
    {2, "S", "Koef.Val"},
    {2, "Prim", nullptr},
    {2, "Dolja", "IsNull(ObjDolja.Dolja_Up,0)/IsNull(ObjDolja.Dolja_Down,1)"},
    {2, "Appartment", nullptr},
    {2, "BegDat", nullptr},
    {2, "EndDat", nullptr},
    {2, "SpGorod_ID", "SpGorod.Name"},
    {2, "SpAdrType_ID", "SpAdrType.Name"},
    {2, "PostIndex", "A.PostIndex"},
    {2, "SpRai_ID", "SpRai.Name"},
    {2, "SpNP_ID", "SpNP.Name"},
    {2, "SpStreet_ID", "SpStreet.Name"},
    {2, "Kv", "A.Kv"},
    {2, "Dom", "A.Dom"},
    {2, "Litera", "A.Litera"},
    {2, "Korpus", "A.Korpus"},
    {2, "AdrOther", "A.AdrOther"},
    {2, "KaznaLabel", "OldInKazna"},
    {2, "SpArhReason_ID", "SpArhReason.Name"},
    {2, "SpCreateReason_ID", "SpCreateReason.Name"},
    {2, "SpBase_ID", nullptr},
    {2, "FullKNum", "IsNull(SpKvartal.Name,'')+IsNull(M.KNum,'')+IsNull(M.KNum2,'')+IsNull(M.KNum3,'')"},
    {2, "Land_FullKNum", "IsNull(Land_SpKvartal.Name,'')+ IsNull(M.KNum,'')"},
    {2, "CalcArea", "IsNull(SpGorodArea.Name, SpArea.Name)"},
    {2, "OtherInfo", nullptr},
    {2, "IsNoReg", nullptr},
    {2, "NArh", nullptr},
    {2, "NReestr", "R.NReestr"},
    {2, "DReestr", "R.DReestr"},
    {2, "InvNum", "o.InvNum"},
    {2, "DogNum", "Ar.DogNum"},
    {2, "DogDat", "Ar.DogDat"},
    {2, "Arenda_ID", "Ar.ID"},
    {2, "BalCost", "cBal.Summa"},
    {2, "OstCost", "cOst.Summa"},
    {2, "MemorialRegNum", "Memorial.RegNum"},
    {3, "ID", nullptr},
    {3, "NKar", "M.NKAR"},
    {3, "SpState_ID", "SpState.Name"},
    {3, "SpReestr_ID", "SpReestr.Name"},
    {3, "Prim", nullptr},
    {3, "BegDat", nullptr},
    {3, "EndDat", nullptr},
    {3, "FullKNum", "IsNull(SpKvartal.Area,'') + IsNull(SpKvartal.Name,'')+ IsNull(M.KNum,'')"},
    {3, "SpGorod_ID", "SpGorod.Name"},
    {3, "SpAdrType_ID", "SpAdrType.Name"},
    {3, "PostIndex", "A.PostIndex"},
    {3, "SpRai_ID", "SpRai.Name"},
    {3, "SpStreet_ID", "SpStreet.Name"},
    {3, "Kv", "A.Kv"},
    {3, "Dom", "A.Dom"},
    {3, "Litera", "A.Litera"},
    {3, "Korpus", "A.Korpus"},
    {3, "SpNP_ID", "SpNP.Name"},
    {3, "AdrOther", "A.AdrOther"},
    {3, "KaznaLabel", "OldInKazna"},
    {3, "SpArhReason_ID", "SpArhReason.Name"},
    {3, "SpCreateReason_ID", "SpCreateReason.Name"},
    {3, "CalcArea", "IsNull(SpGorodArea.Name, SpArea.Name)"},
    {3, "SpBase_ID", nullptr},
    {3, "SpZona_ID", "SpZona.Name"},
    {3, "OtherInfo", nullptr},
    {3, "IsNoReg", nullptr},
    {3, "Descript", nullptr},
    {3, "NArh", nullptr},
    {3, "NReestr", "R.NReestr"},
    {3, "DReestr", "R.DReestr"},
    {3, "DogNum", "Ar.DogNum"},
    {3, "DogDat", "Ar.DogDat"},
    {3, "Arenda_ID", "Ar.ID"},
    {3, "SpPodReestr_ID", "SpPodReestr.Name"},
    {3, "SpKatZem_ID", "SpKatZem.Name"},
    {3, "InvNum", "o.InvNum"},
    {5, "ID", nullptr},
    {5, "SpState_ID", "SpState.Name"},
    {5, "SpPodReestr_ID", "SpReestr.Name"},
    {5, "DogNum", nullptr},
    {5, "DogDat", nullptr},
    {5, "DogRegNum", nullptr},
    {5, "DogRegDat", nullptr},
    {5, "UstRegNum", nullptr},
    {5, "UstRegDat", nullptr},
    {5, "SpKBK_ID", "SpKBK.KBK"},
    {5, "CreateDat", nullptr},
    {5, "PrintDat", nullptr},
    {5, "DeliveryDat", nullptr},
    {5, "NReestr", "R.NReestr"},
    {5, "ArName", "Ur.FullName"},
    {5, "BalName", "Bal.FullName"},
    {5, "SpReestr_ID", "SpReestr.Name"},
    {5, "SpPodReestr_ID", "SpPodReestr.Name"},
    {5, "SpNapr_ID", "SpNapr.Name"},
    {5, "SpNazn_ID", "SpNazn.Name"},
    {5, "SpArForm_ID", "SpArForm.Name"},
    {5, "SpArDogType_ID", "SpArDogType.Name"},
    {5, "SpArType_ID", "SpArType.Name"},
    {5, "S", nullptr},
    {5, "Years", nullptr},
    {5, "Prim", nullptr},
    {5, "SpGorod_ID", "SpGorod.Name"},
    {5, "SpAdrType_ID", "SpAdrType.Name"},
    {5, "PostIndex", "A.PostIndex"},
    {5, "SpRai_ID", "SpRai.Name"},
    {5, "SpNP_ID", "SpNP.Name"},
    {5, "SpStreet_ID", "SpStreet.Name"},
    {5, "Kv", "A.Kv"},
    {5, "Dom", "A.Dom"},
    {5, "Litera", "A.Litera"},
    {5, "Korpus", "A.Korpus"},
    {5, "AdrOther", "A.AdrOther"},
    {5, "BegDat", nullptr},
    {5, "EndDat", nullptr},
    {5, "PlanEndDat", nullptr},
    {5, "NachPerBegDat", nullptr},
    {5, "NachPerEndDat", nullptr},
    {5, "ArLgotSum", nullptr},
    {5, "ArNachPerLgotSum", nullptr},
    {5, "Descript", nullptr},
    {5, "Dolg_Dat", nullptr},
    {5, "SpLArDogType_ID", nullptr},
    {5, "SpArDogType_ID", nullptr},
    {5, "SpLArType_ID", nullptr},
    {5, "SpArType_ID", nullptr},
    {5, "FullKNum", "IsNull(SpKvartal.Area,'') + IsNull(SpKvartal.Name,'')+ IsNull(L.KNum,'')"},
    {5, "SpKBK_ID", nullptr},
    {5, "EndReason", nullptr},
    {5, "StrahDat", nullptr},
    {5, "TehDat", nullptr},
    {5, "DogS", "Koef.Val*IsNull(D.Dolja_Up,0)/IsNull(D.Dolja_Down,1)"},
    {5, "PredArenda_ID", nullptr},
    {5, "CalcArea", "IsNull(SpGorodArea.Name, SpArea.Name)"},
    {5, "AdrArea", "IsNull(SpGorodArea.Name, SpArea.Name)"},
    {5, "SpBase_ID", nullptr},
    {5, "Obj_ID", "O.Obj_ID"},
    {5, "SpArea_ID", "SpArea.Name"},
    {5, "SpKvartal_ID", "SpKvartal.Name"},
    {5, "KNum", "L.KNum"},
    {5, "LDolg", "M.IsDolg"},
    {5, "SpUNPThreme_ID", "SpUNPThreme.Name"},
    {5, "SpBegMoment_ID", "SpBegMoment.Name"},
    {5, "AdmUsers_ID", "AdmUsers.Name"},
    {5, "TEKARLGOTSUM", "dbo.UGetPlanArSum(M.ID,dbo.GetTekDate())"},
    {10, "ID", nullptr},
    {10, "PlatOper_ID", nullptr},
    {10, "SpPlatState_ID", nullptr},
    {10, "SpPlatType_ID", "_PlatType"},
    {10, "SpPlatDocType_ID", "_PlatDocType"},
    {10, "SpUNPReestr_ID", nullptr},
    {10, "Dat", nullptr},
    {10, "Summa", nullptr},
    {10, "INN", nullptr},
    {10, "KPP", nullptr},
    {10, "Name", nullptr},
    {10, "PlatNum", nullptr},
    {10, "PlatNazn", nullptr},
    {10, "Adr", nullptr},
    {10, "OKATO", nullptr},
    {10, "OFK", nullptr},
    {10, "KBK", nullptr},
    {10, "Prim", nullptr},
    {10, "LastAccess", nullptr},
    {10, "UserName", "IsNull(AddUsers.Name, Users.Name)"},
    {10, "AddDat", nullptr},
    {10, "PSumma", "PSumma"},
    {10, "OSumma", "_OSumma"},
    {20, "EXPORTSUM", "UIN_LOG.EXPORTSUM"},
    {20, "EXPORTDAT", "UIN_LOG.EXPORTDAT"},
    {20, "LOADDAT", "UIN_LOG.LOADDAT"},
    {20, "PLATDAT", "UIN_LOG.PLATDAT"},
    {20, "STATUS", "UINSPSTATUS.NAME"},
    {20, "UINSPSTATE_ID", "UIN_LOG.UINSPSTATE_ID"},
    {20, "PERIOD", "SPPERIOD.NAME"},
    {20, "UNPTYPE", "SPUNPTYPE.NAME"},
    {20, "TYPE_MESSAGE", "cast(UIN_LOG.TYPE_MESSAGE as VarChar)"},
    {20, "USERNAME", "ADMUSERS.NAME"},
    {20, "USER_ID", "UIN_LOG.USER_ID"},
    {20, "TEXT_RESPONSE", "cast(UIN_LOG.TEXT_RESPONSE as VarChar)"},
    {20, "TEXT_ERROR", "cast(UIN_LOG.TEXT_ERROR as VarChar)"},
    {20, "STATE", "UINSPSTATE.NAME"},
    {20, "DOGNUM", "A.DOGNUM"},
    {20, "SUBJNAME", "S.NAME"},
    {20, "Osnovanie", "IsNull('По договору от '+convert(varchar(10),A.DogDat,104),'')+ IsNull(' № '+A.DogNum,'')"},
    {20, "KBK", "SpKBKHist.KBK"},
    {20, "SumK", "UIN_log.ExportSum * 100"},
    {20, "Dat", "np.Dat"},
    {20, "SubjType", "SpOrgF.Name"},
    {20, "EIP", "case when s.SpReestr_ID in (17,18) then '' else IsNull('2'+s.INN+S_KPP.Val,'') end"},
    {20, "EIP_Alt",
        "case when s.SpReestr_ID in (17,18) then IsNull('01'+RIGHT(REPLICATE('0',20)+Pasp.PaspSer+Pasp.PaspNum,20)+'643','') "
        "else '' end"},
    {20, "BudgetIndexType_PaymentType", "case when SpUnpType.ForNach_id in (12,62,13,63) then 'ПЕ' else 'ПЛ' end"},
    {20, "BudgetIndexType_TaxPeriod", "IsNull(SPPeriod.Name,'0')"},
    {20, "BudgetIndexType_TaxDocNumber", "IsNull(A.DogNum,'0')"},
    {20, "BudgetIndexType_TaxDocDate", "IsNull(convert(varchar(10),A.DogDat,120),'0')"},
    {20, "BudgetIndexType_Status", "dbo.GetTekDate()"},
    {20, "BudgetIndexType_Purpose", "GetDate()"},
    {11, "BegDat", nullptr},
    {11, "Name", nullptr},
    {11, "ZalogBegDat", nullptr},
    {11, "ZalogEndDat", nullptr},
    {11, "DeloNum", nullptr},
    {11, "VeryImp", nullptr},
    {11, "Prim", nullptr},
    {11, "SpIskState_ID", "SpIskState.Name"},
    {11, "ArName", "UR.FullName"},
    {11, "Name_Otv", "UR2.FullName"},
    {11, "Name_ThirdPerson", "UR3.FullName"},
    {11, "SpIskKat_id", "SpIskKat.Name"},
    {11, "ObjAdr",
        "case when m.Arenda_ID is null then dbo.RepGetAdrStrEx(m.Obj_ID,0,0) else dbo.RepGetAdrStrEx(ArObj.Obj_ID,0,0) end"},
    {11, "AdmUsers_ID", "AdmUsers.FullName"},
    {11, "DogNum", "a.DogNum"},
    {11, "DogDat", "a.DogDat"},
    {11, "EtapName", "SpIskEtap.Name"},
    {11, "ObjName", "o.Name"},
};
// Adding or removing a row stops the build until this number is changed too, which guards against
// a row slipping in or out unnoticed. The lookup itself takes the size from the table, so nothing
// else depends on the number. Row indexes are stored as int16_t, which leaves ample room for this
// count.
static_assert(std::size(kRows) == 313);

// The kinds that have a group of their own in the table. The order is free and differs from the
// table's, which begins with 12 and 14. A kind added to the table has to be added here as well:
// without a slot its borders are dropped and its fields are never found. Kinds 1 and 8 are absent
// because FieldsPos maps them to the groups of others.
constexpr int kKinds[] = {2, 3, 4, 5, 10, 11, 12, 14, 20};

// Runs parallel to kKinds: the borders at index i belong to the kind at index i, and the shared
// size keeps the two in step.
std::array<TFieldsPos, std::size(kKinds)> GPos;
// Raised only at the end of InitFieldsPos, once all borders are written.
bool GPosInited = false;

// Expects a kind that is already mapped, so 1 and 8 find nothing here. The pointer leads into the
// static array and stays valid, but InitFieldsPos rewrites what it points to.
TFieldsPos* PosOf(int AKind)
{
    for (size_t i = 0; i < std::size(kKinds); ++i)
        if (kKinds[i] == AKind)
            return &GPos[i];
    // Not an error: callers test for null and treat the kind as one without rows.
    return nullptr;
}

} // namespace

// A view of the static table, valid for the whole run and in table order. Null expressions come
// through as they are, so a reader of the rows must apply the "M." rule itself or ask
// FieldSQLExpression.
std::span<const TFieldExpressionRow> FieldExpressionRows()
{
    return kRows;
}

// Finds the groups by comparing each row with the one before it. Kind 12 fills rows 0 to 16 and
// kind 14 rows 17 to 33: at row 17 the kind changes, so 16 becomes the last row of kind 12 and 17
// the first of kind 14. This works only while each kind forms a single block. If a kind appeared
// in two places, the later block would overwrite the borders of the earlier one, whose rows could
// then no longer be found through that kind.
void InitFieldsPos()
{
    // Clears old borders, so calling this again gives the same result as the first time.
    GPos.fill({});
    // Rows of kind 8 would count as kind 5, the same mapping FieldsPos applies to a request. Both
    // places must agree, or a request would look at borders that were stored for another kind.
    const auto kindOf = [](size_t i) { return kRows[i].QueryKind == 8 ? 5 : kRows[i].QueryKind; };
    const int last = int(std::size(kRows)) - 1;
    // The first row has no row before it to compare with, so its group is opened by hand and the
    // loop can start at 1.
    if (TFieldsPos* p = PosOf(kindOf(0)))
        p->First = 0;
    for (int row = 1; row <= last; ++row)
        if (kindOf(size_t(row)) != kindOf(size_t(row - 1))) {
            // Closing the old group and opening the new one are tested separately, so a kind
            // without a slot loses its own borders but does not disturb its neighbours.
            if (TFieldsPos* p = PosOf(kindOf(size_t(row - 1))))
                p->Last = int16_t(row - 1);
            if (TFieldsPos* p = PosOf(kindOf(size_t(row))))
                p->First = int16_t(row);
        }
    // No change of kind follows the last row, so the final group, kind 11, is closed here at row
    // 312.
    if (TFieldsPos* p = PosOf(kindOf(size_t(last))))
        p->Last = int16_t(last);
    GPosInited = true;
}

TFieldsPos FieldsPos(int AQueryKind)
{
    // Callers need no set-up call. The recursive requests below find the flag already raised.
    if (!GPosInited)
        InitFieldsPos();
    // One range stretches from the first row of kind 2 to the last row of kind 3. That holds only
    // because the table places the block of kind 3 directly after that of kind 2; a block moved
    // between them would be searched too, and the reverse order would give an empty range.
    if (AQueryKind == 1) // the objects' list reads the rows of both its kinds
        return {FieldsPos(2).First, FieldsPos(3).Last};
    // An unknown kind gets a default TFieldsPos. The result is a copy, so callers cannot alter the
    // stored borders.
    const TFieldsPos* p = PosOf(AQueryKind == 8 ? 5 : AQueryKind);
    return p ? *p : TFieldsPos {};
}

// Searches the range from the top and returns the first match, so row order matters where a name
// occurs twice. For kind 1, "FullKNum" yields the expression of kind 2, whose rows come first,
// while "SpZona_ID" exists only under kind 3 and yields "SpZona.Name". An unknown kind or field
// gives an empty string, which the caller has to check before building a query from it.
QString FieldSQLExpression(int AQueryKind, const QString& AFieldName)
{
    const TFieldsPos pos = FieldsPos(AQueryKind);
    // A negative border means the kind has no rows; it must not be used as an index.
    if (pos.First < 0 || pos.Last < 0)
        return {};
    // Both sides are trimmed and upper-cased, so " dom " for kind 14 matches the row "Dom" and
    // returns "A.Dom".
    const QString name = AFieldName.trimmed().toUpper();
    for (int i = pos.First; i <= pos.Last; ++i) {
        const TFieldExpressionRow& r = kRows[i];
        // The name in the result is the table's spelling, not the caller's: "k_terr" for kind 14
        // has a null expression and becomes "M.K_Terr". Expressions are read as UTF-8 because some
        // contain Cyrillic literals, while the field names are plain Latin.
        if (QString::fromLatin1(r.FieldName).trimmed().toUpper() == name)
            return r.Expression ? QString::fromUtf8(r.Expression) : QStringLiteral("M.") + QString::fromLatin1(r.FieldName);
    }
    return {};
}

} // namespace ormel::client
