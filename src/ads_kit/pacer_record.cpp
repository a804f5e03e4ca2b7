// The record's file half: reading and writing "ads_kit_seen.json" through the engine's file layer.
#include "ads_kit/pacer.h"
#include "engine/platform/files.h"

namespace razebrook
{

AdsRecord AdsKitPacer::read_record(std::string_view path)
{
    const TextRead text = Files::read_text(path, RECORD_MAX_BYTES);
    return text.ok() ? parse_ads_record(text.text) : AdsRecord{};
}

bool AdsKitPacer::write_record(const AdsRecord& record, std::string_view path)
{
    const std::string text = ads_record_text(record);
    if (text.empty())
    {
        return false;
    }
    const FileStatus status = Files::write_text(path, text);
    return status == FileStatus::OK || status == FileStatus::UNSYNCED;
}

} // namespace razebrook
