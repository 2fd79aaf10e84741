#pragma once

#include <QIcon>

#include "dialogs/DialogTemplate.h"
#include "ui/CommandTable.h"

// What the desktop program reads from resources/, compiled in with the Qt
// resource system so that an installed program needs no source tree.

// Registers the compiled-in resources; safe to call more than once.
void InitProgramResources();
// Sets the organisation and application names (where QSettings keeps its file),
// the version and the window icon. Call once, right after making the QApplication.
void SetApplicationIdentity();
// The dialog templates compiled into the program; a broken file is reported on
// standard error once and reads as no templates.
const DialogTemplates& ProgramDialogTemplates();
// The commands, keys, menus and toolbar compiled into the program; a missing
// file reads as a table with its error set.
CommandTable ProgramCommandTable();
// The program's icon.
QIcon ProgramIcon();
// An icon of the program's resources by name ("ondulix"); null when there is none.
QIcon ResourceIcon(const QString& name);
