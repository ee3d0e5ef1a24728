#pragma once

namespace vintra {

// This program's version text: the master form's Version, sent to the service at start-up and
// compared with the newest version the service names.
inline constexpr char kClientVersion[] = "v3.0.18";

}  // namespace vintra
