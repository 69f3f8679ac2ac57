/*
 * Turns a queue kind into the register of objects it hands out, then lets the user take one
 * object, picked from a register list or typed as a code. Both ways ask about a pledge before they
 * return the object's ID, and return 0 when nothing is taken. The list's pick comes back through
 * the shared SprChoice record, so that path clears the flag first and reads the record afterwards.
 */
#include "client/services/openers/QueueObjects.h"

#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/DateTime.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"

namespace ormel::client::services {

namespace {

constexpr int kPropertyTableKind = 1;

bool Ask(const QString& AText, bool ADefaultYes)
{
    return ui::MessageDlgButtons(AText, ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, ADefaultYes ? 1 : 2)
        == 1;
}

// Asks only about a pledged object; an unpledged one passes without a dialog.
bool PledgeAccepted(int AObjID, bool ADefaultYes)
{
    return !IsObjInZalog(AObjID) || Ask(QStringLiteral("Объект передан в залог!\r\rПродолжить?"), ADefaultYes);
}

} // namespace

int QueueKindObjReestr(int AKindID)
{
    db::TDataSet& kinds = RefBookDataSet(QStringLiteral("SpCMCKindCDS"));
    if (AKindID == 0 || !kinds.Active() || !kinds.Locate(QStringLiteral("ID"), Variant(int32_t(AKindID))))
        return 0;
    const db::TField* f = kinds.FindField(QStringLiteral("ObjSpReestr_ID"));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

bool QueueKindHandsOutProperty(int AKindID)
{
    const int reestr = QueueKindObjReestr(AKindID);
    return reestr != 0 && IsReestrInItem(reestr, QStringLiteral("sAppartTable"));
}

int ChooseQueueObject(int AKindID, int ATableKind, int ACurrent, bool AChoose)
{
    const int objReestr = QueueKindObjReestr(AKindID);
    // An explicit table kind wins; with 0 the queue kind decides, and a kind that names no
    // register falls to 2, the land list.
    const int tableKind = ATableKind != 0 ? ATableKind : QueueKindHandsOutProperty(AKindID) ? kPropertyTableKind : 2;
    TReestrMenuItem ofKind;
    const TReestrMenuItem* item = nullptr;
    // The kind's own register is used only when the caller left the table kind open and the kind
    // names one; otherwise the general list is.
    if (ATableKind == 0 && objReestr != 0) {
        GetReestrItemByReestrID(objReestr, {}, ofKind);
        item = &ofKind;
    } else {
        item = GetReestrItemByWorkName(tableKind == kPropertyTableKind ? QStringLiteral("sAppart") : QStringLiteral("sLand"));
    }
    // A pick left from an earlier window would otherwise pass the check below when this one closes
    // without one.
    SprChoice().Choose = false;
    const bool shown = tableKind == kPropertyTableKind ? ShowAppartSpis(item, ACurrent, AChoose, {}, {})
                                                       : ShowLandSpis(item, ACurrent, AChoose, {}, {});
    if (!shown || !AChoose || !SprChoice().Choose || SprChoice().ID == 0)
        return 0;
    const int id = SprChoice().ID;
    return PledgeAccepted(id, false) ? id : 0;
}

int AcceptQueueObjectCode(const QString& ACode, QString& AError, bool APledgedPropertyDefaultYes)
{
    AError.clear();
    const QString code = ACode.trimmed();
    const int id = code.toInt();
    // Property is tried first, so a code found in both registers is taken as property.
    if (FindAppartByCode(code, false)) {
        if (!PledgeAccepted(id, APledgedPropertyDefaultYes))
            return 0;
        if (IsObjEmergency(id, TDateTime::Today()) && !Ask(QStringLiteral("Объект является аварийным!\r\rПродолжить?"), false))
            return 0;
        return id;
    }
    if (FindLandByCode(code, false))
        return PledgeAccepted(id, false) ? id : 0;
    AError = QStringLiteral("Объект с кодом ") + code + QStringLiteral(" в Базе не найден!\r\n\r\nДля отмены нажмите ESC!");
    return 0;
}

} // namespace ormel::client::services
