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

Evidence FromZip(BlockReader& in) {
  Evidence ev;
  uint64_t present = 0;
  ZipEntry first;  // the member whose local header comes first
  bool have_first = false;
  std::string first_name;
  const ZipDirectory d = WalkZipDirectory(in, [&](const ZipEntry& e) {
    for (int i = 0; i < kNameCount; ++i) {
      if (Passes(kNames[static_cast<size_t>(i)], e.name)) present |= uint64_t{1} << i;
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
        ev.id = m.id;
        return ev;
      }
    }
  }
  for (const Rule& r : kZipRules) {
    if ((present & r.needs) == r.needs) {
      ev.id = r.id;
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

}  // namespace sorn::container
