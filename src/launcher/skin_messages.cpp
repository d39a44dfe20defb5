/*
 * Builds the texts shown when skins cannot be used: the language table's "NoSkins" text or the
 * fixed fallback, the same before start-up chooses a language, and that text followed by a skin
 * error's message.
 */
#include "launcher/skin_messages.h"

#include "base/log.h"
#include "base/utf.h"
#include "i18n/language_files.h"
#include "i18n/language_table.h"
#include "launcher/launcher_texts.h"
#include "skin/skin_errors.h"

namespace {

constexpr char16_t kNoSkinsKey[] = u"NoSkins";

}  // namespace

std::u16string no_skins_text(const LanguageTable& language) {
  const auto found = language.texts().find(std::u16string_view(kNoSkinsKey));
  // An empty translation also falls back to the fixed text.
  if (found == language.texts().end() || found->second.empty()) return kNoSkinsText;
  return found->second;
}

std::u16string no_skins_text_at_start() {
  LanguageTable language;
  // The load's result is not checked; no_skins_text falls back whenever the table holds no usable
  // NoSkins.
  load_start_language(language, kAppName);
  return no_skins_text(language);
}

std::u16string incomplete_skin_text(const skin::Error& error, const std::u16string& no_skins) {
  log() << "Skin error: " << error.what() << "\n";
  std::u16string text = no_skins;
  // The error always starts a line of its own; a newline is added only when the text lacks one.
  if (!text.empty() && text.back() != u'\n') text += u'\n';
  return text + from_utf8(error.what());
}
