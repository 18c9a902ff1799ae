#include "container/evidence.h"

#include <array>
#include <cstring>
#include <string>

#include "container/cfb_directory.h"
#include "container/zip_directory.h"

namespace sorn::container {
namespace {

bool EqualFold(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// --- ZIP ---------------------------------------------------------------------

// What a member's name is tested for (ASCII case folded).
enum class Test { kExact, kPrefix, kSuffix };
struct NameTest {
  Test test;
  std::string_view text;
};

// The member names that tell ZIP-based formats apart. A rule below names
// the tests it needs by their index here.
enum Name : int {
  kContentTypes,
  kWordDocument,
  kWordMacros,
  kXlWorkbook,
  kXlWorkbookBin,
  kXlMacros,
  kPptPresentation,
  kPptMacros,
  kVisioDocument,
  kFixedDocSeq,
  k3dModel,
  kVsixManifest,
  kNuspec,
  kAppxManifest,
  kAppxBundleManifest,
  kManifestMf,
  kAndroidManifest,
  kClassesJar,
  kBundleConfig,
  kApexManifest,
  kApplicationXml,
  kWebInf,
  kMozillaRsa,
  kManifestJson,
  kInstallRdf,
  kDistInfoWheel,
  kEggInfo,
  kPayload,
  kOtaBinary,
  kClass,
  kKml,
  kXapManifest,
  kRockManifest,
  kCondaMetadata,
  kCondaInfo,
  kFreecadDocument,
  kAff4Turtle,
  kPytorchData,
  kNpy,
  kOdfContent,
  kOdfManifest,
  kOpf,
  kNameCount
};
constexpr std::array<NameTest, kNameCount> kNames = {{
    {Test::kExact, "[Content_Types].xml"},
    {Test::kExact, "word/document.xml"},
    {Test::kExact, "word/vbaProject.bin"},
    {Test::kExact, "xl/workbook.xml"},
    {Test::kExact, "xl/workbook.bin"},
    {Test::kExact, "xl/vbaProject.bin"},
    {Test::kExact, "ppt/presentation.xml"},
    {Test::kExact, "ppt/vbaProject.bin"},
    {Test::kExact, "visio/document.xml"},
    {Test::kSuffix, ".fdseq"},
    {Test::kExact, "3D/3dmodel.model"},
    {Test::kExact, "extension.vsixmanifest"},
    {Test::kSuffix, ".nuspec"},
    {Test::kExact, "AppxManifest.xml"},
    {Test::kExact, "AppxMetadata/AppxBundleManifest.xml"},
    {Test::kExact, "META-INF/MANIFEST.MF"},
    {Test::kExact, "AndroidManifest.xml"},
    {Test::kExact, "classes.jar"},
    {Test::kExact, "BundleConfig.pb"},
    {Test::kExact, "apex_manifest.pb"},
    {Test::kExact, "META-INF/application.xml"},
    {Test::kPrefix, "WEB-INF/"},
    {Test::kExact, "META-INF/mozilla.rsa"},
    {Test::kExact, "manifest.json"},
    {Test::kExact, "install.rdf"},
    {Test::kSuffix, ".dist-info/WHEEL"},
    {Test::kExact, "EGG-INFO/PKG-INFO"},
    {Test::kPrefix, "Payload/"},
    {Test::kExact, "META-INF/com/google/android/update-binary"},
    {Test::kSuffix, ".class"},
    {Test::kSuffix, ".kml"},
    {Test::kExact, "AppManifest.xaml"},
    {Test::kExact, "rock_manifest"},
    {Test::kExact, "metadata.json"},
    {Test::kPrefix, "info-"},
    {Test::kExact, "Document.xml"},
    {Test::kExact, "information.turtle"},
    {Test::kSuffix, "/data.pkl"},
    {Test::kSuffix, ".npy"},
    {Test::kExact, "content.xml"},
    {Test::kExact, "META-INF/manifest.xml"},
    {Test::kSuffix, ".opf"},
}};

constexpr uint64_t Bits(std::initializer_list<int> names) noexcept {
  uint64_t m = 0;
  for (int n : names) m |= uint64_t{1} << n;
  return m;
}

// The first rule whose member names are all present names the format: the
// more specific of two formats that share members comes first (a
// macro-enabled document before the plain one, a signed package before the
// archive it extends).
struct Rule {
  std::string_view id;
  uint64_t needs;
};
constexpr std::array<Rule, 35> kZipRules = {{
    {"docm", Bits({kContentTypes, kWordDocument, kWordMacros})},
    {"xlsm", Bits({kContentTypes, kXlWorkbook, kXlMacros})},
    {"pptm", Bits({kContentTypes, kPptPresentation, kPptMacros})},
    {"docx", Bits({kContentTypes, kWordDocument})},
    {"xlsb", Bits({kContentTypes, kXlWorkbookBin})},
    {"xlsx", Bits({kContentTypes, kXlWorkbook})},
    {"pptx", Bits({kContentTypes, kPptPresentation})},
    {"vsdx", Bits({kContentTypes, kVisioDocument})},
    {"xps", Bits({kContentTypes, kFixedDocSeq})},
    {"3mf", Bits({kContentTypes, k3dModel})},
    {"vsix", Bits({kContentTypes, kVsixManifest})},
    {"appxbundle", Bits({kAppxBundleManifest})},
    {"appx", Bits({kAppxManifest})},
    {"nupkg", Bits({kContentTypes, kNuspec})},
    {"android-apex", Bits({kApexManifest, kAndroidManifest})},
    {"android-aab", Bits({kBundleConfig})},
    {"aar", Bits({kAndroidManifest, kClassesJar})},
    {"apk-jarsigned", Bits({kAndroidManifest, kManifestMf})},
    {"apk", Bits({kAndroidManifest})},
    {"ear", Bits({kApplicationXml})},
    {"war", Bits({kWebInf, kManifestMf})},
    {"war-nomanifest", Bits({kWebInf})},
    {"xpi-signed", Bits({kMozillaRsa})},
    {"xpi-installrdf", Bits({kInstallRdf})},
    {"whl", Bits({kDistInfoWheel})},
    {"python-egg", Bits({kEggInfo})},
    {"ipa", Bits({kPayload})},
    {"android-ota-zip", Bits({kOtaBinary})},
    {"xap", Bits({kXapManifest})},
    {"luarocks", Bits({kRockManifest})},
    {"conda", Bits({kCondaMetadata, kCondaInfo})},
    {"jar", Bits({kManifestMf})},
    {"xpi-webext", Bits({kManifestJson})},
    {"jar-nomanifest", Bits({kClass})},
    {"kmz", Bits({kKml})},
}};

// The media type a stored "mimetype" member holds, when it is the first
// member (OpenDocument, EPUB and the packages that follow their rule).
struct Mimetype {
  std::string_view value;
  std::string_view id;
};
constexpr std::array<Mimetype, 35> kMimetypes = {{
    {"application/vnd.oasis.opendocument.text", "odt"},
    {"application/vnd.oasis.opendocument.text-template", "ott"},
    {"application/vnd.oasis.opendocument.text-master", "odm"},
    {"application/vnd.oasis.opendocument.text-master-template", "otm"},
    {"application/vnd.oasis.opendocument.text-web", "oth"},
    {"application/vnd.oasis.opendocument.spreadsheet", "ods"},
    {"application/vnd.oasis.opendocument.spreadsheet-template", "ots"},
    {"application/vnd.oasis.opendocument.presentation", "odp"},
    {"application/vnd.oasis.opendocument.presentation-template", "otp"},
    {"application/vnd.oasis.opendocument.graphics", "odg"},
    {"application/vnd.oasis.opendocument.graphics-template", "otg"},
    {"application/vnd.oasis.opendocument.formula", "odf"},
    {"application/vnd.oasis.opendocument.formula-template", "otf-formula"},
    {"application/vnd.oasis.opendocument.chart", "odc"},
    {"application/vnd.oasis.opendocument.chart-template", "otc"},
    {"application/vnd.oasis.opendocument.image", "odi"},
    {"application/vnd.oasis.opendocument.image-template", "oti"},
    {"application/vnd.oasis.opendocument.base", "odb"},
    {"application/vnd.sun.xml.writer", "sxw"},
    {"application/vnd.sun.xml.writer.template", "stw"},
    {"application/vnd.sun.xml.writer.global", "sxg"},
    {"application/vnd.sun.xml.calc", "sxc"},
    {"application/vnd.sun.xml.calc.template", "stc"},
    {"application/vnd.sun.xml.impress", "sxi"},
    {"application/vnd.sun.xml.impress.template", "sti"},
    {"application/vnd.sun.xml.draw", "sxd"},
    {"application/vnd.sun.xml.draw.template", "std"},
    {"application/vnd.sun.xml.math", "sxm"},
    {"application/epub+zip", "epub"},
    {"image/openraster", "ora"},
    {"application/x-krita", "kra"},
    {"application/x-kword", "kword"},
    {"application/x-kspread", "kspread"},
    {"application/x-kpresenter", "kpresenter"},
    {"application/vnd.adobe.indesign-idml-package", "idml"},
}};

// --- Versions, from a member's first bytes ------------------------------------------

// How much of a member is read for its version: the attributes looked for
// stand on its root element, at its start.
constexpr size_t kVersionBytes = size_t{64} << 10;

// A format's versions by the value its package writes. OpenDocument: the
// office:version attribute of content.xml's root element (1.1 when it has
// none, as the standard has it), else the manifest's manifest:version.
// EPUB: the package document's version attribute. Office Open XML: strict
// when the main part's root element is in the strict namespace.
struct Version {
  std::string_view format;  // the definition the members named
  std::string_view value;
  std::string_view id;  // the version's definition
};
constexpr std::array<Version, 21> kVersions = {{
    {"odt", "1.0", "odt-1-0"},         {"odt", "1.1", "odt-1-1"},
    {"odt", "1.2", "odt-1-2"},         {"odt", "1.3", "odt-1-3"},
    {"ods", "1.0", "ods-1-0"},         {"ods", "1.1", "ods-1-1"},
    {"ods", "1.2", "ods-1-2"},         {"ods", "1.3", "ods-1-3"},
    {"odp", "1.0", "odp-1-0"},         {"odp", "1.1", "odp-1-1"},
    {"odp", "1.2", "odp-1-2"},         {"odp", "1.3", "odp-1-3"},
    {"odg", "1.0", "odg-1-0"},         {"odg", "1.1", "odg-1-1"},
    {"odg", "1.2", "odg-1-2"},         {"odg", "1.3", "odg-1-3"},
    {"epub", "2.0", "epub-2"},         {"epub", "3", "epub-3"},
    {"docx", "strict", "docx-strict"}, {"xlsx", "strict", "xlsx-strict"},
    {"pptx", "strict", "pptx-strict"},
}};

// The definition of `format`'s version `value`; empty when the pack tells
// no such version apart.
std::string_view VersionId(std::string_view format, std::string_view value) {
  for (const Version& t : kVersions) {
    if (t.format == format && t.value == value) return t.id;
  }
  return {};
}

// The strict namespaces of the Office Open XML main parts.
constexpr std::string_view kStrictWord = "http://purl.oclc.org/ooxml/wordprocessingml/main";
constexpr std::string_view kStrictSheet = "http://purl.oclc.org/ooxml/spreadsheetml/main";
constexpr std::string_view kStrictSlides = "http://purl.oclc.org/ooxml/presentationml/main";

// The start tag of the first `element` in `xml`, "<element" to its ">";
// `whole` false when it is cut by the end of `xml`, empty when it is not
// there.
std::string_view StartTag(std::string_view xml, std::string_view element, bool* whole) {
  *whole = false;
  size_t at = 0;
  for (;;) {
    at = xml.find(element, at);
    if (at == std::string_view::npos) return {};
    const size_t after = at + element.size();
    if (at > 0 && xml[at - 1] == '<' &&
        (after >= xml.size() || xml[after] == ' ' || xml[after] == '\t' || xml[after] == '\n' ||
         xml[after] == '\r' || xml[after] == '>' || xml[after] == '/')) {
      const size_t end = xml.find('>', after);
      *whole = end != std::string_view::npos;
      return xml.substr(at - 1, *whole ? end - at + 2 : std::string_view::npos);
    }
    at = after;
  }
}

// The value of the attribute `name` in the start tag `tag`, quoted either
// way; `found` false when the tag has none.
std::string_view Attribute(std::string_view tag, std::string_view name, bool* found) {
  *found = false;
  size_t at = 0;
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    const size_t before = at;
    at += name.size();
    if (before == 0 || (tag[before - 1] != ' ' && tag[before - 1] != '\t' &&
                        tag[before - 1] != '\n' && tag[before - 1] != '\r')) {
      continue;
    }
    size_t i = at;
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\n' || tag[i] == '\r'))
      ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\n' || tag[i] == '\r'))
      ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const size_t end = tag.find(tag[i], i + 1);
    if (end == std::string_view::npos) return {};
    *found = true;
    return tag.substr(i + 1, end - i - 1);
  }
  return {};
}

// The definition of the version `format`'s package declares, by the
// members it holds (the first of each name the directory lists); empty
// when it declares none the pack tells apart.
std::string_view VersionOf(BlockReader& in, std::string_view format, const ZipEntry* members,
                           uint64_t present) {
  const auto read = [&](int name) {
    return (present >> name & 1) != 0 ? ReadMemberPrefix(in, members[name], kVersionBytes)
                                      : std::string();
  };
  bool whole = false, found = false;
  if (format == "odt" || format == "ods" || format == "odp" || format == "odg") {
    const std::string content = read(kOdfContent);
    const std::string_view tag = StartTag(content, "office:document-content", &whole);
    if (whole) {
      const std::string_view v = Attribute(tag, "office:version", &found);
      return VersionId(format, found ? v : std::string_view("1.1"));
    }
    const std::string manifest = read(kOdfManifest);
    const std::string_view v =
        Attribute(StartTag(manifest, "manifest:manifest", &whole), "manifest:version", &found);
    return found ? VersionId(format, v) : std::string_view();
  }
  if (format == "epub") {
    const std::string opf = read(kOpf);
    const std::string_view v = Attribute(StartTag(opf, "package", &whole), "version", &found);
    if (!found) return {};
    return VersionId(format, v.substr(0, 2) == "3." ? std::string_view("3") : v);
  }
  const int part = format == "docx"   ? kWordDocument
                   : format == "xlsx" ? kXlWorkbook
                   : format == "pptx" ? kPptPresentation
                                      : -1;
  if (part < 0) return {};
  const std::string_view ns = part == kWordDocument ? kStrictWord
                              : part == kXlWorkbook ? kStrictSheet
                                                    : kStrictSlides;
  const std::string main = read(part);
  // The root element: the first start tag that is not a declaration.
  size_t at = 0;
  while ((at = main.find('<', at)) != std::string::npos && at + 1 < main.size() &&
         (main[at + 1] == '?' || main[at + 1] == '!')) {
    ++at;
  }
  if (at == std::string::npos) return {};
  const size_t end = main.find('>', at);
  if (end == std::string::npos) return {};
  return std::string_view(main).substr(at, end - at).find(ns) != std::string_view::npos
             ? VersionId(format, "strict")
             : std::string_view();
}

bool Passes(const NameTest& t, std::string_view name) {
  if (name.size() < t.text.size()) return false;
  switch (t.test) {
    case Test::kExact:
      return EqualFold(name, t.text);
    case Test::kPrefix:
      return EqualFold(name.substr(0, t.text.size()), t.text);
    case Test::kSuffix:
      return EqualFold(name.substr(name.size() - t.text.size()), t.text);
  }
  return false;
}

// The definition of `format`'s version where the package declares one the
// pack tells apart, else `format`'s own.
std::string_view Versioned(BlockReader& in, std::string_view format, const ZipEntry* members,
                           uint64_t present) {
  const std::string_view id = VersionOf(in, format, members, present);
  return id.empty() ? format : id;
}

Evidence FromZip(BlockReader& in) {
  Evidence ev;
  uint64_t present = 0;
  ZipEntry first;  // the member whose local header comes first
  bool have_first = false;
  std::string first_name;
  std::array<ZipEntry, kNameCount> members{};  // the first of each name (names not kept)
  const ZipDirectory d = WalkZipDirectory(in, [&](const ZipEntry& e) {
    for (int i = 0; i < kNameCount; ++i) {
      const uint64_t bit = uint64_t{1} << i;
      if ((present & bit) == 0 && Passes(kNames[static_cast<size_t>(i)], e.name)) {
        present |= bit;
        members[static_cast<size_t>(i)] = e;
        members[static_cast<size_t>(i)].name = {};
      }
    }
    if (!have_first || e.local_offset < first.local_offset) {
      first = e;
      first_name.assign(e.name);
      have_first = true;
    }
    return true;
  });
  if (!d.found) return ev;
  ev.kind = Kind::kZip;
  ev.start = d.start;
  ev.members = d.seen;
  ev.capped = d.capped;
  if (have_first && first_name == "mimetype") {
    std::string value = ReadStoredPrefix(in, first, 128);
    while (!value.empty() &&
           (value.back() == '\n' || value.back() == '\r' || value.back() == ' ')) {
      value.pop_back();
    }
    for (const Mimetype& m : kMimetypes) {
      if (value == m.value) {
        ev.id = Versioned(in, m.id, members.data(), present);
        return ev;
      }
    }
  }
  for (const Rule& r : kZipRules) {
    if ((present & r.needs) == r.needs) {
      ev.id = Versioned(in, r.id, members.data(), present);
      return ev;
    }
  }
  ev.generic = true;
  ev.id = d.seen == 0 && d.declared == 0 ? "zip-empty" : "zip";
  return ev;
}

// --- Compound files ------------------------------------------------------------

// Class identifiers of the root storage, as stored (file format).
struct Clsid {
  const char* bytes;
  std::string_view id;
};
constexpr std::array<Clsid, 3> kClsids = {{
    {"\x84\x10\x0C\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", "msi"},
    {"\x86\x10\x0C\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", "msp"},
    {"\x82\x10\x0C\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", "mst"},
}};

// Top-level streams or storages that name a format; the first rule whose
// names are all present wins. Two names: both are needed.
struct StreamRule {
  std::string_view id;
  std::string_view name;
  std::string_view also;
};
constexpr std::array<StreamRule, 13> kStreamRules = {{
    {"ooxml-encrypted", "EncryptionInfo", "EncryptedPackage"},
    {"doc", "WordDocument", ""},
    {"xls", "Workbook", ""},
    {"xls-biff5", "Book", ""},
    {"ppt", "PowerPoint Document", ""},
    {"msg", "__properties_version1.0", ""},
    {"vsd", "VisioDocument", ""},
    {"pub", "Quill", ""},
    {"hwp5", "FileHeader", "DocInfo"},
    {"starwriter", "StarWriterDocument", ""},
    {"starcalc", "StarCalcDocument", ""},
    {"revit", "BasicFileInfo", ""},
    {"3dsmax", "DllDirectory", "VideoPostQueue"},
}};

Evidence FromCfb(BlockReader& in) {
  Evidence ev;
  const CfbDirectory d = ReadCfbDirectory(in);
  if (!d.found) return ev;
  ev.kind = Kind::kCfb;
  ev.members = d.entries;
  ev.capped = d.capped;
  for (const Clsid& c : kClsids) {
    if (d.root_clsid.size() == 16 && std::memcmp(d.root_clsid.data(), c.bytes, 16) == 0) {
      ev.id = c.id;
      return ev;
    }
  }
  auto has = [&](std::string_view name) {
    for (const std::string& t : d.top) {
      if (EqualFold(t, name)) return true;
    }
    return false;
  };
  for (const StreamRule& r : kStreamRules) {
    if (has(r.name) && (r.also.empty() || has(r.also))) {
      ev.id = r.id;
      return ev;
    }
  }
  ev.generic = true;
  ev.id = "cfb";
  return ev;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool WorthExamining(std::string_view head) {
  return StartsWith(head, "PK") || StartsWith(head, std::string_view(kCfbSignature, 8)) ||
         StartsWith(head, "MZ") ||
         StartsWith(head,
                    "\x7F"
                    "ELF");
}

Evidence Examine(Source& source, uint64_t size, std::string_view head) {
  BlockReader in(source, size);
  if (StartsWith(head, std::string_view(kCfbSignature, 8))) {
    Evidence ev = FromCfb(in);
    if (ev.kind != Kind::kNone) return ev;
  }
  return FromZip(in);
}

bool InFamily(Kind kind, std::string_view id) {
  if (kind == Kind::kZip) {
    if (id == "zip" || id == "zip-empty") return true;
    for (const Rule& r : kZipRules) {
      if (r.id == id) return true;
    }
    for (const Mimetype& m : kMimetypes) {
      if (m.id == id) return true;
    }
    for (const Version& v : kVersions) {
      if (v.id == id) return true;
    }
  } else if (kind == Kind::kCfb) {
    if (id == "cfb") return true;
    for (const Clsid& c : kClsids) {
      if (c.id == id) return true;
    }
    for (const StreamRule& r : kStreamRules) {
      if (r.id == id) return true;
    }
  }
  return false;
}

std::string_view Unversioned(std::string_view id) {
  for (const Version& v : kVersions) {
    if (v.id == id) return v.format;
  }
  return id;
}

}  // namespace sorn::container
