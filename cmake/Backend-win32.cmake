# The layer's Win32 half: plain Win32 and the common controls, nothing else.
target_sources(platform PRIVATE
    src/platform/win32/accessible.h src/platform/win32/accessible.cpp
    src/platform/win32/application.h src/platform/win32/application.cpp
    src/platform/win32/arguments.h src/platform/win32/arguments.cpp
    src/platform/win32/bitbtn.cpp
    src/platform/win32/color.cpp
    src/platform/win32/control.h src/platform/win32/control.cpp
    src/platform/win32/dialogs.cpp
    src/platform/win32/font.cpp
    src/platform/win32/form.h src/platform/win32/form.cpp
    src/platform/win32/handles.h
    src/platform/win32/hostobject.h src/platform/win32/hostobject.cpp
    src/platform/win32/label.cpp
    src/platform/win32/memo.cpp
    src/platform/win32/pagecontrol.cpp
    src/platform/win32/paint.h src/platform/win32/paint.cpp
    src/platform/win32/panel.cpp
    src/platform/win32/timer.cpp
    src/platform/win32/window.h src/platform/win32/window.cpp
)
target_compile_definitions(platform PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
    # Windows 10's names; what newer systems add is looked up at run time.
    _WIN32_WINNT=0x0A00 WINVER=0x0A00)
# System DLLs only: the screen reader's services (oleacc, UI Automation, COM)
# are loaded at run time, when one is asked for.
target_link_libraries(platform PRIVATE comctl32 uxtheme gdi32 user32 kernel32 advapi32)

# The manifest, the version block, the icon and the glyphs. The version
# numbers come from the project's version.
function(lesson_add_resources)
    set(rc ${PROJECT_SOURCE_DIR}/res/if-lesson.rc)
    target_sources(if-lesson PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES
        COMPILE_DEFINITIONS "IFLESSON_VERSION_MAJOR=${PROJECT_VERSION_MAJOR};IFLESSON_VERSION_MINOR=${PROJECT_VERSION_MINOR};IFLESSON_VERSION_PATCH=${PROJECT_VERSION_PATCH}"
        OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/res/if-lesson.manifest;${PROJECT_SOURCE_DIR}/res/icons/if-lesson.ico;${PROJECT_SOURCE_DIR}/res/glyphs/start.bmp;${PROJECT_SOURCE_DIR}/res/glyphs/next.bmp;${PROJECT_SOURCE_DIR}/res/glyphs/stop.bmp;${PROJECT_SOURCE_DIR}/res/glyphs/auto.bmp;${PROJECT_SOURCE_DIR}/res/glyphs/pause.bmp")
    # The resource compiler finds the files the script names beside it.
    target_include_directories(if-lesson PRIVATE ${PROJECT_SOURCE_DIR}/res)
endfunction()
