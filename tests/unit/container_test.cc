// The container layer: ZIP central directories read from the end (behind a
// prefix, in ZIP64 form, damaged, claiming more than they hold), compound
// file directories (by stream name and class identifier, with loops in
// their tables), the formats their members name, and how the candidate
// ranks against the pack's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "container/cfb_directory.h"
#include "container/evidence.h"
#include "container/zip_directory.h"
#include "sorn/identifier.h"

namespace sorn {
namespace {

// The lowest `bytes` bytes of v, least significant first, whatever the host's byte order: Le(0x3E,
// 2) gives 3E 00. Higher bits are dropped without notice, so the caller picks a width that holds
// the value.
std::string Le(uint64_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A ZIP archive of stored members, written as a packer does.
struct ZipMember {
  std::string name;
  std::string data;
};
struct ZipShape {
  std::string prefix;    // bytes before the archive (its offsets do not count them)
  bool zip64 = false;    // ZIP64 end records, the classic ones all ones
  uint64_t claimed = 0;  // entries the end records claim; 0: the true count
  std::string comment;
};
// Builds the local members and the central directory side by side, then appends the end records.
// The checksum fields stay zero, so the result suits a reader that takes names and stored data
// without verifying them. The prefix goes in front last and no offset is corrected for it, so a
// reader has to work out the shift by itself.
std::string Zip(const std::vector<ZipMember>& members, const ZipShape& shape = ZipShape()) {
  std::string body, dir;
  for (const ZipMember& m : members) {
    // Taken before the member is appended: this is where its local header starts, which the
    // directory entry below must point at.
    const uint64_t offset = body.size();
    body += "PK\x03\x04" + Le(20, 2) + Le(0, 2) + Le(0, 2) + Le(0, 4) + Le(0, 4) +
            Le(m.data.size(), 4) + Le(m.data.size(), 4) + Le(m.name.size(), 2) + Le(0, 2) + m.name +
            m.data;
    dir += "PK\x01\x02" + Le(20, 2) + Le(20, 2) + Le(0, 2) + Le(0, 2) + Le(0, 4) + Le(0, 4) +
           Le(m.data.size(), 4) + Le(m.data.size(), 4) + Le(m.name.size(), 2) + Le(0, 2) +
           Le(0, 2) + Le(0, 2) + Le(0, 2) + Le(0, 4) + Le(offset, 4) + m.name;
  }
  // Zero stands for the true count, so a shape cannot make an archive with members claim to be
  // empty.
  const uint64_t count = shape.claimed ? shape.claimed : members.size();
  std::string end;
  if (shape.zip64) {
    // The ZIP64 end record follows the directory directly, and its locator has to give this
    // position. Like the other offsets it leaves the prefix out.
    const uint64_t at = body.size() + dir.size();
    // 44 is the size of the record after its signature and the size field itself: two versions of
    // 2 bytes, two disk numbers of 4, and four 8-byte values, 4 + 8 + 32.
    end += "PK\x06\x06" + Le(44, 8) + Le(45, 2) + Le(45, 2) + Le(0, 4) + Le(0, 4) + Le(count, 8) +
           Le(count, 8) + Le(dir.size(), 8) + Le(body.size(), 8);
    end += "PK\x06\x07" + Le(0, 4) + Le(at, 8) + Le(1, 4);
    // Fields of all ones in the classic record send the reader to the ZIP64 record for the real
    // values.
    end += "PK\x05\x06" + Le(0, 4) + Le(0xFFFF, 2) + Le(0xFFFF, 2) + Le(0xFFFFFFFF, 4) +
           Le(0xFFFFFFFF, 4);
  } else {
    end += "PK\x05\x06" + Le(0, 4) + Le(count, 2) + Le(count, 2) + Le(dir.size(), 4) +
           Le(body.size(), 4);
  }
  // Both forms close with the classic record's last field, the comment length, so the comment is
  // the final thing in the archive.
  end += Le(shape.comment.size(), 2) + shape.comment;
  return shape.prefix + body + dir + end;
}

// Passes the source together with its first kHeadBytes; substr shortens that head by itself when
// the input is smaller.
container::Evidence Examine(const std::string& bytes) {
  MemorySource source(bytes);
  return container::Examine(source, bytes.size(), std::string_view(bytes).substr(0, kHeadBytes));
}

std::vector<ZipMember> Names(std::initializer_list<const char*> names) {
  std::vector<ZipMember> m;
  for (const char* n : names) m.push_back({n, "x"});
  return m;
}

TEST(ZipEvidenceTest, MemberNamesDecideTheFormat) {
  const std::vector<ZipMember> docx =
      Names({"[Content_Types].xml", "_rels/.rels", "word/document.xml"});
  ZipShape behind;
  // 2 + 5000 bytes put the archive at 5002, the start its row expects, while the offsets inside
  // still count from 0.
  behind.prefix = "MZ" + std::string(5000, '\x90');
  ZipShape z64;
  z64.zip64 = true;
  ZipShape commented;
  // A search backwards from the end meets this signature before the real one, so a match on the
  // four bytes alone is not enough to accept an end record.
  commented.comment = std::string(1000, 'c') + "PK\x05\x06 a false end record in the comment";
  ZipShape claims_a_billion;
  claims_a_billion.zip64 = true;
  // Three entries stand behind the claim, so the walk has to end with the directory's contents and
  // not with the count.
  claims_a_billion.claimed = 1000000000;
  std::string cut = Zip(docx);
  // Without a comment the classic end record is 22 bytes long; dropping 10 leaves its signature
  // but not a whole record, and nothing may be found.
  cut.resize(cut.size() - 10);
  std::string overlapping = Zip(docx);  // every entry's local offset the same
  struct Row {
    const char* name;
    std::string bytes;
    const char* id;  // "" when no archive is found
    uint64_t start;
    bool generic;
  };
  const Row rows[] = {
      {"word processing", Zip(docx), "docx", 0, false},
      {"with macros",
       Zip(Names({"[Content_Types].xml", "word/document.xml", "word/vbaProject.bin"})), "docm", 0,
       false},
      {"names in another case", Zip(Names({"[content_types].XML", "XL/workbook.xml"})), "xlsx", 0,
       false},
      {"mimetype first",
       Zip({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "x"}}), "odt",
       0, false},
      {"epub", Zip({{"mimetype", "application/epub+zip"}, {"META-INF/container.xml", "x"}}), "epub",
       0, false},
      {"mimetype not first", Zip({{"content.xml", "x"}, {"mimetype", "application/epub+zip"}}),
       "zip", 0, true},
      {"java archive", Zip(Names({"META-INF/MANIFEST.MF", "a/B.class"})), "jar", 0, false},
      {"android package", Zip(Names({"AndroidManifest.xml", "classes.dex", "resources.arsc"})),
       "apk", 0, false},
      {"signed android package",
       Zip(Names({"AndroidManifest.xml", "classes.dex", "META-INF/MANIFEST.MF"})), "apk-jarsigned",
       0, false},
      {"plain archive", Zip(Names({"a.txt", "b/c.txt"})), "zip", 0, true},
      {"no members", Zip({}), "zip-empty", 0, true},
      {"behind a program", Zip(docx, behind), "docx", 5002, false},
      {"zip64 end records", Zip(docx, z64), "docx", 0, false},
      {"a comment holding a false end record", Zip(docx, commented), "docx", 0, false},
      {"claims a billion entries", Zip(docx, claims_a_billion), "docx", 0, false},
      {"hostile names", Zip(Names({"../../etc/passwd", std::string("a\0b", 3).c_str(), "/abs"})),
       "zip", 0, true},
      {"cut short: no end record", cut, "", 0, false},
      {"not an archive", std::string(70000, 'P'), "", 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const container::Evidence ev = Examine(row.bytes);
    if (*row.id == '\0') {
      EXPECT_EQ(ev.kind, container::Kind::kNone);
      continue;
    }
    EXPECT_EQ(ev.kind, container::Kind::kZip);
    EXPECT_EQ(ev.id, row.id);
    EXPECT_EQ(ev.start, row.start);
    EXPECT_EQ(ev.generic, row.generic);
    // This holds for the row claiming a billion entries too: an inflated count must not be
    // reported as a limit reached.
    EXPECT_FALSE(ev.capped);
  }
}

TEST(ZipEvidenceTest, TheVersionAPackageDeclaresNamesItsDefinition) {
  const std::string odt = "application/vnd.oasis.opendocument.text";
  // The declaration carries a version of its own, 1.0. A search for the first version in the text
  // would stop here and not at the root element, which the EPUB row without a package version
  // checks.
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The attributes are pasted directly after the namespace, so a caller has to begin them with a
  // space.
  const auto content = [&](const std::string& attributes) {
    return decl +
           "<office:document-content "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"" +
           attributes + "><office:body/></office:document-content>";
  };
  const auto odf = [&](const std::string& mime, const std::string& content_xml,
                       const std::string& manifest = "") {
    std::vector<ZipMember> m = {{"mimetype", mime}, {"content.xml", content_xml}};
    if (!manifest.empty()) m.push_back({"META-INF/manifest.xml", manifest});
    return Zip(m);
  };
  // The argument is the opening package tag alone; the closing tag is added here. The directory
  // name and the .opf member stand third, behind the mimetype that has to come first.
  const auto epub = [&](const std::string& package) {
    return Zip({{"mimetype", "application/epub+zip"},
                {"META-INF/container.xml", "x"},
                {"OEBPS/book.opf", decl + package + "<metadata/></package>"}});
  };
  const auto docx = [&](const std::string& main_part) {
    return Zip({{"[Content_Types].xml", "x"}, {"word/document.xml", decl + main_part}});
  };
  const std::string strict = "http://purl.oclc.org/ooxml/wordprocessingml/main";
  const std::string transitional = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  struct Row {
    const char* name;
    std::string bytes;
    const char* id;
  };
  // A root element read whole without a version counts as 1.1, but one cut off or lying past the
  // bytes read leaves the question open: then the manifest's version is taken, or the plain id if
  // there is no manifest. In the spreadsheet row, dropping the last 4 letters removes "text" from
  // the type before the new ending is added.
  const Row rows[] = {
      {"ODF 1.2", odf(odt, content(" office:version=\"1.2\"")), "odt-1-2"},
      {"single quotes, spaces around =", odf(odt, content(" office:version = '1.3'")), "odt-1-3"},
      {"no version: 1.1", odf(odt, content("")), "odt-1-1"},
      {"a spreadsheet 1.0",
       odf(odt.substr(0, odt.size() - 4) + "spreadsheet", content(" office:version=\"1.0\"")),
       "ods-1-0"},
      {"a version the pack does not tell", odf(odt, content(" office:version=\"1.4\"")), "odt"},
      {"another attribute ending in the name", odf(odt, content(" xoffice:version=\"1.2\"")),
       "odt-1-1"},
      {"root element cut: the manifest's version",
       odf(odt, decl + "<office:document-content office:version=\"1.2\"",
           "<manifest:manifest "
           "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
           "manifest:version=\"1.3\">"),
       "odt-1-3"},
      {"root element cut, no manifest", odf(odt, decl + "<office:document-content office:version"),
       "odt"},
      {"root element past the bytes read",
       odf(odt,
           decl + "<!--" + std::string(70000, ' ') + "-->" + content(" office:version=\"1.2\"")),
       "odt"},
      {"a template is not told by version",
       odf(odt + "-template", content(" office:version=\"1.2\"")), "ott"},
      {"EPUB 3", epub("<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\">"),
       "epub-3"},
      {"EPUB 3.3", epub("<package version=\"3.3\" xmlns=\"http://www.idpf.org/2007/opf\">"),
       "epub-3"},
      {"EPUB 2", epub("<package version=\"2.0\" xmlns=\"http://www.idpf.org/2007/opf\">"),
       "epub-2"},
      {"no package version (the declaration's is not it)",
       epub("<package xmlns=\"http://www.idpf.org/2007/opf\">"), "epub"},
      {"OOXML strict", docx("<w:document xmlns:w=\"" + strict + "\"><w:body/></w:document>"),
       "docx-strict"},
      {"OOXML transitional",
       docx("<w:document xmlns:w=\"" + transitional + "\"><w:body/></w:document>"), "docx"},
      {"strict namespace below the root only",
       docx("<w:document xmlns:w=\"" + transitional + "\"><x xmlns=\"" + strict +
            "\"/></w:document>"),
       "docx"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const container::Evidence ev = Examine(row.bytes);
    EXPECT_EQ(ev.kind, container::Kind::kZip);
    EXPECT_EQ(ev.id, row.id);
    // Ids with a version appended have to be known as members of the ZIP family too, as the plain
    // ones are.
    EXPECT_TRUE(container::InFamily(container::Kind::kZip, ev.id));
  }
}

TEST(ZipEvidenceTest, TheWalkStopsAtDamageAndReportsWhatItSaw) {
  std::string bytes = Zip(Names({"[Content_Types].xml", "word/document.xml", "c", "d"}));
  // The third entry's signature broken: the first two stand.
  const size_t dir = bytes.find("PK\x01\x02");
  // Each search resumes 4 bytes on, past the signature just found: the inner one yields the second
  // entry, the outer one the third. Local headers carry a different signature and cannot be hit.
  const size_t third = bytes.find("PK\x01\x02", bytes.find("PK\x01\x02", dir + 4) + 4);
  bytes[third] = 'X';
  MemorySource source(bytes);
  container::BlockReader in(source, bytes.size());
  uint64_t seen = 0;
  const container::ZipDirectory d =
      container::WalkZipDirectory(in, [&](const container::ZipEntry&) {
        // Counted here as well, to check that the callback ran for the same two entries that the
        // walk reports in d.seen.
        ++seen;
        return true;
      });
  EXPECT_TRUE(d.found);
  EXPECT_TRUE(d.damaged);
  EXPECT_EQ(d.seen, 2u);
  EXPECT_EQ(seen, 2u);
  // Both telling names stand before the damage, so the format is still recognised.
  EXPECT_EQ(Examine(bytes).id, "docx");
}

// A compound file of version 3 (512-byte sectors): the header, one
// allocation table sector, then the directory's sectors.
struct CfbEntry {
  std::string name;
  int type;  // 1 storage, 2 stream
};
// Sector 0 holds the allocation table and the directory starts at sector 1. The streams are names
// without contents. directory_loops makes the last directory sector lead back to the first;
// tree_loops does the same among the sibling entries.
std::string Cfb(const std::vector<CfbEntry>& top,
                const std::string& root_clsid = std::string(16, '\0'), bool directory_loops = false,
                bool tree_loops = false) {
  const size_t per_sector = 4;
  const size_t entries = top.size() + 1;
  // Rounded up to whole sectors of four 128-byte entries: eight streams and the root are 9
  // entries, and (9 + 3) / 4 gives 3 sectors.
  const uint32_t dir_sectors = static_cast<uint32_t>((entries + per_sector - 1) / per_sector);
  // The 9 and the 6 are powers of two, for sectors of 512 bytes and mini sectors of 64. The two 1s
  // after the zeroed fields say that there is one table sector and that the directory starts at
  // sector 1. 0xFFFFFFFE marks a chain that does not exist.
  std::string h = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(16, '\0') + Le(0x3E, 2) +
                  Le(3, 2) + Le(0xFFFE, 2) + Le(9, 2) + Le(6, 2) + std::string(6, '\0') + Le(0, 4) +
                  Le(1, 4) + Le(1, 4) + Le(0, 4) + Le(4096, 4) + Le(0xFFFFFFFE, 4) + Le(0, 4) +
                  Le(0xFFFFFFFE, 4) + Le(0, 4) + Le(0, 4);  // DIFAT[0]: sector 0 holds the table
  while (h.size() < 512) h += Le(0xFFFFFFFF, 4);
  std::string fat = Le(0xFFFFFFFD, 4);  // sector 0: the table itself
  for (uint32_t i = 0; i < dir_sectors; ++i) {
    const bool last = i + 1 == dir_sectors;
    // Directory sector i is file sector i + 1, so its successor is i + 2. For three sectors the
    // links are 2, 3 and the end mark, or 2, 3 and 1 when looping.
    fat += Le(last ? (directory_loops ? 1 : 0xFFFFFFFE) : i + 2, 4);
  }
  while (fat.size() < 512) fat += Le(0xFFFFFFFF, 4);
  auto entry = [](const std::string& name, int type, uint32_t left, uint32_t right, uint32_t child,
                  const std::string& clsid) {
    std::string e;
    // Widens ASCII to UTF-16 little-endian by a zero after each character; names outside ASCII
    // would come out wrong.
    for (char c : name) e += std::string{c, '\0'};
    e += std::string(2, '\0');
    // The stored length is in bytes and includes the two-byte terminator: "Workbook" gives 8 * 2 +
    // 2 = 18. The name field has 64 bytes, so 31 characters is the longest name that fits.
    const size_t len = e.size();
    e.resize(64, '\0');
    // Name, length, type, colour, three links and the class identifier come to 96 bytes; zeros
    // fill the entry to 128, which leaves start sector and size at zero.
    e += Le(len, 2) + static_cast<char>(type) + '\x01' + Le(left, 4) + Le(right, 4) + Le(child, 4) +
         clsid + std::string(128 - 96, '\0');
    return e;
  };
  // The children as a chain through the right links.
  std::string dir =
      entry("Root Entry", 5, 0xFFFFFFFF, 0xFFFFFFFF, top.empty() ? 0xFFFFFFFF : 1, root_clsid);
  for (size_t i = 0; i < top.size(); ++i) {
    // The root is entry 0 and top[i] is entry i + 1, so the next sibling is i + 2. The last one
    // has no sibling, or returns to entry 1 when the tree loops.
    const uint32_t right =
        i + 1 < top.size() ? static_cast<uint32_t>(i + 2) : (tree_loops ? 1 : 0xFFFFFFFF);
    dir += entry(top[i].name, top[i].type, 0xFFFFFFFF, right, 0xFFFFFFFF, std::string(16, '\0'));
  }
  dir.resize(size_t{dir_sectors} * 512, '\0');
  return h + fat + dir;
}

TEST(CfbEvidenceTest, StreamNamesAndClassDecideTheFormat) {
  // The length is given because the identifier contains zero bytes. Its row uses a stream name
  // that tells nothing, so the class alone has to decide.
  const std::string msi_clsid("\x84\x10\x0C\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46",
                              16);
  struct Row {
    const char* name;
    std::string bytes;
    const char* id;
  };
  // The literal before "CompObj" is split because C is a hexadecimal digit and would be drawn into
  // the \x01 escape. With eight streams, "Workbook" is entry 8 and lies in the third directory
  // sector, reached by following the allocation table.
  const Row rows[] = {
      {"word",
       Cfb({{"\x01"
             "CompObj",
             2},
            {"WordDocument", 2},
            {"1Table", 2}}),
       "doc"},
      {"excel", Cfb({{"Workbook", 2}, {"\x05SummaryInformation", 2}}), "xls"},
      {"powerpoint", Cfb({{"PowerPoint Document", 2}, {"Current User", 2}}), "ppt"},
      {"outlook message", Cfb({{"__properties_version1.0", 2}, {"__substg1.0_0037001F", 2}}),
       "msg"},
      {"encrypted package", Cfb({{"EncryptionInfo", 2}, {"EncryptedPackage", 2}}),
       "ooxml-encrypted"},
      {"installer by its class", Cfb({{"anything", 2}}, msi_clsid), "msi"},
      {"nothing telling", Cfb({{"Contents", 2}}), "cfb"},
      {"many entries over several sectors",
       Cfb({{"a", 2}, {"b", 2}, {"c", 2}, {"d", 2}, {"e", 2}, {"f", 2}, {"g", 2}, {"Workbook", 2}}),
       "xls"},
      {"a directory chain that loops", Cfb({{"WordDocument", 2}}, std::string(16, '\0'), true),
       "doc"},
      {"a tree that loops",
       Cfb({{"x", 2}, {"WordDocument", 2}}, std::string(16, '\0'), false, true), "doc"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const container::Evidence ev = Examine(row.bytes);
    EXPECT_EQ(ev.kind, container::Kind::kCfb);
    EXPECT_EQ(ev.id, row.id);
  }
  // Cut short before its directory: no compound file to read.
  const std::string cut = Cfb({{"WordDocument", 2}}).substr(0, 600);
  MemorySource truncated(cut);
  container::BlockReader in(truncated, cut.size());
  EXPECT_FALSE(container::ReadCfbDirectory(in).found);
}

// ADD_FAILURE is used because the fatal assertions cannot stand in a function that returns a
// value. Callers have to test for null and return.
std::shared_ptr<const Pack> Default() {
  std::shared_ptr<const Pack> pack = Pack::BuiltIn();
  if (!pack) ADD_FAILURE() << "no built-in pack";
  return pack;
}

// Copies ids and basis names into strings of its own, since the callers pass a Result that ends
// with the statement.
std::vector<std::pair<std::string, std::string>> Ranked(const Result& r) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const Candidate& c : r.candidates) {
    out.emplace_back(std::string(c.format.id), std::string(BasisName(c.basis)));
  }
  return out;
}

TEST(ContainerLayerTest, LeadsOverTheGenericContainerAndFollowsOtherFormats) {
  auto pack = Default();
  if (!pack) return;
  Identifier id(pack);
  // An archive larger than the ScanText whose telling names stand neither in
  // its first nor its last 5 MiB: a big first member, then the telling
  // members, then so many small ones that the directory's tail holds only
  // their names.
  std::vector<ZipMember> big = {{"media/big.bin", std::string(6u << 20, 'm')},
                                {"[Content_Types].xml", "x"},
                                {"word/document.xml", "x"}};
  // A directory entry takes 46 bytes and its name, here 3 to 8, so these come to about 6.9 million
  // bytes, more than the 5 MiB slice at the end.
  for (int i = 0; i < 130000; ++i) big.push_back({"p/" + std::to_string(i), ""});
  const std::string far = Zip(big);
  ASSERT_GT(far.size(), kWholeFileLimit);
  // Searching from 7 MiB passes over the name in the local header, just behind the 6 MiB member,
  // and finds the directory's copy. Both assertions guard the premise: if the limits grew, the
  // pack might see the names by itself.
  ASSERT_GT(far.size() - far.find("word/document.xml", 7u << 20), kSliceBytes);

  // The baseline without the container layer: the pack alone gets no further than "zip" on this
  // archive.
  Request pack_only;
  pack_only.container = false;
  EXPECT_EQ(Ranked(id.IdentifyBytes(far, pack_only))[0].first, "zip");
  const auto ranked = Ranked(id.IdentifyBytes(far));
  ASSERT_GE(ranked.size(), 2u);
  EXPECT_EQ(ranked[0], std::make_pair(std::string("docx"), std::string("container")));
  EXPECT_EQ(ranked[1], std::make_pair(std::string("zip"), std::string("pack")));

  // Agreement adds nothing: the pack's first candidate is already the format.
  const std::string docx = Zip(Names({"[Content_Types].xml", "word/document.xml"}));
  for (const auto& [ident, basis] : Ranked(id.IdentifyBytes(docx))) EXPECT_EQ(basis, "pack");

  // Behind a program, the program leads and the archive follows.
  ZipShape behind;
  behind.prefix = std::string("MZ\x90\0\x03\0\0\0\x04\0\0\0\xFF\xFF", 14) + std::string(3000, '\0');
  const auto sfx = Ranked(id.IdentifyBytes(Zip(Names({"a.txt"}), behind)));
  ASSERT_GE(sfx.size(), 2u);
  EXPECT_EQ(sfx[0].second, "pack");
  // Looks at the last candidate and not the second, as the pack may rank more than one format for
  // the program in front.
  EXPECT_EQ(sfx.back(), std::make_pair(std::string("zip"), std::string("container")));
}

// Every committed sample that is a ZIP archive or a compound file: what its
// directory names is what the pack ranks first (or the generic container,
// when the members name nothing the layer knows), the version a package
// declares aside (its member deflated, the pack's patterns cannot see it).
TEST(ContainerLayerTest, AgreesWithThePackOnEverySample) {
  auto pack = Default();
  if (!pack) return;
  Identifier id(pack);
  Request pack_only;
  pack_only.container = false;
  pack_only.text = false;
  int checked = 0;
  for (const auto& family : std::filesystem::directory_iterator(SORN_SAMPLES_DIR)) {
    if (!family.is_directory()) continue;
    for (const auto& file : std::filesystem::directory_iterator(family.path())) {
      std::ifstream in(file.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      const std::string bytes = ss.str();
      const container::Evidence ev = Examine(bytes);
      // A file whose archive starts behind other bytes is left out, since the pack may rightly
      // rank the format in front of it first.
      if (ev.kind == container::Kind::kNone || ev.start != 0) continue;
      const Result r = id.IdentifyBytes(bytes, pack_only);
      if (r.candidates.empty()) continue;
      SCOPED_TRACE(file.path().string());
      const std::string first(r.candidates[0].format.id);
      if (ev.generic) {
        // With evidence "zip", a first candidate "zip" passes, and so does a format outside the
        // ZIP family, but "docx" fails: the pack would then name a member format that the
        // directory does not show.
        EXPECT_FALSE(container::InFamily(ev.kind, first) && first != ev.id) << first;
      } else {
        EXPECT_EQ(container::Unversioned(ev.id), container::Unversioned(first));
      }
      ++checked;
    }
  }
  // The loops skip freely, so without this floor an empty samples folder would pass with nothing
  // compared.
  EXPECT_GT(checked, 80);
}

}  // namespace
}  // namespace sorn
