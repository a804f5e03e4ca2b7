// A bare tree in fixed-step mode on a stand-in clock, a fresh user folder, the scripted backend and the log
// captured: what the ads node's tests stand on.
#pragma once

#include "ads_kit/ads.h"
#include "ads_kit/scripted_ads.h"
#include "ads_test_support.h"
#include "engine/audio/audio_server.h"
#include "engine/platform/log.h"
#include "engine/platform/os.h"
#include "engine/tree/scene_tree.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace razebrook
{

class AdsNodeTest : public ::testing::Test
{
  protected:
    static constexpr std::int64_t FRAME_US = 16667;

    TempUserDir user;
    StandInClock clock{0, 1700000000.0};
    SceneTree tree;
    std::shared_ptr<ScriptedAds> scripted = ScriptedAds::make();
    AdsNode* ads = nullptr;
    std::vector<std::string> lines;

    void SetUp() override
    {
        tree.set_fixed_step(true);
        Log::set_sink([this](Log::Stream, std::string_view line) { lines.emplace_back(line); });
        AudioMixer& mixer = *AudioServer::mixer();
        mixer.set_bus_mute(0, false);
        mixer.set_bus_volume_db(0, 0.0);
    }
    void TearDown() override { Log::set_sink({}); }

    // A record from an earlier launch, so this one is not the first: `play_s` of play in all.
    static void earlier_launch(double play_s, std::int64_t good = 0, double asked_unix = -1.0)
    {
        AdsRecord r;
        r.first_seen = "2026-01-02T03:04:05";
        r.play_s = play_s;
        r.review_good = good;
        r.review_asked_unix = asked_unix;
        ASSERT_TRUE(AdsKitPacer::write_record(r));
    }

    AdsNode* place(AdsPlatform platform = AdsPlatform::PHONE)
    {
        ads = tree.root()->add_child(std::make_unique<AdsNode>(scripted, platform));
        return ads;
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            clock.step_usec(FRAME_US);
            tree.iterate(0.0);
        }
    }
    void seconds_of_frames(double seconds) { frames(static_cast<int>(std::lround(seconds * 60.0))); }
    // Time passes with one frame at its end (the play clock counts at most a quarter second of it).
    void wait(double seconds)
    {
        clock.step_seconds(seconds);
        frames(1);
    }

    // The phone with consent not required and the network started.
    void ready(AdsPlatform platform = AdsPlatform::PHONE)
    {
        place(platform);
        scripted->answer_consent_update(true);
        frames(1);
        scripted->answer_initialize();
        frames(1);
    }
    std::shared_ptr<ScriptedAd> answer(AdKind kind, bool ok = true)
    {
        std::shared_ptr<ScriptedAd> ad = scripted->answer_load(kind, ok);
        frames(1);
        return ad;
    }
    // Breaks 10 s apart until one shows; true when one did within `tries`.
    bool break_until_shown(int tries = 6)
    {
        for (int i = 0; i < tries; ++i)
        {
            if (ads->at_break())
            {
                return true;
            }
            wait(10.0);
        }
        return false;
    }
    [[nodiscard]] bool printed(const std::string& line) const
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    [[nodiscard]] static AdsRecord on_disk() { return AdsKitPacer::read_record(); }
};

} // namespace razebrook
