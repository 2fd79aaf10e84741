/*
 * Prints a document by building the picture view's logic on it and printing that.
 */
#include "ui/DocumentPrinting.h"

#include "ui/DibView.h"

bool PrintDocument(CDibDoc& document, QPrinter& printer) {
    return PrintView(DibViewLogic(document), printer);
}
