/*
 * Reads Caps, Num and Scroll Lock from the X keyboard extension's named indicators on the display
 * that Qt's X11 interface exposes. AtomsOf caches the indicator atoms for the current display, and
 * IndicatorOn then queries each indicator in turn.
 */
#include "ui/LockKeys.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

namespace {

// The indicators' names as atoms, looked up once per display: the status bar asks at every idle update.
struct IndicatorAtoms {
    Display* display = nullptr;
    Atom caps = None;
    Atom num = None;
    Atom scroll = None;
};

const IndicatorAtoms& AtomsOf(Display* display) {
    static IndicatorAtoms atoms;
    // A single static cache holds the atoms for one display; a different display replaces all
    // three atoms at once.
    if (atoms.display != display) {
        // Passing True for only_if_exists gives None for a name the server doesn't know, instead
        // of creating an atom. IndicatorOn then reports that key as off.
        atoms = {display, XInternAtom(display, "Caps Lock", True), XInternAtom(display, "Num Lock", True),
                 XInternAtom(display, "Scroll Lock", True)};
    }
    return atoms;
}

bool IndicatorOn(Display* display, Atom atom) {
    Bool on = False;
    // Short-circuits, so `on` is read only when the atom exists and the query succeeded. Any
    // failure reports the key as off.
    return atom != None && XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr) && on;
}

}  // namespace

std::optional<LockKeyStates> QueryLockKeys() {
    // With no application, or on a platform other than X11, there is no display, and the result is
    // nullopt.
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (display == nullptr) {
        return std::nullopt;
    }
    const IndicatorAtoms& atoms = AtomsOf(display);
    return LockKeyStates{IndicatorOn(display, atoms.caps), IndicatorOn(display, atoms.num),
                         IndicatorOn(display, atoms.scroll)};
}
