// The outside register's card contract and its web-service binding: what a new record puts on the
// wire, the assigned flags, ownership of nested records and lists, the XML read back, and the SOAP
// requests and answers against a small local service started by the test.
#include "client/integrations/ZerevContract.h"
#include "../../platform/ui/UiTestApp.h"
#include "client/integrations/ZerevSoap.h"
#include "core/OrmelError.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::client::integrations::zerev;

namespace {

// The children of the root element: name=text (or name=nil), in order.
QStringList Children(const QByteArray& AXml)
{
    QXmlStreamReader r(AXml);
    QStringList out;
    // Steps onto the root itself, so the loop below meets its direct children and ends at the
    // root's closing tag. An empty root gives an empty list.
    r.readNextStartElement();
    while (r.readNextStartElement()) {
        const QString name = r.name().toString();
        // Asked while the reader still stands on the start tag: nil is an attribute, and the
        // attributes are gone once the reader moves on. Checking first also keeps nil apart from
        // an empty text, "House=nil" against "Landmark=".
        if (IsNilElement(r)) {
            out << name + QStringLiteral("=nil");
            // Moves to the child's end tag, as readElementText does in the other branch. Without
            // it the next step would go into the child instead of on to its sibling.
            r.skipCurrentElement();
        } else
            out << name + QLatin1Char('=') + r.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return out;
}

// The children of the element AName wherever it is first met.
QStringList ChildrenOf(const QByteArray& AXml, const QString& AName)
{
    QXmlStreamReader r(AXml);
    while (!r.atEnd()) {
        r.readNext();
        // The name is compared without its prefix or namespace, so the same call works on SOAP
        // bodies written with either a default or a prefixed namespace.
        if (r.isStartElement() && r.name() == AName) {
            QStringList out;
            while (r.readNextStartElement()) {
                // Text of nested elements is run together into one value: a parameter holding
                // <INN>6601</INN> comes out as "parametres=6601". To see the inner names, call
                // again with the parameter's own name.
                out << r.name().toString() + QLatin1Char('=') + r.readElementText(QXmlStreamReader::IncludeChildElements);
            }
            return out;
        }
    }
    // A marker instead of an empty list, so that an element that is missing cannot pass for one
    // that is there without children, which is what the request without parameters expects.
    return {QStringLiteral("<no ") + AName + QLatin1Char('>')};
}

// Runs the call and gives the message of the std::exception it threw, as UTF-8, or an empty string
// when it returned normally. The tests use it both to see that a call is refused and to compare
// the exact message.
QString Error(const std::function<void()>& ACall)
{
    try {
        ACall();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

TEST(ZerevContractTest, ANewRecordWritesItsRequiredMembersOnly)
{
    // The table holds functions that make the records, since the records are of different classes
    // and are handed out as owned pointers to their common base.
    const struct {
        std::function<std::unique_ptr<TZRecord>()> Make;
        QStringList Expected;
    } cases[] = {
        {[] { return std::make_unique<CardSubject>(); },
            {"FirstName=", "LastName=", "MiddleName=", "Name=", "Ref16_ID=0", "Ref1_ID=0"}},
        {[] { return std::make_unique<CardObject>(); }, {"Ref4_ID=0"}},
        {[] { return std::make_unique<Address>(); }, {"House=nil", "Landmark=", "Status=0", "Street=nil"}},
        {[] { return std::make_unique<Contact>(); }, {"Name=", "Ref21_ID=0", "Value="}},
        {[] { return std::make_unique<Reference_RefItem>(); }, {"Name="}},
        {[] { return std::make_unique<MergingInfo_MergingCardInfo>(); }, {}},
    };
    // The lists are compared in order, so the sequence of elements on the wire is checked as well
    // as their presence. Required texts appear empty, required numbers as 0, and the address's
    // House and Street, being records not yet set, as nil.
    for (const auto& c : cases) {
        const auto record = c.Make();
        EXPECT_EQ(Children(ZerevRecordXml(*record)), c.Expected) << record->Type().ClassName.toStdString();
    }
}

TEST(ZerevContractTest, ASetterMarksTheMemberAssignedEvenWithAnEmptyValue)
{
    Address a;
    EXPECT_FALSE(a.Assigned(QStringLiteral("Corps")));
    // A null string is still an assignment: Corps was absent from the new address above and now
    // appears as an empty element. Whether a member is written depends on the flag, not on its
    // value.
    a.SetText(QStringLiteral("Corps"), QString());
    EXPECT_TRUE(a.Assigned(QStringLiteral("Corps")));
    EXPECT_EQ(Children(ZerevRecordXml(a)), (QStringList {"Corps=", "House=nil", "Landmark=", "Status=0", "Street=nil"}));

    Contact c;
    c.SetText(QStringLiteral("ZEREV_ID"), QStringLiteral("{G}"));
    c.SetInt(QStringLiteral("OLV_ID"), 7);
    // The member is addressed as Name_ in code but its element is Name, as the expected list
    // shows. Looking up and writing use different names here.
    c.SetText(QStringLiteral("Name_"), QStringLiteral("Телефон"));
    EXPECT_EQ(Children(ZerevRecordXml(c)), (QStringList {"ZEREV_ID={G}", "OLV_ID=7", "Name=Телефон", "Ref21_ID=0", "Value="}));

    CardDocument d;
    // Zero counts as assigned too. The document has no other element in the result, so OLV_ID=0
    // can come from this call alone.
    d.SetInt(QStringLiteral("OLV_ID"), 0);
    EXPECT_EQ(Children(ZerevRecordXml(d)), (QStringList {"OLV_ID=0"}));
    // a member of the wrong kind or a name the type lacks is refused, not guessed
    EXPECT_FALSE(Error([&] { d.SetText(QStringLiteral("OLV_ID"), QStringLiteral("x")); }).isEmpty());
    EXPECT_FALSE(Error([&] { d.SetInt(QStringLiteral("Nope"), 1); }).isEmpty());
}

TEST(ZerevContractTest, ListsAndNestedRecordsAreOwnedAndReplacedValuesHandedBack)
{
    ArrayOfOwner owners;
    EXPECT_EQ(owners.Len(), 0);
    // Growing a list of records makes empty slots, not default records. Item gives null for them
    // until SetItem fills them.
    owners.SetLen(3);
    EXPECT_EQ(owners.Len(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(owners.Item(i), nullptr);
    // SetItem takes ownership of the new record and returns the one it displaced; the slot was
    // empty, so null comes back.
    EXPECT_EQ(owners.SetItem(1, std::make_unique<Owner>()), nullptr);
    // Keeping the displaced record alive matters for the comparison below: were it destroyed at
    // once, a later allocation could have the same address and the pointers would prove nothing.
    auto previous = owners.SetItem(1, std::make_unique<Owner>());
    ASSERT_NE(previous, nullptr);
    EXPECT_NE(owners.Item(1), previous.get());
    // A list takes records of its own item type only; a Feature offered to a list of owners ends
    // in an exception.
    EXPECT_FALSE(Error([&] { owners.SetItem(0, std::make_unique<Feature>()); }).isEmpty());

    Address a;
    auto city = std::make_unique<AddressObject>();
    // The plain pointer is taken before the move, because the unique_ptr is null afterwards. It
    // serves only for comparing identity; the address owns the object until the second SetRecord
    // hands it back.
    AddressObject* first = city.get();
    a.SetRecord(QStringLiteral("City"), std::move(city));
    auto old = a.SetRecord(QStringLiteral("City"), std::make_unique<AddressObject>());
    EXPECT_EQ(old.get(), first);
    EXPECT_NE(a.Record(QStringLiteral("City")), first);

    // Lists of plain values differ from lists of records: a new slot already holds a value, 0 for
    // a number and an empty string for a guid.
    ArrayOfint ints;
    ints.SetLen(2);
    EXPECT_EQ(ints.IntItem(1), 0);
    ArrayOfguid guids;
    guids.SetLen(1);
    EXPECT_EQ(guids.GuidItem(0), QString());
}

TEST(ZerevContractTest, AFullCardGoesToXmlAndBackAndIsDestroyedWhole)
{
    // The card is built from the inside out: a nested record is filled first and then moved into
    // its parent, after which the local pointer is null and can no longer be used to change it.
    auto card = std::make_unique<CardObject>();
    card->SetText(QStringLiteral("CadastralNumber"), QStringLiteral("66:41:0204016:15"));
    card->SetDouble(QStringLiteral("Area"), 1250.5);
    card->SetInt(QStringLiteral("Ref4_ID"), 3);
    for (const char* d : {"DateOfRegistration", "DateOfUnregistration", "DateRegistrationArchitectureMonument",
             "DateRegistrationLandCategory", "DateRegistrationNumRegistry", "DateUnregistrationArchitectureMonument",
             "DateUnregistrationLandCategory", "DateUnregistrationNumRegistry"})
        card->SetDateTime(QString::fromLatin1(d), std::make_unique<QDateTime>(QDate(2024, 3, 5), QTime(10, 0)));
    auto addresses = std::make_unique<ArrayOfAddress>();
    auto address = std::make_unique<Address>();
    auto street = std::make_unique<AddressObject>();
    street->SetText(QStringLiteral("Name_"), QStringLiteral("Советская"));
    address->SetRecord(QStringLiteral("Street"), std::move(street));
    for (const char* level : {"City", "District", "House", "Region"})
        address->SetRecord(QString::fromLatin1(level), std::make_unique<AddressObject>());
    addresses->Append(std::move(address));
    card->SetRecord(QStringLiteral("Addresses"), std::move(addresses));
    auto documents = std::make_unique<ArrayOfCardDocumentRelation>();
    auto relation = std::make_unique<CardDocumentRelation>();
    auto document = std::make_unique<CardDocument>();
    auto files = std::make_unique<ArrayOfFile>();
    auto file = std::make_unique<File_>();
    // The escape \x02 ends at "p", which is no hexadecimal digit, so the content is five bytes: 1,
    // 2, "p", "d", "f". The two control bytes could not stand in XML as plain text, so the round
    // trip depends on the bytes being encoded.
    file->SetBytes(QStringLiteral("Content"), QByteArrayLiteral("\x01\x02pdf"));
    file->SetDateTime(QStringLiteral("Date"), std::make_unique<QDateTime>(QDate(2024, 1, 2), QTime(0, 0)));
    files->Append(std::move(file));
    document->SetRecord(QStringLiteral("Files"), std::move(files));
    auto objects = std::make_unique<ArrayOfint>();
    // The length comes first: SetIntItem fills slots that exist, while Append, used for the record
    // lists above, adds its own.
    objects->SetLen(2);
    objects->SetIntItem(0, 11);
    objects->SetIntItem(1, 12);
    document->SetRecord(QStringLiteral("Objects"), std::move(objects));
    relation->SetRecord(QStringLiteral("CardDocument"), std::move(document));
    documents->Append(std::move(relation));
    card->SetRecord(QStringLiteral("Documents"), std::move(documents));
    auto links = std::make_unique<ArrayOfguid>();
    links->SetLen(1);
    links->SetGuidItem(0, QStringLiteral("{B}"));
    card->SetRecord(QStringLiteral("Objects"), std::move(links));
    // The remaining lists are created through the type description: the member's name gives its
    // index, the index its declared type, and the factory an empty record of it. The index is used
    // unchecked, so a name added here must be a member of CardObject.
    for (const char* l :
        {"Coefficients", "Commissions", "EconomicFactors", "Features", "GraphicsReferences", "Owners", "TechnicalFactors"})
        card->SetRecord(QString::fromLatin1(l),
            CreateZerevRecord(*card->Type().Members[size_t(card->Type().MemberIndex(QString::fromLatin1(l)))].Type));

    const QByteArray xml = ZerevRecordXml(*card);
    // The file's element must carry the schema name File, not the class name File_; a namespace
    // prefix before it is accepted.
    EXPECT_TRUE(xml.contains("<File>") || xml.contains(":File>")) << xml.toStdString();
    QXmlStreamReader r(xml);
    // The reader has to be on the record's start tag before ReadZerevRecord is called.
    r.readNextStartElement();
    auto back = ReadZerevRecord(r, ZerevType(QStringLiteral("CardObject")));
    ASSERT_TRUE(dynamic_cast<CardObject*>(back.get()));
    EXPECT_EQ(back->Text(QStringLiteral("CadastralNumber")), QStringLiteral("66:41:0204016:15"));
    EXPECT_DOUBLE_EQ(back->Double(QStringLiteral("Area")), 1250.5);
    EXPECT_EQ(back->Int(QStringLiteral("Ref4_ID")), 3);
    // The pointers taken from here on are borrowed from the card that was read back and are valid
    // only until it is reset at the end.
    auto* backAddresses = back->RecordAs<ArrayOfAddress2>(QStringLiteral("Addresses"));
    ASSERT_TRUE(backAddresses);
    ASSERT_EQ(backAddresses->Len(), 1);
    EXPECT_EQ(
        backAddresses->Item(0)->Record(QStringLiteral("Street"))->Text(QStringLiteral("Name_")), QStringLiteral("Советская"));
    auto* backDocs = back->RecordAs<ArrayOfCardDocumentRelation2>(QStringLiteral("Documents"));
    ASSERT_TRUE(backDocs && backDocs->Len() == 1);
    TZRecord* backDoc = backDocs->Item(0)->Record(QStringLiteral("CardDocument"));
    ASSERT_TRUE(backDoc);
    auto* backFiles = backDoc->RecordAs<ArrayOfFile2>(QStringLiteral("Files"));
    ASSERT_TRUE(backFiles && backFiles->Len() == 1);
    EXPECT_EQ(backFiles->Item(0)->Bytes(QStringLiteral("Content")), QByteArrayLiteral("\x01\x02pdf"));
    // The second number is checked, so a list that lost its order or its tail would show: 11 is at
    // 0, 12 at 1.
    EXPECT_EQ(backDoc->RecordAs<ArrayOfint2>(QStringLiteral("Objects"))->IntItem(1), 12);
    EXPECT_EQ(back->RecordAs<ArrayOfguid2>(QStringLiteral("Objects"))->GuidItem(0), QStringLiteral("{B}"));
    ASSERT_TRUE(back->DateTime(QStringLiteral("DateUnregistrationNumRegistry")));
    EXPECT_EQ(back->DateTime(QStringLiteral("DateUnregistrationNumRegistry"))->date(), QDate(2024, 3, 5));
    // the sanitizer build checks that both cards go with everything they hold
    card.reset();
    back.reset();
}

// Pointers are compared, not contents: both names and a created record must lead to the very same
// type description, so a duplicate with equal members would fail.
TEST(ZerevContractTest, EveryTypeIsRegisteredUnderItsSchemaAndClassNames)
{
    int lists = 0;
    for (const TZType* t : ZerevTypes()) {
        EXPECT_EQ(FindZerevType(t->SchemaName), t);
        EXPECT_EQ(FindZerevType(t->ClassName), t);
        const auto record = CreateZerevRecord(*t);
        EXPECT_EQ(&record->Type(), t);
        lists += t->IsList ? 1 : 0;
        for (const auto& m : t->Members) {
            // A member holding a record needs the description of that record, since creating and
            // reading nested values goes through it.
            if (m.Kind == TZKind::Record) {
                EXPECT_TRUE(m.Type) << t->ClassName.toStdString() << "." << m.Name.toStdString();
            }
        }
    }
    // The counts pin the contract: adding or dropping a type or member means changing these
    // numbers on purpose.
    EXPECT_EQ(lists, 18);
    EXPECT_EQ(ZerevType(QStringLiteral("CardObject")).Members.size(), 54u);
    EXPECT_EQ(ZerevType(QStringLiteral("CardSubject")).Members.size(), 41u);
    EXPECT_EQ(ZerevType(QStringLiteral("CardDocument")).Members.size(), 22u);
    EXPECT_EQ(ZerevType(QStringLiteral("File")).ClassName, QStringLiteral("File_2"));
    EXPECT_EQ(ZerevType(QStringLiteral("ArrayOfFile")).ItemElement, QStringLiteral("File"));
    // Members are addressed by position here, so inserting one earlier in FamilyRelation shifts
    // both checks.
    EXPECT_EQ(ZerevType(QStringLiteral("FamilyRelation")).Members[8].Kind, TZKind::Guid);
    EXPECT_EQ(ZerevType(QStringLiteral("FamilyRelation")).Members[9].Kind, TZKind::Int);
}

// ---- the web-service binding ----

TEST(ZerevSoapTest, RequestsNameTheirParametersAsTheServiceDoes)
{
    TZerevNamespaces ns;
    ns.ServiceNamespace = QStringLiteral("http://svc/");
    EXPECT_EQ(IZerevOlvSyncService().size(), 26u);
    EXPECT_EQ(ZerevSoapAction(ZerevOperation(QStringLiteral("GetObject")), ns),
        QStringLiteral("http://svc/IZerevOlvSyncService/GetObject"));
    EXPECT_EQ(ZerevSoapAction(ZerevOperation(QStringLiteral("FindSubject")), ns),
        QStringLiteral("http://svc/IZerevOlvSyncService/FindSubject"));

    // An argument is a pair: a plain value with a null record, or, as for FindSubject below, an
    // empty value with a pointer to the record.
    const QByteArray get = ZerevSoapRequest(ZerevOperation(QStringLiteral("GetObject")), {{QStringLiteral("{A}"), nullptr}}, ns);
    EXPECT_EQ(ChildrenOf(get, QStringLiteral("GetObject")), (QStringList {"instanceID={A}"}));
    EXPECT_TRUE(get.contains("xmlns=\"http://svc/\"") || get.contains("=\"http://svc/\"")) << get.toStdString();
    const QByteArray del
        = ZerevSoapRequest(ZerevOperation(QStringLiteral("DeleteObject")), {{QStringLiteral("{A}"), nullptr}}, ns);
    // The parameter is instanceId here but instanceID in GetObject. The spelling belongs to the
    // operation and must not be evened out.
    EXPECT_EQ(ChildrenOf(del, QStringLiteral("DeleteObject")), (QStringList {"instanceId={A}"}));
    EXPECT_EQ(ChildrenOf(ZerevSoapRequest(ZerevOperation(QStringLiteral("GetExportedLayers")), {}, ns),
                  QStringLiteral("GetExportedLayers")),
        QStringList {});
    // Arguments are matched to parameter names by position: 5 becomes olvId and 9 userId.
    EXPECT_EQ(ChildrenOf(ZerevSoapRequest(ZerevOperation(QStringLiteral("UpdateTreaty")), {{5, nullptr}, {9, nullptr}}, ns),
                  QStringLiteral("UpdateTreaty")),
        (QStringList {"olvId=5", "userId=9"}));
    SearchParams_Subject criteria;
    criteria.SetText(QStringLiteral("INN"), QStringLiteral("6601"));
    EXPECT_EQ(ChildrenOf(ZerevSoapRequest(ZerevOperation(QStringLiteral("FindSubject")), {{QVariant(), &criteria}}, ns),
                  QStringLiteral("FindSubject")),
        (QStringList {"parametres=6601"}));
    EXPECT_EQ(ChildrenOf(ZerevSoapRequest(ZerevOperation(QStringLiteral("FindSubject")), {{QVariant(), &criteria}}, ns),
                  QStringLiteral("parametres")),
        (QStringList {"INN=6601"}));
    // Too few arguments are refused with an exception instead of sending a request that lacks
    // parameters.
    EXPECT_FALSE(Error([&] { ZerevSoapRequest(ZerevOperation(QStringLiteral("UpdateTreaty")), {}, ns); }).isEmpty());
}

namespace {

// A local stand-in for the service: answers each POST with the next canned body and keeps what it got.
class TFakeService {
public:
    TFakeService()
    {
        // No port is given, so the system picks a free one and Address reads it back. The server
        // has no thread of its own: it answers when this thread processes events, which happens
        // while the client waits for its reply.
        FServer.listen(QHostAddress::LocalHost);
        QObject::connect(&FServer, &QTcpServer::newConnection, [this] { Accept(); });
    }
    QUrl Address() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/sync").arg(FServer.serverPort())); }
    // Answers are used up in the order they were queued, one per request, so a test queues the
    // answer before making the call.
    void Answer(int AStatus, const QByteArray& ABody) { FAnswers.push_back({AStatus, ABody}); }
    QByteArray LastRequest;

private:
    void Accept()
    {
        QTcpSocket* s = FServer.nextPendingConnection();
        // A request may arrive in several pieces. The buffer is shared with the handler, so it
        // outlives this function and collects them until the request is complete.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
            *buffer += s->readAll();
            const int end = int(buffer->indexOf("\r\n\r\n"));
            if (end < 0)
                return;
            // The search runs on a lowercase copy, whose positions match the original. The 15
            // skipped characters are "content-length:", and the number runs from there to the end
            // of the line.
            const int at = int(buffer->toLower().indexOf("content-length:"));
            const int length = buffer->mid(at + 15, buffer->indexOf("\r\n", at) - at - 15).trimmed().toInt();
            // The 4 is the blank line's "\r\n\r\n". With headers ending at 200 and a length of 50,
            // the request is complete at 254 bytes; until then the handler waits for more.
            if (buffer->size() < end + 4 + length)
                return;
            LastRequest = *buffer;
            // The answer is copied out, so erasing it from the queue below leaves status and body
            // intact. An empty queue answers 500 with no body, which makes an unexpected request
            // show up as a failure.
            const auto [status, body] = FAnswers.empty() ? std::pair<int, QByteArray> {500, {}} : FAnswers.front();
            if (!FAnswers.empty())
                FAnswers.erase(FAnswers.begin());
            s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: "
                + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            // Closes only after the pending answer has been written, in line with the "Connection:
            // close" header.
            s->disconnectFromHost();
        });
    }
    QTcpServer FServer;
    std::vector<std::pair<int, QByteArray>> FAnswers;
};

// Declares the prefixes s and i for the body, so the canned answers can use s:Fault and i:nil
// without declaring them.
QByteArray Envelope(const QByteArray& ABody)
{
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<s:Body>"
        + ABody + "</s:Body></s:Envelope>";
}

} // namespace

TEST(ZerevSoapTest, TheClientTalksToALocalServiceAndReadsItsAnswers)
{
    // the program's one application object: one of its own, gone at the end, would leave the
    // windows' tests after it without any
    test::EnsureWidgetApp();
    TFakeService service;
    TZerevNamespaces ns;
    ns.ServiceNamespace = QStringLiteral("http://svc/");
    const TZerevOlvSyncClient client(service.Address(), ns, 5000);

    // The unknown element stands between two known ones on purpose: it must be skipped without an
    // error and without losing Ref4_ID after it.
    service.Answer(200,
        Envelope("<GetObjectResponse xmlns=\"http://svc/\"><GetObjectResult xmlns:a=\"" + ns.ModelsNamespace.toUtf8()
            + "\"><a:CadastralNumber>66:41:0204016:15</a:CadastralNumber><a:Unknown>x</a:Unknown><a:Ref4_ID>2</a:Ref4_ID>"
              "</GetObjectResult></GetObjectResponse>"));
    auto card = client.GetObject(QStringLiteral("{A}"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Text(QStringLiteral("CadastralNumber")), QStringLiteral("66:41:0204016:15"));
    EXPECT_EQ(card->Int(QStringLiteral("Ref4_ID")), 2);
    // LastRequest holds the headers together with the body, so both the action and the parameter
    // can be looked for in it.
    EXPECT_TRUE(service.LastRequest.contains("SOAPAction: \"http://svc/IZerevOlvSyncService/GetObject\""))
        << service.LastRequest.toStdString();
    EXPECT_TRUE(service.LastRequest.contains("instanceID>{A}<"));

    // no result element, or a nil one: no record
    service.Answer(200, Envelope("<GetObjectResponse xmlns=\"http://svc/\"/>"));
    EXPECT_EQ(client.GetObject(QStringLiteral("{A}")), nullptr);
    service.Answer(
        200, Envelope("<GetObjectResponse xmlns=\"http://svc/\"><GetObjectResult i:nil=\"true\"/></GetObjectResponse>"));
    EXPECT_EQ(client.GetObject(QStringLiteral("{A}")), nullptr);

    service.Answer(200,
        Envelope("<GetLayerArchiveResponse xmlns=\"http://svc/\"><GetLayerArchiveResult>UEsDBA==</GetLayerArchiveResult>"
                 "</GetLayerArchiveResponse>"));
    // The base64 text is decoded on the way: the caller gets the four raw bytes, not the eight
    // characters sent.
    EXPECT_EQ(client.GetLayerArchive(QStringLiteral("{L}")), QByteArrayLiteral("PK\x03\x04"));

    service.Answer(200,
        Envelope("<GetExportedLayersResponse xmlns=\"http://svc/\"><GetExportedLayersResult xmlns:a=\""
            + ns.ModelsNamespace.toUtf8()
            + "\"><a:CardLayer><a:ID>{L1}</a:ID><a:Name>Участки</a:Name></a:CardLayer>"
              "<a:CardLayer><a:ID>{L2}</a:ID></a:CardLayer></GetExportedLayersResult></GetExportedLayersResponse>"));
    auto layers = client.GetExportedLayers();
    ASSERT_TRUE(layers);
    ASSERT_EQ(layers->Len(), 2);
    EXPECT_EQ(layers->Item(0)->Text(QStringLiteral("Name_")), QStringLiteral("Участки"));
    // The second layer came without a Name, which must not keep it from being read.
    EXPECT_EQ(layers->Item(1)->Text(QStringLiteral("ID")), QStringLiteral("{L2}"));

    service.Answer(200,
        Envelope(
            "<UpdateTreatyResponse xmlns=\"http://svc/\"><UpdateTreatyResult>{T}</UpdateTreatyResult></UpdateTreatyResponse>"));
    EXPECT_EQ(client.UpdateTreaty(5, 9), QStringLiteral("{T}"));

    service.Answer(
        500, Envelope("<s:Fault><faultcode>s:Client</faultcode><faultstring>Карточка не найдена</faultstring></s:Fault>"));
    // With status 500 the body is still read, and the fault's own text becomes the exception's
    // message, not a general HTTP error.
    EXPECT_EQ(Error([&] { client.DeleteObject(QStringLiteral("{A}")); }), QStringLiteral("Карточка не найдена"));

    // Constructing a client without an address is allowed; the complaint comes from the first
    // call, which is why only that call is wrapped in Error.
    const TZerevOlvSyncClient nowhere(QUrl(), ns);
    EXPECT_EQ(Error([&] { nowhere.UnlinkCardObject(1); }), QStringLiteral("Не указан адрес службы синхронизации с VADAZ"));
}
