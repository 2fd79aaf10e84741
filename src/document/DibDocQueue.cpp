// CDibDoc: the queue of stored operations, its dialog and its batch runs.
#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "dialogs/QueueDlg.h"
#include "document/DibDoc.h"
#include "platform/Shell.h"

namespace {

// The document's queue as the Queue dialog edits it.
class DocumentQueue final : public QueueOwner {
public:
    explicit DocumentQueue(CDibDoc& doc) : m_doc(doc) {}
    std::span<OperationSettings> QueueSlots() override { return m_doc.m_Queue; }
    void SetOutputFormat(int nFormat) override { m_doc.m_nOutputFormat = nFormat; }

private:
    CDibDoc& m_doc;
};

// What the shell shows while an entry runs: "Queue entry 2 of 5: hills_b.jpg", the file it
// makes, so that the entries of several documents in Execute All Queues tell themselves apart.
std::string QueueEntryStep(int entry, int count, const std::string& path) {
    const std::string name = path.substr(GetDirectory(path).size());
    return "Queue entry " + std::to_string(entry) + " of " + std::to_string(count) + ": " + name;
}

}  // namespace

int CDibDoc::FindQueueEntry(std::string_view suffix) const {
    return ::FindQueueEntry(m_Queue, suffix);
}

int CDibDoc::FindFreeQueueSlot() const {
    return ::FindFreeQueueSlot(m_Queue);
}

int CDibDoc::CompareQueueEntries(const OperationSettings& a, const OperationSettings& b) {
    const bool aUsed = !a.strSuffix.empty();
    const bool bUsed = !b.strSuffix.empty();
    if (aUsed != bUsed) {
        return aUsed ? -1 : 1;
    }
    // Byte by byte, as unsigned characters: capitals before small letters, "10" before "9".
    return a.strSuffix.compare(b.strSuffix);
}

void CDibDoc::SortQueue() {
    std::stable_sort(m_Queue.begin(), m_Queue.end(), [](const OperationSettings& a, const OperationSettings& b) {
        return CompareQueueEntries(a, b) < 0;
    });
}

std::vector<QueueSlotOutcome> CDibDoc::ExecuteQueue(bool bBitmap) {
    std::vector<QueueSlotOutcome> outcomes;
    SortQueue();
    bool bTransformPresent = m_OpSettings.bTransformPresent;
    SetExtension(bBitmap ? FILE_BMP : FILE_JPEG);
    const auto count = static_cast<int>(std::count_if(m_Queue.begin(), m_Queue.end(), [](const OperationSettings& slot) {
        return !slot.strSuffix.empty();
    }));
    // One wait for the whole run, so that its progress stays on screen between entries.
    const WaitCursor run;
    for (const OperationSettings& slot : m_Queue) {
        if (slot.strSuffix.empty()) {
            continue;
        }
        UpdateAllViews();
        WaitCursor wait;
        const std::string path = m_strBaseName + slot.strSuffix + m_szExtension;
        CurrentShell().ShowProgressStep(QueueEntryStep(static_cast<int>(outcomes.size()) + 1, count, path));
        m_OpSettings = slot;
        // The slot carries a stale flag; the document knows whether its transform exists.
        m_OpSettings.bTransformPresent = bTransformPresent;
        const Outcome ran = RunOperation(RUN_STORED);
        bTransformPresent = bTransformPresent || m_OpSettings.bTransformPresent;
        // The Result is saved as designed, but a slot whose operation failed has not done its work.
        Outcome saved = SavePicture(path);
        outcomes.push_back({path, saved && !ran ? ran : std::move(saved)});
    }
    UpdateAllViews();
    return outcomes;
}

void CDibDoc::OnFourierQueue() {
    DocumentQueue queue(*this);
    CQueueDlg dialog(&queue);
    // The extension is ".jpg" or ".bmp" in any case; its kind tells them apart.
    dialog.m_nFormat = GetFileKind(m_szExtension) == FILE_BMP ? 1 : 0;
    if (dialog.DoModal() != ID_EXECUTE_TASKS) {
        return;
    }
    m_nOutputFormat = dialog.m_nFormat;
    ExecuteQueue(m_nOutputFormat == 1);
}

void CDibDoc::OnExecuteAllQueues() {
    // The run ends when the first document's window comes round again.
    std::optional<int> firstSerial;
    const WaitCursor run;  // one piece of work for the shell, from the first queue to the last
    for (;;) {
        CDocument* active = FindActiveDocument();  // says which link is missing
        if (active == nullptr) {
            return;
        }
        auto* doc = dynamic_cast<CDibDoc*>(active);
        if (doc == nullptr) {
            ShowMessage("Sorry Null, No Doc");
            return;
        }
        if (!firstSerial) {
            firstSerial = doc->m_nSerial;
        } else if (doc->m_nSerial == *firstSerial) {
            return;
        }
        doc->ExecuteQueue(doc->m_nOutputFormat == 1);
        CurrentShell().ActivateNextChildWindow();
    }
}
