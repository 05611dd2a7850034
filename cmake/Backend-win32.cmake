# The layer's Win32 half: plain Win32 and the common controls, nothing else.
target_sources(platform PRIVATE
    # src/platform/win32/*.cpp, one control a file
)
target_compile_definitions(platform PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
target_link_libraries(platform PRIVATE comctl32 gdi32 user32 kernel32)

# The manifest, the version block, the icon and the glyphs.
function(lesson_add_resources)
    target_sources(if-lesson PRIVATE ${PROJECT_SOURCE_DIR}/res/if-lesson.rc)
endfunction()
