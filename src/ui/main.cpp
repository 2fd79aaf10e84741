/*
 * Starts the program by parsing the command line. It then either answers on the terminal, shows a
 * dialog preview, or builds the application and main frame, processes the start-up command and
 * runs the event loop. Print mode keeps the frame hidden and ends with status 0 without entering
 * the loop.
 */
#include <cstdio>

#include <QCoreApplication>

#include "platform/Shell.h"
#include "ui/DialogPreview.h"
#include "ui/MainFrame.h"
#include "ui/ProgramResources.h"
#include "ui/QtShell.h"
#include "ui/QtText.h"
#include "ui/StartUp.h"
#include "ui/TransformApp.h"

namespace {

QStringList Arguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Help, version and mistakes are answered on the terminal, without a display.
    const ParsedCommandLine parsed = ParseStartCommand(Arguments(argc, argv));
    if (parsed.exitNow) {
        std::fputs(parsed.output.toLocal8Bit().constData(), stdout);
        std::fputs(parsed.error.toLocal8Bit().constData(), stderr);
        return parsed.exitStatus;
    }

    CTransformApp app(argc, argv);
    SetApplicationIdentity();
    QtShell shell;
    const ScopedShell current(shell);
    // A dialog preview needs the application and the shell but no main frame, and the preview's
    // return value becomes the exit status.
    if (parsed.command.showDialog != 0) {
        return ShowDialogPreview(parsed.command.showDialog);
    }
    shell.SetCommandLine(ToUtf8(parsed.command.file));
    if (!app.InitMainFrame(shell)) {
        return 1;
    }
    if (!parsed.command.print) {
        app.MainFrame()->show();
        app.MainFrame()->activateWindow();
    }
    if (!ProcessStartCommand(app, parsed.command)) {
        return 1;
    }
    // The start-up file is no stand-in for files opened later.
    shell.SetCommandLine({});
    return parsed.command.print ? 0 : app.exec();
}
