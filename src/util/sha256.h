// SHA-256 (FIPS 180-4), for the identity of a pack.
#ifndef SORN_UTIL_SHA256_H_
#define SORN_UTIL_SHA256_H_

#include <string>
#include <string_view>

namespace sorn {

// The 32 bytes of the digest of `bytes`.
std::string Sha256(std::string_view bytes);

}  // namespace sorn

#endif  // SORN_UTIL_SHA256_H_
