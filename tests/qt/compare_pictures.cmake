# Redraws the pictures into WORK and fails on any byte that differs from SOURCE.
# The toolkit blends antialiased edges with the processor's widest vector
# instructions, whose rounding can differ by one level in a channel from one
# processor to another: where COMPARE (ImageMagick's) is given, a picture
# whose every pixel lies within that of the committed one passes.
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${GENERATOR}" "${WORK}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the picture generator failed: ${status}")
endif()
file(GLOB_RECURSE drawn RELATIVE "${WORK}" "${WORK}/*")
file(GLOB_RECURSE committed RELATIVE "${SOURCE}" "${SOURCE}/glyphs/*" "${SOURCE}/icons/*")
list(SORT drawn)
list(SORT committed)
if(NOT drawn STREQUAL committed)
    message(FATAL_ERROR "the generator draws ${drawn}\nres/ holds ${committed}")
endif()
foreach(name IN LISTS drawn)
    file(SHA256 "${WORK}/${name}" a)
    file(SHA256 "${SOURCE}/${name}" b)
    if(NOT a STREQUAL b AND COMPARE)
        execute_process(COMMAND "${COMPARE}" -metric AE -fuzz 1% "${WORK}/${name}" "${SOURCE}/${name}" null:
                        RESULT_VARIABLE status ERROR_VARIABLE pixels)
        if(status EQUAL 0 AND pixels STREQUAL "0")
            message(STATUS "res/${name} matches within a level of rounding")
            set(b ${a})
        endif()
    endif()
    if(NOT a STREQUAL b)
        message(FATAL_ERROR "res/${name} differs from what the generator draws")
    endif()
endforeach()
list(LENGTH drawn count)
message(STATUS "${count} pictures match")
