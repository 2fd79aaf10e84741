/*
 * Searches queue slots one by one in index order. A slot is found by an exact suffix match, and a
 * free slot is simply one whose suffix is empty.
 */
#include "dialogs/QueueOwner.h"

int FindQueueEntry(std::span<const OperationSettings> slots, std::string_view suffix) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].strSuffix == suffix) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int FindFreeQueueSlot(std::span<const OperationSettings> slots) {
    return FindQueueEntry(slots, "");
}
