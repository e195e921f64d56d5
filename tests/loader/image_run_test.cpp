// Finished applications made by the toolchain, run as their own processes:
// what they write, what the loader says about them and how they end.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/entry/entry_table.h"
#include "runtime/loader/image_format.h"
#include "tests/loader/captured_run.h"

namespace img = vx::image;

namespace {

using Bytes = std::vector<unsigned char>;

// A build path as Windows sees it under Wine (drive Z: is the root).
std::string WindowsPath(std::string p) {
  // Slashes are turned first, so the test below for a leading backslash catches Unix absolute
  // paths: "/build/x" becomes "Z:\build\x", while "C:/x" only has its slash changed.
  for (char& c : p) c = c == '/' ? '\\' : c;
  return p[0] == '\\' ? "Z:" + p : p;
}

const std::string kDir = WindowsPath(VX_TEST_DIR);         // this folder's build output
const std::string kExamples = WindowsPath(VX_EXAMPLES_DIR);
const std::string kEngine = WindowsPath(VX_ENGINE_EXE);    // the engine without an image

struct Outcome {
  // Preset to a value that no test expects, so a process that could not be started is not taken
  // for one that ended with 0.
  DWORD exitCode = 0xFFFFFFFF;
  std::string out, err;
};

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& b) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Runs exe in folder dir with its standard output and error in files.
Outcome RunApp(const std::string& exe, const std::string& dir) {
  loadertest::CapturedRun run = loadertest::RunCaptured(exe, "", dir, 30000);
  Outcome r;
  r.exitCode = run.exitCode;
  r.out = run.out;
  r.err = run.err;
  return r;
}

// Builds the line that stands for a message box on standard error, without its newline. Style 64
// is the information icon. Callers add the newline for an exact match or leave it off to compare
// only the start.
std::string Box(const std::string& text) { return "vx-messagebox: style=64 caption=Message text=" + text; }

TEST(PackedApplications, BasicImageRunsItsCodeInOrder) {
  for (const char* app : {"/basic.exe", "/basic_pool.exe"}) {
    Outcome r = RunApp(kDir + app, kDir);
    EXPECT_EQ(r.exitCode, 0u) << app;
    // The whole text is compared, so a call that is missing, repeated or out of order fails. The
    // attach line comes first because the library is loaded while the imports are linked, before
    // the image's own code runs.
    EXPECT_EQ(r.out,
              "probe: attach\n"
              "probe: note hello, world\n"
              "probe: note first\n"
              "probe: note second\n"
              "probe: note third\n"
              "probe: note helper\n"
              "probe: sum 2 40\n"
              "probe: note sum ok\n"
              "probe: note from assembler\n") << app;
    EXPECT_EQ(r.err, "") << app;
  }
}

TEST(PackedApplications, TheGreetExampleBuiltOutsideTheTreeRuns) {
  // Made by `./vx app` (the vx_app_builds_outside_the_tree test): C handlers,
  // a string joined by the runtime, 64-bit arithmetic from libgcc, a text file
  // written and read back through the streams, and an
  // exception raised and caught.
  Outcome r = RunApp(kDir + "/greet.exe", kDir);
  EXPECT_EQ(r.exitCode, 0u);
  EXPECT_EQ(r.out,
            "Hello, world, from C.\r\n"
            "2^40 + 7 is 1099511627783\r\n"
            "read back: HELLO\r\n"
            "caught a NilObjectException\r\n"
            "done\r\n");
  EXPECT_EQ(r.err, "");
}

TEST(PackedApplications, ClassesDeclaredInCAreBuiltByTheRuntime) {
  // apps/c_classes.c: every declaration form of vx_classes.h.
  Outcome r = RunApp(kDir + "/c_classes.exe", kDir);
  EXPECT_EQ(r.exitCode, 0u);
  EXPECT_EQ(r.out,
            "Open\n"
            "a Widget is a Greeter\n"
            "greet through the interface\n"
            "slot 0\n"
            "slot 1\n"
            "done\n");
  EXPECT_EQ(r.err, "");
}

TEST(PackedApplications, AnApplicationWithoutADescriptorStarts) {
  Outcome r = RunApp(kDir + "/no_descriptor.exe", kDir);
  EXPECT_EQ(r.exitCode, 0u);
  EXPECT_EQ(r.out, "probe: attach\nprobe: note started without a descriptor\n");
  EXPECT_EQ(r.err, "");
}

TEST(PackedApplications, FailuresAreReportedAndEndWithStatusZero) {
  struct Case {
    const char* app;
    const char* out;  // what the image wrote before it stopped
    std::string message;
  } cases[] = {
      {"missing", "probe: attach\nprobe: note before\n",
       Box(std::string("The application called ") + VX_MISSING_ROUTINE + ", which this runtime does not provide.")},
      {"unknown", "probe: attach\nprobe: note before\n",
       Box("The application called NoSuchRoutine, which this runtime does not provide.")},
      {"no_library", "",
       Box("The application could not be loaded because a necessary shared library nosuchlib could not be found.")},
      {"no_routine", "probe: attach\n",
       Box("The application could not be loaded because the routine NoSuchRoutine could not be found in the shared "
           "library kernel32.")},
  };
  for (const Case& c : cases) {
    if (std::string(c.app) == "missing" && std::string(VX_MISSING_ROUTINE).empty()) continue;  // all are built
    Outcome r = RunApp(kDir + "/" + c.app + ".exe", kDir);
    EXPECT_EQ(r.exitCode, 0u) << c.app;
    EXPECT_EQ(r.out, c.out) << c.app;
    EXPECT_EQ(r.err, c.message + "\n") << c.app;
  }
}

// The hello image split into the four loose files, in a folder of its own.
struct LooseImage {
  // The contents without their length words, indexed by the img section constants. Tests change
  // these in memory before RunIt writes them out.
  Bytes section[4];
  std::string dir;
  explicit LooseImage(const std::string& name) : dir(kDir + "/" + name) {
    // This fails when an earlier run left the folder behind, which does no harm: RunIt overwrites
    // or deletes each of the four files.
    CreateDirectoryA(dir.c_str(), nullptr);
    Bytes file = ReadBytes(kExamples + "/hello.img");
    size_t p = 0;
    // In the image each section is a 4-byte length followed by that many bytes. A section of
    // length 10 at p = 0 takes bytes 4 to 13, and the next length is read at 14.
    for (Bytes& s : section) {
      uint32_t n = img::ReadU32(&file[p]);
      s.assign(file.begin() + long(p) + 4, file.begin() + long(p) + 4 + n);
      p += 4 + n;
    }
  }
  Outcome RunIt() {
    // All four files are brought up to date on every run, so neither damage nor a missing file
    // carries over from an earlier one. The engine has no image of its own and is started in this
    // folder, where it finds them.
    for (int i = 0; i < 4; ++i) {
      std::string path = dir + "/" + img::kSectionFile[i];
      // A section that is exactly the one byte 0xA5 is never written, so a test cannot use that as
      // real contents.
      if (section[i].size() == 1 && section[i][0] == 0xA5) {
        DeleteFileA(path.c_str());  // the marker for "this file is missing"
      } else {
        WriteBytes(path, section[i]);
      }
    }
    return RunApp(kEngine, dir);
  }
  // The chain head of the first named import.
  uint32_t FirstChainHead() const { return img::ReadU32(&section[img::kImports][1]); }
};

const char kGreeting[] =
    "Hello from the application image, running on vxrt.\r\n"
    "Open caught a NilObjectException and quits.\r\n";

TEST(LooseFiles, ThePlaceholderEngineRunsThem) {
  LooseImage l("loose_intact");
  Outcome r = l.RunIt();
  EXPECT_EQ(r.exitCode, 0u);
  EXPECT_EQ(r.out, kGreeting);
  EXPECT_EQ(r.err, "");
}

// Each case changes one intact image in memory, runs it and expects a message naming the damaged
// part. The empty standard output shows that loading was refused before the entry routine could
// write its greeting.
TEST(LooseFiles, DamageIsReportedAndNothingRuns) {
  const std::string cannot = "The application could not be loaded because ";
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; they reach the image
    // only through their argument.
    void (*damage)(LooseImage&);
    std::string message;
  } cases[] = {
      {"missing file", [](LooseImage& l) { l.section[img::kRelocations] = {0xA5}; },
       cannot + "the file data2.dat could not be opened."},
      {"import stream cut short", [](LooseImage& l) { l.section[img::kImports].resize(l.section[img::kImports].size() - 2); },
       cannot + "its import stream is damaged: a record is cut short at byte "},
      {"chain outside the code",
       [](LooseImage& l) { img::WriteU32(&l.section[img::kImports][1], uint32_t(l.section[img::kCode].size())); },
       cannot + "its import stream is damaged: the calls of RuntimeAddString lead outside the code section"},
      {"chain loops",
       [](LooseImage& l) {
         // Each call site in the code holds the offset of the next site, and 0 ends the chain.
         // Writing the head's own offset into it makes the chain lead back to itself, so a loader
         // that only waited for 0 would never finish.
         uint32_t head = l.FirstChainHead();
         img::WriteU32(&l.section[img::kCode][head], head);
       },
       cannot + "its import stream is damaged: the calls of RuntimeAddString loop or reuse a patched place"},
      {"relocation past the data",
       [](LooseImage& l) {
         l.section[img::kRelocations].push_back(0xFF);
         l.section[img::kRelocations].push_back(0x41);
       },
       cannot + "its relocation stream is damaged: word "},
      {"entry outside the code", [](LooseImage& l) { img::WriteU32(&l.section[img::kData][0], 0x100000); },
       cannot + "its data section is damaged: the entry routine lies outside the code section."},
      {"data too short", [](LooseImage& l) { l.section[img::kData].resize(4); l.section[img::kRelocations].clear(); },
       cannot + "its data section is damaged: it is shorter than 8 bytes."},
  };
  for (const Case& c : cases) {
    // A folder for each case, named after its text, keeps the files of one kind of damage away
    // from the next.
    LooseImage l(std::string("loose_") + c.what);
    c.damage(l);
    Outcome r = l.RunIt();
    EXPECT_EQ(r.exitCode, 0u) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // Some messages go on with a byte or word number that depends on the image, and the table
    // leaves that out.
    EXPECT_EQ(r.err.rfind(Box(c.message), 0), 0u) << c.what << ": " << r.err;
  }
}

TEST(AppendedImage, AFileCutShortIsReported) {
  Bytes whole = ReadBytes(kExamples + "/hello.exe");
  Bytes image = ReadBytes(kExamples + "/hello.img");
  // The image is the last thing in the executable, so the difference in size is where it starts: a
  // 100,000-byte file with a 3,000-byte image has it at 97,000.
  size_t imageOffset = whole.size() - image.size();
  const std::string cannot = "The application could not be loaded because ";
  struct Case {
    // How many bytes of the executable stay. Losing 3 at the end cuts the relocations, the last
    // section; keeping 2 past the image's start leaves half of the code section's length word;
    // stopping 10 before the start leaves no image at all, although the recorded offset still
    // points there.
    size_t keep;
    std::string message;
  } cases[] = {
      {whole.size() - 3, cannot + "its relocation stream is damaged: it is longer than the rest of the file."},
      {imageOffset + 2, cannot + "its code section is damaged: the file ends before its length."},
      {imageOffset - 10, cannot + "its image lies beyond the end of its file."},
  };
  for (const Case& c : cases) {
    std::string path = kDir + "/cut_short.exe";
    WriteBytes(path, Bytes(whole.begin(), whole.begin() + long(c.keep)));
    Outcome r = RunApp(path, kDir);
    EXPECT_EQ(r.exitCode, 0u) << c.keep;
    EXPECT_EQ(r.out, "") << c.keep;
    EXPECT_EQ(r.err, Box(c.message) + "\n") << c.keep;
  }
}

}  // namespace
