/*
 * Maps upper-cased names to byte spans without copying the bytes; registering and finding fold
 * names through the same function, so both must change together.
 */
#include "ui/streaming/FormResources.h"

#include <map>
#include <utility>

#include "ui/streaming/ClassRegistry.h"

namespace ui {
namespace {

// Built on first use, so static initialisers elsewhere can already register.
std::map<std::string, std::span<const std::uint8_t>>& Resources() {
  static std::map<std::string, std::span<const std::uint8_t>> resources;
  return resources;
}

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

}  // namespace

void RegisterFormResource(std::string name, std::span<const std::uint8_t> stream) {
  // A second registration under the same name replaces the first.
  Resources()[Upper(name)] = stream;
}

void RegisterFormResource(std::string name, std::string_view text) {
  RegisterFormResource(std::move(name),
                       std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::span<const std::uint8_t> FindFormResource(std::string_view name) {
  auto it = Resources().find(Upper(name));
  return it != Resources().end() ? it->second : std::span<const std::uint8_t>{};
}

}  // namespace ui
