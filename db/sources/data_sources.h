// The database data sources plug-ins register by kind name, for the database
// classes to open a data source of a kind the runtime does not know.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {

// Opens a data source from its descriptor bytes; answers a Database with one
// reference, or nil.
using DataSourceOpener = RuntimeObject* (*)(const void* descriptor, int32_t length);

// The opener first registered under that kind (compared folded), or nil.
DataSourceOpener FindDataSource(const char* kind, int32_t length);

}  // namespace vx

extern "C" {
void RegisterDataSource(const char* kind, void* opener);
void RegisterDataSourceInterface(void* unused);
void DesignAddDataSource(void* unused);
}
