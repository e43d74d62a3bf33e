/*
 * Holds the properties common to two kinds of window and offers up to three ways to reach each. A
 * getter reads the stored value, a setter overwrites it without telling anyone, and a Refresh
 * method asks the editor first and stores the answer. All of them go through get(), set() and
 * ask().
 */
#pragma once

#include "project/model.h"

#include <zodar/core_object.h>
#include <zodar/window.h>

#include <array>

struct KZybWindowProperties
{
    QString caption;
    int metric1 = 0;
    int metric2 = 0;
    int metric3 = 0;
    int metric4 = 0;
    int metric5 = 0;
    ModuleWindowState state{};
};

// What module windows and view windows share: the properties that the editor keeps in them.
template <class Interface>
class KZybWindowBase : public KCoreObject<Interface>
{
public:
    HRESULT GetCaption(QString* caption) override { return get(m_properties.caption, caption); }
    HRESULT SetCaption(QString caption) override { return set(m_properties.caption, std::move(caption)); }
    HRESULT GetMetric1(int* value) override { return get(m_properties.metric1, value); }
    HRESULT RefreshMetric1(int* value) override { return ask(m_questions[0], m_properties.metric1, value); }
    HRESULT SetMetric1(int value) override { return set(m_properties.metric1, value); }
    HRESULT GetMetric2(int* value) override { return get(m_properties.metric2, value); }
    HRESULT RefreshMetric2(int* value) override { return ask(m_questions[1], m_properties.metric2, value); }
    HRESULT SetMetric2(int value) override { return set(m_properties.metric2, value); }
    HRESULT GetMetric3(int* value) override { return get(m_properties.metric3, value); }
    HRESULT RefreshMetric3(int* value) override { return ask(m_questions[2], m_properties.metric3, value); }
    HRESULT SetMetric3(int value) override { return set(m_properties.metric3, value); }
    HRESULT GetMetric4(int* value) override { return get(m_properties.metric4, value); }
    HRESULT RefreshMetric4(int* value) override { return ask(m_questions[3], m_properties.metric4, value); }
    HRESULT SetMetric4(int value) override { return set(m_properties.metric4, value); }
    int IsVisible() override { return m_visible; }

protected:
    // How the editor is asked for the first four metrics.
    using Questions = std::array<NotifyId, 4>;

    // The order matters: question 0 refreshes metric1, and question 3 refreshes metric4.
    explicit KZybWindowBase(const Questions& questions) : m_questions(questions) {}

    template <class Value>
    static HRESULT get(const Value& field, Value* value)
    {
        // The same set() copies the other way here, from the field to the caller.
        return value ? set(*value, field) : E_POINTER;
    }

    template <class Value>
    static HRESULT set(Value& field, Value value)
    {
        field = std::move(value);
        return S_OK;
    }

    // `*value` is both input and output. If metric1 is 4, the caller passes 7 and no listener
    // changes it, then 7 is stored. A caller should therefore fill it in before asking.
    template <class Value>
    HRESULT ask(NotifyId question, Value& field, Value* value)
    {
        if (!value)
            return E_POINTER;
        // A listener may release the last outside reference to this window, and `field` is a
        // member that is written afterwards.
        const ComPtr self(this);
        NotifyIde<zutNotfiyArg1<Value*>>(*this, question, value);
        return set(field, *value);
    }

    KZybWindowProperties m_properties;
    // Nothing in this class changes it; the derived classes do.
    int m_visible = 0;

private:
    Questions m_questions;
};
