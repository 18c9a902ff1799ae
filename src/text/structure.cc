#include "text/structure.h"

#include <algorithm>
#include <string>

#include "text/ascii.h"

namespace sorn::text {

std::vector<std::string_view> Lines(std::string_view t, size_t most) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < t.size() && lines.size() < most) {
    size_t end = t.find('\n', start);
    if (end == std::string_view::npos) end = t.size();
    std::string_view line = t.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

namespace {

// The name of the first element, after the prolog, comments and doctype.
std::string RootElement(std::string_view t) {
  size_t pos = 0;
  for (int steps = 0; steps < 64; ++steps) {
    while (pos < t.size() && AsciiSpace(static_cast<unsigned char>(t[pos]))) ++pos;
    if (pos + 1 >= t.size() || t[pos] != '<') return "";
    if (t.compare(pos, 4, "<!--") == 0) {
      const size_t end = t.find("-->", pos + 4);
      if (end == std::string_view::npos) return "";
      pos = end + 3;
    } else if (t[pos + 1] == '?' || t[pos + 1] == '!') {
      const size_t end = t.find('>', pos);
      if (end == std::string_view::npos) return "";
      pos = end + 1;
    } else {
      size_t end = pos + 1;
      while (end < t.size() && !AsciiSpace(static_cast<unsigned char>(t[end])) && t[end] != '>' &&
             t[end] != '/') {
        ++end;
      }
      return Lower(t.substr(pos + 1, end - pos - 1));
    }
  }
  return "";
}

}  // namespace

const TextFormat* Markup(std::string_view t) {
  const std::string_view s = Trim(t.substr(0, 8192));
  if (s.empty() || s[0] != '<') return nullptr;
  const std::string head = Lower(s.substr(0, 2048));
  const bool declared = StartsWith(head, "<?xml");
  const std::string root = RootElement(s);
  if (root.empty()) return nullptr;
  if (root == "html" || StartsWith(head, "<!doctype html")) {
    return declared || head.find("xmlns=\"http://www.w3.org/1999/xhtml\"") != std::string::npos
               ? &kXhtml
               : &kHtml;
  }
  for (const XmlRoot& r : kXmlRoots) {
    if (root == r.element) return &r.format;
  }
  for (const char* tag :
       {"<head", "<body", "<div", "<title", "<table", "<p>", "<script", "<meta"}) {
    if (StartsWith(head, tag)) return &kHtml;
  }
  // A document of elements: its root has a closing tag somewhere, or the
  // prolog says it is XML.
  if (declared || s.find("</" + std::string(root)) != std::string_view::npos) return &kXml;
  return nullptr;
}

namespace {

bool HeaderLine(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 >= line.size()) return false;
  for (size_t i = 0; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (!(AsciiAlnum(c) || c == '-')) return false;
  }
  return line[colon + 1] == ' ' || line[colon + 1] == '\t';
}

}  // namespace

const TextFormat* Mail(const std::vector<std::string_view>& lines) {
  if (lines.empty()) return nullptr;
  size_t first = 0;
  const bool mbox = StartsWith(lines[0], "From ") && lines[0].find('@') != std::string_view::npos;
  if (mbox) first = 1;
  // Mail says where it came from; a list of "To:" and "Cc:" keys (a YAML
  // table of words to translate) does not.
  int known = 0, headers = 0;
  bool origin = false;
  for (size_t i = first; i < lines.size() && i < first + 40; ++i) {
    const std::string_view l = lines[i];
    if (l.empty()) break;
    if (l[0] == ' ' || l[0] == '\t') continue;  // a folded header
    if (!HeaderLine(l)) return nullptr;
    ++headers;
    const std::string name = Lower(l.substr(0, l.find(':')));
    for (const char* h : {"from", "to", "subject", "date", "received", "message-id", "return-path",
                          "mime-version", "delivered-to", "cc", "reply-to"}) {
      known += name == h;
    }
    for (const char* h : {"from", "received", "return-path", "message-id", "delivered-to"}) {
      origin = origin || name == h;
    }
  }
  if (headers >= 2 && known >= 2 && origin) return mbox ? &kMbox : &kMail;
  return nullptr;
}

namespace {

bool AllLines(const std::vector<std::string_view>& lines, bool cut, size_t at_least,
              bool (*fits)(std::string_view)) {
  size_t n = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    if (cut && i + 1 == lines.size()) break;  // the sample ends inside it
    if (!fits(lines[i])) return false;
    ++n;
  }
  return n >= at_least;
}

bool HexTail(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), IsHexDigit);
}

}  // namespace

const TextFormat* DataEncoding(const std::vector<std::string_view>& lines, bool cut) {
  if (lines.empty()) return nullptr;
  if (StartsWith(lines[0], "begin ") && lines[0].size() > 10 &&
      std::all_of(lines[0].begin() + 6, lines[0].begin() + 9,
                  [](char c) { return c >= '0' && c <= '7'; }) &&
      lines[0][9] == ' ') {
    return &kUu;
  }
  if (AllLines(lines, cut, 2, [](std::string_view l) {
        return l.size() >= 11 && l[0] == ':' && HexTail(l.substr(1)) && l.size() % 2 == 1;
      })) {
    return &kIhex;
  }
  if (AllLines(lines, cut, 2, [](std::string_view l) {
        return l.size() >= 10 && l[0] == 'S' && l[1] >= '0' && l[1] <= '9' && HexTail(l.substr(2));
      })) {
    return &kSrec;
  }
  if (AllLines(lines, cut, 2, [](std::string_view l) {
        // "00000010: 4865 6c6c ..." or "0000010 48 65 6c ...": an offset, then bytes.
        size_t i = 0;
        while (i < l.size() && IsHexDigit(l[i])) ++i;
        if (i < 6 || i >= l.size() || (l[i] != ':' && l[i] != ' ')) return false;
        size_t pairs = 0;
        for (size_t j = i + 1; j + 1 < l.size() && pairs < 4; ++j) {
          if (IsHexDigit(l[j]) && IsHexDigit(l[j + 1])) {
            ++pairs;
            ++j;
          } else if (l[j] != ' ') {
            return false;
          }
        }
        return pairs >= 2;
      })) {
    return &kHexDump;
  }
  // Base64: lines of one length (the last may be shorter) of its alphabet.
  size_t width = 0, full = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view l = lines[i];
    if (l.empty()) continue;
    const bool alphabet = std::all_of(l.begin(), l.end(), [](char c) {
      return AsciiAlnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=';
    });
    if (!alphabet) return nullptr;
    if (width == 0) width = l.size();
    if (l.size() == width) {
      ++full;
    } else if (i + 1 < lines.size() && !(cut && i + 2 == lines.size())) {
      // only the last line may be shorter
      bool rest_empty = true;
      for (size_t k = i + 1; k < lines.size(); ++k) rest_empty = rest_empty && lines[k].empty();
      if (!rest_empty) return nullptr;
    }
  }
  if (width >= 60 && width <= 128 && full >= 3) return &kBase64;
  return nullptr;
}

const TextFormat* Shebang(std::string_view first) {
  if (!StartsWith(first, "#!")) return nullptr;
  std::string_view rest = Trim(first.substr(2));
  // An interpreter is a path: Rust's "#![attribute]" and Scheme's "#!r6rs"
  // open source code, not a script line.
  if (!StartsWith(rest, "/")) return nullptr;
  auto word = [&]() {
    const size_t end = rest.find_first_of(" \t");
    std::string_view w = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : Trim(rest.substr(end));
    return w;
  };
  std::string_view program = word();
  program =
      program.substr(program.rfind('/') == std::string_view::npos ? 0 : program.rfind('/') + 1);
  if (program == "env") {
    std::string_view w = word();
    while (StartsWith(w, "-")) w = word();
    program = w.substr(w.rfind('/') == std::string_view::npos ? 0 : w.rfind('/') + 1);
  }
  if (program.empty()) return nullptr;
  // "python3.11" is python, "gawk" awk.
  for (const Interpreter& i : kInterpreters) {
    if (StartsWith(program, i.name) ||
        (i.name == "awk" && program.size() > 3 && program.substr(program.size() - 3) == "awk")) {
      return &i.format;
    }
  }
  return &kScript;
}

const TextFormat* Documents(const Scan& scan) {
  const std::vector<std::string_view>& lines = scan.lines;
  const auto& latex = MarkFinder::Get().known().latex;
  if (scan.Has(latex[0]) || scan.Has(latex[1]) || (scan.Has(latex[2]) && scan.Has(latex[3]))) {
    return &kLatex;
  }
  int roff = 0;
  for (size_t i = 0; i < lines.size() && i < 60; ++i) {
    const std::string_view l = lines[i];
    roff += StartsWith(l, ".TH ") || StartsWith(l, ".SH ") || StartsWith(l, ".\\\"") ||
            StartsWith(l, "'\\\"") || StartsWith(l, ".PP") || StartsWith(l, ".TP") ||
            StartsWith(l, ".B ") || StartsWith(l, ".I ") || StartsWith(l, ".Dd ") ||
            StartsWith(l, ".Nm ");
  }
  if (roff >= 3) return &kTroff;
  return nullptr;
}

const TextFormat* MarkedDocuments(const std::vector<std::string_view>& lines) {
  if (!lines.empty() &&
      (StartsWith(lines[0], "BEGIN:VCARD") || StartsWith(lines[0], "begin:vcard"))) {
    return &kVcard;
  }
  if (!lines.empty() && StartsWith(lines[0], "BEGIN:VCALENDAR")) return &kIcal;
  if (!lines.empty() && StartsWith(lines[0], "WEBVTT")) return &kVtt;
  if (!lines.empty() && StartsWith(lines[0], "[Script Info]")) return &kAss;
  // SubRip: a number, then "00:00:01,000 --> 00:00:04,000".
  for (size_t i = 0; i + 1 < lines.size() && i < 4; ++i) {
    const std::string_view n = Trim(lines[i]);
    if (n.empty()) continue;
    if (std::all_of(n.begin(), n.end(),
                    [](char c) { return AsciiDigit(static_cast<unsigned char>(c)); }) &&
        lines[i + 1].size() >= 29 && lines[i + 1].substr(12, 5) == " --> " &&
        lines[i + 1][2] == ':' && lines[i + 1][8] == ',') {
      return &kSrt;
    }
    break;
  }
  // A unified diff: "--- a" then "+++ b", or git's "diff --git".
  for (size_t i = 0; i + 1 < lines.size() && i < 20; ++i) {
    if ((StartsWith(lines[i], "--- ") && StartsWith(lines[i + 1], "+++ ")) ||
        StartsWith(lines[i], "diff --git ")) {
      return &kDiff;
    }
  }
  return nullptr;
}

namespace {

bool MakeNameByte(unsigned char b) {
  return AsciiAlnum(b) || b == '_' || b == '.' || b == '-' || b == '/' || b == '%' || b == '$' ||
         b == '(' || b == ')' || b == '{' || b == '}' || b == ' ' || b == '@' || b == '+';
}

bool ShellWord(std::string_view l, std::string_view word) {
  return StartsWith(l, word) &&
         (l.size() == word.size() || l[word.size()] == ' ' || l[word.size()] == ';' ||
          l[word.size()] == '\t' || l[word.size()] == '<' || l[word.size()] == '|' ||
          l[word.size()] == '&' || l[word.size()] == ')');
}

// An assignment: 2 by an operator only make has (":=", "?=", "+=", "!="),
// 1 by "NAME = value" with a blank before "=" (no shell assignment, but a
// configuration file's too), 0 for none. After "export", "override" or
// "private".
int MakeAssignment(std::string_view l) {
  for (const std::string_view prefix : {"export ", "override ", "private "}) {
    if (StartsWith(l, prefix)) l = Trim(l.substr(prefix.size()));
  }
  if (l.empty() || !(AsciiAlpha(static_cast<unsigned char>(l[0])) || l[0] == '_')) return 0;
  size_t i = 0;
  while (i < l.size() && (AsciiAlnum(static_cast<unsigned char>(l[i])) || l[i] == '_' ||
                          l[i] == '.' || l[i] == '-')) {
    ++i;
  }
  const bool blank = i < l.size() && (l[i] == ' ' || l[i] == '\t');
  while (i < l.size() && (l[i] == ' ' || l[i] == '\t')) ++i;
  const std::string_view op = l.substr(i, 3);
  if (StartsWith(op, ":=") || StartsWith(op, "::=") || StartsWith(op, "?=") ||
      StartsWith(op, "!=")) {
    return 2;
  }
  // Bash appends with "NAME+=value".
  if (StartsWith(op, "+=")) return blank ? 2 : 0;
  return blank && StartsWith(op, "=") ? 1 : 0;
}

// "$(NAME)" of capitals: a make variable; shell would run a command so named.
bool MakeReference(std::string_view l) {
  for (size_t at = l.find("$("); at != std::string_view::npos; at = l.find("$(", at + 2)) {
    size_t i = at + 2;
    while (i < l.size() && (AsciiUpper(static_cast<unsigned char>(l[i])) || l[i] == '_' ||
                            AsciiDigit(static_cast<unsigned char>(l[i])))) {
      ++i;
    }
    if (i > at + 2 && i < l.size() && (l[i] == ')' || l[i] == ':')) return true;
  }
  return false;
}

// "target ...: prerequisites", not an assignment; `special`: a special
// target (".PHONY") or a pattern rule ("%.o: %.c"), which only make has.
bool MakeRule(std::string_view l, bool* special) {
  const size_t colon = l.find(':');
  if (colon == std::string_view::npos || colon == 0 || l[0] == ' ' || l[0] == '\t' || l[0] == '#') {
    return false;
  }
  if (colon + 1 < l.size() && l[colon + 1] == '=') return false;
  const std::string_view target = l.substr(0, colon);
  if (!std::all_of(target.begin(), target.end(),
                   [](char c) { return MakeNameByte(static_cast<unsigned char>(c)); })) {
    return false;
  }
  *special = (target[0] == '.' && target.size() > 1 &&
              AsciiUpper(static_cast<unsigned char>(target[1]))) ||
             Contains(target, "%");
  return true;
}

constexpr std::array<std::string_view, 15> kMakeDirectives = {
    "include ", "-include ", "sinclude ", "ifeq ", "ifeq (",    "ifneq ",    "ifneq (", "ifdef ",
    "ifndef ",  "endif",     "define ",   "endef", "override ", "unexport ", "vpath "};
constexpr std::array<std::string_view, 22> kMakeFunctions = {
    "$(call ",       "$(shell ",     "$(wildcard ",   "$(patsubst ", "$(subst ", "$(filter ",
    "$(filter-out ", "$(foreach ",   "$(eval ",       "$(info ",     "$(error ", "$(warning ",
    "$(addprefix ",  "$(addsuffix ", "$(notdir ",     "$(if ",       "$(or ",    "$(origin ",
    "$(value ",      "$(firstword ", "$(findstring ", "$(strip "};
constexpr std::array<std::string_view, 14> kShellCommands = {
    "echo ", "printf ", "local ", "readonly ", "set -", "exit",    "return",
    "shift", "trap ",   "unset ", "cd ",       ". ",    "source ", "exec "};

// "$NAME" (two letters or more) not after "$": make reads "$N" and "AME".
bool BareShellVariable(std::string_view l) {
  for (size_t i = 0; i + 2 < l.size(); ++i) {
    if (l[i] != '$' || (i > 0 && l[i - 1] == '$')) continue;
    const auto a = static_cast<unsigned char>(l[i + 1]);
    const auto b = static_cast<unsigned char>(l[i + 2]);
    if ((AsciiAlpha(a) || a == '_') && (AsciiAlnum(b) || b == '_')) return true;
  }
  return false;
}

// "name() {", "name ()", "function name".
bool ShellFunction(std::string_view l) {
  if (StartsWith(l, "function ") && l.size() > 9 &&
      (AsciiAlpha(static_cast<unsigned char>(l[9])) || l[9] == '_')) {
    return true;
  }
  size_t i = 0;
  while (i < l.size() && (AsciiAlnum(static_cast<unsigned char>(l[i])) || l[i] == '_' ||
                          l[i] == '-' || l[i] == ':')) {
    ++i;
  }
  if (i == 0) return false;
  while (i < l.size() && l[i] == ' ') ++i;
  if (l.substr(i, 2) != "()") return false;
  const std::string_view rest = Trim(l.substr(i + 2));
  return rest.empty() || rest[0] == '{' || rest[0] == '(';
}

bool ShellLine(std::string_view l) {
  for (const std::string_view w : {"then", "fi", "do", "done", "esac", "elif"}) {
    if (ShellWord(l, w)) return true;
  }
  if (Contains(l, "; then") || Contains(l, "; do") || StartsWith(l, "if [") ||
      StartsWith(l, "if test ") || StartsWith(l, "while ") || StartsWith(l, "until ")) {
    return true;
  }
  if (StartsWith(l, "case ") && l.size() > 8 && l.substr(l.size() - 3) == " in") return true;
  if (StartsWith(l, "for ") && Contains(l, " in ")) return true;
  if (ShellFunction(l)) return true;
  for (const std::string_view c : kShellCommands) {
    if (ShellWord(l, Trim(c)) && (c.back() != ' ' || l.size() > c.size())) return true;
  }
  return BareShellVariable(l);
}

}  // namespace

MakeShell MakeAgainstShell(const std::vector<std::string_view>& lines) {
  MakeShell counts;
  bool recipe = false, carried = false, defining = false;
  for (size_t i = 0; i < lines.size() && i < 400; ++i) {
    const std::string_view raw = lines[i];
    const bool was_carried = carried;
    carried = !raw.empty() && raw.back() == '\\';
    if (was_carried) continue;
    if (raw.empty()) continue;
    if (raw[0] == '\t' && recipe) continue;  // a recipe: shell run by make
    const std::string_view l = Trim(raw);
    if (l.empty() || l[0] == '#') continue;
    recipe = false;
    if (defining) {
      defining = !StartsWith(l, "endef");
      continue;
    }
    bool special = false;
    const bool functions = std::any_of(kMakeFunctions.begin(), kMakeFunctions.end(),
                                       [&](std::string_view f) { return Contains(l, f); }) ||
                           MakeReference(l);
    if (std::any_of(kMakeDirectives.begin(), kMakeDirectives.end(),
                    [&](std::string_view d) { return StartsWith(l, d); })) {
      ++counts.make;
      defining = StartsWith(l, "define ");
    } else if (const int assignment = MakeAssignment(l); assignment > 0) {
      ++(assignment == 2 || functions ? counts.make : counts.assignments);
    } else if (raw[0] != '\t' && raw[0] != ' ' && MakeRule(l, &special)) {
      // A rule shows itself by its recipe or by what only make names so.
      size_t next = i + 1;
      while (next < lines.size() && lines[next].empty()) ++next;
      recipe = next < lines.size() && lines[next][0] == '\t';
      counts.make += recipe || special;
    } else if (functions) {
      ++counts.make;  // "$(eval $(call rule,x))" on a line of its own
    } else if (ShellLine(l)) {
      ++counts.shell;
    }
  }
  return counts;
}

const TextFormat* BuildFiles(const Scan& scan, const MakeShell& make_shell) {
  const std::vector<std::string_view>& lines = scan.lines;
  int cmake = 0;
  const MarkFinder::Known& known = MarkFinder::Get().known();
  for (const size_t w : known.cmake_words) cmake += scan.Has(w);
  if (cmake >= 2 && (scan.Has(known.cmake_names[0]) || scan.Has(known.cmake_names[1]))) {
    // CMake's own documentation is reStructuredText with commands in its
    // examples; a module keeps its reStructuredText in an ".rst:" bracket
    // comment.
    const bool module = std::any_of(lines.begin(), lines.end(), [](std::string_view l) {
      return l.find("[.rst:") != std::string_view::npos;
    });
    if (module || !RstText(lines)) return &kCmake;
  }
  // A rule ("target: prerequisites") with a recipe line that starts with
  // a tab, and make's own words.
  int rules = 0, make_words = 0;
  for (size_t i = 0; i < lines.size() && i < 400; ++i) {
    const std::string_view l = lines[i];
    const size_t colon = l.find(':');
    if (colon != std::string_view::npos && colon > 0 && l[0] != '\t' && l[0] != ' ' &&
        l.find('=') == std::string_view::npos && i + 1 < lines.size() && !lines[i + 1].empty() &&
        lines[i + 1][0] == '\t') {
      ++rules;
    }
    make_words += StartsWith(l, ".PHONY") || Contains(l, "$(") || StartsWith(l, "include ") ||
                  Contains(l, ":=") || Contains(l, "?=");
  }
  // C++'s "public:" over an indented line looks like a rule: make's own
  // words must show too. A fragment to be included has make's lines
  // without a rule.
  if (make_shell.Shell()) return nullptr;
  if (rules >= 1 && make_words >= 1 && (rules + make_words) >= 3) return &kMakefile;
  if (make_shell.make >= 3 && make_shell.shell == 0) return &kMakefile;
  return nullptr;
}

const TextFormat* SourceCode(const Scan& scan) {
  int best = 0, second = 0;
  const TextFormat* found = nullptr;
  for (size_t l = 0; l < kLanguages.size(); ++l) {
    const Language& lang = kLanguages[l];
    int score = 0;
    for (const int16_t mark : MarkFinder::Get().LanguageMarks(l)) {
      score += mark >= 0 && scan.marks.test(static_cast<size_t>(mark));
    }
    if (score > best) {
      second = best;
      best = score;
      found = &lang.format;
    } else if (score > second) {
      second = score;
    }
  }
  // Enough marks, and clearly more of one language's than another's; C++
  // shares C's marks, TypeScript JavaScript's: the more specific one wins a
  // tie by being listed first among equals below.
  // Three marks do when no other language comes near (a short program).
  if (best < 3 || (best == 3 && second > 1)) return nullptr;
  if (best == second) {
    // Ties between related languages go to the richer one.
    if (found && found->id == "text-c" && scan.Has(MarkFinder::Get().known().cpp_scope))
      return &kLanguages[1].format;
    if (found && found->id == "text-javascript" &&
        (scan.Has(MarkFinder::Get().known().ts_string) ||
         scan.Has(MarkFinder::Get().known().ts_interface))) {
      return &kLanguages[7].format;
    }
  }
  return found;
}

namespace {

// A key of a YAML mapping ("name", "- name", "\"a b\""): no colon of its
// own, so that "root:x:0:0" is not one.
bool MappingKey(std::string_view k) {
  if (StartsWith(k, "- ")) k.remove_prefix(2);
  if (k.empty() || k.size() > 80) return false;
  return std::all_of(k.begin(), k.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    if (AsciiAlnum(b) || b >= 0x80) return true;
    switch (c) {
      case '_':
      case '-':
      case '.':
      case ' ':
      case '"':
      case '\'':
      case '/':
      case '$':
      case '@':
        return true;
      default:
        return false;
    }
  });
}

}  // namespace

const TextFormat* Config(const std::vector<std::string_view>& lines, bool cut) {
  int sections = 0, equals = 0, spaced_equals = 0, quoted = 0, colons = 0, dashes = 0, others = 0;
  int comments = 0;
  const size_t n = cut && lines.size() > 1 ? lines.size() - 1 : lines.size();
  for (size_t i = 0; i < n && i < 400; ++i) {
    const std::string_view l = Trim(lines[i]);
    if (l.empty()) continue;
    if (l[0] == '#' || l[0] == ';') {
      ++comments;
      continue;
    }
    if (l.front() == '[' && l.back() == ']') {
      ++sections;
      continue;
    }
    const size_t eq = l.find('=');
    const size_t colon = l.find(": ");
    if (eq != std::string_view::npos && eq > 0 && (colon == std::string_view::npos || eq < colon)) {
      ++equals;
      spaced_equals += eq + 2 < l.size() && l[eq - 1] == ' ' && l[eq + 1] == ' ';
      const std::string_view v = Trim(l.substr(eq + 1));
      quoted += !v.empty() &&
                (v[0] == '"' || v[0] == '\'' || v[0] == '[' ||
                 AsciiDigit(static_cast<unsigned char>(v[0])) || v == "true" || v == "false");
    } else if ((colon != std::string_view::npos || l.back() == ':') &&
               MappingKey(l.substr(0, colon != std::string_view::npos ? colon : l.size() - 1))) {
      ++colons;
    } else if (StartsWith(l, "- ")) {
      ++dashes;
    } else {
      ++others;
    }
  }
  const int entries = sections + equals + colons + dashes;
  if (entries < 3 || others * 4 > entries) return nullptr;
  if (equals >= 2 && colons * 2 < equals) {
    // TOML quotes its strings and spaces its equals signs; INI does neither.
    if (quoted * 2 >= equals && spaced_equals * 2 >= equals) return &kToml;
    if (sections >= 1 || equals >= 3) return &kIni;
  }
  if (colons + dashes >= 3 && equals * 2 < colons + dashes) return &kYaml;
  return nullptr;
}
// reStructuredText: explicit markup (".. note::", ".. _label:"), literal
// blocks introduced by "::", and titles underlined by a run of one
// punctuation byte as long as the title.
const TextFormat* RstText(const std::vector<std::string_view>& lines) {
  int directives = 0, literals = 0, titles = 0;
  for (size_t i = 0; i < lines.size() && i < 400; ++i) {
    const std::string_view l = lines[i];
    directives += StartsWith(l, ".. ") && l.size() > 3;
    literals += l.size() > 2 && l.substr(l.size() - 2) == "::" && l[l.size() - 3] != ':';
    if (i > 0 && l.size() >= 3 && !lines[i - 1].empty() && l.size() >= lines[i - 1].size() &&
        std::string_view("=-~^*+#").find(l[0]) != std::string_view::npos &&
        std::all_of(l.begin(), l.end(), [&](char c) { return c == l[0]; })) {
      ++titles;
    }
  }
  return directives >= 2 || (titles >= 1 && directives + literals >= 1) ? &kRst : nullptr;
}

const TextFormat* MarkdownText(const std::vector<std::string_view>& lines) {
  // Headings, and marks of Markdown's own besides them: list items, links,
  // code fences, setext underlines, inline code and strong emphasis.
  int marks = 0, hashes = 0, filled = 0;
  bool heading = false;
  for (size_t i = 0; i < lines.size() && i < 400; ++i) {
    const std::string_view l = lines[i];
    filled += !l.empty();
    hashes += StartsWith(l, "#");
    const size_t level = l.find_first_not_of('#');
    if (level >= 1 && level <= 3 && level + 1 < l.size() && l[level] == ' ' &&
        l[level + 1] != ' ') {  // "#   define" is C's
      heading = true;
    } else if (StartsWith(l, "```")) {
      marks += 2;
    } else if (i > 0 && !lines[i - 1].empty() && (StartsWith(l, "===") || StartsWith(l, "---")) &&
               std::all_of(l.begin(), l.end(), [](char c) { return c == '=' || c == '-'; })) {
      heading = true;
      ++marks;
    } else {
      const bool item =
          (StartsWith(l, "- ") || StartsWith(l, "* ") || StartsWith(l, "1. ")) && l.size() > 3;
      const bool link = Contains(l, "](") && Contains(l, "[");
      const size_t tick = l.find('`');
      const bool code =
          tick != std::string_view::npos && l.find('`', tick + 2) != std::string_view::npos;
      marks += item + link + (code || Contains(l, "**"));
    }
  }
  // Headings are few among paragraphs; lines that mostly begin with "#"
  // are the comments of a configuration file or a script.
  if (hashes * 3 > filled) return nullptr;
  return heading && marks >= 2 ? &kMarkdown : nullptr;
}

namespace {

// Fields of a delimited line, quotes respected; -1 for an unbalanced quote.
int Fields(std::string_view l, char sep) {
  int fields = 1;
  bool quoted = false;
  for (size_t i = 0; i < l.size(); ++i) {
    const char c = l[i];
    if (c == '"') {
      if (quoted && i + 1 < l.size() && l[i + 1] == '"') {
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == sep && !quoted) {
      ++fields;
    }
  }
  return quoted ? -1 : fields;
}

}  // namespace

const TextFormat* Delimited(const std::vector<std::string_view>& lines, bool cut) {
  const size_t n = std::min<size_t>(cut && lines.size() > 1 ? lines.size() - 1 : lines.size(), 200);
  for (const char sep : {',', '\t', ';', '|'}) {
    int count = -2, rows = 0;
    bool consistent = true;
    for (size_t i = 0; i < n && consistent; ++i) {
      if (lines[i].empty()) continue;
      const int f = Fields(lines[i], sep);
      if (f < 2) {
        consistent = false;
      } else if (count == -2) {
        count = f;
      } else {
        consistent = f == count;
      }
      ++rows;
    }
    if (consistent && rows >= 2 && count >= 2) return sep == '\t' ? &kTsv : &kCsv;
  }
  return nullptr;
}

namespace {

// Fields that only Debian's control data uses (package records, source
// packages, machine-readable copyright, APT sources); a mail header or a
// YAML key is none of them.
constexpr std::array<std::string_view, 16> kDeb822Fields = {
    "Package",          "Source",      "Architecture",  "Maintainer",
    "Depends",          "Pre-Depends", "Build-Depends", "Standards-Version",
    "Installed-Size",   "Filename",    "MD5sum",        "Upstream-Name",
    "Upstream-Contact", "Files",       "Suites",        "Components"};

}  // namespace

const TextFormat* PostScript(std::string_view first) {
  return StartsWith(first, "%!") ? &kPostScript : nullptr;
}

// A value goes on over lines that open with white space.
const TextFormat* Deb822(const std::vector<std::string_view>& lines, bool cut) {
  const size_t n = cut && lines.size() > 1 ? lines.size() - 1 : lines.size();
  int fields = 0, debian = 0;
  bool comment_ok = true;
  for (size_t i = 0; i < n && i < 400; ++i) {
    const std::string_view l = lines[i];
    if (l.empty()) continue;
    if (l[0] == ' ' || l[0] == '\t') {
      if (fields == 0) return nullptr;
      continue;
    }
    if (l[0] == '#' && comment_ok) continue;
    comment_ok = false;
    const size_t colon = l.find(':');
    if (colon == std::string_view::npos || colon == 0 ||
        !AsciiUpper(static_cast<unsigned char>(l[0]))) {
      return nullptr;
    }
    for (size_t j = 0; j < colon; ++j) {
      const auto b = static_cast<unsigned char>(l[j]);
      if (!AsciiAlnum(b) && b != '-') return nullptr;
    }
    ++fields;
    const std::string_view name = l.substr(0, colon);
    debian += std::find(kDeb822Fields.begin(), kDeb822Fields.end(), name) != kDeb822Fields.end();
  }
  return fields >= 3 && debian >= 1 ? &kDeb822 : nullptr;
}

const TextFormat* FrontMatter(const std::vector<std::string_view>& lines, bool cut) {
  if (lines.size() < 3 || lines[0] != "---") return nullptr;
  for (size_t i = 1; i < lines.size() && i < 100; ++i) {
    if (lines[i] == "---" || lines[i] == "...") {
      const std::vector<std::string_view> rest(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                               lines.end());
      // After the block, the page: text that opens no further YAML
      // document (a stream of them is "---" between mappings and lists,
      // which Markdown would read as underlined titles).
      const auto page = std::find_if(rest.begin(), rest.end(),
                                     [](std::string_view l) { return !Trim(l).empty(); });
      if (page == rest.end() || (cut && page + 1 == rest.end())) return nullptr;
      const std::string_view l = Trim(*page);
      const size_t colon = l.find(": ");
      const bool yaml =
          StartsWith(l, "- ") ||
          ((colon != std::string_view::npos || l.back() == ':') &&
           MappingKey(l.substr(0, colon != std::string_view::npos ? colon : l.size() - 1)));
      if (!yaml) return &kMarkdown;
      // A page may open with a list item or a "Note:" line: Markdown, when
      // its marks show and no "---" line starts another document.
      const bool stream =
          std::any_of(rest.begin(), rest.end(), [](std::string_view x) { return x == "---"; });
      return !stream && MarkdownText(rest) ? &kMarkdown : nullptr;
    }
  }
  return nullptr;
}

}  // namespace sorn::text
