/*
 * Walks a component tree and turns it into form nodes. WriteObject makes one node per component,
 * and WriteProperties fills it from the class's registered property list, calling itself for
 * sub-objects and going through CollectionValue for collection items. The classes met on the way
 * must be registered before saving starts. Two depth counters run: one for nested components, and
 * one that starts again at 0 for the properties of each component.
 */
#include "ui/streaming/FormWriter.h"

#include "rtl/Exceptions.h"
#include "rtl/OutOfMemory.h"
#include "ui/streaming/BinaryForm.h"
#include "ui/streaming/ClassRegistry.h"

namespace ui {
namespace {

void WriteProperties(TObject& obj, const TClassInfo& cls, const std::string& prefix,
                     std::vector<TPropertyNode>& out, int depth);

TValue CollectionValue(const TCollection& collection, int depth) {
  std::vector<TCollectionItemNode> items(static_cast<std::size_t>(collection.Count()));
  for (int i = 0; i < collection.Count(); ++i) {
    TCollectionItem& item = *collection.Items(i);
    WriteProperties(item, GetClassInfo(item.ClassName()), "", items[i].properties, depth + 1);
  }
  return TValue::Collection(std::move(items));
}

void WriteProperties(TObject& obj, const TClassInfo& cls, const std::string& prefix,
                     std::vector<TPropertyNode>& out, int depth) {
  if (depth >= kMaxFormNesting) throw rtl::EWriteError("Sub-objects nested too deeply");
  for (const TPropInfo* p : cls.Properties()) {
    // A property without a predicate goes on to be written; for a sub-object, a false answer drops
    // all its dotted names at once.
    if (p->stored && !p->stored(obj)) continue;
    if (p->kind == TPropKind::pkSubObject) {
      // The sub-object gets no node of its own: the Height of a property Font is written as
      // "Font.Height" into the same list.
      WriteProperties(p->object(obj), GetClassInfo(p->sub_class), prefix + p->name + ".", out,
                      depth + 1);
      continue;
    }
    if (p->kind == TPropKind::pkCollection) {
      out.push_back(
          TPropertyNode{prefix + p->name, CollectionValue(p->collection(obj), depth), {}});
      continue;
    }
    if (!p->get) continue;
    out.push_back(TPropertyNode{prefix + p->name, p->get(obj), {}});
  }
}

// Whether the root writes `c` among its own children: it has no parent component (a control's
// parent, a menu item's menu), or one the root does not own.
bool AtRoot(TComponent& root, TComponent& c) {
  const TComponent* parent = c.GetParentComponent();
  // The walk from the root does not come past a parent that the root does not own, so its child
  // would otherwise be lost.
  return parent == nullptr || parent == &root || parent->Owner() != &root;
}

TObjectNode WriteObject(TComponent& root, TComponent& c, int depth) {
  if (depth >= kMaxFormNesting) throw rtl::EWriteError("Objects nested too deeply");
  TObjectNode node;
  node.class_name = std::string(c.ClassName());
  node.name = c.Name();
  WriteProperties(c, GetClassInfo(c.ClassName()), "", node.properties, 0);
  // The root goes through everything it owns, which also reaches components without a parent;
  // deeper levels ask the component for its children.
  if (&c == &root) {
    for (int i = 0; i < root.ComponentCount(); ++i) {
      TComponent* child = root.Components(i);
      if (AtRoot(root, *child)) node.children.push_back(WriteObject(root, *child, depth + 1));
    }
  } else {
    c.GetChildren(
        [&](TComponent* child) { node.children.push_back(WriteObject(root, *child, depth + 1)); },
        &root);
  }
  return node;
}

}  // namespace

TObjectNode SaveFormTree(TComponent& root) {
  return rtl::TranslateOutOfMemory([&] { return WriteObject(root, root, 0); });
}

std::vector<std::uint8_t> SaveForm(TComponent& root) {
  return WriteBinaryForm(SaveFormTree(root));
}

}  // namespace ui
