// Plug-in data sources registered through the runtime's routine: the database
// classes find the first opener registered under a kind name, compared
// without regard to case.
#include <gtest/gtest.h>

#include "base/strings/string.h"
#include "db/classes/database/data_sources.h"
#include "runtime/entry/routine_prototypes.h"

using namespace vx;

namespace {
RuntimeObject* First(const void*, int32_t) { return nullptr; }
RuntimeObject* Second(const void*, int32_t) { return nullptr; }

db::DataSourceOpener Find(const char* kind) {
  RuntimeString* s = str::makeC(kind);
  db::DataSourceOpener opener = db::FindDataSource(s);
  str::release(s);
  return opener;
}
void Register(const char* kind, void* opener) { RegisterDataSource(kind, opener); }
}  // namespace

TEST(DataSources, TheFirstOpenerOfAKindIsFoundByFoldedName) {
  EXPECT_EQ(Find("odbc"), nullptr);
  Register("ODBC", reinterpret_cast<void*>(First));
  Register("odbc", reinterpret_cast<void*>(Second));
  Register("none", nullptr);  // nothing to open it with: ignored
  EXPECT_EQ(Find("odbc"), First);
  EXPECT_EQ(Find("Odbc"), First);
  EXPECT_EQ(Find("odb"), nullptr);
  EXPECT_EQ(Find("none"), nullptr);
  // Design-time registrations are accepted and change nothing.
  RegisterDataSourceInterface();
  DesignAddDataSource();
  EXPECT_EQ(Find("odbc"), First);
}
