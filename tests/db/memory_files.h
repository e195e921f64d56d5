// A file system in memory for the database tests: every write, length change
// and delete spends one unit of a budget; when it runs out the "machine
// crashes": that operation fails (a torn write first puts down half its
// bytes) and so does every later one, while the bytes stay as they were.
// With unorderedFlush a flush spends a unit too, and a crash at a flush is a
// power loss: disks keep no order among the writes since the last flush, so of
// those only the latest reached the file.
#pragma once
#include <cstring>
#include <functional>
#include <map>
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
  bool unorderedFlush = false;
  bool journalLocked = false;  // the journal is there but another program holds it

  // Per file, while unorderedFlush: its bytes at the last flush and the latest
  // write since (a length change when lastLength >= 0).
  struct Unflushed {
    std::vector<uint8_t> atFlush;
    int32_t lastPosition = 0;
    std::vector<uint8_t> lastBytes;
    int32_t lastLength = -1;
  };
  std::map<std::string, Unflushed> unflushed;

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
    unflushed.clear();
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
      if (ok) Note(pos_, buffer, count, -1);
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
      Note(0, nullptr, 0, n);
      bytes().resize(size_t(n));
      return true;
    }
    int32_t GetPosition() override { return pos_; }
    bool Flush() override {
      if (!fs_->unorderedFlush) return !fs_->crashed;
      auto it = fs_->unflushed.find(name_);
      bool ok = fs_->Spend();
      if (it == fs_->unflushed.end()) return ok;
      if (!ok) {
        // The power went: the file as at the last flush plus the latest write.
        Unflushed& u = it->second;
        std::vector<uint8_t>& b = bytes();
        b = u.atFlush;
        if (u.lastLength >= 0) {
          b.resize(size_t(u.lastLength));
        } else {
          if (size_t(u.lastPosition) + u.lastBytes.size() > b.size()) b.resize(size_t(u.lastPosition) + u.lastBytes.size());
          std::memcpy(b.data() + u.lastPosition, u.lastBytes.data(), u.lastBytes.size());
        }
      }
      fs_->unflushed.erase(it);
      return ok;
    }

   private:
    void Note(int32_t position, const void* buffer, int32_t count, int32_t length) {
      if (!fs_->unorderedFlush) return;
      auto it = fs_->unflushed.find(name_);
      if (it == fs_->unflushed.end()) it = fs_->unflushed.emplace(name_, Unflushed{bytes(), 0, {}, -1}).first;
      Unflushed& u = it->second;
      u.lastPosition = position;
      u.lastLength = length;
      const uint8_t* p = static_cast<const uint8_t*>(buffer);
      u.lastBytes.assign(p, p + count);
    }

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
    files[path].clear();
    return new File(this, path, true);
  }
  bool ReplaceMain(const char* from, const char* to) override {
    if (!files.count(from) || !Spend()) return false;
    files[to] = files[from];
    files.erase(from);
    return true;
  }
  bool DeleteMain(const char* path) override {
    if (!Spend()) return false;
    files.erase(path);
    return true;
  }
  Stream* CreateJournal(const char* path) override {
    if (readOnly || !Spend()) return nullptr;
    files[path].clear();
    return new File(this, path, true);
  }
  // Folder flushes, in order, by file name (a test reads them to see the order).
  std::vector<std::string> folderFlushes;
  std::function<void(const char*)> onFolderFlush;
  bool FlushFolderOf(const char* path) override {
    if (!Spend()) return false;
    folderFlushes.push_back(path);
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
    files.erase(path);
    return true;
  }
};

}  // namespace test
}  // namespace db
}  // namespace vx
