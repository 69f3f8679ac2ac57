#pragma once
// The accruals form's links with the payment-document journal: the filter that offers a contract's or
// subject's undistributed payments, and the note of an operation row made from a chosen distribution.
#include "client/services/money/PlatRec.h"

#include <QString>

namespace ormel::client::payments {

struct TPlatJournalFilterInput {
    bool Fines = false; // register 245: always by the penalty code
    bool LeaseCard = false;
    QString INN, OKTMO, OKATO;
    int KBKID = 0;
    QString KBKCode; // the code's text, for the caption
    bool AnyOKATO = false; // "DistributePaymentIfNotMatchOKATO" is "Y"
    bool AnyKBK = false; // "DistributePaymentIfNotMatchKBK" is "Y"
};

struct TPlatJournalFilter {
    QString Where, Caption;
};

// Documents in the normal state with something left to distribute, and, where known, of the payer's
// INN, of the contract's territory and resolving to its budget code; every value a quoted literal.
TPlatJournalFilter PlatJournalFilterForUNachPlat(const TPlatJournalFilterInput& AIn);

// The purpose of payment, then the payer and the record's note on lines of their own.
QString PlatRowNote(const services::TPlatRec& ARec);

} // namespace ormel::client::payments
