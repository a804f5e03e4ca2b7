// A single-producer, single-consumer ring that hands values from the game thread to the audio thread with no
// lock: the producer fills slots and makes them visible all at once with `publish`, the consumer drains what
// was published. Values are moved in and out, so the consumer leaves emptied slots behind.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <utility>

namespace razebrook
{

template <typename T, std::size_t N> class CommandRing
{
  public:
    // Game thread: stores a value, not yet visible; false when the ring is full.
    bool push(T&& value)
    {
        if (_write - _head.load(std::memory_order_acquire) >= N)
        {
            return false;
        }
        _slots[_write % N] = std::move(value);
        ++_write;
        return true;
    }
    // Game thread: makes every value pushed so far visible together.
    void publish() { _tail.store(_write, std::memory_order_release); }
    [[nodiscard]] std::size_t unpublished() const { return _write - _tail.load(std::memory_order_relaxed); }
    [[nodiscard]] std::size_t free_slots() const
    {
        return N - (_write - _head.load(std::memory_order_acquire));
    }

    // Audio thread: hands every published value to `f` in order.
    template <typename F> void drain(F&& f)
    {
        const std::size_t tail = _tail.load(std::memory_order_acquire);
        std::size_t head = _head.load(std::memory_order_relaxed);
        while (head != tail)
        {
            T value = std::move(_slots[head % N]);
            _slots[head % N] = T{};
            f(value);
            ++head;
        }
        _head.store(head, std::memory_order_release);
    }

  private:
    std::array<T, N> _slots{};
    std::atomic<std::size_t> _head{0}; // next slot the consumer reads
    std::atomic<std::size_t> _tail{0}; // end of what the producer published
    std::size_t _write = 0;            // producer only: end of what it stored
};

} // namespace razebrook
