#include "ToolSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "rtl/Exceptions.h"
#include "rtl/FileDescriptor.h"

namespace tools {
namespace {

[[noreturn]] void ThrowIo(const char* action, const std::string& path, int error) {
  throw rtl::EInOutError(std::string(action) + " '" + path + "': " + std::strerror(error));
}

using TFd = rtl::TFileDescriptor;

void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowIo("Cannot write", path, errno);
    done += static_cast<std::size_t>(n);
  }
}

// The temporary file of the write in progress, removed by the handler of a signal that would
// end the program before the write could clean up.
char g_temp_path[PATH_MAX];
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void RemoveTempAndDie(int sig) {
  ::unlink(g_temp_path);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// For the life of a write: the signals above remove the temporary file, and exceeding the
// file-size limit is a write error (EFBIG) rather than the end of the program.
class TWriteGuard {
 public:
  explicit TWriteGuard(const std::string& temp) {
    std::snprintf(g_temp_path, sizeof g_temp_path, "%s", temp.c_str());
    struct sigaction remove {};
    remove.sa_handler = RemoveTempAndDie;
    sigemptyset(&remove.sa_mask);
    for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i)
      sigaction(kCleanupSignals[i], &remove, &saved_[i]);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &saved_xfsz_);
  }
  ~TWriteGuard() {
    sigaction(SIGXFSZ, &saved_xfsz_, nullptr);
    for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i)
      sigaction(kCleanupSignals[i], &saved_[i], nullptr);
    g_temp_path[0] = '\0';
  }
  TWriteGuard(const TWriteGuard&) = delete;
  TWriteGuard& operator=(const TWriteGuard&) = delete;

 private:
  struct sigaction saved_[std::size(kCleanupSignals)]{};
  struct sigaction saved_xfsz_ {};
};

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Permissions for a new file, as the process would create one (0666 less the umask).
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Data and name of the file on disk, so that the renamed file is never found empty after a
// crash. A directory that cannot be synced (some file systems) is no failure.
void SyncFile(const std::string& file, const std::string& report_as) {
  TFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0 || ::fsync(fd.Get()) != 0) ThrowIo("Cannot write", report_as, errno);
}
void SyncDirectory(const std::string& dir) {
  TFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Get() >= 0) (void)::fsync(fd.Get());
}

}  // namespace

std::string GroupedNumber(std::int64_t value) {
  std::string digits = std::to_string(value);
  const std::size_t first = digits[0] == '-' ? 1 : 0;
  for (std::size_t at = digits.size(); at > first + 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::int64_t ParseNumber(std::string_view text, std::string_view what, std::int64_t min,
                         std::int64_t max) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes a leading '-' but no '+', no spaces and no base prefix: only plain
  // decimal numbers pass, and an overflow is an error, not a wrapped value.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end || value < min || value > max)
    throw EUsage(std::string(what) + " must be a whole number from " + GroupedNumber(min) + " to " +
                 GroupedNumber(max) + ", not '" + std::string(text) + "'");
  return value;
}

std::string ReadWholeFile(const std::string& path, std::size_t limit) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer, and a device could wait too.
  TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.Get() < 0) ThrowIo("Cannot open", path, errno);
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) ThrowIo("Cannot read", path, errno);
  if (S_ISDIR(st.st_mode)) ThrowIo("Cannot read", path, EISDIR);
  // Only a file has a whole to read: a FIFO, a socket or a device may never end.
  if (!S_ISREG(st.st_mode))
    throw rtl::EInOutError("Cannot read '" + path + "': not a regular file");
  std::string data;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowIo("Cannot read", path, errno);
    if (n == 0) break;
    if (data.size() + static_cast<std::size_t>(n) > limit)
      throw rtl::EInOutError("Cannot read '" + path + "': larger than " + GroupedNumber(limit) +
                             " bytes");
    data.append(buffer, static_cast<std::size_t>(n));
  }
  return data;
}

void WriteWholeFile(const std::string& path, const std::function<void(const std::string&)>& write) {
  std::string target = path;
  struct stat st {};
  bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) ThrowIo("Cannot write", path, EISDIR);
  if (exists && !S_ISREG(st.st_mode)) {
    // Nothing to rename onto: a device or a pipe takes the bytes as they come.
    write(path);
    return;
  }
  if (exists) {
    // Write beside the file a link names, so that the link stays a link.
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) ThrowIo("Cannot write", path, errno);
    target = real;
    std::free(real);
  }

  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  // A name too long to carry a prefix and a suffix is shortened: the name is only for a while.
  const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1, 200);
  std::string temp = dir + "." + base + ".XXXXXX";
  TFd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.Get() < 0) ThrowIo("Cannot write", path, errno);

  TWriteGuard guard(temp);
  try {
    if (::fchmod(fd.Get(), exists ? (st.st_mode & 07777) : NewFileMode()) != 0)
      ThrowIo("Cannot write", path, errno);
    if (!fd.Close()) ThrowIo("Cannot write", path, errno);
    try {
      write(temp);
    } catch (const rtl::Exception& e) {
      // The writer names the file it was given; the user knows the target.
      throw rtl::EInOutError(ReplaceAll(e.Message(), temp, path));
    }
    SyncFile(temp, path);
    if (::rename(temp.c_str(), target.c_str()) != 0) ThrowIo("Cannot write", path, errno);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  SyncDirectory(dir);
}

void WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  WriteWholeFile(path, [&](const std::string& file) {
    TFd fd(::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (fd.Get() < 0) ThrowIo("Cannot write", file, errno);
    WriteAll(fd.Get(), bytes, file);
    if (!fd.Close()) ThrowIo("Cannot write", file, errno);
  });
}

void WriteWholeFile(const std::string& path, std::string_view text) {
  WriteWholeFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

int RunTool(std::string_view name, std::string_view usage, const std::function<void()>& work) {
  const std::string prefix(name);
  try {
    work();
    return 0;
  } catch (const EUsage& e) {
    std::fprintf(stderr, "%s: %s\n%.*s", prefix.c_str(), e.what(), static_cast<int>(usage.size()),
                 usage.data());
    return kExitUsage;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: %s\n", prefix.c_str(), rtl::EOutOfMemory().what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", prefix.c_str(), e.what());
  } catch (...) {
    std::fprintf(stderr, "%s: unexpected failure\n", prefix.c_str());
  }
  return kExitFailure;
}

TProgress::TProgress(std::string_view name, std::string_view unit, std::int64_t total,
                     std::int64_t min_total)
    : name_(name),
      unit_(unit),
      total_(total),
      shown_(total >= min_total && ::isatty(STDERR_FILENO) == 1),
      next_(std::chrono::steady_clock::now()) {
  if (shown_) Draw(0);
}

TProgress::~TProgress() {
  if (shown_) std::fputc('\n', stderr);
}

void TProgress::Finish() {
  if (!shown_) return;
  Draw(total_);
  std::fputc('\n', stderr);
  shown_ = false;
}

void TProgress::Draw(std::int64_t done) {
  const int percent = total_ > 0 ? static_cast<int>(done * 100 / total_) : 100;
  std::fprintf(stderr, "\r%s: %s %s of %s (%d%%)", name_.c_str(), unit_.c_str(),
               GroupedNumber(done).c_str(), GroupedNumber(total_).c_str(), percent);
  std::fflush(stderr);
  next_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
}

}  // namespace tools
