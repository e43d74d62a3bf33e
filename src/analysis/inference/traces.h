#pragma once

// What the passes over each module did to values that they did not make. From it a context learns whether
// it may analyse one module again and keep what the passes over the others made: when no other pass read
// what that module's passes change, nor changed what they read, at a point where the order would matter.

#include <QString>
#include <QVarLengthArray>

#include <functional>
#include <unordered_map>
#include <vector>

namespace KJSLint {

class KJSObjectBase;

// Whose passes made a value, or touch one: the module's index in the analysis.
using UnitId = std::int32_t;
// Values for every module alike: the global scope and the copies of the environment's values.
inline constexpr UnitId kSharedUnit = -1;
// Values made while a request is answered. They go before the next analysis.
inline constexpr UnitId kAnswerUnit = -2;

enum class Pass : std::uint8_t { Definition, Binding };

// What of a value was read or changed.
enum class Aspect : std::uint8_t {
    Members,      // which members an object has: read when they are listed, changed when one is added
    Name,         // one member, by name
    Alternatives, // the values of a property
};

enum Access : std::uint8_t { Read = 1, Write = 2 };

class KJSTraces
{
public:
    // Forgets all, for an analysis of that many modules. An analysis that is not traced records nothing, and
    // no unit of it is separable.
    void start(std::size_t unitCount, bool traced);
    bool traced() const { return m_traced; }
    void begin(UnitId unit, Pass pass);
    UnitId current() const { return m_current; }

    // `owner` made the value; `name` is that of a member, for Aspect::Name.
    void record(const KJSObjectBase& value, UnitId owner, Aspect aspect, Access access, const QString* name);
    // What puts back a change that the current unit made to a value that is not its own.
    void journal(std::function<void()> undo) { m_units[m_current].undo.push_back(std::move(undo)); }
    // The unit did something to another's value that cannot be undone.
    void spoil()
    {
        if (m_traced)
            m_units[m_current].spoiled = true;
    }

    // Whether the unit's passes can be run again on their own: nothing that another unit did depends on
    // them, and nothing that they did depends on another unit's passes that come after them.
    bool isSeparable(UnitId unit) const;
    // Puts back what the unit changed in others' values and forgets its touches.
    void undo(UnitId unit);

private:
    struct Location
    {
        const KJSObjectBase* value;
        Aspect aspect;
        QString name;

        bool operator==(const Location&) const = default;
    };
    struct LocationHash
    {
        std::size_t operator()(const Location& location) const;
    };
    struct Touch
    {
        UnitId unit;
        Pass pass;
        std::uint8_t access;
    };
    struct Touches
    {
        UnitId owner = kSharedUnit;
        QVarLengthArray<Touch, 4> all;
    };
    using Records = std::unordered_map<Location, Touches, LocationHash>;
    // Unlike an iterator, stays valid while others are added.
    using Record = Records::value_type*;
    struct Unit
    {
        std::vector<Record> touched; // once for each pass that touched it
        std::vector<std::function<void()>> undo;
        int touchedByOthers = 0; // touches of other units on this one's values
        bool spoiled = false;
    };

    // The place of a pass in the order of a full analysis: all definitions, then all bindings.
    int time(UnitId unit, Pass pass) const;
    Record find(const KJSObjectBase& value, Aspect aspect, const QString* name, UnitId owner);

    // A pass touches the same few locations again and again, under names that share their text: this finds
    // them without hashing the name.
    struct Recent
    {
        const KJSObjectBase* value = nullptr;
        const QChar* name = nullptr;
        Aspect aspect = Aspect::Members;
        Record record = nullptr;
    };
    static constexpr std::size_t kRecentCount = 512;

    Records m_records;
    std::vector<Recent> m_recent = std::vector<Recent>(kRecentCount);
    std::vector<Unit> m_units;
    UnitId m_current = kSharedUnit;
    Pass m_pass = Pass::Definition;
    bool m_traced = false;
};

} // namespace KJSLint
