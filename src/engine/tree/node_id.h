// Generation-checked references to nodes: a handle reads "gone" once its node is freed, even if the
// slot is reused by a newer node.
#pragma once

#include <cstdint>

namespace razebrook
{

class Node;

struct NodeId
{
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool operator==(const NodeId&) const = default;
    [[nodiscard]] bool is_null() const { return index == 0; }
};

// The process-wide table behind every handle. Single-threaded, like the whole tree.
class NodeRegistry
{
  public:
    [[nodiscard]] static NodeId acquire(Node* node);
    static void release(NodeId id);
    // The live node for `id`, or nullptr when it was freed.
    [[nodiscard]] static Node* resolve(NodeId id);
    [[nodiscard]] static std::uint32_t live_count();
};

// A typed handle. Made from a T*, it hands back that T* while the node lives and nullptr afterwards.
template <typename T> class NodeHandle
{
  public:
    NodeHandle() = default;
    explicit NodeHandle(T* node);

    [[nodiscard]] T* get() const { return static_cast<T*>(NodeRegistry::resolve(_id)); }
    [[nodiscard]] bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    T* operator->() const { return get(); }
    [[nodiscard]] NodeId id() const { return _id; }
    void reset() { _id = {}; }
    bool operator==(const NodeHandle&) const = default;

  private:
    NodeId _id;
};

} // namespace razebrook
