#include "text/text_layer.h"

#include <string>
#include <vector>

#include "text/json.h"
#include "text/marks.h"
#include "text/structure.h"

namespace sorn {
namespace {

// The model's probability at which a test that counts marks may name a
// format whatever the model ranks first; and at which it may when the model
// ranks the format second.
constexpr float kStructureSupport = 0.2f;
constexpr float kRankedSupport = 0.05f;

}  // namespace

TextVerdict ClassifyText(std::string_view sample, uint64_t size, bool explain) {
  TextVerdict v;
  text::DecodedSample decoded;
  text::DecodeSample(sample, &decoded);
  v.bom = decoded.bom;
  if (!decoded.text) return v;
  v.text = true;
  v.encoding = decoded.encoding;
  v.format = text::PlainText(v.encoding);
  // EBCDIC text is told by its code points alone: its lines and structure
  // are not looked at.
  if (v.encoding == text::Encoding::kEbcdic) return v;
  const std::string_view t = decoded.text_view;
  const bool cut = sample.size() < size;
  v.line_endings = text::LineEndings(t);

  // The format, by structure, in the first kStructureBytes: the strictest
  // tests first. JSON is validated as far as the sample goes.
  const std::string_view head = t.substr(0, kStructureBytes);
  const bool head_cut = cut || head.size() < t.size();
  text::Scan scan;
  scan.lines = text::Lines(head, 1000);
  scan.marks = text::MarkFinder::Get().Find(head);
  const std::vector<std::string_view>& lines = scan.lines;
  const std::string_view first = lines.empty() ? std::string_view() : lines[0];
  // Each test that names a format says by what (TextVerdict::rule).
  const auto by = [&v](std::string_view rule, const TextFormat* found) {
    if (found) v.rule = rule;
    return found;
  };
  // Exact checks first: what they find is the format. JSON before PEM, so
  // that JSON whose strings hold a key stays JSON.
  const TextFormat* f = by("a JSON validation of the sample", text::Json(t, cut));
  if (!f && scan.Has(text::MarkFinder::Get().known().pem)) f = by("its PEM armour", &text::kPem);
  if (!f) f = by("its #! line", text::Shebang(first));
  if (!f) f = by("its %! line", text::PostScript(first));
  if (!f) f = by("its markup's root element", text::Markup(head));
  if (!f) f = by("the marks of its document format", text::MarkedDocuments(lines));
  if (!f) f = by("the shape of its encoded-data lines", text::DataEncoding(lines, head_cut));
  if (!f) f = by("its Debian control fields", text::Deb822(lines, head_cut));
  if (!f) f = by("its front matter", text::FrontMatter(lines, head_cut));
  // Otherwise "---" on the first line is YAML's start of a document.
  if (!f && !lines.empty() && lines[0] == "---") f = by("its YAML document start", &text::kYaml);
  if (f) {
    v.format = *f;
    return v;
  }
  // Then the model, among the formats that the exact checks would have
  // named had the text been one: JSON and markup are valid or not at all.
  static const text::ModelFormats kOpen = [] {
    text::ModelFormats open = text::AllModelFormats();
    for (const std::string_view id : {"text-json", "text-xml", "text-svg", "text-xsl"}) {
      const int k = text::ModelFormatIndex(id);
      if (k >= 0) open.reset(static_cast<size_t>(k));
    }
    return open;
  }();
  // Make against shell: the lines that only one of them can hold rule the
  // other out (a fragment of variables and "$(call ...)" is no script).
  static const int kShellFormat = text::ModelFormatIndex("text-shell");
  static const int kMakeFormat = text::ModelFormatIndex("text-makefile");
  const text::MakeShell make_shell = text::MakeAgainstShell(lines);
  text::ModelFormats open = kOpen;
  const int ruled_out = make_shell.Make() ? kShellFormat : make_shell.Shell() ? kMakeFormat : -1;
  if (ruled_out >= 0) open.reset(static_cast<size_t>(ruled_out));
  v.model_ran = true;
  v.model = text::GuessTextFormat(t, open, explain);
  if (v.model.sure) {
    v.rule = "the learned model";
    const auto& n = text::kModelTable.names[v.model.format];
    v.format = {n.id, n.type, n.ext, n.mime};
    v.confidence = v.model.confidence;
    return v;
  }
  // Unsure: a test of structure may still name a format. The tests that
  // count marks of a language (source code, Markdown) are guesses of their
  // own: they stand only when the model gives their format some weight
  // (kStructureSupport), or ranks it second to a format rather than to
  // plain text with a little weight (kRankedSupport). Prose that quotes
  // code, or Polish that underlines its titles, is text.
  if (!f) f = by("its mail header lines", text::Mail(lines));
  if (!f) f = by("the marks of its document format", text::Documents(scan));
  if (!f) f = by("the commands of its build tool", text::BuildFiles(scan, make_shell));
  bool counted = false;
  if (!f) {
    f = text::SourceCode(scan);
    if (f && ruled_out >= 0 && f->id == text::kModelTable.names[static_cast<size_t>(ruled_out)].id)
      f = nullptr;
    counted = by("the words and marks of its language", f) != nullptr;
  }
  if (!f) f = by("its keys and sections", text::Config(lines, head_cut));
  if (!f) f = by("its reStructuredText markup", text::RstText(lines));
  if (!f) counted = (f = by("its Markdown markup", text::MarkdownText(lines))) != nullptr;
  if (!f) f = by("consistent field counts", text::Delimited(lines, head_cut));
  if (f) {
    const int k = text::ModelFormatIndex(f->id);
    const bool plain = v.model.format == 0 && v.model.confidence >= text::kModelTable.threshold;
    const float p = k < 0 ? 0.0f : v.model.probability[static_cast<size_t>(k)];
    const bool ranked = k == v.model.format || k == v.model.runner_up;
    if (k < 0) {
      v.confidence = -1.0f;
    } else if (!counted || p >= kStructureSupport || (ranked && !plain && p >= kRankedSupport)) {
      v.confidence = p;
    } else {
      f = nullptr;
      v.rule = {};
    }
  }
  // The generic answer: how likely the text is no format the model knows.
  if (!f) v.confidence = v.model.probability[0];
  if (f) v.format = *f;
  return v;
}

}  // namespace sorn
