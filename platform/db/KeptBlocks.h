#pragma once
// The blocks of records and texts that closed lists gave back, kept for the next lists to fill
// (RecordStore.cpp): the heap counts them as in use.
#include <cstddef>

namespace ormel::db {

size_t KeptBlockBytes();

} // namespace ormel::db
