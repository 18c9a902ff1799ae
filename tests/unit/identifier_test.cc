// The C++ face: packs by file and by bytes with their reasons, the same
// results from a path, a buffer and a stream, traces on request, and one
// Identifier shared by many threads giving the answers of one.
#include "sorn/identifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "pack/pack_reader.h"
#include "pack/pack_writer.h"
#include "support/test_support.h"
#include "text/text_codec.h"
#include "util/sha256.h"

namespace sorn {
namespace {

using testing::Def;
using testing::TempDir;

// ZIP and DOCX open with the same four bytes, so contents that also hold the Word string match
// both definitions, and the string's points put DOCX ahead. Definitions are numbered from 1 in
// this order, which the later format(2) and format(5) checks rely on.
std::string SmallPackBytes() {
  return testing::Pack(
      {Def("Zip archive", "ZIP").Pattern(0, "PK\x03\x04").Field(pack::Tag::kTag, "zip"),
       Def("Word document", "DOCX")
           .Pattern(0, "PK\x03\x04")
           .String("WORD/DOCUMENT.XML")
           .Field(pack::Tag::kMime, "application/x-word"),
       Def("Alpha", "ALP").Pattern(0, "ALPHA")});
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so do not compile in a
// function that returns one. After a failure the caller still goes on with the pointer returned
// here.
std::shared_ptr<const Pack> SmallPack() {
  std::shared_ptr<const Pack> pack;
  const Status s = Pack::FromBytes(SmallPackBytes(), &pack);
  EXPECT_TRUE(s.ok()) << s.message();
  return pack;
}

// Flattens a result into strings so that two results compare with one == and gtest prints the
// element that differs. Candidate order counts. Shares, traces and the text encoding are left out,
// so equal summaries say nothing about those.
std::vector<std::string> Summary(const Result& r) {
  std::vector<std::string> out{r.status.message(), std::to_string(r.size),
                               std::to_string(r.total_points)};
  for (const Candidate& c : r.candidates) {
    out.push_back(std::to_string(c.rank) + " " + std::string(c.format.type) + " " +
                  std::to_string(c.points) + " " + std::string(c.format.id));
  }
  return out;
}

TEST(IdentifierTest, PathBufferAndStreamGiveOneResult) {
  const auto pack = SmallPack();
  Identifier id(pack);
  TempDir dir;
  // The Word string starts at offset 20004 (4 + 20000) and is in lower case, while the definition
  // holds it in upper case. Finding it takes a search far beyond the opening bytes that ignores
  // case.
  const std::string bytes =
      std::string("PK\x03\x04", 4) + std::string(20000, 'x') + "word/document.xml";
  const Result from_path = id.IdentifyPath(dir.Write("a.docx", bytes));
  ASSERT_TRUE(from_path.status.ok());
  ASSERT_EQ(from_path.candidates.size(), 2u);
  EXPECT_EQ(from_path.candidates[0].format.type, "Word document");
  EXPECT_EQ(from_path.candidates[0].format.mime, "application/x-word");
  EXPECT_EQ(from_path.candidates[1].format.id, "zip");
  // Shares are floating-point percentages, so their sum is compared with a tolerance.
  EXPECT_NEAR(from_path.candidates[0].share + from_path.candidates[1].share, 100.0, 1e-9);

  // The stream is fed whole and finished before Identify sees it, so this covers a completed
  // stream and not one still being filled by another thread.
  StreamSource stream;
  stream.Feed(bytes);
  stream.Finish();
  EXPECT_EQ(Summary(id.IdentifyBytes(bytes)), Summary(from_path));
  EXPECT_EQ(Summary(id.Identify(stream)), Summary(from_path));
}

TEST(IdentifierTest, FailuresAreStatusesWithReasons) {
  Identifier id(SmallPack());
  TempDir dir;
  // A name that does not exist and a directory must both come back as kCannotOpen; the directory
  // exists, but has no contents to identify.
  for (const std::string& path : {dir.File("absent"), dir.path()}) {
    const Status s = id.IdentifyPath(path).status;
    EXPECT_EQ(s.code(), Status::Code::kCannotOpen) << path;
    EXPECT_FALSE(s.message().empty()) << path;  // the system's words for it
  }

  std::shared_ptr<const Pack> pack;
  EXPECT_EQ(Pack::Load(dir.File("absent"), &pack).code(), Status::Code::kCannotOpen);
  EXPECT_EQ(Pack::FromBytes("not a pack", &pack).code(), Status::Code::kNotAPack);
  // This file can be read, but its four bytes stop short of a pack's header, so the reason is
  // kNotAPack and not kCannotOpen.
  EXPECT_EQ(Pack::Load(dir.Write("x.SRN", "RIFF"), &pack).code(), Status::Code::kNotAPack);
  // The pointer started null and went through three failing calls; a failed load must not leave a
  // pack in it.
  EXPECT_EQ(pack, nullptr);
}

TEST(IdentifierTest, TracesOnlyTheCandidatesAskedFor) {
  Identifier id(SmallPack());
  // Four pattern bytes and two dots put the string at offset 6, the offset the trace must report.
  // The mixed case shows that the trace, too, finds strings without regard to case.
  const std::string bytes = std::string("PK\x03\x04", 4) + "..word/Document.xml";
  Request request;
  // Two candidates match but only the first is to be traced; the second must still be listed, with
  // traced false.
  request.trace_top = 1;
  const Result r = id.IdentifyBytes(bytes, request);
  ASSERT_EQ(r.candidates.size(), 2u);
  ASSERT_TRUE(r.candidates[0].traced);
  EXPECT_FALSE(r.candidates[1].traced);
  const Trace& t = r.candidates[0].trace;
  ASSERT_EQ(t.strings.size(), 1u);
  EXPECT_EQ(t.strings[0].offset, 6u);
  // The Word definition has one string, so pattern points plus that string's points must account
  // for the candidate's whole score.
  EXPECT_EQ(t.pattern_points + t.strings[0].points, r.candidates[0].points);
}

TEST(IdentifierTest, OneIdentifierSharedByManyThreadsAnswersAsOne) {
  const auto pack = SmallPack();
  Identifier id(pack);
  std::vector<std::string> files;
  // Cycles through three kinds of contents so that threads work on different matches at the same
  // time: i = 0 gives "ALPHA0", i = 1 a zip mark with 100 filler bytes, i = 2 a Word document.
  for (int i = 0; i < 64; ++i) {
    files.push_back(i % 3 == 0   ? "ALPHA" + std::to_string(i)
                    : i % 3 == 1 ? std::string("PK\x03\x04", 4) +
                                       std::string(static_cast<size_t>(i) * 100, 'q')
                                 : std::string("PK\x03\x04", 4) + "WORD/DOCUMENT.XML");
  }
  std::vector<std::vector<std::string>> serial;
  // The expected answers come from the same Identifier before any thread starts, so the test shows
  // agreement with serial use, not that the answers themselves are right.
  for (const std::string& f : files) serial.push_back(Summary(id.IdentifyBytes(f)));
  std::vector<std::thread> threads;
  // One int per thread: each thread writes only its own element, so counting needs no lock. A
  // vector<bool> would pack the flags into shared bytes and make these writes race.
  std::vector<int> mismatches(16, 0);
  for (int t = 0; t < 16; ++t) {
    // The index t is captured by value because the loop changes it while threads run. Everything
    // else is captured by reference and must outlive the joins below.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        for (size_t i = 0; i < files.size(); ++i) {
          mismatches[static_cast<size_t>(t)] += Summary(id.IdentifyBytes(files[i])) != serial[i];
        }
      }
    });
  }
  // The counts may be read only after every join. Together the threads make 16 * 20 * 64 = 20480
  // comparisons.
  for (std::thread& t : threads) t.join();
  for (int m : mismatches) EXPECT_EQ(m, 0);
}

TEST(IdentifierTest, PackIdentityIsTheSha256OfItsBytes) {
  // FIPS 180-4 test vectors, on both sides of the 55/56-byte padding border.
  const std::pair<std::string, std::string> vectors[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& [message, digest] : vectors) {
    EXPECT_EQ(text::Hex(Sha256(message), "", true), digest) << message.size();
  }
  const auto pack = SmallPack();
  EXPECT_EQ(pack->sha256(), text::Hex(Sha256(SmallPackBytes()), "", true));
  EXPECT_EQ(pack->byte_size(), SmallPackBytes().size());
  EXPECT_EQ(pack->size(), 3);
  EXPECT_EQ(pack->format(2).type, "Word document");
  // The pack has three definitions, so 4 is one past the last; asking for it yields a format with
  // definition 0 and does not fail.
  EXPECT_EQ(pack->format(4).definition, 0);
  // Packs joined are identified as the pack their definitions are written
  // as, and identify as it does.
  std::shared_ptr<const Pack> joined;
  // The second SmallPack() is a separate pack with the same bytes. Equal definitions are not
  // merged: the joined pack has 6, and number 5 is the second pack's number 2 (3 + 2).
  ASSERT_TRUE(Pack::Combine({pack, SmallPack()}, &joined).ok());
  std::vector<DefinitionSource> sources;
  const auto parsed = ParseDefsPack(SmallPackBytes());
  // Lists definitions 1 to 3 twice, in the order Combine is expected to join them; another order
  // would change the written bytes and so the digest.
  for (int round = 0; round < 2; ++round) {
    for (int32_t d = 1; d <= parsed->read_count(); ++d) sources.push_back(SourceOf(*parsed, d));
  }
  const std::string written = WritePack(sources);
  EXPECT_EQ(joined->sha256(), text::Hex(Sha256(written), "", true));
  EXPECT_EQ(joined->byte_size(), written.size());
  EXPECT_EQ(joined->size(), 6);
  EXPECT_EQ(joined->format(5).type, "Word document");
  // Counts only candidates that come from the pack, since the text layer may add one of its own.
  // The joined pack holds Alpha twice, hence 2 against 1.
  auto pack_candidates = [](const std::shared_ptr<const Pack>& p) {
    const Result r = Identifier(p).IdentifyBytes("ALPHA and more");
    return std::count_if(r.candidates.begin(), r.candidates.end(),
                         [](const Candidate& c) { return c.basis == Candidate::Basis::kPack; });
  };
  EXPECT_EQ(pack_candidates(pack), 1);
  EXPECT_EQ(pack_candidates(joined), 2);
}

// The text layer's candidate leads only when every pack candidate rests on
// weak evidence and the contents are text; the pack's follow in their order.
TEST(IdentifierTest, TextLeadsOnlyOverWeakEvidence) {
  std::shared_ptr<const Pack> pack;
  ASSERT_TRUE(Pack::FromBytes(testing::Pack({Def("MS-DOS executable", "EXE").Pattern(0, "MZ"),
                                             Def("Alpha", "ALP").Pattern(0, "ALPHA"),
                                             Def("Late mark", "LM").Pattern(100, "ZZZ")}),
                              &pack)
                  .ok());
  Identifier id(pack);
  Request pack_only;
  pack_only.text = false;
  // Copies pack_only, so the text layer stays off and only the encoding is asked for.
  Request encoding = pack_only;
  encoding.encoding = true;
  const std::string text_mz = "MZ is how this note begins.\nIt is only text.\n";
  // The explicit length keeps the zero bytes, at which a plain C string would end.
  const std::string binary_mz = std::string("MZ\x90\0\x03\0\0\0", 8) + std::string(64, '\0');
  const std::string alpha = "ALPHA is a strong mark, five bytes at the start.\n";
  struct Row {
    const char* name;
    std::string bytes;
    Request request;
    // An empty id stands for a candidate from the pack, so {"text-ascii", ""} means the text
    // candidate first and the MZ definition second.
    std::vector<std::string> ids;  // rank order
    const char* encoding;          // Result::text, when worked out
  };
  const Row rows[] = {
      {"text that begins with MZ", text_mz, Request(), {"text-ascii", ""}, "us-ascii"},
      {"the same without the layer", text_mz, pack_only, {""}, ""},
      {"encoding without the layer", text_mz, encoding, {""}, "us-ascii"},
      {"an executable's bytes", binary_mz, Request(), {""}, "binary"},
      {"five pattern bytes outweigh text", alpha, Request(), {""}, ""},
      {"text the pack does not know", "{\"a\": [1, 2]}\n", Request(), {"text-json"}, "us-ascii"},
      {"nothing at all", "", Request(), {"empty"}, "binary"},
      {"nothing, without the layer", "", pack_only, {"empty"}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Result r = id.IdentifyBytes(row.bytes, row.request);
    ASSERT_TRUE(r.status.ok());
    std::vector<std::string> ids;
    for (const Candidate& c : r.candidates) {
      ids.emplace_back(c.format.id);
      // Holds because no definition in this pack sets a tag. One that does, like "zip" in
      // SmallPackBytes, gives its pack candidate an id, and this check would then fail.
      EXPECT_EQ(c.basis != Candidate::Basis::kPack, !c.format.id.empty());
      EXPECT_EQ(c.basis == Candidate::Basis::kEmpty, c.format.id == "empty");
      // The id was appended just above, so ranks must run 1, 2, 3 without gaps.
      EXPECT_EQ(c.rank, static_cast<int32_t>(ids.size()));
    }
    EXPECT_EQ(ids, row.ids);
    // An empty expected encoding means the contents were not checked at all, as when ALPHA's five
    // bytes already decide; "binary" means they were checked and are not text.
    EXPECT_EQ(r.text.checked ? std::string(r.text.encoding) : "", row.encoding);
  }
  // The shares stay the pack's: the text candidate has no points.
  const Result r = id.IdentifyBytes(text_mz);
  ASSERT_EQ(r.candidates.size(), 2u);
  // The leader has 0 points and the runner-up 2000, so rank order cannot be rebuilt by sorting on
  // points.
  EXPECT_EQ(r.candidates[0].points, 0);
  EXPECT_EQ(r.candidates[1].points, 2000);
  EXPECT_EQ(r.candidates[1].share, 100.0);
}

// A text candidate names its format's PRONOM identifiers, as a pack
// candidate does; a format PRONOM has no entry for names none.
TEST(IdentifierTest, TextCandidatesNameTheirFormatsPuids) {
  std::shared_ptr<const Pack> pack;
  ASSERT_TRUE(
      Pack::FromBytes(testing::Pack({Def("Alpha", "ALP").Pattern(0, "ALPHA")}), &pack).ok());
  Identifier id(pack);
  const struct {
    const char* bytes;
    const char* format;
    const char* puid;
  } rows[] = {
      {"{\"a\": [1, 2]}\n", "text-json", "fmt/817"},
      {"Only a note, in words.\n", "text-ascii", "x-fmt/111"},
      {"--- a/x\n+++ b/x\n@@ -1 +1 @@\n-old\n+new\n", "text-diff", ""},
  };
  // None of the rows begins with ALPHA, so the pack adds no candidate and the first one is the
  // text layer's.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.bytes);
    const Result r = id.IdentifyBytes(row.bytes);
    ASSERT_FALSE(r.candidates.empty());
    EXPECT_EQ(r.candidates[0].format.id, row.format);
    EXPECT_EQ(r.candidates[0].format.puid, row.puid);
  }
}

}  // namespace
}  // namespace sorn
