#pragma once

#include <memory>

namespace vintra {

// Installs a fresh fake as the process's implementation of a port for the life of the guard,
// then puts the previous implementation back. `Install` is the port's install function.
//   using ScopedShell = ScopedFake<RecordingShell, Shell, &installShell>;
//   ScopedShell shell;
//   ... code that opens addresses ...
//   EXPECT_EQ(shell->opened(), ...);
template <typename Fake, typename Port, std::unique_ptr<Port> (*Install)(std::unique_ptr<Port>)>
class ScopedFake {
 public:
  ScopedFake() {
    auto fake = std::make_unique<Fake>();
    fake_ = fake.get();
    previous_ = Install(std::move(fake));
  }
  ~ScopedFake() { Install(std::move(previous_)); }
  ScopedFake(const ScopedFake&) = delete;
  ScopedFake& operator=(const ScopedFake&) = delete;

  Fake& fake() { return *fake_; }
  Fake* operator->() { return fake_; }

 private:
  Fake* fake_;  // owned by the process-wide slot while installed
  std::unique_ptr<Port> previous_;
};

}  // namespace vintra
