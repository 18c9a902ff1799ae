// JSON told by validating it, as far as the sample goes.
#ifndef SORN_TEXT_JSON_H_
#define SORN_TEXT_JSON_H_

#include <cstddef>
#include <string_view>

#include "text/formats.h"

namespace sorn::text {

// JSON, JSON Lines or GeoJSON, or nothing. `cut` says the text is the
// start of longer contents: a value may then end with the text. `*work`,
// when given, is what the check did: the values it entered and the bytes it
// searched again, which stays within a small multiple of the text's length
// (a fuzz target holds it to that).
const TextFormat* Json(std::string_view t, bool cut, size_t* work = nullptr);

}  // namespace sorn::text

#endif  // SORN_TEXT_JSON_H_
