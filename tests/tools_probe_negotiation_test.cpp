// The caller's side of the telnet negotiation: every option, every way a
// board may split its bytes, and boards that loop on options.
#include <gtest/gtest.h>

#include <string>

#include "tools/probe/telnet_client.h"

namespace bbsdir::testing {
namespace {

using namespace tools::telnet;
using tools::TelnetClient;

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values)
    out += static_cast<char>(value);
  return out;
}

struct Fed {
  std::string reply;
  std::string data;
};

Fed feed(TelnetClient& client, const std::string& input) {
  Fed fed;
  client.feed(input, fed.reply, fed.data);
  return fed;
}

Fed feed_fresh(const std::string& input) {
  TelnetClient client;
  return feed(client, input);
}

std::string window_size() {
  return bytes({kIac, kSb, kWindowSize, 0, 80, 0, 25, kIac, kSe});
}

// Every option the board may ask for, both ways: the four a CP437 ANSI
// terminal takes up are agreed, every other refused.
TEST(ProbeNegotiation, AnswersEveryOptionAsAnAnsiTerminal) {
  for (int option = 0; option < 256; ++option) {
    SCOPED_TRACE(option);
    const bool ours = option == kBinary || option == kSuppressGoAhead || option == kTerminalType ||
                      option == kWindowSize;
    std::string expected = bytes({kIac, ours ? kWill : kWont, option});
    if (option == kWindowSize) expected += window_size();
    EXPECT_EQ(feed_fresh(bytes({kIac, kDo, option})).reply, expected);

    const bool theirs = option == kBinary || option == kSuppressGoAhead;
    EXPECT_EQ(feed_fresh(bytes({kIac, kWill, option})).reply,
              bytes({kIac, theirs ? kDo : kDont, option}));
    // Turning off what was never on needs no answer.
    EXPECT_EQ(feed_fresh(bytes({kIac, kDont, option})).reply, "");
    EXPECT_EQ(feed_fresh(bytes({kIac, kWont, option})).reply, "");
  }
}

TEST(ProbeNegotiation, SendsItsTerminalTypeWhenAsked) {
  TelnetClient client;
  feed(client, bytes({kIac, kDo, kTerminalType}));
  EXPECT_EQ(feed(client, bytes({kIac, kSb, kTerminalType, kSend, kIac, kSe})).reply,
            bytes({kIac, kSb, kTerminalType, kIs}) + "ANSI" + bytes({kIac, kSe}));
  // Not before it agreed to the option.
  EXPECT_EQ(feed_fresh(bytes({kIac, kSb, kTerminalType, kSend, kIac, kSe})).reply, "");
}

TEST(ProbeNegotiation, TurnsOffWhatTheBoardTurnsOff) {
  TelnetClient client;
  feed(client, bytes({kIac, kDo, kBinary, kIac, kWill, kBinary}));
  EXPECT_EQ(feed(client, bytes({kIac, kDont, kBinary, kIac, kWont, kBinary})).reply,
            bytes({kIac, kWont, kBinary, kIac, kDont, kBinary}));
}

TEST(ProbeNegotiation, KeepsTheScreenBytesAndTakesOutTheCommands) {
  const struct {
    const char* name;
    std::string input;
    std::string data;
  } cases[] = {
      {"plain text", "\x1b[1;33mHello\r\n", "\x1b[1;33mHello\r\n"},
      {"a doubled IAC is one 0xFF", "a" + bytes({kIac, kIac}) + "b",
       "a\xff"
       "b"},
      {"NOP and GA", "a" + bytes({kIac, 241, kIac, 249}) + "b", "ab"},
      {"a command between", "a" + bytes({kIac, kDo, kEcho}) + "b", "ab"},
      {"a subnegotiation between", "a" + bytes({kIac, kSb, 99, 1, 2, kIac, kSe}) + "b", "ab"},
      {"a subnegotiation with no SE ends at the next command",
       "a" + bytes({kIac, kSb, 99, 1, kIac, kDo, kEcho}) + "b", "ab"},
      {"an endless subnegotiation swallows no more than itself",
       "a" + bytes({kIac, kSb, kTerminalType}) + std::string(1000, 'x'), "a"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(feed_fresh(c.input).data, c.data) << c.name;
}

// A board may send its negotiation in any pieces: split anywhere, the
// answers and the screen are those of the whole.
TEST(ProbeNegotiation, SplitAtEveryByteAnswersAsTheWhole) {
  const std::string input =
      "Hi" + bytes({kIac, kDo, kTerminalType, kIac, kWill, kEcho, kIac, kDo, kWindowSize}) +
      bytes({kIac, kSb, kTerminalType, kSend, kIac, kSe}) + "\xff" + bytes({kIac}) +
      bytes({kIac, kWill, kBinary, kIac, kDo, kBinary, kIac, kSb, 5, kIac, kIac, kIac, kSe}) +
      "\x1b[0m bye";
  const Fed whole = feed_fresh(input);
  ASSERT_NE(whole.reply, "");
  for (std::size_t split = 0; split <= input.size(); ++split) {
    TelnetClient client;
    Fed pieces = feed(client, input.substr(0, split));
    const Fed rest = feed(client, input.substr(split));
    EXPECT_EQ(pieces.reply + rest.reply, whole.reply) << "split at " << split;
    EXPECT_EQ(pieces.data + rest.data, whole.data) << "split at " << split;
  }
  TelnetClient byte_by_byte;
  Fed all;
  for (const char c : input) {
    const Fed one = feed(byte_by_byte, std::string(1, c));
    all.reply += one.reply;
    all.data += one.data;
  }
  EXPECT_EQ(all.reply, whole.reply);
  EXPECT_EQ(all.data, whole.data);
}

// A board that keeps asking, or flips an option on and off for ever, gets
// a few answers and then silence: the call cannot turn into a loop.
TEST(ProbeNegotiation, ABoardLoopingOnOptionsGetsAFewAnswersAtMost) {
  const struct {
    const char* name;
    std::string round;
  } loops[] = {
      {"DO TTYPE again and again", bytes({kIac, kDo, kTerminalType})},
      {"DO and DONT BINARY", bytes({kIac, kDo, kBinary, kIac, kDont, kBinary})},
      {"WILL and WONT SGA", bytes({kIac, kWill, kSuppressGoAhead, kIac, kWont, kSuppressGoAhead})},
      {"DO ECHO refused each time", bytes({kIac, kDo, kEcho})},
      {"WILL NAWS refused each time", bytes({kIac, kWill, kWindowSize})},
      {"TTYPE SEND over and over",
       bytes({kIac, kDo, kTerminalType, kIac, kSb, kTerminalType, kSend, kIac, kSe})},
      {"DO NAWS and DONT NAWS", bytes({kIac, kDo, kWindowSize, kIac, kDont, kWindowSize})},
  };
  for (const auto& loop : loops) {
    TelnetClient client;
    std::size_t answered = 0;
    int last_answer = -1;
    for (int round = 0; round < 1000; ++round) {
      const Fed fed = feed(client, loop.round);
      answered += fed.reply.size();
      if (!fed.reply.empty()) last_answer = round;
    }
    EXPECT_LE(last_answer, 2 * tools::kMostAnswersPerOption) << loop.name;
    EXPECT_LE(answered, 64u) << loop.name;
  }
}

}  // namespace
}  // namespace bbsdir::testing
