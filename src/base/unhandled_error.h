#pragma once

#include <QString>
#include <exception>

namespace vintra {

// The type name an error is reported under: the system's own name for an Error, the C++ type
// name for any other exception, "UnknownException" for an exception that is not one.
QString ExceptionTypeName(const std::exception_ptr& error);
// The error's message; empty for an exception that is not an std::exception.
QString ExceptionMessage(const std::exception_ptr& error);

// Writes "Unhandled Error in <sender type>: <error type>: <message>, trace: <trace>". C++
// exceptions carry no stack trace, so the trace is empty.
void LogUnhandledError(const QString& senderTypeName, const std::exception_ptr& error);

}  // namespace vintra
