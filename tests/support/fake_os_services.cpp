/*
 * Swaps the fake in, keeping a raw pointer taken before ownership moves, and puts the displaced
 * services back on destruction.
 */
#include "support/fake_os_services.h"

namespace vintra {

ScopedOsServices::ScopedOsServices() {
  auto fake = std::make_unique<FakeOsServices>();
  fake_ = fake.get();
  previous_ = installOsServices(std::move(fake));
}

ScopedOsServices::~ScopedOsServices() { installOsServices(std::move(previous_)); }

}  // namespace vintra
