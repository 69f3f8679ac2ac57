// The fields the client datasets write back against the tables their providers write: every field
// that is neither "not sent back", a lookup nor calculated must be a column of the table, of a type
// that holds its values.
#include "PgTestDatabase.h"
#include "shared/catalogue/Catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace ormel;
using namespace ormel::test;
using namespace ormel::client::datasets;

namespace {

// The table a provider writes is its name without the leading "_" and the trailing "Prov"/"Prov_"
// (AdrProv_ → Adr), in schema public, except for these.
const std::map<QString, QString> kTables = {
    {"rUsersCDS", "admusers"}, {"rUserGroupsCDS", "admusergroups"}, {"SettingsCDS", "cfg.settings"}, {"SpMenuCDS", "cfg.spmenu"},
    {"SpMenuReestrCDS", "cfg.spmenureestr"}, {"SpMoreFieldsCDS", "cfg.spmorefields"},
    {"SpMoreFieldsItemsCDS", "cfg.spmorefieldsitems"}, {"cfgSpTypeCDS", "cfg.sptype"}, {"SavedFilterCDS", "cfg.savedfilter"},
    {"SpQueryCDS", "qlmain"}, {"SpQueryEditCDS", "qlmain"}, {"SpQueryParamsCDS", "qlparams"}, {"DocCDS_", "docs"},
    {"_TransferGNGDocsCDS", "docs"}, {"_AuctionDocsCDS", "docs"}, {"_FDocsCDS", "formula_docs"},
    {"DocsAccountingPropertyCDS", "docsacproperty"}, {"ZalogCDS", "arenda"}, {"NalogCDS", "arenda"}, {"LZalogCDS", "larenda"},
    {"LNalogCDS", "larenda"}, {"_ArObjFCDS", "arobj_formula"}, {"ArFormulaCDS", "arobj_formula"},
    {"_ArObjDoljaCDS", "arobj_dolja"}, {"_FKoefCDS", "formula_koef"}, {"LArSubjCDS_", "arsubj"}, {"_NaznCDS", "lnazn"},
    {"ArBaseMSCDS", "basemonthsum"}, {"_OwnerKaznaLArSumCDS", "larsum"}, {"_OwnerKaznaArSumCDS", "arsum"},
    {"_AuctionDLCDS", "auctiondocslink"}, {"_DescCDS", "partsdesc"}, {"DescCDS_", "partsdesc"}, {"__PartsDescCDS", "partsdesc"},
    {"_KoefCDS", "koef"}, {"_PartsKoefCDS", "koef"}, {"__PartsKoefCDS", "koef"}, {"_OwnerKaznaKoefCDS", "koef"},
    {"_OwnerKaznaLKoefCDS", "lkoef"}, {"NaznCDS", "partsnazn"}, {"_ANaznCDS", "partsnazn"}, {"__PartsNaznCDS", "partsnazn"},
    {"_OwnerKaznaLNaznCDS", "lnazn"}, {"ClassificationDLCDS", "classificationdocslink"},
    {"ClassificationDOLCDS", "classificationdocsoutlink"}, {"_TransferGNGFilesCDS", "files"},
    {"_ChangesDLCDS", "changesdocslink"}, {"OwnersCDS_", "owners"}, {"OwnerKaznaCDS_", "owners"},
    {"_OwnersDLCDS", "ownersdocslink"}, {"_OwnerKaznaDLCDS", "ownersdocslink"}, {"_OwnerKaznaDOLCDS", "ownersdocsoutlink"},
    {"_OwnerKaznaServitudeCDS", "servitude"}, {"ArServitudeCDS", "servitude"}, {"_LRepresentativeCDS", "representative"},
    {"_UNachPlatDLCDS", "unachplatdocslink"}, {"_IskEtapCardCDS", "isketap"}, {"IskEtapDLCDS", "isketapdocslink"},
    {"IskEtapDOLCDS", "isketapdocsoutlink"}, {"_zkEtapDLCDS", "zketapdocslink"},
    {"zkUserEtapRemReadCDS", "zkuseretapreminderread"}, {"UserLogsCDS", "admuserlogs"}, {"UINUIPCDS", "uin_uip"},
    {"KaznaCDS_", "owners"}, // the treasury rows of the owners
    {"_FKoefImpCDS", "svz"}, // the elements of an import layout
    {"zkPhotoCDS", "pict"}, // inspection photos are pictures
};

// Datasets whose provider writes no table: read-only providers and lists computed by the server.
const std::set<QString> kNotWriting = {
    "rUserRightsCDS",
    "rUserRightsFromGroupCDS",
    "rUserRightsBaseReestrCDS",
    "Adm_UserRightsCDS",
    "SpQueryNameCDS",
    "SpTableNameCDS",
    "SpDataTypeCDS",
    "SpColumnKindCDS",
    "cfgSysReestrMenuCDS",
    "AllReestrCDS",
    "AppartLandCDS",
    "TreeCDS_",
    "ObjInfoCDS_",
    "DistributionObjCMCCDS",
    "ShowPlatInfoCDS_",
    "PredIskNotClosedCDS",
    "zkUserEtapReminderCDS",
    "CMCCardRNProtocolCDS",
    "DogAuctionInfoCDS", // the latest held auction of a card, computed
    "ApPartsCDS", // the parts of leased objects, a view
    // written by stored procedures, not by the provider's statements
    "AttributeCDS",
    "UINSettingsCDS",
    "UINSettingsOrgCDS",
};

// Datasets whose table the demo database does not have yet.
const std::set<QString> kTableMissing = {
    "ioLogObjCDS_",
    "ResettlementCDS",
    "SpAttributeCDS",
    "UPPDistribCDS",
};

// Written fields whose column the table does not have yet, by dataset: mostly names and codes the
// provider's query joins from other tables. A gap that closes must leave the list.
// clang-format off
const std::map<QString, QString> kColumnsMissing = {
    { "_BankrotStepCDS", "DDoc;KreditorName;ManagerName;NDoc;OrgName" },
    { "_ChangesDLCDS", "DDoc;EndDat;NDoc;Name;OutNDoc;Prim;SpDocIst_ID;SpDocNapr_ID;SpDocState_ID;SpDocType_ID" },
    { "_FKoefImpCDS", "ID_1;Name" },
    { "_LSubArCDS", "AdrOther;Dom;KNVal;KNum;Litera;ObjS;Obj_ID;SpArea_ID;SpGorod_ID;SpKvartal_ID;SpNP_ID;SpRai_ID;SpStreet_ID;ZNVal" },
    { "_NaznCDS", "KNum;LKNaznVal;LZNaznVal;SpKvartal_ID" },
    { "_SubArCDS", "SpArea_ID;SpGorod_ID;SpNP_ID;SpPartsName_ID;SpRai_ID;SpStreet_ID" },
    { "AdrCDS_", "AdrArea" },
    { "ArendaCDS", "AdrArea;AdrStr_Subj;BalBegDat;BalINN;NP;ObjName;S;SpArea_ID;SpNP_ID" },
    { "ArObjCDS_", "Area;BalBegDat;BalINN;Kvartal;SpArea_ID;SpNP_ID;SpPodReestr_ID;SpReestr_ID;SpState_ID" },
    { "ArServitudeCDS", "DDoc;NDoc" },
    { "ArSumCDS_", "DeliveryDat" },
    { "buhTransCDS_", "DDoc;DogDat;DogNum;FullName;NDoc;PlatDat;PlatNum" },
    { "BuildCDS", "AdrArea;Gorod;NP;Rai;Street" },
    { "CostCDS_", "DDoc;NDoc" },
    { "DocCDS_", "AddUser;ChangeUser;DocIst;DocNapr;DocType;HozVed;UseItemNum;UseRegInfo;WithTime" },
    { "HistCDS_", "FullName;Main_ID;Name;Parent_ID;SPNp_ID;SpArea_ID" },
    { "KaznaCDS_", "DocsIN_ID" },
    { "krFixOperCDS", "UserName" },
    { "krNachPlatCDS_", "Room;kv" },
    { "krObjCDS_", "Linked;LinkedCardID;LinkedName" },
    { "krPlatOperCDS", "EndPeriod;Period;PlatOperType;RepObj;SpRepObj_ID;UserName" },
    { "krppJournalCDS", "PSumma;_OSumma" },
    { "LandCDS", "AdrArea;Area;BalBegDat;BalID;BalINN;BalName;BalZBegDat;BalZINN;DReestr;DogSpArDogType_ID;Dolja_Down;Dolja_Up;HasChild;InvNum;Kvartal;NReestr;OldInKazna;Rai;S;SpArea_ID;SpNP_ID" },
    { "LArendaCDS", "AdrArea;AdrOther;AdrStr_Subj;ArID;ArName;Area;BalBegDat;BalID;BalINN;BalName;DogBegDat;DogEndDat;DogPlanEndDat;DogS;Dolja_Down;Dolja_Up;Dom;ForSubAr;HasChild;INN;KNum;Kvartal;Litera;MainSpLArDogType_ID;NP;NeedUNachPlat;Obj_ID;S;SpArea_ID;SpGorod_ID;SpKvartal_ID;SpNP_ID;SpRai_ID;SpStreet_ID;TekArLgotSum;ZP_BegDat" },
    { "LArSubjCDS_", "ArName;DogDat;DogNum;INN" },
    { "LNalogCDS", "AdrArea;AdrOther;ArID;ArIsSMBusiness;ArName;ArObjFormula_ID;ArObjFormula_SpID;ArObj_ID;ArSubj_ID;Area;BalBegDat;BalID;BalINN;BalName;DocOsnList;DogS;Dolja_Down;Dolja_Up;Dom;Gorod;INN;KNum;Kadastr;Korpus;Kvartal;Litera;NP;ObjIsSMBusiness;Obj_ID;PostIndex;Rai;SpArea_ID;SpGorod_ID;SpKvartal_ID;SpNP_ID;SpRai_ID;SpStreet_ID;Street;TekArLgotSum;ZP_BegDat;ZP_INN;kv" },
    { "LNaznCDS_", "KNum;LKNaznVal;LZNaznVal;SpKvartal_ID" },
    { "MassOperCDS", "OperName;RepObj;SpRepObj_ID;UserName" },
    { "MassOperProtocolCDS", "Group_ID;InKazna;JointSpReestr_ID;Main_ID;Name;Reestr;SpBase_ID;SpState_ID" },
    { "NalogCDS", "AdrArea;AdrOther;ArID;ArName;ArObj_ID;ArSubj_ID;Area;BalBegDat;BalINN;DocOsnList;DogS;Dolja_Down;Dolja_Up;Dom;Gorod;INN;KNum;Kadastr;Korpus;Kvartal;Litera;NP;Obj_ID;PostIndex;Rai;S;SpArea_ID;SpGorod_ID;SpKvartal_ID;SpNP_ID;SpRai_ID;SpStreet_ID;Street;TEKARLGOTSUM;kv" },
    { "ObjLandCDS", "FullKNum;S;SpState_ID" },
    { "OwnerKaznaCDS_", "OwnerINN" },
    { "OwnersCDS_", "OwnerINN" },
    { "SpQueryCDS", "themename" },
    { "UINCDS", "AmountToPay;DateRevoked;IsRevoked;UINSpState_ID" },
    { "UNachPlatCDS_", "UIN" },
    { "UPlatOperCDS", "ArName;EndPeriod;KBK;OtkatUserName;Period;PlatOperType;RepObj;UserName" },
    { "UrFizCDS", "AdrArea;Gorod;NP;OldInKazna;Rai;SpArea_ID;SpNP_ID;Street" },
    { "UserLogsCDS", "IsRecieved;NumCopies" },
    { "UserOperCDS_", "DDoc;NDoc" },
};
// clang-format on

QString TableOf(const TDataSetRow& row)
{
    const QString name = QString::fromLatin1(row.Name);
    // A name with a dot already has its schema: "cfg.settings" is returned as it is, "admusers"
    // becomes "public.admusers". The entries are not folded to lower case, so they must be written
    // that way to match the keys built from the database.
    if (auto it = kTables.find(name); it != kTables.end())
        return it->second.contains(u'.') ? it->second : QStringLiteral("public.") + it->second;
    // Needs a row with a provider; the test skips the others before it calls this.
    QString t = QString::fromLatin1(row.Provider);
    // Removes every leading underscore, not just one: "_LSubArProv" becomes "LSubAr" after the
    // suffix is cut and "public.lsubar" at the end.
    while (t.startsWith(u'_'))
        t.remove(0, 1);
    // "AdrProv_" loses five characters and "AdrProv" would lose four; both end as "public.adr". A
    // provider name with neither ending keeps its full length.
    if (t.endsWith(QLatin1String("Prov_")))
        t.chop(5);
    else if (t.endsWith(QLatin1String("Prov")))
        t.chop(4);
    return QStringLiteral("public.") + t.toLower();
}

// One column as the database reports it. The type may include its modifier, as in "character
// varying(32)", and a negative length means that no limit is known.
struct TColumn {
    QString Type; // format_type's spelling
    int Length = -1; // of a varchar or char
};

// Whether a column of that type holds every value of the field.
bool Compatible(const TFieldRow& f, const TColumn& c)
{
    const QString& t = c.Type;
    // Matches the bare name or the name followed by "(", so "numeric(18,0)" counts as "numeric".
    // The bracket keeps "character varying(32)" from passing as "character", because a space
    // follows there.
    auto is = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (t == QLatin1String(n) || t.startsWith(QLatin1String(n) + QLatin1Char('(')))
                return true;
        return false;
    };
    switch (f.Type) {
    case TFieldType::ftString:
        if (is({"text"}))
            return true;
        // The column may be wider than the field but not narrower: a field of 32 fits varchar(64)
        // or a varchar without a length, and is reported for varchar(20).
        return is({"character varying", "character"}) && (c.Length < 0 || c.Length >= f.Size);
    // Lengths are compared for ftString only; a memo is accepted in a varchar of whatever length.
    case TFieldType::ftMemo: return is({"text", "character varying"});
    case TFieldType::ftGuid: return is({"uuid", "character", "character varying"});
    // PostgreSQL has no built-in tinyint, so that name can match only a type defined in the
    // database itself. The same goes for datetime and smalldatetime below.
    case TFieldType::ftSmallint: return is({"smallint", "integer", "bigint", "tinyint"});
    case TFieldType::ftInteger:
    case TFieldType::ftAutoInc: return is({"integer", "bigint", "smallint"}); // book ids fit either
    // Nothing narrower is accepted here, in contrast to ftInteger, which may also be kept in a
    // smallint.
    case TFieldType::ftLargeint: return is({"bigint"});
    case TFieldType::ftBoolean: return is({"boolean"});
    case TFieldType::ftFloat: return is({"double precision", "real", "numeric"});
    case TFieldType::ftBCD:
    // Only the kind of type is compared. A numeric column with a smaller precision or scale than
    // the field still passes.
    case TFieldType::ftFMTBcd: return is({"numeric", "money"});
    case TFieldType::ftTimeStamp:
        return is({"timestamp without time zone", "timestamp with time zone", "date", "datetime", "smalldatetime"});
    case TFieldType::ftBlob: return is({"bytea"});
    // A type without a case counts as incompatible, so a written field of such a type is reported
    // until a case is added for it.
    default: return false;
    }
}

} // namespace

TEST(WrittenFields, AreColumnsOfTheirTables)
{
    PgTestDatabase db;
    PgConn conn = db.Connect();
    // Reads the columns of ordinary and partitioned tables, leaving out views, system columns and
    // dropped ones. PostgreSQL stores the length of char (1042) and varchar (1043) with 4 added:
    // varchar(32) has the modifier 36 and yields 32, while a varchar without a length has -1 and
    // yields -1.
    PgResult cols = PgExec(conn.get(),
        "select n.nspname || '.' || c.relname, a.attname, format_type(a.atttypid, a.atttypmod),"
        "  case when a.atttypid in (1042, 1043) and a.atttypmod >= 4 then a.atttypmod - 4 else -1 end"
        " from pg_attribute a join pg_class c on c.oid = a.attrelid join pg_namespace n on n.oid = c.relnamespace"
        " where c.relkind in ('r', 'p') and a.attnum > 0 and not a.attisdropped"
        "   and n.nspname in ('public', 'cfg', 'core', 'design')");
    // Maps "schema.table" in lower case to its columns. Column names keep the spelling of the
    // database and are searched in lower case, which is how PostgreSQL stores names written
    // without quotes.
    std::map<QString, std::map<QString, TColumn>> tables;
    for (int i = 0; i < PQntuples(cols.get()); ++i)
        tables[QString::fromUtf8(PQgetvalue(cols.get(), i, 0)).toLower()][QString::fromUtf8(PQgetvalue(cols.get(), i, 1))]
            = {QString::fromUtf8(PQgetvalue(cols.get(), i, 2)), QString::fromLatin1(PQgetvalue(cols.get(), i, 3)).toInt()};

    // Faults are collected and reported together at the end, so that one run shows every gap
    // instead of stopping at the first.
    QStringList faults;
    int walked = 0;
    for (const TDataSetRow* row : CatalogueDataSets()) {
        const QString name = QString::fromLatin1(row->Name);
        // Beyond this point the row has a provider, as TableOf requires.
        if (!row->Provider || kNotWriting.count(name) || kTableMissing.count(name))
            continue;
        // Keeps pointers to the rows after the loop that finds them, so the storage behind
        // FieldRows must outlive the call.
        std::vector<const TFieldRow*> written;
        for (const TFieldRow& f : FieldRows(name))
            if (f.Kind == db::TFieldKind::fkData && !(f.Marks & fmNotSentBack))
                written.push_back(&f);
        if (written.empty())
            continue; // its fields come from the provider at run time
        const QString table = TableOf(*row);
        auto t = tables.find(table);
        // A missing table is one fault for the whole dataset; its fields are not listed one by
        // one. A table that is to be missing for now belongs in kTableMissing.
        if (t == tables.end()) {
            faults << name + QStringLiteral(": no table ") + table;
            continue;
        }
        // Counts only datasets whose table was found and whose fields are really compared below.
        ++walked;
        QStringList gaps;
        // A dataset without an entry keeps an empty list, so each of its written fields must have
        // a column.
        if (auto g = kColumnsMissing.find(name); g != kColumnsMissing.end())
            gaps = g->second.split(u';');
        for (const TFieldRow* f : written) {
            const QString field = QString::fromLatin1(f->Name);
            auto c = t->second.find(field.toLower());
            // Case is ignored because the lists follow the spelling of the fields, as in
            // "TEKARLGOTSUM" of NalogCDS.
            const bool gap = gaps.contains(field, Qt::CaseInsensitive);
            // Four outcomes: an absent column is a fault unless listed as a gap, and a present one
            // is a fault if still listed. Only a present column that is not listed has its type
            // compared, so when a gap closes, the type is first checked once the name has left the
            // list.
            if (c == t->second.end()) {
                if (!gap)
                    faults << name + QStringLiteral(": no column ") + table + u'.' + field;
            } else if (gap)
                faults << name + QStringLiteral(": column ") + table + u'.' + field
                        + QStringLiteral(" exists now; take it off the list");
            else if (!Compatible(*f, c->second))
                faults << name + u'.' + QString::fromLatin1(f->Name) + QStringLiteral(" (") + FieldTypeName(f->Type) + u' '
                        + QString::number(f->Size) + QStringLiteral(") in ") + table + u'.' + c->first + QStringLiteral(" ")
                        + c->second.Type;
        }
    }
    // Keeps the test from passing because nearly everything was skipped. Of the 215 datasets with
    // a provider, 23 write no table and 4 have none yet, which leaves at most 188 to walk; those
    // without written fields lower that further.
    EXPECT_GT(walked, 150);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(u'\n').toStdString();
}

// Every name in the lists above is a dataset of the catalogue, so that no list hides a typing error.
TEST(WrittenFields, ListsNameCatalogueDataSets)
{
    // This test needs no database. A misspelt key would simply never match: its dataset would fall
    // back to the table derived from the provider name. Only the keys are checked here; the table
    // names are tested when the datasets are walked above.
    for (const auto& [name, table] : kTables)
        EXPECT_NE(FindDataSetRow(name), nullptr) << name.toStdString();
    // Checks the dataset names only, not the columns listed for them.
    for (const auto& [name, columns] : kColumnsMissing)
        EXPECT_NE(FindDataSetRow(name), nullptr) << name.toStdString();
    // A misspelt name in either set would exclude nothing, and the dataset it was meant for would
    // be walked after all. The sets are visited through pointers, so neither is copied.
    for (const std::set<QString>* list : {&kNotWriting, &kTableMissing})
        for (const QString& name : *list)
            EXPECT_NE(FindDataSetRow(name), nullptr) << name.toStdString();
}
