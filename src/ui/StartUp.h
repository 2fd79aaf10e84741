#pragma once

#include <QString>
#include <QStringList>

class CTransformApp;

// What the command line asks for.
struct StartCommand {
    QString file;          // the file to open or print; empty: a new document
    bool print = false;    // print the file and end
    QString printer;       // with print: the printer, or a PDF file ending in ".pdf"; empty: the default printer
    int showDialog = 0;    // a dialog template to show on its own; 0 for none
};

// The outcome of reading the command line: a command, or an exit status with
// what to tell the terminal (help, version, a mistake).
struct ParsedCommandLine {
    StartCommand command;
    bool exitNow = false;
    int exitStatus = 0;
    QString output;      // for standard output (help, version)
    QString error;       // for standard error (a mistake)
};

// Reads the arguments (the program's name first). Needs no QApplication.
ParsedCommandLine ParseStartCommand(const QStringList& arguments);

// Carries out the command once the main frame exists: a new document, the file
// opened, or the file printed. False when the file cannot be opened or printed:
// the program then ends with a non-zero status.
bool ProcessStartCommand(CTransformApp& app, const StartCommand& command);
