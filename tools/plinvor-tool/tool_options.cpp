/*
 * Turns the tool's argument list into one options record and a list of error messages, and holds
 * the help text. A single pass walks the arguments: flags set a field at once, while options with
 * a value pull in the next argument, and numbers go through a strict parser that refuses leftover
 * characters. Checks that involve more than one option, and the defaults that depend on others,
 * wait until the pass is over, so there the order on the command line does not matter. Errors are
 * collected rather than thrown, so one run can report several of them.
 */
#include "tool_options.hpp"

#include "sound_sheet.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

namespace tool {
namespace {

// The whole text has to be the number: "60" passes, but "60fps" stops at the "f" with ptr short of
// end and fails. Empty text, a leading space or plus sign, a minus for an unsigned type and a
// value too large for T fail too. With trailing characters `out` has already been written when
// this returns false, so callers must go by the result and not by `out`.
template <typename T>
bool parse_number(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Splits at the first "x": "720x1280" gives "720" and "1280", while "720x" fails on its empty
// second half. Both sides must lie in 1 to 8192. The width may already be stored when the height
// is refused.
bool parse_size(std::string_view text, engine::Vector2i& out) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  return parse_number(text.substr(0, x), out.x) && parse_number(text.substr(x + 1), out.y) &&
         out.x >= 1 && out.y >= 1 && out.x <= 8192 && out.y <= 8192;
}

}  // namespace

// The raw string prints its line breaks and quotes exactly as typed here. Nothing links the text
// to the parser below, so a new option or a changed range or default has to be entered in both
// places.
const char* tool_usage() {
  return R"(usage: plinvor-tool [options]
Runs the game for a while and reports the frame pacing.

  --mode offscreen|headless|window  where frames go (default offscreen)
  --frames N                        stop after N frames
  --seconds S                       stop after S seconds (simulated when headless)
  --fixed-delta S                   hand the game this delta every frame
  --no-pace                         do not sleep to 60 Hz
  --size WxH                        window / framebuffer size (default 720x1280; a window
                                    without it shrinks to fit the desktop)
  --input FILE                      scripted input (format: see src/engine/app/input_script.hpp)
  --seed-deal N, --seed-visual N, --seed-theme N
                                    fixed seeds for the game's three generators (every
                                    run repeats anyway: what the game would seed from the
                                    system draws from a stream fixed by --seed-visual)
  --user-data DIR                   user-data folder instead of the platform's
  --screenshot FILE                 write frame K as a PNG (offscreen or window mode)
  --at-frame K                      the frame to capture (default: the last of --frames, else 1)
  --scene game|gallery|looks|assets|shell-kit|3d
                                    run the game (default), the renderer's gallery screen,
                                    the contact sheet of every board look (use --size 1080x1520),
                                    a page of every generated picture (720x1280), the front
                                    end's kit of buttons, toggles, glyphs and labels (720x1280)
                                    or the 3D demo world (a lit board with shadows, crumbs and
                                    stains, drawn at the window's size)
  --page N                          the page of the generated pictures' sheet (default 1)
  --clear-preview WHAT              in the game: launch the Apricot look's clear lettering
                                    (one-line, two-line, with --look 2) or the look's own
                                    line-clear effect for a tier (tier1 to tier8) over the
                                    board, where the game places it, or the milestone wave of a
                                    combo level (milestone10), or a word of the combo popup at
                                    combo 3: word (a staged two-line word), clever (the
                                    solution reward) or badge (the multiplier badge)
  --clear-at-frame N                the frame it is launched after (default 90)
  --drop-scene NAME                 in the game: deal fixed trios and drop them by mouse
                                    (two-lines, board-clear, opal-four-lines, game-over,
                                    lumen-tray, lumen-placement, lumen-board-clear,
                                    lumen-storm, lumen-preview, lumen-clusters,
                                    lumen-held, lumen-row-column, lumen-three-lines),
                                    printing the frame of the last drop's commit; in the
                                    scene's own look unless --look names another
  --export-diagnostics-at-frame N   in the game: after frame N pause the game and ask for the
                                    diagnostic report export (its dialogs then open over it)
  --sound-sheet FILE                write the spectrogram sheet of the generated sound files
                                    to FILE (a PNG; sets the scene, size and frames itself)
  --look ID                         show every round of the game in look ID (-1 to 15) from
                                    its first frame of play; a board clear still changes it
  --home-look ID                    show the home page at start-up in look ID (-1 to 15)
  --force-look ID                   as --look, for a look the selection keeps off (the clay
                                    look, 11): the developer build's look override lets the
                                    look switch show it (not in a build without the tools)
  --trios FILE                      deal the trios of FILE in order instead of the dealer's
                                    (one trio a line: three pieces of x,y cells split by |)
  --clay-node                       run the clay game node: the clay look's 3D view prepared
                                    in the background and the loading curtain over every
                                    round start (off in the game); the developer menu gets
                                    "Zudev-Kleckse testen", the combo paint's preview
  --verbose                         also print the sound library's own messages
  --sound-bank V --out FILE.wav     write voice V's seven events (0..11) to a WAV file and stop
  --help                            this text
Without --frames or --seconds a window runs until closed; other modes run 60 frames.
)";
}

// The options are filled in even when something is wrong, and a refused number may be left in its
// field, so use them only if `errors` is empty. A repeated option overwrites what it set before.
ParsedToolOptions parse_tool_options(const std::vector<std::string>& args, bool developer_tools) {
  ParsedToolOptions parsed;
  ToolOptions& out = parsed.options;
  // Set explicitly so that the tool's default does not hang on the one in AppRunOptions.
  out.run.mode = engine::RunMode::Offscreen;
  auto& errors = parsed.errors;
  bool at_frame_given = false;
  bool size_given = false;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves `i` on to the value, so the loop does not read it again as an option. `arg` is a
    // reference to the element and still names the option afterwards, which the messages rely on.
    // Whatever comes next is taken, even if it starts with dashes: in "--input --verbose" the file
    // name is "--verbose". A null result has already been reported, so callers just skip their
    // work.
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        errors.push_back(arg + " needs a value");
        return nullptr;
      }
      return &args[++i];
    };
    // Fills the slot only after a full parse. The slot is optional, so a seed of 0 differs from no
    // seed at all.
    auto seed = [&](std::optional<std::uint64_t>& slot) {
      std::uint64_t number = 0;
      if (const auto* text = value()) {
        if (parse_number(std::string_view(*text), number)) {
          slot = number;
        } else {
          errors.push_back(arg + " needs a whole number, not \"" + *text + "\"");
        }
      }
    };
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so the remaining arguments are still checked and can add
      // errors.
      out.show_help = true;
    } else if (arg == "--mode") {
      if (const auto* text = value()) {
        if (auto mode = engine::run_mode_from_name(*text)) {
          out.run.mode = *mode;
        } else {
          errors.push_back("--mode must be offscreen, headless or window");
        }
      }
    } else if (arg == "--frames") {
      if (const auto* text = value()) {
        // Zero is refused because the code after the loop reads a max_frames of 0 as no limit
        // given.
        if (!parse_number(std::string_view(*text), out.run.max_frames) || out.run.max_frames == 0) {
          errors.push_back("--frames needs a whole number from 1");
        }
      }
    } else if (arg == "--seconds" || arg == "--fixed-delta") {
      if (const auto* text = value()) {
        double number = 0.0;
        // The finite check is needed because from_chars accepts "inf" and "nan" as doubles, and
        // "inf" would pass the test for a positive number.
        if (!parse_number(std::string_view(*text), number) || !std::isfinite(number) ||
            number <= 0.0) {
          errors.push_back(arg + " needs a positive number of seconds");
        } else if (arg == "--seconds") {
          out.run.max_seconds = number;
        } else {
          out.run.fixed_delta = number;
        }
      }
    } else if (arg == "--no-pace") {
      out.run.pace = false;
    } else if (arg == "--verbose") {
      out.verbose = true;
    } else if (arg == "--clay-node") {
      out.run.clay_node = true;
    } else if (arg == "--size") {
      // Set before the value is looked at. It matters only after the loop, where it stops a window
      // from being fitted to the desktop.
      size_given = true;
      if (const auto* text = value()) {
        if (!parse_size(*text, out.run.size)) errors.push_back("--size needs WxH, e.g. 720x1280");
      }
    } else if (arg == "--input") {
      if (const auto* text = value()) out.input_path = *text;
    } else if (arg == "--trios") {
      if (const auto* text = value()) out.trios_path = *text;
    } else if (arg == "--seed-deal") {
      seed(out.run.seeds.deal);
    } else if (arg == "--seed-visual") {
      seed(out.run.seeds.visual);
    } else if (arg == "--seed-theme") {
      seed(out.run.seeds.theme);
    } else if (arg == "--user-data") {
      if (const auto* text = value()) out.run.user_data_dir = *text;
    } else if (arg == "--screenshot") {
      if (const auto* text = value()) out.run.screenshot_path = *text;
    } else if (arg == "--at-frame") {
      if (const auto* text = value()) {
        // Remembered apart from the frame number, since the checks after the loop must tell a
        // frame that was asked for from one filled in by default.
        at_frame_given = true;
        if (!parse_number(std::string_view(*text), out.run.screenshot_frame) ||
            out.run.screenshot_frame == 0) {
          errors.push_back("--at-frame needs a whole number from 1");
        }
      }
    } else if (arg == "--sound-sheet") {
      if (const auto* text = value()) {
        // Sets up an ordinary screenshot run: with max_frames at 2 and no --at-frame, the code
        // after the loop captures frame 2. These are plain assignments, so a later --size,
        // --frames or --scene on the command line replaces them.
        out.scene = ToolOptions::Scene::Sounds;
        out.run.screenshot_path = *text;
        out.run.max_frames = 2;
        out.run.size = {SOUND_SHEET_WIDTH, SOUND_SHEET_HEIGHT};
        size_given = true;
      }
    } else if (arg == "--scene") {
      if (const auto* text = value()) {
        if (*text == "game") {
          out.scene = ToolOptions::Scene::Game;
        } else if (*text == "gallery") {
          out.scene = ToolOptions::Scene::Gallery;
        } else if (*text == "looks") {
          out.scene = ToolOptions::Scene::Looks;
        } else if (*text == "assets") {
          out.scene = ToolOptions::Scene::Assets;
        } else if (*text == "shell-kit") {
          out.scene = ToolOptions::Scene::ShellKit;
        } else if (*text == "3d") {
          out.scene = ToolOptions::Scene::World3D;
        } else {
          errors.push_back("--scene must be game, gallery, looks, assets, shell-kit or 3d");
        }
      }
    } else if (arg == "--page") {
      if (const auto* text = value()) {
        if (!parse_number(std::string_view(*text), out.page) || out.page < 1)
          errors.push_back("--page needs a whole number from 1");
      }
    } else if (arg == "--look") {
      if (const auto* text = value()) {
        // Parsed into a local so that a refused id leaves `out.look` empty instead of half set.
        // Both ends count: -1 and 15 pass, 16 does not.
        int look = 0;
        if (parse_number(std::string_view(*text), look) && look >= -1 && look <= 15) {
          out.look = look;
        } else {
          errors.push_back("--look needs a look id from -1 to 15");
        }
      }
    } else if (arg == "--drop-scene") {
      // The name is stored as typed; an unknown one raises no error here.
      if (const auto* text = value()) out.drop_scene = *text;
    } else if (arg == "--home-look") {
      if (const auto* text = value()) {
        int look = 0;
        if (parse_number(std::string_view(*text), look) && look >= -1 && look <= 15) {
          out.home_look = look;
        } else {
          errors.push_back("--home-look needs a look id from -1 to 15");
        }
      }
    } else if (arg == "--force-look") {
      if (const auto* text = value()) {
        int look = 0;
        // Tested after the value has been taken, so a build without the tools reports one error
        // for the option and does not go on to report its id as an unknown option.
        if (!developer_tools) {
          errors.push_back("--force-look needs a build with the developer tools "
                           "(PLINVOR_DEVELOPER_TOOLS)");
        } else if (parse_number(std::string_view(*text), look) && look >= 0 && look <= 15) {
          // Shares `look` with --look, and the flag beside it marks the id as one to be let
          // through. Unlike --look, this option takes no -1.
          out.look = look;
          out.force_look = true;
        } else {
          errors.push_back("--force-look needs a look id from 0 to 15");
        }
      }
    } else if (arg == "--clear-preview") {
      if (const auto* text = value()) out.clear_preview = *text;
    } else if (arg == "--clear-at-frame") {
      if (const auto* text = value()) {
        if (!parse_number(std::string_view(*text), out.clear_preview_frame) || out.clear_preview_frame == 0)
          errors.push_back("--clear-at-frame needs a whole number from 1");
      }
    } else if (arg == "--export-diagnostics-at-frame") {
      if (const auto* text = value()) {
        std::uint64_t frame = 0;
        // Zero is refused, and the optional stays empty unless a valid frame was given, so no
        // frame number has to stand for "off".
        if (parse_number(std::string_view(*text), frame) && frame != 0) {
          out.export_diagnostics_frame = frame;
        } else {
          errors.push_back("--export-diagnostics-at-frame needs a whole number from 1");
        }
      }
    } else if (arg == "--sound-bank") {
      if (const auto* text = value()) {
        int voice = 0;
        // Voice 0 is valid, which is why the checks after the loop ask whether the optional holds
        // a value and not whether the number is nonzero.
        if (parse_number(std::string_view(*text), voice) && voice >= 0 && voice <= 11) {
          out.sound_bank = voice;
        } else {
          errors.push_back("--sound-bank needs a voice number from 0 to 11");
        }
      }
    } else if (arg == "--out") {
      if (const auto* text = value()) out.out_path = *text;
    } else {
      // A stray word without dashes ends up here as well, since the tool takes no positional
      // arguments.
      errors.push_back("unknown option \"" + arg + "\"");
    }
  }

  // The two options are only valid as a pair. Checking after the loop lets them come in either
  // order.
  if (out.sound_bank && out.out_path.empty()) errors.push_back("--sound-bank needs --out FILE");
  if (!out.sound_bank && !out.out_path.empty()) errors.push_back("--out needs --sound-bank");

  // Without an explicit size a window shrinks to fit the desktop, as the game's does.
  out.run.fit_to_display = out.run.mode == engine::RunMode::Window && !size_given;
  // Keeps a run without a window from going on forever when no limit was given. This has to come
  // before the screenshot block, which takes its default frame from max_frames.
  if (out.run.max_frames == 0 && out.run.max_seconds == 0.0 &&
      out.run.mode != engine::RunMode::Window) {
    out.run.max_frames = 60;
  }
  if (!out.run.screenshot_path.empty()) {
    if (out.run.mode == engine::RunMode::Headless) {
      errors.push_back("--screenshot needs --mode offscreen or window: headless draws nothing");
    }
    // With --screenshot alone in offscreen mode the limit has just become 60, so frame 60 is
    // captured. With --seconds 5 and no --frames the last frame's number is not known in advance,
    // so frame 1 is used.
    if (!at_frame_given)
      out.run.screenshot_frame = out.run.max_frames != 0 ? out.run.max_frames : 1;
    // "--frames 30 --at-frame 40" is refused, as frame 40 would not be reached. Without a frame
    // limit there is nothing to compare with.
    if (out.run.max_frames != 0 && out.run.screenshot_frame > out.run.max_frames) {
      errors.push_back("--at-frame lies after the last frame");
    }
  } else if (at_frame_given) {
    errors.push_back("--at-frame needs --screenshot");
  }
  return parsed;
}

}  // namespace tool
