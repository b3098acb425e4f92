// Composing one graph picture, as a value graph does on every tick: a new off-screen bitmap,
// the tile background, the bevel, one bar per sample, the reference line, the copy onto the
// form's surface and a three-character caption. Timed with our canvas, with cairo (image
// surfaces, antialiasing off) doing the same work, and against the floor of two plain copies of
// the bitmap's bytes. After the run the ratios are printed.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "ui/controls/GraphicControl.h"
#include "ui/graphics/Canvas.h"
#include "ui/graphics/Png.h"

namespace {

using bench::Scene;

// ---- our canvas ------------------------------------------------------------------------------

void BM_Canvas(benchmark::State& state, Scene scene) {
  bench::OurWorld world(scene);
  for (auto _ : state) {
    world.Compose();
    benchmark::ClobberMemory();
  }
  state.SetLabel(scene.Name());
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

  void Compose() {
    const int w = scene.width, h = scene.height;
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
      const int r = scene.rows[i];
      if (r == bench::kZeroLine) {
        cairo_rectangle(cr, x, r, 1, 1);
      } else {
        // The column from the zero row up to, not including, row r.
        const int top = std::min(r + 1, bench::kZeroLine), bottom = std::max(r, bench::kZeroLine);
        cairo_rectangle(cr, x, r < bench::kZeroLine ? top : bench::kZeroLine, 1,
                        r < bench::kZeroLine ? bench::kZeroLine - r : bottom - bench::kZeroLine);
      }
    }
    cairo_fill(cr);
    Rgb(cr, 0x000000);
    seg(0, bench::kLineRow, w, bench::kLineRow);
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
    cairo_text_extents(form_cr, bench::kCaption, &ext);
    cairo_move_to(form_cr, scene.left + w / 2 - static_cast<int>(ext.x_advance) / 2,
                  scene.top + 1 + 10);
    cairo_show_text(form_cr, bench::kCaption);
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
  world.Compose();  // the font and glyph caches warm, as ours are after the first tick
  for (auto _ : state) {
    world.Compose();
    benchmark::ClobberMemory();
  }
  state.SetLabel(scene.Name());
}

// ---- the floor -------------------------------------------------------------------------------

void BM_Floor(benchmark::State& state, Scene scene) {
  const std::size_t bytes = std::size_t(scene.width) * scene.height * 4;
  std::vector<std::uint8_t> a(bytes, 1), b(bytes), c(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), bytes);
    benchmark::ClobberMemory();
    std::memcpy(c.data(), b.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetLabel(scene.Name());
}

// ---- the same passes by hand -----------------------------------------------------------------

// A copy through the C library, as our bitmaps copy: where the compiler can bound the size it
// would otherwise put a string move in place, which is far slower for rows of a few hundred
// bytes.
[[gnu::noinline]] void CopyRow(std::uint32_t* to, const std::uint32_t* from, std::size_t n) {
  std::memcpy(to, from, n * 4);
}

// What the composition costs without any library: the tile rows copied into a fresh buffer,
// the bevel's four edges, each bar stored pixel by pixel down its column, the line, and the
// buffer copied row by row into the form; no caption. Every pass a composition must make, and
// nothing else: a second, truer floor.
void BM_Bare(benchmark::State& state, Scene scene) {
  const int w = scene.width, h = scene.height, fw = scene.FormWidth();
  std::vector<std::uint32_t> tile(100 * 100), form(std::size_t(fw) * scene.FormHeight());
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) tile[y * 100 + x] = bench::TilePixel(x, y);
  // Allocated once and never filled, as our bitmaps reuse their released blocks.
  std::vector<std::uint32_t> bitmap(std::size_t(w) * h);
  for (auto _ : state) {
    std::uint32_t* b = bitmap.data();
    for (int y = 0; y < h; ++y) {
      const std::uint32_t* t = tile.data() + ((y + scene.top) % 100) * 100;
      for (int x = 0; x < w;) {  // tiles at multiples of 100 on the form
        const int tx = (x + scene.left) % 100, n = std::min(100 - tx, w - x);
        CopyRow(b + std::size_t(y) * w + x, t + tx, std::size_t(n));
        x += n;
      }
    }
    for (int y = 0; y < h; ++y)
      b[std::size_t(y) * w] = 0xFFFFFF, b[std::size_t(y) * w + w - 1] = 0x808080;
    for (int x = 0; x < w; ++x) b[x] = 0xFFFFFF, b[std::size_t(h - 1) * w + x] = 0x808080;
    int x = 1;
    for (int i = 0; i < scene.bars; ++i, x += 3) {
      const int r = scene.rows[i];
      const int lo = r > bench::kZeroLine ? bench::kZeroLine : r + 1;
      const int hi = r > bench::kZeroLine ? r : bench::kZeroLine + 1;
      for (int y = lo; y < hi; ++y) b[std::size_t(y) * w + x] = 0xFF0000;
    }
    for (int i = 0; i < w; ++i) b[std::size_t(bench::kLineRow) * w + i] = 0;
    for (int y = 0; y < h; ++y)
      CopyRow(form.data() + std::size_t(y + scene.top) * fw + scene.left, b + std::size_t(y) * w,
              std::size_t(w));
    benchmark::DoNotOptimize(form.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(scene.Name());
}

BENCHMARK_CAPTURE(BM_Canvas, small, bench::Small());
BENCHMARK_CAPTURE(BM_Cairo, small, bench::Small());
BENCHMARK_CAPTURE(BM_Floor, small, bench::Small());
BENCHMARK_CAPTURE(BM_Bare, small, bench::Small());
BENCHMARK_CAPTURE(BM_Canvas, wide, bench::Wide());
BENCHMARK_CAPTURE(BM_Cairo, wide, bench::Wide());
BENCHMARK_CAPTURE(BM_Floor, wide, bench::Wide());
BENCHMARK_CAPTURE(BM_Bare, wide, bench::Wide());

// Prints as usual, then the two ratios per scene.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the median stands for the benchmark (and is all there is with
    // --benchmark_report_aggregates_only); otherwise its one run.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!median && run.run_type != Run::RT_Iteration) continue;
      const std::string name = BaseName(run.run_name.str());
      if (median || !medians_.count(name)) times_[name] = run.GetAdjustedRealTime();
      if (median) medians_.insert(name);
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* scene : {"small", "wide"}) {
      auto get = [&](const char* name) {
        auto it = times_.find(std::string(name) + "/" + scene);
        return it == times_.end() ? 0.0 : it->second;
      };
      const double canvas = get("BM_Canvas"), cairo = get("BM_Cairo"), floor = get("BM_Floor");
      if (canvas <= 0 || cairo <= 0 || floor <= 0) continue;
      std::printf("%-5s canvas/floor %.2f (target <= 1.5), cairo/canvas %.1f (target >= 8)", scene,
                  canvas / floor, cairo / canvas);
      if (const double bare = get("BM_Bare"); bare > 0)
        std::printf(", bare/floor %.2f, canvas/bare %.2f", bare / floor, canvas / bare);
      std::printf("\n");
    }
  }

 private:
  // "BM_Canvas/small/repeats:5" and the like, without the repetitions.
  static std::string BaseName(std::string name) {
    if (const auto at = name.find("/repeats:"); at != std::string::npos) name.erase(at);
    return name;
  }

  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace

// With VANTREL_BENCH_DUMP set to a folder, the composed pictures are saved there as PNG files
// first, so that the two compositions can be compared by eye.
void Dump(const char* dir) {
  for (const Scene& scene : {bench::Small(), bench::Wide()}) {
    const std::string name = std::string(dir) + "/" + std::to_string(scene.width);
    bench::OurWorld ours(scene);
    ours.Compose();
    ui::SavePng(ours.form.Surface(), name + "-canvas.png");
    CairoWorld cairo(scene);
    cairo.Compose();
    cairo_surface_write_to_png(cairo.form, (name + "-cairo.png").c_str());
  }
}

int main(int argc, char** argv) {
  if (const char* dir = std::getenv("VANTREL_BENCH_DUMP")) Dump(dir);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
