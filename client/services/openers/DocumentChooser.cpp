/*
 * Runs the choosing windows for documents and register types and carries what was chosen into the
 * caller's datasets. ChooseDocument is the core: it opens the documents window, takes the answer
 * from the shared SprChoice() record, brings the link rows in line with the marks on the document
 * rows, and then writes the main document into the master row. ChooseCardDocument and
 * ChooseRowDocument only prepare its arguments, from a card or from a single row.
 * EditSprReestrTypeList does the same marks-to-links work for register types, and the stage
 * reminders are loaded and shown separately.
 */
#include "client/services/openers/DocumentChooser.h"

#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "core/OrmelError.h"

#include <memory>

namespace ormel::client::services {

namespace {

Variant Field(db::TDataSet* ADataSet, const char* AName)
{
    return FieldVal(ADataSet, QString::fromLatin1(AName));
}

// The marked documents into the link rows; False when a new link ID could not be had.
bool SyncLinks(const TChooseDocument& A, tSprCommonRecord& AChoice)
{
    db::TDataSet* docs = A.Docs;
    db::TDataSet* links = A.Links;
    TDataSetWalk docsWalk(docs);
    TDataSetWalk linksWalk(links);
    const int ownerID = FieldInt(A.Owner, QStringLiteral("ID"));
    const int masterID = FieldInt(A.Master, QStringLiteral("ID"));
    int mainDoc = 0;
    // Each document row is compared with its link. With links to documents 5 and 7, and 7 and 9
    // marked, the link of 5 is deleted, 7 is left as it is and 9 gets a new row.
    for (docs->First(); !docs->Eof(); docs->Next()) {
        const Variant docID = Field(docs, "ID");
        const bool marked = FieldStr(docs, QStringLiteral("Multi_IsChoise")) == QLatin1String("Y");
        const bool linked = links->Locate(QStringLiteral("Docs_ID"), docID);
        if (!marked) {
            if (linked)
                links->Delete();
            continue;
        }
        if (!linked) {
            // The new ID is fetched before Append, so a failure here leaves no half-filled link
            // row; the caller then returns 0 without touching the master row.
            const int id = GetGenValue(A.LinkGenerator, true);
            if (id == 0)
                return false;
            links->Append();
            links->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
            // The links are filtered by this field while ChooseDocument runs, so the new row must
            // carry the master's ID to stay visible to the later Locate and to the second pass.
            // Where the key field is another one, KEY_ID takes the owner's ID instead.
            links->FieldByName(A.LinkKeyField).SetAsInteger(masterID);
            if (A.LinkKeyField.compare(QLatin1String("KEY_ID"), Qt::CaseInsensitive) != 0
                && HasField(links, QStringLiteral("KEY_ID")))
                links->FieldByName(QStringLiteral("KEY_ID")).SetAsInteger(ownerID);
            links->FieldByName(QStringLiteral("Docs_ID")).SetValue(docID);
            links->FieldByName(QStringLiteral("NDoc")).SetValue(Field(docs, "NDoc"));
            links->FieldByName(QStringLiteral("DDoc")).SetValue(Field(docs, "DDoc"));
            if (HasField(links, QStringLiteral("SpDocType_ID")))
                links->FieldByName(QStringLiteral("SpDocType_ID")).SetValue(Field(docs, "SpDocType_ID"));
            links->Post();
        }
        // The document marked as main replaces what the window left in the choice record; without
        // such a mark mainDoc stays 0 and the choice record keeps its values.
        if (FieldStr(docs, QStringLiteral("Multi_IsOsn")) == QLatin1String("Y")) {
            mainDoc = docID.AsInteger();
            AChoice.ID = mainDoc;
            AChoice.NKar = Field(docs, "NDoc");
            AChoice.Other = Field(docs, "DDoc");
            AChoice.Other1 = Field(docs, "DocType");
        }
    }
    // A second pass, because the main document is known only after all the document rows have been
    // read. It leaves "Y" on the main document's link and "N" on the others, and writes only rows
    // whose flag changes; with mainDoc 0 a former main link loses its "Y".
    for (links->First(); !links->Eof(); links->Next()) {
        const bool isMain = mainDoc != 0 && FieldInt(links, QStringLiteral("Docs_ID")) == mainDoc;
        const bool wasMain = FieldStr(links, QStringLiteral("IsOsn")) == QLatin1String("Y");
        if (isMain != wasMain)
            WriteField(links, QStringLiteral("IsOsn"), Variant(isMain ? QStringLiteral("Y") : QStringLiteral("N")));
    }
    PostDataSetWithDetails(links);
    // With no links left the choice is emptied but the result is still true, so ChooseDocument
    // goes on to clear the master's document fields and returns 0.
    if (links->IsEmpty()) {
        AChoice.Choose = false;
        AChoice.ID = 0;
        AChoice.NKar = AChoice.Other = AChoice.Other1 = Variant::Null();
    }
    return true;
}

// The links narrowed to the master row's for as long as it lives, the filter given back afterwards.
class TMasterLinks {
public:
    explicit TMasterLinks(const TChooseDocument& A)
        : FLinks(A.Links)
    {
        // Without links, a key field or a master row with an ID there is nothing to narrow by;
        // FNarrowed stays false and the destructor then leaves the dataset alone.
        if (!FLinks || A.LinkKeyField.isEmpty() || !HasField(FLinks, A.LinkKeyField) || IsDataSetEmpty(A.Master)
            || !HasField(A.Master, QStringLiteral("ID")))
            return;
        FFilter = FLinks->Filter();
        FFiltered = FLinks->Filtered();
        const QString mine = QStringLiteral("%1=%2").arg(A.LinkKeyField).arg(FieldInt(A.Master, QStringLiteral("ID")));
        // A filter already in force is kept and joined: "A=1" with key field KEY_ID and master 15
        // gives "(A=1) and (KEY_ID=15)". Filter text that is switched off is not applied, but it
        // is still saved and given back.
        FLinks->SetFilter(FFiltered && !FFilter.isEmpty() ? QStringLiteral("(%1) and (%2)").arg(FFilter, mine) : mine);
        FLinks->SetFiltered(true);
        FNarrowed = true;
    }
    ~TMasterLinks()
    {
        if (!FNarrowed)
            return;
        FLinks->SetFilter(FFilter);
        FLinks->SetFiltered(FFiltered);
    }
    // Not copyable, since a second copy would give the filter back while the first still needs it
    // narrowed.
    TMasterLinks(const TMasterLinks&) = delete;
    TMasterLinks& operator=(const TMasterLinks&) = delete;

private:
    db::TDataSet* FLinks;
    QString FFilter;
    bool FFiltered = false, FNarrowed = false;
};

// An empty or absent field is skipped, so callers may leave out the fields their row lacks. The
// row is put into edit when needed and is not posted here.
void WriteMaster(db::TDataSet* AMaster, const QString& AField, const Variant& AValue)
{
    if (AField.isEmpty() || !HasField(AMaster, AField))
        return;
    if (AMaster->State() != db::dsEdit && AMaster->State() != db::dsInsert)
        AMaster->Edit();
    AMaster->FieldByName(AField).SetValue(AValue);
}

} // namespace

int ChooseDocument(const TChooseDocument& A)
{
    if (!A.Docs) {
        ShowWarning(
            QStringLiteral("Работа с документами не предусмотрена системным технологом. Обратитесь к системному технологу "
                           "для настройки системы."));
        return 0;
    }
    if (IsDataSetEmpty(A.Owner))
        return 0;
    tSprCommonRecord& choice = SprChoice();
    // The record is shared by the choosers, so an earlier choice must be cleared or closing the
    // window without choosing would look like a choice.
    choice.Choose = false;
    if (!A.Docs->Active())
        if (auto* c = dynamic_cast<TOrmelClientDataSet*>(A.Docs))
            CloneClientDataSet(A.EditMode, &Services().DataSets().ClientDataSet(QStringLiteral("DocCDS_")), c, true, false);
    // The document already written in the master row wins over the caller's InitID as the one to
    // stand on.
    int initID = A.InitID;
    if (!IsDataSetEmpty(A.Master) && HasField(A.Master, A.IDField) && FieldInt(A.Master, A.IDField) != 0)
        initID = FieldInt(A.Master, A.IDField);
    // Link rows of other master rows may be held beside this one's (a detail read for several rows): the window
    // marks, and the choice writes, this row's links only.
    TMasterLinks onlyMine(A);
    {
        const Variant at = A.Docs->Active() ? Field(A.Docs, "ID") : Variant();
        const QString filter = A.Docs->Filter();
        const bool filtered = A.Docs->Filtered();
        // The filter goes back before the position, because Locate has to find the remembered row
        // under the caller's own filter. This runs after a normal close and after an exception,
        // and before SyncLinks walks the documents.
        auto restore = [&] {
            if (A.Docs->Filter() != filter)
                A.Docs->SetFilter(filter);
            if (A.Docs->Filtered() != filtered)
                A.Docs->SetFiltered(filtered);
            if (!at.IsEmptyOrNull() && A.Docs->Active())
                A.Docs->Locate(QStringLiteral("ID"), at);
        };
        try {
            OpenServiceWindow(QStringLiteral("T_DocFrm"),
                {{"Reestr", A.Reestr}, {"SpDocType_ID", 0}, {"EditMode", A.EditMode}, {"Mode", 4}, {"InitID", initID},
                    {"ForChoose", A.Choose}, {"AutoSave", A.AutoSave}, {"Direction", A.Direction}, {"IDField", A.IDField},
                    {"ForKeyID", A.ForKeyID}, {"AllowSeveral", A.AllowSeveral}, {"AsCard", A.AsCard}, {"Owner", A.Owner},
                    {"Docs", A.Docs}, {"Links", A.Links}, {"Master", A.Master},
                    {"DisableActualizationObj", A.DisableActualizationObj}});
        } catch (...) {
            restore();
            throw;
        }
        restore();
    }
    // Opened only for viewing, the window yields 0 and neither the links nor the master row are
    // written.
    if (!A.Choose || !choice.Choose)
        return 0;
    try {
        if (A.Links && !IsDataSetEmpty(A.Master) && !SyncLinks(A, choice))
            return 0;
        if (!IsDataSetEmpty(A.Master)) {
            // No document is stored as Null rather than as 0; number, date and type follow from
            // the same choice record.
            WriteMaster(A.Master, A.IDField, choice.ID == 0 ? Variant::Null() : Variant(int32_t(choice.ID)));
            WriteMaster(A.Master, A.NumberField, choice.NKar);
            WriteMaster(A.Master, A.DateField, choice.Other);
            WriteMaster(A.Master, A.TypeField, choice.Other1);
        }
    } catch (const std::exception&) {
    }
    return choice.ID;
}

// AEnteringMode 0 means the card's own mode. Mode 4 is passed on as 2 while the card is
// initialising again. The arguments are taken by value, so the caller's structure stays unchanged.
int ChooseCardDocument(ICard& ACard, TChooseDocument AArgs, int AEnteringMode)
{
    const int mode = AEnteringMode != 0 ? AEnteringMode : ACard.Mode();
    AArgs.EditMode = mode == 4 && ACard.ReInitializing() ? 2 : mode;
    AArgs.Docs = ACard.Documents();
    return ChooseDocument(AArgs);
}

int ChooseRowDocument(db::TDataSet* ADataSet, int AReestr, bool AChoose)
{
    auto docs = std::make_unique<TOrmelClientDataSet>();
    if (!CloneClientDataSet(2, &Services().DataSets().ClientDataSet(QStringLiteral("DocCDS_")), docs.get(), true, false))
        return 0;
    TChooseDocument a;
    // The row is both owner and master, and no links are given, so SyncLinks is skipped and the
    // choice goes straight into the four fields named below.
    a.Owner = a.Master = ADataSet;
    a.Docs = docs.get();
    a.Reestr = AReestr;
    a.Choose = AChoose;
    a.IDField = QStringLiteral("Docs_ID");
    a.NumberField = QStringLiteral("NDoc");
    a.DateField = QStringLiteral("DDoc");
    a.TypeField = QStringLiteral("DocType");
    a.AutoSave = true;
    a.AllowSeveral = true;
    int r = 0;
    try {
        r = ChooseDocument(a);
    } catch (...) {
        // The working copy is released on this path as well as on the normal one.
        FreeCDS(docs);
        throw;
    }
    FreeCDS(docs);
    return r;
}

// True needs both a window that opened and its result 1; any other outcome counts as no choice.
bool ChooseReestrTypes(const std::vector<int>& AQueryKinds, bool ASeveral, db::TDataSet* AChosen, const QString& AFieldName)
{
    VariantArray kinds;
    for (int k : AQueryKinds)
        kinds.push_back(Variant(int32_t(k)));
    int result = 0;
    return OpenServiceWindow(QStringLiteral("TSpTypeFrm"),
               {{"QueryKinds", Variant(std::move(kinds))}, {"Several", ASeveral}, {"FieldName", AFieldName}, {"Chosen", AChosen}},
               &result)
        && result == 1;
}

void EditSprReestrTypeList(db::TDataSet* ABook, db::TDataSet* ALinks, const QString& ATableName)
{
    if (IsDataSetEmpty(ABook) || !ChooseReestrTypes({}, true, ALinks, QStringLiteral("AdmSpType_ID")))
        return;
    db::TDataSet& types = Services().DataSets().DataSet(QStringLiteral("cfgSpTypeCDS"));
    TDataSetWalk typesWalk(&types);
    TDataSetWalk linksWalk(ALinks);
    // The links are looked up by type alone, so ALinks must hold only the links of this book row.
    // With types 2 and 3 marked and 1 and 2 linked, 1 is deleted, 2 stays and 3 is added. An empty
    // mark counts as not marked.
    const int bookID = FieldInt(ABook, QStringLiteral("ID"));
    for (types.First(); !types.Eof(); types.Next()) {
        const Variant type = Field(&types, "ID");
        const Variant mark = Field(&types, "IsChoose");
        const bool marked = !mark.IsEmptyOrNull() && mark.AsBoolean();
        const bool linked = ALinks->Locate(QStringLiteral("AdmSpType_ID"), type);
        if (marked && !linked) {
            const int id = GetGenValue(QStringLiteral("sysSpTypeIDList"), true);
            if (id == 0)
                return;
            ALinks->Append();
            ALinks->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
            ALinks->FieldByName(QStringLiteral("SpTableName")).SetAsString(ATableName);
            ALinks->FieldByName(QStringLiteral("Sp_ID")).SetAsInteger(bookID);
            ALinks->FieldByName(QStringLiteral("AdmSpType_ID")).SetValue(type);
            ALinks->Post();
        } else if (!marked && linked) {
            ALinks->Delete();
        }
    }
}

void ShowZkEtapReminders(bool AAtStart)
{
    // The setting is consulted only at start; a call with AAtStart false shows the window whatever
    // it says.
    if (AAtStart && ReadConstValue(QStringLiteral("zkEnabled"), QStringLiteral("N"), true).trimmed() != QLatin1String("Y"))
        return;
    TOrmelClientDataSet& reminders = Services().DataSets().ClientDataSet(QStringLiteral("zkUserEtapReminderCDS"));
    // Closed first so that Open reads the rows again with the parameters set below, which are
    // created if the dataset lacks them.
    reminders.Close();
    auto param = [&](const char* AName, int AValue) {
        if (db::TParam* p = reminders.Params().FindParam(QString::fromLatin1(AName)))
            p->SetValue(Variant(int32_t(AValue)));
        else
            reminders.Params()
                .CreateParam(TFieldType::ftInteger, QString::fromLatin1(AName), db::ptInput)
                .SetValue(Variant(int32_t(AValue)));
    };
    param("UserID", GetCurrentUserID());
    param("zkEtapRCType_AfterBegDat", 1);
    param("zkEtapRCType_BeforeEndDat", 2);
    reminders.Open();
    try {
        // At start an empty list opens no window; otherwise the window appears even without
        // reminders.
        if (!(AAtStart && reminders.IsEmpty()))
            OpenServiceWindow(QStringLiteral("TzkUserEtapReminderFrm"), {{"Reminders", &reminders}});
    } catch (...) {
        reminders.Close();
        throw;
    }
    reminders.Close();
}

} // namespace ormel::client::services
