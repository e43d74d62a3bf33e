#pragma once

#include <zodar/notify.h>

#include <vector>

// Changes of activation or of selection that have been made but not yet announced. It keeps what it names
// alive, since the receivers of one announcement may close the subject of the next.
class ZODAR_API KCoreObjectScope
{
public:
    void addOff(IKCoreObject* item, IKCoreObjects* collection) { m_off.push_back({item, collection}); }
    void addOn(IKCoreObject* item, IKCoreObjects* collection) { m_on.push_back({item, collection}); }
    void append(const KCoreObjectScope& other);
    void clear();

    // Each announces what went off, then what went on, and leaves the record empty.
    void flushActivation();
    void flushSelection();

private:
    struct Change
    {
        ComPtr<IKCoreObject> item;
        ComPtr<IKCoreObjects> collection;
    };
    using Hook = void (IKObjectItemState::*)(IKCoreObject*);

    static void flush(std::vector<Change>& changes, Hook hook, NotifyId id);

    std::vector<Change> m_off;
    std::vector<Change> m_on;
};
