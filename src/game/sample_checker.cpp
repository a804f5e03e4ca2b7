// Checking the sound library's files byte by byte, without trusting the engine's forgiving decoder.
#include "game/sample_checker.h"

#include "engine/audio/audio_stream.h"
#include "engine/audio/le_bytes.h"
#include "engine/platform/log.h"
#include "game/audio.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace razebrook
{

namespace
{

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return s;
}

struct Read
{
    bool ok = false;
    std::string why;
    std::vector<std::uint8_t> bytes;
};

// A regular file's bytes; pipes and devices are never opened, so a FIFO cannot stall the check.
Read read_file(const std::filesystem::path& p)
{
    std::error_code ec;
    if (!std::filesystem::exists(p, ec))
    {
        return {false, "is missing", {}};
    }
    if (!std::filesystem::is_regular_file(p, ec))
    {
        return {false, "is not a regular file", {}};
    }
    if (std::filesystem::file_size(p, ec) > SampleChecker::FILE_CAP_BYTES || ec)
    {
        return {false, "is too large to be one of the library's samples", {}};
    }
    std::ifstream in(p, std::ios::binary);
    if (!in)
    {
        return {false, "cannot be read", {}};
    }
    Read r;
    r.ok = true;
    r.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}

} // namespace

std::vector<std::string> SampleChecker::check_wav(std::span<const std::uint8_t> b, double* length_s)
{
    std::vector<std::string> out;
    if (b.size() < HEADER_BYTES || !has_tag(b, 0, "RIFF") || !has_tag(b, 8, "WAVE") ||
        !has_tag(b, 12, "fmt ") || read_u32_le(b, 16) != 16 || !has_tag(b, 36, "data"))
    {
        out.emplace_back("has no plain 44-byte WAV header (RIFF, WAVE, a 16-byte fmt chunk, then data)");
        return out;
    }
    if (read_u16_le(b, 20) != 1 || read_u16_le(b, 34) != 16)
    {
        out.emplace_back("is not 16-bit PCM");
    }
    if (read_u16_le(b, 22) != 1)
    {
        out.push_back(format_text("has %u channels, not one", static_cast<unsigned>(read_u16_le(b, 22))));
    }
    if (read_u32_le(b, 24) != static_cast<std::uint32_t>(RATE_HZ))
    {
        out.push_back(format_text("runs at %u Hz, not %d Hz", read_u32_le(b, 24), RATE_HZ));
    }
    if (read_u32_le(b, 28) != static_cast<std::uint32_t>(RATE_HZ * 2) || read_u16_le(b, 32) != 2)
    {
        out.emplace_back("declares a byte rate or frame size that a mono 16-bit file does not have");
    }
    const std::size_t declared = read_u32_le(b, 40);
    const std::size_t present = b.size() - HEADER_BYTES;
    if (declared != present)
    {
        out.push_back(format_text("declares %zu data bytes but holds %zu", declared, present));
    }
    if (read_u32_le(b, 4) != b.size() - 8)
    {
        out.emplace_back("declares a RIFF size other than the file's");
    }
    const std::size_t samples = std::min(declared, present) / 2;
    if (samples == 0 || present % 2 != 0)
    {
        out.emplace_back("holds no whole samples");
        return out;
    }
    if (length_s != nullptr)
    {
        *length_s = static_cast<double>(samples) / RATE_HZ;
    }
    int peak = 0;
    double sum = 0.0;
    std::size_t counted = 0;
    for (std::size_t i = 0; i < samples; ++i)
    {
        const int v =
            std::abs(static_cast<int>(static_cast<std::int16_t>(read_u16_le(b, HEADER_BYTES + 2 * i))));
        peak = std::max(peak, v);
        if (i % MEAN_STRIDE == 0)
        {
            sum += v;
            ++counted;
        }
    }
    if (peak <= PEAK_ABOVE || peak >= PEAK_BELOW)
    {
        out.push_back(format_text("peaks at %d, outside %d..%d (never silent, never full scale)", peak,
                                  PEAK_ABOVE, PEAK_BELOW));
    }
    const double mean = sum / static_cast<double>(counted);
    if (!(mean > MEAN_ABOVE))
    {
        out.push_back(format_text("has a mean magnitude of %.1f, not above %.0f", mean, MEAN_ABOVE));
    }
    return out;
}

std::vector<std::string> SampleChecker::check_ogg(std::span<const std::uint8_t> bytes, double* length_s)
{
    std::vector<std::string> out;
    AudioStream s;
    if (!has_tag(bytes, 0, "OggS") || AudioStream::decode_ogg(bytes, s) != AudioStatus::OK)
    {
        out.emplace_back("is no Ogg Vorbis file that decodes");
        return out;
    }
    if (length_s != nullptr)
    {
        *length_s = s.length_s();
    }
    if (!(s.length_s() > MUSIC_ABOVE_S))
    {
        out.push_back(format_text("lasts %.3f s, not longer than %.0f s", s.length_s(), MUSIC_ABOVE_S));
    }
    return out;
}

SampleReport SampleChecker::check_folder(const std::filesystem::path& dir)
{
    SampleReport report;
    auto problem = [&report](std::string_view file, const std::string& what)
    { report.problems.push_back(std::string(file) + " " + what + "."); };
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
    {
        report.problems.push_back(dir.string() + " is not a folder.");
        return report;
    }
    std::set<std::string> ours;
    std::vector<double> music;
    for (const GameAudio::Sound& s : GameAudio::SOUNDS)
    {
        ours.insert(std::string(s.file));
        const Read r = read_file(dir / std::string(s.file));
        if (!r.ok)
        {
            problem(s.file, r.why);
            continue;
        }
        double length = 0.0;
        const bool ogg = s.file.ends_with(".ogg");
        for (const std::string& p : ogg ? check_ogg(r.bytes, &length) : check_wav(r.bytes, &length))
        {
            problem(s.file, p);
        }
        if (ogg)
        {
            music.push_back(length);
        }
        if (s.name == "engine" && !(length > ENGINE_ABOVE_S))
        {
            problem(s.file, format_text("lasts %.3f s, not longer than %.1f s", length, ENGINE_ABOVE_S));
        }
        if (s.name == "room_tone" && !(length > ROOM_TONE_ABOVE_S))
        {
            problem(s.file, format_text("lasts %.3f s, not longer than %.1f s", length, ROOM_TONE_ABOVE_S));
        }
    }
    if (music.size() == 2 && std::abs(music[0] - music[1]) > MUSIC_MATCH_S)
    {
        report.problems.push_back(
            format_text("The music layers last %.4f s and %.4f s: more than 1 ms apart, "
                        "so they drift out of phase loop after loop.",
                        music[0], music[1]));
    }
    // Sorted, so the report reads the same on every file system.
    std::set<std::string> strays;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    {
        const std::string name = entry.path().filename().string();
        const std::string ext = lower(entry.path().extension().string());
        if ((ext == ".wav" || ext == ".ogg") && !ours.contains(name))
        {
            strays.insert(name);
        }
    }
    for (const std::string& name : strays)
    {
        problem(name, "is no sample of the library (the folder holds only the library's WAV and Ogg files)");
    }
    return report;
}

} // namespace razebrook
