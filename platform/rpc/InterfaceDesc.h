#pragma once
// The description of a remote interface as data: its members in interface order, each with its
// dispatch id, kind, arguments and result. Callers find a member by name (ignoring case, as late-bound
// calls do) or by dispatch id; handlers are bound to these descriptions (Dispatcher.h).
#include "core/Variant.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ormel::rpc {

enum class TArgDirection : uint8_t {
    In, // by value
    Var, // by reference, read and written by the server
    Out, // by reference, only written
};

// The wire types of arguments and results.
enum class TArgType : uint8_t {
    Text, // wide string
    Int32,
    Int16,
    Int8,
    UInt8,
    Int, // 32-bit signed, as Int32
    Double,
    Date, // days since 30.12.1899
    Bool,
    Variant, // any value, arrays included
};

enum class TMemberKind : uint8_t {
    Method,
    PropertyRead,
    PropertyWrite,
    PropertyReadWrite, // only as the access of a property with both accessors, never an entry's kind
};

struct TArgDesc {
    std::string_view Name; // empty for the value of a property write
    TArgType Type;
    TArgDirection Direction;
};

struct TMemberDesc {
    std::string_view Name;
    int32_t DispID;
    TMemberKind Kind;
    std::span<const TArgDesc> Args;
    std::optional<TArgType> Result; // none for members that give nothing back
    bool Direct; // returns its value itself, without a status code: its handler must
                 // answer its own failures, as no error can reach the caller

    QString QName() const { return QString::fromLatin1(Name.data(), static_cast<qsizetype>(Name.size())); }
    bool IsProperty() const { return Kind != TMemberKind::Method; }
};

// "text", "int32", ... as interface descriptions write them.
QString ArgTypeName(TArgType t);
QString ArgDirectionName(TArgDirection d);
// The variant kind a value of the type travels as; none for variant, which carries any kind.
std::optional<VarType> ArgVarType(TArgType t);
// Int and Int32 are one wire type under two names.
constexpr bool SameArgType(TArgType a, TArgType b)
{
    auto norm = [](TArgType t) { return t == TArgType::Int ? TArgType::Int32 : t; };
    return norm(a) == norm(b);
}

struct TTypeLibraryDesc {
    std::string_view Name;
    std::string_view LibID;
    uint16_t MajorVersion;
    uint16_t MinorVersion;
    uint32_t LocaleID;
    std::string_view HelpText;
};

struct TCoClassDesc {
    std::string_view Name;
    std::string_view ClsID;
    std::string_view HelpText;
    std::string_view DefaultInterface;
    bool Creatable;
};

class TInterfaceDesc {
public:
    TInterfaceDesc(std::string_view name, std::string_view iid, std::string_view parent, std::string_view helpText,
        std::span<const TMemberDesc> members);

    std::string_view Name() const { return FName; }
    std::string_view IID() const { return FIID; }
    std::string_view Parent() const { return FParent; }
    std::string_view HelpText() const { return FHelpText; }
    std::span<const TMemberDesc> Members() const { return FMembers; }

    // Every entry of the name: one, or the read and the write of a property (read first).
    std::vector<const TMemberDesc*> FindByName(const QString& name) const;
    // The entry of the name for a call of the kind: a method call also reaches a property read, as
    // late-bound callers read properties with the same call. Null when there is none.
    const TMemberDesc* Find(const QString& name, TMemberKind kind) const;
    std::vector<const TMemberDesc*> FindByDispID(int32_t dispID) const;
    // The access of a property (read, write or read-write); none for a method or an unknown name.
    std::optional<TMemberKind> PropertyAccess(const QString& name) const;

private:
    std::string_view FName, FIID, FParent, FHelpText;
    std::span<const TMemberDesc> FMembers;
    QHash<QString, QList<int>> FByName; // key folded to lower case
    QHash<int32_t, QList<int>> FByDispID;
};

} // namespace ormel::rpc
