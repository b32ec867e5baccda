#pragma once
// The user-data folder (records file, diagnostics): the platform's per-user application
// folder, or a folder the test or tool runner chose. Safe from any thread.

#include <filesystem>

namespace engine {

inline constexpr const char* kUserDataOrganisation = "Plinvor";
inline constexpr const char* kUserDataApplication = "Plinvor";

// The folder in use, created when missing. When the platform folder cannot be had (no home
// folder), a folder below the system's temporary folder stands in, with a warning.
std::filesystem::path user_data_dir();

// Overrides the folder for this process; an empty path restores the platform default.
void set_user_data_dir(const std::filesystem::path& folder);

// The platform's folder for this game (SDL_GetPrefPath), empty when there is none.
std::filesystem::path platform_user_data_dir();

}  // namespace engine
