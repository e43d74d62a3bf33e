#include <CLI/CLI.hpp>

int main(int argc, char** argv)
{
    constexpr int kBadUsage = 2;

    CLI::App app("Keeps, checks, runs and debugs JavaScript macros.", "zodar");
    app.set_version_flag("--version", "zodar " ZODAR_VERSION);
    app.require_subcommand(1);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : kBadUsage;
    }
    return 0;
}
