// Repaints of a 1920 × 1080 view as the picture view paints them (only the
// exposed part of the picture built, grey around it) against a bare
// QPainter::drawImage of the same visible pixels, ready made, in the same run.
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <string>

#include "BenchSupport.h"
#include "picture/DibSampling.h"
#include "ui/DibView.h"
#include "view/ViewLayout.h"

namespace {

constexpr int kViewWidth = 1920;
constexpr int kViewHeight = 1080;

// A noise picture of w × h as a packed 24-bit picture.
HDIB NoisePicture(int w, int h) {
    HDIB dib = CreateDib24(w, h);
    std::uint8_t* bits = DibPixels(dib.Lock(), 0);
    std::uint32_t state = 11;
    const std::size_t bytes = static_cast<std::size_t>(DibRowBytes(24LL * w)) * h;
    for (std::size_t i = 0; i < bytes; ++i) {
        state = state * 1664525u + 1013904223u;
        bits[i] = static_cast<std::uint8_t>(state >> 24);
    }
    return dib;
}

// One case: a picture of w × h at a magnification, in the view's window.
struct ViewCase {
    ViewCase(int w, int h, int zoom)
        : dib(NoisePicture(w, h)), target(kViewWidth, kViewHeight, QImage::Format_RGB32) {
        const CRect client{0, 0, kViewWidth, kViewHeight};
        destination = ScreenDestination(zoom, {w, h}, client);
        source = {0, 0, w, h};
        // The same visible pixels, made once, for the bare drawImage.
        QPainter painter(&target);
        PaintViewArea(painter, true, destination, dib, source, QRect(0, 0, kViewWidth, kViewHeight), scratch);
        painter.end();
        visible = target.copy();
    }
    HDIB dib;
    QImage target;
    QImage visible;
    QImage scratch;
    CRect destination;
    CRect source;
};

void BM_ViewRepaint(benchmark::State& state) {
    ViewCase c(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    for (auto _ : state) {
        QPainter painter(&c.target);
        PaintViewArea(painter, true, c.destination, c.dib, c.source, QRect(0, 0, kViewWidth, kViewHeight),
                      c.scratch);
    }
    // The repaint must show what the bare drawing shows.
    if (c.target != c.visible) {
        state.SkipWithError("the repaint differs from the visible pixels");
    }
}

void BM_BareDrawImage(benchmark::State& state) {
    ViewCase c(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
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
            }
        }
        std::printf("largest picture a repaint builds: the exposed area, at most %d x %d\n", kViewWidth, kViewHeight);
    });
}
