# The browser edition: LEXIMORA as a static folder of a page, its script and
# WebAssembly, icons, a manifest and a service worker (make web).
#
# LEXIMORA_WEB_OUT is the folder written; LEXIMORA_NATIVE_BUILD a desktop
# build tree that holds the example lists and the icon made by its tools.
set(LEXIMORA_WEB_OUT ${PROJECT_BINARY_DIR}/site CACHE PATH "Folder the page is written to")
set(LEXIMORA_NATIVE_BUILD "" CACHE PATH "Desktop build with the example lists and the icon")
set(WEB_DIR ${PROJECT_SOURCE_DIR}/src/platform/web)
option(LEXIMORA_WEB_CHECKS "Build the page with the runtime's own checks (for finding faults)" OFF)

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${WEB_DIR}/*.cpp)
# The backend, its entry (main_web.cpp, the browser's main.cpp) and the
# toolbar's list files (web_lists.cpp) are the .cpp files beside this file;
# web/csv/ stands in for libcsv under the shared list-text readers.
add_library(leximora_web_csv STATIC ${WEB_DIR}/csv/csv.cpp)
target_include_directories(leximora_web_csv PUBLIC ${WEB_DIR}/csv)
target_link_libraries(leximora_list_text PUBLIC leximora_core leximora_web_csv)
# web/iconv/ stands in for the C library's iconv (see iconv.cpp); its table
# of plain forms is asked of the build machine's own iconv at build time.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(WEB_TRANSLIT_DIR ${PROJECT_BINARY_DIR}/generated/web)
add_custom_command(OUTPUT ${WEB_TRANSLIT_DIR}/translit.inc
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_TRANSLIT_DIR}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/web-translit.py ${WEB_TRANSLIT_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/web-translit.py
  COMMENT "Plain forms of the web build's iconv")
add_executable(leximora-web ${WEB_SOURCES} ${WEB_DIR}/iconv/iconv.cpp ${WEB_TRANSLIT_DIR}/translit.inc)
target_include_directories(leximora-web PRIVATE ${PROJECT_SOURCE_DIR}/src ${WEB_TRANSLIT_DIR})
target_link_libraries(leximora-web PRIVATE leximora_core leximora_list_text leximora_display
  leximora_audio leximora_keys leximora_posix)
set_target_properties(leximora-web PROPERTIES OUTPUT_NAME leximora SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${LEXIMORA_WEB_OUT})

# Exceptions everywhere: ProgramExit unwinds the program through its waits.
# The tiles are cut from their pixel art at compile time, more steps than
# clang allows by default. Clang's -Wconversion also warns of sign changes,
# which GCC's (the desktop build's) does not, and of 64-bit sizes into the
# 32-bit size_t of WebAssembly (only in the WAV writer, unused here).
# Optimised across files at the link (-flto), with the small allocator: a
# smaller .wasm, which a slow school network fetches sooner.
foreach(target leximora_core leximora_audio leximora_keys leximora_posix leximora_display
    leximora_list_text leximora_web_csv leximora-web)
  target_compile_options(${target} PRIVATE -fexceptions -fconstexpr-steps=100000000 -Wno-sign-conversion
    -Wno-shorten-64-to-32 -flto)
endforeach()

set(WEB_SEEDS)
foreach(list_name SOLAR COMPUTER)
  set(seed ${LEXIMORA_NATIVE_BUILD}/examples/${list_name}.DTA)
  list(APPEND WEB_SEEDS ${seed})
  target_link_options(leximora-web PRIVATE "SHELL:--embed-file ${seed}@/seed/${list_name}.DTA")
endforeach()
target_link_options(leximora-web PRIVATE
  -fexceptions
  -flto
  -sMALLOC=emmalloc
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH
  -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS,ENV,UTF8ToString,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency)
set_property(TARGET leximora-web APPEND PROPERTY LINK_DEPENDS ${WEB_SEEDS})
if(LEXIMORA_WEB_CHECKS)
  target_link_options(leximora-web PRIVATE -sASSERTIONS=2 -sSTACK_OVERFLOW_CHECK=2 -g)
endif()

# The page's own files, copied as they are, and the icons.
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${WEB_DIR}/page/*)
set(WEB_COPIED)
foreach(page_file ${WEB_PAGE_FILES})
  get_filename_component(name ${page_file} NAME)
  add_custom_command(OUTPUT ${LEXIMORA_WEB_OUT}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${page_file} ${LEXIMORA_WEB_OUT}/${name}
    DEPENDS ${page_file} VERBATIM)
  list(APPEND WEB_COPIED ${LEXIMORA_WEB_OUT}/${name})
endforeach()
# The desktop build's icons, drawn from the title tiles.
set(WEB_ICONS)
foreach(size 128 256)
  set(icon ${LEXIMORA_NATIVE_BUILD}/share/icons/hicolor/${size}x${size}/apps/${LEXIMORA_APP_ID}.png)
  add_custom_command(OUTPUT ${LEXIMORA_WEB_OUT}/icon-${size}.png
    COMMAND ${CMAKE_COMMAND} -E copy ${icon} ${LEXIMORA_WEB_OUT}/icon-${size}.png
    DEPENDS ${icon} VERBATIM)
  list(APPEND WEB_ICONS ${LEXIMORA_WEB_OUT}/icon-${size}.png)
endforeach()
# The Share panel's QR code encoder: qrcode-generator, pinned in
# package-lock.json beside this file and installed with npm ci (from npm's
# cache when it holds the package, so a build works offline once it has run).
find_program(NPM npm REQUIRED)
set(NPM_STAMP ${PROJECT_BINARY_DIR}/npm-ci.stamp)
add_custom_command(OUTPUT ${NPM_STAMP}
  COMMAND ${NPM} ci --prefer-offline --no-audit --no-fund --loglevel=error
  COMMAND ${CMAKE_COMMAND} -E touch ${NPM_STAMP}
  WORKING_DIRECTORY ${WEB_DIR}
  DEPENDS ${WEB_DIR}/package.json ${WEB_DIR}/package-lock.json
  COMMENT "Installing the page's npm packages" VERBATIM)
add_custom_command(OUTPUT ${LEXIMORA_WEB_OUT}/qrcode.js
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_DIR}/node_modules/qrcode-generator/dist/qrcode.js
          ${LEXIMORA_WEB_OUT}/qrcode.js
  DEPENDS ${NPM_STAMP} VERBATIM)
add_custom_target(leximora-web-page ALL DEPENDS ${WEB_COPIED} ${WEB_ICONS} ${LEXIMORA_WEB_OUT}/qrcode.js)

# The build's name in the service worker, and the compressed copies of the
# folder's files, once everything else is in place.
find_program(NODE_EXECUTABLE node REQUIRED)
add_custom_target(leximora-web-finish ALL
  COMMAND ${NODE_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/web-compress.mjs ${LEXIMORA_WEB_OUT}
  DEPENDS leximora-web leximora-web-page ${PROJECT_SOURCE_DIR}/tools/web-compress.mjs VERBATIM)
add_dependencies(leximora-web-finish leximora-web leximora-web-page)
