// Repaints of a 1920 × 1080 view as the picture view paints them against a bare
// QPainter::drawImage of the same visible pixels, ready made, in the same run:
// a repaint of an unchanged view (an expose), and the first paint after the
// picture changed, which renders every visible pixel from the picture.
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <string>

#include "BenchSupport.h"
#include "ui/ViewCanvas.h"
#include "view/ViewLayout.h"

namespace {

constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;

// A noise picture of w × h as a packed 24-bit picture.
HDIB NoisePicture(int w, int h) {
    HDIB dib = CreateDib24(w, h);
    FillNoise(DibPixels(dib.Lock(), 0), static_cast<std::size_t>(DibRowBytes(24LL * w)) * h, 11);
    return dib;
}

// One case: a picture of w × h at a magnification, in the view's window.
struct ViewCase {
    ViewCase(int w, int h, int zoom)
        : dib(NoisePicture(w, h)), target(kViewWidth, kViewHeight, QImage::Format_RGB32) {
        const CRect client{0, 0, kViewWidth, kViewHeight};
        scene = {&dib, 1, ScreenDestination(zoom, {w, h}, client), {0, 0, w, h}, {kViewWidth, kViewHeight}};
        // The same visible pixels, made once, for the bare drawImage.
        Paint();
        visible = target.copy();
    }
    void Paint() {
        QPainter painter(&target);
        canvas.Paint(painter, scene, QRect(0, 0, kViewWidth, kViewHeight));
    }
    HDIB dib;
    QImage target;
    QImage visible;
    ViewCanvas canvas;
    ViewScene scene;
};

ViewCase MakeCase(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2))};
}

// The repaint must show what the bare drawing shows, and keep no more than the view.
void CheckCase(benchmark::State& state, const ViewCase& c) {
    if (c.target != c.visible) {
        state.SkipWithError("the repaint differs from the visible pixels");
    }
    if (c.canvas.KeptSize() != QSize(kViewWidth, kViewHeight)) {
        state.SkipWithError("the view keeps a picture of another size than its own");
    }
}

void BM_ViewRepaint(benchmark::State& state) {
    ViewCase c = MakeCase(state);
    for (auto _ : state) {
        c.Paint();
    }
    CheckCase(state, c);
}

void BM_ViewPaintAfterChange(benchmark::State& state) {
    ViewCase c = MakeCase(state);
    for (auto _ : state) {
        ++c.scene.version;
        c.Paint();
    }
    CheckCase(state, c);
}

void BM_BareDrawImage(benchmark::State& state) {
    ViewCase c = MakeCase(state);
    for (auto _ : state) {
        QPainter painter(&c.target);
        painter.drawImage(QPoint(0, 0), c.visible);
    }
}

// Picture width, height and magnification (0 Fit, 1 100%, 4 400%).
void Cases(benchmark::internal::Benchmark* b) {
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{4096, 4096}}) {
        for (int zoom : {ZOOM_FIT, ZOOM_100, ZOOM_400}) {
            b->Args({w, h, zoom});
        }
    }
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ViewRepaint)->Apply(Cases);
BENCHMARK(BM_ViewPaintAfterChange)->Apply(Cases);
BENCHMARK(BM_BareDrawImage)->Apply(Cases);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return RunAndSummarise(argc, argv, [](const RunTimes& times) {
        for (const char* picture : {"640/480", "4096/4096"}) {
            for (const char* zoom : {"0", "1", "4"}) {
                const std::string args = std::string(picture) + "/" + zoom;
                PrintRatio(times, std::string("repaint of ") + picture + " at zoom " + zoom,
                           "BM_ViewRepaint/" + args, "BM_BareDrawImage/" + args, "target <= 1.5");
                PrintRatio(times, std::string("first paint after a change, ") + picture + " at zoom " + zoom,
                           "BM_ViewPaintAfterChange/" + args, "BM_BareDrawImage/" + args, "renders every pixel");
            }
        }
        std::printf("largest picture a view keeps or builds: its own %d x %d pixels\n", kViewWidth, kViewHeight);
    });
}
