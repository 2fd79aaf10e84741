/*
 * Carries out one parsed command line against a single CDibDoc. RunCommand builds a CommandRunner,
 * and its Run works in order: it checks the --out kind, hands the --size answer and the transform
 * method to the shell and the document, and opens the input. It then dispatches to one handler per
 * command. Each handler sets the document's settings, runs stored operations, colour changes or
 * the queue through the document, then prints written paths or figures to the output stream. Every
 * Outcome is turned into kExitOk, kExitFailed or kExitUsage through Finish, which also reports any
 * reason the core left untold.
 */
#include "cli/CliCommands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/PngFile.h"
#include "dialogs/DataExchange.h"
#include "document/DibDoc.h"
#include "fourier/RadialSpectrum.h"
#include "fourier/SizeRule.h"
#include "fourier/SpectrumPicture.h"
#include "picture/BmpFile.h"
#include "picture/JpegFile.h"
#include "platform/ReplacingFile.h"

namespace {

// A failure that ends the command with an exit status.
struct Failure {
    int status;
};

// Sets the parameter field of the operation in `settings`.
void SetOperation(OperationSettings& settings, int operation, const std::optional<double>& param) {
    // The operation number is stored even without a parameter; the parameter field then keeps
    // whatever value the settings already held.
    settings.nOperation = operation;
    if (!param) {
        return;
    }
    // Operations 1 to 4 and 6 each have their own field. For 0, 5 and 7 a parameter is dropped
    // here, and ParseCommandLine and ParseQueueEntry already refuse one through CheckParam.
    switch (operation) {
        case 1: settings.dParamR = *param; break;
        case 2: settings.dParamR2 = *param; break;
        case 3: settings.dParamR3 = *param; break;
        case 4: settings.dParamE = *param; break;
        case 6: settings.dAmplification = *param; break;
        default: break;
    }
}

// "1280x960" with `by` between width and height.
std::string SizeText(CSize size, const char* by) {
    // For example, 1280 and 960 with by "x" give "1280x960"; Open passes " × " for its message
    // about a cut picture.
    return std::to_string(size.cx) + by + std::to_string(size.cy);
}

// "1280x960, 1200x900, …" from the size rule's last candidate list.
std::string CandidateList() {
    std::string list;
    // Reads g_nSizeCandidates entries, the list the size rule left from its last run, here the
    // open that was just refused; with no candidates the text is empty.
    for (int i = 0; i < g_nSizeCandidates; ++i) {
        list += (i ? ", " : "") + SizeText(g_SizeCandidates[i], "x");
    }
    return list;
}

// Channel names and numbers in the order the results are printed.
constexpr std::pair<const char*, int> kChannelsForPrinting[] = {{"red", 2}, {"green", 1}, {"blue", 0}};

// Quality of the JPEG files written, as everywhere in the program.
constexpr int kJpegQuality = 90;

// Holds references to the options and the shell, so both must outlive it, and owns the document
// for its own lifetime. Only Run is public, so every handler runs after Open has loaded the input.
class CommandRunner {
public:
    CommandRunner(const CliOptions& options, CommandLineShell& shell, std::FILE* out)
        : m_options(options), m_shell(shell), m_out(out), m_doc(std::make_unique<CDibDoc>()) {}

    // The output kind is checked before any work, so a bad --out costs nothing. The size answer
    // and the transform method are set before Open so that the shell and document already have
    // them while the picture is read. Help and Version fall to the default and give kExitUsage.
    int Run() {
        const int usage = CheckOutputKind();
        if (usage != kExitOk) {
            return usage;
        }
        m_shell.SetSizeAnswer(m_options.size);
        m_doc->m_Fourier.SetTransformMethod(m_options.direct ? TransformMethod::Direct : TransformMethod::Fast);
        if (const int opened = Open(); opened != kExitOk) {
            return opened;
        }
        switch (m_options.command) {
            case CliCommand::Transform: return Transform();
            case CliCommand::Apply: return Apply(false);
            case CliCommand::Difference: return Apply(true);
            case CliCommand::Rebuild: return Rebuild();
            case CliCommand::Queue: return Queue();
            case CliCommand::Stats: return Stats();
            case CliCommand::Spectrum: return Spectrum();
            case CliCommand::Radial: return Radial();
            default: return kExitUsage;
        }
    }

private:
    // The output must be a kind the program writes; checked before any work.
    int CheckOutputKind() {
        // No --out means the command writes no such file; ParseCommandLine has already decided
        // which commands need one.
        if (m_options.out.empty()) {
            return kExitOk;
        }
        const int kind = GetFileKind(m_options.out);
        const bool picture = kind == FILE_BMP || kind == FILE_JPEG;
        // Spectrum writes a picture of its own, so PNG is accepted as well, but a .ft path never
        // is.
        if (m_options.command == CliCommand::Spectrum) {
            if (picture || IsPngPath(m_options.out)) {
                return kExitOk;
            }
            m_shell.Report("--out must end in .png, .bmp or .jpg: " + m_options.out);
            return kExitUsage;
        }
        // Difference always produces a picture, so .ft is refused for it; the message lists .ft
        // only for the commands that would accept it.
        const bool fourierAllowed = m_options.command != CliCommand::Difference;
        if (picture || (kind == FILE_FOURIER && fourierAllowed)) {
            return kExitOk;
        }
        m_shell.Report("--out must end in .bmp or .jpg" + std::string(fourierAllowed ? " or .ft" : "") + ": " +
                       m_options.out);
        return kExitUsage;
    }

    int Open() {
        // Rebuild starts from a Fourier file and every other command from a BMP or JPEG picture;
        // the kind is judged from the absolute path before the document is touched.
        const std::string path = AbsolutePath(m_options.input);
        const int kind = GetFileKind(path);
        const bool wantsFourier = m_options.command == CliCommand::Rebuild;
        if (wantsFourier ? kind != FILE_FOURIER : (kind != FILE_BMP && kind != FILE_JPEG)) {
            m_shell.Report(path + (wantsFourier ? ": not a Fourier file (.ft)" : ": not a picture file (.jpg or .bmp)"));
            return kExitFailed;
        }
        m_shell.SetTask(wantsFourier ? "rebuilding the picture" : "opening the picture");
        // Only the Fourier path is tested for existence here; a picture path goes to OpenDocument
        // without this check.
        if (wantsFourier && !std::filesystem::exists(path)) {
            m_shell.Report(path + ": no such file");
            return kExitFailed;
        }
        const Outcome opened = m_doc->OpenDocument(path);
        // Tested before the outcome: a --size the shell refused is a usage error listing the
        // offered sizes, whatever OpenDocument returned.
        if (m_shell.SizeRejected()) {
            m_shell.Report("--size " + SizeText(*m_options.size, "x") +
                           " is not offered for this picture; choose one of " + CandidateList());
            return kExitUsage;
        }
        if (const int status = Finish(opened); status != kExitOk) {
            return status;
        }
        const CSize used = m_doc->GetPictureSize();
        // A --size that was given but never asked for means the picture had one accepted size. It
        // is reported as a usage error rather than silently ignored.
        if (m_options.size && !m_shell.SizeAsked()) {
            m_shell.Report("--size is not needed: this picture has one accepted size and is used at " +
                           SizeText(used, "x"));
            return kExitUsage;
        }
        // A picture cut to an accepted size only gets a message, for example "cut from 1283 × 961
        // to 1280 × 960"; the status stays kExitOk.
        if (const CSize read = m_doc->GetSizeBeforeCut(); read != used) {
            m_shell.Report(path + ": cut from " + SizeText(read, " \u00d7 ") + " to " + SizeText(used, " \u00d7 "));
        }
        return kExitOk;
    }

    // The exit status of an outcome, after telling what the core has not told.
    int Finish(const Outcome& outcome) {
        // Only outcomes that still need telling are reported, so no reason is printed twice. A
        // false outcome gives kExitFailed whether or not it was reported.
        if (outcome.NeedsTelling()) {
            m_shell.Report(outcome.Reason());
        }
        return outcome ? kExitOk : kExitFailed;
    }

    // Runs the document's stored operation behind the wait cursor.
    Outcome RunStored(const char* task) {
        // The task is named first so that messages during the run carry it; the wait cursor lasts
        // until RunOperation returns.
        m_shell.SetTask(task);
        WaitCursor wait;
        return m_doc->RunOperation(RUN_STORED);
    }

    int Transform() {
        // Operation 0 with no parameter. After the stored run, this prints the document's Fourier
        // path and the timing text the run left in the settings.
        SetOperation(m_doc->m_OpSettings, 0, std::nullopt);
        if (const int status = Finish(RunStored("computing the transform")); status != kExitOk) {
            return status;
        }
        std::fprintf(m_out, "%s\n%s\n", m_doc->m_strFourierPath.c_str(), m_doc->m_OpSettings.strTimeFourier.c_str());
        return kExitOk;
    }

    int Apply(bool difference) {
        if (m_options.frequency) {
            // Each axis runs from -half to half - 1. For example, a half size of 640 by 480 allows
            // X from -640 to 639 and Y from -480 to 479. The check comes before any work, so a bad
            // pair is a usage error.
            const CSize half = m_doc->m_Fourier.GetHalfSize();
            const auto [x, y] = *m_options.frequency;
            if (x < -half.cx || x >= half.cx || y < -half.cy || y >= half.cy) {
                m_shell.Report("--frequency X must be between " + std::to_string(-half.cx) + " and " +
                               std::to_string(half.cx - 1) + ", Y between " + std::to_string(-half.cy) + " and " +
                               std::to_string(half.cy - 1));
                return kExitUsage;
            }
            // The frequency is passed through globals, which are set before the stored operation
            // runs.
            g_nFrequencyX = x;
            g_nFrequencyY = y;
        }
        SetOperation(m_doc->m_OpSettings, m_options.operation, m_options.param);
        if (const int status = Finish(RunStored("running the operation")); status != kExitOk) {
            return status;
        }
        // Difference then runs RUN_DIFFERENCE, while apply applies any --color settings. Either
        // outcome goes through Finish before anything is written.
        const Outcome changed = difference ? m_doc->RunOperation(RUN_DIFFERENCE) : ApplyColors();
        if (const int status = Finish(changed); status != kExitOk) {
            return status;
        }
        return WriteResult();
    }

    int Rebuild() {
        // An opened Fourier file has no stored operation to run, so only the colour settings are
        // applied before writing.
        if (const int status = Finish(ApplyColors()); status != kExitOk) {
            return status;
        }
        return WriteResult();
    }

    int Queue() {
        // Each used slot is reset to default settings before its suffix and operation are set, so
        // nothing from earlier slot contents carries over. Slots past the last entry are left as
        // the document holds them. The parser caps entries at kQueueSlots.
        OperationSettings blank;
        for (std::size_t i = 0; i < m_options.entries.size(); ++i) {
            const QueueEntryArg& entry = m_options.entries[i];
            OperationSettings& slot = m_doc->m_Queue[i];
            slot = blank;
            slot.strSuffix = entry.suffix;
            SetOperation(slot, entry.operation, entry.param);
        }
        // The chosen format is both stored on the document and passed to ExecuteQueue.
        m_doc->m_nOutputFormat = m_options.bitmapFormat ? 1 : 0;
        m_shell.SetTask("running the queue");
        int status = kExitOk;
        // Each slot is judged on its own: written paths are printed, and one failed slot makes the
        // command fail without hiding the others' results.
        for (const QueueSlotOutcome& slot : m_doc->ExecuteQueue(m_options.bitmapFormat)) {
            if (Finish(slot.outcome) == kExitOk) {
                std::fprintf(m_out, "%s\n", slot.path.c_str());
            } else {
                status = kExitFailed;
            }
        }
        return status;
    }

    int Stats() {
        // Prints the averages and variations that opening left in the transform object; %.17g
        // keeps enough digits for each double to read back exactly.
        const CFourierTransform& e = m_doc->m_Fourier;
        std::fprintf(m_out, "red %.17g %.17g\n", e.m_dAverageRed, e.m_dVariationRed);
        std::fprintf(m_out, "green %.17g %.17g\n", e.m_dAverageGreen, e.m_dVariationGreen);
        std::fprintf(m_out, "blue %.17g %.17g\n", e.m_dAverageBlue, e.m_dVariationBlue);
        return kExitOk;
    }

    // The spectrum of the Result, transformed here: nothing is written beside the picture.
    std::vector<CComplex> ResultSpectrum() {
        // Transforms the Result's pixels here instead of running the stored operation. An empty
        // vector means the memory ran out, and that has been reported already.
        m_shell.SetTask("computing the transform");
        WaitCursor wait;
        std::vector<CComplex> spectrum = PictureSpectrum(m_doc->m_Fourier, DibPixels(m_doc->m_hDIB.Lock(), 0));
        if (spectrum.empty()) {
            m_shell.Report("not enough memory for the spectrum");
        }
        return spectrum;
    }

    int Spectrum() {
        const std::vector<CComplex> spectrum = ResultSpectrum();
        if (spectrum.empty()) {
            return kExitFailed;
        }
        // The picture is either the magnitude spectrum or, with --phase, the phase; --grey chooses
        // the grey colouring over one per channel.
        const CSize size = m_doc->m_Fourier.m_sizePicture;
        const SpectrumColors colors = m_options.grey ? SpectrumColors::Grey : SpectrumColors::Channels;
        HDIB picture = m_options.phase ? SpectrumPhaseDib(spectrum, size, colors)
                                       : SpectrumMagnitudeDib(spectrum, size, colors);
        if (!picture) {
            m_shell.Report("not enough memory for the spectrum picture");
            return kExitFailed;
        }
        const std::string path = AbsolutePath(m_options.out);
        bool written = false;
        // A PNG failure is reported here. The BMP and JPEG writers report their own failures, so
        // only their status is checked.
        if (IsPngPath(path)) {
            written = SavePngFile(path, picture);
            if (!written) {
                m_shell.Report(path + ": the PNG file could not be written");
            }
        } else {  // the writers say why they fail
            written = GetFileKind(path) == FILE_BMP ? SaveBmpFile(path, picture, 0) != 0
                                                    : SaveJpegFile(path, picture, kJpegQuality) != 0;
        }
        if (!written) {
            return kExitFailed;
        }
        std::fprintf(m_out, "%s\n", path.c_str());
        return kExitOk;
    }

    int Radial() {
        const CSize size = m_doc->m_Fourier.m_sizePicture;
        // Ring radii stop at half the shorter side, for example 480 for 1280 by 960. A --range
        // past that is refused before the costly transform; without --range, DefaultFitRange gives
        // the span.
        const int maxRadius = std::min(size.cx, size.cy) / 2;
        RadiusRange range = DefaultFitRange(size);
        if (m_options.range) {
            range = {m_options.range->first, m_options.range->second};
            if (range.last > maxRadius) {
                m_shell.Report("--range must end at " + std::to_string(maxRadius) +
                               " or below for this picture, half its shorter side");
                return kExitUsage;
            }
        }
        const std::vector<CComplex> spectrum = ResultSpectrum();
        if (spectrum.empty()) {
            return kExitFailed;
        }
        const RadialSpectrum radial = ComputeRadialSpectrum(spectrum, size);
        // A zero nMaxRadius marks a radial computation that ran out of memory.
        if (radial.nMaxRadius == 0) {
            m_shell.Report("not enough memory for the radial spectrum");
            return kExitFailed;
        }
        int status = kExitOk;
        // Channels are printed red, green, blue, although they are stored as 2, 1, 0. A channel
        // with fewer than two powered rings prints no line and fails the command, yet the other
        // channels still print and the CSV is still written.
        for (const auto& [name, c] : kChannelsForPrinting) {
            const PowerLawFit fit = FitPowerLaw(radial, c, range);
            if (fit.nRings < 2) {
                m_shell.Report(std::string(name) + ": fewer than two rings between " + FormatDialogDouble(range.first) +
                               " and " + FormatDialogDouble(range.last) + " have any power; no slope");
                status = kExitFailed;
                continue;
            }
            std::fprintf(m_out, "%s %.6f %.6f\n", name, fit.dSlope, fit.dIntercept);
        }
        // The CSV is written only when --csv was given, and its failure also fails the command.
        if (!m_options.csv.empty() && !WriteRadialCsv(AbsolutePath(m_options.csv), radial)) {
            status = kExitFailed;
        }
        return status;
    }

    // "radius,red,green,blue" and one line per ring 1 .. nMaxRadius.
    bool WriteRadialCsv(const std::string& path, const RadialSpectrum& radial) {
        // The replacement is committed only if the header and every line were written, so a failed
        // write skips Commit. The columns follow the printed red, green, blue order, and ring 0 is
        // left out.
        ReplacingFile out(path);
        bool written = out.Open() && std::fputs("radius,red,green,blue\n", out.Stream()) >= 0;
        for (int r = 1; written && r <= radial.nMaxRadius; ++r) {
            written = std::fprintf(out.Stream(), "%d,%.17g,%.17g,%.17g\n", r, radial.power[2][r], radial.power[1][r],
                                   radial.power[0][r]) > 0;
        }
        if (!written || !out.Commit()) {
            m_shell.Report(path + ": the CSV file could not be written");
            return false;
        }
        std::fprintf(m_out, "%s\n", path.c_str());
        return true;
    }

    // Applies the --color settings to the Result, if any were given.
    Outcome ApplyColors() {
        // The field order must match the indices ParseColorSetting fills in CliOptions::colors:
        // blue at 0 and 1, green at 2 and 3, red at 4 and 5, then light, contrast, gamma and
        // result at 6 to 9. Reordering either side mislinks the settings.
        int* fields[] = {&m_doc->m_ColorSettings.nAverageBlue,  &m_doc->m_ColorSettings.nVariationBlue,
                         &m_doc->m_ColorSettings.nAverageGreen, &m_doc->m_ColorSettings.nVariationGreen,
                         &m_doc->m_ColorSettings.nAverageRed,   &m_doc->m_ColorSettings.nVariationRed,
                         &m_doc->m_ColorSettings.nLight,        &m_doc->m_ColorSettings.nContrast,
                         &m_doc->m_ColorSettings.nGamma,        &m_doc->m_ColorSettings.nResultPercent};
        bool any = false;
        for (std::size_t i = 0; i < m_options.colors.size(); ++i) {
            if (m_options.colors[i]) {
                *fields[i] = *m_options.colors[i];
                any = true;
            }
        }
        // With no --color given, RUN_COLOR is skipped and Done is returned, so the Result is
        // written unchanged.
        return any ? m_doc->RunOperation(RUN_COLOR) : Outcome::Done();
    }

    // Writes the Result, or the spectrum in memory for a .ft path.
    int WriteResult() {
        const std::string path = AbsolutePath(m_options.out);
        bool written = false;
        // A .ft path writes the spectrum held in memory; with none held, the write fails and is
        // reported here. Pictures go through SavePicture, whose outcome Finish reports.
        if (GetFileKind(path) == FILE_FOURIER) {
            written = m_doc->m_hSpectrum &&
                      m_doc->m_Fourier.WriteFourier(path, reinterpret_cast<const CComplex*>(m_doc->m_hSpectrum.Lock()));
            if (!written) {
                m_shell.Report(path + ": the Fourier file could not be written");
            }
        } else {
            written = Finish(m_doc->SavePicture(path)) == kExitOk;
        }
        if (!written) {
            return kExitFailed;
        }
        std::fprintf(m_out, "%s\n", path.c_str());
        return kExitOk;
    }

    const CliOptions& m_options;
    CommandLineShell& m_shell;
    std::FILE* m_out;
    std::unique_ptr<CDibDoc> m_doc;
};

}  // namespace

// A fresh runner, and so a fresh document, is made for each call.
int RunCommand(const CliOptions& options, CommandLineShell& shell, std::FILE* out) {
    return CommandRunner(options, shell, out).Run();
}
