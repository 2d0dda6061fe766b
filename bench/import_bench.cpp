/*
 * Times three stages over one generated list: a plain JSON parse of the file, the import tool
 * turning it into a source tree, and the build tool turning that tree into data. The list is
 * written once. Each run imports and builds into new folders named by the run number and removes
 * them afterwards. The figures are medians over the runs.
 */
#include "import_bench.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "tools/program/commands.h"

namespace bbsdir::bench {

namespace {

using Clock = std::chrono::steady_clock;

// An even count gives the upper middle value: samples 3, 1, 4, 2 sort to 1 2 3 4 and give 3. At
// least one sample is needed, so runs must be at least 1.
double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

template <typename Work>
double timed_ms(Work&& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The tool's output is captured and dropped. A nonzero result puts the tool's error text into the
// exception, for example "bbsdir-data build failed: ...".
void run_tool_or_throw(const tools::Arguments& args) {
  std::ostringstream out, err;
  if (tools::run_tool(args, out, err) != 0)
    throw std::runtime_error("bbsdir-data " + args[0] + " failed: " + err.str());
}

}  // namespace

std::string invented_json_list(int boards) {
  static const char* const kPlaces[] = {
      "Springfield, OR, USA", "Lyon, , France",      "Leeds, , UK",     "Perth, WA, Australia",
      "Tromso, , Norway",     "Halifax, NS, Canada", "Austin, TX, USA", "Utrecht, , Netherlands"};
  static const char* const kSoftware[] = {"Mystic BBS v1.12", "Synchronet 3.20a", "ENiGMA 0.0.14",
                                          "WWIV 5.9",         "Renegade 1.3",     "Maximus 3.01"};
  static const char* const kWords[] = {"door games",  "ANSI art",      "retro computing",
                                       "Amiga files", "message bases", "chat",
                                       "ham radio",   "programming"};
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  // Fields cycle with i, so software repeats every 6 boards and places and words every 8; board 9
  // takes software entry 3 and place entry 1.
  for (int i = 0; i < boards; ++i) {
    const std::string host = "b" + std::to_string(i) + ".example.org";
    nlohmann::ordered_json board = {
        {"name", "Invented Board Number " + std::to_string(i)},
        {"software", kSoftware[i % 6]},
        {"location", kPlaces[i % 8]},
        {"web_site", "https://" + host},
        {"first_online", "1995-01-01"},
        {"sysop", {{{"name", "Sysop " + std::to_string(i)}, {"email", "sysop@" + host}}}},
        {"service",
         {{{"protocol", "telnet"}, {"address", host}, {"port", 23}},
          {{"protocol", "ssh"}, {"address", host}, {"port", 2222}}}},
        {"terminal", {{"nodes", 1 + i % 40}, {"types", {"ansi"}}}},
        {"network",
         {{{"name", i % 3 ? "FidoNet" : "fsxNet"}, {"address", "1:555/" + std::to_string(i)}}}},
        {"description",
         {std::string("Home of ") + kWords[i % 8] + " and " + kWords[(i + 3) % 8] + ".",
          "An invented board for measuring the importer, number " + std::to_string(i) + ".",
          "Call any time; new users welcome."}},
        {"entry",
         {{"created", "2020-01-01"}, {"updated", "2026-11-" + std::to_string(10 + i % 19)}}},
    };
    list.push_back(std::move(board));
  }
  return list.dump(2);
}

ImportFigures measure_import(const std::filesystem::path& scratch, int boards, int runs) {
  const std::filesystem::path list = scratch / "list.json";
  std::ofstream(list, std::ios::binary) << invented_json_list(boards);
  std::vector<double> parse, import, build;
  for (int run = 0; run < runs; ++run) {
    parse.push_back(timed_ms([&] {
      std::ifstream in(list, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      // Comparing the array length with `boards` makes a cut-short or malformed file fail the run
      // instead of giving a time.
      if (nlohmann::json::parse(text).size() != static_cast<std::size_t>(boards))
        throw std::runtime_error("the list does not parse back");
    }));
    const std::filesystem::path source = scratch / ("src" + std::to_string(run));
    const std::filesystem::path data = scratch / ("data" + std::to_string(run));
    import.push_back(timed_ms([&] { run_tool_or_throw({"import", list.string(), source.string()});
  }));
  // The build reads the tree that this run's import just wrote, so the two must stay in this
  // order.
  build.push_back(timed_ms([&] { run_tool_or_throw({"build", source.string(), data.string()}); }));
  // Removing both trees keeps scratch from growing across runs; only list.json stays.
  std::filesystem::remove_all(source);
  std::filesystem::remove_all(data);
}
return {median(parse), median(import), median(build)};
}  // namespace bbsdir::bench

}  // namespace bbsdir::bench
