// Ownership and handles, enter / ready / exit order, paths, the walk, groups, metadata and transforms.
#include "engine/engine_test_nodes.h"
#include "engine/scene_3d/camera_3d.h"
#include "engine/scene_3d/node_3d.h"
#include "engine/tree/scene_tree.h"
#include "engine/ui/canvas_layer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace razebrook
{
namespace
{

using test::Journal;
using test::make_journal;
using test::Recorder;

// The raw pointer given to the handle stays owned by the unique_ptr, so the handle only observes.
// After the reset it must read null whether or not B lands in the freed slot. If B does, a handle
// that compared addresses alone would wrongly return B.
TEST(NodeHandle, ReadsGoneOnceItsNodeIsFreedEvenWhenTheSlotIsReused)
{
    auto node = std::make_unique<Node>("A");
    NodeHandle<Node> handle(node.get());
    EXPECT_EQ(handle.get(), node.get());
    node.reset();
    EXPECT_FALSE(handle.alive());
    auto newer = std::make_unique<Node>("B"); // likely takes the same slot
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_TRUE(NodeHandle<Node>(newer.get()).alive());
}

// add_child takes over each unique_ptr, so destroying the parent also destroys the child and
// grandchild. The raw pointers dangle after that, which is why only the handles are asked.
TEST(NodeHandle, OfAChildReadsGoneWhenItsParentIsDestroyed)
{
    auto parent = std::make_unique<Node>("P");
    Node* child = parent->add_child(std::make_unique<Node>("C"));
    Node* grandchild = child->add_child(std::make_unique<Node>("G"));
    NodeHandle<Node> c(child);
    NodeHandle<Node> g(grandchild);
    parent.reset();
    EXPECT_FALSE(c.alive());
    EXPECT_FALSE(g.alive());
}

TEST(NodeOwnership, RemovingAChildHandsItBackAndReAddingEntersTheTreeAgain)
{
    SceneTree tree;
    Journal j = make_journal();
    auto built = std::make_unique<Recorder>("A", j);
    built->add_child(std::make_unique<Recorder>("B", j));
    EXPECT_TRUE(j->empty()); // nothing is called outside the tree
    auto* a = tree.root()->add_child(std::move(built));
    // Enter runs parent first and ready runs child first, so A's ready can rely on B being ready.
    EXPECT_EQ(*j, (std::vector<std::string>{"enter A", "enter B", "ready B", "ready A"}));
    j->clear();

    // The returned unique_ptr must be held: dropping it would destroy A, and the checks below
    // still read through the raw pointer a.
    std::unique_ptr<Node> owned = tree.root()->remove_child(a);
    ASSERT_EQ(owned.get(), a);
    EXPECT_FALSE(a->is_inside_tree());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(*j, (std::vector<std::string>{"exit B", "exit A"}));
    EXPECT_TRUE(NodeHandle<Node>(a).alive()); // outside the tree, still alive
    j->clear();

    tree.root()->add_child(std::move(owned));
    EXPECT_TRUE(a->is_inside_tree());
    EXPECT_EQ(*j, (std::vector<std::string>{"enter A", "enter B"})); // ready runs once only
    // The root is not one of its own children, so there is nothing to hand over and the result is
    // null.
    EXPECT_EQ(tree.root()->remove_child(tree.root()), nullptr);
}

TEST(NodeOwnership, ExitCallbacksRunChildrenFirstInReverseOrder)
{
    SceneTree tree;
    Journal j = make_journal();
    auto* a = tree.root()->add_child(std::make_unique<Recorder>("A", j));
    a->add_child(std::make_unique<Recorder>("B", j));
    // add_child returns the added node, so the chained call puts D under C. They entered as A, B,
    // C, D, and the exit order expected below is exactly the reverse.
    a->add_child(std::make_unique<Recorder>("C", j))->add_child(std::make_unique<Recorder>("D", j));
    j->clear();
    a->queue_free();
    tree.iterate(0.0);
    EXPECT_EQ(*j, (std::vector<std::string>{"exit D", "exit C", "exit B", "exit A"}));
}

TEST(NodeOwnership, ANodeFreedDuringProcessingIsNotProcessedAfterwards)
{
    SceneTree tree;
    Journal j = make_journal();
    auto* first = tree.root()->add_child(std::make_unique<Recorder>("First", j));
    auto* second = tree.root()->add_child(std::make_unique<Recorder>("Second", j));
    auto* third = tree.root()->add_child(std::make_unique<Recorder>("Third", j));
    second->log_process = true;
    third->log_process = true;
    // A handle stands in for the raw pointer because Second is destroyed inside the callback, and
    // its state is still asked after the frame.
    NodeHandle<Node> second_h(second);
    first->on_process = [&](Recorder&, double)
    {
        // Destroyed at once, in the middle of the walk.
        std::unique_ptr<Node> gone = tree.root()->remove_child(second_h.get());
        // Ends Second's life while the walk is still at First, before the walk would reach it, so
        // the walk must not keep using a pointer it collected earlier.
        gone.reset();
        third->queue_free(); // freed at the end of the frame, so it is still processed now
    };
    j->clear();
    tree.iterate(1.0 / 60.0);
    EXPECT_FALSE(second_h.alive());
    EXPECT_EQ(std::count(j->begin(), j->end(), "process Second"), 0);
    EXPECT_EQ(std::count(j->begin(), j->end(), "process Third"), 1);
    // Second was removed in the callback and Third was freed at the frame end, which leaves First
    // alone.
    EXPECT_EQ(tree.root()->child_count(), 1U);
    // The callback refers to second_h and other locals by reference. The tree is declared before
    // them and so outlives them, still holding First, so the callback is dropped here.
    first->on_process = nullptr;
}

// The unique_ptr in the test is the only owner. If the frame end deleted the node as well, it
// would be destroyed twice; the request therefore sets the flag and nothing more.
TEST(NodeOwnership, QueueFreeOfANodeNoParentOwnsLeavesItToItsOwner)
{
    SceneTree tree;
    auto loose = std::make_unique<Node>("Loose");
    loose->queue_free();
    EXPECT_TRUE(loose->is_queued_for_deletion());
    tree.iterate(0.0);
    EXPECT_TRUE(NodeHandle<Node>(loose.get()).alive());
}

// Unlike a node without a parent, Kid has an owner that can let it go. The frame end frees it
// although neither node was ever in the tree, and Loose's child list must lose the entry too, or
// it would keep a dangling pointer.
TEST(NodeOwnership, NodesOutsideTheTreeFreeTheirQueuedChildrenAtTheFrameEnd)
{
    SceneTree tree;
    auto loose = std::make_unique<Node>("Loose");
    Node* kid = loose->add_child(std::make_unique<Node>("Kid"));
    NodeHandle<Node> h(kid);
    EXPECT_FALSE(kid->is_inside_tree());
    kid->queue_free();
    tree.iterate(0.0);
    EXPECT_FALSE(h.alive());
    EXPECT_EQ(loose->child_count(), 0U);
}

TEST(NodeTree, AnnouncesEveryAddedNodeAfterItsEnterCallback)
{
    SceneTree tree;
    std::vector<std::string> added;
    // The suffix records whether the node was already inside the tree when the signal fired, so a
    // "-" would mean it was announced too early. The subtree is added in one call, yet each of its
    // nodes is announced, parent first.
    Connection c = tree.node_added.connect(
        [&](Node* n) { added.push_back(n->name() + (n->is_inside_tree() ? "+" : "-")); });
    auto sub = std::make_unique<Node>("Sub");
    sub->add_child(std::make_unique<Node>("Leaf"));
    tree.root()->add_child(std::move(sub));
    EXPECT_EQ(added, (std::vector<std::string>{"Sub+", "Leaf+"}));
}

// Builds /root/Main with the children Yard and Hud, and Crane under Yard. GoogleTest makes a new
// fixture object for each test, so renames and removals in one test don't reach the next. The tree
// owns the nodes; the pointers are valid only while their nodes stay alive.
class NodePaths : public ::testing::Test
{
  protected:
    NodePaths()
    {
        main = tree.root()->add_child(std::make_unique<Node>("Main"));
        yard = main->add_child(std::make_unique<Node>("Yard"));
        crane = yard->add_child(std::make_unique<Node>("Crane"));
        hud = main->add_child(std::make_unique<Node>("Hud"));
    }
    SceneTree tree;
    Node* main;
    Node* yard;
    Node* crane;
    Node* hud;
};

TEST_F(NodePaths, LookUpByRelativeAndAbsolutePaths)
{
    struct Case
    {
        const char* path;
        Node* expected;
    };
    const Case cases[] = {
        {"Yard/Crane", crane},
        {"Yard", yard},
        {"Hud", hud},
        {"Yard/../Hud", hud},
        {"./Yard/./Crane", crane},
        {"/root/Main/Yard/Crane", crane},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(main->get_node(c.path), c.expected);
    }
    // Each path fails for its own reason: Crane is not a direct child of Main, Hud is not under
    // Yard, an absolute path has to start with the root's name, Nope does not exist, and the last
    // path climbs past the root.
    for (const char* missing : {"Crane", "Yard/Hud", "/Main/Yard", "/root/Nope", "../../.."})
    {
        // The loop shares one assertion line, so the trace is what tells which path failed.
        SCOPED_TRACE(missing);
        EXPECT_EQ(main->get_node(missing), nullptr);
    }
    // The two upward steps go from Crane to Yard and from Yard to Main, and Hud is then looked up
    // there.
    EXPECT_EQ(crane->get_node("../../Hud"), hud);
    EXPECT_EQ(crane->path(), "/root/Main/Yard/Crane");
}

TEST_F(NodePaths, SiblingsKeepTheirOrderAndNamesStayUnique)
{
    Node* second = main->add_child(std::make_unique<Node>("Yard"));
    EXPECT_EQ(second->name(), "Yard2");
    Node* first_place = main->add_child(std::make_unique<Node>("Sky"), 0);
    EXPECT_EQ(main->child(0), first_place);
    // The index is past the end, so the node goes last: Sky, Yard, Hud, Yard2 becomes Yard, Hud,
    // Yard2, Sky.
    main->move_child(first_place, 99);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < main->child_count(); ++i)
    {
        names.push_back(main->child(i)->name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Yard", "Hud", "Yard2", "Sky"}));
    // Renaming keeps sibling names unique just as adding does. Yard and Yard2 are taken, so Hud
    // becomes Yard3.
    hud->set_name("Yard");
    EXPECT_EQ(hud->name(), "Yard3");
}

// An interface unrelated to Node. The virtual destructor makes it polymorphic, which the
// dynamic_cast from Drivable back to Node needs in order to compile.
struct Drivable
{
    virtual ~Drivable() = default;
};
class DrivableNode : public Node, public Drivable
{
  public:
    using Node::Node;
};

TEST_F(NodePaths, TheWalkIsDepthFirstInChildOrderAndFindsTheFirstImplementer)
{
    // Index 0 places LateDriver before Crane, so the expected order follows child positions and
    // not the order of adding.
    yard->add_child(std::make_unique<DrivableNode>("LateDriver"), 0);
    auto* hud_driver = hud->add_child(std::make_unique<DrivableNode>("HudDriver"));
    std::vector<std::string> order;
    main->walk(
        [&](Node& n)
        {
            order.push_back(n.name());
            return true;
        });
    EXPECT_EQ(order, (std::vector<std::string>{"Main", "Yard", "LateDriver", "Crane", "Hud", "HudDriver"}));
    Drivable* first = tree.root()->find_first<Drivable>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(dynamic_cast<Node*>(first)->name(), "LateDriver");
    // The search starts at Hud and stays in its subtree, so LateDriver is not found. The cast
    // matters because the Drivable base may lie at a different address from the Node base.
    EXPECT_EQ(hud->find_first<Drivable>(), static_cast<Drivable*>(hud_driver));
}

TEST_F(NodePaths, GroupsListMembersInTreeOrderAndCallOnASnapshot)
{
    hud->add_to_group("menu_hud");
    crane->add_to_group("menu_hud");
    crane->add_to_group("menu_hud");
    yard->add_to_group("other");
    auto members = tree.nodes_in_group("menu_hud");
    // Hud joined first and Crane joined twice, yet Crane is listed once and ahead of Hud, because
    // Yard's subtree comes before Hud in the tree.
    EXPECT_EQ(members, (std::vector<Node*>{crane, hud}));
    EXPECT_EQ(tree.first_in_group("other"), yard);

    // A member freed by an earlier call is skipped, not called.
    std::vector<std::string> called;
    NodeHandle<Node> hud_h(hud);
    tree.call_group("menu_hud",
                    [&](Node& n)
                    {
                        called.push_back(n.name());
                        // The removed node is destroyed when gone leaves scope at the end of this
                        // call, before the snapshot reaches Hud. From then on the fixture's hud
                        // pointer dangles.
                        std::unique_ptr<Node> gone = main->remove_child(hud_h.get());
                    });
    EXPECT_EQ(called, (std::vector<std::string>{"Crane"}));
    crane->remove_from_group("menu_hud");
    EXPECT_TRUE(tree.nodes_in_group("menu_hud").empty());

    // Membership stays with a node outside the tree; it is listed again once back inside.
    auto loose = std::make_unique<Node>("Loose");
    loose->add_to_group("menu_hud");
    Node* back = main->add_child(std::move(loose));
    EXPECT_EQ(tree.nodes_in_group("menu_hud"), (std::vector<Node*>{back}));
}

// Counts live objects through an int it does not own, which must outlive it. Copying is deleted
// because a copied object would lower the count on destruction without having raised it.
struct Counted
{
    explicit Counted(int* alive) : _alive(alive) { ++*_alive; }
    ~Counted() { --*_alive; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    int* _alive;
};

TEST(NodeMeta, OwnsItsObjectForExactlyAsLongAsTheEntryOrTheNode)
{
    int alive = 0;
    auto node = std::make_unique<Node>("List");
    // The node takes ownership and returns a plain pointer, which is good only until the entry is
    // removed.
    Counted* held = node->set_meta_object("menu_drag_scroll", std::make_unique<Counted>(&alive));
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(node->meta_object<Counted>("menu_drag_scroll"), held);
    EXPECT_EQ(node->meta_object<Counted>("other"), nullptr);
    node->set_meta("no_drag_scroll", std::string("a slider on each row"));
    ASSERT_NE(node->meta_as<std::string>("no_drag_scroll"), nullptr);
    EXPECT_EQ(*node->meta_as<std::string>("no_drag_scroll"), "a slider on each row");
    EXPECT_EQ(node->meta_as<int>("no_drag_scroll"), nullptr); // wrong type reads as none
    node->remove_meta("menu_drag_scroll");
    EXPECT_EQ(alive, 0);
    // The first object ended with its entry; this second one, under the same key, ends with the
    // node. Both ways must bring the count back to 0.
    node->set_meta_object("menu_drag_scroll", std::make_unique<Counted>(&alive));
    node.reset();
    EXPECT_EQ(alive, 0);
}

TEST(NodeSignals, ConnectionsHeldByANodeEndWithIt)
{
    Signal<int> fired;
    int heard = 0;
    auto listener = std::make_unique<Node>("Listener");
    // The node takes over the connection, so destroying the node disconnects the listener.
    // Otherwise the second emit would bring heard to 7, and the listener count shows that the
    // entry itself is gone.
    listener->keep(fired.connect([&heard](int v) { heard += v; }));
    fired.emit(2);
    listener.reset();
    fired.emit(5);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(fired.listener_count(), 0U);
}

TEST(Node3D, WorldTransformsComposeBasisOriginAndNonUniformScale)
{
    SceneTree tree;
    auto* parent = tree.root()->add_child(std::make_unique<Node3D>("Parent"));
    parent->set_position({10, 0, 0});
    parent->set_basis(glm::mat3(glm::rotate(glm::mat4(1.0F), glm::radians(90.0F), glm::vec3(0, 1, 0))));
    parent->set_scale({2, 1, 3});
    auto* plain = parent->add_child(std::make_unique<Node>("Plain"));
    auto* child = parent->add_child(std::make_unique<Node3D>("Child"));
    child->set_position({1, 1, 1});
    // Scale (2,1,3) then a quarter turn about +y (x goes to -z, z to +x), then the offset.
    const glm::vec3 world = child->global_position();
    // The local point (1,1,1) scales to (2,1,3), turns to (3,1,-2) and moves to (13,1,-2). Turning
    // before scaling would give (12,1,-3), so the uneven scale makes a wrong order show.
    EXPECT_NEAR(world.x, 10.0F + 3.0F, 1e-5F);
    EXPECT_NEAR(world.y, 1.0F, 1e-5F);
    EXPECT_NEAR(world.z, -2.0F, 1e-5F);

    Transform3D target{glm::mat3(1.0F), glm::vec3(4, 5, 6)};
    // The parent's offset, turn and scale have to be undone to find the local position, here
    // (-3,5,-2), which the parent maps back to (4,5,6).
    child->set_global_transform(target);
    EXPECT_NEAR(glm::length(child->global_position() - glm::vec3(4, 5, 6)), 0.0F, 1e-5F);
    (void)plain;

    Transform3D skewed;
    // The columns are perpendicular, with lengths 4, 0.5 and 2, and the scale is read back as
    // those lengths. It is the same quarter turn about +y, so the matrix must come back unchanged
    // from the parts.
    skewed.basis = glm::mat3(glm::vec3(0, 0, -4), glm::vec3(0, 0.5F, 0), glm::vec3(2, 0, 0));
    skewed.origin = {1, 2, 3};
    child->set_transform(skewed);
    EXPECT_NEAR(child->scale().x, 4.0F, 1e-6F);
    EXPECT_NEAR(child->scale().y, 0.5F, 1e-6F);
    EXPECT_NEAR(child->scale().z, 2.0F, 1e-6F);
    const Transform3D back = child->transform();
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(glm::length(back.basis[c] - skewed.basis[c]), 0.0F, 1e-6F);
    }
}

TEST(Node3D, LooksAtATargetAlongMinusZAndHidesThroughItsParents)
{
    SceneTree tree;
    auto* parent = tree.root()->add_child(std::make_unique<Node3D>("Parent"));
    auto* eye = parent->add_child(std::make_unique<Node3D>("Eye"));
    eye->set_position({0, 2, 10});
    eye->look_at({0, 2, 0});
    // The third basis column is the node's +z axis, so forward is its negative. From (0,2,10) to
    // (0,2,0) the unit direction is (0,0,-1).
    const glm::vec3 forward = -eye->global_transform().basis[2];
    EXPECT_NEAR(glm::length(forward - glm::vec3(0, 0, -1)), 0.0F, 1e-5F);
    EXPECT_TRUE(eye->is_visible_in_tree());
    parent->set_visible(false);
    EXPECT_FALSE(eye->is_visible_in_tree());
    // Hiding the parent leaves the child's own flag alone; only the in-tree query takes the
    // ancestors into account.
    EXPECT_TRUE(eye->is_visible());
}

// Shot sits under the root, yet the cameras inside it never replace the window's camera, and
// make_current on Second changes Shot alone.
TEST(Viewport, EachViewportHoldsAWorldWithItsOwnCurrentCamera)
{
    SceneTree tree;
    auto* window_cam = tree.root()->add_child(std::make_unique<Camera3D>("WindowCam"));
    auto* shot = tree.root()->add_child(std::make_unique<Viewport>("Shot", glm::ivec2(270, 585)));
    auto* scene = shot->add_child(std::make_unique<Node3D>("Main"));
    auto* first = scene->add_child(std::make_unique<Camera3D>("First"));
    auto* second = scene->add_child(std::make_unique<Camera3D>("Second"));
    EXPECT_EQ(tree.root()->current_camera(), window_cam);
    EXPECT_EQ(shot->current_camera(), first); // the first camera to enter a world takes it
    EXPECT_EQ(first->viewport(), shot);
    second->make_current();
    EXPECT_TRUE(second->is_current());
    EXPECT_FALSE(first->is_current());
    EXPECT_EQ(tree.root()->current_camera(), window_cam);
    // Holding the removed camera keeps it alive, so the fallback to First is shown to come from
    // leaving the tree and not from destruction.
    std::unique_ptr<Node> gone = scene->remove_child(second);
    EXPECT_EQ(shot->current_camera(), first); // the current one left: the world's first camera stands in
    gone.reset();
    const std::vector<CanvasLayer*> none = shot->canvas_layers();
    EXPECT_TRUE(none.empty());
    shot->add_child(std::make_unique<CanvasLayer>("Top", 128));
    shot->add_child(std::make_unique<CanvasLayer>("Low", -1));
    tree.root()->add_child(std::make_unique<CanvasLayer>("WindowLayer", 0));
    std::vector<std::string> order;
    for (CanvasLayer* l : shot->canvas_layers())
    {
        order.push_back(l->name());
    }
    // Layers come sorted by their order value, -1 before 128, although Top was added first.
    // WindowLayer belongs to the root's viewport and is not listed.
    EXPECT_EQ(order, (std::vector<std::string>{"Low", "Top"}));
    const glm::mat4 p = first->projection(0.5F);
    // The first matrix element is one over the tangent of half the horizontal angle: half of 58 is
    // 29, which gives about 1.804.
    EXPECT_NEAR(p[0][0], 1.0F / std::tan(glm::radians(29.0F)), 1e-4F); // 58 degrees across the width
}

TEST(CanvasItem, IsHiddenByItsParentsAndByAHiddenLayer)
{
    SceneTree tree;
    auto* layer = tree.root()->add_child(std::make_unique<CanvasLayer>("Hud", 5));
    auto* panel = layer->add_child(std::make_unique<Control>("Panel"));
    auto* label = panel->add_child(std::make_unique<Control>("Label"));
    panel->set_position({10, 20});
    label->set_position({1, 2});
    EXPECT_EQ(label->global_position(), glm::vec2(11, 22));
    // Label has no order of its own; it takes 5 from the layer two levels up.
    EXPECT_EQ(label->layer_order(), 5);
    EXPECT_TRUE(label->is_visible_in_tree());
    layer->set_visible(false);
    EXPECT_FALSE(label->is_visible_in_tree());
    // The layer is shown again first, so the last check can fail only because of the hidden panel.
    layer->set_visible(true);
    panel->hide();
    EXPECT_FALSE(label->is_visible_in_tree());
}

} // namespace
} // namespace razebrook
