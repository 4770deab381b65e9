/*
 * Tests for the intrusive doubly linked ItemList. Each item carries its own next, prev, number and
 * index fields, and the list adds a head, a cursor and a positional index that is rebuilt on
 * demand. Most calls also move the cursor, so the tests check where it lands after each append,
 * insert, removal or lookup, and that any change in membership marks the index stale. The numbers
 * helper walks the list checking each back link and the count, so every order check is also a link
 * check.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/ItemList.h"
#include "model/Node.h"

namespace {

using vorn::Item;
using vorn::ItemList;

// Numbers from head to tail; checks the back links and the count on the way.
std::vector<int> numbers(const ItemList& list) {
    std::vector<int> out;
    const Item* prev = nullptr;
    // At most 101 items are read, so a cycle in the links ends the walk instead of looping.
    for (const Item* i = list.head(); i != nullptr && out.size() <= 100; i = i->next) {
        EXPECT_EQ(i->prev, prev) << "back link of item " << i->number;
        out.push_back(i->number);
        prev = i;
    }
    EXPECT_EQ(static_cast<int>(out.size()), list.count());
    return out;
}

class ItemListTest : public ::testing::Test {
protected:
    // Numbers 1..6 in slots 0..5, so item(n) is the item numbered n.
    ItemListTest() {
        for (int i = 0; i < 6; ++i) {
            items[i].number = i + 1;
        }
    }
    // Appends items 1..n.
    void fill(int n) {
        for (int i = 0; i < n; ++i) {
            list.append(&items[i]);
        }
    }
    Item* item(int number) { return &items[number - 1]; }

    // The items live in the fixture and the list only links them; nothing here is freed through
    // the list.
    std::array<Item, 6> items;
    ItemList list;
};

using V = std::vector<int>;

TEST_F(ItemListTest, EmptyListGivesNullEverywhere) {
    EXPECT_EQ(list.first(), nullptr);
    EXPECT_EQ(list.current(), nullptr);
    EXPECT_EQ(list.next(), nullptr);
    EXPECT_EQ(list.last(), nullptr);
    EXPECT_EQ(list.popFront(), nullptr);
    EXPECT_EQ(list.at(1), nullptr);
    EXPECT_EQ(list.findByNumber(1), nullptr);
    EXPECT_EQ(list.removeCurrent(), nullptr);
    EXPECT_EQ(list.unlink(item(1)), nullptr);
    // Rebuilding an empty list counts 0 items and still leaves the index reported stale.
    EXPECT_EQ(list.rebuildIndex(), 0);
    EXPECT_TRUE(list.indexStale());
    EXPECT_EQ(list.count(), 0);
}

TEST_F(ItemListTest, NextStopsOnTailSoAppendContinuesThere) {
    fill(3);
    // After appends the cursor rests on the last item appended.
    EXPECT_EQ(list.current(), item(3));
    EXPECT_EQ(list.first(), item(1));
    EXPECT_EQ(list.next(), item(2));
    EXPECT_EQ(list.next(), item(3));
    // next() past the tail returns null but leaves the cursor on the tail, so the following append
    // still lands after it and moves the cursor there.
    EXPECT_EQ(list.next(), nullptr);
    EXPECT_EQ(list.current(), item(3));
    list.append(item(4));
    EXPECT_EQ(numbers(list), (V{1, 2, 3, 4}));
    EXPECT_EQ(list.current(), item(4));

    // append from a cursor away from the tail still goes to the end
    list.first();
    list.append(item(5));
    EXPECT_EQ(numbers(list), (V{1, 2, 3, 4, 5}));
    EXPECT_EQ(list.last(), item(5));
}

TEST_F(ItemListTest, InsertAfterCurrentAndSetCurrent) {
    fill(3);
    // setCurrent(nullptr) puts the cursor on the head and returns it; insertAfterCurrent links the
    // new item after the cursor and moves the cursor onto it.
    EXPECT_EQ(list.setCurrent(nullptr), item(1));
    list.insertAfterCurrent(item(4));
    EXPECT_EQ(numbers(list), (V{1, 4, 2, 3}));
    EXPECT_EQ(list.current(), item(4));
    EXPECT_EQ(list.setCurrent(item(3)), item(3));
    list.insertAfterCurrent(item(5));
    EXPECT_EQ(numbers(list), (V{1, 4, 2, 3, 5}));
}

TEST_F(ItemListTest, PositionalLookupRebuildsOnceAndReusesIndex) {
    fill(3);
    EXPECT_TRUE(list.indexStale());
    list.first();
    // at() counts from 1; on a stale index the first call rebuilds it, storing each item's 0-based
    // position in index, hence 1 for item 2.
    EXPECT_EQ(list.at(1), item(1));
    EXPECT_FALSE(list.indexStale());
    EXPECT_EQ(list.current(), item(3)) << "a rebuild leaves the cursor on the tail";
    EXPECT_EQ(item(2)->index, 1);

    // No rebuild now, so the cursor does not move.
    list.first();
    EXPECT_EQ(list.at(3), item(3));
    // Positions 0 and count + 1 are out of range and give null.
    EXPECT_EQ(list.at(0), nullptr);
    EXPECT_EQ(list.at(4), nullptr);
    EXPECT_EQ(list.current(), item(1));

    // Any change of membership makes the index stale again.
    list.pushFront(item(4));
    EXPECT_TRUE(list.indexStale());
    // After pushFront the order is 4, 1, 2, 3, so the rebuild gives item 3 index 3.
    EXPECT_EQ(list.at(1), item(4));
    EXPECT_EQ(item(3)->index, 3);
}

TEST_F(ItemListTest, PushFrontAndPopFront) {
    list.pushFront(item(2));
    list.pushFront(item(1));
    EXPECT_EQ(numbers(list), (V{1, 2}));
    // pushFront moves the cursor onto the new head.
    EXPECT_EQ(list.current(), item(1));
    list.rebuildIndex();
    EXPECT_EQ(list.popFront(), item(1));
    // The popped item's next link is cleared and the cursor moves to the new head.
    EXPECT_EQ(item(1)->next, nullptr);
    EXPECT_EQ(list.current(), item(2));
    EXPECT_TRUE(list.indexStale());
    EXPECT_EQ(numbers(list), (V{2}));
    EXPECT_EQ(list.popFront(), item(2));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.current(), nullptr);
}

TEST_F(ItemListTest, AppendListMovesEverythingAndEmptiesTheOther) {
    ItemList other;
    other.append(item(4));
    other.append(item(5));

    list.appendList(other);  // onto an empty list
    EXPECT_EQ(list.head(), item(4));
    EXPECT_EQ(numbers(list), (V{4, 5}));
    // The moved items follow the receiving list's tail in their own order; the other list ends
    // with no head, no cursor and a count of 0.
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(other.head(), nullptr);
    EXPECT_EQ(other.first(), nullptr);

    other.append(item(1));
    other.append(item(2));
    list.last();
    list.appendList(other);  // onto a non-empty list
    EXPECT_EQ(numbers(list), (V{4, 5, 1, 2}));
    EXPECT_EQ(list.current(), item(4)) << "cursor goes to the head";
    EXPECT_TRUE(list.indexStale());
    EXPECT_TRUE(other.empty());

    list.appendList(other);  // an empty other changes nothing
    EXPECT_EQ(numbers(list), (V{4, 5, 1, 2}));
}

TEST_F(ItemListTest, RemoveCurrentCursorRules) {
    fill(4);
    list.setCurrent(item(2));
    EXPECT_EQ(list.removeCurrent(), item(3)) << "middle: cursor to the following item";
    EXPECT_EQ(numbers(list), (V{1, 3, 4}));
    // The removed item's next link is cleared as well.
    EXPECT_EQ(item(2)->next, nullptr);

    list.last();
    EXPECT_EQ(list.removeCurrent(), item(3)) << "tail: cursor to the new tail";
    EXPECT_EQ(list.current(), item(3));
    list.append(item(5));
    EXPECT_EQ(numbers(list), (V{1, 3, 5}));

    list.first();
    EXPECT_EQ(list.removeCurrent(), item(3)) << "head: the following item becomes head";
    EXPECT_EQ(list.head(), item(3));

    // A cursor on an item of no list changes nothing.
    list.setCurrent(item(6));
    list.removeCurrent();
    EXPECT_EQ(numbers(list), (V{3, 5}));

    ItemList single;
    single.append(item(6));
    // Removing the only item leaves nothing for the cursor, so null is returned and head and
    // cursor are cleared.
    EXPECT_EQ(single.removeCurrent(), nullptr);
    EXPECT_TRUE(single.empty());
    EXPECT_EQ(single.head(), nullptr);
    EXPECT_EQ(single.current(), nullptr);
}

TEST_F(ItemListTest, UnlinkMovesCursorBackOrToNewHead) {
    fill(4);
    list.setCurrent(item(3));
    // unlink returns the cursor as it stands after the removal.
    EXPECT_EQ(list.unlink(item(3)), item(2)) << "cursor item: cursor to the preceding item";
    EXPECT_EQ(numbers(list), (V{1, 2, 4}));

    EXPECT_EQ(list.unlink(item(4)), item(2)) << "another item: cursor stays";
    EXPECT_EQ(numbers(list), (V{1, 2}));

    list.first();
    EXPECT_EQ(list.unlink(item(1)), item(2)) << "head under the cursor: cursor to the new head";
    EXPECT_EQ(list.head(), item(2));
    EXPECT_EQ(item(1)->next, nullptr);

    EXPECT_EQ(list.unlink(item(2)), nullptr);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.indexStale());
}

TEST_F(ItemListTest, FindByNumberTakesNearestHeadAndMovesCursor) {
    fill(4);
    // Item 5 is renumbered 2 before it is appended, giving two items with number 2.
    items[4].number = 2;  // a second item numbered 2 at the tail
    list.append(item(5));
    // The search starts at the head, so the earlier item is found and the cursor stays on it for
    // next().
    EXPECT_EQ(list.findByNumber(2), item(2));
    EXPECT_EQ(list.current(), item(2));
    EXPECT_EQ(list.next(), item(3));

    EXPECT_EQ(list.findByNumber(99), nullptr);
    EXPECT_EQ(list.current(), item(5)) << "a miss leaves the cursor on the tail";
}

TEST_F(ItemListTest, RemoveAllDetachesWithoutTouchingItems) {
    fill(3);
    list.rebuildIndex();
    // removeAll empties the list without clearing the items' links, so item 1 still points at item
    // 2.
    list.removeAll();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_TRUE(list.indexStale());
    EXPECT_EQ(item(1)->next, item(2));
    EXPECT_EQ(item(1)->number, 1);

    // The former items can join a list again.
    list.append(item(3));
    // append rewrites both links of each item, so the leftover links do no harm; numbers() checks
    // the back links.
    list.append(item(1));
    EXPECT_EQ(numbers(list), (V{3, 1}));
}

// A node that adds 1 to a caller's counter when destroyed, so the test can count what deleteAll
// destroys.
class CountedNode : public vorn::Node {
public:
    explicit CountedNode(int& destroyed) : Node(0, 0, 0, 0), destroyed_(destroyed) {}
    ~CountedNode() override { ++destroyed_; }

private:
    int& destroyed_;
};

TEST(ItemListDeleteAll, DestroysEveryItemAndEmpties) {
    int destroyed = 0;
    ItemList list;
    for (int i = 0; i < 3; ++i) {
        // Heap items, since deleteAll destroys them through Node pointers and the virtual
        // destructor reaches ~CountedNode.
        auto* n = new CountedNode(destroyed);
        n->setComment("owned text");  // must be freed too; the sanitizer build checks it
        list.append(n);
    }
    // The index is built first, so the check on at(1) below shows deleteAll drops it too.
    list.rebuildIndex();
    list.deleteAll<vorn::Node>();
    EXPECT_EQ(destroyed, 3);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.at(1), nullptr);
}

}  // namespace
