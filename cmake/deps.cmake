# Third-party libraries, each behind one imported target so that only the engine names them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(SDL2 CONFIG REQUIRED)
add_library(zibo::sdl INTERFACE IMPORTED)
target_link_libraries(zibo::sdl INTERFACE SDL2::SDL2)

pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
add_library(zibo::epoxy INTERFACE IMPORTED)
target_link_libraries(zibo::epoxy INTERFACE PkgConfig::EPOXY)

pkg_check_modules(STB REQUIRED stb)
add_library(zibo::stb INTERFACE IMPORTED)
target_include_directories(zibo::stb INTERFACE ${STB_INCLUDE_DIRS})

find_package(Freetype REQUIRED)
add_library(zibo::freetype INTERFACE IMPORTED)
target_link_libraries(zibo::freetype INTERFACE Freetype::Freetype)

pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
add_library(zibo::openal INTERFACE IMPORTED)
target_link_libraries(zibo::openal INTERFACE PkgConfig::OPENAL)
add_library(zibo::vorbis INTERFACE IMPORTED)
target_link_libraries(zibo::vorbis INTERFACE PkgConfig::VORBIS)

# Collision only: BulletCollision and LinearMath (the packaged CMake config is broken).
pkg_check_modules(BULLET REQUIRED bullet)
add_library(zibo::bullet INTERFACE IMPORTED)
target_include_directories(zibo::bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(zibo::bullet INTERFACE BulletCollision LinearMath)

pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
add_library(zibo::enet INTERFACE IMPORTED)
target_link_libraries(zibo::enet INTERFACE PkgConfig::ENET)

find_package(Boost 1.81 REQUIRED CONFIG)
find_package(OpenSSL REQUIRED)
add_library(zibo::beast INTERFACE IMPORTED)
target_link_libraries(zibo::beast INTERFACE Boost::headers OpenSSL::SSL OpenSSL::Crypto Threads::Threads)
# Every unit sees Asio and Beast as declarations only; src/engine/net/asio_beast_build.cpp holds
# their implementation, compiled once (a unit on Beast otherwise takes gigabytes to compile).
target_compile_definitions(zibo::beast INTERFACE BOOST_ASIO_SEPARATE_COMPILATION BOOST_BEAST_SEPARATE_COMPILATION)

find_package(nlohmann_json REQUIRED)
add_library(zibo::json INTERFACE IMPORTED)
target_link_libraries(zibo::json INTERFACE nlohmann_json::nlohmann_json)

# The game server's scores.
find_package(SQLite3 REQUIRED)
add_library(zibo::sqlite INTERFACE IMPORTED)
target_link_libraries(zibo::sqlite INTERFACE SQLite::SQLite3)

find_package(glm CONFIG REQUIRED)
add_library(zibo::glm INTERFACE IMPORTED)
target_link_libraries(zibo::glm INTERFACE glm::glm)

find_package(GTest REQUIRED)
