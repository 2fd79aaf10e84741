#pragma once

// Shows dialog `templateId` of the program's templates on its own, with its own
// logic on sample settings where the program has it, so a person
// can look at it; returns the exit status for `ondulix --show-dialog` (0 when
// shown, 2 for an id without a template). Needs the QApplication and a current shell.
int ShowDialogPreview(int templateId);
