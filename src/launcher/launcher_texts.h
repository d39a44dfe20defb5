// The launcher's fixed names and texts.
#pragma once

// The program's name: window title, message-box caption, language key.
inline constexpr char16_t kAppName[] = u"Vantoro";
// The command line of a start at log-in: the launcher comes up locked.
inline constexpr char16_t kAutorun[] = u"autorun";
inline constexpr char16_t kSplashSkin[] = u"%app_path%/skins/bin/splash.skin";
inline constexpr char16_t kMainSkin[] = u"%app_path%/skins/bin/default.skin";
// Shown when every language file is missing; in two languages, since no
// language could be loaded.
inline constexpr char16_t kNoLanguagesText[] =
    u"No languages, please reinstall\nНе найдены языковые файлы, нужна переустановка\n";
// Shown when the platform cannot make any font: without one no text would
// show, not even the other messages, so it comes in both languages too.
inline constexpr char16_t kNoFontsText[] =
    u"No fonts, please install a font\nНе найдены шрифты, нужно установить шрифт\n";
// Shown when the skins are missing or damaged and no language has a text for
// it ("NoSkins"); in both languages too.
inline constexpr char16_t kNoSkinsText[] =
    u"The launcher's skins are missing or damaged, please reinstall\n"
    u"Файлы оформления не найдены или повреждены, нужна переустановка\n";
