/*
 * Checks the dataset catalogue first as plain rows and then as the live datasets that
 * TCatalogueDataSets builds from those rows. The first three tests need no server: they compare
 * totals and provider names, follow the references between rows, and hold a sample of fields
 * against fixed values. The later ones build datasets, open them on packets made from the same
 * rows, move them to another server, resolve lookups and set captions. The tests share only the
 * constant tables and helpers at the top; each one that builds datasets makes its own
 * TCatalogueDataSets.
 */
#include "client/datamodule/DataSetFactory.h"
#include "client/datamodule/DopFields.h"
#include "db/LocalAppServer.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace ormel;
using namespace ormel::db;
using namespace ormel::client;
using namespace ormel::client::datasets;

namespace {

// A row leaves an absent provider, master or lookup as a null pointer, which becomes a null
// QString here. Qt treats that as equal to an empty string, so an absent name can be compared
// directly with an unset property such as ProviderName.
QString Latin(const char* s)
{
    return s ? QString::fromLatin1(s) : QString();
}

// The provider a dataset is bound to: its name with "CDS" replaced by "Prov", a trailing "_" kept,
// except for these.
const std::map<QString, QString> kProviderExceptions = {
    {"__PartsNaznCDS", "__PNaznProv"},
    {"__PartsKoefCDS", "__PKoefProv"},
    {"__PartsDescCDS", "__PDescProv"},
    {"UserOperCDS_", "UserOperProv"},
    {"PictCDS_", "PictProv"},
    {"UPPJournalCDS", "UppJournalProv"},
    {"IskCDS", "IskProv_"},
    {"_IskEtapCardCDS", "IskEtapCardProv"},
    {"_OwnerKaznaDLCDS", "_OwnerKznDLProv"},
    {"_OwnerKaznaDOLCDS", "_OwnerKznDOLProv"},
    {"_OwnerKaznaServitudeCDS", "_OwnerKznServitProv"},
    {"CreateDocsInLinkCDS_", "CreateDocsInLinkProv"},
    {"ArhDocsOutLinkCDS_", "ArhDocsOutLinkProv"},
    {"DocCDS_", "DocsProv"},
    {"ioLogObjCDS_", "ioLogObjProv"},
    {"UnivarsalStoredProc", "UnivarsalStoredProcProv"},
    {"SpMoreFieldsCDS", "cfgSpMoreFieldsProv"},
    {"SpMoreFieldsItemsCDS", "cfgSpMoreFieldsItemsProv"},
    {"SettingsCDS", "cfgSettingsProv"},
};

// 218 client and 3 memory datasets make 221 rows, of which 215 have a provider, and that leaves
// exactly the six names here. Another dataset without a provider needs an entry here and new
// totals in the first test.
const std::set<QString> kWithoutProvider
    = {"ParamsCDS", "LinkedReportsCDS", "AdmUserRightsTemplateCDS", "AdmReestrMDS", "AdmMenuMDS", "CacheConstMDS"};

// Reference books of the reference-book module that lookups read; they are not datasets of this module.
bool IsReferenceBookName(const QString& name)
{
    // The prefix must stand at the very start and case matters: "SpStateCDS" passes by "Sp",
    // "cfgSpTypeCDS" does not pass. Some datasets of this module, such as "SpReportsCDS", pass as
    // well, so a true result does not prove that a name lies outside the module.
    static const QStringList prefixes = {"Sp", "buhSp", "krSp", "zkSp", "sysSp", "UINSp"};
    for (const QString& p : prefixes)
        if (name.startsWith(p) && name.contains(QLatin1String("CDS")))
            return true;
    return false;
}

} // namespace

TEST(Catalogue, CountsAndBindingOfTheModule)
{
    int client = 0, memory = 0, withProvider = 0, details = 0;
    // Counts client datasets by PacketRecords. Memory datasets are left out, so the counts must
    // add up to the client total: 101 + 57 + 53 + 5 + 2 = 218.
    std::map<int, int> packets;
    for (const TDataSetRow* r : CatalogueDataSets()) {
        (r->Memory ? memory : client)++;
        withProvider += r->Provider != nullptr;
        details += r->MasterDataSet != nullptr;
        if (!r->Memory)
            packets[r->PacketRecords]++;
    }
    EXPECT_EQ(client, 218);
    EXPECT_EQ(memory, 3);
    EXPECT_EQ(withProvider, 215);
    EXPECT_EQ(details, 61);
    // default (all rows), details, the paged lists, the rights datasets, the two blob lists
    EXPECT_EQ(packets, (std::map<int, int> {{-1, 101}, {0, 57}, {64, 53}, {7, 5}, {1, 2}}));

    for (const TDataSetRow* r : CatalogueDataSets()) {
        const QString name = Latin(r->Name);
        SCOPED_TRACE(name.toStdString());
        // Compares addresses, not contents: if two rows had the same name, the search could return
        // only one of them and the other would fail here.
        EXPECT_EQ(FindDataSetRow(name), r);
        if (!r->Provider) {
            EXPECT_TRUE(kWithoutProvider.count(name));
            continue;
        }
        auto ex = kProviderExceptions.find(name);
        // Only "CDS" is replaced, so underscores on both sides survive: "_ChangesDLCDS" gives
        // "_ChangesDLProv" and "AdrCDS_" gives "AdrProv_". An entry in the exceptions wins over
        // this result.
        QString expected = name;
        expected.replace(QLatin1String("CDS"), QLatin1String("Prov"));
        EXPECT_EQ(Latin(r->Provider), ex != kProviderExceptions.end() ? ex->second : expected);
        // Of the datasets with a provider, these two alone must have fetching on demand switched
        // off. Rows without a provider have left the loop by now and are not held to this.
        EXPECT_EQ(r->FetchOnDemand, name != "SpReportsCDS" && name != "SpQueryCDS");
    }
}

// Each field row against the rules of the notation: names unique in a dataset, a lookup's keys
// are fields of its dataset and its reference book exists, a detail's key and its master's field exist.
TEST(Catalogue, RowsAreConsistent)
{
    int fields = 0;
    for (const TDataSetRow* r : CatalogueDataSets()) {
        const QString name = Latin(r->Name);
        SCOPED_TRACE(name.toStdString());
        std::set<QString> names;
        for (const TFieldRow& f : FieldRows(name)) {
            ++fields;
            // Names are folded to upper case before the insert, so two fields that differ only in
            // case count as duplicates.
            EXPECT_TRUE(names.insert(Latin(f.Name).toUpper()).second) << f.Name;
            if (f.Type == TFieldType::ftString) {
                EXPECT_GT(f.Size, 0) << f.Name;
            }
            if (f.Kind == TFieldKind::fkLookup) {
                // A lookup may be keyed by several fields, and each must be in the same dataset.
                // FieldRows is called twice to form one range, so it has to hand out the same
                // storage on every call.
                for (const QString& k : SplitFieldNames(Latin(f.KeyFields)))
                    EXPECT_TRUE(std::any_of(FieldRows(name).begin(), FieldRows(name).end(),
                        [&](const TFieldRow& o) { return SameName(Latin(o.Name), k); }))
                        << f.Name << " by " << k.toStdString();
                const QString book = Latin(f.LookupDataSet);
                // A book outside the catalogue can be checked by its name only. The fields read
                // from a book are compared just when the book is a dataset of this module, whose
                // rows are at hand.
                EXPECT_TRUE(FindDataSetRow(book) || IsReferenceBookName(book)) << book.toStdString();
                if (const TDataSetRow* b = FindDataSetRow(book)) {
                    auto bf = FieldRows(book);
                    // The book must have the fields the lookup matches on and also the one it
                    // shows, so the result field joins the key list before the check.
                    QStringList read = SplitFieldNames(Latin(f.LookupKeyFields));
                    read << Latin(f.LookupResult);
                    for (const QString& k : read)
                        EXPECT_TRUE(
                            std::any_of(bf.begin(), bf.end(), [&](const TFieldRow& o) { return SameName(Latin(o.Name), k); }))
                            << b->Name << "." << k.toStdString();
                }
            } else {
                // A field of another kind must not name a book, so a row whose kind was changed
                // from lookup has to lose its LookupDataSet too.
                EXPECT_EQ(f.LookupDataSet, nullptr);
            }
        }
        if (r->MasterDataSet) {
            const TDataSetRow* m = FindDataSetRow(Latin(r->MasterDataSet));
            // An ASSERT rather than an EXPECT, because the next check dereferences the master's
            // row.
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(DataSourceName(Latin(m->Name)), Latin(r->MasterSource));
            EXPECT_TRUE(r->PacketRecords == 0 || r->PacketRecords == 64);
            auto has = [](const QString& ds, const QString& field) {
                auto rows = FieldRows(ds);
                return std::any_of(rows.begin(), rows.end(), [&](const TFieldRow& o) { return SameName(Latin(o.Name), field); });
            };
            // MasterFields is looked up as one name, without splitting, so a master link over
            // several fields would fail here. DetailKey below is split and may list several.
            EXPECT_TRUE(has(Latin(m->Name), Latin(r->MasterFields)));
            // registration requests name the claim as master but carry no claim key
            for (const QString& k : SplitFieldNames(Latin(r->DetailKey))) {
                // For RegRosreestrCDS the expectation is reversed: the key must be absent. Giving
                // that dataset the field makes this fail, and its master link has to be
                // reconsidered together with the build test below.
                EXPECT_EQ(has(name, k), name != "RegRosreestrCDS") << k.toStdString();
            }
        }
    }
    // The total over all datasets catches a row lost or added anywhere, which the checks on single
    // rows would let through. It changes with every field added to the catalogue.
    EXPECT_EQ(fields, 4890);
}

// A few rows as the lists give them, read against the tables independently of the generator.
TEST(Catalogue, SampleFieldsAsListed)
{
    struct Case {
        const char* DataSet;
        // Counted from 1 as in the lists, so position 4 of AppartCDS is rows[3], the State field
        // that is read again after the loop.
        int Position;
        const char* Name;
        TFieldType Type;
        int Size, Precision, Scale;
        TFieldKind Kind;
        // Compared as a whole, not bit by bit, so a mark too many fails just like a missing one;
        // cfgSpTypeCDS.ID must have exactly fmKey and fmRequired.
        uint8_t Marks;
    };
    const Case cases[] = {
        {"AppartCDS", 1, "HasChild", TFieldType::ftString, 1, 0, 0, TFieldKind::fkData, fmNotSentBack},
        {"AppartCDS", 3, "S", TFieldType::ftBCD, 0, 18, 0, TFieldKind::fkData, fmNotSentBack},
        {"AppartCDS", 4, "State", TFieldType::ftString, 32, 0, 0, TFieldKind::fkLookup, 0},
        {"rUsersCDS", 1, "ID", TFieldType::ftInteger, 0, 0, 0, TFieldKind::fkData, fmKey},
        {"rUsersCDS", 36, "IsLocked", TFieldType::ftBoolean, 0, 0, 0, TFieldKind::fkData, 0},
        {"SpMenuCDS", 1, "ID", TFieldType::ftInteger, 0, 0, 0, TFieldKind::fkData, fmRequired},
        {"DocCDS_", 17, "QADE_ID", TFieldType::ftGuid, 38, 0, 0, TFieldKind::fkData, 0},
        {"DocCDS_", 16, "Old_ID", TFieldType::ftInteger, 0, 0, 0, TFieldKind::fkInternalCalc, 0},
        {"OwnerKaznaCDS_", 27, "BalInSum", TFieldType::ftFMTBcd, 0, 20, 5, TFieldKind::fkData, fmNotSentBack},
        {"SpReportsCDS", 3, "Body", TFieldType::ftBlob, 0, 0, 0, TFieldKind::fkData, 0},
        {"cfgSpTypeCDS", 1, "ID", TFieldType::ftInteger, 0, 0, 0, TFieldKind::fkData, fmKey | fmRequired},
        {"UIPCDS", 1, "ID", TFieldType::ftAutoInc, 0, 0, 0, TFieldKind::fkData, 0},
        {"zkUserEtapReminderCDS", 1, "ID", TFieldType::ftLargeint, 0, 0, 0, TFieldKind::fkData, 0},
        {"ParamsCDS", 3, "Value", TFieldType::ftString, 1024, 0, 0, TFieldKind::fkData, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.DataSet) + "." + c.Name);
        auto rows = FieldRows(Latin(c.DataSet));
        // Guards the index below: a dataset shorter than the position ends the test instead of
        // reading past its rows.
        ASSERT_GE(static_cast<int>(rows.size()), c.Position);
        const TFieldRow& f = rows[static_cast<size_t>(c.Position - 1)];
        EXPECT_STREQ(f.Name, c.Name);
        EXPECT_EQ(f.Type, c.Type);
        EXPECT_EQ(f.Size, c.Size);
        EXPECT_EQ(f.Precision, c.Precision);
        EXPECT_EQ(f.Scale, c.Scale);
        EXPECT_EQ(f.Kind, c.Kind);
        EXPECT_EQ(f.Marks, c.Marks);
    }
    const TFieldRow& state = FieldRows("AppartCDS")[3];
    EXPECT_STREQ(state.LookupDataSet, "SpStateCDS");
    EXPECT_STREQ(state.LookupKeyFields, "ID");
    EXPECT_STREQ(state.KeyFields, "SpState_ID");
    EXPECT_STREQ(state.LookupResult, "Name");
    // A lookup need not join on an ID: Rai matches the dataset's own OKATO with the OKATO of its
    // book.
    const TFieldRow& rai = *std::find_if(FieldRows("UPPJournalCDS").begin(), FieldRows("UPPJournalCDS").end(),
        [](const TFieldRow& f) { return QByteArray(f.Name) == "Rai"; });
    EXPECT_STREQ(rai.LookupKeyFields, "OKATO");
    EXPECT_STREQ(rai.KeyFields, "OKATO");

    EXPECT_EQ(ParseParams(FindDataSetRow("IskCDS")->Params).size(), 4u);
    const auto tpl = ParseParams(FindDataSetRow("AdmUserRightsTemplateCDS")->Params);
    // Stops the test before tpl[1] is read if the parameter text yields another number of entries.
    ASSERT_EQ(tpl.size(), 2u);
    EXPECT_EQ(tpl[1].Name, "WithDeny");
    EXPECT_EQ(tpl[1].Default, "N");
}

// Every dataset built through the factory has exactly its listed fields with their kinds, types,
// sizes and flags, its binding and its master link; each then opens on a packet of its data fields.
TEST(Catalogue, EveryDataSetBuildsAndOpens)
{
    // Declared before the sets because the datasets keep its address; locals are destroyed in
    // reverse order, so the server outlives them.
    TLocalAppServer server;
    TCatalogueDataSets sets(&server);
    sets.BuildAll();
    ASSERT_EQ(sets.Built().size(), CatalogueDataSets().size());

    for (const TDataSetRow* r : CatalogueDataSets()) {
        const QString name = Latin(r->Name);
        SCOPED_TRACE(name.toStdString());
        TDataSet& ds = sets.DataSet(name);
        EXPECT_EQ(ds.Name(), name);
        auto rows = FieldRows(name);
        // Rows and fields are paired by index below, so the counts must agree first. The order of
        // the fields is thereby tested too.
        ASSERT_EQ(ds.Fields().Count(), static_cast<int>(rows.size()));
        TPacketFieldDefs defs;
        for (size_t i = 0; i < rows.size(); ++i) {
            const TFieldRow& row = rows[i];
            TField& f = *ds.Fields()[static_cast<int>(i)];
            SCOPED_TRACE(row.Name);
            EXPECT_EQ(f.FieldName(), Latin(row.Name));
            EXPECT_EQ(f.DataType(), row.Type);
            EXPECT_EQ(f.FieldKind(), row.Kind);
            const bool bcd = row.Type == TFieldType::ftBCD || row.Type == TFieldType::ftFMTBcd;
            if (row.Type == TFieldType::ftString || row.Type == TFieldType::ftGuid) {
                EXPECT_EQ(f.Size(), row.Size);
            }
            if (bcd) {
                EXPECT_EQ(f.Precision(), row.Precision);
            }
            EXPECT_EQ(f.Required(), (row.Marks & fmRequired) != 0);
            // Checked in both directions for fields of every kind. Together with the next check it
            // means that a data field cannot have both fmKey and fmNotSentBack, since one needs a
            // provider flag set and the other needs none.
            EXPECT_EQ((f.ProviderFlags() & pfInKey) != 0, (row.Marks & fmKey) != 0);
            if (row.Kind == TFieldKind::fkData) {
                EXPECT_EQ(f.ProviderFlags() == 0, (row.Marks & fmNotSentBack) != 0);
            }
            // These sets were made without a source of reference books. For a book outside the
            // module Find gives null, and the field's LookupDataSet must be null as well.
            if (row.Kind == TFieldKind::fkLookup) {
                EXPECT_EQ(f.KeyFields(), Latin(row.KeyFields));
                EXPECT_EQ(f.LookupResultField(), Latin(row.LookupResult));
                // a lookup into this module is bound; reference books wait for their module
                EXPECT_EQ(f.LookupDataSet(), sets.Find(Latin(row.LookupDataSet)));
            }
            if (row.Kind == TFieldKind::fkData) {
                // Describes the field as the server will send it. A decimal puts its scale where
                // other types put their size: BalInSum with precision 20 and scale 5 gets Scale 5
                // and leaves Size alone, while a string of 32 gets Size 32. Lookup and calculated
                // fields never enter the packet.
                TPacketFieldDef d;
                d.Name = f.FieldName();
                d.DataType = row.Type;
                (bcd ? d.Scale : d.Size) = bcd ? row.Scale : row.Size;
                d.Precision = row.Precision;
                d.ProviderFlags = f.ProviderFlags();
                defs.push_back(d);
            }
        }
        if (r->Memory) {
            EXPECT_NE(dynamic_cast<TOrmelMemDataSet*>(&ds), nullptr);
            continue;
        }
        auto& cds = dynamic_cast<TOrmelClientDataSet&>(ds);
        EXPECT_EQ(cds.ProviderName(), Latin(r->Provider));
        // A client dataset without a provider must stay unbound even though the sets were given a
        // server.
        EXPECT_EQ(cds.RemoteServer(), r->Provider ? &server : nullptr);
        EXPECT_EQ(cds.PacketRecords(), r->PacketRecords);
        const auto params = ParseParams(r->Params);
        ASSERT_EQ(cds.Params().Count(), static_cast<int>(params.size()));
        // This dataset lacks the key field its row names, so the factory must leave it unlinked
        // although the row has a master.
        if (r->MasterDataSet && name == "RegRosreestrCDS") {
            EXPECT_EQ(ds.MasterSource(), nullptr);
        } else if (r->MasterDataSet) {
            ASSERT_NE(ds.MasterSource(), nullptr);
            EXPECT_EQ(ds.MasterSource(), &sets.DataSource(Latin(r->MasterDataSet)));
            EXPECT_EQ(ds.MasterFields(), Latin(r->MasterFields));
            // A linked detail is indexed by the key that ties it to its master. The
            // IndexFieldNames of a row is compared only for datasets without a master, and only if
            // the index respects case.
            EXPECT_EQ(ds.IndexFieldNames(), Latin(r->DetailKey));
        } else if (r->IndexFieldNames && !r->IndexCaseInsensitive) {
            EXPECT_EQ(ds.IndexFieldNames(), Latin(r->IndexFieldNames));
        }
        // The packets hold field definitions and no records. All providers are registered before
        // the first dataset is opened, because a detail may open a master that comes later in the
        // catalogue.
        if (r->Provider && !defs.empty())
            server.AddProvider(Latin(r->Provider), TDataPacket {defs, {}, {}});
    }

    // masters before details, so that a detail opens on an open master
    for (const TDataSetRow* r : CatalogueDataSets()) {
        if (!r->Provider || FieldRows(Latin(r->Name)).empty())
            continue;
        SCOPED_TRACE(r->Name);
        TDataSet& ds = sets.DataSet(Latin(r->Name));
        // A master opened here may be met again later in the loop, so Open on a dataset that is
        // already active must not throw either.
        if (r->MasterDataSet && !sets.DataSet(Latin(r->MasterDataSet)).Active())
            sets.DataSet(Latin(r->MasterDataSet)).Open();
        EXPECT_NO_THROW(ds.Open());
        EXPECT_TRUE(ds.Active());
    }
}

TEST(Catalogue, DetailFollowsItsMasterAndServerMovesWithTheConnection)
{
    TLocalAppServer first, second;
    TCatalogueDataSets sets(&first);
    TDataSet& detail = sets.DataSet("_ChangesDLCDS");
    // the master is built with its detail
    ASSERT_NE(sets.Find("ChangesCDS_"), nullptr);
    // Two and no more: asking for the detail builds its master, and nothing else is built along
    // with them.
    EXPECT_EQ(sets.Built().size(), 2u);
    EXPECT_EQ(detail.MasterSource()->DataSet(), sets.Find("ChangesCDS_"));
    sets.SetAppServer(&second);
    // The dataset was built while the first server was set, so SetAppServer must reach datasets
    // that already exist.
    EXPECT_EQ(sets.ClientDataSet("_ChangesDLCDS").RemoteServer(), &second);
    EXPECT_EQ(sets.ClientDataSet("ParamsCDS").RemoteServer(), nullptr); // no provider, stays unbound
    EXPECT_THROW(sets.DataSet("NoSuchCDS"), EOrmelError);
    // CacheConstMDS exists but is a memory dataset, so asking for it as a client dataset throws
    // instead of returning something unusable.
    EXPECT_THROW(sets.ClientDataSet("CacheConstMDS"), EOrmelError);
}

// A lookup into the module reads its dataset; one into a reference book reads the book the module is given.
TEST(Catalogue, LookupsResolveInsideAndOutside)
{
    TOrmelMemDataSet states;
    states.FieldDefs().Add("ID", TFieldType::ftInteger);
    states.FieldDefs().Add("Name", TFieldType::ftString, 32);
    states.CreateDataSet();
    states.AppendRecord({int32_t(2), QStringLiteral("Актуальный")});

    // The function stands in for the reference-book module: it knows one book and answers null for
    // the rest, which must leave a lookup unbound rather than fail.
    TCatalogueDataSets sets(nullptr, [&](const QString& name) -> TDataSet* { return name == "SpStateCDS" ? &states : nullptr; });
    TDataSet& appart = sets.DataSet("AppartCDS");
    EXPECT_EQ(appart.FieldByName("State").LookupDataSet(), &states);
    EXPECT_EQ(appart.FieldByName("Reestr").LookupDataSet(), nullptr);
    TDataSet& reports = sets.DataSet("SpReportsCDS");
    EXPECT_EQ(reports.FieldByName("AddUser").LookupDataSet(), sets.Find("rUsersCDS"));
    // Needed beside the comparison above, which two nulls would also satisfy. It proves that
    // building SpReportsCDS built the dataset its lookup reads.
    EXPECT_NE(sets.Find("rUsersCDS"), nullptr);

    auto& cds = sets.ClientDataSet("AppartCDS");
    // Opens the dataset locally from its own fields, as there is no server here to fetch from.
    cds.CreateDataSet();
    cds.Append();
    cds.FieldByName("ID").SetAsInteger(1);
    cds.FieldByName("SpState_ID").SetAsInteger(2);
    cds.Post();
    // SpState_ID 2 finds the record with ID 2 in the book, and its Name is the value. Reestr has
    // no book and must read as null without an error.
    EXPECT_EQ(cds.FieldByName("State").AsString(), QStringLiteral("Актуальный"));
    EXPECT_TRUE(cds.FieldByName("Reestr").IsNull());
}

// Two parts name the extra fields; one part or three leave them alone.
TEST(Catalogue, AddressExtraFieldCaptions)
{
    struct Case {
        const char* Value;
        const char* Label1;
    };
    const Case cases[] = {
        {"Кадастровый квартал|1", "Кадастровый квартал"},
        {"Кадастровый квартал", "DopField1"},
        {"А|Б|В", "DopField1"},
        {"", "DopField1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        // New sets for each case, since a caption set by the previous one would otherwise remain
        // and hide a failure.
        TCatalogueDataSets sets(nullptr);
        // Every other setting gets a valid pair, so DopField2 must be named in each case, even
        // when the value for DopField1 is refused.
        InitDopFields(sets, [&](const QString& name) {
            return name == "AdrDopField1Show" ? QString::fromUtf8(c.Value) : QStringLiteral("Корпус|x");
        });
        ASSERT_EQ(DopFieldDataSets().size(), 18u);
        for (const char* ds : DopFieldDataSets()) {
            EXPECT_EQ(sets.DataSet(ds).FieldByName("DopField1").DisplayLabel(), QString::fromUtf8(c.Label1)) << ds;
            EXPECT_EQ(sets.DataSet(ds).FieldByName("DopField2").DisplayLabel(), QStringLiteral("Корпус")) << ds;
        }
    }
}
