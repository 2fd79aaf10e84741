/*
 * Draws a picture's radial power spectrum as a log-log plot: ring radius across, mean ring power
 * up, one curve per colour channel. Each channel's power-law fit is dashed over its fit range, and
 * the slopes are listed top right. AxesFor derives decade-aligned axes from the data, PlotMapping
 * turns log coordinates into pixels of the plot rectangle, and DrawGrid lays down the decade lines
 * and labels before the curves. SetSpectrum stores the spectrum, refits all three channels and
 * schedules a repaint. Render serves both paintEvent and ToImage, so the screen and the exported
 * image come from the same drawing code.
 */
#include "ui/RadialPlot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

namespace {

// Channel colours and names by channel number: 0 blue, 1 green, 2 red.
const std::array<QColor, 3> kChannelColors = {QColor(30, 80, 220), QColor(20, 140, 40), QColor(210, 40, 40)};
// Indexed like kChannelColors, so a channel's name and colour share one index.
const std::array<const char*, 3> kChannelNames = {"blue", "green", "red"};

// The power axis spans at most this many decades below the largest power.
constexpr double kMostDecades = 12.0;

// Zero, negative, infinite or NaN powers have no usable logarithm, so they are left out of both
// the curves and the axis range.
bool Plottable(double power) {
    return power > 0.0 && std::isfinite(power);
}

// log10 of the radius and the power mapped onto a plot rectangle.
class PlotMapping {
public:
    PlotMapping(const PlotAxes& axes, const QRectF& plot) : m_axes(axes), m_plot(plot) {}
    // Linear in log space, with y flipped because screen y grows downward: yMin lands on the
    // plot's bottom edge. For example, x axes 0 to 2 on a plot whose left is 100 and width 200 put
    // logRadius 1 at x = 200.
    QPointF operator()(double logRadius, double logPower) const {
        return {m_plot.left() + (logRadius - m_axes.xMin) / (m_axes.xMax - m_axes.xMin) * m_plot.width(),
                m_plot.bottom() - (logPower - m_axes.yMin) / (m_axes.yMax - m_axes.yMin) * m_plot.height()};
    }

private:
    PlotAxes m_axes;
    QRectF m_plot;
};

// Grid lines at every decade of both axes, with their labels outside the plot.
void DrawGrid(QPainter& painter, const PlotAxes& axes, const QRectF& plot, const PlotMapping& at, double em) {
    const QPen grid(QColor(215, 215, 215), 0);
    const QPen text(Qt::black, 0);
    const QPen minorGrid(QColor(238, 238, 238), 0);
    // Walks whole decades. Within each one, k = 2 to 9 give the lighter minor lines at d +
    // log10(k), for example 0.301 for 2 in decade 0.
    for (int d = static_cast<int>(std::floor(axes.xMin)); d <= static_cast<int>(std::floor(axes.xMax)); ++d) {
        for (int k = 1; k < 10; ++k) {  // 1, 2, … 9 times the decade; the decade itself labelled
            const double logRadius = d + std::log10(static_cast<double>(k));
            if (logRadius < axes.xMin || logRadius > axes.xMax) {
                continue;
            }
            const double x = at(logRadius, axes.yMin).x();
            painter.setPen(k == 1 ? grid : minorGrid);
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            if (k == 1) {
                painter.setPen(text);
                // Labels the decade's value in 'g' format: 1, 10, 100, 1000.
                painter.drawText(QRectF(x - 3 * em, plot.bottom() + 0.2 * em, 6 * em, em),
                                 Qt::AlignHCenter | Qt::AlignTop, QString::number(std::pow(10.0, d), 'g', 6));
            }
        }
    }
    // Every decade has its line; labels keep at least one line of text apart.
    const double decadeHeight = plot.height() / (axes.yMax - axes.yMin);
    // For example, with em 15 and decades 10 pixels tall, ceil(1.2 × 15 / 10) = 2, so every second
    // decade is labelled.
    const int labelStep = std::max(1, static_cast<int>(std::ceil(1.2 * em / decadeHeight)));
    for (int d = static_cast<int>(axes.yMin); d <= static_cast<int>(axes.yMax); ++d) {
        const double y = at(axes.xMin, d).y();
        painter.setPen(grid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        // The count starts at the bottom decade, so the lowest line always has a label.
        if ((d - static_cast<int>(axes.yMin)) % labelStep == 0) {
            painter.setPen(text);
            painter.drawText(QRectF(plot.left() - 4.3 * em, y - 0.5 * em, 4 * em, em),
                             Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("1e%1").arg(d));
        }
    }
    painter.setPen(text);
    painter.drawRect(plot);
    painter.drawText(QRectF(plot.left(), plot.bottom() + 1.4 * em, plot.width(), 1.2 * em), Qt::AlignHCenter,
                     QStringLiteral("radius (cycles per picture)"));
    painter.save();
    // Rotated a quarter turn counter-clockwise, so the title reads bottom to top, left of the
    // decade labels.
    painter.translate(plot.left() - 4.6 * em, plot.center().y());
    painter.rotate(-90.0);
    painter.drawText(QRectF(-plot.height() / 2, -1.2 * em, plot.height(), 1.2 * em), Qt::AlignHCenter,
                     QStringLiteral("mean power in the ring"));
    painter.restore();
}

}  // namespace

PlotAxes AxesFor(const RadialSpectrum& radial) {
    PlotAxes axes;
    // With no rings, the default axes are returned unchanged.
    if (radial.nMaxRadius < 1) {
        return axes;
    }
    // For example, nMaxRadius 4 gives log10 4 ≈ 0.6, which is raised to 1, so the axis reaches at
    // least 10.
    axes.xMax = std::max(1.0, std::log10(static_cast<double>(radial.nMaxRadius)));
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    for (const auto& power : radial.power) {
        // Starts at ring 1; ring 0 has no logarithm of its radius to plot.
        for (int r = 1; r <= radial.nMaxRadius; ++r) {
            if (Plottable(power[r])) {
                lowest = std::min(lowest, std::log10(power[r]));
                highest = std::max(highest, std::log10(power[r]));
            }
        }
    }
    // False only when no power was plottable; the default y axes then stay.
    if (lowest <= highest) {
        axes.yMax = std::ceil(highest);
        // Rounding leaves powers near 1e-30 where a picture has none; they stay below the plot.
        axes.yMin = std::max(std::floor(lowest), axes.yMax - kMostDecades);
        // When all powers fall on one whole decade, say exactly 100, both limits would be 2; yMax
        // is raised to 3, so PlotMapping never divides by zero.
        axes.yMax = std::max(axes.yMax, axes.yMin + 1.0);
    }
    return axes;
}

RadialPlot::RadialPlot(QWidget* parent) : QWidget(parent) {
    // Small enough that Tile can fit the spectrum window among many others; the plot scales.
    setMinimumSize(160, 120);
}

void RadialPlot::SetSpectrum(RadialSpectrum radial, RadiusRange range) {
    m_radial = std::move(radial);
    m_range = range;
    for (int c = 0; c < 3; ++c) {
        m_fits[c] = FitPowerLaw(m_radial, c, m_range);
    }
    update();
}

void RadialPlot::Render(QPainter& painter, const QRectF& area) const {
    painter.save();
    painter.fillRect(area, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    // em is the font's line height, so the margins and text boxes scale with the font.
    const double em = QFontMetricsF(painter.font()).height();
    // Leaves 6 em on the left for the decade labels and the axis title, and 3 em at the bottom for
    // the radius labels and title.
    const QRectF plot = area.adjusted(6.0 * em, 1.0 * em, -1.0 * em, -3.0 * em);
    // An empty spectrum, or a plot too small for a line of text, shows only a message.
    if (m_radial.nMaxRadius < 1 || plot.width() < em || plot.height() < em) {
        painter.setPen(Qt::black);
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("No picture"));
        painter.restore();
        return;
    }
    const PlotAxes axes = AxesFor(m_radial);
    const PlotMapping at(axes, plot);
    DrawGrid(painter, axes, plot, at, em);

    // Clipping keeps curve points below yMin, which kMostDecades can cut off, inside the plot
    // frame.
    painter.setClipRect(plot);
    // Red is drawn first and blue last, so blue ends up on top.
    for (int c = 2; c >= 0; --c) {
        QPolygonF curve;
        for (int r = 1; r <= m_radial.nMaxRadius; ++r) {
            if (Plottable(m_radial.power[c][r])) {
                curve << at(std::log10(static_cast<double>(r)), std::log10(m_radial.power[c][r]));
            }
        }
        painter.setPen(QPen(kChannelColors[c], 1.2));
        painter.drawPolyline(curve);
        const PowerLawFit& fit = m_fits[c];
        // The fit is drawn only when it rests on at least two rings.
        if (fit.nRings >= 2) {
            // The fit line spans the fit range clamped to ring 1 and nMaxRadius. Its ends are
            // intercept + slope × log10(radius).
            const double x0 = std::log10(std::max(1.0, m_range.first));
            const double x1 = std::log10(std::min(static_cast<double>(m_radial.nMaxRadius), m_range.last));
            painter.setPen(QPen(kChannelColors[c].darker(150), 2.0, Qt::DashLine));
            painter.drawLine(at(x0, fit.dIntercept + fit.dSlope * x0), at(x1, fit.dIntercept + fit.dSlope * x1));
        }
    }
    painter.setClipping(false);

    // The slopes, top right inside the plot.
    QRectF line(plot.right() - 12 * em, plot.top() + 0.5 * em, 11.5 * em, em);
    for (int c = 2; c >= 0; --c) {
        painter.setPen(kChannelColors[c]);
        const QString slope = m_fits[c].nRings >= 2 ? QStringLiteral("slope %1").arg(m_fits[c].dSlope, 0, 'f', 2)
                                                    : QStringLiteral("no fit");
        painter.drawText(line, Qt::AlignRight, QStringLiteral("%1: %2").arg(kChannelNames[c], slope));
        line.translate(0, em);
    }
    painter.setPen(Qt::black);
    // The fit range goes on the row after the three slopes.
    painter.drawText(line, Qt::AlignRight,
                     QStringLiteral("fit over radius %1 to %2").arg(m_range.first).arg(m_range.last));
    painter.restore();
}

QImage RadialPlot::ToImage(QSize size) const {
    // RGB32 has no alpha, so the image is filled white before painting.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Render(painter, QRectF(image.rect()));
    return image;
}

void RadialPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Render(painter, QRectF(rect()));
}
