/*
 * Compares names without regard to ASCII case, converts text between UTF-8 and other encodings,
 * and breaks it into lines or a printable form. Loops that read UTF-8 have no increment of their
 * own, because NextCodePoint moves the position; code that produces UTF-8 from characters hands
 * each one to AppendUtf8. A conversion that cannot represent its whole input returns nullopt, not
 * a partial text.
 */
#include "rtl/Strings.h"

#include <algorithm>

#include "rtl/Utf8.h"

namespace rtl {
namespace {

// Folds A to Z only, so the bytes of multi-byte UTF-8 characters compare unchanged.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string IntToStr(std::int64_t value) {
  return std::to_string(value);
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

bool TextLess(std::string_view a, std::string_view b) {
  // Folds through Lower as SameText does, so two names are equivalent in this order exactly when
  // SameText holds.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Lower(x) < Lower(y); });
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // Without the cast, a byte such as 0xE9 could widen from a negative char to a huge value.
  for (char c : bytes) AppendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

std::optional<std::string> Utf8ToLatin1(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = NextCodePoint(text, pos);
    if (cp > 0xFF) return std::nullopt;
    out += static_cast<char>(cp);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t cp = NextCodePoint(text, pos);
    if (cp < 0x10000) {
      out += static_cast<char16_t>(cp);
    } else {
      // U+1F600 leaves 0xF600 after the subtraction: the upper bits, 0x3D, give 0xD83D and the
      // lower ten, 0x200, give 0xDE00.
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    // A low surrogate seen here is unpaired, since the branch below consumes the low half of each
    // pair.
    if (cp >= 0xDC00 && cp <= 0xDFFF) return std::nullopt;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
        return std::nullopt;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0;;) {
    // Without a further feed, find returns npos and min makes it the text's size, which ends the
    // loop after this line.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end >= text.size()) return lines;
    start = end + 1;
  }
}

std::string PrintableText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t cp = NextCodePoint(text, pos);
    // A byte taken as its Latin-1 character began no sequence of its own.
    const bool stray = pos - start == 1 && static_cast<unsigned char>(text[start]) >= 0x80;
    // A stray 0xE9 reads as a printable character, so only the stray test catches it.
    if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp <= 0x9F) && !stray) {
      out.append(text, start, pos - start);
      continue;
    }
    for (std::size_t i = start; i < pos; ++i) {
      const auto b = static_cast<unsigned char>(text[i]);
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

}  // namespace rtl
