# Runs cupstestppd on every PPD of PPD_DIR, with FILTER copied where CUPS
# would find it under a root of its own (WORK_DIR), and fails on any FAIL.
# Then checks that FILTER links no Qt library: the driver stands alone.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND cups-config --serverbin OUTPUT_VARIABLE serverbin OUTPUT_STRIP_TRAILING_WHITESPACE)
file(MAKE_DIRECTORY ${WORK_DIR}/root${serverbin}/filter)
file(COPY ${FILTER} DESTINATION ${WORK_DIR}/root${serverbin}/filter
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

file(GLOB ppds ${PPD_DIR}/*.ppd)
list(LENGTH ppds count)
if(count LESS 7)
    message(FATAL_ERROR "expected the PPDs of 7 model families in ${PPD_DIR}, found ${count}")
endif()
set(failed "")
foreach(ppd IN LISTS ppds)
    execute_process(COMMAND cupstestppd -R ${WORK_DIR}/root ${ppd}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    message(STATUS "${output}")
    if(NOT result EQUAL 0 OR output MATCHES "FAIL")
        string(APPEND failed "${ppd}\n")
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "cupstestppd fails:\n${failed}")
endif()

execute_process(COMMAND readelf -d ${FILTER} OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${FILTER}")
endif()
if(dynamic MATCHES "Qt")
    message(FATAL_ERROR "the filter links Qt:\n${dynamic}")
endif()
if(NOT dynamic MATCHES "libcups\\.so" OR NOT dynamic MATCHES "libcupsimage\\.so")
    message(FATAL_ERROR "the filter should link libcups and libcupsimage:\n${dynamic}")
endif()
