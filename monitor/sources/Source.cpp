/*
 * Keeps a source's channels and the values of the sample in progress in two vectors of equal
 * length, so that an index from FindChannel or AddChannel serves both.
 */
#include "monitor/sources/Source.h"

#include <utility>

namespace mon {

std::optional<std::size_t> TSource::FindChannel(std::string_view name) const {
  return FindChannel(name, 0);
}

std::optional<std::size_t> TSource::FindChannel(std::string_view name, std::size_t hint) const {
  // A stale hint does no harm: the name is compared first, and a mismatch falls back to the search
  // from index 0.
  if (hint < channels_.size() && channels_[hint].Name == name) return hint;
  for (std::size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].Name == name) return i;
  return std::nullopt;
}

void TSource::ReserveChannels(std::size_t count) {
  channels_.reserve(channels_.size() + count);
  values_.reserve(values_.size() + count);
}

std::size_t TSource::AddChannel(TChannel channel) {
  ReserveChannels(1);
  // Both have room now, and moving a channel does not throw: the two stay the same length.
  channels_.push_back(std::move(channel));
  values_.emplace_back();
  return channels_.size() - 1;
}

void TSource::ClearValues() {
  for (TValue& v : values_) v.reset();
}

std::string TSource::ErrorKind() const {
  std::string kind;
  for (std::size_t i = 0; i < error_.size();) {
    if (error_.compare(i, 5, "line ") == 0 && i + 5 < error_.size() && error_[i + 5] >= '0' &&
        error_[i + 5] <= '9') {
      i += 5;
      while (i < error_.size() && error_[i] >= '0' && error_[i] <= '9') ++i;
      if (error_.compare(i, 2, ": ") == 0) i += 2;
      continue;
    }
    if (error_[i] == '"') {
      const std::size_t close = error_.find('"', i + 1);
      i = close == std::string::npos ? error_.size() : close + 1;
      continue;
    }
    kind += error_[i++];
  }
  // If nothing else is left, npos + 1 wraps to 0 and the whole text is erased.
  kind.erase(kind.find_last_not_of(": ") + 1);
  return kind;
}

void TSource::SetError(std::string message) {
  if (error_.empty()) error_ = std::move(message);
}

}  // namespace mon
