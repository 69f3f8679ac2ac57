#pragma once
// The search for the contract a payment document is distributed to: a WHERE text over the contract
// list (alias M) built from the document's contract code, payer INN, budget code, contract number
// and OKATO/OKTMO, with its readable description. Values from a bank file enter the text only as
// checked literals: the INN and the codes as digits, the number as letters, digits and a few marks.
#include <QString>

namespace ormel::client::payments {

struct TPlatDogSearch {
    int ArendaID = 0; // the document's contract code
    QString INN; // payer INN
    int Reestr = 0; // the contract payment register of the document's row
    int KBKID = 0; // the document's budget code on its date
    QString KBK; // its text
    QString DogNum; // the contract number in the document
    QString OKATO; // the document's OKATO/OKTMO
    bool AnyKBK = false; // DistributePaymentIfNotMatchKBK = 'Y'
    bool AnyOKATO = false; // DistributePaymentIfNotMatchOKATO = 'Y'
};

// The INN as the search uses it: trimmed digits, empty when it is anything else.
QString SearchINN(const QString& AINN);
// A contract number as it may stand inside a LIKE literal: letters, digits, blanks and "-/.№" kept,
// anything else (quotes, wildcards, comment marks) becomes the one-character wildcard.
QString SearchDogNum(const QString& ANumber);

void BuildPlatDogSearch(const TPlatDogSearch& A, QString& AWhere, QString& AText);

} // namespace ormel::client::payments
