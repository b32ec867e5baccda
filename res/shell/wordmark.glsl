// The home wordmark in the look's colours: dark strokes become the outline tint, the light face
// the face tint and the coral dots the dot tint, each keeping the image's shading; `adaptation`
// 0 keeps the image as drawn. The alpha is the image's.
uniform float adaptation = 1.0;
uniform vec4 face_tint = vec4(1.0);
uniform vec4 outline_tint = vec4(0.1, 0.05, 0.1, 1.0);
uniform vec4 dot_tint = vec4(1.0, 0.4, 0.3, 1.0);

void fragment() {
  vec4 source = texture(TEXTURE, UV);
  float brightness = dot(source.rgb, vec3(0.2126, 0.7152, 0.0722));
  float outline = 1.0 - smoothstep(0.24, 0.57, brightness);
  float dot_share = smoothstep(0.12, 0.25, source.r - source.g) * smoothstep(0.55, 0.78, source.r) *
                    (1.0 - outline);
  vec3 face = face_tint.rgb * (0.69 + 0.34 * brightness);
  vec3 edge = outline_tint.rgb * (0.72 + 0.70 * brightness);
  vec3 result = mix(face, edge, outline);
  result = mix(result, dot_tint.rgb * (0.75 + 0.3 * brightness), dot_share);
  COLOR = vec4(clamp(mix(source.rgb, result, adaptation), 0.0, 1.0), source.a) * VERTEX_COLOR;
}
