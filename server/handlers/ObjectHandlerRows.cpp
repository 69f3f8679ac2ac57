// The object card's handlers as rows: premises, plots, buildings and other cards with their details,
// registry numbers, owners and the treasury card, classification, marks and events.
#include "server/handlers/ObjectHandlers.h"
#include "server/handlers/UpdateHandlers.h"

namespace ormel::server {

namespace {

// Shared by the ArObj check of premises and of land plots, so a change of wording reaches both.
// The text speaks of one or several contracts because the check looks for any ArObj row with the
// object's id, however many there are.
constexpr const char* kLeased
    = "Нельзя удалить объект, так как он указан в качестве объекта аренды в одном или нескольких договорах!";
// Goes with the NReestr check, whose condition asks for a filled SimpleNumber. The message
// therefore has to speak of an automatically assigned number: a registry row with a null
// SimpleNumber does not match and so does not lead to this refusal.
constexpr const char* kAutoNumber = "Нельзя удалить объект, так как у него имеется автоматически присвоенный реестровый номер!";
// Used where CitizensManyChildren refers to the object directly through its Obj_ID. It differs
// from the next text so that the user can tell whether the card itself or one of its stages holds
// the object.
constexpr const char* kQueueCard = "Нельзя удалить объект, так как он связан с карточкой очереди!";
// Used for a reference from CMCStage, a table checked separately from the card. An object can be
// named by a stage without being named by the card, so neither check can stand in for the other.
constexpr const char* kQueueStage = "Нельзя удалить объект, так как он связан с этапом предоставления карточки очереди!";

constexpr TRefCheck kAppartRefs[] = {
    {"ArObj", "Obj_ID", "Key_ID", kLeased},
    {"Appart", "Obj_ID", "ID", "Нельзя удалить объект, так как он является родительским для других объектов учета!"},
    {"NReestr", "not SimpleNumber is null and Key_ID", "NReestr", kAutoNumber},
    {"CitizensManyChildren", "Obj_ID", "ID", kQueueCard},
    {"CMCStage", "Obj_ID", "Key_ID", kQueueStage},
    {"ObjTransferGNG", "Obj_ID", "Key_ID",
        "Нельзя удалить объект, так как он связан с реестром перевода объектов (жилой <-> нежилой)!"},
    {"TransferGNG", "NGObj_ID", "ID",
        "Нельзя удалить объект, так как он связан с реестром перевода объектов (жилой <-> нежилой!)"},
    {"krNachPlat", "Obj_ID", "ID", "Нельзя удалить объект, так как по нему сформированы начисления за капитальный ремонт!)"},
    {"krFix, krFixOper", "krFix.krFixOper_ID=krFixOper.ID And IsNull(krFixOper.IsDel,'N')<>'Y' And krFix.Obj_ID", "krFix.ID",
        "Информация по данному объекту передана оператору взносов на капитальный ремонт.\r\nУдаление запрещено!\r\n\r\n"
        "Предлагаем изменить состояние объекта на \"Справочный\".\r\n"},
};

// The same kind of list for land plots. ObjLand is searched by Land_ID, the plot's side of the
// link, and not by Obj_ID as in the neighbouring entries. The Land entry points back into the
// plots' own table: a plot whose Obj_ID names this one is a share of it and keeps it from being
// deleted, much as Appart guards a parent object. Texts used by both lists are the constants
// above, while those peculiar to plots are written in place.
constexpr TRefCheck kLandRefs[] = {
    {"ArObj", "Obj_ID", "Key_ID", kLeased},
    {"ObjLand", "Land_ID", "Key_ID", "Нельзя удалить объект, так как он указан в качестве земельного участка объекта!"},
    {"Land", "Obj_ID", "ID", "Нельзя удалить объект, так как он указан в качестве объекта доли земельного участка!"},
    {"NReestr", "not SimpleNumber is null and Key_ID", "NReestr", kAutoNumber},
    {"CitizensManyChildren", "Obj_ID", "ID", kQueueCard},
    {"CMCStage", "Obj_ID", "Key_ID", kQueueStage},
    {"zkObj", "Obj_ID", "zkMain_ID", "Нельзя удалить объект, так как он является объектом проверки в карточке проверки МЗК!"},
};

// Parameters of updOwners, kept apart from the row because of their length. The adjacent literals
// are joined by the compiler into one string, so each piece but the last must end with a
// semicolon; without it two names would run together at the seam. Only @UpdateKind has a source of
// its own, :kind. BalIn_ID, OstIn_ID, BalOut_ID and OstOut_ID are also the fields that
// OwnerKaznaBeforeUpdate compares to decide on a treasury clean-up.
constexpr const char* kOwnersParams
    = "@UpdateKind=:kind;@ID;@Key_ID;@Docs_ID;@SpOwner_ID;@SpOwnerType_ID;@BegDat;@EndDat;@Prim;@SpHozVed_ID;@SpVidSob_ID;"
      "@LastAccess;@InvNum;@DocsOut_ID;@BalIn_ID;@OstIn_ID;@BalOut_ID;@OstOut_ID;@buhSpKosguIn_ID;@buhSpKosguOut_ID;"
      "@IsSpisOut;@Dolja_Up;@Dolja_Down;@ForArenda_ID;@SpFamily_ID;@SpOwnerEndReason_ID;@IsTemporary";

// Kind goes with the members filled in: hkCode rows name a Before function, hkProcWriter rows a
// procedure with its parameters and error prefix, hkDataRecord rows just table and caption. An
// hkCode row without Caption relies on its function to supply one. Cascade is a list of
// Table.Field pairs, so PartsDesc.Parts_ID means the rows of PartsDesc whose Parts_ID is the
// object. Several providers may share a table or a function, but their names differ. A row that
// uses OwnersBeforeUpdate for a treasury owner's details also needs TreasuryCleanUpAfterApply.
// Designated initializers must follow the declaration order of THandlerRow.
constexpr THandlerRow kRows[] = {
    {.Provider = "AppartProv",
        .Kind = hkObject,
        .Table = "Appart",
        .Caption = "Общие",
        .ChildKind = 0,
        .RefChecks = kAppartRefs,
        .Cascade = "Adr.Key_ID;Memorial.Key_ID;ObjDolja.Key_ID;Files.Key_ID;Docs.Key_ID;Com.Key_ID;Cost.Key_ID;Zona.Key_ID;"
                   "LNazn.Key_ID;Pict.Key_ID;Owners.Key_ID;Koef.Key_ID;Parts.Key_ID;NReestr.Key_ID;PodReestr.Key_ID;"
                   "CreateDocsInLink.Key_ID;ArhDocsOutLink.Key_ID;Checks.Key_ID;Dates.Key_ID;Changes.Key_ID;DirCouncil.Key_ID;"
                   "PartsNazn.Parts_ID;Classification.Key_ID;krObj.Obj_ID;krNachPlat.Obj_ID;PartsDesc.Parts_ID"},
    {.Provider = "LandProv",
        .Kind = hkObject,
        .Table = "Land",
        .Caption = "Общие",
        .ChildKind = 0,
        .RefChecks = kLandRefs,
        .Cascade = "Adr.Key_ID;ObjDolja.Key_ID;KatZem.Key_ID;Files.Key_ID;Docs.Key_ID;Com.Key_ID;Cost.Key_ID;Pict.Key_ID;"
                   "Owners.Key_ID;LKoef.Key_ID;Zona.Key_ID;LNazn.Key_ID;NReestr.Key_ID;PodReestr.Key_ID;CreateDocsInLink.Key_ID;"
                   "ArhDocsOutLink.Key_ID;Checks.Key_ID;Dates.Key_ID;Changes.Key_ID;Classification.Key_ID"},
    // a building's save is not audited field by field
    {.Provider = "BuildProv",
        .Kind = hkCode,
        .Table = "Build",
        .Caption = "Общие",
        .Cascade = "Adr.Key_ID;Docs.Key_ID;Cost.Key_ID;Code.Key_ID;Owners.Key_ID;Koef.Key_ID;Checks.Key_ID;Dates.Key_ID;"
                   "PartsDesc.Parts_ID",
        .Before = BuildBeforeUpdate},
    {.Provider = "CardsProv", .Kind = hkObject, .Table = "Cards", .Caption = "Общие", .ChildKind = 0},
    {.Provider = "_PartsKoefProv", .Kind = hkCode, .Table = "Koef", .Before = PartsDetailBeforeUpdate},
    {.Provider = "_PartsNaznProv", .Kind = hkCode, .Table = "PartsNazn", .Before = PartsDetailBeforeUpdate},
    {.Provider = "_PartsDescProv", .Kind = hkCode, .Table = "PartsDesc", .Before = PartsDetailBeforeUpdate},
    {.Provider = "TransferenceEstateProv_",
        .Kind = hkCode,
        .Table = "TransferenceEstate",
        .Before = TransferenceEstateBeforeUpdate},
    {.Provider = "_TransferedEstateProv", .Kind = hkCode, .Table = "TransferedEstate", .Before = TransferenceEstateBeforeUpdate},
    {.Provider = "RegRosreestrProv",
        .Kind = hkObject,
        .Table = "RegRosreestr",
        .Caption = "Заявка на регистрацию договора в Росреестре",
        .Cascade = "RegRosreestrDog.RegRosreestr_ID"},
    {.Provider = "TransferGNGProv",
        .Kind = hkCode,
        .Table = "TransferGNG",
        .Caption = "Реестр перевода объектов (жилой <-> нежилой)",
        .Before = TransferGNGBeforeUpdate},
    {.Provider = "CostProv_", .Kind = hkCode, .Table = "Cost", .Caption = "Экон.показатели", .Before = CostBeforeUpdate},
    {.Provider = "AdrProv_", .Kind = hkDataRecord, .Table = "Adr", .Caption = "Адреса"},
    {.Provider = "ComProv_", .Kind = hkDataRecord, .Table = "Com", .Caption = "Комиссии"},
    {.Provider = "CodeProv_", .Kind = hkDataRecord, .Table = "Code", .Caption = "Коды(Тех.показатели)"},
    {.Provider = "HistProv_", .Kind = hkDataRecord, .Table = "Hist", .Caption = "История"},
    {.Provider = "PictProv", .Kind = hkDataRecord, .Table = "Pict", .Caption = "Фотографии"},
    {.Provider = "ZonaProv_", .Kind = hkDataRecord, .Table = "Zona", .Caption = "Зоны градостроительной ценности"},
    {.Provider = "SpPolProv", .Kind = hkDataRecord, .Table = "Zona", .Caption = "Зоны градостроительной ценности"},
    {.Provider = "DescProv_", .Kind = hkDataRecord, .Table = "PartsDesc", .Caption = "Характеристики"},
    {.Provider = "PaspProv", .Kind = hkDataRecord, .Table = "Pasp", .Caption = "Паспорт"},
    {.Provider = "NaznProv", .Kind = hkDataRecord, .Table = "PartsNazn", .Caption = "Назначения"},
    {.Provider = "KatZemProv_", .Kind = hkDataRecord, .Table = "KatZem", .Caption = "Категории земель"},
    {.Provider = "DogAuctionInfoProv", .Kind = hkDataRecord, .Table = "KatZem", .Caption = "Категории земель"},
    {.Provider = "ObjDoljaProv_", .Kind = hkDataRecord, .Table = "ObjDolja", .Caption = "Доли объекта"},
    {.Provider = "AppartADPProv", .Kind = hkDataRecord, .Table = "AppartADP", .Caption = "Субъекты"},
    {.Provider = "CardLockProv", .Kind = hkDataRecord, .Table = "CardLock", .Caption = "Блокировки"},
    {.Provider = "CreateDocsInLinkProv", .Kind = hkDataRecord, .Table = "CreateDocsInLink", .Caption = "CreateDocsInLink"},
    // registry numbers, owners, classification and marks are written by their procedures
    {.Provider = "NReestrProv_",
        .Kind = hkProcWriter,
        .Table = "NReestr",
        .Caption = "№ в реестре",
        .Procedure = "updNReestr",
        .ProcParams = "@UpdateKind=:kind;@ID;@Key_ID;@Docs_ID;@NReestr;@DReestr;@BegDat;@EndDat;@Prim;@LastAccess;@SimpleNumber;"
                      "@SpReestrCategoryNum_ID;@UrFiz_ID",
        .ErrorPrefix = "Ошибка сохранения данных по номеру в реестре"},
    {.Provider = "OwnerKaznaProv_",
        .Kind = hkProcWriter,
        .Table = "Owners",
        .Caption = "Субъекты права",
        .Procedure = "updOwners",
        .ProcParams = kOwnersParams,
        .ErrorPrefix = "Ошибка сохранения данных по субъектам права",
        .Before = OwnerKaznaBeforeUpdate,
        .AfterApply = TreasuryCleanUpAfterApply},
    {.Provider = "OwnersProv_", .Kind = hkCode, .Table = "Owners", .Before = OwnersBeforeUpdate},
    {.Provider = "_OwnersDLProv", .Kind = hkCode, .Table = "OwnersDocsLink", .Before = OwnersBeforeUpdate},
    {.Provider = "_OwnerKznDLProv",
        .Kind = hkCode,
        .Table = "OwnersDocsLink",
        .Before = OwnersBeforeUpdate,
        .AfterApply = TreasuryCleanUpAfterApply},
    {.Provider = "_OwnerKznDOLProv",
        .Kind = hkCode,
        .Table = "OwnersDocsOutLink",
        .Before = OwnersBeforeUpdate,
        .AfterApply = TreasuryCleanUpAfterApply},
    {.Provider = "_OwnerKaznaKoefProv",
        .Kind = hkCode,
        .Table = "Koef",
        .Before = OwnersBeforeUpdate,
        .AfterApply = TreasuryCleanUpAfterApply},
    {.Provider = "_OwnerKaznaLKoefProv",
        .Kind = hkCode,
        .Table = "LKoef",
        .Before = OwnersBeforeUpdate,
        .AfterApply = TreasuryCleanUpAfterApply},
    {.Provider = "_OwnerKaznaLNaznProv",
        .Kind = hkCode,
        .Table = "LNazn",
        .Before = OwnersBeforeUpdate,
        .AfterApply = TreasuryCleanUpAfterApply},
    {.Provider = "_OwnerKaznaArSumProv",
        .Kind = hkCode,
        .Table = "ArSum",
        .Before = OwnersBeforeUpdate,
        .AfterApply = TreasuryCleanUpAfterApply},
    {.Provider = "_OwnerKaznaLArSumProv",
        .Kind = hkCode,
        .Table = "LArSum",
        .Before = OwnersBeforeUpdate,
        .AfterApply = TreasuryCleanUpAfterApply},
    {.Provider = "_OwnerKznServitProv",
        .Kind = hkCode,
        .Table = "Servitude",
        .Before = OwnersBeforeUpdate,
        .AfterApply = TreasuryCleanUpAfterApply},
    {.Provider = "ClassificationProv_",
        .Kind = hkProcWriter,
        .Table = "Classification",
        .Caption = "Классификация",
        .Procedure = "updClassification",
        .ProcParams = "@UpdateKind=:kind;@ID;@Key_ID;@SpClassificationCategory_ID;@SpClassification_ID;@Docs_ID;@DocsOut_ID;"
                      "@BegDat;@EndDat;@Prim;@LastAccess",
        .ErrorPrefix = "Ошибка сохранения данных по Элементам классификации",
        .Before = LinkedRowNotSaved},
    {.Provider = "ChecksProv_",
        .Kind = hkProcWriter,
        .Table = "Checks",
        .Caption = "Признаки",
        .Procedure = "updChecks",
        .ProcParams = "@UpdateKind=:kind;@ID;@Key_ID;@SpCheckName_ID;@ChangeUser_ID=:user;@Prim",
        .ErrorPrefix = "Ошибка сохранения признаков"},
    {.Provider = "PodReestrProv_", .Kind = hkDataRecord, .Table = "PodReestr", .Caption = "Подреестр"},
    {.Provider = "KaznaProv_", .Kind = hkDataRecord, .Table = "Kazna", .Caption = "Казна"},
    {.Provider = "DatesProv_", .Kind = hkDataRecord, .Table = "Dates", .Caption = "События"},
    {.Provider = "ClassificationDLProv",
        .Kind = hkDataRecord,
        .Table = "ClassificationDocsLink",
        .Caption = "Документ-основание"},
    {.Provider = "ClassificationDOLProv",
        .Kind = hkDataRecord,
        .Table = "ClassificationDocsOutLink",
        .Caption = "Документ исключения"},
};

} // namespace

// Gives access to the rows, which are otherwise hidden in the unnamed namespace. The span takes
// its length from the array, so an added row needs no count to be updated. It does not own the
// rows; they and the texts they point to have static storage, so the caller may keep the span for
// the whole run of the program.
std::span<const THandlerRow> ObjectHandlerRows()
{
    return kRows;
}

} // namespace ormel::server
