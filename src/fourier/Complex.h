#pragma once

// A complex number of two doubles, real part first (the Fourier file stores it so).
struct CComplex {
    double m_re = 0.0;
    double m_im = 0.0;

    constexpr CComplex() = default;
    constexpr CComplex(double re, double im) : m_re(re), m_im(im) {}

    // Both parts multiplied by a real number.
    constexpr CComplex operator*(double d) const { return {m_re * d, m_im * d}; }
    constexpr CComplex& operator*=(double d) {
        m_re *= d;
        m_im *= d;
        return *this;
    }
    // Negates both parts in place.
    constexpr void Negate() {
        m_re = -m_re;
        m_im = -m_im;
    }

    friend constexpr bool operator==(const CComplex&, const CComplex&) = default;
};

static_assert(sizeof(CComplex) == 16, "the Fourier file stores CComplex as two packed doubles");
