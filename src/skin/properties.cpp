/*
 * Loads a skin file into memory, turns its lists into ready pictures, fonts and texts, and answers
 * attribute lookups for elements. A PropertiesImpl gets bytes from a path or from its caller,
 * opens them as a SkinFile, loads every listed picture from the skin's folder, creates one Font
 * per font description and copies every text. file_ is set last, so loaded() becomes true only
 * after all of that has finished. Properties builds into a temporary PropertiesImpl and swaps the
 * content in only on success, so a failed load keeps the old skin. Listeners join in their
 * constructor and leave in their destructor, and they are detached when the Properties dies first.
 */
#include "skin/properties.h"

#include <algorithm>
#include <span>

#include "gfx/bmp_565.h"
#include "gfx/font_desc.h"
#include "base/file.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/stopwatch.h"
#include "skin/skin_file_font.h"

namespace {

constexpr int32_t high_density_dpi = 192;

// The record sizes of the skin format, written at every load so that a log
// from a device shows which format its build reads.
void log_record_sizes() {
  static constexpr struct {
    const char* label;
    int32_t size;
  } sizes[] = {
      {"sizeof(Node*4)=", 8},        {"sizeof(IntegerNode*4)=", 32}, {"sizeof(PointNode*4)=", 32},
      {"sizeof(Node)=", 2},          {"sizeof(IntegerNode)=", 8},    {"IntegerNode::Size=", 8},
      {"sizeof(PointNode)=", 8},     {"PointNode::Size=", 8},        {"sizeof(ColorNode)=", 8},
      {"ColorNode::Size=", 8},       {"sizeof(StringNode)=", 4},     {"StringNode::Size=", 4},
      {"sizeof(PictureNode)=", 20},  {"PictureNode::Size=", 20},
  };
  // Each entry is logged as its label directly followed by its number, one entry per line.
  for (const auto& entry : sizes) log() << entry.label << entry.size << "\n";
}

// Everything up to and including the last separator; a trailing separator
// of the path itself does not count.
std::u16string folder_of(std::u16string path) {
  // Dropping one trailing separator makes u"skins/a/" yield u"skins/" instead of itself: after the
  // pop the last '/' is at 5, and substr(0, 6) keeps it. A path with no separator yields an empty
  // folder, so build uses picture names exactly as given.
  if (!path.empty() && (path.back() == u'/' || path.back() == u'\\')) path.pop_back();
  const size_t last = path.find_last_of(u"/\\");
  return last == std::u16string::npos ? std::u16string() : path.substr(0, last + 1);
}

// Picture names come from the skin file: they must stay inside the skin's
// folder (no absolute path, no "..", no leading path macro).
bool picture_name_safe(std::u16string_view name) {
  // An empty name, a leading separator or a leading '%' is refused before any segment is examined.
  if (name.empty() || name.front() == u'/' || name.front() == u'\\' || name.front() == u'%') return false;
  size_t start = 0;
  // The <= keeps the last segment, the one after the final separator (possibly empty), in the
  // loop. Example: "a/.." splits into "a" and "..", and the second segment fails. A segment such
  // as "a..b" is not equal to ".." and passes.
  while (start <= name.size()) {
    size_t end = name.find_first_of(u"/\\", start);
    if (end == std::u16string_view::npos) end = name.size();
    if (name.substr(start, end - start) == u"..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

PropertiesImpl::PropertiesImpl(const std::u16string& path, const DisplayInfo& display) {
  log_record_sizes();
  // Pictures are later looked up next to the expanded path. A file that cannot be read leaves the
  // object unloaded.
  const std::u16string expanded = expand_path(path);
  if (read_file(expanded)) build(folder_of(expanded), display);
}

PropertiesImpl::PropertiesImpl(std::vector<uint8_t> bytes, const std::u16string& folder, const DisplayInfo& display)
    : bytes_(std::move(bytes)) {
  log_record_sizes();
  std::u16string prefix = folder;
  // Appends a separator so that folder + name in build forms a path. An empty folder stays empty,
  // so names are used as given.
  if (!prefix.empty() && prefix.back() != u'/' && prefix.back() != u'\\') prefix += u'/';
  build(prefix, display);
}

// Fills the lists in file order and moves file_ in only at the very end, so every early return
// leaves loaded() false.
void PropertiesImpl::build(const std::u16string& folder, const DisplayInfo& display) {
  std::optional<SkinFile> file = SkinFile::open(bytes_);
  if (!file) return;
  // Set before the pictures load; while file_ stays empty, every getter returns its fallback, so
  // the value has no effect.
  high_density_ = display.dpi >= high_density_dpi;

  Stopwatch watch;
  pictures_.reserve(file->picture_count());
  for (uint32_t i = 0; i < file->picture_count(); ++i) {
    const std::u16string name = file->picture_name(i);
    Picture picture;
    if (picture_name_safe(name)) {
      picture = load_565(folder + name);
    } else {
      log() << "PropertiesImpl::PropertiesImpl picture name leaves the skin folder {" << name << "}\n";
    }
    // A picture whose rep reports the zero point as its size counts as not loaded. Then the whole
    // load is abandoned: pictures_ is cleared and file_ stays unset.
    if (picture.rep()->size() == Point()) {
      log() << "PropertiesImpl::PropertiesImpl picture failed to load {" << name << "}\n";
      pictures_.clear();
      return;
    }
    log() << "PropertiesImpl::PropertiesImpl picture load time=" << watch.lap() << " {" << name << "}\n";
    pictures_.push_back(std::move(picture));
  }

  fonts_.reserve(file->font_count());
  for (uint32_t i = 0; i < file->font_count(); ++i) {
    // Only the font part of the parsed description is used; its size is cast to uint32_t.
    const FontDescription parsed = parse_font_description(file->font_description(i)).font;
    FontDesc desc;
    desc.size = static_cast<uint32_t>(parsed.size);
    // Fonts get scale 2 on a high-density screen, and the dpi is passed to Font::create as well.
    desc.scale = high_density_ ? 2 : 1;
    desc.bold = parsed.bold;
    desc.italic = parsed.italic;
    desc.underline = parsed.underline;
    desc.face = parsed.face;
    fonts_.push_back(Font::create(desc, display.dpi));
  }
  strings_.reserve(file->string_count());
  // Copied in list order, so an index that string_index returns from the file selects the same
  // entry in strings_.
  for (uint32_t i = 0; i < file->string_count(); ++i) strings_.push_back(file->text(i));
  log() << "PropertiesImpl::PropertiesImpl fonts create time=" << watch.lap() << "\n";
  // This move is what makes loaded() true. It moves the reader, not bytes_, so the reader keeps
  // viewing the same block.
  file_ = std::move(file);
}

PropertiesImpl::~PropertiesImpl() = default;

// Refuses a file that cannot be opened, is empty or is too large, and reads nothing in those
// cases. After a short read the buffer is cleared, so no partial bytes remain.
bool PropertiesImpl::read_file(const std::u16string& path) {
  File file(path, File::mode_read);
  if (!file.is_open()) return false;
  const int64_t size = file.size();
  if (size <= 0) return false;
  // max_file_size is 64 << 20 = 67,108,864 bytes; a file one byte larger is refused.
  if (size > max_file_size) {
    log() << "Error: skin [" << path << "] is too large\n";
    return false;
  }
  bytes_.resize(static_cast<size_t>(size));
  if (file.read(bytes_.data(), bytes_.size()) != bytes_.size()) {
    log() << "Error: skin [" << path << "] failed to load\n";
    bytes_.clear();
    return false;
  }
  return true;
}

void PropertiesImpl::swap_content(PropertiesImpl& other) noexcept {
  // Swapping vectors exchanges their blocks, so each SkinFile keeps viewing
  // the bytes it was opened on.
  bytes_.swap(other.bytes_);
  file_.swap(other.file_);
  pictures_.swap(other.pictures_);
  fonts_.swap(other.fonts_);
  strings_.swap(other.strings_);
  std::swap(high_density_, other.high_density_);
}

// Every getter checks file_ first, so an unloaded object answers with the fallback (or 0, or
// false) instead of touching the reader.
std::optional<NodeRecord> PropertiesImpl::find_named_node(std::u16string_view name) const {
  if (!file_) return std::nullopt;
  return file_->find_named_node(name);
}

uint32_t PropertiesImpl::child_count(NodeRecord record) const { return file_ ? file_->child_count(record) : 0; }

NodeRecord PropertiesImpl::child_record(NodeRecord record, uint32_t i) const {
  // Unlike the other lookups this one throws, because it has no fallback record to return.
  if (!file_) throw std::out_of_range("PropertiesImpl::child_record: no skin is loaded");
  return file_->child_record(record, i);
}

bool PropertiesImpl::has_section(NodeRecord record, Section section) const {
  return file_ && file_->has_attributes(record, section);
}

uint32_t PropertiesImpl::get_integer(NodeRecord record, std::u16string_view name, uint32_t fallback) const {
  if (!file_) return fallback;
  return file_->integer(record, name).value_or(fallback);
}

Font PropertiesImpl::get_font(NodeRecord record, std::u16string_view name, const Font& fallback) const {
  if (!file_) return fallback;
  auto index = file_->font_index(record, name);
  // Also falls back when the index lies outside fonts_, in addition to the reader's own check
  // against the font count.
  return index && *index < fonts_.size() ? fonts_[*index] : fallback;
}

Point PropertiesImpl::get_point(NodeRecord record, std::u16string_view name, Point fallback) const {
  if (!file_) return fallback;
  auto point = file_->point(record, name);
  if (!point) return fallback;
  // Example: a stored (10, -3) comes back as (20, -6) on a high-density screen.
  return high_density_ ? Point(point->x * 2, point->y * 2) : *point;
}

std::u16string PropertiesImpl::get_string(NodeRecord record, std::u16string_view name,
                                          std::u16string_view fallback) const {
  if (!file_) return std::u16string(fallback);
  auto index = file_->string_index(record, name);
  return index && *index < strings_.size() ? strings_[*index] : std::u16string(fallback);
}

Picture PropertiesImpl::get_picture(NodeRecord record, std::u16string_view name, const Picture& fallback) const {
  if (!file_) return fallback;
  auto ref = file_->picture(record, name);
  if (!ref || ref->index >= pictures_.size()) return fallback;
  const int32_t scale = high_density_ ? 2 : 1;
  // Builds a handle from the loaded picture's rep and overrides its four points, shift and flag
  // from the stored reference. Example: a stored x0 of 5 gives a.x of 10 on a high-density screen.
  Picture picture(pictures_[ref->index].rep());
  picture.a = Point(ref->x0 * scale, ref->y0 * scale);
  picture.b = Point(ref->x1 * scale, ref->y1 * scale);
  picture.c = Point(ref->x2 * scale, ref->y2 * scale);
  picture.d = Point(ref->x3 * scale, ref->y3 * scale);
  picture.shift = high_density_ ? 1 : 0;
  picture.flag = ref->flag;
  return picture;
}

Color PropertiesImpl::get_color(NodeRecord record, std::u16string_view name, Color fallback) const {
  if (!file_) return fallback;
  return file_->color(record, name).value_or(fallback);
}

ReloadListener::ReloadListener(Properties& properties) : properties_(&properties) {
  // The pointer is kept so that the destructor can leave the same list.
  properties.add_reload_listener(this);
}

ReloadListener::~ReloadListener() {
  // Null here means the Properties was destroyed first and has already detached this listener.
  if (properties_) properties_->remove_reload_listener(this);
}

Properties::~Properties() {
  // Listeners that outlive the skin must not reach back into it.
  for (ReloadListener* listener : listeners_) listener->properties_ = nullptr;
}

bool Properties::load_skin(const std::u16string& path, const DisplayInfo& display) {
  log() << "Properties::load_skin 1\n";
  // After a successful swap this temporary holds the previous content and frees it when the
  // function returns.
  PropertiesImpl loaded_skin(path, display);
  return take(loaded_skin);
}

bool Properties::load_skin_bytes(std::vector<uint8_t> bytes, const std::u16string& folder,
                                 const DisplayInfo& display) {
  log() << "Properties::load_skin 1\n";
  PropertiesImpl loaded_skin(std::move(bytes), folder, display);
  return take(loaded_skin);
}

bool Properties::take(PropertiesImpl& loaded_skin) {
  log() << "Properties::load_skin 2\n";
  // On failure nothing is swapped, so the current skin and its language table stay in force.
  if (!loaded_skin.loaded()) return false;
  log() << "Properties::load_skin 3\n";
  swap_content(loaded_skin);
  return true;
}

void Properties::send_reload_skin() {
  Stopwatch watch;
  // Walks a copy because a reload_skin call may add or remove listeners. Before each call the
  // listener is looked up again in the live list, so one removed during the walk is skipped. A
  // listener that joins during the walk is not called this time.
  const std::vector<ReloadListener*> snapshot(listeners_.begin(), listeners_.end());
  for (ReloadListener* listener : snapshot) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) listener->reload_skin(*this);
  }
  log() << "PropertiesImpl::send_reload_skin the rest time=" << watch.lap() << "\n";
}

// There is no duplicate check: a listener added twice is called twice by send_reload_skin.
void Properties::add_reload_listener(ReloadListener* listener) { listeners_.push_back(listener); }

void Properties::remove_reload_listener(ReloadListener* listener) { listeners_.remove(listener); }
