// Tessellation of draw-list commands.
#include "engine/render/canvas_geometry.h"

#include "engine/draw/draw_list.h"
#include "engine/draw/font.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace razebrook
{

namespace
{

// Turns draw commands into one vertex array, split into batches by texture and clip. tessellate
// visits the commands in order and drives a Builder, which holds the current transform and the
// stacks of outer transforms and clips. A shape calls use to open or continue a batch and then
// appends its triangles; finish closes the last batch. Points are transformed before strokes and
// fringes are built, so stroke widths and this fringe width are in viewport pixels whatever the
// transform.
constexpr float AA_PX = 1.0F;

// Writes into a CanvasGeometry it does not own, which must outlive it. Vertices are only appended,
// and the count of the newest batch is not up to date until the next use or finish.
class Builder
{
  public:
    Builder(CanvasGeometry& out, glm::ivec2 size) : _out(out), _size(size) {}

    // Replaces the current transform without touching the stack; tessellate sets the base this way
    // before the first command.
    void set_transform(const glm::mat3& m) { _m = m; }
    void push_transform(const glm::mat3& m)
    {
        _stack.push_back(_m);
        // Multiplied on the right, the new transform applies first and the enclosing ones after
        // it, so nested drawing stays in its parent's space.
        _m = _m * m;
    }
    void pop_transform()
    {
        // A pop without a matching push changes nothing, so the base transform cannot be lost.
        if (!_stack.empty())
        {
            _m = _stack.back();
            _stack.pop_back();
        }
    }
    [[nodiscard]] glm::vec2 xf(glm::vec2 p) const { return glm::vec2(_m * glm::vec3(p, 1.0F)); }

    // A clip is an axis-aligned pixel rectangle, so this takes the bounds of the four transformed
    // corners. Under a rotation it therefore lets through more than the turned rectangle covers.
    void push_clip(glm::vec2 pos, glm::vec2 size)
    {
        glm::vec2 lo(1e30F);
        glm::vec2 hi(-1e30F);
        for (const glm::vec2 c : {pos, pos + glm::vec2(size.x, 0), pos + size, pos + glm::vec2(0, size.y)})
        {
            const glm::vec2 p = xf(c);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // Rounds outward so that partly covered pixels stay visible: x from 10.4 to 20.2 gives
        // start 10 and width 21 - 10 = 11. r holds x, y, width and height.
        glm::ivec4 r(static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)), 0, 0);
        r.z = static_cast<int>(std::ceil(hi.x)) - r.x;
        r.w = static_cast<int>(std::ceil(hi.y)) - r.y;
        // Each entry is cut to the one below it, so the top entry alone is the clip in force.
        // Rectangles that do not meet give size 0, never a negative one, and are still pushed so
        // that pops stay paired.
        if (!_clips.empty())
        {
            const glm::ivec4 o = _clips.back();
            const int x0 = std::max(r.x, o.x);
            const int y0 = std::max(r.y, o.y);
            const int x1 = std::min(r.x + r.z, o.x + o.z);
            const int y1 = std::min(r.y + r.w, o.y + o.w);
            r = glm::ivec4(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        }
        _clips.push_back(r);
    }
    void pop_clip()
    {
        if (!_clips.empty())
        {
            _clips.pop_back();
        }
    }

    // Expects p in viewport pixels, since nothing is transformed here. Shapes and textures pass
    // mode 0, the glyph fill 1 and the glyph outline 2.
    void vertex(glm::vec2 p, glm::vec4 color, glm::vec2 uv = glm::vec2(0.0F), float mode = 0.0F)
    {
        _out.vertices.push_back(CanvasVertex{p, uv, color, mode});
    }

    // Starts or continues a batch with this texture under the current clip.
    void use(const std::shared_ptr<const Texture>& texture)
    {
        // No clip at all is an empty optional, which differs from a clip of size 0.
        const std::optional<glm::ivec4> clip =
            _clips.empty() ? std::optional<glm::ivec4>{} : std::optional<glm::ivec4>{_clips.back()};
        const auto at = static_cast<std::uint32_t>(_out.vertices.size());
        if (!_out.batches.empty())
        {
            CanvasBatch& last = _out.batches.back();
            // vertex does not touch the count, so it is brought up to date here; the test for an
            // empty batch below relies on it.
            last.count = at - last.first;
            // Same texture and same clip: the next vertices extend this batch. Untextured shapes
            // pass null and so join each other as well.
            if (last.texture == texture && last.scissor == clip)
            {
                return;
            }
            if (last.count == 0)
            {
                _out.batches.pop_back();
            }
        }
        _out.batches.push_back(CanvasBatch{texture, clip, at, 0});
    }
    // Has to run after the last command: until then the last batch keeps the count from the latest
    // use, which is 0 for a batch that was just opened.
    void finish()
    {
        if (!_out.batches.empty())
        {
            CanvasBatch& last = _out.batches.back();
            last.count = static_cast<std::uint32_t>(_out.vertices.size()) - last.first;
            if (last.count == 0)
            {
                _out.batches.pop_back();
            }
        }
    }

    // A convex outline (viewport pixels) filled, with an outward fringe fading to clear.
    void fill_convex(const std::vector<glm::vec2>& pts, glm::vec4 color, bool aa)
    {
        const std::size_t n = pts.size();
        if (n < 3)
        {
            return;
        }
        use(nullptr);
        // The fill is a fan around this point, one triangle for each edge. That covers the shape
        // exactly because a convex outline contains its centroid.
        const glm::vec2 centre = centroid(pts);
        std::vector<glm::vec2> inner = pts;
        std::vector<glm::vec2> outer = pts;
        if (aa)
        {
            // The fringe straddles the outline: full colour half a pixel inside, clear half a
            // pixel outside. Its middle lies on the true edge, so the shape does not look larger.
            const std::vector<glm::vec2> normals = outward_normals(pts, centre);
            for (std::size_t i = 0; i < n; ++i)
            {
                inner[i] = pts[i] - normals[i] * (AA_PX * 0.5F);
                outer[i] = pts[i] + normals[i] * (AA_PX * 0.5F);
            }
        }
        for (std::size_t i = 0; i < n; ++i)
        {
            const std::size_t j = (i + 1) % n;
            vertex(centre, color);
            vertex(inner[i], color);
            vertex(inner[j], color);
        }
        if (aa)
        {
            // Keeps the colour and drops only the alpha, so the fringe fades without shifting
            // towards black.
            const glm::vec4 clear(color.r, color.g, color.b, 0.0F);
            for (std::size_t i = 0; i < n; ++i)
            {
                const std::size_t j = (i + 1) % n;
                quad(inner[i], inner[j], outer[j], outer[i], color, color, clear, clear);
            }
        }
    }

    // The band between two outlines of equal length (outer fringe anti-aliased).
    void band(const std::vector<glm::vec2>& outer, const std::vector<glm::vec2>& inner, glm::vec4 color,
              bool aa)
    {
        // Point i of one outline is joined to point i of the other, so both must start at the same
        // corner and run the same way. Surplus points of a longer outline are ignored.
        const std::size_t n = std::min(outer.size(), inner.size());
        if (n < 2)
        {
            return;
        }
        use(nullptr);
        for (std::size_t i = 0; i < n; ++i)
        {
            const std::size_t j = (i + 1) % n;
            quad(outer[i], outer[j], inner[j], inner[i], color, color, color, color);
        }
        if (aa)
        {
            // Here the whole fringe lies outside the outer outline, unlike in fill_convex, and the
            // inner edge gets none.
            const glm::vec2 centre = centroid(outer);
            const std::vector<glm::vec2> normals = outward_normals(outer, centre);
            const glm::vec4 clear(color.r, color.g, color.b, 0.0F);
            for (std::size_t i = 0; i < n; ++i)
            {
                const std::size_t j = (i + 1) % n;
                quad(outer[i], outer[j], outer[j] + normals[j] * AA_PX, outer[i] + normals[i] * AA_PX, color,
                     color, clear, clear);
            }
        }
    }

    // A stroked path (viewport pixels) with mitred joins, optionally fringed on both sides.
    void stroke(const std::vector<glm::vec2>& pts, bool closed, float width, glm::vec4 color, bool aa)
    {
        // Drops points that repeat the one before. A segment of length 0 has no direction, and
        // normalizing it would spread NaN into the vertices.
        std::vector<glm::vec2> p;
        for (const glm::vec2 q : pts)
        {
            if (p.empty() || glm::distance(p.back(), q) > 1e-4F)
            {
                p.push_back(q);
            }
        }
        // A closed path that ends on its first point would otherwise have a closing segment of
        // length 0.
        if (closed && p.size() > 2 && glm::distance(p.front(), p.back()) <= 1e-4F)
        {
            p.pop_back();
        }
        const std::size_t n = p.size();
        if (n < 2)
        {
            return;
        }
        use(nullptr);
        // Widths under 0.5 are drawn as 0.5, so half is at least 0.25 and a thin or zero width
        // still shows.
        const float half = std::max(width, 0.5F) * 0.5F;
        std::vector<glm::vec2> offsets(n);
        for (std::size_t i = 0; i < n; ++i)
        {
            const bool has_prev = closed || i > 0;
            const bool has_next = closed || i + 1 < n;
            // Adding n first keeps the unsigned index from wrapping below zero: for i = 0 it gives
            // n - 1. At the ends of an open path the wrapped neighbour is fetched but not used.
            const glm::vec2 prev = p[(i + n - 1) % n];
            const glm::vec2 next = p[(i + 1) % n];
            glm::vec2 d_in = has_prev ? glm::normalize(p[i] - prev) : glm::normalize(next - p[i]);
            glm::vec2 d_out = has_next ? glm::normalize(next - p[i]) : d_in;
            const glm::vec2 n_in(-d_in.y, d_in.x);
            const glm::vec2 n_out(-d_out.y, d_out.x);
            glm::vec2 miter = n_in + n_out;
            const float len = glm::length(miter);
            // Where the path turns straight back the two normals cancel out; the incoming normal
            // then serves as the direction.
            miter = len > 1e-4F ? miter / len : n_in;
            // Dividing by the cosine lengthens the offset so that both segments keep their width
            // at the join: a right angle has cosine 0.707 and factor 1.414. The lower bound 0.25
            // limits sharp corners to 4 times the half width.
            const float cosine = std::max(glm::dot(miter, n_in), 0.25F);
            offsets[i] = miter / cosine;
        }
        const glm::vec4 clear(color.r, color.g, color.b, 0.0F);
        // A closed path has one more segment, from the last point back to the first, which the
        // modulo below reaches.
        const std::size_t segments = closed ? n : n - 1;
        for (std::size_t s = 0; s < segments; ++s)
        {
            const std::size_t a = s;
            const std::size_t b = (s + 1) % n;
            const glm::vec2 la = p[a] + offsets[a] * half;
            const glm::vec2 ra = p[a] - offsets[a] * half;
            const glm::vec2 lb = p[b] + offsets[b] * half;
            const glm::vec2 rb = p[b] - offsets[b] * half;
            quad(la, lb, rb, ra, color, color, color, color);
            if (aa)
            {
                // The fringes lie outside the full-width core, one on each side, and use the same
                // mitred offsets so that they stay joined at corners.
                quad(la + offsets[a] * AA_PX, lb + offsets[b] * AA_PX, lb, la, clear, clear, color, color);
                quad(ra, rb, rb - offsets[b] * AA_PX, ra - offsets[a] * AA_PX, color, color, clear, clear);
            }
        }
    }

    // Emits the triangles a b c and a c d. The corners must go around the outline in order;
    // otherwise the two triangles overlap instead of sharing the diagonal a to c.
    void quad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, glm::vec4 ca, glm::vec4 cb, glm::vec4 cc,
              glm::vec4 cd, glm::vec2 ua = {}, glm::vec2 ub = {}, glm::vec2 uc = {}, glm::vec2 ud = {},
              float mode = 0.0F)
    {
        vertex(a, ca, ua, mode);
        vertex(b, cb, ub, mode);
        vertex(c, cc, uc, mode);
        vertex(a, ca, ua, mode);
        vertex(c, cc, uc, mode);
        vertex(d, cd, ud, mode);
    }

  private:
    static glm::vec2 centroid(const std::vector<glm::vec2>& pts)
    {
        glm::vec2 sum(0.0F);
        for (const glm::vec2 q : pts)
        {
            sum += q;
        }
        // The lower bound of 1 avoids a division by zero for an empty list.
        return sum / static_cast<float>(std::max<std::size_t>(pts.size(), 1));
    }
    // Gives each point a unit vector between the normals of its two edges. Unlike in stroke it is
    // not lengthened at corners, so the fringe is a little narrower there.
    static std::vector<glm::vec2> outward_normals(const std::vector<glm::vec2>& pts, glm::vec2 centre)
    {
        const std::size_t n = pts.size();
        std::vector<glm::vec2> out(n);
        for (std::size_t i = 0; i < n; ++i)
        {
            const glm::vec2 prev = pts[(i + n - 1) % n];
            const glm::vec2 next = pts[(i + 1) % n];
            glm::vec2 e1 = pts[i] - prev;
            glm::vec2 e2 = next - pts[i];
            // A corner of radius 0 repeats the same point; its edges of length 0 add a zero normal
            // here instead of NaN.
            glm::vec2 n1 = glm::length(e1) > 1e-5F ? glm::normalize(glm::vec2(e1.y, -e1.x)) : glm::vec2(0.0F);
            glm::vec2 n2 = glm::length(e2) > 1e-5F ? glm::normalize(glm::vec2(e2.y, -e2.x)) : glm::vec2(0.0F);
            glm::vec2 m = n1 + n2;
            // Holds for a point between two repeats of itself, or where the normals cancel; the
            // direction away from the centre takes their place.
            if (glm::length(m) < 1e-5F)
            {
                m = pts[i] - centre;
            }
            m = glm::length(m) > 1e-5F ? glm::normalize(m) : glm::vec2(0.0F);
            // The edge normals point outward for one winding and inward for the other, and a
            // mirroring transform swaps the two. Comparing with the centre settles the sign in
            // both cases.
            if (glm::dot(m, pts[i] - centre) < 0.0F)
            {
                m = -m;
            }
            out[i] = m;
        }
        return out;
    }

    CanvasGeometry& _out;
    glm::ivec2 _size;
    glm::mat3 _m{1.0F};
    std::vector<glm::mat3> _stack;
    // Viewport pixels as x, y, width and height, with the clip in force at the back.
    std::vector<glm::ivec4> _clips;
};

// Outline of a rounded rectangle, clockwise on screen from the top-left corner; each corner gives
// `detail` + 1 points even with a zero radius, so two outlines of one rectangle pair up point by point.
std::vector<glm::vec2> rounded_outline(glm::vec2 lo, glm::vec2 hi, glm::vec4 radius, int detail)
{
    std::vector<glm::vec2> pts;
    // Half the shorter side is the largest radius at which neighbouring corner arcs still do not
    // overlap.
    const float max_r = std::max(0.0F, std::min(hi.x - lo.x, hi.y - lo.y) * 0.5F);
    const glm::vec2 centres[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    const glm::vec2 inward[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    // With y pointing down, growing angles turn clockwise on screen: pi points left and 1.5 pi up,
    // so the top-left arc runs from its left end to its top end.
    const float start[4] = {std::numbers::pi_v<float>, 1.5F * std::numbers::pi_v<float>, 0.0F,
                            0.5F * std::numbers::pi_v<float>};
    for (int c = 0; c < 4; ++c)
    {
        const float r = std::clamp(radius[c], 0.0F, max_r);
        const glm::vec2 centre = centres[c] + inward[c] * r;
        for (int k = 0; k <= detail; ++k)
        {
            // Each corner covers a quarter turn in detail steps: detail 2 gives the top-left
            // corner the angles pi, 1.25 pi and 1.5 pi.
            const float a = start[c] + 0.5F * std::numbers::pi_v<float> * static_cast<float>(k) /
                                           static_cast<float>(std::max(detail, 1));
            pts.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * r);
        }
    }
    return pts;
}

// Shoelace formula. The sign tells the winding: positive for points that run clockwise on screen
// with y pointing down, as in (0,0), (1,0), (1,1), (0,1), which gives 1.
float signed_area(const std::vector<glm::vec2>& p)
{
    float a = 0.0F;
    for (std::size_t i = 0; i < p.size(); ++i)
    {
        const glm::vec2 u = p[i];
        const glm::vec2 v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5F;
}

} // namespace

// Ear clipping: cuts off one corner at a time whose triangle holds no other remaining point. The
// result holds indices into points, three for each triangle; a convex pentagon gives 3 triangles,
// so 9 indices. Fewer than 3 points give an empty result.
std::vector<std::uint32_t> triangulate(const std::vector<glm::vec2>& points)
{
    std::vector<std::uint32_t> out;
    const std::size_t n = points.size();
    if (n < 3)
    {
        return out;
    }
    std::vector<std::uint32_t> idx(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        idx[i] = static_cast<std::uint32_t>(i);
    }
    // Multiplied into the tests below, this makes a convex corner positive for both windings, so
    // the points may run either way.
    const float orientation = signed_area(points) >= 0.0F ? 1.0F : -1.0F;
    // Twice the signed area of a, b, c; its sign tells on which side of the line from a to b the
    // point c lies.
    auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 c)
    { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    std::size_t guard = 0;
    // Each round removes one point or leaves the loop, and guard is a second upper bound on the
    // rounds.
    while (idx.size() > 3 && guard < n * n)
    {
        ++guard;
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i)
        {
            const std::uint32_t ia = idx[(i + idx.size() - 1) % idx.size()];
            const std::uint32_t ib = idx[i];
            const std::uint32_t ic = idx[(i + 1) % idx.size()];
            const glm::vec2 a = points[ia];
            const glm::vec2 b = points[ib];
            const glm::vec2 c = points[ic];
            // A corner that bends inward or lies on a straight line cannot be an ear.
            if (cross(a, b, c) * orientation <= 0.0F)
            {
                continue;
            }
            bool inside = false;
            for (const std::uint32_t k : idx)
            {
                // The triangle's own corners are skipped by index. A different point at the same
                // position is still tested.
                if (k == ia || k == ib || k == ic)
                {
                    continue;
                }
                const glm::vec2 q = points[k];
                // Points exactly on an edge count as inside, so a triangle that touches another
                // remaining point is not cut off.
                if (cross(a, b, q) * orientation >= 0.0F && cross(b, c, q) * orientation >= 0.0F &&
                    cross(c, a, q) * orientation >= 0.0F)
                {
                    inside = true;
                    break;
                }
            }
            if (inside)
            {
                continue;
            }
            out.insert(out.end(), {ia, ib, ic});
            // Erasing keeps the order of the rest. The search then starts again from the front,
            // because positions have shifted and both neighbours now form new corners.
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped)
        {
            break; // not simple: what is left is dropped rather than drawn wrong
        }
    }
    // The last three points need no ear test. After an early stop more than three remain, and
    // nothing is added for them.
    if (idx.size() == 3)
    {
        out.insert(out.end(), {idx[0], idx[1], idx[2]});
    }
    return out;
}

// Appends in list order and does not clear out first, so geometry already in it stays in front of
// the new vertices. State commands change the Builder for the commands that follow them.
void tessellate(const DrawList& list, const glm::mat3& to_viewport, glm::ivec2 viewport_size,
                CanvasGeometry& out)
{
    Builder b(out, viewport_size);
    b.set_transform(to_viewport);
    auto xf_all = [&b](const std::vector<glm::vec2>& pts)
    {
        std::vector<glm::vec2> o;
        o.reserve(pts.size());
        for (const glm::vec2 p : pts)
        {
            o.push_back(b.xf(p));
        }
        return o;
    };
    for (const DrawCommand& command : list.commands())
    {
        if (const auto* r = std::get_if<DrawRect>(&command))
        {
            const glm::vec2 lo = r->drawn_position();
            const glm::vec2 hi = lo + r->drawn_size();
            // A rectangle without area draws nothing, not even its border.
            if (hi.x <= lo.x || hi.y <= lo.y)
            {
                continue;
            }
            const int detail = std::max(r->corner_segments, 1);
            const Corners fr = r->fitted_radius();
            // The order of the corners has to match the one rounded_outline walks.
            const glm::vec4 radius(fr.top_left, fr.top_right, fr.bottom_right, fr.bottom_left);
            const std::vector<glm::vec2> outer = rounded_outline(lo, hi, radius, detail);
            const glm::vec4 bw = glm::max(
                glm::vec4(r->border.left, r->border.top, r->border.right, r->border.bottom), glm::vec4(0.0F));
            // A border with a fully clear colour counts as none, so the fill then reaches the
            // outer outline and gets the fringe itself.
            const bool has_border =
                (bw.x > 0.0F || bw.y > 0.0F || bw.z > 0.0F || bw.w > 0.0F) && r->border_color.a > 0.0F;
            const glm::vec2 ilo = lo + glm::vec2(bw.x, bw.y);
            // Borders wider than the rectangle would put the far corner before the near one; held
            // to ilo, the inner outline shrinks to size 0 instead of turning inside out.
            const glm::vec2 ihi = glm::max(hi - glm::vec2(bw.z, bw.w), ilo);
            // Each inner radius shrinks by the wider of the two borders that meet there: radius 10
            // with left 4 and top 2 gives 6. A border wider than the radius gives a square inner
            // corner.
            const glm::vec4 inner_r = glm::max(radius - glm::vec4(std::max(bw.x, bw.y), std::max(bw.z, bw.y),
                                                                  std::max(bw.z, bw.w), std::max(bw.x, bw.w)),
                                               glm::vec4(0.0F));
            const std::vector<glm::vec2> inner = rounded_outline(ilo, ihi, inner_r, detail);
            if (r->fill.a > 0.0F)
            {
                // With a border the fill ends at the inner outline and gets no fringe, because the
                // band continues from that very edge.
                b.fill_convex(xf_all(has_border ? inner : outer), r->fill, r->anti_aliased && !has_border);
            }
            if (has_border)
            {
                b.band(xf_all(outer), xf_all(inner), r->border_color, r->anti_aliased);
            }
        }
        else if (const auto* c = std::get_if<DrawCircle>(&command))
        {
            std::vector<glm::vec2> pts;
            const int segs = std::max(c->segments, 3);
            for (int k = 0; k < segs; ++k)
            {
                // k stops before segs, so the angle of a full turn, which would repeat the first
                // point, is left out.
                const float a =
                    2.0F * std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(segs);
                // The circle is laid out first and transformed after, so an uneven scale turns it
                // into an ellipse.
                pts.push_back(b.xf(c->center + glm::vec2(std::cos(a), std::sin(a)) * c->radius));
            }
            b.fill_convex(pts, c->color, c->anti_aliased);
        }
        else if (const auto* a = std::get_if<DrawArc>(&command))
        {
            const int segs = std::max(a->segments, 2);
            const float sweep = a->end_rad - a->start_rad;
            const bool full = a->is_ring();
            std::vector<glm::vec2> pts;
            // A ring leaves out the last point because the stroke closes back to the first; an
            // open arc needs segs + 1 points for segs segments.
            for (int k = 0; k <= (full ? segs - 1 : segs); ++k)
            {
                const float t = a->start_rad + sweep * static_cast<float>(k) / static_cast<float>(segs);
                pts.push_back(b.xf(a->center + glm::vec2(std::cos(t), std::sin(t)) * a->radius));
            }
            b.stroke(pts, full, a->width, a->color, a->anti_aliased);
        }
        else if (const auto* poly = std::get_if<DrawPolygon>(&command))
        {
            // Works on the untransformed points; the indices stay valid because each point is
            // transformed on its own below.
            const std::vector<std::uint32_t> tris = triangulate(poly->points);
            if (tris.empty())
            {
                continue;
            }
            b.use(poly->texture);
            for (const std::uint32_t i : tris)
            {
                const glm::vec4 col = poly->color_at(i);
                // Points beyond the end of the uv list get (0, 0), so a short or empty list is
                // allowed.
                const glm::vec2 uv = i < poly->uvs.size() ? poly->uvs[i] : glm::vec2(0.0F);
                b.vertex(b.xf(poly->points[i]), col, uv);
            }
        }
        else if (const auto* line = std::get_if<DrawPolyline>(&command))
        {
            b.stroke(xf_all(line->points), line->closed, line->width, line->color, line->anti_aliased);
        }
        else if (const auto* tex = std::get_if<DrawTexture>(&command))
        {
            if (!tex->texture || tex->texture->image().is_empty())
            {
                continue;
            }
            const glm::vec2 uv0 = tex->uv0;
            const glm::vec2 uv1 = tex->uv1;
            b.use(tex->texture);
            const glm::vec2 p0 = tex->position;
            const glm::vec2 p1 = tex->position + tex->size;
            // Transforming each corner separately keeps rotations and skews. The texture
            // coordinates go around in the same order: top left, top right, bottom right, bottom
            // left.
            b.quad(b.xf(p0), b.xf({p1.x, p0.y}), b.xf(p1), b.xf({p0.x, p1.y}), tex->modulate, tex->modulate,
                   tex->modulate, tex->modulate, uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y});
        }
        else if (const auto* run = std::get_if<DrawGlyphRun>(&command))
        {
            if (!run->font)
            {
                continue;
            }
            // Collected before use is called, so a run without a valid glyph opens no batch, and
            // both passes below share one lookup.
            std::vector<std::pair<Font::Glyph, glm::vec2>> glyphs;
            for (const RunGlyph& g : run->glyphs)
            {
                const Font::Glyph fg = run->font->glyph(g.codepoint, run->size_px, run->outline_px);
                if (fg.valid)
                {
                    glyphs.emplace_back(fg, run->origin + g.pen + fg.offset);
                }
            }
            if (glyphs.empty())
            {
                continue;
            }
            b.use(run->font->atlas(run->size_px, run->outline_px));
            const int passes = run->outline_px > 0 && run->outline_color.a > 0.0F ? 2 : 1;
            // Counts down so that the outline's quads come before those of the fill; drawn in that
            // order, the fill covers the outline.
            for (int pass = passes - 1; pass >= 0; --pass)
            {
                const glm::vec4 col = pass == 1 ? run->outline_color : run->color;
                const float mode = pass == 1 ? 2.0F : 1.0F;
                for (const auto& [g, tl] : glyphs)
                {
                    const glm::vec2 br = tl + g.size;
                    b.quad(b.xf(tl), b.xf({br.x, tl.y}), b.xf(br), b.xf({tl.x, br.y}), col, col, col, col,
                           g.uv0, {g.uv1.x, g.uv0.y}, g.uv1, {g.uv0.x, g.uv1.y}, mode);
                }
            }
        }
        else if (const auto* clip = std::get_if<DrawClipPush>(&command))
        {
            // Adds no vertices; the next call of use sees the changed clip and starts a new batch.
            b.push_clip(clip->position, clip->size);
        }
        else if (std::holds_alternative<DrawClipPop>(command))
        {
            b.pop_clip();
        }
        else if (const auto* t = std::get_if<DrawTransformPush>(&command))
        {
            b.push_transform(t->transform.matrix());
        }
        else if (std::holds_alternative<DrawTransformPop>(command))
        {
            b.pop_transform();
        }
    }
    b.finish();
}

} // namespace razebrook
