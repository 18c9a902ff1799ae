// sorn-pack: the command line. Each subcommand is one Run* function.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "build.h"
#include "check.h"
#include "cli_parse.h"
#include "dump.h"
#include "formats.h"
#include "learn.h"
#include "sorn/version.h"

namespace sorn::packtool {
namespace {

// Declares the whole command line first, parses it once, then hands the filled variables to the
// chosen command. The value returned becomes the exit status unless main finds that standard
// output failed.
int Run(int argc, char** argv) {
  CLI::App app{"Build, dump, check and learn SornLib definitions packs."};
  app.set_version_flag("--version", std::string("sorn-pack ") + sorn::kLibVersionText);
  app.require_subcommand(1);

  // CLI11 keeps references to the variables bound here and below and writes to them during the
  // parse, so they must stay in scope until ParseCommandLine has returned.
  std::vector<std::string> build_inputs;
  std::string build_output;
  CLI::App* build = app.add_subcommand("build", "Compile readable definitions (TOML) into a pack");
  build
      ->add_option("sources", build_inputs,
                   "Source files; a folder means its *.toml files in name order")
      ->required();
  build
      ->add_option("-o,--output", build_output,
                   "The pack to write (replaced only when the build succeeds)")
      ->required();

  std::string check_pack;
  CLI::App* check = app.add_subcommand("check",
                                       "Report departures from a well-formed pack and "
                                       "definitions that can never match");
  check->add_option("pack", check_pack, "The pack")->required();

  std::string dump_pack, dump_output;
  CLI::App* dump = app.add_subcommand("dump", "Print a pack as readable definitions (TOML)");
  dump->add_option("pack", dump_pack, "The pack")->required();
  // Without -o the string stays empty; RunDump gets both it and std::cout.
  dump->add_option("-o,--output", dump_output, "Write to this file instead of standard output");

  std::vector<std::string> formats_inputs;
  bool formats_markdown = false;
  bool formats_sorted = false;
  CLI::App* formats =
      app.add_subcommand("formats", "List every format (type, extension, MIME type)");
  formats
      ->add_option("inputs", formats_inputs, "Packs, source files (*.toml) or folders of sources")
      ->required();
  formats->add_flag("--markdown", formats_markdown,
                    "Print a Markdown table (default: tab-separated)");
  formats->add_flag("--sort", formats_sorted, "Sort by type name (default: pack order)");

  std::vector<std::string> learn_samples, learn_counters;
  // The members' initial values in LearnOptions are the defaults: an option left out keeps them,
  // and capture_default_str() copies them into the help text, so bind the options before changing
  // any member.
  LearnOptions learn_options;
  CLI::App* learn =
      app.add_subcommand("learn", "Derive a definition from sample files of one type");
  // A maximum of -1 means no upper limit, so one sample is refused by the parser and two or more
  // are taken.
  learn->add_option("samples", learn_samples, "Two or more sample files of the type")
      ->required()
      ->expected(2, -1);
  learn->add_option("--type", learn_options.type, "Type name of the definition")->required();
  learn->add_option("--ext", learn_options.ext, "Extension of the definition")->required();
  learn->add_option("--mime", learn_options.mime, "MIME type of the definition");
  learn
      ->add_option("--not", learn_counters,
                   "Counter-samples: files of other types that must not match")
      ->expected(1, -1);
  learn->add_option("--min-run", learn_options.min_run, "Shortest pattern away from offset 0")
      ->capture_default_str();
  learn->add_option("--max-run", learn_options.max_run, "Longest pattern (longer runs are cut)")
      ->capture_default_str();
  learn
      ->add_option("--max-patterns", learn_options.max_patterns,
                   "Patterns before those added to tell counter-samples apart")
      ->capture_default_str();
  learn->add_option("--min-string", learn_options.min_string, "Shortest string")
      ->capture_default_str();
  learn
      ->add_option("--max-strings", learn_options.max_strings,
                   "Strings before those added to tell counter-samples apart")
      ->capture_default_str();

  // A first word that names no command: say so, not that one is missing.
  const CLI::App& commands = app;
  // The argc test guards argv[1], which is a null pointer when the program is run without
  // arguments.
  const auto named = [&](const CLI::App* sub) { return argc > 1 && sub->check_name(argv[1]); };
  // A first word with a leading dash, such as --version, is left to the parser. For "bild x" no
  // subcommand passes the filter, so the list is empty and the message names "bild".
  if (argc > 1 && argv[1][0] != '-' && commands.get_subcommands(named).empty()) {
    std::string names;
    // The filter that accepts everything is needed: without one, CLI11 returns the subcommands
    // parsed so far, and nothing has been parsed yet.
    for (const CLI::App* sub : commands.get_subcommands([](const CLI::App*) { return true; })) {
      names += (names.empty() ? "" : ", ") + sub->get_name();
    }
    std::cerr << "sorn-pack: unknown command \"" << argv[1] << "\" (commands: " << names
              << ")\nRun sorn-pack --help for the options.\n";
    return tools::kExitUsage;
  }
  // A negative status means that the run goes on; zero or more is the exit status to end with.
  if (const int status = tools::ParseCommandLine(app, argc, argv, "sorn-pack"); status >= 0) {
    return status;
  }

  // A subcommand converts to true once the parse has met it on the command line.
  if (*build) return RunBuild(build_inputs, build_output, std::cerr);
  if (*check) return RunCheck(check_pack, std::cout, std::cerr);
  if (*dump) return RunDump(dump_pack, dump_output, std::cout, std::cerr);
  if (*formats)
    return RunFormats(formats_inputs, formats_markdown, formats_sorted, std::cout, std::cerr);
  if (*learn) return RunLearn(learn_samples, learn_counters, learn_options, std::cout, std::cerr);
  return 2;
}

}  // namespace
}  // namespace sorn::packtool

// Turns an exception from Run into a message and status 2, and checks standard output only after
// Run has returned normally.
int main(int argc, char** argv) {
  try {
    int status = sorn::packtool::Run(argc, argv);
    // What went to standard output must have arrived (a full disk, a
    // closed pipe): else the run failed, whatever it found.
    errno = 0;
    std::cout.flush();
    // The stream remembers a write that failed earlier, while fflush reports what fails now. After
    // an earlier failure errno may still be 0, and the text is then "write error".
    if (!std::cout || std::fflush(stdout) != 0) {
      std::cerr << "sorn-pack: standard output: "
                << (errno != 0 ? std::strerror(errno) : "write error") << "\n";
      // Replaces even a success, so a script never takes cut-off output for a complete result.
      status = 2;
    }
    return status;
  } catch (const std::exception& e) {
    std::cerr << "sorn-pack: " << e.what() << "\n";
    return 2;
  }
}
