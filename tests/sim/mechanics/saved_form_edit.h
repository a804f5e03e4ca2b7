// Damaged saved forms for the mechanics' restore tests: a whole dictionary with keys replaced or one dropped.
#pragma once

#include "sim/mechanics/mech_value.h"

#include <string_view>

namespace razebrook
{

// whole (a dictionary) without the key drop (none when empty), then with every entry of change set on it.
inline MechValue edited(const MechValue& whole, const MechValue::Dict& change, std::string_view drop = {})
{
    MechValue::Dict kept;
    for (const auto& [key, value] : whole.as_dict())
    {
        if (drop.empty() || key != drop)
        {
            kept.emplace_back(key, value);
        }
    }
    MechValue out = MechValue::dict(kept);
    for (const auto& [key, value] : change)
    {
        out.set(key, value);
    }
    return out;
}

} // namespace razebrook
