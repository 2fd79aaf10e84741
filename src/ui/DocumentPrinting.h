#pragma once

class CDibDoc;
class QPrinter;

// Prints the document's Result on one page: at the top left, as large as the page
// allows with its proportions kept in inches. False when nothing could be printed.
bool PrintDocument(CDibDoc& document, QPrinter& printer);
