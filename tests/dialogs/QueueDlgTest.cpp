/*
 * Tests for the queue dialog, which edits ten slots of operation settings through the QueueOwner
 * interface. FakeQueue plays that owner here. A slot with an empty suffix counts as free, and the
 * list shows the used slots in slot order. New and Modify open the Fourier Operations dialog as a
 * nested modal, so its script has to be queued with AnswerDialog before the click or Enter that
 * opens it. The owner's format is only handed over once an entry has been added or changed, or
 * when OK is pressed. FindQueueEntry and FindFreeQueueSlot are also checked directly on the slot
 * array.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dialogs/FourierOpsDlg.h"
#include "dialogs/QueueDlg.h"
#include "support/ScriptedShell.h"

namespace {

// A queue of ten slots as a document holds it, and the format handed to it.
struct FakeQueue final : QueueOwner {
    // Fills suffixes from slot 0 onwards. The remaining slots keep default settings with an empty
    // suffix, which makes them free.
    explicit FakeQueue(const std::vector<std::string>& suffixes = {}) {
        for (std::size_t i = 0; i < suffixes.size(); ++i) {
            slots[i].strSuffix = suffixes[i];
        }
    }
    // A span over the array itself, so the dialog's writes land in slots and the tests can read
    // them.
    std::span<OperationSettings> QueueSlots() override { return slots; }
    // Records what was handed over. The initial -1 lets tests tell "never handed" apart from
    // format 0.
    void SetOutputFormat(int nFormat) override { format = nFormat; }
    // The suffix of every slot, "" for a free one.
    std::vector<std::string> Suffixes() const {
        std::vector<std::string> out;
        for (const OperationSettings& slot : slots) {
            out.push_back(slot.strSuffix);
        }
        return out;
    }

    std::array<OperationSettings, 10> slots;
    int format = -1;  // -1: never handed over
};

// Ten slot suffixes from the first few.
std::vector<std::string> Slots(std::vector<std::string> used) {
    // Pads with empty strings so a whole-queue comparison covers all ten slots. For example, {"x",
    // "ab"} becomes those two followed by eight "".
    used.resize(10);
    return used;
}

// The user picks an operation (and a parameter) in the Fourier Operations dialog and presses Okay.
ScriptedShell::DialogScript ChooseOperation(int radio, int paramEdit = 0, std::string param = {}) {
    // Captures by value because the script runs later, inside a nested DoModal. A paramEdit of 0
    // means no parameter is typed.
    return [=](ModalDialog&, FakeControlSet& c) {
        c.Click(radio);
        if (paramEdit != 0) {
            c.Type(paramEdit, param);
        }
        c.PressEnter();
    };
}

// The user cancels the Fourier Operations dialog.
void CancelOperation(ModalDialog&, FakeControlSet& c) {
    c.PressEscape();
}

std::vector<int> EnabledButtons(const FakeControlSet& c) {
    std::vector<int> enabled;
    // Checked in this fixed order so tests can compare the result as a vector.
    for (int id : {IDC_QUEUE_NEW, IDC_QUEUE_MODIFY, IDC_QUEUE_DELETE}) {
        if (c.IsEnabled(id)) {
            enabled.push_back(id);
        }
    }
    return enabled;
}

// Shows the Queue dialog on `queue`; `script` acts in it and then, if it is still open, Escape closes it.
int RunQueueDialog(ScriptedShell& shell, CQueueDlg& dialog, std::function<void(FakeControlSet&)> script) {
    // The trailing Escape makes sure DoModal returns even when the script leaves the dialog open.
    shell.AnswerDialog([script = std::move(script)](ModalDialog&, FakeControlSet& c) {
        script(c);
        if (!c.Ended()) {
            c.PressEscape();
        }
    });
    return dialog.DoModal();
}

}  // namespace

TEST(QueueDlg, TypingASuffixMakesNewTheDefaultAndEnterAddsTheEntry) {
    ScriptedShell shell;
    FakeQueue queue({"x"});
    CQueueDlg dialog(&queue);
    RunQueueDialog(shell, dialog, [&](FakeControlSet& c) {
        EXPECT_EQ(c.Lines(IDC_QUEUE_LIST), std::vector<std::string>{"x"});
        // A new dialog with default settings starts with JPG checked, which is handed over as
        // format 0.
        EXPECT_TRUE(c.IsChecked(IDC_FORMAT_JPG));
        // With an empty suffix and no line selected, none of the three buttons is enabled.
        EXPECT_EQ(EnabledButtons(c), std::vector<int>{});
        c.Type(IDC_QUEUE_SUFFIX, "ab");
        EXPECT_EQ(EnabledButtons(c), std::vector<int>{IDC_QUEUE_NEW});
        // New becomes the default button while a suffix is typed, so Enter adds an entry instead
        // of closing with OK.
        EXPECT_EQ(c.DefaultButton(), IDC_QUEUE_NEW);
        // Queued before Enter because Enter opens the operations dialog.
        shell.AnswerDialog(ChooseOperation(IDC_OP_R2, IDC_PARAM_R2, "3.5"));
        c.PressEnter();
        EXPECT_EQ(c.Lines(IDC_QUEUE_LIST), (std::vector<std::string>{"x", "ab"}));
        EXPECT_EQ(c.GetText(IDC_QUEUE_SUFFIX), "");
        // Once the entry is added, the edit is cleared and OK becomes the default again.
        EXPECT_EQ(c.DefaultButton(), IDOK);
        EXPECT_EQ(EnabledButtons(c), std::vector<int>{});
    });
    EXPECT_EQ(shell.DialogsShown(), (std::vector<int>{IDD_QUEUE, IDD_FOURIER_OPS}));
    EXPECT_EQ(queue.Suffixes(), Slots({"x", "ab"}));
    // The R2 radio stores operation 2 and its parameter in dParamR2 of slot 1, the first free
    // slot.
    EXPECT_EQ(queue.slots[1].nOperation, 2);
    EXPECT_EQ(queue.slots[1].dParamR2, 3.5);
    // Adding an entry hands the format over, and the Escape that later closes the dialog does not
    // undo that.
    EXPECT_EQ(queue.format, 0);
    EXPECT_TRUE(shell.Messages().empty());
}

TEST(QueueDlg, SuffixTakesAtMostFiveCharacters) {
    ScriptedShell shell;
    FakeQueue queue;
    CQueueDlg dialog(&queue);
    RunQueueDialog(shell, dialog, [&](FakeControlSet& c) {
        // The edit's limit cuts typed text at kMaxSuffixChars, so "abcdef" keeps only five
        // characters.
        EXPECT_EQ(c.TextLimit(IDC_QUEUE_SUFFIX), kMaxSuffixChars);
        c.Type(IDC_QUEUE_SUFFIX, "abcdef");
        EXPECT_EQ(c.GetText(IDC_QUEUE_SUFFIX), "abcde");
        // A longer text that reached the edit all the same is refused, not cut.
        c.SetText(IDC_QUEUE_SUFFIX, "abcdef");
        c.Click(IDC_QUEUE_NEW);
        // A refused suffix puts focus back on the edit, and no operations dialog opens.
        EXPECT_EQ(c.Focus(), IDC_QUEUE_SUFFIX);
        EXPECT_TRUE(c.Lines(IDC_QUEUE_LIST).empty());
    });
    EXPECT_EQ(shell.Texts(), std::vector<std::string>{"Please enter no more than 5 characters."});
    EXPECT_EQ(shell.DialogsShown(), std::vector<int>{IDD_QUEUE});
    EXPECT_EQ(queue.Suffixes(), Slots({}));
}

TEST(QueueDlg, SuffixEqualToALineIgnoringCaseIsNotUnique) {
    // The check against the listed lines ignores case. FindQueueEntry, tested at the end, is
    // exact.
    const std::pair<const char*, const char*> cases[] = {{"ab", "AB"}, {"ab", "ab"}, {"Ab", "aB"}};
    for (const auto& [listed, typed] : cases) {
        SCOPED_TRACE(std::string(listed) + " / " + typed);
        ScriptedShell shell;
        FakeQueue queue({"q", listed});
        CQueueDlg dialog(&queue);
        RunQueueDialog(shell, dialog, [&](FakeControlSet& c) {
            c.Type(IDC_QUEUE_SUFFIX, typed);
            c.Click(IDC_QUEUE_NEW);
            EXPECT_EQ(c.Lines(IDC_QUEUE_LIST), (std::vector<std::string>{"q", listed}));
            // The refused suffix stays in the edit.
            EXPECT_EQ(c.GetText(IDC_QUEUE_SUFFIX), typed);
        });
        EXPECT_EQ(shell.Texts(), std::vector<std::string>{"Sorry, string not unique."});
        EXPECT_EQ(shell.DialogsShown(), std::vector<int>{IDD_QUEUE});
        EXPECT_EQ(queue.Suffixes(), Slots({"q", listed}));
    }
}

TEST(QueueDlg, ExecuteAsksFirstFromThreeEntriesOn) {
    struct Case {
        std::vector<std::string> slots;
        std::optional<MessageAnswer> answer;  // none: no question expected
        int result;
    };
    // The question depends on how many slots are used, not on their positions: {"a", "", "b"}
    // holds two entries, so no question is asked. Three entries trigger a Yes/No question, and No
    // leaves the dialog open until Escape, which gives IDCANCEL.
    const Case cases[] = {
        {{"a", "b"}, std::nullopt, ID_EXECUTE_TASKS},
        {{"a", "", "b"}, std::nullopt, ID_EXECUTE_TASKS},
        {{"a", "b", "c"}, MessageAnswer::Yes, ID_EXECUTE_TASKS},
        {{"a", "b", "c"}, MessageAnswer::No, IDCANCEL},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.slots.size());
        ScriptedShell shell;
        if (k.answer) {
            // The answer is queued before the question is asked.
            shell.Answer(*k.answer);
        }
        FakeQueue queue(k.slots);
        CQueueDlg dialog(&queue);
        const int result = RunQueueDialog(shell, dialog, [&](FakeControlSet& c) {
            // BMP is clicked so that the m_nFormat check below has a value, 1, that differs from
            // the default. It holds even after No.
            c.Click(IDC_FORMAT_BMP);
            c.Click(IDC_QUEUE_EXECUTE);
            EXPECT_EQ(c.Ended(), k.result == ID_EXECUTE_TASKS);
        });
        EXPECT_EQ(result, k.result);
        if (k.answer) {
            ASSERT_EQ(shell.Messages().size(), 1u);
            EXPECT_EQ(shell.Messages()[0].text, "You do realize this is a lenghty task. Continue ?");
            EXPECT_EQ(shell.Messages()[0].buttons, MessageButtons::YesNo);
        } else {
            EXPECT_TRUE(shell.Messages().empty());
        }
        // The owner reads the format from the dialog when it executes.
        EXPECT_EQ(dialog.m_nFormat, 1);
    }
}

TEST(QueueDlg, DeleteFreesTheSlotAndTheNextNewFillsIt) {
    ScriptedShell shell;
    FakeQueue queue({"a", "b", "c"});
    // A non-default operation in slot 1 shows that Delete clears only the suffix.
    queue.slots[1].nOperation = 3;
    CQueueDlg dialog(&queue);
    RunQueueDialog(shell, dialog, [&](FakeControlSet& c) {
        c.SelectLine(IDC_QUEUE_LIST, 1);
        // A selected line enables Modify and Delete. New stays off because the suffix edit is
        // empty.
        EXPECT_EQ(EnabledButtons(c), (std::vector<int>{IDC_QUEUE_MODIFY, IDC_QUEUE_DELETE}));
        c.Click(IDC_QUEUE_DELETE);
        EXPECT_EQ(c.Lines(IDC_QUEUE_LIST), (std::vector<std::string>{"a", "c"}));
        // After Delete no line is selected, so the buttons are disabled again.
        EXPECT_EQ(EnabledButtons(c), std::vector<int>{});
        EXPECT_EQ(queue.Suffixes(), Slots({"a", "", "c"}));
        EXPECT_EQ(queue.slots[1].nOperation, 3);  // only the suffix goes
        c.Type(IDC_QUEUE_SUFFIX, "d");
        shell.AnswerDialog(ChooseOperation(IDC_OP_CONSTANT));
        // New fills slot 1, the first free one, while the list adds "d" as its last line. The slot
        // order (a, d, c) and the line order (a, c, d) now differ until the dialog is reopened.
        c.Click(IDC_QUEUE_NEW);
        EXPECT_EQ(c.Lines(IDC_QUEUE_LIST), (std::vector<std::string>{"a", "c", "d"}));
    });
    EXPECT_EQ(queue.Suffixes(), Slots({"a", "d", "c"}));
    // The constant radio stores operation 5.
    EXPECT_EQ(queue.slots[1].nOperation, 5);
}

TEST(QueueDlg, ListShowsEveryUsedSlotInSlotOrder) {
    ScriptedShell shell;
    FakeQueue queue({"b", "", "c", "", "a"});
    CQueueDlg dialog(&queue);
    RunQueueDialog(shell, dialog, [&](FakeControlSet& c) {
        // Free slots are skipped, and the order is that of the slots, not alphabetical.
        EXPECT_EQ(c.Lines(IDC_QUEUE_LIST), (std::vector<std::string>{"b", "c", "a"}));
    });
}

TEST(QueueDlg, FullQueueDisablesNewAndRefusesIt) {
    ScriptedShell shell;
    FakeQueue queue({"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9"});
    CQueueDlg dialog(&queue);
    RunQueueDialog(shell, dialog, [&](FakeControlSet& c) {
        c.Type(IDC_QUEUE_SUFFIX, "x");
        // With every slot used, New stays disabled even with a suffix typed.
        EXPECT_FALSE(c.IsEnabled(IDC_QUEUE_NEW));
        // Calling the handler directly shows it refuses a full queue by itself, with no operations
        // dialog.
        dialog.OnNew();  // as if the button were pressed all the same
        EXPECT_EQ(c.Lines(IDC_QUEUE_LIST).size(), 10u);
    });
    EXPECT_EQ(shell.Texts(), std::vector<std::string>{"Sorry, queue is full."});
    EXPECT_EQ(shell.DialogsShown(), std::vector<int>{IDD_QUEUE});
}

TEST(QueueDlg, ModifyEditsTheSelectedEntryFromItsOwnSettings) {
    struct Case {
        const char* name;
        bool doubleClick;
        bool okay;
    };
    const Case cases[] = {{"button", false, true}, {"double click", true, true}, {"cancelled", false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ScriptedShell shell;
        FakeQueue queue({"a", "b"});
        // Slot 1 is preset to operation 1 with parameter 4.5, and the operations dialog must open
        // showing exactly these.
        queue.slots[1].nOperation = 1;
        queue.slots[1].dParamR = 4.5;
        CQueueDlg dialog(&queue);
        // Two scripts are queued in order: the first for the queue dialog, the second for the
        // operations dialog that opens from inside it.
        shell.AnswerDialog([&](ModalDialog&, FakeControlSet& c) {
            if (k.doubleClick) {
                // Double-clicking a line works like selecting it and pressing Modify.
                c.DoubleClickLine(IDC_QUEUE_LIST, 1);
            } else {
                c.SelectLine(IDC_QUEUE_LIST, 1);
                c.Click(IDC_QUEUE_MODIFY);
            }
            c.PressEscape();
        });
        shell.AnswerDialog([&](ModalDialog& ops, FakeControlSet& c) {
            EXPECT_TRUE(c.IsChecked(IDC_OP_R));
            EXPECT_EQ(c.GetText(IDC_PARAM_R), "4.5");
            if (k.okay) {
                ChooseOperation(IDC_OP_E, IDC_PARAM_E, "7")(ops, c);
            } else {
                CancelOperation(ops, c);
            }
        });
        dialog.DoModal();
        EXPECT_EQ(queue.Suffixes(), Slots({"a", "b"}));
        EXPECT_EQ(queue.slots[1].nOperation, k.okay ? 4 : 1);
        // On cancel, dParamE keeps the value 2.0 that the slot already held.
        EXPECT_EQ(queue.slots[1].dParamE, k.okay ? 7.0 : 2.0);
        // Slot 0 keeps its default settings and its suffix.
        EXPECT_EQ(queue.slots[0], OperationSettings{.strSuffix = "a"});
        EXPECT_EQ(queue.format, 0);  // a cancelled change still counts as done
    }
}

TEST(QueueDlg, CancelInTheOperationsDialogAddsNothing) {
    ScriptedShell shell;
    FakeQueue queue;
    CQueueDlg dialog(&queue);
    RunQueueDialog(shell, dialog, [&](FakeControlSet& c) {
        c.Type(IDC_QUEUE_SUFFIX, "ab");
        // A plain function matches the script signature, so it can be queued directly.
        shell.AnswerDialog(CancelOperation);
        c.Click(IDC_QUEUE_NEW);
        EXPECT_TRUE(c.Lines(IDC_QUEUE_LIST).empty());
        EXPECT_EQ(c.GetText(IDC_QUEUE_SUFFIX), "ab");
    });
    EXPECT_EQ(queue.Suffixes(), Slots({}));
    // A cancelled add hands no format over.
    EXPECT_EQ(queue.format, -1);
}

TEST(QueueDlg, OkHandsTheFormatToTheOwnerAndEscapeDoesNot) {
    struct Case {
        int radio;
        bool ok;
        int handed;
    };
    const Case cases[] = {{IDC_FORMAT_JPG, true, 0}, {IDC_FORMAT_BMP, true, 1}, {IDC_FORMAT_JPG, false, -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.radio);
        ScriptedShell shell;
        FakeQueue queue;
        CQueueDlg dialog(&queue);
        // A preset of 1 shows that the radios reflect m_nFormat when the dialog opens.
        dialog.m_nFormat = 1;
        const int result = RunQueueDialog(shell, dialog, [&](FakeControlSet& c) {
            EXPECT_TRUE(c.IsChecked(IDC_FORMAT_BMP));
            c.Click(k.radio);
            if (k.ok) {
                c.PressEnter();
            }
        });
        EXPECT_EQ(result, k.ok ? IDOK : IDCANCEL);
        // OK hands over the checked format (JPG 0, BMP 1), and Escape alone hands over nothing.
        EXPECT_EQ(queue.format, k.handed);
    }
}

TEST(QueueDlg, HelpShowsItsTextAsWritten) {
    ScriptedShell shell;
    FakeQueue queue;
    CQueueDlg dialog(&queue);
    RunQueueDialog(shell, dialog, [&](FakeControlSet& c) { c.Click(IDC_QUEUE_HELP); });
    ASSERT_EQ(shell.Messages().size(), 1u);
    // The text is compared character for character.
    EXPECT_EQ(shell.Messages()[0].text,
              "With this dialog box you can make a queue of operations.\nThe results will be saved in bitmap "
              "files.\nThe filename under which each result is stored is: First part is the name \nof the original "
              "file, then the 'suffix' is added and then the standard '.bmp' extention.");
    EXPECT_EQ(shell.Messages()[0].buttons, MessageButtons::Ok);
}

TEST(QueueDlg, WithoutADocumentTheListStaysEmptyAndNothingIsAdded) {
    ScriptedShell shell;
    CQueueDlg dialog(nullptr);
    RunQueueDialog(shell, dialog, [&](FakeControlSet& c) {
        c.Type(IDC_QUEUE_SUFFIX, "ab");
        c.Click(IDC_QUEUE_NEW);
        EXPECT_TRUE(c.Lines(IDC_QUEUE_LIST).empty());
    });
    // Without an owner this run shows the same message twice, and no operations dialog opens.
    EXPECT_EQ(shell.Texts(), (std::vector<std::string>{"Sorry Null, No Doc", "Sorry Null, No Doc"}));
    EXPECT_EQ(shell.DialogsShown(), std::vector<int>{IDD_QUEUE});
}

TEST(QueueSlots, SearchIsExactAndFreeSlotsAreTheEmptyOnes) {
    FakeQueue queue({"a", "", "A", "ab"});
    // Search is exact and case-sensitive, and returns the slot index or -1. The free-slot search
    // returns the first empty suffix, or -1 when all ten are used.
    EXPECT_EQ(FindQueueEntry(queue.slots, "A"), 2);
    EXPECT_EQ(FindQueueEntry(queue.slots, "ab"), 3);
    EXPECT_EQ(FindQueueEntry(queue.slots, "aB"), -1);
    EXPECT_EQ(FindFreeQueueSlot(queue.slots), 1);
    FakeQueue full(std::vector<std::string>(10, "x"));
    EXPECT_EQ(FindFreeQueueSlot(full.slots), -1);
}
