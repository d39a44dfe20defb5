// Catalogue::read_applets: the settings applets of the control-panel plug-ins
// in the system folder, and the built-in look-ups of the top bar.
#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/file.h"
#include "catalogue/icon_picture.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/stopwatch.h"
#include "catalogue/catalogue.h"
#include "base/text_bytes.h"
#include "platform/applet_library.h"
#include "platform/text_case.h"
#include "base/utf.h"

namespace {

namespace fs = std::filesystem;

// More applets than this in one library means a broken library.
constexpr int32_t kMaxAppletsPerLibrary = 1024;

// "*.cpl" directly in the folder, no sub-folders, in name order.
std::vector<std::u16string> applet_libraries(const std::u16string& folder) {
  std::vector<std::u16string> libraries;
  std::error_code error;
  // Expands path macros in the folder first. Any iteration error ends the listing and keeps what
  // was found, and a folder that cannot be opened gives an empty list.
  for (fs::directory_iterator it(to_utf8(expand_path(folder)), error), end; !error && it != end;
       it.increment(error))
    if (strcasecmp(it->path().extension().c_str(), ".cpl") == 0 && it->is_regular_file(error))
      libraries.push_back(from_utf8(it->path().string()));
  // Sorting by full path makes the order of read_applets_of calls repeatable, and with it which
  // applet keeps a shared name.
  std::sort(libraries.begin(), libraries.end());
  return libraries;
}

std::u16string file_name(const std::u16string& path) {
  // Both separators count, so "a\b.cpl" and "a/b.cpl" both give "b.cpl".
  const size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// Every id the top bar's look-ups accept.
constexpr std::u16string_view kBuiltinIds[] = {u"cplmain.cpl,16", u"cplmain.cpl,20", u"cplmain.cpl,3",
                                               u"powerg.cpl,0",   u"powerapplet.cpl,0", u"htccpl.cpl,7"};

bool is_builtin_applet(const std::u16string& id) {
  return std::find(std::begin(kBuiltinIds), std::end(kBuiltinIds), id) != std::end(kBuiltinIds);
}

std::u16string decimal(int32_t number) {
  const std::string text = std::to_string(number);
  // The digits are ASCII, so widening each char gives the same text in UTF-16.
  return {text.begin(), text.end()};
}

}  // namespace

// Rebuilds applets_ from scratch, then saves the settings cache and favourites through save(),
// then writes applets.txt; the log lines time each stage.
void Catalogue::read_applets() {
  applets_.clear();
  Stopwatch watch;
  const std::vector<std::u16string> libraries = applet_libraries(files_.applets_folder);
  log() << "read_applets 1 " << watch.lap() << "\n";
  for (const std::u16string& library : libraries) read_applets_of(library);
  log() << "read_applets 2 " << watch.lap() << "\n";
  save();
  log() << "read_applets 3 " << watch.lap() << "\n";
  write_applets_txt();
}

void Catalogue::read_applets_of(const std::u16string& library_path) {
  LogStream& out = log();
  out << "library_path: " << library_path << "\n";
  // Lower-cased so that ids of the form "name.cpl,index" match however the file name is cased.
  const std::u16string cpl = platform::lower_case(file_name(library_path));
  out << "cpl: " << cpl << "\n";
  using OpenError = platform::AppletLibrary::OpenError;
  OpenError error = OpenError::none;
  std::string detail;
  const std::unique_ptr<platform::AppletLibrary> library =
      platform::AppletLibrary::open(to_utf8(expand_path(library_path)), error, detail);
  if (!library) {
    if (error == OpenError::no_entry) out << "applet_fun is null\n";
    else if (error == OpenError::wrong_version) out << "wrong plug-in interface version: " << library_path << "\n";
    else out << "cannot load " << library_path << ": " << from_utf8(detail) << "\n";
    return;
  }
  if (!library->init()) {
    out << "Initialization of library " << library_path << "failed\n";
    return;
  }
  // A negative count runs no inquiry, and a larger count is cut to kMaxAppletsPerLibrary.
  const int32_t count = std::min(library->count(), kMaxAppletsPerLibrary);
  out << "library_path: " << library_path << " Cpl: " << cpl << "\n";
  for (int32_t i = 0; i < count; ++i) {
    const platform::AppletInquiry answer = library->inquire(i, files_.icon_size);
    out << "Name {" << answer.name << "} " << "Info {" << answer.info << "} " << " i=" << i
        << " Icon=" << (answer.icon ? 1 : 0) << "\n";
    // An applet without an icon is left out of the catalogue.
    if (!answer.icon) continue;
    const std::u16string id = cpl + u"," + decimal(i);
    // Reuses an icon cached under the same id, so the pixels are converted only when the cache has
    // none.
    Icon icon = icons_cache_.find(id);
    if (icon.empty()) icon = icons_cache_.add(icon_pixels(&*answer.icon, files_.icon_size), id);
    // A desktop panel named like a built-in applet must not hide it: the
    // top bar finds the built-in ones by id.
    if (const auto same = applets_.find(answer.name);
        same != applets_.end() && is_builtin_applet(same->second.id) && !is_builtin_applet(id)) {
      out << "kept the built-in " << same->second.id << " over " << id << "\n";
      continue;
    }
    // Otherwise a later applet with the same name replaces the earlier one; because libraries are
    // read in sorted order, the last one wins unless the earlier entry is built-in and the new one
    // is not.
    applets_[answer.name] = AppletInfo{id, std::move(icon)};
  }
  // exit() is reached only after init() has succeeded; the early returns above never call it.
  library->exit();
}

void Catalogue::write_applets_txt() {
  std::u16string text;
  // One line per applet: the name, a tab, then the id.
  for (const auto& [name, applet] : applets_) text += name + u"\t" + applet.id + u"\n";
  // write_file_if_changed leaves an unchanged file untouched; a failed write is only logged.
  if (!write_file_if_changed(files_.applets_txt, utf16le_file_bytes(text))) log() << "applets.txt not written\n";
}

bool Catalogue::find_applet(std::initializer_list<std::u16string_view> ids, std::u16string& out_id) const {
  // The outer loop runs over the applets, so the first match in applets_ iteration order wins, not
  // the first id in the list.
  for (const auto& [name, applet] : applets_)
    for (std::u16string_view id : ids)
      if (applet.id == id) {
        out_id = applet.id;
        return true;
      }
  return false;
}

bool Catalogue::find_clock_applet(std::u16string& out_id) const { return find_applet({u"cplmain.cpl,16"}, out_id); }
bool Catalogue::find_phone_applet(std::u16string& out_id) const { return find_applet({u"cplmain.cpl,20"}, out_id); }
bool Catalogue::find_power_applet(std::u16string& out_id) const {
  // Any of these ids is accepted; which one is returned follows applets_'s order, as in
  // find_applet.
  return find_applet({u"cplmain.cpl,3", u"powerg.cpl,0", u"powerapplet.cpl,0", u"htccpl.cpl,7"}, out_id);
}
