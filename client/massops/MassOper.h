#pragma once
// One mass operation as the window, its run, the server calls and every parameter card share it: the
// operation record with its named parameters, the result of one object's step, the routines over the
// parameter list, and the step of one object on the server.
#include "client/services/core/ServiceUtils.h"
#include "core/Variant.h"

#include <QString>
#include <functional>
#include <vector>

namespace ormel::client::massops {

struct TMassOperParam {
    QString Name;
    QString Description; // caption in the summary text; empty keeps the entry out of it
    Variant Value; // Null: not given
    QString ValueStr;
};
using TMassOperParamList = std::vector<TMassOperParam>;

struct TMassOper {
    int ID = 0; // 0: no operation
    QString Code; // the GUID text, braced
    QString ProcName, ParamsCardName, Name, NameExt, FullName, Description;
    Variant BeforeSpRepObj_ID;
    QString SpReestrIDList; // as stored, blanks allowed
    bool ShowParamsCard = true;
    QString CannotEditParamList;
    bool IsAutoInit = false;
    TMassOperParamList Params;
};

struct TMassOperResult {
    bool IsSuccessful = true;
    int SpOperStatus_ID = 0;
    QString ResStr;
};

// The operations that need no stored procedure, and the one whose objects are numbered by groups.
extern const QString MassOperCodeExportIFNS;
extern const QString MassOperCodeExportArcViewLand;
extern const QString MassOperCodeExportArcViewDog;
extern const QString MassOperCodeDocOnPrivatization;
// The built-in operation that links a document of an outside document system.
extern const QString MassOperCodeEDODoc;

int FindMassOperParam(const TMassOperParamList& AList, const QString& AName);
void SetMassOperParam(TMassOperParamList& AList, const QString& AName, const Variant& AValue, const QString& AValueStr,
    const QString& ADescription);
void SetMassOperParamRec(TMassOperParamList& AList, const QString& AName, const TMassOperParam& AParam);
TMassOperParam GetMassOperParam(const TMassOperParamList& AList, const QString& AName);
Variant GetMassOperParamValue(const TMassOperParamList& AList, const QString& AName);
// The value as a server call takes it: Empty becomes Null.
Variant GetMassOperParamOleValue(const TMassOperParamList& AList, const QString& AName);
bool MassOperParamsAllNull(const TMassOperParamList& AList);
QString MassOperParamsText(const TMassOperParamList& AList);
void ClearMassOper(TMassOper& AOper);
QString MassOperDisplayName(const TMassOper& AOper);
// A default parameter of the reference book: VarType 1 is an integer (Null when it is not one), any
// other kind is Null.
Variant ConvertParamValue(const Variant& AVarType, const Variant& AVal);

// The register list of an operation takes the register: blanks removed, the ids framed by commas.
bool ReestrInList(const QString& ASpReestrIDList, int AReestr);
// The card is shown: asked for, a card named, and not one of the two deleting operations.
bool ShowsParamsCard(const TMassOper& AOper);

// One object of the list as its step sees it.
struct TMassOperObject {
    int ID = 0;
    int JointSpReestr_ID = 0;
    int GroupNum = 0;
    int ObjNumber = 0; // running number in the run, from 1
};

// The server method of a card code (upper case, trimmed); empty when the code has no step.
QString MassOperMethod(const QString& AParamsCardName);
// The arguments of the step in the method's declared order: the head and tail from the run, the rest
// from the parameters by name (a name the list lacks goes as Null).
VariantArray MassOperCallArgs(
    const TMassOper& AOper, const TMassOperObject& AObject, int AUserID, int AMassOper_ID, const QString& AMethod);

// How a step reaches the server: the method by name, the var arguments written back. The program
// calls the application server; tests put a recorder here.
using TMassOperServerCall = std::function<Variant(const QString& AMethod, VariantArray& AArgs)>;
TMassOperServerCall& MassOperServerCall();
// The public cadastral map as the imports see it: false with the error text when the plot was not
// found or the service cannot be reached (which is all this build can say without the service).
struct TCadastralInfo {
    Variant ActualDate, S, CadCost, CadCostDat, Descript, KatZemCode;
};
using TCadastralLookup = std::function<bool(const QString& AKNum, TCadastralInfo& AInfo, QString& AError)>;
TCadastralLookup& CadastralLookup();
// A one-value read for the imports (the plot's number, the plots of a contract), through the
// service layer's temporary datasets; tests replace it.
using TMassOperRows = std::function<std::vector<VariantArray>(const QString& ASQL)>;
TMassOperRows& MassOperRows();

// The step of one object: raises "Ошибка на сервере приложения!" with the server's text when the call
// fails; a refusal of the procedure is a status, not a failure.
TMassOperResult RunObjectStep(const TMassOper& AOper, const TMassOperObject& AObject, int AUserID, int AMassOper_ID);

// The run's parameters as report templates read them (a report run empties the list).
services::TReportVariableList& OperReportVariables();

} // namespace ormel::client::massops
