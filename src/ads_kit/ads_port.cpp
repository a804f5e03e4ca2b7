// Finding the "Ads" node.
#include "ads_kit/ads_port.h"

#include "engine/tree/scene_tree.h"

namespace razebrook
{

// Looks the node up afresh on each call and keeps no pointer; a node that is no AdsPort also gives
// nullptr.
AdsPort* AdsPort::find(const SceneTree& tree)
{
    Node* node = tree.root() != nullptr ? tree.root()->find_child(NAME) : nullptr;
    if (node == nullptr || !node->is_ready())
    {
        return nullptr;
    }
    return dynamic_cast<AdsPort*>(node);
}

} // namespace razebrook
