/*
 * Lists the named objects of a project that can raise events, and matches handler names such as
 * Document_Open against that list. BuildObjectList replaces the list from the host, the dialogs
 * and the document's controls. IsEventHandler only reads it, so its answer is as fresh as the last
 * build, while FindObjectKind rebuilds it first.
 */
#include "project/events/event_info.h"

#include "scriptapi/objects/controls/project_controls.h"

#include <zodar/host_application.h>

namespace {

struct HostSourceRow
{
    std::uint32_t applicationType;
    int kind;
    const char* name;
};

constexpr HostSourceRow kHostSources[] = {
    {ApplicationType::WordProcessor, EventSourceKind::WordProcessor, "Application"},
    {ApplicationType::WordProcessor, EventSourceKind::Document, "Document"},
    {ApplicationType::Spreadsheet, EventSourceKind::Spreadsheet, "Application"},
    {ApplicationType::Spreadsheet, EventSourceKind::Workbook, "Workbook"},
    {ApplicationType::Presentation, EventSourceKind::Presentation, "Application"},
};

bool onlyArranges(ControlKind kind)
{
    using enum ControlKind;
    return kind == HLayout || kind == VLayout || kind == HSpacer || kind == VSpacer;
}

} // namespace

bool KZybApiEventInfo::IsEventHandler(const char16_t* name)
{
    const QStringView handler(name);
    return std::ranges::any_of(m_objects, [&](const Source& source) {
        // One name can begin like another: Form1_Button_Click also starts with "Form1_", but the
        // form has no event Button_Click, so the search goes on to the source Form1_Button.
        const QString prefix = source.name + '_';
        return handler.startsWith(prefix) && !FindEventSignature(name + prefix.size(), source.kind).isEmpty();
    });
}

void KZybApiEventInfo::BuildObjectList(IKJSProject* project)
{
    m_objects.clear();
    if (!project)
        return;

    for (const HostSourceRow& row : kHostSources) {
        // Without a root no host object is listed, but forms and document controls still are.
        if (project->GetRoot() && project->GetRoot()->GetTypeCode() == row.applicationType)
            m_objects.push_back({row.kind, row.name});
    }
    for (const ComPtr<IKJSModuleDialog>& dialog : DialogsOf(*project)) {
        // A closed dialog module hands out no form data, so it adds neither its form nor its
        // controls.
        if (IKZybControlObject* const form = dialog->GetFormData()) {
            m_objects.push_back({static_cast<int>(form->GetKind()), form->GetName()});
            addControlsOf(*form, form->GetName() + '_');
        }
    }
    for (const ComPtr<IKZybControlObject>& control : DocumentControlsOf(*project))
        m_objects.push_back({static_cast<int>(control->GetKind()), control->GetName()});
}

// However deep a control lies, its name has only the form's before it.
void KZybApiEventInfo::addControlsOf(IKZybControlObject& container, const QString& prefix)
{
    // The first null ends the children. A layout is not listed itself but is still descended into,
    // so a button inside an HLayout of Form1 is found as Form1_ and its own name.
    for (int index = 0; IKZybControlObject* const control = container.GetControl(index); ++index) {
        if (!onlyArranges(control->GetKind()))
            m_objects.push_back({static_cast<int>(control->GetKind()), prefix + control->GetName()});
        addControlsOf(*control, prefix);
    }
}

const std::list<std::u16string>& KZybApiEventInfo::GetKindEvents(int kind)
{
    // Gives callers a list to refer to when the kind has no events.
    static const std::list<std::u16string> none;
    const auto found = m_eventsByKind.find(kind);
    return found == m_eventsByKind.end() ? none : found->second;
}

QString KZybApiEventInfo::FindEventSignature(const char16_t* eventName, int kind)
{
    for (const std::u16string& signature : GetKindEvents(kind)) {
        if (QStringView(signature).left(static_cast<qsizetype>(signature.find(u'(')))
            == QStringView(eventName))
            return QString::fromStdU16String(signature);
    }
    return {};
}

int KZybApiEventInfo::FindObjectKind(const char16_t* objectName, IKJSProject* project)
{
    if (!project)
        return EventSourceKind::None;
    BuildObjectList(project);
    // When names repeat, the first entry wins, so a host object comes before a form of the same
    // name.
    const auto found = std::ranges::find(m_objects, QStringView(objectName).toString(), &Source::name);
    return found == m_objects.end() ? EventSourceKind::None : found->kind;
}
