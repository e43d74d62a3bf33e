#include "analysis/inference/traces.h"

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
    if (recent.record && recent.value == &value && recent.name == text && recent.aspect == aspect)
        return recent.record;

    const auto [found, isNew] = m_records.try_emplace({&value, aspect, name ? *name : QString()});
    if (isNew)
        found->second.owner = owner;
    recent = {&value, text, aspect, &*found};
    return &*found;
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
    m_units[m_current].touched.push_back(record);
    touches.all.append({m_current, m_pass, access});
    if (owner >= 0 && owner != m_current)
        ++m_units[owner].touchedByOthers;
}

bool KJSTraces::isSeparable(UnitId unit) const
{
    if (!m_traced)
        return false;
    const Unit& self = m_units[unit];
    if (self.touchedByOthers > 0 || self.spoiled)
        return false;

    for (const Record location : self.touched) {
        const Touches& touches = location->second;
        int first = INT_MAX;
        std::uint8_t own = 0;
        for (const Touch& touch : touches.all) {
            if (touch.unit == unit) {
                first = std::min(first, time(touch.unit, touch.pass));
                own |= touch.access;
            }
        }
        // Another's touch may come before this unit's; after it, only one that neither changes what this
        // one reads nor reads what it changes. Members added under different names do not meet; the same
        // name meets under Aspect::Name, where a change is also a read.
        const bool byName = location->first.aspect != Aspect::Members;
        const auto conflicts = [&](int when, std::uint8_t access) {
            return when > first
                   && (byName ? ((own | access) & Write) != 0
                              : ((own & Write) && (access & Read)) || ((own & Read) && (access & Write)));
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
        if (touches.owner >= 0 && touches.owner != unit)
            m_units[touches.owner].touchedByOthers -= static_cast<int>(touches.all.end() - removed);
        touches.all.erase(removed, touches.all.end());
        if (touches.all.isEmpty()) {
            const Location key = location->first; // not a reference into what erase ends
            m_records.erase(key);
        }
    }
    self.touched.clear();
    self.spoiled = false;
}

} // namespace KJSLint
