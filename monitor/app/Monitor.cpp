/*
 * Takes the program from parsed options to the end of its loop. The layout text is chosen, a
 * display or a headless system is set up, the classes are registered, and the form is created with
 * a loader that fills it from the text. A sampler then feeds the form while the application runs.
 * For a snapshot the sampler ends the loop after its last sample, and the pixels are saved once
 * Run has returned.
 */
#include "Monitor.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "FormFile.h"
#include "FormTexts.h"
#include "MonitorForm.h"
#include "Registration.h"
#include "Sampler.h"
#include "ToolSupport.h"
#include "monitor/sources/CommandSource.h"
#include "monitor/sources/StreamSource.h"
#include "rtl/Exceptions.h"
#include "ui/forms/Application.h"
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

void Report(const std::string& line) {
  std::fprintf(stderr, "vantrel-monitor: %s\n", line.c_str());
}

// Null when the command line names no stream. ParseOptions refuses - together with --command, so
// the order of the tests decides nothing.
std::unique_ptr<TStreamSource> MakeInput(const TOptions& o) {
  if (o.command) return std::make_unique<TCommandSource>(*o.command);
  if (o.standard_input) return std::make_unique<TStreamSource>("stdin", 0);
  return nullptr;
}

// The steady clock does not jump when the time of day is set; its origin is arbitrary, so only
// differences between two readings mean something.
std::uint64_t SteadyMilliseconds() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// The form's window style and its sampler, on the headless system's clock where there is one.
void Start(TMonitorForm& form, const TOptions& o, ui::THeadlessSystem* headless) {
  if (o.on_top) form.SetFormStyle(ui::fsStayOnTop);
  TSamplerOptions so;
  so.proc_root = o.proc_root;
  so.input = MakeInput(o);
  so.report = Report;
  so.report_missing = o.form.has_value();
  so.clock = SteadyMilliseconds;
  if (headless != nullptr) {
    so.clock = [headless] { return headless->Now() / ui::THeadlessSystem::kMillisecond; };
    // Only a snapshot sets a limit; ParseOptions keeps it from 1 to kMaxSamples, so the cast loses
    // nothing.
    so.limit = static_cast<std::uint64_t>(o.samples);
    // Just after the last sample, once the window shows it.
    so.done = [headless] {
      headless->At(headless->Now() + 1, [] { ui::Application().Terminate(); });
    };
  }
  (new TSampler(form, std::move(so)))->Start();
}

}  // namespace

std::string_view BuiltInForm(const TOptions& o) {
  return Text(o.HaveInput() ? InputFormText() : MonitorFormText());
}

void RunMonitor(const TOptions& o, ui::TSurface* shown) {
  // Read before a display is opened, so an unreadable file is reported even where there is no
  // display.
  const std::string form_text =
      o.form ? tools::ReadWholeFile(*o.form, kMaxFormFile) : std::string(BuiltInForm(o));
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
  // Set before CreateForm, and with references to this function's locals, so the form has to be
  // created while they live.
  ui::TApplication::SetFormLoader([&](ui::TForm& form) {
    try {
      LoadFormText(dynamic_cast<TMonitorForm&>(form), form_text, o.HaveInput());
    } catch (const rtl::EFilerError& e) {
      // Puts the form's file, or "the built-in form", before the message. Other kinds derived from
      // EFilerError become EReadError here as well.
      throw rtl::EReadError(form_name + ": " + e.Message());
    }
  });
  TMonitorForm* form = nullptr;
  ui::Application().CreateForm(form);
  try {
    Start(*form, o, headless.get());
  } catch (...) {
    delete form;  // else the application would show it at its next Run
    throw;
  }
  ui::Application().Run();

  if (headless) {
    // A reference into the headless system, which ends with this function; a caller who wants the
    // pixels gets a copy through `shown`.
    const ui::TSurface& pixels = headless->MainWindow().pixels;
    if (shown != nullptr) *shown = pixels;
    // Saves under the name WriteWholeFile hands over, not under *o.snapshot directly.
    tools::WriteWholeFile(*o.snapshot, [&](const std::string& file) { ui::SavePng(pixels, file); });
  }
}

}  // namespace mon
