/*
 * Answers requests for paths beneath a root with JSON records, in two ways. PathReply builds one
 * whole reply for a single path. PathWalk goes through a tree depth first, with its own stack of
 * open folders in place of recursion, so that Next can hand out a piece of the output, return, and
 * carry on from the same place at the next call. Both start with a lookup from the root and turn a
 * refusal into an error reply. End makes the line that closes a walk's output.
 */
#include "path_answers.h"

#include "members.h"

namespace sorn::serve {
namespace {

// As sorn joins a walked folder and an entry.
std::string Join(const std::string& folder, const std::string& entry) {
  std::string path = folder;
  // "a" and "b" give "a/b", and so do "a/" and "b"; an empty folder gives "/b".
  if (path.empty() || path.back() != '/') path += '/';
  return path + entry;
}

cli::Report Described(const std::string& path, cli::Report::Kind kind, std::string detail) {
  cli::Report r;
  r.path = path;
  r.kind = kind;
  r.detail = std::move(detail);
  return r;
}

}  // namespace

int RefusalStatus(const Refusal& refusal) {
  switch (refusal.why) {
    case Refusal::Why::kOutside:
    case Refusal::Why::kForbidden:
      return 403;
    case Refusal::Why::kMissing:
      return 404;
    case Refusal::Why::kNone:
    case Refusal::Why::kFailed:
      // kNone is not a refusal, and the callers here ask for a status only after `refused()` is
      // true.
      break;
  }
  return 500;
}

Reply PathReply(const Root& root, const IdentifyParams& params,
                const std::shared_ptr<const LoadedPack>& pack, Metrics* metrics) {
  Entry entry;
  if (const Refusal refusal = root.Lookup(params.path, &entry); refusal.refused()) {
    return ErrorReply(RefusalStatus(refusal), refusal.message);
  }
  Reply reply;
  reply.pack_sha256 = pack->sha256;
  if (entry.kind == Entry::Kind::kFile) {
    // The source is given the bare descriptor, so `entry` has to stay alive until the last read,
    // the walk through the members included.
    DescriptorSource source(entry.fd.get());
    cli::Report own = IdentifyReport(source, &params.path, params, *pack, metrics);
    if (params.inside) {
      // As sorn -Z --json: each member's record, then the file's. The
      // records are held until the answer is whole: the default caps bound
      // them (10,000 members).
      reply.content_type = kJsonLinesType;
      // Members are looked for only when the file itself came out identified or unknown; otherwise
      // its own record is the whole answer. The walk's result goes into `own.walk`, which is why
      // the file's record can only be appended after it.
      if (own.kind == cli::Report::Kind::kIdentified || own.kind == cli::Report::Kind::kUnknown) {
        own.walk = cli::WalkInside(pack->identifier, RequestOf(params), source, params.path,
                                   cli::InsideOptions(), [&](cli::Report&& m) {
                                     Finish(params, &m);
                                     AppendRecord(m, params, *pack, &reply.body);
                                   });
      }
    }
    AppendRecord(own, params, *pack, &reply.body);
  } else if (entry.kind == Entry::Kind::kFolder) {
    AppendRecord(Described(params.path, cli::Report::Kind::kFolder, ""), params, *pack,
                 &reply.body);
  } else {
    AppendRecord(Described(params.path, cli::Report::Kind::kSpecial, entry.detail), params, *pack,
                 &reply.body);
  }
  return reply;
}

PathWalk::PathWalk(const Root& root, const IdentifyParams& params,
                   std::shared_ptr<const LoadedPack> pack, Metrics* metrics)
    : root_(root), params_(params), pack_(std::move(pack)), metrics_(metrics) {}

std::unique_ptr<PathWalk> PathWalk::Start(const Root& root, const IdentifyParams& params,
                                          std::shared_ptr<const LoadedPack> pack, Metrics* metrics,
                                          Reply* refusal) {
  Entry entry;
  if (const Refusal r = root.Lookup(params.path, &entry); r.refused()) {
    *refusal = ErrorReply(RefusalStatus(r), r.message);
    return nullptr;
  }
  std::unique_ptr<PathWalk> walk(new PathWalk(root, params, std::move(pack), metrics));
  // The starting entry is visited at once and its output waits in `first_` for the first Next. A
  // file leaves one record there and an empty stack; a folder that can be listed leaves no text
  // and one level on the stack.
  walk->Visit(std::move(entry), params.path, &walk->first_);
  return walk;
}

void PathWalk::Emit(const cli::Report& report, std::string* out) {
  AppendRecord(report, params_, *pack_, out);
  ++records_;
}

// `records_` counts each Emit, so errors, links and skipped folders are included, while a folder
// that was entered adds nothing for itself.
std::string PathWalk::End(bool complete, const std::string& why) const {
  std::string line;
  cli::JsonWriter out(&line);
  out.BeginObject();
  out.Key("status");
  out.String("end");
  out.Key("complete");
  out.Bool(complete);
  out.Key("records");
  out.Uint(records_);
  if (!complete) {
    out.Key("detail");
    out.String(why);
  }
  out.EndObject();
  line += '\n';
  return line;
}

void PathWalk::Enter(UniqueFd fd, std::string path, std::string* out) {
  // The size is taken before the push, so the starting folder enters at 0. If the limit were 2,
  // folders would enter at sizes 0, 1 and 2 and be skipped at 3. As each level keeps its folder
  // open, this also bounds the descriptors held by the stack.
  if (stack_.size() > kMaxDepth) {
    Emit(Described(path, cli::Report::Kind::kSkipped,
                   "deeper than " + std::to_string(kMaxDepth) + " folders, not walked"),
         out);
    return;
  }
  Level level;
  // Listed before the push, so a folder that cannot be read becomes one error record and the walk
  // goes on with its siblings.
  if (const Status s = ListFolder(fd.get(), &level.names); !s.ok()) {
    Emit(Described(path, cli::Report::Kind::kError, s.message()), out);
    return;
  }
  level.fd = std::move(fd);
  level.path = std::move(path);
  stack_.push_back(std::move(level));
}

void PathWalk::Visit(Entry entry, const std::string& path, std::string* out) {
  switch (entry.kind) {
    case Entry::Kind::kFile: {
      DescriptorSource source(entry.fd.get());
      Emit(IdentifyReport(source, &path, params_, *pack_, metrics_), out);
      break;
    }
    case Entry::Kind::kFolder:
      Enter(std::move(entry.fd), path, out);
      break;
    case Entry::Kind::kLink:
      Emit(Described(path, cli::Report::Kind::kLink, entry.detail), out);
      break;
    case Entry::Kind::kSpecial:
      Emit(Described(path, cli::Report::Kind::kSpecial, entry.detail), out);
      break;
    case Entry::Kind::kMount:
      Emit(Described(path, cli::Report::Kind::kSkipped, "another mount, not walked"), out);
      break;
  }
}

bool PathWalk::Next(std::string* out, size_t budget, size_t entries) {
  // Taken before `first_` is added, so that text counts against the budget too.
  const size_t start = out->size();
  if (!first_.empty()) {
    *out += first_;
    first_.clear();
  }
  // Both limits are checked between entries, so the last record may carry the output past
  // `budget`. The limit on entries also ends a call that finds folder after folder and writes
  // nothing.
  for (size_t looked = 0; looked < entries && out->size() - start < budget;) {
    if (stack_.empty()) break;
    Level& top = stack_.back();
    if (top.next == top.names.size()) {
      // The folder is used up; the loop resumes its parent at the parent's own `next`. This does
      // not count as an entry looked at.
      stack_.pop_back();
      continue;
    }
    ++looked;
    // The index moves on before the lookup, so an entry that fails is reported once and not tried
    // again.
    const std::string name = top.names[top.next++];
    const std::string path = Join(top.path, name);
    Entry entry;
    // The lookup goes by name from the open folder; the joined path serves for the records and for
    // the levels below.
    if (const Status s = root_.Look(top.fd.get(), name, &entry); !s.ok()) {
      Emit(Described(path, cli::Report::Kind::kError, s.message()), out);
      continue;
    }
    Visit(std::move(entry), path, out);  // may push a level: `top` is not used after
  }
  // True can come with nothing appended, when the entries looked at were only folders to enter.
  // False means that the walk is over.
  return out->size() > start || !stack_.empty();
}

}  // namespace sorn::serve
