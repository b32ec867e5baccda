#!/usr/bin/env bash
# The clay 3D view at 720 x 1280 offscreen, forced to the clay look: one body of each form in
# the board's wells and eight stains on the tray, alone (clay-view.png) and under the 2D
# board's cell outlines (clay-view-board-outline.png), which shows that the 3D wells lie under
# the 2D cells. Run from the repository root after a build of the ci preset.
set -euo pipefail
export SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NATIVE_VECTOR_WIDTH=256
PLINVOR_UPDATE_GOLDENS=1 build/ci/tests/themes/zudev/test_themes_clay_view_gpu --gtest_filter='Views/ClayViewGolden.*'
