/*
 * Keeps every live CacheHolder in an intrusive doubly linked list: constructors append and
 * destructors unlink. reset_all() walks the list through walk_next, which add() and remove()
 * adjust so that members can join or leave during reset() calls.
 */
#include "gfx/font_cache.h"

struct CacheHolderList {
  CacheHolder* first = nullptr;
  CacheHolder* last = nullptr;
  CacheHolder* walk_next = nullptr;  // the member reset_cache_holders() calls next

  static CacheHolderList& get() {
    // Never destroyed: fonts held by static objects leave during static destruction.
    static CacheHolderList* list = new CacheHolderList;
    return *list;
  }

  void add(CacheHolder* holder) {
    holder->prev_ = last;
    holder->next_ = nullptr;
    (last ? last->next_ : first) = holder;
    last = holder;
    // A member that joins after the walk has passed the last member becomes the next one to be
    // called.
    if (!walk_next && walking) walk_next = holder;
  }

  void remove(CacheHolder* holder) {
    if (walk_next == holder) walk_next = holder->next_;
    (holder->prev_ ? holder->prev_->next_ : first) = holder->next_;
    (holder->next_ ? holder->next_->prev_ : last) = holder->prev_;
  }

  void reset_all() {
    walking = true;
    walk_next = first;
    while (CacheHolder* holder = walk_next) {
      // walk_next is advanced before reset(), so a holder that removes itself is never followed.
      walk_next = holder->next_;
      holder->reset();
    }
    walking = false;
  }

  bool walking = false;
};

CacheHolder::CacheHolder() { CacheHolderList::get().add(this); }

CacheHolder::~CacheHolder() { CacheHolderList::get().remove(this); }

void reset_cache_holders() { CacheHolderList::get().reset_all(); }
