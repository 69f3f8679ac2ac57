// The rules of an object's detail rows, its owners and treasury periods, and of the object card
// itself: the books opened before a dataset, the periods apart after a post, the card's current
// values, the copy of a new object into the card's list and the object-tree card.
#include "RulesFixture.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::datasets;
using namespace ormel::client::datasets::test;

namespace {

// What the rules asked the history service to write into a card.
struct TActualWrite {
    TDataSet* Target;
    QString Field, Key;
    Variant KeyValue;
    QString Value;
};

struct TObjectRulesFixture : TRulesFixture {
    std::vector<TActualWrite> Written;
    std::vector<QString> OverlapKeys; // the key fields the period check was asked with
    bool Apart = true;
    std::map<QString, int32_t> WorkNames;
    std::map<QString, TDataSet*> Books;

    void SetUp() override
    {
        TRulesFixture::SetUp();
        Env.Stand.PeriodsApart = [this](TDataSet&, const QString& key) {
            OverlapKeys.push_back(key);
            return Apart;
        };
        Env.Stand.ActualHistory = [this](TDataSet& target, TDataSet&, const QString& field, bool, const QString& key,
                                      const Variant& keyValue, const QString& value) {
            Written.push_back({&target, field, key, keyValue, value});
        };
        Env.Stand.KoefKind = [this](const QString& name) { return WorkNames.count(name) ? WorkNames[name] : 0; };
        Env.Stand.RefBook = [this](const QString& name) -> TDataSet* { return Books.count(name) ? Books[name] : nullptr; };
    }
    // The fields the rules wrote into the target, in order.
    QStringList WrittenInto(const TDataSet& target) const
    {
        QStringList fields;
        for (const TActualWrite& w : Written)
            if (w.Target == &target)
                fields << w.Field;
        return fields;
    }
};

// A card's record: the fields given, one row with that ID.
struct TCardRecord {
    TOrmelMemDataSet DataSet;
    TCardRecord(int32_t id, std::initializer_list<const char*> fields)
    {
        DataSet.FieldDefs().Add("ID", TFieldType::ftInteger);
        for (const char* f : fields)
            DataSet.FieldDefs().Add(f, TFieldType::ftString, 64);
        DataSet.CreateDataSet();
        DataSet.Append();
        DataSet.FieldByName("ID").SetAsInteger(id);
        DataSet.Post();
    }
};

// A reference book with the ID and one text column.
struct TBook {
    TOrmelMemDataSet DataSet;
    TBook(const char* column, std::initializer_list<std::pair<int32_t, const char*>> rows)
    {
        DataSet.FieldDefs().Add("ID", TFieldType::ftInteger);
        DataSet.FieldDefs().Add(column, TFieldType::ftString, 64);
        DataSet.CreateDataSet();
        for (const auto& [id, text] : rows) {
            DataSet.Append();
            DataSet.FieldByName("ID").SetAsInteger(id);
            DataSet.FieldByName(column).SetAsString(QString::fromUtf8(text));
            DataSet.Post();
        }
    }
};

} // namespace

// Each dataset opens the books its lookups read; most only once the main window is made.
TEST_F(TObjectRulesFixture, ReferenceBooksOpenBeforeTheirDataSets)
{
    QStringList opened;
    Env.Stand.RefBook = [&](const QString& name) -> TDataSet* {
        opened << name;
        return nullptr;
    };
    struct Case {
        const char* DataSet;
        bool MainWindowMade;
        QStringList Books;
    };
    const Case cases[] = {
        {"ApPartsCDS", false, {}},
        {"ApPartsCDS", true, {"SpPartsNameCDS", "SpReestrCDS"}},
        {"AppartLandCDS", false, {"SpHozVedCDS"}},
        {"IncomeForecastCDS", false, {"SpIncomeForecastCDS"}},
        {"TransferGNGCDS", false, {"SpTransferGNGTypeCDS", "SpTransferGNGStateCDS", "SpRaiCDS"}},
        {"DatesCDS_", false, {"SpDateNameCDS"}},
        {"ChecksCDS_", false, {}},
        {"ChecksCDS_", true, {"SpCheckNameCDS"}},
        {"_OwnerKaznaKoefCDS", true, {"SpKoefCDS", "SpKoefOtherCDS"}},
        {"DistributionObjCMCCDS", true,
            {"SpOwnerTypeCDS", "SpVidSobCDS", "SpHozVedCDS", "SpFamilyCDS", "SpOwnerEndReasonCDS", "buhSpKOSGUCDS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.DataSet) + (c.MainWindowMade ? " after" : " before") + " the main window");
        Env.SprBeforeOpen = c.MainWindowMade;
        opened.clear();
        TDataSet& ds = Sets.DataSet(c.DataSet);
        ASSERT_TRUE(ds.BeforeOpen);
        ds.BeforeOpen(ds);
        EXPECT_EQ(opened, c.Books);
    }
    Env.SprBeforeOpen = false;
    opened.clear();
    TDataSet& appart = Sets.DataSet("AppartCDS");
    appart.BeforeOpen(appart);
    ASSERT_EQ(opened.size(), 15);
    EXPECT_EQ(opened.front(), "SpPomTypeCDS");
    EXPECT_EQ(opened.back(), "SpHozVedCDS");
}

// After a post the periods of a detail row must be apart (of one kind where the rows have kinds):
// a refused row goes back into edit with a fresh LastAccess, its start editor focused. A reference
// entry that allows crossing is not checked, and rows posted by code pass.
TEST_F(TObjectRulesFixture, DetailPeriodsApartAfterPost)
{
    TBook codes("MayCross", {{1, "N"}, {2, "Y"}});
    TBook categories("MayCross", {{1, "N"}, {2, "Y"}});
    Books["SpCodeCDS"] = &codes.DataSet;
    Books["SpClassificationCategoryCDS"] = &categories.DataSet;
    struct Case {
        const char* DataSet;
        const char* Window;
        bool Listening, Emergency;
        std::vector<std::pair<const char*, Variant>> Values;
        const char* Key; // null: no check asked
        const char* Message;
    };
    const Case cases[] = {
        {"CodeCDS_", "Tek_CodeFrm", true, false, {{"SpCode_ID", 1}}, "SpCode_ID",
            "Обнаружено пересечение периодов действия классификационного кода (технического показателя)!"},
        {"CodeCDS_", "Tek_CodeFrm", true, false, {{"SpCode_ID", 2}}, nullptr, nullptr},
        {"KatZemCDS_", "Tek_KatZemFrm", false, false, {{"SpKatZem_ID", 1}}, "", "Обнаружено пересечение периодов действия!"},
        {"ClassificationCDS_", "Tek_ClassificationFrm", true, true,
            {{"SpClassificationCategory_ID", 1}, {"SpClassification_ID", 3}}, "SpClassificationCategory_ID",
            "Обнаружено пересечение периодов действия стадий!"},
        {"ClassificationCDS_", "Tek_ClassificationFrm", true, false,
            {{"SpClassificationCategory_ID", 1}, {"SpClassification_ID", 3}}, "SpClassificationCategory_ID",
            "Обнаружено пересечение периодов действия элементов классификации одинаковой категории!"},
        {"ClassificationCDS_", "Tek_ClassificationFrm", true, false,
            {{"SpClassificationCategory_ID", 2}, {"SpClassification_ID", 3}}, nullptr, nullptr},
        {"MemorialCDS_", "Tek_MemorialFrm", false, false, {}, "", "Обнаружено пересечение периодов действия!"},
        {"PaspCDS", "Tek_PaspFrm", false, false, {{"SpPaspType_ID", 1}}, "SpPaspType_ID",
            "Обнаружено пересечение периодов действия удостоверений личности!"},
        {"ObjDoljaCDS_", "Tek_ObjDoljaFrm", false, false, {}, "", "Обнаружено пересечение периодов действия ДОЛЕЙ!"},
    };
    Apart = false;
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.DataSet) + " " + (c.Message ? c.Message : "accepted"));
        TStandInWindow w;
        w.Listening = c.Listening;
        w.Flags["IsEmergencySystem"] = c.Emergency;
        Windows.Register(c.Window, &w);
        Shown.clear();
        OverlapKeys.clear();
        TOrmelClientDataSet& ds = Open(c.DataSet);
        ds.Append();
        Set(ds, "ID", ++id);
        for (const auto& [field, value] : c.Values)
            Set(ds, field, value);
        if (c.Message) {
            EXPECT_THROW(ds.Post(), EAbort);
            EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Message));
            EXPECT_EQ(OverlapKeys, std::vector<QString> {QString::fromUtf8(c.Key)});
            EXPECT_EQ(ds.State(), dsEdit);
            EXPECT_FALSE(ds.FieldByName("LastAccess").IsNull());
            EXPECT_EQ(w.Focused.last(), "BegDatDBEdit");
            ds.Cancel();
            // the same row posted by code passes
            ds.Append();
            Set(ds, "ID", ++id);
            for (const auto& [field, value] : c.Values)
                Set(ds, field, value);
            ds.DisableControls();
            Shown.clear();
            ds.Post();
            ds.EnableControls();
            EXPECT_TRUE(Shown.empty());
        } else {
            ds.Post();
            EXPECT_TRUE(Shown.empty());
            EXPECT_TRUE(OverlapKeys.empty());
        }
        Windows.Register(c.Window, nullptr);
    }
}

// The card shows the current values of its detail rows; only the card that owns the row takes them.
TEST_F(TObjectRulesFixture, DetailRowsWriteTheCardsCurrentValues)
{
    WorkNames = {{"QuantityFlats", 7}, {"Floors", 9}, {"LandDescript", 4}};
    TCardRecord appart(10, {"QuantityFlats", "Floors", "QuantityRooms", "MemorialRegNum", "Dolja_Up", "Dolja_Down"});
    TCardRecord land(20, {"SpKatZem_ID", "Descript", "Dolja_Up", "Dolja_Down"});
    TStandInWindow appartCard, landCard, form;
    appartCard.DataSets["CDS"] = &appart.DataSet;
    landCard.DataSets["CDS"] = &land.DataSet;
    form.DataSets["CDS"] = &appart.DataSet;
    Windows.Register("Tek_AppartCardFrm", &appartCard);
    Windows.Register("Tek_LandCardFrm", &landCard);
    auto post = [&](const char* name, int32_t key, std::vector<std::pair<const char*, Variant>> values) {
        Written.clear();
        TOrmelClientDataSet& ds = Open(name);
        ds.Append();
        Set(ds, "ID", static_cast<int32_t>(ds.RecordCount() + 100));
        Set(ds, "Key_ID", key);
        for (const auto& [field, value] : values)
            Set(ds, field, value);
        ds.Post();
        return &ds;
    };

    // the indicators found by work name, each by its kind
    Windows.Register("Tek_CodeFrm", &form);
    int synced = 0;
    Env.Stand.SyncSubjectCodes = [&](TDataSet&) { ++synced; };
    post("CodeCDS_", 10, {{"SpCode_ID", 7}});
    EXPECT_EQ(WrittenInto(appart.DataSet), (QStringList {"QuantityFlats", "Floors"}));
    EXPECT_EQ(Written[1].Key, "SpCode_ID");
    EXPECT_EQ(Written[1].KeyValue.AsInteger(), 9);
    EXPECT_EQ(Written[1].Value, "Val");
    EXPECT_EQ(synced, 1);
    Written.clear();
    Sets.ClientDataSet("CodeCDS_").Delete();
    EXPECT_EQ(WrittenInto(appart.DataSet).size(), 2); // after a delete too
    EXPECT_EQ(synced, 2);

    // the monument's number and the shares: the object card owns rows of 10, the land card of 20
    Windows.Register("Tek_MemorialFrm", &form);
    post("MemorialCDS_", 10, {{"RegNum", QStringLiteral("77-1")}});
    EXPECT_EQ(WrittenInto(appart.DataSet), QStringList {"MemorialRegNum"});
    post("MemorialCDS_", 11, {});
    EXPECT_TRUE(Written.empty());
    Windows.Register("Tek_ObjDoljaFrm", &form);
    appartCard.IsVisible = false;
    post("ObjDoljaCDS_", 20, {{"Dolja_Up", 1}, {"Dolja_Down", 2}});
    EXPECT_TRUE(WrittenInto(appart.DataSet).isEmpty());
    EXPECT_EQ(WrittenInto(land.DataSet), (QStringList {"Dolja_Up", "Dolja_Down"}));
    appartCard.IsVisible = true;

    // the land category of the land card that owns the row
    Windows.Register("Tek_KatZemFrm", &form);
    post("KatZemCDS_", 20, {{"SpKatZem_ID", 3}});
    EXPECT_EQ(WrittenInto(land.DataSet), QStringList {"SpKatZem_ID"});
    post("KatZemCDS_", 21, {{"SpKatZem_ID", 3}});
    EXPECT_TRUE(Written.empty());

    // the land description: the note of the rows of that category, after a post and after any delete
    form.DataSets["CDS"] = &land.DataSet;
    Windows.Register("Tek_ClassificationFrm", &form);
    post("ClassificationCDS_", 20, {{"SpClassificationCategory_ID", 5}, {"SpClassification_ID", 1}});
    EXPECT_TRUE(Written.empty());
    post("ClassificationCDS_", 20, {{"SpClassificationCategory_ID", 4}, {"SpClassification_ID", 1}});
    EXPECT_EQ(WrittenInto(land.DataSet), QStringList {"Descript"});
    EXPECT_EQ(Written[0].Value, "Prim");
    EXPECT_TRUE(Written[0].Key.isEmpty());
    Written.clear();
    Sets.ClientDataSet("ClassificationCDS_").Delete();
    EXPECT_EQ(WrittenInto(land.DataSet), QStringList {"Descript"});
}

// Two identity documents of one type may not have the same number; the new number is trimmed, the
// others' compared as stored, letter case counting.
TEST_F(TObjectRulesFixture, IdentityDocumentNumbersAreUniquePerType)
{
    TBook types("Name", {{1, "Паспорт"}, {2, "Военный билет"}});
    TStandInWindow form;
    Windows.Register("Tek_PaspFrm", &form);
    TOrmelClientDataSet& ds = Open("PaspCDS");
    ds.FieldByName("PaspType").SetLookupDataSet(&types.DataSet);
    auto post = [&](int32_t id, int32_t type, const char* number) {
        ds.Append();
        Set(ds, "ID", id);
        Set(ds, "SpPaspType_ID", type);
        Set(ds, "PaspNum", QString::fromUtf8(number));
        ds.Post();
    };
    post(1, 1, "4510 123456");
    post(2, 2, "4510 123456"); // another type
    post(3, 1, "ab 1");
    post(4, 1, "AB 1"); // letter case counts
    EXPECT_TRUE(Shown.empty());
    EXPECT_THROW(post(5, 1, "  4510 123456 "), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Удостоверение Паспорт с номером 4510 123456 уже имеется!"));
    EXPECT_EQ(form.Focused.last(), "PaspNumDBEdit");
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 5); // the walk came back to the refused row
    ds.Cancel();
}

// A family member's identity document in one line: the parts that are there, the issuer always.
TEST_F(TObjectRulesFixture, IdentityDocumentText)
{
    TOrmelClientDataSet& ds = Open("FamilyCDS_");
    ds.Append();
    Set(ds, "ID", 1);
    Set(ds, "PaspType", QStringLiteral("Паспорт"));
    Set(ds, "PaspNum", QStringLiteral("123456"));
    Set(ds, "PaspOrg", QStringLiteral("ОВД района"));
    EXPECT_EQ(ds.FieldByName("Pasp").AsString(), QStringLiteral("Паспорт номер 123456 ОВД района"));
    Set(ds, "PaspSer", QStringLiteral("4510"));
    Set(ds, "PaspDat", TDateTime::EncodeDate(2015, 6, 3));
    Set(ds, "PaspOrgCode", QStringLiteral("770-001"));
    EXPECT_EQ(ds.FieldByName("Pasp").AsString(),
        QStringLiteral("Паспорт серия 4510 номер 123456 выдан 03.06.2015 ОВД района (770-001)"));
    ds.Cancel();
}

// The right holders' checks before a post, the share or period check after it, and the holders
// written back into the cards that own the rows.
TEST_F(TObjectRulesFixture, OwnersChecksSharesAndHolders)
{
    TBook ownerTypes("UseDolja", {{1, "N"}, {4, "N"}, {6, "Y"}});
    Books["SpOwnerTypeCDS"] = &ownerTypes.DataSet;
    QStringList asked;
    bool goOn = false, whole = true;
    Env.Stand.AskContinueByDefault = [&](const QString& t) {
        asked << t;
        return goOn;
    };
    std::vector<QString> shareKeys;
    Env.Stand.SharesAtMostWhole = [&](TDataSet&, const QString& key) {
        shareKeys.push_back(key);
        return whole;
    };
    TStandInWindow form;
    Windows.Register("Tek_OwnerFrm", &form);
    TOrmelClientDataSet& ds = Open("OwnersCDS_");
    ds.Append();
    Set(ds, "ID", 1);
    Set(ds, "Key_ID", 10);
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Субъект обязательно должен быть указан!"));
    EXPECT_EQ(form.Focused.last(), "OwnerIDDBEdit");
    Set(ds, "SpOwner_ID", 300);
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Тип субъекта обязательно должен быть указан!"));
    Set(ds, "SpOwnerType_ID", 1);
    const int focused = form.Focused.size();
    EXPECT_THROW(ds.Post(), EAbort); // no basis document: "Отмена"
    EXPECT_EQ(asked, QStringList {QStringLiteral("При смене субъекта права необходимо указать документ на изменение!!!")});
    EXPECT_EQ(form.Focused.size(), focused);
    Constants["DisableCheckOwnerDoc"] = "Y";
    Set(ds, "BegDat", TDateTime::EncodeDate(2024, 2, 1));
    Set(ds, "EndDat", TDateTime::EncodeDate(2024, 1, 31));
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Дата начала действия записи не может быть позже даты окончания действия!"));
    Set(ds, "EndDat", Variant());

    // a balance holder's periods apart, then both cards take their holders
    TCardRecord appart(10, {"BalName", "BalINN", "BalID"});
    TCardRecord land(10, {"BalName", "BalINN", "BalID", "BalZName", "BalZINN", "BalZID", "SpHozVed_ID"});
    TStandInWindow appartCard, landCard;
    appartCard.DataSets["CDS"] = &appart.DataSet;
    landCard.DataSets["CDS"] = &land.DataSet;
    Windows.Register("Tek_AppartCardFrm", &appartCard);
    Windows.Register("Tek_LandCardFrm", &landCard);
    Apart = false;
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Обнаружено пересечение периодов действия субъектов права!"));
    EXPECT_EQ(OverlapKeys, std::vector<QString> {"SpOwnerType_ID"});
    EXPECT_TRUE(Written.empty());
    Apart = true;
    ds.Post();
    EXPECT_EQ(WrittenInto(appart.DataSet), (QStringList {"BalName", "BalINN", "BalID"}));
    EXPECT_EQ(
        WrittenInto(land.DataSet), (QStringList {"BalName", "BalINN", "BalID", "BalZName", "BalZINN", "BalZID", "SpHozVed_ID"}));
    EXPECT_EQ(Written.back().KeyValue.AsInteger(), 4); // the land user's economic right
    EXPECT_TRUE(shareKeys.empty());

    // holders of a share type are checked by their shares' sum
    ds.Append();
    Set(ds, "ID", 2);
    Set(ds, "Key_ID", 10);
    Set(ds, "SpOwner_ID", 301);
    Set(ds, "SpOwnerType_ID", 6);
    whole = false;
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Суммарная доля собственников превышает 100%!"));
    EXPECT_EQ(form.Focused.last(), "DoljaUPDbEdit");
    EXPECT_EQ(shareKeys, std::vector<QString> {"SpOwnerType_ID"});
    whole = true;
    ds.Post();

    // a delete writes the holders again and deletes the row's details first
    int detailsDeleted = 0;
    Env.Stand.DeleteDetails = [&](TDataSet&) { ++detailsDeleted; };
    Written.clear();
    ds.Delete();
    EXPECT_EQ(detailsDeleted, 1);
    EXPECT_EQ(WrittenInto(appart.DataSet).size(), 3);
}

// A treasury balance holder needs its operation of intention, asked only when the subject, type or
// start changes; the form's new-row flag lives for one post.
TEST_F(TObjectRulesFixture, TreasuryBalanceHolderNeedsItsIntention)
{
    TBook ownerTypes("UseDolja", {{1, "N"}});
    Books["SpOwnerTypeCDS"] = &ownerTypes.DataSet;
    WorkNames = {{"ManagementCompany", 12}};
    TCardRecord appart(10, {"BalName", "BalINN", "BalID", "SpHozVed_ID", "MCID", "MCName"});
    TStandInWindow form, appartCard;
    form.IsVisible = false;
    form.Flags["UseFullValidate"] = true;
    form.DataSets["CDS"] = &appart.DataSet;
    appartCard.DataSets["CDS"] = &appart.DataSet;
    Windows.Register("Tek_OwnerKaznaFrm", &form);
    Windows.Register("Tek_AppartCardFrm", &appartCard);
    int asked = 0, closed = 0;
    bool found = false;
    std::vector<bool> newRow;
    Env.Stand.DataSetReestr = [](TDataSet&, int32_t) { return 20; };
    Env.Stand.FutureBalanceHolderFound = [&](TDataSet&, int32_t reestr) {
        EXPECT_EQ(reestr, 20);
        newRow.push_back(form.Value("InsertedFlag").AsBoolean());
        ++asked;
        return found;
    };
    Env.Stand.CloseFutureBalanceHolders = [&](TDataSet&) { ++closed; };
    Constants["DisableCheckOwnerDoc"] = "Y";
    TOrmelClientDataSet& ds = Open("OwnerKaznaCDS_");
    ds.Append();
    Set(ds, "ID", 1);
    Set(ds, "Key_ID", 10);
    Set(ds, "SpOwner_ID", 300);
    Set(ds, "SpOwnerType_ID", 1);
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(LastMessage(), QStringLiteral("Закрепление объекта на балансе без выполнения операции намерения запрещена!"));
    EXPECT_EQ(form.Focused.last(), "OwnerTypeDBLEdit");
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(newRow, std::vector<bool> {true});
    EXPECT_FALSE(form.Value("InsertedFlag").AsBoolean());
    found = true;
    ds.Post(); // the refused row is asked again: it was never stored
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(newRow, (std::vector<bool> {true, false}));
    EXPECT_EQ(WrittenInto(appart.DataSet), (QStringList {"BalName", "BalINN", "BalID", "SpHozVed_ID", "MCName", "MCID"}));
    EXPECT_EQ(Written.back().KeyValue.AsInteger(), 12);
    ds.MergeChangeLog(); // as if saved
    ds.Edit();
    Set(ds, "Prim", QStringLiteral("уточнено"));
    ds.Post();
    EXPECT_EQ(asked, 2); // a note changes no holder
    ds.Edit();
    Set(ds, "BegDat", TDateTime::EncodeDate(2024, 1, 1));
    ds.Post();
    EXPECT_EQ(asked, 3);

    // the last row deleted: the card takes the empty holders
    Written.clear();
    ds.Delete();
    EXPECT_EQ(WrittenInto(appart.DataSet), (QStringList {"BalName", "BalINN", "BalID", "MCName", "MCID"}));

    // the distributed objects share these handlers but have no owner fields: their rows pass
    TOrmelClientDataSet& distributed = Open("DistributionObjCMCCDS");
    distributed.Append();
    Set(distributed, "Obj_ID", 1);
    distributed.Post();
    EXPECT_EQ(distributed.RecordCount(), 1);
}

// Encumbrances need their subject and a non-negative area; a treasury period may not overlap another.
TEST_F(TObjectRulesFixture, EncumbrancesAndTreasuryPeriods)
{
    const Variant d1 = TDateTime::EncodeDate(2024, 3, 1), d2 = TDateTime::EncodeDate(2024, 3, 2);
    struct Case {
        std::vector<std::pair<const char*, Variant>> Values;
        const char* Message;
        const char* Editor;
    };
    const Case cases[] = {
        {{{"SubjName", QStringLiteral("  ")}}, "Субъект обременения обязательно должен быть указан!", "SubjIDEdit"},
        {{{"SubjName", QStringLiteral("ООО Сеть")}, {"S", -1.5}}, "Площадь не может быть отрицительна!", "SEdit"},
        {{{"SubjName", QStringLiteral("ООО Сеть")}, {"BegDat", d2}, {"EndDat", d1}},
            "Дата начала действия не может быть позже даты окончания действия!", "BegDatDBEdit"},
        {{{"SubjName", QStringLiteral("ООО Сеть")}, {"EndDat", d1}}, nullptr, nullptr}, // no start: the earliest
    };
    TStandInWindow form;
    form.Listening = false; // not asked
    Windows.Register("Tek_ServitudeFrm", &form);
    int id = 0;
    for (const char* name : {"_OwnerKaznaServitudeCDS", "ArServitudeCDS"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + (c.Message ? c.Message : "accepted"));
            Shown.clear();
            TOrmelClientDataSet& ds = Open(name);
            ds.Append();
            Set(ds, "ID", ++id);
            for (const auto& [field, value] : c.Values)
                Set(ds, field, value);
            if (c.Message) {
                EXPECT_THROW(ds.Post(), EAbort);
                EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Message));
                EXPECT_EQ(form.Focused.last(), c.Editor);
                ds.Cancel();
            } else {
                ds.Post();
                EXPECT_TRUE(Shown.empty());
            }
        }

    // the treasury periods are checked with no window at all
    Apart = false;
    TOrmelClientDataSet& kazna = Open("KaznaCDS_");
    kazna.Append();
    Set(kazna, "ID", 1);
    EXPECT_THROW(kazna.Post(), EAbort);
    EXPECT_EQ(LastMessage(),
        QStringLiteral("Указанный период нахождения объекта в казне пересекается с другим периодом нахождения этого объекта в "
                       "казне!\r\nОперация запрещена"));
    EXPECT_EQ(kazna.State(), dsEdit);
    EXPECT_FALSE(kazna.FieldByName("LastAccess").IsNull());
}

// A new object of its own reaches the card's list once its checks pass, with no pending change there.
TEST_F(TObjectRulesFixture, NewObjectIsCopiedIntoTheCardsListOnce)
{
    TStandInWindow card;
    TOrmelClientDataSet& obj = Open("AppartCDS");
    TOrmelClientDataSet& list = Open("AppartLandCDS");
    card.DataSets["CDS"] = &obj;
    card.DataSets["OutCDS"] = &list;
    Windows.Register("Tek_AppartCardFrm", &card);
    std::vector<bool> listeningWhileCopied;
    Env.Stand.CopyRecord = [&](TDataSet& from, TDataSet& to) {
        listeningWhileCopied.push_back(card.Listening);
        to.FieldByName("SpReestr_ID").SetValue(from.FieldByName("SpReestr_ID").Value());
    };
    int recNos = 0;
    Env.Stand.RecNoFromID = [&](TDataSet& d) { recNos += &d == &obj; };
    obj.Append();
    Set(obj, "ID", 41);
    EXPECT_THROW(obj.Post(), EAbort); // no register
    EXPECT_EQ(list.RecordCount(), 0);
    Set(obj, "SpReestr_ID", 3);
    obj.Post();
    EXPECT_EQ(recNos, 2);
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.FieldByName("ID").AsInteger(), 41);
    EXPECT_EQ(list.FieldByName("SpReestr_ID").AsInteger(), 3);
    EXPECT_EQ(list.ChangeCount(), 0);
    EXPECT_TRUE(list.LogChanges());
    EXPECT_EQ(listeningWhileCopied, std::vector<bool> {false});
    EXPECT_TRUE(card.Listening);

    // an edit, a row of another object, or a row the card does not own is not copied
    obj.Edit();
    Set(obj, "SpReestr_ID", 4);
    obj.Post();
    obj.Append();
    Set(obj, "ID", 42);
    Set(obj, "SpReestr_ID", 3);
    Set(obj, "Parent_ID", 41);
    obj.Post();
    card.DataSets["CDS"] = &list;
    obj.Append();
    Set(obj, "ID", 43);
    Set(obj, "SpReestr_ID", 3);
    obj.Post();
    EXPECT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(listeningWhileCopied.size(), 1u);
}

// An object made actual without an inclusion date is asked about through the card, whose inclusion
// button the service may press.
TEST_F(TObjectRulesFixture, ActualObjectNeedsItsInclusionDate)
{
    TStandInWindow card;
    Windows.Register("Tek_LandCardFrm", &card);
    bool given = false;
    int asked = 0;
    Env.Stand.ObjBegDatOnActualize = [&](TDataSet& object, IOwningWindow& c) {
        ++asked;
        c.PressButton("CreateBtn");
        if (given)
            object.FieldByName("BegDat").SetAsDateTime(TDateTime::EncodeDate(2024, 1, 1));
        return given;
    };
    TOrmelClientDataSet& land = Open("LandCDS");
    land.Append();
    Set(land, "ID", 1);
    Set(land, "SpReestr_ID", 2);
    Set(land, "SpState_ID", 21);
    EXPECT_THROW(land.Post(), EAbort);
    EXPECT_EQ(card.Focused.last(), "BegDatDBEdit");
    EXPECT_EQ(card.Pressed, QStringList {"CreateBtn"});
    given = true;
    land.Post();
    EXPECT_EQ(asked, 2);
    land.MergeChangeLog(); // as if saved
    land.Edit();
    Set(land, "BegDat", Variant());
    land.Post(); // the state did not change
    EXPECT_EQ(asked, 2);
}

namespace {

// The object-tree card over its tree dataset.
class TTreeCard : public IObjectTreeWindow {
public:
    const TDataSet* Tree = nullptr;
    bool Listening = true, MayLeave = true;
    std::vector<std::pair<int32_t, Variant>> ReInits;
    bool Visible() const override { return true; }
    bool IsEvent() const override { return Listening; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString&) override { }
    void RefreshCommands(const QString&) override { }
    const TDataSet* TreeDataSet() const override { return Tree; }
    void ReInitCard(int32_t mode, const Variant& reestr, int32_t newID) override
    {
        EXPECT_EQ(newID, 0);
        ReInits.emplace_back(mode, reestr);
    }
    bool BeforeTreeScroll() override { return MayLeave; }
};

} // namespace

// The tree card follows the row of its own tree, and the card of the current row may keep it there;
// the resettlement window follows the rows of its own copy.
TEST_F(TObjectRulesFixture, ObjectTreeAndResettlementFollowTheirRows)
{
    TTreeCard tree;
    Windows.Register("Tek_CardFrm", &tree);
    TOrmelClientDataSet& treeDs = Open("TreeCDS_");
    TOrmelClientDataSet& objects = Open("AppartCDS");
    tree.Tree = &treeDs;
    treeDs.Append();
    Set(treeDs, "ID", 1);
    Set(treeDs, "SpReestr_ID", 5);
    treeDs.Post();
    tree.ReInits.clear();
    treeDs.AfterScroll(treeDs);
    ASSERT_EQ(tree.ReInits.size(), 1u);
    EXPECT_EQ(tree.ReInits[0].first, 1);
    EXPECT_EQ(tree.ReInits[0].second.AsInteger(), 5);
    objects.AfterScroll(objects); // not the tree's dataset
    treeDs.DisableControls();
    treeDs.AfterScroll(treeDs);
    tree.MayLeave = false;
    EXPECT_THROW(treeDs.BeforeScroll(treeDs), EAbort); // asked with controls off too
    treeDs.EnableControls();
    EXPECT_EQ(tree.ReInits.size(), 1u);
    tree.Listening = false;
    treeDs.BeforeScroll(treeDs);

    TStandInWindow resettlement;
    TOrmelClientDataSet& copy = Open("ResettlementCDS");
    copy.AfterScroll(copy); // no window made this copy
    Windows.RegisterForm(copy, &resettlement);
    copy.AfterScroll(copy);
    EXPECT_EQ(resettlement.Refreshed, QStringList {"AfterScroll"});
    Windows.RegisterForm(copy, nullptr);
}

// Every reference field of the address-bearing datasets has its own name-filling handler: a value set
// asks the book of its kind for the name into the row's text field (a quarter also its area prefix);
// the datasets and fields are those the data module declares, so a field missing from one shows here.
TEST_F(TRulesFixture, EachAddressReferenceFieldFillsItsNameFromItsBook)
{
    struct TFill {
        const char* Book;
        const char* Text;
        const char* Result;
    };
    struct TKind {
        const char* Field;
        std::vector<TFill> Fills;
    };
    const TKind gorod {"SpGorod_ID", {{"SpGorodCDS", "Gorod", "Name"}}}, rai {"SpRai_ID", {{"SpRaiCDS", "Rai", "Name"}}},
        street {"SpStreet_ID", {{"SpStreetCDS", "Street", "Name"}}}, np {"SpNP_ID", {{"SpNpCDS", "NP", "Name"}}},
        area {"SpArea_ID", {{"SpAreaCDS", "AdrArea", "Name"}}},
        kvartal {"SpKvartal_ID", {{"SpKvartalCDS", "Kvartal", "Name"}, {"SpKvartalCDS", "Area", "Area"}}},
        landKvartal {"Land_SpKvartal_ID", {{"SpKvartalCDS", "Land_Kvartal", "Name"}, {"SpKvartalCDS", "Land_Area", "Area"}}};
    const std::vector<TKind> address {gorod, rai, street, np, area};
    auto with = [&](std::vector<TKind> AKinds, std::initializer_list<TKind> AMore) {
        AKinds.insert(AKinds.end(), AMore);
        return AKinds;
    };
    const std::pair<const char*, std::vector<TKind>> datasets[]
        = {{"ArendaCDS", with(address, {kvartal})}, {"LArendaCDS", with(address, {kvartal})}, {"NalogCDS", address},
            {"LNalogCDS", address}, {"AdrCDS_", address}, {"AppartCDS", with(address, {kvartal, landKvartal})},
            {"LandCDS", with(address, {kvartal})}, {"AppartLandCDS", with(address, {kvartal})}, {"BuildCDS", address},
            {"TreeCDS_", address}, {"UrFizCDS", address}, {"ArObjCDS_", {kvartal}}};
    std::map<QString, TOrmelMemDataSet> books;
    for (const char* name : {"SpGorodCDS", "SpRaiCDS", "SpStreetCDS", "SpNpCDS", "SpAreaCDS", "SpKvartalCDS"}) {
        TOrmelMemDataSet& book = books[QString::fromLatin1(name)];
        book.AddField(QStringLiteral("ID"), TFieldType::ftInteger, 0);
        book.AddField(QStringLiteral("Name"), TFieldType::ftString, 64);
        book.AddField(QStringLiteral("Area"), TFieldType::ftString, 64);
        book.Open();
    }
    Env.Stand.RefBook = [&](const QString& AName) -> TDataSet* {
        auto it = books.find(AName);
        return it == books.end() ? nullptr : &it->second;
    };
    QStringList asked;
    Env.Stand.FillName = [&](TField& AIDField, TDataSet* ABook, const QString& AText, const QString& AResult) {
        for (const auto& [name, book] : books)
            if (&book == ABook)
                asked << AIDField.FieldName() + QLatin1Char(':') + name + QLatin1Char(':') + AText + QLatin1Char(':') + AResult;
    };
    int bound = 0;
    for (const auto& [name, kinds] : datasets) {
        SCOPED_TRACE(name);
        TOrmelClientDataSet* opened = nullptr;
        try {
            opened = &Open(name);
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << ": " << e.what();
            continue;
        }
        TOrmelClientDataSet& ds = *opened;
        ds.DisableControls(); // the datasets' own checks stay out of it
        ds.Append();
        for (const TKind& k : kinds) {
            asked.clear();
            ASSERT_NE(ds.FindField(QString::fromLatin1(k.Field)), nullptr) << k.Field;
            Set(ds, k.Field, int32_t(7));
            QStringList expected;
            for (const TFill& f : k.Fills)
                expected << QStringLiteral("%1:%2:%3:%4")
                                .arg(ds.FieldByName(QString::fromLatin1(k.Field)).FieldName(), QString::fromLatin1(f.Book),
                                    QString::fromLatin1(f.Text), QString::fromLatin1(f.Result));
            EXPECT_EQ(asked, expected) << k.Field;
            ++bound;
        }
        ds.Cancel();
        ds.EnableControls();
    }
    EXPECT_EQ(bound, 62);
}
