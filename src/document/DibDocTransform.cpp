// CDibDoc: the document's own transform. The unmodified spectrum lives in the
// Fourier file, which other documents, windows or programs may replace or remove;
// the document knows its transform by its fingerprint and by the pixel rows it
// was made from, so every operation starts from its own transform whatever the
// file holds.
#include <cstring>
#include <filesystem>

#include "document/DibDoc.h"

bool CDibDoc::KeepTransform(const std::uint8_t* pBits, const CComplex* pSpectrum) {
    m_OpSettings.bTransformPresent = true;
    m_spectrumState = SpectrumState::Transform;
    m_hUnmodifiedSpectrum.Reset();
    RememberTransform(pBits, FingerprintOfSpectrum(pSpectrum, m_Fourier.GetHalfSize()));
    return WriteTransformFile(pSpectrum);
}

void CDibDoc::RememberTransform(const std::uint8_t* pBits, const TransformFingerprint& fingerprint) {
    m_transformFingerprint = fingerprint;
    const std::uint64_t bytes = static_cast<std::uint64_t>(m_sizeBits.cx) * static_cast<std::uint64_t>(m_sizeBits.cy);
    if (m_hTransformSource.Size() < bytes) {
        m_hTransformSource = MemoryBlock::Allocate(bytes);
    }
    if (m_hTransformSource) {
        std::memcpy(m_hTransformSource.Lock(), pBits, bytes);
    }
}

void CDibDoc::ForgetTransform() {
    m_bFourierFileHoldsTransform = false;
    m_spectrumState = SpectrumState::Unfilled;
    m_transformFingerprint.reset();
    m_hTransformSource.Reset();
    m_hUnmodifiedSpectrum.Reset();
}

bool CDibDoc::WriteTransformFile(const CComplex* pSpectrum) {
    m_bFourierFileHoldsTransform = m_Fourier.WriteFourier(m_strFourierPath, pSpectrum);
    if (!m_bFourierFileHoldsTransform || !m_hTransformSource) {
        // Nothing else could bring this transform back: operations start from memory.
        KeepSpectrumCopy(pSpectrum);
    }
    return m_bFourierFileHoldsTransform;
}

bool CDibDoc::KeepSpectrumCopy(const CComplex* pSpectrum) {
    const std::uint64_t bytes = SpectrumBytes();
    if (m_hUnmodifiedSpectrum.Size() < bytes) {
        m_hUnmodifiedSpectrum = MemoryBlock::Allocate(bytes);
    }
    if (!m_hUnmodifiedSpectrum) {
        return false;
    }
    std::memcpy(m_hUnmodifiedSpectrum.Lock(), pSpectrum, bytes);
    return true;
}

bool CDibDoc::ReadOwnTransform(const std::string& path, CComplex* pSpectrum) const {
    return m_transformFingerprint && m_Fourier.ReadFourierIfIntact(path, pSpectrum) &&
           FingerprintsMatch(FingerprintOfSpectrum(pSpectrum, m_Fourier.GetHalfSize()), *m_transformFingerprint,
                             FingerprintScale());
}

CDibDoc::TransformSource CDibDoc::ProduceTransform(CComplex* pOut, std::uint8_t* pFlags) {
    if (m_bFourierFileHoldsTransform && ReadOwnTransform(m_strFourierPath, pOut)) {
        return TransformSource::File;
    }
    if (m_hUnmodifiedSpectrum && m_hUnmodifiedSpectrum.Size() >= SpectrumBytes()) {
        std::memcpy(pOut, m_hUnmodifiedSpectrum.Lock(), SpectrumBytes());
        return TransformSource::Memory;
    }
    const std::uint64_t sourceBytes =
        static_cast<std::uint64_t>(m_sizeBits.cx) * static_cast<std::uint64_t>(m_sizeBits.cy);
    if (!m_transformFingerprint || m_hTransformSource.Size() < sourceBytes || pFlags == nullptr) {
        return TransformSource::None;
    }
    m_Fourier.Forward(m_hTransformSource.Lock(), pOut, pFlags);
    return TransformSource::Computed;
}

bool CDibDoc::RestoreUnmodifiedSpectrum(CComplex* pSpectrum, std::uint8_t* pFlags) {
    if (m_spectrumState == SpectrumState::Transform) {
        return true;
    }
    const TransformSource source = ProduceTransform(pSpectrum, pFlags);
    // A failed attempt may have left another picture's transform in the buffer.
    m_spectrumState = source == TransformSource::None ? SpectrumState::Unfilled : SpectrumState::Transform;
    std::error_code error;
    // The file was this document's but no longer holds its transform, or there is
    // none: it holds the transform again. A file the user saved under the name since
    // (a weighted spectrum) stays.
    if (source == TransformSource::Computed &&
        (m_bFourierFileHoldsTransform || !std::filesystem::exists(m_strFourierPath, error))) {
        WriteTransformFile(pSpectrum);
    }
    return source != TransformSource::None;
}

bool CDibDoc::FillSpectrumWithTransform() {
    if (m_spectrumState != SpectrumState::Unfilled) {
        return true;
    }
    return m_hSpectrum && m_hFlags &&
           RestoreUnmodifiedSpectrum(reinterpret_cast<CComplex*>(m_hSpectrum.Lock()), m_hFlags.Lock());
}

// A weighted spectrum written under the document's Fourier name must not become
// the starting point of later operations: the unmodified one goes to memory first.
void CDibDoc::KeepUnmodifiedSpectrumBeforeOverwrite() {
    if (m_spectrumState == SpectrumState::Transform || m_hUnmodifiedSpectrum || !m_bFourierFileHoldsTransform) {
        return;
    }
    MemoryBlock copy = MemoryBlock::Allocate(SpectrumBytes());
    if (copy && ReadOwnTransform(m_strFourierPath, reinterpret_cast<CComplex*>(copy.Lock()))) {
        m_hUnmodifiedSpectrum = std::move(copy);
    }
}

// Writes the transform to `path`, leaving a weighted spectrum in the buffer for
// Save Fourier Transform; true only when the file then holds the transform.
bool CDibDoc::WriteUnmodifiedSpectrum(const std::string& path) {
    if (m_spectrumState == SpectrumState::Transform) {
        return m_Fourier.WriteFourier(path, reinterpret_cast<const CComplex*>(m_hSpectrum.Lock()));
    }
    MemoryBlock aside = MemoryBlock::Allocate(SpectrumBytes());
    auto* transform = reinterpret_cast<CComplex*>(aside.Lock());
    return transform != nullptr && ProduceTransform(transform, m_hFlags.Lock()) != TransformSource::None &&
           m_Fourier.WriteFourier(path, transform);
}
