// Small nodes for the engine's tests: they write what happens to them into a shared journal.
#pragma once

#include "engine/input/input_event.h"
#include "engine/tree/node.h"
#include "engine/ui/control.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace razebrook::test
{

using Journal = std::shared_ptr<std::vector<std::string>>;

// Turns what happens to nodes into strings in one shared vector, so a test can compare the order
// of events across several nodes at once. Recorder logs its life in the tree and passes input on
// to callbacks the test sets, while Probe logs GUI events and keeps copies of them. The journal is
// held by shared pointer, so it lives as long as any node or test that uses it.
inline Journal make_journal() { return std::make_shared<std::vector<std::string>>(); }

// The callbacks may stay empty. Each hook checks before calling, because calling an empty
// std::function throws. Input callbacks get the event by reference, so they can mark it handled.
class Recorder : public Node
{
  public:
    Recorder(std::string name, Journal journal) : Node(std::move(name)), _journal(std::move(journal)) {}

    std::function<void(Recorder&, double)> on_process;
    std::function<void(Recorder&, InputEvent&)> on_input;
    std::function<void(Recorder&, InputEvent&)> on_unhandled;
    // Governs only the journal entries for frame and physics steps; on_process runs either way.
    bool log_process = false;
    std::vector<Notification> notes;

  protected:
    void on_enter_tree() override { log("enter"); }
    void on_ready() override { log("ready"); }
    void on_exit_tree() override { log("exit"); }
    void process(double dt) override
    {
        // Logged before the callback, so whatever the callback writes follows its "process" entry.
        if (log_process)
        {
            log("process");
        }
        if (on_process)
        {
            on_process(*this, dt);
        }
    }
    void physics_process(double) override
    {
        if (log_process)
        {
            log("physics");
        }
    }
    void on_notification(Notification what) override
    {
        notes.push_back(what);
        log(std::string("note ") + notification_name(what));
    }
    void input_hook(InputEvent& e) override
    {
        if (on_input)
        {
            on_input(*this, e);
        }
    }
    void unhandled_input(InputEvent& e) override
    {
        if (on_unhandled)
        {
            on_unhandled(*this, e);
        }
    }

  private:
    // Entries read as the event and then the node's name, such as "ready Hook".
    void log(const std::string& what) { _journal->push_back(what + " " + name()); }
    Journal _journal;
};

// A control that writes every GUI event it gets and may consume it.
class Probe : public Control
{
  public:
    Probe(std::string name, Journal journal, Rect2 rect, MouseFilter filter = MouseFilter::STOP)
        : Control(std::move(name)), _journal(std::move(journal))
    {
        set_rect(rect);
        set_mouse_filter(filter);
    }

    bool consume = false;
    std::vector<InputEvent> got;

  protected:
    void gui_input(InputEvent& e) override
    {
        // The copy is taken before the probe sets handled, so the stored events do not show its
        // own consumption.
        got.push_back(e);
        _journal->push_back("gui " + name());
        if (consume)
        {
            e.handled = true;
        }
    }

  private:
    Journal _journal;
};

} // namespace razebrook::test
