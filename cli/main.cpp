#include <cstdio>
#include <cstring>

namespace {

constexpr char kUsage[] =
    "vintra-cli: Vintra's support and admin tool\n"
    "\n"
    "usage: vintra-cli COMMAND [ARGUMENTS]\n"
    "  --help        show this text\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::fputs(kUsage, stderr);
  return 2;
}
