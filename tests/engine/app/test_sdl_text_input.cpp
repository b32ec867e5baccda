// Typed text reaches the tree as text events, and text fields can switch SDL's text input.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/app/sdl_input_translator.hpp"
#include "recording_sink.hpp"

namespace engine {
namespace {

using testing::RecordingSink;

SDL_Event text_input(const char* bytes, std::size_t size, Uint32 window = 0) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = window;
  std::memcpy(e.text.text, bytes, size);
  return e;
}

// The suite name keeps it among the video suites (leak checks off with the GL driver loaded).
TEST(SdlInputTranslatorTestText, TextBecomesTextEventsWithinTheBuffer) {
  SdlInputTranslator translator;
  translator.set_window_id(7);
  RecordingSink sink;
  translator.translate(text_input("\xC3\xA4\xE2\x82\xAC", 6), sink);  // "ä€" and its NUL
  char full[sizeof SDL_TextInputEvent{}.text];
  std::memset(full, 'x', sizeof full);  // no terminator at all: stops at the buffer's end
  translator.translate(text_input(full, sizeof full), sink);
  translator.translate(text_input("", 1), sink);      // empty: nothing
  translator.translate(text_input("a", 2, 9), sink);  // another window: nothing
  ASSERT_EQ(sink.inputs.size(), 2u);
  ASSERT_NE(sink.input_as<InputEventText>(0), nullptr);
  EXPECT_EQ(sink.input_as<InputEventText>(0)->text, "\xC3\xA4\xE2\x82\xAC");
  EXPECT_EQ(sink.input_as<InputEventText>(1)->text, std::string(sizeof full, 'x'));
}

TEST(SdlInputTranslatorTestText, TextFieldRequestsSwitchSdlTextInput) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SdlInputTranslator translator;  // installs the handler
  request_text_input(false);
  EXPECT_FALSE(SDL_IsTextInputActive());
  request_text_input(true);
  EXPECT_TRUE(SDL_IsTextInputActive());
  set_text_input_handler({});
  request_text_input(false);  // no handler: no change, no crash
  EXPECT_TRUE(SDL_IsTextInputActive());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace engine
