// Lays out a building's parts from its spec in the one fixed order that names them everywhere.
#include "sim/building_parts.h"

#include "sim/tuning.h"

#include <algorithm>
#include <cstddef>

namespace razebrook
{

namespace
{

// A box of the given kind and material; the caller fills in what differs from a plain soft part.
PartRecord box(std::int64_t kind, const char* mat, std::int64_t storey, double x, double y, double w,
               double d, double z0, double z1, double strength)
{
    PartRecord part;
    part.kind = kind;
    part.mat = mat;
    part.storey = storey;
    part.x = x;
    part.y = y;
    part.w = w;
    part.d = d;
    part.z0 = z0;
    part.z1 = z1;
    part.strength = strength;
    return part;
}

// The frame is concrete, hidden and hard.
PartRecord frame(std::int64_t kind, std::int64_t storey, double x, double y, double w, double d, double z0,
                 double z1, double strength)
{
    PartRecord part = box(kind, "concrete", storey, x, y, w, d, z0, z1, strength);
    part.soft = false;
    part.hidden = true;
    return part;
}

} // namespace

std::vector<PartRecord> BuildingParts::layout(const BuildingSpec& spec)
{
    std::vector<PartRecord> parts;

    const double x0 = spec.plate.position.x;
    const double y0 = spec.plate.position.y;
    const double x1 = spec.plate.end().x;
    const double y1 = spec.plate.end().y;
    const double depth = y1 - y0;
    const double storey = spec.storey;
    const double room = storey - SLAB;
    const std::int64_t floors = spec.floors;
    const WindowLook look = WINDOW_LOOK[static_cast<std::size_t>(std::clamp<std::int64_t>(spec.look, 0, 2))];

    std::vector<double> front_lines;
    double back_row = y0;
    for (const ColumnEntry& column : spec.columns)
    {
        if (column.row == 0)
        {
            front_lines.push_back(column.x);
        }
        back_row = std::max(back_row, column.y + column.r);
    }
    std::sort(front_lines.begin(), front_lines.end());
    const std::size_t bays = std::max<std::size_t>(front_lines.size(), 2) - 1;

    // Ground-floor end panels beside the outer front columns, sized from a standard column whatever the
    // corner column's kind, so the views can size theirs the same way.
    if (!front_lines.empty())
    {
        const double r = Tuning::column_radius(Tuning::COL_STANDARD);
        const double lw = front_lines.front() - r - x0;
        const double rw = x1 - (front_lines.back() + r);
        if (lw > 0.01)
        {
            parts.push_back(box(PANEL, "brick", 0, x0 + lw / 2.0, y0 + FACE_THICK / 2.0, lw, FACE_THICK, 0.0,
                                room, PANEL_STRENGTH));
        }
        if (rw > 0.01)
        {
            parts.push_back(box(PANEL, "brick", 0, x1 - rw / 2.0, y0 + FACE_THICK / 2.0, rw, FACE_THICK, 0.0,
                                room, PANEL_STRENGTH));
        }
    }

    // Side walls in front and back halves, then the back wall bay by bay, storey by storey.
    for (std::int64_t k = 0; k < floors; ++k)
    {
        const double h0 = static_cast<double>(k) * storey;
        const double carries = k == 0 ? WALL_CARRIES : 0.0;
        for (const double x : {x0 + WALL / 2.0, x1 - WALL / 2.0})
        {
            for (const double y : {y0 + 0.25 * depth, y0 + 0.75 * depth})
            {
                PartRecord side =
                    box(SIDE, "brick", k, x, y, WALL, depth / 2.0, h0, h0 + room, SIDE_STRENGTH);
                side.carries = carries;
                parts.push_back(side);
            }
        }
        const double wb = (x1 - x0) / static_cast<double>(bays);
        for (std::size_t b = 0; b < bays; ++b)
        {
            PartRecord back = box(BACK, "brick", k, x0 + wb * (static_cast<double>(b) + 0.5), y1 - WALL / 2.0,
                                  wb, WALL, h0, h0 + room, BACK_STRENGTH);
            back.carries = carries;
            parts.push_back(back);
        }
    }

    const double py = std::min(back_row + PARTITION_PAST, y1 - WALL - 1.0);
    parts.push_back(box(PARTITION, "plaster", 0, (x0 + x1) / 2.0, py, x1 - x0 - 2.0 * WALL, PARTITION_THICK,
                        0.0, room, PARTITION_STRENGTH));

    // Upper fronts: the end segments and any segment too narrow for a window are one panel each.
    std::vector<double> lines;
    lines.push_back(x0);
    lines.insert(lines.end(), front_lines.begin(), front_lines.end());
    lines.push_back(x1);
    for (std::int64_t k = 1; k < floors; ++k)
    {
        const double h0 = static_cast<double>(k) * storey;
        const double h1 = h0 + room;
        const double sill_line = h0 + look.sill;
        const double head_line = h1 - look.head;
        const double face_y = y0 + WALL / 2.0;
        for (std::size_t s = 0; s + 1 < lines.size(); ++s)
        {
            const double a = lines[s];
            const double b = lines[s + 1];
            const double sw = b - a;
            const double m = (a + b) / 2.0;
            const bool end_segment = s == 0 || s + 2 == lines.size();
            if (end_segment || sw < 2.0 * look.pier + 0.6)
            {
                parts.push_back(box(PANEL, "brick", k, m, face_y, sw, WALL, h0, h1, PANEL_STRENGTH));
                continue;
            }
            parts.push_back(box(PANEL, "brick", k, m, face_y, sw, WALL, h0, sill_line, PANEL_STRENGTH));
            parts.push_back(box(PANEL, "brick", k, m, face_y, sw, WALL, head_line, h1, PANEL_STRENGTH));
            parts.push_back(box(PANEL, "brick", k, a + look.pier / 2.0, face_y, look.pier, WALL, sill_line,
                                head_line, PANEL_STRENGTH));
            parts.push_back(box(PANEL, "brick", k, b - look.pier / 2.0, face_y, look.pier, WALL, sill_line,
                                head_line, PANEL_STRENGTH));
            parts.push_back(box(WINDOW, "glass", k, m, y0 + GLASS_SET, sw - 2.0 * look.pier, GLASS_THICK,
                                sill_line, head_line, WINDOW_STRENGTH));
        }
    }

    // The hidden frame: a column over each ground column in every upper storey.
    for (const ColumnEntry& column : spec.columns)
    {
        for (std::int64_t k = 1; k < floors; ++k)
        {
            const double z0 = static_cast<double>(k) * storey;
            parts.push_back(frame(FRAME_COLUMN, k, column.x, column.y, 2.0 * column.r, 2.0 * column.r, z0,
                                  z0 + room, Tuning::column_strength(column.kind)));
        }
    }

    // Edge beams of every floor slab and of the roof: front, back, left, right.
    for (std::int64_t k = 1; k <= floors; ++k)
    {
        const double top = static_cast<double>(k) * storey;
        const double mx = (x0 + x1) / 2.0;
        const double my = (y0 + y1) / 2.0;
        const double across = x1 - x0;
        const double along = depth - 2.0 * BEAM_DEPTH;
        parts.push_back(
            frame(BEAM, k, mx, y0 + BEAM_DEPTH / 2.0, across, BEAM_DEPTH, top - SLAB, top, BEAM_STRENGTH));
        parts.push_back(
            frame(BEAM, k, mx, y1 - BEAM_DEPTH / 2.0, across, BEAM_DEPTH, top - SLAB, top, BEAM_STRENGTH));
        parts.push_back(
            frame(BEAM, k, x0 + BEAM_DEPTH / 2.0, my, BEAM_DEPTH, along, top - SLAB, top, BEAM_STRENGTH));
        parts.push_back(
            frame(BEAM, k, x1 - BEAM_DEPTH / 2.0, my, BEAM_DEPTH, along, top - SLAB, top, BEAM_STRENGTH));
    }

    return parts;
}

} // namespace razebrook
