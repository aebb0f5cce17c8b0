/*
 * Declares the commands on one parser, reads the process's arguments and turns the result into an
 * exit status. Each command puts its parser entry and a function to run into a shared list; after
 * parsing, the list is searched for the entry that was used and its function is called. Help,
 * version and parse errors reach RunCommandLine as exceptions of the parser and are answered
 * there, before any command runs.
 */
#include "Cli.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "Commands.h"
#include "KnownNames.h"
#include "Messages.h"
#include "ParseErrorText.h"
#include "app/Version.h"

namespace volhost {

namespace {

constexpr const char* kVersionLine = "volhost " VOLHOST_VERSION;

std::string Footer() {
  return "Run 'volhost help COMMAND' for the options of a command.\n\n"
         "Exit status: 0 done, 1 an error reached the host (its message is on standard error),\n"
         "2 the command line cannot be run, 5 the connection to a database server was lost during\n"
         "the commit and whether it committed is not known; 'volhost help run' lists the statuses\n"
         "of a run.";
}

// The help of volhost itself, even when a command (help) is chosen.
std::string RootHelp(const CLI::App& root) {
  // App::help would hand over to a chosen subcommand and print its help instead, so the formatter
  // is called directly.
  return root.get_formatter()->make_help(&root, root.get_name(), CLI::AppFormatMode::Normal);
}

// The names of the commands, in the order they were declared.
std::vector<std::string> CommandNames(const CLI::App& root) {
  std::vector<std::string> names;
  // The empty filter matters: with it all declared commands are listed, while a call without
  // arguments gives only those parsed.
  for (const CLI::App* command : root.get_subcommands({})) names.push_back(command->get_name());
  return names;
}

int UnknownCommand(const CLI::App& root, const std::string& name) {
  const auto nearest = NearestName(name, CommandNames(root));
  return BadCommandLine("unknown command '" + name + "'" +
                        (nearest ? "; did you mean '" + *nearest + "'?" : ""));
}

void AddHelpAndVersion(CLI::App& root, Commands& commands) {
  root.set_version_flag("--version", kVersionLine, "Print the version and exit");
  CLI::App* version = root.add_subcommand("version", "Print the version");
  commands.push_back({version, [] {
                        std::cout << kVersionLine << std::endl;
                        return kExitDone;
                      }});
  // Shared with the stored function, because the parser fills it after this function has returned;
  // it stays empty when no command is named.
  auto topic = std::make_shared<std::string>();
  CLI::App* help = root.add_subcommand("help", "Print the help of volhost or of one command");
  help->add_option("command", *topic, "The command");
  // `root` is held by reference, so this function may run only while the parser in RunCommandLine
  // is alive.
  commands.push_back({help, [&root, topic] {
                        if (topic->empty()) {
                          std::cout << RootHelp(root);
                          return kExitDone;
                        }
                        for (const CLI::App* command : root.get_subcommands({}))
                          if (command->get_name() == *topic) {
                            std::cout << command->help(root.get_name());
                            return kExitDone;
                          }
                        return UnknownCommand(root, *topic);
                      }});
}

// The command the parsed line chose; nullptr when none.
const Command* Chosen(const Commands& commands) {
  for (const Command& command : commands)
    if (command.app->parsed()) return &command;
  return nullptr;
}

}  // namespace

int RunCommandLine(int& argc, char** argv) {
  KeepQtQuiet();
  CLI::App root{"volhost: the host application of the VOLDA28 plug-in", kProgram};
  root.footer(Footer());
  // None is allowed so that --version and --help parse alone; a missing command is reported
  // further down.
  root.require_subcommand(0, 1);
  Commands commands;
  AddInitCommand(root, commands);
  AddRunCommand(root, commands, argc, argv);
  AddVoucherCommands(root, commands);
  AddParamsCommand(root, commands);
  AddPostingCommands(root, commands);
  AddConfirmCommand(root, commands);
  AddPeriodCommands(root, commands);
  AddBalancesCommand(root, commands);
  AddCopyCommand(root, commands);
  AddHelpAndVersion(root, commands);

  if (argc < 2) return BadCommandLine("a command is required");
  const std::string first = argv[1];
  // A first word that is no command is caught before parsing, so it gets the nearest name as a
  // hint instead of a general parse error. Options such as --version begin with a dash and go on
  // to the parser; an empty word counts as unknown.
  if (first.empty() || first[0] != '-') {
    const auto names = CommandNames(root);
    if (std::find(names.begin(), names.end(), first) == names.end())
      return UnknownCommand(root, first);
  }

  try {
    // The parser reports help and version as exceptions derived from ParseError, so their handlers
    // must stand before the general one.
    root.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    const auto chosen = root.get_subcommands();
    std::cout << (chosen.empty() ? RootHelp(root) : chosen.front()->help(root.get_name()));
    return kExitDone;
  } catch (const CLI::CallForVersion&) {
    std::cout << kVersionLine << std::endl;
    return kExitDone;
  } catch (const CLI::ParseError& error) {
    const auto chosen = root.get_subcommands();
    const CLI::App& command = chosen.empty() ? root : *chosen.front();
    return BadCommandLine(ParseErrorText(error, command),
                          chosen.empty() ? "" : chosen.front()->get_name());
  }

  const Command* command = Chosen(commands);
  if (!command) return BadCommandLine("a command is required");
  try {
    return command->run();
  } catch (const CommandLineError& error) {
    // Checks made after parsing, such as those of the ledger options, end like a parse error of
    // that command.
    return BadCommandLine(error.what(), command->app->get_name());
  } catch (const std::exception& error) {
    return Failed(error);
  }
}

}  // namespace volhost
