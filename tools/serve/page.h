// The page served at GET /: one self-contained HTML file (page.html), its
// styles and script inline, embedded at build time.
#ifndef SORN_TOOLS_SERVE_PAGE_H_
#define SORN_TOOLS_SERVE_PAGE_H_

#include <string_view>

namespace sorn::serve {

std::string_view PageHtml();

}  // namespace sorn::serve

#endif  // SORN_TOOLS_SERVE_PAGE_H_
