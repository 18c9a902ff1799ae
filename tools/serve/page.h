// The page served at GET /: one HTML file (page.html), its styles and
// script inline, embedded at build time, and the script it loads.
#ifndef SORN_TOOLS_SERVE_PAGE_H_
#define SORN_TOOLS_SERVE_PAGE_H_

#include <string_view>

namespace sorn::serve {

std::string_view PageHtml();
// The npm package's script (sornlib.js) that the page identifies files
// with, or empty when the build has none (the page then uploads them).
std::string_view PageScript();

}  // namespace sorn::serve

#endif  // SORN_TOOLS_SERVE_PAGE_H_
