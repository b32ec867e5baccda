#pragma once
// The sound library under SDL (ALSA on Linux) prints its own errors to stderr when it looks for
// a card, eight lines on a machine without one, before our single "running silent" line. Its
// error handler is set to ours: silent by default, forwarded to the log when asked for.

namespace engine {

// Call before the audio subsystem starts. Verbose forwards every library message to the log.
void route_sound_library_messages(bool verbose);

// The game's --verbose flag and the tool binary's set this; the audio device applies it.
void set_sound_library_verbose(bool verbose);
bool sound_library_verbose();

}  // namespace engine
