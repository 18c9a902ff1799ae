// End-to-end tests of the built identifier on small packs and files made here,
// where a test needs an exact answer: outputs, packs, names, inputs, usage.
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "cli_support.h"
#include "names.h"

namespace sorn::testing {
namespace {

TEST_F(FixtureTest, TextShowsTheBestCandidateAndItsShare) {
  const std::string a = dir_.Write("a.alp", "ALPHA");
  const std::string b = dir_.Write("b.tlm", "ALPHA tailmark");
  const std::string z = dir_.Write("z.bin", "nothing");
  const std::string e = dir_.Write("empty", "");
  const Outcome o = Run({a, b, z, e});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.out, a + ": Alpha document (ALP, application/x-alpha) 66.7%\n" + b +
                       ": Tail-marked data (TLM, application/x-tail) 66.7%\n" + z + ": unknown\n" +
                       e + ": empty\n");
}

TEST_F(FixtureTest, TopAndAllListCandidatesUnderTheFile) {
  const std::string b = dir_.Write("b.tlm", "ALPHA TAILMARK");
  // The total is 9000 points, so 6000, 2000 and 1000 are 66.7%, 22.2% and 11.1%. The text for two
  // candidates is also the start of what --all prints.
  const std::string two = b + ":\n" +
                          "  1. Tail-marked data (TLM, application/x-tail) 66.7%, 6000 points\n"
                          "  2. Alpha document (ALP, application/x-alpha) 22.2%, 2000 points\n";
  EXPECT_EQ(Run({"-n", "2", b}).out, two);
  EXPECT_EQ(Run({"--all", b}).out, two + "  3. A-led data (A) 11.1%, 1000 points\n");
  // With --brief the line of the file goes too, and the numbering stays even for a single
  // candidate.
  EXPECT_EQ(Run({"--brief", "-n", "1", b}).out,
            "1. Tail-marked data (TLM, application/x-tail) 66.7%, 6000 points\n");
}

// A command line of names and a few plain flags is taken without the option
// parser: it must answer as the parse does (which "-j 1" forces).
TEST_F(FixtureTest, NamesAndPlainFlagsAnswerAsTheParseDoes) {
  const std::string text = dir_.Write("notes.txt", "plain words, one line\n");
  const std::string png = dir_.Write("p.png", std::string("\x89PNG\r\n\x1a\n", 8) + "rest");
  const std::vector<std::vector<std::string>> cases = {
      {}, {"-b"}, {"--brief", "-q"}, {"-z", "--pack-only"}, {"-b", "-b"}, {"--quiet", "-r"}};
  for (const auto& flags : cases) {
    std::vector<std::string> args = flags, parsed = {"-j", "1"};
    parsed.insert(parsed.end(), flags.begin(), flags.end());
    for (auto* line : {&args, &parsed}) line->insert(line->end(), {text, png});
    SCOPED_TRACE(::testing::PrintToString(flags));
    const Outcome quick = Sorn(args), full = Sorn(parsed);
    EXPECT_EQ(quick.status, full.status);
    EXPECT_EQ(quick.out, full.out);
    EXPECT_EQ(quick.err, full.err);
  }
}

// The pack in use: --pack, else $SORN_PACK, else the built-in one; and
// --pack-add puts more definitions after it.
TEST_F(FixtureTest, PacksCanBeChosenByTheEnvironmentAndAdded) {
  const std::string a = dir_.Write("a.alp", "ALPHA");
  const std::string extra =
      dir_.Write("extra.SRN", Pack({Def("Alpha extended", "ALX").Pattern(0, "ALPH")}));
  // env sets the variable for this one run and leaves the test process as it was. Its pack holds
  // one definition, so the share is 100%.
  const Outcome env = RunProgram("/usr/bin/env", {"SORN_PACK=" + extra, kSorn, "-b", a});
  EXPECT_EQ(env.out, "Alpha extended (ALX) 100.0%\n") << env.err;
  const Outcome bad = RunProgram("/usr/bin/env", {"SORN_PACK=" + dir_.File("none"), kSorn, a});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("(named by SORN_PACK)"), std::string::npos) << bad.err;
  // "ALPH" is worth 4000 points, which brings the total to 7000: 4000 is 57.1% and 2000 is 28.6%.
  const Outcome added = Run({"--pack-add", extra, "-b", "-n", "2", a});
  EXPECT_EQ(added.out,
            "1. Alpha extended (ALX) 57.1%, 4000 points\n"
            "2. Alpha document (ALP, application/x-alpha) 28.6%, 2000 points\n");
  // The built-in pack and one's own: a PNG stays a PNG, and the addition
  // is there.
  const Outcome builtin = Sorn({"--pack-add", extra, "--json", a, kSamples + "/images/png.png"});
  ASSERT_EQ(builtin.status, 0) << builtin.err;
  const std::vector<json> records = JsonLines(builtin.out);
  EXPECT_EQ(records[0]["candidates"][0]["type"], "Alpha extended");
  EXPECT_EQ(records[1]["candidates"][0]["ext"], "PNG");
}

// Every way of naming a pack but -d (which reads as the library reads)
// refuses one that is damaged, empty or declares too much: exit 2, one line
// that names the pack and says why, before any file is read.
TEST_F(FixtureTest, NamedPacksThatAreDamagedEmptyOrTooLargeAreRefused) {
  const std::string a = dir_.Write("a.alp", "ALPHA");
  const std::string good =
      Pack({Def("Alpha extended", "ALX").Pattern(0, "ALPH"), Def("Beta", "BET").Pattern(0, "BE"),
            Def("Gamma", "GAM").Pattern(0, "GA")});
  std::string field_cut = good;
  const size_t beta = field_cut.find("Beta") - 2;  // the TYPE field's length
  field_cut[beta] = '\x70';
  std::string huge = good.substr(0, 32);
  huge[31] = '\x7f';  // an area of 2 GiB declared
  struct Damage {
    const char* name;
    std::string bytes, says;
  };
  const Damage damages[] = {
      {"cut in half", good.substr(0, good.size() / 2), "damaged pack: the definitions area is cut"},
      {"fewer than declared", RawPack(5, good.substr(32)),
       "damaged pack: holds 3 of the 5 definitions it declares"},
      {"a field cut", field_cut, "damaged pack: definition 2: an info field runs past"},
      {"no definitions", Pack({}), "the pack holds no definitions"},
      {"an area over the limit", huge, "more than the 268435456 taken"},
  };
  for (const Damage& d : damages) {
    const std::string file = dir_.Write(std::string(d.name) + ".SRN", d.bytes);
    const std::vector<std::pair<std::string, Outcome>> runs = {
        {"--pack", Sorn({"--pack", file, a})},
        {"--pack-add", Sorn({"--pack-add", file, a})},
        {"SORN_PACK", RunProgram("/usr/bin/env", {"SORN_PACK=" + file, kSorn, a})},
    };
    for (const auto& [how, o] : runs) {
      SCOPED_TRACE(std::string(d.name) + " by " + how);
      EXPECT_EQ(o.status, 2);
      EXPECT_EQ(o.out, "");
      EXPECT_EQ(o.err.rfind("sorn: cannot use the pack " + file, 0), 0u) << o.err;
      EXPECT_NE(o.err.find(d.says), std::string::npos) << o.err;
      EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
  }
}

// --pack-add takes one FILE (the names after it are files to identify), and
// a pack added twice, under any name, counts once.
TEST_F(FixtureTest, PackAddTakesOneFileAndAddsEachPackOnce) {
  const std::string a = dir_.Write("a.alp", "ALPHA");
  const std::string b = dir_.Write("b.alp", "ALPHA");
  const std::string extra_bytes = Pack({Def("Alpha extended", "ALX").Pattern(0, "ALPH")});
  const std::string extra = dir_.Write("extra.SRN", extra_bytes);
  const std::string copy = dir_.Write("copy.SRN", extra_bytes);
  const std::string once = "Alpha extended (ALX) 57.1%\n";
  EXPECT_EQ(Run({"-b", "--pack-add", extra, a, b}).out, once + once);
  const Outcome twice =
      Run({"-b", "--pack-add", extra, "--pack-add", copy, "--pack-add", extra, a});
  EXPECT_EQ(twice.status, 0) << twice.err;
  EXPECT_EQ(twice.out, once);
  EXPECT_EQ(Run({"-b", "--pack-add", pack_, a}).out,  // the pack in use, added again
            "Alpha document (ALP, application/x-alpha) 66.7%\n");
  // -f LIST likewise takes one list.
  const std::string list = dir_.Write("list", a + "\n");
  EXPECT_EQ(Run({"-b", "-f", list, b}).out,
            "Alpha document (ALP, application/x-alpha) 66.7%\n"
            "Alpha document (ALP, application/x-alpha) 66.7%\n");
}

// A file that nothing identifies has no extension to fit, so plain -c does not mark it; the status
// 3 of the first run comes from w.txt. With =all the unknown file is marked too, and a value that
// is not known is a usage error.
TEST_F(FixtureTest, CheckExtLeavesUnknownFilesAloneUnlessAskedForAll) {
  const std::string unknown = dir_.Write("z.bin", "nothing");
  const std::string wrong = dir_.Write("w.txt", "ALPHA");
  const Outcome known = Run({"-c", unknown, wrong});
  EXPECT_EQ(known.status, 3);
  EXPECT_EQ(known.out, unknown + ": unknown\n" + wrong +
                           ": Alpha document (ALP, application/x-alpha) 66.7%  [extension .txt "
                           "fits no candidate]\n");
  const Outcome all = Run({"--check-ext=all", unknown});
  EXPECT_EQ(all.status, 3);
  EXPECT_EQ(all.out, unknown + ": unknown  [extension .bin fits no candidate]\n");
  EXPECT_EQ(Run({"--check-ext=some", unknown}).status, 2);
}

TEST_F(FixtureTest, OneFieldOfTheBestCandidate) {
  const std::string a = dir_.Write("a.alp", "ALPHA");
  const std::string z = dir_.Write("z.bin", "nothing");
  // An unidentified file still gets a MIME type, the general one for bytes, while --ext says
  // unknown.
  EXPECT_EQ(Run({"--mime", a, z}).out,
            a + ": application/x-alpha\n" + z + ": application/octet-stream\n");
  EXPECT_EQ(Run({"--ext", "--brief", a, z}).out, "ALP\nunknown\n");
  // "A-led data" has no MIME type: --mime still prints one.
  const std::string one = dir_.Write("one", "A");
  EXPECT_EQ(Run({"--mime", "-b", one}).out, "application/octet-stream\n");
}

// Names are shown by one rule on every text stream, and recovered exactly
// from text, CSV and JSON.
TEST_F(FixtureTest, EveryNameIsShownOnOneLineAndCanBeRecovered) {
  std::vector<std::string> names;
  // Covers the control bytes 1 to 31, newline and tab among them. Zero is left out because a path
  // cannot hold it.
  for (int b = 1; b < 0x20; ++b) names.push_back("c" + std::string(1, static_cast<char>(b)));
  names.push_back("del\x7f");
  names.push_back("caf\xe9.bin");      // Latin-1, not UTF-8
  names.push_back("caf\xc3\xa9.bin");  // UTF-8, shown as it is
  names.push_back("back\\slash");
  names.push_back("rlo\xe2\x80\xaegnp.exe");  // a direction override
  // A name made to look like a result line followed by a second file; shown raw, it would add a
  // false line to the output.
  names.push_back("fake.pdf: ZIP archive (ZIP) 100.0%\nreal.pdf");
  std::vector<std::string> paths;
  for (const std::string& n : names) paths.push_back(dir_.Write(n, "ALPHA"));

  const Outcome text = Run(paths);
  const std::vector<std::string> lines = Lines(text.out);
  // One line for each file proves that no newline of a name got through.
  ASSERT_EQ(lines.size(), paths.size()) << text.out;
  // The lambda copies the paths before adding the option, since the same list serves three runs.
  const Outcome csv = Run([&] {
    std::vector<std::string> a = paths;
    a.insert(a.begin(), "--csv");
    return a;
  }());
  const std::vector<std::string> rows = Lines(csv.out);
  // CSV has one row more than there are files: the header.
  ASSERT_EQ(rows.size(), paths.size() + 1);
  const Outcome js = Run([&] {
    std::vector<std::string> a = paths;
    a.insert(a.begin(), "--json");
    return a;
  }());
  const std::vector<json> records = JsonLines(js.out);
  ASSERT_EQ(records.size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    // Cuts at the last separator, because a name may itself hold a colon and a space.
    const std::string shown = lines[i].substr(0, lines[i].rfind(": Alpha document"));
    for (const char c : shown)
      EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) << shown;
    EXPECT_EQ(cli::UnescapeName(shown), paths[i]) << shown;
    const std::string cell = rows[i + 1].substr(0, rows[i + 1].find(",identified,"));
    // A quoted cell loses its outer quotes here. None of the names holds a quote, so doubled
    // quotes need no undoing.
    EXPECT_EQ(cli::UnescapeName(cell[0] == '"' ? cell.substr(1, cell.size() - 2) : cell), paths[i])
        << cell;
    const json& r = records[i];
    // The base64 member marks a record whose "file" is the escaped form; without it, "file" is the
    // exact name. An escape that cannot be undone becomes an empty string and fails the
    // comparison.
    const std::string exact = r.contains("file_base64")
                                  ? cli::UnescapeName(r["file"].get<std::string>()).value_or("")
                                  : r["file"].get<std::string>();
    EXPECT_EQ(exact, paths[i]) << r.dump();
  }
  // The JSON record of a name that is not UTF-8 carries its exact bytes.
  const json& latin1 = records[names.size() - 5];
  // Counted from the end, the fifth name is the Latin-1 one. A name added after it in the list
  // above would shift this index.
  EXPECT_EQ(latin1["file_base64"].get<std::string>(), cli::Base64(paths[names.size() - 5]));
}

// Special files named directly are reported by their kind and not opened,
// unless --special-files asks for them to be read.
TEST_F(FixtureTest, SpecialFilesAreReadOnlyWhenAsked) {
  const std::string fifo = dir_.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string socket_path = dir_.File("sock");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The path field of a socket address has a small fixed size; snprintf keeps within it and ends
  // the string.
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socket_path.c_str());
  // Binding is what creates the socket's entry in the folder.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // A node of the zero device, made in the test's own folder (only root
  // may make one).
  const std::string zero = dir_.File("zero");
  const bool have_zero = ::mknod(zero.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;

  // The pipe has no writer yet, so a run that opened it for reading would hang here.
  EXPECT_EQ(Run({fifo, socket_path}).out,
            fifo + ": fifo (named pipe)\n" + socket_path + ": socket\n");
  if (have_zero) {
    EXPECT_EQ(Run({zero}).out, zero + ": character special\n");
  }

  // Opening a named pipe for writing blocks until a reader opens it, so the writer has a thread of
  // its own and is joined after the run.
  std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << "ALPHA"; });
  // A socket cannot be opened like a file, so it is still reported by its kind even with -s.
  const Outcome read = Run({"-s", fifo, socket_path});
  writer.join();
  EXPECT_EQ(read.out, fifo + ": Alpha document (ALP, application/x-alpha) 66.7%\n" + socket_path +
                          ": socket\n");
  if (have_zero) {
    // A device that never ends is read for its first 10 MiB.
    const Outcome o = Run({"-s", "--json", zero});
    EXPECT_EQ(json::parse(o.out)["size"], 10 << 20) << o.out;
  } else {
    // The skipped case is printed, so that a passing run by an ordinary user is not taken for full
    // coverage.
    std::printf("[   INFO   ] not root: the device-node case is left out\n");
  }
  ::close(sock);
}

// `bytes` compressed by the archive library's writer, as one raw stream
// through `filter` (ARCHIVE_FILTER_GZIP and the like).

TEST_F(FixtureTest, MimeOfWhatIsNotAFilesContents) {
  // The folder is left empty, so the walk prints no line for it, though naming it directly gives a
  // type.
  const std::string empty = dir_.Write("empty", "");
  const std::string folder = dir_.File("folder");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  const std::string fifo = dir_.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The link's target is relative and so resolves within the test's folder. It does exist, which
  // shows that the walk reports the link by choice.
  ASSERT_EQ(::symlink("empty", dir_.File("link").c_str()), 0);
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Names are in byte order in the walk: a.tlm, empty, fifo, fixture.SRN, link. The pack file
  // itself is listed, and no definition of the fixture fits it.
  const Case cases[] = {
      {{"--mime", "-b", empty}, "inode/x-empty\n"},
      {{"--mime", "-b", folder}, "inode/directory\n"},
      {{"--mime", "-b", fifo}, "inode/fifo\n"},
      {{"--mime", "-b", "/dev/null"}, "inode/chardevice\n"},
      // Met during a walk, a link is not followed.
      {{"--mime", "-r", dir_.path()},
       dir_.File("a.tlm") + ": application/x-tail\n" + empty + ": inode/x-empty\n" + fifo +
           ": inode/fifo\n" + dir_.File("fixture.SRN") + ": application/octet-stream\n" +
           dir_.File("link") + ": inode/symlink\n"},
  };
  // Written before the runs start, since the expected walk already names it.
  dir_.Write("a.tlm", "ALPHA TAILMARK");
  for (const Case& c : cases) {
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.out, c.out) << c.args.back();
  }
}

// Empty contents are "empty" in every output, a file's or standard input's:
// one candidate of basis "empty", with no points.
TEST_F(FixtureTest, EmptyContentsAreEmptyInEveryOutput) {
  const std::string e = dir_.Write("e.pdf", "");
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{e}, e + ": empty\n"},
      {{"-b", "-"}, "empty\n"},
      {{"-n", "3", e}, e + ":\n  1. empty\n"},
      {{"--explain", e},
       e + ": empty\n    no bytes: nothing for a pattern, a string or the text layer to rest on\n"},
      {{"--mime", e}, e + ": inode/x-empty\n"},
      {{"--csv", e},
       "file,status,rank,id,type,ext,mime,puid,points,share,detail\n" + e +
           ",identified,1,empty,empty,,inode/x-empty,,0,0.00,\n"},
  };
  for (const auto& c : cases) {
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, c.out) << c.args[0];
  }
  for (const std::string& input : {e, std::string("-")}) {
    const std::vector<json> j = JsonLines(Run({"--json", "--explain", input}).out);
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0]["status"], "identified");
    EXPECT_EQ(j[0]["size"], 0);
    EXPECT_EQ(j[0]["candidates"], json::parse(R"([{"rank":1,"id":"empty","type":"empty","ext":"",
        "mime":"inode/x-empty","puid":[],"basis":"empty","points":0,"share":0.0,"confidence":null,"explain":null,"why":
        "no bytes: nothing for a pattern, a string or the text layer to rest on"}])"))
        << input;
  }
}

// --explain of the text layer's candidate: what it read and which test of
// structure named the format, or that none did.
TEST_F(FixtureTest, ExplainSaysHowTheTextLayerChose) {
  const struct {
    const char* name;
    const char* bytes;
    const char* why;
  } cases[] = {
      {"a.json", "{\"a\": [1, 2]}\n",
       "text layer: no pack candidate above 2000 points, so it read the first 14 bytes: "
       "us-ascii text, LF line endings; named by a JSON validation of the sample"},
      {"t.csv", "a,b,c\r\n1,2,3\r\n4,5,6\r\n",
       "text layer: no pack candidate above 2000 points, so it read the first 21 bytes: "
       "us-ascii text, CRLF line endings; named by consistent field counts"},
      {"note", "MZ is how this note begins",
       "text layer: no pack candidate above 2000 points, so it read the first 26 bytes: "
       "us-ascii text; no test of structure held, so plain text"},
  };
  for (const auto& c : cases) {
    const std::string path = dir_.Write(c.name, c.bytes);
    const Outcome text = Sorn({"-b", "--explain", path});
    EXPECT_EQ(Lines(text.out).at(1), std::string("    ") + c.why) << c.name;
    const std::vector<json> j = JsonLines(Sorn({"--json", "--explain", path}).out);
    // The sentence is the candidate's "why"; its "explain" holds the
    // layer's confidence (and the model's features when the model ran).
    EXPECT_TRUE(j.at(0)["candidates"][0]["explain"].contains("confidence")) << c.name;
    EXPECT_EQ(j.at(0)["candidates"][0]["why"], c.why) << c.name;
  }
}

TEST_F(FixtureTest, JsonLinesCarryEveryCandidate) {
  const std::string b = dir_.Write("b.tlm", "ALPHA TAILMARK");
  const std::string z = dir_.Write("z.bin", "nothing");
  const Outcome o = Run({"--json", b, z});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::vector<json> objects = JsonLines(o.out);
  ASSERT_EQ(objects.size(), 2u);
  const json& j = objects[0];
  EXPECT_EQ(j["file"], b);
  EXPECT_EQ(j["status"], "identified");
  EXPECT_EQ(j["size"], 14);
  EXPECT_EQ(j["total_points"], 9000);
  ASSERT_EQ(j["candidates"].size(), 3u);
  EXPECT_EQ(j["candidates"][0], json({{"rank", 1},
                                      {"id", nullptr},
                                      {"type", "Tail-marked data"},
                                      {"ext", "TLM"},
                                      {"mime", "application/x-tail"},
                                      {"puid", {"fmt/9999", "x-fmt/1"}},
                                      {"basis", "pack"},
                                      {"points", 6000},
                                      {"share", 66.67},
                                      {"confidence", nullptr}}));
  // The pack that made the results, for tracing them back.
  EXPECT_EQ(j["pack"]["definitions"], 4);
  EXPECT_EQ(j["pack"]["sha256"].get<std::string>().size(), 64u);
  EXPECT_EQ(j["candidates"][2]["mime"], nullptr);
  EXPECT_EQ(j["candidates"][2]["puid"], json::array());
  EXPECT_EQ(j["candidates"][2]["share"], 11.11);
  EXPECT_EQ(objects[1]["status"], "unknown");
  EXPECT_EQ(objects[1]["candidates"], json::array());
}

// The columns of an archivist's export: every value quoted, a row for each
// PRONOM identifier of the best candidate (the file's columns repeated), the
// registry's name and version where it has the identifier, the type name
// where not; a file of no known type has one row and no format.
TEST_F(FixtureTest, DroidFormatHasARowPerIdentifierOfTheBestCandidate) {
  const std::string b = dir_.Write("b\"q.alp", "ALPHA TAILMARK");
  const std::string a = dir_.Write("a.ALP", "ALPHA");
  const std::string z = dir_.Write("z", "nothing");
  const Outcome o = Run({"--format", "droid", b, a, z});
  ASSERT_EQ(o.status, 0) << o.err;
  std::vector<std::string> rows;
  for (size_t at = 0, end; (end = o.out.find('\n', at)) != std::string::npos; at = end + 1)
    rows.push_back(o.out.substr(at, end - at));
  ASSERT_EQ(rows.size(), 5u) << o.out;
  EXPECT_EQ(rows[0],
            "\"ID\",\"PARENT_ID\",\"URI\",\"FILE_PATH\",\"NAME\",\"METHOD\",\"STATUS\",\"SIZE\","
            "\"TYPE\",\"EXT\",\"LAST_MODIFIED\",\"EXTENSION_MISMATCH\",\"HASH\",\"FORMAT_COUNT\","
            "\"PUID\",\"MIME_TYPE\",\"FORMAT_NAME\",\"FORMAT_VERSION\"");
  // The columns after LAST_MODIFIED (a time of the test's own).
  auto tail = [](const std::string& row) {
    size_t at = 0;
    for (int comma = 0; comma < 11; ++comma) at = row.find("\",\"", at) + 3;
    return row.substr(at - 1);
  };
  auto head = [](const std::string& row) { return row.substr(0, row.find(",\"20")); };
  const std::string b_head = "\"1\",\"\",\"file:" + dir_.File("b%22q.alp") + "\",\"" +
                             dir_.File("b\"\"q.alp") +
                             "\",\"b\"\"q.alp\",\"Signature\",\"Done\",\"14\",\"File\",\"alp\"";
  EXPECT_EQ(head(rows[1]), b_head);
  EXPECT_EQ(head(rows[2]), b_head);
  EXPECT_EQ(tail(rows[1]),
            "\"true\",\"\",\"2\",\"fmt/9999\",\"application/x-tail\",\"Tail-marked data\",\"\"");
  EXPECT_EQ(tail(rows[2]),
            "\"true\",\"\",\"2\",\"x-fmt/1\",\"application/x-tail\",\"Microsoft Word for "
            "Macintosh Document\",\"3.0\"");
  EXPECT_EQ(tail(rows[3]),
            "\"false\",\"\",\"1\",\"\",\"application/x-alpha\",\"Alpha document\",\"\"");
  EXPECT_EQ(rows[4].substr(0, rows[4].find(",\"20")),
            "\"3\",\"\",\"file:" + dir_.File("z") + "\",\"" + dir_.File("z") +
                "\",\"z\",\"\",\"Done\",\"7\",\"File\",\"\"");
  EXPECT_EQ(tail(rows[4]), "\"false\",\"\",\"0\",\"\",\"\",\"\",\"\"");
  EXPECT_NE(Run({"--format", "droid", "-n", "2", b}).status, 0);
}

TEST_F(FixtureTest, CsvHasAHeaderAndARowPerCandidateShown) {
  const std::string b = dir_.Write("b,1.tlm", "ALPHA TAILMARK");
  const std::string z = dir_.Write("z.bin", "nothing");
  const Outcome o = Run({"--csv", "-n", "2", b, z});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out,
            "file,status,rank,id,type,ext,mime,puid,points,share,detail\n"
            "\"" +
                b +
                "\",identified,1,,Tail-marked data,TLM,application/x-tail,fmt/9999 "
                "x-fmt/1,6000,66.67,\n"
                "\"" +
                b + "\",identified,2,,Alpha document,ALP,application/x-alpha,,2000,22.22,\n" + z +
                ",unknown,,,,,,,,,\n");
}

TEST_F(FixtureTest, ExplainGivesEveryRecordAndItsPoints) {
  const std::string b = dir_.Write("b.tlm", "ALPHA TAILMARK");
  const Outcome o = Run({"--explain", b});
  // The two pattern bytes give 2000 points, and the eight string bytes give 8 * 500 = 4000.
  // Offsets count from 0, so the string stands at 6, behind "ALPHA" and the space.
  EXPECT_EQ(o.out, b + ": Tail-marked data (TLM, application/x-tail) 66.7%\n"
                       "    pattern at offset 0, 2 bytes: 41 4C  \"AL\"  +2000\n"
                       "    string \"TAILMARK\" (8 bytes) found at offset 6  +4000\n"
                       "    = 6000 points\n");
}

TEST_F(FixtureTest, CheckExtMarksNamesThatFitNoCandidate) {
  const std::string fits = dir_.Write("a.alp", "ALPHA");
  const std::string other_case = dir_.Write("B.Tlm", "ALPHA TAILMARK");
  const std::string lower_rank = dir_.Write("c.a", "ALPHA");  // rank 2 carries A
  const Outcome good = Run({"--check-ext", fits, other_case, lower_rank});
  EXPECT_EQ(good.status, 0) << good.out;
  EXPECT_EQ(good.out.find("fits no candidate"), std::string::npos) << good.out;

  // A name without an extension (passwd) claims nothing, and empty
  // contents contradict no name: neither is marked, even with =all.
  const std::string renamed = dir_.Write("photo.jpg", "ALPHA");
  const std::string bare = dir_.Write("noext", "ALPHA");
  const std::string empty = dir_.Write("empty.pdf", "");
  const Outcome bad = Run({"--check-ext=all", fits, renamed, bare, empty});
  EXPECT_EQ(bad.status, 3);
  EXPECT_EQ(Lines(bad.out),
            (std::vector<std::string>{
                fits + ": Alpha document (ALP, application/x-alpha) 66.7%",
                renamed + ": Alpha document (ALP, application/x-alpha) 66.7%  "
                          "[extension .jpg fits no candidate]",
                bare + ": Alpha document (ALP, application/x-alpha) 66.7%", empty + ": empty"}));
  const std::vector<json> j = JsonLines(Run({"--check-ext", "--json", fits, renamed}).out);
  EXPECT_EQ(j[0]["ext_mismatch"], false);
  EXPECT_EQ(j[1]["ext_mismatch"], true);
}

TEST_F(FixtureTest, AnUnreadableEntryIsReportedAndTheRunGoesOn) {
  const std::string a = dir_.Write("a.alp", "ALPHA");
  const std::string missing = dir_.File("missing");
  const std::string dangling = dir_.File("dangling");
  // A link named directly is followed, so a dangling one gives the same error as a missing file.
  ASSERT_EQ(::symlink("nowhere", dangling.c_str()), 0);
  const std::string z = dir_.Write("z.bin", "nothing");
  // Four workers may finish in any order; results and messages must still come out in the order of
  // the arguments. Messages go to standard error, so the standard output holds just the files that
  // were read.
  const Outcome o = Run({"-j", "4", a, missing, dangling, z});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, a + ": Alpha document (ALP, application/x-alpha) 66.7%\n" + z + ": unknown\n");
  EXPECT_EQ(o.err, "sorn: " + missing + ": No such file or directory\n" + "sorn: " + dangling +
                       ": No such file or directory\n");
  // The machine formats keep one record per input.
  const std::vector<json> j = JsonLines(Run({"--json", a, missing, z}).out);
  ASSERT_EQ(j.size(), 3u);
  EXPECT_EQ(j[1]["status"], "error");
  EXPECT_EQ(j[1]["detail"], "No such file or directory");
}

TEST_F(FixtureTest, FoldersAreReportedOrWalkedInNameOrder) {
  // A folder of its own keeps the fixture's pack file out of the listings.
  const TempDir tree;
  std::filesystem::create_directories(tree.File("top/sub"));
  const std::string top = tree.File("top");
  tree.Write("top/b.alp", "ALPHA");
  tree.Write("top/a.bin", "nothing");
  tree.Write("top/sub/c.tlm", "ALPHA TAILMARK");
  ASSERT_EQ(::symlink("b.alp", tree.File("top/link").c_str()), 0);
  // This link leads back to the folder that holds it, so following it without a record would never
  // end.
  ASSERT_EQ(::symlink("../sub", tree.File("top/sub/loop").c_str()), 0);

  // Without -r a folder is one entry and is not looked into.
  EXPECT_EQ(Run({top}).out, top + ": folder\n");
  // Links met in the walk are described with their target as written. The lines follow name order,
  // with the contents of sub at the place of sub.
  EXPECT_EQ(Run({"-r", top}).out,
            top + "/a.bin: unknown\n" + top +
                "/b.alp: Alpha document (ALP, application/x-alpha) 66.7%\n" + top +
                "/link: symbolic link to b.alp\n" + top +
                "/sub/c.tlm: Tail-marked data (TLM, application/x-tail) 66.7%\n" + top +
                "/sub/loop: symbolic link to ../sub\n");
  // -L follows links met during the walk, and stops at a loop.
  EXPECT_EQ(Run({"-r", "-L", top}).out,
            top + "/a.bin: unknown\n" + top +
                "/b.alp: Alpha document (ALP, application/x-alpha) 66.7%\n" + top +
                "/link: Alpha document (ALP, application/x-alpha) 66.7%\n" + top +
                "/sub/c.tlm: Tail-marked data (TLM, application/x-tail) 66.7%\n" + top +
                "/sub/loop: folder already walked, not walked again\n");
  // A link named directly is always followed.
  EXPECT_EQ(Run({top + "/link"}).out,
            top + "/link: Alpha document (ALP, application/x-alpha) 66.7%\n");
}

TEST_F(FixtureTest, NamesFromAListOnStandardInput) {
  // NUL-separated names may hold newlines.
  const std::string odd = dir_.Write("two\nlines.alp", "ALPHA");
  const std::string z = dir_.Write("z.bin", "nothing");
  // The names are joined with zero characters, which a std::string carries through the pipe
  // unchanged. The list takes up standard input here, so it cannot also be an input.
  const Outcome o = Run({"-0", "-f", "-", "--json"}, z + '\0' + odd + '\0');
  ASSERT_EQ(o.status, 0) << o.err;
  const std::vector<json> j = JsonLines(o.out);
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0]["file"], z);
  EXPECT_EQ(j[1]["file"], odd);
  EXPECT_EQ(j[1]["candidates"][0]["ext"], "ALP");

  // The blank line between the names is dropped. The missing file turns the status to 1, yet the
  // name before it is still answered.
  const std::string list = dir_.Write("list", z + "\n\n" + dir_.File("a-missing") + "\n");
  const Outcome from_file = Run({"-f", list});
  EXPECT_EQ(from_file.status, 1);
  EXPECT_EQ(from_file.out, z + ": unknown\n");
}

// Streams on standard input give what the same bytes in a file give, around
// the sizes where the contents stop being kept whole. "MIDDLE" stands at
// offset 5242880, the one byte that a file of 10485761 bytes loses.
TEST_F(FixtureTest, StandardInputGivesTheResultsOfTheSameFile) {
  struct Case {
    uint64_t size;
    bool middle_found;
  };
  // 10485760 bytes, 10 MiB, is the largest size still searched whole. One byte more drops the byte
  // at 5242880, the M of MIDDLE, and at 12 MiB the gap in the middle is wider.
  for (const Case c : {Case{10485760, true}, Case{10485761, false}, Case{12u << 20, false}}) {
    SCOPED_TRACE(c.size);
    // The end mark starts 20 bytes before the end, so it stays within the part kept from the tail
    // at each size.
    const std::string path = dir_.WriteSparse(
        "stream.bin", c.size, {{0, "ALPHA"}, {5242880, "MIDDLE"}, {c.size - 20, "TAILMARK"}});
    const Outcome file = Run({"--json", path});
    // The pipe carries the same bytes but does not tell their size in advance, so the run must
    // learn it by reading to the end.
    const Outcome piped = Run({"--json", "-"}, ReadFile(path));
    ASSERT_EQ(file.status, 0) << file.err;
    ASSERT_EQ(piped.status, 0) << piped.err;
    const json f = json::parse(file.out), p = json::parse(piped.out);
    EXPECT_EQ(p["file"], "-");
    EXPECT_EQ(p["size"], c.size);
    // The candidate lists are compared whole, with points and shares, and not just by type.
    EXPECT_EQ(p["candidates"], f["candidates"]);
    std::vector<std::string> exts;
    for (const json& cand : f["candidates"]) exts.push_back(cand["ext"]);
    // Ordered by points: 6000, 5000, 2000 and 1000. Without MIDDLE the second one goes and the
    // rest keep their order.
    const std::vector<std::string> expected =
        c.middle_found ? std::vector<std::string>{"TLM", "MID", "ALP", "A"}
                       : std::vector<std::string>{"TLM", "ALP", "A"};
    EXPECT_EQ(exts, expected);
  }
}

TEST_F(FixtureTest, PacksByFolderOrFileName) {
  const std::string a = dir_.Write("a.alp", "ALPHA");
  const TempDir folder;
  // The pack is found in a folder by this file name, with or without a slash at the end of the
  // folder's path.
  folder.Write("SornDefs.SRN", ReadFile(pack_));
  EXPECT_EQ(Sorn({"--pack-only", "-d", folder.path(), "--ext", "-b", a}).out, "ALP\n");
  EXPECT_EQ(Sorn({"--pack-only", "-d", folder.path() + "/", "--ext", "-b", a}).out, "ALP\n");
  // This folder holds a pack, but under another name, so it is refused, and the message must name
  // the file looked for.
  const Outcome no_pack = Sorn({"-d", dir_.path(), a});
  EXPECT_EQ(no_pack.status, 2);
  EXPECT_NE(no_pack.err.find("SornDefs.SRN"), std::string::npos) << no_pack.err;
  EXPECT_EQ(Sorn({"--pack", dir_.File("none.SRN"), a}).status, 2);
}

// A version told by the container layer, in the registry's columns: the
// entry's own version, or the one the type names where the entry covers
// every version (EPUB).
TEST(SornDroid, FormatVersionOfAVersionInsideAPackage) {
  const std::string dir = std::string(SORN_SAMPLES_DIR) + "/versions/";
  const Outcome o = Sorn({"--format", "droid", dir + "v-epub-3.epub", dir + "v-odt-1.2.odt"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("\"Container\""), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\"fmt/483\",\"application/epub+zip\",\"ePub format\",\"3\"\n"),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("\"fmt/291\",\"application/vnd.oasis.opendocument.text\",\"OpenDocument "
                       "Text\",\"1.2\"\n"),
            std::string::npos)
      << o.out;
}

TEST(SornUsage, UsageErrorsExitWithTwo) {
  // Besides missing or unknown options, these are pairs that exclude each other, counts below 1,
  // and standard input claimed twice, be it by two dashes or by a list and an input.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--no-such-option", "x"},
      {"-n", "0", "x"},
      {"-n", "2", "--all", "x"},
      {"--json", "--csv", "x"},
      {"--mime", "--ext", "x"},
      {"-j", "0", "x"},
      {"-", "-"},
      {"-f", "-", "-"},
      {"-d", "/", "--pack", "p", "x"},
  };
  for (const auto& args : cases) {
    const Outcome o = Sorn(args);
    EXPECT_EQ(o.status, 2) << ::testing::PrintToString(args);
    // Errors in usage must leave the standard output empty, so that a program reading it does not
    // take a message for a result.
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err, "");
  }
}

TEST(SornUsage, HelpAndVersion) {
  const Outcome help = Sorn({"--help"});
  EXPECT_EQ(help.status, 0);
  // Looks for each option's name and not for its wording, so the help text may be rephrased
  // freely. "Examples:" checks that the examples are there too.
  for (const char* option :
       {"--json",    "--csv",       "--brief", "--mime",    "--ext",     "-n",       "--all",
        "--explain", "--check-ext", "-r",      "-L",        "-f",        "-0",       "-d",
        "--pack",    "-j",          "--quiet", "--summary", "--version", "Examples:"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const Outcome version = Sorn({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("sorn "), std::string::npos);
  // The version text also tells of the definitions in the pack.
  EXPECT_NE(version.out.find(" definitions"), std::string::npos);
}

}  // namespace
}  // namespace sorn::testing
