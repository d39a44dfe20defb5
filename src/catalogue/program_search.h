// Type to find: the items of the catalogue's lists found by what a person
// types, with case and accents not counting. A program is found by its
// name, its generic name ("Web Browser"), its keywords and its desktop id;
// a setting by its name. Best matches first: the name beginning with the
// text, then a word of the name, then a word of the other texts, then the
// text anywhere in the name, then anywhere else; alike matches keep the
// lists' order (favourites, programs, settings).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_item.h"

class Catalogue;

class ProgramSearch {
 public:
  // Takes copies of the items of the three display lists (hidden programs
  // are not in them) with the texts they are found by.
  void index(const Catalogue& catalogue);
  // Indexes items with texts of their own (tests, benchmarks).
  void add(const CatalogueItem& item, const ShortcutInfo* program);

  // The indices of the items the text finds, best first; none for a text
  // that has no letters or digits.
  std::vector<size_t> find(std::u16string_view text) const;
  const CatalogueItem& item(size_t index) const { return entries_[index].item; }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    CatalogueItem item;
    std::u16string name;    // in search form
    std::u16string others;  // the other texts in search form, blank-separated
  };
  std::vector<Entry> entries_;
};
