# Runs at install time, for cmake --install and for cpack alike: writes the
# manual page for the prefix being installed to (it names installed paths),
# compresses it and the changelog as Debian's tools do (gzip -9n: no name
# and no time stamp inside, so the same bytes every time) and installs them
# with the copyright file.  Set by the install rule: SORIKA_DATA_SOURCE,
# SORIKA_DATA_BINARY (the data folders), SORIKA_GZIP, and SORIKA_DATADIR,
# SORIKA_MANDIR, SORIKA_DOCDIR (relative to the prefix, or absolute).
foreach(dir DATADIR MANDIR DOCDIR)
  if(IS_ABSOLUTE "${SORIKA_${dir}}")
    set(full_${dir} "${SORIKA_${dir}}")
  else()
    set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${SORIKA_${dir}}")
  endif()
endforeach()

function(compress source target)
  execute_process(COMMAND "${SORIKA_GZIP}" -9n -c "${source}" OUTPUT_FILE "${target}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${source}: ${failed}")
  endif()
endfunction()

set(SORIKA_DATADIR "${full_DATADIR}")
set(staged "${SORIKA_DATA_BINARY}/installed")
configure_file("${SORIKA_DATA_SOURCE}/sorika.1.in" "${staged}/sorika.1" @ONLY)
compress("${staged}/sorika.1" "${staged}/sorika.1.gz")
compress("${SORIKA_DATA_BINARY}/changelog" "${staged}/changelog.gz")

set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(INSTALL DESTINATION "${full_MANDIR}/man1" TYPE FILE PERMISSIONS ${readable} FILES "${staged}/sorika.1.gz")
file(INSTALL DESTINATION "${full_DOCDIR}" TYPE FILE PERMISSIONS ${readable}
     FILES "${staged}/changelog.gz" "${SORIKA_DATA_BINARY}/copyright")
