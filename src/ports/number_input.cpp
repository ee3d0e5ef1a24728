#include "ports/number_input.h"

#include "base/log.h"
#include "ports/replaceable_port.h"

namespace vintra {
namespace {

// Without a screen nobody can answer: the question leaves a trace in the log and is cancelled.
class LoggedNumberInput final : public NumberInput {
 public:
  bool NumInputBox(QObject* /*owner*/, const QString& title, const QString& text, double /*min*/,
                   double /*max*/, double /*step*/, double& /*value*/) override {
    VtLog(QStringLiteral("Number question cancelled: ") + title + QStringLiteral(": ") + text);
    return false;
  }
};

ReplaceablePort<NumberInput, LoggedNumberInput>& port() {
  static ReplaceablePort<NumberInput, LoggedNumberInput> input;
  return input;
}

}  // namespace

NumberInput& numberInput() { return port().get(); }

std::unique_ptr<NumberInput> installNumberInput(std::unique_ptr<NumberInput> input) {
  return port().install(std::move(input));
}

}  // namespace vintra
