// The routines through which plug-ins register database data sources by kind
// name, for the database classes to open a data source of that kind.
#include "db/classes/database/data_sources.h"

extern "C" {
// The first opener registered under a kind is the one the database classes find.
void RegisterDataSource(RuntimeString* kind, void* opener) {
  vx::db::AddDataSource(kind, reinterpret_cast<vx::db::DataSourceOpener>(opener));
}
// Design-time registrations of the builder: accepted, nothing to do at run time.
void RegisterDataSourceInterface(void*) {}
void DesignAddDataSource(void*) {}
}
