// Vertical and horizontal boxes: children in a row or column with a separation, extra room shared by the
// children that expand (by stretch ratio), or the row aligned at the start, centre or end when none does.
#pragma once

#include "engine/ui/container.h"

namespace razebrook
{

class BoxContainer : public Container
{
  public:
    enum class Alignment
    {
        BEGIN,
        CENTER,
        END,
    };

    explicit BoxContainer(bool vertical, std::string name = "BoxContainer")
        : Container(std::move(name)), _vertical(vertical)
    {
    }

    [[nodiscard]] bool is_vertical() const { return _vertical; }
    void set_alignment(Alignment alignment) { _alignment = alignment; }
    [[nodiscard]] Alignment alignment() const { return _alignment; }
    // The gap between children (theme constant "separation").
    void set_separation(float px) { add_theme_constant_override("separation", px); }
    [[nodiscard]] float separation() const { return theme_constant("separation"); }

    [[nodiscard]] std::string theme_type() const override { return "BoxContainer"; }
    [[nodiscard]] glm::vec2 minimum_size() const override;

  protected:
    void layout_children() override;

  private:
    bool _vertical;
    Alignment _alignment = Alignment::BEGIN;
};

class VBoxContainer : public BoxContainer
{
  public:
    explicit VBoxContainer(std::string name = "VBoxContainer") : BoxContainer(true, std::move(name)) {}
};

class HBoxContainer : public BoxContainer
{
  public:
    explicit HBoxContainer(std::string name = "HBoxContainer") : BoxContainer(false, std::move(name)) {}
};

} // namespace razebrook
