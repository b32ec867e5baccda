#pragma once
// Shared state between controls and the Gui stage: keyboard focus and event acceptance.

namespace engine {

class Control;

Control* focus_owner();
void begin_event_delivery(Control* control);
// True when the control called accept_event() during the delivery.
bool end_event_delivery();

}  // namespace engine
