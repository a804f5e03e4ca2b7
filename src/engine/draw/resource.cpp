// Resource ids come from one process-wide counter.
#include "engine/draw/resource.h"

#include <atomic>

namespace razebrook
{

namespace
{
std::atomic<std::uint64_t> next_id{1};
}

Resource::Resource() : _id(next_id.fetch_add(1)) {}

Resource::Resource(const Resource& other) : _id(next_id.fetch_add(1)), _version(other._version) {}

Resource& Resource::operator=(const Resource& other)
{
    if (this != &other)
    {
        _version = other._version + 1;
    }
    return *this;
}

} // namespace razebrook
