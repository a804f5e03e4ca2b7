// The part showcase states: one part fitted at its rung on a fresh yard, under its own lens.
#include "game/part_frames.h"

#include "game/floor_probe.h"
#include "game/main.h"

#include <algorithm>
#include <string>

namespace razebrook
{

DevStates PartFrames::describe()
{
    DevStates out;
    for (const Rung& r : RUNGS)
    {
        out.push_back({std::string(r.state), std::string(r.description)});
    }
    return out;
}

bool PartFrames::knows(std::string_view name)
{
    return std::any_of(RUNGS.begin(), RUNGS.end(), [name](const Rung& r) { return r.state == name; });
}

std::optional<PartFrames::Lens> PartFrames::_lens_of(std::string_view name)
{
    for (const Lens& lens : LENSES)
    {
        if (lens.state == name)
        {
            return lens;
        }
    }
    return std::nullopt;
}

bool PartFrames::seek(Main& m, std::string_view name)
{
    if (!knows(name))
    {
        return false;
    }
    m.freeze();
    for (const Rung& r : RUNGS)
    {
        if (r.state != name)
        {
            continue;
        }
        (void)m.state.discover_upgrade(r.part);
        if (const MechProgress::EntryPtr entry = m.state.progress->get_entry(std::string(r.part)))
        {
            entry->level = r.rung;
        }
    }
    m._reset_yard(); // its loadout now carries the rung
    if (const std::optional<Lens> lens = _lens_of(name))
    {
        m._dev_lens = CameraShot{lens->eye, lens->focus};
    }
    m.advance(SETTLE_S, 1.0 / 60.0);
    return true;
}

void PartFrames::boot(Main& m)
{
    const std::string wanted = FloorProbe::reading_state();
    if (!knows(wanted))
    {
        return;
    }
    m._collapse_loop = false;
    (void)m.dev_seek(wanted);
}

} // namespace razebrook
