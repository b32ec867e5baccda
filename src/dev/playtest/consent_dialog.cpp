/*
 * Builds the consent question and turns its two signals into one yes or no callback; the caller
 * owns it and shows it.
 */
#include "dev/playtest/consent_dialog.hpp"

#include <algorithm>
#include <string>

#include "game/style/interface_font.hpp"

namespace dev::playtest {

std::unique_ptr<engine::MessageDialog> make_consent_dialog(engine::Vector2 viewport,
                                                           std::function<void(bool)> answer) {
  auto dialog = std::make_unique<engine::MessageDialog>();
  dialog->set_name(std::string(CONSENT_NODE));
  // A 720 wide viewport gives min(620, 688) = 620; one 500 wide gives 468.
  dialog->set_panel_size({std::min(CONSENT_WIDTH, viewport.x - CONSENT_SIDE_ROOM), CONSENT_HEIGHT});
  dialog->set_title(CONSENT_TITLE);
  dialog->set_text(CONSENT_TEXT);
  dialog->set_ok_text(CONSENT_ALLOW);
  dialog->set_cancel_text(CONSENT_DECLINE);
  // Each handler holds its own copy of the callback, which outlives this function.
  dialog->confirmed.connect([answer] { answer(true); });
  dialog->canceled.connect([answer] { answer(false); });
  game::apply_font_children(*dialog);
  return dialog;
}

}  // namespace dev::playtest
