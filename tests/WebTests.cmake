# The engine and game tests of the browser build, run under node on the machine's own files
# (the test content is the native build's, ROLLAMARBLE_WEB_CONTENT). What the browser does not
# have is left out:
# - files that serve their requests from an in-process cpp-httplib server (sockets and
#   threads): the HTTP client, online services, content server, web service and remote
#   configuration tests;
# - by name, below: tests that start, fork or kill processes or write from several threads at
#   once (the helper programs are not built), that talk to a D-Bus notification service or
#   open a sound device (node has neither), that name the desktop's system, and those that
#   pin the desktop's copies of the packaged bundles into the save folder (the browser build
#   reads them in place from the preloaded content).
include(GoogleTest)
add_compile_options(-O0)
set(TEST_CONTENT_DIR ${ROLLAMARBLE_WEB_CONTENT}/test-content)
set(WEB_TESTS_NEEDING_SOCKETS
  engine/net/HttpClientTest.cpp
  engine/services/OnlineServicesTest.cpp
  game/content/ContentServerFlowTest.cpp
  game/services/MMFireBaseDataTest.cpp
  game/webservice/WebServiceContentServerTest.cpp
  game/webservice/WebServiceTest.cpp)
list(TRANSFORM WEB_TESTS_NEEDING_SOCKETS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
set(WEB_TESTS_LEFT_OUT
  # processes and threads
  SettingsStoreCrashTest.*
  MMDataManagerKillTest.*
  GameIAPKillTest.*
  ApplicationSpawn.StartsAProgramWithoutAShell
  FileBytesTest.WritersOfOneFileAtOnceEachLeaveAWholeFile
  # D-Bus, a sound device, the desktop's system name
  DesktopNotifierTest.*
  SdlAudioDeviceTest.*
  DeviceTest.WithoutADataFolderTheIdentifierLivesInMemory
  # the packaged bundles copied into the save folder
  MMDownLoadSceneManagerTest.CopiesWhenMissingOrChangedKeepsNewerDownloadsAndNeverAGoodFile
  MMDownLoadSceneManagerTest.DamagedSaveFolderCopyIsReplacedByThePackagedFile
  MMDownLoadSceneManagerTest.StartUpLoadsTheBundlesAndOpensTheResourceSceneTwoSecondsLater)
list(JOIN WEB_TESTS_LEFT_OUT ":" web_filter)
# Each program runs in a few shards side by side; node finds its modules where Debian puts them.
set(WEB_TEST_SHARDS 3)
find_program(NODE_PROGRAM node REQUIRED)

function(rollamarble_web_tests target)
  math(EXPR last "${WEB_TEST_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${target}_${shard}
      COMMAND ${NODE_PROGRAM} --no-experimental-fetch --stack-size=8192
        $<TARGET_FILE:${target}> --gtest_filter=-${web_filter})
    set_tests_properties(${target}_${shard} PROPERTIES LABELS web TIMEOUT 900
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${WEB_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

file(GLOB_RECURSE ENGINE_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/engine/*Test.cpp)
list(FILTER ENGINE_TEST_SOURCES EXCLUDE REGEX "AllocationTest\\.cpp$")
list(REMOVE_ITEM ENGINE_TEST_SOURCES ${WEB_TESTS_NEEDING_SOCKETS})
add_executable(engine_tests ${ENGINE_TEST_SOURCES})
target_link_libraries(engine_tests PRIVATE engine engine_sdl SDL2::SDL2 SQLite::SQLite3
  GTest::gtest_main GTest::gmock)
target_compile_definitions(engine_tests PRIVATE TEST_CONTENT_DIR="${TEST_CONTENT_DIR}"
  SETTINGS_WRITER_PATH="")
rollamarble_web_node_program(engine_tests)
rollamarble_web_tests(engine_tests)

file(GLOB_RECURSE GAME_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/game/*Test.cpp)
list(FILTER GAME_TEST_SOURCES EXCLUDE REGEX "AllocationTest\\.cpp$")
list(REMOVE_ITEM GAME_TEST_SOURCES ${WEB_TESTS_NEEDING_SOCKETS})
add_executable(game_tests ${GAME_TEST_SOURCES})
target_link_libraries(game_tests PRIVATE game game_dev content_tools engine_sdl
  GTest::gtest_main GTest::gmock)
target_compile_definitions(game_tests PRIVATE
  TEST_CONTENT_DIR="${TEST_CONTENT_DIR}"
  GAME_CONTENT_SOURCE_DIR="${PROJECT_SOURCE_DIR}/content"
  ARTGEN_SVG_DIR="${ROLLAMARBLE_WEB_CONTENT}/artgen-svg/content_stage"
  PLAYER_DATA_WRITER_PATH="")
rollamarble_web_node_program(game_tests)
rollamarble_web_tests(game_tests)
