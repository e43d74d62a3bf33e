/*
 * Creates the view windows, with types 1 to 8, and passes visibility changes by the editor.
 */
#include "project/view_window.h"

#include "project/closed_objects.h"

namespace {

constexpr int kViewWindowCount = 8;

} // namespace

KZybViewWindow::KZybViewWindow(int type)
    : KZybWindowBase(
        {NotifyId::ViewQuestion1, NotifyId::ViewQuestion2, NotifyId::ViewQuestion3, NotifyId::ViewQuestion4}),
      m_type(type)
{}

HRESULT KZybViewWindow::SetVisible(int visible)
{
    // Listeners get the address of the local copy, so the value stored is whatever they leave in
    // it.
    return ask(NotifyId::ViewVisibility, m_visible, &visible);
}

void KZybViewWindows::Init(IKJSIDE* ide)
{
    KCoreObjectVector::Init(ide);
    for (int type = 1; type <= kViewWindowCount; ++type) {
        const ComPtr window = nubo::KComObject<KOpenViewWindow>::Create(type);
        window->Init(ide);
        AddItem(window.get());
    }
}
