// Runs the ratios and figures whose names match argv[1]. The timings go to stderr, the results to stdout.

#include "support/ratio.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>

namespace {

constexpr int kRounds = 5;
constexpr double kSecondsPerRound = 0.2;

struct Limit
{
    std::string name;
    double limit;
    std::function<std::optional<double>()> measure;
};

std::vector<Limit>& limits()
{
    static std::vector<Limit> all;
    return all;
}

class TimeCollector : public benchmark::ConsoleReporter
{
public:
    TimeCollector() : ConsoleReporter(OO_None) { SetOutputStream(&std::cerr); }

    bool ReportContext(const Context& context) override
    {
        name_field_width_ = context.name_field_width;
        printed_header_ = true;
        return true;
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            PrintRunData(run);
            if (!run.error_occurred)
                m_seconds.push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
        }
    }

    void run(const std::string& name, const Ratio::Side& side)
    {
        benchmark::RegisterBenchmark(name.c_str(), side)->UseRealTime()->MinTime(kSecondsPerRound);
        benchmark::RunSpecifiedBenchmarks(this);
        benchmark::ClearRegisteredBenchmarks();
    }

    std::optional<double> median()
    {
        std::sort(m_seconds.begin(), m_seconds.end());
        return m_seconds.empty() ? std::nullopt : std::optional(m_seconds[m_seconds.size() / 2]);
    }

private:
    std::vector<double> m_seconds;
};

std::optional<double> measureRatio(const std::string& name, const Ratio::Side& measured,
                                   const Ratio::Side& baseline)
{
    TimeCollector measuredTimes;
    TimeCollector baselineTimes;
    for (int round = 0; round < kRounds; ++round) {
        measuredTimes.run(name + "/measured", measured);
        baselineTimes.run(name + "/baseline", baseline);
    }
    if (!measuredTimes.median() || !baselineTimes.median())
        return std::nullopt;
    return *measuredTimes.median() / *baselineTimes.median();
}

} // namespace

Ratio::Ratio(const char* name, double limit, Side measured, Side baseline)
{
    limits().push_back(
        {name, limit, std::bind(measureRatio, name, std::move(measured), std::move(baseline))});
}

Figure::Figure(const char* name, double limit, std::function<double()> measure)
{
    limits().push_back({name, limit, std::move(measure)});
}

int main(int argc, char** argv)
{
    const QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");

    benchmark::Initialize(&argc, argv);
    const QRegularExpression filter(argc > 1 ? argv[1] : "");
    for (const Limit& each : limits()) {
        if (!filter.match(each.name.c_str()).hasMatch())
            continue;
        if (const std::optional<double> value = each.measure())
            std::printf("%s %s %s\n", each.name.c_str(), QByteArray::number(*value, 'f', 2).constData(),
                        QByteArray::number(each.limit).constData());
        else
            std::printf("%s skipped %s\n", each.name.c_str(), QByteArray::number(each.limit).constData());
    }
    benchmark::Shutdown();
}
