// vantrel-monitor: a strip of graphs of the machine's load, or of the numbers any command
// prints, laid out by a form description (see Options.h for the command line).
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "FormFile.h"
#include "FormTexts.h"
#include "MonitorForm.h"
#include "Options.h"
#include "Registration.h"
#include "Sampler.h"
#include "ToolSupport.h"
#include "monitor/sources/CommandSource.h"
#include "monitor/sources/StreamSource.h"
#include "rtl/Exceptions.h"
#include "ui/forms/Application.h"
#include "ui/graphics/Png.h"
#include "ui/headless/HeadlessSystem.h"
#include "ui/platform/Display.h"

namespace {

constexpr std::size_t kMaxFormFile = 16 << 20;

std::string_view Text(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void Report(const std::string& line) {
  std::fprintf(stderr, "vantrel-monitor: %s\n", line.c_str());
}

std::unique_ptr<mon::TStreamSource> MakeInput(const mon::TOptions& o) {
  if (o.command) return std::make_unique<mon::TCommandSource>(*o.command);
  if (o.standard_input) return std::make_unique<mon::TStreamSource>("stdin", 0);
  return nullptr;
}

void Monitor(const mon::TOptions& o) {
  const std::string form_text =
      o.form ? tools::ReadWholeFile(*o.form, kMaxFormFile)
             : std::string(Text(o.HaveInput() ? InputFormText() : MonitorFormText()));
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

  mon::RegisterMonitorClasses();
  ui::Application().Initialize();
  ui::TApplication::SetFormLoader([&](ui::TForm& form) {
    try {
      mon::LoadFormText(dynamic_cast<mon::TMonitorForm&>(form), form_text, o.HaveInput());
    } catch (const rtl::EFilerError& e) {
      throw rtl::EReadError(form_name + ": " + e.Message());
    }
  });
  mon::TMonitorForm* form = nullptr;
  ui::Application().CreateForm(form);
  if (o.on_top) form->SetFormStyle(ui::fsStayOnTop);

  mon::TSamplerOptions so;
  so.proc_root = o.proc_root;
  so.input = MakeInput(o);
  so.report = Report;
  so.report_missing = o.form.has_value();
  if (headless) {
    ui::THeadlessSystem* system = headless.get();
    so.clock = [system] { return system->Now() / ui::THeadlessSystem::kMillisecond; };
    so.limit = static_cast<std::uint64_t>(o.samples);
    // Just after the last sample, once the window shows it.
    so.done = [system] { system->At(system->Now() + 1, [] { ui::Application().Terminate(); }); };
  } else {
    so.clock = [] {
      return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now().time_since_epoch())
                                            .count());
    };
  }
  (new mon::TSampler(*form, std::move(so)))->Start();
  ui::Application().Run();

  if (headless)
    tools::WriteWholeFile(*o.snapshot, [&](const std::string& file) {
      ui::SavePng(headless->MainWindow().pixels, file);
    });
}

}  // namespace

int main(int argc, char** argv) {
  return tools::RunTool("vantrel-monitor", mon::kUsage, [&] {
    const mon::TOptions o = mon::ParseOptions(argc, argv);
    if (o.help) {
      std::fputs(mon::kUsage, stdout);
      return;
    }
    if (o.write_form) {
      const auto text = o.HaveInput() ? InputFormText() : MonitorFormText();
      tools::WriteWholeFile(*o.write_form, text);
      return;
    }
    Monitor(o);
  });
}
