# FLINT and GMP ship no CMake configuration on Debian: imported targets by hand.
find_path(FLINT_INCLUDE_DIR flint/flint.h REQUIRED)
find_library(FLINT_LIBRARY flint REQUIRED)
find_path(GMP_INCLUDE_DIR gmp.h REQUIRED)
find_library(GMP_LIBRARY gmp REQUIRED)

add_library(Quelda::gmp UNKNOWN IMPORTED)
set_target_properties(Quelda::gmp PROPERTIES IMPORTED_LOCATION ${GMP_LIBRARY}
                      INTERFACE_INCLUDE_DIRECTORIES ${GMP_INCLUDE_DIR})
add_library(Quelda::flint UNKNOWN IMPORTED)
set_target_properties(Quelda::flint PROPERTIES IMPORTED_LOCATION ${FLINT_LIBRARY}
                      INTERFACE_INCLUDE_DIRECTORIES "${FLINT_INCLUDE_DIR};${FLINT_INCLUDE_DIR}/flint"
                      INTERFACE_LINK_LIBRARIES Quelda::gmp)

find_package(primesieve REQUIRED)
find_package(Threads REQUIRED)

# One library per source folder: every .cpp of the folder, its headers public.
function(quelda_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()
