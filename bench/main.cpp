// Google Benchmark's usual main, plus --frame-ratio, which hands the run to the renderer's harness.
#include "FrameRatio.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frame-ratio") == 0) {
#if TS_HAS_DESKTOP
            return RunFrameRatio(argc, argv);
#else
            std::fprintf(stderr, "--frame-ratio needs a build with the desktop backend\n");
            return 2;
#endif
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
