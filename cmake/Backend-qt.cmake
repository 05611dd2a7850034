# The layer's Qt half. Only the layer sees Qt: the lesson and main compile
# without its headers.
target_sources(platform PRIVATE
    src/platform/qt/accessible.h src/platform/qt/accessible.cpp
    src/platform/qt/application.cpp
    src/platform/qt/bitbtn.cpp
    src/platform/qt/color.cpp
    src/platform/qt/control.h src/platform/qt/control.cpp
    src/platform/qt/dialogs.cpp
    src/platform/qt/font.cpp
    src/platform/qt/form.cpp
    src/platform/qt/label.cpp
    src/platform/qt/memo.cpp
    src/platform/qt/pagecontrol.cpp
    src/platform/qt/paint.h src/platform/qt/paint.cpp
    src/platform/qt/panel.cpp
    src/platform/qt/timer.cpp
    src/platform/qt/toolkitoptions.h src/platform/qt/toolkitoptions.cpp
    src/platform/qt/widget.h src/platform/qt/widget.cpp
)
target_link_libraries(platform PRIVATE Qt6::Widgets)
# The desktop's contrast setting is read from its settings portal. The
# toolkit's X11 plugin loads the D-Bus library anyway.
find_package(Qt6 QUIET COMPONENTS DBus)
if(Qt6DBus_FOUND)
    target_link_libraries(platform PRIVATE Qt6::DBus)
    target_compile_definitions(platform PRIVATE IFLESSON_DBUS)
endif()
# The font configuration is read on a second thread while the toolkit starts.
find_package(Fontconfig)
if(Fontconfig_FOUND)
    target_link_libraries(platform PRIVATE Fontconfig::Fontconfig)
    target_compile_definitions(platform PRIVATE IFLESSON_FONTCONFIG)
endif()

# Pictures are built into the layer, named as the lesson names them, so the
# program and its tests see the same. Stored as they are: a few kilobytes,
# read at start without decompressing.
qt_add_resources(platform "pictures" PREFIX "/" BASE res OPTIONS --no-compress FILES
    res/glyphs/start.bmp res/glyphs/next.bmp res/glyphs/stop.bmp res/glyphs/auto.bmp res/glyphs/pause.bmp
    res/glyphs/start@2x.bmp res/glyphs/next@2x.bmp res/glyphs/stop@2x.bmp res/glyphs/auto@2x.bmp
    res/glyphs/pause@2x.bmp
    res/icons/icon-16.png res/icons/icon-24.png res/icons/icon-32.png res/icons/icon-48.png
)

function(lesson_add_resources)
endfunction()

# Every source of the Qt half reads the toolkit's widget headers, and
# parsing them took most of its compile time: they are parsed once for all
# of them instead. What needs no toolkit does without them.
target_precompile_headers(platform PRIVATE <QApplication> <QPainter> <QWidget> <QAccessibleWidget> <QKeyEvent>)
get_target_property(platform_sources platform SOURCES)
foreach(source IN LISTS platform_sources)
    if(NOT source MATCHES "^src/platform/qt/")
        set_source_files_properties(${source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
endforeach()
