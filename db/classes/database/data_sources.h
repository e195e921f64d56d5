// The data sources of plug-in engines: a kind name and the routine that opens
// a project database of that kind from its descriptor bytes. The plug-in
// layer fills the list; connecting a project database reads it.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {
namespace db {

// cdecl, as plug-ins export it: a Database (one reference) or nil.
using DataSourceOpener = RuntimeObject* (*)(const void* descriptor, int32_t length);

// Names compare folded; the first registered under a name wins.
void AddDataSource(RuntimeString* kind, DataSourceOpener opener);
DataSourceOpener FindDataSource(RuntimeString* kind);

}  // namespace db
}  // namespace vx
