# The page, built from the native build: scripts/web.sh runs the preset web
# (emscripten) into build/web, whose page/ folder the tests open and the package
# installs. The nested build is incremental, so an unchanged page costs a few
# seconds.
set(FEEDZONE_PAGE_DIR ${PROJECT_SOURCE_DIR}/build/web/page)
set(FEEDZONE_PAGE_FILES index.html page.js sensitivity.js uncertainty.js map.js page.css feedzone.js uPlot.iife.min.js uPlot.min.css)
add_custom_target(feedzone_page ALL
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/web.sh
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  USES_TERMINAL
  COMMENT "Building the page in build/web")
