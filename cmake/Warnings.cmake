# Every target of ours compiles with the same warning set; CI turns warnings into errors.
add_library(vintra_warnings INTERFACE)
target_compile_options(vintra_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(VINTRA_WARNINGS_AS_ERRORS)
  target_compile_options(vintra_warnings INTERFACE -Werror)
endif()
