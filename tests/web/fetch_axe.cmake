# cmake -DNPM=npm -DDIR=build/tests/web/axe -P fetch_axe.cmake
# axe-core into DIR/node_modules as DIR/package-lock.json names it, by npm,
# which checks it against the lock file's checksum; nothing to do when that
# version is there already, so that the check also runs offline then.
file(READ ${DIR}/package-lock.json lock)
string(JSON wanted GET "${lock}" packages node_modules/axe-core version)
set(installed ${DIR}/node_modules/axe-core/package.json)
if(EXISTS ${installed})
    file(READ ${installed} manifest)
    string(JSON have ERROR_VARIABLE unreadable GET "${manifest}" version)
    if(have STREQUAL wanted AND EXISTS ${DIR}/node_modules/axe-core/axe.min.js)
        message(STATUS "axe-core ${have} is there")
        return()
    endif()
endif()
execute_process(COMMAND ${NPM} ci --no-audit --no-fund --ignore-scripts --loglevel=error
    WORKING_DIRECTORY ${DIR} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "npm could not fetch axe-core ${wanted}")
endif()
message(STATUS "axe-core ${wanted} fetched")
