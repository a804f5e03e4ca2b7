// Volume levels to decibels.
#include "game/settings.h"

#include <algorithm>
#include <cmath>

namespace razebrook
{

double Settings::volume_db(double linear)
{
    // A NaN passes every comparison's false branch, so it is caught first: a bus must never be set to it.
    if (std::isnan(linear) || linear <= SILENT_LEVEL)
    {
        return SILENT_DB;
    }
    return 20.0 * std::log10(std::min(linear, 1.0));
}

} // namespace razebrook
