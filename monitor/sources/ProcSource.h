// TProcSource: a polled source that reads one kernel file per sample, below a root folder
// (normally /proc, or a folder of copies for tests). Each Take reads the file anew and yields
// exactly one sample; when the file cannot be read, its values are all empty and Error() says
// why.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "monitor/sources/ProcFile.h"
#include "monitor/sources/Source.h"

namespace mon {

// Where the kernel's files are.
inline constexpr std::string_view kProcRoot = "/proc";
// How often the kernel's files are read unless told otherwise.
inline constexpr std::uint32_t kProcInterval = 1000;

class TProcSource : public TSource {
 public:
  // The file read, root and name joined.
  const std::string& Path() const { return file_.Path(); }

  void Take(std::uint64_t now, const TSampleSink& sink) final;

 protected:
  TProcSource(std::string name, std::string_view root, std::string_view file);

  // How many lines of the file a sample needs: 0, all of them.
  virtual std::size_t LinesNeeded() const { return 0; }
  // The text of one sample for Parse: the file, read anew. A source that can take the same
  // figures from elsewhere more cheaply may override it; on failure it returns false with
  // the error set.
  virtual bool ReadText(std::string_view& text);
  TProcFile& File() { return file_; }
  // Turns the file's text into the values of one sample (cleared before), reporting each
  // problem with LineError(Path(), ...). Must change nothing before the last point at which it
  // can run out of memory, so that a failed sample leaves the counters as they were.
  virtual void Parse(std::string_view text, std::uint64_t now) = 0;

 private:
  TProcFile file_;
};

}  // namespace mon
