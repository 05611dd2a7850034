# The layer's web half: the page's own elements, through page.js. Built with
# emscripten; every program that links the layer waits for the page's events
# with Asyncify, and tools/webpage.py puts its WebAssembly inside the page.
target_sources(platform PRIVATE
    src/platform/web/application.cpp
    src/platform/web/bitbtn.cpp
    src/platform/web/color.cpp
    src/platform/web/control.h src/platform/web/control.cpp
    src/platform/web/dialogs.cpp
    src/platform/web/font.cpp
    src/platform/web/form.cpp
    src/platform/web/label.cpp
    src/platform/web/memo.cpp
    src/platform/web/page.h
    src/platform/web/pagecontrol.cpp
    src/platform/web/paint.h src/platform/web/paint.cpp
    src/platform/web/panel.cpp
    src/platform/web/timer.cpp
)
set(IFLESSON_PAGE_JS ${PROJECT_SOURCE_DIR}/src/platform/web/page.js)
# The page is downloaded and compiled before it shows anything, and what a
# step costs is the page's layout: the code is built for size.
string(REPLACE "-O3" "-Oz" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
string(REPLACE "-O3" "-Oz" CMAKE_C_FLAGS_RELEASE "${CMAKE_C_FLAGS_RELEASE}")
# What a handler throws goes into an error box: Dispatch catches it, and
# only there. Catching code elsewhere would make every call that may throw
# a round trip through the page's script, a fifth of each step's time and a
# third of the WebAssembly; a throw passes the frames between its handler
# and Dispatch without their clean-ups, which an error box can spare.
set_source_files_properties(src/platform/component.cpp PROPERTIES COMPILE_OPTIONS -fexceptions)
# What every page needs, with the layer or without it. The WebAssembly is a
# file of its own here; the page takes it in.
set(IFLESSON_PAGE_LINK_OPTIONS -fexceptions -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH
    -sEXPORTED_RUNTIME_METHODS=[] -sINCOMING_MODULE_JS_API=[print,printErr,onExit,onAbort,arguments,instantiateWasm])
target_link_options(platform INTERFACE
    ${IFLESSON_PAGE_LINK_OPTIONS}
    "SHELL:--js-library ${IFLESSON_PAGE_JS}"
    -sASYNCIFY -sASYNCIFY_IMPORTS=[page_wait,page_settle] -sASYNCIFY_STACK_SIZE=65536)
set_property(TARGET platform APPEND PROPERTY INTERFACE_LINK_DEPENDS ${IFLESSON_PAGE_JS})

find_package(Python3 REQUIRED COMPONENTS Interpreter)
# The tests drive Chromium with Debian's Selenium, which the build's own
# Python may not have.
set(WEB_PYTHON "")
foreach(candidate ${Python3_EXECUTABLE} /usr/bin/python3)
    execute_process(COMMAND ${candidate} -c "import selenium" RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
    if(missing EQUAL 0)
        set(WEB_PYTHON ${candidate})
        break()
    endif()
endforeach()

# lesson_page_types(target): the page types into its prompt as a test
# does (TPromptAccess::type), with a script that the lesson's page lacks.
function(lesson_page_types target)
    set(typing ${PROJECT_SOURCE_DIR}/tests/web/typing.js)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/web/typing.cpp)
    target_link_options(${target} PRIVATE "SHELL:--js-library ${typing}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${typing})
endfunction()

# lesson_add_page_test(target [DRIVER script]) — a test program built as a
# page, run in headless Chromium, by tests/web/run_page.py or by a script of
# its own that works the page from outside; skipped where there is none.
function(lesson_add_page_test target)
    cmake_parse_arguments(ARG "" "DRIVER" "" ${ARGN})
    if(NOT ARG_DRIVER)
        set(ARG_DRIVER ${PROJECT_SOURCE_DIR}/tests/web/run_page.py)
    endif()
    target_compile_options(${target} PRIVATE -fexceptions)
    target_link_options(${target} PRIVATE ${IFLESSON_PAGE_LINK_OPTIONS} -sEXIT_RUNTIME=1)
    # Those on the layer may answer a prompt.
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if(lesson IN_LIST libraries OR platform IN_LIST libraries)
        lesson_page_types(${target})
    endif()
    lesson_add_page(${target} ${target})
    if(WEB_PYTHON)
        add_test(NAME ${target} COMMAND ${WEB_PYTHON} ${ARG_DRIVER} $<TARGET_FILE_DIR:${target}>/${target}.html)
        set_tests_properties(${target} PROPERTIES LABELS web SKIP_RETURN_CODE 77)
    endif()
endfunction()

# lesson_add_page(target title [BEST]): TARGET.html beside the target's
# script, one file with the script, its WebAssembly, the pictures and the
# icon inside; BEST for a page that is shipped, deflated the slow way.
function(lesson_add_page target title)
    cmake_parse_arguments(ARG "BEST" "" "" ${ARGN})
    set(best "")
    if(ARG_BEST)
        set(best --best)
    endif()
    set(shell ${PROJECT_SOURCE_DIR}/src/platform/web/shell.html)
    set(tool ${PROJECT_SOURCE_DIR}/tools/webpage.py)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${Python3_EXECUTABLE} ${tool} --shell ${shell} --script $<TARGET_FILE:${target}>
                --res ${PROJECT_SOURCE_DIR}/res --title ${title}
                --output $<TARGET_FILE_DIR:${target}>/${target}.html ${best}
        VERBATIM)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${shell} ${tool})
endfunction()

function(lesson_add_resources)
    # The lesson's page only: its size comes first, then its speed. Only the
    # functions that can be on the stack while the lesson waits are made to
    # unwind and rewind, which leaves the rest of the program as it is: the
    # main loop, Dispatch and what it calls, the handlers of the controls
    # and the timer, the lesson's own methods and its prompt and error box.
    # The page's tests play every path through them.
    # Its stack is a few KiB deep at most (64 KiB leaves it room), and its
    # memory starts at one MiB and grows when the heap needs more. Its heap
    # holds a few hundred small strings: emscripten's small allocator is 8 KB
    # less WebAssembly than dlmalloc.
    # Every browser it runs in has a TextDecoder: the glue's own decoder of
    # UTF-8 goes.
    target_link_options(if-lesson PRIVATE -Oz
        "-sASYNCIFY_ONLY=@${PROJECT_SOURCE_DIR}/src/platform/web/asyncify-only.txt"
        -sTOTAL_STACK=65536 -sINITIAL_MEMORY=1048576 -sMALLOC=emmalloc -sTEXTDECODER=2)
    set_property(TARGET if-lesson APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/web/asyncify-only.txt)
    # emcc's binaryen runs its passes once, Asyncify's among them; once more
    # on what it made, until they change nothing, they take 0.4 KB more off
    # the gzipped page.
    find_program(WASM_OPT wasm-opt REQUIRED)
    add_custom_command(TARGET if-lesson POST_BUILD
        COMMAND ${WASM_OPT} -Oz --converge --enable-mutable-globals --zero-filled-memory
                $<TARGET_FILE_DIR:if-lesson>/if-lesson.wasm -o $<TARGET_FILE_DIR:if-lesson>/if-lesson.wasm
        VERBATIM)
    lesson_add_page(if-lesson "Условный оператор. Двузначное ли число?" BEST)
endfunction()

# The zip a teacher copies to a stick or a web server: the page, the README
# and the copyright, with no folder around them.
function(lesson_add_web_zip)
    set(stage ${CMAKE_CURRENT_BINARY_DIR}/web-zip)
    set(zip ${CMAKE_CURRENT_BINARY_DIR}/if-lesson-${PROJECT_VERSION}-web.zip)
    add_custom_command(OUTPUT ${zip}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_BINARY_DIR}/if-lesson.html ${stage}/if-lesson.html
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/README.md ${stage}/README.md
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/res/debian/copyright ${stage}/copyright
        COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
        COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip
                if-lesson.html README.md copyright
        DEPENDS if-lesson ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/res/debian/copyright
        VERBATIM)
    add_custom_target(web-zip ALL DEPENDS ${zip})
endfunction()
