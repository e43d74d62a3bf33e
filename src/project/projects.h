#pragma once

#include "project/model.h"

#include <zodar/core_object_vector.h>

class KZybProjects : public KCoreObjectVector<IKJSProjects, IKJSProject>
{
public:
    IKJSProject* GetItem(int index) override { return At(index); }
    IKJSProject* FindProject(int scriptId) override;
    IKJSProject* GetItemById(IKHostDocument* document) override;
    IKJSProject* AddProject(IKHostDocument* document, DocumentEvent kind) override;
    IKJSProject* GetActiveProject() override { return CurrentItem(*this); }
    void OnItemActivated(IKCoreObject* item) override;

    // AddProject() for a document that has a stored project. `*damage` receives how that was damaged, which
    // has been announced.
    IKJSProject* OpenProject(IKHostDocument* document, DocumentEvent kind, IStream& stored,
                             DocumentDamages* damage);

private:
    IKJSProject* addProject(IKHostDocument* document, DocumentEvent kind, IStream* stored,
                            DocumentDamages* damage);
};

// Tells the editor that the project is open, and which of its modules is active.
void AnnounceProject(IKJSIDE& ide, IKJSProject& project);
