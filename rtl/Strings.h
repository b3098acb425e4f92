/// @file
/// Text helpers of the run-time library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

/// Decimal text: an optional "-", the digits, no leading zeros or separators.
std::string IntToStr(std::int64_t value);

/// Names (components, classes, colours, font families, keywords) compare without regard to the
/// case of the ASCII letters.
bool SameText(std::string_view a, std::string_view b);
/// The order of names under that comparison, for sorted tables of names.
bool TextLess(std::string_view a, std::string_view b);
/// TextLess as the comparison of an ordered container of names, looked up by string_view too.
struct TTextLess {
  using is_transparent = void;  ///< Finds by any string type.
  /// TextLess(a, b).
  bool operator()(std::string_view a, std::string_view b) const { return TextLess(a, b); }
};

/// Texts in the other encodings of stored data, to and from the UTF-8 that texts are held in
/// (read as rtl::NextCodePoint reads it). The single-byte code page is Latin-1: byte b is the
/// character U+00b.
std::string Latin1ToUtf8(std::string_view bytes);
/// The Latin-1 bytes of `text`; nothing when a character lies past U+00FF.
std::optional<std::string> Utf8ToLatin1(std::string_view text);
/// UTF-16 code units, a surrogate pair for each character past U+FFFF.
std::u16string Utf8ToUtf16(std::string_view text);
/// UTF-16 code units as UTF-8; nothing when a surrogate is not one of a pair.
std::optional<std::string> Utf16ToUtf8(std::u16string_view units);

/// The lines of a text, split at its line feeds, each without a carriage return before its
/// feed; a text without a feed is one line, and a final feed is followed by an empty line.
std::vector<std::string> SplitLines(std::string_view text);

/// `text` as it may be shown on a terminal or in a message: every control character (C0, DEL,
/// and C1 as the UTF-8 characters U+0080 to U+009F) and every byte that begins no well-formed
/// UTF-8 sequence is written as "\xNN", so that bytes read from a file or a stream can neither
/// move the cursor, retitle a window nor start an escape sequence. Printable text, UTF-8
/// included, stays as it is, and a text already made printable does not change again.
std::string PrintableText(std::string_view text);

}  // namespace rtl
