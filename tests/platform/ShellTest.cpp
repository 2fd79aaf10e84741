#include <gtest/gtest.h>

#include "support/ScriptedShell.h"

TEST(Shell, ScriptedShellRecordsMessagesAndAnswersFromTheScript) {
    ScriptedShell shell;
    shell.Answer(MessageAnswer::No);

    EXPECT_EQ(ShowMessage("plain"), MessageAnswer::Ok);
    EXPECT_EQ(ShowMessage("Delete?", MessageButtons::YesNo, MessageIcon::Question), MessageAnswer::No);

    ASSERT_EQ(shell.Messages().size(), 2u);
    EXPECT_EQ(shell.Messages()[0].text, "plain");
    EXPECT_EQ(shell.Messages()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(shell.Messages()[1].buttons, MessageButtons::YesNo);
    EXPECT_EQ(shell.Messages()[1].icon, MessageIcon::Question);
}

TEST(Shell, ScopedShellRestoresThePreviousShell) {
    Shell* before = &CurrentShell();
    {
        ScriptedShell outer;
        EXPECT_EQ(&CurrentShell(), &outer);
        {
            ScriptedShell inner;
            EXPECT_EQ(&CurrentShell(), &inner);
        }
        EXPECT_EQ(&CurrentShell(), &outer);
    }
    EXPECT_EQ(&CurrentShell(), before);
}

TEST(Shell, CaptionIsTheApplicationTitle) {
    EXPECT_EQ(kAppCaption, "Bitmap Ondulix Application");
}
