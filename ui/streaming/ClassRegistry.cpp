/*
 * Keeps the program-wide table of classes that forms can name and answers lookups in it.
 * RegisterClassInfo makes an entry, the Add methods and Publish fill it, and the Find methods
 * search it afterwards. A parent is held by name and looked up anew at each step, so a class sees
 * whichever parent is registered at that moment. Names compare without regard to case throughout.
 */
#include "ui/streaming/ClassRegistry.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <stdexcept>

#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "ui/streaming/ClassBuilder.h"

namespace ui {
namespace {

// The local static is built on first use, so registrations running during static initialisation
// find it ready. The unique_ptr keeps each TClassInfo at a fixed address while the map grows.
std::map<std::string, std::unique_ptr<TClassInfo>, rtl::TTextLess>& Registry() {
  static std::map<std::string, std::unique_ptr<TClassInfo>, rtl::TTextLess> registry;
  return registry;
}

// A chain of parents that loops (a registration mistake) must not hang the lookups.
constexpr int kMaxClassDepth = 64;

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  return rtl::SameText(a, b);
}

// When two names share a value, the first in the table wins.
std::string_view IdentToName(TIdentTable table, std::int64_t value) {
  for (const TIdentName& n : table)
    if (n.value == value) return n.name;
  return {};
}

// Writes value only on a match, so the caller's earlier value survives a failed lookup.
bool NameToIdent(TIdentTable table, std::string_view name, std::int64_t& value) {
  for (const TIdentName& n : table) {
    if (SameName(n.name, name)) {
      value = n.value;
      return true;
    }
  }
  return false;
}

TClassInfo::TClassInfo(std::string name, std::string parent, Factory factory)
    : name_(std::move(name)), parent_(std::move(parent)), factory_(std::move(factory)) {}

// Null means a class without a parent or one whose parent is not registered; the walks end the
// chain at either.
const TClassInfo* TClassInfo::Parent() const {
  return parent_.empty() ? nullptr : FindClassInfo(parent_);
}

// If A and B name each other as parent, asking either about C stops after 64 steps and gives
// false.
bool TClassInfo::InheritsFrom(std::string_view class_name) const {
  const TClassInfo* c = this;
  for (int i = 0; c != nullptr && i < kMaxClassDepth; ++i, c = c->Parent())
    if (SameName(c->name_, class_name)) return true;
  return false;
}

// If an ancestor publishes Left and Top and has a trailing X, and a descendant publishes Top and
// Width, the result is Left, Top, Width, X, with Top being the ancestor's entry. The pointers lead
// into the classes' own vectors, so adding properties to those classes later can invalidate them.
std::vector<const TPropInfo*> TClassInfo::Properties() const {
  std::vector<const TClassInfo*> chain;  // root class first
  for (const TClassInfo* c = this; c != nullptr && chain.size() < kMaxClassDepth; c = c->Parent())
    chain.insert(chain.begin(), c);
  std::vector<const TPropInfo*> out;
  auto has = [&out](const std::string& name) {
    return std::any_of(out.begin(), out.end(),
                       [&](const TPropInfo* p) { return SameName(p->name, name); });
  };
  // A property published again by a descendant keeps the place its ancestor gave it.
  for (const TClassInfo* c : chain)
    for (const TPropInfo& p : c->own_published_)
      if (!has(p.name)) out.push_back(&p);
  for (const TClassInfo* c : chain)
    for (const TPropInfo& p : c->trailing_)
      if (!has(p.name)) out.push_back(&p);
  return out;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
  for (const TPropInfo* p : Properties())
    if (SameName(p->name, name)) return p;
  return nullptr;
}

// Searches the nearest class first, unlike Properties, which starts at the root class. Published
// entries count too, so a descendant can publish again what an ancestor already published.
const TPropInfo* TClassInfo::FindDeclared(std::string_view name) const {
  const TClassInfo* c = this;
  for (int i = 0; c != nullptr && i < kMaxClassDepth; ++i, c = c->Parent()) {
    for (const TPropInfo& p : c->declared_)
      if (SameName(p.name, name)) return &p;
    for (const TPropInfo& p : c->own_published_)
      if (SameName(p.name, name)) return &p;
  }
  return nullptr;
}

// The nearest class wins, so a descendant's field hides an ancestor's field of the same name.
const TClassInfo::FieldSetter* TClassInfo::FindField(std::string_view name) const {
  const TClassInfo* c = this;
  for (int i = 0; c != nullptr && i < kMaxClassDepth; ++i, c = c->Parent())
    for (const auto& [n, f] : c->fields_)
      if (SameName(n, name)) return &f;
  return nullptr;
}

const TClassInfo::MethodBinder* TClassInfo::FindMethod(std::string_view name) const {
  const TClassInfo* c = this;
  for (int i = 0; c != nullptr && i < kMaxClassDepth; ++i, c = c->Parent())
    for (const auto& [n, m] : c->methods_)
      if (SameName(n, name)) return &m;
  return nullptr;
}

// The returned reference holds only until the next entry is added to the same vector, which may
// move its elements.
TPropInfo& TClassInfo::AddPublished(TPropInfo info) {
  own_published_.push_back(std::move(info));
  return own_published_.back();
}
TPropInfo& TClassInfo::AddDeclared(TPropInfo info) {
  declared_.push_back(std::move(info));
  return declared_.back();
}
TPropInfo& TClassInfo::AddTrailing(TPropInfo info) {
  trailing_.push_back(std::move(info));
  return trailing_.back();
}

// The search starts at the parent, so the class's own declarations do not count. The entry is
// copied: changing the ancestor's entry later does not reach it.
void TClassInfo::Publish(std::string_view name) {
  const TClassInfo* parent = Parent();
  const TPropInfo* p = parent != nullptr ? parent->FindDeclared(name) : nullptr;
  if (p == nullptr)
    throw std::logic_error(name_ + " publishes " + std::string(name) +
                           ", which no registered ancestor declares");
  own_published_.push_back(*p);
}

void TClassInfo::AddField(std::string name, FieldSetter setter) {
  fields_.emplace_back(std::move(name), std::move(setter));
}
void TClassInfo::AddMethod(std::string name, MethodBinder binder) {
  methods_.emplace_back(std::move(name), std::move(binder));
}

// Registering a name again destroys the old TClassInfo, and pointers to it with it. The
// constructor gets a copy of name because the map key takes the original afterwards.
TClassInfo& RegisterClassInfo(std::string name, std::string parent, TClassInfo::Factory factory) {
  auto info = std::make_unique<TClassInfo>(name, std::move(parent), std::move(factory));
  TClassInfo& ref = *info;
  Registry()[std::move(name)] = std::move(info);
  return ref;
}

const TClassInfo* FindClassInfo(std::string_view name) {
  auto& reg = Registry();
  auto it = reg.find(std::string(name));
  return it != reg.end() ? it->second.get() : nullptr;
}

const TClassInfo& GetClassInfo(std::string_view name) {
  const TClassInfo* c = FindClassInfo(name);
  if (c == nullptr) throw rtl::EClassNotFound("Class " + std::string(name) + " not found");
  return *c;
}

namespace detail {

// The errors raised here name no property or position; FormLoader::Property catches them and adds
// both.
void ThrowValueKind(const TValue& got, const char* expected) {
  throw rtl::EReadError(std::string("Invalid property value: ") + expected + " expected, " +
                        TValue::KindName(got.kind) + " found");
}
void ThrowIntegerRange(std::int64_t value) {
  throw rtl::EReadError("Invalid property value: " + std::to_string(value) + " is out of range");
}
void ThrowUnknownIdent(std::string_view name, const char* what) {
  throw rtl::EReadError("Invalid property value: unknown " + std::string(what) + " '" +
                        std::string(name) + "'");
}

}  // namespace detail

}  // namespace ui
