/*
 * Implements ItemList as an intrusive doubly linked list steered by a cursor. Each operation keeps
 * head_, tail_ and count_ consistent and leaves cursor_ on a defined item. Each operation that
 * changes membership or order also sets indexStale_, so the next at() rebuilds the position array
 * first. Emptiness is judged by count_, not by head_ or cursor_.
 */
#include "model/ItemList.h"

namespace vorn {

namespace {

// A removed item keeps no neighbours, so removeCurrent's membership test rejects it later unless
// it is the head of a list.
void clearLinks(Item* item) {
    item->next = nullptr;
    item->prev = nullptr;
}

}  // namespace

void ItemList::init() {
    count_ = 0;
    head_ = nullptr;
    tail_ = nullptr;
    cursor_ = nullptr;
    indexArray_.reset();
    indexStale_ = 1;
}

Item* ItemList::first() {
    if (count_ <= 0) {
        return nullptr;
    }
    cursor_ = head_;
    return cursor_;
}

Item* ItemList::current() const { return count_ <= 0 ? nullptr : cursor_; }

Item* ItemList::setCurrent(Item* item) {
    cursor_ = item != nullptr ? item : head_;
    return cursor_;
}

Item* ItemList::next() {
    // The cursor stays on the tail when this returns null, so a loop ending through next() leaves
    // the cursor on the tail.
    if (count_ <= 0 || cursor_ == nullptr || cursor_->next == nullptr) {
        return nullptr;
    }
    cursor_ = cursor_->next;
    return cursor_;
}

Item* ItemList::last() {
    if (count_ <= 0) {
        return nullptr;  // the cursor of an empty list may be stale: do not walk it
    }
    cursor_ = tail_;
    return cursor_;
}

Item* ItemList::findByNumber(std::int32_t n) {
    // The cursor walks with the search; after a miss it rests on the tail.
    for (Item* item = first(); item != nullptr; item = next()) {
        if (item->number == n) {
            return item;
        }
    }
    return nullptr;
}

Item* ItemList::at(std::int32_t position) {
    // Rebuilding moves the cursor to the tail, so at() may move the cursor. With three items,
    // at(1) gives the head and at(0) or at(4) gives null.
    if (indexStale_ != 0) {
        rebuildIndex();
    }
    if (position < 1 || position > count_) {
        return nullptr;
    }
    return indexArray_[position - 1];
}

void ItemList::insertAfterCurrent(Item* item) {
    // With no items the cursor is not consulted; otherwise it must be a member of this list.
    if (count_ <= 0) {
        head_ = tail_ = item;
        // The item's links may be left over from another list.
        clearLinks(item);
    } else {
        item->prev = cursor_;
        item->next = cursor_->next;
        if (cursor_->next != nullptr) {
            cursor_->next->prev = item;
        } else {
            tail_ = item;
        }
        cursor_->next = item;
    }
    ++count_;
    cursor_ = item;
    indexStale_ = 1;
}

void ItemList::append(Item* item) {
    if (count_ > 0) {
        last();
    }
    insertAfterCurrent(item);
}

void ItemList::pushFront(Item* item) {
    item->prev = nullptr;
    item->next = count_ > 0 ? head_ : nullptr;
    if (item->next != nullptr) {
        item->next->prev = item;
    } else {
        tail_ = item;
    }
    head_ = item;
    cursor_ = item;
    ++count_;
    indexStale_ = 1;
}

Item* ItemList::popFront() {
    if (count_ <= 0) {
        return nullptr;
    }
    Item* item = head_;
    head_ = item->next;
    if (head_ != nullptr) {
        head_->prev = nullptr;
    } else {
        tail_ = nullptr;
    }
    clearLinks(item);
    --count_;
    cursor_ = head_;
    indexStale_ = 1;
    return item;
}

void ItemList::appendList(ItemList& other) {
    // Appending a list to itself would link its tail to its own head and double count_.
    if (&other == this) {
        return;
    }
    if (other.count_ > 0) {
        if (count_ > 0) {
            Item* tail = last();
            tail->next = other.head_;
            other.head_->prev = tail;
        } else {
            head_ = other.head_;
        }
        tail_ = other.tail_;
        count_ += other.count_;
        // Resetting other keeps the two lists from sharing items.
        other.init();
    }
    cursor_ = head_;
    indexStale_ = 1;
}

void ItemList::appendLinked(Item* first, Item* lastItem, std::int32_t n) {
    // count_ trusts n; the chain from first to lastItem is not counted.
    if (n <= 0) return;
    first->prev = nullptr;
    lastItem->next = nullptr;
    if (count_ > 0) {
        Item* tail = last();
        tail->next = first;
        first->prev = tail;
    } else {
        head_ = first;
    }
    tail_ = lastItem;
    count_ += n;
    cursor_ = lastItem;
    indexStale_ = 1;
}

Item* ItemList::removeCurrent() {
    Item* item = current();
    if (item == nullptr) {
        return nullptr;
    }
    // Only the head has no predecessor; any other item without a consistent
    // predecessor link belongs to no list, or to another one.
    const bool member = item == head_ || (item->prev != nullptr && item->prev->next == item);
    if (!member) {
        // A non-member is left alone, and the cursor is returned unchanged.
        return cursor_;
    }
    Item* following = item->next;
    Item* preceding = item->prev;
    detach(item);
    // For [a,b,c], removing c leaves the cursor on b; removing b leaves it on c.
    cursor_ = following != nullptr ? following : preceding;
    return cursor_;
}

Item* ItemList::unlink(Item* item) {
    if (count_ <= 0) {
        return nullptr;
    }
    // A null item removes nothing.
    if (item == nullptr) {
        return cursor_;
    }
    Item* preceding = item->prev;
    detach(item);
    if (cursor_ == item) {
        // The cursor steps back to the predecessor, so a loop that calls next() afterwards lands
        // on the item after the removed one.
        cursor_ = preceding != nullptr ? preceding : head_;
    }
    return current();
}

// The caller guarantees membership: a null prev is taken to mean the item is the head.
void ItemList::detach(Item* item) {
    Item* preceding = item->prev;
    Item* following = item->next;
    if (preceding != nullptr) {
        preceding->next = following;
    } else {
        head_ = following;
    }
    if (following != nullptr) {
        following->prev = preceding;
    } else {
        tail_ = preceding;
    }
    clearLinks(item);
    --count_;
    indexStale_ = 1;
}

void ItemList::removeAll() {
    // O(1): the former items keep their stale links; every insertion rewrites them.
    init();
}

std::int32_t ItemList::rebuildIndex() {
    indexArray_.reset();
    if (count_ <= 0) {
        // An empty list stays stale, so every at() on it rebuilds again.
        indexStale_ = 1;
        return 0;
    }
    // The array is uninitialised; the walk below fills one slot per linked item.
    indexArray_ = std::make_unique_for_overwrite<Item*[]>(static_cast<std::size_t>(count_));
    std::int32_t i = 0;
    Item* tail = head_;
    for (Item* item = head_; item != nullptr; item = item->next) {
        item->index = i;
        indexArray_[i] = item;
        ++i;
        tail = item;
    }
    // The cursor rests on the last item walked.
    cursor_ = tail;
    indexStale_ = 0;
    return count_;
}

}  // namespace vorn
