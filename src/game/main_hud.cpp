// The root's HUD line, play controls and found toast: written with every frame, shown and hidden together by
// the shell, and the toast raised by the yard's reported finds.
#include "engine/platform/log.h"
#include "engine/tree/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/hud_line.h"
#include "game/main.h"

namespace razebrook
{

void Main::set_gameplay_ui_visible(bool on)
{
    if (!on)
    {
        _release_thumb(); // the line is dropped where it hangs: nothing is thrown
    }
    const std::array<Control*, 2> faded = {_hud, _thumb};
    for (std::size_t i = 0; i < faded.size(); ++i)
    {
        Control* c = faded[i];
        if (c == nullptr)
        {
            continue;
        }
        const bool coming_back = on && !c->is_visible();
        c->set_visible(on);
        // A fade still running while the controls stay shown runs on; hiding or a new fade ends it.
        if (_fades[i] && (!on || coming_back))
        {
            _fades[i]->kill();
            _fades[i].reset();
            c->set_modulate(glm::vec4(1.0F));
        }
        if (coming_back && tree() != nullptr)
        {
            c->set_modulate(glm::vec4(1.0F, 1.0F, 1.0F, 0.0F));
            _fades[i] = tree()->create_tween(c);
            _fades[i]->tween_value(0.0, 1.0, HudLine::FADE_IN_S, Tween::Ease::LINEAR,
                                   [c](double a)
                                   { c->set_modulate(glm::vec4(1.0F, 1.0F, 1.0F, static_cast<float>(a))); });
        }
    }
    if (_pause != nullptr)
    {
        _pause->set_visible(on);
    }
    if (_luff != nullptr)
    {
        _luff->set_visible(on && yard && yard->rung("jib") > 0);
    }
    if (_toast != nullptr)
    {
        _toast->set_visible(on && _toast_left > 0.0);
    }
}

glm::vec2 Main::toast_place() const
{
    if (_hud == nullptr)
    {
        return TOAST_AT;
    }
    return HudLine::toast_place(TOAST_AT, HudLine::text_bottom(*_hud, HUD_MIN_WIDTH_PX));
}

void Main::_write_hud(double dt)
{
    if (_hud == nullptr || !yard)
    {
        return;
    }
    const bool fallen = yard->building->fallen;
    if (_luff != nullptr)
    {
        _luff->set_visible(yard->rung("jib") > 0 && _hud->is_visible() && !fallen);
        _luff->set_disabled(!yard->can_luff());
    }
    if (_toast != nullptr && _toast->is_visible())
    {
        _toast_left -= dt;
        if (_toast_left <= 0.0)
        {
            _toast->hide();
        }
    }
    _hud->set_text(HudLine::text(*yard));
    if (_toast != nullptr && _toast->is_visible())
    {
        _toast->set_position(toast_place());
    }
}

void Main::_on_reported(const std::string& event)
{
    const std::vector<SaveState::Row> rows = state.claim_events({event});
    if (rows.empty())
    {
        return;
    }
    std::string text;
    for (const SaveState::Row& row : rows)
    {
        text += (text.empty() ? "" : "\n") + row.text;
    }
    _toast_left = HudLine::TOAST_SECONDS;
    if (_toast != nullptr)
    {
        _toast->set_text(text);
        _toast->set_position(toast_place());
        _toast->show();
    }
    if (!_harnessed && !_driven_by_a_tool())
    {
        (void)_save();
    }
}

} // namespace razebrook
