#include "ui/DocumentPrinting.h"

#include <QPainter>
#include <QPrinter>

#include "document/DibDoc.h"
#include "ui/DibImage.h"

bool PrintDocument(CDibDoc& document, QPrinter& printer) {
    const QImage image = DibToImage(document.GetResultDib());
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    if (!image.isNull()) {
        // Proportions kept in inches: compare the picture with the page, each side in its own resolution.
        const double cxPage = printer.width();
        const double cyPage = printer.height();
        const double cxInch = printer.logicalDpiX();
        const double cyInch = printer.logicalDpiY();
        const double a = image.width() * cxInch / cxPage;
        const double b = image.height() * cyInch / cyPage;
        const QRect target = a > b ? QRect(0, 0, int(cxPage), int(image.height() * cxPage * cyInch / (image.width() * cxInch)))
                                   : QRect(0, 0, int(image.width() * cyPage * cxInch / (image.height() * cyInch)), int(cyPage));
        painter.drawImage(target, image);
    }
    return painter.end();
}
