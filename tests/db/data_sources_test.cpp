// Plug-in data sources: the database classes find the first opener
// registered under a kind name, compared without regard to case.
#include <gtest/gtest.h>

#include <cstring>

#include "db/sources/data_sources.h"

using namespace vx;

namespace {
RuntimeObject* First(const void*, int32_t) { return nullptr; }
RuntimeObject* Second(const void*, int32_t) { return nullptr; }
}  // namespace

TEST(DataSources, TheFirstOpenerOfAKindIsFoundByFoldedName) {
  EXPECT_EQ(FindDataSource("odbc", 4), nullptr);
  RegisterDataSource("ODBC", reinterpret_cast<void*>(First));
  RegisterDataSource("odbc", reinterpret_cast<void*>(Second));
  RegisterDataSource(nullptr, reinterpret_cast<void*>(Second));  // nothing to name it by: ignored
  RegisterDataSource("none", nullptr);
  EXPECT_EQ(FindDataSource("odbc", 4), First);
  EXPECT_EQ(FindDataSource("Odbc", 4), First);
  EXPECT_EQ(FindDataSource("odb", 3), nullptr);
  EXPECT_EQ(FindDataSource("none", 4), nullptr);
  // Design-time registrations are accepted and change nothing.
  RegisterDataSourceInterface(nullptr);
  DesignAddDataSource(nullptr);
  EXPECT_EQ(FindDataSource("odbc", 4), First);
}
