#include <cstdio>

#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>
#include <QMdiArea>

#include "ui/DialogPreview.h"
#include "ui/ProgramResources.h"
#include "ui/QtShell.h"
#include "ui/QtText.h"

namespace {

struct Options {
    QCommandLineOption showDialog{QStringLiteral("show-dialog"),
                                  QStringLiteral("Shows dialog <id> on its own (100 About, 105 colours, 112 Fourier "
                                                 "operations, 119 queue, 126 frequency, 127 sizes)."),
                                  QStringLiteral("id")};
};

void Describe(QCommandLineParser& parser, const Options& options) {
    parser.setApplicationDescription(QStringLiteral("Changes pictures in the Fourier domain."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(options.showDialog);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A picture (.jpg, .bmp) or Fourier file (.ft)."),
                                 QStringLiteral("[file]"));
}

// Help, version and mistakes are answered on the terminal, without a display.
bool AnswersOnTerminal(int argc, char* argv[], const Options& options) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    QCommandLineParser parser;
    Describe(parser, options);
    return !parser.parse(arguments) || parser.isSet(QStringLiteral("help")) ||
           parser.isSet(QStringLiteral("version"));
}

}  // namespace

int main(int argc, char* argv[]) {
    const Options options;
    if (AnswersOnTerminal(argc, argv, options)) {
        QCoreApplication terminal(argc, argv);
        SetApplicationIdentity();
        QCommandLineParser parser;
        Describe(parser, options);
        parser.process(terminal);  // prints and ends
        return 0;
    }

    QApplication app(argc, argv);
    SetApplicationIdentity();
    QCommandLineParser parser;
    Describe(parser, options);
    parser.process(app);

    QtShell shell;
    const ScopedShell current(shell);
    if (parser.isSet(options.showDialog)) {
        bool isNumber = false;
        const int id = parser.value(options.showDialog).toInt(&isNumber);
        if (!isNumber) {
            std::fprintf(stderr, "ondulix: --show-dialog takes a dialog number\n");
            return 2;
        }
        return ShowDialogPreview(id);
    }
    if (!parser.positionalArguments().isEmpty()) {
        shell.SetCommandLine(ToUtf8(parser.positionalArguments().constFirst()));
    }

    QMainWindow window;
    auto* area = new QMdiArea(&window);
    window.setCentralWidget(area);
    window.setWindowTitle(QStringLiteral("Bitmap Ondulix Modification"));
    shell.SetMainWindow(&window, area);
    window.show();
    return app.exec();
}
