/*
 * Holds the set-up of the book windows as tables and builds the filter texts for their lists. The
 * tables give the restrictions of a book, the order of columns and the caption of a field, with
 * rows for one book taking precedence over general ones. For filtering, SprMasterOf decides which
 * master list a book depends on, SprBaseFilter joins the level, master and base conditions, and
 * SprListFilter adds what the user typed into the search fields. Each function works from its
 * arguments and the constant tables alone, so a filter can be rebuilt at any time, and an empty
 * text means no restriction.
 */
#include "client/refbooks/SprSetup.h"
#include "client/refbooks/SprNames.h"
#include "client/services/core/SqlFragments.h"

namespace ormel::client::refbooks {

namespace {

// Restrictions of single books, combined with "|". A book without a row here has no flags, so a
// row is needed just where a book departs from the ordinary behaviour.
constexpr TSprBookRow kBooks[] = {
    {"UINSpStatus", sbNoAdd | sbNoDelete},
    {"UINSpKvitir", sbNoAdd | sbNoDelete},
    {"UINSpState", sbNoDelete},
    {"SpLArDogType", sbNoAdd},
    {"SpArDogType", sbNoAdd},
    {"SpState", sbNoAdd},
    {"SpKBKHist", sbReadOnly},
    {"SpReestrCategoryNum", sbReread},
    {"SpKvartal", sbNameReadOnly},
    {"SpStreet", sbStreetPrefix},
};

// The order of this list is the order SprColumnFields returns. A name may occur twice, as
// NameRPadeg does: the first place counts and the later one is dropped.
constexpr const char* kColumns[] = {
    "id",
    "Sp_ID",
    "name",
    "FullName",
    "DocUroven",
    "C3",
    "SpRepObj",
    "PlatState",
    "Code",
    "KBK",
    "PlatRai",
    "SpStreetPrefix_ID",
    "GorodPrefix",
    "MainNPType",
    "PeriodType",
    "UINEnabled",
    "UNP_Ar",
    "NachAPDay",
    "NachAPMes",
    "NachApAddYear",
    "NachPenjaDay",
    "NachPenjaMes",
    "NachPenjaAddYear",
    "AutoNachAp",
    "ArCalcSum",
    "AutoCalcAP",
    "AutoNachPenja",
    "AutoNachSaldo",
    "AutoImportPlat",
    "AutoPlatDog",
    "AutoPlatSubj",
    "AutoReturnPlat",
    "Enabled",
    "BuhEnabled",
    "WithKBK",
    "KBKLabel",
    "ForLand",
    "OKTMO",
    "OKATO",
    "Area",
    "Gorod",
    "UNPThreme",
    "SpKBK_ID",
    "IsTemp",
    "ForNach_ID",
    "Formula_ID",
    "SpUNPReestr_ID",
    "ApForYear",
    "InDogItogForDog",
    "IncPlatDatForNachPenja",
    "SubSys",
    "IsAutoNumber",
    "val",
    "Zona",
    "NoPenjaAfterEndDat",
    "FirstSrokDays",
    "SpKoef_ID",
    "Down",
    "FixStavkaOnRDat",
    "WithFI",
    "SpKoef_ID_FI",
    "Down_FI",
    "FixStavkaOnRDat_FI",
    "SpKoefAvgBankRate_ID",
    "DownAvgBankRate",
    "FixStavkaAvgBankRate",
    "buhspacc_dt",
    "buhspacc_kt",
    "BuhSPTrans_name",
    "IsMarat",
    "buhSpTrans_ID_Storn",
    "Algoritm",
    "SpKBKIDList",
    "ForSpUNPReestr_ID",
    "IsDel",
    "NachPenjaFromNextNachApDay",
    "Np",
    "TelKod",
    "NumPeriod",
    "BegMes",
    "EndMes",
    "IsShow",
    "KatZem",
    "Base",
    "IsCredit",
    "MainArea",
    "Main_ID",
    "DefSpState",
    "DefSpState_DS",
    "FIafterEndDat",
    "NTemplate",
    "NCounter",
    "Litera",
    "NCode",
    "UNPState",
    "IsExcreteFullPeriod",
    "CalcPeriodPartForPeriodDays",
    "WithAPinNachPer",
    "MenuName",
    "WorkName",
    "UseRegInfo",
    "CanAssPeriods",
    "SudName",
    "Parent_ID",
    "LastPeriodForFullSum",
    "Format",
    "DefAutoPlatNach",
    "StartPenjaWorkDay",
    "SpReestrCategoryNum",
    "FIbeforUstReg",
    "CanActualSaldo",
    "UNPState_Saldo",
    "ArDogType",
    "SpLArDogType",
    "NotNeedUstReg",
    "requiredSpOblNazn_ID",
    "requiredSpLComNazn_ID",
    "requiredSpArForm_ID",
    "LComNazn",
    "LOblNazn",
    "requiredSpArType_ID",
    "Description",
    "QuestionMsg",
    "NotUseDopDeliveryDat",
    "Velko_ID",
    "SpDogTypeCategoryNum",
    "DogTypeCategory",
    "WorkNameDoc",
    "CMCNumOrderBy",
    "NeedDocsID",
    "Prim",
    "NameRPadeg",
    "Period",
    "NeedCloseOnFinalState",
    "AdrStr",
    "DirFIO",
    "IsDir",
    "MayCross",
    "IsBuh",
    "WithDolja",
    "Var1",
    "Var2",
    "Var3",
    "ConditionSQL",
    "UseZNazn",
    "UseZNaznNlg",
    "UseItemNum",
    "ShowUseProcent",
    "WithAdm",
    "ArhDogOnFactEndDat",
    "Code1",
    "ObjSpReestr",
    "KatLgot",
    "UseDolja",
    "UseNReestr",
    "NoPenja",
    "HideArSubjTab",
    "HideArObjTab",
    "IsStorn",
    "Dolg",
    "WithTime",
    "IsMunObr",
    "SpCheckDogNum",
    "UseForDog",
    "UseForDS",
    "AdrMask",
    "SpClassificationCategory_ID",
    "NotNeedClassification",
    "CalcAddSumForMiserSum",
    "MunObrName",
    "DocsOsnNaprIDList",
    "DocsRegNaprIDList",
    "DefSpDocType_ID",
    "DefSpDocIst_ID",
    "Subj_ID",
    "SubjName",
    "KaznaOnly",
    "Category",
    "Razdel",
    "IsFinal",
    "SpSudKat_ID",
    "krRegimControlDat",
    "DisableAutoReNum",
    "DisableExportToSite",
    "Sequence",
    "NachForPerPartLikeFullPer",
    "UseUtilityPenalty",
    "IsPretension",
    "DefAutoFix",
    "UseDocsOut",
    "SpOwnerType_ID",
    "OwnerSpDocNapr_ID",
    "OwnerSpDocType_ID",
    "MainForNach_ID",
    "Use_SpKBK_ID_ForPenja",
    "IsEmergencySystem",
    "CMCKindGroup",
    "RosreestrCode",
    "AutorunIfConditionTrue",
    "AllowDuplicatesBeforeFullReNum",
    "StoredArhNumBeforeFullReNum",
    "DatInWithTime",
    "RequireDoc",
    "ReassignRightsDisabled",
    "BegYear",
    "EndYear",
    "DurationDays",
    "DurationHours",
    "WithSum",
    "zkSpPrescript_ID",
    "zkSpEtap_ID",
    "PhysicallyLiquidated",
    "Account",
    "qlMain_ID",
    "zkSpResultType_ID",
    "RPFullName",
    "SpKoefList",
    "ProcCalcSum",
    "UseBarCode",
    "NameRPadeg",
    "IsWithoutMoney",
    "DefZkSpForm_ID",
    "StartKapRemontDat",
    "RevisionNum",
    "RevisionDate",
    "cfgSpQueryName_ID",
    "FIafterEndDatviceAP",
};

// A row with a table name in the fourth place is meant for that book, and a row without one for
// the rest. Their order does not matter between the two sorts, because FindSprColumn prefers the
// book's own row wherever it stands. The table is independent of kColumns: BIK has a row here
// without being listed there.
constexpr TSprColumnRow kColumnRows[] = {
    {"id", "КОД", 0},
    {"Sp_ID", "Идентификатор КБК (код в справочнике КБК)", 0, "SpKBKHist"},
    {"name", "Наименование", 0},
    {"FullName", "Полное наименование", 0},
    {"OKTMO", "ОКТМО", 0},
    {"OKATO", "ОКАТО", 0},
    {"SpStreetPrefix_ID", "Префикс", 0},
    {"Litera", "Литера", 0},
    {"KBK", "КБК", 0},
    {"SpKBK_ID", "КБК", 0},
    {"WithSum", "Учитывать суммы", 0},
    {"IsDel", "УДАЛЕНО (логически)", 0},
    {"Subj_ID", "Код субъекта", 0},
    {"SubjName", "Субъект", 0},
    {"Subj_ID", "Код оператора в реестре (UrFiz.ID)", 0, "krSpSubjType"},
    {"SubjName", "Оператор", 0, "krSpSubjType"},
    {"Subj_ID", "Код администрации региона в реестре (UrFiz.ID)", 0, "SpArea"},
    {"SubjName", "Администрация региона", 0, "SpArea"},
    {"Subj_ID", "Код организации-оператора в реестре (UrFiz.ID)", 0, "krSpSubj"},
    {"Code", "Внешний код", 0},
    {"Code", "Код вида разрешенного использования", 0, "SpDescript"},
    {"Velko_ID", "Код основной для данной базы организации в реестре ЮФЛ", 0},
    {"Velko_ID", "Код организации-плательщика взносов в реестре (UrFiz.ID)", 0, "krSpReestr"},
    {"qlMain_ID", "Запрос (из библиотеки запросов)", 0},
    {"cfgSpQueryName_ID", "Системный запрос", 0},
    {"MayCross", "Периоды значений могут пересекаться", 0},
    {"UseDolja", "Отображать долю", 0},
    {"Formula_ID", "Формула расчета суммы планируемой АП (по умолчанию)", 0},
    {"UNPState", "Состояние начислений", 0},
    {"SpReestrCategoryNum", "Счетчик номеров объектов", 200},
    {"SpDogTypeCategoryNum", "Счетчик номеров договоров", 200},
    {"DogTypeCategory", "Категория вида договора", 200},
    {"CMCNumOrderBy", nullptr, 400},
    {"ObjSpReestr", nullptr, 150},
    {"KatLgot", nullptr, 150},
    {"Var1", nullptr, 200},
    {"Var2", nullptr, 200},
    {"Var3", nullptr, 200},
    {"Description", nullptr, 200},
    {"ConditionSQL", nullptr, 300},
    {"QuestionMsg", nullptr, 400},
    {"Prim", "Примечание", 0},
    {"WorkName", "Системное наименование", 0},
    {"Main_ID", "Основная запись", 0},
    {"Parent_ID", "Родительская запись", 0},
    {"Gorod", "Населенный пункт", 0},
    {"Np", "Н.п. города", 0},
    {"Area", "Район", 0},
    {"Base", "Принадлежность к базе данных", 0},
    {"NameRPadeg", "Наименование в род. падеже", 0},
    {"BIK", "БИК", 0},
    {"K", "Тек. К", 0},
    {"GISGMP_Subj_Name", "Субъект, администрирующий КБК (для ГИС ГМП)", 0},
};

// Joins two conditions, either of which may be empty, so callers need not test for that. The
// brackets keep an Or inside one side from spreading: "Ur=2" and "A=1 Or A=3" give "(Ur=2) And
// (A=1 Or A=3)". With one side empty the other is returned unchanged, and two empty sides give an
// empty text.
QString And(const QString& A, const QString& B)
{
    if (A.isEmpty())
        return B;
    if (B.isEmpty())
        return A;
    return QStringLiteral("(") + A + QStringLiteral(") And (") + B + QStringLiteral(")");
}

} // namespace

std::span<const TSprBookRow> SprBookRows()
{
    return kBooks;
}

// Looks the book up without regard to letter case or surrounding spaces, so " spstreet " finds the
// row of SpStreet. An unknown book gives 0, meaning no restrictions.
uint16_t SprBookFlags(const QString& ATable)
{
    for (const TSprBookRow& r : kBooks)
        if (Same(ATable.trimmed(), r.Table))
            return r.Flags;
    return 0;
}

const QStringList& SprColumnFields()
{
    // The list is built on the first call and kept for the life of the program, so the returned
    // reference stays valid.
    static const QStringList fields = [] {
        QStringList r;
        // Names are compared without letter case, so two spellings of one field would give one
        // column, under the spelling that comes first.
        for (const char* c : kColumns)
            if (!r.contains(QString::fromLatin1(c), Qt::CaseInsensitive))
                r << QString::fromLatin1(c);
        return r;
    }();
    return fields;
}

std::span<const TSprColumnRow> SprColumnRows()
{
    return kColumnRows;
}

// Finds the row that describes a field in a given book. "Code" in SpDescript gets that book's own
// caption, while in another book it gets "Внешний код". The result is null when neither sort of
// row fits: Sp_ID is described for SpKBKHist alone, so callers must be ready for null.
const TSprColumnRow* FindSprColumn(const QString& AField, const QString& ATable)
{
    const TSprColumnRow* general = nullptr;
    for (const TSprColumnRow& r : kColumnRows) {
        if (!Same(AField, r.Field))
            continue;
        // The book's own row ends the search at once, even if a general row has been met earlier.
        if (r.Table && Same(ATable, r.Table))
            return &r;
        // The first general row is remembered rather than returned, since the book's own row may
        // still follow, as it does for Subj_ID and SpArea.
        if (!r.Table && !general)
            general = &r;
    }
    return general;
}

// Decides which list stands above a book, with its label and dataset. The order of the tests
// matters: a settlement field wins over the dataset's name, so the name is looked at just for
// books without that field. A book that fits no test keeps the default TSprMasterInfo. Unlike
// Same, these name tests heed letter case.
TSprMasterInfo SprMasterOf(const QString& ADataSetName, bool AHasGorodField)
{
    TSprMasterInfo m;
    if (AHasGorodField) {
        m.Kind = TSprMaster::City;
        m.Label = QStringLiteral("Населенный пункт");
        m.List = QStringLiteral("SpGorodCDS");
    } else if (ADataSetName.contains(QLatin1String("SpGorod"))) {
        m.Kind = TSprMaster::Area;
        m.Label = QStringLiteral("Район/поселение");
        m.List = QStringLiteral("SpAreaCDS");
    } else if (ADataSetName.contains(QLatin1String("SpClassificationCDS"))) {
        m.Kind = TSprMaster::ClassificationCategory;
        m.Label = QStringLiteral("Категория");
        m.List = QStringLiteral("SpClassificationCategoryCDS");
    } else if (ADataSetName.contains(QLatin1String("SpSud")) && !ADataSetName.contains(QLatin1String("SpSudKat"))
        && !ADataSetName.contains(QLatin1String("SpSudFIO"))) {
        // SpSudKat and SpSudFIO also contain "SpSud", which is why the condition shuts them out.
        // Otherwise the list of court categories would be given itself as its master.
        m.Kind = TSprMaster::CourtCategory;
        m.Label = QStringLiteral("Категория суда");
        m.List = QStringLiteral("SpSudKatCDS");
    }
    return m;
}

// The condition on the level. It is empty when the book has no Ur field or when the level is zero
// or negative.
QString SprLevelFilter(const TSprFilterInput& A)
{
    if (!A.HasUr || A.Uroven <= 0)
        return {};
    const QString level = QString::number(A.Uroven);
    // In this book a row may carry a list of type codes enclosed in bars, and such a list replaces
    // the level. With level 2 and master 12, a row with "|5|12|" is kept whatever its level, a row
    // with an empty list is kept when its Ur is 2, and a row with "|112|" is dropped, because the
    // bars are part of the pattern. Without a chosen master the plain level condition below
    // applies.
    if (Same(A.Table, "SpCode") && A.MasterID > 0 && A.HasTypeList) {
        const QString m = QString::number(A.MasterID);
        return QStringLiteral("((Calc_AdmSpTypeIDList ='' and Ur=") + level
            + QStringLiteral(") or Calc_AdmSpTypeIDList <> '') and (Calc_AdmSpTypeIDList is null or Calc_AdmSpTypeIDList='' or "
                             "Calc_AdmSpTypeIDList like '%|")
            + m + QStringLiteral("|%')");
    }
    // the seasonal coefficients keep the row with code 1 in their list
    if (A.Uroven == 8 && A.HasSeason)
        return QStringLiteral("((Ur=8) Or (ID=1))");
    return QStringLiteral("Ur=") + level;
}

// The condition on the chosen master row. It is empty for a book without a master and when nothing
// is chosen, which is written as -1; a 0 is taken as a real code and does filter.
QString SprMasterFilter(const TSprFilterInput& A)
{
    const TSprMasterInfo master = SprMasterOf(A.DataSetName, A.HasGorodField);
    if (master.Kind == TSprMaster::None)
        return {};
    // A part of the town is narrower than the town, so it replaces the town condition: Np 7 with
    // master 3 gives "SpNp_ID=7" and the 3 is not used.
    if (master.Kind == TSprMaster::City && A.Np != -1)
        return QStringLiteral("SpNp_ID=") + QString::number(A.Np);
    if (A.MasterID == -1)
        return {};
    const QString m = QString::number(A.MasterID);
    switch (master.Kind) {
    case TSprMaster::City: return QStringLiteral("SpGorod_ID = ") + m;
    case TSprMaster::Area:
        // A row fits through its own area or through AreaMain_ID, so choosing a main area also
        // shows the rows of the areas under it. The outer brackets keep the "or" together when the
        // text is joined with others.
        return QStringLiteral("((SpArea_ID=") + m + QStringLiteral(") or (AreaMain_ID=") + m + QStringLiteral("))");
    case TSprMaster::ClassificationCategory: return QStringLiteral("SpClassificationCategory_ID=") + m;
    case TSprMaster::CourtCategory: return QStringLiteral("SpSudKat_ID = ") + m;
    case TSprMaster::None: break;
    }
    return {};
}

// Builds the whole base condition anew from the current input rather than patching the previous
// text, so the result does not depend on which choice was changed last.
QString SprBaseFilter(const TSprFilterInput& A)
{
    // level, master and bases together, whatever changed last
    QString f = And(SprLevelFilter(A), SprMasterFilter(A));
    if (A.UserBases && A.HasBaseField) {
        // A row without a base is shown to users of every base. For user base 3 the condition
        // becomes "(SpBase_ID Is Null Or SpBase_ID=3)"; with user base 0 just the rows without a
        // base remain.
        QString bases = QStringLiteral("SpBase_ID Is Null");
        if (A.UserBaseID != 0)
            bases = QStringLiteral("(") + bases + QStringLiteral(" Or SpBase_ID=") + QString::number(A.UserBaseID)
                + QStringLiteral(")");
        f = And(f, bases);
    }
    // For this book the level is compared with AREALEVEL and the master is the parent area. Level
    // 2 under area 5 adds "AREALEVEL = 2 AND Main_ID = 5".
    if (Same(A.Table, "SpArea") && A.Uroven > 0) {
        QString area = QStringLiteral("AREALEVEL = ") + QString::number(A.Uroven);
        if (A.MasterID != -1)
            area += QStringLiteral(" AND Main_ID = ") + QString::number(A.MasterID);
        f = And(f, area);
    }
    // Here the same inputs carry other meanings: Uroven is the code of an area, MasterID that of a
    // settlement and Np that of a part of it. Each part is added when it is given; with none given
    // the joined text is empty and And leaves the filter as it was.
    if (Same(A.Table, "SpPlanStruct")) {
        QStringList p;
        if (A.Uroven != -1 && A.Uroven != 0)
            p << QStringLiteral("SpArea_ID = ") + QString::number(A.Uroven);
        if (A.MasterID != -1)
            p << QStringLiteral("SpGorod_ID = ") + QString::number(A.MasterID);
        if (A.Np != -1)
            p << QStringLiteral("SpNP_ID = ") + QString::number(A.Np);
        f = And(f, p.join(QStringLiteral(" AND ")));
    }
    return f;
}

// Adds the search fields to the base condition, all of which must hold together. The base is
// bracketed since it may contain an Or. Base "Ur=2" with code "12" gives "(Ur=2) And ID = 12";
// with nothing given the result is empty.
QString SprListFilter(const QString& ABaseFilter, const TSprSearch& ASearch)
{
    QStringList terms;
    if (!ABaseFilter.trimmed().isEmpty())
        terms << QStringLiteral("(") + ABaseFilter + QStringLiteral(")");
    bool ok = false;
    // The comma operator runs the conversion before ok is read. A code that is not a whole number,
    // such as "12a", adds no condition instead of emptying the list.
    if (const QString code = ASearch.Code.trimmed(); !code.isEmpty() && (code.toInt(&ok), ok))
        terms << QStringLiteral("ID = ") + QString::number(code.toInt());
    auto like = [](const QString& AField, const QString& AText) {
        // The text is cut to 64 characters before the percent signs and the quoting are added, so
        // the cut can remove neither the closing sign nor a quote.
        const QString t = AText.trimmed().left(64);
        return QStringLiteral("((") + AField + QStringLiteral(" Like ")
            + services::SQLQuoted(QLatin1Char('%') + t + QLatin1Char('%')) + QStringLiteral(") or (") + AField
            + QStringLiteral(" = ") + services::SQLQuoted(t) + QStringLiteral("))");
    };
    if (!ASearch.Name.trimmed().isEmpty())
        terms << like(QStringLiteral("Name"), ASearch.Name);
    if (!ASearch.FullName.trimmed().isEmpty())
        terms << like(QStringLiteral("FullName"), ASearch.FullName);
    // The field name is put into the filter as it stands, so without one the text typed for C3 is
    // left out.
    if (!ASearch.C3.trimmed().isEmpty() && !ASearch.C3Field.isEmpty()) {
        const QString t = ASearch.C3.trimmed().left(64);
        if (ASearch.C3Text)
            terms << ASearch.C3Field + QStringLiteral(" Like ") + services::SQLQuoted(QLatin1Char('%') + t + QLatin1Char('%'));
        else if (bool isNumber = false; t.toDouble(&isNumber), isNumber)
            terms << ASearch.C3Field + QStringLiteral(" = ") + QString::number(t.toDouble(), 'g', 17);
    }
    return terms.join(QStringLiteral(" And "));
}

} // namespace ormel::client::refbooks
