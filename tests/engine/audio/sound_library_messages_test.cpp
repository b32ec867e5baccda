// A start without a usable sound card says so once, in our words: the sound library's own
// error lines stay quiet. ALSA is pointed at a card that exists nowhere, so the device fails
// to open on every machine, with or without a sound card.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/mixer.hpp"

namespace {

// Sends stdout and stderr to one file for the life of the object.
class CapturedOutput {
 public:
  CapturedOutput() {
    std::fflush(nullptr);
    saved_out_ = dup(1);
    saved_err_ = dup(2);
    file_ = std::tmpfile();
    dup2(fileno(file_), 1);
    dup2(fileno(file_), 2);
  }
  ~CapturedOutput() { std::fclose(file_); }
  std::string finish() {
    std::fflush(nullptr);
    dup2(saved_out_, 1);
    dup2(saved_err_, 2);
    close(saved_out_);
    close(saved_err_);
    std::string text;
    std::rewind(file_);
    char buffer[4096];
    while (std::fgets(buffer, sizeof(buffer), file_)) text += buffer;
    return text;
  }

 private:
  int saved_out_ = -1;
  int saved_err_ = -1;
  std::FILE* file_ = nullptr;
};

int count_lines(const std::string& text) {
  int lines = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

TEST(SoundLibraryMessages, AMissingCardIsReportedInOneLineOfOurOwn) {
  engine::Mixer mixer;
  engine::AudioDevice device(mixer);
  CapturedOutput captured;
  const bool opened = device.open();
  const std::string text = captured.finish();
  ASSERT_FALSE(opened) << "the device opened on a card that does not exist";
  EXPECT_EQ(count_lines(text), 1) << text;
  EXPECT_NE(text.find("running silent"), std::string::npos) << text;
  EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
}

}  // namespace
