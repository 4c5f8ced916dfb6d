#pragma once
// The hash (FNV-1a, 64 bits) that ties a generated validator to the schema
// files it was made from: the generator stores it for each file, and the
// program compares it with the files it finds before using the tables.
#include <cstdint>
#include <string_view>

namespace xml {

inline uint64_t HashEsquema(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace xml
