#pragma once
// The tie of a document row to a document kept in an outside document system. The document-exchange
// program gets the row's number and date in a packed record and answers with its document's key and
// data; the document-management system "ДЕЛО" is reached through the card opener and chooser the program
// gives; the other systems of the constant DocsLinkWith are not reachable on this platform and say so.
// The record travels over a local socket to the program's counterpart on this workstation.
#include "core/DateTime.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <memory>

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::details {

inline constexpr int kDocInfoSize = 2587;
inline constexpr quint32 kDocInfoCode = 100;

// The exchanged record, field for field.
struct TkprDocInfo {
    quint32 Handle = 0;
    QString ID; // at most 38
    bool Choose = false;
    QString kprSpDocKind_ID, kprSpDocKind_Name, kprSpDocType_ID, kprSpDocType_Name, kprSpInstance_ID, kprSpInstance_Name;
    qint32 SpDocType_ID = 0, SpDocIst_ID = 0;
    QString Content; // at most 1000 characters
    QString DocNum; // at most 20
    double DocDat = 0; // days since 30.12.1899
};

// 2587 bytes, little-endian: short strings as a length byte and Windows-1251 characters padded to their
// maximum, Content as UTF-16 ending at its first zero, the date as a double.
QByteArray PackDocInfo(const TkprDocInfo& AInfo);
// False (and the reason) for a block of any other size.
bool UnpackDocInfo(const QByteArray& ABlock, TkprDocInfo& AInfo, QString& AError);

double DateToOle(const QDate& ADate);
QDate OleToDate(double ADays);
// A reply's date counts only after 1900 and with a day part.
bool OleDateGiven(double ADays);

// The request for a row: its number cut to 20 characters, its date or 1 January 1900.
TkprDocInfo DocInfoRequest(quint32 AHandle, bool AChoose, const QString& ANDoc, const QDate& ADDoc);

// One outside system.
class IDocumentSystemLink {
public:
    virtual ~IDocumentSystemLink() = default;
    // The request sent and the reply in AInfo; false with the text for the user when there is none.
    virtual bool Request(TkprDocInfo& AInfo, QString& AError) = 0;
};

// The document-exchange program's counterpart, on the local socket of that name. Only a peer of this
// workstation's user is accepted, and only a reply of the record's size and code.
class TLocalDocumentExchange : public IDocumentSystemLink {
public:
    explicit TLocalDocumentExchange(QString AServerName = DefaultServerName(), int ATimeoutMs = 5000);
    bool Request(TkprDocInfo& AInfo, QString& AError) override;
    static QString DefaultServerName();

private:
    QString FServerName;
    int FTimeoutMs;
};

// A system of the constant that this platform cannot reach (codes 2, 3, 4): it answers "not available".
class TUnavailableDocumentSystem : public IDocumentSystemLink {
public:
    explicit TUnavailableDocumentSystem(int ACode)
        : FCode(ACode)
    {
    }
    bool Request(TkprDocInfo& AInfo, QString& AError) override;
    static QString Text(int ACode);

private:
    int FCode;
};

// The link of the constant's code (1 the exchange program, 2-4 unavailable, anything else none).
std::unique_ptr<IDocumentSystemLink> CreateDocumentSystemLink(int ACode);

// A card chosen in the document-management system "ДЕЛО".
struct TDeloCard {
    int ISN = 0;
    QString RegNum;
    TDateTime DocDate;
    int CorrType_ISN = 0;
};
// That system's card opener and card chooser as the program has them; empty, the workstation has none
// and the documents form says so.
struct TDeloCardCalls {
    std::function<void(int AIsn)> Open;
    // the chooser for the form's mode, with the row's number and date to look for; false: none chosen
    std::function<bool(int AMode, const QString& ANum, TDateTime ADate, TDeloCard& ACard)> Choose;
};
TDeloCardCalls& DeloCardCalls();

// What the documents form lets the reply change: the row's field may be written (its editor enabled
// and not read-only).
using TEditableField = std::function<bool(const QString& AFieldName)>;
// The reply into the current row: nothing in a view mode, for an empty list or when the reply may not
// choose; otherwise QADE_ID always, and number, date, type, source and summary only where the row has
// none. False with the text when writing failed.
bool ApplyQADEDocument(
    db::TDataSet& ADocs, const TkprDocInfo& AReply, int AMode, const TEditableField& AEditable, QString& AError);

} // namespace ormel::client::details
