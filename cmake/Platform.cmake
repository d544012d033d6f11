# The sources that differ by platform, one row each: the desktop's file, then the browser's
# form of it ("-": none there). Every other source in a library's folders builds on both.
# The page speaks to the hosted leaderboard over the browser's fetch: libcurl's loader stays
# out of it. A new platform is one more column.
set(ILAVI_PLATFORM
  # desktop                              web
  app/main.cpp                           app/mainWeb.cpp
  platform/db/Worker.cpp                 platform/db/WorkerWeb.cpp
  platform/db/rest/CurlLibrary.cpp       -
  platform/db/rest/HttpClient.cpp        platform/db/rest/HttpClientWeb.cpp
  platform/db/rest/RestDelivery.cpp      platform/db/rest/RestDeliveryWeb.cpp
  platform/loop/MainLoop.cpp             platform/loop/MainLoopWeb.cpp
  platform/sdl/PageLink.cpp              platform/sdl/PageLinkWeb.cpp
  platform/sdl/SdlAssets.cpp             platform/sdl/SdlAssetsWeb.cpp
  platform/sdl/SdlShare.cpp              platform/sdl/SdlShareWeb.cpp
  platform/sdl/SdlBackendRun.cpp         platform/sdl/SdlBackendRunWeb.cpp
  platform/sdl/SdlTextInput.cpp          platform/sdl/SdlTextInputWeb.cpp
  platform/storage/InstanceLock.cpp      platform/storage/InstanceLockWeb.cpp
  platform/system/DesktopSystem.cpp      platform/system/DesktopSystemWeb.cpp
)

if(EMSCRIPTEN)
  set(ILAVI_PLATFORM_COLUMN 1)
else()
  set(ILAVI_PLATFORM_COLUMN 0)
endif()

# ILAVI_PLATFORM_ALL: every file the table names; ILAVI_PLATFORM_HERE: those this platform builds.
set(ILAVI_PLATFORM_ALL)
set(ILAVI_PLATFORM_HERE)
list(LENGTH ILAVI_PLATFORM ilavi_platform_cells)
math(EXPR ilavi_platform_last "${ilavi_platform_cells} - 1")
foreach(cell RANGE ${ilavi_platform_last})
  list(GET ILAVI_PLATFORM ${cell} file)
  if(file STREQUAL "-")
    continue()
  endif()
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${file})
    message(FATAL_ERROR "ILAVI_PLATFORM names ${file}, which is not there")
  endif()
  list(APPEND ILAVI_PLATFORM_ALL ${CMAKE_SOURCE_DIR}/${file})
  math(EXPR column "${cell} % 2")
  if(column EQUAL ILAVI_PLATFORM_COLUMN)
    list(APPEND ILAVI_PLATFORM_HERE ${CMAKE_SOURCE_DIR}/${file})
  endif()
endforeach()

# The sources of these folders that this platform builds.
function(ilavi_sources out)
  set(kept)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    foreach(file ${found})
      if(NOT file IN_LIST ILAVI_PLATFORM_ALL OR file IN_LIST ILAVI_PLATFORM_HERE)
        list(APPEND kept ${file})
      endif()
    endforeach()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# The program's entry (app/main.cpp or its browser form) for this platform.
function(ilavi_platform_file out desktop)
  list(FIND ILAVI_PLATFORM ${desktop} at)
  if(at LESS 0)
    message(FATAL_ERROR "ILAVI_PLATFORM has no row for ${desktop}")
  endif()
  math(EXPR at "${at} + ${ILAVI_PLATFORM_COLUMN}")
  list(GET ILAVI_PLATFORM ${at} file)
  set(${out} ${CMAKE_SOURCE_DIR}/${file} PARENT_SCOPE)
endfunction()
