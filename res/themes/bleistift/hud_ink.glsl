// The pencil look's ink for the heads-up display and the labels that borrow it: whatever is
// dark in what the item draws turns into ink, the light parts stay paper. In the drawn-pencil
// style the ink is graphite that skips on the paper's tooth; with `ballpoint` it is the blue
// `pen_ink`, even and glossy. `score_ink` marks the score, whose large letters get a firmer
// stroke and a paper-white face.
uniform bool ballpoint = false;
uniform vec4 pen_ink = vec4(0.090, 0.165, 0.659, 1.0);
uniform bool score_ink = false;

float hash12(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}

void fragment() {
  vec4 c = COLOR;
  float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  float inkiness = smoothstep(0.72, 0.18, lum);
  float tooth = hash12(floor(FRAGCOORD.xy * 0.75));
  vec3 graphite = vec3(0.17, 0.165, 0.16) * (0.9 + 0.25 * tooth);
  vec3 ink = ballpoint ? pen_ink.rgb * (0.92 + 0.1 * tooth) : graphite;
  vec3 paper = score_ink ? vec3(1.0, 0.995, 0.975) : c.rgb;
  vec3 colour = mix(paper, ink, inkiness);
  // Graphite skips a little; the pen and the score's stroke do not.
  float skip = (ballpoint || score_ink) ? 1.0 : mix(1.0, 0.72 + 0.28 * tooth, inkiness);
  COLOR = vec4(colour, c.a * skip);
}
