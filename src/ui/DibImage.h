#pragma once

#include <QImage>

#include "picture/Dib.h"

// A 24-bit packed picture as an image (rows top-down, RGB); a null image for a
// missing picture, another depth, or a block too short for its header's size.
QImage DibToImage(const HDIB& dib);
