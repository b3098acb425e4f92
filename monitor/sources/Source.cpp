/*
 * Keeps the channels and the values of the current sample in two vectors of equal length, so that
 * one index serves both. Adding a channel extends the two together, while clearing empties the
 * values and leaves the length alone.
 */
#include "monitor/sources/Source.h"

#include <utility>

namespace mon {

std::optional<std::size_t> TSource::FindChannel(std::string_view name) const {
  return FindChannel(name, 0);
}

std::optional<std::size_t> TSource::FindChannel(std::string_view name, std::size_t hint) const {
  // The name is still checked, so a stale or too large hint costs only the full search.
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

void TSource::SetError(std::string message) {
  if (error_.empty()) error_ = std::move(message);
}

}  // namespace mon
