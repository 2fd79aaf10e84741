#pragma once

#include "dialogs/Settings.h"

// What the Colour dialog changes in the document of the active view: its
// colour settings, and the colour operation that rebuilds its Result from them.
class ColorOwner {
public:
    // The settings in force.
    virtual ColorSettings& CurrentColorSettings() = 0;
    // Rebuilds the Result from the working picture, the Original and the settings.
    virtual void RunColorOperation() = 0;

protected:
    ~ColorOwner() = default;
};
