#include "FieldRead.h"

// Placeholder until the field reader lands: every text is refused.
namespace cherepakha {
RealRead ReadReal(std::string_view) { return {0, 1}; }
IntegerRead ReadInteger(std::string_view) { return {0, 1}; }
}  // namespace cherepakha
