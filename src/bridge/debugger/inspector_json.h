#pragma once

// Reads the inspector's JSON. None of this fails: what is missing or of another type reads as null, 0 or
// empty.

#include <json/value.h>

#include <QString>

#include <string>

// Null for a text that is no JSON.
Json::Value ParseJson(const char16_t* text);
const Json::Value& JsonMember(const Json::Value& object, const char* name);

int JsonToInt(const Json::Value& value);
// A number in its shortest exact form; nothing for an array or an object.
std::u16string JsonToString(const Json::Value& value);
// Any value, for a user to read.
QString JsonToDisplayText(const Json::Value& value);
