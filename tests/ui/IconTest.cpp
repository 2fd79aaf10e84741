// The toolbar icons as the desktop program finds them
// in its compiled-in resources. The toolbar icons are drawn on a 16-pixel grid
// so that at 16 and at 32 pixels (2x screens) their edges fall on whole pixels.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

#include "ui/ProgramResources.h"

namespace {

struct Coverage {
    int opaque = 0;   // pixels fully covered
    int partial = 0;  // pixels an edge cuts through (blurred)
};

Coverage Render(QSvgRenderer& renderer, int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    Coverage coverage;
    for (int y = 0; y < pixels; ++y) {
        for (int x = 0; x < pixels; ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            coverage.opaque += alpha == 255;
            coverage.partial += alpha > 0 && alpha < 255;
        }
    }
    return coverage;
}

}  // namespace

class IconTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitProgramResources(); }

    void toolbarIconsAreCrispAtOneAndTwoTimes_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"file-new", "file-open", "file-save", "file-save-as", "edit-copy", "edit-paste",
                                 "file-print", "fourier-modify", "color-change"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }

    void toolbarIconsAreCrispAtOneAndTwoTimes() {
        QFETCH(QString, name);
        QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(name));
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.viewBoxF(), QRectF(0, 0, 16, 16));
        for (int pixels : {16, 32}) {
            const Coverage c = Render(renderer, pixels);
            // A real picture, not a speck; and only the few slanted edges blur.
            QVERIFY2(c.opaque >= pixels * pixels / 4, qPrintable(QStringLiteral("%1 opaque").arg(c.opaque)));
            QVERIFY2(c.partial * 10 <= c.opaque,
                     qPrintable(QStringLiteral("%1 blurred of %2 opaque").arg(c.partial).arg(c.opaque)));
        }
    }
};

QTEST_MAIN(IconTest)
#include "IconTest.moc"
