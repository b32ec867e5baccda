/*
 * Looks up how long a line-clear effect lasts, by family and tier, so that callers need no effect
 * instance to know it.
 */
#include "feedback/line_clears/effect_families.hpp"

#include <algorithm>

#include "feedback/line_clears/lettering/progression_tables.hpp"
#include "feedback/line_clears/opal/opal_tables.hpp"

namespace line_clears {

double family_lifetime(EffectFamily family, int tier) {
  const auto row = std::size_t(std::clamp(tier, 1, 8) - 1);
  switch (family) {
    case EffectFamily::Opal:
      return opal::HOLDS[row];
    case EffectFamily::Chrome:
      return CHROME_HOLDS[row];
    case EffectFamily::Felt:
      return FELT_DURATIONS[row];
    case EffectFamily::Progression:
      return DURATIONS[std::size_t(progression_row(tier))];
  }
  // Reached only by a value that is none of the four enumerators.
  return 0.0;
}

}  // namespace line_clears
