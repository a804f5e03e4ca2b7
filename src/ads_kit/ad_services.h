// What the ads node asks of the phone's consent service, ad network and store review, by role: our own
// interfaces, so the node runs against the desktop backend or a test's script the same way. A backend may
// call any callback on any thread; the node carries each one onto the main loop before it acts on it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace razebrook
{

using AdDone = std::function<void()>;
using AdFailed = std::function<void(std::string error)>;
// A form closed, with the form's error if it had one.
using AdFormClosed = std::function<void(std::optional<std::string> error)>;

enum class ConsentStatus
{
    UNKNOWN,
    NOT_REQUIRED,
    REQUIRED,
    OBTAINED,
};

enum class PrivacyOptionsStatus
{
    UNKNOWN,
    NOT_REQUIRED,
    REQUIRED,
};

class ConsentService
{
  public:
    virtual ~ConsentService() = default;
    // Updates the consent information with default request parameters.
    virtual void update_consent_info(AdDone on_success, AdFailed on_failure) = 0;
    [[nodiscard]] virtual bool is_form_available() = 0;
    [[nodiscard]] virtual ConsentStatus consent_status() = 0;
    virtual void load_form(AdDone on_loaded, AdFailed on_failed) = 0;
    // Shows the loaded form; `on_dismissed` comes when the player closed it.
    virtual void show_form(AdFormClosed on_dismissed) = 0;
    [[nodiscard]] virtual PrivacyOptionsStatus privacy_options_status() = 0;
    virtual void show_privacy_options_form(AdFormClosed on_closed) = 0;
};

enum class AdKind
{
    INTERSTITIAL,
    REWARDED,
};

// One loaded full-screen ad.
class FullScreenAd
{
  public:
    virtual ~FullScreenAd() = default;
    // Set before it shows. A backend may report a dismissal or a failure more than once.
    virtual void set_callbacks(AdDone on_dismissed, AdFailed on_failed_to_show) = 0;
    virtual void show() = 0;
    // Shows a rewarded ad; `on_earned` comes when the player earned its reward.
    virtual void show_rewarded(AdDone on_earned) = 0;
    virtual void release() = 0;
};

class AdLoader
{
  public:
    virtual ~AdLoader() = default;
    // Loads `unit` with a default ad request; `on_loaded` with the ad, or `on_failed`.
    virtual void load(const std::string& unit, std::function<void(std::shared_ptr<FullScreenAd>)> on_loaded,
                      AdFailed on_failed) = 0;
};

class AdNetwork
{
  public:
    virtual ~AdNetwork() = default;
    virtual void initialize(AdDone on_complete) = 0;
    virtual void set_app_muted(bool muted) = 0;
    // The app's volume for ads, a linear gain from 0 to 1.
    virtual void set_app_volume(double gain) = 0;
    [[nodiscard]] virtual std::unique_ptr<AdLoader> make_loader(AdKind kind) = 0;
};

// What the store hands back for one review card.
class ReviewInfo
{
  public:
    virtual ~ReviewInfo() = default;
};

enum class ReviewTaskState
{
    PENDING,
    COMPLETE,
    THREW, // asking the task raised an exception across the bridge
};

// The store's answer to a review request, polled from the main loop.
class ReviewTask
{
  public:
    virtual ~ReviewTask() = default;
    [[nodiscard]] virtual ReviewTaskState is_complete() = 0;
    // None when asking threw.
    [[nodiscard]] virtual std::optional<bool> is_successful() = 0;
    // None when there is no review info or asking threw.
    [[nodiscard]] virtual std::shared_ptr<ReviewInfo> result() = 0;
};

class ReviewManager
{
  public:
    virtual ~ReviewManager() = default;
    // None for an empty task or an exception.
    [[nodiscard]] virtual std::shared_ptr<ReviewTask> request_review_flow() = 0;
    // Launches the card; false when it threw. The store decides whether the card shows.
    [[nodiscard]] virtual bool launch_review_flow(const std::shared_ptr<ReviewInfo>& info) = 0;
};

class ReviewService
{
  public:
    virtual ~ReviewService() = default;
    // The store's review manager for the current activity; none when a piece of the bridge is missing,
    // an answer is empty or a step threw.
    [[nodiscard]] virtual std::shared_ptr<ReviewManager> create_manager() = 0;
};

// The three roles of one backend.
class AdServices
{
  public:
    virtual ~AdServices() = default;
    [[nodiscard]] virtual ConsentService& consent() = 0;
    [[nodiscard]] virtual AdNetwork& network() = 0;
    [[nodiscard]] virtual ReviewService& review() = 0;
};

} // namespace razebrook
