#include <charconv>
#include <cstddef>

#include "codec/json_lookup.h"

namespace vintra {

namespace {

// Walks a path one step at a time. A step is a member name (up to the next "." or "[") or an
// index in square brackets; a "." must come before every member name except the first step.
// A path that does not follow this shape names nothing, like a path that leads nowhere.
class JsonPathWalker {
 public:
  JsonPathWalker(const Json& root, std::string_view path) : current_(&root), path_(path) {}

  const Json* walk() {
    bool first = true;
    while (current_ != nullptr && position_ < path_.size()) {
      if (path_[position_] == '[') {
        stepIntoElement();
      } else {
        if (!first && !skipDot()) return nullptr;
        stepIntoMember();
      }
      first = false;
    }
    return current_;
  }

 private:
  bool skipDot() {
    if (path_[position_] != '.') return false;
    ++position_;
    return true;
  }

  void stepIntoMember() {
    const std::size_t end = path_.find_first_of(".[", position_);
    const std::string_view name = path_.substr(
        position_, end == std::string_view::npos ? std::string_view::npos : end - position_);
    position_ += name.size();
    if (name.empty() || !current_->is_object()) {
      current_ = nullptr;
      return;
    }
    const auto found = current_->find(name);
    current_ = found == current_->end() ? nullptr : &*found;
  }

  void stepIntoElement() {
    const std::size_t close = path_.find(']', position_);
    if (close == std::string_view::npos) {
      current_ = nullptr;
      return;
    }
    const std::string_view digits = path_.substr(position_ + 1, close - position_ - 1);
    position_ = close + 1;
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // from_chars takes plain decimal digits only: no sign, no spaces.
    const bool isIndex =
        !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
    if (!isIndex || !current_->is_array() || index >= current_->size()) {
      current_ = nullptr;
      return;
    }
    current_ = &(*current_)[index];
  }

  const Json* current_;
  std::string_view path_;
  std::size_t position_ = 0;
};

}  // namespace

const Json* FindJsonPath(const Json& root, std::string_view path) {
  return JsonPathWalker(root, path).walk();
}

}  // namespace vintra
