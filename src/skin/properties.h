// The loaded skin: the bytes of one skin file with the pictures, fonts and
// texts it lists, plus the language table that translates the skin's texts.
// Every element of a screen reads its attributes from one of these.
#pragma once
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/color.h"
#include "gfx/font.h"
#include "gfx/picture.h"
#include "gfx/point.h"
#include "platform/display_info.h"
#include "i18n/language_table.h"
#include "skin/skin_file.h"

class Properties;

// An object that re-reads what it took from a skin when the skin's texts or
// content change. Joins the listener list of its Properties for its lifetime.
class ReloadListener {
 public:
  explicit ReloadListener(Properties& properties);
  virtual ~ReloadListener();
  ReloadListener(const ReloadListener&) = delete;
  ReloadListener& operator=(const ReloadListener&) = delete;

  virtual void reload_skin(Properties& properties) = 0;

  // Null once the Properties went away before this listener.
  Properties* listened() const { return properties_; }

 private:
  friend class Properties;
  Properties* properties_;
};

// Loads and holds the skin content. Constructed from a path, it reads and
// checks the file and builds the lists; loaded() tells whether that worked.
// Attribute getters return the caller's default when the attribute is absent
// (or refers outside its list) and when no skin is loaded.
class PropertiesImpl : public LanguageTable {
 public:
  // Skin files larger than this are refused without being read.
  static constexpr int64_t max_file_size = int64_t{64} << 20;

  PropertiesImpl() = default;
  // `path` may start with a path macro. Only display.dpi is read: 192 and
  // above is a high-density screen (points and picture coordinates doubled,
  // fonts at scale 2).
  PropertiesImpl(const std::u16string& path, const DisplayInfo& display);
  // The same from the bytes of a skin file, its pictures looked up in
  // `folder` (already expanded; empty for the current folder).
  PropertiesImpl(std::vector<uint8_t> bytes, const std::u16string& folder, const DisplayInfo& display);
  ~PropertiesImpl() override;
  PropertiesImpl(const PropertiesImpl&) = delete;
  PropertiesImpl& operator=(const PropertiesImpl&) = delete;

  bool loaded() const { return file_.has_value(); }
  bool high_density() const { return high_density_; }
  // The reader over the loaded bytes; only while loaded().
  const SkinFile& file() const { return *file_; }

  std::optional<NodeRecord> find_named_node(std::u16string_view name) const;
  uint32_t child_count(NodeRecord record) const;
  NodeRecord child_record(NodeRecord record, uint32_t i) const;
  bool has_section(NodeRecord record, Section section) const;

  uint32_t get_integer(NodeRecord record, std::u16string_view name, uint32_t fallback) const;
  Font get_font(NodeRecord record, std::u16string_view name, const Font& fallback) const;
  // Doubled on a high-density screen; the fallback is returned as given.
  Point get_point(NodeRecord record, std::u16string_view name, Point fallback) const;
  std::u16string get_string(NodeRecord record, std::u16string_view name, std::u16string_view fallback) const;
  // A handle on the part of the loaded picture, coordinates doubled (and
  // shift 1) on a high-density screen.
  Picture get_picture(NodeRecord record, std::u16string_view name, const Picture& fallback) const;
  Color get_color(NodeRecord record, std::u16string_view name, Color fallback) const;

  const std::vector<Picture>& pictures() const { return pictures_; }
  const std::vector<Font>& fonts() const { return fonts_; }
  const std::vector<std::u16string>& strings() const { return strings_; }

 protected:
  // Exchanges the skin content (not the language table or listeners).
  void swap_content(PropertiesImpl& other) noexcept;

 private:
  bool read_file(const std::u16string& path);
  void build(const std::u16string& folder, const DisplayInfo& display);

  std::vector<uint8_t> bytes_;
  std::optional<SkinFile> file_;  // set once loading succeeded
  std::vector<Picture> pictures_;
  std::vector<Font> fonts_;
  std::vector<std::u16string> strings_;
  bool high_density_ = false;
};

// The loaded skin as screens hold it: created empty, given a language, then
// a skin, which can be replaced any number of times.
class Properties final : public PropertiesImpl {
 public:
  Properties() = default;
  ~Properties() override;

  // Replaces the skin content when the file at `path` is a skin whose
  // pictures all load; otherwise keeps the previous content and returns false.
  bool load_skin(const std::u16string& path, const DisplayInfo& display);
  // The same from the bytes of a skin file (see PropertiesImpl).
  bool load_skin_bytes(std::vector<uint8_t> bytes, const std::u16string& folder, const DisplayInfo& display);

  // Calls reload_skin on every listener in the order they joined. A listener
  // that leaves (is destroyed) during the walk is not called after that.
  void send_reload_skin();

  void add_reload_listener(ReloadListener* listener);
  // Removes every occurrence.
  void remove_reload_listener(ReloadListener* listener);
  size_t reload_listener_count() const { return listeners_.size(); }

 private:
  bool take(PropertiesImpl& loaded_skin);

  std::list<ReloadListener*> listeners_;
};
