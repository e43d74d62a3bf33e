/*
 * Turns the command line into an Options and one chosen command, then runs that command. The
 * constructor of CommandLine declares the subcommands with callbacks that fill m_options and
 * m_command while CLI11 parses; execute() splits off the macro's arguments, parses the rest and
 * calls the command. main() prepares the standard streams and Qt around this and turns exceptions
 * into an exit status.
 */
#include "commands/commands.h"
#include "commands/standard_streams.h"
#include "host/application_kind.h"

#include <CLI/CLI.hpp>

#include <QCoreApplication>

#include <iostream>

namespace {

// Declares the subcommands, and which options fill which fields.
class CommandLine
{
public:
    // The callbacks declared here keep `this` and references to fields of m_options, so the object
    // must stay where it was constructed.
    CommandLine();

    ExitStatus execute(int argc, char** argv);

private:
    using Command = ExitStatus (*)(const Options&);

    CLI::App& add(const char* name, const char* description, Command command);
    CLI::App& addOnFiles(const char* name, const char* description, Command command);
    void addAtPlace(const char* name, const char* description, Command command);
    CLI::App& addRunning(const char* name, const char* description, Command command);

    CLI::App m_app{"Keeps, checks, runs and debugs JavaScript macros.", "zodar"};
    Options m_options;
    // Still null after a parse that met no subcommand.
    Command m_command = nullptr;
    // Set by the subcommands that addRunning() declares; execute() refuses "--" without it.
    bool m_takesArguments = false;
};

// `field` is written during the parse, not here, so it must outlive `command`'s use.
CLI::Option* addText(CLI::App& command, const char* name, QString& field, const char* type, const char* help)
{
    const auto store = [&field](const std::string& text) { field = QString::fromStdString(text); };
    return command.add_option_function<std::string>(name, store, help)->type_name(type);
}

CLI::Option* addTexts(CLI::App& command, const char* name, QStringList& field, const char* type,
                      const char* help)
{
    const auto store = [&field](const std::vector<std::string>& texts) {
        // Appends, so an option given several times gathers its values in order.
        for (const std::string& text : texts)
            field.append(QString::fromStdString(text));
    };
    CLI::Option* const option = command.add_option_function<std::vector<std::string>>(name, store, help);
    // A named option takes one value each time, so that files can follow it.
    return option->type_name(type)->allow_extra_args(option->get_positional());
}

CommandLine::CommandLine()
{
    m_app.set_version_flag("--version", "zodar " ZODAR_VERSION);
    // None is allowed too, because execute() answers that case itself with the help text.
    m_app.require_subcommand(0, 1);

    addRunning("run", "Run a macro", Run);
    addTexts(addRunning("debug", "Run a macro, with a prompt at each pause", Debug), "--break",
             m_options.breakPoints, "MODULE:LINE[:CONDITION]",
             "Pause there, not at the macro's first statement");
    addOnFiles("check", "Compile, and apply the diagnostics", Check);
    addOnFiles("list", "List the macros", List);
    addAtPlace("complete", "List the names that can be typed at a place", Complete);
    addAtPlace("info", "Show the type of the name at a place", Info);
    addAtPlace("signature", "Show the parameters of the call around a place", Signature);
    addText(addOnFiles("pack", "Write the files into one project document", Pack), "--output",
            m_options.output, "PROJECT.xml", "The document to write")
        ->required();

    CLI::App& unpack = add("unpack", "Write a project document's modules into files", Unpack);
    // The field is a list that the other commands share, so expected(1) is what limits this one to
    // a single file.
    addTexts(unpack, "PROJECT.xml", m_options.files, "", "The project document")->required()->expected(1);
    addText(unpack, "--output", m_options.output, "DIR", "The folder to write into")->required();

    CLI::App& set = add("set", "Switch a diagnostic on or off", Set);
    addText(set, "SETTING", m_options.setting, "",
            "DisAllowIdRedeclaration or DisAllowInvalidExpressionInGlobal")
        ->required();
    addText(set, "VALUE", m_options.value, "", "")->required()->check(CLI::IsMember({"true", "false"}));
}

ExitStatus CommandLine::execute(int argc, char** argv)
{
    // Whatever follows "--" is the macro's. The command line of a served application is no business of CLI11.
    char** const end = argv + argc;
    // In this mode argv[1] takes the place of the separator: everything after it becomes an
    // argument, and CLI11 sees nothing.
    const bool serves = argc > 1 && argv[1] == std::string_view("/quillonara");
    char** const separator = serves ? argv + 1 : std::find(argv, end, std::string_view("--"));
    // Steps over the separator before it reads. For `zodar run a.js -- x y` the separator is
    // argv[3], so the macro gets x and y and CLI11 parses the first three entries. Without a
    // separator the loop ends at once.
    for (char** argument = separator; argument != end && ++argument != end;)
        m_options.arguments.append(QString::fromUtf8(*argument));
    if (serves)
        return Serve(m_options);

    try {
        m_app.parse(static_cast<int>(separator - argv), argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 also throws for --help and --version, with exit code 0. Those are printed by
        // exit() and count as success; the others become a CommandError.
        if (error.get_exit_code() != 0)
            throw CommandError(QString(error.what()) + " (see `zodar --help`)");
        m_app.exit(error);
        return ExitStatus::Done;
    }
    // Nothing was asked for, so the help goes to the error stream and the status is a failure.
    if (!m_command) {
        std::cerr << m_app.help();
        return ExitStatus::BadInput;
    }
    // Has to wait until after the parse, which is when the subcommand is known.
    if (separator != end && !m_takesArguments)
        throw CommandError("only run and debug take arguments after \"--\"");
    return m_command(m_options);
}

CLI::App& CommandLine::add(const char* name, const char* description, Command command)
{
    // The callback only notes the command. It runs from execute(), once the whole line has been
    // parsed and checked.
    return *m_app.add_subcommand(name, description)->callback([this, command] { m_command = command; });
}

CLI::App& CommandLine::addOnFiles(const char* name, const char* description, Command command)
{
    CLI::App& subcommand = add(name, description, command);
    addTexts(subcommand, "FILE", m_options.files, "",
             "At most one project document (.xml), and any module files (.js, .uf)")
        ->required();
    return subcommand;
}

void CommandLine::addAtPlace(const char* name, const char* description, Command command)
{
    // Builds on addOnFiles(), so these commands need at least one file as well as the place.
    addText(addOnFiles(name, description, command), "--at", m_options.place, "MODULE:LINE:COLUMN",
            "The cursor stands in front of this column")
        ->required();
}

CLI::App& CommandLine::addRunning(const char* name, const char* description, Command command)
{
    // The accepted codes come from the table of application kinds, so a kind added there is
    // accepted here without a change.
    std::vector<std::string> codes;
    for (const ApplicationKind& kind : kApplicationKinds)
        codes.emplace_back(kind.code);

    CLI::App& subcommand = addOnFiles(name, description, command);
    subcommand.footer("Arguments after \"--\" reach the macro as texts.");
    // Runs as soon as the subcommand is met, and it is the one thing that lets "--" through in
    // execute().
    subcommand.preparse_callback([this](std::size_t) { m_takesArguments = true; });
    addText(subcommand, "--macro", m_options.macro, "NAME", "The macro to run (default: Main)");
    addText(subcommand, "--app", m_options.application, "CODE", "The application to stand for (default: ulx)")
        ->check(CLI::IsMember(codes));
    addTexts(subcommand, "--allow-library", m_options.allowedLibraries, "LIBRARY",
             "A native library that the macro may load without asking: a path, or a name as FFI.LoadLibrary "
             "takes it");
    return subcommand;
}

} // namespace

int main(int argc, char** argv)
{
    // Comes before Qt and the commands, which may use the streams. On failure no command runs.
    if (!OccupyClosedStandardStreams()) {
        std::cerr << "zodar: error: the standard streams cannot be set up\n";
        return static_cast<int>(ExitStatus::BadInput);
    }
    try {
        // Qt would take some of the arguments for its own.
        int nameOnly = 1;
        // QCoreApplication keeps a reference to the count, so `nameOnly` is declared first and
        // outlives it. The commands get the real argc.
        const QCoreApplication application(nameOnly, argv);
        const ExitStatus status = CommandLine().execute(argc, argv);
        // Output is buffered, so a full disk may show only at this flush. Without the test, lost
        // output would end with the command's own status.
        if (!std::cout.flush() || std::ferror(stdout))
            throw CommandError("the output could not be written");
        return static_cast<int>(status);
    } catch (const CommandError& error) {
        std::cerr << error.what() << '\n';
    } catch (const std::exception& error) {
        std::cerr << "zodar: error: " << vrx::Printable(QString::fromUtf8(error.what())).toStdString()
                  << '\n';
    }
    // Reached only after one of the handlers above has reported an exception.
    return static_cast<int>(ExitStatus::BadInput);
}
