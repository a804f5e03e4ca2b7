// The scripted backend's bookkeeping.
#include "ads_kit/scripted_ads.h"

#include <algorithm>

namespace razebrook
{

// Acts as a whole ad, consent and review backend driven by hand. Calls from the node's side go
// into one shared log, and those that take callbacks queue them instead of running them. The
// answer methods later take a callback out of its queue and run it on the spot, so a test decides
// when each step ends. Ads, loaders and review objects hold a shared pointer to the backend and
// write to the same log.
const char* ad_kind_name(AdKind kind) { return kind == AdKind::INTERSTITIAL ? "interstitial" : "rewarded"; }

// [SECTION] Ads

ScriptedAd::ScriptedAd(std::shared_ptr<ScriptedAds> owner, AdKind kind, std::string unit)
    : _owner(std::move(owner)), _kind(kind), _unit(std::move(unit))
{
}

void ScriptedAd::set_callbacks(AdDone on_dismissed, AdFailed on_failed_to_show)
{
    _on_dismissed = std::move(on_dismissed);
    _on_failed = std::move(on_failed_to_show);
}

void ScriptedAd::show()
{
    _shown = true;
    _owner->note(std::string("show ") + ad_kind_name(_kind));
}

void ScriptedAd::show_rewarded(AdDone on_earned)
{
    _shown = true;
    // The reward callback arrives with the show, so earn does nothing before this point.
    _on_earned = std::move(on_earned);
    _owner->note(std::string("show_rewarded ") + ad_kind_name(_kind));
}

void ScriptedAd::release()
{
    _released = true;
    _owner->note(std::string("release ") + ad_kind_name(_kind));
}

void ScriptedAd::dismiss()
{
    // Calling an empty std::function throws, so an ad whose callbacks were never set ignores the
    // dismissal.
    if (_on_dismissed)
    {
        _on_dismissed();
    }
}

void ScriptedAd::fail_to_show(std::string error)
{
    if (_on_failed)
    {
        _on_failed(std::move(error));
    }
}

void ScriptedAd::earn()
{
    if (_on_earned)
    {
        _on_earned();
    }
}

// [SECTION] Loaders and the review steps

class ScriptedLoader final : public AdLoader
{
  public:
    ScriptedLoader(std::shared_ptr<ScriptedAds> owner, AdKind kind) : _owner(std::move(owner)), _kind(kind) {}

    void load(const std::string& unit, std::function<void(std::shared_ptr<FullScreenAd>)> on_loaded,
              AdFailed on_failed) override
    {
        _owner->note(std::string("load ") + ad_kind_name(_kind) + " " + unit);
        // Nothing is loaded here; the request waits until answer_load picks it by kind. The loader
        // keeps no request itself, so it may be destroyed while its load is still waiting.
        _owner->_loads.push_back(ScriptedAds::Load{_kind, unit, std::move(on_loaded), std::move(on_failed)});
    }

  private:
    std::shared_ptr<ScriptedAds> _owner;
    AdKind _kind;
};

namespace
{
// One class plays manager, task and info, since its only state is the backend pointer. Each step
// that hands out an object makes a fresh one, and a null pointer stands for a scripted refusal.
class ScriptedReview final : public ReviewManager, public ReviewTask, public ReviewInfo
{
  public:
    explicit ScriptedReview(std::shared_ptr<ScriptedAds> owner) : _owner(std::move(owner)) {}

    std::shared_ptr<ReviewTask> request_review_flow() override
    {
        _owner->note("request_review_flow");
        return _owner->script.request ? std::make_shared<ScriptedReview>(_owner) : nullptr;
    }
    bool launch_review_flow(const std::shared_ptr<ReviewInfo>& info) override
    {
        // Missing info changes only the log entry, not the answer. Because count compares whole
        // entries, counting "launch_review_flow" leaves out launches made without info.
        _owner->note(info != nullptr ? "launch_review_flow" : "launch_review_flow without info");
        return _owner->script.launch;
    }
    ReviewTaskState is_complete() override
    {
        _owner->note("is_complete");
        return _owner->script.state;
    }
    std::optional<bool> is_successful() override
    {
        _owner->note("is_successful");
        return _owner->script.successful;
    }
    std::shared_ptr<ReviewInfo> result() override
    {
        _owner->note("result");
        return _owner->script.info ? std::make_shared<ScriptedReview>(_owner) : nullptr;
    }

  private:
    std::shared_ptr<ScriptedAds> _owner;
};

// Moves the oldest entry into out and removes it; on an empty queue it returns false and leaves
// out untouched.
template <typename T> bool pop_front(std::deque<T>& queue, T& out)
{
    if (queue.empty())
    {
        return false;
    }
    out = std::move(queue.front());
    queue.pop_front();
    return true;
}
// Calls the oldest waiting pair's success or failure.
bool answer_oldest(std::deque<std::pair<AdDone, AdFailed>>& queue, bool ok)
{
    std::pair<AdDone, AdFailed> waiting;
    if (!pop_front(queue, waiting))
    {
        return false;
    }
    // The pair has already left the queue, so a callback that asks again adds a new entry at the
    // back, which waits for its own answer. Exactly one of the two callbacks runs.
    ok ? waiting.first() : waiting.second("scripted failure");
    return true;
}
} // namespace

// [SECTION] The node's side

std::shared_ptr<ScriptedAds> ScriptedAds::make() { return std::shared_ptr<ScriptedAds>(new ScriptedAds()); }

void ScriptedAds::update_consent_info(AdDone on_success, AdFailed on_failure)
{
    note("update_consent_info");
    _updates.emplace_back(std::move(on_success), std::move(on_failure));
}

bool ScriptedAds::is_form_available()
{
    note("is_form_available");
    return form_available;
}

ConsentStatus ScriptedAds::consent_status()
{
    note("consent_status");
    return status;
}

void ScriptedAds::load_form(AdDone on_loaded, AdFailed on_failed)
{
    note("load_form");
    _form_loads.emplace_back(std::move(on_loaded), std::move(on_failed));
}

void ScriptedAds::show_form(AdFormClosed on_dismissed)
{
    note("show_form");
    _forms.push_back(std::move(on_dismissed));
}

PrivacyOptionsStatus ScriptedAds::privacy_options_status()
{
    note("privacy_options_status");
    return privacy;
}

void ScriptedAds::show_privacy_options_form(AdFormClosed on_closed)
{
    note("show_privacy_options_form");
    _privacy_forms.push_back(std::move(on_closed));
}

void ScriptedAds::initialize(AdDone on_complete)
{
    note("initialize");
    _initializes.push_back(std::move(on_complete));
}

void ScriptedAds::set_app_muted(bool muted)
{
    // The value is part of the entry, so muting and unmuting can be counted apart; set_app_volume
    // logs no value and leaves it in last_volume.
    note(muted ? "set_app_muted true" : "set_app_muted false");
    last_muted = muted;
}

void ScriptedAds::set_app_volume(double gain)
{
    note("set_app_volume");
    last_volume = gain;
}

std::unique_ptr<AdLoader> ScriptedAds::make_loader(AdKind kind)
{
    note(std::string("make_loader ") + ad_kind_name(kind));
    // shared_from_this needs an owning shared_ptr to exist already. The private constructor leaves
    // make as the way to create a backend, which provides one.
    return std::make_unique<ScriptedLoader>(shared_from_this(), kind);
}

std::shared_ptr<ReviewManager> ScriptedAds::create_manager()
{
    note("create_manager");
    return script.manager ? std::make_shared<ScriptedReview>(shared_from_this()) : nullptr;
}

// [SECTION] The test's side

std::size_t ScriptedAds::count(std::string_view call) const
{
    // Matches whole entries: "load interstitial" does not count "load interstitial abc", for which
    // first with a prefix is the right search.
    return static_cast<std::size_t>(std::count(_calls.begin(), _calls.end(), call));
}

std::optional<std::size_t> ScriptedAds::first(std::string_view prefix) const
{
    for (std::size_t i = 0; i < _calls.size(); ++i)
    {
        // substr stops at the end of a short entry, which then simply compares unequal. The prefix
        // "show" also matches "show_form", while "show " with its blank finds only shown ads.
        if (std::string_view(_calls[i]).substr(0, prefix.size()) == prefix)
        {
            return i;
        }
    }
    return std::nullopt;
}

bool ScriptedAds::answer_consent_update(bool ok) { return answer_oldest(_updates, ok); }

bool ScriptedAds::answer_form_load(bool ok) { return answer_oldest(_form_loads, ok); }

bool ScriptedAds::answer_form_dismissed(std::optional<std::string> error)
{
    AdFormClosed waiting;
    if (!pop_front(_forms, waiting))
    {
        return false;
    }
    waiting(std::move(error));
    return true;
}

bool ScriptedAds::answer_privacy_form()
{
    AdFormClosed waiting;
    if (!pop_front(_privacy_forms, waiting))
    {
        return false;
    }
    waiting(std::nullopt);
    return true;
}

bool ScriptedAds::answer_initialize()
{
    AdDone waiting;
    if (!pop_front(_initializes, waiting))
    {
        return false;
    }
    waiting();
    return true;
}

std::shared_ptr<ScriptedAd> ScriptedAds::answer_load(AdKind kind, bool ok)
{
    // Loads of both kinds share one queue, so the search skips the other kind. With rewarded A,
    // interstitial B and interstitial C waiting, an interstitial answer takes B and leaves A and C
    // in order.
    const auto it =
        std::find_if(_loads.begin(), _loads.end(), [kind](const Load& l) { return l.kind == kind; });
    if (it == _loads.end())
    {
        return nullptr;
    }
    // Taken out and erased before either callback runs: a callback may start another load, and
    // that push_back would invalidate the iterator.
    Load load = std::move(*it);
    _loads.erase(it);
    if (!ok)
    {
        load.on_failed("scripted failure");
        return nullptr;
    }
    // The local pointer keeps the ad alive through on_loaded and gives the test the same object
    // the callback received.
    auto ad = std::make_shared<ScriptedAd>(shared_from_this(), kind, load.unit);
    load.on_loaded(ad);
    return ad;
}

std::size_t ScriptedAds::waiting_loads(AdKind kind) const
{
    return static_cast<std::size_t>(
        std::count_if(_loads.begin(), _loads.end(), [kind](const Load& l) { return l.kind == kind; }));
}

} // namespace razebrook
