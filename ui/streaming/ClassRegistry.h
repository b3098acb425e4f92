/// @file
/// The class registry: for each class that forms may name, its factory, its parent class, its
/// published properties in declaration order, and (for form classes) the fields bound to
/// components by name and the methods that event properties name.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/core/Collection.h"
#include "ui/core/Component.h"
#include "ui/streaming/FormTree.h"

namespace ui {

/// How a published property is stored in a form, and so how the reader and writer treat it.
enum class TPropKind {
  pkInteger,      ///< whole numbers; may spell some values by name (charsets, cursors)
  pkEnumeration,  ///< one name of a table
  pkSet,          ///< names of a table
  pkBoolean,      ///< True or False
  pkString,       ///< a text, UTF-8
  pkColor,        ///< a colour name or a number
  pkComponent,    ///< the name of a component of the same form, resolved after loading
  pkEvent,        ///< the name of a published method of the form
  pkSubObject,    ///< an owned object whose properties are stored by dotted names (Font.Height)
  pkBinary,       ///< a block of bytes (Picture.Data)
  pkCollection,   ///< an owned collection, stored as its items with their own class's properties
};

/// A name of an enumeration value or of a special integer ({value, "name"}).
struct TIdentName {
  std::int64_t value;     ///< The value named.
  std::string_view name;  ///< Its name, as forms spell it ("bvRaised").
};
/// The names of one enumeration's values, or of an integer's special values.
using TIdentTable = std::span<const TIdentName>;

/// An event handler bound to a published method of a form. Event properties hold it inside
/// their std::function, so that a writer can name the method again.
template <class Sig>
struct TMethodBinding;
/// The binding of a method with the parameters A... (see the primary template).
template <class R, class... A>
struct TMethodBinding<R(A...)> {
  std::string name;             ///< The method's published name ("Timer1Timer").
  std::function<R(A...)> call;  ///< The method, bound to its form.
  /// Calls the method.
  R operator()(A... args) const { return call(std::forward<A>(args)...); }
};

/// One published property of a class: how a form stores it, and how to read and assign it.
struct TPropInfo {
  std::string name;                       ///< As forms spell it ("ValueMax").
  TPropKind kind = TPropKind::pkInteger;  ///< How it is stored.
  TIdentTable idents;                     ///< enumeration and set names; optional names of integers
  std::string sub_class;                  ///< pkSubObject: the registered class of the sub-object
  /// Reads the value as the form stores it (all kinds but pkSubObject).
  std::function<TValue(TObject&)> get;
  /// Assigns a stored value (integer, enumeration, set, Boolean, string, colour, binary).
  /// Raises rtl::EReadError for a value of the wrong kind or range.
  std::function<void(TObject&, const TValue&)> set;
  /// pkComponent: assigns a resolved component (or null); false when it has the wrong class.
  std::function<bool(TObject&, TComponent*)> set_component;
  /// pkEvent: the parameters its handlers take, and assigning a handler (null to clear): a
  /// published method bound to its form (MethodBinder::bind) whose signature is that one.
  std::string_view event_signature;
  std::function<void(TObject&, const std::any* handler)> set_event;  ///< See event_signature.
  /// pkSubObject: the owned object.
  std::function<TObject&(TObject&)> object;
  /// pkCollection: the owned collection.
  std::function<TCollection&(TObject&)> collection;
  /// Whether a writer stores the property; empty means always.
  std::function<bool(TObject&)> stored;
  /// For the property reference: the value's type where the kind alone does not say it (an
  /// integer's width, a short string), and how assigning it refreshes the control, as the
  /// class registering it states ("" for the class library's own behaviour).
  std::string type;
  std::string refresh;  ///< See type.
};

/// What the registry knows of one class.
class TClassInfo {
 public:
  /// Makes a component of the class, owned by `owner`; empty for a class that forms do not
  /// create (an abstract one, a sub-object's).
  using Factory = std::function<TComponent*(TComponent* owner)>;
  /// Sets the form's field to `component` (null clears it); false when the component's class
  /// does not fit the field.
  using FieldSetter = std::function<bool(TComponent& root, TComponent* component)>;
  /// A published method: its parameters as an event type spells them ("(Sender: TObject)"),
  /// and binding it to a form of the class: a std::function of that signature.
  struct MethodBinder {
    std::string_view signature;                      ///< "(Sender: TObject)" and the like.
    std::function<std::any(TComponent& root)> bind;  ///< The handler, bound to `root`.
  };

  /// A class `name` derived from `parent` ("" for none); see RegisterClassInfo.
  TClassInfo(std::string name, std::string parent, Factory factory);

  /// The class name, as registered.
  const std::string& Name() const { return name_; }
  /// The parent class's name; "" for none.
  const std::string& ParentName() const { return parent_; }
  /// The registered parent class; null for none or one not registered.
  const TClassInfo* Parent() const;
  /// Whether forms may create it: it has a factory.
  bool CanCreate() const { return static_cast<bool>(factory_); }
  /// A new component of the class (CanCreate must be true).
  TComponent* Create(TComponent* owner) const { return factory_(owner); }
  /// True for this class and its descendants.
  bool InheritsFrom(std::string_view class_name) const;

  /// The published properties, inherited first, in declaration order; then the properties that
  /// are stored after them (the design position of non-visual components).
  std::vector<const TPropInfo*> Properties() const;
  /// A published or trailing property of this class or an ancestor (case-insensitive).
  const TPropInfo* FindProperty(std::string_view name) const;
  /// The published field of that name of this class or an ancestor; null for none.
  const FieldSetter* FindField(std::string_view name) const;
  /// The published method of that name of this class or an ancestor; null for none.
  const MethodBinder* FindMethod(std::string_view name) const;

  /// Adds a published property after the others; returns it for further settings.
  TPropInfo& AddPublished(TPropInfo info);
  TPropInfo& AddDeclared(TPropInfo info);  ///< available for descendants to publish
  /// Adds a property stored after all published ones (DesignInfo's Left and Top).
  TPropInfo& AddTrailing(TPropInfo info);
  /// Publishes a property declared by an ancestor; raises std::logic_error when there is none.
  void Publish(std::string_view name);
  /// Adds a published field: the component of that name is bound to it as it is created.
  void AddField(std::string name, FieldSetter setter);
  /// Adds a published method that event properties may name.
  void AddMethod(std::string name, MethodBinder binder);
  /// The class's own published methods, in the order added.
  const std::vector<std::pair<std::string, MethodBinder>>& Methods() const { return methods_; }

 private:
  const TPropInfo* FindDeclared(std::string_view name) const;

  std::string name_;
  std::string parent_;
  Factory factory_;
  std::vector<TPropInfo> declared_;
  std::vector<TPropInfo> trailing_;
  /// Own published entries, including copies of re-published ancestor declarations.
  std::vector<TPropInfo> own_published_;
  std::vector<std::pair<std::string, FieldSetter>> fields_;
  std::vector<std::pair<std::string, MethodBinder>> methods_;
};

/// Registers (or registers again, replacing the old entry) a class. Register parents first:
/// publishing an inherited declaration copies it from the registered ancestor.
TClassInfo& RegisterClassInfo(std::string name, std::string parent, TClassInfo::Factory factory);
/// The registered class of that name (case-insensitive), or null.
const TClassInfo* FindClassInfo(std::string_view name);
/// Like FindClassInfo, but raises rtl::EClassNotFound "Class TFoo not found".
const TClassInfo& GetClassInfo(std::string_view name);

/// Names of the class library's enumerations, for registrations and messages.
std::string_view IdentToName(TIdentTable table, std::int64_t value);  ///< "" when unnamed
/// The value of `name` (case-insensitive) in `table`; false when the table has no such name.
bool NameToIdent(TIdentTable table, std::string_view name, std::int64_t& value);

bool SameName(std::string_view a, std::string_view b);  ///< case-insensitive, as names compare

}  // namespace ui
