# A Debian package of the installed files: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME if-lesson)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Classroom demonstration of the if statement")
set(CPACK_PACKAGE_DESCRIPTION
    "Plays a ten-line Pascal program one statement at a time: the statement being\nperformed is highlighted, the variable x is a memory cell that lights up when\nit is written or read, and the program's console is an imitated screen.")
set(CPACK_PACKAGE_CONTACT "if-lesson developers <dev@if-lesson.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# What the window needs to look right goes beside the libraries that the binary
# links: the faces the layout is drawn with (Liberation Sans and Mono stand in
# for Tahoma and Courier New, at the layout's metrics, with Cyrillic). The X11
# platform plugin comes with libqt6gui6 itself.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# Only adds something: the window native on a Wayland desktop, not through Xwayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
