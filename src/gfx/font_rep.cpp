#include "gfx/font_rep.h"

#include <algorithm>
#include <climits>

#include "gfx/font_chars.h"
#include "base/log.h"
#include "base/stopwatch.h"

namespace {

constexpr size_t kFaceNameLimit = 31;
constexpr size_t kScratchSize = 100;
// The face the platform draws with when a font cannot be made.
constexpr char16_t kDefaultFace[] = u"DejaVu Sans";

}  // namespace

bool fonts_available() {
  platform::FaceRequest request;
  request.name = kDefaultFace;
  return platform::font_engine().open_face(request) != nullptr;
}

FontRep::FontRep(const FontDesc& desc, int32_t screen_dpi) : desc_(desc) {
  if (desc.size != 0) open_face(screen_dpi);
  missing_.reserve(kScratchSize);
  missing_at_.reserve(kScratchSize);
  widths_.resize(kScratchSize);
  advances_.resize(kScratchSize);
}

void FontRep::open_face(int32_t screen_dpi) {
  const unsigned started = tick_count();
  // Only logged: text is laid out at a fixed 96 dots per inch whatever the
  // screen's density; high-density skins double the scale instead.
  log() << "dpiy=" << screen_dpi << " log_font.lfHeight=" << -desc_.pixel_height() << "}\n";
  platform::FaceRequest request;
  request.name = desc_.face.substr(0, kFaceNameLimit);
  request.pixel_height = static_cast<int32_t>(std::min<int64_t>(desc_.pixel_height(), INT32_MAX));
  request.bold = desc_.bold != 0;
  request.italic = desc_.italic != 0;
  face_ = platform::font_engine().open_face(request);
  if (!face_) {
    log() << "ERROR: FontRep::FontRep() Failed to create font\n";
    // Measure and draw with the platform's own face instead, at the same size.
    request.name = kDefaultFace;
    face_ = platform::font_engine().open_face(request);
  }
  log() << "Creating font: {" << desc_.face << "} elapsed=" << (tick_count() - started) * 0.001 << "\n";
  if (!face_) {
    height_ = 20;  // what a failed metrics query gives
    return;
  }
  metrics_ = face_->metrics();
  height_ = metrics_.height;
  descent_ = metrics_.descent;
}

FontRep::~FontRep() = default;

void FontRep::reset() { width_cache_.clear(); }

void FontRep::fill_widths(std::u16string_view text) {
  missing_.clear();
  missing_at_.clear();
  if (widths_.size() < text.size()) widths_.resize(text.size());
  for (size_t i = 0; i < text.size();) {
    const CodePoint ch = code_point_at(text, i);
    if (ch.units == 2) widths_[i + 1] = 0;
    auto cached = width_cache_.find(ch.value);
    if (cached != width_cache_.end()) {
      widths_[i] = cached->second;
    } else {
      missing_at_.push_back(static_cast<uint32_t>(i));
      missing_.push_back(ch.value);
    }
    i += ch.units;
  }
}

void FontRep::measure_missing() {
  if (!face_) {
    // Nothing to ask: the placeholder, and a font made while the platform
    // had no face at all, measure 0.
    for (uint32_t at : missing_at_) widths_[at] = 0;
    return;
  }
  if (advances_.size() < missing_.size()) advances_.resize(missing_.size());
  std::span<int32_t> answer(advances_.data(), missing_.size());
  face_->advances(missing_, answer);
  for (size_t j = 0; j < missing_.size(); ++j) {
    widths_[missing_at_[j]] = answer[j];
    width_cache_.emplace(missing_[j], answer[j]);
  }
}

Point FontRep::measure(std::u16string_view text, int32_t max_width, int32_t* fit, int32_t* descent,
                       std::vector<int32_t>* positions) {
  if (descent) *descent = descent_;
  const size_t n = text.size();
  if (fit) *fit = static_cast<int32_t>(n);
  if (positions) positions->resize(n);
  if (n == 0) return {0, 0};

  fill_widths(text);
  if (!missing_.empty()) measure_missing();

  // Unsigned sums wrap instead of overflowing on absurd texts.
  uint32_t sum = 0;
  bool fit_found = max_width < 1;
  for (size_t i = 0; i < n; ++i) {
    sum += static_cast<uint32_t>(widths_[i]);
    if (positions) (*positions)[i] = static_cast<int32_t>(sum);
    if (!fit_found && static_cast<int32_t>(sum) > max_width) {
      if (fit) *fit = static_cast<int32_t>(i);
      fit_found = true;
    }
  }
  return {static_cast<int32_t>(sum), height_};
}
