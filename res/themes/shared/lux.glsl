// The lux family: Chrome (kind 1), Holo (kind 2) and Glitch (kind 3) tiles, their board
// underlays (floor_mode) and their clear fragments (fragments). Everything is drawn from the
// face coordinate, the screen position and the vertex colour; no copy of the screen is read.
// The kinds 4 and 6 have materials of their own. Only the underlay reads LOCAL_POSITION: the
// tile and fragment materials tell the renderer they do not, so a board of tiles is one draw.

uniform int kind = 1;
uniform float tube_seed = 3.17;
// 1 in a frame whose Glitch flicker the CPU has told for sure (themes::steady_tube_live): the
// tube then shines at `tube_live` without its wobble, sparing every pixel the hash's sine and
// the wobble's, which the rasteriser would run in every frame (a branch on a frame's value
// skips nothing). 0 works the flicker out here.
#pragma specialise(tube_steady)
uniform int tube_steady = 0;
uniform float tube_live = 1.0;
uniform bool floor_mode = false;
uniform bool fragments = false;
// 1 gives a Chrome face its dish; 1 in clip_board keeps a corner cell inside the board's
// rounded corner. Both are fixed per material: a program each, as the rasteriser pays a branch
// on a material's value for every pixel whichever way it goes.
uniform int chrome_dimple = 1;
#pragma specialise(chrome_dimple)
// What floor_mode and fragments say, as one number (0 tile, 1 underlay, 2 fragments, 3 the
// Chrome underlay where its mirrored picture is clear): one program per kind and mode, so each
// pays only its own branch.
uniform int lux_mode = 0;
#pragma specialise(kind)
#pragma specialise(lux_mode)
uniform float motion = 1.0;
uniform float clock = 0.0;
uniform float energy = 0.0;
uniform vec3 hand = vec3(0.5, 0.5, 0.0);
uniform vec2 impact_origin = vec2(0.5, 0.5);
uniform float impact_age = 2.0;
uniform float impact_power = 0.0;
// The chrome reflection's: the mirrored picture (0 to 1 of the screen on both axes) and its
// weight, the board's rectangle on screen (x, y, width, height) and the corner cells' mark.
uniform sampler2D reflection_scene;
uniform float reflection_strength = 0.0;
uniform vec4 chrome_board_rect = vec4(0.0, 0.0, 0.0, 0.0);
uniform int clip_board = 0;
#pragma specialise(clip_board)
// What the mirrored picture holds where it is clear, for the underlay that does not read it
// there (mode 3): a value the compiler cannot fold away, so the plate rounds as where it is read.
uniform vec3 clear_mirror = vec3(0.0);

float lux_box(vec2 p, float half_size, float radius) {
  vec2 q = abs(p) - vec2(half_size - radius);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

float lux_hash(float n) {
  return fract(sin(n) * 43758.5453);
}

// The three channels are a third of a turn apart (0.33 and 0.67): one sine and one cosine and
// the angle sum give them, where three cosines cost half as much again.
vec3 lux_rainbow(float h) {
  float a = 6.2831853 * h;
  float c = cos(a);
  float s = sin(a);
  return 0.5 + 0.5 * vec3(c, -0.48175367 * c - 0.87630668 * s, -0.48175367 * c + 0.87630668 * s);
}

// The ring a placement sends out and the glow under the held piece, in screen coordinates.
float lux_ring(vec2 s) {
  // Between impacts (most frames) the ring has no strength. The test saves no time (the
  // rasteriser runs both sides of a branch); it keeps a spent ring at exactly nothing.
  if (impact_power == 0.0 || impact_age >= 0.9) return 0.0;
  vec2 i = s - impact_origin;
  i.y *= 1.55;
  return exp(-48.0 * abs(length(i) - 0.9 * impact_age)) * max(0.0, 1.0 - impact_age / 0.9) *
         impact_power;
}

float lux_glow(vec2 s) {
  if (hand.z == 0.0) return 0.0;  // no piece held
  vec2 h = s - hand.xy;
  h.y *= 1.55;
  return hand.z * exp(-9.0 * length(h));
}

// Polished metal: a sky-to-ground horizon reflected in the tilted surface.
vec3 chrome_surface(vec3 tint, vec2 s, vec2 n, float bevel, float sheen) {
  // The horizon leans with the surface and drifts slowly with the screen position.
  float v = clamp(0.42 + 0.42 * n.y * bevel + 0.12 * (s.y - 0.5) +
                  0.05 * sin(3.0 * s.x + 0.4 * clock), 0.0, 1.0);
  vec3 sky = vec3(0.98, 0.99, 1.0);
  vec3 horizon = vec3(0.46, 0.50, 0.55);
  vec3 ground = vec3(0.78, 0.80, 0.83);
  vec3 env = v < 0.5 ? mix(sky, horizon, smoothstep(0.1, 0.5, v))
                     : mix(horizon, ground, smoothstep(0.5, 0.85, v));
  vec3 colour = env * mix(vec3(1.0), tint, 0.45);
  colour += vec3(sheen) * (0.35 + 0.25 * energy);
  return colour;
}

vec3 holo_surface(vec3 tint, vec2 s, vec2 p, float bevel) {
  vec2 toward = hand.xy - s;
  float h = dot(s, vec2(1.4, 0.9)) + 0.22 * dot(p, normalize(toward + vec2(0.0001))) +
            0.05 * clock + 0.12 * energy;
  vec3 foil = lux_rainbow(h);
  float lines = 0.5 + 0.5 * sin(70.0 * (p.x + p.y) + 2.0 * clock);
  // Lifted a little: the foil over a deep tint must not turn muddy.
  vec3 colour = mix(tint, foil, 0.28 + 0.22 * bevel + 0.05 * lines) * 1.04 + 0.05;
  return colour + foil * lux_glow(s) * 0.45;
}

void lux_tile(vec2 s, vec4 tint) {
  vec2 p = 2.0 * UV - 1.0;
  if (kind == 3) {
    // A neon tube round the cell's 72 units of the 96-unit face; its glow spills outside.
    float d = lux_box(p, 0.70, 0.16);
    float live = tube_live;
    // The tube wobbles only in the rare flicker frames (a frame's flicker is the same all over).
    float wobble = 0.0;
    if (tube_steady == 0) {
      float flicker = lux_hash(floor(clock * 9.0 * motion) + tube_seed);
      live = 0.88 + 0.12 * step(0.18, flicker);
      if (flicker >= 0.93) wobble = 0.012 * sin(40.0 * p.y + tube_seed + 17.0 * clock);
    }
    float tube = abs(d + wobble + 0.035);
    float core = exp(-tube * tube * 2600.0);
    // The glow is gone before the face's edge, so neighbouring faces show no seams.
    float edge = 1.0 - smoothstep(0.82, 0.98, max(abs(p.x), abs(p.y)));
    float glow = exp(-tube * 11.0) * (0.55 + 0.2 * energy) * edge;
    float fill = (1.0 - smoothstep(-0.02, 0.02, d)) * 0.20;
    float ring = lux_ring(s);
    vec3 colour = tint.rgb * (glow + fill * 1.4) + mix(tint.rgb, vec3(1.0), 0.75) * core * live;
    colour += tint.rgb * ring * 0.6 + vec3(0.6, 0.9, 1.0) * lux_glow(s) * 0.25;
    float alpha = clamp(core + glow * 0.85 + fill + ring * 0.3, 0.0, 1.0);
    COLOR = vec4(colour / max(alpha, 0.001), alpha * tint.a);
    return;
  }
  float d = lux_box(p, 0.975, 0.21);
  float e = max(0.008, abs(dFdx(d)) + abs(dFdy(d)));
  float coverage = 1.0 - smoothstep(-e, e, d);
  vec2 away = p - clamp(p, vec2(-0.77), vec2(0.77));
  vec2 n = dot(away, away) > 0.0 ? normalize(away) : vec2(0.0);
  float bevel = smoothstep(-0.42, -0.02, d);
  float rim = exp(-90.0 * abs(d + 0.03));
  float ring = lux_ring(s);
  vec3 colour;
  if (kind == 1) {
    // The sixth power by squarings: the rasteriser's pow is a logarithm and an exponential.
    float lit = max(dot(n, normalize(vec2(-0.5, -0.85))), 0.0);
    float lit2 = lit * lit;
    float sheen = lit2 * lit2 * lit2 * bevel;
    vec2 tilt = n * bevel;
    if (chrome_dimple == 1) {
      // A shallow dish in the middle of the face.
      float r = length(p);
      float dish = smoothstep(0.62, 0.18, r);
      tilt += -p * dish * 0.9;
      sheen += 0.25 * exp(-30.0 * abs(r - 0.55)) * max(0.0, -p.y);
    }
    colour = chrome_surface(tint.rgb, s, tilt, 1.0, sheen);
    colour += vec3(0.85, 0.93, 1.0) * lux_glow(s) * (0.25 + 0.35 * bevel);
    if (clip_board == 1 && chrome_board_rect.z > 0.0) {
      // Corner cells stay inside the board's rounded corners (measured in pixels).
      vec2 half_px = 0.5 * chrome_board_rect.zw / SCREEN_PIXEL_SIZE;
      vec2 at = (s - chrome_board_rect.xy) / SCREEN_PIXEL_SIZE - half_px;
      float radius = 0.05 * min(half_px.x, half_px.y);
      vec2 b = abs(at) - half_px + radius;
      float board = length(max(b, 0.0)) + min(max(b.x, b.y), 0.0) - radius;
      coverage *= 1.0 - smoothstep(-0.5, 0.5, board);
    }
  } else {
    colour = holo_surface(tint.rgb, s, p, bevel);
  }
  colour += vec3(1.0) * rim * (0.22 + 0.1 * energy) + vec3(0.9, 0.95, 1.0) * ring * (0.2 + 0.5 * bevel);
  COLOR = vec4(colour, coverage * tint.a);
}

void lux_floor(vec2 s) {
  vec2 q = LOCAL_POSITION;  // board units over the 590-unit square
  vec2 cell = floor(q / 74.0);
  vec2 local = mod(q, 74.0);
  vec2 p = local - 36.0;
  float d = lux_box(p, 34.0, 6.0);
  float well = 1.0 - smoothstep(-0.7, 0.7, d);
  float lip = exp(-0.7 * abs(d + 1.0));
  float ring = lux_ring(s);
  vec3 groove;
  vec3 plate;
  if (kind == 1) {
    float brush = lux_hash(floor(q.y * 1.5) + 7.0 * cell.x) * 0.035;
    groove = vec3(0.36, 0.41, 0.46);
    plate = mix(vec3(0.60, 0.66, 0.72), vec3(0.44, 0.50, 0.56), local.y / 72.0) + brush;
    plate += vec3(0.18) * lip * clamp(0.5 - p.y / 60.0, 0.0, 1.0);
    vec3 mirror = lux_mode == 3 ? clear_mirror : texture(reflection_scene, s).rgb;
    plate = mix(plate, mirror, clamp(reflection_strength, 0.0, 1.0) * 0.55);
  } else if (kind == 2) {
    // Pale pearl plates with a rainbow lip.
    groove = vec3(0.72, 0.72, 0.82);
    plate = mix(vec3(0.94, 0.93, 0.98), vec3(0.86, 0.86, 0.93), local.y / 72.0);
    // The rainbow lip only near the well's edge (where lip > 0.002): further in it would move
    // no pixel by more than a fifth of a level. The branch decides the pixels, not the cost.
    float lip_off = abs(d + 1.0);
    if (lip_off < 8.878) {
      vec3 foil = lux_rainbow(dot(s, vec2(1.2, 0.7)) + 0.03 * clock);
      plate = mix(plate, foil, exp(-0.7 * lip_off) * 0.35);
    }
    // The held piece's glow only while a piece is held (the rainbow is worked out either way).
    if (hand.z != 0.0) plate += lux_rainbow(dot(s, vec2(0.8, 1.1))) * lux_glow(s) * 0.08;
  } else {
    groove = vec3(0.02, 0.03, 0.07);
    plate = vec3(0.04, 0.06, 0.12);
    float pulse = 0.75 + 0.25 * sin(1.6 * clock + 0.7 * (cell.x + cell.y));
    plate += vec3(0.16, 0.55, 0.75) * lip * 0.55 * pulse;
  }
  plate += vec3(0.55, 0.8, 1.0) * ring * 0.35;
  COLOR = vec4(mix(groove, plate, well), 1.0);
}

void lux_fragment(vec2 s, vec4 tint) {
  vec2 p = 2.0 * UV - 1.0;
  float d = lux_box(p, 0.92, 0.30);
  float coverage = 1.0 - smoothstep(-0.05, 0.05, d);
  vec3 colour = kind == 1 ? chrome_surface(tint.rgb, s, p * 0.6, 1.0, 0.0)
                          : mix(tint.rgb, lux_rainbow(dot(s, vec2(1.4, 0.9)) + 0.4 * p.x), 0.45);
  colour += vec3(1.0) * exp(-20.0 * abs(d + 0.08)) * 0.35;
  COLOR = vec4(colour, coverage * tint.a);
}

void fragment() {
  vec2 s = SCREEN_UV;
  if (lux_mode == 1 || lux_mode == 3) {
    lux_floor(s);
  } else if (lux_mode == 2) {
    lux_fragment(s, VERTEX_COLOR);
  } else {
    lux_tile(s, VERTEX_COLOR);
  }
}
