# The libraries from outside the project, as targets of our own names so that the code that uses
# them does not care where they come from:
#   vavizi_cli11     CLI11, the command line's parser (header only)
#   vavizi_json      nlohmann-json, verify's JSON writer (header only)
#   vavizi_pugixml   pugixml, the dat file's XML parser
#   ZLIB::ZLIB       CRC-32; OpenSSL::Crypto on Linux, the system's bcrypt on Windows: MD5, SHA-1
#   vavizi_libmount  util-linux's libmount, the Linux mount table (Linux only: Windows has drive
#                    letters)
# Linux takes Debian's packages. The Windows build takes Debian's MinGW zlib
# (libz-mingw-w64-dev), the host's headers of the two header-only libraries (the same on every
# system), and compiles pugixml from Debian's source of the very version the host has, fetched once
# through apt into a cache outside the clone (scripts/cached-debian-source).
if(WIN32 AND CMAKE_CROSSCOMPILING)
  # Only these two folders of the host's headers, linked into the build: no other host header
  # comes along into a build for another system.
  set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
  foreach(folder CLI nlohmann)
    if(NOT EXISTS /usr/include/${folder})
      message(FATAL_ERROR "/usr/include/${folder} is missing: scripts/setup installs it")
    endif()
    file(MAKE_DIRECTORY ${host_headers})
    file(CREATE_LINK /usr/include/${folder} ${host_headers}/${folder} SYMBOLIC)
  endforeach()
  add_library(vavizi_cli11 INTERFACE)
  target_include_directories(vavizi_cli11 SYSTEM INTERFACE ${host_headers})
  add_library(vavizi_json INTERFACE)
  target_include_directories(vavizi_json SYSTEM INTERFACE ${host_headers})

  # A program linked with -static must find libz.a, not the import library of a DLL.
  set(ZLIB_USE_STATIC_LIBS ON)
  find_package(ZLIB REQUIRED)

  execute_process(COMMAND dpkg-query -W -f=\${Version} libpugixml-dev
                  OUTPUT_VARIABLE pugixml_version RESULT_VARIABLE queried)
  if(NOT queried EQUAL 0 OR pugixml_version STREQUAL "")
    message(FATAL_ERROR "libpugixml-dev is not installed: scripts/setup installs it")
  endif()
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/cached-debian-source pugixml
                          ${pugixml_version}
                  OUTPUT_VARIABLE pugixml_source OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "Debian's source of pugixml ${pugixml_version} could not be had")
  endif()
  add_library(vavizi_pugixml STATIC ${pugixml_source}/src/pugixml.cpp)
  target_include_directories(vavizi_pugixml SYSTEM PUBLIC ${pugixml_source}/src)
  # Its own code, not ours to hold to our warnings.
  target_compile_options(vavizi_pugixml PRIVATE -w)
else()
  find_package(CLI11 CONFIG REQUIRED)
  add_library(vavizi_cli11 INTERFACE)
  target_link_libraries(vavizi_cli11 INTERFACE CLI11::CLI11)
  find_package(nlohmann_json CONFIG REQUIRED)
  add_library(vavizi_json INTERFACE)
  target_link_libraries(vavizi_json INTERFACE nlohmann_json::nlohmann_json)
  find_package(pugixml CONFIG REQUIRED)
  add_library(vavizi_pugixml INTERFACE)
  target_link_libraries(vavizi_pugixml INTERFACE pugixml::pugixml)
  find_package(ZLIB REQUIRED)
  find_package(OpenSSL REQUIRED COMPONENTS Crypto)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBMOUNT REQUIRED IMPORTED_TARGET mount)
  add_library(vavizi_libmount INTERFACE)
  target_link_libraries(vavizi_libmount INTERFACE PkgConfig::LIBMOUNT)
endif()
