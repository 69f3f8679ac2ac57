/*
 * Keeps the exchange contract as tables of record and list types and turns them, on first use,
 * into one registry of type descriptors that live until the program ends. Records and lists are
 * generic containers driven by those descriptors: each value sits at its member's index, checked
 * by name and kind on access, with a flag telling whether it was ever assigned. The XML writer
 * walks a record in descriptor order and leaves out optional members never assigned; the reader
 * matches elements by local name and fills the same slots. A change in a table therefore changes
 * access, writing and reading together. Descriptors are compared by address, so records must be
 * built on the registry's own types.
 */
#include "client/integrations/ZerevContract.h"

#include "core/OrmelError.h"

#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace ormel::client::integrations::zerev {

namespace {

// Flags: o/r optional or required, n/- nillable or not.
struct TMemberRow {
    // The name code uses to reach the member. A trailing underscore belongs to this name only and
    // is dropped for the XML element.
    const char* Name;
    // Either a value kind known to ValueKind or the schema name of another row in the two tables.
    // A name found in neither ends up as a Record member with a null Type, and reading such an
    // element would dereference that null, so a new name here needs its row.
    const char* Type;
    // Two characters read by position: "rn" on House gives Optional false and Nillable true. The
    // first one decides whether an unassigned member is written; the second is only copied into
    // the descriptor, since the writer chooses nil by a null pointer and not by this flag.
    const char* Flags;
};
// One record type of the contract, before its names are resolved into descriptors.
struct TTypeRow {
    const char* Schema;
    // The second key under which the type can be found, and the name shown in error messages.
    const char* Class;
    // The namespace of the type's own members as well as of the type, so it ends up in every
    // TZMember made from this row.
    TZNamespace Namespace;
    // Puts the members of BaseSubclass ahead of the row's own. They are copied as they stand and
    // so keep the namespace of BaseSubclass, even for MergingInfo.MergingCardInfo, whose row is in
    // ModelsNamespace.
    bool FromBaseSubclass;
    std::vector<TMemberRow> Members;
};

// The record types. The order of members in a row is the order in which they are written, so a new
// member has to go where the receiver expects its element, not simply at the end.
const std::vector<TTypeRow>& TypeRows()
{
    // BaseSubclass has to stay ahead of the rows that inherit from it: BuildRegistry fills members
    // in this order and copies the base's list as it is at that moment. Further down it would hand
    // its heirs an empty list.
    static const std::vector<TTypeRow> types = {
        {"BaseSubclass", "BaseSubclass2", TZNamespace::SubClassesNamespace, false,
            {{"ZEREV_ID", "guid", "o-"}, {"OLV_ID", "int", "on"}}},
        {"Address", "Address2", TZNamespace::SubClassesNamespace, false,
            {{"City", "AddressObject", "on"}, {"Corps", "string", "on"}, {"District", "AddressObject", "on"},
                {"Flat", "string", "on"}, {"House", "AddressObject", "rn"}, {"Landmark", "string", "rn"},
                {"Litera", "string", "on"}, {"PostIndex", "int", "on"}, {"Ref65_ID", "int", "on"},
                {"Region", "AddressObject", "on"}, {"Status", "int", "r-"}, {"Street", "AddressObject", "rn"}}},
        {"AddressObject", "AddressObject2", TZNamespace::SubClassesNamespace, false,
            {{"AOGUID", "guid", "o-"}, {"Name_", "string", "on"}, {"Prefix", "string", "on"}}},
        {"Owner", "Owner2", TZNamespace::SubClassesNamespace, true,
            {{"Ref18_ID", "int", "on"}, {"Ref27_ID", "int", "o-"}, {"Ref28_ID", "int", "o-"}, {"RegDocumentID", "int", "o-"},
                {"SubjectID", "int", "on"}, {"UnregDocumentID", "int", "on"}}},
        {"Coefficient", "Coefficient2", TZNamespace::SubClassesNamespace, true,
            {{"DocumentID", "int", "on"}, {"Notes", "string", "on"}, {"Ref2_ID", "int", "o-"}, {"Value", "double", "o-"}}},
        {"Commission", "Commission2", TZNamespace::SubClassesNamespace, true,
            {{"Date", "dateTime", "rn"}, {"IsRemovedControl", "boolean", "on"}, {"Note", "string", "on"}, {"Num", "string", "rn"},
                {"NumQuestion", "string", "on"}, {"Question", "string", "on"}, {"Ref14_ID", "int", "on"},
                {"Result", "string", "on"}}},
        {"Contact", "Contact2", TZNamespace::SubClassesNamespace, true,
            {{"Name_", "string", "rn"}, {"Ref21_ID", "int", "r-"}, {"Value", "string", "rn"}}},
        {"FamilyRelation", "FamilyRelation2", TZNamespace::SubClassesNamespace, true,
            {{"BirthDate", "dateTime", "on"}, {"FirstName", "string", "on"}, {"LastName", "string", "on"},
                {"MiddleName", "string", "on"}, {"Name_", "string", "on"}, {"Ref24_ID", "int", "on"}, {"SubjectID", "guid", "o-"},
                {"SubjectOLVID", "int", "on"}}},
        {"Feature", "Feature2", TZNamespace::SubClassesNamespace, true, {{"Notes", "string", "on"}, {"Ref54_ID", "int", "o-"}}},
        {"EconomicFactor", "EconomicFactor2", TZNamespace::SubClassesNamespace, true,
            {{"Date", "dateTime", "on"}, {"DocumentID", "int", "on"}, {"Notes", "string", "on"}, {"Ref15_ID", "int", "o-"},
                {"Value", "double", "o-"}}},
        {"ClassificationCode", "ClassificationCode2", TZNamespace::SubClassesNamespace, true,
            {{"DocumentID", "int", "on"}, {"Ref19_ID", "int", "o-"}, {"Value", "string", "on"}}},
        {"GraphicsReference", "GraphicsReference2", TZNamespace::SubClassesNamespace, true,
            {{"LayerID", "guid", "o-"}, {"WKT", "string", "on"}}},
        {"File", "File_2", TZNamespace::SubClassesNamespace, true,
            {{"Content", "bytes", "on"}, {"Date", "dateTime", "o-"}, {"Description", "string", "on"},
                {"FileName", "string", "on"}, {"User", "int", "on"}}},
        {"CardObject", "CardObject2", TZNamespace::ModelsNamespace, false,
            {{"AdditionalInfo", "string", "on"}, {"Addresses", "ArrayOfAddress", "on"}, {"Area", "double", "on"},
                {"CadastralCost", "double", "on"}, {"CadastralNumber", "string", "on"}, {"CadastralNumberNote", "string", "on"},
                {"Coefficients", "ArrayOfCoefficient", "on"}, {"Comment", "string", "on"},
                {"Commissions", "ArrayOfCommission", "on"}, {"ConditionalNumber", "string", "on"},
                {"DateOfRegistration", "dateTime", "on"}, {"DateOfUnregistration", "dateTime", "on"},
                {"DateRegistrationArchitectureMonument", "dateTime", "on"}, {"DateRegistrationLandCategory", "dateTime", "on"},
                {"DateRegistrationNumRegistry", "dateTime", "on"}, {"DateUnregistrationArchitectureMonument", "dateTime", "on"},
                {"DateUnregistrationLandCategory", "dateTime", "on"}, {"DateUnregistrationNumRegistry", "dateTime", "on"},
                {"DocumentBaseOfRegistration", "int", "on"}, {"DocumentBaseOfRegistrationArchitectureMonument", "int", "on"},
                {"DocumentBaseOfRegistrationLandCategory", "int", "on"}, {"DocumentBaseOfRegistrationNumRegistry", "int", "on"},
                {"DocumentBaseOfUnregistration", "int", "on"}, {"Documents", "ArrayOfCardDocumentRelation", "on"},
                {"EconomicFactors", "ArrayOfEconomicFactor", "on"}, {"Features", "ArrayOfFeature", "on"},
                {"ZEREV_ID", "guid", "o-"}, {"GraphicsReferences", "ArrayOfGraphicsReference", "on"},
                {"InventaryNumber", "string", "on"}, {"IsArchitectureMonument", "boolean", "on"}, {"Location", "string", "on"},
                {"ObjectNumber", "string", "on"}, {"Objects", "ArrayOfguid", "on"}, {"Owners", "ArrayOfOwner", "on"},
                {"PermittedUse", "string", "on"}, {"Ref13_ID", "int", "on"}, {"Ref1_ID", "int", "on"}, {"Ref29_ID", "int", "on"},
                {"Ref30_ID", "int", "on"}, {"Ref32_ID", "int", "on"}, {"Ref3_ID", "int", "on"}, {"Ref43_ID", "int", "on"},
                {"Ref4_ID", "int", "r-"}, {"Ref52_ID", "int", "on"}, {"Ref53_ID", "int", "on"}, {"Ref5_ID", "int", "on"},
                {"RegistryNumber", "string", "on"}, {"RegistryNumberArchitectureMonument", "string", "on"},
                {"RegistryNumberNote", "string", "on"}, {"RoomNumber", "string", "on"}, {"ShortName", "string", "on"},
                {"SteadNumber", "string", "on"}, {"TechnicalFactors", "ArrayOfClassificationCode", "on"},
                {"OLV_ID", "int", "on"}}},
        {"CardSubject", "CardSubject2", TZNamespace::ModelsNamespace, false,
            {{"Address", "Address", "on"}, {"Chief", "string", "on"}, {"ChiefPost", "string", "on"},
                {"ClassificationCodes", "ArrayOfClassificationCode", "on"}, {"Comment", "string", "on"},
                {"Commissions", "ArrayOfCommission", "on"}, {"Contacts", "ArrayOfContact", "on"},
                {"DateOfRegistration", "dateTime", "on"}, {"DateOfUnregistration", "dateTime", "on"},
                {"DateRegistrationNumRegistry", "dateTime", "on"}, {"DocAddress", "Address", "on"},
                {"DocumentBaseOfRegistration", "int", "on"}, {"DocumentBaseOfUnregistration", "int", "on"},
                {"DocumentBaseRegistrationOfNumRegistry", "int", "on"}, {"Documents", "ArrayOfCardDocumentRelation", "on"},
                {"EconomicFactors", "ArrayOfEconomicFactor", "on"}, {"Features", "ArrayOfFeature", "on"},
                {"FirstName", "string", "rn"}, {"ZEREV_ID", "guid", "o-"}, {"INN", "string", "on"}, {"LastName", "string", "rn"},
                {"MainAccountant", "string", "on"}, {"MiddleName", "string", "rn"}, {"Name_", "string", "rn"},
                {"Owners", "ArrayOfOwner", "on"}, {"PassportDate", "dateTime", "on"}, {"PassportFrom", "string", "on"},
                {"PassportNumber", "string", "on"}, {"PassportSer", "string", "on"}, {"Ref16_ID", "int", "r-"},
                {"Ref17_ID", "int", "on"}, {"Ref18_ID", "int", "on"}, {"Ref1_ID", "int", "r-"}, {"Ref52_ID", "int", "on"},
                {"Ref53_ID", "int", "on"}, {"RegisterNumber", "string", "on"}, {"RegisterNumberNote", "string", "on"},
                {"SNILS", "string", "on"}, {"ShortName", "string", "on"}, {"Subjects", "ArrayOfFamilyRelation", "on"},
                {"OLV_ID", "int", "on"}}},
        {"CardDocument", "CardDocument2", TZNamespace::ModelsNamespace, false,
            {{"Date", "dateTime", "on"}, {"DateEnd", "dateTime", "on"}, {"Description", "string", "on"},
                {"Files", "ArrayOfFile", "on"}, {"ZEREV_ID", "guid", "o-"}, {"ItemNumber", "int", "on"},
                {"Name_", "string", "on"}, {"Number", "string", "on"}, {"Objects", "ArrayOfint", "on"},
                {"OutNumber", "string", "on"}, {"Ref58_ID", "int", "on"}, {"Ref59_ID", "int", "on"}, {"Ref60_ID", "int", "on"},
                {"Ref66_ID", "int", "o-"}, {"RegDate", "dateTime", "on"}, {"RegNumber", "string", "on"},
                {"RequestNumber", "string", "on"}, {"RequestPrefix", "string", "on"}, {"RequestYear", "int", "on"},
                {"Subjects", "ArrayOfint", "on"}, {"TreatyID", "int", "on"}, {"OLV_ID", "int", "on"}}},
        {"CardDocumentRelation", "CardDocumentRelation2", TZNamespace::SubClassesNamespace, true,
            {{"CardDocument", "CardDocument", "on"}}},
        {"SearchParams.Object", "SearchParams_Object2", TZNamespace::ModelsNamespace, false,
            {{"Area", "double", "on"}, {"CadastralNumber", "string", "on"}, {"CadastralNumberFullMatch", "boolean", "o-"},
                {"FiasID", "guid", "o-"}, {"House", "string", "on"}, {"Landmark", "string", "on"}, {"Name_", "string", "on"},
                {"State", "int", "on"}, {"Street", "string", "on"}, {"OlvID", "int", "on"}}},
        {"SearchParams.ObjectDigest", "SearchParams_ObjectDigest2", TZNamespace::ModelsNamespace, false,
            {{"Address", "string", "on"}, {"Area", "double", "on"}, {"CadastralNumber", "string", "on"}, {"FiasID", "guid", "o-"},
                {"InstanceID", "guid", "o-"}, {"Landmark", "string", "on"}, {"Name_", "string", "on"}, {"State", "int", "on"},
                {"OlvID", "int", "on"}}},
        {"SearchParams.Subject", "SearchParams_Subject2", TZNamespace::ModelsNamespace, false,
            {{"FullName", "string", "on"}, {"INN", "string", "on"}, {"INNFullMatch", "boolean", "o-"}, {"Name_", "string", "on"},
                {"OGRN", "string", "on"}, {"PassportNum", "string", "on"}, {"PassportSeria", "string", "on"},
                {"SNILS", "string", "on"}, {"State", "int", "on"}, {"OlvID", "int", "on"}}},
        {"SearchParams.SubjectDigest", "SearchParams_SubjectDigest2", TZNamespace::ModelsNamespace, false,
            {{"FullName", "string", "on"}, {"INN", "string", "on"}, {"InstanceID", "guid", "o-"}, {"Name_", "string", "on"},
                {"OGRN", "string", "on"}, {"PassportNum", "string", "on"}, {"PassportSeria", "string", "on"},
                {"SNILS", "string", "on"}, {"State", "int", "on"}, {"OlvID", "int", "on"}}},
        {"MergingInfo", "MergingInfo2", TZNamespace::ModelsNamespace, false,
            {{"ZerevCards", "ArrayOfMergingInfo.MergingCardInfo", "on"}, {"ZerevMainCard", "MergingInfo.MergingCardInfo", "on"},
                {"OlvCards", "ArrayOfMergingInfo.MergingCardInfo", "on"}, {"OlvMainCard", "MergingInfo.MergingCardInfo", "on"}}},
        {"MergingInfo.MergingCardInfo", "MergingInfo_MergingCardInfo2", TZNamespace::ModelsNamespace, true, {}},
        {"CardLayer", "CardLayer2", TZNamespace::ModelsNamespace, false, {{"ID", "guid", "o-"}, {"Name_", "string", "on"}}},
        {"OlvTreatyInfo", "OlvTreatyInfo2", TZNamespace::ModelsNamespace, false,
            {{"File_", "File", "on"}, {"FileForGroup", "boolean", "o-"}, {"RequestNumber", "string", "on"},
                {"RequestPrefix", "string", "on"}, {"RequestYear", "int", "on"}, {"OLV_ID", "ArrayOfint", "on"}}},
        {"Reference.RefItem", "Reference_RefItem2", TZNamespace::ReferencesNamespace, false,
            {{"Code", "string", "on"}, {"ID", "int", "o-"}, {"Name_", "string", "rn"}, {"ShortName", "string", "on"}}},
    };
    return types;
}

// One list type. It has no members; its items all share one kind and one element name.
struct TListRow {
    const char* Schema;
    const char* Class;
    TZNamespace Namespace;
    const char* Item; // the item's schema type or value kind
    // The element name of one item, written in the list's own namespace and the only child name
    // the reader accepts. A record item may be of a type in another namespace, which then governs
    // that record's members.
    const char* Element;
};

// The list types. Their items must be value kinds or rows of TypeRows, because BuildRegistry
// resolves an item's type when it adds the list, with only the record types and the earlier lists
// registered.
const std::vector<TListRow>& ListRows()
{
    static const std::vector<TListRow> lists = {
        {"ArrayOfAddress", "ArrayOfAddress2", TZNamespace::SubClassesNamespace, "Address", "Address"},
        {"ArrayOfCardDocumentRelation", "ArrayOfCardDocumentRelation2", TZNamespace::SubClassesNamespace, "CardDocumentRelation",
            "CardDocumentRelation"},
        {"ArrayOfClassificationCode", "ArrayOfClassificationCode2", TZNamespace::SubClassesNamespace, "ClassificationCode",
            "ClassificationCode"},
        {"ArrayOfCoefficient", "ArrayOfCoefficient2", TZNamespace::SubClassesNamespace, "Coefficient", "Coefficient"},
        {"ArrayOfCommission", "ArrayOfCommission2", TZNamespace::SubClassesNamespace, "Commission", "Commission"},
        {"ArrayOfContact", "ArrayOfContact2", TZNamespace::SubClassesNamespace, "Contact", "Contact"},
        {"ArrayOfEconomicFactor", "ArrayOfEconomicFactor2", TZNamespace::SubClassesNamespace, "EconomicFactor", "EconomicFactor"},
        {"ArrayOfFamilyRelation", "ArrayOfFamilyRelation2", TZNamespace::SubClassesNamespace, "FamilyRelation", "FamilyRelation"},
        {"ArrayOfFeature", "ArrayOfFeature2", TZNamespace::SubClassesNamespace, "Feature", "Feature"},
        {"ArrayOfFile", "ArrayOfFile2", TZNamespace::SubClassesNamespace, "File", "File"},
        {"ArrayOfGraphicsReference", "ArrayOfGraphicsReference2", TZNamespace::SubClassesNamespace, "GraphicsReference",
            "GraphicsReference"},
        {"ArrayOfOwner", "ArrayOfOwner2", TZNamespace::SubClassesNamespace, "Owner", "Owner"},
        {"ArrayOfCardLayer", "ArrayOfCardLayer2", TZNamespace::ModelsNamespace, "CardLayer", "CardLayer"},
        {"ArrayOfMergingInfo.MergingCardInfo", "ArrayOfMergingInfo_MergingCardInfo2", TZNamespace::ModelsNamespace,
            "MergingInfo.MergingCardInfo", "MergingInfo.MergingCardInfo"},
        {"ArrayOfSearchParams.ObjectDigest", "ArrayOfSearchParams_ObjectDigest2", TZNamespace::ModelsNamespace,
            "SearchParams.ObjectDigest", "SearchParams.ObjectDigest"},
        {"ArrayOfSearchParams.SubjectDigest", "ArrayOfSearchParams_SubjectDigest2", TZNamespace::ModelsNamespace,
            "SearchParams.SubjectDigest", "SearchParams.SubjectDigest"},
        {"ArrayOfguid", "ArrayOfguid2", TZNamespace::ArraysNamespace, "guid", "guid"},
        {"ArrayOfint", "ArrayOfint2", TZNamespace::ArraysNamespace, "int", "int"},
    };
    return lists;
}

// Tells a value kind from the name of a described type. "guid" gives Guid and sets AIsValue to
// true; "ArrayOfguid" is not in the table, so it gives Record with false, and the caller then
// looks the name up in the registry. Names are case-sensitive.
TZKind ValueKind(const QString& AType, bool* AIsValue)
{
    static const QHash<QString, TZKind> kinds = {{QStringLiteral("string"), TZKind::String},
        {QStringLiteral("guid"), TZKind::Guid}, {QStringLiteral("int"), TZKind::Int}, {QStringLiteral("double"), TZKind::Double},
        {QStringLiteral("boolean"), TZKind::Boolean}, {QStringLiteral("dateTime"), TZKind::DateTime},
        {QStringLiteral("bytes"), TZKind::Bytes}};
    const auto it = kinds.find(AType);
    *AIsValue = it != kinds.end();
    return *AIsValue ? *it : TZKind::Record;
}

// Owned holds the descriptors on the heap, so the raw pointers in All, in ByName and inside other
// descriptors stay valid when the vectors grow or the registry itself is moved.
struct TRegistry {
    std::vector<std::unique_ptr<TZType>> Owned;
    std::vector<const TZType*> All;
    // Each type is entered twice, under its schema name and under its class name, so the two sets
    // of names must not collide: a later insert would replace the earlier entry.
    QHash<QString, TZType*> ByName;
};

// Gives the different constructors one function signature, so that their addresses can be kept in
// a table and the result returned as the base record.
template <class T> std::unique_ptr<TZRecord> New()
{
    return std::make_unique<T>();
}

using TFactory = std::unique_ptr<TZRecord> (*)();

// The concrete class to construct for each schema name. A list type needs its entry here:
// ReadZerevRecord casts a new list record to TZList, and the fallback in CreateZerevRecord makes a
// plain TZRecord, which is not one.
const QHash<QString, TFactory>& Factories()
{
    static const QHash<QString, TFactory> f = {
        {QStringLiteral("BaseSubclass"), &New<BaseSubclass>},
        {QStringLiteral("Address"), &New<Address>},
        {QStringLiteral("AddressObject"), &New<AddressObject>},
        {QStringLiteral("Owner"), &New<Owner>},
        {QStringLiteral("Coefficient"), &New<Coefficient>},
        {QStringLiteral("Commission"), &New<Commission>},
        {QStringLiteral("Contact"), &New<Contact>},
        {QStringLiteral("FamilyRelation"), &New<FamilyRelation>},
        {QStringLiteral("Feature"), &New<Feature>},
        {QStringLiteral("EconomicFactor"), &New<EconomicFactor>},
        {QStringLiteral("ClassificationCode"), &New<ClassificationCode>},
        {QStringLiteral("GraphicsReference"), &New<GraphicsReference>},
        {QStringLiteral("File"), &New<File_>},
        {QStringLiteral("CardObject"), &New<CardObject>},
        {QStringLiteral("CardSubject"), &New<CardSubject>},
        {QStringLiteral("CardDocument"), &New<CardDocument>},
        {QStringLiteral("CardDocumentRelation"), &New<CardDocumentRelation>},
        {QStringLiteral("SearchParams.Object"), &New<SearchParams_Object>},
        {QStringLiteral("SearchParams.ObjectDigest"), &New<SearchParams_ObjectDigest>},
        {QStringLiteral("SearchParams.Subject"), &New<SearchParams_Subject>},
        {QStringLiteral("SearchParams.SubjectDigest"), &New<SearchParams_SubjectDigest>},
        {QStringLiteral("MergingInfo"), &New<MergingInfo>},
        {QStringLiteral("MergingInfo.MergingCardInfo"), &New<MergingInfo_MergingCardInfo>},
        {QStringLiteral("CardLayer"), &New<CardLayer>},
        {QStringLiteral("OlvTreatyInfo"), &New<OlvTreatyInfo>},
        {QStringLiteral("Reference.RefItem"), &New<Reference_RefItem>},
        {QStringLiteral("ArrayOfAddress"), &New<ArrayOfAddress>},
        {QStringLiteral("ArrayOfCardDocumentRelation"), &New<ArrayOfCardDocumentRelation>},
        {QStringLiteral("ArrayOfClassificationCode"), &New<ArrayOfClassificationCode>},
        {QStringLiteral("ArrayOfCoefficient"), &New<ArrayOfCoefficient>},
        {QStringLiteral("ArrayOfCommission"), &New<ArrayOfCommission>},
        {QStringLiteral("ArrayOfContact"), &New<ArrayOfContact>},
        {QStringLiteral("ArrayOfEconomicFactor"), &New<ArrayOfEconomicFactor>},
        {QStringLiteral("ArrayOfFamilyRelation"), &New<ArrayOfFamilyRelation>},
        {QStringLiteral("ArrayOfFeature"), &New<ArrayOfFeature>},
        {QStringLiteral("ArrayOfFile"), &New<ArrayOfFile>},
        {QStringLiteral("ArrayOfGraphicsReference"), &New<ArrayOfGraphicsReference>},
        {QStringLiteral("ArrayOfOwner"), &New<ArrayOfOwner>},
        {QStringLiteral("ArrayOfCardLayer"), &New<ArrayOfCardLayer>},
        {QStringLiteral("ArrayOfMergingInfo.MergingCardInfo"), &New<ArrayOfMergingInfo_MergingCardInfo>},
        {QStringLiteral("ArrayOfSearchParams.ObjectDigest"), &New<ArrayOfSearchParams_ObjectDigest>},
        {QStringLiteral("ArrayOfSearchParams.SubjectDigest"), &New<ArrayOfSearchParams_SubjectDigest>},
        {QStringLiteral("ArrayOfguid"), &New<ArrayOfguid>},
        {QStringLiteral("ArrayOfint"), &New<ArrayOfint>},
    };
    return f;
}

// Types first, then their members: a member may name a type declared after it.
TRegistry BuildRegistry()
{
    // Works in passes: register the record types, register the lists, fill the members, attach the
    // factories. No record is created on the way; a record constructor that looked up its type
    // through Registry would re-enter the static initialisation still in progress.
    TRegistry r;
    // Registers an empty descriptor under both names and returns it for further filling. The raw
    // pointer is taken before the unique_ptr is moved into Owned, after which t is null.
    auto add = [&r](const QString& ASchema, const QString& AClass, TZNamespace ANamespace) {
        auto t = std::make_unique<TZType>();
        t->SchemaName = ASchema;
        t->ClassName = AClass;
        t->Namespace = ANamespace;
        TZType* raw = t.get();
        r.ByName.insert(ASchema, raw);
        r.ByName.insert(AClass, raw);
        r.All.push_back(raw);
        r.Owned.push_back(std::move(t));
        return raw;
    };
    for (const auto& s : TypeRows())
        add(QString::fromLatin1(s.Schema), QString::fromLatin1(s.Class), s.Namespace);
    for (const auto& s : ListRows()) {
        TZType* t = add(QString::fromLatin1(s.Schema), QString::fromLatin1(s.Class), s.Namespace);
        t->IsList = true;
        bool value = false;
        t->ItemKind = ValueKind(QString::fromLatin1(s.Item), &value);
        // Null for a value item such as int. For a record item this is the very descriptor that
        // TZList::SetItem later compares by address.
        t->ItemType = value ? nullptr : r.ByName.value(QString::fromLatin1(s.Item));
        t->ItemElement = QString::fromLatin1(s.Element);
        // Record items may be null and go out as nil; int and guid items have no null state.
        t->ItemNillable = !value;
    }
    // Its member list is still empty here. The first turn of the loop below fills it, before any
    // row that inherits from it is reached.
    const TZType* base = r.ByName.value(QStringLiteral("BaseSubclass"));
    for (const auto& s : TypeRows()) {
        TZType* t = r.ByName.value(QString::fromLatin1(s.Schema));
        std::vector<TZMember> members;
        // Inherited members take the first indexes: Owner gets ZEREV_ID at 0 and OLV_ID at 1, and
        // its own Ref18_ID follows at 2. Since the writer goes by index, the base elements come
        // out first.
        if (s.FromBaseSubclass)
            members = base->Members;
        for (const auto& m : s.Members) {
            TZMember member;
            member.Name = QString::fromLatin1(m.Name);
            // "Name_" becomes the element "Name" and "File_" becomes "File", while "OLV_ID" is
            // unchanged because only a final underscore counts. Lookups by member name still need
            // the underscore.
            member.Element = member.Name.endsWith(QLatin1Char('_')) ? member.Name.chopped(1) : member.Name;
            bool value = false;
            member.Kind = ValueKind(QString::fromLatin1(m.Type), &value);
            // Pointers to record and list types are found here whatever the order of the rows,
            // since the passes above have registered them all. Members may therefore refer to each
            // other's types in a circle.
            member.Type = value ? nullptr : r.ByName.value(QString::fromLatin1(m.Type));
            member.Optional = m.Flags[0] == 'o';
            member.Nillable = m.Flags[1] == 'n';
            // Kept for each member and not looked up from the type, because one record can mix
            // namespaces once it has inherited members.
            member.Namespace = s.Namespace;
            members.push_back(member);
        }
        t->Members = std::move(members);
    }
    const auto& factories = Factories();
    // A type without an entry gets a null Create, as QHash::value returns a default-constructed
    // pointer for a missing key. CreateZerevRecord tests for that.
    for (auto& t : r.Owned)
        t->Create = factories.value(t->SchemaName);
    return r;
}

// Built on the first call and constant afterwards. C++ makes the initialisation of a local static
// safe against several threads calling at once, and readers then need no lock.
const TRegistry& Registry()
{
    static const TRegistry r = BuildRegistry();
    return r;
}

QString KindName(TZKind AKind)
{
    switch (AKind) {
    case TZKind::String: return QStringLiteral("string");
    case TZKind::Guid: return QStringLiteral("guid");
    case TZKind::Int: return QStringLiteral("int");
    case TZKind::Double: return QStringLiteral("double");
    case TZKind::Boolean: return QStringLiteral("boolean");
    case TZKind::DateTime: return QStringLiteral("dateTime");
    case TZKind::Bytes: return QStringLiteral("bytes");
    case TZKind::Record: return QStringLiteral("record");
    }
    return {};
}

// The value a member or list item holds before anything is put there, and what a nil element is
// read as. The variant alternative must match the kind, because the accessors use std::get, which
// throws on any other. Dates and records start as null pointers, the one state that is written as
// nil.
TZValue EmptyValue(TZKind AKind)
{
    switch (AKind) {
    case TZKind::String:
    case TZKind::Guid: return QString();
    case TZKind::Int: return 0;
    case TZKind::Double: return 0.0;
    case TZKind::Boolean: return false;
    case TZKind::Bytes: return QByteArray();
    case TZKind::DateTime: return std::unique_ptr<QDateTime>();
    case TZKind::Record: return std::unique_ptr<TZRecord>();
    }
    return {};
}

// The namespace of the nil attribute, shared by the writer and the reader so that both mean the
// same attribute whatever prefix a document gives it.
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

} // namespace

// Turns the contract's namespace marks into the URIs written to XML. Two of them are configured
// fields; the sub-class namespace is derived from the models one, so changing ModelsNamespace
// moves both.
QString TZerevNamespaces::Uri(TZNamespace ANamespace) const
{
    switch (ANamespace) {
    case TZNamespace::ServiceNamespace: return ServiceNamespace;
    case TZNamespace::ModelsNamespace: return ModelsNamespace;
    case TZNamespace::SubClassesNamespace: return ModelsNamespace + QStringLiteral(".SubClasses");
    case TZNamespace::ReferencesNamespace: return ReferencesNamespace;
    // The published namespaces of the service's serializer.
    case TZNamespace::SerializationNamespace: return QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/");
    case TZNamespace::ArraysNamespace: return QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
    case TZNamespace::MessageNamespace: return QStringLiteral("http://schemas.microsoft.com/Message");
    case TZNamespace::XmlSchemaNamespace: return QStringLiteral("http://www.w3.org/2001/XMLSchema");
    }
    return {};
}

// A linear search by member name, not by element name: "Name_" is found and "Name" is not. Returns
// -1 for an unknown name.
int TZType::MemberIndex(const QString& AName) const
{
    for (size_t i = 0; i < Members.size(); ++i)
        if (Members[i].Name == AName)
            return int(i);
    return -1;
}

// Accepts a schema name or a class name: "File" and "File_2" give the same descriptor. Returns
// null for an unknown name; ZerevType is the variant that raises.
const TZType* FindZerevType(const QString& AName)
{
    return Registry().ByName.value(AName);
}

const TZType& ZerevType(const QString& AName)
{
    const TZType* t = FindZerevType(AName);
    if (!t)
        throw EOrmelError(QStringLiteral("Тип \"%1\" не описан в обмене с VADAZ").arg(AName));
    return *t;
}

// Borrowed pointers in table order, record types first and then lists. The registry owns them and
// they must not be deleted.
const std::vector<const TZType*>& ZerevTypes()
{
    return Registry().All;
}

// Makes the concrete class when the type has a factory, so that callers may cast the result to it.
// Otherwise a generic record with the same members is made.
std::unique_ptr<TZRecord> CreateZerevRecord(const TZType& AType)
{
    return AType.Create ? AType.Create() : std::make_unique<TZRecord>(AType);
}

// The record keeps a pointer to its type, which must outlive it; the registry's descriptors do.
// FValues and FAssigned run parallel to Members, so one index serves all three, and every slot
// holds its kind's alternative from the start.
TZRecord::TZRecord(const TZType& AType)
    : FType(&AType)
    , FAssigned(AType.Members.size(), false)
{
    FValues.reserve(AType.Members.size());
    for (const auto& m : AType.Members)
        FValues.push_back(EmptyValue(m.Kind));
}

TZRecord::~TZRecord() = default;

// The common gate of the typed getters and setters: it turns a name into an index and raises for
// an unknown member or a wrong kind, so that the std::get or Put after it meets the right
// alternative.
int TZRecord::Index(const QString& AMember, TZKind AKind) const
{
    const int i = FType->MemberIndex(AMember);
    if (i < 0)
        throw EOrmelError(QStringLiteral("У записи %1 нет поля %2").arg(FType->ClassName, AMember));
    const TZKind kind = FType->Members[size_t(i)].Kind;
    // Strings and guids are both held as QString, so Text and SetText, which ask for String, also
    // serve a guid member. Other kinds have to match exactly: Int on a double member raises
    // instead of converting.
    const bool textual = (kind == TZKind::String || kind == TZKind::Guid) && (AKind == TZKind::String || AKind == TZKind::Guid);
    if (kind != AKind && !textual)
        throw EOrmelError(
            QStringLiteral("Поле %1.%2 имеет тип %3, а не %4").arg(FType->ClassName, AMember, KindName(kind), KindName(AKind)));
    return i;
}

QString TZRecord::Text(const QString& AMember) const
{
    return std::get<QString>(FValues[size_t(Index(AMember, TZKind::String))]);
}

int TZRecord::Int(const QString& AMember) const
{
    return std::get<int>(FValues[size_t(Index(AMember, TZKind::Int))]);
}

double TZRecord::Double(const QString& AMember) const
{
    return std::get<double>(FValues[size_t(Index(AMember, TZKind::Double))]);
}

bool TZRecord::Bool(const QString& AMember) const
{
    return std::get<bool>(FValues[size_t(Index(AMember, TZKind::Boolean))]);
}

// A borrowed pointer, null when no date is set. It is valid until the member is set again or the
// record is destroyed.
const QDateTime* TZRecord::DateTime(const QString& AMember) const
{
    return std::get<std::unique_ptr<QDateTime>>(FValues[size_t(Index(AMember, TZKind::DateTime))]).get();
}

QByteArray TZRecord::Bytes(const QString& AMember) const
{
    return std::get<QByteArray>(FValues[size_t(Index(AMember, TZKind::Bytes))]);
}

// The record keeps ownership; the pointer is null when the member is empty and dangles once
// SetRecord has replaced the value and the returned old one is gone.
TZRecord* TZRecord::Record(const QString& AMember) const
{
    return std::get<std::unique_ptr<TZRecord>>(FValues[size_t(Index(AMember, TZKind::Record))]).get();
}

void TZRecord::SetText(const QString& AMember, const QString& AValue)
{
    Put(Index(AMember, TZKind::String), AValue);
}

void TZRecord::SetInt(const QString& AMember, int AValue)
{
    Put(Index(AMember, TZKind::Int), AValue);
}

void TZRecord::SetDouble(const QString& AMember, double AValue)
{
    Put(Index(AMember, TZKind::Double), AValue);
}

void TZRecord::SetBool(const QString& AMember, bool AValue)
{
    Put(Index(AMember, TZKind::Boolean), AValue);
}

void TZRecord::SetBytes(const QString& AMember, const QByteArray& AValue)
{
    Put(Index(AMember, TZKind::Bytes), AValue);
}

// Hands the previous date back to the caller, who may keep it; ignoring the result destroys it.
// Setting null still counts as assigned, so the member is then written as nil and not left out.
std::unique_ptr<QDateTime> TZRecord::SetDateTime(const QString& AMember, std::unique_ptr<QDateTime> AValue)
{
    const int i = Index(AMember, TZKind::DateTime);
    // Taken out before Put overwrites the slot, which would otherwise destroy the old date.
    auto old = std::move(std::get<std::unique_ptr<QDateTime>>(FValues[size_t(i)]));
    Put(i, std::move(AValue));
    return old;
}

// Replaces a nested record or list and returns the old one to the caller. A null AValue is
// accepted and marks the member assigned: after SetRecord with null on a subject's Address the
// element goes out as nil, while an untouched Address is not written at all.
std::unique_ptr<TZRecord> TZRecord::SetRecord(const QString& AMember, std::unique_ptr<TZRecord> AValue)
{
    const int i = Index(AMember, TZKind::Record);
    const TZType* expected = FType->Members[size_t(i)].Type;
    // Checked before the old value is moved out, so a refusal leaves the record as it was. The
    // types are compared by address, so a record on a separate copy of the same descriptor would
    // be refused.
    if (AValue && expected && &AValue->Type() != expected)
        throw EOrmelError(QStringLiteral("Поле %1.%2 имеет тип %3, а не %4")
                              .arg(FType->ClassName, AMember, expected->ClassName, AValue->Type().ClassName));
    auto old = std::move(std::get<std::unique_ptr<TZRecord>>(FValues[size_t(i)]));
    Put(i, std::move(AValue));
    return old;
}

// The one place where a member is stored and marked assigned together. It checks neither index nor
// kind: the setters rely on Index for that, and the reader on the member's own descriptor.
void TZRecord::Put(int AIndex, TZValue AValue)
{
    FValues[size_t(AIndex)] = std::move(AValue);
    FAssigned[size_t(AIndex)] = true;
}

// Tells a member that was set, or read from XML, from one still at its initial value; an int of 0
// alone cannot show the difference. A nil element that was read counts as assigned too.
bool TZRecord::Assigned(const QString& AMember) const
{
    const int i = FType->MemberIndex(AMember);
    if (i < 0)
        throw EOrmelError(QStringLiteral("У записи %1 нет поля %2").arg(FType->ClassName, AMember));
    return FAssigned[size_t(i)];
}

// Required members go out even when nobody set them, with their empty value: an untouched Ref16_ID
// of a subject is written as 0. An optional member needs an assignment first, and assigning its
// empty value is enough.
bool TZRecord::Written(int AIndex) const
{
    return !FType->Members[size_t(AIndex)].Optional || FAssigned[size_t(AIndex)];
}

// The type must be a list descriptor. Those have no members, so the base part stays empty and the
// content lives in FItems.
TZList::TZList(const TZType& AType)
    : TZRecord(AType)
{
}

// Cuts from the end, destroying the records held there, or grows with empty items; the remaining
// items keep their indexes. A negative length counts as 0, so SetLen(-3) empties the list.
void TZList::SetLen(int ALen)
{
    const auto len = size_t(std::max(ALen, 0));
    while (FItems.size() > len)
        FItems.pop_back();
    // Items are added one at a time with the kind's own empty value, because the variant holds
    // unique_ptr alternatives and cannot be copied, which resizing with a fill value would need.
    // New record slots are null and new int slots are 0.
    while (FItems.size() < len)
        FItems.push_back(EmptyValue(Type().ItemKind));
}

// For lists of records only; on a list of ints or guids std::get throws. The index is not checked
// and must be from 0 to Len() - 1, as for the other item accessors. The list keeps ownership.
TZRecord* TZList::Item(int AIndex) const
{
    return std::get<std::unique_ptr<TZRecord>>(FItems[size_t(AIndex)]).get();
}

// Puts a record of exactly the list's item type into an existing slot and returns the one it
// displaced. Null is accepted and is written as a nil item.
std::unique_ptr<TZRecord> TZList::SetItem(int AIndex, std::unique_ptr<TZRecord> AItem)
{
    if (AItem && &AItem->Type() != Type().ItemType)
        throw EOrmelError(QStringLiteral("В список %1 нельзя положить %2").arg(Type().ClassName, AItem->Type().ClassName));
    auto& slot = std::get<std::unique_ptr<TZRecord>>(FItems[size_t(AIndex)]);
    auto old = std::move(slot);
    slot = std::move(AItem);
    return old;
}

int TZList::IntItem(int AIndex) const
{
    return std::get<int>(FItems[size_t(AIndex)]);
}

// Stores straight into the slot without looking at the list's item kind, so it is meant for
// ArrayOfint alone. On another list it would change the slot's alternative, and the writer's
// std::get would then throw.
void TZList::SetIntItem(int AIndex, int AValue)
{
    FItems[size_t(AIndex)] = AValue;
}

QString TZList::GuidItem(int AIndex) const
{
    return std::get<QString>(FItems[size_t(AIndex)]);
}

void TZList::SetGuidItem(int AIndex, const QString& AValue)
{
    FItems[size_t(AIndex)] = AValue;
}

// Takes ownership of the record. The slot has to be made first, since SetItem only fills existing
// ones: with 2 items SetLen makes 3 and the record goes to index 2.
void TZList::Append(std::unique_ptr<TZRecord> AItem)
{
    SetLen(Len() + 1);
    SetItem(Len() - 1, std::move(AItem));
}

// ---- XML ----

namespace {

// Seventeen significant digits are enough for any double to read back as the same value, at the
// price of texts such as 0.10000000000000001 for 0.1. QString::number uses a point whatever the
// user's locale.
QString DoubleText(double AValue)
{
    return QString::number(AValue, 'g', 17);
}

// Writes an empty element carrying the nil attribute, which states "no value". That differs from
// an absent element and from an empty text.
void WriteNil(QXmlStreamWriter& AWriter, const QString& ANamespace, const QString& AElement)
{
    AWriter.writeStartElement(ANamespace, AElement);
    AWriter.writeAttribute(kXsi, QStringLiteral("nil"), QStringLiteral("true"));
    AWriter.writeEndElement();
}

// Writes one value as one element and calls itself for nested records. AValue must hold the
// alternative that AKind names, or std::get throws. Only dates and records can come out as nil; an
// empty string becomes an empty element and an int always a number.
void WriteValue(QXmlStreamWriter& AWriter, const QString& ANamespace, const QString& AElement, const TZValue& AValue,
    TZKind AKind, const TZType* AType, const TZerevNamespaces& ANamespaces)
{
    switch (AKind) {
    case TZKind::String:
    case TZKind::Guid: AWriter.writeTextElement(ANamespace, AElement, std::get<QString>(AValue)); return;
    case TZKind::Int: AWriter.writeTextElement(ANamespace, AElement, QString::number(std::get<int>(AValue))); return;
    case TZKind::Double: AWriter.writeTextElement(ANamespace, AElement, DoubleText(std::get<double>(AValue))); return;
    case TZKind::Boolean:
        AWriter.writeTextElement(ANamespace, AElement, std::get<bool>(AValue) ? QStringLiteral("true") : QStringLiteral("false"));
        return;
    case TZKind::Bytes:
        AWriter.writeTextElement(ANamespace, AElement, QString::fromLatin1(std::get<QByteArray>(AValue).toBase64()));
        return;
    case TZKind::DateTime: {
        const auto& d = std::get<std::unique_ptr<QDateTime>>(AValue);
        if (!d)
            WriteNil(AWriter, ANamespace, AElement);
        else
            AWriter.writeTextElement(ANamespace, AElement, d->toString(Qt::ISODateWithMs));
        return;
    }
    case TZKind::Record: {
        const auto& r = std::get<std::unique_ptr<TZRecord>>(AValue);
        if (!r) {
            WriteNil(AWriter, ANamespace, AElement);
            return;
        }
        // What to write is taken from the record's own descriptor, so the declared type is not
        // needed here; it stays a parameter because both callers pass it along.
        Q_UNUSED(AType);
        AWriter.writeStartElement(ANamespace, AElement);
        // An empty list still gives its element, with no children, while a null list has already
        // gone out as nil above. The receiver can tell the two apart.
        if (r->Type().IsList) {
            const auto& list = static_cast<const TZList&>(*r);
            // The items' elements belong to the namespace of the list type, not to that of the
            // member holding the list. For a card's Objects the outer element is in
            // ModelsNamespace and its guid items are in ArraysNamespace.
            const QString ns = ANamespaces.Uri(r->Type().Namespace);
            for (int i = 0; i < list.Len(); ++i)
                WriteValue(AWriter, ns, r->Type().ItemElement, list.Slot(i), r->Type().ItemKind, r->Type().ItemType, ANamespaces);
        } else {
            const auto& members = r->Type().Members;
            for (size_t i = 0; i < members.size(); ++i)
                if (r->Written(int(i)))
                    WriteValue(AWriter, ANamespaces.Uri(members[i].Namespace), members[i].Element, r->Value(int(i)),
                        members[i].Kind, members[i].Type, ANamespaces);
        }
        AWriter.writeEndElement();
        return;
    }
    }
}

// Reads the text and leaves the reader on the element's end tag, ignoring unexpected child
// elements instead of raising an error. The loops in ReadZerevRecord depend on that position.
QString ElementText(QXmlStreamReader& AReader)
{
    return AReader.readElementText(QXmlStreamReader::SkipChildElements);
}

// Reads the current element into the alternative that AKind calls for and consumes it to its end
// tag. AType is used for records only and must then not be null. Number text that does not parse
// gives 0.
TZValue ReadValue(QXmlStreamReader& AReader, TZKind AKind, const TZType* AType)
{
    // Tested before the kind, because a nil date has empty text and would otherwise become a
    // non-null pointer to an invalid QDateTime. This way it comes back as null.
    if (IsNilElement(AReader)) {
        AReader.skipCurrentElement();
        return EmptyValue(AKind);
    }
    switch (AKind) {
    case TZKind::String:
    case TZKind::Guid: return ElementText(AReader);
    case TZKind::Int: return ElementText(AReader).trimmed().toInt();
    case TZKind::Double: return ElementText(AReader).trimmed().toDouble();
    case TZKind::Boolean: {
        const QString t = ElementText(AReader).trimmed();
        // XML Schema allows both "true" and "1" for a true boolean. Any other text, the empty one
        // included, reads as false.
        return t == QLatin1String("true") || t == QLatin1String("1");
    }
    case TZKind::Bytes: return QByteArray::fromBase64(ElementText(AReader).trimmed().toLatin1());
    case TZKind::DateTime:
        return std::make_unique<QDateTime>(QDateTime::fromString(ElementText(AReader).trimmed(), Qt::ISODateWithMs));
    case TZKind::Record: return ReadZerevRecord(AReader, *AType);
    }
    return {};
}

} // namespace

// Looks the attribute up by namespace, so the prefix in the document does not matter. It must be
// called while the reader stands on the start tag, since the attributes are gone after moving on.
bool IsNilElement(const QXmlStreamReader& AReader)
{
    const auto nil = AReader.attributes().value(kXsi, QStringLiteral("nil"));
    return nil == QLatin1String("true") || nil == QLatin1String("1");
}

// Writes a record as one element with a name and namespace of the caller's choice. The branches
// below mirror the Record case of WriteValue, so a change in the rules for members or items has to
// be made in both places.
void WriteZerevRecord(QXmlStreamWriter& AWriter, const TZRecord& ARecord, const QString& AElement, TZNamespace ANamespace,
    const TZerevNamespaces& ANamespaces)
{
    // The value variant wants ownership; write through a borrowed view of the record's members instead.
    AWriter.writeStartElement(ANamespaces.Uri(ANamespace), AElement);
    // The cast relies on a descriptor marked IsList being used only by TZList objects.
    if (ARecord.Type().IsList) {
        const auto& list = static_cast<const TZList&>(ARecord);
        const QString ns = ANamespaces.Uri(ARecord.Type().Namespace);
        for (int i = 0; i < list.Len(); ++i)
            WriteValue(AWriter, ns, ARecord.Type().ItemElement, list.Slot(i), ARecord.Type().ItemKind, ARecord.Type().ItemType,
                ANamespaces);
    } else {
        const auto& members = ARecord.Type().Members;
        for (size_t i = 0; i < members.size(); ++i)
            if (ARecord.Written(int(i)))
                WriteValue(AWriter, ANamespaces.Uri(members[i].Namespace), members[i].Element, ARecord.Value(int(i)),
                    members[i].Kind, members[i].Type, ANamespaces);
    }
    AWriter.writeEndElement();
}

// Gives the record as a standalone fragment whose root is named after its schema type. No XML
// declaration is written, as the writer is never told to start a document.
QByteArray ZerevRecordXml(const TZRecord& ARecord, const TZerevNamespaces& ANamespaces)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    // Has to come before the first element: the writer then declares the prefix on the root, and
    // each nil attribute below uses it instead of a declaration of its own.
    w.writeNamespace(kXsi, QStringLiteral("i"));
    WriteZerevRecord(w, ARecord, ARecord.Type().SchemaName, ARecord.Type().Namespace, ANamespaces);
    return out;
}

// Expects the reader on the record's start tag and leaves it on the matching end tag. Returns null
// for a nil element. Malformed XML raises nothing here: the loops just end and the part read so
// far is returned, so the caller has to check the reader's error state.
std::unique_ptr<TZRecord> ReadZerevRecord(QXmlStreamReader& AReader, const TZType& AType)
{
    if (IsNilElement(AReader)) {
        AReader.skipCurrentElement();
        return nullptr;
    }
    // Created through the factory, so a card read here is an object of its concrete class and a
    // list really is a TZList, as the cast below requires.
    auto record = CreateZerevRecord(AType);
    if (AType.IsList) {
        auto& list = static_cast<TZList&>(*record);
        // Stops at the list's end tag. Each child has to be consumed whole, by skipping or by
        // ReadValue, or the next call would step into that child's own children.
        while (AReader.readNextStartElement()) {
            if (AReader.name() != AType.ItemElement) {
                AReader.skipCurrentElement();
                continue;
            }
            // The slot is made before the item is read, and a nil item keeps its slot with an
            // empty value, so positions agree with the accepted items in the XML.
            list.SetLen(list.Len() + 1);
            list.PutSlot(list.Len() - 1, ReadValue(AReader, AType.ItemKind, AType.ItemType));
        }
        return record;
    }
    // Members come in wire order; an element the contract does not know is passed over.
    while (AReader.readNextStartElement()) {
        // Matched by local name only, against the element name without the underscore: "Name"
        // finds the member "Name_". The search starts afresh for each element, so reading accepts
        // any order although writing has a fixed one.
        int index = -1;
        for (size_t i = 0; i < AType.Members.size(); ++i)
            if (AType.Members[i].Element == AReader.name()) {
                index = int(i);
                break;
            }
        if (index < 0) {
            AReader.skipCurrentElement();
            continue;
        }
        const TZMember& m = AType.Members[size_t(index)];
        // Put also marks the member assigned, so an optional member that arrived is written again
        // later, while one missing from the XML keeps its empty value and stays unassigned. If an
        // element occurs twice, the last one wins.
        record->Put(index, ReadValue(AReader, m.Kind, m.Type));
    }
    return record;
}

} // namespace ormel::client::integrations::zerev
