#include "host/host.h"
#include "support/ratio.h"

#include <zodar/zodar.h>

#include <v8.h>

#include <QFile>

#include <malloc.h>

namespace {

constexpr int kModuleCount = 20;

QString jquery()
{
    QFile file("/usr/share/javascript/jquery/jquery.js");
    if (!file.open(QIODevice::ReadOnly))
        qFatal("libjs-jquery is not installed");
    return QString::fromUtf8(file.readAll());
}

// Fifty functions of ten lines.
QString moduleText(int module)
{
    QString text;
    for (int index = 0; index < 50; ++index) {
        text += QString(R"(function report%1_%2(rows, title) {
    var total = 0, label = title + ": ";
    var result = {name: label, count: %2, items: []};
    for (let i = 0; i < rows.length; i++) {
        total += Math.abs(rows[i].value);
        result.items.push(label.trim() + i);
    }
    result.previous = report0_%2(rows, label);
    return result;
}
)")
                    .arg(module)
                    .arg(index);
    }
    return text;
}

QString joinedProject()
{
    QString text;
    for (int module = 0; module < kModuleCount; ++module)
        text += moduleText(module);
    return text;
}

ComPtr<IKJSModuleCode> addModule(IKJSProject& project, const QString& text)
{
    const ComPtr module = Query<IKJSModuleCode>(project.GetModules()->AddModule(ModuleType::Code, false));
    module->GetDocument()->SetPlainText(text);
    return module;
}

Ratio::Side parse(int copies)
{
    return [copies](benchmark::State& state) {
        Host host;
        const ComPtr module = addModule(host.open("Bench"), jquery().repeated(copies));
        module->GetSyntaxTree();
        for (auto _ : state) {
            module->SetChanged(true);
            benchmark::DoNotOptimize(module->GetSyntaxTree());
        }
    };
}

// Where the typist types: in the last module, which no other uses, or in the first, which every other calls.
enum class Place { LastModule, SharedModule };

// Somebody who types and deletes a letter after "result." near the end of a module.
class Typist
{
public:
    Typist(int moduleCount, Place place)
    {
        for (int module = 0; module < moduleCount; ++module) {
            ComPtr added = addModule(m_project, moduleText(module));
            if (module == 0 || place == Place::LastModule)
                m_module = std::move(added);
        }
        m_dot = m_module->GetDocument()->ToPlainText().lastIndexOf(".previous");
        typeAndComplete();
    }

    void typeAndComplete()
    {
        KTextCursor cursor(m_module->GetDocument(), m_dot + 1);
        m_hasTyped = !m_hasTyped;
        if (m_hasTyped)
            cursor.insertText("c");
        else
            cursor.deleteChar();

        int position = cursor.position();
        QString prefix;
        CompletionList list;
        m_project.GetCodeAnalyzer()->GetMemberList(m_module.get(), &position, &prefix, &list,
                                                   CompletionFlag::Members);
        if (!list.contains("count"))
            qFatal("the list is wrong");
    }

private:
    Host m_host;
    IKJSProject& m_project = m_host.open("Bench");
    ComPtr<IKJSModuleCode> m_module;
    int m_dot = 0;
    bool m_hasTyped = false;
};

Ratio::Side complete(int moduleCount, Place place = Place::LastModule)
{
    return [moduleCount, place](benchmark::State& state) {
        Typist typist(moduleCount, place);
        for (auto _ : state)
            typist.typeAndComplete();
    };
}

std::function<double()> megabytesGainedByTyping(Place place)
{
    return [place] {
        Typist typist(kModuleCount, place);
        const auto inUse = [] {
            return static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd) / (1 << 20);
        };
        const double before = inUse();
        for (int keystroke = 0; keystroke < 1000; ++keystroke)
            typist.typeAndComplete();
        return inUse() - before;
    };
}

void compileEagerly(v8::Isolate* isolate, const QString& text, benchmark::State& state)
{
    const v8::Isolate::Scope entered(isolate);
    const v8::HandleScope handles(isolate);
    const v8::Context::Scope inContext(v8::Context::New(isolate));
    const auto string = v8::String::NewFromUtf8(isolate, qUtf8Printable(text)).ToLocalChecked();
    for (auto _ : state) {
        const v8::HandleScope round(isolate);
        v8::ScriptCompiler::Source source(string);
        v8::ScriptCompiler::CompileUnboundScript(isolate, &source, v8::ScriptCompiler::kEagerCompile)
            .ToLocalChecked();
    }
}

Ratio::Side compileInV8(QString (*text)())
{
    return [text](benchmark::State& state) {
        // V8 starts once in a process, and the engine does that.
        const Host host;
        v8::V8::SetFlagsFromString("--no-compilation-cache");
        v8::Isolate::CreateParams parameters;
        parameters.array_buffer_allocator_shared.reset(v8::ArrayBuffer::Allocator::NewDefaultAllocator());
        v8::Isolate* const isolate = v8::Isolate::New(parameters);
        compileEagerly(isolate, text(), state);
        isolate->Dispose();
    };
}

const Ratio parseVsV8("parse_vs_v8", 0.33, parse(1), compileInV8(jquery));
const Ratio parseGrowth("parse_growth", 15, parse(10), parse(1));
const Ratio completeVsV8("complete_vs_v8", 0.3, complete(kModuleCount), compileInV8(joinedProject));
const Ratio completeGrowth("complete_growth", 12, complete(10 * kModuleCount), complete(kModuleCount));
const Figure typingMemory("complete_megabytes_gained", 1, megabytesGainedByTyping(Place::LastModule));
const Ratio completeSharedVsV8("complete_shared_vs_v8", 0.3, complete(kModuleCount, Place::SharedModule),
                               compileInV8(joinedProject));
const Ratio completeSharedGrowth("complete_shared_growth", 10,
                                 complete(10 * kModuleCount, Place::SharedModule),
                                 complete(kModuleCount, Place::SharedModule));
const Figure sharedTypingMemory("complete_shared_megabytes_gained", 1,
                                megabytesGainedByTyping(Place::SharedModule));

} // namespace
