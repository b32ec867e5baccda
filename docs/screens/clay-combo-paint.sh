#!/usr/bin/env bash
# The clay combo paint and the clay heart at 720 x 1280 offscreen, the clay scene forced: the
# paint's demo at its end, 25 stamps on the floor and the receiver (clay-combo-paint-demo.png);
# the heart at combo 10 with its glow (clay-heart-combo-10.png); a frame of the heart's crumb
# burst as the combo rises (clay-heart-burst.png). Run from the repository root after a build of
# the ci preset.
set -euo pipefail
export SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NATIVE_VECTOR_WIDTH=256
PLINVOR_UPDATE_GOLDENS=1 build/ci/tests/themes/zudev/test_themes_combo_paint_gpu --gtest_filter='ComboPaintGolden.*'
