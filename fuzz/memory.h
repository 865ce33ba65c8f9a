// A console in memory for the dialogue fuzz targets: standard input is a
// byte string handed over a few bytes per read, as a pipe may, and what the
// program writes is kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace memory {

void feed(std::string_view input, std::size_t chunk);
// A fuzz input as answers: its first byte sets how many bytes a read hands
// over (1 to 16), the rest is the input. False for an empty fuzz input.
bool feed_fuzz(const unsigned char *data, std::size_t size, std::string_view &input);
const std::string &output();
const std::string &errors();

} // namespace memory
