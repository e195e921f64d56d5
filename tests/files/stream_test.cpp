// The three kinds of stream: FileStream over a real file (under Wine in the
// product build), MemoryStream and ReadOnlyMemoryStream.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/bytestream/stream.h"
#include "base/strings/string.h"
#include "tests/runtime/box_capture.h"

using namespace vx;

namespace {
// Checks one stream contract over a disk file, a growing memory block and a fixed byte array,
// including where the three differ. Reads report their count through the last argument and may
// give less than was asked; at the end a file read succeeds with a count of 0, while both memory
// streams fail a read of one byte. The file tests build paths here from a fixed leaf name, so they
// remove their files afterwards; temporary files must vanish by themselves. Memory positions are
// clamped to the contents, and ownership and failed growth are checked separately.
std::string TempPath(const char* leaf) {
#ifdef VX_WIN32
  std::string folder = ".\\";
#else
  const char* t = std::getenv("TMPDIR");
  std::string folder = std::string(t && *t ? t : "/tmp") + "/";
#endif
  return folder + "vx_stream_test_" + leaf;
}

// Tests by opening for reading, so a file that exists but cannot be opened counts as absent.
bool Exists(const std::string& path) {
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    return true;
  }
  return false;
}
}  // namespace

TEST(FileStream, CreateWriteReadAndLength) {
  std::string path = TempPath("basic");
  FileStream* f = FileStream::Create(path.c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->Write("hello world", 11));
  EXPECT_EQ(f->GetLength(), 11);
  EXPECT_EQ(f->GetPosition(), 11);
  EXPECT_TRUE(f->AtEnd());
  EXPECT_TRUE(f->SetPosition(6));
  char buf[16] = {};
  int32_t got = -1;
  EXPECT_TRUE(f->Read(buf, 16, &got));
  EXPECT_EQ(got, 5) << "a read past the end gives what there is";
  EXPECT_STREQ(buf, "world");
  // The position is now at the end: success with a count of 0, not a failure.
  EXPECT_TRUE(f->Read(buf, 4, &got));
  EXPECT_EQ(got, 0);
  // SetLength cuts or extends with zeros and keeps the position.
  EXPECT_TRUE(f->SetPosition(3));
  // Growing from 11 to 20 bytes must make 11 to 19 zero; the read below from 15 to 19 falls wholly
  // in that part.
  EXPECT_TRUE(f->SetLength(20));
  EXPECT_EQ(f->GetLength(), 20);
  EXPECT_EQ(f->GetPosition(), 3);
  EXPECT_TRUE(f->SetPosition(15));
  EXPECT_TRUE(f->Read(buf, 5, &got));
  EXPECT_EQ(got, 5);
  // buf held "world" before, so zeros here must have come from the file.
  EXPECT_EQ(std::memcmp(buf, "\0\0\0\0\0", 5), 0);
  EXPECT_TRUE(f->SetLength(4));
  EXPECT_EQ(f->GetLength(), 4);
  EXPECT_TRUE(f->Flush());
  EXPECT_TRUE(f->Close());
  EXPECT_FALSE(f->IsOpen());
  EXPECT_TRUE(f->Close()) << "closing twice is harmless";
  delete f;

  // Create empties an existing file.
  f = FileStream::Create(path.c_str());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetLength(), 0);
  delete f;
  std::remove(path.c_str());
}

TEST(FileStream, OpenModes) {
  std::string path = TempPath("modes");
  // This needs the path to be absent, which is why the test removes the file at its end.
  EXPECT_EQ(FileStream::Open(path.c_str(), FileStream::kReadWrite), nullptr) << "open never creates";
  // Deleting the returned stream closes it, leaving an empty file for the opens below.
  delete FileStream::Create(path.c_str());
  FileStream* ro = FileStream::Open(path.c_str(), FileStream::kReadOnly);
  ASSERT_NE(ro, nullptr);
  EXPECT_FALSE(ro->Write("x", 1)) << "a write the system refuses is reported";
  delete ro;
  FileStream* rw = FileStream::Open(path.c_str(), FileStream::kReadWrite);
  ASSERT_NE(rw, nullptr);
  EXPECT_TRUE(rw->Write("abc", 3));
  delete rw;
  FileStream* own = FileStream::Open(path.c_str(), FileStream::kReadWrite, true);
  ASSERT_NE(own, nullptr);
  // own is still open here; the refusal is due to its third argument, true, which asks for
  // exclusive use.
  EXPECT_EQ(FileStream::Open(path.c_str(), FileStream::kReadWrite, true), nullptr)
      << "an exclusive opener keeps others out";
  delete own;
  std::remove(path.c_str());
  EXPECT_EQ(FileStream::Open(nullptr, FileStream::kReadOnly), nullptr);
}

TEST(FileStream, TemporaryFilesAreUniqueUnsharedAndGoneAfterClose) {
  FileStream* a = FileStream::CreateTemporary();
  FileStream* b = FileStream::CreateTemporary();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The paths are copied, as they are needed after both streams are deleted.
  std::string pa = str::text(a->Path()), pb = str::text(b->Path());
  EXPECT_NE(pa, pb);
  for (const std::string& p : {pa, pb}) {
    // Either separator may end the folder part. With none, npos + 1 wraps to 0 and the whole name
    // is compared.
    size_t slash = p.find_last_of("/\\");
    EXPECT_EQ(p.compare(slash + 1, 3, "vxt"), 0) << p;
  }
  EXPECT_TRUE(a->Write("scratch", 7));
  EXPECT_TRUE(a->SetPosition(0));
  char buf[8] = {};
  int32_t got;
  EXPECT_TRUE(a->Read(buf, 7, &got));
  EXPECT_STREQ(buf, "scratch");
  // Nobody else can open it while it is in use.
  EXPECT_EQ(FileStream::Open(pa.c_str(), FileStream::kReadOnly), nullptr);
  EXPECT_TRUE(a->Close());
  delete a;
  delete b;  // destruction closes too
  EXPECT_FALSE(Exists(pa));
  EXPECT_FALSE(Exists(pb));
}

TEST(MemoryStream, GrowsReadsAndClamps) {
  MemoryStream m;
  EXPECT_TRUE(m.AtEnd());
  char buf[8];
  int32_t got = -1;
  // Asking for zero bytes succeeds even at the end; asking for one does not.
  EXPECT_TRUE(m.Read(buf, 0, &got));
  EXPECT_EQ(got, 0);
  EXPECT_FALSE(m.Read(buf, 1, &got)) << "reading at the end fails";
  EXPECT_TRUE(m.Write("abcdef", 6));
  EXPECT_TRUE(m.SetPosition(2));
  // Overwriting bytes 2 and 3 leaves the length at 6, since the write ends before the old end.
  EXPECT_TRUE(m.Write("XY", 2));
  EXPECT_EQ(m.GetLength(), 6);
  EXPECT_TRUE(m.SetPosition(100));
  EXPECT_EQ(m.GetPosition(), 6);
  EXPECT_TRUE(m.SetPosition(-3));
  EXPECT_EQ(m.GetPosition(), 0);
  EXPECT_TRUE(m.Read(buf, 8, &got));
  EXPECT_EQ(got, 6);
  EXPECT_EQ(std::string(buf, 6), "abXYef");
  // SetLength: negative is 0; growing shows zero bytes; the position follows a cut.
  EXPECT_TRUE(m.SetLength(9));
  m.SetPosition(6);
  EXPECT_TRUE(m.Read(buf, 3, &got));
  EXPECT_EQ(std::memcmp(buf, "\0\0\0", 3), 0);
  // The last read left the position at 9, so the cut to 2 has to pull it back.
  EXPECT_TRUE(m.SetLength(2));
  EXPECT_EQ(m.GetPosition(), 2);
  EXPECT_TRUE(m.SetLength(-4));
  EXPECT_EQ(m.GetLength(), 0);
  EXPECT_TRUE(m.Close());
}

TEST(MemoryStream, ManySmallWritesAndTheTrimmedBlock) {
  MemoryStream m;
  for (int i = 0; i < 10000; ++i) {
    unsigned char c = static_cast<unsigned char>(i);
    ASSERT_TRUE(m.Write(&c, 1));
  }
  // Block gives the contents cut to the exact length, without the spare room that growth may have
  // left.
  MemoryBlock* b = m.Block();
  ASSERT_EQ(BlockSize(b), 10000);
  // The bytes count up modulo 256, so the last is 9999 - 39 * 256 = 15.
  EXPECT_EQ(static_cast<unsigned char*>(b->data)[9999], static_cast<unsigned char>(9999));
}

TEST(MemoryStream, AttachReadsABlockItDoesNotOwn) {
  MemoryBlock* b = NewBlock(4);
  std::memcpy(b->data, "wxyz", 4);
  {
    // The inner scope ends the stream before the block is looked at again; the block stays the
    // test's to dispose of.
    MemoryStream m;
    m.Attach(b);
    EXPECT_EQ(m.GetLength(), 4);
    EXPECT_EQ(m.GetPosition(), 0);
    char buf[4];
    int32_t got;
    EXPECT_TRUE(m.Read(buf, 4, &got));
    EXPECT_EQ(std::string(buf, 4), "wxyz");
  }
  EXPECT_EQ(BlockSize(b), 4) << "the stream's end left the block alone";
  DisposeBlock(b);
}

TEST(MemoryStream, AFailedGrowthLeavesItFailed) {
  MemoryStream m;
  ASSERT_TRUE(m.Write("ab", 2));
  InjectAllocationFailures(2);
  EXPECT_FALSE(m.Write(std::string(5000, 'x').data(), 5000));
  // Failures are switched off before the checks below, so the refused one-byte write comes from
  // the stream's own lasting failed state.
  InjectAllocationFailures(0);
  EXPECT_TRUE(m.Failed());
  EXPECT_FALSE(m.Write("c", 1));
  EXPECT_FALSE(m.Close());
}

TEST(ReadOnlyMemoryStream, ReadsClampsAndRefusesWrites) {
  const char bytes[] = "0123456789";
  ReadOnlyMemoryStream r(bytes, 10);
  char buf[16];
  int32_t got;
  EXPECT_TRUE(r.Read(buf, 4, &got));
  EXPECT_EQ(got, 4);
  EXPECT_TRUE(r.SetPosition(50));
  EXPECT_EQ(r.GetPosition(), 10) << "clamped to the length";
  EXPECT_TRUE(r.AtEnd());
  EXPECT_FALSE(r.Read(buf, 1, &got)) << "a read at the end fails";
  EXPECT_TRUE(r.SetPosition(7));
  // Starting at 7 of 10, a request for 16 gives the last 3 bytes.
  EXPECT_TRUE(r.Read(buf, 16, &got));
  EXPECT_EQ(got, 3);
  EXPECT_TRUE(r.Close());

  // The capture starts just before the two refused calls, so the boxes counted are theirs, one for
  // each.
  vxtest::BoxCapture boxes;
  EXPECT_FALSE(r.Write("x", 1));
  EXPECT_FALSE(r.SetLength(3));
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_NE(boxes.boxes()[0].text.find(" file : "), std::string::npos);
  EXPECT_EQ(r.GetLength(), 10);
}
