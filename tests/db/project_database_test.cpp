// Project databases: the image's items of kind 10 become Database objects
// that connect on first use to the file their descriptor names beside the
// executable, and record why when they cannot.
#ifdef VX_WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <string>

#include "base/strings/string.h"
#include "classes_test_util.h"
#include "db/classes/database/database_object.h"
#include "db/classes/database/database_routines.h"
#include "db/classes/database_cursor.h"
#include "db/classes/fields/cursor_field.h"
#include "files/files_layer.h"
#include "files/folderitem/folder_os.h"
#include "runtime/loader/image_bounds.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"
#include "tests/core/image_builder.h"

namespace vx {
namespace db {
namespace test {
namespace {

class ProjectDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallFiles();
    InstallDatabaseClasses();
    SetImageSections(nullptr, 0, data.data(), data.size());
  }
  void TearDown() override { ResetStartupState(); }
  // An image whose one project item is a database of that kind and
  // descriptor; its Database, as compiled code gets it.
  RuntimeObject* Item(const std::string& kind, const std::string& descriptor) {
    std::vector<unsigned char> k(kind.begin(), kind.end()), bytes(descriptor.begin(), descriptor.end());
    uint32_t kindAt = data.Bytes(k), descriptorAt = data.Bytes(bytes);
    uint32_t item = data.Words({10, uint32_t(kind.size()), kindAt, descriptorAt, uint32_t(descriptor.size())});
    uint32_t d = data.Words({0, 1, item});
    RuntimeString* problem = nullptr;
    const void* descriptorWords = reinterpret_cast<const void*>(static_cast<uintptr_t>(d));
    EXPECT_TRUE(BuildApplicationClasses(descriptorWords, &problem));
    EXPECT_TRUE(BuildProjectItems(descriptorWords, &problem)) << Take(problem);
    return RuntimeProjectObject(1);
  }
  coretest::DataSectionBuilder data;
  Strings s;
};

TEST_F(ProjectDatabase, ADescriptorNotOfTheEngineNeverConnects) {
  RuntimeObject* d = Item("voxadb", "Yunused\x01people.vxdb");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(str::equalsCText(AsDatabase(d)->kind, "voxadb"), 0);
  // Commit and Rollback do not connect, so they do nothing and say nothing.
  databaseCommit(d);
  databaseRollback(d);
  EXPECT_FALSE(databaseErrorGetter(d, 0));
  EXPECT_EQ(databaseSQLSelect(d, s("select * from people")), nullptr);
  EXPECT_EQ(databaseErrorCodeGetter(d, 0), kErrCannotConnect);
  ReleaseObject(d);
}

#ifdef VX_WIN32
// The file is the executable's folder and the descriptor's path, ":" for "\".
TEST_F(ProjectDatabase, ConnectsOnFirstUseToTheFileBesideTheExecutable) {
  const std::string leaf = "project_db_" + std::to_string(GetCurrentProcessId()) + ".vxdb";
  const std::string path = ApplicationFolderPath() + "\\" + leaf;
  RuntimeObject* made = NewBuiltInDatabase(path.c_str());
  ASSERT_NE(made, nullptr);
  databaseSQLExecute(made, s("create table t (n integer)"));
  databaseSQLExecute(made, s("insert into t (n) values (7)"));
  databaseClose(made);
  ReleaseObject(made);

  RuntimeObject* d = Item("VOXADB", "Zunused\x01" + leaf);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(AsDatabase(d)->handle, nullptr);  // not yet
  RuntimeObject* c = databaseSQLSelect(d, s("select n from t"));
  ASSERT_NE(c, nullptr);
  RuntimeObject* f = cursorGetFieldByIndex(c, 1);
  EXPECT_EQ(Take(cursorFieldStringValueGetter(f, 0)), "7");
  ReleaseObject(f);
  ReleaseObject(c);
  // Closed, it connects again on its next use.
  databaseClose(d);
  EXPECT_EQ(AsDatabase(d)->handle, nullptr);
  databaseSQLExecute(d, s("insert into t (n) values (8)"));
  EXPECT_FALSE(databaseErrorGetter(d, 0));
  EXPECT_NE(AsDatabase(d)->handle, nullptr);
  databaseClose(d);
  ReleaseObject(d);
  DeleteFileA(path.c_str());
}
#endif

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
