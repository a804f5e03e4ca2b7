// The debris and dust pools: throwing, crumbling, heaping and puffing from one seeded stream, the bounce
// on the ground plane, the fades, and writing the two instanced layers.
#include "game/yard_debris.h"

#include "engine/draw/mesh.h"
#include "game/operator_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace razebrook
{

namespace
{

constexpr double TAU = 2.0 * std::numbers::pi;

// Screens input before it enters a pool, where one NaN would carry on through the later steps into
// the instance transforms.
bool finite(glm::dvec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool finite(glm::dvec4 v) { return finite(glm::dvec3(v)) && std::isfinite(v.w); }

glm::dvec3 crumble_colour(int mat)
{
    // The layer is clamped, so -1 takes the first colour and too high a number the last.
    const auto i = static_cast<std::size_t>(std::clamp(mat, 0, BuildingView::LAYER_COUNT - 1));
    return YardDebris::CRUMBLE_COLOURS[i];
}

// The basis carries both turn and scale; the position goes into the fourth column, as GLM stores
// matrices by column.
glm::mat4 placed(glm::dmat3 basis, glm::dvec3 at)
{
    glm::mat4 m{glm::mat3(basis)};
    m[3] = glm::vec4(glm::vec3(at), 1.0F);
    return m;
}

// The chunk's turn: yaw about y after the pitch about x.
glm::dmat3 turned(glm::dvec3 ang)
{
    const double cx = std::cos(ang.x);
    const double sx = std::sin(ang.x);
    const double cy = std::cos(ang.y);
    const double sy = std::sin(ang.y);
    // GLM takes columns, so each vector here is where one axis ends up: rx sends y to (0, cx, sx).
    const glm::dmat3 rx(glm::dvec3(1, 0, 0), glm::dvec3(0, cx, sx), glm::dvec3(0, -sx, cx));
    const glm::dmat3 ry(glm::dvec3(cy, 0, -sy), glm::dvec3(0, 1, 0), glm::dvec3(sy, 0, cy));
    return ry * rx;
}

// Every entry's pos, in list order.
template <typename T> std::vector<glm::dvec3> positions_of(const std::vector<T>& list)
{
    std::vector<glm::dvec3> out;
    out.reserve(list.size());
    for (const T& item : list)
    {
        out.push_back(item.pos);
    }
    return out;
}

} // namespace

YardDebris::YardDebris()
{
    _debris = std::make_shared<MultiMesh>(Mesh::box(glm::vec3(CHUNK_BOX)), DEBRIS_POOL, true);
    _debris->set_visible_count(0);
    _dust = std::make_shared<MultiMesh>(Mesh::quad(glm::vec2(1.0F)), DUST_POOL, true);
    _dust->set_visible_count(0);
    _dust->billboard = true;
    _debris_material = std::make_shared<StandardMaterial>();
    _debris_material->roughness = 0.95F;
}

std::unique_ptr<MultiMeshInstance3D> YardDebris::make_debris_layer() const
{
    // The layer shares this object's multimesh, so what _advance_debris writes later shows without
    // touching the layer again.
    return std::make_unique<MultiMeshInstance3D>("Debris", _debris, _debris_material);
}

std::unique_ptr<MultiMeshInstance3D> YardDebris::make_dust_layer(std::shared_ptr<Texture> disc) const
{
    auto m = std::make_shared<StandardMaterial>();
    m->unshaded = true;
    m->alpha_blend = true;
    m->billboard = true;
    m->cast_shadow = false;
    m->albedo_texture = std::move(disc);
    auto layer = std::make_unique<MultiMeshInstance3D>("Dust", _dust, m);
    layer->set_cast_shadow(false);
    return layer;
}

// [SECTION] Feeding

glm::dvec3 YardDebris::_u3(glm::dvec3 lo, glm::dvec3 hi)
{
    // One statement per draw fixes the order x, y, z. Written as function arguments, the draws
    // could run in any order and the same seed could give other results.
    const double x = _u(lo.x, hi.x);
    const double y = _u(lo.y, hi.y);
    const double z = _u(lo.z, hi.z);
    return {x, y, z};
}

glm::dvec3 YardDebris::_turn()
{
    const double x = _u(0.0, TAU);
    const double y = _u(0.0, TAU);
    return {x, y, 0.0};
}

// The layers keep their last instances until the next _advance_debris and _advance_dust write the
// new counts.
void YardDebris::reset()
{
    chunks.clear();
    puffs.clear();
    _landings = 0;
    _heaped = 0;
}

glm::dvec3 YardDebris::_across(glm::dvec3 toward)
{
    const glm::dvec3 flat{toward.x, 0.0, toward.z};
    const double len = glm::length(flat);
    // Written as a negated test so that a NaN length takes the fallback as well.
    if (!(len >= 0.01))
    {
        return {0.0, 0.0, -1.0};
    }
    // A quarter turn in the ground plane: toward (3, 0, 4) has length 5 and gives (0.8, 0, -0.6).
    return glm::dvec3(flat.z, 0.0, -flat.x) / len;
}

// The limits in the check come from the draws below: ahead reaches 1.3, while aside at 1.6 plus up
// at 2.25 makes 3.85. Change them together.
void YardDebris::burst(glm::dvec3 at, glm::dvec3 toward, int n, double force, glm::dvec4 colour)
{
    // The fastest throw must stay finite too, else the lens that keeps clear of the debris turns NaN.
    if (!finite(at) || !finite(colour) ||
        !std::isfinite((glm::length(toward) * 1.3 + 3.85) * std::abs(force)))
    {
        return;
    }
    const glm::dvec3 side = _across(toward);
    for (int i = 0; i < n; ++i)
    {
        // A full pool drops the new chunks; those in flight are not replaced.
        if (chunks.size() >= static_cast<std::size_t>(DEBRIS_POOL))
        {
            return;
        }
        DebrisChunk c;
        // The order of the draws is part of the result: moving one changes this throw and what
        // follows it in the seeded stream.
        const double life = _u(1.4, 2.6);
        c.pos = at + side * _u(-0.5, 0.5);
        c.pos.y += _u(-0.6, 0.6);
        const double ahead = _u(0.6, 1.3);
        const double aside = _u(-1.6, 1.6);
        const double up = _u(0.5, 2.25);
        c.vel = (toward * ahead + side * aside + glm::dvec3(0.0, up, 0.0)) * force;
        c.ang = _turn();
        c.spin = _u(-9.0, 9.0);
        c.life = life;
        c.span = life;
        c.size = _u(0.6, 1.8);
        c.colour = colour;
        chunks.push_back(c);
    }
}

void YardDebris::_crumble(const std::vector<BreakRecord>& breaks)
{
    int made = 0;
    for (const BreakRecord& b : breaks)
    {
        if (!finite(b.pos) || !finite(b.size))
        {
            continue;
        }
        // Small pieces give one chunk: a 0.5 m cube has volume 0.125 and makes one, a 1 by 1 by
        // 0.5 piece makes two.
        const int n = b.size.x * b.size.y * b.size.z < 0.15 ? 1 : 2;
        const glm::dvec3 colour = crumble_colour(b.mat);
        for (int i = 0; i < n; ++i)
        {
            // Reaching either limit ends the whole list, so the breaks after it leave no chunks.
            if (made >= CRUMBLE_PER_FRAME || chunks.size() >= static_cast<std::size_t>(DEBRIS_POOL))
            {
                return;
            }
            ++made;
            DebrisChunk c;
            const double life = _u(1.4, 2.6);
            // The offset is scaled by the size on each axis, so chunks start inside the piece's
            // own box: a width of 2 spreads them from -1 to 1.
            c.pos = b.pos + _u3(glm::dvec3(-0.5), glm::dvec3(0.5)) * b.size;
            c.vel = _u3({-0.6, 0.0, -0.6}, {0.6, 0.6, 0.6});
            c.ang = _turn();
            c.spin = _u(-5.0, 5.0);
            c.life = life;
            c.span = life;
            // The larger of width and height sets the scale: 1.0 gives 1.2, while 0.3 is raised to
            // 0.8 and 3.0 held at 2.2.
            c.size = std::clamp(1.2 * std::max(b.size.x, b.size.y), 0.8, 2.2);
            c.colour = glm::dvec4(colour, 1.0);
            chunks.push_back(c);
        }
    }
}

void YardDebris::_land(const std::vector<glm::dvec3>& points)
{
    for (const glm::dvec3& p : points)
    {
        if (!finite(p))
        {
            continue;
        }
        ++_landings;
        // The heap takes its pool slot before the burst, so when one slot is left the lasting
        // chunk wins.
        _heap(p);
        if (_landings % LANDING_EVERY == 0)
        {
            burst(p, {0.0, 1.0, 0.0}, 1, 1.1, CONCRETE);
            dust(p, 1, 0.8);
        }
    }
}

void YardDebris::_heap(glm::dvec3 at)
{
    // Heap chunks stay until reset, so the limit of 110 keeps half of the 220 slots for flying
    // debris.
    if (_heaped >= HEAP_MAX || chunks.size() >= static_cast<std::size_t>(DEBRIS_POOL))
    {
        return;
    }
    ++_heaped;
    // Cutting off the fraction gives a layer from 0 to 5, and crumble_colour clamps a draw of
    // exactly 6.
    const auto pick = static_cast<int>(_u(0.0, 6.0));
    DebrisChunk c;
    const double px = _u(-0.5, 0.5);
    const double pz = _u(-0.5, 0.5);
    c.pos = at + glm::dvec3(px, 0.5, pz);
    c.vel = _u3({-0.5, 0.0, -0.5}, {0.5, 0.8, 0.5});
    c.ang = _turn();
    c.spin = _u(-4.0, 4.0);
    c.life = 1.0;
    c.span = 1.0;
    // Having keep set at all exempts the chunk from ageing and fading; its value says whether it
    // still moves.
    c.keep = true;
    c.size = _u(1.0, 2.2);
    const glm::dvec3 base(CONCRETE);
    // Goes six tenths of the way from concrete to the picked colour: a green of 0.34 against 0.61
    // comes out at 0.448.
    c.colour = glm::dvec4(base + (crumble_colour(pick) - base) * 0.6, 1.0);
    chunks.push_back(c);
}

void YardDebris::dust(glm::dvec3 at, int n, double size)
{
    // The factor 4 lies above the top outward speed of 3.4, so an accepted size cannot overflow
    // the velocity.
    if (!finite(at) || !std::isfinite(size * 4.0))
    {
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        if (puffs.size() >= static_cast<std::size_t>(DUST_POOL))
        {
            return;
        }
        // Each puff gets its own slice of the circle and a random place in it: with n = 4, puff 1
        // lands between a quarter and a half turn.
        const double a = TAU * (i + _u(0.0, 1.0)) / n;
        const glm::dvec3 out{std::cos(a), 0.0, std::sin(a)};
        const double life = _u(1.3, 2.4);
        DustPuff p;
        p.pos = at + out * _u(0.0, 0.5) * size;
        const double speed = _u(2.0, 3.4);
        const double up = _u(0.3, 0.9);
        p.vel = out * speed * size + glm::dvec3(0.0, up, 0.0);
        p.life = life;
        p.span = life;
        p.size = size * _u(0.7, 1.2);
        puffs.push_back(p);
    }
}

void YardDebris::dust_cloud(const FallRecord& fall)
{
    const PlanRect r = BuildingView::_rect(fall.footprint);
    // The negated test turns away NaN sizes along with empty ones; the sum then catches an
    // infinite or NaN value in any of the four.
    if (!(r.size.x > 0.0 && r.size.y > 0.0) ||
        !std::isfinite(r.position.x + r.position.y + r.size.x + r.size.y))
    {
        return;
    }
    // Counted once before the loop, so the cloud fills the pool exactly. With a full pool n is 0
    // and the loop, with its division by n, does not run.
    const int n = DUST_POOL - static_cast<int>(puffs.size());
    const Vec2 centre{r.position.x + r.size.x / 2.0, r.position.y + r.size.y / 2.0};
    for (int i = 0; i < n; ++i)
    {
        const double a = TAU * (i + _u(0.0, 1.0)) / n;
        // The points lie on the ellipse that fits the footprint: one of 10 by 4 reaches 5 and 2
        // from its centre.
        const Vec2 edge{centre.x + std::cos(a) * r.size.x / 2.0, centre.y + std::sin(a) * r.size.y / 2.0};
        const glm::dvec3 at = OperatorCamera::world(edge, _u(0.3, 1.6));
        // The sine changes sign for scene z but not for plan y above, so this points outward as
        // long as OperatorCamera::world maps plan y to minus z.
        const glm::dvec3 out{std::cos(a), 0.0, -std::sin(a)};
        const glm::dvec3 roll = glm::dvec3(1.6 * out.x, 0.0, out.z) * _u(1.2, 3.2);
        const double life = _u(3.0, 5.0);
        DustPuff p;
        p.pos = at;
        p.vel = roll + glm::dvec3(0.0, _u(0.2, 0.8), 0.0);
        p.life = life;
        p.span = life;
        p.size = _u(1.2, 2.2);
        // The lower drag lets the cloud roll further: after one second it keeps about 61 % of its
        // speed, against 25 % at the default.
        p.drag = CLOUD_DRAG;
        puffs.push_back(p);
    }
}

// [SECTION] Stepping and drawing

void YardDebris::_advance_debris(double dt)
{
    // A negative or non-finite dt counts as 0: nothing moves, but the layer is still written.
    const double step = std::isfinite(dt) && dt > 0.0 ? dt : 0.0;
    std::vector<DebrisChunk> kept;
    kept.reserve(chunks.size());
    for (DebrisChunk c : chunks)
    {
        // Half the chunk box's height of 0.16 times the scale, so a flat chunk rests on the
        // ground: size 2 stops at 0.16.
        const double rest = 0.08 * c.size;
        if (c.keep.has_value())
        {
            if (*c.keep)
            {
                c.vel.y -= GRAVITY * step;
                c.pos += c.vel * step;
                if (c.pos.y < rest)
                {
                    c.pos.y = rest;
                    // The absolute value turns the fall into a rise with a fifth of the speed: -5
                    // becomes 1.
                    c.vel = {0.4 * c.vel.x, 0.2 * std::abs(c.vel.y), 0.4 * c.vel.z};
                    // Tested on ground contact alone, so a chunk that is slow at the top of its
                    // arc does not freeze in the air.
                    if (glm::length(c.vel) < 0.25)
                    {
                        c.keep = false;
                    }
                }
                c.ang.x += c.spin * step;
                c.ang.y += 0.7 * c.spin * step;
            }
            kept.push_back(c);
            continue;
        }
        c.life -= step;
        if (c.life <= 0.0)
        {
            continue;
        }
        c.vel.y -= GRAVITY * step;
        c.pos += c.vel * step;
        if (c.pos.y < rest)
        {
            c.pos.y = rest;
            c.vel = {0.55 * c.vel.x, 0.25 * std::abs(c.vel.y), 0.55 * c.vel.z};
        }
        c.ang.x += c.spin * step;
        c.ang.y += 0.7 * c.spin * step;
        kept.push_back(c);
    }
    chunks = std::move(kept);
    // Dropped chunks shift those behind them, so all instances are written anew from index 0.
    for (std::size_t k = 0; k < chunks.size(); ++k)
    {
        const DebrisChunk& c = chunks[k];
        // A flying chunk fades by shrinking over its last half second, with its colour unchanged:
        // 0.25 s left draws it at half size.
        const double fade = c.keep.has_value() ? 1.0 : std::clamp(c.life / 0.5, 0.0, 1.0);
        const int i = static_cast<int>(k);
        _debris->set_instance_transform(i, placed(turned(c.ang) * (c.size * fade), c.pos));
        _debris->set_instance_color(i, glm::vec4(c.colour));
    }
    _debris->set_visible_count(static_cast<int>(chunks.size()));
}

double YardDebris::_puff_alpha(double age)
{
    // Held at 0, since a negative base with the power 1.5 would give NaN.
    const double left = std::max(1.0 - age, 0.0);
    return 0.5 * std::pow(left, 1.5) * std::clamp(age / 0.08, 0.0, 1.0);
}

void YardDebris::_advance_dust(double dt)
{
    const double step = std::isfinite(dt) && dt > 0.0 ? dt : 0.0;
    std::vector<DustPuff> kept;
    kept.reserve(puffs.size());
    for (DustPuff p : puffs)
    {
        p.life -= step;
        if (p.life <= 0.0)
        {
            continue;
        }
        // Exponential decay makes the speed independent of the frame rate: two half steps slow a
        // puff as much as one whole step.
        p.vel *= std::exp(-p.drag.value_or(DEFAULT_DRAG) * step);
        p.pos += p.vel * step;
        kept.push_back(p);
    }
    puffs = std::move(kept);
    for (std::size_t k = 0; k < puffs.size(); ++k)
    {
        const DustPuff& p = puffs[k];
        // Expired puffs are gone by now, so life is above 0 and the age stays below 1.
        const double age = 1.0 - p.life / p.span;
        const double radius = p.size * (0.7 + 1.8 * age);
        const int i = static_cast<int>(k);
        // The quad is one unit wide, so it is scaled by the diameter: size 1 at age 0.5 has radius
        // 1.6 and scale 3.2.
        _dust->set_instance_transform(i, placed(glm::dmat3(2.0 * radius), p.pos));
        _dust->set_instance_color(i, glm::vec4(glm::dvec4(DUST, _puff_alpha(age))));
    }
    _dust->set_visible_count(static_cast<int>(puffs.size()));
}

void YardDebris::_warm(glm::dvec3 at, MultiMesh* arc)
{
    if (_warm_left <= 0)
    {
        return;
    }
    // A call uses up one warm-up frame even when no layer needs an instance.
    --_warm_left;
    for (MultiMesh* layer : {arc, _debris.get(), _dust.get()})
    {
        // A layer with something to draw is left alone. The check reads the counts set by the
        // advance steps, and those steps would also wipe the warm-up instance, so this has to run
        // after them.
        if (layer == nullptr || layer->instance_count() < 1 || layer->visible_count() != 0)
        {
            continue;
        }
        layer->set_instance_transform(0, placed(glm::dmat3(0.001), at));
        // A layer without colours cannot be made clear and relies on the tiny scale alone.
        if (layer->use_colors())
        {
            layer->set_instance_color(0, glm::vec4(glm::dvec4(DUST, 0.0)));
        }
        layer->set_visible_count(1);
    }
}

// [SECTION] Readings

std::vector<glm::dvec3> YardDebris::debris_positions() const { return positions_of(chunks); }

std::vector<glm::dvec3> YardDebris::dust_positions() const { return positions_of(puffs); }

double YardDebris::dust_alpha() const
{
    double sum = 0.0;
    for (const DustPuff& p : puffs)
    {
        // Uses the same age and curve as _advance_dust, so the sum matches the opacity written at
        // the last step if the puffs have not changed since.
        sum += _puff_alpha(1.0 - p.life / p.span);
    }
    return sum;
}

} // namespace razebrook
