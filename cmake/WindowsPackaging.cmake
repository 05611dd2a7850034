# The Windows packages, built with the program in a Windows build:
#   if-lesson-<version>-x64.msi          installs for all users (wixl, msitools)
#   if-lesson-<version>-windows-x64.zip  the program, README and licence, to
#                                        run from any folder or stick (zip)
# Both are part of the default target; `msi` and `zip` build one of them.

# The installer's Russian texts. wixl writes no database code page and drops
# every string that is not ASCII, so after wixl msibuild sets the database to
# Windows-1251 and writes these texts again.
set(IFLESSON_MSI_PRODUCT_NAME "Условный оператор")
set(IFLESSON_MSI_SHORTCUT_NAME "Условный оператор")
set(IFLESSON_MSI_SHORTCUT_DESCRIPTION "Демонстрация условного оператора: двузначное ли число?")
set(IFLESSON_MSI_DOWNGRADE_MESSAGE "Уже установлена более новая версия программы «Условный оператор».")
set(IFLESSON_MSI_CODEPAGE 1251)

set(IFLESSON_MSI ${CMAKE_BINARY_DIR}/if-lesson-${PROJECT_VERSION}-x64.msi)
set(IFLESSON_ZIP ${CMAKE_BINARY_DIR}/if-lesson-${PROJECT_VERSION}-windows-x64.zip)

find_program(WIXL wixl)
find_program(MSIBUILD msibuild)
find_program(ZIP zip)

# ---------------------------------------------------------------- the MSI

if(WIXL AND MSIBUILD)
    foreach(text IN ITEMS "${IFLESSON_MSI_PRODUCT_NAME}" "${IFLESSON_MSI_SHORTCUT_NAME}"
                          "${IFLESSON_MSI_SHORTCUT_DESCRIPTION}" "${IFLESSON_MSI_DOWNGRADE_MESSAGE}")
        if(text MATCHES "'")
            message(FATAL_ERROR "An installer text may not hold a single quote: ${text}")
        endif()
    endforeach()

    # wixl takes sources relative to the folder it runs in.
    set(msi_stage ${CMAKE_BINARY_DIR}/msi-stage)
    set(wxs ${msi_stage}/if-lesson.wxs)
    configure_file(${PROJECT_SOURCE_DIR}/res/windows/if-lesson.wxs.in ${wxs} @ONLY)
    set(codepage_idt ${msi_stage}/_ForceCodepage.idt)
    file(MAKE_DIRECTORY ${msi_stage})
    file(WRITE ${codepage_idt}.new "\r\n\r\n${IFLESSON_MSI_CODEPAGE}\t_ForceCodepage\r\n")
    file(COPY_FILE ${codepage_idt}.new ${codepage_idt} ONLY_IF_DIFFERENT)
    file(REMOVE ${codepage_idt}.new)

    add_custom_command(OUTPUT ${IFLESSON_MSI}
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:if-lesson> ${msi_stage}/if-lesson.exe
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/res/icons/if-lesson.ico ${msi_stage}/if-lesson.ico
        COMMAND ${CMAKE_COMMAND} -E rm -f ${IFLESSON_MSI}
        COMMAND ${WIXL} --arch x64 -o ${IFLESSON_MSI} ${wxs}
        # The code page first, so that the texts are stored in it.
        COMMAND ${MSIBUILD} ${IFLESSON_MSI} -i ${codepage_idt}
        COMMAND ${MSIBUILD} ${IFLESSON_MSI}
                -q "UPDATE `Property` SET `Value` = '${IFLESSON_MSI_PRODUCT_NAME}' WHERE `Property` = 'ProductName'"
                -q "UPDATE `Shortcut` SET `Name` = '${IFLESSON_MSI_SHORTCUT_NAME}', `Description` = '${IFLESSON_MSI_SHORTCUT_DESCRIPTION}' WHERE `Shortcut` = 'LessonShortcut'"
                -q "UPDATE `LaunchCondition` SET `Description` = '${IFLESSON_MSI_DOWNGRADE_MESSAGE}' WHERE `Condition` = 'NOT WIX_DOWNGRADE_DETECTED'"
        # The summary's language list names the product's language, Russian.
        COMMAND ${MSIBUILD} ${IFLESSON_MSI} -s "if-lesson ${PROJECT_VERSION}" "if-lesson developers" "x64$<SEMICOLON>1049"
        WORKING_DIRECTORY ${msi_stage}
        DEPENDS if-lesson ${wxs} ${PROJECT_SOURCE_DIR}/res/icons/if-lesson.ico ${codepage_idt}
        COMMENT "Building the installer ${IFLESSON_MSI}"
        VERBATIM)
    add_custom_target(msi ALL DEPENDS ${IFLESSON_MSI})
else()
    message(WARNING "wixl or msibuild (msitools) not found: no Windows installer (tools/build-windows.sh installs them)")
endif()

# ---------------------------------------------------------------- the zip

# The licence as a plain text file with Windows line ends, taken from the
# Debian copyright file: the copyright line of the program's files (Files: *)
# and the text of their licence. Read whole: blank lines end the paragraphs.
file(READ ${PROJECT_SOURCE_DIR}/res/debian/copyright copyright_text)
string(REPLACE ";" "\\;" copyright_text "${copyright_text}")
string(REPLACE "\n" ";" copyright_lines "${copyright_text}")
set(section "")
set(program_copyright "")
set(program_license "")
set(license_text "")
foreach(line IN LISTS copyright_lines)
    if(line MATCHES "^Files: (.*)")
        set(section "files:${CMAKE_MATCH_1}")
    elseif(line MATCHES "^License: (.*)")
        # Inside a Files paragraph it names the licence, alone it gives its text.
        set(name "${CMAKE_MATCH_1}")
        if(section STREQUAL "files:*")
            set(program_license "${name}")
        elseif(section STREQUAL "")
            set(section "license:${name}")
        endif()
    elseif(line MATCHES "^Copyright: (.*)")
        if(section STREQUAL "files:*")
            set(program_copyright "${CMAKE_MATCH_1}")
        endif()
    elseif(line STREQUAL "")
        set(section "")
    elseif(line MATCHES "^ (.*)")
        set(text "${CMAKE_MATCH_1}")
        if(section STREQUAL "license:${program_license}")
            if(text STREQUAL ".")
                string(APPEND license_text "\r\n")
            else()
                string(APPEND license_text "${text}\r\n")
            endif()
        endif()
    endif()
endforeach()
if(program_copyright STREQUAL "" OR license_text STREQUAL "")
    message(FATAL_ERROR "res/debian/copyright names no copyright or licence text for the program's files")
endif()
set(zip_stage ${CMAKE_BINARY_DIR}/zip-stage)
set(copyright_txt ${zip_stage}/COPYRIGHT.txt)
file(MAKE_DIRECTORY ${zip_stage})
file(WRITE ${copyright_txt}.new
    "if-lesson\r\n\r\nCopyright ${program_copyright}\r\n\r\nLicense: ${program_license}\r\n\r\n${license_text}")
file(COPY_FILE ${copyright_txt}.new ${copyright_txt} ONLY_IF_DIFFERENT)
file(REMOVE ${copyright_txt}.new)

if(ZIP)
    add_custom_command(OUTPUT ${IFLESSON_ZIP}
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:if-lesson> ${zip_stage}/if-lesson.exe
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/README.md ${zip_stage}/README.md
        COMMAND ${CMAKE_COMMAND} -E rm -f ${IFLESSON_ZIP}
        # Flat: no folder entries, no Unix attributes.
        COMMAND ${ZIP} -q -X -D -j ${IFLESSON_ZIP} if-lesson.exe README.md COPYRIGHT.txt
        WORKING_DIRECTORY ${zip_stage}
        DEPENDS if-lesson ${PROJECT_SOURCE_DIR}/README.md ${copyright_txt}
        COMMENT "Packing ${IFLESSON_ZIP}"
        VERBATIM)
    add_custom_target(zip ALL DEPENDS ${IFLESSON_ZIP})
else()
    message(WARNING "zip not found: no Windows zip (tools/build-windows.sh installs it)")
endif()
