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

void KJSTraces::start(std::size_t unitCount)
{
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

void KJSTraces::record(const KJSObjectBase& value, UnitId owner, Aspect aspect, Access access,
                       const QString* name)
{
    const auto [found, isNew] = m_records.try_emplace({&value, aspect, name ? *name : QString()});
    Touches& touches = found->second;
    if (isNew)
        touches.owner = owner;
    if (!touches.all.isEmpty() && touches.all.back().unit == m_current && touches.all.back().pass == m_pass) {
        touches.all.back().access |= access;
        return;
    }
    if (std::ranges::none_of(touches.all, [&](const Touch& touch) { return touch.unit == m_current; }))
        m_units[m_current].touched.push_back(found);
    touches.all.append({m_current, m_pass, access});
    if (owner >= 0 && owner != m_current)
        ++m_units[owner].touchedByOthers;
}

bool KJSTraces::isSeparable(UnitId unit) const
{
    const Unit& self = m_units[unit];
    if (self.touchedByOthers > 0 || self.spoiled)
        return false;

    for (const Records::iterator& location : self.touched) {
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

    for (const Records::iterator& location : self.touched) {
        Touches& touches = location->second;
        const auto removed = std::remove_if(touches.all.begin(), touches.all.end(),
                                            [&](const Touch& touch) { return touch.unit == unit; });
        if (touches.owner >= 0 && touches.owner != unit)
            m_units[touches.owner].touchedByOthers -= static_cast<int>(touches.all.end() - removed);
        touches.all.erase(removed, touches.all.end());
        if (touches.all.isEmpty())
            m_records.erase(location);
    }
    self.touched.clear();
    self.spoiled = false;
}

} // namespace KJSLint
