#include "ui/streaming/TextForm.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

namespace ui {
namespace {

bool IsIdentStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdentChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Token {
  enum class Type { kEnd, kIdent, kInteger, kReal, kString, kBinary, kSymbol };
  Type type = Type::kEnd;
  std::string text;                 // identifier, string contents, real number text
  std::int64_t integer = 0;         // kInteger
  char symbol = 0;                  // kSymbol; kReal: its suffix or 0
  std::vector<std::uint8_t> bytes;  // kBinary
  std::size_t line = 1;
};

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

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
    return std::move(next_);
  }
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
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '$' ||
        (c == '-' && pos_ + 1 < text_.size() &&
         (std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])) || text_[pos_ + 1] == '$')))
      return Number(t);
    if (c == '\'' || c == '#') return String(t);
    if (c == '{') return BinaryBlock(t);
    if (std::string_view("=:[](),+").find(c) != std::string_view::npos) {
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
    if (!AtEnd() && Cur() == '.' && pos_ + 1 < text_.size() &&
        std::isdigit(static_cast<unsigned char>(text_[pos_ + 1]))) {
      real = true;
      ++pos_;
      while (!AtEnd() && std::isdigit(static_cast<unsigned char>(Cur()))) ++pos_;
    }
    if (!AtEnd() && (Cur() == 'e' || Cur() == 'E')) {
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
      if (!AtEnd() && (Cur() == 's' || Cur() == 'S')) {
        t.symbol = 's';
        ++pos_;
      }
    } else {
      t.type = Token::Type::kInteger;
      std::uint64_t v = 0;
      const std::uint64_t limit =
          negative ? std::uint64_t{1} << 63
                   : static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
      for (char d : digits) {
        if (d == '-') continue;
        std::uint64_t digit = static_cast<std::uint64_t>(d - '0');
        if (v > (limit - digit) / 10) Fail("Integer out of range: " + digits, line_);
        v = v * 10 + digit;
      }
      t.integer = negative ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
    }
    if (!AtEnd() && IsIdentChar(Cur())) Fail("Invalid number " + digits, line_);
    return t;
  }

  // A string: quoted parts and #nn character codes, written without space between them.
  Token String(Token& t) {
    t.type = Token::Type::kString;
    while (!AtEnd() && (Cur() == '\'' || Cur() == '#')) {
      if (Cur() == '\'') {
        ++pos_;
        for (;;) {
          if (AtEnd() || Cur() == '\n' || Cur() == '\r') Fail("Unterminated string", line_);
          if (Cur() == '\'') {
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
              t.text += '\'';
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          t.text += Cur();
          ++pos_;
        }
      } else {
        ++pos_;
        unsigned code = 0;
        std::size_t digits = 0;
        if (!AtEnd() && Cur() == '$') {
          ++pos_;
          while (!AtEnd() && HexDigit(Cur()) >= 0 && code <= 255) {
            code = code * 16 + static_cast<unsigned>(HexDigit(Cur()));
            ++pos_;
            ++digits;
          }
        } else {
          while (!AtEnd() && std::isdigit(static_cast<unsigned char>(Cur())) && code <= 255) {
            code = code * 10 + static_cast<unsigned>(Cur() - '0');
            ++pos_;
            ++digits;
          }
        }
        if (digits == 0) Fail("Character code expected after '#'", line_);
        if (code > 255) Fail("Character code out of range (0 to 255)", line_);
        t.text += static_cast<char>(code);
      }
    }
    return t;
  }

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

  Token Expect(Token::Type type, const char* what) {
    Token t = lex_.Next();
    if (t.type != type) lex_.Fail(std::string(what) + " expected", t.line);
    return t;
  }
  void ExpectSymbol(char c) {
    Token t = lex_.Next();
    if (t.type != Token::Type::kSymbol || t.symbol != c)
      lex_.Fail(std::string("'") + c + "' expected", t.line);
  }
  bool PeekSymbol(char c) {
    const Token& t = lex_.Peek();
    return t.type == Token::Type::kSymbol && t.symbol == c;
  }

  TObjectNode Object(int depth) {
    Token kw = lex_.Next();
    if (!IsObjectKeyword(kw)) lex_.Fail("'object' expected", kw.line);
    if (depth >= kMaxFormNesting) lex_.Fail("Objects nested too deeply", kw.line);
    TObjectNode node;
    node.where = TSourcePos::Line(kw.line);
    if (rtl::SameText(kw.text, "inherited")) node.flags |= kFilerInherited;
    if (rtl::SameText(kw.text, "inline")) node.flags |= kFilerInline;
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
      Token name = Expect(Token::Type::kIdent, "Property name");
      TPropertyNode prop;
      prop.where = TSourcePos::Line(name.line);
      prop.name = name.text;
      ExpectSymbol('=');
      prop.value = Value(depth + 1);
      node.properties.push_back(std::move(prop));
    }
    return node;
  }

  TValue Value(int depth) {
    Token t = lex_.Next();
    if (depth >= kMaxFormNesting) lex_.Fail("Values nested too deeply", t.line);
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
        std::string s = std::move(t.text);
        while (PeekSymbol('+')) {
          lex_.Next();
          Token more = lex_.Next();
          if (more.type != Token::Type::kString) lex_.Fail("String expected after '+'", more.line);
          s += more.text;
        }
        return TValue::String(std::move(s));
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

  Lexer lex_;
};

// --- writing ---

std::string Quote(std::string_view s) {
  if (s.empty()) return "''";
  std::string out;
  bool open = false;
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 32 && c < 127) {
      if (!open) out += '\'';
      open = true;
      out += ch;
      if (ch == '\'') out += '\'';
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
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  if (single) s += 's';
  return s;
}

// Text can hold a name only when it reads back as the same name.
const std::string& CheckedName(const std::string& name, const char* what) {
  bool ok = !name.empty() && IsIdentStart(name[0]);
  for (char c : name) ok = ok && IsIdentChar(c);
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
    for (const TPropertyNode& p : node.properties) {
      Indent(level + 1);
      out += CheckedName(p.name, "property name") + " = ";
      Value(p.value, level + 1);
      out += '\n';
    }
    for (const TObjectNode& child : node.children) Object(child, level + 1);
    Indent(level);
    out += "end\n";
  }

 private:
  void Indent(int level) { out.append(static_cast<std::size_t>(level) * 2, ' '); }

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
        // Long texts continue on further lines, 64 characters a piece.
        constexpr std::size_t kPiece = 64;
        if (v.text.size() <= kPiece) {
          out += Quote(v.text);
          return;
        }
        for (std::size_t i = 0; i < v.text.size(); i += kPiece) {
          if (i > 0) {
            out += " +\n";
            Indent(level + 1);
          }
          out += Quote(std::string_view(v.text).substr(i, kPiece));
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
          out += '\n';
          Indent(level + 1);
          Value(item, level + 1);
        }
        out += ')';
        return;
    }
  }
};

}  // namespace

TObjectNode ReadTextForm(std::string_view text) {
  return TextReader(text).ReadRoot();
}

std::string WriteTextForm(const TObjectNode& root) {
  TextWriter w;
  w.Object(root, 0);
  return std::move(w.out);
}

}  // namespace ui
