#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/ColorOwner.h"
#include "dialogs/Settings.h"
#include "fourier/Fingerprint.h"
#include "fourier/FourierTransform.h"
#include "fourier/SizeRule.h"
#include "picture/Dib.h"
#include "platform/Document.h"
#include "platform/MemoryBlock.h"
#include "platform/Outcome.h"
#include "platform/Types.h"

// Number of stored operations a document's queue holds.
inline constexpr int QUEUE_SIZE = 10;

// Longest path the document accepts.
inline constexpr std::size_t kMaxPathLength = 511;

// Operation codes of CDibDoc::RunOperation; letters also match in lower case.
enum RunCode : int {
    RUN_WITH_DIALOG = 0,           // Fourier Operations dialog, then the chosen operation
    RUN_FROM_FOURIER_FILE = 1,     // rebuild the Result from the Fourier file
    RUN_STORED = 2,                // the operation in m_OpSettings, without dialog
    RUN_TIMING_TEST = '!',         // remainder against mask timing
    RUN_DIFFERENCE = '-',          // difference of the double picture and the Original
    RUN_ORIGINAL_TO_RESULT = 'P',  // the Original becomes the double picture and the Result
    RUN_RESULT_TO_DOUBLE = 'Q',    // the double picture takes the Result's values
    RUN_COLOR = 'X',               // Result from double picture, Original and colour settings
};

// File kinds by the last three characters of a path.
enum FileKind : int { FILE_OTHER = -1, FILE_NONE = 0, FILE_BMP = 1, FILE_FOURIER = 2, FILE_JPEG = 3 };

// What became of one used queue slot: the file its Result was to be saved to, and how it went.
struct QueueSlotOutcome {
    std::string path;
    Outcome outcome;
};

// Serial number source of documents.
extern int g_nDocumentCount;

// 1 "bmp", 2 ".ft", 3 "jpg" (any case), 0 for a path without '.', −1 otherwise.
int GetFileKind(const std::string& path);
// The path up to, not including, the first '.' of its last component; the whole path without one.
std::string GetBaseName(const std::string& path);
// The path up to and including its last '/'; empty without one.
std::string GetDirectory(const std::string& path);
// `path` made absolute against the current directory and cleared of "." and ".." parts.
std::string AbsolutePath(const std::string& path);
// Shows text, two blanks, a, two blanks, b with an exclamation icon.
void ShowNumbersMessage(std::string_view text, int a, int b);
// The colour operation: blue, green and red of `out` from the Original's bytes
// and the double picture, the settings turned into AdjustChannel's arguments
// (offsets in percent of 255, spreads as percent times percent).
void ApplyColorSettings(const CFourierTransform& engine, const ColorSettings& s, const std::uint8_t* original,
                        const double* picture, std::uint8_t* out);
// A 24-bit picture of w × h whose pixel bytes are all 50; null without memory.
HDIB CreateGreyPicture(int width, int height);

// One open picture: the Original and the Result, the engine with its working
// buffers, the settings of the Fourier and colour operations, the queue and the
// file names. The view and the dialogs read the m_ members directly.
class CDibDoc : public CDocument, public ColorOwner {
public:
    CDibDoc();
    ~CDibDoc() override;

    // --- Framework overrides -------------------------------------------------------------

    // Only the base class's work: a document without picture.
    bool OnNewDocument() override;
    // Opens a picture file or a Fourier file; false for an unknown kind or a failed load.
    // A picture that was read but has no usable size still opens, as an empty document.
    bool OnOpenDocument(const std::string& path) override;
    // Saves the Result (or the spectrum) and makes the Fourier file follow the new name.
    bool OnSaveDocument(const std::string& path) override;

    // OnOpenDocument with what became of it: Done only when the document holds a
    // picture ready for the transform; Cancelled when the user cancelled the sizes dialog.
    Outcome OpenDocument(const std::string& path);
    // OnSaveDocument with what became of it.
    Outcome SaveDocument(const std::string& path);

    // --- Commands -------------------------------------------------------------------------

    // File Open into this document.
    void OnFileOpen();
    // File Save As.
    void OnFileSaveAs();
    // Save Fourier Transform: the spectrum in memory under a chosen name.
    void OnSaveFourierTransform();
    // Ask Before Delete Saved Fourier Transform: toggles the question at destruction.
    void OnAskBeforeDelete();
    // Whether the Ask Before Delete menu item carries a check mark.
    bool OnUpdateAskBeforeDelete() const { return m_bAskBeforeDelete; }
    // Set One Frequency: asks for (X, Y) and keeps only that frequency.
    void OnSetOneFrequency();

    // --- Queue of stored operations -------------------------------------------------------

    // Fourier Queue: the Queue dialog, then the run when the dialog asks for it.
    void OnFourierQueue();
    // Execute All Queues: the queue of each document, one child window after another.
    void OnExecuteAllQueues();
    // Index of the first slot whose suffix equals `suffix` exactly; -1 when none.
    int FindQueueEntry(std::string_view suffix) const;
    // Index of the first free slot; -1 when the queue is full.
    int FindFreeQueueSlot() const;
    // Order of slots: used before free, used ones by suffix byte by byte; <0, 0 or >0.
    static int CompareQueueEntries(const OperationSettings& a, const OperationSettings& b);
    // Sorts the slots with CompareQueueEntries, gathering the used ones in front.
    void SortQueue();
    // Runs every used slot in suffix order and saves each Result as base name + suffix
    // + ".bmp" (bBitmap) or ".jpg"; one outcome per used slot, in the order run. A slot
    // whose operation fails still saves the Result as it is, and counts as failed.
    std::vector<QueueSlotOutcome> ExecuteQueue(bool bBitmap);

    // --- Services -------------------------------------------------------------------------

    // The Result.
    HDIB& GetResultDib() { return m_hDIB; }
    // The picture size in pixels.
    CSize GetPictureSize() const { return m_sizePicture; }
    // The size of the last picture prepared, as it came before it was cut to an accepted size.
    CSize GetSizeBeforeCut() const { return m_sizeBeforeCut; }
    // The document holds no palette.
    const void* GetPalette() const { return nullptr; }
    // Replaces the Result; the caller then calls PrepareNewPicture.
    void ReplaceResultDib(HDIB dib);
    // Makes a newly stored Result ready for the transform; the Result is null
    // afterwards unless Done (Cancelled: the user cancelled the sizes dialog).
    Outcome PrepareNewPicture(bool bNewOriginal);
    // Both pictures 24-bit and of one size; says why not otherwise.
    bool CheckSameSize24(const HDIB& a, const HDIB& b) const;
    // Writes the Result (bitmap, JPEG) or the spectrum (Fourier file) by the path's kind.
    Outcome SavePicture(const std::string& path);
    // ".jpg" for kind 3, ".bmp" for any other; a case variant already set stays.
    void SetExtension(int nKind);
    // Spectrum, double picture and flag buffers for w × h; reuses them when large enough.
    bool AllocateBuffers(int nWidth, int nHeight);
    // Runs one operation code (see RunCode) and says whether it did what was asked.
    Outcome RunOperation(int nCode);
    // Grows with every operation and every new picture, all that may change the
    // Result: a window showing something computed from the Result compares it
    // with the value it computed from to know when to compute again.
    std::uint64_t ResultVersion() const { return m_nResultVersion; }
    // Shows the state of a freshly allocated, locked and freed block.
    void TestGlobalHandles() const;

    // --- What the Colour dialog changes ---------------------------------------------------

    ColorSettings& CurrentColorSettings() override { return m_ColorSettings; }
    void RunColorOperation() override { RunOperation(RUN_COLOR); }

    // --- State, in the designed order -----------------------------------------------------

    CSize m_sizePicture{1, 1};          // picture size in pixels
    CSize m_sizeBits;                   // bytes per pixel row, rows
    bool m_bUndoColor = false;          // Undo Color is available
    ColorSettings m_UndoColorSettings;  // what Undo Color restores
    ColorSettings m_ColorSettings;      // current colour settings of the Result
    int m_nOutputFormat = 0;            // queue results: 0 JPEG, 1 bitmap
    std::string m_strFourierPath;       // m_strBaseName + ".ft"
    std::string m_strBaseName;          // path up to its first '.'
    std::string m_szExtension;          // ".jpg" or ".bmp"
    OperationSettings m_OpSettings;     // current Fourier operation and transform-present flag
    std::array<OperationSettings, QUEUE_SIZE> m_Queue;  // stored operations
    CFourierTransform m_Fourier;        // the engine
    HDIB m_hDIB;                        // the Result
    HDIB m_hOriginal;                   // the Original
    MemoryBlock m_hSpectrum;            // 3·W·H CComplex
    MemoryBlock m_hDoublePict;          // one double per byte of the pixel rows
    MemoryBlock m_hFlags;               // one byte per pixel
    std::uint64_t m_nSpectrumBytes = 0; // bytes now held by m_hSpectrum
    int m_nSerial = 0;                  // identifies the document in Execute All Queues
    bool m_bAskBeforeDelete = false;    // ask at destruction whether to delete the Fourier file
    int m_nColors = 0;                  // colour-table entries of the Result as loaded
    int m_nBitCount = 24;               // bits per pixel of the Result

private:
    // Locked views of the working buffers for one operation.
    struct Buffers {
        std::uint8_t* bits;
        CComplex* spectrum;
        double* picture;
        std::uint8_t* flags;
    };

    // Opening, by kind.
    Outcome OpenPictureFile(const std::string& path, int nKind);
    Outcome OpenFourierFile(const std::string& path);
    // The names that follow from a path: base name, path name, Fourier path.
    void SetNamesFrom(const std::string& path);
    // The extension takes the case `path` ends with when it is the same extension.
    void TakeExtensionCaseFrom(const std::string& path);
    // Whether the Fourier file next to the picture at `picturePath` holds its transform;
    // `inFile` then has the file's fingerprint.
    bool FourierFileMatchesPicture(const std::string& picturePath, TransformFingerprint& inFile) const;
    // Per channel, average plus standard deviation: the scale fingerprints are compared at.
    std::array<double, 3> FingerprintScale() const;

    // Preparation.
    bool ConvertResultTo24();
    void CropPicture(int nWidth, int nHeight);
    // Asks the user which size to keep (the sizes dialog).
    static SizeChoice AskPictureSize(std::span<const CSize> candidates);

    // The branches of RunOperation.
    Outcome RunFourierOperation(int nCode, const Buffers& b);
    Outcome RunFromFourierFile(const Buffers& b);
    Outcome RunColor(const Buffers& b);
    Outcome RunDifference(const Buffers& b);
    Outcome RunOriginalToResult(const Buffers& b);
    Outcome RunTimingTest();
    // Shows the Fourier Operations dialog on m_OpSettings; false on Cancel.
    bool AskOperation();
    // Shows the frequency dialog; false on Cancel.
    static bool AskFrequency(int& x, int& y, CSize limit);
    // Asks for the timing test's repetition count (1 to 1,000,000); false on Cancel.
    static bool AskRepetitions(int& count);

    // The document's transform (the unmodified spectrum): computed or accepted, kept,
    // checked and brought back before each operation (DibDocTransform.cpp).
    // Keeps a new transform of the pixel rows `pBits`; false when the Fourier file
    // could not be written (the transform is then kept in memory).
    bool KeepTransform(const std::uint8_t* pBits, const CComplex* pSpectrum);
    // Remembers the fingerprint of the document's transform and the pixel rows it is made from.
    void RememberTransform(const std::uint8_t* pBits, const TransformFingerprint& fingerprint);
    // Forgets the transform: a new picture has none yet.
    void ForgetTransform();
    // Puts the transform into the spectrum buffer: it is there, or in the Fourier file
    // still, or in memory, or it is computed again; false when none of these can be.
    bool RestoreUnmodifiedSpectrum(CComplex* pSpectrum, std::uint8_t* pFlags);
    // Where ProduceTransform found the transform.
    enum class TransformSource { None, File, Memory, Computed };
    // The transform into pOut, from the Fourier file while it holds it, the copy in
    // memory, or computed again from the pixel rows it was made from.
    TransformSource ProduceTransform(CComplex* pOut, std::uint8_t* pFlags);
    // Whether the file at `path` holds the document's transform; reads it into pSpectrum.
    bool ReadOwnTransform(const std::string& path, CComplex* pSpectrum) const;
    // Writes the transform to the document's Fourier file, or keeps it in memory.
    bool WriteTransformFile(const CComplex* pSpectrum);
    // A buffer never filled since the transform was accepted gets it, so that "the
    // spectrum in memory" is the transform when saved; false when it cannot be had.
    bool FillSpectrumWithTransform();
    bool KeepSpectrumCopy(const CComplex* pSpectrum);
    bool WriteUnmodifiedSpectrum(const std::string& path);
    void KeepUnmodifiedSpectrumBeforeOverwrite();
    // The Original's pixels when it matches the Result's size; null otherwise.
    const std::uint8_t* OriginalPixels() const;
    std::uint64_t SpectrumBytes() const;

    MemoryBlock m_hUnmodifiedSpectrum;  // copy of the unmodified spectrum when the file cannot serve
    bool m_bFourierFileHoldsTransform = false;  // the file at m_strFourierPath holds the unmodified spectrum
    // What the spectrum buffer holds: nothing yet, the transform, or a weighted spectrum.
    enum class SpectrumState { Unfilled, Transform, Weighted };
    SpectrumState m_spectrumState = SpectrumState::Unfilled;
    std::optional<TransformFingerprint> m_transformFingerprint;  // of the document's transform
    MemoryBlock m_hTransformSource;     // the pixel rows the transform was made from
    bool m_bPictureRead = false;        // the last opening read its file (even if no picture came of it)
    std::uint64_t m_nResultVersion = 0; // see ResultVersion
    CSize m_sizeBeforeCut;              // the last prepared picture's size before CropPicture
};
