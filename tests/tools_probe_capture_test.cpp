// The limits of what a probe reads from a board, the SSH identification
// line and the software a screen names.
#include <gtest/gtest.h>

#include <string>

#include "tools/probe/login_capture.h"
#include "tools/probe/software_signatures.h"
#include "tools/probe/ssh_identification.h"

namespace bbsdir::testing {
namespace {

using tools::CaptureEnd;
using tools::CaptureLimits;
using tools::LoginCapture;

// Read by the tests below as a 500 ms quiet period, a 1000 byte limit on what is received, and a
// 100 byte limit on the screen kept.
constexpr CaptureLimits kLimits{500, 1000, 100};
// The deadline is in the same milliseconds as the times given to take() and end(), so a capture
// that never goes quiet ends at 10'000.
constexpr std::int64_t kDeadline = 10'000;

TEST(ProbeCapture, BeforeAnyBytesOnlyTheDeadlineEndsIt) {
  LoginCapture capture(kLimits, kDeadline);
  // One millisecond short of the deadline is not enough, and with no bytes yet the next check
  // falls on the deadline itself.
  EXPECT_EQ(capture.end(9'999), CaptureEnd::kNotYet);
  EXPECT_EQ(capture.next_check_ms(), kDeadline);
  EXPECT_EQ(capture.end(kDeadline), CaptureEnd::kTimeUp);
}

TEST(ProbeCapture, AQuietPeriodAfterTheLastBytesEndsIt) {
  LoginCapture capture(kLimits, kDeadline);
  capture.take(10, "0123456789", 1'000);
  // The next check is the last screen bytes' time plus the quiet period: 1'000 + 500 = 1'500.
  EXPECT_EQ(capture.next_check_ms(), 1'500);
  // The quiet period restarts from 1'400, so it ends at 1'400 + 500 = 1'900 and not at 1'500.
  capture.take(1, "x", 1'400);  // screen bytes start the quiet period again
  EXPECT_EQ(capture.end(1'899), CaptureEnd::kNotYet);
  EXPECT_EQ(capture.end(1'900), CaptureEnd::kQuiet);
}

// A board that negotiates, then takes its time to detect the terminal, is
// waited for.
TEST(ProbeCapture, NegotiationAloneStartsNoQuietPeriod) {
  LoginCapture capture(kLimits, kDeadline);
  // The first argument counts bytes received and the second holds the screen bytes among them;
  // here all 30 bytes are taken up by negotiation and none reach the screen.
  capture.take(30, "", 1'000);
  EXPECT_EQ(capture.screen(), "");
  EXPECT_EQ(capture.end(5'000), CaptureEnd::kNotYet);
  EXPECT_EQ(capture.next_check_ms(), kDeadline);
  EXPECT_EQ(capture.received(), 30u);
  capture.take(30, "screen", 6'000);
  // Screen bytes at 6'000 start the first quiet period, which ends at 6'000 + 500 = 6'500.
  EXPECT_EQ(capture.end(6'500), CaptureEnd::kQuiet);
}

// A trickler never goes quiet: the deadline ends it, with what it sent.
TEST(ProbeCapture, ATricklerEndsAtTheDeadline) {
  LoginCapture capture(kLimits, kDeadline);
  std::int64_t now = 0;
  // One byte every 300 ms never leaves a 500 ms gap; 9'900 is still short of the deadline, so the
  // loop stops at 10'200, inside [kDeadline, kDeadline + 300).
  for (; capture.end(now) == CaptureEnd::kNotYet; now += 300)
    capture.take(1, "x", now);
  EXPECT_EQ(capture.end(now), CaptureEnd::kTimeUp);
  EXPECT_GE(now, kDeadline);
  EXPECT_LT(now, kDeadline + 300);
}

// A flood stops at the byte limit, and the screen kept is smaller still.
TEST(ProbeCapture, AFloodEndsAtTheByteLimitAndKeepsABoundedScreen) {
  LoginCapture capture(kLimits, kDeadline);
  const std::string chunk(64, 'f');
  int reads = 0;
  while (capture.end(1'000) == CaptureEnd::kNotYet) {
    // room() is what the byte limit still allows, so the reads are 15 of 64 bytes (960) and a last
    // one of 40, which makes 16.
    const std::size_t take = std::min(capture.room(), chunk.size());
    capture.take(take, std::string_view(chunk).substr(0, take), 1'000);
    ++reads;
  }
  EXPECT_EQ(capture.end(1'000), CaptureEnd::kFull);
  EXPECT_EQ(capture.received(), 1000u);
  EXPECT_EQ(capture.room(), 0u);
  // Only the first 100 of the 1000 bytes are kept as the screen.
  EXPECT_EQ(capture.screen().size(), 100u);
  EXPECT_EQ(reads, 16);
}

TEST(ProbeSsh, FindsTheIdentificationLine) {
  const struct {
    const char* name;
    std::string sent;
    std::string line;  // "" for none yet
  } cases[] = {
      {"alone", "SSH-2.0-Mystic_1.12\r\n", "SSH-2.0-Mystic_1.12"},
      {"LF only", "SSH-2.0-x\n", "SSH-2.0-x"},
      {"after other lines", "Welcome\r\nto here\r\nSSH-1.99-y z\r\n", "SSH-1.99-y z"},
      {"not ended yet", "SSH-2.0-x", ""},
      {"cut to 255 bytes", "SSH-2.0-" + std::string(400, 'a') + "\r\n",
       "SSH-2.0-" + std::string(247, 'a')},
      {"the key exchange after it is not read", "SSH-2.0-x\r\n\x00\x00\x01", "SSH-2.0-x"},
  };
  for (const auto& c : cases) {
    tools::SshIdentification whole;
    whole.take(c.sent);
    EXPECT_EQ(whole.line().value_or(""), c.line) << c.name;
    tools::SshIdentification split;
    for (const char byte : c.sent)
      split.take(std::string(1, byte));
    EXPECT_EQ(split.line().value_or(""), c.line) << c.name << ", byte by byte";
  }
}

TEST(ProbeSsh, GivesUpOnAServerThatNeverSendsIt) {
  tools::SshIdentification ssh;
  for (int i = 0; i < 1000 && !ssh.gave_up(); ++i)
    ssh.take("no identification here\r\n");
  EXPECT_TRUE(ssh.gave_up());
  EXPECT_FALSE(ssh.line());
}

TEST(ProbeSoftware, NamesTheSoftwareOfAScreenOrBanner) {
  const struct {
    std::string text;
    std::string software;
  } cases[] = {
      {"\x1b[1;37mSynchronet BBS for Linux  Version 3.19\r\n", "Synchronet"},
      {"\x1b[0;36mMystic\x1b[1m BBS\x1b[0m v1.12 A48", "Mystic"},
      {"Powered by ENiGMA\xab BBS Software", "ENiGMA"},
      {"Running WWIV 5.7", "WWIV"},
      {"SSH-2.0-Mystic_1.12", "Mystic"},
      {"PCBOARD (R) v15.4", "PCBoard"},
      {"\x1b[33mWildcat!\x1b[0m Interactive Net Server", "Wildcat!"},
      {"the Major BBS", "The Major BBS"},
      {"mysticism and more", ""},  // a whole word only
      {"Welcome to the Lighthouse", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tools::software_named_in(c.text), c.software) << c.text;
}

}  // namespace
}  // namespace bbsdir::testing
