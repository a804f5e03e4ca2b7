// Little-endian fields and four-letter tags of sound files (RIFF chunks, Ogg pages), read from bytes the
// caller has checked are long enough.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

namespace razebrook
{

[[nodiscard]] inline std::uint32_t read_u32_le(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8U) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16U) | (static_cast<std::uint32_t>(b[at + 3]) << 24U);
}

[[nodiscard]] inline std::uint16_t read_u16_le(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned>(b[at]) |
                                      (static_cast<unsigned>(b[at + 1]) << 8U));
}

// Whether the four bytes at `at` exist and spell `tag`.
[[nodiscard]] inline bool has_tag(std::span<const std::uint8_t> b, std::size_t at, const char* tag)
{
    return b.size() >= at + 4 && std::memcmp(b.data() + at, tag, 4) == 0;
}

} // namespace razebrook
