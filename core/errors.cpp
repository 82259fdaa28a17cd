/*
 * Gives NonFiniteError its fixed message and supplies the finiteness check that commands call
 * before writing a value.
 */
#include "core/errors.h"

#include <cmath>

#include "core/messages.h"

namespace velmora {

NonFiniteError::NonFiniteError() : CommandError(msg::kNonFinite) {}

void requireFinite(double x) {
    if (!std::isfinite(x)) throw NonFiniteError();
}

}  // namespace velmora
