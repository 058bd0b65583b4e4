# Makes the Debian package of the build in BUILD_DIR into WORK_DIR with cpack
# and checks its file list (dpkg-deb -c): both programs, the menu entry, the
# CUPS filter and every PPD; and that dpkg-shlibdeps gave it dependencies.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${output}")
endif()
file(GLOB debs ${WORK_DIR}/sakurabe_*_amd64.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one sakurabe_<version>_amd64.deb in ${WORK_DIR}:\n${output}")
endif()
execute_process(COMMAND dpkg-deb -c ${debs} OUTPUT_VARIABLE contents RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb cannot list ${debs}")
endif()
set(missing "")
foreach(path
        ./usr/bin/sakurabe ./usr/bin/sakurabe-cli ./usr/lib/cups/filter/rastertosbpl
        ./usr/share/applications/sakurabe.desktop ./usr/share/icons/hicolor/scalable/apps/sakurabe.svg
        ./usr/share/ppd/sakurabe/sato-t8.ppd ./usr/share/ppd/sakurabe/sato-t408.ppd
        ./usr/share/ppd/sakurabe/sato-t408v.ppd ./usr/share/ppd/sakurabe/sato-2130.ppd
        ./usr/share/ppd/sakurabe/sato-t12.ppd ./usr/share/ppd/sakurabe/sato-t412.ppd
        ./usr/share/ppd/sakurabe/sato-t412v.ppd)
    string(FIND "${contents}" " ${path}\n" at)
    if(at EQUAL -1)
        string(APPEND missing "  ${path}\n")
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "the package lacks:\n${missing}\nIt holds:\n${contents}")
endif()
execute_process(COMMAND dpkg-deb -f ${debs} Depends OUTPUT_VARIABLE depends)
foreach(library libcups2 libcupsimage2 libqt6widgets6 libqt6gui6 cups-filters)
    if(NOT depends MATCHES "${library}")
        message(FATAL_ERROR "the package's dependencies lack ${library}: ${depends}")
    endif()
endforeach()
message(STATUS "${debs}\nDepends: ${depends}")
