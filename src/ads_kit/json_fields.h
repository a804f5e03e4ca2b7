// Typed reads of single JSON values for the kit's record and rules: nlohmann and the standard library only,
// so the readers build without the engine. None of them throws.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace razebrook
{

// The value as a finite number; none for NaN, infinities and anything that is not a number.
[[nodiscard]] std::optional<double> finite_number(const nlohmann::ordered_json& value);
// A finite number as a whole number, cut toward zero and held to the 64-bit range before it is converted;
// none where `finite_number` gives none.
[[nodiscard]] std::optional<std::int64_t> saturated_whole(const nlohmann::ordered_json& value);

} // namespace razebrook
