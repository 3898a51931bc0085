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

# GMP-ECM and PARI ship no CMake configuration either; primecount has a pkg-config file.
find_path(ECM_INCLUDE_DIR ecm.h REQUIRED)
find_library(ECM_LIBRARY ecm REQUIRED)
add_library(Quelda::ecm UNKNOWN IMPORTED)
set_target_properties(Quelda::ecm PROPERTIES IMPORTED_LOCATION ${ECM_LIBRARY}
                      INTERFACE_INCLUDE_DIRECTORIES ${ECM_INCLUDE_DIR}
                      INTERFACE_LINK_LIBRARIES Quelda::gmp)
find_path(PARI_INCLUDE_DIR pari/pari.h PATH_SUFFIXES ${CMAKE_LIBRARY_ARCHITECTURE} REQUIRED)
find_library(PARI_LIBRARY pari REQUIRED)
add_library(Quelda::pari UNKNOWN IMPORTED)
set_target_properties(Quelda::pari PROPERTIES IMPORTED_LOCATION ${PARI_LIBRARY}
                      INTERFACE_INCLUDE_DIRECTORIES ${PARI_INCLUDE_DIR}
                      INTERFACE_LINK_LIBRARIES Quelda::gmp)
pkg_check_modules(primecount REQUIRED IMPORTED_TARGET primecount)
# primecount is opened when a count first needs it, by its soname (ConteoPrimos.cpp): linked,
# its static tables would be built at every start of both programs. The package names it.
execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${pkgcfg_lib_primecount_primecount}
                OUTPUT_VARIABLE cabecera_primecount RESULT_VARIABLE codigo_objdump)
if(NOT codigo_objdump EQUAL 0 OR NOT cabecera_primecount MATCHES "SONAME +([^\n]+)")
  message(FATAL_ERROR "No se lee el SONAME de ${pkgcfg_lib_primecount_primecount}")
endif()
set(QUELDA_PRIMECOUNT_SONAME ${CMAKE_MATCH_1})
get_filename_component(carpeta_primecount ${pkgcfg_lib_primecount_primecount} DIRECTORY)
set(QUELDA_PRIMECOUNT_RUTA ${carpeta_primecount}/${QUELDA_PRIMECOUNT_SONAME})
