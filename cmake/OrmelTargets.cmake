# Warnings for every target of ours; one static library per layer is declared in each folder.
function(ormel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(ORMEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # GCC 12's inlining at -O3 reports overlaps and overflows inside the standard library's own string code
    # that cannot happen; they stay warnings there instead of stopping the build
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE
        $<$<CONFIG:Release>:-Wno-error=restrict -Wno-error=stringop-overflow -Wno-error=stringop-overread -Wno-error=array-bounds>)
    endif()
  endif()
endfunction()

# ormel_library(NAME SOURCES ... PUBLIC_LIBS ... PRIVATE_LIBS ...)
function(ormel_library name)
  cmake_parse_arguments(A "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  # Includes name their layer: "db/DataSet.h", "shared/OrmelQuery.h", "server/module/RDM.h".
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${CMAKE_SOURCE_DIR}/platform/")
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/platform)
  else()
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  endif()
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  ormel_warnings(${name})
endfunction()

# ormel_home_library(NAME PUBLIC_LIBS ...): a library whose sources are every .cpp of its folder. A home made
# before its first window is an interface library, so that the tree links it from the start; the first source
# dropped into the folder makes it a static library with nothing else to change.
function(ormel_home_library name)
  cmake_parse_arguments(A "" "" "PUBLIC_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    ormel_library(${name} SOURCES ${sources} PUBLIC_LIBS ${A_PUBLIC_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_PUBLIC_LIBS})
  endif()
endfunction()

# The domain subsystems of the client, one library each over the service layer and client/forms.
set(ORMEL_CLIENT_SUBSYSTEMS refbooks objects details subjects leases payments filters massops reports
  claims_queue_land integrations)
