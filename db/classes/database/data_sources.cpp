// The list of plug-in data sources, in registration order.
#include "db/classes/database/data_sources.h"

#include <vector>

#include "base/strings/string.h"

namespace vx {
namespace db {
namespace {

struct DataSource {
  RuntimeString* kind;  // one reference, kept until exit
  DataSourceOpener opener;
};

std::vector<DataSource>& Sources() {
  static auto* sources = new std::vector<DataSource>();
  return *sources;
}

}  // namespace

void AddDataSource(RuntimeString* kind, DataSourceOpener opener) {
  if (!opener) return;
  str::retain(kind);
  Sources().push_back(DataSource{kind, opener});
}

DataSourceOpener FindDataSource(RuntimeString* kind) {
  for (const DataSource& s : Sources())
    if (str::compareFolded(s.kind, kind) == 0) return s.opener;
  return nullptr;
}

}  // namespace db
}  // namespace vx
