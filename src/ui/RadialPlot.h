#pragma once

#include <array>

#include <QImage>
#include <QWidget>

#include "fourier/RadialSpectrum.h"

class QPainter;

// Where a radial plot's axes start and end, as log10 of the radius and of the power.
struct PlotAxes {
    double xMin = 0.0;
    double xMax = 1.0;
    double yMin = 0.0;  // whole decades
    double yMax = 1.0;
};

// Axes that hold every ring 1 .. nMaxRadius with power in any channel, the
// power from the decade below the smallest to the decade above the largest.
PlotAxes AxesFor(const RadialSpectrum& radial);

// The radially averaged power of the three channels against the radius on
// log–log axes, each channel with its line fitted over the fit range and its slope.
class RadialPlot : public QWidget {
public:
    explicit RadialPlot(QWidget* parent = nullptr);

    // Shows `radial` with the lines fitted over `range`; an empty spectrum shows nothing.
    void SetSpectrum(RadialSpectrum radial, RadiusRange range);
    // The fitted lines by channel: 0 blue, 1 green, 2 red.
    const std::array<PowerLawFit, 3>& Fits() const { return m_fits; }

    // Paints the plot into `area` of any device: the screen, a picture, a printer page.
    void Render(QPainter& painter, const QRectF& area) const;
    // The plot as a picture of `size` on white.
    QImage ToImage(QSize size) const;

    QSize sizeHint() const override { return {640, 480}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RadialSpectrum m_radial;
    RadiusRange m_range;
    std::array<PowerLawFit, 3> m_fits;
};
