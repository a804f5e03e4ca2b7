// The rules the sound library's files must meet: the 23 samples and no stray WAV or Ogg beside them, the
// WAVs mono 16-bit 22,050 Hz with the plain 44-byte header and a data chunk as long as it declares (the
// engine would play a cut-off file without complaint), loud enough yet never full scale, the two music
// layers Vorbis of one length, and the loops long enough.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace razebrook
{

struct SampleReport
{
    std::vector<std::string> problems; // one sentence each, naming the file

    [[nodiscard]] bool ok() const { return problems.empty(); }
};

class SampleChecker
{
  public:
    static constexpr int RATE_HZ = 22050;
    static constexpr std::size_t HEADER_BYTES = 44;
    static constexpr int PEAK_ABOVE = 2000;
    static constexpr int PEAK_BELOW = 32767;
    static constexpr int MEAN_STRIDE = 7;
    static constexpr double MEAN_ABOVE = 40.0;
    static constexpr double MUSIC_ABOVE_S = 8.0;
    static constexpr double MUSIC_MATCH_S = 0.001;
    static constexpr double ENGINE_ABOVE_S = 0.5;
    static constexpr double ROOM_TONE_ABOVE_S = 2.0;
    // Far above any sample of ours.
    static constexpr std::uintmax_t FILE_CAP_BYTES = std::uintmax_t{32} << 20U;

    // The problems of one WAV file's bytes; its length in seconds goes to `length_s` when it has a header.
    [[nodiscard]] static std::vector<std::string> check_wav(std::span<const std::uint8_t> bytes,
                                                            double* length_s = nullptr);
    // The problems of one Ogg file's bytes; its decoded length in seconds goes to `length_s`.
    [[nodiscard]] static std::vector<std::string> check_ogg(std::span<const std::uint8_t> bytes,
                                                            double* length_s = nullptr);
    // Every rule over a folder of the host (the library's folder).
    [[nodiscard]] static SampleReport check_folder(const std::filesystem::path& dir);
};

} // namespace razebrook
