// The bound ids every page of the character and item sheets has (the binding classes all their
// pages share), for the check of a page against its dialog template; a page adds its own.
#pragma once

#include "editor/palettes/EntryPage.h"
#include "tests/support/DialogHarness.h"

// Classes a page has no controls of are empty and add nothing.
template <class T>
BoundIds EntryPageIds(const cEntryPage<T>& page)
{
    BoundIds ids;
    ids.Add(page.m_vInheritChecks, "inherit").Add(page.m_vChecks, "check").Add(page.m_vCombos, "combo");
    ids.Add(page.m_vEntryCombos, "entry combo").Add(page.m_vByteValues, "byte value").Add(page.m_vValues, "value");
    ids.Add(page.m_vPictures, "preview").Add(page.m_vButtons, "button").Add(page.m_vPlains, "number");
    return ids;
}
