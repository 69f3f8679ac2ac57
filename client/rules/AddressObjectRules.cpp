// Addresses and the names of their references, and the rows of objects and land plots: their
// checks before a post, the main address of the card, corner numbers and the calculated texts.
#include "client/rules/AllRules.h"
#include "client/rules/CommonRoutines.h"
#include "client/rules/RuleTools.h"

namespace ormel::client::datasets {

namespace {

// The address forms in the order the rules try them.
constexpr const char* kAddressForms[] = {"Tek_AdrFrm", "Tek_AdrExFrm", "Tek_AdrFIASFrm"};

// The first address form whose gate passes, with its reference.
IAddressWindow* GatedAddressForm(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet, const char** AReference = nullptr)
{
    // A window found under one of these names that is not an IAddressWindow fails the cast, and
    // the search goes on with the next name.
    for (const char* ref : kAddressForms)
        if (auto* w = dynamic_cast<IAddressWindow*>(GateWindow(AEnv.Windows, L(ref), ADataSet))) {
            // Written only on a hit: a caller that starts with a null reference still has null
            // when no form passes.
            if (AReference)
                *AReference = ref;
            return w;
        }
    return nullptr;
}

// The first address form shown, whether it listens or not.
IAddressWindow* VisibleAddressForm(TRuleEnvironment& AEnv)
{
    for (const char* ref : kAddressForms)
        if (auto* w = dynamic_cast<IAddressWindow*>(AEnv.Windows.Find(L(ref))); w && w->Visible())
            return w;
    return nullptr;
}

// Type 0 is the main address. It needs a street or something that stands for one, and a card may
// hold only one such row. Rows of other types are checked for the type alone, but may release the
// main address they used to be.
void AdrCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    const char* ref = nullptr;
    IAddressWindow* w = GatedAddressForm(AEnv, ADataSet, &ref);
    Gated(w, [&](IOwningWindow*) {
        // QByteArray compares the text of the reference, where == on two const char* would compare
        // addresses.
        const bool fias = QByteArray(ref) == "Tek_AdrFIASFrm";
        // The FIAS form has its type and street editors under other names, so the name handed to
        // Refuse depends on the form that was found.
        const char* typeEditor = fias ? "AdrTypeDBEdit" : "AdrTypeDBLEdit";
        if (FieldNull(ADataSet, "SpAdrType_ID"))
            Refuse(w, dmkError, Text("ТИП АДРЕСА обязательно должен быть указан!"), typeEditor);
        const int32_t type = FieldInt(ADataSet, "SpAdrType_ID");
        // The type was checked for null above, so a 0 here is a stored type and not a missing one.
        if (FieldNull(ADataSet, "SpStreet_ID") && type == 0) {
            const bool noOther = FieldText(ADataSet, "AdrOther").isEmpty();
            const char* streetEditor = fias ? "StreetDBEdit" : "StreetDBLEdit";
            // When the street cannot be edited on this form, the refusal points to the free-text
            // editor, where the user can still fill something in.
            const char* editor = w->EditorReadOnly(L(streetEditor)) ? "AdrOtherDBEdit" : streetEditor;
            // Only Tek_AdrFrm takes a house number in place of a street. With no street, an empty
            // AdrOther and Dom "5", the row passes there and is refused on the other two forms.
            if (QByteArray(ref) == "Tek_AdrFrm") {
                if (noOther && FieldText(ADataSet, "Dom").isEmpty())
                    Refuse(w, dmkError, Text("УЛИЦА или ДОМ или АДРЕСНЫЙ ОРИЕНТИР обязательно должны быть указаны!"), editor);
            } else if (noOther)
                Refuse(w, dmkError, Text("УЛИЦА или АДРЕСНЫЙ ОРИЕНТИР обязательно должны быть указаны!"), editor);
        }
        const int32_t id = FieldInt(ADataSet, "ID");
        // MainAddressID 0 means the card has no main address yet. With main address 10: row 10
        // changed to type 2 clears it, row 10 posted again as type 0 refreshes it, and row 12
        // posted as type 0 is refused.
        if (type != 0) {
            if (w->MainAddressID() == id)
                w->ClearMainAddress();
        } else if (w->MainAddressID() == 0 || w->MainAddressID() == id)
            w->TakeMainAddress(ADataSet);
        else
            Refuse(w, dmkError, Text("Можно указывать только один ОСНОВНОЙ адрес!"), typeEditor);
    });
}

// The payer district of a subject whose main address names a district with one: asked to be taken.
void OfferPayerDistrict(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* card = AEnv.Windows.Find(L("Tek_UrFizCardFrm"));
    db::TDataSet* subject = card ? card->DataSet(L("CDS")) : nullptr;
    const int32_t rai = FieldInt(ADataSet, "SpRai_ID");
    // The offer is made only when the subject in the card owns this address (Key_ID equals its ID)
    // and its dataset has a payer district field to fill.
    if (!subject || rai == 0 || FieldInt(*subject, "ID") != FieldInt(ADataSet, "Key_ID")
        || !subject->FindField(L("SpPlatRai_ID")))
        return;
    db::TDataSet* rais = AEnv.RefBook(L("SpRaiCDS"));
    // Zero stands for every way of having no district here: the book is missing or closed, the row
    // is not found, or the row names none. Locate moves the book's current row.
    const int32_t plat = rais && rais->Active() && rais->Locate(L("ID"), Variant(rai)) ? FieldInt(*rais, "SpPlatRai_ID") : 0;
    if (plat == 0 || plat == FieldInt(*subject, "SpPlatRai_ID"))
        return;
    db::TDataSet* plats = AEnv.RefBook(L("SpPlatRaiCDS"));
    const QString name
        = plats && plats->Active() && plats->Locate(L("ID"), Variant(plat)) ? FieldText(*plats, "Name") : QString();
    // Without a name the question could not say what would be set, so nothing is asked.
    if (name.isEmpty())
        return;
    const QString now = FieldText(*subject, "PlatRai");
    if (AEnv.AskYesNo(Text("Район плательщика указан как: ") + (now.isEmpty() ? Text("НЕ ЗАПОЛНЕНО") : now.toUpper())
            + Text("\r\nУстановить район плательщика на  ") + name.toUpper() + QLatin1Char('?'))) {
        // The subject must be in edit mode before the field is assigned. Nothing here posts it, so
        // the new district stays a pending edit of the subject's row.
        EditDataSet(subject);
        subject->FieldByName(L("SpPlatRai_ID")).SetAsInteger(plat);
    }
}

void AdrCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Null is tested apart from the number, so that an address without a type is not taken for the
    // main one, whose type is 0.
    const bool main = !FieldNull(ADataSet, "SpAdrType_ID") && FieldInt(ADataSet, "SpAdrType_ID") == 0;
    if (IAddressWindow* w = main ? VisibleAddressForm(AEnv) : nullptr)
        w->MainAddressChanged();
    if (main && !ADataSet.IsEmpty())
        Swallowed([&] { OfferPayerDistrict(AEnv, ADataSet); });
    // A corner type of 0 switches the number check off. It is also skipped while the dataset's
    // controls are disabled, and for rows of another type.
    const int32_t corner = AEnv.CornerAdrType();
    if (ADataSet.ControlsDisabled() || FieldNull(ADataSet, "SpAdrType_ID") || corner == 0
        || FieldInt(ADataSet, "SpAdrType_ID") != corner)
        return;
    // a corner number is the address's own among the corner addresses of the card
    const Variant number = ADataSet.FieldByName(L("SequenceCorner")).Value();
    // The number and the ID are copied before the walk, since First and Next move the dataset off
    // the posted row.
    const int32_t id = FieldInt(ADataSet, "ID");
    bool taken = false;
    ADataSet.DisableControls();
    try {
        // The row is told from its rivals by ID, and the walk stops at the first hit. If rows 5
        // and 9 are both corner addresses numbered 3, posting row 9 stops at row 5 and reports
        // number 3; the same number on an address of another type does not count.
        for (ADataSet.First(); !ADataSet.Eof() && !taken; ADataSet.Next())
            taken = FieldInt(ADataSet, "ID") != id && FieldInt(ADataSet, "SpAdrType_ID") == corner
                && ADataSet.FieldByName(L("SequenceCorner")).Value() == number;
        // Back to the posted row by its key while the controls are still disabled, so that bound
        // controls do not show the walk.
        ADataSet.Locate(L("ID"), Variant(id));
    } catch (...) {
        ADataSet.EnableControls();
        throw;
    }
    // Enabled again before the refusal: Refuse leaves by an exception, and a call placed after it
    // would be skipped.
    ADataSet.EnableControls();
    if (taken)
        Refuse(VisibleAddressForm(AEnv), dmkError, Text("Адрес с номером ") + number.AsString() + Text(" уже имеется!"),
            "SequenceCornerEdit");
}

void AdrCDS_AfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GatedAddressForm(AEnv, ADataSet), [](IOwningWindow* w) { w->RefreshCommands(L("CanEdit")); });
}

void AreaNameCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    CalcAreaName(ADataSet);
}

// ---- names of the references ----

template <const char* Book, const char* Name, const char* Result> void FillNameRule(TRuleEnvironment& AEnv, db::TField& AField)
{
    // Name is the field filled in the dataset, Result the column of the book it is taken from.
    // Each set of arguments makes a separate plain function, which is what lets the rules stand in
    // a table of function pointers.
    AEnv.FillName(AField, AEnv.RefBook(L(Book)), L(Name), L(Result));
}

// These are named arrays because a string literal cannot be a template argument of type const
// char*; an array with static storage can.
constexpr char kGorodBook[] = "SpGorodCDS", kRaiBook[] = "SpRaiCDS", kStreetBook[] = "SpStreetCDS", kNpBook[] = "SpNpCDS",
               kAreaBook[] = "SpAreaCDS", kKvartalBook[] = "SpKvartalCDS";
constexpr char kGorod[] = "Gorod", kRai[] = "Rai", kStreet[] = "Street", kNp[] = "NP", kAdrArea[] = "AdrArea",
               kKvartal[] = "Kvartal", kArea[] = "Area", kLandKvartal[] = "Land_Kvartal", kLandArea[] = "Land_Area";
constexpr char kName[] = "Name";

// A quarter names its quarter and its cadastral area prefix.
template <const char* Quarter, const char* Area> void FillQuarterRule(TRuleEnvironment& AEnv, db::TField& AField)
{
    // One change of the quarter fills two fields from the same book: Kvartal and Area for the
    // row's own quarter, Land_Kvartal and Land_Area for the quarter of its land.
    FillNameRule<kKvartalBook, Quarter, kName>(AEnv, AField);
    FillNameRule<kKvartalBook, Area, kArea>(AEnv, AField);
}

// The values index kNameRules in RegisterAddressObjectRules, so the order here and the order there
// must stay the same; a new kind needs its rule at the same position.
enum TNameKind { nkGorod, nkRai, nkStreet, nkNp, nkArea, nkKvartal, nkLandKvartal };

// The name-filling handlers: each reference field of a dataset has its own, under its own name.
struct TNameHandler {
    const char* DataSet;
    const char* Field;
    // The dataset name, the field name and "Change" joined, with the field's letter case kept:
    // SpNp_ID of AppartLandCDS gives AppartLandCDSSpNp_IDChange.
    const char* Handler;
    TNameKind Kind;
};
// The registration loop reads this table, so a new reference field of an existing kind needs only
// a row here.
constexpr TNameHandler kNameHandlers[] = {
    {"AdrCDS_", "SpGorod_ID", "AdrCDS_SpGorod_IDChange", nkGorod},
    {"AdrCDS_", "SpRai_ID", "AdrCDS_SpRai_IDChange", nkRai},
    {"AdrCDS_", "SpStreet_ID", "AdrCDS_SpStreet_IDChange", nkStreet},
    {"AdrCDS_", "SpNP_ID", "AdrCDS_SpNP_IDChange", nkNp},
    {"AdrCDS_", "SpArea_ID", "AdrCDS_SpArea_IDChange", nkArea},
    {"AppartCDS", "SpGorod_ID", "AppartCDSSpGorod_IDChange", nkGorod},
    {"AppartCDS", "SpRai_ID", "AppartCDSSpRai_IDChange", nkRai},
    {"AppartCDS", "SpStreet_ID", "AppartCDSSpStreet_IDChange", nkStreet},
    {"AppartCDS", "SpNP_ID", "AppartCDSSpNP_IDChange", nkNp},
    {"AppartCDS", "SpArea_ID", "AppartCDSSpArea_IDChange", nkArea},
    {"AppartCDS", "SpKvartal_ID", "AppartCDSSpKvartal_IDChange", nkKvartal},
    {"AppartCDS", "Land_SpKvartal_ID", "AppartCDSLand_SpKvartal_IDChange", nkLandKvartal},
    {"LandCDS", "SpGorod_ID", "LandCDSSpGorod_IDChange", nkGorod},
    {"LandCDS", "SpRai_ID", "LandCDSSpRai_IDChange", nkRai},
    {"LandCDS", "SpStreet_ID", "LandCDSSpStreet_IDChange", nkStreet},
    {"LandCDS", "SpNP_ID", "LandCDSSpNP_IDChange", nkNp},
    {"LandCDS", "SpArea_ID", "LandCDSSpArea_IDChange", nkArea},
    {"LandCDS", "SpKvartal_id", "LandCDSSpKvartal_idChange", nkKvartal},
    {"AppartLandCDS", "SpGorod_ID", "AppartLandCDSSpGorod_IDChange", nkGorod},
    {"AppartLandCDS", "SpRai_ID", "AppartLandCDSSpRai_IDChange", nkRai},
    {"AppartLandCDS", "SpStreet_ID", "AppartLandCDSSpStreet_IDChange", nkStreet},
    {"AppartLandCDS", "SpNp_ID", "AppartLandCDSSpNp_IDChange", nkNp},
    {"AppartLandCDS", "SpArea_ID", "AppartLandCDSSpArea_IDChange", nkArea},
    {"AppartLandCDS", "SpKvartal_ID", "AppartLandCDSSpKvartal_IDChange", nkKvartal},
    {"ArendaCDS", "SpGorod_ID", "ArendaCDSSpGorod_IDChange", nkGorod},
    {"ArendaCDS", "SpRai_ID", "ArendaCDSSpRai_IDChange", nkRai},
    {"ArendaCDS", "SpStreet_ID", "ArendaCDSSpStreet_IDChange", nkStreet},
    {"ArendaCDS", "SpNP_ID", "ArendaCDSSpNP_IDChange", nkNp},
    {"ArendaCDS", "SpArea_ID", "ArendaCDSSpArea_IDChange", nkArea},
    {"ArendaCDS", "SpKvartal_ID", "ArendaCDSSpKvartal_IDChange", nkKvartal},
    {"LArendaCDS", "SpGorod_ID", "LArendaCDSSpGorod_IDChange", nkGorod},
    {"LArendaCDS", "SpRai_ID", "LArendaCDSSpRai_IDChange", nkRai},
    {"LArendaCDS", "SpStreet_ID", "LArendaCDSSpStreet_IDChange", nkStreet},
    {"LArendaCDS", "SpNP_ID", "LArendaCDSSpNP_IDChange", nkNp},
    {"LArendaCDS", "SpArea_ID", "LArendaCDSSpArea_IDChange", nkArea},
    {"LArendaCDS", "SpKvartal_ID", "LArendaCDSSpKvartal_IDChange", nkKvartal},
    {"BuildCDS", "SpGorod_ID", "BuildCDSSpGorod_IDChange", nkGorod},
    {"BuildCDS", "SpRai_ID", "BuildCDSSpRai_IDChange", nkRai},
    {"BuildCDS", "SpStreet_ID", "BuildCDSSpStreet_IDChange", nkStreet},
    {"BuildCDS", "SpNP_ID", "BuildCDSSpNP_IDChange", nkNp},
    {"BuildCDS", "SpArea_ID", "BuildCDSSpArea_IDChange", nkArea},
    {"TreeCDS_", "SpGorod_ID", "TreeCDS_SpGorod_IDChange", nkGorod},
    {"TreeCDS_", "SpRai_ID", "TreeCDS_SpRai_IDChange", nkRai},
    {"TreeCDS_", "SpStreet_ID", "TreeCDS_SpStreet_IDChange", nkStreet},
    {"TreeCDS_", "SpNP_ID", "TreeCDS_SpNP_IDChange", nkNp},
    {"TreeCDS_", "SpArea_ID", "TreeCDS_SpArea_IDChange", nkArea},
    {"UrFizCDS", "SpGorod_ID", "UrFizCDSSpGorod_IDChange", nkGorod},
    {"UrFizCDS", "SpRai_ID", "UrFizCDSSpRai_IDChange", nkRai},
    {"UrFizCDS", "SpStreet_ID", "UrFizCDSSpStreet_IDChange", nkStreet},
    {"UrFizCDS", "SpNP_ID", "UrFizCDSSpNP_IDChange", nkNp},
    {"UrFizCDS", "SpArea_ID", "UrFizCDSSpArea_IDChange", nkArea},
    {"NalogCDS", "SpGorod_ID", "NalogCDSSpGorod_IDChange", nkGorod},
    {"NalogCDS", "SpRai_ID", "NalogCDSSpRai_IDChange", nkRai},
    {"NalogCDS", "SpStreet_ID", "NalogCDSSpStreet_IDChange", nkStreet},
    {"NalogCDS", "SpNP_ID", "NalogCDSSpNP_IDChange", nkNp},
    {"NalogCDS", "SpArea_ID", "NalogCDSSpArea_IDChange", nkArea},
    {"LNalogCDS", "SpGorod_ID", "LNalogCDSSpGorod_IDChange", nkGorod},
    {"LNalogCDS", "SpRai_ID", "LNalogCDSSpRai_IDChange", nkRai},
    {"LNalogCDS", "SpStreet_ID", "LNalogCDSSpStreet_IDChange", nkStreet},
    {"LNalogCDS", "SpNP_ID", "LNalogCDSSpNP_IDChange", nkNp},
    {"LNalogCDS", "SpArea_ID", "LNalogCDSSpArea_IDChange", nkArea},
    {"ArObjCDS_", "SpKvartal_ID", "ArObjCDS_SpKvartal_IDChange", nkKvartal},
};

// ---- objects and land plots ----

// The checks of a card's own row, while the card is shown and listening.
void ObjectChecks(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, const char* ACard, bool AObject)
{
    // The registry comes first because later checks are asked about it. AObject marks an object as
    // opposed to a land plot: it adds the building question and chooses the wording of the date
    // message.
    Gated(GateWindow(AEnv.Windows, L(ACard), ADataSet), [&](IOwningWindow* w) {
        const int32_t reestr = FieldInt(ADataSet, "SpReestr_ID");
        if (FieldNull(ADataSet, "SpReestr_ID")) {
            // The first page is brought up before the refusal, so that the registry editor it
            // names can be seen.
            w->ShowFirstPage();
            Refuse(w, dmkError, Text("Не указан реестр/тип объекта учета!"), "ReestrDBLEdit");
        }
        // The question comes last in the condition, so the user is asked only when all else holds:
        // an object whose registry has query name 2 and is not in sAkcii, with no building. Any
        // value of CheckBuildPresent other than "N", an empty one included, leaves the check on.
        if (AObject && AEnv.ReestrQueryNameID(reestr) == 2 && !AEnv.ReestrInItem(reestr, L("sAkcii"))
            && FieldNull(ADataSet, "Build_ID") && (AEnv.Constant(L("CheckBuildPresent")) != QLatin1String("N"))
            && !AEnv.AskYesNoCancel(Text("Адресный объект\\здание не указано!\r\nПродолжить выполнение операции?"))) {
            w->ShowFirstPage();
            w->FocusEditor(L("BuildDbEdit"));
            Abort();
        }
        if (EndBeforeBegin(ADataSet, "BegDat", "EndDat"))
            Refuse(w, dmkError,
                AObject ? Text("Дата включения не может быть позже даты сдачи в архив!")
                        : Text("Дата начала действия записи не может быть позже даты окончания действия!"),
                "BegDatDBEdit");
        const int32_t state = FieldInt(ADataSet, "SpState_ID");
        // With an end date, states 1 and 2 are refused only if StateChangeRight agrees to state 3,
        // the archived one; where it does not, the row goes on with its state as it is.
        if (!FieldNull(ADataSet, "EndDat") && (state == 1 || state == 2) && AEnv.StateChangeRight(ADataSet, reestr, 3))
            Refuse(w, dmkWarning, Text("Если указана дата сдачи в архив, то состояние должно быть \"АРХИВНЫЙ\""), "StateDBLEdit");
        const db::TField& stateField = ADataSet.FieldByName(L("SpState_ID"));
        // An empty old value counts as a change, so a new row is checked as well. Old state 2 and
        // new state 3 run the contract check below; old 3 and new 3 do not, so an archived row can
        // be edited without being checked again.
        const bool stateChanged = stateField.OldValue().IsEmptyOrNull() || stateField.OldValue().AsInteger() != state;
        if (state == 3 && stateChanged && !AEnv.ObjArhActualDogs(ADataSet))
            Abort();
        // an object made actual needs its inclusion date (the check shows its own message)
        if ((state == 2 || state == 21) && stateChanged && FieldNull(ADataSet, "BegDat")
            && !AEnv.ObjBegDatOnActualize(ADataSet, *w)) {
            w->FocusEditor(L("BegDatDBEdit"));
            Abort();
        }
    });
}

void SetRecNo(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    AEnv.RecNoFromID(ADataSet);
}

// The checks first: a refused row reaches the card's list only once it passes.
void CardRowBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, const char* ACard, bool AObject)
{
    SetRecNo(AEnv, ADataSet);
    ObjectChecks(AEnv, ADataSet, ACard, AObject);
    // The card is looked up here without the gate, so the copy is made whether or not the gate let
    // the checks run.
    CopyIntoCardList(AEnv, ADataSet, AEnv.Windows.Find(L(ACard)));
}

void AppartCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    CardRowBeforePost(AEnv, ADataSet, "Tek_AppartCardFrm", true);
}

void LandCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    CardRowBeforePost(AEnv, ADataSet, "Tek_LandCardFrm", false);
}

// ---- the object-tree card ----

// The tree card shown and listening, over this dataset.
IObjectTreeWindow* TreeCardOver(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet, bool AControls)
{
    // The scroll rules are registered for several datasets, so the card's name is not enough: its
    // tree dataset must be this very object, compared by address. Otherwise scrolling another list
    // would reload the card.
    auto* w = dynamic_cast<IObjectTreeWindow*>(GateWindow(AEnv.Windows, L("Tek_CardFrm"), ADataSet, true, AControls));
    return w && w->TreeDataSet() == &ADataSet ? w : nullptr;
}

// The card of the current tree row shown in the tree card.
void TreeCardAfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(TreeCardOver(AEnv, ADataSet, true), [&](IOwningWindow* w) {
        // The static_cast holds because TreeCardOver found this window by a dynamic_cast to the
        // same interface.
        static_cast<IObjectTreeWindow*>(w)->ReInitCard(1, ADataSet.FieldByName(L("SpReestr_ID")).Value(), 0);
    });
}

// The embedded card of the current row may refuse to close.
void TreeCDS_BeforeScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(TreeCardOver(AEnv, ADataSet, false), [](IOwningWindow* w) {
        // Aborting before the scroll keeps the dataset on its current row, so the tree and the
        // card that would not close still agree.
        if (!static_cast<IObjectTreeWindow*>(w)->BeforeTreeScroll())
            Abort();
    });
}

// The resettlement window follows the row of its own copy.
void ResettlementCDSAfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // The window is looked up by the dataset and not by a class name, so a scroll reaches the
    // window that owns this copy.
    if (IOwningWindow* w = AEnv.Windows.FormOf(ADataSet))
        w->RefreshCommands(L("AfterScroll"));
}

} // namespace

// The treasury flag: the stored one with the old treasury, else the balance holder being the treasury.
void CalcInKazna(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Swallowed([&] {
        db::TField* in = ADataSet.FindField(L("InKazna"));
        if (!in)
            return;
        const QString old = FieldText(ADataSet, "OldInKazna");
        // With the old treasury the stored flag is copied as a value, so a null stays null.
        // Otherwise the result is always Y or N, and a stored Y wins even when the balance holder
        // is someone else.
        if (AEnv.Constant(L("OldKazna")) == QLatin1String("Y"))
            in->SetValue(ADataSet.FieldByName(L("OldInKazna")).Value());
        else {
            const QString kazna = AEnv.Constant(L("Kazna_ID"));
            // An empty constant becomes -1, so that it does not match a balance holder of 0. With
            // Kazna_ID "17", BalID 17 gives Y; BalID 18 gives N unless the old flag is Y.
            const bool byBalance = ADataSet.FindField(L("BalID")) && !FieldNull(ADataSet, "BalID")
                && FieldInt(ADataSet, "BalID") == (kazna.isEmpty() ? -1 : kazna.toInt());
            in->SetAsString(byBalance || old == QLatin1String("Y") ? L("Y") : L("N"));
        }
        // Read from the flag just set, so this must stay after it. A dataset without the label
        // field still gets its flag.
        if (db::TField* label = ADataSet.FindField(L("KaznaLabel"))) {
            if (in->AsString() == QLatin1String("Y"))
                label->SetAsString(Text("КАЗНА"));
            else
                label->Clear();
        }
    });
}

namespace {

// How a house of flats was handed over.
void CalcSposobPeredachi(db::TDataSet& ADataSet)
{
    db::TField* f = ADataSet.FindField(L("SposobPeredachi"));
    // Only registry 61 has this text; in rows of other registries the field is left untouched.
    if (!f || FieldInt(ADataSet, "SpReestr_ID") != 61)
        return;
    const int32_t state = FieldInt(ADataSet, "SpState_ID");
    // The flat-by-flat flag outranks the state: a row in state 4 with the flag Y is shown as
    // handed over by flats, not as never handed over.
    if (FieldText(ADataSet, "PeredanoPokvartirno") == QLatin1String("Y"))
        f->SetAsString(Text("Передано поквартирно"));
    else if (state == 2 || state == 3 || state == 21)
        f->SetAsString(Text("Передано полностью"));
    else if (state == 4 || state == 5)
        f->SetAsString(Text("Не передавалось"));
    else
        f->SetAsString(Text("Не определено"));
}

// The innermost of three nested handlers: LandCDSCalcFields calls it and adds the contract text,
// and AppartCDSCalcFields calls that one and adds the handover text. A step added here therefore
// reaches all three datasets.
void AppartLandCDSCalcFields(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    CalcFullKNum(ADataSet);
    CalcInKazna(AEnv, ADataSet);
    CalcAreaName(ADataSet);
    CalcDoljaFields(ADataSet, RoundWhole(AEnv));
}

void LandCDSCalcFields(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    AppartLandCDSCalcFields(AEnv, ADataSet);
    SetDogDisplayStr(ADataSet);
}

void AppartCDSCalcFields(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    LandCDSCalcFields(AEnv, ADataSet);
    CalcSposobPeredachi(ADataSet);
}

} // namespace

void CalcAreaName(db::TDataSet& ADataSet)
{
    db::TField* area = ADataSet.FindField(L("CalcArea"));
    if (!area)
        return;
    // The address's own area wins over the one of its town. A source that is absent or null is
    // passed over; an empty text that is not null still counts as found. When neither has a value,
    // CalcArea is not written.
    for (const char* source : {"AdrArea", "GorodArea"})
        if (const db::TField* f = ADataSet.FindField(L(source)); f && !f->IsNull()) {
            area->SetValue(f->Value());
            return;
        }
}

void RegisterAddressObjectRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("AdrCDS_", deBeforePost, "AdrCDS_BeforePost", &AdrCDS_BeforePost);
    ARegistry.Own("AdrCDS_", deAfterPost, "AdrCDS_AfterPost", &AdrCDS_AfterPost);
    ARegistry.Own("AdrCDS_", deAfterScroll, "AdrCDS_AfterScroll", &AdrCDS_AfterScroll);
    // the address, building, tree and history rows name their area alike, each under its own handler
    ARegistry.Own("AdrCDS_", deOnCalcFields, "AdrCDS_CalcFields", &AreaNameCalcFields);
    ARegistry.Own("BuildCDS", deOnCalcFields, "BuildCDSCalcFields", &AreaNameCalcFields);
    ARegistry.Own("TreeCDS_", deOnCalcFields, "TreeCDS_CalcFields", &AreaNameCalcFields);
    // On gives no function of its own: it ties the dataset to a handler by name, here the one
    // registered for TreeCDS_ just above. A change to that handler changes both datasets.
    ARegistry.On("ObjInfoCDS_", deOnCalcFields, "TreeCDS_CalcFields");
    ARegistry.Own("HistCDS_", deOnCalcFields, "HistCDS_CalcFields", &AreaNameCalcFields);

    // In the order of TNameKind. A row with nkNp, value 3, takes the fourth entry, which fills NP
    // from SpNpCDS.
    static constexpr TFieldRule kNameRules[] = {&FillNameRule<kGorodBook, kGorod, kName>, &FillNameRule<kRaiBook, kRai, kName>,
        &FillNameRule<kStreetBook, kStreet, kName>, &FillNameRule<kNpBook, kNp, kName>, &FillNameRule<kAreaBook, kAdrArea, kName>,
        &FillQuarterRule<kKvartal, kArea>, &FillQuarterRule<kLandKvartal, kLandArea>};
    for (const TNameHandler& h : kNameHandlers) {
        // The function is first registered under the handler's name, then the dataset's field is
        // tied to that name.
        ARegistry.FieldHandler(h.Handler, kNameRules[h.Kind]);
        ARegistry.OnChange(h.DataSet, h.Field, h.Handler);
    }

    ARegistry.Own("AppartCDS", deBeforePost, "AppartCDSBeforePost", &AppartCDSBeforePost);
    ARegistry.Own("LandCDS", deBeforePost, "LandCDSBeforePost", &LandCDSBeforePost);
    // These two datasets get only their record number before a post; the card checks and the copy
    // into the card's list belong to AppartCDS and LandCDS.
    ARegistry.Own("AppartLandCDS", deBeforePost, "AppartLandCDSBeforePost", &SetRecNo);
    ARegistry.Own("TreeCDS_", deBeforePost, "TreeCDS_BeforePost", &SetRecNo);
    // the object-tree card follows the row of each list it shows
    ARegistry.Own("AppartCDS", deAfterScroll, "AppartCDSAfterScroll", &TreeCardAfterScroll);
    ARegistry.Own("LandCDS", deAfterScroll, "LandCDSAfterScroll", &TreeCardAfterScroll);
    ARegistry.Own("TreeCDS_", deAfterScroll, "TreeCDS_AfterScroll", &TreeCardAfterScroll);
    ARegistry.On("ObjInfoCDS_", deAfterScroll, "TreeCDS_AfterScroll");
    ARegistry.Own("TreeCDS_", deBeforeScroll, "TreeCDS_BeforeScroll", &TreeCDS_BeforeScroll);
    ARegistry.On("ObjInfoCDS_", deBeforeScroll, "TreeCDS_BeforeScroll");
    ARegistry.Own("ResettlementCDS", deAfterScroll, "ResettlementCDSAfterScroll", &ResettlementCDSAfterScroll);
    ARegistry.Own("AppartCDS", deOnCalcFields, "AppartCDSCalcFields", &AppartCDSCalcFields);
    ARegistry.Own("LandCDS", deOnCalcFields, "LandCDSCalcFields", &LandCDSCalcFields);
    ARegistry.Own("AppartLandCDS", deOnCalcFields, "AppartLandCDSCalcFields", &AppartLandCDSCalcFields);
}

} // namespace ormel::client::datasets
