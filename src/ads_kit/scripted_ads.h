// A backend for tests: records every call in order, answers the node's questions from fields the test sets,
// and keeps every callback waiting until the test answers it, in any order (a consent update, a form, the
// network's start, each ad load). The loaded ads are `ScriptedAd`s that the test dismisses, fails or rewards.
#pragma once

#include "ads_kit/ad_services.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace razebrook
{

class ScriptedAds;

class ScriptedAd final : public FullScreenAd
{
  public:
    ScriptedAd(std::shared_ptr<ScriptedAds> owner, AdKind kind, std::string unit);

    void set_callbacks(AdDone on_dismissed, AdFailed on_failed_to_show) override;
    void show() override;
    void show_rewarded(AdDone on_earned) override;
    void release() override;

    // The test's side; each may be called again, as a backend that reports twice would.
    void dismiss();
    void fail_to_show(std::string error = "failed to show");
    void earn();

    [[nodiscard]] AdKind kind() const { return _kind; }
    [[nodiscard]] const std::string& unit() const { return _unit; }
    [[nodiscard]] bool shown() const { return _shown; }
    [[nodiscard]] bool released() const { return _released; }

  private:
    std::shared_ptr<ScriptedAds> _owner;
    AdKind _kind;
    std::string _unit;
    AdDone _on_dismissed;
    AdFailed _on_failed;
    AdDone _on_earned;
    bool _shown = false;
    bool _released = false;
};

class ScriptedAds final : public AdServices,
                          public ConsentService,
                          public AdNetwork,
                          public ReviewService,
                          public std::enable_shared_from_this<ScriptedAds>
{
  public:
    // What the review steps answer, read when each step is asked.
    struct ReviewScript
    {
        bool manager = true;                               // create_manager gives one
        bool request = true;                               // request_review_flow gives a task
        ReviewTaskState state = ReviewTaskState::COMPLETE; // what is_complete says
        std::optional<bool> successful = true;             // none: it threw
        bool info = true;                                  // result gives review info
        bool launch = true;                                // launch_review_flow did not throw
    };

    [[nodiscard]] static std::shared_ptr<ScriptedAds> make();

    // --- the node's side --------------------------------------------------------------------------------
    [[nodiscard]] ConsentService& consent() override { return *this; }
    [[nodiscard]] AdNetwork& network() override { return *this; }
    [[nodiscard]] ReviewService& review() override { return *this; }

    void update_consent_info(AdDone on_success, AdFailed on_failure) override;
    [[nodiscard]] bool is_form_available() override;
    [[nodiscard]] ConsentStatus consent_status() override;
    void load_form(AdDone on_loaded, AdFailed on_failed) override;
    void show_form(AdFormClosed on_dismissed) override;
    [[nodiscard]] PrivacyOptionsStatus privacy_options_status() override;
    void show_privacy_options_form(AdFormClosed on_closed) override;

    void initialize(AdDone on_complete) override;
    void set_app_muted(bool muted) override;
    void set_app_volume(double gain) override;
    [[nodiscard]] std::unique_ptr<AdLoader> make_loader(AdKind kind) override;

    [[nodiscard]] std::shared_ptr<ReviewManager> create_manager() override;

    // --- the test's side --------------------------------------------------------------------------------
    // Every call in order: "update_consent_info", "load_form", "show_form", "initialize",
    // "load interstitial <unit>", "show rewarded", "set_app_muted true", "request_review_flow", ...
    [[nodiscard]] const std::vector<std::string>& calls() const { return _calls; }
    [[nodiscard]] std::size_t count(std::string_view call) const;
    // The index of the first call that begins with `prefix`; none when there is none.
    [[nodiscard]] std::optional<std::size_t> first(std::string_view prefix) const;
    void note(std::string call) { _calls.push_back(std::move(call)); }

    bool form_available = false;
    ConsentStatus status = ConsentStatus::NOT_REQUIRED;
    PrivacyOptionsStatus privacy = PrivacyOptionsStatus::NOT_REQUIRED;
    ReviewScript script;
    std::optional<bool> last_muted;
    std::optional<double> last_volume;

    // Each answers the oldest waiting callback of its kind; false when none waits.
    bool answer_consent_update(bool ok);
    bool answer_form_load(bool ok);
    bool answer_form_dismissed(std::optional<std::string> error = std::nullopt);
    bool answer_privacy_form();
    bool answer_initialize();
    // Answers the oldest waiting load of `kind`: the loaded ad, or none when it fails or none waits.
    std::shared_ptr<ScriptedAd> answer_load(AdKind kind, bool ok);
    [[nodiscard]] std::size_t waiting_loads(AdKind kind) const;

  private:
    struct Load
    {
        AdKind kind;
        std::string unit;
        std::function<void(std::shared_ptr<FullScreenAd>)> on_loaded;
        AdFailed on_failed;
    };
    friend class ScriptedLoader;

    ScriptedAds() = default;

    std::vector<std::string> _calls;
    std::deque<std::pair<AdDone, AdFailed>> _updates;
    std::deque<std::pair<AdDone, AdFailed>> _form_loads;
    std::deque<AdFormClosed> _forms;
    std::deque<AdFormClosed> _privacy_forms;
    std::deque<AdDone> _initializes;
    std::deque<Load> _loads;
};

[[nodiscard]] const char* ad_kind_name(AdKind kind);

} // namespace razebrook
