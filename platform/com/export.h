#pragma once

// Marks what a shared library offers to others. Everything else is hidden.
#define ZODAR_API __attribute__((visibility("default")))
