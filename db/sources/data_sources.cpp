// The registry of plug-in data sources, in the order of registration.
#include "db/sources/data_sources.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/strings/string.h"

namespace vx {

namespace {
struct DataSource {
  std::string kind;
  DataSourceOpener opener;
};
std::vector<DataSource>& Sources() {
  static std::vector<DataSource> sources;
  return sources;
}
}  // namespace

DataSourceOpener FindDataSource(const char* kind, int32_t length) {
  for (const DataSource& s : Sources()) {
    if (str::compareFolded(s.kind.data(), static_cast<int32_t>(s.kind.size()), kind, length) == 0) return s.opener;
  }
  return nullptr;
}

}  // namespace vx

extern "C" {
// A kind registered again keeps its first opener: the first one is the one
// the database classes find.
void RegisterDataSource(const char* kind, void* opener) {
  if (!kind || !opener) return;
  vx::Sources().push_back({kind, reinterpret_cast<vx::DataSourceOpener>(opener)});
}
// Design-time registrations of the builder: accepted, nothing to do at run time.
void RegisterDataSourceInterface(void*) {}
void DesignAddDataSource(void*) {}
}
