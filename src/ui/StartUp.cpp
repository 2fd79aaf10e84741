#include "ui/StartUp.h"

#include <QCommandLineParser>
#include <QPrinter>
#include <QPrinterInfo>

#include "document/DibDoc.h"
#include "platform/Shell.h"
#include "ui/DocumentPrinting.h"
#include "ui/TransformApp.h"

namespace {

const QString kPdfSuffix = QStringLiteral(".pdf");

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

void Describe(QCommandLineParser& parser, const Options& options) {
    parser.setApplicationDescription(QStringLiteral("Changes pictures in the Fourier domain."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(options.print);
    parser.addOption(options.printTo);
    parser.addOption(options.showDialog);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A picture (.jpg, .bmp) or Fourier file (.ft)."),
                                 QStringLiteral("[file]"));
}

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
    if (name.endsWith(kPdfSuffix, Qt::CaseInsensitive)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(name);
        return true;
    }
    if (name.isEmpty()) {
        return !QPrinterInfo::defaultPrinter().isNull() || printer.isValid();
    }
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
        return Exit(2, {}, program + QStringLiteral(": ") + parser.errorText() + QLatin1Char('\n'));
    }
    if (parser.isSet(QStringLiteral("help"))) {
        // Parsed before the application exists, Qt cannot name the program itself.
        return Exit(0, parser.helpText().replace(QStringLiteral("<executable_name>"), program));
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
    command.print = parser.isSet(options.print) || parser.isSet(options.printTo);
    command.printer = parser.value(options.printTo);
    if (command.print && command.file.isEmpty()) {
        return Exit(2, {}, program + QStringLiteral(": printing needs a file\n"));
    }
    if (parser.isSet(options.showDialog)) {
        bool isNumber = false;
        command.showDialog = parser.value(options.showDialog).toInt(&isNumber);
        if (!isNumber || command.showDialog <= 0) {
            return Exit(2, {}, program + QStringLiteral(": --show-dialog takes a dialog number\n"));
        }
    }
    return parsed;
}

bool ProcessStartCommand(CTransformApp& app, const StartCommand& command) {
    if (command.file.isEmpty()) {
        return app.NewDocument() != nullptr;
    }
    CDibDoc* document = app.OpenDocumentFile(command.file);
    if (document == nullptr) {
        return false;
    }
    if (!command.print) {
        return true;
    }
    QPrinter& printer = app.Printer();
    if (!ChoosePrinter(printer, command.printer)) {
        ShowMessage("No such printer: " + command.printer.toStdString(), MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
    return PrintDocument(*document, printer);
}
