#pragma once
// The kinds of a change packet's records read without their values: the server splits a packet that
// mixes deletes with other changes, and most packets hold one kind only.
#include <QByteArray>
#include <cstddef>
#include <utility>

namespace ormel::db {

// How many of the packet's records are deletes, and how many records it has. Damaged input raises
// EOrmelError; the values are skipped, not checked (TDelta::Decode checks them).
std::pair<size_t, size_t> CountDeletes(const QByteArray& data);

} // namespace ormel::db
