// The Porzellan clear's painted flowers, one quad a layer: a petal with its ivory dot, or the
// golden heart with its highlight. Each shape is the polygon the canvas draws for it (the
// petal's outline, a small circle's 16 sides) seen through the quad's own turn and stretch,
// with the canvas' one-pixel fringe about its edges in screen pixels, so the quad shows what the
// two shapes showed blended one over the other. UV is the layer's own frame; a heart's is
// shifted HEART_SHIFT along x. The draw colour is the petal's or the heart's.
uniform vec4 ivory = vec4(1.0, 0.969, 0.933, 1.0);
uniform float dot_share = 0.63;    // a petal's dot: its alpha over the petal's
uniform float shine_share = 0.83;  // the heart's highlight: its alpha over the heart's

const float HEART_SHIFT = 256.0;
const vec2 PETAL[9] = vec2[9](vec2(0.0, 6.0), vec2(-6.0, 1.0), vec2(-12.0, -8.0),
                              vec2(-10.0, -19.0), vec2(-4.0, -24.0), vec2(4.0, -24.0),
                              vec2(12.0, -18.0), vec2(11.0, -7.0), vec2(6.0, 1.0));
// Half the normals of a 16-gon with a vertex at angle 0 (the others point the opposite way),
// and its inradius over its circumradius.
const vec2 SIDES[8] = vec2[8](vec2(0.98078528, 0.19509032), vec2(0.83146961, 0.55557023),
                              vec2(0.55557023, 0.83146961), vec2(0.19509032, 0.98078528),
                              vec2(-0.19509032, 0.98078528), vec2(-0.55557023, 0.83146961),
                              vec2(-0.83146961, 0.55557023), vec2(-0.98078528, 0.19509032));
const float INRADIUS = 0.98078528;

// How far the gradient of dot(p, n) runs in one screen pixel, p moving by jx a pixel across
// and by jy a pixel down.
float pixel_rate(vec2 n, vec2 jx, vec2 jy) {
  return length(vec2(dot(jx, n), dot(jy, n)));
}

float fringe(float pixels_out) {
  return clamp(0.5 - pixels_out, 0.0, 1.0);
}

float petal_cover(vec2 p, vec2 jx, vec2 jy) {
  float d = -1.0e6;
  for (int i = 0; i < 9; ++i) {
    vec2 a = PETAL[i];
    vec2 e = PETAL[(i + 1) % 9] - a;
    vec2 n = vec2(e.y, -e.x);  // outward for the outline's winding
    d = max(d, dot(p - a, n) / pixel_rate(n, jx, jy));
  }
  return fringe(d);
}

float circle_cover(vec2 p, vec2 centre, float radius, vec2 jx, vec2 jy) {
  vec2 q = p - centre;
  float inner = radius * INRADIUS;
  float d = -1.0e6;
  for (int i = 0; i < 8; ++i) {
    float along = dot(q, SIDES[i]);
    float rate = pixel_rate(SIDES[i], jx, jy);
    d = max(d, max(along - inner, -along - inner) / rate);
  }
  return fringe(d);
}

void fragment() {
  vec2 p = UV;
  vec2 jx = dFdx(p);
  vec2 jy = dFdy(p);
  float under;
  float over;
  if (p.x > 0.5 * HEART_SHIFT) {
    p.x -= HEART_SHIFT;
    under = circle_cover(p, vec2(0.0), 4.8, jx, jy);
    over = shine_share * circle_cover(p, vec2(-1.7, -1.05), 2.0, jx, jy);
  } else {
    under = petal_cover(p, jx, jy);
    over = dot_share * circle_cover(p, vec2(0.0, -13.0), 3.7, jx, jy);
  }
  float a_under = VERTEX_COLOR.a * under;
  float a_over = VERTEX_COLOR.a * over;
  float alpha = a_over + a_under * (1.0 - a_over);
  vec3 rgb = ivory.rgb * a_over + VERTEX_COLOR.rgb * a_under * (1.0 - a_over);
  COLOR = vec4(alpha > 0.0 ? rgb / alpha : VERTEX_COLOR.rgb, alpha);
}
