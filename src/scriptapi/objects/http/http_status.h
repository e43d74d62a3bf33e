#pragma once

// The reason phrase of a status code; empty for a code that has none here.
const char16_t* HttpStatusText(int status);
