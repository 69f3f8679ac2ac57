#pragma once
// The typed literals of ormel-call's command line: how an argument's text becomes a value and how
// a value is printed, so that what is printed can be typed back.
//
//   null  empty  out          Null, Empty; out is Empty for an out argument
//   "text"                    a text, with \" \\ \n \t \uXXXX
//   [a, b, ...]               an array of literals
//   str: int: dbl: cur: dec: date: bool: hex:   a value of that kind ("date:2024-01-31T10:30:00")
//   anything else             read as the argument's declared type; for a variant argument
//                             true/false, an integer, a number with a point, or else a text
#include "rpc/InterfaceDesc.h"

#include <optional>

namespace ormel::call {

// Raises EOrmelError naming the text when it is not a value of the type.
Variant ParseLiteral(const QString& text, std::optional<rpc::TArgType> type);
QString FormatLiteral(const Variant& v);

} // namespace ormel::call
