/*
 * Switches the C locale and the global C++ locale together to the first candidate German locale
 * whose decimal point is a comma. The previous settings are kept so that the destructor, or a
 * failed search, can put them back. If no candidate works, the current test fails.
 */
#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <stdexcept>

// m_previousCpp needs no initializer, because a default-constructed std::locale copies the global
// locale at that moment.
CommaDecimalLocale::CommaDecimalLocale() : m_previousC(std::setlocale(LC_ALL, nullptr)) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"}) {
        if (std::setlocale(LC_ALL, name) == nullptr) {
            continue;
        }
        try {
            std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
            continue;
        }
        // Both locales can be set and still use another decimal point, so the comma itself is
        // checked before the search stops.
        m_active = std::strcmp(std::localeconv()->decimal_point, ",") == 0;
        if (m_active) {
            return;
        }
    }
    std::setlocale(LC_ALL, m_previousC.c_str());
    std::locale::global(m_previousCpp);
    ADD_FAILURE() << "no comma-decimal locale (de_DE.UTF-8) is installed; scripts/setup.sh generates it";
}

CommaDecimalLocale::~CommaDecimalLocale() {
    std::setlocale(LC_ALL, m_previousC.c_str());
    std::locale::global(m_previousCpp);
}
