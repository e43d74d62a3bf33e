#include "command_test.h"
#include "installation.h"

namespace {

class HostLibrary : public testing::Test
{
protected:
    // Prints the value of each expression, or the text of its error.
    CommandResult evaluate(const QString& application, const QByteArray& expressions) const
    {
        installation.write(
            "m.js", "function Main() { for (const code of " + expressions
                        + ") try { Console.log(eval(code)); } catch (e) { Console.log(e.message); } }");
        return installation.run("bin/zodar", {"run", "m.js", "--app", application});
    }

    const Installation installation;
};

} // namespace

TEST_F(HostLibrary, OfTheApplicationTypeAddsGlobalsAndErrorTexts)
{
    installation.write("lib/zodar/libjsqelapi.so", ReadFile(BuildPath("tests/libhost_library.so")));

    EXPECT_THAT(
        evaluate("qel", R"(['Count', 'Count = "5", Add("2")', 'Count', 'Count = "x"', 'Add()', 'Add(-1)',
                                    'Broken', 'Sheet', 'SLN(9, 1, 2)', 'Platform.OS()', 'Application.Name'])"),
        Prints("1\n7\n7\nThe Type Of Arg1(count) Is Error\nMissing Arg1amount\nFunction excute faild\n"
               "The host cannot read Broken\nof the document\n4\nLinux\nqel\n"));
    EXPECT_THAT(evaluate("pdf", "['typeof Count', 'Application.Name']"), Prints("undefined\npdf\n"));
}

TEST_F(HostLibrary, MayBeMissing)
{
    for (const char* name : {"lib/zodar/libjsulxapi.so", "lib/zodar/libpyrnhost.so"})
        ASSERT_TRUE(QFile::remove(installation.filePath(name)));

    EXPECT_THAT(evaluate("ulx", "['typeof Application', 'SLN(9, 1, 2)', 'Choose(0, [])']"),
                Prints("undefined\n4\nFunction excute faild\n"));
}
