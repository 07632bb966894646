// The capture pipeline beside a bare parse of the same answers.
//
//   build/bench/capture_parse [--benchmark_filter=/60] [--benchmark_repetitions=10]
//
// "Pipeline" is FidelityCaptureParser::snapshot on a page whose answers are
// already unescaped in memory; "PageToSnapshot" adds the decoding of the
// page's JSON text; "BareParse" parses each answer text with one reused
// simdjson parser. The closing lines
// give each pipeline's time over the bare parse of the same answers (from
// the medians when runs are repeated), and peak_MB is the most memory a run
// added above what the inputs already hold. "Alternating" runs the bare parse
// and the pipeline in turn and reports their ratio as a counter: steadier on
// a machine whose speed changes while it runs. "AlternatingPage/<kind>/<n>"
// does the same for the whole path users run, the page's bytes to the
// snapshot, beside a bare parse of those same bytes, on the synthetic page
// (kind 0) and on one shaped like a real positions page (kind 1);
// peak_added_MB is the most memory one pass added above the page's bytes
// (from a heap with its free memory given back),
// peak_per_page that over the page's size.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <malloc.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "capture_parse/capture_generator.h"
#include "fidelity/captured_page.h"
#include "fidelity/fidelity_capture_parser.h"

namespace holdara::bench {

namespace {

constexpr size_t answerBytes = 1'500'000;

const GeneratedCapture& capture(int answers) {
    static std::map<int, GeneratedCapture> cache;
    auto it = cache.find(answers);
    if (it == cache.end()) it = cache.emplace(answers, generateCapture(answers, answerBytes)).first;
    return it->second;
}

enum class Kind { synthetic, realistic };

const GeneratedCapture& capture(Kind kind, int answers) {
    if (kind == Kind::synthetic) return capture(answers);
    static std::map<int, GeneratedCapture> cache;
    auto it = cache.find(answers);
    if (it == cache.end()) {
        it = cache.emplace(answers, generateRealisticCapture(answers, answerBytes)).first;
    }
    return it->second;
}

// The page with its answers already unescaped in memory, each with the
// parser's padding after it, so that the pipeline reads them in place.
CapturedPage pageOfAnswers(const GeneratedCapture& generated) {
    CapturedPage page = CapturedPage::decode(generated.pageJson);
    for (size_t i = 0; i < page.captured.size(); ++i) {
        std::string text;
        text.reserve(generated.answers[i].size() + simdjson::SIMDJSON_PADDING);
        text.assign(generated.answers[i]);
        page.captured[i].text = CapturedText(std::move(text));
    }
    return page;
}

const CapturedPage& decodedPage(int answers) {
    static std::map<int, CapturedPage> cache;
    auto it = cache.find(answers);
    if (it == cache.end()) it = cache.emplace(answers, pageOfAnswers(capture(answers))).first;
    return it->second;
}

size_t answerTotal(int answers) {
    size_t total = 0;
    for (const auto& a : capture(answers).answers) total += a.size();
    return total;
}

// Resident-memory high-water mark in kB; resettable through clear_refs.
long statusField(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    }
    return 0;
}

void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Runs the loop, then records the peak memory the body added.
template <class F>
void measured(benchmark::State& state, size_t bytes, F&& body) {
    resetPeak();
    const long base = statusField("VmRSS:");
    for (auto _ : state) body();
    state.counters["peak_MB"] = double(statusField("VmHWM:") - base) / 1024.0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

std::vector<simdjson::padded_string> paddedAnswers(int answers) {
    std::vector<simdjson::padded_string> texts;
    for (const auto& a : capture(answers).answers) texts.emplace_back(a);
    return texts;
}

void parseAll(simdjson::dom::parser& parser, const std::vector<simdjson::padded_string>& texts) {
    for (const auto& text : texts) {
        simdjson::dom::element root;
        if (parser.parse(text).get(root)) std::abort();
        benchmark::DoNotOptimize(root);
    }
}

void runPipeline(const CapturedPage& page) {
    PortfolioSnapshot s = FidelityCaptureParser::snapshot(page);
    if (s.positions.isEmpty()) std::abort();
    benchmark::DoNotOptimize(s);
}

void BareParse(benchmark::State& state) {
    const int answers = int(state.range(0));
    const std::vector<simdjson::padded_string> texts = paddedAnswers(answers);
    simdjson::dom::parser parser;
    measured(state, answerTotal(answers), [&] { parseAll(parser, texts); });
}

void Pipeline(benchmark::State& state) {
    const int answers = int(state.range(0));
    const CapturedPage& page = decodedPage(answers);
    measured(state, answerTotal(answers), [&] { runPipeline(page); });
}

// The bare parse and the pipeline in turn within each iteration, so that a
// change in the machine's speed during the run touches both alike; the
// counters give each one's time and their ratio.
void Alternating(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int answers = int(state.range(0));
    const std::vector<simdjson::padded_string> texts = paddedAnswers(answers);
    const CapturedPage& page = decodedPage(answers);
    simdjson::dom::parser parser;
    Clock::duration bare{};
    Clock::duration pipeline{};
    for (auto _ : state) {
        const auto start = Clock::now();
        parseAll(parser, texts);
        const auto parsed = Clock::now();
        runPipeline(page);
        bare += parsed - start;
        pipeline += Clock::now() - parsed;
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / double(state.iterations());
    };
    state.counters["bare_ms"] = ms(bare);
    state.counters["pipeline_ms"] = ms(pipeline);
    state.counters["ratio"] = ms(pipeline) / ms(bare);
}

// What users run: the page's bytes as the web helper delivers them to the snapshot.
void pageToSnapshot(const std::string& json) {
    PortfolioSnapshot s = FidelityCaptureParser::snapshot(CapturedPage::decode(json));
    if (s.positions.isEmpty()) std::abort();
    benchmark::DoNotOptimize(s);
}

void PageToSnapshot(benchmark::State& state) {
    const int answers = int(state.range(0));
    const std::string& json = capture(answers).pageJson;
    measured(state, answerTotal(answers), [&] { pageToSnapshot(json); });
}

// The most memory one pass from the page to the snapshot adds, in kB, from
// a heap with its free memory given back, as in a program that has been idle.
long pagePeakKB(const std::string& json) {
    malloc_trim(0);
    resetPeak();
    const long base = statusField("VmRSS:");
    pageToSnapshot(json);
    return statusField("VmHWM:") - base;
}

// The bare parse of the page's bytes and the page to the snapshot in turn.
void AlternatingPage(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string& json = capture(Kind(state.range(0)), int(state.range(1))).pageJson;
    const simdjson::padded_string padded(json);
    simdjson::dom::parser parser;
    const long peakKB = pagePeakKB(json);
    Clock::duration bare{};
    Clock::duration page{};
    for (auto _ : state) {
        const auto start = Clock::now();
        simdjson::dom::element root;
        if (parser.parse(padded).get(root)) std::abort();
        benchmark::DoNotOptimize(root);
        const auto parsed = Clock::now();
        pageToSnapshot(json);
        bare += parsed - start;
        page += Clock::now() - parsed;
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / double(state.iterations());
    };
    const double pageMB = double(json.size()) / (1024.0 * 1024.0);
    state.counters["page_MB"] = pageMB;
    state.counters["bare_ms"] = ms(bare);
    state.counters["page_ms"] = ms(page);
    state.counters["ratio"] = ms(page) / ms(bare);
    state.counters["peak_added_MB"] = double(peakKB) / 1024.0;
    state.counters["peak_per_page"] = double(peakKB) / 1024.0 / pageMB;
}

BENCHMARK(BareParse)->Arg(8)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(Pipeline)->Arg(8)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(PageToSnapshot)->Arg(8)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(Alternating)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(AlternatingPage)
    ->Args({int(Kind::synthetic), 8})
    ->Args({int(Kind::synthetic), 60})
    ->Args({int(Kind::realistic), 12})
    ->Unit(benchmark::kMillisecond);

// Prints the usual table, then each pipeline's time over the bare parse.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions, the medians: this machine's timings have outliers.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const std::string name = run.run_name.str();
            if (median) medians_.insert(name);
            if (!median && medians_.count(name)) continue;
            real_[name] = run.GetAdjustedRealTime();
            cpu_[name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* answers : {"8", "60"}) {
            const std::string bare = std::string("BareParse/") + answers;
            if (!real_.count(bare)) continue;
            for (const char* name : {"Pipeline/", "PageToSnapshot/"}) {
                const std::string other = name + std::string(answers);
                if (!real_.count(other)) continue;
                std::printf("ratio %s / %s = %.2f (real time), %.2f (CPU time)\n", other.c_str(),
                            bare.c_str(), real_[other] / real_[bare], cpu_[other] / cpu_[bare]);
            }
        }
    }

private:
    std::map<std::string, double> real_;
    std::map<std::string, double> cpu_;
    std::set<std::string> medians_;
};

}  // namespace

}  // namespace holdara::bench

int main(int argc, char** argv) {
    // The empty-page dump must not land in the user's own folder.
    QTemporaryDir group;
    qputenv("HOLDARA_GROUP_DIR", group.path().toUtf8());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    holdara::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
