#pragma once

// A control's element: its properties as attributes, under their script names, and then what it holds.
//
//     <form Caption="Order">
//         <control kind="ListBox" name="Sizes" Width="120" ColumnCount="2">
//             <Font Bold="true"/>
//             <item Text="small" Selected="true"><cell Text="S"/></item>
//         </control>
//     </form>

#include "control.h"

#include <suite/xml.h>

// Fills a new control. Its kind and its name are the caller's to read and to write.
void ReadControl(const TiXmlElement& element, KControl& control);
void WriteControl(KControl& control, TiXmlElement& element);
