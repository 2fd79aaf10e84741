# Installs the build into a fresh prefix and checks the desktop integration as
# a desktop would read it: the programs, a valid menu entry whose program and
# icon are installed, and a MIME package that maps *.ft to the Fourier type the
# entry opens.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DBINDIR=bin -DDATADIR=share
#         -DDESKTOP_FILE_VALIDATE=... -DUPDATE_MIME_DATABASE=... -P CheckInstall.cmake

foreach(tool DESKTOP_FILE_VALIDATE UPDATE_MIME_DATABASE)
  if(NOT ${tool})
    message(FATAL_ERROR "${tool} was not found when configuring: scripts/setup.sh installs it")
  endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(desktop "${PREFIX}/${DATADIR}/applications/ondulix.desktop")
foreach(path "${PREFIX}/${BINDIR}/ondulix-cli" "${PREFIX}/${BINDIR}/ondulix" "${desktop}"
             "${PREFIX}/${DATADIR}/mime/packages/ondulix-fourier.xml")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${desktop}" RESULT_VARIABLE status
                OUTPUT_VARIABLE complaints ERROR_VARIABLE complaints)
if(NOT status EQUAL 0 OR NOT complaints STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${complaints}")
endif()

# The entry's program and icon are the installed ones.
file(STRINGS "${desktop}" exec REGEX "^Exec=")
file(STRINGS "${desktop}" icon REGEX "^Icon=")
file(STRINGS "${desktop}" types REGEX "^MimeType=")
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" program "${exec}")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
if(NOT EXISTS "${PREFIX}/${BINDIR}/${program}")
  message(FATAL_ERROR "the entry runs '${program}', which is not installed in ${BINDIR}")
endif()
if(NOT exec MATCHES " %[fF]$")
  message(FATAL_ERROR "the entry must pass the files it opens: ${exec}")
endif()
if(NOT EXISTS "${PREFIX}/${DATADIR}/icons/hicolor/scalable/apps/${icon}.svg")
  message(FATAL_ERROR "the entry's icon '${icon}' is not installed")
endif()
foreach(type image/bmp image/jpeg application/x-ondulix-fourier)
  if(NOT types MATCHES "[=;]${type}\\\\?;")  # file(STRINGS) writes ; as \;
    message(FATAL_ERROR "the entry does not open ${type}: ${types}")
  endif()
endforeach()

# The MIME package compiles, and *.ft means the type the entry opens.
# (It reports a broken package on standard error yet exits 0; with the prefix
# in XDG_DATA_DIRS it says nothing else.)
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "XDG_DATA_DIRS=${PREFIX}/${DATADIR}"
                        "${UPDATE_MIME_DATABASE}" "${PREFIX}/${DATADIR}/mime" RESULT_VARIABLE status
                OUTPUT_VARIABLE complaints ERROR_VARIABLE complaints)
if(NOT status EQUAL 0 OR NOT complaints STREQUAL "")
  message(FATAL_ERROR "update-mime-database: ${complaints}")
endif()
file(STRINGS "${PREFIX}/${DATADIR}/mime/globs2" globs REGEX ":application/x-ondulix-fourier:\\*\\.ft$")
if(globs STREQUAL "")
  message(FATAL_ERROR "the MIME database does not map *.ft to application/x-ondulix-fourier")
endif()
