// The part of the screen the board's opaque frame hides: a backdrop paints nothing there but its
// quiet colour, which spares the full-screen shader nearly half its work. `covered` is the hidden
// rectangle in screen coordinates (left, top, right, bottom; 0 to 1, y downward), kept inside the
// frame's rounded corners; all zero while nothing is hidden (a glass or water board shows what
// lies behind it).
uniform vec4 covered = vec4(0.0);

bool under_board(vec2 screen_uv) {
  return screen_uv.x > covered.x && screen_uv.x < covered.z && screen_uv.y > covered.y &&
         screen_uv.y < covered.w;
}
