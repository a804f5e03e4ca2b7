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
            [this](int kind, int index, double speed, bool broke)
            { add(text("struck %s %d %.2f %s", kind_name(kind), index, speed, broke ? "broke" : "held")); }));
        _links.push_back(
            yard.knocked.connect([this](int kind, int index, double speed)
                                 { add(text("knocked %s %d %.2f", kind_name(kind), index, speed)); }));
        _links.push_back(yard.clanged.connect([this](double speed) { add(text("clanged %.2f", speed)); }));
        _links.push_back(yard.tracks_changed.connect([this](bool lifted)
                                                     { add(lifted ? "tracks lifted" : "tracks down"); }));
        _links.push_back(yard.cascaded.connect([this](std::int64_t index, std::int64_t chain)
                                               { add(cascade_line(index, chain)); }));
        _links.push_back(
            yard.fell.connect([this](const FallRecord& f)
                              { add(f.kind == Building::PANCAKE ? "fell pancake" : "fell topple"); }));
        _links.push_back(yard.landed.connect([this](const FallRecord&) { add("landed"); }));
        _links.push_back(yard.cleared.connect([this] { add("cleared"); }));
        _links.push_back(
            yard.reported.connect([this](const std::string& e) { add(text("reported %s", e.c_str())); }));
    }

    // One line of text from a printf format; built in a buffer so no string is ever joined.
    template <typename... Args> static std::string text(const char* format, Args... args)
    {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, format, args...);
        return buffer;
    }

    static std::string cascade_line(std::int64_t index, std::int64_t chain)
    {
        return text("cascaded %lld chain %lld", static_cast<long long>(index), static_cast<long long>(chain));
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
    static const char* kind_name(int kind)
    {
        return kind == SwingYard::INFILL ? "infill" : (kind == SwingYard::COLUMN ? "column" : "part");
    }
    void add(const std::string& what)
    {
        events.push_back(what);
        _steps.push_back(_step);
        lines.push_back(text("%d: %s", _step, what.c_str()));
    }

    SwingYard& _yard;
    int _step = 0;
    std::vector<int> _steps;
    std::vector<Connection> _links;
};

} // namespace razebrook::testing
