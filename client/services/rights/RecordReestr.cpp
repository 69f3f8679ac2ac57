/*
 * Works out the register behind a card or record and what follows from it. The card's register
 * comes from the menu item or from the current row, depending on the mode; the object kind comes
 * from the first tree item in a fixed table that holds the register. Two flags are read from
 * reference books. The wording of register numbers turns on one shared switch, INOWording(), which
 * GetNReestrCaption reads at each call.
 */
#include "client/services/rights/RecordReestr.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "core/OrmelError.h"

namespace ormel::client::services {

int GetCardReestrID(db::TDataSet* ADataSet, const TReestrMenuItem* AItem, int AMode)
{
    int r = 0;
    // Mode 7 is tested first, so it takes the item's register even over a dataset with rows. Mode
    // 3 ignores the current row, while mode 4, a copy, keeps the row's register.
    if (AMode == 7)
        r = GetFirstReestrID(AItem);
    else if (IsDataSetEmpty(ADataSet) || AMode == 3)
        r = GetFirstAddableReestrID(AItem);
    else
        r = GetDataSetReestrID(ADataSet, 0);
    if (r == 0)
        throw EOrmelError(QStringLiteral("Не удалось определить реестр!"));
    return r;
}

namespace {

struct TObjKindRow {
    const char* WorkName;
    int Kind;
};
constexpr TObjKindRow kObjKinds[] = {{"sAppart", 1}, {"sIK", 1}, {"sAkcii", 1}, {"sAppartDolja", 1}, {"sDvig", 2}, {"sUrFiz", 3},
    {"sReclama", 5}, {"sLandTable", 10}};

// A department's tree without one of the items (no property complexes kept) simply has no register in it.
template <typename Test> int ObjKindBy(Test ATest)
{
    // The table's order decides when several items hold the register. The item is looked up in the
    // tree first, so ATest is not asked about one the tree lacks.
    for (const TObjKindRow& r : kObjKinds)
        if (const QString name = QString::fromLatin1(r.WorkName); FindReestrItemByWorkName(name) && ATest(name))
            return r.Kind;
    return 0;
}

} // namespace

int GetReestrObjKind(const TReestrMenuItem* AItem)
{
    return ObjKindBy([&](const QString& AWorkName) { return IsReestrItemWithin(AItem, AWorkName); });
}

int GetReestrObjKindByID(int AReestrID)
{
    return ObjKindBy([&](const QString& AWorkName) { return IsReestrInItem(AReestrID, AWorkName); });
}

void GetNReestrCaption(const TReestrMenuItem* AItem, int ANumber, QString& AText)
{
    const int kind = AItem ? AItem->SpQueryName_ID : 0;
    // Query kind 4 keeps the ordinary wording even with the switch on. With it on, kind 1 and
    // number 4 give "ИНОН/ИНОД", while number 1 gives "ИНОД" inside sDvig and "ИНОН" elsewhere.
    if (!INOWording() || kind == 4) {
        switch (ANumber) {
        case 1: AText = QStringLiteral("№ в реестре"); break;
        case 2:
        case 7: AText = QStringLiteral("Номер в реестре"); break;
        case 3: AText = QStringLiteral("реестровый номер"); break;
        case 4: AText = QStringLiteral("реестрового номера"); break;
        case 5: AText = QStringLiteral("номеров в реестре"); break;
        case 6: AText = QStringLiteral("номер в реестре"); break;
        default: break;
        }
        return;
    }
    if (ANumber < 1 || ANumber > 7)
        return;
    if (kind == 1 && (ANumber == 4 || ANumber == 7)) {
        AText = QStringLiteral("ИНОН/ИНОД");
        return;
    }
    const QString short_ = IsReestrItemWithin(AItem, QStringLiteral("sDvig")) ? QStringLiteral("ИНОД") : QStringLiteral("ИНОН");
    switch (ANumber) {
    case 1:
    case 3:
    case 4:
    case 6:
    case 7: AText = short_; break;
    case 2: AText = QStringLiteral("Идентификационный номер объекта"); break;
    case 5: AText = QStringLiteral("идентификационных номеров объекта"); break;
    default: break;
    }
}

bool IsINOBalansTagUsed(int ACategoryID)
{
    // Category 0 makes "0 in (0, ID)" true for each row, so any template counts; 5 matches the row
    // with ID 5 alone. In charindex the bracket is an ordinary character, which it would not be in
    // LIKE.
    return GetSQLInt(QStringLiteral("select case when exists(select ID from SpReestrCategory where %1 in (0, ID) and "
                                    "charindex('[ИНОБалансодержателя', NTemplate) > 0) then 1 else 0 end as IsUsed")
                         .arg(ACategoryID))
        == 1;
}

bool RecordHasReestrCategory(db::TDataSet* ADataSet)
{
    if (ReadConstValue(QStringLiteral("AutoCreateNReestr"), QStringLiteral("N"), true) != QLatin1String("Y"))
        return false;
    // A null dataset, an absent field and a null value all read as 0.
    auto intOf = [&](const char* AName) {
        const db::TField* f = ADataSet ? ADataSet->FindField(QString::fromLatin1(AName)) : nullptr;
        return f && !f->IsNull() ? f->AsInteger() : 0;
    };
    return GetReestrCategoryID(intOf("SpReestr_ID"), intOf("SpPodReestr_ID")) != 0;
}

namespace {

bool BookFlag(const char* ABook, int AID, const char* AField)
{
    const Variant v
        = GetSprFieldValue(&RefBookDataSet(QString::fromLatin1(ABook)), Variant(int32_t(AID)), QString::fromLatin1(AField));
    // The flag is on for Y in either case, blanks around it ignored; no value means off.
    return !v.IsEmptyOrNull() && v.AsString().trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool IsReestrAdrRequired(int AReestrID)
{
    return BookFlag("SpReestrCDS", AReestrID, "IsAdrRequired");
}

bool IsIskEtapFinal(int AIskEtapID)
{
    return BookFlag("SpIskEtapCDS", AIskEtapID, "IsFinal");
}

int GetCDSBaseID(db::TDataSet* ADataSet, int ADefault)
{
    if (IsDataSetEmpty(ADataSet))
        return ADefault;
    int r = ADefault;
    try {
        if (const db::TField* f = ADataSet->FindField(QStringLiteral("SpBase_ID")); f && !f->IsNull())
            r = f->AsInteger();
    } catch (const std::exception&) {
    }
    // A dataset with ImportPlatTypeStr gives -1 in place of the base just read, unless the query
    // kind of register 200 is one of those listed: kind 5 keeps the base, kind 10 gives -1.
    if (ADataSet->FindField(QStringLiteral("ImportPlatTypeStr"))) {
        const int kind = GetReestrQueryNameID(200);
        const bool listRegister = (kind >= 1 && kind <= 9) || kind == 14 || kind == 26 || kind == 30;
        if (!listRegister)
            r = -1;
    }
    return r;
}

bool& INOWording()
{
    return Services().Value<struct INOWordingTag, bool>();
}

} // namespace ormel::client::services
