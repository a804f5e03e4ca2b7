// Holds the environment (background, ambient light, fog, tone mapping, glow) of the world it is in.
#pragma once

#include "engine/draw/environment.h"
#include "engine/tree/node.h"

#include <memory>

namespace razebrook
{

class WorldEnvironment : public Node
{
  public:
    WorldEnvironment() : Node("WorldEnvironment"), _environment(std::make_shared<Environment>()) {}
    explicit WorldEnvironment(std::string name)
        : Node(std::move(name)), _environment(std::make_shared<Environment>())
    {
    }

    [[nodiscard]] Environment& environment() { return *_environment; }
    [[nodiscard]] const std::shared_ptr<Environment>& environment_resource() const { return _environment; }
    void set_environment(std::shared_ptr<Environment> environment) { _environment = std::move(environment); }

  private:
    std::shared_ptr<Environment> _environment;
};

} // namespace razebrook
