/*
 * Reads the command line before any QApplication exists and carries out its start command once the
 * main frame exists. ParseStartCommand registers the program's options and, hidden, Qt's own. It
 * turns the arguments into one of two results. The first is an immediate exit with a status and
 * text: help, version, or status 2 for a mistake. The second is a StartCommand.
 * ProcessStartCommand then makes a new document or opens the given file and, when asked to print,
 * chooses the printer and prints.
 */
#include "ui/StartUp.h"

#include <QCommandLineParser>
#include <QPrinter>
#include <QPrinterInfo>

#include "document/DibDoc.h"
#include "platform/Shell.h"
#include "ui/DocumentPrinting.h"
#include "ui/TransformApp.h"

namespace {

// Compared case-insensitively, so "OUT.PDF" also writes a PDF file.
const QString kPdfSuffix = QStringLiteral(".pdf");

// The same option objects are registered by Describe and queried with isSet and value, so each
// parse builds its own set.
struct Options {
    QCommandLineOption print{QStringLiteral("print"), QStringLiteral("Prints <file> on the default printer and ends.")};
    QCommandLineOption printTo{QStringLiteral("print-to"),
                               QStringLiteral("Prints <file> on <printer> and ends; a <printer> ending in .pdf names "
                                              "a PDF file to write."),
                               QStringLiteral("printer")};
    QCommandLineOption showDialog{QStringLiteral("show-dialog"),
                                  QStringLiteral("Shows dialog <id> on its own (100 About, 105 colours, 112 Fourier "
                                                 "operations, 119 queue, 126 frequency, 127 sizes)."),
                                  QStringLiteral("id")};
};

// Qt's own options (-style Fusion, -platform offscreen, …): accepted here and left to the
// application object, which takes them out of the arguments itself.
constexpr const char* kQtValueOptions[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                           "qwindowgeometry", "geometry", "qwindowtitle", "title", "qwindowicon",
                                           "icon", "style", "stylesheet", "session", "display", "qmljsdebugger"};
// These take no value.
constexpr const char* kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

void AcceptQtOptions(QCommandLineParser& parser) {
    // Each Qt option is registered hidden from help, so parse accepts it without an error. Value
    // options get the value name "value"; an empty value name makes an option a flag.
    const auto hidden = [&parser](const char* name, const QString& valueName) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), valueName);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    };
    for (const char* name : kQtValueOptions) {
        hidden(name, QStringLiteral("value"));
    }
    for (const char* name : kQtFlagOptions) {
        hidden(name, QString());
    }
}

// The lines --help-all adds: without an application object Qt cannot list its options itself.
QString QtOptionsHelp() {
    QStringList options;
    for (const char* name : kQtValueOptions) {
        options << QStringLiteral("-%1 <value>").arg(QString::fromLatin1(name));
    }
    for (const char* name : kQtFlagOptions) {
        options << QStringLiteral("-%1").arg(QString::fromLatin1(name));
    }
    QString text = QStringLiteral("\nQt's own options, passed on to Qt:\n");
    QString line = QStringLiteral(" ");
    for (const QString& option : options) {
        // Lines start with one space, and each option is added with a space before it. A line
        // wraps when adding the option would pass 79 characters: a 76-character line followed by
        // "-sync" would reach 82, so "-sync" starts a new line.
        if (line.size() + 1 + option.size() > 79) {
            text += line + QLatin1Char('\n');
            line = QStringLiteral(" ");
        }
        line += QLatin1Char(' ') + option;
    }
    // The last, partly filled line is added after the loop.
    text += line;
    return text + QLatin1Char('\n');
}

void Describe(QCommandLineParser& parser, const Options& options) {
    // Qt's options are single words after one dash.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    AcceptQtOptions(parser);
    parser.setApplicationDescription(QStringLiteral("Changes pictures in the Fourier domain."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(options.print);
    parser.addOption(options.printTo);
    parser.addOption(options.showDialog);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A picture (.jpg, .bmp) or Fourier file (.ft)."),
                                 QStringLiteral("[file]"));
}

// Sets exitNow with its status; output is meant for standard output and error for standard error.
ParsedCommandLine Exit(int status, QString output, QString error = {}) {
    ParsedCommandLine parsed;
    parsed.exitNow = true;
    parsed.exitStatus = status;
    parsed.output = std::move(output);
    parsed.error = std::move(error);
    return parsed;
}

// Sends the printer's pages where the command line says: a PDF file, a named printer or the default one.
bool ChoosePrinter(QPrinter& printer, const QString& name) {
    // Checked first, so a target like "out.pdf" never needs to be an installed printer.
    if (name.endsWith(kPdfSuffix, Qt::CaseInsensitive)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(name);
        return true;
    }
    if (name.isEmpty()) {
        // An empty name keeps the default printer. It succeeds if the system reports a default
        // printer or the printer object is already valid.
        return !QPrinterInfo::defaultPrinter().isNull() || printer.isValid();
    }
    // Names must match an available printer exactly (the match is case-sensitive) before the
    // printer is switched to them.
    if (!QPrinterInfo::availablePrinterNames().contains(name)) {
        return false;
    }
    printer.setPrinterName(name);
    return true;
}

}  // namespace

ParsedCommandLine ParseStartCommand(const QStringList& arguments) {
    const Options options;
    QCommandLineParser parser;
    Describe(parser, options);
    const QString program = QStringLiteral("ondulix");
    if (!parser.parse(arguments)) {
        // Unreadable arguments, such as an unknown option, exit with status 2 and Qt's error text.
        return Exit(2, {}, program + QStringLiteral(": ") + parser.errorText() + QLatin1Char('\n'));
    }
    // "--help-all" gives the same help plus the list of Qt's options.
    const bool helpAll = parser.isSet(QStringLiteral("help-all"));
    if (parser.isSet(QStringLiteral("help")) || helpAll) {
        // Parsed before the application exists, Qt cannot name the program itself.
        const QString help = parser.helpText().replace(QStringLiteral("<executable_name>"), program);
        return Exit(0, helpAll ? help + QtOptionsHelp() : help);
    }
    if (parser.isSet(QStringLiteral("version"))) {
        return Exit(0, program + QStringLiteral(" ") + QStringLiteral(ONDULIX_VERSION) + QLatin1Char('\n'));
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        return Exit(2, {}, program + QStringLiteral(": one file at a time\n"));
    }
    ParsedCommandLine parsed;
    StartCommand& command = parsed.command;
    command.file = files.value(0);
    // "--print-to" alone also means printing. With only "--print" the printer stays empty, which
    // means the default printer.
    command.print = parser.isSet(options.print) || parser.isSet(options.printTo);
    command.printer = parser.value(options.printTo);
    if (command.print && command.file.isEmpty()) {
        return Exit(2, {}, program + QStringLiteral(": printing needs a file\n"));
    }
    if (parser.isSet(options.showDialog)) {
        bool isNumber = false;
        // Text that is not a number leaves isNumber false. Zero and negative numbers are refused
        // as well, so 0 keeps meaning "no dialog".
        command.showDialog = parser.value(options.showDialog).toInt(&isNumber);
        if (!isNumber || command.showDialog <= 0) {
            return Exit(2, {}, program + QStringLiteral(": --show-dialog takes a dialog number\n"));
        }
    }
    // exitNow stays false, so the caller goes on to start the program.
    return parsed;
}

bool ProcessStartCommand(CTransformApp& app, const StartCommand& command) {
    if (command.file.isEmpty()) {
        // Without a file the program starts with a new document.
        return app.NewDocument() != nullptr;
    }
    // A file that is already open gives back its document, and that document is what gets printed.
    CDibDoc* document = app.OpenDocumentFile(command.file);
    if (document == nullptr) {
        return false;
    }
    if (!command.print) {
        return true;
    }
    // This is the application's shared printer, the same one that File Print Setup edits.
    QPrinter& printer = app.Printer();
    if (!ChoosePrinter(printer, command.printer)) {
        ShowMessage("No such printer: " + command.printer.toStdString(), MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
    return PrintDocument(*document, printer);
}
