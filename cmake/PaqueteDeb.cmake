# The .deb, built by cpack (External generator) from the staged installation with dpkg-deb.
# CPack's own DEB generator archives through the locale and fails under LC_ALL=C on the help
# pages' names ("Recursión1.html"); dpkg-deb takes file names as bytes.
set(raiz "${CPACK_TEMPORARY_DIRECTORY}")
if(NOT IS_DIRECTORY "${raiz}/usr")
  message(FATAL_ERROR "No está la instalación preparada en ${raiz}")
endif()

function(orden)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${raiz}" RESULT_VARIABLE codigo
                  OUTPUT_VARIABLE salida ERROR_VARIABLE errores OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT codigo EQUAL 0)
    message(FATAL_ERROR "Falla ${ARGN}:\n${errores}")
  endif()
  set(salida "${salida}" PARENT_SCOPE)
endfunction()

# Manual pages and the changelog compressed as Debian wants them (reproducibly: -n).
orden(sh -c "gzip -9nf usr/share/man/man1/*.1 usr/share/doc/quelda/changelog")
# The compiler's notes are of no use in an installed program.
orden(sh -c "objcopy --remove-section=.comment usr/bin/quelda && objcopy --remove-section=.comment usr/bin/quelda-num")
orden(sh -c "find usr -type d -exec chmod 0755 {} + && find usr -type f -exec chmod 0644 {} + && chmod 0755 usr/bin/*")

# The libraries the programs were linked with, as package dependencies.
set(falso "${CPACK_TOPLEVEL_DIRECTORY}/dependencias")
file(MAKE_DIRECTORY "${falso}/debian")
file(WRITE "${falso}/debian/control" "Source: quelda\n\nPackage: quelda\nArchitecture: any\n")
execute_process(COMMAND dpkg-shlibdeps -O -e "${raiz}/usr/bin/quelda" -e "${raiz}/usr/bin/quelda-num"
                WORKING_DIRECTORY "${falso}" RESULT_VARIABLE codigo OUTPUT_VARIABLE bibliotecas
                ERROR_VARIABLE errores OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT codigo EQUAL 0)
  message(FATAL_ERROR "dpkg-shlibdeps falla:\n${errores}")
endif()
string(REGEX REPLACE "^shlibs:Depends=" "" bibliotecas "${bibliotecas}")

# A library opened at run time is a dependency too: the one its package's shlibs file declares
# for its soname ("libprimecount7 (>= 7.6+ds)"), or that package alone.
foreach(ruta ${CPACK_QUELDA_CARGADAS})
  orden(dpkg-query -S "${ruta}")
  if(NOT salida MATCHES "^([^:, ]+)")
    message(FATAL_ERROR "Ningún paquete tiene ${ruta}: ${salida}")
  endif()
  set(dependencia "${CMAKE_MATCH_1}")
  get_filename_component(soname "${ruta}" NAME)
  execute_process(COMMAND dpkg-query --control-show "${dependencia}" shlibs
                  OUTPUT_VARIABLE shlibs ERROR_QUIET)
  if(soname MATCHES "^(.+)\\.so\\.([^/]+)$")
    # Library names may hold dots and pluses ("libstdc++"), which a regular expression reads.
    string(REGEX REPLACE "([.+])" "\\\\\\1" clave "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
    if("\n${shlibs}" MATCHES "\n${clave} ([^\n]+)")
      set(dependencia "${CMAKE_MATCH_1}")
    endif()
  endif()
  string(APPEND bibliotecas ", ${dependencia}")
endforeach()

orden(dpkg --print-architecture)
set(arquitectura "${salida}")
orden(du -sk usr)
string(REGEX MATCH "^[0-9]+" tamano "${salida}")

file(MAKE_DIRECTORY "${raiz}/DEBIAN")
file(WRITE "${raiz}/DEBIAN/control"
"Package: quelda
Version: ${CPACK_PACKAGE_VERSION}
Architecture: ${arquitectura}
Maintainer: ${CPACK_PACKAGE_CONTACT}
Installed-Size: ${tamano}
Depends: ${bibliotecas}, ${CPACK_QUELDA_DEPENDENCIAS}
Section: ${CPACK_QUELDA_SECCION}
Priority: optional
Description: ${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
${CPACK_QUELDA_DESCRIPCION}
")
orden(sh -c "find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum > DEBIAN/md5sums")
orden(chmod 0644 DEBIAN/control DEBIAN/md5sums)

set(paquete "${CPACK_PACKAGE_DIRECTORY}/quelda_${CPACK_PACKAGE_VERSION}_${arquitectura}.deb")
orden(dpkg-deb --root-owner-group -Zxz --build "${raiz}" "${paquete}")
message(STATUS "Paquete: ${paquete}")
