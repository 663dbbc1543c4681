// The start-up asset check (every picture and sound decoded whole, fonts counted) on the built
// assets: what it adds to start-up, to set against startup_bench's time to the first frame.
#include <benchmark/benchmark.h>

#include <string>

#include "apps/driver/AssetCheck.h"
#include "apps/twinstalks/BootApplication.h"

static void BM_StartupAssetCheck(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        const bool ok = twinstalks::AssetCheck::run(TWINSTALKS_ASSET_DIR, twinstalks::BOOT_REQUIRED_ASSETS, &error);
        if (!ok) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(BM_StartupAssetCheck)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
