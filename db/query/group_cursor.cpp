// Groups of consecutive rows and their aggregates.
#include "db/query/group_cursor.h"

#include <cstring>

#include "db/tables/record_format.h"

namespace vx {
namespace query {
namespace {

// Computes aggregates over groups of rows in two ways, with function i applied to source column i
// in both. GroupCursor works as a stream: it expects equal group values to be adjacent and reads
// one row past each group to find its end. HashGroupCursor accepts rows in any order, but its
// Prepare must run before NextRow, since it reads the whole source, builds the groups in memory
// and sorts them. In both, sums and extremes are accumulated as doubles.
bool AsDouble(const ValueView& v, double* x) {
  switch (v.type) {
    case db::kTypeSmallInt: { int16_t i; std::memcpy(&i, v.bytes, 2); *x = i; return true; }
    case db::kTypeInteger: { int32_t i; std::memcpy(&i, v.bytes, 4); *x = i; return true; }
    case db::kTypeFloat: { float f; std::memcpy(&f, v.bytes, 4); *x = f; return true; }
    case db::kTypeDouble: std::memcpy(x, v.bytes, 8); return true;
    default: return false;
  }
}

}  // namespace

GroupCursor::GroupCursor(std::unique_ptr<RowCursor> source, std::vector<int32_t> functions, int32_t groupColumn)
    : source_(std::move(source)), groupColumn_(groupColumn), visible_(source_->ColumnCount()) {
  for (int32_t f : functions) {
    Column c;
    c.function = f;
    columns_.push_back(std::move(c));
  }
}

bool GroupCursor::NextRow() {
  // Only the first call fetches a row here. Later calls begin with the source already on the row
  // that ended the previous group.
  if (!started_) {
    started_ = true;
    onSource_ = source_->NextRow();
  }
  // An empty source gives no group at all, even when groupColumn_ is -1.
  if (!onSource_) {
    if (source_->Error()) error_ = source_->Error();
    return false;
  }
  for (size_t i = 0; i < columns_.size(); ++i) {
    Column& c = columns_[i];
    c.count = 0;
    c.value = 0;
    c.first = true;
    if (c.function == sql::kPlain) {
      ValueView v = source_->Value(int32_t(i));
      c.type = v.type;
      // A plain column shows the group's first row. The bytes are copied because the source has
      // moved on by the time Value is called.
      c.plain.assign(v.bytes, v.bytes + v.length);
    }
  }
  std::vector<uint8_t> key;
  uint8_t keyType = 0;
  if (groupColumn_ >= 0) {
    ValueView v = source_->Value(groupColumn_);
    keyType = v.type;
    key.assign(v.bytes, v.bytes + v.length);
  }
  for (;;) {
    for (size_t i = 0; i < columns_.size(); ++i) {
      Column& c = columns_[i];
      if (c.function == sql::kPlain) continue;
      // The row is counted before its value is looked at, so a value that is not numeric still
      // counts but leaves the total and extremes alone.
      ++c.count;
      if (c.function == sql::kCount) continue;
      double x;
      if (!AsDouble(source_->Value(int32_t(i)), &x)) continue;
      switch (c.function) {
        case sql::kSum: c.value += x; break;
        // The first flag keeps the initial 0 out of the result: for 5 and 7 the minimum would
        // otherwise stay 0.
        case sql::kMin: c.value = c.first || x < c.value ? x : c.value; break;
        case sql::kMax: c.value = c.first || x > c.value ? x : c.value; break;
        case sql::kAvg: c.value = (c.value * (c.count - 1) + x) / c.count; break;  // every row counts, NULL too
        default: break;
      }
      c.first = false;
    }
    onSource_ = source_->NextRow();
    if (!onSource_) break;
    if (groupColumn_ >= 0) {
      ValueView v = source_->Value(groupColumn_);
      // A new group begins when type, length or bytes differ. For the values 3, 3, 5 the loop
      // stops on 5 with onSource_ still true, and the next call starts its group from that row.
      if (v.type != keyType || size_t(v.length) != key.size() ||
          (v.length && std::memcmp(v.bytes, key.data(), key.size()) != 0))
        break;
    }
  }
  // A failure in the middle of a group discards the partial aggregates; the caller sees an error
  // and no short total.
  if (!onSource_ && source_->Error()) {
    error_ = source_->Error();
    return false;
  }
  return true;
}

ValueView GroupCursor::Value(int32_t index) {
  ValueView v;
  if (index < 0 || size_t(index) >= columns_.size()) return v;
  Column& c = columns_[size_t(index)];
  if (c.function == sql::kPlain) {
    v.type = c.type;
    v.bytes = c.plain.data();
    v.length = static_cast<int32_t>(c.plain.size());
  } else if (c.function == sql::kCount) {
    int32_t n = c.count;
    std::memcpy(c.out, &n, 4);
    v.type = db::kTypeInteger;
    v.bytes = c.out;
    v.length = 4;
  } else {
    // SUM, MIN, MAX and AVG come out as doubles even over integer columns. Each column has its own
    // out buffer, so views of different columns can be held together until the cursor moves on.
    std::memcpy(c.out, &c.value, 8);
    v.type = db::kTypeDouble;
    v.bytes = c.out;
    v.length = 8;
  }
  return v;
}

}  // namespace query
}  // namespace vx

#include <algorithm>
#include <unordered_map>

#include "db/query/value_rules.h"

namespace vx {
namespace query {

HashGroupCursor::HashGroupCursor(std::unique_ptr<RowCursor> source, std::vector<int32_t> functions,
                                 int32_t groupColumn)
    : source_(std::move(source)), functions_(std::move(functions)), groupColumn_(groupColumn) {
  visible_ = source_->ColumnCount();
  for (int32_t i = 0; i < visible_; ++i) names_.push_back(source_->ColumnName(i));
}

bool HashGroupCursor::Prepare() {
  std::unordered_map<std::string, size_t> index;
  const size_t n = functions_.size();
  std::string key;
  while (source_->NextRow()) {
    ValueView g = source_->Value(groupColumn_);
    // The type byte leads the key, so values of different types never share a group even if their
    // bytes agree.
    key.assign(1, char(g.type));
    key.append(reinterpret_cast<const char*>(g.bytes), size_t(g.length));
    auto found = index.find(key);
    size_t at;
    if (found == index.end()) {
      // The map stores positions and not pointers, because groups_ may move its elements as it
      // grows.
      at = groups_.size();
      index.emplace(key, at);
      Group group;
      group.type = g.type;
      group.key.assign(g.bytes, g.bytes + g.length);
      group.count.assign(n, 0);
      group.value.assign(n, 0.0);
      group.first.assign(n, 1);
      groups_.push_back(std::move(group));
    } else {
      at = found->second;
    }
    Group& group = groups_[at];
    for (size_t i = 0; i < n; ++i) {
      const int32_t f = functions_[i];
      if (f == sql::kPlain) continue;
      ++group.count[i];
      if (f == sql::kCount) continue;
      ValueView v = source_->Value(int32_t(i));
      double x;
      if (v.type == db::kTypeInteger) {
        int32_t k;
        std::memcpy(&k, v.bytes, 4);
        x = k;
      } else if (v.type == db::kTypeSmallInt) {
        int16_t k;
        std::memcpy(&k, v.bytes, 2);
        x = k;
      } else {
        // NULL and other non-integer values add nothing, and first stays set until a real number
        // arrives.
        continue;
      }
      double& value = group.value[i];
      if (f == sql::kSum) value += x;
      else if (f == sql::kMin) value = group.first[i] || x < value ? x : value;
      else if (f == sql::kMax) value = group.first[i] || x > value ? x : value;
      group.first[i] = 0;
    }
  }
  if (source_->Error()) {
    error_ = source_->Error();
    return false;
  }
  // Groups were collected in order of first appearance; sorting gives them ascending by key. The
  // positions in index are stale from here on.
  std::sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
    ValueView x{a.type, a.key.data(), int32_t(a.key.size())}, y{b.type, b.key.data(), int32_t(b.key.size())};
    return SortCompare(x, y) < 0;
  });
  return true;
}

bool HashGroupCursor::NextRow() {
  // next_ is one past the current group: 0 means before the first, and Value reads groups_[next_ -
  // 1].
  if (next_ >= groups_.size()) return false;
  ++next_;
  return true;
}

ValueView HashGroupCursor::Value(int32_t index) {
  ValueView v;
  if (next_ == 0 || index < 0 || size_t(index) >= functions_.size()) return v;
  const Group& g = groups_[next_ - 1];
  const int32_t f = functions_[size_t(index)];
  if (f == sql::kPlain) {
    v.type = g.type;
    v.bytes = g.key.data();
    v.length = static_cast<int32_t>(g.key.size());
  } else if (f == sql::kCount) {
    // All numeric results share out_, so a view of a count or total must be used before Value is
    // called again, unlike in GroupCursor.
    std::memcpy(out_, &g.count[size_t(index)], 4);
    v.type = db::kTypeInteger;
    v.bytes = out_;
    v.length = 4;
  } else {
    std::memcpy(out_, &g.value[size_t(index)], 8);
    v.type = db::kTypeDouble;
    v.bytes = out_;
    v.length = 8;
  }
  return v;
}

}  // namespace query
}  // namespace vx
