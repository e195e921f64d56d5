// Variant, Collection and ObjectCursor: the conversion rules, keyed and
// positional access, reference ownership and the lazily filled cursor.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "guarded_call.h"
#include "base/strings/string.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "values/variant/value_objects.h"

using namespace vx;
using namespace valstest;

namespace {

constexpr const char* kMismatch = "typeMismatchException";
constexpr const char* kNil = "NilObjectException";
constexpr const char* kOOB = "OutOfBoundsException";

// Copies by length and leaves the reference with the caller, who still has to release the string.
std::string Text(RuntimeString* s) { return std::string(str::text(s), size_t(str::length(s))); }

// SetUp installs the value classes before each test body runs, since the tests create Variants and
// look up classes by name. A fixture derived from this one has to call it from its own SetUp.
class VariantTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallValueClasses(); }
  GuardedCalls calls;
};

// The Variant takes its own reference to the string, so releasing ours leaves the Variant as the
// sole owner. The caller releases the Variant.
RuntimeObject* StringVariant(const char* text) {
  RuntimeString* s = str::makeC(text);
  RuntimeObject* v = stringToVariant(s);
  str::release(s);
  return v;
}

TEST_F(VariantTest, TypeCodesAndInspection) {
  // The last entry wraps a nil object and still reports type 13: the code tells the kind of
  // Variant, not whether its content is nil.
  RuntimeObject* vs[] = {getNilVariant(), intToVariant(3), doubleToVariant(1.5), StringVariant("x"),
                         booleanToVariant(1), objectToVariant(nullptr)};
  const int32_t types[] = {1, 2, 5, 8, 11, 13};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(VarType(vs[k]), types[k]);
    EXPECT_EQ(IsNumeric(vs[k]), types[k] == 2 || types[k] == 5);
    EXPECT_EQ(IsNull(vs[k]), types[k] == 1);
    EXPECT_STREQ(str::text(vs[k]->cls->name), "Variant");
    ReleaseObject(vs[k]);
  }
  // A nil reference is not the Variant from getNilVariant: it reports 0 instead of 1, and IsNull
  // is false for it. The inspection functions accept it, while the conversions raise an exception.
  EXPECT_EQ(VarType(nullptr), 0);
  EXPECT_FALSE(IsNull(nullptr));
  EXPECT_FALSE(IsNumeric(nullptr));
}

TEST_F(VariantTest, IntegerConversions) {
  struct Case {
    RuntimeObject* v;
    int32_t want;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Conversion cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. The range is judged after the
  // cut: -2147483648.9 becomes -2147483648, which still fits, whereas 3e9 does not fit and merely
  // ends in the same value.
  Case cases[] = {
      {intToVariant(-7), -7},
      {doubleToVariant(2.9), 2},
      {doubleToVariant(-2.9), -2},
      {doubleToVariant(2147483647.9), INT32_MAX},
      {doubleToVariant(-2147483648.9), INT32_MIN},
      // Outside the range, NaN included: the processor's own result.
      {doubleToVariant(3e9), INT32_MIN},
      {doubleToVariant(-1e300), INT32_MIN},
      {doubleToVariant(nan), INT32_MIN},
      {booleanToVariant(1), 1},
      {booleanToVariant(0), 0},
  };
  for (Case& c : cases) {
    EXPECT_EQ(variantToInt(c.v), c.want);
    ReleaseObject(c.v);
  }
  // A power of two is exact in a double, so the comparison needs no tolerance.
  RuntimeObject* d = intToVariant(1 << 30);
  EXPECT_EQ(variantToDouble(d), double(1 << 30));
  ReleaseObject(d);
  RuntimeObject* b = booleanToVariant(1);
  EXPECT_EQ(variantToDouble(b), 1.0);
  ReleaseObject(b);
}

TEST_F(VariantTest, BooleanConversionRules) {
  struct Case {
    RuntimeObject* v;
    bool want;
  };
  // Numbers are true unless they equal zero, which makes -0.0 false and NaN true. Strings are true
  // only as "true" in any case or as "1"; the whole text must match, so "true " with its trailing
  // blank and "11" are false, as is a nil string.
  Case cases[] = {
      {intToVariant(0), false},
      {intToVariant(-5), true},
      {doubleToVariant(0.0), false},
      {doubleToVariant(-0.0), false},
      {doubleToVariant(0.25), true},
      {doubleToVariant(std::numeric_limits<double>::quiet_NaN()), true},
      {StringVariant("TRUE"), true},
      {StringVariant("true"), true},
      {StringVariant("tRuE"), true},
      {StringVariant("1"), true},
      {StringVariant("yes"), false},
      {StringVariant("0"), false},
      {StringVariant("true "), false},
      {StringVariant("11"), false},
      {stringToVariant(nullptr), false},
      {booleanToVariant(0x100), false},  // only the low byte of a Boolean counts
      {booleanToVariant(2), true},
  };
  // The row index is printed on failure, because the table entries carry no names of their own.
  for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
    EXPECT_EQ(variantToBoolean(cases[k].v), cases[k].want) << k;
    ReleaseObject(cases[k].v);
  }
}

TEST_F(VariantTest, StringConversions) {
  RuntimeObject* t = booleanToVariant(1);
  RuntimeObject* f = booleanToVariant(0);
  RuntimeObject* i = intToVariant(-12);
  RuntimeObject* s = StringVariant("same");
  RuntimeString* r;
  EXPECT_EQ(Text(r = variantToString(t)), "True");
  str::release(r);
  EXPECT_EQ(Text(r = variantToString(f)), "False");
  str::release(r);
  EXPECT_EQ(Text(r = variantToString(i)), "-12");
  str::release(r);
  // The stored pointer is read straight from the Variant, so that the check below proves identity
  // and not just equal text. The two references are the Variant's and the result's.
  RuntimeString* held = reinterpret_cast<VariantObject*>(s)->value.string;
  r = variantToString(s);
  EXPECT_EQ(r, held);  // the string itself, one more reference
  EXPECT_EQ(held->refCount, 2u);
  str::release(r);
  for (RuntimeObject* v : {t, f, i, s}) ReleaseObject(v);
}

TEST_F(VariantTest, NumberTextConversionsAreTheLanguagesOwn) {
  // Reading skips the leading blanks and stops at the first character that is not part of the
  // number, giving 12.75. The integer conversion then drops the fraction and gives 12.
  RuntimeObject* s = StringVariant("  12.75abc");
  EXPECT_EQ(variantToDouble(s), 12.75);
  EXPECT_EQ(variantToInt(s), 12);
  ReleaseObject(s);
  RuntimeObject* h = StringVariant("&hFF");
  EXPECT_EQ(variantToInt(h), 255);
  ReleaseObject(h);
  RuntimeObject* d = doubleToVariant(2.5);
  RuntimeString* text = variantToString(d);
  EXPECT_EQ(Text(text), "2.5");
  str::release(text);
  ReleaseObject(d);
}

TEST_F(VariantTest, UnsuitableKindsRaiseTypeMismatch) {
  // The null Variant plays two parts: a value that cannot be converted, and the object held by
  // obj. That is why it has two references before variantToObject adds a third.
  RuntimeObject* null = getNilVariant();
  RuntimeObject* obj = objectToVariant(null);  // a Variant holding an object
  RuntimeObject* num = intToVariant(1);
  // Both kinds must fail in all four value conversions. Holding an object that is itself a Variant
  // does not help: the conversion does not look inside it.
  for (RuntimeObject* v : {null, obj}) {
    EXPECT_TRUE(Call(variantToInt, v).Raised(kMismatch));
    EXPECT_TRUE(CallFp(variantToDouble, v).Raised(kMismatch));
    EXPECT_TRUE(Call(variantToBoolean, v).Raised(kMismatch));
    EXPECT_TRUE(Call(variantToString, v).Raised(kMismatch));
  }
  EXPECT_TRUE(Call(variantToObject, null).Raised(kMismatch));
  EXPECT_TRUE(Call(variantToObject, num).Raised(kMismatch));
  RuntimeObject* got = variantToObject(obj);
  EXPECT_EQ(got, null);
  EXPECT_EQ(null->refCount, 3u);  // ours, the variant's, the result's
  ReleaseObject(got);
  for (RuntimeObject* v : {obj, null, num}) ReleaseObject(v);
}

TEST_F(VariantTest, ANilVariantWhereAValueIsNeededRaisesNilObject) {
  // With no Variant at all the exception is NilObjectException, whereas a Variant that exists but
  // holds null raises a type mismatch in the test above.
  RuntimeObject* none = nullptr;
  EXPECT_TRUE(Call(variantToInt, none).Raised(kNil));
  EXPECT_TRUE(CallFp(variantToDouble, none).Raised(kNil));
  EXPECT_TRUE(Call(variantToBoolean, none).Raised(kNil));
  EXPECT_TRUE(Call(variantToString, none).Raised(kNil));
  EXPECT_TRUE(Call(variantToObject, none).Raised(kNil));
}

TEST_F(VariantTest, TheVariantOwnsItsStringOrObject) {
  // Wrapping adds a reference and destroying the Variant gives it back, so the count goes 1, 2, 1.
  // The creator's own reference is untouched and must be released separately. The object half
  // below follows the same pattern.
  RuntimeString* s = str::makeC("owned");
  RuntimeObject* v = stringToVariant(s);
  EXPECT_EQ(s->refCount, 2u);
  ReleaseObject(v);
  EXPECT_EQ(s->refCount, 1u);
  str::release(s);

  RuntimeObject* inner = intToVariant(1);
  RuntimeObject* outer = objectToVariant(inner);
  EXPECT_EQ(inner->refCount, 2u);
  ReleaseObject(outer);
  EXPECT_EQ(inner->refCount, 1u);
  ReleaseObject(inner);
}

// ---- Collection ----

RuntimeObject* NewCollection() { return CreateInstance(FindClassC("Collection")); }

// The collection takes its own references to key and value. The local key can therefore go at
// once, and the caller still owns its reference to the value.
void Add(RuntimeObject* c, RuntimeObject* value, const char* key) {
  RuntimeString* k = str::makeC(key);
  collectionAdd(c, value, k);
  str::release(k);
}

// A found value comes back with a reference that the caller must release. Nil means either that no
// key matched or that the stored value is nil.
RuntimeObject* Item(RuntimeObject* c, const char* key) {
  RuntimeString* k = str::makeC(key);
  RuntimeObject* v = collectionItem(c, k);
  str::release(k);
  return v;
}

TEST_F(VariantTest, CollectionKeysMatchWhateverTheirCaseAndLength) {
  // Keys of every length around the four-byte steps of the hash, in ASCII
  // and with Mac OS Roman letters, found under another case and not under a
  // key that differs in its last byte.
  struct Case {
    const char* added;
    const char* asked;
    const char* other;
  } cases[] = {
      {"q", "Q", "r"},
      {"key", "KEY", "kez"},
      {"name", "NaMe", "namf"},
      {"names", "NAMES", "namet"},
      {"a longer key 9", "A LONGER KEY 9", "a longer key 8"},
      {"\x8A\x9A\x8C", "\x80\x85\x81", "\x80\x85\x82"},
      {"caf\x8E\x8Ali", "CAF\x83\x80LI", "CAF\x83\x80LJ"},
      {"@[`{", "@[`{", "@[@{"},  // the neighbours of the letters are not folded
      {"x`{y", "X`{Y", "X`[Y"},
  };
  RuntimeObject* c = NewCollection();
  std::vector<RuntimeObject*> values;
  for (const Case& k : cases) {
    values.push_back(intToVariant(int32_t(values.size())));
    Add(c, values.back(), k.added);
  }
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    RuntimeObject* got = Item(c, cases[i].asked);
    EXPECT_EQ(got, values[i]) << cases[i].added;
    ReleaseObject(got);
    EXPECT_EQ(Item(c, cases[i].other), nullptr) << cases[i].other;
  }
  ReleaseObject(c);
  for (RuntimeObject* v : values) ReleaseObject(v);
}

TEST_F(VariantTest, CollectionFirstKeyMatchAndPositionsFromOne) {
  RuntimeObject* c = NewCollection();
  EXPECT_EQ(collectionCount(c), 0);
  EXPECT_TRUE(Call(collectionIdxItem, c, 1).Raised(kOOB));  // no entries at all
  EXPECT_TRUE(Call(collectionIdxRemove, c, 1).Raised(kOOB));
  // The test keeps its own reference to each value throughout, so a refCount of 1 later proves
  // that the collection has let go.
  RuntimeObject* values[] = {intToVariant(1), intToVariant(2), intToVariant(3)};
  // Keys match without regard to case, so "a" and "A" are duplicates. Both entries are kept, and
  // the second is hidden from key lookup until the first is removed.
  Add(c, values[0], "a");
  Add(c, values[1], "B");
  Add(c, values[2], "A");
  EXPECT_EQ(collectionCount(c), 3);

  RuntimeObject* got = Item(c, "b");
  EXPECT_EQ(got, values[1]);
  ReleaseObject(got);
  got = Item(c, "A");
  EXPECT_EQ(got, values[0]);  // the first match
  ReleaseObject(got);
  EXPECT_EQ(Item(c, "c"), nullptr);
  EXPECT_EQ(Item(c, ""), nullptr);

  got = collectionIdxItem(c, 1);
  EXPECT_EQ(got, values[0]);
  ReleaseObject(got);
  // Valid positions run from 1 to the count, here 3, so 0, 4 and -1 all raise an exception.
  EXPECT_TRUE(Call(collectionIdxItem, c, 0).Raised(kOOB));
  EXPECT_TRUE(Call(collectionIdxItem, c, 4).Raised(kOOB));
  EXPECT_TRUE(Call(collectionIdxRemove, c, 4).Raised(kOOB));
  EXPECT_TRUE(Call(collectionIdxRemove, c, -1).Raised(kOOB));

  RuntimeString* a = str::makeC("a");
  collectionKeyRemove(c, a);  // the first entry only
  str::release(a);
  EXPECT_EQ(collectionCount(c), 2);
  // With the first match gone, the same key now finds the entry added as "A".
  got = Item(c, "a");
  EXPECT_EQ(got, values[2]);
  ReleaseObject(got);
  RuntimeString* missing = str::makeC("zzz");
  collectionKeyRemove(c, missing);  // not an error
  str::release(missing);
  EXPECT_EQ(collectionCount(c), 2);
  EXPECT_EQ(values[0]->refCount, 1u);

  // The removal of "a" moved "B" up to position 1. Removing position 1 again therefore drops
  // values[1] and leaves values[2] in its place.
  collectionIdxRemove(c, 1);
  got = collectionIdxItem(c, 1);
  EXPECT_EQ(got, values[2]);
  ReleaseObject(got);
  EXPECT_EQ(values[1]->refCount, 1u);
  ReleaseObject(c);  // releases what is left
  for (RuntimeObject* v : values) {
    EXPECT_EQ(v->refCount, 1u);
    ReleaseObject(v);
  }
}

TEST_F(VariantTest, CollectionKeepsNilValuesAndKeysWithTheirReferences) {
  RuntimeObject* c = NewCollection();
  RuntimeString* key = str::makeC("key");
  collectionAdd(c, nullptr, key);
  EXPECT_EQ(key->refCount, 2u);
  // A nil value under a nil key is still an entry and counts as one. Reading it returns nil, so
  // collectionCount is what proves that it was stored.
  collectionAdd(c, nullptr, nullptr);
  EXPECT_EQ(collectionCount(c), 2);
  EXPECT_EQ(collectionIdxItem(c, 1), nullptr);
  EXPECT_EQ(collectionItem(c, nullptr), nullptr);
  ReleaseObject(c);
  // Releasing the collection gives back its key references as well as its values.
  EXPECT_EQ(key->refCount, 1u);
  str::release(key);
  EXPECT_TRUE(Call(collectionCount, (RuntimeObject*)nullptr).Raised(kNil));
}

// Random adds and removes by key and by position against a list of pairs:
// keys differ only in case or repeat, and the key index rehashes many times.
// Random adds and removals against a list: many keys (the index grows), and
// few keys in a small, crowded index whose runs of slots wrap around its end.
void FollowAListOfPairs(uint32_t distinctKeys) {
  std::mt19937 rng(4242);
  RuntimeObject* c = NewCollection();
  std::vector<std::pair<std::string, RuntimeObject*>> model;
  auto key = [&](uint32_t r) {
    std::string k = "key" + std::to_string(r % distinctKeys);
    if (r & 1024) k[0] = 'K';
    if (r & 2048) k[2] = 'Y';
    return k;
  };
  auto sameKey = [](const std::string& a, const std::string& b) {
    return str::compareFoldedC(a.c_str(), b.c_str()) == 0;
  };
  for (int step = 0; step < 6000; ++step) {
    uint32_t r = rng();
    std::string k = key(r >> 4);
    switch (r % 5) {
      case 0:
      case 1: {
        RuntimeObject* v = intToVariant(step);
        Add(c, v, k.c_str());
        model.emplace_back(k, v);
        ReleaseObject(v);
        break;
      }
      case 2: {
        RuntimeString* ks = str::makeC(k.c_str());
        collectionKeyRemove(c, ks);
        str::release(ks);
        for (auto it = model.begin(); it != model.end(); ++it) {
          if (sameKey(it->first, k)) {
            model.erase(it);
            break;
          }
        }
        break;
      }
      case 3:
        if (!model.empty()) {
          int32_t i = int32_t(rng() % model.size());
          collectionIdxRemove(c, i + 1);
          model.erase(model.begin() + i);
        }
        break;
      default: {
        RuntimeObject* want = nullptr;
        for (auto& e : model) {
          if (sameKey(e.first, k)) {
            want = e.second;
            break;
          }
        }
        RuntimeObject* got = Item(c, k.c_str());
        ASSERT_EQ(got, want) << step;
        if (got) ReleaseObject(got);
      }
    }
    ASSERT_EQ(collectionCount(c), int32_t(model.size()));
  }
  for (size_t i = 0; i < model.size(); ++i) {
    RuntimeObject* got = collectionIdxItem(c, int32_t(i) + 1);
    ASSERT_EQ(got, model[i].second);
    ReleaseObject(got);
  }
  ReleaseObject(c);
}

TEST_F(VariantTest, CollectionFollowsAListOfPairs) {
  FollowAListOfPairs(300);
  FollowAListOfPairs(12);
}

// ---- ObjectCursor ----

int gHandlerCalls = 0;
// How many objects the handler still gives before it answers nil. SetUp does not reset it, so each
// test that uses the handler sets it first.
int gYield = 0;
// Remembers the objects in the order given, for comparing pointers. It holds no references, so an
// entry must not be read once the cursor and the test have released the object.
std::vector<RuntimeObject*> gYielded;

// The call that answers nil is counted too, so fetching three objects to the end makes four calls.
// Objects are numbered from 1 in the order they are given.
extern "C" RuntimeObject* YieldSome(RuntimeObject*) {
  ++gHandlerCalls;
  if (gYield == 0) return nullptr;
  --gYield;
  RuntimeObject* o = intToVariant(int32_t(gYielded.size()) + 1);
  gYielded.push_back(o);
  return o;  // one reference for the caller
}

class CursorTest : public VariantTest {
 protected:
  void SetUp() override {
    // The value classes have to be installed first, because Subclass looks up ObjectCursor by
    // name.
    VariantTest::SetUp();
    gHandlerCalls = 0;
    gYielded.clear();
  }
  // Builds a class derived from ObjectCursor and, on request, hooks YieldSome in as its NextObject
  // handler. Without the hook the cursor has no source to ask.
  ClassRecord* Subclass(bool withHandler) {
    ClassRecord* cls = NewClassRecord(withHandler ? "CursorWithHandler" : "CursorWithout");
    cls->superclass = FindClassC("ObjectCursor");
    cls->instanceSize = 32;
    if (withHandler) {
      RuntimeString* name = str::makeC("NextObject");
      PrependHook(cls, name, reinterpret_cast<CodeAddress>(&YieldSome), 0);
      str::release(name);
    }
    return cls;
  }
};

TEST_F(CursorTest, WithoutAHandlerTheCursorIsEmpty) {
  RuntimeObject* c = CreateInstance(Subclass(false));
  EXPECT_EQ(ObjectCursorCount(c), 0);
  EXPECT_EQ(ObjectCursorGetItem(c, 1), nullptr);
  EXPECT_EQ(ObjectCursorNextObject(c), nullptr);
  ReleaseObject(c);
}

TEST_F(CursorTest, FetchedObjectsAreKeptAndReadByPosition) {
  // Taken before the cursor exists, so the comparison at the end covers the cursor and everything
  // it fetched.
  int32_t live = LiveObjectCount();
  RuntimeObject* c = CreateInstance(Subclass(true));
  gYield = 3;
  EXPECT_EQ(ObjectCursorCount(c), 3);
  EXPECT_EQ(gHandlerCalls, 4);  // three objects and the nil that ends them
  // Counting has already fetched everything, so this read comes from the kept objects and the
  // handler is not called again.
  RuntimeObject* second = ObjectCursorGetItem(c, 2);
  EXPECT_EQ(second, gYielded[1]);
  EXPECT_EQ(gHandlerCalls, 4);
  EXPECT_EQ(second->refCount, 2u);  // the cursor's and ours
  ReleaseObject(second);
  EXPECT_EQ(ObjectCursorGetItem(c, 0), nullptr);
  EXPECT_EQ(ObjectCursorGetItem(c, 4), nullptr);
  ReleaseObject(c);
  EXPECT_EQ(LiveObjectCount(), live);  // the cursor released every fetched object
}

TEST_F(CursorTest, GetItemFetchesOnlyAsFarAsItNeeds) {
  RuntimeObject* c = CreateInstance(Subclass(true));
  gYield = 5;
  RuntimeObject* second = ObjectCursorGetItem(c, 2);
  // Two of the five available objects were fetched, just enough to reach position 2.
  EXPECT_EQ(gHandlerCalls, 2);
  EXPECT_EQ(second, gYielded[1]);
  ReleaseObject(second);
  // Continues after the objects already fetched, so it gives the third. The cursor keeps that one
  // too, hence the two references.
  RuntimeObject* next = ObjectCursorNextObject(c);
  EXPECT_EQ(next, gYielded[2]);
  EXPECT_EQ(next->refCount, 2u);
  ReleaseObject(next);
  ReleaseObject(c);
}

TEST_F(CursorTest, TheDoneFlagStaysSet) {
  RuntimeObject* c = CreateInstance(Subclass(true));
  gYield = 1;
  RuntimeObject* first = ObjectCursorNextObject(c);
  ASSERT_NE(first, nullptr);
  ReleaseObject(first);
  // This call gets nil from the handler, and that sets the done flag.
  EXPECT_EQ(ObjectCursorNextObject(c), nullptr);
  EXPECT_EQ(reinterpret_cast<ObjectCursorObject*>(c)->done, 1);
  gYield = 10;  // the source would give more now: the cursor no longer asks
  // This local hides the fixture's member of the same name for the rest of the test.
  int calls = gHandlerCalls;
  EXPECT_EQ(ObjectCursorNextObject(c), nullptr);
  // Position 2 lies past the one kept object. Without the done flag this read would ask the
  // handler for more.
  EXPECT_EQ(ObjectCursorGetItem(c, 2), nullptr);
  EXPECT_EQ(ObjectCursorCount(c), 1);
  EXPECT_EQ(gHandlerCalls, calls);
  ReleaseObject(c);
}

}  // namespace
