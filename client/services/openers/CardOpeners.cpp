/*
 * Opens the client's list, journal and card windows, looks objects up by their code on the server,
 * and carries a contract's summary from one row to another. A list opener takes or clones a
 * dataset, passes it to the window by name together with the filter arguments, frees it when the
 * window returns, and answers with a choice flag. That flag and the chosen values live in the
 * shared SprChoice record, or in PPJournalChoose for the payment journals, so a caller must read
 * them before the next opener or look-up overwrites them. Look-ups by code send one positional
 * argument array described by a TLookup and fill the same kind of record. Cards are picked by the
 * SpQueryName_ID of the object's register, and a contract's summary travels in a tSprCommonRecord
 * whose Other fields hold its dates.
 */
#include "client/services/openers/CardOpeners.h"

#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "core/OrmelError.h"

namespace ormel::client::services {

namespace {

// Windows receive the register item as its bare ID, not as a pointer, so a caller may pass a local
// item, as ShowBuildSpis does. A null item becomes 0.
Variant ItemArg(const TReestrMenuItem* AItem)
{
    return Variant(int32_t(AItem ? AItem->ID : 0));
}

// The dataset of a list window, freed when the opener ends.
struct TListData {
    // Owned here, while the window gets the raw pointer through MainCDS. This object therefore has
    // to outlive the window call.
    std::unique_ptr<db::TDataSet> DataSet;
    // Runs on a normal return and on an exception alike. The return value of an opener is computed
    // before this destructor, so the chosen values are read while the dataset still exists.
    ~TListData()
    {
        if (DataSet)
            FreeCDS(DataSet);
    }
};

// A working copy of the data module's dataset.
std::unique_ptr<db::TDataSet> WorkingCopyOf(const QString& AName)
{
    auto copy = std::make_unique<TOrmelClientDataSet>();
    if (!CloneClientDataSet(0, &Services().DataSets().ClientDataSet(AName), copy.get(), true, false))
        throw EAbort();
    return copy;
}

// Clears the choice, opens the window on the dataset and answers the choice.
bool OpenList(const QString& AClass, std::unique_ptr<db::TDataSet> ADataSet, TWindowArgs AArgs)
{
    TListData data {std::move(ADataSet)};
    // Cleared before the window opens: a window closed without a choice would otherwise answer
    // with the flag of an earlier one.
    SprChoice().Choose = false;
    AArgs.emplace_back("MainCDS", data.DataSet.get());
    OpenServiceWindow(AClass, AArgs);
    return SprChoice().Choose;
}

// True means the text is not an integer. Surrounding blanks are accepted, so " 42 " gives 42; on
// failure AID becomes 0, the value toInt returns for text it can't convert.
bool NotANumber(const QString& ACode, int& AID)
{
    bool ok = false;
    AID = ACode.trimmed().toInt(&ok);
    return !ok;
}

// The address parts the look-up methods answer last, in their order.
Variant TAdrRec::*const kAdrParts[] = {&TAdrRec::AdrType, &TAdrRec::Area, &TAdrRec::Gorod, &TAdrRec::NP, &TAdrRec::PostIndex,
    &TAdrRec::Rai, &TAdrRec::Street, &TAdrRec::Dom, &TAdrRec::Litera, &TAdrRec::Korpus, &TAdrRec::Kv, &TAdrRec::AdrOther};

// The land leases' summary gives the address parts in an order of its own.
const std::vector<Variant TAdrRec::*> kLArAdrParts {&TAdrRec::AdrType, &TAdrRec::Gorod, &TAdrRec::PostIndex, &TAdrRec::Rai,
    &TAdrRec::Street, &TAdrRec::Dom, &TAdrRec::Litera, &TAdrRec::Korpus, &TAdrRec::Kv, &TAdrRec::AdrOther, &TAdrRec::Area,
    &TAdrRec::NP};

// The argument layout of one server look-up: the code at index 0, then the Before outputs, the
// address parts and the After outputs. The order of the members in these lists is the order of the
// method's parameters, so moving or inserting one shifts each value after it into the wrong
// member.
struct TLookup {
    const char* Method;
    std::vector<Variant tSprCommonRecord::*> Before; // the outputs before the address
    std::vector<Variant tSprCommonRecord::*> After; // and after it
    const std::vector<Variant TAdrRec::*>* Address = nullptr; // none: the common order
};

// Asks the method for the code and fills the record (the choice record unless given); 0 found, 1
// not found, -1 an error.
int RunLookup(const TLookup& ALookup, int AID, tSprCommonRecord* ARecord = nullptr)
{
    tSprCommonRecord& r = ARecord ? *ARecord : SprChoice();
    ClearSprCommonRecord(r);
    const std::vector<Variant TAdrRec::*> common(std::begin(kAdrParts), std::end(kAdrParts));
    // The pointer separates two cases: null means the common twelve parts, while a pointer to an
    // empty list means the method has no address outputs at all.
    const std::vector<Variant TAdrRec::*>& address = ALookup.Address ? *ALookup.Address : common;
    VariantArray args {Variant(int32_t(AID))};
    // One Null slot is reserved for each output, because the call returns its outputs in this same
    // array. GetLandInfo, for example, has 5 outputs before the address, 12 address parts and 2
    // after it, which with the code makes 20 elements.
    for (size_t i = 0; i < ALookup.Before.size() + address.size() + ALookup.After.size(); ++i)
        args.push_back(Variant::Null());
    int result = -1;
    try {
        result = Services().AppServer().Invoke(rpc::TRequestKind::Call, QString::fromLatin1(ALookup.Method), args).AsInteger();
    } catch (const std::exception&) {
        // An exception from the call is folded into the -1 of a server-side error, so callers
        // handle one error path. The outputs are not copied.
        return -1;
    }
    // Index 0 is the code that was sent, so reading starts at 1 and runs on through the three
    // lists. For GetLandInfo the first list takes 1 to 5, the address 6 to 17 and the last list 18
    // and 19. The copying does not depend on the result code, so a not found answer also
    // overwrites the record.
    size_t at = 1;
    for (auto m : ALookup.Before)
        r.*m = args[at++];
    for (auto m : address)
        r.AdrRec.*m = args[at++];
    for (auto m : ALookup.After)
        r.*m = args[at++];
    return result;
}

// Turns the result code into the success flag. The two switches are separate because some callers
// want a missing object passed over quietly but still need to report a failed search; a code other
// than 0, 1 or -1 gives False without a message.
bool ReportLookup(int AResult, const QString& ACode, bool AShowNotFound, bool AShowError)
{
    if (AResult == 1 && AShowNotFound)
        ShowWarning(QStringLiteral("Объект с кодом ") + ACode + QStringLiteral(" в Базе не найден!"));
    else if (AResult == -1 && AShowError)
        ShowWarning(QStringLiteral("Ошибка поиска объекта с кодом ") + ACode + QStringLiteral("!"));
    return AResult == 0;
}

// True tells the caller to stop, the warning having been shown already. On False, AID holds the
// parsed code.
bool InvalidCode(const QString& ACode, int& AID)
{
    if (!NotANumber(ACode, AID))
        return false;
    ShowWarning(QStringLiteral("КОД не является допустимым кодом объекта!"));
    return true;
}

using R = tSprCommonRecord;

} // namespace

// Besides the usual list arguments this opener takes query parameters, which have to be in the
// dataset before OpenList takes it over and opens the window.
bool ShowAppartSpis(const TReestrMenuItem* AItem, int AInitID, bool AChoose, const QString& AWhereSQL, const QString& AFilterStr,
    const TSQLParams& AParams)
{
    std::unique_ptr<db::TDataSet> list = GetNewReestrDataSet(2);
    if (auto* c = dynamic_cast<db::TClientDataSet*>(list.get()))
        for (const auto& [name, value] : AParams) {
            // A parameter the query already declares gets the new value in place; an unknown name
            // is added first. This avoids a second parameter of the same name.
            db::TParam* p = c->Params().FindParam(name);
            (p ? *p : c->Params().Add(name)).SetValue(value);
        }
    return OpenList(QStringLiteral("TAppartSpisFrm"), std::move(list),
        {{"RM", ItemArg(AItem)}, {"InitID", AInitID}, {"ForChoose", AChoose}, {"SubForm", false}, {"WhereSQL", AWhereSQL},
            {"NewFilterStr", AFilterStr}});
}

bool ShowLandSpis(const TReestrMenuItem* AItem, int AInitID, bool AChoose, const QString& AWhereSQL, const QString& AFilterStr)
{
    return OpenList(QStringLiteral("TLandSpisFrm"), GetNewReestrDataSet(3),
        {{"RM", ItemArg(AItem)}, {"InitID", AInitID}, {"ForChoose", AChoose}, {"SubForm", false}, {"WhereSQL", AWhereSQL},
            {"NewFilterStr", AFilterStr}});
}

bool ShowUrFizSpis(const TReestrMenuItem* AItem, int AInitID, bool AChoose, const QString& AWhereSQL, const QString& AFilterStr,
    int AFilterKind, bool AIsNewFilter, const QString& ACaption)
{
    return OpenList(QStringLiteral("TUrFizSpisFrm"), GetNewReestrDataSet(4),
        {{"RM", ItemArg(AItem)}, {"InitID", AInitID}, {"ForChoose", AChoose}, {"WhereSQL", AWhereSQL},
            {"NewFilterStr", AFilterStr}, {"FilterKind", AFilterKind}, {"IsNewFilter", AIsNewFilter}, {"SubForm", false},
            {"Caption", ACaption}});
}

// Needs the tree item named sUrFiz, since the list window is opened for a register item; without
// it a warning is shown and nothing opens. ACurrent is passed on as the list's InitID. On True the
// chosen subject is in SprChoice.
bool ChooseSubjectFromList(int ACurrent)
{
    const TReestrMenuItem* subjects = GetReestrItemByWorkName(QStringLiteral("sUrFiz"));
    if (!subjects) {
        ShowWarning(QStringLiteral("Не найден пункт дерева реестров \"sUrFiz\"!"));
        return false;
    }
    SprChoice().Choose = false;
    return ShowUrFizSpis(subjects, ACurrent, true, QString(), QString()) && SprChoice().Choose;
}

// Keeps the ID and the name in step: both are written or both are cleared. The row is left in edit
// state, and posting it is up to the caller.
void WriteSubjectLink(db::TField& AID, db::TField& AName, int ASubject, const Variant& ASubjectName)
{
    db::TDataSet* record = AID.DataSet();
    // Edit is called only when the row is not being edited or inserted yet, so a new row stays in
    // insert state.
    if (record && record->State() != db::dsEdit && record->State() != db::dsInsert)
        record->Edit();
    // Zero stands for no subject and is stored as an empty field, not as the number 0; the name
    // passed with it is ignored.
    if (ASubject == 0) {
        AID.Clear();
        AName.Clear();
        return;
    }
    AID.SetAsInteger(ASubject);
    AName.SetValue(ASubjectName);
}

bool ShowArSpis(const TReestrMenuItem* AItem, int AInitID, bool AChoose, const QString& AWhereSQL, const QString& AFilterStr)
{
    return ShowArSpisFor(nullptr, AItem, 0, AInitID, AChoose, AWhereSQL, AFilterStr);
}

// The register kind picks the dataset to clone: 6 takes NalogCDS, 7 takes ZalogCDS, and other
// kinds, a null item included, take ArendaCDS. AOutDataSet goes to the window as it is and stays
// the caller's; only the clone is freed here.
bool ShowArSpisFor(db::TDataSet* AOutDataSet, const TReestrMenuItem* AItem, int AMainID, int AInitID, bool AChoose,
    const QString& AWhereSQL, const QString& AFilterStr, const QString& ACaption)
{
    const int kind = AItem ? AItem->SpQueryName_ID : 0;
    const QString source = kind == 6 ? QStringLiteral("NalogCDS")
        : kind == 7                  ? QStringLiteral("ZalogCDS")
                                     : QStringLiteral("ArendaCDS");
    TListData data {WorkingCopyOf(source)};
    OpenServiceWindow(QStringLiteral("TArSpisFrm"),
        {{"RM", ItemArg(AItem)}, {"SubForm", false}, {"MainID", AMainID}, {"InitID", AInitID}, {"ForChoose", AChoose},
            {"MultyChoose", false}, {"WhereSQL", AWhereSQL}, {"NewFilterStr", AFilterStr}, {"Caption", ACaption},
            {"OutCDS", AOutDataSet}, {"MainCDS", data.DataSet.get()}});
    return SprChoice().Choose;
}

// Builds the arguments the land and the other contract cards have in common, then adds those that
// differ: AddNextM and AddPred go to the land card alone, BuildCDS to the other one. ADataSet
// serves as both MainCDS and ReestrCDS, so the card and its register view work on the same row.
// The caller can change the returned list before opening the card.
TWindowArgs ContractCardArgs(bool ALand, db::TDataSet* ADataSet, int AReestr, int AItem, int AMode, bool ACanEdit)
{
    TWindowArgs args {{"MainCDS", ADataSet}, {"ReestrCDS", ADataSet}, {"AReestr", AReestr}, {"AReestrMenuItem", AItem},
        {"AMode", AMode}, {"ShowButtons", true}, {"CanEditCard", ACanEdit}, {"NewMainID", 0}, {"NewParentID", 0},
        {"IsDopSogl", 0}, {"ReInit", false}};
    if (ALand)
        args.insert(args.end(), {{"AddInGroup", false}, {"AddNext", false}, {"AddNextM", false}, {"AddPred", false}});
    else
        args.insert(args.end(), {{"AddNext", false}, {"BuildCDS", nullptr}, {"AddInGroup", false}});
    return args;
}

bool ShowLArSpis(const TReestrMenuItem* AItem, int AInitID, bool AChoose, const QString& AWhereSQL, const QString& AFilterStr)
{
    return ShowLArSpisFor(nullptr, AItem, 0, AInitID, AChoose, AWhereSQL, AFilterStr);
}

// The land counterpart of ShowArSpisFor, with its own kinds: 9 clones LNalogCDS, 30 clones
// LZalogCDS, and the rest, a null item included, clone LArendaCDS.
bool ShowLArSpisFor(db::TDataSet* AOutDataSet, const TReestrMenuItem* AItem, int AMainID, int AInitID, bool AChoose,
    const QString& AWhereSQL, const QString& AFilterStr, const QString& ACaption)
{
    const int kind = AItem ? AItem->SpQueryName_ID : 0;
    const QString source = kind == 9 ? QStringLiteral("LNalogCDS")
        : kind == 30                 ? QStringLiteral("LZalogCDS")
                                     : QStringLiteral("LArendaCDS");
    TListData data {WorkingCopyOf(source)};
    OpenServiceWindow(QStringLiteral("TLArSpisFrm"),
        {{"RM", ItemArg(AItem)}, {"SubForm", false}, {"MainID", AMainID}, {"InitID", AInitID}, {"ForChoose", AChoose},
            {"MultyChoose", false}, {"WhereSQL", AWhereSQL}, {"NewFilterStr", AFilterStr}, {"Caption", ACaption},
            {"OutCDS", AOutDataSet}, {"MainCDS", data.DataSet.get()}});
    return SprChoice().Choose;
}

bool ShowCMCSpis(const TReestrMenuItem* AItem, const QString& AWhereSQL, const QString& AFilterStr)
{
    return OpenList(QStringLiteral("TCMCSpisFrm"), WorkingCopyOf(QStringLiteral("CitizensManyChildrenCDS")),
        {{"RM", ItemArg(AItem)}, {"WhereSQL", AWhereSQL}, {"NewFilterStr", AFilterStr}});
}

bool ShowZkMainSpis(const TReestrMenuItem* AItem, const QString& AWhereSQL, const QString& AFilterStr)
{
    return OpenList(QStringLiteral("TzkMainSpisFrm"), WorkingCopyOf(QStringLiteral("zkMainCDS")),
        {{"RM", ItemArg(AItem)}, {"WhereSQL", AWhereSQL}, {"NewFilterStr", AFilterStr}});
}

namespace {

bool ShowIskSpis(const TReestrMenuItem* AItem, const QString& AWhereSQL, const QString& AFilterStr)
{
    return OpenList(QStringLiteral("TIskSpisFrm"), WorkingCopyOf(QStringLiteral("IskCDS")),
        {{"RM", ItemArg(AItem)}, {"WhereSQL", AWhereSQL}, {"NewFilterStr", AFilterStr}});
}

} // namespace

// AChosen is written only after a confirmed choice, so on False it keeps what the caller had in
// it. The claim's number and begin date arrive in Other and Other1 of the choice record.
bool ChooseClaim(db::TDataSet* AOwner, TChosenClaim& AChosen)
{
    TListData data {WorkingCopyOf(QStringLiteral("IskCDS"))};
    const QString cls = QStringLiteral("TIskSpisFrm"), entry = QStringLiteral("Choose");
    SprChoice().Choose = false;
    // The window is created, initialised and shown in separate steps because its modal result is
    // needed here. It is declared after the dataset holder, so it is destroyed first and does not
    // outlive the dataset it was given.
    std::unique_ptr<IServiceWindow> w = CreateServiceWindow(cls, entry);
    // The tests run in this order and stop at the first failure: a window that could not be
    // initialised is not shown, and the choice is looked at only after the modal result 1. An ID
    // of 0 counts as no choice.
    if (!InitServiceWindow(*w, cls, entry, {{"Owner", AOwner}, {"MainCDS", data.DataSet.get()}}) || w->ShowModal() != 1
        || !SprChoice().Choose || SprChoice().ID == 0)
        return false;
    AChosen.ID = SprChoice().ID;
    AChosen.DeloNum = SprChoice().Other;
    AChosen.BegDat = SprChoice().Other1;
    return true;
}

// Routes a register item to its list window for browsing, so nothing is preselected and the choice
// mode is off. A null item gives kind 0 and ends in the error of the default branch, which is why
// the journal branch can use AItem without a test.
void ShowReestr(const TReestrMenuItem* AItem, const QString& AWhereSQL, const QString& AFilterStr)
{
    const int kind = AItem ? AItem->SpQueryName_ID : 0;
    switch (kind) {
    case 2: ShowAppartSpis(AItem, 0, false, AWhereSQL, AFilterStr); break;
    case 3: ShowLandSpis(AItem, 0, false, AWhereSQL, AFilterStr); break;
    case 4: ShowUrFizSpis(AItem, 0, false, AWhereSQL, AFilterStr, 1); break;
    case 5: ShowArSpis(AItem, 0, false, AWhereSQL, AFilterStr); break;
    case 8: ShowLArSpis(AItem, 0, false, AWhereSQL, AFilterStr); break;
    case 10:
        // The journal is opened for a single register ID, so an item that joins two or more
        // registers is refused; with fewer than two the first ID is used.
        if (AItem->ReestrIDList.size() < 2)
            ShowppJournal(GetFirstReestrID(AItem), 0, false, QString(), QString(), false);
        else
            ShowError(QStringLiteral("Реестр журнала поступлений не может быть составным!"));
        break;
    case 12: ShowCMCSpis(AItem, AWhereSQL, AFilterStr); break;
    case 11: ShowIskSpis(AItem, AWhereSQL, AFilterStr); break;
    case 13: ShowZkMainSpis(AItem, AWhereSQL, AFilterStr); break;
    default:
        ShowError(
            QStringLiteral("Для данного реестра опция не реализована!\r\n\r\nShowReestr(RM.SpQueryName_ID = %1)").arg(kind));
    }
}

// The register item is filled in a local and reaches the window as an ID through ItemArg, so it
// need not outlive this call.
bool ShowBuildSpis(int AReestrID, int AInitID, bool AChoose)
{
    TReestrMenuItem item;
    GetReestrItemByReestrID(AReestrID, QString(), item);
    TListData data {WorkingCopyOf(QStringLiteral("BuildCDS"))};
    OpenServiceWindow(QStringLiteral("TBuildSpisFrm"),
        {{"RM", ItemArg(&item)}, {"InitID", AInitID}, {"ForChoose", AChoose}, {"MainCDS", data.DataSet.get()}});
    return SprChoice().Choose;
}

bool ShowUArendaSpis(const TReestrMenuItem* AItem, int AInitID, bool AChoose, const QString& AWhereSQL, const QString& AFilterStr)
{
    return ShowUArendaSpisFor(nullptr, AItem, 0, AInitID, AChoose, AWhereSQL, AFilterStr);
}

// Here the choice goes by SpTableName_ID, not by the SpQueryName_ID used inside the two lists: 4
// opens the ArSpis list and 5 the LArSpis list. Anything else raises an EOrmelError naming the
// number, and a null item is reported as 0.
bool ShowUArendaSpisFor(db::TDataSet* AOutDataSet, const TReestrMenuItem* AItem, int AMainID, int AInitID, bool AChoose,
    const QString& AWhereSQL, const QString& AFilterStr, const QString& ACaption)
{
    const int table = AItem ? AItem->SpTableName_ID : 0;
    if (table == 4)
        return ShowArSpisFor(AOutDataSet, AItem, AMainID, AInitID, AChoose, AWhereSQL, AFilterStr, ACaption);
    if (table == 5)
        return ShowLArSpisFor(AOutDataSet, AItem, AMainID, AInitID, AChoose, AWhereSQL, AFilterStr, ACaption);
    throw EOrmelError(
        QStringLiteral("Реестр не является реестром договоров!\r\n\r\nfunction UArenda... RM.SpTableName_ID = %1.").arg(table));
}

namespace {

// For callers that need just the yes or no: the filter and mark texts the rights check also gives
// are dropped.
bool MayViewJournal(int AReestrID)
{
    QString filter, mark;
    return GetReestrViewRights(AReestrID, true, filter, mark);
}

} // namespace

// The rights are checked before the choice flag is cleared and the dataset is made, so a refused
// call opens nothing. Register 240 is checked by its view right alone, the others by
// CheckUNPReestrRight. The answer comes from PPJournalChoose, not from SprChoice.
bool ShowppJournal(
    int AUNPReestrID, int AInitID, bool AChoose, const QString& AWhereSQL, const QString& AFilterStr, bool AAutoImport)
{
    if (AUNPReestrID == 240 ? !MayViewJournal(240)
                            : !CheckUNPReestrRight(nullptr, AUNPReestrID, -1, true, QStringLiteral("ppJournal"), 1))
        return false;
    PPJournalChoose() = false;
    TListData data {GetNewReestrDataSet(10)};
    OpenServiceWindow(QStringLiteral("TUppJournalFrm"),
        {{"UNPReestr", AUNPReestrID}, {"InitID", AInitID}, {"ForChoose", AChoose}, {"WhereSQL", AWhereSQL},
            {"NewFilterStr", AFilterStr}, {"AutoImport", AAutoImport}, {"MainCDS", data.DataSet.get()}});
    return PPJournalChoose();
}

// Follows the same steps as ShowppJournal, with 100 as the register checked by its view right, and
// reports through the same PPJournalChoose flag. Opening either journal therefore resets the
// other's last answer.
bool ShowkrppJournal(int AKrReestrID, int AInitID, bool AChoose, const QString& AWhereSQL, const QString& AFilterStr)
{
    if (AKrReestrID == 100 ? !MayViewJournal(100)
                           : !CheckKrReestrRight(nullptr, AKrReestrID, -1, true, QStringLiteral("krppJournal"), 1))
        return false;
    PPJournalChoose() = false;
    TListData data {WorkingCopyOf(QStringLiteral("krppJournalCDS"))};
    OpenServiceWindow(QStringLiteral("TkrppJournalFrm"),
        {{"KrReestr", AKrReestrID}, {"InitID", AInitID}, {"ForChoose", AChoose}, {"WhereSQL", AWhereSQL},
            {"NewFilterStr", AFilterStr}, {"MainCDS", data.DataSet.get()}});
    return PPJournalChoose();
}

// Looks for the first tree entry that is not a group, has kind 1001 and whose first register is
// AReestrID, then hands it to the main window's tree. Without the tree callbacks, or without a
// matching entry, nothing happens and no message is shown.
void ShowReestrForMapObjects(int AReestrID, const QString& AObjIDs, const TReestrMenuItem* AMapRM, int AMapSpTypeID)
{
    const TMainReestrTree& tree = Services().MainReestrTree;
    if (!tree.Items || !tree.OpenForMap)
        return;
    const std::vector<const TReestrMenuItem*> items = tree.Items();
    for (size_t i = 0; i < items.size(); ++i) {
        const TReestrMenuItem* item = items[i];
        if (item && item->SpQueryName_ID == 1001 && !item->IsGroup && GetFirstReestrID(item) == AReestrID) {
            // The entry is named by its position in the list that Items returned, so null entries
            // are skipped in the loop but still count towards the index.
            tree.OpenForMap(int(i), AObjIDs, AMapRM, AMapSpTypeID);
            return;
        }
    }
}

void ShowUINJournal(int AKeyID, int AArendaID)
{
    if (!MayViewJournal(248))
        return;
    TListData data {WorkingCopyOf(QStringLiteral("UINCDS"))};
    OpenServiceWindow(
        QStringLiteral("TUINJournalFrm"), {{"Key_ID", AKeyID}, {"Arenda_ID", AArendaID}, {"MainCDS", data.DataSet.get()}});
}

// True requires both that the window could be opened and that it closed with result 1; any other
// close counts as a cancel.
bool ShowUINSettingsFrm()
{
    int result = 0;
    return OpenServiceWindow(QStringLiteral("TUINSettingsFrm"), {}, &result) && result == 1;
}

void ShowBuhPlanFrm()
{
    OpenServiceWindow(QStringLiteral("TBuhPlanFrm"), {});
}

// The window works directly on the caller's dataset: no copy is made and nothing is freed here.
bool ShowUINUIPFrm(db::TDataSet* ADataSet, bool AWithPlat)
{
    int result = 0;
    return OpenServiceWindow(QStringLiteral("TUINUIPFrm"), {{"WithPayments", AWithPlat}, {"MainCDS", ADataSet}}, &result)
        && result == 1;
}

// The record is cleared before the rights check, so a refused or cancelled call leaves it empty,
// with no trace of an earlier choice. After result 1 it is filled from the row on which the
// journal's dataset stands.
bool ShowUIPJournal(const QString& AWhereSQL, const QString& AFilterStr, bool AChoose, tSprCommonRecord& ARecord)
{
    ClearSprCommonRecord(ARecord);
    if (!MayViewJournal(242))
        return false;
    TListData data {GetNewReestrDataSet(21)};
    int result = 0;
    if (!OpenServiceWindow(QStringLiteral("TUIPJournalFrm"),
            {{"WhereSQL", AWhereSQL}, {"NewFilterStr", AFilterStr}, {"ForChoose", AChoose}, {"MainCDS", data.DataSet.get()}},
            &result)
        || result != 1)
        return false;
    db::TDataSet* ds = data.DataSet.get();
    ARecord.Choose = true;
    ARecord.ID = FieldInt(ds, QStringLiteral("ID"));
    ARecord.Other = Variant(FieldStr(ds, QStringLiteral("UIP")));
    const Variant amount = FieldVal(ds, QStringLiteral("Amount"));
    const Variant oamount = FieldVal(ds, QStringLiteral("OAmount"));
    // An empty amount stays Null, so the caller can tell a missing sum from a sum of zero.
    ARecord.Other1 = amount.IsEmptyOrNull() ? Variant::Null() : Variant(amount.AsFloat());
    ARecord.Other2 = oamount.IsEmptyOrNull() ? Variant::Null() : Variant(oamount.AsFloat());
    return true;
}

// Finds the object's register, takes the card that belongs to the register's kind and opens it on
// the object's row. A zero ID is accepted in mode 7 only. A kind absent from the card table opens
// nothing and gives no message.
void ShowObjectCard(int AID, int AReestrID, int AMode, int AExtraID, const TCardParams& AParams)
{
    if (AID == 0 && AMode != 7)
        return;
    int reestr = AReestrID;
    // An unknown register is asked of the server by the object's ID. A failed call leaves 0 and so
    // ends in the same warning as an object whose register the server answers with 0.
    if (reestr < 1) {
        reestr = 0;
        try {
            reestr = Services().AppServer().Call(QStringLiteral("GetReestrByObjectID"), int32_t(AID)).AsInteger();
        } catch (const std::exception&) {
        }
    }
    if (reestr == 0) {
        ShowWarning(QStringLiteral("Не удалось определить реестр текущего объекта"));
        return;
    }
    THourGlass wait;
    TReestrMenuItem item;
    GetReestrItemByReestrID(reestr, QString(), item);
    // In mode 7 the caller's AExtraID replaces the ID of the register item. This must precede the
    // window calls and the loading of the row, which all read item.ID or the item itself.
    if (AMode == 7)
        item.ID = AExtraID;
    static const std::pair<int, const char*> kCards[] = {{2, "TCardFrm"}, {3, "TCardFrm"}, {4, "TCardFrm"}, {5, "TArendaCardFrm"},
        {6, "TArendaCardFrm"}, {8, "TLArendaCardFrm"}, {9, "TLArendaCardFrm"}, {10, "TUppJournalFrm"}, {11, "TIskCardFrm"},
        {12, "TCMCCardFrm"}, {13, "TzkMainCardFrm"}, {26, "TUCardFrm"}};
    // the cards of a part of an object, always shown for viewing
    static const std::pair<int, const char*> kPartCards[] = {{2, "TAppartCardFrm"}, {3, "TLandCardFrm"}, {4, "TUrFizCardFrm"}};
    for (const auto& [kind, card] : kCards) {
        if (kind != item.SpQueryName_ID)
            continue;
        // Kinds 10 and 26 leave before the row is loaded: the journal shows the record through a
        // condition on M.ID, and the TUCardFrm card receives the object's ID instead of a row.
        if (kind == 10) {
            ShowppJournal(240, AID, false, QStringLiteral("M.ID=%1").arg(AID), QString(), false);
            return;
        }
        if (kind == 26) {
            OpenServiceWindowEntry(QString::fromLatin1(card), QStringLiteral("ObjectCard"),
                {{"ObjID", AID}, {"Reestr", reestr}, {"ReestrMenuID", item.ID}, {"Mode", AMode}});
            return;
        }
        // The row is released through FreeCDS on both ways out: in the catch block, which passes
        // the exception on, and after the card returns.
        std::unique_ptr<TOrmelClientDataSet> row = CreateObjectRowDataSet(AID, &item, AMode);
        try {
            const db::TField* parent = row->FindField(QStringLiteral("Parent_ID"));
            // A filled Parent_ID marks the row as a part of another object, and this is considered
            // for kinds up to 4 only. A plot of kind 3 with a parent, asked for in mode 2, gets
            // TLandCardFrm in mode 1; without a parent it gets TCardFrm in mode 2.
            const bool part = kind <= 4 && !row->IsEmpty() && parent && !parent->IsNull();
            QString window = QString::fromLatin1(card);
            int mode = AMode;
            if (part) {
                for (const auto& [k, c] : kPartCards)
                    if (k == kind)
                        window = QString::fromLatin1(c);
                mode = 1;
            }
            // The window name decides the entry point and the argument names, as the three groups
            // of cards expect different ones. A window added to the tables lands in the last
            // branch unless it gets its own; that branch is also the one that passes AParams on.
            if (window == QLatin1String("TCardFrm"))
                // a main object, plot or subject: the object-tree card on its row, in the mode asked
                OpenServiceWindowEntry(window, QStringLiteral("FirstInit"),
                    {{"OutCDS", row.get()}, {"RM", item.ID}, {"FormMode", mode}, {"CanEditCard", true}, {"NewID", 0},
                        {"BuildCDS", nullptr}, {"AppartCDS", nullptr}, {"DATUMAddObjID", 0}});
            else if (window == QLatin1String("TLandCardFrm"))
                // the land plot's own card on the plot's row, for viewing
                OpenServiceWindow(window,
                    {{"CDS", row.get()}, {"OutCDS", nullptr}, {"DATUMAddObjID", 0}, {"ReInit", false}, {"NewParentID", 0},
                        {"NewMainID", 0}, {"NewID", 0}, {"CanEditCard", true}, {"ShowButtons", true},
                        {"AReestrMenuItem", item.ID}, {"AReestr", reestr}, {"AMode", mode}});
            else {
                TWindowArgs args {
                    {"ObjID", AID}, {"Reestr", reestr}, {"ReestrMenuID", item.ID}, {"Mode", mode}, {"Row", row.get()}};
                if (!AParams.empty())
                    args.emplace_back("Params", CardParamsValue(AParams));
                OpenServiceWindowEntry(window, QStringLiteral("ObjectCard"), args);
            }
        } catch (...) {
            FreeCDS(row);
            throw;
        }
        FreeCDS(row);
        return;
    }
}

// Opens the object card to add a land plot. False comes back for a zero ID, for a filter that was
// not applied and for a card that could not be opened, while a missing sLand tree item raises an
// error.
bool AddObjAsLand(int AObjID)
{
    if (AObjID == 0)
        return false;
    const TReestrMenuItem* item = GetReestrItemByWorkName(QStringLiteral("sLand"));
    if (!item)
        throw EOrmelError(QStringLiteral("Не найден пункт дерева реестров \"sLand\"!"));
    TListData data {WorkingCopyOf(QStringLiteral("LandCDS"))};
    if (auto* copy = dynamic_cast<db::TClientDataSet*>(data.DataSet.get()))
        if (db::TParam* p = copy->Params().FindParam(QStringLiteral("Parent")))
            p->SetValue(Variant(int32_t(1)));
    QString text;
    TReestrFilterOptions options;
    // The condition 1=0 holds for no row, so the new plot starts from a dataset without existing
    // plots in it.
    options.WhereSQL = QStringLiteral("1=0");
    if (!ApplyReestrMenuFilter(item, data.DataSet.get(), text, options))
        return false;
    // the object's documents and addresses go into the new plot through the object card's land card
    return OpenServiceWindowEntry(QStringLiteral("TCardFrm"), QStringLiteral("FirstInit"),
        {{"OutCDS", data.DataSet.get()}, {"RM", item->ID}, {"FormMode", 3}, {"CanEditCard", true}, {"NewID", 0},
            {"BuildCDS", nullptr}, {"AppartCDS", nullptr}, {"DATUMAddObjID", 0}});
}

// Fills SprChoice with the register, the sub-register, NKar and the address of the object. Both a
// missing object and a failed search are reported to the user.
bool FindObjByCode(const QString& ACode)
{
    int id = 0;
    if (InvalidCode(ACode, id))
        return false;
    static const TLookup lookup {"GetObjInfo", {&R::NKar, &R::SpReestr_ID, &R::SpPodreestr_ID}, {}};
    return ReportLookup(RunLookup(lookup, id), ACode, true, true);
}

// Goes through the text form so that both ways of asking share one check, one look-up and one set
// of messages; the other ByID functions that take a single ID do the same.
bool FindObjByID(int AID)
{
    return FindObjByCode(QString::number(AID));
}

// AShowMessage silences the not found warning only: an invalid code and a failed search are still
// reported.
bool FindLandByCode(const QString& ACode, bool AShowMessage)
{
    int id = 0;
    if (InvalidCode(ACode, id))
        return false;
    static const TLookup lookup {
        "GetLandInfo", {&R::State, &R::Kvartal, &R::KNum, &R::Kadastr, &R::TotalS}, {&R::IsSMBusiness, &R::Descript}};
    const int result = RunLookup(lookup, id);
    // RunLookup does not set these members, and it clears the record first, so they have to be
    // written after it. The ID is stored even when the plot was not found; Choose tells whether it
    // can be used.
    SprChoice().SpReestr_ID = Variant(int32_t(20));
    SprChoice().ID = id;
    SprChoice().Choose = result == 0;
    return ReportLookup(result, ACode, AShowMessage, true);
}

bool FindLandByID(int AID)
{
    return FindLandByCode(QString::number(AID), true);
}

bool FindAppartByCode(const QString& ACode, bool AShowMessage)
{
    int id = 0;
    if (InvalidCode(ACode, id))
        return false;
    static const TLookup lookup {"GetAppartInfo",
        {&R::Main_ID, &R::Parent_ID, &R::SpReestr_ID, &R::TotalS, &R::BalID, &R::BalName, &R::Other, &R::Land_ID, &R::BuildYear},
        {&R::IsSMBusiness}};
    return ReportLookup(RunLookup(lookup, id), ACode, AShowMessage, true);
}

bool FindAppartByID(int AID)
{
    return FindAppartByCode(QString::number(AID), true);
}

// A missing building is passed over without a message, and only an invalid code or a failed search
// is reported.
bool FindBuildByCode(const QString& ACode)
{
    int id = 0;
    if (InvalidCode(ACode, id))
        return false;
    static const TLookup lookup {"GetBuildInfo", {&R::Build_ID, &R::BuildYear, &R::TotalS, &R::KTerr}, {}};
    const int result = RunLookup(lookup, id);
    // The answer may name another object as the building, and then the choice points to that one:
    // a look-up of 57 that returns Build_ID 12 leaves 12 in SprChoice().ID.
    if (result == 0 && !SprChoice().Build_ID.IsEmptyOrNull())
        SprChoice().ID = SprChoice().Build_ID.AsInteger();
    return ReportLookup(result, ACode, false, true);
}

bool FindBuildByID(int AID)
{
    return FindBuildByCode(QString::number(AID));
}

void ShowObjectCardForView(int AID)
{
    ShowObjectCard(AID, 0, 1);
}

// The server turns the two outside keys into an object ID and its register, and the card opens for
// viewing. A nonzero answer is a failure, and its text is shown together with the other errors.
void COMShowCard(const Variant& AID, const Variant& AKNum)
{
    try {
        Variant resultID(int32_t(0)), resultReestr(int32_t(0)), error;
        const int r = Services()
                          .AppServer()
                          .Call(QStringLiteral("COMShowCardGetParams"), AID, AKNum, resultID, resultReestr, error)
                          .AsInteger();
        if (r != 0)
            throw EOrmelError(error.IsEmptyOrNull() ? QString() : error.AsString());
        ShowObjectCard(resultID.AsInteger(), resultReestr.AsInteger(), 1);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка выполнения операции!\r\n") + QString::fromUtf8(e.what()));
    }
}

// Here the server's answer reads differently from the look-ups: a positive number is success, and
// 0 or less is a failure explained in err. A null contract or an empty ID is sent as 0. Errors end
// in a warning and do not reach the caller.
void CreateNPCard(db::TDataSet* AContract)
{
    try {
        const db::TField* id = AContract ? AContract->FindField(QStringLiteral("ID")) : nullptr;
        Variant reestr {int32_t(0)}, ids {QString()}, err {QString()};
        const int r = Services()
                          .AppServer()
                          .Call(QStringLiteral("CreateNP"), int32_t(id && !id->IsNull() ? id->AsInteger() : 0), reestr, ids, err)
                          .AsInteger();
        if (r <= 0)
            throw EOrmelError(err.IsEmptyOrNull() ? QString() : err.AsString());
        ShowCreatedNPCards(reestr.AsInteger(), ids.IsEmptyOrNull() ? QString() : ids.AsString());
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Ошибка создания карточки налогового потенциала!\r\r") + QString::fromUtf8(e.what()));
    }
}

// One ID opens its card, several open the contract list limited to them. A single text that is not
// a number becomes 0, for which ShowObjectCard opens nothing.
void ShowCreatedNPCards(int AReestrID, const QString& AIDs)
{
    if (!AIDs.contains(QLatin1Char(','))) {
        ShowObjectCard(AIDs.trimmed().toInt(), AReestrID, 1);
        return;
    }
    // the IDs are the server's own integers: checked before they go into the condition
    QStringList ids;
    for (const QString& p : AIDs.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // Each ID is parsed and printed again, so the condition is built from plain integers: "12,
        // 15" becomes M.ID in (12,15). One part that is not a number rejects the whole list.
        ids << QString::number(p.trimmed().toInt(&ok));
        if (!ok)
            throw EOrmelError(QStringLiteral("Недопустимый список карточек: ") + AIDs);
    }
    TReestrMenuItem item;
    GetReestrItemByReestrID(AReestrID, QString(), item);
    ShowUArendaSpisFor(nullptr, &item, 0, 0, false, QStringLiteral("M.ID in (") + ids.join(QLatin1Char(',')) + QLatin1Char(')'),
        QString(), QStringLiteral("Налоговый потенциал по объектам договора"));
}

// Uses its own call and not RunLookup, since the answer goes to the caller's variables and
// SprChoice stays untouched. If the server call fails, the outputs keep the values they came with;
// a not found answer overwrites them, with Null turned into empty texts and 0.
bool FindUrFizByCodeEx(const QString& ACode, QString& AFullName, QString& AName, QString& AINN, QString& AIsSMBusiness,
    int& ASpVidSob_ID, bool AShowMessage)
{
    bool ok = false;
    const int id = ACode.trimmed().toInt(&ok);
    // The invalid code warning does not depend on AShowMessage, which covers the not found and
    // search error messages only.
    if (!ok) {
        ShowWarning(QStringLiteral("КОД не является допустимым кодом субъекта!"));
        return false;
    }
    int result = -1;
    try {
        Variant fullName, name, inn, small, vidSob;
        result = Services()
                     .AppServer()
                     .Call(QStringLiteral("GetUrFizNames"), int32_t(id), fullName, name, inn, small, vidSob)
                     .AsInteger();
        auto text = [](const Variant& v) { return v.IsEmptyOrNull() ? QString() : v.AsString(); };
        AFullName = text(fullName);
        AName = text(name);
        AINN = text(inn);
        AIsSMBusiness = text(small);
        ASpVidSob_ID = vidSob.IsEmptyOrNull() ? 0 : vidSob.AsInteger();
    } catch (const std::exception&) {
        result = -1;
    }
    if (AShowMessage && result == 1)
        ShowWarning(QStringLiteral("Субъект с кодом ") + ACode + QStringLiteral(" в Базе не найден!"));
    else if (AShowMessage && result == -1)
        ShowWarning(QStringLiteral("Ошибка поиска субъекта с кодом ") + ACode + QStringLiteral("!"));
    return result == 0;
}

// For callers that do not need the small business mark and the ASpVidSob_ID value: both are
// received in locals and dropped.
bool FindUrFizByCode(const QString& ACode, QString& AFullName, QString& AName, QString& AINN, bool AShowMessage)
{
    QString small;
    int vidSob = 0;
    return FindUrFizByCodeEx(ACode, AFullName, AName, AINN, small, vidSob, AShowMessage);
}

bool FindUrFizByID(int AID, QString& AFullName, QString& AName, QString& AINN, bool AShowMessage)
{
    return FindUrFizByCode(QString::number(AID), AFullName, AName, AINN, AShowMessage);
}

bool FindPlatOperByCode(const QString& ACode)
{
    int id = 0;
    if (InvalidCode(ACode, id))
        return false;
    // The empty list tells RunLookup that this method has no address outputs; a null pointer would
    // add twelve slots to the call. It is static because the static look-up below keeps a pointer
    // to it.
    static const std::vector<Variant TAdrRec::*> none;
    static const TLookup lookup {"GetPlatOperInfo", {&R::Name, &R::SpReestr_ID, &R::Other, &R::FullName, &R::Other1}, {}, &none};
    const int result = RunLookup(lookup, id);
    SprChoice().ID = id;
    SprChoice().Choose = result == 0;
    return ReportLookup(result, ACode, true, true);
}

bool FindPlatOperByID(int AID)
{
    return FindPlatOperByCode(QString::number(AID));
}

namespace {

// Outputs of the contract summary: 16 values and then the common address, which with the code
// makes 29 arguments. Other, Other1 and Other2 carry the begin, planned end and end dates, as
// PutSummary reads them.
const TLookup kArCommon {"GetArCommonInfo",
    {&R::ArID, &R::ArName, &R::INN, &R::SpOrgF_ID, &R::BalID, &R::BalName, &R::TotalS, &R::DogNum, &R::DogDat, &R::Other,
        &R::Other1, &R::Other2, &R::ArSum, &R::ArLgotSum, &R::SpArDogType_ID, &R::SpUNPThreme_ID},
    {}, nullptr};
// The land summary has 22 values before the address and its own address order, 35 arguments in
// all. The sums stand after the contract type here, so the two lists can't be merged or reordered
// to match.
const TLookup kLArCommon {"GetLArCommonInfo",
    {&R::SpKBK_ID, &R::Build_ID, &R::ArID, &R::ArName, &R::INN, &R::SpOrgF_ID, &R::BalID, &R::BalName, &R::TotalS, &R::DogNum,
        &R::DogDat, &R::Other, &R::Other1, &R::Other2, &R::SpArDogType_ID, &R::SpUNPThreme_ID, &R::ArSum, &R::ArLgotSum,
        &R::Kvartal, &R::KNum, &R::Dolja_Up, &R::Dolja_Down},
    {}, &kLArAdrParts};

// Fills ARecord with the contract's summary and completes it with the links the summary lacks.
// SprChoice is not used unless the caller passes it as the record.
bool FindContract(const TLookup& ALookup, int AID, tSprCommonRecord& ARecord, bool AShowMessage)
{
    const int result = RunLookup(ALookup, AID, &ARecord);
    if (result == 0) {
        ARecord.ID = AID;
        ARecord.Choose = true;
        // the summary does not say whether the code is an additional agreement: its main contract
        int parent = 0;
        try {
            // The land case is recognised by the address of the look-up object, so kLArCommon has
            // to be passed by reference; a copy of it would be taken for a contract of the other
            // sort.
            parent = GetDogParentID(AID, &ALookup == &kLArCommon);
        } catch (const std::exception&) {
        }
        // An additional agreement 120 of contract 80 gets 80 in both Parent_ID and Main_ID; a main
        // contract 120 gets a Null parent and itself as Main_ID. A failed parent query counts as
        // no parent and does not spoil the summary already found.
        ARecord.Parent_ID = parent != 0 ? Variant(int32_t(parent)) : Variant::Null();
        ARecord.Main_ID = Variant(int32_t(parent != 0 ? parent : AID));
    } else if (AShowMessage && result == 1) {
        ShowWarning(QStringLiteral("Документ с кодом %1 в Базе не найден!").arg(AID));
    } else if (AShowMessage) {
        ShowWarning(QStringLiteral("Ошибка поиска документа с кодом %1!").arg(AID));
    }
    return result == 0;
}

// Gives the summary of the main contract behind the current row. A main contract is read from the
// row itself without a server call, an additional agreement is looked up by its main contract's
// ID. An empty dataset, or one without IsDopSogl, returns False and leaves ARecord as it was.
bool FillContract(const TLookup& ALookup, db::TDataSet* ADataSet, tSprCommonRecord& ARecord, bool AShowMessage, bool ALand)
{
    if (IsDataSetEmpty(ADataSet) || !HasField(ADataSet, QStringLiteral("IsDopSogl")))
        return false;
    const int id = FieldInt(ADataSet, QStringLiteral("ID"));
    // Land rows name their main contract in Main_ID; the others name it in Parent_ID, which is
    // used only when IsDopSogl is set.
    const int main = ALand                                     ? FieldInt(ADataSet, QStringLiteral("Main_ID"))
        : FieldInt(ADataSet, QStringLiteral("IsDopSogl")) != 0 ? FieldInt(ADataSet, QStringLiteral("Parent_ID"))
                                                               : id;
    ClearSprCommonRecord(ARecord);
    if (main != id)
        return FindContract(ALookup, main, ARecord, AShowMessage);
    FillSprCommonRecord(ADataSet, ARecord);
    // The dates go into the same Other members that the server summary uses, so the
    // Set...SummaryFields functions can take a record from either source.
    ARecord.Other = FieldVal(ADataSet, QStringLiteral("BegDat"));
    if (HasField(ADataSet, QStringLiteral("PlanEndDat")))
        ARecord.Other1 = FieldVal(ADataSet, QStringLiteral("PlanEndDat"));
    ARecord.Other2 = FieldVal(ADataSet, QStringLiteral("EndDat"));
    if (ALand)
        ARecord.Build_ID = FieldVal(ADataSet, QStringLiteral("Obj_ID"));
    return true;
}

} // namespace

bool FillArendaCommonRecord(db::TDataSet* ADataSet, tSprCommonRecord& ARecord, bool AShowMessage)
{
    return FillContract(kArCommon, ADataSet, ARecord, AShowMessage, false);
}

bool FindArendaByID(int AID, tSprCommonRecord& ARecord, bool AShowMessage)
{
    return FindContract(kArCommon, AID, ARecord, AShowMessage);
}

bool FillLArendaCommonRecord(db::TDataSet* ADataSet, tSprCommonRecord& ARecord, bool AShowMessage)
{
    return FillContract(kLArCommon, ADataSet, ARecord, AShowMessage, true);
}

bool FindLArendaByID(int AID, tSprCommonRecord& ARecord, bool AShowMessage)
{
    return FindContract(kLArCommon, AID, ARecord, AShowMessage);
}

namespace {

// Rows that lack the field are passed over, so one list of fields can serve datasets with
// different columns.
void PutIfField(db::TDataSet* ADataSet, const char* AField, const Variant& AValue)
{
    if (HasField(ADataSet, QString::fromLatin1(AField)))
        ADataSet->FieldByName(QString::fromLatin1(AField)).SetValue(AValue);
}

// Pairs a dataset field with the record member it is filled from; the record type is a parameter
// because the address lives in a nested TAdrRec.
template <typename TRecord> struct TPut {
    const char* Field;
    Variant TRecord::*Member;
};

template <typename TRecord, size_t N> void PutAll(db::TDataSet* ADataSet, const TRecord& ARecord, const TPut<TRecord> (&APuts)[N])
{
    for (const auto& p : APuts)
        PutIfField(ADataSet, p.Field, ARecord.*(p.Member));
}

// Copies a contract's summary into the current row, opening it for editing if needed, and leaves
// posting to the caller. An exception ends the copying quietly, and the fields written before it
// keep their new values.
void PutSummary(db::TDataSet* ADataSet, const tSprCommonRecord& R, bool ALand)
{
    static const TPut<tSprCommonRecord> parties[] {
        {"INN", &R::INN}, {"SpOrgF_ID", &R::SpOrgF_ID}, {"BalID", &R::BalID}, {"BalName", &R::BalName}};
    static const TPut<tSprCommonRecord> leaseSums[] {{"TekArSum", &R::ArSum}, {"TekArLgotSum", &R::ArLgotSum}, {"S", &R::TotalS}};
    // The land list fills Obj_ID and, unlike the list above, leaves TekArSum alone.
    static const TPut<tSprCommonRecord> landSums[] {{"Obj_ID", &R::Build_ID}, {"TekArLgotSum", &R::ArLgotSum}, {"S", &R::TotalS}};
    static const TPut<TAdrRec> address[] {{"SpGorod_ID", &TAdrRec::Gorod}, {"SpStreet_ID", &TAdrRec::Street},
        {"Dom", &TAdrRec::Dom}, {"Litera", &TAdrRec::Litera}, {"Korpus", &TAdrRec::Korpus}, {"Kv", &TAdrRec::Kv},
        {"AdrOther", &TAdrRec::AdrOther}, {"SpRai_ID", &TAdrRec::Rai}, {"PostIndex", &TAdrRec::PostIndex}};
    static const TPut<tSprCommonRecord> landShares[] {
        {"Dolja_UP", &R::Dolja_Up}, {"Dolja_Down", &R::Dolja_Down}, {"SpKvartal_ID", &R::Kvartal}, {"KNum", &R::KNum}};
    static const TPut<tSprCommonRecord> contract[] {{"ArID", &R::ArID}, {"ArName", &R::ArName}, {"DogBegDat", &R::Other},
        {"DogPlanEndDat", &R::Other1}, {"DogEndDat", &R::Other2}};
    try {
        if (ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
            ADataSet->Edit();
        const int kind = GetReestrQueryNameID(GetDataSetReestrID(ADataSet, ALand ? 170 : 115));
        // Kinds 7 and 30, the ones whose lists clone ZalogCDS and LZalogCDS, get the contract's
        // reference fields only; their own parties, sums, area and address are left as they are.
        if (kind != (ALand ? 30 : 7)) {
            PutAll(ADataSet, R, parties);
            if (ALand)
                PutAll(ADataSet, R, landSums);
            else
                PutAll(ADataSet, R, leaseSums);
            PutAll(ADataSet, R.AdrRec, address);
            if (ALand)
                PutAll(ADataSet, R, landShares);
        }
        PutAll(ADataSet, R, contract);
        if (!ALand)
            PutIfField(ADataSet, "MainSpArDogType_ID", R.SpArDogType_ID);
    } catch (const std::exception&) {
    }
}

} // namespace

void SetArendaSummaryFields(db::TDataSet* ADataSet, const tSprCommonRecord& ARecord)
{
    PutSummary(ADataSet, ARecord, false);
}

void SetLArendaSummaryFields(db::TDataSet* ADataSet, const tSprCommonRecord& ARecord)
{
    PutSummary(ADataSet, ARecord, true);
}

// Kinds 5 and 8 are contract registers and go to the contract lists, kinds 1 to 4 open the object
// tree, and other kinds or a null item answer False. The choice is cleared before the branching,
// so none of these paths can return an earlier one.
bool ShowSubObjTree(db::TDataSet* AOutDataSet, const TReestrMenuItem* AItem, int AMainID, int AInitID, bool AForChoose)
{
    SprChoice().Choose = false;
    const int kind = AItem ? AItem->SpQueryName_ID : 0;
    if (kind == 5 || kind == 8)
        return ShowUArendaSpisFor(AOutDataSet, AItem, AMainID, AInitID, AForChoose, QString(), QString());
    if (kind < 1 || kind > 4)
        return false;
    std::unique_ptr<TOrmelClientDataSet> tree = std::make_unique<TOrmelClientDataSet>();
    // A guard of its own, because TListData holds a different pointer type. It keeps a reference
    // to tree and is declared after it, so it runs while the pointer still exists, on the early
    // return as well.
    struct TFree {
        std::unique_ptr<TOrmelClientDataSet>& DataSet;
        ~TFree() { FreeCDS(DataSet); }
    } free {tree};
    // A failed clone is answered with False here, where WorkingCopyOf would raise EAbort.
    if (!CloneClientDataSet(0, &Services().DataSets().ClientDataSet(QStringLiteral("TreeCDS_")), tree.get(), false, false))
        return false;
    OpenServiceWindow(QStringLiteral("TTreeFrm"),
        {{"ForChoose", AForChoose}, {"InitID", AInitID}, {"MainID", AMainID}, {"OutCDS", AOutDataSet}, {"TreeCDS", tree.get()}});
    return SprChoice().Choose;
}

// Returns a reference to the flag kept in the services object, so it is both read and assigned
// through this call. The local tag type gives it a key of its own, apart from other bool values
// stored there.
bool& PPJournalChoose()
{
    return Services().Value<struct PPJournalChooseTag, bool>();
}

} // namespace ormel::client::services
