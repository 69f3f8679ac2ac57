/*
 * Turns static member tables into interface descriptions that can be searched, and gives argument
 * types their names and variant kinds. The constructor indexes the table by lower-case name and by
 * dispatch id, and the lookups go through these indexes back to the original entries. Positions
 * are stored in table order, so results keep that order too.
 */
#include "rpc/InterfaceDesc.h"

namespace ormel::rpc {

QString ArgTypeName(TArgType t)
{
    switch (t) {
    case TArgType::Text: return QStringLiteral("text");
    case TArgType::Int32: return QStringLiteral("int32");
    case TArgType::Int16: return QStringLiteral("int16");
    case TArgType::Int8: return QStringLiteral("int8");
    case TArgType::UInt8: return QStringLiteral("uint8");
    case TArgType::Int: return QStringLiteral("int");
    case TArgType::Double: return QStringLiteral("double");
    case TArgType::Date: return QStringLiteral("date");
    case TArgType::Bool: return QStringLiteral("bool");
    case TArgType::Variant: return QStringLiteral("variant");
    }
    // Reached only by a value outside the enumeration, which gets an empty name.
    return {};
}

QString ArgDirectionName(TArgDirection d)
{
    switch (d) {
    case TArgDirection::In: return QStringLiteral("in");
    case TArgDirection::Var: return QStringLiteral("var");
    case TArgDirection::Out: return QStringLiteral("out");
    }
    return {};
}

std::optional<VarType> ArgVarType(TArgType t)
{
    switch (t) {
    case TArgType::Text: return VarType::String;
    case TArgType::Int32:
    case TArgType::Int16:
    case TArgType::Int8:
    case TArgType::UInt8:
    // The narrower integers have no variant kind of their own here: an Int8 or UInt8 argument
    // travels as Int32 too.
    case TArgType::Int: return VarType::Int32;
    case TArgType::Double: return VarType::Double;
    case TArgType::Date: return VarType::DateTime;
    case TArgType::Bool: return VarType::Boolean;
    case TArgType::Variant: return std::nullopt;
    }
    return std::nullopt;
}

// Names and members are kept as views, not copies, so the strings and the table must outlive this
// object and every pointer its lookups return.
TInterfaceDesc::TInterfaceDesc(std::string_view name, std::string_view iid, std::string_view parent, std::string_view helpText,
    std::span<const TMemberDesc> members)
    : FName(name)
    , FIID(iid)
    , FParent(parent)
    , FHelpText(helpText)
    , FMembers(members)
{
    for (int i = 0; i < static_cast<int>(members.size()); ++i) {
        // A list for each name, because a property with both accessors has two entries under one
        // name.
        FByName[members[i].QName().toLower()].append(i);
        FByDispID[members[i].DispID].append(i);
    }
}

std::vector<const TMemberDesc*> TInterfaceDesc::FindByName(const QString& name) const
{
    std::vector<const TMemberDesc*> r;
    // For an unknown name value() gives an empty list, so the result is empty and no key is added.
    for (int i : FByName.value(name.toLower()))
        r.push_back(&FMembers[i]);
    return r;
}

const TMemberDesc* TInterfaceDesc::Find(const QString& name, TMemberKind kind) const
{
    for (int i : FByName.value(name.toLower())) {
        const TMemberDesc& m = FMembers[i];
        // For a property whose read is entry 3 and write entry 4, Method or PropertyRead gives
        // entry 3 and PropertyWrite gives entry 4. PropertyReadWrite finds nothing, as no entry
        // has that kind.
        if (m.Kind == kind || (kind == TMemberKind::Method && m.Kind == TMemberKind::PropertyRead))
            return &m;
    }
    return nullptr;
}

std::vector<const TMemberDesc*> TInterfaceDesc::FindByDispID(int32_t dispID) const
{
    std::vector<const TMemberDesc*> r;
    for (int i : FByDispID.value(dispID))
        r.push_back(&FMembers[i]);
    return r;
}

std::optional<TMemberKind> TInterfaceDesc::PropertyAccess(const QString& name) const
{
    // Methods set neither flag, so a method's name ends in nullopt just as an unknown name does.
    bool read = false, write = false;
    for (const TMemberDesc* m : FindByName(name)) {
        read = read || m->Kind == TMemberKind::PropertyRead;
        write = write || m->Kind == TMemberKind::PropertyWrite;
    }
    if (read && write)
        return TMemberKind::PropertyReadWrite;
    if (read)
        return TMemberKind::PropertyRead;
    if (write)
        return TMemberKind::PropertyWrite;
    return std::nullopt;
}

} // namespace ormel::rpc
