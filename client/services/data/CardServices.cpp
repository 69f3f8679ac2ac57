/*
 * Fills derived fields of card rows and runs card-side steps, using server calls, reference-book
 * lookups and the card interface ICard. Address and municipal texts are written with change
 * logging off and events silenced, so a refresh of derived data does not look like a user's edit.
 * Several routines move through a dataset the user may be looking at; they note the current row,
 * filter or save point first and put it back afterwards. State shared between calls lives in the
 * services context (the quiet-inclusion flag, the municipal name cache) or in function statics
 * (the new-subject record, the asking card). Some routines show errors themselves while others let
 * them pass to the caller, so check which kind you call before adding a handler.
 */
#include "client/services/data/CardServices.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DBFiles.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "core/OrmelError.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <optional>
#include <vector>

namespace ormel::client::services {

namespace {

// Up while an inclusion runs whose questions were answered already, kept with the context.
bool& InclusionQuietFlag()
{
    return Services().Value<struct InclusionQuietTag, bool>();
}

std::optional<QString> ReadMunObrOfLevel(const QString& ATable, int AID, const char* ANameField, bool AWithPrefix);

// The municipal formation's name of one level; none when the level does not apply. Read once a session for each
// town, area, settlement or district: every save of a card asks again for the same few.
std::optional<QString> MunObrOfLevel(const QString& ATable, int AID, const char* ANameField, bool AWithPrefix)
{
    // ID 0 means the row has no value for this level, so neither the cache nor the server is
    // touched.
    if (AID == 0)
        return std::nullopt;
    auto& known = Services().Value<struct MunObrOfLevelTag, QHash<QString, std::optional<QString>>>();
    // The key is table and ID only, such as "SpArea:12". ANameField and AWithPrefix are not part
    // of it, which holds because SetMunObrField passes one fixed pair per table; a call with
    // another pair for the same table would get the name cached first.
    const QString key = ATable + QLatin1Char(':') + QString::number(AID);
    if (const auto it = known.constFind(key); it != known.constEnd())
        return *it;
    std::optional<QString> name = ReadMunObrOfLevel(ATable, AID, ANameField, AWithPrefix);
    // A level that does not apply is cached as well, as an empty optional, so it is not read again
    // either. A change to the reference row shows only once this cache is gone.
    known.insert(key, name);
    return name;
}

// Gives no value unless the row exists and its IsMunObr is "Y". MunObrName wins when filled and is
// returned without a prefix; otherwise the row's own name is used. ATable becomes part of the SQL
// text, so it must be a table name fixed in the code, while the ID goes in as a parameter.
std::optional<QString> ReadMunObrOfLevel(const QString& ATable, int AID, const char* ANameField, bool AWithPrefix)
{
    auto q = ReadRows(QStringLiteral("select * from ") + ATable + QStringLiteral(" where ID = :ID"),
        {{QStringLiteral("ID"), Variant(int32_t(AID))}});
    if (q->IsEmpty() || !q->FindField(QStringLiteral("IsMunObr"))
        || q->FieldByName(QStringLiteral("IsMunObr")).AsString() != QStringLiteral("Y"))
        return std::nullopt;
    const QString mun = q->FieldByName(QStringLiteral("MunObrName")).AsString();
    if (!mun.isEmpty())
        return mun;
    QString name = q->FieldByName(QString::fromLatin1(ANameField)).AsString();
    // Only tables that have SpGorodPrefix_ID can get a prefix; prefix "г." and name "N" give "г.
    // N". A missing or empty prefix leaves the name as it is.
    if (AWithPrefix && q->FindField(QStringLiteral("SpGorodPrefix_ID"))
        && !q->FieldByName(QStringLiteral("SpGorodPrefix_ID")).IsNull()) {
        const Variant prefix = SprValue(QStringLiteral("SpGorodPrefix"),
            q->FieldByName(QStringLiteral("SpGorodPrefix_ID")).AsInteger(), QStringLiteral("Prefix"));
        if (!prefix.IsEmptyOrNull())
            name = prefix.AsString() + QLatin1Char(' ') + name;
    }
    return name;
}

} // namespace

// The database function builds the text from the stored address, with the kind and mask chosen by
// the caller.
void GetAdrStrByMaskID(int AAdrID, int AKind, const QString& AMask, QString& AText)
{
    AText = GetSQLStr(QStringLiteral("select GetFAdressMask(:ID, :Kind, :Mask) as AdrStr"),
        {{QStringLiteral("ID"), Variant(int32_t(AAdrID))}, {QStringLiteral("Kind"), Variant(int32_t(AKind))},
            {QStringLiteral("Mask"), Variant(AMask)}});
}

// Like GetAdrStrByMaskID, but with kind 0 and the mask looked up by AReestrID in three tables. An
// ID may occur in more than one of them, and the limit keeps the subquery to the single row that a
// scalar value allows.
void GetAdrStrByMask(int ARecordID, int AReestrID, QString& AText)
{
    AText = GetSQLStr(
        QStringLiteral(
            "select GetFAdressMask(:ID, 0, (select AdrMask from (select ID, AdrMask from SpReestr union all select ID, "
            "AdrMask from SpArDogType union all select ID, AdrMask from SpLArDogType) t where ID = :R limit 1)) as AdrStr"),
        {{QStringLiteral("ID"), Variant(int32_t(ARecordID))}, {QStringLiteral("R"), Variant(int32_t(AReestrID))}});
}

// SpArea_ID is preferred and GorodArea_ID is used only when the first is 0. With neither, the text
// comes back empty, since it is cleared before anything is read.
void GetAdrAreaName(db::TDataSet* ADataSet, bool AFullName, QString& AText)
{
    AText.clear();
    int area = FieldInt(ADataSet, QStringLiteral("SpArea_ID"));
    if (!area)
        area = FieldInt(ADataSet, QStringLiteral("GorodArea_ID"));
    if (!area)
        return;
    AText = SprValue(QStringLiteral("SpArea"), area, AFullName ? QStringLiteral("FullName") : QStringLiteral("Name")).AsString();
}

// Tries the levels in the order area, town, settlement, district and takes the first that applies.
// The optional matters here: a level that applies but has an empty name still ends the search,
// while "does not apply" moves on to the next.
void SetMunObrField(db::TDataSet* ADataSet)
{
    if (!HasField(ADataSet, QStringLiteral("MunObr")))
        return;
    std::optional<QString> level
        = MunObrOfLevel(QStringLiteral("SpArea"), FieldInt(ADataSet, QStringLiteral("SpArea_ID")), "Name", false);
    if (!level)
        level = MunObrOfLevel(QStringLiteral("SpGorod"), FieldInt(ADataSet, QStringLiteral("SpGorod_ID")), "Name", true);
    if (!level)
        level = MunObrOfLevel(QStringLiteral("SpNP"), FieldInt(ADataSet, QStringLiteral("SpNP_ID")), "FullName", true);
    if (!level)
        level = MunObrOfLevel(QStringLiteral("SpRai"), FieldInt(ADataSet, QStringLiteral("SpRai_ID")), "FullName", false);
    const QString name = level.value_or(QString());
    // An unchanged name returns before the row is touched, so a save does not put the row into
    // edit for nothing.
    if (FieldStr(ADataSet, QStringLiteral("MunObr")) == name)
        return;
    // Events stay off only for this one write, and both the normal and the failing path must
    // switch them on again; otherwise the dataset would stay silent for the rest of its life.
    SwitchOffEvents(ADataSet);
    TNoChangeLog noLog(ADataSet);
    try {
        WriteField(ADataSet, QStringLiteral("MunObr"), name.isEmpty() ? Variant::Null() : Variant(name));
    } catch (...) {
        SwitchOnEvents(ADataSet);
        throw;
    }
    SwitchOnEvents(ADataSet);
}

// Copies the card's main address into the card's own row. The class check comes first, so an
// unsupported card raises even when its address is unchanged; an unchanged address or a card
// without a dataset ends quietly.
void UpdateCardAdrFields(ICard& ACard)
{
    const TCardClass cls = ACard.CardClass();
    if (cls != TCardClass::AppartCard && cls != TCardClass::LandCard && cls != TCardClass::UrFizCard)
        throw EOrmelError(QStringLiteral("Ошибка обновления полей адреса карточки!\r\nКласс карточки не поддерживается."));
    const TAdrRec adr = ACard.OsnAdr();
    db::TClientDataSet* cds = ACard.CDS();
    if (!adr.IsChanged || !cds)
        return;
    // Runs on every exit, a thrown error included. The save point is handed to the card last,
    // after logging is restored, so that the card compares with the state after this copy and not
    // with the one before it.
    struct TBack {
        ICard& Card;
        db::TClientDataSet* CDS;
        bool Log;
        ~TBack()
        {
            SwitchOnEvents(CDS);
            CDS->SetLogChanges(Log);
            Card.SetCDSSavePoint(CDS->SavePoint());
        }
    } back {ACard, cds, cds->LogChanges()};
    // With logging off the copied fields do not enter the change log. The old setting was already
    // stored in the guard above, so this line must stay below it.
    cds->SetLogChanges(false);
    SwitchOffEvents(cds);
    if (cds->State() != db::dsEdit && cds->State() != db::dsInsert)
        cds->Edit();
    QString text;
    // The text is computed in the database from the record's ID, not from the fields put below, so
    // the address must be stored there before this runs.
    GetAdrStrByMask(FieldInt(cds, QStringLiteral("ID")), GetDataSetReestrID(cds), text);
    // Fields the card's dataset lacks are skipped, which lets one list serve all three card
    // classes. An empty Variant is stored as Null.
    auto put = [cds](const char* AField, const Variant& AValue) {
        if (db::TField* f = cds->FindField(QString::fromLatin1(AField)))
            f->SetValue(AValue.IsEmpty() ? Variant::Null() : AValue);
    };
    put("AdrStr", text.isEmpty() ? Variant::Null() : Variant(text));
    put("SpAdrType_ID", adr.AdrType);
    put("SpArea_ID", adr.Area);
    put("SpGorod_ID", adr.Gorod);
    put("SpNp_ID", adr.NP);
    put("SpRai_ID", adr.Rai);
    put("SpStreet_ID", adr.Street);
    put("PostIndex", adr.PostIndex);
    put("Dom", adr.Dom);
    put("Litera", adr.Litera);
    put("Korpus", adr.Korpus);
    put("Kv", adr.Kv);
    put("AdrOther", adr.AdrOther);
    client::PostDataSetWithDetails(cds);
}

// AShowMessage governs only the success message; an error is shown either way and does not reach
// the caller. The refresh follows the server call because it has to read what the server has just
// changed, and it is left out for a closed dataset.
void SyncSubObjAdr(int AObjID, db::TDataSet* ARefresh, bool AShowMessage)
{
    try {
        THourGlass hg;
        Services().AppServer().Call(QStringLiteral("SyncAdrSubObj"), int32_t(AObjID), int32_t(0));
        if (ARefresh && ARefresh->Active())
            RefreshDataSet(ARefresh, true);
        if (AShowMessage)
            ShowInfo(QStringLiteral("Синхронизация адреса выполнена!"));
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка синхронизации адреса!\r\n\r\n") + QString::fromUtf8(e.what()));
    }
}

// One record created at the first call and shared by all callers. Its values stay until they are
// overwritten or cleared with ClearNewUrFizFields, so data of an earlier subject can still be in
// it.
TUrFizFieldsRec& NewUrFizFields()
{
    static TUrFizFieldsRec rec;
    return rec;
}

namespace {
// A QPointer turns null by itself when the widget is destroyed, so SubjectAskingCard gives null
// and not a dangling pointer if the card closes while the choice is running.
QPointer<QWidget>& AskingCard()
{
    static QPointer<QWidget> card;
    return card;
}
} // namespace

QWidget* SubjectAskingCard()
{
    return AskingCard().data();
}

// Remembers the card set before and makes ACard the asking one until the destructor puts the
// former back. Nested choices work as long as the objects are destroyed in reverse order of
// creation, as locals are.
TSubjectAskingCard::TSubjectAskingCard(QWidget* ACard)
    : FBefore(AskingCard())
{
    AskingCard() = ACard;
}

TSubjectAskingCard::~TSubjectAskingCard()
{
    AskingCard() = FBefore;
}

void ClearNewUrFizFields(TUrFizFieldsRec& ARec)
{
    // Assigning a fresh record also resets Adr; the loop then sets the nine Variants to an
    // explicit Null. A Variant field added to the record needs a place in this list too.
    ARec = TUrFizFieldsRec();
    for (Variant* v : {&ARec.SurName, &ARec.FirstName, &ARec.Patronymic, &ARec.DatR, &ARec.SpPaspType_ID, &ARec.PaspSer,
             &ARec.PaspNum, &ARec.PaspDat, &ARec.PaspOrg})
        *v = Variant::Null();
}

// Finds the open card by comparing dataset pointers, so ADataSet must be the card's own main
// dataset, not a copy or a detail. True means nothing is left to save: either there were no
// changes or the card's Save succeeded. An answer other than the first button gives false and
// keeps the changes.
bool SaveCard(db::TDataSet* ADataSet)
{
    const TOpenCards& open = OpenCards();
    for (ICard* card : {open.AppartCard, open.LandCard, open.UrFizCard}) {
        if (!card || card->CDS() != ADataSet)
            continue;
        if (!card->HasUnsavedChanges())
            return true;
        const QString tail = card == open.AppartCard ? QStringLiteral(" \r\rСохранить изменения?")
                                                     : QStringLiteral(" \r\n\r\nСохранить изменения?");
        if (AskButtons(QStringLiteral("Карточка содержит несохраненные изменения!\r\nНеобходимо сохранить выполненные изменения.")
                    + tail,
                kIconAsk250, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1)
            != 1)
            return false;
        return card->Save();
    }
    throw EOrmelError(QStringLiteral(
        "Сообщение для разработчика:\r\nНе определена карточка объекта (SaveCard(CDS :TOrmelClientDataSet))!\r\n\r\n"
        "Обратитесь к администратору системы."));
}

// Runs the inclusion by pressing the card's own button. Capturing the card by reference is fine
// because the function is called before this call returns.
bool CheckObjBegDatOnActualize(db::TDataSet* AObject, ICard& ACard)
{
    return CheckObjBegDatOnActualize(AObject, [&ACard] { ACard.PressButton(QStringLiteral("CreateBtn")); });
}

// Makes sure the object has a BegDat before it is actualized. With a document date DDocIn the user
// may accept it as BegDat, and then no inclusion runs. Without that date, or after a "no",
// AInclude runs with the quiet flag up and may fill BegDat itself. That is why the result is read
// from the field again at the end and not taken from the answers.
bool CheckObjBegDatOnActualize(db::TDataSet* AObject, const std::function<void()>& AInclude)
{
    if (!FieldVal(AObject, QStringLiteral("BegDat")).IsEmptyOrNull())
        return true;
    const Variant docIn = FieldVal(AObject, QStringLiteral("DDocIn"));
    bool quiet = true;
    const QString text = QStringLiteral("Актуализация объекта без указания даты включения запрещена!");
    if (docIn.IsEmptyOrNull())
        ShowWarning(text);
    else if (AskYesNo(text + QStringLiteral("\r\rУказать дату включения равной дате документа-основания включения - ")
                     + DateText(docIn.AsDateTime()) + QLatin1Char('?'),
                 kIconAsk250, true)) {
        WriteField(AObject, QStringLiteral("BegDat"), docIn);
        quiet = false;
    }
    if (quiet) {
        bool& flag = InclusionQuietFlag();
        // InclusionQuiet reports true from here until AInclude returns or throws. Both paths lower
        // the flag, or later inclusions would skip their questions too.
        flag = true;
        try {
            AInclude();
        } catch (...) {
            flag = false;
            throw;
        }
        flag = false;
    }
    return !FieldVal(AObject, QStringLiteral("BegDat")).IsEmptyOrNull();
}

// Passes a row of checks, each ending quietly: the constant, the coefficient kind, the registry,
// the open coefficients, a value already held and the user's answer. Only then is the document
// chosen and the window opened. The question comes after the checks so that the user is not asked
// about something that cannot be added.
void AddRegisteredArea(ICard& ACard, int ADocID, const QString& ANDoc, const Variant& ADDoc)
{
    const bool object = ACard.CardClass() == TCardClass::AppartCard;
    if (!object && ACard.CardClass() != TCardClass::LandCard)
        throw EOrmelError(QStringLiteral("Ошибка добавления зарегистрированной площади!\r\n\r\nНе определена карточка объекта."));
    if (ReadConstValue(object ? QStringLiteral("AutoAddRegS") : QStringLiteral("LAutoAddRegS"), QStringLiteral("N"), true)
        != QLatin1String("Y"))
        return;
    db::TDataSet* card = ACard.CDS();
    int mode = ACard.Mode();
    const int reestr = GetDataSetReestrID(card, ACard.Reestr());
    // The window gets a reduced set of modes: 1 and 7 become 2 here, and 4 becomes 3 further down.
    if (mode == 1 || mode == 7)
        mode = 2;
    db::TDataSet& kinds = RefBookDataSet(QStringLiteral("SpKoefCDS"));
    if (!kinds.Active())
        kinds.Open();
    Variant kind;
    {
        const Variant id = kinds.Lookup(QStringLiteral("WorkName"), Variant(QStringLiteral("RegS")), QStringLiteral("ID"));
        if (id.IsEmptyOrNull())
            return;
        kind = id;
        const Variant list = kinds.Lookup(QStringLiteral("ID"), id, QStringLiteral("Calc_AdmSpTypeIDList"));
        const QString types = list.IsEmptyOrNull() ? QString() : list.AsString();
        // The list holds registry IDs between bars, and the bars are part of the search: registry
        // 2 is not found in "|12|", but 12 is. An empty list sets no limit.
        if (!types.isEmpty() && !types.contains(QLatin1Char('|') + QString::number(reestr) + QLatin1Char('|')))
            return;
    }
    db::TDataSet* koef = ACard.Detail(QStringLiteral("Koef"));
    // The coefficients may not be loaded yet. Embedding the detail forms the card allows is what
    // may open them, so the dataset is asked for again afterwards, and the routine gives up if it
    // is still closed.
    if (!koef || !koef->Active()) {
        const QStringList forms = object ? QStringList {QStringLiteral("LNazn"), QStringLiteral("Parts"), QStringLiteral("Koef"),
                                      QStringLiteral("Blago"), QStringLiteral("Nazn")}
                                         : QStringList {QStringLiteral("Koef"), QStringLiteral("LNazn")};
        for (const QString& f : forms)
            if (ACard.CanEmbedDetailForm(f))
                ACard.InitDetailForm(f);
        koef = ACard.Detail(QStringLiteral("Koef"));
        if (!koef || !koef->Active())
            return;
    }
    {
        bool held = false;
        const QString filter = koef->Filter();
        const bool filtered = koef->Filtered();
        const db::TBookmark mark = koef->IsEmpty() ? db::TBookmark() : koef->GetBookmark();
        koef->DisableControls();
        // The filter is lifted so that a coefficient hidden from the user still counts as held and
        // is not offered a second time.
        koef->SetFiltered(false);
        for (koef->First(); !koef->Eof() && !held; koef->Next())
            held = FieldVal(koef, QStringLiteral("SpKoef_ID")) == kind;
        // The filter comes back before the bookmark, so the cursor returns to a row of the list as
        // the user sees it. This happens before the return for a held value.
        koef->SetFilter(filter);
        koef->SetFiltered(filtered);
        if (mark.Assigned() && koef->BookmarkValid(mark))
            koef->GotoBookmark(mark);
        koef->EnableControls();
        if (held)
            return;
    }
    if (!AskYesNo(QStringLiteral("Добавить информацию о зарегистрированной площади?"), kIconAsk250, true))
        return;
    db::TDataSet* docs = ACard.Detail(QStringLiteral("Docs"));
    int docID = ADocID;
    QString nDoc = ANDoc;
    Variant dDoc = ADDoc;
    // A document given by the caller is kept; the search runs only for ID 0 and only over open
    // documents.
    if (docID == 0 && docs && docs->Active()) {
        // the registration document: the latest dated one, walked from the last row
        const QString filter = docs->Filter();
        const bool filtered = docs->Filtered();
        const db::TBookmark mark = docs->IsEmpty() ? db::TBookmark() : docs->GetBookmark();
        docs->DisableControls();
        try {
            docs->SetFiltered(false);
            struct TDoc {
                int ID;
                Variant NDoc, DDoc;
            };
            std::vector<TDoc> rows;
            for (docs->First(); !docs->Eof(); docs->Next()) {
                const Variant napr = FieldVal(docs, QStringLiteral("SpDocNapr_ID"));
                if (!napr.IsEmptyOrNull() && napr.AsInteger() == 5)
                    rows.push_back({FieldVal(docs, QStringLiteral("ID")).AsInteger(), FieldVal(docs, QStringLiteral("NDoc")),
                        FieldVal(docs, QStringLiteral("DDoc"))});
            }
            // The last row is taken first, dated or not; after that only a strictly later date
            // replaces it. With rows dated 5 May, 7 May and none, the undated row is taken, 7 May
            // replaces it and 5 May does not. Of two equal dates the one nearer the end stays.
            for (auto it = rows.rbegin(); it != rows.rend(); ++it)
                if (docID == 0
                    || (!it->DDoc.IsEmptyOrNull() && (dDoc.IsEmptyOrNull() || it->DDoc.AsDateTime() > dDoc.AsDateTime()))) {
                    docID = it->ID;
                    nDoc = it->NDoc.IsEmptyOrNull() ? QString() : it->NDoc.AsString();
                    dDoc = it->DDoc;
                }
        } catch (const std::exception&) {
            // a search that fails leaves the area without its document
        }
        // Placed after the catch so that filter, row and controls are restored after a failed
        // search as well.
        docs->SetFilter(filter);
        docs->SetFiltered(filtered);
        if (mark.Assigned() && docs->BookmarkValid(mark))
            docs->GotoBookmark(mark);
        docs->EnableControls();
    }
    if (mode == 4)
        mode = 3;
    auto* rows = dynamic_cast<db::TClientDataSet*>(koef);
    // Marks the state before the window opens, which is what a cancelled window is taken back to.
    // Only a client dataset has save points; for another kind nothing is undone here.
    const int savePoint = rows ? rows->SavePoint() : 0;
    int result = 0;
    OpenServiceWindowEntry(QStringLiteral("T_KFrm"), QStringLiteral("RegisteredArea"),
        {{"CDS", card}, {"Koef", koef}, {"Docs", docs}, {"Mode", mode}, {"Reestr", reestr}, {"KoefKind", kind.AsInteger()},
            {"Val", FieldVal(card, QStringLiteral("S"))}, {"DocID", docID}, {"NDoc", nDoc}, {"DDoc", dDoc}},
        &result);
    // Any result but 1 drops what the window changed in the coefficients. A row still being edited
    // is cancelled first, then the change log goes back to the mark.
    if (result != 1 && rows && rows->SavePoint() != savePoint) {
        if (rows->State() != db::dsBrowse)
            rows->Cancel();
        rows->SetSavePoint(savePoint);
    }
}

// The number and date may be missing: a null or absent NDoc becomes an empty text, an absent DDoc
// an empty Variant.
void AddRegisteredAreaOfDocument(ICard& ACard, const db::TDataSet* ADocs)
{
    if (!ADocs || ADocs->IsEmpty())
        return;
    const db::TField* date = ADocs->FindField(QStringLiteral("DDoc"));
    const db::TField* number = ADocs->FindField(QStringLiteral("NDoc"));
    AddRegisteredArea(ACard, ADocs->FieldByName(QStringLiteral("ID")).AsInteger(),
        number && !number->IsNull() ? number->AsString() : QString(), date ? date->Value() : Variant());
}

bool InclusionQuiet()
{
    // The flag lives in the services context, so without one the answer is false and the flag is
    // not touched.
    return HasServices() && InclusionQuietFlag();
}

// When the current row is an owner of type 1, ends the periods of the same subject as future
// balance holder that are in force on the new row's BegDat. Errors become a warning, so the caller
// goes on.
void CloseFutureBalanceHolders(db::TDataSet* AOwners)
{
    try {
        const int fbh = SprIDByWorkName(QStringLiteral("SpOwnerType"), QStringLiteral("FutureBalanceHolder"));
        if (fbh == 0 || FieldInt(AOwners, QStringLiteral("SpOwnerType_ID")) != 1)
            return;
        // Row, subject and date are read before the walk, because the walk moves the cursor away
        // from the new owner.
        const db::TRecordId row = AOwners->CurrentRecordId();
        const int owner = FieldInt(AOwners, QStringLiteral("SpOwner_ID"));
        const Variant beg = FieldVal(AOwners, QStringLiteral("BegDat"));
        if (beg.IsEmptyOrNull())
            return;
        const TDateTime d = beg.AsDateTime().DateOf();
        TDataSetWalk walk(AOwners);
        for (AOwners->First(); !AOwners->Eof(); AOwners->Next()) {
            if (AOwners->CurrentRecordId() == row || FieldInt(AOwners, QStringLiteral("SpOwnerType_ID")) != fbh
                || FieldInt(AOwners, QStringLiteral("SpOwner_ID")) != owner)
                continue;
            const Variant b = FieldVal(AOwners, QStringLiteral("BegDat")), e = FieldVal(AOwners, QStringLiteral("EndDat"));
            // Dates are compared as whole days. A period that begins after d or ended before it
            // does not overlap and is left alone.
            if ((!b.IsEmptyOrNull() && b.AsDateTime().DateOf() > d) || (!e.IsEmptyOrNull() && e.AsDateTime().DateOf() < d))
                continue;
            // Normally the old period ends the day before: with d = 10 March, one begun on 1 March
            // ends on 9 March. One begun on 10 March itself ends that same day, since the day
            // before would put its end ahead of its beginning.
            const TDateTime end
                = !b.IsEmptyOrNull() && b.AsDateTime().DateOf() >= d ? b.AsDateTime().DateOf() : TDateTime(d.Value() - 1);
            AOwners->Edit();
            AOwners->FieldByName(QStringLiteral("EndDat")).SetAsDateTime(end);
            AOwners->Post();
        }
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Ошибка при закрытии субъектов с типом \"Будущий балансодержатель\"!\r\r")
            + QString::fromUtf8(e.what()));
    }
}

// Applies to owner types 1 and 4 and to the future balance holder; fbh is tested against 0 so that
// an unknown kind cannot match type 0. The row is put into edit if needed and is not posted here,
// which is left to the caller.
void SetOwnerTypeDefaults(db::TDataSet* AOwners, int AOwnerTypeID, int ADefaultVidSob)
{
    const int fbh = SprIDByWorkName(QStringLiteral("SpOwnerType"), QStringLiteral("FutureBalanceHolder"));
    if (AOwnerTypeID != 1 && AOwnerTypeID != 4 && (fbh == 0 || AOwnerTypeID != fbh))
        return;
    if (AOwners->State() != db::dsEdit && AOwners->State() != db::dsInsert)
        AOwners->Edit();
    const int constVidSob = ReadConstValue(QStringLiteral("SpVidSob_ID_ForKazna_And_Bal"), QStringLiteral("0")).toInt();
    // A nonzero constant beats the caller's default; when both are 0 the field keeps its value. A
    // constant that is not a number counts as 0.
    const int vidSob = constVidSob != 0 ? constVidSob : ADefaultVidSob;
    if (vidSob != 0)
        AOwners->FieldByName(QStringLiteral("SpVidSob_ID")).SetAsInteger(vidSob);
    if (AOwnerTypeID == 4) {
        const int pbp = SprIDByWorkName(QStringLiteral("SpHozVed"), QStringLiteral("PBP"));
        AOwners->FieldByName(QStringLiteral("SpHozVed_ID")).SetValue(pbp ? Variant(int32_t(pbp)) : Variant::Null());
    }
}

// Builds the short and the full name from trimmed parts. Surname "A", first name "B" and
// patronymic "C оглы" give "A B.C.О." and "A B C оглы"; type 18 adds the entrepreneur's prefix to
// each name that is not empty.
void FillUrFizNames(
    const QString& ASurName, const QString& AFirstName, const QString& APatronymic, db::TDataSet* ASubj, int ASubjType)
{
    const QString sur = ASurName.trimmed(), first = AFirstName.trimmed(), patr = APatronymic.trimmed();
    QString initials;
    if (!first.isEmpty())
        initials += first.left(1) + QLatin1Char('.');
    if (!patr.isEmpty())
        initials += patr.left(1) + QLatin1Char('.');
    const QString upper = patr.toUpper();
    if (upper.contains(QStringLiteral("ОГЛЫ")))
        initials += QStringLiteral("О.");
    if (upper.contains(QStringLiteral("КЫЗЫ")))
        initials += QStringLiteral("К.");
    if (!initials.isEmpty())
        initials = QLatin1Char(' ') + initials;
    QString name = (sur + initials).trimmed();
    QString full = sur;
    if (!first.isEmpty())
        full += QLatin1Char(' ') + first;
    if (!patr.isEmpty())
        full += QLatin1Char(' ') + patr;
    full = full.trimmed();
    if (ASubjType == 18) {
        if (!name.isEmpty())
            name = QStringLiteral("ИП ") + name;
        if (!full.isEmpty())
            full = QStringLiteral("Индивидуальный предприниматель ") + full;
    }
    WriteField(ASubj, QStringLiteral("Name"), name);
    WriteField(ASubj, QStringLiteral("FullName"), full);
}

// Copies the codes valid today into the open subject card. It does nothing while the events of
// either dataset are off, or when the codes belong to another subject than the card's.
void SyncUrFizCodeFields(db::TDataSet* ACodes)
{
    ICard* card = OpenCards().UrFizCard;
    if (!card || !card->CDS() || !ACodes || EventsSwitchedOff(ACodes) || EventsSwitchedOff(card->CDS()))
        return;
    db::TClientDataSet* cds = card->CDS();
    if (FieldInt(ACodes, QStringLiteral("Key_ID")) != FieldInt(cds, QStringLiteral("ID")))
        return;
    const int ogrn = SprIDByWorkName(QStringLiteral("SpCode"), QStringLiteral("OGRN"));
    const int ogrnip = SprIDByWorkName(QStringLiteral("SpCode"), QStringLiteral("OGRNIP"));
    const int snils = SprIDByWorkName(QStringLiteral("SpCode"), QStringLiteral("SNILS"));
    // Both start as Null, so a code that was deleted or has expired also clears the card's field.
    Variant vOgrn = Variant::Null(), vSnils = Variant::Null();
    const TDateTime today = TDateTime::Today();
    {
        TDataSetWalk walk(ACodes, true);
        for (ACodes->First(); !ACodes->Eof(); ACodes->Next()) {
            const Variant b = FieldVal(ACodes, QStringLiteral("BegDat")), e = FieldVal(ACodes, QStringLiteral("EndDat"));
            if ((!b.IsEmptyOrNull() && b.AsDateTime().DateOf() > today)
                || (!e.IsEmptyOrNull() && e.AsDateTime().DateOf() < today))
                continue;
            const int kind = FieldInt(ACodes, QStringLiteral("SpCode_ID"));
            // OGRN and OGRNIP share one field, and the last valid row of the walk wins. The test
            // of kind keeps a row without a code kind from matching a kind whose ID was not found
            // and is 0.
            if (kind && (kind == ogrn || kind == ogrnip))
                vOgrn = FieldVal(ACodes, QStringLiteral("Val"));
            else if (kind && kind == snils)
                vSnils = FieldVal(ACodes, QStringLiteral("Val"));
        }
    }
    TNoChangeLog noLog(cds);
    if (HasField(cds, QStringLiteral("OGRN")))
        WriteField(cds, QStringLiteral("OGRN"), vOgrn);
    if (HasField(cds, QStringLiteral("SNILS")))
        WriteField(cds, QStringLiteral("SNILS"), vSnils);
}

// LocalPath is selected as null so that the row has the field SaveFileRecordToDisk looks at and
// the content comes from the database. The temporary file keeps the last extension, "a.b.pdf"
// giving ".pdf", by which the desktop picks the application. An unknown ID does nothing.
void OpenFileRecord(int AFileID)
{
    auto q = ReadRows(QStringLiteral("select ID, Name, null::varchar as LocalPath from Files where ID = :ID"),
        {{QStringLiteral("ID"), Variant(int32_t(AFileID))}});
    if (q->IsEmpty())
        return;
    const QString name
        = MakeTempFileName(QLatin1Char('.') + QFileInfo(q->FieldByName(QStringLiteral("Name")).AsString()).suffix());
    SaveFileRecordToDisk(q.get(), name, 1);
    // A stored file is data: never runnable, opened by the desktop's default application.
    QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (CheckSettings().OpenWithDefaultApp)
        CheckSettings().OpenWithDefaultApp(name);
}

void SaveFileRecordToDisk(db::TDataSet* AFiles, const QString& APath, int AFlag)
{
    const QString local = FieldStr(AFiles, QStringLiteral("LocalPath"));
    if (!local.isEmpty()) {
        // QFile::copy does not overwrite an existing file, so the target is removed first.
        QFile::remove(APath);
        if (!QFile::copy(local, APath))
            throw EOrmelError(QStringLiteral("Не удалось скопировать файл \"%1\"").arg(local));
        return;
    }
    LoadFileFromDB(FieldInt(AFiles, QStringLiteral("ID")), APath, AFlag == 1);
}

bool SaveCardIfChanged(ICard* ACard)
{
    if (!ACard || !ACard->HasUnsavedChanges())
        return true;
    if (AskButtons(QStringLiteral("Карточка содержит несохраненные изменения!\rСохранить изменения?"), 3,
            {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1)
        != 1)
        return false;
    try {
        return ACard->Save();
    } catch (const std::exception&) {
        return false;
    }
}

void ArchiveIncludedObjects(int AObjID)
{
    try {
        THourGlass hg;
        Variant res {int32_t(0)}, msg {QString()};
        // msg is filled by the server, and its text is added to the completion message when it is
        // not blank.
        Services().AppServer().Call(QStringLiteral("SendIncludedObjToArh"), int32_t(AObjID), int32_t(0), res, msg);
        QString text = QStringLiteral("Операция выполнена!");
        if (!msg.AsString().trimmed().isEmpty())
            text += QStringLiteral("\r\n\r\n") + msg.AsString();
        ShowInfo(text);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка при исключении объектов!\r\n\r\n") + QString::fromUtf8(e.what()));
    }
}

// Calls the server only for a row whose SpState_ID is 3. Unlike ArchiveIncludedObjects it catches
// nothing, so a server error reaches the caller.
void SendSubObjToArh(db::TDataSet* ADataSet)
{
    if (FieldInt(ADataSet, QStringLiteral("SpState_ID")) == 3)
        Services().AppServer().Call(QStringLiteral("SendSubObjToArh"), int32_t(FieldInt(ADataSet, QStringLiteral("ID"))));
}

} // namespace ormel::client::services
