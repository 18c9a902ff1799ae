#include "text/text_layer.h"

#include <string>
#include <vector>

#include "text/json.h"
#include "text/marks.h"
#include "text/structure.h"

namespace sorn {

TextVerdict ClassifyText(std::string_view sample, uint64_t size) {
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
  const TextFormat* f = nullptr;
  if (scan.Has(text::MarkFinder::Get().known().pem)) f = by("its PEM armour", &text::kPem);
  if (!f) f = by("a JSON validation of the sample", text::Json(t, cut));
  if (!f) f = by("its #! line", text::Shebang(first));
  if (!f) f = by("its markup's root element", text::Markup(head));
  if (!f) f = by("its mail header lines", text::Mail(lines));
  if (!f) f = by("the marks of its document format", text::Documents(scan));
  if (!f) f = by("the shape of its encoded-data lines", text::DataEncoding(lines, head_cut));
  if (!f) f = by("the commands of its build tool", text::BuildFiles(scan));
  if (!f) f = by("the words and marks of its language", text::SourceCode(scan));
  if (!f) f = by("its keys and sections", text::Config(lines, head_cut));
  if (!f) f = by("its reStructuredText markup", text::RstText(lines));
  if (!f) f = by("its Markdown markup", text::MarkdownText(lines));
  if (!f) f = by("consistent field counts", text::Delimited(lines, head_cut));
  if (f) v.format = *f;
  return v;
}

}  // namespace sorn
