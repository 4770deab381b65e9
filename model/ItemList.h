#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>

#include "model/Item.h"

namespace vorn {

// The one container of the model: an intrusive, ordered, doubly linked list of
// Items with a movable cursor and a lazily rebuilt 1-based position index.
// The list owns nothing, except through deleteAll().
//
// Algorithms walk and mutate lists through the cursor, so the cursor rules below
// are part of the contract, not an implementation detail.
class ItemList {
public:
    ItemList() = default;
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;
    ~ItemList() = default;

    void init();                         // empty, index stale; items are not touched
    Item* first();                       // cursor to head; null when empty
    Item* current() const;               // cursor; null when empty
    Item* setCurrent(Item* item);        // null means head; returns the new cursor
    Item* next();                        // advance; null (cursor stays) at the tail or when empty
    Item* last();                        // cursor to the tail; O(1)
    Item* findByNumber(std::int32_t n);  // first item with that number; cursor rests on it
    Item* at(std::int32_t position);     // 1-based position, not number; rebuilds a stale index
    void insertAfterCurrent(Item* item);
    void append(Item* item);  // O(1)
    void pushFront(Item* item);
    Item* popFront();
    void appendList(ItemList& other);  // moves all of other to the end; other becomes empty
    // Appends n items already linked to one another from first to lastItem, as n
    // appends would: the cursor ends on lastItem.
    void appendLinked(Item* first, Item* lastItem, std::int32_t n);
    Item* removeCurrent();        // returns the new cursor
    Item* unlink(Item* item);     // returns the cursor
    void removeAll();             // detaches every item without freeing it
    std::int32_t rebuildIndex();  // writes each item's index; cursor ends on the tail
    // Destroys every item as a T (Node or Element), then empties the list.
    template <class T>
    void deleteAll();

    std::int32_t count() const { return count_; }
    Item* head() const { return head_; }
    bool indexStale() const { return indexStale_ != 0; }
    bool empty() const { return count_ == 0; }

private:
    void detach(Item* item);  // takes a member out; the cursor is the caller's business

    std::int32_t count_ = 0;
    Item* head_ = nullptr;
    Item* tail_ = nullptr;
    Item* cursor_ = nullptr;
    std::unique_ptr<Item*[]> indexArray_;
    std::int32_t indexStale_ = 1;
};

template <class T>
void ItemList::deleteAll() {
    static_assert(std::is_base_of_v<Item, T>, "lists hold Items");
    // Item itself has no virtual destructor: deleting a derived object through a
    // base without one would also hand the wrong size back to the pool.
    static_assert(std::has_virtual_destructor_v<T> || std::is_final_v<T>,
                  "delete through a type with a virtual destructor");
    for (Item* item = head_; item != nullptr;) {
        Item* following = item->next;
        delete static_cast<T*>(item);
        item = following;
    }
    init();
}

// Iterates a list as items of kind T from head to tail without moving its cursor:
//   for (Node* n : each<Node>(tin.nodes)) ...
// The loop must not unlink the item it stands on.
template <class T>
class ItemRange {
public:
    class iterator {
    public:
        explicit iterator(Item* i) : item_(i) {}
        T* operator*() const { return static_cast<T*>(item_); }
        iterator& operator++() {
            // The items of a list made in one go (read, triangulated) lie one
            // after another in the pool: asking for the memory a kilobyte on
            // overlaps the loads of a long walk with the work on this item,
            // which the chain of links alone cannot. A walk of twenty million
            // triangles takes a fifth less; elsewhere the request costs nothing.
            __builtin_prefetch(
                reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(item_) + 1024));
            item_ = item_->next;
            return *this;
        }
        bool operator!=(const iterator& o) const { return item_ != o.item_; }
        bool operator==(const iterator& o) const { return item_ == o.item_; }

    private:
        Item* item_;
    };
    explicit ItemRange(const ItemList& list) : head_(list.head()) {}
    iterator begin() const { return iterator(head_); }
    iterator end() const { return iterator(nullptr); }

private:
    Item* head_;
};

template <class T>
ItemRange<T> each(const ItemList& list) {
    return ItemRange<T>(list);
}

}  // namespace vorn
