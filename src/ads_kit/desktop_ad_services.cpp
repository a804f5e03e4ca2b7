// Not-available answers for every role.
#include "ads_kit/desktop_ad_services.h"

#include "engine/platform/log.h"

namespace razebrook
{

namespace
{
// Answers for a build with no ad backend: callbacks that report a failure run before the call
// returns, and `note_asked` logs one notice per object however many questions follow. `initialize`
// drops its callback, so a caller that waits for it before loading never reaches this loader; one
// that does not wait gets a failure from `load` at once.
class UnavailableLoader final : public AdLoader
{
  public:
    void load(const std::string&, std::function<void(std::shared_ptr<FullScreenAd>)>,
              AdFailed on_failed) override
    {
        // Runs inside `load`, so a caller must set its own loading state before the call, not
        // after it.
        on_failed(DesktopAdServices::NOT_AVAILABLE);
    }
};
} // namespace

void DesktopAdServices::note_asked()
{
    if (!_asked)
    {
        _asked = true;
        Log::info("Ads: this build has no ad network, consent or review service; nothing will be shown.");
    }
}

void DesktopAdServices::update_consent_info(AdDone, AdFailed on_failure)
{
    note_asked();
    on_failure(NOT_AVAILABLE);
}

bool DesktopAdServices::is_form_available()
{
    note_asked();
    return false;
}

ConsentStatus DesktopAdServices::consent_status()
{
    note_asked();
    return ConsentStatus::UNKNOWN;
}

void DesktopAdServices::load_form(AdDone, AdFailed on_failed)
{
    note_asked();
    on_failed(NOT_AVAILABLE);
}

void DesktopAdServices::show_form(AdFormClosed on_dismissed)
{
    note_asked();
    on_dismissed(std::string(NOT_AVAILABLE));
}

PrivacyOptionsStatus DesktopAdServices::privacy_options_status()
{
    note_asked();
    return PrivacyOptionsStatus::NOT_REQUIRED;
}

void DesktopAdServices::show_privacy_options_form(AdFormClosed on_closed)
{
    note_asked();
    on_closed(std::string(NOT_AVAILABLE));
}

void DesktopAdServices::initialize(AdDone)
{
    note_asked(); // never completes: the network is never ready, so no ad is ever loaded
}

void DesktopAdServices::set_app_muted(bool) { note_asked(); }

void DesktopAdServices::set_app_volume(double) { note_asked(); }

std::unique_ptr<AdLoader> DesktopAdServices::make_loader(AdKind)
{
    note_asked();
    // A real loader rather than null, so the refusal arrives through the usual failure callback.
    return std::make_unique<UnavailableLoader>();
}

std::shared_ptr<ReviewManager> DesktopAdServices::create_manager()
{
    note_asked();
    // The refusal here is a null manager, which the caller must test before use.
    return nullptr;
}

} // namespace razebrook
