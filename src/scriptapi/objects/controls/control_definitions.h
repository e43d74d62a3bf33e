#pragma once

// The members of the script types of forms, controls and fonts.

#include <zodar/control_members.h>
#include <zodar/member_table.h>

struct ControlTypeDefinition
{
    using Members = std::vector<ControlMember>;

    int typeId;
    Members declared;          // in their order
    Members readOnly = {};     // declared so, besides Font
    Members undeclared = {};   // served all the same
    Members unserved = {};     // declared all the same
    Members unwritable = {};   // besides Name and Font, which no type can write
    bool hasExtension = false; // the controls in it are members too
};

// There must be one for the type.
const ControlTypeDefinition& DefinitionOf(int typeId);

// Empty for a property, and for a method without parameters.
std::vector<ParamRow> ParametersOf(ControlMember method);
