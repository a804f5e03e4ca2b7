// The project scan for lists without drag scroll, on a temporary folder laid out like the project: one case
// per rule (made, kept through an attach, an alias or a stated reason, comments, classes that are lists,
// skipped folders), the comment remover's literals, and the project's own tree scanning clean.
#include "menu_check_fixture.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace razebrook
{
namespace
{

using Lines = MenuCheck::Lines;

// Holds exactly one list made and no attach, so on its own it scans as 1 made and 0 kept. The
// closing newline matters: cases append further code to it, and that code has to begin on a line
// of its own.
constexpr const char* ONE_LIST =
    "auto* list = row->add_child(std::make_unique<ScrollContainer>(\"Shelves\"));\n";

// Each test hands scan() a small set of files and compares the whole answer with lines built by
// failure(), so an extra or misplaced line fails a test just as a missing one does.
class ListScans : public test::CheckFixture
{
  protected:
    // Writes `files` (path from the folder, text) into a fresh folder and scans it.
    Lines scan(const std::map<std::string, std::string>& files)
    {
        // Several tests call scan() in a loop or more than once. Without this, files of an earlier
        // case would stay in the folder and add their failures to the next one.
        std::filesystem::remove_all(project);
        std::filesystem::create_directories(project);
        for (const auto& [path, text] : files)
        {
            std::filesystem::create_directories((project / path).parent_path());
            // The stream is a temporary that closes at the end of this statement, so the text is
            // on disk before the scan below reads it.
            std::ofstream(project / path) << text;
        }
        // Asks for the scan directly rather than through check(), so neither the canvas test nor
        // the once-per-process rule plays a part here.
        return MenuCheck::lists(project.string());
    }
    // Builds the one line a file gets, however many lists it makes. With made 2 and kept 1 it
    // reads "makes 2 lists and gives DragScroll to 1"; only the first count switches between
    // singular and plural.
    [[nodiscard]] std::string failure(const std::string& path, int made, int kept) const
    {
        return "line 11: " + project.string() + "/" + path + " makes " + std::to_string(made) +
               (made == 1 ? " list" : " lists") + " and gives DragScroll to " + std::to_string(kept) +
               ": a drag that starts on a card or button there scrolls nothing. Fix: " + MenuCheck::DRAG_FIX;
    }

    std::filesystem::path project = user / "project";
};

// The notes.md file holds the same text and must give no line, as it is not source code.
TEST_F(ListScans, AListWithoutDragScrollFailsOnceNamingItsFileWithTheFix)
{
    // Both files go into one scan, so a single line in the answer shows that the .md file was
    // passed over.
    const Lines lines = scan({{"src/game/shelf_sheet.cpp", ONE_LIST}, {"src/game/notes.md", ONE_LIST}});
    ASSERT_EQ(lines, Lines{failure("src/game/shelf_sheet.cpp", 1, 0)});
    EXPECT_TRUE(lines[0].starts_with("line 11:"));
    // failure() takes its ending from DRAG_FIX itself and would follow any change to it. This
    // literal is what pins the advice a reader gets.
    EXPECT_NE(lines[0].find("DragScroll.attach(scroll)"), std::string::npos);
}

TEST_F(ListScans, EachWayOfKeepingAListPassesAndAnEmptyReasonDoesNot)
{
    const std::string attach = "DragScroll::attach(*list);\n";
    // Keyed by the source text, so two cases with the same text would silently become one. The
    // alias counts even when it is declared after its use or written with spaces around the
    // colons, while an attach on a name that is no alias of DragScroll keeps nothing.
    const std::map<std::string, Lines> kept_by = {
        {std::string(ONE_LIST) + attach, {}},
        {"DragScroll::attach(*row->add_child(std::make_unique<ScrollContainer>()));\n", {}},
        {std::string(ONE_LIST) + "razebrook::DragScroll::attach (*list);\n", {}},
        {"using Drag = DragScroll;\n" + std::string(ONE_LIST) + "Drag::attach(*list);\n", {}},
        {std::string(ONE_LIST) + "Drag :: attach(*list);\n\nusing Drag = DragScroll;\n", {}},
        {std::string(ONE_LIST) +
             "list->set_meta(\"no_drag_scroll\", std::string(\"a volume slider on each row\"));\n",
         {}},
        {std::string(ONE_LIST) + "list->set_meta( \"no_drag_scroll\" , \"a slider per row\");\n", {}},
        {std::string(ONE_LIST) + "list->set_meta(\"no_drag_scroll\", std::string(\"\"));\n",
         {failure("src/game/shelf.cpp", 1, 0)}},
        {std::string(ONE_LIST) + "list->set_meta(\"no_drag_scroll\", \"   \");\n",
         {failure("src/game/shelf.cpp", 1, 0)}},
        {std::string(ONE_LIST) + "Other::attach(*list);\n", {failure("src/game/shelf.cpp", 1, 0)}},
    };
    for (const auto& [text, want] : kept_by)
    {
        EXPECT_EQ(scan({{"src/game/shelf.cpp", text}}), want) << text;
    }
}

TEST_F(ListScans, CommentsCountForNothingAndLiteralsKeepTheirText)
{
    // The raw string ends at )x" and not at the )" inside it, the quote in '"' opens no string,
    // and the mark in 1'000 is a digit separator. An attach that follows any of these on the same
    // line must still count.
    const std::map<std::string, Lines> texts = {
        {"// std::make_unique<ScrollContainer>(\"Old\")\nint x = 1; // new ScrollContainer(\n", {}},
        {"/* make_unique<ScrollContainer>(\n new ScrollContainer( */ int y = 2;\n", {}},
        {std::string(ONE_LIST) + "// DragScroll::attach(*list);\n", {failure("src/game/shelf.cpp", 1, 0)}},
        {std::string(ONE_LIST) + "const char* s = \"// not a comment\"; DragScroll::attach(*list);\n", {}},
        {std::string(ONE_LIST) + "const char* s = R\"x(/* )\" */ )x\"; DragScroll::attach(*list);\n", {}},
        {std::string(ONE_LIST) + "char q = '\"'; int n = 1'000; DragScroll::attach(*list);\n", {}},
    };
    for (const auto& [text, want] : texts)
    {
        EXPECT_EQ(scan({{"src/game/shelf.cpp", text}}), want) << text;
    }
    // A line comment goes up to its newline, which stays. The block comment leaves a space and the
    // newline it contained, so the words around it do not join. The slashes inside the string and
    // the character literal are kept.
    EXPECT_EQ(MenuCheck::code("a // b\n/* c\nd */ e \"// f\" '/' g"), "a \n \n e \"// f\" '/' g");
}

// The two lists are made in different ways, by make_unique and by new, and both count towards the
// 2.
TEST_F(ListScans, TwoListsAndOneAttachFailOnce)
{
    EXPECT_EQ(
        scan({{"src/game/two.cpp", std::string(ONE_LIST) + "auto* more = new ScrollContainer(\"More\");\n" +
                                       "DragScroll::attach(*list);\n"}}),
        Lines{failure("src/game/two.cpp", 2, 1)});
}

TEST_F(ListScans, AClassDerivingFromScrollContainerIsAListThatAnAttachToItselfKeeps)
{
    // The base named in the constructor's initializer must not count as a second list: 1 made and
    // 1 kept passes, while 2 and 1 would fail.
    const std::string list_class =
        "class ShelfList : public ScrollContainer\n{\n  public:\n"
        "    ShelfList() : ScrollContainer(\"Shelf\") { DragScroll::attach(*this); }\n};\n";
    EXPECT_EQ(scan({{"src/game/shelf_list.h", list_class}}), Lines{});
    // Neither final nor the namespace before the base's name may hide the derivation.
    const std::string bare = "class ShelfList final : public razebrook::ScrollContainer\n{\n};\n";
    EXPECT_EQ(scan({{"src/game/shelf_list.h", bare}}), Lines{failure("src/game/shelf_list.h", 1, 0)});
    // A colon after a class name is not enough: an enum's underlying type and a different base
    // class make no list.
    EXPECT_EQ(
        scan({{"src/game/kinds.h", "enum class Kind : int\n{\n};\nclass Row : public Button\n{\n};\n"}}),
        Lines{});
}

TEST_F(ListScans, TheSkippedFoldersAreSkippedExactlyAndDotFoldersToo)
{
    // The skipped names match whole folders at the top of the project. So src/save_slots/tests is
    // read although tests is skipped, and src/menu_kit_extra is read although src/menu_kit is not.
    const Lines lines = scan({{"test/a.cpp", ONE_LIST},
                              {"tests/b.cpp", ONE_LIST},
                              {"addons/c.cpp", ONE_LIST},
                              {"android/d.cpp", ONE_LIST},
                              {"build/e.cpp", ONE_LIST},
                              {"src/menu_kit/f.cpp", ONE_LIST},
                              {".cache/g.cpp", ONE_LIST},
                              {"src/save_slots/tests/h.cpp", ONE_LIST},
                              {"src/menu_kit_extra/i.h", ONE_LIST},
                              {"tools/j.cpp", ONE_LIST}});
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(lines, (Lines{failure("src/menu_kit_extra/i.h", 1, 0),
                            failure("src/save_slots/tests/h.cpp", 1, 0), failure("tools/j.cpp", 1, 0)}));
}

TEST_F(ListScans, SubFoldersComeBeforeAFoldersFilesEachSorted)
{
    // A plain sort by path would put src/a.h and src/b.cpp ahead of src/game/z.cpp. The expected
    // order pins the walk: folders first, then the files beside them.
    EXPECT_EQ(scan({{"src/b.cpp", ONE_LIST}, {"src/a.h", ONE_LIST}, {"src/game/z.cpp", ONE_LIST}}),
              (Lines{failure("src/game/z.cpp", 1, 0), failure("src/a.h", 1, 0), failure("src/b.cpp", 1, 0)}));
}

TEST_F(ListScans, TheProjectsOwnTreeScansClean)
{
    // A list added to the project's scanned code without an attach or a stated reason makes this
    // test fail, with a line that names the file.
    EXPECT_EQ(MenuCheck::lists(RAZEBROOK_SOURCE_DIR), Lines{});
    Files::set_project_root(RAZEBROOK_SOURCE_DIR);
    EXPECT_EQ(MenuCheck::lists(), Lines{});
}

} // namespace
} // namespace razebrook
