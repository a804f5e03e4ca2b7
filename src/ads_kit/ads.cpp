// The ads node: start-up, consent, loading and showing ads, the play clock, the review request.
#include "ads_kit/ads.h"

#include "ads_kit/desktop_ad_services.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/decibels.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/os.h"
#include "engine/tree/scene_tree.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

namespace
{
// Runs one session of ads: consent is settled, the network starts, an interstitial and a rewarded
// ad are loaded ahead, and a shown ad pauses the tree and mutes the master bus until it closes.
// Answers that change the node's state come back through on_loop, which posts them to the tree.
// The pacer decides whether a break may show an ad, and closing an ad asks for the next load. The
// play clock and the review request share the showing flag with the ads and save into the same
// record. on_ready must come first, as it reads that record and starts the pacer's and the
// review's sessions.
double now_s() { return static_cast<double>(Os::ticks_usec()) / 1e6; }

// The ad network takes the app's volume as a gain from 0 to 1.
double ad_volume(double db)
{
    const double gain = db_to_linear(db);
    // A gain above 1 is cut, so +6 dB, about 2.0, becomes 1.0. The finite check is needed because
    // clamp would pass a NaN through; infinity ends as silence too.
    return std::isfinite(gain) ? std::clamp(gain, 0.0, 1.0) : 0.0;
}
} // namespace

AdsPlatform ads_platform_from_os()
{
    if (Os::has_feature("web"))
    {
        return AdsPlatform::WEB;
    }
    // Any system but Android counts as DESKTOP, where the node stays inactive: no consent, no ad
    // loads, no review request.
    return Os::name() == "Android" ? AdsPlatform::PHONE : AdsPlatform::DESKTOP;
}

AdsNode::AdsNode(std::shared_ptr<AdServices> services, std::optional<AdsPlatform> platform)
    : Node(std::string(NAME)),
      _services(services ? std::move(services) : std::make_shared<DesktopAdServices>()),
      _mixer(AudioServer::mixer()), _platform(platform.value_or(ads_platform_from_os()))
{
    // show_ad pauses the tree, and process must still run then to save the record and poll the
    // review task.
    set_process_mode(ProcessMode::ALWAYS);
}

AdsNode::~AdsNode() = default;

template <typename... Args, typename Step> auto AdsNode::on_loop(Step step)
{
    // Built on the main loop while the node is in the tree. It captures a handle instead of the
    // bare node, so an answer that comes after the node is gone is dropped. The step is copied
    // into each post, so a backend may call back more than once.
    return [tree = tree(), self = NodeHandle<AdsNode>(this), step = std::move(step)](Args... args)
    {
        tree->post(
            [self, step, ... args = std::move(args)]() mutable
            {
                // Checked when the step runs, not when it is posted, since the node can be freed
                // or leave the tree in between.
                if (AdsNode* node = self.get(); node != nullptr && node->is_inside_tree())
                {
                    step(*node, std::move(args)...);
                }
            });
    };
}

// [SECTION] Start and consent

void AdsNode::on_ready()
{
    _units = AdsKitIds::for_this_build();
    // Must be asked before write_record below creates the file, or no session would count as the
    // first.
    const bool first_session = !Files::exists(AdsKitPacer::FILE);
    _record = AdsKitPacer::read_record();
    _pacer.start_session(now_s(), first_session, _record.play_s);
    _review.start_session(_record, first_session);
    if (!_record.first_seen)
    {
        _record.first_seen = Os::utc_datetime_text();
    }
    write_record();
    _web = _platform == AdsPlatform::WEB;
    _active = _platform == AdsPlatform::PHONE;
    if (_active)
    {
        gather_consent();
    }
}

void AdsNode::gather_consent()
{
    // A failed update goes straight on to start_ads without a form, so an offline start still
    // reaches the network.
    _services->consent().update_consent_info(
        on_loop([](AdsNode& n) { n.consent_updated(); }),
        on_loop<std::string>([](AdsNode& n, std::string) { n.start_ads(); }));
}

void AdsNode::consent_updated()
{
    ConsentService& consent = _services->consent();
    if (!consent.is_form_available() || consent.consent_status() != ConsentStatus::REQUIRED)
    {
        start_ads();
        return;
    }
    // The network starts whatever the form's outcome, but only once the form is done with.
    consent.load_form(on_loop(
                          [](AdsNode& n)
                          {
                              n._services->consent().show_form(n.on_loop<std::optional<std::string>>(
                                  [](AdsNode& m, std::optional<std::string>) { m.start_ads(); }));
                          }),
                      on_loop<std::string>([](AdsNode& n, std::string) { n.start_ads(); }));
}

void AdsNode::start_ads()
{
    // Several consent outcomes lead here and a backend may repeat an answer; the flag keeps
    // initialize to one call.
    if (_ads_started)
    {
        return;
    }
    _ads_started = true;
    _services->network().initialize(on_loop([](AdsNode& n) { n.network_ready(); }));
}

void AdsNode::network_ready()
{
    // Set before the two loads, which return at once without it. A load asked for earlier, as by
    // set_rules, does nothing.
    _ads_ready = true;
    load(AdKind::INTERSTITIAL);
    load(AdKind::REWARDED);
}

// [SECTION] Loading

void AdsNode::load(AdKind kind)
{
    Slot& s = slot(kind);
    // One load at a time: a second request while one is out would load an ad that nothing keeps.
    if (!_ads_ready || s.ad || s.loading)
    {
        return;
    }
    if (kind == AdKind::REWARDED && !_pacer.wants_rewarded())
    {
        return;
    }
    std::unique_ptr<AdLoader> loader = _services->network().make_loader(kind);
    if (!loader)
    {
        load_failed(kind);
        return;
    }
    AdLoader* raw = loader.get();
    // The list owns the loader while its answer is out. The raw pointer stays valid when the list
    // grows, as only the owning pointers move.
    _loaders.push_back(std::move(loader));
    s.loading = true;
    raw->load(kind == AdKind::INTERSTITIAL ? _units.interstitial : _units.rewarded,
              on_loop<std::shared_ptr<FullScreenAd>>([kind](AdsNode& n, std::shared_ptr<FullScreenAd> ad)
                                                     { n.loaded(kind, std::move(ad)); }),
              on_loop<std::string>([kind](AdsNode& n, std::string) { n.load_failed(kind); }));
}

void AdsNode::loaded(AdKind kind, std::shared_ptr<FullScreenAd> ad)
{
    Slot& s = slot(kind);
    if (!ad)
    {
        load_failed(kind);
        return;
    }
    s.loading = false;
    if (s.ad)
    {
        ad->release(); // a backend that answered twice; the ad already held stays
        return;
    }
    s.ad = std::move(ad);
    if (kind == AdKind::REWARDED)
    {
        reward_ready_changed.emit(true);
    }
}

void AdsNode::load_failed(AdKind kind)
{
    // Cleared before the retry, whose load would otherwise return at once as if a request were
    // still out.
    slot(kind).loading = false;
    // The tree's timers run for this node while the tree is paused too.
    tree()->create_timer(this, RETRY_S, [this, kind] { load(kind); });
}

// [SECTION] Breaks, rewards and the ad on screen

void AdsNode::set_rules(const nlohmann::ordered_json& overrides)
{
    if (!_pacer.set_rules(overrides))
    {
        Log::error("Ads: set_rules was given no object; the pacing rules stay as they were.");
    }
    // New rules may want a rewarded ad that the old ones did not. If one is held or loading, load
    // changes nothing.
    load(AdKind::REWARDED);
}

bool AdsNode::at_break()
{
    if (_showing || _web)
    {
        return false;
    }
    // The pacer is asked first, so it hears of this break even when no interstitial is loaded.
    if (!_pacer.on_break(now_s()) || !_interstitial.ad)
    {
        return false;
    }
    std::shared_ptr<FullScreenAd> ad = std::move(_interstitial.ad);
    _interstitial.ad.reset();
    _pacer.on_shown(now_s());
    write_record();
    show_ad(std::move(ad), AdKind::INTERSTITIAL);
    return true;
}

bool AdsNode::reward_ready() { return !_web && _rewarded.ad != nullptr && !_showing; }

bool AdsNode::show_reward(Node& owner, std::function<void()> on_earned)
{
    if (!reward_ready())
    {
        return false;
    }
    std::shared_ptr<FullScreenAd> ad = std::move(_rewarded.ad);
    _rewarded.ad.reset();
    reward_ready_changed.emit(false);
    _earned = false;
    // Only a handle is kept: if the owner is gone when the ad closes, on_earned is dropped
    // uncalled.
    _earned_owner = NodeHandle<Node>(&owner);
    _on_earned = std::move(on_earned);
    show_ad(std::move(ad), AdKind::REWARDED);
    return true;
}

int AdsNode::master_bus() const { return _mixer->bus_index(AudioMixer::MASTER); }

void AdsNode::show_ad(std::shared_ptr<FullScreenAd> ad, AdKind kind)
{
    _showing = true;
    _on_screen = ad;
    _on_screen_kind = kind;
    // The callbacks below carry this number. If show 4 reports late while show 5 is up, 4 differs
    // from 5 and close_ad ignores it.
    const std::uint64_t show = ++_show_serial;
    const int master = master_bus();
    // Read before the bus is muted below; afterwards it would always be true, muting the ads and
    // leaving the game silent after closing.
    _muted_before = _mixer->is_bus_mute(master);
    _services->network().set_app_muted(_muted_before);
    _services->network().set_app_volume(ad_volume(_mixer->bus_volume_db(master)));
    // A game that was already paused stays paused after the ad.
    _paused_before = tree()->is_paused();
    tree()->set_paused(true);
    _mixer->set_bus_mute(master, true);
    ad_opened.emit();
    ad->set_callbacks(on_loop([show](AdsNode& n) { n.close_ad(show); }),
                      on_loop<std::string>([show](AdsNode& n, std::string) { n.close_ad(show); }));
    if (kind == AdKind::INTERSTITIAL)
    {
        ad->show();
    }
    else
    {
        ad->show_rewarded(on_loop(
            [show](AdsNode& n)
            {
                if (n._showing && n._show_serial == show)
                {
                    // Only noted here; close_ad pays the reward once sound and pause are restored.
                    n._earned = true;
                }
            }));
    }
}

void AdsNode::close_ad(std::uint64_t show)
{
    // Once per shown ad: a second report, or a late one from an earlier ad, finds nothing to close.
    if (!_showing || show != _show_serial)
    {
        return;
    }
    _showing = false;
    _mixer->set_bus_mute(master_bus(), _muted_before);
    tree()->set_paused(_paused_before);
    std::shared_ptr<FullScreenAd> ad = std::move(_on_screen);
    _on_screen.reset();
    ad->release();
    _last_tick_ms = Os::ticks_msec(); // the time the ad was up is no play
    _pacer.on_closed();
    // Read before ad_closed goes out, as a listener that shows another ad would overwrite the
    // kind.
    const bool rewarded = _on_screen_kind == AdKind::REWARDED;
    if (rewarded)
    {
        _pacer.on_rewarded(now_s());
    }
    ad_closed.emit();
    if (!rewarded)
    {
        load(AdKind::INTERSTITIAL);
        return;
    }
    // Moved out and cleared before the call, so the members hold nothing of this show while
    // on_earned runs.
    std::function<void()> on_earned = std::move(_on_earned);
    _on_earned = nullptr;
    const bool owner_lives = _earned_owner.alive();
    _earned_owner.reset();
    if (_earned && on_earned && owner_lives)
    {
        on_earned();
    }
    load(AdKind::REWARDED);
}

// [SECTION] Privacy options

bool AdsNode::privacy_options_required()
{
    return _active && _services->consent().privacy_options_status() == PrivacyOptionsStatus::REQUIRED;
}

void AdsNode::show_privacy_options()
{
    if (_active)
    {
        _services->consent().show_privacy_options_form([](std::optional<std::string>) {});
    }
}

// [SECTION] The play clock, notifications and the record

void AdsNode::process(double)
{
    if (!_active)
    {
        return;
    }
    const std::int64_t now = Os::ticks_msec();
    // The first frame has no earlier tick and adds nothing.
    if (_last_tick_ms && _in_front && !_showing)
    {
        _pacer.add_play(std::min(static_cast<double>(now - *_last_tick_ms) / 1000.0, MAX_FRAME_S));
    }
    // Moved on even when nothing was added, so uncounted time is not added later.
    _last_tick_ms = now;
    if (_pacer.play_s() - _saved_play_s >= SAVE_EVERY_S)
    {
        write_record();
    }
    if (_review_task)
    {
        poll_review();
    }
}

void AdsNode::on_notification(Notification what)
{
    if (!_active)
    {
        return;
    }
    switch (what)
    {
    case Notification::APP_BACKGROUND:
        _in_front = false;
        // Android may end a background app without further notice, so this can be the last chance
        // to save.
        write_record();
        break;
    case Notification::APP_FOREGROUND:
        _in_front = true;
        _last_tick_ms = Os::ticks_msec(); // the time away is no play
        break;
    case Notification::CLOSE_REQUEST:
        write_record();
        break;
    default:
        break;
    }
}

void AdsNode::write_record()
{
    // The exact total is kept for the save interval and only the record gets the rounded one:
    // 12.34 s is stored as 12.3.
    _saved_play_s = _pacer.play_s();
    _record.play_s = snap_to_tenth(_saved_play_s);
    _review.save_to(_record);
    // A write that fails loses only itself: the next one carries the whole total.
    static_cast<void>(AdsKitPacer::write_record(_record));
}

// [SECTION] The review request

void AdsNode::good_moment()
{
    if (!_active || _web || _review_task)
    {
        return;
    }
    if (_review.on_good_moment(Os::unix_time(), _pacer.play_s(), _showing || _pacer.in_lockout()))
    {
        send_review_request();
    }
    // Saved even when no request goes out, so what the review noted of this moment is kept.
    write_record();
}

void AdsNode::send_review_request()
{
    if (!_review_manager)
    {
        _review_manager = _services->review().create_manager();
    }
    if (!_review_manager)
    {
        review_failed("no review manager");
        return;
    }
    std::shared_ptr<ReviewTask> task = _review_manager->request_review_flow();
    if (!task)
    {
        review_failed("requestReviewFlow failed");
        return;
    }
    _review_task = std::move(task);
    _review_sent_ms = Os::ticks_msec();
}

void AdsNode::poll_review()
{
    const ReviewTaskState state = _review_task->is_complete();
    if (state == ReviewTaskState::THREW)
    {
        review_failed("isComplete threw");
        return;
    }
    if (state == ReviewTaskState::PENDING)
    {
        // The limit is in seconds and the ticks in milliseconds. A pending task is polled again
        // next frame until then.
        if (static_cast<double>(Os::ticks_msec() - _review_sent_ms) > REVIEW_WAIT_S * 1000.0)
        {
            review_failed(format_text("no answer in %.0f s", REVIEW_WAIT_S).c_str());
        }
        return;
    }
    // Taken out of the member so the next frame does not poll it again; the local keeps it alive
    // for the questions below.
    const std::shared_ptr<ReviewTask> task = std::move(_review_task);
    _review_task.reset();
    const std::optional<bool> successful = task->is_successful();
    if (!successful || !*successful)
    {
        review_failed("Play refused the review request");
        return;
    }
    const std::shared_ptr<ReviewInfo> info = task->result();
    if (!info)
    {
        review_failed("no ReviewInfo");
        return;
    }
    // The request may have gone out before this ad opened, and the card must not come up over it.
    if (_showing)
    {
        review_failed("an ad came up");
        return;
    }
    if (!_review_manager->launch_review_flow(info))
    {
        review_failed("launchReviewFlow failed");
        return;
    }
    // Noted only after a launch that did not throw; whether the card really showed is not known
    // here.
    _review.on_asked(Os::unix_time());
    write_record();
}

void AdsNode::review_failed(const char* reason)
{
    // After a timeout or a throw the task is still held; left there, process would poll it and
    // fail again every frame.
    _review_task.reset();
    _review.on_failed();
    write_record();
    Log::info(format_text("Ads: no review card this session (%s)", reason));
}

} // namespace razebrook
