#include "command_test.h"
#include "installation.h"

TEST(VbaConverter, IsLookedForUntilItIsThereEvenWithoutItsRuntime)
{
    EXPECT_THAT(Installation().run("tests/converter_probe", {BuildPath("tests/libconverter.so")}),
                Prints("80004005\n1 converted\n"));
}
