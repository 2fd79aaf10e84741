/*
 * Converts between a picture and bitmap-file clipboard bytes; a refused read drops the facts and
 * returns a null picture.
 */
#include "view/ClipboardPicture.h"

#include "picture/BmpFile.h"

std::vector<std::uint8_t> PackClipboardPicture(HDIB& dib) {
    return PackBmpBytes(dib, 0);
}

HDIB ReadClipboardPicture(std::span<const std::uint8_t> bytes) {
    HDIB dib;
    DibFacts facts;
    if (!ReadBmpStream(bytes, dib, facts)) {
        return {};
    }
    return dib;
}
