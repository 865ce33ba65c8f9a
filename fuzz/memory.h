// A console in memory for the dialogue fuzz targets: standard input is a
// byte string handed over a few bytes per read, as a pipe may, and what the
// program writes is kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace memory {

void feed(std::string_view input, std::size_t chunk);
const std::string &output();
const std::string &errors();

} // namespace memory
