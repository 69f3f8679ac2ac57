#pragma once
// The payment record that carries one payment between the payment journals and the distribution
// dialogs: cleared, filled from a payment row, written into a payment row.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(4, "money");

#include "core/Variant.h"
#include "db/DataSet.h"

#include <QString>

namespace ormel::client::services {

struct TPlatRec {
    int ArDogID = 0, SubjID = 0;
    QString SubjFullName;
    bool Choose = false;
    int SpUNPReestr_ID = 0, ArDogSpKBK_ID = 0, SpArDogType_ID = 0;
    bool Auto = false;
    Variant SpBase_ID, SpUNPThreme_ID, Docs_ID, NDoc, DDoc, ppJournal_ID, INN, SpPlatState_ID, SpPlatDocType_ID, Dat, DatePost,
        Summa, SpUNPType_ID, SpPeriod_ID, God, Summa1, SpUNPType_ID1, SpPeriod_ID1, God1, SummaNach, SpUNPType_IDNach, KPP, Name,
        PlatNum, Prim, PlatNazn, OKATO, OKTMO, OFK, KBK, Adr, SpKBK_ID;
};

// Everything empty except SpKBK_ID.
void ClearPlatRec(TPlatRec& APlatRec);
void FillPlatRec(db::TDataSet* ADataSet, TPlatRec& APlatRec);
// Only a chosen record into a row; without a date the quarter and year are left as they are.
void ApplyPlatRec(db::TDataSet* ADataSet, const TPlatRec& APlatRec);
// The payment's document fields into an operation row being edited, each where the row has it: its
// journal document, register, documents, dates, payer and codes; not its amount, type or period,
// which each part of a distribution sets for itself.
void FillUNachPlatFromPlatRec(const TPlatRec& APlatRec, db::TDataSet* ADataSet);

} // namespace ormel::client::services
