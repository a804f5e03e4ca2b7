// Synchronous signals for the simulation and everything above it.
// Listeners run in connection order over a snapshot; each holds a Connection that ends the link when
// destroyed.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace razebrook
{

namespace signal_detail
{
struct SlotState
{
    bool connected = true;
    virtual ~SlotState() = default;
};
} // namespace signal_detail

// Move-only link between a signal and one listener; destroying it disconnects.
class Connection
{
  public:
    Connection() = default;
    explicit Connection(std::weak_ptr<signal_detail::SlotState> slot) : _slot(std::move(slot)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : _slot(std::move(other._slot)) { other._slot.reset(); }
    Connection& operator=(Connection&& other) noexcept
    {
        if (this != &other)
        {
            disconnect();
            _slot = std::move(other._slot);
            other._slot.reset();
        }
        return *this;
    }
    ~Connection() { disconnect(); }

    void disconnect()
    {
        if (auto slot = _slot.lock())
        {
            slot->connected = false;
        }
        _slot.reset();
    }

    // True while the signal exists and this link has not been cut.
    [[nodiscard]] bool connected() const
    {
        auto slot = _slot.lock();
        return slot && slot->connected;
    }

  private:
    std::weak_ptr<signal_detail::SlotState> _slot;
};

template <typename... Args> class Signal
{
  public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    Signal(Signal&& other) noexcept : _state(std::exchange(other._state, std::make_shared<State>())) {}
    Signal& operator=(Signal&& other) noexcept
    {
        if (this != &other)
        {
            cut_all();
            _state = std::exchange(other._state, std::make_shared<State>());
        }
        return *this;
    }
    // Outstanding connections read as cut once the signal is gone.
    ~Signal() { cut_all(); }

    // Adds a listener after all present ones; one added during an emit is first called at the next emit.
    [[nodiscard]] Connection connect(Listener listener)
    {
        _state->prune();
        auto slot = std::make_shared<Slot>(std::move(listener));
        _state->slots.push_back(slot);
        return Connection(slot);
    }

    // Calls every connected listener in connection order; a listener cut during the emit is skipped.
    // The state is held for the whole emit, so a listener may even destroy the signal's owner.
    void emit(Args... args)
    {
        if (_state->slots.empty())
        {
            return;
        }
        std::shared_ptr<State> state = _state;
        std::vector<std::shared_ptr<Slot>> snapshot = state->slots;
        ++state->emitting;
        for (const auto& slot : snapshot)
        {
            if (slot->connected)
            {
                slot->listener(args...);
            }
        }
        --state->emitting;
        state->prune();
    }

    [[nodiscard]] std::size_t listener_count() const
    {
        std::size_t count = 0;
        for (const auto& slot : _state->slots)
        {
            count += slot->connected ? 1U : 0U;
        }
        return count;
    }

    void disconnect_all()
    {
        cut_all();
        _state->prune();
    }

  private:
    struct Slot : signal_detail::SlotState
    {
        explicit Slot(Listener fn) : listener(std::move(fn)) {}
        Listener listener;
    };

    struct State
    {
        std::vector<std::shared_ptr<Slot>> slots;
        int emitting = 0;

        void prune()
        {
            if (emitting == 0)
            {
                std::erase_if(slots, [](const std::shared_ptr<Slot>& slot) { return !slot->connected; });
            }
        }
    };

    void cut_all()
    {
        for (auto& slot : _state->slots)
        {
            slot->connected = false;
        }
    }

    std::shared_ptr<State> _state = std::make_shared<State>();
};

} // namespace razebrook
