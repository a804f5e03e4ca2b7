// A drawing layer of 2D items with an integer order; higher layers draw over lower ones and are hit first.
#pragma once

#include "engine/tree/node.h"

namespace razebrook
{

class CanvasLayer : public Node
{
  public:
    CanvasLayer() : Node("CanvasLayer") {}
    explicit CanvasLayer(std::string name, int layer = 1) : Node(std::move(name)), _layer(layer) {}

    void set_layer(int layer) { _layer = layer; }
    [[nodiscard]] int layer() const { return _layer; }
    void set_visible(bool visible) { _visible = visible; }
    [[nodiscard]] bool is_visible() const { return _visible; }

  private:
    int _layer = 1;
    bool _visible = true;
};

} // namespace razebrook
