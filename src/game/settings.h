// Turns a volume level of the career's settings into the decibels an audio bus is set to.
#pragma once

namespace razebrook
{

class Settings
{
  public:
    Settings() = delete;

    static constexpr double SILENT_DB = -80.0;
    static constexpr double SILENT_LEVEL = 0.0001; // at or under this level a bus is silent

    // SILENT_DB at or under SILENT_LEVEL, and for a level that is no number; otherwise the level held to
    // 0..1 in decibels, 20 log10(level).
    [[nodiscard]] static double volume_db(double linear);
};

} // namespace razebrook
