# VINTRA_SANITIZERS is a comma-separated list handed to -fsanitize (address,undefined or thread).
set(VINTRA_SANITIZERS "" CACHE STRING "Sanitizers to build with, e.g. address,undefined")
if(VINTRA_SANITIZERS)
  add_compile_options(-fsanitize=${VINTRA_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${VINTRA_SANITIZERS})
endif()
