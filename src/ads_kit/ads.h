// The "Ads" node: placed under the tree's root before the main scene, it lives as long as the process. On
// the phone it gathers consent before the ad network starts, keeps an interstitial (and, when the game wants
// them, a rewarded ad) loaded, shows one at a break when the pacing rules allow with the game paused and
// muted, keeps the play clock and asks for the store's review card at good moments. Elsewhere it keeps its
// record and answers the game's calls with nothing shown. It keeps running while the tree is paused.
#pragma once

#include "ads_kit/ad_services.h"
#include "ads_kit/ads_port.h"
#include "ads_kit/ads_record.h"
#include "ads_kit/ids.h"
#include "ads_kit/pacer.h"
#include "ads_kit/review.h"
#include "engine/tree/node.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace razebrook
{

class AudioMixer;

// Where the node runs: the phone gathers consent and shows ads; a web build and every other system only
// keep the record.
enum class AdsPlatform
{
    PHONE,
    WEB,
    DESKTOP,
};

// The platform of this build: web when the engine says so, the phone on Android, else the desktop.
[[nodiscard]] AdsPlatform ads_platform_from_os();

class AdsNode final : public Node, public AdsPort
{
  public:
    static constexpr double RETRY_S = 60.0;      // before a failed load is tried again
    static constexpr double SAVE_EVERY_S = 15.0; // seconds of play between two writes of the record
    static constexpr double MAX_FRAME_S = 0.25;  // the most play one frame may add
    static constexpr std::string_view REVIEW_FACTORY =
        "com.google.android.play.core.review.ReviewManagerFactory";
    static constexpr double REVIEW_WAIT_S = 2.0; // for the answer to a review request

    // `services` default to the desktop's, which have nothing; `platform` defaults to this build's.
    explicit AdsNode(std::shared_ptr<AdServices> services = nullptr,
                     std::optional<AdsPlatform> platform = std::nullopt);
    ~AdsNode() override;

    void set_rules(const nlohmann::ordered_json& overrides) override;
    bool at_break() override;
    void good_moment() override;
    [[nodiscard]] bool privacy_options_required() override;
    void show_privacy_options() override;
    [[nodiscard]] bool reward_ready() override;
    bool show_reward(Node& owner, std::function<void()> on_earned) override;

    [[nodiscard]] const AdsKitPacer& pacer() const { return _pacer; }
    [[nodiscard]] const AdsKitReview& review() const { return _review; }
    [[nodiscard]] const AdsKitIds::UnitChoice& units() const { return _units; }
    [[nodiscard]] const AdsRecord& record() const { return _record; }
    [[nodiscard]] AdsPlatform platform() const { return _platform; }
    // The phone, not a web build: consent, ads, the play clock and reviews run.
    [[nodiscard]] bool active() const { return _active; }
    [[nodiscard]] bool showing() const { return _showing; }
    [[nodiscard]] bool review_pending() const { return _review_task != nullptr; }

  protected:
    void on_ready() override;
    void process(double dt) override;
    void on_notification(Notification what) override;

  private:
    struct Slot
    {
        std::shared_ptr<FullScreenAd> ad;
        bool loading = false;
    };

    // Wraps a step so that a backend may call it on any thread: it runs on the main loop at the next frame,
    // and not at all once this node is gone or out of the tree.
    template <typename... Args, typename Step> auto on_loop(Step step);

    void gather_consent();
    void consent_updated();
    void start_ads();
    void network_ready();
    [[nodiscard]] Slot& slot(AdKind kind) { return kind == AdKind::INTERSTITIAL ? _interstitial : _rewarded; }
    void load(AdKind kind);
    void loaded(AdKind kind, std::shared_ptr<FullScreenAd> ad);
    void load_failed(AdKind kind);
    void show_ad(std::shared_ptr<FullScreenAd> ad, AdKind kind);
    void close_ad(std::uint64_t show);
    void send_review_request();
    void poll_review();
    void review_failed(const char* reason);
    void write_record();
    [[nodiscard]] int master_bus() const;

    std::shared_ptr<AdServices> _services;
    std::shared_ptr<AudioMixer> _mixer;
    AdsPlatform _platform;
    AdsKitPacer _pacer;
    AdsKitReview _review;
    AdsKitIds::UnitChoice _units;
    bool _active = false;
    bool _web = false;
    bool _ads_started = false;
    bool _ads_ready = false;
    Slot _interstitial;
    Slot _rewarded;
    std::vector<std::unique_ptr<AdLoader>> _loaders;
    bool _showing = false;
    std::shared_ptr<FullScreenAd> _on_screen;
    AdKind _on_screen_kind = AdKind::INTERSTITIAL;
    std::uint64_t _show_serial = 0; // which show a dismissal belongs to, so a late report closes no newer ad
    bool _paused_before = false;
    bool _muted_before = false;
    bool _earned = false;
    NodeHandle<Node> _earned_owner;
    std::function<void()> _on_earned;
    AdsRecord _record;
    bool _in_front = true;
    std::optional<std::int64_t> _last_tick_ms;
    double _saved_play_s = 0.0;
    std::shared_ptr<ReviewManager> _review_manager;
    std::shared_ptr<ReviewTask> _review_task;
    std::int64_t _review_sent_ms = 0;
};

} // namespace razebrook
