// One login check against a setting written at the teacher's cost. The hash is
// slow on purpose; a check should stay between about 50 and 500 ms.

#include <cstdlib>
#include <cstdio>

#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "platform/admin_password.h"

namespace {

const QString Password = QStringLiteral("bench4242");

// One setting for the whole run: writing it costs a hash of its own.
const QString& SettingFolder()
{
    static QTemporaryDir folder;
    static const bool written = [] {
        QString error;
        return folder.isValid()
            && platform::WriteAdminSetting(folder.path(),
                                           platform::HashAdminPassword(Password, platform::HashCost::Interactive),
                                           &error);
    }();
    if (!written) {
        std::fputs("the admin setting could not be written\n", stderr);
        std::abort();
    }
    static const QString path = folder.path();
    return path;
}

void BM_LoginCheck(benchmark::State& state, bool correct)
{
    const QString& folder = SettingFolder();
    const QString attempt = correct ? Password : QStringLiteral("bench4243");
    for (auto _ : state) {
        const bool matches = platform::AdminPasswordMatches(folder, attempt);
        benchmark::DoNotOptimize(matches);
        if (matches != correct) {
            state.SkipWithError("unexpected login result");
            break;
        }
    }
}

// A wrong password must cost as much as the right one.
BENCHMARK_CAPTURE(BM_LoginCheck, Correct, true)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoginCheck, Wrong, false)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
