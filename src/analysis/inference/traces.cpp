#include "analysis/inference/traces.h"

#include "analysis/inference/values.h"

#include <QHash>

#include <algorithm>
#include <climits>

namespace KJSLint {

std::size_t KJSTraces::LocationHash::operator()(const Location& location) const
{
    return std::hash<const void*>()(location.value) ^ (qHash(location.name) * 31U)
           ^ static_cast<std::size_t>(location.aspect);
}

void KJSTraces::start(std::size_t unitCount, bool traced)
{
    m_traced = traced;
    std::ranges::fill(m_recent, Recent());
    m_records.clear();
    m_units.assign(unitCount, {});
    m_current = kSharedUnit;
}

void KJSTraces::begin(UnitId unit, Pass pass)
{
    assert(unit >= 0 && static_cast<std::size_t>(unit) < m_units.size());
    m_current = unit;
    m_pass = pass;
}

int KJSTraces::time(UnitId unit, Pass pass) const
{
    return pass == Pass::Definition ? unit : static_cast<int>(m_units.size()) + unit;
}

KJSTraces::Record KJSTraces::find(const KJSObjectBase& value, Aspect aspect, const QString* name,
                                  UnitId owner)
{
    const QChar* const text = name ? name->constData() : nullptr;
    const auto key = reinterpret_cast<std::uintptr_t>(&value) ^ (reinterpret_cast<std::uintptr_t>(text) >> 3)
                     ^ static_cast<std::uintptr_t>(aspect);
    Recent& recent = m_recent[(key ^ (key >> 9)) % kRecentCount];
    if (recent.record && recent.value == &value && recent.name == text && recent.aspect == aspect) {
        // The text of a name is known by its address alone, so it must live as long as the analysis.
        assert(!name || recent.record->first.name == *name);
        return recent.record;
    }

    const auto [found, isNew] = m_records.try_emplace({&value, aspect, name ? *name : QString()});
    if (isNew) {
        found->second.owner = owner;
        if (owner >= 0) {
            std::vector<Record>& owned = m_units[static_cast<std::size_t>(owner)].owned;
            found->second.slot = static_cast<std::uint32_t>(owned.size());
            owned.push_back(&*found);
        }
    }
    recent = {&value, text, aspect, &*found};
    return &*found;
}

void KJSTraces::erase(Record record)
{
    if (const UnitId owner = record->second.owner; owner >= 0) {
        std::vector<Record>& owned = m_units[static_cast<std::size_t>(owner)].owned;
        const std::uint32_t slot = record->second.slot;
        owned[slot] = owned.back();
        owned[slot]->second.slot = slot;
        owned.pop_back();
    }
    const Location key = record->first; // not a reference into what erase ends
    m_records.erase(key);
}

void KJSTraces::record(const KJSObjectBase& value, UnitId owner, Aspect aspect, Access access,
                       const QString* name)
{
    const Record record = find(value, aspect, name, owner);
    Touches& touches = record->second;
    if (!touches.all.isEmpty() && touches.all.back().unit == m_current && touches.all.back().pass == m_pass) {
        touches.all.back().access |= access;
        return;
    }
    currentUnit().touched.push_back(record);
    touches.all.append({m_current, m_pass, access});
}

bool KJSTraces::collect(UnitId unit, std::vector<Record>& seen) const
{
    const Unit& self = m_units[static_cast<std::size_t>(unit)];
    if (self.spoiled)
        return false;

    // What the unit made, others may only read, and only once its passes are over: what it makes in them
    // is not traced, so the state between its two passes is not known.
    const int done = time(unit, Pass::Binding);
    for (const Record location : self.owned) {
        for (const Touch& touch : location->second.all) {
            if ((touch.access & Write) || time(touch.unit, touch.pass) < done)
                return false;
        }
        seen.push_back(location);
    }

    for (const Record location : self.touched) {
        const Touches& touches = location->second;
        int first = INT_MAX;
        int last = INT_MIN;
        std::uint8_t own = 0;
        for (const Touch& touch : touches.all) {
            if (touch.unit == unit) {
                first = std::min(first, time(touch.unit, touch.pass));
                last = std::max(last, time(touch.unit, touch.pass));
                own |= touch.access;
            }
        }
        // Another's touch may come before this unit's; after it, only one that neither changes what this
        // one reads nor reads what it changes. Members added under different names do not meet; the same
        // name meets under Aspect::Name, where a change is also a read. A read of what this unit changed
        // is kept when it comes after all of this unit's touches and will find the same.
        const bool byName = location->first.aspect != Aspect::Members;
        bool readsTheChange = false;
        const auto conflicts = [&](int when, std::uint8_t access) {
            if (when < first)
                return false;
            const bool meets = byName
                                   ? ((own | access) & Write) != 0
                                   : ((own & Write) && (access & Read)) || ((own & Read) && (access & Write));
            if (meets && !(access & Write) && when > last) {
                readsTheChange = true;
                return false;
            }
            return meets;
        };
        for (const Touch& touch : touches.all) {
            if (touch.unit != unit && conflicts(time(touch.unit, touch.pass), touch.access))
                return false;
        }
        // The unit that made the value may have read and changed it in either of its passes.
        constexpr std::uint8_t kAny = Read | Write;
        if (touches.owner >= 0 && touches.owner != unit
            && (conflicts(time(touches.owner, Pass::Definition), kAny)
                || conflicts(time(touches.owner, Pass::Binding), kAny)))
            return false;
        if (readsTheChange)
            seen.push_back(location);
    }
    return true;
}

std::size_t KJSTraces::stateOf(Record record)
{
    const Location& location = record->first;
    return location.value->stateDigest(location.aspect,
                                       location.aspect == Aspect::Name ? &location.name : nullptr);
}

std::optional<KJSTraces::Seen> KJSTraces::separate(UnitId unit) const
{
    std::vector<Record> places;
    if (!m_traced || !collect(unit, places))
        return std::nullopt;
    Seen seen;
    for (const Record place : places)
        seen.m_states.try_emplace(place, stateOf(place));
    return seen;
}

bool KJSTraces::seeTheSame(UnitId unit, const Seen& before,
                           const std::function<bool(const KJSObjectBase&)>& remade) const
{
    std::vector<Record> places;
    if (!collect(unit, places))
        return false;
    // A place that others read only now that the unit changed it: what they read then is not known.
    for (const Record place : places) {
        if (!before.m_states.contains(place))
            return false;
    }
    for (const auto& [place, state] : before.m_states) {
        if (!remade(*place->first.value) || stateOf(place) != state)
            return false;
    }
    return true;
}

void KJSTraces::undo(UnitId unit)
{
    Unit& self = m_units[unit];
    for (auto undo = self.undo.rbegin(); undo != self.undo.rend(); ++undo)
        (*undo)();
    self.undo.clear();

    // A location that both passes touched is listed twice.
    std::sort(self.touched.begin(), self.touched.end());
    self.touched.erase(std::unique(self.touched.begin(), self.touched.end()), self.touched.end());
    std::ranges::fill(m_recent, Recent());
    for (const Record location : self.touched) {
        Touches& touches = location->second;
        const auto removed = std::remove_if(touches.all.begin(), touches.all.end(),
                                            [&](const Touch& touch) { return touch.unit == unit; });
        touches.all.erase(removed, touches.all.end());
        if (touches.all.isEmpty())
            erase(location);
    }
    self.touched.clear();
    self.spoiled = false;
}

} // namespace KJSLint
