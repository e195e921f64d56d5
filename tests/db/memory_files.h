// A file system in memory for the database tests: every write, length change
// and delete spends one unit of a budget; when it runs out the "machine
// crashes": that operation fails (a torn write first puts down half its
// bytes) and so does every later one, while the bytes stay as they were.
// With the disk tracked (TrackDisk), flushes spend a unit too, and LosePower
// turns the crash into a power cut: of every file's writes and length changes
// since its last flush, any subset reaches the disk, and of the names made,
// removed or renamed since the last flush of the folder, any subset holds.
#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "db/storage/db_storage.h"

namespace vx {
namespace db {
namespace test {

class MemoryFiles : public DbStorage {
 public:
  std::map<std::string, std::vector<uint8_t>> files;
  long budget = -1;  // operations left before the crash; -1: no crash
  bool torn = false;
  bool crashed = false;
  long spent = 0;
  bool readOnly = false;
  bool journalLocked = false;  // the journal is there but another program holds it

  // The disk beside `files` while tracked: each file's bytes as last flushed
  // and its changes since, and the folder's names as last flushed and its
  // changes since. Names lead to file numbers, so a rename moves a file.
  struct Change {
    int32_t position = 0;
    std::vector<uint8_t> bytes;
    int32_t length = -1;  // a length change when >= 0
  };
  struct DiskFile {
    std::vector<uint8_t> flushed;
    std::vector<Change> since;
  };
  struct NameChange {
    std::string name, to;  // to: the new name of a rename
    int file;              // the file a new name leads to; -1: a removal
  };
  bool tracking = false;
  std::map<int, DiskFile> disk;
  std::map<std::string, int> names, flushedNames;
  std::vector<NameChange> nameChanges;
  int nextFile = 0;

  // From now on the disk is tracked, with everything there now on it.
  void TrackDisk() {
    tracking = true;
    disk.clear();
    names.clear();
    nameChanges.clear();
    for (const auto& f : files) {
      disk[nextFile].flushed = f.second;
      names[f.first] = nextFile++;
    }
    flushedNames = names;
  }
  // The power goes: what reaches the disk of each change not yet flushed is
  // up to keep(), asked once per change in order. The machine then starts
  // again, tracking what it finds.
  void LosePower(const std::function<bool()>& keep) {
    std::map<std::string, int> kept = flushedNames;
    for (const NameChange& c : nameChanges) {
      if (!keep()) continue;
      if (!c.to.empty()) {
        auto it = kept.find(c.name);
        if (it == kept.end()) continue;
        kept[c.to] = it->second;
        kept.erase(c.name);
      } else if (c.file < 0) {
        kept.erase(c.name);
      } else {
        kept[c.name] = c.file;
      }
    }
    std::map<int, std::vector<uint8_t>> contents;
    for (auto& d : disk) {
      std::vector<uint8_t> b = d.second.flushed;
      for (const Change& c : d.second.since) {
        if (!keep()) continue;
        if (c.length >= 0) {
          b.resize(size_t(c.length));
        } else {
          if (size_t(c.position) + c.bytes.size() > b.size()) b.resize(size_t(c.position) + c.bytes.size());
          std::memcpy(b.data() + c.position, c.bytes.data(), c.bytes.size());
        }
      }
      contents[d.first] = std::move(b);
    }
    files.clear();
    for (const auto& n : kept) files[n.first] = contents[n.second];
    Revive();
    TrackDisk();
  }
  // keep() of LosePower: each change kept or lost at random.
  static std::function<bool()> AtRandom(unsigned seed) {
    auto rng = std::make_shared<std::mt19937>(seed);
    return [rng] { return ((*rng)() & 1) != 0; };
  }
  int FileOf(const std::string& name) {
    auto it = names.find(name);
    return it == names.end() ? -1 : it->second;
  }
  void Changed(const std::string& name, int32_t position, const void* bytes, int32_t count, int32_t length) {
    if (!tracking) return;
    int f = FileOf(name);
    if (f < 0) return;
    Change c;
    c.position = position;
    c.length = length;
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    if (p) c.bytes.assign(p, p + count);
    disk[f].since.push_back(std::move(c));
  }
  void Flushed(const std::string& name) {
    if (!tracking) return;
    int f = FileOf(name);
    if (f < 0) return;
    disk[f].flushed = files[name];
    disk[f].since.clear();
  }
  // A name made for a new, empty file, or an existing file emptied.
  void Made(const std::string& name) {
    if (!tracking) return;
    if (FileOf(name) >= 0) {
      Changed(name, 0, nullptr, 0, 0);
      return;
    }
    names[name] = nextFile;
    disk[nextFile] = DiskFile();
    nameChanges.push_back({name, "", nextFile++});
  }
  void Removed(const std::string& name) {
    if (!tracking || FileOf(name) < 0) return;
    names.erase(name);
    nameChanges.push_back({name, "", -1});
  }
  void Renamed(const std::string& from, const std::string& to) {
    if (!tracking || FileOf(from) < 0) return;
    names[to] = names[from];
    names.erase(from);
    nameChanges.push_back({from, to, 0});
  }
  void FolderFlushed() {
    if (!tracking) return;
    flushedNames = names;
    nameChanges.clear();
  }

  // True when the operation may go ahead.
  bool Spend() {
    if (crashed) return false;
    ++spent;
    if (budget < 0) return true;
    if (budget == 0) {
      crashed = true;
      return false;
    }
    --budget;
    return true;
  }
  void Revive() {
    crashed = false;
    budget = -1;
  }

  class File final : public Stream {
   public:
    File(MemoryFiles* fs, std::string name, bool writable) : fs_(fs), name_(std::move(name)), writable_(writable) {}
    std::vector<uint8_t>& bytes() { return fs_->files[name_]; }
    bool Read(void* buffer, int32_t count, int32_t* got) override {
      std::vector<uint8_t>& b = bytes();
      int32_t n = pos_ >= int32_t(b.size()) ? 0 : std::min<int32_t>(count, int32_t(b.size()) - pos_);
      if (n > 0) std::memcpy(buffer, b.data() + pos_, size_t(n));
      pos_ += n;
      *got = n;
      return true;
    }
    bool Write(const void* buffer, int32_t count) override {
      if (!writable_) return false;
      bool ok = fs_->Spend();
      if (ok) fs_->Changed(name_, pos_, buffer, count, -1);
      int32_t n = ok ? count : fs_->torn && fs_->crashed ? count / 2 : 0;
      std::vector<uint8_t>& b = bytes();
      if (size_t(pos_ + n) > b.size()) b.resize(size_t(pos_ + n));
      if (n > 0) std::memcpy(b.data() + pos_, buffer, size_t(n));
      pos_ += n;
      return ok;
    }
    bool Close() override { return true; }
    bool AtEnd() override { return pos_ >= int32_t(bytes().size()); }
    bool SetPosition(int32_t p) override {
      if (p < 0) return false;
      pos_ = p;
      return true;
    }
    int32_t GetLength() override { return int32_t(bytes().size()); }
    bool SetLength(int32_t n) override {
      if (!writable_ || !fs_->Spend()) return false;
      fs_->Changed(name_, 0, nullptr, 0, n);
      bytes().resize(size_t(n));
      return true;
    }
    int32_t GetPosition() override { return pos_; }
    bool Flush() override {
      if (!fs_->tracking) return !fs_->crashed;
      if (!fs_->Spend()) return false;
      fs_->Flushed(name_);
      return true;
    }

   private:
    MemoryFiles* fs_;
    std::string name_;
    bool writable_;
    int32_t pos_ = 0;
  };

  Stream* OpenMain(const char* path, bool* ro) override {
    *ro = readOnly;
    if (!files.count(path)) return nullptr;
    return new File(this, path, !readOnly);
  }
  Stream* OpenMainForReading(const char* path) override {
    if (!files.count(path)) return nullptr;
    return new File(this, path, false);
  }
  bool MainExists(const char* path) override { return files.count(path) != 0; }
  Stream* CreateMain(const char* path) override {
    if (readOnly || !Spend()) return nullptr;
    Made(path);
    files[path].clear();
    return new File(this, path, true);
  }
  // A rename the folder's flush puts on the disk, as the platform's does.
  bool ReplaceMain(const char* from, const char* to) override {
    if (!files.count(from) || !Spend()) return false;
    files[to] = files[from];
    files.erase(from);
    Renamed(from, to);
    FolderFlushed();
    return true;
  }
  bool DeleteMain(const char* path) override {
    if (!Spend()) return false;
    Removed(path);
    files.erase(path);
    return true;
  }
  Stream* CreateJournal(const char* path) override {
    if (readOnly || !Spend()) return nullptr;
    Made(path);
    files[path].clear();
    return new File(this, path, true);
  }
  // Folder flushes, in order, by file name (a test reads them to see the order).
  std::vector<std::string> folderFlushes;
  std::function<void(const char*)> onFolderFlush;
  bool FlushFolderOf(const char* path) override {
    if (!Spend()) return false;
    folderFlushes.push_back(path);
    FolderFlushed();
    if (onFolderFlush) onFolderFlush(path);
    return true;
  }
  Stream* OpenJournal(const char* path) override {
    if (journalLocked || !files.count(path)) return nullptr;
    return new File(this, path, false);
  }
  bool JournalExists(const char* path) override { return files.count(path) != 0; }
  bool DeleteJournal(const char* path) override {
    if (!Spend()) return false;
    Removed(path);
    files.erase(path);
    return true;
  }
};

}  // namespace test
}  // namespace db
}  // namespace vx
