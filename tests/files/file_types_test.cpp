// FolderItem.Type and the dialog filter, over the application's file types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/bytestream/stream_codec.h"
#include "files/paths/file_types.h"
#include "runtime/startup/startup_settings.h"

namespace {
struct Type {
  std::string name, firstCode, secondCode, extensions;
};

void PutCompact(std::vector<unsigned char>& out, int32_t v) {
  uint8_t bytes[vx::kCompactMaxBytes];
  int n = vx::EncodeCompact(v, bytes);
  out.insert(out.end(), bytes, bytes + n);
}

void PutCounted(std::vector<unsigned char>& out, const std::string& s) {
  PutCompact(out, static_cast<int32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

// Settings that hold only these file types.
void UseFileTypes(const std::vector<Type>& types) {
  std::vector<unsigned char> out = {1, 0, 0, 0, 0, 0, 0, 0, 0};
  PutCompact(out, static_cast<int32_t>(types.size()));
  for (const Type& t : types) {
    PutCounted(out, t.name);
    PutCounted(out, t.firstCode);
    PutCounted(out, t.secondCode);
    PutCounted(out, t.extensions);
  }
  PutCompact(out, 0);  // no application strings
  out.push_back(0);    // no MDI frame
  PutCounted(out, "");
  vx::ResetApplicationSettings();
  ASSERT_TRUE(vx::ReadApplicationSettings(out.data(), static_cast<int32_t>(out.size())));
}

std::string Filter(const std::string& names, std::string* defaultExtension = nullptr) {
  std::string filter, ext;
  vx::BuildDialogFilter(names, &filter, &ext);
  if (defaultExtension) *defaultExtension = ext;
  return filter;
}

class FileTypesTest : public ::testing::Test {
 protected:
  void TearDown() override { vx::ResetApplicationSettings(); }
};

// A literal with its NULs, without the terminating one.
#define BYTES(literal) std::string(literal, sizeof(literal) - 1)
}  // namespace

TEST_F(FileTypesTest, TypeWithNoFileTypesIsEmpty) {
  UseFileTypes({});
  EXPECT_EQ(vx::FileTypeNameFor("C:\\a.txt"), "");
}

TEST_F(FileTypesTest, TypeScoresTable) {
  UseFileTypes({{"Any", "", "????", ""},
                {"Text", "TEXT", "ttxt", ".txt;.text"},
                {"Log", "TEXT", "ttxt", ".log"},
                {"Broken", "", "", ".txt;"}});
  struct Case {
    const char* path;
    const char* type;
  };
  const Case cases[] = {
      {"C:\\a.txt", "Text"},
      {"C:\\A.TXT", "Text"},        // without regard to case
      {"C:\\a.text", "Text"},
      {"C:\\a.log", "Log"},
      {"C:\\a.doc", "Any"},         // nothing matches: the first type
      {"txt", "Any"},               // an extension longer than the path
      {".txt", "Text"},
  };
  for (const Case& c : cases) EXPECT_EQ(vx::FileTypeNameFor(c.path), c.type) << c.path;
}

TEST_F(FileTypesTest, EmptyExtensionMatchesNothing) {
  // ".txt;" once held an empty extension, a suffix of every path.
  UseFileTypes({{"Other", "", "", ".dat"}, {"Trailing", "", "", ".txt;"}, {"Empty", "", "ttxt", ";;"}});
  EXPECT_EQ(vx::FileTypeNameFor("C:\\a.doc"), "Other");
  EXPECT_EQ(vx::FileTypeNameFor("C:\\a.txt"), "Trailing");
  std::string ext;
  EXPECT_EQ(Filter("Trailing", &ext), BYTES("Trailing\0*.txt\0\0\0"));
  EXPECT_EQ(ext, "txt");
  EXPECT_EQ(Filter("Empty", &ext), BYTES("Empty\0\0\0\0")) << "no extension, and a code other than ????";
  EXPECT_EQ(ext, "");
}

TEST_F(FileTypesTest, FilterTable) {
  UseFileTypes({{"Text", "TEXT", "ttxt", ".txt;.log"},
                {"text", "TEXT", "ttxt", ".asc"},
                {"All", "", "", ""},
                {"All", "", "????", ".dat"},
                {"Any", "", "", ""},
                {"Picture", "PICT", "????", ".bmp"}});
  struct Case {
    std::string names;
    std::string filter;
    std::string ext;
  };
  const Case cases[] = {
      {"Text", BYTES("Text\0*.txt;*.log;*.asc\0\0\0"), "txt"},   // every entry of that name
      {"TEXT", BYTES("TEXT\0*.txt;*.log;*.asc\0\0\0"), "txt"},   // the name as written
      {"Any", BYTES("Any\0*.*\0\0\0"), ""},                     // an empty code reads as ????
      {"All", BYTES("All\0*.*;*.dat\0\0\0"), ""},  // only an empty pattern takes the extension
      {"Picture;Text", BYTES("Picture\0*.bmp\0Text\0*.txt;*.log;*.asc\0\0\0"), "bmp"},
      {"Nothing", BYTES("Nothing\0\0\0\0"), ""},                // no entry: an empty pattern
      {"", BYTES("\0\0"), ""},
  };
  for (const Case& c : cases) {
    std::string ext;
    EXPECT_EQ(Filter(c.names, &ext), c.filter) << c.names;
    EXPECT_EQ(ext, c.ext) << c.names;
  }
}

TEST_F(FileTypesTest, NulsInNamesCannotSplitAFilterItem) {
  UseFileTypes({{"Text", "", "", ".txt"}});
  std::string names("Te\0xt", 5);
  EXPECT_EQ(Filter(names), BYTES("Text\0*.txt\0\0\0"));
}

TEST_F(FileTypesTest, ANamedTypeMatchesThePathsOfItsExtensions) {
  UseFileTypes({{"Text", "TEXT", "ttxt", ".txt;.log"}, {"text", "TEXT", "ttxt", ".asc"}, {"Any", "", "????", ""}});
  EXPECT_TRUE(vx::FileTypeNamedMatches("TEXT", "C:\\a.LOG"));
  EXPECT_TRUE(vx::FileTypeNamedMatches("text", "C:\\a.asc"));  // every type of that name
  EXPECT_FALSE(vx::FileTypeNamedMatches("Text", "C:\\a.doc"));
  EXPECT_FALSE(vx::FileTypeNamedMatches("Any", "C:\\a.doc"));  // no extension matches nothing
  EXPECT_FALSE(vx::FileTypeNamedMatches("Missing", "C:\\a.txt"));
}
