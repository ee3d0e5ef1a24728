/*
 * Turns a caught exception into a type name and a message and logs both. Each reader rethrows the
 * pointer and lets the catch clauses sort it, so the pointer must not be null.
 */
#include "base/unhandled_error.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "base/error.h"
#include "base/log.h"

namespace vintra {

namespace {

QString DemangledName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence the std::free deleter. When it fails,
  // the mangled name is used.
  const std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return QString::fromUtf8(status == 0 && name ? name.get() : type.name());
}

}  // namespace

QString ExceptionTypeName(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Error& e) {
    // Tried before std::exception, so an Error gives its own name and not the demangled C++ one.
    return QString::fromStdString(e.typeName());
  } catch (const std::exception& e) {
    // typeid on the reference yields the thrown type: a std::runtime_error is reported as that,
    // not as std::exception.
    return DemangledName(typeid(e));
  } catch (...) {
    return QStringLiteral("UnknownException");
  }
}

QString ExceptionMessage(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return {};
  }
}

void LogUnhandledError(const QString& senderTypeName, const std::exception_ptr& error) {
  VtLogFormat(QStringLiteral("Unhandled Error in %s: %s: %s, trace: %s"), senderTypeName,
              ExceptionTypeName(error), ExceptionMessage(error), QString());
}

}  // namespace vintra
