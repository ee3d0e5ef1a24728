#pragma once

namespace vintra {

// Initialises libcurl for the process, once, before the first handle is made.
void InitCurlOnce();

}  // namespace vintra
