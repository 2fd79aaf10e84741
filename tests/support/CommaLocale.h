#pragma once

#include <locale>
#include <string>

// For its lifetime the process locale, C and C++ alike, writes numbers with a
// decimal comma, as a desktop program's does for a German user; the previous
// locale comes back at the end. Fails the current test when no such locale is
// installed (scripts/setup.sh generates de_DE.UTF-8), so a test cannot pass
// without having run under it.
class CommaDecimalLocale {
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    // False when the locale could not be set (the test has already failed).
    bool Active() const { return m_active; }

private:
    std::string m_previousC;
    std::locale m_previousCpp;
    bool m_active = false;
};
