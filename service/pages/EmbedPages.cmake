# Turns the files of the launcher's pages into a C++ source, so that vintra-service carries them
# inside its binary and serves them from wherever it runs.
#   cmake -DPAGES_DIR=<folder> -DOUTPUT=<file.cpp> -P EmbedPages.cmake
# The source defines vintra::service::EmbeddedPages(), declared in service/pages/embedded_pages.h.

file(GLOB page_files RELATIVE ${PAGES_DIR} ${PAGES_DIR}/*)
list(SORT page_files)

set(arrays "")
set(entries "")
set(index 0)
foreach(name IN LISTS page_files)
  if(IS_DIRECTORY ${PAGES_DIR}/${name})
    continue()
  endif()
  file(READ ${PAGES_DIR}/${name} bytes HEX)
  string(LENGTH "${bytes}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
  string(APPEND arrays "constexpr char kPage${index}[] = {${bytes}'\\0'};\n")
  string(APPEND entries "      {\"${name}\", std::string_view(kPage${index}, ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE ${OUTPUT}.new
"// Generated from the page folder by EmbedPages.cmake; edit the pages, not this file.
#include \"service/pages/embedded_pages.h\"

namespace vintra::service {

namespace {

${arrays}
}  // namespace

std::span<const EmbeddedPage> EmbeddedPages() {
  static constexpr EmbeddedPage kPages[] = {
${entries}  };
  return kPages;
}

}  // namespace vintra::service
")
# Rewritten only when the pages changed, so an unchanged folder rebuilds nothing.
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
