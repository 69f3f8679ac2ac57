/*
 * Talks to the register's synchronisation web service, driven by a table that describes each
 * operation's parameters and result. A typed client method packs its arguments and goes through
 * Call, which looks up the operation, builds the SOAP request, posts it and waits for the reply.
 * The answer parser uses the same table entry to find the result element and choose how to decode
 * it. Take and Text then turn that result into a typed record or a string. Table entries, argument
 * order and the type each method expects must therefore change together.
 */
#include "client/integrations/ZerevSoap.h"

#include "core/OrmelError.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace ormel::client::integrations::zerev {

namespace {

// Used for writing; the answer parser compares local element names and does not check their
// namespace.
const QString kSoapEnvelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

TZParam Guid(const char* AName)
{
    return {QString::fromLatin1(AName), TZKind::Guid, nullptr, TZNamespace::SerializationNamespace, false};
}

TZParam Int(const char* AName)
{
    return {QString::fromLatin1(AName), TZKind::Int, nullptr, TZNamespace::ServiceNamespace, false};
}

// The table keeps this pointer for the life of the program, so ZerevType must return a reference
// to a type object that lasts as long.
TZParam Rec(const char* AName, const char* AType, TZNamespace ANamespace, bool ANillable = true)
{
    return {QString::fromLatin1(AName), TZKind::Record, &ZerevType(QString::fromLatin1(AType)), ANamespace, ANillable};
}

TZOperation Op(const char* AName, std::vector<TZParam> AParams)
{
    TZOperation op;
    op.Name = QString::fromLatin1(AName);
    op.Params = std::move(AParams);
    return op;
}

// The result's name is overwritten here, which is why the table passes results with empty names:
// GetObject gets "GetObjectResult".
TZOperation Op(const char* AName, std::vector<TZParam> AParams, TZParam AResult, bool AOptional)
{
    TZOperation op = Op(AName, std::move(AParams));
    op.HasResult = true;
    AResult.Name = op.Name + QStringLiteral("Result");
    op.Result = AResult;
    op.ResultOptional = AOptional;
    return op;
}

// Entries without a result leave HasResult false, and their answers are checked for a fault but
// not decoded.
std::vector<TZOperation> BuildOperations()
{
    const auto models = TZNamespace::ModelsNamespace;
    const TZParam guid = Guid("");
    const TZParam text {QString(), TZKind::String, nullptr, TZNamespace::ServiceNamespace, true};
    const TZParam bytes {QString(), TZKind::Bytes, nullptr, TZNamespace::MessageNamespace, false};
    // Parameter names go onto the wire exactly as spelled, so differences such as "instanceID" and
    // "instanceId" matter. Their order is the order in which the client methods pass arguments.
    return {
        Op("GetObject", {Guid("instanceID")}, Rec("", "CardObject", models), true),
        Op("GetObjectLinks", {Guid("instanceID")}, Rec("", "CardObject", models), true),
        Op("UpdateObject", {Rec("data", "CardObject", models), Int("userId")}, guid, true),
        Op("DeleteObject", {Guid("instanceId")}),
        Op("LinkCardObject", {Guid("instanceId"), Int("olvId")}),
        Op("UnlinkCardObject", {Int("olvId")}),
        Op("GetSubject", {Guid("instanceID")}, Rec("", "CardSubject", models), true),
        Op("GetSubjectLinks", {Guid("instanceID")}, Rec("", "CardSubject", models), true),
        Op("UpdateSubject", {Rec("data", "CardSubject", models), Int("userId")}, guid, true),
        Op("DeleteSubject", {Guid("instanceId")}),
        Op("LinkCardSubject", {Guid("instanceId"), Int("olvId")}),
        Op("UnlinkCardSubject", {Int("olvId")}),
        Op("GetDocument", {Guid("instanceId")}, Rec("", "CardDocument", models), true),
        Op("UpdateDocument", {Rec("data", "CardDocument", models), Int("userId")}, guid, true),
        Op("CreateTreaty", {Rec("data", "OlvTreatyInfo", models), Int("userId")},
            Rec("", "ArrayOfguid", TZNamespace::ArraysNamespace), true),
        Op("UpdateTreaty", {Int("olvId"), Int("userId")}, guid, true),
        Op("DeleteDocument", {Guid("instanceId"), Int("userId")}),
        Op("LinkCardDocument", {Guid("instanceId"), Int("olvId")}),
        Op("UnlinkCardDocument", {Int("olvId")}),
        Op("CreateReferenceItem",
            {Rec("refItem", "Reference.RefItem", TZNamespace::ReferencesNamespace), Int("refNum"), Int("itemId")}, text, true),
        Op("RemoveReferenceItem", {Int("refNum"), Int("itemId")}),
        Op("FindObject", {Rec("parametres", "SearchParams.Object", models)}, Rec("", "ArrayOfSearchParams.ObjectDigest", models),
            true),
        Op("FindSubject", {Rec("parametres", "SearchParams.Subject", models)},
            Rec("", "ArrayOfSearchParams.SubjectDigest", models), true),
        Op("MergeCards", {Rec("mergingInfo", "MergingInfo", models)}),
        Op("GetExportedLayers", {}, Rec("", "ArrayOfCardLayer", models), true),
        Op("GetLayerArchive", {Guid("layerId")}, bytes, false),
    };
}

} // namespace

// Built on the first call and kept unchanged afterwards, so references to its entries stay valid.
const std::vector<TZOperation>& IZerevOlvSyncService()
{
    static const std::vector<TZOperation> ops = BuildOperations();
    return ops;
}

// The match is exact, including case. The reference points into the static table, so callers may
// hold it; an unknown name raises.
const TZOperation& ZerevOperation(const QString& AName)
{
    for (const auto& op : IZerevOlvSyncService())
        if (op.Name == AName)
            return op;
    throw EOrmelError(QStringLiteral("Операция \"%1\" не описана в службе синхронизации с VADAZ").arg(AName));
}

// The action is the service namespace, the interface name and the operation, as in
// "...IZerevOlvSyncService/GetObject". No separator is added after the namespace, so it must end
// with its own.
QString ZerevSoapAction(const TZOperation& AOperation, const TZerevNamespaces& ANamespaces)
{
    return QString(ANamespaces.ServiceNamespace + QStringLiteral("IZerevOlvSyncService/%operationName%"))
        .replace(QStringLiteral("%operationName%"), AOperation.Name);
}

QByteArray ZerevSoapRequest(const TZOperation& AOperation, const std::vector<TZArg>& AArgs, const TZerevNamespaces& ANamespaces)
{
    // The loop below indexes both lists together, so their lengths must agree: UpdateObject takes
    // two arguments, and passing one raises before anything is written. Only the count is checked,
    // not the kinds.
    if (AArgs.size() != AOperation.Params.size())
        throw EOrmelError(QStringLiteral("Операция %1 ждёт %2 параметров, передано %3")
                              .arg(AOperation.Name)
                              .arg(AOperation.Params.size())
                              .arg(AArgs.size()));
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    // Declared before any element is open, so both prefixes land on Envelope and serve the whole
    // message.
    w.writeNamespace(kSoapEnvelope, QStringLiteral("s"));
    w.writeNamespace(kXsi, QStringLiteral("i"));
    w.writeStartElement(kSoapEnvelope, QStringLiteral("Envelope"));
    w.writeStartElement(kSoapEnvelope, QStringLiteral("Body"));
    const QString service = ANamespaces.Uri(TZNamespace::ServiceNamespace);
    w.writeStartElement(service, AOperation.Name);
    for (size_t i = 0; i < AArgs.size(); ++i) {
        const TZParam& p = AOperation.Params[i];
        // A parameter element is in the service's namespace; its type's namespace governs the record's members.
        if (p.Kind == TZKind::Record) {
            // A null record is still written, as an element marked nil, so the service sees the
            // parameter as present without a value.
            if (!AArgs[i].Record) {
                w.writeStartElement(service, p.Name);
                w.writeAttribute(kXsi, QStringLiteral("nil"), QStringLiteral("true"));
                w.writeEndElement();
            } else
                WriteZerevRecord(w, *AArgs[i].Record, p.Name, TZNamespace::ServiceNamespace, ANamespaces);
        } else if (p.Kind == TZKind::Int)
            w.writeTextElement(service, p.Name, QString::number(AArgs[i].Value.toInt()));
        else
            w.writeTextElement(service, p.Name, AArgs[i].Value.toString());
    }
    // Closes the operation, Body and Envelope, in that order.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Walks down one level at a time and stops at the first result element. A missing response
// element, a missing result and a nil result all come back with Present false, and the caller
// decides whether that is an error.
TZResult ZerevSoapAnswer(const TZOperation& AOperation, const QByteArray& AAnswer)
{
    QXmlStreamReader r(AAnswer);
    TZResult result;
    // Down to the body, then the operation's answer element, then its result.
    auto enter = [&r](const QString& AName) {
        // Looks through the children of the current element, skipping others such as a SOAP
        // Header. On true the reader stands inside the match, so the next call searches one level
        // deeper.
        while (r.readNextStartElement()) {
            if (r.name() == AName)
                return true;
            // A fault takes the place of the response element inside Body, so it is met while
            // looking for that response. Its faultstring becomes the exception text, with a
            // general message if that is empty.
            if (r.name() == QLatin1String("Fault")) {
                QString text;
                while (r.readNextStartElement()) {
                    if (r.name() == QLatin1String("faultstring"))
                        text = r.readElementText(QXmlStreamReader::IncludeChildElements);
                    else
                        r.skipCurrentElement();
                }
                throw EOrmelError(text.isEmpty() ? QStringLiteral("Служба синхронизации с VADAZ вернула ошибку") : text);
            }
            r.skipCurrentElement();
        }
        return false;
    };
    if (!enter(QStringLiteral("Envelope")) || !enter(QStringLiteral("Body")))
        throw EOrmelError(QStringLiteral("Ответ службы синхронизации с VADAZ не является сообщением SOAP"));
    // The search must come before the HasResult test: it is what raises a fault for operations
    // that return nothing, such as DeleteObject.
    if (!enter(AOperation.Name + QStringLiteral("Response")) || !AOperation.HasResult)
        return result;
    while (r.readNextStartElement()) {
        if (r.name() != AOperation.Result.Name) {
            r.skipCurrentElement();
            continue;
        }
        if (IsNilElement(r)) {
            r.skipCurrentElement();
            return result;
        }
        result.Present = true;
        // The kind fixes which type Value holds: a record pointer, a QByteArray, or a QString for
        // the rest, GUIDs included. Take, Text and GetLayerArchive read exactly these types.
        switch (AOperation.Result.Kind) {
        case TZKind::Record: result.Value = ReadZerevRecord(r, *AOperation.Result.Type); break;
        case TZKind::Bytes:
            // Whitespace around the base64 text is trimmed before decoding.
            result.Value = QByteArray::fromBase64(r.readElementText(QXmlStreamReader::SkipChildElements).trimmed().toLatin1());
            break;
        default: result.Value = r.readElementText(QXmlStreamReader::SkipChildElements); break;
        }
        return result;
    }
    // The loop ends in the same way at the closing tag and on broken XML; the reader's error state
    // tells them apart.
    if (r.hasError())
        throw EOrmelError(QStringLiteral("Ответ службы синхронизации с VADAZ не разобран: %1").arg(r.errorString()));
    return result;
}

// The address is merely stored here; an empty or invalid one raises on the first Call.
TZerevOlvSyncClient::TZerevOlvSyncClient(QUrl AAddress, TZerevNamespaces ANamespaces, int ATimeoutMs)
    : FAddress(std::move(AAddress))
    , FNamespaces(std::move(ANamespaces))
    , FTimeoutMs(ATimeoutMs)
{
}

// Blocks until the reply finishes, but runs a nested event loop meanwhile. Timers and user input
// are still handled, so a caller must expect its own handlers to run before this returns.
TZResult TZerevOlvSyncClient::Call(const QString& AOperation, const std::vector<TZArg>& AArgs) const
{
    const TZOperation& op = ZerevOperation(AOperation);
    if (!FAddress.isValid() || FAddress.isEmpty())
        throw EOrmelError(QStringLiteral("Не указан адрес службы синхронизации с VADAZ"));
    QNetworkAccessManager manager;
    QNetworkRequest request(FAddress);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    // SOAP 1.1 wants the action as a quoted string, hence the added quote marks.
    request.setRawHeader("SOAPAction", '"' + ZerevSoapAction(op, FNamespaces).toUtf8() + '"');
    // A stalled transfer is aborted after this time, which also finishes the reply and so ends the
    // wait below.
    request.setTransferTimeout(FTimeoutMs);
    QNetworkReply* reply = manager.post(request, ZerevSoapRequest(op, AArgs, FNamespaces));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Body and error are copied out before the reply is scheduled for deletion. A failed request
    // that still brought a body goes on to the parser, which raises the fault or, for something
    // like an HTML error page, reports that it is not SOAP.
    const QByteArray body = reply->readAll();
    const auto error = reply->error();
    const QString errorText = reply->errorString();
    reply->deleteLater();
    // A fault comes with status 500 and a body; anything else without a body is the transport's failure.
    if (error != QNetworkReply::NoError && body.isEmpty())
        throw EOrmelError(QStringLiteral("Служба синхронизации с VADAZ недоступна: %1").arg(errorText));
    return ZerevSoapAnswer(op, body);
}

// For operations whose table result is a record; with another kind std::get would throw. Null
// means a missing or nil result, or a record of a type other than T.
template <class T> std::unique_ptr<T> TZerevOlvSyncClient::Take(const QString& AOperation, const std::vector<TZArg>& AArgs) const
{
    TZResult r = Call(AOperation, AArgs);
    if (!r.Present)
        return nullptr;
    auto record = std::move(std::get<std::unique_ptr<TZRecord>>(r.Value));
    if (!dynamic_cast<T*>(record.get()))
        return nullptr;
    // The type is checked before release, so a mismatched record is still owned and freed by its
    // pointer, and a matching one passes to the caller exactly once.
    return std::unique_ptr<T>(static_cast<T*>(record.release()));
}

// For results decoded as text. An absent result and an empty one both give an empty string.
QString TZerevOlvSyncClient::Text(const QString& AOperation, const std::vector<TZArg>& AArgs) const
{
    TZResult r = Call(AOperation, AArgs);
    return r.Present ? std::get<QString>(r.Value) : QString();
}

namespace {

TZArg V(const QVariant& AValue)
{
    return {AValue, nullptr};
}

// The record is borrowed, and since Call is synchronous it need only live until the call returns.
// A null pointer is sent as nil.
TZArg R(const TZRecord* ARecord)
{
    return {QVariant(), ARecord};
}

} // namespace

std::unique_ptr<CardObject2> TZerevOlvSyncClient::GetObject(const QString& AInstanceID) const
{
    return Take<CardObject2>(QStringLiteral("GetObject"), {V(AInstanceID)});
}

std::unique_ptr<CardObject2> TZerevOlvSyncClient::GetObjectLinks(const QString& AInstanceID) const
{
    return Take<CardObject2>(QStringLiteral("GetObjectLinks"), {V(AInstanceID)});
}

// The returned text is the GUID from the answer, empty if the service gave none.
QString TZerevOlvSyncClient::UpdateObject(const CardObject2* AData, int AUserId) const
{
    return Text(QStringLiteral("UpdateObject"), {R(AData), V(AUserId)});
}

// The result is dropped, as with the other void methods, but a fault or a transport failure still
// raises.
void TZerevOlvSyncClient::DeleteObject(const QString& AInstanceId) const
{
    Call(QStringLiteral("DeleteObject"), {V(AInstanceId)});
}

void TZerevOlvSyncClient::LinkCardObject(const QString& AInstanceId, int AOlvId) const
{
    Call(QStringLiteral("LinkCardObject"), {V(AInstanceId), V(AOlvId)});
}

// Takes just the number, unlike linking, which sends the GUID and the number.
void TZerevOlvSyncClient::UnlinkCardObject(int AOlvId) const
{
    Call(QStringLiteral("UnlinkCardObject"), {V(AOlvId)});
}

std::unique_ptr<CardSubject2> TZerevOlvSyncClient::GetSubject(const QString& AInstanceID) const
{
    return Take<CardSubject2>(QStringLiteral("GetSubject"), {V(AInstanceID)});
}

std::unique_ptr<CardSubject2> TZerevOlvSyncClient::GetSubjectLinks(const QString& AInstanceID) const
{
    return Take<CardSubject2>(QStringLiteral("GetSubjectLinks"), {V(AInstanceID)});
}

QString TZerevOlvSyncClient::UpdateSubject(const CardSubject2* AData, int AUserId) const
{
    return Text(QStringLiteral("UpdateSubject"), {R(AData), V(AUserId)});
}

void TZerevOlvSyncClient::DeleteSubject(const QString& AInstanceId) const
{
    Call(QStringLiteral("DeleteSubject"), {V(AInstanceId)});
}

void TZerevOlvSyncClient::LinkCardSubject(const QString& AInstanceId, int AOlvId) const
{
    Call(QStringLiteral("LinkCardSubject"), {V(AInstanceId), V(AOlvId)});
}

void TZerevOlvSyncClient::UnlinkCardSubject(int AOlvId) const
{
    Call(QStringLiteral("UnlinkCardSubject"), {V(AOlvId)});
}

std::unique_ptr<CardDocument2> TZerevOlvSyncClient::GetDocument(const QString& AInstanceId) const
{
    return Take<CardDocument2>(QStringLiteral("GetDocument"), {V(AInstanceId)});
}

QString TZerevOlvSyncClient::UpdateDocument(const CardDocument2* AData, int AUserId) const
{
    return Text(QStringLiteral("UpdateDocument"), {R(AData), V(AUserId)});
}

// Gives back an array of GUIDs, while UpdateTreaty sends two numbers instead of a record and gives
// back a single GUID.
std::unique_ptr<ArrayOfguid2> TZerevOlvSyncClient::CreateTreaty(const OlvTreatyInfo2* AData, int AUserId) const
{
    return Take<ArrayOfguid2>(QStringLiteral("CreateTreaty"), {R(AData), V(AUserId)});
}

QString TZerevOlvSyncClient::UpdateTreaty(int AOlvId, int AUserId) const
{
    return Text(QStringLiteral("UpdateTreaty"), {V(AOlvId), V(AUserId)});
}

void TZerevOlvSyncClient::DeleteDocument(const QString& AInstanceId, int AUserId) const
{
    Call(QStringLiteral("DeleteDocument"), {V(AInstanceId), V(AUserId)});
}

void TZerevOlvSyncClient::LinkCardDocument(const QString& AInstanceId, int AOlvId) const
{
    Call(QStringLiteral("LinkCardDocument"), {V(AInstanceId), V(AOlvId)});
}

void TZerevOlvSyncClient::UnlinkCardDocument(int AOlvId) const
{
    Call(QStringLiteral("UnlinkCardDocument"), {V(AOlvId)});
}

QString TZerevOlvSyncClient::CreateReferenceItem(const Reference_RefItem2* ARefItem, int ARefNum, int AItemId) const
{
    return Text(QStringLiteral("CreateReferenceItem"), {R(ARefItem), V(ARefNum), V(AItemId)});
}

void TZerevOlvSyncClient::RemoveReferenceItem(int ARefNum, int AItemId) const
{
    Call(QStringLiteral("RemoveReferenceItem"), {V(ARefNum), V(AItemId)});
}

// Null means the service sent no result, so callers must test for it before reading the array;
// FindSubject behaves alike.
std::unique_ptr<ArrayOfSearchParams_ObjectDigest2> TZerevOlvSyncClient::FindObject(const SearchParams_Object2* AParametres) const
{
    return Take<ArrayOfSearchParams_ObjectDigest2>(QStringLiteral("FindObject"), {R(AParametres)});
}

std::unique_ptr<ArrayOfSearchParams_SubjectDigest2> TZerevOlvSyncClient::FindSubject(
    const SearchParams_Subject2* AParametres) const
{
    return Take<ArrayOfSearchParams_SubjectDigest2>(QStringLiteral("FindSubject"), {R(AParametres)});
}

void TZerevOlvSyncClient::MergeCards(const MergingInfo2* AMergingInfo) const
{
    Call(QStringLiteral("MergeCards"), {R(AMergingInfo)});
}

// There are no parameters, so the operation's element is sent empty and the argument count check
// passes with 0 against 0.
std::unique_ptr<ArrayOfCardLayer2> TZerevOlvSyncClient::GetExportedLayers() const
{
    return Take<ArrayOfCardLayer2>(QStringLiteral("GetExportedLayers"), {});
}

// Unlike the methods that return null or an empty string, this one raises when the result is
// missing or nil. A result element that is present but empty gives an empty array without an
// error.
QByteArray TZerevOlvSyncClient::GetLayerArchive(const QString& ALayerId) const
{
    TZResult r = Call(QStringLiteral("GetLayerArchive"), {V(ALayerId)});
    if (!r.Present)
        throw EOrmelError(QStringLiteral("Служба синхронизации с VADAZ не вернула архив слоя"));
    return std::get<QByteArray>(r.Value);
}

} // namespace ormel::client::integrations::zerev
