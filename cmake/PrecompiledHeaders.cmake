# Precompiled headers: the standard, Qt and other outside headers that most files of a target
# include, parsed once per target rather than once per file. Under the sanitizers a test file then
# compiles in about two thirds of the time (the instrumented code generation, which this does not
# touch, is most of the rest). Off by default: an incremental build gains little, and a compiler
# cache cannot reuse objects built on them.
option(VINTRA_PRECOMPILE_HEADERS "Precompile the outside headers most files include" OFF)

set(vintra_pch_qt_core
  <algorithm> <chrono> <functional> <memory> <mutex> <optional> <string> <string_view> <vector>
  <QByteArray> <QDir> <QFile> <QObject> <QString> <QStringList> <QUrl>)
set(vintra_pch_qt_gui ${vintra_pch_qt_core}
  <QWidget> <QWebEnginePage> <QWebEngineProfile> <QWebEngineView>)
set(vintra_pch_tests <gtest/gtest.h> <gmock/gmock.h> <httplib.h> <QTemporaryDir>)

# vintra_precompile_headers(target CORE|GUI|TESTS_CORE|TESTS_GUI|SERVICE)
function(vintra_precompile_headers target kind)
  if(NOT VINTRA_PRECOMPILE_HEADERS)
    return()
  endif()
  if(kind STREQUAL "CORE")
    set(headers ${vintra_pch_qt_core})
  elseif(kind STREQUAL "GUI")
    set(headers ${vintra_pch_qt_gui})
  elseif(kind STREQUAL "TESTS_CORE")
    set(headers ${vintra_pch_qt_core} ${vintra_pch_tests})
  elseif(kind STREQUAL "TESTS_GUI")
    set(headers ${vintra_pch_qt_gui} ${vintra_pch_tests})
  elseif(kind STREQUAL "SERVICE")
    set(headers ${vintra_pch_qt_core} <boost/asio.hpp> <boost/beast.hpp> <nlohmann/json.hpp>)
  else()
    message(FATAL_ERROR "vintra_precompile_headers: unknown kind ${kind}")
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
