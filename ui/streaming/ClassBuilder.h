/// @file
/// Typed registration of published properties: getters and setters of a class become the
/// form-level readers and writers of TPropInfo, with the value checks that loading needs.
///
///   ui::TClassBuilder<TFoo>("TFoo", "TGraphicControl")
///       .Integer("Divisor", &TFoo::Divisor, &TFoo::SetDivisor)
///       .Enumeration("Bevel", kBevelNames, &TFoo::Bevel, &TFoo::SetBevel)
///       .Default(bvRaised);
#pragma once

#include <concepts>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "rtl/Exceptions.h"
#include "rtl/ShortString.h"
#include "ui/graphics/Color.h"
#include "ui/streaming/ClassRegistry.h"
#include "ui/streaming/EventSignatures.h"

namespace ui {

namespace detail {

[[noreturn]] void ThrowValueKind(const TValue& got, const char* expected);
[[noreturn]] void ThrowIntegerRange(std::int64_t value);
[[noreturn]] void ThrowUnknownIdent(std::string_view name, const char* what);

template <class C>
C& Cast(TObject& obj) {
  // The registry finds classes by the object's own class name, so this holds unless a class
  // registered accessors of another class.
  return dynamic_cast<C&>(obj);
}

/// "8-bit unsigned" and the like, for the property reference.
template <class T>
std::string IntegerType() {
  if constexpr (std::is_enum_v<T> || std::is_same_v<T, bool>) {
    return {};
  } else {
    return std::to_string(sizeof(T) * 8) + (std::is_signed_v<T> ? "-bit signed" : "-bit unsigned");
  }
}

template <class T>
T CheckedInteger(std::int64_t v) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(v);
  } else {
    if (!std::in_range<T>(v)) ThrowIntegerRange(v);
    return static_cast<T>(v);
  }
}

/// The call signature of a std::function.
template <class F>
struct Signature;
template <class Sig>
struct Signature<std::function<Sig>> {
  using type = Sig;
};

}  // namespace detail

/// The drag and mouse events that controls publish again, in their published order; OnStartDrag
/// follows them, after any event a class adds in between.
inline constexpr std::string_view kDragMouseEvents[] = {"OnDragDrop",  "OnDragOver",  "OnEndDrag",
                                                        "OnMouseDown", "OnMouseMove", "OnMouseUp"};

/// Registers class C and its published properties, fields and methods, one call a property,
/// in the order forms store them; each call returns the builder.
template <class C>
class TClassBuilder {
 public:
  /// Registers C under `name` with `parent` as its parent class. Classes constructible from an
  /// owner get a factory; others (fonts, pens, pictures) can only be sub-objects.
  TClassBuilder(std::string name, std::string parent)
      : info_(RegisterClassInfo(std::move(name), std::move(parent), MakeFactory())) {}

  /// The class's registry entry.
  TClassInfo& Info() { return info_; }

  /// Following properties go to the pool that descendants publish by name, or behind the
  /// published ones (stored last), or back to the published list.
  TClassBuilder& Declared() { return Mode(kDeclared); }
  TClassBuilder& Trailing() { return Mode(kTrailing); }    ///< See Declared.
  TClassBuilder& Published() { return Mode(kPublished); }  ///< See Declared.
  /// Publishes a property an ancestor declared (std::logic_error when there is none).
  TClassBuilder& Publish(std::string_view name) {
    info_.Publish(name);
    last_ = nullptr;
    return *this;
  }
  /// Publishes each of `names` in turn.
  TClassBuilder& Publish(std::span<const std::string_view> names) {
    for (std::string_view name : names) Publish(name);
    return *this;
  }

  /// An integer property: G returns it, S takes it; `names` spells special values by name
  /// (crDefault). Loading refuses a value outside S's type with rtl::EReadError.
  template <class G, class S>
  TClassBuilder& Integer(std::string name, G get, S set, TIdentTable names = {}) {
    using T = Result<G>;
    TPropInfo p = Base(std::move(name), TPropKind::pkInteger);
    p.idents = names;
    p.type = detail::IntegerType<T>();
    p.get = [get, names](TObject& o) {
      auto v = static_cast<std::int64_t>(std::invoke(get, detail::Cast<C>(o)));
      std::string_view n = IdentToName(names, v);
      return n.empty() ? TValue::Integer(v) : TValue::Ident(std::string(n));
    };
    p.set = [set, names](TObject& o, const TValue& v) {
      std::int64_t i = 0;
      if (v.kind == TValue::Kind::kIdent && !names.empty()) {
        if (!NameToIdent(names, v.text, i)) detail::ThrowUnknownIdent(v.text, "value");
      } else if (v.kind == TValue::Kind::kInteger) {
        i = v.integer;
      } else {
        detail::ThrowValueKind(v, "integer");
      }
      std::invoke(set, detail::Cast<C>(o), detail::CheckedInteger<T>(i));
    };
    return Add(std::move(p));
  }

  /// An enumeration, stored by the names of `names`; an unknown name raises rtl::EReadError.
  template <class G, class S>
  TClassBuilder& Enumeration(std::string name, TIdentTable names, G get, S set) {
    using T = Result<G>;
    TPropInfo p = Base(std::move(name), TPropKind::pkEnumeration);
    p.idents = names;
    p.get = [get, names](TObject& o) {
      auto v = static_cast<std::int64_t>(std::invoke(get, detail::Cast<C>(o)));
      std::string_view n = IdentToName(names, v);
      if (n.empty()) throw rtl::EWriteError("Enumeration value without a name");
      return TValue::Ident(std::string(n));
    };
    p.set = [set, names](TObject& o, const TValue& v) {
      if (v.kind != TValue::Kind::kIdent) detail::ThrowValueKind(v, "identifier");
      std::int64_t i = 0;
      if (!NameToIdent(names, v.text, i)) detail::ThrowUnknownIdent(v.text, "enumeration value");
      std::invoke(set, detail::Cast<C>(o), static_cast<T>(i));
    };
    return Add(std::move(p));
  }

  /// G returns a TSet<E>.
  template <class G, class S>
  TClassBuilder& Set(std::string name, TIdentTable names, G get, S set) {
    using T = Result<G>;
    TPropInfo p = Base(std::move(name), TPropKind::pkSet);
    p.idents = names;
    p.get = [get, names](TObject& o) {
      std::uint32_t bits = std::invoke(get, detail::Cast<C>(o)).Bits();
      std::vector<std::string> out;
      for (const TIdentName& n : names)
        if (n.value >= 0 && n.value < 32 && (bits >> n.value) & 1) out.emplace_back(n.name);
      return TValue::Set(std::move(out));
    };
    p.set = [set, names](TObject& o, const TValue& v) {
      if (v.kind != TValue::Kind::kSet) detail::ThrowValueKind(v, "set");
      std::uint32_t bits = 0;
      for (const std::string& member : v.names) {
        std::int64_t i = 0;
        if (!NameToIdent(names, member, i) || i < 0 || i >= 32)
          detail::ThrowUnknownIdent(member, "set member");
        bits |= std::uint32_t{1} << i;
      }
      std::invoke(set, detail::Cast<C>(o), T::FromBits(bits));
    };
    return Add(std::move(p));
  }

  /// A Boolean, stored as True or False.
  template <class G, class S>
  TClassBuilder& Boolean(std::string name, G get, S set) {
    TPropInfo p = Base(std::move(name), TPropKind::pkBoolean);
    p.get = [get](TObject& o) {
      return TValue::Boolean(static_cast<bool>(std::invoke(get, detail::Cast<C>(o))));
    };
    p.set = [set](TObject& o, const TValue& v) {
      if (v.kind != TValue::Kind::kBoolean) detail::ThrowValueKind(v, "Boolean");
      std::invoke(set, detail::Cast<C>(o), v.integer != 0);
    };
    return Add(std::move(p));
  }

  /// Texts are stored when they are not empty, unless Stored/Default say otherwise.
  template <class G, class S>
  TClassBuilder& String(std::string name, G get, S set) {
    TPropInfo p = Base(std::move(name), TPropKind::pkString);
    if constexpr (std::is_same_v<Result<G>, rtl::ShortString>) p.type = "short string";
    p.get = [get](TObject& o) {
      return TValue::String(Text(std::invoke(get, detail::Cast<C>(o))));
    };
    p.set = [set](TObject& o, const TValue& v) {
      if (v.kind != TValue::Kind::kString) detail::ThrowValueKind(v, "string");
      std::invoke(set, detail::Cast<C>(o), v.text);
    };
    p.stored = [get](TObject& o) { return !Text(std::invoke(get, detail::Cast<C>(o))).empty(); };
    return Add(std::move(p));
  }

  /// A TColor, stored by name where it has one (clBtnFace), else as a number.
  template <class G, class S>
  TClassBuilder& Color(std::string name, G get, S set) {
    TPropInfo p = Base(std::move(name), TPropKind::pkColor);
    p.get = [get](TObject& o) {
      TColor c = std::invoke(get, detail::Cast<C>(o));
      if (auto n = ColorName(c)) return TValue::Ident(std::string(*n));
      return TValue::Integer(c);
    };
    p.set = [set](TObject& o, const TValue& v) {
      TColor c = 0;
      if (v.kind == TValue::Kind::kIdent) {
        auto named = ColorFromName(v.text);
        if (!named) detail::ThrowUnknownIdent(v.text, "colour");
        c = *named;
      } else if (v.kind == TValue::Kind::kInteger) {
        // Colours are 32-bit patterns: system colours are negative as signed numbers.
        if (v.integer < INT32_MIN || v.integer > UINT32_MAX) detail::ThrowIntegerRange(v.integer);
        c = static_cast<TColor>(static_cast<std::uint32_t>(v.integer));
      } else {
        detail::ThrowValueKind(v, "colour");
      }
      std::invoke(set, detail::Cast<C>(o), c);
    };
    return Add(std::move(p));
  }

  /// A borrowed reference to a component of class T, stored by name when assigned.
  template <class T, class G, class S>
  TClassBuilder& Component(std::string name, G get, S set) {
    TPropInfo p = Base(std::move(name), TPropKind::pkComponent);
    p.get = [get](TObject& o) {
      TComponent* c = std::invoke(get, detail::Cast<C>(o));
      return c != nullptr ? TValue::Ident(c->Name()) : TValue::Nil();
    };
    p.set_component = [set](TObject& o, TComponent* c) {
      T* t = dynamic_cast<T*>(c);
      if (c != nullptr && t == nullptr) return false;
      std::invoke(set, detail::Cast<C>(o), t);
      return true;
    };
    p.stored = [get](TObject& o) { return std::invoke(get, detail::Cast<C>(o)) != nullptr; };
    return Add(std::move(p));
  }

  /// An event: G returns the handler (a std::function of an event type, or a reference to one),
  /// S takes one. Stored when it holds a method bound by name. Only methods of the same
  /// signature can be bound to it.
  template <class G, class S>
  TClassBuilder& Event(std::string name, G get, S set) {
    using E = Result<G>;
    using Binding = TMethodBinding<typename detail::Signature<E>::type>;
    TPropInfo p = Base(std::move(name), TPropKind::pkEvent);
    p.event_signature = TEventSignature<typename detail::Signature<E>::type>::kText;
    p.get = [get](TObject& o) {
      const E& e = std::invoke(get, detail::Cast<C>(o));
      const Binding* m = e.template target<Binding>();
      return m != nullptr ? TValue::Ident(m->name) : TValue::Nil();
    };
    p.set_event = [set](TObject& o, const std::any* bound) {
      E handler;
      if (bound != nullptr) handler = std::any_cast<E>(*bound);
      std::invoke(set, detail::Cast<C>(o), std::move(handler));
    };
    p.stored = [get](TObject& o) {
      const E& e = std::invoke(get, detail::Cast<C>(o));
      return e.template target<Binding>() != nullptr;
    };
    return Add(std::move(p));
  }
  /// An event held in a public member.
  template <class E>
  TClassBuilder& EventField(std::string name, E C::*field) {
    return Event(
        std::move(name), [field](C& c) -> const E& { return c.*field; },
        [field](C& c, E e) { c.*field = std::move(e); });
  }

  /// An owned object of the registered class `sub_class`; G returns a reference to it.
  template <class G>
  TClassBuilder& SubObject(std::string name, std::string sub_class, G get) {
    TPropInfo p = Base(std::move(name), TPropKind::pkSubObject);
    p.sub_class = std::move(sub_class);
    p.object = [get](TObject& o) -> TObject& { return std::invoke(get, detail::Cast<C>(o)); };
    return Add(std::move(p));
  }

  /// An owned collection: G returns a reference to it. Its items are stored with the properties
  /// registered for their own class; the collection is stored always, an empty one too.
  template <class G>
  TClassBuilder& Collection(std::string name, G get) {
    TPropInfo p = Base(std::move(name), TPropKind::pkCollection);
    p.collection = [get](TObject& o) -> TCollection& {
      return std::invoke(get, detail::Cast<C>(o));
    };
    return Add(std::move(p));
  }

  /// A block of bytes: G returns a byte vector, S takes a span of them.
  template <class G, class S>
  TClassBuilder& Binary(std::string name, G get, S set) {
    TPropInfo p = Base(std::move(name), TPropKind::pkBinary);
    p.get = [get](TObject& o) { return TValue::Binary(std::invoke(get, detail::Cast<C>(o))); };
    p.set = [set](TObject& o, const TValue& v) {
      if (v.kind != TValue::Kind::kBinary) detail::ThrowValueKind(v, "binary data");
      std::invoke(set, detail::Cast<C>(o), std::span<const std::uint8_t>(v.bytes));
    };
    return Add(std::move(p));
  }

  /// Store-rules of the property added last: stored unless it equals `value`, or when `pred`
  /// holds, or never.
  template <class V>
  TClassBuilder& Default(V value) {
    TPropInfo& p = Last();
    auto get = p.get;
    TValue def;
    if constexpr (std::is_same_v<V, bool>) {
      def = TValue::Boolean(value);
    } else {
      def = TValue::Integer(static_cast<std::int64_t>(value));
    }
    TIdentTable names = p.idents;
    TPropKind kind = p.kind;
    p.stored = [get, def, names, kind](TObject& o) {
      TValue v = get(o);
      if (v.kind == TValue::Kind::kIdent && kind != TPropKind::pkColor) {
        std::int64_t i = 0;
        return !(NameToIdent(names, v.text, i) && def.kind == TValue::Kind::kInteger &&
                 i == def.integer);
      }
      if (v.kind == TValue::Kind::kIdent) {
        auto c = ColorFromName(v.text);
        return !(c && def.kind == TValue::Kind::kInteger && *c == def.integer);
      }
      return !(v == def);
    };
    return *this;
  }
  /// Stored when `pred` (called with the object) holds.
  template <class P>
  TClassBuilder& Stored(P pred) {
    Last().stored = [pred](TObject& o) {
      return static_cast<bool>(std::invoke(pred, detail::Cast<C>(o)));
    };
    return *this;
  }
  /// Never stored: read-only for forms.
  TClassBuilder& NotStored() {
    Last().stored = [](TObject&) { return false; };
    return *this;
  }
  /// How assigning the property added last refreshes the control, for the property reference.
  TClassBuilder& Refresh(std::string rule) {
    Last().refresh = std::move(rule);
    return *this;
  }

  /// Form classes: a field bound to the component of that name, and a published method.
  template <class T>
  TClassBuilder& Field(std::string name, T* C::*member) {
    info_.AddField(std::move(name), [member](TComponent& root, TComponent* c) {
      T* t = dynamic_cast<T*>(c);
      if (c != nullptr && t == nullptr) return false;
      detail::Cast<C>(root).*member = t;
      return true;
    });
    return *this;
  }
  /// A published method, bindable to the events whose handlers take its parameters.
  template <class... A>
  TClassBuilder& Method(std::string name, void (C::*method)(A...)) {
    using Sig = void(A...);
    info_.AddMethod(name, TClassInfo::MethodBinder{
                              TEventSignature<Sig>::kText, [name, method](TComponent& root) {
                                C* self = &detail::Cast<C>(root);
                                std::function<Sig> handler =
                                    TMethodBinding<Sig>{name, [self, method](A... args) {
                                                          (self->*method)(std::forward<A>(args)...);
                                                        }};
                                return std::any(std::move(handler));
                              }});
    return *this;
  }

 private:
  enum ModeKind { kPublished, kDeclared, kTrailing };

  template <class G>
  using Result = std::remove_cvref_t<std::invoke_result_t<G, C&>>;

  static TClassInfo::Factory MakeFactory() {
    if constexpr (std::is_constructible_v<C, TComponent*> && !std::is_abstract_v<C>) {
      return [](TComponent* owner) -> TComponent* { return new C(owner); };
    } else {
      return nullptr;
    }
  }
  static std::string Text(const std::string& s) { return s; }
  static std::string Text(const rtl::ShortString& s) { return s.Str(); }

  TClassBuilder& Mode(ModeKind m) {
    mode_ = m;
    return *this;
  }
  static TPropInfo Base(std::string name, TPropKind kind) {
    TPropInfo p;
    p.name = std::move(name);
    p.kind = kind;
    return p;
  }
  TClassBuilder& Add(TPropInfo p) {
    switch (mode_) {
      case kPublished:
        last_ = &info_.AddPublished(std::move(p));
        break;
      case kDeclared:
        last_ = &info_.AddDeclared(std::move(p));
        break;
      case kTrailing:
        last_ = &info_.AddTrailing(std::move(p));
        break;
    }
    return *this;
  }
  TPropInfo& Last() {
    if (last_ == nullptr) throw std::logic_error("no property to qualify");
    return *last_;
  }

  TClassInfo& info_;
  ModeKind mode_ = kPublished;
  TPropInfo* last_ = nullptr;
};

}  // namespace ui
