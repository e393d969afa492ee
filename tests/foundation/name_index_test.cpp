#include "foundation/name_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Item {
  std::string name;
};

struct NameOf {
  const char* operator()(const Item* item) const { return item->name.c_str(); }
};

using Index = NameIndex<Item, NameOf>;

TEST(NameIndex, TheFirstItemOfANameStays) {
  Index index;
  Item a{"cube"}, b{"cube"}, c{"sphere"};
  EXPECT_EQ(index.Find("cube"), nullptr);
  EXPECT_TRUE(index.Insert(&a));
  EXPECT_FALSE(index.Insert(&b));
  EXPECT_TRUE(index.Insert(&c));
  EXPECT_EQ(index.Find("cube"), &a);
  EXPECT_EQ(index.Find("sphere"), &c);
  EXPECT_EQ(index.Find("cub"), nullptr);
  EXPECT_EQ(index.Find(""), nullptr);
  EXPECT_EQ(index.Size(), 2u);
  // Only the item entered under the name takes its entry away.
  index.Erase(&b);
  EXPECT_EQ(index.Find("cube"), &a);
  index.Erase(&a);
  EXPECT_EQ(index.Find("cube"), nullptr);
  EXPECT_TRUE(index.Insert(&b));
  EXPECT_EQ(index.Find("cube"), &b);
  index.Clear();
  EXPECT_EQ(index.Size(), 0u);
  EXPECT_EQ(index.Find("sphere"), nullptr);
}

// Random insertions and removals over a few growths of the table, against a
// map: every name stays findable, whatever was moved to close a gap.
TEST(NameIndex, AgreesWithAMapThroughInsertionsAndRemovals) {
  std::vector<std::unique_ptr<Item>> items;
  for (int i = 0; i < 3000; ++i) items.push_back(std::make_unique<Item>(Item{"s" + std::to_string(i % 1500) + "_" + std::to_string(i % 7)}));
  Index index;
  std::map<std::string, Item*> expected;
  std::uint32_t r = 7;
  auto next = [&r] {
    r ^= r << 13;
    r ^= r >> 17;
    r ^= r << 5;
    return r;
  };
  for (int step = 0; step < 40000; ++step) {
    Item* item = items[next() % items.size()].get();
    if (next() % 3 != 0) {
      const bool fresh = expected.emplace(item->name, item).second;
      EXPECT_EQ(index.Insert(item), fresh);
    } else {
      const auto found = expected.find(item->name);
      if (found != expected.end() && found->second == item) expected.erase(found);
      index.Erase(item);
    }
    if (step % 4000 == 0 || step == 39999) {
      ASSERT_EQ(index.Size(), expected.size());
      for (const auto& each : items) {
        const auto found = expected.find(each->name);
        ASSERT_EQ(index.Find(each->name.c_str()), found == expected.end() ? nullptr : found->second) << each->name;
      }
    }
  }
}

// Names entered with their hash worked out elsewhere (by the loading
// threads) are found and refused as those entered plainly, through growth.
TEST(NameIndex, AHashWorkedOutElsewhereFilesTheNameAsInsertDoes) {
  Index index;
  std::vector<std::unique_ptr<Item>> items;
  for (int i = 0; i < 3000; ++i) items.push_back(std::make_unique<Item>(Item{"s" + std::to_string(i)}));
  for (int i = 0; i < 3000; ++i) {
    Item* item = items[static_cast<std::size_t>(i)].get();
    const std::uint64_t hash = NameIndexHash(item->name.c_str());
    if (i + 4 < 3000) index.Prefetch(NameIndexHash(items[static_cast<std::size_t>(i) + 4]->name.c_str()));
    EXPECT_TRUE(i % 2 == 0 ? index.Insert(item, hash) : index.Insert(item));
  }
  for (int i = 0; i < 3000; ++i) {
    Item again{"s" + std::to_string(i)};
    EXPECT_EQ(index.Find(again.name.c_str()), items[static_cast<std::size_t>(i)].get());
    EXPECT_FALSE(i % 2 == 0 ? index.Insert(&again) : index.Insert(&again, NameIndexHash(again.name.c_str())));
  }
  EXPECT_EQ(index.Size(), 3000u);
}

// Room reserved on an empty index, on one holding names, and less than it
// holds already: every name entered before and after is found, a second of a
// name refused, and the table still grows past what was reserved.
TEST(NameIndex, ReservedRoomKeepsEveryNameFindable) {
  struct Case {
    int before;   // names entered before the reserve
    int reserve;  // the count reserved
    int after;    // names entered after it
  };
  for (const Case c : {Case{0, 1000, 1500}, Case{100, 5000, 200}, Case{700, 10, 300}, Case{50, 0, 3000}}) {
    Index index;
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < c.before + c.after; ++i) items.push_back(std::make_unique<Item>(Item{"o" + std::to_string(i)}));
    for (int i = 0; i < c.before; ++i) EXPECT_TRUE(index.Insert(items[static_cast<std::size_t>(i)].get()));
    index.Reserve(static_cast<std::size_t>(c.reserve));
    for (int i = c.before; i < c.before + c.after; ++i) EXPECT_TRUE(index.Insert(items[static_cast<std::size_t>(i)].get()));
    ASSERT_EQ(index.Size(), static_cast<std::size_t>(c.before + c.after)) << c.reserve;
    for (int i = 0; i < c.before + c.after; ++i) {
      Item again{"o" + std::to_string(i)};
      EXPECT_EQ(index.Find(again.name.c_str()), items[static_cast<std::size_t>(i)].get()) << c.reserve;
      EXPECT_FALSE(index.Insert(&again));
    }
    EXPECT_EQ(index.Find("o-1"), nullptr);
  }
}

}  // namespace
