#pragma once

// How often macros ran and the editor was shown, stored until the host has been told.

struct IKApplicationServices;

void UpdateUsageCounters(int runs, int shown);

// On a new day, reports what there is to report and begins again.
void ReportUsage(IKApplicationServices& services);
