/*
 * Runs the program through RunZodar and checks that help and version answer on standard output
 * with status 0, while no argument, an unknown command or an unknown option gives status 2 and
 * speaks on standard error alone.
 */
#include "support/command.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

TEST(Usage, AnswersHelpAndVersionOnStdout)
{
    for (const auto& [option, expected] : {std::pair{"--help", "Usage: "}, {"--version", "zodar 0."}}) {
        const CommandResult result = RunZodar({option});
        EXPECT_EQ(result.status, 0) << option;
        EXPECT_THAT(result.out.toStdString(), HasSubstr(expected));
        EXPECT_EQ(result.err, "");
    }
}

TEST(Usage, BadUsageGivesStatusTwo)
{
    for (const QStringList& arguments : {QStringList{}, {"frobnicate"}, {"--frobnicate"}}) {
        const CommandResult result = RunZodar(arguments);
        EXPECT_EQ(result.status, 2) << arguments.join(' ');
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err, "");
    }
}
