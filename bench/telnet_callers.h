// Many telnet callers at once: socat or systemd-socket-activate on
// 127.0.0.1 accepts each connection and starts `bbsdir --telnet
// --charset=cp437` for it (through bbsdir-measured-run, which records the
// process's peak memory and CPU). Every caller, one thread each, answers the negotiation, then runs
// a scripted session: intro, ten marker moves, a detail, a selection, Esc; each key waits for the
// screen the headless run shows next, replayed on the test terminal.
#pragma once

#include <filesystem>
#include <string>

namespace bbsdir::bench {

// What accepts the connections and starts a bbsdir for each: socat with
// `fork`, or systemd-socket-activate with `--inetd -a` (the README's engine
// for a machine without systemd units).
enum class Engine { kSocat, kSocketActivate };

// Runs `callers` simultaneous sessions, and one caller alone for comparison,
// and prints the figures. Throws when a caller does not end on the expected
// final screen.
void report_telnet_callers(const std::filesystem::path& folder, const std::string& program,
                           int callers, Engine engine);

}  // namespace bbsdir::bench
