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

find_path(PRIMESIEVE_INCLUDE_DIR primesieve.h REQUIRED)
find_library(PRIMESIEVE_LIBRARY primesieve REQUIRED)
find_package(Threads REQUIRED)

# One library per source folder: every .cpp of the folder, its headers public.
function(quelda_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

# GMP-ECM ships no CMake configuration either; primecount has a pkg-config file.
find_path(ECM_INCLUDE_DIR ecm.h REQUIRED)
find_library(ECM_LIBRARY ecm REQUIRED)
add_library(Quelda::ecm UNKNOWN IMPORTED)
set_target_properties(Quelda::ecm PROPERTIES IMPORTED_LOCATION ${ECM_LIBRARY}
                      INTERFACE_INCLUDE_DIRECTORIES ${ECM_INCLUDE_DIR}
                      INTERFACE_LINK_LIBRARIES Quelda::gmp)
pkg_check_modules(primecount REQUIRED IMPORTED_TARGET primecount)
# primecount and primesieve are opened when a count or a listing first needs them, by their
# sonames (BibliotecaDiferida.h): linked, their static objects would run at every start of both
# programs. The package depends on them as on the libraries it links.
# quelda_soname(PREFIX library): PREFIX_SONAME, and PREFIX_RUTA, the soname's path.
function(quelda_soname prefijo biblioteca)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${biblioteca} OUTPUT_VARIABLE cabecera
                  RESULT_VARIABLE codigo)
  if(NOT codigo EQUAL 0 OR NOT cabecera MATCHES "SONAME +([^\n]+)")
    message(FATAL_ERROR "No se lee el SONAME de ${biblioteca}")
  endif()
  get_filename_component(carpeta ${biblioteca} DIRECTORY)
  set(${prefijo}_SONAME ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${prefijo}_RUTA ${carpeta}/${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
quelda_soname(QUELDA_PRIMECOUNT ${pkgcfg_lib_primecount_primecount})
quelda_soname(QUELDA_PRIMESIEVE ${PRIMESIEVE_LIBRARY})
