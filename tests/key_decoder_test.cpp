// Terminal input to PC keyboard bytes: one table of what terminals send and
// what the program must get, fed whole, byte by byte and split across reads,
// plus the Esc wait and the input that must never reach the program.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace bbsdir {
namespace {

std::vector<int> drain(KeyDecoder& decoder) {
  std::vector<int> keys;
  while (auto key = decoder.next_key())
    keys.push_back(*key);
  return keys;
}

// Feeds `input` at time 0 and ends input, as a pipe would.
std::vector<int> decode(std::string_view input) {
  KeyDecoder decoder;
  decoder.feed(input, 0);
  decoder.finish();
  return drain(decoder);
}

struct KeyCase {
  const char* name;
  std::string input;
  std::vector<int> keys;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

const KeyCase kKeys[] = {
    // Ordinary keys.
    {"Letters", "aZ", {'a', 'Z'}},
    {"EnterIsCarriageReturn", "\r", {13}},
    {"LineFeedIsEnter", "\n", {13}},
    {"DeleteByteIsBackspace", "\x7f", {8}},
    {"BackspaceByte", "\b", {8}},
    {"Tab", "\t", {9}},
    {"CtrlC", "\x03", {3}},
    {"CtrlSpaceIsExtended", std::string(1, '\0'), {0, 3}},
    {"LoneEscAtEndOfInput", "\x1b", {27}},
    {"TwoEscs", "\x1b\x1b", {27, 27}},
    // Cursor keys in every form.
    {"UpCsi", "\x1b[A", {0, 0x48}},
    {"DownCsi", "\x1b[B", {0, 0x50}},
    {"RightCsi", "\x1b[C", {0, 0x4D}},
    {"LeftCsi", "\x1b[D", {0, 0x4B}},
    {"UpSs3", "\x1bOA", {0, 0x48}},
    {"LeftSs3", "\x1bOD", {0, 0x4B}},
    {"HomeCsiH", "\x1b[H", {0, 0x47}},
    {"EndCsiF", "\x1b[F", {0, 0x4F}},
    {"HomeSs3", "\x1bOH", {0, 0x47}},
    {"EndSs3", "\x1bOF", {0, 0x4F}},
    {"HomeTilde1", "\x1b[1~", {0, 0x47}},
    {"EndTilde4", "\x1b[4~", {0, 0x4F}},
    {"HomeRxvt", "\x1b[7~", {0, 0x47}},
    {"EndRxvt", "\x1b[8~", {0, 0x4F}},
    {"Insert", "\x1b[2~", {0, 0x52}},
    {"Delete", "\x1b[3~", {0, 0x53}},
    {"PgUp", "\x1b[5~", {0, 0x49}},
    {"PgDn", "\x1b[6~", {0, 0x51}},
    {"ShiftTab", "\x1b[Z", {0, 0x0F}},
    // Function keys.
    {"F1Ss3", "\x1bOP", {0, 0x3B}},
    {"F4Ss3", "\x1bOS", {0, 0x3E}},
    {"F1Tilde", "\x1b[11~", {0, 0x3B}},
    {"F5Tilde", "\x1b[15~", {0, 0x3F}},
    {"F6Tilde", "\x1b[17~", {0, 0x40}},
    {"F10Tilde", "\x1b[21~", {0, 0x44}},
    {"F11Tilde", "\x1b[23~", {0, 0x85}},
    {"F12Tilde", "\x1b[24~", {0, 0x86}},
    {"F1LinuxConsole", "\x1b[[A", {0, 0x3B}},
    {"F5LinuxConsole", "\x1b[[E", {0, 0x3F}},
    // xterm modifiers.
    {"CtrlLeft", "\x1b[1;5D", {0, 0x73}},
    {"CtrlRight", "\x1b[1;5C", {0, 0x74}},
    {"CtrlUp", "\x1b[1;5A", {0, 0x8D}},
    {"CtrlDown", "\x1b[1;5B", {0, 0x91}},
    {"CtrlHome", "\x1b[1;5H", {0, 0x77}},
    {"CtrlEnd", "\x1b[1;5F", {0, 0x75}},
    {"CtrlPgUp", "\x1b[5;5~", {0, 0x84}},
    {"CtrlPgDn", "\x1b[6;5~", {0, 0x76}},
    {"ShiftUpIsUp", "\x1b[1;2A", {0, 0x48}},
    {"AltF10", "\x1b[21;3~", {0, 0x71}},
    {"ShiftF1", "\x1b[1;2P", {0, 0x54}},
    {"ShiftF5", "\x1b[15;2~", {0, 0x58}},
    {"CtrlF1", "\x1b[1;5P", {0, 0x5E}},
    {"CtrlF10", "\x1b[21;5~", {0, 0x67}},
    {"AltF1", "\x1b[1;3P", {0, 0x68}},
    {"ShiftF11", "\x1b[23;2~", {0, 0x87}},
    {"CtrlF12", "\x1b[24;5~", {0, 0x8A}},
    {"AltF12", "\x1b[24;3~", {0, 0x8C}},
    {"AltWinsOverCtrl", "\x1b[1;7D", {0, 0x9B}},
    {"CtrlShiftIsCtrl", "\x1b[1;6D", {0, 0x73}},
    {"ModifierInSs3", "\x1bO5P", {0, 0x5E}},
    // rxvt.
    {"RxvtCtrlUp", "\x1bOa", {0, 0x8D}},
    {"RxvtCtrlLeft", "\x1bOd", {0, 0x73}},
    {"RxvtShiftUpIsUp", "\x1b[a", {0, 0x48}},
    {"RxvtCtrlPgUp", "\x1b[5^", {0, 0x84}},
    {"RxvtCtrlF1", "\x1b[11^", {0, 0x5E}},
    {"RxvtShiftF2", "\x1b[12$", {0, 0x55}},
    // Keypad in application mode.
    {"KeypadEnter", "\x1bOM", {13}},
    {"KeypadDigit", "\x1bOq", {'1'}},
    // Alt + key.
    {"AltD",
     "\x1b"
     "d",
     {0, 0x20}},
    // As BBS terminal programs send them, and the SCO console.
    {"BbsHome", "\x1b[H", {0, 0x47}},
    {"BbsEnd", "\x1b[K", {0, 0x4F}},
    {"BbsPageUp", "\x1b[V", {0, 0x49}},
    {"BbsPageDown", "\x1b[U", {0, 0x51}},
    {"BbsInsert", "\x1b[@", {0, 0x52}},
    {"BbsF1", "\x1b[11~", {0, 0x3B}},
    {"BbsF5", "\x1b[15~", {0, 0x3F}},
    {"BbsF6", "\x1b[17~", {0, 0x40}},
    {"BbsF10", "\x1b[21~", {0, 0x44}},
    {"BbsF11", "\x1b[23~", {0, 0x85}},
    {"BbsF12", "\x1b[24~", {0, 0x86}},
    {"BbsShiftF1", "\x1b[11;2~", {0, 0x54}},
    {"BbsAltF1", "\x1b[11;3~", {0, 0x68}},
    {"BbsCtrlF1", "\x1b[11;5~", {0, 0x5E}},
    {"BbsShiftF12", "\x1b[24;2~", {0, 0x88}},
    {"BbsAltF12", "\x1b[24;3~", {0, 0x8C}},
    {"BbsCtrlF12", "\x1b[24;5~", {0, 0x8A}},
    {"BbsCtrlF10", "\x1b[21;5~", {0, 0x67}},
    {"ScoPageUp", "\x1b[I", {0, 0x49}},
    {"ScoPageDown", "\x1b[G", {0, 0x51}},
    {"ScoEnd", "\x1b[F", {0, 0x4F}},
    {"BbsEndThenKey", "\x1b[Kx", {0, 0x4F, 'x'}},
    // Neighbours of the BBS forms that mean something else.
    {"RxvtCtrlShiftInsertStaysInsert", "\x1b[2@", {0, 0x92}},
    {"NumberedEraseLineIsNoKey", "\x1b[2K", {}},
    {"AltShiftD",
     "\x1b"
     "D",
     {0, 0x20}},
    {"AltQ", "\x1bq", {0, 0x10}},
    {"AltM", "\x1bm", {0, 0x32}},
    {"Alt1",
     "\x1b"
     "1",
     {0, 0x78}},
    {"Alt0",
     "\x1b"
     "0",
     {0, 0x81}},
    {"AltMinus", "\x1b-", {0, 0x82}},
    {"AltPunctuationIsEscThenKey", "\x1b.", {27, '.'}},
    {"AltBackspace", "\x1b\x7f", {27, 8}},
    {"AltEnter", "\x1b\r", {27, 13}},
    // Not keys: dropped whole, the keys around them kept.
    {"SgrMousePress", "a\x1b[<0;12;5Mb", {'a', 'b'}},
    {"SgrMouseRelease", "\x1b[<0;12;5m", {}},
    {"X10Mouse", "\x1b[M !!x", {'x'}},
    {"X10MouseHighBytes", "\x1b[M\xe0\xff\x80y", {'y'}},
    {"FocusOut", "\x1b[O", {}},
    {"PasteBracketsGoButTextStays", "\x1b[200~hi\x1b[201~", {'h', 'i'}},
    {"UnknownCsi", "\x1b[99~\x1b[1;5X", {}},
    {"CursorPositionReply", "\x1b[12;40R", {}},
    {"PrivateReply", "\x1b[?2026;2$y", {}},
    {"KittyKey", "\x1b[97;5u", {}},
    {"KeypadFiveIgnored", "\x1b[E", {}},
    {"BrokenByControlByte", "\x1b[1;\r", {13}},
    {"TooLongSequence", "\x1b[" + std::string(100, '1') + "~z", {'z'}},
    {"UnfinishedAtEndIsDropped", "\x1b[1;5", {}},
    // UTF-8.
    {"Umlaut", "\xc3\xbc", {0x81}},
    {"SharpS", "\xc3\x9f", {0xE1}},
    {"BoxDrawing", "\xe2\x95\x90", {0xCD}},
    {"SmileyFromControlRange", "\xe2\x98\xba", {0x01}},
    {"NoPcGlyphDropped",
     "\xe2\x82\xac"
     "a",
     {'a'}},
    {"EmojiDropped",
     "\xf0\x9f\x98\x80"
     "a",
     {'a'}},
    {"OverlongSlashDropped",
     "\xc0\xaf"
     "a",
     {'a'}},
    {"OverlongThreeByteDropped",
     "\xe0\x80\xaf"
     "a",
     {'a'}},
    {"SurrogateDropped",
     "\xed\xa0\x80"
     "a",
     {'a'}},
    {"PastUnicodeDropped",
     "\xf4\x90\x80\x80"
     "a",
     {'a'}},
    {"StrayContinuationDropped",
     "\x80\xbf"
     "a",
     {'a'}},
    {"CutShortByAscii",
     "\xe2\x95"
     "a",
     {'a'}},
    {"CutShortByEsc", "\xc3\x1b[A", {0, 0x48}},
    {"InvalidLeadDropped",
     "\xff\xfe"
     "a",
     {'a'}},
    {"UnfinishedUtf8AtEndDropped", "\xe2\x95", {}},
};

class KeyDecoderTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecoderTable, WholeInput) {
  EXPECT_EQ(decode(GetParam().input), GetParam().keys);
}

TEST_P(KeyDecoderTable, ByteByByteWithinTheWait) {
  KeyDecoder decoder;
  std::int64_t now = 1000;
  for (char c : GetParam().input) {
    decoder.feed(static_cast<std::uint8_t>(c), now);
    now += KeyDecoder::kEscapeWaitMs / 4;  // slow reads, but each within the wait
    if (auto deadline = decoder.deadline()) now = std::min(now, *deadline - 1);
    decoder.advance(now);
  }
  decoder.finish();
  EXPECT_EQ(drain(decoder), GetParam().keys);
}

// Clients of the ANSI-BBS set get the same keys, but for byte 0x7F.
TEST_P(KeyDecoderTable, SameForBbsClientsButTheDeleteByte) {
  if (GetParam().input.find('\x7f') != std::string::npos) GTEST_SKIP() << "0x7F is Delete there";
  KeyDecoder decoder(/*delete_is_0x7f=*/true);
  decoder.feed(GetParam().input, 0);
  decoder.finish();
  EXPECT_EQ(drain(decoder), GetParam().keys);
}

TEST(KeyDecoderBbs, DeleteByteIsDeleteAndBackspaceStaysBackspace) {
  KeyDecoder decoder(/*delete_is_0x7f=*/true);
  decoder.feed("\x7f\b", 0);
  EXPECT_EQ(drain(decoder), (std::vector<int>{0, 0x53, 8}));
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeyDecoderTable, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoderEsc, LoneEscWaitsItsTimeThenArrives) {
  KeyDecoder decoder;
  EXPECT_EQ(decoder.deadline(), std::nullopt);
  decoder.feed(0x1B, 100);
  EXPECT_EQ(decoder.deadline(), 100 + KeyDecoder::kEscapeWaitMs);
  decoder.advance(100 + KeyDecoder::kEscapeWaitMs - 1);
  EXPECT_FALSE(decoder.has_key());
  decoder.advance(100 + KeyDecoder::kEscapeWaitMs);
  EXPECT_EQ(drain(decoder), std::vector<int>{27});
  EXPECT_EQ(decoder.deadline(), std::nullopt);
}

TEST(KeyDecoderEsc, SplitSequenceWithinTheWaitIsOneKey) {
  KeyDecoder decoder;
  decoder.feed(0x1B, 0);
  decoder.advance(10);
  decoder.feed("[1;5", 12);
  decoder.feed('D', 20);
  EXPECT_EQ(drain(decoder), (std::vector<int>{0, 0x73}));
}

TEST(KeyDecoderEsc, BytesAfterTheWaitAreKeysOfTheirOwn) {
  KeyDecoder decoder;
  decoder.feed(0x1B, 0);
  decoder.advance(KeyDecoder::kEscapeWaitMs + 5);     // the input stayed quiet
  decoder.feed("[A", KeyDecoder::kEscapeWaitMs + 5);  // so these came later: Esc, then [ and A
  EXPECT_EQ(drain(decoder), (std::vector<int>{27, '[', 'A'}));
}

// An Esc that follows a decided one waits from its own arrival.
TEST(KeyDecoderEsc, EachEscWaitsFromItsOwnArrival) {
  KeyDecoder decoder;
  decoder.feed(0x1B, 0);
  decoder.feed(0x1B, 20);
  EXPECT_EQ(drain(decoder), std::vector<int>{27});
  EXPECT_EQ(decoder.deadline(), 20 + KeyDecoder::kEscapeWaitMs);
}

// A burst of keys is read a buffer at a time, and the program may work
// through one buffer's keys for longer than the Esc wait before it reads the
// next: a sequence cut by the buffer's end must still decode whole, since
// its other bytes were waiting all along. 2,000 Down arrows, each read later
// than the last by more than the wait, in reads of every size up to 128
// (which cut a sequence at each of its bytes many times over) and of the
// sizes around the front end's own reads: 256 bytes from a terminal, 4096
// from a telnet caller.
TEST(KeyDecoderEsc, SequencesCutByReadsOfAnySizeDecodeWhole) {
  constexpr int kArrows = 2000;
  std::string burst;
  std::vector<int> downs;
  for (int i = 0; i < kArrows; ++i) {
    burst += "\x1b[B";
    downs.insert(downs.end(), {0, 0x50});
  }
  std::vector<std::size_t> read_sizes;
  for (std::size_t size = 1; size <= 128; ++size)
    read_sizes.push_back(size);
  for (std::size_t around : {256, 4096}) {
    for (std::size_t size = around - 5; size <= around + 5; ++size)
      read_sizes.push_back(size);
  }
  for (std::size_t read_size : read_sizes) {
    KeyDecoder decoder;
    std::int64_t now = 0;
    std::vector<int> keys;
    for (std::size_t at = 0; at < burst.size(); at += read_size) {
      decoder.feed(std::string_view(burst).substr(at, read_size), now);
      for (int key : drain(decoder))
        keys.push_back(key);
      now += 10 * KeyDecoder::kEscapeWaitMs;  // busy with those keys; no advance(): more waits
    }
    decoder.advance(now);
    decoder.finish();
    for (int key : drain(decoder))
      keys.push_back(key);
    const auto [got, wanted] = std::mismatch(keys.begin(), keys.end(), downs.begin(), downs.end());
    ASSERT_TRUE(got == keys.end() && wanted == downs.end())
        << "reads of " << read_size << ": key " << (got - keys.begin()) << " of " << keys.size()
        << " is " << (got == keys.end() ? -1 : *got) << " (-1: none)";
  }
}

TEST(KeyDecoderEsc, EscBracketAloneAfterTheWait) {
  KeyDecoder decoder;
  decoder.feed("\x1bO", 0);
  decoder.advance(KeyDecoder::kEscapeWaitMs);
  EXPECT_EQ(drain(decoder), (std::vector<int>{0, 0x18}));  // Alt-O
}

TEST(KeyDecoderEsc, UnfinishedSequenceIsDroppedAfterTheWait) {
  KeyDecoder decoder;
  decoder.feed("\x1b[1;", 0);
  decoder.advance(KeyDecoder::kEscapeWaitMs);
  decoder.feed('x', KeyDecoder::kEscapeWaitMs + 1);
  EXPECT_EQ(drain(decoder), std::vector<int>{'x'});
}

TEST(KeyDecoderEsc, KeysBeforeAPendingEscArriveAtOnce) {
  KeyDecoder decoder;
  decoder.feed("ab\x1b", 0);
  EXPECT_EQ(drain(decoder), (std::vector<int>{'a', 'b'}));
  EXPECT_TRUE(decoder.deadline().has_value());
}

// Random bytes, with many escapes and high bytes, never leave the decoder
// stuck: once time has passed, nothing is pending, and every key it gives
// is a PC key (a 0 is always followed by a scan code).
TEST(KeyDecoderNoise, NeverHangsAndGivesWholeKeys) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte_of(0, 255);
  std::uniform_int_distribution<int> kind(0, 9);
  KeyDecoder decoder;
  std::int64_t now = 0;
  std::vector<int> keys;
  for (int i = 0; i < 20000; ++i) {
    const int k = kind(random);
    const int b = k < 2 ? 0x1B : k < 4 ? "[O;1~<M"[byte_of(random) % 7] : byte_of(random);
    decoder.feed(static_cast<std::uint8_t>(b), now);
    now += byte_of(random) % 8;
    decoder.advance(now);
    for (int key : drain(decoder))
      keys.push_back(key);
  }
  decoder.advance(now + KeyDecoder::kEscapeWaitMs);
  EXPECT_EQ(decoder.deadline(), std::nullopt);
  for (int key : drain(decoder))
    keys.push_back(key);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == 0) {
      ASSERT_LT(i + 1, keys.size());
      EXPECT_NE(keys[++i], 0);
    }
  }
}

}  // namespace
}  // namespace bbsdir
