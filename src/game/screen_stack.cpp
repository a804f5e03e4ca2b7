// The screen stack's two operations that look at more than the top.
#include "game/screen_stack.h"

#include <algorithm>

namespace razebrook
{

std::string ScreenStack::pop()
{
    if (_names.empty())
    {
        return {};
    }
    std::string name = std::move(_names.back());
    _names.pop_back();
    return name;
}

bool ScreenStack::has(const std::string& screen) const
{
    return std::find(_names.begin(), _names.end(), screen) != _names.end();
}

} // namespace razebrook
