/*
 * Builds and reads the values of the form tree. Each factory sets the kind and only the fields
 * that kind uses, leaving the rest at their defaults; equality relies on this, because it compares
 * all the value fields whatever the kind. Real numbers are kept as raw bytes and become C++
 * numbers again only in ExtendedValue and SingleValue.
 */
#include "ui/streaming/FormTree.h"

#include <cstring>

#include "rtl/Strings.h"

namespace ui {

static_assert(sizeof(long double) >= 10, "the 80-bit extended type is needed for vaExtended");

std::string TSourcePos::Describe() const {
  switch (unit) {
    case Unit::kByte:
      return " at byte offset " + rtl::IntToStr(static_cast<std::int64_t>(pos));
    case Unit::kLine:
      return " at line " + rtl::IntToStr(static_cast<std::int64_t>(pos));
    case Unit::kNone:
      break;
  }
  return "";
}

TValue TValue::Integer(std::int64_t v) {
  TValue r;
  r.kind = Kind::kInteger;
  r.integer = v;
  return r;
}
TValue TValue::String(std::string s, TStringEncoding encoding) {
  TValue r;
  r.kind = Kind::kString;
  r.text = std::move(s);
  r.encoding = encoding;
  return r;
}
TValue TValue::Ident(std::string s) {
  TValue r;
  r.kind = Kind::kIdent;
  r.text = std::move(s);
  return r;
}
TValue TValue::Boolean(bool b) {
  TValue r;
  r.kind = Kind::kBoolean;
  // Held as exactly 0 or 1, so that two true values compare equal.
  r.integer = b ? 1 : 0;
  return r;
}
TValue TValue::Binary(std::vector<std::uint8_t> b) {
  TValue r;
  r.kind = Kind::kBinary;
  r.bytes = std::move(b);
  return r;
}
TValue TValue::Set(std::vector<std::string> names) {
  TValue r;
  r.kind = Kind::kSet;
  r.names = std::move(names);
  return r;
}
TValue TValue::Nil() {
  TValue r;
  r.kind = Kind::kNil;
  return r;
}
TValue TValue::Extended(long double v) {
  TValue r;
  r.kind = Kind::kExtended;
  // On x86-64 a long double occupies 16 bytes, 6 of them padding with no defined content; keeping
  // 10 lets equal numbers compare equal byte by byte.
  r.bytes.resize(10);
  std::memcpy(r.bytes.data(), &v, 10);  // x86-64: the 80 bits are the first 10 bytes
  return r;
}
TValue TValue::Single(float v) {
  TValue r;
  r.kind = Kind::kSingle;
  r.bytes.resize(4);
  std::memcpy(r.bytes.data(), &v, 4);
  return r;
}

TValue TValue::Collection(std::vector<TCollectionItemNode> items) {
  TValue r;
  r.kind = Kind::kCollection;
  r.collection = std::move(items);
  return r;
}

long double TValue::ExtendedValue() const {
  // Starting from zero defines the bytes the copy does not reach, and gives 0 for a value that
  // does not hold exactly 10 bytes.
  long double v = 0;
  if (bytes.size() == 10) std::memcpy(&v, bytes.data(), 10);
  return v;
}

float TValue::SingleValue() const {
  float v = 0;
  if (bytes.size() == 4) std::memcpy(&v, bytes.data(), 4);
  return v;
}

const char* TValue::KindName(Kind kind) {
  switch (kind) {
    case Kind::kNull:
      return "Null";
    case Kind::kList:
      return "list";
    case Kind::kInteger:
      return "integer";
    case Kind::kExtended:
    // A Single and an Extended read the same in a message.
    case Kind::kSingle:
      return "real number";
    case Kind::kString:
      return "string";
    case Kind::kIdent:
      return "identifier";
    case Kind::kBoolean:
      return "Boolean";
    case Kind::kBinary:
      return "binary data";
    case Kind::kSet:
      return "set";
    case Kind::kNil:
      return "nil";
    case Kind::kCollection:
      return "collection";
  }
  // Reached only for a number outside the enumeration.
  return "value";
}

}  // namespace ui
