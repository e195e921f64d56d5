// The integrity walk of a database file, tree by tree.
#include "db/check/integrity_check.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "db/storage/btree.h"

namespace vx {
namespace db {
namespace {

// Where a finding was made: page and item (-1: the page, or the header).
struct Place {
  uint32_t page;
  int32_t item;
};

// What a tree's records are, for the checks that read inside them.
enum class TreeKind { kOther, kTable, kTables, kFields, kBlobs };

// One Walk serves the whole file. Tree resets the fields that describe a single tree, while seen,
// the ids and the references gather across all trees, so Whole gives right answers only after the
// last tree was walked.
struct Walk {
  Walk(DatabaseFile* f, IntegrityReport* r) : file(f), report(r), seen(f->PageCount(), 0) {}

  DatabaseFile* file;
  IntegrityReport* report;
  std::vector<uint8_t> seen;  // one byte per page
  TreeHandle* keys = nullptr;  // builds keys with the tree's key columns (nil: no order check)
  uint32_t leafTag = kCatalogLeaf;
  // Stays -1 until the first leaf of the tree is reached; that leaf sets the depth the others must
  // have.
  int leafDepth = -1;
  TreeKind kind = TreeKind::kOther;
  std::vector<uint32_t> levelOrigin;  // per depth: the leftmost page there (pages made from it share its number)

  // Every id the counter handed out that the file holds, with a place of the largest.
  uint32_t maxId = 0;
  Place maxIdAt{0, -1};
  std::map<uint32_t, Place> liveBlobs;                      // blob record row id -> place
  std::vector<std::pair<uint32_t, Place>> blobReferences;   // from table records and blob indexes
  std::set<uint32_t> tableIds;                              // live "sys$tables" rows
  std::vector<std::pair<uint32_t, Place>> fieldTables;      // table ids of live "sys$fields" rows

  // Records a finding and lets the walk go on, so one check can list many problems: page 12, item
  // 3 gives "page 12 item 3: " before the text.
  void Problem(uint32_t page, int32_t item, const std::string& what) {
    char at[48];
    if (item >= 0) std::snprintf(at, sizeof at, "page %u item %d: ", static_cast<unsigned>(page), static_cast<int>(item));
    else std::snprintf(at, sizeof at, "page %u: ", static_cast<unsigned>(page));
    report->problems.push_back(at + what);
  }

  void NoteId(uint32_t id, uint32_t page, int32_t item) {
    if (id > maxId) {
      maxId = id;
      maxIdAt = Place{page, item};
    }
  }

  // Both ends are inclusive, because equal keys may lie on either side of a separator. A null
  // bound leaves that side open, as at the root.
  bool InBounds(const std::vector<uint8_t>& key, const std::vector<uint8_t>* low, const std::vector<uint8_t>* high) {
    if (low && key < *low) return false;
    if (high && *high < key) return false;
    return true;
  }

  // Node descends left to right, so the first page seen at a depth is the leftmost one and must
  // carry its own number as origin. If that is page 7, every later page at the same depth must
  // carry 7 too.
  void Origin(uint32_t n, int depth, uint32_t origin) {
    if (levelOrigin.size() <= size_t(depth)) levelOrigin.resize(size_t(depth) + 1, kChainEnd);
    uint32_t& first = levelOrigin[size_t(depth)];
    if (first == kChainEnd) first = n;  // a tree's leftmost page of a level was made as a root
    if (origin != first) {
      char text[96];
      std::snprintf(text, sizeof text, "origin %u does not match its tree (expected %u)", static_cast<unsigned>(origin),
                    static_cast<unsigned>(first));
      Problem(n, -1, text);
    }
  }

  // Dead records still count for the largest id, since the counter handed their ids out as well.
  // Only live ones add references or become targets of them. The payload must already have passed
  // RecordIsWellFormed.
  void Record(uint32_t n, int32_t index, const uint8_t* payload, int32_t length, bool live) {
    NoteId(Get32(payload), n, index);
    if (!live) return;
    FieldReader r(payload, length);
    Field f;
    switch (kind) {
      case TreeKind::kTable:
        while (r.Next(&f))
          if ((f.type == kTypeLongText || f.type == kTypeLongBinary) && f.size == 4)
            blobReferences.emplace_back(Get32(f.value), Place{n, index});
        break;
      case TreeKind::kTables:
        while (r.Next(&f))
          if (f.column == 0 && f.type == kTypeInteger && f.size == 4) tableIds.insert(Get32(f.value)), NoteId(Get32(f.value), n, index);
        break;
      case TreeKind::kFields:
        while (r.Next(&f))
          if (f.column == 0 && f.type == kTypeInteger && f.size == 4) fieldTables.emplace_back(Get32(f.value), Place{n, index});
        break;
      case TreeKind::kBlobs:
        liveBlobs.emplace(Get32(payload), Place{n, index});
        // A blob whose data begins with 1 is an index: after those four bytes come entries of
        // eight, each starting with a blob id. A size of 20 gives entries at 4 and 12; a trailing
        // partial entry is not read.
        if (r.Next(&f) && f.type == kTypeBlobData && f.size >= 4 && Get32(f.value) == 1)
          for (int32_t at = 4; at + 8 <= f.size; at += 8) blobReferences.emplace_back(Get32(f.value + at), Place{n, index});
        break;
      case TreeKind::kOther:
        break;
    }
  }

  void Node(uint32_t n, int depth, const std::vector<uint8_t>* low, const std::vector<uint8_t>* high) {
    if (n >= file->PageCount()) return Problem(n, -1, "child page beyond the end of the file");
    // Stops a cycle from recursing without end and also catches a page shared by two trees, as
    // seen is not cleared between them.
    if (seen[n]) return Problem(n, -1, "page reached twice");
    // Marked before the page is read, so a page that turns out unreadable is not reported a second
    // time as belonging to no tree.
    seen[n] = 1;
    if (depth > TreeHandle::kMaxDepth) return Problem(n, -1, "tree too deep");
    ++report->pages;
    PageRef page = file->GetPage(n);
    if (!page) {
      // The fault is already turned into a finding; clearing it keeps it from being taken for a
      // failure of a later step.
      file->ClearFault();
      return Problem(n, -1, "unreadable or malformed page");
    }
    uint32_t tag = page.tag();
    uint32_t origin = Get32(page.bytes() + kPageOrigin);
    // Working on a copy lets the page be released before the recursion, so Node holds no page
    // while it visits the children.
    std::vector<uint8_t> bytes(page.items(), page.items() + page.used());
    for (int32_t i = page.used(); i < kItemAreaSize; ++i) {
      if (page.items()[i] != 0) {
        Problem(n, -1, "bytes after the items are not zero");
        break;
      }
    }
    page.Release();
    Origin(n, depth, origin);
    int32_t used = static_cast<int32_t>(bytes.size());
    if (tag == kInteriorNode) {
      std::vector<std::pair<std::vector<uint8_t>, uint32_t>> children;
      int32_t index = 0;
      // The first two bytes of an item are its whole length, header included, and lead to the next
      // item. The loop needs lengths that are not zero and stay within the used bytes.
      for (int32_t off = 0; off < used; off += Get16(bytes.data() + off), ++index) {
        int32_t len = Get16(bytes.data() + off);
        if (bytes[size_t(off) + 2] != kItemLive) Problem(n, index, "dead separator");
        children.emplace_back(std::vector<uint8_t>(bytes.begin() + off + kSeparatorHeaderSize, bytes.begin() + off + len),
                              Get32(bytes.data() + off + kItemHeaderSize + 2));
      }
      if (children.empty()) return Problem(n, -1, "interior node without separators");
      for (size_t i = 0; i < children.size(); ++i) {
        if (i > 0 && children[i].first < children[i - 1].first) Problem(n, int32_t(i), "separators out of order");
        if (i > 0 && keys && !InBounds(children[i].first, low, high))
          Problem(n, int32_t(i), "separator outside its parent's range");
        // A child's range runs from its own separator to the next one; the outer ends come from
        // the parent. With separators A, M and T under the range low to high, the children get low
        // to M, M to T and T to high. The first separator is therefore not used as a bound.
        const std::vector<uint8_t>* lo = i == 0 ? low : &children[i].first;
        const std::vector<uint8_t>* hi = i + 1 < children.size() ? &children[i + 1].first : high;
        Node(children[i].second, depth + 1, lo, hi);
      }
      return;
    }
    if (tag != leafTag) return Problem(n, -1, "leaf of the wrong kind for its tree");
    if (leafDepth < 0) leafDepth = depth;
    else if (leafDepth != depth) Problem(n, -1, "leaves at different depths");
    std::vector<uint8_t> previous, key;
    bool first = true;
    int32_t index = 0;
    for (int32_t off = 0; off < used; off += Get16(bytes.data() + off), ++index) {
      int32_t len = Get16(bytes.data() + off);
      const uint8_t* item = bytes.data() + off;
      bool live = item[2] == kItemLive;
      if (live) ++report->liveItems;
      else ++report->deadItems;
      if (tag == kCatalogLeaf) NoteId(Get32(item + kItemHeaderSize), n, index);
      if (tag == kTableLeaf) {
        if (!RecordIsWellFormed(item + kItemHeaderSize, len - kItemHeaderSize)) Problem(n, index, "malformed record");
        else Record(n, index, item + kItemHeaderSize, len - kItemHeaderSize, live);
      }
      if (!keys) continue;
      // An item without a key leaves previous as it was, so the next item is compared with the
      // last one that had a key. Dead items take part in the order and range checks like live
      // ones.
      if (!keys->KeyOf(item, len, tag, &key)) {
        Problem(n, index, "record without a key");
        continue;
      }
      if (!first && key < previous) Problem(n, index, "items out of key order");
      if (!InBounds(key, low, high)) Problem(n, index, "item outside its parent's range");
      previous = key;
      first = false;
    }
  }

  // The key handle is only borrowed and must live until the walk of this tree ends; null skips the
  // checks on items' keys and on the separators' range.
  void Tree(uint32_t root, TreeHandle* keyHandle, uint32_t tag, TreeKind k) {
    keys = keyHandle;
    leafTag = tag;
    leafDepth = -1;
    kind = k;
    levelOrigin.clear();
    Node(root, 0, nullptr, nullptr);
    ++report->trees;
  }

  // What only the whole file shows: the header, the length, ids and references.
  void Whole() {
    const uint8_t* header = file->CommittedHeader();
    for (int i = kHeaderCatalogRoot + 4; i < kHeaderSize; ++i) {
      if (header[i] != 0) {
        report->problems.push_back("header: reserved bytes are not zero");
        break;
      }
    }
    int64_t length = file->FileLength();
    // Two pages make 64 + 16384 = 16448 bytes; a length of 16500 leaves a remainder of 52 and is
    // reported.
    if ((length - kHeaderSize) % kPageSize != 0) {
      char text[96];
      std::snprintf(text, sizeof text, "file: length %lld is not 64 + a whole number of 8192-byte pages",
                    static_cast<long long>(length));
      report->problems.push_back(text);
    }
    // The counter must be strictly above every id in use: with 41 as the largest, 41 is a finding
    // and 42 is fine. A maxId of 0 means no id was found to compare with.
    if (maxId > 0 && file->IdCounter() <= maxId) {
      char text[128];
      std::snprintf(text, sizeof text, "header: id counter %u is not above id %u in use at page %u item %d",
                    static_cast<unsigned>(file->IdCounter()), static_cast<unsigned>(maxId),
                    static_cast<unsigned>(maxIdAt.page), static_cast<int>(maxIdAt.item));
      report->problems.push_back(text);
    }
    // References are resolved only now because a table's tree may be walked before the blob tree
    // that holds its targets.
    for (const auto& r : blobReferences) {
      if (!liveBlobs.count(r.first))
        Problem(r.second.page, r.second.item, "names blob " + std::to_string(r.first) + ", which does not exist");
    }
    for (const auto& f : fieldTables) {
      if (!tableIds.count(f.first))
        Problem(f.second.page, f.second.item, "a column of table " + std::to_string(f.first) + ", which does not exist");
    }
  }
};

}  // namespace

// Walks the catalog tree first, then each tree the catalog names, then looks for pages none of
// them reached, and last runs the checks on the whole file.
IntegrityReport CheckIntegrity(EngineDatabase* db) {
  IntegrityReport report;
  DatabaseFile* file = db->File();
  Walk walk(file, &report);
  TreeHandle catalogKeys(file, 0);
  walk.Tree(file->CatalogRoot(), &catalogKeys, kCatalogLeaf, TreeKind::kOther);
  std::vector<std::pair<uint32_t, uint32_t>> trees;  // number, root
  {
    TreeHandle catalog(file, 0);
    while (catalog.NextMatching()) trees.emplace_back(Get32(catalog.CurrentPayload()), Get32(catalog.CurrentPayload() + 4));
    // A fault ends the listing early; the trees gathered so far are still walked, and pages of the
    // others then show up as belonging to no tree.
    if (file->Fault() != DbFault::kNone) {
      report.problems.push_back("the catalog cannot be walked");
      file->ClearFault();
    }
  }
  for (const auto& t : trees) {
    std::vector<uint8_t> keyColumns;
    bool ordered = false;
    TreeKind kind = TreeKind::kOther;
    // The key columns must match those the tree was built with, or sound records would be reported
    // as out of order. The blob tree is checked for order with no key columns given.
    if (t.first == db->TablesTree()) keyColumns = {1}, ordered = true, kind = TreeKind::kTables;
    else if (t.first == db->FieldsTree()) keyColumns = {0, 2}, ordered = true, kind = TreeKind::kFields;
    else if (t.first == db->BlobTree()) ordered = true, kind = TreeKind::kBlobs;
    // A table marked gone is passed over, so its tree keeps the settings chosen above.
    for (const TableSchema* s : db->Tables())
      if (s->tree == t.first && !s->gone) keyColumns = s->primaryKey, ordered = true, kind = TreeKind::kTable;
    TreeHandle keys(file, t.first, keyColumns);
    walk.Tree(t.second, ordered ? &keys : nullptr, kTableLeaf, kind);
  }
  for (uint32_t n = 0; n < file->PageCount(); ++n)
    if (!walk.seen[n]) walk.Problem(n, -1, "page belongs to no tree");
  walk.Whole();
  return report;
}

}  // namespace db
}  // namespace vx
