/*
 * Turns hangup, interrupt and termination into calls on the message loop. The handler sends the
 * signal's number through a pipe, and the loop watches the reading end and passes each number to
 * the callback. The pipe is made before the handlers go in and closed after they are taken out, so
 * that a handler finds it open.
 */
#include "SignalWatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "monitor/sources/ChildProcess.h"
#include "rtl/Exceptions.h"
#include "ui/forms/Application.h"

namespace mon {

namespace {

// previous_ in the header has three places, one for each of these.
constexpr int kSignals[] = {SIGHUP, SIGINT, SIGTERM};

// The pipe from the handler to the loop: the handler may only write to it.
int g_pipe[2] = {-1, -1};

extern "C" void SignalCame(int signal_number) {
  // The interrupted code may be about to read errno, which the calls below can change.
  const int saved = errno;
  SignalChildren(SIGTERM);
  const unsigned char number = static_cast<unsigned char>(signal_number);
  (void)!::write(g_pipe[1], &number, 1);
  errno = saved;
}

}  // namespace

TSignalWatch::TSignalWatch(std::function<void(int)> ended) : ended_(std::move(ended)) {
  // Non-blocking, so that a full pipe cannot stall the handler and the reading loop below ends
  // once the pipe is empty.
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
    throw rtl::EOutOfResources("Cannot make a pipe for signals");
  ui::TApplication::WindowSystem()->Watch(g_pipe[0], [this] {
    unsigned char number = 0;
    while (::read(g_pipe[0], &number, 1) == 1) ended_(number);
  });
  struct sigaction handler {};
  handler.sa_handler = SignalCame;
  sigfillset(&handler.sa_mask);
  handler.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    ::sigaction(kSignals[i], nullptr, &previous_[i]);
    // An ignored signal stays ignored (nohup).
    if (previous_[i].sa_handler != SIG_IGN) ::sigaction(kSignals[i], &handler, nullptr);
  }
}

TSignalWatch::~TSignalWatch() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i)
    ::sigaction(kSignals[i], &previous_[i], nullptr);
  if (ui::TApplication::WindowSystem() != nullptr)
    ui::TApplication::WindowSystem()->Unwatch(g_pipe[0]);
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

}  // namespace mon
