// The scene node: a parent owns its children, everything else refers to a node through a handle.
// Nodes may live outside the tree; the tree calls their enter, ready, exit, process and input callbacks.
#pragma once

#include "engine/tree/node_id.h"
#include "engine/tree/notification.h"
#include "sim/mechanics/signal.h"

#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace razebrook
{

class SceneTree;
class Viewport;
struct InputEvent;

// How a node behaves while the tree is paused. INHERIT takes the parent's mode; the tree's root is PAUSABLE.
enum class ProcessMode
{
    INHERIT,
    PAUSABLE,
    WHEN_PAUSED,
    ALWAYS,
    DISABLED,
};

class Node
{
  public:
    Node();
    explicit Node(std::string name);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    Node(Node&&) = delete;
    Node& operator=(Node&&) = delete;

    [[nodiscard]] NodeId id() const { return _id; }
    [[nodiscard]] const std::string& name() const { return _name; }
    // Renames the node; a sibling with the same name makes this one take a numbered name ("Crane2").
    void set_name(std::string name);

    // --- structure -------------------------------------------------------------------------------------
    // Takes ownership of `child` and appends it (or inserts it at `index`); returns the child.
    template <typename T> T* add_child(std::unique_ptr<T> child, std::size_t index = SIZE_MAX)
    {
        T* raw = child.get();
        adopt(std::unique_ptr<Node>(std::move(child)), index);
        return raw;
    }
    // Hands ownership of a direct child back to the caller; nullptr when `child` is not one.
    std::unique_ptr<Node> remove_child(Node* child);
    // Moves a direct child to `index` among its siblings (clamped to the last place).
    void move_child(Node* child, std::size_t index);
    [[nodiscard]] Node* parent() const { return _parent; }
    [[nodiscard]] std::size_t child_count() const { return _children.size(); }
    [[nodiscard]] Node* child(std::size_t index) const;
    [[nodiscard]] std::size_t index_in_parent() const;
    [[nodiscard]] Node* find_child(std::string_view name) const;
    // Looks a node up by a path of names from this node ("Yard/Crane", "../Hud"); an absolute path
    // ("/root/Main/Yard") starts at the tree's root. nullptr when nothing is there.
    [[nodiscard]] Node* get_node(std::string_view path) const;
    template <typename T> [[nodiscard]] T* get_node_as(std::string_view path) const
    {
        return dynamic_cast<T*>(get_node(path));
    }
    // The absolute path of a node in the tree ("/root/Main"), or its path from its topmost ancestor.
    [[nodiscard]] std::string path() const;
    [[nodiscard]] bool is_ancestor_of(const Node* other) const;

    // Visits this node and its descendants depth first, a node before its children, children in order.
    // The visitor returns false to stop the walk. The walk must not add or remove nodes.
    bool walk(const std::function<bool(Node&)>& visit);
    // The first node of the walk (this one included) that implements T, or nullptr.
    template <typename T> T* find_first()
    {
        T* found = nullptr;
        walk(
            [&found](Node& node)
            {
                found = dynamic_cast<T*>(&node);
                return found == nullptr;
            });
        return found;
    }

    // --- lifetime --------------------------------------------------------------------------------------
    [[nodiscard]] bool is_inside_tree() const { return _tree != nullptr; }
    [[nodiscard]] SceneTree* tree() const { return _tree; }
    [[nodiscard]] bool is_ready() const { return _ready_done; }
    // Frees the node at the end of the frame (after the deferred calls), when a parent owns it.
    void queue_free();
    [[nodiscard]] bool is_queued_for_deletion() const { return _queued_free; }
    // The nearest viewport above this node (a viewport answers itself).
    [[nodiscard]] virtual Viewport* viewport() const;

    // --- groups ----------------------------------------------------------------------------------------
    void add_to_group(std::string_view group);
    void remove_from_group(std::string_view group);
    [[nodiscard]] bool is_in_group(std::string_view group) const;
    [[nodiscard]] const std::vector<std::string>& groups() const { return _groups; }

    // --- metadata --------------------------------------------------------------------------------------
    void set_meta(std::string key, std::any value);
    [[nodiscard]] bool has_meta(std::string_view key) const;
    [[nodiscard]] const std::any* meta(std::string_view key) const;
    template <typename T> [[nodiscard]] const T* meta_as(std::string_view key) const
    {
        const std::any* value = meta(key);
        return value == nullptr ? nullptr : std::any_cast<T>(value);
    }
    // Stores an object that lives exactly as long as the entry (or the node).
    template <typename T> T* set_meta_object(std::string key, std::unique_ptr<T> object)
    {
        T* raw = object.get();
        set_meta(std::move(key), std::shared_ptr<T>(std::move(object)));
        return raw;
    }
    template <typename T> [[nodiscard]] T* meta_object(std::string_view key) const
    {
        const auto* held = meta_as<std::shared_ptr<T>>(key);
        return held == nullptr ? nullptr : held->get();
    }
    void remove_meta(std::string_view key);

    // --- processing ------------------------------------------------------------------------------------
    void set_process_mode(ProcessMode mode) { _process_mode = mode; }
    [[nodiscard]] ProcessMode process_mode() const { return _process_mode; }
    // The mode in force after INHERIT is resolved up the parents (PAUSABLE at the top).
    [[nodiscard]] ProcessMode effective_process_mode() const;
    // Whether process, physics, input, timers and tweens run for this node now (pause and mode).
    [[nodiscard]] bool can_process() const;

    // Keeps a signal connection alive exactly as long as this node.
    void keep(Connection connection) { _connections.push_back(std::move(connection)); }

    // Emitted after this node entered the tree (after its enter callback) and just before it leaves it.
    Signal<> tree_entered;
    Signal<> tree_exiting;

  protected:
    // Called when the node enters the tree, parents before children.
    virtual void on_enter_tree() {}
    // Called once, the first time the node is in the tree, after all its children are ready.
    virtual void on_ready() {}
    // Called when the node leaves the tree, children first (last child first), then the node.
    virtual void on_exit_tree() {}
    // Once per frame with the frame's delta in seconds.
    virtual void process(double /*dt*/) {}
    // Once per physics step with the step in seconds (1/60).
    virtual void physics_process(double /*dt*/) {}
    virtual void on_notification(Notification /*what*/) {}
    // Every input event of the node's viewport, before any control sees it.
    virtual void input_hook(InputEvent& /*event*/) {}
    // Input that neither the raw hooks nor the controls handled.
    virtual void unhandled_input(InputEvent& /*event*/) {}
    // A viewport stops the tree's walks for input and drawing of its parent's world.
    [[nodiscard]] virtual bool is_viewport() const { return false; }
    // Lets subclasses hear that their parent changed (world transforms, canvas layers).
    virtual void on_parent_changed() {}

  private:
    friend class SceneTree;
    friend class Viewport;

    void adopt(std::unique_ptr<Node> child, std::size_t index);
    [[nodiscard]] std::string unique_child_name(const std::string& wanted, const Node* except) const;
    // Handles of the children in order: a snapshot that callbacks adding or freeing children cannot upset.
    [[nodiscard]] std::vector<NodeHandle<Node>> child_handles() const;
    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();

    NodeId _id;
    std::string _name;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    SceneTree* _tree = nullptr;
    bool _ready_done = false;
    bool _queued_free = false;
    ProcessMode _process_mode = ProcessMode::INHERIT;
    std::vector<std::string> _groups;
    std::map<std::string, std::any, std::less<>> _meta;
    std::vector<Connection> _connections;
};

template <typename T> NodeHandle<T>::NodeHandle(T* node) : _id(node == nullptr ? NodeId{} : node->id()) {}

} // namespace razebrook
