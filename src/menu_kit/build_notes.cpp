// Reading the build stamp, forming the testers' notes and attaching the one frame counter.
#include "menu_kit/build_notes.h"

#include "engine/platform/json_text.h"
#include "engine/platform/log.h"
#include "engine/platform/os.h"
#include "engine/tree/scene_tree.h"
#include "menu_kit/fps_counter.h"

#include <memory>

namespace razebrook
{

namespace
{
struct NotesState
{
    // Empty until set_stamp is called. stamp() tests for that first, because calling an empty
    // std::function throws.
    BuildNotes::StampSource stamp;
    NodeHandle<FpsCounter> counter;
};

NotesState& state()
{
    // Built on first use, so set_stamp does not depend on the order in which other statics are
    // made.
    static NotesState instance;
    return instance;
}

// Picks the table without copying a given one. The result refers to either `constants` or `read`,
// so both must outlive its use; that is why the callers keep `read` as a local of their own.
const BuildNotes::Constants& or_stamp(const std::optional<BuildNotes::Constants>& constants,
                                      BuildNotes::Constants& read)
{
    if (constants)
    {
        return *constants;
    }
    read = BuildNotes::stamp();
    return read;
}
} // namespace

void BuildNotes::set_stamp(StampSource source) { state().stamp = std::move(source); }

BuildNotes::Constants BuildNotes::stamp()
{
    if (!state().stamp)
    {
        return Constants::object();
    }
    Constants table = state().stamp();
    // The source runs again on each call. An answer that is not an object, such as null or an
    // array, becomes an empty table, in which no name is found.
    return table.is_object() ? table : Constants::object();
}

std::string BuildNotes::text_of(const nlohmann::ordered_json& value)
{
    if (value.is_string())
    {
        return value.get_ref<const std::string&>();
    }
    if (value.is_number_integer())
    {
        // An unsigned value above the int64 range would come out negative if read as signed, so
        // the two kinds are read apart.
        return value.is_number_unsigned() ? std::to_string(value.get<std::uint64_t>())
                                          : std::to_string(value.get<std::int64_t>());
    }
    if (value.is_number_float())
    {
        return JsonText::number_text(value.get<double>());
    }
    if (value.is_boolean())
    {
        return value.get<bool>() ? "true" : "false";
    }
    if (value.is_null())
    {
        return "";
    }
    return JsonText::dump(value);
}

std::vector<std::string> BuildNotes::texts_of(const Constants& constants, std::string_view name)
{
    std::vector<std::string> texts;
    if (!constants.is_object())
    {
        return texts;
    }
    const auto it = constants.find(name);
    if (it == constants.end() || it->is_null())
    {
        return texts;
    }
    if (it->is_array())
    {
        for (const auto& entry : *it)
        {
            // A null entry stays in the list as an empty text, while a lone empty value further
            // down gives no list at all.
            texts.push_back(text_of(entry));
        }
        return texts;
    }
    if (std::string lone = text_of(*it); !lone.empty())
    {
        texts.push_back(std::move(lone));
    }
    return texts;
}

namespace
{
// A missing name and a null value both give an empty text. So a BUILT_AT of null counts as no
// stamp, while a BUILT_AT of the number 0 gives "0" and counts as one.
std::string constant_text(const BuildNotes::Constants& constants, std::string_view name)
{
    if (!constants.is_object())
    {
        return "";
    }
    const auto it = constants.find(name);
    return it == constants.end() ? "" : BuildNotes::text_of(*it);
}
} // namespace

bool BuildNotes::is_test_build(const std::optional<Constants>& constants, std::optional<bool> debug)
{
    // With the debug flag off this returns before the stamp source is run.
    if (!debug.value_or(Os::is_debug_build()))
    {
        return false;
    }
    Constants read;
    return !constant_text(or_stamp(constants, read), "BUILT_AT").empty();
}

std::vector<std::string> BuildNotes::lines(const std::optional<Constants>& constants,
                                           std::optional<bool> debug)
{
    Constants read;
    const Constants& table = or_stamp(constants, read);
    std::vector<std::string> out;
    // Passing the table already read runs the stamp source once and has the test and the notes
    // judge the same values.
    if (!is_test_build(table, debug))
    {
        return out;
    }
    const std::vector<std::string> asks = texts_of(table, "TRY_THIS");
    if (asks.empty())
    {
        out.emplace_back("Nothing to test this build");
    }
    else
    {
        out.emplace_back("Try this:");
        for (const std::string& ask : asks)
        {
            out.push_back("- " + ask);
        }
    }
    const std::vector<std::string> changes = texts_of(table, "CHANGES");
    const std::string since = constant_text(table, "CHANGES_SINCE");
    if (changes.empty())
    {
        if (!since.empty())
        {
            out.push_back("Nothing new since " + since);
        }
    }
    else
    {
        // With CHANGES_SINCE "Monday" the heading is "New in this build, since Monday:". Without
        // it the heading ends at the colon.
        out.push_back(since.empty() ? std::string("New in this build:")
                                    : "New in this build, since " + since + ":");
        for (const std::string& change : changes)
        {
            out.push_back("- " + change);
        }
    }
    out.push_back("Built " + constant_text(table, "BUILT_AT"));
    return out;
}

bool BuildNotes::is_heading(std::string_view line)
{
    // Compares beginnings because the "New in this build" heading can go on with a date or a
    // colon. Entries start with "- ", so an ask that itself reads "Try this:" is not taken for a
    // heading.
    for (const char* heading : HEADINGS)
    {
        if (line.starts_with(heading))
        {
            return true;
        }
    }
    return false;
}

FpsCounter* BuildNotes::attach(SceneTree* tree, const std::optional<Constants>& constants,
                               std::optional<bool> debug)
{
    if (tree == nullptr || !is_test_build(constants, debug))
    {
        return nullptr;
    }
    // While the first counter lives, later calls get it back whatever constants they pass.
    if (FpsCounter* existing = state().counter.get())
    {
        return existing;
    }
    // The shared pointer makes the deferred lambda copyable while the counter keeps a single
    // owner. If the root is gone when the call runs, the counter is not added and is destroyed
    // along with the lambda.
    auto made = std::make_shared<std::unique_ptr<FpsCounter>>(std::make_unique<FpsCounter>());
    FpsCounter* counter = made->get();
    state().counter = NodeHandle<FpsCounter>(counter);
    // Added once the frame is over, so a sheet entering the tree does not change the root's children
    // under the tree's own walk.
    NodeHandle<Node> root(tree->root());
    tree->call_deferred(
        [made, root]
        {
            if (Node* r = root.get(); r != nullptr && *made)
            {
                r->add_child(std::move(*made));
            }
        });
    return counter;
}

FpsCounter* BuildNotes::counter() { return state().counter.get(); }

// Drops the handle without freeing the node, so a counter already in a tree stays there and the
// next attach makes a new one.
void BuildNotes::reset_class_state() { state() = NotesState{}; }

} // namespace razebrook
