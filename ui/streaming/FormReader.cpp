/*
 * Builds live components from a form description, beneath a root that already exists. Load walks
 * the tree depth first: Child makes and places one component, Properties hands each stored value
 * to Property, and Collection calls Properties again for the items it fills. Component references
 * are only queued during the walk, since their targets may come later in the description, and are
 * assigned once the whole tree stands. The list of created components drives both the final Loaded
 * calls and the cleanup in Abort when something raises.
 */
#include "ui/streaming/FormReader.h"

#include <string>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/OutOfMemory.h"
#include "rtl/Strings.h"
#include "ui/controls/Control.h"
#include "ui/forms/Form.h"
#include "ui/streaming/BinaryForm.h"
#include "ui/streaming/ClassRegistry.h"

namespace ui {
namespace {

// Serves a single load: the queued references are not emptied afterwards, so LoadForm makes a new
// loader for each call.
class FormLoader {
 public:
  FormLoader(TComponent& root, const TLoadObserver* observer)
      : root_(root), root_class_(GetClassInfo(root.ClassName())), observer_(observer) {}

  void Load(const TObjectNode& tree) {
    // Checked before BeginLoading and outside the try block, so a description of another class
    // leaves the root unchanged and needs no Abort.
    if (!SameName(tree.class_name, root_.ClassName()))
      throw rtl::EReadError("The form description is of class " +
                            rtl::PrintableText(tree.class_name) + ", not " +
                            std::string(root_.ClassName()) + tree.where.Describe());
    auto* form = dynamic_cast<TForm*>(&root_);
    // Taken before any property is read, because a stored Font.Height may change it;
    // ApplyDesignMetrics needs the earlier value.
    const int font_height_before = form != nullptr ? form->Font().Height() : 0;
    root_.BeginLoading();
    // Up to the last Loaded, a failure frees every component this load made.
    try {
      // A bare child position passes: flags 2 & (1 | 4) is 0, while flags 3 gives 1 and is
      // refused. The position itself is not used; children keep the order of the description.
      if (tree.flags & (kFilerInherited | kFilerInline)) Unsupported(tree);
      if (!tree.name.empty()) Name(root_, tree);
      Properties(root_, root_class_, tree.properties, tree.name);
      auto* parent = dynamic_cast<TWinControl*>(&root_);
      // The root counts as level 0, so with a limit of 64 the deepest object accepted is at depth
      // 63.
      for (const TObjectNode& child : tree.children) Child(child, root_, parent, tree.name, 1);
      ResolveReferences();
      if (form != nullptr) form->ApplyDesignMetrics(font_height_before);
      // The root hears first, then the components in creation order, which puts a container ahead
      // of what lies inside it.
      root_.Loaded();
      for (TComponent* c : created_) c->Loaded();
    } catch (...) {
      Abort();
      throw;
    }
  }

 private:
  // A component name waiting for its target. The pointers are not owned; they stay valid because
  // created components live until the end of the load, and references inside collection items are
  // dropped before those items are freed.
  struct Reference {
    TObject* object;
    const TPropInfo* prop;
    std::string name;
    std::string path;  // "Form1.Vantrel1.TileImage", for messages
    TSourcePos where;
    // The collection items the object lies in, outermost first: when one of them is freed
    // before the end of the load, the reference goes with it.
    std::vector<const TCollectionItem*> within;
  };

  // Names and values come from the stream, which may hold any bytes: they reach a terminal only
  // as printable text.
  [[noreturn]] static void Fail(const std::string& path, const std::string& what,
                                const TSourcePos& where) {
    throw rtl::EReadError("Error reading " + rtl::PrintableText(path + ": " + what) +
                          where.Describe());
  }
  [[noreturn]] static void Unsupported(const TObjectNode& node) {
    Fail(node.name, "inherited and inline objects are not supported", node.where);
  }

  // The component's own complaint about a name has no stream position, so it is raised again as a
  // read error that has one.
  void Name(TComponent& c, const TObjectNode& node) {
    try {
      c.SetName(node.name);
    } catch (const rtl::EComponentError& e) {
      Fail(node.name, e.Message(), node.where);
    }
  }

  // `container` is the object the node lies in; `parent` the nearest control that can hold
  // controls.
  void Child(const TObjectNode& node, TComponent& container, TWinControl* parent,
             const std::string& parent_path, int depth) {
    if (depth >= kMaxFormNesting) Fail(node.name, "objects nested too deeply", node.where);
    if (node.flags & (kFilerInherited | kFilerInline)) Unsupported(node);
    const TClassInfo* cls = FindClassInfo(node.class_name);
    if (cls == nullptr)
      throw rtl::EClassNotFound("Class " + rtl::PrintableText(node.class_name) + " not found" +
                                node.where.Describe());
    if (!cls->CanCreate())
      Fail(parent_path + "." + node.name, "class " + node.class_name + " cannot be created",
           node.where);
    // The place is taken first, so that no component is made that Abort would not free.
    created_.push_back(nullptr);
    // The root is passed even for deeply nested objects, not the container; FindByName relies on
    // this when it searches the root alone.
    TComponent* c = cls->Create(&root_);
    created_.back() = c;
    c->BeginLoading();
    // Names the root and the object but not the containers between: Button1 inside Panel1 on Form1
    // gives "Form1.Button1".
    const std::string path = root_.Name().empty() ? node.name : root_.Name() + "." + node.name;
    if (!node.name.empty()) {
      Name(*c, node);
      // A form without a field of that name is fine; only a field that exists and refuses the
      // component stops the load.
      if (const TClassInfo::FieldSetter* field = root_class_.FindField(node.name))
        if (!(*field)(root_, c))
          Fail(path,
               "the field " + node.name + " of " + std::string(root_.ClassName()) +
                   " cannot hold a " + node.class_name,
               node.where);
    }
    auto* control = dynamic_cast<TControl*>(c);
    if (control != nullptr) {
      // The parent is set before the properties, so their setters already find the control in its
      // place. With no enclosing window control it stays without a parent.
      if (parent != nullptr) control->SetParent(parent);
    } else {
      try {
        c->SetParentComponent(&container);  // a menu item joins its menu or parent item
      } catch (const rtl::Exception& e) {
        Fail(path, e.Message(), node.where);
      }
    }
    Properties(*c, *cls, node.properties, path);
    auto* win = dynamic_cast<TWinControl*>(c);
    // An object that cannot hold controls passes on the parent it was given, so controls below it
    // go to the nearest window control further out.
    for (const TObjectNode& child : node.children)
      Child(child, *c, win != nullptr ? win : parent, path, depth + 1);
  }

  void Properties(TObject& obj, const TClassInfo& cls, const std::vector<TPropertyNode>& properties,
                  const std::string& path) {
    // Stream order is kept, and a name stored twice is assigned twice. The observer hears of a
    // named component reference here, when it is queued, and again in ResolveReferences, when it
    // is assigned.
    for (const TPropertyNode& prop : properties) {
      const std::string prop_path = path + "." + prop.name;
      Before(prop_path);
      Property(obj, cls, prop, path);
      After(prop_path);
    }
  }

  void Property(TObject& obj, const TClassInfo& cls, const TPropertyNode& prop,
                const std::string& object_path) {
    const std::string path = object_path + "." + prop.name;
    TObject* target = &obj;
    const TClassInfo* target_class = &cls;
    // Dotted names walk down sub-objects: Font.Height is Height of the object Font.
    std::string_view rest = prop.name;
    const TPropInfo* p = nullptr;
    // For "Font.Height" the first round finds Font with the dot at 4, moves the target to the font
    // object and leaves "Height"; the second finds no dot and stops with p as the Height property
    // of TFont.
    for (int depth = 0;; ++depth) {
      if (depth >= kMaxFormNesting) Fail(path, "property name nested too deeply", prop.where);
      std::size_t dot = rest.find('.');
      std::string_view part = rest.substr(0, dot);
      p = target_class->FindProperty(part);
      if (p == nullptr)
        Fail(path, "property " + std::string(part) + " does not exist in " + target_class->Name(),
             prop.where);
      if (dot == std::string_view::npos) break;
      if (p->kind != TPropKind::pkSubObject)
        Fail(path, "property " + std::string(part) + " has no sub-properties", prop.where);
      target = &p->object(*target);
      // The class comes from the property's registration, not from the object found there.
      target_class = FindClassInfo(p->sub_class);
      if (target_class == nullptr)
        Fail(path, "class " + p->sub_class + " is not registered", prop.where);
      rest = rest.substr(dot + 1);
    }
    const TValue& v = prop.value;
    switch (p->kind) {
      case TPropKind::pkComponent:
        if (v.kind == TValue::Kind::kNil) {
          p->set_component(*target, nullptr);
        } else if (v.kind == TValue::Kind::kIdent) {
          // Stores the sub-object reached by the walk, not the outer object, with a copy of the
          // current item chain; that chain is empty outside collections.
          references_.push_back(Reference{target, p, v.text, path, prop.where, items_});
        } else {
          Fail(path,
               std::string("Invalid property value: component name expected, ") +
                   TValue::KindName(v.kind) + " found",
               prop.where);
        }
        return;
      case TPropKind::pkEvent:
        if (v.kind == TValue::Kind::kNil) {
          p->set_event(*target, nullptr);
        } else if (v.kind == TValue::Kind::kIdent) {
          // Handlers are methods of the root, whichever object has the event. Signatures are
          // compared before binding, because the std::any handed to set_event hides the type from
          // the compiler.
          const TClassInfo::MethodBinder* m = root_class_.FindMethod(v.text);
          if (m == nullptr)
            Fail(path, "method " + v.text + " not found in " + std::string(root_.ClassName()),
                 prop.where);
          if (m->signature != p->event_signature)
            Fail(path,
                 "method " + v.text + " of " + std::string(root_.ClassName()) + " takes " +
                     std::string(m->signature) + ", but " + p->name + " needs a handler of " +
                     std::string(p->event_signature),
                 prop.where);
          const std::any bound = m->bind(root_);
          p->set_event(*target, &bound);
        } else {
          Fail(path,
               std::string("Invalid property value: method name expected, ") +
                   TValue::KindName(v.kind) + " found",
               prop.where);
        }
        return;
      case TPropKind::pkSubObject:
        // Reached when a name stops at the sub-object itself, such as "Font" with no further part.
        // Fail does not return, so control cannot run on into the collection case.
        Fail(path, "an object property takes no value of its own", prop.where);
      case TPropKind::pkCollection:
        if (v.kind != TValue::Kind::kCollection)
          Fail(path,
               std::string("Invalid property value: collection expected, ") +
                   TValue::KindName(v.kind) + " found",
               prop.where);
        Collection(p->collection(*target), v, path, prop.where);
        return;
      default:
        break;
    }
    try {
      p->set(*target, v);
    } catch (const rtl::EReadError& e) {
      // Conversion failures carry no place yet; errors of setters pass as they are.
      Fail(path, e.Message(), prop.where);
    }
  }

  // The stored items replace those the collection had; each item is made by the collection and
  // given its properties in stream order. The collection hears of it once, at the end.
  void Collection(TCollection& collection, const TValue& v, const std::string& path,
                  const TSourcePos& where) {
    if (items_.size() >= kMaxFormNesting) Fail(path, "collections nested too deeply", where);
    // Must come before Clear. If a description stores the same collection twice, references queued
    // for the first set of items would otherwise point to freed objects.
    ForgetReferencesInto(collection);
    const std::size_t depth = items_.size();
    // Kept outside the try block, so that EndUpdate in the handler always answers a BeginUpdate
    // that succeeded.
    collection.BeginUpdate();
    try {
      collection.Clear();
      for (std::size_t i = 0; i < v.collection.size(); ++i) {
        const TCollectionItemNode& node = v.collection[i];
        const std::string item_path =
            path + "[" + rtl::IntToStr(static_cast<std::int64_t>(i)) + "]";
        TCollectionItem* item = collection.Add();
        // The node carries no class name, so the item just made tells which properties apply.
        const TClassInfo* cls = FindClassInfo(item->ClassName());
        if (cls == nullptr)
          Fail(item_path, "the item class " + std::string(item->ClassName()) + " is not registered",
               node.where);
        items_.push_back(item);
        Properties(*item, *cls, node.properties, item_path);
        items_.pop_back();
      }
    } catch (...) {
      // A failure skips the pop_back, leaving the failed item on the stack; this restores the
      // depth found on entry.
      items_.resize(depth);
      // The failure that stopped the load is the one reported.
      try {
        collection.EndUpdate();
      } catch (...) {
      }
      throw;
    }
    // Outside the try block too: if this call raises, the handler does not call it a second time.
    collection.EndUpdate();
  }

  // References waiting in items that are about to be freed.
  void ForgetReferencesInto(const TCollection& collection) {
    if (collection.Count() == 0) return;
    // Every enclosing item is tested, not just the innermost, since clearing an outer collection
    // also frees the collections within its items.
    std::erase_if(references_, [&collection](const Reference& r) {
      for (const TCollectionItem* item : r.within)
        if (item->Collection() == &collection) return true;
      return false;
    });
  }

  TComponent* FindByName(const std::string& name) const {
    // The root is tested apart from the components it owns. An unnamed root is passed over, so it
    // cannot match an empty name.
    if (!root_.Name().empty() && SameName(name, root_.Name())) return &root_;
    return root_.FindComponent(name);
  }

  void ResolveReferences() {
    for (const Reference& r : references_) {
      TComponent* c = FindByName(r.name);
      if (c == nullptr) Fail(r.path, "component " + r.name + " not found", r.where);
      Before(r.path);
      // A false result means the component is of the wrong class. It is checked after the
      // observer's second call, so a refused assignment is still reported as ended.
      const bool fits = r.prop->set_component(*r.object, c);
      After(r.path);
      if (!fits)
        Fail(r.path,
             "component " + r.name + " (" + std::string(c->ClassName()) +
                 ") has the wrong class for this property",
             r.where);
    }
  }

  void Abort() {
    // Newest first: a nested control goes before the control that parents it.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
      TComponent* c = *it;
      // A null entry is the place taken for a component whose creation raised.
      if (c == nullptr) continue;
      // The form's field is cleared before the delete, so it does not keep a pointer to a freed
      // component.
      if (!c->Name().empty())
        if (const TClassInfo::FieldSetter* field = root_class_.FindField(c->Name()))
          (*field)(root_, nullptr);
      delete c;
    }
    created_.clear();
    // The qualified name bypasses virtual dispatch, so an override in the form's class does not
    // run.
    root_.TComponent::Loaded();  // only the loading flag: the form did not finish loading
  }

  // Both the observer and each of its callbacks are optional; calling an empty std::function would
  // raise.
  void Before(const std::string& path) const {
    if (observer_ != nullptr && observer_->before_property) observer_->before_property(path);
  }
  void After(const std::string& path) const {
    if (observer_ != nullptr && observer_->after_property) observer_->after_property(path);
  }

  TComponent& root_;
  const TClassInfo& root_class_;
  const TLoadObserver* observer_;
  // In creation order. The pointers are deleted only by Abort; after a successful load the vector
  // goes and the components stay.
  std::vector<TComponent*> created_;
  std::vector<Reference> references_;
  std::vector<const TCollectionItem*> items_;  // the items being given their properties
};

}  // namespace

void LoadForm(TComponent& root, std::span<const std::uint8_t> binary_stream,
              const TLoadObserver* observer) {
  // The whole stream becomes a tree first, so bytes that cannot be read fail before the root is
  // changed.
  LoadForm(root, ReadBinaryForm(binary_stream), observer);
}

void LoadForm(TComponent& root, const TObjectNode& tree, const TLoadObserver* observer) {
  rtl::TranslateOutOfMemory([&] { FormLoader(root, observer).Load(tree); });
}

}  // namespace ui
