#pragma once

#include <span>
#include <string_view>

namespace vintra::service {

// One file of the launcher's pages, built into the program: its name in the page folder and its
// bytes.
struct EmbeddedPage {
  std::string_view name;
  std::string_view content;
};

// Every page file, sorted by name.
std::span<const EmbeddedPage> EmbeddedPages();

}  // namespace vintra::service
