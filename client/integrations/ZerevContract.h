#pragma once
// The outside register's card contract: typed records whose members travel as XML elements, the
// same records its synchronisation library hands over for a chosen card. One table describes every
// type (members in wire order, occurrence, nil, the nested type); a record holds its values by that
// table, so the XML writer and reader and the card import share one description.
//
// Ownership: a record owns its nested records, lists and date-times. A setter hands back what the
// member held before, so whoever replaces a member gets (and disposes of) the old value.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <variant>
#include <vector>

class QXmlStreamReader;
class QXmlStreamWriter;

namespace ormel::client::integrations::zerev {

enum class TZKind { String, Guid, Int, Double, Boolean, DateTime, Bytes, Record };

// The eight namespaces of the contract; the first four come from the service's description.
enum class TZNamespace {
    ServiceNamespace,
    ModelsNamespace,
    SubClassesNamespace,
    ReferencesNamespace,
    SerializationNamespace,
    ArraysNamespace,
    MessageNamespace,
    XmlSchemaNamespace
};

struct TZerevNamespaces {
    QString ServiceNamespace = QStringLiteral("urn:zerev:olv-sync/");
    QString ModelsNamespace = QStringLiteral("urn:zerev:olv-sync:models");
    QString ReferencesNamespace = QStringLiteral("urn:zerev:olv-sync:references");
    QString Uri(TZNamespace ANamespace) const;
};

class TZRecord;
struct TZType;

struct TZMember {
    QString Name; // the member ("Name_")
    QString Element; // its element ("Name")
    TZKind Kind = TZKind::String;
    const TZType* Type = nullptr; // the nested record's or list's type
    bool Optional = true;
    bool Nillable = true;
    TZNamespace Namespace = TZNamespace::ModelsNamespace; // of the type that declares it
};

struct TZType {
    QString ClassName; // the member-declaring class ("CardObject2")
    QString SchemaName; // "CardObject", "SearchParams.Object"
    TZNamespace Namespace = TZNamespace::ModelsNamespace;
    std::vector<TZMember> Members; // wire order, the base's members first
    // A list wrapper: one repeating member of its items.
    bool IsList = false;
    TZKind ItemKind = TZKind::Record;
    const TZType* ItemType = nullptr;
    QString ItemElement;
    bool ItemNillable = true;
    std::unique_ptr<TZRecord> (*Create)() = nullptr;
    int MemberIndex(const QString& AName) const; // -1 when it has no such member
};

// The type by its schema name or either class name; nullptr when the contract has none.
const TZType* FindZerevType(const QString& AName);
const TZType& ZerevType(const QString& AName);
// Every type of the contract, list wrappers included.
const std::vector<const TZType*>& ZerevTypes();

using TZValue
    = std::variant<std::monostate, QString, int, double, bool, std::unique_ptr<QDateTime>, QByteArray, std::unique_ptr<TZRecord>>;

class TZRecord {
public:
    explicit TZRecord(const TZType& AType);
    virtual ~TZRecord();
    TZRecord(const TZRecord&) = delete;
    TZRecord& operator=(const TZRecord&) = delete;

    const TZType& Type() const { return *FType; }

    // Reading gives the field whether or not it was assigned: empty, 0, false or null.
    QString Text(const QString& AMember) const;
    int Int(const QString& AMember) const;
    double Double(const QString& AMember) const;
    bool Bool(const QString& AMember) const;
    const QDateTime* DateTime(const QString& AMember) const;
    QByteArray Bytes(const QString& AMember) const;
    TZRecord* Record(const QString& AMember) const;
    template <class T> T* RecordAs(const QString& AMember) const { return dynamic_cast<T*>(Record(AMember)); }

    // Setting marks an optional member assigned; it never becomes unassigned again.
    void SetText(const QString& AMember, const QString& AValue);
    void SetInt(const QString& AMember, int AValue);
    void SetDouble(const QString& AMember, double AValue);
    void SetBool(const QString& AMember, bool AValue);
    void SetBytes(const QString& AMember, const QByteArray& AValue);
    std::unique_ptr<QDateTime> SetDateTime(const QString& AMember, std::unique_ptr<QDateTime> AValue);
    std::unique_ptr<TZRecord> SetRecord(const QString& AMember, std::unique_ptr<TZRecord> AValue);
    bool Assigned(const QString& AMember) const;
    // Whether the member goes on the wire: required, or optional and assigned.
    bool Written(int AIndex) const;
    const TZValue& Value(int AIndex) const { return FValues[size_t(AIndex)]; }
    void Put(int AIndex, TZValue AValue);

private:
    int Index(const QString& AMember, TZKind AKind) const;
    const TZType* FType;
    std::vector<TZValue> FValues;
    std::vector<bool> FAssigned;
};

// A list wrapper: its items in slots 0 .. Len - 1, which callers keep to.
class TZList : public TZRecord {
public:
    explicit TZList(const TZType& AType);
    int Len() const { return int(FItems.size()); }
    // New slots are null (0 or empty in the value lists); dropped slots' records go with them.
    void SetLen(int ALen);
    TZRecord* Item(int AIndex) const;
    template <class T> T* ItemAs(int AIndex) const { return dynamic_cast<T*>(Item(AIndex)); }
    // The record that was in the slot comes back to the caller.
    std::unique_ptr<TZRecord> SetItem(int AIndex, std::unique_ptr<TZRecord> AItem);
    int IntItem(int AIndex) const;
    void SetIntItem(int AIndex, int AValue);
    QString GuidItem(int AIndex) const;
    void SetGuidItem(int AIndex, const QString& AValue);
    // Appends a slot; the record's list made in one go.
    void Append(std::unique_ptr<TZRecord> AItem);
    const TZValue& Slot(int AIndex) const { return FItems[size_t(AIndex)]; }
    void PutSlot(int AIndex, TZValue AValue) { FItems[size_t(AIndex)] = std::move(AValue); }

private:
    std::vector<TZValue> FItems;
};

std::unique_ptr<TZRecord> CreateZerevRecord(const TZType& AType);
template <class T> std::unique_ptr<T> Make()
{
    return std::make_unique<T>();
}

// XML: the record as element AElement of namespace ANamespace, its members as children.
void WriteZerevRecord(QXmlStreamWriter& AWriter, const TZRecord& ARecord, const QString& AElement, TZNamespace ANamespace,
    const TZerevNamespaces& ANamespaces);
QByteArray ZerevRecordXml(const TZRecord& ARecord, const TZerevNamespaces& ANamespaces = {});
// Reads the element the reader stands on (its start) into a record of AType; a nil element gives null.
std::unique_ptr<TZRecord> ReadZerevRecord(QXmlStreamReader& AReader, const TZType& AType);
bool IsNilElement(const QXmlStreamReader& AReader);

// The class pairs: the X2 class declares the members (by the type table), X binds the element.
#define ORMEL_ZEREV_PAIR(X, Base, Schema)                                                                                        \
    class X##2 : public Base {                                                                                                   \
        public : X##2() : Base(ZerevType(QStringLiteral(Schema))) {}                                                             \
                                                                                                                                 \
        protected : explicit X##2(const TZType& AType) : Base(AType) {}                                                          \
    };                                                                                                                           \
    class X : public X##2 {                                                                                                      \
    public:                                                                                                                      \
        X() = default;                                                                                                           \
    };

ORMEL_ZEREV_PAIR(BaseSubclass, TZRecord, "BaseSubclass")
ORMEL_ZEREV_PAIR(Address, TZRecord, "Address")
ORMEL_ZEREV_PAIR(AddressObject, TZRecord, "AddressObject")
ORMEL_ZEREV_PAIR(Owner, TZRecord, "Owner")
ORMEL_ZEREV_PAIR(Coefficient, TZRecord, "Coefficient")
ORMEL_ZEREV_PAIR(Commission, TZRecord, "Commission")
ORMEL_ZEREV_PAIR(Contact, TZRecord, "Contact")
ORMEL_ZEREV_PAIR(FamilyRelation, TZRecord, "FamilyRelation")
ORMEL_ZEREV_PAIR(Feature, TZRecord, "Feature")
ORMEL_ZEREV_PAIR(EconomicFactor, TZRecord, "EconomicFactor")
ORMEL_ZEREV_PAIR(ClassificationCode, TZRecord, "ClassificationCode")
ORMEL_ZEREV_PAIR(GraphicsReference, TZRecord, "GraphicsReference")
ORMEL_ZEREV_PAIR(File_, TZRecord, "File")
ORMEL_ZEREV_PAIR(CardObject, TZRecord, "CardObject")
ORMEL_ZEREV_PAIR(CardSubject, TZRecord, "CardSubject")
ORMEL_ZEREV_PAIR(CardDocument, TZRecord, "CardDocument")
ORMEL_ZEREV_PAIR(CardDocumentRelation, TZRecord, "CardDocumentRelation")
ORMEL_ZEREV_PAIR(SearchParams_Object, TZRecord, "SearchParams.Object")
ORMEL_ZEREV_PAIR(SearchParams_ObjectDigest, TZRecord, "SearchParams.ObjectDigest")
ORMEL_ZEREV_PAIR(SearchParams_Subject, TZRecord, "SearchParams.Subject")
ORMEL_ZEREV_PAIR(SearchParams_SubjectDigest, TZRecord, "SearchParams.SubjectDigest")
ORMEL_ZEREV_PAIR(MergingInfo, TZRecord, "MergingInfo")
ORMEL_ZEREV_PAIR(MergingInfo_MergingCardInfo, TZRecord, "MergingInfo.MergingCardInfo")
ORMEL_ZEREV_PAIR(CardLayer, TZRecord, "CardLayer")
ORMEL_ZEREV_PAIR(OlvTreatyInfo, TZRecord, "OlvTreatyInfo")
ORMEL_ZEREV_PAIR(Reference_RefItem, TZRecord, "Reference.RefItem")
ORMEL_ZEREV_PAIR(ArrayOfAddress, TZList, "ArrayOfAddress")
ORMEL_ZEREV_PAIR(ArrayOfCardDocumentRelation, TZList, "ArrayOfCardDocumentRelation")
ORMEL_ZEREV_PAIR(ArrayOfClassificationCode, TZList, "ArrayOfClassificationCode")
ORMEL_ZEREV_PAIR(ArrayOfCoefficient, TZList, "ArrayOfCoefficient")
ORMEL_ZEREV_PAIR(ArrayOfCommission, TZList, "ArrayOfCommission")
ORMEL_ZEREV_PAIR(ArrayOfContact, TZList, "ArrayOfContact")
ORMEL_ZEREV_PAIR(ArrayOfEconomicFactor, TZList, "ArrayOfEconomicFactor")
ORMEL_ZEREV_PAIR(ArrayOfFamilyRelation, TZList, "ArrayOfFamilyRelation")
ORMEL_ZEREV_PAIR(ArrayOfFeature, TZList, "ArrayOfFeature")
ORMEL_ZEREV_PAIR(ArrayOfFile, TZList, "ArrayOfFile")
ORMEL_ZEREV_PAIR(ArrayOfGraphicsReference, TZList, "ArrayOfGraphicsReference")
ORMEL_ZEREV_PAIR(ArrayOfOwner, TZList, "ArrayOfOwner")
ORMEL_ZEREV_PAIR(ArrayOfCardLayer, TZList, "ArrayOfCardLayer")
ORMEL_ZEREV_PAIR(ArrayOfMergingInfo_MergingCardInfo, TZList, "ArrayOfMergingInfo.MergingCardInfo")
ORMEL_ZEREV_PAIR(ArrayOfSearchParams_ObjectDigest, TZList, "ArrayOfSearchParams.ObjectDigest")
ORMEL_ZEREV_PAIR(ArrayOfSearchParams_SubjectDigest, TZList, "ArrayOfSearchParams.SubjectDigest")
ORMEL_ZEREV_PAIR(ArrayOfguid, TZList, "ArrayOfguid")
ORMEL_ZEREV_PAIR(ArrayOfint, TZList, "ArrayOfint")

#undef ORMEL_ZEREV_PAIR

} // namespace ormel::client::integrations::zerev
