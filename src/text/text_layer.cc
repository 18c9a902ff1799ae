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
  const TextFormat* f = nullptr;
  if (scan.Has(text::MarkFinder::Get().known().pem)) f = &text::kPem;
  if (!f) f = text::Json(t, cut);
  if (!f) f = text::Shebang(first);
  if (!f) f = text::Markup(head);
  if (!f) f = text::Mail(lines);
  if (!f) f = text::Documents(scan);
  if (!f) f = text::DataEncoding(lines, head_cut);
  if (!f) f = text::BuildFiles(scan);
  if (!f) f = text::SourceCode(scan);
  if (!f) f = text::Config(lines, head_cut);
  if (!f) f = text::RstText(lines);
  if (!f) f = text::MarkdownText(lines);
  if (!f) f = text::Delimited(lines, head_cut);
  if (f) v.format = *f;
  return v;
}

}  // namespace sorn
