// JSON told by validating it, as far as the sample goes.
#ifndef SORN_TEXT_JSON_H_
#define SORN_TEXT_JSON_H_

#include <string_view>

#include "text/formats.h"

namespace sorn::text {

// JSON, JSON Lines or GeoJSON, or nothing. `cut` says the text is the
// start of longer contents: a value may then end with the text.
const TextFormat* Json(std::string_view t, bool cut);

}  // namespace sorn::text

#endif  // SORN_TEXT_JSON_H_
