#pragma once

// What the passes over each module did to values that they did not make. From it a context learns whether
// it may analyse one module again and keep what the passes over the others made: when no other pass changed
// what that module's passes read or change, at a point where the order would matter, and what the other
// passes read of that module's work is the same after it ran again.

#include <QString>
#include <QVarLengthArray>

#include <cassert>
#include <functional>
#include <optional>
#include <string_view>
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

// Which value of its unit's passes a value is, whatever its address: where the passes run again, the value of
// the same key takes the old one's place, so that what other units hold of it stays valid. 0 for none.
using ValueKey = std::uint64_t;

inline ValueKey mixKey(ValueKey key, ValueKey part)
{
    key ^= part + 0x9e3779b97f4a7c15ULL + (key << 6) + (key >> 2);
    key = (key ^ (key >> 31)) * 0xbf58476d1ce4e5b9ULL;
    return key ? key : 1;
}

// Of a name, for keys and states. Qt's own hash of a text is 32 bits, and names that differ only in their
// last few letters meet in it.
inline ValueKey textKey(const QString& text)
{
    return std::hash<std::u16string_view>()(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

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
    void journal(std::function<void()> undo) { currentUnit().undo.push_back(std::move(undo)); }
    // The unit did something to another's value that cannot be undone.
    void spoil()
    {
        if (m_traced)
            currentUnit().spoiled = true;
    }

    // What other units' passes read of one unit's work, each place with its state as it was then.
    class Seen;
    // Whether the unit's passes can be run again on their own: nothing that another unit did depends on
    // them, except reads of what they finished before, and nothing that they did depends on another unit's
    // passes that come after them. Null if not; else what the others read.
    std::optional<Seen> separate(UnitId unit) const;
    // After the unit's passes ran again: whether they are still separable and the others would read the same.
    // `remade` tells the values that the unit made again in their old place from those that went.
    bool seeTheSame(UnitId unit, const Seen& before,
                    const std::function<bool(const KJSObjectBase&)>& remade) const;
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
        std::uint32_t slot = 0; // in the owner's list
        QVarLengthArray<Touch, 4> all;
    };
    using Records = std::unordered_map<Location, Touches, LocationHash>;
    // Unlike an iterator, stays valid while others are added.
    using Record = Records::value_type*;
    struct Unit
    {
        std::vector<Record> touched; // once for each pass that touched it
        std::vector<std::function<void()>> undo;
        std::vector<Record> owned; // places in this unit's values, which only other units' passes touch
        bool spoiled = false;
    };

public:
    class Seen
    {
        friend class KJSTraces;
        std::unordered_map<Record, std::size_t> m_states;

    public:
        bool empty() const { return m_states.empty(); }
    };

private:
    Unit& currentUnit()
    {
        assert(m_current >= 0 && static_cast<std::size_t>(m_current) < m_units.size());
        return m_units[static_cast<std::size_t>(m_current)];
    }
    // The place of a pass in the order of a full analysis: all definitions, then all bindings.
    int time(UnitId unit, Pass pass) const;
    Record find(const KJSObjectBase& value, Aspect aspect, const QString* name, UnitId owner);
    void erase(Record record);
    // Adds the places that others read after the unit changed them; false where the order would matter.
    bool collect(UnitId unit, std::vector<Record>& seen) const;
    static std::size_t stateOf(Record record);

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
