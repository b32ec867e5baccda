// The Chrome floor's mirror image of the floating pieces (0 to 1 of the screen on both axes),
// and how strongly the polished floor shows it. It is no background clutter: the tray's own
// reflection shows below the clarity band too.
uniform sampler2D reflection_scene;
uniform float reflection_strength = 0.0;

// `colour` with the pieces' tints over it, a little darkened by the metal, where the picture
// holds them.
vec3 chrome_mirrored(vec3 colour) {
  if (reflection_strength <= 0.0) return colour;
  vec4 m = texture(reflection_scene, SCREEN_UV);
  vec3 image = m.rgb / max(m.a, 0.001);
  return mix(colour, image * 0.82 + colour * 0.10, m.a * reflection_strength);
}
