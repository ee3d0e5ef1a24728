# Precompiled headers: the standard, Qt and other outside headers that most files of a target
# include, parsed once per target rather than once per file. Under the sanitizers a test file then
# compiles in about two thirds of the time (the instrumented code generation, which this does not
# touch, is most of the rest). Off by default: an incremental build gains little, and a compiler
# cache cannot reuse objects built on them.
option(VINTRA_PRECOMPILE_HEADERS "Precompile the outside headers most files include" OFF)

set(vintra_pch_core
  <algorithm> <chrono> <functional> <memory> <mutex> <optional> <string> <string_view> <vector>
  <QByteArray> <QDir> <QFile> <QObject> <QString> <QStringList> <QUrl>)
set(vintra_pch_gui <QWidget> <QWebEnginePage> <QWebEngineProfile> <QWebEngineView>)
set(vintra_pch_tests <gtest/gtest.h> <gmock/gmock.h> <httplib.h> <QTemporaryDir>)
set(vintra_pch_service <boost/asio.hpp> <boost/beast.hpp> <nlohmann/json.hpp>)

# vintra_precompile_headers(target header...): precompiles the headers for the target when on.
function(vintra_precompile_headers target)
  if(VINTRA_PRECOMPILE_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()
