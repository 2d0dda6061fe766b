// The telnet codec: one table of what a client sends, split into reads as a
// connection may deliver it, and what must come of it: keys, replies,
// window size and terminal type. Then the server's opening, when the
// negotiation counts as settled, and the output encoding.
#include "terminal/telnet_codec.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "fixtures.h"

namespace bbsdir {
namespace {

using namespace telnet;

// Lets the tables mix telnet constants with plain byte values in one list.
std::string bytes(std::initializer_list<int> values) {
  return testing::byte_string(values);
}

// Builds the client's IAC SB TERMINAL-TYPE IS name IAC SE; the name goes in without IAC doubling,
// so a name must hold no 0xFF byte.
std::string terminal_type_is(const std::string& name) {
  return bytes({kIac, kSb, kTerminalType, kIs}) + name + bytes({kIac, kSe});
}

// One row: each string in `reads` is a separate feed, as a connection might split the bytes;
// `keys` and `replies` are what all reads yield together, and `size` and `type` are the last
// reported, empty when none should be.
struct TelnetCase {
  const char* name;
  std::vector<std::string> reads;
  std::string keys;
  std::string replies;  // besides the opening
  std::optional<TelnetWindowSize> size = std::nullopt;
  std::optional<std::string> type = std::nullopt;
};

// Makes failure messages and parameter listings show the case name instead of a dump of the
// struct.
void PrintTo(const TelnetCase& c, std::ostream* out) {
  *out << c.name;
}

// Far longer than the 40 bytes a terminal type is cut to.
const std::string kLongName(1000, 'A');

// Worked rows: four doubled IACs give 0xFFFF for each dimension, so 65535 x 65535; in the long
// subnegotiation only the first four data bytes count, 'x' being 120, so each dimension is 120 <<
// 8 | 120 = 30840; "\r" and NUL across two reads make one Enter, as do "\r" and "\n".
const TelnetCase kCases[] = {
    {"PlainKeysPass", {"ab\x1b[B"}, "ab\x1b[B", ""},
    {"DoubledIacIsByteFF", {bytes({'x', kIac, kIac, 'y'})}, "x\xffy", ""},
    {"DoubledIacSplitAcrossReads", {bytes({'x', kIac}), bytes({kIac, 'y'})}, "x\xffy", ""},
    {"CommandSplitByteByByte",
     {bytes({kIac}), bytes({kWill}), bytes({kTerminalType}), "k"},
     "k",
     bytes({kIac, kSb, kTerminalType, kSend, kIac, kSe})},
    {"CrNulIsOneEnter", {bytes({13, 0, 'a'})}, "\ra", ""},
    {"CrLfIsOneEnter", {"\r\na"}, "\ra", ""},
    {"CrNulSplitAcrossReads", {"\r", bytes({0}), "\r", "\n"}, "\r\r", ""},
    {"BareCrIsEnter", {"\rx"}, "\rx", ""},
    {"TwoEntersInARow", {bytes({13, 0, 13, 10})}, "\r\r", ""},
    {"NulAloneIsAKey", {bytes({'a', 0})}, bytes({'a', 0}), ""},
    {"InterruptIsCtrlC", {bytes({kIac, kIp})}, "\x03", ""},
    {"OtherCommandsIgnored", {bytes({kIac, 241, 'a', kIac, 246, kIac, 249, 'b'})}, "ab", ""},
    {"UnknownDoRefused", {bytes({kIac, kDo, 99, 'k'})}, "k", bytes({kIac, kWont, 99})},
    {"UnknownWillRefused", {bytes({kIac, kWill, 39})}, "", bytes({kIac, kDont, 39})},
    {"UnknownRefusalsNeedNoAnswer", {bytes({kIac, kWont, 99, kIac, kDont, 99})}, "", ""},
    {"ClientEchoRefused", {bytes({kIac, kWill, kEcho})}, "", bytes({kIac, kDont, kEcho})},
    {"AnswersToTheOfferAreNotAnswered",
     {bytes({kIac, kDo, kEcho, kIac, kDo, kSuppressGoAhead, kIac, kDo, kBinary, kIac, kWill,
             kBinary})},
     "",
     ""},
    {"RepeatedAgreementStartsNoLoop",
     {bytes(
         {kIac, kDo, kEcho, kIac, kDo, kEcho, kIac, kWill, kWindowSize, kIac, kWill, kWindowSize})},
     "",
     ""},
    {"TurningAnAgreedOptionOffIsAcknowledged",
     {bytes({kIac, kDo, kEcho, kIac, kDont, kEcho, kIac, kWill, kBinary, kIac, kWont, kBinary})},
     "",
     bytes({kIac, kWont, kEcho, kIac, kDont, kBinary})},
    {"OfferOfSuppressGoAheadTaken",
     {bytes({kIac, kWill, kSuppressGoAhead})},
     "",
     bytes({kIac, kDo, kSuppressGoAhead})},
    {"TerminalTypeOfferAsksForTheName",
     {bytes({kIac, kWill, kTerminalType})},
     "",
     bytes({kIac, kSb, kTerminalType, kSend, kIac, kSe})},
    {"TerminalTypeNamed", {terminal_type_is("ANSI-BBS")}, "", "", std::nullopt, "ANSI-BBS"},
    {"TerminalTypeOf1000BytesCutTo40",
     {terminal_type_is(kLongName), "k"},
     "k",
     "",
     std::nullopt,
     std::string(40, 'A')},
    {"TerminalTypeControlBytesDropped",
     {terminal_type_is("vt\x1b[2J100\n")},
     "",
     "",
     std::nullopt,
     "vt[2J100"},
    {"EmptyTerminalTypeIsNone", {terminal_type_is("")}, "", ""},
    {"WindowSize",
     {bytes({kIac, kSb, kWindowSize, 0, 132, 0, 43, kIac, kSe})},
     "",
     "",
     TelnetWindowSize{132, 43}},
    {"WindowSizeZeroByZero",
     {bytes({kIac, kSb, kWindowSize, 0, 0, 0, 0, kIac, kSe})},
     "",
     "",
     TelnetWindowSize{0, 0}},
    {"WindowSizeLargestWithDoubledIacs",
     {bytes({kIac, kSb, kWindowSize, kIac, kIac, kIac, kIac, kIac, kIac, kIac, kIac, kIac, kSe})},
     "",
     "",
     TelnetWindowSize{65535, 65535}},
    {"WindowSizeSplitAcrossReads",
     {bytes({kIac, kSb, kWindowSize, 0}), bytes({80, 0, 25, kIac}), bytes({kSe, 'k'})},
     "k",
     "",
     TelnetWindowSize{80, 25}},
    {"WindowSizeTooShortIgnored", {bytes({kIac, kSb, kWindowSize, 0, 80, kIac, kSe})}, "", ""},
    {"SubnegotiationWithoutItsEndSwallowsData",
     {bytes({kIac, kSb, kTerminalType, kIs}), std::string(100000, 'x')},
     "",
     ""},
    {"SubnegotiationEndsAtLastAfterLongData",
     {bytes({kIac, kSb, kWindowSize}), std::string(100000, 'x'), bytes({kIac, kSe, 'k'})},
     "k",
     "",
     TelnetWindowSize{'x' << 8 | 'x', 'x' << 8 | 'x'}},
    {"SubnegotiationCutShortByACommand",
     {bytes({kIac, kSb, kWindowSize, 0, 80, kIac, kDo, 99, 'k'})},
     "k",
     bytes({kIac, kWont, 99})},
    {"EmptySubnegotiation", {bytes({kIac, kSb, kIac, kSe, 'k'})}, "k", ""},
};

class TelnetInput : public ::testing::TestWithParam<TelnetCase> {};

// `opening` comes first and its bytes are dropped: how the codec answers a client's agreement
// depends on what it offered, and `replies` compares only what comes after.
TEST_P(TelnetInput, HasItsEffect) {
  const TelnetCase& c = GetParam();
  TelnetCodec codec;
  codec.opening();
  std::string keys, replies;
  std::optional<TelnetWindowSize> size;
  std::optional<std::string> type;
  // Draining after every feed checks that each piece of input has its effect when it arrives; size
  // and type keep the latest value reported.
  for (const std::string& read : c.reads) {
    codec.feed(read);
    keys += codec.take_keys();
    replies += codec.take_replies();
    if (auto s = codec.take_window_size()) size = s;
    if (auto t = codec.take_terminal_type()) type = t;
  }
  EXPECT_EQ(keys, c.keys);
  EXPECT_EQ(replies, c.replies);
  EXPECT_EQ(size, c.size);
  EXPECT_EQ(type, c.type);
}

// Each case name becomes the test name, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Table, TelnetInput, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The opening is returned rather than queued, so no replies are pending afterwards.
TEST(TelnetCodec, OpeningOffersEchoGoAheadBinaryAndAsksForSizeAndType) {
  TelnetCodec codec;
  EXPECT_EQ(codec.opening(),
            bytes({kIac, kWill, kEcho, kIac, kWill, kSuppressGoAhead, kIac, kWill, kBinary, kIac,
                   kDo, kBinary, kIac, kDo, kWindowSize, kIac, kDo, kTerminalType}));
  EXPECT_EQ(codec.take_replies(), "");
}

// Settled needs both window size and terminal type answered, by refusal or by the value itself;
// keys alone never settle it, and binary output needs the client's DO BINARY.
TEST(TelnetCodec, SettledOnceSizeAndTypeAreAnsweredEitherWay) {
  TelnetCodec silent;
  silent.opening();
  silent.feed("keys only");
  EXPECT_FALSE(silent.settled());
  EXPECT_FALSE(silent.binary_output());
  EXPECT_EQ(silent.take_keys(), "keys only");

  TelnetCodec refusing;
  refusing.opening();
  // A refusal of the window size alone leaves the terminal type open, so the negotiation is not
  // yet settled.
  refusing.feed(bytes({kIac, kWont, kWindowSize}));
  EXPECT_FALSE(refusing.settled());
  refusing.feed(bytes({kIac, kWont, kTerminalType, kIac, kDont, kBinary}));
  EXPECT_TRUE(refusing.settled());
  EXPECT_FALSE(refusing.binary_output());

  TelnetCodec answering;
  answering.opening();
  answering.feed(bytes({kIac, kWill, kWindowSize, kIac, kSb, kWindowSize, 0, 80, 0, 25, kIac, kSe,
                        kIac, kWill, kTerminalType, kIac, kDo, kBinary}));
  EXPECT_FALSE(answering.settled());  // the name is still to come
  answering.feed(terminal_type_is("XTERM"));
  EXPECT_TRUE(answering.settled());
  EXPECT_TRUE(answering.binary_output());
  // Only the first name counts: a client cycling through its names cannot
  // change the profile under a drawn screen.
  answering.take_terminal_type();
  answering.feed(terminal_type_is("VT100"));
  EXPECT_EQ(answering.take_terminal_type(), std::nullopt);
}

// Each window-size subnegotiation is reported once; taking it clears it until the next one
// arrives.
TEST(TelnetCodec, LaterWindowSizesAreReportedEachTime) {
  TelnetCodec codec;
  codec.opening();
  codec.feed(bytes({kIac, kSb, kWindowSize, 0, 80, 0, 25, kIac, kSe}));
  EXPECT_EQ(codec.take_window_size(), (TelnetWindowSize{80, 25}));
  EXPECT_EQ(codec.take_window_size(), std::nullopt);
  codec.feed(bytes({kIac, kSb, kWindowSize, 0, 79, 0, 24, kIac, kSe}));
  EXPECT_EQ(codec.take_window_size(), (TelnetWindowSize{79, 24}));
}

struct EncodeCase {
  std::string bytes;
  bool binary;
  std::string sent;
};

// 0xFF is doubled in either mode; outside binary a bare CR gains a NUL after it while CR LF stays
// as it is, and in binary CR passes untouched. For example "a\r" becomes a, 13, 0.
TEST(TelnetEncode, DoublesIacAndEndsBareCarriageReturnsOutsideBinary) {
  const EncodeCase cases[] = {
      {"plain", false, "plain"},
      {bytes({0xDB, 0xFF, 0xB0}), true, bytes({0xDB, 0xFF, 0xFF, 0xB0})},
      {bytes({0xFF, 0xFF}), false, bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {"a\r\nb", false, "a\r\nb"},
      {"a\rb", false, bytes({'a', 13, 0, 'b'})},
      {"a\r", false, bytes({'a', 13, 0})},
      {"a\rb\r", true, "a\rb\r"},
  };
  for (const EncodeCase& c : cases) {
    EXPECT_EQ(telnet_encode(c.bytes, c.binary), c.sent) << c.bytes;
  }
}

}  // namespace
}  // namespace bbsdir
