// CDibDoc: the operation driver and the commands around the Fourier file.
#include <cctype>
#include <cstring>

#include "document/DibDoc.h"
#include "platform/ByteOrder.h"
#include "platform/Shell.h"

namespace {

// Weighting, parameter and time text of operations 1 to 7.
struct OperationKind {
    // Weighting that ApplyDistribution lays over the spectrum.
    DistributionFunc fn;
    double OperationSettings::*param;    // null: parameter 1.0
    std::string OperationSettings::*time;  // null: no time text
};

// Only called for operations 1 to 7, so the default case serves operation 7.
OperationKind KindOf(int nOperation) {
    switch (nOperation) {
        case 1: return {DistributionInvR, &OperationSettings::dParamR, &OperationSettings::strTimeR};
        case 2: return {DistributionInvR2, &OperationSettings::dParamR2, &OperationSettings::strTimeR2};
        case 3: return {DistributionInvR3, &OperationSettings::dParamR3, &OperationSettings::strTimeR3};
        case 4: return {DistributionExp, &OperationSettings::dParamE, &OperationSettings::strTimeE};
        // The constant weighting has no stored parameter, so ApplyDistribution receives 1.0.
        case 5: return {DistributionConstant, nullptr, &OperationSettings::strTimeConstant};
        case 6: return {DistributionPower, &OperationSettings::dAmplification, &OperationSettings::strTimeAmplification};
        // Operation 7 records neither a parameter nor a time text.
        default: return {DistributionOneFrequency, nullptr, nullptr};
    }
}

// Repetition count the timing test offers first.
constexpr int kTimingDefaultCount = 10000;

}  // namespace

// Lower-case codes select the same case as their capitals. The version counter moves even when a
// later check fails. Bit depth, picture, buffer allocation and buffer locks are checked in that
// order before any work.
Outcome CDibDoc::RunOperation(int nCode) {
    ++m_nResultVersion;
    // For example, 'c' (99) becomes 'C' (67).
    if (nCode >= 'a' && nCode <= 'z') {
        nCode = std::toupper(nCode);
    }
    if (m_nBitCount < 24) {
        ShowNumbersMessage("Number of colors should be true color\n This file has ", m_nBitCount, 0);
        return Outcome::Failed("the picture is not true colour");
    }
    if (m_hDIB.IsNull()) {
        return Outcome::FailedUntold("the document holds no picture");
    }
    // Buffers are sized to the current picture, so this follows any crop done in
    // PrepareNewPicture.
    if (!AllocateBuffers(m_sizePicture.cx, m_sizePicture.cy)) {
        ShowMessage("no mem for Fourier");
        return Outcome::Failed("not enough memory for the working buffers");
    }
    const Buffers b{DibPixels(m_hDIB.Lock(), 0), reinterpret_cast<CComplex*>(m_hSpectrum.Lock()),
                    reinterpret_cast<double*>(m_hDoublePict.Lock()), m_hFlags.Lock()};
    if (b.bits == nullptr || b.spectrum == nullptr || b.picture == nullptr || b.flags == nullptr) {
        return Outcome::FailedUntold("a working buffer cannot be used");
    }
    switch (nCode) {
        // Round trip: the double picture is filled from the Result's pixels and written straight
        // back, so both hold the same picture afterwards.
        case RUN_RESULT_TO_DOUBLE:
            m_Fourier.FromPicture(b.bits, b.picture);
            m_Fourier.ToPicture(b.bits, b.picture);
            return Outcome::Done();
        case RUN_ORIGINAL_TO_RESULT: return RunOriginalToResult(b);
        case RUN_COLOR: return RunColor(b);
        case RUN_DIFFERENCE: return RunDifference(b);
        case RUN_TIMING_TEST: return RunTimingTest();
        case RUN_WITH_DIALOG:
        case RUN_STORED: return RunFourierOperation(nCode, b);
        case RUN_FROM_FOURIER_FILE: return RunFromFourierFile(b);
        default: return Outcome::FailedUntold("no operation has the code " + std::to_string(nCode));
    }
}

// Reloads the double picture from the Original, then rewrites the Result from it, undoing earlier
// operations on the Result.
Outcome CDibDoc::RunOriginalToResult(const Buffers& b) {
    const std::uint8_t* original = OriginalPixels();
    if (original == nullptr) {
        return Outcome::FailedUntold("the document has no Original of the Result's size");
    }
    m_Fourier.FromPicture(original, b.picture);
    m_Fourier.ToPicture(b.bits, b.picture);
    return Outcome::Done();
}

// A missing Original and an Original of another size or format get separate messages.
Outcome CDibDoc::RunColor(const Buffers& b) {
    if (m_hOriginal.IsNull()) {
        ShowMessage("m_hOriginal ==NULL");
        return Outcome::Failed("the document has no Original");
    }
    const std::uint8_t* original = OriginalPixels();
    if (original == nullptr) {
        ShowMessage("pDIB or pOriginal = NULL");
        return Outcome::Failed("the Original does not match the Result");
    }
    ApplyColorSettings(m_Fourier, m_ColorSettings, original, b.picture, b.bits);
    return Outcome::Done();
}

void ApplyColorSettings(const CFourierTransform& engine, const ColorSettings& s, const std::uint8_t* original,
                        const double* picture, std::uint8_t* out) {
    const int averages[3] = {s.nAverageBlue, s.nAverageGreen, s.nAverageRed};
    const int variations[3] = {s.nVariationBlue, s.nVariationGreen, s.nVariationRed};
    double lights[3];
    double contrasts[3];
    // In double: the settings may be any integers, and their sums and products overflow int.
    for (int c = 0; c < 3; ++c) {
        // Example: average 10 and light 20 give (10 + 20) * 2.55 = 76.5; variation 50 and contrast
        // 100 give 50 * 100 * 0.0001 = 0.5.
        lights[c] = (static_cast<double>(averages[c]) + s.nLight) * 2.55;
        contrasts[c] = static_cast<double>(variations[c]) * s.nContrast * 0.0001;
    }
    engine.AdjustColor(original, picture, out, s.nResultPercent, lights, contrasts, s.nGamma);
}

Outcome CDibDoc::RunDifference(const Buffers& b) {
    const std::uint8_t* original = OriginalPixels();
    if (original == nullptr) {
        ShowMessage("pDIB or pOriginal = NULL");
        return Outcome::Failed("the document has no Original of the Result's size");
    }
    m_Fourier.DifferencePicture(original, b.picture, b.bits, 20.0);
    return Outcome::Done();
}

// Times two loops of count * 1000 * 5 assignments, one using a modulo and one a bitwise and; with
// the default 10000 that is 50,000,000 each. Each time is shown separately. Writing to a volatile
// keeps the loops from being optimised away.
Outcome CDibDoc::RunTimingTest() {
    int count = kTimingDefaultCount;
    if (!AskRepetitions(count)) {
        return Outcome::Cancelled();
    }
    Shell& shell = CurrentShell();
    volatile int sink = 0;
    std::int64_t start = shell.CurrentTime();
    for (int round = 0; round < count; ++round) {
        for (int step = 0; step < 1000; ++step) {
            for (int k = 0; k < 5; ++k) {
                sink = step % 555;
            }
        }
    }
    ShowMessage(FormatElapsed(shell.CurrentTime() - start));
    start = shell.CurrentTime();
    for (int round = 0; round < count; ++round) {
        for (int step = 0; step < 1000; ++step) {
            for (int k = 0; k < 5; ++k) {
                sink = step & 0x200;
            }
        }
    }
    ShowMessage(FormatElapsed(shell.CurrentTime() - start));
    // Marks sink as used.
    static_cast<void>(sink);
    return Outcome::Done();
}

// RUN_WITH_DIALOG asks for settings first; RUN_STORED reuses m_OpSettings as they stand. A forward
// transform runs only for operation 0 or when no transform exists yet; otherwise the kept one is
// reused.
Outcome CDibDoc::RunFourierOperation(int nCode, const Buffers& b) {
    if (nCode == RUN_WITH_DIALOG) {
        const bool accepted = AskOperation();
        // The modal dialog took the wait cursor away; it is restored even on cancel.
        CurrentShell().RestoreWaitCursor();
        if (!accepted) {
            return Outcome::Cancelled();
        }
    }
    m_ColorSettings.nResultPercent = 100;
    Shell& shell = CurrentShell();
    const int op = m_OpSettings.nOperation;
    bool fileWritten = true;
    if (op == 0 || !m_OpSettings.bTransformPresent) {
        const std::int64_t start = shell.CurrentTime();
        m_Fourier.Forward(b.bits, b.spectrum, b.flags);
        // The time is the transform's own; writing the file is not part of it.
        const std::int64_t elapsed = shell.CurrentTime() - start;
        fileWritten = KeepTransform(b.bits, b.spectrum);
        m_OpSettings.strTimeFourier = FormatElapsed(elapsed);
    }
    // Codes outside 1 to 7 stop after the transform, reporting only whether the Fourier file was
    // written.
    if (op < 1 || op > 7) {
        // Operation 0 is there to make the Fourier file; later operations manage without it.
        return fileWritten ? Outcome::Done()
                           : Outcome::FailedUntold(m_strFourierPath + ": the Fourier file could not be written");
    }
    const std::int64_t start = shell.CurrentTime();
    // Each operation starts from the unweighted spectrum, so running operation 3 twice does not
    // apply its weighting twice.
    if (!RestoreUnmodifiedSpectrum(b.spectrum, b.flags)) {
        ShowMessage("Read Fourier error");
        return Outcome::Failed("the unmodified spectrum could not be read back");
    }
    const OperationKind kind = KindOf(op);
    // Once marked Weighted, a later write of this spectrum does not set
    // m_bFourierFileHoldsTransform.
    m_spectrumState = SpectrumState::Weighted;
    m_Fourier.ApplyDistribution(b.spectrum, kind.param != nullptr ? m_OpSettings.*kind.param : 1.0, kind.fn);
    // Channels 0, 1 and 2 are blue, green and red, each scaled back to the average and variation
    // held by m_Fourier.
    m_Fourier.NormaliseChannel(b.spectrum, 0, m_Fourier.m_dAverageBlue, m_Fourier.m_dVariationBlue);
    m_Fourier.NormaliseChannel(b.spectrum, 1, m_Fourier.m_dAverageGreen, m_Fourier.m_dVariationGreen);
    m_Fourier.NormaliseChannel(b.spectrum, 2, m_Fourier.m_dAverageRed, m_Fourier.m_dVariationRed);
    m_Fourier.Inverse(b.picture, b.spectrum, b.flags);
    m_Fourier.ToPicture(b.bits, b.picture);
    // Operation 7 records no time.
    if (kind.time != nullptr) {
        m_OpSettings.*kind.time = FormatElapsed(shell.CurrentTime() - start);
    }
    return Outcome::Done();
}

// The spectrum read from the file is the plain transform, so any kept unmodified copy is dropped.
// The picture is rebuilt by the inverse transform, and its statistics are taken from the rebuilt
// pixels. The elapsed time is stored in strTimeAmplification.
Outcome CDibDoc::RunFromFourierFile(const Buffers& b) {
    Shell& shell = CurrentShell();
    const std::int64_t start = shell.CurrentTime();
    if (!m_Fourier.ReadFourier(m_strFourierPath, b.spectrum)) {
        ShowMessage("Read Fourier error");
        return Outcome::Failed(m_strFourierPath + ": the Fourier file could not be read");
    }
    m_spectrumState = SpectrumState::Transform;
    m_bFourierFileHoldsTransform = true;
    m_hUnmodifiedSpectrum.Reset();
    m_Fourier.ComputeSpectrumStatistics(b.spectrum);
    m_Fourier.Inverse(b.picture, b.spectrum, b.flags);
    m_Fourier.ToPicture(b.bits, b.picture);
    m_Fourier.ComputeStatistics(b.bits);
    // Should the file go, the picture rebuilt from it is what its transform is made from.
    RememberTransform(b.bits, FingerprintOfSpectrum(b.spectrum, m_Fourier.GetHalfSize()));
    m_OpSettings.strTimeAmplification = FormatElapsed(shell.CurrentTime() - start);
    return Outcome::Done();
}

// The Original's pixels when it is a picture of the Result's size; null otherwise.
const std::uint8_t* CDibDoc::OriginalPixels() const {
    // The block size is checked before the header is read, so the header fields and pixel rows
    // read afterwards lie within the block.
    if (m_hOriginal.Size() < DibBlockSize24(m_sizePicture.cx, m_sizePicture.cy)) {
        return nullptr;
    }
    const DibSizeDepth depth = DibSizeAndDepth(m_hOriginal.Lock());
    const bool fits = ReadLE32(m_hOriginal.Lock()) == kInfoHeaderSize && depth.bitCount == 24 &&
                      depth.size == m_sizePicture;
    return fits ? DibPixels(m_hOriginal.Lock(), 0) : nullptr;
}

// The transform check and spectrum fill come before the file dialog, so the user is never asked
// for a name when there is nothing to save.
void CDibDoc::OnSaveFourierTransform() {
    if (!m_OpSettings.bTransformPresent) {
        ShowMessage("No Fourier analysis present yet.");
        return;
    }
    auto* spectrum = reinterpret_cast<const CComplex*>(m_hSpectrum.Lock());
    if (spectrum == nullptr || !FillSpectrumWithTransform()) {
        ShowMessage("Internal error\nfT data could not be allocated.");
        return;
    }
    FileDialogRequest request;
    request.save = true;
    request.defaultExtension = ".ft";
    request.initialName = m_strFourierPath;
    request.promptOverwrite = true;
    request.filter = "Fourier files (*.ft)|*.ft|All files(*.*)|*.*||";
    std::string chosen;
    if (!CurrentShell().ShowFileDialog(request, chosen)) {
        return;
    }
    // The length limit applies to the absolute path, not to the text typed into the dialog.
    chosen = AbsolutePath(chosen);
    if (chosen.size() > kMaxPathLength) {
        ShowMessage("The path is longer than 511 characters.");
        return;
    }
    // Called before the write, in the same order as the .ft case of SavePicture.
    KeepUnmodifiedSpectrumBeforeOverwrite();
    m_strBaseName = GetBaseName(chosen);
    // The document takes the chosen base name but keeps its picture extension, and later plain
    // saves follow that name.
    SetPathName(m_strBaseName + m_szExtension);
    m_strFourierPath = m_strBaseName + ".ft";
    // Sets m_bAskBeforeDelete once a Fourier file has been saved under a chosen name.
    m_bAskBeforeDelete = true;
    const bool written = m_Fourier.WriteFourier(m_strFourierPath, spectrum);
    // The file counts as holding the transform only when the write succeeded and the spectrum is
    // unweighted.
    m_bFourierFileHoldsTransform = written && m_spectrumState == SpectrumState::Transform;
}

void CDibDoc::OnSetOneFrequency() {
    // The dialog starts from the last frequency pair chosen, bounded by the engine's half size.
    int x = g_nFrequencyX;
    int y = g_nFrequencyY;
    if (!AskFrequency(x, y, m_Fourier.GetHalfSize())) {
        return;
    }
    g_nFrequencyX = x;
    g_nFrequencyY = y;
    // The pair is kept in globals, and operation 7 is stored so that RUN_STORED runs it.
    m_OpSettings.nOperation = 7;
    {
        // The wait cursor lasts only for the run; the views are redrawn after it is gone.
        WaitCursor wait;
        RunOperation(RUN_STORED);
    }
    UpdateAllViews();
}
