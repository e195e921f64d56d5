#include "db/check/integrity_check.h"

#include <cstdio>
#include <cstring>

#include "db/storage/btree.h"

namespace vx {
namespace db {
namespace {

struct Walk {
  DatabaseFile* file;
  IntegrityReport* report;
  std::vector<uint8_t> seen;  // one byte per page
  TreeHandle* keys;           // builds keys with the tree's key columns (nil: no order check)
  uint32_t leafTag;
  int leafDepth;

  void Problem(uint32_t page, const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "page %u: %s", static_cast<unsigned>(page), what);
    if (report->problems.size() < 100) report->problems.push_back(text);
  }

  bool InBounds(const std::vector<uint8_t>& key, const std::vector<uint8_t>* low, const std::vector<uint8_t>* high) {
    if (low && key < *low) return false;
    if (high && *high < key) return false;
    return true;
  }

  void Node(uint32_t n, int depth, const std::vector<uint8_t>* low, const std::vector<uint8_t>* high) {
    if (n >= file->PageCount()) return Problem(n, "child page beyond the end of the file");
    if (seen[n]) return Problem(n, "page reached twice");
    seen[n] = 1;
    if (depth > TreeHandle::kMaxDepth) return Problem(n, "tree too deep");
    ++report->pages;
    PageRef page = file->GetPage(n);
    if (!page) {
      file->ClearFault();
      return Problem(n, "unreadable or malformed page");
    }
    uint32_t tag = page.tag();
    std::vector<uint8_t> bytes(page.items(), page.items() + page.used());
    page.Release();
    int32_t used = static_cast<int32_t>(bytes.size());
    if (tag == kInteriorNode) {
      std::vector<std::pair<std::vector<uint8_t>, uint32_t>> children;
      for (int32_t off = 0; off < used; off += Get16(bytes.data() + off)) {
        int32_t len = Get16(bytes.data() + off);
        if (bytes[size_t(off) + 2] != kItemLive) Problem(n, "dead separator");
        children.emplace_back(std::vector<uint8_t>(bytes.begin() + off + kSeparatorHeaderSize, bytes.begin() + off + len),
                              Get32(bytes.data() + off + kItemHeaderSize + 2));
      }
      if (children.empty()) return Problem(n, "interior node without separators");
      for (size_t i = 0; i < children.size(); ++i) {
        if (i > 0 && children[i].first < children[i - 1].first) Problem(n, "separators out of order");
        if (i > 0 && keys && !InBounds(children[i].first, low, high)) Problem(n, "separator outside its parent's range");
        const std::vector<uint8_t>* lo = i == 0 ? low : &children[i].first;
        const std::vector<uint8_t>* hi = i + 1 < children.size() ? &children[i + 1].first : high;
        Node(children[i].second, depth + 1, lo, hi);
      }
      return;
    }
    if (tag != leafTag) return Problem(n, "leaf of the wrong kind for its tree");
    if (leafDepth < 0) leafDepth = depth;
    else if (leafDepth != depth) Problem(n, "leaves at different depths");
    std::vector<uint8_t> previous, key;
    bool first = true;
    for (int32_t off = 0; off < used; off += Get16(bytes.data() + off)) {
      int32_t len = Get16(bytes.data() + off);
      const uint8_t* item = bytes.data() + off;
      if (item[2] == kItemLive) ++report->liveItems;
      else ++report->deadItems;
      if (tag == kTableLeaf && !RecordIsWellFormed(item + kItemHeaderSize, len - kItemHeaderSize))
        Problem(n, "malformed record");
      if (!keys) continue;
      if (!keys->KeyOf(item, len, tag, &key)) {
        Problem(n, "record without a key");
        continue;
      }
      if (!first && key < previous) Problem(n, "items out of key order");
      if (!InBounds(key, low, high)) Problem(n, "item outside its parent's range");
      previous = key;
      first = false;
    }
  }
};

}  // namespace

IntegrityReport CheckIntegrity(EngineDatabase* db) {
  IntegrityReport report;
  DatabaseFile* file = db->File();
  Walk walk{file, &report, std::vector<uint8_t>(file->PageCount(), 0), nullptr, kCatalogLeaf, -1};
  TreeHandle catalogKeys(file, 0);
  walk.keys = &catalogKeys;
  walk.Node(file->CatalogRoot(), 0, nullptr, nullptr);
  ++report.trees;
  std::vector<std::pair<uint32_t, uint32_t>> trees;  // number, root
  {
    TreeHandle catalog(file, 0);
    while (catalog.NextMatching()) trees.emplace_back(Get32(catalog.CurrentPayload()), Get32(catalog.CurrentPayload() + 4));
    if (file->Fault() != DbFault::kNone) {
      report.problems.push_back("the catalog cannot be walked");
      file->ClearFault();
    }
  }
  for (const auto& t : trees) {
    std::vector<uint8_t> keyColumns;
    bool ordered = false;
    if (t.first == db->TablesTree()) keyColumns = {1}, ordered = true;
    else if (t.first == db->FieldsTree()) keyColumns = {0, 2}, ordered = true;
    else if (t.first == db->BlobTree()) ordered = true;
    for (const TableSchema* s : db->Tables())
      if (s->tree == t.first && !s->gone) keyColumns = s->primaryKey, ordered = true;
    TreeHandle keys(file, t.first, keyColumns);
    walk.keys = ordered ? &keys : nullptr;
    walk.leafTag = kTableLeaf;
    walk.leafDepth = -1;
    walk.Node(t.second, 0, nullptr, nullptr);
    ++report.trees;
  }
  for (uint32_t n = 0; n < file->PageCount(); ++n)
    if (!walk.seen[n]) walk.Problem(n, "page belongs to no tree");
  return report;
}

}  // namespace db
}  // namespace vx
