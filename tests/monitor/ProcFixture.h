// Fixtures for the /proc sources: sets of kernel files kept in tests/monitor/proc, used in
// place or copied into a folder of the test's own, where files can change between samples.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "monitor/sources/Source.h"

namespace monitor_test {

namespace fs = std::filesystem;

// The folder of a fixture set, for example "linux-7.3".
inline std::string FixtureSet(const std::string& name) {
  return std::string(MONITOR_FIXTURES) + "/" + name;
}

// A folder of its own, removed with everything in it at the end.
class TTempRoot {
 public:
  TTempRoot() {
    std::string pattern = (fs::temp_directory_path() / "monitor-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
    path_ = pattern;
  }
  ~TTempRoot() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TTempRoot(const TTempRoot&) = delete;
  TTempRoot& operator=(const TTempRoot&) = delete;

  const std::string& Path() const { return path_; }
  // Replaces the folder's contents by a copy of the fixture set.
  void Load(const std::string& set) {
    for (const auto& entry : fs::directory_iterator(path_)) fs::remove_all(entry.path());
    fs::copy(FixtureSet(set), path_, fs::copy_options::recursive);
  }

 private:
  std::string path_;
};

// One sample of a source, as its values.
inline std::vector<mon::TValue> TakeOne(mon::TSource& source, std::uint64_t now) {
  std::vector<mon::TValue> sample;
  int samples = 0;
  source.Take(now, [&](std::span<const mon::TValue> values) {
    sample.assign(values.begin(), values.end());
    ++samples;
  });
  EXPECT_EQ(samples, 1) << source.Name() << " takes one sample a call";
  return sample;
}

// The value of the channel `name` in `sample`; nothing also when there is no such channel.
inline mon::TValue ValueOf(const mon::TSource& source, const std::vector<mon::TValue>& sample,
                           const std::string& name) {
  std::optional<std::size_t> index = source.FindChannel(name);
  if (!index || *index >= sample.size()) return std::nullopt;
  return sample[*index];
}

// The names of the source's channels, in order.
inline std::vector<std::string> ChannelNames(const mon::TSource& source) {
  std::vector<std::string> names;
  for (const mon::TChannel& channel : source.Channels()) names.push_back(channel.Name);
  return names;
}

}  // namespace monitor_test
