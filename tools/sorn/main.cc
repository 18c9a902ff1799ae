// sorn: tells what type each file is, with the default pack built in.
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "args.h"
#include "engine/version.h"
#include "inputs.h"
#include "output.h"
#include "pack_choice.h"
#include "progress.h"
#include "serve_main.h"
#include "workers.h"

namespace sorn::cli {
namespace {

std::string VersionText() {
  const auto pack = Pack::BuiltIn();
  std::string s = std::string("sorn ") + kLibVersionText + "\n";
  return s + "default pack: " + std::to_string(pack->size()) + " definitions, sha256 " +
         pack->sha256();
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "sorn: %s\n", message.c_str());
  return kExitUsage;
}

int UsageError(const std::string& what, const std::string& why) {
  std::fprintf(stderr, "sorn: %s: %s\n", what.c_str(), why.c_str());
  return kExitUsage;
}

// At most one reader of standard input: one "-" name, or one "-f -".
std::string StdinConflict(const Options& o) {
  size_t uses = 0;
  for (const std::string& n : o.names) uses += n == "-";
  for (const std::string& l : o.lists) uses += l == "-";
  return uses > 1 ? "standard input can be read only once (\"-\" and \"-f -\")" : "";
}

int Run(int argc, char** argv) {
  Options o;
  if (const int status = ParseArgs(argc, argv, VersionText, &o); status >= 0) return status;
  if (const std::string conflict = StdinConflict(o); !conflict.empty()) return UsageError(conflict);

  // A run over a list or a walk is likely long: the pack (its parse and its
  // index) is made on a thread of its own while the names are read. A few
  // names are not worth a thread.
  std::string pack_error;
  std::shared_ptr<const Pack> pack;
  std::jthread prepare;  // joined on every way out
  if (!o.lists.empty() || o.recursive || o.names.size() > 16) {
    prepare = std::jthread([&] { pack = ChoosePack(o, &pack_error); });
  } else {
    pack = ChoosePack(o, &pack_error);
  }

  const WalkOptions walk{o.recursive, o.follow_links};
  InputList inputs;
  for (const std::string& name : o.names) inputs.Add(name, walk);
  std::string error;
  for (const std::string& list : o.lists) {
    if (!inputs.AddList(list, o.nul_names, walk, &error)) return UsageError(list, error);
  }

  if (prepare.joinable()) prepare.join();
  if (!pack) return UsageError(pack_error);
  if (pack->size() == 0) std::fprintf(stderr, "sorn: warning: the pack holds no definitions\n");

  const int32_t shown = CandidatesShown(o);
  WorkOptions work;
  work.explain_top = o.explain ? (shown == 0 ? -1 : shown) : 0;
  work.check_ext = o.check_ext;
  const int jobs =
      o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

  auto output = MakeOutput(o, stdout);
  Summary summary;
  Progress progress(inputs.items().size(), StderrIsTerminal() && !o.quiet, stderr);
  const bool shared_terminal = StdoutIsTerminal();
  bool unreadable = false, mismatch = false;

  auto emit = [&](const Report& r) {
    if (shared_terminal) progress.Clear();
    if (r.kind == Report::Kind::kError) {
      unreadable = true;
      std::fflush(stdout);
      std::fprintf(stderr, "sorn: %s: %s\n", DisplayName(r).c_str(), r.detail.c_str());
    }
    mismatch = mismatch || r.ext_mismatch;
    output->Write(r);
    if (o.summary) summary.Add(r);
  };
  auto tick = [&](size_t done) {
    std::fflush(stdout);
    progress.Update(done);
  };
  IdentifyAll(inputs.items(), pack, work, jobs, emit, tick, std::chrono::milliseconds(100));
  progress.Clear();

  if (o.summary) summary.Print(o.format == OutputFormat::kText ? stdout : stderr);
  std::fflush(stdout);
  if (unreadable) return kExitUnreadable;
  if (mismatch) return kExitExtMismatch;
  return kExitOk;
}

}  // namespace
}  // namespace sorn::cli

int main(int argc, char** argv) {
  // `sorn serve ...` is the HTTP server (a file named serve is ./serve).
  if (argc > 1 && std::string_view(argv[1]) == "serve") {
    return sorn::serve::ServeMain(argc - 1, argv + 1);
  }
  try {
    return sorn::cli::Run(argc, argv);
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "sorn: %s\n", e.what());
    return sorn::cli::kExitUsage;
  }
}
