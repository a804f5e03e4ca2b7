// A listener for the swing yard's tests: records every one of the yard's nine signals, in order, with the
// step number it came in, as short readable lines.
#pragma once

#include "sim/swing_yard.h"

#include <cstdio>
#include <string>
#include <vector>

namespace razebrook::testing
{

class YardLog
{
  public:
    explicit YardLog(SwingYard& yard) : _yard(yard)
    {
        _links.push_back(yard.struck.connect(
            [this](int kind, int index, double speed, bool broke) {
                add("struck " + kind_name(kind) + num(index) + speed_text(speed) +
                    (broke ? " broke" : " held"));
            }));
        _links.push_back(
            yard.knocked.connect([this](int kind, int index, double speed)
                                 { add("knocked " + kind_name(kind) + num(index) + speed_text(speed)); }));
        _links.push_back(yard.clanged.connect([this](double speed) { add("clanged" + speed_text(speed)); }));
        _links.push_back(yard.tracks_changed.connect([this](bool lifted)
                                                     { add(lifted ? "tracks lifted" : "tracks down"); }));
        _links.push_back(yard.cascaded.connect(
            [this](std::int64_t index, std::int64_t chain)
            { add("cascaded " + std::to_string(index) + " chain " + std::to_string(chain)); }));
        _links.push_back(
            yard.fell.connect([this](const FallRecord& f)
                              { add(f.kind == Building::PANCAKE ? "fell pancake" : "fell topple"); }));
        _links.push_back(yard.landed.connect([this](const FallRecord&) { add("landed"); }));
        _links.push_back(yard.cleared.connect([this] { add("cleared"); }));
        _links.push_back(yard.reported.connect([this](const std::string& e) { add("reported " + e); }));
    }

    // Steps the yard once at dt, counting steps from 1.
    void step(double dt = 1.0 / 60.0)
    {
        ++_step;
        _yard.advance(dt);
    }

    [[nodiscard]] int step_number() const { return _step; }
    void set_step(int step) { _step = step; }

    // The lines, each "step: what".
    std::vector<std::string> lines;
    // The lines without their step numbers.
    std::vector<std::string> events;

    // The step of the first line that reads `what`, or -1.
    [[nodiscard]] int step_of(const std::string& what) const
    {
        for (std::size_t i = 0; i < events.size(); ++i)
        {
            if (events[i] == what)
            {
                return _steps[i];
            }
        }
        return -1;
    }

    [[nodiscard]] int count_of(const std::string& what) const
    {
        int n = 0;
        for (const auto& e : events)
        {
            n += e == what ? 1 : 0;
        }
        return n;
    }

  private:
    static std::string kind_name(int kind)
    {
        return kind == SwingYard::INFILL ? "infill" : (kind == SwingYard::COLUMN ? "column" : "part");
    }
    static std::string num(int n) { return " " + std::to_string(n); }
    static std::string speed_text(double speed)
    {
        char text[32];
        std::snprintf(text, sizeof text, " %.2f", speed);
        return text;
    }
    void add(const std::string& what)
    {
        events.push_back(what);
        _steps.push_back(_step);
        lines.push_back(std::to_string(_step) + ": " + what);
    }

    SwingYard& _yard;
    int _step = 0;
    std::vector<int> _steps;
    std::vector<Connection> _links;
};

} // namespace razebrook::testing
