// The program list as the start prepares it, on a thread of its own while
// the splash dims: its folders are watched before the scan reads them, so
// that nothing installed meanwhile goes unseen.
#pragma once
#include <memory>

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_watch.h"

struct PreparedCatalogue {
  std::unique_ptr<CatalogueWatch> watch;
  std::unique_ptr<Catalogue> catalogue;  // without its lists yet
};

// Any thread; the lists are filled on the user-interface thread.
inline PreparedCatalogue prepare_catalogue(CatalogueFiles files) {
  PreparedCatalogue prepared;
  prepared.watch = std::make_unique<CatalogueWatch>(files.start_menu);
  prepared.catalogue = Catalogue::without_lists(std::move(files));
  return prepared;
}
