// The names of the screens open over the game, bottom first. Anything on it pauses play; the shell makes
// what is shown match it. The same name may stand twice: the stack checks nothing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace razebrook
{

class ScreenStack
{
  public:
    void push(const std::string& screen) { _names.push_back(screen); }
    // The top name, removed; "" when empty.
    std::string pop();
    // "" when empty.
    [[nodiscard]] std::string top() const { return _names.empty() ? std::string() : _names.back(); }
    [[nodiscard]] bool has(const std::string& screen) const;
    [[nodiscard]] int depth() const { return static_cast<int>(_names.size()); }
    [[nodiscard]] bool is_empty() const { return _names.empty(); }
    void clear() { _names.clear(); }
    [[nodiscard]] const std::vector<std::string>& names() const { return _names; }

  private:
    std::vector<std::string> _names;
};

} // namespace razebrook
