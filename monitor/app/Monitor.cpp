#include "Monitor.h"

#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "CoreRow.h"
#include "FileWatch.h"
#include "FormFile.h"
#include "FormTexts.h"
#include "MonitorForm.h"
#include "Registration.h"
#include "Sampler.h"
#include "SignalWatch.h"
#include "ToolSupport.h"
#include "monitor/sources/ChildProcess.h"
#include "monitor/sources/CommandSource.h"
#include "monitor/sources/ProcFile.h"
#include "monitor/sources/StreamSource.h"
#include "monitor/sources/TextScan.h"
#include "rtl/Exceptions.h"
#include "rtl/FileDescriptor.h"
#include "rtl/Strings.h"
#include "ui/forms/Application.h"
#include "ui/forms/Screen.h"
#include "ui/graphics/Png.h"
#include "ui/graphics/Surface.h"
#include "ui/headless/HeadlessSystem.h"
#include "ui/platform/Display.h"

namespace mon {

namespace {

// 16 MiB, or 16,777,216 bytes.
constexpr std::size_t kMaxFormFile = 16 << 20;

// A view without a copy: the bytes must outlive it.
std::string_view Text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Every line reaches the terminal as printable text: sources and forms bring any bytes.
void Report(const std::string& line) {
  std::fprintf(stderr, "vantrel-monitor: %s\n", rtl::PrintableText(line).c_str());
}

std::unique_ptr<TStreamSource> MakeInput(const TOptions& o) {
  std::unique_ptr<TStreamSource> input;
  if (o.command) input = std::make_unique<TCommandSource>(*o.command);
  if (o.standard_input) input = std::make_unique<TStreamSource>("stdin", 0);
  if (input != nullptr && !o.names.empty()) input->SetNames(o.names);
  return input;
}

// The steady clock does not jump when the time of day is set; its origin is arbitrary, so only
// differences between two readings mean something.
std::uint64_t SteadyMilliseconds() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// A --proc-root that does not exist would give a strip without a value and no other sign.
void CheckProcRoot(const std::string& root) {
  struct stat info;
  if (::stat(root.c_str(), &info) != 0)
    throw rtl::EInOutError("Cannot read '" + root + "': " + std::strerror(errno));
  if (!S_ISDIR(info.st_mode)) throw rtl::EInOutError("Cannot read '" + root + "': not a folder");
}

// The processors /proc/stat lists below `root`.
int Processors(const std::string& root) {
  TProcFile stat(root, "stat");
  if (!stat.Read()) throw rtl::EInOutError(stat.Error());
  TLineScanner lines(stat.Text());
  std::string_view line;
  int count = 0;
  while (lines.Next(line))
    if (line.size() > 3 && line.substr(0, 3) == "cpu" && line[3] >= '0' && line[3] <= '9') ++count;
  return count;
}

// --geometry: the client size, and the place of the frame's corner from the screen's edges.
void Place(ui::TForm& form, const TGeometry& g) {
  const int width = g.width ? *g.width + ui::TForm::kFrameWidth : form.Width();
  const int height = g.height ? *g.height + ui::TForm::kFrameHeight : form.Height();
  int left = form.Left(), top = form.Top();
  if (g.x) {
    left = g.from_right ? ui::Screen().Width() - width - *g.x : *g.x;
    top = g.from_bottom ? ui::Screen().Height() - height - *g.y : *g.y;
    form.SetPosition(ui::poDesigned);
  }
  form.SetBounds(left, top, width, height);
}

// Frees what a form description made, so that the form can take another.
void FreeComponents(TMonitorForm& form) {
  while (form.ComponentCount() > 0) delete form.Components(form.ComponentCount() - 1);
}

// The form file read again after it changed: tried on a form of its own first, so that a file
// with an error leaves the strip as it is; the window keeps its place and size, the graphs
// their history.
void Reload(TMonitorForm& form, TSampler& sampler, const TOptions& o) {
  std::string text;
  try {
    text = tools::ReadWholeFile(*o.form, kMaxFormFile);
    TMonitorForm trial(nullptr);
    LoadFormText(trial, text, o.HaveInput());
  } catch (const rtl::Exception& e) {
    Report(*o.form + ": " + e.Message() + " (the layout in use stays)");
    return;
  }
  const int left = form.Left(), top = form.Top(), width = form.Width(), height = form.Height();
  sampler.Detach();
  FreeComponents(form);
  try {
    LoadFormText(form, text, o.HaveInput());
  } catch (const rtl::Exception& e) {
    Report(*o.form + ": " + e.Message());
  }
  form.SetBounds(left, top, width, height);
  if (o.on_top) form.SetFormStyle(ui::fsStayOnTop);
  sampler.Attach(form);
  form.LayOut();
  form.Invalidate();
  Report(*o.form + ": read again");
}

// A timer of the real clock, watched on the loop while it lives: the headless system's own
// timers run on its virtual clock.
class TRealTimer {
 public:
  TRealTimer(std::uint32_t ms, std::function<void()> tick)
      : fd_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
    if (fd_.Get() < 0) throw rtl::EOutOfResources("Cannot make a timer of the real clock");
    const timespec every{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
    const itimerspec period{every, every};
    ::timerfd_settime(fd_.Get(), 0, &period, nullptr);
    ui::TApplication::WindowSystem()->Watch(fd_.Get(), [this, tick = std::move(tick)] {
      std::uint64_t expirations = 0;
      if (::read(fd_.Get(), &expirations, sizeof expirations) == sizeof expirations) tick();
    });
  }
  ~TRealTimer() { ui::TApplication::WindowSystem()->Unwatch(fd_.Get()); }

 private:
  rtl::TFileDescriptor fd_;
};

}  // namespace

std::string BuiltInForm(const TOptions& o) {
  if (o.HaveInput()) return std::string(Text(InputFormText()));
  const std::string_view text = Text(MonitorFormText());
  return o.per_core ? WithCoreRow(text, Processors(o.proc_root)) : std::string(text);
}

void RunMonitor(const TOptions& o, ui::TSurface* shown) {
  EndChildrenOnSignals();
  CheckProcRoot(o.proc_root);
  const std::string form_text =
      o.form ? tools::ReadWholeFile(*o.form, kMaxFormFile) : BuiltInForm(o);
  const std::string form_name = o.form ? *o.form : "the built-in form";

  std::unique_ptr<ui::THeadlessSystem> headless;
  std::unique_ptr<ui::TDisplay> display;
  if (o.snapshot) {
    headless = std::make_unique<ui::THeadlessSystem>();
  } else {
    try {
      display = std::make_unique<ui::TDisplay>();
    } catch (const rtl::Exception& e) {
      throw rtl::EOutOfResources(e.Message() +
                                 " (the window needs a display; --snapshot runs without)");
    }
  }

  RegisterMonitorClasses();
  ui::Application().Initialize();
  ui::TApplication::SetFormLoader([&](ui::TForm& form) {
    try {
      LoadFormText(dynamic_cast<TMonitorForm&>(form), form_text, o.HaveInput());
    } catch (const rtl::EFilerError& e) {
      throw rtl::EReadError(form_name + ": " + e.Message());
    }
  });
  TMonitorForm* form = nullptr;
  ui::Application().CreateForm(form);

  TSamplerOptions so;
  so.proc_root = o.proc_root;
  so.report = Report;
  so.report_missing = o.form.has_value();
  so.clock = SteadyMilliseconds;
  if (headless) {
    so.limit = static_cast<std::uint64_t>(o.samples);
    so.real_time = o.real_time;
    so.pulse = false;
    if (!o.real_time)
      so.clock = [&headless] { return headless->Now() / ui::THeadlessSystem::kMillisecond; };
    // Just after the last sample, once the window shows it.
    so.done = [&headless] {
      headless->At(headless->Now() + 1, [] { ui::Application().Terminate(); });
    };
  }
  // The application frees the sampler with the form once the loop is over; that stops a
  // command before the picture is written.
  TSampler* sampler = nullptr;
  std::unique_ptr<TFileWatch> watch;
  std::unique_ptr<TRealTimer> deadline;
  std::unique_ptr<TSignalWatch> signals;
  std::string timed_out;
  int ended_by = 0;
  try {
    if (o.geometry) Place(*form, *o.geometry);
    if (o.on_top) form->SetFormStyle(ui::fsStayOnTop);
    // Watched before a command starts: a signal from then on ends the run as one in the loop
    // does (the loop reads it at its first round), and the command with it.
    signals = std::make_unique<TSignalWatch>([&](int signal_number) {
      ended_by = signal_number;
      ui::Application().Terminate();
    });
    so.input = MakeInput(o);
    sampler = new TSampler(&ui::Application(), std::move(so));
    sampler->FreeNotification(form);
    sampler->Attach(*form);
    if (o.form && !o.snapshot) {
      watch = std::make_unique<TFileWatch>(*o.form);
      ui::TApplication::WindowSystem()->Watch(watch->Fd(), [&] {
        if (watch->Changed()) Reload(*form, *sampler, o);
      });
    }
    if (headless) {
      // Progress is any new sample; a source that gives none for the timeout ends the run.
      auto progress = std::make_shared<std::pair<std::uint64_t, std::uint64_t>>(0, 0);
      deadline = std::make_unique<TRealTimer>(1000, [&, progress] {
        std::uint64_t taken = 0;
        for (std::size_t i = 0; i < sampler->Sources().size(); ++i) taken += sampler->Samples(i);
        progress->second = taken == progress->first ? progress->second + 1 : 0;
        progress->first = taken;
        if (progress->second < static_cast<std::uint64_t>(o.timeout)) return;
        timed_out = "--snapshot: no sample for " + std::to_string(o.timeout) + " s, " +
                    std::to_string(taken) + " taken of " + std::to_string(o.samples) +
                    (sampler->Sources().size() > 1 ? " from each source" : "") +
                    " (--timeout gives it longer)";
        ui::Application().Terminate();
      });
    }
  } catch (...) {
    if (watch) ui::TApplication::WindowSystem()->Unwatch(watch->Fd());
    signals.reset();
    delete sampler;
    delete form;  // else the application would show it at its next Run
    throw;
  }
  ui::Application().Run();
  if (watch) ui::TApplication::WindowSystem()->Unwatch(watch->Fd());
  deadline.reset();
  signals.reset();
  if (!timed_out.empty()) throw rtl::EInOutError(timed_out);
  // A window ends on a signal as when it is closed; a snapshot cut short writes nothing.
  if (ended_by != 0 && headless)
    throw rtl::EInOutError("--snapshot: ended by signal " + std::to_string(ended_by) + " (" +
                           strsignal(ended_by) + ") before its samples were taken");

  if (headless) {
    const ui::TSurface& pixels = headless->MainWindow().pixels;
    if (shown != nullptr) *shown = pixels;
    tools::WriteWholeFile(*o.snapshot, [&](const std::string& file) { ui::SavePng(pixels, file); });
  }
}

}  // namespace mon
