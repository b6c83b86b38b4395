# The benchmark's probes. bench/CMakeLists.txt includes this against an imported kiro_assets,
# tests/bench_smoke against the project's own target.
if(NOT TARGET kiro-bench-x)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(KIRO_BENCH_XCB REQUIRED IMPORTED_TARGET xcb)
  # Damage watching and XTEST are optional: without their headers the smoke test still builds.
  pkg_check_modules(KIRO_BENCH_XCB_DAMAGE QUIET IMPORTED_TARGET xcb-damage)

  add_executable(kiro-bench-x ${CMAKE_CURRENT_LIST_DIR}/xwatch.cpp)
  target_link_libraries(kiro-bench-x PRIVATE PkgConfig::KIRO_BENCH_XCB)
  if(KIRO_BENCH_XCB_DAMAGE_FOUND)
    target_link_libraries(kiro-bench-x PRIVATE PkgConfig::KIRO_BENCH_XCB_DAMAGE)
    target_compile_definitions(kiro-bench-x PRIVATE KIRO_BENCH_DAMAGE)
  endif()
  pkg_check_modules(KIRO_BENCH_XCB_XTEST QUIET IMPORTED_TARGET xcb-xtest)
  if(KIRO_BENCH_XCB_XTEST_FOUND)
    target_link_libraries(kiro-bench-x PRIVATE PkgConfig::KIRO_BENCH_XCB_XTEST)
    target_compile_definitions(kiro-bench-x PRIVATE KIRO_BENCH_XTEST)
  endif()

  add_executable(kiro-bench-face ${CMAKE_CURRENT_LIST_DIR}/face.cpp)
  target_link_libraries(kiro-bench-face PRIVATE kiro_assets PkgConfig::KIRO_BENCH_XCB)
  if(KIRO_BENCH_XCB_DAMAGE_FOUND)
    target_link_libraries(kiro-bench-face PRIVATE PkgConfig::KIRO_BENCH_XCB_DAMAGE)
    target_compile_definitions(kiro-bench-face PRIVATE KIRO_BENCH_DAMAGE)
  endif()

  # The references: a plain xcb client putting one small image RATE times a second, and a
  # minimal Qt window.
  add_executable(kiro-bench-floor ${CMAKE_CURRENT_LIST_DIR}/floor.cpp)
  target_link_libraries(kiro-bench-floor PRIVATE PkgConfig::KIRO_BENCH_XCB)
  add_executable(kiro-bench-qt ${CMAKE_CURRENT_LIST_DIR}/qt_window.cpp)
  target_link_libraries(kiro-bench-qt PRIVATE Qt6::Widgets)
endif()
