// sorn-pack: the command line. Each subcommand is one Run* function.
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "build.h"
#include "check.h"
#include "engine/version.h"

int main(int argc, char** argv) {
  using namespace sorn::packtool;
  CLI::App app{"Build, dump, check and learn SornLib definitions packs."};
  app.set_version_flag("--version", std::string("sorn-pack ") + sorn::kLibVersionText);
  app.require_subcommand(1);

  std::vector<std::string> build_inputs;
  std::string build_output;
  CLI::App* build = app.add_subcommand("build", "Compile readable definitions (TOML) into a pack");
  build->add_option("sources", build_inputs, "Source files; a folder means its *.toml files in name order")
      ->required();
  build->add_option("-o,--output", build_output, "The pack to write (replaced only when the build succeeds)")
      ->required();

  std::string check_pack;
  CLI::App* check = app.add_subcommand("check", "Report departures from a well-formed pack and "
                                                "definitions that can never match");
  check->add_option("pack", check_pack, "The pack")->required();

  CLI11_PARSE(app, argc, argv);

  if (*build) return RunBuild(build_inputs, build_output, std::cerr);
  if (*check) return RunCheck(check_pack, std::cout, std::cerr);
  return 2;
}
