#pragma once
// libsodium must be initialised once before use; safe to call from any thread.

namespace engine::detail {
void ensure_sodium();
}
