/// @file
/// Loading a form description into an existing root component (a form), in the class library's
/// order: the root's properties, then each child created, named (which binds the form's field of
/// that name) and given its properties, events bound at once to the form's published methods;
/// then the component references resolved by name, in the order read; then the form adapted to
/// the screen and every component told that loading has finished. A collection property's
/// stored items replace the items it had, each made by the collection and given its properties.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "ui/core/Component.h"
#include "ui/streaming/FormTree.h"

namespace ui {

/// Watches a load (designers, tests): called around every property assignment, including the
/// late assignment of component references, with the property's path ("Form1.Vantrel1.Bevel").
struct TLoadObserver {
  std::function<void(const std::string& path)> before_property;  ///< Before the assignment.
  std::function<void(const std::string& path)> after_property;   ///< After it, unless it raised.
};

/// Raises rtl::EReadError (or rtl::EClassNotFound) naming the object, the property and where
/// in the stream; errors raised by setters pass unchanged; running out of memory anywhere raises
/// rtl::EOutOfMemory. On any failure, up to the components' Loaded, the components this call
/// created are freed again with their collections' items and the form's fields for them
/// cleared; the root's own properties keep what was assigned to them.
void LoadForm(TComponent& root, std::span<const std::uint8_t> binary_stream,
              const TLoadObserver* observer = nullptr);
/// The same for a description already read (ReadTextForm, ReadBinaryForm).
void LoadForm(TComponent& root, const TObjectNode& tree, const TLoadObserver* observer = nullptr);

}  // namespace ui
