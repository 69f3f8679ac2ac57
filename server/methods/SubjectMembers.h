#pragma once
// The members about subjects and documents (the status and var conventions of IDM).
#include "core/DateTime.h"
#include "core/Variant.h"

#include <QString>
#include <cstdint>

namespace ormel::server {

class TDM;

// 0 found, 1 no such subject (the var values unchanged).
int32_t GetUrFizNames(TDM& ADM, int32_t AUrFizID, QString& AFullName, QString& AName_kr, QString& AINN, QString& AIsSMBusiness,
    int32_t& ASpVidSob_ID);
// The short name, else the full name; "" for 0, "В системе не найдено!" for an unknown id.
QString GetUrFizName(TDM& ADM, int32_t AUrFizID);
int32_t GetDocInfo(TDM& ADM, int32_t ADocID, Variant& ANDoc, Variant& ADDoc);
// The searches for another subject: 1 with the first one found in the var values, else 0. The text
// is compared with LIKE as a parameter: "%" and "_" are wildcards, nothing is added to it.
int32_t CheckINN(TDM& ADM, int32_t AObjID, int32_t ASpBase_ID, const QString& AINN, int32_t& AID, QString& AFullName,
    int32_t& ASpReestr_ID, QString& AReestrName);
int32_t CheckUrFizFullName(TDM& ADM, int32_t AObjID, int32_t ASpBase_ID, const QString& AFName, int32_t& AID, QString& AFullName);
int32_t CheckUrFizName(TDM& ADM, int32_t AObjID, int32_t ASpBase_ID, const QString& AFName, int32_t& AID, QString& AFullName);
int32_t CheckOGRN(TDM& ADM, int32_t AObjID, int32_t ASpBase_ID, const QString& AOGRN, int32_t& AID, QString& AFullName);
// The number of the last failed check before the archive (0: the subject may go) and its lines.
int32_t CheckUrFizArh(TDM& ADM, int32_t AUrFiz_ID, TDateTime ADat, QString& AResStr);
int32_t GetRecodeDeloDocSource(TDM& ADM, int32_t ADeloCorrTypeISN);
// The outside procedure's result code; -1 with the reason in AResultMsg when it could not be called.
int32_t kprAddOlvDog(TDM& ADM, const QString& AkprSpDocType_ID, int32_t AArenda_ID, const QString& ADogNum, TDateTime ADogDat,
    int32_t AUrFiz_ID, const QString& AUrFiz_Name, QString& AResultMsg);

} // namespace ormel::server
