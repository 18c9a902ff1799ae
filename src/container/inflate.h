// Raw deflate data (RFC 1951: stored, fixed and dynamic Huffman blocks)
// inflated as far as a bound: enough of a deflated member to read the
// attributes at its start (a version, a namespace), never the whole of a
// large one. Every back reference lies inside the output kept, so the
// output is the window; the tables are fixed arrays. Bad data (a block
// type 3, an over-subscribed or unusable code, a distance before the
// start, a stored length that disagrees with its complement) ends the
// inflation with what was written before it.
#ifndef SORN_CONTAINER_INFLATE_H_
#define SORN_CONTAINER_INFLATE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace sorn::container {

// The most output any inflation keeps, whatever is asked.
inline constexpr size_t kInflateMaxOutput = size_t{256} << 10;

struct Inflated {
  std::string out;        // at most the asked bound of output
  bool complete = false;  // the final block ended within the input and the bound
  bool bad = false;       // the data broke a rule of the format
};

// Inflates `in` until its final block ends, the input runs out, bad data
// or `limit` bytes of output (at most kInflateMaxOutput), whichever comes
// first.
Inflated InflatePrefix(std::string_view in, size_t limit);

}  // namespace sorn::container

#endif  // SORN_CONTAINER_INFLATE_H_
