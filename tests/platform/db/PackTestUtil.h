/*
 * Same picks its comparison by the kind of the first variant, calls itself for array elements, and
 * returns a gtest result whose failure text names the mismatch. Max38Digits and Def build inputs
 * for packet tests.
 */
#pragma once
// Exact comparison of variants for the encoding tests: the kind and the bits, where Variant's own
// equality calls 1.50 and 1.5 equal and NaN unequal to itself.
#include "core/Variant.h"

#include <cstring>
#include <gtest/gtest.h>

#include "db/DataPacket.h"

namespace ormel::db::testing {

// Compares representations, so 0.0 and -0.0 differ while a NaN matches a copy with the same bits.
inline bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline ::testing::AssertionResult Same(const Variant& a, const Variant& b)
{
    // Kinds must match first, since the cases below read both variants with the getter of a's
    // kind.
    if (a.Type() != b.Type())
        return ::testing::AssertionFailure() << a.TypeName().toStdString() << " vs " << b.TypeName().toStdString();
    switch (a.Type()) {
    case VarType::Double:
        if (!SameBits(a.Get<double>(), b.Get<double>()))
            return ::testing::AssertionFailure() << a.Get<double>() << " vs " << b.Get<double>();
        break;
    case VarType::DateTime:
        if (!SameBits(a.Get<TDateTime>().Value(), b.Get<TDateTime>().Value()))
            return ::testing::AssertionFailure() << "date-time bits differ";
        break;
    case VarType::Decimal:
        // Mantissa 150 with scale 2 differs from 15 with scale 1, though the values are equal.
        if (a.Get<Decimal>().Mantissa() != b.Get<Decimal>().Mantissa() || a.Get<Decimal>().Scale() != b.Get<Decimal>().Scale())
            return ::testing::AssertionFailure()
                << a.Get<Decimal>().ToString().toStdString() << " vs " << b.Get<Decimal>().ToString().toStdString();
        break;
    case VarType::Array: {
        const auto &x = a.AsArray(), &y = b.AsArray();
        if (x.size() != y.size())
            return ::testing::AssertionFailure() << "array sizes " << x.size() << " vs " << y.size();
        // Each level appends its own index as the failure returns, so nested positions read
        // innermost first: " at [2] at [0]" is element 2 of element 0.
        for (size_t i = 0; i < x.size(); ++i)
            if (auto r = Same(x[i], y[i]); !r)
                return r << " at [" << i << "]";
        break;
    }
    default:
        if (!(a == b))
            return ::testing::AssertionFailure() << a.AsString().toStdString() << " vs " << b.AsString().toStdString();
    }
    return ::testing::AssertionSuccess();
}

// The largest 38-digit decimal mantissa.
inline Int128 Max38Digits()
{
    Int128 m = 0;
    // Ends at 10^38 - 1; a signed 128-bit integer reaches about 1.7 * 10^38, so a 39th nine would
    // overflow.
    for (int i = 0; i < 38; ++i)
        m = m * 10 + 9;
    return m;
}

// A field definition of a test packet.
inline TPacketFieldDef Def(const char* name, TFieldType type, int size = 0)
{
    TPacketFieldDef d;
    d.Name = QString::fromUtf8(name);
    d.DataType = type;
    d.Size = size;
    return d;
}

} // namespace ormel::db::testing
