// sorn: tells what type each file is, with the default pack built in.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "archive_on_demand.h"
#include "args.h"
#include "commands.h"
#include "host_os.h"
#include "inputs.h"
#include "members.h"
#include "names.h"
#include "output.h"
#include "pack_choice.h"
#include "progress.h"
#include "sorn/version.h"
#include "unpack.h"
#include "workers.h"

namespace sorn::cli {
namespace {

std::string VersionText() {
  const auto pack = Pack::BuiltIn();
  std::string s = std::string("sorn ") + kLibVersionText + "\n";
  return s + "default pack: " + std::to_string(pack->size()) + " definitions, sha256 " +
         pack->sha256();
}

// One line on standard error; names in it show as they are on a console.
void Say(const std::string& line) { host::WriteText(stderr, "sorn: " + line + "\n"); }

int UsageError(const std::string& message) {
  Say(message);
  return kExitUsage;
}

int UsageError(const std::string& what, const std::string& why) {
  Say(what + ": " + why);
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

  std::string error;
  const std::shared_ptr<const Pack> pack = ChoosePack(o, &error);
  if (!pack) return UsageError(error);
  // Only -d reaches here with a damaged or empty pack (it reads as the
  // library does); every other named pack is refused for it.
  if (!pack->damage().empty()) {
    std::fprintf(stderr, "sorn: warning: the pack is damaged, read as far as it goes: %s\n",
                 pack->damage().c_str());
  } else if (pack->size() == 0) {
    std::fprintf(stderr, "sorn: warning: the pack holds no definitions\n");
  }
  if (o.uncompress || o.look_inside) {
    if (const char* missing = ArchiveLibraryMissing()) {
      Say(std::string(o.uncompress ? "-z" : "-Z") + " needs the archive library: " + missing);
      return kExitUsage;
    }
  }
  if (o.uncompress && UnpackUnavailable() != nullptr) {
    std::fprintf(stderr, "sorn: warning: -z: %s\n", UnpackUnavailable());
  }
  if (o.look_inside && InsideUnavailable() != nullptr) {
    std::fprintf(stderr, "sorn: warning: -Z: %s\n", InsideUnavailable());
  }

  // The names are listed as the work goes, so a walk or a list of any size
  // streams through in bounded memory.
  InputStream inputs(o.names, WalkOptions{o.recursive, o.follow_links});
  for (const std::string& list : o.lists) {
    if (!inputs.AddList(list, o.nul_names, &error)) return UsageError(EscapeName(list), error);
  }

  const OutputOptions output_options = OutputOptionsOf(o);
  const int32_t shown = CandidatesShown(output_options);
  WorkOptions work;
  work.explain_top = o.explain ? (shown == 0 ? -1 : shown) : 0;
  work.check_ext = o.check_ext;
  work.check_ext_all = o.check_ext_all;
  work.special_files = o.special_files;
  work.uncompress = o.uncompress;
  work.text = !o.pack_only;
  work.encoding = o.mime_encoding;
  int jobs =
      o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // With -Z, as many threads identify the members of one archive.
  InsideOptions inside_options = o.inside;
  inside_options.threads = jobs > 1 ? jobs : 0;
  inside_options.check_ext = o.check_ext;
  inside_options.check_ext_all = o.check_ext_all;
  // Names alone, without a list or a walk, are a known few: no more workers
  // than names (a thread costs more than a small file takes).
  if (o.lists.empty() && !o.recursive) {
    jobs = std::min(jobs, std::max(1, static_cast<int>(o.names.size())));
  }

  auto output = MakeOutput(output_options, Sink(stdout));
  Summary summary;
  Progress progress(StderrIsTerminal() && !o.quiet, stderr);
  const bool shared_terminal = StdoutIsTerminal();
  bool unreadable = false, mismatch = false;

  auto write = [&](Report&& r) {
    if (shared_terminal) progress.Clear();
    if (r.kind == Report::Kind::kError) {
      unreadable = true;
      std::fflush(stdout);
      Say(DisplayName(r) + ": " + EscapeName(r.detail));
    }
    mismatch = mismatch || r.ext_mismatch;
    output->Write(r);
    if (o.summary) summary.Add(r);
  };
  // With -Z the members of each file are walked here, in input order, and
  // written as they come (bounded memory, whatever the archive), before the
  // file's own report.
  const Identifier inside(pack);
  const Request inside_request = RequestOf(work);
  auto emit = [&](Report&& r) {
    if (o.look_inside && !r.is_stdin &&
        (r.kind == Report::Kind::kIdentified || r.kind == Report::Kind::kUnknown)) {
      FileSource source(r.path);
      r.walk = WalkInside(inside, inside_request, source, r.path, inside_options, write);
    }
    write(std::move(r));
  };
  auto tick = [&](size_t done) {
    std::fflush(stdout);
    progress.Update(done, inputs.listed(), inputs.complete());
  };
  IdentifyAll(inputs, pack, work, jobs, emit, tick, std::chrono::milliseconds(100));
  progress.Clear();

  if (o.summary) summary.Print(o.format == OutputFormat::kText ? stdout : stderr);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) throw OutputError(std::strerror(errno));
  if (unreadable) return kExitUnreadable;
  if (mismatch) return kExitExtMismatch;
  return kExitOk;
}

}  // namespace
}  // namespace sorn::cli

int main(int argc, char** argv) {
  // The arguments as UTF-8 (on Windows from the wide command line).
  std::vector<std::string> args = sorn::host::StartUp(argc, argv);
  std::vector<char*> utf8_argv;
  utf8_argv.reserve(args.size() + 1);
  for (std::string& a : args) utf8_argv.push_back(a.data());
  utf8_argv.push_back(nullptr);
  argc = static_cast<int>(args.size());
  argv = utf8_argv.data();
  // `sorn serve ...` is the HTTP server (a file named serve is ./serve).
  if (argc > 1 && std::string_view(argv[1]) == "serve") {
    return sorn::serve::ServeMain(argc - 1, argv + 1);
  }
  // Memory freed at the top of the heap stays mapped up to 32 MiB rather
  // than going back to the kernel at once: -Z frees and allocates an archive
  // reader's buffers for every member, and each return would otherwise be
  // paid for again in page faults by the next member. Resident memory still
  // follows the most ever in use.
  sorn::host::KeepFreedMemoryMapped();
  try {
    return sorn::cli::Run(argc, argv);
  } catch (const sorn::cli::OutputError& e) {
    std::fprintf(stderr, "sorn: standard output: %s\n", e.what());
    return sorn::cli::kExitOutput;
  } catch (const std::exception& e) {
    std::fflush(stdout);
    sorn::cli::Say(e.what());
    return sorn::cli::kExitUsage;
  }
}
