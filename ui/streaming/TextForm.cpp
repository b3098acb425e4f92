#include "ui/streaming/TextForm.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "rtl/Exceptions.h"
#include "rtl/OutOfMemory.h"
#include "rtl/Strings.h"
#include "rtl/Utf8.h"

namespace ui {
namespace {

bool IsIdentStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
// The dot belongs to identifiers, so "Font.Height" comes out as one token; it cannot start one.
bool IsIdentChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr char32_t kMaxCharacter = 0x10FFFF;

// Appends one character as UTF-16, the form in which a string's pieces are joined: character
// codes may give a character as the two halves of a surrogate pair.
void AppendUnits(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    // U+1F600 minus 0x10000 is 0xF600: its upper ten bits give 0xD83D, its lower ten 0xDE00.
    out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
  }
}

// Which fields hold something depends on the type; the others keep their defaults. A fresh Token
// is already a kEnd token, so returning one untouched signals the end of the text.
struct Token {
  enum class Type { kEnd, kIdent, kInteger, kReal, kString, kBinary, kSymbol };
  Type type = Type::kEnd;
  std::string text;                 // identifier, real number text
  std::u16string units;             // kString
  std::int64_t integer = 0;         // kInteger
  char symbol = 0;                  // kSymbol; kReal: its suffix or 0
  std::vector<std::uint8_t> bytes;  // kBinary
  std::size_t line = 1;
};

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {
    // Editors may begin a UTF-8 file with the byte-order mark; it is no part of the form.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
  }

  const Token& Peek() {
    if (!peeked_) {
      next_ = Scan();
      peeked_ = true;
    }
    return next_;
  }
  Token Next() {
    Peek();
    peeked_ = false;
    last_line_ = next_.line;
    return std::move(next_);
  }
  // The line of the token Next gave last (1 before the first).
  std::size_t LastLine() const { return last_line_; }
  [[noreturn]] void Fail(const std::string& what, std::size_t line) const {
    throw rtl::EReadError(what + TSourcePos::Line(line).Describe());
  }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Cur() const { return text_[pos_]; }

  void SkipSpace() {
    while (!AtEnd()) {
      char c = Cur();
      if (c == '\n') {
        ++line_;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        break;
      }
      ++pos_;
    }
  }

  Token Scan() {
    SkipSpace();
    Token t;
    // Taken after the spaces are skipped, so that a message names the line of this token and not
    // of the one before.
    t.line = line_;
    if (AtEnd()) return t;
    char c = Cur();
    if (IsIdentStart(c)) {
      t.type = Token::Type::kIdent;
      std::size_t start = pos_;
      while (!AtEnd() && IsIdentChar(Cur())) ++pos_;
      t.text = std::string(text_.substr(start, pos_ - start));
      return t;
    }
    // A minus belongs to a number only when a digit or '$' follows directly; alone it is an
    // unexpected character.
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '$' ||
        (c == '-' && pos_ + 1 < text_.size() &&
         (std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])) || text_[pos_ + 1] == '$')))
      return Number(t);
    if (c == '\'' || c == '#') return String(t);
    if (c == '{') return BinaryBlock(t);
    if (std::string_view("=:[](),+<>").find(c) != std::string_view::npos) {
      t.type = Token::Type::kSymbol;
      t.symbol = c;
      ++pos_;
      return t;
    }
    Fail(std::string("Unexpected character '") +
             (std::isprint(static_cast<unsigned char>(c))
                  ? std::string(1, c)
                  : "#" + rtl::IntToStr(static_cast<unsigned char>(c))) +
             "'",
         line_);
  }

  Token Number(Token& t) {
    std::size_t start = pos_;
    bool negative = false;
    if (Cur() == '-') {
      negative = true;
      ++pos_;
    }
    if (!AtEnd() && Cur() == '$') {
      ++pos_;
      std::uint64_t v = 0;
      std::size_t digits = 0;
      while (!AtEnd() && HexDigit(Cur()) >= 0) {
        // Another digit multiplies by 16, which needs the top four bits free; leading zeros do not
        // count against the limit.
        if (v >> 60) Fail("Integer out of range", line_);
        v = v * 16 + static_cast<unsigned>(HexDigit(Cur()));
        ++pos_;
        ++digits;
      }
      if (digits == 0) Fail("Hexadecimal digits expected after '$'", line_);
      t.type = Token::Type::kInteger;
      // Hexadecimal is a bit pattern: $FFFFFFFF is the 32-bit -1 only when written as such by
      // a user; we keep it as the unsigned number, within 64 bits.
      if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        Fail("Integer out of range", line_);
      t.integer = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
      return t;
    }
    while (!AtEnd() && std::isdigit(static_cast<unsigned char>(Cur()))) ++pos_;
    bool real = false;
    // The point needs a digit after it: in "1." it is left unread and refused below as part of an
    // invalid number.
    if (!AtEnd() && Cur() == '.' && pos_ + 1 < text_.size() &&
        std::isdigit(static_cast<unsigned char>(text_[pos_ + 1]))) {
      real = true;
      ++pos_;
      while (!AtEnd() && std::isdigit(static_cast<unsigned char>(Cur()))) ++pos_;
    }
    if (!AtEnd() && (Cur() == 'e' || Cur() == 'E')) {
      // An 'e' without digits is no exponent; going back leaves it unread, and "1e" then ends as
      // an invalid number because a letter follows.
      std::size_t save = pos_;
      ++pos_;
      if (!AtEnd() && (Cur() == '+' || Cur() == '-')) ++pos_;
      if (!AtEnd() && std::isdigit(static_cast<unsigned char>(Cur()))) {
        real = true;
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(Cur()))) ++pos_;
      } else {
        pos_ = save;
      }
    }
    std::string digits(text_.substr(start, pos_ - start));
    if (real) {
      t.type = Token::Type::kReal;
      t.text = digits;
      // Only a real number takes the suffix: "3.0s" is a single, "3s" an invalid number. RealText
      // therefore has to add ".0" to whole numbers.
      if (!AtEnd() && (Cur() == 's' || Cur() == 'S')) {
        t.symbol = 's';
        ++pos_;
      }
    } else {
      t.type = Token::Type::kInteger;
      std::uint64_t v = 0;
      // The negative range reaches one further: -9223372036854775808 is accepted,
      // 9223372036854775808 is not.
      const std::uint64_t limit =
          negative ? std::uint64_t{1} << 63
                   : static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
      for (char d : digits) {
        if (d == '-') continue;
        std::uint64_t digit = static_cast<std::uint64_t>(d - '0');
        // Tested before multiplying, so that v cannot wrap: v * 10 + digit stays within limit
        // exactly when v is at most (limit - digit) / 10. For a positive number with v at
        // 922337203685477580, a last digit 7 passes and 8 is refused.
        if (v > (limit - digit) / 10) Fail("Integer out of range: " + digits, line_);
        v = v * 10 + digit;
      }
      // Negated while still unsigned, because 2 to the 63rd has no positive signed counterpart;
      // the cast then gives the lowest value.
      t.integer = negative ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
    }
    // Catches text run together with a number, such as "12abc" or "1.2.3".
    if (!AtEnd() && IsIdentChar(Cur())) Fail("Invalid number " + digits, line_);
    return t;
  }

  // A string: quoted parts and #nn character codes, written without space between them. The
  // text is UTF-8; a byte that begins no sequence is its Latin-1 character.
  Token String(Token& t) {
    t.type = Token::Type::kString;
    while (!AtEnd() && (Cur() == '\'' || Cur() == '#')) {
      if (Cur() == '\'') {
        ++pos_;
        for (;;) {
          // Checked before each character: a quoted part must close on its own line, and longer
          // texts are joined with '+'.
          if (AtEnd() || Cur() == '\n' || Cur() == '\r') Fail("Unterminated string", line_);
          if (Cur() == '\'') {
            // Two quotes stand for one: 'it''s' gives it's. A single one ends the quoted part, but
            // the string goes on if a '#' follows directly.
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
              t.units += u'\'';
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          AppendUnits(t.units, rtl::NextCodePoint(text_, pos_));
        }
      } else {
        ++pos_;
        unsigned code = 0;
        std::size_t digits = 0;
        if (!AtEnd() && Cur() == '$') {
          ++pos_;
          // Stopping once the code passes the limit keeps it from wrapping: the largest value it
          // can reach is 0x10FFFFF, which is then refused. #$41 and #65 give the same character.
          while (!AtEnd() && HexDigit(Cur()) >= 0 && code <= kMaxCharacter) {
            code = code * 16 + static_cast<unsigned>(HexDigit(Cur()));
            ++pos_;
            ++digits;
          }
        } else {
          while (!AtEnd() && std::isdigit(static_cast<unsigned char>(Cur())) &&
                 code <= kMaxCharacter) {
            code = code * 10 + static_cast<unsigned>(Cur() - '0');
            ++pos_;
            ++digits;
          }
        }
        if (digits == 0) Fail("Character code expected after '#'", line_);
        if (code > kMaxCharacter) Fail("Character code out of range (0 to 1114111)", line_);
        // A surrogate half stays as it is until the whole string is joined.
        if (code >= 0xD800 && code <= 0xDFFF)
          t.units += static_cast<char16_t>(code);
        else
          AppendUnits(t.units, code);
      }
    }
    return t;
  }

  // Two digits make a byte, high half first: 4A gives 74. Spaces and line breaks may stand
  // anywhere, even between the two digits, since high keeps the first until the second comes.
  Token BinaryBlock(Token& t) {
    t.type = Token::Type::kBinary;
    ++pos_;  // '{'
    int high = -1;
    for (;;) {
      if (AtEnd()) Fail("Unterminated binary data", t.line);
      char c = Cur();
      ++pos_;
      if (c == '}') break;
      if (c == '\n') {
        ++line_;
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r') continue;
      int d = HexDigit(c);
      if (d < 0) Fail("Invalid character in binary data", line_);
      if (high < 0) {
        high = d;
      } else {
        t.bytes.push_back(static_cast<std::uint8_t>(high * 16 + d));
        high = -1;
      }
    }
    if (high >= 0) Fail("Odd number of hexadecimal digits in binary data", line_);
    return t;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;
  std::size_t last_line_ = 1;
  Token next_;
  bool peeked_ = false;
};

class TextReader {
 public:
  explicit TextReader(std::string_view text) : lex_(text) {}

  TObjectNode ReadRoot() {
    TObjectNode root = Object(0);
    const Token& t = lex_.Peek();
    if (t.type != Token::Type::kEnd) lex_.Fail("Unexpected text after the root object", t.line);
    return root;
  }

 private:
  static bool IsObjectKeyword(const Token& t) {
    return t.type == Token::Type::kIdent &&
           (rtl::SameText(t.text, "object") || rtl::SameText(t.text, "inherited") ||
            rtl::SameText(t.text, "inline"));
  }

  // Where a token is missing: when the one found instead begins a later line, what is missing
  // is at the end of the line before it.
  std::size_t MissingAt(const Token& found, std::size_t before) const {
    return found.line > before ? before : found.line;
  }
  Token Expect(Token::Type type, const char* what) {
    const std::size_t before = lex_.LastLine();
    Token t = lex_.Next();
    if (t.type != type) lex_.Fail(std::string(what) + " expected", MissingAt(t, before));
    return t;
  }
  void ExpectSymbol(char c) {
    const std::size_t before = lex_.LastLine();
    Token t = lex_.Next();
    if (t.type != Token::Type::kSymbol || t.symbol != c)
      lex_.Fail(std::string("'") + c + "' expected", MissingAt(t, before));
  }
  bool PeekSymbol(char c) {
    const Token& t = lex_.Peek();
    return t.type == Token::Type::kSymbol && t.symbol == c;
  }

  // The order inside an object is fixed: header, properties, children, 'end'. depth is 0 for the
  // root and grows by one for each level of children; property values count towards the same
  // limit.
  TObjectNode Object(int depth) {
    Token kw = lex_.Next();
    if (!IsObjectKeyword(kw)) lex_.Fail("'object' expected", kw.line);
    if (depth >= kMaxFormNesting) lex_.Fail("Objects nested too deeply", kw.line);
    TObjectNode node;
    node.where = TSourcePos::Line(kw.line);
    if (rtl::SameText(kw.text, "inherited")) node.flags |= kFilerInherited;
    if (rtl::SameText(kw.text, "inline")) node.flags |= kFilerInline;
    // Whether the first word is an object name shows only when a ':' follows; "object TTimer" has
    // no name and gives the class alone.
    Token first = Expect(Token::Type::kIdent, "Object name or class name");
    if (PeekSymbol(':')) {
      lex_.Next();
      node.name = first.text;
      node.class_name = Expect(Token::Type::kIdent, "Class name").text;
    } else {
      node.class_name = first.text;
    }
    if (PeekSymbol('[')) {
      lex_.Next();
      // The flag tells a given position from an absent one, since 0 can be given too.
      node.flags |= kFilerChildPos;
      node.child_pos = Expect(Token::Type::kInteger, "Child position").integer;
      ExpectSymbol(']');
    }
    for (;;) {
      const Token& t = lex_.Peek();
      if (t.type == Token::Type::kEnd)
        lex_.Fail("'end' expected before the end of the text", t.line);
      if (t.type == Token::Type::kIdent && rtl::SameText(t.text, "end")) {
        lex_.Next();
        break;
      }
      if (IsObjectKeyword(t)) {
        node.children.push_back(Object(depth + 1));
        continue;
      }
      if (!node.children.empty())
        lex_.Fail("Property after a child object (or 'end' missing)", t.line);
      node.properties.push_back(Property(depth + 1));
    }
    return node;
  }

  // "Name = value".
  TPropertyNode Property(int depth) {
    Token name = Expect(Token::Type::kIdent, "Property name");
    TPropertyNode prop;
    prop.where = TSourcePos::Line(name.line);
    prop.name = std::move(name.text);
    ExpectSymbol('=');
    prop.value = Value(depth, lex_.LastLine());
    return prop;
  }

  // The value after an '=' on line `after_line`, or an item of a list.
  TValue Value(int depth, std::size_t after_line = 0) {
    Token t = lex_.Next();
    if (depth >= kMaxFormNesting) lex_.Fail("Values nested too deeply", t.line);
    // A name on a later line that is the next property, or a keyword, means that the value
    // is missing: the line of the '=' is the one to name.
    if (after_line != 0 && t.line > after_line && t.type == Token::Type::kIdent &&
        (PeekSymbol('=') || IsObjectKeyword(t) || rtl::SameText(t.text, "end")))
      lex_.Fail("Value expected", after_line);
    switch (t.type) {
      case Token::Type::kInteger:
        return TValue::Integer(t.integer);
      case Token::Type::kReal: {
        long double v = std::strtold(t.text.c_str(), nullptr);
        if (!std::isfinite(v)) lex_.Fail("Real number out of range: " + t.text, t.line);
        if (t.symbol == 's') {
          if (std::fabs(v) > std::numeric_limits<float>::max())
            lex_.Fail("Real number out of range: " + t.text, t.line);
          return TValue::Single(static_cast<float>(v));
        }
        return TValue::Extended(v);
      }
      case Token::Type::kString: {
        std::u16string units = std::move(t.units);
        while (PeekSymbol('+')) {
          lex_.Next();
          const std::size_t plus_line = lex_.LastLine();
          Token more = lex_.Next();
          if (more.type != Token::Type::kString)
            lex_.Fail("String expected after '+'", MissingAt(more, plus_line));
          units += more.units;
        }
        std::optional<std::string> text = rtl::Utf16ToUtf8(units);
        if (!text) lex_.Fail("Unpaired surrogate character code in a string", t.line);
        return TValue::String(std::move(*text));
      }
      case Token::Type::kIdent:
        if (rtl::SameText(t.text, "True")) return TValue::Boolean(true);
        if (rtl::SameText(t.text, "False")) return TValue::Boolean(false);
        if (rtl::SameText(t.text, "nil")) return TValue::Nil();
        if (rtl::SameText(t.text, "Null")) return TValue{};
        return TValue::Ident(std::move(t.text));
      case Token::Type::kBinary:
        return TValue::Binary(std::move(t.bytes));
      case Token::Type::kSymbol:
        if (t.symbol == '[') {
          TValue v;
          v.kind = TValue::Kind::kSet;
          if (PeekSymbol(']')) {
            lex_.Next();
            return v;
          }
          for (;;) {
            v.names.push_back(Expect(Token::Type::kIdent, "Set member").text);
            Token sep = lex_.Next();
            if (sep.type == Token::Type::kSymbol && sep.symbol == ']') break;
            if (sep.type != Token::Type::kSymbol || sep.symbol != ',')
              lex_.Fail("',' or ']' expected in a set", sep.line);
          }
          return v;
        }
        if (t.symbol == '<') return Collection(depth);
        if (t.symbol == '(') {
          TValue v;
          v.kind = TValue::Kind::kList;
          while (!PeekSymbol(')')) {
            if (lex_.Peek().type == Token::Type::kEnd) lex_.Fail("')' expected", lex_.Peek().line);
            v.items.push_back(Value(depth + 1));
          }
          lex_.Next();
          return v;
        }
        break;
      case Token::Type::kEnd:
        lex_.Fail("Value expected before the end of the text", t.line);
    }
    lex_.Fail("Invalid property value", t.line);
  }

  // "<", then items "item", optionally "[index]", with properties up to "end"; then ">".
  TValue Collection(int depth) {
    TValue v;
    v.kind = TValue::Kind::kCollection;
    for (;;) {
      Token t = lex_.Next();
      if (t.type == Token::Type::kSymbol && t.symbol == '>') return v;
      // The word is special only here, between items, so a property may be called item, though not
      // end.
      if (t.type != Token::Type::kIdent || !rtl::SameText(t.text, "item"))
        lex_.Fail("'item' or '>' expected", t.line);
      TCollectionItemNode item;
      item.where = TSourcePos::Line(t.line);
      if (PeekSymbol('[')) {
        lex_.Next();
        const Token index = Expect(Token::Type::kInteger, "Item index");
        // The token holds 64 bits and the node 32, so an index that would be cut short is refused.
        if (!std::in_range<std::int32_t>(index.integer))
          lex_.Fail("Item index out of range", index.line);
        item.index = static_cast<std::int32_t>(index.integer);
        ExpectSymbol(']');
      }
      for (;;) {
        const Token& next = lex_.Peek();
        if (next.type == Token::Type::kIdent && rtl::SameText(next.text, "end")) {
          lex_.Next();
          break;
        }
        if (next.type == Token::Type::kEnd)
          lex_.Fail("'end' expected before the end of the text", next.line);
        item.properties.push_back(Property(depth + 1));
      }
      v.collection.push_back(std::move(item));
    }
  }

  Lexer lex_;
};

// --- writing ---

// Printable ASCII in quotes, every other character as its code: the text stays ASCII.
std::string Quote(std::string_view s) {
  // The loop would write nothing for an empty text, and the reader needs at least one quoted part.
  if (s.empty()) return "''";
  std::string out;
  // True while a quote is waiting to be closed, so that neighbouring printable characters share
  // one pair: a, line feed, b becomes 'a'#10'b'.
  bool open = false;
  for (std::size_t pos = 0; pos < s.size();) {
    const char32_t c = rtl::NextCodePoint(s, pos);
    if (c >= 32 && c < 127) {
      if (!open) out += '\'';
      open = true;
      out += static_cast<char>(c);
      if (c == '\'') out += '\'';
    } else {
      if (open) out += '\'';
      open = false;
      out += '#' + rtl::IntToStr(c);
    }
  }
  if (open) out += '\'';
  return out;
}

std::string RealText(long double v, bool single) {
  if (!std::isfinite(v))
    throw rtl::EWriteError("An infinite or undefined real number cannot be written as text");
  char buf[64];
  // 21 significant digits bring an 80-bit value back exactly; 9 a single.
  std::snprintf(buf, sizeof buf, single ? "%.9Lg" : "%.21Lg", v);
  std::string s = buf;
  // A whole number prints without point or exponent, and 3 would read back as an integer; it
  // becomes 3.0, or 3.0s for a single.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  if (single) s += 's';
  return s;
}

// Text can hold a name only when it reads back as the same name.
const std::string& CheckedName(const std::string& name, const char* what) {
  bool ok = !name.empty() && IsIdentStart(name[0]);
  for (char c : name) ok = ok && IsIdentChar(c);
  // Reserved words are refused for all uses of a name, because a property called End would close
  // its object, and an identifier True would come back as a Boolean.
  for (const char* word : {"object", "inherited", "inline", "end", "True", "False", "nil", "Null"})
    ok = ok && !rtl::SameText(name, word);
  if (!ok)
    throw rtl::EWriteError(std::string("The ") + what + " \"" + name +
                           "\" cannot be written as text");
  return name;
}

class TextWriter {
 public:
  std::string out;

  void Object(const TObjectNode& node, int level) {
    Indent(level);
    if (node.flags & kFilerInline)
      out += "inline ";
    else if (node.flags & kFilerInherited)
      out += "inherited ";
    else
      out += "object ";
    if (!node.name.empty()) out += CheckedName(node.name, "object name") + ": ";
    out += CheckedName(node.class_name, "class name");
    if (node.flags & kFilerChildPos) out += " [" + rtl::IntToStr(node.child_pos) + "]";
    out += '\n';
    for (const TPropertyNode& p : node.properties) Property(p, level + 1);
    for (const TObjectNode& child : node.children) Object(child, level + 1);
    Indent(level);
    out += "end\n";
  }

 private:
  void Indent(int level) { out.append(static_cast<std::size_t>(level) * 2, ' '); }

  void Property(const TPropertyNode& p, int level) {
    Indent(level);
    out += CheckedName(p.name, "property name") + " = ";
    Value(p.value, level);
    out += '\n';
  }

  // level is the indentation of the line the value starts on; parts on further lines go one
  // deeper. The last line is left open, since Property and the list loop add their own breaks.
  void Value(const TValue& v, int level) {
    switch (v.kind) {
      case TValue::Kind::kNull:
        out += "Null";
        return;
      case TValue::Kind::kNil:
        out += "nil";
        return;
      case TValue::Kind::kInteger:
        out += rtl::IntToStr(v.integer);
        return;
      case TValue::Kind::kExtended:
        out += RealText(v.ExtendedValue(), false);
        return;
      case TValue::Kind::kSingle:
        out += RealText(v.SingleValue(), true);
        return;
      case TValue::Kind::kBoolean:
        out += v.integer != 0 ? "True" : "False";
        return;
      case TValue::Kind::kIdent:
        out += CheckedName(v.text, "identifier");
        return;
      case TValue::Kind::kString: {
        // Long texts continue on further lines, 64 characters a piece, never cut inside one.
        constexpr std::size_t kPiece = 64;
        std::string_view rest = v.text;
        // The first piece is written even when the text is empty, which gives ''.
        out += Quote(rest.substr(0, rtl::PrefixBytes(rest, kPiece)));
        rest.remove_prefix(rtl::PrefixBytes(rest, kPiece));
        while (!rest.empty()) {
          const std::size_t piece = rtl::PrefixBytes(rest, kPiece);
          // The '+' must be there: the reader joins pieces only across it, and inside a list a
          // piece without it would be another item.
          out += " +\n";
          Indent(level + 1);
          out += Quote(rest.substr(0, piece));
          rest.remove_prefix(piece);
        }
        return;
      }
      case TValue::Kind::kSet:
        out += '[';
        for (std::size_t i = 0; i < v.names.size(); ++i) {
          if (i > 0) out += ", ";
          out += CheckedName(v.names[i], "set member");
        }
        out += ']';
        return;
      case TValue::Kind::kBinary: {
        static const char kHex[] = "0123456789ABCDEF";
        out += '{';
        constexpr std::size_t kPerLine = 32;
        for (std::size_t i = 0; i < v.bytes.size(); ++i) {
          // Starts a new line before bytes 0, 32, 64 and so on, so a line holds up to 64 digits;
          // an empty block is {}.
          if (i % kPerLine == 0) {
            out += '\n';
            Indent(level + 1);
          }
          out += kHex[v.bytes[i] >> 4];
          out += kHex[v.bytes[i] & 15];
        }
        out += '}';
        return;
      }
      case TValue::Kind::kList:
        out += '(';
        for (const TValue& item : v.items) {
          // The line break is also the separator, without which 1 and 2 would read back as 12.
          out += '\n';
          Indent(level + 1);
          Value(item, level + 1);
        }
        out += ')';
        return;
      case TValue::Kind::kCollection:
        out += '<';
        for (const TCollectionItemNode& item : v.collection) {
          out += '\n';
          Indent(level + 1);
          out += "item";
          if (item.index) out += " [" + rtl::IntToStr(*item.index) + "]";
          out += '\n';
          for (const TPropertyNode& p : item.properties) Property(p, level + 2);
          Indent(level + 1);
          out += "end";
        }
        out += '>';
        return;
    }
  }
};

}  // namespace

TObjectNode ReadTextForm(std::string_view text) {
  return rtl::TranslateOutOfMemory([&] { return TextReader(text).ReadRoot(); });
}

std::string WriteTextForm(const TObjectNode& root) {
  return rtl::TranslateOutOfMemory([&] {
    TextWriter w;
    w.Object(root, 0);
    // out is a member of a local object, which a plain return would copy.
    return std::move(w.out);
  });
}

}  // namespace ui
