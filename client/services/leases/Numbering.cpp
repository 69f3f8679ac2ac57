/*
 * Forms, draws and gives back contract and register numbers, and fills the owner list of a land
 * plot from the owners of the premises on it. Drawing a number is left to server calls: the code
 * passes IDs, gets the number through output Variants and turns a refusal into an exception or a
 * message. Templates and counters are read from a category, where the database's own row may
 * override them, and the templates are searched for tags. The land owners part changes the
 * caller's open data sets with their events switched off, and on an error takes the owners back to
 * a save point.
 */
#include "client/services/leases/Numbering.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetHelpers.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "core/OrmelError.h"

#include <QDate>
#include <cmath>

namespace ormel::client::services {

namespace {

rpc::TAppServer& Server()
{
    return Services().AppServer();
}

// The read of a category's values, the database's own row winning for each.
TSqlRead CategoryValuesRead(int ACategoryID, int ABaseID, const QStringList& AFields)
{
    QStringList columns;
    for (const QString& f : AFields) {
        // The field names become part of the SQL text and cannot be parameters, so each one has to
        // pass this check before it is joined in; the two IDs do go in as parameters.
        CheckSQLIdentifier(f);
        // The inner select gives Null both when the database has no row for the category and when
        // its row leaves the field Null, so each field falls back to the category on its own. A
        // database row with an NTemplate but a Null SpReestrCategoryNum_ID gives its own template
        // together with the category's counter.
        columns << QStringLiteral("coalesce((select b.") + f
                + QStringLiteral(" from SpReestrCategoryBase b where b.SpReestrCategory_ID = c.ID and b.SpBase_ID = :B), c.") + f
                + QStringLiteral(") as ") + f;
    }
    return {QStringLiteral("select ") + columns.join(QStringLiteral(", "))
            + QStringLiteral(" from SpReestrCategory c where c.ID = :C"),
        {{QStringLiteral("C"), Variant(int32_t(ACategoryID))}, {QStringLiteral("B"), Variant(int32_t(ABaseID))}}};
}

// The order is relied on: GetReestrCategoryNumbering takes index 0 as the counter and index 1 as
// the template.
const QStringList kNumberingFields {QStringLiteral("SpReestrCategoryNum_ID"), QStringLiteral("NTemplate")};

// Those values; Nulls without the category.
std::vector<Variant> CategoryValues(int ACategoryID, int ABaseID, const QStringList& AFields)
{
    auto rows = ReadRows(CategoryValuesRead(ACategoryID, ABaseID, AFields));
    // Sized by the fields asked for and not by the row found, so that callers may index the result
    // even when the category does not exist.
    std::vector<Variant> r(size_t(AFields.size()), Variant::Null());
    if (!rows->IsEmpty())
        for (int i = 0; i < AFields.size() && i < rows->Fields().Count(); ++i)
            r[size_t(i)] = rows->Fields()[i]->Value();
    return r;
}

Variant CategoryValue(int ACategoryID, int ABaseID, const QString& AField)
{
    return CategoryValues(ACategoryID, ABaseID, {AField}).front();
}

} // namespace

// A blank template gives the bare number. With the template "[Н]-[ФП(3)]/[Год]", number 15, year
// 2024 and user "Оператор" the result is "15-Опе/2024". Tags are found in either case. The
// replacements run one after another on the same text, so a tag standing inside the number would
// be filled by the later steps.
QString ApplyDogNumTemplate(const QString& ATemplate, const QString& ANumber, int AYear, const QString& AUserName)
{
    if (ATemplate.trimmed().isEmpty())
        return ANumber;
    QString r = ATemplate;
    r.replace(QStringLiteral("[Н]"), ANumber, Qt::CaseInsensitive);
    r.replace(QStringLiteral("[Год]"), QString::number(AYear), Qt::CaseInsensitive);
    r.replace(QStringLiteral("[ФП(3)]"), AUserName.trimmed().left(3), Qt::CaseInsensitive);
    return r;
}

void MakeArDogNum(db::TDataSet* AContract, const Variant& ANumber, int ADogTypeID, QString& AText)
{
    // The field tells the two kinds of contract apart: a contract that has SpArDogType_ID looks
    // its template up in SpArDogType, another one in SpLArDogType.
    const bool property = HasField(AContract, QStringLiteral("SpArDogType_ID"));
    const QString tmpl = SprValue(
        property ? QStringLiteral("SpArDogType") : QStringLiteral("SpLArDogType"), ADogTypeID, QStringLiteral("NTemplate"))
                             .AsString();
    // The year is taken from this computer's current date and not from a date of the contract.
    AText = ApplyDogNumTemplate(tmpl, ANumber.AsString(), QDate::currentDate().year(), CheckSettings().UserName);
}

// True only when automatic contract numbers are switched on, the register is of kind 5 or 8, and
// the contract's type names a numbering category. A contract whose type is still 0 gives false
// without a lookup.
bool IsDogTypeCategoryNumbering(db::TDataSet* AContract, int AReestrID)
{
    const int kind = ReestrQueryKind(GetDataSetReestrID(AContract, AReestrID));
    if (!CheckSettings().AutoCreateDogNum || (kind != 5 && kind != 8))
        return false;
    const QString field = kind == 5 ? QStringLiteral("SpArDogType_ID") : QStringLiteral("SpLArDogType_ID");
    const int type = FieldInt(AContract, field);
    return type
        && SprValue(kind == 5 ? QStringLiteral("SpArDogType") : QStringLiteral("SpLArDogType"), type,
               QStringLiteral("SpDogTypeCategory_ID"))
               .AsInteger()
        != 0;
}

// Opens the type list when it is closed and leaves it open. A type that is not in the list gives
// 0.
int GetDogTypeCategoryID(int ADogTypeID, db::TDataSet* ATypes)
{
    if (!ATypes->Active())
        ATypes->Open();
    TDataSetWalk walk(ATypes, true);
    if (!ATypes->Locate(QStringLiteral("ID"), Variant(int32_t(ADogTypeID))))
        return 0;
    return FieldInt(ATypes, QStringLiteral("SpDogTypeCategory_ID"));
}

// Gets a number from the server and posts it into the contract together with its counter and, when
// ANewState is not 0, the new state. The two output arguments are set after the post has
// succeeded, so on false they still hold what the caller put there. Errors are shown here and do
// not reach the caller as exceptions.
bool GetDogTypeCategoryNumber(int& ACategoryNC_ID, int& ASimpleNumber, db::TDataSet* AContract, int ANewState)
{
    try {
        Variant number {QString()}, simple {int32_t(0)}, category {int32_t(0)}, counter {int32_t(0)}, code {int32_t(0)},
            err {QString()};
        {
            // The inner block limits the hourglass to the server call; it is gone before the
            // contract is written or an error is shown.
            THourGlass hg;
            const int r
                = Server()
                      .Call(QStringLiteral("GetDogTypeCategoryNumber"), int32_t(FieldInt(AContract, QStringLiteral("ID"))),
                          int32_t(GetCurrentUserID()), number, simple, category, counter, code, err)
                      .AsInteger();
            if (r != 0)
                throw EOrmelError(err.AsString());
        }
        // From here the contract's events are off, and both ways out, the normal one and the catch
        // below, have to switch them on again.
        SwitchOffEvents(AContract);
        try {
            // A contract already being edited or inserted is used as it stands, so the Post below
            // also posts the changes that were pending in the row.
            if (AContract->State() != db::dsEdit && AContract->State() != db::dsInsert)
                AContract->Edit();
            AContract->FieldByName(QStringLiteral("DogNum")).SetAsString(number.AsString());
            AContract->FieldByName(QStringLiteral("SimpleNumber")).SetAsInteger(simple.AsInteger());
            AContract->FieldByName(QStringLiteral("SpDogTypeCategoryNC_ID")).SetAsInteger(counter.AsInteger());
            if (ANewState != 0)
                AContract->FieldByName(QStringLiteral("SpState_ID")).SetAsInteger(ANewState);
            AContract->Post();
        } catch (...) {
            // The unfinished row is cancelled while the events are still off. The exception then
            // goes on to the outer catch, which shows it and returns false.
            if (AContract->State() != db::dsBrowse)
                AContract->Cancel();
            SwitchOnEvents(AContract);
            throw;
        }
        SwitchOnEvents(AContract);
        ASimpleNumber = simple.AsInteger();
        ACategoryNC_ID = counter.AsInteger();
        return true;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка формирования номера договора!\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
}

// Gives a contract number back as free. It takes the pair that GetDogTypeCategoryNumber returned,
// the counter and the simple number; the formatted text of the number is not needed. The server
// answers 0 for success.
bool AddDogTypeCategoryNumHole(int ACategoryNC_ID, int ASimpleNumber)
{
    try {
        Variant err {QString()};
        if (Server()
                .Call(QStringLiteral("AddDogTypeCategoryNumHole"), int32_t(ACategoryNC_ID), int32_t(ASimpleNumber), err)
                .AsInteger()
            != 0)
            throw EOrmelError(err.AsString());
        return true;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка освобождения номера!\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
}

// A result of 0 covers both an unknown category and a category without a counter.
int GetReestrCategoryNumID(int ACategoryID, int ABaseID)
{
    const Variant v = CategoryValue(ACategoryID, ABaseID, QStringLiteral("SpReestrCategoryNum_ID"));
    return v.IsEmptyOrNull() ? 0 : v.AsInteger();
}

void GetReestrCategoryNTemplate(int ACategoryID, int ABaseID, QString& ATemplate)
{
    ATemplate = CategoryValue(ACategoryID, ABaseID, QStringLiteral("NTemplate")).AsString();
}

// Only builds the read and does not run it. The columns come in the order of kNumberingFields,
// with the same fallback from database to category as in GetReestrCategoryNumbering.
TSqlRead ReestrCategoryNumberingRead(int ACategoryID, int ABaseID)
{
    return CategoryValuesRead(ACategoryID, ABaseID, kNumberingFields);
}

// Gets both values with one query, where GetReestrCategoryNumID and GetReestrCategoryNTemplate
// together would take two. Without the category the results are 0 and an empty template.
void GetReestrCategoryNumbering(int ACategoryID, int ABaseID, int& ANumID, QString& ATemplate)
{
    const std::vector<Variant> v = CategoryValues(ACategoryID, ABaseID, kNumberingFields);
    ANumID = v[0].IsEmptyOrNull() ? 0 : v[0].AsInteger();
    ATemplate = v[1].IsEmptyOrNull() ? QString() : v[1].AsString();
}

// The brackets may be left out of ATag: "#" is searched as "[#]". A tag with parameters counts
// too, because the tag is also searched with "(" in place of its closing bracket: "ФП" becomes
// "[ФП(" and is found in "[ФП(3)]". Unlike the replacements in ApplyDogNumTemplate, this search
// minds the case.
bool TemplateHasTag(const QString& ATemplate, const QString& ATag)
{
    QString tag = ATag.trimmed();
    if (tag.isEmpty())
        return false;
    if (!tag.startsWith(QLatin1Char('[')))
        tag.prepend(QLatin1Char('['));
    if (!tag.endsWith(QLatin1Char(']')))
        tag.append(QLatin1Char(']'));
    const QString open = tag.left(tag.size() - 1) + QLatin1Char('(');
    const QString t = ATemplate.trimmed();
    return !t.isEmpty() && (t.contains(tag) || t.contains(open));
}

bool NTemplateHasTag(int ACategoryID, int ABaseID, const QString& ATag)
{
    // A blank tag is never found, so the template need not be read for it.
    if (ATag.trimmed().isEmpty())
        return false;
    QString t;
    GetReestrCategoryNTemplate(ACategoryID, ABaseID, t);
    return TemplateHasTag(t, ATag);
}

// Reads the template once and tests it for the three tags; going through NTemplateHasTag would
// repeat the query for each tag tried.
bool NTemplateHasBalansHolderTag(int ACategoryID, int ABaseID)
{
    QString t;
    GetReestrCategoryNTemplate(ACategoryID, ABaseID, t);
    for (const char* tag : {"[НКБалансодержателя]", "[РНБалансодержателя]", "[ИНОБалансодержателя]"})
        if (TemplateHasTag(t, QString::fromUtf8(tag)))
            return true;
    return false;
}

// A simple number means something only within its counter, so both are compared: the object's
// number 12 from another counter does not count as a match.
bool NReestrNumberExists(int AObjID, int ASequenceID, int ASimpleNumber)
{
    return GetSQLInt(
               QStringLiteral("select case when exists(select ID from NReestr where Key_ID = :K and SpReestrCategoryNum_ID = :S "
                              "and SimpleNumber = :N) then 1 else 0 end as IsExists"),
               {{QStringLiteral("K"), Variant(int32_t(AObjID))}, {QStringLiteral("S"), Variant(int32_t(ASequenceID))},
                   {QStringLiteral("N"), Variant(int32_t(ASimpleNumber))}})
        == 1;
}

TReestrCategoryNumber GetReestrCategoryNumber(int AObjID, bool ATemporary)
{
    // the server draws for the user of its session; the user given here is not trusted
    Variant number {QString()}, simple {int32_t(0)}, category {int32_t(0)}, counter {int32_t(0)}, code {int32_t(0)},
        err {QString()};
    const int r = Server()
                      .Call(QStringLiteral("GetReestrCategoryNumber"), int32_t(AObjID), int32_t(ATemporary ? 1 : 0),
                          int32_t(GetCurrentUserID()), number, simple, category, counter, code, err)
                      .AsInteger();
    // A refusal leaves as an exception carrying the server's text. Unlike GetDogTypeCategoryNumber
    // nothing is shown here, so the caller has to be ready to catch it.
    if (r != 0)
        throw EOrmelError(err.AsString());
    TReestrCategoryNumber n;
    n.Number = number.AsString();
    n.SimpleNumber = simple.IsEmptyOrNull() ? 0 : simple.AsInteger();
    n.CategoryID = category.IsEmptyOrNull() ? 0 : category.AsInteger();
    n.CounterID = counter.IsEmptyOrNull() ? 0 : counter.AsInteger();
    return n;
}

// Returns no result and swallows a failed call, so a caller cannot conclude from its return that
// the reservation is gone.
void RemoveReestrCategoryNumLock(int ACounterID, int ANumber, bool AWithDeleteHole)
{
    try {
        Server().Call(QStringLiteral("RemoveReestrCategoryNumLock"), int32_t(ACounterID), int32_t(ANumber),
            int32_t(AWithDeleteHole ? 1 : 0));
    } catch (const std::exception&) {
        // the reservation ends with the session anyway
    }
}

// Hands a register number back to its counter for later use. A refusal by the server is shown and
// gives false; an exception from the call itself goes through to the caller, which
// AddDogTypeCategoryNumHole would have turned into a message.
bool ReturnNReestrNumber(int ASequenceID, int ASimpleNumber)
{
    Variant err {QString()};
    if (Server().Call(QStringLiteral("WriteNReestrInHole"), int32_t(ASequenceID), int32_t(ASimpleNumber), err).AsInteger() == 0)
        return true;
    ShowError(QStringLiteral("Ошибка сохранения реестрового номера \"") + QString::number(ASimpleNumber)
        + QStringLiteral("\" для дальнейшего использования!") + QStringLiteral("\r\n\r\n") + err.AsString());
    return false;
}

bool ReNumCMC(int AKindID, int AKeyID, int ARealReNum, int& AResultNumber, const QString& AReasonPrim, const QString& AReasonText,
    bool AForKeyOnly)
{
    try {
        THourGlass hg;
        Variant number {int32_t(0)}, ok {int32_t(0)}, err {QString()};
        // This call reports success with 1, where the other numbering calls here use 0. The server
        // takes the reason text before the remark, the reverse of this function's own parameters;
        // both are strings, so swapping them would still compile. AResultNumber is written only on
        // success.
        if (Server()
                .Call(QStringLiteral("ReNumCMC"), int32_t(AKindID), int32_t(AKeyID), int32_t(GetCurrentUserID()),
                    int32_t(ARealReNum), int32_t(AForKeyOnly ? 1 : 0), AReasonText, AReasonPrim, number, ok, err)
                .AsInteger()
            != 1)
            throw EOrmelError(err.AsString());
        AResultNumber = number.AsInteger();
        return true;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка формирования номера!\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
}

// Takes the kind and the key from the record's current row. The record is not written to: the new
// number comes back in AResultNumber and the caller has to store it.
bool ReNumCMCForRecord(db::TDataSet* ARecord, int ARealReNum, bool AForKeyOnly, int& AResultNumber, const QString& AReasonPrim,
    const QString& AReasonText)
{
    return ReNumCMC(FieldInt(ARecord, QStringLiteral("SpCMCKind_ID")), FieldInt(ARecord, QStringLiteral("ID")), ARealReNum,
        AResultNumber, AReasonPrim, AReasonText, AForKeyOnly);
}

int GetCMCFirstNum(int ACMCID)
{
    return GetSQLInt(QStringLiteral("select GetCMCFirstNum(:ID)"), {{QStringLiteral("ID"), Variant(int32_t(ACMCID))}});
}

// ---- land owners from premises owners ----

void LandShareFromPremises(double APremisesS, double ABuildingS, double AUp, double ADown, double& AResultUp, double& AResultDown)
{
    // The owner holds AUp/ADown of the premises, which are APremisesS/ABuildingS of the building,
    // and the product of the two fractions is used as the share of the land. The factor 1000 turns
    // areas with up to three decimals into whole numbers. Premises of 50.5 in a building of 1000
    // with a share of 1/2 give 50500 and 2000000.
    AResultUp = APremisesS * AUp * 1000;
    AResultDown = ABuildingS * ADown * 1000;
    // Takes out common factors of 10, three at most, which is as many as the factor 1000 put in.
    // 50500/2000000 becomes 5050/200000 and then 505/20000, where it stops because 505 does not
    // divide by 10. Other common factors stay in the fraction.
    for (int i = 0; i < 3; ++i) {
        // Rounding serves the divisibility test alone, as a product of decimal areas can miss the
        // whole number by a tiny error; the results themselves are divided unrounded.
        const double u = std::nearbyint(AResultUp), d = std::nearbyint(AResultDown);
        if (std::fmod(u, 10) != 0 || std::fmod(d, 10) != 0)
            break;
        AResultUp /= 10;
        AResultDown /= 10;
    }
}

namespace {

// Raised for a premises owner that lacks a value: shown already, undone without a further message.
class EOwnerRowRefused : public EAbort { };

QString DateOrDash(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() ? QStringLiteral("-") : DateText(AValue.AsDateTime());
}

// With a message, a generator result of 0 becomes an exception. With a null AMessage the 0 is
// returned and the caller has to test for it.
int NewID(const char* AGenerator, const char* AMessage)
{
    const int id = GetGenValue(QString::fromLatin1(AGenerator), true);
    if (id == 0 && AMessage)
        throw EOrmelError(QString::fromUtf8(AMessage));
    return id;
}

void AppendLink(db::TDataSet* ALinks, const char* AGenerator, const char* AMessage, int AOwner, int ADoc, const Variant& AIsOsn,
    db::TDataSet* ASourceDoc)
{
    ALinks->Append();
    ALinks->FieldByName(QStringLiteral("ID")).SetAsInteger(NewID(AGenerator, AMessage));
    ALinks->FieldByName(QStringLiteral("Owners_ID")).SetAsInteger(AOwner);
    ALinks->FieldByName(QStringLiteral("Docs_ID")).SetAsInteger(ADoc);
    // IsOsn belongs to the link and comes from the source link row, while NDoc and DDoc are taken
    // from the document. A field the link data set lacks is passed over.
    for (const char* f : {"IsOsn", "NDoc", "DDoc"})
        if (db::TField* fld = ALinks->FindField(QString::fromLatin1(f)))
            fld->SetValue(QLatin1String(f) == QLatin1String("IsOsn") ? AIsOsn : FieldVal(ASourceDoc, QString::fromLatin1(f)));
    ALinks->Post();
}

} // namespace

// Replaces the land's owners of the type "Owner" by ones worked out from the premises of the
// building on it, with new shares and with copies of their documents and links. The checks down to
// the owners query only read, so a refusal there leaves the passed data sets as they were. Owners
// of other types are kept throughout.
void FormLandOwnersFromAppart(
    db::TDataSet* ALand, db::TDataSet* AOwners, db::TDataSet* ADocs, db::TDataSet* AOutLinks, db::TDataSet* AInLinks)
{
    if (AskButtons(
            QStringLiteral(
                "Список собственников будет сформирован на основании собственников помещений, находящегося на данном участке "
                "здания!\r\nИмеющиеся собственники будут удалены!\r\nПродолжить?"),
            -3, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
        != 1)
        return;
    // This type decides both which existing owners are deleted and which premises owners are read,
    // so without it the run ends before anything is changed.
    const int ownerType = SprIDByWorkName(QStringLiteral("SpOwnerType"), QStringLiteral("Owner"));
    if (ownerType == 0) {
        ShowError(QStringLiteral("Не определен тип субъекта \"Владелец\"!\r\nОбратитесь к администратору системы."));
        return;
    }
    const int land = FieldInt(ALand, QStringLiteral("ID"));
    // Exactly one object of registers 6 and 61 must refer to the land, because each share below is
    // measured against the area of a single building.
    auto buildings = ReadRows(QStringLiteral("select ID from Appart where SpReestr_ID in (6, 61) and Land_ID = :L order by ID"),
        {{QStringLiteral("L"), Variant(int32_t(land))}});
    if (buildings->IsEmpty()) {
        ShowError(QStringLiteral("Данный земельный участок не связан с объектом имущества!"));
        return;
    }
    if (buildings->RecordCount() > 1) {
        QStringList ids;
        for (buildings->First(); !buildings->Eof(); buildings->Next())
            ids << buildings->Fields()[0]->AsString();
        ShowError(QStringLiteral("На данный земельный участок ссылаются более одного объекта имущества!\r\nКоды объектов: ")
            + ids.join(QStringLiteral(", ")));
        return;
    }
    const int building = buildings->Fields()[0]->AsInteger();
    const QString square = QStringLiteral("(select ID from SpKoef where WorkName iLike 'Square' Limit 1)");
    // Condition for a row in force today: a missing start or end date counts as unlimited, and
    // both border days are included.
    auto valid = [](const char* A) {
        const QString a = QString::fromLatin1(A);
        return QStringLiteral("(") + a + QStringLiteral(".BegDat Is Null Or ") + a + QStringLiteral(".BegDat<=Now()::Date) And (")
            + a + QStringLiteral(".EndDat Is Null Or ") + a + QStringLiteral(".EndDat>=Now()::Date)");
    };
    // ZS here is the building's own area and TotalKS the sum over the objects whose Obj_ID is the
    // building. In the owners query further down ZS means the area of the land instead. Rows with
    // an Arenda_ID are left out of both sums, and a sum without rows is 0.
    auto areas = ReadRows(
        QStringLiteral(
            "select coalesce((select sum(z.Val) from Koef z where z.Key_ID = :B and z.Arenda_ID is null and z.SpKoef_ID = ")
            + square + QStringLiteral(" and ") + valid("z")
            + QStringLiteral("), 0) as ZS, coalesce((select sum(k.Val) from Koef k join Appart a on a.ID = k.Key_ID "
                             "where a.Obj_ID = :B and k.Arenda_ID is null and k.SpKoef_ID = ")
            + square + QStringLiteral(" and ") + valid("k") + QStringLiteral("), 0) as TotalKS"),
        {{QStringLiteral("B"), Variant(int32_t(building))}});
    const double zs = areas->FieldByName(QStringLiteral("ZS")).AsFloat(),
                 totalKS = areas->FieldByName(QStringLiteral("TotalKS")).AsFloat();
    // The margin keeps rounding residue from being taken for an excess: 100.000001 against 100
    // passes, 100.01 does not.
    if (totalKS - zs >= 0.00001) {
        ShowError(QStringLiteral("Суммарная площадь помещений превышает площадь здания!\r\nПлощадь здания: ")
            + QString::number(zs) + QStringLiteral("\r\n") + QStringLiteral("Суммарная площадь помещений: ")
            + QString::number(totalKS));
        return;
    }
    // Picks the area whose validity overlaps the owner's own period, not the one valid today. Open
    // ends are replaced by far-off dates so that they can be compared. Of several matches the one
    // starting last wins, and a row without a start date is taken only when no dated one fits.
    auto area = [&square](const char* ATable, const char* AKey) {
        return QStringLiteral("(select k.Val from ") + QString::fromLatin1(ATable) + QStringLiteral(" k where k.Key_ID = ")
            + QString::fromLatin1(AKey) + QStringLiteral(" and k.Arenda_ID is null and k.SpKoef_ID = ") + square
            + QStringLiteral(
                " and coalesce(k.BegDat,'19000101') <= coalesce(o.EndDat,'20790101') and coalesce(k.EndDat,'20790101') >= "
                "coalesce(o.BegDat,'19000101') order by k.BegDat desc nulls last limit 1)");
    };
    // Gives one row for each owner of each premises, with BS the building's, KS the premises' and
    // ZS the land's area. Premises in states 2 and 21 are skipped. The left join keeps an owner
    // without a UrFiz row, whose name is then Null.
    auto owners = ReadRows(QStringLiteral("select a.ID as KID, o.ID as OID, o.SpOwner_ID, o.SpHozVed_ID, o.SpVidSob_ID, ")
            + area("Koef", "b.ID") + QStringLiteral(" as BS, ") + area("Koef", "a.ID") + QStringLiteral(" as KS, ")
            + area("LKoef", "b.Land_ID")
            + QStringLiteral(" as ZS, o.Dolja_Up, o.Dolja_Down, o.BegDat, o.EndDat, u.Name as OwnerName from Appart a join "
                             "Appart b on b.ID = a.Obj_ID "
                             "join Owners o on o.Key_ID = a.ID left join UrFiz u on u.ID = o.SpOwner_ID where a.Obj_ID = :B and "
                             "o.SpOwnerType_ID = :T "
                             "and not a.SpState_ID in (2,21) order by a.ID, o.ID"),
        {{QStringLiteral("B"), Variant(int32_t(building))}, {QStringLiteral("T"), Variant(int32_t(ownerType))}});
    if (owners->IsEmpty()) {
        ShowError(QStringLiteral("Собственники помещений здания не указаны!"));
        return;
    }
    // Taken before the first deletion, so that the catch below can bring the old owners back; only
    // a TClientDataSet offers it.
    auto* ownersCDS = dynamic_cast<db::TClientDataSet*>(AOwners);
    const int savePoint = ownersCDS ? ownersCDS->SavePoint() : 0;
    // An empty data set has no row to mark, and backToRow then does nothing.
    const db::TBookmark mark = AOwners->IsEmpty() ? db::TBookmark() : AOwners->GetBookmark();
    std::vector<db::TDataSet*> off {AOwners, ADocs, AInLinks};
    if (AOutLinks)
        off.push_back(AOutLinks);
    for (db::TDataSet* d : off)
        SwitchOffEvents(d);
    // Switches the events on again on each way out, be it the early return, an exception or the
    // normal end. It refers to the vector above, which must therefore be declared first and so
    // outlive it.
    struct TOn {
        std::vector<db::TDataSet*>& DS;
        ~TOn()
        {
            for (db::TDataSet* d : DS)
                SwitchOnEvents(d);
        }
    } on {off};
    // The marked row may be one of the owners deleted below, hence the test before going back to
    // it.
    auto backToRow = [&] {
        if (mark.Assigned() && AOwners->BookmarkValid(mark))
            AOwners->GotoBookmark(mark);
    };
    try {
        // Deleting a row already puts the next one under the cursor, so Next is called only for a
        // row that stays; calling it after Delete as well would skip an owner.
        for (AOwners->First(); !AOwners->Eof();) {
            if (FieldInt(AOwners, QStringLiteral("SpOwnerType_ID")) == ownerType)
                AOwners->Delete();
            else
                AOwners->Next();
        }
        for (owners->First(); !owners->Eof(); owners->Next()) {
            // Null reads as 0, so the tests below catch a value left out and a value of 0 alike.
            auto val = [&owners](const char* F) {
                const Variant v = FieldVal(owners.get(), QString::fromLatin1(F));
                return v.IsEmptyOrNull() ? 0.0 : v.AsFloat();
            };
            const double ks = val("KS"), bs = val("BS"), zsLand = val("ZS"), up = val("Dolja_Up"), down = val("Dolja_Down");
            QString missing;
            const std::pair<double, const char*> tests[]
                = {{ks, "Не указана площадь помещения!"}, {bs, "Не указана площадь здания!"},
                    {zsLand, "Не указана площадь земельного участка!"}, {up, "Не указан числитель доли собственника помещения!"},
                    {down, "Не указан знаменатель доли собственника помещения!"}};
            // All five values are tested and the last one failing is reported: if both the
            // premises area and the denominator are missing, the message names the denominator. A
            // building area or denominator of 0 would otherwise give a share with 0 below the
            // line.
            for (const auto& [value, message] : tests)
                if (std::abs(value) < 0.00001)
                    missing = QString::fromUtf8(message);
            if (!missing.isEmpty()) {
                ShowError(missing + QStringLiteral("\r\n") + QStringLiteral("Код здания: ") + QString::number(building)
                    + QStringLiteral("\r\n") + QStringLiteral("Код помещения: ") + FieldStr(owners.get(), QStringLiteral("KID"))
                    + QStringLiteral("\r\n") + QStringLiteral("Собственник: ")
                    + FieldStr(owners.get(), QStringLiteral("OwnerName")) + QStringLiteral(" (код: ")
                    + FieldStr(owners.get(), QStringLiteral("SpOwner_ID")) + QStringLiteral(")") + QStringLiteral("\r\n")
                    + QStringLiteral("Период: с ") + DateOrDash(FieldVal(owners.get(), QStringLiteral("BegDat")))
                    + QStringLiteral(" по ") + DateOrDash(FieldVal(owners.get(), QStringLiteral("EndDat"))));
                // The user has seen the message by now; this only leads to the catch, which takes
                // the owners back and returns quietly.
                throw EOwnerRowRefused();
            }
            double shareUp = 0, shareDown = 0;
            LandShareFromPremises(ks, bs, up, down, shareUp, shareDown);
            const int ownerID = NewID("Owners", nullptr);
            if (ownerID == 0) {
                backToRow();
                return;
            }
            AOwners->Append();
            AOwners->FieldByName(QStringLiteral("ID")).SetAsInteger(ownerID);
            AOwners->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(land);
            AOwners->FieldByName(QStringLiteral("SpOwnerType_ID")).SetAsInteger(ownerType);
            for (const char* f : {"SpOwner_ID", "SpHozVed_ID", "SpVidSob_ID", "BegDat", "EndDat", "OwnerName"})
                if (db::TField* fld = AOwners->FindField(QString::fromLatin1(f)))
                    fld->SetValue(FieldVal(owners.get(), QString::fromLatin1(f)));
            AOwners->FieldByName(QStringLiteral("Dolja_Up")).SetAsFloat(shareUp);
            AOwners->FieldByName(QStringLiteral("Dolja_Down")).SetAsFloat(shareDown);
            // Posted before the documents are handled, because the row is looked up again by its
            // ID further down to receive Docs_ID and DocsOut_ID.
            AOwners->Post();
            const TSQLParams oid {{QStringLiteral("O"), FieldVal(owners.get(), QStringLiteral("OID"))}};
            // The union names a document once even if it is linked both as a ground for inclusion
            // and for exclusion, so it is copied once and can then get both links.
            auto srcDocs = ReadRows(
                QStringLiteral("select * from Docs where ID in (select Docs_ID from OwnersDocsLink where Owners_ID = :O union "
                               "select Docs_ID from OwnersDocsOutLink where Owners_ID = :O) order by ID"),
                oid);
            auto srcIn = ReadRows(QStringLiteral("select * from OwnersDocsLink where Owners_ID = :O"), oid);
            auto srcOut = ReadRows(QStringLiteral("select * from OwnersDocsOutLink where Owners_ID = :O"), oid);
            for (srcDocs->First(); !srcDocs->Eof(); srcDocs->Next()) {
                const int srcID = FieldInt(srcDocs.get(), QStringLiteral("ID"));
                int docID = 0;
                // A document already present with the same NDoc, DDoc, SpDocNapr_ID and
                // SpDocType_ID is used again instead of being copied, so two owners resting on one
                // document share a single copy.
                if (ADocs->Locate(QStringLiteral("NDoc;DDoc;SpDocNapr_ID;SpDocType_ID"),
                        Variant(VariantArray {FieldVal(srcDocs.get(), QStringLiteral("NDoc")),
                            FieldVal(srcDocs.get(), QStringLiteral("DDoc")),
                            FieldVal(srcDocs.get(), QStringLiteral("SpDocNapr_ID")),
                            FieldVal(srcDocs.get(), QStringLiteral("SpDocType_ID"))}),
                        db::loCaseInsensitive))
                    docID = FieldInt(ADocs, QStringLiteral("ID"));
                else {
                    docID = NewID("Docs", "Ошибка получения нового идентификатора документов!");
                    ADocs->Append();
                    ADocs->FieldByName(QStringLiteral("ID")).SetAsInteger(docID);
                    // Keeps the ID of the source document where the data set has the field;
                    // CopiedDocID searches for copies by a field of the same name.
                    if (db::TField* f = ADocs->FindField(QStringLiteral("Old_ID")))
                        f->SetAsInteger(srcID);
                    ADocs->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(land);
                    for (const char* f : {"NDoc", "DDoc", "EndDat", "OutNDoc", "SpDocNapr_ID", "SpDocType_ID", "SpDocIst_ID",
                             "Name", "Prim", "SpDocState_ID", "DELO_ID", "QADE_ID", "NReg", "DReg"})
                        if (db::TField* fld = ADocs->FindField(QString::fromLatin1(f));
                            fld && srcDocs->FindField(QString::fromLatin1(f)))
                            fld->SetValue(FieldVal(srcDocs.get(), QString::fromLatin1(f)));
                    ADocs->Post();
                }
                if (srcIn->Locate(QStringLiteral("Docs_ID"), Variant(int32_t(srcID)))) {
                    AppendLink(AInLinks, "OwnersDocsLink",
                        "Ошибка получения нового идентификатора документов-оснований включения!", ownerID, docID,
                        FieldVal(srcIn.get(), QStringLiteral("IsOsn")), srcDocs.get());
                    // Finds the new owner by ID instead of relying on the cursor still standing
                    // there. Each linked document overwrites Docs_ID: with source documents 5 and
                    // 9 the owner ends up with the one for 9, as the list runs in order of ID.
                    if (AOwners->Locate(QStringLiteral("ID"), Variant(int32_t(ownerID)))) {
                        AOwners->Edit();
                        AOwners->FieldByName(QStringLiteral("Docs_ID")).SetAsInteger(docID);
                        AOwners->Post();
                    }
                }
                // AOutLinks may be null. The documents for exclusion are still copied then, but
                // they get no link and DocsOut_ID is not set.
                if (AOutLinks && srcOut->Locate(QStringLiteral("Docs_ID"), Variant(int32_t(srcID)))) {
                    AppendLink(AOutLinks, "OwnersDocsOutLink",
                        "Ошибка получения нового идентификатора документов-оснований исключения!", ownerID, docID,
                        FieldVal(srcOut.get(), QStringLiteral("IsOsn")), srcDocs.get());
                    if (AOwners->Locate(QStringLiteral("ID"), Variant(int32_t(ownerID)))) {
                        AOwners->Edit();
                        AOwners->FieldByName(QStringLiteral("DocsOut_ID")).SetAsInteger(docID);
                        AOwners->Post();
                    }
                }
            }
        }
        backToRow();
    } catch (const std::exception& e) {
        // The order matters: the unfinished row is cancelled first, the save point then brings
        // back the deleted owners, and only after that can the old bookmark be valid again.
        if (AOwners->State() != db::dsBrowse)
            AOwners->Cancel();
        if (ownersCDS)
            ownersCDS->SetSavePoint(savePoint);
        backToRow();
        if (dynamic_cast<const EOwnerRowRefused*>(&e))
            return;
        throw EOrmelError(QStringLiteral("Ошибка выполнения операции!\r\n") + QString::fromUtf8(e.what()));
    }
}

namespace {

// The copy of a document among the copied documents (filter off, the current row kept); 0 when it was not copied.
int CopiedDocID(db::TDataSet* ADocs, const Variant& AOldID)
{
    if (AOldID.IsEmptyOrNull())
        return 0;
    // The filter could hide the copy being looked for, so it is switched off for the search; text,
    // state and current row are noted here to be put back afterwards.
    const QString filter = ADocs->Filter();
    const bool filtered = ADocs->Filtered();
    const db::TBookmark mark = ADocs->IsEmpty() ? db::TBookmark() : ADocs->GetBookmark();
    ADocs->DisableControls();
    int id = 0;
    try {
        ADocs->SetFiltered(false);
        // After a hit the loop still steps once, past the row found; that does no harm, since the
        // ID is already held and the caller's row is restored below.
        for (ADocs->First(); !ADocs->Eof() && id == 0; ADocs->Next())
            if (const db::TField* old = ADocs->FindField(QStringLiteral("Old_ID"));
                old && !old->IsNull() && old->AsInteger() == AOldID.AsInteger())
                id = ADocs->FieldByName(QStringLiteral("ID")).AsInteger();
    } catch (...) {
        ADocs->SetFilter(filter);
        ADocs->SetFiltered(filtered);
        ADocs->EnableControls();
        throw;
    }
    // The filter returns before the bookmark is tested, so the test is made on the rows the caller
    // works with, and the controls come on last, when the cursor is back in place.
    ADocs->SetFilter(filter);
    ADocs->SetFiltered(filtered);
    if (mark.Assigned() && ADocs->BookmarkValid(mark))
        ADocs->GotoBookmark(mark);
    ADocs->EnableControls();
    return id;
}

} // namespace

// Copies the links of the current source owner to ANewOwnerID and points each at the copy of its
// document. The documents must be in ADocs beforehand, as a link whose document has no copy is
// left out. With ALinks null or ADocs null or closed nothing is copied. An error other than EAbort
// ends in a warning, and links posted before it stay.
void CopyOwnerDocsLinks(db::TDataSet* ASourceOwners, db::TDataSet* ALinks, db::TDataSet* ADocs, const QString& AGenerator,
    int ANewOwnerID, const QString& AOwnerKeyField, const QString& ANestedName)
{
    try {
        if (!ALinks)
            return;
        if (!ALinks->Active())
            ALinks->Open();
        if (!ADocs || !ADocs->Active())
            return;
        db::TDataSet* source = nullptr;
        if (!FindClientDataSetByField(ASourceOwners, source, ANestedName) || !source)
            throw EOrmelError(QStringLiteral("Не найден вложенный набор данных!\r\nОбратитесь к разработчикам!"));
        // a working copy's links follow its current row only when asked
        FollowMasterRow(source, AOwnerKeyField, FieldInt(ASourceOwners, QStringLiteral("ID")));
        if (!source->Active())
            source->Open();
        // the source links are read first: appending to a nested destination may move a shared cursor
        struct TLink {
            int Doc;
            db::TBookmark Row;
        };
        std::vector<TLink> links;
        for (source->First(); !source->Eof(); source->Next())
            if (const int doc = CopiedDocID(ADocs, source->FieldByName(QStringLiteral("Docs_ID")).Value()); doc != 0)
                links.push_back({doc, source->GetBookmark()});
        for (const TLink& l : links) {
            source->GotoBookmark(l.Row);
            const int id = GetGenValue(AGenerator, true);
            if (id == 0)
                return;
            ALinks->Append();
            // The copied record brings the source's values with it, so the new ID, owner and
            // document are set after it; the other way round the old keys could overwrite them.
            CopyRecordFields(source, ALinks, false, false, false, false, QString());
            ALinks->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
            ALinks->FieldByName(AOwnerKeyField).SetAsInteger(ANewOwnerID);
            ALinks->FieldByName(QStringLiteral("Docs_ID")).SetAsInteger(l.Doc);
            ALinks->Post();
        }
    } catch (const EAbort&) {
        // A quiet abort is passed on to the caller and must not end up in the warning below.
        throw;
    } catch (const std::exception& e) {
        if (ALinks && (ALinks->State() == db::dsInsert || ALinks->State() == db::dsEdit))
            ALinks->Cancel();
        ShowWarning(QStringLiteral("Ошибка при копировании документов-оснований!\r") + QString::fromUtf8(e.what()));
    }
}

} // namespace ormel::client::services
