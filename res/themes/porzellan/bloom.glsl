// One Porzellan bloom on one quad: five petals and a golden heart, each the 16-sided polygon the
// canvas draws for a small filled circle, with that polygon's one-pixel fringe, so the quad
// shows what six antialiased circles blended one over another showed, for two triangles instead
// of almost three hundred. UV counts flower radii from the centre; the draw colour is the
// petals' tint and alpha, the heart's alpha a fixed share of it. Each layer fades by the
// clarity band before the layers combine, as each circle did on its own.
#include "themes/shared/background_clarity"

uniform vec4 heart_color = vec4(1.0, 0.894, 0.608, 1.0);
uniform float heart_share = 1.4839;

// Petal centres (0.6 radii out, the first straight up, then every 72 degrees), petal radius,
// heart radius.
const vec2 PETAL_0 = vec2(0.0, -0.6);
const vec2 PETAL_1 = vec2(0.570633, -0.185410);
const vec2 PETAL_2 = vec2(0.352671, 0.485410);
const vec2 PETAL_3 = vec2(-0.352671, 0.485410);
const vec2 PETAL_4 = vec2(-0.570633, -0.185410);
const float PETAL_R = 0.5;
const float HEART_R = 0.19;

// How much of the pixel the 16-gon of circumradius `r` about the origin covers, `px` pixels to
// a unit: the polygon's vertices lie every 22.5 degrees from 0, so folding into 0 to 45 degrees
// leaves two edges; the fringe runs half a pixel either side of the nearer edge line.
float cover(vec2 p, float r, float px) {
  p = abs(p);
  if (p.y > p.x) p = p.yx;
  const vec2 n1 = vec2(0.98078528, 0.19509032);  // the edges' normals at 11.25 and 33.75 degrees
  const vec2 n2 = vec2(0.83146961, 0.55557023);
  float d = max(dot(p, n1), dot(p, n2)) - r * 0.98078528;
  return clamp(0.5 - d * px, 0.0, 1.0);
}

void fragment() {
  vec2 p = UV;
  float px = 1.0 / length(dFdx(p));
  float presence = background_presence(SCREEN_UV);
  float a = VERTEX_COLOR.a * presence;
  float clear = (1.0 - a * cover(p - PETAL_0, PETAL_R, px)) * (1.0 - a * cover(p - PETAL_1, PETAL_R, px)) *
                (1.0 - a * cover(p - PETAL_2, PETAL_R, px)) * (1.0 - a * cover(p - PETAL_3, PETAL_R, px)) *
                (1.0 - a * cover(p - PETAL_4, PETAL_R, px));
  float petals = 1.0 - clear;
  float heart = min(VERTEX_COLOR.a * heart_share, 1.0) * presence * cover(p, HEART_R, px);
  float alpha = heart + petals * (1.0 - heart);
  vec3 rgb = heart_color.rgb * heart + VERTEX_COLOR.rgb * petals * (1.0 - heart);
  COLOR = vec4(alpha > 0.0 ? rgb / alpha : VERTEX_COLOR.rgb, alpha);
}
