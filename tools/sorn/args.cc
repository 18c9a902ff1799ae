/*
 * Turns the argument vector into an Options value, either by a short scan for plain names with a
 * few simple flags or by a full CLI11 parse. The parse writes most values straight into the
 * caller's Options, while switches that choose an output format, a field or a mode land in locals
 * first. Once it has succeeded, those locals are folded into the Options, and combinations that
 * depend on an option's value, which the declarations do not cover, are refused by hand. The
 * finished Options can then be narrowed to the part the writers take.
 */
#include "args.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <iterator>
#include <string_view>

#include "cli_parse.h"

namespace sorn::cli {
namespace {

constexpr char kDescription[] =
    "Tells what type each file is, from the byte patterns and strings of a\n"
    "definitions pack (the default pack is built in). Candidates are ranked\n"
    "by points; a candidate's share is its points over the points of every\n"
    "candidate that matched the file.";

// The numbers under "Exit status" are typed by hand and equal kExitOk (0) to kExitExtMismatch (3)
// in args.h, so a change to either place needs the other.
constexpr char kFooter[] = R"(Examples:
  sorn photo.jpg                     one line: name, best candidate, its share
  sorn -n 3 archive.bin              the three best candidates, indented
  sorn --all --explain report.docx   every candidate, and why it matched
  sorn -r --json ~/Downloads         a folder tree as JSON Lines
  find . -type f -print0 | sorn -0 -f - --csv > types.csv
  curl -s URL | sorn -               standard input (a pipe is fine)
  sorn --check-ext uploads/*         mark files whose extension fits no candidate
  sorn --mime --brief file           just the MIME type of the best candidate
  sorn --pack my.SRN file            use another pack

Exit status: 0 every file was read; 1 some file could not be read; 2 usage
error; 3 every file was read and --check-ext found one whose extension fits
no candidate.)";

}  // namespace

int ParseArgs(int argc, char** argv, const std::function<std::string()>& version, Options* o) {
  // Names, with at most these flags each once (which exclude nothing of each
  // other): what the parse below would make of them, without building its
  // options (a fifth of a one-file run's start). Anything else, or a name
  // that begins with '-' ("-" too), takes the parse.
  static constexpr struct {
    // Null for a flag without a short form; the scan tests for that first, since comparing a
    // string_view with a null pointer is undefined.
    const char* short_name;
    const char* long_name;
    // Pointer to the member to set, so that one loop can serve every row.
    bool Options::*flag;
  } kPlainFlags[] = {{"-b", "--brief", &Options::brief},
                     {"-q", "--quiet", &Options::quiet},
                     {"-z", "--uncompress", &Options::uncompress},
                     {nullptr, "--pack-only", &Options::pack_only}};
  bool plain = true;
  // The scan fills a copy, so when it gives up halfway the full parse still starts from an
  // untouched *o.
  Options quick = *o;
  // One bit per row of kPlainFlags: --brief is 1, --quiet 2, --uncompress 4, --pack-only 8.
  unsigned seen = 0;
  for (int i = 1; i < argc && plain; ++i) {
    const std::string_view arg = argv[i];
    if (!arg.empty() && arg[0] != '-') {
      quick.names.emplace_back(arg);
      continue;
    }
    // Not plain until a row of the table matches, so an unknown option, an empty argument or a
    // joined form such as "-bq" ends the scan and goes to the full parse.
    plain = false;
    for (unsigned f = 0; f < std::size(kPlainFlags); ++f) {
      const auto& flag = kPlainFlags[f];
      if ((flag.short_name && arg == flag.short_name) || arg == flag.long_name) {
        // A flag met twice is left to the full parse. With "-b --brief x", the first sets bit 1,
        // the second finds it set, and plain turns false, although both spellings differ.
        plain = !(seen & (1u << f));
        seen |= 1u << f;
        quick.*flag.flag = true;
        break;
      }
    }
  }
  // At least one name must have been added; "sorn -q" alone falls through, so that the missing
  // name is reported at the end of the full path.
  if (plain && quick.names.size() > o->names.size()) {
    *o = std::move(quick);
    return -1;
  }

  CLI::App app(kDescription, "sorn");
  app.footer(kFooter);
  app.set_version_flag("--version", version, "Print the version and the default pack's size");

  app.add_option("PATH", o->names,
                 "Files to identify; \"-\" is standard input; a folder is walked with -r");
  // One LIST per -f: in "-f names.txt a.bin" the second word stays a PATH instead of being taken
  // as another list.
  app.add_option("-f,--files-from", o->lists,
                 "Read names from LIST, one a line (\"-\": standard input)")
      ->type_name("LIST")
      ->allow_extra_args(false);
  app.add_flag("-0,--null", o->nul_names, "Names in -f lists are separated by NUL bytes");
  app.add_flag("-r,--recursive", o->recursive, "Walk folders (without it a folder is reported)");
  app.add_flag("-L,--follow", o->follow_links, "Follow symbolic links met during a walk");

  auto* folder = app.add_option("-d,--defs", o->pack_folder,
                                "Use FOLDER/SornDefs.SRN instead of the built-in pack")
                     ->type_name("FOLDER");
  app.add_option("--pack", o->pack_file,
                 "Use the pack FILE instead of the built-in pack (default: $SORN_PACK, when set)")
      ->type_name("FILE")
      ->excludes(folder);
  app.add_option("--pack-add", o->pack_adds,
                 "Add the definitions of the pack FILE after those of the pack in use (repeatable)")
      ->type_name("FILE")
      ->allow_extra_args(false);  // one FILE each: the names after it are files

  // CLI11 keeps references to these locals and writes them during the parse, so they must stay in
  // scope until ParseCommandLine has returned.
  bool json_flag = false, csv_flag = false, mime_flag = false, ext_flag = false, all_flag = false;
  auto* json =
      app.add_flag("--json", json_flag, "JSON Lines: one object per file, every candidate");
  auto* csv =
      app.add_flag("--csv", csv_flag, "CSV: a header line, then one row per candidate shown")
          ->excludes(json);
  std::string format_name;
  // --json and --csv stay as the short forms of --format json and csv.
  app.add_option("--format", format_name,
                 "Output format: text, json, csv, or droid (the CSV columns of an "
                 "archivist's format-identification export: PUID, format name and version)")
      ->type_name("NAME")
      ->check(CLI::IsMember({"text", "json", "csv", "droid"}))
      ->excludes(json)
      ->excludes(csv);
  auto* brief = app.add_flag("-b,--brief", o->brief, "Leave out the file name (text output)");
  auto* mime = app.add_flag("--mime", mime_flag, "Print only the MIME type of the best candidate");
  auto* ext = app.add_flag("--ext", ext_flag, "Print only the extension of the best candidate")
                  ->excludes(mime);
  // Zero is refused here because top == 0 is how --all is stored further down.
  auto* top = app.add_option("-n,--top", o->top, "Show the best N candidates, indented")
                  ->type_name("N")
                  ->check(CLI::Range(1, 1 << 30));
  auto* all = app.add_flag("-a,--all", all_flag, "Show every candidate, indented")->excludes(top);
  auto* explain = app.add_flag("-e,--explain", o->explain,
                               "Show why each candidate shown matched: patterns, strings, points");
  std::string check_ext_mode;
  app.add_flag("-c,--check-ext{known}", check_ext_mode,
               "Mark files whose extension is not that of any candidate (=all: files of no known "
               "type too); exit 3 if any");
  app.add_option("-j,--jobs", o->jobs, "Worker threads (default: one per core)")
      ->type_name("N")
      ->check(CLI::Range(1, 1024));
  app.add_flag("-q,--quiet", o->quiet, "No progress line");
  app.add_flag("--summary", o->summary, "End with a table of counts by type");
  app.add_flag("--pack-only", o->pack_only,
               "Only the pack's candidates: leave out the text layer, which names text formats "
               "(JSON, CSV, source code...) the pack's patterns cannot");
  auto* encoding = app.add_flag("-i,--mime-encoding", o->mime_encoding,
                                "Print the encoding (charset) of the contents: us-ascii, utf-8, "
                                "utf-16le... or binary; with --mime, \"TYPE; charset=ENCODING\"");
  app.add_flag("-z,--uncompress", o->uncompress,
               "Identify what gzip, bzip2, xz, lzma, zstd, lz4 and compress data hold too");
  auto* look_inside = app.add_flag(
      "-Z,--look-inside", o->look_inside,
      "Identify the members of archives too (ZIP and ZIP-based formats, tar, 7z, cpio, ar, ISO "
      "9660, RAR, CAB, XAR, LHA, also compressed), each as FILE!MEMBER, after them the archive");
  // needs() makes this limit a usage error without -Z, rather than a setting that is silently
  // ignored; the two limits below do the same.
  app.add_option("--inside-depth", o->inside.depth,
                 "With -Z: levels of archives inside archives looked into (default 3)")
      ->type_name("N")
      ->check(CLI::Range(1, 16))
      ->needs(look_inside);
  app.add_option("--inside-members", o->inside.members,
                 "With -Z: members of one file identified, every level together (default 10000)")
      ->type_name("N")
      ->check(CLI::Range(uint64_t{1}, uint64_t{1} << 40))
      ->needs(look_inside);
  // Both bounds are uint64_t because 1 << 50 would overflow an int; the upper one is
  // 1125899906842624 bytes, 1 PiB.
  app.add_option("--inside-bytes", o->inside.bytes,
                 "With -Z: bytes decompressed from one file, every level together (default "
                 "1073741824, 1 GiB)")
      ->type_name("N")
      ->check(CLI::Range(uint64_t{1}, uint64_t{1} << 50))
      ->needs(look_inside);
  app.add_flag("-s,--special-files", o->special_files,
               "Read pipes and devices named directly (else only their kind is said)");

  // An exclusion holds in both directions, so declaring it on one option of each pair is enough.
  for (CLI::Option* machine : {json, csv}) {
    machine->excludes(brief)->excludes(mime)->excludes(ext)->excludes(encoding);
  }
  // --mime is deliberately absent from this chain: together the two print the type and the
  // charset.
  encoding->excludes(ext)->excludes(top)->excludes(all)->excludes(explain);
  csv->excludes(explain);
  for (CLI::Option* one_field : {mime, ext}) {
    one_field->excludes(top)->excludes(all)->excludes(explain);
  }

  if (const int status = tools::ParseCommandLine(app, argc, argv, "sorn"); status >= 0) {
    return status;
  }

  // The short flag gives "true", the long one its default "known".
  if (check_ext_mode == "true") check_ext_mode = "known";
  // The flag accepts any text after "=", so the value is checked here; "--check-ext=foo" ends with
  // status 2. An empty string means the flag was not given.
  if (!check_ext_mode.empty() && check_ext_mode != "known" && check_ext_mode != "all") {
    std::cerr << "sorn: --check-ext: " << check_ext_mode
              << " is neither \"known\" nor \"all\"\nRun sorn --help for the options.\n";
    return kExitUsage;
  }
  o->check_ext = !check_ext_mode.empty();
  o->check_ext_all = check_ext_mode == "all";
  if (json_flag || format_name == "json") o->format = OutputFormat::kJson;
  if (csv_flag || format_name == "csv") o->format = OutputFormat::kCsv;
  if (format_name == "droid") o->format = OutputFormat::kDroid;
  // What --format excludes depends on its value, which excludes() cannot express, so it is tested
  // after the parse. "--format csv -b" ends with status 2, while "--format text -b" passes.
  if (o->format != OutputFormat::kText && !format_name.empty() && format_name != "text") {
    for (const CLI::Option* text_only : {brief, mime, ext, encoding, top, all}) {
      if (text_only->count() > 0) {
        std::cerr << "sorn: --format " << format_name << " excludes " << text_only->get_name()
                  << "\nRun sorn --help for the options.\n";
        return kExitUsage;
      }
    }
    // Of the formats other than text, JSON alone may be combined with --explain.
    if (o->format != OutputFormat::kJson && o->explain) {
      std::cerr << "sorn: --format " << format_name
                << " excludes --explain\nRun sorn --help for the options.\n";
      return kExitUsage;
    }
  }
  if (mime_flag) o->field = Field::kMime;
  // With --mime as well, field stays kMime, and mime_encoding, still true, reaches the writers
  // through OutputOptionsOf.
  if (o->mime_encoding && !mime_flag) o->field = Field::kEncoding;
  // Cannot overwrite a choice made above, since --ext excludes both --mime and --mime-encoding.
  if (ext_flag) o->field = Field::kExt;
  // Uses the count, not the value: "-n 1" leaves top at its default of 1 but still asks for the
  // indented layout.
  o->multi_line = top->count() > 0 || all_flag;
  // No -n value is lost here, because --all excludes --top.
  if (all_flag) o->top = 0;

  // As other walkers do, -r alone walks the current folder.
  if (o->names.empty() && o->lists.empty() && o->recursive) o->names.push_back(".");
  // A -f list counts as input even if it later proves empty, as lists are not opened here.
  if (o->names.empty() && o->lists.empty()) {
    std::cerr << "sorn: no file named\nUsage: sorn [OPTIONS] PATH...  (sorn --help for more)\n";
    return kExitUsage;
  }
  return -1;
}

// Call it after ParseArgs, which settles format, field, top and multi_line last. Members are
// copied one by one, so a new output option must be added here too, or the writers see only its
// default.
OutputOptions OutputOptionsOf(const Options& o) {
  OutputOptions out;
  out.format = o.format;
  out.field = o.field;
  out.brief = o.brief;
  out.top = o.top;
  out.multi_line = o.multi_line;
  out.explain = o.explain;
  out.check_ext = o.check_ext;
  out.mime_encoding = o.mime_encoding;
  return out;
}

}  // namespace sorn::cli
