// The slot picker: a bottom sheet with a card for each of the three save slots, from which the player
// continues a slot, starts a new game in one, or erases one, asked on the card first where a game would be
// lost. It reports one outcome, once, just before it closes; a pick is already written into the store as the
// choice for the next start, and the game reloads into it.
#pragma once

#include "menu_kit/sheet.h"
#include "save_slots/slot_flow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace razebrook
{

class Label;

class SlotPicker : public Sheet
{
  public:
    static constexpr float CARD_H = 300.0F; // least height of a card and of a strip
    static constexpr int NUMBER_PX = 96;    // the slot number's text size
    static constexpr float NUMBER_MIN_W_PX = 72.0F;
    static constexpr float ROW_LEFT_PX = 40.0F; // a card's row inset
    static constexpr float ROW_RIGHT_PX = 24.0F;
    static constexpr float ROW_GAP_PX = 40.0F;
    static constexpr float STRIP_SIDE_PX = 40.0F; // a strip's inner margins
    static constexpr float STRIP_TOP_PX = 28.0F;
    // The strip's question is wrapped; a title read from a file never makes it taller than this.
    static constexpr int STRIP_LINES_MAX = 4;
    static constexpr float EMPTY_ALPHA_NEW = 0.85F; // an empty card's opacity by mode
    static constexpr float EMPTY_ALPHA_PLAY = 0.6F;
    static constexpr float START_LINE_PAD_PX = 48.0F;

    // Over the class-wide store unless given another.
    explicit SlotPicker(std::shared_ptr<SlotStore> store = nullptr);
    ~SlotPicker() override;

    Signal<int, bool> chosen; // a slot was picked to play; `is_new`: it starts over
    Signal<bool> dismissed;   // left without a pick; `changed`: the slot in use was erased meanwhile

    // The X, the cancel action and the back request: close the strip, or leave.
    void back() override;
    // The row of the flow's focus slot: its card, or the first button of its strip.
    void focus_first() override;

    [[nodiscard]] SlotFlow& flow() { return _flow; }
    [[nodiscard]] bool is_done() const { return _done; }
    [[nodiscard]] Label* header() const { return _header; }
    [[nodiscard]] VBoxContainer* cards() const { return _cards; }
    [[nodiscard]] Button* new_button() const { return _new_button; }

    // A status line for a start screen naming the slot in use; hidden while fewer than two slots hold a
    // game. Nothing is connected to its press.
    [[nodiscard]] static std::unique_ptr<Button> start_line_button(const MenuTheme& menu_look);
    static void refresh_start_line(Button& button);

  protected:
    void build_content(VBoxContainer& column) override;
    void input_hook(InputEvent& event) override;

  private:
    void redraw();
    [[nodiscard]] std::unique_ptr<Control> make_card(int slot);
    [[nodiscard]] std::unique_ptr<Control> make_strip(int slot);
    [[nodiscard]] std::unique_ptr<Button> make_bin(int slot);
    // Reports a result that ends the picker, once, then closes it.
    void finish(const SlotResult& result);
    // Finishes with a result, or redraws when the picker stays open.
    void settle(const SlotResult& result);
    // Connects a press that does nothing once the picker has finished or is closing.
    void on_press(Button& button, std::function<void()> act);
    // Once the outcome is out, or a close is under way, presses and back do nothing.
    [[nodiscard]] bool ignoring() const { return _done || _closing; }
    [[nodiscard]] bool focus_inside() const;
    // Frees a row taken out of the column once the frame is over: its own press may be what is running.
    void retire(std::unique_ptr<Node> row);

    std::shared_ptr<SlotStore> _store;
    SlotFlow _flow;
    Label* _header = nullptr;
    VBoxContainer* _cards = nullptr;
    Button* _new_button = nullptr;
    bool _done = false;
    bool _release_pending = false; // a pointer release this frame: the base drops focus when it ends
    std::vector<std::unique_ptr<Node>> _retired; // rows taken out while outside the tree
};

} // namespace razebrook
