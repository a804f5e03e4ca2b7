// Off the phone: the node keeps its record and asks its backend nothing; the desktop backend under a node
// told it is the phone shows nothing; a whole desktop run of the engine with the node placed by its set-up.
#include "ads_fixture.h"
#include "ads_kit/desktop_ad_services.h"
#include "engine/app/engine_app.h"

#include <regex>

namespace razebrook
{
namespace
{

// These tests run the node where no ad can appear: on the desktop platform, over a desktop backend
// while told it is the phone, and in a whole engine run. An inactive node must leave its backend
// alone, while one that believes it is active may ask and has to cope with getting nothing. The
// tests therefore look both at what callers are told and at whether the backend was asked at all.
// The last one uses a small main scene that questions the node from inside the run and passes its
// findings out through a struct the test owns.
TEST_F(AdsNodeTest, OnTheDesktopTheNodeAsksItsBackendNothing)
{
    earlier_launch(5000.0, 5);
    place(AdsPlatform::DESKTOP);
    frames(2);
    EXPECT_FALSE(ads->active());
    bool any_shown = false;
    for (int i = 0; i < 5; ++i)
    {
        wait(200.0);
        // at_break() stands first so that it runs in every round. With the operands swapped, a
        // true any_shown would skip the call and the count of 5 below would suffer.
        any_shown = ads->at_break() || any_shown;
    }
    EXPECT_FALSE(any_shown);
    EXPECT_EQ(ads->pacer().breaks_since_ad(), 5) << "the pacer counts the breaks";
    ads->good_moment();
    ads->show_privacy_options();
    // Even a backend that would say yes is not consulted.
    scripted->privacy = PrivacyOptionsStatus::REQUIRED;
    EXPECT_FALSE(ads->privacy_options_required());
    EXPECT_FALSE(ads->reward_ready());
    tree.notify(Notification::APP_BACKGROUND);
    EXPECT_TRUE(scripted->calls().empty());
    EXPECT_EQ(ads->pacer().play_s(), 5000.0);
}

TEST_F(AdsNodeTest, TheDesktopBackendUnderANodeToldItIsThePhoneShowsNothing)
{
    earlier_launch(5000.0, 5);
    auto desktop = std::make_shared<DesktopAdServices>();
    ads = tree.root()->add_child(std::make_unique<AdsNode>(desktop, AdsPlatform::PHONE));
    frames(2);
    // The node took itself for an active phone and did turn to the backend, so the quiet results
    // below are not those of an idle node.
    EXPECT_TRUE(desktop->asked());
    int opened = 0;
    ads->keep(ads->ad_opened.connect([&] { ++opened; }));
    for (int i = 0; i < 8; ++i)
    {
        wait(200.0);
        EXPECT_FALSE(ads->at_break());
    }
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(ads->reward_ready());
    EXPECT_FALSE(ads->privacy_options_required());
    ads->good_moment();
    // The record already has five good moments, so this one starts a request, which ends at its
    // first step.
    EXPECT_TRUE(printed("Ads: no review card this session (no review manager)"));
    const auto notices =
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.rfind("Ads: this build has no", 0) == 0; });
    // Several calls reached the backend, yet its notice is printed a single time.
    EXPECT_EQ(notices, 1) << "said once";
}

TEST_F(AdsNodeTest, AnInactiveNodeNeverAsksTheDesktopBackend)
{
    auto desktop = std::make_shared<DesktopAdServices>();
    ads = tree.root()->add_child(std::make_unique<AdsNode>(desktop, AdsPlatform::DESKTOP));
    frames(2);
    static_cast<void>(ads->at_break());
    ads->good_moment();
    static_cast<void>(ads->privacy_options_required());
    ads->show_privacy_options();
    // On an active phone, switching rewarded on would start a load at once.
    ads->set_rules({{"rewarded", true}});
    EXPECT_FALSE(desktop->asked());
    EXPECT_TRUE(lines.empty());
}

TEST_F(AdsNodeTest, ThePlatformComesFromTheBuildUnlessGiven)
{
    EXPECT_EQ(AdsNode().platform(), Os::name() == "Android" ? AdsPlatform::PHONE : AdsPlatform::DESKTOP);
    // The web feature outranks the name of the operating system.
    Os::set_feature("web", true);
    EXPECT_EQ(AdsNode().platform(), AdsPlatform::WEB);
    // The override is still set here, so this shows that a platform given by the caller outranks
    // the feature too.
    EXPECT_EQ(AdsNode(nullptr, AdsPlatform::PHONE).platform(), AdsPlatform::PHONE);
    // The override outlives this test's objects, and left in place it would make later nodes
    // believe they are on the web.
    Os::clear_feature_overrides();
}

TEST_F(AdsNodeTest, ReloadingTheMainSceneKeepsTheNodeAndItsLaunch)
{
    earlier_launch(1300.0);
    ready();
    tree.change_main_scene_now([] { return std::make_unique<Node>("Main"); });
    answer(AdKind::INTERSTITIAL);
    // Taken after the load is answered, so any call the reload causes, such as a second consent
    // update, changes the number.
    const std::size_t calls = scripted->calls().size();
    tree.reload_main_scene();
    frames(2);
    EXPECT_EQ(AdsPort::find(tree), ads);
    EXPECT_EQ(tree.root()->child(0), ads) << "still before the main scene";
    EXPECT_EQ(scripted->calls().size(), calls) << "no second start";
    wait(200.0);
    EXPECT_TRUE(break_until_shown()) << "the interstitial loaded before the reload is still there";
}

// The main scene of the desktop run: asks the node what the game would, once.
class AskingScene : public Node
{
  public:
    // The defaults are the failing values: a scene that never ran, or never found the node, leaves
    // found false and both answers true. The struct must outlive the run, since the scene holds
    // only a pointer to it.
    struct Seen
    {
        bool found = false;
        bool at_break = true;
        bool privacy = true;
        std::string record_before;
        std::string record_after;
    };
    explicit AskingScene(Seen* seen) : Node("Main"), _seen(seen) {}

  protected:
    void process(double) override
    {
        if (_asked)
        {
            return;
        }
        // Set before the lookup, so a missing node is not searched for again in each later frame.
        _asked = true;
        AdsPort* ads = AdsPort::find(*tree());
        _seen->found = ads != nullptr;
        if (ads == nullptr)
        {
            return;
        }
        ads->set_rules({{"rewarded", false}});
        _seen->at_break = ads->at_break();
        _seen->privacy = ads->privacy_options_required();
        // Read just before and just after good_moment(), so that any difference is that call's
        // doing.
        _seen->record_before = Files::read_text(AdsKitPacer::FILE).text;
        ads->good_moment();
        _seen->record_after = Files::read_text(AdsKitPacer::FILE).text;
    }

  private:
    Seen* _seen;
    bool _asked = false;
};

TEST(AdsDesktopRun, TheNodePlacedBySetUpKeepsItsRecordAndShowsNothing)
{
    TempUserDir user;
    AskingScene::Seen seen;
    const int code = EngineApp::run(
        "ads_run", {"--headless", "--quit-after=2", "--user-dir=" + user.path.string()},
        [&seen](SceneTree& tree, const EngineOptions&)
        {
            // No platform is given, so the node takes it from the build, as it would in a game.
            tree.root()->add_child(std::make_unique<AdsNode>());
            tree.change_main_scene_now([&seen] { return std::make_unique<AskingScene>(&seen); });
            return true;
        });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(seen.found);
    EXPECT_FALSE(seen.at_break);
    EXPECT_FALSE(seen.privacy);
    EXPECT_EQ(seen.record_after, seen.record_before) << "good_moment changes nothing";
    ASSERT_TRUE(Files::set_user_dir(user.path));
    // Read once the run is over. This also rules out that the two equal texts above were equal
    // only because no record existed.
    const AdsRecord record = AdsKitPacer::read_record();
    ASSERT_TRUE(record.first_seen.has_value());
    // Only the shape of the stamp is checked, not its value.
    EXPECT_TRUE(std::regex_match(*record.first_seen, std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})")))
        << *record.first_seen;
}

} // namespace
} // namespace razebrook
