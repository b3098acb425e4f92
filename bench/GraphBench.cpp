// Composing one graph picture, as a value graph does on every tick: a new off-screen bitmap,
// the tile background, the bevel, one bar per sample, the reference line, the copy onto the
// form's surface and the caption, with new samples on every composition. Timed with our canvas,
// with cairo (image surfaces, antialiasing off) doing the same work, and against the floor: one
// memcpy of the bitmap's bytes, as the finished picture must reach the form in one copy at
// least. After the run the ratios are printed.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "MedianReporter.h"
#include "ui/controls/GraphicControl.h"
#include "ui/graphics/Canvas.h"
#include "ui/graphics/Png.h"

namespace {

using bench::Scene;

// ---- our canvas ------------------------------------------------------------------------------

void BM_Canvas(benchmark::State& state, Scene scene) {
  bench::OurWorld world(scene);
  int frame = 0;
  for (auto _ : state) {
    world.Compose(frame++);
    benchmark::ClobberMemory();
  }
  state.SetLabel(scene.Label());
}

// ---- cairo -----------------------------------------------------------------------------------

struct CairoWorld {
  explicit CairoWorld(const Scene& s) : scene(s) {
    tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 100);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(tile));
    const int stride = cairo_image_surface_get_stride(tile) / 4;
    cairo_surface_flush(tile);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) data[y * stride + x] = bench::TilePixel(x, y);
    cairo_surface_mark_dirty(tile);
    form = cairo_image_surface_create(CAIRO_FORMAT_RGB24, s.FormWidth(), s.FormHeight());
    form_cr = cairo_create(form);
    options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  }
  ~CairoWorld() {
    cairo_font_options_destroy(options);
    cairo_destroy(form_cr);
    cairo_surface_destroy(form);
    cairo_surface_destroy(tile);
  }

  static void Rgb(cairo_t* cr, std::uint32_t pixel) {
    cairo_set_source_rgb(cr, ((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0,
                         (pixel & 0xFF) / 255.0);
  }
  void Text(cairo_t* cr) const {
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    cairo_set_font_options(cr, options);
  }

  void Compose(int f) {
    const int w = scene.width, h = scene.height, zero = scene.zero_line;
    const std::vector<int>& rows = scene.rows[static_cast<std::size_t>(f % bench::kFrames)];
    const std::string& caption = scene.captions[static_cast<std::size_t>(f % bench::kFrames)];
    cairo_surface_t* bmp = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(bmp);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 1, 1, 1);  // a new bitmap is white
    cairo_paint(cr);
    // Tiles, one draw per tile as the tile control does.
    for (int y = bench::kTileTop - scene.top; y < h; y += 100) {
      if (y + 100 < 0) continue;
      for (int x = bench::kTileLeft - scene.left; x < w; x += 100) {
        if (x + 100 < 0) continue;
        cairo_set_source_surface(cr, tile, x, y);
        cairo_rectangle(cr, x, y, 100, 100);
        cairo_fill(cr);
      }
    }
    // Lines on pixel centres, one pixel wide.
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    auto seg = [&](double x0, double y0, double x1, double y1) {
      cairo_move_to(cr, x0 + 0.5, y0 + 0.5);
      cairo_line_to(cr, x1 + 0.5, y1 + 0.5);
    };
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    Rgb(cr, 0xFFFFFF);
    seg(0, h - 1, 0, 0);
    seg(0, 0, w - 1, 0);
    cairo_stroke(cr);
    Rgb(cr, 0x808080);
    seg(1, h - 1, w - 1, h - 1);
    seg(w - 1, h - 1, w - 1, 0);
    cairo_stroke(cr);
    Rgb(cr, 0xFF0000);
    int x = 1;
    for (int i = 0; i < scene.bars; ++i, x += 3) {
      const int r = rows[static_cast<std::size_t>(i)];
      if (r == zero) {
        cairo_rectangle(cr, x, r, 1, 1);
      } else {
        // The column from the zero row up to, not including, row r.
        const int top = std::min(r + 1, zero), bottom = std::max(r, zero);
        cairo_rectangle(cr, x, r < zero ? top : zero, 1, r < zero ? zero - r : bottom - zero);
      }
    }
    cairo_fill(cr);
    Rgb(cr, 0x000000);
    seg(0, scene.line_row, w, scene.line_row);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(bmp);

    // The copy and the caption, on the form, clipped to the graph.
    cairo_save(form_cr);
    cairo_rectangle(form_cr, scene.left, scene.top, w, h);
    cairo_clip(form_cr);
    cairo_set_operator(form_cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(form_cr, bmp, scene.left, scene.top);
    cairo_paint(form_cr);
    cairo_set_operator(form_cr, CAIRO_OPERATOR_OVER);
    Text(form_cr);
    Rgb(form_cr, 0x000000);
    cairo_text_extents_t ext;
    cairo_text_extents(form_cr, caption.c_str(), &ext);
    cairo_move_to(form_cr, scene.left + w / 2 - static_cast<int>(ext.x_advance) / 2,
                  scene.top + 1 + 10);
    cairo_show_text(form_cr, caption.c_str());
    cairo_restore(form_cr);
    cairo_surface_flush(form);
    cairo_surface_destroy(bmp);
  }

  Scene scene;
  cairo_surface_t* tile = nullptr;
  cairo_surface_t* form = nullptr;
  cairo_t* form_cr = nullptr;
  cairo_font_options_t* options = nullptr;
};

void BM_Cairo(benchmark::State& state, Scene scene) {
  CairoWorld world(scene);
  // The font and glyph caches warm, as ours are after the first ticks.
  for (int f = 0; f < bench::kFrames; ++f) world.Compose(f);
  int frame = 0;
  for (auto _ : state) {
    world.Compose(frame++);
    benchmark::ClobberMemory();
  }
  state.SetLabel(scene.Label());
}

// ---- the floor -------------------------------------------------------------------------------

// One copy of the bitmap's bytes: the least a composition that reaches the form must write.
void BM_Floor(benchmark::State& state, Scene scene) {
  const std::size_t bytes = std::size_t(scene.width) * scene.height * 4;
  std::vector<std::uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetLabel(scene.Label());
}

void RegisterScenes() {
  for (const Scene& scene : bench::Scenes()) {
    benchmark::RegisterBenchmark(("BM_Canvas/" + scene.name).c_str(), BM_Canvas, scene);
    benchmark::RegisterBenchmark(("BM_Cairo/" + scene.name).c_str(), BM_Cairo, scene);
    benchmark::RegisterBenchmark(("BM_Floor/" + scene.name).c_str(), BM_Floor, scene);
  }
}

// Prints as usual, then the two ratios per scene.
class RatioReporter : public bench::TMedianReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const Scene& scene : bench::Scenes()) {
      auto get = [&](const char* name) { return Time(std::string(name) + "/" + scene.name); };
      const double canvas = get("BM_Canvas"), cairo = get("BM_Cairo"), floor = get("BM_Floor");
      if (canvas <= 0 || floor <= 0) continue;
      std::printf("%-9s canvas/floor %.2f", scene.name.c_str(), canvas / floor);
      if (cairo > 0) std::printf(", cairo/canvas %.1f", cairo / canvas);
      std::printf("\n");
    }
  }

 protected:
  // "BM_Canvas/169x65/repeats:5" and the like, without the repetitions.
  std::string Key(const Run& run) const override {
    std::string name = run.run_name.str();
    if (const auto at = name.find("/repeats:"); at != std::string::npos) name.erase(at);
    return name;
  }
};

}  // namespace

// With VANTREL_BENCH_DUMP set to a folder, the composed pictures are saved there as PNG files
// first, so that the two compositions can be compared by eye.
void Dump(const char* dir) {
  for (const Scene& scene : bench::Scenes()) {
    const std::string name = std::string(dir) + "/" + scene.name;
    bench::OurWorld ours(scene);
    ours.Compose(0);
    ui::SavePng(ours.form.Surface(), name + "-canvas.png");
    CairoWorld cairo(scene);
    cairo.Compose(0);
    cairo_surface_write_to_png(cairo.form, (name + "-cairo.png").c_str());
  }
}

int main(int argc, char** argv) {
  if (const char* dir = std::getenv("VANTREL_BENCH_DUMP")) Dump(dir);
  RegisterScenes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
