#pragma once

// Commands travel from the active view to its document, the main frame and the
// application; the first target that knows a command handles it. The same way
// is asked for a command's state when a menu opens and when the program is idle.

// What a menu item or toolbar button shows for a command.
struct CommandState {
    bool enabled = true;
    bool checked = false;
};

// Something a command can be offered to: a view, a document, the frame, the application.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // Carries out command `id`; false when this target does not handle it.
    virtual bool OnCommand(int id) = 0;
    // Fills in the state of command `id`; false when this target does not handle it.
    virtual bool OnUpdateCommand(int id, CommandState& state) = 0;
};
