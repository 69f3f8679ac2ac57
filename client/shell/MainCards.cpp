/*
 * Turns the kind of a register into the call of its card window: class name, entry and named
 * arguments. CardCallOfKind looks the kind up in kCards, checks the dataset where the row asks for
 * it and lets the row's function lay out the arguments; opening the window is left to the caller.
 * HasCardOfKind searches the same table, so a new row serves both. The register item of the card
 * is kept apart from this, as a shared pointer with a getter and a setter.
 */
#include "client/shell/MainCards.h"

#include "client/foundation/OrmelClientDataSet.h"
#include "client/shell/ReestrMenuItem.h"
#include "core/OrmelError.h"

#include <algorithm>
#include <iterator>

namespace ormel::client {

namespace {

// Borrowed: nothing here copies or frees the item, so whoever sets it must keep it alive until it
// is replaced or set to null.
const TReestrMenuItem* GCardItem = nullptr;

// What a card of the register is opened with.
struct TCardArgs {
    db::TDataSet* DataSet;
    int Item, Mode, Record, FirstReestr;
};
using services::TWindowArgs;

struct TCardRow {
    // Places left out of a row are filled with 0, so {11} is {11, 0, 0}. Both searches therefore
    // reject kind 0 first; otherwise it would match the row of kind 11.
    int Kinds[3]; // 0: none
    const char* ClassName;
    const char* Entry;
    bool NeedsClientDataSet;
    // A plain function pointer: the lambdas below cannot capture, so whatever a row needs has to
    // come through TCardArgs.
    TWindowArgs (*Args)(const TCardArgs&);
};

// The same value goes by different names from row to row: the mode is "FormMode", "Mode" or
// "AMode". A kind belongs in one row, as the first match wins.
const TCardRow kCards[] = {
    {{2, 3, 4}, "TCardFrm", "FirstInit", false,
        [](const TCardArgs& A) -> TWindowArgs {
            return {{"OutCDS", A.DataSet}, {"RM", A.Item}, {"FormMode", A.Mode}, {"CanEditCard", true}, {"NewID", 0},
                {"BuildCDS", nullptr}, {"AppartCDS", nullptr}, {"DATUMAddObjID", 0}};
        }},
    {{5, 6, 7}, "TArendaCardFrm", "FirstInit", false,
        [](const TCardArgs& A) -> TWindowArgs {
            return {{"OutCDS", A.DataSet}, {"RM", A.Item}, {"FormMode", A.Mode}, {"CanEditCard", true}, {"BuildCDS", nullptr}};
        }},
    {{8, 9, 30}, "TLArendaCardFrm", "FirstInit", false,
        [](const TCardArgs& A) -> TWindowArgs {
            return {{"OutCDS", A.DataSet}, {"RM", A.Item}, {"FormMode", A.Mode}, {"CanEditCard", true}};
        }},
    {{11}, "TIskCardFrm", "Init", true,
        [](const TCardArgs& A) -> TWindowArgs {
            return {{"FromCDS", nullptr}, {"CDS", A.DataSet}, {"IsFromCard", -1}, {"Mode", A.Mode}, {"InitID", A.Record},
                {"DocsCDS", nullptr}, {"InitDocID", 0}, {"ReInit", false}};
        }},
    {{12}, "TCMCCardFrm", "Init", true,
        [](const TCardArgs& A) -> TWindowArgs {
            return {{"CDS", A.DataSet}, {"RM", A.Item}, {"AMode", A.Mode}, {"InitID", A.Record}, {"ReInit", false},
                {"UrFizCDS", nullptr}};
        }},
    {{13}, "TzkMainCardFrm", "Init", true,
        [](const TCardArgs& A) -> TWindowArgs {
            return {{"InitCDS", A.DataSet}, {"RM", A.Item}, {"Mode", A.Mode}, {"ReInit", false}, {"Params", Variant::Null()},
                {"ParentCard", Variant::Null()}};
        }},
    {{14}, "TBuildCardFrm", "Init", true,
        [](const TCardArgs& A) -> TWindowArgs {
            return {{"MainCDS", A.DataSet}, {"Mode", A.Mode}, {"ShowButtons", true}};
        }},
    {{15}, "TTransferGNGCardFrm", "Init", false,
        [](const TCardArgs& A) -> TWindowArgs {
            return {{"CDS", A.DataSet}, {"RM", A.Item}, {"WithSpis", false}, {"ObjCardCDS", nullptr}, {"AMode", A.Mode}};
        }},
    {{26}, "TUCardFrm", "Init", false,
        [](const TCardArgs& A) -> TWindowArgs {
            return {{"ACardID", A.Record}, {"AMode", A.Mode}, {"AReestr", A.FirstReestr}, {"AReestrMenuItem", A.Item},
                {"AOutDataSet", A.DataSet}};
        }},
};

} // namespace

const TReestrMenuItem* CardReestrMenuItem()
{
    return GCardItem;
}

void SetCardReestrMenuItem(const TReestrMenuItem* AItem)
{
    GCardItem = AItem;
}

bool HasCardOfKind(int AKind)
{
    return AKind != 0 && std::any_of(std::begin(kCards), std::end(kCards), [AKind](const TCardRow& ARow) {
        return std::find(std::begin(ARow.Kinds), std::end(ARow.Kinds), AKind) != std::end(ARow.Kinds);
    });
}

TCardCall CardCallOfKind(
    int AKind, int AMode, db::TDataSet* ADataSet, const TReestrMenuItem& AItem, int ARecordID, int AReportedKind)
{
    for (const TCardRow& row : kCards) {
        if (AKind == 0 || std::find(std::begin(row.Kinds), std::end(row.Kinds), AKind) == std::end(row.Kinds))
            continue;
        // A null dataset fails this cast too, so kinds 11 to 14 refuse it as well.
        if (row.NeedsClientDataSet && !dynamic_cast<TOrmelClientDataSet*>(ADataSet))
            throw EOrmelError(
                QStringLiteral("Режим прямого доступа для данного типа реестра не поддерживается\r\nОбратитесь к разработчику!"));
        // Modes 3 and 4 drop the record: record 57 goes on as 57 in mode 1 but as 0 in mode 3. An
        // item without registers gives 0 as its first register.
        const TCardArgs args {ADataSet, AItem.ID, AMode, AMode == 3 || AMode == 4 ? 0 : ARecordID,
            AItem.ReestrIDList.empty() ? 0 : AItem.ReestrIDList.front()};
        TCardCall call {QString::fromLatin1(row.ClassName), QString::fromLatin1(row.Entry), row.Args(args)};
        return call;
    }
    // The message carries AReportedKind, which may differ from the AKind that was searched.
    throw EOrmelError(QStringLiteral("Не определен вид объекта учета \"SpQueryName_ID - %1\"!").arg(AReportedKind));
}

} // namespace ormel::client
