// The process-wide list of cache holders: objects whose caches depend on the
// screen's orientation (font width caches, laid-out texts). The application
// calls reset_cache_holders() when the orientation code changes.
#pragma once

class CacheHolder {
 public:
  CacheHolder();  // joins the end of the list
  virtual ~CacheHolder();
  CacheHolder(const CacheHolder&) = delete;
  CacheHolder& operator=(const CacheHolder&) = delete;

  virtual void reset() = 0;

 private:
  friend struct CacheHolderList;
  CacheHolder* prev_ = nullptr;
  CacheHolder* next_ = nullptr;
};

// Calls reset() on every member in the order they joined. Members may join or
// leave while this runs: one that left before its turn is not called, one
// that joined is called in its turn.
void reset_cache_holders();
