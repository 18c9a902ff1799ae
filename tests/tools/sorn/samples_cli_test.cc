// End-to-end tests of the built identifier on the committed samples and the
// built-in pack, where a test needs real formats: the text layer, the output
// formats over every sample, archive members, workers, the progress line.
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

// The text layer over the built-in pack: what each output says of a JSON
// file, of text that begins with an executable's two-byte mark, and of
// bytes that are neither.
TEST(SornText, EveryOutputSaysWhatTheTextLayerFound) {
  TempDir dir;
  const std::string js = dir.Write("a.json", "{\"a\": [1, 2]}\r\n");
  const std::string mz = dir.Write("note.txt", "MZ is how this note begins.\n");
  const std::string bin = dir.Write("b.dat", std::string("\x01\x02\x03\0\xFF", 5));
  struct Row {
    std::vector<std::string> args;
    std::string out;
  };
  const Row rows[] = {
      {{"-b", js}, "JSON data (JSON, application/json), ASCII text, with CRLF line endings\n"},
      {{"-b", mz}, "ASCII text (TXT, text/plain)\n"},
      {{"-b", bin}, "unknown\n"},
      {{"-b", "--mime", js, mz, bin}, "application/json\ntext/plain\napplication/octet-stream\n"},
      {{"-b", "-i", js, bin}, "us-ascii\nbinary\n"},
      {{"-b", "--mime", "-i", js, bin},
       "application/json; charset=us-ascii\napplication/octet-stream; charset=binary\n"},
      {{"-b", "--pack-only", js}, "unknown\n"},
      {{"-b", "--pack-only", "--ext", mz}, "EXE/COM/SYS\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.args));
    const Outcome o = Sorn(row.args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, row.out);
  }
  const std::vector<json> records = JsonLines(Sorn({"--json", mz}).out);
  ASSERT_EQ(records.size(), 1u);
  const json& r = records[0];
  EXPECT_EQ(r["status"], "identified");
  ASSERT_GE(r["candidates"].size(), 2u);
  EXPECT_EQ(r["candidates"][0]["basis"], "text");
  EXPECT_EQ(r["candidates"][0]["id"], "text-ascii");
  EXPECT_EQ(r["candidates"][0]["points"], 0);
  EXPECT_EQ(r["candidates"][1]["basis"], "pack");
  EXPECT_EQ(r["text"]["encoding"], "us-ascii");
  EXPECT_EQ(r["text"]["line_endings"], "LF");
}

// Text that the pack and the text layer once named with confidence and
// wrongly, through the built-in pack: what ranks first now.
TEST(SornText, TextOnceNamedWronglyIsNamedByItsStructure) {
  TempDir dir;
  struct Row {
    const char* name;
    std::string text;
    const char* id;  // rank 1
  };
  const Row rows[] = {
      {"README.md",
       "# sorn\n\nTells what type a file is.\n\n## Usage\n\n```js\nconst sorn = "
       "require('sorn');\nsorn.identify('a.pdf').then(r => console.log(r));\n```\n\n"
       "See [the docs](docs/index.md).\n",
       "text-markdown"},
      {"page.txt",
       "Using the module\n================\n\nImport it and call ``open``::\n\n    import "
       "sornlib\n    r = sornlib.identify(\"a.pdf\")\n    print(r)\n\nThe result holds the "
       "candidates.\n",
       "text-rst"},
      {"install.md",
       "---\ntitle: Install\nlayout: page\n---\n\nInstall it with your package manager, "
       "then run it on a file.\n",
       "text-markdown"},
      {"stream.yaml", "---\nname: a\nport: 80\n---\nname: b\nport: 81\n", "text-yaml"},
      {"fr.yaml",
       "Abstract: R\xC3\xA9sum\xC3\xA9\nAppendix: Annexe\nCc: Copie\nChapter: Chapitre\n"
       "Contents: Sommaire\nTo: \xC3\x80\nFigure: Figure\nIndex: Index\n",
       "text-yaml"},
      {"rules.mk",
       "# the packaging's rules\ninclude /usr/share/dpkg/pkg-info.mk\nDEB_BUILD_OPTIONS ?= "
       "nocheck\nexport PATH := $(CURDIR)/bin:$(PATH)\nifneq ($(V),1)\nQ = @\nendif\n",
       "text-makefile"},
      {"Packages",
       "Package: zlib1g\nVersion: 1:1.2.13\nArchitecture: amd64\nMaintainer: M B "
       "<m@example.org>\nDepends: libc6 (>= 2.14)\nDescription: compression library\n\n",
       "text-deb822"},
      {"key.json",
       "{\"name\": \"tls\", \"key\": \"-----BEGIN PRIVATE KEY-----\\nMIIBVQIBADANBgkq\\n"
       "-----END PRIVATE KEY-----\\n\"}\n",
       "text-json"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<json> records =
        JsonLines(Sorn({"--json", dir.Write(row.name, row.text)}).out);
    ASSERT_EQ(records.size(), 1u);
    ASSERT_FALSE(records[0]["candidates"].empty());
    EXPECT_EQ(records[0]["candidates"][0]["id"], row.id);
  }
}

// Formats whose readers skip bytes before them, behind bytes of another
// kind (binary or text): named by the pack from where they begin, or by the
// archive's end record. A header past where readers look, or a sync that
// does not repeat, names nothing.
TEST(SornSamples, FormatsBehindOtherBytesAreStillNamed) {
  TempDir dir;
  std::string binary(300, '\0');
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 37 + 11);
  const std::string text = "Received by the gateway at 12:00; stored as it came.\n";
  struct Row {
    const char* sample;
    const char* id;     // rank 1, behind either prefix
    const char* basis;  // of rank 1
  };
  const Row rows[] = {
      {"documents/sample.pdf", "pdf-1-7", "leading"},
      {"video/transport.ts", "mpeg-ts", "leading"},
      {"video/dvb.ts", "mpeg-ts-204", "leading"},
      {"video/program.mpg", "mpeg-ps-1", "leading"},
      {"audio/mpeg1.mp3", "mp3-mpeg1", "leading"},
      {"audio/mpeg25.mp3", "mp3-mpeg25", "leading"},
      {"audio/layer2-mpeg2.mp2", "mp2-mpeg2", "leading"},  // two frames, the whole file
      {"archives/sample.zip", "zip", "container"},
      {"office/sample.docx", "docx", "container"},
      {"cad/sample.fcstd", "freecad", "leading"},  // the pack's strings, from the archive on
  };
  for (const Row& row : rows) {
    for (const std::string& prefix : {binary, text}) {
      SCOPED_TRACE(std::string(row.sample) + (prefix == text ? " behind text" : " behind bytes"));
      const std::string path = dir.Write("behind", prefix + ReadFile(kSamples + "/" + row.sample));
      const std::vector<json> records = JsonLines(Sorn({"--json", path}).out);
      ASSERT_EQ(records.size(), 1u);
      ASSERT_FALSE(records[0]["candidates"].empty());
      const json& first = records[0]["candidates"][0];
      EXPECT_EQ(first["id"], row.id);
      EXPECT_EQ(first["basis"], row.basis);
      EXPECT_EQ(first["points"], 0);
    }
  }
  const Outcome o =
      Sorn({"-b", dir.Write("pdf.bin", binary + ReadFile(kSamples + "/documents/sample.pdf"))});
  EXPECT_EQ(o.out,
            "Portable Document Format document, version 1.7 (PDF, application/pdf) (behind 300 "
            "other bytes)\n");
  // Past the first 1024 bytes a PDF header is not looked for; one MPEG
  // audio frame header alone is no stream.
  const std::string far = std::string(1100, 'x') + ReadFile(kSamples + "/documents/sample.pdf");
  const std::vector<json> records = JsonLines(Sorn({"--json", dir.Write("far", far)}).out);
  ASSERT_EQ(records.size(), 1u);
  for (const json& c : records[0]["candidates"]) EXPECT_NE(c["basis"], "leading");
  const std::string one_frame = binary + std::string("\xFF\xFB\x90\x64", 4) + std::string(50, 'a');
  EXPECT_EQ(Sorn({"-b", dir.Write("frame", one_frame)}).out, "unknown\n");
  // A tar archive's header is weak evidence, but a format that holds the
  // first bytes: its member stays inside it.
  std::string tar(512, '\0');
  tar.replace(0, 10, "sample.pdf");
  tar.replace(257, 8, std::string("ustar  \0", 8));
  const std::vector<json> held = JsonLines(
      Sorn({"--json", dir.Write("a.tar", tar + ReadFile(kSamples + "/documents/sample.pdf"))}).out);
  ASSERT_EQ(held.size(), 1u);
  ASSERT_FALSE(held[0]["candidates"].empty());
  EXPECT_EQ(held[0]["candidates"][0]["basis"], "pack");
  // A page that shows the header line is no PDF: no object follows it.
  const std::string page = "A PDF file starts with its version:\n%PDF-1.7\nthen its objects.\n";
  EXPECT_EQ(Sorn({"-b", dir.Write("page.txt", page)}).out, "ASCII text (TXT, text/plain)\n");
}

TEST(SornSamples, KnownSamplesByTheBuiltInPack) {
  const Outcome o = Sorn({"--ext", "--brief", kSamples + "/archives/sample.7z",
                          kSamples + "/archives/sample.zip", kSamples + "/documents/sample.pdf"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "7Z/CB7\nZIP/ZIPX/CBZ\nPDF\n");
}

// Text, JSON Lines and CSV of the whole sample tree tell the same story, and
// the JSON's numbers hold together: shares of the total, ranks by points,
// explanations that add up to each candidate's points.
TEST(SornSamples, FormatsAgreeOverEverySample) {
  const Outcome j = Sorn({"-r", "--json", "--all", "--explain", kSamples});
  ASSERT_EQ(j.status, 0) << j.err;
  const std::vector<json> objects = JsonLines(j.out);
  const Outcome t = Sorn({"-r", kSamples});
  const Outcome c = Sorn({"-r", "--csv", kSamples});
  const std::vector<std::string> text = Lines(t.out), csv = Lines(c.out);
  ASSERT_GT(objects.size(), 50u);
  ASSERT_EQ(text.size(), objects.size());
  ASSERT_EQ(csv.size(), objects.size() + 1);
  size_t identified = 0;
  for (size_t i = 0; i < objects.size(); ++i) {
    const json& o = objects[i];
    SCOPED_TRACE(o["file"].get<std::string>());
    ASSERT_EQ(text[i].rfind(o["file"].get<std::string>() + ": ", 0), 0u) << text[i];
    ASSERT_NE(text[i], o["file"].get<std::string>() + ": ");
    if (o["status"] != "identified") {
      if (o["status"] == "unknown") {
        EXPECT_EQ(text[i], o["file"].get<std::string>() + ": unknown");
      }
      continue;
    }
    ++identified;
    const json& cands = o["candidates"];
    int64_t sum = 0;
    const json* before = nullptr;  // the pack candidate ranked above
    for (size_t r = 0; r < cands.size(); ++r) {
      const json& cand = cands[r];
      EXPECT_EQ(cand["rank"], r + 1);
      if (cand["basis"] == "text") {  // the text layer's: first, and no points
        EXPECT_EQ(r, 0u);
        EXPECT_EQ(cand["points"], 0);
        continue;
      }
      if (cand["basis"] == "container") {  // named by a directory: no points, no trace
        EXPECT_EQ(cand["points"], 0);
        EXPECT_TRUE(cand["explain"].is_null());
        continue;
      }
      EXPECT_EQ(cand["basis"], "pack");
      if (before) {
        EXPECT_GE((*before)["points"], cand["points"]);
      }
      before = &cand;
      sum += cand["points"].get<int64_t>();
      const json& why = cand["explain"];
      EXPECT_EQ(why["points"], cand["points"]);
      int64_t parts = 0;
      for (const json& p : why["patterns"]) parts += p["points"].get<int64_t>();
      for (const json& s : why["strings"]) {
        EXPECT_TRUE(s["found"]);
        parts += s["points"].get<int64_t>();
      }
      EXPECT_EQ(parts, cand["points"]);
    }
    EXPECT_EQ(sum, o["total_points"]);
    for (const json& cand : cands) {
      if (cand["basis"] != "pack") continue;
      EXPECT_NEAR(cand["share"].get<double>(),
                  100.0 * cand["points"].get<double>() / static_cast<double>(sum), 0.006);
    }
    const std::string type = cands[0]["type"];
    EXPECT_NE(text[i].find(": " + type + " ("), std::string::npos) << text[i];
    EXPECT_NE(csv[i + 1].find(",identified,1,"), std::string::npos) << csv[i + 1];
    EXPECT_NE(csv[i + 1].find("," + std::to_string(cands[0]["points"].get<int64_t>()) + ","),
              std::string::npos);
  }
  EXPECT_GT(identified, objects.size() / 2);
}

// -Z: every member of the committed samples (one level in) is identified as
// sorn identifies the member's bytes written out as a file of their own,
// here extracted under numbers (never under the member's name) into a
// temporary folder.
TEST(SornInside, EveryMemberOfTheSamplesIsWhatSornSaysOfItExtracted) {
  const Outcome z = Sorn({"-Z", "--inside-depth", "1", "--json", "-r", kSamples});
  ASSERT_TRUE(z.status == 0 || z.status == 1) << z.err;
  std::map<std::string, std::vector<json>> members;  // by the file that holds them
  std::vector<std::string> archives;
  for (const json& o : JsonLines(z.out)) {
    if (o.contains("inside")) {
      ASSERT_EQ(o["inside"].size(), 1u);
      members[o["inside"][0].get<std::string>()].push_back(o);
    } else if (o.contains("members") && o["members"]["count"].get<int>() > 0) {
      archives.push_back(o["file"].get<std::string>());
    }
  }
  ASSERT_GT(archives.size(), 50u);
  TempDir out;
  std::vector<std::string> extracted;
  std::vector<const json*> walked;
  for (size_t k = 0; k < archives.size(); ++k) {
    SCOPED_TRACE(archives[k]);
    struct archive* a = archive_read_new();
    archive_read_support_format_all(a);
    archive_read_support_filter_all(a);
    ASSERT_EQ(archive_read_open_filename(a, archives[k].c_str(), 1 << 16), ARCHIVE_OK);
    const std::vector<json>& seen = members[archives[k]];
    size_t i = 0;
    struct archive_entry* e = nullptr;
    while (archive_read_next_header(a, &e) >= ARCHIVE_WARN) {
      if (archive_entry_filetype(e) != AE_IFREG) continue;
      ASSERT_LT(i, seen.size()) << "more members than sorn -Z saw";
      EXPECT_EQ(seen[i]["file"].get<std::string>(), archive_entry_pathname(e));
      if (seen[i]["status"] == "encrypted" || seen[i]["status"] == "error") {
        ++i;
        continue;
      }
      std::string bytes;
      char block[1 << 14];
      for (la_ssize_t n; (n = archive_read_data(a, block, sizeof block)) > 0;) {
        bytes.append(block, static_cast<size_t>(n));
      }
      extracted.push_back(out.Write(std::to_string(k) + "-" + std::to_string(i), bytes));
      walked.push_back(&seen[i]);
      ++i;
    }
    EXPECT_EQ(i, seen.size());
    archive_read_free(a);
  }
  std::string list;
  for (const std::string& f : extracted) list += f + "\n";
  const Outcome each = Sorn({"--json", "-f", "-"}, list);
  ASSERT_EQ(each.status, 0) << each.err;
  const std::vector<json> direct = JsonLines(each.out);
  ASSERT_EQ(direct.size(), walked.size());
  for (size_t j = 0; j < direct.size(); ++j) {
    const json& m = *walked[j];
    SCOPED_TRACE(m["inside"][0].get<std::string>() + "!" + m["file"].get<std::string>());
    for (const char* key : {"status", "size", "total_points", "candidates", "text"}) {
      EXPECT_EQ(m.value(key, json()), direct[j].value(key, json())) << key;
    }
  }
}

TEST(SornSamples, ExplainShowsWhereAZipPackageMatched) {
  const std::string apk = kSamples + "/archives/sample.apk";
  const Outcome o = Sorn({"--explain", "--json", apk});
  ASSERT_EQ(o.status, 0) << o.err;
  const json best = json::parse(o.out)["candidates"][0];
  EXPECT_EQ(best["ext"], "APK");
  const json& why = best["explain"];
  ASSERT_FALSE(why["patterns"].empty());
  EXPECT_EQ(why["patterns"][0]["offset"], 0);
  EXPECT_EQ(why["patterns"][0]["hex"], "504B0304");
  EXPECT_EQ(why["patterns"][0]["points"], 4000);
  ASSERT_FALSE(why["strings"].empty());
  // Every string stands in the file where the explanation says, in any case.
  const std::string bytes = ReadFile(apk);
  for (const json& s : why["strings"]) {
    const std::string needle = s["text"];
    const size_t at = s["offset"];
    ASSERT_LE(at + needle.size(), bytes.size());
    std::string found = bytes.substr(at, needle.size());
    for (char& ch : found) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(found, needle);
    EXPECT_EQ(s["points"], 500 * static_cast<int64_t>(needle.size()));
  }
  const Outcome text = Sorn({"--explain", apk});
  EXPECT_NE(
      text.out.find("    pattern at offset 0, 4 bytes: 50 4B 03 04  \"PK\\x03\\x04\"  +4000\n"),
      std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("    string \""), std::string::npos);
}

TEST(SornSamples, WorkersChangeNothingButSpeed) {
  const std::vector<std::string> args = {"-r", "--json", "--all", "--explain", kSamples};
  std::vector<std::string> one = {"-j", "1"}, eight = {"-j", "8"};
  one.insert(one.end(), args.begin(), args.end());
  eight.insert(eight.end(), args.begin(), args.end());
  const Outcome a = Sorn(one), b = Sorn(eight);
  ASSERT_EQ(a.status, 0);
  EXPECT_FALSE(a.out.empty());
  EXPECT_EQ(a.out, b.out);
}

TEST(SornSamples, SummaryCountsByType) {
  const std::string dir = kSamples + "/archives/";
  const Outcome o = Sorn({"--summary", dir + "sample.7z", dir + "sample.zip", dir + "sample.7z"});
  EXPECT_NE(o.out.find("\n       2  7-Zip archive"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\n       3  in all\n"), std::string::npos) << o.out;
}

// A run that waits on a named pipe for two seconds: the progress line
// shows on a terminal, and never when standard error is a pipe.
class ProgressTest : public ::testing::Test {
 protected:
  Outcome RunWaitingOnPipe(bool terminal, std::vector<std::string> extra = {}) {
    const std::string fifo = dir_.File("slow.fifo");
    std::filesystem::remove(fifo);
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(2000));
      std::ofstream(fifo, std::ios::binary) << "PK\x03\x04";
    });
    std::vector<std::string> args = {"-j", "2", "--special-files", kSamples + "/archives/sample.7z",
                                     fifo};
    args.insert(args.begin(), extra.begin(), extra.end());
    Outcome o = terminal ? RunProgramOnTerminal(kSorn, args) : RunProgram(kSorn, args);
    // Should sorn have ended without opening the pipe, a reader lets the
    // writer finish.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    if (reader >= 0) ::close(reader);
    return o;
  }

  TempDir dir_;
};

TEST_F(ProgressTest, ShownOnATerminal) {
  const Outcome o = RunWaitingOnPipe(true);
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.err.find("sorn: 1/2 files, "), std::string::npos) << o.err;
  EXPECT_NE(o.err.find(" files/s, "), std::string::npos) << o.err;
  EXPECT_NE(o.out.find("slow.fifo: ZIP archive"), std::string::npos) << o.out;
}

TEST_F(ProgressTest, NeverInAPipeNorWhenQuiet) {
  const Outcome piped = RunWaitingOnPipe(false);
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.err, "");
  const Outcome quiet = RunWaitingOnPipe(true, {"--quiet"});
  EXPECT_EQ(quiet.err.find("files/s"), std::string::npos) << quiet.err;
}

}  // namespace
}  // namespace sorn::testing
