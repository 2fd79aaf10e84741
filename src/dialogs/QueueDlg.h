#pragma once

#include <array>
#include <string>

#include "dialogs/Controls.h"
#include "dialogs/Dialog.h"
#include "dialogs/QueueOwner.h"
#include "dialogs/ResourceIds.h"

// Result with which the Queue dialog asks its owner to execute the queue.
inline constexpr int ID_EXECUTE_TASKS = 61446;

// Longest name suffix of a queue entry.
inline constexpr int kMaxSuffixChars = 5;

// The output format radio buttons, 0 JPEG and 1 bitmap, in template order.
inline constexpr std::array<int, 2> kFormatRadios = {IDC_FORMAT_JPG, IDC_FORMAT_BMP};

// What QueueAction does with a suffix.
enum QueueActionKind : int { QUEUE_DELETE = 0, QUEUE_NEW = 1, QUEUE_MODIFY = 2 };

// "Dialog Fourier Queue": adds, changes and removes the entries of a document's
// queue by name suffix, picks the output format and can end with the request
// to execute the queue (ID_EXECUTE_TASKS).
class CQueueDlg : public CDialog {
public:
    // `owner` is the queue edited; null stands for a missing document.
    explicit CQueueDlg(QueueOwner* owner) : CDialog(IDD_QUEUE), m_owner(owner) {}

    // Applies a QueueActionKind to the owner's entry `suffix`; 0 on success, -1 otherwise.
    int QueueAction(const std::string& suffix, int nAction);

    // New: adds the typed suffix after the Fourier Operations dialog.
    void OnNew();
    // Delete: removes the selected entry.
    void OnDelete();
    // Modify, or a double click in the list: the selected entry's operation.
    void OnModify();
    // The list's selection changed: re-applies the enabling.
    void OnSelChangeQueue();
    // The suffix edit changed: New becomes the default button.
    void OnUpdateSuffix();
    // Execute Queued Tasks: ends with ID_EXECUTE_TASKS, asking first from three entries on.
    void OnExecute();
    // Help: what the dialog is for.
    void OnHelp();

    CListBox m_listQueue;     // list 126: the suffixes of the used slots
    std::string m_strSuffix;  // edit 101: suffix of the next new entry
    int m_nFormat = 0;        // radio group 140, 141: 0 JPEG, 1 bitmap

protected:
    // The exchange, then the enabling: the order decides which control fails first.
    void DoDataExchange(CDataExchange& dx) override;
    // Fills the list with the suffixes of the used slots, in slot order.
    bool OnInitDialog() override;
    // The base OK; the format chosen then goes to the owner.
    void OnOK() override;
    void OnControlEvent(int id, ControlEvent event) override;

private:
    // Delete and Modify need a selected line; New a suffix and room in the list.
    void ApplyEnabling();
    // Whether the list holds as many lines as the queue has slots.
    bool ListIsFull() const;

    QueueOwner* m_owner;
};
