// Texture rectangle placement and painting.
#include "engine/ui/texture_rect.h"

#include "engine/draw/draw_list.h"
#include "engine/draw/texture.h"

#include <algorithm>

namespace razebrook
{

// Works out where a texture lands inside its control and queues it for drawing: the texture's size
// feeds drawn_rect, whose rectangle draw copies into a DrawTexture.
glm::vec2 TextureRect::texture_size() const
{
    if (!_texture)
    {
        return glm::vec2(0.0F);
    }
    return glm::vec2(static_cast<float>(_texture->image().width()),
                     static_cast<float>(_texture->image().height()));
}

Rect2 TextureRect::drawn_rect() const
{
    const glm::vec2 t = texture_size();
    switch (_stretch)
    {
    case Stretch::SCALE:
        break;
    case Stretch::KEEP_ASPECT_CENTERED:
        // A texture with a zero side skips this and fills the control, which also keeps the ratios
        // below from dividing by zero.
        if (t.x > 0.0F && t.y > 0.0F)
        {
            // The smaller ratio fits both sides: a 50x50 texture in a 200x100 control gives k = 2,
            // size 100x100 at (50, 0).
            const float k = std::min(size().x / t.x, size().y / t.y);
            const glm::vec2 s = t * k;
            return Rect2{(size() - s) * 0.5F, s};
        }
        break;
    case Stretch::KEEP_CENTERED:
        return Rect2{(size() - t) * 0.5F, t};
    }
    return Rect2{glm::vec2(0.0F), size()};
}

void TextureRect::draw(DrawList& list)
{
    if (!_texture)
    {
        return;
    }
    const Rect2 r = drawn_rect();
    DrawTexture tex;
    tex.texture = _texture;
    tex.position = r.position;
    tex.size = r.size;
    list.add(std::move(tex));
}

} // namespace razebrook
