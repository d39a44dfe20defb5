#include "catalogue/catalogue_watch.h"

#include <filesystem>
#include <system_error>

#include "base/paths.h"
#include "base/utf.h"
#include "platform/desktop_entries.h"

namespace {

// Desktop-file ids of entries in sub-folders ("kde4/app.desktop") are found
// this deep; icon themes keep their pictures two levels down ("48x48/apps").
constexpr int kAppDepth = 2;
constexpr int kIconDepth = 3;

}  // namespace

CatalogueWatch::CatalogueWatch(const std::u16string& start_menu) : watch_(platform::make_folder_watch()) {
  if (!watch_) return;
  for (const std::string& folder : platform::application_folders()) {
    watch_tree(folder, kAppDepth);
    const std::string share = folder.substr(0, folder.rfind('/'));
    watch_->add(share + "/pixmaps");
    watch_tree(share + "/icons/hicolor", kIconDepth);
  }
  watch_tree(to_utf8(expand_path(start_menu)), kAppDepth);
}

void CatalogueWatch::watch_tree(const std::string& folder, int depth) {
  if (!watch_->add(folder) || depth <= 0) return;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->is_directory(error) && !it->is_symlink(error)) watch_tree(it->path().string(), depth - 1);
}

bool CatalogueWatch::due(Clock::time_point now) {
  if (!watch_) return false;
  if (watch_->changed()) {
    pending_ = true;
    last_change_ = now;
  }
  if (!pending_ || now - last_change_ < kQuiet) return false;
  pending_ = false;
  return true;
}
