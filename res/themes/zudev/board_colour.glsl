// The tray's colour: the photo's shading in the variant's board colour.
uniform srgb_vec4 board_tint;
uniform bool board_tinted;

vec3 receiver_colour(vec3 photo) {
  return board_tinted ? photo * board_tint.rgb : photo;
}
