/*
 * Keeps two counters and the date of the last report in one stored map; updates add to the
 * counters, and a report hands them to the host and starts them at zero again.
 */
#include "root/usage_counters.h"

#include <suite/settings.h>
#include <zodar/host_application.h>

#include <QDate>

namespace {

constexpr char kLastReport[] = "last_report";
constexpr char kRuns[] = "zyb_exec";
constexpr char kShown[] = "zyb_show";

struct Usage
{
    QString lastReport;
    int runs = 0;
    int shown = 0;
};

QString storeKey()
{
    return vrx::applicationName() + "/zodar";
}

QString today()
{
    return QDate::currentDate().toString(Qt::TextDate);
}

// Missing entries read as an empty date and zeros, so first use needs no setup.
Usage load()
{
    const QVariantMap map = vrx::config::value(storeKey()).toMap();
    return {map[kLastReport].toString(), map[kRuns].toInt(), map[kShown].toInt()};
}

void store(const Usage& usage)
{
    vrx::config::setValue(
        storeKey(), QVariantMap{{kLastReport, usage.lastReport}, {kRuns, usage.runs}, {kShown, usage.shown}});
}

} // namespace

void UpdateUsageCounters(int runs, int shown)
{
    const Usage usage = load();
    // The first update stores today as the report date, so counts begun on Monday are reported on
    // Tuesday at the earliest.
    store({usage.lastReport.isEmpty() ? today() : usage.lastReport, usage.runs + runs, usage.shown + shown});
}

void ReportUsage(IKApplicationServices& services)
{
    const Usage usage = load();
    if ((usage.runs == 0 && usage.shown == 0) || usage.lastReport == today())
        return;
    services.ReportUsage("jsapi_zybactive",
                         {{kRuns, QString::number(usage.runs)}, {kShown, QString::number(usage.shown)}}, 0);
    // Zeroes both counts and bars a second report on the same day.
    store({today()});
}
