/*
 * Implements the engine object that the host talks to, and the function that creates it. Attach()
 * comes before the other calls, because it makes the runtime, the inspector and the default
 * project that they work on. The projects share that one runtime.
 */
#include "inspector.h"
#include "outcome.h"

#include <suite/com_object.h>

namespace {

class Engine : public IV8Engine
{
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AnswerQuery<IV8Engine>(this, iid, object);
    }

    bool Attach(IZYB* ide) override
    {
        // A second call answers false and leaves the first attachment as it was.
        if (!ide || m_runtime)
            return false;
        m_runtime = std::make_shared<Runtime>(*ide);
        m_inspector = nubo::KComObject<Inspector>::Create(m_runtime);
        m_defaultProject = std::make_unique<EngineProject>(m_runtime, u"");
        // A plain pointer: the engine owns the project, whose Detach() clears it again.
        m_runtime->defaultProject = m_defaultProject.get();
        return true;
    }

    IV8Project* CreateProject(const char16_t* name) override
    {
        // The caller owns the project from here on, and ends it with Destroy().
        return std::make_unique<EngineProject>(m_runtime, name).release();
    }

    IV8Inspector* GetInspector() override { return m_inspector.get(); }
    IV8Project* GetDefaultProject() override { return m_defaultProject.get(); }

    void CollectGarbage() override
    {
        // A reference of its own keeps the runtime until the isolate's scope has ended, even if
        // the collection lets go of this engine.
        const std::shared_ptr<Runtime> runtime = m_runtime;
        const IsolateScope scope(runtime->isolate());
        // Collects first, so that what it finds dead is released by the next line, in the same
        // call.
        runtime->isolate()->LowMemoryNotification();
        runtime->releaseCollected();
    }

    void ShowWeak() override
    {
        std::size_t count = 0;
        for (Realm* const realm : m_runtime->realms())
            count += realm->objects().count();
        m_runtime->ide().Notify281(MakeBstr(QString("Native objects held by scripts: %1").arg(count)).get());
    }

    bool IsExecuting() override { return m_runtime->isExecuting(); }

    HRESULT WatchResult(const VARIANT* result, IV8Outcome** outcome) override
    {
        if (!result || !outcome)
            return E_INVALIDARG;
        // The realm of the last delivered result, held weakly. If it is gone or its project is
        // detached, the default project's realm serves instead; with no realm at all the outcome
        // is null and the answer E_ABORT.
        std::shared_ptr<Realm> realm = m_runtime->resultRealm.lock();
        if (!realm || !realm->project())
            realm = m_defaultProject->realm();
        *outcome = realm ? WatchOutcome(*realm, *result).detach() : nullptr;
        return *outcome ? S_OK : E_ABORT;
    }

    bool HasPendingRequests() override
    {
        return std::ranges::any_of(m_runtime->realms(),
                                   [](Realm* realm) { return realm->objects().hasPendingRequests(); });
    }

    void Interrupt() override { m_runtime->stop(); }

private:
    std::shared_ptr<Runtime> m_runtime;
    ComPtr<Inspector> m_inspector;
    std::unique_ptr<EngineProject> m_defaultProject;
};

} // namespace

// V8 has its resources linked in, and needs neither folder.
HRESULT CreateV8Engine(const char16_t*, const char16_t*, IV8Engine** engine)
{
    if (!engine)
        return E_INVALIDARG;
    *engine = nubo::KComObject<Engine>::Create().detach();
    return S_OK;
}
