// The celebration's side veil over the whole screen: the tint rising toward the left and right
// edges. UV.x is how far in from its side a pixel lies, as a share of the veil's width (the
// strips bring it), and the tint's alpha holds the veil's strength: every uniform a pixel reads
// costs the software rasteriser, so it reads the tint alone.
uniform vec4 tint = vec4(1.0, 1.0, 1.0, 1.0);

void fragment() {
  float t = UV.x;
  // pow(1 - smoothstep(0, 1, t), 1.28) to within 0.00006, as a polynomial in t: the software
  // rasteriser's power is dear, and the veil's two screen-high strips show every streak frame.
  float rise = -1.2324249;
  rise = rise * t + 3.7334727;
  rise = rise * t - 5.3763540;
  rise = rise * t + 3.7487259;
  rise = rise * t + 1.8668201;
  rise = rise * t - 3.7341970;
  rise = rise * t - 0.0060414;
  rise = rise * t + 1.0000570;
  float a = t < 1.0 ? clamp(rise, 0.0, 1.0) : 0.0;
  COLOR = vec4(tint.rgb, tint.a * a);
}
