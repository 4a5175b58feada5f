// Soak: the real viewer under thousands of random key presses, hundreds of random resizes and
// exposes, bounded in count and time and seeded so that a failure can be replayed with
// BSPLINE_SOAK_SEED=<seed>. Afterwards it must be alive, silent, no bigger than it was, and
// showing the frame its key history predicts.
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "running_viewer_fixture.h"

namespace {

using std::chrono::seconds;

constexpr int keyPresses = 4000;
constexpr int resizes = 300;
constexpr int exposes = 200;
constexpr auto timeLimit = seconds(240);
constexpr long residentGrowthLimitKiB = 4L * 1024;

// Both the main keys and the keypad keys type '+' and '-'.
const std::vector<unsigned long> finerKeys = {XK_plus, XK_KP_Add};
const std::vector<unsigned long> coarserKeys = {XK_minus, XK_KP_Subtract};

// Keys a user may press that mean nothing to the viewer: letters, digits, punctuation, control
// keys and keypad keys. They are also typed with Ctrl held, when GLUT reports control
// characters, which mean nothing either.
const std::vector<unsigned long> keysAlsoTypedWithControl = {
    XK_a,         XK_z,          XK_Q,           XK_0,     XK_5,      XK_9,
    XK_equal,     XK_underscore, XK_asterisk,    XK_slash, XK_period, XK_comma,
    XK_exclam,    XK_question,   XK_bracketleft, XK_space, XK_Tab,    XK_Return,
    XK_Escape,    XK_BackSpace,  XK_Delete,      XK_KP_0,  XK_KP_7,   XK_KP_Multiply,
    XK_KP_Divide, XK_KP_Enter};

// More keys that mean nothing, typed plain only: the keypad's decimal point, and keys GLUT
// reports only to a special-key callback (which is not set).
const std::vector<unsigned long> keysTypedPlainOnly = {
    XK_KP_Decimal, XK_F1, XK_F12, XK_Left, XK_Up, XK_Home, XK_Page_Down, XK_Insert};

std::vector<unsigned long> joined(std::vector<unsigned long> first,
                                  const std::vector<unsigned long>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Every key that means nothing, typed plain.
const std::vector<unsigned long> ignoredKeys = joined(keysAlsoTypedWithControl, keysTypedPlainOnly);

unsigned soakSeed() {
  if (const char* fixed = std::getenv("BSPLINE_SOAK_SEED")) {
    return static_cast<unsigned>(std::strtoul(fixed, nullptr, 10));
  }
  return std::random_device{}();
}

// What the level is after a key, as the viewer is meant to have it.
std::uint32_t nextLevel(std::uint32_t level, int change) {
  if (change > 0) {
    return level + 1;
  }
  if (change < 0) {
    return std::max<std::uint32_t>(level - 1, 2);
  }
  return level;
}

class Soak : public RunningViewer {
 protected:
  void SetUp() override {
    RunningViewer::SetUp();
    const unsigned seed = soakSeed();
    std::cout << "soak seed " << seed << " (replay with BSPLINE_SOAK_SEED=" << seed << ")\n";
    RecordProperty("seed", std::to_string(seed));
    random.seed(seed);
  }

  int uniform(int low, int high) { return std::uniform_int_distribution<>(low, high)(random); }
  unsigned long anyOf(const std::vector<unsigned long>& keys) {
    return keys[static_cast<std::size_t>(uniform(0, static_cast<int>(keys.size()) - 1))];
  }

  // The largest window the soak uses, so the renderer's buffers have their full size before
  // the memory baseline is taken.
  void warmUp() {
    x.moveResize(window, 0, 0, 4000, 100);
    x.moveResize(window, 0, 0, 1280, 1024);
    x.moveResize(window, 0, 0, 640, 480);
    x.waitUntilCaughtUp(window);
  }

  // A long run of '+' or '-', as a user holding the key down.
  void holdFinerOrCoarser() {
    const int change = uniform(0, 1) == 0 ? 1 : -1;
    const int run = std::min(uniform(10, 120), keyPresses - keysDone);
    for (int i = 0; i < run; ++i) {
      x.typeKey(window, anyOf(change > 0 ? finerKeys : coarserKeys));
      level = nextLevel(level, change);
    }
    keysDone += run;
    highest = std::max(highest, level);
  }

  void pressWithControl() {
    x.typeKey(window, anyOf(keysAlsoTypedWithControl), XK_Control_L);
    ++keysDone;
  }

  void pressIgnoredKey() {
    x.typeKey(window, anyOf(ignoredKeys));
    ++keysDone;
  }

  // Sizes a window manager could give: one pixel high, very wide and low, one pixel wide, or
  // anything up to the screen.
  void resizeAnyhow() {
    unsigned width = 0;
    unsigned height = 0;
    switch (uniform(0, 4)) {
      case 0:
        width = static_cast<unsigned>(uniform(1, 1280));
        height = 1;
        break;
      case 1:
        width = static_cast<unsigned>(uniform(2000, 4000));
        height = static_cast<unsigned>(uniform(1, 100));
        break;
      case 2:
        width = 1;
        height = static_cast<unsigned>(uniform(1, 1024));
        break;
      default:
        width = static_cast<unsigned>(uniform(1, 1280));
        height = static_cast<unsigned>(uniform(1, 1024));
    }
    x.moveResize(window, 0, 0, width, height);
    ++resizesDone;
  }

  void exposeAnyPart() {
    x.expose(window, uniform(0, 300), uniform(0, 300), static_cast<unsigned>(uniform(0, 400)),
             static_cast<unsigned>(uniform(0, 400)));
    ++exposesDone;
  }

  // Keys, resizes and exposes in random order until each count is reached or time runs out.
  void runRandomEvents() {
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    while ((keysDone < keyPresses || resizesDone < resizes || exposesDone < exposes) &&
           std::chrono::steady_clock::now() < deadline) {
      const int action = uniform(0, keyPresses + resizes + exposes - 1);
      if (action < keyPresses && keysDone < keyPresses) {
        const int kind = uniform(0, 9);  // two in ten a held key, two with Ctrl, the rest plain
        if (kind < 2) {
          holdFinerOrCoarser();
        } else if (kind < 4) {
          pressWithControl();
        } else {
          pressIgnoredKey();
        }
      } else if (action < keyPresses + resizes && resizesDone < resizes) {
        resizeAnyhow();
      } else if (exposesDone < exposes) {
        exposeAnyPart();
      }
      // Now and then the viewer must answer a redraw asked for after everything so far, so that
      // the X server's queue stays short.
      if ((keysDone + resizesDone + exposesDone) % 100 == 0) {
        x.waitForAnswer(window, seconds(60));
        ASSERT_TRUE(viewer->running()) << "died after " << keysDone << " keys, " << resizesDone
                                       << " resizes, " << exposesDone << " exposes";
      }
    }
  }

  // Brings the level from `from` to `to` one key press (and one redraw) at a time.
  void stepLevel(std::uint32_t from, std::uint32_t to) {
    for (; from < to; ++from) {
      ASSERT_TRUE(typeAndWaitForRedraw(XK_plus));
    }
    for (; from > to; --from) {
      ASSERT_TRUE(typeAndWaitForRedraw(XK_minus));
    }
  }

  // The level must be the one the key history predicts. Fine levels can draw alike, so step
  // from it to a coarse level, where one sample more or less shows, and compare the frame with
  // a fresh viewer's at that level: a miscounted history leaves them a level apart.
  void expectPredictedLevel() {
    constexpr std::uint32_t coarse = 5;
    stepLevel(level, coarse);
    const FrameImage soaked = settledFrame();
    closeAndExpectCleanExit();
    startViewer();
    stepLevel(20, coarse);
    EXPECT_EQ(settledFrame(), soaked) << "predicted level " << level;
  }

  std::mt19937 random;
  std::uint32_t level = 20;
  std::uint32_t highest = 20;
  int keysDone = 0;
  int resizesDone = 0;
  int exposesDone = 0;
};

TEST_F(Soak, SurvivesRandomKeysResizesAndExposes) {
  warmUp();
  const long baselineKiB = viewer->residentKiB();

  runRandomEvents();
  ASSERT_FALSE(HasFatalFailure());

  x.moveResize(window, 0, 0, 640, 480);
  x.waitUntilCaughtUp(window);
  const long endKiB = viewer->residentKiB();
  std::cout << "soak: " << keysDone << " keys, " << resizesDone << " resizes, " << exposesDone
            << " exposes; level " << level << " (highest " << highest << "); resident "
            << baselineKiB << " KiB after warm-up, " << endKiB << " KiB at the end\n";

  ASSERT_TRUE(viewer->running());
  EXPECT_GE(keysDone, keyPresses / 2) << "the time limit cut the soak short";
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer holds freed memory in quarantine, so resident memory grows by design;
  // there LeakSanitizer checks for leaks instead, at exit.
  (void)residentGrowthLimitKiB;
#else
  EXPECT_LE(endKiB - baselineKiB, residentGrowthLimitKiB);
#endif

  expectPredictedLevel();
}

}  // namespace
