/// @file
/// Texts are held as UTF-8. These read and write it one character (code point) at a time.
///
/// Reading is lenient, so that no byte is ever lost: a byte that does not begin a well-formed
/// sequence (a stray continuation byte, a cut or overlong sequence, a surrogate, a value past
/// U+10FFFF) is taken as the Latin-1 character of its own value, as texts of single bytes were
/// read before they were UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rtl {

/// The character that begins at `text[pos]` (pos < text.size()); moves `pos` past it.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

/// Appends `cp` in UTF-8; a value that is no character (a surrogate, past U+10FFFF) as U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

/// How many characters `text` holds, read as NextCodePoint reads them.
std::size_t CodePointCount(std::string_view text);

/// The bytes of the first `count` characters of `text` (all of it when it holds fewer): a cut
/// there never splits a character.
std::size_t PrefixBytes(std::string_view text, std::size_t count);

}  // namespace rtl
