// Ownership, names, paths, groups, metadata and the enter / ready / exit propagation of nodes.
#include "engine/tree/node.h"

#include "engine/platform/log.h"
#include "engine/tree/scene_tree.h"
#include "engine/tree/viewport.h"

#include <algorithm>
#include <ranges>

namespace razebrook
{

// Maintains the node tree: parents own their children, while parent and tree links are raw
// pointers that adopt, remove_child and the propagate methods keep in step. Joining a live tree
// runs enter from the top down, then ready from the bottom up; leaving runs exit from the bottom
// up. Callbacks may change the tree during these passes, so each pass walks a snapshot of handles
// and checks every child again before using it.
const char* notification_name(Notification what)
{
    switch (what)
    {
    case Notification::APP_FOCUS_OUT:
        return "focus out";
    case Notification::APP_FOCUS_IN:
        return "focus in";
    case Notification::APP_BACKGROUND:
        return "background";
    case Notification::APP_FOREGROUND:
        return "foreground";
    case Notification::BACK_REQUEST:
        return "back request";
    case Notification::CLOSE_REQUEST:
        return "close request";
    case Notification::CRASH:
        return "crash";
    }
    return "unknown";
}

Node::Node() : Node("Node") {}

Node::Node(std::string name) : _id(NodeRegistry::acquire(this)), _name(std::move(name))
{
    if (_name.empty())
    {
        // get_node skips empty path parts, so a node with an empty name could not be reached by
        // path.
        _name = "Node";
    }
}

Node::~Node()
{
    // Handles read gone before the children go, so a child's destructor never reaches a half-dead parent.
    NodeRegistry::release(_id);
    while (!_children.empty())
    {
        // Children go last to first, each already out of the list and without a parent when its
        // destructor runs. No exit callbacks are sent from here; remove_child does that.
        std::unique_ptr<Node> last = std::move(_children.back());
        _children.pop_back();
        last->_parent = nullptr;
        last.reset();
    }
}

void Node::set_name(std::string name)
{
    if (name.empty())
    {
        Log::error("A node cannot have an empty name; it keeps its name '" + _name + "'.");
        return;
    }
    // Passing `this` as the exception keeps the node's present name from counting as taken by
    // itself.
    _name = _parent == nullptr ? std::move(name) : _parent->unique_child_name(name, this);
}

// Returns `wanted` if no other child has it, else adds the first free number from 2 up. With
// "Enemy" and "Enemy2" taken, a third "Enemy" becomes "Enemy3".
std::string Node::unique_child_name(const std::string& wanted, const Node* except) const
{
    auto taken = [this, except](const std::string& candidate)
    {
        return std::any_of(_children.begin(), _children.end(),
                           [&](const std::unique_ptr<Node>& c)
                           { return c.get() != except && c->_name == candidate; });
    };
    if (!taken(wanted))
    {
        return wanted;
    }
    for (int n = 2;; ++n)
    {
        std::string candidate = wanted + std::to_string(n);
        if (!taken(candidate))
        {
            return candidate;
        }
    }
}

// Takes ownership of `child` and inserts it at `index`; an index past the end appends. On a
// refused call the node is destroyed when `child` goes out of scope.
void Node::adopt(std::unique_ptr<Node> child, std::size_t index)
{
    if (!child)
    {
        Log::error("add_child was given no node; nothing was added.");
        return;
    }
    // Adopting itself or an ancestor would make a loop of owners, and the upward walks over
    // _parent would never end.
    if (child->_parent != nullptr || child.get() == this || child->is_ancestor_of(this))
    {
        Log::error("add_child was given a node that already has a parent or holds this node; it is dropped.");
        return;
    }
    // `child` is empty after the move into the list, so the later steps use this pointer.
    Node* raw = child.get();
    raw->_name = unique_child_name(raw->_name, raw);
    raw->_parent = this;
    const std::size_t at = std::min(index, _children.size());
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(at), std::move(child));
    raw->on_parent_changed();
    if (_tree != nullptr)
    {
        // The whole subtree enters before any of it gets ready, so on_ready can rely on nodes
        // beside and below it being in the tree, unless a callback moved them.
        raw->propagate_enter(_tree);
        raw->propagate_ready();
    }
}

// Hands ownership to the caller, so dropping the result destroys the node. Returns null if `child`
// is not a direct child or an exit callback already took it away.
std::unique_ptr<Node> Node::remove_child(Node* child)
{
    auto it = std::find_if(_children.begin(), _children.end(),
                           [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == _children.end())
    {
        return nullptr;
    }
    if (child->_tree != nullptr)
    {
        // Exit runs while the child is still linked, so its callbacks can still use the parent and
        // the path.
        child->propagate_exit();
    }
    // The exit callbacks may have moved things around; find the child again.
    it = std::find_if(_children.begin(), _children.end(),
                      [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == _children.end())
    {
        return nullptr;
    }
    std::unique_ptr<Node> owned = std::move(*it);
    _children.erase(it);
    owned->_parent = nullptr;
    owned->on_parent_changed();
    return owned;
}

// Reorders without any enter, exit or parent callbacks. The index counts after the child is taken
// out: moving A to 1 in A, B, C gives B, A, C.
void Node::move_child(Node* child, std::size_t index)
{
    auto it = std::find_if(_children.begin(), _children.end(),
                           [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == _children.end())
    {
        return;
    }
    std::unique_ptr<Node> owned = std::move(*it);
    _children.erase(it);
    const std::size_t at = std::min(index, _children.size());
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
}

Node* Node::child(std::size_t index) const
{
    return index < _children.size() ? _children[index].get() : nullptr;
}

std::size_t Node::index_in_parent() const
{
    if (_parent == nullptr)
    {
        // A node without a parent reads 0, the same as a first child.
        return 0;
    }
    for (std::size_t i = 0; i < _parent->_children.size(); ++i)
    {
        if (_parent->_children[i].get() == this)
        {
            return i;
        }
    }
    return 0;
}

// Looks at direct children only; get_node goes deeper by calling it once per path part.
Node* Node::find_child(std::string_view name) const
{
    for (const auto& c : _children)
    {
        if (c->_name == name)
        {
            return c.get();
        }
    }
    return nullptr;
}

// Resolves a path relative to this node, or from the topmost node if it starts with a slash. From
// /root/Player/Body, "../Gun" gives /root/Player/Gun. An empty path gives this node, and a part
// that is not found gives null.
Node* Node::get_node(std::string_view path) const
{
    const Node* at = this;
    if (!path.empty() && path.front() == '/')
    {
        // Absolute: the first name is the topmost node itself ("/root/...").
        while (at->_parent != nullptr)
        {
            at = at->_parent;
        }
        path.remove_prefix(1);
        const std::size_t slash = path.find('/');
        // Without a slash the length is npos, which makes substr take the whole rest.
        const std::string_view first = path.substr(0, slash);
        if (first != at->_name)
        {
            return nullptr;
        }
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    while (!path.empty())
    {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".")
        {
            continue;
        }
        if (part == "..")
        {
            // Above the topmost node this becomes null, which the check below turns into a failed
            // lookup.
            at = at->_parent;
        }
        else
        {
            at = at->find_child(part);
        }
        if (at == nullptr)
        {
            return nullptr;
        }
    }
    return const_cast<Node*>(at);
}

// Climbs to the top, then joins the names in reverse. The leading slash and topmost name are the
// form get_node reads as absolute.
std::string Node::path() const
{
    std::vector<const Node*> chain;
    for (const Node* n = this; n != nullptr; n = n->_parent)
    {
        chain.push_back(n);
    }
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        out += '/';
        out += (*it)->_name;
    }
    return out;
}

bool Node::is_ancestor_of(const Node* other) const
{
    // Starts at the parent of `other`, so a node is not its own ancestor; null gives false.
    for (const Node* n = other == nullptr ? nullptr : other->_parent; n != nullptr; n = n->_parent)
    {
        if (n == this)
        {
            return true;
        }
    }
    return false;
}

// Visits this node before its children, depth first. A false from `visit` ends the whole walk, not
// just that branch.
bool Node::walk(const std::function<bool(Node&)>& visit)
{
    if (!visit(*this))
    {
        return false;
    }
    // The size is read again on each turn, so children appended during the walk are visited too.
    for (std::size_t i = 0; i < _children.size(); ++i)
    {
        if (!_children[i]->walk(visit))
        {
            return false;
        }
    }
    return true;
}

void Node::queue_free()
{
    if (_queued_free)
    {
        return;
    }
    // A node outside any tree can still be queued through the running one.
    SceneTree* tree = _tree != nullptr ? _tree : SceneTree::current();
    if (tree == nullptr)
    {
        Log::error("queue_free on '" + _name +
                   "' with no scene tree running: the node stays until its owner drops it.");
        return;
    }
    // Set only once a tree is found, so a call that failed can be repeated later.
    _queued_free = true;
    tree->queue_delete(this);
}

Viewport* Node::viewport() const
{
    // The search starts at the parent, so a viewport gets the one around it, not itself.
    for (Node* n = _parent; n != nullptr; n = n->_parent)
    {
        if (n->is_viewport())
        {
            return static_cast<Viewport*>(n);
        }
    }
    return nullptr;
}

void Node::add_to_group(std::string_view group)
{
    // Keeps each name once, so joining a group twice has no further effect.
    if (!is_in_group(group))
    {
        _groups.emplace_back(group);
    }
}

void Node::remove_from_group(std::string_view group)
{
    std::erase_if(_groups, [group](const std::string& g) { return g == group; });
}

bool Node::is_in_group(std::string_view group) const
{
    return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

void Node::set_meta(std::string key, std::any value) { _meta[std::move(key)] = std::move(value); }

bool Node::has_meta(std::string_view key) const { return _meta.find(key) != _meta.end(); }

const std::any* Node::meta(std::string_view key) const
{
    auto it = _meta.find(key);
    // Points at the stored value itself; the pointer must not be used after remove_meta drops that
    // key.
    return it == _meta.end() ? nullptr : &it->second;
}

void Node::remove_meta(std::string_view key)
{
    auto it = _meta.find(key);
    if (it != _meta.end())
    {
        _meta.erase(it);
    }
}

// The nearest mode other than INHERIT wins, this node's own first; if the whole chain inherits,
// the result is PAUSABLE.
ProcessMode Node::effective_process_mode() const
{
    for (const Node* n = this; n != nullptr; n = n->_parent)
    {
        if (n->_process_mode != ProcessMode::INHERIT)
        {
            return n->_process_mode;
        }
    }
    return ProcessMode::PAUSABLE;
}

bool Node::can_process() const
{
    // A node outside the tree counts as not paused, so WHEN_PAUSED gives false there.
    const bool paused = _tree != nullptr && _tree->is_paused();
    switch (effective_process_mode())
    {
    case ProcessMode::ALWAYS:
        return true;
    case ProcessMode::WHEN_PAUSED:
        return paused;
    case ProcessMode::DISABLED:
        return false;
    // effective_process_mode does not return INHERIT; the label keeps the switch complete.
    case ProcessMode::INHERIT:
    case ProcessMode::PAUSABLE:
        return !paused;
    }
    return !paused;
}

void Node::propagate_enter(SceneTree* tree)
{
    // on_enter_tree may destroy this node, so the handle is tested before any member is read
    // again.
    NodeHandle<Node> self(this);
    // Set before the callback, so on_enter_tree already sees the tree, and children it adds enter
    // through adopt at once.
    _tree = tree;
    on_enter_tree();
    if (!self || _tree == nullptr)
    {
        return; // the callback freed the node or took it out again
    }
    tree_entered.emit();
    tree->node_added.emit(this);
    // Children may be added or removed by the callbacks above; walk a snapshot of handles.
    for (const auto& k : child_handles())
    {
        Node* c = k.get();
        // Skips children that are gone, moved away or already entered during a callback, so none
        // enters twice.
        if (c != nullptr && c->_parent == this && c->_tree == nullptr && _tree != nullptr)
        {
            c->propagate_enter(tree);
        }
    }
}

std::vector<NodeHandle<Node>> Node::child_handles() const
{
    // Handles read as null once their node is destroyed, which lets callers outlive changes to
    // _children.
    std::vector<NodeHandle<Node>> kids;
    kids.reserve(_children.size());
    for (const auto& c : _children)
    {
        kids.emplace_back(c.get());
    }
    return kids;
}

void Node::propagate_ready()
{
    // Children get ready first, so on_ready can use the finished subtree.
    for (const auto& k : child_handles())
    {
        Node* c = k.get();
        if (c != nullptr && c->_parent == this && c->_tree != nullptr)
        {
            c->propagate_ready();
        }
    }
    if (!_ready_done && _tree != nullptr)
    {
        // Set before the callback, so a nested pass cannot call on_ready twice. Leaving the tree
        // does not clear it, so adding the node back does not repeat on_ready.
        _ready_done = true;
        on_ready();
    }
}

void Node::propagate_exit()
{
    const std::vector<NodeHandle<Node>> kids = child_handles();
    // Children leave in reverse order, the last one first, before their parent does.
    for (const auto& k : std::views::reverse(kids))
    {
        Node* c = k.get();
        if (c != nullptr && c->_parent == this && c->_tree != nullptr)
        {
            c->propagate_exit();
        }
    }
    // A child's callback may already have taken this node out; stopping here avoids a second exit.
    if (_tree == nullptr)
    {
        return;
    }
    tree_exiting.emit();
    on_exit_tree();
    // _tree is still set during tree_exiting and on_exit_tree. This copy lets node_removed go out
    // after the link is cleared, so its listeners see a node outside the tree.
    SceneTree* tree = _tree;
    _tree = nullptr;
    tree->node_removed.emit(this);
}

} // namespace razebrook
