/*
 * Splits a multipart body with a state machine that can stop at any byte and resume at the next
 * Feed. Bytes gather in pending_, the states consume them from the front, and the handler sees
 * PartBegin, then PartData zero or more times, then PartEnd for each completed part. The caller
 * gets the boundary from MultipartBoundary, feeds the body in order and calls Finish at its end,
 * since only Finish notices a body that was cut short.
 */
#include "multipart.h"

#include <boost/beast/http/rfc7230.hpp>

namespace sorn::serve {
namespace {

constexpr size_t kMaxPadding = 256;  // blanks after a delimiter, before its line end

// ASCII only and independent of the locale, which is what header names and media types need.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Calls `each(name, value)` for the parameters after the first ";" of a
// header value such as `form-data; name="f"; filename="a.txt"`; a quoted
// value comes unquoted, each backslash taking the character after it.
template <typename Each>
void ForEachParam(std::string_view value, Each each) {
  const size_t semicolon = value.find(';');
  if (semicolon == std::string_view::npos) return;
  // The view keeps its leading ";" because param_list expects one before each parameter.
  const std::string_view params = value.substr(semicolon);
  for (const auto& param :
       boost::beast::http::param_list(boost::beast::string_view(params.data(), params.size()))) {
    each(std::string_view(param.first.data(), param.first.size()),
         std::string(param.second.data(), param.second.size()));
  }
}

std::string_view MediaType(std::string_view content_type) {
  return Trim(content_type.substr(0, content_type.find(';')));
}

}  // namespace

bool IsMultipartFormData(std::string_view content_type) {
  return SameLetters(MediaType(content_type), "multipart/form-data");
}

bool MultipartBoundary(std::string_view content_type, std::string* boundary, std::string* error) {
  // Tells a missing boundary from an empty one, which the length check below refuses with its own
  // message. If the parameter is repeated, the last one wins.
  bool found = false;
  ForEachParam(content_type, [&](std::string_view name, std::string value) {
    if (SameLetters(name, "boundary")) {
      found = true;
      *boundary = std::move(value);
    }
  });
  if (!found) {
    *error = "multipart/form-data without a boundary";
    return false;
  }
  if (boundary->empty() || boundary->size() > 70) {
    *error = "the multipart boundary must have 1 to 70 characters";
    return false;
  }
  return true;
}

// The line end is part of the delimiter, so the one before a delimiter never reaches the handler
// as content. With boundary "X" the search is for CR LF "--X", five bytes. The handler is not
// owned and must outlive the splitter.
MultipartSplitter::MultipartSplitter(const std::string& boundary, Handler* handler)
    : delimiter_("\r\n--" + boundary), handler_(handler) {
  // A body may open with its first delimiter without the line end before
  // it; the line end is taken as given.
  pending_ = "\r\n";
}

// Ends the splitting for good. A part that was open gets no PartEnd, so a handler must not take a
// part as complete before that call. Clearing pending_ invalidates the views into it, so callers
// return at once.
bool MultipartSplitter::Fail(std::string message) {
  state_ = State::kFailed;
  error_ = std::move(message);
  pending_.clear();
  return false;
}

bool MultipartSplitter::StartPart(std::string_view block) {
  // Counted before the check: part 1000 is accepted and the next one fails the body.
  if (++parts_ > kMaxParts) {
    return Fail("more than " + std::to_string(kMaxParts) + " parts in one body");
  }
  PartHeaders h;
  while (!block.empty()) {
    const size_t eol = block.find("\r\n");
    // The last line has no line end of its own; find then gives npos and substr takes the rest.
    const std::string_view line = block.substr(0, eol);
    block = eol == std::string_view::npos ? std::string_view() : block.substr(eol + 2);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) {
      return Fail("a part of the multipart body has a malformed header line");
    }
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = Trim(line.substr(colon + 1));
    // Other headers are checked for their form but otherwise ignored. A repeated header overwrites
    // the values it sets again.
    if (SameLetters(name, "Content-Type")) {
      h.content_type = std::string(value);
    } else if (SameLetters(name, "Content-Disposition")) {
      ForEachParam(value, [&](std::string_view param, std::string v) {
        if (SameLetters(param, "name")) {
          h.name = std::move(v);
        } else if (SameLetters(param, "filename")) {
          // Set even for filename="", so an empty file name still marks the part as a file and not
          // a plain field.
          h.has_filename = true;
          h.filename = std::move(v);
        }
      });
    }
  }
  // Reached only when every line has parsed, so the handler never hears of a part with a malformed
  // header.
  handler_->PartBegin(h);
  return true;
}

bool MultipartSplitter::Feed(std::string_view bytes) {
  if (state_ == State::kFailed) return false;
  if (state_ == State::kEpilogue) return true;
  pending_.append(bytes);
  // A view into pending_, as are the pieces given to PartData, which are valid only during that
  // call. Nothing may change pending_ while the loop goes on; it is trimmed after it.
  const std::string_view all = pending_;
  size_t pos = 0;
  for (bool more = true; more;) {
    switch (state_) {
      case State::kPreamble:
      case State::kBody: {
        const size_t at = all.find(delimiter_, pos);
        if (at == std::string_view::npos) {
          // Keep what could be the start of a delimiter split by the feeds.
          const size_t keep = delimiter_.size() - 1;
          // With a five-byte delimiter, four bytes are kept: of 10 unread bytes the first 6 are
          // handed on. With four or fewer nothing moves, and comparing sums avoids an unsigned
          // underflow. Preamble bytes are dropped in the same way.
          const size_t safe = all.size() > pos + keep ? all.size() - keep : pos;
          if (state_ == State::kBody && safe > pos) handler_->PartData(all.substr(pos, safe - pos));
          pos = safe;
          more = false;
          break;
        }
        if (state_ == State::kBody) {
          if (at > pos) handler_->PartData(all.substr(pos, at - pos));
          handler_->PartEnd();
        }
        pos = at + delimiter_.size();
        state_ = State::kAfterDelimiter;
        break;
      }
      case State::kAfterDelimiter:
        // Two bytes decide between the closing delimiter and another part, so a lone byte waits
        // for the next feed.
        if (all.size() - pos < 2) {
          more = false;
        } else if (all.substr(pos, 2) == "--") {
          state_ = State::kEpilogue;
          pending_.clear();
          return true;
        } else {
          state_ = State::kPadding;
          // The count is a member because the blanks may be spread over several feeds.
          padding_ = 0;
        }
        break;
      case State::kPadding:
        while (pos < all.size() && (all[pos] == ' ' || all[pos] == '\t')) {
          ++pos;
          if (++padding_ > kMaxPadding) return Fail("a multipart delimiter line is too long");
        }
        if (all.size() - pos < 2) {
          more = false;
        } else if (all.substr(pos, 2) != "\r\n") {
          // Content that holds the delimiter followed by other text ends up here too: with
          // boundary "X", a line starting "--XY" fails the body.
          return Fail("a multipart delimiter is followed by more than a line end");
        } else {
          pos += 2;
          state_ = State::kHeaders;
        }
        break;
      case State::kHeaders: {
        // Must come before the search for a blank line, which would otherwise run on into the
        // part's content.
        if (all.size() - pos >= 2 && all.substr(pos, 2) == "\r\n") {
          // No header lines at all.
          if (!StartPart(std::string_view())) return false;
          pos += 2;
          state_ = State::kBody;
          break;
        }
        const size_t end = all.find("\r\n\r\n", pos);
        // Measured on unfinished blocks as well, so a header that never ends is refused instead of
        // being gathered without limit.
        if ((end == std::string_view::npos ? all.size() : end) - pos > kMaxPartHeaderBytes) {
          return Fail("the header of a part of the multipart body is longer than " +
                      std::to_string(kMaxPartHeaderBytes) + " bytes");
        }
        if (end == std::string_view::npos) {
          more = false;
          break;
        }
        if (!StartPart(all.substr(pos, end - pos))) return false;
        pos = end + 4;
        state_ = State::kBody;
        break;
      }
      case State::kEpilogue:
      case State::kFailed:
        more = false;
        break;
    }
  }
  // What stays is the undecided tail: a possible start of a delimiter, a piece of a delimiter line
  // or an incomplete header block.
  pending_.erase(0, pos);
  return true;
}

bool MultipartSplitter::Finish() {
  if (state_ == State::kFailed) return false;
  if (state_ != State::kEpilogue) {
    return Fail(parts_ == 0 && state_ == State::kPreamble
                    ? "the multipart body holds no delimiter of its boundary"
                    : "the multipart body ends before its closing delimiter");
  }
  return true;
}

}  // namespace sorn::serve
