// The slot table of node handles; a freed slot's generation moves on so old handles read gone.
#include "engine/tree/node_id.h"

#include <vector>

namespace razebrook
{

namespace
{
// Maps an index and generation pair to a live node pointer. Acquiring reuses the most recently
// freed slot before growing the table, releasing moves the slot's generation on, and resolving
// compares generations. Once id {3, 1} is released, the next acquire returns {3, 2} and {3, 1}
// resolves to nullptr.
struct Slot
{
    Node* node = nullptr;
    std::uint32_t generation = 1;
};

struct Table
{
    std::vector<Slot> slots = std::vector<Slot>(1); // slot 0 stands for "no node"
    std::vector<std::uint32_t> free;
    std::uint32_t live = 0;
};

Table& table()
{
    static Table instance;
    return instance;
}
} // namespace

NodeId NodeRegistry::acquire(Node* node)
{
    Table& t = table();
    std::uint32_t index = 0;
    if (!t.free.empty())
    {
        index = t.free.back();
        t.free.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].node = node;
    ++t.live;
    return NodeId{index, t.slots[index].generation};
}

void NodeRegistry::release(NodeId id)
{
    Table& t = table();
    // A null, out-of-range or stale id is ignored, so releasing an id twice cannot put its slot on
    // the free list twice.
    if (id.index == 0 || id.index >= t.slots.size() || t.slots[id.index].generation != id.generation)
    {
        return;
    }
    Slot& slot = t.slots[id.index];
    slot.node = nullptr;
    ++slot.generation;
    // Generation 0 is skipped on wrap-around because a default NodeId carries it.
    if (slot.generation == 0)
    {
        slot.generation = 1;
    }
    t.free.push_back(id.index);
    --t.live;
}

Node* NodeRegistry::resolve(NodeId id)
{
    const Table& t = table();
    if (id.index == 0 || id.index >= t.slots.size())
    {
        return nullptr;
    }
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.node : nullptr;
}

std::uint32_t NodeRegistry::live_count() { return table().live; }

} // namespace razebrook
