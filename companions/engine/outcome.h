#pragma once

#include "realm.h"

// A value as a user reads it.
QString DisplayText(Realm& realm, v8::Local<v8::Value> value);

// Follows a result that `realm` has delivered.
ComPtr<IV8Outcome> WatchOutcome(Realm& realm, const VARIANT& result);
