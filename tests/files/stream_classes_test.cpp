// TextInputStream, TextOutputStream and BinaryStream over real files in a
// private temporary folder (under Wine in the product build).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/strings/string.h"
#include "files/files_layer.h"
#include "files/folderitem/folder_item_routines.h"
#include "files/streams/stream_routines.h"
#include "runtime/objects/objects.h"
#include "tests/files/runtime_strings.h"
#include "tests/files/temp_folder.h"
#include "tests/runtime/box_capture.h"

using filestest::ReadFile;
using filestest::WriteFile;
using filestest::Arg;
using filestest::Take;

namespace {

// Runs the text and binary stream routines against real files and checks both what they return and
// the bytes left on disk. A test usually writes a file with the plain helper, opens it through a
// FolderItem, calls the stream routines directly and reads the file back. Strings go in through
// Arg and come out through Take, which releases the returned reference. The fixture holds one
// reference to each tracked object and gives it up in TearDown. GoogleTest builds a new fixture
// for each test, so file names need to differ only within one test.
class StreamClassesTest : public ::testing::Test {
 protected:
  void SetUp() override { vx::InstallFiles(); }

  // A FolderItem for a file of the temporary folder.
  RuntimeObject* Item(const std::string& leaf) { return Track(FolderItemFromPath((folder_ / leaf).c_str())); }
  // Takes over the caller's reference and returns the same pointer, so an open call can be wrapped
  // in place. Nil passes through without being stored, which lets a test check a failed open.
  RuntimeObject* Track(RuntimeObject* o) {
    if (o) held_.push_back(o);
    return o;
  }
  // GoogleTest calls this before it destroys the fixture's members, and also after a failed
  // ASSERT, so streams still open are released while folder_ exists.
  void TearDown() override {
    for (RuntimeObject* o : held_) vx::ReleaseObject(o);
  }

  // Writes the bytes first and then opens the file, so the stream starts at the first byte of
  // known contents. Both the FolderItem and the stream are tracked; a failed open comes back as
  // nil.
  RuntimeObject* OpenText(const std::string& leaf, const std::string& bytes) {
    WriteFile(folder_ / leaf, bytes);
    return Track(FolderItemOpenTextFile(Item(leaf)));
  }
  // Reads until EOF says True. Do not pass a closed stream: its EOF stays False, as
  // TextInputAfterClose checks, and the loop would not end.
  std::vector<std::string> Lines(RuntimeObject* in) {
    std::vector<std::string> lines;
    while (!TextInputStreamEOF(in, 0)) lines.push_back(Take(TextInputStreamReadLine(in)));
    return lines;
  }
  // With readWrite false the stream is opened for reading alone, which the failed-write tests use
  // to make a write fail.
  RuntimeObject* Binary(const std::string& leaf, const std::string& bytes, bool readWrite = true) {
    WriteFile(folder_ / leaf, bytes);
    return Track(FolderItemOpenBinaryFile(Item(leaf), readWrite));
  }

  filestest::TempFolder folder_;
  // One reference per entry. An object that a test releases itself must stay out of this list, or
  // it would be released twice.
  std::vector<RuntimeObject*> held_;
};

using V = std::vector<std::string>;
}  // namespace

TEST_F(StreamClassesTest, LineEndsTable) {
  // 1,023 filler bytes put the next character at byte 1,024, the last of the 1,024 bytes a text
  // stream takes in at a time.
  std::string crAt1024(1023, 'x');
  struct Case {
    std::string bytes;
    V lines;
  };
  // CR, LF and CR LF each end one line, so two CRs in a row leave an empty line between them. A
  // line end at the very end of the file adds no further line, and an empty file has none. The
  // last case puts the LF at byte 1,025, the first of the second block.
  const Case cases[] = {
      {"a\r\nb", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR ends two lines
      {"a\nb\n", {"a", "b"}},      // no extra empty last line
      {"a\r\n", {"a"}},
      {"\n", {""}},
      {"", {}},
      {"one", {"one"}},
      // A CR as the 1,024th byte and its LF as the 1,025th: one line end.
      {crAt1024 + "\r\nnext", {crAt1024, "next"}},
      {crAt1024 + "\r", {crAt1024}},
      {crAt1024 + "\rz", {crAt1024, "z"}},
      {std::string(1024, 'y') + "\nz", {std::string(1024, 'y'), "z"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Earlier streams stay open until TearDown, so the counter gives each case a file of its own.
    RuntimeObject* in = OpenText("lines" + std::to_string(n++), c.bytes);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(Lines(in), c.lines) << c.bytes.size() << " bytes";
    EXPECT_EQ(Take(TextInputStreamReadLine(in)), "") << "ReadLine at the end";
    EXPECT_TRUE(TextInputStreamEOF(in, 0));
  }
}

// The line spans many 1,024-byte blocks. The letters repeat every 26 bytes and 1,024 leaves a
// remainder of 10, so neighbouring blocks differ and a block joined in the wrong order shows up in
// the comparison.
TEST_F(StreamClassesTest, LongLineIsReadWhole) {
  std::string longLine;
  for (int i = 0; i < 300000; ++i) longLine += static_cast<char>('a' + i % 26);
  RuntimeObject* in = OpenText("long", longLine + "\r\nshort");
  EXPECT_EQ(Take(TextInputStreamReadLine(in)), longLine);
  EXPECT_EQ(Take(TextInputStreamReadLine(in)), "short");
}

// ReadLine has already taken in more than it returned: the first 1,024 bytes hold "first", its
// line end and 1,017 of the q's. ReadAll must join that remainder to the rest of the file, and it
// keeps the final LF as it stands.
TEST_F(StreamClassesTest, ReadAllAfterALine) {
  RuntimeObject* in = OpenText("all", "first\r\n" + std::string(3000, 'q') + "\n");
  EXPECT_EQ(Take(TextInputStreamReadLine(in)), "first");
  EXPECT_EQ(Take(TextInputStreamReadAll(in)), std::string(3000, 'q') + "\n");
  EXPECT_TRUE(TextInputStreamEOF(in, 0));
  EXPECT_EQ(Take(TextInputStreamReadAll(in)), "");
}

// Reads after Close give empty strings and a second Close is harmless. EOF stays False here,
// whereas a closed BinaryStream reports True.
TEST_F(StreamClassesTest, TextInputAfterClose) {
  RuntimeObject* in = OpenText("closed", "abc\r\ndef");
  EXPECT_FALSE(TextInputStreamEOF(in, 0));
  TextInputStreamClose(in);
  EXPECT_FALSE(TextInputStreamEOF(in, 0)) << "a closed text input stream is not at its end";
  EXPECT_EQ(Take(TextInputStreamReadLine(in)), "");
  EXPECT_EQ(Take(TextInputStreamReadAll(in)), "");
  TextInputStreamClose(in);
}

TEST_F(StreamClassesTest, OpenMissingFileGivesNil) {
  EXPECT_EQ(FolderItemOpenTextFile(Item("missing")), nullptr);
  EXPECT_EQ(FolderItemOpenBinaryFile(Item("missing"), 0), nullptr);
  EXPECT_EQ(FolderItemOpenBinaryFile(Item("missing"), 1), nullptr) << "opening never creates";
  EXPECT_FALSE(filestest::FileExists(folder_ / "missing"));
  // Creating a file does not create its folder: "no" does not exist, so the result is nil.
  EXPECT_EQ(FolderItemCreateTextFile(Track(FolderItemFromPath((folder_ / ("no" + std::string(filestest::TempFolder::kSeparator) + "x")).c_str()))), nullptr);
}

TEST_F(StreamClassesTest, WriteLineDelimiters) {
  RuntimeObject* out = Track(FolderItemCreateTextFile(Item("out")));
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(TextOutputStreamWriteLine(out, Arg("a")));
  // Sets the line delimiter, a string property at byte offset 28 of the object. The temporary Arg
  // drops its reference at the end of this statement, so the stream needs a reference of its own
  // for the next WriteLine.
  stringSetter(out, 28, Arg("\n"));
  EXPECT_TRUE(TextOutputStreamWriteLine(out, Arg("b")));
  // A nil delimiter brings back the default CR LF, as the line ended after "c" shows.
  stringSetter(out, 28, nullptr);
  EXPECT_TRUE(TextOutputStreamWrite(out, Arg("c")));
  // A nil string counts as empty: just the delimiter is written, ending the line that Write began
  // with "c".
  EXPECT_TRUE(TextOutputStreamWriteLine(out, nullptr));
  EXPECT_TRUE(TextOutputStreamWriteLine(out, Arg(std::string(2000, 'L'))));
  TextOutputStreamClose(out);
  EXPECT_FALSE(TextOutputStreamWriteLine(out, Arg("after close")));
  EXPECT_EQ(ReadFile(folder_ / "out"), "a\r\nb\nc\r\n" + std::string(2000, 'L') + "\r\n");
}

// The new text is shorter than the old, so a create that failed to empty the file would leave "new
// contents". Append then continues straight after "new", with no separator.
TEST_F(StreamClassesTest, CreateEmptiesAndAppendGoesToTheEnd) {
  WriteFile(folder_ / "t", "old contents");
  RuntimeObject* out = Track(FolderItemCreateTextFile(Item("t")));
  TextOutputStreamWrite(out, Arg("new"));
  TextOutputStreamClose(out);
  EXPECT_EQ(ReadFile(folder_ / "t"), "new");
  RuntimeObject* more = Track(FolderItemAppendTextFile(Item("t")));
  TextOutputStreamWriteLine(more, Arg("er"));
  TextOutputStreamClose(more);
  EXPECT_EQ(ReadFile(folder_ / "t"), "newer\r\n");
  RuntimeObject* fresh = Track(FolderItemAppendTextFile(Item("fresh")));
  ASSERT_NE(fresh, nullptr) << "appending to a missing file creates it";
  TextOutputStreamWrite(fresh, Arg("x"));
  TextOutputStreamClose(fresh);
  EXPECT_EQ(ReadFile(folder_ / "fresh"), "x");
}

TEST_F(StreamClassesTest, FailedWriteIsReported) {
  vxtest::BoxCapture boxes;
  RuntimeObject* readOnly = Binary("ro", "data", false);
  ASSERT_NE(readOnly, nullptr);
  EXPECT_FALSE(BinaryStreamWriteLong(readOnly, 1));
  EXPECT_FALSE(BinaryStreamWrite(readOnly, Arg("more")));
  // An ASSERT, because the next line indexes the first box. Two writes failed above, yet one box
  // is expected.
  ASSERT_EQ(boxes.boxes().size(), 1u) << "once per stream";
  EXPECT_NE(boxes.boxes()[0].text.find("could not be written"), std::string::npos);
  EXPECT_EQ(ReadFile(folder_ / "ro"), "data");
}

// Each failing stream is told of once, however the failures of several
// streams follow each other.
TEST_F(StreamClassesTest, FailedWritesOfTwoStreamsAreReportedOnceEach) {
  vxtest::BoxCapture boxes;
  RuntimeObject* first = Binary("ro1", "one", false);
  RuntimeObject* second = Binary("ro2", "two", false);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The failures alternate, six in all. Remembering just the last stream reported would give six
  // boxes, and one flag shared by all streams would give one; two boxes need a mark for each
  // stream.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(BinaryStreamWriteLong(first, i));
    EXPECT_FALSE(BinaryStreamWriteLong(second, i));
  }
  EXPECT_EQ(boxes.boxes().size(), 2u);
}

TEST_F(StreamClassesTest, BigEndianByDefault) {
  RuntimeObject* b = Track(FolderItemCreateBinaryFile(Item("be"), nullptr));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(std::string(vx::str::text(b->cls->name)), "BinaryStream");
  EXPECT_TRUE(BinaryStreamWriteLong(b, 1));
  // Values wider than the field lose their upper bits: 0x10203 is stored as 02 03, and 0x1FF in
  // the next line as FF.
  EXPECT_TRUE(BinaryStreamWriteShort(b, 0x10203));
  EXPECT_TRUE(BinaryStreamWriteByte(b, 0x1FF));
  EXPECT_TRUE(BinaryStreamWriteDouble(b, 1.0));
  EXPECT_TRUE(BinaryStreamWriteFloat(b, -2.0));
  // The flag is a byte at offset 28 of the object, set here directly. It changes the order of the
  // writes that follow and leaves the bytes already written alone.
  reinterpret_cast<uint8_t*>(b)[28] = 1;  // LittleEndian
  EXPECT_TRUE(BinaryStreamWriteLong(b, 1));
  EXPECT_TRUE(BinaryStreamWriteDouble(b, 1.0));
  BinaryStreamClose(b);
  // The length is given explicitly because the text contains zero bytes: 4 + 2 + 1 + 8 + 4
  // big-endian, then 4 + 8 little-endian, make 31.
  EXPECT_EQ(ReadFile(folder_ / "be"), std::string("\0\0\0\1"
                                                   "\2\3"
                                                   "\xFF"
                                                   "\x3F\xF0\0\0\0\0\0\0"
                                                   "\xC0\0\0\0"
                                                   "\1\0\0\0"
                                                   "\0\0\0\0\0\0\xF0\x3F",
                                                   31));
}

// The shorts at both ends are mirror images: FF FE read big-endian and FE FF read little-endian
// are both 0xFFFE, which must be sign-extended to -2.
TEST_F(StreamClassesTest, ReadsInBothOrders) {
  RuntimeObject* b = Binary("r", std::string("\xFF\xFE\0\0\0\1\x3F\xF0\0\0\0\0\0\0\xC0\0\0\0\xFE\xFF", 20));
  EXPECT_EQ(BinaryStreamReadShort(b), -2);
  EXPECT_EQ(BinaryStreamReadLong(b), 1);
  EXPECT_EQ(BinaryStreamReadDouble(b), 1.0);
  EXPECT_EQ(BinaryStreamReadFloat(b), -2.0);
  reinterpret_cast<uint8_t*>(b)[28] = 1;
  EXPECT_EQ(BinaryStreamReadShort(b), -2);
  EXPECT_TRUE(BinaryStreamEOF(b, 0));
  BinaryStreamSetPosition(b, 0, 0);
  EXPECT_EQ(BinaryStreamReadByte(b), 0xFF);
  // Reads bytes 1 to 4, FE 00 00 00. Big-endian order would give 0xFE000000 instead.
  EXPECT_EQ(BinaryStreamReadLong(b), 0xFE) << "little-endian";
}

// Each file is one byte too short for its read. The bytes present are not turned into a partial
// value: the result is zero, and the position still moves to the end, so a loop that waits for EOF
// finishes.
TEST_F(StreamClassesTest, ShortReadsGiveZeroAndConsume) {
  struct Case {
    int width;
    std::string bytes;
  };
  const Case cases[] = {{2, "\x01"}, {4, "\x01\x02\x03"}, {8, std::string(7, '\x01')}, {1, ""}};
  int n = 0;
  for (const Case& c : cases) {
    RuntimeObject* b = Binary("short" + std::to_string(n++), c.bytes);
    double value = c.width == 1 ? BinaryStreamReadByte(b)
                   : c.width == 2 ? BinaryStreamReadShort(b)
                   : c.width == 4 ? BinaryStreamReadLong(b)
                                  : BinaryStreamReadDouble(b);
    EXPECT_EQ(value, 0.0) << c.width;
    EXPECT_EQ(BinaryStreamGetPosition(b, 0), static_cast<int32_t>(c.bytes.size())) << c.width;
    EXPECT_TRUE(BinaryStreamEOF(b, 0));
  }
  RuntimeObject* f = Binary("shortfloat", "\x01\x02");
  EXPECT_EQ(BinaryStreamReadFloat(f), 0.0);
  EXPECT_EQ(BinaryStreamGetPosition(f, 0), 2);
}

// The length is stored in one byte, so a string of 300 is cut to 255 and its length byte is FF. A
// nil string is written as a single zero byte and reads back as an empty string.
TEST_F(StreamClassesTest, PStrings) {
  RuntimeObject* w = Track(FolderItemCreateBinaryFile(Item("p"), nullptr));
  EXPECT_TRUE(BinaryStreamWritePString(w, Arg(std::string(300, 'z'))));
  EXPECT_TRUE(BinaryStreamWritePString(w, nullptr));
  EXPECT_TRUE(BinaryStreamWritePString(w, Arg("hi")));
  BinaryStreamClose(w);
  EXPECT_EQ(ReadFile(folder_ / "p"), std::string(1, '\xFF') + std::string(255, 'z') + std::string("\0\2hi", 4));

  RuntimeObject* r = Track(FolderItemOpenBinaryFile(Item("p"), 0));
  EXPECT_EQ(Take(BinaryStreamReadPString(r)), std::string(255, 'z'));
  EXPECT_EQ(Take(BinaryStreamReadPString(r)), "");
  EXPECT_EQ(Take(BinaryStreamReadPString(r)), "hi");

  RuntimeObject* cut = Binary("pcut", "\5abc");
  EXPECT_EQ(Take(BinaryStreamReadPString(cut)), "") << "length 5, only 3 bytes";
  EXPECT_EQ(BinaryStreamGetPosition(cut, 0), 4) << "the bytes read are consumed";
}

// A count of zero or below reads nothing. After "012" seven bytes are left, so a request for
// 0x7FFFFFFF returns those seven.
TEST_F(StreamClassesTest, ReadCountIsCappedAtTheBytesLeft) {
  RuntimeObject* b = Binary("count", "0123456789");
  EXPECT_EQ(Take(BinaryStreamRead(b, 0)), "");
  EXPECT_EQ(Take(BinaryStreamRead(b, -5)), "");
  EXPECT_EQ(Take(BinaryStreamRead(b, 3)), "012");
  // A count taken from a damaged file: only what is there is read.
  EXPECT_EQ(Take(BinaryStreamRead(b, 0x7FFFFFFF)), "3456789");
  EXPECT_EQ(Take(BinaryStreamRead(b, 0x7FFFFFFF)), "");
  // The position may lie past the end: here 10 - 50 leaves a negative number of bytes, which must
  // count as none.
  BinaryStreamSetPosition(b, 0, 50);
  EXPECT_EQ(Take(BinaryStreamRead(b, 0x40000000)), "") << "past the end";
}

// Shortening the file to 4 leaves the position at 8, which counts as the end. Writing there
// extends the file to 9 with zeros in bytes 4 to 7, and setting the length to 12 adds three more
// zeros.
TEST_F(StreamClassesTest, LengthBelowPositionKeepsThePosition) {
  RuntimeObject* b = Binary("len", "0123456789");
  EXPECT_EQ(BinaryStreamGetLength(b, 0), 10);
  BinaryStreamSetPosition(b, 0, 8);
  BinaryStreamSetLength(b, 0, 4);
  EXPECT_EQ(BinaryStreamGetLength(b, 0), 4);
  EXPECT_EQ(BinaryStreamGetPosition(b, 0), 8);
  EXPECT_TRUE(BinaryStreamEOF(b, 0));
  EXPECT_TRUE(BinaryStreamWriteByte(b, 'X'));
  EXPECT_EQ(BinaryStreamGetLength(b, 0), 9);
  BinaryStreamSetLength(b, 0, 12);
  BinaryStreamClose(b);
  EXPECT_EQ(ReadFile(folder_ / "len"), std::string("0123\0\0\0\0X\0\0\0", 12));
}

// Reads give zero or an empty string, writes report False, and Position and Length read as 0. The
// unchanged file at the end shows that SetLength(0) after Close did not empty it.
TEST_F(StreamClassesTest, ClosedBinaryStreamDoesNothing) {
  RuntimeObject* b = Binary("closedbin", "abcd");
  BinaryStreamClose(b);
  EXPECT_TRUE(BinaryStreamEOF(b, 0));
  EXPECT_EQ(BinaryStreamReadLong(b), 0);
  EXPECT_EQ(BinaryStreamReadDouble(b), 0.0);
  EXPECT_EQ(Take(BinaryStreamRead(b, 4)), "");
  EXPECT_EQ(Take(BinaryStreamReadPString(b)), "");
  EXPECT_FALSE(BinaryStreamWrite(b, Arg("x")));
  EXPECT_FALSE(BinaryStreamWriteLong(b, 7));
  BinaryStreamSetLength(b, 0, 0);
  BinaryStreamSetPosition(b, 0, 2);
  EXPECT_EQ(BinaryStreamGetLength(b, 0), 0);
  EXPECT_EQ(BinaryStreamGetPosition(b, 0), 0);
  BinaryStreamClose(b);
  EXPECT_EQ(ReadFile(folder_ / "closedbin"), "abcd");
}

TEST_F(StreamClassesTest, ReleasingAStreamClosesItsFile) {
  // Not tracked, because the test gives up this reference itself. There is no Close call: the
  // release alone must finish the file.
  RuntimeObject* out = FolderItemCreateTextFile(Item("released"));
  TextOutputStreamWrite(out, Arg("kept"));
  vx::ReleaseObject(out);
  EXPECT_EQ(ReadFile(folder_ / "released"), "kept");
  // The file is free again: it can be created anew.
  RuntimeObject* again = Track(FolderItemCreateBinaryFile(Item("released"), nullptr));
  EXPECT_NE(again, nullptr);
}

TEST_F(StreamClassesTest, ReadsAcrossTheReadAheadBuffer) {
  std::string bytes;
  for (int i = 0; i < 30000; ++i) {
    // The largest value is 29,999 * 7919, about 237 million, so the product stays within 32 bits.
    int32_t v = i * 7919;
    bytes.append(reinterpret_cast<const char*>(&v), 4);  // little-endian on this machine
  }
  RuntimeObject* b = Binary("big", bytes, false);
  reinterpret_cast<uint8_t*>(b)[28] = 1;
  bool allRight = true;
  // One flag stands for 20,000 comparisons. The && stops reading at the first wrong value, so the
  // position check below fails too.
  for (int i = 0; i < 20000; ++i) allRight = allRight && BinaryStreamReadLong(b) == i * 7919;
  EXPECT_TRUE(allRight);
  EXPECT_EQ(BinaryStreamGetPosition(b, 0), 80000);
  // A read larger than the buffer, starting inside it.
  EXPECT_EQ(Take(BinaryStreamRead(b, 50000)), bytes.substr(80000, 40000));
  EXPECT_TRUE(BinaryStreamEOF(b, 0));
  BinaryStreamSetPosition(b, 0, 3);
  EXPECT_EQ(Take(BinaryStreamRead(b, 70000)), bytes.substr(3, 70000));
  BinaryStreamSetPosition(b, 0, 119998);
  EXPECT_EQ(BinaryStreamReadLong(b), 0) << "two bytes short";
  EXPECT_EQ(BinaryStreamGetPosition(b, 0), 120000);
}

TEST_F(StreamClassesTest, WritesAreSeenByEveryReader) {
  RuntimeObject* reader = Binary("shared", std::string(5000, 'a'), false);
  EXPECT_EQ(BinaryStreamReadByte(reader), 'a');  // the rest is read ahead
  RuntimeObject* writer = Track(FolderItemOpenBinaryFile(Item("shared"), 1));
  BinaryStreamSetPosition(writer, 0, 1);
  EXPECT_TRUE(BinaryStreamWrite(writer, Arg("XY")));
  EXPECT_EQ(Take(BinaryStreamRead(reader, 3)), "XYa") << "the other stream's write is read, not the old bytes";
  // The writer is at 3 and fills bytes 3 to 12; the cut to 6 then leaves z at 3, 4 and 5. The
  // reader stands at 4, so it gets two of the ten bytes it asks for.
  EXPECT_TRUE(BinaryStreamWrite(writer, Arg(std::string(10, 'z'))));
  BinaryStreamSetLength(writer, 0, 6);
  EXPECT_EQ(Take(BinaryStreamRead(reader, 10)), "zz");
  EXPECT_TRUE(BinaryStreamEOF(reader, 0));
  EXPECT_EQ(ReadFile(folder_ / "shared"), "aXYzzz") << "every write reached the file at once";
}

// Another writer of the file (another program, a plug-in, a declared DLL)
// writes through a handle of its own: what a stream reads afterwards is what
// that writer put there, at any distance from the last read.
TEST_F(StreamClassesTest, WritesOfAnotherWriterAreSeenAtOnce) {
  RuntimeObject* reader = Binary("outside", std::string(50000, 'a'), false);
  RuntimeObject* text = OpenText("outside.txt", std::string(3000, 'a') + "\r\n" + std::string(3000, 'b') + "\r\n");
  EXPECT_EQ(BinaryStreamReadByte(reader), 'a');
  EXPECT_EQ(Take(TextInputStreamReadLine(text)).size(), 3000u);
  for (const char* leaf : {"outside", "outside.txt"}) {
    // Mode "r+b" changes the file without emptying it. Both streams are still open, so their
    // handles must allow another writer. In the shorter text file the seek to 40,000 goes past the
    // end and makes the file longer, which leaves its second line intact.
    FILE* other = std::fopen((folder_ / leaf).c_str(), "r+b");
    ASSERT_NE(other, nullptr);
    std::fseek(other, 1, SEEK_SET);
    std::fwrite("XY", 1, 2, other);
    std::fseek(other, 40000, SEEK_SET);
    std::fwrite("Z", 1, 1, other);
    std::fseek(other, 5000, SEEK_SET);
    std::fwrite("W", 1, 1, other);
    std::fclose(other);
  }
  EXPECT_EQ(Take(BinaryStreamRead(reader, 3)), "XYa");
  BinaryStreamSetPosition(reader, 0, 40000);
  EXPECT_EQ(BinaryStreamReadByte(reader), 'Z');
  // The text stream's own 1,024 bytes were read before the write; past them
  // the file's new bytes come in.
  std::string second = Take(TextInputStreamReadLine(text));
  ASSERT_EQ(second.size(), 3000u);
  // The second line starts at 3,002, after 3,000 letters and CR LF, so file offset 5,000 is its
  // character 1,998. Reading the first line took in three blocks, 3,072 bytes, so this offset had
  // not been read when it was changed.
  EXPECT_EQ(second[5000 - 3002], 'W');
}

// Positions past 2 GB: Position and Length read as the low 32 bits of the
// file's offsets, a value read back sets the same place, and EOF comes at the
// file's real end, so a read loop ends.
TEST_F(StreamClassesTest, FilesPastTwoGigabytesKeepTheirPlaceAndEnd) {
  const int64_t kSize = (int64_t(1) << 31) + 8;
  std::string path = folder_ / "huge";
  WriteFile(path, "");
  ASSERT_TRUE(filestest::ResizeFile(path, kSize));
  RuntimeObject* b = Track(FolderItemOpenBinaryFile(Item("huge"), true));
  ASSERT_NE(b, nullptr);
  // The size is 0x80000008, which as a signed 32-bit number is INT32_MIN + 8.
  EXPECT_EQ(BinaryStreamGetLength(b, 0), INT32_MIN + 8);
  // Four bytes below 2 GB: the first long ends exactly at the boundary, where the position turns
  // negative, and the second lies wholly beyond it.
  BinaryStreamSetPosition(b, 0, INT32_MAX - 3);
  EXPECT_TRUE(BinaryStreamWriteLong(b, 0x01020304));
  EXPECT_EQ(BinaryStreamGetPosition(b, 0), INT32_MIN);
  EXPECT_TRUE(BinaryStreamWriteLong(b, 0x05060708));
  EXPECT_FALSE(BinaryStreamEOF(b, 0));
  int32_t back = BinaryStreamGetPosition(b, 0);
  EXPECT_EQ(back, INT32_MIN + 4);
  BinaryStreamSetPosition(b, 0, INT32_MAX - 3);
  EXPECT_EQ(BinaryStreamReadLong(b), 0x01020304);
  EXPECT_EQ(BinaryStreamReadLong(b), 0x05060708);
  BinaryStreamSetPosition(b, 0, back);
  int bytes = 0;
  // The limit of 100 makes the test fail rather than run on if EOF is never reported. From 2^31 +
  // 4 to the end there are 4 bytes.
  while (!BinaryStreamEOF(b, 0) && bytes < 100) {
    BinaryStreamReadByte(b);
    ++bytes;
  }
  EXPECT_EQ(bytes, 4);
  EXPECT_EQ(BinaryStreamGetPosition(b, 0), BinaryStreamGetLength(b, 0));
  EXPECT_EQ(BinaryStreamReadLong(b), 0);
  // Position = Length goes to the real end; the length set back is the same.
  BinaryStreamSetPosition(b, 0, 0);
  BinaryStreamSetPosition(b, 0, BinaryStreamGetLength(b, 0));
  EXPECT_TRUE(BinaryStreamEOF(b, 0));
  // The length passed is negative as a signed number. It must be taken as the low 32 bits of the
  // real length, not as a request to empty the file.
  BinaryStreamSetLength(b, 0, BinaryStreamGetLength(b, 0));
  EXPECT_EQ(BinaryStreamGetLength(b, 0), INT32_MIN + 8);
  BinaryStreamClose(b);
  RuntimeObject* in = Track(FolderItemOpenTextFile(Item("huge")));
  ASSERT_NE(in, nullptr);
  EXPECT_FALSE(TextInputStreamEOF(in, 0));
}

// Reads and writes share one position: the read takes byte 0, the write replaces byte 1 and the
// next read returns byte 2. Bytes fetched ahead must not shift where the write lands. Writing at
// 12 fills bytes 10 and 11 with zeros.
TEST_F(StreamClassesTest, ReadingAndWritingOneStream) {
  RuntimeObject* b = Binary("rw", "0123456789");
  EXPECT_EQ(BinaryStreamReadByte(b), '0');
  EXPECT_TRUE(BinaryStreamWriteByte(b, 'A'));
  EXPECT_EQ(BinaryStreamGetPosition(b, 0), 2);
  EXPECT_EQ(BinaryStreamReadByte(b), '2');
  BinaryStreamSetPosition(b, 0, 12);
  EXPECT_TRUE(BinaryStreamWriteByte(b, 'E'));
  EXPECT_EQ(BinaryStreamGetLength(b, 0), 13);
  BinaryStreamSetPosition(b, 0, 0);
  EXPECT_EQ(Take(BinaryStreamRead(b, 20)), std::string("0A23456789\0\0E", 13));
}

// EOF is worked out anew at each call: it turns from True to False once another stream appends,
// and reading goes on from the same place.
TEST_F(StreamClassesTest, TextAppendedWhileReading) {
  RuntimeObject* in = OpenText("growing", "first\r\n");
  EXPECT_EQ(Take(TextInputStreamReadLine(in)), "first");
  EXPECT_TRUE(TextInputStreamEOF(in, 0));
  RuntimeObject* out = Track(FolderItemAppendTextFile(Item("growing")));
  TextOutputStreamWriteLine(out, Arg("second"));
  EXPECT_FALSE(TextInputStreamEOF(in, 0));
  EXPECT_EQ(Take(TextInputStreamReadLine(in)), "second");
  EXPECT_TRUE(TextInputStreamEOF(in, 0));
}

TEST_F(StreamClassesTest, CopyLoopReadingOneFileWritingAnother) {
  std::string bytes;
  // i * 131 alone would repeat every 256 bytes; adding i / 7 breaks that cycle, so blocks copied
  // to the wrong place are noticed.
  for (int i = 0; i < 50000; ++i) bytes += static_cast<char>(i * 131 + i / 7);
  RuntimeObject* in = Binary("copy-in", bytes, false);
  RuntimeObject* out = Track(FolderItemCreateBinaryFile(Item("copy-out"), nullptr));
  // Longs, then the odd bytes, then a look back at the start.
  for (int i = 0; i < 12000; ++i) BinaryStreamWriteLong(out, BinaryStreamReadLong(in));
  while (!BinaryStreamEOF(in, 0)) BinaryStreamWriteByte(out, BinaryStreamReadByte(in));
  BinaryStreamSetPosition(in, 0, 0);
  // The copy is opened a second time while out is still open, so the written bytes must be visible
  // before Close.
  EXPECT_EQ(BinaryStreamReadLong(in), BinaryStreamReadLong(Track(FolderItemOpenBinaryFile(Item("copy-out"), 0))));
  BinaryStreamClose(out);
  EXPECT_EQ(ReadFile(folder_ / "copy-out"), bytes);
}

namespace {

// Compiled code reads a Boolean result from the whole of EAX: a routine that
// set only its low byte would leave a True behind in the bits above it.
using BooleanAccessor = uint32_t (*)(RuntimeObject*, int32_t);

TEST_F(StreamClassesTest, EndOfFileIsZeroOrOneInTheWholeResult) {
  RuntimeObject* b = Binary("wide", std::string(300, 'x'));
  // Calling through this type makes the test compare all 32 bits of the result, whatever narrower
  // type the routine declares.
  BooleanAccessor binaryEof = reinterpret_cast<BooleanAccessor>(&BinaryStreamEOF);
  // 0x101 is below the length of 300 and has a bit set above its low byte. If it were left in the
  // register and just the low byte cleared, the result would be 0x100, which is not False.
  BinaryStreamSetPosition(b, 0, 0x101);
  EXPECT_EQ(binaryEof(b, 0), 0u);
  BinaryStreamSetPosition(b, 0, 300);
  EXPECT_EQ(binaryEof(b, 0), 1u);
  RuntimeObject* in = OpenText("wide.txt", std::string(0x1FF, 'y') + "\r\nz");
  BooleanAccessor textEof = reinterpret_cast<BooleanAccessor>(&TextInputStreamEOF);
  Take(TextInputStreamReadLine(in));
  EXPECT_EQ(textEof(in, 0), 0u);
  Take(TextInputStreamReadLine(in));
  EXPECT_EQ(textEof(in, 0), 1u);
}

}  // namespace
