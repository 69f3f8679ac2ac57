# The version text of both programs comes from the build: project version plus the commit.
execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} rev-parse --short HEAD
  OUTPUT_VARIABLE ORMEL_GIT_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT ORMEL_GIT_COMMIT)
  set(ORMEL_GIT_COMMIT "unknown")
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/OrmelVersion.h.in ${CMAKE_BINARY_DIR}/generated/core/OrmelVersion.h @ONLY)
