/*
 * Adds a type and a visibility that can be set to the common window properties, and declares the
 * collection that makes and holds such windows.
 */
#pragma once

#include "project/window_base.h"

#include <zodar/core_object_vector.h>

class KZybViewWindow : public KZybWindowBase<IKZybViewWindow>
{
public:
    explicit KZybViewWindow(int type);

    HRESULT SetVisible(int visible) override;
    // Stores the value without asking the editor.
    HRESULT SetVisibleSilently(int visible) override { return set(m_visible, visible); }
    int GetType() override { return m_type; }

private:
    int m_type;
};

class KZybViewWindows : public KCoreObjectVector<IKZybViewWindows, IKZybViewWindow>
{
public:
    // Makes the windows too.
    void Init(IKJSIDE* ide);

    IKZybViewWindow* GetItem(int index) override { return At(index); }
};
