/*
 * Turns an operation record and one object into a server call and reads the outcome back.
 * RunObjectStep picks the way by the card code: a general path builds the arguments from the
 * method's declared order and calls it, while the address and the two imports have paths of their
 * own. Parameters are looked up by name throughout, so a card and a server method meet only
 * through the names they share. The server call, the cadastral look-up and the row reader are
 * replaceable functions held in static storage, so a replacement stays in force for later steps.
 */
#include "client/massops/MassOper.h"

#include "client/services/core/Services.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/rights/RecordReestr.h"
#include "core/OrmelError.h"
#include "rpc/DispatchConnection.h"
#include "rpc/InterfaceDesc.h"
#include "shared/interface/IDMInterface.h"

#include <QRegularExpression>
#include <QUuid>

namespace ormel::client::massops {

const QString MassOperCodeExportIFNS = QStringLiteral("{8797FD2E-8646-4A7E-980E-534F2E048D41}");
const QString MassOperCodeExportArcViewLand = QStringLiteral("{0012200E-388C-4094-A940-E69D530FB89F}");
const QString MassOperCodeExportArcViewDog = QStringLiteral("{032F165A-AB80-4550-939D-A75224A5F44B}");
const QString MassOperCodeDocOnPrivatization = QStringLiteral("{0E01D788-4C6D-4EF1-B348-FA6983FDBEC9}");
const QString MassOperCodeEDODoc = QStringLiteral("{6B7AE2F7-5442-42DE-8314-8AADD1E022E3}");

// Compares names exactly, case included, and returns the first match. The -1 for a missing name
// must be tested before the result is used as an index.
int FindMassOperParam(const TMassOperParamList& AList, const QString& AName)
{
    for (std::size_t i = 0; i < AList.size(); ++i)
        if (AList[i].Name == AName)
            return int(i);
    return -1;
}

// Updates the entry of that name or appends one, so setting a name twice leaves one entry, in its
// first position.
void SetMassOperParam(
    TMassOperParamList& AList, const QString& AName, const Variant& AValue, const QString& AValueStr, const QString& ADescription)
{
    int i = FindMassOperParam(AList, AName);
    if (i < 0) {
        AList.push_back({});
        i = int(AList.size()) - 1;
    }
    // The reference is taken after the possible push_back, which can move the entries and would
    // leave an earlier reference dangling.
    TMassOperParam& p = AList[std::size_t(i)];
    p.Name = AName;
    p.Value = AValue;
    p.ValueStr = AValueStr;
    // An empty description keeps the caption already stored, so a value can be changed without
    // dropping its entry from the summary text.
    if (!ADescription.isEmpty())
        p.Description = ADescription;
}

// Stores the record under AName; the record's own Name is not used, so a parameter can be copied
// under another name.
void SetMassOperParamRec(TMassOperParamList& AList, const QString& AName, const TMassOperParam& AParam)
{
    SetMassOperParam(AList, AName, AParam.Value, AParam.ValueStr, AParam.Description);
}

TMassOperParam GetMassOperParam(const TMassOperParamList& AList, const QString& AName)
{
    const int i = FindMassOperParam(AList, AName);
    if (i >= 0)
        return AList[std::size_t(i)];
    // A missing name still gives a usable record, carrying the name asked for and a Null value;
    // the list itself is not extended.
    TMassOperParam p;
    p.Name = AName;
    p.Value = Variant::Null();
    return p;
}

Variant GetMassOperParamValue(const TMassOperParamList& AList, const QString& AName)
{
    const int i = FindMassOperParam(AList, AName);
    return i >= 0 ? AList[std::size_t(i)].Value : Variant::Null();
}

Variant GetMassOperParamOleValue(const TMassOperParamList& AList, const QString& AName)
{
    const Variant v = GetMassOperParamValue(AList, AName);
    return v.IsEmptyOrNull() ? Variant::Null() : v;
}

// True for an empty list as well, since no entry then holds a value.
bool MassOperParamsAllNull(const TMassOperParamList& AList)
{
    return std::all_of(AList.begin(), AList.end(), [](const TMassOperParam& p) { return p.Value.IsEmptyOrNull(); });
}

QString MassOperParamsText(const TMassOperParamList& AList)
{
    QStringList parts;
    // The test is on Value, not on ValueStr: an entry with a value but no display text still
    // appears, as its caption and a colon. Two entries come out as "A: 1, B: 2".
    for (const TMassOperParam& p : AList)
        if (!p.Description.isEmpty() && !p.Value.IsEmptyOrNull())
            parts << p.Description + QStringLiteral(": ") + p.ValueStr;
    return parts.join(QStringLiteral(", "));
}

void ClearMassOper(TMassOper& AOper)
{
    // Replacing the whole record also drops the parameter list and returns ShowParamsCard to true.
    AOper = TMassOper();
    // Code gets the null GUID in braces rather than an empty text, so it keeps the same form as
    // the codes of real operations.
    AOper.Code = QUuid().toString(QUuid::WithBraces).toUpper();
    AOper.BeforeSpRepObj_ID = Variant::Null();
}

QString MassOperDisplayName(const TMassOper& AOper)
{
    // An extension made of blanks counts as none, so the name gets no trailing space.
    const QString ext = AOper.NameExt.trimmed();
    return ext.isEmpty() ? AOper.Name : AOper.Name + QLatin1Char(' ') + ext;
}

Variant ConvertParamValue(const Variant& AVarType, const Variant& AVal)
{
    if (AVarType.IsEmptyOrNull() || AVarType.AsInteger() != 1 || AVal.IsEmptyOrNull())
        return Variant::Null();
    bool ok = false;
    // The whole trimmed text must be an integer: " 15 " gives 15, while "1.5" or "15a" gives Null
    // rather than a partial number.
    const int v = AVal.AsString().trimmed().toInt(&ok);
    return ok ? Variant(v) : Variant::Null();
}

bool ReestrInList(const QString& ASpReestrIDList, int AReestr)
{
    QString list = ASpReestrIDList;
    list.remove(QLatin1Char(' '));
    // The commas around both sides make the match cover a whole id. For "3, 12" the text searched
    // is ",3,12,": register 12 is found as ",12,", but register 2 is not, though the digit 2
    // occurs in it. An empty list takes no register.
    return (QLatin1Char(',') + list + QLatin1Char(',')).contains(QLatin1Char(',') + QString::number(AReestr) + QLatin1Char(','));
}

bool ShowsParamsCard(const TMassOper& AOper)
{
    // Normalised the same way as in MassOperMethod, so case and outer blanks in the stored name do
    // not decide whether the card shows.
    const QString code = AOper.ParamsCardName.trimmed().toUpper();
    return AOper.ShowParamsCard && !code.isEmpty() && code != QLatin1String("DELETEOBJECT")
        && code != QLatin1String("DELOBJLAND");
}

namespace {

struct TCodeMethod {
    const char* Code;
    const char* Method;
};
// Codes must be written in upper case here, because the look-up raises its input to upper case and
// then compares exactly. The empty code is a real entry: an operation without a card has its own
// method and is not treated as unknown.
constexpr TCodeMethod kMethods[] = {{"DOCPARAMS", "MassOperDocsTable"},
    {"SETTLEDESTATEINTENTION", "MassOperSettledEstateIntention"}, {"SETTLEDESTATEFACT", "MassOperSettledEstateFact"},
    {"OWNERSPARAMS", "MassOperOwners"}, {"WRITEDOWNESTATE", "MassOperWriteDownEstate"}, {"OWNERSHOZVED", "MassOperOwnersHozVed"},
    {"DOCRECEIPTNOTIFICATION", "MassOperDocReceiptNotification"}, {"DOCCHANGEDETAILSPLAT", "MassOperDocChangeDetailsPlat"},
    {"DELETEOBJECT", "MassOperDeleteObject"}, {"DELOBJLAND", "MassOperDelObjLand"},
    {"GETREESTRNUMBER", "MassOperGetReestrNumber"}, {"SERVITUDE", "MassOperAddServitude"},
    {"PODREESTRPARAMS", "MassOperPodReestr"}, {"CHECKSPARAMS", "MassOperChecks"}, {"OBJLANDPARAMS", "MassOperObjLand"},
    {"CHANGESTATE", "MassOperChangeState"}, {"POMTYPEKIND", "MassOperPomTypeKind"}, {"EXCLUDECMC", "MassOperExcludeCMC"},
    {"ROSREESTRLANDDATAINTODOG", "MassOperImportRRLDIntoDog"}, {"ROSREESTRLANDDATAINTOOBJ", "MassOperImportRRLDIntoObj"},
    {"ISNOREGPARAMS", "MassOperIsNoReg"}, {"CLASSIFICATIONPARAMS", "MassOperClassification"}, {"COSTPARAMS", "MassOperCost"},
    {"MERGTWINAPPARTPARAMS", "MassOperMergTwinAppart"}, {"", "MassOperWithoutParams"},
    // the address goes to its procedure by parameter name (below), not by position
    {"ADRPARAMS", "ExecStoredProc"}};

// The document block's positions of the exclusion step go as not given, whatever the list holds.
const QStringList& DocBlockNames()
{
    // Names are matched exactly against the declared argument names, so a document argument
    // missing from this list would be read from the parameters.
    static const QStringList names {QStringLiteral("NDoc"), QStringLiteral("DDoc"), QStringLiteral("DocEndDat"),
        QStringLiteral("OutNDoc"), QStringLiteral("DocName"), QStringLiteral("SpDocNapr_ID"), QStringLiteral("SpDocType_ID"),
        QStringLiteral("SpDocIst_ID"), QStringLiteral("SpDocState_ID"), QStringLiteral("DocPrim"), QStringLiteral("EDOInt_ID"),
        QStringLiteral("EDOGUID_ID"), QStringLiteral("EDOStr_ID"), QStringLiteral("SpDocsTemplate_ID")};
    return names;
}

// Gives a missing value the form its argument is declared with: an integer goes as 0 and a text as
// an empty string. Other types stay Null. A given value passes through unchanged, without
// conversion to the declared type.
Variant Typed(const Variant& AValue, rpc::TArgType AType)
{
    if (!AValue.IsEmptyOrNull())
        return AValue;
    switch (AType) {
    case rpc::TArgType::Int:
    case rpc::TArgType::Int32: return Variant(int32_t {0});
    case rpc::TArgType::Text: return Variant(QString());
    default: return Variant::Null();
    }
}

// The arguments are passed by reference because the server's output values come back in the same
// array. A function set through MassOperServerCall takes precedence over the application server.
Variant Call(const QString& AMethod, VariantArray& AArgs)
{
    TMassOperServerCall& call = MassOperServerCall();
    if (call)
        return call(AMethod, AArgs);
    return services::Services().AppServer().Invoke(rpc::TRequestKind::Call, AMethod, AArgs);
}

QString ServerFailure(const QString& AText)
{
    return QStringLiteral("Ошибка на сервере приложения!\r\n") + AText;
}

// Calls the method with the arguments, the status and text written back into the result.
void CallStep(const QString& AMethod, VariantArray& AArgs, TMassOperResult& AResult)
{
    // The description is needed after the call, to find the output arguments by name.
    const rpc::TMemberDesc* m = rpc::IDMInterface().Find(AMethod, rpc::TMemberKind::Method);
    try {
        const Variant r = Call(AMethod, AArgs);
        // A non-zero ordinal result counts as a failure just like an exception. It is thrown with
        // no text and caught right below, so the message then holds the general heading alone.
        if (!r.IsEmptyOrNull() && r.IsOrdinal() && r.AsInteger() != 0)
            throw EOrmelError(QString());
    } catch (const std::exception& e) {
        AResult.IsSuccessful = false;
        throw EOrmelError(ServerFailure(QString::fromUtf8(e.what())));
    }
    // Positions in AArgs are matched to declared names, which works because MassOperCallArgs
    // builds one value per declared argument in the same order. A Null status reads as 0, and a
    // method that declares neither name leaves the result's status and text as they were.
    for (std::size_t i = 0; m && i < m->Args.size() && i < AArgs.size(); ++i) {
        const QString name = QString::fromLatin1(m->Args[i].Name.data(), qsizetype(m->Args[i].Name.size()));
        if (name == QLatin1String("SpOperStatus_ID"))
            AResult.SpOperStatus_ID = AArgs[i].IsEmptyOrNull() ? 0 : AArgs[i].AsInteger();
        else if (name == QLatin1String("ResStr"))
            AResult.ResStr = AArgs[i].AsString();
    }
}

// Reads a parameter as text, which suits the "Y" flags the import steps test.
QString ParamText(const TMassOper& AOper, const char* AName)
{
    return GetMassOperParamValue(AOper.Params, QString::fromLatin1(AName)).AsString();
}

TMassOperResult AddressStep(const TMassOper& AOper, const TMassOperObject& AObject, int AUserID, int AMassOper_ID)
{
    // by name ("@" stands for the database's own parameter prefix), so the address parts cannot slide
    // into each other
    static const char* const kParts[] = {"UsedFields", "SpAdrType_ID", "SpArea_ID", "PostIndex", "SpGorod_ID", "SpRai_ID",
        "SpNp_ID", "SpStreet_ID", "Dom", "Litera", "Kv", "AdrOther", "SpAreaRegion_ID", "SpAreaRaion_ID", "SpAreaSelsovet_ID",
        "SpPlanStruct_ID", "SpDom_ID", "Korpus", "Room", "DopField1", "DopField2", "SequenceCorner"};
    // Names and values are parallel lists and must grow together: 5 leading entries, 22 address
    // parts and 2 outputs make 29 of each. Adding to one list alone would shift every later value
    // to the wrong name.
    QStringList names {QStringLiteral("@UserID"), QStringLiteral("@SpMassOper_ID"), QStringLiteral("@MassOper_ID"),
        QStringLiteral("@OperType"), QStringLiteral("@Key_ID")};
    VariantArray values {Variant(AUserID), Variant(AOper.ID), Variant(AMassOper_ID), Variant(0), Variant(AObject.ID)};
    for (const char* p : kParts) {
        names << QLatin1Char('@') + QString::fromLatin1(p);
        // A part the card did not give goes as Null under its name, so it still takes its place in
        // the list.
        values.push_back(GetMassOperParamOleValue(AOper.Params, QString::fromLatin1(p)));
    }
    names << QStringLiteral("@SpOperStatus_ID") << QStringLiteral("@ResStr");
    values.push_back(Variant(0));
    values.push_back(Variant(QString()));
    // The last text names the parameters to be returned, and its order fixes how the reply is read
    // below: status first, then the message.
    VariantArray args {Variant(AOper.ProcName), Variant(names.join(QLatin1Char(';'))), Variant(values),
        Variant(QStringLiteral("@SpOperStatus_ID;@ResStr"))};
    TMassOperResult r;
    const Variant out = Call(QStringLiteral("ExecStoredProc"), args);
    // A reply that is not an array of at least two values leaves the status 0 and the text empty.
    if (out.IsArray() && out.AsArray().size() >= 2) {
        r.SpOperStatus_ID = out.AsArray()[0].IsEmptyOrNull() ? 0 : out.AsArray()[0].AsInteger();
        r.ResStr = out.AsArray()[1].AsString();
    }
    return r;
}

QString NotFoundText(const QString& AWhat, const QString& AError)
{
    return QStringLiteral("Объект не найден или сеть недоступна (") + AWhat + QStringLiteral("). Текст ошибки: ") + AError;
}

// Looks the plot up by its cadastral number and hands the values found to the server as ordinary
// parameters. A missing number or a failed look-up ends the step with status 2 before the import
// method is called.
TMassOperResult ImportIntoObjStep(const TMassOper& AOper, const TMassOperObject& AObject, int AUserID, int AMassOper_ID)
{
    // A copy takes the looked-up values, since the operation passed in is shared by the caller and
    // must stay unchanged.
    TMassOper oper = AOper;
    // The list of chosen fields has a semicolon on both sides of each name: with IsCadCost and IsS
    // set to "Y" it becomes ";CadCost;S;". With no flag set it is a lone semicolon.
    QString used = QStringLiteral(";");
    for (const auto& [flag, field] : {std::pair {"IsDescript", "Descript;"}, std::pair {"IsCadCost", "CadCost;"},
             std::pair {"IsS", "S;"}, std::pair {"IsKatZem", "KatZem;"}})
        if (ParamText(AOper, flag) == QLatin1String("Y"))
            used += QLatin1String(field);
    // Unlike the list above, this one is quite empty when the flag is not "Y".
    const QString dogUsed = ParamText(AOper, "IsCadCostToDog") == QLatin1String("Y") ? QStringLiteral(";CadCost;") : QString();
    TMassOperResult r;
    const auto rows = MassOperRows()(QStringLiteral("select NormalKNum from Land where ID = ") + QString::number(AObject.ID));
    // No row, a row without values and a blank number all end up as the same empty text.
    const QString knum = rows.empty() || rows.front().empty() ? QString() : rows.front().front().AsString().trimmed();
    if (knum.isEmpty()) {
        r.SpOperStatus_ID = 2;
        r.ResStr = QStringLiteral("Не указан кадастровый номер!");
        return r;
    }
    TCadastralInfo info;
    QString error;
    // With no look-up installed the step refuses in the same way as for a plot not found, only
    // with no error text to add.
    if (!CadastralLookup() || !CadastralLookup()(knum, info, error)) {
        r.SpOperStatus_ID = 2;
        r.ResStr = NotFoundText(QStringLiteral("кадастровый номер \"") + knum + QLatin1Char('"'), error);
        return r;
    }
    // The names set from here on must equal the declared argument names of the import method,
    // because MassOperCallArgs finds them by name; a mismatch would send an absent value instead.
    SetMassOperParam(oper.Params, QStringLiteral("UsedFields"), Variant(used), used, {});
    SetMassOperParam(oper.Params, QStringLiteral("DogUsedFields"), Variant(dogUsed), dogUsed, {});
    SetMassOperParam(oper.Params, QStringLiteral("ActualDate"), info.ActualDate, {}, {});
    SetMassOperParam(oper.Params, QStringLiteral("S"), info.S, {}, {});
    SetMassOperParam(oper.Params, QStringLiteral("CadCost"), info.CadCost, {}, {});
    SetMassOperParam(oper.Params, QStringLiteral("CadCostDat"), info.CadCostDat, {}, {});
    SetMassOperParam(oper.Params, QStringLiteral("Descript"), info.Descript, {}, {});
    SetMassOperParam(oper.Params, QStringLiteral("KatZemCode"), info.KatZemCode, {}, {});
    const QString method = QStringLiteral("MassOperImportRRLDIntoObj");
    VariantArray args = MassOperCallArgs(oper, AObject, AUserID, AMassOper_ID, method);
    CallStep(method, args, r);
    return r;
}

// Runs the import once per plot of the contract and folds the outcomes into one result. A plot
// that cannot be looked up is only reported and the loop goes on, but a failing server call throws
// out of it: later plots are not tried, and calls already made are not undone here. A contract
// without plots ends with status 0 and no text.
TMassOperResult ImportIntoDogStep(const TMassOper& AOper, const TMassOperObject& AObject, int AUserID, int AMassOper_ID)
{
    QString used = QStringLiteral(";");
    if (ParamText(AOper, "IsDescript") == QLatin1String("Y"))
        used += QLatin1String("Descript;");
    if (ParamText(AOper, "IsCadCost") == QLatin1String("Y"))
        used += QLatin1String("CadCost;");
    TMassOperResult r;
    // The column order matters: the loop reads the row id, the object id and the cadastral number
    // by position.
    const auto rows = MassOperRows()(
        QStringLiteral(
            "select ID, Obj_ID, (select NormalKNum from Land where ID = ArObj.Obj_ID) as KNum from ArObj where Key_ID = ")
        + QString::number(AObject.ID));
    for (const VariantArray& row : rows) {
        if (row.size() < 3)
            continue;
        TMassOperResult plot;
        const QString knum = row[2].AsString().trimmed();
        TCadastralInfo info;
        QString error;
        if (CadastralLookup() && CadastralLookup()(knum, info, error)) {
            TMassOper oper = AOper;
            // Tells the server which plot row the values belong to; the object id sent with the
            // call is that of the contract and is the same for every plot.
            SetMassOperParam(oper.Params, QStringLiteral("ArObjID"), row[0], {}, {});
            SetMassOperParam(oper.Params, QStringLiteral("UsedFields"), Variant(used), used, {});
            SetMassOperParam(oper.Params, QStringLiteral("CadCost"), info.CadCost, {}, {});
            SetMassOperParam(oper.Params, QStringLiteral("CadCostDat"), info.CadCostDat, {}, {});
            SetMassOperParam(oper.Params, QStringLiteral("Descript"), info.Descript, {}, {});
            const QString method = QStringLiteral("MassOperImportRRLDIntoDog");
            VariantArray args = MassOperCallArgs(oper, AObject, AUserID, AMassOper_ID, method);
            CallStep(method, args, plot);
        } else {
            plot.SpOperStatus_ID = 2;
            plot.ResStr = NotFoundText(QStringLiteral("код объекта \"") + row[1].AsString()
                    + QStringLiteral("\", кадастровый номер \"") + knum + QLatin1Char('"'),
                error);
        }
        // Any non-zero plot status makes the whole contract's status 2, and a later success does
        // not clear it. Plots with statuses 0, 1 and 0 give 2.
        if (plot.SpOperStatus_ID != 0)
            r.SpOperStatus_ID = 2;
        // Texts of all plots are joined with blanks, including those of plots that succeeded with
        // a message.
        if (!plot.ResStr.isEmpty())
            r.ResStr = r.ResStr.isEmpty() ? plot.ResStr : r.ResStr + QLatin1Char(' ') + plot.ResStr;
    }
    return r;
}

} // namespace

QString MassOperMethod(const QString& AParamsCardName)
{
    const QString code = AParamsCardName.trimmed().toUpper();
    // Only a full match counts; an unknown code falls through to the empty result, which
    // RunObjectStep turns into an error.
    for (const TCodeMethod& m : kMethods)
        if (code == QLatin1String(m.Code))
            return QString::fromLatin1(m.Method);
    return {};
}

VariantArray MassOperCallArgs(
    const TMassOper& AOper, const TMassOperObject& AObject, int AUserID, int AMassOper_ID, const QString& AMethod)
{
    const rpc::TMemberDesc* m = rpc::IDMInterface().Find(AMethod, rpc::TMemberKind::Method);
    // An undeclared method is refused before anything is sent, as there would be no argument order
    // to follow.
    if (!m)
        throw EOrmelError(QStringLiteral("Метод \"%1\" сервера приложения не найден").arg(AMethod));
    const QString code = AOper.ParamsCardName.trimmed().toUpper();
    // The common beginning covers both imports, into the object and into the contract; they send
    // OperType 1 where other codes send 0.
    const bool importStep = code.startsWith(QLatin1String("ROSREESTRLANDDATAINTO"));
    VariantArray args;
    // Each declared argument yields exactly one value, so the array matches the declaration
    // position by position. CallStep depends on that when it reads the outputs.
    for (const rpc::TArgDesc& a : m->Args) {
        const QString n = QString::fromLatin1(a.Name.data(), qsizetype(a.Name.size()));
        Variant v;
        // The order of the tests sets the priority: values of the run come first, so a parameter
        // of the same name in the list cannot replace them. SpReestr_ID is the exception for
        // PODREESTRPARAMS, where it passes on to the parameter list instead of taking the object's
        // register. The rules for single codes follow, and only the names left over are looked up
        // as they stand.
        if (n == QLatin1String("UserID"))
            v = Variant(AUserID);
        else if (n == QLatin1String("SpMassOper_ID"))
            v = Variant(AOper.ID);
        else if (n == QLatin1String("ProcName"))
            v = Variant(AOper.ProcName);
        else if (n == QLatin1String("OperType"))
            v = Variant(importStep ? 1 : 0);
        else if (n == QLatin1String("Key_ID") || n == QLatin1String("ObjectID"))
            v = Variant(AObject.ID);
        else if (n == QLatin1String("ObjNumber"))
            v = Variant(AObject.ObjNumber);
        else if (n == QLatin1String("GroupNum"))
            v = Variant(AObject.GroupNum);
        else if (n == QLatin1String("SpReestr_ID") && code != QLatin1String("PODREESTRPARAMS"))
            v = Variant(AObject.JointSpReestr_ID);
        else if (n == QLatin1String("MassOper_ID"))
            v = Variant(AMassOper_ID);
        else if (n == QLatin1String("SpOperStatus_ID"))
            v = Variant(0);
        else if (n == QLatin1String("ResStr"))
            v = Variant(QString());
        else if (n == QLatin1String("OperMode"))
            v = Variant(0);
        else if (code == QLatin1String("MERGTWINAPPARTPARAMS") && (n == QLatin1String("Regim1") || n == QLatin1String("Regim2")))
            v = Variant(n == QLatin1String("Regim1") ? 2 : 4);
        else if (code == QLatin1String("EXCLUDECMC") && DocBlockNames().contains(n))
            v = Variant::Null();
        else if (code == QLatin1String("DOCCHANGEDETAILSPLAT")) {
            // fixed document values: the parameter list is not read
            if (n == QLatin1String("SpDocNapr_ID"))
                v = Variant(40);
            else if (n == QLatin1String("SpDocType_ID"))
                v = Variant(261);
            else if (n == QLatin1String("SpDocIst_ID"))
                v = Variant(3);
            else if (n == QLatin1String("DocName"))
                v = Variant(QStringLiteral("Уведомление об изменении реквизитов перечисления арендной платы"));
            else if (n == QLatin1String("KeyStr"))
                v = Variant(QStringLiteral("Код=УИРПАПЗУ-2015"));
            else
                v = Variant::Null();
        } else if (code == QLatin1String("DOCPARAMS") && n == QLatin1String("DocName"))
            v = GetMassOperParamOleValue(AOper.Params, QStringLiteral("Name")); // the card's own name of it
        else if (code == QLatin1String("GETREESTRNUMBER") && n == QLatin1String("AllowCloseCurNum")) {
            // An absent or empty choice is sent as "N", not as the empty text that the general
            // rule would give.
            const QString s = GetMassOperParamValue(AOper.Params, n).AsString();
            v = Variant(s.isEmpty() ? QStringLiteral("N") : s);
        } else
            v = GetMassOperParamOleValue(AOper.Params, n);
        // Applied to every branch, so a Null chosen above does not always travel as Null: for an
        // integer argument it becomes 0, for a text one an empty string.
        args.push_back(Typed(v, a.Type));
    }
    return args;
}

TMassOperServerCall& MassOperServerCall()
{
    // Starts empty, which Call takes as the sign to use the application server. Callers get a
    // reference and install a function by assigning to it.
    static TMassOperServerCall call;
    return call;
}

TCadastralLookup& CadastralLookup()
{
    static TCadastralLookup lookup; // the program gives the map library's look-up at its start
    return lookup;
}

TMassOperRows& MassOperRows()
{
    // The default reader copies all rows into plain arrays, so the result stays usable after the
    // temporary dataset is gone. No rows gives an empty vector, which both imports handle.
    static TMassOperRows rows = [](const QString& ASQL) {
        std::vector<VariantArray> r;
        auto ds = services::CreateTempDataSet(ASQL);
        for (ds->First(); !ds->Eof(); ds->Next()) {
            VariantArray row;
            for (const db::TField* f : ds->Fields())
                row.push_back(f->Value());
            r.push_back(std::move(row));
        }
        return r;
    };
    return rows;
}

services::TReportVariableList& OperReportVariables()
{
    // One list for the whole program, returned by reference, so what one caller adds the next one
    // sees until it is emptied.
    static services::TReportVariableList list;
    return list;
}

// Entry point for one object. The code is resolved to a method first, so an unknown card stops
// with an error before any server call; the empty code is known and passes.
TMassOperResult RunObjectStep(const TMassOper& AOper, const TMassOperObject& AObject, int AUserID, int AMassOper_ID)
{
    const QString code = AOper.ParamsCardName.trimmed().toUpper();
    const QString method = MassOperMethod(code);
    if (method.isEmpty())
        throw EOrmelError(
            QStringLiteral("Не найдена соответствующая процедура!\r\n\r\nParamsCardName: \"") + code + QLatin1Char('"'));
    // These three codes must branch off before the general path. The address sends name and value
    // lists that MassOperCallArgs does not build, and the imports have to fetch cadastral data
    // before their arguments can be made.
    if (code == QLatin1String("ADRPARAMS"))
        return AddressStep(AOper, AObject, AUserID, AMassOper_ID);
    if (code == QLatin1String("ROSREESTRLANDDATAINTOOBJ"))
        return ImportIntoObjStep(AOper, AObject, AUserID, AMassOper_ID);
    if (code == QLatin1String("ROSREESTRLANDDATAINTODOG"))
        return ImportIntoDogStep(AOper, AObject, AUserID, AMassOper_ID);
    TMassOperResult r;
    VariantArray args = MassOperCallArgs(AOper, AObject, AUserID, AMassOper_ID, method);
    CallStep(method, args, r);
    // Only the wording of the returned message changes; status and data stay as they are. Two
    // patterns are needed because the Russian term appears in two grammatical cases, and neither
    // form contains the other.
    if (code == QLatin1String("GETREESTRNUMBER") && services::INOWording()) {
        r.ResStr.replace(QRegularExpression(QStringLiteral("реестрового номера"), QRegularExpression::CaseInsensitiveOption),
            QStringLiteral("ИНОН/ИНОД"));
        r.ResStr.replace(QRegularExpression(QStringLiteral("реестровый номер"), QRegularExpression::CaseInsensitiveOption),
            QStringLiteral("ИНОН/ИНОД"));
    }
    return r;
}

} // namespace ormel::client::massops
