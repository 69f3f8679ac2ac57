#pragma once
// The checks of a subject's data before it is saved: the taxpayer number, the registration number,
// the names and the identity documents against the other subjects, the main subject's data of a
// lease contract, the postal index, and whether the subject may go to the archive. Each answers
// whether the caller may go on and talks to the user itself.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(3, "checks");

#include "client/services/core/CardInterfaces.h"
#include "db/DataSet.h"

namespace ormel::client::services {

bool CheckUrFizINN(int ASubjID, int AReestrID, int ABaseID, IValueEditor* AEditor, bool AAskOnDuplicate, const Variant& AValue);
bool CheckUrFizFullNameUnique(int ASubjID, int ABaseID, const Variant& AFullName);
bool CheckUrFizNameUnique(int ASubjID, int ABaseID, const Variant& AName);
bool CheckOGRNUnique(int ASubjID, int ABaseID, const Variant& AValue, bool AAsk);
bool CheckSubjOGRNCodes(int ASubjID, int ABaseID, db::TDataSet* ACodes, bool AAsk);
bool CheckPaspUnique(db::TDataSet* APasp);
void CheckDogMainSubjData(db::TDataSet* AContract);
bool HasActualTel(int ASubjID);
bool HasSNILSIfRequired(int ASubjID);
bool HasEMail(int ASubjID);
bool CheckUrFizCanArchive(db::TDataSet* ASubj);
void ShowActiveSubjObjects(db::TDataSet* ASubj);
// The subject's objects on balance, land in use and contracts in force on the day, in the all-registers list.
void ShowUrFizActiveObjects(int ASubjID, const TDateTime& ADate);
bool CheckPostIndex(const QString& AText);
bool IsDigitsOnly(const QString& AText);

// The message window with a list of objects (TMessageDlgWithObjListFrm); the modal result, 6 = Yes.
int ShowMessageDlgWithObjList(const QString& AText, const QString& AWhere, bool AAsQuestion, const QString& ACaption3,
    const QString& ACaption2, const QString& ACaption1);

} // namespace ormel::client::services
