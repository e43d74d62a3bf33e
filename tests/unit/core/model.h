#pragma once

// A small model on the object framework, whose objects have names and keep a diary.

#include "support/printers.h"

#include <zodar/core_object_vector.h>
#include <zodar/host_application.h>

#include <gmock/gmock.h>

#include <QStringList>

class Host : public KCoreObject<IKApplication>, public IKApplicationServices
{
public:
    void FinalConstruct() { Attach(this, nullptr); }

    IKApplicationServices* GetApplicationServices() override { return this; }
    IKJSIDE* GetIDE(int) override { return nullptr; }
    void PrepareShowIDE(int, int, int) override {}
    bool ShouldAnnounceProjects() override { return false; }
    IKRootService* GetRootService() override { return nullptr; }

    void Trace(const QString& category, const QString& message) override
    {
        traces << category + ": " + message;
    }
    void ReportUsage(const QString&, const QMap<QString, QString>&, int) override {}

    QStringList traces;
};

using Thing = KCoreObject<IKCoreObject>;
using Things = KCoreObjectVector<IKCoreObjects, IKCoreObject>;

class Filter : public IKNotifyFilter
{
public:
    explicit Filter(std::function<bool(zutNotify&)> handler) : m_handler(std::move(handler)) {}
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AnswerQuery<IKNotifyFilter>(this, iid, object);
    }
    bool OnNotify(zutNotify* notify) override { return m_handler(*notify); }

private:
    std::function<bool(zutNotify&)> m_handler;
};

inline ComPtr<Filter> makeFilter(std::function<bool(zutNotify&)> handler)
{
    return nubo::KComObject<Filter>::Create(std::move(handler));
}

class ModelTest : public testing::Test, public IKCoreNotifyFilter
{
protected:
    ~ModelTest() override { host->Close(); }

    template <class T = Thing>
    ComPtr<T> make(const char* name, IKCoreObject* parent = nullptr)
    {
        ComPtr<T> object = nubo::KComObject<T>::Create();
        m_names[object.get()] = name;
        object->Init(parent ? parent : host.get());
        object->AdviseSink(this);
        return object;
    }

    // What was heard since the last call, as "id:sender id:sender".
    QString heard() { return std::exchange(m_heard, {}).join(' '); }

    bool OnNotify(zutNotify* notify) override
    {
        m_heard << QString::number(static_cast<int>(notify->id)) + ':' + m_names[notify->sender];
        return true;
    }

private:
    std::map<IKCoreObject*, QString> m_names;
    QStringList m_heard;

protected:
    const ComPtr<Host> host = nubo::KComObject<Host>::Create();
};
