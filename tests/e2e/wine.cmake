# The Windows build: the same outside-in scripts (the list is in CMakeLists.txt) against if-lesson.exe under
# Wine. Each test makes its own Wine prefix, a copy of one fresh prefix kept in
# the build folder (shared with the tests in win32/), starts its private X
# server with openbox, runs the program there and works it as on Linux: Wine
# draws each window as an X window and hands the clipboard on to X. Where
# Windows has its own way of saying a thing (the window's class and styles,
# the prompt's owner, the disabled main window, the edit box's text, the
# clipboard's line ends), the scripts read it with wininspect. Wine or an X
# server missing: skipped (status 77).
#
#   ctest -L e2e --output-on-failure        (in the Windows build folder)

set(e2e_wine_env
    "E2E_WINE=1"
    "E2E_PYTHON=${e2e_python}"
    "WININSPECT=$<TARGET_FILE:wininspect>"
    "WIN_PREFIX_CACHE=${PROJECT_BINARY_DIR}/tests/win32/prefix-cache/prefix")

# e2e_wine_test(name script args...) — e2e_wine_<name>: bash <script> <if-lesson.exe> <args...>
function(e2e_wine_test name script)
    add_test(NAME e2e_wine_${name}
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${script} $<TARGET_FILE:if-lesson> ${ARGN})
    # The cached prefix is made before (windows_prefix).
    set_tests_properties(e2e_wine_${name} PROPERTIES
        LABELS "e2e;windows"
        SKIP_RETURN_CODE 77
        TIMEOUT 180
        FIXTURES_REQUIRED wine_prefix
        ENVIRONMENT "${e2e_wine_env}")
endfunction()
