// vintra-service: the reference remote service of the launcher, and its admin command.

#include <QString>
#include <QStringList>
#include <iostream>

#include "base/error.h"
#include "service/admin/admin_command.h"
#include "service/options.h"
#include "service/service_errors.h"
#include "service/service_runner.h"

namespace {

// The two statuses let a calling script tell a wrong command line from a run that failed.
constexpr int kUsageStatus = 2;
constexpr int kFailureStatus = 1;

// Starts at 1 to leave out the program's own name.
QStringList ArgumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int index = 1; index < argc; ++index) arguments.append(QString::fromLocal8Bit(argv[index]));
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vintra::service;
  const QStringList arguments = ArgumentsOf(argc, argv);
  try {
    // The word counts only as the first argument. Later on it is either the value of an option, as
    // in "--data admin", or refused as an unknown option.
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("admin")) {
      return RunAdminCommand(arguments.mid(1), std::cout);
    }
    const ServiceOptions options = ParseServiceOptions(arguments);
    // The whole command line has been parsed by now, so a mistake beside --help is still reported
    // as a usage error.
    if (options.showHelp) {
      std::cout << ServiceUsage().toStdString() << std::endl;
      return 0;
    }
    return RunService(options, std::cout);
  } catch (const UsageError& error) {
    std::cerr << "vintra-service: " << error.what() << std::endl;
    return kUsageStatus;
  } catch (const vintra::Error& error) {
    std::cerr << "vintra-service: " << error.what() << std::endl;
    return kFailureStatus;
  }
}
