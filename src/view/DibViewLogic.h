#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "view/ViewLayout.h"

class CDibDoc;

// What a command asks of the view's window afterwards.
enum class Repaint {
    None,        // nothing
    Invalidate,  // repaint the whole client area without erasing
    Erase,       // repaint the whole client area, grey first
};

// What one paint of the view draws: the scroll range to set, and the whole
// picture (source) stretched or copied onto the destination.
struct ViewPaint {
    CSize scrollSize;
    CRect destination;
    CRect source;
    bool hasPicture = false;  // false: only the grey is painted
};

// The picture view without its window: the magnification, what a paint draws,
// and the commands of the view, acting on its document. The widget paints,
// scrolls and talks to the clipboard; everything it decides comes from here.
class DibViewLogic {
public:
    explicit DibViewLogic(CDibDoc& document) : m_document(&document) {}

    CDibDoc& Document() const { return *m_document; }

    // --- Magnification: View Fit, 100%, 200%, 400%, Next and Prev Magn.

    int Zoom() const { return m_nZoom; }
    // Sets a magnification (ZOOM_FIT, ZOOM_100, ZOOM_200, ZOOM_400).
    Repaint SetZoom(int zoom);
    Repaint OnNextMagn() { return SetZoom(NextMagnification(m_nZoom)); }
    Repaint OnPrevMagn() { return SetZoom(PrevMagnification(m_nZoom)); }
    // Whether the View menu's item for `zoom` carries the check mark.
    bool IsZoomChecked(int zoom) const { return m_nZoom == zoom; }

    // --- Painting; each sets the status text to the picture's size.

    ViewPaint PaintOnScreen(const CRect& client) const;
    ViewPaint PaintOnPaper(const PageMetrics& page) const;

    // --- Commands.

    // Fourier Modifications: the Fourier Operations dialog and its operation.
    Repaint OnFourierModify();
    // Color Change: the Colour dialog, live; OK makes the earlier settings undoable.
    Repaint OnColorChange();
    // Undo Color: the settings before the last accepted Colour dialog.
    Repaint OnUndoColor();
    bool OnUpdateUndoColor() const;
    // The keys n, s, +, -, ! and t; any other character does nothing.
    Repaint OnChar(char ch);

    // --- Clipboard, as image/bmp bytes.

    // Copy is possible while the document has a Result.
    bool OnUpdateEditCopy() const;
    // The Result as image/bmp bytes; empty without one.
    std::vector<std::uint8_t> CopyBytes() const;
    // Paste: the clipboard picture becomes the Original and the Result, and the
    // document's base name and Fourier path follow its title. Empty bytes (no
    // picture on the clipboard) do nothing; refused bytes say why.
    Repaint PasteBytes(std::span<const std::uint8_t> bytes);
    // Copy To Result: the clipboard picture replaces the Result when it has its
    // size and depth; the Original stays.
    Repaint CopyToResultBytes(std::span<const std::uint8_t> bytes);

private:
    CDibDoc* m_document;
    int m_nZoom = ZOOM_100;
};

// Told when clipboard bytes are not a picture the program can read.
inline constexpr const char* kClipboardUnreadable =
    "The clipboard picture could not be read: it is damaged, of a kind this program does not read, or too large.";
