/*
 * Answers which events an object has and which handler names are valid, from a fixed signature
 * table and a rebuilt object list.
 */
#pragma once

#include "project/events/event_signatures.h"

#include <zodar/event_info.h>

#include <vector>

struct IKZybControlObject;

class KZybApiEventInfo final : public IKApiEventInfo
{
public:
    bool IsEventHandler(const char16_t* name) override;
    void BuildObjectList(IKJSProject* project) override;
    const std::list<std::u16string>& GetKindEvents(int kind) override;
    QString FindEventSignature(const char16_t* eventName, int kind) override;
    int FindObjectKind(const char16_t* objectName, IKJSProject* project) override;

private:
    struct Source
    {
        int kind;
        QString name;
    };

    void addControlsOf(IKZybControlObject& container, const QString& prefix);

    const EventSignatures m_eventsByKind = MakeEventSignatures();
    /* Empty until BuildObjectList or FindObjectKind is called with a project; IsEventHandler
       answers false until then. */
    std::vector<Source> m_objects;
};
