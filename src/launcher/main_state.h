#pragma once

namespace vintra {

// Which page the launcher shows. Every page load sets it before the page is requested; script
// calls test it to decide whether they are still current.
enum class TMainState { Main, LoginZing, LoginClone, ServerSelect };

}  // namespace vintra
