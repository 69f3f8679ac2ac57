#include "client/shell/MainCards.h"

#include "client/foundation/OrmelClientDataSet.h"
#include "client/shell/ReestrMenuItem.h"
#include "core/OrmelError.h"

#include <algorithm>
#include <iterator>

namespace ormel::client {

namespace {

const TReestrMenuItem* GCardItem = nullptr;

// The arguments, one letter each: I item, M mode, R record (0 when adding), B first register of the
// item, T true, F false, Z 0, X -1, N none, S empty text. The datasets: D the list's, n none.
struct TCardRow {
    int Kinds[3]; // 0: none
    const char* ClassName;
    const char* Method;
    const char* Args;
    const char* DataSets;
    bool NeedsClientDataSet;
};

constexpr TCardRow kCards[] = {
    {{2, 3, 4}, "TCardFrm", "FirstInit", "INNTM", "Dnn", false},
    {{5, 6, 7}, "TArendaCardFrm", "FirstInit", "ITM", "Dn", false},
    {{8, 9, 30}, "TLArendaCardFrm", "FirstInit", "ITM", "D", false},
    {{11}, "TIskCardFrm", "Init", "NZZSRMX", "D", true},
    {{12}, "TCMCCardFrm", "Init", "ISZRM", "D", true},
    {{13}, "TzkMainCardFrm", "Init", "ISSZM", "D", true},
    {{14}, "TBuildCardFrm", "Init", "MT", "D", true},
    {{15}, "TTransferGNGCardFrm", "Init", "IFM", "Dn", false},
    {{26}, "TUCardFrm", "Init", "RMIB", "D", false},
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

TCardCall CardCallOfKind(
    int AKind, int AMode, db::TDataSet* ADataSet, const TReestrMenuItem& AItem, int ARecordID, int AReportedKind)
{
    for (const TCardRow& row : kCards) {
        if (AKind == 0 || std::find(std::begin(row.Kinds), std::end(row.Kinds), AKind) == std::end(row.Kinds))
            continue;
        if (row.NeedsClientDataSet && !dynamic_cast<TOrmelClientDataSet*>(ADataSet))
            throw EOrmelError(
                QStringLiteral("Режим прямого доступа для данного типа реестра не поддерживается\r\nОбратитесь к разработчику!"));
        TCardCall call;
        call.ClassName = QString::fromLatin1(row.ClassName);
        call.Args.push_back(Variant(QString::fromLatin1(row.Method)));
        const int record = AMode == 3 || AMode == 4 ? 0 : ARecordID;
        for (const char* a = row.Args; *a; ++a) {
            switch (*a) {
            case 'I': call.Args.push_back(Variant(int32_t(AItem.ID))); break;
            case 'M': call.Args.push_back(Variant(int32_t(AMode))); break;
            case 'R': call.Args.push_back(Variant(int32_t(record))); break;
            case 'B': call.Args.push_back(Variant(int32_t(AItem.ReestrIDList.empty() ? 0 : AItem.ReestrIDList.front()))); break;
            case 'T': call.Args.push_back(Variant(true)); break;
            case 'F': call.Args.push_back(Variant(false)); break;
            case 'Z': call.Args.push_back(Variant(int32_t(0))); break;
            case 'X': call.Args.push_back(Variant(int32_t(-1))); break;
            case 'S': call.Args.push_back(Variant(QString())); break;
            default: call.Args.push_back(Variant::Null()); break;
            }
        }
        for (const char* d = row.DataSets; *d; ++d)
            call.DataSets.push_back(*d == 'D' ? ADataSet : nullptr);
        return call;
    }
    throw EOrmelError(QStringLiteral("Не определен вид объекта учета \"SpQueryName_ID - %1\"!").arg(AReportedKind));
}

} // namespace ormel::client
