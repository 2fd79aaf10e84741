#pragma once

#include <span>
#include <string_view>

#include "dialogs/Settings.h"

// A queue of stored Fourier operations: slots of OperationSettings, each in
// use while its name suffix is not empty.

// Index of the first slot whose suffix equals `suffix` exactly (case counts); -1 when none.
int FindQueueEntry(std::span<const OperationSettings> slots, std::string_view suffix);
// Index of the first free slot; -1 when every slot is in use.
int FindFreeQueueSlot(std::span<const OperationSettings> slots);

// What the Queue dialog edits: the owner's slots and its output format.
class QueueOwner {
public:
    // The slots, in order.
    virtual std::span<OperationSettings> QueueSlots() = 0;
    // Picture format of the results: 0 JPEG, 1 bitmap.
    virtual void SetOutputFormat(int nFormat) = 0;

protected:
    ~QueueOwner() = default;
};
